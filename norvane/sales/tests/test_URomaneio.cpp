// The delivery manifest's routines on a database of their own: the bill choice with its product
// lines, weights and totals (whole quantities half to even, a stale mark, unmarking all, a bill
// taken by another manifest meanwhile), deleting a manifest, the delivery marks with their
// commissions, the paid-duplicate warning and the bill reversal.
#include <gtest/gtest.h>

#include <QDate>
#include <atomic>
#include <chrono>
#include <thread>

#include "norvane/sales/URomaneio.h"
#include "norvane/staff/UComissoes.h"
#include "platform/db/Transaction.h"
#include "platform/db/testing/TestDatabase.h"

namespace {

using plat::Decimal;

// Amounts are given as text so the expected values are exact decimals; a double such as 8.60 would
// bring a binary rounding error into the comparisons.
Decimal Dec(const char* t) { return Decimal::fromString(t); }

// googletest builds a new fixture object for each test, so each one gets its own database and can
// reuse the same fixed keys without clashing. The helpers insert rows straight by SQL, so the
// manifest routines run only where a test calls them.
class URomaneioTeste : public ::testing::Test {
 protected:
  plat::test::TestDatabase banco;
  // Must stay declared after banco: members are initialised in declaration order, and this
  // reference is taken from the database object.
  plat::Connection& c = banco.connection();

  void SetUp() override {
    c.execute("INSERT INTO VEICULOROMANEIO (CDVEICULO, PLACA, MODELO, MOTORISTA) VALUES (1, 'ABC-1234', 'BAU', 'JOSE')");
    Romaneio(1);
    Produto(10, "PARAFUSO", "2.00", "1.50", "1.00");
    Produto(11, "PORCA", "3.00", "0.50", "0.25");
    // The 500 already invoiced is the base for the reversal test, which expects 400 once the bill
    // of 100 is undone.
    c.execute("INSERT INTO CLIENTE (CDCLIENTE, NOME, VALORFATURADO) VALUES (1, 'MARIA DA SILVA SANTOS', 500)");
    // The salesmen the delivery commissions go to.
    for (int f : {7, 8}) c.execute("INSERT INTO FUNCIONARIO (CDFUNC, NOME) VALUES (:F, 'VENDEDOR')", {{"F", f}});
  }

  void Romaneio(int Cd) {
    c.execute("INSERT INTO ROMANEIO (CDROMANEIO, DTMONTAGEM, CDVEICULO) VALUES (:C, CURRENT_DATE, 1)", {{"C", Cd}});
  }
  // NUMORIGINAL is derived from the key, N10 for product 10. The two stock columns start at
  // different values, 100 and 50, so a test can tell which of them a routine moved.
  void Produto(int Cd, const char* Descricao, const char* Preco, const char* PesoBruto, const char* PesoLiq) {
    c.execute(
        "INSERT INTO PRODUTO (CDPRODUTO, DESCRICAO, NUMORIGINAL, PRECOVENDA, PESOBRUTO, PESOLIQ, ESTOQUEPREVISTO, "
        "ESTMEDIO) VALUES (:C, :D, :N, :P, :B, :L, 100, 50)",
        {{"C", Cd}, {"D", Descricao}, {"N", QStringLiteral("N%1").arg(Cd)}, {"P", Dec(Preco)}, {"B", Dec(PesoBruto)},
         {"L", Dec(PesoLiq)}});
  }
  // A bill with its items (product, quantity, unit price).
  void Fatura(int Cd, const char* Valor, std::vector<std::tuple<int, const char*, const char*>> Itens,
              const char* Acao = "N", plat::Value Romaneio = {}) {
    // NUMERO is 1000 plus the key, so bill 1 appears as 1001 in messages. The default Romaneio
    // stores null, which is how a bill tied to no manifest looks.
    c.execute(
        "INSERT INTO FATURA (CDFATURA, NUMERO, DTMONTAGEM, VALOR, CDCLIENTE, ACAO, CDROMANEIO, FORMAPAG_PEDIDO) "
        "VALUES (:C, :N, CURRENT_DATE, :V, 1, :A, :R, 'DINHEIRO')",
        {{"C", Cd}, {"N", 1000 + Cd}, {"V", Dec(Valor)}, {"A", Acao}, {"R", Romaneio}});
    // Each line gets CDITENSFATURA 1, even two lines of one product in the same bill, so that
    // column does not tell lines apart. The total is rounded to cents per line: 3.5 x 3.00 =
    // 10.50.
    for (auto& [p, q, u] : Itens)
      c.execute(
          "INSERT INTO ITENSFATURA (CDITENSFATURA, CDFATURA, CDPRODUTO, QUANT, VALORUNITARIO, VALORTOTAL) "
          "VALUES (1, :F, :P, :Q, :U, :T)",
          {{"F", Cd}, {"P", p}, {"Q", Dec(q)}, {"U", Dec(u)}, {"T", (Dec(q) * Dec(u)).rounded(2, plat::Rounding::HalfAwayFromZero)}});
  }
  // A sales order of the bill (through a receivable) with lines (product, quantity, rate, value).
  void Pedido(int Cd, int Fatura, int Vendedor, std::vector<std::tuple<int, const char*, const char*, const char*>> Linhas,
              const char* Velho = "N") {
    // VALORCDESC is a fixed 100 whatever the lines add up to, so a test that checks a commission
    // rate should pass lines whose values sum to 100.
    c.execute(
        "INSERT INTO PEDIDOVENDA (CDPEDIDOVENDA, DATA, CDCLIENTE, CDFUNC, VALORCDESC, VELHO) "
        "VALUES (:C, CURRENT_DATE, 1, :F, 100, :V)",
        {{"C", Cd}, {"F", Vendedor}, {"V", Velho}});
    int n = 0;
    // Line keys are the order number times 100 plus a counter, 5101 and 5102 for order 51, so they
    // stay unique across orders while an order has fewer than 100 lines.
    for (auto& [p, q, taxa, valor] : Linhas)
      c.execute(
          "INSERT INTO ITENSPEDIDOVENDA (CDITEMPEDIDOVENDA, CDPEDIDOVENDA, CDPRODUTO, QUANTIDADE, COMISSAOPROD, "
          "VALORCDESC) VALUES (:I, :C, :P, :Q, :T, :V)",
          {{"I", Cd * 100 + ++n}, {"C", Cd}, {"P", p}, {"Q", Dec(q)}, {"T", Dec(taxa)}, {"V", Dec(valor)}});
    // This row is the link from order to bill. FALTA equals VALOR, so nothing has been paid on it,
    // and its key reuses the order number, which allows one such row per order.
    c.execute("INSERT INTO NOTA (CDNOTA, CDPEDIDOVENDA, CDFATURA, VALOR, FALTA) VALUES (:N, :C, :F, 100, 100)",
              {{"N", Cd}, {"C", Cd}, {"F", Fatura}});
  }
  long long Conta(const std::string& Sql, const plat::Params& P = {}) { return c.scalar(Sql, P).asInt(); }
  // The query result is dereferenced unchecked, so the manifest must exist; the deletion test
  // counts rows instead of calling this.
  plat::Record Rom(int Cd = 1) { return *c.queryOne("SELECT * FROM ROMANEIO WHERE CDROMANEIO = :P", {{"P", Cd}}); }
};

TEST_F(URomaneioTeste, QuantidadeInteiraMeiaParaOPar) {
  // The halves decide the rule: 2.5 goes down to 2 and 3.5 up to 4, both to the even neighbour,
  // and 0.5 becomes 0. The other two simply go to the nearest whole number.
  const std::pair<const char*, const char*> casos[] = {{"2.5", "2"}, {"3.5", "4"}, {"2.4", "2"}, {"2.6", "3"}, {"0.5", "0"}};
  for (auto [q, esperado] : casos) EXPECT_EQ(QuantidadeInteira(Dec(q)), Dec(esperado)) << q;
}

TEST_F(URomaneioTeste, EscolhaGravaLinhasPesosETotais) {
  Fatura(1, "100.00", {{10, "1.5", "2.00"}, {10, "1.0", "2.00"}, {11, "3.5", "3.00"}});
  Fatura(2, "50.00", {{10, "2", "1.80"}});
  std::vector<TFaturaEscolha> lista = ListaEscolhaFaturas(c, 1);
  ASSERT_EQ(lista.size(), 2u);
  // The marks live in this list alone; the database changes when the list is handed to
  // GravaEscolhaFaturas.
  for (auto& f : lista) f.Marcada = true;
  const TTotaisRomaneio t = GravaEscolhaFaturas(c, 1, lista);

  EXPECT_EQ(t.QuantFaturas, 2);
  EXPECT_EQ(t.Valor, Dec("150.00"));
  // Product 10: 2.5 -> 2 on bill 1 (price 2.00) plus 2 on bill 2 (price 1.80): one line of 4.
  // Product 11: 3.5 -> 4.
  const auto linhas = c.query("SELECT * FROM ITENSROMANEIO WHERE CDROMANEIO = 1 ORDER BY CDPRODUTO");
  ASSERT_EQ(linhas.size(), 2u);
  EXPECT_EQ(linhas[0]["QUANT"].asInt(), 4);
  EXPECT_EQ(linhas[0]["VALORUNITARIO"].asDecimal(), Dec("2.00"));
  // The value is the sum of the bill lines' own totals, 3.00 + 2.00 + 3.60 = 8.60, and not the
  // merged quantity times the shown price, which would give 8.00.
  EXPECT_EQ(linhas[0]["VALORTOTAL"].asDecimal(), Dec("8.60"));
  // Weights follow the whole quantity: 4 x 1.50 = 6.00, where the unrounded 4.5 would give 6.75.
  EXPECT_EQ(linhas[0]["PESOBRUTO"].asDecimal(), Dec("6.00"));
  EXPECT_EQ(linhas[0]["NUMORIGINAL"].asString(), QStringLiteral("N10"));
  EXPECT_EQ(linhas[0]["DESCRICAO"].asString(), QStringLiteral("PARAFUSO"));
  EXPECT_EQ(linhas[1]["QUANT"].asInt(), 4);
  EXPECT_EQ(linhas[1]["PESOLIQ"].asDecimal(), Dec("1.00"));
  EXPECT_GT(linhas[0]["CDITENSROMANEIO"].asInt(), 1);

  const plat::Record r = Rom();
  EXPECT_EQ(r["VALOR"].asDecimal(), Dec("150.00"));
  EXPECT_EQ(r["QUANTFATURAS"].asInt(), 2);
  EXPECT_EQ(r["QUANTITENS"].asInt(), 2);
  // Gross is 4 x 1.50 + 4 x 0.50 = 8.00 and net is 4 x 1.00 + 4 x 0.25 = 5.00, so the manifest
  // totals are built from the rounded lines too.
  EXPECT_EQ(r["PESOBRUTOTOTAL"].asDecimal(), Dec("8.00"));
  EXPECT_EQ(r["PESOLIQTOTAL"].asDecimal(), Dec("5.00"));
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM FATURA WHERE CDROMANEIO = 1 AND ACAO = 'S'"), 2);
  // The working table must be left empty, or rows of one save could leak into the next.
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM ITENSFATURATEMP"), 0);
}

// Bill 1 carries ACAO 'S' but no manifest. The list shows it as already marked, so saving the list
// untouched ties it to the manifest, while the unmarked bill 2 stays free.
TEST_F(URomaneioTeste, FaturaComMarcaAntigaEntraNaEscolha) {
  Fatura(1, "10.00", {{10, "1", "10.00"}}, "S");
  Fatura(2, "20.00", {{11, "1", "20.00"}});
  const std::vector<TFaturaEscolha> lista = ListaEscolhaFaturas(c, 1);
  EXPECT_TRUE(lista[0].Marcada);
  EXPECT_FALSE(lista[1].Marcada);
  GravaEscolhaFaturas(c, 1, lista);
  EXPECT_EQ(c.scalar("SELECT CDROMANEIO FROM FATURA WHERE CDFATURA = 1").asInt(), 1);
  EXPECT_TRUE(c.scalar("SELECT CDROMANEIO FROM FATURA WHERE CDFATURA = 2").isNull());
}

TEST_F(URomaneioTeste, DesmarcarTodasZeraORomaneio) {
  Fatura(1, "10.00", {{10, "1", "10.00"}});
  std::vector<TFaturaEscolha> lista = ListaEscolhaFaturas(c, 1);
  lista[0].Marcada = true;
  GravaEscolhaFaturas(c, 1, lista);
  // The list is read again because NesteRomaneio must reflect the save just made. It is what sets
  // this case apart from SemFaturaNadaEGravado: no mark at all is accepted here, since a bill is
  // being taken out.
  lista = ListaEscolhaFaturas(c, 1);
  ASSERT_TRUE(lista[0].NesteRomaneio);
  lista[0].Marcada = false;
  const TTotaisRomaneio t = GravaEscolhaFaturas(c, 1, lista);
  EXPECT_EQ(t.QuantFaturas, 0);
  const plat::Record r = Rom();
  EXPECT_EQ(r["VALOR"].asDecimal(), Decimal());
  EXPECT_EQ(r["QUANTITENS"].asInt(), 0);
  EXPECT_EQ(r["PESOBRUTOTOTAL"].asDecimal(), Decimal());
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM ITENSROMANEIO"), 0);
  EXPECT_TRUE(c.scalar("SELECT CDROMANEIO FROM FATURA WHERE CDFATURA = 1").isNull());
  // Releasing a bill clears its mark together with its manifest; a leftover 'S' would bring it
  // back preselected in the next list.
  EXPECT_EQ(c.scalar("SELECT ACAO FROM FATURA WHERE CDFATURA = 1").asString(), QStringLiteral("N"));
}

TEST_F(URomaneioTeste, SemFaturaNadaEGravado) {
  Fatura(1, "10.00", {{10, "1", "10.00"}});
  try {
    GravaEscolhaFaturas(c, 1, ListaEscolhaFaturas(c, 1));
    FAIL();
  } catch (const ERomaneio& e) {
    EXPECT_EQ(e.Mensagem(), MensagemEscolhaAlgumaFatura);
  }
  // The fixture inserts the manifest without this column, so null proves the refused save did not
  // even write zero totals.
  EXPECT_TRUE(Rom()["QUANTFATURAS"].isNull());
}

TEST_F(URomaneioTeste, FaturaTomadaPorOutroRomaneioDesfazTudo) {
  Romaneio(2);
  Fatura(1, "10.00", {{10, "1", "10.00"}});
  Fatura(2, "20.00", {{11, "1", "20.00"}});
  std::vector<TFaturaEscolha> lista = ListaEscolhaFaturas(c, 1);
  for (auto& f : lista) f.Marcada = true;
  // Another workstation ties bill 2 to manifest 2 while this list is open.
  c.execute("UPDATE FATURA SET CDROMANEIO = 2, ACAO = 'S' WHERE CDFATURA = 2");
  try {
    GravaEscolhaFaturas(c, 1, lista);
    FAIL();
  } catch (const ERomaneio& e) {
    // 1002 is the number of bill 2, the one that was taken, so the user learns which bill to drop.
    EXPECT_TRUE(e.Mensagem().contains(QStringLiteral("1002"))) << e.what();
  }
  // Bill 1 was free and could have been tied, yet it stays free: a refusal for one bill undoes the
  // whole choice.
  EXPECT_TRUE(c.scalar("SELECT CDROMANEIO FROM FATURA WHERE CDFATURA = 1").isNull());
  EXPECT_EQ(c.scalar("SELECT CDROMANEIO FROM FATURA WHERE CDFATURA = 2").asInt(), 2);
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM ITENSFATURATEMP"), 0);
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM ITENSROMANEIO"), 0);
}

// Two workstations pick the same bill for their manifests: the first save wins, the second is
// refused naming the bill and stores nothing, whether the first had already stored its choice or
// was still storing it (the second then waits for it).
TEST_F(URomaneioTeste, DuasEstacoesEscolhemAMesmaFatura) {
  Romaneio(2);
  Fatura(1, "10.00", {{10, "1", "10.00"}});
  Fatura(2, "20.00", {{11, "1", "20.00"}});
  // A second connection to the same database gives the other workstation its own transactions,
  // without which there would be no lock to wait on.
  plat::Connection outra = plat::Connection::attach(banco.options());
  auto marcadas = [](std::vector<TFaturaEscolha> l) {
    for (auto& f : l) f.Marcada = true;
    return l;
  };
  auto esperaRecusa = [&](const std::function<void()>& Grava) {
    try {
      Grava();
      ADD_FAILURE() << "the second save went through";
    } catch (const ERomaneio& e) {
      // Both bills are contested in each round, and the refusal is expected to name bill 1, number
      // 1001.
      EXPECT_EQ(e.Mensagem(), MensagemFaturaEmOutroRomaneio(1001));
    }
  };

  // Stored before the other saves.
  const std::vector<TFaturaEscolha> daOutra = marcadas(ListaEscolhaFaturas(outra, 2));
  // The other workstation's list was read before this save, so it still shows both bills as free.
  // The refusal therefore has to come from the state of the database at saving time, not from the
  // list.
  GravaEscolhaFaturas(c, 1, marcadas(ListaEscolhaFaturas(c, 1)));
  esperaRecusa([&] { GravaEscolhaFaturas(outra, 2, daOutra); });
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM FATURA WHERE CDROMANEIO = 1"), 2);
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM ITENSROMANEIO WHERE CDROMANEIO = 2"), 0);
  EXPECT_TRUE(Rom(2)["QUANTFATURAS"].isNull());

  // Being stored while the other saves: the other waits on the bill, then is refused.
  std::vector<TFaturaEscolha> soltas = ListaEscolhaFaturas(c, 1);
  // The first round left both bills on manifest 1. They are released here so that the next list of
  // the other workstation again shows them as free.
  for (auto& f : soltas) f.Marcada = false;
  GravaEscolhaFaturas(c, 1, soltas);
  const std::vector<TFaturaEscolha> daOutra2 = marcadas(ListaEscolhaFaturas(outra, 2));
  {
    // With this outer unit open, the save inside it stays uncommitted and keeps its hold on the
    // bills until unidade.commit().
    plat::TransactionScope unidade(c);
    GravaEscolhaFaturas(c, 1, marcadas(ListaEscolhaFaturas(c, 1)));
    // Atomic because the other thread writes it while this one reads it.
    std::atomic<bool> terminou{false};
    std::thread estacao([&] {
      esperaRecusa([&] { GravaEscolhaFaturas(outra, 2, daOutra2); });
      terminou = true;
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_FALSE(terminou.load());  // it waits on the bill this unit holds
    // The commit has to come before the join: the other thread is waiting for the bills this unit
    // holds, so joining first would block both for good.
    unidade.commit();
    estacao.join();
  }
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM FATURA WHERE CDROMANEIO = 1"), 2);
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM FATURA WHERE CDROMANEIO = 2"), 0);
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM ITENSROMANEIO WHERE CDROMANEIO = 2"), 0);
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM ITENSFATURATEMP"), 0);
  EXPECT_TRUE(Rom(2)["QUANTFATURAS"].isNull());
}

// A bill marked delivered on one workstation while another reverses it: the reversal waits for
// the mark, then undoes the commissions the mark wrote with the rest.
TEST_F(URomaneioTeste, EstornoEsperaAMarcaDaOutraEstacao) {
  Fatura(1, "100.00", {{10, "1", "10.00"}});
  Pedido(51, 1, 7, {{10, "1", "5", "100.00"}});
  std::vector<TFaturaEscolha> lista = ListaEscolhaFaturas(c, 1);
  lista[0].Marcada = true;
  GravaEscolhaFaturas(c, 1, lista);
  plat::Connection outra = plat::Connection::attach(banco.options());
  {
    plat::TransactionScope unidade(c);
    MarcaEntregue(c, QLatin1Char('S'), 1);
    std::thread estacao([&] { EstornaFatura(outra, 1, 1, [] { return true; }); });
    // The pause gives the reversal time to reach the bill while the mark is still uncommitted; as
    // above, the commit must precede the join.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    unidade.commit();
    estacao.join();
  }
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM FATURA"), 0);
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM SERVICOSEFETUADOS"), 0);
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM COMISSAOSERVICOEFETUADO"), 0);
  // Marking it afterwards finds nothing to mark.
  MarcaEntregue(c, QLatin1Char('S'), 1);
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM SERVICOSEFETUADOS"), 0);
}

TEST_F(URomaneioTeste, ApagarLiberaAsFaturasEMantemAsMarcas) {
  Fatura(1, "10.00", {{10, "1", "10.00"}});
  std::vector<TFaturaEscolha> lista = ListaEscolhaFaturas(c, 1);
  lista[0].Marcada = true;
  GravaEscolhaFaturas(c, 1, lista);
  // The delivery mark is set by SQL, without MarcaEntregue, so no commission rows play a part in
  // the deletion.
  c.execute("UPDATE FATURA SET ENTREGUE_ROMANEIO = 'S' WHERE CDFATURA = 1");
  ApagaRomaneio(c, 1);
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM ROMANEIO"), 0);
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM ITENSROMANEIO"), 0);
  const auto f = *c.queryOne("SELECT * FROM FATURA WHERE CDFATURA = 1");
  EXPECT_TRUE(f["CDROMANEIO"].isNull());
  EXPECT_EQ(f["ACAO"].asString(), QStringLiteral("N"));
  EXPECT_EQ(f["ENTREGUE_ROMANEIO"].asString(), QStringLiteral("S"));
  // A new manifest must be offered the released bill again, even though its delivery mark is still
  // 'S'.
  Romaneio(3);
  EXPECT_EQ(ListaEscolhaFaturas(c, 3).size(), 1u);
}

TEST_F(URomaneioTeste, MarcarEntregueDaComissaoAUmVendedorPorPedidoUmaSoVez) {
  Fatura(1, "200.00", {{10, "1", "10.00"}});
  Pedido(51, 1, 7, {{10, "1", "5", "50.00"}, {11, "1", "10", "50.00"}});
  Pedido(52, 1, 8, {{10, "1", "2", "100.00"}});
  MarcaEntregue(c, QLatin1Char('S'), 1);
  // The repeated call must add nothing: the count of 2 below is one row per order, not per call or
  // per product line.
  MarcaEntregue(c, QLatin1Char('S'), 1);
  EXPECT_EQ(c.scalar("SELECT ENTREGUE_ROMANEIO FROM FATURA WHERE CDFATURA = 1").asString(), QStringLiteral("S"));
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM SERVICOSEFETUADOS WHERE CDFATURA_ENTREGA = 1"), 2);
  const auto base = *c.queryOne("SELECT * FROM SERVICOSEFETUADOS WHERE CDPEDIDOVENDA = 51");
  // Each line has its own rate: 50.00 x 5 % + 50.00 x 10 % = 7.50. On the order's 100 that is 7.5
  // %, the rate the TIPO row carries; order 52 gives 100.00 x 2 % = 2.00.
  EXPECT_EQ(base["VALCOMISSAO"].asDecimal(), Dec("7.50"));
  EXPECT_EQ(base["DESCRICAO"].asString(), QStringLiteral("VENDA PEDIDO Nº 51"));
  const auto tipo = *c.queryOne("SELECT * FROM TIPO WHERE CDTIPO = :T", {{"T", base["CDTIPO"]}});
  EXPECT_EQ(tipo["DESCRICAO"].asString(), QStringLiteral("COMISSÇAO DE 7,50%"));
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM TIPO WHERE PORCENTAGEM = 7.5"), 1);
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM COMISSAOSERVICOEFETUADO WHERE CDFUNC = 7 AND VALOR = 7.50 AND PAGO = 'N'"), 1);
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM COMISSAOSERVICOEFETUADO WHERE CDFUNC = 8 AND VALOR = 2.00"), 1);
}

TEST_F(URomaneioTeste, DesmarcarApagaSoAsComissoesDaEntrega) {
  Fatura(1, "100.00", {{10, "1", "10.00"}});
  Pedido(51, 1, 7, {{10, "1", "5", "100.00"}});
  // A commission the staff subsystem wrote for the same order.
  c.execute("INSERT INTO SERVICOSEFETUADOS (CDSERVICOEFETUADO, CDPEDIDOVENDA, DESCRICAO) VALUES (900, 51, 'VENDA')");
  MarcaEntregue(c, QLatin1Char('S'), 1);
  MarcaEntregue(c, QLatin1Char('N'), 1);
  EXPECT_EQ(c.scalar("SELECT ENTREGUE_ROMANEIO FROM FATURA WHERE CDFATURA = 1").asString(), QStringLiteral("N"));
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM SERVICOSEFETUADOS"), 1);
  // Row 900 belongs to the same order but has no CDFATURA_ENTREGA. That column marks the rows a
  // delivery wrote, so unmarking must select by it and not by order.
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM SERVICOSEFETUADOS WHERE CDSERVICOEFETUADO = 900"), 1);
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM COMISSAOSERVICOEFETUADO"), 0);
}

TEST_F(URomaneioTeste, ComissaoPagaRecusaDesmarcar) {
  Fatura(1, "100.00", {{10, "1", "10.00"}});
  Pedido(51, 1, 7, {{10, "1", "5", "100.00"}});
  MarcaEntregue(c, QLatin1Char('S'), 1);
  // Once a commission is paid, unmarking is refused as a whole: the delivery mark and the
  // commission row both stay.
  c.execute("UPDATE COMISSAOSERVICOEFETUADO SET PAGO = 'S'");
  try {
    MarcaEntregue(c, QLatin1Char('N'), 1);
    FAIL();
  } catch (const ERomaneio& e) {
    EXPECT_EQ(e.Mensagem(), MensagemComissaoPagaApagar);
  }
  EXPECT_EQ(c.scalar("SELECT ENTREGUE_ROMANEIO FROM FATURA WHERE CDFATURA = 1").asString(), QStringLiteral("S"));
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM SERVICOSEFETUADOS WHERE CDFATURA_ENTREGA = 1"), 1);
}

TEST_F(URomaneioTeste, PedidoSemComissaoMarcaSemLinhas) {
  Fatura(1, "100.00", {{10, "1", "10.00"}});
  // A rate of 0 yields no commission, so the bill is marked delivered without a zero-value row
  // being written.
  Pedido(51, 1, 7, {{10, "1", "0", "100.00"}});
  MarcaEntregue(c, QLatin1Char('S'), 1);
  EXPECT_EQ(c.scalar("SELECT ENTREGUE_ROMANEIO FROM FATURA WHERE CDFATURA = 1").asString(), QStringLiteral("S"));
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM SERVICOSEFETUADOS"), 0);
}

TEST_F(URomaneioTeste, DuplicataPagaRecusaOEstorno) {
  Fatura(1, "100.00", {{10, "1", "10.00"}}, "S", 1);
  c.execute(
      "INSERT INTO DUPLICATADAFATURA (CDDUPLICATADAFATURA, CDFATURA, NUMDUPLICATA, VALOR, FALTA, DTVENCIMENTO) "
      "VALUES (1, 1, '1001/1', 100, 60, '2026-12-20')");
  bool notaChamada = false;
  try {
    // The callback records that it ran and also returns true. It must not run here: the paid check
    // comes first, so the invoice is not touched for a reversal that will be refused.
    EstornaFatura(c, 1, 1, [&] { return notaChamada = true; });
    FAIL();
  } catch (const ERomaneio& e) {
    // The amount paid is derived as VALOR less FALTA, 100 - 60 = 40,00. The text is compared
    // character by character, spelling and line breaks included.
    EXPECT_EQ(e.Mensagem(), QStringLiteral("Exsitem Duplicatas pagas desta Fatura!\n\nDuplicata: \n    Numero: 1001/1\n"
                                           "    Valor: 100,00\n    Vencimento: 20/12/2026\n    Valor Pago: R$ 40,00\n\n\n"
                                           "Por favor estorne o pagamento antes de estornar a fatura!"));
  }
  EXPECT_FALSE(notaChamada);
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM FATURA"), 1);
}

// Starts from a full state: two bills on manifest 1, and two orders of different kinds both
// hanging from bill 1, which is marked delivered. Reversing bill 1 must take its own rows away and
// leave bill 2 in place.
class URomaneioEstorno : public URomaneioTeste {
 protected:
  void SetUp() override {
    URomaneioTeste::SetUp();
    Fatura(1, "100.00", {{10, "2", "10.00"}});
    Fatura(2, "30.00", {{11, "1", "30.00"}});
    Pedido(51, 1, 7, {{10, "2", "5", "100.00"}});
    // This order has VELHO 'O', and its 3 units are expected back in ESTMEDIO instead of
    // ESTOQUEPREVISTO. Its rate of 0 means the delivery writes a single commission row, for order
    // 51.
    Pedido(52, 1, 7, {{11, "3", "0", "30.00"}}, "O");
    c.execute("INSERT INTO DUPLICATADAFATURA (CDDUPLICATADAFATURA, CDFATURA, VALOR, FALTA) VALUES (1, 1, 100, 100)");
    std::vector<TFaturaEscolha> lista = ListaEscolhaFaturas(c, 1);
    for (auto& f : lista) f.Marcada = true;
    GravaEscolhaFaturas(c, 1, lista);
    MarcaEntregue(c, QLatin1Char('S'), 1);
  }
  // Repeats the state SetUp leaves behind, with one table or column for each area a reversal
  // changes; extend it when SetUp or the reversal gains another.
  void EsperaIntacto() {
    EXPECT_EQ(Conta("SELECT COUNT(*) FROM FATURA"), 2);
    EXPECT_EQ(Conta("SELECT COUNT(*) FROM PEDIDOVENDA"), 2);
    EXPECT_EQ(Conta("SELECT COUNT(*) FROM DUPLICATADAFATURA"), 1);
    EXPECT_EQ(Conta("SELECT COUNT(*) FROM SERVICOSEFETUADOS"), 1);
    EXPECT_EQ(c.scalar("SELECT ESTOQUEPREVISTO FROM PRODUTO WHERE CDPRODUTO = 10").asDecimal(), Dec("100"));
    EXPECT_EQ(Rom()["QUANTFATURAS"].asInt(), 2);
    EXPECT_TRUE(Rom()["OBS"].asString().isEmpty());
  }
};

TEST_F(URomaneioEstorno, SemNotaDesfazFaturaPedidosEEstoque) {
  int chamadas = 0;
  EstornaFatura(c, 1, 1, [&] { ++chamadas; return true; });
  EXPECT_EQ(chamadas, 1);
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM FATURA WHERE CDFATURA = 1"), 0);
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM PEDIDOVENDA"), 0);
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM ITENSPEDIDOVENDA"), 0);
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM NOTA"), 0);
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM DUPLICATADAFATURA"), 0);
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM SERVICOSEFETUADOS"), 0);
  // Order 51 returns 2 units here, 100 to 102. Order 52 moves the other stock of product 11, 50 to
  // 53, and leaves its ESTOQUEPREVISTO at 100.
  EXPECT_EQ(c.scalar("SELECT ESTOQUEPREVISTO FROM PRODUTO WHERE CDPRODUTO = 10").asDecimal(), Dec("102"));
  EXPECT_EQ(c.scalar("SELECT ESTMEDIO FROM PRODUTO WHERE CDPRODUTO = 11").asDecimal(), Dec("53"));
  EXPECT_EQ(c.scalar("SELECT ESTOQUEPREVISTO FROM PRODUTO WHERE CDPRODUTO = 11").asDecimal(), Dec("100"));
  EXPECT_TRUE(c.scalar("SELECT TIPO_ULTIMA_MOVIMENTACAO FROM PRODUTO WHERE CDPRODUTO = 10").isNull());
  EXPECT_EQ(c.scalar("SELECT VALORFATURADO FROM CLIENTE WHERE CDCLIENTE = 1").asDecimal(), Dec("400"));
  const plat::Record r = Rom();
  // The manifest is recalculated from the bill that remains, so its value falls from 130.00 to
  // 30.00 and the line of product 10 disappears.
  EXPECT_EQ(r["QUANTFATURAS"].asInt(), 1);
  EXPECT_EQ(r["VALOR"].asDecimal(), Dec("30.00"));
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM ITENSROMANEIO WHERE CDPRODUTO = 10"), 0);
  // The client name is cut to its first 16 characters, so MARIA DA SILVA SANTOS ends at the first
  // S of the last name.
  EXPECT_EQ(r["OBS"].asString(),
            QStringLiteral("\n\nFatura Estornada Nº [ 1001 ]    Valor: [100,00 ]    Cliente: [MARIA DA SILVA S ]\n"));
}

TEST_F(URomaneioEstorno, NotaNaoCanceladaNadaMuda) {
  // A callback returning false means the invoice was not cancelled; the reversal then ends
  // quietly, without an exception and without any change.
  EstornaFatura(c, 1, 1, [] { return false; });
  EsperaIntacto();
}

TEST_F(URomaneioEstorno, FalhaDepoisDoEstoqueDeixaOBancoComoEstava) {
  // The last argument is a hook run inside the reversal. Its exception must reach the caller
  // unchanged, and what was written before it must be rolled back.
  EXPECT_THROW(EstornaFatura(c, 1, 1, [] { return true; }, [] { throw std::runtime_error("falha"); }),
               std::runtime_error);
  EsperaIntacto();
  // A retry goes through.
  EstornaFatura(c, 1, 1, [] { return true; });
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM FATURA WHERE CDFATURA = 1"), 0);
}

}  // namespace
