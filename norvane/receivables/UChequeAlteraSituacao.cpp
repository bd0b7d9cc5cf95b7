/*
 * Changes the situation of the cheque on which the maintenance list stands, writing straight to
 * that list's dataset, Tb_cheque. The constructor shows the cheque's present data as fixed text
 * and offers the situations from tb_situacao; the inputs are not bound to the record, so nothing
 * reaches it before GravarClick. The list must stay on the same row while the dialog is open,
 * because GravarClick edits whichever row is current at that moment.
 */
#include "norvane/receivables/UChequeAlteraSituacao.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "norvane/core/U_Biblioteca.h"
#include "norvane/receivables/UChequeManutencao.h"
#include "norvane/receivables/U_ImpressaoFinanceiro.h"
#include "platform/ui/DBDateEdit.h"
#include "platform/ui/Dialogs.h"

// The labels are composed once from the current row and do not follow later changes to it.
TFRMChequeAlteraSituacao::TFRMChequeAlteraSituacao(TFrmChequeManutencao& Manutencao, QWidget* parent)
    : plat::Form(parent), manut_(Manutencao) {
  setObjectName(QStringLiteral("FRMChequeAlteraSituacao"));
  setCaption(QStringLiteral("ALTERAÇÃO DE SITUAÇÃO DO CHEQUE"));
  plat::ClientDataSet& c = manut_.Tb_cheque;
  auto t = [&](const char* f) { return c.FieldByName(QString::fromLatin1(f)).AsString(); };
  auto* raiz = new QVBoxLayout(this);
  Lb_Cheque = new QLabel(QStringLiteral("AGÊNCIA: ") + t("AGENCIA") + QStringLiteral("   CONTA: ") + t("CONTA") +
                             QStringLiteral("   Nº CHEQUE: ") + t("NUMERO") + QStringLiteral("   VALOR: ") +
                             Reais(c.FieldByName(QStringLiteral("VALOR")).AsDecimal()) + QStringLiteral("\n") +
                             t("CPFCNPJEMITENTE") + QStringLiteral("  ") + t("EMITENTE"),
                         this);
  Lb_Cheque->setObjectName(QStringLiteral("Lb_Cheque"));
  Lb_Situacao = new QLabel(QStringLiteral("SITUAÇÃO: ") + t("SITUACAO") + QStringLiteral("   ALÍNEA: ") + t("ALINEA") +
                               QStringLiteral("   DATA DEVOLUÇÃO: ") + t("DTDEVOLUCAO"),
                           this);
  Lb_Situacao->setObjectName(QStringLiteral("Lb_Situacao"));
  raiz->addWidget(Lb_Cheque);
  raiz->addWidget(Lb_Situacao);
  auto* g = new QGridLayout;
  Cmb_NovaSituacao = new QComboBox(this);
  Cmb_NovaSituacao->setObjectName(QStringLiteral("Cmb_NovaSituacao"));
  plat::ClientDataSet& s = manut_.tb_situacao;
  // Each entry carries its CDSITUACAO as item data, which is the value saved; the description is
  // only displayed. The loop leaves the shared tb_situacao at its end.
  for (s.First(); !s.Eof(); s.Next())
    Cmb_NovaSituacao->addItem(s.FieldByName(QStringLiteral("DESCRICAO")).AsString(),
                              s.FieldByName(QStringLiteral("CDSITUACAO")).AsInteger());
  // Starting with no selection lets GravarClick tell a deliberate choice from an untouched list.
  Cmb_NovaSituacao->setCurrentIndex(-1);
  Edit_Alinea = new QLineEdit(this);
  Edit_Alinea->setObjectName(QStringLiteral("Edit_Alinea"));
  DT_Devolucao = new plat::DBDateEdit(this);
  DT_Devolucao->setObjectName(QStringLiteral("DT_Devolucao"));
  g->addWidget(new QLabel(QStringLiteral("NOVA SITUAÇÃO"), this), 0, 0);
  g->addWidget(Cmb_NovaSituacao, 0, 1);
  g->addWidget(new QLabel(QStringLiteral("ALÍNEA"), this), 1, 0);
  g->addWidget(Edit_Alinea, 1, 1);
  g->addWidget(new QLabel(QStringLiteral("DATA DEVOLUÇÃO"), this), 2, 0);
  g->addWidget(DT_Devolucao, 2, 1);
  raiz->addLayout(g);
  auto* b = new QHBoxLayout;
  BT_GRAVAR = new QPushButton(QStringLiteral("GRAVAR"), this);
  BT_CANCELAR = new QPushButton(QStringLiteral("CANCELAR"), this);
  b->addWidget(BT_GRAVAR);
  b->addWidget(BT_CANCELAR);
  raiz->addLayout(b);
  connect(BT_GRAVAR, &QPushButton::clicked, this, [this] { GravarClick(); });
  connect(BT_CANCELAR, &QPushButton::clicked, this, [this] { CancelarClick(); });
  AplicaSkin(this);
}

// Only the new situation is required. Both early returns come before Edit, so a refusal leaves the
// list's row unchanged.
bool TFRMChequeAlteraSituacao::GravarClick() {
  plat::ClientDataSet& c = manut_.Tb_cheque;
  if (Cmb_NovaSituacao->currentIndex() < 0) {
    plat::ShowInformation(QStringLiteral("Campos Vazios!"));
    DT_Devolucao->setFocus();
    return false;
  }
  if (!c.Active() || c.IsEmpty()) return false;
  c.Edit();
  // Reason and return date are stored as a pair: with only one of them filled in, neither column
  // is touched and the situation alone is saved. The reason is limited to 2 characters.
  if (!DT_Devolucao->isBlank() && !Edit_Alinea->text().trimmed().isEmpty()) {
    c.FieldByName(QStringLiteral("DTDEVOLUCAO")).SetValue(DT_Devolucao->date());
    c.FieldByName(QStringLiteral("ALINEA")).SetAsString(Esquerda(Edit_Alinea->text().trimmed(), 2));
  }
  c.FieldByName(QStringLiteral("CDSITUACAO")).SetAsInteger(Cmb_NovaSituacao->currentData().toInt());
  c.Post();
  const bool ok = GravaAlteracoes(c);
  setModalResult(1);
  return ok;
}

// Cancels an edit still open on the shared list, so that it does not remain in editing after the
// dialog is gone.
void TFRMChequeAlteraSituacao::CancelarClick() {
  plat::ClientDataSet& c = manut_.Tb_cheque;
  if (EstaEditando(c)) c.Cancel();
  setModalResult(2);
  close();
}

// Escape takes the same path as CANCELAR and, as there, no confirmation is asked.
void TFRMChequeAlteraSituacao::formKeyDown(plat::FormKey& Key) {
  if (Key.isEscape()) {
    Key.handled = true;
    CancelarClick();
  }
}
