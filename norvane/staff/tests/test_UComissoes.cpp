// The commission rows on a real database: the split to the cent, the base-row key inside the
// writer's unit, the cascade of a base row's shares and the refusal to remove a paid share.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "norvane/staff/UComissoes.h"
#include "platform/data/Decimal.h"
#include "platform/db/DbError.h"
#include "platform/db/Transaction.h"
#include "platform/db/testing/TestDatabase.h"

using plat::Decimal;

namespace {

Decimal Dec(const char* t) { return Decimal::fromString(t); }

class UComissoes : public ::testing::Test {
 protected:
  plat::test::TestDatabase banco;
  plat::Connection& Banco() { return banco.connection(); }
  long long Conta(const std::string& Sql) { return Banco().scalar(Sql).asInt(); }
  // The employees the shares belong to (the database refuses a share of nobody).
  void SetUp() override {
    for (int cd : {1, 2, 3})
      Banco().execute("INSERT INTO FUNCIONARIO (CDFUNC, NOME) VALUES (:C, 'MECANICO')", {{"C", cd}});
  }

  int Base(int NumOS, std::optional<int> Item, const char* Valor = "100") {
    TServicoEfetuado s;
    s.DTSERVICO = QDate(2026, 12, 14);
    s.DESCRICAO = QStringLiteral("TROCA DE OLEO");
    s.NUMORDEMSERVICO = NumOS;
    s.CDSERVICO = 1;
    s.CDITEMORDEMSERVICO = Item;
    s.VALSERVICO = Dec(Valor);
    s.VALCOMISSAO = Dec(Valor);
    return GravaServicosEfetuados(Banco(), s);
  }
};

}  // namespace

TEST_F(UComissoes, DivisaoCortaNoCentavoEAUltimaParteLevaOResto) {
  struct Caso {
    const char* Total;
    int N;
    const char* Parte;
    const char* Ultima;
  } casos[] = {{"100.00", 3, "33.33", "33.34"}, {"10.00", 4, "2.50", "2.50"}, {"0.05", 2, "0.02", "0.03"},
               {"99.99", 1, "99.99", "99.99"},  {"0.02", 3, "0.00", "0.02"},  {"200.00", 6, "33.33", "33.35"}};
  for (const Caso& c : casos) {
    const std::vector<Decimal> partes = DivideComissao(Dec(c.Total), c.N);
    ASSERT_EQ(int(partes.size()), c.N) << c.Total;
    Decimal soma;
    for (std::size_t i = 0; i < partes.size(); ++i) {
      EXPECT_EQ(partes[i], Dec(i + 1 < partes.size() ? c.Parte : c.Ultima)) << c.Total << " / " << c.N << " #" << i;
      soma += partes[i];
    }
    EXPECT_EQ(soma, Dec(c.Total));
  }
  EXPECT_TRUE(DivideComissao(Dec("10"), 0).empty());
}

TEST_F(UComissoes, ComissaoDaTaxaArredondaMeioParaCima) {
  EXPECT_EQ(ValorComissao(Dec("80.00"), Dec("10.000")), Dec("8.00"));
  EXPECT_EQ(ValorComissao(Dec("33.50"), Dec("15.000")), Dec("5.03"));  // 5.025
  EXPECT_EQ(ValorComissao(Dec("10.10"), Dec("12.500")), Dec("1.26"));  // 1.2625
  EXPECT_EQ(ValorComissao(Dec("0.00"), Dec("12.500")), Dec("0"));
}

TEST_F(UComissoes, BaseComPartesGravadasESomaDeTresFuncionarios) {
  plat::TransactionScope u(Banco());
  const int a = Base(7, 70);
  const int b = Base(7, 71);
  EXPECT_EQ(b, a + 1);
  EXPECT_EQ(GravaComissaoServico(Banco(), a, {1, 2, 3}, Dec("100.00")),
            (std::vector<Decimal>{Dec("33.33"), Dec("33.33"), Dec("33.34")}));
  EXPECT_TRUE(GravaComissaoServico(Banco(), b, {}, Dec("50")).empty());
  u.commit();
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM COMISSAOSERVICOEFETUADO WHERE PAGO = 'N'"), 3);
  EXPECT_EQ(Banco().scalar("SELECT SUM(VALOR) FROM COMISSAOSERVICOEFETUADO").asDecimal(), Dec("100.00"));
  EXPECT_EQ(Conta("SELECT COUNT(DISTINCT CDCOMISSAOSERVICO) FROM COMISSAOSERVICOEFETUADO"), 3);
}

TEST_F(UComissoes, ApagarBaseLevaAsPartesMasParteNuncaPagaSai) {
  const int a = Base(7, 70);
  GravaComissaoServico(Banco(), a, {1, 2}, Dec("10"));
  const int b = Base(7, 71);
  GravaComissaoServico(Banco(), b, {1, 2, 3}, Dec("30"));
  // A row of another writer with the same number (a delivery manifest) is not the order's.
  const int manifesto = Base(7, std::nullopt);
  // Deleting a base row leaves no share of it behind.
  Banco().execute("DELETE FROM SERVICOSEFETUADOS WHERE CDSERVICOEFETUADO = :C", {{"C", a}});
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM COMISSAOSERVICOEFETUADO"), 3);
  // One paid share among three: neither the share nor its base row can go, even by the cascade.
  Banco().execute("UPDATE COMISSAOSERVICOEFETUADO SET PAGO = 'S', DTPGTO = '2026-12-14' WHERE CDFUNC = 2");
  EXPECT_TRUE(TemComissaoPagaDaOS(Banco(), 7));
  try {
    ApagaServicosEfetuadosDaOS(Banco(), 7, MensagemComissaoPagaAlterar);
    ADD_FAILURE() << "a paid share was removed";
  } catch (const EComissaoPaga& e) {
    EXPECT_EQ(QString::fromUtf8(e.what()), MensagemComissaoPagaAlterar);
  }
  try {
    Banco().execute("DELETE FROM SERVICOSEFETUADOS WHERE CDSERVICOEFETUADO = :C", {{"C", b}});
    ADD_FAILURE() << "the cascade removed a paid share";
  } catch (const plat::DbError& e) {
    EXPECT_NE(std::string(e.what()).find("Esta Comissão já foi paga"), std::string::npos) << e.what();
  }
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM COMISSAOSERVICOEFETUADO"), 3);
  // Unpaid again (by hand): the order's rows go, the manifest's row stays.
  Banco().execute("UPDATE COMISSAOSERVICOEFETUADO SET PAGO = 'N'");
  EXPECT_EQ(ApagaServicosEfetuadosDaOS(Banco(), 7, MensagemComissaoPagaApagar), 1);
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM COMISSAOSERVICOEFETUADO"), 0);
  EXPECT_EQ(Banco().scalar("SELECT CDSERVICOEFETUADO FROM SERVICOSEFETUADOS").asInt(), manifesto);
}

// Two workstations that read the same largest key: the second insert clashes once the first is
// stored, and its unit, run again, takes the next key.
TEST_F(UComissoes, DuasEstacoesComAMesmaChaveAOutraRodaDeNovo) {
  plat::Connection outra = plat::Connection::attach(banco.options());
  std::atomic<bool> inseriu{false};
  std::thread estacao([&] {
    plat::TransactionScope u(outra);
    TServicoEfetuado s;
    s.DESCRICAO = QStringLiteral("OUTRA ESTACAO");
    GravaServicosEfetuados(outra, s);
    inseriu = true;
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    u.commit();
  });
  while (!inseriu) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  int tentativas = 0, chave = 0;
  for (;;) {
    ++tentativas;
    try {
      plat::TransactionScope u(Banco());
      chave = Base(9, 90);
      u.commit();
      break;
    } catch (const EChaveServicoEfetuado&) {
      ASSERT_LT(tentativas, 3);
    }
  }
  estacao.join();
  EXPECT_EQ(tentativas, 2);
  EXPECT_EQ(chave, 2);
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM SERVICOSEFETUADOS"), 2);
}
