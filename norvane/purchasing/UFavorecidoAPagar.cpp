/*
 * Lets the user name the payee of a payable as a supplier, a carrier or free text. The lists are
 * filled once, in the constructor; Carrega shows an existing payee and Escreve puts the choice
 * into a TNovoAPagar. Both rely on EscolheTipo, which keeps one kind active and empties the fields
 * of the others.
 */
#include "norvane/purchasing/UFavorecidoAPagar.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QRadioButton>

#include "norvane/purchasing/UContasPagar.h"
#include "norvane/purchasing/UPainelContasAPagar.h"
#include "platform/db/Connection.h"

namespace {

// Sql must select key, name and PRAZO in that order. The key becomes the entry's normal data, and
// PRAZO goes one role higher, where PrazoDaTransportadora reads it.
void Preenche(plat::Connection& c, QComboBox* Lista, const char* Sql) {
  for (const auto& r : c.query(Sql)) {
    Lista->addItem(r[1].asString(), int(r[0].asInt()));
    Lista->setItemData(Lista->count() - 1, r[2].asString(), Qt::UserRole + 1);
  }
}

}  // namespace

// No kind is chosen here, so all three fields remain visible until Carrega or EscolheTipo runs.
TFavorecidoAPagar::TFavorecidoAPagar(plat::Connection& Conexao, QWidget* parent) : QWidget(parent) {
  auto* campos = new QFormLayout(this);
  campos->setContentsMargins(0, 0, 0, 0);
  auto* tipo = new QHBoxLayout;
  Rb_Fornecedor = new QRadioButton(QStringLiteral("FORNECEDOR"), this);
  Rb_Transportadora = new QRadioButton(QStringLiteral("TRANSPORTADORA"), this);
  Rb_Outro = new QRadioButton(QStringLiteral("OUTRO"), this);
  for (QRadioButton* r : {Rb_Fornecedor, Rb_Transportadora, Rb_Outro}) tipo->addWidget(r);
  campos->addRow(tipo);
  Lkp_Fornecedor = new QComboBox(this);
  Preenche(Conexao, Lkp_Fornecedor, "SELECT CDFORNECEDOR, NOME, PRAZO FROM FORNECEDOR ORDER BY NOME");
  Lkp_Transportadora = new QComboBox(this);
  Preenche(Conexao, Lkp_Transportadora, "SELECT CDTRANSPORTADORA, NOME, PRAZO FROM TRANSPORTADORA ORDER BY NOME");
  Edit_Outro = new QLineEdit(this);
  Edit_Outro->setMaxLength(50);
  campos->addRow(QStringLiteral("FORNECEDOR"), Lkp_Fornecedor);
  campos->addRow(QStringLiteral("TRANSPORTADORA"), Lkp_Transportadora);
  campos->addRow(QStringLiteral("OUTRO"), Edit_Outro);
  connect(Rb_Fornecedor, &QRadioButton::clicked, this, [this] { EscolheTipo(0); });
  connect(Rb_Transportadora, &QRadioButton::clicked, this, [this] { EscolheTipo(1); });
  connect(Rb_Outro, &QRadioButton::clicked, this, [this] { EscolheTipo(2); });
  // textEdited fires for typing but not for setText, so the conversion does not call itself, and a
  // name set by Carrega keeps its case.
  connect(Edit_Outro, &QLineEdit::textEdited, this, [this](const QString& t) {
    if (t != t.toUpper()) Edit_Outro->setText(t.toUpper());
  });
}

// Clears all three fields, so a value must be set after this call, as Carrega does. setChecked
// does not emit clicked and so does not lead back here.
void TFavorecidoAPagar::EscolheTipo(int Tipo) {
  (Tipo == 0 ? Rb_Fornecedor : Tipo == 1 ? Rb_Transportadora : Rb_Outro)->setChecked(true);
  Lkp_Fornecedor->setCurrentIndex(-1);
  Lkp_Transportadora->setCurrentIndex(-1);
  Edit_Outro->clear();
  Lkp_Fornecedor->setVisible(Tipo == 0);
  Lkp_Transportadora->setVisible(Tipo == 1);
  Edit_Outro->setVisible(Tipo == 2);
}

void TFavorecidoAPagar::Carrega(std::optional<int> CdFornecedor, std::optional<int> CdTransportadora, const QString& Nome) {
  // A missing, zero or negative key counts as none; with both keys present the supplier wins.
  if (CdFornecedor.value_or(0) > 0) {
    EscolheTipo(0);
    EscolheNaLista(Lkp_Fornecedor, CdFornecedor);
  } else if (CdTransportadora.value_or(0) > 0) {
    EscolheTipo(1);
    EscolheNaLista(Lkp_Transportadora, CdTransportadora);
  } else {
    EscolheTipo(2);
    Edit_Outro->setText(Nome);
  }
}

void TFavorecidoAPagar::Escreve(TNovoAPagar& Novo) const {
  // Both keys are reset first, so changing from supplier 7 to carrier 3 leaves only the 3. A list
  // kind without a selected entry falls to the last branch and takes the text of Edit_Outro, which
  // EscolheTipo emptied.
  Novo.CdFornecedor.reset();
  Novo.CdTransportadora.reset();
  if (Rb_Fornecedor->isChecked() && Lkp_Fornecedor->currentIndex() >= 0) {
    Novo.CdFornecedor = Lkp_Fornecedor->currentData().toInt();
    Novo.NomeFornecedor = Lkp_Fornecedor->currentText();
  } else if (Rb_Transportadora->isChecked() && Lkp_Transportadora->currentIndex() >= 0) {
    Novo.CdTransportadora = Lkp_Transportadora->currentData().toInt();
    Novo.NomeFornecedor = Lkp_Transportadora->currentText();
  } else {
    Novo.NomeFornecedor = Edit_Outro->text();
  }
}

// Indice is a position in the list, not a carrier's key; -1, no selection, gives an empty text.
QString TFavorecidoAPagar::PrazoDaTransportadora(int Indice) const {
  return Indice >= 0 ? Lkp_Transportadora->itemData(Indice, Qt::UserRole + 1).toString() : QString();
}
