/*
 * Keeps the printer of each document kind in an INI file, holds the program's own current printer
 * in one variable, and runs the form that edits the stored printers together with three database
 * settings. The form binds the database controls when it is built, but fills its five lists only
 * when their page is shown. Saving writes the INI file first, then posts the settings row and
 * closes; closing any other way cancels a pending edit of that row. Document kinds, stored names
 * and lists are matched by index alone, so TiposDeDocumento, LeImpressoras and listas() must keep
 * one order.
 */
#include "norvane/core/UConfigImpressora.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QVBoxLayout>

#include "norvane/core/UBotoesSalvarCancelar.h"
#include "norvane/core/U_RotinasCadastro.h"
#include "platform/data/ClientDataSet.h"
#include "platform/print/PrinterLookup.h"
#include "platform/sys/IniFile.h"
#include "platform/sys/ProgramFolder.h"
#include "platform/sys/SysError.h"
#include "platform/ui/DBCheckBox.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FieldDataLink.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/TabCaptions.h"

namespace {

const QString ChaveImpressora = QStringLiteral("IMPRESSORA");

// The program's own printer; empty: the desktop's default.
QString impressoraEscolhida;

// Guards both reading and writing by kind. The comparison is exact: "BOLETO" passes, "Boleto" does
// not.
bool EhTipoDeDocumento(const QString& Tipo) { return TiposDeDocumento.contains(Tipo, Qt::CaseSensitive); }

// The file as it stands; one that cannot be read reads as missing (every value empty).
plat::IniFile LeArquivo() {
  try {
    return plat::IniFile(ArquivoImpressoras());
  } catch (const plat::SysError&) {
    return plat::IniFile(QString());
  }
}

// The five printer types of the orders and of the quick sale, as the printouts know them.
const QStringList LetrasTipoImpressora = {QStringLiteral("M"), QStringLiteral("J"), QStringLiteral("I"),
                                          QStringLiteral("G"), QStringLiteral("C")};
// Paired by position with LetrasTipoImpressora: the third caption, "Mini (80 mm)", belongs to "I".
// The letter is what goes to the database, so captions may be reworded freely, but both lists must
// be reordered together.
const QStringList LegendasTipoImpressora = {
    QStringLiteral("Matricial"), QStringLiteral("Jato de Tinta/Laser"), QStringLiteral("Mini (80 mm)"),
    QStringLiteral("Mini Gráfica (80 mm)"), QStringLiteral("Micro Gráfica (58 mm)")};

}  // namespace

QString ArquivoImpressoras() { return plat::ProgramFile(QStringLiteral("IMPRESSORA.INI")); }

void GravaImpressora(const QString& Impressora, const QString& Tipo) {
  if (!EhTipoDeDocumento(Tipo)) return;
  // Opened directly and not through LeArquivo, which would swallow the error: BT_SALVARClick
  // relies on the SysError to tell the user and keep the form open.
  plat::IniFile(ArquivoImpressoras()).writeString(Tipo, ChaveImpressora, Impressora);
}

// Loads the file once for all five kinds; r[i] belongs to TiposDeDocumento[i], and a value that is
// not there leaves its place empty.
std::array<QString, 5> LeImpressoras() {
  const plat::IniFile ini = LeArquivo();
  std::array<QString, 5> r;
  for (int i = 0; i < 5; ++i) r[i] = ini.readString(TiposDeDocumento[i], ChaveImpressora);
  return r;
}

QString ImpressoraDoDocumento(const QString& Tipo) {
  if (!EhTipoDeDocumento(Tipo)) return {};
  return LeArquivo().readString(Tipo, ChaveImpressora);
}

int ModoMiniImpressora() {
  // The position in this list is the code returned, so a new model goes at the end; inserting one
  // earlier would shift the codes after it.
  static const QStringList modelos = {QStringLiteral("Epson"), QStringLiteral("Rima"), QStringLiteral("HP"),
                                      QStringLiteral("Grafico"), QStringLiteral("Personalizado")};
  const QString modo = LeArquivo().readString(QStringLiteral("MINI_IMP"), QStringLiteral("MODO_OPERACAO"));
  const int i = modelos.indexOf(modo);  // exact, letters case included
  // An unknown text gives -1 and becomes 0, so "epson" and "Epson" both answer 0, the first by
  // fallback and the second by match, while "rima" answers 0 and "Rima" 1.
  return i < 0 ? 0 : i;
}

// The desktop's default is asked for at each call and not remembered, as long as the program has
// no choice of its own.
QString ImpressoraPadrao() {
  return impressoraEscolhida.isEmpty() ? plat::PrinterLookup::defaultPrinter() : impressoraEscolhida;
}

void DefineImpressoraPadrao(const QString& Nome) {
  // Cleared before the search, so a name that is not found ends with no own choice instead of
  // keeping the previous one.
  impressoraEscolhida.clear();
  if (Nome.isEmpty()) return;
  for (const QString& p : plat::PrinterLookup::availablePrinters())
    if (p == Nome) impressoraEscolhida = p;
}

// Gives one entry per printer, repeats included: two printers with "LPT" in their names yield
// "LPT1" twice.
QStringList ImpressorasOferecidas(const QStringList& Impressoras) {
  QStringList r;
  for (const QString& nome : Impressoras) {
    // The literal is two backslashes once its escapes are read. For a name like "Laser em
    // \\servidor\fila" the position is 9, and mid(9) leaves "\\servidor\fila".
    const int rede = nome.indexOf(QStringLiteral("\\\\"));
    // Tested before the network name, so a printer whose name holds both "LPT" and two backslashes
    // is offered as "LPT1".
    if (nome.contains(QStringLiteral("LPT")))
      r << QStringLiteral("LPT1");
    else if (rede >= 0)
      r << nome.mid(rede);
    else
      r << nome;
  }
  return r;
}

// ---- TDBRadioGroup ------------------------------------------------------------------------------

TDBRadioGroup::TDBRadioGroup(const QString& Titulo, const QStringList& Valores, const QStringList& Legendas,
                             int Colunas, QWidget* parent)
    : QWidget(parent),
      grupo_(new QGroupBox(Titulo, this)),
      botoes_(new QButtonGroup(this)),
      link_(new plat::FieldDataLink(this)),
      valores_(Valores) {
  auto* fora = new QVBoxLayout(this);
  fora->setContentsMargins(0, 0, 0, 0);
  fora->addWidget(grupo_);
  auto* grade = new QGridLayout(grupo_);
  // Rows rounded up: five values in two columns give (5 + 2 - 1) / 2 = 3 rows, so values 0 to 2
  // fill the first column and 3 and 4 the second. Colunas must be at least 1, since it is the
  // divisor.
  const int linhas = (int(Valores.size()) + Colunas - 1) / Colunas;
  for (int i = 0; i < Valores.size(); ++i) {
    auto* b = new QRadioButton(Legendas.value(i), grupo_);
    // The button's id is its index in valores_; valor(), mostraCampo and escolhido all translate
    // between letter and button through it.
    botoes_->addButton(b, i);
    grade->addWidget(b, i % linhas, i / linhas);  // filled column by column
  }
  // idClicked comes from clicks and not from setChecked, so showing a field's value does not by
  // itself write it back.
  connect(botoes_, &QButtonGroup::idClicked, this, &TDBRadioGroup::escolhido);
  connect(link_, &plat::FieldDataLink::reload, this, &TDBRadioGroup::mostraCampo);
}

void TDBRadioGroup::setDataSource(plat::DataSource* Fonte) { link_->setDataSource(Fonte); }
void TDBRadioGroup::setDataField(const QString& Campo) { link_->setFieldName(Campo); }

// checkedId() is -1 while no button is checked, which is the case when the field holds a letter
// outside the list.
QString TDBRadioGroup::valor() const {
  const int i = botoes_->checkedId();
  return i < 0 ? QString() : valores_.value(i);
}

// Returns null for an index that has no button.
QRadioButton* TDBRadioGroup::botao(int Indice) const { return qobject_cast<QRadioButton*>(botoes_->button(Indice)); }

// Brings the buttons in line with the field. With the printer letters, "I" gives index 2 and
// checks the third button; an unlisted value, or no field at all, gives -1, which equals no
// button's id and leaves all unchecked.
void TDBRadioGroup::mostraCampo() {
  plat::Field* f = link_->field();
  const int i = f ? valores_.indexOf(f->AsString()) : -1;
  // Makes escolhido ignore whatever arrives while the buttons are being set, so loading a value
  // cannot turn into an edit of the dataset.
  carregando_ = true;
  botoes_->setExclusive(false);  // so that no button stays checked for a value none of them has
  for (QAbstractButton* b : botoes_->buttons()) b->setChecked(botoes_->id(b) == i);
  botoes_->setExclusive(true);
  carregando_ = false;
}

void TDBRadioGroup::escolhido(int Indice) {
  if (carregando_) return;
  // The click has already moved the mark, so when the write is not accepted the buttons are set
  // back to what the field still holds.
  if (!link_->write(plat::Value(valores_.value(Indice)))) mostraCampo();
}

// ---- TFrmConfImpressora -------------------------------------------------------------------------

TFrmConfImpressora::TFrmConfImpressora(plat::ClientDataSet* Configuracao, QWidget* parent)
    : plat::Form(parent), configuracao_(Configuracao) {
  setObjectName(QStringLiteral("FrmConfImpressora"));
  setCaption(QStringLiteral("Configurações de Impressoras"));
  setWindowFlags(Qt::Tool | Qt::MSWindowsFixedSizeDialogHint);
  setDefaultCloseAction(plat::CloseAction::Free);

  // The shared settings as the database holds them now.
  if (configuracao_) {
    if (configuracao_->Active())
      configuracao_->Refresh();
    else
      configuracao_->Open();
    fonte_ = new plat::DataSource(configuracao_, this);
  }

  auto* layout = new QVBoxLayout(this);
  PageControl1 = new plat::PageControl(this);
  TabImpressoras = new QWidget;
  TabImpressoras->setObjectName(QStringLiteral("TabImpressoras"));
  PageControl1->addTab(TabImpressoras, QStringLiteral("Impressoras"));
  plat::BoldWhiteTabCaptions(PageControl1);
  layout->addWidget(PageControl1);

  auto* pagina = new QGridLayout(TabImpressoras);
  // The lists are editable so that a stored printer the system does not offer at the moment can
  // still be shown, and a name can be typed in.
  auto lista = [&](const char* nome) {
    auto* c = new QComboBox(TabImpressoras);
    c->setObjectName(QString::fromLatin1(nome));
    c->setEditable(true);
    c->setMinimumWidth(260);
    return c;
  };
  // Hands back the layout of the new box, which lets the radio groups be added under the list of
  // the same box.
  auto grupo = [&](const QString& titulo, QComboBox* c, int linha, int coluna) {
    auto* g = new QGroupBox(titulo, TabImpressoras);
    auto* v = new QVBoxLayout(g);
    v->addWidget(c);
    pagina->addWidget(g, linha, coluna);
    return v;
  };
  CMB_PEDIDO = lista("CMB_PEDIDO");
  CMB_NF = lista("CMB_NF");
  CMB_RELATORIO = lista("CMB_RELATORIO");
  CMB_BOLETO = lista("CMB_BOLETO");
  CMB_VENDARAPIDA = lista("CMB_VENDARAPIDA");

  QVBoxLayout* gPedido = grupo(QStringLiteral("IMPRESSORA DE PEDIDOS/OS"), CMB_PEDIDO, 0, 0);
  grupo(QStringLiteral("IMPRESSORA DE NOTA FISCAL "), CMB_NF, 0, 1);
  grupo(QStringLiteral("IMPRESSORA DE RELATÓRIO"), CMB_RELATORIO, 1, 0);
  grupo(QStringLiteral("IMPRESSORA DE BOLETO"), CMB_BOLETO, 1, 1);
  QVBoxLayout* gVenda = grupo(QStringLiteral("IMPRESSORA DE VENDA RÁPIDA"), CMB_VENDARAPIDA, 2, 0);

  RG_IMPRESSORA_PEDIDO = new TDBRadioGroup(QStringLiteral("IMPRESSORA DE PEDIDOS/OS"), LetrasTipoImpressora,
                                           LegendasTipoImpressora, 2, TabImpressoras);
  RG_IMPRESSORA_PEDIDO->setObjectName(QStringLiteral("RG_IMPRESSORA_PEDIDO"));
  gPedido->addWidget(RG_IMPRESSORA_PEDIDO);
  RG_IMPRESSORA_VENDARAPIDA = new TDBRadioGroup(QStringLiteral("IMPRESSORA DE VENDA RÁPIDA"),
                                                LetrasTipoImpressora, LegendasTipoImpressora, 1, TabImpressoras);
  RG_IMPRESSORA_VENDARAPIDA->setObjectName(QStringLiteral("RG_IMPRESSORA_VENDARAPIDA"));
  gVenda->addWidget(RG_IMPRESSORA_VENDARAPIDA);

  auto* gOrcamento = new QGroupBox(QStringLiteral("IMPRESSORA ORÇAMENTO"), TabImpressoras);
  auto* vOrcamento = new QVBoxLayout(gOrcamento);
  CK_IMP_ORCAMENTO_JATOTINTA = new plat::DBCheckBox(QStringLiteral("Impressora do tipo Jato de Tinta"), gOrcamento);
  CK_IMP_ORCAMENTO_JATOTINTA->setObjectName(QStringLiteral("CK_IMP_ORCAMENTO_JATOTINTA"));
  vOrcamento->addWidget(CK_IMP_ORCAMENTO_JATOTINTA);
  pagina->addWidget(gOrcamento, 2, 1);

  if (fonte_) {
    RG_IMPRESSORA_PEDIDO->setDataSource(fonte_);
    RG_IMPRESSORA_PEDIDO->setDataField(QStringLiteral("IMPRESSORA_PEDIDO"));
    RG_IMPRESSORA_VENDARAPIDA->setDataSource(fonte_);
    RG_IMPRESSORA_VENDARAPIDA->setDataField(QStringLiteral("IMPRESSORA_VENDARAPIDA"));
    CK_IMP_ORCAMENTO_JATOTINTA->setDataSource(fonte_);
    CK_IMP_ORCAMENTO_JATOTINTA->setDataField(QStringLiteral("IMP_ORCAMENTO_JATOTINTA"));
  } else {
    // Without a settings dataset there is no data source, and these three controls have nothing to
    // edit; the printer lists still work, as they depend on the INI file only.
    RG_IMPRESSORA_PEDIDO->setEnabled(false);
    RG_IMPRESSORA_VENDARAPIDA->setEnabled(false);
    CK_IMP_ORCAMENTO_JATOTINTA->setEnabled(false);
  }

  const TBotoesSalvarCancelar botoes = CriaBotoesSalvarCancelar(this, layout);
  BT_SALVAR = botoes.Salvar;
  BT_CANCELAR = botoes.Cancelar;
  connect(BT_SALVAR, &QPushButton::clicked, this, &TFrmConfImpressora::BT_SALVARClick);
  connect(BT_CANCELAR, &QPushButton::clicked, this, &TFrmConfImpressora::BT_CANCELARClick);

  // The page's show event is what fills the lists, through eventFilter; without the filter they
  // would stay empty.
  TabImpressoras->installEventFilter(this);
  AplicaSkin(this);
  adjustSize();
  // Taken after every control is in its layout, since the fixed size comes from the size hint of
  // the whole content.
  setFixedSize(sizeHint());
}

TFrmConfImpressora::~TFrmConfImpressora() = default;

std::array<QComboBox*, 5> TFrmConfImpressora::listas() const {
  return {CMB_PEDIDO, CMB_NF, CMB_RELATORIO, CMB_BOLETO, CMB_VENDARAPIDA};
}

// Only observes the page: the event still goes on to the base class.
bool TFrmConfImpressora::eventFilter(QObject* watched, QEvent* event) {
  if (watched == TabImpressoras && event->type() == QEvent::Show) TabImpressorasShow();
  return plat::Form::eventFilter(watched, event);
}

// Rebuilds the lists from the system and the file, so a name typed but not saved is lost when the
// page is shown again.
void TFrmConfImpressora::TabImpressorasShow() {
  const QStringList oferecidas = ImpressorasOferecidas(plat::PrinterLookup::availablePrinters());
  const std::array<QString, 5> gravadas = LeImpressoras();
  const auto l = listas();
  for (int i = 0; i < 5; ++i) {
    l[i]->clear();
    l[i]->addItems(oferecidas);
    l[i]->setCurrentIndex(l[i]->findText(gravadas[i], Qt::MatchExactly));
    // Must follow setCurrentIndex, which replaces the edit text. A stored printer that is not
    // offered gives index -1 and a blank text, and this line puts its name back.
    l[i]->setEditText(gravadas[i]);
  }
}

void TFrmConfImpressora::BT_SALVARClick() {
  const auto l = listas();
  try {
    for (int i = 0; i < 5; ++i) {
      const QString texto = l[i]->currentText();
      // A blank list leaves the printer already stored for that kind as it is.
      if (!texto.isEmpty()) GravaImpressora(texto, TiposDeDocumento[i]);
    }
  } catch (const plat::SysError& e) {
    plat::ShowError(e.message());
    // Leaves before the settings row is posted and before salvo_ is set, so the user can try again
    // or cancel.
    return;
  }
  if (configuracao_ && configuracao_->Active()) {
    // A pending edit has to be posted into the dataset before GravaAlteracoes is called on it.
    if (EstaEditando(configuracao_)) configuracao_->Post();
    GravaAlteracoes(*configuracao_);
  }
  // Set before close(), because formClose reads it to decide whether a pending edit is cancelled.
  salvo_ = true;
  close();
}

void TFrmConfImpressora::BT_CANCELARClick() { close(); }

void TFrmConfImpressora::formKeyDown(plat::FormKey& key) {
  if (key.isEscape()) {
    key.handled = true;
    close();
  }
}

// After a save salvo_ is true and nothing is cancelled. The dataset belongs to the caller and is
// left open.
void TFrmConfImpressora::formClose(plat::CloseAction& action) {
  // The main window's row keeps what the database holds when the form is left without saving.
  if (!salvo_ && configuracao_ && EstaEditando(configuracao_)) configuracao_->Cancel();
  action = plat::CloseAction::Free;
}
