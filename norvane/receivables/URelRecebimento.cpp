/*
 * Runs a receipt search screen: a date range with an optional client and payment method fills a
 * master list, two lists of the items paid by its current row, and six totals. A search keeps its
 * WHERE text and parameters in condicao_ and parametros_; printing reuses them to read the items
 * of the whole result, so it needs a finished search with rows. The list's AfterScroll hook
 * reloads the item lists at each move. The search and the gathering of print data take that hook
 * off while they work through the list and then put it back.
 */
#include "norvane/receivables/URelRecebimento.h"

#include <QComboBox>
#include <QCompleter>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSplitter>
#include <QVBoxLayout>
#include <map>
#include <optional>

#include "norvane/core/UCadastroBase.h"
#include "norvane/core/UExportaExcel.h"
#include "norvane/core/U_FabricaFormularios.h"
#include "norvane/core/U_Principal.h"
#include "norvane/core/U_RotinasCadastro.h"
#include "norvane/receivables/UImpRelRecebimentoDetalhe.h"
#include "norvane/receivables/U_ImpressaoFinanceiro.h"
#include "norvane/receivables/U_Recebimento.h"
#include "norvane/receivables/U_TelasDeRelatorio.h"
#include "platform/db/Connection.h"
#include "platform/sys/Clock.h"
#include "platform/ui/DBDateEdit.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/Dialogs.h"

namespace {

REGISTRA_FORMULARIO(TFrmRelRecebimento);

const QString FormatoData = QStringLiteral("dd/MM/yyyy");

// The first twelve fields are the grid's columns, in its order: the export writes them.
const QString SqlRecebimentos = QStringLiteral(
    "SELECT R.DATA, R.HORA, C.NOME AS CLIENTE, F.DESCRICAO AS TIPO, R.DTPAGAMENTO, R.VALORTOTAL, R.DESCONTO, R.JUROS,"
    " U.NOME AS USUARIO, R.VALOREMCHEQUE, R.VALOREMDINHEIRO, R.VALOREMCARTAO, R.CDRECEBIMENTO, C.CPF_CNPJ,"
    " R.CDUSUARIO, R.CDCLIENTE FROM RECEBIMENTO R LEFT JOIN CLIENTE C ON C.CDCLIENTE = R.CDCLIENTE"
    " LEFT JOIN FORMAPAG F ON F.CDFORMAPAG = R.CDFORMAPAG LEFT JOIN USUARIO U ON U.CDUSUARIO = R.CDUSUARIO"
    " WHERE %1 ORDER BY R.DATA, R.HORA");
// Takes the same condition as SqlRecebimentos but has no joins, so the condition may name columns
// of R alone. An aggregate without GROUP BY gives one row even when nothing matches, and COALESCE
// turns its nulls into zeros. The column order is the order of the labels filled in
// bt_buscarClick.
const QString SqlTotais = QStringLiteral(
    "SELECT COALESCE(SUM(R.VALORTOTAL), 0), COALESCE(SUM(R.DESCONTO), 0), COALESCE(SUM(R.JUROS), 0),"
    " COALESCE(SUM(R.VALOREMCHEQUE), 0), COALESCE(SUM(R.VALOREMDINHEIRO), 0), COALESCE(SUM(R.VALOREMCARTAO), 0)"
    " FROM RECEBIMENTO R WHERE %1");
// The items of the current receipt, reloaded on every move in the receipt list. The note number
// in an expression keeps its index (half the items have none) from leading the duplicates' read.
const QString SqlPedidosDoRecebimento = QStringLiteral(
    "SELECT I.CDRECEBIMENTO, N.CDPEDIDOVENDA, N.CDORDEMSERVICO, N.NUMEROOS, N.DTNOTA, N.VALOR, I.VALOR AS VALORPAGO"
    " FROM ITENSRECEBIMENTO I JOIN NOTA N ON N.CDNOTA = I.CDNOTA WHERE I.CDRECEBIMENTO = :PCDRECEBIMENTO"
    " ORDER BY N.DTNOTA, N.CDNOTA");
// An item that carries a note is left out here, so one with both a note and a duplicate is listed
// among the orders and not twice.
const QString SqlDuplicatasDoRecebimento = QStringLiteral(
    "SELECT I.CDRECEBIMENTO, D.NUMDUPLICATA, D.DTVENCIMENTO, D.VALOR, I.VALOR AS VALORPAGO, D.FALTA"
    " FROM ITENSRECEBIMENTO I JOIN DUPLICATADAFATURA D ON D.CDDUPLICATADAFATURA = I.CDDUPLICATADAFATURA"
    " WHERE I.CDRECEBIMENTO = :PCDRECEBIMENTO AND I.CDNOTA + 0 IS NULL ORDER BY D.NUMDUPLICATA");
// The items of every receipt of the search, for the detailed printout, read with the receipts; the
// outer joins keep the receipts' date index in the lead whatever the index statistics say.
const QString SqlPedidos = QStringLiteral(
    "SELECT I.CDRECEBIMENTO, N.CDPEDIDOVENDA, N.CDORDEMSERVICO, N.DTNOTA, I.VALOR AS VALORPAGO"
    " FROM RECEBIMENTO R LEFT JOIN ITENSRECEBIMENTO I ON I.CDRECEBIMENTO = R.CDRECEBIMENTO"
    " LEFT JOIN NOTA N ON N.CDNOTA = I.CDNOTA WHERE N.CDNOTA IS NOT NULL AND %1 ORDER BY N.DTNOTA, N.CDNOTA");
// The IS NOT NULL test drops the empty rows that the outer joins give for receipts without a
// duplicate. DadosDaImpressao reads these columns by position, so their order must not change on
// its own.
const QString SqlDuplicatas = QStringLiteral(
    "SELECT I.CDRECEBIMENTO, D.NUMDUPLICATA, D.DTVENCIMENTO, I.VALOR AS VALORPAGO, D.FALTA"
    " FROM RECEBIMENTO R LEFT JOIN ITENSRECEBIMENTO I ON I.CDRECEBIMENTO = R.CDRECEBIMENTO"
    " LEFT JOIN DUPLICATADAFATURA D ON D.CDDUPLICATADAFATURA = I.CDDUPLICATADAFATURA"
    " WHERE D.CDDUPLICATADAFATURA IS NOT NULL AND I.CDNOTA IS NULL AND %1 ORDER BY D.NUMDUPLICATA");

// Creates an editable combo whose typed text never becomes a new item (NoInsert). The text can
// therefore differ from the selected item, which is why the choice is read through EscolhaDoLookup
// and not from the index alone.
QComboBox* Lookup(QWidget* Pai, const QString& Nome, const QString& Dica) {
  auto* c = new QComboBox(Pai);
  c->setObjectName(Nome);
  c->setEditable(true);
  c->setInsertPolicy(QComboBox::NoInsert);
  c->setToolTip(Dica);
  // Qt creates the completer when the combo becomes editable, so setEditable(true) has to come
  // before these two lines.
  c->completer()->setCompletionMode(QCompleter::PopupCompletion);
  c->completer()->setFilterMode(Qt::MatchStartsWith);
  return c;
}

// Text made of spaces counts as empty. Both the index and the text are cleared, so the item chosen
// earlier does not stay selected behind a blank field.
void LimpaSeVazio(QComboBox* c) {
  if (c->currentText().trimmed().isEmpty()) {
    c->setCurrentIndex(-1);
    c->setEditText(QString());
  }
}

}  // namespace

// Gives three kinds of answer: null for a blank field, meaning no filter; the key of the matching
// item; or -1 for text that matches no item. The -1 is still a filter: an unknown client name
// searches for CDCLIENTE = -1 instead of listing the receipts of every client.
plat::Value EscolhaDoLookup(const QComboBox* Lookup) {
  const QString texto = Lookup->currentText();
  if (texto.trimmed().isEmpty()) return {};
  // The selected item is used while its text is still what the field shows. With two clients of
  // the same name this keeps the one picked, where findText would return the first.
  if (Lookup->currentIndex() >= 0 && Lookup->itemText(Lookup->currentIndex()) == texto)
    return plat::Value(Lookup->currentData().toInt());
  // Reached when the text was typed or changed after a selection. findText compares the whole text
  // and its case by default, so "ana" does not find "ANA" and gives -1.
  const int i = Lookup->findText(texto);
  return plat::Value(i >= 0 ? Lookup->itemData(i).toInt() : -1);
}

// Without a connection passed in, the main window's database is used; with no main window either,
// conexao_ stays null and the window is built with empty lookups.
TFrmRelRecebimento::TFrmRelRecebimento(plat::Connection* Conexao, QWidget* parent)
    : plat::Form(parent),
      TB_RECEb(nullptr, QStringLiteral("TB_RECEb")),
      Q_Pedidos(nullptr, QStringLiteral("Q_Pedidos")),
      Q_Duplicatas(nullptr, QStringLiteral("Q_Duplicatas")),
      conexao_(Conexao ? Conexao : (FrmPrincipal ? &FrmPrincipal->DB_Norvane : nullptr)) {
  setObjectName(QStringLiteral("FrmRelRecebimento"));
  setCaption(QStringLiteral("Relatório de Recebimento"));
  setDefaultCloseAction(plat::CloseAction::Free);
  // Enter is left to formKeyDown, which decides by the focused control.
  setEnterMovesFocus(false);
  for (plat::ClientDataSet* d : {&TB_RECEb, &Q_Pedidos, &Q_Duplicatas}) d->SetConnection(conexao_);
  // The text of the two item queries is set once here; TB_RECEbAfterScroll afterwards changes just
  // the receipt parameter and reopens them.
  Q_Pedidos.SetCommandText(SqlPedidosDoRecebimento);
  Q_Duplicatas.SetCommandText(SqlDuplicatasDoRecebimento);
  TB_RECEb.AfterScroll = [this](plat::ClientDataSet&) { TB_RECEbAfterScroll(); };
  Dts_Receb = new plat::DataSource(&TB_RECEb, this);
  Dts_Pedidos = new plat::DataSource(&Q_Pedidos, this);
  Dts_Duplicatas = new plat::DataSource(&Q_Duplicatas, this);

  auto* raiz = new QVBoxLayout(this);
  auto* botoes = new QHBoxLayout;
  bt_buscar = new QPushButton(QStringLiteral("&Localizar"), this);
  bt_buscar->setToolTip(QStringLiteral("Efetua pesquisa  com os dados selecionados"));
  Imprimir = new QPushButton(QStringLiteral("Imprimir"), this);
  Imprimir->setToolTip(QStringLiteral("Imprime dados"));
  imprimirDetalhes = new QPushButton(QStringLiteral("Detalhes"), this);
  imprimirDetalhes->setToolTip(QStringLiteral("Imprime detalhes dos dados"));
  Exportar = new QPushButton(QStringLiteral("Exportar"), this);
  Exportar->setToolTip(QStringLiteral("Permite exportar dados para formato Excel"));
  bt_sair = new QPushButton(QStringLiteral("&Sair"), this);
  for (QPushButton* b : {bt_buscar, Imprimir, imprimirDetalhes, Exportar, bt_sair}) botoes->addWidget(b);
  botoes->addStretch(1);
  raiz->addLayout(botoes);
  auto* filtros = new QHBoxLayout;
  filtros->addWidget(new QLabel(QStringLiteral("DT INICIAL"), this));
  DT_INICIAL = new plat::DBDateEdit(this);
  filtros->addWidget(DT_INICIAL);
  filtros->addWidget(new QLabel(QStringLiteral("DT FINAL"), this));
  DT_FINAL = new plat::DBDateEdit(this);
  filtros->addWidget(DT_FINAL);
  filtros->addWidget(new QLabel(QStringLiteral("CLIENTE"), this));
  LKP_cliente = Lookup(this, QStringLiteral("LKP_cliente"), QStringLiteral("Escolha o Cliente"));
  filtros->addWidget(LKP_cliente, 2);
  filtros->addWidget(new QLabel(QStringLiteral("FORMA PAG"), this));
  LKP_formapag = Lookup(this, QStringLiteral("LKP_formapag"), QStringLiteral("Escolha o Forma de Pagamento"));
  filtros->addWidget(LKP_formapag, 1);
  raiz->addLayout(filtros);
  Lb_Filtro = new QLabel(this);
  raiz->addWidget(Lb_Filtro);

  auto* divisao = new QSplitter(Qt::Vertical, this);
  Grid_Recebimento = new plat::DBGrid(divisao);
  Grid_Recebimento->setDataSource(Dts_Receb);
  // The field names must match the aliases in SqlRecebimentos. The titles are repeated as display
  // labels in bt_buscarClick, so a renamed or moved column has to be changed in both places and in
  // the SELECT.
  Grid_Recebimento->setColumns({{QStringLiteral("DATA"), 10, QStringLiteral("DATA")},
                                {QStringLiteral("HORA"), 8, QStringLiteral("HORA")},
                                {QStringLiteral("CLIENTE"), 30, QStringLiteral("CLIENTE")},
                                {QStringLiteral("TIPO"), 15, QStringLiteral("FORMA PAGTO")},
                                {QStringLiteral("DTPAGAMENTO"), 10, QStringLiteral("PAGAMENTO")},
                                {QStringLiteral("VALORTOTAL"), 11, QStringLiteral("VALORTOTAL")},
                                {QStringLiteral("DESCONTO"), 10, QStringLiteral("DESCONTO")},
                                {QStringLiteral("JUROS"), 10, QStringLiteral("JUROS")},
                                {QStringLiteral("USUARIO"), 15, QStringLiteral("RECEBIDO POR")},
                                {QStringLiteral("VALOREMCHEQUE"), 10, QStringLiteral("CHEQUE")},
                                {QStringLiteral("VALOREMDINHEIRO"), 10, QStringLiteral("DINHEIRO")},
                                {QStringLiteral("VALOREMCARTAO"), 10, QStringLiteral("CARTAO")}});
  auto* itens = new QWidget(divisao);
  auto* li = new QHBoxLayout(itens);
  auto* pedidos = new QWidget(itens);
  auto* lp = new QVBoxLayout(pedidos);
  lp->addWidget(new QLabel(QStringLiteral("PEDIDOS E O.S."), pedidos));
  Grid_Pedidos = new plat::DBGrid(pedidos);
  Grid_Pedidos->setDataSource(Dts_Pedidos);
  Grid_Pedidos->setColumns({{QStringLiteral("CDPEDIDOVENDA"), 9, QStringLiteral("Nº PEDIDO")},
                            {QStringLiteral("CDORDEMSERVICO"), 9, QStringLiteral("Nº O.S.")},
                            {QStringLiteral("DTNOTA"), 10, QStringLiteral("DATA")},
                            {QStringLiteral("VALOR"), 11, QStringLiteral("VALOR")},
                            {QStringLiteral("VALORPAGO"), 11, QStringLiteral("VALOR PAGO")}});
  lp->addWidget(Grid_Pedidos);
  li->addWidget(pedidos);
  Recebimento_Panel_Duplicatas = new QWidget(itens);
  auto* ld = new QVBoxLayout(Recebimento_Panel_Duplicatas);
  ld->addWidget(new QLabel(QStringLiteral("DUPLICATA"), Recebimento_Panel_Duplicatas));
  Grid_Duplicatas = new plat::DBGrid(Recebimento_Panel_Duplicatas);
  Grid_Duplicatas->setDataSource(Dts_Duplicatas);
  Grid_Duplicatas->setColumns({{QStringLiteral("NUMDUPLICATA"), 10, QStringLiteral("NÚMERO")},
                               {QStringLiteral("DTVENCIMENTO"), 10, QStringLiteral("VENCIMENTO")},
                               {QStringLiteral("VALOR"), 11, QStringLiteral("VALOR")},
                               {QStringLiteral("VALORPAGO"), 11, QStringLiteral("VALOR PAGO")},
                               {QStringLiteral("FALTA"), 11, QStringLiteral("FALTA")}});
  ld->addWidget(Grid_Duplicatas);
  li->addWidget(Recebimento_Panel_Duplicatas);
  raiz->addWidget(divisao, 1);
  auto* totais = new QGridLayout;
  // Puts a title in row 0 and its value in row 1 of the same grid column, showing zero until the
  // first search, and returns the value label so that the search can fill it.
  const auto total = [&](int coluna, const QString& rotulo) {
    totais->addWidget(new QLabel(rotulo, this), 0, coluna);
    auto* l = new QLabel(Reais(plat::Decimal()), this);
    totais->addWidget(l, 1, coluna);
    return l;
  };
  Lb_TotalPagamento = total(0, QStringLiteral("TOTAL PAGAMENTO"));
  Lb_TotalDesconto = total(1, QStringLiteral("TOTAL DESCONTO"));
  Lb_TotalJuros = total(2, QStringLiteral("TOTAL JUROS"));
  Lb_TotalCheque = total(3, QStringLiteral("TOTAL CHEQUE"));
  Lb_TotalDinheiro = total(4, QStringLiteral("TOTAL DINHEIRO"));
  Lb_TotalCartao = total(5, QStringLiteral("TOTAL CARTÃO"));
  raiz->addLayout(totais);

  // Each item carries its key as item data, and EscolhaDoLookup turns the shown name back into
  // that key.
  if (conexao_) {
    for (const plat::Record& r : conexao_->query("SELECT CDCLIENTE, NOME FROM CLIENTE ORDER BY NOME"))
      LKP_cliente->addItem(r["NOME"].asString(), int(r["CDCLIENTE"].asInt()));
    for (const plat::Record& r : conexao_->query("SELECT CDFORMAPAG, DESCRICAO FROM FORMAPAG ORDER BY DESCRICAO"))
      LKP_formapag->addItem(r["DESCRICAO"].asString(), int(r["CDFORMAPAG"].asInt()));
    // Hiding this panel also affects the printouts: DadosDaImpressao reads the duplicates just
    // when the panel is shown.
    Recebimento_Panel_Duplicatas->setVisible(ConfigUsaLigado(*conexao_, QStringLiteral("Recebimento_Panel_Duplicatas")));
  }
  // Qt selects the first item added to an empty combo. Without this reset, the first client and
  // payment method would filter a search in which the user chose nothing.
  LKP_cliente->setCurrentIndex(-1);
  LKP_formapag->setCurrentIndex(-1);
  connect(LKP_cliente->lineEdit(), &QLineEdit::editingFinished, this, [this] { LKP_clienteExit(); });
  connect(LKP_formapag->lineEdit(), &QLineEdit::editingFinished, this, [this] { LKP_formapagExit(); });
  connect(bt_buscar, &QPushButton::clicked, this, [this] { bt_buscarClick(); });
  connect(Imprimir, &QPushButton::clicked, this, [this] { ImprimirClick(); });
  connect(imprimirDetalhes, &QPushButton::clicked, this, [this] { imprimirDetalhesClick(); });
  connect(Exportar, &QPushButton::clicked, this, [this] { ExportarClick(); });
  connect(bt_sair, &QPushButton::clicked, this, [this] { close(); });
  AplicaSkin(this);
  resize(1000, 620);
}

// The hook is removed before the datasets close, so that closing them cannot call back into a
// window that is being destroyed.
TFrmRelRecebimento::~TFrmRelRecebimento() {
  TB_RECEb.AfterScroll = nullptr;
  for (plat::ClientDataSet* d : {&TB_RECEb, &Q_Pedidos, &Q_Duplicatas}) d->Close();
  EsvaziaVariavelDoFormulario(this);
}

void TFrmRelRecebimento::LKP_clienteExit() { LimpaSeVazio(LKP_cliente); }

void TFrmRelRecebimento::LKP_formapagExit() { LimpaSeVazio(LKP_formapag); }

// Returns false, with the previous list, totals and stored condition untouched, when either date
// is missing or invalid. Both end dates are included in the search, and a start later than the end
// matches nothing.
bool TFrmRelRecebimento::bt_buscarClick() {
  // Clears blank lookups here too, since a search can start before the field's own exit handling
  // has run.
  LKP_clienteExit();
  LKP_formapagExit();
  if (DT_INICIAL->isBlank() || DT_FINAL->isBlank() || !DT_INICIAL->date().isValid() || !DT_FINAL->date().isValid()) {
    plat::ShowInformation(QStringLiteral("Digite a data [Inicial,Final]"));
    return false;
  }
  // Only receipts of the receipts window; every value a parameter.
  QString condicao = QStringLiteral("R.PEDIDO = 'N' AND R.DATA BETWEEN :PDTINICIAL AND :PDTFINAL");
  // The one parameter list serves the receipts, the totals and later the items for printing, so
  // each name added to the condition needs its value added here as well.
  plat::Params p = {{"PDTINICIAL", DT_INICIAL->date()}, {"PDTFINAL", DT_FINAL->date()}};
  const plat::Value cliente = EscolhaDoLookup(LKP_cliente), forma = EscolhaDoLookup(LKP_formapag);
  // A null choice adds nothing. With client 7 and no payment method, the condition gains "AND
  // R.CDCLIENTE = :PCDCLIENTE" and the list holds three parameters: the two dates and 7.
  if (!cliente.isNull()) {
    condicao += QStringLiteral(" AND R.CDCLIENTE = :PCDCLIENTE");
    p.push_back({"PCDCLIENTE", cliente});
  }
  if (!forma.isNull()) {
    condicao += QStringLiteral(" AND R.CDFORMAPAG = :PCDFORMAPAG");
    p.push_back({"PCDFORMAPAG", forma});
  }
  // These three members describe the search that was run, not what the fields hold later. Printing
  // depends on them to read items under the condition that produced the list.
  comCliente_ = !cliente.isNull();
  condicao_ = condicao;
  parametros_ = p;
  // With the hook off, opening the list does not reload the item lists before the search is
  // complete.
  TB_RECEb.AfterScroll = nullptr;
  TB_RECEb.Close();
  TB_RECEb.SetCommandText(SqlRecebimentos.arg(condicao));
  for (const plat::Param& q : p) TB_RECEb.ParamByName(QString::fromStdString(q.name)) = q.value;
  std::optional<plat::Record> totais;
  // The list and its totals are read inside one call, with the same condition and parameters, so
  // that the sums belong to the rows shown.
  LeNoMesmoInstante(*conexao_, [&] {
    TB_RECEb.Open();
    totais = conexao_->queryOne(SqlTotais.arg(condicao).toStdString(), p);
  });
  static const char* const rotulos[] = {"DATA", "HORA", "CLIENTE", "FORMA PAGTO", "PAGAMENTO", "VALORTOTAL",
                                        "DESCONTO", "JUROS", "RECEBIDO POR", "CHEQUE", "DINHEIRO", "CARTAO"};
  // The first twelve fields, 0 to 11, get the grid's titles. CDRECEBIMENTO at index 12 and the
  // fields after it are working data and keep their own names.
  for (int i = 0; i < 12; ++i) TB_RECEb.Fields(i).SetDisplayLabel(QString::fromUtf8(rotulos[i]));
  QLabel* labels[] = {Lb_TotalPagamento, Lb_TotalDesconto, Lb_TotalJuros,
                      Lb_TotalCheque,    Lb_TotalDinheiro, Lb_TotalCartao};
  // The labels follow the column order of SqlTotais: total, discount, interest, cheque, cash,
  // card. The row can be read without a test because the aggregate query returns one even for an
  // empty result.
  for (int i = 0; i < 6; ++i) labels[i]->setText(Reais((*totais)[i].asDecimal()));
  Lb_Filtro->setText(QStringLiteral(" DATA INICIAL = ") + DT_INICIAL->date().toString(FormatoData) +
                     QStringLiteral("    DATA FINAL = ") + DT_FINAL->date().toString(FormatoData));
  TB_RECEb.AfterScroll = [this](plat::ClientDataSet&) { TB_RECEbAfterScroll(); };
  // First() may not move the cursor when the list is empty or already on its first row, so the
  // handler is also called directly. This replaces the items left from the previous search.
  TB_RECEb.First();
  TB_RECEbAfterScroll();
  return true;
}

// Loads the orders and duplicates of the current receipt. With no current receipt it asks for -1
// instead of returning early, so the item lists do not keep showing the former receipt's items.
void TFrmRelRecebimento::TB_RECEbAfterScroll() {
  const int recebimento = TB_RECEb.Active() && !TB_RECEb.IsEmpty()
                              ? TB_RECEb.FieldByName(QStringLiteral("CDRECEBIMENTO")).AsInteger()
                              : -1;
  LeNoMesmoInstante(*conexao_, [&] {
    for (plat::ClientDataSet* d : {&Q_Pedidos, &Q_Duplicatas}) {
      // The parameter is read when the query opens, so each list is closed, given the new receipt
      // and opened again.
      d->Close();
      d->ParamByName(QStringLiteral("PCDRECEBIMENTO")) = recebimento;
      d->Open();
    }
  });
}

// Guards printing and exporting. Before the first search the list is not active, which counts as
// having no rows and shows the caller's message.
bool TFrmRelRecebimento::TemLinhas(const QString& Mensagem) {
  if (TB_RECEb.Active() && !TB_RECEb.IsEmpty()) return true;
  plat::ShowInformation(Mensagem);
  return false;
}

// Gathers what both printouts need: headings, totals as already formatted on screen, one line per
// listed receipt, and the items attached to those lines. Callers check TemLinhas first, because
// fields of the current row are read here.
TDadosRelRecebimento TFrmRelRecebimento::DadosDaImpressao() {
  TDadosRelRecebimento d;
  d.RazaoSocial = conexao_->scalar("SELECT FIRST 1 RAZAOSOCIAL FROM EMPRESA").asString();
  d.Impressao = plat::Clock::Now();
  d.Inicio = DT_INICIAL->date().toString(FormatoData);
  d.Final = DT_FINAL->date().toString(FormatoData);
  d.Cliente = LKP_cliente->currentText();
  d.FormaPag = LKP_formapag->currentText();
  d.ComCliente = comCliente_;
  // Taken from the row the cursor is on. When the search was limited to one client, each row has
  // the same client, so it does not matter which row that is.
  d.ClienteDoRecebimento = TB_RECEb.FieldByName(QStringLiteral("CLIENTE")).AsString();
  d.CpfCnpj = TB_RECEb.FieldByName(QStringLiteral("CPF_CNPJ")).AsString();
  d.TotalPagamento = Lb_TotalPagamento->text();
  d.TotalDescontos = Lb_TotalDesconto->text();
  d.TotalJuros = Lb_TotalJuros->text();
  d.TotalDinheiro = Lb_TotalDinheiro->text();
  d.TotalCheque = Lb_TotalCheque->text();
  d.TotalCartao = Lb_TotalCartao->text();
  // isVisibleTo reports whether the panel itself was hidden, whatever the state of the window;
  // isVisible would also be false while the window is not shown.
  const bool duplicatas = Recebimento_Panel_Duplicatas->isVisibleTo(this);
  const plat::ClientDataSet::Bookmark b = TB_RECEb.GetBookmark();
  // Without this, each step of the loop would run the two item queries: 300 receipts would cost
  // 600 reads and make the lower grids flicker through them.
  TB_RECEb.AfterScroll = nullptr;
  // The receipts as listed, without moving the screen; their items read for the whole search.
  std::map<int, std::size_t> porRecebimento;
  for (TB_RECEb.First(); !TB_RECEb.Eof(); TB_RECEb.Next()) {
    const auto v = [&](const char* c) { return TB_RECEb.FieldByName(QString::fromLatin1(c)).AsDecimal(); };
    TLinhaRelRecebimento l;
    l.Data = TB_RECEb.FieldByName(QStringLiteral("DATA")).AsDate();
    l.DtPagamento = TB_RECEb.FieldByName(QStringLiteral("DTPAGAMENTO")).AsDate();
    l.Tipo = TB_RECEb.FieldByName(QStringLiteral("TIPO")).AsString();
    l.Cliente = TB_RECEb.FieldByName(QStringLiteral("CLIENTE")).AsString();
    l.Valor = v("VALORTOTAL");
    l.Desconto = v("DESCONTO");
    l.Juros = v("JUROS");
    l.Cheque = v("VALOREMCHEQUE");
    l.Dinheiro = v("VALOREMDINHEIRO");
    l.Cartao = v("VALOREMCARTAO");
    // Stored before the push_back, so the size equals the position the line is about to take: 0
    // for the first receipt, 1 for the second. Positions stay valid when the vector grows, while
    // pointers to its lines would not.
    porRecebimento[TB_RECEb.FieldByName(QStringLiteral("CDRECEBIMENTO")).AsInteger()] = d.Linhas.size();
    d.Linhas.push_back(std::move(l));
  }
  // The cursor returns before the hook does. The item lists were not touched during the loop and
  // still belong to this row, so no reload is needed.
  TB_RECEb.GotoBookmark(b);
  TB_RECEb.AfterScroll = [this](plat::ClientDataSet&) { TB_RECEbAfterScroll(); };
  std::vector<plat::Record> pedidos, duplicatasPagas;
  // Reads the items of all receipts of the search with at most two queries, then the loops below
  // hand them out by receipt key.
  LeNoMesmoInstante(*conexao_, [&] {
    pedidos = conexao_->query(SqlPedidos.arg(condicao_).toStdString(), parametros_);
    if (duplicatas) duplicatasPagas = conexao_->query(SqlDuplicatas.arg(condicao_).toStdString(), parametros_);
  });
  for (const plat::Record& i : pedidos) {
    const auto r = porRecebimento.find(i[0].asInt());
    // This query runs later than the search, so it can bring items of a receipt saved in between.
    // Such a receipt has no line in the list, and its items are skipped.
    if (r != porRecebimento.end())
      d.Linhas[r->second].Pedidos.push_back({i[1].asString(), i[2].asString(), i[3].asDate(), i[4].asDecimal()});
  }
  // Empty when the duplicates panel is hidden, which leaves each line's Duplicatas empty.
  for (const plat::Record& i : duplicatasPagas) {
    const auto r = porRecebimento.find(i[0].asInt());
    if (r != porRecebimento.end())
      d.Linhas[r->second].Duplicatas.push_back({i[1].asString(), i[2].asDate(), i[3].asDecimal(), i[4].asDecimal()});
  }
  return d;
}

// Returns false when there is nothing to print, after TemLinhas has told the user.
bool TFrmRelRecebimento::ImprimirClick() {
  if (!TemLinhas(QStringLiteral("Não exite dados para a impressão!"))) return false;
  MostraRelatorioFinanceiro(QStringLiteral("TFrmImpRelRecebimento"), TFrmImpRelRecebimento::Documento(DadosDaImpressao()),
                            this);
  return true;
}

// Uses the same gathered data as ImprimirClick; the difference is the document built from it.
bool TFrmRelRecebimento::imprimirDetalhesClick() {
  if (!TemLinhas(QStringLiteral("Não exite dados para a impressão!"))) return false;
  MostraRelatorioFinanceiro(QStringLiteral("TFrmImpRelRecebimentoDetalhe"),
                            TFrmImpRelRecebimentoDetalhe::Documento(DadosDaImpressao()), this);
  return true;
}

// Has three lines, matching the 3 that ExportarClick and GravaExportacao pass next to it. Adding
// or removing a line means changing that number in both.
QStringList TFrmRelRecebimento::CabecalhoExportacao() const {
  return {QStringLiteral("Data: ") + DT_INICIAL->date().toString(FormatoData) + QStringLiteral(" até ") +
              DT_FINAL->date().toString(FormatoData),
          QStringLiteral("Cliente: ") + LKP_cliente->currentText(),
          QStringLiteral("Froma Pag: ") + LKP_formapag->currentText()};
}

// Has eight lines, counting the two rules of dashes, matching the 8 passed by both export methods.
// The amounts are the label texts, so they read exactly as on screen.
QStringList TFrmRelRecebimento::RodapeExportacao() const {
  const QString traco = QStringLiteral("----------------------------------");
  return {QStringLiteral("Total Pagamento: ") + Lb_TotalPagamento->text(), traco,
          QStringLiteral("Total Descontos: ") + Lb_TotalDesconto->text(),
          QStringLiteral("Total Juros: ") + Lb_TotalJuros->text(), traco,
          QStringLiteral("Total Cheque: ") + Lb_TotalCheque->text(),
          QStringLiteral("Total Dinheiro: ") + Lb_TotalDinheiro->text(),
          QStringLiteral("Total Cartão: ") + Lb_TotalCartao->text()};
}

// Exports the first twelve fields, which leaves out the keys and the CPF_CNPJ selected after them.
// The bookmark puts the cursor back on the user's row should the export move it.
bool TFrmRelRecebimento::ExportarClick() {
  if (!TemLinhas(QStringLiteral("Não Existe Itens para Exportar!"))) return false;
  const plat::ClientDataSet::Bookmark b = TB_RECEb.GetBookmark();
  ExportaExcel(TB_RECEb, 12, QStringLiteral("Relatório de Recebimento"), CabecalhoExportacao(), 3, RodapeExportacao(), 8);
  TB_RECEb.GotoBookmark(b);
  return true;
}

// Writes the same columns, heading and footer as ExportarClick, but to the file named by the
// caller. A change to one of the two calls belongs in the other as well.
bool TFrmRelRecebimento::GravaExportacao(const QString& Arquivo) {
  if (!TemLinhas(QStringLiteral("Não Existe Itens para Exportar!"))) return false;
  const plat::ClientDataSet::Bookmark b = TB_RECEb.GetBookmark();
  GravaPlanilha(TB_RECEb, 12, QStringLiteral("Relatório de Recebimento"), CabecalhoExportacao(), 3, RodapeExportacao(), 8,
                Arquivo);
  TB_RECEb.GotoBookmark(b);
  return true;
}

// Escape closes the window whichever control has the focus. Enter in a date field or lookup is
// left unhandled here.
void TFrmRelRecebimento::formKeyDown(plat::FormKey& Key) {
  if (Key.isEscape()) {
    Key.handled = true;
    close();
  } else if (Key.isEnter() && (Grid_Recebimento->hasFocus() || Grid_Pedidos->hasFocus() || Grid_Duplicatas->hasFocus())) {
    // Enter moves on only from a grid.
    Key.handled = true;
    selectNext();
  }
}
