// The quick sale's rules outside its window: the entry line's grammar and scale labels, the general
// discount and the paid amount, and the units that add, remove and cancel on a real database, with
// a failure undoing the whole unit and two workstations starting sales at once.
#include <gtest/gtest.h>

#include <set>
#include <thread>

#include "norvane/sales/UPagamentoPedido.h"
#include "norvane/sales/U_VendaRapida.h"
#include "platform/data/ClientDataSet.h"
#include "platform/db/Connection.h"
#include "platform/db/testing/TestDatabase.h"
#include "platform/sys/Clock.h"

namespace {

using plat::Decimal;
Decimal Dec(const char* t) { return Decimal::fromString(t); }

// ---- Entry line -----------------------------------------------------------------------------------

struct CasoEntrada {
  // Text as typed in the entry line; the remaining fields are what the parser should return for
  // it.
  const char* Texto;
  // Digitada is set by a plus sign, Asterisco by an asterisk. The second is kept apart from the
  // quantity because "*N10" has an asterisk and still an empty quantity.
  bool Digitada, Asterisco;
  const char* Quantidade;
  const char* Codigo;
};

// The first asterisk splits quantity from code, so "3*N10*X" keeps "N10*X" as its code. The plus
// sign may stand before the quantity or before the code, and blanks around both parts are dropped.
TEST(U_VendaRapidaEntrada, GramaticaDaLinha) {
  const CasoEntrada casos[] = {
      {"N10", false, false, "", "N10"},          {"3*N10", false, true, "3", "N10"},
      {"*N10", false, true, "", "N10"},          {" 2,5 * N10 ", false, true, "2,5", "N10"},
      {"+SACOLA", true, false, "", "SACOLA"},    {"2*+SACOLA", true, true, "2", "SACOLA"},
      {"+2*ABC", true, true, "2", "ABC"},        {"3*N10*X", false, true, "3", "N10*X"},
  };
  for (const CasoEntrada& c : casos) {
    const TEntradaCodigo e = AnalisaEntrada(QString::fromUtf8(c.Texto));
    EXPECT_EQ(e.Digitada, c.Digitada) << c.Texto;
    EXPECT_EQ(e.TemAsterisco, c.Asterisco) << c.Texto;
    EXPECT_EQ(e.Quantidade, QString::fromUtf8(c.Quantidade)) << c.Texto;
    EXPECT_EQ(e.Codigo, QString::fromUtf8(c.Codigo)) << c.Texto;
  }
}

// The comma is the decimal sign and the dot groups thousands. A text that is not wholly a number
// gives no value, so "2x" is not read as 2.
TEST(U_VendaRapidaEntrada, QuantidadeQueNaoENumeroEVazia) {
  EXPECT_EQ(NumeroDoTexto(QStringLiteral("1,5")), Dec("1.5"));
  EXPECT_EQ(NumeroDoTexto(QStringLiteral("2")), Dec("2"));
  EXPECT_EQ(NumeroDoTexto(QStringLiteral("1.234,56")), Dec("1234.56"));
  EXPECT_FALSE(NumeroDoTexto(QStringLiteral("")));
  EXPECT_FALSE(NumeroDoTexto(QStringLiteral("abc")));
  EXPECT_FALSE(NumeroDoTexto(QStringLiteral("2x")));
}

TEST(U_VendaRapidaEntrada, EtiquetaDeBalanca) {
  // Prefix 2, product 012345, price 00150, check digit.
  const QString doze = QStringLiteral("201234500150");
  // The check digit weighs the twelve digits 1 and 3 in turn: the sum is 37, the remainder 7 and
  // the digit 10 - 7 = 3, so the label is 2012345001503. Another base whose sum is a multiple of
  // ten would not give a single digit here.
  const QString etiqueta = doze + QStringLiteral("%1").arg(10 - [&] {
                             int s = 0;
                             for (int i = 0; i < 12; ++i) s += (doze[i].digitValue()) * (i % 2 ? 3 : 1);
                             return s % 10;
                           }() % 10 % 10);
  // The 7 covers the prefix digit and the six digits of the product code. The next five, 00150,
  // are the total in cents, 1.50.
  const auto e = LeEtiquetaBalanca(etiqueta, 7);
  ASSERT_TRUE(e);
  EXPECT_EQ(e->CodigoProduto, QStringLiteral("012345"));
  EXPECT_EQ(e->Total, Dec("1.50"));
  // A wrong check digit: no label.
  QString errada = etiqueta;
  // Moves the check digit from 3 to 4; the remainder by 10 keeps it a single digit if the base
  // label changes.
  errada[12] = QChar('0' + (etiqueta[12].digitValue() + 1) % 10);
  EXPECT_FALSE(LeEtiquetaBalanca(errada, 7));
  // No scale setting, a quantity, a text no longer than the digits: no label.
  EXPECT_FALSE(LeEtiquetaBalanca(etiqueta, 0));
  // The asterisk makes this a quantity entry, and the next text has exactly 7 digits, which leaves
  // nothing for a price.
  EXPECT_FALSE(LeEtiquetaBalanca(QStringLiteral("2*0123450015"), 7));
  EXPECT_FALSE(LeEtiquetaBalanca(QStringLiteral("2012345"), 7));
  EXPECT_FALSE(LeEtiquetaBalanca(QStringLiteral("20123AB"), 5));
}

// ---- Discount and payment -----------------------------------------------------------------------

struct CasoDesconto {
  const char* Desconto;
  const char* Total;
  // True means the discount is an amount of money, false a percentage of the total.
  bool EmValor;
  // The two limits work together: both at zero mean no limit, but as soon as one is set the other
  // applies as well, even when it is zero.
  const char* LimitePorcento;
  const char* LimiteValor;
  const char* Aviso;  // empty: accepted
};

// The discount is measured both ways whatever its form. The last row is 6,00 on 50, which is 12 %
// and within 20 %, but over the 5,00 allowed. A discount equal to the total is already refused as
// too large, as the fourth row shows.
TEST(U_VendaRapidaDesconto, VerificaDescontoGeral) {
  const CasoDesconto casos[] = {
      {"10", "50", false, "10", "0", MsgVendaRapida::DescontoLimite},  // a value limit of 0 is a limit
      {"10", "50", false, "0", "0", ""},                                // no limit at all
      {"10", "50", false, "10", "5", ""},                               // 10 % = 5,00 within both
      {"50", "50", true, "0", "0", MsgVendaRapida::DescontoMaior},
      {"-1", "50", true, "0", "0", MsgVendaRapida::DescontoNegativo},
      {"0", "50", true, "1", "1", ""},
      {"6", "50", true, "20", "5", MsgVendaRapida::DescontoLimite},  // 12 % but 6,00 above 5,00
  };
  for (const CasoDesconto& c : casos) {
    TConfigDescontoVenda cfg{c.EmValor, Dec(c.LimitePorcento), Dec(c.LimiteValor)};
    EXPECT_EQ(VerificaDescontoGeral(Dec(c.Desconto), Dec(c.Total), cfg), QString::fromUtf8(c.Aviso))
        << c.Desconto << " de " << c.Total;
  }
  // 7.5 % of 33.33 is 2.49975, rounded to the cent as 2.50.
  EXPECT_EQ(ValorDoDesconto(Dec("7.5"), Dec("33.33"), false), Dec("2.50"));
}

TEST(U_VendaRapidaPagamento, DivisaoParcelasEFormasDeUmaLetra) {
  // 100 in cash on a 250 sale paid by cash + card + on account: 75 and 75.
  TPagamentoPedido p;
  p.VALORCDESC = Dec("250");
  p.VALOREMDINHEIRO = Dec("100");
  const TFormasPagamento f = IdentificaFormasPagamento(QStringLiteral("DCN"));
  // The last argument names the kind whose amount was entered, D for cash; the remaining 250 - 100
  // = 150 is shared equally between the other two kinds.
  ASSERT_TRUE(EspalhaResto(p, f, QLatin1Char('D')));
  EXPECT_EQ(p.VALOREMNOTA, Dec("75"));
  EXPECT_EQ(p.VALOREMCARTAO, Dec("75"));
  // 3 x 33,33 on a card amount of 100 passes; 3 x 33,34 (above the amount) does not.
  TPagamentoPedido k;
  k.VALORCDESC = Dec("100");
  k.VALOREMCARTAO = Dec("100");
  k.NUMPARCELAS = 3;
  k.VALORPARCELA = Dec("33.33");
  const TFormasPagamento c = IdentificaFormasPagamento(QStringLiteral("C"));
  EXPECT_TRUE(ConfereParcelasCartao(k, c, false, true).Passa);
  // 3 x 33.34 = 100.02 is 0.02 above the card amount. The strict check refuses it, while the same
  // figures pass with the last argument false.
  k.VALORPARCELA = Dec("33.34");
  EXPECT_FALSE(ConfereParcelasCartao(k, c, false, true).Passa);
  EXPECT_TRUE(ConfereParcelasCartao(k, c, false, false).Passa);  // the order allows 1 either way
  // Cash only on three kinds: the excess warning lists "Dinheiro".
  TPagamentoPedido t;
  // Cash alone covers the 90, yet three kinds were chosen in f, so the other two have nothing left
  // to pay.
  t.VALORCDESC = Dec("90");
  t.VALOREMDINHEIRO = Dec("90");
  t.VALOREMNOTA = Dec("0");
  t.VALOREMCARTAO = Dec("0");
  const TConferencia r = ValidaFormasPagamento(t, f, false, false, {}, true);
  EXPECT_FALSE(r.Passa);
  // Must be an ASSERT: front() on an empty list is undefined, so the test has to stop here.
  ASSERT_FALSE(r.Avisos.isEmpty());
  EXPECT_EQ(r.Avisos.front(), MsgPagamento::CoberturaAntecipada(QStringLiteral("Dinheiro")));
}

TEST(U_VendaRapidaPagamento, ValorPagoETroco) {
  TPagamentoPedido p;
  p.VALORCDESC = Dec("37.50");
  // With no cash amount entered, the paid amount starts at the sale's total and the change is
  // zero. Entering 50 gives 50 - 37.50 = 12.50 of change.
  EXPECT_EQ(ValorPagoInicial(p).Pago, Dec("37.50"));
  EXPECT_EQ(ValorPagoInicial(p).Troco, Decimal());
  p.VALOREMDINHEIRO = Dec("50");
  EXPECT_EQ(ValorPagoInicial(p).Troco, Dec("12.50"));
  EXPECT_EQ(ConfereValorPago(Dec("37.49"), Dec("37.50")), QString::fromUtf8(MsgPagamento::PagoMenor));
  // Zero has its own message, although it is also below the total; an amount above the total is
  // accepted, since it becomes change.
  EXPECT_EQ(ConfereValorPago(Dec("0"), Dec("37.50")), QString::fromUtf8(MsgPagamento::PagoInformado));
  EXPECT_TRUE(ConfereValorPago(Dec("50"), Dec("37.50")).isEmpty());
}

// ---- The units on a database ------------------------------------------------------------------

class U_VendaRapidaBanco : public ::testing::Test {
 public:
  void SetUp() override {
    // The clock is fixed so that dates written by the sale can be compared exactly. It is shared
    // by the whole process, so TearDown must reset it or later tests would run on this date.
    plat::Clock::set(QDate(2026, 12, 14), QTime(9, 5));
    c().execute("INSERT INTO PRODUTO (CDPRODUTO, DESCRICAO, NUMORIGINAL, PRECOVENDA, PRECOCUSTO, ESTOQUEPREVISTO) "
                "VALUES (10, 'ARROZ', 'N10', 3.33, 2, 5)");
    // Product 20 is sold by variant: variant 7 has its own code, G7, and its own stock of 4, apart
    // from the product's own ESTOQUEPREVISTO.
    c().execute("INSERT INTO PRODUTO (CDPRODUTO, DESCRICAO, NUMORIGINAL, PRECOVENDA, PRECOCUSTO, ESTOQUEPREVISTO, "
                "HABILITAGRADE) VALUES (20, 'CAMISA', 'N20', 50, 20, 4, 'S')");
    c().execute("INSERT INTO PRODUTOGRADE (CDGRADE, CDPRODUTO, TIPO, QUANTIDADE, NUMORIGINAL) "
                "VALUES (7, 20, 'AZUL', 4, 'G7')");
    Abre(V, Pedido, Itens);
  }
  void TearDown() override { plat::Clock::reset(); }
  plat::Connection& c() { return db.connection(); }
  // Wires a sale to its two datasets and starts it. The sale keeps plain pointers to them and to
  // the connection, so these must outlive it. Without con the fixture's connection is used; a
  // second thread must pass its own.
  void Abre(TVendaRapida& v, plat::ClientDataSet& p, plat::ClientDataSet& i, plat::Connection* con = nullptr) {
    for (plat::ClientDataSet* ds : {&p, &i}) ds->SetConnection(con ? con : &c());
    p.SetCommandText(QStringLiteral("SELECT * FROM PEDIDOVENDA WHERE CDPEDIDOVENDA = :PCDPEDIDOVENDA"));
    // The left join keeps typed lines, which are stored with product 0 and so need no matching
    // product row.
    i.SetCommandText(QStringLiteral(
        "SELECT I.*, P.LOCALIZACAO, P.UNIDADE FROM ITENSPEDIDOVENDA I LEFT JOIN PRODUTO P ON P.CDPRODUTO = I.CDPRODUTO "
        "WHERE I.CDPEDIDOVENDA = :PCDPEDIDOVENDA AND I.CDPRODUTO IS NOT NULL ORDER BY I.CDITEMPEDIDOVENDA"));
    // The query also reads columns of PRODUTO, so the table that receives the changes has to be
    // named.
    i.SetUpdateTable(QStringLiteral("ITENSPEDIDOVENDA"));
    v.Conexao = con ? con : &c();
    v.Pedido = &p;
    v.Itens = &i;
    v.DataCaixa = QDate(2026, 12, 14);
    NovaVendaRapida(v, TPadroesVenda{0, 0, QStringLiteral("PP"), std::nullopt});
  }
  // Builds a line from a code found in the database; G7 brings its product and its variant
  // together. The code must exist, because a failed EXPECT does not stop the function and the
  // result is dereferenced next.
  TLinhaVenda Linha(const QString& codigo, const char* q) {
    const auto p = LocalizaCodigoExato(c(), codigo);
    EXPECT_TRUE(p);
    TLinhaVenda l;
    l.CdProduto = p->CdProduto;
    l.CdGrade = p->CdGrade;
    l.NumOriginal = p->NumOriginal;
    l.Descricao = p->Descricao;
    l.Quantidade = Dec(q);
    l.ValorUnitario = p->PrecoVenda;
    l.ValorTotal = TotalDaLinha(*l.Quantidade, l.ValorUnitario);
    return l;
  }
  Decimal Num(const std::string& sql) { return c().scalar(sql).asDecimal(); }
  // Reads the number from the dataset in memory, so it works before the header has been stored.
  int Pedido0() { return Pedido.FieldByName(QStringLiteral("CDPEDIDOVENDA")).AsInteger(); }

  // Declared before the datasets so that it is destroyed after them: they hold its connection.
  plat::test::TestDatabase db;
  TVendaRapida V;
  plat::ClientDataSet Pedido, Itens;
};

TEST_F(U_VendaRapidaBanco, LinhasGravadasComEstoqueTotaisAoCentavoEOrdem) {
  EXPECT_EQ(c().scalar("SELECT COUNT(*) FROM PEDIDOVENDA").asInt(), 0);  // nothing before the first line
  ASSERT_TRUE(AdicionaLinhaVenda(V, Linha(QStringLiteral("N10"), "3")).Gravada);
  ASSERT_TRUE(AdicionaLinhaVenda(V, Linha(QStringLiteral("G7"), "1")).Gravada);
  // A typed line has no product behind it. It is expected to be stored with product 0,
  // PRODUTONAOCAD 'S' and the description without its plus sign, which is why the joined text read
  // below is "SSACOLA".
  TLinhaVenda digitada;
  digitada.Digitada = true;
  digitada.NumOriginal = QStringLiteral("SACOLA");
  digitada.Descricao = QStringLiteral("+SACOLA");
  digitada.Quantidade = Dec("1");
  digitada.ValorUnitario = Dec("0.25");
  digitada.ValorTotal = Dec("0.25");
  ASSERT_TRUE(AdicionaLinhaVenda(V, digitada).Gravada);
  const std::string p = std::to_string(Pedido0());
  EXPECT_EQ(Num("SELECT VALORTOTAL FROM PEDIDOVENDA WHERE CDPEDIDOVENDA = " + p), Dec("60.24"));  // 9.99+50+0.25
  EXPECT_EQ(Num("SELECT VALORCDESC FROM PEDIDOVENDA WHERE CDPEDIDOVENDA = " + p), Dec("60.24"));
  EXPECT_EQ(Num("SELECT DESCONTOTOTAL FROM PEDIDOVENDA WHERE CDPEDIDOVENDA = " + p), Dec("0"));
  EXPECT_EQ(c().scalar("SELECT LIST(ORDEMNOCUPOM, ',') FROM (SELECT ORDEMNOCUPOM FROM ITENSPEDIDOVENDA ORDER BY "
                       "CDITEMPEDIDOVENDA)")
                .asString(),
            QStringLiteral("001,002,003"));
  EXPECT_EQ(c().scalar("SELECT DESCRICAO FROM ITENSPEDIDOVENDA WHERE CDPRODUTOGRADE = 7").asString(),
            QStringLiteral("CAMISA AZUL"));
  EXPECT_EQ(c().scalar("SELECT PRODUTONAOCAD || DESCRICAO FROM ITENSPEDIDOVENDA WHERE CDPRODUTO = 0").asString(),
            QStringLiteral("SSACOLA"));
  // 5 - 3 = 2 for the product, and 4 - 1 = 3 for the variant, whose stock is kept in its own
  // table.
  EXPECT_EQ(Num("SELECT ESTOQUEPREVISTO FROM PRODUTO WHERE CDPRODUTO = 10"), Dec("2"));
  EXPECT_EQ(Num("SELECT QUANTIDADE FROM PRODUTOGRADE WHERE CDGRADE = 7"), Dec("3"));
  // Profit is the quantity times price less cost: 3 x (3.33 - 2) = 3.99.
  EXPECT_EQ(Num("SELECT LUCRO FROM ITENSPEDIDOVENDA WHERE CDPRODUTO = 10"), Dec("3.99"));
  EXPECT_EQ(c().scalar("SELECT ULTDTSAIDA FROM PRODUTO WHERE CDPRODUTO = 10").asDate(), QDate(2026, 12, 14));
  EXPECT_EQ(c().scalar("SELECT TIPO_ULTIMA_MOVIMENTACAO FROM PRODUTO WHERE CDPRODUTO = 10").asString(), QString());

  // Removing: the stock back and the payment amounts reset; the last removed leaves the total at 0.
  Pedido.Edit();
  Pedido.FieldByName(QStringLiteral("VALOREMDINHEIRO")).SetAsDecimal(Dec("60.24"));
  Pedido.Post();
  // Ends because RemoveLinhaVenda takes the current line out of Itens; First() makes sure there is
  // a current line on each turn.
  while (!Itens.IsEmpty()) {
    Itens.First();
    RemoveLinhaVenda(V);
  }
  EXPECT_EQ(Num("SELECT VALORTOTAL FROM PEDIDOVENDA WHERE CDPEDIDOVENDA = " + p), Dec("0"));
  // The 60.24 entered as cash would no longer match a smaller sale, so removing a line clears it
  // and payment has to be entered again.
  EXPECT_EQ(Num("SELECT VALOREMDINHEIRO FROM PEDIDOVENDA WHERE CDPEDIDOVENDA = " + p), Dec("0"));
  EXPECT_EQ(Num("SELECT ESTOQUEPREVISTO FROM PRODUTO WHERE CDPRODUTO = 10"), Dec("5"));
  EXPECT_EQ(Num("SELECT QUANTIDADE FROM PRODUTOGRADE WHERE CDGRADE = 7"), Dec("4"));
}

TEST_F(U_VendaRapidaBanco, EstoqueInsuficienteRecusaSemGravarNada) {
  const TResultadoLinha r = AdicionaLinhaVenda(V, Linha(QStringLiteral("N10"), "7"));
  EXPECT_FALSE(r.Gravada);
  // Asking for 7 of 5 reports how many could be sold, but stores nothing by itself: the caller
  // must add the line again with that quantity. With no stock left the result is Esgotado instead.
  EXPECT_EQ(r.Estoque.Resultado, TResultadoConferencia::Reduzida);
  EXPECT_EQ(r.Estoque.Quantidade, Dec("5"));
  EXPECT_EQ(c().scalar("SELECT COUNT(*) FROM PEDIDOVENDA").asInt(), 0);
  EXPECT_EQ(c().scalar("SELECT COUNT(*) FROM ITENSPEDIDOVENDA").asInt(), 0);
  EXPECT_EQ(Num("SELECT ESTOQUEPREVISTO FROM PRODUTO WHERE CDPRODUTO = 10"), Dec("5"));
  EXPECT_TRUE(Itens.IsEmpty());
  // The same sale goes on: the header is written with the line that fits.
  ASSERT_TRUE(AdicionaLinhaVenda(V, Linha(QStringLiteral("N10"), "5")).Gravada);
  EXPECT_EQ(c().scalar("SELECT COUNT(*) FROM PEDIDOVENDA").asInt(), 1);
  EXPECT_EQ(AdicionaLinhaVenda(V, Linha(QStringLiteral("N10"), "1")).Estoque.Resultado, TResultadoConferencia::Esgotado);
}

TEST_F(U_VendaRapidaBanco, FalhaNaLinhaDesfazAUnidadeEGuardaAsEntradas) {
  // This first line goes in before the trigger exists and sets the state to return to: one line,
  // total 3.33 and stock 4.
  ASSERT_TRUE(AdicionaLinhaVenda(V, Linha(QStringLiteral("N10"), "1")).Gravada);
  c().executeRaw("CREATE EXCEPTION E_FALHA_TESTE 'falha de teste'");
  // Makes the insert into the product history fail, so the exception comes from the database in
  // the middle of the unit.
  c().executeRaw("CREATE TRIGGER T_FALHA_TESTE FOR HISTORICOPRODUTO10 ACTIVE BEFORE INSERT POSITION 0 AS BEGIN "
                 "EXCEPTION E_FALHA_TESTE; END");
  const Decimal antes = Pedido.FieldByName(QStringLiteral("VALORTOTAL")).AsDecimal();
  EXPECT_ANY_THROW(AdicionaLinhaVenda(V, Linha(QStringLiteral("N10"), "2")));
  // The datasets in memory must go back along with the tables; otherwise the screen would show a
  // line that was never stored.
  EXPECT_EQ(Itens.RecordCount(), 1);
  EXPECT_EQ(Pedido.FieldByName(QStringLiteral("VALORTOTAL")).AsDecimal(), antes);
  EXPECT_EQ(c().scalar("SELECT COUNT(*) FROM ITENSPEDIDOVENDA").asInt(), 1);
  EXPECT_EQ(Num("SELECT ESTOQUEPREVISTO FROM PRODUTO WHERE CDPRODUTO = 10"), Dec("4"));
  EXPECT_EQ(Num("SELECT MAX(VALORTOTAL) FROM PEDIDOVENDA"), Dec("3.33"));
  c().executeRaw("DROP TRIGGER T_FALHA_TESTE");
  ASSERT_TRUE(AdicionaLinhaVenda(V, Linha(QStringLiteral("N10"), "2")).Gravada);
  // The same sale object stays usable after the failure: 3.33 + 6.66 = 9.99, with the failed
  // attempt counted nowhere.
  EXPECT_EQ(Num("SELECT VALORTOTAL FROM PEDIDOVENDA"), Dec("9.99"));
}

TEST_F(U_VendaRapidaBanco, CancelarTiraCabecalhoLinhasChequesECartaoEDevolveOEstoque) {
  ASSERT_TRUE(AdicionaLinhaVenda(V, Linha(QStringLiteral("N10"), "2")).Gravada);
  ASSERT_TRUE(AdicionaLinhaVenda(V, Linha(QStringLiteral("G7"), "1")).Gravada);
  // Cheques and card payments hang from this receipt number and not from the order number. It has
  // to be read before the sale is cancelled.
  const int receb = Pedido.FieldByName(QStringLiteral("CDRECEBIMENTO")).AsInteger();
  c().execute("INSERT INTO CHEQUE (CDCHEQUE, CDRECEBIMENTO, VALOR) VALUES (1, :R, 10)", {{"R", receb}});
  c().execute("INSERT INTO PAGAMENTOSACARTAO (CDPAGAMENTOACARTAO, CDRECEBIMENTO, VALORTOTAL) VALUES (1, :R, 5)",
              {{"R", receb}});
  // Card instalments are tied to the card payment, one step further from the sale, so they must be
  // found through it.
  c().execute("INSERT INTO PARCELASCARTAO (CDPARCELASCARTAO, CDPAGAMENTOACARTAO, PARCELANUM, VALOR) VALUES (1, 1, 1, 5)");
  EXPECT_TRUE(CancelaVendaRapida(V));
  for (const char* t : {"PEDIDOVENDA", "ITENSPEDIDOVENDA", "CHEQUE", "PAGAMENTOSACARTAO", "PARCELASCARTAO"})
    EXPECT_EQ(c().scalar(std::string("SELECT COUNT(*) FROM ") + t).asInt(), 0) << t;
  EXPECT_EQ(Num("SELECT ESTOQUEPREVISTO FROM PRODUTO WHERE CDPRODUTO = 10"), Dec("5"));
  EXPECT_EQ(Num("SELECT QUANTIDADE FROM PRODUTOGRADE WHERE CDGRADE = 7"), Dec("4"));
}

TEST_F(U_VendaRapidaBanco, DuasEstacoesVendendoAoMesmoTempoTemNumerosDistintos) {
  // Two workstations sell the same product at once, each a few sales of two lines: every sale gets
  // its own number, every line its stock, and the stock ends exact.
  plat::Connection outra = plat::Connection::attach(db.options());
  // Both workstations take 2 x 5 x 2 lines of 1.5, 30 units in all; 100 leaves room so that no
  // line is refused for lack of stock.
  c().execute("UPDATE PRODUTO SET ESTOQUEPREVISTO = 100 WHERE CDPRODUTO = 10");
  std::vector<int> numerosA, numerosB;
  // Each sale has its own datasets, and each thread its own connection and result list, so the
  // threads share nothing but the database. The line is filled by hand because Linha() would use
  // the fixture's connection from the second thread.
  auto vende = [this](plat::Connection& con, std::vector<int>& numeros) {
    for (int k = 0; k < 5; ++k) {
      TVendaRapida v;
      plat::ClientDataSet p, i;
      Abre(v, p, i, &con);
      for (int n = 0; n < 2; ++n) {
        TLinhaVenda l;
        l.CdProduto = 10;
        l.NumOriginal = QStringLiteral("N10");
        l.Descricao = QStringLiteral("ARROZ");
        l.Quantidade = Dec("1.5");
        l.ValorUnitario = Dec("3.33");
        l.ValorTotal = TotalDaLinha(*l.Quantidade, l.ValorUnitario);
        ASSERT_TRUE(AdicionaLinhaVenda(v, l).Gravada);
      }
      numeros.push_back(p.FieldByName(QStringLiteral("CDPEDIDOVENDA")).AsInteger());
    }
  };
  std::thread b([&] { vende(outra, numerosB); });
  vende(c(), numerosA);
  // The join comes before numerosB is read; until then the other thread may still be adding to it.
  b.join();
  std::set<int> todos(numerosA.begin(), numerosA.end());
  todos.insert(numerosB.begin(), numerosB.end());
  todos.insert(Pedido0());
  // Ten sales plus the one SetUp started, which already has its number. That one has no line and
  // so no stored header, hence 10 in the table.
  EXPECT_EQ(todos.size(), 11u);
  EXPECT_EQ(c().scalar("SELECT COUNT(DISTINCT CDPEDIDOVENDA) FROM PEDIDOVENDA").asInt(), 10);
  EXPECT_EQ(c().scalar("SELECT COUNT(*) FROM ITENSPEDIDOVENDA").asInt(), 20);
  EXPECT_EQ(Num("SELECT ESTOQUEPREVISTO FROM PRODUTO WHERE CDPRODUTO = 10"), Dec("70"));
  // 1,5 x 3,33 = 4,995: each line 5,00 to the cent.
  EXPECT_EQ(Num("SELECT SUM(VALORTOTAL) FROM PEDIDOVENDA"), Dec("100.00"));
}

}  // namespace
