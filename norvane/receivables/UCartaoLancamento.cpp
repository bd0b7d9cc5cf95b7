/*
 * Sets up the shared list of items to post for card instalments. ConfiguracaoCartoes describes the
 * query, key, columns and texts, the base class works from that description, and CriaDialogo
 * supplies the matching posting dialog.
 */
#include "norvane/receivables/UCartaoLancamento.h"

#include "norvane/core/U_FabricaFormularios.h"
#include "norvane/receivables/UCartaoLancarcaixa.h"

namespace {

REGISTRA_FORMULARIO(TFrmCartaoLancamento);

TConfiguracaoItensALancar ConfiguracaoCartoes() {
  TConfiguracaoItensALancar c;
  c.Tipo = TTipoItemCaixa::ParcelaCartao;
  c.Caption = QStringLiteral("Parcelas de Cartão a Lançar");
  // Both ends of the period are included. The left join keeps an instalment whose payment has no
  // client row; its NOME is then null and the client column empty.
  c.SqlVencimento = QStringLiteral(
      "SELECT p.*, c.nome, c.nomefantasia FROM PARCELASCARTAO p, pagamentosacartao pc left join cliente c on"
      " pc.cdcliente = c.cdcliente WHERE p.DTVENCIMENTO BETWEEN :PDTINICIAL AND :PDTFINAL AND p.LANCADO = 'N' and"
      " p.cdpagamentoacartao = pc.cdpagamentoacartao ORDER BY DTVENCIMENTO");
  c.CampoChave = QStringLiteral("CDPARCELASCARTAO");
  c.CampoNumero = QStringLiteral("PARCELANUM");
  c.Colunas = {{QStringLiteral("DTVENCIMENTO"), 10, QStringLiteral("VENCIMENTO *")},
               {QStringLiteral("PARCELANUM"), 6, QStringLiteral("Nº PARCELA *")},
               {QStringLiteral("VALOR"), 12, QStringLiteral("VALOR *")},
               {QStringLiteral("NOME"), 35, QStringLiteral("CLIENTE *")}};
  // Copies the columns, so it must follow their assignment above.
  c.ColunasDialogo = c.Colunas;
  c.SalvaMarcasTodos = false;
  c.PermiteApagar = false;
  c.OrdenaPorTitulo = true;
  c.TextoLancar = QStringLiteral("Lançar Parcelas de Cartão Selecionados");
  c.TituloDialogo = QStringLiteral("Lançar Parcelas de Cartão no Caixa");
  c.EscolheTipoSaida = false;
  return c;
}

}  // namespace

TFrmCartaoLancamento::TFrmCartaoLancamento(plat::Connection* Conexao, QWidget* parent)
    : TFrmItensALancar(ConfiguracaoCartoes(), Conexao, parent) {
  setObjectName(QStringLiteral("FrmCartaoLancamento"));
  // Loads the list at once, after the base has received its configuration.
  LocalizarClick();
}

TFrmLancarItensCaixa* TFrmCartaoLancamento::CriaDialogo() { return new TFrmCartaoLancarcaixa(*this); }
