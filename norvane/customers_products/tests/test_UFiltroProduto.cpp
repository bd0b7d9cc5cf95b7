// The product filter: composing terms with "E" and "OU", the condition with its parameters and its
// readable line, the same products through a query and through the rows held in memory, and what
// OK and Esc leave in the results.
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include "CatalogoDeTeste.h"
#include "norvane/core/UBuscaNaGrade.h"
#include "norvane/core/tests/TeclasDeTeste.h"
#include "norvane/customers_products/UFiltroProduto.h"
#include "platform/data/ClientDataSet.h"
#include "platform/db/Statement.h"
#include "platform/db/testing/TestDatabase.h"
#include "platform/ui/DBLookupCombo.h"
#include "platform/ui/Modal.h"
#include "platform/ui/testing/ModalScript.h"
#include "platform/ui/testing/ScriptedDialogs.h"

using plat::test::ModalScript;
using plat::test::ScriptedDialogs;

namespace {

// Composes product conditions through the filter form's own combos and buttons, then checks the
// parameterised text, the readable line and the products selected. Termo adds one term, and a
// connector button must be clicked before the next. PelaConsulta and NaMemoria run the same
// condition as SQL and as a data set filter, so their lists can be compared. The result of OK is
// read from three globals, which SetUp clears before each test.
struct FiltroProduto : ::testing::Test {
  plat::test::TestDatabase db;
  void SetUp() override {
    InsereCatalogoDeTeste(db.connection());
    FiltroProdutoEscolhido.Limpa();
    TextoFiltroProdutoEscolhido.clear();
    FiltroProdutoDefinido = 0;
  }
  // Chooses a kind of term and one of its rows by description, then "MONTAR".
  static void Termo(TFrmFiltro_produto* d, const char* tipo, const char* dado) {
    const int t = d->CB_CONSULTA->findText(QString::fromUtf8(tipo));
    ASSERT_GE(t, 0) << tipo;
    d->CB_CONSULTA->setCurrentIndex(t);
    // In Qt, setCurrentIndex does not emit activated, which is reserved for user action, so the
    // signal is sent by hand. It has to come before the lookup below, because the kind decides
    // which rows LKP_DADO offers.
    emit d->CB_CONSULTA->activated(t);
    const int i = d->LKP_DADO->findText(QString::fromUtf8(dado));
    ASSERT_GE(i, 0) << dado;
    d->LKP_DADO->setCurrentIndex(i);
    emit d->LKP_DADO->activated(i);
    d->Bt_Montar->click();
  }
  // The enabled products the query finds with the condition, by code.
  std::vector<int> PelaConsulta(const TCondicaoParametrizada& c) {
    plat::ClientDataSet q(&db.connection());
    // The parentheses keep an OR inside the condition from escaping the HABILITADO test, since AND
    // binds tighter in SQL. An empty condition would give "AND ()", which is not valid SQL, so
    // this needs at least one term.
    q.SetCommandText("SELECT CDPRODUTO FROM PRODUTO WHERE HABILITADO = 'S' AND (" + c.Texto + ") ORDER BY CDPRODUTO");
    c.AplicaParametros(q);
    q.Open();
    std::vector<int> out;
    for (q.First(); !q.Eof(); q.Next()) out.push_back(q.FieldByName("CDPRODUTO").AsInteger());
    return out;
  }
  // The same through the filter of the enabled products held in memory.
  std::vector<int> NaMemoria(const TCondicaoParametrizada& c) {
    plat::ClientDataSet t(&db.connection());
    t.SetCommandText("SELECT * FROM PRODUTO WHERE HABILITADO = 'S' ORDER BY CDPRODUTO");
    t.Open();
    t.SetFilter(c.TextoFiltro());
    t.SetFiltered(true);
    std::vector<int> out;
    for (t.First(); !t.Eof(); t.Next()) out.push_back(t.FieldByName("CDPRODUTO").AsInteger());
    return out;
  }
};

}  // namespace

TEST_F(FiltroProduto, CriacaoComecaSemTermoComOsConectoresDesligados) {
  // Set to 1 first, so that the 0 below shows that the constructor resets it.
  FiltroProdutoDefinido = 1;
  TFrmFiltro_produto d(&db.connection());
  EXPECT_EQ(FiltroProdutoDefinido, 0);
  EXPECT_EQ(d.caption(), "Filtro de Produtos");
  QStringList itens;
  for (int i = 0; i < d.CB_CONSULTA->count(); ++i) itens << d.CB_CONSULTA->itemText(i);
  EXPECT_EQ(itens, QStringList({"GRUPO", "SUBGRUPO", "SUBGRUPO N2", "FAMÍLIA", "APLICAÇÃO"}));
  EXPECT_TRUE(d.CB_CONSULTA->isEnabled());
  EXPECT_TRUE(d.LKP_DADO->isEnabled());
  EXPECT_FALSE(d.Bt_E->isEnabled());
  EXPECT_FALSE(d.Bt_OU->isEnabled());
  EXPECT_TRUE(d.CondicaoAtual().Vazia());
}

TEST_F(FiltroProduto, MontarSemConsultaOuSemDadoInforma) {
  TFrmFiltro_produto d(&db.connection());
  {
    ScriptedDialogs caixas;
    caixas.expectInformation();
    d.Bt_Montar->click();
    EXPECT_EQ(caixas.last().text, "Escolha a consulta e o dado para a montagem do filtro!");
  }
  // Index 0 is GRUPO: the kind is now chosen while the value is still missing.
  d.CB_CONSULTA->setCurrentIndex(0);
  emit d.CB_CONSULTA->activated(0);
  {
    ScriptedDialogs caixas;
    caixas.expectInformation();
    d.Bt_Montar->click();  // a kind, but no value yet
  }
  EXPECT_TRUE(d.CondicaoAtual().Vazia());
  EXPECT_TRUE(d.TextoAtual().isEmpty());
}

TEST_F(FiltroProduto, DoisTermosComOUDaoACondicaoComParametrosEOLegivelComAsDescricoes) {
  TFrmFiltro_produto d(&db.connection());
  Termo(&d, "GRUPO", "PEÇAS");
  // Term and connector alternate: after a term only the connectors are enabled, and after a
  // connector only the combos are.
  EXPECT_TRUE(d.Bt_E->isEnabled());
  EXPECT_TRUE(d.Bt_OU->isEnabled());
  EXPECT_FALSE(d.CB_CONSULTA->isEnabled());
  EXPECT_FALSE(d.LKP_DADO->isEnabled());
  EXPECT_EQ(d.CB_CONSULTA->currentIndex(), -1);
  d.Bt_OU->click();
  EXPECT_FALSE(d.Bt_E->isEnabled());
  EXPECT_TRUE(d.CB_CONSULTA->isEnabled());
  // The apostrophe reaches only the readable line; the condition carries the family's code, 7.
  Termo(&d, "FAMÍLIA", "D'AGUA");
  const TCondicaoParametrizada& c = d.CondicaoAtual();
  // Parameters are numbered in the order of the terms, so two terms never share a name.
  EXPECT_EQ(c.Texto, "(CDGRUPO1 = :PFILTROPRODUTO1) OR  (CDFAMILIA = :PFILTROPRODUTO2)");
  ASSERT_EQ(c.Parametros.size(), 2u);
  EXPECT_EQ(c.Parametros[0].name, "PFILTROPRODUTO1");
  EXPECT_EQ(c.Parametros[0].value.asInt(), 2);
  EXPECT_EQ(c.Parametros[1].value.asInt(), 7);
  EXPECT_EQ(c.TextoFiltro(), "(CDGRUPO1 = 2) OR  (CDFAMILIA = 7)");
  EXPECT_EQ(d.TextoAtual(), "(GRUPO =  PEÇAS) OU (FAMILIA =  D'AGUA)");
  EXPECT_EQ(d.Edit_Filtro->text(), d.TextoAtual());
  EXPECT_EQ(PelaConsulta(c), (std::vector<int>{10, 11, 13}));
  EXPECT_EQ(NaMemoria(c), PelaConsulta(c));
}

TEST_F(FiltroProduto, ETerminaNosProdutosDosDoisTermos) {
  TFrmFiltro_produto d(&db.connection());
  Termo(&d, "GRUPO", "PEÇAS");
  d.Bt_E->click();
  Termo(&d, "SUBGRUPO", "MOTOR");
  d.Bt_E->click();
  Termo(&d, "APLICAÇÃO", "UNO");
  const TCondicaoParametrizada& c = d.CondicaoAtual();
  // Each E narrows the result: group 2 alone gives 10, 11 and 13, and the three terms together
  // leave 11.
  EXPECT_EQ(c.TextoFiltro(), "(CDGRUPO1 = 2) AND  (CDGRUPO2 = 1) AND  (CDAPLICACAO = 2)");
  EXPECT_EQ(d.TextoAtual(), "(GRUPO =  PEÇAS) E (SUBGRUPO =  MOTOR) E (APLICAÇÃO =  UNO)");
  EXPECT_EQ(PelaConsulta(c), std::vector<int>{11});
  EXPECT_EQ(NaMemoria(c), std::vector<int>{11});
}

TEST_F(FiltroProduto, OKEntregaOResultadoEFecha) {
  auto* d = new TFrmFiltro_produto(&db.connection());
  ModalScript modais;
  modais.then<TFrmFiltro_produto>([](TFrmFiltro_produto* f) {
    Termo(f, "SUBGRUPO N2", "NACIONAL");
    f->Bt_OK->click();
  });
  plat::ShowModal(d);
  // The globals are read after the form has closed; they are how OK hands over its result.
  EXPECT_EQ(FiltroProdutoDefinido, 1);
  EXPECT_EQ(FiltroProdutoEscolhido.TextoFiltro(), "(CDGRUPO3 = 1)");
  EXPECT_EQ(TextoFiltroProdutoEscolhido, "(SUBGRUPO N2 =  NACIONAL)");
}

TEST_F(FiltroProduto, EscDepoisDeUmOKAnteriorGuardaOResultadoComDefinidoZero) {
  {
    auto* d = new TFrmFiltro_produto(&db.connection());
    ModalScript modais;
    modais.then<TFrmFiltro_produto>([](TFrmFiltro_produto* f) {
      Termo(f, "GRUPO", "FERRAMENTAS");
      f->Bt_OK->click();
    });
    plat::ShowModal(d);
  }
  // Creating the form sets FiltroProdutoDefinido back to 0 but keeps the condition stored by the
  // earlier OK.
  auto* d = new TFrmFiltro_produto(&db.connection());
  ModalScript modais;
  modais.then<TFrmFiltro_produto>([](TFrmFiltro_produto* f) {
    Termo(f, "FAMÍLIA", "CORREIAS");
    // The key goes to a button inside the form, which is enabled by then because a term has just
    // been added.
    PressionaTecla(f->Bt_E, Qt::Key_Escape);
  });
  plat::ShowModal(d);
  EXPECT_EQ(FiltroProdutoDefinido, 0);
  // The CORREIAS term is dropped and the old condition remains, so a caller must look at
  // FiltroProdutoDefinido before using it.
  EXPECT_EQ(FiltroProdutoEscolhido.TextoFiltro(), "(CDGRUPO1 = 1)");
  EXPECT_EQ(TextoFiltroProdutoEscolhido, "(GRUPO =  FERRAMENTAS)");
}

TEST_F(FiltroProduto, OKSemTermoDaCondicaoVaziaComDefinidoUm) {
  TFrmFiltro_produto d(&db.connection());
  d.OKClick();
  EXPECT_EQ(FiltroProdutoDefinido, 1);
  EXPECT_TRUE(FiltroProdutoEscolhido.Vazia());
  EXPECT_TRUE(TextoFiltroProdutoEscolhido.isEmpty());
  // Checked in memory only, because PelaConsulta can't take an empty condition.
  EXPECT_EQ(NaMemoria(FiltroProdutoEscolhido).size(), 4u);  // every enabled product
}

TEST_F(FiltroProduto, OKLogoDepoisDeUmConectorDeixaACondicaoValida) {
  TFrmFiltro_produto d(&db.connection());
  Termo(&d, "GRUPO", "PEÇAS");
  d.Bt_OU->click();
  d.OKClick();
  // The OU still waiting for its second term appears in neither text, so the condition remains
  // valid SQL.
  EXPECT_EQ(FiltroProdutoEscolhido.Texto, "(CDGRUPO1 = :PFILTROPRODUTO1)");
  EXPECT_EQ(TextoFiltroProdutoEscolhido, "(GRUPO =  PEÇAS)");
  EXPECT_EQ(PelaConsulta(FiltroProdutoEscolhido), (std::vector<int>{10, 11, 13}));
}

TEST_F(FiltroProduto, LimpaFiltroVoltaAoComeco) {
  TFrmFiltro_produto d(&db.connection());
  Termo(&d, "GRUPO", "PEÇAS");
  d.Bt_LimpaFiltro->click();
  EXPECT_TRUE(d.CondicaoAtual().Vazia());
  EXPECT_TRUE(d.TextoAtual().isEmpty());
  EXPECT_TRUE(d.Edit_Filtro->text().isEmpty());
  EXPECT_TRUE(d.CB_CONSULTA->isEnabled());
  EXPECT_FALSE(d.Bt_E->isEnabled());
  Termo(&d, "APLICAÇÃO", "GOL");
  // The numbering starts again at 1 after the clearing.
  EXPECT_EQ(d.CondicaoAtual().Texto, "(CDAPLICACAO = :PFILTROPRODUTO1)");
}

TEST(CondicaoParametrizada, TextosEDatasPassamPelaRotinaDeAspas) {
  TCondicaoParametrizada c;
  c.Texto = "(NOME = :PNOME) AND  (DATA >= :PDATA) AND  (CODIGO = :PCODIGO) AND  (X = :PSEMVALOR)";
  c.Parametros = {{"PNOME", "D'AVILA"}, {"PDATA", QDate(2024, 2, 1)}, {"PCODIGO", 15}};
  // The apostrophe is doubled, the date is quoted as day/month/year, the integer stays bare, and
  // :PSEMVALOR is left as it was because no parameter has that name.
  EXPECT_EQ(c.TextoFiltro(), "(NOME = 'D''AVILA') AND  (DATA >= '01/02/2024') AND  (CODIGO = 15) AND  (X = :PSEMVALOR)");
}

TEST_F(FiltroProduto, ACondicaoServeAUmComandoPreparado) {
  TFrmFiltro_produto d(&db.connection());
  Termo(&d, "FAMÍLIA", "FILTROS");
  // This query has no HABILITADO test, so disabled products are counted too.
  plat::Statement st =
      db->prepare(("SELECT COUNT(*) FROM PRODUTO WHERE " + d.CondicaoAtual().Texto).toStdString());
  // The same call that fills a ClientDataSet in PelaConsulta also accepts a Statement; the values
  // must be set before fetchAll.
  d.CondicaoAtual().AplicaParametros(st);
  EXPECT_EQ(st.fetchAll().at(0)[0].asInt(), 2);  // the enabled and the disabled filter
}
