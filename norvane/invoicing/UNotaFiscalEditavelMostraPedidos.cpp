/*
 * Shows the invoice window's own two datasets, orders and service orders, in one grid each, with
 * the sum of both below. The constructor binds the grids and works out the total once, so the
 * label does not follow later changes to the lists. Grids and sum use the same dataset cursors,
 * which is why SomaTotal puts each cursor back after its walk.
 */
#include "norvane/invoicing/UNotaFiscalEditavelMostraPedidos.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "norvane/core/U_Biblioteca.h"
#include "norvane/core/U_FabricaFormularios.h"
#include "norvane/core/U_RotinasCadastro.h"
#include "norvane/invoicing/UNotaFiscalEditavel.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DataSource.h"

// Gives null when no invoice window is open, because the constructor uses janela_ without testing
// it.
static const TRegistroFormulario RegistroMostraPedidos("TFrmNotaFiscalEditavelMostraPedidos", [] {
  return FrmNotaFiscalEditavel() ? new TFrmNotaFiscalEditavelMostraPedidos() : nullptr;
});

// A null Janela falls back to the form variable, so one of the two must exist.
TFrmNotaFiscalEditavelMostraPedidos::TFrmNotaFiscalEditavelMostraPedidos(TFrmNotaFiscalEditavel* Janela, QWidget* parent)
    : plat::Form(parent), janela_(Janela ? Janela : FrmNotaFiscalEditavel()) {
  setObjectName(QStringLiteral("FrmNotaFiscalEditavelMostraPedidos"));
  setCaption(QStringLiteral("Pedidos e OS Escolhidas "));
  setDefaultCloseAction(plat::CloseAction::Free);
  setKeyPreview(true);
  auto* raiz = new QVBoxLayout(this);
  raiz->addWidget(new QLabel(QStringLiteral("Pedidos e O.S. da Nota Fiscal"), this));
  auto grade = [this, raiz](const QString& Titulo, plat::ClientDataSet& D, std::vector<plat::GridColumn> Cols) {
    auto* caixa = new QGroupBox(Titulo, this);
    auto* l = new QVBoxLayout(caixa);
    auto* g = new plat::DataGrid(caixa);
    // The data source is a child of this form and goes with it; the dataset it points to stays the
    // invoice window's.
    g->setDataSource(new plat::DataSource(&D, this));
    g->setColumns(std::move(Cols));
    l->addWidget(g);
    raiz->addWidget(caixa);
    return g;
  };
  // The value column is VALORCDESC for orders but VALOR for service orders. SomaTotal names the
  // same two fields, so a change here must be made there as well, or the total no longer matches
  // the columns shown.
  Grid_Pedidos = grade(QStringLiteral("PEDIDOS"), janela_->Tb_PedidoMostra,
                       {{QStringLiteral("CDPEDIDOVENDA"), 9, QStringLiteral("Nº PEDIDO")},
                        {QStringLiteral("DATA"), 10, QStringLiteral("DATA")},
                        {QStringLiteral("VALORCDESC"), 11, QStringLiteral("VALOR")},
                        {QStringLiteral("NOME"), 30, QStringLiteral("CLIENTE")},
                        {QStringLiteral("NUMCUPOM"), 9, QStringLiteral("Nº CUPOM")}});
  Grid_OS = grade(QStringLiteral("ORDENS DE SERVIÇO"), janela_->Tb_OSMostra,
                  {{QStringLiteral("NUMEROOS"), 9, QStringLiteral("Nº O.S.")},
                   {QStringLiteral("DATA"), 10, QStringLiteral("DATA")},
                   {QStringLiteral("VALOR"), 11, QStringLiteral("VALOR")},
                   {QStringLiteral("NOME"), 30, QStringLiteral("CLIENTE")},
                   {QStringLiteral("NUMCUPOM"), 9, QStringLiteral("Nº CUPOM")}});
  Grid_Pedidos->setObjectName(QStringLiteral("Grid_Pedidos"));
  Grid_OS->setObjectName(QStringLiteral("Grid_OS"));
  auto* pe = new QHBoxLayout;
  pe->addWidget(new QLabel(QStringLiteral("TOTAL:    R$"), this));
  Lb_Total = new QLabel(this);
  Lb_Total->setObjectName(QStringLiteral("Lb_Total"));
  pe->addWidget(Lb_Total);
  pe->addStretch();
  Bt_Sair = new QPushButton(QStringLiteral("&SAIR"), this);
  Bt_Sair->setObjectName(QStringLiteral("Bt_Sair"));
  pe->addWidget(Bt_Sair);
  raiz->addLayout(pe);
  connect(Bt_Sair, &QPushButton::clicked, this, &QWidget::close);
  Lb_Total->setText(FormataValor(SomaTotal(), 2).trimmed());
  AplicaSkin(this);
}

plat::Decimal TFrmNotaFiscalEditavelMostraPedidos::SomaTotal() {
  plat::Decimal t;
  // Pairs each dataset with its own value field. Orders of 100.00 and 50.00 plus a service order
  // of 30.00 give 180.00; a list that is not open is skipped and adds nothing.
  for (auto [d, campo] : {std::pair{&janela_->Tb_PedidoMostra, "VALORCDESC"}, std::pair{&janela_->Tb_OSMostra, "VALOR"}}) {
    if (!d->Active()) continue;
    // The walk moves the cursor the grid shows, so the current row is remembered here and restored
    // after the loop; without it the selection would be left at the end of the list.
    const plat::ClientDataSet::Bookmark b = d->GetBookmark();
    for (d->First(); !d->Eof(); d->Next()) t += d->FieldByName(QString::fromLatin1(campo)).AsDecimal();
    d->GotoBookmark(b);
  }
  return t;
}

void TFrmNotaFiscalEditavelMostraPedidos::formKeyDown(plat::FormKey& Key) {
  if (Key.isEscape()) {
    Key.handled = true;
    close();
  }
}
