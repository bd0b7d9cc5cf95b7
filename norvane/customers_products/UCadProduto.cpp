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

#include "norvane/core/U_FabricaFormularios.h"
#include "norvane/core/U_Globais.h"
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

using plat::Decimal;
using plat::Rounding;

REGISTRA_FORMULARIO(TFrmCadProduto);

namespace {

const QString kObrigatorios = QStringLiteral("Preencha os campos marcados com * !");
const QString kCodigoExistente = QStringLiteral("Este Código já foi cadastrado para o produto: ");
const QString kKitProprio = QStringLiteral("O proprio produto não poder ser lançado como kit do mesmo!");
const QString kKitIncompleto = QStringLiteral("Escolha o Produto e Digite a Quantidade Desejada!");

const char* const kSqlCustoFicha =
    "SELECT A.PRECOCUSTOREAL, F.QUANT FROM FICHATECNICA F JOIN PRODUTOALMAX A ON A.CDPRODUTOALMAX = F.CDPRODUTOAUX "
    "WHERE F.CDPRODUTO = :PCDPRODUTO";
const char* const kSqlCustoKits =
    "SELECT A.PRECOCUSTOREAL, F.QUANT, K.QUANTIDADE FROM PRODUTO_KIT K JOIN FICHATECNICA F ON F.CDPRODUTO = K.CDKIT "
    "JOIN PRODUTOALMAX A ON A.CDPRODUTOALMAX = F.CDPRODUTOAUX WHERE K.CDPRODUTO = :PCDPRODUTO";

// 1 + margin / 100, the division rounded to the scale of the prices (8 digits), half away from zero.
Decimal FatorMargem(const Decimal& Margem) { return Decimal(1) + Margem.divide(100, 8, Rounding::HalfAwayFromZero); }

// A price at the scale of its column (NUMERIC(15,8)), half away from zero.
Decimal Preco(const Decimal& Valor) { return Valor.rounded(8, Rounding::HalfAwayFromZero); }

QString Reais(const Decimal& Valor) { return QStringLiteral("R$ ") + QString::fromStdString(Valor.toBr(2)); }

}  // namespace

std::optional<Decimal> LeValorDigitado(const QString& Texto) {
  QString t = Texto.trimmed();
  t.remove(QLatin1Char('.'));
  if (t.isEmpty()) return Decimal(0);
  return Decimal::parseBr(t.toStdString());
}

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
      Tb_familia(NovoDataSet(QStringLiteral("Tb_familia"))) {
  setObjectName(QStringLiteral("FrmCadProduto"));
  setCaption(QStringLiteral("Manutenção do Cadastro de Produto"));
  resize(980, 680);
  TConfiguracaoCadastro c;
  c.Tabela = QStringLiteral("PRODUTO");
  c.ColunaOrdem = QStringLiteral("CDPRODUTO");
  c.ColunaChave = QStringLiteral("CDPRODUTO");
  c.ProcedimentoChave = QStringLiteral("INCREMENTA_PRODUTO");
  Configura(c);
  PublicaDataSet(this, QStringLiteral("Tb_Produto"), &Tb_Produto);

  // The sub-records of the current product.
  const struct {
    plat::ClientDataSet* ds;
    const char* tabela;
  } subs[] = {{&Tb_ProdutoGrade, "PRODUTOGRADE"}, {&Tb_Similaridade, "SIMILARIDADE"}, {&Tb_conjugado, "CONJUGADO"},
              {&Tb_PrecoProduto, "PRECO_PRODUTO"}, {&Tb_FichaTecnica, "FICHATECNICA"}, {&Tb_Kit, "PRODUTO_KIT"}};
  for (const auto& s : subs)
    s.ds->SetCommandText(QStringLiteral("SELECT * FROM %1 WHERE CDPRODUTO = :PCDPRODUTO").arg(QLatin1String(s.tabela)));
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
  for (const auto& k : chaves) {
    const QString chave = QString::fromLatin1(k.chave);
    const std::string proc = std::string("EXECUTE PROCEDURE ") + k.procedimento;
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
  Tb_conjugado.AfterScroll = [this](plat::ClientDataSet& ds) {
    parLido_ = ds.IsEmpty() ? plat::Value() : ds.FieldByName(QStringLiteral("CDPRODUTOCONJUGADO")).AsValue();
  };
  Tb_conjugado.AfterPost = [this](plat::ClientDataSet&) { TbConjugadoAfterPost(); };

  // Lookup lists.
  Tb_Comissao.SetCommandText(QStringLiteral("SELECT * FROM COMISSAOPRODUTO WHERE ATIVO = 'S' ORDER BY PORCENTAGEM"));
  Tb_ICMS.SetTable(QStringLiteral("ICMS"), QStringLiteral("PERCENTUAL"));
  Tb_IPI.SetTable(QStringLiteral("IPI"), QStringLiteral("PERCENTUAL"));
  Tb_situacaoTributaria.SetTable(QStringLiteral("SITTRIBUTARIA"), QStringLiteral("DESCRICAO"));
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
  for (QWidget* w : {static_cast<QWidget*>(Lb_ProdutosCadastrados), static_cast<QWidget*>(Lb_LucroGeral),
                     static_cast<QWidget*>(Lb_LucroGeralPMin), static_cast<QWidget*>(totaliza)})
    lm->addWidget(w);
  lb->addWidget(GroupBox_Margem);
  static_cast<QVBoxLayout*>(TabSheet_Consulta->layout())->insertWidget(1, busca);
  connect(totaliza, &QPushButton::clicked, this, [this] { Bt_TotalizaMagemLucroClick(); });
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
                    {QStringLiteral("ESTOQUE"), 10, QStringLiteral("ESTOQUE")},
                    {QStringLiteral("NCM"), 10, QStringLiteral("NCM *")}});

  // ---- Cadastro: the pages of the product.
  PageControl_Dados = new plat::PageControl;
  PageControl_Dados->setObjectName(QStringLiteral("PageControl_Dados"));
  TabSheet_DadosGerais = new QWidget;
  TabSheet_DadosGerais->setObjectName(QStringLiteral("TabSheet_DadosGerais"));
  PageControl_Dados->addTab(TabSheet_DadosGerais, QStringLiteral("Dados Gerais "));
  TabSheet_Conjunto = new QWidget;
  TabSheet_Conjunto->setObjectName(QStringLiteral("TabSheet_Conjunto"));
  TabSheet_FichaTecnica = new QWidget;
  TabSheet_FichaTecnica->setObjectName(QStringLiteral("TabSheet_FichaTecnica"));
  AdicionaControle(QString(), PageControl_Dados, false);

  auto* geral = new QHBoxLayout(TabSheet_DadosGerais);
  Panel_Geral = new plat::Panel(TabSheet_DadosGerais);
  Panel_Geral->setObjectName(QStringLiteral("Panel_Geral"));
  Panel_Estoque = new plat::Panel(TabSheet_DadosGerais);
  Panel_Estoque->setObjectName(QStringLiteral("Panel_Estoque"));
  geral->addWidget(Panel_Geral, 3);
  geral->addWidget(Panel_Estoque, 2);
  auto* fg = new QFormLayout(Panel_Geral);
  auto* fe = new QFormLayout(Panel_Estoque);

  Edit_CODIGO = NovoEdit(Panel_Geral, "Edit_CODIGO", "CDPRODUTO", 10);
  EDIT_DESCRICAO = NovoEdit(Panel_Geral, "EDIT_DESCRICAO", "DESCRICAO", 50);
  EDIT_NUMORIGINAL = NovoEdit(Panel_Geral, "EDIT_NUMORIGINAL", "NUMORIGINAL", 18);
  LB_GeraCodBarras = new QLabel(QStringLiteral("<a href='#'>Gerar</a>"), Panel_Geral);
  LB_GeraCodBarras->setToolTip(QStringLiteral("Gerar Códdigo de Barras pelo Sistema"));
  EDIT_UNIDADE = NovoEdit(Panel_Geral, "EDIT_UNIDADE", "UNIDADE", 2);
  EDIT_UNIDADE->setToolTip(QStringLiteral("(Exemplo: UN, PC, CX, SC, JG, LT, KG)"));
  EDIT_NCM = NovoEdit(Panel_Geral, "EDIT_NCM", "NCM", 13);
  EDIT_NCM->setToolTip(QStringLiteral("Nomeclatura Comum do Mercosul"));
  Lkp_Aplicacao = NovoLookup(Panel_Geral, "Lkp_Aplicacao", "CDAPLICACAO", Tb_Aplicacao, "CDAPLICACAO", "DESCRICAO");
  Lkp_Familia = NovoLookup(Panel_Geral, "Lkp_Familia", "CDFAMILIA", Tb_familia, "CDFAMILIA", "DESCRICAO");
  Lkp_Grupo = NovoLookup(Panel_Geral, "Lkp_Grupo", "CDGRUPO1", TB_GRUPO, "CDGRUPO1", "DESCRICAO");
  Lkp_SubGrupo = NovoLookup(Panel_Geral, "Lkp_SubGrupo", "CDGRUPO2", Tb_SubGrupo, "CDGRUPO2", "DESCRICAO");
  Lkp_SubGrupoN2 = NovoLookup(Panel_Geral, "Lkp_SubGrupoN2", "CDGRUPO3", Tb_SubGrupoN2, "CDGRUPO3", "DESCRICAO");
  Lkp_Comissao = NovoLookup(Panel_Geral, "Lkp_Comissao", "CDCOMISSAOPROD", Tb_Comissao, "CDCOMISSAOPROD", "DESCRICAO");
  GroupBox_Impostos = new QGroupBox(QStringLiteral("IMPOSTOS"), Panel_Geral);
  auto* fi = new QFormLayout(GroupBox_Impostos);
  Lkp_ICMS = NovoLookup(GroupBox_Impostos, "Lkp_ICMS", "CDICMS", Tb_ICMS, "CDICMS", "DESCRICAO");
  Lkp_ICMSFora = NovoLookup(GroupBox_Impostos, "Lkp_ICMSFora", "CDICMSFORA", Tb_ICMS, "CDICMS", "DESCRICAO");
  Lkp_IPI = NovoLookup(GroupBox_Impostos, "Lkp_IPI", "CDIPI", Tb_IPI, "CDIPI", "DESCRICAO");
  Lkp_SitTributaria = NovoLookup(GroupBox_Impostos, "Lkp_SitTributaria", "CDSITTRIBUTARIA", Tb_situacaoTributaria,
                                 "CDSITTRIBUTARIA", "DESCRICAO");
  EDIT_REDUCAO_BICMS = NovoEdit(GroupBox_Impostos, "EDIT_REDUCAO_BICMS", "REDUCAO_BICMS");
  fi->addRow(QStringLiteral("ICMS"), Lkp_ICMS);
  fi->addRow(QStringLiteral("ICMS FORA"), Lkp_ICMSFora);
  fi->addRow(QStringLiteral("IPI"), Lkp_IPI);
  fi->addRow(QStringLiteral("SIT. TRIBUTÁRIA"), Lkp_SitTributaria);
  fi->addRow(QStringLiteral("RED. BASE ICMS"), EDIT_REDUCAO_BICMS);
  auto* numero = new QHBoxLayout;
  numero->addWidget(EDIT_NUMORIGINAL, 1);
  numero->addWidget(LB_GeraCodBarras);
  fg->addRow(QStringLiteral("CÓDIGO"), Edit_CODIGO);
  fg->addRow(QStringLiteral("DESCRIÇÃO"), EDIT_DESCRICAO);
  fg->addRow(QStringLiteral("Nº ORIGINAL"), numero);
  fg->addRow(QStringLiteral("UNIDADE"), EDIT_UNIDADE);
  fg->addRow(QStringLiteral("NCM"), EDIT_NCM);
  fg->addRow(QStringLiteral("APLICAÇÃO"), Lkp_Aplicacao);
  fg->addRow(QStringLiteral("FAMÍLIA"), Lkp_Familia);
  fg->addRow(QStringLiteral("GRUPO"), Lkp_Grupo);
  fg->addRow(QStringLiteral("SUB-GRUPO"), Lkp_SubGrupo);
  fg->addRow(QStringLiteral("SUB-GRUPO N2"), Lkp_SubGrupoN2);
  fg->addRow(QStringLiteral("COMISSÃO"), Lkp_Comissao);
  fg->addRow(GroupBox_Impostos);

  EDIT_ESTOQUEPREVISTO = NovoEdit(Panel_Estoque, "EDIT_ESTOQUEPREVISTO", "ESTOQUEPREVISTO");
  EDIT_ESTOQUE = NovoEdit(Panel_Estoque, "EDIT_ESTOQUE", "ESTOQUE");
  EDIT_ESTMEDIO = NovoEdit(Panel_Estoque, "EDIT_ESTMEDIO", "ESTMEDIO");
  EDIT_ESTMIN = NovoEdit(Panel_Estoque, "EDIT_ESTMIN", "ESTMIN");
  EDIT_ESTIDEAL = NovoEdit(Panel_Estoque, "EDIT_ESTIDEAL", "ESTIDEAL");
  EDIT_PRECOCOMPRADO = NovoEdit(Panel_Estoque, "EDIT_PRECOCOMPRADO", "PRECOCOMPRADO");
  EDIT_PRECOCOMPRADO->setReadOnly(true);
  EDIT_PRECOCUSTO = NovoEdit(Panel_Estoque, "EDIT_PRECOCUSTO", "PRECOCUSTO");
  EDIT_PRECOVENDA = NovoEdit(Panel_Estoque, "EDIT_PRECOVENDA", "PRECOVENDA");
  EDIT_PRECOMinimo = NovoEdit(Panel_Estoque, "EDIT_PRECOMinimo", "PRECOMINIMO");
  edit_Lucro = NovoEdit(Panel_Estoque, "edit_Lucro", "MARGEM_LUCRO");
  edit_LucroMinimo = NovoEdit(Panel_Estoque, "edit_LucroMinimo", "MARGEM_LUCROPMIN");
  fe->addRow(QStringLiteral("ESTOQUE DISP"), EDIT_ESTOQUEPREVISTO);
  fe->addRow(QStringLiteral("ESTOQUE"), EDIT_ESTOQUE);
  fe->addRow(QStringLiteral("ESTOQUE MÉDIO"), EDIT_ESTMEDIO);
  fe->addRow(QStringLiteral("ESTOQUE MÍNIMO"), EDIT_ESTMIN);
  fe->addRow(QStringLiteral("ESTOQUE IDEAL"), EDIT_ESTIDEAL);
  fe->addRow(QStringLiteral("PREÇO COMPRA"), EDIT_PRECOCOMPRADO);
  fe->addRow(QStringLiteral("PREÇO CUSTO"), EDIT_PRECOCUSTO);
  fe->addRow(QStringLiteral("PREÇO VENDA"), EDIT_PRECOVENDA);
  fe->addRow(QStringLiteral("PREÇO MÍNIMO"), EDIT_PRECOMinimo);
  fe->addRow(QStringLiteral("% LUCRO"), edit_Lucro);
  fe->addRow(QStringLiteral("% LUCRO PÇ MIN."), edit_LucroMinimo);
  CB_HABILITADO = NovoCheck(Panel_Estoque, "CB_HABILITADO", "HABILITADO", "HABILITADO");
  CB_DIRETO = NovoCheck(Panel_Estoque, "CB_DIRETO", "DIRETO", "DIRETO");
  CB_IMOBILIZADO = NovoCheck(Panel_Estoque, "CB_IMOBILIZADO", "IMOBILIZADO", "IMOBILIZADO");
  CB_USOECONSUMO = NovoCheck(Panel_Estoque, "CB_USOECONSUMO", "USO E CONSUMO", "USOECONSUMO");
  CB_FRACIONADO = NovoCheck(Panel_Estoque, "CB_FRACIONADO", "FRACIONADO", "PAF_FRACIONADO");
  CB_DESCONTOCLIENTEHBL =
      NovoCheck(Panel_Estoque, "CB_DESCONTOCLIENTEHBL", "DESCONTO CLIENTE HABILITADO", "DESCONTOCLIENTEHBL");
  CB_PRECOMINIMOHBL = NovoCheck(Panel_Estoque, "CB_PRECOMINIMOHBL", "PREÇO MÍNIMO HABILITADO", "PRECOMINIMOHBL");
  cb_habilitaGrade = NovoCheck(Panel_Estoque, "cb_habilitaGrade", "HABILITAR GRADE DO PRODUTO", "HABILITAGRADE");
  for (QWidget* w : {CB_HABILITADO, CB_DIRETO, CB_IMOBILIZADO, CB_USOECONSUMO, CB_FRACIONADO, CB_DESCONTOCLIENTEHBL,
                     CB_PRECOMINIMOHBL, cb_habilitaGrade})
    fe->addRow(w);

  // ---- The kit tab.
  auto* lk = new QVBoxLayout(TabSheet_Conjunto);
  Panel_Kit = new plat::Panel(TabSheet_Conjunto);
  Panel_Kit->setObjectName(QStringLiteral("Panel_Kit"));
  lk->addWidget(Panel_Kit, 1);
  auto* kit = new QVBoxLayout(Panel_Kit);
  auto* lancamento = new QGroupBox(QStringLiteral(" Lançamento de Novo Produto ao Kit "), Panel_Kit);
  auto* ll = new QHBoxLayout(lancamento);
  Lkp_CodigoKit = new QLineEdit(lancamento);
  Lkp_CodigoKit->setObjectName(QStringLiteral("Lkp_CodigoKit"));
  EDIT_QUANTIDADEKIT = new QLineEdit(QStringLiteral("0"), lancamento);
  EDIT_QUANTIDADEKIT->setObjectName(QStringLiteral("EDIT_QUANTIDADE"));
  Bt_LancarKit = new QPushButton(QStringLiteral("&Lançar"), lancamento);
  Bt_LancarKit->setObjectName(QStringLiteral("Bt_LancarKit"));
  auto* excluirKit = new QPushButton(QStringLiteral("Excluir Produto"), lancamento);
  ll->addWidget(new QLabel(QStringLiteral("Codigo do Produto"), lancamento));
  ll->addWidget(Lkp_CodigoKit);
  ll->addWidget(new QLabel(QStringLiteral("QUANT."), lancamento));
  ll->addWidget(EDIT_QUANTIDADEKIT);
  ll->addWidget(Bt_LancarKit);
  ll->addWidget(excluirKit);
  kit->addWidget(lancamento);
  Grid_Kit = new plat::StandardDBGrid(Panel_Kit);
  Grid_Kit->setObjectName(QStringLiteral("Grid_Kit"));
  Grid_Kit->setDataSource(NovaFonte(Tb_Kit));
  Grid_Kit->setColumns({{QStringLiteral("CDKIT"), 8, QStringLiteral("CÓDIGO")},
                        {QStringLiteral("QUANTIDADE"), 10, QStringLiteral("QUANT.")}});
  kit->addWidget(Grid_Kit, 1);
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
  Lkp_codigoFicha = new QLineEdit(lancaFicha);
  Lkp_codigoFicha->setObjectName(QStringLiteral("Lkp_codigoFicha"));
  EDIT_QUANTIDADEFICHA = new QLineEdit(QStringLiteral("0"), lancaFicha);
  EDIT_QUANTIDADEFICHA->setObjectName(QStringLiteral("EDIT_QUANTIDADEFICHA"));
  Bt_Lancar = new QPushButton(QStringLiteral("&Lançar"), lancaFicha);
  Bt_Lancar->setObjectName(QStringLiteral("Bt_Lancar"));
  auto* excluirFicha = new QPushButton(QStringLiteral("Excluir Produto"), lancaFicha);
  lfi->addWidget(new QLabel(QStringLiteral("Codigo do Produto"), lancaFicha));
  lfi->addWidget(Lkp_codigoFicha);
  lfi->addWidget(new QLabel(QStringLiteral("QUANTIDADE"), lancaFicha));
  lfi->addWidget(EDIT_QUANTIDADEFICHA);
  lfi->addWidget(Bt_Lancar);
  lfi->addWidget(excluirFicha);
  ficha->addWidget(lancaFicha);
  Grid_FichaTecnica = new plat::StandardDBGrid(Panel_FichaTecnica);
  Grid_FichaTecnica->setObjectName(QStringLiteral("Grid_FichaTecnica"));
  Grid_FichaTecnica->setDataSource(NovaFonte(Tb_FichaTecnica));
  Grid_FichaTecnica->setColumns({{QStringLiteral("CDPRODUTOAUX"), 8, QStringLiteral("CÓDIGO")},
                                 {QStringLiteral("QUANT"), 10, QStringLiteral("QUANTIDADE")}});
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
  connect(EDIT_PRECOCUSTO, &QLineEdit::textEdited, this, [this] { EDIT_PRECOCUSTOChange(); });
  connect(edit_Lucro, &QLineEdit::textEdited, this, [this] { edit_LucroChange(); });
  connect(edit_LucroMinimo, &QLineEdit::textEdited, this, [this] { edit_LucroMinimoChange(); });
  connect(EDIT_PRECOVENDA, &QLineEdit::textEdited, this, [this] { EDIT_PRECOVENDAChange(); });
  connect(EDIT_PRECOMinimo, &QLineEdit::textEdited, this, [this] { EDIT_PRECOMinimoChange(); });

  // ---- The register popups: each adds one row in its register, then the list is read again.
  const struct {
    plat::DBLookupCombo* lookup;
    const char* nome;
    const char* caption;
    const char* classe;
    plat::ClientDataSet* lista;
  } popups[] = {
      {Lkp_Aplicacao, "CadastrarAplicacaoProduto", "Cadastrar Aplicação", "TFrmCadAplicacao", &Tb_Aplicacao},
      {Lkp_Familia, "CadastrarFamiliaProduto", "Cadastrar Tipo de Familia", "TFrmCadFamilia", &Tb_familia},
      {Lkp_Grupo, "CadastrarGrupoProduto", "Cadastar Grupo", "TFrmCadGrupoN1", &TB_GRUPO},
      {Lkp_SubGrupo, "CadastrarSubGrupoProduto", "Cadastar Sub-Grupo N1", "TFrmCadGrupoN2", &Tb_SubGrupo},
      {Lkp_SubGrupoN2, "CadastrarSubGrupoN2Produto", "Cadastar Sub-Grupo N2", "TFrmCadGrupoN3", &Tb_SubGrupoN2},
      {Lkp_Comissao, "CadastrarComissaoProduto", "Cadastrar Comissão", "TFrmCadComissaoProduto", &Tb_Comissao},
      {Lkp_ICMS, "CadastrarICMSProduto", "Cadastrar ICMS", "TFrmCadICMS", &Tb_ICMS},
      {Lkp_ICMSFora, "CadastrarICMSForaProduto", "Cadastrar ICMS", "TFrmCadICMS", &Tb_ICMS},
      {Lkp_IPI, "CadastrarIPIProduto", "Cadastrar IPI", "TFrmCadIPI", &Tb_IPI},
      {Lkp_SitTributaria, "CadastrarSitTributariaProduto", "Cadastrar Situação Tributaria", "TFrmCadSituacaoTributaria",
       &Tb_situacaoTributaria},
  };
  for (const auto& p : popups) {
    auto* menu = new QMenu(p.lookup);
    QAction* item = menu->addAction(QStringLiteral("  ") + QString::fromUtf8(p.caption) + QStringLiteral("  "));
    item->setObjectName(QString::fromLatin1(p.nome));
    const QString classe = QString::fromLatin1(p.classe);
    plat::ClientDataSet* lista = p.lista;
    connect(item, &QAction::triggered, this, [classe, lista] {
      if (!InsereRegistroPorDialogo(classe)) return;
      lista->Close();
      lista->Open();
    });
    p.lookup->setContextMenuPolicy(Qt::CustomContextMenu);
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
  AbreSubRegistros();
  FiltroProdutoAtual.clear();
  HabilitaPaineis(false);
  PageControl->setActivePage(TabSheet_Consulta);
  PageControl_Dados->setCurrentWidget(TabSheet_DadosGerais);
  AplicaSwitches();
  PintaComCorDoTema({Painel_Dados}, QStringLiteral("ESCURO"));
}

TFrmCadProduto::~TFrmCadProduto() {
  for (plat::ClientDataSet* ds : {&Tb_ProdutoGrade, &Tb_Similaridade, &Tb_conjugado, &Tb_PrecoProduto}) {
    ds->AfterInsert = nullptr;
    ds->AfterPost = nullptr;
  }
  Tb_conjugado.AfterScroll = nullptr;
}

void TFrmCadProduto::ApagaConjugado(int Par) {
  const plat::Value produto = Tb_Produto.FieldByName(QStringLiteral("CDPRODUTO")).AsValue();
  plat::TransactionScope exclusao(*Conexao());
  const char* apaga = "DELETE FROM CONJUGADO WHERE CDPRODUTO = :PCDPRODUTO AND CDPRODUTOCONJUGADO = :PCDPRODUTOCONJUGADO";
  Conexao()->execute(apaga, {{"PCDPRODUTO", Par}, {"PCDPRODUTOCONJUGADO", produto}});
  Conexao()->execute(apaga, {{"PCDPRODUTO", produto}, {"PCDPRODUTOCONJUGADO", Par}});
  exclusao.commit();
}

void TFrmCadProduto::TbConjugadoAfterPost() {
  const plat::Value par = Tb_conjugado.FieldByName(QStringLiteral("CDPRODUTOCONJUGADO")).AsValue();
  const plat::Value anterior = parLido_;
  parLido_ = par;
  // the partner of a stored pair changed: the old pair goes from the database at once
  if (!anterior.isNull() && !(anterior == par) && Tb_conjugado.RecordUpdateStatus() != plat::UpdateStatus::Inserted)
    ApagaConjugado(int(anterior.asInt()));
  if (par.isNull()) {
    Tb_conjugado.Delete();
    return;
  }
  if (!Conexao()->queryOne("SELECT CDPRODUTO FROM PRODUTO WHERE CDPRODUTO = :PCDPRODUTO", {{"PCDPRODUTO", par}})) {
    plat::ShowWarning(QStringLiteral("O codigo do produto conjugado não existe! "));
    Tb_conjugado.Delete();
  }
}

bool TFrmCadProduto::MostraSubRegistro(const QString& Classe, const QString& SemDescricao) {
  if (!SemDescricao.isEmpty() && ControleVazio(EDIT_DESCRICAO)) {
    plat::ShowInformation(SemDescricao);
    return false;
  }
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

void TFrmCadProduto::Bt_GradeProdutoClick() {
  if (!EstaEditando(Tb_Produto)) Tb_Produto.Edit();
  QWidget* dialogo = Formulario(QStringLiteral("TFrmInsereGradeProduto"));
  if (!dialogo) dialogo = CriaFormulario(QStringLiteral("TFrmInsereGradeProduto"));
  if (auto* grade = qobject_cast<TFrmInsereGradeProduto*>(dialogo)) {
    grade->ModoEdicaoGrade = 1;
    grade->CdProdutoGrade = Tb_Produto.FieldByName(QStringLiteral("CDPRODUTO")).AsInteger();
    plat::ShowModal(grade);
  }
}

plat::DBEdit* TFrmCadProduto::NovoEdit(QWidget* Pai, const char* Nome, const char* Campo, int Largura) {
  auto* e = new plat::DBEdit(Pai);
  e->setObjectName(QString::fromLatin1(Nome));
  e->setDataSource(DtsCadastro);
  e->setDataField(QString::fromLatin1(Campo));
  e->setCharCase(plat::CharCase::Upper);
  if (Largura > 0) e->setMaxLength(Largura);
  return e;
}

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
  auto* c = new plat::DBCheckBox(QString::fromUtf8(Texto), Pai);
  c->setObjectName(QString::fromLatin1(Nome));
  c->setDataSource(DtsCadastro);
  c->setDataField(QString::fromLatin1(Campo));
  return c;
}

QString TFrmCadProduto::LeSwitch(const char* Nome) const {
  return FrmPrincipal ? FrmPrincipal->LeConfigUsa(QString::fromLatin1(Nome)) : QString();
}

bool TFrmCadProduto::Ligado(const char* Nome) const { return LeSwitch(Nome) == QLatin1String("S"); }

void TFrmCadProduto::AbreTabelasAuxiliares() {
  for (plat::ClientDataSet* ds : {&Tb_Comissao, &Tb_ICMS, &Tb_IPI, &Tb_situacaoTributaria, &TB_CFOP, &TB_GRUPO,
                                  &Tb_SubGrupo, &Tb_SubGrupoN2, &Tb_Aplicacao, &Tb_familia})
    ds->Open();
}

void TFrmCadProduto::AplicaSwitches() {
  const bool master = UsuarioMaster == QLatin1String("S");
  ObrigaAplicacao = Ligado("Produto_Obriga_aplicacao");
  ObrigaFamilia = Ligado("Produto_Obriga_familia");
  ObrigaGrupo = Ligado("Produto_Obriga_grupo");
  ObrigaSubgrupo = Ligado("Produto_Obriga_Subgrupo");
  ObrigaNCM = Ligado("Produto_Obriga_NCM");
  ObrigaUnidade = Ligado("Produto_Obriga_Unidade");
  ObrigaImpostos = Ligado("Produto_panel_impostos");
  ObrigaNumOriginal = Ligado("Produto_label_obriga_num_original");
  PrecoCustoCriptografado = Ligado("Produto_precocusto_criptografado");
  const struct {
    const char* chave;
    QWidget* controle;
  } visiveis[] = {
      {"Produto_Panel_aplicacao", Lkp_Aplicacao},      {"Produto_Panel_familia", Lkp_Familia},
      {"Produto_Panel_grupo", Lkp_Grupo},              {"Produto_Panel_subgrupo", Lkp_SubGrupo},
      {"Produto_Panel_subgrupoN2", Lkp_SubGrupoN2},    {"Produto_Pn_Estoque_Disp", EDIT_ESTOQUEPREVISTO},
      {"Produto_Pn_Estoque", EDIT_ESTOQUE},            {"Produto_Pn_Estoque_Medio", EDIT_ESTMEDIO},
      {"Produto_Pn_Estoque_Minimo", EDIT_ESTMIN},      {"Produto_Pn_Estoque_Ideal", EDIT_ESTIDEAL},
      {"Produto_Pn_Preco_Compra", EDIT_PRECOCOMPRADO}, {"Produto_Pn_Preco_Venda", EDIT_PRECOVENDA},
      {"Produto_Pn_Preco_Minimo", EDIT_PRECOMinimo},   {"Produto_Pn_Preco_Custo", EDIT_PRECOCUSTO},
      {"Produto_Pn_Produto_Habilitado", CB_HABILITADO}, {"Produto_Pn_Produto_Direto", CB_DIRETO},
      {"Produto_Pn_Produto_Imobilizado", CB_IMOBILIZADO}, {"Produto_Pn_Produto_Imobilizado", CB_USOECONSUMO},
      {"Produto_Pn_Produto_fracionado", CB_FRACIONADO}, {"Produto_Groupbox_Grade", cb_habilitaGrade},
      {"Produto_Pn_Desc_Cliente_Habilitado", CB_DESCONTOCLIENTEHBL},
      {"Produto_Pn_Preco_Min_Habilitado", CB_PRECOMINIMOHBL}, {"Produto_GroupBox_Comissao_produto", Lkp_Comissao},
      {"Produto_panel_impostos", GroupBox_Impostos},
  };
  for (const auto& v : visiveis) {
    v.controle->setVisible(Ligado(v.chave));
    if (auto* f = qobject_cast<QFormLayout*>(v.controle->parentWidget()->layout()))
      if (QWidget* rotulo = f->labelForField(v.controle)) rotulo->setVisible(Ligado(v.chave));
  }
  // What may be typed.
  EDIT_ESTMEDIO->setReadOnly(!Ligado("Produto_Estoque_medio_mexe"));
  EDIT_ESTMIN->setReadOnly(!Ligado("Produto_Estoque_minimo_mexe"));
  const bool estoque = Ligado("Produto_Estoque_mexe") && master;
  EDIT_ESTOQUEPREVISTO->setReadOnly(!estoque);
  EDIT_ESTOQUE->setReadOnly(!estoque);
  EDIT_PRECOVENDA->setReadOnly(!(Ligado("Produto_preco_venda_mexe") || master));
  EDIT_PRECOMinimo->setReadOnly(!(Ligado("Produto_preco_minimo_mexe") || master));
  EDIT_PRECOCUSTO->setReadOnly(!(Ligado("Produto_preco_custo_mexe") || master));
  if (PrecoCustoCriptografado) {
    EDIT_PRECOCUSTO->setDataField(QStringLiteral("PRECOCUSTO_CRIPTOGRAFADO"));
    EDIT_PRECOCUSTO->setReadOnly(true);
  }
  // Individual margins.
  UsaMargemIndividual = FrmPrincipal && FrmPrincipal->Tb_Configuracao.Active() &&
                        FrmPrincipal->Tb_Configuracao.FieldByName(QStringLiteral("USA_MARGEM_LUCRO_INDIVID_PROD")).AsString() ==
                            QLatin1String("S");
  GroupBox_Margem->setVisible(UsaMargemIndividual);
  edit_Lucro->setVisible(UsaMargemIndividual);
  edit_LucroMinimo->setVisible(UsaMargemIndividual);
  if (UsaMargemIndividual) TotalizaMargemLucro();
  // The first search box searches by code.
  if (Ligado("Escolhe_Produto_CODIGO_Primeiro")) Lb_BuscaNum->setText(QStringLiteral("CODIGO"));
  // The kit and technical-sheet tabs.
  if (Ligado("Produto_TabSheet_Conjuto")) {
    PageControl_Dados->addTab(TabSheet_Conjunto, QStringLiteral("Conjunto (Kit)  "));
    Tb_ProdutoKit.Open();
  }
  if (Ligado("Produto_TabSheet_FichaTecnica")) {
    PageControl_Dados->addTab(TabSheet_FichaTecnica, QStringLiteral("Ficha Técnica  "));
    Tb_ProdutoFichaTecnica.Open();
  }
  Edit_CODIGO->setEnabled(Ligado("Produto_Habl_inserir_codigo"));
}

std::vector<plat::ClientDataSet*> TFrmCadProduto::SubRegistros() {
  return {&Tb_ProdutoGrade, &Tb_Similaridade, &Tb_PrecoProduto, &Tb_FichaTecnica, &Tb_Kit};
}

void TFrmCadProduto::AbreSubRegistros() {
  const plat::Value codigo =
      Tb_Produto.Active() && !Tb_Produto.IsEmpty() ? Tb_Produto.FieldByName(QStringLiteral("CDPRODUTO")).AsValue() : plat::Value();
  for (plat::ClientDataSet* ds : {&Tb_ProdutoGrade, &Tb_Similaridade, &Tb_conjugado, &Tb_PrecoProduto, &Tb_FichaTecnica, &Tb_Kit}) {
    if (ds->Active()) {
      ds->CancelUpdates();
      ds->Close();
    }
    ds->ParamByName(QStringLiteral("PCDPRODUTO")) = codigo.isNull() ? plat::Value(-1) : codigo;
    ds->Open();
  }
}

void TFrmCadProduto::AbreKit() {
  if (Tb_Kit.Active()) {
    Tb_Kit.CancelUpdates();
    Tb_Kit.Close();
  }
  Tb_Kit.ParamByName(QStringLiteral("PCDPRODUTO")) = Tb_Produto.FieldByName(QStringLiteral("CDPRODUTO")).AsValue();
  Tb_Kit.Open();
}

void TFrmCadProduto::AbreFichaTecnica() {
  if (Tb_FichaTecnica.Active()) {
    Tb_FichaTecnica.CancelUpdates();
    Tb_FichaTecnica.Close();
  }
  Tb_FichaTecnica.ParamByName(QStringLiteral("PCDPRODUTO")) = Tb_Produto.FieldByName(QStringLiteral("CDPRODUTO")).AsValue();
  Tb_FichaTecnica.Open();
}

void TFrmCadProduto::HabilitaPaineis(bool Habilita) {
  for (QWidget* p : {static_cast<QWidget*>(Panel_Geral), static_cast<QWidget*>(Panel_Estoque),
                     static_cast<QWidget*>(Panel_Kit), static_cast<QWidget*>(Panel_FichaTecnica)})
    p->setEnabled(Habilita);
}

void TFrmCadProduto::TbCadastroAfterScroll() {
  if (!EstaEditando(Tb_Produto)) AbreSubRegistros();
  TFrmCadastroBase::TbCadastroAfterScroll();
}

void TFrmCadProduto::formKeyDown(plat::FormKey& Key) {
  // Enter in each tab's quantity launches that tab's line (not the other tab's).
  if (Key.isEnter() && (EDIT_QUANTIDADEKIT->hasFocus() || EDIT_QUANTIDADEFICHA->hasFocus())) {
    Key.handled = true;
    if (EDIT_QUANTIDADEKIT->hasFocus())
      Bt_LancarKitClick();
    else
      Bt_LancarClick();
    return;
  }
  TFrmCadastroBase::formKeyDown(Key);
}

void TFrmCadProduto::formActivate() {
  if (Editando()) {
    if (isMdiChild()) EDIT_DESCRICAO->setFocus();
  } else if (PageControl->activePage() == TabSheet_Consulta) {
    Edit_BUsCANUM->setFocus();
  }
}

void TFrmCadProduto::AdicionarClick() {
  HabilitaPaineis(true);
  PageControl_Dados->setCurrentWidget(TabSheet_DadosGerais);
  TFrmCadastroBase::AdicionarClick();  // the code from INCREMENTA_PRODUTO, the editing state
  AbreSubRegistros();
  auto campo = [this](const char* nome) -> plat::Field& { return Tb_Produto.FieldByName(QString::fromLatin1(nome)); };
  for (const char* c : {"ESTOQUE", "ESTMEDIO", "ESTOQUEPREVISTO", "ESTMIN", "ESTIDEAL", "PRECOVENDA", "PRECOCUSTO",
                        "REDUCAO_BICMS"})
    campo(c).SetAsDecimal(Decimal(0));
  campo("PRECOMINIMO").SetAsDecimal(Decimal::fromString("0.01"));
  campo("DESCONTOCLIENTEHBL").SetAsString(QStringLiteral("S"));
  campo("PRECOMINIMOHBL").SetAsString(QStringLiteral("N"));
  campo("HABILITADO").SetAsString(QStringLiteral("S"));
  campo("DIRETO").SetAsString(QStringLiteral("N"));
  campo("IMOBILIZADO").SetAsString(QStringLiteral("N"));
  CodigoEmEdicao = -1;
  estoqueLido_ = plat::Value();
  estoqueFiscalLido_ = plat::Value();
  if (FrmPrincipal && FrmPrincipal->VersaoCompacta) {
    campo("CDICMS").SetAsInteger(6);
    campo("CDICMSFORA").SetAsInteger(6);
    campo("CDIPI").SetAsInteger(1);
    campo("CDSITTRIBUTARIA").SetAsInteger(3);
  }
  if (LeSwitch("Produto_label_obriga_num_original") == QLatin1String("N"))
    campo("NUMORIGINAL").SetAsString(campo("CDPRODUTO").AsString());
  if (isMdiChild()) (Edit_CODIGO->isEnabled() ? static_cast<QWidget*>(Edit_CODIGO) : EDIT_DESCRICAO)->setFocus();
}

void TFrmCadProduto::AlterarClick() {
  if (Tb_Produto.IsEmpty()) {
    plat::ShowError(MensagemBancoVazio);
    return;
  }
  TFrmCadastroBase::AlterarClick();
  HabilitaPaineis(true);
  CodigoEmEdicao = Tb_Produto.FieldByName(QStringLiteral("CDPRODUTO")).AsInteger();
  estoqueLido_ = Tb_Produto.FieldByName(QStringLiteral("ESTOQUEPREVISTO")).AsValue();
  estoqueFiscalLido_ = Tb_Produto.FieldByName(QStringLiteral("ESTOQUE")).AsValue();
  AbreKit();
  AbreFichaTecnica();
}

void TFrmCadProduto::Edit_CODIGOExit() {
  if (CancelamentoEmCurso || !EstaEditando(Tb_Produto)) return;
  const QString texto = Edit_CODIGO->text().trimmed();
  bool numero = false;
  const int codigo = texto.toInt(&numero);
  if (!numero || codigo == CodigoEmEdicao) return;
  const auto outro = Conexao()->queryOne("SELECT DESCRICAO, CDPRODUTO FROM PRODUTO WHERE CDPRODUTO = :pCDPRODUTO",
                                         {{"pCDPRODUTO", codigo}});
  if (!outro) return;
  plat::ShowError(kCodigoExistente + (*outro)["DESCRICAO"].asString());
  Edit_CODIGO->setFocus();
}

void TFrmCadProduto::EDIT_NUMORIGINALExit() {
  if (!ObrigaNumOriginal || CancelamentoEmCurso || !EstaEditando(Tb_Produto)) return;
  const QString numero = EDIT_NUMORIGINAL->text();
  if (numero.isEmpty()) {
    plat::ShowInformation(QStringLiteral("Digite o Número Original?"));
    return;
  }
  const auto outro = Conexao()->queryOne(
      "SELECT DESCRICAO FROM PRODUTO WHERE NUMORIGINAL = :PNUMORIGINAL AND CDPRODUTO <> :PCDPRODUTO",
      {{"PNUMORIGINAL", numero}, {"PCDPRODUTO", Tb_Produto.FieldByName(QStringLiteral("CDPRODUTO")).AsValue()}});
  if (!outro) return;
  const QString cr2(2, QChar(13));
  if (!plat::AskYesNo(QStringLiteral("Número Original já existente no Produto : ") + cr2 + (*outro)["DESCRICAO"].asString() +
                      cr2 + QStringLiteral("Deseja Continuar o Cadastro? ")))
    CancelarClick();
}

void TFrmCadProduto::LB_GeraCodBarrasClick() {
  // The bar code needs the shop's company prefix, a setting of the installation not kept yet.
}

Decimal TFrmCadProduto::Custo() const {
  return Tb_Produto.FieldByName(QStringLiteral("PRECOCUSTO")).AsDecimal().rounded(2, Rounding::HalfEven);
}

void TFrmCadProduto::EDIT_PRECOCUSTOChange() {
  if (!EDIT_PRECOCUSTO->hasFocus() || !UsaMargemIndividual || PrecoCustoCriptografado) return;
  const auto digitado = LeValorDigitado(EDIT_PRECOCUSTO->text());
  if (!digitado) return;
  const Decimal c = digitado->rounded(2, Rounding::HalfEven);
  Tb_Produto.FieldByName(QStringLiteral("PRECOVENDA"))
      .SetAsDecimal(Preco(c * FatorMargem(Tb_Produto.FieldByName(QStringLiteral("MARGEM_LUCRO")).AsDecimal())));
  Tb_Produto.FieldByName(QStringLiteral("PRECOMINIMO"))
      .SetAsDecimal(Preco(c * FatorMargem(Tb_Produto.FieldByName(QStringLiteral("MARGEM_LUCROPMIN")).AsDecimal())));
}

void TFrmCadProduto::PrecoPelaMargem(QLineEdit* EditMargem, const QString& CampoPreco) {
  if (!EditMargem->hasFocus()) return;
  const auto margem = LeValorDigitado(EditMargem->text());
  if (!margem) return;
  Tb_Produto.FieldByName(CampoPreco).SetAsDecimal(Preco(Custo() * FatorMargem(*margem)));
}

void TFrmCadProduto::MargemPeloPreco(QLineEdit* EditPreco, const QString& CampoMargem) {
  if (!EditPreco->hasFocus() || Tb_Produto.FieldByName(QStringLiteral("PRECOCUSTO")).AsDecimal().sign() <= 0) return;
  const auto preco = LeValorDigitado(EditPreco->text());
  // a cost that rounds to 0.00 gives no margin (nothing to divide by)
  if (!preco || Custo().isZero()) return;
  // (price - cost) / cost x 100, at the scale of the margin columns (2 digits), half away from zero
  Tb_Produto.FieldByName(CampoMargem)
      .SetAsDecimal(((*preco - Custo()) * 100).divide(Custo(), 2, Rounding::HalfAwayFromZero));
}

void TFrmCadProduto::edit_LucroChange() { PrecoPelaMargem(edit_Lucro, QStringLiteral("PRECOVENDA")); }
void TFrmCadProduto::edit_LucroMinimoChange() { PrecoPelaMargem(edit_LucroMinimo, QStringLiteral("PRECOMINIMO")); }
void TFrmCadProduto::EDIT_PRECOVENDAChange() { MargemPeloPreco(EDIT_PRECOVENDA, QStringLiteral("MARGEM_LUCRO")); }
void TFrmCadProduto::EDIT_PRECOMinimoChange() { MargemPeloPreco(EDIT_PRECOMinimo, QStringLiteral("MARGEM_LUCROPMIN")); }

void TFrmCadProduto::BuscaProdutos(const QString& Sql, const QString& Parametro, const QString& Texto,
                                   QLineEdit* OutraBusca) {
  Tb_Produto.Close();
  Tb_Produto.SetCommandText(Sql);
  if (!Parametro.isEmpty()) Tb_Produto.ParamByName(Parametro) = Texto + QLatin1Char('%');
  Tb_Produto.Open();
  OutraBusca->clear();
  if (!Tb_Produto.IsEmpty()) Grid->setFocus();
}

void TFrmCadProduto::Edit_BUsCANUMKeyPress() {
  const QString texto = Edit_BUsCANUM->text();
  if (texto.isEmpty()) return;
  if (Lb_BuscaNum->text() == QLatin1String("CODIGO"))
    BuscaProdutos(QStringLiteral("SELECT * FROM PRODUTO WHERE CAST(CDPRODUTO AS VARCHAR(12)) LIKE :PTEXTO ORDER BY CDPRODUTO"),
                  QStringLiteral("PTEXTO"), texto, EDIT_BUSCANome);
  else
    BuscaProdutos(QStringLiteral("SELECT * FROM PRODUTO WHERE NUMORIGINAL LIKE :PTEXTO ORDER BY NUMORIGINAL"),
                  QStringLiteral("PTEXTO"), texto, EDIT_BUSCANome);
}

void TFrmCadProduto::EDIT_BUSCANomeKeyPress() {
  const QString texto = EDIT_BUSCANome->text();
  if (!texto.isEmpty())
    BuscaProdutos(QStringLiteral("SELECT * FROM PRODUTO WHERE DESCRICAO LIKE :PDESCRICAO ORDER BY DESCRICAO"),
                  QStringLiteral("PDESCRICAO"), texto, Edit_BUsCANUM);
  else if (plat::AskYesNo(QStringLiteral("Deseja buscar todos os produtos?")))
    BuscaProdutos(QStringLiteral("SELECT * FROM PRODUTO ORDER BY CDPRODUTO"), QString(), QString(), Edit_BUsCANUM);
}

void TFrmCadProduto::TotalizaMargemLucro() {
  const auto r = Conexao()->queryOne(
      "SELECT COUNT(*) AS QUANT, SUM(MARGEM_LUCRO) AS LUCRO, SUM(MARGEM_LUCROPMIN) AS LUCROPMIN FROM PRODUTO");
  const std::int64_t quant = r ? (*r)["QUANT"].asInt() : 0;
  Lb_ProdutosCadastrados->setText(QStringLiteral("PRODUTOS CADASTRADOS: %1").arg(quant));
  auto media = [&](const char* coluna) {
    if (quant == 0) return Decimal(0);
    return (*r)[coluna].asDecimal().divide(Decimal(static_cast<long long>(quant)), 2, Rounding::HalfAwayFromZero);
  };
  Lb_LucroGeral->setText(QStringLiteral("% LUCRO GERAL: ") + QString::fromStdString(media("LUCRO").toBr(2)));
  Lb_LucroGeralPMin->setText(QStringLiteral("% LUCRO GERAL PÇ MIN.: ") + QString::fromStdString(media("LUCROPMIN").toBr(2)));
}

void TFrmCadProduto::Bt_TotalizaMagemLucroClick() { TotalizaMargemLucro(); }

bool TFrmCadProduto::CamposObrigatoriosOk() {
  const struct {
    bool obrigatorio;
    QWidget* controle;
  } itens[] = {{ObrigaAplicacao, Lkp_Aplicacao}, {ObrigaGrupo, Lkp_Grupo},           {ObrigaSubgrupo, Lkp_SubGrupo},
               {ObrigaFamilia, Lkp_Familia},     {ObrigaNumOriginal, EDIT_NUMORIGINAL}, {ObrigaImpostos, Lkp_IPI},
               {ObrigaImpostos, Lkp_ICMS},       {ObrigaImpostos, Lkp_ICMSFora},       {ObrigaImpostos, Lkp_SitTributaria}};
  for (const auto& i : itens)
    if (i.obrigatorio && ControleVazio(i.controle)) return false;
  if (ObrigaImpostos && Tb_Produto.FieldByName(QStringLiteral("REDUCAO_BICMS")).AsDecimal().sign() < 0) return false;
  if (ObrigaNCM && ControleVazio(EDIT_NCM)) return false;
  if (ObrigaUnidade && ControleVazio(EDIT_UNIDADE)) return false;
  return !ControleVazio(EDIT_DESCRICAO);
}

void TFrmCadProduto::GravaConjugados() {
  plat::Connection& c = *Conexao();
  const plat::Value produto = Tb_Produto.FieldByName(QStringLiteral("CDPRODUTO")).AsValue();
  Tb_conjugado.DisableControls();
  for (Tb_conjugado.First(); !Tb_conjugado.Eof(); Tb_conjugado.Next()) {
    const plat::Value par = Tb_conjugado.FieldByName(QStringLiteral("CDPRODUTOCONJUGADO")).AsValue();
    if (par.isNull()) continue;
    const char* apaga = "DELETE FROM CONJUGADO WHERE CDPRODUTO = :PCDPRODUTO AND CDPRODUTOCONJUGADO = :PCDPRODUTOCONJUGADO";
    const char* insere = "INSERT INTO CONJUGADO (CDCONJUGADO, CDPRODUTO, CDPRODUTOCONJUGADO) "
                         "VALUES (:PCDCONJUGADO, :PCDPRODUTO, :PCDPRODUTOCONJUGADO)";
    c.execute(apaga, {{"PCDPRODUTO", par}, {"PCDPRODUTOCONJUGADO", produto}});
    c.execute(apaga, {{"PCDPRODUTO", produto}, {"PCDPRODUTOCONJUGADO", par}});
    for (const auto& [de, para] : {std::pair{par, produto}, std::pair{produto, par}}) {
      const plat::Value chave = c.execute("EXECUTE PROCEDURE INCREMENTA_CONJUGADO").outputs["CODIGO"];
      c.execute(insere, {{"PCDCONJUGADO", chave}, {"PCDPRODUTO", de}, {"PCDPRODUTOCONJUGADO", para}});
    }
  }
  Tb_conjugado.EnableControls();
}

void TFrmCadProduto::GravarClick() {
  const bool habilitado = CB_HABILITADO->isChecked();
  // A disabled product skips the required items, but never its description.
  if (habilitado ? !CamposObrigatoriosOk() : ControleVazio(EDIT_DESCRICAO)) {
    plat::ShowInformation(kObrigatorios);
    return;
  }
  if (!EstaEditando(Tb_Produto)) Tb_Produto.Edit();
  auto campo = [this](const char* nome) -> plat::Field& { return Tb_Produto.FieldByName(QString::fromLatin1(nome)); };
  campo("VALLUCRO").SetAsDecimal(
      (campo("PRECOVENDA").AsDecimal() - campo("PRECOCUSTO").AsDecimal()).rounded(2, Rounding::HalfAwayFromZero));
  if (EstaEditando(Tb_Kit)) Tb_Kit.Post();
  campo("CONTEMKIT").SetAsString(Tb_Kit.RecordCount() > 0 ? QStringLiteral("S") : QStringLiteral("N"));
  Tb_Produto.Post();
  for (plat::ClientDataSet* ds : SubRegistros())
    if (EstaEditando(*ds)) ds->Post();
  if (EstaEditando(Tb_conjugado)) Tb_conjugado.Post();
  // A stock typed over an existing product is stored without a context: its history row has no kind.
  const bool estoqueDigitado =
      Tb_Produto.RecordUpdateStatus() == plat::UpdateStatus::Modified &&
      (!(campo("ESTOQUEPREVISTO").AsValue() == estoqueLido_) || !(campo("ESTOQUE").AsValue() == estoqueFiscalLido_));
  bool gravado = false;
  try {
    plat::TransactionScope gravacao(*Conexao());
    if (estoqueDigitado) LimpaMovimentacaoProduto(*Conexao(), campo("CDPRODUTO").AsInteger());
    gravado = Tb_Produto.ApplyUpdates().ok();
    for (plat::ClientDataSet* ds : SubRegistros())
      if (gravado && ds->UpdatesPending()) gravado = ds->ApplyUpdates().ok();
    if (gravado) {
      GravaConjugados();
      gravacao.commit();
    }
  } catch (const plat::DbError&) {
    gravado = false;
  }
  if (!gravado) {
    // Nothing was stored: everything typed stays, in edit, to be corrected and saved again.
    plat::ShowWarning(MensagemFalhaGravacao);
    Tb_Produto.Edit();
    return;
  }
  MostraCustos(QStringLiteral("Botao_Gravar"));
  Tb_conjugado.CancelUpdates();
  Tb_conjugado.Close();
  Tb_conjugado.Open();
  HabilitaPaineis(false);
  EstadoNavegacao();
}

void TFrmCadProduto::CancelarClick() {
  CancelamentoEmCurso = true;
  Tb_Produto.Cancel();
  // A product whose save was refused is still among the unapplied changes: it goes too.
  Tb_Produto.CancelUpdates();
  AbreSubRegistros();
  HabilitaPaineis(false);
  EstadoNavegacao();
  CancelamentoEmCurso = false;
}

void TFrmCadProduto::DeletarClick() {
  if (Tb_Produto.IsEmpty()) {
    plat::ShowError(MensagemBancoVazio);
    return;
  }
  if (!plat::AskYesNo(PerguntaDeletaRegistro)) return;
  const plat::Value codigo = Tb_Produto.FieldByName(QStringLiteral("CDPRODUTO")).AsValue();
  bool apagado = false;
  try {
    plat::TransactionScope exclusao(*Conexao());
    for (const char* sql : {"DELETE FROM PRECO_PRODUTO WHERE CDPRODUTO = :PCDPRODUTO",
                            "DELETE FROM PRODUTO_KIT WHERE CDPRODUTO = :PCDPRODUTO",
                            "DELETE FROM FICHATECNICA WHERE CDPRODUTO = :PCDPRODUTO"})
      Conexao()->execute(sql, {{"PCDPRODUTO", codigo}});
    Tb_Produto.Delete();
    apagado = Tb_Produto.ApplyUpdates().ok();
    if (apagado) exclusao.commit();
  } catch (const plat::DbError&) {
    apagado = false;
  }
  if (!apagado) {
    Tb_Produto.CancelUpdates();
    plat::ShowWarning(MensagemFalhaGravacao);
  }
  AbreSubRegistros();
}

void TFrmCadProduto::LancaLinha(plat::ClientDataSet& Linhas, const QString& CampoItem, int Item,
                                const QString& CampoQuantidade, const Decimal& Quantidade) {
  // A line of the same item takes the quantity; otherwise a new line of the product.
  if (Linhas.Locate(CampoItem, Item)) {
    Linhas.Edit();
    Linhas.FieldByName(CampoQuantidade).SetAsDecimal(Linhas.FieldByName(CampoQuantidade).AsDecimal() + Quantidade);
  } else {
    Linhas.Append();
    Linhas.FieldByName(QStringLiteral("CDPRODUTO")).SetValue(Tb_Produto.FieldByName(QStringLiteral("CDPRODUTO")).AsValue());
    Linhas.FieldByName(CampoItem).SetAsInteger(Item);
    Linhas.FieldByName(CampoQuantidade).SetAsDecimal(Quantidade);
  }
  Linhas.Post();
}

void TFrmCadProduto::Bt_LancarKitClick() {
  const QString texto = Lkp_CodigoKit->text().trimmed();
  bool numero = false;
  const int membro = texto.toInt(&numero);
  if (numero && membro == Tb_Produto.FieldByName(QStringLiteral("CDPRODUTO")).AsInteger()) {
    plat::ShowInformation(kKitProprio);
    return;
  }
  const auto quantidade = LeValorDigitado(EDIT_QUANTIDADEKIT->text());
  const bool oferecido = numero && Tb_ProdutoKit.Active() &&
                         !Tb_ProdutoKit.Lookup(QStringLiteral("CDPRODUTO"), {membro}, QStringLiteral("CDPRODUTO")).isNull();
  if (!oferecido || !quantidade || quantidade->isZero()) {
    plat::ShowInformation(kKitIncompleto);
    return;
  }
  if (!EstaEditando(Tb_Produto)) Tb_Produto.Edit();
  LancaLinha(Tb_Kit, QStringLiteral("CDKIT"), membro, QStringLiteral("QUANTIDADE"), *quantidade);
  Lkp_CodigoKit->clear();
  EDIT_QUANTIDADEKIT->setText(QStringLiteral("0"));
  Lkp_CodigoKit->setFocus();
}

void TFrmCadProduto::BitBtn1Click() {
  if (Tb_Kit.IsEmpty()) return;
  if (!plat::AskYesNo(QStringLiteral("Deseja realmente excluir esse item do Kit?"))) return;
  Tb_Kit.Delete();
}

void TFrmCadProduto::Bt_LancarClick() {
  bool numero = false;
  const int material = Lkp_codigoFicha->text().trimmed().toInt(&numero);
  const auto quantidade = LeValorDigitado(EDIT_QUANTIDADEFICHA->text());
  const bool existe = numero && Tb_ProdutoFichaTecnica.Active() &&
                      !Tb_ProdutoFichaTecnica.Lookup(QStringLiteral("CDPRODUTOALMAX"), {material}, QStringLiteral("CDPRODUTOALMAX"))
                           .isNull();
  if (!existe || !quantidade || quantidade->isZero()) {
    plat::ShowInformation(QStringLiteral("[Produto] ou [Quantidade] não escolhido!"));
    return;
  }
  if (!EstaEditando(Tb_Produto)) Tb_Produto.Edit();
  LancaLinha(Tb_FichaTecnica, QStringLiteral("CDPRODUTOAUX"), material, QStringLiteral("QUANT"), *quantidade);
  Lkp_codigoFicha->clear();
  EDIT_QUANTIDADEFICHA->setText(QStringLiteral("0"));
}

void TFrmCadProduto::BitBtn5Click() {
  if (Tb_FichaTecnica.IsEmpty()) return;
  if (!plat::AskYesNo(QStringLiteral("Deseja realmente excluir esse item da ficha tecnica do produto?"))) return;
  Tb_FichaTecnica.Delete();
}

void TFrmCadProduto::MostraCustos(const QString& Origem) {
  const plat::Value produto = Tb_Produto.FieldByName(QStringLiteral("CDPRODUTO")).AsValue();
  Decimal ficha, kits;
  for (const plat::Record& r : Conexao()->query(kSqlCustoFicha, {{"PCDPRODUTO", produto}}))
    ficha += r["PRECOCUSTOREAL"].asDecimal() * r["QUANT"].asDecimal();
  for (const plat::Record& r : Conexao()->query(kSqlCustoKits, {{"PCDPRODUTO", produto}}))
    kits += r["PRECOCUSTOREAL"].asDecimal() * r["QUANT"].asDecimal() * r["QUANTIDADE"].asDecimal();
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
