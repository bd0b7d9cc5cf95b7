// What a receipt of open items costs:
//  (a) the first screen of a customer: its open notes and duplicates listed with the automatic
//      interest, on a database of 100,000 notes and 100,000 duplicates (2,000 customers with 50 of
//      each): meant to stay under 50 ms;
//  (b) a payment by customer settling 20 notes in one unit, against the same statements written by
//      hand in one transaction: the counter "razao" (routine / by hand) is meant to stay at most 1.3;
//  (c) the reversal of that payment against its statements by hand: "razao" at most 1.3;
//  (d) the search of open notes and duplicates by the beginning of their number.
#include <benchmark/benchmark.h>

#include <QDate>
#include <QElapsedTimer>

#include "norvane/receivables/U_Recebimento.h"
#include "platform/data/Decimal.h"
#include "platform/db/Statement.h"
#include "platform/db/Transaction.h"
#include "platform/db/testing/TestDatabase.h"
#include "platform/sys/Clock.h"

namespace {

using plat::Decimal;

const QDate kHoje(2024, 3, 20);
constexpr int kClientes = 2000;
constexpr int kPorCliente = 50;  // notes and duplicates of each customer
constexpr int kItensPagos = 20;

// Customers 1..Clientes, each with PorCliente open notes (due on days spread over the last months)
// and PorCliente open duplicates of 10 outgoing bills; the cash day kHoje open.
void Semeia(plat::Connection& c, int Clientes) {
  c.execute("UPDATE CONFIGURACAO SET CALCULOJUROSAUTOMATICO = 'S', JUROSDUPLPEDIDO = 2");
  c.execute("INSERT INTO FORMAPAG (CDFORMAPAG, DESCRICAO, TIPO) VALUES (1, 'DINHEIRO', 'D')");
  c.execute("INSERT INTO CAIXADIARIO (DATA, LANCADO, RECEBIMENTO, JUROS, DESCONTO) VALUES (:D, 'N', 0, 0, 0)",
            {{"D", kHoje}});
  c.executeRaw(QStringLiteral(
                   "EXECUTE BLOCK AS DECLARE C INTEGER = 1; DECLARE N INTEGER; DECLARE F INTEGER; BEGIN"
                   " WHILE (C <= %1) DO BEGIN"
                   "  INSERT INTO CLIENTE (CDCLIENTE, NOME, VALORAFATURAR, VALORFATURADO) VALUES (:C, 'CLIENTE ' || :C,"
                   "   %2 * 100, %2 * 100);"
                   "  N = 0; WHILE (N < %2) DO BEGIN"
                   "   INSERT INTO NOTA (CDNOTA, CDCLIENTE, CDPEDIDOVENDA, DTNOTA, DTVENCIMENTO, VALOR, FALTA, PAGO, MONTA,"
                   "    ULTPGTO, JUROS, JUROSANT, JUROSTOTALPAGO) VALUES (:C * 100 + :N, :C, :C * 100 + :N,"
                   "    DATEADD(-:N - 40 DAY TO DATE '2024-03-20'), DATEADD(-:N - 10 DAY TO DATE '2024-03-20'), 100, 100,"
                   "    'N', 'N', 0, 0, 0, 0);"
                   "   N = N + 1; END"
                   "  F = 0; WHILE (F < 10) DO BEGIN"
                   "   INSERT INTO FATURA (CDFATURA, CDCLIENTE, SAI, VALOR, FALTA) VALUES (:C * 10 + :F, :C, 'S', 500, 500);"
                   "   N = 0; WHILE (N < %2 / 10) DO BEGIN"
                   "    INSERT INTO DUPLICATADAFATURA (CDDUPLICATADAFATURA, CDFATURA, NUMDUPLICATA, VALOR, DTVENCIMENTO,"
                   "     FALTA, PAGO, ACAO, ULTPGTO, JUROS, JUROSANT, JUROSTOTALPAGO, DESPCARTORIO, OUTRASDESPAS) VALUES"
                   "     ((:C * 10 + :F) * 10 + :N, :C * 10 + :F, (:C * 10 + :F) || '/' || (:N + 1), 100,"
                   "     DATEADD(:N * 30 - 60 DAY TO DATE '2024-03-20'), 100, 'N', 'N', 0, 0, 0, 0, 0, 0);"
                   "    N = N + 1; END"
                   "   F = F + 1; END"
                   "  C = C + 1; END"
                   " END")
                   .arg(Clientes)
                   .arg(kPorCliente)
                   .toStdString());
  c.executeRaw("SET STATISTICS INDEX IDX_NOTA_CLIENTE");
  c.executeRaw("SET STATISTICS INDEX IDX_FATURA_CLIENTE");
  c.executeRaw("SET STATISTICS INDEX IDX_DUPLICATADAFATURA_FATURA");
}

void BM_PrimeiraTelaDoCliente(benchmark::State& state) {
  plat::test::TestDatabase db;
  Semeia(*db, kClientes);
  const TConfigRecebimento config = LeConfigRecebimento(*db);
  int cliente = 1;
  for (auto _ : state) {
    const TItens notas = NotasAbertasCliente(*db, cliente, config, kHoje);
    const TItens dupls = DuplicatasAbertasCliente(*db, cliente, config, kHoje);
    benchmark::DoNotOptimize(notas.size() + dupls.size());
    cliente = cliente % kClientes + 1;
  }
  state.counters["notas"] = double(db->scalar("SELECT COUNT(*) FROM NOTA").asInt());
  state.counters["duplicatas"] = double(db->scalar("SELECT COUNT(*) FROM DUPLICATADAFATURA").asInt());
}
BENCHMARK(BM_PrimeiraTelaDoCliente)->Unit(benchmark::kMillisecond);

// The cashier's search by the beginning of a number over the same 100,000 notes and duplicates:
// an order number ("1234" gives 1234, 12340 to 12349 and 123400 to 123449) and a duplicate number ("1234/"
// gives that bill's five duplicates); meant to stay under 50 ms.
void BM_BuscaPorNumero(benchmark::State& state) {
  static plat::test::TestDatabase db;
  static const bool semeado = (Semeia(*db, kClientes), true);
  benchmark::DoNotOptimize(semeado);
  const TConfigRecebimento config = LeConfigRecebimento(*db);
  const bool notas = state.range(0) == 0;
  std::size_t achados = 0;
  for (auto _ : state) {
    achados = notas ? NotasPorNumero(*db, QStringLiteral("1234"), config, kHoje).size()
                    : DuplicatasPorNumero(*db, QStringLiteral("1234/"), config, kHoje).size();
    benchmark::DoNotOptimize(achados);
  }
  if (achados != (notas ? 61u : 5u)) state.SkipWithError("unexpected rows");
  state.SetLabel(notas ? "order number" : "duplicate number");
}
BENCHMARK(BM_BuscaPorNumero)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The customer's first 20 notes marked, as the chooser leaves them, and the payment of their sum.
struct TCena {
  TItens Notas, Duplicatas;
  TPagamento Pagamento;
};

TCena Prepara(plat::Connection& c, const TConfigRecebimento& Config) {
  TCena s;
  s.Notas = NotasAbertasCliente(c, 1, Config, kHoje);
  for (int i = 0; i < kItensPagos; ++i) s.Notas[std::size_t(i)].E.Marca = QStringLiteral("S");
  // Only the marked notes are in the payment: the others stay as they are.
  s.Notas.resize(kItensPagos);
  s.Pagamento.JurosAutomaticos = TomaJurosPorCliente(s.Notas, s.Duplicatas);
  s.Pagamento.CdCliente = 1;
  s.Pagamento.CdFormaPag = 1;
  s.Pagamento.Formas.Dinheiro = true;
  s.Pagamento.Formas.N = 1;
  for (const auto& n : s.Notas) s.Pagamento.P += n.E.Falta;
  s.Pagamento.Data = kHoje;
  s.Pagamento.Hora = QTime(10, 0);
  s.Pagamento.CdUsuario = 1;
  return s;
}

// The customer's notes and balances back as seeded; the receipts gone.
void Restaura(plat::Connection& c) {
  plat::TransactionScope t(c);
  c.execute("DELETE FROM ITENSRECEBIMENTO");
  c.execute("DELETE FROM DINHEIRO");
  c.execute("DELETE FROM RECEBIMENTO");
  c.execute("UPDATE NOTA SET FALTA = 100, PAGO = 'N', MONTA = 'N', ULTPGTO = 0, DTULTPGTO = NULL, DTULTPGTO1 = NULL,"
            " JUROS = 0, JUROSANT = 0, DTCALCJUROS = NULL, JUROSTOTALPAGO = 0 WHERE CDCLIENTE = 1");
  c.execute("UPDATE CLIENTE SET VALORAFATURAR = 5000, VALORFATURADO = 5000 WHERE CDCLIENTE = 1");
  c.execute("UPDATE CAIXADIARIO SET RECEBIMENTO = 0, JUROS = 0, DESCONTO = 0");
  t.commit();
}

// The statements of the payment of the scene, written out in one transaction.
void PagaAMao(plat::Connection& c, TCena& s) {
  plat::TransactionScope t(c);
  const TPagamento& p = s.Pagamento;
  const int rec = int(c.execute("EXECUTE PROCEDURE INCREMENTA_RECEBIMENTO").outputs["CODIGO"].asInt());
  const plat::Value dtMov = c.scalar("SELECT DTULTIMOMOV FROM CLIENTE WHERE CDCLIENTE = :C", {{"C", p.CdCliente}});
  c.execute("INSERT INTO RECEBIMENTO (CDRECEBIMENTO, CDCLIENTE, CDFORMAPAG, VALORTOTAL, DTPAGAMENTO, DATA, HORA,"
            " CDUSUARIO, PEDIDO, VALOREMDINHEIRO, DESCONTO, JUROS, VALORSEMACERTO, DTULTIMOMOVCLIENTE) VALUES (:CD,"
            " :CLI, 1, :VT, :DT, :DT, :HORA, 1, 'N', :VT, 0, :J, :VT, :DTMOV)",
            {{"CD", rec}, {"CLI", p.CdCliente}, {"VT", p.P}, {"DT", p.Data}, {"HORA", p.Hora},
             {"J", p.JurosAutomaticos}, {"DTMOV", dtMov}});
  const int din = int(c.execute("EXECUTE PROCEDURE SP_GEN_DINHEIRO_ID").outputs["ID"].asInt());
  c.execute("INSERT INTO DINHEIRO (CDDINHEIRO, CDRECEBIMENTO, DATARECEBIMENTO, VALOR) VALUES (:K, :R, :D, :V)",
            {{"K", din}, {"R", rec}, {"D", p.Data}, {"V", p.P}});
  Decimal total;
  for (const auto& n : s.Notas) {
    c.queryOne("SELECT FALTA, PAGO, ULTPGTO, DTULTPGTO, DTULTPGTO1, JUROS, JUROSANT, DTCALCJUROS, JUROSTOTALPAGO, MONTA"
               " FROM NOTA WHERE CDNOTA = :C WITH LOCK",
               {{"C", n.Codigo}});
    c.execute("UPDATE NOTA SET FALTA = 0, PAGO = 'S', ULTPGTO = :U, DTULTPGTO = :DT, DTULTPGTO1 = NULL, JUROS = 0,"
              " JUROSANT = :J, DTCALCJUROS = :DT, JUROSTOTALPAGO = :J, MONTA = 'I' WHERE CDNOTA = :C",
              {{"U", n.E.Falta}, {"DT", p.Data}, {"J", n.E.Juros}, {"C", n.Codigo}});
    const int cd = int(c.execute("EXECUTE PROCEDURE INCREMENTA_ITENSRECEBIMENTO").outputs["CODIGO"].asInt());
    c.execute("INSERT INTO ITENSRECEBIMENTO (CDITEMRECEBIMENTO, CDRECEBIMENTO, CDNOTA, VALOR, VALORREAL, FALTA, PAGO,"
              " ULTPGTO, JUROS, JUROSANT, JUROSTOTALPAGO, MARCA, ABATIDO) VALUES (:CD, :R, :N, :V, :V, 100, 'N', 0, 0,"
              " 0, 0, 'N', :V)",
              {{"CD", cd}, {"R", rec}, {"N", n.Codigo}, {"V", n.E.Falta}});
    total += n.E.Falta;
  }
  c.execute("UPDATE CLIENTE SET VALORAFATURAR = VALORAFATURAR - :N, VALORFATURADO = VALORFATURADO - 0,"
            " DTULTIMOMOV = :D WHERE CDCLIENTE = :C",
            {{"N", total}, {"D", p.Data}, {"C", p.CdCliente}});
  c.execute("UPDATE CAIXADIARIO SET RECEBIMENTO = COALESCE(RECEBIMENTO, 0) + :R, JUROS = COALESCE(JUROS, 0) + :J,"
            " DESCONTO = COALESCE(DESCONTO, 0) + 0 WHERE DATA = :D AND LANCADO = 'N'",
            {{"R", p.P}, {"J", p.JurosAutomaticos}, {"D", p.Data}});
  c.execute("DELETE FROM AVISO WHERE CDCLIENTE = :C", {{"C", p.CdCliente}});
  t.commit();
}

double Segundos(const QElapsedTimer& t) { return double(t.nsecsElapsed()) / 1e9; }

void BM_PagamentoDe20Itens(benchmark::State& state) {
  plat::test::TestDatabase db;
  Semeia(*db, 100);
  const TConfigRecebimento config = LeConfigRecebimento(*db);
  double rotina = 0, aMao = 0;
  for (auto _ : state) {
    Restaura(*db);
    TCena s = Prepara(*db, config);
    QElapsedTimer t;
    t.start();
    benchmark::DoNotOptimize(PagaPorCliente(*db, s.Pagamento, s.Notas, s.Duplicatas, config).CdRecebimento);
    const double r = Segundos(t);
    rotina += r;
    state.SetIterationTime(r);
    Restaura(*db);
    s = Prepara(*db, config);
    t.restart();
    PagaAMao(*db, s);
    aMao += Segundos(t);
  }
  state.counters["razao"] = aMao > 0 ? rotina / aMao : 0;
}
BENCHMARK(BM_PagamentoDe20Itens)->UseManualTime()->Unit(benchmark::kMillisecond);

// The statements of a reversal without service orders, written out in one transaction.
void EstornaAMao(plat::Connection& c, int Rec) {
  plat::TransactionScope t(c);
  const auto r = c.queryOne("SELECT DATA, VALORTOTAL, JUROS, DESCONTO FROM RECEBIMENTO WHERE CDRECEBIMENTO = :R WITH LOCK",
                            {{"R", Rec}});
  c.execute("EXECUTE PROCEDURE EXTORNA_RECEBIMENTO :PCDREC", {{"PCDREC", Rec}});
  c.queryOne("SELECT COUNT(*) FROM PONTCLIENTE WHERE CDLANCAMENTO = :R AND CDPONTEVENTO BETWEEN 4 AND 4", {{"R", Rec}});
  c.execute("UPDATE CAIXADIARIO SET RECEBIMENTO = COALESCE(RECEBIMENTO, 0) - :R, JUROS = COALESCE(JUROS, 0) - :J,"
            " DESCONTO = COALESCE(DESCONTO, 0) - :DS WHERE DATA = :D AND LANCADO = 'N'",
            {{"R", (*r)[1].asDecimal()}, {"J", (*r)[2].asDecimal()}, {"DS", (*r)[3].asDecimal()}, {"D", (*r)[0].asDate()}});
  t.commit();
}

void BM_EstornoDe20Itens(benchmark::State& state) {
  plat::test::TestDatabase db;
  Semeia(*db, 100);
  const TConfigRecebimento config = LeConfigRecebimento(*db);
  double rotina = 0, aMao = 0;
  for (auto _ : state) {
    Restaura(*db);
    TCena s = Prepara(*db, config);
    int rec = PagaPorCliente(*db, s.Pagamento, s.Notas, s.Duplicatas, config).CdRecebimento;
    QElapsedTimer t;
    t.start();
    benchmark::DoNotOptimize(EstornaRecebimento(*db, rec, config, 0));
    const double r = Segundos(t);
    rotina += r;
    state.SetIterationTime(r);
    Restaura(*db);
    s = Prepara(*db, config);
    rec = PagaPorCliente(*db, s.Pagamento, s.Notas, s.Duplicatas, config).CdRecebimento;
    t.restart();
    EstornaAMao(*db, rec);
    aMao += Segundos(t);
  }
  state.counters["razao"] = aMao > 0 ? rotina / aMao : 0;
}
BENCHMARK(BM_EstornoDe20Itens)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
