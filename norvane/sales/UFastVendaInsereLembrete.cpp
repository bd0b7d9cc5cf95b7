// "Manutenção de Lembretes": see UFastVendaInsereLembrete.h.
#include "norvane/sales/UFastVendaInsereLembrete.h"

#include <QDate>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTime>
#include <QVBoxLayout>

#include "norvane/core/UCadastroBase.h"
#include "norvane/core/U_FabricaFormularios.h"
#include "norvane/core/U_RotinasCadastro.h"
#include "norvane/sales/UFastVenda.h"
#include "norvane/sales/U_TelasVenda.h"
#include "platform/ui/Dialogs.h"

// Edits one reminder in three text boxes while the row itself stays on the sale window's
// Tb_LembretePedido. showEvent copies the row into the boxes, OkClick checks them and writes them
// back, and formClose cancels a row left unposted. The dataset has to stand on the wanted row, or
// on a new one, before the dialog is shown. The sale window is looked up again through
// FrmFastVenda() at each of these steps, which do nothing to the row when there is none.
REGISTRA_FORMULARIO(TFrmFastVendaInsereLembrete);

TFrmFastVendaInsereLembrete::TFrmFastVendaInsereLembrete(QWidget* parent) : plat::Form(parent) {
  setObjectName(QStringLiteral("FrmFastVendaInsereLembrete"));
  setCaption(QStringLiteral("Manutenção de Lembretes"));
  setDefaultCloseAction(plat::CloseAction::Free);
  auto* raiz = new QVBoxLayout(this);
  auto* linha = new QHBoxLayout;
  linha->addWidget(new QLabel(QStringLiteral("DATA"), this));
  // 10 and 5 are the lengths of dd/MM/yyyy and hh:mm, the formats showEvent writes and OkClick
  // parses, so they change together.
  EDIT_DATA = NovaCaixaTexto(this, "EDIT_DATA", 10);
  linha->addWidget(EDIT_DATA);
  linha->addWidget(new QLabel(QStringLiteral("HORA"), this));
  EDIT_HORA = NovaCaixaTexto(this, "EDIT_HORA", 5);
  linha->addWidget(EDIT_HORA);
  raiz->addLayout(linha);
  EDIT_LEMBRETE = LinhaComCaixaMaiuscula(raiz, this, QStringLiteral("LEMBRETE"), "EDIT_LEMBRETE", 300);
  auto* botoes = new QHBoxLayout;
  botoes->addStretch(1);
  BT_OK = NovoBotao(this, "BT_OK", QStringLiteral("OK"));
  BT_SAIR = NovoBotao(this, "BT_SAIR", QStringLiteral("Sair"));
  botoes->addWidget(BT_OK);
  botoes->addWidget(BT_SAIR);
  raiz->addLayout(botoes);
  connect(BT_OK, &QPushButton::clicked, this, [this] { OkClick(); });
  connect(BT_SAIR, &QPushButton::clicked, this, [this] { SairClick(); });
}

TFrmFastVendaInsereLembrete::~TFrmFastVendaInsereLembrete() { EsvaziaVariavelDoFormulario(this); }

void TFrmFastVendaInsereLembrete::showEvent(QShowEvent* event) {
  plat::Form::showEvent(event);
  TFrmFastVenda* v = FrmFastVenda();
  if (!v || !v->Tb_LembretePedido.Active()) return;
  auto& l = v->Tb_LembretePedido;
  EDIT_DATA->setText(l.FieldByName(QStringLiteral("DATA")).AsValue().asDate().toString(QStringLiteral("dd/MM/yyyy")));
  EDIT_HORA->setText(l.FieldByName(QStringLiteral("HORA")).AsValue().asTime().toString(QStringLiteral("hh:mm")));
  EDIT_LEMBRETE->setText(l.FieldByName(QStringLiteral("LEMBRETE")).AsString());
  EDIT_DATA->setFocus();
}

void TFrmFastVendaInsereLembrete::OkClick() {
  TFrmFastVenda* v = FrmFastVenda();
  if (!v) return;
  auto& l = v->Tb_LembretePedido;
  const QDate data = QDate::fromString(EDIT_DATA->text().trimmed(), QStringLiteral("dd/MM/yyyy"));
  const QTime hora = QTime::fromString(EDIT_HORA->text().trimmed(), QStringLiteral("hh:mm"));
  const QString texto = EDIT_LEMBRETE->text().trimmed().toUpper();
  // fromString gives an invalid value for an impossible date such as 31/02/2025, so wrong entries
  // get the same message as empty ones. The row is still untouched here and the dialog stays open.
  if (!data.isValid() || !hora.isValid() || texto.isEmpty()) {
    EDIT_DATA->setFocus();
    plat::ShowWarning(QStringLiteral("Preencha todos os campos!"));
    return;
  }
  // A new row is already in insert state and must stay so; only a row being browsed needs Edit.
  if (l.State() == plat::DataSetState::Browse) l.Edit();
  l.FieldByName(QStringLiteral("DATA")).SetValue(plat::Value(data));
  l.FieldByName(QStringLiteral("HORA")).SetValue(plat::Value(hora));
  l.FieldByName(QStringLiteral("LEMBRETE")).SetAsString(texto);
  // Post returns the dataset to Browse, so the formClose that close() sets off finds nothing to
  // cancel.
  l.Post();
  GravaAlteracoes(l);
  close();
}

void TFrmFastVendaInsereLembrete::SairClick() { close(); }

void TFrmFastVendaInsereLembrete::formKeyDown(plat::FormKey& Key) {
  // Esc leaves only from the date box; elsewhere it just moves the focus, so one stray Esc does
  // not lose the typed text.
  if (!Key.isEscape()) return;
  Key.handled = true;
  if (focusWidget() == EDIT_DATA)
    SairClick();
  else
    selectNext(focusWidget(), false);
}

void TFrmFastVendaInsereLembrete::formClose(plat::CloseAction& Action) {
  // Whatever is still pending goes.
  if (TFrmFastVenda* v = FrmFastVenda())
    if (v->Tb_LembretePedido.Active() && v->Tb_LembretePedido.State() != plat::DataSetState::Browse)
      v->Tb_LembretePedido.Cancel();
  Action = plat::CloseAction::Free;
}
