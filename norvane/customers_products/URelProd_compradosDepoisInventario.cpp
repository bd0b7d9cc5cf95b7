/*
 * Lists what was bought after the last inventory, which the constructor reads into inventario_ and
 * each load depends on. A click on either option goes through OpcaoClick, which refills
 * Tb_Produtos and then the count in Pn_total; a grid search reaches the same count through
 * AposBusca. With no inventory the dataset is left unopened, and both the options and printing
 * answer with a warning. ImprimirClick passes on the option, the count text and the dataset as
 * they stand in the window.
 */
#include "norvane/customers_products/URelProd_compradosDepoisInventario.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "norvane/core/U_FabricaFormularios.h"
#include "norvane/core/U_Principal.h"
#include "norvane/core/U_RotinasCadastro.h"
#include "norvane/customers_products/UImpRelProd_CompradoDepoisInventario.h"
#include "norvane/customers_products/U_Listagens.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/Dialogs.h"

REGISTRA_FORMULARIO(TFrmRelProd_compradosDepoisInventario);

// Tb_Produtos is declared before conexao_ and is built while that is still unset, so it makes the
// connection choice itself. A null Conexao needs FrmPrincipal to exist already.
TFrmRelProd_compradosDepoisInventario::TFrmRelProd_compradosDepoisInventario(plat::Connection* Conexao,
                                                                             QWidget* parent)
    : TFrmListagem(parent),
      Tb_Produtos(Conexao ? Conexao : &FrmPrincipal->DB_Norvane, QStringLiteral("Tb_Produtos")),
      conexao_(Conexao ? Conexao : &FrmPrincipal->DB_Norvane) {
  setObjectName(QStringLiteral("FrmRelProd_compradosDepoisInventario"));
  setCaption(QStringLiteral("Relatório de Produtos Comprados Após Inventário"));
  resize(900, 600);
  auto* raiz = new QVBoxLayout(this);
  auto* topo = new QHBoxLayout;
  auto* balanco = new QGroupBox(QStringLiteral("ÚLTIMO BALANÇO"), this);
  auto* b = new QHBoxLayout(balanco);
  const auto rotulo = [&](const char* texto, const char* nome) {
    b->addWidget(new QLabel(QString::fromUtf8(texto), balanco));
    auto* l = new QLabel(balanco);
    l->setObjectName(QString::fromLatin1(nome));
    b->addWidget(l);
    return l;
  };
  Lb_DataGeracao = rotulo("DATA:", "Lb_DataGeracao");
  Lb_Hora = rotulo("HORA:", "Lb_Hora");
  Lb_Data = rotulo("GERAÇÃO", "Lb_Data");
  topo->addWidget(balanco);
  auto* opcoes = new QVBoxLayout;
  RB_Todos = new QRadioButton(QStringLiteral("TODOS OS PRODUTOS COMPRADOS"), this);
  RB_Todos->setObjectName(QStringLiteral("RB_Todos"));
  // Checked before the first load, so the window opens with all the products bought. Both buttons
  // have the window as parent, which makes Qt keep them exclusive.
  RB_Todos->setChecked(true);
  RB_NaoCorrigidos = new QRadioButton(QStringLiteral("APENAS PRODUTOS NÃO CORRIGIDOS NO INVENTÁRIO"), this);
  RB_NaoCorrigidos->setObjectName(QStringLiteral("RB_NaoCorrigidos"));
  opcoes->addWidget(RB_Todos);
  opcoes->addWidget(RB_NaoCorrigidos);
  topo->addLayout(opcoes);
  topo->addStretch(1);
  Bt_Imprimir = NovoBotao(topo, "Bt_Imprimir", "Imprimir");
  Bt_Sair = NovoBotao(topo, "Bt_Sair", "&Sair");
  raiz->addLayout(topo);
  pn_busca = new QLabel(this);
  pn_busca->setObjectName(QStringLiteral("pn_busca"));
  raiz->addWidget(pn_busca);
  Grid = new plat::DBGrid(this);
  Grid->setObjectName(QStringLiteral("Grid"));
  Grid->setDataSource(new plat::DataSource(&Tb_Produtos, this));
  Grid->setColumns({{QStringLiteral("NUMORIGINAL"), 0, QStringLiteral("Nº ORIGINAL *")},
                    {QStringLiteral("CDPRODUTO"), 0, QStringLiteral("CÓDIGO *")},
                    {QStringLiteral("DESCRICAO"), 0, QStringLiteral("PRODUTO *")},
                    {QStringLiteral("QUANTENTRADA"), 0, QStringLiteral("QUANT ENTR. *")},
                    {QStringLiteral("LOCALIZACAO"), 0, QStringLiteral("LOCAL *")},
                    {QStringLiteral("TIPO"), 0, QStringLiteral("TIPO *")}});
  MontaGradeDeBusca(raiz, Grid, pn_busca);
  Pn_total = new QLabel(this);
  Pn_total->setObjectName(QStringLiteral("Pn_total"));
  raiz->addWidget(Pn_total);
  connect(Bt_Imprimir, &QPushButton::clicked, this, [this] { ImprimirClick(); });
  connect(Bt_Sair, &QPushButton::clicked, this, [this] { close(); });
  // clicked and not toggled: a change of option toggles both buttons and would load the list
  // twice.
  for (QRadioButton* r : {RB_Todos, RB_NaoCorrigidos})
    connect(r, &QRadioButton::clicked, this, [this] { OpcaoClick(); });
  AplicaSkin(this);

  // The last count is read once, at opening.
  inventario_ = UltimoInventario(*conexao_);
  // Without an inventory the three value labels stay blank.
  if (inventario_.Existe) {
    Lb_DataGeracao->setText(inventario_.DataGeracao.toString(QStringLiteral("dd/MM/yyyy")));
    Lb_Hora->setText(inventario_.Hora.toString(QStringLiteral("hh:mm:ss")));
    Lb_Data->setText(inventario_.Data.toString(QStringLiteral("dd/MM/yyyy")));
  }
  // Has to come after inventario_ is read, since it tests Existe. It is called directly because
  // setChecked does not emit clicked; without an inventory the warning therefore appears while the
  // window is still being built.
  OpcaoClick();
}

TFrmRelProd_compradosDepoisInventario::~TFrmRelProd_compradosDepoisInventario() {
  for (QObject* c : children())
    if (c->isWidgetType()) delete c;
}

// inventario_ is not read again after construction, so an inventory created while the window is
// open is seen only by a new window.
bool TFrmRelProd_compradosDepoisInventario::OpcaoClick() {
  if (!inventario_.Existe) {
    plat::ShowWarning(QStringLiteral("Não existe balanço criado!\n"
                                     "Este relatório só é exibido após a criação de um balanço (inventário)."));
    return false;
  }
  CarregaProdutosCompradosDepoisInventario(Tb_Produtos, inventario_, RB_NaoCorrigidos->isChecked());
  // The grid's titles without their asterisk, put on the fields again after each load.
  for (const auto& [campo, titulo] : {std::pair{"NUMORIGINAL", "Nº ORIGINAL"}, {"CDPRODUTO", "CÓDIGO"},
                                      {"DESCRICAO", "PRODUTO"}, {"QUANTENTRADA", "QUANT ENTR."},
                                      {"LOCALIZACAO", "LOCAL"}, {"TIPO", "TIPO"}})
    Tb_Produtos.FieldByName(QString::fromLatin1(campo)).SetDisplayLabel(QString::fromUtf8(titulo));
  AtualizaTotal();
  return true;
}

// Runs after a load and after a search, so that the text ImprimirClick prints is up to date. A
// dataset that was not opened counts as 0.
void TFrmRelProd_compradosDepoisInventario::AtualizaTotal() {
  Pn_total->setText(TextoTotalProdutosComprados(Tb_Produtos.Active() ? Tb_Produtos.RecordCount() : 0));
}

void TFrmRelProd_compradosDepoisInventario::ImprimirClick() {
  // Only an unopened dataset is refused; an open list with no rows still goes to the preview.
  if (!Tb_Produtos.Active()) {
    plat::ShowWarning(QStringLiteral("Não é possível Imprimir. Verifique os dados Selecionados !!"));
    return;
  }
  // The caption of the checked button is the option text of the report, so rewording the button
  // rewords the print.
  const QString opcao = (RB_NaoCorrigidos->isChecked() ? RB_NaoCorrigidos : RB_Todos)->text();
  MostraImpressao(TFrmImpRelProd_CompradoDepoisInventario::Monta(RazaoSocialEmpresa(*conexao_), inventario_, opcao,
                                                                  Pn_total->text(), Tb_Produtos),
                  QStringLiteral("RELATORIO DE PRODUTOS COMPRADOS APÓS INVENTÁRIO"), false, this);
}

// Defined here because turning a DBGrid pointer into its DataGrid base needs the full type, which
// the header only forward-declares.
plat::DataGrid* TFrmRelProd_compradosDepoisInventario::GradeDaBusca() const { return Grid; }
