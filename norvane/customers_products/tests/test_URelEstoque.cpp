// The stock report window over a real database: every member registered under its class name,
// "Data Alteração" loading at opening from today minus 30 days and refusing an empty or impossible
// date, the comparison empty without a Sintegra count, and the cost/sale member narrowed by the
// product filter with its totals, its printout (read back from the PDF) and its export with the
// "Data: " and "Filtro: " lines and the totals as the footer.
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

#include "InventarioDeTeste.h"
#include "norvane/core/UBuscaNaGrade.h"
#include "norvane/core/UExportaExcel.h"
#include "norvane/core/USplash.h"
#include "norvane/core/U_FabricaFormularios.h"
#include "norvane/core/U_Globais.h"
#include "norvane/core/tests/CadastroDeTeste.h"
#include "norvane/customers_products/UFiltroProduto.h"
#include "norvane/customers_products/URelEstoque.h"
#include "norvane/customers_products/U_Listagens.h"
#include "norvane/customers_products/U_RelatoriosEstoque.h"
#include "platform/data/Field.h"
#include "platform/db/testing/TestDatabase.h"
#include "platform/sys/Clock.h"
#include "platform/ui/DBLookupCombo.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/testing/ModalScript.h"
#include "platform/ui/testing/ScriptedDialogs.h"

using M = TMembroRelEstoque;
using plat::test::ModalScript;
using plat::test::ScriptedDialogs;

namespace {

struct RelEstoqueJanela : ::testing::Test {
  plat::test::TestDatabase db;
  std::vector<plat::LayoutDocument> impressos;
  void SetUp() override {
    plat::Clock::set(QDate(2026, 3, 20), QTime(9, 30));
    InsereInventarioDeTeste(*db);
    db->execute("UPDATE EMPRESA SET RAZAOSOCIAL = 'AUTO PECAS NORTE LTDA'");
    db->execute("UPDATE PRODUTO SET ULTDTSAIDA = '2026-01-01' WHERE CDPRODUTO = 1");
    db->execute("UPDATE PRODUTO SET ULTDTSAIDA = '2026-03-10' WHERE CDPRODUTO = 2");
    FiltroProdutoEscolhido.Limpa();
    TextoFiltroProdutoEscolhido.clear();
    FiltroProdutoDefinido = 0;
    DefineDestinoImpressao([this](const QString&, const plat::LayoutDocument& d, bool) { impressos.push_back(d); });
  }
  void TearDown() override {
    DefineDestinoImpressao({});
    plat::Clock::reset();
  }
  static std::vector<int> Codigos(plat::ClientDataSet& l) {
    std::vector<int> v;
    for (l.First(); !l.Eof(); l.Next()) v.push_back(l.FieldByName(QStringLiteral("CDPRODUTO")).AsInteger());
    return v;
  }
};

TEST_F(RelEstoqueJanela, MembrosRegistradosEDataAlteracao) {
  for (const auto& c : MembrosRelEstoque()) EXPECT_TRUE(FormularioDisponivel(QString::fromLatin1(c.Formulario))) << c.Formulario;

  TFrmRelEstoque f(M::UltData, &db.connection());
  EXPECT_EQ(f.Edit_Data->text(), "18/02/2026");
  EXPECT_EQ(Codigos(f.Tb_Relatorio), std::vector<int>{1});
  {
    ScriptedDialogs caixas;
    caixas.expectWarning().expectWarning();
    f.Edit_Data->clear();
    EXPECT_FALSE(f.LocalizarClick());
    f.Edit_Data->setText(QStringLiteral("31/02/2026"));
    EXPECT_FALSE(f.LocalizarClick());
    ASSERT_EQ(caixas.count(), 2);
    EXPECT_EQ(caixas.shown()[0].text, "Digite a Data");
  }
  // The rows stay as they were.
  EXPECT_EQ(Codigos(f.Tb_Relatorio), std::vector<int>{1});
  // Enter in the grid moves to the next control.
  f.show();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
  f.GRID->setFocus();
  ASSERT_TRUE(f.GRID->hasFocus());
  QTest::keyClick(f.GRID, Qt::Key_Return);
  EXPECT_FALSE(f.GRID->hasFocus());

  TFrmRelEstoque comparativo(M::ATirarNota, &db.connection());
  EXPECT_FALSE(comparativo.Tb_Relatorio.Active());
  ScriptedDialogs caixas;
  caixas.expectInformation();
  comparativo.ImprimirClick();
  EXPECT_EQ(caixas.shown().at(0).text, "Não existe dados para impressão. Verifique os dados Selecionados !!");
  EXPECT_TRUE(impressos.empty());
}

TEST_F(RelEstoqueJanela, CustoVendaFiltradoImpressoEExportado) {
  TFrmRelEstoque f(M::PrecoCustoVenda, &db.connection());
  EXPECT_FALSE(f.Tb_Relatorio.Active());
  ASSERT_TRUE(f.LocalizarClick());
  EXPECT_EQ(f.Tb_Relatorio.RecordCount(), 6);
  {
    ModalScript modais;
    FiltraPorGrupo(modais, "PEÇAS");
    f.FiltroClick();
  }
  const QString totais =
      " QNT = 2        TOTAL PREÇO CUSTO   R$ 56,00        TOTAL PREÇO VENDA    R$ 98,00       TOTAL VALOR DE COMPRA:  R$ 0,00";
  EXPECT_EQ(f.Pn_total->text(), totais);
  // A new "Localizar" keeps the filter.
  ASSERT_TRUE(f.LocalizarClick());
  EXPECT_EQ(f.Tb_Relatorio.RecordCount(), 2);

  f.ImprimirClick();
  ASSERT_EQ(impressos.size(), 1u);
  const QString t = TextoDoPdf(impressos[0]).simplified();
  for (const char* s : {"RELATÓRIO DE  PREÇO CUSTO PRODUTOS", "AUTO PECAS NORTE LTDA", "FILTRO DE AR", "TOTAL PREÇO CUSTO"})
    EXPECT_TRUE(t.contains(QString::fromUtf8(s).simplified())) << s;
  EXPECT_FALSE(t.contains(QStringLiteral("ALICATE")));

  const QStringList cab = f.CabecalhoExportacao();
  EXPECT_EQ(cab, (QStringList{"Data: 20/03/2026", "Filtro: " + f.pn_filtro->text()}));
  QTemporaryDir pasta;
  const auto& cfg = ConfigRelEstoque(M::PrecoCustoVenda);
  GravaPlanilha(f.Tb_Relatorio, cfg.ColunasExportacao, QString::fromUtf8(cfg.TituloExportacao), cab, 2, {totais}, 1,
                pasta.filePath("c.xlsx"));
  const QString textos = TextosDaPlanilha(pasta.filePath("c.xlsx"));
  for (const char* s : {" PREÇO DE CUSTO/VENDA DOS PRODUTOS", "Data: 20/03/2026", "FILTRO DE OLEO", "TOTAL VALOR DE COMPRA"})
    EXPECT_TRUE(textos.contains(QString::fromUtf8(s))) << s;
  EXPECT_FALSE(textos.contains(QStringLiteral("CORREIA")));
}

// Without a filter the totals come from their statement in the background: the panel shows its
// captions with no values, then the sums over every product; a window closed before they come is
// left alone.
TEST_F(RelEstoqueJanela, TotaisEmSegundoPlano) {
  TFrmRelEstoque f(M::PrecoCustoVenda, &db.connection());
  ASSERT_TRUE(f.LocalizarClick());
  EXPECT_EQ(f.Pn_total->text(), TextoTotaisRelEstoque(M::PrecoCustoVenda, false));
  EXPECT_TRUE(f.TextoTotais().isEmpty());
  const QString totais = TextoTotaisRelEstoque(M::PrecoCustoVenda, SomasRelEstoque(db.connection(), M::PrecoCustoVenda, {}), false);
  EXPECT_TRUE(totais.startsWith(" QNT = 6 "));
  QTRY_COMPARE(f.Pn_total->text(), totais);
  EXPECT_EQ(f.TextoTotais(), totais);
  {
    auto fechada = std::make_unique<TFrmRelEstoque>(M::PrecoCustoVenda, &db.connection());
    ASSERT_TRUE(fechada->LocalizarClick());
  }
  QTest::qWait(100);
}

// Every member over the same rows: each column of both grids and of the printout reads a field of
// the member's row, the printout has the member's title, its column titles in their order and the
// member's summary; the grids' own titles where the member differs from the standard set.
TEST_F(RelEstoqueJanela, CadaMembroComSuasColunasEImpressao) {
  db->execute("UPDATE PRODUTO SET ESTOQUE = 5, ESTMIN = 8, ESTIDEAL = 9, PESOBRUTO = 2, ULTDTENT = '2026-01-10' WHERE CDPRODUTO = 4");
  struct Caso {
    M Membro;
    const char* Cabecalho;  // the printout's column titles, in order
    const char* Resumo;     // a text of the summary ("" none)
    const char* Completa;   // a title of the full grid
    const char* Basica;     // a title of the basic grid
    const char* ForaDaCompleta;  // a title the full grid does not have ("" none)
  };
  const std::vector<Caso> casos{
      {M::Existente, "N.ORIGINAL CODIGO PRODUTO UN ESTOQUE EST. MIN EST.IDEAL ULT DT ENT ULT DT SAI FAMILIA GRUPO", "",
       "FAMÍLIA", "MARCA *", "FAMILIA"},
      {M::Todos, "N.ORIGINAL PRODUTO UNIDADE ESTOQUE EST. MIN EST.IDEAL ULT DT ENT ULT DT SAI FAMILIA GRUPO", "",
       "ESTOQUE DISP *", "ESTOQUE PREV  *", "CODIGO *"},
      {M::Previsto, "N.ORIGINAL CODIGO PRODUTO UN ESTOQUE EST. MIN EST.IDEAL ULT DT ENT", "", "EST.IDEAL *",
       "EST.IDEAL *", "EST.IDEAL"},
      {M::Esgotados, "N.ORIGINAL CODIGO PRODUTO UN ESTOQUE", "", "ULT DT SAÍDA *", "ULT DT SAÍDA *", "ULT DT SAIDA *"},
      {M::Minimo, "N.ORIGINAL CODIGO PRODUTO UN ESTOQUE", "", "SUB-GRUPON2", "LOCALIZAÇÃO", ""},
      {M::Ideal, "N.ORIGINAL CODIGO PRODUTO UN ESTOQUE", "", "EST.IDEAL", "EST.IDEAL", ""},
      {M::PrecoCustoVenda, "N.ORIGINAL CODIGO PRODUTO FORNECEDOR UN ESTOQUE PREÇO CUSTO PRECO MINIMO PREÇO VENDA ULT COMPRA MARCA",
       "TOTAL PREÇO CUSTO R$", "UN *", "VALOR DE COMPRA", "UNIDADE *"},
      {M::PrecoVenda, "N.ORIGINAL CODIGO PRODUTO UN ESTOQUE ULT DT ENT ULT DT SAI PREÇO VENDA PREÇOMINIMO",
       "TOTAL PREÇO VENDA R$", "DESCONTO CLIENTE HBL", "MARCA *", "MARCA *"},
      {M::UltData, "N.ORIGINAL CODIGO PRODUTO UN ESTOQUE EST. MIN", "", "EST MIN", "EST IDEAL", "ESTOQUE *"},
      {M::Simplificado, "Nº ORIGINAL CODIGO PRODUTO GRUPO ESTOQUE PESO UNIT. PESO TOTAL LOCALIZ.", "TOTAIS:",
       "CODIGO *", "PESO TOTAL *", "LOCALIZAÇÃO"},
      {M::Desabilitados, "N.ORIGINAL CODIGO PRODUTO UN ESTOQUE EST. MIN EST.IDEAL ULT DT ENT ULT DT SAI FAMILIA GRUPO PREÇO DE CUSTO PREÇO DE VENDA",
       "", "EST.IDEAL *", "PRECO CUSTO", "PRECO CUSTO"},
      {M::ATirarNota, "N.ORIGINAL CODIGO PRODUTO UN EST. DISP. EST. REAL EST. MÉDIO EST. A EMITIR NOTA LOCAL",
       "TOTAL DE PRODUTOS: 1", "EST EMITIR NOTA (A VISTA) *", "ESTOQUE FISCAL *", "ESTOQUE *"},
  };
  for (const Caso& c : casos) {
    const auto& cfg = ConfigRelEstoque(c.Membro);
    SCOPED_TRACE(cfg.Formulario);
    TFrmRelEstoque f(c.Membro, &db.connection());
    if (c.Membro == M::ATirarNota) f.Edit_Data->setText(QStringLiteral("01/01/2026"));
    if (!f.Tb_Relatorio.Active()) ASSERT_TRUE(f.LocalizarClick());
    ASSERT_FALSE(f.Tb_Relatorio.IsEmpty());
    for (plat::DBGrid* g : {f.GRID, f.Grid1})
      for (const QString& campo : g->columnFields()) EXPECT_TRUE(f.Tb_Relatorio.FindField(campo)) << campo.toStdString();
    for (const auto& col : ColunasImpressaoRelEstoque(c.Membro, false))
      EXPECT_TRUE(f.Tb_Relatorio.FindField(col.Campo)) << col.Campo.toStdString();
    const auto titulos = [](plat::DBGrid* g) {
      QStringList t;
      for (const QString& campo : g->columnFields()) t << g->columnTitle(campo);
      return t;
    };
    EXPECT_TRUE(titulos(f.GRID).contains(QString::fromUtf8(c.Completa))) << titulos(f.GRID).join('|').toStdString();
    EXPECT_TRUE(titulos(f.Grid1).contains(QString::fromUtf8(c.Basica))) << titulos(f.Grid1).join('|').toStdString();
    if (*c.ForaDaCompleta) EXPECT_FALSE(titulos(f.GRID).contains(QString::fromUtf8(c.ForaDaCompleta)));

    impressos.clear();
    f.ImprimirClick();
    ASSERT_EQ(impressos.size(), 1u);
    const QString t = TextoDoPdf(impressos[0]).simplified();
    for (const char* s : {cfg.TituloImpressao, c.Cabecalho, c.Resumo})
      EXPECT_TRUE(t.contains(QString::fromUtf8(s).simplified())) << s << "\n" << t.toStdString();
  }
}

// A title search on the cost/sale list: the totals follow the rows left, and the print carries them;
// the printout of the variant that shows the purchase value.
TEST_F(RelEstoqueJanela, BuscaNoTituloRecalculaTotais) {
  TFrmRelEstoque f(M::PrecoCustoVenda, &db.connection());
  ASSERT_TRUE(f.LocalizarClick());
  ModalScript modais;
  DigitaBuscaNaGrade(modais, "FILTRO");
  f.GRID->titleClicked("DESCRICAO");
  EXPECT_EQ(modais.pending(), 0);
  EXPECT_EQ(f.Tb_Relatorio.RecordCount(), 2);
  const QString totais =
      " QNT = 2        TOTAL PREÇO CUSTO   R$ 56,00        TOTAL PREÇO VENDA    R$ 98,00       TOTAL VALOR DE COMPRA:  R$ 0,00";
  EXPECT_EQ(f.Pn_total->text(), totais);
  f.ImprimirClick();
  ASSERT_EQ(impressos.size(), 1u);
  const QString t = TextoDoPdf(impressos[0]).simplified();
  EXPECT_TRUE(t.contains(totais.simplified()));
  EXPECT_TRUE(t.contains(QStringLiteral("PRECO MINIMO")));
  // The variant that prints the purchase value in place of the minimum price.
  ClienteEspecifico = QStringLiteral("QUELA_MOTI");
  f.ImprimirClick();
  ClienteEspecifico.clear();
  ASSERT_EQ(impressos.size(), 2u);
  const QString v = TextoDoPdf(impressos[1]).simplified();
  EXPECT_TRUE(v.contains(QStringLiteral("VLR COMPRA")));
  EXPECT_FALSE(v.contains(QStringLiteral("PRECO MINIMO")));
}

// The comparison's detail panel: collapsed under the grid, expanded by a click on its title with the
// cash orders and service orders of the current product still to be invoiced, read again when the
// product changes, and collapsed by another click; the product count follows a title search.
TEST_F(RelEstoqueJanela, ComparativoPainelDeDetalhes) {
  for (const char* sql : {
           "UPDATE PRODUTO SET ESTOQUE = 3 WHERE CDPRODUTO = 2",
           "UPDATE PRODUTO SET ESTOQUE = 5 WHERE CDPRODUTO = 4",
           "INSERT INTO FORMAPAG (CDFORMAPAG, DESCRICAO, TIPO) VALUES (11, 'DINHEIRO', 'D')",
           "INSERT INTO FORMAPAG (CDFORMAPAG, DESCRICAO, TIPO) VALUES (12, 'A PRAZO', 'N')",
           "INSERT INTO INVENTARIO (CDINVENTARIO, DATA, DATAGERACAO, GEROUSINTEGRA, DATAGEROUSINTEGRA) VALUES "
           "(1, '2026-03-01', '2026-03-01', 'S', '2026-03-02')",
           // Product 4: a cash order, an order on account, an invoiced one, one before the start; a
           // cash service order. Product 2: a cash service order.
           "INSERT INTO PEDIDOVENDA (CDPEDIDOVENDA, DATA, CDFORMAPAG, QUANTIDADEITENS, VALORCDESC, NOMECLIENTE) VALUES "
           "(801, '2026-03-05', 11, 2, 42.5, 'OFICINA SILVA')",
           "INSERT INTO PEDIDOVENDA (CDPEDIDOVENDA, DATA, CDFORMAPAG, NOMECLIENTE) VALUES (802, '2026-03-06', 12, 'LIMA')",
           "INSERT INTO PEDIDOVENDA (CDPEDIDOVENDA, DATA, CDFORMAPAG, JAIMPRESSONOTA) VALUES (803, '2026-03-07', 11, 'S')",
           "INSERT INTO PEDIDOVENDA (CDPEDIDOVENDA, DATA, CDFORMAPAG) VALUES (804, '2026-02-20', 11)",
           "INSERT INTO ITENSPEDIDOVENDA (CDITEMPEDIDOVENDA, CDPEDIDOVENDA, CDPRODUTO, QUANTIDADE) VALUES (801, 801, 4, 2)",
           "INSERT INTO ITENSPEDIDOVENDA (CDITEMPEDIDOVENDA, CDPEDIDOVENDA, CDPRODUTO, QUANTIDADE) VALUES (802, 802, 4, 3)",
           "INSERT INTO ITENSPEDIDOVENDA (CDITEMPEDIDOVENDA, CDPEDIDOVENDA, CDPRODUTO, QUANTIDADE) VALUES (803, 803, 4, 5)",
           "INSERT INTO ITENSPEDIDOVENDA (CDITEMPEDIDOVENDA, CDPEDIDOVENDA, CDPRODUTO, QUANTIDADE) VALUES (804, 804, 4, 7)",
           "INSERT INTO ORDEMSERVICO (CDORDEMSERVICO, DATA, CDFORMAPAG, QUANTIDADEITENS, VALORCDESC, NOMECLIENTE) VALUES "
           "(901, '2026-03-08', 11, 1, 80, 'MECANICA LIMA')",
           "INSERT INTO ORDEMSERVICO (CDORDEMSERVICO, DATA, CDFORMAPAG, NOMECLIENTE) VALUES (902, '2026-03-09', 11, 'JOSE')",
           "INSERT INTO ITENSORDEMSERVICO (CDITEMORDEMSERVICO, CDORDEMSERVICO, CDPRODUTO, QUANTIDADE) VALUES (901, 901, 4, 1)",
           "INSERT INTO ITENSORDEMSERVICO (CDITEMORDEMSERVICO, CDORDEMSERVICO, CDPRODUTO, QUANTIDADE) VALUES (902, 902, 2, 4)",
       })
    db->execute(sql);
  TFrmRelEstoque f(M::ATirarNota, &db.connection());
  EXPECT_EQ(f.Edit_Data->text(), "02/03/2026");
  ASSERT_EQ(Codigos(f.Tb_Relatorio), (std::vector<int>{2, 4}));
  EXPECT_TRUE(FrmSplash.isNull());
  f.AguardaTotais();  // their statement runs in the background
  EXPECT_EQ(f.Pn_total->text(), "TOTAL DE PRODUTOS: 2        ");
  ASSERT_TRUE(f.Tb_Relatorio.Locate(QStringLiteral("CDPRODUTO"), 4));
  EXPECT_EQ(f.Tb_Relatorio.FieldByName("ESTAEMITIRNOTA").AsDecimal(), plat::Decimal::fromString("6"));
  EXPECT_EQ(f.Tb_Relatorio.FieldByName("ESTAEMITIRNOTA_PEDAVISTA").AsDecimal(), plat::Decimal::fromString("3"));
  f.Tb_Relatorio.First();

  EXPECT_EQ(f.pn_tit->text(), "   VENDA A TIRAR NOTA ««");
  EXPECT_EQ(f.pn_detalhes->maximumHeight(), 20);
  EXPECT_FALSE(f.Tb_Pedidos.Active());
  const auto numeros = [](plat::ClientDataSet& ds, const char* chave) {
    std::vector<int> v;
    for (ds.First(); !ds.Eof(); ds.Next()) v.push_back(ds.FieldByName(chave).AsInteger());
    return v;
  };
  f.pn_tit->click();
  EXPECT_TRUE(f.DetalhesAbertos());
  EXPECT_EQ(f.pn_tit->text(), "   VENDA A TIRAR NOTA");
  EXPECT_EQ(f.pn_detalhes->maximumHeight(), 211);
  EXPECT_TRUE(f.Tb_Pedidos.IsEmpty());
  EXPECT_EQ(numeros(f.Tb_OS, "CDORDEMSERVICO"), std::vector<int>{902});
  // Another product: its lists, cash and not invoiced only.
  f.Tb_Relatorio.Next();
  EXPECT_EQ(numeros(f.Tb_Pedidos, "CDPEDIDOVENDA"), std::vector<int>{801});
  f.Tb_Pedidos.First();
  EXPECT_EQ(f.Tb_Pedidos.FieldByName("FORMAPAGAMENTO").AsString(), "DINHEIRO");
  EXPECT_EQ(f.Tb_Pedidos.FieldByName("QUANTIDADEITENS").AsInteger(), 2);
  EXPECT_EQ(f.Tb_Pedidos.FieldByName("VALORCDESC").DisplayText(), "42,50");
  EXPECT_EQ(f.Tb_Pedidos.FieldByName("NOMECLIENTE").AsString(), "OFICINA SILVA");
  EXPECT_EQ(numeros(f.Tb_OS, "CDORDEMSERVICO"), std::vector<int>{901});
  EXPECT_EQ(f.Grid_Pedidos->columnTitle("CDPEDIDOVENDA"), "Nº  PEDIDO");
  EXPECT_EQ(f.Grid_OS->columnTitle("FORMAPAGAMENTO"), "FORMA PAG");
  f.pn_tit->click();
  EXPECT_EQ(f.pn_tit->text(), "   VENDA A TIRAR NOTA ««");
  EXPECT_EQ(f.pn_detalhes->maximumHeight(), 20);

  ModalScript modais;
  DigitaBuscaNaGrade(modais, "FILTRO");
  f.GRID->titleClicked("DESCRICAO");
  EXPECT_EQ(Codigos(f.Tb_Relatorio), std::vector<int>{4});
  EXPECT_EQ(f.Pn_total->text(), "TOTAL DE PRODUTOS: 1        ");
}

// The twelve reports opened from the main menu, over the main window's connection.
struct RelEstoqueMenu : TTesteDeCadastro<TFrmRelEstoque> {
  void SetUp() override {
    InsereInventarioDeTeste(*db);
    IniciaPrincipal();
  }
};

TEST_F(RelEstoqueMenu, OMenuAbreCadaRelatorio) {
  principal->DB_Norvane = plat::Connection::attach(db.options());
  const struct {
    const char* item;
    const char* classe;
  } entradas[] = {{"Relatorios_Estoque_Existente", "TFrmRelEstoqueExistente"},
                  {"Listagens_Produtos", "TFrmRelEstoqueTodos"},
                  {"Relatorios_Estoque_Previsto", "TFrmRelEstoquePrevisto"},
                  {"Relatorios_Estoque_Esgotado", "TFrmRelEstoqueEsgotados"},
                  {"Relatorios_Estoque_Abaixo_do_Minimo", "TFrmRelEstoqueMinimo"},
                  {"Relatorios_Estoque_Abaixo_do_Ideal", "TFrmRelEstoqueIdeal"},
                  {"Relatorios_Estoque_Preco_Custo_e_Venda", "TFrmRelEstoquePrecoCustoVenda"},
                  {"Relatorios_Estoque_Preco_de_Venda", "TFrmRelEstoquePrecoVenda"},
                  {"Relatorios_Estoque_Data_de_Alteracao", "TFrmRelEstoqueUltData"},
                  {"Relatorios_Estoque_Simplificado", "TFrmRelEstoqueSimplificado"},
                  {"Relatorio_Produtos_Desabilitados", "TFrmRelProdutosDesabilitados"},
                  {"Relatorios_Estoque_Estoque_a_Tira_Nota", "TFrmRelEstoqueATirarNota"}};
  for (const auto& e : entradas) AbreEFechaPeloMenu(*principal, e.item, e.classe);
  principal->DB_Norvane.close();
}

}  // namespace
