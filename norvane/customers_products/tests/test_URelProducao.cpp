// The production reports on a real database: three load references typed into the list (letters
// and "0" left out, the numbering going on across windows), the five listings over the orders of
// those references (materials direct and through a kit's components, products sold and to be
// produced with the kit broken down), the message with no reference, both printouts read back from
// their PDF, and the menu opening the main window.
#include <QAction>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include "InventarioDeTeste.h"
#include "norvane/core/tests/TeclasDeTeste.h"
#include "norvane/core/U_FabricaFormularios.h"
#include "norvane/core/tests/CadastroDeTeste.h"
#include "norvane/customers_products/URelProducao.h"
#include "norvane/customers_products/URelProducaoDetalhes.h"
#include "norvane/customers_products/URelProducaoDiscoAcessorio.h"
#include "norvane/customers_products/URelProdutosDaCarga.h"
#include "norvane/customers_products/U_Listagens.h"
#include "platform/data/Field.h"
#include "norvane/core/U_Relatorios.h"
#include "platform/db/testing/TestDatabase.h"
#include "platform/ui/testing/ScriptedDialogs.h"

using plat::test::ScriptedDialogs;

namespace {

struct Producao : ::testing::Test {
  plat::test::TestDatabase db;
  std::vector<std::pair<QString, plat::LayoutDocument>> impressos;

  // Three products (1 and 2 sold alone, 3 a kit of two of 1 and one of 2), a disc used by 1 and an
  // accessory used by 2; orders of the references 101, 102 and 103, and one of 999 left out.
  void SetUp() override {
    for (const char* sql : {
             "UPDATE EMPRESA SET RAZAOSOCIAL = 'METALURGICA NORTE LTDA'",
             "INSERT INTO PRODUTO (CDPRODUTO, DESCRICAO, NUMORIGINAL, NUMREFERENCIA, PESOBRUTO, CONTEMKIT) "
             "VALUES (1, 'PRATO 30CM', 'P30', 'R-1', 2, 'N')",
             "INSERT INTO PRODUTO (CDPRODUTO, DESCRICAO, NUMORIGINAL, NUMREFERENCIA, PESOBRUTO) "
             "VALUES (2, 'ARRUELA SUPORTE', 'AS1', 'R-2', 0.5)",
             "INSERT INTO PRODUTO (CDPRODUTO, DESCRICAO, NUMORIGINAL, NUMREFERENCIA, PESOBRUTO, CONTEMKIT) "
             "VALUES (3, 'KIT COMPLETO', 'K1', 'R-3', 3, 'S')",
             "INSERT INTO PRODUTO_KIT (CDPRODUTO, CDKIT, QUANTIDADE) VALUES (3, 1, 2)",
             "INSERT INTO PRODUTO_KIT (CDPRODUTO, CDKIT, QUANTIDADE) VALUES (3, 2, 1)",
             "INSERT INTO PRODUTOALMAX (CDPRODUTOALMAX, DESCRICAO, TIPO, CODBARRAS, REFERENCIA, PESOUNIT) "
             "VALUES (10, 'DISCO ALUMINIO', 'DISCO', '789100', 'D-10', 1.5)",
             "INSERT INTO PRODUTOALMAX (CDPRODUTOALMAX, DESCRICAO, TIPO, CODBARRAS, REFERENCIA, PESOUNIT) "
             "VALUES (20, 'PARAFUSO M6', 'ACESSÓRIO', '789200', 'A-20', 0.01)",
             "INSERT INTO FICHATECNICA (CDPRODUTO, CDPRODUTOAUX, QUANT) VALUES (1, 10, 1)",
             "INSERT INTO FICHATECNICA (CDPRODUTO, CDPRODUTOAUX, QUANT) VALUES (2, 20, 4)",
         })
      db->execute(sql);
    Pedido(1, "101", {{1, 3}, {3, 2}});
    Pedido(2, "102", {{2, 5}});
    Pedido(3, "103", {{1, 1}});
    Pedido(4, "999", {{1, 100}});
    DefineDestinoImpressao([this](const QString& c, const plat::LayoutDocument& d, bool) { impressos.push_back({c, d}); });
  }
  void TearDown() override {
    DefineDestinoImpressao({});
    for (const char* c : {"TFrmRelProducaoDiscoAcessorio", "TFrmRelProdutosDaCarga", "TFrmRelProducaoDetalhes"})
      delete Formulario(QString::fromLatin1(c));
  }
  void Pedido(int numero, const char* referencia, std::vector<std::pair<int, int>> linhas) {
    db->execute("INSERT INTO PEDIDOVENDA (CDPEDIDOVENDA, NUMREFERENCIA) VALUES (:P, :R)", {{"P", numero}, {"R", referencia}});
    for (const auto& [produto, quantidade] : linhas)
      db->execute("INSERT INTO ITENSPEDIDOVENDA (CDITEMPEDIDOVENDA, CDPEDIDOVENDA, CDPRODUTO, QUANTIDADE) "
                  "VALUES (:I, :P, :C, :Q)",
                  {{"I", numero * 10 + produto}, {"P", numero}, {"C", produto}, {"Q", quantidade}});
  }
  static void Lanca(TFrmRelProducao& f, const char* digitado) {
    f.Edit_NReferencia->setFocus();
    for (const char* c = digitado; *c; ++c) QTest::keyClick(f.Edit_NReferencia, *c);
    PressionaTecla(f.Edit_NReferencia, Qt::Key_Return);
  }
  // "code quant peso" of every row, as the grid shows them.
  static QStringList Linhas(plat::ClientDataSet& ds, const char* chave) {
    QStringList v;
    for (ds.First(); !ds.Eof(); ds.Next())
      v << ds.FieldByName(chave).AsString() + " " + ds.FieldByName("QUANT").DisplayText() + " " +
               ds.FieldByName("PESO").DisplayText();
    return v;
  }
};

TEST_F(Producao, ReferenciasDigitadas) {
  TFrmRelProducao f(&db.connection());
  Lanca(f, "1a0b1");  // letters have no effect
  Lanca(f, "0");      // "0" is not added
  EXPECT_EQ(f.Edit_NReferencia->text(), "0");
  f.Edit_NReferencia->clear();
  f.bt_InserirClick();  // nothing typed
  Lanca(f, "102");
  EXPECT_EQ(f.Referencias(), (QStringList{"101", "102"}));
  EXPECT_TRUE(f.Edit_NReferencia->text().isEmpty());
  f.Tb_Referencias.Last();
  const int segundo = f.Tb_Referencias.FieldByName("CDGRUPO").AsInteger();
  f.Tb_Referencias.First();
  EXPECT_EQ(f.Tb_Referencias.FieldByName("CDGRUPO").AsInteger(), segundo - 1);
  // The numbering goes on in another window of the same run.
  TFrmRelProducao outra(&db.connection());
  Lanca(outra, "101");
  EXPECT_EQ(outra.Tb_Referencias.FieldByName("CDGRUPO").AsInteger(), segundo + 1);

  // No reference: the message for every listing, and no result window.
  TFrmRelProducao vazia(&db.connection());
  for (QAction* a : {vazia.ListarDiscos, vazia.ListarAcessorios, vazia.ListarAmbos, vazia.ListarVendidos,
                     vazia.ListarAProduzir}) {
    ScriptedDialogs caixas;
    caixas.expectInformation();
    a->trigger();
    EXPECT_EQ(caixas.last().text, "Escolha uma referência!");
  }
  EXPECT_EQ(Formulario("TFrmRelProducaoDiscoAcessorio"), nullptr);
  EXPECT_EQ(Formulario("TFrmRelProdutosDaCarga"), nullptr);
}

TEST_F(Producao, ListagensDasCargas) {
  TFrmRelProducao f(&db.connection());
  for (const char* r : {"101", "102", "103"}) Lanca(f, r);
  const struct Caso {
    QAction* Item;
    bool Materiais;
    const char* Titulo;
    QStringList Linhas;
  } casos[] = {
      // Disc 10: 4 used directly by product 1, and 2 kits x 2 of product 1 x 1 = 4 through the kit.
      {f.ListarDiscos, true, "Relatório de Discos a Produzir", {"10 8,000 12,000"}},
      // Accessory 20: 5 x 4 directly by product 2, and 2 kits x 1 x 4 through the kit.
      {f.ListarAcessorios, true, "Relatório de Acessório a Produzir", {"20 28,000 0,280"}},
      {f.ListarAmbos, true, "Relatório de Discos/Acessório a Produzir", {"10 8,000 12,000", "20 28,000 0,280"}},
      {f.ListarVendidos, false, "PRODUTOS VENDIDOS DA(s) CARGA(s)", {"2 5,000 2,50", "3 2,000 6,00", "1 4,000 8,00"}},
      // The kit broken into its components, each added to the same product sold alone.
      {f.ListarAProduzir, false, "PRODUTOS A SEREM PRODUZIDOS DA(s) CARGA(s)", {"2 7,000 3,50", "1 8,000 16,00"}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.Titulo);
    c.Item->trigger();
    if (c.Materiais) {
      auto* r = Formulario<TFrmRelProducaoDiscoAcessorio>("TFrmRelProducaoDiscoAcessorio");
      ASSERT_NE(r, nullptr);
      EXPECT_EQ(r->Pn_Titulo->text(), QString::fromUtf8(c.Titulo));
      EXPECT_EQ(Linhas(r->Tb_Materiais, "CDPRODUTOALMAX"), c.Linhas);
    } else {
      auto* r = Formulario<TFrmRelProdutosDaCarga>("TFrmRelProdutosDaCarga");
      ASSERT_NE(r, nullptr);
      EXPECT_EQ(r->Pn_Titulo->text(), QString::fromUtf8(c.Titulo));
      EXPECT_EQ(Linhas(r->Tb_ProdutosVendidosDaCarga, "CDPRODUTO"), c.Linhas);
    }
  }
  // One window of each kind, the last listing in it.
  auto* materiais = Formulario<TFrmRelProducaoDiscoAcessorio>("TFrmRelProducaoDiscoAcessorio");
  EXPECT_EQ(materiais->Tb_Materiais.RecordCount(), 2);

  // A reference no order carries contributes nothing; alone it lists nothing.
  TFrmRelProducao nenhuma(&db.connection());
  Lanca(nenhuma, "555");
  nenhuma.ListarAmbos->trigger();
  EXPECT_TRUE(materiais->Tb_Materiais.IsEmpty());
  EXPECT_EQ(Formulario("TFrmRelProducaoDiscoAcessorio"), materiais);

  // "Gerar Produção": the production window, its list empty.
  f.BitBtn2Click();
  auto* detalhes = Formulario<TFrmRelProducaoDetalhes>("TFrmRelProducaoDetalhes");
  ASSERT_NE(detalhes, nullptr);
  EXPECT_EQ(detalhes->Lista_Pedidos->count(), 0);
}

TEST_F(Producao, ImpressoesDasListagens) {
  TFrmRelProducao f(&db.connection());
  for (const char* r : {"101", "102", "103"}) Lanca(f, r);
  f.ListarAProduzir->trigger();
  auto* produtos = Formulario<TFrmRelProdutosDaCarga>("TFrmRelProdutosDaCarga");
  ASSERT_NE(produtos, nullptr);
  produtos->BitBtn1->click();
  ASSERT_EQ(impressos.size(), 1u);
  EXPECT_EQ(impressos[0].first, "Relatório de Produtos a Serem Produzidos da Carga");
  QString t = TextoDoPdf(impressos[0].second).simplified();
  for (const char* s : {"Relatório de Produtos a Serem Produzidos da Carga", "N° REFERÊNCIA", "2 ARRUELA SUPORTE AS1 R-2 7 3,5",
                        "1 PRATO 30CM P30 R-1 8 16"})
    EXPECT_TRUE(t.contains(QString::fromUtf8(s))) << s << "\n" << t.toStdString();
  EXPECT_FALSE(t.contains("KIT COMPLETO"));

  f.ListarAmbos->trigger();
  Formulario<TFrmRelProducaoDiscoAcessorio>("TFrmRelProducaoDiscoAcessorio")->Bt_Imprimir->click();
  ASSERT_EQ(impressos.size(), 2u);
  t = TextoDoPdf(impressos[1].second).simplified();
  for (const char* s : {"METALURGICA NORTE LTDA", "Relatório de Discos/Acessório a Produzir", "COD. BARRAS",
                        "10 DISCO ALUMINIO 8,000 12,000 789100 D-10 DISCO", "20 PARAFUSO M6 28,000 0,280 789200 A-20 ACESSÓRIO"})
    EXPECT_TRUE(t.contains(QString::fromUtf8(s))) << s << "\n" << t.toStdString();
}

// A newer project file in the report folder prints only when the user agrees; otherwise the
// carried project does.
TEST_F(Producao, ArquivoMaisNovoDaPastaDeRelatorios) {
  const QString pasta = QString::fromStdString(plat::test::makeTempFolder("norvane-producao").string()) + '/';
  qputenv("NORVANE_HOME", pasta.toUtf8());
  ASSERT_TRUE(QDir().mkpath(PastaDeRelatorios()));
  QFile arquivo(PastaDeRelatorios() + "FrmRelProdutosDaCarga.rav");
  ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly));
  arquivo.write(R"(<?xml version="1.0" encoding="UTF-8"?>
<ReportProject units="mm"><Parameter name="Titulo" value=""/>
  <Report name="FrmRelProdutosDaCarga" paper="A4" orientation="portrait"><Page name="Page1">
    <Text name="T" left="10" top="10" width="190" height="8" text="DA PASTA {Titulo}" size="12"/>
  </Page></Report></ReportProject>)");
  arquivo.close();
  TFrmRelProducao f(&db.connection());
  Lanca(f, "101");
  f.ListarVendidos->trigger();
  auto* produtos = Formulario<TFrmRelProdutosDaCarga>("TFrmRelProdutosDaCarga");
  for (const bool usa : {true, false}) {
    ScriptedDialogs caixas;
    caixas.expect(plat::DialogKind::Confirmation, usa ? plat::DialogResult::Yes : plat::DialogResult::No);
    produtos->BitBtn1->click();
    const QString t = TextoDoPdf(impressos.back().second).simplified();
    EXPECT_EQ(t.contains("DA PASTA Relatório de Produtos Vendidos da(s) Carga(s)"), usa) << t.toStdString();
    EXPECT_EQ(t.contains("PRATO 30CM"), !usa);
  }
  qunsetenv("NORVANE_HOME");
  QDir(pasta).removeRecursively();
}

// The main window opened from the menu, over the main window's connection.
struct ProducaoMenu : TTesteDeCadastro<TFrmRelProducao> {
  void SetUp() override { IniciaPrincipal(); }
};

TEST_F(ProducaoMenu, OMenuAbreAJanela) {
  principal->DB_Norvane = plat::Connection::attach(db.options());
  AbreEFechaPeloMenu(*principal, "ProdutospProduo1", "TFrmRelProducao");
  for (const char* c : {"TFrmRelProducaoDiscoAcessorio", "TFrmRelProdutosDaCarga", "TFrmRelProducaoDetalhes"})
    EXPECT_TRUE(FormularioDisponivel(QString::fromLatin1(c))) << c;
  principal->DB_Norvane.close();
}

}  // namespace
