/*
 * Builds the commission list as a layout document from what the commission window holds at that
 * moment. The period comes from the window's two date edits, the lines from its Tb_Comissoes and
 * the total from its Totais(), so the printout follows the screen. The one statement written here
 * reads the company's trade name for the heading.
 */
#include "norvane/service_orders/UImpRelComissoesAgencias.h"

#include "norvane/service_orders/URelComissoesAgencias.h"
#include "norvane/service_orders/U_ComissoesAgencias.h"
#include "norvane/service_orders/U_ImpressaoListasOS.h"
#include "platform/db/Connection.h"
#include "platform/ui/DBDateEdit.h"

// Keeps the window by reference, so the window must outlive this object.
TFrmimpRelComissoesAgencias::TFrmimpRelComissoesAgencias(TFrmRelComissoesAgencias& Comissoes, QDateTime Impressao)
    : c_(Comissoes), impressao_(std::move(Impressao)) {}

plat::LayoutDocument TFrmimpRelComissoesAgencias::QuickRep1() const {
  TListaImpressaOS l;
  l.Impressao = impressao_;
  l.Empresa = QStringLiteral("NORVANE  -  ") +
              c_.Conexao().scalar("SELECT FIRST 1 NOMEFANTASIA FROM EMPRESA").asString().trimmed();
  l.Titulo = QStringLiteral("RELATÓRIO DE COMISSÕES DE AGÊNCIAS");
  const QString formato = QStringLiteral("dd/MM/yyyy");
  l.LinhasFaixa = {QStringLiteral("Início: ") + c_.edit_inicial->date().toString(formato) +
                   QStringLiteral("     Final: ") + c_.edit_final->date().toString(formato)};
  l.Colunas = {{QStringLiteral("AGÊNCIA"), 0},          {QStringLiteral("CLIENTE"), 42},
               {QStringLiteral("Nº OS"), 92, true},     {QStringLiteral("DATA"), 108},
               {QStringLiteral("VALOR OS"), 128, true}, {QStringLiteral("COMISSÃO"), 150, true},
               {QStringLiteral("PAGO"), 172},           {QStringLiteral("%"), 182, true}};
  // The eight fields follow the order of the eight columns above: the third, CDORDEMSERVICO,
  // belongs to "Nº OS".
  l.Linhas = LinhasImpressasOS(
      c_.Tb_Comissoes, {QStringLiteral("NOMEAGENCIA"), QStringLiteral("NOMECLIENTE"), QStringLiteral("CDORDEMSERVICO"),
                        QStringLiteral("DATA"), QStringLiteral("VALORCDESC"), QStringLiteral("VALORCOMISSAO"),
                        QStringLiteral("COMISSAOPAGA"), QStringLiteral("PORCENTAGEM_AGENCIA")});
  l.Totais = {{QStringLiteral("TOTAL DAS COMISSÕES:"), TextoTotalComissoes(c_.Totais().Geral)}};
  return ImprimeListaOS(l);
}
