/*
 * Lets the user share the quantity of a receipt's current line among the grid rows of its product.
 * The dialog has no data of its own: the constructor has the receipt create the missing rows and
 * then filters the receipt's Tb_ItensNotaCompraGrade to the line, and the destructor lifts the
 * filter so that the receipt sees all the rows again. formCloseQuery refuses to close until
 * QuantidadeConfere accepts the sum.
 */
#include "norvane/purchasing/UEntGradeProduto.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "norvane/core/UCadastroBase.h"
#include "norvane/core/U_RotinasCadastro.h"
#include "norvane/purchasing/UEntProduto.h"
#include "norvane/purchasing/U_CadastrosCompras.h"
#include "platform/data/ClientDataSet.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Modal.h"

TFrmEntGradeProduto::TFrmEntGradeProduto(TFrmEntProduto& Entrada, QWidget* parent)
    : plat::Form(parent), entrada_(Entrada) {
  setObjectName(QStringLiteral("FrmEntGradeProduto"));
  setCaption(QStringLiteral("Grade de Produtos"));
  setWindowFlag(Qt::Tool);
  resize(460, 360);
  setKeyPreview(true);
  auto* l = new QVBoxLayout(this);
  plat::ClientDataSet& linha = Entrada.Tb_ItensNotaCompra;
  Lb_NumOriginal = new QLabel(QStringLiteral("Nº ORIGINAL: ") + linha.FieldByName(QStringLiteral("NUMORIGINAL")).AsString(), this);
  Lb_NumOriginal->setObjectName(QStringLiteral("Lb_NumOriginal"));
  Lb_Produto = new QLabel(QStringLiteral("PRODUTO: ") + linha.FieldByName(QStringLiteral("DESCRICAO")).AsString(), this);
  Lb_Produto->setObjectName(QStringLiteral("Lb_Produto"));
  l->addWidget(Lb_NumOriginal);
  l->addWidget(Lb_Produto);
  // Only the rows of the current line.
  Entrada.CriaGradeDaLinha();
  // CriaGradeDaLinha searches the table for rows of the line, so it runs before the filter is set.
  // The filter is built from the line's key: for key 57 it reads "CDITENSNOTACOMPRA = 57", so the
  // line needs its key by now.
  plat::ClientDataSet& g = Entrada.Tb_ItensNotaCompraGrade;
  g.SetFilter(QStringLiteral("CDITENSNOTACOMPRA = ") + linha.FieldByName(QStringLiteral("CDITENSNOTACOMPRA")).AsString());
  g.SetFiltered(true);
  g.First();
  fonte_ = new plat::DataSource(&g, this);
  Grid_Grade = new plat::StandardDBGrid(this);
  Grid_Grade->setObjectName(QStringLiteral("Grid_Grade"));
  Grid_Grade->setDataSource(fonte_);
  Grid_Grade->setColumns({{QStringLiteral("NUMORIGINAL"), 16, QStringLiteral("NUM ORIGINAL")},
                          {QStringLiteral("TIPO"), 16, QStringLiteral("TIPO")},
                          {QStringLiteral("QUANTIDADE"), 10, QStringLiteral("QUANT")}});
  Grid_Grade->setCellEditing(true);
  Grid_Grade->setCellCharCase(plat::CharCase::Upper);
  Grid_Grade->setCellReadOnly(QStringLiteral("NUMORIGINAL"));
  Grid_Grade->setCellReadOnly(QStringLiteral("TIPO"));
  Grid_Grade->setCellKeyFilter([](const QString& campo, QString& texto) {
    return campo != QStringLiteral("QUANTIDADE") || TeclaNumericaCompra(texto);
  });
  l->addWidget(Grid_Grade, 1);
  auto* botoes = new QHBoxLayout;
  botoes->addStretch(1);
  Bt_OK = new QPushButton(QStringLiteral("&OK"), this);
  Bt_OK->setObjectName(QStringLiteral("Bt_OK"));
  botoes->addWidget(Bt_OK);
  l->addLayout(botoes);
  connect(Bt_OK, &QPushButton::clicked, this, [this] { close(); });
  PintaComCorDoTema({this}, QStringLiteral("CLARO"));
  // Column 2 is QUANTIDADE, the one column open for typing.
  if (Grid_Grade->model() && Grid_Grade->model()->rowCount() > 0)
    Grid_Grade->setCurrentIndex(Grid_Grade->model()->index(0, 2));
}

// A row still in edit is posted before the filter goes. The table belongs to the receipt, which
// therefore has to outlive the dialog.
TFrmEntGradeProduto::~TFrmEntGradeProduto() {
  plat::ClientDataSet& g = entrada_.Tb_ItensNotaCompraGrade;
  if (EstaEditando(g)) g.Post();
  g.SetFiltered(false);
  g.SetFilter(QString());
}

void TFrmEntGradeProduto::Executa(TFrmEntProduto& Entrada) {
  TFrmEntGradeProduto d(Entrada, &Entrada);
  plat::ShowModal(&d);
}

// The loop adds up only this line's rows because the filter is in force. Sizes of 2, 3 and 1 close
// a line of 6 and are refused for a line of 5. A null quantity is not the same as zero: null takes
// the sum, zero is compared with it.
bool TFrmEntGradeProduto::QuantidadeConfere() {
  Grid_Grade->closeCellEditor();
  plat::ClientDataSet& g = entrada_.Tb_ItensNotaCompraGrade;
  if (EstaEditando(g)) g.Post();
  plat::Decimal soma;
  for (g.First(); !g.Eof(); g.Next()) soma += g.FieldByName(QStringLiteral("QUANTIDADE")).AsDecimal();
  g.First();
  plat::ClientDataSet& linha = entrada_.Tb_ItensNotaCompra;
  plat::Field& quant = linha.FieldByName(QStringLiteral("QUANT"));
  if (quant.IsNull()) {
    // A line whose quantity the split gives.
    if (!EstaEditando(linha)) linha.Edit();
    quant.SetAsDecimal(soma);
    linha.Post();
    return true;
  }
  if (soma == quant.AsDecimal()) return true;
  plat::ShowInformation(QStringLiteral("A Quantidade de itens na Grade deve ser igual a quantidade de itens na Nota!"));
  return false;
}

void TFrmEntGradeProduto::formKeyDown(plat::FormKey& Key) {
  plat::ClientDataSet& g = entrada_.Tb_ItensNotaCompraGrade;
  if (Key.isEnter() && Grid_Grade->hasFocusInGrid()) {
    Key.handled = true;
    Grid_Grade->closeCellEditor();
    if (EstaEditando(g)) g.Post();
    // On the last row Enter hands the focus to OK; before that it goes down one row and stays in
    // the quantity column.
    if (g.RecNo() >= g.RecordCount()) {
      Bt_OK->setFocus();
      return;
    }
    g.Next();
    Grid_Grade->setCurrentIndex(Grid_Grade->model()->index(g.DisplayCurrentRow(), 2));
    return;
  }
  // Ctrl+Delete takes a size out of the split. CriaGradeDaLinha adds rows only to a line that has
  // none, so a size deleted on its own does not come back when the dialog is opened again.
  if (Key.key == Qt::Key_Delete && Key.ctrl() && !g.IsEmpty()) {
    Key.handled = true;
    g.Delete();
    return;
  }
  if (Key.isEscape()) {
    Key.handled = true;
    close();
  }
}

void TFrmEntGradeProduto::formCloseQuery(bool& CanClose) { CanClose = QuantidadeConfere(); }

// Executa keeps the dialog on its stack, so closing may only hide it; its destructor runs when
// Executa returns.
void TFrmEntGradeProduto::formClose(plat::CloseAction& Action) { Action = plat::CloseAction::Hide; }
