#include "norvane/receivables/UContasReceberNotas.h"

#include <QLabel>

#include "norvane/core/U_FabricaFormularios.h"
#include "norvane/receivables/UImpContasReceberPedidos.h"
#include "norvane/receivables/U_ImpressaoFinanceiro.h"
#include "platform/sys/Clock.h"
#include "platform/ui/Dialogs.h"

namespace {

REGISTRA_FORMULARIO(TFrmContasReceberNotas);

// Not paid is written as "null, below or above 'S'" rather than "not 'S'": the same notes, and
// the index on PAGO can pick them out before any note is read. "Not billed" is written as
// CDFATURA + 0 IS NULL, the same notes, so that the engine does not also gather the index entries of
// the bill, null for nearly every note, before the first row.
const QStringList Condicoes = {
    QStringLiteral("(N.PAGO IS NULL OR N.PAGO < 'S' OR N.PAGO > 'S') AND N.CDFATURA + 0 IS NULL"),
    QStringLiteral("N.PAGO = 'S' AND N.CDFATURA + 0 IS NULL"),
    QStringLiteral("N.DTNOTA BETWEEN :PDTINICIAL AND :PDTFINAL")};

// The notes of registered customers only. Written as a left join whose customer must be there (the
// same rows as the plain join: the customer's code is its key) so that the notes are read first,
// walking the index on the note's date, order and service order in the list's order, rather than
// the engine reading the customers first and sorting every note of the situation.
const QString Sql = QStringLiteral(
    "SELECT N.CDNOTA, N.CDCLIENTE, C.NOME, N.NUMNOTA, N.DTVENCIMENTO, N.DTNOTA, N.VALOR, N.CDPEDIDOVENDA,"
    " N.CDORDEMSERVICO, N.NUMEROOS, N.FALTA, N.DTULTPGTO FROM NOTA N LEFT JOIN CLIENTE C ON C.CDCLIENTE = N.CDCLIENTE"
    " WHERE C.CDCLIENTE IS NOT NULL AND :CONDICAO ORDER BY N.DTNOTA, N.CDPEDIDOVENDA, N.CDORDEMSERVICO");

TConfiguracaoSituacaoReceber ConfiguracaoNotas() {
  TConfiguracaoSituacaoReceber c;
  c.Caption = QStringLiteral("Contas a Receber (Pedidos)");
  c.TituloGrade = QStringLiteral("PEDIDOS");
  c.Situacoes = {QStringLiteral("NÃO PAGOS"), QStringLiteral("PAGO"), QStringLiteral("TODOS")};
  c.SqlLista = Sql;
  c.Condicoes = Condicoes;
  c.MensagemDatas = QStringLiteral("Digite Datas Para Pesquisa! ");
  c.Buscas = {{QStringLiteral("Nº PEDIDO"), QStringLiteral("CDPEDIDOVENDA")},
              {QStringLiteral("Nº OS"), QStringLiteral("NUMEROOS")}};
  c.MensagemNaoEncontrado = QStringLiteral("Nota não encontrada!");
  c.Colunas = {{QStringLiteral("CDPEDIDOVENDA"), 9, QStringLiteral("Nº PEDIDO *")},
               {QStringLiteral("NUMEROOS"), 9, QStringLiteral("Nº O.S. *")},
               {QStringLiteral("DTNOTA"), 10, QStringLiteral("DATA *")},
               {QStringLiteral("CDCLIENTE"), 7, QStringLiteral("CÓDIGO *")},
               {QStringLiteral("NOME"), 35, QStringLiteral("CLIENTE *")},
               {QStringLiteral("VALOR"), 11, QStringLiteral("VALOR *")},
               {QStringLiteral("FALTA"), 11, QStringLiteral("FALTA *")},
               {QStringLiteral("DTVENCIMENTO"), 10, QStringLiteral("VENCIMENTO *")},
               {QStringLiteral("DTULTPGTO"), 10, QStringLiteral("ULTIMO PAGAMENTO *")}};
  c.EscolheColunaComCtrlB = true;
  return c;
}

}  // namespace

QString SqlContasReceberNotas(int Situacao) { return SqlDaSituacao(ConfiguracaoNotas(), Situacao); }

TFrmContasReceberNotas::TFrmContasReceberNotas(plat::Connection* Conexao, QWidget* parent)
    : TFrmContasReceberSituacao(ConfiguracaoNotas(), Conexao, parent) {
  setObjectName(QStringLiteral("FrmContasReceberNotas"));
}

void TFrmContasReceberNotas::ImprimirClick() {
  // An empty list is told so rather than printing nothing without a word.
  if (!ListaComLinhas()) {
    plat::ShowInformation(QStringLiteral("Não existem dados para impressão!"));
    return;
  }
  AguardaTotais();  // the printout shows them
  static const QString subtitulos[] = {QStringLiteral("PEDIDOS NÃO PAGO."), QStringLiteral("PEDIDOS PAGO. "),
                                       QStringLiteral("TODOS OS PEDIDOS")};
  const int s = SituacaoListada();
  MostraRelatorioFinanceiro(QStringLiteral("TFrmImpContasReceberPedidos"),
                            TFrmImpContasReceberPedidos::Documento(Q_Lista, Empresa("NOMEFANTASIA"),
                                                                   s >= 0 && s < 3 ? subtitulos[s] : QString(),
                                                                   Lb_TotalDuplicatas->text(), plat::Clock::Now()),
                            this);
}
