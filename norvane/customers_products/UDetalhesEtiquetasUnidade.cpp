/*
 * Prints bar-code labels for several products in one go. A choice in either lookup combo fills the
 * other and proposes a quantity; Enter in the quantity moves the product into the in-memory list
 * Tb_Lista, and the print button walks that list, one job to a line, until a job fails.
 * Tb_Produtos is opened once, in the constructor, and serves both combos and the later lookups by
 * CDPRODUTO, so prices and brands are those read when the form was built. The index of the size
 * combo picks the entry of kProjetos, so the captions and that table must keep the same order.
 */
#include "norvane/customers_products/UDetalhesEtiquetasUnidade.h"

#include <QAction>
#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "norvane/core/UCadastroBase.h"
#include "norvane/core/U_Principal.h"
#include "norvane/core/U_RotinasCadastro.h"
#include "norvane/customers_products/U_EtiquetasProduto.h"
#include "platform/ui/DBLookupCombo.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/Dialogs.h"

// The position of a caption is the Tipo given to ImprimeEtiqueta: the third line has index 2,
// which is the one-to-a-row project in kProjetos. A caption added, removed or moved here needs the
// same change there.
const char* const TiposEtiquetaUnidade[4] = {"3 / LINHA  - 11,0  X  2,2", "2 / LINHA  - 10,8  X  3,0",
                                             "1 / LINHA  - 10,0  X  7,0", "2 / LINHA  - 10 / COLUNA - PIMACO 6081"};

namespace {
// The project of each size and how its labels are laid: labels of a row (0: the whole quantity on
// sheets of two columns).
struct TProjetoUnidade {
  const char* Arquivo;
  const char* Relatorio;
  int PorLinha;
};
// ImprimeEtiqueta takes its upper bound from the size of this table, so an index past the end is
// refused instead of read.
const TProjetoUnidade kProjetos[] = {
    {"FrmCodBarrasEtiqueta13.rav", "FrmCodBarrasEtiqueta13", 3},
    {"FrmCodBarrasEtiqueta12.rav", "FrmCodBarrasEtiqueta12", 2},
    {"FrmCodBarrasEtiqueta11.rav", "FrmCodBarrasEtiqueta11", 1},
    {"FrmCodBarrasEtiquetaPimaco6081.rav", "FrmCodBarrasEtiquetaPimaco6081", 0},
};
}  // namespace

// A null Conexao falls back to the main window's database, or to no connection when there is no
// main window either. Tb_Lista gets none because its rows live in memory.
TFrmDetalhesEtiquetasUnidade::TFrmDetalhesEtiquetasUnidade(plat::Connection* Conexao, QWidget* parent)
    : plat::Form(parent),
      Tb_Produtos(Conexao ? Conexao : (FrmPrincipal ? &FrmPrincipal->DB_Norvane : nullptr), QStringLiteral("Tb_Produtos")),
      Tb_Lista(nullptr, QStringLiteral("Tb_Lista")) {
  setObjectName(QStringLiteral("FrmDetalhesEtiquetasUnidade"));
  setCaption(QStringLiteral("Detalhes da Etiqueta"));
  setDefaultCloseAction(plat::CloseAction::Free);
  setKeyPreview(true);
  resize(640, 420);
  // 1. The enabled products and the list, empty at first.
  Tb_Produtos.SetCommandText(QStringLiteral(
      "SELECT CDPRODUTO, DESCRICAO, NUMORIGINAL, PRECOVENDA, MARCA FROM PRODUTO WHERE HABILITADO = 'S' ORDER BY DESCRICAO"));
  Tb_Produtos.Open();
  // The fields have to be defined before CreateDataSet, which builds the empty dataset from them.
  // A field added here must also be filled in Edit_QuantKeyPress.
  Tb_Lista.AddFieldDef(QStringLiteral("CDPRODUTO"), plat::SqlType::Integer);
  Tb_Lista.AddFieldDef(QStringLiteral("DESCRICAO"), plat::SqlType::VarChar, 50);
  Tb_Lista.AddFieldDef(QStringLiteral("NUMORIGINAL"), plat::SqlType::VarChar, 18);
  Tb_Lista.AddFieldDef(QStringLiteral("QUANT"), plat::SqlType::Integer);
  Tb_Lista.CreateDataSet();
  fonteProdutos_ = new plat::DataSource(&Tb_Produtos, this);
  fonteLista_ = new plat::DataSource(&Tb_Lista, this);
  // The grid just shows the list. Quantities change through Edit_QuantKeyPress, which keeps one
  // line to a product, and the grid's edit triggers are switched off below to match.
  fonteLista_->setAutoEdit(false);

  auto* raiz = new QVBoxLayout(this);
  auto* titulo = new QLabel(QStringLiteral("IMPRESSÃO DE ETIQUETAS CODIGO DE BARRAS"), this);
  raiz->addWidget(titulo);
  auto* campos = new QFormLayout;
  Lkp_CodProd = new plat::DBLookupCombo(this);
  Lkp_CodProd->setObjectName(QStringLiteral("Lkp_CodProd"));
  // Both combos have CDPRODUTO as their key and differ in the field they display, so a key read
  // from one can be set in the other as it is.
  Lkp_CodProd->setLookup(fonteProdutos_, QStringLiteral("CDPRODUTO"), QStringLiteral("CDPRODUTO"));
  Lkp_DescProd = new plat::DBLookupCombo(this);
  Lkp_DescProd->setObjectName(QStringLiteral("Lkp_DescProd"));
  Lkp_DescProd->setLookup(fonteProdutos_, QStringLiteral("CDPRODUTO"), QStringLiteral("DESCRICAO"));
  Lb_Preco = new QLabel(this);
  Lb_Preco->setObjectName(QStringLiteral("Lb_Preco"));
  Edit_Quant = new QLineEdit(this);
  Edit_Quant->setObjectName(QStringLiteral("Edit_Quant"));
  campos->addRow(QStringLiteral("CODIGO"), Lkp_CodProd);
  campos->addRow(QStringLiteral("PRODUTO"), Lkp_DescProd);
  campos->addRow(QStringLiteral("PREÇO"), Lb_Preco);
  campos->addRow(QStringLiteral("QUANT.:"), Edit_Quant);
  raiz->addLayout(campos);
  Grid_Lista = new plat::DBGrid(this);
  Grid_Lista->setObjectName(QStringLiteral("Grid_Lista"));
  Grid_Lista->setDataSource(fonteLista_);
  Grid_Lista->setColumns({{QStringLiteral("CDPRODUTO"), 7, QStringLiteral("CÓDIGO")},
                          {QStringLiteral("NUMORIGINAL"), 14, QStringLiteral("Nº ORIGINAL")},
                          {QStringLiteral("DESCRICAO"), 40, QStringLiteral("DESCRIÇÃO")},
                          {QStringLiteral("QUANT"), 6, QStringLiteral("QUANT")}});
  Grid_Lista->setEditTriggers(QAbstractItemView::NoEditTriggers);
  Grid_Lista->setContextMenuPolicy(Qt::ActionsContextMenu);
  ExcluirProdutoLista = new QAction(QStringLiteral("» Excluir Produto"), Grid_Lista);
  Grid_Lista->addAction(ExcluirProdutoLista);
  raiz->addWidget(Grid_Lista, 1);
  auto* tipo = new QFormLayout;
  CB_TipoEtiqueta = new QComboBox(this);
  CB_TipoEtiqueta->setObjectName(QStringLiteral("CB_TipoEtiqueta"));
  for (const char* t : TiposEtiquetaUnidade) CB_TipoEtiqueta->addItem(QString::fromLatin1(t));
  tipo->addRow(QStringLiteral("TIPO ETIQUETA:"), CB_TipoEtiqueta);
  raiz->addLayout(tipo);
  BotoesEtiqueta(this, raiz, bt_ok, bt_cancelar);
  // Qt emits activated when the user chooses an item, even the one already selected, and not when
  // code changes the index.
  connect(Lkp_CodProd, &QComboBox::activated, this, [this] { Lkp_CodProdCloseUp(); });
  connect(Lkp_DescProd, &QComboBox::activated, this, [this] { Lkp_DescProdCloseUp(); });
  connect(ExcluirProdutoLista, &QAction::triggered, this, [this] { ExcluirProdutoListaClick(); });
  connect(bt_ok, &QPushButton::clicked, this, [this] { bt_okClick(); });
  connect(bt_cancelar, &QPushButton::clicked, this, [this] { bt_cancelarClick(); });
  AplicaSkin(this);
}

TFrmDetalhesEtiquetasUnidade::~TFrmDetalhesEtiquetasUnidade() {
  // The controls and their sources go before the datasets they show.
  for (QObject* c : children())
    if (c->isWidgetType()) delete c;
  // The sources point at Tb_Produtos and Tb_Lista, which are members and die right after this
  // body. Left to the QObject destructor, the sources would outlive them; deleted here, they also
  // leave the form's child list and are not deleted twice.
  delete fonteProdutos_;
  delete fonteLista_;
}

// Brings the other combo in line with the choice, shows the price and proposes 3 labels. The
// quantity ends up focused and fully selected, so Enter accepts the 3 and typing replaces it.
void TFrmDetalhesEtiquetasUnidade::MostraProduto(const plat::Value& Codigo, plat::DBLookupCombo* Outro) {
  Outro->setKeyValue(Codigo);
  const plat::Value preco = Tb_Produtos.Lookup(QStringLiteral("CDPRODUTO"), {Codigo}, QStringLiteral("PRECOVENDA"));
  Lb_Preco->setText(plat::FormatValue(preco, QStringLiteral("0.00")));
  Edit_Quant->setText(QStringLiteral("3"));
  Edit_Quant->setFocus();
  Edit_Quant->selectAll();
}

// An empty choice here sends the user on to the description combo; an empty choice there leads to
// the quantity.
void TFrmDetalhesEtiquetasUnidade::Lkp_CodProdCloseUp() {
  const plat::Value codigo = Lkp_CodProd->keyValue();
  if (codigo.isNull())
    Lkp_DescProd->setFocus();
  else
    MostraProduto(codigo, Lkp_DescProd);
}

void TFrmDetalhesEtiquetasUnidade::Lkp_DescProdCloseUp() {
  const plat::Value codigo = Lkp_DescProd->keyValue();
  if (codigo.isNull())
    Edit_Quant->setFocus();
  else
    MostraProduto(codigo, Lkp_CodProd);
}

// Moves the chosen product into Tb_Lista. Unless both combos hold a key and the text is a whole
// number above zero, nothing happens and the entry stays as typed: "2,5", "0" and a blank text are
// all refused.
void TFrmDetalhesEtiquetasUnidade::Edit_QuantKeyPress() {
  const plat::Value codigo = Lkp_CodProd->keyValue();
  bool numero = false;
  const int quantidade = Edit_Quant->text().trimmed().toInt(&numero);
  if (codigo.isNull() || Lkp_DescProd->keyValue().isNull() || !numero || quantidade <= 0) return;
  // Locate also makes the line it finds the current one, so Edit works on that line. With 3 labels
  // listed and 5 more entered, the line goes to 8 and no second line appears.
  if (Tb_Lista.Locate(QStringLiteral("CDPRODUTO"), codigo)) {
    // The same product again: its line grows.
    Tb_Lista.Edit();
    Tb_Lista.FieldByName(QStringLiteral("QUANT")).SetAsInteger(Tb_Lista.FieldByName(QStringLiteral("QUANT")).AsInteger() + quantidade);
  } else {
    Tb_Lista.Append();
    Tb_Lista.FieldByName(QStringLiteral("CDPRODUTO")).SetValue(codigo);
    Tb_Lista.FieldByName(QStringLiteral("DESCRICAO"))
        .SetValue(Tb_Produtos.Lookup(QStringLiteral("CDPRODUTO"), {codigo}, QStringLiteral("DESCRICAO")));
    Tb_Lista.FieldByName(QStringLiteral("NUMORIGINAL"))
        .SetValue(Tb_Produtos.Lookup(QStringLiteral("CDPRODUTO"), {codigo}, QStringLiteral("NUMORIGINAL")));
    Tb_Lista.FieldByName(QStringLiteral("QUANT")).SetAsInteger(quantidade);
  }
  Tb_Lista.Post();
  // Folds the posted change into the data, as this list has no database to send a log of changes
  // to.
  Tb_Lista.MergeChangeLog();
  // With both keys null again, another Enter adds nothing until a new product is chosen.
  Lkp_CodProd->setKeyValue(plat::Value());
  Lkp_DescProd->setKeyValue(plat::Value());
  Lb_Preco->clear();
  Edit_Quant->clear();
  Lkp_CodProd->setFocus();
}

void TFrmDetalhesEtiquetasUnidade::ExcluirProdutoListaClick() {
  if (Tb_Lista.IsEmpty()) return;
  Tb_Lista.Delete();
  Tb_Lista.MergeChangeLog();
}

void TFrmDetalhesEtiquetasUnidade::bt_okClick() {
  if (Tb_Lista.IsEmpty()) {
    plat::ShowInformation(QStringLiteral("Não exsitem produtos na lista para impressão de etiquetas."));
    Lkp_CodProd->setFocus();
    return;
  }
  const int tipo = CB_TipoEtiqueta->currentIndex();
  // ImprimeEtiqueta reads the current row, so the loop moves the dataset's own cursor. With four
  // lines and a failure on the second, the first has already been sent and the last two are not
  // tried.
  for (Tb_Lista.First(); !Tb_Lista.Eof(); Tb_Lista.Next())
    if (!ImprimeEtiqueta(tipo)) break;
}

// Needs Tb_Lista to stand on a row. The code, description and original number come from that row,
// the brand and price from Tb_Produtos. An index outside kProjetos, such as the -1 of a combo with
// no selection, gives false; otherwise the result is that of ImprimeEtiquetas.
bool TFrmDetalhesEtiquetasUnidade::ImprimeEtiqueta(int Tipo) {
  if (Tipo < 0 || Tipo >= int(std::size(kProjetos))) return false;
  const TProjetoUnidade& p = kProjetos[Tipo];
  const int codigo = Tb_Lista.FieldByName(QStringLiteral("CDPRODUTO")).AsInteger();
  const int quantidade = Tb_Lista.FieldByName(QStringLiteral("QUANT")).AsInteger();
  TDadosEtiqueta d;
  d.CdProduto = codigo;
  d.Descricao = Tb_Lista.FieldByName(QStringLiteral("DESCRICAO")).AsString();
  d.NumOriginal = Tb_Lista.FieldByName(QStringLiteral("NUMORIGINAL")).AsString();
  d.Marca = Tb_Produtos.Lookup(QStringLiteral("CDPRODUTO"), {plat::Value(codigo)}, QStringLiteral("MARCA")).asString();
  d.PrecoVenda = Tb_Produtos.Lookup(QStringLiteral("CDPRODUTO"), {plat::Value(codigo)}, QStringLiteral("PRECOVENDA")).asDecimal();
  // A row of labels printed as often as the quantity asks; the sheet takes the whole quantity.
  const int porLinha = p.PorLinha > 0 ? p.PorLinha : quantidade;
  // For 7 labels in the three-to-a-row size, the vector holds 3 equal labels and CopiasDaLinha
  // gets 7 and 3 to work out the copies. In the sheet size the vector holds all 7 and goes out as
  // 1 copy.
  const int copias = p.PorLinha > 0 ? CopiasDaLinha(quantidade, p.PorLinha) : 1;
  return ImprimeEtiquetas(QString::fromLatin1(p.Arquivo), QString::fromLatin1(p.Relatorio),
                          QStringLiteral("RvDs_ProdutoEtiquetaUnidade"), std::vector<TDadosEtiqueta>(size_t(porLinha), d),
                          copias, {}, QStringLiteral("Etiquetas de Código de Barras"));
}

void TFrmDetalhesEtiquetasUnidade::bt_cancelarClick() { close(); }

// Enter adds to the list just when the quantity has the focus; in other controls it is left
// unhandled here.
void TFrmDetalhesEtiquetasUnidade::formKeyPress(plat::FormKey& Key) {
  if (Key.isEnter() && focusWidget() == Edit_Quant) {
    Key.handled = true;
    Edit_QuantKeyPress();
  } else if (Key.isEscape()) {
    Key.handled = true;
    close();
  }
}

void TFrmDetalhesEtiquetasUnidade::formClose(plat::CloseAction& Action) { Action = plat::CloseAction::Free; }
