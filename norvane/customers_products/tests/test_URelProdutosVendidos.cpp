// The products sold with their PIS and COFINS on a real database: each kind of query (order date,
// coupon date, coupon numbers compared as numbers, invoices with the service order of the last 60
// days), only closed service orders with a coupon or an invoice and only products with a rate, the
// current rates, the lines of the highlighted document, the totals, the input warnings, and the
// printout and export texts.
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include "InventarioDeTeste.h"
#include "norvane/core/UDigitaBusca.h"
#include "norvane/core/UExportaExcel.h"
#include "norvane/customers_products/URelProdutosVendidos.h"
#include "norvane/customers_products/U_Listagens.h"
#include "platform/data/Field.h"
#include "platform/db/testing/TestDatabase.h"
#include "platform/sys/Clock.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/testing/ModalScript.h"
#include "platform/ui/testing/ScriptedDialogs.h"

using plat::test::ModalScript;
using plat::test::ScriptedDialogs;

namespace {

// Each test gets a fresh fixture: a database holding six service orders and two invoices chosen so
// that each one passes or fails a single rule of the report, a fixed clock, and a print
// destination that collects documents instead of printing. The tests fill in the form's filter
// fields, call its click handlers directly and compare the rows and totals with sums that can be
// worked out from SetUp.
struct ProdutosVendidos : ::testing::Test {
  plat::test::TestDatabase db;
  std::vector<plat::LayoutDocument> impressos;

  void SetUp() override {
    plat::Clock::set(QDate(2026, 3, 20), QTime(9, 30));
    // The inventory must go in first: the updates below only change product and company rows that
    // already exist. Product 1 ends with PIS 1.65 and COFINS 7.6, product 3 with 1 and 3, and
    // product 2 with a zero and a null, so both ways of having no rate are covered.
    InsereInventarioDeTeste(*db);
    for (const char* sql : {
             "UPDATE EMPRESA SET RAZAOSOCIAL = 'AUTO PECAS NORTE LTDA'",
             "UPDATE PRODUTO SET ALIQUOTAPIS = 1.65, ALIQUOTACOFINS = 7.6, NCM = '84672100' WHERE CDPRODUTO = 1",
             "UPDATE PRODUTO SET ALIQUOTAPIS = 0, ALIQUOTACOFINS = NULL WHERE CDPRODUTO = 2",
             "UPDATE PRODUTO SET ALIQUOTAPIS = 1, ALIQUOTACOFINS = 3 WHERE CDPRODUTO = 3",
             "INSERT INTO NOTASAIDA (CDNOTASAIDA, NUMNOTA, DTEMISSAO, DTSAIDAENTRADA, VALORTOTALNOTA) "
             "VALUES (1, '555', '2026-03-12', '2026-03-13', 200)",
             "INSERT INTO ITENSNOTASAIDA (CDITENSNOTASAIDA, CDNOTASAIDA, NUMITEM, CDPRODUTO, QUANT, VALORTOTAL) "
             "VALUES (1, 1, 1, 3, 2, 200)",
             "INSERT INTO NOTASAIDA (CDNOTASAIDA, NUMNOTA, DTEMISSAO, DTSAIDAENTRADA, VALORTOTALNOTA) "
             "VALUES (2, '777', '2026-03-15', '2026-03-15', 50)",
             "INSERT INTO ITENSNOTASAIDA (CDITENSNOTASAIDA, CDNOTASAIDA, NUMITEM, CDPRODUTO, QUANT, VALORTOTAL) "
             "VALUES (2, 2, 1, 1, 1, 50)",
         })
      db->execute(sql);
    // Only the 100 of product 1 counts here; the 50 of product 2 has no rate, which is why the
    // totals below show 100 and not 150 for this order. The order and coupon dates differ by one
    // day so that query types 0 and 1 can be told apart.
    Ordem(31, "S", "99", nullptr, QDate(2026, 3, 5), QDate(2026, 3, 6), {{1, 100}, {2, 50}});
    Ordem(32, "S", "100", "555", QDate(2026, 3, 10), QDate(2026, 3, 10), {{3, 200}});
    Ordem(33, "S", "101", nullptr, QDate(2026, 3, 11), QDate(2026, 3, 11), {{2, 80}});    // no rate
    Ordem(34, "N", "102", nullptr, QDate(2026, 3, 11), QDate(2026, 3, 11), {{1, 80}});    // open
    Ordem(35, "S", nullptr, nullptr, QDate(2026, 3, 11), QDate(2026, 3, 11), {{1, 80}});  // no coupon
    Ordem(36, "S", nullptr, "777", QDate(2026, 1, 10), QDate(2026, 1, 10), {{1, 50}});    // 64 days before
    // Replaces the print destination with one that keeps a copy of each document, so a test can
    // read its text after ImprimirClick.
    DefineDestinoImpressao([this](const QString&, const plat::LayoutDocument& d, bool) { impressos.push_back(d); });
  }
  void TearDown() override {
    // The destination captures this fixture, so it has to be cleared before the fixture is
    // destroyed; the clock is global too and would carry its fixed date into the next test.
    DefineDestinoImpressao({});
    plat::Clock::reset();
  }
  // Last key given to a service order line. It is incremented before use, so the first line is 101
  // and keys never repeat within a test, whatever the order they belong to.
  int linha = 100;
  // Inserts one service order and its lines, given as pairs of product and total value, each with
  // quantity 1. The coupon date goes into DTNOTA, and the order number is the key written as text.
  void Ordem(int cd, const char* efetivado, const char* cupom, const char* nota, QDate data, QDate dtCupom,
             std::vector<std::pair<int, int>> itens) {
    // A null pointer means the order has no coupon or no invoice, and becomes an empty Value.
    const auto v = [](const char* s) { return s ? plat::Value(s) : plat::Value(); };
    db->execute("INSERT INTO ORDEMSERVICO (CDORDEMSERVICO, EFETIVADO, NUMCUPOM, NUMNOTAGRANDE, NUMEROOS, DATA, DTNOTA) "
                "VALUES (:C, :E, :U, :N, :O, :D, :T)",
                {{"C", cd}, {"E", efetivado}, {"U", v(cupom)}, {"N", v(nota)}, {"O", QString::number(cd)},
                 {"D", data}, {"T", dtCupom}});
    for (auto [produto, valor] : itens)
      db->execute("INSERT INTO ITENSORDEMSERVICO (CDITEMORDEMSERVICO, CDORDEMSERVICO, CDPRODUTO, QUANTIDADE, VALORTOTAL) "
                  "VALUES (:I, :C, :P, 1, :V)",
                  {{"I", ++linha}, {"C", cd}, {"P", produto}, {"V", valor}});
  }
  // Reduces the listed rows to "order/invoice" keys in grid order, so a comparison checks the
  // sorting as well as the content. An absent side is blank: "31/" has no invoice, "/2" no service
  // order. The cursor ends past the last row, so callers that need a current row must move it
  // again.
  static std::vector<QString> Chaves(plat::ClientDataSet& ds) {
    std::vector<QString> v;
    for (ds.First(); !ds.Eof(); ds.Next())
      v.push_back(ds.FieldByName("CDORDEMSERVICO").AsString() + "/" + ds.FieldByName("CDNOTASAIDA").AsString());
    return v;
  }
};

TEST_F(ProdutosVendidos, CadaTipoDeConsulta) {
  struct Caso {
    int Tipo;
    const char *De, *Ate;
    std::vector<QString> Linhas;  // service order / invoice
    const char *Produtos, *Pis, *Cofins;
  };
  // The sums follow from SetUp. Type 0 finds 100 of product 1 (PIS 1.65, COFINS 7.60) and 200 of
  // product 3 (2.00 and 6.00), giving 300, 3.65 and 13.60. In type 2, the 50 of invoice 777 adds
  // 0.825 of PIS to 2.00, and 2.825 is shown as 2,83. The type 2 case must stay last, because the
  // checks after the loop use its rows.
  const std::vector<Caso> casos{
      {0, "01/03/2026", "31/03/2026", {"31/", "32/1"}, "R$ 300,00", "R$ 3,65", "R$ 13,60"},
      {1, "06/03/2026", "06/03/2026", {"31/"}, "R$ 100,00", "R$ 1,65", "R$ 7,60"},
      // As numbers, 99 to 100 takes both coupons (as text "100" would come before "99").
      {3, "99", "100", {"31/", "32/1"}, "R$ 300,00", "R$ 3,65", "R$ 13,60"},
      {3, "100", "101", {"32/1"}, "R$ 200,00", "R$ 2,00", "R$ 6,00"},
      // The invoice 777 has no service order of the last 60 days: its columns stay empty.
      {2, "01/03/2026", "31/03/2026", {"32/1", "/2"}, "R$ 250,00", "R$ 2,83", "R$ 9,80"},
  };
  TFrmRelProdutosVendidos f(&db.connection());
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.Tipo);
    f.cmb_filtro->setCurrentIndex(c.Tipo);
    // The form is never shown, so isVisible() would be false for the group in every case;
    // isVisibleTo asks whether it would appear if the form did.
    EXPECT_EQ(f.GroupBoxCupom->isVisibleTo(&f), c.Tipo == 3);
    QLineEdit* de = c.Tipo == 3 ? f.editCupomInicial : f.EDItDtInicial;
    QLineEdit* ate = c.Tipo == 3 ? f.editCupomFinal : f.editDTFinal;
    de->setText(QString::fromLatin1(c.De));
    ate->setText(QString::fromLatin1(c.Ate));
    ASSERT_TRUE(f.LocalizarClick());
    EXPECT_EQ(Chaves(f.tb_ProdutoVendidos), c.Linhas);
    EXPECT_EQ(f.Lb_TotalProdutos->text(), c.Produtos);
    EXPECT_EQ(f.Lb_TotalPis->text(), c.Pis);
    EXPECT_EQ(f.Lb_TotalCofins->text(), c.Cofins);
  }
  // The lines of the highlighted invoice: only products with a rate.
  f.tb_ProdutoVendidos.Last();
  // The detail lines follow the current row, which Last() has put on invoice 777 ("/2"). Its
  // single line is 50 of product 1, so COFINS is 50 x 7.6% = 3.8.
  ASSERT_TRUE(f.tb_itensVendidos.Active());
  ASSERT_EQ(f.tb_itensVendidos.RecordCount(), 1);
  EXPECT_EQ(f.tb_itensVendidos.FieldByName("CDPRODUTO").AsInteger(), 1);
  EXPECT_EQ(f.tb_itensVendidos.FieldByName("NCM").AsString(), "84672100");
  EXPECT_EQ(f.tb_itensVendidos.FieldByName("VALORCOFINS").AsDecimal(), plat::Decimal::fromString("3.8"));

  // Today's rates: a new rate changes the past report.
  db->execute("UPDATE PRODUTO SET ALIQUOTAPIS = 2 WHERE CDPRODUTO = 3");
  // The coupon fields still hold 100 to 101 from the fourth case, so only order 32 is listed: 200
  // x 2% = 4.00. A case added with other coupon numbers would change this total.
  f.cmb_filtro->setCurrentIndex(3);
  ASSERT_TRUE(f.LocalizarClick());
  EXPECT_EQ(f.Lb_TotalPis->text(), "R$ 4,00");
}

// Invoice numbers compare as numbers: a service order that wrote its invoice "000555" is the
// invoice 555's, and 999999 is listed before 1000000.
TEST_F(ProdutosVendidos, NumerosDeNotaComoNumeros) {
  // The new invoices share one date and are inserted with the larger number first, so neither the
  // date nor the insertion order can produce the expected sequence by chance.
  for (const char* sql : {
           "UPDATE ORDEMSERVICO SET NUMNOTAGRANDE = '000555' WHERE CDORDEMSERVICO = 32",
           "INSERT INTO NOTASAIDA (CDNOTASAIDA, NUMNOTA, DTEMISSAO, DTSAIDAENTRADA, VALORTOTALNOTA) "
           "VALUES (3, '1000000', '2026-03-16', '2026-03-16', 10)",
           "INSERT INTO ITENSNOTASAIDA (CDITENSNOTASAIDA, CDNOTASAIDA, NUMITEM, CDPRODUTO, QUANT, VALORTOTAL) "
           "VALUES (3, 3, 1, 1, 1, 10)",
           "INSERT INTO NOTASAIDA (CDNOTASAIDA, NUMNOTA, DTEMISSAO, DTSAIDAENTRADA, VALORTOTALNOTA) "
           "VALUES (4, '999999', '2026-03-16', '2026-03-16', 10)",
           "INSERT INTO ITENSNOTASAIDA (CDITENSNOTASAIDA, CDNOTASAIDA, NUMITEM, CDPRODUTO, QUANT, VALORTOTAL) "
           "VALUES (4, 4, 1, 1, 1, 10)",
       })
    db->execute(sql);
  TFrmRelProdutosVendidos f(&db.connection());
  f.cmb_filtro->setCurrentIndex(0);
  f.EDItDtInicial->setText(QStringLiteral("01/03/2026"));
  f.editDTFinal->setText(QStringLiteral("31/03/2026"));
  ASSERT_TRUE(f.LocalizarClick());
  // The link is checked from the order's side first: order 32 still finds invoice 1 although the
  // two numbers are written differently.
  EXPECT_EQ(Chaves(f.tb_ProdutoVendidos), (std::vector<QString>{"31/", "32/1"}));
  f.cmb_filtro->setCurrentIndex(2);
  ASSERT_TRUE(f.LocalizarClick());
  // By number the order is 555, 777, 999999, 1000000; as text, 1000000 would come first.
  EXPECT_EQ(Chaves(f.tb_ProdutoVendidos), (std::vector<QString>{"32/1", "/2", "/4", "/3"}));
}

TEST_F(ProdutosVendidos, AvisosDeEntradaENadaCarregado) {
  struct Caso {
    int Tipo;
    const char *De, *Ate, *Mensagem;
  };
  // Index -1 leaves the combo box with nothing selected. The other cases cover a missing end, a
  // missing start, both missing, a coupon that is not a number, and a date that does not exist in
  // the calendar.
  const std::vector<Caso> casos{{-1, "", "", " Consulta Inválida "},
                                {0, "01/03/2026", "", "Informe a Data do Pedido "},
                                {1, "", "31/03/2026", "Informe a Data do Cupom "},
                                {2, "", "", "Informe a Data da Nota Fiscal e o Nº Cupom "},
                                {3, "99", "", "Informe o Nº do Cupom "},
                                {3, "9A", "100", "Nº do Cupom inválido!"},
                                {0, "31/02/2026", "31/03/2026", "Data inválida!"}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.Mensagem);
    // A new form for each case, so that no result from an earlier search can be open when printing
    // and exporting are tried.
    TFrmRelProdutosVendidos f(&db.connection());
    f.cmb_filtro->setCurrentIndex(c.Tipo);
    (c.Tipo == 3 ? f.editCupomInicial : f.EDItDtInicial)->setText(QString::fromLatin1(c.De));
    (c.Tipo == 3 ? f.editCupomFinal : f.editDTFinal)->setText(QString::fromLatin1(c.Ate));
    ScriptedDialogs caixas;
    // The answers are queued in the order the dialogs come: the search warning, the print warning,
    // then the export notice.
    caixas.expectWarning().expectWarning().expectInformation();
    EXPECT_FALSE(f.LocalizarClick());
    EXPECT_FALSE(f.tb_ProdutoVendidos.Active());
    f.ImprimirClick();
    f.ExportarClick();
    // Stops the test here if a dialog is missing, since the checks below index the list up to 2.
    ASSERT_EQ(caixas.count(), 3);
    EXPECT_EQ(caixas.shown()[0].text, QString::fromUtf8(c.Mensagem));
    EXPECT_EQ(caixas.shown()[1].text, "Não é possível Imprimir. Verifique os dados Selecionados !!");
    EXPECT_EQ(caixas.shown()[2].text, "Não Existe Itens para Exportar!");
  }
}

TEST_F(ProdutosVendidos, ImpressaoETextosDaExportacao) {
  TFrmRelProdutosVendidos f(&db.connection());
  f.cmb_filtro->setCurrentIndex(0);
  f.EDItDtInicial->setText("01/03/2026");
  f.editDTFinal->setText("31/03/2026");
  ASSERT_TRUE(f.LocalizarClick());
  f.ImprimirClick();
  ASSERT_EQ(impressos.size(), 1u);
  // Collapsing the white space lets a whole printed row be matched as one string, regardless of
  // how the layout spaces its columns.
  const QString t = TextoDoPdf(impressos[0]).simplified();
  for (const char* s : {"RELATORIO DE PRODUTOS VENDIDOS", "DT PEDIDO", "VLR TOT PRODUTOS", "VLR COFINS",
                        "05/03/2026 31 06/03/2026 99 100,00 7,600 1,650",
                        "TOTAL R$ 300,00 R$ 13,60 R$ 3,65"})
    EXPECT_TRUE(t.contains(QString::fromUtf8(s))) << s << "\n" << t.toStdString();
  // The header carries both the date and the coupon ranges whatever the query type, so the unused
  // coupon line appears with its ends blank.
  EXPECT_EQ(f.CabecalhoExportacao(),
            (QStringList{"Tipo Consulta: DATA DO PEDIDO", "Data: 01/03/2026 até 31/03/2026", "Nº:  até "}));
  EXPECT_EQ(f.RodapeExportacao(),
            (QStringList{"Total Trodutos: R$ 300,00", "Total COFINS: R$ 13,60", "Total PIS: R$ 3,65"}));

  // A title search narrows the rows and the totals follow them (the print and the export with them).
  ModalScript modais;
  // The script has to be queued before the title is clicked, because the search dialog is modal
  // and the click does not return until it closes.
  modais.then<TFrmDigitaBusca>([](TFrmDigitaBusca* d) {
    QTest::keyClicks(d->Edit_string, "99");
    QTest::keyClick(d->Edit_string, Qt::Key_Return);
  });
  ScriptedDialogs nenhuma;
  f.Grid->titleClicked("NUMCUPOM");
  // No message box may appear during the search, and nothing pending in the script proves that the
  // search dialog did open.
  EXPECT_EQ(nenhuma.count(), 0);
  EXPECT_EQ(modais.pending(), 0);
  EXPECT_EQ(Chaves(f.tb_ProdutoVendidos), std::vector<QString>{"31/"});
  EXPECT_EQ(f.Lb_TotalProdutos->text(), "R$ 100,00");
  EXPECT_EQ(f.RodapeExportacao()[2], "Total PIS: R$ 1,65");

  // The sheet of the listed rows, read back with its header and footer lines.
  QTemporaryDir pasta;
  const QString arquivo = pasta.filePath("pis.xlsx");
  // Writes the sheet straight to a path, with the same columns, title, header and footer the form
  // supplies, so no file dialog is involved. The rows are still narrowed to order 31, hence the
  // 100,00 and 1,65 expected in the footer. The temporary folder is deleted with its object at the
  // end of the test.
  GravaPlanilha(f.tb_ProdutoVendidos, TFrmRelProdutosVendidos::ColunasExportacao, TFrmRelProdutosVendidos::TituloExportacao(),
                f.CabecalhoExportacao(), 3, f.RodapeExportacao(), 3, arquivo);
  const QString textos = TextosDaPlanilha(arquivo);
  for (const char* s : {"Relatório de Inmpotos [Pis e COFINS]", "Tipo Consulta: DATA DO PEDIDO",
                        "Data: 01/03/2026 até 31/03/2026", "Total Trodutos: R$ 100,00", "Total PIS: R$ 1,65", "NUMCUPOM"})
    EXPECT_TRUE(textos.contains(QString::fromUtf8(s))) << s << "\n" << textos.toStdString();
}

}  // namespace
