/*
 * Takes the data of a free-form receipt, composes its sentence and opens the print preview.
 * ImprimirClick checks name, value and reference in that order, stopping at the first one missing
 * with a warning and the focus on its field. ReferenciaRecibo then supplies the reference that
 * FraseReciboGeral puts into the sentence, and the company's city and trade name are read from
 * EMPRESA for the printed form. This code writes nothing to the database.
 */
#include "norvane/receivables/UReciboGeral.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "norvane/core/UCadastroBase.h"
#include "norvane/core/U_Biblioteca.h"
#include "norvane/core/U_FabricaFormularios.h"
#include "norvane/core/U_Principal.h"
#include "norvane/receivables/UImpReciboGeral.h"
#include "platform/db/Connection.h"
#include "platform/sys/Clock.h"
#include "platform/ui/DBCurrencyEdit.h"
#include "platform/ui/DBDateEdit.h"
#include "platform/ui/Dialogs.h"

namespace {

REGISTRA_FORMULARIO(TFrmReciboGeral);

}  // namespace

// Trims the three lines and joins those that are not blank with one space: "Aluguel ", "" and
// "maio" give "Aluguel maio". Three blank lines give an empty string, which ImprimirClick refuses.
QString ReferenciaRecibo(const QString& Linha1, const QString& Linha2, const QString& Linha3) {
  QStringList partes;
  for (const QString& l : {Linha1, Linha2, Linha3})
    if (!l.trimmed().isEmpty()) partes << l.trimmed();
  return partes.join(QLatin1Char(' '));
}

// Writes the value twice, in figures with two decimals and in words between brackets.
QString FraseReciboGeral(const QString& Artigo, const QString& Nome, const plat::Decimal& Valor,
                         const QString& Referencia) {
  // The sentence gets its full stop here, except when the whole reference is just "."; a reference
  // such as "Aluguel." still receives a second one.
  const QString fecho = Referencia == QLatin1String(".") ? QString() : QStringLiteral(".");
  return QStringLiteral("    Recebemos ") + Artigo.toLower() + QStringLiteral(" ") + Nome +
         QStringLiteral(", a importância de R$ ") + FormataValor(Valor, 2).trimmed() + QStringLiteral(" (") +
         ValorPorExtenso(Valor).trimmed() + QStringLiteral(") referente a ") + Referencia + fecho;
}

TFrmReciboGeral::TFrmReciboGeral(plat::Connection* Conexao, QWidget* parent)
    : plat::Form(parent), conexao_(Conexao ? Conexao : (FrmPrincipal ? &FrmPrincipal->DB_Norvane : nullptr)) {
  setObjectName(QStringLiteral("FrmReciboGeral"));
  setCaption(QStringLiteral("Impressão de Recibo"));
  setDefaultCloseAction(plat::CloseAction::Free);
  auto* raiz = new QVBoxLayout(this);
  auto* painel = new QWidget(this);
  painel->setObjectName(QStringLiteral("Painel"));
  auto* g = new QGridLayout(painel);
  DT_Data = new plat::DBDateEdit(painel);
  DT_Data->setObjectName(QStringLiteral("DT_Data"));
  Cmb_Artigo = new QComboBox(painel);
  Cmb_Artigo->addItems({QStringLiteral("de"), QStringLiteral("da"), QStringLiteral("do")});
  Edit_Nome = new QLineEdit(painel);
  Edit_Nome->setObjectName(QStringLiteral("Edit_Nome"));
  Edit_Valor = new plat::DBCurrencyEdit(painel);
  Edit_Valor->setObjectName(QStringLiteral("Edit_Valor"));
  Edit_Ref1 = new QLineEdit(painel);
  Edit_Ref2 = new QLineEdit(painel);
  Edit_Ref3 = new QLineEdit(painel);
  g->addWidget(new QLabel(QStringLiteral("DATA"), painel), 0, 0);
  g->addWidget(DT_Data, 0, 1);
  g->addWidget(new QLabel(QStringLiteral("Recebemos"), painel), 1, 0);
  auto* nome = new QHBoxLayout;
  nome->addWidget(Cmb_Artigo);
  nome->addWidget(Edit_Nome, 1);
  g->addLayout(nome, 1, 1);
  g->addWidget(new QLabel(QStringLiteral("a importância de"), painel), 2, 0);
  g->addWidget(Edit_Valor, 2, 1);
  g->addWidget(new QLabel(QStringLiteral("referente a"), painel), 3, 0);
  g->addWidget(Edit_Ref1, 3, 1);
  g->addWidget(Edit_Ref2, 4, 1);
  g->addWidget(Edit_Ref3, 5, 1);
  raiz->addWidget(painel);
  auto* b = new QHBoxLayout;
  Bt_Imprimir = new QPushButton(QStringLiteral("Imprimir"), this);
  Bt_Fechar = new QPushButton(QStringLiteral("&Fechar"), this);
  b->addStretch(1);
  b->addWidget(Bt_Imprimir);
  b->addWidget(Bt_Fechar);
  raiz->addLayout(b);
  connect(Bt_Imprimir, &QPushButton::clicked, this, [this] { ImprimirClick(); });
  connect(Bt_Fechar, &QPushButton::clicked, this, [this] { close(); });
  AplicaSkin(this);
  PintaComCorDoTema({this}, QStringLiteral("CLARO"));
  PintaComCorDoTema({painel}, QStringLiteral("MEDIO"));
  DT_Data->setDate(plat::Clock::Date());
  Cmb_Artigo->setCurrentIndex(0);
}

// Each activation puts the date back to today and the article back to "de", replacing what was
// chosen; name, value and reference lines are kept.
void TFrmReciboGeral::formActivate() {
  DT_Data->setDate(plat::Clock::Date());
  Cmb_Artigo->setCurrentIndex(0);
}

// Escape closes the form only from the date field; from any other field it moves the focus through
// selectNext.
void TFrmReciboGeral::formKeyDown(plat::FormKey& Key) {
  if (!Key.isEscape()) return;
  Key.handled = true;
  if (DT_Data->hasFocus())
    close();
  else
    selectNext(nullptr, false);
}

bool TFrmReciboGeral::ImprimirClick() {
  if (Edit_Nome->text().trimmed().isEmpty()) {
    plat::ShowWarning(QStringLiteral("Preencha o nome."));
    Edit_Nome->setFocus();
    return false;
  }
  // The value is optional, so its presence is tested before it is dereferenced; zero and negative
  // amounts are refused as well.
  if (!Edit_Valor->value() || *Edit_Valor->value() <= plat::Decimal()) {
    plat::ShowWarning(QStringLiteral("Preencha o valor."));
    Edit_Valor->setFocus();
    return false;
  }
  const QString referencia = ReferenciaRecibo(Edit_Ref1->text(), Edit_Ref2->text(), Edit_Ref3->text());
  if (referencia.isEmpty()) {
    Edit_Ref1->setFocus();
    plat::ShowWarning(QStringLiteral("Preencha a referência do recibo."));
    return false;
  }
  const auto empresa = conexao_->queryOne("SELECT FIRST 1 CIDADE, NOMEFANTASIA FROM EMPRESA");
  // Without an EMPRESA row both texts stay empty, and the place and date line starts with the
  // comma.
  const QString cidade = empresa ? (*empresa)["CIDADE"].asString() : QString();
  const QString fantasia = empresa ? (*empresa)["NOMEFANTASIA"].asString() : QString();
  // The print form is a temporary that exists only for this statement, so it is destroyed once
  // Preview returns.
  TFrmImpReciboGeral(FraseReciboGeral(Cmb_Artigo->currentText(), Edit_Nome->text().trimmed(), *Edit_Valor->value(), referencia),
                     cidade + QStringLiteral(", ") + DataPorExtenso(DT_Data->date()), fantasia)
      .Preview();
  return true;
}
