// The save of a sales order through its routine, on a database of its own with the datasets the
// order form holds: an open save, the closings by cash, on account and card, the payment form 5,
// the re-save of a closed order, the loyalty points, a failure at each later step undoing the whole
// unit with one warning and the form's rows as the user left them, the retry after another
// workstation's lock, two workstations closing sales of one customer at once, and the bill
// assembly called through its window class.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QWidget>
#include <atomic>
#include <chrono>
#include <thread>

#include <QPushButton>
#include <QTest>

#include "PedidoDeTeste.h"
#include "norvane/core/U_FabricaFormularios.h"
#include "norvane/core/U_Globais.h"
#include "norvane/core/U_RotinasCadastro.h"
#include "norvane/receivables/U_FechamentoCaixa.h"
#include "norvane/receivables/U_RotinasFinanceiras.h"
#include "norvane/sales/UGravacaoPedido.h"
#include "norvane/sales/U_UnidadeGravacao.h"
#include "norvane/sales/UGravarEncerrar.h"
#include "norvane/sales/UPedidoVenda.h"
#include "platform/data/ClientDataSet.h"
#include "platform/db/Transaction.h"
#include "platform/db/testing/TestDatabase.h"
#include "platform/sys/Clock.h"
#include "platform/ui/testing/ScriptedDialogs.h"

namespace {

using plat::Decimal;

// Amounts are written as text and parsed straight to Decimal, so expected values such as 13.33 or
// 40.50 are exact and EXPECT_EQ can compare them with no tolerance and no binary rounding.
Decimal Dec(const char* t) { return Decimal::fromString(t); }

const char* const kSqlPedido = "SELECT * FROM PEDIDOVENDA WHERE CDPEDIDOVENDA = :PCDPEDIDOVENDA";
// The join brings in LOCALIZACAO and UNIDADE, which are not columns of ITENSPEDIDOVENDA. The order
// by key gives First() and Next() a fixed sequence, on which the checks of positions 001 and 002
// depend. Lines without a product are left out of this dataset.
const char* const kSqlItens =
    "SELECT I.*, P.LOCALIZACAO, P.UNIDADE FROM ITENSPEDIDOVENDA I LEFT JOIN PRODUTO P ON P.CDPRODUTO = I.CDPRODUTO "
    "WHERE I.CDPEDIDOVENDA = :PCDPEDIDOVENDA AND I.CDPRODUTO IS NOT NULL ORDER BY I.CDITEMPEDIDOVENDA";
const char* const kSqlNaoCad = "SELECT * FROM ITENSPVNAOCAD WHERE CDPEDIDOVENDA = :PCDPEDIDOVENDA ORDER BY CDITEMPVNAOCAD";
// The card is found by the receipt key and not by the order number, so it takes its own parameter
// and Abre binds it apart from the other three datasets.
const char* const kSqlCartao = "SELECT * FROM PAGAMENTOSACARTAO WHERE CDRECEBIMENTO = :PCDRECEBIMENTO";

// The payment forms of the tests (CDFORMAPAG, TIPO): 1 cash, 2 on account, 3 card, 4 cash + on
// account + card, 5 the stated form's stand-in, 6 cash + on account.
void InsereFormas(plat::Connection& c) {
  // Emptied first so that the fixed keys 1 to 6 can be inserted whatever rows the table already
  // holds.
  c.execute("DELETE FROM FORMAPAG");
  // A TIPO of several letters splits the sale, and the test then states each part. With the single
  // letter D or N the tests may leave the payment record's amounts unset: the save puts the whole
  // total there, as with 37,25 in cash on form 1 and 40,00 on account on form 2.
  const std::pair<int, const char*> formas[] = {{1, "D"}, {2, "N"}, {3, "C"}, {4, "DNC"}, {5, "D"}, {6, "DN"}};
  for (auto [cd, tipo] : formas)
    c.execute("INSERT INTO FORMAPAG (CDFORMAPAG, NUMERO, DESCRICAO, TIPO) VALUES (:C, :C, :D, :T)",
              {{"C", cd}, {"D", QStringLiteral("FORMA %1").arg(cd)}, {"T", tipo}});
}

// One order typed on one workstation: its rows in the database as the form leaves them while
// typing, the form's datasets open on them and the save's record.
struct TPedidoDeTeste {
  // Held by reference and also handed to the datasets as a pointer, so the connection must outlive
  // this object.
  plat::Connection& c;
  plat::ClientDataSet Pedido, Itens, NaoCad, Cartao;
  TPagamentoPedido Pagamento;
  TGravacaoPedido G;
  // The save's record points at these two flags. The tests expect them back at these starting
  // values when a save returns: a Gravando left true would mean the save never released its mark.
  bool Gravando = false, Registra = true;
  int Numero = 0, Recebimento = 0;

  // Only sets up the connection and the commands. Nothing is opened and no order exists until Novo
  // runs, so the object may be built before a test decides what to sell.
  explicit TPedidoDeTeste(plat::Connection& Conexao) : c(Conexao) {
    for (plat::ClientDataSet* d : {&Pedido, &Itens, &NaoCad, &Cartao}) d->SetConnection(&c);
    Pedido.SetCommandText(kSqlPedido);
    Itens.SetCommandText(kSqlItens);
    // The rows come from a join, so the table that receives the updates is named here; LOCALIZACAO
    // and UNIDADE belong to PRODUTO and are only read.
    Itens.SetUpdateTable(QStringLiteral("ITENSPEDIDOVENDA"));
    NaoCad.SetCommandText(kSqlNaoCad);
    Cartao.SetCommandText(kSqlCartao);
  }

  // A new order of the customer (0: none) paid with the form, with lines (product, quantity, price).
  void Novo(int Cliente, int Forma, std::vector<std::tuple<int, const char*, const char*>> Linhas) {
    // Both keys are drawn before any row is written, and each call draws a new pair, so a test may
    // call Novo twice on the same object. The receipt key is only reserved: the RECEBIMENTO row
    // itself appears when a sale with money received is closed.
    Numero = int(c.execute("EXECUTE PROCEDURE INCREMENTA_PEDIDOVENDA").outputs["CODIGO"].asInt());
    Recebimento = int(c.execute("EXECUTE PROCEDURE INCREMENTA_RECEBIMENTO").outputs["CODIGO"].asInt());
    Decimal total;
    // Each line is rounded to cents before it is added, the same way as the line value inserted
    // below, so the header total equals the sum of the lines. Lines of 3 x 10 and 1 x 7.25 give
    // 30.00 + 7.25 = 37.25.
    for (auto& [produto, q, preco] : Linhas) total += (Dec(q) * Dec(preco)).rounded(2, plat::Rounding::HalfAwayFromZero);
    // The row is dated 2024-01-30, one day before the clock and the cash day set by the tests. A
    // date of the 31st after a save therefore comes from the save, and one still on the 30th shows
    // that nothing was written. Customer 0 is stored as null.
    c.execute(
        "INSERT INTO PEDIDOVENDA (CDPEDIDOVENDA, CDRECEBIMENTO, DATA, HORA, CDCLIENTE, NOMECLIENTE, NOMEDEPENDENTE, "
        "CDFUNC, CDFORMAPAG, CDFORMAPAGDITO, EFETIVADO, VALORTOTAL, DESCONTO, VALORCDESC, VALORTOTALPRODUTOS, "
        "DESCONTOTOTAL, TIPOS_DESCONTOS_PC_VL, JAIMPRESSO) VALUES (:N, :R, '2024-01-30', '09:00', :C, 'CLIENTE', "
        "'DEPENDENTE', 1, :F, :F, 'N', :T, 0, :T, :T, 0, 'VV', 'N')",
        {{"N", Numero}, {"R", Recebimento}, {"C", Cliente > 0 ? plat::Value(Cliente) : plat::Value()}, {"F", Forma}, {"T", total}});
    for (auto& [produto, q, preco] : Linhas) {
      const Decimal v = (Dec(q) * Dec(preco)).rounded(2, plat::Rounding::HalfAwayFromZero);
      const plat::Value k = c.execute("EXECUTE PROCEDURE INCREMENTA_ITENSPEDIDOVENDA").outputs["CODIGO"];
      // The description comes from PRODUTO through INSERT ... SELECT, so a product key that does
      // not exist would insert no line while the header total still counts it: use only products
      // already inserted. QUANTANTERIOR starts at 0 and ORDEMNOCUPOM stays null, the two marks by
      // which the tests tell a saved line from an unsaved one.
      c.execute(
          "INSERT INTO ITENSPEDIDOVENDA (CDITEMPEDIDOVENDA, CDPEDIDOVENDA, CDPRODUTO, DESCRICAO, QUANTIDADE, "
          "QUANTANTERIOR, DEVOLVIDOS, VALORUNITARIO, VALORTOTAL, DESCONTO, VALORCDESC, PESOUNITARIOBRUTO, "
          "PESOUNITARIOLIQ, TENTARDESCONTOMAIOR) SELECT :K, :N, CDPRODUTO, DESCRICAO, :Q, 0, 0, :P, :V, 0, :V, 2, 1, 'N' "
          "FROM PRODUTO WHERE CDPRODUTO = :PR",
          {{"K", k}, {"N", Numero}, {"Q", Dec(q)}, {"P", Dec(preco)}, {"V", v}, {"PR", produto}});
    }
    // Opened only after the inserts, so the datasets hold the rows just written.
    Abre();
    // The payment and the save's record start blank for each order. Options such as
    // EncerrarAoGravar, Config or the check callbacks set for an earlier order are lost here, so a
    // test must set them after Novo and set them again after a second one.
    Pagamento = TPagamentoPedido();
    Pagamento.VALORCDESC = total;
    G = TGravacaoPedido();
    G.Conexao = &c;
    // The record keeps plain pointers to members of this object. Copying or moving the object
    // after Novo would leave them aimed at the old one, so it has to stay where it was built; the
    // fixture holds it by unique_ptr.
    G.Pedido = &Pedido;
    G.Itens = &Itens;
    G.ItensNaoCad = &NaoCad;
    G.Cartao = &Cartao;
    G.Pagamento = &Pagamento;
    G.DataCaixa = QDate(2024, 1, 31);
    G.CdUsuarioLogado = 1;
    G.GravandoPedido = &Gravando;
    G.RegistraHistorico = &Registra;
  }

  // Closes, binds the current keys again and reopens, so that what is read next comes from the
  // database and not from the rows the last save left in memory. Tests call it before checking
  // stored values and before altering an order already saved.
  void Abre() {
    for (plat::ClientDataSet* d : {&Pedido, &Itens, &NaoCad}) {
      d->Close();
      d->ParamByName(QStringLiteral("PCDPEDIDOVENDA")) = Numero;
      d->Open();
    }
    Cartao.Close();
    Cartao.ParamByName(QStringLiteral("PCDRECEBIMENTO")) = Recebimento;
    Cartao.Open();
  }

  // The card of the payment record: credit or debit in N instalments of the amount.
  void CartaoCredito(const char* Valor, int Parcelas, const char* Tipo = "C") {
    // Fills the card part as the payment panel would. Parcelas must be at least 1, as it is the
    // divisor below.
    Pagamento.VALOREMCARTAO = Dec(Valor);
    Pagamento.NUMPARCELAS = Parcelas;
    Pagamento.CREDITODEBITO = QString::fromLatin1(Tipo);
    // The instalment is cut, not rounded: 100 in 3 gives 33.33, and the missing cent is left for
    // the save to put on the last one. For 0.02 in 3 the cut gives 0.00, the case the save has to
    // refuse.
    Pagamento.VALORPARCELA = Dec(Valor).divide(Parcelas, 2, plat::Rounding::Truncate);
  }

  // Reads the row held in the Pedido dataset, not the database. To see what was stored, call Abre
  // first.
  QString Cab(const char* Coluna) { return Pedido.FieldByName(QString::fromLatin1(Coluna)).AsValue().asString(); }
};

// Each test runs on a database of its own with an open cash day, the payment forms, three products
// and customer 10. A test describes a sale with pedido->Novo, adjusts the save's record, runs
// GravaPedidoVenda and then checks the tables, the datasets and the dialogs shown.
class UGravacaoPedido : public ::testing::Test {
 protected:
  void SetUp() override {
    // The clock is fixed on the last day of January in a leap year. Due dates then run into the
    // shorter months, and every expected date can be written out as a constant.
    plat::Clock::set(QDate(2024, 1, 31), QTime(10, 0));
    // A global that outlives the test, so TearDown puts it back to 0.
    CdUsuarioLogado = 1;
    auto& c = Banco();
    c.execute("INSERT INTO CAIXADIARIO (DATA, LANCADO) VALUES ('2024-01-31', 'N')");
    InsereFormas(c);
    c.execute("INSERT INTO FUNCIONARIO (CDFUNC, NOME) VALUES (1, 'VENDEDOR UM')");
    c.execute("INSERT INTO COMISSAOPRODUTO (CDCOMISSAOPROD, DESCRICAO, PORCENTAGEM, ATIVO) VALUES (1, 'C1', 5, 'S')");
    // Commission 2 is inactive. Product 2 points at it, so a closing that ignored ATIVO would show
    // 9 on its line where the test expects 0.
    c.execute("INSERT INTO COMISSAOPRODUTO (CDCOMISSAOPROD, DESCRICAO, PORCENTAGEM, ATIVO) VALUES (2, 'C2', 9, 'N')");
    // Products 1 and 2 take the commission of the same number and product 3 takes none. The cost
    // of 4 is what the profit checks subtract: 2 units at 10 give 2 x (10 - 4) = 12.
    for (int p = 1; p <= 3; ++p)
      c.execute("INSERT INTO PRODUTO (CDPRODUTO, DESCRICAO, PRECOVENDA, PRECOCUSTO, ESTOQUEPREVISTO, CDCOMISSAOPROD) "
                "VALUES (:P, :D, 10, 4, 100, :C)",
                {{"P", p}, {"D", QStringLiteral("PRODUTO EM PROMOCAO NUMERO %1").arg(p)}, {"C", p == 3 ? plat::Value() : plat::Value(p)}});
    // PRAZOPEDIDO of 30 days sets the due date of sales on account. The relationship is active and
    // valid until 2030, so this customer earns points unless a test changes that; VALORAFATURAR
    // starts at 0.
    c.execute("INSERT INTO CLIENTE (CDCLIENTE, NOME, SITUACAO, PRAZOPEDIDO, VALORAFATURAR, RELACIONAMENTOATIVO, "
              "RELACIONAMENTOVALIDADE) VALUES (10, 'CLIENTE DEZ', 'ATIVO', 30, 0, 'S', '2030-01-01')");
    pedido = std::make_unique<TPedidoDeTeste>(c);
  }
  void TearDown() override {
    // The order goes first, since its datasets still point at the connection owned by banco.
    pedido.reset();
    plat::Clock::reset();
    CdUsuarioLogado = 0;
  }

  plat::Connection& Banco() { return banco.connection(); }
  // Returns any single integer and not only a count: tests also read keys through it, such as
  // CDPAGAMENTOACARTAO.
  long long Conta(const std::string& Sql) { return Banco().scalar(Sql).asInt(); }
  Decimal Valor(const std::string& Sql) { return Banco().scalar(Sql).asDecimal(); }
  Decimal AFaturar() { return Valor("SELECT VALORAFATURAR FROM CLIENTE WHERE CDCLIENTE = 10"); }

  // Every row of the tables a save writes, as text (the generators are left out: gaps are accepted).
  QString Fotografia() {
    QString t;
    // Each query is ordered by its key, so equal contents give equal text and two snapshots can be
    // compared directly. A table or PRODUTO column missing from this list is not watched: when the
    // save starts writing another one, add it here, or an undo that forgets it would go unnoticed.
    for (const char* sql :
         {"SELECT * FROM PEDIDOVENDA ORDER BY CDPEDIDOVENDA", "SELECT * FROM ITENSPEDIDOVENDA ORDER BY CDITEMPEDIDOVENDA",
          "SELECT * FROM RECEBIMENTO ORDER BY CDRECEBIMENTO", "SELECT * FROM ITENSRECEBIMENTO ORDER BY CDITEMRECEBIMENTO",
          "SELECT * FROM DINHEIRO ORDER BY CDDINHEIRO", "SELECT * FROM NOTA ORDER BY CDNOTA",
          "SELECT * FROM PAGAMENTOSACARTAO ORDER BY CDPAGAMENTOACARTAO",
          "SELECT * FROM PARCELASCARTAO ORDER BY CDPARCELASCARTAO", "SELECT * FROM CHEQUE ORDER BY CDCHEQUE",
          "SELECT * FROM PONTCLIENTE ORDER BY CDPONTCLIENTE", "SELECT * FROM CLIENTE ORDER BY CDCLIENTE",
          "SELECT CDPRODUTO, ULTDTSAIDA, ESTOQUEPREVISTO, TIPO_ULTIMA_MOVIMENTACAO FROM PRODUTO ORDER BY CDPRODUTO"}) {
      t += QString::fromLatin1(sql) + '\n';
      for (const plat::Record& r : Banco().query(sql)) {
        for (std::size_t i = 0; i < r.size(); ++i) t += r[i].asString() + '|';
        t += '\n';
      }
    }
    return t;
  }

  // Rule 1 gives 10 points for every 2 units of product 1, for 60 days. Rule 2 gives 1 point for
  // every 30 paid in cash, and rule 3 gives 5 points for every 50 of the whole sale, both for 30
  // days. Rules 4 and 5 would give 7 points for each unit of value, so counting either by mistake
  // would show at once.
  void RegrasDePontos() {
    Banco().execute("INSERT INTO PONTFORMA (CDPONTFORMA, CDPONTEVENTO, PONTUACAO, VALIDADE, DIASUTILPONT, HABILITADO, "
                    "CDPRODUTO, QUANTIDADE) VALUES (1, 5, 10, '2030-01-01', 60, 'S', 1, 2)");
    Banco().execute("INSERT INTO PONTFORMA (CDPONTFORMA, CDPONTEVENTO, PONTUACAO, VALIDADE, DIASUTILPONT, HABILITADO, "
                    "VALOR, FORMAPAGAMENTO) VALUES (2, 6, 1, '2030-01-01', 30, 'S', 30, 'D')");
    Banco().execute("INSERT INTO PONTFORMA (CDPONTFORMA, CDPONTEVENTO, PONTUACAO, VALIDADE, DIASUTILPONT, HABILITADO, "
                    "VALOR, FORMAPAGAMENTO) VALUES (3, 6, 5, '2030-01-01', 30, 'S', 50, 'T')");
    // Out of force: disabled, expired.
    Banco().execute("INSERT INTO PONTFORMA (CDPONTFORMA, CDPONTEVENTO, PONTUACAO, VALIDADE, DIASUTILPONT, HABILITADO, "
                    "VALOR, FORMAPAGAMENTO) VALUES (4, 6, 7, '2030-01-01', 30, 'N', 1, 'T')");
    // Its validity ended on 2024-01-30, the day before the fixed clock.
    Banco().execute("INSERT INTO PONTFORMA (CDPONTFORMA, CDPONTEVENTO, PONTUACAO, VALIDADE, DIASUTILPONT, HABILITADO, "
                    "VALOR, FORMAPAGAMENTO) VALUES (5, 6, 7, '2024-01-30', 30, 'S', 1, 'T')");
  }

  // The card of service order 5 (receipt key 77, its row 900 already there) by credit in N.
  TCartaoDocumento CartaoDeOrdemServico(const char* Valor, int Parcelas) {
    // Only the keys are filled, so a null VALORTOTAL later proves that the writer did not touch
    // the row.
    Banco().execute("INSERT INTO PAGAMENTOSACARTAO (CDPAGAMENTOACARTAO, CDRECEBIMENTO) VALUES (900, 77)");
    TCartaoDocumento os;
    os.Recebimento = 77;
    os.ColunaDocumento = "CDORDEMSERVICO";
    os.Documento = 5;
    os.Valor = Dec(Valor);
    os.Data = QDate(2024, 1, 31);
    os.CreditoDebito = QStringLiteral("C");
    os.NumParcelas = Parcelas;
    os.ValorParcela = Dec(Valor).divide(Parcelas, 2, plat::Rounding::Truncate);
    return os;
  }

  // A closing sale of customer 10 by cash 20, on account 50 and credit card 30 in 3, with points.
  void VendaCompleta() {
    // The total is 5 x 10 + 5 x 10 = 100, split as 20 + 50 + 30, so a single save writes a
    // receipt, cash, a note, a card with instalments and points. Two rules score: 5 units of
    // product 1 by 2, and 100 by 50. The cash of 20 does not reach the 30 of rule 2.
    RegrasDePontos();
    pedido->Novo(10, 4, {{1, "5", "10"}, {2, "5", "10"}});
    pedido->Pagamento.VALOREMDINHEIRO = Dec("20");
    pedido->Pagamento.VALOREMNOTA = Dec("50");
    pedido->CartaoCredito("30", 3);
    pedido->G.EncerrarAoGravar = true;
    pedido->G.Config.UsaRelacionamentoCliente = true;
  }

  // Declared before the order so that it is destroyed after it, as members go in reverse order of
  // declaration.
  plat::test::TestDatabase banco;
  // Stands in for the message boxes. The expected answer or message is queued before the call that
  // shows it, and count() then tells whether anything else appeared.
  plat::test::ScriptedDialogs dialogos;
  std::unique_ptr<TPedidoDeTeste> pedido;
};

TEST_F(UGravacaoPedido, GravarDeixaAPreVendaAbertaSemLinhasDeDinheiro) {
  pedido->Novo(10, 3, {{1, "2", "10"}, {3, "1", "5.50"}});
  pedido->CartaoCredito("25.50", 3);
  // EncerrarAoGravar is left false, so this is the plain save: the sale is stored but stays open.
  const TResultadoGravacaoPedido r = GravaPedidoVenda(pedido->G);
  ASSERT_TRUE(r.Gravado);
  EXPECT_FALSE(r.Encerrado);
  EXPECT_EQ(dialogos.count(), 0);
  EXPECT_FALSE(pedido->Gravando);
  EXPECT_TRUE(pedido->Registra);
  pedido->Abre();
  EXPECT_EQ(pedido->Cab("EFETIVADO"), "N");
  // An open order moves to the cash day at each save: Novo typed it on the 30th, the save dates it
  // the 31st.
  EXPECT_EQ(pedido->Pedido.FieldByName("DATA").AsDate(), QDate(2024, 1, 31));
  EXPECT_EQ(pedido->Cab("JAIMPRESSONOTA"), "N");
  EXPECT_EQ(pedido->Cab("QUANTIDADEITENS"), "2");
  EXPECT_EQ(pedido->Cab("NOMEDEPENDENTE"), "DEPENDENTE");
  EXPECT_EQ(pedido->Pedido.FieldByName("VALORTOTALPRODUTOS").AsDecimal(), Dec("25.50"));
  // Novo gives each unit a gross weight of 2, so 3 units weigh 6.
  EXPECT_EQ(pedido->Pedido.FieldByName("PESOTOTALBRUTO").AsDecimal(), Dec("6"));
  EXPECT_EQ(pedido->Pedido.FieldByName("VALOREMCARTAO").AsDecimal(), Dec("25.50"));
  // No money rows of a closing.
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM RECEBIMENTO"), 0);
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM DINHEIRO"), 0);
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM NOTA"), 0);
  // The card row as typed whenever the form has the card, but undated and without instalments
  // until the sale is closed.
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM PAGAMENTOSACARTAO WHERE CDPEDIDOVENDA = " + std::to_string(pedido->Numero) +
                  " AND CDRECEBIMENTO = " + std::to_string(pedido->Recebimento) +
                  " AND CDCLIENTE = 10 AND DATARECEBIMENTO IS NULL"),
            1);
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM PARCELASCARTAO"), 0);
  // The lines as saved: positions, last saved quantities, profit from the product's cost.
  pedido->Itens.First();
  EXPECT_EQ(pedido->Itens.FieldByName("ORDEMNOCUPOM").AsString(), "001");
  EXPECT_EQ(pedido->Itens.FieldByName("QUANTANTERIOR").AsDecimal(), Dec("2"));
  // 2 x (10 - 4) = 12 here and 1 x (5.50 - 4) = 1.50 on the second line: the price comes from the
  // line and the cost from the product.
  EXPECT_EQ(pedido->Itens.FieldByName("LUCRO").AsDecimal(), Dec("12"));
  pedido->Itens.Next();
  EXPECT_EQ(pedido->Itens.FieldByName("ORDEMNOCUPOM").AsString(), "002");
  EXPECT_EQ(pedido->Itens.FieldByName("LUCRO").AsDecimal(), Dec("1.50"));
  // Even a save that leaves the sale open records the last movement on the product and on the
  // customer.
  EXPECT_EQ(Banco().scalar("SELECT ULTDTSAIDA FROM PRODUTO WHERE CDPRODUTO = 3").asDate(), QDate(2024, 1, 31));
  EXPECT_EQ(Banco().scalar("SELECT DTULTIMOMOV FROM CLIENTE WHERE CDCLIENTE = 10").asDate(), QDate(2024, 1, 31));
}

TEST_F(UGravacaoPedido, EncerrarEmDinheiroDeUmaLetraPoeOTotalNoDinheiro) {
  // No customer, and no amount in the payment record: with the one-letter form the save itself has
  // to put the 30.00 + 7.25 in cash, leaving no change.
  pedido->Novo(0, 1, {{1, "3", "10"}, {2, "1", "7.25"}});
  pedido->G.EncerrarAoGravar = true;
  const TResultadoGravacaoPedido r = GravaPedidoVenda(pedido->G);
  ASSERT_TRUE(r.Gravado);
  EXPECT_TRUE(r.Encerrado);
  pedido->Abre();
  EXPECT_EQ(pedido->Cab("EFETIVADO"), "S");
  EXPECT_EQ(pedido->Pedido.FieldByName("VALOREMDINHEIRO").AsDecimal(), Dec("37.25"));
  EXPECT_EQ(pedido->Pedido.FieldByName("VALOREMTROCO").AsDecimal(), Dec("0"));
  const std::string receb = std::to_string(pedido->Recebimento);
  EXPECT_EQ(Valor("SELECT VALORTOTAL FROM RECEBIMENTO WHERE PEDIDO = 'S' AND CDRECEBIMENTO = " + receb), Dec("37.25"));
  EXPECT_EQ(Valor("SELECT VALOR FROM ITENSRECEBIMENTO WHERE CDRECEBIMENTO = " + receb), Dec("37.25"));
  EXPECT_EQ(Valor("SELECT VALOR FROM DINHEIRO WHERE CDRECEBIMENTO = " + receb), Dec("37.25"));
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM NOTA"), 0);
  // A closed order takes its products' active commissions.
  pedido->Itens.First();
  // Product 1 takes its active 5 per cent; product 2 gets 0 because its commission is disabled.
  EXPECT_EQ(pedido->Itens.FieldByName("COMISSAOPROD").AsDecimal(), Dec("5"));
  pedido->Itens.Next();
  EXPECT_EQ(pedido->Itens.FieldByName("COMISSAOPROD").AsDecimal(), Dec("0"));
}

TEST_F(UGravacaoPedido, VendaAPrazoGeraNotaComVencimentoDoClienteESomaAoAFaturar) {
  // A starting balance other than 0 shows that the closing adds to it: 15 + 40 = 55. A save that
  // overwrote the balance would leave 40.
  Banco().execute("UPDATE CLIENTE SET VALORAFATURAR = 15 WHERE CDCLIENTE = 10");
  pedido->Novo(10, 2, {{1, "4", "10"}});
  pedido->G.EncerrarAoGravar = true;
  const TResultadoGravacaoPedido r = GravaPedidoVenda(pedido->G);
  ASSERT_TRUE(r.Gravado);
  const auto n = Banco().queryOne("SELECT VALOR, FALTA, DTVENCIMENTO, DTNOTA, PAGO, MONTA, PROD_OU_SERV, CDCLIENTE, "
                                  "VALORTOTALBRUTO, ULTPGTO, CDNOTA FROM NOTA");
  ASSERT_TRUE(n);
  EXPECT_EQ((*n)[0].asDecimal(), Dec("40"));
  EXPECT_EQ((*n)[1].asDecimal(), Dec("40"));
  EXPECT_EQ((*n)[2].asDate(), QDate(2024, 3, 1));  // 30 days after 31/01/2024
  EXPECT_EQ((*n)[3].asDate(), QDate(2024, 1, 31));
  EXPECT_EQ((*n)[4].asString(), "N");
  EXPECT_EQ((*n)[5].asString(), "N");
  EXPECT_EQ((*n)[6].asString(), "P");
  EXPECT_EQ((*n)[7].asInt(), 10);
  EXPECT_EQ((*n)[8].asDecimal(), Dec("40"));
  EXPECT_EQ((*n)[9].asDecimal(), Dec("0"));
  // The key handed back is that of the stored note, which the bill assembly later receives.
  EXPECT_EQ(r.CdNota, (*n)[10].asInt());
  EXPECT_EQ(AFaturar(), Dec("55"));
  // The due date is also left in a global for code outside the save.
  EXPECT_EQ(DtVencimentoUltimaNota, QDate(2024, 3, 1));
  // Only on account: no receipt.
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM RECEBIMENTO"), 0);
}

TEST_F(UGravacaoPedido, CartaoDeCreditoEmTresVezesDe31DeJaneiro) {
  pedido->Novo(10, 3, {{1, "10", "10"}});
  pedido->CartaoCredito("100", 3);
  pedido->G.EncerrarAoGravar = true;
  ASSERT_TRUE(GravaPedidoVenda(pedido->G).Gravado);
  const auto parcelas = Banco().query("SELECT PARCELANUM, VALOR, DTVENCIMENTO, LANCADO, CDPARCELASCARTAO FROM PARCELASCARTAO "
                                      "ORDER BY PARCELANUM");
  ASSERT_EQ(parcelas.size(), 3u);
  // Each date counts whole months from the sale and stops at the month's last day. Counting from
  // the previous due date instead would carry the 29th of February on into March and April.
  const QDate esperadas[] = {QDate(2024, 2, 29), QDate(2024, 3, 31), QDate(2024, 4, 30)};
  const long long cartao = Conta("SELECT CDPAGAMENTOACARTAO FROM PAGAMENTOSACARTAO");
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(parcelas[i][0].asInt(), i + 1);
    // 100,00 in 3: the last instalment takes the cent the cut leaves.
    EXPECT_EQ(parcelas[i][1].asDecimal(), Dec(i < 2 ? "33.33" : "33.34"));
    EXPECT_EQ(parcelas[i][2].asDate(), esperadas[i]);
    EXPECT_EQ(parcelas[i][3].asString(), "N");
    EXPECT_NE(parcelas[i][4].asInt(), cartao);  // one sequence for both tables
  }
  EXPECT_EQ(Valor("SELECT VALORTOTAL FROM RECEBIMENTO"), Dec("100"));
  // The rule behind the last-instalment cent: the instalments must add up to the card's total.
  EXPECT_EQ(Valor("SELECT SUM(VALOR) FROM PARCELASCARTAO"), Valor("SELECT VALORTOTAL FROM PAGAMENTOSACARTAO"));
  // A debit card payment has no instalments.
  pedido->Novo(10, 3, {{2, "1", "10"}});
  // The counts that follow include the first sale: a second card row appears while the instalments
  // stay at the 3 already there.
  pedido->CartaoCredito("10", 1, "D");
  pedido->G.EncerrarAoGravar = true;
  ASSERT_TRUE(GravaPedidoVenda(pedido->G).Gravado);
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM PAGAMENTOSACARTAO"), 2);
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM PARCELASCARTAO"), 3);
}

TEST_F(UGravacaoPedido, CartaoDeQuarentaEmTresParcelasSomaOValorDoCartao) {
  // 40,00 by card in 3: 13,33 + 13,33 + 13,34, the sum the card row, the receipt and the cash day carry.
  pedido->Novo(10, 3, {{1, "4", "10"}});
  pedido->CartaoCredito("40", 3);
  pedido->G.EncerrarAoGravar = true;
  ASSERT_TRUE(GravaPedidoVenda(pedido->G).Gravado);
  const auto parcelas = Banco().query("SELECT VALOR FROM PARCELASCARTAO ORDER BY PARCELANUM");
  ASSERT_EQ(parcelas.size(), 3u);
  EXPECT_EQ(parcelas[0][0].asDecimal(), Dec("13.33"));
  EXPECT_EQ(parcelas[1][0].asDecimal(), Dec("13.33"));
  EXPECT_EQ(parcelas[2][0].asDecimal(), Dec("13.34"));
  EXPECT_EQ(Valor("SELECT VALORTOTAL FROM PAGAMENTOSACARTAO"), Dec("40"));
  EXPECT_EQ(Valor("SELECT VALORPARCELA FROM PAGAMENTOSACARTAO"), Dec("13.33"));  // as the panel shows it
  EXPECT_EQ(Valor("SELECT VALOREMCARTAO FROM RECEBIMENTO"), Dec("40"));
  // The cash day must agree with the card total. Three instalments of 13.33 would bring it only
  // 39.99.
  EXPECT_EQ(CalculaTotaisCaixa(Banco(), QDate(2024, 1, 31)).VALOREMCARTAO_APRAZO, Dec("40"));
  // A service order's card goes through the same writer: its instalments add up too.
  const TCartaoDocumento os = CartaoDeOrdemServico("100", 3);
  {
    // This writer runs inside a unit the caller opens and commits; the order save opens its own. A
    // service order has no card dataset, hence the null pointer.
    plat::TransactionScope u(Banco());
    GravaCartaoDocumento(Banco(), nullptr, os);
    u.commit();
  }
  EXPECT_EQ(Valor("SELECT SUM(VALOR) FROM PARCELASCARTAO WHERE CDPAGAMENTOACARTAO = 900"), Dec("100"));
  EXPECT_EQ(Valor("SELECT MAX(VALOR) FROM PARCELASCARTAO WHERE CDPAGAMENTOACARTAO = 900"), Dec("33.34"));
}

// A card amount smaller than its instalments, 0,02 in 3: refused naming the rule and how many
// instalments fit, nothing written; in 2 it goes. The service order's card goes through the same
// writer and is refused there too.
TEST_F(UGravacaoPedido, CartaoMenorQueAsParcelasERecusadoDizendoQuantasCabem) {
  pedido->Novo(10, 3, {{1, "1", "0.02"}});
  pedido->CartaoCredito("0.02", 3);
  pedido->G.EncerrarAoGravar = true;
  // Taken after the order is typed, so the comparison covers only what the refused save might have
  // written.
  const QString antes = Fotografia();
  dialogos.expectWarning();
  EXPECT_FALSE(GravaPedidoVenda(pedido->G).Gravado);
  // The limit is the amount divided by the smallest instalment: 0.02 / 0.01 = 2, against the 3
  // informed.
  EXPECT_EQ(dialogos.last().text, "Cada parcela do cartão deve ser de no mínimo R$ 0,01: R$ 0,02 no cartão cabe em no "
                                  "máximo 2 parcelas (foram informadas 3).");
  EXPECT_EQ(dialogos.count(), 1);
  EXPECT_EQ(Fotografia(), antes);
  // The same record is used again with no new order: a refused save must leave the entries ready
  // for a correction.
  pedido->CartaoCredito("0.02", 2);
  ASSERT_TRUE(GravaPedidoVenda(pedido->G).Gravado);
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM PARCELASCARTAO WHERE VALOR = 0.01"), 2);
  const TCartaoDocumento os = CartaoDeOrdemServico("0.02", 3);
  {
    plat::TransactionScope u(Banco());
    // Called directly, the writer reports the refusal by exception and shows no dialog. The scope
    // ends without commit, so nothing it may have done remains.
    EXPECT_THROW(GravaCartaoDocumento(Banco(), nullptr, os), EParcelasCartao);
  }
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM PARCELASCARTAO WHERE CDPAGAMENTOACARTAO = 900"), 0);
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM PAGAMENTOSACARTAO WHERE CDPAGAMENTOACARTAO = 900 AND VALORTOTAL IS NULL"), 1);
}

TEST_F(UGravacaoPedido, PreVendaSoGravadaNaoLevaDinheiroAoCaixaAteSerEncerrada) {
  // Saved without closing: the card as typed is kept, undated and without instalments; the cash day
  // counts nothing of the sale.
  pedido->Novo(10, 3, {{1, "4", "10"}});
  pedido->CartaoCredito("40", 3);
  // The card is typed but the sale is not closed, so it must not count as money received yet. What
  // keeps it out of the day is the missing DATARECEBIMENTO together with the absence of
  // instalments and receipt.
  ASSERT_TRUE(GravaPedidoVenda(pedido->G).Gravado);
  EXPECT_EQ(pedido->Cab("EFETIVADO"), QStringLiteral("N"));
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM PAGAMENTOSACARTAO WHERE NUMPARCELAS = 3 AND VALORTOTAL = 40"), 1);
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM PAGAMENTOSACARTAO WHERE DATARECEBIMENTO IS NOT NULL"), 0);
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM PARCELASCARTAO"), 0);
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM RECEBIMENTO"), 0);
  TTotaisCaixa dia = CalculaTotaisCaixa(Banco(), QDate(2024, 1, 31));
  EXPECT_TRUE(dia.VALOREMCARTAO_APRAZO.isZero());
  EXPECT_TRUE(dia.VENDADODIA.isZero());
  // Closed: the sale, its receipt, its card and instalments enter the day together.
  pedido->Abre();
  // The payment entered at the first save is kept; only the wish to close changes.
  pedido->G.EncerrarAoGravar = true;
  ASSERT_TRUE(GravaPedidoVenda(pedido->G).Gravado);
  // Still one row: the closing completes the card stored by the first save and does not add a
  // second.
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM PAGAMENTOSACARTAO"), 1);
  EXPECT_EQ(Banco().scalar("SELECT DATARECEBIMENTO FROM PAGAMENTOSACARTAO").asDate(), QDate(2024, 1, 31));
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM PARCELASCARTAO"), 3);
  EXPECT_EQ(Valor("SELECT SUM(VALOR) FROM PARCELASCARTAO"), Dec("40"));
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM RECEBIMENTO"), 1);
  dia = CalculaTotaisCaixa(Banco(), QDate(2024, 1, 31));
  EXPECT_EQ(dia.VALOREMCARTAO_APRAZO, Dec("40"));
  EXPECT_EQ(dia.VENDADODIA, Dec("40"));
}

// A pre-sale saved with its cheques on one day and closed on the next: the cheques go on the day
// the sale is closed, like its cash and card, and the closed first day keeps what it closed with.
TEST_F(UGravacaoPedido, ChequesDaPreVendaEntramNoDiaEmQueElaEEncerrada) {
  auto& c = Banco();
  const QDate dia1(2024, 1, 30), dia2(2024, 1, 31);
  // SetUp opened the 31st. This test needs the 30th open alone, and opens the 31st again after the
  // first day is closed.
  c.execute("DELETE FROM CAIXADIARIO");
  c.execute("INSERT INTO CAIXADIARIO (DATA, LANCADO) VALUES (:D, 'N')", {{"D", dia1}});
  c.execute("INSERT INTO FORMAPAG (CDFORMAPAG, NUMERO, DESCRICAO, TIPO) VALUES (7, 7, 'CHEQUE', 'X')");
  pedido->Novo(10, 7, {{1, "3", "10"}});
  pedido->G.DataCaixa = dia1;
  pedido->Pagamento.VALOREMCHEQUE = Dec("30");
  // The order form's cheques: one as the cheque dialog leaves it in the form, one it stored itself.
  plat::ClientDataSet cheques;
  cheques.SetConnection(&c);
  cheques.SetCommandText(QStringLiteral("SELECT * FROM CHEQUE WHERE CDRECEBIMENTO = :PCDRECEBIMENTO"));
  cheques.SetUpdateTable(QStringLiteral("CHEQUE"));
  cheques.ParamByName(QStringLiteral("PCDRECEBIMENTO")) = pedido->Recebimento;
  cheques.Open();
  // Cheque 501 exists only in the dataset, as an insert not yet applied. Cheque 502 is written
  // straight to the table after the dataset was opened, so the dataset does not know it. The save
  // has to date both, whichever way they arrived.
  cheques.Append();
  cheques.FieldByName(QStringLiteral("CDCHEQUE")).SetAsInteger(501);
  cheques.FieldByName(QStringLiteral("CDRECEBIMENTO")).SetAsInteger(pedido->Recebimento);
  cheques.FieldByName(QStringLiteral("VALOR")).SetAsDecimal(Dec("10"));
  cheques.FieldByName(QStringLiteral("DATARECEBIMENTO")).SetAsDate(dia1);
  cheques.FieldByName(QStringLiteral("DATAVENCIMENTO")).SetAsDate(dia1);
  cheques.FieldByName(QStringLiteral("AVISTA")).SetAsString(QStringLiteral("S"));
  cheques.Post();
  c.execute("INSERT INTO CHEQUE (CDCHEQUE, CDRECEBIMENTO, VALOR, DATARECEBIMENTO, DATAVENCIMENTO, AVISTA) "
            "VALUES (502, :R, 20, :D, '2024-03-01', 'N')",
            {{"R", pedido->Recebimento}, {"D", dia1}});
  // The record keeps the pointer, so this dataset must live until the last save of the test.
  pedido->G.Cheques = &cheques;
  ASSERT_TRUE(GravaPedidoVenda(pedido->G).Gravado);
  ASSERT_EQ(pedido->Cab("EFETIVADO"), QStringLiteral("N"));
  ASSERT_EQ(EncerraCaixa(c, dia1, false), TResultadoEncerramento::Encerrado);
  const Decimal fechado1 =
      Valor("SELECT VALOREMCHEQUE_AVISTA + VALOREMCHEQUE_APRAZO FROM CAIXADIARIO WHERE DATA = '2024-01-30'");
  // Both cheques were entered with the date of this day, yet it closes with none of their value
  // because the sale is still open.
  EXPECT_TRUE(fechado1.isZero());
  // The next day the pre-sale is closed.
  c.execute("INSERT INTO CAIXADIARIO (DATA, LANCADO) VALUES (:D, 'N')", {{"D", dia2}});
  pedido->Abre();
  pedido->G.DataCaixa = dia2;
  pedido->G.EncerrarAoGravar = true;
  ASSERT_TRUE(GravaPedidoVenda(pedido->G).Gravado);
  ASSERT_EQ(pedido->Cab("EFETIVADO"), QStringLiteral("S"));
  // Both dated on the closing day; the one at sight falls due on it, the one dated ahead keeps its date.
  const auto linhas = c.query("SELECT CDCHEQUE, DATARECEBIMENTO, DATAVENCIMENTO FROM CHEQUE ORDER BY CDCHEQUE");
  ASSERT_EQ(linhas.size(), 2u);
  EXPECT_EQ(linhas[0][1].asDate(), dia2);
  EXPECT_EQ(linhas[0][2].asDate(), dia2);
  EXPECT_EQ(linhas[1][1].asDate(), dia2);
  EXPECT_EQ(linhas[1][2].asDate(), QDate(2024, 3, 1));
  // The form's row holds what is stored: a later edit of it applies.
  ASSERT_TRUE(cheques.Locate(QStringLiteral("CDCHEQUE"), plat::Value(501)));
  EXPECT_EQ(cheques.FieldByName(QStringLiteral("DATARECEBIMENTO")).AsDate(), dia2);
  // No change may stay pending after the save, or the next apply would try to write the cheque
  // again.
  EXPECT_EQ(cheques.ChangeCount(), 0);
  const TTotaisCaixa t1 = CalculaTotaisCaixa(c, dia1), t2 = CalculaTotaisCaixa(c, dia2);
  // Calculating the closed day again must give what it was closed with; closing the sale later may
  // not move money into it.
  EXPECT_EQ(t1.VALOREMCHEQUE_AVISTA + t1.VALOREMCHEQUE_APRAZO, fechado1);
  // 10 at sight from cheque 501 and 20 dated ahead from cheque 502 make the 30 of the sale.
  EXPECT_EQ(t2.VALOREMCHEQUE_AVISTA, Dec("10"));
  EXPECT_EQ(t2.VALOREMCHEQUE_APRAZO, Dec("20"));
  EXPECT_EQ(t2.VENDADODIA, Dec("30"));
}

TEST_F(UGravacaoPedido, FormaDitaGuardaAFormaCincoEALiberacaoEncerra) {
  pedido->Novo(10, 1, {{1, "1", "10"}});
  pedido->G.Config.UsaFormaPagDito = true;
  // EncerrarAoGravar stays false here: the grant alone makes the save close the order, and the
  // authorizing user is stored with it.
  pedido->G.LiberadoSuperSenha = true;
  pedido->G.CdUsuarioAutorizador = 7;
  const TResultadoGravacaoPedido r = GravaPedidoVenda(pedido->G);
  ASSERT_TRUE(r.Gravado);
  EXPECT_TRUE(r.Encerrado);  // "Gravar" after a grant closes
  pedido->Abre();
  // With UsaFormaPagDito on, form 5 is stored as the payment form and the form the user chose, 1,
  // stays in CDFORMAPAGDITO. The receipt follows the stored form.
  EXPECT_EQ(pedido->Cab("CDFORMAPAG"), "5");
  EXPECT_EQ(pedido->Cab("CDFORMAPAGDITO"), "1");
  EXPECT_EQ(pedido->Cab("EFETIVADO"), "S");
  EXPECT_EQ(pedido->Cab("CDFUNC_SUPERSENHA"), "7");
  EXPECT_EQ(Conta("SELECT CDFORMAPAG FROM RECEBIMENTO"), 5);
}

// A closed order of cash 20 + on account 80, of which a receipt settled Pago; altered to a total
// of 90 (on account 70).
struct CasoReGravacao {
  const char* Nome;
  const char* Pago;          // settled of the note before the alteration
  const char* FaltaDepois;   // the note's open balance after the re-save
  const char* AFaturarDepois;
};
// googletest finds this by argument lookup and prints the case's name in its messages; without it
// a failing case would show as raw bytes.
void PrintTo(const CasoReGravacao& c, std::ostream* os) { *os << c.Nome; }

class UGravacaoPedidoReGravacao : public UGravacaoPedido, public ::testing::WithParamInterface<CasoReGravacao> {};

TEST_P(UGravacaoPedidoReGravacao, EncerradoAlteradoParaMenos) {
  const CasoReGravacao& caso = GetParam();
  pedido->Novo(10, 6, {{1, "10", "10"}});
  pedido->Pagamento.VALOREMDINHEIRO = Dec("20");
  pedido->Pagamento.VALOREMNOTA = Dec("80");
  pedido->G.EncerrarAoGravar = true;
  ASSERT_TRUE(GravaPedidoVenda(pedido->G).Gravado);
  ASSERT_EQ(AFaturar(), Dec("80"));
  // A receipt settles part of the note (and lowers the balance to bill).
  Banco().execute("UPDATE NOTA SET FALTA = FALTA - :P", {{"P", Dec(caso.Pago)}});
  Banco().execute("UPDATE CLIENTE SET VALORAFATURAR = VALORAFATURAR - :P", {{"P", Dec(caso.Pago)}});
  const Decimal antes = AFaturar();
  // The alteration: 9 units instead of 10, the on-account part lowered.
  pedido->Abre();
  // The datasets are altered as the form would do it: line, header and payment all have to reach
  // 90, because the save works from these and not from a difference.
  pedido->Itens.Edit();
  pedido->Itens.FieldByName("QUANTIDADE").SetAsDecimal(Dec("9"));
  pedido->Itens.FieldByName("VALORTOTAL").SetAsDecimal(Dec("90"));
  pedido->Itens.FieldByName("VALORCDESC").SetAsDecimal(Dec("90"));
  pedido->Itens.Post();
  pedido->Pedido.Edit();
  for (const char* c : {"VALORTOTAL", "VALORCDESC"}) pedido->Pedido.FieldByName(c).SetAsDecimal(Dec("90"));
  pedido->Pedido.Post();
  pedido->Pagamento.VALORCDESC = Dec("90");
  pedido->Pagamento.VALOREMDINHEIRO = Dec("20");
  pedido->Pagamento.VALOREMNOTA = Dec("70");
  // EncerrarAoGravar is still on from the first save; these flags tell the save that the order was
  // already closed, so its note and receipt are brought up to date and not created again.
  pedido->G.AlterandoPedido = pedido->G.AlterandoEncerrado = true;
  // The cash day has moved on to the 1st of February, so a save that dated the order anew would
  // fail the last check, which expects the 31st.
  pedido->G.DataCaixa = QDate(2024, 2, 1);
  ASSERT_TRUE(GravaPedidoVenda(pedido->G).Gravado);
  const auto n = Banco().queryOne("SELECT VALOR, FALTA, DESCONTOGERAL, VALORTOTALBRUTO FROM NOTA");
  ASSERT_TRUE(n);
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM NOTA"), 1);
  EXPECT_EQ((*n)[0].asDecimal(), Dec("70"));
  // The open balance is the new amount less what was already settled, never below 0: 70 - 0 = 70,
  // 70 - 30 = 40, and 70 - 75 stops at 0.
  EXPECT_EQ((*n)[1].asDecimal(), Dec(caso.FaltaDepois));
  // The part of the sale not on account: 90 - 70 = 20.
  EXPECT_EQ((*n)[2].asDecimal(), Dec("20"));
  EXPECT_EQ((*n)[3].asDecimal(), Dec("90"));
  EXPECT_EQ(AFaturar(), Dec(caso.AFaturarDepois));
  // The customer's balance falls by as much as the note's open part does. That is 10 in the first
  // two cases, from 80 to 70 and from 50 to 40; in the third only 5 was still open, so the whole
  // of it goes.
  EXPECT_EQ(antes - AFaturar(), Dec(caso.FaltaDepois) == Dec("0") ? antes : Dec("10"));
  // One receipt line and one cash row; the closed order keeps its date.
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM RECEBIMENTO"), 1);
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM ITENSRECEBIMENTO"), 1);
  // The receipt line carries the sale's full 90, while the receipt's own total holds just the 20
  // received in cash.
  EXPECT_EQ(Valor("SELECT VALOR FROM ITENSRECEBIMENTO"), Dec("90"));
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM DINHEIRO"), 1);
  EXPECT_EQ(Valor("SELECT VALORTOTAL FROM RECEBIMENTO"), Dec("20"));
  pedido->Abre();
  EXPECT_EQ(pedido->Pedido.FieldByName("DATA").AsDate(), QDate(2024, 1, 31));
}

INSTANTIATE_TEST_SUITE_P(Casos, UGravacaoPedidoReGravacao,
                         ::testing::Values(CasoReGravacao{"NadaPago", "0", "70", "70"},
                                           CasoReGravacao{"PagoEmParte", "30", "40", "40"},
                                           // Paid beyond the new amount: the balance stops at 0.
                                           CasoReGravacao{"PagoAlemDoNovoValor", "75", "0", "0"}));

TEST_F(UGravacaoPedido, SemPrazoNaAlteracaoApagaANotaEDevolveOAFaturar) {
  pedido->Novo(10, 6, {{1, "5", "10"}});
  pedido->Pagamento.VALOREMDINHEIRO = Dec("10");
  pedido->Pagamento.VALOREMNOTA = Dec("40");
  pedido->G.EncerrarAoGravar = true;
  ASSERT_TRUE(GravaPedidoVenda(pedido->G).Gravado);
  ASSERT_EQ(AFaturar(), Dec("40"));
  pedido->Abre();
  pedido->Pedido.Edit();
  pedido->Pedido.FieldByName("CDFORMAPAG").SetAsInteger(1);
  pedido->Pedido.Post();
  // Clears the amount altogether, which is not the same as 0. Form 1 has no part on account any
  // more, so the note has to go and its 40 has to leave the customer's balance.
  pedido->Pagamento.VALOREMNOTA.reset();
  pedido->G.AlterandoPedido = pedido->G.AlterandoEncerrado = true;
  ASSERT_TRUE(GravaPedidoVenda(pedido->G).Gravado);
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM NOTA"), 0);
  EXPECT_EQ(AFaturar(), Dec("0"));
  // The payment record still says 10 in cash from the first save. With the one-letter form the
  // whole total of 5 x 10 takes its place.
  EXPECT_EQ(Valor("SELECT VALOR FROM DINHEIRO"), Dec("50"));
}

TEST_F(UGravacaoPedido, PontosDosEventosCincoESeisComSeusTextos) {
  RegrasDePontos();
  // Product 1 comes on two lines to show that units are added before dividing: 3 + 2 = 5 by 2
  // gives 2 times, whereas line by line it would also be 1 + 1. The total is 30 + 20 + 50 = 100.
  pedido->Novo(10, 1, {{1, "3", "10"}, {1, "2", "10"}, {2, "1", "50"}});
  pedido->G.EncerrarAoGravar = true;
  pedido->G.Config.UsaRelacionamentoCliente = true;
  // Queued before the save, which shows the points message itself.
  dialogos.expectInformation();
  const TResultadoGravacaoPedido r = GravaPedidoVenda(pedido->G);
  ASSERT_TRUE(r.Gravado);
  EXPECT_TRUE(r.PontuacaoGerada);
  EXPECT_EQ(dialogos.last().text, "Pontuação gerada com sucesso!");
  const QString n = QString::number(pedido->Numero);
  const auto pontos = Banco().query("SELECT CDPONTFORMA, CDPONTEVENTO, PONTUACAO, FALTA, DESCRICAO, VENCIMENTO, "
                                    "CDLANCAMENTO, CDCLIENTE, TIPODOCUMENTO FROM PONTCLIENTE ORDER BY CDPONTCLIENTE");
  ASSERT_EQ(pontos.size(), 3u);
  // Event 5: 5 units of product 1 in lines of 3 and 2, by 2: twice.
  EXPECT_EQ(pontos[0][0].asInt(), 1);
  EXPECT_EQ(pontos[0][1].asInt(), 5);
  // 2 times 10 points; FALTA starts equal to the points given.
  EXPECT_EQ(pontos[0][2].asInt(), 20);
  EXPECT_EQ(pontos[0][3].asInt(), 20);
  // The product's name is cut to 20 characters. The 20th is the space after PROMOCAO, which is why
  // two spaces stand before the dash.
  EXPECT_EQ(pontos[0][4].asString(),
            "VENDA Nº: " + n + " - PRODUTO: PRODUTO EM PROMOCAO  - CÓD: 1 - QUANT PROMOÇÕES: 2");
  // 60 days after 31/01/2024: 29 of February and 31 of March.
  EXPECT_EQ(pontos[0][5].asDate(), QDate(2024, 3, 31));
  EXPECT_EQ(pontos[0][6].asInt(), pedido->Numero);
  EXPECT_EQ(pontos[0][7].asInt(), 10);
  EXPECT_EQ(pontos[0][8].asString(), "PEDIDO");
  // Event 6: 100,00 in cash by 30 (3 times 1 point), the whole 100,00 by 50 (2 times 5 points).
  EXPECT_EQ(pontos[1][4].asString(), "VENDA Nº: " + n + " - VALOR: 100,00 - FORMA PAG: DINHEIRO - QUANT PROMOÇÕES: 3");
  // 100 / 30 gives 3 whole times at 1 point, and the 10 left over earns nothing. The rule for any
  // payment form gives 100 / 50 = 2 times 5 points, and its text names no form.
  EXPECT_EQ(pontos[1][2].asInt(), 3);
  EXPECT_EQ(pontos[2][4].asString(), "VENDA Nº: " + n + " - VALOR: 100,00 - QUANT PROMOÇÕES: 2");
  EXPECT_EQ(pontos[2][2].asInt(), 10);
  EXPECT_EQ(pontos[2][5].asDate(), QDate(2024, 3, 1));
}

TEST_F(UGravacaoPedido, SemPontosParaQuemNaoParticipaOuPedidoAberto) {
  RegrasDePontos();
  pedido->Novo(10, 1, {{1, "4", "10"}});
  pedido->G.Config.UsaRelacionamentoCliente = true;
  ASSERT_TRUE(GravaPedidoVenda(pedido->G).Gravado);  // open: no points
  Banco().execute("UPDATE CLIENTE SET RELACIONAMENTOVALIDADE = '2024-01-30' WHERE CDCLIENTE = 10");
  pedido->Abre();
  pedido->G.EncerrarAoGravar = true;
  ASSERT_TRUE(GravaPedidoVenda(pedido->G).Gravado);  // expired relationship
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM PONTCLIENTE"), 0);
  // No points means no message either, though the customer relationship is switched on.
  EXPECT_EQ(dialogos.count(), 0);
}

// A failure raised by the database at a later step of the unit.
struct CasoFalha {
  const char* Nome;
  // Inserting into this table raises the error. The sale under test must write to the table,
  // otherwise the trigger never fires and the save succeeds.
  const char* Tabela;
};
void PrintTo(const CasoFalha& c, std::ostream* os) { *os << c.Nome; }

class UGravacaoPedidoFalha : public UGravacaoPedido, public ::testing::WithParamInterface<CasoFalha> {};

TEST_P(UGravacaoPedidoFalha, DesfazTudoAvisaUmaVezEODeixaEmEdicao) {
  Banco().executeRaw("CREATE EXCEPTION E_FALHA_TESTE 'falha de teste'");
  // The trigger raises inside the save's own transaction, so the steps already done in that unit
  // are real writes the save has to undo.
  Banco().executeRaw(std::string("CREATE TRIGGER T_FALHA_TESTE FOR ") + GetParam().Tabela +
                     " ACTIVE BEFORE INSERT POSITION 0 AS BEGIN EXCEPTION E_FALHA_TESTE; END");
  VendaCompleta();
  // Taken once the order and the rules are in place, so it is the state the failed save must give
  // back.
  const QString antes = Fotografia();
  dialogos.expectWarning();
  const TResultadoGravacaoPedido r = GravaPedidoVenda(pedido->G);
  EXPECT_FALSE(r.Gravado);
  EXPECT_EQ(r.Tentativas, 1);  // not a conflict: not run again
  EXPECT_EQ(Fotografia(), antes);
  ASSERT_EQ(dialogos.count(), 1);
  EXPECT_TRUE(dialogos.last().text.startsWith(MensagemFalhaGravacao));
  EXPECT_EQ(dialogos.last().kind, plat::DialogKind::Warning);
  EXPECT_FALSE(pedido->Gravando);
  // The form's rows as the user left them.
  auto& p = pedido->Pedido;
  EXPECT_EQ(p.FieldByName("EFETIVADO").AsString(), "N");
  EXPECT_EQ(p.FieldByName("DATA").AsDate(), QDate(2024, 1, 30));
  // The undo has to cover the datasets as well as the tables. Values the save set on the way, such
  // as the item count, the date and the line positions, must disappear from the rows in memory, or
  // the form would show a sale that was not stored.
  EXPECT_TRUE(p.FieldByName("QUANTIDADEITENS").IsNull());
  // The rows had no pending change before the save, so none may be left after it.
  EXPECT_EQ(p.ChangeCount(), 0);
  for (pedido->Itens.First(); !pedido->Itens.Eof(); pedido->Itens.Next()) {
    EXPECT_EQ(pedido->Itens.FieldByName("QUANTANTERIOR").AsDecimal(), Dec("0"));
    EXPECT_TRUE(pedido->Itens.FieldByName("ORDEMNOCUPOM").IsNull());
  }
  EXPECT_EQ(pedido->Itens.ChangeCount(), 0);
  // The card row the save added to the dataset is taken out again; if it stayed, the retry could
  // store two.
  EXPECT_TRUE(pedido->Cartao.IsEmpty());
  // Once the database takes it, the same entries save whole.
  Banco().executeRaw("DROP TRIGGER T_FALHA_TESTE");
  dialogos.expectInformation();
  // The same record is run with nothing typed again, which works only because the datasets were
  // put back in full.
  const TResultadoGravacaoPedido de_novo = GravaPedidoVenda(pedido->G);
  ASSERT_TRUE(de_novo.Gravado);
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM RECEBIMENTO"), 1);
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM ITENSRECEBIMENTO"), 1);
  EXPECT_EQ(Valor("SELECT VALOR FROM DINHEIRO"), Dec("20"));
  EXPECT_EQ(Valor("SELECT FALTA FROM NOTA"), Dec("50"));
  EXPECT_EQ(AFaturar(), Dec("50"));
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM PAGAMENTOSACARTAO"), 1);
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM PARCELASCARTAO"), 3);
  // One row from the product rule and one from the rule on the whole sale; the 20 in cash falls
  // short of the cash rule's 30.
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM PONTCLIENTE"), 2);
  EXPECT_EQ(Banco().scalar("SELECT EFETIVADO FROM PEDIDOVENDA").asString(), "S");
}

// VendaCompleta writes to each of these three tables. A table added here must also be one that
// this sale fills.
INSTANTIATE_TEST_SUITE_P(Passos, UGravacaoPedidoFalha,
                         ::testing::Values(CasoFalha{"Nota", "NOTA"}, CasoFalha{"ParcelasCartao", "PARCELASCARTAO"},
                                           CasoFalha{"Pontuacao", "PONTCLIENTE"}));

TEST_F(UGravacaoPedido, ObservacaoForaDoLatin1AvisaENadaGuarda) {
  VendaCompleta();
  pedido->Pedido.Edit();
  // The check mark has no Latin-1 code, so the text cannot be stored in the database's character
  // set.
  pedido->Pedido.FieldByName("OBSERVACAO").SetAsString(QStringLiteral("entregar ✓"));
  pedido->Pedido.Post();
  const QString antes = Fotografia();
  dialogos.expectWarning();
  EXPECT_FALSE(GravaPedidoVenda(pedido->G).Gravado);
  EXPECT_EQ(Fotografia(), antes);
  // The user's entry stays cached for a correction.
  EXPECT_EQ(pedido->Pedido.FieldByName("OBSERVACAO").AsString(), QStringLiteral("entregar ✓"));
  EXPECT_EQ(pedido->Pedido.FieldByName("EFETIVADO").AsString(), "N");
  // One change, the user's own edit that was already pending before the save. Undoing must return
  // to that state and not to a clean row.
  EXPECT_EQ(pedido->Pedido.ChangeCount(), 1);
}

TEST_F(UGravacaoPedido, ChecagemRecusadaNaoGravaNada) {
  pedido->Novo(10, 6, {{1, "1", "10"}});
  // Form 6 is cash plus on account, so both amounts are required.
  pedido->Pagamento.VALOREMDINHEIRO = Dec("5");  // the on-account amount is missing
  const QString antes = Fotografia();
  dialogos.expectWarning();
  EXPECT_FALSE(GravaPedidoVenda(pedido->G).Gravado);
  EXPECT_EQ(dialogos.last().text, "Preencha os campos! (Dados da Forma de Pagamento)");
  // The customer refused.
  pedido->Pagamento.VALOREMNOTA = Dec("5");
  // The form supplies its checks as callbacks. A false answer stops the save before anything is
  // written.
  pedido->G.ConfereCliente = [] { return false; };
  dialogos.expectWarning();
  EXPECT_FALSE(GravaPedidoVenda(pedido->G).Gravado);
  EXPECT_EQ(dialogos.last().text, "Preencha os campos! (Cliente)");
  // A discount check refused (its own message is the form's).
  pedido->G.ConfereCliente = {};
  pedido->G.ConfereDescontoMaximo = [] { return false; };
  // No warning is queued here: the discount check is expected to tell the user itself, and the
  // save must add no message of its own.
  EXPECT_FALSE(GravaPedidoVenda(pedido->G).Gravado);
  EXPECT_EQ(Fotografia(), antes);
  EXPECT_FALSE(pedido->Gravando);
}

TEST_F(UGravacaoPedido, ConflitoComOutraEstacaoRodaAUnidadeDeNovo) {
  pedido->Novo(10, 2, {{1, "2", "10"}});
  pedido->G.EncerrarAoGravar = true;
  // A second connection to the same database plays the other workstation; its transactions are
  // independent of the first one's.
  plat::Connection outra = plat::Connection::attach(banco.options());
  std::atomic<bool> travou{false};
  // Another workstation changes the customer and keeps its transaction open for a moment.
  std::thread estacao([&] {
    plat::TransactionScope u(outra);
    outra.execute("UPDATE CLIENTE SET VALORAFATURAR = VALORAFATURAR + 5 WHERE CDCLIENTE = 10");
    travou = true;
    std::this_thread::sleep_for(std::chrono::milliseconds(700));
    u.commit();
  });
  while (!travou) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  const TResultadoGravacaoPedido r = GravaPedidoVenda(pedido->G);
  estacao.join();
  ASSERT_TRUE(r.Gravado);
  // At least 2 and not an exact number, since how many attempts fit into the 700 ms depends on
  // timing.
  EXPECT_GE(r.Tentativas, 2);
  EXPECT_EQ(dialogos.count(), 0);
  // 5 from the other workstation plus 2 x 10 from this sale. An attempt that reused a balance read
  // earlier would lose the 5.
  EXPECT_EQ(AFaturar(), Dec("25"));
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM NOTA"), 1);
  // Running the unit again must start from the rows as they were, so positions and last quantities
  // are not applied twice.
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM ITENSPEDIDOVENDA WHERE QUANTANTERIOR = 2 AND ORDEMNOCUPOM = '001'"), 1);
}

// The order's row changed on another workstation since this one read it: one clear warning,
// nothing stored, the row read again; the next save then goes through whole.
TEST_F(UGravacaoPedido, PedidoAlteradoEmOutraEstacaoAvisaReleENaoSobrescreve) {
  pedido->Novo(10, 2, {{1, "2", "10"}});
  pedido->G.EncerrarAoGravar = true;
  plat::Connection outra = plat::Connection::attach(banco.options());
  // Changed after Novo opened the dataset, so this workstation still holds the old row.
  outra.execute("UPDATE PEDIDOVENDA SET OBSERVACAO = 'DA OUTRA ESTACAO' WHERE CDPEDIDOVENDA = :N",
                {{"N", pedido->Numero}});
  // The same column is edited here, so letting either save simply win would lose one user's text.
  pedido->Pedido.Edit();
  pedido->Pedido.FieldByName(QStringLiteral("OBSERVACAO")).SetAsString(QStringLiteral("DESTA ESTACAO"));
  pedido->Pedido.Post();
  dialogos.expectWarning();
  TResultadoGravacaoPedido r = GravaPedidoVenda(pedido->G);
  EXPECT_FALSE(r.Gravado);
  EXPECT_TRUE(dialogos.last().text.contains(QStringLiteral("alterado por outro usuário")));
  EXPECT_EQ(Banco().scalar("SELECT OBSERVACAO FROM PEDIDOVENDA").asString(), "DA OUTRA ESTACAO");
  EXPECT_EQ(Banco().scalar("SELECT EFETIVADO FROM PEDIDOVENDA").asString().trimmed(), "N");
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM RECEBIMENTO"), 0);
  // After the warning the dataset shows the other workstation's row, and the text typed here is
  // gone. The second save can pass because it now starts from the current row.
  EXPECT_EQ(pedido->Pedido.FieldByName(QStringLiteral("OBSERVACAO")).AsString(), "DA OUTRA ESTACAO");
  r = GravaPedidoVenda(pedido->G);
  EXPECT_TRUE(r.Gravado);
  EXPECT_EQ(Banco().scalar("SELECT OBSERVACAO FROM PEDIDOVENDA").asString(), "DA OUTRA ESTACAO");
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM NOTA"), 1);
}

TEST_F(UGravacaoPedido, DuasEstacoesEncerrandoVendasDoMesmoClienteSomamAmbas) {
  plat::Connection outra = plat::Connection::attach(banco.options());
  // It needs its own connection as well as its own datasets, because the two saves run at the same
  // time in different threads.
  TPedidoDeTeste segundo(outra);
  pedido->Novo(10, 2, {{1, "3", "10"}});
  segundo.Novo(10, 2, {{2, "7", "1.5"}});
  pedido->G.EncerrarAoGravar = segundo.G.EncerrarAoGravar = true;
  TResultadoGravacaoPedido ra, rb;
  std::thread b([&] { rb = GravaPedidoVenda(segundo.G); });
  ra = GravaPedidoVenda(pedido->G);
  // The results and the datasets are shared with the thread by reference, so nothing is read
  // before the join.
  b.join();
  ASSERT_TRUE(ra.Gravado);
  ASSERT_TRUE(rb.Gravado);
  // 3 x 10 plus 7 x 1.50 = 30 + 10.50. Whichever save comes second has to add to the balance the
  // first one left; a conflict between them is retried without any dialog.
  EXPECT_EQ(AFaturar(), Dec("40.50"));
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM NOTA WHERE CDCLIENTE = 10"), 2);
  EXPECT_EQ(dialogos.count(), 0);
}

// The bill assembly as the tests stand it in: it records its call.
class TMontagemNotasDeTeste : public QWidget {
  Q_OBJECT
 public:
  // Static because the window is created through the registered factory and deletes itself, so the
  // test never holds the object.
  static inline int Chamadas = 0;
  static inline QString Registro;
  // Q_INVOKABLE lets the method be called by name through Qt's meta-object, without the caller
  // knowing the class. Name and parameter types are therefore the contract: changing them compiles
  // but breaks the call.
  Q_INVOKABLE void GeraFaturaDoPedido(int CdNota, int CdCliente, const QString& Forma, const QString& Valor,
                                      int CdFormaPagDito) {
    ++Chamadas;
    // The order number comes as a property set on the window and not as an argument; if it were
    // not set, it would read as 0 here. The two texts go in with one arg call, so a percent sign
    // inside them is not taken for a place marker.
    Registro = QStringLiteral("%1|%2|%3|%4|%5|%6")
                   .arg(property("NumeroPedido").toInt())
                   .arg(CdNota)
                   .arg(CdCliente)
                   .arg(Forma, Valor)
                   .arg(CdFormaPagDito);
    // Deferred, as deleting the object inside its own running method would pull it from under the
    // caller.
    deleteLater();
  }
};

TEST_F(UGravacaoPedido, FaturaDoPedidoPelaMontagemDeNotasQuandoExiste) {
  pedido->Novo(10, 2, {{1, "2", "10.25"}});
  pedido->G.EncerrarAoGravar = true;
  pedido->G.Config.GeraFaturaAposPedido = true;
  // Not registered: skipped.
  RemoveRegistroFormulario(QString::fromLatin1(ClasseMontagemNotas));
  TResultadoGravacaoPedido r = GravaPedidoVenda(pedido->G);
  ASSERT_TRUE(r.Gravado);
  EXPECT_FALSE(r.FaturaGerada);
  // Registered: called with the note, the customer, the form's text, the open amount and the stated form.
  RegistraFormulario(QString::fromLatin1(ClasseMontagemNotas), [] { return new TMontagemNotasDeTeste(); });
  TMontagemNotasDeTeste::Chamadas = 0;
  pedido->Novo(10, 2, {{2, "3", "10.10"}});
  pedido->G.EncerrarAoGravar = true;
  // Set again because the second Novo replaced the whole save record.
  pedido->G.Config.GeraFaturaAposPedido = true;
  // Cleared so that the true checked below can only come from this save.
  FaturaDoPedidoVenda = false;
  r = GravaPedidoVenda(pedido->G);
  ASSERT_TRUE(r.Gravado);
  EXPECT_TRUE(r.FaturaGerada);
  EXPECT_EQ(TMontagemNotasDeTeste::Chamadas, 1);
  EXPECT_EQ(TMontagemNotasDeTeste::Registro,
            QStringLiteral("%1|%2|10|FORMA 2|30.30|2").arg(pedido->Numero).arg(r.CdNota));
  EXPECT_TRUE(FaturaDoPedidoVenda);
  EXPECT_TRUE(FaturaAutomatica);
  // Taken out again so that later tests do not open this window.
  RemoveRegistroFormulario(QString::fromLatin1(ClasseMontagemNotas));
  // No event loop runs here, so the deletion asked for by deleteLater is delivered by hand.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// ---- Through the order form -------------------------------------------------------------------

class UGravacaoPedidoFormulario : public teste_vendas::TesteDePedido {
 protected:
  // A new order of one line of product 301 (3 x 10,00), without customer.
  TFrmPedidoVenda* PedidoDeUmaLinha() {
    InsereProduto(301, "ARRUELA", "10", "50");
    TFrmPedidoVenda* f = AbrePedido();
    // Returns null when the form did not open, so each test asserts the pointer before using it.
    if (!f) return nullptr;
    Escolhas.push_back({301, "10", 0});
    modais->then([](QWidget*) {});
    f->bt_INSERIRClick();
    f->Tb_ItensPedidoVenda.Edit();
    f->Tb_ItensPedidoVenda.FieldByName(QStringLiteral("QUANTIDADE")).SetAsDecimal(Dec("3"));
    f->ColunaLinha = 3;
    // Changing the dataset does not run the form's own handling of a typed quantity. Leaving the
    // column is called directly for that, and it is where the 3 units come off the stock, from 50
    // to 47.
    f->Grid_RelacaoProdColExit();
    return f;
  }
  void Encerra(TFrmPedidoVenda* f) {
    // The dialog's handler is queued before the click, because the click opens a modal window and
    // returns only once that is closed.
    modais->then<TFrmGravarEncerrar>([](TFrmGravarEncerrar* d) { d->bt_Encerrar->click(); });
    f->bt_fecharOS->click();
  }
  // Has no WHERE, so it holds only while the test's database has a single order.
  QString Efetivado() { return principal->DB_Norvane.scalar("SELECT EFETIVADO FROM PEDIDOVENDA").asString(); }
};

TEST_F(UGravacaoPedidoFormulario, F7GravaAPreVendaAbertaSemDialogo) {
  TFrmPedidoVenda* f = PedidoDeUmaLinha();
  ASSERT_TRUE(f);
  dialogos->answer(plat::DialogResult::Yes);  // "Venda sem cliente. Confirma?"
  QTest::keyClick(f, Qt::Key_F7);
  // F7 saves directly: the dialog that asks whether to save or close must not appear.
  EXPECT_EQ(modais->shown().count(QStringLiteral("TFrmGravarEncerrar")), 0);
  EXPECT_EQ(Efetivado(), "N");
  EXPECT_FALSE(f->Editando);
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM RECEBIMENTO"), 0);
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM DINHEIRO"), 0);
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM ITENSPEDIDOVENDA WHERE QUANTANTERIOR = 3 AND ORDEMNOCUPOM = '001'"), 1);
  EXPECT_EQ(Estoque(301), Dec("47"));  // taken while typing, not again by the save
  // The status bar keeps the number of the pre-sale just saved and where it is found again.
  const int numero = principal->DB_Norvane.scalar("SELECT CDPEDIDOVENDA FROM PEDIDOVENDA").asInt();
  EXPECT_EQ(f->lb_UltimaGravacao->text(),
            QStringLiteral("Pré-venda Nº %1 gravada em aberto (Vendas » Pré-Vendas em Aberto)").arg(numero));
}

TEST_F(UGravacaoPedidoFormulario, EncerrarEmDinheiroEscreveRecebimentoEDinheiro) {
  TFrmPedidoVenda* f = PedidoDeUmaLinha();
  ASSERT_TRUE(f);
  dialogos->answer(plat::DialogResult::Yes);
  Encerra(f);
  EXPECT_EQ(Efetivado(), "S");
  EXPECT_FALSE(f->Editando);
  EXPECT_EQ(f->bt_fecharOS->text(), "Pré-Venda Encerrada");
  EXPECT_FALSE(f->bt_fecharOS->isEnabled());
  EXPECT_EQ(principal->DB_Norvane.scalar("SELECT VALOREMDINHEIRO FROM PEDIDOVENDA").asDecimal(), Dec("30"));
  EXPECT_EQ(principal->DB_Norvane.scalar("SELECT VALOREMTROCO FROM PEDIDOVENDA").asDecimal(), Dec("0"));
  EXPECT_EQ(principal->DB_Norvane.scalar("SELECT VALORTOTAL FROM RECEBIMENTO").asDecimal(), Dec("30"));
  EXPECT_EQ(principal->DB_Norvane.scalar("SELECT VALOR FROM DINHEIRO").asDecimal(), Dec("30"));
  // Closing takes nothing more from the stock: 50 - 3 while typing, and still 47 now.
  EXPECT_EQ(Estoque(301), Dec("47"));
  EXPECT_EQ(f->lb_UltimaGravacao->text(),
            QStringLiteral("Pré-venda Nº %1 encerrada")
                .arg(principal->DB_Norvane.scalar("SELECT CDPEDIDOVENDA FROM PEDIDOVENDA").asInt()));
}

TEST_F(UGravacaoPedidoFormulario, FalhaDeixaOFormularioEmEdicaoEORepeteInteiro) {
  TFrmPedidoVenda* f = PedidoDeUmaLinha();
  ASSERT_TRUE(f);
  Banco().executeRaw("CREATE EXCEPTION E_FALHA_TESTE 'falha de teste'");
  Banco().executeRaw("CREATE TRIGGER T_FALHA_TESTE FOR DINHEIRO ACTIVE BEFORE INSERT POSITION 0 AS BEGIN EXCEPTION "
                     "E_FALHA_TESTE; END");
  // Queued in the order they appear: first the question about a sale without customer, then the
  // failure warning.
  dialogos->answer(plat::DialogResult::Yes).expectWarning();
  Encerra(f);
  EXPECT_TRUE(dialogos->last().text.startsWith(MensagemFalhaGravacao));
  EXPECT_TRUE(f->Editando);
  EXPECT_FALSE(f->GravandoPedido);
  EXPECT_EQ(f->Tb_PedidoVenda.FieldByName(QStringLiteral("EFETIVADO")).AsString(), "N");
  EXPECT_EQ(f->bt_fecharOS->text(), "&Encerrar Pré-Venda");
  // The form's line is back to 0, so the retry treats the 3 units as not yet saved.
  EXPECT_EQ(f->Tb_ItensPedidoVenda.FieldByName(QStringLiteral("QUANTANTERIOR")).AsDecimal(), Dec("0"));
  EXPECT_EQ(Efetivado(), "N");
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM RECEBIMENTO"), 0);
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM ITENSPEDIDOVENDA WHERE QUANTANTERIOR = 3"), 0);
  Banco().executeRaw("DROP TRIGGER T_FALHA_TESTE");
  // The retry goes through the whole path again, question included, so it needs a new answer.
  dialogos->answer(plat::DialogResult::Yes);
  Encerra(f);
  EXPECT_EQ(Efetivado(), "S");
  EXPECT_FALSE(f->Editando);
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM DINHEIRO"), 1);
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM ITENSPEDIDOVENDA WHERE QUANTANTERIOR = 3"), 1);
}

}  // namespace

#include "test_UGravacaoPedido.moc"
