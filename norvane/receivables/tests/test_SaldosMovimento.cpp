// The cash book's balances, kept by the database from the entries: the day totals and running
// balances of the book, of each account and of each credit account after inserts, back-dated
// entries, changes and deletes; the key given on insert; and two workstations writing at once.
#include <thread>

#include <QDate>
#include <gtest/gtest.h>

#include "platform/data/Decimal.h"
#include "platform/db/DbError.h"
#include "platform/db/Transaction.h"
#include "platform/db/testing/TestDatabase.h"

using plat::Decimal;

namespace {

// Writes entries to MOVIMENTO and reads the balance tables that the database derives from them; no
// test writes a balance itself. The lanca helpers insert an entry and return its key, while caixa,
// saldoCaixa and saldoConta read the book's and the accounts' rows for a day. The first tests
// compare with amounts worked out by hand. The last one runs two connections at once and
// recomputes the balances from the entries through ConfereSaldos.
struct SaldosMovimento : ::testing::Test {
  plat::test::TestDatabase db;

  // Inserts through the connection it is given, so the same helper serves both workstations in the
  // concurrency test. Without further arguments the entry goes to account 1 and to no credit
  // account.
  std::int64_t lanca(plat::Connection& c, const QDate& data, const char* tipo, const char* valor,
                     std::optional<int> conta = 1, std::optional<int> recurso = std::nullopt) {
    // The key is sent as 1 every time and RETURNING brings back the one actually stored, which
    // callers need for later updates and deletes.
    auto r = c.execute("INSERT INTO MOVIMENTO (CDMOVIMENTO, DTMOVIMENTO, DESCRICAO, VALOR, TIPO, NUMCONTA, NUMCONTACRED) "
                       "VALUES (1, :D, 'LANCAMENTO', :V, :T, :C, :R) RETURNING CDMOVIMENTO",
                       {{"D", data}, {"V", Decimal::fromString(valor)}, {"T", tipo}, {"C", conta}, {"R", recurso}});
    return r.outputs["CDMOVIMENTO"].asInt();
  }
  std::int64_t lanca(const QDate& data, const char* tipo, const char* valor, std::optional<int> conta = 1,
                     std::optional<int> recurso = std::nullopt) {
    return lanca(*db, data, tipo, valor, conta, recurso);
  }
  // Empty when the day has no row, which is how the tests tell a removed day from one with a zero
  // balance.
  std::optional<plat::Record> caixa(const QDate& d) {
    return db->queryOne("SELECT TOTCREDITO, TOTDEBITO, SALDOATUAL FROM SALDOCAIXA WHERE DTSALDO = :D", {{"D", d}});
  }
  // value() throws when the day has no row, so a missing day fails the test instead of passing as
  // zero.
  Decimal saldoCaixa(const QDate& d) { return caixa(d).value()["SALDOATUAL"].asDecimal(); }
  std::optional<Decimal> saldoConta(int conta, const QDate& d) {
    auto r = db->queryOne("SELECT SALDOATUAL FROM SALDOCONTA WHERE NUMCONTA = :C AND DTSALDO = :D", {{"C", conta}, {"D", d}});
    if (!r) return std::nullopt;
    return (*r)["SALDOATUAL"].asDecimal();
  }
  static Decimal dec(const char* s) { return Decimal::fromString(s); }
};

// Consecutive days in ascending order; the expected running balances depend on that order, not on
// the order of insertion.
const QDate D1(2024, 3, 1), D2(2024, 3, 2), D3(2024, 3, 3), D4(2024, 3, 4);

}  // namespace

TEST_F(SaldosMovimento, CreditoEDebitoSobreSaldoAnterior) {
  lanca(D1, "C", "50.00");
  lanca(D2, "C", "100.00");
  lanca(D2, "D", "30.00");
  auto dia = caixa(D2);
  ASSERT_TRUE(dia);
  EXPECT_EQ((*dia)["TOTCREDITO"].asDecimal(), dec("100.00"));
  EXPECT_EQ((*dia)["TOTDEBITO"].asDecimal(), dec("30.00"));
  // 50 carried over from the day before, plus 100, minus 30, gives 120; the totals above cover
  // this day alone.
  EXPECT_EQ((*dia)["SALDOATUAL"].asDecimal(), dec("120.00"));
  EXPECT_EQ(saldoCaixa(D1), dec("50.00"));
  EXPECT_EQ(saldoConta(1, D2), dec("120.00"));
  EXPECT_EQ(db->scalar("SELECT ENCERRADO FROM SALDOCAIXA WHERE DTSALDO = :D", {{"D", D2}}).asString(), "N");
}

// Two entries both sent with key 1 must be stored under different keys, and an entry sent with no
// key must get one as well.
TEST_F(SaldosMovimento, ChaveDadaPeloBancoNoLugarDoUm) {
  const auto a = lanca(D1, "C", "1.00");
  const auto b = lanca(D1, "C", "1.00");
  EXPECT_GE(a, 1);
  EXPECT_NE(a, b);
  db->execute("INSERT INTO MOVIMENTO (DTMOVIMENTO, VALOR, TIPO) VALUES (:D, 1, 'C')", {{"D", D1}});
  EXPECT_EQ(db->scalar("SELECT COUNT(DISTINCT CDMOVIMENTO) FROM MOVIMENTO").asInt(), 3);
}

// Entries arrive in the order D2, D4, D1, D3, yet each balance must follow the calendar: 5, then 5
// + 10 = 15, then 16 with the other account's 1, then 16 - 4 = 12. Account 1 leaves that 1 out and
// ends at 5 + 10 - 4 = 11.
TEST_F(SaldosMovimento, LancamentoRetroativoSobeOsDiasSeguintes) {
  lanca(D2, "C", "10.00");
  lanca(D4, "D", "4.00");
  lanca(D1, "C", "5.00");  // before every other day
  lanca(D3, "C", "1.00", 2);  // a day in between, another account
  EXPECT_EQ(saldoCaixa(D1), dec("5.00"));
  EXPECT_EQ(saldoCaixa(D2), dec("15.00"));
  EXPECT_EQ(saldoCaixa(D3), dec("16.00"));
  EXPECT_EQ(saldoCaixa(D4), dec("12.00"));
  EXPECT_EQ(saldoConta(1, D4), dec("11.00"));
  EXPECT_EQ(saldoConta(2, D3), dec("1.00"));
  EXPECT_FALSE(saldoConta(2, D4));  // account 2 has no entry that day
}

TEST_F(SaldosMovimento, ApagarBaixaOsSaldosSeguintesELimpaODiaVazio) {
  lanca(D1, "C", "50.00");
  const auto credito = lanca(D2, "C", "100.00");
  lanca(D2, "D", "30.00");
  lanca(D3, "C", "5.00");
  // Without the credit of 100, D2 falls to 50 - 30 = 20 and D3 to 20 + 5 = 25. The day's row stays
  // because the debit is still there.
  db->execute("DELETE FROM MOVIMENTO WHERE CDMOVIMENTO = :K", {{"K", credito}});
  auto dia = caixa(D2);
  ASSERT_TRUE(dia);
  EXPECT_EQ((*dia)["TOTCREDITO"].asDecimal(), dec("0"));
  EXPECT_EQ((*dia)["SALDOATUAL"].asDecimal(), dec("20.00"));
  EXPECT_EQ(saldoCaixa(D3), dec("25.00"));
  EXPECT_EQ(saldoConta(1, D3), dec("25.00"));

  db->execute("DELETE FROM MOVIMENTO WHERE DTMOVIMENTO = :D", {{"D", D2}});
  EXPECT_FALSE(caixa(D2));  // no entry left that day
  EXPECT_FALSE(saldoConta(1, D2));
  // With D2 empty, D3 builds directly on D1: 50 + 5 = 55.
  EXPECT_EQ(saldoCaixa(D3), dec("55.00"));
}

TEST_F(SaldosMovimento, AlterarMoveOLancamento) {
  lanca(D1, "C", "50.00");
  const auto k = lanca(D3, "D", "10.00");
  // The amount, then the date, then the kind and the account change.
  db->execute("UPDATE MOVIMENTO SET VALOR = 15 WHERE CDMOVIMENTO = :K", {{"K", k}});
  EXPECT_EQ(saldoCaixa(D3), dec("35.00"));
  // Moving the sole entry of D3 must remove that day's row and carry the same 35 to D2.
  db->execute("UPDATE MOVIMENTO SET DTMOVIMENTO = :D WHERE CDMOVIMENTO = :K", {{"D", D2}, {"K", k}});
  EXPECT_FALSE(caixa(D3));
  EXPECT_EQ(saldoCaixa(D2), dec("35.00"));
  // Turning the debit of 15 into a credit raises the book to 50 + 15 = 65. Changing the account in
  // the same statement must also drop account 1's row for the day and create one for account 2.
  db->execute("UPDATE MOVIMENTO SET TIPO = 'C', NUMCONTA = 2 WHERE CDMOVIMENTO = :K", {{"K", k}});
  EXPECT_EQ(saldoCaixa(D2), dec("65.00"));
  EXPECT_FALSE(saldoConta(1, D2));
  EXPECT_EQ(saldoConta(2, D2), dec("15.00"));
  // A change of text alone must leave the balances as they were.
  db->execute("UPDATE MOVIMENTO SET DESCRICAO = 'OUTRO TEXTO' WHERE CDMOVIMENTO = :K", {{"K", k}});
  EXPECT_EQ(saldoCaixa(D2), dec("65.00"));
}

TEST_F(SaldosMovimento, SaldoDoRecurso) {
  lanca(D1, "C", "80.00", 1, 7);
  lanca(D2, "D", "20.00", 1, 7);
  // This entry has no credit account: it counts in the book, 80 - 20 + 3 = 63, but not in credit
  // account 7, which stays at 80 - 20 = 60.
  lanca(D2, "C", "3.00", 1, std::nullopt);
  auto r = db->queryOne("SELECT TOTCREDITO, TOTDEBITO, SALDOATUAL FROM SALDOCONTA_CREDITO "
                        "WHERE NUMCONTACRED = 7 AND DTSALDO = :D", {{"D", D2}});
  ASSERT_TRUE(r);
  EXPECT_EQ((*r)["TOTCREDITO"].asDecimal(), dec("0"));
  EXPECT_EQ((*r)["TOTDEBITO"].asDecimal(), dec("20.00"));
  EXPECT_EQ((*r)["SALDOATUAL"].asDecimal(), dec("60.00"));
  EXPECT_EQ(saldoCaixa(D2), dec("63.00"));
  // Both entries of credit account 7 go at once, and the remaining one names no credit account, so
  // the table must end up empty.
  db->execute("DELETE FROM MOVIMENTO WHERE NUMCONTACRED = 7");
  EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM SALDOCONTA_CREDITO").asInt(), 0);
}

namespace {

// Every balance row against the entries: the day's totals and the running balance recomputed from
// MOVIMENTO, for the book and for account 1.
void ConfereSaldos(plat::Connection& c) {
  for (const auto& r : c.query("SELECT DTSALDO, TOTCREDITO, TOTDEBITO, SALDOATUAL FROM SALDOCAIXA")) {
    const QDate d = r["DTSALDO"].asDate();
    SCOPED_TRACE(d.toString("dd/MM/yyyy").toStdString());
    // SUM over no rows is NULL; COALESCE turns it into 0, so a balance row left behind without
    // entries is still compared with a number.
    const auto dia = c.queryOne(
        "SELECT COALESCE(SUM(IIF(TIPO = 'C', VALOR, 0)), 0) AS C, COALESCE(SUM(IIF(TIPO = 'D', VALOR, 0)), 0) AS D "
        "FROM MOVIMENTO WHERE DTMOVIMENTO = :D", {{"D", d}});
    EXPECT_EQ(r["TOTCREDITO"].asDecimal(), (*dia)["C"].asDecimal());
    EXPECT_EQ(r["TOTDEBITO"].asDecimal(), (*dia)["D"].asDecimal());
    // The running balance takes every entry up to and including the day, debits counted negative.
    EXPECT_EQ(r["SALDOATUAL"].asDecimal(),
              c.scalar("SELECT COALESCE(SUM(IIF(TIPO = 'C', VALOR, -VALOR)), 0) FROM MOVIMENTO WHERE DTMOVIMENTO <= :D",
                       {{"D", d}}).asDecimal());
  }
  for (const auto& r : c.query("SELECT DTSALDO, SALDOATUAL FROM SALDOCONTA WHERE NUMCONTA = 1")) {
    const QDate d = r["DTSALDO"].asDate();
    EXPECT_EQ(r["SALDOATUAL"].asDecimal(),
              c.scalar("SELECT COALESCE(SUM(IIF(TIPO = 'C', VALOR, -VALOR)), 0) FROM MOVIMENTO "
                       "WHERE NUMCONTA = 1 AND DTMOVIMENTO <= :D", {{"D", d}}).asDecimal());
  }
  // The loop over the book visits just the rows that exist, so a day with entries but no balance
  // row would go unnoticed there; comparing the counts catches it.
  EXPECT_EQ(c.scalar("SELECT COUNT(*) FROM SALDOCAIXA").asInt(),
            c.scalar("SELECT COUNT(DISTINCT DTMOVIMENTO) FROM MOVIMENTO").asInt());
}

}  // namespace

TEST_F(SaldosMovimento, DuasEstacoesAoMesmoTempo) {
  // Workstation A has written its entry and not committed yet when B writes another. Whatever the
  // two dates, B waits for A and fails with an update conflict; its unit, run again, sees A's
  // entry, and every balance holds both.
  struct Caso {
    const char* nome;
    std::vector<QDate> antes;
    QDate dataA, dataB;
  };
  const Caso casos[] = {
      {"dois dias novos no fim", {D1}, D2, D3},
      {"dia novo antes de um dia com saldo", {D1, D3}, D2, D3},
      {"dia novo antes de todos e outro no fim", {D2}, D1, D3},
      {"livro vazio", {}, D1, D2},
      {"dia com saldo e dia novo depois", {D1}, D1, D2},
      {"o mesmo dia novo", {D1}, D2, D2},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    // A new database for each case, so that the days listed in antes are the only ones with a
    // balance when A and B start.
    plat::test::TestDatabase base;
    for (const QDate& d : c.antes) lanca(*base, d, "C", "10.00");
    plat::Connection b = plat::Connection::attach(base.options());
    // Opened after the earlier entries are in, so A's entry alone is held back until the commit
    // below.
    plat::TransactionScope escopoA(*base);
    lanca(*base, c.dataA, "C", "5.00");
    int tentativas = 0;
    std::thread estacaoB([&] {
      plat::retryOnUpdateConflict(b, 3, [&](plat::Connection& cb) {
        // Counted inside the unit, so a run that ends in a conflict is counted too.
        ++tentativas;
        lanca(cb, c.dataB, "D", "1.00");
      });
    });
    // Gives B time to reach its insert while A is still uncommitted; if B began after the commit
    // it would succeed at once and the count would be 1.
    std::this_thread::sleep_for(std::chrono::milliseconds(700));
    // Must come before the join: B is waiting for A's transaction, so joining first would never
    // return.
    escopoA.commit();
    estacaoB.join();
    // One run that meets the conflict and one that succeeds after A's commit.
    EXPECT_EQ(tentativas, 2);
    // For the new day before a day with a balance, the book must read 10 on D1, 10 + 5 = 15 on D2
    // and 15 + 10 - 1 = 24 on D3.
    ConfereSaldos(*base);
  }
}
