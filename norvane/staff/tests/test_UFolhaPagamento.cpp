// The payroll and the vouchers without a window: figures, receipt labels, 13th and vacations as
// tables of real figures, the texts of a voucher and its text receipt; and on a real database with
// a second attachment: posting, repayment and reversal of vouchers, the payroll's creation and first
// opening, payment and reversal of an employee, the close in one unit (a failure in the middle
// leaves everything as before), the days worked and the 13th and vacation payments.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

#include "norvane/staff/UFolhaPagamento.h"
#include "norvane/staff/UValesFuncionario.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Decimal.h"
#include "platform/db/DbError.h"
#include "platform/db/testing/TestDatabase.h"
#include "platform/print/TextDocument.h"

using plat::Decimal;

namespace {

Decimal Dec(const char* t) { return Decimal::fromString(t); }
// Day comes before month: "05/03/2026" is 5 March. A text that does not fit the format gives an
// invalid QDate and no error, so a mistyped date shows up only as a failed comparison. The SQL
// texts and the Vale and Comissao helpers use ISO dates instead.
QDate D(const char* t) { return QDate::fromString(QString::fromLatin1(t), QStringLiteral("dd/MM/yyyy")); }

// Each row goes through the same formula: salary x days / 30, plus quotas x quota value, plus
// commission. The first row gives 1500 x 15 / 30 = 750, 2 x 40 = 80, and 750 + 80 + 100 = 930.
TEST(UFolhaPagamentoValores, FigurasPorCaso) {
  struct Caso {
    const char *dias, *salario;
    int quotas;
    const char *quota, *comissao, *adesc;
    // The total is taken before the vouchers come off and the amount to receive after them: the
    // second row keeps 930.00 as its total and pays 930 - 150 = 780.00.
    const char *vsal, *vfam, *total, *areceber;
  } casos[] = {
      {"15", "1500.00", 2, "40.00", "100.00", "0", "750.00", "80.00", "930.00", "930.00"},
      {"15", "1500.00", 2, "40.00", "100.00", "150.00", "750.00", "80.00", "930.00", "780.00"},
      // Divided last: 7 x 1234.56 / 30 = 288.064 -> 288.06; 1 x 0.15 / 30 = 0.005 -> 0.01.
      {"7", "1234.56", 0, "40.00", "0", "0", "288.06", "0.00", "288.06", "288.06"},
      {"1", "0.15", 0, "0", "0", "0", "0.01", "0.00", "0.01", "0.01"},
      // A negative count pays no days; the vouchers still come off.
      {"-10", "1500.00", 1, "40.00", "0", "50.00", "0.00", "40.00", "40.00", "-10.00"},
      {"30", "1000.00", 0, "0", "33.33", "0", "1000.00", "0.00", "1033.33", "1033.33"},
  };
  for (const Caso& c : casos) {
    // The rows share the same assertions, so the trace is what tells which row failed.
    SCOPED_TRACE(std::string(c.dias) + " x " + c.salario);
    const TValoresFolha v = CalculaValoresFolha(Dec(c.dias), Dec(c.salario), c.quotas, Dec(c.quota), Dec(c.comissao),
                                                Dec(c.adesc));
    EXPECT_EQ(v.VSAL, Dec(c.vsal)) << v.VSAL.toString();
    EXPECT_EQ(v.VFAM, Dec(c.vfam));
    EXPECT_EQ(v.TOTAL, Dec(c.total)) << v.TOTAL.toString();
    EXPECT_EQ(v.ARECEBER, Dec(c.areceber));
  }
  // The clamp is visible in DiasPagos itself, not just in a salary of zero: -10 days are reported
  // as 0 days paid.
  EXPECT_EQ(CalculaValoresFolha(Dec("-10"), Dec("1"), 0, {}, {}, {}).DiasPagos, 0);
}

// A whole month earns 1/12 of the salary and a remaining day 1/360. From 15/01 to 10/12 there are
// 10 months and 25 days, so 1200 gives 1000 + 83.33 = 1083.33. In the borrowing row, 31/01 to
// 01/03 is one month and 1 - 31 + 30 = 0 days.
TEST(UFolhaPagamentoValores, DecimoTerceiroEFeriasPorCaso) {
  struct Caso {
    const char *salario, *inicio, *pagamento;
    int meses, dias;
    const char* valor;
  } casos[] = {
      {"1200.00", "15/01/2026", "10/12/2026", 10, 25, "1083.33"},
      {"1200.00", "10/12/2025", "10/12/2026", 12, 0, "1200.00"},
      {"1500.00", "31/01/2026", "01/03/2026", 1, 0, "125.00"},  // borrowing 30 days
      {"1000.00", "01/06/2026", "02/06/2026", 0, 1, "2.78"},     // 2.777... half away from zero
      {"1200.00", "10/12/2026", "10/12/2026", 0, 0, "0.00"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.pagamento);
    const TCalculo13 r = Calcula13(Dec(c.salario), D(c.inicio), D(c.pagamento));
    EXPECT_EQ(r.Meses, c.meses);
    EXPECT_EQ(r.Dias, c.dias);
    EXPECT_EQ(r.Valor, Dec(c.valor)) << r.Valor.toString();
  }
  // The first figure is a factor on the salary, and the product is rounded to the cent: 1.33 x
  // 1234.56 = 1641.9648, stored as 1641.96.
  EXPECT_EQ(ValorFerias(Dec("1.33"), Dec("1234.56")), Dec("1641.96"));
  EXPECT_EQ(ValorFerias(Dec("1"), Dec("1500")), Dec("1500.00"));
  // The check answers with the message to show, and an empty text means the dates are accepted. A
  // null start date has its own message, and a payment on the start day itself passes because only
  // an earlier payment is refused.
  EXPECT_EQ(ConfereCalculo13(QDate(), D("10/12/2026")), MensagemSemInicio13);
  EXPECT_EQ(ConfereCalculo13(D("11/12/2026"), D("10/12/2026")), MensagemPagamentoAntesInicio13);
  EXPECT_TRUE(ConfereCalculo13(D("10/12/2026"), D("10/12/2026")).isEmpty());
  // The text is read in Brazilian notation: the point groups thousands and the comma separates the
  // cents. Zero is a valid total, whereas an empty text, a sign or trailing letters give no value
  // at all, so the caller can tell "0" from something unreadable.
  EXPECT_EQ(LeTotalAPagar(QStringLiteral("1.083,33")), Dec("1083.33"));
  EXPECT_EQ(LeTotalAPagar(QStringLiteral("0")), Dec("0"));
  for (const char* t : {"", "abc", "-5", "12a"}) EXPECT_FALSE(LeTotalAPagar(QString::fromLatin1(t))) << t;
}

TEST(UFolhaPagamentoValores, QuantidadeDeDiasSoInteiroAcimaDeZero) {
  // Unlike the total to pay, a day count must be above zero. Blanks around the number are
  // tolerated, but a fraction or any text after the digits makes the whole entry invalid instead
  // of being cut to its leading number.
  EXPECT_EQ(LeQuantidadeDias(QStringLiteral("5")), 5);
  EXPECT_EQ(LeQuantidadeDias(QStringLiteral(" 30 ")), 30);
  for (const char* t : {"", "0", "00", "-3", "1,5", "abc", "3 dias", "-"})
    EXPECT_FALSE(LeQuantidadeDias(QString::fromLatin1(t))) << t;
}

TEST(UFolhaPagamentoValores, ReciboETextosDoCaixa) {
  TLinhaFolha l;
  l.Nome = QStringLiteral("MARIA");
  l.Funcao = QStringLiteral("CAIXA");
  l.DiasTrab = Dec("15");
  // These are the figures of the second row in FigurasPorCaso: 750 + 80 + 100 = 930 before the
  // vouchers and 780 after the 150 discounted. The labels below only format them.
  l.Valores = CalculaValoresFolha(Dec("15"), Dec("1500"), 2, Dec("40"), Dec("100"), Dec("150"));
  const TRotulosRecibo r = RotulosRecibo(l, D("17/03/2026"));
  EXPECT_EQ(r.Mes, "MARÇO DE 2026");
  EXPECT_EQ(r.Salario, "750,00");
  EXPECT_EQ(r.SalarioFamilia, "80,00");
  EXPECT_EQ(r.Comissao, "100,00");
  EXPECT_EQ(r.Descontos, "150,00");
  EXPECT_EQ(r.TotalDescontado, "150,00");
  // TotalRecebido is the amount after the discount, 930 - 150 = 780. TotalLiquido holds the sum
  // before it and is the one label here that carries the currency sign, so the two must not be
  // swapped when the receipt is changed.
  EXPECT_EQ(r.TotalRecebido, "780,00");
  EXPECT_EQ(r.TotalLiquido, "R$ 930,00");
  EXPECT_EQ(r.Dias, "15");
  // The value arrives as text with a decimal comma, gains thousands points and is filled to two
  // decimals. A null or unreadable text prints as zero, so the receipt never shows a blank or the
  // raw input.
  EXPECT_EQ(ValorRecibo(QStringLiteral("1234567,8")), "1.234.567,80");
  EXPECT_EQ(ValorRecibo(QString()), "0,00");
  EXPECT_EQ(ValorRecibo(QStringLiteral("abc")), "0,00");

  // At 36 letters, the name is longer than every cut below, so each expected text shows exactly
  // where its description trims it.
  const QString nome = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZABCDEFGHIJ");
  EXPECT_EQ(DescricaoRecebimentoValesFolha(nome), "RECEBIMENTO VALES " + nome.left(30));
  EXPECT_EQ(DescricaoPagamentoFolha(nome), "PAGAMENTO FOLHA " + nome.left(30));
  EXPECT_EQ(DescricaoEstornoRecebimentoVales(nome), "ESTORNO RECEBIMENTO VALES " + nome.left(24));
  EXPECT_EQ(DescricaoEstornoPagamentoFolha(nome), "ESTORNO PAGAMENTO FOLHA " + nome.left(24));
  // The cuts follow from a limit of 50 characters. "RECEBIMENTO VALES " takes 18 and leaves room
  // for 30 letters (48), but the reversal's prefix takes 26, so its name is cut to 24 and fills
  // the 50 exactly. A longer prefix needs a shorter name.
  for (const QString& d : {DescricaoRecebimentoValesFolha(nome), DescricaoEstornoRecebimentoVales(nome)})
    EXPECT_LE(d.size(), 50);
  EXPECT_EQ(DescricaoPagamento13(nome), "Pgto Dec terc " + nome.left(20));
  EXPECT_EQ(DescricaoPagamentoFerias(nome), "Pgto Ferias " + nome.left(20));
}

TEST(UValesTextos, DescricoesValorGasEReciboDeTexto) {
  const QString vinte = QStringLiteral("ABCDEFGHIJKLMNOPQRST");
  // The voucher descriptions keep 15 letters of the name, and the date is written with a two-digit
  // year.
  EXPECT_EQ(DescricaoValeDoDia(D("05/03/2026"), vinte), "Vale do dia 05/03/26 - ABCDEFGHIJKLMNO");
  EXPECT_EQ(ValorValeGas(4, Dec("25.00")), Dec("100.00"));
  EXPECT_EQ(DescricaoValeGas(4, vinte), "4 Vales Gás - ABCDEFGHIJKLMNO");
  // A single voucher's repayment keeps 13 letters, while the payroll's text with the same prefix
  // keeps 30. The two functions are not interchangeable for long names.
  EXPECT_EQ(DescricaoRecebimentoVale(vinte), "RECEBIMENTO VALES ABCDEFGHIJKLM");

  plat::TextPageSettings s;
  s.lines = 22;
  s.columns = 85;
  // With transliteration off the accents stay in the document, which the comparison with "Março"
  // further down depends on.
  s.transliterate = false;
  for (bool reimpressao : {false, true}) {
    plat::TextDocument d(s);
    ImprimeReciboVale(d, {QStringLiteral("AUTO PECAS LTDA"), QStringLiteral("AUTO PECAS"), QStringLiteral("FEIRA"),
                          QStringLiteral("JOANA"), D("05/03/2026"), Dec("150.50")},
                      reimpressao);
    // The heading starts at column 20 on a reprint and at column 10 on a first print. Everything
    // checked after it has the same position in both cases.
    const int coluna = reimpressao ? 20 : 10;
    EXPECT_TRUE(d.styleAt(1, 1, coluna).bold);
    EXPECT_EQ(d.styleAt(1, 1, coluna).pitch, plat::Pitch::Expanded);
    // An unwritten cell just before the heading proves that it begins at this column and not
    // earlier.
    EXPECT_FALSE(d.isWritten(1, 1, coluna - 1));
    EXPECT_EQ(d.line(1, 3).indexOf(QStringLiteral("ADIANTAMENTO SALARIAL")), 30);
    // styleAt counts columns from 1 and indexOf from 0, so index 30 above and column 31 here are
    // the same character.
    EXPECT_TRUE(d.styleAt(1, 3, 31).italic);
    EXPECT_EQ(d.line(1, 5), "    Declaro que Recebi da AUTO PECAS, a importancia supra de R$ 150,50");
    EXPECT_EQ(d.line(1, 6), "    ( CENTO E CINQUENTA REAIS E CINQUENTA CENTAVOS )");
    EXPECT_TRUE(d.styleAt(1, 6, 5).bold);
    EXPECT_EQ(d.line(1, 10), QString(20, ' ') + "FEIRA, 5 de Março de 2026");
    EXPECT_EQ(d.line(1, 13), QString(20, ' ') + QString(45, '-'));
    EXPECT_EQ(d.line(1, 14).trimmed(), "JOANA");
    EXPECT_EQ(d.line(1, 14).indexOf(QStringLiteral("JOANA")), 38);  // centred on 41
  }
  // The page version returns the text in pieces instead of placing it at columns. A whole amount
  // has no cents part in words: 100 gives "CEM REAIS" and nothing after it.
  const auto pagina = TextoReciboValePagina(QStringLiteral("JOSE PAGADOR"), Dec("100"));
  ASSERT_EQ(pagina.size(), 3u);
  EXPECT_EQ(pagina[0], "Declaro que recebi de JOSE PAGADOR, a importancia supra de ");
  EXPECT_EQ(pagina[1], "R$ 100,00 (CEM REAIS )");
}

// ---- On the database ----------------------------------------------------------------------------

class FolhaBanco : public ::testing::Test {
 protected:
  // Google Test builds a new fixture object for each test. The absolute counts and sums in these
  // tests depend on starting without vouchers, payrolls or cash-book rows from another test.
  plat::test::TestDatabase db;
  // The payroll's date is also its key, CDFOLHAPGTO. It differs from hoje on purpose of the
  // checks: a payment date must come out as 02/04, while the end of the period must come out as
  // 31/03.
  const QDate folha = D("31/03/2026");
  const QDate hoje = D("02/04/2026");

  long long Conta(const std::string& Sql) { return db->scalar(Sql).asInt(); }
  Decimal Valor(const std::string& Sql, const plat::Params& p = {}) { return db->scalar(Sql, p).asDecimal(); }
  Decimal Debito(int CdFunc) { return Valor("SELECT DEBITO FROM FUNCIONARIO WHERE CDFUNC = :C", {{"C", CdFunc}}); }

  // The figures used all over these tests come from here. With a salary of 1500 and a family quota
  // of 40, JOSE earns 15 days = 750 plus 2 x 40 = 80, and MARIA earns 30 days = 1500 with no
  // quota. Changing a value here changes the expected totals far below.
  void SetUp() override {
    db->execute("UPDATE CONFIGURACAO SET VALSALFAMILIA = 40, VALVALETRANSP = 25, QUANTSALFERIAS = 1.33");
    db->execute("INSERT INTO FUNCAO (CDFUNCAO, FUNCAO, SALARIO, TIPO) VALUES (1, 'MECANICO', 1500, 'ME')");
    db->execute("INSERT INTO CONTA_CREDITO (NUMCONTACRED, NOME, ATIVO) VALUES (3, 'CAIXA LOJA', 'S')");
    Funcionario(7, "JOSE DA SILVA", "15", 2);
    Funcionario(8, "MARIA SOUZA", "30", 0);
  }
  // Employees start unpaid, included in the payroll and without debt. Their start and due dates
  // are fixed because the 13th and vacation payments pass the same dates back as the ones that
  // were read.
  void Funcionario(int Cd, const char* Nome, const char* Dias, int Quotas) {
    db->execute(
        "INSERT INTO FUNCIONARIO (CDFUNC, CDFUNCAO, NOME, DTADMISSAO, DIASTRAB, QUANTSALFAM, DEBITO, TOTCOMISSAO, "
        "COMISSAOAPAGAR, TIPOFUNC, ENTRAFOLHA, PAGO, DTINICIO13, DTINICIOFERIAS, DTVENCFERIAS) VALUES (:C, 1, :N, "
        "'2025-01-10', :D, :Q, 0, 0, 0, 'AS', 'S', 'N', '2026-01-15', '2025-02-28', '2026-02-28')",
        {{"C", Cd}, {"N", Nome}, {"D", Dec(Dias)}, {"Q", Quotas}});
  }
  // An assembled and posted voucher.
  int Vale(int CdFunc, const char* ValorVale, const char* Data = "2026-03-05",
           std::optional<int> Recurso = std::nullopt) {
    // The voucher keeps the key of the assembled row, so the returned number serves as CDVALE.
    // Giving a Recurso also makes the account mandatory and writes a cash-book row; without one,
    // the voucher is stored and the debt raised, but the cash book is untouched.
    const int cd = MontaVales(*db, {{CdFunc, QDate::fromString(Data, Qt::ISODate), Dec(ValorVale), "VALE"}}).front();
    EXPECT_EQ(LancaVale(*db, cd, bool(Recurso), Recurso), TResultadoVale::Feito);
    return cd;
  }
  int Comissao(int CdFunc, const char* ValorComissao, const char* Data) {
    // The counter lives as long as the process and is not reset between tests, so a key need not
    // start at 1. Tests must use the returned number and never a literal one.
    static int base = 0;
    ++base;
    // The base row goes in first because the share points to it. Its date is what decides whether
    // the share belongs to a payroll: one dated 1 April stays out of the payroll of 31 March.
    db->execute("INSERT INTO SERVICOSEFETUADOS (CDSERVICOEFETUADO, DTSERVICO, DESCRICAO, VALSERVICO, VALCOMISSAO) "
                "VALUES (:B, :D, 'REVISAO', 100, :V)",
                {{"B", base}, {"D", QDate::fromString(Data, Qt::ISODate)}, {"V", Dec(ValorComissao)}});
    db->execute("INSERT INTO COMISSAOSERVICOEFETUADO (CDCOMISSAOSERVICO, CDSERVICOEFETUADO, CDFUNC, VALOR, PAGO) "
                "VALUES (:B, :B, :F, :V, 'N')",
                {{"B", base}, {"F", CdFunc}, {"V", Dec(ValorComissao)}});
    return base;
  }
  // What the payroll writes, as one text, to compare before and after.
  std::string Retrato() {
    // LIST joins the rows into one text, and a null in a concatenation would make that row vanish
    // from it. COALESCE therefore gives nulls a visible mark, and the ordered subselects keep the
    // text the same between two calls when nothing changed.
    std::string r;
    for (const char* sql :
         {"SELECT LIST(CDFOLHAPGTO || ':' || COALESCE(TOTFOLHA, -1) || ':' || COALESCE(CRIACAO, '-')) FROM FOLHAPAGAMENTO",
          "SELECT COUNT(*) FROM ITENSFOLHA", "SELECT COUNT(*) FROM HISTORICOFOLHAPGTOVALES",
          "SELECT LIST(DESCRICAO || ':' || VALOR || ':' || TIPO) FROM (SELECT * FROM MOVIMENTO ORDER BY CDMOVIMENTO)",
          "SELECT LIST(CDVALE || ':' || VALORADESC || ':' || VALDESCONTADO || ':' || "
          "COALESCE(CAST(DTDESCONTO AS VARCHAR(10)), '-')) FROM (SELECT * FROM VALE ORDER BY CDVALE)",
          "SELECT LIST(CDCOMISSAOSERVICO || ':' || PAGO || ':' || COALESCE(CAST(CDFOLHAPGTO AS VARCHAR(10)), '-')) FROM "
          "(SELECT * FROM COMISSAOSERVICOEFETUADO ORDER BY 1)",
          "SELECT LIST(CDFUNC || ':' || DEBITO || ':' || PAGO || ':' || COMISSAOAPAGAR || ':' || DIASTRAB) FROM "
          "(SELECT * FROM FUNCIONARIO ORDER BY CDFUNC)"})
      r += db->scalar(sql).asStdString() + "|";
    return r;
  }
};

TEST_F(FolhaBanco, LancarValeTiraOMontadoSobeODebitoEDebitaORecursoUmaVezSo) {
  const std::vector<int> cds = MontaVales(*db, {{7, D("05/03/2026"), Dec("100"), "Vale do dia 05/03/26 - JOSE"},
                                                {7, D("06/03/2026"), Dec("40"), "OUTRO"}});
  ASSERT_EQ(cds.size(), 2u);
  EXPECT_NE(cds[0], cds[1]);
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM MONTAVALE WHERE IMPRESSO = 'N' AND ACAO = 'N'"), 2);
  // The credit account is required by the setting: nothing written without it.
  EXPECT_EQ(LancaVale(*db, cds[0], true, std::nullopt), TResultadoVale::SemRecurso);
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM VALE"), 0);

  // A second attachment to the same database plays the other workstation, with transactions of its
  // own.
  plat::Connection outra = plat::Connection::attach(db.options());
  EXPECT_EQ(LancaVale(outra, cds[0], true, 3), TResultadoVale::Feito);
  EXPECT_EQ(LancaVale(*db, cds[0], true, 3), TResultadoVale::JaLancado);  // the second workstation
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM VALE"), 1);
  // Posting removes the assembled row, and that is what makes a second posting answer JaLancado.
  // The other assembled voucher is still waiting.
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM MONTAVALE"), 1);
  EXPECT_EQ(Debito(7), Dec("100"));
  const auto m = db->queryOne("SELECT NUMCONTA, NUMCONTACRED, CDLCTO, DTMOVIMENTO, DESCRICAO, VALOR, TIPO FROM MOVIMENTO");
  ASSERT_TRUE(m);
  EXPECT_EQ((*m)["NUMCONTA"].asInt(), 2);
  EXPECT_EQ((*m)["NUMCONTACRED"].asInt(), 3);
  // The cash-book row is tied to the voucher by its key and carries the voucher's own date, not
  // the day of posting.
  EXPECT_EQ((*m)["CDLCTO"].asInt(), cds[0]);
  EXPECT_EQ((*m)["DTMOVIMENTO"].asDate(), D("05/03/2026"));
  EXPECT_EQ((*m)["DESCRICAO"].asString(), "Vale do dia 05/03/26 - JOSE");
  EXPECT_EQ((*m)["TIPO"].asString(), "D");

  // Reversal of a voucher not yet discounted: the prior state returns (the mirror on the account).
  EXPECT_EQ(EstornaVale(*db, cds[0]), TResultadoVale::Feito);
  EXPECT_EQ(Debito(7), Dec("0"));
  // The reversal adds an opposite row and leaves the first one in place, so credits minus debits
  // on the account come to zero. The voucher itself is gone, which is why a second reversal finds
  // nothing.
  EXPECT_EQ(Valor("SELECT SUM(IIF(TIPO = 'C', VALOR, -VALOR)) FROM MOVIMENTO WHERE NUMCONTACRED = 3"), Dec("0"));
  EXPECT_EQ(db->scalar("SELECT DESCRICAO FROM MOVIMENTO WHERE TIPO = 'C'").asString(),
            "ESTORNO Vale do dia 05/03/26 - JOSE");
  EXPECT_EQ(EstornaVale(*db, cds[0]), TResultadoVale::NaoEncontrado);
}

TEST_F(FolhaBanco, LancarMarcadosSoOsMarcadosDaListaEmUmaUnidade) {
  MontaVales(*db, {{7, D("05/03/2026"), Dec("10"), "A"}, {8, D("05/03/2026"), Dec("20"), "B"},
                   {8, D("05/03/2026"), Dec("30"), "C"}});
  // Three vouchers cover the three cases: A is in the list but unmarked, B is in the list and
  // marked, and C is printed and so outside the list. Only B may be posted.
  db->execute("UPDATE MONTAVALE SET IMPRESSO = 'S' WHERE DESCRICAO = 'C'");
  plat::ClientDataSet lista(&*db);
  lista.SetCommandText(QStringLiteral("SELECT * FROM MONTAVALE WHERE IMPRESSO = 'N' ORDER BY CDMONTAVALE"));
  lista.SetUpdateTable(QStringLiteral("MONTAVALE"));
  lista.Open();
  lista.Locate(QStringLiteral("DESCRICAO"), QStringLiteral("B"));
  lista.Edit();
  lista.FieldByName(QStringLiteral("ACAO")).SetAsString(QStringLiteral("S"));
  lista.Post();
  EXPECT_EQ(LancaValesMarcados(*db, lista, QStringLiteral("N"), false, std::nullopt), TResultadoVale::Feito);
  EXPECT_EQ(db->scalar("SELECT LIST(DESCRICAO) FROM VALE").asString(), "B");
  EXPECT_EQ(Debito(8), Dec("20"));
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM MOVIMENTO"), 0);  // no credit account: no cash-book row
  // Three were assembled and one was posted, so both the unmarked and the printed voucher remain.
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM MONTAVALE"), 2);
}

TEST_F(FolhaBanco, PagarValeComToleranciaDeUmRealCondicionalAoLido) {
  const int cd = Vale(7, "100");
  db->execute("UPDATE VALE SET VALDESCONTADO = 50 WHERE CDVALE = :C", {{"C", cd}});
  // The debt is lowered together with the voucher, so that both say 100 - 50 = 50 is still owed
  // before the payments are tried.
  db->execute("UPDATE FUNCIONARIO SET DEBITO = 50 WHERE CDFUNC = 7");
  const std::string antes = Retrato();
  // The third argument is the amount owed as the screen read it and the fourth is what is paid. Up
  // to 1.00 above the debt is accepted: 51.00 against 50 passes and 51.01 does not. When the
  // amount read no longer matches the stored one, nothing is written.
  EXPECT_EQ(PagaVale(*db, cd, Dec("50"), Dec("51.01"), hoje, "JOSE DA SILVA"), TResultadoVale::AcimaDoDevido);
  EXPECT_EQ(PagaVale(*db, cd, Dec("40"), Dec("10"), hoje, "JOSE DA SILVA"), TResultadoVale::Alterado);  // read stale
  EXPECT_EQ(Retrato(), antes);
  EXPECT_EQ(PagaVale(*db, cd, Dec("50"), Dec("51.00"), hoje, "JOSE DA SILVA"), TResultadoVale::Feito);
  // The excess is recorded as paid and not trimmed: 50 + 51 = 101 on a voucher of 100, and the
  // employee's debt goes to 50 - 51 = -1.
  EXPECT_EQ(Valor("SELECT VALDESCONTADO FROM VALE"), Dec("101"));
  EXPECT_EQ(Debito(7), Dec("-1"));
  const auto m = db->queryOne("SELECT NUMCONTA, CDLCTO, DESCRICAO, VALOR, TIPO FROM MOVIMENTO");
  EXPECT_EQ((*m)["NUMCONTA"].asInt(), 1);
  EXPECT_EQ((*m)["CDLCTO"].asInt(), cd);
  EXPECT_EQ((*m)["DESCRICAO"].asString(), "RECEBIMENTO VALES JOSE DA SILVA");
  EXPECT_EQ((*m)["TIPO"].asString(), "C");
  // Partly repaid: the reversal is refused.
  EXPECT_EQ(EstornaVale(*db, cd), TResultadoVale::JaDescontado);
}

TEST_F(FolhaBanco, DuasFolhasCriadasAoMesmoTempoUmaSoAberta) {
  plat::Connection outra = plat::Connection::attach(db.options());
  EXPECT_TRUE(CriaFolha(*db, folha));
  EXPECT_FALSE(CriaFolha(outra, D("30/04/2026")));  // one is open already
  EXPECT_FALSE(CriaFolha(outra, folha));
  // Two inserts racing past the check: the database keeps one open.
  EXPECT_THROW(outra.execute("INSERT INTO FOLHAPAGAMENTO (CDFOLHAPGTO, CRIACAO) VALUES ('2026-05-31', 'S')"),
               plat::DbError);
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM FOLHAPAGAMENTO"), 1);
  ASSERT_TRUE(UltimaFolha(*db));
  EXPECT_TRUE(UltimaFolha(*db)->Aberta);
  // A closed payroll: a later date is accepted, an earlier or equal one refused.
  db->execute("UPDATE FOLHAPAGAMENTO SET TOTFOLHA = 0, TOTDESCONTO = 0");
  EXPECT_FALSE(CriaFolha(*db, D("30/03/2026")));
  EXPECT_FALSE(CriaFolha(*db, folha));
  EXPECT_TRUE(CriaFolha(outra, D("30/04/2026")));
}

TEST_F(FolhaBanco, PrimeiraAberturaPropoeODescontoUmaVez) {
  const int a = Vale(7, "100");
  const int b = Vale(7, "80");
  // A voucher already repaid in part is proposed for its remainder only: 80 - 30 = 50.
  db->execute("UPDATE VALE SET VALDESCONTADO = 30 WHERE CDVALE = :B", {{"B", b}});
  ASSERT_TRUE(CriaFolha(*db, folha));
  plat::Connection outra = plat::Connection::attach(db.options());
  EXPECT_TRUE(PrimeiraAbertura(outra, folha));
  db->execute("UPDATE VALE SET VALORADESC = 20 WHERE CDVALE = :A", {{"A", a}});  // the user's amount
  EXPECT_FALSE(PrimeiraAbertura(*db, folha));
  // The first opening proposed 100 and 50. The second call finds CRIACAO already at 'N', returns
  // false and leaves the 20 typed by the user; proposing again would have put 100 back.
  EXPECT_EQ(db->scalar("SELECT LIST(VALORADESC) FROM (SELECT * FROM VALE ORDER BY CDVALE)").asString(), "20.00,50.00");
  EXPECT_EQ(db->scalar("SELECT CRIACAO FROM FOLHAPAGAMENTO").asString(), "N");
}

TEST_F(FolhaBanco, PagamentoDeDuasEstacoesLancaUmaVezCongelaEOEstornoEspelha) {
  Vale(7, "150");
  const int c1 = Comissao(7, "100.00", "2026-03-10");
  const int depois = Comissao(7, "9.00", "2026-04-01");  // after the payroll date
  ASSERT_TRUE(CriaFolha(*db, folha));
  // The opening has to come before the payment, since it fills in the amount each voucher
  // discounts. Without it the 150 would not be proposed for discount.
  ASSERT_TRUE(PrimeiraAbertura(*db, folha));
  plat::Connection outra = plat::Connection::attach(db.options());
  const TPagamentoFolha p = PagaFuncionario(outra, 7, hoje);
  ASSERT_EQ(p.Resultado, TResultadoPagamentoFolha::Feito);
  EXPECT_EQ(p.Linha.Valores.TOTAL, Dec("930.00"));
  EXPECT_EQ(p.Linha.Valores.ADESCONTAR, Dec("150.00"));
  EXPECT_EQ(RotulosRecibo(p.Linha, hoje).TotalRecebido, "780,00");
  EXPECT_EQ(PagaFuncionario(*db, 7, hoje).Resultado, TResultadoPagamentoFolha::JaFeito);
  // The payment is booked as two rows, the vouchers received as a credit on account 1 and the full
  // 930 as a debit on account 2. Their difference is the 780 handed over.
  EXPECT_EQ(db->scalar("SELECT LIST(DESCRICAO || ':' || VALOR || ':' || TIPO || ':' || NUMCONTA) FROM "
                       "(SELECT * FROM MOVIMENTO ORDER BY CDMOVIMENTO)").asString(),
            "RECEBIMENTO VALES JOSE DA SILVA:150.00:C:1,PAGAMENTO FOLHA JOSE DA SILVA:930.00:D:2");
  EXPECT_EQ(db->scalar("SELECT CDFOLHAPGTO FROM COMISSAOSERVICOEFETUADO WHERE CDCOMISSAOSERVICO = :C", {{"C", c1}}).asDate(),
            folha);
  EXPECT_TRUE(db->scalar("SELECT CDFOLHAPGTO FROM COMISSAOSERVICOEFETUADO WHERE CDCOMISSAOSERVICO = :C", {{"C", depois}})
                  .isNull());
  // Paying the employee ties the share to the payroll but does not mark it as paid; PAGO turns to
  // 'S' at the close. That leaves the reversal nothing more to undo than the tie.
  EXPECT_EQ(db->scalar("SELECT PAGO FROM COMISSAOSERVICOEFETUADO WHERE CDCOMISSAOSERVICO = :C", {{"C", c1}}).asString(), "N");

  // Frozen while paid: the days, the payroll flag, the vouchers' amounts.
  EXPECT_EQ(DescontaDias(*db, 7, 2), TResultadoDias::FuncionarioPago);
  try {
    db->execute("UPDATE VALE SET VALORADESC = 10 WHERE CDFUNC = 7");
    ADD_FAILURE() << "a paid employee's voucher changed";
  } catch (const plat::DbError& e) {
    // The refusal arrives as a general database error, and this function tells it apart from other
    // failures so that callers can show a proper message.
    EXPECT_TRUE(RecusaDeFuncionarioPago(e));
  }
  EXPECT_THROW(db->execute("UPDATE FUNCIONARIO SET ENTRAFOLHA = 'N' WHERE CDFUNC = 7"), plat::DbError);

  // The reversal mirrors the payment, once.
  EXPECT_EQ(EstornaPagamento(*db, 7, hoje).Resultado, TResultadoPagamentoFolha::Feito);
  EXPECT_EQ(EstornaPagamento(outra, 7, hoje).Resultado, TResultadoPagamentoFolha::JaFeito);
  EXPECT_EQ(Valor("SELECT SUM(IIF(TIPO = 'C', VALOR, -VALOR)) FROM MOVIMENTO WHERE NUMCONTA = 1"), Dec("0"));
  EXPECT_EQ(Valor("SELECT SUM(IIF(TIPO = 'C', VALOR, -VALOR)) FROM MOVIMENTO WHERE NUMCONTA = 2"), Dec("0"));
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM MOVIMENTO WHERE DESCRICAO = 'ESTORNO PAGAMENTO FOLHA JOSE DA SILVA'"), 1);
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM COMISSAOSERVICOEFETUADO WHERE CDFOLHAPGTO IS NOT NULL"), 0);
  EXPECT_EQ(DescontaDias(*db, 7, 2), TResultadoDias::Alterado);
}

TEST_F(FolhaBanco, PagamentoSemNadaADescontarLancaSoODebitoEOEstornoCortaONome) {
  Funcionario(9, "ANTONIO CARLOS DE OLIVEIRA NETO", "30", 0);  // 31 letters
  ASSERT_TRUE(CriaFolha(*db, folha));
  ASSERT_TRUE(PrimeiraAbertura(*db, folha));
  ASSERT_EQ(PagaFuncionario(*db, 9, hoje).Resultado, TResultadoPagamentoFolha::Feito);
  // With no voucher to discount, the credit row is left out instead of being written with zero.
  // The 31-letter name is cut to 30 here and to 24 in the reversal.
  EXPECT_EQ(db->scalar("SELECT LIST(DESCRICAO || ':' || VALOR || ':' || TIPO || ':' || NUMCONTA) FROM MOVIMENTO").asString(),
            "PAGAMENTO FOLHA ANTONIO CARLOS DE OLIVEIRA NET:1500.00:D:2");
  ASSERT_EQ(EstornaPagamento(*db, 9, hoje).Resultado, TResultadoPagamentoFolha::Feito);
  EXPECT_EQ(db->scalar("SELECT LIST(DESCRICAO || ':' || VALOR || ':' || TIPO) FROM "
                       "(SELECT * FROM MOVIMENTO WHERE DESCRICAO STARTING WITH 'ESTORNO')").asString(),
            "ESTORNO PAGAMENTO FOLHA ANTONIO CARLOS DE OLIVEI:1500.00:C");
  EXPECT_EQ(db->scalar("SELECT PAGO FROM FUNCIONARIO WHERE CDFUNC = 9").asString(), "N");
}

TEST_F(FolhaBanco, EncerramentoGravaLinhasBaixaDebitosELancaOQueFaltaPagar) {
  const int v7 = Vale(7, "150");
  const int v8 = Vale(8, "100");
  Comissao(7, "100.00", "2026-03-10");
  Comissao(8, "20.00", "2026-03-31");
  // An earlier payroll with its totals filled counts as closed, so a new one can be created. Its
  // date also sets the start of the new period: the day after 28/02 is the 01/03 expected in
  // DTINICIOSERV.
  db->execute("INSERT INTO FOLHAPAGAMENTO (CDFOLHAPGTO, TOTFOLHA, TOTDESCONTO, CRIACAO) VALUES ('2026-02-28', 0, 0, 'N')");
  ASSERT_TRUE(CriaFolha(*db, folha));
  ASSERT_TRUE(PrimeiraAbertura(*db, folha));
  db->execute("UPDATE VALE SET VALORADESC = 60 WHERE CDVALE = :V", {{"V", v8}});  // MARIA discounts 60 of 100
  ASSERT_EQ(PagaFuncionario(*db, 7, hoje).Resultado, TResultadoPagamentoFolha::Feito);  // JOSE paid one by one
  const int tarde = Comissao(7, "5.00", "2026-03-20");  // a share written after his payment
  const int posterior = Vale(8, "25");                  // a voucher posted during the payroll

  const TEncerramento e = EncerraFolha(*db, folha, hoje);
  ASSERT_EQ(e.Resultado, TResultadoEncerramento::Encerrada);
  // JOSE 750 + 80 + 100 = 930 (150 discounted); MARIA 1500 + 20 = 1520 (60 discounted).
  EXPECT_EQ(e.Totais.TotalFolha, Dec("2450.00"));
  EXPECT_EQ(e.Totais.TotalDescontos, Dec("210.00"));
  const auto f = db->queryOne("SELECT TOTFOLHA, TOTDESCONTO, TOTAPAGAR, DTPAGAMENTO FROM FOLHAPAGAMENTO WHERE CDFOLHAPGTO = :F",
                              {{"F", folha}});
  EXPECT_EQ((*f)["TOTFOLHA"].asDecimal(), Dec("2450.00"));
  EXPECT_EQ((*f)["TOTDESCONTO"].asDecimal(), Dec("210.00"));
  // Total minus discounts: 2450 - 210 = 2240.
  EXPECT_EQ((*f)["TOTAPAGAR"].asDecimal(), Dec("2240.00"));
  EXPECT_EQ((*f)["DTPAGAMENTO"].asDate(), hoje);
  EXPECT_FALSE(FolhaAberta(*db));
  // Only MARIA's remainder reaches the cash book at the close.
  EXPECT_EQ(db->scalar("SELECT LIST(DESCRICAO || ':' || VALOR || ':' || TIPO || ':' || NUMCONTA) FROM "
                       "(SELECT * FROM MOVIMENTO WHERE DESCRICAO LIKE '%FOLHA 31/03/2026' ORDER BY CDMOVIMENTO)")
                .asString(),
            "RECEBIMENTO VALES FOLHA 31/03/2026:60.00:C:1,PAGAMENTO FOLHA 31/03/2026:1520.00:D:2");
  const auto l = db->query("SELECT * FROM ITENSFOLHA ORDER BY NOME");
  ASSERT_EQ(l.size(), 2u);
  EXPECT_EQ(l[0]["NOME"].asString(), "JOSE DA SILVA");
  EXPECT_EQ(l[0]["SALARIO"].asDecimal(), Dec("750.00"));
  EXPECT_EQ(l[0]["VALSALFAM"].asDecimal(), Dec("80.00"));
  EXPECT_EQ(l[0]["VALCOMISSAO"].asDecimal(), Dec("100.00"));
  EXPECT_EQ(l[0]["VALADESCONTAR"].asDecimal(), Dec("150.00"));
  EXPECT_EQ(l[0]["VALARECEBER"].asDecimal(), Dec("780.00"));
  // JOSE's debt ends at zero because the whole 150 was discounted.
  EXPECT_EQ(l[0]["DEBITO"].asDecimal(), Dec("0"));
  EXPECT_EQ(l[0]["DTINICIOSERV"].asDate(), D("01/03/2026"));
  EXPECT_EQ(l[0]["DTFIMSERV"].asDate(), folha);
  EXPECT_EQ(l[1]["VALCOMISSAO"].asDecimal(), Dec("20.00"));
  EXPECT_EQ(l[1]["VALADESCONTAR"].asDecimal(), Dec("60.00"));
  EXPECT_EQ(l[1]["DEBITO"].asDecimal(), Dec("65.00"));  // 100 - 60 + the voucher posted meanwhile
  // Vouchers written off with their history; the one posted during the payroll stays open.
  const auto h = db->query("SELECT * FROM HISTORICOFOLHAPGTOVALES ORDER BY CDVALE");
  ASSERT_EQ(h.size(), 2u);
  // The history is ordered by voucher key, and MARIA's voucher was posted after JOSE's, so hers is
  // the second row.
  EXPECT_EQ(h[1]["CDVALE"].asInt(), v8);
  EXPECT_EQ(h[1]["VALORADESC"].asDecimal(), Dec("60"));
  EXPECT_EQ(h[1]["VALDESCONTADO"].asDecimal(), Dec("60"));
  EXPECT_EQ(h[1]["DTDESCONTO"].asDate(), hoje);
  EXPECT_EQ(Valor("SELECT VALDESCONTADO FROM VALE WHERE CDVALE = :V", {{"V", v7}}), Dec("150"));
  // The proposed amount returns to zero once it has been written off; otherwise the next payroll
  // would start with the same 60 still proposed.
  EXPECT_EQ(Valor("SELECT VALORADESC FROM VALE WHERE CDVALE = :V", {{"V", v8}}), Dec("0"));
  EXPECT_EQ(Valor("SELECT VALDESCONTADO FROM VALE WHERE CDVALE = :V", {{"V", posterior}}), Dec("0"));
  // Shares paid with the payroll; the one written after the payment waits for the next payroll.
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM COMISSAOSERVICOEFETUADO WHERE PAGO = 'S' AND CDFOLHAPGTO = '2026-03-31' "
                  "AND DTPGTO = '2026-04-02'"),
            2);
  EXPECT_EQ(db->scalar("SELECT PAGO FROM COMISSAOSERVICOEFETUADO WHERE CDCOMISSAOSERVICO = :C", {{"C", tarde}}).asString(),
            "N");
  // The close also clears the employees' paid flag, which would otherwise keep them frozen and
  // count them as paid in the next payroll.
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM FUNCIONARIO WHERE PAGO = 'S'"), 0);
  EXPECT_EQ(EncerraFolha(*db, folha, hoje).Resultado, TResultadoEncerramento::FechadaEmOutraEstacao);
}

TEST_F(FolhaBanco, ValeLancadoEmOutraEstacaoDuranteOEncerramentoFicaParaAProxima) {
  Vale(8, "100");
  ASSERT_TRUE(CriaFolha(*db, folha));
  ASSERT_TRUE(PrimeiraAbertura(*db, folha));
  db->execute("UPDATE VALE SET VALORADESC = 60 WHERE CDFUNC = 8");  // MARIA discounts 60 of 100
  const int montado = MontaVales(*db, {{8, D("01/04/2026"), Dec("25"), "VALE"}}).front();
  // Another workstation posts a voucher for MARIA and holds its unit open while the close runs:
  // the close waits for her row, then runs again on what was stored.
  plat::ConnectionOptions o = db.options();
  // This attachment waits up to 30 seconds for a lock, so a slow run does not turn the contention
  // under test into a timeout on its side.
  o.lockTimeoutSeconds = 30;
  plat::Connection outra = plat::Connection::attach(o);
  // The unit sits on the heap so that the other thread can commit it. It is declared after the
  // connection and is therefore destroyed before it.
  auto unidade = std::make_unique<plat::TransactionScope>(outra);
  ASSERT_EQ(LancaVale(outra, montado, false, std::nullopt), TResultadoVale::Feito);
  std::atomic<bool> encerrando{false};
  std::thread libera([&] {
    while (!encerrando) std::this_thread::yield();
    // The pause gives the close time to reach MARIA's locked row before the commit releases it.
    // The flag is raised just before the close starts, so the wait is not spent earlier.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    unidade->commit();
  });
  encerrando = true;
  const TEncerramento e = EncerraFolha(*db, folha, hoje);
  // The thread is joined before the first assertion that can leave the test, because destroying a
  // thread that is still joinable ends the whole program.
  libera.join();
  ASSERT_EQ(e.Resultado, TResultadoEncerramento::Encerrada);
  EXPECT_EQ(e.Totais.TotalDescontos, Dec("60.00"));
  // 100 - 60 discounted + 25 posted meanwhile; the new voucher stays open for the next payroll.
  EXPECT_EQ(Debito(8), Dec("65.00"));
  const auto v = db->queryOne("SELECT VALORADESC, VALDESCONTADO, DTDESCONTO FROM VALE WHERE CDVALE = :V", {{"V", montado}});
  ASSERT_TRUE(v);
  EXPECT_EQ((*v)["VALORADESC"].asDecimal(), Dec("0"));
  EXPECT_EQ((*v)["VALDESCONTADO"].asDecimal(), Dec("0"));
  EXPECT_TRUE((*v)["DTDESCONTO"].isNull());
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM HISTORICOFOLHAPGTOVALES"), 1);
}

TEST_F(FolhaBanco, FalhaNosItensDeixaTudoComoAntesEONovoEncerramentoFecha) {
  Vale(7, "150");
  Comissao(8, "20.00", "2026-03-31");
  ASSERT_TRUE(CriaFolha(*db, folha));
  ASSERT_TRUE(PrimeiraAbertura(*db, folha));
  ASSERT_EQ(PagaFuncionario(*db, 7, hoje).Resultado, TResultadoPagamentoFolha::Feito);
  db->executeRaw("CREATE EXCEPTION E_TESTE_FALHA 'falha provocada'");
  // The trigger refuses just MARIA's payroll line, so the close fails from inside the database,
  // after JOSE has already been paid one by one.
  db->executeRaw("CREATE TRIGGER TESTE_FALHA FOR ITENSFOLHA ACTIVE BEFORE INSERT POSITION 0 AS "
                 "BEGIN IF (NEW.CDFUNC = 8) THEN EXCEPTION E_TESTE_FALHA; END");
  const std::string antes = Retrato();
  EXPECT_THROW(EncerraFolha(*db, folha, hoje), plat::DbError);
  EXPECT_EQ(Retrato(), antes);
  // The failed unit must also be finished, not just undone: a transaction left open would hold its
  // locks and get in the way of the second attempt.
  EXPECT_FALSE(db->inTransaction());
  db->executeRaw("DROP TRIGGER TESTE_FALHA");
  EXPECT_EQ(EncerraFolha(*db, folha, hoje).Resultado, TResultadoEncerramento::Encerrada);
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM ITENSFOLHA"), 2);
}

TEST_F(FolhaBanco, DiasDescontadosEDevolvidosRelativosComTetoDeTrinta) {
  db->execute("UPDATE FUNCIONARIO SET DIASTRAB = 26 WHERE CDFUNC = 7");
  plat::Connection outra = plat::Connection::attach(db.options());
  // The limit applies to the resulting count: 26 + 5 = 31 is refused, and 28 + 2 = 30 is accepted
  // further down because 30 itself is allowed.
  EXPECT_EQ(DevolveDias(*db, 7, 5), TResultadoDias::AcimaDe30);
  EXPECT_EQ(DevolveDias(outra, 7, 2), TResultadoDias::Alterado);  // another workstation gives 2 back
  EXPECT_EQ(DevolveDias(*db, 7, 3), TResultadoDias::AcimaDe30);   // 28 + 3: checked on what is stored
  EXPECT_EQ(DevolveDias(*db, 7, 2), TResultadoDias::Alterado);
  EXPECT_EQ(Valor("SELECT DIASTRAB FROM FUNCIONARIO WHERE CDFUNC = 7"), Dec("30"));
  // Discounting has no lower limit: 30 - 40 leaves -10 stored. The payroll line keeps that count
  // as it is and pays a salary of zero for it.
  EXPECT_EQ(DescontaDias(*db, 7, 40), TResultadoDias::Alterado);
  EXPECT_EQ(Valor("SELECT DIASTRAB FROM FUNCIONARIO WHERE CDFUNC = 7"), Dec("-10"));
  EXPECT_EQ(DescontaDias(*db, 99, 1), TResultadoDias::NaoEncontrado);
  // The payroll pays a negative count as no days.
  ASSERT_TRUE(CriaFolha(*db, folha));
  const auto l = LinhaFolha(*db, folha, 7);
  ASSERT_TRUE(l);
  EXPECT_EQ(l->Valores.VSAL, Dec("0"));
  EXPECT_EQ(l->DiasTrab, Dec("-10"));
}

TEST_F(FolhaBanco, DecimoTerceiroEFeriasPagosUmaVezEmUmaUnidade) {
  plat::Connection outra = plat::Connection::attach(db.options());
  // The third value is the start date as it was read. The first payment moves the stored date to
  // 10/12/2026, so the second call, still carrying 15/01/2026, is recognised as already paid and
  // writes no row.
  TPagamentoAnual p{7, QStringLiteral("JOSE DA SILVA"), D("15/01/2026"), {}, D("10/12/2026"), hoje, Dec("1083.33")};
  EXPECT_EQ(Paga13(outra, p), TResultadoPagamentoAnual::Pago);
  EXPECT_EQ(Paga13(*db, p), TResultadoPagamentoAnual::JaPagoEmOutraEstacao);
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM DECIMOTERCEIRO"), 1);
  EXPECT_EQ(db->scalar("SELECT DTINICIO13 FROM FUNCIONARIO WHERE CDFUNC = 7").asDate(), D("10/12/2026"));
  const auto d = db->queryOne("SELECT CDDECTER, VALOR, DTPAGAMENTO FROM DECIMOTERCEIRO");
  EXPECT_EQ((*d)["CDDECTER"].asInt(), 1);
  EXPECT_EQ((*d)["DTPAGAMENTO"].asDate(), D("10/12/2026"));

  // Vacations due 28/02/2026: the period moves one year on.
  const auto f = db->queryOne("SELECT DTINICIOFERIAS, DTVENCFERIAS FROM FUNCIONARIO WHERE CDFUNC = 7");
  // For vacations the third value is the due date and the fourth the start of the period, both
  // taken from the stored row. The amount is 1.33 x 1500 = 1995.00.
  TPagamentoAnual v{7, QStringLiteral("JOSE DA SILVA"), (*f)["DTVENCFERIAS"].asDate(), (*f)["DTINICIOFERIAS"].asDate(),
                    {}, hoje, ValorFerias(Dec("1.33"), Dec("1500"))};
  EXPECT_EQ(PagaFerias(*db, v), TResultadoPagamentoAnual::Pago);
  EXPECT_EQ(PagaFerias(outra, v), TResultadoPagamentoAnual::JaPagoEmOutraEstacao);
  const auto g = db->queryOne("SELECT DTINICIOFERIAS, DTVENCFERIAS FROM FUNCIONARIO WHERE CDFUNC = 7");
  // The old due date becomes the new start, so the periods follow one another without a gap
  // whatever day the payment is made.
  EXPECT_EQ((*g)["DTINICIOFERIAS"].asDate(), D("28/02/2026"));
  EXPECT_EQ((*g)["DTVENCFERIAS"].asDate(), D("28/02/2027"));
  const auto r = db->queryOne("SELECT VALOR, DTPAGAMENTO, DTINICIO, DTFINAL FROM FERIAS");
  EXPECT_EQ((*r)["VALOR"].asDecimal(), Dec("1995.00"));
  EXPECT_EQ((*r)["DTINICIO"].asDate(), (*f)["DTINICIOFERIAS"].asDate());
  EXPECT_EQ((*r)["DTFINAL"].asDate(), hoje);
  EXPECT_EQ(db->scalar("SELECT LIST(DESCRICAO || ':' || VALOR) FROM (SELECT * FROM MOVIMENTO ORDER BY CDMOVIMENTO)")
                .asString(),
            "Pgto Dec terc JOSE DA SILVA:1083.33,Pgto Ferias JOSE DA SILVA:1995.00");
  // Due on 29 February: the next due date is 28 February.
  db->execute("UPDATE FUNCIONARIO SET DTINICIOFERIAS = '2027-02-28', DTVENCFERIAS = '2028-02-29' WHERE CDFUNC = 8");
  TPagamentoAnual b{8, QStringLiteral("MARIA SOUZA"), D("29/02/2028"), D("28/02/2027"), {}, hoje, Dec("1995.00")};
  EXPECT_EQ(PagaFerias(*db, b), TResultadoPagamentoAnual::Pago);
  EXPECT_EQ(db->scalar("SELECT DTVENCFERIAS FROM FUNCIONARIO WHERE CDFUNC = 8").asDate(), D("28/02/2029"));
}

}  // namespace
