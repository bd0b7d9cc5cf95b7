/*
 * Runs the window that receives customers' payments. The first tab finds a customer, lets the
 * chooser mark open items and pays them together; the second finds one note or duplicate by number
 * and pays it; the third lists a day's receipts and reverses them. Both payment tabs take the same
 * path: the panel is enabled, the form and amounts are checked, the dialogs for cheques, card and
 * account fill a TPagamento, and a single call stores it. The state lives in Estado, and an
 * enabled payment panel is what marks a payment in progress.
 */
#include "norvane/receivables/URecebimento.h"

#include <QCalendarWidget>
#include <QCloseEvent>
#include <QFocusEvent>
#include <QPointer>
#include <QTimer>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include "norvane/core/U_FabricaFormularios.h"
#include "norvane/core/U_Globais.h"
#include "norvane/core/U_Cores.h"
#include "norvane/core/U_MotivoRecusa.h"
#include "norvane/core/U_Principal.h"
#include "norvane/core/U_RotinasCadastro.h"
#include "norvane/customers_products/UBiometriaStatus.h"
#include "norvane/receivables/UEscolheNotasRec.h"
#include "norvane/receivables/UImpRecibo.h"
#include "norvane/receivables/URecebimentoAcerto.h"
#include "norvane/receivables/URecebimentoCartao.h"
#include "norvane/receivables/URecebimentoMostraNotasFat.h"
#include "norvane/receivables/URecebimentoCheque.h"
#include "norvane/receivables/URecebimentoEscolheCaixa.h"
#include "norvane/receivables/U_CaixaDiario.h"
#include "norvane/receivables/U_TravaCaixa.h"
#include "norvane/receivables/U_Recebimento.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Decimal.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/sys/Clock.h"
#include "platform/ui/Colors.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Modal.h"
#include "platform/ui/StatusBar.h"

using plat::Decimal;

namespace {

// The window opens only on an open cash day; without one the warning and no window.
const TRegistroFormulario registro("TFrmRecebimento", []() -> QWidget* {
  const auto dia = ExigeCaixaAberto(TMomentoCaixa::Recebimentos);
  if (!dia) return nullptr;
  return new TFrmRecebimento(*dia);
});

const QString MensagemAlterando = QStringLiteral("Os dados estão sendo alterados no momento !");

QString Valor(const Decimal& v) { return QString::fromStdString(v.toBr(2)); }
// A blank field gives nullopt rather than zero, so a caller can tell an amount not filled in from
// an amount of 0. Callers that need no such difference add value_or.
std::optional<Decimal> LeValor(const QLineEdit* e) {
  if (e->text().trimmed().isEmpty()) return std::nullopt;
  return Decimal::parseBr(e->text().trimmed().toStdString());
}

// Rows are selected whole and cells cannot be edited, because the grids only display lists kept
// elsewhere; a change typed into a cell would not reach those lists.
QTableWidget* NovaGrade(QWidget* pai, const char* Nome, const QStringList& Colunas) {
  auto* g = new QTableWidget(0, int(Colunas.size()), pai);
  g->setObjectName(QString::fromLatin1(Nome));
  g->setHorizontalHeaderLabels(Colunas);
  g->setSelectionBehavior(QAbstractItemView::SelectRows);
  g->setEditTriggers(QAbstractItemView::NoEditTriggers);
  return g;
}

QLineEdit* NovoCampo(QWidget* pai, const char* Nome, bool SoLeitura = false) {
  auto* e = new QLineEdit(pai);
  e->setObjectName(QString::fromLatin1(Nome));
  e->setReadOnly(SoLeitura);
  return e;
}

void Celula(QTableWidget* g, int l, int c, const QString& t) { g->setItem(l, c, new QTableWidgetItem(t)); }

// One kind panel: its caption and its amount field.
QWidget* PainelForma(QWidget* pai, const char* Nome, const char* Rotulo, QLineEdit*& Campo, const char* NomeCampo) {
  // The amount field is handed back through Campo. Label and field are children of the panel, so
  // hiding the panel hides both at once, which MostraPaineisFormas relies on.
  auto* p = new QWidget(pai);
  p->setObjectName(QString::fromLatin1(Nome));
  auto* l = new QHBoxLayout(p);
  l->setContentsMargins(0, 0, 0, 0);
  l->addWidget(new QLabel(QString::fromUtf8(Rotulo), p));
  l->addWidget(Campo = NovoCampo(p, NomeCampo));
  return p;
}

}  // namespace

// Everything the window remembers between events. Several lists here run parallel to the rows of a
// grid and are looked up by row index, so a grid and its list must be filled together and the grid
// must not be sorted on its own.
struct TFrmRecebimento::Estado {
  plat::Connection* Conexao = nullptr;
  QDate DataCaixa;
  TConfigRecebimento Config;
  int CdCliente = 0;
  QString NomeCliente, CpfCnpj;
  // The chosen customer's open items with their marks. Other windows reach them by reference
  // through NotasCliente and DuplicatasCliente, so the vectors must not be refilled while pointers
  // to their elements are in use, as during AcertoClick.
  TItens Notas, Duplicatas;
  // Discount, extra interest and automatic interest of the payment in progress. It is replaced by
  // a fresh value whenever a payment starts or is cleared, so that an adjustment does not pass to
  // the next payment.
  TEstadoAcerto Acerto;
  // Payment by document.
  TItens NotasNumero, DuplicatasNumero;
  // The one document being paid on the second tab, as read again by PagaDocumento. It is set when
  // Panel_Pagamento1 is enabled and reset when limpaPagamento clears that tab.
  std::optional<TItemRecebimento> Escolhido;
  // Codes of the receipts in Grid_Recebimentos, one per row in the same order; the grid itself
  // does not show the code.
  std::vector<int> Recebimentos;
  // Codes of the duplicates in Grid_ItensDuplicatas, one per row, used to open the orders of a
  // bill.
  std::vector<int> DuplicatasDoRecebimento;
  QString UltimaBusca;  // "C" + code or "N" + name: the customer search to read again after a payment
  // The last tab accepted by the window. While mudouAba runs it still holds the tab being left,
  // whereas PageControl already reports the new one.
  int AbaAtual = 0;
  // True while the code itself changes the tab, so that mudouAba returns at once instead of asking
  // or clearing again.
  bool MudandoAba = false;
  // Set by Enter in an amount field and consumed by the next click on either pay button, which
  // then does nothing else.
  bool PagamentoPorEnter = false;
};

TFrmRecebimento::TFrmRecebimento(const QDate& DataCaixa, plat::Connection* Conexao, QWidget* parent)
    : plat::Form(parent), e_(std::make_unique<Estado>()) {
  setObjectName(QStringLiteral("FrmRecebimento"));
  setCaption(QStringLiteral("Recebimento"));
  setDefaultCloseAction(plat::CloseAction::Free);
  setKeyPreview(true);
  // A connection passed in wins over the main window's. One of the two has to exist, since
  // Conexao() dereferences this pointer without a test and the configuration is read through it
  // just below.
  e_->Conexao = Conexao ? Conexao : (FrmPrincipal ? &FrmPrincipal->DB_Norvane : nullptr);
  e_->DataCaixa = DataCaixa;
  // Read before any widget is built because the duplicates' fields, grids and tab title depend on
  // it. The constructor's parameter hides the method of the same name, hence the "this->".
  e_->Config = LeConfigRecebimento(this->Conexao());

  auto* raiz = new QVBoxLayout(this);
  auto* topo = new QHBoxLayout;
  topo->addWidget(new QLabel(QStringLiteral("DATA PAGAMENTO"), this));
  Edit_DataPagamento = new QDateEdit(DataCaixa, this);
  Edit_DataPagamento->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
  Edit_DataPagamento->setObjectName(QStringLiteral("Edit_DataPagamento"));
  Edit_DataPagamento->setCalendarPopup(true);
  topo->addWidget(Edit_DataPagamento);
  topo->addStretch();
  raiz->addLayout(topo);
  PageControl = new QTabWidget(this);
  raiz->addWidget(PageControl);

  // ---- Tab 1 ----
  auto* t1 = new QWidget(PageControl);
  auto* l1 = new QVBoxLayout(t1);
  auto* busca = new QHBoxLayout;
  busca->addWidget(new QLabel(QStringLiteral("CÓDIGO"), t1));
  busca->addWidget(Edit_Codigo = NovoCampo(t1, "Edit_Codigo"));
  busca->addWidget(new QLabel(QStringLiteral("NOME"), t1));
  busca->addWidget(Edit_Nome = NovoCampo(t1, "Edit_Nome"));
  l1->addLayout(busca);
  l1->addWidget(Grid_Clientes = NovaGrade(t1, "Grid_Clientes", {"CÓDIGO", "CLIENTE", "CPF/CNPJ"}));
  // The code and the CPF/CNPJ whole, the name in the room left.
  Grid_Clientes->horizontalHeader()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
  Grid_Clientes->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
  Grid_Clientes->horizontalHeader()->setSectionResizeMode(2, QHeaderView::ResizeToContents);
  Panel_Pagamento = new QWidget(t1);
  Panel_Pagamento->setObjectName(QStringLiteral("Panel_Pagamento"));
  auto* f1 = new QFormLayout(Panel_Pagamento);
  f1->addRow(QStringLiteral("TOTAL DAS NOTAS"), Edit_TotalNotas = NovoCampo(Panel_Pagamento, "Edit_TotalNotas", true));
  f1->addRow(QStringLiteral("TOTAL DAS FATURAS "),
             Edit_TotalFaturas = NovoCampo(Panel_Pagamento, "Edit_TotalFaturas", true));
  f1->addRow(QStringLiteral("TOTAL A PAGAR"), Edit_TotalAPagar = NovoCampo(Panel_Pagamento, "Edit_TotalAPagar", true));
  Edit_DataCaixa = new QDateEdit(DataCaixa, Panel_Pagamento);
  Edit_DataCaixa->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
  Edit_DataCaixa->setObjectName(QStringLiteral("Edit_DataCaixa"));
  f1->addRow(QStringLiteral("DATA DO CAIXA"), Edit_DataCaixa);
  Combo_FormaPag = new QComboBox(Panel_Pagamento);
  Combo_FormaPag->setObjectName(QStringLiteral("Combo_FormaPag"));
  f1->addRow(QStringLiteral("FORMA PAGAMENTO"), Combo_FormaPag);
  f1->addRow(QStringLiteral("VALOR PAGAMENTO"), Edit_ValorPagamento = NovoCampo(Panel_Pagamento, "Edit_ValorPagamento"));
  f1->addRow(Panel_Dinheiro = PainelForma(Panel_Pagamento, "Panel_Dinheiro", "VALOR DINHEIRO", Edit_Dinheiro,
                                           "Edit_Dinheiro"));
  f1->addRow(Panel_Cheque = PainelForma(Panel_Pagamento, "Panel_Cheque", "VALOR CHEQUE", Edit_Cheque, "Edit_Cheque"));
  f1->addRow(Panel_Cartao = PainelForma(Panel_Pagamento, "Panel_Cartao", "VALOR CARTÃO", Edit_Cartao, "Edit_Cartao"));
  auto* botoes = new QHBoxLayout;
  botoes->addWidget(Bt_Acerto = new QPushButton(QStringLiteral("JUROS/DESC."), Panel_Pagamento));
  Bt_Acerto->setObjectName(QStringLiteral("Bt_Acerto"));
  botoes->addWidget(bt_pagar = new QPushButton(QStringLiteral("PAGAR"), Panel_Pagamento));
  bt_pagar->setObjectName(QStringLiteral("bt_pagar"));
  botoes->addWidget(Bt_Cancelar = new QPushButton(QStringLiteral("CANCELAR"), Panel_Pagamento));
  f1->addRow(botoes);
  l1->addWidget(Panel_Pagamento);
  PageControl->addTab(t1, QStringLiteral("Pagamento por Cliente "));

  // ---- Tab 2 ----
  auto* t2 = new QWidget(PageControl);
  auto* l2 = new QVBoxLayout(t2);
  auto* b2 = new QHBoxLayout;
  b2->addWidget(new QLabel(QStringLiteral("NÚMERO"), t2));
  b2->addWidget(Edit_NumeroPedido = NovoCampo(t2, "Edit_NumeroPedido"));
  b2->addWidget(new QLabel(QStringLiteral("NÚMERO"), t2));
  b2->addWidget(Edit_NumeroDuplicata = NovoCampo(t2, "Edit_NumeroDuplicata"));
  // The duplicates' widgets are created even when the configuration hides them, so the rest of the
  // window can use their pointers without testing for null.
  Edit_NumeroDuplicata->setVisible(e_->Config.PanelDuplicatas);
  l2->addLayout(b2);
  l2->addWidget(Grid_NotasNumero = NovaGrade(t2, "Grid_NotasNumero", {"Nº PEDIDO", "Nº O.S.", "CLIENTE", "CPF/CNPJ",
                                                                       "DATA", "VALOR", "FALTA", "JUROS TOTAL"}));
  l2->addWidget(Grid_DuplicatasNumero =
                    NovaGrade(t2, "Grid_DuplicatasNumero", {"NÚMERO", "CLIENTE", "CPF/CNPJ", "DATA FATURA", "VENCIMENTO",
                                                            "VALOR", "FALTA", "JUROS TOTAL"}));
  Grid_DuplicatasNumero->setVisible(e_->Config.PanelDuplicatas);
  Panel_Pagamento1 = new QWidget(t2);
  Panel_Pagamento1->setObjectName(QStringLiteral("Panel_Pagamento1"));
  auto* f2 = new QFormLayout(Panel_Pagamento1);
  Combo_FormaPag1 = new QComboBox(Panel_Pagamento1);
  Combo_FormaPag1->setObjectName(QStringLiteral("Combo_FormaPag1"));
  Edit_DataCaixa1 = new QDateEdit(DataCaixa, Panel_Pagamento1);
  Edit_DataCaixa1->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
  Edit_DataCaixa1->setObjectName(QStringLiteral("Edit_DataCaixa1"));
  f2->addRow(QStringLiteral("DATA CAIXA"), Edit_DataCaixa1);
  f2->addRow(QStringLiteral("TIPO PAGAMENTO"), Combo_FormaPag1);
  f2->addRow(QStringLiteral("VALOR PAGAMENTO"),
             Edit_ValorPagamento1 = NovoCampo(Panel_Pagamento1, "Edit_ValorPagamento1"));
  f2->addRow(Panel_Dinheiro1 = PainelForma(Panel_Pagamento1, "Panel_Dinheiro1", "VALOR DINHEIRO", Edit_Dinheiro1,
                                            "Edit_Dinheiro1"));
  f2->addRow(Panel_Cheque1 =
                 PainelForma(Panel_Pagamento1, "Panel_Cheque1", "VALOR CHEQUE", Edit_Cheque1, "Edit_Cheque1"));
  f2->addRow(Panel_Cartao1 =
                 PainelForma(Panel_Pagamento1, "Panel_Cartao1", "VALOR CARTÃO", Edit_Cartao1, "Edit_Cartao1"));
  auto* botoes1 = new QHBoxLayout;
  botoes1->addWidget(Bt_Acerto1 = new QPushButton(QStringLiteral("JUROS/DESC."), Panel_Pagamento1));
  Bt_Acerto1->setObjectName(QStringLiteral("Bt_Acerto1"));
  botoes1->addWidget(Bt_Pagar1 = new QPushButton(QStringLiteral("PAGAR"), Panel_Pagamento1));
  Bt_Pagar1->setObjectName(QStringLiteral("Bt_Pagar1"));
  botoes1->addWidget(Bt_Cancelar1 = new QPushButton(QStringLiteral("CANCELAR"), Panel_Pagamento1));
  f2->addRow(botoes1);
  l2->addWidget(Panel_Pagamento1);
  PageControl->addTab(t2, e_->Config.PanelDuplicatas ? QStringLiteral("Pagamento por Pedido/Duplicata ")
                                                     : QStringLiteral("Pagamento por Pedidos"));

  // ---- Tab 3 ----
  auto* t3 = new QWidget(PageControl);
  auto* l3 = new QVBoxLayout(t3);
  l3->addWidget(new QLabel(QStringLiteral("PAGAMENTOS DO DIA"), t3));
  l3->addWidget(Grid_Recebimentos = NovaGrade(t3, "Grid_Recebimentos", {"HORA", "CLIENTE", "FORMA PAGTO", "PAGAMENTO",
                                                                         "VALORTOTAL", "DESCONTO", "JUROS",
                                                                         "RECEBIDO POR"}));
  auto* tot = new QHBoxLayout;
  tot->addWidget(new QLabel(QStringLiteral("TOTAL PAGAMENTO"), t3));
  tot->addWidget(Edit_TotalPagamento = NovoCampo(t3, "Edit_TotalPagamento", true));
  l3->addLayout(tot);
  l3->addWidget(new QLabel(QStringLiteral("ITENS DO PAGAMENTO"), t3));
  l3->addWidget(new QLabel(QStringLiteral("PEDIDOS E O.S."), t3));
  l3->addWidget(Grid_ItensNotas = NovaGrade(t3, "Grid_ItensNotas",
                                            {"Nº PEDIDO", "Nº O.S.", "DATA", "VALOR", "VALOR PAGO", "FALTA"}));
  auto* rotuloDupl = new QLabel(QStringLiteral("DUPLICATAS"), t3);
  l3->addWidget(rotuloDupl);
  l3->addWidget(Grid_ItensDuplicatas = NovaGrade(t3, "Grid_ItensDuplicatas",
                                                 {"NÚMERO", "VENCIMENTO", "VALOR", "VALOR PAGO", "FALTA"}));
  rotuloDupl->setVisible(e_->Config.PanelDuplicatas);
  Grid_ItensDuplicatas->setVisible(e_->Config.PanelDuplicatas);
  PageControl->addTab(t3, QStringLiteral("Manutenção de Pagamento "));
  // The popups of the lists.
  auto popup = [this](QTableWidget* g, const QString& Texto) {
    auto* m = new QMenu(this);
    QAction* a = m->addAction(Texto);
    g->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(g, &QWidget::customContextMenuRequested, this, [g, m, a](const QPoint& p) {
      a->setEnabled(g->rowCount() > 0);
      m->popup(g->mapToGlobal(p));
    });
    return a;
  };
  EscolherCliente = popup(Grid_Clientes, QStringLiteral("Escolher este Cliente"));
  PagarNota = popup(Grid_NotasNumero, QStringLiteral("Pagar esta Nota"));
  {
    // The second tab's duplicates: paying one, or the notes of its bill.
    auto* m = new QMenu(this);
    PagarDuplicata = m->addAction(QStringLiteral("Pagar esta Duplicata"));
    MostrarPedidosFatura = m->addAction(QStringLiteral("Mostrar Pedidos da Fatura"));
    Grid_DuplicatasNumero->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(Grid_DuplicatasNumero, &QWidget::customContextMenuRequested, this, [this, m](const QPoint& p) {
      const bool tem = Grid_DuplicatasNumero->rowCount() > 0;
      PagarDuplicata->setEnabled(tem);
      MostrarPedidosFatura->setEnabled(tem);
      m->popup(Grid_DuplicatasNumero->mapToGlobal(p));
    });
  }
  MostrarPedidosFatura2 = popup(Grid_ItensDuplicatas, QStringLiteral("Mostrar Pedidos da Fatura"));
  EstornarRecebimento = popup(Grid_Recebimentos, QStringLiteral("Estornar este recebimento"));
  StatusBar1 = new plat::StatusBar(this);
  StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
  raiz->addWidget(StatusBar1);

  // The payment forms offered: every form but those that leave the amount on account.
  for (const auto& r : this->Conexao().query(
           "SELECT CDFORMAPAG, DESCRICAO FROM FORMAPAG WHERE TIPO IS NULL OR TIPO NOT CONTAINING 'N'"
           " ORDER BY DESCRICAO")) {
    // The form's code travels as the item's data, and PreparaPagamento reads it back from there.
    // The query names the NULL type explicitly because in SQL a NOT CONTAINING test on NULL is not
    // true, which would drop those forms.
    Combo_FormaPag->addItem(r[1].asString(), int(r[0].asInt()));
    Combo_FormaPag1->addItem(r[1].asString(), int(r[0].asInt()));
  }
  // A combo box selects its first item when it is filled. Going back to -1 makes the user choose a
  // form, and PreparaPagamento refuses the payment while nothing is chosen.
  Combo_FormaPag->setCurrentIndex(-1);
  Combo_FormaPag1->setCurrentIndex(-1);
  Panel_Pagamento->setEnabled(false);
  Panel_Pagamento1->setEnabled(false);
  MostraPaineisFormas(0);
  MostraPaineisFormas(1);
  // The activated signal comes from the user's choice and not from setCurrentIndex, so code that
  // changes the combo has to call MostraPaineisFormas itself, as limpaPagamento does.
  connect(Combo_FormaPag, QOverload<int>::of(&QComboBox::activated), this, [this] { MostraPaineisFormas(0); });
  connect(Combo_FormaPag1, QOverload<int>::of(&QComboBox::activated), this, [this] { MostraPaineisFormas(1); });
  connect(Edit_Dinheiro, &QLineEdit::editingFinished, this, [this] { SaiDoDinheiro(0); });
  connect(Edit_Dinheiro1, &QLineEdit::editingFinished, this, [this] { SaiDoDinheiro(1); });
  connect(Edit_Cheque, &QLineEdit::editingFinished, this, [this] { SaiDoCheque(0); });
  connect(Edit_Cheque1, &QLineEdit::editingFinished, this, [this] { SaiDoCheque(1); });

  // The search fields: upper case, cleared on entering them.
  for (QLineEdit* e : {Edit_Codigo, Edit_Nome, Edit_NumeroPedido, Edit_NumeroDuplicata}) {
    // textEdited is not emitted by setText, so the replacement does not call this handler again.
    // setText moves the cursor to the end, so its position is put back to let the user go on
    // typing in the middle of the text.
    connect(e, &QLineEdit::textEdited, e, [e](const QString& t) {
      if (t != t.toUpper()) {
        const int cursor = e->cursorPosition();
        e->setText(t.toUpper());
        e->setCursorPosition(cursor);
      }
    });
    e->installEventFilter(this);
  }
  Combo_FormaPag1->installEventFilter(this);
  connect(Grid_Clientes, &QTableWidget::cellDoubleClicked, this, [this] { EscolheCliente(); });
  connect(Grid_NotasNumero, &QTableWidget::cellDoubleClicked, this, [this] { PagaDocumento('N'); });
  connect(Grid_DuplicatasNumero, &QTableWidget::cellDoubleClicked, this, [this] { PagaDocumento('F'); });
  connect(EscolherCliente, &QAction::triggered, this, &TFrmRecebimento::EscolheCliente);
  connect(PagarNota, &QAction::triggered, this, [this] { PagaDocumento('N'); });
  connect(PagarDuplicata, &QAction::triggered, this, [this] { PagaDocumento('F'); });
  connect(MostrarPedidosFatura, &QAction::triggered, this, [this] {
    const int l = Grid_DuplicatasNumero->currentRow();
    if (l >= 0 && l < int(e_->DuplicatasNumero.size()))
      MostraNotasDaFatura(this->Conexao(), e_->DuplicatasNumero[std::size_t(l)], false);
  });
  connect(MostrarPedidosFatura2, &QAction::triggered, this, [this] {
    const int l = Grid_ItensDuplicatas->currentRow();
    if (l < 0 || l >= int(e_->DuplicatasDoRecebimento.size())) return;
    // The receipt's list keeps just the code, so the duplicate is read here. If it is not found,
    // nothing opens.
    if (auto d = LeItemQualquer(this->Conexao(), 'F', e_->DuplicatasDoRecebimento[std::size_t(l)]))
      MostraNotasDaFatura(this->Conexao(), *d, true);
  });
  connect(EstornarRecebimento, &QAction::triggered, this, &TFrmRecebimento::EstornarRecebimentoClick);
  connect(Grid_Recebimentos, &QTableWidget::currentCellChanged, this, [this] { LeItensDoRecebimento(); });
  connect(Bt_Acerto, &QPushButton::clicked, this, [this] { AcertoClick(1); });
  connect(Bt_Acerto1, &QPushButton::clicked, this, [this] { AcertoClick(2); });
  connect(Bt_Cancelar1, &QPushButton::clicked, this, &TFrmRecebimento::CancelaPagamento);
  // The zero timer lets the calendar finish handling its click before MudaDataPagamento opens a
  // modal question. A click is used rather than dateChanged so that typing the date or stepping
  // through it does not ask at each change.
  if (auto* cal = Edit_DataPagamento->calendarWidget())
    connect(cal, &QCalendarWidget::clicked, this, [this] { QTimer::singleShot(0, this, [this] { MudaDataPagamento(); }); });
  connect(bt_pagar, &QPushButton::clicked, this, &TFrmRecebimento::bt_pagarClick);
  connect(Bt_Pagar1, &QPushButton::clicked, this, &TFrmRecebimento::Bt_Pagar1Click);
  connect(Bt_Cancelar, &QPushButton::clicked, this, &TFrmRecebimento::CancelaPagamento);
  // A payment date before the open cash day is marked in red. DataCaixa is read when the date
  // changes, so a day moved by caixaFechado counts from the next change on.
  connect(Edit_DataPagamento, &QDateEdit::dateChanged, this, [this](const QDate& d) {
    Edit_DataPagamento->setStyleSheet(d < e_->DataCaixa ? QStringLiteral("background: red")
                                                        : QStringLiteral("background: white"));
  });
  Edit_DataPagamento->setStyleSheet(QStringLiteral("background: white"));
  // Connected once all tabs exist. Adding the first page to a tab widget already changes its
  // current index, and mudouAba would then clear widgets not yet created. The status bar is
  // therefore filled by a direct call below.
  connect(PageControl, &QTabWidget::currentChanged, this, &TFrmRecebimento::mudouAba);
  AtualizaStatus();
  // The theme: the form as every form, the payment and kind panels in its medium colour, the totals
  // in its light colour.
  AplicaSkin(this);
  // Without an active theme the panels keep the colours AplicaSkin gave them.
  if (plat::ClientDataSet* tema = TemaAtual(); tema && tema->Active()) {
    const QColor medio = TextoParaCor(tema->FieldByName(QStringLiteral("MEDIO")).AsString());
    const QColor claro = TextoParaCor(tema->FieldByName(QStringLiteral("CLARO")).AsString());
    for (QWidget* w : {Panel_Pagamento, Panel_Pagamento1, Panel_Dinheiro, Panel_Cheque, Panel_Cartao, Panel_Dinheiro1,
                       Panel_Cheque1, Panel_Cartao1})
      plat::SetWindowColor(w, medio);
    for (QWidget* w : {static_cast<QWidget*>(Edit_TotalNotas), static_cast<QWidget*>(Edit_TotalFaturas),
                       static_cast<QWidget*>(Edit_TotalAPagar), static_cast<QWidget*>(Edit_TotalPagamento)})
      plat::SetWindowColor(w, claro);
  }
}

// The chooser is a separate window built with a reference to this one, so it is deleted here
// rather than left with a reference to a destroyed window.
TFrmRecebimento::~TFrmRecebimento() {
  if (FrmEscolheNotasRec) delete FrmEscolheNotasRec;
}

plat::Connection& TFrmRecebimento::Conexao() { return *e_->Conexao; }
TItens& TFrmRecebimento::NotasCliente() { return e_->Notas; }
TItens& TFrmRecebimento::DuplicatasCliente() { return e_->Duplicatas; }
TEstadoAcerto& TFrmRecebimento::Acerto() { return e_->Acerto; }
QDate TFrmRecebimento::DataCaixaAberto() const { return e_->DataCaixa; }

// Shows why the cash day refused the operation and then moves the window to the day open now, if
// there is one. With no open day the old date stays in place. The payment entries are not touched,
// so the user can pay again on the new day.
void TFrmRecebimento::caixaFechado(const std::exception& Recusa) {
  plat::ShowWarning(QString::fromStdString(Recusa.what()));
  if (const auto dia = CaixaAberto(Conexao())) {
    e_->DataCaixa = *dia;
    Edit_DataCaixa->setDate(*dia);
    Edit_DataCaixa1->setDate(*dia);
  }
}
bool TFrmRecebimento::PanelDuplicatas() const { return e_->Config.PanelDuplicatas; }

namespace {
// The first customer is selected and the grid takes the focus, so that Enter or F10 can choose
// right after a search. With no result the grid is simply emptied.
void MostraClientes(QTableWidget* g, const std::vector<TClienteBusca>& v) {
  g->setRowCount(int(v.size()));
  for (int i = 0; i < int(v.size()); ++i) {
    Celula(g, i, 0, QString::number(v[i].CdCliente));
    Celula(g, i, 1, v[i].Nome);
    Celula(g, i, 2, v[i].CpfCnpj);
  }
  if (!v.empty()) g->selectRow(0);
  g->setFocus();
}
}  // namespace

void TFrmRecebimento::BuscaPorCodigo() {
  if (Edit_Codigo->text().trimmed().isEmpty()) return;
  // The leading letter records which search was run: code 12 is kept as "C12". bt_pagarClick uses
  // it to repeat the search, since the field itself is cleared by then.
  e_->UltimaBusca = QStringLiteral("C") + Edit_Codigo->text().trimmed().toUpper();
  MostraClientes(Grid_Clientes, BuscaClientesPorCodigo(Conexao(), Edit_Codigo->text().trimmed().toUpper()));
}

void TFrmRecebimento::BuscaPorNome() {
  if (Edit_Nome->text().trimmed().isEmpty()) return;
  e_->UltimaBusca = QStringLiteral("N") + Edit_Nome->text().trimmed().toUpper();
  MostraClientes(Grid_Clientes, BuscaClientesPorNome(Conexao(), Edit_Nome->text().trimmed().toUpper()));
}

// Reads the customer's open items and opens the chooser. It does nothing while a payment is in
// progress, because reloading the lists would discard the marks that payment rests on. The payment
// panel stays disabled here and is enabled by SalvarEscolha.
void TFrmRecebimento::EscolheCliente() {
  const int l = Grid_Clientes->currentRow();
  if (l < 0 || Panel_Pagamento->isEnabled()) return;
  e_->CdCliente = Grid_Clientes->item(l, 0)->text().toInt();
  e_->NomeCliente = Grid_Clientes->item(l, 1)->text();
  e_->CpfCnpj = Grid_Clientes->item(l, 2)->text();
  const QDate hoje = plat::Clock::Date();
  e_->Notas = NotasAbertasCliente(Conexao(), e_->CdCliente, e_->Config, hoje);
  // With duplicates switched off the list is empty, so the totals, the checks and the payment can
  // take both lists without a case of their own.
  e_->Duplicatas = e_->Config.PanelDuplicatas ? DuplicatasAbertasCliente(Conexao(), e_->CdCliente, e_->Config, hoje)
                                              : TItens();
  MostraEscolhaNotas();
}

void TFrmRecebimento::MostraEscolhaNotas() {
  // One chooser at a time: an earlier one is deleted, and the new one starts from the marks held
  // in the item lists. It is shown without blocking, so this method returns before the user has
  // chosen.
  if (FrmEscolheNotasRec) delete FrmEscolheNotasRec;
  auto* escolha = new TFrmEscolheNotasRec(*this);
  // Over the main window's centre, inside the screen: never on the menu bar at the corner.
  plat::PlaceOverMainWindow(escolha);
  escolha->show();
  escolha->activateWindow();
  escolha->Grid_Notas->setFocus();
}

void TFrmRecebimento::BuscaBiometrica() {
  if (!FormularioDisponivel(QStringLiteral("TFrmBiometriaStatus"))) return;
  // The pointer is guarded because the form may delete itself on closing; in that case the delete
  // after ShowModal acts on null and does nothing.
  QPointer<QWidget> w = CriaFormulario(QStringLiteral("TFrmBiometriaStatus"));
  if (!w) return;
  w->setProperty("ModoBiometria", 2);
  if (auto* b = qobject_cast<TFrmBiometriaStatus*>(w.data())) b->ModoBiometria = 2;
  // Reset before the dialog so that a code left by an earlier identification is not taken for a
  // new one. A value above 0 afterwards means somebody was identified.
  CdDependenteIdentificado = 0;
  plat::ShowModal(w);
  delete w.data();
  if (CdDependenteIdentificado <= 0) return;
  // The tab changes before the code is written, because entering the first tab makes mudouAba
  // clear the search fields and the customer list.
  PageControl->setCurrentIndex(0);
  Edit_Codigo->setText(QString::number(CdClienteEscolhido));
  BuscaPorCodigo();
  for (int l = 0; l < Grid_Clientes->rowCount(); ++l)
    if (Grid_Clientes->item(l, 0)->text().toInt() == CdClienteEscolhido) Grid_Clientes->selectRow(l);
  EscolheCliente();
}

// Opens the interest and discount dialog for the marked items (mode 1) or for the single document
// (mode 2). The context holds pointers to the window's state and items, which therefore have to
// stay in place until the modal dialog returns. The dialog's results are read from Acerto
// afterwards.
void TFrmRecebimento::AcertoClick(int Modo) {
  TContextoAcerto ctx;
  ctx.Estado = &e_->Acerto;
  e_->Acerto.ModoAcerto = Modo;
  ctx.Hoje = plat::Clock::Date();
  if (Modo == 1) {
    ctx.Notas = ItensMarcados(e_->Notas);
    ctx.Duplicatas = ItensMarcados(e_->Duplicatas);
  } else if (e_->Escolhido) {
    (e_->Escolhido->Tipo == 'N' ? ctx.Notas : ctx.Duplicatas).push_back(&*e_->Escolhido);
  }
  QLineEdit* valor = Modo == 1 ? Edit_ValorPagamento : Edit_ValorPagamento1;
  ctx.ValorPagamento = LeValor(valor).value_or(Decimal());
  plat::ShowModal(new TFrmRecebimentoAcerto(ctx));
  // A total of zero or less leaves the amount as the user typed it.
  if (e_->Acerto.TotalAPagarAcerto > Decimal()) valor->setText(Valor(e_->Acerto.TotalAPagarAcerto));
}

// Leaves the payment tabs for the receipts of the date selected, dropping whatever payment was
// being entered. The tab is switched under MudandoAba, so mudouAba does not run and its work is
// done here: clearing the tab left, recording the new one, loading the list and updating the
// status bar.
void TFrmRecebimento::MudaDataPagamento() {
  if (!plat::AskYesNo(QStringLiteral("Deseja Realmente mudar a data Pagamento?") + "\n" +
                          QStringLiteral("As mudanças efetudas não serão atualizadas no Caixa Diário, caso este ja"
                                         " estaja encerrado!"),
                      plat::DialogKind::Warning))
    return;
  Panel_Pagamento->setEnabled(false);
  if (e_->AbaAtual == 0 || e_->AbaAtual == 1) limpaPagamento(e_->AbaAtual);
  e_->MudandoAba = true;
  PageControl->setCurrentIndex(2);
  e_->MudandoAba = false;
  e_->AbaAtual = 2;
  LeRecebimentosDoDia();
  AtualizaStatus();
  Grid_Recebimentos->setFocus();
}

void TFrmRecebimento::AtualizaStatus() {
  QStringList t;
  switch (PageControl->currentIndex()) {
    case 0:
      t << QStringLiteral("<F4> Campo de Buscar") << QStringLiteral("<F10> Escolher este Cliente para Pagamento")
        << QStringLiteral("<F8>  Cancelar");
      break;
    case 1:
      t << QStringLiteral("<F4> Campo de Busca Pedidos");
      if (e_->Config.PanelDuplicatas) t << QStringLiteral("<F5> Campo de Busca Duplicatas");
      t << QStringLiteral("<F8>  Cancelar") << QStringLiteral("<F9>  Mostrar Notas da Fatura")
        << QStringLiteral("<F10>  Pagar este Pedido");
      if (e_->Config.PanelDuplicatas) t << QStringLiteral("<F11>  Pagar esta Duplicata");
      break;
    default:
      t << QStringLiteral("<F12>  Estorna Recebimento");
  }
  t << QStringLiteral("<Ctrl + F10> Busca Biométrica");
  StatusBar1->setPanels(t);
}

// Brings one payment tab back to its starting state, both after a payment and when one is given
// up. Disabling the panel is what ends the payment for the other methods, and the search fields
// locked at its start are opened again. The customer's code and the last search are kept, since
// bt_pagarClick still needs them.
void TFrmRecebimento::limpaPagamento(int Aba) {
  if (Aba == 0) {
    for (QLineEdit* e : {Edit_Codigo, Edit_Nome, Edit_TotalNotas, Edit_TotalFaturas, Edit_TotalAPagar,
                         Edit_ValorPagamento, Edit_Dinheiro, Edit_Cheque, Edit_Cartao})
      e->clear();
    Combo_FormaPag->setCurrentIndex(-1);
    Panel_Pagamento->setEnabled(false);
    Edit_Codigo->setEnabled(true);
    Edit_Nome->setEnabled(true);
    e_->Notas.clear();
    e_->Duplicatas.clear();
    if (FrmEscolheNotasRec) FrmEscolheNotasRec->close();
  } else {
    for (QLineEdit* e : {Edit_NumeroPedido, Edit_NumeroDuplicata, Edit_ValorPagamento1, Edit_Dinheiro1, Edit_Cheque1,
                         Edit_Cartao1})
      e->clear();
    Combo_FormaPag1->setCurrentIndex(-1);
    Panel_Pagamento1->setEnabled(false);
    Edit_NumeroPedido->setEnabled(true);
    Edit_NumeroDuplicata->setEnabled(true);
    e_->Escolhido.reset();
    e_->NotasNumero.clear();
    e_->DuplicatasNumero.clear();
    Grid_NotasNumero->setRowCount(0);
    Grid_DuplicatasNumero->setRowCount(0);
  }
  // Needed because resetting the combo from code does not emit activated; the kind panels of the
  // former choice would stay visible.
  MostraPaineisFormas(Aba);
  e_->Acerto = TEstadoAcerto();
}

// currentChanged arrives when the tab has already changed, so refusing means switching back, under
// MudandoAba to avoid asking again. When the user agrees, or nothing was in progress, the tab
// entered is cleared too, so a payment tab starts empty.
void TFrmRecebimento::mudouAba(int Aba) {
  if (e_->MudandoAba) return;
  const int antes = e_->AbaAtual;
  QWidget* painel = antes == 0 ? Panel_Pagamento : antes == 1 ? Panel_Pagamento1 : nullptr;
  if (painel && painel->isEnabled() && Aba != antes) {
    if (!plat::AskYesNo(MensagemAlterando + "\n" + QStringLiteral("Deseja realmente cancelar as alterações feitas ?"))) {
      e_->MudandoAba = true;
      PageControl->setCurrentIndex(antes);
      e_->MudandoAba = false;
      return;
    }
    limpaPagamento(antes);
  }
  e_->AbaAtual = Aba;
  if (Aba == 0 || Aba == 1) limpaPagamento(Aba);
  if (Aba == 0) Grid_Clientes->setRowCount(0);  // showing the first tab closes the customer list too
  if (Aba == 2) LeRecebimentosDoDia();
  AtualizaStatus();
}

bool TFrmRecebimento::eventFilter(QObject* Objeto, QEvent* Evento) {
  // A search field is emptied when the focus enters it, but not when the window becomes active
  // again or a popup closes. Coming back from another window or from the context menu thus keeps
  // the text.
  if (Evento->type() == QEvent::FocusIn && static_cast<QFocusEvent*>(Evento)->reason() != Qt::ActiveWindowFocusReason &&
      static_cast<QFocusEvent*>(Evento)->reason() != Qt::PopupFocusReason) {
    for (QLineEdit* e : {Edit_Codigo, Edit_Nome, Edit_NumeroPedido, Edit_NumeroDuplicata})
      if (Objeto == e) e->clear();
  }
  // Down arrow opens the second tab's payment-form list.
  if (Objeto == Combo_FormaPag1 && Evento->type() == QEvent::KeyPress &&
      static_cast<QKeyEvent*>(Evento)->key() == Qt::Key_Down) {
    Combo_FormaPag1->showPopup();
    return true;
  }
  return plat::Form::eventFilter(Objeto, Evento);
}

void TFrmRecebimento::formKeyDown(plat::FormKey& Key) {
  // Enter in "DATA PAGAMENTO" confirms the date.
  QWidget* foco = focusWidget();
  // The focus may sit on a child of the date field, such as its inner line editor, so descendants
  // are accepted too.
  if (Key.isEnter() && foco && (foco == Edit_DataPagamento || Edit_DataPagamento->isAncestorOf(foco))) {
    Key.handled = true;
    MudaDataPagamento();
  }
  // Enter in a search field runs its search (an empty text does nothing).
  if (Key.isEnter()) {
    // Pairs each search field with the method Enter runs for it. A new search field needs an entry
    // here as well as in the constructor's loop, which gives it upper case and clearing.
    const std::pair<QLineEdit*, void (TFrmRecebimento::*)()> buscas[] = {
        {Edit_Codigo, &TFrmRecebimento::BuscaPorCodigo},
        {Edit_Nome, &TFrmRecebimento::BuscaPorNome},
        {Edit_NumeroPedido, &TFrmRecebimento::BuscaNotasPorNumero},
        {Edit_NumeroDuplicata, &TFrmRecebimento::BuscaDuplicatasPorNumero}};
    for (const auto& [campo, busca] : buscas)
      if (foco == campo) {
        Key.handled = true;
        (this->*busca)();
        return;
      }
    // Enter in a payment value moves on, and the click it may bring onto "PAGAR" does not pay.
    for (QLineEdit* v : {Edit_ValorPagamento, Edit_ValorPagamento1, Edit_Dinheiro, Edit_Cheque, Edit_Cartao,
                         Edit_Dinheiro1, Edit_Cheque1, Edit_Cartao1})
      if (foco == v) e_->PagamentoPorEnter = true;
  }
  // Enter on the customers found chooses the customer, while no payment is in progress.
  if (Key.isEnter() && foco == Grid_Clientes && !Panel_Pagamento->isEnabled() && Grid_Clientes->rowCount() > 0) {
    Key.handled = true;
    EscolheCliente();
  }
}

// Starts the payment of the marked items, proposing their full total as the amount. The search
// fields are locked so the customer cannot change underneath. Saving the choice again renews the
// totals and drops any discount or interest agreed before, since those referred to the earlier
// marks.
void TFrmRecebimento::SalvarEscolha() {
  const TTotaisEscolha t = TotaisEscolha(e_->Notas, e_->Duplicatas);
  Edit_TotalNotas->setText(Valor(t.Notas));
  Edit_TotalFaturas->setText(Valor(t.Duplicatas));
  Edit_TotalAPagar->setText(Valor(t.Total()));
  Edit_ValorPagamento->setText(Valor(t.Total()));
  Edit_DataCaixa->setDate(e_->DataCaixa);
  Panel_Pagamento->setEnabled(true);
  Edit_Codigo->setEnabled(false);
  Edit_Nome->setEnabled(false);
  e_->Acerto = TEstadoAcerto();
  // Has to follow the reset of Acerto, which would otherwise wipe the automatic interest just
  // taken.
  e_->Acerto.JurosAutomaticos = TomaJurosPorCliente(e_->Notas, e_->Duplicatas);
  const bool master = UsuarioMaster == QLatin1String("S");
  // Changing the cash date is reserved to a master user; anyone else goes straight to the payment
  // form.
  Edit_DataCaixa->setReadOnly(!master);
  if (master)
    Edit_DataCaixa->setFocus();
  else
    Combo_FormaPag->setFocus();
}

namespace {
// Fills the payment's form and kinds from the panel; false (with the warning shown) when refused.
bool PreparaPagamento(plat::Connection& c, TPagamento& p, QComboBox* Forma, QLineEdit* ValorP, QLineEdit* Din,
                      QLineEdit* Chq, QLineEdit* Car, const QString& MensagemVazio) {
  const TFormasPagamento formas = IdentificaFormasPagamento(c, Forma->currentText());
  const auto P = LeValor(ValorP);
  // The split matters for a form of two kinds or more, as a single kind takes the whole amount.
  // The fields go in as optionals, so the check can tell a blank one from a zero, while a blank
  // total counts as 0.
  if (formas.N >= 2 && !SomaDasFormasConfere(formas, P.value_or(Decimal()), Din ? LeValor(Din) : std::nullopt,
                                              Chq ? LeValor(Chq) : std::nullopt, Car ? LeValor(Car) : std::nullopt)) {
    plat::ShowWarning(
        QStringLiteral("A soma dos valores de cada Tipo de Pagamento está diferente do valor Total Pago!"));
    if (Din) Din->setFocus();
    return false;
  }
  // A blank amount is refused here, but a typed 0 passes; the later check of the value to spread
  // decides on that.
  if (Forma->currentIndex() < 0 || !P) {
    plat::ShowWarning(MensagemVazio);
    Forma->setFocus();
    return false;
  }
  p.CdFormaPag = Forma->currentData().toInt();
  p.Formas = formas;
  p.P = *P;
  if (Din) p.Dinheiro = LeValor(Din).value_or(Decimal());
  if (Chq) p.Cheque = LeValor(Chq).value_or(Decimal());
  if (Car) p.Cartao = LeValor(Car).value_or(Decimal());
  // Taken when the user presses pay, before the cheque, card and account dialogs open, so time
  // spent in them does not move the payment's hour.
  p.Hora = plat::Clock::Time();
  p.CdUsuario = CdUsuarioLogado;
  p.CdFunc = CdFuncLogado;
  return true;
}

}  // namespace

void TFrmRecebimento::MostraPaineisFormas(int Aba) {
  QComboBox* forma = Aba == 0 ? Combo_FormaPag : Combo_FormaPag1;
  const TFormasPagamento f =
      forma->currentIndex() < 0 ? TFormasPagamento() : IdentificaFormasPagamento(Conexao(), forma->currentText());
  // The panels serve to split an amount, so they appear when the form mixes at least two kinds. A
  // form of cash alone shows none and uses "VALOR PAGAMENTO" whole.
  const bool varias = f.N >= 2;
  (Aba == 0 ? Panel_Dinheiro : Panel_Dinheiro1)->setVisible(varias && f.Dinheiro);
  (Aba == 0 ? Panel_Cheque : Panel_Cheque1)->setVisible(varias && f.Cheque);
  (Aba == 0 ? Panel_Cartao : Panel_Cartao1)->setVisible(varias && f.Cartao);
}

namespace {
// Leaving a kind field of a two-kind form: the field Destino gets P less the kind's amount.
void PreencheResto(plat::Connection& c, QComboBox* Forma, QLineEdit* ValorP, QLineEdit* Origem,
                   const std::initializer_list<std::pair<bool TFormasPagamento::*, QLineEdit*>>& Destinos) {
  if (Forma->currentIndex() < 0) return;
  const TFormasPagamento f = IdentificaFormasPagamento(c, Forma->currentText());
  const auto P = LeValor(ValorP);
  const auto v = LeValor(Origem);
  // Without both the total and the kind's amount there is nothing to subtract, and the other
  // fields keep their text.
  if (!P || !v) return;
  // With 100,00 to pay and 30,00 typed as cash on a cash and cheque form, the cheque field gets
  // 70,00. When no rest is returned, the fields stay as they are.
  const auto resto = RestoAposDinheiro(f, *P, *v);
  if (!resto) return;
  for (const auto& [tem, campo] : Destinos)
    if (f.*tem) campo->setText(Valor(*resto));
}
}  // namespace

void TFrmRecebimento::SaiDoDinheiro(int Aba) {
  const bool a = Aba == 0;
  PreencheResto(Conexao(), a ? Combo_FormaPag : Combo_FormaPag1, a ? Edit_ValorPagamento : Edit_ValorPagamento1,
                a ? Edit_Dinheiro : Edit_Dinheiro1,
                {{&TFormasPagamento::Cheque, a ? Edit_Cheque : Edit_Cheque1},
                 {&TFormasPagamento::Cartao, a ? Edit_Cartao : Edit_Cartao1}});
}

void TFrmRecebimento::SaiDoCheque(int Aba) {
  // With two kinds the rest after the cheque is the card's.
  const bool a = Aba == 0;
  // The cash field is not a destination, so leaving the cheque field does not overwrite cash
  // already typed. On a cash and cheque form this call changes nothing.
  PreencheResto(Conexao(), a ? Combo_FormaPag : Combo_FormaPag1, a ? Edit_ValorPagamento : Edit_ValorPagamento1,
                a ? Edit_Cheque : Edit_Cheque1, {{&TFormasPagamento::Cartao, a ? Edit_Cartao : Edit_Cartao1}});
}

// Asks which account receives one kind's amount and queues the credit in Pagamento; the call that
// pays receives it from there. When the configuration does not use accounts it succeeds without
// asking. An account of 0 means none was chosen, and the false result makes the caller give up the
// payment.
bool TFrmRecebimento::LancaMovimentoCredito(TPagamento& Pagamento, const QString& Texto, QChar Forma) {
  if (!e_->Config.UsaRecursoLancarCaixa) return true;
  const int conta = EscolheCaixa(Conexao());
  if (conta == 0) return false;
  Pagamento.Creditos.push_back({conta, Texto, ValorDaForma(Pagamento, Forma)});
  return true;
}

namespace {
// The kinds of one payment, in the order cash, cheques, card; Doc names the item paid by document
// (empty by customer).
bool ColetaFormas(TFrmRecebimento& f, plat::Connection& c, TPagamento& p, const QString& Nome, const QString& CpfCnpj,
                  const QDate& DataCaixa, const QString& Doc) {
  // Starts from empty lists so that the payment carries just what this run of dialogs collects. A
  // false result at any later step abandons the payment before the paying call, so a partly filled
  // TPagamento is simply dropped.
  p.Cheques.clear();
  p.CartaoDados.reset();
  p.Creditos.clear();
  if (p.Formas.Dinheiro && !f.LancaMovimentoCredito(p, TextoCreditoDinheiro(Doc), 'D')) return false;
  if (p.Formas.Cheque) {
    TLancamentoCheques l;
    // The share of the amount paid by cheque, not the payment's total: on a mixed form the cash
    // and card parts are left out.
    l.ValorEmCheque = ValorDaForma(p, 'X');
    l.CdCliente = p.CdCliente;
    l.Nome = Nome;
    l.CpfCnpj = CpfCnpj;
    l.DataCaixa = DataCaixa;
    l.VariasFormas = p.Formas.N >= 2;
    plat::ShowModal(new TFrmRecebimentoCheque(c, l));
    // The dialog works on l, so the cheques are complete once ShowModal has returned. The account
    // is asked for after that, once for all the cheques together.
    p.Cheques = l.Cheques;
    if (!f.LancaMovimentoCredito(p, TextoCreditoCheque(Doc), 'X')) return false;
  }
  if (p.Formas.Cartao) {
    TCartaoRecebido k;
    k.ValorTotal = ValorDaForma(p, 'C');
    // Zero instalments means the card was not filled in, and the test after the dialog depends on
    // this starting value.
    k.NumParcelas = 0;
    plat::ShowModal(new TFrmRecebimentoCartao(k));
    // The dialog does not close without its fields; a count below 1 never gets here.
    if (k.NumParcelas < 1 || k.CreditoDebito.isEmpty()) return false;
    p.CartaoDados = k;
    if (!f.LancaMovimentoCredito(p, TextoCreditoCartao(k.CreditoDebito, Doc), 'C')) return false;
  }
  return true;
}
}  // namespace

bool TFrmRecebimento::GravaFormasPagamento(TPagamento& Pagamento, const QString& Nome, const QString& CpfCnpj) {
  return ColetaFormas(*this, Conexao(), Pagamento, Nome, CpfCnpj, e_->DataCaixa, {});
}

bool TFrmRecebimento::GravaFormasPagamentoItem(TPagamento& Pagamento) {
  // Requires a chosen document; Bt_Pagar1Click returns early without one. Name and CPF/CNPJ come
  // from the document, because no customer is selected on the second tab.
  const TItemRecebimento& i = *e_->Escolhido;
  return ColetaFormas(*this, Conexao(), Pagamento, i.NomeCliente, i.CpfCnpj, e_->DataCaixa, DocumentoDoItem(i));
}

void TFrmRecebimento::bt_pagarClick() {
  // The Enter that moved the focus onto the button does not pay.
  if (e_->PagamentoPorEnter) {
    e_->PagamentoPorEnter = false;
    return;
  }
  TPagamento p;
  if (!PreparaPagamento(Conexao(), p, Combo_FormaPag, Edit_ValorPagamento, Edit_Dinheiro, Edit_Cheque, Edit_Cartao,
                        QStringLiteral(" Preencha os campo [Forma Pagamento e Valor Pagamento]")))
    return;
  // The amount that reaches the items, worked out from the value paid together with the agreed
  // discount and extra interest. The limits are checked against this figure, not against the money
  // handed over.
  const Decimal R = ValorASpalhar(p.P, e_->Acerto.DescontoAcerto, e_->Acerto.JurosExtraAcerto);
  const QString recusa = ValidaValorPago(R, e_->Notas, e_->Duplicatas);
  if (!recusa.isEmpty()) {
    plat::ShowWarning(recusa);
    return;
  }
  p.CdCliente = e_->CdCliente;
  // The cash date rules, and "DATA PAGAMENTO" steps in if that field holds no valid date.
  p.Data = Edit_DataCaixa->date().isValid() ? Edit_DataCaixa->date() : Edit_DataPagamento->date();
  p.DescontoAcerto = e_->Acerto.DescontoAcerto;
  p.JurosExtraAcerto = e_->Acerto.JurosExtraAcerto;
  p.JurosAutomaticos = e_->Acerto.JurosAutomaticos;
  // Runs after the checks, so the user does not go through the cheque and card dialogs for an
  // amount that would be refused. Giving up in a dialog returns with the panel and its entries
  // intact.
  if (!GravaFormasPagamento(p, e_->NomeCliente, e_->CpfCnpj)) return;
  TResultadoPagamento r;
  try {
    r = PagaPorCliente(Conexao(), p, e_->Notas, e_->Duplicatas, e_->Config);
  } catch (const TCaixaFechado& e) {
    caixaFechado(e);
    return;  // the panel keeps the entries
  } catch (const TItemAlterado&) {
    plat::ShowWarning(MensagemItemAlterado);
    // Nothing was stored: the payment starts again on the customer's items read again.
    CancelaPagamento();
    // Works because CancelaPagamento has disabled the panel, which EscolheCliente requires, while
    // the customer grid still holds its current row.
    EscolheCliente();
    return;
  } catch (const plat::DbError& e) {
    plat::ShowWarning(TextoFalhaGravacao(e));
    return;  // the panel keeps the entries
  }
  plat::ShowInformation(r.Texto);
  const int cliente = e_->CdCliente;
  // After a successful payment this serves to clear the tab. What the receipt and the points
  // message need is in r, which the clearing does not touch.
  CancelaPagamento();
  if (plat::AskYesNo(QStringLiteral("Imprime Recibo?"))) ImprimeRecibo(r);
  // The customer list read again and the customer found in it.
  if (!e_->UltimaBusca.isEmpty()) {
    // Only the first character tells the kind of search, so "NCASA" is the name search "CASA" even
    // though its text starts with C.
    const QString t = e_->UltimaBusca.mid(1);
    MostraClientes(Grid_Clientes, e_->UltimaBusca.startsWith('C') ? BuscaClientesPorCodigo(Conexao(), t)
                                                                   : BuscaClientesPorNome(Conexao(), t));
    // MostraClientes has selected the first row. If the customer is no longer in the result, that
    // selection remains.
    for (int l = 0; l < Grid_Clientes->rowCount(); ++l)
      if (Grid_Clientes->item(l, 0)->text().toInt() == cliente) Grid_Clientes->selectRow(l);
  }
  if (r.Pontuou) plat::ShowInformation(QStringLiteral("Pontuação gerada com sucesso!"));
}

void TFrmRecebimento::BuscaNotasPorNumero() {
  // A blank number leaves the previous result in place. Otherwise list and grid are refilled
  // together, row i showing element i, which is how PagaDocumento finds the note of the current
  // row.
  if (Edit_NumeroPedido->text().trimmed().isEmpty()) return;
  e_->NotasNumero = NotasPorNumero(Conexao(), Edit_NumeroPedido->text().trimmed().toUpper(), e_->Config,
                                   plat::Clock::Date());
  Grid_NotasNumero->setRowCount(int(e_->NotasNumero.size()));
  for (int i = 0; i < int(e_->NotasNumero.size()); ++i) {
    const auto& n = e_->NotasNumero[std::size_t(i)];
    // A note without a sales order has code 0 here and shows an empty cell instead of a zero.
    Celula(Grid_NotasNumero, i, 0, n.CdPedidoVenda ? QString::number(n.CdPedidoVenda) : QString());
    Celula(Grid_NotasNumero, i, 1, n.NumeroOS);
    Celula(Grid_NotasNumero, i, 2, n.NomeCliente);
    Celula(Grid_NotasNumero, i, 3, n.CpfCnpj);
    Celula(Grid_NotasNumero, i, 4, n.DtNota.toString("dd/MM/yyyy"));
    Celula(Grid_NotasNumero, i, 5, Valor(n.Valor));
    Celula(Grid_NotasNumero, i, 6, Valor(n.E.Falta));
    Celula(Grid_NotasNumero, i, 7, Valor(n.E.JurosTotalPago));
  }
  if (!e_->NotasNumero.empty()) Grid_NotasNumero->selectRow(0);
}

void TFrmRecebimento::BuscaDuplicatasPorNumero() {
  // Same rule as for the notes: a blank number changes nothing, and PagaDocumento and F9 depend on
  // the rows matching the list.
  if (Edit_NumeroDuplicata->text().trimmed().isEmpty()) return;
  e_->DuplicatasNumero = DuplicatasPorNumero(Conexao(), Edit_NumeroDuplicata->text().trimmed().toUpper(), e_->Config,
                                             plat::Clock::Date());
  Grid_DuplicatasNumero->setRowCount(int(e_->DuplicatasNumero.size()));
  for (int i = 0; i < int(e_->DuplicatasNumero.size()); ++i) {
    const auto& d = e_->DuplicatasNumero[std::size_t(i)];
    Celula(Grid_DuplicatasNumero, i, 0, d.NumDuplicata);
    Celula(Grid_DuplicatasNumero, i, 1, d.NomeCliente);
    Celula(Grid_DuplicatasNumero, i, 2, d.CpfCnpj);
    Celula(Grid_DuplicatasNumero, i, 3, d.DtMontagem.toString("dd/MM/yyyy"));
    Celula(Grid_DuplicatasNumero, i, 4, d.DtVencimento.toString("dd/MM/yyyy"));
    Celula(Grid_DuplicatasNumero, i, 5, Valor(d.Valor));
    Celula(Grid_DuplicatasNumero, i, 6, Valor(d.E.Falta));
    Celula(Grid_DuplicatasNumero, i, 7, Valor(d.E.JurosTotalPago));
  }
  if (!e_->DuplicatasNumero.empty()) Grid_DuplicatasNumero->selectRow(0);
}

// Starts paying the selected note ('N') or duplicate ('F'). The document is read again because the
// list may be old: if it can no longer be read, the user is warned and nothing starts. The row
// index is tested against the list, which may be empty.
void TFrmRecebimento::PagaDocumento(QChar Tipo) {
  if (Panel_Pagamento1->isEnabled()) return;
  const TItens& lista = Tipo == 'N' ? e_->NotasNumero : e_->DuplicatasNumero;
  const int l = (Tipo == 'N' ? Grid_NotasNumero : Grid_DuplicatasNumero)->currentRow();
  if (l < 0 || l >= int(lista.size())) return;
  auto item = LeItem(Conexao(), Tipo, lista[std::size_t(l)].Codigo);
  if (!item) {
    plat::ShowWarning(MensagemItemAlterado);
    return;
  }
  e_->Acerto = TEstadoAcerto();
  // Comes after the reset of Acerto, which would erase it, and before the item is stored in
  // Escolhido, so that the copy kept, the amount proposed and the interest belong together.
  e_->Acerto.JurosAutomaticos = TomaJurosDocumento(*item, lista[std::size_t(l)]);
  e_->Acerto.TipoDocumentoPago = Tipo;
  e_->Acerto.ModoAcerto = 2;
  e_->Escolhido = item;
  // Proposes the whole amount still owed; the user may lower it, and ValidaValorPagoDocumento
  // judges the result when paying.
  Edit_ValorPagamento1->setText(Valor(item->E.Falta));
  Edit_DataCaixa1->setDate(e_->DataCaixa);
  Edit_DataCaixa1->setReadOnly(UsuarioMaster != QLatin1String("S"));
  Panel_Pagamento1->setEnabled(true);
  Edit_NumeroPedido->setEnabled(false);
  Edit_NumeroDuplicata->setEnabled(false);
}

void TFrmRecebimento::Bt_Pagar1Click() {
  if (e_->PagamentoPorEnter) {
    e_->PagamentoPorEnter = false;
    return;
  }
  if (!e_->Escolhido) return;
  TPagamento p;
  if (!PreparaPagamento(Conexao(), p, Combo_FormaPag1, Edit_ValorPagamento1, Edit_Dinheiro1, Edit_Cheque1, Edit_Cartao1,
                        QStringLiteral(" Preencha os campos [Forma Pagamento e Valor Pagamento]")))
    return;
  // As on the first tab, the value after discount and extra interest is what gets checked, here
  // against a single document.
  const Decimal R = ValorASpalhar(p.P, e_->Acerto.DescontoAcerto, e_->Acerto.JurosExtraAcerto);
  const QString recusa = ValidaValorPagoDocumento(R, *e_->Escolhido);
  if (!recusa.isEmpty()) {
    plat::ShowWarning(recusa);
    Edit_ValorPagamento1->setFocus();
    return;
  }
  p.Data = Edit_DataCaixa1->date().isValid() ? Edit_DataCaixa1->date() : Edit_DataPagamento->date();
  p.DescontoAcerto = e_->Acerto.DescontoAcerto;
  p.JurosExtraAcerto = e_->Acerto.JurosExtraAcerto;
  p.JurosAutomaticos = e_->Acerto.JurosAutomaticos;
  p.CdCliente = e_->Escolhido->CdCliente;
  if (!GravaFormasPagamentoItem(p)) return;
  TResultadoPagamento r;
  try {
    r = PagaPorDocumento(Conexao(), p, *e_->Escolhido, e_->Config);
  } catch (const TCaixaFechado& e) {
    caixaFechado(e);
    return;
  } catch (const TItemAlterado&) {
    plat::ShowWarning(MensagemItemAlterado);
    // The numbers are saved first because CancelaPagamento empties both fields and moves the focus
    // into the first, which clears it too. Both searches then run again, since the items listed
    // may be out of date; a field that was blank makes its search do nothing.
    const QString pedido = Edit_NumeroPedido->text(), dupl = Edit_NumeroDuplicata->text();
    CancelaPagamento();
    Edit_NumeroPedido->setText(pedido);
    Edit_NumeroDuplicata->setText(dupl);
    BuscaNotasPorNumero();
    BuscaDuplicatasPorNumero();
    return;
  } catch (const plat::DbError& e) {
    plat::ShowWarning(TextoFalhaGravacao(e));
    return;
  }
  plat::ShowInformation(r.Texto);
  // Read before CancelaPagamento, which resets Acerto and with it the document's type. The type
  // then decides the wording of the question and which of the two lists is searched again.
  const QChar tipo = e_->Acerto.TipoDocumentoPago;
  const QString pedido = Edit_NumeroPedido->text(), dupl = Edit_NumeroDuplicata->text();
  CancelaPagamento();
  Edit_NumeroPedido->setText(pedido);
  Edit_NumeroDuplicata->setText(dupl);
  if (plat::AskYesNo(tipo == 'N' ? QStringLiteral("Imprimir Recibo?") : QStringLiteral("Imprime Recibo")))
    ImprimeRecibo(r);
  if (tipo == 'N') BuscaNotasPorNumero(); else BuscaDuplicatasPorNumero();
  if (r.Pontuou) plat::ShowInformation(QStringLiteral("Pontuação gerada com sucesso!"));
}

void TFrmRecebimento::ImprimeRecibo(const TResultadoPagamento& Resultado) {
  const TDadosRecibo dados = LeDadosRecibo(Conexao(), Resultado.CdRecebimento, Resultado.Liquidados);
  // The payment is already stored when the receipt is printed, so a printing failure ends in a
  // warning and does not affect it.
  try {
    // The quick sale's small printer takes the text receipt; otherwise the page receipt in preview.
    if (e_->Config.ImpressoraVendaRapida == QLatin1String("I"))
      ImprimeReciboTexto(dados, this);
    else
      TFrmImpRecibo::Visualiza(dados, this);
  } catch (const std::exception&) {
    plat::ShowWarning(QStringLiteral("Não foi possível imprimir o recibo!"));
  }
}

void TFrmRecebimento::CancelaPagamento() {
  // Any tab but the second counts as the first. The tab on display decides, so callers must still
  // be on the tab whose payment they end.
  const int aba = PageControl->currentIndex() == 1 ? 1 : 0;
  limpaPagamento(aba);
  if (aba == 0) Edit_Codigo->setFocus(); else Edit_NumeroPedido->setFocus();
}

void TFrmRecebimento::LeRecebimentosDoDia() {
  // The day is the one in "DATA PAGAMENTO", matched against the receipt's cash date. The LEFT
  // JOINs keep receipts whose customer, form or user is not found, so the day's total does not
  // lose them.
  const auto linhas = Conexao().query(
      "SELECT R.CDRECEBIMENTO, R.HORA, C.NOME, F.DESCRICAO, R.DTPAGAMENTO, R.VALORTOTAL, R.DESCONTO, R.JUROS, U.NOME"
      " FROM RECEBIMENTO R LEFT JOIN CLIENTE C ON C.CDCLIENTE = R.CDCLIENTE"
      " LEFT JOIN FORMAPAG F ON F.CDFORMAPAG = R.CDFORMAPAG LEFT JOIN USUARIO U ON U.CDUSUARIO = R.CDUSUARIO"
      " WHERE R.PEDIDO = 'N' AND R.DATA = :D ORDER BY R.DATA, R.HORA",
      {{"D", Edit_DataPagamento->date()}});
  Grid_Recebimentos->setRowCount(int(linhas.size()));
  e_->Recebimentos.clear();
  Decimal total;
  for (int i = 0; i < int(linhas.size()); ++i) {
    const auto& r = linhas[std::size_t(i)];
    // Filled in step with the rows, so the current row leads to the receipt's code for its items
    // and for the reversal.
    e_->Recebimentos.push_back(int(r[0].asInt()));
    Celula(Grid_Recebimentos, i, 0, r[1].asTime().toString("hh:mm:ss"));
    Celula(Grid_Recebimentos, i, 1, r[2].asString());
    Celula(Grid_Recebimentos, i, 2, r[3].asString());
    Celula(Grid_Recebimentos, i, 3, r[4].asDate().toString("dd/MM/yyyy"));
    Celula(Grid_Recebimentos, i, 4, Valor(r[5].asDecimal()));
    Celula(Grid_Recebimentos, i, 5, Valor(r[6].asDecimal()));
    Celula(Grid_Recebimentos, i, 6, Valor(r[7].asDecimal()));
    Celula(Grid_Recebimentos, i, 7, r[8].asString());
    total += r[5].asDecimal();
  }
  if (!linhas.empty()) Grid_Recebimentos->selectRow(0);
  // Called directly because selecting a row does not signal a change when the current cell stays
  // the same, and an empty day selects nothing; the items of a former receipt would remain on
  // screen.
  LeItensDoRecebimento();
  Edit_TotalPagamento->setText(Valor(total));
}

void TFrmRecebimento::LeItensDoRecebimento() {
  const int l = Grid_Recebimentos->currentRow();
  // With no current receipt the code is 0 and both queries run with it, which clears the item
  // grids unless a receipt bears that code.
  const int rec = l >= 0 && l < int(e_->Recebimentos.size()) ? e_->Recebimentos[std::size_t(l)] : 0;
  const auto notas = Conexao().query(
      "SELECT N.CDPEDIDOVENDA, N.NUMEROOS, N.DTNOTA, N.VALOR, I.VALOR, N.FALTA FROM ITENSRECEBIMENTO I"
      " JOIN NOTA N ON N.CDNOTA = I.CDNOTA WHERE I.CDRECEBIMENTO = :R ORDER BY I.CDITEMRECEBIMENTO",
      {{"R", rec}});
  Grid_ItensNotas->setRowCount(int(notas.size()));
  for (int i = 0; i < int(notas.size()); ++i) {
    const auto& r = notas[std::size_t(i)];
    // Three amounts that are easily confused: the note's own value, the part this receipt paid,
    // and what the note lacks now. The last comes from the note, so later payments change it.
    const QStringList t{r[0].isNull() ? QString() : r[0].asString(), r[1].asString(),
                        r[2].isNull() ? QString() : r[2].asDate().toString("dd/MM/yyyy"), Valor(r[3].asDecimal()),
                        Valor(r[4].asDecimal()), Valor(r[5].asDecimal())};
    for (int c = 0; c < t.size(); ++c) Celula(Grid_ItensNotas, i, c, t[c]);
  }
  const auto dupls = Conexao().query(
      "SELECT D.NUMDUPLICATA, D.DTVENCIMENTO, D.VALOR, I.VALOR, D.FALTA, D.CDDUPLICATADAFATURA FROM ITENSRECEBIMENTO I"
      " JOIN DUPLICATADAFATURA D ON D.CDDUPLICATADAFATURA = I.CDDUPLICATADAFATURA WHERE I.CDRECEBIMENTO = :R"
      " ORDER BY I.CDITEMRECEBIMENTO",
      {{"R", rec}});
  Grid_ItensDuplicatas->setRowCount(int(dupls.size()));
  e_->DuplicatasDoRecebimento.clear();
  for (int i = 0; i < int(dupls.size()); ++i) {
    const auto& r = dupls[std::size_t(i)];
    const QStringList t{r[0].asString(), r[1].isNull() ? QString() : r[1].asDate().toString("dd/MM/yyyy"),
                        Valor(r[2].asDecimal()), Valor(r[3].asDecimal()), Valor(r[4].asDecimal())};
    for (int c = 0; c < t.size(); ++c) Celula(Grid_ItensDuplicatas, i, c, t[c]);
    // The sixth column of the query is not shown; it is kept so that "Mostrar Pedidos da Fatura"
    // can find the duplicate by row.
    e_->DuplicatasDoRecebimento.push_back(int(r[5].asInt()));
  }
  if (!dupls.empty()) Grid_ItensDuplicatas->selectRow(0);
}

void TFrmRecebimento::EstornarRecebimentoClick() {
  const int l = Grid_Recebimentos->currentRow();
  if (l < 0 || l >= int(e_->Recebimentos.size())) return;
  const int cd = e_->Recebimentos[std::size_t(l)];
  // An empty text means the reversal is allowed. This is settled before the confirmation, so the
  // user is not asked about something that would then be refused.
  const QString recusa = MotivoRecusaEstorno(Conexao(), cd, CdUsuarioLogado, UsuarioMaster == QLatin1String("S"));
  if (!recusa.isEmpty()) {
    plat::ShowWarning(recusa);
    return;
  }
  if (!plat::AskYesNo(PerguntaEstorno(Conexao(), cd))) return;
  try {
    // A result above 0 means points were taken back, which is worth telling the user; otherwise
    // the reversal ends without a message.
    if (EstornaRecebimento(Conexao(), cd, e_->Config, CdFuncLogado, CdUsuarioLogado) > 0)
      plat::ShowInformation(QStringLiteral("Pontuação apagada com sucesso!"));
  } catch (const TCaixaFechado& e) {
    caixaFechado(e);
  } catch (const std::exception& e) {
    plat::ShowWarning(TextoFalhaGravacao(e));
  }
  // Read again even after a failure, since the list may have been out of date when the reversal
  // was refused.
  LeRecebimentosDoDia();
}

void TFrmRecebimento::keyPressEvent(QKeyEvent* e) {
  const int aba = PageControl->currentIndex();
  // True when the current tab has no payment in progress; the third tab has no payment panel and
  // counts as free. Searching and choosing need it true, F8 needs it false.
  const bool livre = aba == 0 ? !Panel_Pagamento->isEnabled() : aba == 1 ? !Panel_Pagamento1->isEnabled() : true;
  // Tested ahead of the switch, which looks at the key alone and would treat Ctrl+F10 as a plain
  // F10.
  if (e->key() == Qt::Key_F10 && (e->modifiers() & Qt::ControlModifier)) {
    BuscaBiometrica();
    return;
  }
  switch (e->key()) {
    case Qt::Key_F4:
      if (aba == 0 && livre) Edit_Codigo->setFocus();
      if (aba == 1 && livre) Edit_NumeroPedido->setFocus();
      return;
    case Qt::Key_F5:
      if (aba == 1 && livre && e_->Config.PanelDuplicatas) Edit_NumeroDuplicata->setFocus();
      return;
    case Qt::Key_F8:
      if (aba <= 1 && !livre) CancelaPagamento();
      return;
    case Qt::Key_F9:
      if (aba == 1 && livre && e_->Config.PanelDuplicatas) {
        const int l = Grid_DuplicatasNumero->currentRow();
        if (l >= 0 && l < int(e_->DuplicatasNumero.size()))
          MostraNotasDaFatura(Conexao(), e_->DuplicatasNumero[std::size_t(l)], false);
      }
      return;
    case Qt::Key_F10:
      // livre was worked out before this call, so the two F10 cases of the first tab exclude each
      // other and a single key press does not open the chooser twice.
      if (aba == 0 && livre && Grid_Clientes->rowCount() > 0) EscolheCliente();
      // The customer's notes chosen already: the chooser again, with the marks as they stand.
      if (aba == 0 && !livre) MostraEscolhaNotas();
      if (aba == 1 && livre) PagaDocumento('N');
      return;
    case Qt::Key_F11:
      if (aba == 1 && livre && e_->Config.PanelDuplicatas) PagaDocumento('F');
      return;
    case Qt::Key_F12:
      if (aba == 2) EstornarRecebimentoClick();
      return;
    case Qt::Key_Escape:
      // Goes through closeEvent, so Escape during a payment still asks before anything is lost.
      close();
      return;
    default:
      plat::Form::keyPressEvent(e);
  }
}

void TFrmRecebimento::closeEvent(QCloseEvent* e) {
  // Looks at both panels, whichever tab is on display. Ignoring the event keeps the window open
  // with its entries.
  if ((Panel_Pagamento->isEnabled() || Panel_Pagamento1->isEnabled()) &&
      !plat::AskYesNo(MensagemAlterando + "\n" + QStringLiteral("Deseja realmente cancelar o recebimento?"))) {
    e->ignore();
    return;
  }
  plat::Form::closeEvent(e);
}
