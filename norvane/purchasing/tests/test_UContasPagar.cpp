// The payables rules over a real database: document numbers and generated series, the simple
// list's search cases, totals and colours, the payment and its reversal in each account mode with
// the cash book's balances back to their prior figures, refusals that post nothing, a failure in
// the middle of a payment, two workstations paying or reversing one instalment, the key
// procedures and the references of the payables tables.
#include <chrono>
#include <map>
#include <thread>

#include <QDate>
#include <gtest/gtest.h>

#include "norvane/purchasing/UContasPagar.h"
#include "platform/data/Decimal.h"
#include "platform/db/DbError.h"
#include "platform/db/Transaction.h"
#include "platform/db/testing/TestDatabase.h"

using plat::Decimal;

namespace {

// Amounts are parsed from text, so a figure such as 333.33 is held as an exact decimal and the
// tests can compare by equality, even right at the edge of a tolerance.
Decimal D(const char* s) { return Decimal::fromString(s); }

// One fixed day serves as due date, payment date and entry date, which keeps the balance keys and
// the period searches independent of the clock.
const QDate Dia(2025, 3, 14);

// GoogleTest builds a new fixture object for each test and runs SetUp on it, so a test starts from
// the rows below and may add its own with fixed keys such as 8 or 40.
class ContasPagarBanco : public ::testing::Test {
 protected:
  plat::test::TestDatabase db;

  void SetUp() override {
    // The payment finds its accounts through TIPO: the row marked 'AP' takes the instalment and
    // the one marked 'JP' takes the interest. Tests that clear TIPO rely on these being the sole
    // accounts so marked.
    db->execute("INSERT INTO CONTA (NUMCONTA, NOME, DEBCRED, TIPO) VALUES (5, 'FORNECEDORES', 'D', 'AP')");
    db->execute("INSERT INTO CONTA (NUMCONTA, NOME, DEBCRED, TIPO) VALUES (6, 'JUROS PAGOS', 'D', 'JP')");
    // Account 7 has no TIPO. It is reached when a payable names it along with its sub-levels 20
    // and 30.
    db->execute("INSERT INTO CONTA (NUMCONTA, NOME, DEBCRED) VALUES (7, 'DESPESAS', 'D')");
    db->execute("INSERT INTO SUBCONTA (SUBNUMCONTA, NUMCONTA, NOME, DEBCRED) VALUES (20, 7, 'ALUGUEL', 'D')");
    db->execute("INSERT INTO SUBSUBCONTA (SUBSUBNUMCONTA, SUBNUMCONTA, NUMCONTA, NOME, DEBCRED) VALUES (30, 20, 7, 'LOJA', 'D')");
    db->execute("INSERT INTO CENTRODECUSTO (CDCENTRODECUSTO, DESCRICAO) VALUES (3, 'ADMINISTRATIVO')");
    db->execute("INSERT INTO CONTA_CREDITO (NUMCONTACRED, NOME, ATIVO) VALUES (1, 'CAIXA LOJA', 'S')");
    db->execute("INSERT INTO FORNECEDOR (CDFORNECEDOR, NOME) VALUES (1, 'ATACADO BOM PRECO')");
    // Entries already in the book on the day and on each account, so every balance row exists before.
    for (int conta : {5, 6, 7})
      db->execute("INSERT INTO MOVIMENTO (DTMOVIMENTO, DESCRICAO, VALOR, TIPO, NUMCONTA, NUMCONTACRED) VALUES (:D,"
                  " 'SALDO', 1000, 'C', :C, 1)",
                  {{"D", Dia}, {"C", conta}});
  }

  // Stores one payable due on Dia and returns its key. With contas false the account levels stay
  // empty, which is what a one-level payment or the null-accounts test needs; with true the
  // payable carries account 7, levels 20 and 30 and cost centre 3.
  int parcela(const char* doc, const char* valor, const char* nome = "ATACADO BOM PRECO", bool contas = false) {
    TNovoAPagar n;
    n.NomeFornecedor = QString::fromUtf8(nome);
    n.NumDocumento = QString::fromUtf8(doc);
    n.Vencimento = Dia;
    n.Valor = D(valor);
    if (contas) {
      n.NumConta = 7;
      n.SubNumConta = 20;
      n.SubSubNumConta = 30;
      n.CdCentroDeCusto = 3;
    }
    return GravaNovosAPagar(*db, {n}).front();
  }
  // The result is more than data for assertions: the payment and the reversal take it as the state
  // the user saw, and answer Alterado when the row has moved on since. Reading again before each
  // step gives a current state, and keeping an old one simulates a stale window.
  TAPagarLido le(int k) { return LeAPagar(*db, k).value(); }
  // With no recurso given, NumContaCred stays empty, which the mode with UsaRecurso refuses and
  // the default mode accepts.
  TDadosPagamento dados(const char* juros = "0", const char* desconto = "0", std::optional<int> recurso = {}) {
    TDadosPagamento d;
    d.DtPgto = Dia;
    d.Juros = D(juros);
    d.Desconto = D(desconto);
    d.NumContaCred = recurso;
    return d;
  }
  // The opening entries from SetUp are left out, so the count starts at 0 in each test. Rows
  // written by a second connection are counted too once they are committed.
  long long movimentos() { return db->scalar("SELECT COUNT(*) FROM MOVIMENTO WHERE DESCRICAO <> 'SALDO'").asInt(); }
  // Every balance row of the book, the accounts and the credit accounts.
  // Pays Lido here while Outra holds what Escreve wrote in a unit committed only after a while.
  template <class F>
  TRetornoAPagar pagaComOutraEstacaoAberta(plat::Connection& Outra, const TAPagarLido& Lido, F&& Escreve) {
    TRetornoAPagar r;
    // The unit opens before Escreve runs, so what it writes through Outra stays uncommitted and
    // its rows stay locked until the commit below.
    plat::TransactionScope unidade(Outra);
    Escreve();
    // The payment needs its own thread because it may block on rows that this thread holds. The
    // thread works on the fixture's connection while this one uses Outra, so neither connection is
    // shared, and r is read after the join. An exception leaving the lambda would end the process,
    // so failures have to come back in the return value.
    std::thread aqui([&] { r = QuitaAPagar(*db, {}, Lido, dados()); });
    // The pause gives the payment time to start and run into the uncommitted rows. Nothing else
    // orders the two threads, so shortening it could let the commit come first and the tests would
    // no longer exercise the wait.
    std::this_thread::sleep_for(std::chrono::milliseconds(700));
    unidade.commit();
    aqui.join();
    return r;
  }

  // Flattens the three balance tables into one map, with keys such as "CAIXA 2025-03-14", "CONTA 5
  // 2025-03-14" and "RECURSO 1 2025-03-14". Two snapshots are equal when they hold the same rows
  // with the same figures, so a missing, added or changed balance shows up in a single comparison.
  // The prefix keeps an account and a credit account with the same number apart.
  std::map<QString, Decimal> saldos() {
    std::map<QString, Decimal> s;
    for (const auto& r : db->query("SELECT DTSALDO, SALDOATUAL FROM SALDOCAIXA"))
      s["CAIXA " + r[0].asDate().toString(Qt::ISODate)] = r[1].asDecimal();
    for (const auto& r : db->query("SELECT NUMCONTA, DTSALDO, SALDOATUAL FROM SALDOCONTA"))
      s["CONTA " + r[0].asString() + " " + r[1].asDate().toString(Qt::ISODate)] = r[2].asDecimal();
    for (const auto& r : db->query("SELECT NUMCONTACRED, DTSALDO, SALDOATUAL FROM SALDOCONTA_CREDITO"))
      s["RECURSO " + r[0].asString() + " " + r[1].asDate().toString(Qt::ISODate)] = r[2].asDecimal();
    return s;
  }
};

}  // namespace

TEST(ContasPagarSerie, NumerosDeDocumentoCabemEmDezCaracteres) {
  EXPECT_EQ(NumDocumentoAPagar("12345678901234"), "1234567890");
  // The suffix is kept whole and the base gives way. "12345678" with "/10" would take eleven
  // characters, so the base loses one and the result is "1234567/10"; "ABCDEFGHIJKL" with "/3"
  // keeps eight letters of its base.
  const struct {
    const char* base;
    int parcela;
    const char* esperado;
  } casos[] = {{"NF55", 1, "NF55/1"}, {"12345678", 1, "12345678/1"}, {"12345678", 9, "12345678/9"},
               {"12345678", 10, "1234567/10"}, {"ABCDEFGHIJKL", 3, "ABCDEFGH/3"}, {"", 2, "/2"}};
  for (const auto& c : casos) EXPECT_EQ(NumDocumentoParcela(c.base, c.parcela), c.esperado) << c.base << " " << c.parcela;
  // Cutting the joined text at ten characters would turn "12345678/10" into "12345678/1", the
  // number of the first instalment. This line guards against that clash.
  EXPECT_NE(NumDocumentoParcela("12345678", 10), NumDocumentoParcela("12345678", 1));
}

TEST(ContasPagarSerie, UltimaParcelaLevaOResto) {
  QString msg;
  // The fields arrive as typed, with a dot for thousands and a comma for decimals, so "1.000,00"
  // is one thousand.
  const auto p = LeParametrosSerie(QDate(2025, 1, 10), "1.000,00", "30", "3", msg);
  ASSERT_TRUE(p) << msg.toStdString();
  const auto serie = SerieAPagar("NF100", *p);
  ASSERT_EQ(serie.size(), 3u);
  EXPECT_EQ(serie[0].Valor, D("333.33"));
  EXPECT_EQ(serie[1].Valor, D("333.33"));
  // 1000.00 over 3 gives 333.33, and the last instalment takes 1000.00 - 666.66 = 333.34, so the
  // series adds up to the total with no centavo lost.
  EXPECT_EQ(serie[2].Valor, D("333.34"));
  // The term counts days, not months, and the first instalment falls one whole term after the
  // issue date: 10 January plus 30, 60 and 90 days gives 9 February, 11 March and 10 April.
  EXPECT_EQ(serie[0].Vencimento, QDate(2025, 2, 9));
  EXPECT_EQ(serie[1].Vencimento, QDate(2025, 3, 11));
  EXPECT_EQ(serie[2].Vencimento, QDate(2025, 4, 10));
  EXPECT_EQ(serie[0].NumDocumento, "NF100/1");
  EXPECT_EQ(serie[2].NumDocumento, "NF100/3");
  EXPECT_EQ(serie[2].NumParcela, 3);
}

TEST(ContasPagarSerie, CamposInvalidosNaoGeramNada) {
  // Each case spoils one field and leaves the others valid: a total that is zero, negative or not
  // a number, a count with a fraction or of zero, a term with a fraction, and a null issue date. A
  // refusal must also leave a message for the user.
  const struct {
    QDate emissao;
    const char *total, *prazo, *parcelas;
  } casos[] = {{QDate(2025, 1, 10), "0", "30", "3"},      {QDate(2025, 1, 10), "-10,00", "30", "3"},
               {QDate(2025, 1, 10), "abc", "30", "3"},    {QDate(2025, 1, 10), "100,00", "30", "2,5"},
               {QDate(2025, 1, 10), "100,00", "7.5", "2"}, {QDate(2025, 1, 10), "100,00", "30", "0"},
               {QDate(), "100,00", "30", "2"}};
  for (const auto& c : casos) {
    QString msg;
    EXPECT_FALSE(LeParametrosSerie(c.emissao, c.total, c.prazo, c.parcelas, msg)) << c.total << " " << c.parcelas;
    EXPECT_FALSE(msg.isEmpty());
  }
}

TEST(ContasPagarBusca, CasosPelosCriteriosPreenchidos) {
  // The same criteria object is changed step by step, so each expectation depends on the fields
  // left filled by the lines before it.
  TCriteriosAPagar c;
  EXPECT_EQ(CasoBuscaAPagar(c), TCasoBuscaAPagar::Periodo);
  c.Nome = "A";
  EXPECT_EQ(CasoBuscaAPagar(c), TCasoBuscaAPagar::Nome);
  c.NumDocumento = "12";
  EXPECT_EQ(CasoBuscaAPagar(c), TCasoBuscaAPagar::Outro);
  // A combination that cannot be searched is still turned into a TBuscaAPagar, with Mensagem
  // filled. Callers have to look at Mensagem before running the query.
  EXPECT_EQ(BuscaAPagar(CasoBuscaAPagar(c), c).Mensagem, "Escolha a [DATA] OU [VALOR] OU [Nº DOC]!");
  c.Nome.clear();
  c.Valor = D("10");
  EXPECT_EQ(CasoBuscaAPagar(c), TCasoBuscaAPagar::NumDocumentoEValor);
  EXPECT_EQ(BuscaAPagar(CasoBuscaAPagar(c), c).Mensagem, "Não é possivel consultar ao mesmo tempo por VALOR e Nº DOC!");
  c.NumDocumento.clear();
  EXPECT_EQ(CasoBuscaAPagar(c), TCasoBuscaAPagar::Valor);
}

TEST(ContasPagarBusca, TotaisECoresPeloVencimento) {
  const QDate hoje(2025, 3, 14);
  // An instalment due today counts as overdue in the totals, 10 + 20 = 30, yet has a colour of its
  // own. A paid one goes to Quitado whatever its due date, as the last row shows: five days late,
  // but its 80 stays out of the overdue sum.
  const std::vector<TSituacaoAPagar> linhas = {{hoje.addDays(-1), false, D("10")},
                                               {hoje, false, D("20")},
                                               {hoje.addDays(1), false, D("40")},
                                               {hoje.addDays(-5), true, D("80")}};
  const TTotaisAPagar t = TotaisAPagar(linhas, hoje);
  EXPECT_EQ(t.Vencido, D("30"));
  EXPECT_EQ(t.AVencer, D("40"));
  EXPECT_EQ(t.Quitado, D("80"));
  EXPECT_EQ(CorAPagar(linhas[0], hoje), TCorAPagar::Vencido);
  EXPECT_EQ(CorAPagar(linhas[1], hoje), TCorAPagar::VenceHoje);
  EXPECT_EQ(CorAPagar(linhas[2], hoje), TCorAPagar::AVencer);
  EXPECT_EQ(CorAPagar(linhas[3], hoje), TCorAPagar::Pago);
  EXPECT_TRUE(TotaisAPagar({}, hoje).Vencido.isZero());
}

TEST(ContasPagarBusca, ToleranciaDeTrintaCentavos) {
  // The limit itself passes: a gap of 0.30 is accepted and 0.31 is refused. The size of the gap
  // counts in both directions, so 999.60 against 999.99, which is 0.39 short, fails as well.
  EXPECT_TRUE(TotaisConferem(D("1000.00"), D("999.70")));
  EXPECT_FALSE(TotaisConferem(D("1000.00"), D("999.69")));
  EXPECT_FALSE(TotaisConferem(D("999.60"), D("999.99")));  // 333,33 × 3 against 999,60
  EXPECT_FALSE(TotaisConferem(D("99.75"), D("99.40")));
}

TEST_F(ContasPagarBanco, BuscaPorNomePeriodoEPagamento) {
  parcela("NF1", "10.00", "ATACADO BOM PRECO");
  parcela("NF2", "20.00", "AUTO PECAS");
  parcela("NF3", "30.00", "BAZAR");
  const int paga = parcela("NF4", "40.00", "ANTENAS");
  // NF4 is paid so that the searches have something to tell apart: its supplier also starts with
  // A, but the search by name must leave it out.
  ASSERT_TRUE(QuitaAPagar(*db, {}, le(paga), dados()).ok());
  // Follows the path of the list window: criteria to search, search to SQL, then the query with
  // its parameters. EXPECT is used because ASSERT returns without a value, which a lambda that
  // returns a list cannot do.
  const auto busca = [&](TCasoBuscaAPagar caso, const TCriteriosAPagar& c) {
    const TBuscaAPagar b = BuscaAPagar(caso, c);
    EXPECT_TRUE(b.Mensagem.isEmpty());
    std::vector<QString> docs;
    for (const auto& r : db->query(SqlBuscaAPagar(b).toStdString(), b.Parametros))
      docs.push_back(r["NUMDOCUMENTO"].asString());
    return docs;
  };
  TCriteriosAPagar c;
  c.Inicial = Dia.addDays(-1);
  // The period includes its last day: NF4 was paid on Dia, which is also Final, and is still
  // found.
  c.Final = Dia;
  c.Nome = "A";
  EXPECT_EQ(busca(TCasoBuscaAPagar::Nome, c).size(), 2u);  // open ones starting with A
  c.Nome = "a";
  EXPECT_TRUE(busca(TCasoBuscaAPagar::Nome, c).empty());  // case-sensitive
  c.Nome.clear();
  c.OrdemPagamento = true;  // paid in the period, whatever "PAGO" says
  EXPECT_EQ(busca(TCasoBuscaAPagar::Periodo, c), std::vector<QString>{"NF4"});
  c.NumDocumento = "NF4";
  EXPECT_EQ(busca(TCasoBuscaAPagar::NumDocumento, c), std::vector<QString>{"NF4"});
  c.OrdemPagamento = false;
  // Part of the number is enough to match. With OrdemPagamento off, the search gives the three
  // open instalments and leaves out NF4.
  c.NumDocumento = "NF";
  EXPECT_EQ(busca(TCasoBuscaAPagar::NumDocumento, c).size(), 3u);
  c.Valor = D("30");
  // The case is passed by hand. These criteria hold both a number and a value, a pair that
  // CasoBuscaAPagar would classify as NumDocumentoEValor and that would end in a message instead
  // of a query.
  EXPECT_EQ(busca(TCasoBuscaAPagar::Valor, c), std::vector<QString>{"NF3"});
}

TEST_F(ContasPagarBanco, PagamentoComJurosEDescontoLancaTresLinhas) {
  const int k = parcela("NF100", "100.00");
  // The paid value is instalment plus interest minus discount: 100 + 5 - 2 = 103. The three rows
  // below carry the same net figure, two debits of 100 and 5 and a credit of 2.
  EXPECT_EQ(ValorPagoAPagar(D("100"), D("5"), D("2")), D("103.00"));
  ASSERT_TRUE(QuitaAPagar(*db, {}, le(k), dados("5.00", "2.00")).ok());
  // Ordering by CDMOVIMENTO gives the rows in the order they were posted, on which the fixed
  // indexes below depend.
  const auto linhas = db->query(
      "SELECT TIPO, VALOR, NUMCONTA, DESCRICAO FROM MOVIMENTO WHERE DESCRICAO <> 'SALDO' ORDER BY CDMOVIMENTO");
  ASSERT_EQ(linhas.size(), 3u);
  EXPECT_EQ(linhas[0]["TIPO"].asString(), "D");
  EXPECT_EQ(linhas[0]["VALOR"].asDecimal(), D("100"));
  EXPECT_EQ(linhas[0]["NUMCONTA"].asInt(), 5);
  EXPECT_EQ(linhas[0]["DESCRICAO"].asString(), "PGTO DPL Nº NF100   - ATACADO BOM PRECO");
  EXPECT_EQ(linhas[1]["TIPO"].asString(), "D");
  EXPECT_EQ(linhas[1]["VALOR"].asDecimal(), D("5"));
  EXPECT_EQ(linhas[1]["NUMCONTA"].asInt(), 6);
  EXPECT_EQ(linhas[1]["DESCRICAO"].asString(), "PGTO JUROS DPL Nº NF100");
  EXPECT_EQ(linhas[2]["TIPO"].asString(), "C");
  EXPECT_EQ(linhas[2]["VALOR"].asDecimal(), D("2"));
  EXPECT_EQ(linhas[2]["DESCRICAO"].asString(), "DESCONTO RECEBIDO DPL Nº NF100");
  const TAPagarLido p = le(k);
  EXPECT_TRUE(p.Pago);
  EXPECT_EQ(p.ValorPago, D("103.00"));
  EXPECT_EQ(p.DtPgto, Dia);
}

TEST_F(ContasPagarBanco, SemJurosNemDescontoUmaLinhaComDescricaoCortada) {
  const int k = parcela("NF7", "50.00", "DISTRIBUIDORA DE PRODUTOS ALIMENTICIOS DO VALE");
  ASSERT_TRUE(QuitaAPagar(*db, {}, le(k), dados()).ok());
  EXPECT_EQ(movimentos(), 1);
  const QString texto = db->scalar("SELECT DESCRICAO FROM MOVIMENTO WHERE DESCRICAO <> 'SALDO'").asString();
  // The prefix up to the name takes 20 characters and the name 46, so the text of 66 is cut to 50
  // and keeps the first 30 characters of the name. QString counts "º" as one unit, so the limit is
  // in characters, not in UTF-8 bytes.
  EXPECT_EQ(texto.size(), 50);
  EXPECT_TRUE(texto.startsWith("PGTO DPL Nº NF7   - DISTRIBUIDORA"));
}

TEST_F(ContasPagarBanco, PagamentoEEstornoDevolvemOsSaldosEmCadaModo) {
  const struct {
    bool tresNiveis, recurso;
  } modos[] = {{false, false}, {true, false}, {false, true}, {true, true}};
  for (const auto& m : modos) {
    TModoContasPagar modo;
    modo.TresNiveis = m.tresNiveis;
    modo.UsaRecurso = m.recurso;
    // The payable has its levels and the payment its credit account in all four modes, so the mode
    // alone decides what is posted.
    const int k = parcela("NF9", "100.00", "ATACADO BOM PRECO", true);
    // Taken afresh in each pass, after the payable is stored and before it is paid. The entries of
    // earlier passes remain in the book, but their balances have already cancelled out.
    const auto antes = saldos();
    ASSERT_TRUE(QuitaAPagar(*db, modo, le(k), dados("5.00", "2.00", 1)).ok());
    // Without this check, a payment that posted nothing would also satisfy the comparison after
    // the reversal.
    EXPECT_NE(saldos(), antes);
    // The payable is read again because the reversal needs the paid state; the reading used for
    // the payment would count as stale.
    const TRetornoAPagar r = EstornaAPagar(*db, modo, le(k));
    ASSERT_TRUE(r.ok()) << r.Mensagem.toStdString();
    EXPECT_EQ(saldos(), antes) << m.tresNiveis << m.recurso;
    const TAPagarLido p = le(k);
    EXPECT_FALSE(p.Pago);
    EXPECT_FALSE(p.DtPgto.isValid());
    EXPECT_TRUE(p.ValorPago.isZero());
    if (m.recurso) {
      EXPECT_EQ(p.NumContaCred, 1);  // the credit account stays
    }
  }
  // The three-level payment rows carry the payable's levels; the interest takes the 'JP' account.
  EXPECT_GT(db->scalar("SELECT COUNT(*) FROM MOVIMENTO WHERE DESCRICAO = 'PGTO JUROS DPL Nº NF9' AND NUMCONTA = 6"
                       " AND SUBNUMCONTA = 20 AND CDCENTRODECUSTO = 3")
                .asInt(),
            0);
}

TEST_F(ContasPagarBanco, EstornoTiraOPagamentoDoTotalDoDia) {
  const int k = parcela("NF11", "70.00");
  ASSERT_TRUE(QuitaAPagar(*db, {}, le(k), dados()).ok());
  const auto total = [&] {
    // The reversal clears both the date and the paid value, so no row matches the day any more.
    // SUM over no rows is null, and COALESCE turns it into 0.
    return db->scalar("SELECT COALESCE(SUM(VALORPAGO), 0) FROM APAGAR WHERE DTPGTO = :D", {{"D", Dia}}).asDecimal();
  };
  EXPECT_EQ(total(), D("70"));
  ASSERT_TRUE(EstornaAPagar(*db, {}, le(k)).ok());
  EXPECT_TRUE(total().isZero());
}

TEST_F(ContasPagarBanco, TresNiveisSemContasLancaContasNulas) {
  TModoContasPagar modo;
  modo.TresNiveis = true;
  const int k = parcela("NF12", "10.00");
  ASSERT_TRUE(QuitaAPagar(*db, modo, le(k), dados()).ok());
  const auto r = db->queryOne("SELECT NUMCONTA, SUBNUMCONTA, SUBSUBNUMCONTA, CDCENTRODECUSTO FROM MOVIMENTO"
                              " WHERE DESCRICAO <> 'SALDO'");
  ASSERT_TRUE(r);
  // With three levels on, the entry copies the payable's own levels even when they are empty. It
  // does not fall back to the 'AP' account 5, which exists here and would have made the first
  // column 5.
  for (int i = 0; i < 4; ++i) EXPECT_TRUE((*r)[i].isNull());
}

TEST_F(ContasPagarBanco, RecusasNaoLancamNada) {
  // One open payable serves every refusal in turn. That works because a refusal changes nothing,
  // and the two checks at the end confirm it for the whole sequence.
  const int k = parcela("NF13", "10.00");
  TModoContasPagar comRecurso;
  comRecurso.UsaRecurso = true;
  TRetornoAPagar r = QuitaAPagar(*db, comRecurso, le(k), dados());
  EXPECT_EQ(r.Resultado, TResultadoAPagar::Invalido);
  EXPECT_EQ(r.Mensagem, "Informe o Recurso em que será debitado o Pagamento ");
  TDadosPagamento semData = dados();
  semData.DtPgto = QDate();
  EXPECT_EQ(QuitaAPagar(*db, {}, le(k), semData).Mensagem, "Escolha a [Data do Pagamento],[Valor Pago]");
  EXPECT_EQ(QuitaAPagar(*db, {}, le(k), dados("-1")).Resultado, TResultadoAPagar::Invalido);
  // The accounts are taken away one at a time to tell the messages apart. Without 'JP', a payment
  // with interest is refused while 'AP' still exists; after 'AP' goes too, a payment without
  // interest is refused for 'AP', as it has no need of 'JP'.
  db->execute("UPDATE CONTA SET TIPO = NULL WHERE NUMCONTA = 6");
  r = QuitaAPagar(*db, {}, le(k), dados("1.00"));
  EXPECT_EQ(r.Resultado, TResultadoAPagar::Invalido);
  EXPECT_TRUE(r.Mensagem.contains("JP"));
  db->execute("UPDATE CONTA SET TIPO = NULL WHERE NUMCONTA = 5");
  r = QuitaAPagar(*db, {}, le(k), dados());
  EXPECT_TRUE(r.Mensagem.contains("AP"));
  EXPECT_EQ(movimentos(), 0);
  EXPECT_FALSE(le(k).Pago);
}

TEST_F(ContasPagarBanco, FalhaNaSegundaLinhaNaoDeixaNada) {
  db->executeRaw(
      "CREATE EXCEPTION E_TESTE_FALHA 'falha de teste'");
  // The trigger picks the interest row by its description, so the first row, which begins with
  // "PGTO DPL", is already in when the failure comes. The payment below must carry interest for
  // the trigger to fire at all.
  db->executeRaw(
      "CREATE TRIGGER TESTE_FALHA_JUROS FOR MOVIMENTO BEFORE INSERT AS BEGIN"
      " IF (NEW.DESCRICAO STARTING WITH 'PGTO JUROS') THEN EXCEPTION E_TESTE_FALHA; END");
  const int k = parcela("NF14", "10.00");
  const auto antes = saldos();
  const TRetornoAPagar r = QuitaAPagar(*db, {}, le(k), dados("1.00"));
  // A database error in mid-payment comes back as Recusado, not as an exception, and differs from
  // Invalido, the result for bad input. The first entry and its balance changes must be undone
  // with it.
  EXPECT_EQ(r.Resultado, TResultadoAPagar::Recusado);
  EXPECT_EQ(movimentos(), 0);
  EXPECT_FALSE(le(k).Pago);
  EXPECT_EQ(saldos(), antes);
}

TEST_F(ContasPagarBanco, DuasEstacoesPagamUmaVez) {
  const int k = parcela("NF15", "10.00");
  plat::Connection outra = plat::Connection::attach(db.options());
  // Both workstations read the instalment while it is open. The first to commit wins, and the
  // second is refused because its reading no longer matches the row.
  const TAPagarLido aqui = le(k);
  const TAPagarLido la = LeAPagar(outra, k).value();
  ASSERT_TRUE(QuitaAPagar(outra, {}, la, dados()).ok());
  const TRetornoAPagar r = QuitaAPagar(*db, {}, aqui, dados());
  EXPECT_EQ(r.Resultado, TResultadoAPagar::Alterado);
  EXPECT_EQ(movimentos(), 1);
  // Two reversals of the same payment: one wins.
  const TAPagarLido pago = le(k);
  ASSERT_TRUE(EstornaAPagar(outra, {}, LeAPagar(outra, k).value()).ok());
  EXPECT_EQ(EstornaAPagar(*db, {}, pago).Resultado, TResultadoAPagar::Alterado);
  // One payment and one reversal make two rows: a reversal adds opposite entries to the book and
  // leaves the payment's own entries in place.
  EXPECT_EQ(movimentos(), 2);
}

TEST_F(ContasPagarBanco, ParcelaMasterRecusadaPelaListaSimples) {
  db->execute("INSERT INTO EMPRESA_CONTASAPAGAR (CDEMPRESA, DESCRICAO) VALUES (1, 'MATRIZ')");
  db->execute("INSERT INTO APAGARMASTER (CDAPAGARMASTER, CDEMPRESA, CDFORNECEDOR, TOTAL) VALUES (8, 1, 1, 10)");
  const int k = parcela("NF16", "10.00");
  // The instalment is stored by the simple route and then tied to header 8 by SQL, leaving the
  // payable otherwise ordinary. The message has to name the header, so that the user knows where
  // to pay it.
  db->execute("UPDATE APAGAR SET CDAPAGARMASTER = 8, AUTORIZADO = 'N' WHERE CDAPAGAR = :K", {{"K", k}});
  const TRetornoAPagar r = QuitaAPagar(*db, {}, le(k), dados());
  EXPECT_EQ(r.Resultado, TResultadoAPagar::Invalido);
  EXPECT_TRUE(r.Mensagem.contains("8"));
  EXPECT_EQ(ApagaAPagar(*db, le(k)).Resultado, TResultadoAPagar::Invalido);
  EXPECT_EQ(movimentos(), 0);
}

TEST_F(ContasPagarBanco, ApagarSoParcelaAbertaEMasterComParcelaPagaRecusado) {
  const int aberta = parcela("NF17", "10.00");
  ASSERT_TRUE(ApagaAPagar(*db, le(aberta)).ok());
  EXPECT_FALSE(LeAPagar(*db, aberta));

  db->execute("INSERT INTO EMPRESA_CONTASAPAGAR (CDEMPRESA, DESCRICAO) VALUES (1, 'MATRIZ')");
  db->execute("INSERT INTO APAGARMASTER (CDAPAGARMASTER, CDEMPRESA, CDFORNECEDOR, TOTAL) VALUES (8, 1, 1, 20)");
  const int a = parcela("NF18", "10.00"), b = parcela("NF18", "10.00");
  db->execute("UPDATE APAGAR SET CDAPAGARMASTER = 8 WHERE CDAPAGAR IN (:A, :B)", {{"A", a}, {"B", b}});
  db->execute("INSERT INTO RATEIODPLAPAGAR (CDRATEIODPL, CDAPAGAR, VALORLANCAMENTO, CDEMPDEBITADA) VALUES (1, :A, 10, 7)",
              {{"A", a}});
  // PAGO is set and the header deleted by plain SQL, without the payables functions, so the
  // refusal comes from the database itself and protects the table from other writers too.
  db->execute("UPDATE APAGAR SET PAGO = 'S' WHERE CDAPAGAR = :B", {{"B", b}});
  EXPECT_THROW(db->execute("DELETE FROM APAGARMASTER WHERE CDAPAGARMASTER = 8"), plat::DbError);
  // The open instalment must survive as well: a refused delete may not take part of the document
  // with it.
  EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM APAGAR WHERE CDAPAGARMASTER = 8").asInt(), 2);
  db->execute("UPDATE APAGAR SET PAGO = 'N' WHERE CDAPAGAR = :B", {{"B", b}});
  // With both instalments open, the delete of the header takes them along, and through them the
  // apportionment row, again by the database's own rules.
  db->execute("DELETE FROM APAGARMASTER WHERE CDAPAGARMASTER = 8");
  EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM APAGAR WHERE CDAPAGARMASTER = 8").asInt(), 0);
  EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM RATEIODPLAPAGAR").asInt(), 0);
}

TEST_F(ContasPagarBanco, ContaAPNoModoDeUmNivelENumeroCortado) {
  TNovoAPagar n;
  n.NomeFornecedor = "OUTRO";
  n.NumDocumento = "123456789012";
  n.Vencimento = Dia;
  n.Valor = D("5");
  // Fills in the given 'AP' account when the mode has one level. In three-level mode it leaves
  // NumConta empty, as the end of this test shows, so that the payable's levels are left for the
  // user to choose.
  ContaPadraoAPagar({}, 5, n);
  const int k = GravaNovosAPagar(*db, {n}).front();
  const auto r = db->queryOne("SELECT NUMCONTA, NUMDOCUMENTO, PAGO, AUTORIZADO, VALORPAGO FROM APAGAR WHERE CDAPAGAR = :K",
                              {{"K", k}});
  EXPECT_EQ((*r)[0].asInt(), 5);
  EXPECT_EQ((*r)[1].asString(), "1234567890");
  EXPECT_EQ((*r)[2].asString(), "N");
  EXPECT_TRUE((*r)[3].isNull());
  EXPECT_TRUE((*r)[4].asDecimal().isZero());
  TModoContasPagar tres;
  tres.TresNiveis = true;
  TNovoAPagar semConta;
  ContaPadraoAPagar(tres, 5, semConta);
  EXPECT_FALSE(semConta.NumConta);
}

TEST_F(ContasPagarBanco, ProcedimentosDeChave) {
  // Runs a key procedure the way callers do, taking the new key from its CODIGO output.
  const auto chave = [&](const char* proc) { return db->execute(std::string("EXECUTE PROCEDURE ") + proc).outputs["CODIGO"].asInt(); };
  const auto a = chave("INCREMENTA_APAGAR");
  EXPECT_NE(chave("INCREMENTA_APAGAR"), a);
  const auto m = chave("INCREMENTA_APAGARMASTER");
  // The next header key would be m + 1. Giving it to a company first shows that headers and
  // companies share one range of keys, so the procedure has to skip to m + 2.
  db->execute("INSERT INTO EMPRESA_CONTASAPAGAR (CDEMPRESA, DESCRICAO) VALUES (:K, 'FILIAL')", {{"K", m + 1}});
  EXPECT_EQ(chave("INCREMENTA_APAGARMASTER"), m + 2);  // the companies' keys are passed over
  EXPECT_NE(chave("INC_RATEIOQUITACAOAPAGAR"), chave("INC_RATEIOQUITACAOAPAGAR"));
  db->execute("INSERT INTO CENTRODECUSTO (CDCENTRODECUSTO, DESCRICAO) VALUES (40, 'OBRAS')");
  // The new key follows the highest one in the table: with cost centres 3 and 40 present it is 41,
  // and the gap between them is not filled.
  EXPECT_EQ(chave("INCREMENTA_CENTRODECUSTO"), 41);
}

TEST_F(ContasPagarBanco, PagamentoAoMesmoTempoQueOutraEstacaoNaoLancaDuasVezes) {
  const int k = parcela("NF19", "10.00");
  const TAPagarLido lido = le(k);
  plat::Connection outra = plat::Connection::attach(db.options());
  // The other workstation has paid the instalment in a unit not yet committed.
  const TRetornoAPagar r = pagaComOutraEstacaoAberta(outra, lido, [&] {
    // Plain SQL stands in for the other workstation's payment, because the payment function would
    // not leave its unit open for the test to hold.
    outra.execute("UPDATE APAGAR SET PAGO = 'S', DTPGTO = :D, VALORPAGO = 10 WHERE CDAPAGAR = :K", {{"D", Dia}, {"K", k}});
    outra.execute("INSERT INTO MOVIMENTO (DTMOVIMENTO, DESCRICAO, VALOR, TIPO, NUMCONTA) VALUES (:D, 'PGTO DPL Nº NF19', 10,"
                  " 'D', 5)",
                  {{"D", Dia}});
  });
  // The exact result is left open, because the payment may be stopped by the lock or by the
  // changed row. What matters is that it fails with a message and that the single entry in the
  // book is the other workstation's.
  EXPECT_FALSE(r.ok());
  EXPECT_FALSE(r.Mensagem.isEmpty());
  EXPECT_EQ(movimentos(), 1);
}

TEST_F(ContasPagarBanco, ConflitoNoSaldoDoDiaRefazAUnidade) {
  // Another workstation has an uncommitted entry on the same day: the payment waits, meets the
  // update conflict on the day's balance, runs again and posts once; every balance holds both.
  const int k = parcela("NF20", "10.00");
  const TAPagarLido lido = le(k);
  const QString dia = "CAIXA " + Dia.toString(Qt::ISODate);
  const Decimal antes = saldos()[dia];
  plat::Connection outra = plat::Connection::attach(db.options());
  const TRetornoAPagar r = pagaComOutraEstacaoAberta(outra, lido, [&] {
    // The entry uses account 7 and credit account 1, while the payment posts to account 5 with no
    // credit account. The two units therefore meet on the day's cash balance and nowhere else, and
    // the payable itself is untouched by the other unit.
    outra.execute("INSERT INTO MOVIMENTO (DTMOVIMENTO, DESCRICAO, VALOR, TIPO, NUMCONTA, NUMCONTACRED) VALUES (:D,"
                  " 'OUTRA ESTACAO', 5, 'D', 7, 1)",
                  {{"D", Dia}});
  });
  ASSERT_TRUE(r.ok()) << r.Mensagem.toStdString();
  EXPECT_EQ(movimentos(), 2);
  // 5.00 from the other workstation plus 10.00 from the payment. A retry that reused the balance
  // read before the conflict would lose the 5.00, and one that posted twice would take off 25.00.
  EXPECT_EQ(saldos()[dia], antes - D("15.00"));
  EXPECT_TRUE(le(k).Pago);
}

// ---- Master payables ----------------------------------------------------------------------------

namespace {

// Extends the payables fixture with a company for the headers and a second credit account, so that
// one payment can be split between two of them.
class APagarMasterBanco : public ContasPagarBanco {
 protected:
  void SetUp() override {
    // Has to come first: the rows below refer to account 7, and the documents to supplier 1 and
    // credit account 1, which the base creates.
    ContasPagarBanco::SetUp();
    db->execute("INSERT INTO EMPRESA_CONTASAPAGAR (CDEMPRESA, DESCRICAO) VALUES (1, 'MATRIZ')");
    db->execute("INSERT INTO CONTA_CREDITO (NUMCONTACRED, NOME, ATIVO) VALUES (2, 'BANCO', 'S')");
    // Gives credit account 2 its balance row for the day before the snapshots are taken, for the
    // same reason as the opening entries of the base.
    db->execute("INSERT INTO MOVIMENTO (DTMOVIMENTO, DESCRICAO, VALOR, TIPO, NUMCONTA, NUMCONTACRED) VALUES (:D,"
                " 'SALDO', 1000, 'C', 7, 2)",
                {{"D", Dia}});
  }
  // The amounts in rateios are not made to agree with valor. Tests pass amounts that differ to
  // provoke a refusal, so a caller that wants a valid instalment has to give parts that add up.
  static TParcelaMaster duplicata(const char* doc, const char* valor, std::vector<const char*> rateios) {
    TParcelaMaster p;
    p.NumDocumento = doc;
    p.Vencimento = Dia;
    p.Valor = D(valor);
    p.NumContaCred = 1;
    for (const char* r : rateios) {
      TRateioDpl d;
      d.ValorLancamento = D(r);
      d.CdEmpDebitada = 7;
      d.CdCustoEspecifico = 3;
      p.Rateios.push_back(d);
    }
    return p;
  }
  // A header with no instalments and no keys, so that GravaAPagarMaster treats it as new. Its
  // total comes from ValorProdutos alone.
  static TAPagarMaster documento(const char* total) {
    TAPagarMaster m;
    m.CdEmpresa = 1;
    m.CdFornecedor = 1;
    m.NumDocumento = "NF5000";
    m.Descricao = "COMPRA DE MATERIAL";
    m.ValorProdutos = D(total);
    return m;
  }
  long long conta(const char* tabela) { return db->scalar(std::string("SELECT COUNT(*) FROM ") + tabela).asInt(); }
  // An instalment of 100,00 stored and read as the master list reads it.
  TParcelaMasterLida parcelaMaster(const char* valor = "100.00") {
    TAPagarMaster m = documento(valor);
    m.Parcelas.push_back(duplicata("NF5000", valor, {valor}));
    // Saving writes the generated keys back into m, which is why the next line can read the
    // instalment by its CdAPagar. The check is an EXPECT because this method returns a value.
    EXPECT_TRUE(GravaAPagarMaster(*db, m, nullptr).ok());
    return LeParcelaMaster(*db, m.Parcelas[0].CdAPagar).value();
  }
  // CdRateioQuitacao is left unset, so the first save inserts the row and fills the key in. Saving
  // the same object again then updates that row.
  TRateioQuitacao rateio(int recurso, const char* valor) {
    TRateioQuitacao q;
    q.CdRecurso = recurso;
    q.DtPgto = Dia;
    q.Valor = D(valor);
    q.Historico = "PGTO NF5000";
    return q;
  }
};

}  // namespace

TEST_F(APagarMasterBanco, DuplicatasConferemComOTotalAteTrintaCentavos) {
  TAPagarMaster m = documento("1000.00");
  for (int i = 0; i < 3; ++i) m.Parcelas.push_back(duplicata("NF5000", "333.33", {"333.33"}));
  TAPagarMaster curto = m;
  // Two instalments of 333.33 and one of 332.94 add up to 999.60, which is 0.40 from the total.
  // The apportionment is lowered with the instalment, so the document total is the one check that
  // can fail.
  curto.Parcelas[2] = duplicata("NF5000", "332.94", {"332.94"});  // 999,60
  const TRetornoAPagar recusado = GravaAPagarMaster(*db, curto, nullptr);
  EXPECT_EQ(recusado.Resultado, TResultadoAPagar::Invalido);
  EXPECT_EQ(recusado.Mensagem, MensagemTotalDuplicatas());
  EXPECT_EQ(conta("APAGARMASTER"), 0);

  const TRetornoAPagar r = GravaAPagarMaster(*db, m, nullptr);
  ASSERT_TRUE(r.ok()) << r.Mensagem.toStdString();
  EXPECT_GT(m.CdAPagarMaster, 0);
  const auto cab = db->queryOne("SELECT TOTAL, TOTALITENS, DTLANCAMENTO FROM APAGARMASTER WHERE CDAPAGARMASTER = :K",
                                {{"K", m.CdAPagarMaster}});
  EXPECT_EQ((*cab)[0].asDecimal(), D("1000.00"));
  // TOTAL keeps the document's figure and TOTALITENS the sum of the instalments. The difference of
  // 0.01 is stored as it is and not spread over the rows.
  EXPECT_EQ((*cab)[1].asDecimal(), D("999.99"));
  const auto linhas = db->query(
      "SELECT NUMPARCELA, NUMDOCUMENTO, AUTORIZADO, PAGO, TOTALITENSDPL, CDFORNECEDOR, NOMEFORNECEDOR, DESCRICAO"
      " FROM APAGAR WHERE CDAPAGARMASTER = :K",
      {{"K", m.CdAPagarMaster}});
  ASSERT_EQ(linhas.size(), 3u);
  for (const auto& l : linhas) {
    EXPECT_EQ(l[0].asInt(), 1);
    EXPECT_EQ(l[1].asString(), "NF5000");
    EXPECT_EQ(l[2].asString(), "N");
    EXPECT_EQ(l[3].asString(), "N");
    EXPECT_EQ(l[4].asDecimal(), D("333.33"));
    EXPECT_EQ(l[5].asInt(), 1);
    // The supplier is held by key in master instalments; the free name column belongs to payables
    // entered without a header.
    EXPECT_TRUE(l[6].isNull());
    EXPECT_EQ(l[7].asString(), "COMPRA DE MATERIAL");
  }
  EXPECT_EQ(conta("RATEIODPLAPAGAR"), 3);
  // Read back, it is the same document.
  const TAPagarMaster lido = LeAPagarMaster(*db, m.CdAPagarMaster).value();
  ASSERT_EQ(lido.Parcelas.size(), 3u);
  EXPECT_EQ(lido.Parcelas[1], m.Parcelas[1]);
}

TEST_F(APagarMasterBanco, CadaDuplicataConfereComSeuRateio) {
  TAPagarMaster m = documento("1000.00");
  m.Parcelas.push_back(duplicata("NF5000", "500.00", {"300.00", "199.80"}));  // 0,20 apart: passes
  m.Parcelas.push_back(duplicata("NF5001", "500.00", {"300.00", "199.60"}));  // 0,40 apart
  TRetornoAPagar r = GravaAPagarMaster(*db, m, nullptr);
  EXPECT_EQ(r.Resultado, TResultadoAPagar::Invalido);
  EXPECT_TRUE(r.Mensagem.startsWith(MensagemTotalRateios()));
  EXPECT_TRUE(r.Mensagem.contains("NF5001")) << r.Mensagem.toStdString();
  // 300.00 + 199.70 = 499.70, exactly 0.30 from the instalment, which still passes. The refused
  // save left no keys in m, so it can be saved as new again.
  m.Parcelas[1].Rateios[1].ValorLancamento = D("199.70");
  ASSERT_TRUE(GravaAPagarMaster(*db, m, nullptr).ok());
  // Required fields, and an instalment without its credit account.
  TAPagarMaster semEmpresa = documento("10.00");
  semEmpresa.CdEmpresa.reset();
  EXPECT_EQ(ConfereAPagarMaster(semEmpresa), MensagemCamposMaster());
  TAPagarMaster semRecurso = documento("10.00");
  semRecurso.Parcelas.push_back(duplicata("X", "10.00", {"10.00"}));
  semRecurso.Parcelas[0].NumContaCred.reset();
  EXPECT_TRUE(ConfereAPagarMaster(semRecurso).startsWith(MensagemCamposMaster()));
  // No instalment at all: both totals are 0 against the document... which is above 0.
  EXPECT_EQ(ConfereAPagarMaster(documento("0.30")), QString());
}

TEST_F(APagarMasterBanco, FalhaNoRateioNaoGravaNadaEChavesFicamLivres) {
  db->executeRaw("CREATE EXCEPTION E_TESTE_RATEIO 'falha de teste'");
  db->executeRaw("CREATE TRIGGER TESTE_FALHA_RATEIO FOR RATEIODPLAPAGAR BEFORE INSERT AS BEGIN"
                 " IF (NEW.OBS = 'FALHA') THEN EXCEPTION E_TESTE_RATEIO; END");
  TAPagarMaster m = documento("100.00");
  m.Parcelas.push_back(duplicata("NF5000", "100.00", {"50.00", "50.00"}));
  // The second row is the one that fails, so the first apportionment row has already passed the
  // trigger when the error comes. The counts below show that the whole document is undone.
  m.Parcelas[0].Rateios[1].Obs = "FALHA";
  const TAPagarMaster antes = m;
  const TRetornoAPagar r = GravaAPagarMaster(*db, m, nullptr);
  EXPECT_EQ(r.Resultado, TResultadoAPagar::Recusado);
  EXPECT_EQ(conta("APAGARMASTER"), 0);
  EXPECT_EQ(conta("APAGAR"), 0);
  EXPECT_EQ(conta("RATEIODPLAPAGAR"), 0);
  // Keys handed out during the failed save must not stay in the object. A second save would
  // otherwise carry keys of rows that were never stored.
  EXPECT_EQ(m.CdAPagarMaster, 0);  // the window keeps what was typed, to save again
  EXPECT_EQ(m.Parcelas, antes.Parcelas);
  m.Parcelas[0].Rateios[1].Obs.clear();
  EXPECT_TRUE(GravaAPagarMaster(*db, m, nullptr).ok());
}

TEST_F(APagarMasterBanco, TextoForaDoLatin1RecusadoSemGravarNada) {
  TAPagarMaster m = documento("100.00");
  m.Parcelas.push_back(duplicata("NF5001", "100.00", {"100.00"}));
  // The text sits in the apportionment, below header and instalment, so the refusal must also keep
  // those two from being stored. The character is refused, not replaced by a substitute.
  m.Parcelas[0].Rateios[0].Obs = QStringLiteral("CAFÉ \u20AC");  // É fits, the euro sign does not
  const TRetornoAPagar r = GravaAPagarMaster(*db, m, nullptr);
  EXPECT_EQ(r.Resultado, TResultadoAPagar::Recusado);
  EXPECT_FALSE(r.Mensagem.isEmpty());
  EXPECT_EQ(conta("APAGARMASTER"), 0);
  EXPECT_EQ(conta("APAGAR"), 0);
  EXPECT_EQ(conta("RATEIODPLAPAGAR"), 0);
  m.Parcelas[0].Rateios[0].Obs = QStringLiteral("CAFÉ");
  ASSERT_TRUE(GravaAPagarMaster(*db, m, nullptr).ok());
  EXPECT_EQ(db->scalar("SELECT OBS FROM RATEIODPLAPAGAR").asString(), QStringLiteral("CAFÉ"));
}

TEST_F(APagarMasterBanco, AlteracaoTrocaDuplicatasERateiosEmUmaGravacao) {
  TAPagarMaster m = documento("300.00");
  m.Parcelas.push_back(duplicata("NF5000", "100.00", {"100.00"}));
  m.Parcelas.push_back(duplicata("NF5000", "200.00", {"150.00", "50.00"}));
  ASSERT_TRUE(GravaAPagarMaster(*db, m, nullptr).ok());
  const TAPagarMaster lido = LeAPagarMaster(*db, m.CdAPagarMaster).value();
  TAPagarMaster novo = lido;
  // The key is noted before the erase, because afterwards index 0 is the instalment that used to
  // be second.
  const int apagada = novo.Parcelas[0].CdAPagar;
  novo.Parcelas.erase(novo.Parcelas.begin());
  novo.Parcelas[0].Rateios.pop_back();
  novo.Parcelas[0].Rateios[0].ValorLancamento = D("200.00");
  novo.Parcelas.push_back(duplicata("NF5000/B", "100.00", {"100.00"}));
  // The third argument is the document as it was read. The save compares the two by key: an
  // instalment missing from novo is deleted, one with a key is updated and one without a key is
  // inserted. A null pointer, as in the first save, means a new document.
  const TRetornoAPagar r = GravaAPagarMaster(*db, novo, &lido);
  ASSERT_TRUE(r.ok()) << r.Mensagem.toStdString();
  EXPECT_FALSE(LeAPagar(*db, apagada));
  EXPECT_EQ(conta("APAGAR"), 2);
  EXPECT_EQ(conta("RATEIODPLAPAGAR"), 2);
  EXPECT_EQ(db->scalar("SELECT TOTALITENSDPL FROM APAGAR WHERE CDAPAGAR = :K", {{"K", novo.Parcelas[0].CdAPagar}})
                .asDecimal(),
            D("200.00"));
}

TEST_F(APagarMasterBanco, DuplicataAlteradaEmOutraEstacaoRecusaAGravacao) {
  TAPagarMaster m = documento("100.00");
  m.Parcelas.push_back(duplicata("NF5000", "100.00", {"100.00"}));
  ASSERT_TRUE(GravaAPagarMaster(*db, m, nullptr).ok());
  const TAPagarMaster lido = LeAPagarMaster(*db, m.CdAPagarMaster).value();
  plat::Connection outra = plat::Connection::attach(db.options());
  TParcelaMasterLida la = LeParcelaMaster(outra, m.Parcelas[0].CdAPagar).value();
  // la keeps the values from before this change, which is why the same object serves further down
  // as a stale reading.
  ASSERT_TRUE(AlteraParcelaMaster(outra, la, "NF5000-X", Dia.addDays(3), 2).ok());
  TAPagarMaster novo = lido;
  novo.Parcelas[0].Vencimento = Dia.addDays(10);
  novo.Descricao = "OUTRA";
  const TRetornoAPagar r = GravaAPagarMaster(*db, novo, &lido);
  EXPECT_EQ(r.Resultado, TResultadoAPagar::Alterado);
  // The header was not touched by the other workstation, yet its new description is not saved
  // either: one changed instalment refuses the document as a whole.
  EXPECT_EQ(db->scalar("SELECT DESCRICAO FROM APAGARMASTER").asString(), "COMPRA DE MATERIAL");
  EXPECT_EQ(db->scalar("SELECT DTVENCIMENTO FROM APAGAR").asDate(), Dia.addDays(3));
  // The alteration dialog refuses an instalment changed since it was read, and empty fields.
  EXPECT_EQ(AlteraParcelaMaster(*db, la, "Y", Dia, 1).Resultado, TResultadoAPagar::Alterado);
  // A fresh reading is needed here, or the next two calls would be refused as Alterado before
  // their empty fields were looked at.
  la = LeParcelaMaster(*db, la.CdAPagar).value();
  EXPECT_EQ(AlteraParcelaMaster(*db, la, "", Dia, 1).Mensagem, MensagemCamposMaster());
  EXPECT_EQ(AlteraParcelaMaster(*db, la, "Y", Dia, std::nullopt).Resultado, TResultadoAPagar::Invalido);
}

TEST_F(APagarMasterBanco, AutorizacaoMudaSoADuplicataEscolhida) {
  TAPagarMaster m = documento("300.00");
  // The three instalments share number, date and amount, so the key alone tells them apart, and an
  // update by document number would show up as three authorised rows.
  for (int i = 0; i < 3; ++i) m.Parcelas.push_back(duplicata("NF5000", "100.00", {"100.00"}));
  ASSERT_TRUE(GravaAPagarMaster(*db, m, nullptr).ok());
  const TParcelaMasterLida p = LeParcelaMaster(*db, m.Parcelas[1].CdAPagar).value();
  const TAutorizacaoAPagar a = AutorizacaoAPagar(TTipoAutorizacao::Autorizar, m.CdAPagarMaster);
  EXPECT_EQ(a.Acao, 15);
  EXPECT_EQ(a.Historico, "AUTORIZOU PAGAMENTO DA CONTA A PAGAR Nº " + QString::number(m.CdAPagarMaster));
  EXPECT_EQ(AutorizacaoAPagar(TTipoAutorizacao::Pendente, 4).Historico, "MARCOU COMO PENDENTE A CONTA A PAGAR Nº 4");
  EXPECT_EQ(AutorizacaoAPagar(TTipoAutorizacao::Desautorizar, 4).Acao, 17);
  ASSERT_TRUE(AutorizaParcelaMaster(*db, p, TTipoAutorizacao::Autorizar, 1).ok());
  const auto linhas = db->query("SELECT CDAPAGAR, AUTORIZADO, CDUSUARIOAUTORIZOU FROM APAGAR ORDER BY CDAPAGAR");
  for (const auto& l : linhas) {
    const bool escolhida = l[0].asInt() == p.CdAPagar;
    EXPECT_EQ(l[1].asString(), escolhida ? "S" : "N");
    EXPECT_EQ(l[2].isNull(), !escolhida);
  }
  // A second authorisation from the state read before is refused; de-authorising clears the user.
  EXPECT_EQ(AutorizaParcelaMaster(*db, p, TTipoAutorizacao::Desautorizar, 1).Resultado, TResultadoAPagar::Alterado);
  ASSERT_TRUE(AutorizaParcelaMaster(*db, LeParcelaMaster(*db, p.CdAPagar).value(), TTipoAutorizacao::Desautorizar, 1).ok());
  EXPECT_TRUE(db->scalar("SELECT CDUSUARIOAUTORIZOU FROM APAGAR WHERE CDAPAGAR = :K", {{"K", p.CdAPagar}}).isNull());
}

TEST_F(APagarMasterBanco, RateioDoPagamentoPropoeORestoEConfereTrintaCentavos) {
  TParcelaMasterLida p = parcelaMaster();
  EXPECT_EQ(PropostaRateioQuitacao(D("100"), {}), D("100"));
  TRateioQuitacao a = rateio(1, "60.00");
  ASSERT_TRUE(GravaRateioQuitacao(*db, p, a).ok());
  EXPECT_GT(a.CdRateioQuitacao, 0);
  // The proposal is what is left to split: 100 - 60 = 40. With no rows yet it is the full value.
  EXPECT_EQ(PropostaRateioQuitacao(D("100"), LeRateiosQuitacao(*db, p.CdAPagar)), D("40"));
  TRateioQuitacao b = rateio(2, "39.60");
  ASSERT_TRUE(GravaRateioQuitacao(*db, p, b).ok());
  // 60.00 + 39.60 = 99.60 is 0.40 short of the 100.00 to pay. A split row may be saved while the
  // sum is still incomplete; the tolerance is applied when the payment is made.
  EXPECT_EQ(db->scalar("SELECT TOTALITENSQUITACAO FROM APAGAR").asDecimal(), D("99.60"));
  TRetornoAPagar r = QuitaAPagarMaster(*db, p, Dia, D("100.00"), 1);
  EXPECT_EQ(r.Mensagem, MensagemTotalRateioQuitacao());
  EXPECT_EQ(movimentos(), 0);
  EXPECT_FALSE(LeParcelaMaster(*db, p.CdAPagar)->Pago);
  // b already has its key, so this changes the stored row and the split stays at two. The new sum
  // of 99.75 is 0.25 short and passes. p was not read again after the split changed, and the
  // payment still accepts it.
  b.Valor = D("39.75");
  ASSERT_TRUE(GravaRateioQuitacao(*db, p, b).ok());
  EXPECT_EQ(LeRateiosQuitacao(*db, p.CdAPagar).size(), 2u);
  // Taken after the split is saved and before the payment. Saving split rows posts nothing, so
  // this is the state the reversal has to bring back.
  const auto antes = saldos();
  r = QuitaAPagarMaster(*db, p, Dia, D("100.00"), 1);
  ASSERT_TRUE(r.ok()) << r.Mensagem.toStdString();
  const auto linhas = db->query("SELECT TIPO, VALOR, NUMCONTACRED, CDLCTO, DESCRICAO, NUMCONTA FROM MOVIMENTO"
                                " WHERE DESCRICAO <> 'SALDO' ORDER BY CDMOVIMENTO");
  ASSERT_EQ(linhas.size(), 2u);
  EXPECT_EQ(linhas[0][1].asDecimal(), D("60"));
  EXPECT_EQ(linhas[0][2].asInt(), 1);
  EXPECT_EQ(linhas[1][1].asDecimal(), D("39.75"));
  EXPECT_EQ(linhas[1][2].asInt(), 2);
  EXPECT_EQ(linhas[1][3].asInt(), p.CdAPagar);
  EXPECT_EQ(linhas[1][4].asString(), "PGTO NF5000");
  EXPECT_TRUE(linhas[1][5].isNull());
  const TParcelaMasterLida paga = LeParcelaMaster(*db, p.CdAPagar).value();
  EXPECT_TRUE(paga.Pago);
  // The paid value is the one given to the payment, while the book gets the split rows, 99.75 in
  // all. The two may differ by up to the tolerance.
  EXPECT_EQ(paga.ValorPago, D("100"));
  EXPECT_EQ(paga.TotalItensQuitacao, D("99.75"));
  EXPECT_EQ(db->scalar("SELECT CDUSUARIOQUITOU FROM APAGAR").asInt(), 1);
  // A second payment and a change of the split of the paid instalment are refused.
  EXPECT_EQ(QuitaAPagarMaster(*db, p, Dia, D("100.00"), 1).Resultado, TResultadoAPagar::Alterado);
  // paga is a current reading, so here Alterado comes from the instalment being paid and not from
  // a stale state. Changing the split now would leave it at odds with the entries already posted
  // and with those of a later reversal.
  EXPECT_EQ(GravaRateioQuitacao(*db, paga, b).Resultado, TResultadoAPagar::Alterado);
  EXPECT_EQ(ApagaRateioQuitacao(*db, paga, b.CdRateioQuitacao).Resultado, TResultadoAPagar::Alterado);
  EXPECT_EQ(movimentos(), 2);
  // The reversal credits each split row on its own credit account: every balance as before.
  ASSERT_TRUE(EstornaAPagarMaster(*db, paga).ok());
  EXPECT_EQ(saldos(), antes);
  EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM MOVIMENTO WHERE TIPO = 'C' AND DESCRICAO = :T",
                       {{"T", QString("ESTORNO PGTO DPL Nº NF5000")}})
                .asInt(),
            2);
  const TParcelaMasterLida aberta = LeParcelaMaster(*db, p.CdAPagar).value();
  EXPECT_FALSE(aberta.Pago);
  EXPECT_TRUE(aberta.ValorPago.isZero());
  EXPECT_FALSE(aberta.DtPgto.isValid());
  EXPECT_EQ(aberta.TotalItensQuitacao, D("99.75"));  // the split stays for the next payment
  EXPECT_TRUE(db->scalar("SELECT CDUSUARIOQUITOU FROM APAGAR").isNull());
  // A second reversal from the same reading posts nothing.
  EXPECT_EQ(EstornaAPagarMaster(*db, paga).Resultado, TResultadoAPagar::Alterado);
  // Two debits from the payment and two credits from the reversal; the refused attempts added
  // none.
  EXPECT_EQ(movimentos(), 4);
}

TEST_F(APagarMasterBanco, SemRateioAteTrintaCentavosPagaSemLancar) {
  TParcelaMasterLida p = parcelaMaster("0.30");
  // With no split rows the sum is 0, and 0.30 is just within the tolerance. The instalment is
  // marked as paid with no entry in the book, since entries come from split rows.
  ASSERT_TRUE(QuitaAPagarMaster(*db, p, Dia, D("0.30"), 1).ok());
  EXPECT_EQ(movimentos(), 0);
  EXPECT_EQ(QuitaAPagarMaster(*db, parcelaMaster(), QDate(), D("1"), 1).Mensagem,
            "Digite a data do caixa e o valor pago");
}

TEST_F(APagarMasterBanco, DuasEstacoesPagamADuplicataUmaVez) {
  TParcelaMasterLida p = parcelaMaster();
  TRateioQuitacao a = rateio(1, "100.00");
  ASSERT_TRUE(GravaRateioQuitacao(*db, p, a).ok());
  plat::Connection outra = plat::Connection::attach(db.options());
  // The other workstation pays from a reading of its own, as user 2, while p still shows the
  // instalment open. The split has one row, so a payment posts one entry.
  ASSERT_TRUE(QuitaAPagarMaster(outra, LeParcelaMaster(outra, p.CdAPagar).value(), Dia, D("100"), 2).ok());
  EXPECT_EQ(QuitaAPagarMaster(*db, p, Dia, D("100"), 1).Resultado, TResultadoAPagar::Alterado);
  EXPECT_EQ(movimentos(), 1);
  const TParcelaMasterLida paga = LeParcelaMaster(*db, p.CdAPagar).value();
  ASSERT_TRUE(EstornaAPagarMaster(outra, LeParcelaMaster(outra, p.CdAPagar).value()).ok());
  EXPECT_EQ(EstornaAPagarMaster(*db, paga).Resultado, TResultadoAPagar::Alterado);
  EXPECT_EQ(movimentos(), 2);
}

TEST_F(APagarMasterBanco, DuplicataPagaNaoSeAlteraNemSeApaga) {
  TParcelaMasterLida p = parcelaMaster();
  TRateioQuitacao a = rateio(1, "100.00");
  ASSERT_TRUE(GravaRateioQuitacao(*db, p, a).ok());
  ASSERT_TRUE(QuitaAPagarMaster(*db, p, Dia, D("100"), 1).ok());
  const TAPagarMaster lido = LeAPagarMaster(*db, p.CdAPagarMaster).value();
  ASSERT_TRUE(lido.Parcelas[0].Pago);
  TAPagarMaster novo = lido;
  novo.Parcelas[0].Valor = D("90");
  EXPECT_EQ(GravaAPagarMaster(*db, novo, &lido).Resultado, TResultadoAPagar::Invalido);
  // Starts again from the document as read, so that the second refusal comes from removing the
  // paid instalment and not from the changed amount.
  novo = lido;
  novo.Parcelas.clear();
  EXPECT_EQ(GravaAPagarMaster(*db, novo, &lido).Resultado, TResultadoAPagar::Invalido);
  EXPECT_EQ(ApagaAPagarMaster(*db, p.CdAPagarMaster).Resultado, TResultadoAPagar::Invalido);
  EXPECT_EQ(conta("APAGARMASTER"), 1);
  // Open again, the header goes with its instalments, apportionment and split.
  ASSERT_TRUE(EstornaAPagarMaster(*db, LeParcelaMaster(*db, p.CdAPagar).value()).ok());
  ASSERT_TRUE(ApagaAPagarMaster(*db, p.CdAPagarMaster).ok());
  EXPECT_EQ(conta("APAGAR"), 0);
  EXPECT_EQ(conta("RATEIODPLAPAGAR"), 0);
  EXPECT_EQ(conta("RATEIOQUITACAODPL"), 0);
}
