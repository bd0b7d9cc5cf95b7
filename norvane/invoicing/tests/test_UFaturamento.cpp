// The life of a bill on a real database: creation (also without an open cash day), assembly from
// receivables with its sums, instalments and grouped items, two workstations taking the same
// receivable, numbering with its duplicates (also from two attachments at once and with the order
// number), the launch over the notices and balances, deletion, reversal and the duplicate edits.
#include <gtest/gtest.h>

#include "FaturaDeTeste.h"

#include "norvane/core/U_Globais.h"
#include "norvane/invoicing/UFaturamento.h"
#include "platform/db/Connection.h"
#include "platform/db/Transaction.h"
#include "platform/db/testing/TestDatabase.h"
#include "platform/sys/Clock.h"
#include "platform/ui/testing/ScriptedDialogs.h"

using plat::Decimal;
using plat::DialogKind;
using plat::DialogResult;
using plat::Record;

namespace {

using fatura_teste::D;

// Fixture of these tests: one client, two payment terms and two products on a fresh setup, plus
// helpers that turn rows into short text so one assertion can compare a whole set of them. The
// base supplies the database `db` and the scripted dialogs `dialogos`. Each expected dialog is
// scripted before the call that shows it.
struct UFaturamentoTeste : fatura_teste::TesteDeFatura {
  void SetUp() override {
    TesteDeFatura::SetUp();
    // The starting balances are 500 to bill and 0 billed. Expected results of `saldo()` are worked
    // out from here, so changing them breaks the launch, reversal and edit tests.
    db->execute("INSERT INTO CLIENTE (CDCLIENTE, NOME, VALORAFATURAR, VALORFATURADO) VALUES (1, 'CLIENTE UM', 500, 0)");
    // The terms of these bills take the keys of the reserved ones.
    db->execute("DELETE FROM PRAZOSPGTO WHERE CDPRAZO IN (2, 3)");
    db->execute("INSERT INTO PRAZOSPGTO (CDPRAZO, DESCRICAO, QUANTPARCELAS) VALUES (2, 'DUAS', 2)");
    db->execute("INSERT INTO PRAZOSPGTO (CDPRAZO, DESCRICAO, QUANTPARCELAS) VALUES (3, 'TRES', 3)");
    // The sale price of 10 matches most of the order lines, so a different price in an item must
    // come from the line itself or from the price table.
    for (int p : {1, 2})
      db->execute("INSERT INTO PRODUTO (CDPRODUTO, DESCRICAO, PRECOVENDA) VALUES (:C, :D, 10)",
                  {{"C", p}, {"D", "PRODUTO " + std::to_string(p)}});
  }

  // A sales order with its receivable and lines of (product, quantity, unit price).
  void pedido(int cd, const char* valor, int prazo, std::vector<std::tuple<int, const char*, const char*>> linhas,
              const char* velho = nullptr) {
    // VELHO stays NULL unless a value is given; the average stock test passes "O" to have the bill
    // marked.
    db->execute("INSERT INTO PEDIDOVENDA (CDPEDIDOVENDA, CDCLIENTE, VALORCDESC, VELHO) VALUES (:C, 1, :V, :O)",
                {{"C", cd}, {"V", D(valor)}, {"O", velho ? plat::Value(velho) : plat::Value()}});
    // Line keys are the order number times 100 plus a counter: order 10 gets 1001, 1002 and so on.
    // They stay unique while an order has fewer than 100 lines.
    int i = 0;
    for (auto [p, q, u] : linhas)
      db->execute("INSERT INTO ITENSPEDIDOVENDA (CDITEMPEDIDOVENDA, CDPEDIDOVENDA, CDPRODUTO, QUANTIDADE, VALORUNITARIO, "
                  "VALORTOTAL) VALUES (:K, :C, :P, :Q, :U, :T)",
                  {{"K", cd * 100 + ++i}, {"C", cd}, {"P", p}, {"Q", D(q)}, {"U", D(u)}, {"T", D(q) * D(u)}});
    // The receivable takes the order's number as its own key, so `{10, true}` in an assembly and
    // CDNOTA = 10 in a query both mean order 10. It starts fully open (FALTA equals VALOR), and a
    // term of 0 is stored as NULL.
    db->execute("INSERT INTO NOTA (CDNOTA, CDCLIENTE, CDPEDIDOVENDA, VALOR, FALTA, PAGO, PROD_OU_SERV, CDPRAZO, "
                "VALORTOTALBRUTO, DESCONTOGERAL, DTNOTA) VALUES (:C, 1, :C, :V, :V, 'N', 'P', :P, :V, 0, :D)",
                {{"C", cd}, {"V", D(valor)}, {"P", prazo ? plat::Value(prazo) : plat::Value()}, {"D", QDate(2026, 2, 20)}});
  }
  // The value may stay 0 because the assembly replaces it with the sum of the receivables taken. A
  // return of 0 from `InsereFatura` means the creation was refused, hence the check.
  int fatura(const char* valor = "0") {
    const int f = InsereFatura(*db, 1, 0, D(valor), D(valor), QStringLiteral("BOLETO"));
    EXPECT_GT(f, 0);
    return f;
  }
  // The result is dereferenced without a test, so the bill must exist. After a deletion or
  // reversal the tests ask `LeFatura` instead.
  Record fat(int f) { return *db->queryOne("SELECT * FROM FATURA WHERE CDFATURA = :F", {{"F", f}}); }
  // Gives one text per duplicate, such as "512/A 33.33 31/03". Ordering by key keeps the order of
  // generation, so index 2 is the third instalment even if the numbers change.
  std::vector<std::string> duplicatas(int f) {
    std::vector<std::string> out;
    for (const Record& r : db->query("SELECT NUMDUPLICATA, VALOR, DTVENCIMENTO FROM DUPLICATADAFATURA WHERE CDFATURA = :F "
                                     "ORDER BY CDDUPLICATADAFATURA",
                                     {{"F", f}}))
      out.push_back(r[0].asStdString() + " " + r[1].asDecimal().toFixed(2) + " " +
                    r[2].asDate().toString(QStringLiteral("dd/MM")).toStdString());
    return out;
  }
  // Gives one text per item, such as "P1 5 x 10.00 = 50.00". Sorting by product and then price
  // makes the result independent of the order in which the items were written. Quantities are
  // shown without decimals, so the tests use whole ones.
  std::vector<std::string> itens(int f) {
    std::vector<std::string> out;
    for (const Record& r : db->query("SELECT CDPRODUTO, QUANT, VALORUNITARIO, VALORTOTAL, PROD_OU_SERV FROM ITENSFATURA "
                                     "WHERE CDFATURA = :F ORDER BY CDPRODUTO, VALORUNITARIO",
                                     {{"F", f}}))
      out.push_back(r[4].asStdString() + std::to_string(r[0].asInt()) + " " + r[1].asDecimal().toFixed(0) + " x " +
                    r[2].asDecimal().toFixed(2) + " = " + r[3].asDecimal().toFixed(2));
    return out;
  }
  // Shows the amount still to bill, a slash, then the amount billed. Launching 200 from the
  // starting balances gives "300.00/200.00".
  std::string saldo() {
    const Record r = *db->queryOne("SELECT VALORAFATURAR, VALORFATURADO FROM CLIENTE WHERE CDCLIENTE = 1");
    return r[0].asDecimal().toFixed(2) + "/" + r[1].asDecimal().toFixed(2);
  }
  // A bill assembled from orders 10 (150,00, 3 instalments) and 11 (50,00, 2) and numbered.
  int faturaNumerada() {
    pedido(10, "150", 3, {{1, "1", "150"}});
    pedido(11, "50", 2, {{2, "1", "50"}});
    const int f = fatura();
    // These checks are EXPECT and not ASSERT because a failing ASSERT returns without a value,
    // which does not compile in a function that returns int.
    EXPECT_TRUE(MontaFatura(*db, f, {{10, true}, {11, true}}, {}));
    // The number 512 is the first one the counter hands out in this setup. Numbering also creates
    // the three duplicates: 66.67, 66.67 and 66.66.
    EXPECT_EQ(NumeraFatura(*db, f), 512);
    return f;
  }
};

TEST_F(UFaturamentoTeste, SharesAddUpToTheCentAndLettersFollow) {
  auto texto = [](const std::vector<Decimal>& v) {
    std::string s;
    for (const Decimal& d : v) s += d.toFixed(2) + " ";
    return s;
  };
  // Each share is rounded to the cent and the last one takes what is left: 100 / 3 gives 33.33
  // twice, then 100 - 66.66 = 33.34.
  EXPECT_EQ(texto(ParcelasDaFatura(D("100"), 3)), "33.33 33.33 33.34 ");
  // Rounding up leaves the last share smaller: 66.67 twice makes 133.34, and 200 - 133.34 = 66.66.
  EXPECT_EQ(texto(ParcelasDaFatura(D("200"), 3)), "66.67 66.67 66.66 ");
  // Half a cent rounds up, so the first share takes the whole cent and the last one is zero, not
  // negative.
  EXPECT_EQ(texto(ParcelasDaFatura(D("0.01"), 2)), "0.01 0.00 ");
  // No instalments gives an empty list instead of a division by zero.
  EXPECT_TRUE(ParcelasDaFatura(D("10"), 0).empty());
  // The instalment index starts at 1, not 0.
  EXPECT_EQ(NumeroDuplicata(512, 1), "512/A");
  // Past Z the letters run as a spreadsheet's columns: never a sign where a letter should be.
  for (auto [i, letras] : {std::pair{26, "Z"}, {27, "AA"}, {28, "AB"}, {52, "AZ"}, {53, "BA"}, {702, "ZZ"}, {703, "AAA"}})
    EXPECT_EQ(NumeroDuplicata(123456, i), QStringLiteral("123456/") + QString::fromLatin1(letras)) << i;
  EXPECT_EQ(NumeroDuplicata(999999999, 27), "999999999/AA");
  // The next number depends on the suffix of the last one: letters advance as letters, digits
  // count up, and a text without a suffix starts again at A.
  EXPECT_EQ(ProximoNumeroDuplicata(512, "512/C"), "512/D");
  EXPECT_EQ(ProximoNumeroDuplicata(512, "512/Z"), "512/AA");
  EXPECT_EQ(ProximoNumeroDuplicata(512, "512/AZ"), "512/BA");
  EXPECT_EQ(ProximoNumeroDuplicata(512, "512/3"), "512/4");
  EXPECT_EQ(ProximoNumeroDuplicata(512, ""), "512/A");
  EXPECT_EQ(ProximoNumeroDuplicata(512, "512"), "512/A");
  // Blanks around the typed number are dropped, but one stray letter refuses the whole text; "7a"
  // must not be read as 7.
  EXPECT_EQ(NumeroDaFaturaDigitado(" 77 "), 77);
  EXPECT_FALSE(NumeroDaFaturaDigitado("7a"));
  EXPECT_FALSE(NumeroDaFaturaDigitado(""));
}

TEST_F(UFaturamentoTeste, NoticesOfALaunch) {
  // One launch: its value, the open notices in the order they are used, and what must remain of
  // each.
  struct Caso {
    const char* valor;
    std::vector<const char*> avisos;
    std::vector<const char*> depois;  // "-": deleted
  };
  // In the first case 150 uses up the notice of 100, and the remaining 50 lowers 300 to 250. In
  // the second, 151 - 150 leaves 1.00 and the notice is still deleted, so a rest that small is not
  // kept.
  const std::vector<Caso> casos = {
      {"150", {"100", "300"}, {"-", "250.00"}},
      {"150", {"151"}, {"-"}},
      {"150", {"100", "300", "80"}, {"-", "250.00", "80.00"}},  // the rest is spent on the second
      {"150", {}, {}},
      {"50", {"300"}, {"250.00"}},
  };
  for (const Caso& c : casos) {
    std::vector<Decimal> av;
    for (const char* a : c.avisos) av.push_back(D(a));
    const auto r = BaixaAvisos(D(c.valor), av);
    // `BaixaAvisos` answers one entry per notice in the same order, an empty one meaning deletion.
    // The sizes must match before the loop indexes both lists.
    ASSERT_EQ(r.size(), c.depois.size());
    for (std::size_t i = 0; i < r.size(); ++i)
      EXPECT_EQ(r[i] ? r[i]->toFixed(2) : std::string("-"), c.depois[i]) << c.valor << " aviso " << i;
  }
}

TEST_F(UFaturamentoTeste, CreationTakesTheCashDayAndRefusesWithoutOne) {
  const int f = InsereFatura(*db, 1, 0, D("500"), D("500"), FormaPagBoleto(*db));
  const Record r = fat(f);
  EXPECT_EQ(r["DTMONTAGEM"].asDate(), QDate(2026, 3, 1));
  // The bill was created with a term of 0 and holds 30: zero falls back to this default. The later
  // creation passes its own 15.
  EXPECT_EQ(r["PRAZO"].asInt(), 30);
  EXPECT_EQ(r["MONTADO"].asString(), "N");
  EXPECT_EQ(r["TIPO"].asString(), "F");
  EXPECT_EQ(r["TIPOBAIXAESTOQUE"].asString(), "E");
  EXPECT_EQ(r["NUMERO"].asInt(), 0);
  // This variable lives outside the fixture and decides between 'E' and 'M' at creation. It is set
  // back to 0 so that later bills in the same process are not affected.
  FaturaEstoqueMedio = 1;
  EXPECT_EQ(fat(InsereFatura(*db, 1, 15, D("1"), D("1"), "X"))["TIPOBAIXAESTOQUE"].asString(), "M");
  FaturaEstoqueMedio = 0;

  // With every cash day marked as posted none is open, and the creation must warn, return 0 and
  // leave the number of bills unchanged.
  db->execute("UPDATE CAIXADIARIO SET LANCADO = 'S'");
  const auto antes = db->scalar("SELECT COUNT(*) FROM FATURA").asInt();
  dialogos.expectWarning();
  EXPECT_EQ(InsereFatura(*db, 1, 0, D("5"), D("5"), "X"), 0);
  EXPECT_EQ(dialogos.last().text, MensagemSemCaixaFatura);
  EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM FATURA").asInt(), antes);
}

TEST_F(UFaturamentoTeste, AssemblySumsInstalmentsAndGroupsItems) {
  // The lines add up to their receivables: 2 x 10 + 130 = 150 here, and 3 x 10 + 20 = 50 in order
  // 11. Product 1 has one price in both orders and product 2 has two, which exercises both sides
  // of the grouping.
  pedido(10, "150", 3, {{1, "2", "10"}, {2, "1", "130"}});
  pedido(11, "50", 2, {{1, "3", "10"}, {2, "1", "20"}});
  pedido(12, "70", 0, {{1, "7", "10"}});  // not marked: stays out
  const int f = fatura();
  ASSERT_TRUE(MontaFatura(*db, f, {{10, true}, {11, true}, {12, false}}, {}));
  const Record r = fat(f);
  EXPECT_EQ(r["VALOR"].asDecimal(), D("200"));
  EXPECT_EQ(r["FALTA"].asDecimal(), D("200"));
  // The terms have 3 and 2 instalments and the bill gets 3: the counts are not added together.
  EXPECT_EQ(r["QUANTPARCELA"].asInt(), 3);
  EXPECT_EQ(r["MONTADO"].asString(), "S");
  EXPECT_EQ(r["IMPRESSO"].asString(), "N");
  EXPECT_TRUE(r["TEM_PRODUTO_ESTMEDIO"].isNull());
  // One price: one item with the quantities added; two prices: two items.
  EXPECT_EQ(itens(f), (std::vector<std::string>{"P1 5 x 10.00 = 50.00", "P2 1 x 20.00 = 20.00", "P2 1 x 130.00 = 130.00"}));
  EXPECT_EQ(db->scalar("SELECT LIST(CDNOTA) FROM NOTA WHERE CDFATURA = :F", {{"F", f}}).asString(), "10,11");
  EXPECT_TRUE(db->scalar("SELECT CDFATURA FROM NOTA WHERE CDNOTA = 12").isNull());
  // The work table used for grouping is empty afterwards, so nothing of this assembly can mix into
  // the next one.
  EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM ITENSFATURATEMP").asInt(), 0);

  // Reassembled without order 11: it leaves the bill and the sums follow.
  ASSERT_TRUE(MontaFatura(*db, f, {{10, true}, {11, false}}, {}));
  // The sum is worked out anew from the receivables now marked, 150, instead of being added to the
  // earlier 200.
  EXPECT_EQ(fat(f)["VALOR"].asDecimal(), D("150"));
  EXPECT_TRUE(db->scalar("SELECT CDFATURA FROM NOTA WHERE CDNOTA = 11").isNull());

  // Nothing marked: refused, nothing changes.
  dialogos.expectInformation();
  EXPECT_FALSE(MontaFatura(*db, f, {{10, false}}, {}));
  EXPECT_EQ(dialogos.last().text, MensagemEscolhaPedidoOS);
  // Receivable 10 was already in the bill and is now unmarked. It must still be there, which shows
  // that the refusal comes before any release of receivables.
  EXPECT_EQ(db->scalar("SELECT CDFATURA FROM NOTA WHERE CDNOTA = 10").asInt(), f);
}

TEST_F(UFaturamentoTeste, PriceTableAndAverageStockOrders) {
  // With this setting on, item prices come from the price table row marked PRECON = 'S' and not
  // from the order line.
  db->execute("INSERT INTO CONFIGUSA (CDCONFIGUSA, NOMECAMPO, VER) VALUES (1, 'NF_usa_tabela_preco', 'S')");
  db->execute("INSERT INTO PRECO_PRODUTO (CDPRECOPRODUTO, CDPRODUTO, DESCRICAOP, VALOR, PRECON) VALUES (1, 1, 'NF', 12, 'S')");
  pedido(10, "30", 0, {{1, "3", "10"}}, "O");
  const int f = fatura();
  ASSERT_TRUE(MontaFatura(*db, f, {{10, true}}, {}));
  // The total is recalculated with the table price, 3 x 12 = 36, although the order line and its
  // receivable say 30.
  EXPECT_EQ(itens(f), (std::vector<std::string>{"P1 3 x 12.00 = 36.00"}));
  EXPECT_EQ(fat(f)["TEM_PRODUTO_ESTMEDIO"].asString(), "S");
  EXPECT_EQ(fat(f)["QUANTPARCELA"].asInt(), 0);  // a receivable without a term adds no instalments
}

TEST_F(UFaturamentoTeste, AReceivableTakenByAnotherWorkstationRefusesTheAssemblyNamingIt) {
  pedido(10, "150", 3, {{1, "1", "150"}});
  pedido(11, "50", 2, {{2, "1", "50"}});
  const int minha = fatura();
  const int outra = fatura();
  // The other workstation takes order 11 into its bill first.
  plat::Connection segunda = plat::Connection::attach(db.options());
  {
    // The second workstation gets its own scripted dialogs for the length of this block, so what
    // it shows does not mix with the expectations in `dialogos`.
    plat::test::ScriptedDialogs outros;
    ASSERT_TRUE(MontaFatura(segunda, outra, {{11, true}}, {}));
  }
  dialogos.expectWarning();
  // Order 10 is free and comes first in the list, so the refusal over order 11 also has to undo
  // whatever was already done for 10.
  EXPECT_FALSE(MontaFatura(*db, minha, {{10, true}, {11, true}}, {}));
  EXPECT_EQ(dialogos.last().text, MensagemDocumentoEmOutraFatura(11, QString()));
  // The line above compares two results of the same message function. This one fixes the opening
  // words themselves, so a wrong document name in the function would be noticed.
  EXPECT_TRUE(dialogos.last().text.startsWith(QStringLiteral("O Pedido Nº 11 ")));
  // Nothing of the refused unit stays: order 10 is free, the bill still unassembled.
  EXPECT_TRUE(db->scalar("SELECT CDFATURA FROM NOTA WHERE CDNOTA = 10").isNull());
  EXPECT_EQ(fat(minha)["MONTADO"].asString(), "N");
  EXPECT_EQ(db->scalar("SELECT CDFATURA FROM NOTA WHERE CDNOTA = 11").asInt(), outra);
  // A paid receivable is not taken either.
  db->execute("UPDATE NOTA SET PAGO = 'S' WHERE CDNOTA = 10");
  dialogos.expectWarning();
  EXPECT_FALSE(MontaFatura(*db, minha, {{10, true}}, {}));
}

TEST_F(UFaturamentoTeste, NumberingGeneratesDuplicatesToTheCent) {
  pedido(10, "100", 3, {{1, "10", "10"}});
  const int f = fatura();
  ASSERT_TRUE(MontaFatura(*db, f, {{10, true}}, {}));
  EXPECT_EQ(NumeraFatura(*db, f), 512);
  // Due dates count from the assembly date, 1 March, in steps of the 30 day term: 30, 60 and 90
  // days later.
  EXPECT_EQ(duplicatas(f), (std::vector<std::string>{"512/A 33.33 31/03", "512/B 33.33 30/04", "512/C 33.34 30/05"}));
  EXPECT_EQ(db->scalar("SELECT SUM(VALOR) FROM DUPLICATADAFATURA WHERE CDFATURA = :F", {{"F", f}}).asDecimal(), D("100"));
  EXPECT_EQ(db->scalar("SELECT NUMNOTAFISCAL FROM CONFIGURACAO").asInt(), 513);
  // In SQL, joining with a NULL gives NULL, so "512S" shows that both the number and the printed
  // mark were written to the order.
  EXPECT_EQ(db->scalar("SELECT NUMNOTAGRANDE || JAIMPRESSONOTAGRANDE FROM PEDIDOVENDA WHERE CDPEDIDOVENDA = 10").asString(),
            "512S");
  // Numbered again: it keeps its number and the counter stays.
  EXPECT_EQ(NumeraFatura(*db, f), 512);
  EXPECT_EQ(db->scalar("SELECT NUMNOTAFISCAL FROM CONFIGURACAO").asInt(), 513);
  // The typed days of the Prazos dialog.
  ASSERT_TRUE(AplicaDiasPrazo(*db, f, {10, 20}));
  // Only the dates change. Two days were typed for three duplicates, so the third repeats the last
  // one: 1 March + 20 days is 21 March.
  EXPECT_EQ(duplicatas(f), (std::vector<std::string>{"512/A 33.33 11/03", "512/B 33.33 21/03", "512/C 33.34 21/03"}));
  // "Alterar Número": the duplicates and the order's marks take the new number.
  ASSERT_TRUE(AlteraNumeroFatura(*db, f, "600"));
  EXPECT_EQ(duplicatas(f)[2], "600/C 33.34 21/03");
  EXPECT_EQ(db->scalar("SELECT NUMNOTAGRANDE FROM PEDIDOVENDA WHERE CDPEDIDOVENDA = 10").asString(), "600");
  dialogos.expectWarning();
  // The text holds a letter o among the digits. It is refused before anything is written, and the
  // bill keeps 600.
  EXPECT_FALSE(AlteraNumeroFatura(*db, f, "6o0"));
  EXPECT_EQ(fat(f)["NUMERO"].asInt(), 600);
}

TEST_F(UFaturamentoTeste, RegenerationChecksBeforeDeletingAndRefusesPaidDuplicates) {
  const int f = faturaNumerada();
  ASSERT_EQ(duplicatas(f).size(), 3u);
  // Yes to the question, then a bad field: nothing deleted.
  db->execute("UPDATE FATURA SET PRAZO = 0 WHERE CDFATURA = :F", {{"F", f}});
  // The two dialogs are scripted in the order they appear: first the question about replacing the
  // duplicates, then the message about the fields.
  dialogos.expect(DialogKind::Warning, DialogResult::Yes).expectInformation();
  EXPECT_FALSE(GeraDuplicatasDaFatura(*db, f));
  EXPECT_EQ(dialogos.last().text, MensagemCamposFatura);
  EXPECT_EQ(duplicatas(f).size(), 3u);
  // No to the question: nothing happens.
  db->execute("UPDATE FATURA SET PRAZO = 15, QUANTPARCELA = 2 WHERE CDFATURA = :F", {{"F", f}});
  dialogos.expect(DialogKind::Warning, DialogResult::No);
  EXPECT_FALSE(GeraDuplicatasDaFatura(*db, f));
  dialogos.expect(DialogKind::Warning, DialogResult::Yes);
  ASSERT_TRUE(GeraDuplicatasDaFatura(*db, f));
  // The bill of 200 is now split in two, with due dates 15 and 30 days after 1 March.
  EXPECT_EQ(duplicatas(f), (std::vector<std::string>{"512/A 100.00 16/03", "512/B 100.00 31/03"}));
  // A duplicate with a receipt: refused whole.
  db->execute("UPDATE DUPLICATADAFATURA SET FALTA = 40 WHERE NUMDUPLICATA = '512/A'");
  dialogos.expect(DialogKind::Warning, DialogResult::Yes).expectWarning();
  EXPECT_FALSE(GeraDuplicatasDaFatura(*db, f));
  EXPECT_EQ(dialogos.last().text, MensagemDuplicataComRecebimento);
  EXPECT_EQ(duplicatas(f).size(), 2u);
}

TEST_F(UFaturamentoTeste, TwoWorkstationsNumberingGetDifferentNumbers) {
  pedido(10, "100", 2, {{1, "1", "100"}});
  pedido(11, "100", 2, {{1, "1", "100"}});
  const int a = fatura(), b = fatura();
  ASSERT_TRUE(MontaFatura(*db, a, {{10, true}}, {}));
  ASSERT_TRUE(MontaFatura(*db, b, {{11, true}}, {}));
  plat::Connection segunda = plat::Connection::attach(db.options());
  int nb = 0;
  {
    plat::test::ScriptedDialogs outros;
    nb = NumeraFatura(segunda, b);
  }
  // The bill created first is numbered second and gets 513. The first connection has to see the
  // counter as the other one left it, or both bills would be 512.
  const int na = NumeraFatura(*db, a);
  EXPECT_EQ(nb, 512);
  EXPECT_EQ(na, 513);
  EXPECT_EQ(db->scalar("SELECT NUMNOTAFISCAL FROM CONFIGURACAO").asInt(), 514);
}

TEST_F(UFaturamentoTeste, OrderNumberSettingNeverMovesTheCounterBack) {
  db->execute("UPDATE CONFIGURACAO SET NUM_FATURA_IGUAL_PEDIDO = 'S'");
  pedido(10, "100", 2, {{1, "1", "100"}});
  pedido(11, "100", 2, {{1, "1", "100"}});
  const int a = fatura(), b = fatura();
  ASSERT_TRUE(MontaFatura(*db, a, {{10, true}}, {}));
  ASSERT_TRUE(MontaFatura(*db, b, {{11, true}}, {}));
  // The order number 900 is used as the bill number and lifts the counter from 512 to 901, so a
  // later bill numbered from the counter cannot meet it.
  EXPECT_EQ(NumeraFatura(*db, a, 900, true), 900);
  EXPECT_EQ(db->scalar("SELECT NUMNOTAFISCAL FROM CONFIGURACAO").asInt(), 901);
  // An automatic bill marks no order.
  EXPECT_TRUE(db->scalar("SELECT NUMNOTAGRANDE FROM PEDIDOVENDA WHERE CDPEDIDOVENDA = 10").isNull());
  // Number 40 is below the counter, which stays at 901. Setting it to 41 would let later bills run
  // into 900 again.
  EXPECT_EQ(NumeraFatura(*db, b, 40, true), 40);
  EXPECT_EQ(db->scalar("SELECT NUMNOTAFISCAL FROM CONFIGURACAO").asInt(), 901);
  EXPECT_EQ(duplicatas(b)[0].substr(0, 4), "40/A");
}

TEST_F(UFaturamentoTeste, LaunchMovesBalancesOnceAndLowersNotices) {
  const int f = faturaNumerada();  // 200,00
  db->execute("INSERT INTO AVISO (CDAVISO, CDCLIENTE, VALOR, FALTA, MONTADO) VALUES (1, 1, 100, 100, 'N')");
  // The second notice is tied to another bill, number 7, to show that the launch also uses notices
  // already taken and unties them.
  db->execute("INSERT INTO AVISO (CDAVISO, CDCLIENTE, VALOR, FALTA, CDFATURA, MONTADO) VALUES (2, 1, 400, 400, 7, 'S')");
  ASSERT_TRUE(LancaFatura(*db, f, false));
  EXPECT_EQ(fat(f)["SAI"].asString(), "S");
  EXPECT_EQ(fat(f)["PAGO"].asString(), "N");
  EXPECT_EQ(saldo(), "300.00/200.00");
  // The launch of 200 uses up notice 1 (100) and takes the remaining 100 from notice 2, which
  // drops from 400 to 300. Notice 2 is also untied from its bill and marked as not assembled.
  EXPECT_EQ(db->scalar("SELECT LIST(CDAVISO || ':' || FALTA || ':' || COALESCE(CDFATURA, '-') || ':' || MONTADO) FROM AVISO")
                .asString(),
            "2:300.00:-:N");
  // A second launch (a stale list, another workstation) moves nothing.
  plat::Connection segunda = plat::Connection::attach(db.options());
  {
    plat::test::ScriptedDialogs outros;
    outros.expectInformation();
    // The bill already has SAI = 'S', so the launch is refused. Without that check the balances
    // would move again, to 100 and 400.
    EXPECT_FALSE(LancaFatura(segunda, f, false));
  }
  EXPECT_EQ(saldo(), "300.00/200.00");
}

TEST_F(UFaturamentoTeste, LaunchGeneratesMissingDuplicatesAndRefusesBadFields) {
  pedido(10, "90", 3, {{1, "9", "10"}});
  const int f = fatura();
  ASSERT_TRUE(MontaFatura(*db, f, {{10, true}}, {}));
  // Writing the number directly skips `NumeraFatura`, which would have created the duplicates. The
  // launch is then the one that has to generate them.
  db->execute("UPDATE FATURA SET NUMERO = 77 WHERE CDFATURA = :F", {{"F", f}});
  ASSERT_TRUE(LancaFatura(*db, f, true));
  EXPECT_EQ(duplicatas(f), (std::vector<std::string>{"77/A 30.00 31/03", "77/B 30.00 30/04", "77/C 30.00 30/05"}));
  EXPECT_EQ(saldo(), "410.00/90.00");

  pedido(11, "40", 0, {{1, "4", "10"}});  // no term: no instalments
  const int g = fatura();
  ASSERT_TRUE(MontaFatura(*db, g, {{11, true}}, {}));
  dialogos.expectInformation();
  EXPECT_FALSE(LancaFatura(*db, g, true));
  EXPECT_EQ(dialogos.last().text, MensagemCamposFatura);
  // The column may be NULL on a bill that was never launched, so the test only asks that it is not
  // 'S'.
  EXPECT_NE(fat(g)["SAI"].asString(), "S");
  EXPECT_EQ(saldo(), "410.00/90.00");
}

TEST_F(UFaturamentoTeste, DeletionTakesItemsAndDuplicatesUnlessOneHoldsAReceipt) {
  const int f = faturaNumerada();
  // A receipt of 1.00 on one of the three duplicates is enough to refuse the deletion of the whole
  // bill.
  db->execute("UPDATE DUPLICATADAFATURA SET FALTA = VALOR - 1 WHERE NUMDUPLICATA = '512/B'");
  dialogos.expectWarning();
  EXPECT_FALSE(ApagaFatura(*db, f));
  EXPECT_EQ(dialogos.last().text, MensagemDuplicataComRecebimento);
  EXPECT_EQ(db->scalar("SELECT CDFATURA FROM NOTA WHERE CDNOTA = 10").asInt(), f);  // nothing written
  db->execute("UPDATE DUPLICATADAFATURA SET FALTA = VALOR");
  ASSERT_TRUE(ApagaFatura(*db, f));
  EXPECT_FALSE(LeFatura(*db, f));
  EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM DUPLICATADAFATURA WHERE CDFATURA = :F", {{"F", f}}).asInt(), 0);
  EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM ITENSFATURA WHERE CDFATURA = :F", {{"F", f}}).asInt(), 0);
  EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM NOTA WHERE CDFATURA IS NOT NULL OR MONTA = 'S'").asInt(), 0);
  // LIST skips NULL values, so two entries show that neither order was left with a NULL mark or
  // number.
  EXPECT_EQ(db->scalar("SELECT LIST(JAIMPRESSONOTAGRANDE || '[' || NUMNOTAGRANDE || ']') FROM PEDIDOVENDA").asString(),
            "N[],N[]");
}

TEST_F(UFaturamentoTeste, ReversalGivesTheOpenAmountBack) {
  const int f = faturaNumerada();
  ASSERT_TRUE(LancaFatura(*db, f, false));
  EXPECT_EQ(saldo(), "300.00/200.00");
  // Open duplicates of 50,00 and 30,00 and a paid one: refused while one is paid.
  db->execute("UPDATE DUPLICATADAFATURA SET VALOR = 50, FALTA = 50 WHERE NUMDUPLICATA = '512/A'");
  db->execute("UPDATE DUPLICATADAFATURA SET VALOR = 30, FALTA = 30 WHERE NUMDUPLICATA = '512/B'");
  db->execute("UPDATE DUPLICATADAFATURA SET VALOR = 120, FALTA = 0, PAGO = 'S' WHERE NUMDUPLICATA = '512/C'");
  dialogos.expectWarning();
  EXPECT_FALSE(EstornaFatura(*db, f));
  EXPECT_EQ(dialogos.last().text, MensagemEstornoComRecebimento);
  EXPECT_EQ(saldo(), "300.00/200.00");
  // On a delivery load: refused with its number.
  db->execute("UPDATE DUPLICATADAFATURA SET VALOR = 120, FALTA = 120, PAGO = 'N' WHERE NUMDUPLICATA = '512/C'");
  // Removing the third duplicate leaves 50 + 30 = 80 open on a bill launched with 200, so the
  // reversal's amount can be told apart from the bill's value.
  db->execute("DELETE FROM DUPLICATADAFATURA WHERE NUMDUPLICATA = '512/C'");
  db->execute("UPDATE FATURA SET CDROMANEIO = 4 WHERE CDFATURA = :F", {{"F", f}});
  dialogos.expectInformation();
  EXPECT_FALSE(EstornaFatura(*db, f));
  EXPECT_EQ(dialogos.last().text, MensagemFaturaEmRomaneio(4));
  db->execute("UPDATE FATURA SET CDROMANEIO = NULL WHERE CDFATURA = :F", {{"F", f}});
  ASSERT_TRUE(EstornaFatura(*db, f));
  // What goes back is the open sum of the duplicates, 80, and not the bill's 200: 300 + 80 = 380
  // and 200 - 80 = 120.
  EXPECT_EQ(saldo(), "380.00/120.00");
  EXPECT_FALSE(LeFatura(*db, f));
  EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM DUPLICATADAFATURA").asInt(), 0);
  EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM NOTA WHERE CDFATURA IS NOT NULL").asInt(), 0);
}

TEST_F(UFaturamentoTeste, ReversalMeetsAnotherWorkstationsPaymentAndItsStaleReversal) {
  const int f = faturaNumerada();
  ASSERT_TRUE(LancaFatura(*db, f, false));
  EXPECT_EQ(saldo(), "300.00/200.00");
  plat::ConnectionOptions breve = db.options();
  // The reversal runs on a connection that waits one second at most for a lock, so the test does
  // not hang on the payment held open below.
  breve.lockTimeoutSeconds = 1;
  plat::Connection curta = plat::Connection::attach(breve);
  plat::Connection segunda = plat::Connection::attach(db.options());
  const auto notas = db->scalar("SELECT COUNT(*) FROM NOTA WHERE CDFATURA = :F", {{"F", f}}).asInt();
  // Without receivables in the bill, the later comparison of counts would hold as 0 = 0 and prove
  // nothing.
  ASSERT_GT(notas, 0);
  {
    // Another workstation is paying a duplicate: the reversal does not wait for it and stores nothing.
    plat::TransactionScope pagando(segunda);
    // The payment is written but not committed, so its row stays locked while the reversal tries
    // to work on the same bill.
    segunda.execute("UPDATE DUPLICATADAFATURA SET PAGO = 'S', FALTA = 0 WHERE NUMDUPLICATA = '512/A'");
    dialogos.expectWarning();
    EXPECT_FALSE(EstornaFatura(curta, f));
    EXPECT_EQ(dialogos.last().text, MensagemFaturaAlteradaOutroUsuario);
    EXPECT_TRUE(LeFatura(*db, f));
    EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM NOTA WHERE CDFATURA = :F", {{"F", f}}).asInt(), notas);
    EXPECT_EQ(saldo(), "300.00/200.00");
    // Committing makes the payment visible to the other connections. The next reversal then fails
    // for the receipt and no longer for the lock.
    pagando.commit();
  }
  // The payment stored: the reversal is refused for it.
  dialogos.expectWarning();
  EXPECT_FALSE(EstornaFatura(*db, f));
  EXPECT_EQ(dialogos.last().text, MensagemEstornoComRecebimento);
  // Open again: one workstation reverses; the other's reversal from its stale list moves nothing.
  db->execute("UPDATE DUPLICATADAFATURA SET PAGO = 'N', FALTA = VALOR WHERE CDFATURA = :F", {{"F", f}});
  ASSERT_TRUE(EstornaFatura(*db, f));
  EXPECT_EQ(saldo(), "500.00/0.00");
  {
    plat::test::ScriptedDialogs outros;
    outros.expectWarning();
    // The bill is already gone. If the reversal relied on its old list, the client would be
    // credited a second time with 200.
    EXPECT_FALSE(EstornaFatura(segunda, f));
  }
  EXPECT_EQ(saldo(), "500.00/0.00");
}

TEST_F(UFaturamentoTeste, DuplicateEditsKeepTheBillAndBalancesInStep) {
  pedido(10, "300", 3, {{1, "30", "10"}});
  const int f = fatura();
  ASSERT_TRUE(MontaFatura(*db, f, {{10, true}}, {}));
  ASSERT_EQ(NumeraFatura(*db, f), 512);
  ASSERT_TRUE(LancaFatura(*db, f, false));
  EXPECT_EQ(saldo(), "200.00/300.00");
  const int cdA = int(db->scalar("SELECT CDDUPLICATADAFATURA FROM DUPLICATADAFATURA WHERE NUMDUPLICATA = '512/A'").asInt());
  // Builds an edit of duplicate 512/A. The stored value and open amount are read at the moment of
  // the call and kept as ValorLido and FaltaLida; saving compares them with the row to notice a
  // change made meanwhile.
  auto edicao = [&](const char* valor, const char* falta) {
    TEdicaoDuplicata e;
    e.CdDuplicata = cdA;
    e.NumDuplicata = "512/A";
    e.Vencimento = QDate(2026, 4, 10);
    e.Valor = D(valor);
    e.Falta = D(falta);
    const Record r = *db->queryOne("SELECT VALOR, FALTA FROM DUPLICATADAFATURA WHERE CDDUPLICATADAFATURA = :K", {{"K", cdA}});
    e.ValorLido = r[0].asDecimal();
    e.FaltaLida = r[1].asDecimal();
    return e;
  };
  // 100,00 -> 100,40: within 0,50, no question, the bill keeps 300,00.
  ASSERT_TRUE(GravaDuplicata(*db, f, edicao("100.40", "100.40")));
  EXPECT_EQ(fat(f)["VALOR"].asDecimal(), D("300"));
  EXPECT_EQ(saldo(), "200.00/300.00");
  // -> 101,00: the question; Yes: the bill becomes the new sum and the billed balance follows.
  dialogos.expect(DialogKind::Confirmation, DialogResult::Yes);
  ASSERT_TRUE(GravaDuplicata(*db, f, edicao("101", "101")));
  EXPECT_EQ(fat(f)["VALOR"].asDecimal(), D("301"));
  EXPECT_EQ(fat(f)["FALTA"].asDecimal(), D("301"));
  // The difference of 1.00 goes to the billed amount alone; the amount still to bill stays at 200.
  EXPECT_EQ(saldo(), "200.00/301.00");
  // No to the question: nothing stored.
  dialogos.expect(DialogKind::Confirmation, DialogResult::No);
  EXPECT_FALSE(GravaDuplicata(*db, f, edicao("150", "150")));
  EXPECT_EQ(db->scalar("SELECT VALOR FROM DUPLICATADAFATURA WHERE CDDUPLICATADAFATURA = :K", {{"K", cdA}}).asDecimal(),
            D("101"));
  // Bad input changes nothing.
  dialogos.expectWarning().expectWarning().expect(DialogKind::Confirmation, DialogResult::Ok);
  EXPECT_FALSE(GravaDuplicata(*db, f, edicao("-1", "5")));
  EXPECT_FALSE(GravaDuplicata(*db, f, edicao("10", "20")));
  EXPECT_FALSE(GravaDuplicata(*db, f, edicao("0", "0")));
  EXPECT_EQ(dialogos.last().text, MensagemPreenchaCamposDuplicata);
  // Changed elsewhere since it was read: the conflict, nothing overwritten; paid meanwhile: its text.
  TEdicaoDuplicata velha = edicao("101", "100");
  db->execute("UPDATE DUPLICATADAFATURA SET FALTA = 90 WHERE CDDUPLICATADAFATURA = :K", {{"K", cdA}});
  dialogos.expectWarning();
  EXPECT_FALSE(GravaDuplicata(*db, f, velha));
  EXPECT_EQ(dialogos.last().text, MensagemFaturaAlteradaOutroUsuario);
  db->execute("UPDATE DUPLICATADAFATURA SET PAGO = 'S' WHERE CDDUPLICATADAFATURA = :K", {{"K", cdA}});
  dialogos.expectWarning();
  // The edit is still out of date as well, yet the message is the one for a paid duplicate: that
  // check takes precedence over the conflict.
  EXPECT_FALSE(GravaDuplicata(*db, f, velha));
  EXPECT_EQ(dialogos.last().text, MensagemDuplicataPaga);
  db->execute("UPDATE DUPLICATADAFATURA SET PAGO = 'N', FALTA = 101 WHERE CDDUPLICATADAFATURA = :K", {{"K", cdA}});

  // Insert after 512/A..C: 512/D with its value, the bill updated on Yes.
  TEdicaoDuplicata nova;
  nova.NumDuplicata = ProximoNumeroDuplicata(512, "512/C");
  nova.Vencimento = QDate(2026, 7, 1);
  nova.Valor = nova.Falta = D("50");
  dialogos.expect(DialogKind::Confirmation, DialogResult::Yes);
  ASSERT_TRUE(GravaDuplicata(*db, f, nova));
  // The new sum is 101 + 100 + 100 + 50 = 351, and the same 50 is added to the billed amount.
  EXPECT_EQ(fat(f)["VALOR"].asDecimal(), D("351"));
  EXPECT_EQ(saldo(), "200.00/351.00");
  // Deleting it lowers the bill and the billed balance; the other letters stay.
  TEdicaoDuplicata apaga;
  apaga.CdDuplicata = int(db->scalar("SELECT CDDUPLICATADAFATURA FROM DUPLICATADAFATURA WHERE NUMDUPLICATA = '512/D'").asInt());
  // The deletion also receives the amounts as they were read, here the 50 just inserted.
  apaga.ValorLido = apaga.FaltaLida = D("50");
  ASSERT_TRUE(ApagaDuplicata(*db, f, apaga));
  EXPECT_EQ(fat(f)["VALOR"].asDecimal(), D("301"));
  EXPECT_EQ(saldo(), "200.00/301.00");
  EXPECT_EQ(db->scalar("SELECT LIST(NUMDUPLICATA) FROM DUPLICATADAFATURA WHERE CDFATURA = :F", {{"F", f}}).asString(),
            "512/A,512/B,512/C");
}

}  // namespace
