/*
 * Takes the entries for one payable and stores it. Habilita switches the form between editing,
 * where the fields, Gravar and Cancelar work, and idle, where Novo is offered instead. GravarClick
 * checks the fields, gathers them with the account panel's part into one record and hands that to
 * GravaNovosAPagar. A refusal or a database error leaves the entries in place for another try.
 */
#include "norvane/purchasing/UInserirAPagarAvulso.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "norvane/core/U_RotinasCadastro.h"
#include "norvane/purchasing/UContasPagar.h"
#include "norvane/purchasing/UPainelContasAPagar.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/ui/DBDateEdit.h"
#include "platform/ui/Dialogs.h"

TFrmInserirAPagarAvulso::TFrmInserirAPagarAvulso(plat::Connection& Conexao, QWidget* parent)
    : plat::Form(parent), conexao_(Conexao) {
  setObjectName(QStringLiteral("FrmInserirAPagarAvulso"));
  setCaption(QStringLiteral("Inserção de Contas a Pagar"));
  auto* raiz = new QVBoxLayout(this);
  auto* barra = new QHBoxLayout;
  Bt_Novo = new QPushButton(QStringLiteral("Novo"), this);
  Bt_Gravar = new QPushButton(QStringLiteral("Gravar"), this);
  Bt_Cancelar = new QPushButton(QStringLiteral("Cancelar"), this);
  Bt_Sair = new QPushButton(QStringLiteral("Sair"), this);
  for (QPushButton* b : {Bt_Novo, Bt_Gravar, Bt_Cancelar, Bt_Sair}) barra->addWidget(b);
  raiz->addLayout(barra);
  auto* campos = new QFormLayout;
  Dt_Vencto = new plat::DBDateEdit(this);
  Edit_Nome = new QLineEdit(this);
  Edit_Nome->setMaxLength(50);
  Lkp_Fornecedor = new QComboBox(this);
  // The supplier code travels as the item's data, where GravarClick reads it back. The list is
  // read once, when the form is built.
  for (const auto& r : Conexao.query("SELECT CDFORNECEDOR, NOME FROM FORNECEDOR ORDER BY NOME"))
    Lkp_Fornecedor->addItem(r[1].asString(), int(r[0].asInt()));
  auto* nome = new QHBoxLayout;
  nome->addWidget(Edit_Nome, 1);
  nome->addWidget(Lkp_Fornecedor);
  Edit_NumDoc = new QLineEdit(this);
  Edit_NumDoc->setMaxLength(TamanhoNumDocumento);
  Edit_Descricao = new QLineEdit(this);
  Edit_Descricao->setMaxLength(60);
  Edit_Valor = new QLineEdit(this);
  campos->addRow(QStringLiteral("DATA VENCTO"), Dt_Vencto);
  campos->addRow(QStringLiteral("FORNECEDOR"), nome);
  campos->addRow(QStringLiteral("Nº DOCUMENTO"), Edit_NumDoc);
  campos->addRow(QStringLiteral("DESCRIÇÃO"), Edit_Descricao);
  campos->addRow(QStringLiteral("VALOR TOTAL"), Edit_Valor);
  Painel_Contas = new TPainelContasAPagar(Conexao, this);
  campos->addRow(Painel_Contas);
  raiz->addLayout(campos);

  connect(Bt_Novo, &QPushButton::clicked, this, [this] { NovoClick(); });
  connect(Bt_Gravar, &QPushButton::clicked, this, [this] { GravarClick(); });
  connect(Bt_Cancelar, &QPushButton::clicked, this, [this] { CancelarClick(); });
  connect(Bt_Sair, &QPushButton::clicked, this, [this] { close(); });
  connect(Lkp_Fornecedor, qOverload<int>(&QComboBox::activated), this, [this](int i) { EscolheFornecedor(i); });
  // textEdited reports only the user's typing, so the setText here does not call this handler
  // again. A name copied by EscolheFornecedor also bypasses it and keeps its registered spelling,
  // which GravarClick compares.
  connect(Edit_Nome, &QLineEdit::textEdited, this, [this](const QString& t) {
    if (t != t.toUpper()) Edit_Nome->setText(t.toUpper());
  });
  AplicaSkin(this);
  NovoClick();
}

void TFrmInserirAPagarAvulso::Habilita(bool Editando) {
  for (QWidget* w : std::initializer_list<QWidget*>{Dt_Vencto, Edit_Nome, Lkp_Fornecedor, Edit_NumDoc, Edit_Descricao,
                                                     Edit_Valor, Painel_Contas})
    w->setEnabled(Editando);
  Bt_Gravar->setEnabled(Editando);
  Bt_Cancelar->setEnabled(Editando);
  Bt_Novo->setEnabled(!Editando);
}

// CancelarClick clears the fields but ends by disabling them, so Habilita(true) must come after
// it, and the focus after that, since a disabled widget cannot take it.
void TFrmInserirAPagarAvulso::NovoClick() {
  CancelarClick();
  Habilita(true);
  Dt_Vencto->setFocus();
}

void TFrmInserirAPagarAvulso::CancelarClick() {
  Dt_Vencto->setDate(QDate());
  for (QLineEdit* e : {Edit_Nome, Edit_NumDoc, Edit_Descricao, Edit_Valor}) e->clear();
  Lkp_Fornecedor->setCurrentIndex(-1);
  Painel_Contas->Limpa();
  Habilita(false);
}

// Setting the index again matters when the call does not come from the combo itself; it does not
// emit activated, so there is no loop.
void TFrmInserirAPagarAvulso::EscolheFornecedor(int Indice) {
  Lkp_Fornecedor->setCurrentIndex(Indice);
  if (Indice >= 0) Edit_Nome->setText(Lkp_Fornecedor->itemText(Indice));
}

bool TFrmInserirAPagarAvulso::GravarClick() {
  // An unreadable amount gives an empty result, so it is tested before its sign is read. Zero and
  // negative amounts are refused; the description may stay empty.
  const auto valor = plat::Decimal::parseBr(Edit_Valor->text().trimmed().toStdString());
  if (!Dt_Vencto->date().isValid() || !valor || valor->sign() <= 0 || Edit_NumDoc->text().trimmed().isEmpty() ||
      Edit_Nome->text().trimmed().isEmpty()) {
    plat::ShowInformation(QStringLiteral("Preencha corretamente os campos VENCIMENTO, NUMERO DOC e VALOR TOTAL!"));
    return false;
  }
  TNovoAPagar n;
  // The supplier only while the name is still the one the lookup copied.
  if (Lkp_Fornecedor->currentIndex() >= 0 && Lkp_Fornecedor->currentText() == Edit_Nome->text())
    n.CdFornecedor = Lkp_Fornecedor->currentData().toInt();
  n.NomeFornecedor = Edit_Nome->text();
  n.NumDocumento = Edit_NumDoc->text();
  n.Descricao = Edit_Descricao->text();
  n.Vencimento = Dt_Vencto->date();
  // Rounds to cents with halves going away from zero: 10.005 becomes 10.01.
  n.Valor = valor->rounded(2, plat::Rounding::HalfAwayFromZero);
  Painel_Contas->EscreveContas(n);
  try {
    GravaNovosAPagar(conexao_, {n});
  } catch (const plat::DbError& e) {
    plat::ShowWarning(QStringLiteral("Não foi possível gravar a conta: nada foi gravado.") + QChar(13) +
                      QString::fromStdString(e.what()));
    return false;
  }
  // The stored entries stay visible but locked, so a second click on Gravar cannot store the same
  // payable again; Novo clears them.
  Habilita(false);
  return true;
}

void TFrmInserirAPagarAvulso::formKeyDown(plat::FormKey& Key) {
  if (Key.isEscape()) {
    Key.handled = true;
    close();
  }
}
