/*
 * Changes the days worked of one employee, taking days off or giving them back according to
 * devolver_, which is fixed at construction. Choosing a row in the grid stores the employee's key
 * in escolhido_ and enables the quantity panel. Bt_AcaoClick then checks the quantity, calls
 * DescontaDias or DevolveDias and turns the result into a message. Rele reads the list again after
 * a change and after most refusals, so the days on screen follow the database.
 */
#include "norvane/staff/UDiastrab.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "norvane/core/UCadastroBase.h"
#include "norvane/core/U_Biblioteca.h"
#include "norvane/core/U_FabricaFormularios.h"
#include "norvane/core/U_MotivoRecusa.h"
#include "norvane/core/U_Principal.h"
#include "norvane/staff/UFolhaPagamento.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/Dialogs.h"

REGISTRA_FORMULARIO(TFrmDiastrab);

namespace {
// Both the employee list and conexao_ are set from this one choice, so the list is read and the
// days are changed on the same connection.
plat::Connection* ConexaoDe(plat::Connection* c) { return c ? c : (FrmPrincipal ? &FrmPrincipal->DB_Norvane : nullptr); }
}  // namespace

// The public constructor is the discount window; the giving-back one passes true to the protected
// constructor.
TFrmDiastrab::TFrmDiastrab(plat::Connection* Conexao, QWidget* parent) : TFrmDiastrab(false, Conexao, parent) {}

TFrmDiastrab::TFrmDiastrab(bool Devolver, plat::Connection* Conexao, QWidget* parent)
    : plat::Form(parent),
      Q_Funcionarios(ConexaoDe(Conexao), QStringLiteral("Q_Funcionarios")),
      conexao_(ConexaoDe(Conexao)),
      devolver_(Devolver) {
  setObjectName(Devolver ? QStringLiteral("FrmDevolveDiastrab") : QStringLiteral("FrmDiastrab"));
  setCaption(QStringLiteral("Manutenção de Dias Trabalhados"));
  setKeyPreview(true);
  setDefaultCloseAction(plat::CloseAction::Free);
  // Monta picks its captions from devolver_, which the initializer list has already set.
  Monta();
  // The LEFT JOIN keeps employees who have no function. CDFUNC settles the order of equal names.
  Q_Funcionarios.SetCommandText(QStringLiteral(
      "SELECT F.CDFUNC, F.NOME, FC.FUNCAO, F.DIASTRAB FROM FUNCIONARIO F "
      "LEFT JOIN FUNCAO FC ON FC.CDFUNCAO = F.CDFUNCAO ORDER BY F.NOME, F.CDFUNC"));
  Q_Funcionarios.Open();
  AplicaSkin(this);
}

TFrmDiastrab::~TFrmDiastrab() {
  // The grid shows Q_Funcionarios, a member that is gone before QObject deletes its children, so
  // the widgets are deleted first. The list is copied because each delete changes it.
  const QObjectList filhos = children();
  for (QObject* c : filhos)
    if (c->isWidgetType()) delete c;
}

void TFrmDiastrab::Monta() {
  auto* raiz = new QVBoxLayout(this);
  raiz->addWidget(new QLabel(devolver_ ? QStringLiteral("Devolver Dias") : QStringLiteral("Descontar Dias"), this));
  raiz->addWidget(new QLabel(QStringLiteral("ESCOLHA O FUNCIONÁRIO"), this));
  Grid_Funcionarios = new plat::DBGrid(this);
  Grid_Funcionarios->setObjectName(QStringLiteral("Grid_Funcionarios"));
  Grid_Funcionarios->setDataSource(new plat::DataSource(&Q_Funcionarios, this));
  Grid_Funcionarios->setColumns({{QStringLiteral("NOME"), 40, QStringLiteral("FUNCIONÁRIO")},
                                 {QStringLiteral("FUNCAO"), 20, QStringLiteral("FUNÇÃO")},
                                 {QStringLiteral("DIASTRAB"), 6, QStringLiteral("DIAS")}});
  raiz->addWidget(Grid_Funcionarios);
  connect(Grid_Funcionarios, &plat::DataGrid::rowDoubleClicked, this, [this] { Grid_FuncionariosEscolhe(); });
  auto* linhas = new QFormLayout;
  Edit_DiasAtuais = new QLineEdit(this);
  Edit_DiasAtuais->setObjectName(QStringLiteral("Edit_DiasAtuais"));
  Edit_DiasAtuais->setReadOnly(true);
  linhas->addRow(QStringLiteral("DIAS"), Edit_DiasAtuais);
  raiz->addLayout(linhas);
  Painel_Quantidade = new QWidget(this);
  auto* painel = new QHBoxLayout(Painel_Quantidade);
  lb_Quantidade = new QLabel(devolver_ ? QStringLiteral("QUANTIDADE DE DIAS A DEVOLVER")
                                       : QStringLiteral("QUANTIDADE DE DIAS A DESCONTAR"),
                             Painel_Quantidade);
  Edit_Quantidade = new QLineEdit(Painel_Quantidade);
  Edit_Quantidade->setObjectName(QStringLiteral("Edit_Quantidade"));
  Bt_Acao = new QPushButton(devolver_ ? QStringLiteral("Devolver") : QStringLiteral("Descontar"), Painel_Quantidade);
  painel->addWidget(lb_Quantidade);
  painel->addWidget(Edit_Quantidade);
  painel->addWidget(Bt_Acao);
  // Stays disabled until an employee is chosen, so that no quantity can be sent without one.
  Painel_Quantidade->setEnabled(false);
  raiz->addWidget(Painel_Quantidade);
  Bt_Sair = new QPushButton(QStringLiteral("Sair"), this);
  raiz->addWidget(Bt_Sair);
  connect(Bt_Acao, &QPushButton::clicked, this, [this] { Bt_AcaoClick(); });
  connect(Bt_Sair, &QPushButton::clicked, this, [this] { close(); });
}

bool TFrmDiastrab::EscolheFuncionario(int CdFunc) {
  // Moves the list to the employee and then takes the same path as a double click. An unknown key
  // leaves the former choice as it was.
  if (!Q_Funcionarios.Locate(QStringLiteral("CDFUNC"), CdFunc)) return false;
  Grid_FuncionariosEscolhe();
  return true;
}

void TFrmDiastrab::Grid_FuncionariosEscolhe() {
  if (Q_Funcionarios.IsEmpty()) return;
  // The choice is kept as a key and not as the grid's current row: moving through the grid
  // afterwards does not change whom the button acts on.
  escolhido_ = Q_Funcionarios.FieldByName(QStringLiteral("CDFUNC")).AsInteger();
  Edit_DiasAtuais->setText(Q_Funcionarios.FieldByName(QStringLiteral("DIASTRAB")).AsString());
  Painel_Quantidade->setEnabled(true);
  Edit_Quantidade->setFocus();
}

void TFrmDiastrab::Rele(int CdFunc) {
  // The employee is located again by key after the refresh. If he is no longer listed, the days
  // shown before stay in the box.
  Q_Funcionarios.Refresh();
  if (Q_Funcionarios.Locate(QStringLiteral("CDFUNC"), CdFunc))
    Edit_DiasAtuais->setText(Q_Funcionarios.FieldByName(QStringLiteral("DIASTRAB")).AsString());
}

void TFrmDiastrab::Bt_AcaoClick() {
  // Zero means that nobody has been chosen yet.
  if (escolhido_ == 0) return;
  // A whole number above zero: "0", "00", negative, fractional or no number is refused.
  const std::optional<int> dias = LeQuantidadeDias(Edit_Quantidade->text());
  if (!dias) {
    plat::ShowInformation(QStringLiteral("Preecha Todos os Campos!"));
    Edit_Quantidade->setFocus();
    return;
  }
  TResultadoDias r;
  try {
    // Only the key and the number of days are passed, never the count on screen, which may be out
    // of date.
    r = devolver_ ? DevolveDias(*conexao_, escolhido_, *dias) : DescontaDias(*conexao_, escolhido_, *dias);
  } catch (const plat::DbError& e) {
    plat::ShowWarning(TextoFalhaGravacao(e));
    // The stored days are read again after a database error, while the typed quantity stays for
    // another try.
    Rele(escolhido_);
    return;
  }
  switch (r) {
    // Only a successful change clears the quantity and disables the panel, so a second click
    // cannot repeat it; the employee must be chosen again first.
    case TResultadoDias::Alterado:
      plat::ShowInformation(devolver_ ? QStringLiteral("Dias Devolvidos!") : QStringLiteral("Dias Descontados!"));
      Rele(escolhido_);
      Painel_Quantidade->setEnabled(false);
      Edit_Quantidade->clear();
      return;
    // With 28 days stored, giving back 2 reaches 30 and is allowed, while 5 would make 33 and ends
    // here. The panel stays enabled for a smaller number.
    case TResultadoDias::AcimaDe30:
      plat::ShowInformation(
          QStringLiteral("A soma dos dias a devolver com a qtde de dias total\r de um mês não pode ser maior do que 30 dias!"));
      Rele(escolhido_);
      Edit_Quantidade->setFocus();
      return;
    case TResultadoDias::FuncionarioPago:
      plat::ShowWarning(MensagemFuncionarioPago);
      return;
    case TResultadoDias::NaoEncontrado:
      plat::ShowWarning(QStringLiteral("Funcionário não encontrado! A lista foi relida."));
      Rele(escolhido_);
      return;
  }
}

void TFrmDiastrab::formKeyPress(plat::FormKey& Key) {
  if (!Key.isEscape()) return;
  // Marked as handled before closing, so the key is already consumed when the window goes.
  Key.handled = true;
  close();
}

void TFrmDiastrab::formClose(plat::CloseAction& Action) {
  Q_Funcionarios.Close();
  if (FrmPrincipal) FrmPrincipal->RemoveItemJanela(caption());
  EsvaziaVariavelDoFormulario(this);
  Action = plat::CloseAction::Free;
}
