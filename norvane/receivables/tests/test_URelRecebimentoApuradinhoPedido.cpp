// The order receipts by payment kind on a real database: the worked apportionment (28,00/12,00 and
// 42,00/18,00), a cheque cleared after the period, a credit card realised instalment by instalment,
// a receipt paying an order's note and a service order's, a bill of service orders only, a zero-total
// receipt, money taken with the order, a bank receipt, an empty period, the missing dates and the
// printout of the totals read back from its PDF.
#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <gtest/gtest.h>

#include "norvane/receivables/URelRecebimentoApuradinhoPedido.h"
#include "norvane/receivables/U_RecebimentoApurado.h"
#include "norvane/receivables/tests/ImpressaoDeTeste.h"
#include "platform/data/Decimal.h"
#include "platform/db/testing/TestDatabase.h"
#include "platform/sys/Clock.h"
#include "platform/ui/DBDateEdit.h"
#include "platform/ui/testing/ScriptedDialogs.h"

using plat::Decimal;
using plat::test::ScriptedDialogs;

namespace {

// Builds amounts from text so that the expected values are exact decimals and never pass through a
// binary float.
Decimal D(const char* v) { return Decimal::fromString(v); }

// The results agree with a / b × c for three arguments and a / b × c / d × e for five. For example
// 60 / 100 × 70 = 42, and 40 / 100 × 40 / 40 × 30 = 12.
TEST(RateioApurado, ExactSharesRoundedHalfAwayFromZeroAndZeroDivisors) {
  EXPECT_EQ(RateioApurado(D("60"), D("100"), D("70")), D("42.00"));
  EXPECT_EQ(RateioApurado(D("40"), D("100"), D("40"), D("40"), D("30")), D("12.00"));
  // The two thirds fall on either side of the half cent: 0,333... goes down to 0.33 and 0,666...
  // up to 0.67.
  EXPECT_EQ(RateioApurado(D("1"), D("3"), D("1")), D("0.33"));
  EXPECT_EQ(RateioApurado(D("2"), D("3"), D("1")), D("0.67"));
  EXPECT_EQ(RateioApurado(D("1"), D("8"), D("1")), D("0.13"));  // 0,125 away from zero
  // The case of a 30,00 instalment of a 90,00 card. Rounding 30 / 90 to 0,33 midway would give
  // 29,70, so rounding has to wait until the end.
  EXPECT_EQ(RateioApurado(D("90"), D("90"), D("30"), D("90"), D("90")), D("30.00"));
  // A zero divisor yields 0 instead of an error, whether it is the second argument, as here, or
  // the fourth, as in the next case. A receipt of total zero depends on this.
  EXPECT_EQ(RateioApurado(D("10"), D("0"), D("10")), D("0"));
  EXPECT_EQ(RateioApurado(D("0"), D("100"), D("40"), D("0"), D("70")), D("0"));
}

// SetUp stores nine receipts, each built for one rule of the report, and both tests read the same
// data. Changing an amount here changes the subtotals and the grand total expected further down.
struct RecebimentoApurado : ::testing::Test {
  plat::test::TestDatabase db;
  QPointer<TFrmRelRecebimentoApuradinhoPedido> f;
  // Last keys given out by item() and pagaNota(). Notes inserted by hand use 900 and 901 to stay
  // clear of this numbering.
  int item_ = 0, nota_ = 0;

  void SetUp() override {
    plat::Clock::set(QDate(2024, 9, 1), QTime(9, 0));
    db->execute("UPDATE EMPRESA SET NOMEFANTASIA = 'LOJA MODELO'");
    for (auto [c, d, t] : {std::tuple{1, "DINHEIRO", "D"}, {2, "DIN/CHEQUE", "DX"}, {3, "CARTAO", "C"}, {4, "BOLETO", ""}})
      db->execute("INSERT INTO FORMAPAG (CDFORMAPAG, DESCRICAO, TIPO) VALUES (:C, :D, :T)",
                  {{"C", c}, {"D", d}, {"T", *t ? plat::Value(t) : plat::Value()}});
    // Every order is given a value of 100 here, whatever the receipts pay on it, so a share
    // computed from the order's value instead of the item paid would stand out. Order 601 alone
    // carries cash of its own, 25, and its value is then set to match.
    for (int p : {501, 502, 503, 504, 505, 508, 509, 510, 601})
      db->execute("INSERT INTO PEDIDOVENDA (CDPEDIDOVENDA, DATA, NOMECLIENTE, VALORCDESC, VALOREMDINHEIRO, VALOREMCARTAO)"
                  " VALUES (:P, '2024-07-01', :N, 100, :D, 0)",
                  {{"P", p}, {"N", QStringLiteral("CLIENTE %1").arg(p)}, {"D", p == 601 ? 25 : 0}});
    db->execute("UPDATE PEDIDOVENDA SET VALORCDESC = 25 WHERE CDPEDIDOVENDA = 601");
    // The worked example: 100,00 = 60,00 cash + 40,00 cheque for notes of orders of 70,00 and 30,00.
    recebimento(1, "2024-07-05", 2, "100", "60", "40", "0");
    // Shares follow the notes: order 501 gets 60 / 100 × 70 = 42 of the cash and 40 / 100 × 70 =
    // 28 of the cheque; order 502 gets 18 and 12.
    pagaNota(1, 501, "70");
    pagaNota(1, 502, "30");
    dinheiro(1, 1, "2024-07-05", "60");
    cheque(1, 1, "40", "S", "2024-07-20");
    // A cheque received in July, cleared in August; one never cleared.
    recebimento(2, "2024-07-10", 2, "50", "0", "50", "0");
    pagaNota(2, 503, "50");
    cheque(2, 2, "50", "S", "2024-08-03");
    cheque(3, 2, "10", "N", nullptr);
    // A credit card of three instalments: one cleared in July, one in August, one not posted.
    recebimento(3, "2024-07-12", 3, "90", "0", "0", "90");
    pagaNota(3, 504, "90");
    db->execute("INSERT INTO PAGAMENTOSACARTAO (CDPAGAMENTOACARTAO, CDRECEBIMENTO, VALORTOTAL, DATARECEBIMENTO,"
                " CREDITODEBITO, NUMPARCELAS) VALUES (1, 3, 90, '2024-07-12', 'C', 3)");
    parcela(11, 1, "2024-07-15", "S");
    parcela(12, 1, "2024-08-15", "S");
    parcela(13, 1, nullptr, "N");
    // A receipt paying a note of an order and one of a service order.
    recebimento(4, "2024-07-14", 1, "100", "100", "0", "0");
    // Of the 100,00 in cash, 60,00 goes to order 505. The 40,00 of the service order still counts
    // in the receipt's total, the divisor, but gets no row in the report.
    pagaNota(4, 505, "60");
    pagaNota(4, 0, "40");
    dinheiro(4, 4, "2024-07-14", "100");
    // A bill of service orders only, paid in cash; a bill of an order, paid by debit card.
    db->execute("INSERT INTO FATURA (CDFATURA, VALOR, FALTA) VALUES (20, 80, 0)");
    // The note carries a service order and no sales order, so the 80,00 paid on duplicate 20/1
    // must be absent from the duplicates' cash.
    db->execute("INSERT INTO NOTA (CDNOTA, CDORDEMSERVICO, CDFATURA, VALOR) VALUES (900, 77, 20, 80)");
    db->execute("INSERT INTO DUPLICATADAFATURA (CDDUPLICATADAFATURA, CDFATURA, NUMDUPLICATA, VALOR) VALUES (201, 20, '20/1', 80)");
    recebimento(5, "2024-07-16", 1, "80", "80", "0", "0");
    item(5, 0, 0, 201, "80");
    dinheiro(5, 5, "2024-07-16", "80");
    db->execute("INSERT INTO CLIENTE (CDCLIENTE, NOME) VALUES (7, 'DUDA')");
    db->execute("INSERT INTO FATURA (CDFATURA, CDCLIENTE, VALOR, FALTA) VALUES (21, 7, 50, 0)");
    // This note links bill 21 to order 508, and that link is what lets duplicate 21/1 into the
    // report. The customer's name comes from the bill.
    db->execute("INSERT INTO NOTA (CDNOTA, CDPEDIDOVENDA, CDFATURA, VALOR) VALUES (901, 508, 21, 50)");
    db->execute("INSERT INTO DUPLICATADAFATURA (CDDUPLICATADAFATURA, CDFATURA, NUMDUPLICATA, DTVENCIMENTO, VALOR)"
                " VALUES (211, 21, '21/1', '2024-07-30', 50)");
    recebimento(6, "2024-07-17", 3, "50", "0", "0", "50");
    item(6, 0, 0, 211, "50");
    // A debit card payment gets no PARCELASCARTAO rows here, so its 50,00 has to be counted
    // without any instalment.
    db->execute("INSERT INTO PAGAMENTOSACARTAO (CDPAGAMENTOACARTAO, CDRECEBIMENTO, VALORTOTAL, DATARECEBIMENTO,"
                " CREDITODEBITO, NUMPARCELAS) VALUES (2, 6, 50, '2024-07-17', 'D', 1)");
    // A receipt of total zero.
    recebimento(7, "2024-07-18", 1, "0", "0", "0", "0");
    // The note is worth 10,00 but the receipt's total is 0, so the share would divide by zero. The
    // order is expected in the list with 0, not left out.
    pagaNota(7, 509, "10");
    dinheiro(7, 7, "2024-07-18", "0");
    // Cash taken with order 601.
    recebimento(8, "2024-07-19", 1, "25", "25", "0", "0", "S");
    item(8, 601, 0, 0, "25");
    dinheiro(8, 8, "2024-07-19", "25");
    // A bank receipt (a form without a type).
    recebimento(9, "2024-07-20", 4, "40", "0", "0", "0");
    pagaNota(9, 510, "40");
  }
  // The window is deleted before the database it reads, which is destroyed with the fixture after
  // this method. QPointer is null if a test never opened a window.
  void TearDown() override {
    if (f) delete f.data();
    QApplication::processEvents();
    plat::Clock::reset();
  }
  void recebimento(int cd, const char* data, int forma, const char* total, const char* din, const char* chq,
                   const char* cart, const char* pedido = "N") {
    db->execute("INSERT INTO RECEBIMENTO (CDRECEBIMENTO, DATA, DTPAGAMENTO, CDFORMAPAG, PEDIDO, VALORTOTAL,"
                " VALOREMDINHEIRO, VALOREMCHEQUE, VALOREMCARTAO) VALUES (:C, :D, :D, :F, :P, :T, :DI, :CH, :CA)",
                {{"C", cd}, {"D", data}, {"F", forma}, {"P", pedido}, {"T", D(total)}, {"DI", D(din)},
                 {"CH", D(chq)}, {"CA", D(cart)}});
  }
  // The three codes say what the line pays: an order, a note or a duplicate. Callers fill in one
  // and pass 0 for the others, which are stored empty.
  void item(int receb, int pedido, int nota, int dup, const char* valor) {
    const auto n = [](int x) { return x ? plat::Value(x) : plat::Value(); };
    db->execute("INSERT INTO ITENSRECEBIMENTO (CDITEMRECEBIMENTO, CDRECEBIMENTO, CDPEDIDOVENDA, CDNOTA,"
                " CDDUPLICATADAFATURA, VALOR) VALUES (:I, :R, :P, :N, :D, :V)",
                {{"I", ++item_}, {"R", receb}, {"P", n(pedido)}, {"N", n(nota)}, {"D", n(dup)}, {"V", D(valor)}});
  }
  // A note of the order (0: of a service order) paid by the receipt.
  void pagaNota(int receb, int pedido, const char* valor) {
    // The number is taken first because the note must exist under it before item() refers to it.
    // The note's value and the amount paid are the same, so these notes are paid in full.
    ++nota_;
    db->execute("INSERT INTO NOTA (CDNOTA, CDPEDIDOVENDA, CDORDEMSERVICO, VALOR) VALUES (:N, :P, :O, :V)",
                {{"N", nota_}, {"P", pedido ? plat::Value(pedido) : plat::Value()},
                 {"O", pedido ? plat::Value() : plat::Value(88)}, {"V", D(valor)}});
    item(receb, 0, nota_, 0, valor);
  }
  void dinheiro(int cd, int receb, const char* data, const char* valor) {
    db->execute("INSERT INTO DINHEIRO (CDDINHEIRO, CDRECEBIMENTO, DATARECEBIMENTO, VALOR) VALUES (:C, :R, :D, :V)",
                {{"C", cd}, {"R", receb}, {"D", data}, {"V", D(valor)}});
  }
  // The receiving date is fixed at 5 July for every cheque, so a cheque found in August can only
  // have been picked by its clearing date. A null data leaves that date empty.
  void cheque(int cd, int receb, const char* valor, const char* compensado, const char* data) {
    db->execute("INSERT INTO CHEQUE (CDCHEQUE, CDRECEBIMENTO, VALOR, COMPENSADO, DTCOMPENSADO, DATARECEBIMENTO)"
                " VALUES (:C, :R, :V, :K, :D, '2024-07-05')",
                {{"C", cd}, {"R", receb}, {"V", D(valor)}, {"K", compensado}, {"D", data ? plat::Value(data) : plat::Value()}});
  }
  // The value is fixed at 30, a third of the 90,00 card payment; another card amount would need
  // this changed as well.
  void parcela(int cd, int pagamento, const char* data, const char* lancado) {
    db->execute("INSERT INTO PARCELASCARTAO (CDPARCELASCARTAO, CDPAGAMENTOACARTAO, VALOR, LANCADO, DTCOMPENSADO)"
                " VALUES (:C, :P, 30, :L, :D)",
                {{"C", cd}, {"P", pagamento}, {"L", lancado}, {"D", data ? plat::Value(data) : plat::Value()}});
  }
  bool pesquisa(const QDate& i, const QDate& fim) {
    f->DT_INICIAL->setDate(i);
    f->DT_FINAL->setDate(fim);
    return f->PesquisaClick();
  }
  // Labels and lists share one index, computed from origin and kind, so total() and pagos() with
  // the same arguments speak of the same cell of the report.
  QString total(TOrigemApurado o, TTipoApurado t) { return f->Lb_Totais[IndiceApurado(o, t)]->text(); }
  QStringList pagos(TOrigemApurado o, TTipoApurado t) {
    plat::ClientDataSet& l = f->Listas[IndiceApurado(o, t)];
    QStringList v;
    // The key is read by position because the first column differs between lists: an order number
    // in some, a duplicate number such as 21/1 in others. The cursor is not moved back afterwards;
    // the fields read directly later on come from lists of one row.
    for (l.First(); !l.Eof(); l.Next()) v << l.Fields(0).AsString() + "=" + l.FieldByName("VALORPAGO").AsString();
    return v;
  }
};

}  // namespace

TEST_F(RecebimentoApurado, ThePeriodsMoneyByOriginAndKind) {
  f = new TFrmRelRecebimentoApuradinhoPedido(&db.connection());
  EXPECT_EQ(f->caption(), "Recebimento Apurado de Pedidos");
  {
    ScriptedDialogs caixas;
    caixas.expectInformation();
    EXPECT_FALSE(f->PesquisaClick());
    EXPECT_EQ(caixas.last().text, "preencha as datas");
  }
  ASSERT_TRUE(pesquisa(QDate(2024, 7, 1), QDate(2024, 7, 31)));
  // The worked example, the service order's note left out, the zero-total receipt as 0.
  EXPECT_EQ(pagos(oaPedidos, taDinheiro), (QStringList{"501=42", "502=18", "505=60", "509=0"}));
  // Cheque 2 is missing because it was cleared in August, and cheque 3 because it was never
  // cleared.
  EXPECT_EQ(pagos(oaPedidos, taCheque), (QStringList{"501=28", "502=12"}));
  EXPECT_EQ(total(oaPedidos, taDinheiro), "R$ 120,00");
  EXPECT_EQ(total(oaPedidos, taCheque), "R$ 40,00");
  // The one debit card payment settles a duplicate, so it appears under that origin and not here.
  EXPECT_EQ(total(oaPedidos, taCartaoDebito), "R$ 0,00");
  // One instalment cleared in July: 30 / 90 of the card, applied to the 90,00 note, gives 30.
  EXPECT_EQ(pagos(oaPedidos, taCartaoCredito), (QStringList{"504=30"}));
  EXPECT_EQ(total(oaPedidos, taCartaoCredito), "R$ 30,00");
  EXPECT_EQ(pagos(oaPedidos, taBanco), (QStringList{"510=40"}));
  EXPECT_EQ(f->Listas[IndiceApurado(oaPedidos, taBanco)].FieldByName("FORMAPAG").AsString(), "BOLETO");
  // Cash 120 + cheque 40 + debit 0 + credit 30 + bank 40 = 230.
  EXPECT_EQ(f->Lb_TotaisOrigem[oaPedidos]->text(), "R$ 230,00");
  // Taken with the order: the order's cash in the list, the cash rows in the total.
  EXPECT_EQ(pagos(oaAVista, taDinheiro), (QStringList{"601=25"}));
  EXPECT_EQ(f->Listas[IndiceApurado(oaAVista, taDinheiro)].FieldByName("VALORGERALPAGO").AsString(), "25");
  EXPECT_EQ(f->Lb_TotaisOrigem[oaAVista]->text(), "R$ 25,00");
  // Duplicates: only the bill that holds an order's note.
  EXPECT_EQ(pagos(oaDuplicatas, taCartaoDebito), (QStringList{"21/1=50"}));
  EXPECT_EQ(f->Listas[IndiceApurado(oaDuplicatas, taCartaoDebito)].FieldByName("CLIENTE").AsString(), "DUDA");
  EXPECT_EQ(f->Listas[IndiceApurado(oaDuplicatas, taCartaoDebito)].FieldByName("FORMAPAG").AsString(),
            QString::fromUtf8("CART. DÉBITO"));
  // The 80,00 in cash for the bill of service orders is left out, so the origin's total below is
  // just the 50,00 by debit card.
  EXPECT_EQ(total(oaDuplicatas, taDinheiro), "R$ 0,00");
  EXPECT_EQ(f->Lb_TotaisOrigem[oaDuplicatas]->text(), "R$ 50,00");
  // The three origins together: 230 + 25 + 50 = 305.
  EXPECT_EQ(f->Lb_TotalGeral->text(), "R$ 305,00");

  // August: the cheque cleared then and the second instalment.
  ASSERT_TRUE(pesquisa(QDate(2024, 8, 1), QDate(2024, 8, 31)));
  EXPECT_EQ(pagos(oaPedidos, taCheque), (QStringList{"503=50"}));
  EXPECT_EQ(total(oaPedidos, taCartaoCredito), "R$ 30,00");
  // Cheque 50 + instalment 30 = 80. A second search on the same window must replace July's
  // figures, not add to them.
  EXPECT_EQ(f->Lb_TotalGeral->text(), "R$ 80,00");

  // An empty period.
  ASSERT_TRUE(pesquisa(QDate(2023, 1, 1), QDate(2023, 1, 31)));
  // A period without receipts still counts as a successful search, and it must write zeros over
  // the August amounts in every label.
  for (QLabel* l : f->Lb_Totais) EXPECT_EQ(l->text(), "R$ 0,00");
  for (QLabel* l : f->Lb_TotaisOrigem) EXPECT_EQ(l->text(), "R$ 0,00");
  EXPECT_EQ(f->Lb_TotalGeral->text(), "R$ 0,00");
}

TEST_F(RecebimentoApurado, ThePrintoutOfTheTotalsWithThePeriod) {
  f = new TFrmRelRecebimentoApuradinhoPedido(&db.connection());
  // In place before the refused attempt, so the single document counted below proves that printing
  // without a search showed nothing.
  impressao_teste::VisualizadorDeTeste v;
  {
    ScriptedDialogs caixas;
    caixas.expectInformation();
    EXPECT_FALSE(f->ImprimirClick());
    EXPECT_EQ(caixas.last().text, "Não existem dados para impressão!");
  }
  ASSERT_TRUE(pesquisa(QDate(2024, 7, 1), QDate(2024, 7, 31)));
  ASSERT_TRUE(f->ImprimirClick());
  ASSERT_EQ(v.Mostrados.size(), 1u);
  EXPECT_EQ(v.Mostrados[0].Relatorio, "TFrmImpRelRecebimentoApurado");
  const QString texto = impressao_teste::LinhasDoPdf(v.Mostrados[0].Documento).join('\n');
  // Amounts are checked next to their captions. The cash, cheque, credit and bank figures are
  // those of the orders, while the debit card's 50,00 comes from the duplicates.
  for (const char* t : {"NORVANE - LOJA MODELO", "RELATÓRIO DE RECEBIMENTO APURADO DE PEDIDOS",
                        "DATA: 01/07/2024 A 31/07/2024", "REC. A VISTA", "REC. PEDIDOS", "REC. DUPLICATAS",
                        "DINHEIRO R$ 120,00", "CHEQUE R$ 40,00", "CARTÃO CRÉDITO R$ 30,00", "CARTÃO DEBITO R$ 50,00",
                        "BANCO R$ 40,00", "TOTAL REC. A VISTA R$ 25,00", "TOTAL REC. PEDIDOS R$ 230,00",
                        "TOTAL REC. DUPLICATA R$ 50,00", "TOTAL GERAL RECEBIDO R$ 305,00"})
    EXPECT_TRUE(texto.contains(QString::fromUtf8(t))) << t << "\n" << texto.toStdString();
}
