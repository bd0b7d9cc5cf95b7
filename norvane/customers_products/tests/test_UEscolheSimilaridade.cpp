// The similar-product picker, and the grid search of the original number falling back to the
// products' grid part numbers and then to the picker.
#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>

#include "CatalogoDeTeste.h"
#include "norvane/core/UBuscaNaGrade.h"
#include "norvane/core/UDigitaBusca.h"
#include "norvane/core/U_FabricaFormularios.h"
#include "norvane/core/tests/TeclasDeTeste.h"
#include "norvane/customers_products/UEscolheSimilaridade.h"
#include "platform/db/testing/TestDatabase.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/Modal.h"
#include "platform/ui/Panel.h"
#include "platform/ui/testing/ModalScript.h"
#include "platform/ui/testing/ScriptedDialogs.h"

using plat::test::ModalScript;
using plat::test::ScriptedDialogs;

namespace {

// Fills a test catalogue, clears the two globals in which the picker leaves its choice, and
// registers the picker under its form name with the test connection. The first tests load the form
// directly and read its rows, or run it modally and read the globals afterwards. The later ones go
// through BuscaNaGrade on an open product set and check the filter that the search leaves there.
// Modal steps are queued in a ModalScript before the call that opens the forms.
struct Similares : ::testing::Test {
  plat::test::TestDatabase db;
  void SetUp() override {
    InsereCatalogoDeTeste(db.connection());
    ProdutoSimilarEscolhido = 0;
    NumOriginalProdutoEscolhido.clear();
    plat::Connection* conn = &db.connection();
    RegistraFormulario("TFrmEscolheSimilaridade", [conn] { return new TFrmEscolheSimilaridade(conn); });
  }
  // The factory from SetUp captures a pointer into db, which dies with the fixture, so a factory
  // without that pointer takes its place.
  void TearDown() override {
    RegistraFormulario("TFrmEscolheSimilaridade", [] { return new TFrmEscolheSimilaridade(); });
  }
  // Walks the set to its end and leaves the cursor there, so a caller that reads fields afterwards
  // has to call First() again. The row order is part of the result.
  static QStringList numeros(plat::ClientDataSet& ds) {
    QStringList out;
    for (ds.First(); !ds.Eof(); ds.Next()) out << ds.FieldByName("NUMORIGINAL").AsString();
    return out;
  }
};

}  // namespace

TEST_F(Similares, ModoNumListaOsSimilaresQueComecamPeloValor) {
  TFrmEscolheSimilaridade f(&db.connection());
  EXPECT_EQ(f.caption(), "Similaridade");
  // In "Num" mode the first argument is a pattern and the caller supplies the % itself; in the
  // other mode it is a product code.
  f.CarregaSimilares("SIM%", "", "Num");
  EXPECT_EQ(numeros(f.Tb_similaridade), QStringList({"SIM-55", "SIM-56"}));
  f.Tb_similaridade.First();
  EXPECT_EQ(f.Tb_similaridade.FieldByName("ORIGINAL").AsString(), "F-100");
  EXPECT_EQ(f.Tb_similaridade.FieldByName("DESCRICAO").AsString(), "FILTRO DE OLEO");
  EXPECT_EQ(f.Grid->columnTitle("NUMORIGINAL"), "SIMILARIDADE");
  EXPECT_EQ(f.Grid->columnTitle("ORIGINAL"), "Nº ORIGINAL");
}

TEST_F(Similares, OutroModoListaOsSimilaresDoProduto) {
  TFrmEscolheSimilaridade f(&db.connection());
  f.CarregaSimilares("10", "", "Produto");
  EXPECT_EQ(numeros(f.Tb_similaridade), QStringList({"OUTRO-1", "SIM-55"}));
}

TEST_F(Similares, OFiltroDoChamadorValeParaAsLinhas) {
  TFrmEscolheSimilaridade f(&db.connection());
  // SIM-55 belongs to product 10, which is in group 2, so only SIM-56 of product 12 is left.
  f.CarregaSimilares("SIM%", "(CDGRUPO1 = 1)", "Num");
  EXPECT_EQ(numeros(f.Tb_similaridade), QStringList({"SIM-56"}));
}

TEST_F(Similares, EnterNaGradeEscolheEEscSaiSemEscolha) {
  {
    auto* f = new TFrmEscolheSimilaridade(&db.connection());
    f->CarregaSimilares("SIM%", "", "Num");
    ModalScript modais;
    modais.then<TFrmEscolheSimilaridade>([](TFrmEscolheSimilaridade* p) {
      // The last of the two rows is SIM-56, and Enter takes the current row, hence product 12
      // below.
      p->Tb_similaridade.Last();
      p->Grid->setFocus();
      PressionaTecla(p->Grid, Qt::Key_Return);
    });
    plat::ShowModal(f);
  }
  EXPECT_EQ(ProdutoSimilarEscolhido, 12);
  EXPECT_EQ(NumOriginalProdutoEscolhido, "SIM-56");
  // Cleared so that the 12 of the first half can't be mistaken for a choice made in the second.
  ProdutoSimilarEscolhido = 0;
  auto* f = new TFrmEscolheSimilaridade(&db.connection());
  f->CarregaSimilares("SIM%", "", "Num");
  ModalScript modais;
  modais.then([](QWidget* p) { PressionaTecla(p, Qt::Key_Escape); });
  plat::ShowModal(f);
  EXPECT_EQ(ProdutoSimilarEscolhido, 0);
}

// ---- The grid search of the original number ---------------------------------------------------

namespace {

struct BuscaNumOriginal : Similares {
  plat::ClientDataSet produtos;
  plat::DataSource* fonte = nullptr;
  plat::DBGrid* grade = nullptr;
  plat::Panel* painel = nullptr;
  QString coluna, base;

  void SetUp() override {
    // The base goes first: the products opened below come from the catalogue it inserts.
    Similares::SetUp();
    produtos.SetConnection(&db.connection());
    produtos.SetCommandText(
        "SELECT CDPRODUTO, NUMORIGINAL, DESCRICAO, CDGRUPO1, CDGRUPO2, CDGRUPO3, CDFAMILIA, CDAPLICACAO "
        "FROM PRODUTO WHERE HABILITADO = 'S'");
    produtos.Open();
    fonte = new plat::DataSource(&produtos);
    grade = new plat::DBGrid;
    grade->setDataSource(fonte);
    grade->setColumns({{"NUMORIGINAL", 18, "Nº ORIGINAL *"}, {"DESCRICAO", 40, "DESCRIÇÃO *"}});
    painel = new plat::Panel;
    // A global that outlives each test, so it gets a known value before every search.
    MantemFiltro = false;
  }
  void TearDown() override {
    // The grid goes before the data source it shows, and the source before produtos, which is a
    // member and outlives this method.
    delete grade;
    delete painel;
    delete fonte;
    Similares::TearDown();
  }
  // The value typed in the search dialog (the first modal form of the search).
  static void digita(const char* texto, ModalScript& modais) {
    modais.then<TFrmDigitaBusca>([texto](TFrmDigitaBusca* d) {
      QTest::keyClicks(d->Edit_string, texto);
      QTest::keyClick(d->Edit_string, Qt::Key_Return);
    });
  }
  void procura() { BuscaNaGrade(produtos, "NUMORIGINAL", coluna, base, base, painel, grade); }
  // For searches that script just the dialog. A test that needs a second form calls digita, queues
  // the next step and then calls procura.
  void busca(const char* texto, ModalScript& modais) {
    digita(texto, modais);
    procura();
  }
};

}  // namespace

TEST_F(BuscaNumOriginal, ONumeroDoProdutoEncontradoNaoPrecisaDosOutros) {
  ModalScript modais;
  busca("f-1", modais);
  // The typed text is upper-cased and gets a trailing %, so "f-1" finds F-100.
  EXPECT_EQ(produtos.Filter(), "( NUMORIGINAL like 'F-1%' )");
  EXPECT_EQ(produtos.RecordCount(), 1);
}

TEST_F(BuscaNumOriginal, SemProdutoProcuraNaGradeDosProdutosHabilitados) {
  ModalScript modais;
  busca("xg", modais);  // XG-77 of an enabled product, XG-78 of a disabled one
  EXPECT_EQ(produtos.Filter(), "( CDPRODUTO = '11' )");
  ASSERT_EQ(produtos.RecordCount(), 1);
  EXPECT_EQ(produtos.FieldByName("DESCRICAO").AsString(), "CORREIA DENTADA");
  // The caption uses the column title without its asterisk: "Nº ORIGINAL *" leaves a space at the
  // end, hence the two spaces before the equals sign.
  EXPECT_EQ(painel->caption(), "( Nº ORIGINAL  = XG )");
}

TEST_F(BuscaNumOriginal, SemGradeAbreOsSimilaresEOEscolhidoFicaNaGrade) {
  ModalScript modais;
  digita("sim", modais);
  // Queued after the typing because steps are used in the order in which the forms open.
  modais.then<TFrmEscolheSimilaridade>([](TFrmEscolheSimilaridade* p) {
    EXPECT_EQ(p->Tb_similaridade.RecordCount(), 2);
    EXPECT_EQ(ProdutoSimilarEscolhido, 0);
    ASSERT_TRUE(p->Tb_similaridade.Locate("NUMORIGINAL", "SIM-56"));
    p->Grid->setFocus();
    PressionaTecla(p->Grid, Qt::Key_Return);
  });
  procura();
  // The chosen product's code replaces the filter on the typed number, which had matched no
  // product.
  EXPECT_EQ(produtos.Filter(), "( CDPRODUTO = 12 )");
  ASSERT_EQ(produtos.RecordCount(), 1);
  EXPECT_EQ(produtos.FieldByName("DESCRICAO").AsString(), "CHAVE DE RODA");
}

TEST_F(BuscaNumOriginal, SimilaresSemEscolhaDeixamAGradeVazia) {
  ModalScript modais;
  digita("sim", modais);
  modais.then([](QWidget* p) { PressionaTecla(p, Qt::Key_Escape); });
  procura();
  // With no choice made, the filter on the typed number stays, and no enabled product's number
  // starts with SIM.
  EXPECT_EQ(produtos.Filter(), "( NUMORIGINAL like 'SIM%' )");
  EXPECT_EQ(produtos.RecordCount(), 0);
}

TEST_F(BuscaNumOriginal, NadaEmLugarNenhumAvisaSemAbrirOsSimilares) {
  ModalScript modais;
  ScriptedDialogs caixas;
  caixas.expectWarning();
  busca("nada", modais);
  EXPECT_EQ(caixas.last().text, "Dado Não Encontrado");
  // The dialog is the only form shown, which proves that the picker stayed closed.
  EXPECT_EQ(modais.shown(), QStringList({"TFrmDigitaBusca"}));
  EXPECT_EQ(produtos.RecordCount(), 0);
}
