/*
 * Lists paid duplicates joined to the receipts that paid them, and keeps a total of the rows on
 * view. Abre is where the query is opened, reached by picking "TODAS" or by "Pesquisar" with both
 * dates filled in. It also wipes what an earlier grid search left on Q_Faturas, so each new list
 * starts whole. Whatever changes the visible rows has to be followed by Totaliza, because the text
 * of Lb_Total is what ImprimirClick hands to the report.
 */
#include "norvane/receivables/UFaturasPagas.h"

#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <set>

#include "norvane/core/UBuscaNaGrade.h"
#include "norvane/core/UCadastroBase.h"
#include "norvane/core/U_FabricaFormularios.h"
#include "norvane/core/U_Principal.h"
#include "norvane/core/U_RotinasCadastro.h"
#include "norvane/receivables/UImpFaturasPagas.h"
#include "norvane/receivables/U_ImpressaoFinanceiro.h"
#include "norvane/receivables/U_TelasDeRelatorio.h"
#include "platform/db/Connection.h"
#include "platform/sys/Clock.h"
#include "platform/ui/DBDateEdit.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Panel.h"

namespace {

REGISTRA_FORMULARIO(TFrmFaturasPagas);

// Heights of Painel_Pesquisa with the search row closed and open. The constructor starts with the
// closed one, and Lb_LocalizarClick passes both to the routine that switches them.
constexpr int AlturaFechada = 76;
constexpr int AlturaAberta = 117;
const QString Titulo = QStringLiteral("FATURAS PAGAS");

}  // namespace

// The %1 becomes the date condition or nothing, so the two parameters exist only when Periodo is
// true, and BETWEEN includes both end dates. CDRECEBIMENTO is among the selected columns, so
// DISTINCT merges only repeated items of one duplicate within one receipt: a duplicate paid in
// receipts 7 and 9 still gives two rows.
QString SqlFaturasPagas(bool Periodo) {
  return QStringLiteral(
             "SELECT DISTINCT F.CDFATURA, F.CDCLIENTE, C.NOME, D.NUMDUPLICATA, R.DTPAGAMENTO, D.VALOR, D.PAGO,"
             " C.CPF_CNPJ, D.DTVENCIMENTO, D.CDDUPLICATADAFATURA, R.CDRECEBIMENTO FROM DUPLICATADAFATURA D"
             " JOIN FATURA F ON F.CDFATURA = D.CDFATURA JOIN CLIENTE C ON C.CDCLIENTE = F.CDCLIENTE"
             " JOIN ITENSRECEBIMENTO I ON I.CDDUPLICATADAFATURA = D.CDDUPLICATADAFATURA"
             " JOIN RECEBIMENTO R ON R.CDRECEBIMENTO = I.CDRECEBIMENTO WHERE D.PAGO = 'S'%1"
             " ORDER BY C.NOME, R.DTPAGAMENTO, D.NUMDUPLICATA")
      .arg(Periodo ? QStringLiteral(" AND R.DTPAGAMENTO BETWEEN :PDTINICIAL AND :PDTFINAL") : QString());
}

// Without a connection argument the one of FrmPrincipal is used. One of the two must exist before
// a list is opened or printed, as Abre and ImprimirClick dereference conexao_.
TFrmFaturasPagas::TFrmFaturasPagas(plat::Connection* Conexao, QWidget* parent)
    : plat::Form(parent),
      Q_Faturas(nullptr, QStringLiteral("Q_Faturas")),
      conexao_(Conexao ? Conexao : (FrmPrincipal ? &FrmPrincipal->DB_Norvane : nullptr)) {
  setObjectName(QStringLiteral("FrmFaturasPagas"));
  setCaption(QStringLiteral("Faturas Pagas"));
  setDefaultCloseAction(plat::CloseAction::Free);
  Q_Faturas.SetConnection(conexao_);
  Dts_Faturas = new plat::DataSource(&Q_Faturas, this);
  auto* raiz = new QVBoxLayout(this);
  Painel_Pesquisa = new plat::Panel(this);
  auto* lp = new QVBoxLayout(Painel_Pesquisa);
  auto* topo = new QHBoxLayout;
  topo->addWidget(new QLabel(QStringLiteral("PESQUISA"), Painel_Pesquisa));
  CMB_BUSCA = new QComboBox(Painel_Pesquisa);
  CMB_BUSCA->addItems({QStringLiteral("TODAS"), QStringLiteral("DATA DE PAGAMENTO")});
  // Nothing is selected at first, so no query runs on opening, and "Pesquisar" does nothing until
  // an option is picked.
  CMB_BUSCA->setCurrentIndex(-1);
  topo->addWidget(CMB_BUSCA);
  DT_INICIAL = new plat::DBDateEdit(Painel_Pesquisa);
  DT_FINAL = new plat::DBDateEdit(Painel_Pesquisa);
  topo->addWidget(DT_INICIAL);
  topo->addWidget(DT_FINAL);
  DT_INICIAL->hide();
  DT_FINAL->hide();
  Pesquisar = new QPushButton(QStringLiteral("Pesquisar"), Painel_Pesquisa);
  Imprimir = new QPushButton(QStringLiteral("Imprimir"), Painel_Pesquisa);
  Imprimir->setToolTip(QStringLiteral("Imprimir um Movimento"));
  bt_sair = new QPushButton(QStringLiteral("&Sair"), Painel_Pesquisa);
  for (QPushButton* b : {Pesquisar, Imprimir, bt_sair}) topo->addWidget(b);
  topo->addStretch(1);
  lp->addLayout(topo);
  auto* loc = new QHBoxLayout;
  Lb_Localizar = new QLabel(LocalizarFechado, Painel_Pesquisa);
  loc->addWidget(Lb_Localizar);
  loc->addWidget(new QLabel(QStringLiteral("Nº DUPLICATA"), Painel_Pesquisa));
  EDIT_BUSCACODIGO = new QLineEdit(Painel_Pesquisa);
  loc->addWidget(EDIT_BUSCACODIGO);
  loc->addStretch(1);
  lp->addLayout(loc);
  Painel_Pesquisa->setFixedHeight(AlturaFechada);
  raiz->addWidget(Painel_Pesquisa);
  Painel_Faturas = new plat::Panel(this);
  Painel_Faturas->setCaption(Titulo);
  Painel_Faturas->setMinimumHeight(22);
  raiz->addWidget(Painel_Faturas);
  GRID = new plat::DBGrid(this);
  GRID->setDataSource(Dts_Faturas);
  GRID->setColumns({{QStringLiteral("DTVENCIMENTO"), 10, QStringLiteral("DT VENCIMENTO")},
                    {QStringLiteral("DTPAGAMENTO"), 10, QStringLiteral("DT PAGAMENTO *")},
                    {QStringLiteral("NUMDUPLICATA"), 10, QStringLiteral("NUMERO *")},
                    {QStringLiteral("NOME"), 35, QStringLiteral("CLIENTE *")},
                    {QStringLiteral("VALOR"), 12, QStringLiteral("VALOR *")},
                    {QStringLiteral("CPF_CNPJ"), 18, QStringLiteral("CPF/CNPJ")}});
  raiz->addWidget(GRID, 1);
  auto* rodape = new QHBoxLayout;
  rodape->addStretch(1);
  rodape->addWidget(new QLabel(QStringLiteral("TOTAL FATURAS:   R$"), this));
  Lb_Total = new QLabel(Valor2(plat::Decimal()), this);
  rodape->addWidget(Lb_Total);
  raiz->addLayout(rodape);
  // The activated signal comes from user picks only, even of the item already selected. Picking
  // "TODAS" again therefore reloads the list, and the setCurrentIndex inside CMB_BUSCAChange does
  // not call the handler again.
  connect(CMB_BUSCA, qOverload<int>(&QComboBox::activated), this, [this](int i) { CMB_BUSCAChange(i); });
  connect(Pesquisar, &QPushButton::clicked, this, [this] { PesquisarClick(); });
  connect(Imprimir, &QPushButton::clicked, this, [this] { ImprimirClick(); });
  connect(bt_sair, &QPushButton::clicked, this, [this] { close(); });
  connect(GRID, &plat::DataGrid::titleClicked, this, [this](const QString& c) { GRIDTitleButtonClick(c); });
  connect(EDIT_BUSCACODIGO, &QLineEdit::returnPressed, this, [this] { EDIT_BUSCACODIGOKeyPress(); });
  // A QLabel has no clicked signal, so its clicks are caught in eventFilter, as is the focus
  // entering the number edit.
  Lb_Localizar->installEventFilter(this);
  EDIT_BUSCACODIGO->installEventFilter(this);
  AplicaSkin(this);
  resize(900, 540);
}

TFrmFaturasPagas::~TFrmFaturasPagas() {
  Q_Faturas.Close();
  EsvaziaVariavelDoFormulario(this);
}

// The filter, index and caption of the last grid search are reset before the new text is set;
// otherwise the new list would open narrowed or sorted by a search that belonged to the old one.
// The parameters come after SetCommandText, since it is that text which names them, and Totaliza
// comes last because it reads the opened rows.
void TFrmFaturasPagas::Abre(bool Periodo) {
  Q_Faturas.Close();
  Q_Faturas.SetFiltered(false);
  Q_Faturas.SetFilter(QString());
  Q_Faturas.SetIndexFieldNames(QString());
  colunaBusca_.clear();
  Painel_Faturas->setCaption(Titulo);
  Q_Faturas.SetCommandText(SqlFaturasPagas(Periodo));
  if (Periodo) {
    Q_Faturas.ParamByName(QStringLiteral("PDTINICIAL")) = DT_INICIAL->date();
    Q_Faturas.ParamByName(QStringLiteral("PDTFINAL")) = DT_FINAL->date();
  }
  LeNoMesmoInstante(*conexao_, [this] { Q_Faturas.Open(); });
  Totaliza();
}

void TFrmFaturasPagas::CMB_BUSCAChange(int Indice) {
  // Sets the combo as well, so a call from code leaves it in step with the list. PesquisarClick
  // and ImprimirClick decide by this index.
  CMB_BUSCA->setCurrentIndex(Indice);
  if (Indice == 0) {
    // Drops the interval, so switching back to "DATA DE PAGAMENTO" does not bring up the old
    // dates.
    DT_INICIAL->setDate(QDate());
    DT_FINAL->setDate(QDate());
    DT_INICIAL->hide();
    DT_FINAL->hide();
    Abre(false);
  } else if (Indice == 1) {
    // Choosing the interval search only empties the list; the query waits for "Pesquisar". Closing
    // before Totaliza is what brings the total to zero.
    Q_Faturas.Close();
    Totaliza();
    DT_INICIAL->show();
    DT_FINAL->show();
  }
}

bool TFrmFaturasPagas::PesquisarClick() {
  if (CMB_BUSCA->currentIndex() != 1) return false;
  // Both ends are required. The order of the dates is not checked: from 10 March to 1 March,
  // BETWEEN matches nothing and the list opens empty.
  if (DT_INICIAL->isBlank() || DT_FINAL->isBlank() || !DT_INICIAL->date().isValid() || !DT_FINAL->date().isValid()) {
    plat::ShowInformation(QStringLiteral("Escolha as datas!"));
    DT_INICIAL->setFocus();
    return false;
  }
  Abre(true);
  return true;
}

void TFrmFaturasPagas::Totaliza() {
  // A duplicate paid in two receipts has a row for each, but its value is counted once.
  Total = plat::Decimal();
  // With the query closed the total stays at zero and is still written to the label.
  if (Q_Faturas.Active()) {
    const int iValor = Q_Faturas.FieldByName(QStringLiteral("VALOR")).Index();
    const int iChave = Q_Faturas.FieldByName(QStringLiteral("CDDUPLICATADAFATURA")).Index();
    // insert(...).second is true only the first time a key is met. A duplicate of 500.00 paid in
    // two receipts adds 500.00 on its first row and nothing on its second, so the total is 500.00
    // and not 1000.00. The loop goes over the display rows, which is why the sum follows the grid
    // search.
    std::set<std::int64_t> contadas;
    for (int r = 0; r < Q_Faturas.DisplayRowCount(); ++r)
      if (contadas.insert(Q_Faturas.DisplayValue(r, iChave).asInt()).second)
        Total += Q_Faturas.DisplayValue(r, iValor).asDecimal();
  }
  Lb_Total->setText(Valor2(Total));
}

void TFrmFaturasPagas::Lb_LocalizarClick() {
  AlternaPainelLocalizar(Lb_Localizar, Painel_Pesquisa, AlturaFechada, AlturaAberta);
}

// Looks for the first characters of NUMDUPLICATA. A hit moves the focus to the grid, so the next
// entry into the edit starts blank (see eventFilter); a miss warns and leaves the focus in the
// edit.
bool TFrmFaturasPagas::EDIT_BUSCACODIGOKeyPress() {
  if (!Q_Faturas.Active()) return false;
  if (LocalizaPeloInicio(Q_Faturas, QStringLiteral("NUMDUPLICATA"), EDIT_BUSCACODIGO->text())) {
    GRID->setFocus();
    return true;
  }
  plat::ShowWarning(QStringLiteral("Duplicata não encontrada!"));
  EDIT_BUSCACODIGO->setFocus();
  return false;
}

void TFrmFaturasPagas::GRIDTitleButtonClick(const QString& Campo) {
  if (!Q_Faturas.Active()) return;
  // Each click starts a new search on its column, from the whole list.
  colunaBusca_.clear();
  filtroBase_.clear();
  textoBase_ = Titulo;
  BuscaNaGrade(Q_Faturas, Campo, colunaBusca_, filtroBase_, textoBase_, Painel_Faturas, GRID);
  // The search can change which rows are on view, so the sum is taken again.
  Totaliza();
}

bool TFrmFaturasPagas::ImprimirClick() {
  if (!Q_Faturas.Active() || Q_Faturas.IsEmpty()) {
    plat::ShowInformation(QStringLiteral("Não existem dados para impressão!"));
    return false;
  }
  // The report gets a date line only for the interval search, such as "Datas:  01/03/2024  a
  // 31/03/2024"; for "TODAS" it stays empty.
  const QString datas = CMB_BUSCA->currentIndex() == 1
                            ? QStringLiteral("Datas:  ") + DT_INICIAL->date().toString(QStringLiteral("dd/MM/yyyy")) +
                                  QStringLiteral("  a  ") + DT_FINAL->date().toString(QStringLiteral("dd/MM/yyyy"))
                            : QString();
  // The total is passed as the label's text, so the paper shows the same figure as the screen
  // without a second calculation.
  MostraRelatorioFinanceiro(
      QStringLiteral("TFrmImpFaturasPagas"),
      TFrmImpFaturasPagas::Documento(Q_Faturas, conexao_->scalar("SELECT FIRST 1 NOMEFANTASIA FROM EMPRESA").asString(),
                                     datas, Lb_Total->text(), plat::Clock::Now()),
      this);
  return true;
}

bool TFrmFaturasPagas::eventFilter(QObject* Objeto, QEvent* Evento) {
  if (Objeto == Lb_Localizar && Evento->type() == QEvent::MouseButtonRelease) Lb_LocalizarClick();
  if (Objeto == EDIT_BUSCACODIGO && Evento->type() == QEvent::FocusIn) EDIT_BUSCACODIGO->clear();
  // Both events go on to the base class, so the label and the edit still get their normal
  // handling.
  return plat::Form::eventFilter(Objeto, Evento);
}

void TFrmFaturasPagas::formKeyDown(plat::FormKey& Key) {
  if (Key.isEscape()) {
    Key.handled = true;
    close();
  }
}
