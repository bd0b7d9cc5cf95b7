/*
 * Gives the customer's list dialogs their common grid, buttons and keys, while a derived
 * constructor supplies the dataset, columns, caption and masks. The grid works straight on the
 * register's dataset, so no rows are copied in or out, and the dialog holds just a pointer to it:
 * the register must outlive the dialog. The cell typing, the Enter key and the button row are free
 * functions, so a form that does not derive from the base can use them too.
 */
#include "norvane/customers_products/UInsereLinhasCliente.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "norvane/core/UCadastroBase.h"
#include "norvane/core/U_FabricaFormularios.h"
#include "norvane/core/U_RotinasCadastro.h"
#include "norvane/customers_products/UCadCliente.h"
#include "platform/data/ClientDataSet.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/EditMask.h"

// The derived constructors dereference this result at once, so the register has to be open before
// one of the dialogs is created.
TFrmCadCliente* CadastroClienteAberto() { return Formulario<TFrmCadCliente>(QStringLiteral("TFrmCadCliente")); }

// Acao, Remover and Sair are output references: the caller gets the new buttons back and connects
// the first two itself, since only closing is the same for each dialog.
void RodapeDialogoCliente(plat::Form* Dialogo, QBoxLayout* Raiz, QPushButton*& Acao, const QString& Nome,
                          const QString& Texto, QPushButton*& Remover, QPushButton*& Sair) {
  auto* botoes = new QHBoxLayout;
  Acao = new QPushButton(Texto, Dialogo);
  Remover = new QPushButton(QStringLiteral("&Remover"), Dialogo);
  Sair = new QPushButton(QStringLiteral("&Sair"), Dialogo);
  Acao->setObjectName(Nome);
  Remover->setObjectName(QStringLiteral("Bt_Remover"));
  Sair->setObjectName(QStringLiteral("Bt_Sair"));
  for (QPushButton* b : {Acao, Remover, Sair}) botoes->addWidget(b);
  Raiz->addLayout(botoes);
  QObject::connect(Sair, &QPushButton::clicked, Dialogo, [Dialogo] { Dialogo->close(); });
  AplicaSkin(Dialogo);
  PintaComCorDoTema({Dialogo}, QStringLiteral("CLARO"));
}

TFrmInsereLinhasCliente::TFrmInsereLinhasCliente(plat::ClientDataSet& DataSet, std::vector<plat::GridColumn> Colunas,
                                                 const QString& Titulo, QWidget* parent, QMap<QString, QString> Mascaras)
    : plat::Form(parent), dataSet_(&DataSet) {
  setCaption(Titulo);
  setKeyPreview(true);
  setDefaultCloseAction(plat::CloseAction::Free);
  resize(560, 360);
  auto* raiz = new QVBoxLayout(this);
  Grid = new plat::DBGrid(this);
  Grid->setObjectName(QStringLiteral("Grid"));
  Grid->setDataSource(new plat::DataSource(dataSet_, this));
  Grid->setColumns(std::move(Colunas));
  raiz->addWidget(Grid, 1);
  DigitacaoNaGradeCliente(Grid, Mascaras);
  RodapeDialogoCliente(this, raiz, Bt_Salvar, QStringLiteral("Bt_Salvar"), QStringLiteral("&SALVAR"), Bt_Remover, Bt_Sair);
  connect(Bt_Salvar, &QPushButton::clicked, this, [this] { Bt_SalvarClick(); });
  connect(Bt_Remover, &QPushButton::clicked, this, [this] { Bt_RemoverClick(); });
}

// Two field names are mapped because the partners' list calls its phone column TELEFONE and the
// other lists call it FONE.
QMap<QString, QString> TFrmInsereLinhasCliente::MascarasDosFones(bool ComPontuacao) {
  return {{QStringLiteral("FONE"), plat::PhoneMask(ComPontuacao)}, {QStringLiteral("TELEFONE"), plat::PhoneMask(ComPontuacao)}};
}

void TFrmInsereLinhasCliente::ModoConsulta() {
  resize(width(), 258);
  Grid->setEnabled(false);
}

void TFrmInsereLinhasCliente::Bt_SalvarClick() {
  // The current line is posted (a line without its name goes at once), then the dialog closes.
  if (!dataSet_->IsEmpty() || EstaEditando(*dataSet_)) {
    // Reached also for a first line that is still being typed; with an empty list and no open edit
    // there is nothing to post and the dialog only closes.
    dataSet_->Edit();
    dataSet_->Post();
  }
  close();
}

void TFrmInsereLinhasCliente::Bt_RemoverClick() {
  if (EstaEditando(*dataSet_)) dataSet_->Cancel();
  // The emptiness is tested after the cancel, because cancelling a line just started can leave the
  // list empty.
  if (!dataSet_->IsEmpty()) dataSet_->Delete();
}

void TFrmInsereLinhasCliente::formKeyDown(plat::FormKey& Key) {
  if (!Key.isEnter() || !Grid->hasFocusInGrid()) return;
  Key.handled = true;
  AvancaNaGradeCliente(Grid, *dataSet_);
}

void DigitacaoNaGradeCliente(plat::DataGrid* Grid, const QMap<QString, QString>& Mascaras) {
  Grid->setCellEditing(true);
  Grid->setCellCharCase(plat::CharCase::Upper);
  for (auto m = Mascaras.cbegin(); m != Mascaras.cend(); ++m) Grid->setCellEditMask(m.key(), m.value());
}

void AvancaNaGradeCliente(plat::DataGrid* Grid, plat::ClientDataSet& DataSet) {
  Grid->closeCellEditor();
  if (Grid->moveToNextColumn()) return;
  DataSet.Append();
  // The row is asked for after the Append, so the index points at the new line and not at the one
  // just left.
  Grid->setCurrentIndex(Grid->model()->index(DataSet.DisplayCurrentRow(), 0));
}

void TFrmInsereLinhasCliente::formKeyPress(plat::FormKey& Key) {
  if (!Key.isEscape()) return;
  Key.handled = true;
  close();
}

void TFrmInsereLinhasCliente::formClose(plat::CloseAction& Action) {
  EsvaziaVariavelDoFormulario(this);
  Action = plat::CloseAction::Free;
}
