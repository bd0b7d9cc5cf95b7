/*
 * Lists the dependants whose codes were handed in, with the customer each belongs to, and lets the
 * user pick one. The query is built and opened in the constructor. OkClick copies the current row
 * into the four result variables and CancelarClick clears the dependant code; both then set the
 * modal result and close. Double click, Enter and Escape go through these same two methods.
 */
#include "norvane/customers_products/UMultDig.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStringList>
#include <QVBoxLayout>

#include "norvane/core/UCadastroBase.h"
#include "norvane/core/U_Globais.h"
#include "norvane/core/U_RotinasCadastro.h"
#include "norvane/customers_products/UBiometriaStatus.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/Modal.h"

TFrmMultDig::TFrmMultDig(plat::Connection* Conexao, const std::vector<int>& Dependentes, QWidget* parent)
    : plat::Form(parent), Q_Dependentes(Conexao, QStringLiteral("Q_Dependentes")) {
  setObjectName(QStringLiteral("FrmMultDig"));
  setCaption(QStringLiteral("Múltiplos Cadastros"));
  setKeyPreview(true);
  resize(560, 320);
  // One parameter a code: the list of the matched dependants, each once.
  QStringList marcas;
  // Codes 7 and 12 give ":P0, :P1"; the loop that fills the values must use the same numbering.
  for (std::size_t i = 0; i < Dependentes.size(); ++i) marcas << QStringLiteral(":P%1").arg(i);
  // An empty vector gives IN (NULL), which is valid SQL and matches no row, where IN () would be a
  // syntax error. The inner join leaves out a dependant whose customer row does not exist.
  Q_Dependentes.SetCommandText(QStringLiteral(
      "SELECT D.COD, D.NOME, D.COD_CLIENTE, C.NOME AS NOMECLIENTE FROM DEPENDENTE D "
      "JOIN CLIENTE C ON C.CDCLIENTE = D.COD_CLIENTE WHERE D.COD IN (%1) ORDER BY C.NOME, D.NOME")
                                   .arg(marcas.isEmpty() ? QStringLiteral("NULL") : marcas.join(QStringLiteral(", "))));
  for (std::size_t i = 0; i < Dependentes.size(); ++i)
    Q_Dependentes.ParamByName(QStringLiteral("P%1").arg(i)) = Dependentes[i];
  Q_Dependentes.Open();
  auto* raiz = new QVBoxLayout(this);
  raiz->addWidget(new QLabel(QStringLiteral("ESCOLHA O CLIENTE CORRETO"), this));
  Grid = new plat::DBGrid(this);
  Grid->setObjectName(QStringLiteral("Grid"));
  Grid->setDataSource(new plat::DataSource(&Q_Dependentes, this));
  Grid->setColumns({{QStringLiteral("COD_CLIENTE"), 8, QStringLiteral("CÓDIGO")},
                    {QStringLiteral("NOMECLIENTE"), 30, QStringLiteral("CLIENTE")},
                    {QStringLiteral("NOME"), 30, QStringLiteral("BIOMETRIA")}});
  Grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  raiz->addWidget(Grid, 1);
  auto* botoes = new QHBoxLayout;
  Bt_Ok = new QPushButton(QStringLiteral("OK"), this);
  Bt_Cancelar = new QPushButton(QStringLiteral("Cancelar"), this);
  botoes->addStretch(1);
  botoes->addWidget(Bt_Ok);
  botoes->addWidget(Bt_Cancelar);
  raiz->addLayout(botoes);
  connect(Bt_Ok, &QPushButton::clicked, this, [this] { OkClick(); });
  connect(Bt_Cancelar, &QPushButton::clicked, this, [this] { CancelarClick(); });
  connect(Grid, &plat::DataGrid::rowDoubleClicked, this, [this] { OkClick(); });
  AplicaSkin(this);
}

// The grid must go before the member Q_Dependentes it displays, which is destroyed ahead of the
// remaining child widgets.
TFrmMultDig::~TFrmMultDig() { delete Grid; }

void TFrmMultDig::OkClick() {
  // With no row there is nothing to read, and the four variables keep their earlier values.
  if (!Q_Dependentes.IsEmpty()) {
    CdDependenteIdentificado = Q_Dependentes.FieldByName(QStringLiteral("COD")).AsInteger();
    NomeDependenteIdentificado = Q_Dependentes.FieldByName(QStringLiteral("NOME")).AsString();
    CdClienteEscolhido = Q_Dependentes.FieldByName(QStringLiteral("COD_CLIENTE")).AsInteger();
    NomeClienteEscolhido = Q_Dependentes.FieldByName(QStringLiteral("NOMECLIENTE")).AsString();
  }
  setModalResult(plat::mrOk);
  close();
}

// Only the code is reset, so 0 there tells that nobody was chosen; the names are not cleared.
void TFrmMultDig::CancelarClick() {
  CdDependenteIdentificado = 0;
  setModalResult(plat::mrCancel);
  close();
}

void TFrmMultDig::formKeyDown(plat::FormKey& Key) {
  // Enter counts as OK only while the grid has the focus, so pressing it on the Cancelar button
  // does not pick a row.
  if (Key.isEnter() && QApplication::focusWidget() == Grid) {
    Key.handled = true;
    OkClick();
  }
}

// Escape goes through CancelarClick rather than a plain close, so that the code is reset too.
void TFrmMultDig::formKeyPress(plat::FormKey& Key) {
  if (!Key.isEscape()) return;
  Key.handled = true;
  CancelarClick();
}
