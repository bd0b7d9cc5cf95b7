/*
 * Turns stock levels into a new purchase list, or reopens the list already open. The constructor
 * looks for an open list and shows only the controls that fit the answer. Both proposal buttons
 * end in Propoe, which selects the products, asks for a name, stores the list and hands its code
 * to AbreLista. The product filter travels through the global FiltroProdutoEscolhido, read by
 * Propoe and emptied when the window closes.
 */
#include "norvane/purchasing/UChama_GeraPedido.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "norvane/core/UCadastroBase.h"
#include "norvane/core/UBuscaNaGrade.h"
#include "norvane/core/U_FabricaFormularios.h"
#include "norvane/core/U_MotivoRecusa.h"
#include "norvane/core/U_Principal.h"
#include "norvane/core/U_RotinasCadastro.h"
#include "norvane/customers_products/UFiltroProduto.h"
#include "norvane/purchasing/UGeraPedidoCompra.h"
#include "norvane/purchasing/UGeraPedidoEstoque.h"
#include "norvane/purchasing/U_CadastrosCompras.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Modal.h"

REGISTRA_FORMULARIO(TFrmChama_GeraPedido);

// A connection must come from the argument or from the main window: the search for an open list
// dereferences conexao_ before the constructor ends.
TFrmChama_GeraPedido::TFrmChama_GeraPedido(plat::Connection* Conexao, QWidget* parent)
    : plat::Form(parent), conexao_(Conexao ? Conexao : (FrmPrincipal ? &FrmPrincipal->DB_Norvane : nullptr)) {
  setObjectName(QStringLiteral("FrmChama_GeraPedido"));
  setCaption(QStringLiteral("Gerar lista para Pedido"));
  setDefaultCloseAction(plat::CloseAction::Free);
  auto* raiz = new QVBoxLayout(this);
  Lb_ListaExistente = new QLabel(QStringLiteral("Alterar Lista de Pedido Existente !"), this);
  Lb_ListaExistente->setObjectName(QStringLiteral("Lb_ListaExistente"));
  raiz->addWidget(Lb_ListaExistente);
  auto* botoes = new QHBoxLayout;
  Bt_AbaixoMinimo = Botao(this, botoes, "Bt_AbaixoMinimo", QStringLiteral("Gerar Abaixo do Estoque Mínimo"));
  Bt_AbaixoIdeal = Botao(this, botoes, "Bt_AbaixoIdeal", QStringLiteral("Gerar Abaixo do Estoque Ideal"));
  Bt_Filtro = Botao(this, botoes, "Bt_Filtro", QStringLiteral("&Filtro"));
  Bt_OK = Botao(this, botoes, "Bt_OK", QStringLiteral("OK"));
  raiz->addLayout(botoes);
  Progresso = new QProgressBar(this);
  Progresso->setObjectName(QStringLiteral("Progresso"));
  Progresso->setValue(0);
  raiz->addWidget(Progresso);
  connect(Bt_AbaixoMinimo, &QPushButton::clicked, this, [this] { Bt_AbaixoMinimoClick(); });
  connect(Bt_AbaixoIdeal, &QPushButton::clicked, this, [this] { Bt_AbaixoIdealClick(); });
  connect(Bt_Filtro, &QPushButton::clicked, this, [this] { Bt_FiltroClick(); });
  connect(Bt_OK, &QPushButton::clicked, this, [this] { Bt_OKClick(); });

  // While a list is open, the window only reopens it.
  listaExistente_ = ListaDeCompraAberta(*conexao_).value_or(0);
  const bool existe = listaExistente_ != 0;
  Lb_ListaExistente->setVisible(existe);
  Bt_OK->setVisible(existe);
  // These controls and the pair above are never shown together, so a proposal cannot be started
  // from this window while the list found at opening is there.
  for (QWidget* w : {static_cast<QWidget*>(Bt_AbaixoMinimo), static_cast<QWidget*>(Bt_AbaixoIdeal),
                     static_cast<QWidget*>(Bt_Filtro), static_cast<QWidget*>(Progresso)})
    w->setVisible(!existe);
  AplicaSkin(this);
}

TFrmChama_GeraPedido::~TFrmChama_GeraPedido() = default;

// CdListaCompraAtual is set before the list window is touched. A list window found already created
// is told to load again; if there is none, the cast gives null and the window is only shown.
void TFrmChama_GeraPedido::AbreLista(int CdCotacao) {
  CdListaCompraAtual = CdCotacao;
  if (auto* lista = qobject_cast<TFrmGeraPedidosEstoque*>(Formulario(QStringLiteral("TFrmGeraPedidosEstoque"))))
    lista->AbreLista();
  MostraJanelaMaximizada(QStringLiteral("TFrmGeraPedidosEstoque"));
  close();
}

void TFrmChama_GeraPedido::Bt_OKClick() { AbreLista(listaExistente_); }

void TFrmChama_GeraPedido::Bt_FiltroClick() {
  auto* filtro = Formulario<TFrmFiltro_produto>(QStringLiteral("TFrmFiltro_produto"));
  if (!filtro) filtro = new TFrmFiltro_produto(conexao_);
  plat::ShowModal(filtro);
}

void TFrmChama_GeraPedido::Bt_AbaixoMinimoClick() {
  Propoe(int(TCriterioLista::AbaixoDoMinimo), QStringLiteral("Não existem Produtos Abaixo do estoque Mínimo!"));
}

void TFrmChama_GeraPedido::Bt_AbaixoIdealClick() {
  const std::optional<QString> p = plat::InputText(
      QStringLiteral("Porcentagem de Estoque Ideal"),
      QStringLiteral("Digite a porcentagem abaixo do estoque ideal para a busca de produtos"));
  // Only a cancelled prompt ends here; an empty or wrong text goes on to Propoe, which refuses it
  // with a warning.
  if (!p) return;
  Propoe(int(TCriterioLista::AbaixoDoIdeal), QStringLiteral("Não existem Produtos Abaixo do estoque Ideal!"), *p);
}

// The criterion arrives as an int and is cast back to TCriterioLista. The percentage matters only
// for the ideal stock; the minimum criterion keeps the factor 1 and ignores the text.
void TFrmChama_GeraPedido::Propoe(int Criterio, const QString& Nenhum, const QString& Porcentagem) {
  const auto criterio = TCriterioLista(Criterio);
  plat::Decimal fator(1);
  if (criterio == TCriterioLista::AbaixoDoIdeal) {
    const std::optional<plat::Decimal> f = FatorEstoqueIdeal(Porcentagem);
    if (!f) {
      // Nothing is written for a percentage that is not one.
      plat::ShowWarning(QStringLiteral("Digite uma porcentagem entre 0 e 100!"));
      return;
    }
    fator = *f;
  }
  const std::vector<TProdutoAPedir> produtos =
      SelecionaProdutosAPedir(*conexao_, criterio, fator, FiltroProdutoEscolhido.Texto, FiltroProdutoEscolhido.Parametros);
  // An empty selection ends before the name is asked, so no list without products is stored.
  if (produtos.empty()) {
    plat::ShowInformation(Nenhum);
    return;
  }
  const QString nome =
      plat::InputText(QStringLiteral("Lista de Compra"), QStringLiteral("Digite o Nome da Lista de Compra")).value_or(QString());
  // The bar does not advance product by product: with 37 products it stays at 0 during the store
  // and jumps to 37 after it. After a database error it stays at 0 and the window remains open for
  // another try.
  Progresso->setMaximum(int(produtos.size()));
  TListaProposta r;
  try {
    r = GravaListaProposta(*conexao_, produtos, nome);
  } catch (const plat::DbError& e) {
    plat::ShowWarning(TextoFalhaGravacao(e));
    return;
  }
  Progresso->setValue(int(produtos.size()));
  // When another workstation opened a list meanwhile, r.CdCotacao is opened all the same, after
  // this notice.
  if (!r.Criada) plat::ShowInformation(QStringLiteral("Já existe uma lista de compra aberta! Ela será mostrada."));
  AbreLista(r.CdCotacao);
}

void TFrmChama_GeraPedido::formKeyPress(plat::FormKey& Key) {
  if (!Key.isEscape()) return;
  Key.handled = true;
  close();
}

void TFrmChama_GeraPedido::formClose(plat::CloseAction& Action) {
  // The product filter chosen here serves this proposal only.
  FiltroProdutoEscolhido.Limpa();
  TextoFiltroProdutoEscolhido.clear();
  if (FrmPrincipal) FrmPrincipal->RemoveItemJanela(caption());
  // The window is freed after closing, so the variable that refers to it is emptied first.
  EsvaziaVariavelDoFormulario(this);
  Action = plat::CloseAction::Free;
}
