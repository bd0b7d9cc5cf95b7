// The stock count's rules on a real database: making a count over the fixture catalogue (every
// product, its prices and tax data), replacing the count of a date with no orphan lines, a creation
// that fails leaving nothing, the thirteen lists, typing counts, the correction rules with their
// history rows and the sold-not-invoiced quantity, a correction failing on its last line, two
// workstations correcting one count, the products created later, disabling and deleting.
#include <QDate>
#include <QThread>
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "InventarioDeTeste.h"
#include "norvane/customers_products/U_Inventario.h"
#include "platform/db/Connection.h"
#include "platform/db/Transaction.h"
#include "platform/db/testing/TestDatabase.h"
#include "platform/sys/Clock.h"

using plat::Decimal;

namespace {

// Parses expected values from text, so a figure such as 1.335 reaches the comparison without going
// through a binary double.
Decimal D(const char* t) { return Decimal::fromString(t); }

// Each test gets its own fixture object, and with it its own database filled with the same seven
// products (1 to 5, 120 and 121). The numbers expected below come from their stocks: 10, 5, 0, 7,
// 1, 4 and 6. The helpers turn product codes into line keys, type counts through the production
// function and count history rows.
struct InventarioRegras : ::testing::Test {
  plat::test::TestDatabase db;
  void SetUp() override {
    // Creation, typing, correction and disabling stamp dates that the tests compare exactly, so
    // the clock is frozen here. TearDown releases it even after a failed assertion, otherwise the
    // frozen time would reach the next test.
    plat::Clock::set(QDate(2026, 3, 20), QTime(9, 30));
    InsereInventarioDeTeste(*db);
  }
  void TearDown() override { plat::Clock::reset(); }

  // Correction and disabling take keys of ITENSINVENTARIO, not product codes. This finds the key
  // of one product's line in the given count.
  int Linha(int cdInventario, int cdProduto) {
    return int(db->scalar("SELECT CDITEMINVENTARIO FROM ITENSINVENTARIO WHERE CDINVENTARIO = :I AND CDPRODUTO = :P",
                          {{"I", cdInventario}, {"P", cdProduto}})
                   .asInt());
  }
  // Key order makes the sequence handed to CorrigeInventario repeatable, which matters to the test
  // where a late line fails.
  std::vector<int> TodasAsLinhas(int cdInventario) {
    std::vector<int> v;
    for (const auto& r : db->query("SELECT CDITEMINVENTARIO FROM ITENSINVENTARIO WHERE CDINVENTARIO = :I ORDER BY 1",
                                   {{"I", cdInventario}}))
      v.push_back(int(r[0].asInt()));
    return v;
  }
  // Types the first count, the second or both, skipping a null one. Typing also writes the texts
  // of the line, so its description becomes X and a later correction carries that to the product.
  // A failed ASSERT leaves only this helper: the test is marked as failed but goes on.
  void Conta(int inv, int produto, const char* primeira, const char* segunda = nullptr) {
    if (primeira)
      ASSERT_TRUE(GravaContagemInventario(*db, inv, produto, TContagemInventario::Primeira, D(primeira), QString(),
                                          QStringLiteral("X"), QString()));
    if (segunda)
      ASSERT_TRUE(GravaContagemInventario(*db, inv, produto, TContagemInventario::Segunda, D(segunda), QString(),
                                          QStringLiteral("X"), QString()));
  }
  int HistoricosInventario(int produto) {
    // History is spread over ten tables by the last digit of the product code, with 0 going to
    // table 10: product 2 uses table 2, 121 uses table 1 and 120 uses table 10. A table name
    // cannot be a bound parameter, so it is put into the text.
    return int(db->scalar(QStringLiteral("SELECT COUNT(*) FROM HISTORICOPRODUTO%1 WHERE CDPRODUTO = :P AND TIPO = 'INVENTARIO'")
                              .arg(produto % 10 == 0 ? 10 : produto % 10)
                              .toStdString(),
                          {{"P", produto}})
                   .asInt());
  }
};

TEST_F(InventarioRegras, CriaContagemComUmaLinhaPorProdutoCopiandoOProduto) {
  const int inv = CriaInventario(*db, QDate(2026, 3, 20), TipoInventarioContagemFisica);
  const auto c = db->queryOne("SELECT DATA, HORA, DATAGERACAO, GEROUSINTEGRA, TIPO FROM INVENTARIO WHERE CDINVENTARIO = :I",
                              {{"I", inv}});
  ASSERT_TRUE(c);
  EXPECT_EQ((*c)[0].asDate(), QDate(2026, 3, 20));
  EXPECT_EQ((*c)[1].asTime(), QTime(9, 30));
  EXPECT_EQ((*c)[2].asDate(), QDate(2026, 3, 20));
  EXPECT_EQ((*c)[3].asString(), "N");
  EXPECT_EQ((*c)[4].asString(), "Contagem Fisica");
  // Every product, the disabled one too.
  EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM ITENSINVENTARIO WHERE CDINVENTARIO = :I", {{"I", inv}}).asInt(), 7);
  // The line is a copy taken at creation, so each copied column is checked against product 1. The
  // typed counts, the right count and the corrected mark must start as null, because a count of
  // zero is a valid entry and has to differ from not counted.
  const auto l = db->queryOne(
      "SELECT NUMORIGINAL, DESCRICAO, UNIDADE, LOCALIZACAO, ESTOQUEPREVISTO, ESTOQUEMEDIO, PRECOCUSTO, PRECOCUSTOFISCAL, "
      "PRECOVENDA, REDUCAO_BICMS, IPPERC, ICPERC, SUBSTITUIDO, CDGRUPO1, PRIMEIRACONTAGEM, CONTAGEMCERTA, CORRIGIDO "
      "FROM ITENSINVENTARIO WHERE CDINVENTARIO = :I AND CDPRODUTO = 1",
      {{"I", inv}});
  ASSERT_TRUE(l);
  EXPECT_EQ((*l)[0].asString(), "CF-10");
  EXPECT_EQ((*l)[1].asString(), "CHAVE DE FENDA");
  EXPECT_EQ((*l)[2].asString(), "UN");
  EXPECT_EQ((*l)[3].asString(), "A1");
  EXPECT_EQ((*l)[4].asDecimal(), D("10"));
  EXPECT_EQ((*l)[5].asDecimal(), D("2"));
  EXPECT_EQ((*l)[6].asDecimal(), D("4.5"));
  EXPECT_EQ((*l)[7].asDecimal(), D("4.2"));
  EXPECT_EQ((*l)[8].asDecimal(), D("9"));
  EXPECT_EQ((*l)[9].asDecimal(), D("10"));
  EXPECT_EQ((*l)[10].asDecimal(), D("5"));
  EXPECT_EQ((*l)[11].asDecimal(), D("18"));
  EXPECT_EQ((*l)[12].asString(), "F");
  EXPECT_EQ((*l)[13].asInt(), 1);
  EXPECT_TRUE((*l)[14].isNull());
  EXPECT_TRUE((*l)[15].isNull());
  EXPECT_TRUE((*l)[16].isNull());
  // The progress maximum is twice the number of lines plus an extra that is 0 for 7 lines (14) and
  // 30 for 100 lines (200 + 30).
  EXPECT_EQ(MaximoProgressoInventario(7), 7 * 2 + 0);
  EXPECT_EQ(MaximoProgressoInventario(100), 230);
}

TEST_F(InventarioRegras, MesmaDataSubstituiOBalancoSemLinhasOrfas) {
  const int velho = CriaInventario(*db, QDate(2026, 3, 20), TipoInventarioContagemFisica);
  // The old count already holds a typed quantity, which does not protect it from being replaced.
  Conta(velho, 1, "10");
  ASSERT_EQ(InventarioDaData(*db, QDate(2026, 3, 20)), velho);
  // A different kind on the same date still replaces the old count: the date alone decides. The
  // new count has its own key, so a screen that keeps the old key would find no lines.
  const int novo = CriaInventario(*db, QDate(2026, 3, 20), TipoInventarioLivroFiscal);
  EXPECT_NE(novo, velho);
  EXPECT_EQ(InventarioDaData(*db, QDate(2026, 3, 20)), novo);
  EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM INVENTARIO").asInt(), 1);
  EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM ITENSINVENTARIO WHERE CDINVENTARIO = :I", {{"I", velho}}).asInt(), 0);
  // Counting the lines without a filter is what shows orphans: with the seven old ones left behind
  // there would be 14.
  EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM ITENSINVENTARIO").asInt(), 7);
  // Deleting a count takes its lines with it.
  ApagaInventario(*db, novo);
  EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM ITENSINVENTARIO").asInt(), 0);
}

TEST_F(InventarioRegras, CriacaoQueFalhaNaoDeixaNada) {
  // This count must exist before the trigger is created, since the trigger would refuse its line
  // for 121 as well.
  const int velho = CriaInventario(*db, QDate(2026, 3, 20), TipoInventarioContagemFisica);
  // The lines of the product 121 are refused by the database.
  db->executeRaw("CREATE EXCEPTION TESTE_RECUSA 'linha recusada'");
  // Only the highest product code is refused, so the header and the other lines may already be
  // written when the error comes. The rollback has to undo them all.
  db->executeRaw(
      "CREATE TRIGGER TESTE_RECUSA_LINHA FOR ITENSINVENTARIO ACTIVE BEFORE INSERT AS BEGIN "
      "IF (NEW.CDPRODUTO = 121) THEN EXCEPTION TESTE_RECUSA; END");
  // The first call would replace the count of the 20th and the second would open a new date. The
  // first shows that removing the old count and inserting the new one share one transaction, the
  // second that no header stays without lines.
  EXPECT_THROW(CriaInventario(*db, QDate(2026, 3, 20), TipoInventarioContagemFisica), plat::DbError);
  EXPECT_THROW(CriaInventario(*db, QDate(2026, 3, 21), TipoInventarioContagemFisica), plat::DbError);
  // The old count of the date stays whole; no row of the refused counts.
  EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM INVENTARIO").asInt(), 1);
  EXPECT_EQ(InventarioDaData(*db, QDate(2026, 3, 20)), velho);
  EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM ITENSINVENTARIO").asInt(), 7);
}

TEST_F(InventarioRegras, QuantidadeDigitada) {
  // A comma makes the dots thousands separators, so 1.234,5 is read as 1234.5. Without a comma the
  // dot in 2.25 is the decimal point. Zero is accepted, because an empty shelf is a count, while
  // empty text, words and negatives each have their own message.
  const struct {
    const char* texto;
    const char* valor;  // nullptr: refused
    const char* erro;
  } casos[] = {{"12", "12", ""},
               {"1,5", "1.5", ""},
               {"2.25", "2.25", ""},
               {"1.234,5", "1234.5", ""},
               {"0", "0", ""},
               {"", nullptr, "A quantidade deve ser preenchida!"},
               {"doze", nullptr, "A quantidade digitada não é um número."},
               {"-3", nullptr, "A quantidade contada não pode ser negativa."}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.texto);
    QString erro;
    const auto q = LeQuantidadeContada(QString::fromUtf8(c.texto), &erro);
    if (c.valor) {
      // ASSERT is needed before the dereference: reading an empty optional would be undefined
      // behaviour.
      ASSERT_TRUE(q);
      EXPECT_EQ(*q, D(c.valor));
    } else {
      EXPECT_FALSE(q);
      EXPECT_EQ(erro, QString::fromUtf8(c.erro));
    }
  }
}

TEST_F(InventarioRegras, DigitacaoDasContagensEDoEstoqueMedio) {
  const int inv = CriaInventario(*db, QDate(2026, 3, 20), TipoInventarioContagemFisica);
  // A sale after the count was made: the first count takes the stock of the moment.
  db->execute("UPDATE PRODUTO SET ESTOQUEPREVISTO = 9 WHERE CDPRODUTO = 1");
  // Moving to the next day separates the typing date from the creation date, so DATADIGITACAO
  // cannot pass by holding a copy of the latter.
  plat::Clock::set(QDate(2026, 3, 21));
  // The line was created with stock 10 and the product now has 9. Typing the first count of 8 must
  // refresh the line to 9, so that the count is compared with the stock at the time of counting.
  ASSERT_TRUE(GravaContagemInventario(*db, inv, 1, TContagemInventario::Primeira, D("8"), "CF-10A", "CHAVE FENDA",
                                      "Z9"));
  auto l = db->queryOne(
      "SELECT PRIMEIRACONTAGEM, ESTOQUEPREVISTO, NUMORIGINAL, DESCRICAO, LOCALIZACAO, DATADIGITACAO, SEGUNDACONTAGEM "
      "FROM ITENSINVENTARIO WHERE CDINVENTARIO = :I AND CDPRODUTO = 1",
      {{"I", inv}});
  EXPECT_EQ((*l)[0].asDecimal(), D("8"));
  EXPECT_EQ((*l)[1].asDecimal(), D("9"));
  EXPECT_EQ((*l)[2].asString(), "CF-10A");
  EXPECT_EQ((*l)[3].asString(), "CHAVE FENDA");
  EXPECT_EQ((*l)[4].asString(), "Z9");
  EXPECT_EQ((*l)[5].asDate(), QDate(2026, 3, 21));
  EXPECT_TRUE((*l)[6].isNull());
  // The second count leaves the stock of the line as it was.
  db->execute("UPDATE PRODUTO SET ESTOQUEPREVISTO = 7 WHERE CDPRODUTO = 1");
  // The product has dropped to 7, but the line must keep the 9 taken with the first count. Both
  // counts are thus judged against the same stock.
  ASSERT_TRUE(GravaContagemInventario(*db, inv, 1, TContagemInventario::Segunda, D("9"), "CF-10A", "CHAVE FENDA", "Z9"));
  l = db->queryOne("SELECT SEGUNDACONTAGEM, ESTOQUEPREVISTO FROM ITENSINVENTARIO WHERE CDINVENTARIO = :I AND CDPRODUTO = 1",
                   {{"I", inv}});
  EXPECT_EQ((*l)[0].asDecimal(), D("9"));
  EXPECT_EQ((*l)[1].asDecimal(), D("9"));
  // The average stock alone.
  ASSERT_TRUE(GravaContagemInventario(*db, inv, 1, TContagemInventario::EstoqueMedio, D("3.5"), QString(), QString(),
                                      QString()));
  EXPECT_EQ(db->scalar("SELECT ESTOQUEMEDIO FROM ITENSINVENTARIO WHERE CDINVENTARIO = :I AND CDPRODUTO = 1", {{"I", inv}})
                .asDecimal(),
            D("3.5"));
  // Empty texts were passed with the average stock, yet the description stays: this kind of entry
  // writes no texts.
  EXPECT_EQ(db->scalar("SELECT DESCRICAO FROM ITENSINVENTARIO WHERE CDINVENTARIO = :I AND CDPRODUTO = 1", {{"I", inv}})
                .asString(),
            "CHAVE FENDA");
  // A product the count does not have.
  EXPECT_FALSE(GravaContagemInventario(*db, inv, 999, TContagemInventario::Primeira, D("1"), "X", "X", QString()));
}

TEST_F(InventarioRegras, AsTrezeListas) {
  const int inv = CriaInventario(*db, QDate(2026, 3, 20), TipoInventarioContagemFisica);
  // Stocks: 1 → 10, 2 → 5, 3 → 0, 4 → 7, 5 → 1, 120 → 4, 121 → 6.
  Conta(inv, 1, "10");              // counted right
  Conta(inv, 2, "4", "4");          // two equal counts, not the stock
  Conta(inv, 4, "6", "5");          // all three different
  Conta(inv, 120, "3");             // once, different
  // These updates set states that typing alone does not produce. They need no filter by count
  // because the database holds only this one. Product 121 becomes corrected without ever being
  // counted, which is why it is missing from the two lists of items not counted.
  db->execute("UPDATE ITENSINVENTARIO SET CONTAGEMCERTA = 6, CORRIGIDO = 'S', ESTOQUE = 6 WHERE CDPRODUTO = 121");
  db->execute("UPDATE ITENSINVENTARIO SET CONTAGEMCERTA = 3 WHERE CDPRODUTO = 120");
  db->execute("UPDATE ITENSINVENTARIO SET ESTOQUE = 2, PRECOCUSTO = 0 WHERE CDPRODUTO = 3");
  // The position in this table is the position in ListasInventario, so a list added or moved there
  // needs the same change here. For example, product 4 has stock 7 and counts 6 and 5, which puts
  // it among the different first counts and among the all different. Product 120 has no second
  // count and so appears only in the former.
  const std::vector<std::vector<int>> esperado = {
      {1},                       // counted right, not corrected
      {1, 2, 4, 120},            // counted, not corrected
      {3, 5},                    // not counted
      {5},                       // not counted with stock
      {2, 4, 120},               // first count different
      {2},                       // first = second, different from the stock
      {4},                       // all different
      {120},                     // stock different from the right count
      {1, 2, 3, 4, 5, 120, 121}, // all
      {121},                     // corrected
      {1, 2, 3, 4, 5, 120},      // not corrected
      {3, 121},                  // fiscal stock for the book
      {3},                       // cost zero with stock
  };
  const auto& listas = ListasInventario();
  // Stops the test before the loop could index past the end of the expected table.
  ASSERT_EQ(listas.size(), esperado.size());
  for (std::size_t i = 0; i < listas.size(); ++i) {
    SCOPED_TRACE(listas[i].Item);
    std::vector<int> achados;
    // The result is ordered by product code because vectors are compared element by element, in
    // order.
    for (const auto& r : db->query(SqlItensInventario(QString::fromLatin1(listas[i].Condicao), "I.CDPRODUTO").toStdString(),
                                   {{"PCDINVENTARIO", inv}}))
      achados.push_back(int(r["CDPRODUTO"].asInt()));
    EXPECT_EQ(achados, esperado[i]);
  }
  // Indexes are zero based: 8 is the ninth list, with all items, and 11 the twelfth, for the
  // fiscal book. Each needs its own total switched on.
  EXPECT_STREQ(listas[8].Titulo, "TODOS OS ITENS");
  EXPECT_TRUE(listas[8].TotalDoCusto);
  EXPECT_TRUE(listas[11].TotalDoLivro);
}

TEST_F(InventarioRegras, RegraDaContagemCerta) {
  using O = std::optional<Decimal>;
  // The rules run in order: the first count equal to the stock, the second equal to the stock,
  // then both counts equal to each other. If none applies, the current right count is returned,
  // which may be empty. With stock 5, first 5, second 6 and current 2 the first rule gives 5.
  // Without a stock, even two equal counts of 4 give nothing.
  const struct {
    O estoque, primeira, segunda, atual, certa;
  } casos[] = {
      {D("5"), D("5"), {}, {}, D("5")},          // a
      {D("5"), D("4"), D("5"), {}, D("5")},      // b
      {D("5"), D("4"), D("4"), {}, D("4")},      // c
      {D("5"), D("4"), {}, {}, {}},              // once, different: none
      {D("5"), D("4"), D("3"), {}, {}},          // all different: none
      {D("5"), D("4"), D("3"), D("3"), D("3")},  // a right count set by hand stays
      {D("5"), D("5"), D("6"), D("2"), D("5")},  // a rule overwrites it
      {{}, D("4"), D("4"), {}, {}},              // no stock: a comparison with it is false
      {D("5"), {}, {}, {}, {}},
  };
  for (const auto& c : casos) EXPECT_EQ(ContagemCertaDaLinha(c.estoque, c.primeira, c.segunda, c.atual), c.certa);
}

TEST_F(InventarioRegras, CorrecaoAplicaAsRegrasEEscreveOHistorico) {
  const int inv = CriaInventario(*db, QDate(2026, 3, 20), TipoInventarioContagemFisica);
  Conta(inv, 1, "10");        // equal to the stock: direct history row
  Conta(inv, 2, "4", "4");    // equal counts: the stock change writes its row
  Conta(inv, 4, "6");         // once, different: stays uncorrected
  Conta(inv, 120, "4");       // equal: direct row in table 10
  Conta(inv, 121, "5", "5");  // changed: trigger row in table 1
  // Runs after the counts are typed, since typing writes the line's texts, location included.
  // These values differ from the product's so that their arrival in PRODUTO can be seen.
  db->execute("UPDATE ITENSINVENTARIO SET ESTOQUEMEDIO = 1.5, PRECOCUSTO = 13, LOCALIZACAO = 'Q7' WHERE CDPRODUTO = 2");
  // Product 2: 3 sold on orders and 2 on service orders not invoiced since its initial stock; the
  // invoiced and the older ones do not count.
  VendeNoPedido(*db, 2, D("3"), QDate(2026, 3, 5), false);
  // A service order dated 1 March counts while the order of 28 February does not, so the first day
  // of the period is included.
  VendeNaOrdem(*db, 2, D("2"), QDate(2026, 3, 1), false);
  VendeNoPedido(*db, 2, D("7"), QDate(2026, 3, 5), true);
  VendeNaOrdem(*db, 2, D("9"), QDate(2026, 3, 6), true);
  VendeNoPedido(*db, 2, D("11"), QDate(2026, 2, 28), false);
  std::vector<int> progresso;
  const int n = CorrigeInventario(*db, inv, TodasAsLinhas(inv), [&](int p) { progresso.push_back(p); });
  // Products 1, 2, 120 and 121 get a right count. Product 4 has one different count, and 3 and 5
  // have none. Progress still advances once for every listed line, corrected or not, so it ends at
  // 7.
  EXPECT_EQ(n, 4);
  EXPECT_EQ(progresso.size(), 7u);
  EXPECT_EQ(progresso.back(), 7);

  // Product 1: stock kept, one history row with the count's kind.
  EXPECT_EQ(DecimalDe(*db, "SELECT ESTOQUEPREVISTO FROM PRODUTO WHERE CDPRODUTO = :K", 1), D("10"));
  EXPECT_EQ(HistoricosInventario(1), 1);
  // Unlike the helper, this counts rows of any kind. With the stock unchanged at 10 there is no
  // stock movement to record, so the correction writes the row itself, and there must be just one.
  EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM HISTORICOPRODUTO1 WHERE CDPRODUTO = 1").asInt(), 1);
  const auto h1 = db->queryOne("SELECT ESTOQUEPREVISTOFICOU, DATA, HORA FROM HISTORICOPRODUTO1 WHERE CDPRODUTO = 1");
  EXPECT_EQ((*h1)[0].asDecimal(), D("10"));
  EXPECT_EQ((*h1)[1].asDate(), QDate(2026, 3, 20));
  EXPECT_EQ((*h1)[2].asTime(), QTime(9, 30));
  // Product 120 in table 10, 121 in table 1 (the database's row of the stock change).
  EXPECT_EQ(HistoricosInventario(120), 1);
  EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM HISTORICOPRODUTO10 WHERE CDPRODUTO = 120").asInt(), 1);
  EXPECT_EQ(HistoricosInventario(121), 1);
  // The stock of 121 goes from 6 to the agreed count of 5, a movement of -1.
  EXPECT_EQ(DecimalDe(*db, "SELECT QUANTIDADEPREVISTO FROM HISTORICOPRODUTO1 WHERE CDPRODUTO = :K", 121), D("-1"));
  // Product 2: stock, initial stock and its date, the line's texts, average stock and cost.
  const auto p2 = db->queryOne(
      "SELECT ESTOQUEPREVISTO, ESTOQUEINICIAL, DTESTOQUEINICIAL, ESTMEDIO, PRECOCUSTO, LOCALIZACAO, DESCRICAO, "
      "TIPO_ULTIMA_MOVIMENTACAO, PRECOCOMPROU FROM PRODUTO WHERE CDPRODUTO = 2");
  EXPECT_EQ((*p2)[0].asDecimal(), D("4"));
  EXPECT_EQ((*p2)[1].asDecimal(), D("4"));
  // The initial stock is dated the day after the correction. Sales up to and including the 20th
  // are thus already contained in the counted quantity and stay out of later sums.
  EXPECT_EQ((*p2)[2].asDate(), QDate(2026, 3, 21));
  EXPECT_EQ((*p2)[3].asDecimal(), D("1.5"));
  EXPECT_EQ((*p2)[4].asDecimal(), D("13"));
  EXPECT_EQ((*p2)[5].asString(), "Q7");
  EXPECT_EQ((*p2)[6].asString(), "X");
  EXPECT_TRUE((*p2)[7].isNull());  // the context is cleared
  EXPECT_TRUE((*p2)[8].isNull());
  // The history row carries the kind INVENTARIO and the cost 13, although both columns are null on
  // the product afterwards. They must be set before the stock update and cleared after it.
  const auto h2 = db->queryOne("SELECT TIPO, QUANTIDADEPREVISTO, ESTOQUEPREVISTOFICOU, PRECOCOMPROU FROM HISTORICOPRODUTO2 "
                               "WHERE CDPRODUTO = 2");
  ASSERT_TRUE(h2);
  EXPECT_EQ((*h2)[0].asString(), "INVENTARIO");
  EXPECT_EQ((*h2)[1].asDecimal(), D("-1"));
  EXPECT_EQ((*h2)[2].asDecimal(), D("4"));
  EXPECT_EQ((*h2)[3].asDecimal(), D("13"));
  // The line: corrected today, fiscal stock = its available stock + 3 + 2.
  const auto l2 = db->queryOne(
      "SELECT CONTAGEMCERTA, CORRIGIDO, DATACORRECAO, ESTOQUE FROM ITENSINVENTARIO WHERE CDINVENTARIO = :I AND CDPRODUTO = 2",
      {{"I", inv}});
  EXPECT_EQ((*l2)[0].asDecimal(), D("4"));
  EXPECT_EQ((*l2)[1].asString(), "S");
  EXPECT_EQ((*l2)[2].asDate(), QDate(2026, 3, 20));
  // The line's stock before the correction is 5, so the fiscal stock is 5 + 3 + 2 = 10. It does
  // not start from the corrected 4.
  EXPECT_EQ((*l2)[3].asDecimal(), D("10"));
  // Product 4 untouched, its line not corrected.
  EXPECT_EQ(DecimalDe(*db, "SELECT ESTOQUEPREVISTO FROM PRODUTO WHERE CDPRODUTO = :K", 4), D("7"));
  // A null CORRIGIDO reads as an empty string here; lines are not created with N.
  EXPECT_EQ(db->scalar("SELECT CORRIGIDO FROM ITENSINVENTARIO WHERE CDPRODUTO = 4").asString(), "");
  EXPECT_EQ(db->scalar("SELECT DTESTOQUEINICIAL FROM PRODUTO WHERE CDPRODUTO = 4").asDate(), QDate(2026, 3, 1));
  // A second correction finds nothing to do.
  EXPECT_EQ(CorrigeInventario(*db, inv, TodasAsLinhas(inv)), 0);
  EXPECT_EQ(HistoricosInventario(1), 1);
}

TEST_F(InventarioRegras, SoAsLinhasListadasSaoCorrigidas) {
  const int inv = CriaInventario(*db, QDate(2026, 3, 20), TipoInventarioContagemFisica);
  Conta(inv, 1, "10");
  Conta(inv, 2, "5");
  // Product 1 is also countable as right, with 10 against a stock of 10, but its key is not passed
  // and its line must stay open.
  EXPECT_EQ(CorrigeInventario(*db, inv, {Linha(inv, 2)}), 1);
  EXPECT_EQ(db->scalar("SELECT CORRIGIDO FROM ITENSINVENTARIO WHERE CDPRODUTO = 1").asString(), "");
  EXPECT_EQ(db->scalar("SELECT CORRIGIDO FROM ITENSINVENTARIO WHERE CDPRODUTO = 2").asString(), "S");
}

TEST_F(InventarioRegras, CorrecaoQueFalhaNaUltimaLinhaDeixaTudoComoEstava) {
  const int inv = CriaInventario(*db, QDate(2026, 3, 20), TipoInventarioContagemFisica);
  Conta(inv, 1, "10");
  Conta(inv, 2, "4", "4");
  Conta(inv, 121, "5", "5");
  db->executeRaw("CREATE EXCEPTION TESTE_RECUSA 'produto recusado'");
  // Fires only when the initial stock of 121 changes, so other updates of products pass and the
  // failure comes late, with work already done. IS DISTINCT FROM also sees a change from or to
  // null, where a plain comparison would give null.
  db->executeRaw(
      "CREATE TRIGGER TESTE_RECUSA_PRODUTO FOR PRODUTO ACTIVE BEFORE UPDATE AS BEGIN "
      "IF (NEW.CDPRODUTO = 121 AND NEW.ESTOQUEINICIAL IS DISTINCT FROM OLD.ESTOQUEINICIAL) THEN EXCEPTION TESTE_RECUSA; END");
  EXPECT_ANY_THROW(CorrigeInventario(*db, inv, TodasAsLinhas(inv)));
  // The transaction must be closed by the failure itself, or the queries below would read its
  // unfinished work.
  EXPECT_FALSE(db->inTransaction());
  EXPECT_EQ(DecimalDe(*db, "SELECT ESTOQUEPREVISTO FROM PRODUTO WHERE CDPRODUTO = :K", 2), D("5"));
  EXPECT_EQ(DecimalDe(*db, "SELECT ESTOQUEPREVISTO FROM PRODUTO WHERE CDPRODUTO = :K", 121), D("6"));
  // Product 1 keeps its stock of 10 either way, so its initial-stock date is what reveals a
  // correction that was not undone.
  EXPECT_EQ(db->scalar("SELECT DTESTOQUEINICIAL FROM PRODUTO WHERE CDPRODUTO = 1").asDate(), QDate(2026, 3, 1));
  EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM ITENSINVENTARIO WHERE CORRIGIDO = 'S'").asInt(), 0);
  for (int n = 1; n <= 10; ++n)
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM HISTORICOPRODUTO%1").arg(n).toStdString()).asInt(), 0) << n;
}

TEST_F(InventarioRegras, SegundaEstacaoEsperaEEncontraAsLinhasCorrigidas) {
  const int inv = CriaInventario(*db, QDate(2026, 3, 20), TipoInventarioContagemFisica);
  Conta(inv, 2, "4", "4");
  const std::vector<int> linhas = TodasAsLinhas(inv);
  // The second workstation needs its own connection, because a lock only holds back another
  // transaction.
  plat::Connection outra = plat::Connection::attach(db.options());
  // Read while the thread is still running, hence atomic. The plain corrigidosOutra is read only
  // after join, which makes its value visible here.
  std::atomic<bool> terminou{false};
  int corrigidosOutra = -1;
  {
    // The first workstation corrects the count and has not committed yet.
    plat::TransactionScope primeira(*db);
    // Locking the header row is how corrections of one count queue up. The test takes the same
    // lock by hand so that it can hold the transaction open as long as it needs.
    db->scalar("SELECT CDINVENTARIO FROM INVENTARIO WHERE CDINVENTARIO = :I WITH LOCK", {{"I", inv}});
    db->execute("UPDATE ITENSINVENTARIO SET CONTAGEMCERTA = 4, CORRIGIDO = 'S' WHERE CDINVENTARIO = :I AND CDPRODUTO = 2",
                {{"I", inv}});
    db->execute("UPDATE PRODUTO SET ESTOQUEPREVISTO = 4 WHERE CDPRODUTO = 2");
    std::thread segunda([&] {
      corrigidosOutra = CorrigeInventario(outra, inv, linhas);
      terminou = true;
    });
    QThread::msleep(600);
    // EXPECT and not ASSERT: returning here would destroy a thread not yet joined, which ends the
    // whole program.
    EXPECT_FALSE(terminou.load());  // it waits for the first
    // Commit has to come before join. The other thread waits for this lock, so joining first would
    // block both forever.
    primeira.commit();
    segunda.join();
  }
  // The second call received its line keys before the first one committed. It must read the state
  // of the lines again after the wait and find the line already corrected. The single history row
  // below belongs to the first stock change.
  EXPECT_EQ(corrigidosOutra, 0);
  EXPECT_EQ(DecimalDe(*db, "SELECT ESTOQUEPREVISTO FROM PRODUTO WHERE CDPRODUTO = :K", 2), D("4"));
  EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM HISTORICOPRODUTO2").asInt(), 1);
  outra.close();
}

TEST_F(InventarioRegras, ProdutosNovosDesabilitarEMovimentacao) {
  const int inv = CriaInventario(*db, QDate(2026, 3, 20), TipoInventarioContagemFisica);
  EXPECT_EQ(MaiorProdutoDoInventario(*db, inv), 121);
  EXPECT_FALSE(ExistemProdutosNovos(*db, 121));
  db->execute("INSERT INTO PRODUTO (CDPRODUTO, DESCRICAO, NUMORIGINAL, HABILITADO, ESTOQUEPREVISTO) "
              "VALUES (130, 'NOVO', 'NV-1', 'S', 2)");
  EXPECT_TRUE(ExistemProdutosNovos(*db, 121));
  // Only products with a code above the given 121 are added. The header's highest code moves to
  // 130, so the next search starts from there.
  AdicionaProdutosNovosInventario(*db, inv, 121);
  EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM ITENSINVENTARIO WHERE CDINVENTARIO = :I", {{"I", inv}}).asInt(), 8);
  EXPECT_EQ(db->scalar("SELECT MAIORCDPRODUTO FROM INVENTARIO WHERE CDINVENTARIO = :I", {{"I", inv}}).asInt(), 130);
  EXPECT_EQ(DecimalDe(*db, "SELECT ESTOQUEPREVISTO FROM ITENSINVENTARIO WHERE CDPRODUTO = :K", 130), D("2"));

  DesabilitaProdutosInventario(*db, {Linha(inv, 3), Linha(inv, 4)});
  // Products 3 and 4 join the one that the fixture already has disabled.
  EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM PRODUTO WHERE HABILITADO = 'N'").asInt(), 3);
  EXPECT_EQ(db->scalar("SELECT HABILITADO FROM PRODUTO WHERE CDPRODUTO = 4").asString(), "N");
  // Disabling also closes the line with today's date, so the product leaves the lists of lines not
  // corrected.
  const auto l = db->queryOne("SELECT CORRIGIDO, DATACORRECAO FROM ITENSINVENTARIO WHERE CDPRODUTO = 3");
  EXPECT_EQ((*l)[0].asString(), "S");
  EXPECT_EQ((*l)[1].asDate(), QDate(2026, 3, 20));

  // The movement panel: purchases since the initial-stock date in, orders and service orders out;
  // without the purchase tables the entries are 0.
  VendeNoPedido(*db, 4, D("2"), QDate(2026, 3, 2), true);
  VendeNaOrdem(*db, 4, D("1"), QDate(2026, 3, 3), false);
  VendeNoPedido(*db, 4, D("5"), QDate(2026, 2, 1), false);
  // 7 + 0 - (2 + 1) = 4. Invoiced and open sales both leave the stock here, and the order of
  // February is before the initial-stock date. This call must come before the first purchase is
  // inserted, to cover the case without purchase tables.
  auto m = MovimentacaoProdutoInventario(*db, 4);
  EXPECT_EQ(m.EstoqueInicial, D("7"));
  EXPECT_EQ(m.Entrada, D("0"));
  EXPECT_EQ(m.Saida, D("3"));
  EXPECT_EQ(m.EstoqueFinal, D("4"));
  CompraNaNota(*db, 4, D("6"), QDate(2026, 3, 4));
  CompraNaNota(*db, 4, D("50"), QDate(2026, 2, 4));
  m = MovimentacaoProdutoInventario(*db, 4);
  EXPECT_EQ(m.Entrada, D("6"));
  // 7 + 6 - 3 = 10; the purchase of 50 in February is before the period.
  EXPECT_EQ(m.EstoqueFinal, D("10"));
  // Over the same sales only the open service order of 1 remains, as the order of 2 was invoiced.
  EXPECT_EQ(VendidoNaoFaturado(*db, 4, QDate(2026, 3, 1)), D("1"));
}

TEST_F(InventarioRegras, DiferencaETotalDaLinha) {
  using O = std::optional<Decimal>;
  EXPECT_EQ(DiferencaInventario(D("5"), D("3"), O()), D("2"));
  EXPECT_EQ(DiferencaInventario(D("5"), D("3"), D("7")), D("2"));
  EXPECT_EQ(DiferencaInventario(D("5"), O(), O()), D("0"));
  // An empty first value counts as 0 and the difference has no sign, so nothing against 2 gives 2.
  // With the second and third values both empty the result is 0, not the whole stock.
  EXPECT_EQ(DiferencaInventario(O(), D("2"), O()), D("2"));
  // 3 × 1.335 = 4.005, and the half cent goes up to 4.01. The rounding is applied to the product:
  // rounding the price first to 1.34 would give 4.02.
  EXPECT_EQ(TotalInventario(D("3"), D("1.335")), D("4.01"));
  EXPECT_EQ(TotalInventario(O(), D("2")), D("0"));
}

}  // namespace
