// The service-order quote's save and its conversion into an open service order, each through its
// routine on a database of its own: the dates of a save with and without an open cash day, the
// summary and the stamps of the products and customer, removed lines deleted only by a save, a
// failing save leaving nothing and the quote as typed; the conversion's transferred, cut and
// dropped lines with their warnings, the new order's columns, the stock taken from the right pool,
// a failing line trigger undoing everything, and one quote converted on two connections.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>

#include "norvane/service_orders/UCalculoOrcamentoOS.h"
#include "norvane/service_orders/UGeraOSOrcamento.h"
#include "norvane/service_orders/UGravacaoOrcamentoOS.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/testing/TestDatabase.h"
#include "platform/sys/Clock.h"

using plat::Decimal;

namespace {

// Amounts are parsed from text, so 25.50 is held exactly and the tests can compare totals with
// EXPECT_EQ, without a tolerance.
Decimal D(const char* Texto) { return Decimal::fromString(Texto); }

// Product 0 stands for a typed-in part: the line is marked CADASTRADO "N" and gets a fixed
// description instead of one built from the product number. Tipo picks the stock pool that the
// conversion draws on; the tests use the empty default for ESTOQUEPREVISTO and "M" for ESTMEDIO.
TLinhaOrcamentoOS LinhaProduto(int Item, int Produto, const char* Qtd, const char* Unit, const char* Desconto = "0",
                               const char* Tipo = "") {
  TLinhaOrcamentoOS L;
  L.CDITEMORCAMENTO = Item;
  L.CDPRODUTO = Produto;
  L.CADASTRADO = Produto == 0 ? QStringLiteral("N") : QStringLiteral("S");
  L.DESCRICAO = Produto == 0 ? QStringLiteral("PECA AVULSA") : QStringLiteral("PRODUTO %1").arg(Produto);
  L.NUMORIGINAL = QStringLiteral("N%1").arg(Produto);
  L.TIPOESTOQUE = QString::fromUtf8(Tipo);
  L.QUANTIDADE = D(Qtd);
  L.VALORUNITARIO = D(Unit);
  L.DESCONTO = D(Desconto);
  // Must come after quantity, unit price and discount are set, because the line's totals are
  // derived from them. For 1 x 25.50 with a discount of 0.50, VALORTOTAL stays at the gross 25.50
  // and VALORCDESC becomes 25.
  RecalculaLinhaOrcamentoOS(L);
  L.CDFUNC = 1;
  return L;
}

// Service 0 is a typed-in service, the counterpart of product 0 above. The quantity is fixed at 1,
// so the value passed is also the line's total, and CDPRODUTO is left unset, which the save stores
// as NULL.
TLinhaOrcamentoOS LinhaServico(int Item, int Servico, const char* Valor, const char* Descricao = "ALINHAMENTO") {
  TLinhaOrcamentoOS L;
  L.CDITEMORCAMENTO = Item;
  L.CDSERVICO = Servico;
  L.CDTIPO = 1;
  L.CADASTRADO = Servico == 0 ? QStringLiteral("N") : QStringLiteral("S");
  L.DESCRICAO = QString::fromUtf8(Descricao);
  L.QUANTIDADE = D("1");
  L.VALORUNITARIO = D(Valor);
  RecalculaLinhaOrcamentoOS(L);
  return L;
}

// Each test runs on a fresh fixture with its own database, seeded with the same products and
// customer. The routines under test open and close their own transactions on it, so the checks
// afterwards read what was really stored.
class OrcamentoOSRotinas : public ::testing::Test {
 protected:
  void SetUp() override {
    // Freezes today at 16 December, so validity dates, stamps and searches give the same result on
    // any day the tests run.
    plat::Clock::set(QDate(2026, 12, 16), QTime(10, 30));
    // The four products cover the stock cases of the conversion: 1 has plenty (10), 2 has only 3,
    // 3 has none, and 4 has nothing in ESTOQUEPREVISTO but 7 in ESTMEDIO. All cost 4, which the
    // profit check relies on.
    for (auto [Cd, Estoque, Medio] : {std::tuple{1, "10", "0"}, {2, "3", "0"}, {3, "0", "0"}, {4, "0", "7"}})
      db->execute("INSERT INTO PRODUTO (CDPRODUTO, DESCRICAO, NUMORIGINAL, PRECOVENDA, PRECOCUSTO, ESTOQUEPREVISTO, "
                  "ESTMEDIO) VALUES (:C, :D, :N, 10, 4, :E, :M)",
                  {{"C", Cd}, {"D", QStringLiteral("PRODUTO %1").arg(Cd)}, {"N", QStringLiteral("N%1").arg(Cd)},
                   {"E", D(Estoque)}, {"M", D(Medio)}});
    // The last movement starts on 1 December, earlier than any date a save writes here, so a new
    // stamp shows and a save that was undone can be told by the old date.
    db->execute("INSERT INTO CLIENTE (CDCLIENTE, NOME, SITUACAO, DTULTIMOMOV) VALUES (10, 'MARIA CLIENTE', 'ATIVO', "
                "'2026-12-01')");
  }
  // The clock is set through static calls and outlives the fixture, so the frozen time has to be
  // released or it would leak into later tests.
  void TearDown() override { plat::Clock::reset(); }

  // The cash day still open is the 14th, two days before the frozen today, so a date taken from it
  // can't be mistaken for the clock's.
  void AbreCaixa() { db->execute("INSERT INTO CAIXADIARIO (DATA, LANCADO) VALUES ('2026-12-14', 'N')"); }

  // The quote most tests start from. Products give 2 x 10 + 25.50 = 45.50 gross and 45 after the
  // line discount; services give 80 + 30 = 110. Line numbers run from 1 to 4 across both lists
  // because products and services share the ITENSORCAMENTO table and its key.
  TOrcamentoOS Orcamento() {
    TOrcamentoOS O = NovoOrcamentoOS(500, plat::Clock::Date(), plat::Clock::Time(), 15, 1);
    O.CDCLIENTE = 10;
    O.NOMECLIENTE = QStringLiteral("MARIA CLIENTE");
    O.PLACA = QStringLiteral("ABC1234");
    O.Produtos = {LinhaProduto(1, 1, "2", "10"), LinhaProduto(2, 2, "1", "25.50", "0.50")};
    O.Servicos = {LinhaServico(3, 1, "80"), LinhaServico(4, 0, "30", "LAVAGEM")};
    O.DESCONTO = D("5");
    O.VALORTERCEIROS = D("12");
    // Totals are computed from the lists, the general discount and the third-party value, so this
    // goes last. A test that changes the lists afterwards has to call it again before saving.
    RecalculaTotaisOrcamentoOS(O);
    return O;
  }

  Decimal Valor(const std::string& Sql) { return db->scalar(Sql).asDecimal(); }
  // Reads any integer scalar, not only counts; several tests use it for a code or for
  // QUANTIDADEITENS.
  std::int64_t Conta(const std::string& Sql) { return db->scalar(Sql).asInt(); }

  plat::test::TestDatabase db;
};

// Validity is the quote's date plus the days passed in: 16 + 15 gives 31 December. The entry date
// starts equal to the quote's date, the fifth argument becomes the employee, and the totals start
// at zero.
TEST_F(OrcamentoOSRotinas, NovoValeOsDiasDaConfiguracao) {
  const TOrcamentoOS O = NovoOrcamentoOS(7, QDate(2026, 12, 16), QTime(8, 0), 15, 3);
  EXPECT_EQ(O.DATA, QDate(2026, 12, 16));
  EXPECT_EQ(O.DATAENTRADA, QDate(2026, 12, 16));
  EXPECT_EQ(O.DATAVALIDADE, QDate(2026, 12, 31));
  EXPECT_EQ(O.CDFORMAPAG, 1);
  EXPECT_EQ(O.CDFUNC, 3);
  EXPECT_EQ(O.VALORCDESC, Decimal());
}

// Reads the quote back through LeOrcamentoOS, so the save and the load are checked together. Only
// DATA moves to the cash day: the validity stays at the 31st and isn't counted again from the
// 14th, which would give the 29th.
TEST_F(OrcamentoOSRotinas, GravaCabecalhoLinhasEDatasDoCaixa) {
  AbreCaixa();
  TOrcamentoOS O = Orcamento();
  GravaOrcamentoOS(*db, O, {});
  // The save also writes the cash day into the caller's quote, so what is in memory agrees with
  // the stored row.
  EXPECT_EQ(O.DATA, QDate(2026, 12, 14));
  const auto Lido = LeOrcamentoOS(*db, 500);
  ASSERT_TRUE(Lido);
  EXPECT_EQ(Lido->DATA, QDate(2026, 12, 14));
  EXPECT_EQ(Lido->DATAVALIDADE, QDate(2026, 12, 31));
  // Counts lines, not units: the quantities add up to 5.
  EXPECT_EQ(Lido->QUANTIDADEITENS, 4);
  EXPECT_EQ(Lido->VALORTOTALSOPRODUTOS, D("45.50"));
  EXPECT_EQ(Lido->VALORTOTALSOSERVICOS, D("110"));
  EXPECT_EQ(Lido->VALORTOTALPRODUTOS, D("155.50"));
  // Only the discounts of the lines are summed here; the general discount of 5 enters later, in
  // VALORCDESC.
  EXPECT_EQ(Lido->DESCONTOPRODUTOS, D("0.50"));
  EXPECT_EQ(Lido->VALORCDESCPRODUTOS, D("45"));
  EXPECT_EQ(Lido->VALORCDESCSERVICOS, D("110"));
  EXPECT_EQ(Lido->VALORTOTAL, D("155"));
  EXPECT_EQ(Lido->VALORCDESC, D("162"));  // 155 - 5 + 12
  EXPECT_EQ(Lido->TIPOS_DESCONTOS_PC_VL, QStringLiteral("VV"));
  EXPECT_EQ(db->scalar("SELECT ORCAMENTO_DE_OS FROM ORCAMENTO").asString(), QStringLiteral("S"));
  ASSERT_EQ(Lido->Produtos.size(), 2u);
  ASSERT_EQ(Lido->Servicos.size(), 2u);
  EXPECT_EQ(Lido->Produtos[1].QUANTANTERIOR, D("1"));
  EXPECT_EQ(Lido->Servicos[0].CDSERVICO, 1);
  EXPECT_EQ(Lido->Servicos[1].CDSERVICO, 0);  // typed in
  // A service line stores NULL for its product, not 0. The conversion test also tells service
  // lines apart by a NULL CDPRODUTO.
  EXPECT_TRUE(db->scalar("SELECT CDPRODUTO FROM ITENSORCAMENTO WHERE CDITEMORCAMENTO = 3").isNull());
  // The stamps of the products and of the customer, on the cash day.
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM PRODUTO WHERE ULTDTSAIDA = '2026-12-14'"), 2);
  EXPECT_EQ(db->scalar("SELECT DTULTIMOMOV FROM CLIENTE WHERE CDCLIENTE = 10").asDate(), QDate(2026, 12, 14));
}

// With no open cash day the save falls back to the clock's date and uses that one date for the
// header, the product stamps and the customer's.
TEST_F(OrcamentoOSRotinas, SemCaixaAbertoDataDeHoje) {
  TOrcamentoOS O = Orcamento();
  // An old date is set on purpose: the save has to replace it with the 16th, not keep what the
  // quote carried.
  O.DATA = QDate(2026, 12, 1);
  GravaOrcamentoOS(*db, O, {});
  EXPECT_EQ(db->scalar("SELECT DATA FROM ORCAMENTO").asDate(), QDate(2026, 12, 16));
  EXPECT_EQ(db->scalar("SELECT ULTDTSAIDA FROM PRODUTO WHERE CDPRODUTO = 1").asDate(), QDate(2026, 12, 16));
  EXPECT_EQ(db->scalar("SELECT DTULTIMOMOV FROM CLIENTE WHERE CDCLIENTE = 10").asDate(), QDate(2026, 12, 16));
}

// Deletion is driven by the save: lines taken out of the lists in memory keep their rows until
// GravaOrcamentoOS runs, and the rows of lines still present are updated instead of being inserted
// again.
TEST_F(OrcamentoOSRotinas, LinhaRetiradaSoSaiNaGravacao) {
  TOrcamentoOS O = Orcamento();
  GravaOrcamentoOS(*db, O, {});
  // Removed in the window: nothing happens until the save.
  O.Produtos.erase(O.Produtos.begin());
  O.Servicos.pop_back();
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM ITENSORCAMENTO"), 4);
  // A removed line leaves its product without a movement context (a quote moves nothing).
  GravaOrcamentoOS(*db, O, {1});
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM ITENSORCAMENTO"), 2);
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM ITENSORCAMENTO WHERE CDITEMORCAMENTO IN (1, 4)"), 0);
  EXPECT_TRUE(db->scalar("SELECT TIPO_ULTIMA_MOVIMENTACAO FROM PRODUTO WHERE CDPRODUTO = 1").isNull());
  EXPECT_EQ(Conta("SELECT QUANTIDADEITENS FROM ORCAMENTO"), 2);
  // A changed line is updated by its key.
  O.Produtos[0].QUANTIDADE = D("3");
  RecalculaLinhaOrcamentoOS(O.Produtos[0]);
  GravaOrcamentoOS(*db, O, {});
  // 3 x 25.50 = 76.50. The line discount of 0.50 isn't taken off VALORTOTAL.
  EXPECT_EQ(Valor("SELECT VALORTOTAL FROM ITENSORCAMENTO WHERE CDITEMORCAMENTO = 2"), D("76.50"));
}

// The save must be all or nothing, both in the database and in the caller's object. The trigger
// refuses only the line of service 1, so the product lines and the typed-in service would be
// accepted on their own.
TEST_F(OrcamentoOSRotinas, FalhaNaoGravaNadaEGuardaODigitado) {
  TOrcamentoOS O = Orcamento();
  db->execute("CREATE EXCEPTION E_TESTE_ORC 'recusado'");
  db->execute("CREATE TRIGGER TESTE_ITENSORC FOR ITENSORCAMENTO BEFORE INSERT AS BEGIN "
              "IF (NEW.CDSERVICO = 1) THEN EXCEPTION E_TESTE_ORC; END");
  // A copy taken before the call, because the save receives the quote by reference and, when it
  // succeeds, changes fields such as DATA.
  const TOrcamentoOS Antes = O;
  EXPECT_THROW(GravaOrcamentoOS(*db, O, {}), plat::DbError);
  // The routine has to close its own transaction before the error leaves it; otherwise the counts
  // below would run inside the failed one and later work on this connection would join it.
  EXPECT_FALSE(db->inTransaction());
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM ORCAMENTO"), 0);
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM ITENSORCAMENTO"), 0);
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM PRODUTO WHERE ULTDTSAIDA IS NOT NULL"), 0);
  EXPECT_EQ(db->scalar("SELECT DTULTIMOMOV FROM CLIENTE WHERE CDCLIENTE = 10").asDate(), QDate(2026, 12, 1));
  // The quote in memory must stay as typed, so the user can correct the cause and save again. The
  // typed-in service has to keep its "N", or the next save would take it for a registered one.
  EXPECT_EQ(O.DATA, Antes.DATA);
  EXPECT_EQ(O.QUANTIDADEITENS, Antes.QUANTIDADEITENS);
  EXPECT_EQ(O.Servicos[1].CADASTRADO, QStringLiteral("N"));
  EXPECT_EQ(O.Produtos[0].QUANTANTERIOR, Antes.Produtos[0].QUANTANTERIOR);
}

// A quote is found while its validity is today or later, whichever search is used. Quote 2 matches
// the texts of the number, customer and plate searches and still never comes back.
TEST_F(OrcamentoOSRotinas, BuscasSoDeOrcamentosValidos) {
  // 1: a sales quote valid today; 2: expired yesterday; 3 and 4: service-order quotes.
  const std::tuple<int, const char*, const char*, const char*, const char*> Linhas[] = {
      {1, "2026-12-10", "2026-12-16", "MARIA CLIENTE", nullptr},
      {2, "2026-12-12", "2026-12-15", "MARIA CLIENTE", "ABC1234"},
      {3, "2026-12-11", "2026-12-20", "MARCOS", "ABD9999"},
      {4, "2026-12-09", "2026-12-30", "JOAO", "ABC1111"}};
  // A null plate pointer becomes an SQL NULL, so quote 1 is a row with no plate at all, not one
  // with an empty text.
  for (auto [Cd, Data, Validade, Nome, Placa] : Linhas)
    db->execute("INSERT INTO ORCAMENTO (CDORCAMENTO, DATA, DATAVALIDADE, NOMECLIENTE, PLACA) VALUES (:C, :D, :V, :N, :P)",
                {{"C", Cd}, {"D", Data}, {"V", Validade}, {"N", Nome}, {"P", Placa ? plat::Value(Placa) : plat::Value()}});
  const QDate Hoje(2026, 12, 16);
  struct Caso {
    TBuscaOrcamentoOS Busca;
    const char* Texto;
    std::vector<int> Esperados;
    const char* Erro;
  };
  // The order of the results is part of the check. The opening list goes by date, newest first
  // (the 11th, 10th and 9th give 3, 1, 4), while the full list goes by number, highest first. A
  // number search with letters or a decimal comma returns the message and no rows. The text with
  // an apostrophe is compared as a plain name, so it matches nobody and raises no SQL error.
  const Caso Casos[] = {
      {TBuscaOrcamentoOS::Abertura, "", {3, 1, 4}, ""},
      {TBuscaOrcamentoOS::Todas, "", {4, 3, 1}, ""},
      {TBuscaOrcamentoOS::Numero, "1", {1}, ""},
      {TBuscaOrcamentoOS::Numero, "2", {}, ""},  // expired yesterday: not even by its number
      {TBuscaOrcamentoOS::Numero, "12a", {}, "Deve ser digitado um número inteiro!"},
      {TBuscaOrcamentoOS::Numero, "1,5", {}, "Deve ser digitado um número inteiro!"},
      {TBuscaOrcamentoOS::Cliente, "MAR", {3, 1}, ""},
      {TBuscaOrcamentoOS::Cliente, "' OR 1=1 --", {}, ""},
      {TBuscaOrcamentoOS::Placa, "ABC", {4}, ""},
  };
  for (const Caso& C : Casos) {
    const TResultadoBuscaOS R = BuscaOrcamentosOS(*db, C.Busca, QString::fromUtf8(C.Texto), Hoje);
    EXPECT_EQ(R.Orcamentos, C.Esperados) << C.Texto;
    EXPECT_EQ(R.Erro, QString::fromUtf8(C.Erro)) << C.Texto;
  }
}

// ---- Discount, payment split, credit limit ----------------------------------------------------------

TEST_F(OrcamentoOSRotinas, DescontoGeralComSeusLimites) {
  // The message quotes both limits even when only one was exceeded, and a value limit of 0 is
  // shown as R$ 0,00.
  const QString Limite50e10 = QStringLiteral("O valor do desconto não pode ultrapassar o limite de R$ 50,00 e 10% do total!");
  const QString Limite0e10 = QStringLiteral("O valor do desconto não pode ultrapassar o limite de R$ 0,00 e 10% do total!");
  const QString Total = QStringLiteral("O valor do desconto não pode ser maior ou igual ao valor total!");
  struct Caso {
    const char *Desconto, *ValorTotal, *LimiteValor, *LimitePorcent;
    QString Esperado;
  };
  // A discount is refused when it passes either limit that is set; equal to the limit still
  // passes. 55 on 800 is under the 10 % (80) but over the 50, so it fails; 50.01 on 500 is just
  // over the 10 % (50). Whatever the limits, a discount equal to the total is refused, except that
  // 0 on a total of 0 passes.
  const Caso Casos[] = {
      {"60", "500", "50", "10", Limite50e10},  // above both
      {"45", "500", "50", "10", {}},
      {"55", "800", "50", "10", Limite50e10},  // above the value, below 10 %
      {"50", "500", "50", "10", {}},           // on both limits
      {"50", "500", "0", "10", {}},            // a value limit of 0 is none: 10 % passes
      {"50.01", "500", "0", "10", Limite0e10},
      {"30", "100", "50", "0", {}},            // no percentage limit
      {"900", "1000", "0", "0", {}},           // no limits at all
      {"100", "100", "0", "0", Total},
      {"0", "0", "50", "10", {}},
  };
  for (const Caso& C : Casos)
    EXPECT_EQ(ValidaDescontoGeralOrcamentoOS(D(C.Desconto), D(C.ValorTotal), D(C.LimiteValor), D(C.LimitePorcent)),
              C.Esperado)
        << C.Desconto << " on " << C.ValorTotal;
}

// The letter of the payment form sends the whole net total of 150 to one field. A form with two
// letters, such as "DN", can't be split automatically, so all four fields stay at zero.
TEST_F(OrcamentoOSRotinas, DistribuiPagamentoPelaForma) {
  struct Caso {
    const char* Letras;
    const char *Dinheiro, *Cartao, *Nota, *Cheque;
  };
  const Caso Casos[] = {{"D", "150", "0", "0", "0"},
                        {"C", "0", "150", "0", "0"},
                        {"N", "0", "0", "150", "0"},
                        {"X", "0", "0", "0", "150"},
                        {"DN", "0", "0", "0", "0"}};
  for (const Caso& C : Casos) {
    // A new quote for each case, so an amount left by the previous letter can't hide a field that
    // wasn't filled.
    TOrcamentoOS O;
    O.VALORCDESC = D("150");
    DistribuiPagamentoOrcamentoOS(O, QString::fromUtf8(C.Letras));
    EXPECT_EQ(O.VALOREMDINHEIRO, D(C.Dinheiro)) << C.Letras;
    EXPECT_EQ(O.VALOREMCARTAO, D(C.Cartao)) << C.Letras;
    EXPECT_EQ(O.VALOREMNOTA, D(C.Nota)) << C.Letras;
    EXPECT_EQ(O.VALOREMCHEQUE, D(C.Cheque)) << C.Letras;
  }
}

// What counts against the limit is the customer's unpaid notes plus the part of this quote that
// goes on a note: 400 + 150 = 550, which is 50 over the limit of 500.
TEST_F(OrcamentoOSRotinas, LimiteDeCreditoUltrapassado) {
  db->execute("UPDATE CLIENTE SET LIMITECREDITO = 500 WHERE CDCLIENTE = 10");
  db->execute("INSERT INTO NOTA (CDNOTA, CDCLIENTE, VALOR, PAGO, DTNOTA) VALUES (1, 10, 400, 'N', '2026-12-10')");
  TOrcamentoOS O;
  O.CDCLIENTE = 10;
  O.VALORCDESC = D("150");
  // Needed before the check, which looks at VALOREMNOTA and not at the quote's total; this call
  // puts the 150 there.
  DistribuiPagamentoOrcamentoOS(O, QStringLiteral("N"));
  EXPECT_EQ(VerificaLimiteCreditoOrcamentoOS(*db, O, QDate(2026, 12, 16)),
            QStringLiteral("Não é possível gravar o pedido. Limite de crédito ultrapassado em R$ 50,00"));
  // 400 + 100 reaches exactly 500, and reaching the limit is allowed. An empty text means the
  // quote may be saved.
  O.VALOREMNOTA = D("100");
  EXPECT_EQ(VerificaLimiteCreditoOrcamentoOS(*db, O, QDate(2026, 12, 16)), QString());
  O.CDCLIENTE = 0;  // a walk-in customer has no limit to check here
  O.VALOREMNOTA = D("1000");
  EXPECT_EQ(VerificaLimiteCreditoOrcamentoOS(*db, O, QDate(2026, 12, 16)), QString());
}

// The check of a typed-in line returns the warning and the field to go back to, or computes the
// line's totals when nothing is wrong. A type is required only of services: the product lines pass
// with type 0.
TEST_F(OrcamentoOSRotinas, LinhaNaoCadastradaConferidaNoOK) {
  struct Caso {
    bool Servico;
    const char *Descricao, *Unit, *Qtd, *Desconto;
    int Tipo;
    const char *Aviso, *Campo, *Total, *Liquido;
  };
  // Refused lines expect totals of 0, since the totals are filled in only after every check has
  // passed. A description of blanks counts as empty, and a discount equal to the line's value (10
  // on 10) is already too much. A quantity of 0.5 gets the zero-quantity warning, while 2.5 is
  // priced in full at 25.
  const Caso Casos[] = {
      {false, "PECA", "10", "2", "5", 0, "", "", "20", "15"},
      {false, "PECA", "10", "2.5", "0", 0, "", "", "25", "25"},  // the exact quantity, as stored
      {false, "PECA", "10", "0.5", "0", 0, "A quantidade do serviço não pode ser menor ou igual a zero!", "QUANTIDADE", "0", "0"},
      {false, " ", "10", "1", "0", 0, "A descrição do serviço não pode ficar vazia!", "DESCRICAO", "0", "0"},
      {true, "LAVAGEM", "10", "1", "0", 0, "O tipo do serviço não pode ficar vazio!", "CDTIPO", "0", "0"},
      {true, "LAVAGEM", "0", "1", "0", 1, "O valor do serviço não pode ser menor ou igual a zero!", "VALORUNITARIO", "0", "0"},
      {true, "LAVAGEM", "10", "1", "-1", 1, "O desconto do serviço não pode ser menor que zero!", "DESCONTO", "0", "0"},
      {true, "LAVAGEM", "10", "1", "10", 1, "O desconto não pode ser maior ou igual ao valor do serviço!", "DESCONTO", "0", "0"},
      {true, "LAVAGEM", "30", "1", "0", 1, "", "", "30", "30"},
  };
  for (const Caso& C : Casos) {
    TLinhaOrcamentoOS L;
    L.DESCRICAO = QString::fromUtf8(C.Descricao);
    L.VALORUNITARIO = D(C.Unit);
    L.QUANTIDADE = D(C.Qtd);
    L.DESCONTO = D(C.Desconto);
    L.CDTIPO = C.Tipo;
    const TConferenciaLinhaAvulsa R = ConfereLinhaNaoCadastradaOrcOS(L, C.Servico);
    EXPECT_EQ(R.Aviso, QString::fromUtf8(C.Aviso)) << C.Descricao << " " << C.Qtd;
    EXPECT_EQ(R.Campo, QString::fromUtf8(C.Campo)) << C.Descricao << " " << C.Qtd;
    EXPECT_EQ(L.VALORTOTAL, D(C.Total)) << C.Descricao << " " << C.Qtd;
    EXPECT_EQ(L.VALORCDESC, D(C.Liquido)) << C.Descricao << " " << C.Qtd;
    if (R.Aviso.isEmpty()) {
      // Accepting the line also marks it as not registered, which the test itself never sets.
      EXPECT_EQ(L.CADASTRADO, QStringLiteral("N"));
    }
  }
}

// ---- Conversion ----------------------------------------------------------------------------------

TEST_F(OrcamentoOSRotinas, ConverteLinhasCortadasEDeixadas) {
  AbreCaixa();
  TOrcamentoOS O = Orcamento();
  // With no customer code the order must store NULL in CDCLIENTE and take the name from the quote,
  // as there is no CLIENTE row to refer to.
  O.CDCLIENTE = 0;
  O.NOMECLIENTE = QStringLiteral("JOSE DE PASSAGEM");
  O.OBSERVACAOIMPRESSAO = QStringLiteral("TRAZER CHAVE");
  O.Produtos = {LinhaProduto(1, 1, "2", "10"), LinhaProduto(2, 2, "5", "10", "1"), LinhaProduto(5, 3, "1", "10"),
                LinhaProduto(6, 0, "1", "7"), LinhaProduto(7, 4, "2", "10", "0", "M")};
  RecalculaTotaisOrcamentoOS(O);
  GravaOrcamentoOS(*db, O, {});
  std::vector<int> Passos;
  // The order's date is the one passed here, not the frozen today. The callback receives the
  // progress position at each step, and the concurrent test further down depends on position 3
  // being reported.
  const TResultadoGeraOS R = GeraOSDoOrcamento(*db, O, {QDate(2026, 12, 14), QTime(11, 0)}, [&](int P) { Passos.push_back(P); });
  EXPECT_EQ(Passos, (std::vector<int>{2, 3, 4}));
  // The cut line is listed as well as the three dropped ones, although part of it was transferred.
  EXPECT_EQ(R.Listadas, 4);
  EXPECT_EQ(R.ListaProdutos, QStringLiteral("» Insuficiente    N2   PRODUTO 2\r"
                                            "» Acabado         N3   PRODUTO 3\r"
                                            "» Não Cadastrado  N0   PECA AVULSA\r"));
  EXPECT_EQ(R.ListaServicos, QStringLiteral("» Não Cadastrado  LAVAGEM\r"));
  EXPECT_TRUE(AvisoItensNaoTransferidos(R).startsWith(
      QStringLiteral("Os seguintes itens não puderam ser transferidos corretamente:\r\rProduto(s):\r")));

  // The order: open, from a quote, unpaid, the walk-in's name, its own number.
  const std::string Os = "SELECT %s FROM ORDEMSERVICO WHERE CDORDEMSERVICO = " + std::to_string(R.CdOrdemServico);
  // Builds each query from a copy of the statement, so the placeholder is still there for the next
  // column.
  auto Coluna = [&](const char* C) {
    std::string S = Os;
    S.replace(S.find("%s"), 2, C);
    return db->scalar(S);
  };
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM ORDEMSERVICO"), 1);
  EXPECT_EQ(Coluna("EFETIVADO").asString(), QStringLiteral("O"));
  EXPECT_EQ(Coluna("JAIMPRESSO").asString(), QStringLiteral("N"));
  EXPECT_EQ(Coluna("JAIMPRESSONOTAGRANDE").asString(), QStringLiteral("N"));
  EXPECT_EQ(Coluna("LETRAFILHA").asString(), QStringLiteral("0"));
  EXPECT_EQ(Coluna("CDOSMAE").asInt(), R.CdOrdemServico);
  EXPECT_EQ(Coluna("NUMEROOS").asString().trimmed(), QString::number(R.CdOrdemServico));
  EXPECT_EQ(Coluna("CDRECEBIMENTO").asInt(), R.CdRecebimento);
  EXPECT_EQ(Coluna("NOMECLIENTE").asString(), QStringLiteral("JOSE DE PASSAGEM"));
  EXPECT_TRUE(Coluna("CDCLIENTE").isNull());
  EXPECT_EQ(Coluna("PLACA").asString(), QStringLiteral("ABC1234"));
  EXPECT_EQ(Coluna("DATA").asDate(), QDate(2026, 12, 14));
  EXPECT_EQ(Coluna("OBSERVACAOIMPRESSAO").asString(), QStringLiteral("TRAZER CHAVE"));
  for (const char* C : {"VALOREMDINHEIRO", "VALOREMCHEQUE", "VALOREMNOTA", "VALOREMCARTAO"})
    EXPECT_EQ(Coluna(C).asDecimal(), Decimal()) << C;
  // Lines: 2 x 10, 3 x 10 - 1, 2 x 10 of the average stock, the service of 80.
  EXPECT_EQ(Coluna("QUANTIDADEITENS").asInt(), 4);
  // 20 + 29 + 20 + 80: the line discount is already off this total, while VALORTOTALPRODUTOS below
  // is the gross 150 and takes in the service too.
  EXPECT_EQ(Coluna("VALORTOTAL").asDecimal(), D("149"));
  EXPECT_EQ(Coluna("VALORTERCEIROS").asDecimal(), D("12"));
  EXPECT_EQ(Coluna("VALORCDESC").asDecimal(), D("156"));  // 149 - 5 + 12
  EXPECT_EQ(Coluna("VALORTOTALPRODUTOS").asDecimal(), D("150"));
  EXPECT_EQ(Coluna("DESCONTOPRODUTOS").asDecimal(), D("1"));
  EXPECT_EQ(Coluna("VALORCDESCSERVICOS").asDecimal(), D("80"));
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM ITENSORDEMSERVICO"), 4);
  // The quantity is cut but the line's discount is kept whole: 3 x 10 - 1 = 29.
  EXPECT_EQ(Valor("SELECT VALORCDESC FROM ITENSORDEMSERVICO WHERE CDPRODUTO = 2"), D("29"));
  EXPECT_EQ(Valor("SELECT QUANTANTERIOR FROM ITENSORDEMSERVICO WHERE CDPRODUTO = 2"), D("3"));
  EXPECT_EQ(Valor("SELECT LUCRO FROM ITENSORDEMSERVICO WHERE CDPRODUTO = 2"), D("17"));  // 29 - 4 x 3
  EXPECT_EQ(Conta("SELECT CDSERVICO FROM ITENSORDEMSERVICO WHERE CDPRODUTO IS NULL"), 1);
  // Stock: taken from the pool of each line; the dropped ones untouched.
  EXPECT_EQ(Valor("SELECT ESTOQUEPREVISTO FROM PRODUTO WHERE CDPRODUTO = 1"), D("8"));
  EXPECT_EQ(Valor("SELECT ESTOQUEPREVISTO FROM PRODUTO WHERE CDPRODUTO = 2"), D("0"));
  EXPECT_EQ(Valor("SELECT ESTOQUEPREVISTO FROM PRODUTO WHERE CDPRODUTO = 3"), D("0"));
  // An "M" line lowers only the average stock, 7 - 2 = 5; the same product's ESTOQUEPREVISTO must
  // stay at 0 and not go negative.
  EXPECT_EQ(Valor("SELECT ESTMEDIO FROM PRODUTO WHERE CDPRODUTO = 4"), D("5"));
  EXPECT_EQ(Valor("SELECT ESTOQUEPREVISTO FROM PRODUTO WHERE CDPRODUTO = 4"), D("0"));
  // The quote is gone with its lines.
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM ORCAMENTO"), 0);
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM ITENSORCAMENTO"), 0);
}

// Listadas alone chooses between the singular and plural wording, and 0 gives an empty text,
// meaning there is nothing to show. Both headings are printed whenever there is a warning, even
// over an empty list.
TEST_F(OrcamentoOSRotinas, AvisoSingularEPlural) {
  struct Caso {
    int Listadas;
    const char* Produtos;
    const char* Servicos;
    const char* Esperado;
  };
  const Caso Casos[] = {
      {0, "", "", ""},
      {1, "", "» Não Cadastrado  LAVAGEM\r",
       "O seguinte item não pôde ser transferido corretamente:\r\rProduto(s):\r\rServiço(s):\r» Não Cadastrado  LAVAGEM\r"},
      {2, "» Acabado         N3   PRODUTO 3\r", "» Não Cadastrado  LAVAGEM\r",
       "Os seguintes itens não puderam ser transferidos corretamente:\r\rProduto(s):\r» Acabado         N3   PRODUTO 3\r"
       "\rServiço(s):\r» Não Cadastrado  LAVAGEM\r"},
  };
  for (const Caso& C : Casos) {
    TResultadoGeraOS R;
    R.Listadas = C.Listadas;
    R.ListaProdutos = QString::fromUtf8(C.Produtos);
    R.ListaServicos = QString::fromUtf8(C.Servicos);
    EXPECT_EQ(AvisoItensNaoTransferidos(R), QString::fromUtf8(C.Esperado)) << C.Listadas;
  }
}

// The order's totals must be rebuilt from the lines that arrived, even when only a service was
// dropped. The quote stood at 40, or 47 after discount and third parties; the order keeps 10, and
// 10 - 5 + 12 = 17.
TEST_F(OrcamentoOSRotinas, SoServicoAvulsoAindaReescreveTotais) {
  TOrcamentoOS O = Orcamento();
  O.Produtos = {LinhaProduto(1, 1, "1", "10")};
  O.Servicos = {LinhaServico(4, 0, "30", "LAVAGEM")};
  RecalculaTotaisOrcamentoOS(O);
  GravaOrcamentoOS(*db, O, {});
  const TResultadoGeraOS R = GeraOSDoOrcamento(*db, O, {QDate(2026, 12, 16), QTime(11, 0)});
  EXPECT_EQ(R.Listadas, 1);
  EXPECT_EQ(Valor("SELECT VALORTOTAL FROM ORDEMSERVICO"), D("10"));
  EXPECT_EQ(Valor("SELECT VALORCDESC FROM ORDEMSERVICO"), D("17"));
  EXPECT_EQ(db->scalar("SELECT NOMECLIENTE FROM ORDEMSERVICO").asString(), QStringLiteral("MARIA CLIENTE"));
  EXPECT_EQ(Conta("SELECT CDCLIENTE FROM ORDEMSERVICO"), 10);
}

// The trigger refuses service lines only, so the product lines pass and the error comes in the
// middle of the conversion. The order, its lines and the stock must all go back, and the quote
// must still be there to convert again.
TEST_F(OrcamentoOSRotinas, FalhaNasLinhasDaOSDesfazTudo) {
  TOrcamentoOS O = Orcamento();
  GravaOrcamentoOS(*db, O, {});
  db->execute("CREATE EXCEPTION E_TESTE_OS 'recusado'");
  db->execute("CREATE TRIGGER TESTE_ITENSOS FOR ITENSORDEMSERVICO BEFORE INSERT AS BEGIN "
              "IF (NEW.CDSERVICO IS NOT NULL) THEN EXCEPTION E_TESTE_OS; END");
  // The quote is saved before the trigger is created, and the trigger is on the order's lines, so
  // the error can come only from the conversion.
  EXPECT_THROW(GeraOSDoOrcamento(*db, O, {QDate(2026, 12, 16), QTime(11, 0)}), plat::DbError);
  EXPECT_FALSE(db->inTransaction());
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM ORDEMSERVICO"), 0);
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM ITENSORDEMSERVICO"), 0);
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM ORCAMENTO"), 1);
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM ITENSORCAMENTO"), 4);
  EXPECT_EQ(Valor("SELECT ESTOQUEPREVISTO FROM PRODUTO WHERE CDPRODUTO = 1"), D("10"));
  EXPECT_EQ(Valor("SELECT ESTOQUEPREVISTO FROM PRODUTO WHERE CDPRODUTO = 2"), D("3"));
}

// The second station still holds the full quote in memory after the first has converted it. The
// conversion therefore has to look at the stored quote, and refuse with the known message when it
// is gone.
TEST_F(OrcamentoOSRotinas, DuasEstacoesUmaOrdem) {
  TOrcamentoOS O = Orcamento();
  GravaOrcamentoOS(*db, O, {});
  plat::Connection Outra = plat::Connection::attach(db.options());
  GeraOSDoOrcamento(Outra, O, {QDate(2026, 12, 16), QTime(11, 0)});
  try {
    GeraOSDoOrcamento(*db, O, {QDate(2026, 12, 16), QTime(11, 1)});
    ADD_FAILURE() << "a second order was generated";
  } catch (const std::runtime_error& e) {
    EXPECT_EQ(QString::fromUtf8(e.what()), QString::fromUtf8(MensagemOrcamentoJaConvertido));
  }
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM ORDEMSERVICO"), 1);
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM ITENSORDEMSERVICO"), 3);  // both products and the registered service
  // 10 - 2 = 8; a second conversion would have left 6.
  EXPECT_EQ(Valor("SELECT ESTOQUEPREVISTO FROM PRODUTO WHERE CDPRODUTO = 1"), D("8"));
}

// Both workstations at once: the second waits on the first's locked rows, runs again once the first
// is stored, finds the quote gone and is refused; one order, the stock taken once.
TEST_F(OrcamentoOSRotinas, DuasEstacoesAoMesmoTempo) {
  TOrcamentoOS O = Orcamento();
  GravaOrcamentoOS(*db, O, {});
  plat::Connection Outra = plat::Connection::attach(db.options());
  // Atomic because the second thread writes it while the first reads it in the callback. Recusa
  // needs no such care: it is read only after the join.
  std::atomic<bool> Terminou{false};
  QString Recusa;
  // Declared outside the callback so the thread outlives the step that starts it and can be joined
  // once the first conversion has finished.
  std::thread Segunda;
  GeraOSDoOrcamento(*db, O, {QDate(2026, 12, 16), QTime(11, 0)}, [&](int Posicao) {
    // The callback runs inside the first conversion, while its transaction is still open. The
    // joinable test keeps one thread even if position 3 is reported again: assigning over a
    // running std::thread would end the program.
    if (Posicao != 3 || Segunda.joinable()) return;
    Segunda = std::thread([&] {
      // An exception leaving a thread's function would end the whole test program, so the refusal
      // is caught here and its text kept for the check after the join.
      try {
        GeraOSDoOrcamento(Outra, O, {QDate(2026, 12, 16), QTime(11, 1)});
      } catch (const std::exception& e) {
        Recusa = QString::fromUtf8(e.what());
      }
      Terminou = true;
    });
    // Gives the second conversion time to reach the locked rows. The pause holds the first
    // transaction open, so the second has no way to finish before the callback returns.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_FALSE(Terminou.load());  // waiting for the first
  });
  // The join has to come after the first conversion returns and can't be moved into the callback:
  // the second waits for the first's transaction, and the two would block each other.
  Segunda.join();
  EXPECT_EQ(Recusa, QString::fromUtf8(MensagemOrcamentoJaConvertido));
  // The refused conversion must also have closed its transaction, or its connection would go on
  // holding locks.
  EXPECT_FALSE(Outra.inTransaction());
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM ORDEMSERVICO"), 1);
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM ITENSORDEMSERVICO"), 3);
  EXPECT_EQ(Valor("SELECT ESTOQUEPREVISTO FROM PRODUTO WHERE CDPRODUTO = 1"), D("8"));
  // 3 - 1 = 2. Both products are checked, as a stock taken twice would show 6 and 1.
  EXPECT_EQ(Valor("SELECT ESTOQUEPREVISTO FROM PRODUTO WHERE CDPRODUTO = 2"), D("2"));
}

}  // namespace
