/*
 * Builds the search-value dialog with all its editors present but hidden, and lets PreparaBusca
 * show the one that suits the column's SQL type, remembered in editor_. ConfirmaBusca turns the
 * content of that editor into filter text. Results and choices travel in ValorBusca, ValorBusca2,
 * BuscaIntervalo and MantemFiltro, which are not members and so outlive the dialog. PreparaBusca
 * has to run after construction and before the dialog is used, since until then no editor is
 * chosen.
 */
#include "norvane/core/UDigitaBusca.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include "norvane/core/UBuscaNaGrade.h"
#include "norvane/core/UCadastroBase.h"
#include "norvane/core/U_Biblioteca.h"
#include "norvane/core/U_RotinasCadastro.h"
#include "platform/data/FilterExpression.h"
#include "platform/ui/DBCurrencyEdit.h"
#include "platform/ui/DBDateEdit.h"
#include "platform/ui/DBEdit.h"

// ConfirmaBusca quotes the text of the chosen line as it stands, so these letters are the very
// values compared with the column.
const QStringList LinhasCampoBooleano = {QStringLiteral("S"), QStringLiteral("N"), QStringLiteral("--------------------"),
                                         QStringLiteral("C"), QStringLiteral("D")};

TFrmDigitaBusca::TFrmDigitaBusca(QWidget* parent) : plat::Form(parent) {
  setObjectName(QStringLiteral("FrmDigitaBusca"));
  setCaption(QStringLiteral("Busca"));
  setWindowFlags(Qt::Tool | Qt::MSWindowsFixedSizeDialogHint);
  setDefaultCloseAction(plat::CloseAction::Free);
  setKeyPreview(true);

  auto* raiz = new QVBoxLayout(this);
  // The window follows the size its layout asks for, so it grows and shrinks as editors are shown
  // and hidden, and the user cannot resize it.
  raiz->setSizeConstraint(QLayout::SetFixedSize);
  lb_titulo = new QLabel(QStringLiteral("BUSCA POR "), this);
  lb_titulo->setObjectName(QStringLiteral("lb_titulo"));
  QFont negrito = lb_titulo->font();
  negrito.setBold(true);
  lb_titulo->setFont(negrito);
  raiz->addWidget(lb_titulo);

  auto* valores = new QHBoxLayout;
  Lb1 = new QLabel(QStringLiteral("DIGITE A BUSCA"), this);
  Lb1->setObjectName(QStringLiteral("Lb1"));
  Lb1->setAutoFillBackground(true);
  valores->addWidget(Lb1);
  EDIT_BOOLEAN = new QComboBox(this);
  EDIT_BOOLEAN->setObjectName(QStringLiteral("EDIT_BOOLEAN"));
  EDIT_BOOLEAN->addItems(LinhasCampoBooleano);
  valores->addWidget(EDIT_BOOLEAN);
  Edit_string = new plat::DBEdit(this);
  Edit_string->setObjectName(QStringLiteral("Edit_string"));
  Edit_string->setCharCase(plat::CharCase::Upper);
  Edit_string->setMinimumWidth(260);
  valores->addWidget(Edit_string);
  Edit_Inteiro = new QLineEdit(this);
  Edit_Inteiro->setObjectName(QStringLiteral("Edit_Inteiro"));
  // Allows a minus sign and up to 18 digits. A 64-bit integer reaches 19 digits
  // (9223372036854775807), so 18 digits cannot overflow. An empty text or a lone "-" can still be
  // typed; ConfirmaBusca refuses those.
  Edit_Inteiro->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("-?\\d{0,18}")), Edit_Inteiro));
  Edit_Inteiro->setAlignment(Qt::AlignRight);
  valores->addWidget(Edit_Inteiro);
  edit_valor = new plat::DBCurrencyEdit(this);
  edit_valor->setObjectName(QStringLiteral("edit_valor"));
  valores->addWidget(edit_valor);
  EDIT_DATA = new plat::DBDateEdit(this);
  EDIT_DATA->setObjectName(QStringLiteral("EDIT_DATA"));
  valores->addWidget(EDIT_DATA);
  Lb2 = new QLabel(QStringLiteral("FINAL"), this);
  Lb2->setObjectName(QStringLiteral("Lb2"));
  Lb2->setAutoFillBackground(true);
  valores->addWidget(Lb2);
  EDIT_DATA_FINAL = new plat::DBDateEdit(this);
  EDIT_DATA_FINAL->setObjectName(QStringLiteral("EDIT_DATA_FINAL"));
  valores->addWidget(EDIT_DATA_FINAL);
  raiz->addLayout(valores);

  Lb_OBSINTEIRO = new QLabel(QStringLiteral("     OBS: DIGITE TODO O NÚMERO"), this);
  Lb_OBSINTEIRO->setObjectName(QStringLiteral("Lb_OBSINTEIRO"));
  Lb_OBSINTEIRO->setAutoFillBackground(true);
  raiz->addWidget(Lb_OBSINTEIRO);

  // Radio buttons exclude each other within one parent. The date pair and the filter pair need
  // separate group boxes, or choosing one would clear the other.
  auto* datas = new QGroupBox(this);
  datas->setObjectName(QStringLiteral("Gb_Datas"));
  auto* ld = new QHBoxLayout(datas);
  RDB_UMDADO = new QRadioButton(QStringLiteral("BUSCAR UM DADO"), datas);
  RDB_UMDADO->setObjectName(QStringLiteral("RDB_UMDADO"));
  RDB_INTERVALO = new QRadioButton(QStringLiteral("BUSCA POR INTERVALO"), datas);
  RDB_INTERVALO->setObjectName(QStringLiteral("RDB_INTERVALO"));
  ld->addWidget(RDB_UMDADO);
  ld->addWidget(RDB_INTERVALO);
  raiz->addWidget(datas);

  auto* filtro = new QGroupBox(this);
  auto* lf = new QHBoxLayout(filtro);
  RDB_NOVOFILTRO = new QRadioButton(QStringLiteral("FAZ NOVO FILTRO"), filtro);
  RDB_NOVOFILTRO->setObjectName(QStringLiteral("RDB_NOVOFILTRO"));
  RDB_MANTEMFILTRO = new QRadioButton(QStringLiteral("MANTER FILTRO ANTERIOR"), filtro);
  RDB_MANTEMFILTRO->setObjectName(QStringLiteral("RDB_MANTEMFILTRO"));
  RDB_NOVOFILTRO->setChecked(true);
  lf->addWidget(RDB_NOVOFILTRO);
  lf->addWidget(RDB_MANTEMFILTRO);
  raiz->addWidget(filtro);

  // A change of choice fires toggled on both buttons of a pair, one going off and one going on.
  // Testing "on" lets just the newly chosen one act.
  connect(RDB_INTERVALO, &QRadioButton::toggled, this, [this](bool on) {
    if (on) MostraIntervalo(true);
  });
  connect(RDB_UMDADO, &QRadioButton::toggled, this, [this](bool on) {
    if (on) MostraIntervalo(false);
  });
  connect(RDB_NOVOFILTRO, &QRadioButton::toggled, this, [](bool on) {
    if (on) MantemFiltro = false;
  });
  connect(RDB_MANTEMFILTRO, &QRadioButton::toggled, this, [](bool on) {
    if (on) MantemFiltro = true;
  });

  // Nothing is shown until PreparaBusca tells the field type.
  for (QWidget* w : {static_cast<QWidget*>(EDIT_BOOLEAN), static_cast<QWidget*>(Edit_string),
                     static_cast<QWidget*>(Edit_Inteiro), static_cast<QWidget*>(edit_valor),
                     static_cast<QWidget*>(EDIT_DATA), static_cast<QWidget*>(EDIT_DATA_FINAL),
                     static_cast<QWidget*>(Lb2), static_cast<QWidget*>(Lb_OBSINTEIRO), static_cast<QWidget*>(datas)})
    w->setVisible(false);

  AplicaSkin(this);
  PintaComCorDoTema({this, Lb1, Lb2, Lb_OBSINTEIRO}, QStringLiteral("CLARO"));
  // The flag outlives the dialog, and RDB_NOVOFILTRO was checked before its signal was connected,
  // so a true left by an earlier search has to be reset here by hand.
  MantemFiltro = false;
}

// The type is first reduced to one TEditor value, and the visibility of the editors follows from
// it. An Integer column, for example, shows Edit_Inteiro and the note below it; a Date column
// shows EDIT_DATA and the choice of one date or an interval. A type not listed gives Nenhum, with
// no editor at all.
void TFrmDigitaBusca::PreparaBusca(const QString& Titulo, plat::SqlType TipoCampo, int Tamanho) {
  using T = plat::SqlType;
  ValorBusca.clear();
  ValorBusca2.clear();
  lb_titulo->setText(QStringLiteral("BUSCA POR  ") + Titulo);
  switch (TipoCampo) {
    case T::Char:
    case T::VarChar:
    case T::TextBlob:
      editor_ = BuscaPorTexto(TipoCampo, Tamanho) ? TEditor::Texto : TEditor::Booleano;
      break;
    case T::SmallInt:
    case T::Integer:
    case T::BigInt:
      editor_ = TEditor::Inteiro;
      break;
    case T::Float:
    case T::Double:
    case T::Decimal:
      editor_ = TEditor::Valor;
      break;
    case T::Date:
    case T::Timestamp:
      editor_ = TEditor::Data;
      break;
    default:
      editor_ = TEditor::Nenhum;
      break;
  }
  EDIT_BOOLEAN->setVisible(editor_ == TEditor::Booleano);
  // No line is preselected, so ConfirmaBusca can tell an untouched list (index -1) from a choice.
  EDIT_BOOLEAN->setCurrentIndex(-1);
  Edit_string->setVisible(editor_ == TEditor::Texto);
  // A column of size 40 stops the typing at 40 characters. A text blob, or a size of 0, leaves the
  // editor's limit alone.
  if (TipoCampo != T::TextBlob && Tamanho > 0) Edit_string->setMaxLength(Tamanho);
  Edit_Inteiro->setVisible(editor_ == TEditor::Inteiro);
  edit_valor->setVisible(editor_ == TEditor::Valor);
  Lb_OBSINTEIRO->setVisible(editor_ == TEditor::Inteiro || editor_ == TEditor::Valor);
  EDIT_DATA->setVisible(editor_ == TEditor::Data);
  RDB_UMDADO->parentWidget()->setVisible(editor_ == TEditor::Data);
  if (editor_ == TEditor::Data) {
    (BuscaIntervalo ? RDB_INTERVALO : RDB_UMDADO)->setChecked(true);
    // Called directly because setChecked sends no signal when the button is already checked, and
    // the labels and the end date must match BuscaIntervalo in that case too.
    MostraIntervalo(BuscaIntervalo);
  } else {
    Lb2->setVisible(false);
    EDIT_DATA_FINAL->setVisible(false);
  }
  FocaEditor();
}

// Keeps the flag and the screen in step: ConfirmaBusca reads BuscaIntervalo to decide whether the
// end date is required, so that editor must be visible exactly when the flag is true.
void TFrmDigitaBusca::MostraIntervalo(bool Intervalo) {
  BuscaIntervalo = Intervalo;
  Lb1->setText(Intervalo ? QStringLiteral("INICIAL") : QStringLiteral("DIGITE A BUSCA"));
  Lb2->setVisible(Intervalo);
  EDIT_DATA_FINAL->setVisible(Intervalo);
}

void TFrmDigitaBusca::FocaEditor() {
  // The first shown editor in the order integer, value, date, list, text.
  switch (editor_) {
    case TEditor::Inteiro: Edit_Inteiro->setFocus(); break;
    case TEditor::Valor: edit_valor->setFocus(); break;
    case TEditor::Data: EDIT_DATA->setFocus(); break;
    case TEditor::Booleano: EDIT_BOOLEAN->setFocus(); break;
    case TEditor::Texto: Edit_string->setFocus(); break;
    case TEditor::Nenhum: break;
  }
}

// Works on local texts and copies them out after all checks have passed. A missing value returns
// false with the dialog still open and ValorBusca and ValorBusca2 untouched.
bool TFrmDigitaBusca::ConfirmaBusca() {
  QString valor, valor2;
  switch (editor_) {
    case TEditor::Booleano:
      if (EDIT_BOOLEAN->currentIndex() < 0 || EDIT_BOOLEAN->currentText().isEmpty()) return false;
      valor = plat::QuotedFilterValue(EDIT_BOOLEAN->currentText());
      break;
    case TEditor::Texto:
      if (Edit_string->text().isEmpty()) return false;
      // The % makes it a search by beginning: MAR becomes MAR%, which matches MARIA and MARCOS.
      // Unlike the list and the dates, the text is not quoted here.
      valor = Edit_string->text() + QLatin1Char('%');
      break;
    case TEditor::Inteiro: {
      bool ok = false;
      // The conversion fails on an empty text and on a lone "-". Writing the number back also
      // drops leading zeros, so 007 searches for 7.
      const qlonglong n = Edit_Inteiro->text().toLongLong(&ok);
      if (!ok) return false;
      valor = QString::number(n);
      break;
    }
    case TEditor::Valor: {
      const std::optional<plat::Decimal> v = edit_valor->value();
      // Tests whether there is a value, not whether it differs from zero, so an amount of 0 held
      // by the editor is accepted.
      if (!v) return false;
      valor = FormataValor(*v, 2);
      break;
    }
    case TEditor::Data: {
      const QDate d = EDIT_DATA->date();
      if (!d.isValid()) return false;
      valor = plat::QuotedFilterValue(d);
      // An interval needs both dates; for a single date valor2 stays empty.
      if (BuscaIntervalo) {
        const QDate f = EDIT_DATA_FINAL->date();
        if (!f.isValid()) return false;
        valor2 = plat::QuotedFilterValue(f);
      }
      break;
    }
    // With no editor there is nothing to check: the dialog closes with both texts empty.
    case TEditor::Nenhum:
      break;
  }
  // Handed over before close, because the form is set to free itself on closing.
  ValorBusca = valor;
  ValorBusca2 = valor2;
  close();
  return true;
}

// The result of ConfirmaBusca is not needed here: when a value is missing, the dialog simply stays
// open. Esc empties both texts before closing, so no earlier value is left behind.
void TFrmDigitaBusca::formKeyDown(plat::FormKey& Key) {
  if (Key.isEnter()) {
    Key.handled = true;
    ConfirmaBusca();
  } else if (Key.isEscape()) {
    Key.handled = true;
    ValorBusca.clear();
    ValorBusca2.clear();
    close();
  }
}

void TFrmDigitaBusca::formActivate() { FocaEditor(); }

void TFrmDigitaBusca::showEvent(QShowEvent* event) {
  plat::Form::showEvent(event);
  // Centred when shown rather than when built, because the editor chosen in between changes the
  // window's size.
  CentralizaNaTela(this);
  FocaEditor();
}
