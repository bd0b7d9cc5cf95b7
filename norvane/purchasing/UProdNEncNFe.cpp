/*
 * Shows the rows of a receipt's Tb_TmpProd in a grid and lets the user match them, one at a time,
 * to products of the system. A double click or Enter leads to EscolheProduto, which opens the
 * product picker modally and hands a choice back to the receipt through
 * ResolveProdutoNaoEncontrado. The window owns none of the rows: it holds the receipt by a
 * QPointer and closes itself once the receipt is gone or its table is empty.
 */
#include "norvane/purchasing/UProdNEncNFe.h"

#include <QLabel>
#include <QVBoxLayout>

#include "norvane/core/U_Principal.h"
#include "norvane/customers_products/UEscolheProduto.h"
#include "norvane/customers_products/U_ContratoEscolheProduto.h"
#include "norvane/purchasing/UEntProduto.h"
#include "platform/data/ClientDataSet.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/Modal.h"

TFrmProdNEncNFe::TFrmProdNEncNFe(TFrmEntProduto& Entrada, QWidget* parent) : plat::Form(parent), entrada_(&Entrada) {
  setObjectName(QStringLiteral("FrmProdNEncNFe"));
  setCaption(QStringLiteral("Produtos Não Encontrados - Importação da NF-e"));
  setAttribute(Qt::WA_DeleteOnClose);
  setKeyPreview(true);
  resize(640, 360);
  auto* l = new QVBoxLayout(this);
  Lb_Titulo = new QLabel(QStringLiteral("PRODUTOS NÃO ENCONTRADOS"), this);
  Lb_Titulo->setObjectName(QStringLiteral("Lb_Titulo"));
  Lb_Dica = new QLabel(QStringLiteral("DUPLO CLICK OU ENTER PARA ESCOLHER O PRODUTO. CASO O PRODUTO AINDA NÃO ESTEJA "
                                      "CADASTRADO, CADASTRE-O."),
                       this);
  Lb_Dica->setObjectName(QStringLiteral("Lb_Dica"));
  Lb_Dica->setWordWrap(true);
  l->addWidget(Lb_Titulo);
  l->addWidget(Lb_Dica);
  fonte_ = new plat::DataSource(&Entrada.Tb_TmpProd, this);
  Grid_Produtos = new plat::DBGrid(this);
  Grid_Produtos->setObjectName(QStringLiteral("Grid_Produtos"));
  Grid_Produtos->setDataSource(fonte_);
  Grid_Produtos->setColumns({{QStringLiteral("DESCRICAO"), 40, QStringLiteral("PRODUTO")},
                             {QStringLiteral("QUANT"), 10, QStringLiteral("QUANT")},
                             {QStringLiteral("VALORUNITARIO"), 12, QStringLiteral("V UNIT")},
                             {QStringLiteral("NUMITEM"), 6, QStringLiteral("ITEM")}});
  l->addWidget(Grid_Produtos, 1);
  connect(Grid_Produtos, &plat::DataGrid::rowDoubleClicked, this, [this] { EscolheProduto(); });
}

TFrmProdNEncNFe::~TFrmProdNEncNFe() = default;

void TFrmProdNEncNFe::EscolheProduto() {
  if (!entrada_ || entrada_->Tb_TmpProd.IsEmpty()) {
    close();
    return;
  }
  entrada_->ModoImportacaoNFe = true;
  CdProdutoAtual = 0;
  auto* seletor = FrmEscolheProduto() ? FrmEscolheProduto() : new TFrmEscolheProduto;
  // A global, raised to 1 just for the modal run and put back to 0 right after it, before any
  // early return.
  ModoEntradaProduto = 1;
  plat::ShowModal(seletor);
  ModoEntradaProduto = 0;
  // The modal picker runs its own event loop, in which the receipt may be destroyed; the QPointer
  // is then null and must be tested again before use.
  if (!entrada_) {
    close();
    return;
  }
  if (CdProdutoEscolhido != 0) entrada_->ResolveProdutoNaoEncontrado();
  if (entrada_->Tb_TmpProd.IsEmpty()) close();
}

void TFrmProdNEncNFe::formKeyDown(plat::FormKey& Key) {
  if (Key.isEnter() && Grid_Produtos->hasFocusInGrid()) {
    Key.handled = true;
    EscolheProduto();
  }
}

void TFrmProdNEncNFe::formClose(plat::CloseAction& Action) {
  // Ends the import mode that EscolheProduto switched on; it stays on between picks, for as long
  // as this window is open.
  if (entrada_) entrada_->ModoImportacaoNFe = false;
  if (isMdiChild() && FrmPrincipal) FrmPrincipal->RemoveItemJanela(caption());
  Action = plat::CloseAction::Free;
}
