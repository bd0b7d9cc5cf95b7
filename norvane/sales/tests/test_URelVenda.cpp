// The sales report on a database of its own, opened from the menu: the list of closed orders not
// returned in full and closed service orders with its totals under both settings, the salesman
// filter, the missing date, the totals per salesman and per payment form (each connection with its
// own rows), the printed layouts read back from their PDF, the sort refusal and the export's lines.
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QRadioButton>
#include <QTemporaryDir>

#include "PedidoDeTeste.h"
#include "norvane/core/UExportaExcel.h"
#include "norvane/core/U_FabricaFormularios.h"
#include "norvane/sales/URelVenda.h"
#include "platform/db/Connection.h"
#include "platform/print/LayoutOutput.h"
#include "platform/ui/DBLookupCombo.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/testing/ScriptedDialogs.h"

namespace {

using plat::Decimal;

using teste_vendas::TextoDoPdf;

// Drives the daily sales report against a small fixed set of orders and service orders, so that
// each figure can be worked out by hand. SetUp stores the rows before a test opens the form
// through the menu, and the form has already searched by the time Abre returns it. The tests then
// compare its list, its total panels, the totals per group, the text of the printed PDFs and the
// export lines with the same few amounts. Changing a row in SetUp therefore changes expected
// values in all the tests.
class URelVendaTeste : public teste_vendas::TesteDePedido {
 public:
  void SetUp() override {
    TesteDePedido::SetUp();
    plat::Connection& c = Banco();
    c.execute("INSERT INTO FUNCAO (CDFUNCAO, FUNCAO, TIPO) VALUES (1, 'VENDEDOR', 'VE')");
    // Employee 1 comes from the base fixture and appears in the totals as VENDEDOR UM; here he
    // gets the same function as salesman 2.
    c.execute("UPDATE FUNCIONARIO SET CDFUNCAO = 1 WHERE CDFUNC = 1");
    c.execute("INSERT INTO FUNCIONARIO (CDFUNC, CDFUNCAO, NOME) VALUES (2, 1, 'VENDEDOR DOIS')");
    InsereProduto(1, "PARAFUSO", "10", "100");
    // With the 3 units put on order 1 below, this gives the only weight in the report: 3 x 2 = 6.
    c.execute("UPDATE PRODUTO SET PESOBRUTO = 2 WHERE CDPRODUTO = 1");
    // Closed orders of the 14th: 100 cash of salesman 1 (5 % commission), 50 on account of salesman 2;
    // a fully returned one, an open one and one of another day are left out.
    Pedido(1, 1, 1, "100", "100", "0", "5", "S", nullptr, "2026-12-14");
    // The amount is all in the on-account column and form 7 is the one totalled as A PRAZO, so
    // this order adds nothing to the cash total.
    Pedido(2, 2, 7, "50", "0", "50", "0", "S", nullptr, "2026-12-14");
    Pedido(3, 1, 1, "70", "70", "0", "0", "S", "S", "2026-12-14");
    Pedido(4, 1, 1, "30", "30", "0", "0", "N", nullptr, "2026-12-14");
    // The day before the period the form opens with; its 20 shows up only when another connection
    // totals the 13th.
    Pedido(5, 1, 1, "20", "20", "0", "0", "S", nullptr, "2026-12-13");
    c.execute("INSERT INTO ITENSPEDIDOVENDA (CDITEMPEDIDOVENDA, CDPEDIDOVENDA, CDPRODUTO, QUANTIDADE) VALUES (1, 1, 1, 3)");
    // A closed service order of 40 in cash of salesman 2.
    c.execute(
        "INSERT INTO ORDEMSERVICO (CDORDEMSERVICO, DATA, NOMECLIENTE, CDFUNC, CDFORMAPAG, EFETIVADO, VALORCDESC, "
        "VALOREMDINHEIRO, VALOREMCHEQUE, VALOREMCARTAO, VALOREMNOTA) VALUES (9, '2026-12-14', 'OFICINA', 2, 1, 'S', 40, 40, 0, 0, 0)");
  }
  // The form goes first because its datasets work on the database that the base TearDown deals
  // with afterwards. Deleting a null pointer does nothing, so a test that fails before opening the
  // form still ends normally.
  void TearDown() override {
    delete Formulario(QStringLiteral("TFrmRelVenda"));
    TesteDePedido::TearDown();
  }
  // Cheque and card are fixed at zero, so Dinheiro and Nota must add up to Total or the totals per
  // payment kind will no longer sum to the general one. A null Devolvido is stored as NULL, not as
  // 'N'. Comissao is a percentage, and the customer's name is built from N, which lets a test look
  // for an order by name in the printed text.
  void Pedido(int N, int Func, int Forma, const char* Total, const char* Dinheiro, const char* Nota, const char* Comissao,
              const char* Efetivado, const char* Devolvido, const char* Data) {
    Banco().execute(
        "INSERT INTO PEDIDOVENDA (CDPEDIDOVENDA, DATA, NOMECLIENTE, CDFUNC, CDFORMAPAG, EFETIVADO, DEVOLVIDO, VALORCDESC, "
        "VALOREMDINHEIRO, VALOREMNOTA, VALOREMCHEQUE, VALOREMCARTAO, COMISSAOVENDEDOR) VALUES (:N, :DT, :C, :F, :FP, :E, "
        ":DV, :T, :D, :NO, 0, 0, :CM)",
        {{"N", N}, {"DT", QDate::fromString(QString::fromLatin1(Data), Qt::ISODate)},
         {"C", QStringLiteral("CLIENTE %1").arg(N)}, {"F", Func}, {"FP", Forma}, {"E", Efetivado},
         {"DV", Devolvido ? plat::Value(Devolvido) : plat::Value()}, {"T", Decimal::fromString(Total)},
         {"D", Decimal::fromString(Dinheiro)}, {"NO", Decimal::fromString(Nota)}, {"CM", std::stod(Comissao)}});
  }
  // A setting the form should obey has to be stored before this call, since the first search is
  // already done on return.
  TFrmRelVenda* Abre() {
    principal->ExecutaMenu(QStringLiteral("Relatorio_Venda_Diaria"));
    return Formulario<TFrmRelVenda>(QStringLiteral("TFrmRelVenda"));
  }
  // Joins type and number, as in PD1 or OS9, and sorts the texts, so the comparison does not
  // depend on the report's own order. The walk leaves the dataset at its end; a test that needs a
  // given row must locate it afterwards.
  static QStringList Numeros(TFrmRelVenda* f) {
    QStringList n;
    for (f->TB_pedidovenda.First(); !f->TB_pedidovenda.Eof(); f->TB_pedidovenda.Next())
      n << f->TB_pedidovenda.FieldByName(QStringLiteral("TIPO")).AsString() +
               f->TB_pedidovenda.FieldByName(QStringLiteral("NUMPEDIDO")).AsString();
    n.sort();
    return n;
  }
  // Keeps the dataset's order, so the expected lists also check that the groups come by
  // description. toFixed writes a decimal point, unlike the comma in the panels.
  static QStringList Totais(TFrmRelVenda* f) {
    QStringList t;
    for (f->Tb_RelSomaosPedido.First(); !f->Tb_RelSomaosPedido.Eof(); f->Tb_RelSomaosPedido.Next())
      t << f->Tb_RelSomaosPedido.FieldByName(QStringLiteral("DESCRICAO")).AsString() + QLatin1Char('=') +
               QString::fromStdString(f->Tb_RelSomaosPedido.FieldByName(QStringLiteral("VALOR")).AsDecimal().toFixed(2));
    return t;
  }
};

TEST_F(URelVendaTeste, ListAndTotalsOfThePeriod) {
  TFrmRelVenda* f = Abre();
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(Numeros(f), (QStringList{QStringLiteral("OS9"), QStringLiteral("PD1"), QStringLiteral("PD2")}));
  // 100 + 50 of the two orders and 40 of the service order.
  EXPECT_EQ(f->pn_TotalGeral->text(), QStringLiteral("TOTAL GERAL R$ 190,00"));
  // 100 of order 1 and 40 of the service order; the 50 on account is shown under PEDIDO.
  EXPECT_EQ(f->pn_TotalDinheiro->text(), QStringLiteral("TOTAL DINHEIRO R$ 140,00"));
  EXPECT_EQ(f->pn_TotalPedido->text(), QStringLiteral("TOTAL PEDIDO R$ 50,00"));
  EXPECT_EQ(f->pn_TotalCheque->text(), QStringLiteral("TOTAL CHEQUE R$ 0,00"));
  // 5 % of the 100 of order 1; order 2 carries 0 %.
  EXPECT_EQ(f->pn_Comissao->text(), QStringLiteral("COMISSÃO R$ 5,00"));
  ASSERT_TRUE(f->TB_pedidovenda.Locate(QStringLiteral("TIPO"), {plat::Value(QStringLiteral("OS"))}));
  EXPECT_TRUE(f->TB_pedidovenda.FieldByName(QStringLiteral("PESO")).AsDecimal().isZero());
  EXPECT_TRUE(f->TB_pedidovenda.FieldByName(QStringLiteral("COMISSAO")).AsDecimal().isZero());
  ASSERT_TRUE(f->TB_pedidovenda.Locate(QStringLiteral("NUMPEDIDO"), {plat::Value(1)}));
  EXPECT_EQ(f->TB_pedidovenda.FieldByName(QStringLiteral("PESO")).AsDecimal(), Decimal(6));
  // One salesman: his order and service order only, in the list and every total.
  f->lkp_Vendedor->setKeyValue(plat::Value(2));
  // The choice in the combo takes effect only with this search: 50 + 40 = 90, and no commission.
  f->PesquisarClick();
  EXPECT_EQ(Numeros(f), (QStringList{QStringLiteral("OS9"), QStringLiteral("PD2")}));
  EXPECT_EQ(f->pn_TotalGeral->text(), QStringLiteral("TOTAL GERAL R$ 90,00"));
  EXPECT_EQ(f->pn_Comissao->text(), QStringLiteral("COMISSÃO R$ 0,00"));
  // A date cleared.
  f->edit_DataFinal->clear();
  // The expected dialog is announced before the click because the message comes up during it.
  dialogos->expectInformation();
  f->PesquisarClick();
  EXPECT_EQ(dialogos->last().text, QStringLiteral(" Digite a Data [Inicial,Final] !"));
  // A computed column does not sort.
  dialogos->expectInformation();
  EXPECT_FALSE(f->OrdenaPor(QStringLiteral("COMISSAO")));
  EXPECT_EQ(dialogos->last().text, QStringLiteral("Não é possível ordenar por esta Coluna!"));
  EXPECT_TRUE(f->OrdenaPor(QStringLiteral("CLIENTE")));
}

TEST_F(URelVendaTeste, WeightAndCommissionWithTheStatedPaymentForm) {
  Configura("USA_FORMAPAGDITO_PEDIDO", "S");
  TFrmRelVenda* f = Abre();
  EXPECT_EQ(f->pn_TotalGeral->text(), QStringLiteral("TOTAL GERAL: R$ 190,00"));
  EXPECT_EQ(f->pn_Peso->text(), QStringLiteral("PESO: 6,00"));
  EXPECT_EQ(f->pn_Comissao->text(), QStringLiteral("COMISSÃO: R$ 5,00"));
  // This setting gives a footer of three lines; without it the general total is at index 4.
  EXPECT_EQ(f->RodapeExportacao(), (QStringList{QStringLiteral("Total Geral: R$ 190,00"),
                                                QStringLiteral("Total Comissão: R$ 5,00"), QStringLiteral("Total Peso: 6,00")}));
  const QString texto = TextoDoPdf(f->MontaImpressao());
  for (const char* t : {"RELATÓRIO DE VENDA DIARIA", "DATA INICIAL: 14/12/2026", "FORMA PAGAMENTO", "CLIENTE 1", "OFICINA",
                        "TOTAL GERAL 190,00", "TOTAL COMISSÃO 5,00", "PESO TOTAL 6,00"})
    EXPECT_TRUE(texto.contains(QString::fromUtf8(t))) << t << "\n" << texto.toStdString();
}

TEST_F(URelVendaTeste, TotalsPerSalesmanAndPaymentFormOnEachConnection) {
  TFrmRelVenda* f = Abre();
  // Computed at the search, per salesman.
  EXPECT_TRUE(f->RDB_VENDEDOR->isChecked());
  // Salesman 2 has 50 + 40, salesman 1 only his 100.
  EXPECT_EQ(Totais(f), (QStringList{QStringLiteral("VENDEDOR DOIS=90.00"), QStringLiteral("VENDEDOR UM=100.00")}));
  f->RDB_FORMAPAGClick();
  // The same 190 regrouped: cash joins 100 and 40 across both salesmen.
  EXPECT_EQ(Totais(f), (QStringList{QStringLiteral("A PRAZO=50.00"), QStringLiteral("DINHEIRO=140.00")}));
  EXPECT_EQ(f->pn_TotalTotalizar->text(), QStringLiteral("TOTAL GERAL R$ 190,00"));
  // Another workstation computes the day before at the same time: each sees only its own rows.
  plat::Connection outra = plat::Connection::attach(banco->options());
  // Here 'F' groups by salesman, as the row read back shows.
  outra.execute("EXECUTE PROCEDURE PROC_RELSOMAOSPEDIDO('F', '2026-12-13', '2026-12-13')");
  const auto rows = outra.query("SELECT DESCRICAO, VALOR FROM RELSOMAOSPEDIDO ORDER BY DESCRICAO");
  // Only order 5 falls on the 13th. Rows shared between connections would bring the form's payment
  // groups in here as well.
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0][0].asString(), QStringLiteral("VENDEDOR UM"));
  EXPECT_EQ(rows[0][1].asDecimal(), Decimal(20));
  // Reopening reads the stored rows again without computing them, so totals overwritten by the
  // other connection would show now.
  f->Tb_RelSomaosPedido.Close();
  f->Tb_RelSomaosPedido.Open();
  EXPECT_EQ(Totais(f), (QStringList{QStringLiteral("A PRAZO=50.00"), QStringLiteral("DINHEIRO=140.00")}));
  // The printed totals.
  const QString texto = TextoDoPdf(f->MontaImpressaoTotais());
  for (const char* t : {"RELATÓRIO DE VENDA DIARIA - POR FORMA DE PAGAMENTO", "A PRAZO", "DINHEIRO", "TOTAL GERAL", "190,00"})
    EXPECT_TRUE(texto.contains(QString::fromUtf8(t))) << t << "\n" << texto.toStdString();
}

TEST_F(URelVendaTeste, PrintedListAndExportLines) {
  TFrmRelVenda* f = Abre();
  const QString texto = TextoDoPdf(f->MontaImpressao());
  for (const char* t : {"RELATÓRIO DE VENDA DIARIA", "Nº PEDIDO/OS", "FORMA DE PAGAMENTO", "CHEQUE", "CARTAO", "DINHEIRO",
                        "140,00", "PEDIDO", "50,00", "VALOR TOTAL 190,00", "TOTAL COMISSÃO 5,00", "VENDEDOR DOIS"})
    EXPECT_TRUE(texto.contains(QString::fromUtf8(t))) << t << "\n" << texto.toStdString();
  // The name Pedido gave to order 3, which has DEVOLVIDO = 'S'.
  EXPECT_FALSE(texto.contains(QStringLiteral("CLIENTE 3")));  // returned in full
  f->lkp_FormaPag->setKeyValue(plat::Value(1));
  f->PesquisarClick();
  // The salesman line stays in the header with nothing after its label when none is chosen.
  EXPECT_EQ(f->CabecalhoExportacao(), (QStringList{QStringLiteral("Data: 14/12/2026 até 14/12/2026"),
                                                   QStringLiteral("Vendedor: "), QStringLiteral("Froma Pag: DINHEIRO")}));
  // Payment form 1 leaves out order 2: 100 + 40. value() returns an empty text for a missing
  // index, so a shorter footer fails the comparison instead of stopping the run.
  EXPECT_EQ(f->RodapeExportacao().value(4), QStringLiteral("Total Geral: R$ 140,00"));
  QTemporaryDir dir;
  const QString arquivo = dir.filePath(QStringLiteral("vendas.xlsx"));
  // Written to a temporary directory that is removed with its contents when dir goes out of scope;
  // the check is that the file exists, not what it holds.
  GravaPlanilha(f->TB_pedidovenda, 15, QStringLiteral("Relatório de Venda Diária"), f->CabecalhoExportacao(), 3,
                f->RodapeExportacao(), 6, arquivo);
  EXPECT_TRUE(QFile::exists(arquivo));
  // Nothing to export in a period without sales.
  f->edit_DataInicial->setText(QStringLiteral("01/01/2020"));
  f->edit_DataFinal->setText(QStringLiteral("01/01/2020"));
  f->PesquisarClick();
  dialogos->expectInformation();
  f->ExportarClick();
  EXPECT_EQ(dialogos->last().text, QStringLiteral("Não Existe Itens para Exportar!"));
}

}  // namespace
