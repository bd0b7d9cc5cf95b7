// Settlement of notes and duplicates, payment kinds and reversal, on real databases.
#include <gtest/gtest.h>

#include <QStringList>
#include <map>

#include "norvane/core/U_Globais.h"
#include "norvane/receivables/U_FechamentoCaixa.h"
#include "norvane/receivables/U_TravaCaixa.h"
#include "norvane/receivables/U_Recebimento.h"
#include "platform/data/Decimal.h"
#include "platform/db/DbError.h"
#include "platform/db/Transaction.h"
#include "platform/db/testing/TestDatabase.h"
#include "platform/db/testing/SequentialReads.h"
#include "platform/sys/Clock.h"

using plat::Decimal;

namespace {

// Amounts are built from text so that cents compare exactly, without binary rounding.
Decimal D(const char* s) { return Decimal::fromString(s); }

// Due dates in the fixture are chosen around this day: note 11 is 30 days late, duplicate 31 is 19
// days late, and note 12 and duplicate 32 are not yet due.
const QDate Hoje(2024, 3, 20);

// A customer with open items, an open cash day and the payment forms.
class U_RecebimentoTest : public ::testing::Test {
 protected:
  // Must stay ahead of the connection reference below, since members are built in the order they
  // are declared.
  plat::test::TestDatabase db;
  plat::Connection& c = db.connection();
  // Starts with default settings; a test turns on what it needs, such as automatic interest or
  // service-order situations, before it lists or pays.
  TConfigRecebimento cfg;
  // An empty list, for a payment that has items of one kind only.
  TItens nada_;

  void SetUp() override {
    plat::Clock::set(Hoje, QTime(10, 0));
    // Payments dated today are posted to this day. LANCADO 'N' means open; with 'S' they are
    // refused.
    c.execute("INSERT INTO CAIXADIARIO (DATA, LANCADO) VALUES (:D, 'N')", {{"D", Hoje}});
    // The balances agree with the items inserted below: 150 to be billed is the two notes, 100 +
    // 50, and 300 billed is the two duplicates of 150. Change one side and the other must follow.
    c.execute(
        "INSERT INTO CLIENTE (CDCLIENTE, NOME, CPF_CNPJ, VALORAFATURAR, VALORFATURADO, DTULTIMOMOV,"
        " RELACIONAMENTOATIVO, RELACIONAMENTOVALIDADE) VALUES (7, 'SILVA E FILHOS', '123', 150, 300, :DM, 'S', :V)",
        {{"DM", QDate(2024, 1, 5)}, {"V", Hoje}});
    c.execute("INSERT INTO FORMAPAG (CDFORMAPAG, DESCRICAO, TIPO) VALUES (1, 'DINHEIRO', 'D')");
    // The three letters stand for cash, cheque and card, and IdentificaFormasPagamento reads them
    // through the description.
    c.execute("INSERT INTO FORMAPAG (CDFORMAPAG, DESCRICAO, TIPO) VALUES (2, 'DIN/CHQ/CARTAO', 'DXC')");
    c.execute("INSERT INTO CONTA_CREDITO (NUMCONTACRED, NOME, ATIVO) VALUES (1, 'CAIXA LOJA', 'S')");
    InsereNota(11, 101, "100.00", QDate(2024, 2, 19));
    InsereNota(12, 102, "50.00", QDate(2024, 3, 21));
    // The bill's open balance equals the sum of its two duplicates, so a test can follow a payment
    // of either one up to the bill.
    c.execute("INSERT INTO FATURA (CDFATURA, NUMERO, DTMONTAGEM, VALOR, FALTA, CDCLIENTE, SAI) VALUES"
              " (30, 30, '2024-02-01', 300, 300, 7, 'S')");
    InsereDuplicata(31, "30/1", "150.00", QDate(2024, 3, 1));
    InsereDuplicata(32, "30/2", "150.00", QDate(2024, 4, 1));
    // A global of the program, not part of the fixture, so it is set here and put back in
    // TearDown; otherwise the test that turns it on would change those that run after it.
    UsaRelacionamentoCliente = false;
    CdUsuarioLogado = 1;
  }
  void TearDown() override {
    plat::Clock::reset();
    UsaRelacionamentoCliente = false;
  }

  // A new note is wholly open: the same value goes into VALOR and FALTA. Zero for the order or the
  // service order is stored as NULL, which makes the note a sale's or a service order's, and the
  // issue date is 30 days before the due date.
  void InsereNota(int Cd, int Pedido, const char* Valor, const QDate& Venc, int Os = 0) {
    c.execute(
        "INSERT INTO NOTA (CDNOTA, CDCLIENTE, CDPEDIDOVENDA, CDORDEMSERVICO, NUMEROOS, DTNOTA, DTVENCIMENTO, VALOR,"
        " FALTA, PAGO, MONTA, ULTPGTO, JUROS, JUROSANT, JUROSTOTALPAGO) VALUES (:C, 7, :P, :O, :NOS, :DN, :DV, :V, :V,"
        " 'N', 'N', 0, 0, 0, 0)",
        {{"C", Cd},
         {"P", Pedido ? plat::Value(Pedido) : plat::Value()},
         {"O", Os ? plat::Value(Os) : plat::Value()},
         {"NOS", Os ? plat::Value(QString::number(Os)) : plat::Value()},
         {"DN", Venc.addDays(-30)},
         {"DV", Venc},
         {"V", D(Valor)}});
  }
  // Always belongs to bill 30, whose own balance is not touched here. Starts unpaid, unmarked and
  // with its full value open.
  void InsereDuplicata(int Cd, const char* Num, const char* Valor, const QDate& Venc) {
    c.execute(
        "INSERT INTO DUPLICATADAFATURA (CDDUPLICATADAFATURA, CDFATURA, NUMDUPLICATA, VALOR, DTVENCIMENTO, FALTA, PAGO,"
        " ACAO, ULTPGTO, JUROS, JUROSANT, JUROSTOTALPAGO, DESPCARTORIO, OUTRASDESPAS) VALUES (:C, 30, :N, :V, :DV, :V,"
        " 'N', 'N', 0, 0, 0, 0, 0, 0)",
        {{"C", Cd}, {"N", Num}, {"V", D(Valor)}, {"DV", Venc}});
  }

  // Form 1 is cash alone and anything else takes the three-kind form. With cash alone the amount
  // per kind can stay unset, and the receipt still records P as cash; with the mixed form the
  // caller fills in the amounts.
  TPagamento Pagamento(const char* P, int Forma = 1) {
    TPagamento p;
    p.CdCliente = 7;
    p.CdFormaPag = Forma;
    p.Formas = IdentificaFormasPagamento(c, Forma == 1 ? "DINHEIRO" : "DIN/CHQ/CARTAO");
    p.P = D(P);
    p.Data = Hoje;
    p.Hora = QTime(10, 0);
    p.CdUsuario = 1;
    return p;
  }
  // Cash (the amount given), 120,00 in cheques and 80,00 on a credit card in Parcelas instalments of
  // Parcela, 10,00 off, each kind credited to the cash book.
  TPagamento PagamentoTresFormas(const char* Dinheiro, int Parcelas, const Decimal& Parcela) {
    // The zero is a placeholder replaced a few lines down, once the amounts by kind are known.
    TPagamento p = Pagamento("0", 2);
    p.Dinheiro = D(Dinheiro);
    p.Cheque = 120;
    p.Cartao = 80;
    // The 200 is the cheque and card amounts above added up, so the three must change together.
    // With "100" in cash, P is 300.
    p.P = D(Dinheiro) + D("200");
    // The discount settles items on top of the money: 300 paid and 10 off close 310 of debt.
    p.DescontoAcerto = 10;
    p.CartaoDados = TCartaoRecebido{D("80"), "C", Parcelas, Parcela};
    // One cash-book credit per kind, adding up to P. A reversal has to undo these three as well.
    p.Creditos = {{1, TextoCreditoDinheiro({}), D(Dinheiro)},
                  {1, TextoCreditoCheque({}), D("120")},
                  {1, TextoCreditoCartao("C", {}), D("80")}};
    return p;
  }
  // Marks in memory only, as the user would on the list. A code that is not in the list is passed
  // over silently, so a wrong code shows up later as an item left unpaid.
  static void Marca(TItens& itens, std::initializer_list<int> Codigos) {
    for (auto& i : itens)
      for (int k : Codigos)
        if (i.Codigo == k) i.E.Marca = "S";
  }
  // For a query that yields one amount; with several rows the statement needs its own condition or
  // sum.
  Decimal Col(const char* Sql) { return c.scalar(Sql).asDecimal(); }

  // Every row of the tables a payment touches, as text, in key order.
  std::map<QString, QStringList> Retrato() {
    // Tables with the column that orders them. A table outside this list is not compared; the
    // service orders, for one, are checked by their own tests.
    static const char* tabelas[][2] = {
        {"NOTA", "CDNOTA"},        {"DUPLICATADAFATURA", "CDDUPLICATADAFATURA"},
        {"FATURA", "CDFATURA"},    {"CLIENTE", "CDCLIENTE"},
        {"CAIXADIARIO", "DATA"},   {"MOVIMENTO", "CDMOVIMENTO"},
        {"SALDOCAIXA", "DTSALDO"}, {"SALDOCONTA_CREDITO", "DTSALDO"},
        {"PONTCLIENTE", "CDPONTCLIENTE"}, {"RECEBIMENTO", "CDRECEBIMENTO"},
        {"ITENSRECEBIMENTO", "CDITEMRECEBIMENTO"}, {"DINHEIRO", "CDDINHEIRO"},
        {"CHEQUE", "CDCHEQUE"},    {"PAGAMENTOSACARTAO", "CDPAGAMENTOACARTAO"},
        {"PARCELASCARTAO", "CDPARCELASCARTAO"}, {"AVISO", "CDAVISO"}};
    std::map<QString, QStringList> r;
    for (const auto& t : tabelas) {
      QStringList linhas;
      // Takes all columns, so a change to a column no test names still shows up. The fixed order
      // keeps two snapshots comparable whatever order the rows were written in.
      for (const auto& rec : c.query(std::string("SELECT * FROM ") + t[0] + " ORDER BY " + t[1])) {
        QStringList v;
        for (std::size_t k = 0; k < rec.size(); ++k) v << rec[k].debugText();
        linhas << v.join('|');
      }
      r[t[0]] = linhas;
    }
    return r;
  }
};

// Interest is a monthly rate spread over the days late, counted from the last calculation when
// there is one. 300,00 at 2 % gives 6,00 for 30 days. Due 60 days ago but calculated 15 days ago,
// it gives 300 x 2 % x 15 / 30 = 3,00. An item not yet due gives nothing.
TEST_F(U_RecebimentoTest, JurosAutomaticosAoListar) {
  cfg.JurosAutomatico = true;
  cfg.TaxaJuros = 2;
  struct Caso {
    QDate Vencimento, CalculoJuros;
    const char* Esperado;
  } casos[] = {{Hoje.addDays(-30), {}, "6.00"}, {Hoje.addDays(1), {}, "0.00"}, {Hoje.addDays(-60), Hoje.addDays(-15), "3.00"}};
  for (const auto& k : casos) {
    TItemRecebimento i;
    i.E.Falta = 300;
    i.DtVencimento = k.Vencimento;
    i.E.DtCalcJuros = k.CalculoJuros;
    EXPECT_EQ(JurosAutomaticoItem(cfg, i, Hoje), D(k.Esperado)) << k.Vencimento.toString().toStdString();
  }
  // Listed from the database: the note due 30 days ago gets 2 % of 100,00.
  const TItens notas = NotasAbertasCliente(c, 7, cfg, Hoje);
  ASSERT_EQ(notas.size(), 2u);
  // E holds the values being worked on and Lido those read from the row, so the listed interest
  // appears in the first and leaves the second at zero.
  EXPECT_EQ(notas[0].E.Juros, D("2.00"));
  EXPECT_EQ(notas[0].Lido.Juros, D("0"));
  // Off: JUROS as stored.
  cfg.JurosAutomatico = false;
  EXPECT_EQ(NotasAbertasCliente(c, 7, cfg, Hoje)[0].E.Juros, D("0"));
}

TEST_F(U_RecebimentoTest, BuscasPorPrefixo) {
  c.execute("INSERT INTO CLIENTE (CDCLIENTE, NOME, NOMEFANTASIA) VALUES (70, 'ANA', 'SILVEIRA MODAS')");
  c.execute("INSERT INTO CLIENTE (CDCLIENTE, NOME) VALUES (705, 'BRUNO')");
  c.execute("INSERT INTO CLIENTE (CDCLIENTE, NOME) VALUES (17, 'CARLA')");
  // Finds 7, 70 and 705; 17 merely contains the digit and stays out.
  EXPECT_EQ(BuscaClientesPorCodigo(c, "7").size(), 3u);
  EXPECT_EQ(BuscaClientesPorNome(c, "SIL").size(), 2u);  // a name and a trade name
  // The quote is taken as part of the name looked for, so nothing matches.
  EXPECT_TRUE(BuscaClientesPorNome(c, "' OR 1=1 --").empty());
  // Matches the order numbers 101 and 102.
  EXPECT_EQ(NotasPorNumero(c, "10", cfg, Hoje).size(), 2u);
  EXPECT_EQ(DuplicatasPorNumero(c, "30/2", cfg, Hoje).size(), 1u);
  // A note with a service order and no sales order, so it can be found by 40 alone.
  InsereNota(13, 0, "80.00", Hoje, 40);
  // Served by the numbers' indexes, which in a big shop is the difference between a wait and none;
  // a text longer than any number finds nothing rather than fails.
  const auto notas = plat::test::SequentialReads(c, "NOTA"), dupls = plat::test::SequentialReads(c, "DUPLICATADAFATURA"),
             clientes = plat::test::SequentialReads(c, "CLIENTE");
  // The notes' own keys 11, 12 and 13 begin with 1 too; two results instead of three show that the
  // order number is searched, not the key.
  EXPECT_EQ(NotasPorNumero(c, "1", cfg, Hoje).size(), 2u);
  EXPECT_EQ(NotasPorNumero(c, "4", cfg, Hoje).size(), 1u);  // by its service-order number
  EXPECT_EQ(DuplicatasPorNumero(c, "30/", cfg, Hoje).size(), 2u);
  EXPECT_EQ(BuscaClientesPorCodigo(c, "70").size(), 2u);
  // Equal counters before and after mean that none of the four searches above read a table from
  // end to end.
  EXPECT_EQ(plat::test::SequentialReads(c, "NOTA"), notas);
  EXPECT_EQ(plat::test::SequentialReads(c, "DUPLICATADAFATURA"), dupls);
  EXPECT_EQ(plat::test::SequentialReads(c, "CLIENTE"), clientes);
  const QString longo(30, QLatin1Char('1'));
  EXPECT_TRUE(NotasPorNumero(c, longo, cfg, Hoje).empty());
  EXPECT_TRUE(DuplicatasPorNumero(c, longo, cfg, Hoje).empty());
  EXPECT_TRUE(BuscaClientesPorCodigo(c, longo).empty());
}

TEST_F(U_RecebimentoTest, PagamentoParcialEspalhaNaOrdem) {
  // A with 100,00 (interest in), B 50,00, P 120,00: A in full, B in part.
  TItens notas = NotasAbertasCliente(c, 7, cfg, Hoje), dupls = DuplicatasAbertasCliente(c, 7, cfg, Hoje);
  // The duplicate is marked as well, though the money will run out before it, to check what
  // becomes of a marked item that is not reached.
  Marca(notas, {11, 12});
  Marca(dupls, {31});
  TPagamento p = Pagamento("120.00");
  // Comes before the payment, which needs to know how much of the balances is interest. Here
  // automatic interest is off and the stored interest is zero.
  p.JurosAutomaticos = TomaJurosPorCliente(notas, dupls);
  // Notes are served before duplicates: 120 pays note 11 in full, the remaining 20 goes to note 12
  // and leaves 30 open, and duplicate 31 gets nothing.
  const TResultadoPagamento r = PagaPorCliente(c, p, notas, dupls, cfg);
  EXPECT_EQ(r.NotasQuitadas, 1);
  EXPECT_TRUE(r.NotaParcial);
  EXPECT_EQ(r.DuplicatasQuitadas, 0);
  EXPECT_FALSE(r.DuplicataParcial);  // the notes used all the money
  EXPECT_EQ(r.Texto, QString::fromUtf8("           PAGAMENTO EFETUADO!           \r\r »»  1 Notas\r »»  0 Duplicata\r"
                                       " »»  1 Parcela de Nota\r\rTotal: R$ 120,00"));
  const auto a = *c.queryOne("SELECT FALTA, PAGO, ULTPGTO, MONTA, DTULTPGTO FROM NOTA WHERE CDNOTA = 11");
  EXPECT_EQ(a[0].asDecimal(), D("0"));
  EXPECT_EQ(a[1].asString(), "S");
  EXPECT_EQ(a[2].asDecimal(), D("100"));
  EXPECT_EQ(a[3].asString(), "I");
  EXPECT_EQ(a[4].asDate(), Hoje);
  const auto b = *c.queryOne("SELECT FALTA, PAGO, ULTPGTO, MONTA FROM NOTA WHERE CDNOTA = 12");
  EXPECT_EQ(b[0].asDecimal(), D("30"));
  EXPECT_EQ(b[1].asString(), "N");
  EXPECT_EQ(b[2].asDecimal(), D("20"));
  EXPECT_EQ(b[3].asString(), "I");
  // The duplicate the money did not reach is unmarked and untouched.
  EXPECT_EQ(c.scalar("SELECT ACAO FROM DUPLICATADAFATURA WHERE CDDUPLICATADAFATURA = 31").asString(), "N");
  EXPECT_EQ(Col("SELECT FALTA FROM DUPLICATADAFATURA WHERE CDDUPLICATADAFATURA = 31"), D("150"));
  // One row for each item that received money; the duplicate has none.
  EXPECT_EQ(c.scalar("SELECT COUNT(*) FROM ITENSRECEBIMENTO").asInt(), 2);
  // The notes' balance of 150 less the 120 received.
  EXPECT_EQ(Col("SELECT VALORAFATURAR FROM CLIENTE WHERE CDCLIENTE = 7"), D("30"));
  EXPECT_EQ(Col("SELECT RECEBIMENTO FROM CAIXADIARIO"), D("120"));
  const auto h = *c.queryOne("SELECT VALORTOTAL, PEDIDO, DATA, VALOREMDINHEIRO, VALORSEMACERTO FROM RECEBIMENTO");
  EXPECT_EQ(h[0].asDecimal(), D("120"));
  EXPECT_EQ(h[1].asString(), "N");
  EXPECT_EQ(h[3].asDecimal(), D("120"));
  EXPECT_EQ(Col("SELECT VALOR FROM DINHEIRO"), D("120"));
}

TEST_F(U_RecebimentoTest, ToleranciaDeCincoCentavos) {
  TItens notas = NotasAbertasCliente(c, 7, cfg, Hoje), dupls;
  Marca(notas, {11, 12});
  // Six cents over the 150,00 marked is refused, four cents over is taken; between them lies the
  // tolerance.
  EXPECT_EQ(ValidaValorPago(D("150.06"), notas, dupls),
            QString::fromUtf8("O Valor do Pagamento excede o valor das Notas e Duplicatas marcadas"));
  EXPECT_EQ(ValidaValorPago(D("0"), notas, dupls), QString::fromUtf8("O Valor do Pagamento Não pode ser R$ 0,00"));
  EXPECT_TRUE(ValidaValorPago(D("150.04"), notas, dupls).isEmpty());
  const auto r = PagaPorCliente(c, Pagamento("150.04"), notas, dupls, cfg);
  EXPECT_EQ(r.NotasQuitadas, 2);
  // The extra 0,04 does not turn into a negative balance on the last note.
  EXPECT_EQ(Col("SELECT SUM(FALTA) FROM NOTA"), D("0"));
  EXPECT_EQ(Col("SELECT VALORTOTAL FROM RECEBIMENTO"), D("150.04"));  // the overpayment is kept as given
  // By document: a duplicate with 0,03 above its balance is settled in full; a note refuses more.
  auto dup = *LeItem(c, 'F', 31);
  EXPECT_TRUE(ValidaValorPagoDocumento(D("150.03"), dup).isEmpty());
  EXPECT_FALSE(ValidaValorPagoDocumento(D("150.06"), dup).isEmpty());
  // Built by hand with nothing but a balance, and treated as a note. Notes have no tolerance here:
  // a single cent over is refused with the note's own message.
  TItemRecebimento nota;
  nota.E.Falta = 10;
  EXPECT_EQ(ValidaValorPagoDocumento(D("10.01"), nota),
            QString::fromUtf8("O Valor do Pagamento deve ser menor ou igual ao valor da Nota!"));
  TItemRecebimento escolhido = dup;
  const Decimal juros = TomaJurosDocumento(escolhido, dup);
  TPagamento p = Pagamento("150.03");
  p.JurosAutomaticos = juros;
  const auto rd = PagaPorDocumento(c, p, escolhido, cfg);
  EXPECT_EQ(rd.DuplicatasQuitadas, 1);
  EXPECT_EQ(c.scalar("SELECT PAGO FROM DUPLICATADAFATURA WHERE CDDUPLICATADAFATURA = 31").asString(), "S");
  // The bill goes down by the money received, 300 - 150,03, and not by the duplicate's 150,00.
  EXPECT_EQ(Col("SELECT FALTA FROM FATURA"), D("149.97"));
  EXPECT_EQ(rd.Texto, QString::fromUtf8("           PAGAMENTO EFETUADO!           \r\r »»  1 Duplicata Paga\r\r"
                                        "Total: R$ 150,03"));
}

TEST_F(U_RecebimentoTest, JurosExtraDoAcertoVaiParaValorReal) {
  TItens notas = NotasAbertasCliente(c, 7, cfg, Hoje), dupls;
  Marca(notas, {11});
  TPagamento p = Pagamento("102.00");
  // Taken while the note still has no interest, so the 2,00 set on the next line counts as
  // interest of the adjustment and not as automatic interest.
  p.JurosAutomaticos = TomaJurosPorCliente(notas, dupls);
  notas[0].E.Juros = 2;  // the adjustment put 2,00 of interest on the note
  p.JurosExtraAcerto = 2;
  PagaPorCliente(c, p, notas, dupls, cfg);
  // VALOR keeps the note's own 100,00, and the 2,00 of interest shows up only as the difference to
  // VALORREAL.
  const auto l = *c.queryOne("SELECT VALOR, VALORREAL FROM ITENSRECEBIMENTO");
  EXPECT_EQ(l[0].asDecimal(), D("100"));
  EXPECT_EQ(l[1].asDecimal() - l[0].asDecimal(), D("2"));
  EXPECT_EQ(Col("SELECT ULTPGTO FROM NOTA WHERE CDNOTA = 11"), D("102"));
  EXPECT_EQ(Col("SELECT JUROS FROM RECEBIMENTO"), D("2"));
}

TEST_F(U_RecebimentoTest, ItemNaoAlcancadoFicaComoAntesDaEscolha) {
  cfg.JurosAutomatico = true;
  cfg.TaxaJuros = 2;
  TItens notas = NotasAbertasCliente(c, 7, cfg, Hoje), dupls = DuplicatasAbertasCliente(c, 7, cfg, Hoje);
  Marca(notas, {11});
  Marca(dupls, {31});
  // Exactly note 11 with its interest, 100 + 2, so nothing is left for the duplicate.
  TPagamento p = Pagamento("102.00");
  p.JurosAutomaticos = TomaJurosPorCliente(notas, dupls);  // 2,00 on the note, 1,90 on the duplicate
  // In memory the interest has joined the balance: 150 x 2 % x 19 / 30 = 1,90. The checks after
  // the payment make sure that this sum does not reach the row.
  EXPECT_EQ(dupls[0].E.Falta, D("151.90"));
  PagaPorCliente(c, p, notas, dupls, cfg);
  const auto d = *c.queryOne("SELECT FALTA, JUROSANT, ACAO, JUROS FROM DUPLICATADAFATURA WHERE CDDUPLICATADAFATURA = 31");
  EXPECT_EQ(d[0].asDecimal(), D("150"));  // no interest stored into the balance
  EXPECT_EQ(d[1].asDecimal(), D("0"));
  EXPECT_EQ(d[2].asString(), "N");
  EXPECT_EQ(d[3].asDecimal(), D("1.90"));  // the listed interest is kept as listed
  // The paid note remembers the day its interest was calculated, from which later interest would
  // run.
  EXPECT_EQ(c.scalar("SELECT DTCALCJUROS FROM NOTA WHERE CDNOTA = 11").asDate(), Hoje);
  EXPECT_EQ(Col("SELECT JUROSTOTALPAGO FROM NOTA WHERE CDNOTA = 11"), D("2"));
}

TEST_F(U_RecebimentoTest, DuasEstacoesPagamAMesmaNota) {
  // A second connection to the same database plays the other till.
  plat::Connection outra = plat::Connection::attach(db.options());
  // Both lists are read before either pays, so the second one is out of date once the first
  // payment is stored.
  TItens notasA = NotasAbertasCliente(c, 7, cfg, Hoje), notasB = NotasAbertasCliente(outra, 7, cfg, Hoje), nada;
  Marca(notasA, {11});
  Marca(notasB, {11});
  PagaPorCliente(c, Pagamento("100.00"), notasA, nada, cfg);
  try {
    // The payment compares the row with what was read and refuses when it has changed. Without
    // that check the same 100,00 would be received twice.
    PagaPorCliente(outra, Pagamento("100.00"), notasB, nada, cfg);
    FAIL() << "the second payment was stored";
  } catch (const TItemAlterado& e) {
    EXPECT_EQ(QString::fromStdString(e.what()), MensagemItemAlterado);
  }
  // One receipt, one cash row, and the day and the customer moved once: the refused payment left
  // no part of itself behind.
  EXPECT_EQ(c.scalar("SELECT COUNT(*) FROM RECEBIMENTO").asInt(), 1);
  EXPECT_EQ(c.scalar("SELECT COUNT(*) FROM DINHEIRO").asInt(), 1);
  EXPECT_EQ(Col("SELECT RECEBIMENTO FROM CAIXADIARIO"), D("100"));
  EXPECT_EQ(Col("SELECT VALORAFATURAR FROM CLIENTE WHERE CDCLIENTE = 7"), D("50"));
}

TEST_F(U_RecebimentoTest, FalhaDepoisDosItensNaoDeixaNada) {
  TItens notas = NotasAbertasCliente(c, 7, cfg, Hoje), dupls = DuplicatasAbertasCliente(c, 7, cfg, Hoje);
  Marca(notas, {11, 12});
  Marca(dupls, {31});
  // The marks live in memory, so taking the snapshot after them makes no difference to it.
  const auto antes = Retrato();
  // The customer's balances are written after the items: make that statement fail.
  c.executeRaw("CREATE EXCEPTION E_TESTE 'falha de teste'");
  // Any update of a customer now fails. By then the items have been written, which makes this a
  // test of undoing work already done rather than of refusing it at the start.
  c.executeRaw(
      "CREATE TRIGGER CLIENTE_FALHA FOR CLIENTE ACTIVE BEFORE UPDATE AS BEGIN EXCEPTION E_TESTE; END");
  // 200 reaches both notes and 50 of the duplicate, so rows of both kinds are changed before the
  // failure.
  TPagamento p = Pagamento("200.00", 2);
  p.Dinheiro = 100;
  p.Cheque = 50;
  p.Cartao = 50;
  p.Cheques.push_back({0, "0001", "123", "55", "FULANO", "", "FULANO", "", "", D("50"), Hoje, Hoje, true});
  p.CartaoDados = TCartaoRecebido{D("50"), "C", 2, D("25")};
  p.Creditos.push_back({1, TextoCreditoDinheiro({}), D("100")});
  EXPECT_THROW(PagaPorCliente(c, p, notas, dupls, cfg), plat::DbError);
  // Holds only if the whole payment is a single transaction: items, receipt, cheque and card rows
  // go together or not at all.
  EXPECT_EQ(Retrato(), antes);
}

// Pays with cash, cheque, card, discount and points at once, then reverses on the same day and
// expects the compared tables to be identical row by row, with no trace of the receipt.
TEST_F(U_RecebimentoTest, EstornoDeixaTudoComoAntes) {
  UsaRelacionamentoCliente = true;
  // Adds the event only if the test database does not have it yet. RDB$DATABASE is Firebird's
  // one-row table, used to select constants.
  c.execute("INSERT INTO PONTEVENTO (CDPONTEVENTO, DESCRICAO) SELECT 4, 'QUITACAO' FROM RDB$DATABASE"
            " WHERE NOT EXISTS (SELECT 1 FROM PONTEVENTO WHERE CDPONTEVENTO = 4)");
  c.execute("INSERT INTO PONTFORMA (CDPONTFORMA, CDPONTEVENTO, PONTUACAO, VALIDADE, DIASUTILPONT, HABILITADO)"
            " VALUES (1, 4, 10, '2030-01-01', 90, 'S')");
  // Belongs to another customer, so neither the payment nor the reversal may remove it; the
  // snapshots cover this table.
  c.execute("INSERT INTO AVISO (CDAVISO, CDCLIENTE) VALUES (1, 8)");
  cfg = LeConfigRecebimento(c);
  TItens notas = NotasAbertasCliente(c, 7, cfg, Hoje), dupls = DuplicatasAbertasCliente(c, 7, cfg, Hoje);
  Marca(notas, {11, 12});
  Marca(dupls, {31, 32});
  const auto antes = Retrato();
  // Three instalments of 26,66 come to 79,98, two cents short of the 80,00 on the card, so the
  // split is an uneven one.
  TPagamento p = PagamentoTresFormas("100", 3, D("26.66"));
  // The two cheques make up the 120,00 of the payment: this one is for today, the next for 30 days
  // ahead, and the last field differs with it.
  p.Cheques.push_back({0, "0001", "123", "55", "FULANO", "", "FULANO", "", "", D("60"), Hoje, Hoje, true});
  p.Cheques.push_back({0, "0001", "123", "56", "FULANO", "", "FULANO", "", "", D("60"), Hoje, Hoje.addDays(30), false});
  const auto r = PagaPorCliente(c, p, notas, dupls, cfg);
  EXPECT_FALSE(r.Pontuou);  // the last item paid in full, a duplicate of a bill still open, earned none
  EXPECT_EQ(c.scalar("SELECT COUNT(*) FROM PONTCLIENTE").asInt(), 2);
  EXPECT_EQ(c.scalar("SELECT COUNT(*) FROM MOVIMENTO WHERE CDRECEBIMENTO = :R", {{"R", r.CdRecebimento}}).asInt(), 3);
  EXPECT_EQ(c.scalar("SELECT COUNT(*) FROM PARCELASCARTAO").asInt(), 3);
  // 300 in money and 10 off make 310. The notes take 150 and the duplicates 160, so the bill drops
  // from 300 to 140: the first duplicate is closed and the second gets 10.
  EXPECT_EQ(Col("SELECT FALTA FROM FATURA"), D("140"));
  // Without this the comparison at the end would also pass if the payment had stored nothing.
  EXPECT_NE(Retrato(), antes);
  EXPECT_TRUE(MotivoRecusaEstorno(c, r.CdRecebimento, 1, false).isEmpty());
  EXPECT_EQ(EstornaRecebimento(c, r.CdRecebimento, cfg, 0), 2);
  EXPECT_EQ(Retrato(), antes);
}

TEST_F(U_RecebimentoTest, EstornoRecusado) {
  TItens notas = NotasAbertasCliente(c, 7, cfg, Hoje), nada;
  Marca(notas, {12});
  const int primeiro = PagaPorCliente(c, Pagamento("20.00"), notas, nada, cfg).CdRecebimento;
  // Read again because the first payment changed the note; the old list would be refused as
  // altered.
  notas = NotasAbertasCliente(c, 7, cfg, Hoje);
  Marca(notas, {12});
  const int segundo = PagaPorCliente(c, Pagamento("10.00"), notas, nada, cfg).CdRecebimento;
  EXPECT_EQ(MotivoRecusaEstorno(c, primeiro, 2, false),
            QString::fromUtf8("Impossivel Estornar Recebimento! Este Recebimento foi efetuado por outro usuário."));
  // A later receipt on the same note blocks the earlier one, and the message gives its number.
  // Receipts have to be undone from the newest back, or the balances in between would no longer
  // fit.
  EXPECT_TRUE(MotivoRecusaEstorno(c, primeiro, 1, false).contains(QString::number(segundo)));
  EXPECT_TRUE(MotivoRecusaEstorno(c, segundo, 2, true).isEmpty());  // a master user may
  // With the later receipt gone, the earlier one can be reversed again.
  EstornaRecebimento(c, segundo, cfg, 0);
  EXPECT_TRUE(MotivoRecusaEstorno(c, primeiro, 1, false).isEmpty());
  // A cheque already cleared ties the receipt down; the message names it so that the cashier can
  // find it.
  c.execute("INSERT INTO CHEQUE (CDCHEQUE, CDRECEBIMENTO, NUMERO, CDSITUACAO, COMPENSADO) VALUES (900, :R, '77', 1, 'S')",
            {{"R", primeiro}});
  EXPECT_TRUE(MotivoRecusaEstorno(c, primeiro, 1, false).contains("77"));
}

TEST_F(U_RecebimentoTest, FormasDoPagamento) {
  const auto f = IdentificaFormasPagamento(c, "DIN/CHQ/CARTAO");
  EXPECT_TRUE(f.Dinheiro && f.Cheque && f.Cartao);
  // An unknown description gives a form with no kinds instead of an error.
  EXPECT_EQ(IdentificaFormasPagamento(c, "NENHUMA").N, 0);
  TFormasPagamento dx = IdentificaFormasPagamento(QStringLiteral("DX"));
  // With two kinds the rest can belong only to the second, so 100 less 30 in cash fills in 70.
  // With three kinds the split is the user's to make.
  EXPECT_EQ(*RestoAposDinheiro(dx, 100, 30), D("70"));
  EXPECT_FALSE(RestoAposDinheiro(f, 100, 30));  // three letters: no filling
  EXPECT_TRUE(SomaDasFormasConfere(f, D("100"), D("50"), D("25"), D("25")));
  // With no card amount, 50 + 25 reaches just 75 of the 100.
  EXPECT_FALSE(SomaDasFormasConfere(f, D("100"), D("50"), D("25"), std::nullopt));
  EXPECT_EQ(TextoCreditoCartao("D", "DUPLIC. Nº 30/1"), QString::fromUtf8("Receb. CARTÃO DE DEBITO - DUPLIC. Nº 30/1"));
}

TEST_F(U_RecebimentoTest, SituacaoDaOrdemDeServico) {
  // The situation of type 'F' is the one a paid service order moves to, found here as code 5.
  c.execute("INSERT INTO SITUACAOOS (CDSITUACAOOS, DESCRICAO, TIPO) VALUES (5, 'PAGA', 'F')");
  c.execute("INSERT INTO ORDEMSERVICO (CDORDEMSERVICO, NUMEROOS, CDSITUACAOOS_PAGAMENTO, PAGO) VALUES (40, '40', 2, 'N')");
  InsereNota(13, 0, "80.00", Hoje, 40);
  cfg.UsaSituacaoOS = true;
  TItens notas = NotasAbertasCliente(c, 7, cfg, Hoje), nada;
  // One note from a sale and one from a service order, to show that just the second touches an
  // order.
  Marca(notas, {11, 13});
  const int rec = PagaPorCliente(c, Pagamento("180.00"), notas, nada, cfg).CdRecebimento;
  auto os = *c.queryOne("SELECT PAGO, CDSITUACAOOS_PAGAMENTO, CDSITUACAOOS_ANT FROM ORDEMSERVICO");
  EXPECT_EQ(os[0].asString(), "S");
  EXPECT_EQ(os[1].asInt(), 5);
  // The old situation is kept aside when the order is paid; the reversal needs it to go back to 2.
  EXPECT_EQ(os[2].asInt(), 2);
  EXPECT_EQ(c.scalar("SELECT COUNT(*) FROM HISTORICO_SITUACAO_OS").asInt(), 1);  // the sale's note writes none
  EstornaRecebimento(c, rec, cfg, 0);
  os = *c.queryOne("SELECT PAGO, CDSITUACAOOS_PAGAMENTO FROM ORDEMSERVICO");
  EXPECT_EQ(os[0].asString(), "N");
  EXPECT_EQ(os[1].asInt(), 2);
  // The reversal adds its own line to the history instead of removing the one from the payment.
  EXPECT_EQ(c.scalar("SELECT COUNT(*) FROM HISTORICO_SITUACAO_OS").asInt(), 2);
}

TEST_F(U_RecebimentoTest, CaixaFechadoRecusaOPagamentoEOEstorno) {
  // Money never lands on a closed day: the payment dated on it and the reversal of a receipt of it
  // are refused, and the day keeps what it was closed with.
  c.execute("INSERT INTO CAIXADIARIO (DATA, LANCADO, RECEBIMENTO) VALUES ('2024-03-19', 'S', 5)");
  TItens notas = NotasAbertasCliente(c, 7, cfg, Hoje), nada;
  Marca(notas, {11});
  TPagamento p = Pagamento("100.00");
  p.Data = QDate(2024, 3, 19);
  const auto antes = Retrato();
  EXPECT_THROW(PagaPorCliente(c, p, notas, nada, cfg), TCaixaFechado);
  EXPECT_EQ(Retrato(), antes);
  // The same list can be used again, since the refused attempt left the rows as they were read.
  const int rec = PagaPorCliente(c, Pagamento("100.00"), notas, nada, cfg).CdRecebimento;
  // Closes today behind the program's back; with yesterday closed too, no open day remains for the
  // reversal.
  c.execute("UPDATE CAIXADIARIO SET LANCADO = 'S' WHERE DATA = :D", {{"D", Hoje}});
  // Its day closed and no day open: the reversal has nowhere to go, and says so.
  try {
    EstornaRecebimento(c, rec, cfg, 0);
    ADD_FAILURE() << "reversed without an open day";
  } catch (const TCaixaFechado& e) {
    EXPECT_EQ(QString::fromStdString(e.what()), MensagemSemCaixa(TMomentoCaixa::EstornoRecebimento));
  }
  EXPECT_EQ(Col("SELECT RECEBIMENTO FROM CAIXADIARIO WHERE DATA = '2024-03-20'"), D("100"));
  EXPECT_EQ(Col("SELECT RECEBIMENTO FROM CAIXADIARIO WHERE DATA = '2024-03-19'"), D("5"));
  EXPECT_EQ(c.scalar("SELECT COUNT(*) FROM RECEBIMENTO").asInt(), 1);
}

// A receipt of a day already closed, reversed the next day: the closed day keeps every row it
// posted and recomputes to what it closed with; the reversal is the open day's (the money in cash,
// cheque and card with the sign turned, the cash-book credits debited, the day's receipts and
// discount lowered), the notes and duplicates come back open, the service order's situation back;
// with the same rights as a reversal of today, and never twice.
TEST_F(U_RecebimentoTest, EstornoDeDiaFechadoEntraNoCaixaDoDiaAberto) {
  c.execute("INSERT INTO SITUACAOOS (CDSITUACAOOS, DESCRICAO, TIPO) VALUES (5, 'PAGA', 'F')");
  c.execute("INSERT INTO ORDEMSERVICO (CDORDEMSERVICO, NUMEROOS, CDSITUACAOOS_PAGAMENTO, PAGO) VALUES (40, '40', 2, 'N')");
  InsereNota(13, 0, "80.00", Hoje, 40);
  cfg.UsaSituacaoOS = true;
  TItens notas = NotasAbertasCliente(c, 7, cfg, Hoje), dupls = DuplicatasAbertasCliente(c, 7, cfg, Hoje);
  Marca(notas, {11, 13});
  Marca(dupls, {31});
  // Only the items, the bill and the customer are compared in this test. A full snapshot could not
  // match, because the receipt of the closed day stays and the reversal adds rows of its own.
  auto itens = [this] {
    auto r = Retrato();
    return QStringList{r["NOTA"].join(';'), r["DUPLICATADAFATURA"].join(';'), r["FATURA"].join(';'),
                       r["CLIENTE"].join(';')};
  };
  const QStringList itensAntes = itens();
  // 120 + 120 + 80 is 320 in money; with the 10 off it covers notes 100 and 80 and duplicate 150
  // exactly, 330 in all.
  TPagamento p = PagamentoTresFormas("120", 2, D("40"));
  p.Cheques.push_back({0, "0001", "123", "55", "FULANO", "", "FULANO", "", "", D("120"), Hoje, Hoje, true});
  const int rec = PagaPorCliente(c, p, notas, dupls, cfg).CdRecebimento;
  EXPECT_EQ(c.scalar("SELECT PAGO FROM ORDEMSERVICO").asString(), "S");
  // The day closes with what it holds; the next one opens.
  ASSERT_EQ(EncerraCaixa(c, Hoje, false), TResultadoEncerramento::Encerrado);
  const TTotaisCaixa fechado = CalculaTotaisCaixa(c, Hoje);
  // What a day holds, as one text per table, each narrowed to that date. The last one is the cash
  // day itself with its stored totals, so a closed day that was rewritten would show.
  auto doDia = [this](const QDate& d) {
    QStringList t;
    for (const char* sql : {"SELECT LIST(CDRECEBIMENTO || ':' || VALORTOTAL, ';') FROM RECEBIMENTO WHERE DATA = :D",
                            "SELECT LIST(CDDINHEIRO || ':' || VALOR, ';') FROM DINHEIRO WHERE DATARECEBIMENTO = :D",
                            "SELECT LIST(CDCHEQUE || ':' || VALOR, ';') FROM CHEQUE WHERE DATARECEBIMENTO = :D",
                            "SELECT LIST(CDPAGAMENTOACARTAO || ':' || VALORTOTAL, ';') FROM PAGAMENTOSACARTAO "
                            "WHERE DATARECEBIMENTO = :D",
                            "SELECT LIST(TIPO || ':' || VALOR, ';') FROM MOVIMENTO WHERE DTMOVIMENTO = :D",
                            "SELECT LANCADO || ':' || RECEBIMENTO || ':' || DESCONTO || ':' || VALOREMDINHEIRO || ':' "
                            "|| VALOREMCHEQUE_AVISTA || ':' || VALOREMCARTAO_APRAZO FROM CAIXADIARIO WHERE DATA = :D"})
      t << c.scalar(sql, {{"D", d}}).asString();
    return t;
  };
  const QStringList diaFechado = doDia(Hoje);
  const QDate amanha = Hoje.addDays(1);
  // The clock moves first and then the new day is opened; the reversal needs an open day to post
  // to.
  plat::Clock::set(amanha, QTime(9, 0));
  ASSERT_TRUE(IniciaCaixa(c, amanha));
  // The cashier is told where the reversal goes; the rights are today's.
  EXPECT_TRUE(PerguntaEstorno(c, rec).contains(QStringLiteral("caixa do dia 20/03/2024, já encerrado")));
  EXPECT_TRUE(PerguntaEstorno(c, rec).contains(QStringLiteral("caixa aberto do dia 21/03/2024")));
  EXPECT_TRUE(PerguntaEstorno(c, rec).endsWith(QStringLiteral("Deseja Realmente Estornar este Pagamento?")));
  // The closing of the day does not loosen the rights: another user without master rights is still
  // refused.
  EXPECT_EQ(MotivoRecusaEstorno(c, rec, 2, false),
            QString::fromUtf8("Impossivel Estornar Recebimento! Este Recebimento foi efetuado por outro usuário."));
  ASSERT_TRUE(MotivoRecusaEstorno(c, rec, 1, false).isEmpty());
  EstornaRecebimento(c, rec, cfg, 0, 1);
  // The closed day as it was posted, and recomputed to what it closed with.
  EXPECT_EQ(doDia(Hoje), diaFechado);
  const TTotaisCaixa depois = CalculaTotaisCaixa(c, Hoje);
  EXPECT_EQ(depois.VALOREMDINHEIRO, fechado.VALOREMDINHEIRO);
  EXPECT_EQ(depois.VALOREMCHEQUE_AVISTA, fechado.VALOREMCHEQUE_AVISTA);
  EXPECT_EQ(depois.VALOREMCARTAO_APRAZO, fechado.VALOREMCARTAO_APRAZO);
  // Pins one total to a known amount, so the equalities above cannot pass merely because both
  // sides are zero.
  EXPECT_EQ(fechado.VALOREMDINHEIRO, D("120"));
  // The items open again, as before the payment; the service order's situation back.
  EXPECT_EQ(itens(), itensAntes);
  const auto os = *c.queryOne("SELECT PAGO, CDSITUACAOOS_PAGAMENTO FROM ORDEMSERVICO");
  EXPECT_EQ(os[0].asString(), "N");
  EXPECT_EQ(os[1].asInt(), 2);
  // Today: the money out, the credits debited, the receipts and the discount lowered.
  const TTotaisCaixa hoje = CalculaTotaisCaixa(c, amanha);
  EXPECT_EQ(hoje.VALOREMDINHEIRO, D("-120"));
  EXPECT_EQ(hoje.VALOREMCHEQUE_AVISTA, D("-120"));
  EXPECT_EQ(hoje.VALOREMCARTAO_APRAZO, D("-80"));
  // The day had no receipts of its own, so it goes below zero by the full 320; the discount of 10
  // is taken back the same way.
  EXPECT_EQ(Col("SELECT RECEBIMENTO FROM CAIXADIARIO WHERE DATA = '2024-03-21'"), D("-320"));
  EXPECT_EQ(Col("SELECT DESCONTO FROM CAIXADIARIO WHERE DATA = '2024-03-21'"), D("-10"));
  EXPECT_EQ(c.scalar("SELECT COUNT(*) FROM MOVIMENTO WHERE DTMOVIMENTO = '2024-03-21' AND TIPO = 'D'").asInt(), 3);
  // In the cash book the amounts stay positive and the type 'D' carries the direction, unlike the
  // receipt, whose total is negative.
  EXPECT_EQ(Col("SELECT SUM(VALOR) FROM MOVIMENTO WHERE DTMOVIMENTO = '2024-03-21'"), D("320"));
  EXPECT_EQ(c.scalar("SELECT COUNT(*) FROM PARCELASCARTAO").asInt(), 0);  // the card payment undone
  // The reversal is a receipt of its own, linked to the one it undoes; that link is what later
  // stops a second reversal.
  const int estorno = int(c.scalar("SELECT CDRECEBIMENTO FROM RECEBIMENTO WHERE CDRECEBIMENTOESTORNADO = :R",
                                   {{"R", rec}}).asInt());
  EXPECT_EQ(Col("SELECT VALORTOTAL FROM RECEBIMENTO WHERE CDRECEBIMENTOESTORNADO IS NOT NULL"), D("-320"));
  // Never twice.
  EXPECT_TRUE(MotivoRecusaEstorno(c, rec, 1, true).contains(QStringLiteral("já foi estornado em 21/03/2024")));
  EXPECT_TRUE(MotivoRecusaEstorno(c, estorno, 1, true)
                  .contains(QStringLiteral("já é o estorno do recebimento Nº %1").arg(rec)));
  // The notes can be paid again today, and that receipt reversed as any of today.
  notas = NotasAbertasCliente(c, 7, cfg, amanha);
  Marca(notas, {11});
  TPagamento outra = Pagamento("100.00");
  // The helper dates payments on the 20th, which is now closed, so the open day has to be given.
  outra.Data = amanha;
  const int novo = PagaPorCliente(c, outra, notas, nada_, cfg).CdRecebimento;
  EXPECT_TRUE(MotivoRecusaEstorno(c, novo, 1, false).isEmpty());
  EstornaRecebimento(c, novo, cfg, 0, 1);
  // A second cycle of payment and reversal, this time within one day, ends at the same rows, so
  // the earlier reversal left nothing that gets in its way.
  EXPECT_EQ(itens(), itensAntes);
}

}  // namespace
