// Money and the cash day between workstations: a day closed by one is refused to the other's
// receipts, reversals and payments, with nothing stored; two cashiers paying at once do not refuse
// each other; a third workstation closing the day while two cashiers pay back to back closes it
// every time, and nothing lands on it afterwards. On attachments of one embedded file, and through
// a server of the test's own.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "norvane/core/U_Globais.h"
#include "norvane/receivables/U_TravaCaixa.h"
#include "norvane/receivables/U_FechamentoCaixa.h"
#include "norvane/receivables/U_Recebimento.h"
#include "platform/data/Decimal.h"
#include "platform/db/DbError.h"
#include "platform/db/Statement.h"
#include "platform/db/Transaction.h"
#include "platform/db/testing/TestDatabase.h"
#include "platform/db/testing/TestServer.h"
#include "platform/sys/Clock.h"

using plat::Decimal;

namespace {

enum class Local { Embarcado, Servidor };

const QDate Dia(2024, 3, 20);

class CaixaEntreEstacoes : public ::testing::TestWithParam<Local> {
 protected:
  void SetUp() override {
    plat::ConnectionOptions o;
    if (GetParam() == Local::Servidor) {
      std::string porque;
      servidor_ = plat::test::TestServer::start(porque);
      if (!servidor_) GTEST_SKIP() << porque;
      o = servidor_->options();
    } else {
      local_ = std::make_unique<plat::test::TestDatabase>();
      o = local_->options();
    }
    opcoes_ = o;
    a = plat::Connection::attach(o);
    b = plat::Connection::attach(o);
    plat::Clock::set(Dia, QTime(10, 0));
    UsaRelacionamentoCliente = false;
    CdUsuarioLogado = 1;
    a.execute("INSERT INTO CAIXADIARIO (DATA, LANCADO) VALUES (:D, 'N')", {{"D", Dia}});
    a.execute("INSERT INTO CLIENTE (CDCLIENTE, NOME, VALORAFATURAR, VALORFATURADO) VALUES (7, 'SILVA', 0, 0)");
    a.execute("INSERT INTO FORMAPAG (CDFORMAPAG, DESCRICAO, TIPO) VALUES (1, 'DINHEIRO', 'D')");
    for (int n = 1; n <= 40; ++n) Nota(n, "10.00");
    cfg = LeConfigRecebimento(a);
  }
  void TearDown() override {
    a.close();
    b.close();
    plat::Clock::reset();
  }

  void Nota(int Cd, const char* Valor) {
    a.execute(
        "INSERT INTO NOTA (CDNOTA, CDCLIENTE, CDPEDIDOVENDA, DTNOTA, DTVENCIMENTO, VALOR, FALTA, PAGO, MONTA, ULTPGTO,"
        " JUROS, JUROSANT, JUROSTOTALPAGO) VALUES (:C, 7, :C, :D, :D, :V, :V, 'N', 'N', 0, 0, 0, 0)",
        {{"C", Cd}, {"D", Dia}, {"V", Decimal::fromString(Valor)}});
    a.execute("UPDATE CLIENTE SET VALORAFATURAR = VALORAFATURAR + :V WHERE CDCLIENTE = 7",
              {{"V", Decimal::fromString(Valor)}});
  }
  TPagamento Pagamento(plat::Connection& c, const Decimal& P) {
    TPagamento p;
    p.CdCliente = 7;
    p.CdFormaPag = 1;
    p.Formas = IdentificaFormasPagamento(c, "DINHEIRO");
    p.P = P;
    p.Data = Dia;
    p.Hora = QTime(10, 0);
    p.CdUsuario = 1;
    return p;
  }
  // Pays note Cd in full by document on the connection.
  TResultadoPagamento PagaNota(plat::Connection& c, int Cd) {
    const auto item = LeItem(c, 'N', Cd);
    if (!item) throw TItemAlterado();
    TItemRecebimento i = *item;
    TomaJurosDocumento(i, *item);
    return PagaPorDocumento(c, Pagamento(c, i.E.Falta), i, cfg);
  }
  long long Conta(const char* Sql) { return a.scalar(Sql).asInt(); }
  Decimal Valor(const char* Sql) { return a.scalar(Sql).asDecimal(); }

  std::unique_ptr<plat::test::TestServer> servidor_;
  std::unique_ptr<plat::test::TestDatabase> local_;
  plat::ConnectionOptions opcoes_;
  plat::Connection a, b;
  TConfigRecebimento cfg;
};

INSTANTIATE_TEST_SUITE_P(Locais, CaixaEntreEstacoes, ::testing::Values(Local::Embarcado, Local::Servidor),
                         [](const ::testing::TestParamInfo<Local>& p) {
                           return p.param == Local::Servidor ? std::string("Servidor") : std::string("Embarcado");
                         });

TEST_P(CaixaEntreEstacoes, DiaEncerradoPelaOutraEstacaoRecusaOPagamentoSemGravarNada) {
  // A read the note while the day was open; B closes the day; A pays with the day it read.
  const auto lido = LeItem(a, 'N', 1);
  ASSERT_TRUE(lido);
  ASSERT_EQ(EncerraCaixa(b, Dia, false), TResultadoEncerramento::Encerrado);
  const Decimal dinheiroDoDia = Valor("SELECT VALOREMDINHEIRO FROM CAIXADIARIO");
  TItemRecebimento i = *lido;
  TomaJurosDocumento(i, *lido);
  try {
    PagaPorDocumento(a, Pagamento(a, i.E.Falta), i, cfg);
    FAIL() << "a payment was stored on a closed day";
  } catch (const TCaixaFechado& e) {
    EXPECT_EQ(QString::fromStdString(e.what()), MensagemCaixaJaEncerrado(Dia));
  }
  TItens notas = NotasAbertasCliente(a, 7, cfg, Dia), nada;
  notas[0].E.Marca = "S";
  EXPECT_THROW(PagaPorCliente(a, Pagamento(a, Decimal(10)), notas, nada, cfg), TCaixaFechado);
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM RECEBIMENTO"), 0);
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM DINHEIRO"), 0);
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM NOTA WHERE PAGO = 'S'"), 0);
  EXPECT_EQ(Valor("SELECT VALORAFATURAR FROM CLIENTE WHERE CDCLIENTE = 7"), Decimal(400));
  EXPECT_EQ(Valor("SELECT VALOREMDINHEIRO FROM CAIXADIARIO"), dinheiroDoDia);
  EXPECT_EQ(Valor("SELECT COALESCE(RECEBIMENTO, 0) FROM CAIXADIARIO"), Decimal());
}

TEST_P(CaixaEntreEstacoes, EstornoDeRecebimentoDeDiaEncerradoERecusado) {
  const int rec = PagaNota(a, 1).CdRecebimento;
  ASSERT_EQ(EncerraCaixa(b, Dia, false), TResultadoEncerramento::Encerrado);
  EXPECT_THROW(EstornaRecebimento(a, rec, cfg, 0), TCaixaFechado);
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM RECEBIMENTO"), 1);
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM NOTA WHERE PAGO = 'S'"), 1);
  EXPECT_EQ(Valor("SELECT RECEBIMENTO FROM CAIXADIARIO"), Decimal(10));
}

TEST_P(CaixaEntreEstacoes, EncerramentoEsperaOPagamentoEmCursoEConta) {
  // A's payment holds the day; B's closing waits for it and then counts its money.
  std::atomic<int> resultado{-1};
  {
    plat::TransactionScope u(a);
    TravaCaixaAberto(a, Dia, TMomentoCaixa::Recebimentos);
    a.execute("INSERT INTO RECEBIMENTO (CDRECEBIMENTO, CDCLIENTE, VALORTOTAL, DTPAGAMENTO, DATA, PEDIDO) "
              "VALUES (900, 7, 10, :D, :D, 'N')",
              {{"D", Dia}});
    a.execute("INSERT INTO DINHEIRO (CDDINHEIRO, CDRECEBIMENTO, DATARECEBIMENTO, VALOR) VALUES (900, 900, :D, 10)",
              {{"D", Dia}});
    std::thread fecha([&] { resultado = int(EncerraCaixa(b, Dia, false)); });
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    EXPECT_EQ(resultado.load(), -1);  // still waiting
    u.commit();
    fecha.join();
  }
  EXPECT_EQ(resultado.load(), int(TResultadoEncerramento::Encerrado));
  EXPECT_EQ(Valor("SELECT VALOREMDINHEIRO FROM CAIXADIARIO"), Decimal(10));
}

TEST_P(CaixaEntreEstacoes, PagamentoQueEsperouOutroCaixaRodaDeNovoEGrava) {
  // B's unit holds the day and the customer; A's payment waits, meets the conflict and runs again.
  std::atomic<bool> pago{false};
  std::string erro;
  {
    plat::TransactionScope u(b);
    TravaCaixaAberto(b, Dia, TMomentoCaixa::Recebimentos);
    b.execute("UPDATE CLIENTE SET DTULTIMOMOV = :D WHERE CDCLIENTE = 7", {{"D", Dia}});
    std::thread paga([&] {
      try {
        PagaNota(a, 2);
        pago = true;
      } catch (const std::exception& e) {
        erro = e.what();
      }
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    u.commit();
    paga.join();
  }
  EXPECT_TRUE(pago.load()) << erro;
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM NOTA WHERE PAGO = 'S'"), 1);
  EXPECT_EQ(Valor("SELECT RECEBIMENTO FROM CAIXADIARIO"), Decimal(10));
}

TEST_P(CaixaEntreEstacoes, DoisCaixasAoMesmoTempoNaoSeRecusam) {
  // Each cashier pays notes of the same customer that the other does not: every payment is stored.
  std::atomic<int> recusas{0}, feitos{0};
  auto caixa = [&](plat::Connection& c, int Primeira) {
    for (int n = Primeira; n <= 40; n += 2) {
      try {
        PagaNota(c, n);
        ++feitos;
      } catch (const std::exception&) {
        ++recusas;
      }
    }
  };
  std::thread t1([&] { caixa(a, 1); });
  std::thread t2([&] { caixa(b, 2); });
  t1.join();
  t2.join();
  EXPECT_EQ(recusas.load(), 0);
  EXPECT_EQ(feitos.load(), 40);
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM NOTA WHERE PAGO = 'S'"), 40);
  EXPECT_EQ(Valor("SELECT RECEBIMENTO FROM CAIXADIARIO"), Decimal(400));
  EXPECT_EQ(Valor("SELECT VALORAFATURAR FROM CLIENTE WHERE CDCLIENTE = 7"), Decimal());
}

TEST_P(CaixaEntreEstacoes, AMesmaNotaPelosDoisCaixasUmaSoVez) {
  // The true "already paid": both read note 3, one pays it, the other is told and stores nothing.
  const auto lidoB = LeItem(b, 'N', 3);
  ASSERT_TRUE(lidoB);
  PagaNota(a, 3);
  TItemRecebimento i = *lidoB;
  TomaJurosDocumento(i, *lidoB);
  EXPECT_THROW(PagaPorDocumento(b, Pagamento(b, i.E.Falta), i, cfg), TItemAlterado);
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM RECEBIMENTO"), 1);
  EXPECT_EQ(Valor("SELECT RECEBIMENTO FROM CAIXADIARIO"), Decimal(10));
}

TEST_P(CaixaEntreEstacoes, PagamentoEmDinheiroDeDiaEncerradoERecusadoAsOutrasDatasPassam) {
  ASSERT_EQ(EncerraCaixa(b, Dia, false), TResultadoEncerramento::Encerrado);
  {
    plat::TransactionScope u(a);
    EXPECT_THROW(TravaCaixaDaData(a, Dia), TCaixaFechado);
  }
  plat::TransactionScope u(a);
  EXPECT_NO_THROW(TravaCaixaDaData(a, Dia.addDays(1)));  // no cash day on that date
}

TEST_P(CaixaEntreEstacoes, EncerramentoNoMeioDeDoisCaixasOcupadosFechaSempreENadaEntraDepois) {
  // Notes of 1,00 enough for every payment of the run.
  constexpr int Notas = 4000;
  {
    plat::TransactionScope u(a);
    plat::Statement insere = a.prepare(
        "INSERT INTO NOTA (CDNOTA, CDCLIENTE, CDPEDIDOVENDA, DTNOTA, DTVENCIMENTO, VALOR, FALTA, PAGO, MONTA, ULTPGTO,"
        " JUROS, JUROSANT, JUROSTOTALPAGO) VALUES (:C, 7, :C, :D, :D, 1, 1, 'N', 'N', 0, 0, 0, 0)");
    for (int n = 1001; n < 1001 + Notas; ++n) insere.set("C", n).set("D", Dia).execute();
    a.execute("UPDATE CLIENTE SET VALORAFATURAR = VALORAFATURAR + :V WHERE CDCLIENTE = 7", {{"V", Notas}});
    u.commit();
  }
  plat::Connection fecha = plat::Connection::attach(opcoes_);
  std::atomic<int> proxima{1001};
  std::atomic<bool> parar{false};
  std::atomic<int> pagos{0}, recusados{0};
  std::vector<std::string> erros[2];
  // A cashier pays one note after the other on the day open when it pays, with no pause between.
  auto caixa = [&](plat::Connection& c, std::vector<std::string>& Erros) {
    while (!parar) {
      const auto dia = CaixaAberto(c);
      if (!dia) continue;
      const int n = proxima++;
      if (n >= 1001 + Notas) return;
      try {
        const auto item = LeItem(c, 'N', n);
        if (!item) throw TItemAlterado();
        TItemRecebimento i = *item;
        TomaJurosDocumento(i, *item);
        TPagamento p = Pagamento(c, i.E.Falta);
        p.Data = *dia;
        PagaPorDocumento(c, p, i, cfg);
        ++pagos;
      } catch (const TCaixaFechado&) {
        ++recusados;  // the day closed between the read and the payment: nothing stored
      } catch (const std::exception& e) {
        Erros.push_back(e.what());
      }
    }
  };
  std::thread t1([&] { caixa(a, erros[0]); });
  std::thread t2([&] { caixa(b, erros[1]); });
  constexpr int Dias = 10;
  std::vector<TResultadoEncerramento> resultados;
  std::vector<int> pagosAntes;
  for (int r = 0; r < Dias; ++r) {
    const QDate dia = Dia.addDays(r);
    if (r > 0) fecha.execute("INSERT INTO CAIXADIARIO (DATA, LANCADO) VALUES (:D, 'N')", {{"D", dia}});
    const int antes = pagos.load();
    const auto limite = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (pagos.load() < antes + 20 && std::chrono::steady_clock::now() < limite)
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    pagosAntes.push_back(pagos.load() - antes);
    resultados.push_back(EncerraCaixa(fecha, dia, false));
  }
  parar = true;
  t1.join();
  t2.join();
  for (const auto& e : erros) EXPECT_TRUE(e.empty()) << e.front();
  for (int r = 0; r < Dias; ++r) {
    const QDate dia = Dia.addDays(r);
    SCOPED_TRACE(dia.toString("dd/MM/yyyy").toStdString());
    EXPECT_EQ(resultados[r], TResultadoEncerramento::Encerrado);
    EXPECT_GE(pagosAntes[r], 20);  // the cashiers were paying when the closing came
    // What the closing stored is what the day holds now: nothing came in after it.
    const plat::Record d =
        *a.queryOne("SELECT LANCADO, VALOREMDINHEIRO, RECEBIMENTO FROM CAIXADIARIO WHERE DATA = :D", {{"D", dia}});
    EXPECT_EQ(d[0].asString(), "S");
    EXPECT_EQ(d[1].asDecimal(), CalculaTotaisCaixa(a, dia).VALOREMDINHEIRO);
    EXPECT_EQ(d[2].asDecimal(),
              a.scalar("SELECT COALESCE(SUM(VALORTOTAL), 0) FROM RECEBIMENTO WHERE DATA = :D", {{"D", dia}}).asDecimal());
    EXPECT_GT(d[1].asDecimal(), Decimal());
  }
  // Every payment is on a day, whole: as many notes paid as receipts, the customer's balance with them.
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM RECEBIMENTO"), pagos.load());
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM NOTA WHERE PAGO = 'S'"), pagos.load());
  EXPECT_EQ(Valor("SELECT VALORAFATURAR FROM CLIENTE WHERE CDCLIENTE = 7"), Decimal(400 + Notas - pagos.load()));
  fecha.close();
}

}  // namespace
