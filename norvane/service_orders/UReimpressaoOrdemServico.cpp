/*
 * Lists closed service orders that are on no invoice, prints the marked ones and shows the current
 * one on a second tab. A search builds a condition, AbreBusca adds the date, and the base class
 * opens Tb_PedidoVenda; a move to another row runs MostraOrdem, which reloads the product and
 * service lines and fills the labels. The print run moves over the same dataset, so its current
 * row decides what is shown, printed and stored. percorrendo_ keeps MostraOrdem out while code
 * edits a row. The lookup datasets have to be open before an order is shown, since the labels take
 * names from them.
 */
#include "norvane/service_orders/UReimpressaoOrdemServico.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <vector>

#include "norvane/core/UCadastroBase.h"
#include "norvane/core/U_FabricaFormularios.h"
#include "norvane/core/U_Globais.h"
#include "norvane/core/U_Principal.h"
#include "norvane/core/U_RotinasCadastro.h"
#include "norvane/sales/U_TelasVenda.h"
#include "norvane/service_orders/UImpReimpressaoOS.h"
#include "norvane/service_orders/U_ImpressaoOS.h"
#include "platform/data/Decimal.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Transaction.h"
#include "platform/sys/Clock.h"
#include "platform/ui/Colors.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FocusHighlight.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/StatusBar.h"

REGISTRA_FORMULARIO(TFrmReimpressaoOrdemServico);

namespace {

using plat::ClientDataSet;
using plat::Decimal;

// Uses FindField, so a column that the dataset does not have gives an empty text. That matters for
// the card payments, which are read with SELECT * and have no fixed column list here.
QString Txt(ClientDataSet& ds, const char* nome) {
  const plat::Field* f = ds.FindField(QString::fromLatin1(nome));
  return f ? f->AsString().trimmed() : QString();
}

// Every list reads closed orders that are on no invoice (an empty invoice mark counts as 'N':
// orders made from quotes leave it empty) from the date on, newest first; the columns are those
// the list and the order tab show and the printout reads (the order row carries many more).
TListaReimpressao Lista() {
  // The values are positional and have to stay in the order of the fields of TListaReimpressao.
  // The searches add their own " AND ..." after this WHERE, so it must remain open to further
  // conditions. An invoice mark of two spaces is trimmed to '', becomes NULL and then 'N', so the
  // order is listed; a mark of 'S' stays 'S' and leaves the order out.
  return {"FrmReimpressaoOrdemServico", QStringLiteral("Impressão de Ordens de Serviço"),
          QStringLiteral("IMPRESSÃO DE ORDENS DE SERVIÇO"), "ORDEMSERVICO", "", "CDORDEMSERVICO",
          "SELECT CDORDEMSERVICO, DATA, HORA, NOMECLIENTE, CDCLIENTE, CDFUNC, CDFUNCMEC, PLACA, AUTORIZADOPOR, MOTORISTA, "
          "FROTA, DATAENTRADA, DATASAIDA, OBSERVACAOIMPRESSAO, VALORTOTAL, DESCONTO, VALORTERCEIROS, VALORCDESC, "
          "VALORTOTALSOPRODUTOS, VALORTOTALSOSERVICOS, DESCONTOPRODUTOS, DESCONTOSERVICOS, VALORTOTALPRODUTOS, CDFORMAPAG, "
          "CDPRAZO, CDRECEBIMENTO, VALOREMDINHEIRO, VALOREMCHEQUE, VALOREMNOTA, VALOREMCARTAO, EFETIVADO, JAIMPRESSO, "
          "JAIMPRESSONOTA, JAIMPRESSONOTAGRANDE, IMPRIME FROM ORDEMSERVICO",
          " WHERE DATA >= :PDATA AND EFETIVADO = 'S' "
          "AND COALESCE(NULLIF(TRIM(JAIMPRESSONOTA), ''), 'N') = 'N' "
          "AND COALESCE(NULLIF(TRIM(JAIMPRESSONOTAGRANDE), ''), 'N') = 'N'",
          "edit_data", QStringLiteral("Nº"), "EDIT_NUMERO", "EDIT_CLIENTE", "Cqbox_todos", "gridPedidoVendas",
          "Painel_Total", "ImprimirPedido", QStringLiteral("Imprimir &OS"), "wwNavButton1"};
}

}  // namespace

// edit_data, EDIT_NUMERO and the other aliases are references to the base's pointers, so they
// follow whatever control the base puts there, even one created after this initializer list. The
// body keeps an order: the SQL and lookup fields first, then the screen bound to them, then the
// lookups opened, then the empty list, and the scroll handler last.
TFrmReimpressaoOrdemServico::TFrmReimpressaoOrdemServico(plat::Connection* Conexao, QWidget* parent)
    : TFrmReimpressaoBase(Lista(), Conexao ? Conexao : &FrmPrincipal->DB_Norvane, parent),
      tb_ServicosPedidoVenda(nullptr, QStringLiteral("tb_ServicosPedidoVenda")),
      Tb_FormaPag(nullptr, QStringLiteral("Tb_FormaPag")),
      Tb_Mecanico(nullptr, QStringLiteral("Tb_Mecanico")),
      Tb_Funcionario(nullptr, QStringLiteral("Tb_Funcionario")),
      Tb_TipoServico(nullptr, QStringLiteral("Tb_TipoServico")),
      TB_PrazoPgto(nullptr, QStringLiteral("TB_PrazoPgto")),
      tb_PagamentosaCartao(nullptr, QStringLiteral("tb_PagamentosaCartao")),
      edit_data(edit_Data),
      EDIT_NUMERO(edit_Numero),
      EDIT_CLIENTE(edit_Cliente),
      Cqbox_todos(cb_Todos),
      ImprimirPedido(bt_Imprimir),
      wwNavButton1(bt_Fechar),
      gridPedidoVendas(grid_Lista),
      Painel_Total(lb_Total) {
  setDefaultCloseAction(plat::CloseAction::Free);
  // The datasets are constructed without a connection and get the one the base settled on, so the
  // lists, the lines and the print flag work on the same database.
  for (ClientDataSet* ds : {&tb_ServicosPedidoVenda, &Tb_FormaPag, &Tb_Mecanico, &Tb_Funcionario, &Tb_TipoServico,
                            &TB_PrazoPgto, &tb_PagamentosaCartao})
    ds->SetConnection(conexao_);
  Tb_FormaPag.SetCommandText(QStringLiteral("SELECT DESCRICAO, CDFORMAPAG, TIPO FROM FORMAPAG ORDER BY CDFORMAPAG"));
  // Mechanics are the employees without a dismissal date whose function has type 'ME'. MostraOrdem
  // looks the order's CDFUNCMEC up in this set, not in Tb_Funcionario.
  Tb_Mecanico.SetCommandText(QStringLiteral(
      "SELECT F.CDFUNC, F.NOME FROM FUNCIONARIO F JOIN FUNCAO C ON C.CDFUNCAO = F.CDFUNCAO "
      "WHERE F.DTDEMISSAO IS NULL AND C.TIPO = 'ME' ORDER BY F.NOME"));
  Tb_Funcionario.SetCommandText(
      QStringLiteral("SELECT CDFUNC, NOME FROM FUNCIONARIO WHERE DTDEMISSAO IS NULL ORDER BY NOME"));
  Tb_TipoServico.SetCommandText(QStringLiteral("SELECT CDTIPO, DESCRICAO FROM TIPO ORDER BY DESCRICAO"));
  TB_PrazoPgto.SetCommandText(QStringLiteral("SELECT CDPRAZO, DESCRICAO FROM PRAZOSPGTO"));
  // Adds the employee's name to the list as a calculated column: CDFUNC of the order is matched to
  // CDFUNC of Tb_Funcionario. The grid column "nomefunc" depends on this exact name.
  Tb_PedidoVenda.AddLookupField(QStringLiteral("nomefunc"), QStringLiteral("CDFUNC"), &Tb_Funcionario,
                                QStringLiteral("CDFUNC"), QStringLiteral("NOME"), plat::SqlType::VarChar, 50);
  // Product and service lines share the table ITENSORDEMSERVICO; CDPRODUTO tells them apart. Lines
  // with a product come here, joined to PRODUTO for part number, location and unit, and lines
  // without one go to tb_ServicosPedidoVenda below. The two conditions exclude each other, so a
  // line appears in one grid and not in both.
  Tb_ItensPedidoVenda.SetCommandText(QStringLiteral(
      "SELECT I.CDITEMORDEMSERVICO, I.CDORDEMSERVICO, I.CDPRODUTO, I.DESCRICAO, I.QUANTIDADE, I.VALORUNITARIO, "
      "I.VALORTOTAL, I.DESCONTO, I.VALORCDESC, I.LUCRO, I.QUANTANTERIOR, I.DEVOLVIDOS, I.CADASTRADO, "
      "P.NUMORIGINAL, P.LOCALIZACAO, P.UNIDADE FROM ITENSORDEMSERVICO I JOIN PRODUTO P ON P.CDPRODUTO = I.CDPRODUTO "
      "WHERE I.CDORDEMSERVICO = :PCDORDEMSERVICO AND I.CDPRODUTO IS NOT NULL ORDER BY I.CDITEMORDEMSERVICO"));
  tb_ServicosPedidoVenda.SetCommandText(QStringLiteral(
      "SELECT * FROM ITENSORDEMSERVICO WHERE CDORDEMSERVICO = :PCDORDEMSERVICO AND CDPRODUTO IS NULL "
      "ORDER BY CDITEMORDEMSERVICO"));
  tb_ServicosPedidoVenda.AddLookupField(QStringLiteral("tiposervico"), QStringLiteral("CDTIPO"), &Tb_TipoServico,
                                        QStringLiteral("CDTIPO"), QStringLiteral("DESCRICAO"), plat::SqlType::VarChar, 50);
  tb_PagamentosaCartao.SetCommandText(
      QStringLiteral("SELECT * FROM PAGAMENTOSACARTAO WHERE CDRECEBIMENTO = :PCDRECEBIMENTO"));
  // Comes after the SQL and lookup fields above, because the grids built here name their columns.
  MontaTela();
  PublicaDataSet(this, QStringLiteral("Tb_PedidoVenda"), &Tb_PedidoVenda);

  // Opening: the clock bar's date, the lookups, the empty list.
  StatusFuncoes->setPanels({QStringLiteral("<F11> Imprimir OS"), plat::Clock::Date().toString(QStringLiteral("dd/MM/yy"))});
  // Opened once, before the first order can be shown: the list's "nomefunc" and the labels of
  // MostraOrdem take their texts from these sets and not from a query per order.
  Tb_FormaPag.Open();
  Tb_Mecanico.Open();
  TB_PrazoPgto.Open();
  Tb_Funcionario.Open();
  Tb_TipoServico.Open();
  ListaVazia();
  Panel_Itens->setEnabled(false);
  AplicaSkin(this);
  PintaComCorDoTema({Cqbox_todos}, QStringLiteral("CLARO"));
  PintaComCorDoTema({Painel_Total}, QStringLiteral("TEXTOGRID"));
  // Set after ListaVazia, so opening the empty list does not come through here. Code that edits or
  // walks rows itself sets percorrendo_ first; otherwise each step would reopen the line datasets.
  Tb_PedidoVenda.AfterScroll = [this](ClientDataSet&) {
    if (!percorrendo_) MostraOrdem();
  };
}

// Members of this class are destroyed before those of the base, and Tb_PedidoVenda belongs to the
// base while its lookup field and AfterScroll use datasets of this class. FechaLista therefore
// runs while they all still exist. The registration is cleared only if it points to this form, so
// that a newer instance keeps its own.
TFrmReimpressaoOrdemServico::~TFrmReimpressaoOrdemServico() {
  FechaLista();
  if (Formulario(QStringLiteral("TFrmReimpressaoOrdemServico")) == this)
    DefineFormulario(QStringLiteral("TFrmReimpressaoOrdemServico"), nullptr);
}

void TFrmReimpressaoOrdemServico::MontaTela() {
  // "Consulta ": the plate after the other searches.
  buscas_->addWidget(new QLabel(QStringLiteral("PLACA"), TabSheet_Consulta));
  edit_placa_consulta = new plat::DBEdit(TabSheet_Consulta);
  edit_placa_consulta->setObjectName(QStringLiteral("edit_placa_consulta"));
  // The mask turns letters into capitals, asks for three letters and takes up to four digits. With
  // the 0 in its second part the dash is left out of the value, so "ABC-1234" is searched as
  // ABC1234.
  edit_placa_consulta->setEditMask(QStringLiteral(">LLL-9999;0;_"));
  buscas_->addWidget(edit_placa_consulta);
  // The field names have to exist in the SELECT of Lista(), except "nomefunc", which is the lookup
  // field added in the constructor. IMPRIME is the one column the user can change; ListaAberta
  // locks the others.
  MontaLista({Caixa("IMPRIME", QStringLiteral("--"), 1),
              {QStringLiteral("CDORDEMSERVICO"), 5, QStringLiteral("Nº")},
              {QStringLiteral("DATA"), 9, QStringLiteral("DATA")},
              {QStringLiteral("NOMECLIENTE"), 30, QStringLiteral("NOME DO CLIENTE")},
              {QStringLiteral("nomefunc"), 10, QStringLiteral("FUNCIONÁRIO")},
              {QStringLiteral("VALORCDESC"), 10, QStringLiteral("VL. C/ DESC.")},
              Caixa("JAIMPRESSO", QStringLiteral("IMPRESSO"), 1),
              Caixa("JAIMPRESSONOTA", QStringLiteral("NF IMPRESSA"), 1),
              {QStringLiteral("HORA"), 8, QStringLiteral("HORA")},
              Caixa("EFETIVADO", QStringLiteral("FECHADO"), 1, QStringLiteral("S"), QStringLiteral("X"))});
  wwNavButton1->setToolTip(QStringLiteral("Fecha esta janela de cadastro"));
  StatusFuncoes = new plat::StatusBar(TabSheet_Consulta);
  consulta_->addWidget(StatusFuncoes);

  // "Itens ": read-only.
  QVBoxLayout* painel = MontaAbaItens();
  painel->addWidget(new QLabel(QStringLiteral("ORDEM DE SERVIÇO"), Panel_Itens));
  lb_Cliente = Rotulo("lb_Cliente");
  lb_Mecanico = Rotulo("lb_Mecanico");
  lb_Placa = Rotulo("lb_Placa");
  lb_AutorizadoPor = Rotulo("lb_AutorizadoPor");
  auto* cabecalho = new QGridLayout;
  int coluna = 0;
  // The pairs copy the label pointers, so all five labels have to exist before this loop runs.
  for (auto [texto, rotulo] : {std::pair{"CLIENTE", lb_Cliente}, std::pair{"MECÂNICO", lb_Mecanico},
                                std::pair{"PLACA", lb_Placa}, std::pair{"AUTORIZADO POR", lb_AutorizadoPor},
                                std::pair{"Nº", lb_Numero}}) {
    cabecalho->addWidget(new QLabel(QString::fromUtf8(texto), Panel_Itens), 0, coluna);
    cabecalho->addWidget(rotulo, 1, coluna++);
  }
  painel->addLayout(cabecalho);
  painel->addWidget(new QLabel(QStringLiteral("SERVIÇOS"), Panel_Itens));
  grid_Servicos = new plat::DBGrid(Panel_Itens);
  grid_Servicos->setObjectName(QStringLiteral("grid_Servicos"));
  dts_ServicosPedidoVenda = new plat::DataSource(&tb_ServicosPedidoVenda, this);
  grid_Servicos->setDataSource(dts_ServicosPedidoVenda);
  grid_Servicos->setColumns({{QStringLiteral("DESCRICAO"), 35, QStringLiteral("DESCRIÇÃO")},
                             {QStringLiteral("tiposervico"), 15, QStringLiteral("TIPO")},
                             {QStringLiteral("VALORUNITARIO"), 10, QStringLiteral("VL. UNIT.")},
                             {QStringLiteral("QUANTIDADE"), 8, QStringLiteral("QUANT.")},
                             {QStringLiteral("VALORTOTAL"), 10, QStringLiteral("VL. TOTAL")},
                             {QStringLiteral("DESCONTO"), 8, QStringLiteral("DESC.")},
                             {QStringLiteral("VALORCDESC"), 10, QStringLiteral("VL. C/ DESC.")}});
  painel->addWidget(grid_Servicos, 1);
  painel->addWidget(new QLabel(QStringLiteral("PRODUTOS"), Panel_Itens));
  grid_Produtos = new plat::DBGrid(Panel_Itens);
  grid_Produtos->setObjectName(QStringLiteral("grid_Produtos"));
  Dts_ItensPedidoVenda = new plat::DataSource(&Tb_ItensPedidoVenda, this);
  grid_Produtos->setDataSource(Dts_ItensPedidoVenda);
  grid_Produtos->setColumns({{QStringLiteral("NUMORIGINAL"), 12, QStringLiteral("Nº ORIG.")},
                             {QStringLiteral("DESCRICAO"), 35, QStringLiteral("DESCRIÇÃO")},
                             {QStringLiteral("VALORUNITARIO"), 10, QStringLiteral("VL. UNIT.")},
                             {QStringLiteral("QUANTIDADE"), 8, QStringLiteral("QUANT.")},
                             {QStringLiteral("VALORTOTAL"), 10, QStringLiteral("VL. TOTAL")},
                             {QStringLiteral("DESCONTO"), 8, QStringLiteral("DESC.")},
                             {QStringLiteral("VALORCDESC"), 10, QStringLiteral("VL. C/ DESC.")}});
  painel->addWidget(grid_Produtos, 1);
  auto* rodape = new QGridLayout;
  lb_Terceiros = Rotulo("lb_Terceiros");
  int l = 0;
  for (QLabel* x : {lb_SubTotal, lb_Desconto, lb_Terceiros, lb_TotalAPagar}) rodape->addWidget(x, 0, l++);
  l = 0;
  for (QLabel* x : {lb_FormaPag, lb_Prazo}) rodape->addWidget(x, 1, l++);
  // The payment boxes, laid out from the top down by the kinds of the payment form.
  l = 2;
  // l starts at 2, below the totals and the payment form. The five boxes take rows 2 to 6, and l
  // is then 7, the row of the button below. The span of 4 columns matches the four totals in row
  // 0.
  for (QLabel* x : {lb_Dinheiro, lb_Cheque, lb_APrazo, lb_Cartao, lb_CartaoParcelas}) rodape->addWidget(x, l++, 0, 1, 4);
  bt_Encerrada = new QPushButton(QStringLiteral("Ordem de Serviço Encerrada"), Panel_Itens);
  bt_Encerrada->setObjectName(QStringLiteral("bt_Encerrada"));
  bt_Encerrada->setEnabled(false);
  rodape->addWidget(bt_Encerrada, l, 0, 1, 4);
  painel->addLayout(rodape);
  abaItens_->addWidget(Panel_Itens);
  PageControl1->addTab(TabSheet_Itens, QStringLiteral("Itens "));
  // Page 1 is the order tab. Refilling it on entry shows the current row however the user got
  // there: by the tab itself, a double click or Enter in the grid.
  connect(PageControl1, &QTabWidget::currentChanged, this, [this](int i) {
    if (i == 1) MostraOrdem();
  });

  // The searches: Enter runs each box's own.
  connect(edit_data, &QLineEdit::returnPressed, this, [this] {
    if (Tb_PedidoVenda.IsEmpty()) BuscaPorData();
  });
  connect(edit_placa_consulta, &QLineEdit::returnPressed, this, &TFrmReimpressaoOrdemServico::BuscaPorPlaca);
  connect(gridPedidoVendas, &QAbstractItemView::doubleClicked, this, [this] {
    if (Tb_PedidoVenda.Active() && !Tb_PedidoVenda.IsEmpty()) PageControl1->setActivePageIndex(1);
  });
  // The search boxes and the date box light yellow while they have the focus.
  new plat::FocusHighlight(QColor(255, 255, 176), this);
}

// ---- Searches --------------------------------------------------------------------------------------

std::optional<QDate> TFrmReimpressaoOrdemServico::DataInicial() const {
  const QString t = edit_data->text().trimmed();
  // The four-digit year is tried first. "05/03/24" fails that format and is read with two digits,
  // which gives 1924; the step below makes it 2024. "05/03/60" gives 1960 and stays as it is.
  QDate d = QDate::fromString(t, QStringLiteral("dd/MM/yyyy"));
  if (!d.isValid()) {
    d = QDate::fromString(t, QStringLiteral("dd/MM/yy"));
    // A two-digit year lies between 1950 and 2049.
    if (d.isValid() && d.year() < 1950) d = d.addYears(100);
    // The upper side of the same window, for a parse that lands in the later century: 2060 becomes
    // 1960.
    if (d.isValid() && d.year() > 2049) d = d.addYears(-100);
  }
  if (!d.isValid()) return std::nullopt;
  return d;
}

// Common end of the searches. Condicao is empty or begins with " AND", as it continues the WHERE
// of Lista(), and Parametros holds the values it names. PDATA is always supplied because that
// WHERE always uses it, so the date box also limits the searches by number, customer and plate: an
// order older than the typed date is not found by its number.
void TFrmReimpressaoOrdemServico::AbreBusca(const QString& Condicao, const plat::Params& Parametros) {
  plat::Params p = Parametros;
  // No date: no lower bound.
  p.push_back({"PDATA", DataInicial().value_or(QDate(1900, 1, 1))});
  AbreLista(Condicao, p);
}

// Runs on the opened list and leaves IMPRIME, the mark, as the one field that can be edited.
// ImprimirPedidoClick has to unlock JAIMPRESSO for a moment because of this.
void TFrmReimpressaoOrdemServico::ListaAberta() {
  for (plat::Field* f : Tb_PedidoVenda.FieldList())
    if (f->FieldName() != QLatin1String("IMPRIME")) f->SetReadOnly(true);
}

// An empty list leaves the focus where it is; MostraOrdem still runs, to clear the labels of the
// order shown before.
void TFrmReimpressaoOrdemServico::MostraDocumento() {
  if (Tb_PedidoVenda.Active() && !Tb_PedidoVenda.IsEmpty()) gridPedidoVendas->setFocus();
  MostraOrdem();
}

// Differs from the other searches when there is no valid date: they go on without a lower bound,
// while this one runs no query, since the date is its whole condition.
void TFrmReimpressaoOrdemServico::BuscaPorData() {
  if (!DataInicial()) {
    // An empty date box leaves the list; the grid and the totals follow it all the same.
    DepoisDeAbrir();
    return;
  }
  AbreBusca(QString(), {});
}

// An empty box passes the focus on to the customer box, so Enter steps through the searches. "12a"
// and a number too large for an int both fail the conversion and give an empty list. The customer
// and plate boxes are not read: a search uses its own condition and the date, not a combination.
void TFrmReimpressaoOrdemServico::BuscaPorNumero() {
  const QString t = EDIT_NUMERO->text().trimmed();
  if (t.isEmpty()) {
    EDIT_CLIENTE->setFocus();
    return;
  }
  bool ok = false;
  const int numero = t.toInt(&ok);
  // Text that is not a whole number finds nothing (and asks nothing).
  if (ok)
    AbreBusca(QStringLiteral(" AND CDORDEMSERVICO = :PNUMERO"), {{"PNUMERO", numero}});
  else
    ListaVazia();
}

// Finds names that begin with the typed text, not those that merely contain it. The other two
// boxes are emptied afterwards, so that they do not suggest a condition that had no part in the
// result.
void TFrmReimpressaoOrdemServico::BuscaPorCliente() {
  const QString t = EDIT_CLIENTE->text().trimmed();
  if (t.isEmpty()) {
    edit_placa_consulta->setFocus();
    return;
  }
  AbreBusca(QStringLiteral(" AND NOMECLIENTE STARTING WITH :PNOME"), {{"PNOME", t}});
  EDIT_NUMERO->clear();
  edit_placa_consulta->clear();
}

void TFrmReimpressaoOrdemServico::BuscaPorPlaca() {
  // The dash of the mask is not part of the plate.
  const QString t = edit_placa_consulta->value().trimmed();
  if (t.isEmpty()) {
    if (!Tb_PedidoVenda.IsEmpty()) gridPedidoVendas->setFocus();
    return;
  }
  AbreBusca(QStringLiteral(" AND PLACA STARTING WITH :PPLACA"), {{"PPLACA", t}});
}

// ---- Printing --------------------------------------------------------------------------------------

bool TFrmReimpressaoOrdemServico::GravaImpressa(int CdOrdemServico) {
  // Flag and mark change in one statement, so they cannot be stored one without the other. If the
  // statement or the commit throws a DbError, the result is false and the caller stops its run.
  // Other kinds of exception are not caught here.
  try {
    plat::TransactionScope t(*conexao_);
    conexao_->execute("UPDATE ORDEMSERVICO SET JAIMPRESSO = 'S', IMPRIME = 'N' WHERE CDORDEMSERVICO = :PCDORDEMSERVICO",
                      {{"PCDORDEMSERVICO", CdOrdemServico}});
    t.commit();
    return true;
  } catch (const plat::DbError& e) {
    plat::ShowError(QStringLiteral("Não foi possível registrar a impressão da Ordem de Serviço Nº ") +
                    QString::number(CdOrdemServico) + QStringLiteral(".\r") + QString::fromUtf8(e.what()));
    return false;
  }
}

// Prints the current row of Tb_PedidoVenda, so the caller has to position the list first. It
// stores nothing: the caller records the printed flag once this has returned true.
bool TFrmReimpressaoOrdemServico::ImprimeUmaOrdem() {
  if (!Tb_PedidoVenda.Active() || Tb_PedidoVenda.IsEmpty()) return false;
  // Loads the lines for this row itself, so the printout does not depend on the scroll handler
  // having done it.
  AbreItens();
  // 1. The customer and vehicle part of the print header, always from this order.
  const int cliente = Tb_PedidoVenda.FieldByName(QStringLiteral("CDCLIENTE")).AsInteger();
  PreencheClienteCabecalhoOS(*conexao_, cliente, Texto("NOMECLIENTE"), 1, false);
  // CabecalhoImpressao is shared by all the orders of a run. The fields are assigned even when the
  // order has them empty, so a plate or driver of the previous order does not get onto this
  // printout.
  CabecalhoImpressao.Placa = Texto("PLACA");
  CabecalhoImpressao.Frota = Texto("FROTA");
  CabecalhoImpressao.Motorista = Texto("MOTORISTA");
  CabecalhoImpressao.DataEntrada = Texto("DATAENTRADA");
  CabecalhoImpressao.DataSaida = Texto("DATASAIDA");
  // 2. The printout reads this form's order and lines.
  return TFrmImpReimpressaoOS(*conexao_).Imprime(Tb_PedidoVenda, Tb_ItensPedidoVenda, tb_ServicosPedidoVenda);
}

// Prints the marked orders one by one in the order LoteParaImprimir returns them. The bookmarks
// are collected before the loop, so moving the list and editing its rows does not change which
// orders are in the run. A refused store leaves before the reread at the end, which is why the
// remaining marks are still there.
void TFrmReimpressaoOrdemServico::ImprimirPedidoClick() {
  if (!Tb_PedidoVenda.Active() || Tb_PedidoVenda.IsEmpty()) return;
  // 1-2. The marked orders; one already printed is printed again only when the user says so.
  const std::vector<ClientDataSet::Bookmark> marcadas = LoteParaImprimir();
  if (marcadas.empty()) {
    Painel_Total->setText(TextoTotais());
    return;
  }
  // 3. Each order printed, and its printed flag stored right after, on its own.
  for (const auto m : marcadas) {
    // An order whose row is gone or whose printout did not succeed is passed over: it gets no
    // printed flag, and the run goes on with the next one.
    if (!Tb_PedidoVenda.GotoBookmark(m) || !ImprimeUmaOrdem()) continue;
    // Read after printing, from the row that was printed; the list still stands on it.
    const int os = Tb_PedidoVenda.FieldByName(QStringLiteral("CDORDEMSERVICO")).AsInteger();
    if (!GravaImpressa(os)) {
      // The run stops here; the orders not yet printed stay marked for the next run.
      Painel_Total->setText(TextoTotais());
      return;
    }
    // The list shows what was stored.
    percorrendo_ = true;
    // ListaAberta made JAIMPRESSO read-only, so it is unlocked for this one edit and locked again
    // after the Post. percorrendo_ is on meanwhile, so the edit does not refill the order tab.
    // IMPRIME goes to 'N' to match what GravaImpressa stored.
    plat::Field& impresso = Tb_PedidoVenda.FieldByName(QStringLiteral("JAIMPRESSO"));
    impresso.SetReadOnly(false);
    Tb_PedidoVenda.Edit();
    impresso.SetAsString(QStringLiteral("S"));
    Tb_PedidoVenda.FieldByName(QStringLiteral("IMPRIME")).SetAsString(QStringLiteral("N"));
    Tb_PedidoVenda.Post();
    impresso.SetReadOnly(true);
    percorrendo_ = false;
  }
  // 4-5. Every mark back at 'N': the marks never reached the database, so the list is read again
  // as it is stored, from its first row.
  ReleLista();
  Cqbox_todos->setChecked(false);
  Tb_PedidoVenda.First();
  CalculaTotais();
  MostraOrdem();
}

// ---- The order tab ---------------------------------------------------------------------------------

void TFrmReimpressaoOrdemServico::AbreItens() {
  // Both queries name their parameter PCDORDEMSERVICO, so one call reopens products and services
  // for the same order. Renaming it in one SQL text would break the pair.
  ReabreLinhas({&Tb_ItensPedidoVenda, &tb_ServicosPedidoVenda}, "PCDORDEMSERVICO");
}

// Reloads the lines and fills the tab from the current row. All labels are cleared and the payment
// boxes hidden before the test for a row, so an empty list leaves a blank tab and not the last
// order. The lambda dinheiro is used only after that test, as it reads fields of the current row.
void TFrmReimpressaoOrdemServico::MostraOrdem() {
  AbreItens();
  const bool tem = Tb_PedidoVenda.Active() && !Tb_PedidoVenda.IsEmpty();
  auto dinheiro = [this](const char* c) { return MoedaOS(Tb_PedidoVenda.FieldByName(QString::fromLatin1(c)).AsDecimal()); };
  for (QLabel* l : {lb_Cliente, lb_Mecanico, lb_Placa, lb_AutorizadoPor, lb_Numero, lb_SubTotal, lb_Desconto, lb_Terceiros,
                    lb_TotalAPagar, lb_FormaPag, lb_Prazo, lb_Dinheiro, lb_Cheque, lb_APrazo, lb_Cartao, lb_CartaoParcelas})
    l->clear();
  for (QLabel* l : {lb_Dinheiro, lb_Cheque, lb_APrazo, lb_Cartao, lb_CartaoParcelas}) l->setVisible(false);
  if (!tem) return;
  lb_Cliente->setText(Texto("NOMECLIENTE"));
  // A code that is not in Tb_Mecanico, for instance that of a dismissed mechanic, has no name to
  // show here.
  const plat::Value mec = Tb_Mecanico.Lookup(QStringLiteral("CDFUNC"), {Tb_PedidoVenda.FieldByName(QStringLiteral("CDFUNCMEC")).AsValue()},
                                             QStringLiteral("NOME"));
  lb_Mecanico->setText(mec.asString());
  const QString placa = Texto("PLACA");
  // The dash is put back for display: "ABC1234" becomes "ABC-1234". A text of three characters or
  // fewer is shown unchanged.
  lb_Placa->setText(placa.size() > 3 ? placa.left(3) + QLatin1Char('-') + placa.mid(3) : placa);
  lb_AutorizadoPor->setText(Texto("AUTORIZADOPOR"));
  lb_Numero->setText(Texto("CDORDEMSERVICO"));
  lb_SubTotal->setText(QStringLiteral("SUBTOTAL R$ ") + dinheiro("VALORTOTAL"));
  lb_Desconto->setText(QStringLiteral("DESCONTO R$ ") + dinheiro("DESCONTO"));
  lb_Terceiros->setText(QStringLiteral("TERCEIROS R$ ") + dinheiro("VALORTERCEIROS"));
  lb_TotalAPagar->setText(QStringLiteral("TOTAL A PAGAR R$ ") + dinheiro("VALORCDESC"));
  const plat::Value forma = Tb_PedidoVenda.FieldByName(QStringLiteral("CDFORMAPAG")).AsValue();
  // The letters of TIPO say which kinds of payment the form has. The text goes to
  // MostraPagamentos, and a 'C' in it brings up the card line further down.
  const QString tipo = Tb_FormaPag.Lookup(QStringLiteral("CDFORMAPAG"), {forma}, QStringLiteral("TIPO")).asString().trimmed();
  lb_FormaPag->setText(QStringLiteral("FORMA PGTO. ") +
                       Tb_FormaPag.Lookup(QStringLiteral("CDFORMAPAG"), {forma}, QStringLiteral("DESCRICAO")).asString());
  lb_Prazo->setText(QStringLiteral("PRAZO PGTO. ") +
                    TB_PrazoPgto.Lookup(QStringLiteral("CDPRAZO"), {Tb_PedidoVenda.FieldByName(QStringLiteral("CDPRAZO")).AsValue()},
                                        QStringLiteral("DESCRICAO"))
                        .asString());
  // The amount of each kind, only for a form of two or more kinds.
  MostraPagamentos(tipo);
  if (tipo.contains(QLatin1Char('C'))) {
    // Closed first, so that the new receipt code takes effect when the query is opened again.
    tb_PagamentosaCartao.Close();
    tb_PagamentosaCartao.ParamByName(QStringLiteral("PCDRECEBIMENTO")) =
        Tb_PedidoVenda.FieldByName(QStringLiteral("CDRECEBIMENTO")).AsValue();
    tb_PagamentosaCartao.Open();
    QString texto = QStringLiteral("Nº PARCELAS   VL. PARCELA   TIPO");
    if (!tb_PagamentosaCartao.IsEmpty()) {
      // Only the first payment row is read. For an order of 300, a debit shows 1 instalment of
      // 300, taken from VALORCDESC; a credit with NUMPARCELAS 3 and VALORPARCELA 100 shows 3 of
      // 100. Without a payment row the bare headings stay. A value other than "D" is shown as
      // credit.
      const bool debito = Txt(tb_PagamentosaCartao, "CREDITODEBITO") == QLatin1String("D");
      // A debit is one instalment of the order's total.
      const QString parcelas = debito ? QStringLiteral("1") : Txt(tb_PagamentosaCartao, "NUMPARCELAS");
      const QString valor = debito ? dinheiro("VALORCDESC")
                                   : MoedaOS(tb_PagamentosaCartao.FieldByName(QStringLiteral("VALORPARCELA")).AsDecimal());
      texto = QStringLiteral("Nº PARCELAS ") + parcelas + QStringLiteral("   VL. PARCELA ") + valor + QStringLiteral("   TIPO ") +
              (debito ? QStringLiteral("DÉBITO") : QStringLiteral("CRÉDITO"));
    }
    lb_CartaoParcelas->setText(texto);
    lb_CartaoParcelas->setVisible(true);
  }
}

// ---- Keys and closing ------------------------------------------------------------------------------

void TFrmReimpressaoOrdemServico::formActivate() {
  PageControl1->setActivePageIndex(0);
  edit_data->setFocus();
}

// Enter in the grid opens the order tab. In the number, plate and date boxes it is left unhandled,
// so that their own search still receives it; in the remaining controls it moves to the next one.
// The return ends all Enter cases here, and TeclaDaLista gets the other keys.
void TFrmReimpressaoOrdemServico::formKeyDown(plat::FormKey& Key) {
  QWidget* foco = focusWidget();
  if (Key.isEnter()) {
    if (foco == gridPedidoVendas) {
      if (Tb_PedidoVenda.Active() && !Tb_PedidoVenda.IsEmpty()) PageControl1->setActivePageIndex(1);
      Key.handled = true;
    } else if (foco == EDIT_CLIENTE) {
      // Only its own search.
    } else if (foco != EDIT_NUMERO && foco != edit_placa_consulta && foco != edit_data) {
      selectNext(foco, true);
      Key.handled = true;
    }
    return;
  }
  TeclaDaLista(Key, foco, edit_placa_consulta, {EDIT_NUMERO, EDIT_CLIENTE, edit_placa_consulta, Cqbox_todos});
}

// The registration is cleared here already, before the form is freed, so a lookup by name no
// longer finds a form that is closing.
void TFrmReimpressaoOrdemServico::formClose(plat::CloseAction& Action) {
  // Nothing is saved: marks not printed are dropped.
  Tb_PedidoVenda.Close();
  Tb_ItensPedidoVenda.Close();
  tb_ServicosPedidoVenda.Close();
  DefineFormulario(QStringLiteral("TFrmReimpressaoOrdemServico"), nullptr);
  Action = plat::CloseAction::Free;
}
