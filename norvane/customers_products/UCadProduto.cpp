/*
 * Builds and drives the product maintenance form: a search tab over PRODUTO and an editing tab
 * with pages for the product's fields, its kit members and its technical sheet. The constructor
 * creates the datasets, hooks and widgets, opens the list and then applies the switches that hide,
 * lock or require items. Sub-record datasets are bound to the current product through CDPRODUTO,
 * and their edits wait in memory until GravarClick writes them with the product in one transaction
 * or CancelarClick drops them. A changed pair partner is the exception: its old pair is deleted at
 * once. AlteraProdutoPorDialogo opens the same form on a single product.
 */
#include "norvane/customers_products/UCadProduto.h"

#include <QApplication>
#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

#include "norvane/core/UBuscaNaGrade.h"
#include "norvane/core/UExportaExcel.h"
#include "norvane/core/U_Documentos.h"
#include "norvane/core/U_FabricaFormularios.h"
#include "norvane/core/U_Globais.h"
#include "norvane/core/U_MenuPrincipal.h"
#include "norvane/core/U_Principal.h"
#include "norvane/core/U_RotinasCadastro.h"
#include "norvane/customers_products/UInsereGradeProduto.h"
#include "norvane/customers_products/U_EstoqueProduto.h"
#include "platform/ui/Modal.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Transaction.h"
#include "platform/ui/DBCheckBox.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBLookupCombo.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/Panel.h"
#include "platform/ui/LookupLists.h"

using plat::Decimal;
using plat::Rounding;

// AlteraProdutoPorDialogo asks CriaFormulario for this form by the text of its class name, so a
// renamed class needs that string changed as well.
REGISTRA_FORMULARIO(TFrmCadProduto);

namespace {

// GravarClick appends the captions of the empty items in parentheses, and one more line for each
// lookup whose register has no rows yet.
const QString kObrigatorios = QStringLiteral("Preencha os campos marcados com * !");
// Ends in a colon and a space because Edit_CODIGOExit appends the description of the product that
// already has the code.
const QString kCodigoExistente = QStringLiteral("Este Código já foi cadastrado para o produto: ");
const QString kKitProprio = QStringLiteral("O proprio produto não poder ser lançado como kit do mesmo!");
const QString kKitIncompleto = QStringLiteral("Escolha o Produto e Digite a Quantidade Desejada!");
// Shown by LB_GeraCodBarrasClick when the configuration is not open, has no prefix column, or
// holds a blank prefix.
const QString kSemPrefixoEAN =
    QStringLiteral("Cadastre o prefixo do código de barras da empresa (EAN-13) nas configurações do sistema!");

// One row per material of the product's sheet: its unit cost and the quantity used. The products
// are multiplied and summed as Decimal in MostraCustos, not in SQL. The inner join leaves out a
// sheet line whose material is not in PRODUTOALMAX.
const char* const kSqlCustoFicha =
    "SELECT A.PRECOCUSTOREAL, F.QUANT FROM FICHATECNICA F JOIN PRODUTOALMAX A ON A.CDPRODUTOALMAX = F.CDPRODUTOAUX "
    "WHERE F.CDPRODUTO = :PCDPRODUTO";
// Goes from the kit to the sheet of each member (F.CDPRODUTO = K.CDKIT), so a member with three
// materials gives three rows that repeat its K.QUANTIDADE. A member without a technical sheet
// gives no row and adds nothing to the cost of the kit.
const char* const kSqlCustoKits =
    "SELECT A.PRECOCUSTOREAL, F.QUANT, K.QUANTIDADE FROM PRODUTO_KIT K JOIN FICHATECNICA F ON F.CDPRODUTO = K.CDKIT "
    "JOIN PRODUTOALMAX A ON A.CDPRODUTOALMAX = F.CDPRODUTOAUX WHERE K.CDPRODUTO = :PCDPRODUTO";

// 1 + margin / 100, the division rounded to the scale of the prices (8 digits), half away from zero.
Decimal FatorMargem(const Decimal& Margem) { return Decimal(1) + Margem.divide(100, 8, Rounding::HalfAwayFromZero); }

// A price at the scale of its column (NUMERIC(15,8)), half away from zero.
Decimal Preco(const Decimal& Valor) { return Valor.rounded(8, Rounding::HalfAwayFromZero); }

// Adds the control as a row of its parent's form layout (the group it is in), captioned or alone.
template <class W>
W* NaLinha(W* Controle, const char* Rotulo = nullptr) {
  // The cast is unchecked: the parent must already have a QFormLayout when its first control is
  // added. Panel_Geral gets one in the constructor and the group boxes get theirs from the grupo
  // lambda there.
  auto* f = static_cast<QFormLayout*>(Controle->parentWidget()->layout());
  if (Rotulo)
    f->addRow(QString::fromUtf8(Rotulo), Controle);
  else
    f->addRow(Controle);
  // Handing the control back lets the constructor create it, place it in its row and store it in
  // its member in one expression.
  return Controle;
}

// The item chosen in one box of a kit or sheet entry is shown by the other box too; the focus goes
// on to Foco (none: it stays).
void PassaEscolha(plat::DBLookupCombo* De, plat::DBLookupCombo* Para, QWidget* Foco) {
  // Works only for two boxes whose lists have the same key column, since the key is copied as it
  // is. A null choice returns at once, so it neither empties the other box nor moves the focus.
  const plat::Value item = De->keyValue();
  if (item.isNull()) return;
  Para->setKeyValue(item);
  if (Foco) Foco->setFocus();
}

// A kit or sheet entry emptied: no item in either box, quantity 0.
void LimpaLancamento(plat::DBLookupCombo* Codigo, plat::DBLookupCombo* Produto, QLineEdit* Quantidade) {
  // The quantity goes back to the text 0, which the launch handlers read as zero and refuse, so an
  // emptied entry cannot be launched by pressing the button again.
  Codigo->setKeyValue(plat::Value());
  Produto->setKeyValue(plat::Value());
  Quantidade->setText(QStringLiteral("0"));
}

// The two-digit rounding happens here, for display. Callers add up their costs at full precision
// first, so small amounts are not lost line by line.
QString Reais(const Decimal& Valor) { return QStringLiteral("R$ ") + QString::fromStdString(Valor.toBr(2)); }

}  // namespace

// Reads a number typed the Brazilian way: dots are grouping marks and are removed, the comma is
// the decimal mark. "1.234,56" becomes "1234,56" before it is parsed. Blank text, or text of dots
// alone, counts as 0, while an empty result means the text is not a number; callers test for that
// and leave their fields as they were.
std::optional<Decimal> LeValorDigitado(const QString& Texto) {
  QString t = Texto.trimmed();
  t.remove(QLatin1Char('.'));
  if (t.isEmpty()) return Decimal(0);
  return Decimal::parseBr(t.toStdString());
}

// The order of the body matters. Queries, hooks and lookup fields are set on the datasets first,
// then the widgets are bound to them, then the product list is opened, then the sub-records that
// need its current row. AplicaSwitches comes near the end because it touches widgets from every
// page. Tb_Produto and Dts_Produto are the base class's own dataset and source under product
// names, so the base's navigation and this class work on the same rows.
TFrmCadProduto::TFrmCadProduto(plat::Connection* Conexao, QWidget* parent)
    : TFrmCadastroBase(Conexao, parent),
      Tb_Produto(TbCadastro()),
      Dts_Produto(DtsCadastro),
      Tb_ProdutoGrade(NovoDataSet(QStringLiteral("Tb_ProdutoGrade"))),
      Tb_Similaridade(NovoDataSet(QStringLiteral("Tb_Similaridade"))),
      Tb_conjugado(NovoDataSet(QStringLiteral("Tb_conjugado"))),
      Tb_PrecoProduto(NovoDataSet(QStringLiteral("Tb_PrecoProduto"))),
      Tb_FichaTecnica(NovoDataSet(QStringLiteral("Tb_FichaTecnica"))),
      Tb_Kit(NovoDataSet(QStringLiteral("Tb_Kit"))),
      Tb_ProdutoKit(NovoDataSet(QStringLiteral("Tb_ProdutoKit"))),
      Tb_ProdutoFichaTecnica(NovoDataSet(QStringLiteral("Tb_ProdutoFichaTecnica"))),
      Tb_Comissao(NovoDataSet(QStringLiteral("Tb_Comissao"))),
      Tb_ICMS(NovoDataSet(QStringLiteral("Tb_ICMS"))),
      Tb_IPI(NovoDataSet(QStringLiteral("Tb_IPI"))),
      Tb_situacaoTributaria(NovoDataSet(QStringLiteral("Tb_situacaoTributaria"))),
      TB_CFOP(NovoDataSet(QStringLiteral("TB_CFOP"))),
      TB_GRUPO(NovoDataSet(QStringLiteral("TB_GRUPO"))),
      Tb_SubGrupo(NovoDataSet(QStringLiteral("Tb_SubGrupo"))),
      Tb_SubGrupoN2(NovoDataSet(QStringLiteral("Tb_SubGrupoN2"))),
      Tb_Aplicacao(NovoDataSet(QStringLiteral("Tb_Aplicacao"))),
      Tb_familia(NovoDataSet(QStringLiteral("Tb_familia"))),
      TB_ConjugadoMostra(NovoDataSet(QStringLiteral("TB_ConjugadoMostra"))),
      Tb_Filtro(NovoDataSet(QStringLiteral("Tb_Filtro"))) {
  setObjectName(QStringLiteral("FrmCadProduto"));
  setCaption(QStringLiteral("Manutenção do Cadastro de Produto"));
  resize(980, 680);
  TConfiguracaoCadastro c;
  c.Tabela = QStringLiteral("PRODUTO");
  c.ColunaOrdem = QStringLiteral("CDPRODUTO");
  c.ColunaChave = QStringLiteral("CDPRODUTO");
  // The procedure that gives a new product its code, run when the base class starts an insertion;
  // AdicionarClick relies on the code being there when the base call returns.
  c.ProcedimentoChave = QStringLiteral("INCREMENTA_PRODUTO");
  Configura(c);
  PublicaDataSet(this, QStringLiteral("Tb_Produto"), &Tb_Produto);

  // The sub-records of the current product.
  const struct {
    plat::ClientDataSet* ds;
    const char* tabela;
  } subs[] = {{&Tb_ProdutoGrade, "PRODUTOGRADE"}, {&Tb_Similaridade, "SIMILARIDADE"}, {&Tb_conjugado, "CONJUGADO"},
              {&Tb_PrecoProduto, "PRECO_PRODUTO"}, {&Tb_FichaTecnica, "FICHATECNICA"}, {&Tb_Kit, "PRODUTO_KIT"}};
  // The six queries share the parameter name PCDPRODUTO, which is what lets AbreSubRegistros bind
  // and open them in one loop. A table added here needs the same column and an entry in that loop.
  for (const auto& s : subs)
    s.ds->SetCommandText(QStringLiteral("SELECT * FROM %1 WHERE CDPRODUTO = :PCDPRODUTO").arg(QLatin1String(s.tabela)));
  // Keeps the kit lines ordered by member code rather than by the order in which they were
  // launched.
  Tb_Kit.SetIndexFieldNames(QStringLiteral("CDKIT"));
  // A row added in a dialog takes its key from the table's procedure and the product being edited.
  const struct {
    plat::ClientDataSet* ds;
    const char* chave;
    const char* procedimento;
  } chaves[] = {{&Tb_ProdutoGrade, "CDGRADE", "INCREMENTA_PRODUTOGRADE"},
                {&Tb_Similaridade, "CDSIMILARIDADE", "INCREMENTA_SIMILARIDADE"},
                {&Tb_conjugado, "CDCONJUGADO", "INCREMENTA_CONJUGADO"},
                {&Tb_PrecoProduto, "CDPRECOPRODUTO", "INCREMENTA_PRECOPROD"}};
  // PRODUTO_KIT and FICHATECNICA are not in this table: their lines are added by LancaLinha, which
  // fills in CDPRODUTO itself.
  for (const auto& k : chaves) {
    const QString chave = QString::fromLatin1(k.chave);
    const std::string proc = std::string("EXECUTE PROCEDURE ") + k.procedimento;
    // Runs as soon as a row is inserted, so the key is drawn from the procedure even if the row is
    // dropped later; gaps in the numbering are normal. The column name and the statement are
    // captured by value because the loop's locals are gone by the time the hook fires.
    k.ds->AfterInsert = [this, chave, proc](plat::ClientDataSet& ds) {
      ds.FieldByName(chave).SetValue(this->Conexao()->execute(proc).outputs["CODIGO"]);
      ds.FieldByName(QStringLiteral("CDPRODUTO")).SetValue(Tb_Produto.FieldByName(QStringLiteral("CDPRODUTO")).AsValue());
    };
  }
  // A similar number without its number and a grid row without its size/colour go again at once.
  Tb_Similaridade.AfterPost = [](plat::ClientDataSet& ds) {
    if (ds.FieldByName(QStringLiteral("NUMORIGINAL")).AsString().isEmpty()) ds.Delete();
  };
  Tb_ProdutoGrade.AfterPost = [](plat::ClientDataSet& ds) {
    if (ds.FieldByName(QStringLiteral("TIPO")).AsString().isEmpty()) ds.Delete();
  };
  // Remembers the partner of the pair row just reached. TbConjugadoAfterPost compares it with the
  // partner after an edit to tell a changed pair from one posted unchanged. With no rows it
  // becomes null, meaning there is no earlier partner.
  Tb_conjugado.AfterScroll = [this](plat::ClientDataSet& ds) {
    parLido_ = ds.IsEmpty() ? plat::Value() : ds.FieldByName(QStringLiteral("CDPRODUTOCONJUGADO")).AsValue();
  };
  Tb_conjugado.AfterPost = [this](plat::ClientDataSet&) { TbConjugadoAfterPost(); };

  // Lookup lists.
  Tb_Comissao.SetCommandText(QStringLiteral("SELECT * FROM COMISSAOPRODUTO WHERE ATIVO = 'S' ORDER BY PORCENTAGEM"));
  Tb_ICMS.SetTable(QStringLiteral("ICMS"), QStringLiteral("PERCENTUAL"));
  Tb_IPI.SetTable(QStringLiteral("IPI"), QStringLiteral("PERCENTUAL"));
  // The tax situations in the order of their CST/CSOSN codes, each shown with its code
  // ("TRIBUTADA INTEGRALMENTE (000)"); the name first, as it is typed to choose one.
  Tb_situacaoTributaria.SetCommandText(QStringLiteral(
      "SELECT CDSITTRIBUTARIA, STRIBUTARIA, DESCRICAO, COALESCE(DESCRICAO, '') || ' (' || COALESCE(TRIM(STRIBUTARIA), '') || ')' AS CODIGO_DESCRICAO "
      "FROM SITTRIBUTARIA ORDER BY STRIBUTARIA"));
  TB_CFOP.SetTable(QStringLiteral("CFOP"), QStringLiteral("CFOP"));
  TB_GRUPO.SetTable(QStringLiteral("GRUPON1"), QStringLiteral("DESCRICAO"));
  Tb_SubGrupo.SetTable(QStringLiteral("GRUPON2"), QStringLiteral("DESCRICAO"));
  Tb_SubGrupoN2.SetTable(QStringLiteral("GRUPON3"), QStringLiteral("DESCRICAO"));
  Tb_Aplicacao.SetTable(QStringLiteral("APLICACAO"), QStringLiteral("DESCRICAO"));
  Tb_familia.SetTable(QStringLiteral("FAMILIA"), QStringLiteral("DESCRICAO"));
  // A kit is never a member of another kit.
  Tb_ProdutoKit.SetCommandText(QStringLiteral(
      "SELECT CDPRODUTO, DESCRICAO, NUMORIGINAL, NUMREFERENCIA FROM PRODUTO WHERE CONTEMKIT IS DISTINCT FROM 'S' "
      "ORDER BY DESCRICAO"));
  Tb_ProdutoFichaTecnica.SetCommandText(QStringLiteral(
      "SELECT CDPRODUTOALMAX, DESCRICAO, TIPO, CODBARRAS, REFERENCIA FROM PRODUTOALMAX ORDER BY DESCRICAO"));
  TB_ConjugadoMostra.SetCommandText(
      QStringLiteral("SELECT CDPRODUTO, NUMORIGINAL, NUMREFERENCIA, DESCRICAO FROM PRODUTO ORDER BY CDPRODUTO"));
  // What the kit, sheet and pair lines show of their member, material or partner.
  const struct {
    plat::ClientDataSet* linhas;
    // The name of the field added to the lines. Grid_Kit and Grid_FichaTecnica use these same
    // names in their columns, so a change here has to be made there too.
    const char* nome;
    const char* chave;
    // Kit lines find their member in TB_ConjugadoMostra, which holds every product, and not in
    // Tb_ProdutoKit, which leaves out products that are kits. A member that has since become a kit
    // itself still shows its numbers and name in the line.
    plat::ClientDataSet* lista;
    const char* chaveLista;
    const char* coluna;
    int tamanho;
  } mostra[] = {{&Tb_Kit, "nORIGINAL", "CDKIT", &TB_ConjugadoMostra, "CDPRODUTO", "NUMORIGINAL", 18},
                {&Tb_Kit, "nREFERENCIA", "CDKIT", &TB_ConjugadoMostra, "CDPRODUTO", "NUMREFERENCIA", 18},
                {&Tb_Kit, "nomeProduto", "CDKIT", &TB_ConjugadoMostra, "CDPRODUTO", "DESCRICAO", 50},
                {&Tb_conjugado, "noriginal", "CDPRODUTOCONJUGADO", &TB_ConjugadoMostra, "CDPRODUTO", "NUMORIGINAL", 18},
                {&Tb_conjugado, "descricao", "CDPRODUTOCONJUGADO", &TB_ConjugadoMostra, "CDPRODUTO", "DESCRICAO", 50},
                {&Tb_FichaTecnica, "nomeproduto", "CDPRODUTOAUX", &Tb_ProdutoFichaTecnica, "CDPRODUTOALMAX", "DESCRICAO", 120},
                {&Tb_FichaTecnica, "tipo", "CDPRODUTOAUX", &Tb_ProdutoFichaTecnica, "CDPRODUTOALMAX", "TIPO", 20},
                {&Tb_FichaTecnica, "codbarras", "CDPRODUTOAUX", &Tb_ProdutoFichaTecnica, "CDPRODUTOALMAX", "CODBARRAS", 20}};
  // The added fields are for display: they take their value from the list row whose chaveLista
  // equals the line's chave. For a kit line with CDKIT 25, nomeProduto is the DESCRICAO of product
  // 25.
  for (const auto& m : mostra)
    m.linhas->AddLookupField(QString::fromLatin1(m.nome), QString::fromLatin1(m.chave), m.lista,
                             QString::fromLatin1(m.chaveLista), QString::fromLatin1(m.coluna), plat::SqlType::VarChar,
                             m.tamanho);

  // ---- Consulta: the two search boxes and the general margins.
  auto* busca = new QWidget(TabSheet_Consulta);
  auto* lb = new QHBoxLayout(busca);
  lb->setContentsMargins(4, 0, 4, 0);
  Lb_BuscaNum = new QLabel(QStringLiteral("N. ORIGINAL"), busca);
  Edit_BUsCANUM = new QLineEdit(busca);
  Edit_BUsCANUM->setObjectName(QStringLiteral("Edit_BUsCANUM"));
  EDIT_BUSCANome = new QLineEdit(busca);
  EDIT_BUSCANome->setObjectName(QStringLiteral("EDIT_BUSCANome"));
  lb->addWidget(Lb_BuscaNum);
  lb->addWidget(Edit_BUsCANUM);
  lb->addWidget(new QLabel(QStringLiteral("NOME PRODUTO"), busca));
  lb->addWidget(EDIT_BUSCANome, 1);
  GroupBox_Margem = new QGroupBox(busca);
  auto* lm = new QHBoxLayout(GroupBox_Margem);
  Lb_ProdutosCadastrados = new QLabel(GroupBox_Margem);
  Lb_LucroGeral = new QLabel(GroupBox_Margem);
  Lb_LucroGeralPMin = new QLabel(GroupBox_Margem);
  auto* totaliza = new QPushButton(QStringLiteral("Totalizar"), GroupBox_Margem);
  // The casts give the braced list one element type, without which the loop would not compile.
  for (QWidget* w : {static_cast<QWidget*>(Lb_ProdutosCadastrados), static_cast<QWidget*>(Lb_LucroGeral),
                     static_cast<QWidget*>(Lb_LucroGeralPMin), static_cast<QWidget*>(totaliza)})
    lm->addWidget(w);
  lb->addWidget(GroupBox_Margem);
  // Position 1 is directly under the first item the base class put in the tab; pn_filtro later
  // goes in at 2, just below this bar. The cast expects the base's tab to have a vertical box
  // layout.
  static_cast<QVBoxLayout*>(TabSheet_Consulta->layout())->insertWidget(1, busca);
  connect(totaliza, &QPushButton::clicked, this, [this] { Bt_TotalizaMagemLucroClick(); });
  // Both searches run on Enter, not on every keystroke, so a query is sent once per finished text.
  connect(Edit_BUsCANUM, &QLineEdit::returnPressed, this, [this] { Edit_BUsCANUMKeyPress(); });
  connect(EDIT_BUSCANome, &QLineEdit::returnPressed, this, [this] { EDIT_BUSCANomeKeyPress(); });
  Grid->setColumns({{QStringLiteral("CDPRODUTO"), 8, QStringLiteral("CÓDIGO *")},
                    {QStringLiteral("NUMORIGINAL"), 18, QStringLiteral("Nº ORIGINAL *")},
                    {QStringLiteral("DESCRICAO"), 40, QStringLiteral("DESCRIÇÃO *")},
                    {QStringLiteral("UNIDADE"), 4, QStringLiteral("UN")},
                    {QStringLiteral("ESTOQUEPREVISTO"), 10, QStringLiteral(" EST DISP")},
                    {QStringLiteral("PRECOVENDA"), 10, QStringLiteral("PREÇO VENDA")},
                    {QStringLiteral("LOCALIZACAO"), 10, QStringLiteral("LOCALIZAÇÃO *")},
                    {QStringLiteral("HABILITADO"), 4, QStringLiteral("HAB")},
                    {QStringLiteral("MARCA"), 15, QStringLiteral("MARCA *")},
                    {QStringLiteral("ESTOQUE"), 10, QStringLiteral("EST. FISCAL")},
                    {QStringLiteral("NCM"), 10, QStringLiteral("NCM *")}});

  // The filter by classification, the grid-search panel and the average-stock grid.
  GroupBox_Filtro = new QGroupBox(QStringLiteral("FILTRO"), busca);
  GroupBox_Filtro->setObjectName(QStringLiteral("GroupBox_Filtro"));
  auto* lfl = new QHBoxLayout(GroupBox_Filtro);
  Bt_filtro = NovoBotao(GroupBox_Filtro, "Bt_filtro", "Filtro");
  // One source serves every kind of filter. EscolheFiltro points Tb_Filtro at another register and
  // gives this same source to the combo again, instead of creating a new one per choice.
  fonteFiltro_ = NovaFonte(Tb_Filtro);
  Lkp_FILTRO = new plat::DBLookupCombo(GroupBox_Filtro);
  Lkp_FILTRO->setObjectName(QStringLiteral("Lkp_FILTRO"));
  // Stays off until EscolheFiltro has chosen a register; before that there is no list and no
  // column to filter by. odos1Click turns it off again.
  Lkp_FILTRO->setEnabled(false);
  lfl->addWidget(Bt_filtro);
  lfl->addWidget(Lkp_FILTRO, 1);
  // The bar already holds label, box, label, box and the margins at positions 0 to 4. Inserting at
  // 4 puts the filter after the name box and moves the margins to 5.
  lb->insertWidget(4, GroupBox_Filtro, 1);
  PMenuFiltro = new QMenu(this);
  PMenuFiltro->setObjectName(QStringLiteral("PMenuFiltro"));
  const struct {
    const char* nome;
    const char* texto;
    // Pointers to the handlers let one loop create the menu entries and connect them. A new
    // classification needs a row here and a handler that calls EscolheFiltro.
    void (TFrmCadProduto::*acao)();
  } filtros[] = {{"Grupo1", "» Grupo", &TFrmCadProduto::Grupo1Click},
                 {"SubGrupo1", "» SubGrupo ", &TFrmCadProduto::SubGrupo1Click},
                 {"Grupo2", "» SubGrupo N2", &TFrmCadProduto::Grupo2Click},
                 {"Famlia1", "» Família", &TFrmCadProduto::Famlia1Click},
                 {"Aplicao1", "» Aplicação", &TFrmCadProduto::Aplicao1Click},
                 {"odos1", "Todos", &TFrmCadProduto::odos1Click}};
  for (const auto& item : filtros) {
    QAction* acao = PMenuFiltro->addAction(QString::fromUtf8(item.texto));
    acao->setObjectName(QString::fromLatin1(item.nome));
    connect(acao, &QAction::triggered, this, item.acao);
  }
  connect(Bt_filtro, &QPushButton::clicked, this, [this] { Bt_filtroClick(); });
  connect(Lkp_FILTRO, &QComboBox::activated, this, [this] { Lkp_FILTROCloseUp(); });
  // A label under the search bar that is handed to BuscaNaGrade by both grids. Its text is also
  // read back by CabecalhoFichaTecnica, so whatever it shows ends up in the header of the export.
  pn_filtro = new QLabel(TabSheet_Consulta);
  pn_filtro->setObjectName(QStringLiteral("pn_filtro"));
  static_cast<QVBoxLayout*>(TabSheet_Consulta->layout())->insertWidget(2, pn_filtro);
  grid_medio = new plat::DBGrid(TabSheet_Consulta);
  grid_medio->setObjectName(QStringLiteral("grid_medio"));
  // Uses the same source as the form's fields, so the row selected in this grid is the product
  // that the editing pages show.
  grid_medio->setDataSource(Dts_Produto);
  grid_medio->setColumns({{QStringLiteral("CDPRODUTO"), 8, QStringLiteral("CÓDIGO *")},
                          {QStringLiteral("NUMORIGINAL"), 18, QStringLiteral("Nº ORIGINAL *")},
                          {QStringLiteral("DESCRICAO"), 40, QStringLiteral("DESCRIÇÃO *")},
                          {QStringLiteral("UNIDADE"), 4, QStringLiteral("UN")},
                          {QStringLiteral("ESTMEDIO"), 10, QStringLiteral("EST. MÉDIO")},
                          {QStringLiteral("PRECOVENDA"), 10, QStringLiteral("PREÇO VENDA")},
                          {QStringLiteral("PRECOCOMPRADO"), 10, QStringLiteral("PREÇO COMPRA")},
                          {QStringLiteral("PRECOCUSTO"), 10, QStringLiteral("PREÇO CUSTO")},
                          {QStringLiteral("LOCALIZACAO"), 10, QStringLiteral("LOCALIZAÇÃO *")},
                          {QStringLiteral("MARCA"), 15, QStringLiteral("MARCA *")}});
  // Hidden until AplicaSwitches decides between the two grids. BuscaProdutos later asks this grid
  // whether it is hidden to know which one takes the focus.
  grid_medio->hide();
  static_cast<QVBoxLayout*>(TabSheet_Consulta->layout())->addWidget(grid_medio, 1);
  connect(grid_medio, &plat::DataGrid::titleClicked, this,
          [this](const QString& campo) { grid_medioTitleButtonClick(campo); });
  connect(grid_medio, &plat::DataGrid::rowDoubleClicked, this, [this] { GridDblClick(); });
  PMenuGrid = new QMenu(grid_medio);
  PMenuGrid->setObjectName(QStringLiteral("PMenuGrid"));
  ExportarFichaTecnicaProdutos = PMenuGrid->addAction(QStringLiteral("Exportar Ficha Técnica Produtos"));
  ExportarFichaTecnicaProdutos->setObjectName(QStringLiteral("ExportarFichaTecnicaProdutos"));
  // AplicaSwitches shows the entry together with the technical-sheet tab, since both depend on the
  // same switch.
  ExportarFichaTecnicaProdutos->setVisible(false);
  connect(ExportarFichaTecnicaProdutos, &QAction::triggered, this, [this] { ExportarFichaTecnicaProdutosClick(); });
  grid_medio->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(grid_medio, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& pos) { PMenuGrid->popup(grid_medio->viewport()->mapToGlobal(pos)); });

  // ---- Cadastro: the pages of the product.
  PageControl_Dados = new plat::PageControl;
  PageControl_Dados->setObjectName(QStringLiteral("PageControl_Dados"));
  TabSheet_DadosGerais = new QWidget;
  TabSheet_DadosGerais->setObjectName(QStringLiteral("TabSheet_DadosGerais"));
  PageControl_Dados->addTab(TabSheet_DadosGerais, QStringLiteral("Dados Gerais "));
  // The kit and sheet pages are built in full even though AplicaSwitches may not add them as tabs.
  // HabilitaPaineis, formKeyDown and MostraCustos use their widgets without asking whether the tab
  // is there, so these pointers must exist in either case.
  TabSheet_Conjunto = new QWidget;
  TabSheet_Conjunto->setObjectName(QStringLiteral("TabSheet_Conjunto"));
  TabSheet_FichaTecnica = new QWidget;
  TabSheet_FichaTecnica->setObjectName(QStringLiteral("TabSheet_FichaTecnica"));
  AdicionaControle(QString(), PageControl_Dados, false);
  // Showing the kit or the technical-sheet tab shows its costs.
  connect(PageControl_Dados, &QTabWidget::currentChanged, this, [this] {
    // Compares the page itself, not its index, because the index depends on the switches: the
    // sheet is at 2 when the kit tab is present and at 1 when it is not.
    if (PageControl_Dados->currentWidget() == TabSheet_Conjunto)
      MostraCustos(QStringLiteral("Conjunto"));
    else if (PageControl_Dados->currentWidget() == TabSheet_FichaTecnica)
      MostraCustos(QStringLiteral("FichaTecnica"));
  });

  auto* geral = new QHBoxLayout(TabSheet_DadosGerais);
  Panel_Geral = new plat::Panel(TabSheet_DadosGerais);
  Panel_Geral->setObjectName(QStringLiteral("Panel_Geral"));
  Panel_Estoque = new plat::Panel(TabSheet_DadosGerais);
  Panel_Estoque->setObjectName(QStringLiteral("Panel_Estoque"));
  geral->addWidget(Panel_Geral, 3);
  geral->addWidget(Panel_Estoque, 2);
  auto* fg = new QFormLayout(Panel_Geral);
  auto* le = new QVBoxLayout(Panel_Estoque);
  // Makes a titled group with a form layout already installed. That layout is what NaLinha expects
  // of a parent, so controls can be added to the group right after this call.
  auto grupo = [](QWidget* Pai, const char* Nome, const QString& Titulo) {
    auto* g = new QGroupBox(Titulo, Pai);
    g->setObjectName(QString::fromLatin1(Nome));
    new QFormLayout(g);
    return g;
  };

  Edit_CODIGO = NaLinha(NovoEdit(Panel_Geral, "Edit_CODIGO", "CDPRODUTO", 10), "CÓDIGO");
  EDIT_DESCRICAO = NaLinha(NovoEdit(Panel_Geral, "EDIT_DESCRICAO", "DESCRICAO", 50), "DESCRIÇÃO");
  // Not passed through NaLinha because it shares its row with the generate link; the row added to
  // the form is the small horizontal layout holding both.
  EDIT_NUMORIGINAL = NovoEdit(Panel_Geral, "EDIT_NUMORIGINAL", "NUMORIGINAL", 18);
  // A label with a link in it works as the button: linkActivated, connected further down, calls
  // LB_GeraCodBarrasClick. The target '#' is a mere placeholder that makes the text clickable.
  LB_GeraCodBarras = new QLabel(QStringLiteral("<a href='#'>Gerar</a>"), Panel_Geral);
  LB_GeraCodBarras->setObjectName(QStringLiteral("LB_GeraCodBarras"));
  LB_GeraCodBarras->setToolTip(QStringLiteral("Gerar Códdigo de Barras pelo Sistema"));
  auto* numero = new QHBoxLayout;
  numero->addWidget(EDIT_NUMORIGINAL, 1);
  numero->addWidget(LB_GeraCodBarras);
  fg->addRow(QStringLiteral("Nº ORIGINAL"), numero);
  EDIT_NUMREFERENCIA = NaLinha(NovoEdit(Panel_Geral, "EDIT_NUMREFERENCIA", "NUMREFERENCIA", 18), "Nº REFERÊNCIA");
  EDIT_MARCA = NaLinha(NovoEdit(Panel_Geral, "EDIT_MARCA", "MARCA", 30), "MARCA");
  EDIT_UNIDADE = NaLinha(NovoEdit(Panel_Geral, "EDIT_UNIDADE", "UNIDADE", 2), "UNIDADE");
  EDIT_UNIDADE->setToolTip(QStringLiteral("(Exemplo: UN, PC, CX, SC, JG, LT, KG)"));
  EDIT_LOCALIZACAO = NaLinha(NovoEdit(Panel_Geral, "EDIT_LOCALIZACAO", "LOCALIZACAO", 10), "LOCALIZAÇÃO");
  EDIT_CODIGOBARRA = NaLinha(NovoEdit(Panel_Geral, "EDIT_CODIGOBARRA", "CODIGOBARRA", 20), "CÓD. BARRA");
  EDIT_PESOBRUTO = NaLinha(NovoEdit(Panel_Geral, "EDIT_PESOBRUTO", "PESOBRUTO"), "PESO BRUTO (KG)");
  EDIT_PESOLIQ = NaLinha(NovoEdit(Panel_Geral, "EDIT_PESOLIQ", "PESOLIQ"), "PESO LÍQUIDO (KG)");
  EDIT_QUANTIDADEEMB = NaLinha(NovoEdit(Panel_Geral, "EDIT_QUANTIDADEEMB", "QUANTIDADEEMB"), "QTDE EMBAL.");
  EDIT_NCM = NaLinha(NovoEdit(Panel_Geral, "EDIT_NCM", "NCM", 13), "NCM");
  EDIT_NCM->setToolTip(QStringLiteral("Nomeclatura Comum do Mercosul"));
  Lkp_Aplicacao = NaLinha(NovoLookup(Panel_Geral, "Lkp_Aplicacao", "CDAPLICACAO", Tb_Aplicacao, "CDAPLICACAO", "DESCRICAO"), "APLICAÇÃO");
  Lkp_Familia = NaLinha(NovoLookup(Panel_Geral, "Lkp_Familia", "CDFAMILIA", Tb_familia, "CDFAMILIA", "DESCRICAO"), "FAMÍLIA");
  Lkp_Grupo = NaLinha(NovoLookup(Panel_Geral, "Lkp_Grupo", "CDGRUPO1", TB_GRUPO, "CDGRUPO1", "DESCRICAO"), "GRUPO");
  Lkp_SubGrupo = NaLinha(NovoLookup(Panel_Geral, "Lkp_SubGrupo", "CDGRUPO2", Tb_SubGrupo, "CDGRUPO2", "DESCRICAO"), "SUB-GRUPO");
  Lkp_SubGrupoN2 = NaLinha(NovoLookup(Panel_Geral, "Lkp_SubGrupoN2", "CDGRUPO3", Tb_SubGrupoN2, "CDGRUPO3", "DESCRICAO"), "SUB-GRUPO N2");
  GroupBox_Comissao = grupo(Panel_Geral, "GroupBox_Comissao", QStringLiteral("COMISSÃO"));
  Lkp_Comissao = NaLinha(NovoLookup(GroupBox_Comissao, "Lkp_Comissao", "CDCOMISSAOPROD", Tb_Comissao, "CDCOMISSAOPROD", "DESCRICAO"));
  GroupBox_Impostos = grupo(Panel_Geral, "GroupBox_Impostos", QStringLiteral("IMPOSTOS"));
  Lkp_ICMS = NaLinha(NovoLookup(GroupBox_Impostos, "Lkp_ICMS", "CDICMS", Tb_ICMS, "CDICMS", "DESCRICAO"), "ICMS");
  // Same list as Lkp_ICMS but another column of the product: the key chosen from ICMS.CDICMS is
  // stored in CDICMSFORA. A rate added to the register is therefore offered by both boxes.
  Lkp_ICMSFora = NaLinha(NovoLookup(GroupBox_Impostos, "Lkp_ICMSFora", "CDICMSFORA", Tb_ICMS, "CDICMS", "DESCRICAO"), "ICMS FORA");
  Lkp_IPI = NaLinha(NovoLookup(GroupBox_Impostos, "Lkp_IPI", "CDIPI", Tb_IPI, "CDIPI", "DESCRICAO"), "IPI");
  // CODIGO_DESCRICAO is not a column of the table; it is put together in the SELECT given to
  // Tb_situacaoTributaria above, so that query and this name belong together.
  Lkp_SitTributaria = NaLinha(NovoLookup(GroupBox_Impostos, "Lkp_SitTributaria", "CDSITTRIBUTARIA", Tb_situacaoTributaria,
                                 "CDSITTRIBUTARIA", "CODIGO_DESCRICAO"), "SIT. TRIBUTÁRIA");
  EDIT_REDUCAO_BICMS = NaLinha(NovoEdit(GroupBox_Impostos, "EDIT_REDUCAO_BICMS", "REDUCAO_BICMS"), "RED. BASE ICMS");
  EDIT_ALIQUOTAPIS = NaLinha(NovoEdit(GroupBox_Impostos, "EDIT_ALIQUOTAPIS", "ALIQUOTAPIS"), "% PIS");
  EDIT_ALIQUOTACOFINS = NaLinha(NovoEdit(GroupBox_Impostos, "EDIT_ALIQUOTACOFINS", "ALIQUOTACOFINS"), "% COFINS");
  // The product's own CFOP inside and outside the state.
  GroupBox_CfopDiferenciado = grupo(Panel_Geral, "GroupBox_CfopDiferenciado", QStringLiteral("CFOP Diferenciado"));
  Lkp_CFOP = NaLinha(NovoLookup(GroupBox_CfopDiferenciado, "Lkp_CFOP", "CDCFOP", TB_CFOP, "CDCFOP", "CFOP"), "DENTRO DO ESTADO");
  Lkp_CFOPFora = NaLinha(NovoLookup(GroupBox_CfopDiferenciado, "Lkp_CFOPFora", "CDCFOPFORA", TB_CFOP, "CDCFOP", "CFOP"), "FORA DO ESTADO");
  // A spacer kept as a member with its own name so that AplicaSwitches can hide it with the CFOP
  // group. Left visible alone, it would be an empty gap.
  Pn_EspacoCfop = new QWidget(Panel_Geral);
  Pn_EspacoCfop->setObjectName(QStringLiteral("Pn_EspacoCfop"));
  Pn_EspacoCfop->setFixedHeight(6);
  // Purchases group this product by a package unit and quantity.
  GroupBox_Agrupamento = grupo(Panel_Geral, "GroupBox_Agrupamento", QString());
  cb_habilitaAgrupamento = NaLinha(
      NovoCheck(GroupBox_Agrupamento, "cb_habilitaAgrupamento", "AGRUPAR PRODUTOS POR", "HABILITAAGRUPAMENTO"));
  EDIT_AGRUPAMENTOUNIDADE = NaLinha(NovoEdit(GroupBox_Agrupamento, "EDIT_AGRUPAMENTOUNIDADE", "AGRUPAMENTOUNIDADE", 2), "UNIDADE");
  EDIT_AGRUPAMENTOQUANTIDADE = NaLinha(NovoEdit(GroupBox_Agrupamento, "EDIT_AGRUPAMENTOQUANTIDADE", "AGRUPAMENTOQUANTIDADE"), "QUANTIDADE");
  // The order of this list is the order on screen. The groups were created earlier, but creating
  // them with Panel_Geral as parent does not place them in its layout.
  for (QWidget* g : {static_cast<QWidget*>(GroupBox_Comissao), static_cast<QWidget*>(GroupBox_Impostos), Pn_EspacoCfop,
                     static_cast<QWidget*>(GroupBox_CfopDiferenciado), static_cast<QWidget*>(GroupBox_Agrupamento)})
    fg->addRow(g);

  GroupBox_Estoque = grupo(Panel_Estoque, "GroupBox_Estoque", QStringLiteral("ESTOQUE"));
  EDIT_ESTOQUEPREVISTO = NaLinha(NovoEdit(GroupBox_Estoque, "EDIT_ESTOQUEPREVISTO", "ESTOQUEPREVISTO"), "ESTOQUE DISP");
  EDIT_ESTOQUE = NaLinha(NovoEdit(GroupBox_Estoque, "EDIT_ESTOQUE", "ESTOQUE"), "ESTOQUE");
  EDIT_ESTMEDIO = NaLinha(NovoEdit(GroupBox_Estoque, "EDIT_ESTMEDIO", "ESTMEDIO"), "ESTOQUE MÉDIO");
  EDIT_ESTMIN = NaLinha(NovoEdit(GroupBox_Estoque, "EDIT_ESTMIN", "ESTMIN"), "ESTOQUE MÍNIMO");
  EDIT_ESTIDEAL = NaLinha(NovoEdit(GroupBox_Estoque, "EDIT_ESTIDEAL", "ESTIDEAL"), "ESTOQUE IDEAL");
  // Which pool is which: the stock typed for the counter goes in "ESTOQUE DISP".
  EDIT_ESTOQUEPREVISTO->setToolTip(QStringLiteral(
      "Estoque disponível: é o estoque que as vendas, a venda rápida e as ordens de serviço baixam"));
  EDIT_ESTOQUE->setToolTip(QStringLiteral("Estoque fiscal: movido pelas notas fiscais; as vendas não o usam"));
  EDIT_ESTMEDIO->setToolTip(QStringLiteral("Estoque médio: baixado só pelas vendas feitas do estoque médio"));
  auto* vendas = new QLabel(QStringLiteral("As vendas baixam o ESTOQUE DISP. ESTOQUE é o estoque fiscal (notas fiscais)."),
                            GroupBox_Estoque);
  vendas->setObjectName(QStringLiteral("Lb_EstoqueVendas"));
  vendas->setWordWrap(true);
  vendas->setStyleSheet(QStringLiteral("color: gray"));
  NaLinha(vendas);
  GroupBox_Preco = grupo(Panel_Estoque, "GroupBox_Preco", QStringLiteral("PREÇOS"));
  EDIT_PRECOCOMPRADO = NaLinha(NovoEdit(GroupBox_Preco, "EDIT_PRECOCOMPRADO", "PRECOCOMPRADO"), "PREÇO COMPRA");
  // Locked for good: AplicaSwitches has no line that unlocks the purchase price, unlike cost, sale
  // and minimum price.
  EDIT_PRECOCOMPRADO->setReadOnly(true);
  EDIT_PRECOCUSTO = NaLinha(NovoEdit(GroupBox_Preco, "EDIT_PRECOCUSTO", "PRECOCUSTO"), "PREÇO CUSTO");
  EDIT_PRECOVENDA = NaLinha(NovoEdit(GroupBox_Preco, "EDIT_PRECOVENDA", "PRECOVENDA"), "PREÇO VENDA");
  EDIT_PRECOMinimo = NaLinha(NovoEdit(GroupBox_Preco, "EDIT_PRECOMinimo", "PRECOMINIMO"), "PREÇO MÍNIMO");
  edit_Lucro = NaLinha(NovoEdit(GroupBox_Preco, "edit_Lucro", "MARGEM_LUCRO"), "% LUCRO");
  edit_LucroMinimo = NaLinha(NovoEdit(GroupBox_Preco, "edit_LucroMinimo", "MARGEM_LUCROPMIN"), "% LUCRO PÇ MIN.");
  GroupBox_Configuracoes = grupo(Panel_Estoque, "GroupBox_Configuracoes", QStringLiteral("CONFIGURAÇÕES"));
  CB_HABILITADO = NovoCheck(GroupBox_Configuracoes, "CB_HABILITADO", "HABILITADO", "HABILITADO");
  CB_DIRETO = NovoCheck(GroupBox_Configuracoes, "CB_DIRETO", "DIRETO", "DIRETO");
  CB_IMOBILIZADO = NovoCheck(GroupBox_Configuracoes, "CB_IMOBILIZADO", "IMOBILIZADO", "IMOBILIZADO");
  CB_USOECONSUMO = NovoCheck(GroupBox_Configuracoes, "CB_USOECONSUMO", "USO E CONSUMO", "USOECONSUMO");
  CB_FRACIONADO = NovoCheck(GroupBox_Configuracoes, "CB_FRACIONADO", "FRACIONADO", "PAF_FRACIONADO");
  for (QWidget* w : {CB_HABILITADO, CB_DIRETO, CB_IMOBILIZADO, CB_USOECONSUMO, CB_FRACIONADO})
    NaLinha(w);
  GroupBox_Descontos = grupo(Panel_Estoque, "GroupBox_Descontos", QStringLiteral("DESCONTOS"));
  CB_DESCONTOCLIENTEHBL = NaLinha(
      NovoCheck(GroupBox_Descontos, "CB_DESCONTOCLIENTEHBL", "DESCONTO CLIENTE HABILITADO", "DESCONTOCLIENTEHBL"));
  CB_PRECOMINIMOHBL = NaLinha(NovoCheck(GroupBox_Descontos, "CB_PRECOMINIMOHBL", "PREÇO MÍNIMO HABILITADO", "PRECOMINIMOHBL"));
  GroupBox_Grade = grupo(Panel_Estoque, "GroupBox_Grade", QStringLiteral("GRADE"));
  cb_habilitaGrade = NaLinha(NovoCheck(GroupBox_Grade, "cb_habilitaGrade", "HABILITAR GRADE DO PRODUTO", "HABILITAGRADE"));
  Bt_GradeProduto = NaLinha(NovoBotao(GroupBox_Grade, "Bt_GradeProduto", "Grade de Produtos"));
  // The sub-record dialogs.
  auto* botoes = new QHBoxLayout;
  Bt_InsereSimilaridade = NovoBotao(Panel_Estoque, "Bt_InsereSimilaridade", "Nº Similares");
  Bt_PrecoProduto = NovoBotao(Panel_Estoque, "Bt_PrecoProduto", "Tabela de Preços");
  Bt_ProdConjugado = NovoBotao(Panel_Estoque, "Bt_ProdConjugado", "Prod  Conjugado");
  // The three buttons sit in one row, and their handlers go through MostraSubRegistro, which is
  // not so for the grid button in its own group.
  for (QWidget* b : {Bt_InsereSimilaridade, Bt_PrecoProduto, Bt_ProdConjugado}) botoes->addWidget(b);
  for (QWidget* g : {static_cast<QWidget*>(GroupBox_Estoque), static_cast<QWidget*>(GroupBox_Preco),
                     static_cast<QWidget*>(GroupBox_Configuracoes), static_cast<QWidget*>(GroupBox_Descontos),
                     static_cast<QWidget*>(GroupBox_Grade)})
    le->addWidget(g);
  le->addLayout(botoes);
  le->addStretch(1);
  connect(Bt_InsereSimilaridade, &QPushButton::clicked, this, [this] { Bt_InsereSimilaridadeClick(); });
  connect(Bt_PrecoProduto, &QPushButton::clicked, this, [this] { Bt_PrecoProdutoClick(); });
  connect(Bt_ProdConjugado, &QPushButton::clicked, this, [this] { Bt_ProdConjugadoClick(); });
  connect(Bt_GradeProduto, &QPushButton::clicked, this, [this] { Bt_GradeProdutoClick(); });
  connect(LB_GeraCodBarras, &QLabel::linkActivated, this, [this] { LB_GeraCodBarrasClick(); });
  // clicked fires when the user presses the box, not when the program or a record change sets it.
  // Moving to a product that has a grid therefore does not open the grid dialog, but
  // AdicionarClick and AlterarClick have to bring the dependent controls up to date themselves.
  connect(cb_habilitaAgrupamento, &QCheckBox::clicked, this, [this] { cb_habilitaAgrupamentoClick(); });
  connect(cb_habilitaGrade, &QCheckBox::clicked, this, [this] { cb_habilitaGradeClick(); });

  // The required items, by the captions of their labels, in the order of the screen (the switches
  // say which of them are required); the lookups say where their registers are when these are empty.
  for (QWidget* c : std::initializer_list<QWidget*>{EDIT_DESCRICAO, EDIT_NUMORIGINAL, EDIT_UNIDADE, EDIT_NCM, Lkp_Aplicacao,
                                                    Lkp_Familia, Lkp_Grupo, Lkp_SubGrupo, Lkp_ICMS, Lkp_ICMSFora, Lkp_IPI,
                                                    Lkp_SitTributaria})
    if (QLabel* rotulo = plat::CaptionLabelOf(c)) Obrigatorios.add(c, rotulo->text());
  // These two boxes get the hint about an empty register but no quick add: they are not in the
  // popups table below, so CFOP codes are added in their own form.
  for (plat::DBLookupCombo* cfop : {Lkp_CFOP, Lkp_CFOPFora})
    plat::SetEmptyListHint(cfop, AvisoCadastroVazio(QStringLiteral("CFOP"), QStringLiteral("TFrmCadCFOP")));

  // ---- The kit tab.
  auto* lk = new QVBoxLayout(TabSheet_Conjunto);
  Panel_Kit = new plat::Panel(TabSheet_Conjunto);
  Panel_Kit->setObjectName(QStringLiteral("Panel_Kit"));
  lk->addWidget(Panel_Kit, 1);
  auto* kit = new QVBoxLayout(Panel_Kit);
  auto* lancamento = new QGroupBox(QStringLiteral(" Lançamento de Novo Produto ao Kit "), Panel_Kit);
  auto* ll = new QHBoxLayout(lancamento);
  Lkp_CodigoKit = new plat::DBLookupCombo(lancamento);
  Lkp_CodigoKit->setObjectName(QStringLiteral("Lkp_CodigoKit"));
  // The two kit boxes list the same rows by the same key and differ in the column shown. That is
  // what allows PassaEscolha to copy the key from one to the other.
  Lkp_CodigoKit->setLookup(NovaFonte(Tb_ProdutoKit), QStringLiteral("CDPRODUTO"), QStringLiteral("NUMORIGINAL"));
  Lkp_ProdutoKit = new plat::DBLookupCombo(lancamento);
  Lkp_ProdutoKit->setObjectName(QStringLiteral("Lkp_ProdutoKit"));
  Lkp_ProdutoKit->setLookup(NovaFonte(Tb_ProdutoKit), QStringLiteral("CDPRODUTO"), QStringLiteral("DESCRICAO"));
  // A plain edit, not bound to a field: the entry is no record until Bt_LancarKitClick turns it
  // into a line of Tb_Kit. Its text is read with LeValorDigitado.
  EDIT_QUANTIDADEKIT = new QLineEdit(QStringLiteral("0"), lancamento);
  // The object name differs from the member's name. Code that looks the control up by name has to
  // ask for EDIT_QUANTIDADE.
  EDIT_QUANTIDADEKIT->setObjectName(QStringLiteral("EDIT_QUANTIDADE"));
  Bt_LancarKit = NovoBotao(lancamento, "Bt_LancarKit", "&Lançar");
  auto* cancelaKit = NovoBotao(lancamento, "BitBtn7", "&Cancelar");
  auto* excluirKit = NovoBotao(lancamento, "BitBtn1", "Excluir Produto");
  ll->addWidget(new QLabel(QStringLiteral("Codigo do Produto"), lancamento));
  ll->addWidget(Lkp_CodigoKit);
  ll->addWidget(new QLabel(QStringLiteral("Escolha o Produto"), lancamento));
  ll->addWidget(Lkp_ProdutoKit, 1);
  ll->addWidget(new QLabel(QStringLiteral("QUANT."), lancamento));
  ll->addWidget(EDIT_QUANTIDADEKIT);
  ll->addWidget(Bt_LancarKit);
  ll->addWidget(cancelaKit);
  ll->addWidget(excluirKit);
  connect(Lkp_CodigoKit, &QComboBox::activated, this, [this] { Lkp_CodigoKitCloseUp(); });
  connect(Lkp_ProdutoKit, &QComboBox::activated, this, [this] { Lkp_ProdutoKitCloseUp(); });
  connect(cancelaKit, &QPushButton::clicked, this, [this] { BitBtn7Click(); });
  kit->addWidget(lancamento);
  Grid_Kit = new plat::StandardDBGrid(Panel_Kit);
  Grid_Kit->setObjectName(QStringLiteral("Grid_Kit"));
  Grid_Kit->setDataSource(NovaFonte(Tb_Kit));
  Grid_Kit->setColumns({{QStringLiteral("CDKIT"), 8, QStringLiteral("CÓDIGO")},
                        {QStringLiteral("nORIGINAL"), 18, QStringLiteral("N° ORIGINAL")},
                        {QStringLiteral("nREFERENCIA"), 18, QStringLiteral("N° REFERÊNCIA")},
                        {QStringLiteral("nomeProduto"), 40, QStringLiteral("NOME DO PRODUTO")},
                        {QStringLiteral("QUANTIDADE"), 10, QStringLiteral("QUANT.")}});
  kit->addWidget(Grid_Kit, 1);
  // This label and the next stay empty until MostraCustos fills them, when the kit tab is shown or
  // after a save.
  Lb_CustoTotalKit = new QLabel(Panel_Kit);
  Lb_CustoTotalKit->setObjectName(QStringLiteral("Lb_CustoTotalKit"));
  Lb_CustoTotalCMVKit = new QLabel(Panel_Kit);
  Lb_CustoTotalCMVKit->setObjectName(QStringLiteral("Lb_CustoTotalCMVKit"));
  kit->addWidget(Lb_CustoTotalKit);
  kit->addWidget(Lb_CustoTotalCMVKit);
  connect(Bt_LancarKit, &QPushButton::clicked, this, [this] { Bt_LancarKitClick(); });
  connect(excluirKit, &QPushButton::clicked, this, [this] { BitBtn1Click(); });

  // ---- The technical-sheet tab (its costs).
  auto* lf = new QVBoxLayout(TabSheet_FichaTecnica);
  Panel_FichaTecnica = new plat::Panel(TabSheet_FichaTecnica);
  Panel_FichaTecnica->setObjectName(QStringLiteral("Panel_FichaTecnica"));
  lf->addWidget(Panel_FichaTecnica, 1);
  auto* ficha = new QVBoxLayout(Panel_FichaTecnica);
  auto* lancaFicha = new QGroupBox(QStringLiteral(" Lanc. Produto em Ficha Tecnica "), Panel_FichaTecnica);
  auto* lfi = new QHBoxLayout(lancaFicha);
  Lkp_codigoFicha = new plat::DBLookupCombo(lancaFicha);
  Lkp_codigoFicha->setObjectName(QStringLiteral("Lkp_codigoFicha"));
  Lkp_codigoFicha->setLookup(NovaFonte(Tb_ProdutoFichaTecnica), QStringLiteral("CDPRODUTOALMAX"), QStringLiteral("CODBARRAS"));
  Lkp_ProdutoFicha = new plat::DBLookupCombo(lancaFicha);
  Lkp_ProdutoFicha->setObjectName(QStringLiteral("Lkp_ProdutoFicha"));
  Lkp_ProdutoFicha->setLookup(NovaFonte(Tb_ProdutoFichaTecnica), QStringLiteral("CDPRODUTOALMAX"), QStringLiteral("DESCRICAO"));
  EDIT_QUANTIDADEFICHA = new QLineEdit(QStringLiteral("0"), lancaFicha);
  // The sheet's quantity has an object name of its own, apart from the one in the kit tab, so a
  // lookup by name finds the intended box.
  EDIT_QUANTIDADEFICHA->setObjectName(QStringLiteral("EDIT_QUANTIDADEFICHA"));
  Bt_Lancar = NovoBotao(lancaFicha, "Bt_Lancar", "&Lançar");
  auto* cancelaFicha = NovoBotao(lancaFicha, "BitBtn4", "&Cancelar");
  auto* excluirFicha = NovoBotao(lancaFicha, "BitBtn5", "Excluir Produto");
  lfi->addWidget(new QLabel(QStringLiteral("Codigo do Produto"), lancaFicha));
  lfi->addWidget(Lkp_codigoFicha);
  lfi->addWidget(new QLabel(QStringLiteral("Escolha o Produto"), lancaFicha));
  lfi->addWidget(Lkp_ProdutoFicha, 1);
  lfi->addWidget(new QLabel(QStringLiteral("QUANTIDADE"), lancaFicha));
  lfi->addWidget(EDIT_QUANTIDADEFICHA);
  lfi->addWidget(Bt_Lancar);
  lfi->addWidget(cancelaFicha);
  lfi->addWidget(excluirFicha);
  connect(Lkp_codigoFicha, &QComboBox::activated, this, [this] { Lkp_codigoFichaCloseUp(); });
  connect(Lkp_ProdutoFicha, &QComboBox::activated, this, [this] { Lkp_ProdutoFichaCloseUp(); });
  connect(cancelaFicha, &QPushButton::clicked, this, [this] { BitBtn4Click(); });
  ficha->addWidget(lancaFicha);
  Grid_FichaTecnica = new plat::StandardDBGrid(Panel_FichaTecnica);
  Grid_FichaTecnica->setObjectName(QStringLiteral("Grid_FichaTecnica"));
  Grid_FichaTecnica->setDataSource(NovaFonte(Tb_FichaTecnica));
  Grid_FichaTecnica->setColumns({{QStringLiteral("CDPRODUTOAUX"), 8, QStringLiteral("CÓDIGO")},
                                 {QStringLiteral("codbarras"), 20, QStringLiteral("COD BARRAS")},
                                 {QStringLiteral("nomeproduto"), 40, QStringLiteral("NOME DO PRODUTO")},
                                 {QStringLiteral("QUANT"), 10, QStringLiteral("QUANTIDADE")},
                                 {QStringLiteral("tipo"), 10, QStringLiteral("TIPO")}});
  ficha->addWidget(Grid_FichaTecnica, 1);
  connect(Bt_Lancar, &QPushButton::clicked, this, [this] { Bt_LancarClick(); });
  connect(excluirFicha, &QPushButton::clicked, this, [this] { BitBtn5Click(); });
  Lb_CustoFicha = new QLabel(Panel_FichaTecnica);
  Lb_CustoFicha->setObjectName(QStringLiteral("Lb_CustoFicha"));
  Lb_CustoTotalCMVFicha = new QLabel(Panel_FichaTecnica);
  Lb_CustoTotalCMVFicha->setObjectName(QStringLiteral("Lb_CustoTotalCMVFicha"));
  ficha->addWidget(Lb_CustoFicha);
  ficha->addWidget(Lb_CustoTotalCMVFicha);
  ficha->addStretch(1);

  // ---- Field checks and the price and margin handlers (only while their own edit has the focus).
  connect(Edit_CODIGO, &QLineEdit::editingFinished, this, [this] { Edit_CODIGOExit(); });
  connect(EDIT_NUMORIGINAL, &QLineEdit::editingFinished, this, [this] { EDIT_NUMORIGINALExit(); });
  // textEdited is sent for typing and not for text set by the program. Typing a margin refreshes
  // the price edit through its field, and without this distinction that refresh would recompute
  // the margin and the two would chase each other.
  connect(EDIT_PRECOCUSTO, &QLineEdit::textEdited, this, [this] { EDIT_PRECOCUSTOChange(); });
  connect(edit_Lucro, &QLineEdit::textEdited, this, [this] { edit_LucroChange(); });
  connect(edit_LucroMinimo, &QLineEdit::textEdited, this, [this] { edit_LucroMinimoChange(); });
  connect(EDIT_PRECOVENDA, &QLineEdit::textEdited, this, [this] { EDIT_PRECOVENDAChange(); });
  connect(EDIT_PRECOMinimo, &QLineEdit::textEdited, this, [this] { EDIT_PRECOMinimoChange(); });

  // ---- The register popups: each adds one row in its register, then the list is read again. An
  // empty list says where its register is and offers the same quick add.
  const struct {
    plat::DBLookupCombo* lookup;
    const char* nome;
    const char* caption;
    const char* classe;
    // Tb_ICMS appears in two rows, so a rate added from either box refreshes the list behind both.
    plat::ClientDataSet* lista;
    const char* cadastro;
  } popups[] = {
      {Lkp_Aplicacao, "CadastrarAplicacaoProduto", "Cadastrar Aplicação", "TFrmCadAplicacao", &Tb_Aplicacao, "Aplicação"},
      {Lkp_Familia, "CadastrarFamiliaProduto", "Cadastrar Tipo de Familia", "TFrmCadFamilia", &Tb_familia, "Família"},
      {Lkp_Grupo, "CadastrarGrupoProduto", "Cadastar Grupo", "TFrmCadGrupoN1", &TB_GRUPO, "Grupo"},
      {Lkp_SubGrupo, "CadastrarSubGrupoProduto", "Cadastar Sub-Grupo N1", "TFrmCadGrupoN2", &Tb_SubGrupo, "Sub-Grupo N1"},
      {Lkp_SubGrupoN2, "CadastrarSubGrupoN2Produto", "Cadastar Sub-Grupo N2", "TFrmCadGrupoN3", &Tb_SubGrupoN2,
       "Sub-Grupo N2"},
      {Lkp_Comissao, "CadastrarComissaoProduto", "Cadastrar Comissão", "TFrmCadComissaoProduto", &Tb_Comissao,
       "Comissão Sobre Produtos"},
      {Lkp_ICMS, "CadastrarICMSProduto", "Cadastrar ICMS", "TFrmCadICMS", &Tb_ICMS, "ICMS"},
      {Lkp_ICMSFora, "CadastrarICMSForaProduto", "Cadastrar ICMS", "TFrmCadICMS", &Tb_ICMS, "ICMS"},
      {Lkp_IPI, "CadastrarIPIProduto", "Cadastrar IPI", "TFrmCadIPI", &Tb_IPI, "IPI"},
      {Lkp_SitTributaria, "CadastrarSitTributariaProduto", "Cadastrar Situação Tributaria", "TFrmCadSituacaoTributaria",
       &Tb_situacaoTributaria, "Situação Tributária"},
  };
  for (const auto& p : popups) {
    auto* menu = new QMenu(p.lookup);
    QAction* item = menu->addAction(QStringLiteral("  ") + QString::fromUtf8(p.caption) + QStringLiteral("  "));
    item->setObjectName(QString::fromLatin1(p.nome));
    const QString classe = QString::fromLatin1(p.classe);
    plat::ClientDataSet* lista = p.lista;
    // Shared by the menu entry and by the action offered on an empty list. It captures the class
    // name and the dataset pointer by value, since the table row is gone after the constructor. A
    // dialog that reports no new record leaves the list as it is; otherwise closing and reopening
    // brings in the new row.
    const auto cadastra = [classe, lista] {
      if (!InsereRegistroPorDialogo(classe)) return;
      lista->Close();
      lista->Open();
    };
    connect(item, &QAction::triggered, this, cadastra);
    plat::SetEmptyListHint(p.lookup, AvisoCadastroVazio(QString::fromUtf8(p.cadastro), classe));
    plat::SetEmptyListAction(p.lookup, cadastra);
    p.lookup->setContextMenuPolicy(Qt::CustomContextMenu);
    // The pointer is copied to a local so that the lambda holds the combo itself and not a
    // reference into the local popups table.
    plat::DBLookupCombo* lookup = p.lookup;
    connect(lookup, &QWidget::customContextMenuRequested, this,
            [menu, lookup](const QPoint& pos) { menu->popup(lookup->mapToGlobal(pos)); });
  }

  DefinePrimeiroCampo(EDIT_DESCRICAO);
  FormCreate();
  // The list: every product, or none until a search.
  Tb_Produto.Close();
  if (Ligado("Produto_Cad_vem_Todos")) {
    Tb_Produto.SetCommandText(QStringLiteral("SELECT * FROM PRODUTO ORDER BY CDPRODUTO"));
  } else {
    Tb_Produto.SetCommandText(QStringLiteral("SELECT * FROM PRODUTO WHERE DESCRICAO LIKE :PDESCRICAO "));
    Tb_Produto.ParamByName(QStringLiteral("PDESCRICAO")) = QString();
  }
  Tb_Produto.Open();
  // Needs the product list open, since it binds the sub-records to the list's current row.
  AbreSubRegistros();
  FiltroProdutoAtual.clear();
  // The form starts in browsing mode: the fields are locked until AdicionarClick or AlterarClick
  // unlocks them.
  HabilitaPaineis(false);
  PageControl->setActivePage(TabSheet_Consulta);
  PageControl_Dados->setCurrentWidget(TabSheet_DadosGerais);
  // Called after all pages exist, because it hides, locks and relabels their controls and adds the
  // optional tabs behind the general page.
  AplicaSwitches();
  PintaComCorDoTema({Painel_Dados}, QStringLiteral("ESCURO"));
}

// The hooks capture this form and use its members, so they are removed before those members are
// destroyed. A dataset that still scrolls or posts while the rest of the form is torn down then
// finds nothing to call.
TFrmCadProduto::~TFrmCadProduto() {
  for (plat::ClientDataSet* ds : {&Tb_ProdutoGrade, &Tb_Similaridade, &Tb_conjugado, &Tb_PrecoProduto}) {
    ds->AfterInsert = nullptr;
    ds->AfterPost = nullptr;
  }
  Tb_conjugado.AfterScroll = nullptr;
}

// A pair is stored as two rows, one seen from each product. For product 10 and partner 25, the
// rows (25, 10) and (10, 25) are both removed. This goes straight to the database without waiting
// for GravarClick, so cancelling the edit afterwards does not bring the pair back.
void TFrmCadProduto::ApagaConjugado(int Par) {
  const plat::Value produto = Tb_Produto.FieldByName(QStringLiteral("CDPRODUTO")).AsValue();
  // Both deletes share this transaction and the commit comes after the second, so a failure in
  // between does not leave a pair that just one of the products knows about.
  plat::TransactionScope exclusao(*Conexao());
  const char* apaga = "DELETE FROM CONJUGADO WHERE CDPRODUTO = :PCDPRODUTO AND CDPRODUTOCONJUGADO = :PCDPRODUTOCONJUGADO";
  Conexao()->execute(apaga, {{"PCDPRODUTO", Par}, {"PCDPRODUTOCONJUGADO", produto}});
  Conexao()->execute(apaga, {{"PCDPRODUTO", produto}, {"PCDPRODUTOCONJUGADO", Par}});
  exclusao.commit();
}

// Checks a pair row right after it is posted. If the partner of a row already stored was changed,
// the old pair is deleted from the database; a newly inserted row has no stored pair to remove.
// Then a row without a partner, or with a partner that is not a product, is dropped from the
// dataset. The new pair itself is written later by GravaConjugados.
void TFrmCadProduto::TbConjugadoAfterPost() {
  const plat::Value par = Tb_conjugado.FieldByName(QStringLiteral("CDPRODUTOCONJUGADO")).AsValue();
  // Copied before parLido_ takes the new partner on the next line; afterwards the old value would
  // be lost and no change could be detected.
  const plat::Value anterior = parLido_;
  parLido_ = par;
  // the partner of a stored pair changed: the old pair goes from the database at once
  if (!anterior.isNull() && !(anterior == par) && Tb_conjugado.RecordUpdateStatus() != plat::UpdateStatus::Inserted)
    ApagaConjugado(int(anterior.asInt()));
  if (par.isNull()) {
    Tb_conjugado.Delete();
    return;
  }
  // Partners can be typed as plain codes, so the product is looked up here, when the row can still
  // be dropped with a message, rather than during the save.
  if (!Conexao()->queryOne("SELECT CDPRODUTO FROM PRODUTO WHERE CDPRODUTO = :PCDPRODUTO", {{"PCDPRODUTO", par}})) {
    plat::ShowWarning(QStringLiteral("O codigo do produto conjugado não existe! "));
    Tb_conjugado.Delete();
  }
}

// Common path of the sub-record dialogs. With a non-empty SemDescricao, a product without
// description is refused with that text. An existing instance of the dialog is reused, otherwise
// the factory creates one; the result is false if the dialog was not shown and true once it has
// been closed.
bool TFrmCadProduto::MostraSubRegistro(const QString& Classe, const QString& SemDescricao) {
  if (!SemDescricao.isEmpty() && ControleVazio(EDIT_DESCRICAO)) {
    plat::ShowInformation(SemDescricao);
    return false;
  }
  // The rows entered in the dialog are stored by GravarClick together with the product, so the
  // product must be in edit before the user adds any.
  if (!EstaEditando(Tb_Produto)) Tb_Produto.Edit();
  QWidget* dialogo = Formulario(Classe);
  if (!dialogo) dialogo = CriaFormulario(Classe);
  if (!dialogo) return false;
  plat::ShowModal(dialogo);
  return true;
}

void TFrmCadProduto::Bt_InsereSimilaridadeClick() {
  MostraSubRegistro(QStringLiteral("TFrmInsereSimilaridade"),
                    QStringLiteral("Digite o descrição do produto antes de entrar os Nº Originais!"));
}

void TFrmCadProduto::Bt_PrecoProdutoClick() {
  MostraSubRegistro(QStringLiteral("TFrmInserePrecosProduto"),
                    QStringLiteral("Digite o descriçãoe do produto antes de entrar com os preços do produto!"));
}

void TFrmCadProduto::Bt_ProdConjugadoClick() {
  MostraSubRegistro(QStringLiteral("TFrmInsereConjugado"),
                    QStringLiteral("Digite o descrição do produto antes de entrar os Conjugados!"));
}

// Follows the same steps as MostraSubRegistro but cannot use it, because the dialog needs its mode
// and product code set before it is shown. It makes no check of the description.
void TFrmCadProduto::Bt_GradeProdutoClick() {
  if (!EstaEditando(Tb_Produto)) Tb_Produto.Edit();
  QWidget* dialogo = Formulario(QStringLiteral("TFrmInsereGradeProduto"));
  if (!dialogo) dialogo = CriaFormulario(QStringLiteral("TFrmInsereGradeProduto"));
  // The cast gives null both when no dialog could be created and when it is of another class; in
  // either case nothing is shown.
  if (auto* grade = qobject_cast<TFrmInsereGradeProduto*>(dialogo)) {
    grade->ModoEdicaoGrade = 1;
    grade->CdProdutoGrade = Tb_Produto.FieldByName(QStringLiteral("CDPRODUTO")).AsInteger();
    plat::ShowModal(grade);
  }
}

// Creates an edit bound to a column of the product. What is typed is turned to upper case, which
// keeps stored texts in one form for the searches. A Largura of zero or less sets no length limit,
// and the numeric fields are created that way.
plat::DBEdit* TFrmCadProduto::NovoEdit(QWidget* Pai, const char* Nome, const char* Campo, int Largura) {
  auto* e = new plat::DBEdit(Pai);
  e->setObjectName(QString::fromLatin1(Nome));
  e->setDataSource(DtsCadastro);
  e->setDataField(QString::fromLatin1(Campo));
  e->setCharCase(plat::CharCase::Upper);
  if (Largura > 0) e->setMaxLength(Largura);
  return e;
}

// Campo is the column of the product that receives the key, Chave the key column of the list, and
// the two may differ: Lkp_CFOPFora stores CFOP.CDCFOP in CDCFOPFORA. Each call makes its own
// source, so two boxes can share one list.
plat::DBLookupCombo* TFrmCadProduto::NovoLookup(QWidget* Pai, const char* Nome, const char* Campo,
                                                plat::ClientDataSet& Lista, const char* Chave, const char* Mostra) {
  auto* l = new plat::DBLookupCombo(Pai);
  l->setObjectName(QString::fromLatin1(Nome));
  l->setDataSource(DtsCadastro);
  l->setDataField(QString::fromLatin1(Campo));
  l->setLookup(NovaFonte(Lista), QString::fromLatin1(Chave), QString::fromLatin1(Mostra));
  return l;
}

plat::DBCheckBox* TFrmCadProduto::NovoCheck(QWidget* Pai, const char* Nome, const char* Texto, const char* Campo) {
  // The caption is decoded as UTF-8 because it may have accents; object and column names are plain
  // ASCII, for which Latin-1 is enough.
  auto* c = new plat::DBCheckBox(QString::fromUtf8(Texto), Pai);
  c->setObjectName(QString::fromLatin1(Nome));
  c->setDataSource(DtsCadastro);
  c->setDataField(QString::fromLatin1(Campo));
  return c;
}

// Without the main form there is no configuration to ask, and the empty answer makes Ligado report
// each switch as off.
QString TFrmCadProduto::LeSwitch(const char* Nome) const {
  return FrmPrincipal ? FrmPrincipal->LeConfigUsa(QString::fromLatin1(Nome)) : QString();
}

// Only the exact text S counts as on. A switch that is missing or empty is off, which is not the
// same as having the value N; AdicionarClick tests for N in one place.
bool TFrmCadProduto::Ligado(const char* Nome) const { return LeSwitch(Nome) == QLatin1String("S"); }

// Tb_ProdutoKit and Tb_ProdutoFichaTecnica are left out here on purpose of cost: they are opened
// by AplicaSwitches when their tab is in use.
void TFrmCadProduto::AbreTabelasAuxiliares() {
  for (plat::ClientDataSet* ds : {&Tb_Comissao, &Tb_ICMS, &Tb_IPI, &Tb_situacaoTributaria, &TB_CFOP, &TB_GRUPO,
                                  &Tb_SubGrupo, &Tb_SubGrupoN2, &Tb_Aplicacao, &Tb_familia, &TB_ConjugadoMostra})
    ds->Open();
}

// Turns the installation's switches into the state of the form: what is required, what is visible,
// what may be typed, whether margins are used and which tabs exist. It works on finished widgets
// and adds tabs, so the constructor calls it once, after everything is built.
void TFrmCadProduto::AplicaSwitches() {
  const bool master = UsuarioMaster == QLatin1String("S");
  ObrigaAplicacao = Ligado("Produto_Obriga_aplicacao");
  ObrigaFamilia = Ligado("Produto_Obriga_familia");
  ObrigaGrupo = Ligado("Produto_Obriga_grupo");
  ObrigaSubgrupo = Ligado("Produto_Obriga_Subgrupo");
  ObrigaNCM = Ligado("Produto_Obriga_NCM");
  ObrigaUnidade = Ligado("Produto_Obriga_Unidade");
  // The same switch shows the tax group further down, so the tax lookups are required just when
  // the user can see them.
  ObrigaImpostos = Ligado("Produto_panel_impostos");
  ObrigaNumOriginal = Ligado("Produto_label_obriga_num_original");
  const std::pair<QWidget*, bool> obrigados[] = {
      {EDIT_NUMORIGINAL, ObrigaNumOriginal}, {EDIT_UNIDADE, ObrigaUnidade},     {EDIT_NCM, ObrigaNCM},
      {Lkp_Aplicacao, ObrigaAplicacao},      {Lkp_Familia, ObrigaFamilia},      {Lkp_Grupo, ObrigaGrupo},
      {Lkp_SubGrupo, ObrigaSubgrupo},        {Lkp_ICMS, ObrigaImpostos},        {Lkp_ICMSFora, ObrigaImpostos},
      {Lkp_IPI, ObrigaImpostos},             {Lkp_SitTributaria, ObrigaImpostos}};
  // EDIT_DESCRICAO is not in this table: no switch governs it, and GravarClick asks for a
  // description even for a disabled product.
  for (const auto& [controle, obrigado] : obrigados) Obrigatorios.setRequired(controle, obrigado);
  PrecoCustoCriptografado = Ligado("Produto_precocusto_criptografado");
  const struct {
    // Two rows may carry the same key: the CFOP group and its spacer go on and off together. The
    // reverse also holds, since a hidden group hides its contents whatever their own switches say;
    // EDIT_ESTOQUE needs both its switch and the one of GroupBox_Estoque.
    const char* chave;
    QWidget* controle;
  } visiveis[] = {
      {"Produto_Panel_aplicacao", Lkp_Aplicacao},
      {"Produto_Panel_familia", Lkp_Familia},
      {"Produto_Panel_grupo", Lkp_Grupo},
      {"Produto_Panel_subgrupo", Lkp_SubGrupo},
      {"Produto_Panel_subgrupoN2", Lkp_SubGrupoN2},
      {"Produto_Groupbox_Estoque", GroupBox_Estoque},
      {"Produto_Pn_Estoque_Disp", EDIT_ESTOQUEPREVISTO},
      {"Produto_Pn_Estoque", EDIT_ESTOQUE},
      {"Produto_Pn_Estoque_Medio", EDIT_ESTMEDIO},
      {"Produto_Pn_Estoque_Minimo", EDIT_ESTMIN},
      {"Produto_Pn_Estoque_Ideal", EDIT_ESTIDEAL},
      {"Produto_Groupbox_Preco", GroupBox_Preco},
      {"Produto_Pn_Preco_Compra", EDIT_PRECOCOMPRADO},
      {"Produto_Pn_Preco_Venda", EDIT_PRECOVENDA},
      {"Produto_Pn_Preco_Minimo", EDIT_PRECOMinimo},
      {"Produto_Pn_Preco_Custo", EDIT_PRECOCUSTO},
      {"Produto_Groupbox_Configuracoes", GroupBox_Configuracoes},
      {"Produto_Pn_Produto_Habilitado", CB_HABILITADO},
      {"Produto_Pn_Produto_Direto", CB_DIRETO},
      {"Produto_Pn_Produto_Imobilizado", CB_IMOBILIZADO},
      {"Produto_Pn_Produto_Imobilizado", CB_USOECONSUMO},
      {"Produto_Pn_Produto_fracionado", CB_FRACIONADO},
      {"Produto_Groupbox_Grade", GroupBox_Grade},
      {"Produto_Groupbox_Agrupamento", GroupBox_Agrupamento},
      {"Produto_Groupbox_Descontos", GroupBox_Descontos},
      {"Produto_Pn_Desc_Cliente_Habilitado", CB_DESCONTOCLIENTEHBL},
      {"Produto_Pn_Preco_Min_Habilitado", CB_PRECOMINIMOHBL},
      {"Produto_Botao_Tabela_Precos", Bt_PrecoProduto},
      {"Produto_Botao_similaridade", Bt_InsereSimilaridade},
      {"Produto_Botao_Conjugado", Bt_ProdConjugado},
      {"Produto_GroupBox_Comissao_produto", GroupBox_Comissao},
      {"Produto_Groupbox_Filtro", GroupBox_Filtro},
      {"Produto_panel_impostos", GroupBox_Impostos},
      {"Produto_groupbox_cfop_diferenciado", GroupBox_CfopDiferenciado},
      {"Produto_groupbox_cfop_diferenciado", Pn_EspacoCfop},
  };
  for (const auto& v : visiveis) Mostra(v.controle, Ligado(v.chave));
  // The average-stock grid takes the place of the normal one.
  const bool medio = Ligado("Produto_Grid_Estoque_Medio");
  // The two grids get opposite values, so one of them is visible whichever way the switch stands.
  grid_medio->setVisible(medio);
  Grid->setVisible(!medio);
  ExportarFichaTecnicaProdutos->setVisible(Ligado("Produto_TabSheet_FichaTecnica"));
  // What may be typed.
  EDIT_ESTMEDIO->setReadOnly(!Ligado("Produto_Estoque_medio_mexe"));
  EDIT_ESTMIN->setReadOnly(!Ligado("Produto_Estoque_minimo_mexe"));
  // Stock needs both the switch and a master user, while the prices below need just one of the
  // two. A master can therefore correct prices with the switches off, but not stock.
  const bool estoque = Ligado("Produto_Estoque_mexe") && master;
  EDIT_ESTOQUEPREVISTO->setReadOnly(!estoque);
  EDIT_ESTOQUE->setReadOnly(!estoque);
  EDIT_PRECOVENDA->setReadOnly(!(Ligado("Produto_preco_venda_mexe") || master));
  EDIT_PRECOMinimo->setReadOnly(!(Ligado("Produto_preco_minimo_mexe") || master));
  EDIT_PRECOCUSTO->setReadOnly(!(Ligado("Produto_preco_custo_mexe") || master));
  // Must come after the cost's read-only line above: it locks the edit even for a master user,
  // because the edit now shows another column whose content is not a number to be typed.
  // EDIT_PRECOCUSTOChange leaves early in this mode for the same reason.
  if (PrecoCustoCriptografado) {
    EDIT_PRECOCUSTO->setDataField(QStringLiteral("PRECOCUSTO_CRIPTOGRAFADO"));
    EDIT_PRECOCUSTO->setReadOnly(true);
  }
  // Individual margins.
  UsaMargemIndividual = FrmPrincipal && FrmPrincipal->Tb_Configuracao.Active() &&
                        FrmPrincipal->Tb_Configuracao.FieldByName(QStringLiteral("USA_MARGEM_LUCRO_INDIVID_PROD")).AsString() ==
                            QLatin1String("S");
  // The flag is false when the main form is missing or its configuration is not open, and the
  // margin controls are then hidden. It also decides whether typing a cost recalculates the
  // prices.
  GroupBox_Margem->setVisible(UsaMargemIndividual);
  Mostra(edit_Lucro, UsaMargemIndividual);
  Mostra(edit_LucroMinimo, UsaMargemIndividual);
  // The totals read the whole product table, so they are computed here only if their labels are
  // shown.
  if (UsaMargemIndividual) TotalizaMargemLucro();
  // The first search box searches by code.
  if (Ligado("Escolhe_Produto_CODIGO_Primeiro")) Lb_BuscaNum->setText(QStringLiteral("CODIGO"));
  // The kit and technical-sheet tabs.
  if (Ligado("Produto_TabSheet_Conjuto")) {
    PageControl_Dados->addTab(TabSheet_Conjunto, QStringLiteral("Conjunto (Kit)  "));
    // The list of possible members is opened only together with its tab, and GravarClick checks
    // that it is open before reading it again. Its query keeps products whose CONTEMKIT is null,
    // since IS DISTINCT FROM treats null as different from S.
    Tb_ProdutoKit.Open();
  }
  if (Ligado("Produto_TabSheet_FichaTecnica")) {
    PageControl_Dados->addTab(TabSheet_FichaTecnica, QStringLiteral("Ficha Técnica  "));
    Tb_ProdutoFichaTecnica.Open();
  }
  // AdicionarClick looks at this state to choose the first field: the code if it may be typed,
  // otherwise the description.
  Edit_CODIGO->setEnabled(Ligado("Produto_Habl_inserir_codigo"));
}

// The datasets saved by the general routine after the product, in this order. Tb_conjugado is
// absent because a pair needs a row in each direction, which GravaConjugados writes with its own
// statements.
std::vector<plat::ClientDataSet*> TFrmCadProduto::SubRegistros() {
  return {&Tb_ProdutoGrade, &Tb_Similaridade, &Tb_PrecoProduto, &Tb_FichaTecnica, &Tb_Kit};
}

// Binds the sub-records to the current product and reads them again. Edits not yet saved in them
// are dropped, so it must not run while a product is being edited; TbCadastroAfterScroll takes
// care of that.
void TFrmCadProduto::AbreSubRegistros() {
  const plat::Value codigo =
      Tb_Produto.Active() && !Tb_Produto.IsEmpty() ? Tb_Produto.FieldByName(QStringLiteral("CDPRODUTO")).AsValue() : plat::Value();
  // Unlike SubRegistros, this list includes the pairs: they are read like the others and differ
  // only in how they are written.
  for (plat::ClientDataSet* ds : {&Tb_ProdutoGrade, &Tb_Similaridade, &Tb_conjugado, &Tb_PrecoProduto, &Tb_FichaTecnica, &Tb_Kit}) {
    if (ds->Active()) {
      // Pending changes are dropped before closing, so rows typed for the previous product cannot
      // be saved under the next one.
      ds->CancelUpdates();
      ds->Close();
    }
    // With no current product the code is -1, which no product is expected to have. The datasets
    // are then open but empty, and the grids and dialogs bound to them still find their columns.
    ds->ParamByName(QStringLiteral("PCDPRODUTO")) = codigo.isNull() ? plat::Value(-1) : codigo;
    ds->Open();
  }
}

// Reads the kit lines of the current product afresh, dropping unsaved ones. It reads the code
// without a check, so the list must have a current row; AlterarClick returns before this call when
// it is empty.
void TFrmCadProduto::AbreKit() {
  if (Tb_Kit.Active()) {
    Tb_Kit.CancelUpdates();
    Tb_Kit.Close();
  }
  Tb_Kit.ParamByName(QStringLiteral("PCDPRODUTO")) = Tb_Produto.FieldByName(QStringLiteral("CDPRODUTO")).AsValue();
  Tb_Kit.Open();
}

// The same for the technical sheet, under the same condition.
void TFrmCadProduto::AbreFichaTecnica() {
  if (Tb_FichaTecnica.Active()) {
    Tb_FichaTecnica.CancelUpdates();
    Tb_FichaTecnica.Close();
  }
  Tb_FichaTecnica.ParamByName(QStringLiteral("PCDPRODUTO")) = Tb_Produto.FieldByName(QStringLiteral("CDPRODUTO")).AsValue();
  Tb_FichaTecnica.Open();
}

// Locks or unlocks the four panels as a whole; disabling a panel disables the controls in it, so a
// new field needs no entry here. The read-only states set by AplicaSwitches are separate and
// survive the unlocking.
void TFrmCadProduto::HabilitaPaineis(bool Habilita) {
  // Taken before the panels change, because Qt removes the focus from a widget when it is
  // disabled, and afterwards it could no longer be told whether this form had it.
  QWidget* foco = QApplication::focusWidget();
  const bool focoAqui = foco && isAncestorOf(foco);
  for (QWidget* p : {static_cast<QWidget*>(Panel_Geral), static_cast<QWidget*>(Panel_Estoque),
                     static_cast<QWidget*>(Panel_Kit), static_cast<QWidget*>(Panel_FichaTecnica)})
    p->setEnabled(Habilita);
  // The fields go disabled after a save or a cancel: the focus they had stays with the form, so
  // F4 starts the next product at once.
  QWidget* agora = QApplication::focusWidget();
  // The form takes the focus only if it had it before and has lost it, so locking the panels does
  // not pull the focus out of another window.
  if (!Habilita && focoAqui && !(agora && isAncestorOf(agora))) setFocus();
}

// While a product is being edited the sub-records are left alone: AbreSubRegistros would throw
// away the lines typed so far. The base handler runs in either case.
void TFrmCadProduto::TbCadastroAfterScroll() {
  if (!EstaEditando(Tb_Produto)) AbreSubRegistros();
  TFrmCadastroBase::TbCadastroAfterScroll();
}

void TFrmCadProduto::formKeyDown(plat::FormKey& Key) {
  // Enter in each tab's quantity launches that tab's line (not the other tab's).
  if (Key.isEnter() && (EDIT_QUANTIDADEKIT->hasFocus() || EDIT_QUANTIDADEFICHA->hasFocus())) {
    // Marked as handled and returned at once, so the base class does not act on the same Enter
    // again.
    Key.handled = true;
    if (EDIT_QUANTIDADEKIT->hasFocus())
      Bt_LancarKitClick();
    else
      Bt_LancarClick();
    return;
  }
  // Enter on either grid does what a double-click does and opens the selected product. Both grids
  // are tested because the switches decide which one is in use.
  if (Key.isEnter() && (Grid->hasFocus() || grid_medio->hasFocus())) {
    Key.handled = true;
    GridDblClick();
    return;
  }
  TFrmCadastroBase::formKeyDown(Key);
}

void TFrmCadProduto::formKeyPress(plat::FormKey& Key) {
  // Esc in the name box goes back to the first box (and empties the name); elsewhere it closes.
  if (Key.isEscape() && EDIT_BUSCANome->hasFocus()) {
    Key.handled = true;
    EDIT_BUSCANome->clear();
    Edit_BUsCANUM->setFocus();
    return;
  }
  TFrmCadastroBase::formKeyPress(Key);
}

// The general page is chosen first, so a product opens there even if the kit or sheet page was the
// last one seen.
void TFrmCadProduto::GridDblClick() {
  PageControl_Dados->setCurrentWidget(TabSheet_DadosGerais);
  TFrmCadastroBase::GridDblClick();
}

// Puts the cursor where work goes on: in the description during an edit, in the first search box
// while the list is shown. During an edit this is done only for a child window of the main form;
// when the form runs as a dialog the focus stays where it is.
void TFrmCadProduto::formActivate() {
  if (Editando()) {
    if (isMdiChild()) EDIT_DESCRICAO->setFocus();
  } else if (PageControl->activePage() == TabSheet_Consulta) {
    Edit_BUsCANUM->setFocus();
  }
}

// Starts a new product. The panels are unlocked first, since a disabled edit cannot take the
// focus; the base call then creates the row with its code, and the defaults are written into that
// row. Nothing reaches PRODUTO until GravarClick.
void TFrmCadProduto::AdicionarClick() {
  HabilitaPaineis(true);
  PageControl_Dados->setCurrentWidget(TabSheet_DadosGerais);
  TFrmCadastroBase::AdicionarClick();  // the code from INCREMENTA_PRODUTO, the editing state
  // Comes after the base call: now the current row has its new code, and the sub-records are
  // opened for that code instead of the product seen before.
  AbreSubRegistros();
  auto campo = [this](const char* nome) -> plat::Field& { return Tb_Produto.FieldByName(QString::fromLatin1(nome)); };
  // Zeros instead of nulls, so that the stocks and prices the user does not touch are stored as
  // numbers.
  for (const char* c : {"ESTOQUE", "ESTMEDIO", "ESTOQUEPREVISTO", "ESTMIN", "ESTIDEAL", "PRECOVENDA", "PRECOCUSTO",
                        "REDUCAO_BICMS"})
    campo(c).SetAsDecimal(Decimal(0));
  // Built from text, so the value is exactly one cent with no binary rounding.
  campo("PRECOMINIMO").SetAsDecimal(Decimal::fromString("0.01"));
  campo("DESCONTOCLIENTEHBL").SetAsString(QStringLiteral("S"));
  campo("PRECOMINIMOHBL").SetAsString(QStringLiteral("N"));
  campo("HABILITADO").SetAsString(QStringLiteral("S"));
  campo("DIRETO").SetAsString(QStringLiteral("N"));
  campo("IMOBILIZADO").SetAsString(QStringLiteral("N"));
  // No stored code belongs to this row yet. With -1, Edit_CODIGOExit checks any other number in
  // the box against the database, including the one just generated.
  CodigoEmEdicao = -1;
  estoqueLido_ = plat::Value();
  estoqueFiscalLido_ = plat::Value();
  if (FrmPrincipal && FrmPrincipal->VersaoCompacta) {
    // These numbers are keys of the tax registers, so the compact edition needs rows with these
    // keys for the boxes to show a text.
    campo("CDICMS").SetAsInteger(6);
    campo("CDICMSFORA").SetAsInteger(6);
    campo("CDIPI").SetAsInteger(1);
    campo("CDSITTRIBUTARIA").SetAsInteger(3);
  }
  // Tests for an explicit N, not for the absence of S: with the switch unset the number stays
  // empty. With N, product 152 starts with the original number 152, which the user may overwrite.
  if (LeSwitch("Produto_label_obriga_num_original") == QLatin1String("N"))
    campo("NUMORIGINAL").SetAsString(campo("CDPRODUTO").AsString());
  // The tick was not made by the user, so its handler did not run; called here, it locks the
  // package fields of the new product as needed.
  cb_habilitaAgrupamentoClick();
  // The button waits until the user ticks the grid box, when cb_habilitaGradeClick enables it.
  Bt_GradeProduto->setEnabled(false);
  if (isMdiChild()) (Edit_CODIGO->isEnabled() ? static_cast<QWidget*>(Edit_CODIGO) : EDIT_DESCRICAO)->setFocus();
}

// Puts the current product in edit and records the values GravarClick compares with later: both
// stocks and the kit flag. The kit and sheet lines are read again, so editing starts from what is
// stored.
void TFrmCadProduto::AlterarClick() {
  if (Tb_Produto.IsEmpty()) {
    plat::ShowError(MensagemBancoVazio);
    return;
  }
  TFrmCadastroBase::AlterarClick();
  HabilitaPaineis(true);
  // The product's own code must not be reported as taken, so Edit_CODIGOExit skips this number.
  CodigoEmEdicao = Tb_Produto.FieldByName(QStringLiteral("CDPRODUTO")).AsInteger();
  cb_habilitaAgrupamentoClick();
  // Sets the button directly rather than through cb_habilitaGradeClick, which would also open the
  // grid dialog for each product that has a grid.
  Bt_GradeProduto->setEnabled(cb_habilitaGrade->isChecked());
  // Kept before the user types. If the counter stock was 10 here and is 12 at the save,
  // GravarClick knows that it was corrected by hand.
  estoqueLido_ = Tb_Produto.FieldByName(QStringLiteral("ESTOQUEPREVISTO")).AsValue();
  estoqueFiscalLido_ = Tb_Produto.FieldByName(QStringLiteral("ESTOQUE")).AsValue();
  // Lets GravarClick see whether the product became a kit or ceased to be one, which changes the
  // list of possible kit members.
  contemKitLido_ = Tb_Produto.FieldByName(QStringLiteral("CONTEMKIT")).AsValue();
  AbreKit();
  AbreFichaTecnica();
}

// Warns when the typed code belongs to another product and sends the focus back. It changes no
// value. It is skipped during a cancel, because the edit loses the focus then too and a message
// about a discarded code would make no sense.
void TFrmCadProduto::Edit_CODIGOExit() {
  if (CancelamentoEmCurso || !EstaEditando(Tb_Produto)) return;
  const QString texto = Edit_CODIGO->text().trimmed();
  bool numero = false;
  // toInt reports failure for empty text, letters and numbers too large for an int; the check then
  // ends silently.
  const int codigo = texto.toInt(&numero);
  if (!numero || codigo == CodigoEmEdicao) return;
  const auto outro = Conexao()->queryOne("SELECT DESCRICAO, CDPRODUTO FROM PRODUTO WHERE CDPRODUTO = :pCDPRODUTO",
                                         {{"pCDPRODUTO", codigo}});
  if (!outro) return;
  plat::ShowError(kCodigoExistente + (*outro)["DESCRICAO"].asString());
  Edit_CODIGO->setFocus();
}

// Applies only where the original number is required. An empty number gets a reminder here, while
// the refusal itself comes from the check in GravarClick. A number used by another product is
// allowed if the user confirms it.
void TFrmCadProduto::EDIT_NUMORIGINALExit() {
  if (!ObrigaNumOriginal || CancelamentoEmCurso || !EstaEditando(Tb_Produto)) return;
  const QString numero = EDIT_NUMORIGINAL->text();
  if (numero.isEmpty()) {
    plat::ShowInformation(QStringLiteral("Digite o Número Original?"));
    return;
  }
  // The product being edited is left out of the search, otherwise each stored product would find
  // its own number.
  const auto outro = Conexao()->queryOne(
      "SELECT DESCRICAO FROM PRODUTO WHERE NUMORIGINAL = :PNUMORIGINAL AND CDPRODUTO <> :PCDPRODUTO",
      {{"PNUMORIGINAL", numero}, {"PCDPRODUTO", Tb_Produto.FieldByName(QStringLiteral("CDPRODUTO")).AsValue()}});
  if (!outro) return;
  const QString cr2(2, QChar(13));
  // Answering No cancels the whole edit, with the other fields and the sub-records typed so far,
  // not just this number.
  if (!plat::AskYesNo(QStringLiteral("Número Original já existente no Produto : ") + cr2 + (*outro)["DESCRICAO"].asString() +
                      cr2 + QStringLiteral("Deseja Continuar o Cadastro? ")))
    CancelarClick();
}

void TFrmCadProduto::LB_GeraCodBarrasClick() {
  if (!EstaEditando(Tb_Produto)) return;
  // The shop's company prefix of its EAN-13 codes, kept with the installation's settings.
  QString prefixo;
  // FindField returns null when the configuration has no such column, which here counts the same
  // as an empty prefix and leads to the message.
  if (FrmPrincipal && FrmPrincipal->Tb_Configuracao.Active())
    if (plat::Field* f = FrmPrincipal->Tb_Configuracao.FindField(QStringLiteral("PREFIXO_EAN13"))) prefixo = f->AsString().trimmed();
  if (prefixo.isEmpty()) {
    plat::ShowInformation(kSemPrefixoEAN);
    return;
  }
  // The generated code goes to the original number, replacing what was there. It is built from the
  // product's code and the prefix, so pressing the link again passes the same two inputs.
  plat::Field& numero = Tb_Produto.FieldByName(QStringLiteral("NUMORIGINAL"));
  numero.SetAsString(GeraEAN13(Tb_Produto.FieldByName(QStringLiteral("CDPRODUTO")).AsString(), prefixo));
}

// Runs on a click and also from AdicionarClick and AlterarClick. Unticking only locks the unit and
// the quantity; their values stay in the record.
void TFrmCadProduto::cb_habilitaAgrupamentoClick() {
  const bool agrupa = cb_habilitaAgrupamento->isChecked();
  EDIT_AGRUPAMENTOUNIDADE->setEnabled(agrupa);
  EDIT_AGRUPAMENTOQUANTIDADE->setEnabled(agrupa);
}

void TFrmCadProduto::cb_habilitaGradeClick() {
  Bt_GradeProduto->setEnabled(cb_habilitaGrade->isChecked());
  // Ticking the box leads straight into the grid dialog, while unticking only disables the button
  // and deletes no grid rows.
  if (cb_habilitaGrade->isChecked()) Bt_GradeProdutoClick();
}

// The cost used by the margin calculations, at two digits with ties going to the even digit:
// 10.125 gives 10.12 and 10.135 gives 10.14. Prices and margins both start from this value, so
// each can be derived back from the other.
Decimal TFrmCadProduto::Custo() const {
  return Tb_Produto.FieldByName(QStringLiteral("PRECOCUSTO")).AsDecimal().rounded(2, Rounding::HalfEven);
}

// Recalculates the sale and minimum prices from the cost being typed, keeping the margins. With a
// cost of 10,00 and margins of 25 and 10, the factors are 1.25 and 1.10 and the prices 12.50 and
// 11.00. It applies only to typing in this edit, with individual margins on and the plain cost
// shown.
void TFrmCadProduto::EDIT_PRECOCUSTOChange() {
  if (!EDIT_PRECOCUSTO->hasFocus() || !UsaMargemIndividual || PrecoCustoCriptografado) return;
  const auto digitado = LeValorDigitado(EDIT_PRECOCUSTO->text());
  // Text that is not a number at this moment, as may happen halfway through typing, leaves the
  // prices as they are.
  if (!digitado) return;
  // Rounded the same way as in Custo, so that changing a margin afterwards starts from the same
  // cost.
  const Decimal c = digitado->rounded(2, Rounding::HalfEven);
  Tb_Produto.FieldByName(QStringLiteral("PRECOVENDA"))
      .SetAsDecimal(Preco(c * FatorMargem(Tb_Produto.FieldByName(QStringLiteral("MARGEM_LUCRO")).AsDecimal())));
  Tb_Produto.FieldByName(QStringLiteral("PRECOMINIMO"))
      .SetAsDecimal(Preco(c * FatorMargem(Tb_Produto.FieldByName(QStringLiteral("MARGEM_LUCROPMIN")).AsDecimal())));
}

// Price from margin: a cost of 80.00 and a margin of 50 give a factor of 1.5 and a price of 120.
// An emptied margin reads as 0 and makes the price equal to the cost. The focus check limits it to
// the edit being typed in.
void TFrmCadProduto::PrecoPelaMargem(QLineEdit* EditMargem, const QString& CampoPreco) {
  if (!EditMargem->hasFocus()) return;
  const auto margem = LeValorDigitado(EditMargem->text());
  if (!margem) return;
  Tb_Produto.FieldByName(CampoPreco).SetAsDecimal(Preco(Custo() * FatorMargem(*margem)));
}

// The reverse of PrecoPelaMargem: the margin implied by the typed price. With a cost of 80.00, a
// price of 100 gives 25.00 and a price of 70 gives -12.50, so a sale below cost shows as a
// negative margin. Without a positive cost the margin is left alone.
void TFrmCadProduto::MargemPeloPreco(QLineEdit* EditPreco, const QString& CampoMargem) {
  if (!EditPreco->hasFocus() || Tb_Produto.FieldByName(QStringLiteral("PRECOCUSTO")).AsDecimal().sign() <= 0) return;
  const auto preco = LeValorDigitado(EditPreco->text());
  // a cost that rounds to 0.00 gives no margin (nothing to divide by)
  if (!preco || Custo().isZero()) return;
  // (price - cost) / cost x 100, at the scale of the margin columns (2 digits), half away from zero
  Tb_Produto.FieldByName(CampoMargem)
      .SetAsDecimal(((*preco - Custo()) * 100).divide(Custo(), 2, Rounding::HalfAwayFromZero));
}

// The four handlers keep the columns in pairs: PRECOVENDA goes with MARGEM_LUCRO and PRECOMINIMO
// with MARGEM_LUCROPMIN. Typing in one of a pair changes the other, and the cost is not touched.
void TFrmCadProduto::edit_LucroChange() { PrecoPelaMargem(edit_Lucro, QStringLiteral("PRECOVENDA")); }
void TFrmCadProduto::edit_LucroMinimoChange() { PrecoPelaMargem(edit_LucroMinimo, QStringLiteral("PRECOMINIMO")); }
void TFrmCadProduto::EDIT_PRECOVENDAChange() { MargemPeloPreco(EDIT_PRECOVENDA, QStringLiteral("MARGEM_LUCRO")); }
void TFrmCadProduto::EDIT_PRECOMinimoChange() { MargemPeloPreco(EDIT_PRECOMinimo, QStringLiteral("MARGEM_LUCROPMIN")); }

// Replaces the query of the list and runs it. The wildcard is put at the end only, so PAR finds
// PARAFUSO but not a name with PAR in the middle. The text travels as a parameter and not as part
// of the SQL. An empty Parametro means that the query has nothing to bind.
void TFrmCadProduto::BuscaProdutos(const QString& Sql, const QString& Parametro, const QString& Texto,
                                   QLineEdit* OutraBusca) {
  Tb_Produto.Close();
  Tb_Produto.SetCommandText(Sql);
  if (!Parametro.isEmpty()) Tb_Produto.ParamByName(Parametro) = Texto + QLatin1Char('%');
  Tb_Produto.Open();
  // One search is in force at a time, so the other box is emptied; otherwise it would still show a
  // text that no longer limits the list, and the export header would print it.
  OutraBusca->clear();
  // With results the focus moves to the grid in use, where Enter opens the product; without any it
  // stays in the box for another try. isHidden is true only for a widget hidden on purpose,
  // whereas isVisible would also be false while the tab itself is out of sight.
  if (!Tb_Produto.IsEmpty()) (grid_medio->isHidden() ? static_cast<QWidget*>(Grid) : grid_medio)->setFocus();
}

void TFrmCadProduto::Edit_BUsCANUMKeyPress() {
  const QString texto = Edit_BUsCANUM->text();
  if (texto.isEmpty()) return;
  // The mode is read from the caption set by AplicaSwitches. In code mode the number is compared
  // as text, so 12 finds 12, 120 and 1234, not just product 12.
  if (Lb_BuscaNum->text() == QLatin1String("CODIGO"))
    BuscaProdutos(QStringLiteral("SELECT * FROM PRODUTO WHERE CAST(CDPRODUTO AS VARCHAR(12)) LIKE :PTEXTO ORDER BY CDPRODUTO"),
                  QStringLiteral("PTEXTO"), texto, EDIT_BUSCANome);
  else
    BuscaProdutos(QStringLiteral("SELECT * FROM PRODUTO WHERE NUMORIGINAL LIKE :PTEXTO ORDER BY NUMORIGINAL"),
                  QStringLiteral("PTEXTO"), texto, EDIT_BUSCANome);
}

// An empty name offers the complete list, and asks first because that reads the whole table; the
// number box simply ignores an empty text.
void TFrmCadProduto::EDIT_BUSCANomeKeyPress() {
  const QString texto = EDIT_BUSCANome->text();
  if (!texto.isEmpty())
    BuscaProdutos(QStringLiteral("SELECT * FROM PRODUTO WHERE DESCRICAO LIKE :PDESCRICAO ORDER BY DESCRICAO"),
                  QStringLiteral("PDESCRICAO"), texto, Edit_BUsCANUM);
  else if (plat::AskYesNo(QStringLiteral("Deseja buscar todos os produtos?")))
    BuscaProdutos(QStringLiteral("SELECT * FROM PRODUTO ORDER BY CDPRODUTO"), QString(), QString(), Edit_BUsCANUM);
}

// Shows the number of products and the plain average of both margins, regardless of price or
// sales. COUNT(*) includes products whose margin is null while SUM skips them, so they pull the
// average down as zeros do: margins of 30, 20 and null give 50 / 3 = 16.67. It reads the stored
// table, so unsaved edits are not in it.
void TFrmCadProduto::TotalizaMargemLucro() {
  const auto r = Conexao()->queryOne(
      "SELECT COUNT(*) AS QUANT, SUM(MARGEM_LUCRO) AS LUCRO, SUM(MARGEM_LUCROPMIN) AS LUCROPMIN FROM PRODUTO");
  const std::int64_t quant = r ? (*r)["QUANT"].asInt() : 0;
  Lb_ProdutosCadastrados->setText(QStringLiteral("PRODUTOS CADASTRADOS: %1").arg(quant));
  auto media = [&](const char* coluna) {
    // An empty table would mean a division by zero and sums that are null, so the average is given
    // as 0.
    if (quant == 0) return Decimal(0);
    return (*r)[coluna].asDecimal().divide(Decimal(static_cast<long long>(quant)), 2, Rounding::HalfAwayFromZero);
  };
  Lb_LucroGeral->setText(QStringLiteral("% LUCRO GERAL: ") + QString::fromStdString(media("LUCRO").toBr(2)));
  Lb_LucroGeralPMin->setText(QStringLiteral("% LUCRO GERAL PÇ MIN.: ") + QString::fromStdString(media("LUCROPMIN").toBr(2)));
}

void TFrmCadProduto::Bt_TotalizaMagemLucroClick() { TotalizaMargemLucro(); }

// Returns the captions of the missing items separated by commas, and an empty text when nothing is
// missing. As a side effect it moves the focus to the first one. Items were registered in screen
// order, so that is the first one the user meets.
QString TFrmCadProduto::CamposObrigatoriosFaltando() {
  QStringList faltam = Obrigatorios.missing();
  QWidget* primeiro = Obrigatorios.firstMissing();
  // A reduction of the ICMS base is never negative.
  if (ObrigaImpostos && Tb_Produto.FieldByName(QStringLiteral("REDUCAO_BICMS")).AsDecimal().sign() < 0) {
    faltam << QStringLiteral("RED. BASE ICMS");
    // The reduction takes the focus only if no required item was missing before it.
    if (!primeiro) primeiro = EDIT_REDUCAO_BICMS;
  }
  if (primeiro) plat::FocusControl(primeiro);
  return faltam.join(QStringLiteral(", "));
}

// Writes each pair of the product in both directions. The old rows are deleted first, so saving
// again does not store them twice; this also means that the pairs get new keys at each save. It is
// called inside the transaction of GravarClick and does not commit, so a failed save leaves the
// former pairs in place.
void TFrmCadProduto::GravaConjugados() {
  plat::Connection& c = *Conexao();
  const plat::Value produto = Tb_Produto.FieldByName(QStringLiteral("CDPRODUTO")).AsValue();
  // Controls bound to the dataset do not follow the loop while it walks through the rows.
  Tb_conjugado.DisableControls();
  for (Tb_conjugado.First(); !Tb_conjugado.Eof(); Tb_conjugado.Next()) {
    const plat::Value par = Tb_conjugado.FieldByName(QStringLiteral("CDPRODUTOCONJUGADO")).AsValue();
    if (par.isNull()) continue;
    const char* apaga = "DELETE FROM CONJUGADO WHERE CDPRODUTO = :PCDPRODUTO AND CDPRODUTOCONJUGADO = :PCDPRODUTOCONJUGADO";
    const char* insere = "INSERT INTO CONJUGADO (CDCONJUGADO, CDPRODUTO, CDPRODUTOCONJUGADO) "
                         "VALUES (:PCDCONJUGADO, :PCDPRODUTO, :PCDPRODUTOCONJUGADO)";
    c.execute(apaga, {{"PCDPRODUTO", par}, {"PCDPRODUTOCONJUGADO", produto}});
    c.execute(apaga, {{"PCDPRODUTO", produto}, {"PCDPRODUTOCONJUGADO", par}});
    // For product 10 and partner 25 this inserts (25, 10) and then (10, 25), each with its own key
    // from the procedure, so either product shows the other when it is opened.
    for (const auto& [de, para] : {std::pair{par, produto}, std::pair{produto, par}}) {
      const plat::Value chave = c.execute("EXECUTE PROCEDURE INCREMENTA_CONJUGADO").outputs["CODIGO"];
      c.execute(insere, {{"PCDCONJUGADO", chave}, {"PCDPRODUTO", de}, {"PCDPRODUTOCONJUGADO", para}});
    }
  }
  Tb_conjugado.EnableControls();
}

// Validates, completes the calculated columns, posts what is still being edited, and stores the
// product, its sub-records and its pairs together. Posting only settles the rows in memory; the
// database changes in GravaDataSetsEmUmaTransacao. On success the lists and costs are read again
// and the form returns to browsing; on failure the product goes back to edit with everything
// typed.
void TFrmCadProduto::GravarClick() {
  const bool habilitado = CB_HABILITADO->isChecked();
  // A disabled product skips the required items, but never its description.
  QString faltam;
  if (habilitado) {
    faltam = CamposObrigatoriosFaltando();
  } else if (ControleVazio(EDIT_DESCRICAO)) {
    faltam = QStringLiteral("DESCRIÇÃO");
    plat::FocusControl(EDIT_DESCRICAO);
  }
  if (!faltam.isEmpty()) {
    // The lookups left empty because their registers are: where to fill them.
    QString aviso = kObrigatorios + QStringLiteral(" (") + faltam + QLatin1Char(')');
    // Hints about empty registers concern the required items, which were not checked for a
    // disabled product.
    if (habilitado)
      for (const QString& onde : Obrigatorios.emptyListHints()) aviso += QLatin1Char('\n') + onde;
    plat::ShowInformation(aviso);
    return;
  }
  // The calculated columns below are written into the row, which needs it to be in edit.
  if (!EstaEditando(Tb_Produto)) Tb_Produto.Edit();
  auto campo = [this](const char* nome) -> plat::Field& { return Tb_Produto.FieldByName(QString::fromLatin1(nome)); };
  // The profit in money, from the two prices as they stand: 12.50 less 10.00 stores 2.50. Being
  // derived, it is calculated again at each save rather than kept in step while typing.
  campo("VALLUCRO").SetAsDecimal(
      (campo("PRECOVENDA").AsDecimal() - campo("PRECOCUSTO").AsDecimal()).rounded(2, Rounding::HalfAwayFromZero));
  // A kit line still open in the grid is posted first, so that it counts in the next line and is
  // part of the save.
  if (EstaEditando(Tb_Kit)) Tb_Kit.Post();
  // The flag follows the lines and is not typed by the user: one line makes the product a kit, and
  // removing the last one makes it an ordinary product again. It has to be set before the product
  // is posted.
  campo("CONTEMKIT").SetAsString(Tb_Kit.RecordCount() > 0 ? QStringLiteral("S") : QStringLiteral("N"));
  Tb_Produto.Post();
  for (plat::ClientDataSet* ds : SubRegistros())
    if (EstaEditando(*ds)) ds->Post();
  // Posting runs TbConjugadoAfterPost, which may drop a row without a valid partner, so this
  // happens before GravaConjugados goes through the rows.
  if (EstaEditando(Tb_conjugado)) Tb_conjugado.Post();
  // A stock typed over an existing product is stored without a context: its history row has no kind.
  const bool estoqueDigitado =
      Tb_Produto.RecordUpdateStatus() == plat::UpdateStatus::Modified &&
      (!(campo("ESTOQUEPREVISTO").AsValue() == estoqueLido_) || !(campo("ESTOQUE").AsValue() == estoqueFiscalLido_));
  // What the lists of partners and members offer changes with a new product or a kit flag turned.
  const bool novo = Tb_Produto.RecordUpdateStatus() == plat::UpdateStatus::Inserted;
  const bool kitMudou = !(campo("CONTEMKIT").AsValue() == contemKitLido_);
  // One unit: the clear of a typed stock's context, the pairs (no tie to the product row, so they
  // may go first) and then the product with its sub-records in order.
  std::vector<plat::ClientDataSet*> dataSets{&Tb_Produto};
  for (plat::ClientDataSet* ds : SubRegistros()) dataSets.push_back(ds);
  // Read here and captured by value, so the callback does not depend on where the dataset stands
  // while the transaction runs.
  const int codigo = campo("CDPRODUTO").AsInteger();
  const bool gravado = GravaDataSetsEmUmaTransacao(*Conexao(), dataSets, [this, estoqueDigitado, codigo](plat::Connection& c) {
    if (estoqueDigitado) LimpaMovimentacaoProduto(c, codigo);
    GravaConjugados();
  });
  if (!gravado) {
    // Nothing was stored (the warning was shown): everything typed stays, in edit, to be
    // corrected and saved again.
    Tb_Produto.Edit();
    return;
  }
  // MostraCustos queries the database and not the datasets, so it shows the new lines only when
  // called after the save.
  MostraCustos(QStringLiteral("Botao_Gravar"));
  // A new product belongs in both lists. A turned kit flag matters only to Tb_ProdutoKit, which
  // leaves kits out. When neither applies, the lists are not read again.
  for (plat::ClientDataSet* lista : {&TB_ConjugadoMostra, &Tb_ProdutoKit})
    if (lista->Active() && (novo || (kitMudou && lista == &Tb_ProdutoKit))) {
      lista->Close();
      lista->Open();
    }
  // The pairs were stored by direct statements, so this dataset still holds them as pending
  // changes with its own keys. They are dropped and the rows are read back as GravaConjugados
  // wrote them.
  Tb_conjugado.CancelUpdates();
  Tb_conjugado.Close();
  Tb_conjugado.Open();
  HabilitaPaineis(false);
  EstadoNavegacao();
}

// Drops the product's edit and all unsaved sub-records and locks the panels. The flag is up for
// the whole run because disabling the panels takes the focus from the edits, whose exit checks
// would otherwise query the database or show messages about the discarded values.
void TFrmCadProduto::CancelarClick() {
  CancelamentoEmCurso = true;
  Tb_Produto.Cancel();
  // A product whose save was refused is still among the unapplied changes: it goes too.
  Tb_Produto.CancelUpdates();
  // Runs after the product has gone back to its stored row, so that the sub-records are read for
  // that one; for a cancelled insertion it is whatever row is now current.
  AbreSubRegistros();
  HabilitaPaineis(false);
  EstadoNavegacao();
  CancelamentoEmCurso = false;
}

// Deletes the current product after confirmation, with its prices, kit lines and sheet lines. If
// the database refuses any of it, the transaction keeps them all and the row returns to the list.
void TFrmCadProduto::DeletarClick() {
  if (Tb_Produto.IsEmpty()) {
    plat::ShowError(MensagemBancoVazio);
    return;
  }
  if (!plat::AskYesNo(PerguntaDeletaRegistro)) return;
  // Taken before the delete, since afterwards the dataset stands on another row and would give the
  // code of a different product.
  const plat::Value codigo = Tb_Produto.FieldByName(QStringLiteral("CDPRODUTO")).AsValue();
  // The lines go with the product in one unit: a product the database keeps keeps them too.
  Tb_Produto.Delete();
  const bool apagado = GravaDataSetsEmUmaTransacao(*Conexao(), {&Tb_Produto}, [codigo](plat::Connection& c) {
    for (const char* sql : {"DELETE FROM PRECO_PRODUTO WHERE CDPRODUTO = :PCDPRODUTO",
                            "DELETE FROM PRODUTO_KIT WHERE CDPRODUTO = :PCDPRODUTO",
                            "DELETE FROM FICHATECNICA WHERE CDPRODUTO = :PCDPRODUTO"})
      c.execute(sql, {{"PCDPRODUTO", codigo}});
  });
  // The row was already gone from the list in memory; dropping the pending deletion brings it
  // back.
  if (!apagado) Tb_Produto.CancelUpdates();
  AbreSubRegistros();
}

// Adds a quantity of an item to the kit or to the sheet, so an item has one line per product. With
// 2 of an item already there, launching 3 more gives a line with 5. The line stays in memory until
// GravarClick.
void TFrmCadProduto::LancaLinha(plat::ClientDataSet& Linhas, const QString& CampoItem, int Item,
                                const QString& CampoQuantidade, const Decimal& Quantidade) {
  // A line of the same item takes the quantity; otherwise a new line of the product.
  if (Linhas.Locate(CampoItem, Item)) {
    Linhas.Edit();
    Linhas.FieldByName(CampoQuantidade).SetAsDecimal(Linhas.FieldByName(CampoQuantidade).AsDecimal() + Quantidade);
  } else {
    Linhas.Append();
    // These two datasets have no insertion hook like the other sub-records, so the line gets its
    // product here.
    Linhas.FieldByName(QStringLiteral("CDPRODUTO")).SetValue(Tb_Produto.FieldByName(QStringLiteral("CDPRODUTO")).AsValue());
    Linhas.FieldByName(CampoItem).SetAsInteger(Item);
    Linhas.FieldByName(CampoQuantidade).SetAsDecimal(Quantidade);
  }
  Linhas.Post();
}

// Launches the entry as a kit line. A product cannot be a member of its own kit. Both boxes and a
// quantity other than zero are needed, and whatever is refused stays in the entry for correction.
void TFrmCadProduto::Bt_LancarKitClick() {
  const plat::Value codigo = Lkp_CodigoKit->keyValue();
  const plat::Value produto = Lkp_ProdutoKit->keyValue();
  // Takes the code box when the name box is empty, so the test for the product itself works with
  // just one of them filled in.
  const plat::Value membro = produto.isNull() ? codigo : produto;
  if (!membro.isNull() && membro.asInt() == Tb_Produto.FieldByName(QStringLiteral("CDPRODUTO")).AsInteger()) {
    plat::ShowInformation(kKitProprio);
    return;
  }
  const auto quantidade = LeValorDigitado(EDIT_QUANTIDADEKIT->text());
  if (codigo.isNull() || produto.isNull() || !quantidade || quantidade->isZero()) {
    plat::ShowInformation(kKitIncompleto);
    return;
  }
  // A line added from browsing mode puts the product in edit, so that a save stores the line and
  // updates CONTEMKIT.
  if (!EstaEditando(Tb_Produto)) Tb_Produto.Edit();
  LancaLinha(Tb_Kit, QStringLiteral("CDKIT"), int(membro.asInt()), QStringLiteral("QUANTIDADE"), *quantidade);
  // Besides serving as the Cancel button's handler, this empties the entry and returns to the code
  // box, ready for the next member.
  BitBtn7Click();
}

void TFrmCadProduto::BitBtn7Click() {
  LimpaLancamento(Lkp_CodigoKit, Lkp_ProdutoKit, EDIT_QUANTIDADEKIT);
  Lkp_CodigoKit->setFocus();
}

// Together these two lead through the entry: a choice by code fills in the name and moves there,
// and a choice by name fills in the code and moves on to the quantity.
void TFrmCadProduto::Lkp_CodigoKitCloseUp() { PassaEscolha(Lkp_CodigoKit, Lkp_ProdutoKit, Lkp_ProdutoKit); }
void TFrmCadProduto::Lkp_ProdutoKitCloseUp() { PassaEscolha(Lkp_ProdutoKit, Lkp_CodigoKit, EDIT_QUANTIDADEKIT); }

void TFrmCadProduto::BitBtn1Click() {
  if (Tb_Kit.IsEmpty()) return;
  if (!plat::AskYesNo(QStringLiteral("Deseja realmente excluir esse item do Kit?"))) return;
  // Removes the line from memory only; GravarClick stores the removal and recalculates CONTEMKIT
  // from the lines that are left.
  Tb_Kit.Delete();
}

// The counterpart for the technical sheet. Only the name box is read, because a choice in the code
// box is copied there. A material launched again adds to its line.
void TFrmCadProduto::Bt_LancarClick() {
  const plat::Value material = Lkp_ProdutoFicha->keyValue();
  const auto quantidade = LeValorDigitado(EDIT_QUANTIDADEFICHA->text());
  if (material.isNull() || !quantidade || quantidade->isZero()) {
    plat::ShowInformation(QStringLiteral("[Produto] ou [Quantidade] não escolhido!"));
    return;
  }
  if (!EstaEditando(Tb_Produto)) Tb_Produto.Edit();
  LancaLinha(Tb_FichaTecnica, QStringLiteral("CDPRODUTOAUX"), int(material.asInt()), QStringLiteral("QUANT"), *quantidade);
  // Empties the entry but leaves the focus where it was, unlike BitBtn4Click, which also goes back
  // to the code box.
  LimpaLancamento(Lkp_codigoFicha, Lkp_ProdutoFicha, EDIT_QUANTIDADEFICHA);
}

void TFrmCadProduto::BitBtn4Click() {
  LimpaLancamento(Lkp_codigoFicha, Lkp_ProdutoFicha, EDIT_QUANTIDADEFICHA);
  Lkp_codigoFicha->setFocus();
}

void TFrmCadProduto::Lkp_codigoFichaCloseUp() { PassaEscolha(Lkp_codigoFicha, Lkp_ProdutoFicha, Lkp_ProdutoFicha); }
// With no target the focus stays in the name box after a choice, whereas the kit entry moves on to
// the quantity.
void TFrmCadProduto::Lkp_ProdutoFichaCloseUp() { PassaEscolha(Lkp_ProdutoFicha, Lkp_codigoFicha, nullptr); }

void TFrmCadProduto::BitBtn5Click() {
  if (Tb_FichaTecnica.IsEmpty()) return;
  if (!plat::AskYesNo(QStringLiteral("Deseja realmente excluir esse item da ficha tecnica do produto?"))) return;
  // As with the kit, the line leaves the dataset now and the database at the next save.
  Tb_FichaTecnica.Delete();
}

// Adds up the cost of the product's own sheet and that of the sheets of its kit members, from the
// stored rows, so lines not yet saved are not counted. Two units at 3.00 and one at 4.50 make a
// sheet of 10.50; two of a member that uses three units at 1.50 make 9.00; the total is 19.50.
// Origem chooses which labels are refreshed: those of the tab being shown, or both sets after a
// save.
void TFrmCadProduto::MostraCustos(const QString& Origem) {
  const plat::Value produto = Tb_Produto.FieldByName(QStringLiteral("CDPRODUTO")).AsValue();
  Decimal ficha, kits;
  for (const plat::Record& r : Conexao()->query(kSqlCustoFicha, {{"PCDPRODUTO", produto}}))
    ficha += r["PRECOCUSTOREAL"].asDecimal() * r["QUANT"].asDecimal();
  for (const plat::Record& r : Conexao()->query(kSqlCustoKits, {{"PCDPRODUTO", produto}}))
    kits += r["PRECOCUSTOREAL"].asDecimal() * r["QUANT"].asDecimal() * r["QUANTIDADE"].asDecimal();
  // The total has both parts and is the same text in both tabs, so a product that has a sheet and
  // is also a kit shows one figure in either place.
  const QString cmv = Reais(ficha + kits);
  const bool gravar = Origem == QLatin1String("Botao_Gravar");
  if (gravar || Origem == QLatin1String("Conjunto")) {
    Lb_CustoTotalKit->setText(Reais(kits));
    Lb_CustoTotalCMVKit->setText(cmv);
  }
  if (gravar || Origem == QLatin1String("FichaTecnica")) {
    Lb_CustoFicha->setText(Reais(ficha));
    Lb_CustoTotalCMVFicha->setText(cmv);
  }
}

// ---- The Consulta tab: the filter by classification, the grid searches and the export.

void TFrmCadProduto::Bt_filtroClick() { PMenuFiltro->popup(QPoint(320, 120)); }

// Prepares the filter combo for one register: loads its rows, empties the choice and opens the
// list. Nothing is filtered yet; a filter already in force stays until Lkp_FILTROCloseUp sets the
// new one. Chave is used twice, as key column of the register and as column of PRODUTO, so it must
// have the same name in both.
void TFrmCadProduto::EscolheFiltro(const QString& Tipo, const QString& Titulo, const QString& Tabela,
                                   const QString& Chave) {
  TipoFiltroProduto = Tipo;
  GroupBox_Filtro->setTitle(Titulo);
  chaveFiltro_ = Chave;
  Tb_Filtro.Close();
  Tb_Filtro.SetTable(Tabela, QStringLiteral("DESCRICAO"));
  Tb_Filtro.Open();
  Lkp_FILTRO->setLookup(fonteFiltro_, Chave, QStringLiteral("DESCRICAO"));
  // The previous key belonged to another register and could match an unrelated row of this one.
  Lkp_FILTRO->setKeyValue(plat::Value());
  Lkp_FILTRO->setEnabled(true);
  // A popup is opened only when the form is on screen, so the filter can also be chosen by code
  // before the form is shown.
  if (isVisible()) Lkp_FILTRO->showPopup();
}

// The five handlers differ only in the kind, the title, the register and its key. The key columns
// are also the ones that the lookups of the general page store in PRODUTO.
void TFrmCadProduto::Grupo1Click() {
  EscolheFiltro(QStringLiteral("G1"), QStringLiteral("FILTRO (GRUPO)"), QStringLiteral("GRUPON1"), QStringLiteral("CDGRUPO1"));
}
void TFrmCadProduto::SubGrupo1Click() {
  EscolheFiltro(QStringLiteral("G2"), QStringLiteral("FILTRO (SUBGRUPO)"), QStringLiteral("GRUPON2"), QStringLiteral("CDGRUPO2"));
}
void TFrmCadProduto::Grupo2Click() {
  EscolheFiltro(QStringLiteral("G3"), QStringLiteral("FILTRO (SUBGRUPO N2)"), QStringLiteral("GRUPON3"),
                QStringLiteral("CDGRUPO3"));
}
void TFrmCadProduto::Famlia1Click() {
  EscolheFiltro(QStringLiteral("FA"), QStringLiteral("FILTRO (FAMÍLIA)"), QStringLiteral("FAMILIA"), QStringLiteral("CDFAMILIA"));
}
void TFrmCadProduto::Aplicao1Click() {
  EscolheFiltro(QStringLiteral("AP"), QStringLiteral("FILTRO (APLICAÇÃO)"), QStringLiteral("APLICACAO"),
                QStringLiteral("CDAPLICACAO"));
}

// Undoes the classification filter both in the dataset and in FiltroProdutoAtual. The text has to
// go as well, because the title searches receive it and would otherwise go on working with the old
// filter.
void TFrmCadProduto::odos1Click() {
  TipoFiltroProduto = QStringLiteral("TO");
  GroupBox_Filtro->setTitle(QStringLiteral("FILTRO"));
  Lkp_FILTRO->setKeyValue(plat::Value());
  Lkp_FILTRO->setEnabled(false);
  FiltroProdutoAtual.clear();
  Tb_Produto.SetFiltered(false);
  Tb_Produto.SetFilter(QString());
}

// Filters the rows already loaded, without a new query, so it narrows the result of the last
// search. Choosing the group with key 7 gives the text "CDGRUPO1 = 7".
void TFrmCadProduto::Lkp_FILTROCloseUp() {
  const plat::Value chave = Lkp_FILTRO->keyValue();
  // chaveFiltro_ is empty until a classification has been chosen from the menu, and without it
  // there is no column to compare.
  if (chave.isNull() || chaveFiltro_.isEmpty()) return;
  // the key is a number of the register's list, written into the filter of the rows in memory
  FiltroProdutoAtual = chaveFiltro_ + QStringLiteral(" = ") + QString::number(chave.asInt());
  Tb_Produto.SetFilter(FiltroProdutoAtual);
  Tb_Produto.SetFiltered(true);
}

// Both grids share the search routine, the active column and the classification filter; this
// handler and the next differ in the grid they pass. A title handler for another grid over
// Tb_Produto would follow the same form.
void TFrmCadProduto::GridTitleButtonClick(const QString& Campo) {
  QString texto;
  BuscaNaGrade(Tb_Produto, Campo, ColunaBuscaAtiva, FiltroProdutoAtual, texto, pn_filtro, Grid);
}

void TFrmCadProduto::grid_medioTitleButtonClick(const QString& Campo) {
  QString texto;
  BuscaNaGrade(Tb_Produto, Campo, ColunaBuscaAtiva, FiltroProdutoAtual, texto, pn_filtro, grid_medio);
}

// Describes what limits the list at the moment: the search texts, the classification, the title
// search and the number of rows. Empty criteria get no line, so the header has from two to six
// lines.
QStringList TFrmCadProduto::CabecalhoFichaTecnica() {
  QStringList linhas{QStringLiteral("----- Filtros -----")};
  if (!Edit_BUsCANUM->text().isEmpty()) linhas << QStringLiteral("Nº Original: ") + Edit_BUsCANUM->text();
  if (!EDIT_BUSCANome->text().isEmpty()) linhas << QStringLiteral("Nome: ") + EDIT_BUSCANome->text();
  if (!Lkp_FILTRO->keyValue().isNull())
    linhas << QStringLiteral("Filtro: ") + GroupBox_Filtro->title() + QStringLiteral(" = ") + Lkp_FILTRO->currentText();
  if (!pn_filtro->text().isEmpty()) linhas << QStringLiteral("Filtro: ") + pn_filtro->text();
  linhas << QStringLiteral("Quant. Trodutos: ") + QString::number(Tb_Produto.RecordCount());
  return linhas;
}

void TFrmCadProduto::ExportarFichaTecnicaProdutosClick() {
  if (!Tb_Produto.Active() || Tb_Produto.IsEmpty()) {
    plat::ShowInformation(QStringLiteral("Não Existe Itens para Exportar!"));
    return;
  }
  const QStringList cabecalho = CabecalhoFichaTecnica();
  // The header varies in length with the criteria in use, so its size is passed along with it.
  ExportaExcel(Tb_FichaTecnica, 10, QStringLiteral("Relatório Ficha Técnica"), cabecalho, int(cabecalho.size()), {}, 0);
}

// Shows or hides a control together with its caption, which would otherwise stay behind in the
// row. Where the parent has another kind of layout, as the buttons in Panel_Estoque do, or the row
// has no caption, only the control changes. The control must have a parent.
void TFrmCadProduto::Mostra(QWidget* Controle, bool Visivel) {
  Controle->setVisible(Visivel);
  if (auto* f = qobject_cast<QFormLayout*>(Controle->parentWidget()->layout()))
    if (QWidget* rotulo = f->labelForField(Controle)) rotulo->setVisible(Visivel);
}

QPushButton* TFrmCadProduto::NovoBotao(QWidget* Pai, const char* Nome, const char* Texto) {
  // In the caption, & marks the shortcut letter, so "&Lançar" answers to Alt+L.
  auto* b = new QPushButton(QString::fromUtf8(Texto), Pai);
  b->setObjectName(QString::fromLatin1(Nome));
  return b;
}

// Opens the form as a dialog on one product, already in edit. The list is cut down to that product
// first, so AlterarClick finds it as the current row and there is no other to move to. If the code
// does not exist, AlterarClick reports the empty list and returns, and the form opens with its
// panels locked.
void AlteraProdutoPorDialogo(int CdProduto) {
  auto* cadastro = qobject_cast<TFrmCadProduto*>(CriaFormulario(QStringLiteral("TFrmCadProduto")));
  if (!cadastro) {
    AvisaFormularioIndisponivel(QStringLiteral("TFrmCadProduto"));
    return;
  }
  cadastro->Tb_Produto.Close();
  cadastro->Tb_Produto.SetCommandText(QStringLiteral("SELECT * FROM PRODUTO WHERE CDPRODUTO = :PCDPRODUTO"));
  cadastro->Tb_Produto.ParamByName(QStringLiteral("PCDPRODUTO")) = CdProduto;
  cadastro->Tb_Produto.Open();
  // Called before the dialog is shown, because ShowModal does not return until the user closes it;
  // the fields have to be unlocked by then.
  cadastro->AlterarClick();
  cadastro->PageControl->setActivePage(cadastro->TabSheet_MANUTENCAO);
  cadastro->PageControl_Dados->setCurrentWidget(cadastro->TabSheet_DadosGerais);
  plat::ShowModal(cadastro);
}
