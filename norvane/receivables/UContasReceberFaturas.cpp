/*
 * Lists bill duplicates for collection by handing the base form one configuration: captions,
 * situations, statements, search field and columns. The base form runs the list and this class
 * adds only what is peculiar to duplicates, namely two printouts and the orders behind a bill.
 * Both the constructor and SqlContasReceberFaturas build that configuration through
 * ConfiguracaoFaturas, so they work from the same statements. The printouts share one method,
 * which reads the base form's list, filter caption and total labels, and therefore waits for the
 * totals first.
 */
#include "norvane/receivables/UContasReceberFaturas.h"

#include <QAction>
#include <QComboBox>
#include <QCursor>
#include <QLabel>
#include <QMenu>

#include "norvane/core/U_FabricaFormularios.h"
#include "norvane/receivables/UImpContasReceberDuplicatas.h"
#include "norvane/receivables/URecebimentoMostraNotasFat.h"
#include "norvane/receivables/U_ImpressaoFinanceiro.h"
#include "norvane/receivables/U_Recebimento.h"
#include "platform/sys/Clock.h"
#include "platform/ui/DBDateEdit.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Panel.h"

namespace {

REGISTRA_FORMULARIO(TFrmContasReceberFaturas);

// Position is the situation: 0 not paid, 1 paid, 2 the due-date interval. A null PAGO counts as
// not paid: the first condition names it explicitly, while in the second a comparison with null is
// never true, so the row drops out. The interval does not look at PAGO and includes both end
// dates.
const QStringList Condicoes = {QStringLiteral("(D.PAGO IS NULL OR D.PAGO <> 'S')"), QStringLiteral("D.PAGO <> 'N'"),
                               QStringLiteral("D.DTVENCIMENTO BETWEEN :PDTINICIAL AND :PDTFINAL")};

// The duplicates of orders paid at sight are never listed; the phone is the customer's first one.
const QString Sql = QStringLiteral(
    "SELECT F.CDFATURA, F.CDCLIENTE, C.NOME, D.NUMDUPLICATA, D.DTVENCIMENTO, D.VALOR, D.FALTA, D.PAGO, C.CDFUNC,"
    " FU.NOME AS VENDEDORRESP, D.DTULTPGTO, C.ENDERECO, C.BAIRRO, C.CIDADE, C.ESTADO, C.CEP, C.OBS,"
    " (SELECT FIRST 1 FO.FONE FROM FONE FO WHERE FO.CDCLIENTE = F.CDCLIENTE ORDER BY FO.CDFONE) AS FONECLIENTE,"
    " D.CDDUPLICATADAFATURA FROM DUPLICATADAFATURA D LEFT JOIN FATURA F ON F.CDFATURA = D.CDFATURA"
    " LEFT JOIN CLIENTE C ON C.CDCLIENTE = F.CDCLIENTE LEFT JOIN FUNCIONARIO FU ON FU.CDFUNC = C.CDFUNC"
    " WHERE (D.DPL_PEDIDO_A_VISTA IS NULL OR D.DPL_PEDIDO_A_VISTA <> 'S') AND :CONDICAO"
    " ORDER BY C.NOME, D.DTVENCIMENTO, D.NUMDUPLICATA");

// Not paid and paid come from the customers in name order (DUPLICATAS_A_RECEBER_POR_NOME, the same
// rows and order as the statement above with the situation's condition): their first screen reads
// the first names' duplicates instead of joining and sorting every open or paid duplicate. A
// due-date interval keeps the statement above, served by the index on the due date.
QString SqlPorNome(int Situacao) {
  // The column names and their order repeat those of Sql, because the grid columns, the printouts
  // and MostrarNotasdaFaturaClick work on the list whichever statement filled it. A column added
  // to one must be added to the other. The situation is written into the text, not bound: 1 gives
  // DUPLICATAS_A_RECEBER_POR_NOME(1).
  return QStringLiteral(
             "SELECT P.CDFATURA, P.CDCLIENTE, P.NOME, P.NUMDUPLICATA, P.DTVENCIMENTO, P.VALOR, P.FALTA, P.PAGO,"
             " P.CDFUNC, P.VENDEDORRESP, P.DTULTPGTO, P.ENDERECO, P.BAIRRO, P.CIDADE, P.ESTADO, P.CEP, P.OBS,"
             " P.FONECLIENTE, P.CDDUPLICATADAFATURA FROM DUPLICATAS_A_RECEBER_POR_NOME(%1) P")
      .arg(Situacao);
}

TConfiguracaoSituacaoReceber ConfiguracaoFaturas() {
  TConfiguracaoSituacaoReceber c;
  c.Caption = QStringLiteral("Contas a Receber (Duplicatas)");
  c.Situacoes = {QStringLiteral("NÃO PAGOS"), QStringLiteral("PAGOS"), QStringLiteral("TODOS")};
  c.SqlLista = Sql;
  c.Condicoes = Condicoes;
  // Only situations 0 and 1 have a statement of their own; with no third entry, situation 2 is
  // left to SqlLista with its condition.
  c.SqlsProprios = {SqlPorNome(0), SqlPorNome(1)};
  c.MensagemDatas = QStringLiteral("Digite Datas Para Pesquisa!");
  // The first entry here is the one EDIT_BUSCACODIGO reaches as EDIT_BUSCA[0], so a further search
  // field belongs after it.
  c.Buscas = {{QStringLiteral("Nº DUPLICATA"), QStringLiteral("NUMDUPLICATA")}};
  c.MensagemNaoEncontrado = QStringLiteral("Duplicata não encontrada!");
  // Each entry gives field, width and heading. The field must be a column returned by both Sql and
  // SqlPorNome.
  c.Colunas = {{QStringLiteral("DTVENCIMENTO"), 10, QStringLiteral("VENCIMENTO *")},
               {QStringLiteral("NUMDUPLICATA"), 10, QStringLiteral("NUMERO *")},
               {QStringLiteral("CDCLIENTE"), 7, QStringLiteral("CODIGO *")},
               {QStringLiteral("NOME"), 30, QStringLiteral("CLIENTE *")},
               {QStringLiteral("VALOR"), 11, QStringLiteral("VALOR *")},
               {QStringLiteral("FALTA"), 11, QStringLiteral("FALTA *")},
               {QStringLiteral("DTULTPGTO"), 10, QStringLiteral("DT ULTIMO PAGAM. *")},
               {QStringLiteral("VENDEDORRESP"), 20, QStringLiteral("VENDEDOR RESP. CLIENTE *")},
               {QStringLiteral("ENDERECO"), 30, QStringLiteral("ENDERECO *")},
               {QStringLiteral("BAIRRO"), 15, QStringLiteral("BAIRRO *")},
               {QStringLiteral("CIDADE"), 15, QStringLiteral("CIDADE *")},
               {QStringLiteral("ESTADO"), 4, QStringLiteral("ESTADO *")},
               {QStringLiteral("CEP"), 10, QStringLiteral("CEP *")},
               {QStringLiteral("FONECLIENTE"), 14, QStringLiteral("FONE")}};
  return c;
}

}  // namespace

QString SqlContasReceberFaturas(int Situacao) { return SqlDaSituacao(ConfiguracaoFaturas(), Situacao); }

// The base constructor runs first with the configuration and must have created Grid, which the
// body below uses. The menu and the actions are children of the form, so Qt deletes them with it.
TFrmContasReceberFaturas::TFrmContasReceberFaturas(plat::Connection* Conexao, QWidget* parent)
    : TFrmContasReceberSituacao(ConfiguracaoFaturas(), Conexao, parent) {
  setObjectName(QStringLiteral("FrmContasReceberFaturas"));
  MenuImpressao = new QMenu(this);
  ImpressaoDuplicatas = MenuImpressao->addAction(QStringLiteral("Impressão de Duplicatas"));
  ImpressoDuplicatasComEndereco = MenuImpressao->addAction(QStringLiteral("Impressão de Duplicatas Com Endereço"));
  // The lambda drops both the checked flag that triggered carries and the bool the handler
  // returns; that result is of use only to direct callers.
  connect(ImpressaoDuplicatas, &QAction::triggered, this, [this] { ImpressaoDuplicatasClick(); });
  connect(ImpressoDuplicatasComEndereco, &QAction::triggered, this, [this] { ImpressoDuplicatasComEnderecoClick(); });
  MostrarNotasdaFatura = new QAction(QStringLiteral("Mostrar Pedidos da Fatura"), this);
  // With this policy Qt builds the grid's right-click menu from the actions added to the grid, so
  // no menu object is needed here.
  Grid->setContextMenuPolicy(Qt::ActionsContextMenu);
  Grid->addAction(MostrarNotasdaFatura);
  connect(MostrarNotasdaFatura, &QAction::triggered, this, [this] { MostrarNotasdaFaturaClick(); });
}

void TFrmContasReceberFaturas::ImprimirClick() { MenuImpressao->popup(QCursor::pos()); }

bool TFrmContasReceberFaturas::ImpressaoDuplicatasClick() { return ImprimeDuplicatas(false); }

bool TFrmContasReceberFaturas::ImpressoDuplicatasComEnderecoClick() { return ImprimeDuplicatas(true); }

// Common body of both printouts: the same texts and the same list go to either document, and
// ComEndereco only picks the document and the name it is shown under. Returns false before
// anything is prepared when the list has no rows.
bool TFrmContasReceberFaturas::ImprimeDuplicatas(bool ComEndereco) {
  if (!ListaComLinhas()) {
    plat::ShowInformation(QStringLiteral("Não existem dados para impressão!"));
    return false;
  }
  AguardaTotais();  // the printout shows them
  TTextosImpDuplicatas t;
  t.RazaoSocial = Empresa("RAZAOSOCIAL");
  // Only the interval situation has dates to print; otherwise Datas stays as TTextosImpDuplicatas
  // leaves it. In the format, capital MM is the month, where mm would give minutes.
  if (CMB_BUSCA->currentIndex() == 2)
    t.Datas = QStringLiteral("Datas:  ") + DT_INICIAL->date().toString(QStringLiteral("dd/MM/yyyy")) +
              QStringLiteral("  a  ") + DT_FINAL->date().toString(QStringLiteral("dd/MM/yyyy"));
  t.Filtro = QStringLiteral("Filtro:  ") + Painel_Filtro->caption();
  // The totals are copied as label text, not computed again, so they print exactly as the screen
  // shows them. This is why AguardaTotais has to come earlier.
  t.TotalAVencer = Lb_TotalAVencer->text();
  t.TotalVencido = Lb_TotalVencido->text();
  t.TotalDuplicatas = Lb_TotalDuplicatas->text();
  t.Impressao = plat::Clock::Now();
  if (ComEndereco)
    MostraRelatorioFinanceiro(QStringLiteral("TFrmImpContasReceberDuplicatasComEndereco"),
                              TFrmImpContasReceberDuplicatasComEndereco::Documento(Q_Lista, t), this);
  else
    MostraRelatorioFinanceiro(QStringLiteral("TFrmImpContasReceberDuplicatas"),
                              TFrmImpContasReceberDuplicatas::Documento(Q_Lista, t), this);
  return true;
}

// Works on the list's current row and, unlike the printouts, returns without a message when there
// is none. The row's duplicate number, value, due date and customer name travel along with the
// bill's code.
void TFrmContasReceberFaturas::MostrarNotasdaFaturaClick() {
  if (!ListaComLinhas()) return;
  TItemRecebimento d;
  d.Tipo = 'F';
  d.CdFatura = Q_Lista.FieldByName(QStringLiteral("CDFATURA")).AsInteger();
  d.NumDuplicata = Q_Lista.FieldByName(QStringLiteral("NUMDUPLICATA")).AsString();
  d.Valor = Q_Lista.FieldByName(QStringLiteral("VALOR")).AsDecimal();
  d.DtVencimento = Q_Lista.FieldByName(QStringLiteral("DTVENCIMENTO")).AsDate();
  d.NomeCliente = Q_Lista.FieldByName(QStringLiteral("NOME")).AsString();
  MostraNotasDaFatura(Conexao(), d, true);
}
