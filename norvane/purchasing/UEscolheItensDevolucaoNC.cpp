/*
 * Finds purchase invoices by supplier, number or entry dates and copies their remaining quantities
 * into the open return screen. Every search goes through AbreLista, which adds its condition and
 * order to one fixed query; scrolling the invoices then reloads the lines offered. The base class
 * supplies the grids and the moves and calls back into the overrides here. NotaDevolucaoAtual ties
 * it together: it is zero until TomaDocumento fixes the invoice, and from then on the list is
 * narrowed to that invoice, also when the picker is built again.
 */
#include "norvane/purchasing/UEscolheItensDevolucaoNC.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "norvane/core/U_FabricaFormularios.h"
#include "norvane/core/U_Globais.h"
#include "norvane/core/U_RotinasCadastro.h"
#include "norvane/customers_products/U_Listagens.h"
#include "norvane/purchasing/UDevolucaoNC.h"
#include "norvane/purchasing/U_DevolucaoNC.h"
#include "norvane/sales/U_Devolucao.h"
#include "norvane/sales/U_TelasVenda.h"
#include "platform/data/Decimal.h"
#include "platform/db/Connection.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/PageControl.h"

// Opened by name, it works for the return screen open now.
static const TRegistroFormulario RegistroFormulario_TFrmEscolheItensDevolucaoNC(
    "TFrmEscolheItensDevolucaoNC", []() -> QWidget* {
      // The picker copies into an existing return screen and cannot work alone, so the factory
      // answers null when Formulario finds none.
      auto* d = Formulario<TFrmDevolucaoNC>(QStringLiteral("TFrmDevolucaoNC"));
      return d ? new TFrmEscolheItensDevolucaoNC(d) : nullptr;
    });

// The 20 is written out in the text, while PodeIncluirItem tests MaximoItensDevolucaoNC; a change
// of the limit has to be made in both.
const QString MensagemMaximoItensDevolucaoNC = QStringLiteral(
    "A quantidade máxima de 20 itens por devolução foi atingida.\rCrie uma nova devolução para devolver mais itens.");

namespace {

using plat::Decimal;

// Only invoices already applied to stock, costs and prices may go back.
const char* const kNotas =
    "SELECT N.CDNOTACOMPRA, N.NUMNOTA, N.CDFORNECEDOR, F.NOME AS NOMEFORNECEDOR, N.UF, N.DTENTRADANOTA, "
    "N.VALORTOTALNOTA, N.VALORTOTALPRODUTOS, N.DESCONTO, N.QUANTITENS, N.AGRUPAR_PRODUTO, N.CDCFOP, C.CFOP "
    "FROM NOTACOMPRA N LEFT JOIN FORNECEDOR F ON F.CDFORNECEDOR = N.CDFORNECEDOR "
    "LEFT JOIN CFOP C ON C.CDCFOP = N.CDCFOP WHERE N.CORRIGIDO = 'S'";
// A null DEVOLVIDOS counts as zero. With QUANT 10, a line with DEVOLVIDOS 4 is offered and one
// with DEVOLVIDOS 10 is not. The inner join also leaves out a line whose product does not exist.
const char* const kItens =
    "SELECT I.CDITENSNOTACOMPRA, I.QUANT, COALESCE(I.DEVOLVIDOS, 0) AS DEVOLVIDOS, I.VALORUNITARIO, I.VALORTOTAL, "
    "I.CDPRODUTO, P.DESCRICAO, P.NUMORIGINAL, P.UNIDADE, P.LOCALIZACAO, P.ESTOQUEPREVISTO FROM ITENSNOTACOMPRA I "
    "JOIN PRODUTO P ON P.CDPRODUTO = I.CDPRODUTO WHERE I.CDNOTACOMPRA = :PCDNOTACOMPRA "
    "AND COALESCE(I.DEVOLVIDOS, 0) < I.QUANT ORDER BY I.CDITENSNOTACOMPRA";

plat::Field& F(const plat::ClientDataSet& ds, const char* nome) { return ds.FieldByName(QString::fromLatin1(nome)); }
Decimal D(const plat::ClientDataSet& ds, const char* nome) { return F(ds, nome).AsDecimal(); }
// Trimmed, so that blanks padding a column reach neither the labels nor the values handed to the
// return.
QString T(const plat::ClientDataSet& ds, const char* nome) { return F(ds, nome).AsString().trimmed(); }

// The values are positional and must follow the member order of TEscolhaDevolucao. The names have
// to agree with the SQL above: PCDNOTACOMPRA is the parameter of kItens, and the grid columns are
// columns of the two queries.
TEscolhaDevolucao Escolha() {
  return {"FrmEscolheItensDevolucaoNC", QStringLiteral("Notas de Compra"), "Tb_NotaCompra", "Tb_ItensNotaCompra", kItens,
          "PCDNOTACOMPRA", "CDNOTACOMPRA", "CDITENSNOTACOMPRA", "CDITEMNOTACOMPRA", QStringLiteral("Notas "),
          QStringLiteral("Itens "), QStringLiteral("FORNECEDOR"), "edit_BuscaFornecedor", 50, 8, "Grid_Notas",
          {{QStringLiteral("NUMNOTA"), 8, QStringLiteral("Nº")},
           {QStringLiteral("NOMEFORNECEDOR"), 35, QStringLiteral("FORNECEDOR")},
           {QStringLiteral("UF"), 3, QStringLiteral("UF")},
           {QStringLiteral("DTENTRADANOTA"), 10, QStringLiteral("DATA ENTRADA")},
           {QStringLiteral("VALORTOTALNOTA"), 12, QStringLiteral("VALOR TOTAL")},
           {QStringLiteral("QUANTITENS"), 6, QStringLiteral("ITENS")}},
          {{QStringLiteral("NUMORIGINAL"), 12, QStringLiteral("Nº ORIG.")},
           {QStringLiteral("DESCRICAO"), 35, QStringLiteral("DESCRIÇÃO")},
           {QStringLiteral("VALORUNITARIO"), 12, QStringLiteral("VL. UNIT.")},
           {QStringLiteral("QUANT"), 10, QStringLiteral("QUANT.")},
           {QStringLiteral("DEVOLVIDOS"), 10, QStringLiteral("DEVOLVIDOS")},
           {QStringLiteral("VALORTOTAL"), 12, QStringLiteral("VL. TOTAL")}},
          true};
}

}  // namespace

// Devolucao must not be null, since its connection and line list go straight to the base. The
// members bound here are aliases of the base's own: a reference to a pointer also sees a widget
// that the base assigns later.
TFrmEscolheItensDevolucaoNC::TFrmEscolheItensDevolucaoNC(TFrmDevolucaoNC* Devolucao, QWidget* parent)
    : TFrmEscolheItensDevolucaoBase(Escolha(), Devolucao->Conexao(), Devolucao->Tb_ItensDevolucaoNC, parent),
      Tb_NotaCompra(Tb_Lista),
      Tb_ItensNotaCompra(Tb_Itens),
      TabSheet_Notas(TabSheet_Lista),
      lb_BuscaFornecedor(lb_Busca),
      edit_BuscaFornecedor(edit_Busca),
      Grid_Notas(Grid_Lista),
      dev_(Devolucao) {
  // Moving in the invoice grid loads the current invoice's offered lines.
  Tb_NotaCompra.AfterScroll = [this](plat::ClientDataSet&) {
    lb_fornecedor->setText(QStringLiteral("FORNECEDOR: ") + T(Tb_NotaCompra, "NOMEFORNECEDOR"));
    AbreItens();
    NavegaRegistro(Primeiro, Anterior, Proximo, Ultimo, QStringLiteral("Scroll"), Tb_NotaCompra);
  };
  // Has to run before the first AbreLista: opening the list can fire AfterScroll, whose handler
  // writes to lb_fornecedor, and that label is created in MontaTela.
  MontaTela();
  // The return that has its invoice lists only that one; else the list starts empty.
  if (NotaDevolucaoAtual != 0)
    AbreLista(QStringLiteral(" AND N.CDNOTACOMPRA = :PCDNOTACOMPRA"), {{"PCDNOTACOMPRA", NotaDevolucaoAtual}},
              QStringLiteral("N.CDNOTACOMPRA"));
  else
    AbreLista(QStringLiteral(" AND 1 = 0"), {}, QStringLiteral("N.CDNOTACOMPRA"));
  Inicia(NotaDevolucaoAtual != 0);
}

bool TFrmEscolheItensDevolucaoNC::TotalDevolucao() const { return dev_->TotalDevolucao(); }
void TFrmEscolheItensDevolucaoNC::Totaliza() { dev_->CalculaTotalDevolucao(); }

void TFrmEscolheItensDevolucaoNC::MontaTela() {
  lb_tit = new QLabel(QStringLiteral("NOTAS DE COMPRA"), this);
  lb_tit->setObjectName(QStringLiteral("lb_tit"));
  lb_tit->setAlignment(Qt::AlignCenter);
  // Position 0 puts the title above whatever the base has already placed in the window.
  raiz_->insertWidget(0, lb_tit);
  // The entry dates' search under the other two.
  auto* periodo = new QHBoxLayout;
  periodo->addWidget(new QLabel(QStringLiteral("DATA INICIAL"), TabSheet_Notas));
  edit_DataInicial = NovaCaixaTexto(TabSheet_Notas, "edit_DataInicial");
  // The mask admits digits only but does not force a complete date, so BuscaPeriodo still has to
  // check what was typed.
  edit_DataInicial->setInputMask(QStringLiteral("99/99/9999;_"));
  periodo->addWidget(edit_DataInicial);
  periodo->addWidget(new QLabel(QStringLiteral("DATA FINAL"), TabSheet_Notas));
  edit_DataFinal = NovaCaixaTexto(TabSheet_Notas, "edit_DataFinal");
  edit_DataFinal->setInputMask(QStringLiteral("99/99/9999;_"));
  periodo->addWidget(edit_DataFinal);
  BT_PESQUISAR = NovoBotao(TabSheet_Notas, "BT_PESQUISAR", QStringLiteral("Pesquisar"));
  periodo->addWidget(BT_PESQUISAR);
  periodo->addStretch(1);
  abaLista_->addLayout(periodo);
  MontaGrades();
  lb_fornecedor = new QLabel(TabSheet_Itens);
  lb_fornecedor->setObjectName(QStringLiteral("lb_fornecedor"));
  abaItens_->insertWidget(0, lb_fornecedor);
  // The moves over the invoices, and the button, under the tabs.
  QHBoxLayout* nav = Navegacao(this, Tb_NotaCompra);
  nav->addStretch(1);
  nav->addWidget(MontaBotaoDevolver());
  raiz_->addLayout(nav);
  connect(BT_PESQUISAR, &QPushButton::clicked, this, [this] { BuscaPeriodo(); });
}

// Condicao must begin with AND, because kNotas ends inside its WHERE; the CORRIGIDO test thus
// stays in force for every search. Condicao and Ordem become SQL text, so the callers pass fixed
// strings there and hand typed values over in Parametros.
void TFrmEscolheItensDevolucaoNC::AbreLista(const QString& Condicao, const plat::Params& Parametros,
                                            const QString& Ordem) {
  AbreConsulta(QString::fromLatin1(kNotas) + Condicao + QStringLiteral(" ORDER BY ") + Ordem, Parametros);
}

// Matches the beginning of the name, not a part in the middle. The highest invoice key comes
// first, unlike the period search, which lists the lowest first.
void TFrmEscolheItensDevolucaoNC::BuscaFornecedor() {
  Busca(edit_BuscaFornecedor, edit_numero, [this](const QString& texto) {
    AbreLista(QStringLiteral(" AND F.NOME STARTING WITH :PNOME"), {{"PNOME", texto}}, QStringLiteral("N.CDNOTACOMPRA DESC"));
    return true;
  });
}

// NUMNOTA is ordered as text, so length has to come first. For the prefix 12 the order is 1250,
// 129, 12; by text alone 129 would come before 1250.
void TFrmEscolheItensDevolucaoNC::BuscaNumero() {
  Busca(edit_numero, edit_BuscaFornecedor, [this](const QString& texto) {
    // Highest number first: a longer number of digits is the higher one.
    AbreLista(QStringLiteral(" AND N.NUMNOTA STARTING WITH :PNUMERO"), {{"PNUMERO", texto}},
              QStringLiteral("CHAR_LENGTH(TRIM(N.NUMNOTA)) DESC, N.NUMNOTA DESC"));
    return true;
  });
}

void TFrmEscolheItensDevolucaoNC::BuscaPeriodo() {
  QDate inicio = DataDaEdicao(edit_DataInicial);
  QDate fim = DataDaEdicao(edit_DataFinal);
  // Both dates must be valid before they are compared or sent to the query; otherwise the present
  // list stays as it is.
  if (!inicio.isValid() || !fim.isValid()) {
    plat::ShowWarning(QStringLiteral("Data inválida!"));
    return;
  }
  // A reversed period is swapped, not refused: 31/03 to 01/03 becomes 01/03 to 31/03, and the
  // edits are rewritten to show the period really searched. Equal dates pass unchanged and search
  // that one day, as BETWEEN includes both ends.
  if (inicio > fim) {
    plat::ShowInformation(QStringLiteral("O intervalo de datas escolhido está incorreto e será corrigido."));
    std::swap(inicio, fim);
    edit_DataInicial->setText(inicio.toString(QStringLiteral("dd/MM/yyyy")));
    edit_DataFinal->setText(fim.toString(QStringLiteral("dd/MM/yyyy")));
  }
  AbreLista(QStringLiteral(" AND N.DTENTRADANOTA BETWEEN :PINICIO AND :PFIM"), {{"PINICIO", inicio}, {"PFIM", fim}},
            QStringLiteral("N.CDNOTACOMPRA"));
  FocaLista();
}

void TFrmEscolheItensDevolucaoNC::EscolheFornecedor() {
  const int cd = EscolheDaListaPorNome(
      this, Conexao(), QStringLiteral("Fornecedores"),
      "SELECT CDFORNECEDOR, NOME FROM FORNECEDOR WHERE NOME LIKE :NOME ORDER BY NOME", edit_BuscaFornecedor->text());
  // Without a chosen supplier the typed text stays. A choice only fills the edit with the full
  // name; the list is not reopened here.
  if (cd <= 0) return;
  edit_BuscaFornecedor->setText(
      Conexao().scalar("SELECT NOME FROM FORNECEDOR WHERE CDFORNECEDOR = :C", {{"C", cd}}).asString().trimmed());
}

void TFrmEscolheItensDevolucaoNC::TomaDocumento() {
  // Only the first line taken fixes the invoice; later calls must not overwrite the return's
  // header.
  if (NotaDevolucaoAtual != 0) return;
  // Set before anything else because the header and the closing filter both use it. All header
  // values are read from the current invoice row before AbreLista replaces the rows.
  NotaDevolucaoAtual = int(F(Tb_NotaCompra, "CDNOTACOMPRA").AsInteger());
  NomeClienteEscolhido = T(Tb_NotaCompra, "NOMEFORNECEDOR");
  TDevolucaoNC& c = dev_->Cabecalho;
  c.CdNotaCompra = NotaDevolucaoAtual;
  c.NumNota = T(Tb_NotaCompra, "NUMNOTA");
  c.CdFornecedor = int(F(Tb_NotaCompra, "CDFORNECEDOR").AsInteger());
  c.NomeFornecedor = F(Tb_NotaCompra, "NOMEFORNECEDOR").AsString();
  c.DescontoNota = D(Tb_NotaCompra, "DESCONTO");
  c.TotalProdutosNota = D(Tb_NotaCompra, "VALORTOTALPRODUTOS");
  // Takes the CFOP code itself, not its key CDCFOP. The code comes through a left join and is null
  // for an invoice without a matching CFOP.
  c.TipoEstoque = TipoEstoqueDaNotaCompra(T(Tb_NotaCompra, "AGRUPAR_PRODUTO"), T(Tb_NotaCompra, "CFOP"));
  // The invoice grid keeps only that invoice.
  AbreLista(QStringLiteral(" AND N.CDNOTACOMPRA = :PCDNOTACOMPRA"), {{"PCDNOTACOMPRA", NotaDevolucaoAtual}},
            QStringLiteral("N.CDNOTACOMPRA"));
}

void TFrmEscolheItensDevolucaoNC::AdicionaItemDevolucao(const QString& Motivo) {
  const plat::ClientDataSet& l = Tb_ItensNotaCompra;
  // With QUANT 10 and DEVOLVIDOS 4, resta is 6, and both QUANTIDADE and QUANTANTERIOR start at 6.
  // The filter in kItens keeps it above zero for the lines offered.
  const Decimal resta = D(l, "QUANT") - D(l, "DEVOLVIDOS");
  // Drawn before AdicionaLinha begins, so that a failure to get a key leaves no partly filled line
  // in the return.
  const int chave = NovaChaveItemDevolucaoNC(Conexao());
  dev_->AdicionaLinha([&](plat::ClientDataSet& d) {
    F(d, "CDITEMDEVOLUCAONC").SetAsInteger(chave);
    F(d, "CDITEMNOTACOMPRA").SetValue(F(l, "CDITENSNOTACOMPRA").AsValue());
    F(d, "CDPRODUTO").SetValue(F(l, "CDPRODUTO").AsValue());
    F(d, "DESCRICAO").SetValue(F(l, "DESCRICAO").AsValue());
    F(d, "NUMORIGINAL").SetValue(F(l, "NUMORIGINAL").AsValue());
    F(d, "MOTIVO").SetAsString(Motivo);
    F(d, "QUANTIDADE").SetAsDecimal(resta);
    F(d, "QUANTANTERIOR").SetAsDecimal(resta);
    F(d, "VALORUNITCDESC").SetAsDecimal(D(l, "VALORUNITARIO"));
    F(d, "VALORCDESC").SetAsDecimal(D(l, "VALORTOTAL"));
  });
}

bool TFrmEscolheItensDevolucaoNC::PodeIncluirItem() {
  // Tested before the line is added, hence the strict comparison: with 19 lines the twentieth
  // still enters, with 20 the next is refused with the message.
  if (dev_->Tb_ItensDevolucaoNC.RecordCount() < MaximoItensDevolucaoNC) return true;
  plat::ShowInformation(MensagemMaximoItensDevolucaoNC);
  return false;
}

void TFrmEscolheItensDevolucaoNC::formKeyDown(plat::FormKey& Key) {
  QWidget* foco = QApplication::focusWidget();
  // The order of the tests matters: Escape closes from the number edit and returns to the invoices
  // from BT_DEVOLVER, so both cases must precede the general Escape below.
  if (Key.key == Qt::Key_F9 || (Key.isEscape() && foco == edit_numero)) {
    Key.handled = true;
    close();
  } else if (Key.isEscape() && foco == BT_DEVOLVER) {
    Key.handled = true;
    PageControl1->setActivePage(TabSheet_Notas);
    edit_BuscaFornecedor->setFocus();
  } else if (Key.isEscape()) {
    Key.handled = true;
    selectNext(foco, false);
  } else if (Key.isEnter() && (foco == edit_DataInicial || foco == edit_DataFinal)) {
    Key.handled = true;
    // Enter in the start date leads to the end date, and only Enter there runs the search.
    if (foco == edit_DataInicial)
      edit_DataFinal->setFocus();
    else
      BuscaPeriodo();
  } else {
    // Receives every key not taken above, not just Enter, together with the focused widget.
    TeclaEnter(Key, foco);
  }
}
