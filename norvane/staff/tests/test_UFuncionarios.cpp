// The employee rules without a window: the due date one year on, the dismissal settlement as a
// table of cases, its recording in one unit on a real database (the seven writes, a refusal in the
// middle that leaves everything as before, a dismissal made elsewhere, figures changed since the
// calculation), the unpaid commission kept by the database, and the employee lists with their
// totals.
#include <gtest/gtest.h>

#include "norvane/staff/UComissoes.h"
#include "norvane/staff/UFuncionarios.h"
#include "platform/data/Decimal.h"
#include "platform/db/DbError.h"
#include "platform/db/testing/TestDatabase.h"

using plat::Decimal;

namespace {

// Amounts are built from text, so a value such as 0.35 reaches the comparisons as an exact decimal
// and not through a binary double.
Decimal Dec(const char* t) { return Decimal::fromString(t); }
// Dates are written day first here, while the SQL literals below use year-month-day:
// D("20/03/2026") and '2026-03-20' are the same day. Text that doesn't match the pattern gives an
// invalid QDate, not an error.
QDate D(const char* t) { return QDate::fromString(QString::fromLatin1(t), QStringLiteral("dd/MM/yyyy")); }

TEST(UFuncionariosAno, UmAnoDepoisMantemDiaEMesEVinteENoveDeFevereiroVaiAVinteEOito) {
  EXPECT_EQ(UmAnoDepois(D("15/03/2026")), D("15/03/2027"));
  // 2029 has no 29 February, so the date falls back to the 28th. The next line is the reverse:
  // from 28/02/2027 the result stays on the 28th although 2028 has a 29th, so the end of the month
  // isn't carried over.
  EXPECT_EQ(UmAnoDepois(D("29/02/2028")), D("28/02/2029"));
  EXPECT_EQ(UmAnoDepois(D("28/02/2027")), D("28/02/2028"));
  EXPECT_EQ(UmAnoDepois(D("31/12/2026")), D("31/12/2027"));
  // An empty date in gives an invalid date out.
  EXPECT_FALSE(UmAnoDepois(QDate()).isValid());
}

TEST(UFuncionariosCalculo, AcertoDaDemissaoPorCaso) {
  // One row of the table: amounts as text, then dates, then the expected figures. The initializers
  // are positional, so a new field has to be added at the same place in every row.
  struct Caso {
    const char* nome;
    // quant multiplies the salary in the vacation share alone. In "centavos" 1234,56 x 1,33 / 12 x
    // 4 months gives 547,32, while the 13th for 2 months and 19 days is 1234,56 / 12 x (2 + 19/30)
    // = 270,92, without the factor.
    const char *salario, *quant, *debito, *comissao;
    const char *admissao, *ferias, *decimo, *demissao;
    // Whole months and the days left over for the vacation period (mf, df) and the 13th (m13,
    // d13), then the days worked in the month of dismissal. From 10/01 to 20/03 is 2 months and 10
    // days; dias is 20 for a dismissal on the 20th, or 15 when the admission was on the 5th of
    // that month.
    int mf, df, m13, d13, dias;
    // vSalario is what remains of the rounded total after the two rounded shares, not always
    // salary x days / 30. In "meio centavo" the shares are 0,025 each and become 0,03; the total
    // is 0,025 + 0,025 + 0,30 = 0,35, which leaves 0,29 for the salary and not 0,30.
    const char *vFerias, *v13, *vSalario, *total;
  } casos[] = {
      // Whole months and days of both periods; debt and commission in the total. The exact shares
      // sum to 1296,666...: the total takes 1296,67 and the salary the cent the shares lost.
      {"periodos", "1200.00", "1", "100.00", "50.25", "10/01/2025", "10/01/2026", "01/01/2026", "20/03/2026",
       2, 10, 2, 19, 20, "233.33", "263.33", "800.01", "1246.92"},
      // A vacation period under a month: both shares on the days worked, whatever the 13th period.
      // The two shares rounded up give a cent the formula does not: the salary gives it back.
      {"menos de um mes", "1200.00", "1", "0", "0", "10/01/2025", "01/03/2026", "01/01/2026", "20/03/2026",
       0, 19, 2, 19, 20, "66.67", "66.67", "799.99", "933.33"},
      // Admitted in the dismissal's month: the days since the admission.
      {"mesmo mes", "1200.00", "1", "0", "0", "05/03/2026", "05/03/2026", "05/03/2026", "20/03/2026",
       0, 15, 0, 15, 15, "50.00", "50.00", "600.00", "700.00"},
      // A salary with cents keeps its cents; each share rounded once, the total adds them up.
      {"centavos", "1234.56", "1.33", "0", "0", "10/01/2024", "20/11/2025", "01/01/2026", "20/03/2026",
       4, 0, 2, 19, 20, "547.32", "270.92", "823.04", "1641.28"},
      // Half a cent goes up in each share; the total of 0,35 exactly stays 0,35.
      {"meio centavo", "9.00", "1", "0", "0", "10/01/2025", "01/03/2026", "01/01/2026", "01/03/2026",
       0, 0, 2, 0, 1, "0.03", "0.03", "0.29", "0.35"},
      // A debt larger than what is due: a negative total ("Demitir" refuses it).
      {"divida maior", "900.00", "1", "1000.00", "0", "10/01/2025", "10/01/2026", "10/01/2026", "10/02/2026",
       1, 0, 1, 0, 10, "75.00", "75.00", "300.00", "-550.00"},
  };
  for (const Caso& c : casos) {
    // Puts the name of the case into the failure messages, as the checks below are the same lines
    // for all rows.
    SCOPED_TRACE(c.nome);
    // Aggregate initialization by position: salary, quantity, debt and commission, then admission,
    // vacation start, 13th start and dismissal. Two dates swapped here would still compile.
    TDadosDemissao d{Dec(c.salario), Dec(c.quant), Dec(c.debito), Dec(c.comissao),
                     D(c.admissao), D(c.ferias),   D(c.decimo),   D(c.demissao)};
    const std::optional<TCalculoDemissao> r = CalculaDemissao(d);
    // ASSERT and not EXPECT, because the lines below dereference the optional.
    ASSERT_TRUE(r);
    EXPECT_EQ(r->MesesFerias, c.mf);
    EXPECT_EQ(r->DiasFerias, c.df);
    EXPECT_EQ(r->Meses13, c.m13);
    EXPECT_EQ(r->Dias13, c.d13);
    EXPECT_EQ(r->DiasTrabalhados, c.dias);
    EXPECT_EQ(r->ValorFerias, Dec(c.vFerias)) << r->ValorFerias.toString();
    EXPECT_EQ(r->Valor13, Dec(c.v13)) << r->Valor13.toString();
    EXPECT_EQ(r->SalarioAReceber, Dec(c.vSalario)) << r->SalarioAReceber.toString();
    EXPECT_EQ(r->TotalAPagar, Dec(c.total)) << r->TotalAPagar.toString();
    // The parts must add up to the total to the cent, whatever the rounding. In "periodos" that is
    // 50,25 + 233,33 + 263,33 + 800,01 - 100,00 = 1246,92.
    EXPECT_EQ(r->TotalAPagar, r->Comissao + r->ValorFerias + r->Valor13 + r->SalarioAReceber - r->Vales);
  }
}

TEST(UFuncionariosCalculo, DemissaoAntesDaEntradaOuDoInicioDeUmPeriodoNaoECalculada) {
  TDadosDemissao d{Dec("1000"), Dec("1"), {}, {}, D("10/01/2025"), D("10/01/2026"), D("01/01/2026"), D("20/03/2026")};
  // The unchanged data must give a result first; otherwise the refusals below could come from
  // something other than the date moved.
  EXPECT_TRUE(CalculaDemissao(d));
  // Pointers to members let one loop body move each start date in turn. The copy x keeps the other
  // two valid, so each refusal comes from a single date.
  for (auto campo : {&TDadosDemissao::DtAdmissao, &TDadosDemissao::DtInicioFerias, &TDadosDemissao::DtInicio13}) {
    TDadosDemissao x = d;
    // One day after the dismissal of 20/03/2026, the smallest step that puts a start date past it.
    x.*campo = D("21/03/2026");
    EXPECT_FALSE(CalculaDemissao(x));
  }
}

TEST(UFuncionariosCalculo, DescricoesDoCaixaLevamDezenoveLetrasDoNome) {
  // "JOSE DA SILVA SAURO" is exactly 19 characters with its spaces, so " JUNIOR" is cut. A shorter
  // name, like ANA below, goes in whole and without padding.
  EXPECT_EQ(DescricaoQuitacaoVales(QStringLiteral("JOSE DA SILVA SAURO JUNIOR")), "Quitação vales FUNC JOSE DA SILVA SAURO");
  EXPECT_EQ(DescricaoAcertoFuncionario(QStringLiteral("ANA")), "Acerto Funcionário ANA");
}

// Fixture for the tests on a real database. GoogleTest builds a new object for each test, and the
// tests rely on that: they insert the same codes again and expect counts that start from zero.
// Employee 7 is the one dismissed, and 8 is there to show that other employees' rows are left
// alone.
class UFuncionariosBanco : public ::testing::Test {
 protected:
  plat::test::TestDatabase db;
  long long Conta(const std::string& Sql) { return db->scalar(Sql).asInt(); }
  Decimal Soma(const std::string& Sql) { return db->scalar(Sql).asDecimal(); }

  // The function goes in before the employee who refers to it, as the database refuses an unknown
  // CDFUNCAO. Debt, COMISSAOAPAGAR and VALORVALETRANS of employee 7 start above zero so that their
  // clearing by a dismissal can be seen.
  void SetUp() override {
    db->execute("INSERT INTO FUNCAO (CDFUNCAO, FUNCAO, SALARIO, TIPO) VALUES (1, 'MECANICO', 1200, 'ME')");
    db->execute(
        "INSERT INTO FUNCIONARIO (CDFUNC, CDFUNCAO, NOME, DTADMISSAO, DTINICIOFERIAS, DTINICIO13, DEBITO, TOTCOMISSAO, "
        "COMISSAOAPAGAR, VALORVALETRANS, TIPOFUNC, ENTRAFOLHA, PAGO, MONTAVALE) VALUES (7, 1, "
        "'JOSE DA SILVA SAURO JUNIOR', '2025-01-10', '2026-01-10', '2026-01-01', 150, 0, 5, 30, 'CO', 'S', 'N', 'N')");
    db->execute("INSERT INTO FUNCIONARIO (CDFUNC, NOME, TOTCOMISSAO) VALUES (8, 'OUTRO', 0)");
  }
  // A base row with one unpaid share per employee given.
  int Servico(const char* Valor, std::vector<int> Funcs) {
    TServicoEfetuado s;
    s.DTSERVICO = QDate(2026, 3, 1);
    s.DESCRICAO = QStringLiteral("REVISAO");
    s.NUMORDEMSERVICO = 50;
    // The same amount serves as service value and as commission, so the whole value is split:
    // 20,00 for two employees gives each a share of 10,00.
    s.VALSERVICO = Dec(Valor);
    s.VALCOMISSAO = Dec(Valor);
    // The base row is written first because the shares are tied to the code it returns.
    const int cd = GravaServicosEfetuados(*db, s);
    GravaComissaoServico(*db, cd, Funcs, Dec(Valor));
    return cd;
  }
  // Reads the stored total afresh at each call. The tests change shares by plain SQL and never
  // write this column themselves, so what comes back is what the database has kept up to date.
  Decimal TotComissao(int CdFunc) {
    return db->scalar("SELECT TOTCOMISSAO FROM FUNCIONARIO WHERE CDFUNC = :C", {{"C", CdFunc}}).asDecimal();
  }
  // The figures as a calculation would have left them. The commission is read at the moment of the
  // call, so any Servico the dismissal should know of must come before it; the debt is the 150 of
  // SetUp. Dismissal date and today differ by a day so that the checks can tell which of the two
  // each write uses.
  TDemissao Demissao() {
    TDemissao d;
    d.CdFunc = 7;
    d.Nome = QStringLiteral("JOSE DA SILVA SAURO JUNIOR");
    d.DtDemissao = D("20/03/2026");
    d.Hoje = D("21/03/2026");
    d.Debito = Dec("150");
    d.TotComissao = TotComissao(7);
    d.ValorFerias = Dec("233.33");
    d.Valor13 = Dec("263.33");
    d.TotalAPagar = Dec("1000.00");
    return d;
  }
  // What a dismissal writes, as one text, to compare the database before and after.
  std::string Retrato() {
    std::string r;
    // A null inside || would turn the whole piece of text into null, so the columns that may be
    // empty get a marker: -1 keeps an empty VALDESCONTADO apart from a real 0, and '-' stands for
    // an empty date or flag.
    for (const char* sql :
         {"SELECT COUNT(*) FROM MOVIMENTO", "SELECT COUNT(*) FROM DECIMOTERCEIRO", "SELECT COUNT(*) FROM FERIAS",
          "SELECT LIST(CDVALE || ':' || COALESCE(VALDESCONTADO, -1) || ':' || COALESCE(CAST(DTDESCONTO AS VARCHAR(10)), '-')) FROM VALE",
          "SELECT LIST(CDCOMISSAOSERVICO || ':' || COALESCE(PAGO, '-') || ':' || COALESCE(CAST(DTPGTO AS VARCHAR(10)), '-')) FROM "
          "COMISSAOSERVICOEFETUADO",
          "SELECT COALESCE(CAST(DTDEMISSAO AS VARCHAR(10)), '-') || ':' || DEBITO || ':' || TOTCOMISSAO || ':' || COMISSAOAPAGAR || ':' || "
          "VALORVALETRANS || ':' || COALESCE(CAST(DTULTIMOPGTOCOMISSAO AS VARCHAR(10)), '-') FROM FUNCIONARIO WHERE CDFUNC = 7"})
      r += db->scalar(sql).asStdString() + "|";
    return r;
  }
};

TEST_F(UFuncionariosBanco, ComissaoAPagarSegueAsPartesInseridasPagasEApagadas) {
  const int a = Servico("30.00", {7});
  Servico("20.00", {7, 8});  // 10,00 each
  EXPECT_EQ(TotComissao(7), Dec("40.00"));
  EXPECT_EQ(TotComissao(8), Dec("10.00"));
  // An empty PAGO is unpaid as well; a paid share leaves the total.
  db->execute("UPDATE COMISSAOSERVICOEFETUADO SET PAGO = NULL WHERE CDSERVICOEFETUADO = :A", {{"A", a}});
  EXPECT_EQ(TotComissao(7), Dec("40.00"));
  db->execute("UPDATE COMISSAOSERVICOEFETUADO SET PAGO = 'S' WHERE CDSERVICOEFETUADO = :A", {{"A", a}});
  // 40,00 less the paid share of 30,00.
  EXPECT_EQ(TotComissao(7), Dec("10.00"));
  // A value changed and a share moved to another employee.
  db->execute("UPDATE COMISSAOSERVICOEFETUADO SET VALOR = 12.5 WHERE CDFUNC = 8");
  EXPECT_EQ(TotComissao(8), Dec("12.50"));
  db->execute("UPDATE COMISSAOSERVICOEFETUADO SET CDFUNC = 7 WHERE CDFUNC = 8");
  // The move has to change both totals: 10,00 still open plus the 12,50 received for employee 7,
  // and nothing left for employee 8.
  EXPECT_EQ(TotComissao(7), Dec("22.50"));
  EXPECT_EQ(TotComissao(8), Dec("0"));
  // The unpaid base row deleted: its shares go through the cascade, and the total with them.
  db->execute("DELETE FROM SERVICOSEFETUADOS WHERE CDSERVICOEFETUADO <> :A", {{"A", a}});
  // The row left is the paid share of the first service, which no longer counts, so the total
  // drops from 22,50 to zero.
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM COMISSAOSERVICOEFETUADO"), 1);
  EXPECT_EQ(TotComissao(7), Dec("0"));
}

TEST_F(UFuncionariosBanco, DemitirGravaAsSeteEscritasEmUmaUnidade) {
  // Three vouchers for three outcomes: 1 is open and must be discounted, 2 is already fully
  // discounted and must keep its empty date, 3 belongs to the other employee.
  db->execute("INSERT INTO VALE (CDVALE, CDFUNC, DTVALE, VALOR, VALORADESC, VALDESCONTADO) VALUES (1, 7, '2026-02-01', 100, 0, 0)");
  db->execute("INSERT INTO VALE (CDVALE, CDFUNC, DTVALE, VALOR, VALORADESC, VALDESCONTADO) VALUES (2, 7, '2026-02-05', 50, 0, 50)");
  db->execute("INSERT INTO VALE (CDVALE, CDFUNC, DTVALE, VALOR, VALORADESC, VALDESCONTADO) VALUES (3, 8, '2026-02-05', 70, 0, 0)");
  // Another employee's row with code 4, so that the code of the new row can be checked against the
  // whole table and not just against employee 7.
  db->execute("INSERT INTO DECIMOTERCEIRO (CDDECTER, CDFUNC, VALOR) VALUES (4, 8, 10)");
  Servico("30.00", {7});
  Servico("20.00", {7, 8});
  // One of the two open shares gets an empty PAGO, so the dismissal has to pay both the 'N' and
  // the null ones. The total stays at 30,00 + 10,00.
  db->execute("UPDATE COMISSAOSERVICOEFETUADO SET PAGO = NULL WHERE CDFUNC = 7 AND VALOR = 10");
  const TDemissao d = Demissao();
  ASSERT_EQ(d.TotComissao, Dec("40.00"));
  ASSERT_EQ(Demite(*db, d), TResultadoDemissao::Demitido);

  // Order of writing: the credit that settles the vouchers, then the debit of the settlement.
  const auto mov = db->query("SELECT NUMCONTA, CDLCTO, DTMOVIMENTO, DESCRICAO, VALOR, TIPO FROM MOVIMENTO ORDER BY CDMOVIMENTO");
  ASSERT_EQ(mov.size(), 2u);
  EXPECT_EQ(mov[0]["NUMCONTA"].asInt(), 1);
  EXPECT_EQ(mov[0]["CDLCTO"].asInt(), 0);
  EXPECT_EQ(mov[0]["DTMOVIMENTO"].asDate(), d.Hoje);
  EXPECT_EQ(mov[0]["DESCRICAO"].asString(), "Quitação vales FUNC JOSE DA SILVA SAURO");
  EXPECT_EQ(mov[0]["VALOR"].asDecimal(), Dec("150"));
  EXPECT_EQ(mov[0]["TIPO"].asString(), "C");
  EXPECT_EQ(mov[1]["NUMCONTA"].asInt(), 2);
  EXPECT_EQ(mov[1]["DESCRICAO"].asString(), "Acerto Funcionário JOSE DA SILVA SAURO");
  // TotalAPagar already has the debt taken off, and the credit above brings it in, so the debit
  // carries it again: 1000,00 + 150,00. The two movements together leave the 1000,00 really paid.
  EXPECT_EQ(mov[1]["VALOR"].asDecimal(), Dec("1150.00"));
  EXPECT_EQ(mov[1]["TIPO"].asString(), "D");
  // Only the employee's open voucher is discounted.
  EXPECT_EQ(db->scalar("SELECT LIST(CDVALE || ':' || VALDESCONTADO || ':' || COALESCE(CAST(DTDESCONTO AS VARCHAR(10)), '-')) FROM "
                       "(SELECT * FROM VALE ORDER BY CDVALE)").asString(),
            "1:100.00:2026-03-21,2:50.00:-,3:0.00:-");
  const auto dec = db->queryOne("SELECT CDDECTER, CDFUNC, VALOR, DTPAGAMENTO FROM DECIMOTERCEIRO WHERE CDFUNC = 7");
  ASSERT_TRUE(dec);
  EXPECT_EQ((*dec)["CDDECTER"].asInt(), 5);  // the largest plus one
  EXPECT_EQ((*dec)["VALOR"].asDecimal(), Dec("263.33"));
  EXPECT_EQ((*dec)["DTPAGAMENTO"].asDate(), d.DtDemissao);
  const auto fer = db->queryOne("SELECT CDFERIAS, VALOR, DTPAGAMENTO FROM FERIAS WHERE CDFUNC = 7");
  ASSERT_TRUE(fer);
  // With no row in the table the numbering starts at 1.
  EXPECT_EQ((*fer)["CDFERIAS"].asInt(), 1);
  EXPECT_EQ((*fer)["VALOR"].asDecimal(), Dec("233.33"));
  // Every unpaid share of the employee paid on the dismissal date, the other employee's untouched.
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM COMISSAOSERVICOEFETUADO WHERE CDFUNC = 7 AND PAGO = 'S' AND DTPGTO = '2026-03-20'"), 2);
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM COMISSAOSERVICOEFETUADO WHERE CDFUNC = 8 AND PAGO = 'N'"), 1);
  const auto f = db->queryOne("SELECT * FROM FUNCIONARIO WHERE CDFUNC = 7");
  EXPECT_EQ((*f)["DTDEMISSAO"].asDate(), d.DtDemissao);
  for (const char* c : {"DEBITO", "COMISSAOAPAGAR", "TOTCOMISSAO", "VALORVALETRANS"}) EXPECT_TRUE((*f)[c].asDecimal().isZero()) << c;
  EXPECT_EQ((*f)["DTULTIMOPGTOCOMISSAO"].asDate(), d.DtDemissao);

  // Dismissed already (here or on another workstation): nothing more is written.
  const std::string depois = Retrato();
  // The row now holds zero debt and zero commission. The copy is made to agree with it, so the
  // refusal can come only from the dismissal date and not from changed figures.
  TDemissao outra = d;
  outra.Debito = 0;
  outra.TotComissao = 0;
  EXPECT_EQ(Demite(*db, outra), TResultadoDemissao::JaDemitido);
  EXPECT_EQ(Retrato(), depois);
}

TEST_F(UFuncionariosBanco, SemComissaoAsPartesFicamEDividaZeroAindaLancaCredito) {
  // The debt is cleared in the row as well as in d below; if the two differed, Demite would answer
  // ValoresAlterados.
  db->execute("UPDATE FUNCIONARIO SET DEBITO = 0 WHERE CDFUNC = 7");
  Servico("30.00", {7});
  db->execute("UPDATE COMISSAOSERVICOEFETUADO SET PAGO = 'S'");  // paid: no commission to receive
  TDemissao d = Demissao();
  d.Debito = 0;
  ASSERT_TRUE(d.TotComissao.isZero());
  ASSERT_EQ(Demite(*db, d), TResultadoDemissao::Demitido);
  EXPECT_EQ(db->scalar("SELECT VALOR FROM MOVIMENTO WHERE TIPO = 'C'").asDecimal(), Dec("0"));
  // The share was marked paid by plain SQL without a date. With no commission to receive, the
  // dismissal must not stamp its own date on it, nor on the employee below.
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM COMISSAOSERVICOEFETUADO WHERE DTPGTO IS NOT NULL"), 0);
  EXPECT_TRUE(db->scalar("SELECT DTULTIMOPGTOCOMISSAO FROM FUNCIONARIO WHERE CDFUNC = 7").isNull());
}

TEST_F(UFuncionariosBanco, FalhaNaSextaEscritaDeixaOBancoComoAntes) {
  db->execute("INSERT INTO VALE (CDVALE, CDFUNC, DTVALE, VALOR, VALORADESC, VALDESCONTADO) VALUES (1, 7, '2026-02-01', 100, 0, 0)");
  Servico("30.00", {7});
  db->executeRaw("CREATE EXCEPTION E_TESTE_FALHA 'falha provocada'");
  // The trigger raises the error when a share is marked paid, a point where earlier writes of the
  // same dismissal have been made. It fires on updates only, so the share above could be inserted
  // normally.
  db->executeRaw(
      "CREATE TRIGGER TESTE_FALHA FOR COMISSAOSERVICOEFETUADO ACTIVE BEFORE UPDATE POSITION 0 AS "
      "BEGIN IF (NEW.PAGO = 'S') THEN EXCEPTION E_TESTE_FALHA; END");
  const std::string antes = Retrato();
  const TDemissao d = Demissao();
  EXPECT_THROW(Demite(*db, d), plat::DbError);
  EXPECT_EQ(Retrato(), antes);
  // The failed call must also end its transaction, or the next work on this connection would run
  // inside it.
  EXPECT_FALSE(db->inTransaction());
}

TEST_F(UFuncionariosBanco, DividaOuComissaoMudadaDesdeOCalculoNaoGravaNada) {
  // Taken before the changes: debt 150 and commission 0 are what the user would have seen.
  const TDemissao d = Demissao();
  db->execute("UPDATE FUNCIONARIO SET DEBITO = 175 WHERE CDFUNC = 7");  // a voucher posted meanwhile
  const std::string antes = Retrato();
  EXPECT_EQ(Demite(*db, d), TResultadoDemissao::ValoresAlterados);
  EXPECT_EQ(Retrato(), antes);
  // The debt goes back to the figure in d, so the next refusal can be due only to the commission,
  // now 5,00 against 0.
  db->execute("UPDATE FUNCIONARIO SET DEBITO = 150 WHERE CDFUNC = 7");
  Servico("5.00", {7});  // a commission written meanwhile
  EXPECT_EQ(Demite(*db, d), TResultadoDemissao::ValoresAlterados);
  TDemissao sumido = d;
  sumido.CdFunc = 99;
  EXPECT_EQ(Demite(*db, sumido), TResultadoDemissao::NaoEncontrado);
}

TEST_F(UFuncionariosBanco, DuasEstacoesDemitemOMesmoFuncionarioUmaVezSo) {
  // A second connection to the same database plays the other workstation. The two calls run one
  // after the other, so the second sees what the first has committed.
  plat::Connection outra = plat::Connection::attach(db.options());
  const TDemissao d = Demissao();
  EXPECT_EQ(Demite(outra, d), TResultadoDemissao::Demitido);
  // d still says 150 of debt while the row now has 0, yet the answer is JaDemitido: the dismissal
  // date is looked at before the figures are compared.
  EXPECT_EQ(Demite(*db, d), TResultadoDemissao::JaDemitido);
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM MOVIMENTO"), 2);
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM FERIAS"), 1);
}

TEST_F(UFuncionariosBanco, BancoRecusaFuncaoComissaoEExpedienteInexistentesEApagaDigitaisComOFuncionario) {
  // Codes 9 and 99 exist nowhere, function 1 is in use by employee 7, and tax 5 isn't there yet.
  // Each statement must fail by itself in the database, without help from the program.
  for (const char* sql : {"UPDATE FUNCIONARIO SET CDFUNCAO = 9 WHERE CDFUNC = 8",
                          "UPDATE FUNCIONARIO SET CDCOMISSAO = 9 WHERE CDFUNC = 8",
                          "UPDATE FUNCIONARIO SET CDEXPEDIENTE = 9 WHERE CDFUNC = 8",
                          "INSERT INTO VALE (CDVALE, CDFUNC, VALOR) VALUES (1, 99, 10)",
                          "INSERT INTO FERIAS (CDFERIAS, CDFUNC, VALOR) VALUES (1, 99, 10)",
                          "INSERT INTO DECIMOTERCEIRO (CDDECTER, CDFUNC, VALOR) VALUES (1, 99, 10)",
                          "DELETE FROM FUNCAO WHERE CDFUNCAO = 1",
                          "INSERT INTO FUNCAOXIMPOSTO (CDFUNCAO, CDIMPOSTOFUNC) VALUES (1, 5)"})
    EXPECT_THROW(db->execute(sql), plat::DbError) << sql;
  db->execute("INSERT INTO IMPOSTOFUNCAO (CDIMPOSTOFUNC, NOME, PORCETAGEM) VALUES (5, 'INSS', 8)");
  // The statement refused above passes now that tax 5 exists; the same pair a second time is
  // refused, and so is deleting the tax while a function uses it.
  db->execute("INSERT INTO FUNCAOXIMPOSTO (CDFUNCAO, CDIMPOSTOFUNC) VALUES (1, 5)");
  EXPECT_THROW(db->execute("INSERT INTO FUNCAOXIMPOSTO (CDFUNCAO, CDIMPOSTOFUNC) VALUES (1, 5)"), plat::DbError);
  EXPECT_THROW(db->execute("DELETE FROM IMPOSTOFUNCAO"), plat::DbError);
  // An employee with a commission share stays; a removed one takes his fingerprints along.
  Servico("10.00", {8});
  EXPECT_THROW(db->execute("DELETE FROM FUNCIONARIO WHERE CDFUNC = 8"), plat::DbError);
  db->execute("INSERT INTO BIOMETRIAFUNC (CDBIOMETRIAFUNC, CDFUNC, DESCRICAO) VALUES (1, 7, 'POLEGAR')");
  db->execute("UPDATE FUNCIONARIO SET DEBITO = 0 WHERE CDFUNC = 7");
  db->execute("DELETE FROM FUNCIONARIO WHERE CDFUNC = 7");
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM BIOMETRIAFUNC"), 0);
}

TEST_F(UFuncionariosBanco, ListasLevamSoOsAtivosExcetoAPrimeiraETotaisNasMesmasCondicoes) {
  db->execute("INSERT INTO FUNCAO (CDFUNCAO, FUNCAO, SALARIO, TIPO) VALUES (2, 'VENDEDOR', 800.50, 'VE')");
  // The dismissed employee gets a debt of 999, 4 vouchers and a vacation long due, so a list or
  // total that let him in would show a clearly different figure.
  db->execute(
      "INSERT INTO FUNCIONARIO (CDFUNC, CDFUNCAO, NOME, DTADMISSAO, DTDEMISSAO, DEBITO, QUANTVALETRANS, "
      "DTVENCFERIAS) VALUES (9, 2, 'ZECA DEMITIDO', '2020-01-01', '2025-01-01', 999, 4, '2020-01-01')");
  db->execute("UPDATE FUNCIONARIO SET CDFUNCAO = 2, DEBITO = 20.25, QUANTVALETRANS = 3, DTREGISTRO = '2025-02-01', "
              "DTVENCFERIAS = '2026-03-01' WHERE CDFUNC = 8");
  db->execute("UPDATE FUNCIONARIO SET DTVENCFERIAS = '2027-01-10' WHERE CDFUNC = 7");
  const QDate hoje = D("21/03/2026");
  // Rows and total take their parameters from the same call with the same filter, and today is
  // fixed, so the results don't depend on the day the test runs.
  auto linhas = [&](int lista, const TFiltroListaFuncionario& f = {}) {
    return db->query(SqlListaFuncionario(lista).toStdString(), ParametrosListaFuncionario(lista, f, hoje));
  };
  auto total = [&](int lista, const TFiltroListaFuncionario& f = {}) {
    return db->queryOne(SqlTotalListaFuncionario(lista).toStdString(), ParametrosListaFuncionario(lista, f, hoje));
  };
  EXPECT_EQ(linhas(0).size(), 3u);  // the dismissed one too, and the row without a function
  EXPECT_EQ(linhas(1).size(), 2u);
  // 150 + 20,25 from the two active employees. The salary total below comes from their functions:
  // 1200 + 800,50.
  EXPECT_EQ(LinhaTotalListaFuncionario(1, (*total(1))["TOTAL"].asDecimal(), {}), "TOTAL DÉBITO: R$ 170,25");
  EXPECT_EQ(LinhaTotalListaFuncionario(2, (*total(2))["TOTAL"].asDecimal(), {}), "TOTAL SALÁRIO: R$ 2000,50");
  EXPECT_EQ(LinhaTotalListaFuncionario(3, (*total(3))["TOTAL"].asDecimal(), {}), "TOTAL VALES GÁS:   3");
  EXPECT_EQ(linhas(5).size(), 1u);
  EXPECT_EQ(linhas(6).size(), 1u);
  ASSERT_EQ(linhas(7).size(), 1u);
  // Of the three, employee 8 was due on 01/03/2026, before today; 7 is due only in 2027 and 9 is
  // dismissed. The total is the salary of his function.
  EXPECT_EQ(linhas(7)[0]["NOME"].asString(), "OUTRO");
  EXPECT_EQ(LinhaTotalListaFuncionario(7, (*total(7))["TOTAL"].asDecimal(), {}), "TOTAL FÉRIAS: R$ 800,50");
  // Nobody's vacation due: no rows and a total of zero.
  db->execute("UPDATE FUNCIONARIO SET DTVENCFERIAS = '2027-01-01' WHERE CDFUNC = 8");
  EXPECT_TRUE(linhas(7).empty());
  // The total query still returns its row when nothing matches, and the text must show 0,00 and
  // not an empty amount.
  EXPECT_EQ(LinhaTotalListaFuncionario(7, (*total(7))["TOTAL"].asDecimal(), {}), "TOTAL FÉRIAS: R$ 0,00");

  // Vouchers of the period, the dismissed employee's left out.
  db->execute("INSERT INTO VALE (CDVALE, CDFUNC, DTVALE, VALOR, VALDESCONTADO) VALUES (1, 7, '2026-03-02', 100, 40)");
  db->execute("INSERT INTO VALE (CDVALE, CDFUNC, DTVALE, VALOR, VALDESCONTADO) VALUES (2, 9, '2026-03-02', 100, 0)");
  db->execute("INSERT INTO VALE (CDVALE, CDFUNC, DTVALE, VALOR, VALDESCONTADO) VALUES (3, 8, '2026-04-02', 100, 0)");
  // Start, end, employee code and name; code 0 means no employee chosen, which this list accepts.
  TFiltroListaFuncionario periodo{D("01/03/2026"), D("31/03/2026"), 0, {}};
  ASSERT_EQ(linhas(8, periodo).size(), 1u);
  // What is still owed on the voucher: 100 less the 40 already discounted. Voucher 3 is left out
  // because it is dated after the period.
  EXPECT_EQ(linhas(8, periodo)[0]["VALORATUAL"].asDecimal(), Dec("60"));
  EXPECT_EQ(LinhaTotalListaFuncionario(8, (*total(8, periodo))["TOTAL"].asDecimal(), {}), " TOTAL VALES :  R$ 60,00");
  EXPECT_EQ(TituloListaFuncionario(8, periodo),
            "CONSULTA DE VALES EFETUADOS PELOS FUNCIONÁRIOS NO PERIODO 01/03/2026 À 31/03/2026");

  // Commissions paid in the period and to pay, with the services' total.
  Servico("30.00", {7});
  Servico("20.00", {7, 8});
  db->execute("UPDATE COMISSAOSERVICOEFETUADO SET PAGO = 'S', DTPGTO = '2026-03-10' WHERE VALOR = 30");
  TFiltroListaFuncionario jose{D("01/03/2026"), D("31/03/2026"), 7, QStringLiteral("JOSE")};
  ASSERT_EQ(linhas(9, jose).size(), 1u);
  EXPECT_EQ(LinhaTotalListaFuncionario(9, (*total(9, jose))["TOTAL"].asDecimal(), (*total(9, jose))["TOTALSERVICOS"].asDecimal()),
            " TOTAL SERVIÇOS PAGOS: 30,00" + QString(14, QLatin1Char(' ')) + " TOTAL COMISSÕES PAGAS: 30,00");
  ASSERT_EQ(linhas(10, jose).size(), 1u);
  // The two totals differ here: the service counts with its full 20,00, but employee 7 has only
  // half of its commission.
  EXPECT_EQ(LinhaTotalListaFuncionario(10, (*total(10, jose))["TOTAL"].asDecimal(),
                                       (*total(10, jose))["TOTALSERVICOS"].asDecimal()),
            " TOTAL SERVIÇOS À PAGAR: 20,00" + QString(14, QLatin1Char(' ')) + " TOTAL COMISSÕES À PAGAR: 10,00");
  EXPECT_EQ(TituloListaFuncionario(10, jose), "CONSULTA COMISSÕES À PAGAR.    FUNCIONÁRIO: JOSE");
}

TEST(UFuncionariosListas, FiltroIncompletoEListasSemTotal) {
  TFiltroListaFuncionario so{D("01/03/2026"), QDate(), 0, {}};
  // List 8 needs both ends of the period, while list 7 needs no filter at all. Lists 9 and 10 want
  // an employee on top of the dates.
  EXPECT_FALSE(FiltroCompleto(8, so));
  EXPECT_TRUE(FiltroCompleto(7, so));
  so.Fim = D("31/03/2026");
  EXPECT_TRUE(FiltroCompleto(8, so));
  EXPECT_FALSE(FiltroCompleto(9, so));
  EXPECT_FALSE(FiltroCompleto(10, so));
  so.CdFunc = 3;
  EXPECT_TRUE(FiltroCompleto(9, so));
  // These lists have no total, which is told by an empty SQL text; a caller has to test for it
  // before running the query.
  for (int l : {0, 4, 5, 6}) EXPECT_TRUE(SqlTotalListaFuncionario(l).isEmpty()) << l;
  EXPECT_EQ(NomeListaFuncionario(0), "LISTA FUNCIONÁRIOS");
  EXPECT_EQ(NomeListaFuncionario(10), "LISTA COMISSÕES À PAGAR");
}

}  // namespace
