/*
 * Lets the user find a product by the start of a text or by a filter and hands the chosen row over
 * through shared result variables. A search builds a statement, opens it with text and filter as
 * parameters, and tries other columns when an original number or code finds nothing. The open list
 * feeds the grid in front and the panel below it. OK or a double click copies the row into the
 * results, cancelling empties them, and an empty description means that nothing was chosen. The
 * filter condition is shared as well, so closing clears it.
 */
#include "norvane/customers_products/UEscolheProduto.h"

#include <QAction>
#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QVBoxLayout>

#include "norvane/core/UBuscaNaGrade.h"
#include "norvane/core/UCadastroBase.h"
#include "norvane/core/U_FabricaFormularios.h"
#include "norvane/core/U_Globais.h"
#include "norvane/core/U_Principal.h"
#include "norvane/core/U_RotinasCadastro.h"
#include "norvane/customers_products/UCadProduto.h"
#include "norvane/customers_products/UDetalhesEtiquetas.h"
#include "norvane/customers_products/UDetalhesEtiquetasNovas.h"
#include "norvane/customers_products/UDetalhesEtiquetasUnidade.h"
#include "norvane/customers_products/U_EtiquetasProduto.h"
#include "norvane/customers_products/UEscolhePrecoProdutos.h"
#include "norvane/customers_products/UEscolheProdutoMedio.h"
#include "norvane/customers_products/UEscolheSimilaridade.h"
#include "norvane/customers_products/UHistoricoProduto.h"
#include "norvane/customers_products/UInsereGradeProduto.h"
#include "norvane/customers_products/UMostraCustoProduto.h"
#include "platform/data/DataSetError.h"
#include "platform/ui/DBLookupCombo.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Modal.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/Panel.h"
#include "platform/ui/StatusBar.h"

REGISTRA_FORMULARIO(TFrmEscolheProduto);

namespace {
const QString kClasse = QStringLiteral("TFrmEscolheProduto");
const QString kNaoEncontrado = QStringLiteral("Produto Não Encontrado");
const QString kParametroTexto = QStringLiteral("PTEXTO");
const QString kParametroFiltro = QStringLiteral("PFILTROESCOLHA");
// The declared length of a search pattern: wider than every column searched.
constexpr int kTamanhoPadrao = 255;

// The filter kind lives with the unit: a new dialog starts with the kind the last one left.
QString g_tipoFiltro = QStringLiteral("TO");

// The filter items of the menu: kind, caption of the group box, list, key.
struct TItemFiltro {
  const char* Tipo;
  const char* Item;
  const char* Titulo;
  const char* Chave;
};
// The order is a contract: FiltroClick uses an item's position here as the index into fontes_, and
// CriaMenu pairs the positions with its action pointers. A new kind needs its place in this table,
// in the constructor's list of lookup tables and in CriaMenu, at the same position in each.
const TItemFiltro kItensFiltro[] = {
    {"G1", "Grupo", "FILTRO (GRUPO)", "CDGRUPO1"},
    {"G2", "SubGrupo", "FILTRO (SUBGRUPO)", "CDGRUPO2"},
    {"G3", "SubGrupo N2", "FILTRO (SUBGRUPO N2)", "CDGRUPO3"},
    {"FA", "Família", "FILTRO (FAMÍLIA)", "CDFAMILIA"},
    {"AP", "Aplicação", "FILTRO (APLICAÇÃO)", "CDAPLICACAO"},
};

const TItemFiltro* ItemFiltro(const QString& Tipo) {
  for (const TItemFiltro& i : kItensFiltro)
    if (Tipo == QLatin1String(i.Tipo)) return &i;
  // The kind "TO" (no filter) has no entry and ends here, so callers must take nullptr as "nothing
  // to filter by".
  return nullptr;
}

// A grid column of the list.
plat::GridColumn Coluna(const char* Campo, int Largura, const char* Titulo) {
  // The captions carry accents and are read as UTF-8; the field names are plain ASCII, for which
  // Latin-1 is enough.
  return {QString::fromLatin1(Campo), Largura, QString::fromUtf8(Titulo)};
}
plat::GridColumn ColunaGrade() {
  plat::GridColumn c = Coluna("HABILITAGRADE", 5, "GRADE");
  c.checkBox = true;
  return c;
}
}  // namespace

TFrmEscolheProduto* FrmEscolheProduto() { return Formulario<TFrmEscolheProduto>(kClasse); }

QString TipoFiltroEscolhaProduto() { return g_tipoFiltro; }

// ---- Builders ----------------------------------------------------------------------------------

QString ColunasListaProdutos() {
  // Every column read by name from the list must stand here. The group, family and application
  // codes feed the lookup fields, HABILITAGRADE and HABILITADO steer the OK button, and CopiaLinha
  // reads the prices, weights and stocks. The prefix ties the text to statements that call the
  // product table P.
  return QStringLiteral(
      "P.CDPRODUTO, P.DESCRICAO, P.PRECOVENDA, P.PRECOCUSTO, P.UNIDADE, P.NUMORIGINAL, P.PRECOMINIMO, "
      "P.CDGRUPO1, P.CDGRUPO2, P.CDGRUPO3, P.CDAPLICACAO, P.CDFAMILIA, P.ESTOQUEPREVISTO, P.ULTDTENT, "
      "P.HABILITAGRADE, P.IMOBILIZADO, P.PESOBRUTO, P.PESOLIQ, P.ESTOQUE, P.LOCALIZACAO, P.NUMREFERENCIA, "
      "P.ESTMEDIO, P.HABILITADO, P.PRECOCUSTOMEDIO, P.MARCA, P.PRECOCOMPRADO, P.VALFRETECOMPRA, "
      "P.VALICMSCOMPRA, P.VALIPICOMPRA, P.VALOUTROCOMPRA, P.FORNECEDOR, P.VALIMPOSTOVENDA, P.VALLUCRO, "
      "P.PRECOCUSTOREALNOTA, P.HABILITAAGRUPAMENTO, P.USOECONSUMO");
}

QString OrdemConsultaProdutos(const QString& Ordem) {
  // A name of the program's own lists only, never text the user typed.
  static const QRegularExpression nome(QStringLiteral("^[A-Za-z][A-Za-z0-9_]*$"));
  // Anything but a plain identifier gives an empty text, which leaves the statement without an
  // order. ReordenaLista uses the same empty text as its sign to refuse a column. "marca" gives "
  // ORDER BY P.MARCA", while "MARCA DESC" gives nothing because of the blank.
  if (!nome.match(Ordem).hasMatch()) return QString();
  // The column alone, so that its index gives the rows in order and the first screen comes
  // without the database sorting every row the condition takes. But the code: a code is searched
  // as text, through the index of that text, and walking the key's index instead would fetch every
  // product one by one; the database sorts the few rows the condition takes (an expression of the
  // column, which no index serves, makes it sort).
  if (Ordem.compare(QLatin1String("CDPRODUTO"), Qt::CaseInsensitive) == 0) return QStringLiteral(" ORDER BY P.CDPRODUTO + 0");
  return QStringLiteral(" ORDER BY P.") + Ordem.toUpper();
}

QString SqlConsultaProdutos(bool ModoEntrada, const QString& Coluna, bool ComTexto, bool Exato,
                            const QString& CondicaoFiltro, const QString& Ordem) {
  // Coluna is joined into the statement as it stands, so it must be a column name of the program;
  // the typed text travels as a parameter. A search in DESCRICAO that is not exact adds " AND
  // P.DESCRICAO STARTING WITH CAST(:PTEXTO AS VARCHAR(255))", an exact one " AND P.DESCRICAO =
  // :PTEXTO". Without text neither the condition nor the parameter exists.
  QString sql = QStringLiteral("SELECT ") + ColunasListaProdutos() + QStringLiteral(" FROM PRODUTO P WHERE ");
  // Entry mode also lists disabled products and fixed assets. The other mode hides both, and has
  // to name NULL itself: in SQL a NULL compared with <> 'S' is not true, so products without a
  // value would drop out.
  sql += ModoEntrada ? QStringLiteral("P.CDPRODUTO > 0")
                     : QStringLiteral("P.HABILITADO = 'S' AND (P.IMOBILIZADO <> 'S' OR P.IMOBILIZADO IS NULL)");
  // "Begins with" as STARTING WITH: the column's index serves a parameter (a LIKE with a parameter
  // reads every product), and the typed text is taken as it is, "%" and "_" included. The text is
  // declared wider than any column, so that one as long as the column (or longer) is compared
  // rather than refused.
  // A code is searched as text through the index on that text (the code joined to an empty
  // text), the same expression the index holds; an exact code takes the key.
  const bool codigoComoTexto = !Exato && Coluna.compare(QLatin1String("CDPRODUTO"), Qt::CaseInsensitive) == 0;
  if (ComTexto)
    sql += QStringLiteral(" AND P.") + Coluna + (codigoComoTexto ? QStringLiteral(" || ''") : QString()) +
           (Exato ? QStringLiteral(" = :") + kParametroTexto
                  : QStringLiteral(" STARTING WITH CAST(:") + kParametroTexto + QStringLiteral(" AS VARCHAR(%1))").arg(kTamanhoPadrao));
  // One parenthesised condition: a combined filter with OR never reaches past the conditions above.
  if (!CondicaoFiltro.isEmpty()) sql += QStringLiteral(" AND (") + CondicaoFiltro + QLatin1Char(')');
  return sql + OrdemConsultaProdutos(Ordem);
}

// DISTINCT is needed because the join yields one row per matching grid row: a product with three
// sizes under numbers that begin with the text would otherwise be listed three times. The
// statement takes the search text as its one parameter.
QString SqlConsultaProdutosPelaGrade(const QString& Ordem) {
  // An inner join: the grid rows' condition already leaves out products without one, and so the
  // grid's index on the number leads, instead of every product read to find the few.
  return QStringLiteral("SELECT DISTINCT ") + ColunasListaProdutos() +
         QStringLiteral(" FROM PRODUTO P JOIN PRODUTOGRADE G ON G.CDPRODUTO = P.CDPRODUTO"
                        " WHERE P.HABILITADO = 'S' AND G.NUMORIGINAL STARTING WITH CAST(:") +
         kParametroTexto + QStringLiteral(" AS VARCHAR(%1))").arg(kTamanhoPadrao) + OrdemConsultaProdutos(Ordem);
}

QString ParametroBusca(const QString& Texto, bool Exato) {
  if (Exato) return Texto;
  // A text longer than every column matches nothing; cut, it still does, and fits the declaration.
  return Texto.left(kTamanhoPadrao);
}

plat::Decimal PrecoComDesconto(const plat::Decimal& PrecoVenda, const plat::Decimal& Percentual) {
  // The discount keeps eight decimals and the cents are rounded once, on the result. At 5 % a
  // price of 10.10 has a discount of 0.505, leaving 9.595 and so 9.60; a discount rounded first to
  // 0.51 would give 9.59.
  const plat::Decimal desconto = (Percentual * PrecoVenda).divide(100, 8, plat::Rounding::HalfAwayFromZero);
  return (PrecoVenda - desconto).rounded(2, plat::Rounding::HalfAwayFromZero);
}

std::vector<TTipoBuscaProduto> TiposBuscaProduto(bool SoCodigo, bool NumOriginalPrimeiro, bool CodigoPrimeiro) {
  const TTipoBuscaProduto descricao{QStringLiteral("DESCRIÇÃO"), QStringLiteral("DESCRICAO")};
  const TTipoBuscaProduto codigo{QStringLiteral("CÓDIGO"), QStringLiteral("CDPRODUTO")};
  const TTipoBuscaProduto original{QStringLiteral("Nº ORIGINAL"), QStringLiteral("NUMORIGINAL")};
  const TTipoBuscaProduto referencia{QStringLiteral("Nº REFERÊNCIA"), QStringLiteral("NUMREFERENCIA")};
  // The code-only switch wins over both others, and the original number wins over the code when
  // both are asked to come first. The first entry matters beyond its place on screen: it is the
  // type a new dialog starts with, and the only one enabled in code-only mode.
  if (SoCodigo || (!NumOriginalPrimeiro && CodigoPrimeiro)) return {codigo, descricao, original, referencia};
  if (NumOriginalPrimeiro) return {original, descricao, codigo, referencia};
  return {descricao, codigo, original, referencia};
}

// ---- The dialog --------------------------------------------------------------------------------

TFrmEscolheProduto::TFrmEscolheProduto(plat::Connection* Conexao, QWidget* parent)
    : plat::Form(parent),
      Tb_Produto(nullptr, QStringLiteral("Tb_Produto")),
      Tb_Grupo(nullptr, QStringLiteral("Tb_Grupo")),
      Tb_SubGrupo(nullptr, QStringLiteral("Tb_SubGrupo")),
      Tb_SubGrupoN2(nullptr, QStringLiteral("Tb_SubGrupoN2")),
      Tb_Familia(nullptr, QStringLiteral("Tb_Familia")),
      Tb_Aplicacao(nullptr, QStringLiteral("Tb_Aplicacao")),
      Tb_PrecoProduto(nullptr, QStringLiteral("Tb_PrecoProduto")),
      conexao_(Conexao ? Conexao : (FrmPrincipal ? &FrmPrincipal->DB_Norvane : nullptr)) {
  setObjectName(QStringLiteral("FrmEscolheProduto"));
  setCaption(QStringLiteral("Escolha de Produto"));
  setDefaultCloseAction(plat::CloseAction::Free);
  setKeyPreview(true);
  resize(980, 560);

  // 1. The results and the goods-receipt mode start empty; the dialog is the form variable.
  IniciaEscolhaProduto();
  BuscaExata = 0;
  DefineFormulario(kClasse, this);

  // 2. The lookup lists, read whole by description.
  const std::pair<plat::ClientDataSet*, const char*> listas[] = {
      {&Tb_Grupo, "GRUPON1"}, {&Tb_SubGrupo, "GRUPON2"}, {&Tb_SubGrupoN2, "GRUPON3"},
      {&Tb_Familia, "FAMILIA"}, {&Tb_Aplicacao, "APLICACAO"}};
  // The sources are stored in the order of this list, which must match kItensFiltro. The tables
  // are opened before the product list, whose lookup fields take their descriptions from them.
  for (const auto& [ds, tabela] : listas) {
    ds->SetConnection(conexao_);
    ds->SetCommandText(QStringLiteral("SELECT * FROM ") + QString::fromLatin1(tabela) + QStringLiteral(" ORDER BY DESCRICAO"));
    ds->Open();
    fontes_.push_back(new plat::DataSource(ds, this));
  }
  Tb_Produto.SetConnection(conexao_);
  // These five fields are resolved in memory from the code in the row and the lookup table. They
  // are no columns of the product statement, which is why OrdenaPorColuna refuses to sort by them.
  Tb_Produto.AddLookupField(QStringLiteral("Grupo"), QStringLiteral("CDGRUPO1"), &Tb_Grupo, QStringLiteral("CDGRUPO1"),
                            QStringLiteral("DESCRICAO"), plat::SqlType::VarChar, 30);
  Tb_Produto.AddLookupField(QStringLiteral("Sub_grupo"), QStringLiteral("CDGRUPO2"), &Tb_SubGrupo,
                            QStringLiteral("CDGRUPO2"), QStringLiteral("DESCRICAO"), plat::SqlType::VarChar, 30);
  Tb_Produto.AddLookupField(QStringLiteral("Sub_grupoN2"), QStringLiteral("CDGRUPO3"), &Tb_SubGrupoN2,
                            QStringLiteral("CDGRUPO3"), QStringLiteral("DESCRICAO"), plat::SqlType::VarChar, 30);
  Tb_Produto.AddLookupField(QStringLiteral("Familia"), QStringLiteral("CDFAMILIA"), &Tb_Familia,
                            QStringLiteral("CDFAMILIA"), QStringLiteral("DESCRICAO"), plat::SqlType::VarChar, 30);
  Tb_Produto.AddLookupField(QStringLiteral("Aplicacao"), QStringLiteral("CDAPLICACAO"), &Tb_Aplicacao,
                            QStringLiteral("CDAPLICACAO"), QStringLiteral("DESCRICAO"), plat::SqlType::VarChar, 65);
  Tb_Produto.AddCalculatedField(QStringLiteral("precoCDesc"), plat::SqlType::Decimal, 15, 2)
      .SetDisplayFormat(QStringLiteral("#,##0.00"));
  // The discount is read through the dialog at the moment a row is calculated. It is therefore
  // enough that desconto_ gets its value further down in this constructor, before a list is
  // opened.
  Tb_Produto.OnCalcFields = [this](plat::ClientDataSet& ds) {
    ds.FieldByName(QStringLiteral("precoCDesc"))
        .SetAsDecimal(PrecoComDesconto(ds.FieldByName(QStringLiteral("PRECOVENDA")).AsDecimal(), desconto_));
  };
  // Throwing before an insert stops it, so that moving past the last row of the grid cannot add an
  // empty product to the list.
  Tb_Produto.BeforeInsert = [](plat::ClientDataSet&) { throw plat::Abort(); };
  Tb_PrecoProduto.SetConnection(conexao_);
  Tb_PrecoProduto.SetCommandText(QStringLiteral(
      "SELECT CDPRECOPRODUTO, CDPRODUTO, DESCRICAOP, VALOR FROM PRECO_PRODUTO WHERE CDPRODUTO = :pCDPRODUTO"));
  Tb_PrecoProduto.BeforeInsert = [](plat::ClientDataSet&) { throw plat::Abort(); };
  Dts_Produto = new plat::DataSource(&Tb_Produto, this);
  // A change to the list has to be asked for in code, as TabelaPrecosClick does with its own Edit
  // call.
  Dts_Produto->setAutoEdit(false);

  // ---- The window
  auto* raiz = new QVBoxLayout(this);
  auto* topo = new QHBoxLayout;
  RG_Busca = new QGroupBox(QStringLiteral("BUSCAR POR"), this);
  RG_Busca->setObjectName(QStringLiteral("RG_Busca"));
  auto* itens = new QHBoxLayout(RG_Busca);
  topo->addWidget(RG_Busca);
  GroupBox_Filtro = new QGroupBox(QStringLiteral("FILTRO"), this);
  GroupBox_Filtro->setObjectName(QStringLiteral("GroupBox_Filtro"));
  auto* filtro = new QHBoxLayout(GroupBox_Filtro);
  Lkp_FILTRO = new plat::DBLookupCombo(GroupBox_Filtro);
  Lkp_FILTRO->setObjectName(QStringLiteral("Lkp_FILTRO"));
  // Stays disabled until FiltroClick gives it a list to choose from; before that it has neither
  // source nor key.
  Lkp_FILTRO->setEnabled(false);
  Lkp_FILTRO->setMinimumWidth(220);
  Bt_Filtro = new QPushButton(QStringLiteral("..."), GroupBox_Filtro);
  Bt_Filtro->setObjectName(QStringLiteral("Bt_Filtro"));
  filtro->addWidget(Lkp_FILTRO, 1);
  filtro->addWidget(Bt_Filtro);
  topo->addWidget(GroupBox_Filtro);
  raiz->addLayout(topo);
  EDIT_BUSCA = new QLineEdit(this);
  EDIT_BUSCA->setObjectName(QStringLiteral("EDIT_BUSCA"));
  raiz->addWidget(EDIT_BUSCA);
  auto* grades = new QWidget(this);
  CriaGrades(grades);
  raiz->addWidget(grades, 1);
  Edit_FILTRO = new QLineEdit(this);
  Edit_FILTRO->setObjectName(QStringLiteral("Edit_FILTRO"));
  Edit_FILTRO->setReadOnly(true);
  Edit_FILTRO->hide();
  raiz->addWidget(Edit_FILTRO);
  Panel_Produto = new plat::Panel(this);
  Panel_Produto->setObjectName(QStringLiteral("Panel_Produto"));
  auto* painel = new QGridLayout(Panel_Produto);
  Lb_Descricao = new QLabel(Panel_Produto);
  Lb_PrecoVenda = new QLabel(Panel_Produto);
  Lb_PrecoCDesc = new QLabel(Panel_Produto);
  Lb_Desconto = new QLabel(Panel_Produto);
  Lb_Estoque = new QLabel(Panel_Produto);
  Lb_Localizacao = new QLabel(Panel_Produto);
  QFont grande = Lb_Descricao->font();
  grande.setPointSize(grande.pointSize() + 6);
  grande.setBold(true);
  for (QLabel* l : {Lb_Descricao, Lb_PrecoVenda, Lb_PrecoCDesc, Lb_Estoque, Lb_Localizacao}) l->setFont(grande);
  Lb_Descricao->setObjectName(QStringLiteral("Lb_Descricao"));
  Lb_PrecoVenda->setObjectName(QStringLiteral("Lb_PrecoVenda"));
  Lb_PrecoCDesc->setObjectName(QStringLiteral("Lb_PrecoCDesc"));
  Lb_Desconto->setObjectName(QStringLiteral("Lb_Desconto"));
  Lb_Estoque->setObjectName(QStringLiteral("Lb_Estoque"));
  Lb_Localizacao->setObjectName(QStringLiteral("Lb_Localizacao"));
  painel->addWidget(Lb_Descricao, 0, 0, 1, 4);
  painel->addWidget(Lb_PrecoVenda, 1, 0);
  painel->addWidget(Lb_Desconto, 1, 1);
  painel->addWidget(Lb_PrecoCDesc, 1, 2);
  painel->addWidget(Lb_Estoque, 1, 3);
  painel->addWidget(Lb_Localizacao, 1, 4);
  Lb_PrecoCDesc->hide();
  Lb_Desconto->hide();
  raiz->addWidget(Panel_Produto);
  auto* botoes = new QHBoxLayout;
  bt_salvar = new QPushButton(QStringLiteral("&OK"), this);
  bt_salvar->setObjectName(QStringLiteral("bt_salvar"));
  Bt_cancelar = new QPushButton(QStringLiteral("&Sair"), this);
  Bt_cancelar->setObjectName(QStringLiteral("Bt_cancelar"));
  botoes->addStretch(1);
  botoes->addWidget(bt_salvar);
  botoes->addWidget(Bt_cancelar);
  raiz->addLayout(botoes);
  StatusBar1 = new plat::StatusBar(this);
  StatusBar1->setPanels({QStringLiteral("<F2> Tipo de Busca"), QStringLiteral("<F3> Busca / Lista"),
                         QStringLiteral("<F4> Filtrar"), QStringLiteral("<F5> Similaridade"),
                         QStringLiteral("<F6> Similares"), QStringLiteral("<Ctrl+G> Grade")});
  raiz->addWidget(StatusBar1);
  CriaMenu();

  connect(bt_salvar, &QPushButton::clicked, this, [this] { bt_salvarClick(); });
  connect(Bt_cancelar, &QPushButton::clicked, this, [this] { Bt_cancelarClick(); });
  connect(Bt_Filtro, &QPushButton::clicked, this,
          [this] { AbreMenuFiltro(Bt_Filtro->mapToGlobal(QPoint(0, Bt_Filtro->height())), true); });
  connect(Lkp_FILTRO, &QComboBox::activated, this, [this] { Lkp_FILTROCloseUp(); });
  // A single field's change is left out; the other notifications, such as a move to another row,
  // refresh the panel.
  connect(Dts_Produto, &plat::DataSource::notified, this, [this](plat::DataEvent e, const plat::Field*, int) {
    if (e != plat::DataEvent::FieldChanged) AtualizaPainel();
  });
  connect(Dts_Produto, &plat::DataSource::dataSetChanged, this, [this] { AtualizaPainel(); });

  AplicaSkin(this);
  PintaComCorDoTema({this}, QStringLiteral("CLARO"));
  PintaComCorDoTema({Lb_PrecoVenda, Panel_Produto, Lb_Desconto, Lb_PrecoCDesc}, QStringLiteral("MEDIO"));

  // 3. The filter group box, by its switch; F4 filters either way.
  if (!SwitchLigado("Consulta_Produto_Groupbox_Filtro")) {
    GroupBox_Filtro->hide();
    StatusBar1->setPanels({QStringLiteral("<F2> Tipo de Busca"), QStringLiteral("<F3> Busca / Lista"),
                           QStringLiteral("<F5> Similaridade"), QStringLiteral("<F6> Similares"),
                           QStringLiteral("<Ctrl+G> Grade")});
  }
  // 4. The profile that searches in capitals and lists the code first.
  if (ClienteEspecifico == QLatin1String("QUELA_MOTI")) {
    // textEdited comes only from typing, so the setText call below does not lead back into this
    // handler.
    connect(EDIT_BUSCA, &QLineEdit::textEdited, this, [this](const QString& Texto) {
      const QString maiusculo = Texto.toUpper();
      // Leaving early when nothing changes matters, because setText drops the undo history and the
      // selection and moves the cursor to the end. When the text does change, the cursor is put
      // back, so that a letter typed in the middle of a word does not throw the user to its end.
      if (maiusculo == Texto) return;
      const int cursor = EDIT_BUSCA->cursorPosition();
      EDIT_BUSCA->setText(maiusculo);
      EDIT_BUSCA->setCursorPosition(cursor);
    });
    // Showing it is enough to bring it to the front: GradeVisivel takes the first grid not hidden,
    // and GRID, which is never hidden here, comes last. The average-stock grid still goes before
    // it when Ativa shows that one.
    GRID_CDPRIMEIRO->show();
  }
  // 5. The general discount for non-registered customers.
  if (FrmPrincipal && FrmPrincipal->Tb_Configuracao.Active()) {
    desconto_ = FrmPrincipal->Tb_Configuracao.FieldByName(QStringLiteral("LIMITE_PORCENT_DESC_CLI_NAO")).AsDecimal();
    // This is only the default. Ativa lets a stock type already defined for the sale decide
    // instead.
    medioConfigurado_ =
        FrmPrincipal->Tb_Configuracao.FieldByName(QStringLiteral("ESTOQUE_DISPONIVEL_MEDIO")).AsString() == QLatin1String("M");
  }
  // Without a general discount both labels stay hidden, although the calculated field exists and
  // then equals the sale price.
  if (desconto_ > 0) {
    Lb_Desconto->setText(QStringLiteral("Desc.: ") + plat::FormatValue(plat::Value(desconto_), QStringLiteral("#,##0.00")) +
                         QStringLiteral(" %"));
    const QString dica = QStringLiteral("Preço com o desconto geral para clientes não cadastrados");
    Lb_Desconto->setToolTip(dica);
    Lb_PrecoCDesc->setToolTip(dica);
    Lb_Desconto->show();
    Lb_PrecoCDesc->show();
  }
  // 6. The grid flag's column, by its switch (a missing row keeps it).
  if (SwitchExiste("Produto_Groupbox_Grade") && !SwitchLigado("Produto_Groupbox_Grade"))
    for (plat::DataGrid* g : Grades()) {
      // Each grid holds its own columns, so they are taken out, reduced and set again grid by
      // grid. Testing the switch's existence first is what tells "switched off" from "never
      // configured".
      std::vector<plat::GridColumn> colunas = g->tableModel()->columns();
      std::erase_if(colunas, [](const plat::GridColumn& c) { return c.field == QLatin1String("HABILITAGRADE"); });
      g->setColumns(colunas);
    }
  // 7. The search types.
  soCodigo_ = SwitchLigado("PedidoVenda_ConsultaSoCodigo");
  tipos_ = TiposBuscaProduto(soCodigo_, SwitchLigado("Escolhe_Produto_Num_original_Primeiro"),
                             SwitchLigado("Escolhe_Produto_CODIGO_Primeiro"));
  for (int i = 0; i < int(tipos_.size()); ++i) {
    // Button i belongs to tipos_[i]; the click handler, F2 and AplicaTipoBusca rely on both lists
    // having the same order and length.
    auto* item = new QRadioButton(tipos_[size_t(i)].Titulo, RG_Busca);
    item->setObjectName(QStringLiteral("RG_Busca_") + tipos_[size_t(i)].Coluna);
    // In code-only mode just the first button can be used, and TiposBuscaProduto has put the code
    // there.
    item->setEnabled(!soCodigo_ || i == 0);
    itens->addWidget(item);
    ItensBusca.push_back(item);
    // clicked is sent for the user's click and not for setChecked. Code that checks a button, such
    // as F2 or Ativa, must call AplicaTipoBusca itself.
    connect(item, &QRadioButton::clicked, this, [this, i] {
      AplicaTipoBusca(i);
      FocaBusca();
    });
  }
  // Set here as well as in Ativa, so that a query made before the dialog is first shown already
  // has a valid column.
  ColunaBusca = tipos_.front().Coluna;
  setTabOrder(EDIT_BUSCA, GRID);
}

TFrmEscolheProduto::~TFrmEscolheProduto() {
  // The controls and their sources go before the datasets they show.
  for (QObject* c : children())
    if (c->isWidgetType()) delete c;
  delete Dts_Produto;
  for (plat::DataSource* s : fontes_) delete s;
  // formClose has normally done this already; this covers a dialog destroyed without being closed.
  // The comparison keeps a newer picker, registered in the meantime, from losing its place.
  if (FrmEscolheProduto() == this) DefineFormulario(kClasse, nullptr);
}

// Builds the four column layouts over the same list. They share the double click, sorting by title
// and the context menu, and differ in columns and their order. Which one the user sees is decided
// by hiding and showing, and LigaGradeVisivel then gives that one the data.
void TFrmEscolheProduto::CriaGrades(QWidget* Pai) {
  // The four grids overlap; the one in front is GradeVisivel().
  auto* lugar = new QGridLayout(Pai);
  lugar->setContentsMargins(0, 0, 0, 0);
  // The tail shared by GRID and GridMedio. The names in mixed case are the lookup fields added in
  // the constructor and must be spelled as there.
  const std::vector<plat::GridColumn> comuns = {
      Coluna("PRECOVENDA", 12, "PREÇO VENDA"), ColunaGrade(),           Coluna("MARCA", 15, "MARCA"),
      Coluna("LOCALIZACAO", 10, "LOCAL"),      Coluna("NUMREFERENCIA", 12, "N.REFERÊNCIA"), Coluna("UNIDADE", 4, "UN"),
      Coluna("Grupo", 18, "GRUPO"),            Coluna("Familia", 18, "FAMILIA"), Coluna("Aplicacao", 18, "APLICAÇÃO"),
      Coluna("Sub_grupo", 18, "SUB GRUPO"),    Coluna("Sub_grupoN2", 18, "SUB GRUPO N2")};
  auto novaGrade = [&](const char* Nome, std::vector<plat::GridColumn> Colunas) {
    auto* g = new plat::DBGrid(Pai);
    g->setObjectName(QString::fromLatin1(Nome));
    g->setColumns(std::move(Colunas));
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // All grids go into the same cell, so each takes the full space and changing between them
    // moves nothing else in the window.
    lugar->addWidget(g, 0, 0);
    connect(g, &plat::DataGrid::rowDoubleClicked, this, [this] { bt_salvarClick(); });
    connect(g, &plat::DataGrid::titleClicked, this, [this](const QString& Campo) { OrdenaPorColuna(Campo); });
    g->setContextMenuPolicy(Qt::CustomContextMenu);
    // For a scrolling view Qt gives this position relative to the viewport, not to the grid with
    // its header; mapping from the grid itself would open the menu too high.
    connect(g, &QWidget::customContextMenuRequested, this,
            [this, g](const QPoint& p) { AbreMenuFiltro(g->viewport()->mapToGlobal(p), false); });
    return g;
  };
  std::vector<plat::GridColumn> c = {Coluna("NUMORIGINAL", 14, "Nº ORIGINAL"), Coluna("DESCRICAO", 40, "DESCRIÇÃO"),
                                     Coluna("CDPRODUTO", 7, "CÓDIGO"), Coluna("ESTOQUEPREVISTO", 10, "EST. DISPONÍVEL"),
                                     Coluna("ESTOQUE", 10, "EST. C/ RESERVAS")};
  c.insert(c.end(), comuns.begin(), comuns.end());
  GRID = novaGrade("GRID", c);
  // The average-stock layout replaces the two stock columns of GRID, available and with
  // reservations, by the single ESTMEDIO.
  c = {Coluna("NUMORIGINAL", 14, "Nº ORIGINAL"), Coluna("DESCRICAO", 40, "DESCRIÇÃO"), Coluna("CDPRODUTO", 7, "CÓDIGO"),
       Coluna("ESTMEDIO", 10, "ESTOQUE")};
  c.insert(c.end(), comuns.begin(), comuns.end());
  GridMedio = novaGrade("GridMedio", c);
  GRID_CDPRIMEIRO = novaGrade(
      "GRID_CDPRIMEIRO",
      {Coluna("CDPRODUTO", 7, "CÓDIGO"), Coluna("DESCRICAO", 40, "DESCRIÇÃO"), Coluna("MARCA", 15, "MARCA"),
       Coluna("ESTOQUEPREVISTO", 10, "EST. DISPONÍVEL"), Coluna("PRECOVENDA", 12, "PREÇO VENDA"), Coluna("UNIDADE", 4, "UN"),
       ColunaGrade(), Coluna("Aplicacao", 65, "APLICAÇÃO"), Coluna("NUMORIGINAL", 14, "Nº ORIGINAL"),
       Coluna("NUMREFERENCIA", 12, "N.REFERÊNCIA"), Coluna("LOCALIZACAO", 10, "LOCAL"), Coluna("Grupo", 18, "GRUPO"),
       Coluna("Familia", 18, "FAMILIA"), Coluna("Sub_grupo", 18, "SUB GRUPO"), Coluna("Sub_grupoN2", 18, "SUB GRUPO N2"),
       Coluna("ESTOQUE", 10, "EST. C/ RESERVAS")});
  // This layout shows the bought price beside the sale price and keeps available and total stock
  // apart.
  GRID_COMPRA = novaGrade(
      "GRID_COMPRA",
      {Coluna("CDPRODUTO", 7, "CÓDIGO"), Coluna("DESCRICAO", 40, "DESCRIÇÃO"), Coluna("MARCA", 15, "MARCA"),
       Coluna("ESTOQUEPREVISTO", 10, "EST. DISP"), Coluna("PRECOCOMPRADO", 12, "PREÇO COMPRA"),
       Coluna("PRECOVENDA", 12, "PREÇO VENDA"), ColunaGrade(), Coluna("NUMORIGINAL", 14, "Nº ORIGINAL"),
       Coluna("ESTOQUE", 10, "ESTOQUE"), Coluna("UNIDADE", 4, "UN"), Coluna("LOCALIZACAO", 10, "LOCAL"),
       Coluna("Grupo", 18, "GRUPO"), Coluna("Familia", 18, "FAMILIA"), Coluna("Aplicacao", 18, "APLICAÇÃO"),
       Coluna("Sub_grupo", 18, "SUB GRUPO"), Coluna("Sub_grupoN2", 18, "SUB GRUPO N2")});
  // The three special layouts start hidden, so that GRID is the visible one until a profile or the
  // stock type shows another.
  GridMedio->hide();
  GRID_CDPRIMEIRO->hide();
  GRID_COMPRA->hide();
  LigaGradeVisivel();
}

void TFrmEscolheProduto::LigaGradeVisivel() {
  // Only the grid in front follows the list: the ones behind it would redraw every search for
  // nobody.
  plat::DataGrid* frente = GradeVisivel();
  for (plat::DataGrid* g : Grades()) {
    plat::DataSource* fonte = g == frente ? Dts_Produto : nullptr;
    // The source is touched only when it differs, so that calling this on each focus change does
    // not make the grid load its rows again.
    if (g->dataSource() != fonte) g->setDataSource(fonte);
  }
  // The grids lie on top of each other, so the chosen one has to be raised; GRID is never hidden
  // and could otherwise cover it or take its clicks.
  frente->raise();
}

void TFrmEscolheProduto::CriaMenu() {
  PopupMenu_filtro = new QMenu(this);
  PopupMenu_filtro->setObjectName(QStringLiteral("PopupMenu_filtro"));
  // Pointers to the action members, in the order of kItensFiltro: the loop takes caption and kind
  // from position i there and stores the action at position i here.
  QAction** itens[] = {&Grupo1, &SubGrupo1, &SubGrupoN21, &Familia1, &Aplicacao1};
  for (int i = 0; i < 5; ++i) {
    const TItemFiltro& f = kItensFiltro[i];
    *itens[i] = PopupMenu_filtro->addAction(QString::fromUtf8(f.Item));
    connect(*itens[i], &QAction::triggered, this, [this, t = QString::fromLatin1(f.Tipo)] { FiltroClick(t); });
  }
  Todos1 = PopupMenu_filtro->addAction(QStringLiteral("Todos"));
  connect(Todos1, &QAction::triggered, this, [this] { TodosClick(); });
  JuncaoFiltro1 = PopupMenu_filtro->addAction(QStringLiteral("» Junção de Filtro"));
  connect(JuncaoFiltro1, &QAction::triggered, this, [this] { JuncaoFiltroClick(); });
  // Marks a border and not just a line: PreparaMenuFiltro hides everything from this separator on
  // when the menu is opened for filters alone. An action that should appear there has to be added
  // above it.
  separadorItens_ = PopupMenu_filtro->addSeparator();
  Historico1 = PopupMenu_filtro->addAction(QStringLiteral("Histórico"));
  connect(Historico1, &QAction::triggered, this, [this] { HistoricoClick(); });
  Etiquetas1 = PopupMenu_filtro->addAction(QStringLiteral("Etiquetas"));
  EtiquetasJuros1 = PopupMenu_filtro->addAction(QStringLiteral("&Etiquetas Cáculo de Juros"));
  CodigoBarrasUnidades1 = PopupMenu_filtro->addAction(QStringLiteral("&Imprimir Codigo de Barras (Unidades)"));
  connect(Etiquetas1, &QAction::triggered, this, [this] { EtiquetasClick(); });
  connect(EtiquetasJuros1, &QAction::triggered, this, [this] { EtiquetasJurosClick(); });
  connect(CodigoBarrasUnidades1, &QAction::triggered, this, [this] { CodigoBarrasUnidadesClick(); });
  CodigoBarrasFolha1 = PopupMenu_filtro->addMenu(QStringLiteral("&Imprimir Codigo de Barras (Folha)"));
  QAction** folhas[] = {&CodigoBarrasGrande201, &CodigoBarrasGrande121, &CodigoBarrasGrande61, &CodigoBarrasDescricao201};
  const std::pair<const char*, const char*> projetos[] = {
      {"Código de Barras tamanho Grande (20)", "FrmEscolheProduto_CodigoBarrasGrande20.rav"},
      {"Código de Barras tamanho Grande (12)", "FrmEscolheProduto_CodigoBarrasGrande12.rav"},
      {"Código de Barras tamanho Grande (6)", "FrmEscolheProduto_CodigoBarrasGrande6.rav"},
      {"Código de Barras e Descrição (20)", "FrmEscolheProduto_CodigoBarras.rav"}};
  for (int i = 0; i < 4; ++i) {
    *folhas[i] = CodigoBarrasFolha1->addAction(QString::fromUtf8(projetos[i].first));
    // The project file name is copied into the handler, so the four sheet items share one method
    // and differ only in the file they pass.
    connect(*folhas[i], &QAction::triggered, this,
            [this, arquivo = QString::fromLatin1(projetos[i].second)] { CodigoBarrasFolhaClick(arquivo); });
  }
  PopupMenu_filtro->addSeparator();
  Similaridade1 = PopupMenu_filtro->addAction(QStringLiteral("Similaridade (Nº Digitado na Busca)"));
  connect(Similaridade1, &QAction::triggered, this, [this] { BuscaSimilaridade(EDIT_BUSCA->text(), QStringLiteral("Num")); });
  Similares1 = PopupMenu_filtro->addAction(QStringLiteral("Similares (Produto Escolhido)"));
  connect(Similares1, &QAction::triggered, this, [this] {
    // With no product in the list there is no code to compare by, and the item does nothing.
    if (!Tb_Produto.IsEmpty())
      BuscaSimilaridade(Tb_Produto.FieldByName(QStringLiteral("CDPRODUTO")).AsString(), QStringLiteral("Cod"));
  });
  separadorGrade_ = PopupMenu_filtro->addSeparator();
  Grade1 = PopupMenu_filtro->addAction(QStringLiteral("Grade"));
  Grade1->setShortcut(QKeySequence(QStringLiteral("Ctrl+G")));
  // The key is handled in formKeyDown. The narrow context lets the menu show "Ctrl+G" beside the
  // item without the shortcut acting across the window and opening the dialog a second time.
  Grade1->setShortcutContext(Qt::WidgetShortcut);
  connect(Grade1, &QAction::triggered, this, [this] { GradeClick(); });
  separadorTabela_ = PopupMenu_filtro->addSeparator();
  Tabela_Precos1 = PopupMenu_filtro->addAction(QStringLiteral("Tabela de Preços"));
  connect(Tabela_Precos1, &QAction::triggered, this, [this] { TabelaPrecosClick(); });
}

// The order is the priority GradeVisivel uses: the average-stock grid goes before the others and
// GRID, the fallback, comes last.
std::vector<plat::DataGrid*> TFrmEscolheProduto::Grades() const { return {GridMedio, GRID_CDPRIMEIRO, GRID_COMPRA, GRID}; }

plat::DataGrid* TFrmEscolheProduto::GradeVisivel() const {
  // isHidden reports an explicit hide and does not depend on the window. isVisible would be false
  // for every grid while the dialog itself is not yet on screen, and the choice would wrongly fall
  // to GRID during construction.
  for (plat::DataGrid* g : Grades())
    if (!g->isHidden()) return g;
  return GRID;
}

bool TFrmEscolheProduto::SwitchLigado(const char* Nome) const {
  // Without a main form, or with a value other than "S", the switch counts as off.
  return FrmPrincipal && FrmPrincipal->LeConfigUsa(QString::fromLatin1(Nome)) == QLatin1String("S");
}

bool TFrmEscolheProduto::SwitchExiste(const char* Nome) const {
  // Tells a missing configuration row from one that says no, which SwitchLigado alone cannot do.
  // Callers need the difference where a missing row has its own default. A closed table counts as
  // having no row.
  if (!FrmPrincipal || !FrmPrincipal->tb_configusa.Active()) return false;
  return !FrmPrincipal->tb_configusa
              .Lookup(QStringLiteral("NOMECAMPO"), {plat::Value(QString::fromLatin1(Nome))}, QStringLiteral("NOMECAMPO"))
              .isNull();
}

// ---- Activation ----------------------------------------------------------------------------------

void TFrmEscolheProduto::showEvent(QShowEvent* Event) {
  plat::Form::showEvent(Event);
  // Qt sends a show event at each showing, for instance after the window was minimised. The flag
  // limits the preparation to the first one, so that a later showing does not reset search type
  // and focus.
  if (ativado_) return;
  ativado_ = true;
  Ativa();
}

void TFrmEscolheProduto::Ativa() {
  ItensBusca.front()->setChecked(true);
  AplicaTipoBusca(0);
  // A stock type defined for the sale wins: with TipoEstoqueVendaDefinido at 1, "M" means average
  // stock and another value means not, whatever the configuration says. Otherwise the configured
  // default applies. The visibility must change before LigaGradeVisivel, which picks the grid by
  // it.
  medio_ = TipoEstoqueVendaDefinido == 1 ? TipoEstoqueVenda == QLatin1String("M") : medioConfigurado_;
  GridMedio->setVisible(medio_);
  LigaGradeVisivel();
  AtualizaPainel();
  FocaBusca();
}

void TFrmEscolheProduto::AplicaTipoBusca(int Indice) {
  // An index out of range leaves column, order and colours as they are.
  if (Indice < 0 || Indice >= int(tipos_.size())) return;
  ColunaBusca = tipos_[size_t(Indice)].Coluna;
  // A list already shown comes again in the order of the new search column.
  if (Tb_Produto.Active() && ordem_ != ColunaBusca) ReordenaLista(ColunaBusca);
  for (int i = 0; i < int(ItensBusca.size()); ++i)
    ItensBusca[size_t(i)]->setStyleSheet(i == Indice ? QStringLiteral("color: red;") : QStringLiteral("color: navy;"));
}

void TFrmEscolheProduto::AtualizaPainel() {
  // Closed and empty lists are treated alike: each label is then emptied, so no value of the
  // previous product stays behind.
  const bool linha = Tb_Produto.Active() && !Tb_Produto.IsEmpty();
  auto texto = [&](const char* Campo) { return linha ? Tb_Produto.FieldByName(QString::fromLatin1(Campo)).AsString() : QString(); };
  // Two decimals with a decimal comma and dots between thousands ("1.234,50").
  auto valor = [&](const char* Campo) {
    if (!linha) return QString();
    const plat::Field& f = Tb_Produto.FieldByName(QString::fromLatin1(Campo));
    // A price or stock without a value shows as blank, not as "0,00", which would look like a real
    // zero.
    return f.IsNull() ? QString()
                      : QString::fromStdString(f.AsDecimal().rounded(2, plat::Rounding::HalfAwayFromZero).toBr(2, true));
  };
  // A label's text is set only when it changes: each new text lays the panel out again.
  auto mostra = [](QLabel* Rotulo, const QString& Texto) {
    if (Rotulo->text() != Texto) Rotulo->setText(Texto);
  };
  mostra(Lb_Descricao, texto("DESCRICAO"));
  mostra(Lb_PrecoVenda, valor("PRECOVENDA"));
  mostra(Lb_PrecoCDesc, valor("precoCDesc"));
  // The stock shown follows the same flag that selects the average-stock grid, so panel and grid
  // agree.
  mostra(Lb_Estoque, valor(medio_ ? "ESTMEDIO" : "ESTOQUEPREVISTO"));
  mostra(Lb_Localizacao, texto("LOCALIZACAO"));
}

void TFrmEscolheProduto::FocaGrade() {
  // The visible grid may have changed since the last call; it gets the list before it gets the
  // focus.
  LigaGradeVisivel();
  GradeVisivel()->setFocus();
}

void TFrmEscolheProduto::FocaBusca() {
  EDIT_BUSCA->setFocus();
  // With the text selected, the next typing or scan replaces the old search instead of adding to
  // it.
  EDIT_BUSCA->selectAll();
}

// ---- The query ---------------------------------------------------------------------------------

void TFrmEscolheProduto::ConsultaProdutos(const QString& Texto) {
  // BuscaExata is an order for one query: it is read and reset before anything can fail, so the
  // next typed search is again by beginning. Its caller sets it right before the call.
  const bool exato = BuscaExata != 0;
  BuscaExata = 0;
  const bool comTexto = !Texto.isEmpty();
  auto parametroTexto = [&] {
    // A code matched exactly travels as a number.
    bool numero = false;
    // An exact "1520" in the code column becomes the number 1520 and can use the key; an exact
    // text that is not a number stays text. In a search by beginning "1520" stays text too and
    // also finds 15201.
    const qlonglong codigo = Texto.toLongLong(&numero);
    if (exato && ColunaBusca == QLatin1String("CDPRODUTO") && numero) return plat::Value(codigo);
    return plat::Value(ParametroBusca(Texto, exato));
  };
  // The grid and the panel show the new list once, when it is read.
  Tb_Produto.DisableControls();
  // The destructor switches the controls on again on every way out, including an exception from
  // Open; otherwise grid and panel would stay frozen.
  struct Reativa {
    plat::ClientDataSet& ds;
    ~Reativa() { ds.EnableControls(); }
  } reativa{Tb_Produto};
  Tb_Produto.Close();
  // No order in memory: the database gives the rows in the order of the search column, and the
  // list shows the first of them while the rest are read as the grid scrolls.
  Tb_Produto.SetIndexFieldNames(QString());
  // Must come before the statement is built, since abre takes the order from it. It also stays the
  // order of the fallback queries below.
  ordem_ = ColunaBusca;
  // The statement prepared for the last search serves the next one of the same shape.
  auto abre = [this](const QString& Sql) {
    // Kept without its order, so that ReordenaLista can join another one to the same conditions.
    consulta_ = Sql;
    const QString sql = Sql + OrdemConsultaProdutos(ordem_);
    if (Tb_Produto.CommandText() != sql) Tb_Produto.SetCommandText(sql);
  };
  abre(SqlConsultaProdutos(ModoEntradaProduto == 1, ColunaBusca, comTexto, exato, CondicaoFiltro.Texto));
  // Bound only when there is text: without it the statement has no such parameter.
  if (comTexto) Tb_Produto.ParamByName(kParametroTexto) = parametroTexto();
  // The filter brings its own parameters. They are set after the statement is in place, and again
  // for each statement that contains the filter condition.
  CondicaoFiltro.AplicaParametros(Tb_Produto);
  Tb_Produto.Open();
  if (Tb_Produto.IsEmpty() && comTexto && ColunaBusca == QLatin1String("NUMORIGINAL")) {
    // An original number found in no product: the products whose grid rows carry it.
    Tb_Produto.Close();
    abre(SqlConsultaProdutosPelaGrade());
    // Passed as a search by beginning, because this statement always uses STARTING WITH.
    Tb_Produto.ParamByName(kParametroTexto) = ParametroBusca(Texto, false);
    Tb_Produto.Open();
  }
  // The third attempt. A scanned bar code typed under the original number goes through products,
  // grid rows and then CODIGOBARRA; under the code it comes here straight after the first query.
  // Exact searches are left out, since a similar product picked by its code must not turn into
  // another whose bar code begins with the same digits.
  if (Tb_Produto.IsEmpty() && comTexto && !exato &&
      (ColunaBusca == QLatin1String("NUMORIGINAL") || ColunaBusca == QLatin1String("CDPRODUTO"))) {
    // A code found in no product and no grid row: the maker's bar code (CÓD. BARRA) a scanner read.
    Tb_Produto.Close();
    abre(SqlConsultaProdutos(ModoEntradaProduto == 1, QStringLiteral("CODIGOBARRA"), true, false, CondicaoFiltro.Texto));
    Tb_Produto.ParamByName(kParametroTexto) = ParametroBusca(Texto, false);
    CondicaoFiltro.AplicaParametros(Tb_Produto);
    // If this finds nothing either, the list stays open and empty, which is what BuscaClick tests
    // for.
    Tb_Produto.Open();
  }
}

void TFrmEscolheProduto::ReordenaLista(const QString& Coluna) {
  // Needs an open list, the statement it came from and a column name that yields an order. Without
  // one of them the list stays as it is and nothing is queried.
  if (!Tb_Produto.Active() || consulta_.isEmpty() || OrdemConsultaProdutos(Coluna).isEmpty()) return;
  // Remembered before the list closes; null when there is no row to come back to.
  const plat::Value produto =
      Tb_Produto.IsEmpty() ? plat::Value() : Tb_Produto.FieldByName(QStringLiteral("CDPRODUTO")).AsValue();
  // reabre overwrites ordem_, so the old order is kept apart for the way back.
  const QString anterior = ordem_;
  Tb_Produto.DisableControls();
  struct Reativa {
    plat::ClientDataSet& ds;
    ~Reativa() { ds.EnableControls(); }
  } reativa{Tb_Produto};
  // The parameters keep their values: the same conditions, another order.
  auto reabre = [this](const QString& Ordem) {
    Tb_Produto.Close();
    ordem_ = Ordem;
    Tb_Produto.SetCommandText(consulta_ + OrdemConsultaProdutos(Ordem));
    Tb_Produto.Open();
  };
  try {
    // If this fails, ordem_ already names the refused column. Running reabre again with the old
    // one restores the order, the statement and the rows together.
    reabre(Coluna);
  } catch (const std::exception&) {
    // A column the database cannot sort by: the list as it was.
    reabre(anterior);
  }
  // The highlighted product stays highlighted when it is among the rows the new order gave the
  // first screen; finding it further down would read the list to there.
  if (produto.isNull()) return;
  // The rows read are compared by field position without moving the current one; GotoDisplayRow
  // then moves once, on a match. Without a match the first row of the new order stays current.
  const int codigo = Tb_Produto.FieldByName(QStringLiteral("CDPRODUTO")).Index();
  for (int linha = 0; linha < Tb_Produto.DisplayRowsRead(); ++linha)
    if (Tb_Produto.DisplayValue(linha, codigo) == produto) {
      Tb_Produto.GotoDisplayRow(linha);
      return;
    }
}

void TFrmEscolheProduto::BuscaClick() {
  QString texto = EDIT_BUSCA->text();
  // An empty text would drop the text condition and list every product of the mode, so Enter in an
  // empty box does nothing.
  if (texto.isEmpty()) return;
  // An original number is searched just as typed; for the other types the text is put in capitals
  // first. An original number also has one more step when it is not found: the similar products.
  if (ColunaBusca != QLatin1String("NUMORIGINAL")) {
    texto = texto.toUpper();
    ConsultaProdutos(texto);
    EDIT_BUSCA->selectAll();
    if (Tb_Produto.IsEmpty()) {
      plat::ShowWarning(kNaoEncontrado);
      FocaBusca();
    } else {
      FocaGrade();
    }
    return;
  }
  ConsultaProdutos(texto);
  if (!Tb_Produto.IsEmpty()) {
    FocaGrade();
    return;
  }
  // False means that no similar product exists either, and only then is the user warned. If the
  // dialog was shown, the user has had an answer, even after leaving it without a choice.
  if (!MostraSimilares(texto, QStringLiteral("Num"))) {
    plat::ShowWarning(kNaoEncontrado);
    FocaBusca();
  }
}

bool TFrmEscolheProduto::MostraSimilares(const QString& Texto, const QString& Modo) {
  auto* similares = new TFrmEscolheSimilaridade(conexao_);
  // "Num" searches by the beginning of a number, so "123" goes in as "123%"; "Cod" passes a
  // product code unchanged. The current filter goes along as text.
  similares->CarregaSimilares(Modo == QLatin1String("Num") ? Texto + QLatin1Char('%') : Texto,
                              CondicaoFiltro.TextoFiltro(), Modo);
  if (similares->Tb_similaridade.IsEmpty()) {
    // It was never shown, so no close will free it and it is deleted here.
    delete similares;
    return false;
  }
  // Reset before the dialog runs, so that a value other than zero afterwards can only come from
  // this choice. It is not reset after the listing, because CopiaLinha still needs it.
  ProdutoSimilarEscolhido = 0;
  plat::ShowModal(similares);
  if (ProdutoSimilarEscolhido != 0) ListaProdutoSimilar();
  return true;
}

void TFrmEscolheProduto::ListaProdutoSimilar() {
  // Exactly the product picked, searched by its code for this one query.
  const QString coluna = ColunaBusca;
  BuscaExata = 1;
  ColunaBusca = QStringLiteral("CDPRODUTO");
  ConsultaProdutos(QString::number(ProdutoSimilarEscolhido));
  ColunaBusca = coluna;
  if (!Tb_Produto.IsEmpty()) FocaGrade();
}

void TFrmEscolheProduto::BuscaSimilaridade(const QString& Texto, const QString& Modo) { MostraSimilares(Texto, Modo); }

// ---- The choice ----------------------------------------------------------------------------------

void TFrmEscolheProduto::CopiaLinha(bool Completa) {
  auto campo = [this](const char* Nome) -> plat::Field& { return Tb_Produto.FieldByName(QString::fromLatin1(Nome)); };
  // Set first, because the test for the similar number further down compares with it.
  CdProdutoEscolhido = campo("CDPRODUTO").AsInteger();
  PrecoVendaProdutoEscolhido = campo("PRECOVENDA").AsDecimal();
  PrecoCustoProdutoEscolhido = campo("PRECOCUSTO").AsDecimal();
  PrecoCustoMedioProdutoEscolhido = campo("PRECOCUSTOMEDIO").AsDecimal();
  PrecoMinimoProdutoEscolhido = campo("PRECOMINIMO").AsDecimal();
  LocalizacaoProdutoEscolhido = campo("LOCALIZACAO").AsString();
  EstoqueProdutoEscolhido = campo("ESTOQUEPREVISTO").AsDecimal();
  EstMedioProdutoEscolhido = campo("ESTMEDIO").AsDecimal();
  PrecoCompradoProdutoEscolhido = campo("PRECOCOMPRADO").AsDecimal();
  // The short copy, used after the average-stock dialog, leaves unit, grouping, asset and
  // consumption flags and weights untouched; the OK button makes the full copy.
  if (Completa) {
    UnidadeProdutoEscolhido = campo("UNIDADE").AsString();
    AgrupamentoProdutoEscolhido = campo("HABILITAAGRUPAMENTO").AsString();
    ImobilizadoProdutoEscolhido = campo("IMOBILIZADO").AsString();
    UsoEConsumoProdutoEscolhido = campo("USOECONSUMO").AsString();
    PesoBrutoProdutoEscolhido = campo("PESOBRUTO").AsDecimal();
    PesoLiqProdutoEscolhido = campo("PESOLIQ").AsDecimal();
  }
  // The similar number the product was reached by stays; otherwise its own number.
  if (ProdutoSimilarEscolhido == 0 || ProdutoSimilarEscolhido != CdProdutoEscolhido)
    NumOriginalProdutoEscolhido = campo("NUMORIGINAL").AsString();
  // Used up here. If similar product 50 was picked and row 50 is taken, the number it was reached
  // by is kept; if the user went on to row 51, that row's own number was copied. A later choice
  // must not find the old 50.
  ProdutoSimilarEscolhido = 0;
}

// Fills the shared results from the highlighted row, asks for size and colour where the product
// has them, and closes unless the picker is in query mode. Without a usable row it ends as a
// cancel does.
void TFrmEscolheProduto::bt_salvarClick() {
  const bool linha = Tb_Produto.Active() && !Tb_Produto.IsEmpty();
  // Taken before dialogs run, so that the question about the size and the final text speak of the
  // row that was confirmed.
  const QString descricao = linha ? Tb_Produto.FieldByName(QStringLiteral("DESCRICAO")).AsString() : QString();
  const int codigo = linha ? Tb_Produto.FieldByName(QStringLiteral("CDPRODUTO")).AsInteger() : 0;
  // Each choice starts from no description and no grid row, so that a query-mode choice never
  // carries the previous one's.
  DescProdutoEscolhido.clear();
  CdGradeEscolhida = 0;
  if (linha) {
    if (Tb_Produto.FieldByName(QStringLiteral("HABILITAGRADE")).AsString() != QLatin1String("S")) {
      DescProdutoEscolhido = descricao;
    } else if (ModoEntradaProduto == 1) {
      // The goods receipt enters the size/colour split itself.
      CdGradeEscolhida = 1;
      DescProdutoEscolhido = descricao;
    } else {
      // An existing dialog is used again, since the form variable holds only one. ModoEdicaoGrade
      // is set each time, because such a dialog may still carry another mode.
      TFrmInsereGradeProduto* grade = Formulario<TFrmInsereGradeProduto>(QStringLiteral("TFrmInsereGradeProduto"));
      if (!grade) grade = new TFrmInsereGradeProduto(conexao_);
      grade->CdProdutoGrade = codigo;
      grade->ModoEdicaoGrade = 0;
      plat::ShowModal(grade);
      // The chosen grid row completes the text: "CAMISA" with "P AZUL" gives "CAMISA P AZUL". Left
      // without a choice, the description stays empty and the test below cancels.
      if (!GradeProdutoEscolhido.isEmpty()) DescProdutoEscolhido = descricao + QLatin1Char(' ') + GradeProdutoEscolhido;
    }
    // Copied even when no grid row was chosen; the cancel below empties the results again.
    CopiaLinha(true);
    // Only entry mode can get here with a disabled product, because the other query asks for
    // HABILITADO = 'S'. Whatever the answer, the product remains chosen.
    if (ModoEntradaProduto == 1 && Tb_Produto.FieldByName(QStringLiteral("HABILITADO")).AsString() == QLatin1String("N") &&
        plat::AskYesNo(QStringLiteral("Este Produto está desabilitado. Favor entrar no Cadastro de Produto para habilitá-lo.") +
                           QString(2, QChar(13)) + QStringLiteral("Deseja acessar o Cadastro de Produtos agora? "),
                       plat::DialogKind::Warning))
      AbreCadastroDesabilitado(codigo);
  }
  CondicaoFiltro.Limpa();
  // A grid left without a row, or a product without description: nothing was chosen.
  if (DescProdutoEscolhido.isEmpty()) {
    Bt_cancelarClick();
    return;
  }
  // In query mode the picker stays open with the results filled, and the user can choose again.
  if (ModoConsultaProduto != 1) close();
}

void TFrmEscolheProduto::AbreCadastroDesabilitado(int CdProduto) { AlteraProdutoPorDialogo(CdProduto); }

void TFrmEscolheProduto::Bt_cancelarClick() {
  // Emptied before closing, so that the caller waiting for the dialog already finds no product.
  LimpaResultadoEscolhaProduto();
  CondicaoFiltro.Limpa();
  close();
}

// ---- Keys ----------------------------------------------------------------------------------------

bool TFrmEscolheProduto::GradeComFoco() const {
  // The focus may sit on a child of a grid and not on the grid itself, so the grids are also
  // tested as ancestors.
  QWidget* foco = focusWidget();
  for (plat::DataGrid* g : Grades())
    if (foco && (foco == g || g->isAncestorOf(foco))) return true;
  return false;
}

void TFrmEscolheProduto::formKeyDown(plat::FormKey& Key) {
  const bool naGrade = GradeComFoco();
  // Handled ahead of the plain keys and marked as used even when nothing opens, so that it does
  // not also confirm the row. One customer profile gets the average-stock dialog, and only from a
  // grid with a row; the others get the cost dialog.
  if (Key.isEnter() && Key.ctrl()) {
    Key.handled = true;
    if (ClienteEspecifico != QLatin1String("TOLVERINA"))
      CustoClick();
    else if (naGrade && Tb_Produto.Active() && !Tb_Produto.IsEmpty())
      EstoqueMedioClick();
    return;
  }
  switch (Key.key) {
    case Qt::Key_Down:
      // Without Ctrl the key is left alone, for moving through the grid.
      if (!Key.ctrl()) return;
      Key.handled = true;
      // A missing row keeps this key off, whereas the menu item is shown in that case; the two
      // defaults differ.
      if (SwitchExiste("Produto_Botao_Tabela_Precos") && SwitchLigado("Produto_Botao_Tabela_Precos")) TabelaPrecosClick();
      return;
    case Qt::Key_F2: {
      Key.handled = true;
      if (soCodigo_) return;
      int atual = 0;
      for (int i = 0; i < int(ItensBusca.size()); ++i)
        if (ItensBusca[size_t(i)]->isChecked()) atual = i;
      // Goes round: with four types, position 3 leads to (3 + 1) % 4 = 0. setChecked sends no
      // click, so the type is applied by hand after it.
      const int proximo = (atual + 1) % int(ItensBusca.size());
      ItensBusca[size_t(proximo)]->setChecked(true);
      AplicaTipoBusca(proximo);
      return;
    }
    case Qt::Key_F3:
      Key.handled = true;
      if (focusWidget() == EDIT_BUSCA)
        FocaGrade();
      else
        FocaBusca();
      return;
    case Qt::Key_F4:
      Key.handled = true;
      // Opened by key there is no mouse position to use, so the place is fixed; popup takes it as
      // screen coordinates. The full menu is shown, not the filters alone.
      AbreMenuFiltro(QPoint(500, 236), false);
      return;
    case Qt::Key_F5:
      Key.handled = true;
      BuscaSimilaridade(EDIT_BUSCA->text(), QStringLiteral("Num"));
      return;
    case Qt::Key_F6:
      Key.handled = true;
      if (Tb_Produto.Active() && !Tb_Produto.IsEmpty())
        BuscaSimilaridade(Tb_Produto.FieldByName(QStringLiteral("CDPRODUTO")).AsString(), QStringLiteral("Cod"));
      return;
    case Qt::Key_G:
      // A plain "g" must reach the search box as a letter.
      if (!Key.ctrl()) return;
      Key.handled = true;
      GradeClick();
      return;
    default: return;
  }
}

void TFrmEscolheProduto::formKeyPress(plat::FormKey& Key) {
  // Enter searches from the text box and confirms from a grid. Elsewhere it is not marked as
  // handled and is left to the control in focus.
  if (Key.isEnter()) {
    if (focusWidget() == EDIT_BUSCA) {
      Key.handled = true;
      BuscaClick();
    } else if (GradeComFoco()) {
      Key.handled = true;
      bt_salvarClick();
    }
  } else if (Key.isEscape()) {
    Key.handled = true;
    // Esc goes back one step at a time: from the grid to the search text, and from there out of
    // the dialog.
    if (GradeComFoco())
      FocaBusca();
    else
      Bt_cancelarClick();
  }
}

void TFrmEscolheProduto::formClose(plat::CloseAction& Action) {
  // Repeated here for a window closed by its frame, which does not pass through the buttons.
  CondicaoFiltro.Limpa();
  // The label dialogs that follow the picker's row close with it.
  for (const QPointer<QWidget>& d : dialogosAbertos_)
    if (d) d->close();
  // The list holds guarded pointers, which Qt sets to null when a dialog is destroyed; those
  // already gone were skipped above.
  dialogosAbertos_.clear();
  // After the label dialogs, since they read the current row of this list.
  Tb_Produto.Close();
  // Cleared at the close, so that the next request for a picker does not meet the one being freed.
  if (FrmEscolheProduto() == this) DefineFormulario(kClasse, nullptr);
  Action = plat::CloseAction::Free;
}

// ---- Sorting -------------------------------------------------------------------------------------

void TFrmEscolheProduto::OrdenaPorColuna(const QString& Campo) {
  plat::Field* f = Tb_Produto.FindField(Campo);
  // Lookup and calculated fields exist only in memory, and the database, which does the sorting
  // here, does not know them.
  if (f && (f->IsLookup() || f->IsCalculated())) {
    plat::ShowWarning(MensagemColunaNaoOrdenavel);
    return;
  }
  if (!f || !Tb_Produto.Active()) return;
  // Changes the order and not the search column: the next search sorts by its own type again.
  ReordenaLista(f->FieldName());
}

// ---- The menu ------------------------------------------------------------------------------------

void TFrmEscolheProduto::PreparaMenuFiltro(bool SoFiltros) {
  const bool grade = Tb_Produto.Active() && !Tb_Produto.IsEmpty() &&
                     Tb_Produto.FieldByName(QStringLiteral("HABILITAGRADE")).AsString() == QLatin1String("S");
  // A missing row counts as on; only a row that says otherwise takes the price table out of the
  // menu.
  const bool tabela = !SwitchExiste("Produto_Botao_Tabela_Precos") || SwitchLigado("Produto_Botao_Tabela_Precos");
  bool itens = false;
  // The actions come in the order they were added. From the separator on, the flag makes the loop
  // show or hide each; the lines after it then narrow the grid and price items, so they must stay
  // behind the loop.
  for (QAction* a : PopupMenu_filtro->actions()) {
    if (a == separadorItens_) itens = true;
    if (itens) a->setVisible(!SoFiltros);
  }
  separadorItens_->setVisible(!SoFiltros);
  separadorGrade_->setVisible(!SoFiltros && grade);
  Grade1->setVisible(!SoFiltros && grade);
  separadorTabela_->setVisible(!SoFiltros && tabela);
  Tabela_Precos1->setVisible(!SoFiltros && tabela);
}

void TFrmEscolheProduto::AbreMenuFiltro(const QPoint& Posicao, bool SoFiltros) {
  PreparaMenuFiltro(SoFiltros);
  PopupMenu_filtro->popup(Posicao);
}

void TFrmEscolheProduto::FiltroClick(const QString& Tipo) {
  const TItemFiltro* item = ItemFiltro(Tipo);
  if (!item) return;
  g_tipoFiltro = Tipo;
  GroupBox_Filtro->setTitle(QString::fromUtf8(item->Titulo));
  // The position in the table gives the source: "FA" is item 3, and fontes_[3] shows the families.
  plat::DataSource* fonte = fontes_[size_t(item - kItensFiltro)];
  Lkp_FILTRO->setLookup(fonte, QString::fromLatin1(item->Chave), QStringLiteral("DESCRICAO"));
  // Empties the choice made under the previous kind, whose key would mean something else in the
  // new table. The condition in use and the list change only when the user picks a value.
  Lkp_FILTRO->setKeyValue(plat::Value());
  Lkp_FILTRO->setEnabled(true);
  Edit_FILTRO->hide();
}

void TFrmEscolheProduto::Lkp_FILTROCloseUp() {
  const TItemFiltro* item = ItemFiltro(g_tipoFiltro);
  // The kind is read from the variable of the unit, as FiltroClick left it. Without a value there
  // is nothing to filter, and the focus just returns to the text.
  const plat::Value chave = Lkp_FILTRO->keyValue();
  if (!item || chave.isNull()) {
    FocaBusca();
    return;
  }
  // Group 7 gives "CDGRUPO1 = :PFILTROESCOLHA" with 7 as its parameter. The column needs no
  // prefix, because the statement it goes into reads a single table.
  CondicaoFiltro.Texto = QString::fromLatin1(item->Chave) + QStringLiteral(" = :") + kParametroFiltro;
  CondicaoFiltro.Parametros = {{kParametroFiltro.toStdString(), chave}};
  // The filter alone, without the typed text. The condition stays set, so later text searches run
  // within it until it is cleared.
  ConsultaProdutos(QString());
  FocaGrade();
}

void TFrmEscolheProduto::TodosClick() {
  // Removes the condition without a new query: the rows on screen stay, and the next search runs
  // without the filter.
  g_tipoFiltro = QStringLiteral("TO");
  GroupBox_Filtro->setTitle(QStringLiteral("FILTRO"));
  Lkp_FILTRO->setKeyValue(plat::Value());
  Lkp_FILTRO->setEnabled(false);
  CondicaoFiltro.Limpa();
  Edit_FILTRO->hide();
}

void TFrmEscolheProduto::JuncaoFiltroClick() {
  plat::ShowModal(new TFrmFiltro_produto(conexao_));
  // The dialog answers through shared variables; a value other than 1 leaves filter and list as
  // they were.
  if (FiltroProdutoDefinido != 1) return;
  GroupBox_Filtro->setTitle(QStringLiteral("FILTRO "));
  Edit_FILTRO->setText(TextoFiltroProdutoEscolhido);
  Edit_FILTRO->show();
  // Text and parameters are taken over as one, since the condition cannot run without its values.
  CondicaoFiltro = FiltroProdutoEscolhido;
  ConsultaProdutos(QString());
}

void TFrmEscolheProduto::HistoricoClick() {
  if (!Tb_Produto.Active() || Tb_Produto.IsEmpty()) return;
  // The history dialog is told its product through this shared variable, so it must be set before
  // the dialog is created.
  CdProdutoHistorico = Tb_Produto.FieldByName(QStringLiteral("CDPRODUTO")).AsInteger();
  plat::ShowModal(new TFrmHistoricoProduto(conexao_));
}

void TFrmEscolheProduto::GradeClick() {
  if (!Tb_Produto.Active() || Tb_Produto.IsEmpty()) return;
  if (Tb_Produto.FieldByName(QStringLiteral("HABILITAGRADE")).AsString() != QLatin1String("S")) {
    plat::ShowInformation(QStringLiteral("A Grade deste Produto não está habilitada!"));
    return;
  }
  TFrmInsereGradeProduto* grade = Formulario<TFrmInsereGradeProduto>(QStringLiteral("TFrmInsereGradeProduto"));
  if (!grade) grade = new TFrmInsereGradeProduto(conexao_);
  // The same dialog the OK button opens, but here only to look: its choice is not carried into the
  // results.
  grade->CdProdutoGrade = Tb_Produto.FieldByName(QStringLiteral("CDPRODUTO")).AsInteger();
  grade->ModoEdicaoGrade = 0;
  plat::ShowModal(grade);
}

void TFrmEscolheProduto::TabelaPrecosClick() {
  if (!Tb_Produto.Active() || Tb_Produto.IsEmpty()) return;
  // The parameter changes with the product, so the lines are closed, given the new code and read
  // again.
  Tb_PrecoProduto.Close();
  Tb_PrecoProduto.ParamByName(QStringLiteral("pCDPRODUTO")) = Tb_Produto.FieldByName(QStringLiteral("CDPRODUTO")).AsInteger();
  Tb_PrecoProduto.Open();
  TFrmEscolhePrecoProdutos* precos = FrmEscolhePrecoProdutos();
  // The dialog shows this very dataset. After it closes, the current row is the line chosen,
  // however the dialog was left.
  if (!precos) precos = new TFrmEscolhePrecoProdutos(Tb_PrecoProduto);
  plat::ShowModal(precos);
  if (Tb_PrecoProduto.IsEmpty()) return;
  const plat::Decimal valor = Tb_PrecoProduto.FieldByName(QStringLiteral("VALOR")).AsDecimal();
  // A line without a positive price keeps the product's own sale price.
  if (valor <= 0) return;
  // In memory only: the following OK carries the price; nothing is written.
  Tb_Produto.Edit();
  Tb_Produto.FieldByName(QStringLiteral("PRECOVENDA")).SetAsDecimal(valor);
  Tb_Produto.Post();
  // Takes the new price over as the row's original state, so that no change waits to be sent to
  // the database. A later query brings the stored price back.
  Tb_Produto.MergeChangeLog();
  PrecoVendaProdutoEscolhido = valor;
}

void TFrmEscolheProduto::EtiquetasClick() {
  if (!Tb_Produto.Active() || Tb_Produto.IsEmpty()) return;
  plat::ShowModal(new TFrmDetalhesEtiquetas(Tb_Produto));
}

void TFrmEscolheProduto::MostraAoLado(plat::Form* Dialogo) {
  // A window of its own inside the picker's family, so that it takes input while the picker is
  // modal, and goes when the picker goes.
  Dialogo->setWindowFlag(Qt::Window);
  Dialogo->show();
  // Kept so that formClose can close it before the list it may depend on.
  dialogosAbertos_.emplace_back(Dialogo);
}

void TFrmEscolheProduto::EtiquetasJurosClick() {
  if (!Tb_Produto.Active() || Tb_Produto.IsEmpty()) return;
  // It gets the source and not a copy, so it follows the row as the user moves through the list.
  MostraAoLado(new TFrmDetalhesEtiquetasNovas(Dts_Produto, this));
}

void TFrmEscolheProduto::CodigoBarrasUnidadesClick() { MostraAoLado(new TFrmDetalhesEtiquetasUnidade(conexao_, this)); }

void TFrmEscolheProduto::CodigoBarrasFolhaClick(const QString& Arquivo) {
  std::vector<TDadosEtiqueta> produtos;
  if (Tb_Produto.Active()) {
    // The loop below goes through the whole list, including rows the grid has not read yet, and
    // yields one entry per product. The bookmark brings the user's row back, and the controls are
    // off so that grid and panel do not follow each step.
    const plat::ClientDataSet::Bookmark aqui = Tb_Produto.GetBookmark();
    Tb_Produto.DisableControls();
    for (Tb_Produto.First(); !Tb_Produto.Eof(); Tb_Produto.Next()) produtos.push_back(DadosEtiqueta(Tb_Produto));
    Tb_Produto.GotoBookmark(aqui);
    Tb_Produto.EnableControls();
  }
  ImprimeEtiquetas(Arquivo, QString(), QStringLiteral("RvDs_ProdutoFolha"), produtos, 1, {},
                   QStringLiteral("Código de Barras"));
}

void TFrmEscolheProduto::CustoClick() {
  TFrmMostraCustoProduto* custo = Formulario<TFrmMostraCustoProduto>(QStringLiteral("TFrmMostraCustoProduto"));
  // The dialog works on the picker's own list and so on its current row.
  if (!custo) custo = new TFrmMostraCustoProduto(Tb_Produto);
  plat::ShowModal(custo);
}

void TFrmEscolheProduto::EstoqueMedioClick() {
  if (PermiteEstoqueMedio == 0) plat::ShowWarning(QStringLiteral("Não é possível utilizar estoque médio."));
  TFrmEscolheProdutoMedio* dialogo = FrmEscolheProdutoMedio();
  if (!dialogo) dialogo = new TFrmEscolheProdutoMedio;
  auto campo = [this](const char* Nome) -> plat::Field& { return Tb_Produto.FieldByName(QString::fromLatin1(Nome)); };
  const int codigo = campo("CDPRODUTO").AsInteger();
  dialogo->Lb_Descricao->setText(campo("DESCRICAO").AsString());
  dialogo->Lb_EstoqueMedio->setText(plat::FormatValue(campo("ESTMEDIO").AsValue(), QStringLiteral("#,##0.00")));
  // Both buttons depend on this permission; without it the dialog still opens after the warning,
  // but just to be read. With it, each button also needs a stock above zero.
  const bool permite = PermiteEstoqueMedio == 1;
  dialogo->Bt_UtilizarMedio->setEnabled(permite && campo("ESTMEDIO").AsDecimal() > 0);
  dialogo->Bt_UtilizarDisponivel->setEnabled(permite && campo("ESTOQUEPREVISTO").AsDecimal() > 0);
  QString emUso = QStringLiteral("Nenhum ainda");
  // Names the stock in use. With LinhaEstoqueMedio 0 and CdProdutoAtual 15, highlighting 15 shows
  // "Disponível" and disables that button, since it is already in use; highlighting 20 shows
  // "Disponível (de outro produto)" and leaves the buttons alone. With both values 0 nothing is in
  // use yet.
  if (LinhaEstoqueMedio == 1 || CdProdutoAtual != 0) {
    emUso = LinhaEstoqueMedio == 1 ? QStringLiteral("Médio") : QStringLiteral("Disponível");
    if (codigo != CdProdutoAtual)
      emUso += QStringLiteral(" (de outro produto)");
    else
      (LinhaEstoqueMedio == 1 ? dialogo->Bt_UtilizarMedio : dialogo->Bt_UtilizarDisponivel)->setEnabled(false);
  }
  dialogo->Lb_EstoqueUtilizado->setText(emUso);
  plat::ShowModal(dialogo);
  // The highlighted product is taken; the user confirms with OK or leaves with Sair.
  DescProdutoEscolhido = campo("DESCRICAO").AsString();
  // The short copy is enough here, because the OK that follows copies the row in full.
  CopiaLinha(false);
  CondicaoFiltro.Limpa();
}
