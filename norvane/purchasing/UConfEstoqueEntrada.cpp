/*
 * Shows the entry price settings held in the main window's settings dataset and writes them back
 * on request. The constructor builds the tabs, fills them from the current row and only then
 * connects the signals, so loading triggers no handler. The three method groups repeat the same
 * two margins, which Sincroniza keeps equal, and EscolheMetodo enables only the group of the
 * chosen method. SalvarClick validates the screen, changes only the columns that differ and
 * applies the row. The dataset is shared with the rest of the program, so closing the window drops
 * whatever was not stored.
 */
#include "norvane/purchasing/UConfEstoqueEntrada.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "norvane/core/UCadastroBase.h"
#include "norvane/core/U_FabricaFormularios.h"
#include "norvane/core/U_Principal.h"
#include "norvane/core/U_RotinasCadastro.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Decimal.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/PageControl.h"

REGISTRA_FORMULARIO(TFrmConfEstoqueEntrada);

namespace {

const QString kSim = QStringLiteral("S");
const QString kNao = QStringLiteral("N");

// Creates one margin field and adds it to the group's form. The conversion listens to textEdited,
// which Qt emits only for the user's typing, so the setText inside it does not call it again.
QLineEdit* Margem(QWidget* Pai, QFormLayout* Grupo, const QString& Rotulo, const QString& Nome) {
  auto* e = new QLineEdit(Pai);
  e->setObjectName(Nome);
  e->setMaxLength(18);
  // A '.' typed becomes the decimal comma.
  QObject::connect(e, &QLineEdit::textEdited, e, [e](const QString& t) {
    if (!t.contains(QLatin1Char('.'))) return;
    // setText moves the cursor to the end, so its position is kept and put back. One character
    // replaces one character, so the position still fits: "12.5" becomes "12,5" with the cursor
    // where it was.
    const int cursor = e->cursorPosition();
    e->setText(QString(t).replace(QLatin1Char('.'), QLatin1Char(',')));
    e->setCursorPosition(cursor);
  });
  Grupo->addRow(Rotulo, e);
  return e;
}

// The margin typed ("12,5"); nullopt for an empty text or one that is not a number.
std::optional<plat::Decimal> Numero(const QLineEdit* e) {
  const QString t = e->text().trimmed();
  // SalvarClick has to tell an empty field from a wrong one, as both give nullopt here; it
  // therefore tests the text for emptiness before calling a value invalid.
  if (t.isEmpty()) return std::nullopt;
  return plat::Decimal::parseBr(t.toStdString());
}

QString Texto(const plat::ClientDataSet& c, const char* coluna) {
  const plat::Field* f = c.FindField(QString::fromLatin1(coluna));
  // A column that the dataset does not have is treated like a null one: the field opens blank
  // instead of failing.
  if (!f || f->IsNull()) return {};
  return QString::fromStdString(f->AsDecimal().toBr(2, false));
}

QString Letras(const plat::ClientDataSet& c, const char* coluna) {
  const plat::Field* f = c.FindField(QString::fromLatin1(coluna));
  // The blanks are trimmed because a fixed-width column may pad its text, and the callers compare
  // with exact letters such as "S" or "CB".
  return f ? f->AsString().trimmed() : QString();
}

}  // namespace

TFrmConfEstoqueEntrada::TFrmConfEstoqueEntrada(QWidget* parent) : plat::Form(parent) {
  setObjectName(QStringLiteral("FrmConfEstoqueEntrada"));
  setCaption(QStringLiteral("Configuração de Estoque Entrada"));
  setDefaultCloseAction(plat::CloseAction::Free);
  setKeyPreview(true);
  auto* raiz = new QVBoxLayout(this);
  PageControl1 = new plat::PageControl(this);
  raiz->addWidget(PageControl1, 1);

  TabSheet_PrecoVenda = new QWidget;
  TabSheet_PrecoVenda->setObjectName(QStringLiteral("TabSheet_PrecoVenda"));
  auto* preco = new QVBoxLayout(TabSheet_PrecoVenda);
  // Builds one method group and returns the form layout for its margins. The radio button sits
  // outside the box because EscolheMetodo disables the boxes not chosen, and a radio inside a
  // disabled box could not be clicked. The three radios share the tab as parent, which makes Qt
  // treat them as one exclusive set.
  auto grupo = [&](QRadioButton*& radio, QGroupBox*& caixa, const QString& titulo, const char* nome) {
    radio = new QRadioButton(titulo, TabSheet_PrecoVenda);
    radio->setObjectName(QStringLiteral("rb_") + QLatin1String(nome));
    preco->addWidget(radio);
    caixa = new QGroupBox(TabSheet_PrecoVenda);
    caixa->setObjectName(QStringLiteral("gb_") + QLatin1String(nome));
    auto* f = new QFormLayout(caixa);
    preco->addWidget(caixa);
    return f;
  };
  QFormLayout* m = grupo(rb_Montante, gb_Montante, QStringLiteral("SOBRE MONTANTE"), "Montante");
  edit_MargemLucro[0] = Margem(gb_Montante, m, QStringLiteral("MARGEM LUCRO"), QStringLiteral("edit_MargemLucroM"));
  edit_MargemLucroPMin[0] =
      Margem(gb_Montante, m, QStringLiteral("MARGEM LUCRO PREÇO MÍNIMO"), QStringLiteral("edit_MargemLucroPMinM"));
  edit_MargemImposto = Margem(gb_Montante, m, QStringLiteral("MARGEM IMPOSTO"), QStringLiteral("edit_MargemImposto"));
  edit_MargemDespOperac =
      Margem(gb_Montante, m, QStringLiteral("MARGEM DESPESA OPERACIONAL"), QStringLiteral("edit_MargemDespOperac"));
  QFormLayout* p = grupo(rb_PrecoCusto, gb_PrecoCusto, QStringLiteral("SOBRE PREÇO DE CUSTO"), "PrecoCusto");
  edit_MargemLucro[1] = Margem(gb_PrecoCusto, p, QStringLiteral("MARGEM LUCRO"), QStringLiteral("edit_MargemLucroP"));
  edit_MargemLucroPMin[1] =
      Margem(gb_PrecoCusto, p, QStringLiteral("MARGEM LUCRO PREÇO MÍNIMO"), QStringLiteral("edit_MargemLucroPMinP"));
  QFormLayout* c = grupo(rb_Cmv, gb_Cmv, QStringLiteral("SOBRE O CMV (CUSTO REAL DA MERCADORIA)"), "Cmv");
  edit_MargemLucro[2] = Margem(gb_Cmv, c, QStringLiteral("MARGEM LUCRO"), QStringLiteral("edit_MargemLucroC"));
  edit_MargemLucroPMin[2] =
      Margem(gb_Cmv, c, QStringLiteral("MARGEM LUCRO PREÇO MÍNIMO"), QStringLiteral("edit_MargemLucroPMinC"));
  cb_NaoAtualizaPreco = new QCheckBox(QStringLiteral("NÃO ATUALIZAR PREÇOS  NA ENTRADA DE PRODUTOS"), TabSheet_PrecoVenda);
  cb_NaoAtualizaPreco->setObjectName(QStringLiteral("cb_NaoAtualizaPreco"));
  cb_MargemIndividual = new QCheckBox(QStringLiteral("UTILIZA MARGEM DE LUCRO INDIVIDAL POR PRODUTO"), TabSheet_PrecoVenda);
  cb_MargemIndividual->setObjectName(QStringLiteral("cb_MargemIndividual"));
  preco->addWidget(cb_NaoAtualizaPreco);
  preco->addWidget(cb_MargemIndividual);
  preco->addStretch(1);
  PageControl1->addTab(TabSheet_PrecoVenda, QStringLiteral("Preço Venda "));

  TabSheet_Produtos = new QWidget;
  TabSheet_Produtos->setObjectName(QStringLiteral("TabSheet_Produtos"));
  auto* produtos = new QVBoxLayout(TabSheet_Produtos);
  auto* tipo = new QGroupBox(QStringLiteral("TIPO NÚMERO ORIGINAL"), TabSheet_Produtos);
  auto* tipoLinhas = new QVBoxLayout(tipo);
  // The parent is the box and not the tab, so these two radios form an exclusive set of their own.
  rb_CodigoBarras = new QRadioButton(QStringLiteral("CÓDIGO DE BARRAS (SOMENTE NÚMEROS)"), tipo);
  rb_CodigoBarras->setObjectName(QStringLiteral("rb_CodigoBarras"));
  rb_Geral = new QRadioButton(QStringLiteral("GERAL (LETRAS E NÚMEROS)"), tipo);
  rb_Geral->setObjectName(QStringLiteral("rb_Geral"));
  tipoLinhas->addWidget(rb_CodigoBarras);
  tipoLinhas->addWidget(rb_Geral);
  produtos->addWidget(tipo);
  produtos->addStretch(1);
  PageControl1->addTab(TabSheet_Produtos, QStringLiteral("Produtos"));

  auto* botoes = new QHBoxLayout;
  botoes->addStretch(1);
  bt_Salvar = new QPushButton(QStringLiteral("Salvar"), this);
  bt_Salvar->setObjectName(QStringLiteral("bt_Salvar"));
  bt_Cancelar = new QPushButton(QStringLiteral("Cancelar"), this);
  bt_Cancelar->setObjectName(QStringLiteral("bt_Cancelar"));
  botoes->addWidget(bt_Salvar);
  botoes->addWidget(bt_Cancelar);
  raiz->addLayout(botoes);

  // Opening: the row's values, the stored method checked.
  const plat::ClientDataSet& cfg = Config();
  // The three fields of each margin start from the same column, so they are equal before
  // Sincroniza begins to keep them so.
  for (QLineEdit* e : edit_MargemLucro) e->setText(Texto(cfg, "MARGEM_LUCRO"));
  for (QLineEdit* e : edit_MargemLucroPMin) e->setText(Texto(cfg, "MARGEM_LUCROPMIN"));
  edit_MargemImposto->setText(Texto(cfg, "MARGEM_IMPOSTO"));
  edit_MargemDespOperac->setText(Texto(cfg, "MARGEM_DESPOPERAC"));
  const QString metodo = Letras(cfg, "MONTANTE_OU_PCUSTO");
  // A stored value other than M, P or C leaves all three radios off. The three boxes are then
  // disabled and SalvarClick refuses until a method is picked.
  rb_Montante->setChecked(metodo == QLatin1String("M"));
  rb_PrecoCusto->setChecked(metodo == QLatin1String("P"));
  rb_Cmv->setChecked(metodo == QLatin1String("C"));
  cb_NaoAtualizaPreco->setChecked(Letras(cfg, "NAO_ATUALIZA_PRECO_ENTPRODUTO") == kSim);
  cb_MargemIndividual->setChecked(Letras(cfg, "USA_MARGEM_LUCRO_INDIVID_PROD") == kSim);
  const QString numOriginal = Letras(cfg, "TIPONUMORIGINAL");
  rb_CodigoBarras->setChecked(numOriginal == QLatin1String("CB"));
  // Everything except "CB", an empty column included, shows as general, and the next save then
  // writes "GE".
  rb_Geral->setChecked(numOriginal != QLatin1String("CB"));
  // Called by hand because the toggled signals are connected only below.
  EscolheMetodo();

  for (QRadioButton* r : {rb_Montante, rb_PrecoCusto, rb_Cmv})
    connect(r, &QRadioButton::toggled, this, [this] { EscolheMetodo(); });
  // textChanged also fires for text set by code, so the comma put in place of a point reaches the
  // other groups too.
  for (auto* grupoMargens : {&edit_MargemLucro, &edit_MargemLucroPMin})
    for (QLineEdit* e : *grupoMargens) connect(e, &QLineEdit::textChanged, this, [this, e] { Sincroniza(e); });
  connect(bt_Salvar, &QPushButton::clicked, this, [this] { SalvarClick(); });
  connect(bt_Cancelar, &QPushButton::clicked, this, [this] { CancelarClick(); });
  PageControl1->setActivePage(TabSheet_PrecoVenda);
  AplicaSkin(this);
}

TFrmConfEstoqueEntrada::~TFrmConfEstoqueEntrada() { EsvaziaVariavelDoFormulario(this); }

// Returns the live dataset of the main window, not a copy, so the main window must exist while
// this one is used.
plat::ClientDataSet& TFrmConfEstoqueEntrada::Config() const { return FrmPrincipal->Tb_Configuracao; }

QString TFrmConfEstoqueEntrada::Metodo() const {
  if (rb_Montante->isChecked()) return QStringLiteral("M");
  if (rb_PrecoCusto->isChecked()) return QStringLiteral("P");
  if (rb_Cmv->isChecked()) return QStringLiteral("C");
  return {};
}

void TFrmConfEstoqueEntrada::EscolheMetodo() {
  gb_Montante->setEnabled(rb_Montante->isChecked());
  gb_PrecoCusto->setEnabled(rb_PrecoCusto->isChecked());
  gb_Cmv->setEnabled(rb_Cmv->isChecked());
}

// Copies the changed margin to its two twins and leaves the other kind of margin alone. Each
// setText emits textChanged and would come back here; the flag ends those calls at once. Typing 30
// in the first group writes 30 in the other two, and their two signals return at the first line.
void TFrmConfEstoqueEntrada::Sincroniza(QLineEdit* Origem) {
  if (sincronizando_) return;
  sincronizando_ = true;
  for (auto* grupoMargens : {&edit_MargemLucro, &edit_MargemLucroPMin})
    if (std::find(grupoMargens->begin(), grupoMargens->end(), Origem) != grupoMargens->end())
      for (QLineEdit* e : *grupoMargens)
        if (e != Origem) e->setText(Origem->text());
  sincronizando_ = false;
}

// Returns true only when the row was stored and the window closed. Each refusal returns false with
// the window still open and the typed text untouched.
bool TFrmConfEstoqueEntrada::SalvarClick() {
  const QString metodo = Metodo();
  // Index 0 stands for all three groups, because Sincroniza keeps the twins equal whichever group
  // was typed in.
  std::vector<QLineEdit*> exigidos = {edit_MargemLucro[0], edit_MargemLucroPMin[0]};
  // Only the group of method M has the tax and operating expense fields, so the other methods may
  // leave them empty.
  if (metodo == QLatin1String("M")) {
    exigidos.push_back(edit_MargemImposto);
    exigidos.push_back(edit_MargemDespOperac);
  }
  bool preenchido = !metodo.isEmpty();
  for (QLineEdit* e : exigidos) preenchido = preenchido && !e->text().trimmed().isEmpty();
  if (!preenchido) {
    plat::ShowInformation(QStringLiteral("Preencha todos os campos [Aba Preço Venda]!"));
    return false;
  }
  // A margin that is not a number would be stored as nothing: it is refused naming its field.
  const std::pair<QLineEdit*, const char*> margens[] = {{edit_MargemLucro[0], "MARGEM LUCRO"},
                                                        {edit_MargemLucroPMin[0], "MARGEM LUCRO PREÇO MÍNIMO"},
                                                        {edit_MargemImposto, "MARGEM IMPOSTO"},
                                                        {edit_MargemDespOperac, "MARGEM DESPESA OPERACIONAL"}};
  // Empty fields pass here; the ones the method needs were already refused above. The other two
  // are checked even when their group is disabled, because they are stored as well.
  for (const auto& [edit, rotulo] : margens)
    if (!edit->text().trimmed().isEmpty() && !Numero(edit)) {
      plat::ShowWarning(QStringLiteral("O campo %1 não é um número válido!").arg(QString::fromUtf8(rotulo)));
      edit->setFocus();
      return false;
    }
  plat::ClientDataSet& c = Config();
  if (c.State() == plat::DataSetState::Browse) c.Edit();
  // Sets a field only when its value differs, so untouched columns are not marked as changed, and
  // skips columns the dataset does not have.
  const auto grava = [&c](const char* coluna, const plat::Value& v) {
    if (plat::Field* f = c.FindField(QString::fromLatin1(coluna)))
      if (!(f->AsValue() == v)) f->SetValue(v);
  };
  for (const auto& [edit, coluna] : {std::pair{edit_MargemLucro[0], "MARGEM_LUCRO"},
                                     std::pair{edit_MargemLucroPMin[0], "MARGEM_LUCROPMIN"},
                                     std::pair{edit_MargemImposto, "MARGEM_IMPOSTO"},
                                     std::pair{edit_MargemDespOperac, "MARGEM_DESPOPERAC"}})
    grava(coluna, Numero(edit));
  grava("MONTANTE_OU_PCUSTO", metodo);
  grava("NAO_ATUALIZA_PRECO_ENTPRODUTO", cb_NaoAtualizaPreco->isChecked() ? kSim : kNao);
  grava("USA_MARGEM_LUCRO_INDIVID_PROD", cb_MargemIndividual->isChecked() ? kSim : kNao);
  grava("TIPONUMORIGINAL", rb_CodigoBarras->isChecked() ? QStringLiteral("CB") : QStringLiteral("GE"));
  if (!GravaDataSetsEmUmaTransacao(FrmPrincipal->DB_Norvane, {&c})) {
    // The row as another workstation left it is read again; what was typed stays on the screen.
    if (c.State() != plat::DataSetState::Browse) c.Cancel();
    c.CancelUpdates();
    c.Close();
    c.Open();
    return false;
  }
  // Every later reader sees the new values.
  c.Close();
  c.Open();
  // By now the dataset is open again with nothing pending, so the cancelling in formClose has
  // nothing to undo.
  close();
  return true;
}

void TFrmConfEstoqueEntrada::CancelarClick() { close(); }

void TFrmConfEstoqueEntrada::formKeyPress(plat::FormKey& Key) {
  if (Key.isEscape()) {
    Key.handled = true;
    CancelarClick();
  } else if (Key.isEnter()) {
    Key.handled = true;
    selectNext();
  }
}

void TFrmConfEstoqueEntrada::formClose(plat::CloseAction& Action) {
  plat::ClientDataSet& c = Config();
  // Cancel ends an edit in progress and CancelUpdates then drops changes posted but not applied.
  // Without them the shared settings row would keep values that the database never received. Both
  // need an open dataset, hence the tests.
  if (c.Active() && c.State() != plat::DataSetState::Browse) c.Cancel();
  if (c.Active()) c.CancelUpdates();
  Action = plat::CloseAction::Free;
}
