// The product picker driven offscreen over a real database, with the main window's feature
// switches and settings read from the same database: the searches and their fallbacks, the
// filters, the choice into the results and the modes, and each caller of the picker acting as the
// caller does (the switches it sets, the adjustments after creation, the globals it reads after the
// modal return).
#include <algorithm>
#include <tuple>

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

#include <tuple>

#include "CatalogoDeTeste.h"
#include "norvane/core/UBuscaNaGrade.h"
#include "norvane/core/U_FabricaFormularios.h"
#include "norvane/core/U_Globais.h"
#include "norvane/core/U_Principal.h"
#include "norvane/core/tests/TeclasDeTeste.h"
#include "norvane/customers_products/UCadProduto.h"
#include "norvane/customers_products/UEscolhePrecoProdutos.h"
#include "norvane/customers_products/UEscolheProduto.h"
#include "norvane/customers_products/UEscolheProdutoMedio.h"
#include "norvane/customers_products/UEscolheSimilaridade.h"
#include "norvane/customers_products/UFiltroProduto.h"
#include "norvane/customers_products/UInsereGradeProduto.h"
#include "norvane/customers_products/UMostraCustoProduto.h"
#include "platform/db/testing/TestDatabase.h"
#include "platform/db/testing/SequentialReads.h"
#include "platform/ui/DBLookupCombo.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Modal.h"
#include "platform/ui/StatusBar.h"
#include "platform/ui/testing/ModalScript.h"
#include "platform/ui/testing/ScriptedDialogs.h"

using plat::Decimal;
using plat::DialogKind;
using plat::DialogResult;
using plat::test::ModalScript;
using plat::test::ScriptedDialogs;

namespace {

// Decimals are built from text, so an expected price such as 42.5 or 8.74 is exact and can be
// compared for equality without going through binary floating point.
Decimal D(const char* Texto) { return Decimal::fromString(Texto); }

// Holds what a picker needs from the program around it: a database, a main window reading its
// switches from that database, and the scripted message boxes. The picker passes its inputs and
// results through global variables that outlive a test, so SetUp and TearDown put the inputs back
// to their defaults. A new test that changes another global has to restore it itself, as the tests
// of ModoEntradaProduto do.
struct EscolheProduto : ::testing::Test {
  plat::test::TestDatabase db;
  std::unique_ptr<TFrmPrincipal> principal;
  std::unique_ptr<ScriptedDialogs> caixas;

  // The order matters: the catalogue goes in first because the statements below update its
  // products, the main window's datasets get their connection before Liga opens them, and the
  // globals are reset before any test creates a picker.
  void SetUp() override {
    InsereCatalogoDeTeste(db.connection());
    // Each product has a part to play. 10 is complete, with a different number in nearly every
    // price and stock column; 11 and 14 have a grid; 12 costs 0; 15 is a fixed asset; 16 has a
    // quote in its description; 17 has an original number in small letters; 18 has an empty
    // description. Price row 2 has the value 0. Several tests list the exact codes found, so
    // another product whose description or number starts like these changes their expected lists.
    for (const char* sql : {
             "UPDATE PRODUTO SET PRECOVENDA = 50, PRECOCUSTO = 20, PRECOCUSTOMEDIO = 21, PRECOMINIMO = 40, PRECOCOMPRADO = 19,"
             " ESTOQUEPREVISTO = 5, ESTMEDIO = 2, ESTOQUE = 6, LOCALIZACAO = 'A1', UNIDADE = 'UN', MARCA = 'BOSCH',"
             " PESOBRUTO = 1.5, PESOLIQ = 1.25, HABILITAAGRUPAMENTO = 'N', IMOBILIZADO = 'N', USOECONSUMO = 'N',"
             " NUMREFERENCIA = 'REF10' WHERE CDPRODUTO = 10",
             "UPDATE PRODUTO SET PRECOVENDA = 30, ESTOQUEPREVISTO = 3, HABILITAGRADE = 'S', LOCALIZACAO = 'B2' WHERE CDPRODUTO = 11",
             "UPDATE PRODUTO SET PRECOVENDA = 0, ESTOQUEPREVISTO = 1 WHERE CDPRODUTO = 12",
             "UPDATE PRODUTO SET PRECOVENDA = 12, HABILITAGRADE = 'S' WHERE CDPRODUTO = 14",
             "INSERT INTO PRODUTO (CDPRODUTO, DESCRICAO, NUMORIGINAL, HABILITADO, IMOBILIZADO, PRECOVENDA)"
             " VALUES (15, 'FILTRO DA MESA IMOBILIZADA', 'M-500', 'S', 'S', 900)",
             "INSERT INTO PRODUTO (CDPRODUTO, DESCRICAO, NUMORIGINAL, HABILITADO, PRECOVENDA)"
             " VALUES (16, 'CHAVE D''AGUA', 'Q-600', 'S', 7)",
             "INSERT INTO PRODUTO (CDPRODUTO, DESCRICAO, NUMORIGINAL, HABILITADO, PRECOVENDA)"
             " VALUES (17, 'ARRUELA', 'ab-700', 'S', 1)",
             "INSERT INTO PRODUTO (CDPRODUTO, DESCRICAO, NUMORIGINAL, HABILITADO, PRECOVENDA) VALUES (18, '', 'V-800', 'S', 3)",
             "INSERT INTO PRECO_PRODUTO (CDPRECOPRODUTO, CDPRODUTO, DESCRICAOP, VALOR) VALUES (1, 10, 'ATACADO', 42.5)",
             "INSERT INTO PRECO_PRODUTO (CDPRECOPRODUTO, CDPRODUTO, DESCRICAOP, VALOR) VALUES (2, 10, 'SEM PRECO', 0)",
         })
      db->execute(sql);
    principal = std::make_unique<TFrmPrincipal>();
    // Both datasets must point at the test database before the call to Liga below, which closes
    // and opens them through Reabre.
    for (plat::ClientDataSet* ds : {&principal->tb_configusa, &principal->Tb_Configuracao}) ds->SetConnection(&db.connection());
    // the installation's order of the search types is set by each test that needs another
    Liga("Escolhe_Produto_CODIGO_Primeiro", "N");
    // The factories below keep this pointer beyond SetUp. It belongs to db, which dies with the
    // fixture, so TearDown has to register factories without it.
    plat::Connection* c = &db.connection();
    RegistraFormulario("TFrmEscolheProduto", [c] { return new TFrmEscolheProduto(c); });
    RegistraFormulario("TFrmCadProduto", [c] { return new TFrmCadProduto(c); });
    ClienteEspecifico.clear();
    ModoConsultaProduto = 0;
    TipoEstoqueVenda = QStringLiteral("D");
    TipoEstoqueVendaDefinido = 0;
    CdProdutoAtual = 0;
    LinhaEstoqueMedio = 0;
    PermiteEstoqueMedio = 0;
    caixas = std::make_unique<ScriptedDialogs>();
  }
  // Libera comes first, so that closed pickers waiting for deletion are destroyed while the
  // message boxes, the main window and the database still exist. The registered factories are then
  // replaced by ones that hold no pointer to this test's connection.
  void TearDown() override {
    Libera();
    caixas.reset();
    RegistraFormulario("TFrmEscolheProduto", [] { return new TFrmEscolheProduto(); });
    RegistraFormulario("TFrmCadProduto", [] { return new TFrmCadProduto(); });
    principal.reset();
    ClienteEspecifico.clear();
    ModoConsultaProduto = 0;
    TipoEstoqueVendaDefinido = 0;
    TipoEstoqueVenda = QStringLiteral("D");
    FiltroProdutoEscolhido.Limpa();
    FiltroProdutoDefinido = 0;
  }
  // Sets one feature switch by deleting its row and inserting it again, so a repeated call leaves
  // a single row for the name. A null Ver leaves the row missing, which is a case of its own and
  // not the same as "N": the grid column, for one, stays when its switch has no row. The main
  // window's datasets are reopened at the end so that the new value is seen.
  void Liga(const char* Switch, const char* Ver = "S") {
    db->execute("DELETE FROM CONFIGUSA WHERE NOMECAMPO = :N", {{"N", Switch}});
    if (Ver) db->execute("INSERT INTO CONFIGUSA (CDCONFIGUSA, NOMECAMPO, VER) VALUES (1, :N, :V)", {{"N", Switch}, {"V", Ver}});
    Reabre();
  }
  // Closes and opens the main window's two datasets so that they read again what was written
  // through db. Liga calls it; a test that updates CONFIGURACAO directly has to call it before
  // creating the picker.
  void Reabre() {
    for (plat::ClientDataSet* ds : {&principal->tb_configusa, &principal->Tb_Configuracao}) {
      ds->Close();
      ds->Open();
    }
  }
  // Qt carries out deleteLater() when control returns to an event loop, and a test body runs
  // outside one. Sending the DeferredDelete events by hand destroys the closed forms at a known
  // point; a pointer to a closed picker must not be used after this call.
  static void Libera() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

  // A picker created as a caller creates it, shown (not modally) for the tests of its own screen.
  TFrmEscolheProduto* abre() {
    // No owner keeps this pointer: the picker frees itself after close(), with the deletion done
    // by Libera or by TearDown. A test that opens a second picker closes the first and calls
    // Libera in between.
    auto* p = new TFrmEscolheProduto(&db.connection());
    p->show();
    return p;
  }
  // Selects a search type by its column and not by its position, because the switches change the
  // order. ItensBusca and TiposBusca run in parallel, so one index serves both.
  static void tipo(TFrmEscolheProduto* p, const char* Coluna) {
    for (int i = 0; i < int(p->TiposBusca().size()); ++i)
      if (p->TiposBusca()[size_t(i)].Coluna == QLatin1String(Coluna)) {
        // setChecked() from code emits no clicked() signal, so the search type is also applied by
        // a direct call on the next line.
        p->ItensBusca[size_t(i)]->setChecked(true);
        p->AplicaTipoBusca(i);
        return;
      }
    // This failure does not stop the test: the caller goes on with the search type that was active
    // before, so later failures in the same test may be mere consequences.
    ADD_FAILURE() << "no search type " << Coluna;
  }
  // Types the text in the search box and presses Enter there.
  static void busca(TFrmEscolheProduto* p, const char* Coluna, const QString& Texto) {
    // The type is applied before the text is typed, so the Enter below searches in the wanted
    // column. Callers that expect a warning or a dialog from the search must script it before
    // calling, since it opens inside the key press.
    tipo(p, Coluna);
    p->EDIT_BUSCA->setFocus();
    p->EDIT_BUSCA->setText(Texto);
    PressionaTecla(p->EDIT_BUSCA, Qt::Key_Return);
  }
  // Returns the listed codes in list order, so comparisons also check the sorting. The bookmark
  // puts the highlighted product back, and a following escolheNaGrade still chooses the same one.
  // A dataset that was never opened gives the same empty list as a search with no result; a test
  // that cares about the difference checks Active(). The walk goes on to Eof, so the test of
  // partial reading calls it only once every row has been read.
  static QList<int> codigos(TFrmEscolheProduto* p) {
    QList<int> out;
    if (!p->Tb_Produto.Active()) return out;
    auto& ds = p->Tb_Produto;
    const auto aqui = ds.GetBookmark();
    for (ds.First(); !ds.Eof(); ds.Next()) out << ds.FieldByName("CDPRODUTO").AsInteger();
    ds.GotoBookmark(aqui);
    return out;
  }
  // A counter to be read before and after a search: if the two values are equal, the search caused
  // no sequential read of PRODUTO.
  std::int64_t LeiturasSequenciaisDeProdutos() { return plat::test::SequentialReads(*db, "PRODUTO"); }
  // The assertion leaves only this helper when the product is not listed; the test itself carries
  // on.
  static void posiciona(TFrmEscolheProduto* p, int Codigo) { ASSERT_TRUE(p->Tb_Produto.Locate("CDPRODUTO", Codigo)); }
  // Enter on the grid in front: the choice.
  static void escolheNaGrade(TFrmEscolheProduto* p) {
    // The grid is asked for at each call because the one in front depends on the stock kind, the
    // customer profile and what the caller showed.
    p->GradeVisivel()->setFocus();
    PressionaTecla(p->GradeVisivel(), Qt::Key_Return);
  }

  // A caller's round: the picker created when its form variable is empty, adjusted, shown
  // modally and driven by `Usuario`.
  void chama(const std::function<void(TFrmEscolheProduto*)>& DepoisDeCriar,
             const std::function<void(TFrmEscolheProduto*)>& Usuario) {
    // A picker still held by the form variable is reused, and otherwise one is created through the
    // registered factory, which supplies the test connection. The results stay in the globals
    // after the picker is gone, and that is where the tests read them.
    TFrmEscolheProduto* p = FrmEscolheProduto();
    if (!p) p = qobject_cast<TFrmEscolheProduto*>(CriaFormulario(QStringLiteral("TFrmEscolheProduto")));
    ASSERT_TRUE(p);
    // Adjustments come after creation and before the modal show. Creating the picker sets
    // ModoEntradaProduto back to 0, so a caller that set it earlier would lose it.
    if (DepoisDeCriar) DepoisDeCriar(p);
    ModalScript modais;
    modais.then<TFrmEscolheProduto>(Usuario);
    plat::ShowModal(p);
    // Without this the closed picker would still be waiting for its deletion, and the check of the
    // form variable below would come too early.
    Libera();
    EXPECT_EQ(FrmEscolheProduto(), nullptr);  // it freed itself and emptied its variable
  }
};

}  // namespace

// ---- The list ------------------------------------------------------------------------------------

TEST_F(EscolheProduto, ListaComecaVaziaEBuscaVaziaNaoFazNada) {
  auto* p = abre();
  EXPECT_EQ(p->caption(), "Escolha de Produto");
  EXPECT_TRUE(codigos(p).isEmpty());
  busca(p, "DESCRICAO", "");
  // An inactive dataset shows that the empty text asked the database nothing. The search for XYZ
  // further down does ask, finds no row, and so warns and returns the focus to the search box.
  EXPECT_FALSE(p->Tb_Produto.Active());
  EXPECT_EQ(caixas->count(), 0);
  caixas->expectWarning();
  busca(p, "DESCRICAO", "XYZ");
  EXPECT_EQ(caixas->last().text, "Produto Não Encontrado");
  EXPECT_EQ(p->focusWidget(), p->EDIT_BUSCA);
  p->close();
}

// The two columns follow different rules. The description ignores case, so "filtro" finds FILTRO
// DE OLEO; the original number keeps it, so "ab-7" finds ab-700 and "AB-7" finds nothing.
TEST_F(EscolheProduto, DescricaoEmMinusculasAchaAsMaiusculasEOriginalGuardaAsLetras) {
  auto* p = abre();
  busca(p, "DESCRICAO", "filtro");
  EXPECT_EQ(codigos(p), QList<int>({10}));  // the disabled 14 and the fixed asset 15 are not listed
  EXPECT_EQ(p->focusWidget(), p->GradeVisivel());
  busca(p, "NUMORIGINAL", "ab-7");
  EXPECT_EQ(codigos(p), QList<int>({17}));
  caixas->expectWarning();
  busca(p, "NUMORIGINAL", "AB-7");  // nothing, and no similar number either
  EXPECT_EQ(caixas->last().text, "Produto Não Encontrado");
  p->close();
}

TEST_F(EscolheProduto, PerfilQuelaMotiEscreveEmMaiusculasEMostraOCodigoPrimeiro) {
  ClienteEspecifico = QStringLiteral("QUELA_MOTI");
  auto* p = abre();
  EXPECT_EQ(p->GradeVisivel(), p->GRID_CDPRIMEIRO);
  EXPECT_EQ(p->GRID_CDPRIMEIRO->columnFields().front(), "CDPRODUTO");
  tipo(p, "NUMORIGINAL");
  p->EDIT_BUSCA->setFocus();
  // The text goes in as key presses, as a person types it, because the conversion to capitals is
  // what is being checked here.
  QTest::keyClicks(p->EDIT_BUSCA, "ab-7");
  EXPECT_EQ(p->EDIT_BUSCA->text(), "AB-7");
  p->close();
}

TEST_F(EscolheProduto, TextosQueNaoQuebramAConsulta) {
  auto* p = abre();
  // The quote is part of the stored description CHAVE D'AGUA, so the text has to reach the
  // statement as data: it must neither end a literal nor be dropped.
  busca(p, "DESCRICAO", "CHAVE D'");
  EXPECT_EQ(codigos(p), QList<int>({16}));
  // a whole description: the pattern with its "%" is longer than the column
  db->execute("UPDATE PRODUTO SET DESCRICAO = :D WHERE CDPRODUTO = 17", {{"D", std::string(50, 'W')}});
  // Fifty letters match the fifty stored ones. The product must be found although the pattern is
  // one character longer than the text it looks for.
  busca(p, "DESCRICAO", QString(50, QLatin1Char('W')));
  EXPECT_EQ(codigos(p), QList<int>({17}));
  // longer than the column, a quote alone, the wildcards of a pattern: nothing, never an error
  for (const QString& texto : {QString(80, QLatin1Char('A')), QString(400, QLatin1Char('B')), QStringLiteral("'"),
                               QStringLiteral("%'%"), QStringLiteral("_HAVE")}) {
    // The wildcards have to count as plain characters. If "_" stood for any letter, "_HAVE" would
    // list both CHAVE products, and an active "%" would let "%'%" find CHAVE D'AGUA.
    caixas->expectWarning();
    busca(p, "DESCRICAO", texto);
    EXPECT_EQ(caixas->last().text, "Produto Não Encontrado") << texto.toStdString();
  }
  caixas->expectWarning();
  // A code that is no number must end in the ordinary warning and an empty list, not in a
  // conversion error.
  busca(p, "CDPRODUTO", "X'1");
  EXPECT_EQ(codigos(p), QList<int>());
  busca(p, "CDPRODUTO", "1");
  // The code is matched by its first digits, so "1" lists every code from 10 to 18 except 14,
  // which is disabled, and 15, a fixed asset.
  EXPECT_EQ(codigos(p), QList<int>({10, 11, 12, 13, 16, 17, 18}));
  p->close();
}

TEST_F(EscolheProduto, DescricaoSemAcentoNemCaixaAchaPeloIndice) {
  db->execute("INSERT INTO PRODUTO (CDPRODUTO, DESCRICAO, NUMORIGINAL, HABILITADO, PRECOVENDA)"
              " VALUES (20, 'PÃO DE FORMA INTEGRAL', 'P-1', 'S', 8.5)");
  db->execute("INSERT INTO PRODUTO (CDPRODUTO, DESCRICAO, NUMORIGINAL, HABILITADO, PRECOVENDA)"
              " VALUES (21, 'PAO FRANCES', 'P-2', 'S', 0.75)");
  db->execute("INSERT INTO PRODUTO (CDPRODUTO, DESCRICAO, NUMORIGINAL, HABILITADO, PRECOVENDA)"
              " VALUES (22, 'PASTEL', 'P-3', 'S', 5)");
  auto* p = abre();
  // What a cashier types, without accents and in any case, finds both spellings.
  for (const char* texto : {"pao", "PAO", "PÃO", "Pão"}) {
    busca(p, "DESCRICAO", QString::fromUtf8(texto));
    QList<int> achados = codigos(p);
    // Sorted because this check is about which spellings are found; their order in the list is
    // covered by the test with the large catalogue.
    std::sort(achados.begin(), achados.end());
    EXPECT_EQ(achados, QList<int>({20, 21})) << texto;
  }
  busca(p, "DESCRICAO", QStringLiteral("pao de f"));
  // The longer text separates the two: PÃO DE FORMA INTEGRAL begins with it once accents and case
  // are set aside, PAO FRANCES does not.
  EXPECT_EQ(codigos(p), QList<int>({20}));
  // The search by the beginning of the text is still served by the column's index.
  const auto antes = LeiturasSequenciaisDeProdutos();
  // The query is called directly, without the search box, so the counter covers the statement and
  // the record count alone.
  p->ConsultaProdutos(QStringLiteral("PAO"));
  EXPECT_EQ(p->Tb_Produto.RecordCount(), 2);
  EXPECT_EQ(LeiturasSequenciaisDeProdutos(), antes);
  p->close();
}

// The code and the reference number searched by their beginning are served by an index too: in a
// big shop a read of every product is a wait at each search.
TEST_F(EscolheProduto, CodigoEReferenciaPeloInicioAchamPeloIndice) {
  auto* p = abre();
  for (const auto& [coluna, texto, esperados] :
       {std::tuple{"CDPRODUTO", "1", QList<int>({10, 11, 12, 13, 16, 17, 18})},
        std::tuple{"CDPRODUTO", "12", QList<int>({12})}, std::tuple{"NUMREFERENCIA", "REF1", QList<int>({10})}}) {
    // Taken anew for each search, so a failure names the column and text that caused it. The
    // second reading comes after codigos has walked the list, which means fetching the rows is
    // measured too.
    const auto antes = LeiturasSequenciaisDeProdutos();
    busca(p, coluna, QString::fromLatin1(texto));
    EXPECT_EQ(codigos(p), esperados) << coluna << " " << texto;
    EXPECT_EQ(LeiturasSequenciaisDeProdutos(), antes) << coluna << " " << texto;
  }
  p->close();
}

// A broad prefix in a big shop: the list opens on the statement's first rows, in the order of the
// search column (accents and case aside), without reading the rest; scrolling the grid down reads
// the rest on demand and reaches the last product. Another search type asks again in its order.
TEST_F(EscolheProduto, PrefixoAmploMostraAsPrimeirasLinhasEmOrdemELeORestoAoRolar) {
  constexpr int kProdutos = 3000;
  // Codes 101..3100; the descriptions run the other way (3100 is "... 0001"), half of them
  // written in small letters with an accent.
  const std::string digito =
      "(SELECT 0 N FROM RDB$DATABASE UNION ALL SELECT 1 FROM RDB$DATABASE UNION ALL SELECT 2 FROM RDB$DATABASE"
      " UNION ALL SELECT 3 FROM RDB$DATABASE UNION ALL SELECT 4 FROM RDB$DATABASE UNION ALL SELECT 5 FROM RDB$DATABASE"
      " UNION ALL SELECT 6 FROM RDB$DATABASE UNION ALL SELECT 7 FROM RDB$DATABASE UNION ALL SELECT 8 FROM RDB$DATABASE"
      " UNION ALL SELECT 9 FROM RDB$DATABASE)";
  db->execute("INSERT INTO PRODUTO (CDPRODUTO, DESCRICAO, NUMORIGINAL, HABILITADO, PRECOVENDA)"
              " SELECT 100 + I, IIF(MOD(I, 2) = 1, 'ROLAMENTO ', 'rolâmento ') || LPAD(3001 - I, 4, '0'), 'R' || I, 'S', 1"
              " FROM (SELECT A.N + 10 * B.N + 100 * C.N + 1000 * E.N + 1 AS I FROM " +
              digito + " A, " + digito + " B, " + digito + " C, " + digito + " E) WHERE I <= 3000");
  // An assertion that stops the test, since the row counts and positions below are all worked out
  // from exactly 3000 products.
  ASSERT_EQ(db->scalar("SELECT COUNT(*) FROM PRODUTO WHERE CDPRODUTO > 100").asInt(), kProdutos);

  auto* p = abre();
  busca(p, "DESCRICAO", "rolamento");
  plat::ClientDataSet& ds = p->Tb_Produto;
  EXPECT_FALSE(ds.AllRowsRead());
  // Fewer than 750 of the 3000 rows may have been read when the list opens. The limit is loose on
  // purpose, so that the size of a fetch or of the grid can change without breaking the test.
  EXPECT_LT(ds.DisplayRowsRead(), kProdutos / 4) << "the first screen, not the whole prefix";
  const int codigo = ds.FieldByName("CDPRODUTO").Index();
  const int descricao = ds.FieldByName("DESCRICAO").Index();
  // Row 0 must be code 3100 ending in 0001 and row 4 code 3096 ending in 0005. Neighbouring rows
  // alternate between capitals and small letters with an accent, so this sequence appears only if
  // the sorting ignores both.
  for (int linha = 0; linha < 5; ++linha) {
    EXPECT_EQ(ds.DisplayValue(linha, codigo).asInt(), 3100 - linha);
    EXPECT_EQ(ds.DisplayValue(linha, descricao).asString().right(4).toStdString(),
              QStringLiteral("%1").arg(linha + 1, 4, 10, QLatin1Char('0')).toStdString());
  }
  EXPECT_EQ(ds.FieldByName("CDPRODUTO").AsInteger(), 3100);

  // The grid scrolled to its end, as often as it takes: every row read, the last product last.
  plat::DataGrid* grade = p->GradeVisivel();
  // The limit of 1000 rounds turns a list that never finishes into a failure instead of an endless
  // loop. Events are processed after each scroll so that the grid can react to it before the next
  // one.
  for (int i = 0; i < 1000 && ds.CanFetchMore(); ++i) {
    grade->scrollToBottom();
    QCoreApplication::processEvents();
  }
  EXPECT_TRUE(ds.AllRowsRead());
  ASSERT_EQ(ds.DisplayRowsRead(), kProdutos);
  EXPECT_EQ(ds.DisplayValue(kProdutos - 1, codigo).asInt(), 101);
  EXPECT_EQ(grade->model()->rowCount(), kProdutos);
  QList<int> esperados;
  for (int c = 3100; c >= 101; --c) esperados << c;
  EXPECT_EQ(codigos(p), esperados);

  // By code now: the same conditions asked again in the code's order, read again on demand. The
  // highlighted product stays when the first rows hold it; else the list starts at its first row.
  posiciona(p, 105);
  // Changing the search type is enough to ask again; no Enter is pressed. Code 105 is the fifth
  // row in code order, near enough to the top to remain highlighted.
  tipo(p, "CDPRODUTO");
  EXPECT_EQ(p->OrdemDaLista(), "CDPRODUTO");
  EXPECT_FALSE(ds.AllRowsRead());
  EXPECT_EQ(ds.DisplayValue(0, codigo).asInt(), 101);
  EXPECT_EQ(ds.FieldByName("CDPRODUTO").AsInteger(), 105);
  // Code 105 has I = 5 and a description ending in 2996, so it is row 2996 of 3000 in this order.
  // Keeping it highlighted would mean reading almost the whole list, and the highlight goes to the
  // first row instead.
  p->GRID->clickTitle("DESCRICAO");
  EXPECT_EQ(p->OrdemDaLista(), "DESCRICAO");
  EXPECT_FALSE(ds.AllRowsRead());
  EXPECT_EQ(ds.FieldByName("CDPRODUTO").AsInteger(), 3100) << "105 is far down in this order";
  p->close();
}

TEST_F(EscolheProduto, CodigoQueNaoEhDeNenhumProdutoNemGradeAchaPeloCodigoDeBarras) {
  db->execute("UPDATE PRODUTO SET CODIGOBARRA = '7891234567895' WHERE CDPRODUTO = 10");  // EAN-13
  db->execute("UPDATE PRODUTO SET CODIGOBARRA = '96385074' WHERE CDPRODUTO = 12");       // EAN-8
  db->execute("UPDATE PRODUTO SET CODIGOBARRA = 'CB-128/XY' WHERE CDPRODUTO = 13");      // Code 128
  db->execute("UPDATE PRODUTO SET CODIGOBARRA = 'C-200' WHERE CDPRODUTO = 16");
  auto* p = abre();
  const std::pair<const char*, int> casos[] = {{"7891234567895", 10}, {"96385074", 12}, {"CB-128/XY", 13}};
  for (const auto& [codigo, produto] : casos) {
    // The same scan is tried under both search types, because a bar code may arrive while either
    // is active. CB-128/XY also shows that letters and signs do not keep the code search from
    // reaching the bar codes.
    busca(p, "NUMORIGINAL", QString::fromLatin1(codigo));
    EXPECT_EQ(codigos(p), QList<int>({produto})) << codigo;
    busca(p, "CDPRODUTO", QString::fromLatin1(codigo));
    EXPECT_EQ(codigos(p), QList<int>({produto})) << codigo;
  }
  // The first query of these searches finds nothing, yet the warning must wait until the bar code
  // has been tried as well.
  EXPECT_EQ(caixas->count(), 0);
  // The original number comes first: C-200 is product 11's number before it is 16's bar code.
  busca(p, "NUMORIGINAL", QStringLiteral("C-200"));
  EXPECT_EQ(codigos(p), QList<int>({11}));
  // A code found nowhere: the warning, the search box selected for the next scan.
  caixas->expectWarning();
  busca(p, "NUMORIGINAL", QStringLiteral("7890000000000"));
  EXPECT_EQ(caixas->last().text, "Produto Não Encontrado");
  EXPECT_EQ(p->focusWidget(), p->EDIT_BUSCA);
  // With the whole text selected, the next scan replaces the failed code instead of being appended
  // to it.
  EXPECT_EQ(p->EDIT_BUSCA->selectedText(), QStringLiteral("7890000000000"));
  p->close();
}

TEST_F(EscolheProduto, OriginalDeUmaLinhaDeGradeListaOProdutoDaGrade) {
  auto* p = abre();
  // XG-7 is the beginning of a grid row's number, not of a product's. The list still shows the
  // product that owns the row, 11 through its XG-77.
  busca(p, "NUMORIGINAL", "XG-7");
  EXPECT_EQ(codigos(p), QList<int>({11}));  // XG-78 belongs to the disabled 14
  p->close();
}

TEST_F(EscolheProduto, NumeroSimilarListaOProdutoEDevolveOSimilar) {
  chama({}, [&](TFrmEscolheProduto* p) {
    ModalScript similares;
    // Scripted before the search because the list of similar numbers opens inside the Enter key
    // press in busca.
    similares.then<TFrmEscolheSimilaridade>([](TFrmEscolheSimilaridade* s) {
      EXPECT_EQ(s->Tb_similaridade.RecordCount(), 1);
      s->Grid->setFocus();
      PressionaTecla(s->Grid, Qt::Key_Return);
    });
    busca(p, "NUMORIGINAL", "SIM-55");
    EXPECT_EQ(codigos(p), QList<int>({10}));
    EXPECT_EQ(p->ColunaBusca, "NUMORIGINAL");  // restored after the query by code
    escolheNaGrade(p);
  });
  EXPECT_EQ(CdProdutoEscolhido, 10);
  // The similar number that was searched for goes back to the caller in place of the product's own
  // F-100.
  EXPECT_EQ(NumOriginalProdutoEscolhido, "SIM-55");
  EXPECT_EQ(ProdutoSimilarEscolhido, 0);
}

TEST_F(EscolheProduto, F6ListaOsSimilaresDoProdutoDestacado) {
  auto* p = abre();
  busca(p, "DESCRICAO", "FILTRO");
  ModalScript similares;
  similares.then<TFrmEscolheSimilaridade>([](TFrmEscolheSimilaridade* s) {
    // F6 starts from the highlighted product and lists both of its similar numbers, while the
    // search for SIM-55 in the test above brings just the matching one.
    EXPECT_EQ(s->Tb_similaridade.RecordCount(), 2);
  });
  PressionaTecla(p->GradeVisivel(), Qt::Key_F6);
  EXPECT_EQ(similares.pending(), 0);
  // a text with no similar number: nothing opens
  p->EDIT_BUSCA->setText("NADA");
  // F5 looks up the text in the search box and not the highlighted product. The script has been
  // used up by now, so no dialog is expected here.
  PressionaTecla(p->EDIT_BUSCA, Qt::Key_F5);
  p->close();
}

// ---- Modes ---------------------------------------------------------------------------------------

TEST_F(EscolheProduto, DesabilitadoEImobilizadoSoNaEntradaDeMercadorias) {
  auto* p = abre();
  busca(p, "DESCRICAO", "FILTRO");
  EXPECT_EQ(codigos(p), QList<int>({10}));
  // Set after the picker exists, because its creation puts the mode back to 0. The mode is read at
  // each search, so the same picker now lists the disabled 14 and the fixed asset 15 too.
  ModoEntradaProduto = 1;
  busca(p, "DESCRICAO", "FILTRO");
  // FILTRO ANTIGO, FILTRO DA MESA IMOBILIZADA, FILTRO DE OLEO.
  EXPECT_EQ(codigos(p), QList<int>({14, 15, 10}));  // by description
  p->close();
  // Neither SetUp nor TearDown touches this global, so the test puts it back itself.
  ModoEntradaProduto = 0;
}

TEST_F(EscolheProduto, DesabilitadoNaEntradaPerguntaEAbreOCadastroEAEscolhaFica) {
  for (const bool abreCadastro : {false, true}) {
    // Both answers to the question must lead to the same result: product 14 is returned whether or
    // not the product master was opened on the way.
    chama([](TFrmEscolheProduto*) { ModoEntradaProduto = 1; },
          [&](TFrmEscolheProduto* p) {
            busca(p, "DESCRICAO", "FILTRO ANT");
            caixas->expect(DialogKind::Warning, abreCadastro ? DialogResult::Yes : DialogResult::No);
            ModalScript cadastro;
            if (abreCadastro)
              cadastro.then<TFrmCadProduto>([](TFrmCadProduto* c) {
                EXPECT_EQ(c->Tb_Produto.FieldByName("CDPRODUTO").AsInteger(), 14);
                EXPECT_TRUE(c->Editando());
                EXPECT_TRUE(c->isWindow());  // a normal window, not a child of the main window
                // The edit that the product master began is dropped, so nothing is written and
                // product 14 stays disabled.
                c->Tb_Produto.Cancel();
                c->Tb_Produto.CancelUpdates();
              });
            escolheNaGrade(p);
            EXPECT_EQ(caixas->last().text,
                      QStringLiteral("Este Produto está desabilitado. Favor entrar no Cadastro de Produto para habilitá-lo.") +
                          QString(2, QChar(13)) + QStringLiteral("Deseja acessar o Cadastro de Produtos agora? "));
          });
    EXPECT_EQ(CdProdutoEscolhido, 14);
    EXPECT_EQ(CdGradeEscolhida, 1);  // a grid product in goods receipt: no grid dialog
    EXPECT_EQ(DescProdutoEscolhido, "FILTRO ANTIGO");
    Libera();
  }
  ModoEntradaProduto = 0;
}

TEST_F(EscolheProduto, GradeDeixadaSemLinhaEhCancelamentoTambemNaConsulta) {
  for (const int consulta : {0, 1}) {
    ModoConsultaProduto = consulta;
    bool fechou = false;
    chama({}, [&](TFrmEscolheProduto* p) {
      // a choice made before, in query mode, must not carry into this one
      busca(p, "DESCRICAO", "FILTRO");
      // Only query mode keeps the picker open after a choice, so the earlier choice can be made
      // only there. It puts product 10 in the results, which the abandoned grid must then clear.
      if (consulta) escolheNaGrade(p);
      ModalScript grade;
      // The handler looks at the single row and chooses none, which is how a user leaves the grid
      // dialog without an answer.
      grade.then<TFrmInsereGradeProduto>([](TFrmInsereGradeProduto* g) { EXPECT_EQ(g->Tb_ProdutoGrade.RecordCount(), 1); });
      busca(p, "DESCRICAO", "CORREIA");
      // The picker may be hidden or already destroyed when the key press returns. A QPointer
      // becomes null on destruction, so both count as closed without touching freed memory.
      QPointer<TFrmEscolheProduto> vivo = p;
      escolheNaGrade(p);
      fechou = !vivo || vivo->isHidden();
    });
    EXPECT_TRUE(fechou) << consulta;
    EXPECT_EQ(CdProdutoEscolhido, 0);
    EXPECT_EQ(DescProdutoEscolhido, "");
    EXPECT_EQ(PrecoVendaProdutoEscolhido, 0);
  }
  ModoConsultaProduto = 0;
}

TEST_F(EscolheProduto, GradeEscolhidaVaiNaDescricaoENoCodigoDaGrade) {
  chama({}, [&](TFrmEscolheProduto* p) {
    ModalScript grade;
    // Saving takes the grid row that is current when the dialog opens. The name of the row, AZUL,
    // is then added to the product's description, and its number XG-77 comes back in a variable of
    // its own.
    grade.then<TFrmInsereGradeProduto>([](TFrmInsereGradeProduto* g) { g->Bt_SalvarClick(); });
    busca(p, "DESCRICAO", "CORREIA");
    escolheNaGrade(p);
  });
  EXPECT_EQ(CdProdutoEscolhido, 11);
  EXPECT_EQ(DescProdutoEscolhido, "CORREIA DENTADA AZUL");
  EXPECT_EQ(CdGradeEscolhida, 1);
  EXPECT_EQ(GradeProdutoEscolhido, "AZUL");
  EXPECT_EQ(NumOriginalGradeEscolhida, "XG-77");
}

TEST_F(EscolheProduto, ConsultaFicaAbertaAposAEscolhaEEscFecha) {
  ModoConsultaProduto = 1;
  chama({}, [&](TFrmEscolheProduto* p) {
    busca(p, "DESCRICAO", "FILTRO");
    escolheNaGrade(p);
    EXPECT_FALSE(p->isHidden());
    EXPECT_EQ(CdProdutoEscolhido, 10);
    busca(p, "DESCRICAO", "BOMBA");
    escolheNaGrade(p);
    EXPECT_EQ(CdProdutoEscolhido, 13);  // each choice overwrites the results
    // Esc works in two steps: from the grid it returns to the search box, and from there it closes
    // the picker. Query mode ends this way, so its caller receives an empty result even after two
    // choices.
    PressionaTecla(p->GradeVisivel(), Qt::Key_Escape);
    EXPECT_EQ(p->focusWidget(), p->EDIT_BUSCA);
    QPointer<TFrmEscolheProduto> vivo = p;
    PressionaTecla(p->EDIT_BUSCA, Qt::Key_Escape);
    EXPECT_TRUE(!vivo || vivo->isHidden());
  });
  EXPECT_EQ(CdProdutoEscolhido, 0);  // Esc is the cancel
  ModoConsultaProduto = 0;
}

TEST_F(EscolheProduto, MenuConsultaDeProdutosAbreOPickerEmModoConsulta) {
  ASSERT_TRUE(FormularioDisponivel("TFrmEscolheProduto"));
  ModalScript modais;
  // Starts at -1, which is neither mode, so a handler that never ran cannot pass for one that saw
  // mode 0.
  int modoDurante = -1;
  modais.then<TFrmEscolheProduto>([&](TFrmEscolheProduto* p) {
    modoDurante = ModoConsultaProduto;
    busca(p, "DESCRICAO", "FILTRO");
    escolheNaGrade(p);
    EXPECT_FALSE(p->isHidden());
  });
  // The menu's own handler creates and shows the picker, so chama is not used. It has to switch
  // query mode on for the time of the modal and off afterwards, or the next caller would get a
  // picker that stays open after the choice.
  principal->Consulta_de_ProdutosClick();
  EXPECT_EQ(modoDurante, 1);
  EXPECT_EQ(ModoConsultaProduto, 0);
  EXPECT_EQ(modais.pending(), 0);
}

// ---- Search types and switches -------------------------------------------------------------------

TEST_F(EscolheProduto, OrdemDosTiposDeBuscaPelosSwitches) {
  // The switches have a precedence: code only, then original number first, then code first, and
  // the description when none applies. With N, S, S the original number wins over the code; with
  // S, S, N the code wins over the original number. A null value stands for a missing row and here
  // gives the default order.
  struct Caso {
    const char* SoCodigo;
    const char* OriginalPrimeiro;
    const char* CodigoPrimeiro;
    QStringList Titulos;
  };
  const QStringList descricao = {"DESCRIÇÃO", "CÓDIGO", "Nº ORIGINAL", "Nº REFERÊNCIA"};
  const QStringList codigo = {"CÓDIGO", "DESCRIÇÃO", "Nº ORIGINAL", "Nº REFERÊNCIA"};
  const QStringList original = {"Nº ORIGINAL", "DESCRIÇÃO", "CÓDIGO", "Nº REFERÊNCIA"};
  for (const Caso& c : {Caso{nullptr, nullptr, nullptr, descricao}, Caso{"N", "N", "S", codigo},
                        Caso{"N", "S", "S", original}, Caso{"S", "S", "N", codigo}}) {
    Liga("PedidoVenda_ConsultaSoCodigo", c.SoCodigo);
    Liga("Escolhe_Produto_Num_original_Primeiro", c.OriginalPrimeiro);
    Liga("Escolhe_Produto_CODIGO_Primeiro", c.CodigoPrimeiro);
    auto* p = abre();
    QStringList titulos;
    for (QRadioButton* r : p->ItensBusca) titulos << r->text();
    EXPECT_EQ(titulos, c.Titulos);
    EXPECT_TRUE(p->ItensBusca.front()->isChecked());
    EXPECT_EQ(p->ItensBusca.front()->styleSheet(), "color: red;");
    p->close();
    // The picker of this pass is destroyed before the switches change and the next one is created.
    Libera();
  }
}

TEST_F(EscolheProduto, SoCodigoDeixaSoOCodigoEF2NaoMuda) {
  Liga("PedidoVenda_ConsultaSoCodigo", "S");
  auto* p = abre();
  EXPECT_EQ(p->ColunaBusca, "CDPRODUTO");
  // The other types remain on screen but disabled, so the loop starts at 1: the code is the first
  // item under this switch.
  for (size_t i = 1; i < p->ItensBusca.size(); ++i) EXPECT_FALSE(p->ItensBusca[i]->isEnabled());
  PressionaTecla(p->EDIT_BUSCA, Qt::Key_F2);
  EXPECT_EQ(p->ColunaBusca, "CDPRODUTO");
  p->close();
  Libera();
  Liga("PedidoVenda_ConsultaSoCodigo", "N");
  p = abre();
  for (const char* coluna : {"CDPRODUTO", "NUMORIGINAL", "NUMREFERENCIA", "DESCRICAO"}) {
    // The picker starts on the description, the first type in the default order, so the fourth F2
    // is the one that returns to it.
    PressionaTecla(p->EDIT_BUSCA, Qt::Key_F2);  // wraps from the last to the first
    EXPECT_EQ(p->ColunaBusca, coluna);
  }
  p->close();
}

TEST_F(EscolheProduto, SwitchesDoFiltroEDaColunaDeGrade) {
  Liga("Consulta_Produto_Groupbox_Filtro", "N");
  Liga("Produto_Groupbox_Grade", "N");
  auto* p = abre();
  EXPECT_TRUE(p->GroupBox_Filtro->isHidden());
  // The F4 hint has to go together with the filter box. All panels are searched because its
  // position in the status bar is not fixed here.
  for (int i = 0; i < p->StatusBar1->panelCount(); ++i) EXPECT_NE(p->StatusBar1->panelText(i), "<F4> Filtrar");
  for (plat::DataGrid* g : {p->GRID, p->GridMedio, p->GRID_CDPRIMEIRO, p->GRID_COMPRA})
    EXPECT_FALSE(g->columnFields().contains("HABILITAGRADE"));
  p->close();
  Libera();
  Liga("Produto_Groupbox_Grade", nullptr);  // a missing row keeps the column
  Liga("Consulta_Produto_Groupbox_Filtro", "S");
  p = abre();
  EXPECT_FALSE(p->GroupBox_Filtro->isHidden());
  EXPECT_TRUE(p->GRID->columnFields().contains("HABILITAGRADE"));
  EXPECT_EQ(p->GRID->columnFields().mid(0, 5),
            QStringList({"NUMORIGINAL", "DESCRICAO", "CDPRODUTO", "ESTOQUEPREVISTO", "ESTOQUE"}));
  p->close();
}

// ---- Filters -------------------------------------------------------------------------------------

TEST_F(EscolheProduto, FiltroPorGrupoListaSemTextoETodosGuardaALista) {
  auto* p = abre();
  p->FiltroClick("G1");
  EXPECT_EQ(p->GroupBox_Filtro->title(), "FILTRO (GRUPO)");
  EXPECT_TRUE(p->Lkp_FILTRO->isEnabled());
  EXPECT_EQ(TipoFiltroEscolhaProduto(), "G1");
  p->Lkp_FILTRO->setKeyValue(plat::Value(2));
  // Setting the key from code does not close the drop-down list, so its handler is called as if
  // the user had picked group 2. That alone fills the list, without any search text.
  p->Lkp_FILTROCloseUp();
  EXPECT_EQ(codigos(p), QList<int>({13, 11, 10}));  // group 2 within the base condition (not 14)
  // a search then stays within the group
  busca(p, "DESCRICAO", "C");
  EXPECT_EQ(codigos(p), QList<int>({11}));
  // Removing the filter clears the condition but runs no query, so product 11 stays alone in the
  // list. The same "C" searched again then brings CHAVE D'AGUA and CHAVE DE as well.
  p->TodosClick();
  EXPECT_EQ(p->GroupBox_Filtro->title(), "FILTRO");
  EXPECT_FALSE(p->Lkp_FILTRO->isEnabled());
  EXPECT_TRUE(p->CondicaoFiltro.Vazia());
  EXPECT_EQ(codigos(p), QList<int>({11}));  // the list stays until the next search
  busca(p, "DESCRICAO", "C");
  EXPECT_EQ(codigos(p), QList<int>({16, 12, 11}));
  p->close();
  EXPECT_EQ(TipoFiltroEscolhaProduto(), "TO");
}

TEST_F(EscolheProduto, JuncaoDeFiltroComOuNaoPassaDaCondicaoBase) {
  auto* p = abre();
  ModalScript filtro;
  // Builds "family 3 or group 1 or", in the order a user clicks it. The last connector has nothing
  // after it and must not break the statement.
  filtro.then<TFrmFiltro_produto>([](TFrmFiltro_produto* f) {
    f->CB_CONSULTA->setCurrentIndex(3);  // FAMÍLIA
    f->CB_CONSULTAChange(3);
    f->LKP_DADO->setKeyValue(plat::Value(3));
    f->MontarClick();
    f->OUClick();
    f->CB_CONSULTA->setCurrentIndex(0);  // GRUPO
    f->CB_CONSULTAChange(0);
    f->LKP_DADO->setKeyValue(plat::Value(1));
    f->MontarClick();
    f->OUClick();  // a filter that ends with a connector
    f->OKClick();
  });
  p->JuncaoFiltroClick();
  EXPECT_FALSE(p->Edit_FILTRO->isHidden());
  EXPECT_EQ(p->Edit_FILTRO->text(), TextoFiltroProdutoEscolhido);
  EXPECT_EQ(p->GroupBox_Filtro->title(), "FILTRO ");
  // family 3 takes the disabled 14 too, group 1 the 12: the base condition still holds
  EXPECT_EQ(codigos(p), QList<int>({12, 10}));
  p->close();
}

TEST_F(EscolheProduto, OrdenarPorColunaDeConsultaEhRecusado) {
  auto* p = abre();
  busca(p, "DESCRICAO", "C");
  // One warning is scripted for each refused title. The click on NUMORIGINAL has none, because
  // that column can be sorted and must do so silently.
  caixas->expectWarning();
  p->GRID->clickTitle("Grupo");
  EXPECT_EQ(caixas->last().text, "Não é possível ordenar por esta Coluna!");
  caixas->expectWarning();
  p->GRID->clickTitle("precoCDesc");
  p->GRID->clickTitle("NUMORIGINAL");
  EXPECT_EQ(codigos(p), QList<int>({11, 12, 16}));  // C-200, K-300, Q-600
  p->close();
}

TEST_F(EscolheProduto, MenuMostraSoOsFiltrosPeloBotao) {
  auto* p = abre();
  busca(p, "DESCRICAO", "CORREIA");
  p->PreparaMenuFiltro(true);
  EXPECT_TRUE(p->Grupo1->isVisible());
  EXPECT_TRUE(p->JuncaoFiltro1->isVisible());
  for (QAction* a : {p->Historico1, p->Etiquetas1, p->Similares1, p->Grade1, p->Tabela_Precos1}) EXPECT_FALSE(a->isVisible());
  p->PreparaMenuFiltro(false);
  EXPECT_TRUE(p->Historico1->isVisible());
  EXPECT_TRUE(p->Grade1->isVisible());  // a grid product
  EXPECT_TRUE(p->Tabela_Precos1->isVisible());
  busca(p, "DESCRICAO", "FILTRO");
  // The switch changes while the picker is open. The menu is prepared anew at each call, so the
  // price table item disappears without creating another picker.
  Liga("Produto_Botao_Tabela_Precos", "N");
  p->PreparaMenuFiltro(false);
  EXPECT_FALSE(p->Grade1->isVisible());
  EXPECT_FALSE(p->Tabela_Precos1->isVisible());
  caixas->expectInformation();
  // The handler is called directly because the menu item is hidden for this product; it must check
  // for a grid itself and not rely on the menu.
  p->GradeClick();
  EXPECT_EQ(caixas->last().text, "A Grade deste Produto não está habilitada!");
  p->close();
}

// ---- Prices --------------------------------------------------------------------------------------

TEST_F(EscolheProduto, DescontoGeralDe10PorCentoMostra45) {
  db->execute("UPDATE CONFIGURACAO SET LIMITE_PORCENT_DESC_CLI_NAO = 10");
  // The setting was written directly and not through Liga, so the datasets must be reopened before
  // the picker is created.
  Reabre();
  auto* p = abre();
  EXPECT_FALSE(p->Lb_Desconto->isHidden());
  EXPECT_EQ(p->Lb_Desconto->text(), "Desc.: 10,00 %");
  busca(p, "DESCRICAO", "FILTRO");
  // 50 less 10 % is 45. The list column and the label below it must show the same value.
  EXPECT_EQ(p->Tb_Produto.FieldByName("precoCDesc").DisplayText(), "45,00");
  EXPECT_EQ(p->Lb_PrecoCDesc->text(), "45,00");
  // 9.99 less 12.5 % is 8.74125, which is rounded to two places, 8.74.
  EXPECT_EQ(PrecoComDesconto(D("9.99"), D("12.5")), D("8.74"));
  p->close();
  Libera();
  db->execute("UPDATE CONFIGURACAO SET LIMITE_PORCENT_DESC_CLI_NAO = 0");
  Reabre();
  p = abre();
  EXPECT_TRUE(p->Lb_Desconto->isHidden());
  EXPECT_TRUE(p->Lb_PrecoCDesc->isHidden());
  p->close();
}

TEST_F(EscolheProduto, PrecoDaTabelaEhODevolvidoEValorZeroNaoMuda) {
  chama({}, [&](TFrmEscolheProduto* p) {
    busca(p, "DESCRICAO", "FILTRO");
    ModalScript precos;
    // The two price dialogs are scripted in the order they open. The first, opened by Ctrl+Down,
    // takes the row of value 0, and the product keeps its 50; the second, opened by the menu
    // handler, takes ATACADO and the price becomes 42.5.
    precos.then<TFrmEscolhePrecoProdutos>([](TFrmEscolhePrecoProdutos* t) {
      EXPECT_EQ(t->caption(), "PREÇOS PRODUTOS");
      t->GRID_COMPRA->dataSet()->Locate("VALOR", plat::Value(0));
      t->GRID_COMPRA->setFocus();
      PressionaTecla(t->GRID_COMPRA, Qt::Key_Return);
    });
    precos.then<TFrmEscolhePrecoProdutos>([](TFrmEscolhePrecoProdutos* t) {
      t->GRID_COMPRA->dataSet()->Locate("DESCRICAOP", plat::Value(QStringLiteral("ATACADO")));
      emit t->GRID_COMPRA->rowDoubleClicked();
    });
    PressionaTecla(p->GradeVisivel(), Qt::Key_Down, Qt::ControlModifier);
    EXPECT_EQ(p->Tb_Produto.FieldByName("PRECOVENDA").AsDecimal(), D("50"));
    p->TabelaPrecosClick();
    EXPECT_EQ(p->Tb_Produto.FieldByName("PRECOVENDA").AsDecimal(), D("42.5"));
    escolheNaGrade(p);
  });
  EXPECT_EQ(CdProdutoEscolhido, 10);
  EXPECT_EQ(PrecoVendaProdutoEscolhido, D("42.5"));
  // nothing was written
  EXPECT_EQ(db->scalar("SELECT PRECOVENDA FROM PRODUTO WHERE CDPRODUTO = 10").asDecimal(), D("50"));
}

// ---- Stock kind ----------------------------------------------------------------------------------

TEST_F(EscolheProduto, EstoqueMedioDefinidoPeloChamadorOuPelaConfiguracao) {
  // When the caller has defined the stock kind, TipoEstoqueVenda decides whatever the
  // configuration says. Otherwise the configuration decides and a leftover TipoEstoqueVenda is
  // ignored: 0, M, D shows the available stock, 5,00, and not the average, 2,00.
  struct Caso {
    int Definido;
    const char* Tipo;
    const char* Configuracao;
    bool Medio;
  };
  for (const Caso& c : {Caso{1, "M", "D", true}, Caso{1, "D", "M", false}, Caso{0, "M", "M", true}, Caso{0, "M", "D", false}}) {
    db->execute("UPDATE CONFIGURACAO SET ESTOQUE_DISPONIVEL_MEDIO = :M", {{"M", c.Configuracao}});
    Reabre();
    TipoEstoqueVendaDefinido = c.Definido;
    TipoEstoqueVenda = QString::fromLatin1(c.Tipo);
    auto* p = abre();
    EXPECT_EQ(p->GradeVisivel() == p->GridMedio, c.Medio) << c.Definido << c.Tipo << c.Configuracao;
    busca(p, "DESCRICAO", "FILTRO");
    EXPECT_EQ(p->Lb_Estoque->text(), c.Medio ? "2,00" : "5,00");
    p->close();
    Libera();
  }
  EXPECT_EQ(TFrmEscolheProduto(&db.connection()).GridMedio->columnTitle("ESTMEDIO"), "ESTOQUE");
}

TEST_F(EscolheProduto, DialogoDoTipoDeEstoqueNoPerfilTolverina) {
  ClienteEspecifico = QStringLiteral("TOLVERINA");
  // Permite, Linha and Atual are the globals the caller sets; the rest is what the dialog must
  // show. The stock is the same in every case, so the differences come from these three alone. A
  // line already on product 10 disables the kind it uses: with Linha 1 the average button, with
  // Linha 0 the available one. With another product, or none yet, both can be used.
  struct Caso {
    int Permite, Linha, Atual;
    const char* Emprego;
    bool Medio, Disponivel;
  };
  // product 10: average stock 2, available 5
  for (const Caso& c : {Caso{1, 0, 0, "Nenhum ainda", true, true}, Caso{1, 1, 10, "Médio", false, true},
                        Caso{1, 0, 10, "Disponível", true, false}, Caso{1, 1, 13, "Médio (de outro produto)", true, true},
                        Caso{0, 0, 0, "Nenhum ainda", false, false}}) {
    PermiteEstoqueMedio = c.Permite;
    LinhaEstoqueMedio = c.Linha;
    CdProdutoAtual = c.Atual;
    auto* p = abre();
    busca(p, "DESCRICAO", "FILTRO");
    // Without permission the warning appears and the dialog still opens, with both buttons
    // disabled.
    if (!c.Permite) caixas->expectWarning();
    ModalScript dialogo;
    dialogo.then<TFrmEscolheProdutoMedio>([&](TFrmEscolheProdutoMedio* d) {
      EXPECT_EQ(d->Lb_Descricao->text(), "FILTRO DE OLEO");
      EXPECT_EQ(d->Lb_EstoqueUtilizado->text(), QString::fromUtf8(c.Emprego));
      EXPECT_EQ(d->Bt_UtilizarMedio->isEnabled(), c.Medio) << c.Emprego;
      EXPECT_EQ(d->Bt_UtilizarDisponivel->isEnabled(), c.Disponivel) << c.Emprego;
      if (d->Bt_UtilizarMedio->isEnabled()) d->Bt_UtilizarMedio->click();
    });
    PressionaTecla(p->GradeVisivel(), Qt::Key_Return, Qt::ControlModifier);
    if (!c.Permite) { EXPECT_EQ(caixas->last().text, "Não é possível utilizar estoque médio."); }
    // The average button is clicked only where it is enabled, and that sets the variable to 1. In
    // the other cases the caller's value must come back unchanged.
    EXPECT_EQ(LinhaEstoqueMedio, c.Medio ? 1 : c.Linha);
    EXPECT_EQ(CdProdutoEscolhido, 10);  // taken; the dialog stays open for OK or Sair
    EXPECT_FALSE(p->isHidden());
    p->close();
    Libera();
  }
}

TEST_F(EscolheProduto, CtrlEnterMostraOCustoForaDoPerfilTolverina) {
  auto* p = abre();
  busca(p, "DESCRICAO", "FILTRO");
  ModalScript custo;
  custo.then<TFrmMostraCustoProduto>([](TFrmMostraCustoProduto*) {});
  PressionaTecla(p->GradeVisivel(), Qt::Key_Return, Qt::ControlModifier);
  // The handler is empty on purpose; an empty script is the proof that the cost dialog opened.
  EXPECT_EQ(custo.pending(), 0);
  p->close();
}

// ---- Creation, cancel, close ---------------------------------------------------------------------

TEST_F(EscolheProduto, CriacaoZeraOsResultadosEOModoDeEntrada) {
  // The globals get values that differ from their empty state, so the checks below show that
  // creating the picker clears them. Otherwise a caller whose user cancels would read the previous
  // choice.
  CdProdutoEscolhido = 9;
  DescProdutoEscolhido = "X";
  PrecoVendaProdutoEscolhido = D("3");
  CdGradeEscolhida = 4;
  ModoEntradaProduto = 1;
  NumOriginalProdutoEscolhido = "N";
  LinhaEstoqueMedio = 1;
  auto* p = abre();
  EXPECT_EQ(CdProdutoEscolhido, 0);
  EXPECT_EQ(DescProdutoEscolhido, "");
  EXPECT_EQ(PrecoVendaProdutoEscolhido, 0);
  EXPECT_EQ(CdGradeEscolhida, 0);
  EXPECT_EQ(ModoEntradaProduto, 0);
  EXPECT_EQ(NumOriginalProdutoEscolhido, "");
  EXPECT_EQ(LinhaEstoqueMedio, 1);  // an input: the caller's
  EXPECT_EQ(FrmEscolheProduto(), p);
  p->close();
  Libera();
  // Once the variable is empty, the next caller creates a new picker and so starts with cleared
  // results.
  EXPECT_EQ(FrmEscolheProduto(), nullptr);
}

TEST_F(EscolheProduto, SairEsvaziaTudoEProdutoSemDescricaoEhCancelamento) {
  chama({}, [&](TFrmEscolheProduto* p) {
    busca(p, "DESCRICAO", "FILTRO");
    escolheNaGrade(p);
  });
  ASSERT_EQ(CdProdutoEscolhido, 10);
  chama({}, [&](TFrmEscolheProduto* p) {
    // Product 18 has a code and a price of 3 but an empty description. Choosing it must leave
    // everything empty, so callers that test just the code see a cancel.
    busca(p, "NUMORIGINAL", "V-8");
    EXPECT_EQ(codigos(p), QList<int>({18}));
    escolheNaGrade(p);
  });
  EXPECT_EQ(CdProdutoEscolhido, 0);
  EXPECT_EQ(PrecoVendaProdutoEscolhido, 0);
  EXPECT_EQ(NumOriginalProdutoEscolhido, "");
  chama({}, [&](TFrmEscolheProduto* p) {
    busca(p, "DESCRICAO", "FILTRO");
    // The product is highlighted but not chosen, so leaving by the button returns nothing.
    p->Bt_cancelar->click();
  });
  EXPECT_EQ(CdProdutoEscolhido, 0);
}

// ---- Each caller, as it calls --------------------------------------------------------------------

TEST_F(EscolheProduto, ChamadorLinhaDoPedidoDeVenda) {
  // the order on average stock
  CdProdutoAtual = 13;
  // Set before the picker is created, and taken back after the modal returns, as the order does.
  // Leaving the flag at 1 would impose this stock kind on the next caller.
  TipoEstoqueVenda = QStringLiteral("M");
  TipoEstoqueVendaDefinido = 1;
  LinhaEstoqueMedio = 1;
  chama({}, [&](TFrmEscolheProduto* p) {
    EXPECT_EQ(p->GradeVisivel(), p->GridMedio);
    busca(p, "DESCRICAO", "FILTRO");
    escolheNaGrade(p);
  });
  TipoEstoqueVendaDefinido = 0;
  ASSERT_NE(CdProdutoEscolhido, 0);
  ASSERT_GT(PrecoVendaProdutoEscolhido, 0);
  EXPECT_EQ(CdProdutoEscolhido, 10);
  EXPECT_EQ(PrecoVendaProdutoEscolhido, D("50"));
  EXPECT_EQ(DescProdutoEscolhido, "FILTRO DE OLEO");
  EXPECT_EQ(NumOriginalProdutoEscolhido, "F-100");
  EXPECT_EQ(LocalizacaoProdutoEscolhido, "A1");
  EXPECT_EQ(CdGradeEscolhida, 0);
  EXPECT_EQ(PesoBrutoProdutoEscolhido, D("1.5"));
  EXPECT_EQ(PesoLiqProdutoEscolhido, D("1.25"));
  // a product priced 0 comes back with price 0: the order does not take it
  chama({}, [&](TFrmEscolheProduto* p) {
    // The search needs the "DE": "CHAVE D" would list CHAVE D'AGUA as well.
    busca(p, "DESCRICAO", "CHAVE DE");
    escolheNaGrade(p);
  });
  EXPECT_EQ(CdProdutoEscolhido, 12);
  EXPECT_EQ(PrecoVendaProdutoEscolhido, 0);
}

TEST_F(EscolheProduto, ChamadoresQueLeemCodigoPrecoDescricaoEOriginal) {
  // the quote and the order reprint, the service order and its quote, the service-order reprint
  for (const int atual : {0, 13}) {
    CdProdutoAtual = atual;
    LinhaEstoqueMedio = 0;
    PermiteEstoqueMedio = 1;
    chama({}, [&](TFrmEscolheProduto* p) {
      busca(p, "CDPRODUTO", "10");
      escolheNaGrade(p);
    });
    EXPECT_EQ(CdProdutoEscolhido, 10);
    EXPECT_EQ(PrecoVendaProdutoEscolhido, D("50"));
    EXPECT_EQ(DescProdutoEscolhido, "FILTRO DE OLEO");
    EXPECT_EQ(NumOriginalProdutoEscolhido, "F-100");
    EXPECT_EQ(LocalizacaoProdutoEscolhido, "A1");
    EXPECT_EQ(PesoBrutoProdutoEscolhido, D("1.5"));
    // A plain Enter must not change the stock kind of the line, even with average stock permitted.
    EXPECT_EQ(LinhaEstoqueMedio, 0);  // the service order decides its line's stock kind by it
  }
}

TEST_F(EscolheProduto, ChamadoresQueLeemSoOCodigo) {
  // the editable invoice, the paired products of the product master, the loyalty rules,
  // the orders from stock levels: nothing set before
  chama({}, [&](TFrmEscolheProduto* p) {
    busca(p, "DESCRICAO", "BOMBA");
    escolheNaGrade(p);
  });
  EXPECT_EQ(CdProdutoEscolhido, 13);
  EXPECT_EQ(DescProdutoEscolhido, "BOMBA D AGUA");
  EXPECT_EQ(NumOriginalProdutoEscolhido, "B-400");
}

TEST_F(EscolheProduto, ChamadorPedidoDeCompraComAGradeDeCompra) {
  chama(
      [](TFrmEscolheProduto* p) {
        // The caller leaves GRID as it is and swaps just these two, before the picker is on
        // screen. The searches and the choice must then follow GRID_COMPRA as the grid in front.
        p->GRID_CDPRIMEIRO->hide();
        p->GRID_COMPRA->show();
      },
      [&](TFrmEscolheProduto* p) {
        EXPECT_EQ(p->GradeVisivel(), p->GRID_COMPRA);
        EXPECT_EQ(p->GRID_COMPRA->columnTitle("PRECOCOMPRADO"), "PREÇO COMPRA");
        busca(p, "DESCRICAO", "FILTRO");
        EXPECT_EQ(p->focusWidget(), p->GRID_COMPRA);
        escolheNaGrade(p);
      });
  EXPECT_EQ(CdProdutoEscolhido, 10);
  EXPECT_EQ(DescProdutoEscolhido, "FILTRO DE OLEO");
  EXPECT_EQ(NumOriginalProdutoEscolhido, "F-100");
}

TEST_F(EscolheProduto, ChamadorEntradaDeMercadorias) {
  chama([](TFrmEscolheProduto*) { ModoEntradaProduto = 1; },
        [&](TFrmEscolheProduto* p) {
          busca(p, "DESCRICAO", "FILTRO DE");
          escolheNaGrade(p);
        });
  EXPECT_EQ(CdProdutoEscolhido, 10);
  EXPECT_EQ(NumOriginalProdutoEscolhido, "F-100");
  EXPECT_EQ(DescProdutoEscolhido, "FILTRO DE OLEO");
  // The values differ from one another, so two results filled from each other's columns would be
  // noticed. The stock returned is 5, the ESTOQUEPREVISTO of the product, and not its ESTOQUE of
  // 6.
  EXPECT_EQ(PrecoCustoProdutoEscolhido, D("20"));
  EXPECT_EQ(PrecoCustoMedioProdutoEscolhido, D("21"));
  EXPECT_EQ(PrecoMinimoProdutoEscolhido, D("40"));
  EXPECT_EQ(PrecoVendaProdutoEscolhido, D("50"));
  EXPECT_EQ(EstoqueProdutoEscolhido, D("5"));
  EXPECT_EQ(EstMedioProdutoEscolhido, D("2"));
  EXPECT_EQ(LocalizacaoProdutoEscolhido, "A1");
  EXPECT_EQ(UnidadeProdutoEscolhido, "UN");
  EXPECT_EQ(AgrupamentoProdutoEscolhido, "N");
  EXPECT_EQ(ImobilizadoProdutoEscolhido, "N");
  EXPECT_EQ(UsoEConsumoProdutoEscolhido, "N");
  EXPECT_EQ(CdGradeEscolhida, 0);
  EXPECT_EQ(PrecoCompradoProdutoEscolhido, D("19"));
  // the fixed asset is listed in goods receipt and comes back with its flag
  chama([](TFrmEscolheProduto*) { ModoEntradaProduto = 1; },
        [&](TFrmEscolheProduto* p) {
          busca(p, "NUMORIGINAL", "M-5");
          escolheNaGrade(p);
        });
  EXPECT_EQ(CdProdutoEscolhido, 15);
  EXPECT_EQ(ImobilizadoProdutoEscolhido, "S");
  ModoEntradaProduto = 0;
}

TEST_F(EscolheProduto, ChamadorProdutosDaNotaImportadaEmModoNormal) {
  // nothing set: the picker runs in normal mode; a grid product asks its grid row
  chama({}, [&](TFrmEscolheProduto* p) {
    // The caller sets nothing after creation, so the mode is the 0 that creation leaves, even if
    // an earlier goods receipt had set it. The cost and the unit must be filled in this mode too.
    EXPECT_EQ(ModoEntradaProduto, 0);
    busca(p, "DESCRICAO", "FILTRO");
    escolheNaGrade(p);
  });
  EXPECT_EQ(CdProdutoEscolhido, 10);
  EXPECT_EQ(PrecoCustoProdutoEscolhido, D("20"));
  EXPECT_EQ(UnidadeProdutoEscolhido, "UN");
}
