// The orders and service orders an invoice is made from, on a real database: the documents offered
// in each mode, the filters and the marked total, the grouping of their lines into invoice items
// (a table of cases), the discounts and listings in the invoice header, re-saves, two workstations
// linking one order, and a refused save leaving documents, scratch tables and window as before.
// Also the window of the documents without invoice and its printout.
#include <gtest/gtest.h>

#include <algorithm>

#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

#include "norvane/core/U_FabricaFormularios.h"
#include "norvane/core/U_Globais.h"
#include "norvane/invoicing/UEscolhaPedidosNota.h"
#include "norvane/invoicing/UNotaFiscalEditavel.h"
#include "norvane/invoicing/UNotaFiscalEditavelEscolhePedidos.h"
#include "norvane/invoicing/UNotaFiscalEditavelMostraPedidos.h"
#include "norvane/invoicing/UNotaFiscalSaida.h"
#include "norvane/invoicing/tests/LayoutDeTeste.h"
#include "norvane/invoicing/URelPedidosSemNota.h"
#include "platform/db/Connection.h"
#include "platform/db/testing/TestDatabase.h"
#include "platform/print/LayoutOutput.h"
#include "platform/sys/Clock.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/testing/ModalScript.h"
#include "platform/ui/testing/ScriptedDialogs.h"

using plat::Decimal;
using plat::DialogKind;
using plat::DialogResult;

namespace {

Decimal D(const char* t) { return Decimal::fromString(t); }

// The tests insert documents with pedido and os, open an invoice with janela, and build a
// TEscolhaPedidosNota on that invoice. They load its lists with AbreListas, mark rows and call
// Salva. The result is then read back from the database through itens, nota, links and
// temporarios, and from the window's own tables.
struct UEscolhaPedidosNotaTeste : ::testing::Test {
  plat::test::TestDatabase db;
  plat::test::ScriptedDialogs dialogos;
  // Empty until janela creates it, so a test can first insert the documents it needs.
  std::unique_ptr<TFrmNotaFiscalEditavel> w;

  void SetUp() override {
    // The same day as the documents inserted below. The search window starts from this date, so
    // its test finds them without typing one.
    plat::Clock::set(QDate(2026, 3, 10));
    auto& c = db.connection();
    c.execute("UPDATE EMPRESA SET UF = 'SP', NOMEFANTASIA = 'LOJA BOA'");
    // With DESCONTO_OS_GERAL_PRODUTOS at 'N', a service order's general discount is split between
    // goods and services by value. The discount test switches it to 'P'.
    c.execute("UPDATE CONFIGURACAO SET NUMNOTAFISCAL = 500, IMPRIME_SERVICO_NF = 'S', DESCONTO_OS_GERAL_PRODUTOS = 'N'");
    c.execute("INSERT INTO CFOP (CDCFOP, CFOP, DESCRICAO) VALUES (1, '5102', 'VENDA')");
    c.execute("INSERT INTO CFOP (CDCFOP, CFOP, DESCRICAO) VALUES (3, '5933', 'SERVICO')");
    c.execute("INSERT INTO FORMAPAG (CDFORMAPAG, DESCRICAO, TIPO) VALUES (1, 'DINHEIRO', 'D')");
    // The 'DN' kind is on account. Orders paid this way are not offered in orders mode and appear
    // under the on-account choice of the search window.
    c.execute("INSERT INTO FORMAPAG (CDFORMAPAG, DESCRICAO, TIPO) VALUES (2, 'NOTA', 'DN')");
    c.execute("INSERT INTO CLIENTE (CDCLIENTE, NOME, TIPO) VALUES (1, 'CLIENTE UM', 'J')");
    c.execute("INSERT INTO CLIENTE (CDCLIENTE, NOME, TIPO) VALUES (2, 'CLIENTE DOIS', 'J')");
    c.execute("INSERT INTO FUNCIONARIO (CDFUNC, NOME) VALUES (1, 'VENDEDOR UM')");
    // Product 7 shares its number with service 7 below, which lets a test prove that the grouping
    // keeps goods and services apart.
    for (int p : {1, 2, 7})
      c.execute("INSERT INTO PRODUTO (CDPRODUTO, DESCRICAO, NUMORIGINAL, ESTOQUEPREVISTO, ESTOQUE, ESTMEDIO, PRECOVENDA, "
                "CDCFOP) VALUES (:C, :D, :N, 10, 10, 10, 10, 1)",
                {{"C", p}, {"D", "PRODUTO " + std::to_string(p)}, {"N", "P" + std::to_string(p)}});
    c.execute("INSERT INTO SERVICO (CDSERVICO, DESCRICAO, VALOR) VALUES (7, 'TROCA DE OLEO', 30)");
  }
  // The window is closed while the mode globals and the fixed clock still hold. The globals
  // outlive the fixture, so a value left behind would carry into the next test.
  void TearDown() override {
    w.reset();
    ModoNotaDoMenu = 0;
    ModoNotaCupons = 0;
    plat::Clock::reset();
  }
  // An order of the lines (product, quantity, unit price), closed, cash unless said.
  void pedido(int cd, std::vector<std::tuple<int, const char*, const char*>> linhas, int Cliente = 1, int Forma = 1,
              const char* Desconto = "0", const char* Cupom = nullptr, const char* JaCupom = "N") {
    // The total is added up from the lines, so the order and its items agree. VALORCDESC is that
    // total less the discount.
    Decimal total;
    for (auto [p, q, v] : linhas) total += D(q) * D(v);
    db->execute("INSERT INTO PEDIDOVENDA (CDPEDIDOVENDA, CDCLIENTE, NOMECLIENTE, DATA, HORA, EFETIVADO, CDFORMAPAG, "
                "CDFUNC, VALORTOTAL, DESCONTO, DESCONTOPRODUTOS, VALORCDESC, NUMCUPOM, JAIMPRESSONOTA) VALUES (:C, :K, "
                "'CLIENTE', '2026-03-10', '10:00:00', 'S', :F, 1, :T, :DS, 0, :V, :CP, :J)",
                {{"C", cd}, {"K", Cliente}, {"F", Forma}, {"T", total}, {"DS", D(Desconto)}, {"V", total - D(Desconto)},
                 {"CP", Cupom ? plat::Value(Cupom) : plat::Value()}, {"J", JaCupom}});
    // Item keys are the order's key times 100 plus the line, so order 10 gets 1001, 1002 and so
    // on. They stay unique for up to 99 lines an order.
    int i = 0;
    for (auto [p, q, v] : linhas)
      db->execute("INSERT INTO ITENSPEDIDOVENDA (CDITEMPEDIDOVENDA, CDPEDIDOVENDA, CDPRODUTO, QUANTIDADE, VALORUNITARIO, "
                  "VALORTOTAL) VALUES (:K, :C, :P, :Q, :V, :T)",
                  {{"K", cd * 100 + ++i}, {"C", cd}, {"P", p}, {"Q", D(q)}, {"V", D(v)}, {"T", D(q) * D(v)}});
  }
  // A service order with product lines (product, q, price) and service lines (service, q, price).
  void os(int cd, const char* numero, std::vector<std::tuple<int, const char*, const char*>> produtos,
          std::vector<std::tuple<int, const char*, const char*>> servicos, const char* Desconto = "0") {
    // Goods and services are added separately, because the split of the general discount needs
    // both amounts.
    Decimal p, s;
    for (auto [c, q, v] : produtos) p += D(q) * D(v);
    for (auto [c, q, v] : servicos) s += D(q) * D(v);
    db->execute("INSERT INTO ORDEMSERVICO (CDORDEMSERVICO, NUMEROOS, CDCLIENTE, NOMECLIENTE, DATA, HORA, EFETIVADO, "
                "CDFORMAPAG, CDFUNC, VALORTOTALSOPRODUTOS, DESCONTOPRODUTOS, VALORTOTALSOSERVICOS, DESCONTOSERVICOS, "
                "DESCONTO, VALORTOTAL, VALORCDESC) VALUES (:C, :N, 1, 'CLIENTE', '2026-03-10', '11:00:00', 'S', 1, 1, "
                ":P, 0, :S, 0, :D, :T, :V)",
                {{"C", cd}, {"N", numero}, {"P", p}, {"S", s}, {"D", D(Desconto)}, {"T", p + s}, {"V", p + s - D(Desconto)}});
    // One counter runs through both loops, since goods and services lie in the same table and need
    // different keys.
    int i = 0;
    for (auto [c, q, v] : produtos)
      db->execute("INSERT INTO ITENSORDEMSERVICO (CDITEMORDEMSERVICO, CDORDEMSERVICO, CDPRODUTO, DESCRICAO, QUANTIDADE, "
                  "VALORUNITARIO, VALORTOTAL) VALUES (:K, :C, :P, 'PECA', :Q, :V, :T)",
                  {{"K", cd * 100 + ++i}, {"C", cd}, {"P", c}, {"Q", D(q)}, {"V", D(v)}, {"T", D(q) * D(v)}});
    for (auto [c, q, v] : servicos)
      db->execute("INSERT INTO ITENSORDEMSERVICO (CDITEMORDEMSERVICO, CDORDEMSERVICO, CDSERVICO, DESCRICAO, QUANTIDADE, "
                  "VALORUNITARIO, VALORTOTAL) VALUES (:K, :C, :S, 'TROCA DE OLEO', :Q, :V, :T)",
                  {{"K", cd * 100 + ++i}, {"C", cd}, {"S", c}, {"Q", D(q)}, {"V", D(v)}, {"T", D(q) * D(v)}});
  }
  // The invoice window in orders mode with a new invoice.
  void janela(bool Cupons = false) {
    w = std::make_unique<TFrmNotaFiscalEditavel>(&db.connection());
    // These globals choose the mode, orders or coupons, and are set before CriaNota so that the
    // new invoice is opened under them.
    ModoNotaDoMenu = 1;
    ModoNotaEditavel = 0;
    ModoNotaCupons = Cupons ? 1 : 0;
    // A failed ASSERT inside a helper leaves only the helper; the calling test goes on.
    ASSERT_TRUE(w->CriaNota(0, 0, QStringLiteral("E")));
    auto f = [this](const char* c) -> plat::Field& { return w->Tb_NotaSaida.FieldByName(QString::fromLatin1(c)); };
    // A customer in SP, the company's own state.
    f("CDCLIENTE").SetAsInteger(1);
    f("NOME").SetAsString(QStringLiteral("CLIENTE UM"));
    f("UF").SetAsString(QStringLiteral("SP"));
    f("TIPOCLIENTE").SetAsString(QStringLiteral("J"));
  }
  // Marks the rows of these keys (orders by key, service orders by key) and saves.
  bool salva(TEscolhaPedidosNota& e, std::vector<int> pedidos, std::vector<int> ordens) {
    // Locate moves the table to the order, and MarcaPedido then marks the current row. A key that
    // is not listed fails here instead of passing unnoticed.
    for (int p : pedidos) {
      EXPECT_TRUE(e.Tb_Pedido.Locate(QStringLiteral("CDPEDIDOVENDA"), p)) << p;
      e.MarcaPedido(true);
    }
    for (int o : ordens) {
      EXPECT_TRUE(e.Tb_OS.Locate(QStringLiteral("CDORDEMSERVICO"), o)) << o;
      e.MarcaOS(true);
    }
    // The result is handed back, not checked, because some tests expect the save to be refused.
    return e.Salva();
  }
  // The invoice's stored items: "kind code description quantity price" in line order.
  std::vector<std::string> itens() {
    // Read from the database and not from the window, so it shows what was really stored. The
    // quantity has three decimals to make 0.350 visible. Goods come before services because 'P'
    // sorts before 'S'.
    std::vector<std::string> out;
    for (const plat::Record& r : db->query(
             "SELECT PROD_OU_SERV, CDPRODUTO, DESCRICAO, QUANT, VALORUNIT FROM ITENSNOTASAIDA WHERE CDNOTASAIDA = :C "
             "ORDER BY PROD_OU_SERV, NUMITEM, CDITENSNOTASAIDA",
             {{"C", CdNotaAtual}}))
      out.push_back(r[0].asStdString() + " " + r[1].asStdString() + " " + r[2].asStdString() + " " +
                    r[3].asDecimal().toFixed(3) + " " + r[4].asDecimal().toFixed(2));
    return out;
  }
  // The result is dereferenced unchecked, so CdNotaAtual has to point to a stored invoice.
  plat::Record nota() { return *db->queryOne("SELECT * FROM NOTASAIDA WHERE CDNOTASAIDA = :C", {{"C", CdNotaAtual}}); }
  // One entry a document: kind and key, a colon, the invoice's key and the mark. With invoice 7, a
  // linked order 10 reads P10:7S; a freed order 11 reads P11:-N, the dash standing for null.
  // Entries are sorted as text, so service orders come first.
  std::string links() {
    return db->scalar("SELECT LIST(D, ' ') FROM (SELECT 'P' || CDPEDIDOVENDA || ':' || COALESCE(CDNOTASAIDA, '-') || "
                      "COALESCE(MONTA, '-') AS D FROM PEDIDOVENDA UNION ALL SELECT 'O' || CDORDEMSERVICO || ':' || "
                      "COALESCE(CDNOTASAIDA, '-') || COALESCE(MONTA, '-') FROM ORDEMSERVICO ORDER BY 1)")
        .asStdString();
  }
  // RDB$DATABASE has exactly one row, which lets one query add both counts. A result of 0 means
  // that a save, accepted or refused, left nothing in the scratch tables.
  int temporarios() {
    return int(db->scalar("SELECT (SELECT COUNT(*) FROM ITENSFATURATEMP) + (SELECT COUNT(*) FROM ITENSNOTASAIDATEMP) "
                          "FROM RDB$DATABASE")
                   .asInt());
  }
};

TEST_F(UEscolhaPedidosNotaTeste, ListasDoModoPedidosFiltrosETotal) {
  pedido(10, {{1, "1", "10"}});
  pedido(11, {{1, "1", "20"}}, 2);
  pedido(12, {{1, "1", "30"}}, 1, 2);                                 // on account: through bills
  pedido(13, {{1, "1", "40"}}, 1, 1, "0", "77", "S");                 // coupon printed
  os(20, "901", {{2, "1", "50"}}, {});
  os(21, "902", {}, {{7, "1", "30"}});                                // services only
  // Order 11 is no longer closed and so is not offered. Order 14 then becomes the only one listed
  // for customer 2.
  db->execute("UPDATE PEDIDOVENDA SET EFETIVADO = 'N' WHERE CDPEDIDOVENDA = 11");
  pedido(14, {{1, "1", "5"}}, 2);
  janela();
  TEscolhaPedidosNota e(w->Nota(), db.connection());
  e.AbreListas(false, 0);
  std::vector<int> ps, oss;
  for (e.Tb_Pedido.First(); !e.Tb_Pedido.Eof(); e.Tb_Pedido.Next())
    ps.push_back(int(e.Tb_Pedido.FieldByName(QStringLiteral("CDPEDIDOVENDA")).AsInteger()));
  for (e.Tb_OS.First(); !e.Tb_OS.Eof(); e.Tb_OS.Next())
    oss.push_back(int(e.Tb_OS.FieldByName(QStringLiteral("CDORDEMSERVICO")).AsInteger()));
  // Left out are 11 (not closed), 12 (on account), 13 (coupon printed) and service order 21
  // (services only).
  EXPECT_EQ(ps, (std::vector<int>{10, 14}));
  EXPECT_EQ(oss, (std::vector<int>{20}));
  // Marks and the total of what the filter shows.
  e.Tb_Pedido.First();
  // Only the current row, order 10, is marked. With service order 20, marked on the next line, the
  // total is 10 + 50 = 60.
  e.MarcaPedido(true);
  e.MarcaTodasOS(true);
  EXPECT_EQ(e.SomaMarcados(), D("60"));
  // Both marked documents belong to customer 1, so the filter hides them and the total of what is
  // shown falls to 0.
  e.FiltraCliente(2);
  EXPECT_EQ(e.SomaMarcados(), D("0"));
  // Marking all reaches only the rows the filter shows, here order 14 with its 5.
  e.MarcaTodosPedidos(true);
  EXPECT_EQ(e.SomaMarcados(), D("5"));
  e.FiltraTodos();
  // The hidden rows kept their marks: 10 + 50 + 5.
  EXPECT_EQ(e.SomaMarcados(), D("65"));
  // The number filter: digits only, compared as a number.
  EXPECT_FALSE(e.FiltraNumero(QStringLiteral("10 OR 1=1")));
  // The refused text leaves the filter as it was, so the total has not moved.
  EXPECT_EQ(e.SomaMarcados(), D("65"));
  EXPECT_TRUE(e.FiltraNumero(QStringLiteral("014")));
  EXPECT_EQ(e.Tb_Pedido.RecordCount(), 1);
  EXPECT_EQ(e.Tb_OS.RecordCount(), 0);
  // For service orders the number compared is NUMEROOS, 901, and not the key 20.
  EXPECT_TRUE(e.FiltraNumero(QStringLiteral("901")));
  EXPECT_EQ(e.Tb_Pedido.RecordCount(), 0);
  EXPECT_EQ(e.Tb_OS.RecordCount(), 1);
  // Coupons mode: the coupon-printed documents, services-only service orders included.
  TEscolhaPedidosNota c(w->Nota(), db.connection());
  db->execute("UPDATE ORDEMSERVICO SET JAIMPRESSONOTA = 'S', NUMCUPOM = '55' WHERE CDORDEMSERVICO = 21");
  // Order 13 of customer 1 is listed with -1 but not with 2.
  c.AbreListas(true, -1);
  EXPECT_EQ(c.Tb_Pedido.RecordCount(), 1);
  EXPECT_EQ(c.Tb_OS.RecordCount(), 1);
  c.AbreListas(true, 2);
  EXPECT_EQ(c.Tb_Pedido.RecordCount(), 0);
}

TEST_F(UEscolhaPedidosNotaTeste, AgrupamentoDosItens) {
  struct Caso {
    const char* nome;
    // Inserts the case's documents. It gets the fixture as a parameter because the table is built
    // before any case runs.
    std::function<void(UEscolhaPedidosNotaTeste&)> documentos;
    std::vector<int> pedidos, ordens;
    std::vector<std::string> itens;
  };
  // Lines of one product at one price become one item, 2 + 3 = 5 units; another price opens
  // another item. Product 7 and service 7 stay apart because the kind is part of the grouping. The
  // service order's line is described as 'PECA', yet the stored item shows the product's name.
  const std::vector<Caso> casos = {
      {"um produto a um preço: um item com a quantidade somada",
       [](UEscolhaPedidosNotaTeste& t) {
         t.pedido(10, {{1, "2", "10"}});
         t.pedido(11, {{1, "3", "10"}});
       },
       {10, 11}, {}, {"P 1 PRODUTO 1 5.000 10.00"}},
      {"dois preços: dois itens",
       [](UEscolhaPedidosNotaTeste& t) {
         t.pedido(10, {{1, "2", "10"}});
         t.pedido(11, {{1, "1", "12"}});
       },
       {10, 11}, {}, {"P 1 PRODUTO 1 2.000 10.00", "P 1 PRODUTO 1 1.000 12.00"}},
      {"produto e serviço de mesmo número ficam separados",
       [](UEscolhaPedidosNotaTeste& t) { t.os(20, "901", {{7, "1", "30"}}, {{7, "1", "30"}}); },
       {}, {20}, {"P 7 PRODUTO 7 1.000 30.00", "S 7 TROCA DE OLEO 1.000 30.00"}},
      {"0,350 kg mantém as casas",
       [](UEscolhaPedidosNotaTeste& t) { t.pedido(10, {{2, "0.35", "10"}}); },
       {10}, {}, {"P 2 PRODUTO 2 0.350 10.00"}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    // All the cases run on one database, and three of the four insert an order 10 with the same
    // item keys, so the previous case's rows have to go first.
    db->execute("DELETE FROM ITENSPEDIDOVENDA");
    db->execute("DELETE FROM PEDIDOVENDA");
    db->execute("DELETE FROM ORDEMSERVICO");
    c.documentos(*this);
    // Each case gets a new window and invoice, so itens returns only what that case stored.
    janela();
    TEscolhaPedidosNota e(w->Nota(), db.connection());
    e.AbreListas(false, 0);
    ASSERT_TRUE(salva(e, c.pedidos, c.ordens));
    EXPECT_EQ(itens(), c.itens);
    EXPECT_EQ(temporarios(), 0);
    w.reset();
  }
}

TEST_F(UEscolhaPedidosNotaTeste, DescontosListagemECupons) {
  // The 'P' split: the whole general discount to the goods.
  os(20, "901", {{2, "1", "60"}}, {{7, "1", "40"}}, "10");
  pedido(10, {{1, "1", "100"}}, 1, 1, "5");
  janela();
  {
    TEscolhaPedidosNota e(w->Nota(), db.connection());
    e.AbreListas(false, 0);
    // The service order has goods of 60, services of 40 and a general discount of 10. Split by
    // value that is 6 and 4, and the 5 of order 10 is added to the goods part.
    ASSERT_TRUE(salva(e, {10}, {20}));
    EXPECT_EQ(nota()["DESCONTO"].asDecimal(), D("11"));      // 5 + 60/100 x 10
    EXPECT_EQ(nota()["DESCONTOSERV"].asDecimal(), D("4"));   // 40/100 x 10
    // Orders are listed by their key, service orders by NUMEROOS.
    EXPECT_EQ(nota()["DADOSADICIONAIS"].asString(),
              QStringLiteral("RELACAO DE PEDIDO:  10\r\nRELACAO DE O.S.:  901"));
  }
  // The setting changes while the window stays open. The next selector splits by the new value:
  // the goods take 5 + 10 = 15 and the services nothing, replacing the 11 and 4 saved before.
  db->execute("UPDATE CONFIGURACAO SET DESCONTO_OS_GERAL_PRODUTOS = 'P'");
  {
    TEscolhaPedidosNota e(w->Nota(), db.connection());
    e.AbreListas(false, 0);
    ASSERT_TRUE(e.Salva());  // the same documents, linked by the first save
    EXPECT_EQ(nota()["DESCONTO"].asDecimal(), D("15"));
    EXPECT_EQ(nota()["DESCONTOSERV"].asDecimal(), D("0"));
  }
  // The listing: 11 numbers a line.
  QStringList doze;
  // Twelve numbers, one more than a line holds, so 1512 falls on a second line that has only the
  // two leading spaces and no title.
  for (int i = 1; i <= 12; ++i) doze << QString::number(1500 + i);
  const QStringList l = ListagemDeNumeros(QStringLiteral("RELACAO DE PEDIDO:"), doze);
  ASSERT_EQ(l.size(), 2);
  EXPECT_TRUE(l[0].startsWith(QStringLiteral("RELACAO DE PEDIDO:  1501  1502")));
  EXPECT_TRUE(l[0].endsWith(QStringLiteral("  1511")));
  EXPECT_EQ(l[1], QStringLiteral("  1512"));
  // An empty list still gives the title by itself.
  EXPECT_EQ(ListagemDeNumeros(QStringLiteral("RELACAO DE O.S.:"), {}), QStringList{QStringLiteral("RELACAO DE O.S.:")});
  // The same 10, 60 and 40 gave the goods 6 above; with zero as the fourth argument the share is
  // 0.
  const TDivisaoDesconto d = DivideDescontoOS(D("10"), D("60"), D("40"), D("0"), false);
  EXPECT_EQ(d.Produtos, D("0"));
}

TEST_F(UEscolhaPedidosNotaTeste, DozePedidosEModoCupons) {
  // The coupon's text is a temporary that lives until the end of the call. That is enough, because
  // pedido uses the pointer only while it runs.
  for (int i = 1; i <= 12; ++i)
    pedido(i, {{1, "1", "1"}}, 1, 1, "0", QString::number(40 + i).toLatin1().constData(), "S");
  os(20, "901", {}, {{7, "1", "30"}});
  // This number already has leading zeros and only four digits, to show below how a service
  // order's coupon is printed.
  db->execute("UPDATE ORDEMSERVICO SET JAIMPRESSONOTA = 'S', NUMCUPOM = '0099'");
  janela(true);
  TEscolhaPedidosNota e(w->Nota(), db.connection());
  e.AbreListas(true, -1);
  e.MarcaTodosPedidos(true);
  e.MarcaTodasOS(true);
  ASSERT_TRUE(e.Salva());
  const QStringList memo = nota()["DADOSADICIONAIS"].asString().split(QStringLiteral("\r\n"));
  // Two lines of orders, one of service orders, two of the orders' coupons and one of the service
  // order's coupon. Asserted because each is indexed below.
  ASSERT_EQ(memo.size(), 6) << memo.join('|').toStdString();
  EXPECT_TRUE(memo[0].startsWith(QStringLiteral("RELACAO DE PEDIDO:  1  2")));
  EXPECT_EQ(memo[1], QStringLiteral("  12"));
  EXPECT_EQ(memo[2], QStringLiteral("RELACAO DE O.S.:  901"));
  // The orders' coupons, stored as 41 to 52, are padded to six digits.
  EXPECT_TRUE(memo[3].startsWith(QStringLiteral("RELACAO DE CUPONS:  000041  000042")));
  EXPECT_EQ(memo[4], QStringLiteral("  000052"));
  // The service order's coupon keeps its four digits and starts a line of its own instead of
  // following 000052.
  EXPECT_EQ(memo[5], QStringLiteral("  0099"));
  // Twelve orders of one unit at the same price come together in a single item of 12.
  EXPECT_EQ(itens(), (std::vector<std::string>{"P 1 PRODUTO 1 12.000 1.00", "S 7 TROCA DE OLEO 1.000 30.00"}));
}

TEST_F(UEscolhaPedidosNotaTeste, DesmarcarLigadoEReSalvarSemDuplicarServicos) {
  pedido(10, {{1, "1", "10"}});
  pedido(11, {{2, "1", "20"}});
  os(20, "901", {{1, "1", "10"}}, {{7, "1", "30"}});
  janela();
  {
    TEscolhaPedidosNota e(w->Nota(), db.connection());
    e.AbreListas(false, 0);
    ASSERT_TRUE(salva(e, {10, 11}, {20}));
  }
  // Kept so that the expected links below name the invoice by the key it had at the first save.
  const int cd = CdNotaAtual;
  EXPECT_EQ(links(), "O20:" + std::to_string(cd) + "S P10:" + std::to_string(cd) + "S P11:" + std::to_string(cd) + "S");
  // A successful save also refreshes the window's lists of linked documents.
  EXPECT_EQ(w->Tb_PedidoMostra.RecordCount(), 2);
  EXPECT_EQ(w->Tb_OSMostra.RecordCount(), 1);
  // Unmark order 11 and save again with the same service order: 11 freed, services not doubled.
  TEscolhaPedidosNota e(w->Nota(), db.connection());
  // Documents already linked to this invoice are offered again, already marked, so the selector
  // starts from the invoice's present state.
  e.AbreListas(false, 0);
  ASSERT_TRUE(e.Tb_Pedido.Locate(QStringLiteral("CDPEDIDOVENDA"), 11));
  EXPECT_EQ(e.Tb_Pedido.FieldByName(QStringLiteral("MONTA")).AsString(), QStringLiteral("S"));
  // Only order 11 loses its mark. Order 10 and service order 20 keep theirs, so the save rebuilds
  // the items from those two.
  e.MarcaPedido(false);
  ASSERT_TRUE(e.Salva());
  // The freed order loses both the invoice's key and the mark, so it can be chosen for another
  // invoice.
  EXPECT_EQ(links(), "O20:" + std::to_string(cd) + "S P10:" + std::to_string(cd) + "S P11:-N");
  // The service order's goods line keeps its own description, so it stays an item of its own.
  EXPECT_EQ(itens(), (std::vector<std::string>{"P 1 PRODUTO 1 1.000 10.00", "P 1 PRODUTO 1 1.000 10.00",
                                               "S 7 TROCA DE OLEO 1.000 30.00"}));
  EXPECT_EQ(w->Tb_PedidoMostra.RecordCount(), 1);
  // Nothing chosen: the information, nothing changes.
  TEscolhaPedidosNota vazio(w->Nota(), db.connection());
  // Links and marks are cleared directly in the database. Otherwise the linked documents would
  // come up already marked, and the choice would not be empty.
  db->execute("UPDATE PEDIDOVENDA SET CDNOTASAIDA = NULL, MONTA = 'N'");
  db->execute("UPDATE ORDEMSERVICO SET CDNOTASAIDA = NULL, MONTA = 'N'");
  vazio.AbreListas(false, 0);
  // The dialog is announced before the call that opens it, since Salva shows it while running.
  dialogos.expectInformation();
  EXPECT_FALSE(vazio.Salva());
  EXPECT_EQ(dialogos.last().text, AvisoEscolhaVazia);
}

TEST_F(UEscolhaPedidosNotaTeste, DuasEstacoesLigandoOMesmoPedido) {
  pedido(10, {{1, "1", "10"}});
  janela();
  TEscolhaPedidosNota e(w->Nota(), db.connection());
  // The lists are loaded while order 10 is still free. This selector therefore goes on showing it
  // after the other workstation has taken it, and the conflict can only come out at the save.
  e.AbreListas(false, 0);
  {
    // The other workstation links it first, to its own invoice.
    plat::Connection outra = plat::Connection::attach(db.options());
    TNotaFiscalSaida n2(&outra);
    // CdNotaAtual is a global shared by both invoices in this process. Creating the second one
    // moves it, so it is put back before the first invoice is used again.
    const int minha = CdNotaAtual;
    ASSERT_TRUE(n2.CriaNota(0, 0, QStringLiteral("E")));
    TEscolhaPedidosNota e2(n2, outra);
    e2.AbreListas(false, 0);
    ASSERT_TRUE(salva(e2, {10}, {}));
    CdNotaAtual = minha;
  }
  // Taken after the other workstation's save, so the comparison below proves that the order stays
  // with the other invoice.
  const std::string antes = links();
  const QString desconto = w->Tb_NotaSaida.FieldByName(QStringLiteral("DESCONTO")).AsString();
  dialogos.expectWarning();
  EXPECT_FALSE(salva(e, {10}, {}));
  // The warning has to name the order that could not be linked.
  EXPECT_TRUE(dialogos.last().text.contains(QStringLiteral("Pedido Nº [10]")));
  EXPECT_EQ(links(), antes);
  // The refused save leaves nothing behind: no stored items, no lines in the window, the header's
  // discount as it was and empty scratch tables.
  EXPECT_EQ(itens(), std::vector<std::string>{});
  EXPECT_EQ(w->Tb_ItensNota.RecordCount(), 0);
  EXPECT_EQ(w->Tb_NotaSaida.FieldByName(QStringLiteral("DESCONTO")).AsString(), desconto);
  EXPECT_EQ(temporarios(), 0);
}

TEST_F(UEscolhaPedidosNotaTeste, GatilhoRecusandoANotaDesfazTudo) {
  pedido(10, {{1, "1", "10"}});
  pedido(11, {{2, "2", "10"}});
  janela();
  {
    TEscolhaPedidosNota e(w->Nota(), db.connection());
    e.AbreListas(false, 0);
    // This first save gives the invoice a listing in DADOSADICIONAIS. The trigger below needs it,
    // because a comparison with NULL is never true in SQL and would let the update through.
    ASSERT_TRUE(salva(e, {10}, {}));
  }
  // Created before the trigger, which refers to it by name.
  db->execute(
      "CREATE EXCEPTION E_NOTA_TESTE 'nota recusada'");
  // Refuses an update of the invoice only when the discount or the listing changes. Adding order
  // 11 changes the listing, so the save fails at the header and the rest of its work has to be
  // undone.
  db->execute("CREATE TRIGGER NOTA_RECUSA FOR NOTASAIDA BEFORE UPDATE AS BEGIN "
              "IF (NEW.DESCONTO <> OLD.DESCONTO OR NEW.DADOSADICIONAIS <> OLD.DADOSADICIONAIS) THEN "
              "EXCEPTION E_NOTA_TESTE; END");
  const std::string antes = links();
  const std::vector<std::string> itensAntes = itens();
  const QString dados = w->Tb_NotaSaida.FieldByName(QStringLiteral("DADOSADICIONAIS")).AsString();
  TEscolhaPedidosNota e(w->Nota(), db.connection());
  e.AbreListas(false, 0);
  dialogos.expectWarning();
  EXPECT_FALSE(salva(e, {11}, {}));
  EXPECT_TRUE(dialogos.last().text.contains(QStringLiteral("nota recusada")));
  // A single warning for the whole failed save.
  EXPECT_EQ(dialogos.count(), 1);
  // Neither the new link nor the regrouped items may survive: order 11 stays free and the stored
  // items are those of order 10.
  EXPECT_EQ(links(), antes);
  EXPECT_EQ(itens(), itensAntes);
  EXPECT_EQ(temporarios(), 0);
  // The window as before: its lines and header.
  EXPECT_EQ(w->Tb_ItensNota.RecordCount(), 1);
  EXPECT_EQ(w->Tb_NotaSaida.FieldByName(QStringLiteral("DADOSADICIONAIS")).AsString(), dados);
  EXPECT_EQ(w->Tb_PedidoMostra.RecordCount(), 1);
  // The marks stay for another try.
  ASSERT_TRUE(e.Tb_Pedido.Locate(QStringLiteral("CDPEDIDOVENDA"), 11));
  EXPECT_EQ(e.Tb_Pedido.FieldByName(QStringLiteral("MONTA")).AsString(), QStringLiteral("S"));
  // Line changes typed in the window and not yet stored come back as they were typed.
  w->Tb_ItensNota.First();
  // The quantity of the stored line goes from 1 to 3 in the window only. It has to survive the
  // next refused save.
  w->Tb_ItensNota.Edit();
  w->Tb_ItensNota.FieldByName(QStringLiteral("QUANT")).SetAsDecimal(D("3"));
  w->Tb_ItensNota.Post();
  PermiteInserirItem = 1;
  ASSERT_TRUE(w->Nota().NovoItemProduto());
  // A second line, product 2 at 7, is also typed but not stored, so the test covers an added line
  // as well as a changed one.
  w->Nota().PreencheItemProduto(2, D("7"));
  w->Tb_ItensNota.FieldByName(QStringLiteral("QUANT")).SetAsDecimal(D("1"));
  ASSERT_TRUE(w->Nota().CalculaItemProduto());
  dialogos.expectWarning();
  // Order 11 is still marked from the first try, so this save meets the trigger again without
  // anything being marked anew.
  EXPECT_FALSE(e.Salva());
  EXPECT_EQ(itens(), itensAntes);
  ASSERT_EQ(w->Tb_ItensNota.RecordCount(), 2);
  // The lines are not only shown again but still count as changes waiting to be stored.
  EXPECT_TRUE(w->Tb_ItensNota.UpdatesPending());
  w->Tb_ItensNota.First();
  EXPECT_EQ(w->Tb_ItensNota.FieldByName(QStringLiteral("QUANT")).AsDecimal(), D("3"));
  w->Tb_ItensNota.Next();
  EXPECT_EQ(w->Tb_ItensNota.FieldByName(QStringLiteral("VALORUNIT")).AsDecimal(), D("7"));
  // Stored, they are what the window showed.
  ASSERT_TRUE(w->Tb_ItensNota.ApplyUpdates().ok());
  std::vector<std::string> gravados = itens();
  // Sorted so that the check does not depend on the order of the lines.
  std::sort(gravados.begin(), gravados.end());
  EXPECT_EQ(gravados, (std::vector<std::string>{"P 1 PRODUTO 1 3.000 10.00", "P 2 PRODUTO 2 1.000 7.00"}));
}

TEST_F(UEscolhaPedidosNotaTeste, JanelasDoSeletorEDaMostraPelaFabrica) {
  pedido(10, {{1, "1", "10"}});
  pedido(11, {{1, "1", "15"}});
  janela();
  w->show();
  // The customer of both orders inserted above.
  CdClienteEscolhaNotas = 1;
  plat::test::ModalScript modais;
  // The script is registered beforehand because the selector opens as a modal window:
  // EscolherPedidosClick returns only when it closes, so these steps run from inside that call.
  modais.then<TFrmNotaFiscalEditavelEscolhePedidos>([](TFrmNotaFiscalEditavelEscolhePedidos* p) {
    p->AbreListas();
    EXPECT_EQ(p->Lb_Total->text(), QStringLiteral("0,00"));
    p->Grid_Pedido->setFocus();
    p->Escolha().Tb_Pedido.First();
    // Marking the current row updates the total and switches the two actions: a marked row can
    // only be unmarked.
    p->MarcarPedido->trigger();
    EXPECT_EQ(p->Lb_Total->text(), QStringLiteral("10,00"));
    EXPECT_FALSE(p->MarcarPedido->isEnabled());
    EXPECT_TRUE(p->DesmarcarPedido->isEnabled());
    p->radNumPedido->click();
    p->Edit_Numero_Cosnulta->setFocus();
    // The box turns letters into capitals but does not reject them; the refusal comes with Return,
    // when the filter is applied.
    QTest::keyClicks(p->Edit_Numero_Cosnulta, QStringLiteral("abc"));
    EXPECT_EQ(p->Edit_Numero_Cosnulta->text(), QStringLiteral("ABC"));
    QTest::keyClick(p->Edit_Numero_Cosnulta, Qt::Key_Return);
    // The refused number does not disturb the mark on order 10, so the save still links it.
    p->bt_salvar->click();
  });
  // Announced before the modal window opens, since the dialog appears while the script is running.
  dialogos.expectInformation();
  w->EscolherPedidosClick();
  // Zero pending steps prove that the selector really opened and the script ran; otherwise the
  // checks inside it would be skipped in silence.
  EXPECT_EQ(modais.pending(), 0);
  EXPECT_EQ(dialogos.last().text, AvisoNumeroSoDigitos);
  EXPECT_EQ(w->Tb_PedidoMostra.RecordCount(), 1);
  EXPECT_EQ(w->Tb_ItensNota.RecordCount(), 1);
  // F9: the linked documents with their total.
  plat::test::ModalScript mostra;
  mostra.then<TFrmNotaFiscalEditavelMostraPedidos>([](TFrmNotaFiscalEditavelMostraPedidos* m) {
    // Only order 10 was linked, so its 10 is the total; order 11 with its 15 stays out.
    EXPECT_EQ(m->Lb_Total->text(), QStringLiteral("10,00"));
    m->Bt_Sair->click();
  });
  QTest::keyClick(w.get(), Qt::Key_F9);
  EXPECT_EQ(mostra.pending(), 0);
}

// ---- Documents without invoice


TEST_F(UEscolhaPedidosNotaTeste, RelatorioPedidosSemNota) {
  pedido(10, {{1, "1", "1000"}});
  pedido(11, {{1, "1", "234.56"}}, 2);
  pedido(12, {{1, "1", "40"}}, 1, 1, "0", "77", "S");    // coupon printed: never listed
  pedido(13, {{1, "1", "70"}}, 1, 2);                     // on account
  pedido(14, {{1, "1", "90"}});
  // Without a payment form, order 14 appears neither in the first search nor under on account.
  db->execute("UPDATE PEDIDOVENDA SET CDFORMAPAG = NULL WHERE CDPEDIDOVENDA = 14");  // under neither kind
  pedido(15, {{1, "1", "5"}});
  db->execute("UPDATE PEDIDOVENDA SET DATA = '2026-03-09' WHERE CDPEDIDOVENDA = 15");  // another day
  os(20, "901", {{2, "1", "100"}}, {});
  TFrmRelPedidosSemNota r(&db.connection());
  EXPECT_EQ(r.EDIT_DTinicio->text(), QStringLiteral("10/03/2026"));
  // The list stays closed until the first search.
  EXPECT_FALSE(r.TB_pedidovenda.Active());
  r.Bt_Pesquisar->click();
  std::vector<std::string> linhas;
  Decimal soma;
  for (r.TB_pedidovenda.First(); !r.TB_pedidovenda.Eof(); r.TB_pedidovenda.Next()) {
    linhas.push_back(r.TB_pedidovenda.FieldByName(QStringLiteral("TIPO")).AsString().toStdString() +
                     r.TB_pedidovenda.FieldByName(QStringLiteral("NUMPEDIDO")).AsString().toStdString());
    soma += r.TB_pedidovenda.FieldByName(QStringLiteral("VALORCDESC")).AsDecimal();
  }
  // Orders come before service orders, and the customer plays no part: order 11 belongs to
  // customer 2.
  EXPECT_EQ(linhas, (std::vector<std::string>{"PD10", "PD11", "OS20"}));
  EXPECT_EQ(r.Total(), soma);
  // 1000 + 234.56 + 100 = 1334.56, shown with a point for thousands and a comma for decimals.
  EXPECT_EQ(r.LB_TOTGERAL->text(), QStringLiteral("R$ 1.334,56"));
  // The choice takes effect with the next search, which then finds only order 13.
  r.RDB_PAGAPRAZO->setChecked(true);
  r.Bt_Pesquisar->click();
  ASSERT_EQ(r.TB_pedidovenda.RecordCount(), 1);
  EXPECT_EQ(r.TB_pedidovenda.FieldByName(QStringLiteral("NUMPEDIDO")).AsInteger(), 13);
  EXPECT_EQ(r.RDB_PAGAPRAZO->text(), QStringLiteral("PAGAMENTO A PRAZ0"));
  // The printout follows the last search, so it carries the 70,00 and the payment form NOTA of
  // order 13.
  const QString pdf = nota_teste::TextoDoLayout(r.Relatorio());
  for (const char* t : {"RELATÓRIO DE PEDIDOS/OS A TIRAR NOTA", "LOJA BOA", "DATA INICIAL: 10/03/2026",
                        "PAGAMENTO A PRAZ0", "Nº PEDIDO/OS", "FORMA PGTO", "TOTAL GERAL", "70,00", "NOTA", "VENDEDOR UM"})
    EXPECT_TRUE(pdf.contains(QString::fromUtf8(t))) << t;
  // An empty date refuses, a list that is empty has nothing to print.
  r.EDIT_DTinicio->clear();
  dialogos.expectInformation();
  r.Bt_Pesquisar->click();
  EXPECT_EQ(dialogos.last().text, QStringLiteral(" Digite a Data [Inicial,Final] !"));
  // A refused search keeps the previous result on screen.
  EXPECT_EQ(r.TB_pedidovenda.RecordCount(), 1);
  // This flag takes the orders off the list. The on-account choice is still set and order 13 was
  // its only row, so the next search comes back empty.
  db->execute("UPDATE PEDIDOVENDA SET JAIMPRESSONOTAGRANDE = 'S'");
  r.EDIT_DTinicio->setText(QStringLiteral("10/03/2026"));
  r.Bt_Pesquisar->click();
  dialogos.expectInformation();
  // With no rows the button gives only the information.
  r.Bt_Imprimir->click();
  EXPECT_EQ(dialogos.last().text, QStringLiteral("Não existem dados para a impressão!"));
}

}  // namespace
