// The product movement reports on a real database: the entries and exits of one product (purchases
// less returns to suppliers, sales orders without the average-stock ones, service orders, the
// supplier's name on the rows, periods inclusive, no error while the returns' tables are absent),
// those of a finished product (production results against outgoing loads), the products bought
// since the last stock count (its generation date included, the not-corrected option taking an
// empty mark as not corrected), the messages on bad input, the printouts read back from their PDF
// and the menu opening the three windows.
#include <QLabel>
#include <QRegularExpression>
#include <QLineEdit>
#include <QPointer>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

#include "InventarioDeTeste.h"
#include "norvane/core/UDigitaBusca.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DataGrid.h"
#include "norvane/core/U_FabricaFormularios.h"
#include "norvane/core/tests/CadastroDeTeste.h"
#include "norvane/customers_products/URelProd_compradosDepoisInventario.h"
#include "norvane/customers_products/URelProdutoEspecifico.h"
#include "norvane/customers_products/URelProdutoEspecificoAcabado.h"
#include "norvane/customers_products/U_Listagens.h"
#include "norvane/customers_products/U_RelMovimentoProduto.h"
#include "platform/data/Field.h"
#include "platform/db/testing/TestDatabase.h"
#include "platform/sys/Clock.h"
#include "platform/ui/DBLookupCombo.h"
#include "platform/ui/testing/ModalScript.h"
#include "platform/ui/testing/ScriptedDialogs.h"

using plat::Decimal;
using plat::test::ModalScript;
using plat::test::ScriptedDialogs;

namespace {

// Quantities are written as text and parsed into a decimal, so values such as 2.5 never pass
// through binary floating point.
Decimal D(const char* t) { return Decimal::fromString(t); }

// One row of a list, as the tests compare it: kind, document, name, quantity.
struct TLinha {
  // All four are text because the tests compare what the user would see, formatting included. Tipo
  // stays empty for lists that have no kind column.
  QString Tipo, Documento, Nome, Quant;
  bool operator==(const TLinha&) const = default;
};
// gtest finds this by argument lookup and uses it to show the rows when a comparison fails; it
// must stay in the same namespace as TLinha.
void PrintTo(const TLinha& l, std::ostream* os) {
  *os << "{" << l.Tipo.toStdString() << "," << l.Documento.toStdString() << "," << l.Nome.toStdString() << ","
      << l.Quant.toStdString() << "}";
}

// Reads the whole list in its own order, so a comparison also checks the sorting. A null tipo
// leaves the kind empty, and the kind is trimmed so that padding cannot break a match. The
// quantity is the display text, with a decimal comma: 2.5 is compared as "2,5". The cursor ends
// past the last row.
std::vector<TLinha> Linhas(plat::ClientDataSet& ds, const char* tipo, const char* doc, const char* nome,
                           const char* quant) {
  std::vector<TLinha> v;
  for (ds.First(); !ds.Eof(); ds.Next())
    v.push_back({tipo ? ds.FieldByName(tipo).AsString().trimmed() : QString(), ds.FieldByName(doc).AsString(),
                 ds.FieldByName(nome).AsString(), ds.FieldByName(quant).DisplayText()});
  return v;
}

// Products of the stock-count catalogue, suppliers, employees, purchases, a return to a supplier,
// orders (one on the average stock), a service order, a production result and a load.
struct MovimentoProduto : ::testing::Test {
  plat::test::TestDatabase db;
  std::vector<plat::LayoutDocument> impressos;
  // One counter gives the keys of notes, items, orders and returns. It is raised before use, so
  // the first key is 101, clear of the small keys that the tests write by hand.
  int proximo = 100;

  void SetUp() override {
    plat::Clock::set(QDate(2026, 3, 20), QTime(9, 30));
    // The products come from this catalogue, so it has to run before the purchases and orders that
    // refer to them.
    InsereInventarioDeTeste(*db);
    for (const char* sql : {
             "UPDATE EMPRESA SET RAZAOSOCIAL = 'AUTO PECAS NORTE LTDA'",
             "INSERT INTO FORNECEDOR (CDFORNECEDOR, NOME) VALUES (1, 'PECAS BAHIA')",
             "INSERT INTO FORNECEDOR (CDFORNECEDOR, NOME) VALUES (2, 'ACO FORTE')",
             "INSERT INTO FUNCIONARIO (CDFUNC, NOME) VALUES (1, 'JOAO PRODUCAO')",
             "INSERT INTO FUNCIONARIO (CDFUNC, NOME) VALUES (2, 'MARIA EXPEDICAO')",
         })
      db->execute(sql);
    // NF100 has two lines of product 1, 6 here and 4 on the next line. The report must join them
    // into one row of 10.
    Compra("NF100", 1, QDate(2026, 3, 5), 1, "6");
    CompraNaMesmaNota(1, "4");
    // Dated after 15/03, so it appears in the case that covers the whole of March and not in those
    // that end on the 15th.
    Compra("NF300", 2, QDate(2026, 3, 20), 1, "4");
    Compra("NF400", 2, QDate(2026, 3, 6), 2, "9");  // another product
    Pedido(1, "2", QDate(2026, 3, 6), nullptr, "OFICINA SILVA");
    Pedido(1, "5", QDate(2026, 3, 7), "O", "OFICINA SILVA");  // average stock: not an exit
    // Dated the day before 01/03, so it must stay out of every period the tests use.
    Pedido(1, "1", QDate(2026, 2, 28), nullptr, "FORA DO PERIODO");
    Ordem(1, "1", QDate(2026, 3, 8), "MECANICA LIMA");
    DefineDestinoImpressao([this](const QString&, const plat::LayoutDocument& d, bool) { impressos.push_back(d); });
  }
  void TearDown() override {
    DefineDestinoImpressao({});
    plat::Clock::reset();
  }

  // Key of the note that Compra created last. CompraNaMesmaNota adds its line to this note, so it
  // is only meaningful after a call to Compra.
  int notaAtual = 0;
  // Creates the note and its first line. The counter moves twice: the first purchase gives note
  // 101 and item 102, and the extra line of NF100 then becomes item 103.
  void Compra(const char* num, int fornecedor, QDate entrada, int produto, const char* quant) {
    notaAtual = ++proximo;
    db->execute("INSERT INTO NOTACOMPRA (CDNOTACOMPRA, NUMNOTA, CDFORNECEDOR, DTENTRADANOTA) VALUES (:C, :N, :F, :D)",
                {{"C", notaAtual}, {"N", num}, {"F", fornecedor}, {"D", entrada}});
    CompraNaMesmaNota(produto, quant);
  }
  void CompraNaMesmaNota(int produto, const char* quant) {
    db->execute("INSERT INTO ITENSNOTACOMPRA (CDITENSNOTACOMPRA, CDNOTACOMPRA, CDPRODUTO, QUANT) VALUES (:I, :C, :P, :Q)",
                {{"I", ++proximo}, {"C", notaAtual}, {"P", produto}, {"Q", D(quant)}});
  }
  // Creates an order with a single item, which can therefore share the order's key: :P is bound
  // once and used for both columns. A null velho is stored as NULL, the ordinary order; "O" marks
  // the average-stock one that the report leaves out.
  void Pedido(int produto, const char* quant, QDate data, const char* velho, const char* cliente) {
    const int p = ++proximo;
    db->execute("INSERT INTO PEDIDOVENDA (CDPEDIDOVENDA, DATA, VELHO, CDCLIENTE, NOMECLIENTE) VALUES (:P, :D, :V, 7, :N)",
                {{"P", p}, {"D", data}, {"V", velho ? plat::Value(velho) : plat::Value()}, {"N", cliente}});
    db->execute("INSERT INTO ITENSPEDIDOVENDA (CDITEMPEDIDOVENDA, CDPEDIDOVENDA, CDPRODUTO, QUANTIDADE) "
                "VALUES (:P, :P, :C, :Q)",
                {{"P", p}, {"C", produto}, {"Q", D(quant)}});
  }
  // Same shape as Pedido, for a service order: one item under the same key as its header, and no
  // average-stock mark.
  void Ordem(int produto, const char* quant, QDate data, const char* cliente) {
    const int p = ++proximo;
    db->execute("INSERT INTO ORDEMSERVICO (CDORDEMSERVICO, DATA, CDCLIENTE, NOMECLIENTE) VALUES (:P, :D, 8, :N)",
                {{"P", p}, {"D", data}, {"N", cliente}});
    db->execute("INSERT INTO ITENSORDEMSERVICO (CDITEMORDEMSERVICO, CDORDEMSERVICO, CDPRODUTO, QUANTIDADE) "
                "VALUES (:P, :P, :C, :Q)",
                {{"P", p}, {"C", produto}, {"Q", D(quant)}});
  }
  // The return names the purchase by note number and supplier, not by the key of NOTACOMPRA, so
  // num and fornecedor must match those given to Compra when the return belongs to a purchase of
  // the test.
  void Devolve(const char* num, int fornecedor, QDate data, int produto, const char* quant) {
    const int d = ++proximo;
    db->execute("INSERT INTO DEVOLUCAONC (CDDEVOLUCAONC, DATA, NUMNOTA, CDFORNECEDOR) VALUES (:C, :D, :N, :F)",
                {{"C", d}, {"D", data}, {"N", num}, {"F", fornecedor}});
    db->execute("INSERT INTO ITENSDEVOLUCAONC (CDITEMDEVOLUCAONC, CDDEVOLUCAONC, CDPRODUTO, QUANTIDADE) "
                "VALUES (:I, :C, :P, :Q)",
                {{"I", d}, {"C", d}, {"P", produto}, {"Q", D(quant)}});
  }
  // Fills the boxes as text, just as a user types them, so blank and impossible dates can be
  // tested through the same path.
  static void Periodo(TFrmRelEntradaSaida& f, const char* inicio, const char* fim) {
    f.edit_DTINICIAL->setText(QString::fromLatin1(inicio));
    f.EDIT_DTFINAL->setText(QString::fromLatin1(fim));
  }
};

// Runs the same search over several periods, with a new form for each case but one database for
// all of them. In the first case the entries are 10 + 4 = 14 and the exits 2 + 1 = 3; the order of
// 5 on the average stock is not counted. In the second, the return is a row of its own with a
// positive 3, and only the total subtracts it: 10 - 3 = 7.
TEST_F(MovimentoProduto, EntradasESaidasDoProduto) {
  struct Caso {
    const char* Descricao;
    bool ComDevolucoes;  // the returns' tables exist (created before the first case that has them)
    const char *Inicio, *Fim;
    std::vector<TLinha> Entradas;
    const char* TotalEntrada;
    std::vector<TLinha> Saidas;
    const char* TotalSaida;
  };
  // In the third case both movements fall exactly on a limit: NF100 entered on 05/03 and the order
  // is of 06/03. The service order of 08/03 and the return of 12/03 stay out.
  const std::vector<Caso> casos{
      {"sem as tabelas de devolução: só as compras, sem erro", false, "01/03/2026", "31/03/2026",
       {{"NC", "NF100", "PECAS BAHIA", "10"}, {"NC", "NF300", "ACO FORTE", "4"}}, "14",
       {{"PV", "", "OFICINA SILVA", "2"}, {"OS", "", "MECANICA LIMA", "1"}}, "3"},
      {"10 comprados e 3 devolvidos: entrada 7; o pedido de estoque médio não sai", true, "01/03/2026",
       "15/03/2026", {{"NC", "NF100", "PECAS BAHIA", "10"}, {"DE", "NF100", "PECAS BAHIA", "3"}}, "7",
       {{"PV", "", "OFICINA SILVA", "2"}, {"OS", "", "MECANICA LIMA", "1"}}, "3"},
      {"os dois limites do período entram", true, "05/03/2026", "06/03/2026",
       {{"NC", "NF100", "PECAS BAHIA", "10"}}, "10", {{"PV", "", "OFICINA SILVA", "2"}}, "2"},
      {"sem movimento no período: listas vazias e totais 0", true, "01/01/2026", "31/01/2026", {}, "0", {}, "0"},
  };
  // The returns go in once and remain for the cases that follow, so the case without returns has
  // to stay first in the table.
  bool criadas = false;
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.Descricao);
    if (c.ComDevolucoes && !criadas) {
      Devolve("NF100", 1, QDate(2026, 3, 12), 1, "3");
      // A return of product 2, which must not lower the total of product 1.
      Devolve("NF900", 2, QDate(2026, 3, 12), 2, "1");  // another product
      criadas = true;
    }
    TFrmRelProdutoEspecifico f(&db.connection());
    // Product and period are both required by the search, so they are set before LocalizarClick.
    f.EscolheProduto(1);
    Periodo(f, c.Inicio, c.Fim);
    ASSERT_TRUE(f.LocalizarClick());
    EXPECT_EQ(Linhas(f.Tb_Entrada, "TIPO", "NUMNOTA", "FORNECEDOR", "QUANTENTRADA"), c.Entradas);
    // The exits' document is the order's or the service order's own number.
    std::vector<TLinha> saidas = Linhas(f.Tb_Saida, "TIPO", "CDPEDIDOVENDA", "NOMECLIENTE", "QUANTSAIDA");
    // These numbers come from the shared counter and would change with any insert added to SetUp,
    // so they are cleared before the rows are compared.
    for (TLinha& l : saidas) l.Documento.clear();
    EXPECT_EQ(saidas, c.Saidas);
    EXPECT_EQ(f.Pn_TotalEntrada->text(), c.TotalEntrada);
    EXPECT_EQ(f.Pn_TotalSaida->text(), c.TotalSaida);
  }
}

// Each case must fail in the same way: one warning, both lists left closed, and a print attempt
// refused with a second warning and no document.
TEST_F(MovimentoProduto, EntradaErradaNaoCarregaNada) {
  struct Caso {
    bool Acabado;
    int Produto;  // 0: none chosen
    const char *Inicio, *Fim, *Mensagem;
  };
  // An untouched date mask, "  /  /    ", counts as a blank date. The two forms word the
  // missing-data message differently: the finished-product one mentions only the dates, even when
  // it is the product that is missing.
  const std::vector<Caso> casos{
      {false, 0, "01/03/2026", "15/03/2026", "Digite a data [Inicial],[Final],[Produto]"},
      {false, 1, "", "15/03/2026", "Digite a data [Inicial],[Final],[Produto]"},
      {false, 1, "01/03/2026", "  /  /    ", "Digite a data [Inicial],[Final],[Produto]"},
      {true, 1, "01/03/2026", "", "Digite a data [Inicial] e [Final]"},
      {true, 0, "01/03/2026", "15/03/2026", "Digite a data [Inicial] e [Final]"},
      {false, 1, "31/02/2026", "15/03/2026", "Data inválida!"},
      {true, 1, "16/03/2026", "15/03/2026", "A data inicial é maior que a data final!"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.Mensagem);
    // Held by the common base class, so that both forms go through exactly the same steps.
    std::unique_ptr<TFrmRelEntradaSaida> f;
    if (c.Acabado)
      f = std::make_unique<TFrmRelProdutoEspecificoAcabado>(&db.connection());
    else
      f = std::make_unique<TFrmRelProdutoEspecifico>(&db.connection());
    // Product 0 skips the choice and leaves the box as the form opened it.
    if (c.Produto) f->EscolheProduto(c.Produto);
    Periodo(*f, c.Inicio, c.Fim);
    ScriptedDialogs caixas;
    // The first warning belongs to the search and the second to the print attempt, in that order.
    caixas.expectWarning().expectWarning();
    EXPECT_FALSE(f->LocalizarClick());
    EXPECT_FALSE(f->Tb_Entrada.Active());
    EXPECT_FALSE(f->Tb_Saida.Active());
    f->ImprimirClick();
    // An ASSERT, because the lines below index both messages.
    ASSERT_EQ(caixas.count(), 2);
    EXPECT_EQ(caixas.shown()[0].text, QString::fromUtf8(c.Mensagem));
    EXPECT_EQ(caixas.shown()[1].text, "Não é possível Imprimir. Verifique os dados Selecionados !!");
    EXPECT_TRUE(impressos.empty());
  }
}

TEST_F(MovimentoProduto, ListasSoDeLeituraEProdutosHabilitados) {
  TFrmRelProdutoEspecifico f(&db.connection());
  // The disabled product 5 is not offered.
  f.LKP_PRODUTO->setKeyValue(plat::Value(5));
  EXPECT_EQ(f.LKP_PRODUTO->currentIndex(), -1);
  f.EscolheProduto(1);
  EXPECT_TRUE(f.LKP_PRODUTO->currentText().startsWith("CHAVE DE FENDA"));
  Periodo(f, "01/03/2026", "15/03/2026");
  ASSERT_TRUE(f.LocalizarClick());
  const int antes = f.Tb_Saida.RecordCount();
  // The attempt to add a row must be ignored without an exception: the count stays the same and
  // the list remains in browse state.
  f.Tb_Saida.Append();
  EXPECT_EQ(f.Tb_Saida.RecordCount(), antes);
  EXPECT_EQ(f.Tb_Saida.State(), plat::DataSetState::Browse);
}

TEST_F(MovimentoProduto, ImpressaoDoProdutoEspecifico) {
  // Entered before the search, so that the printout has both kinds of entry row, NC and DE, and a
  // total of 10 - 3 = 7.
  Devolve("NF100", 1, QDate(2026, 3, 12), 1, "3");
  TFrmRelProdutoEspecifico f(&db.connection());
  f.EscolheProduto(1);
  Periodo(f, "01/03/2026", "15/03/2026");
  ASSERT_TRUE(f.LocalizarClick());
  f.ImprimirClick();
  ASSERT_EQ(impressos.size(), 1u);
  const QString t = TextoDoPdf(impressos[0]);
  // Both sides are simplified, which reduces each run of blanks to one space; otherwise the match
  // would depend on how the PDF text spaces its columns.
  for (const char* s : {"AUTO PECAS NORTE LTDA", "RELATORIO DE ENTRADA/SAIDA DE PRODUTO ESPECIFICO",
                        "PRODUTO: CHAVE DE FENDA   Nº ORIGINAL: CF-10", "PERIODO: 01/03/2026 A 15/03/2026",
                        "QUANT ENTRADA", "CD CLI", "QUANT SAIDA", "TOTAL ENTRADA:  7", "TOTAL SAIDA:  3",
                        "MECANICA LIMA"})
    EXPECT_TRUE(t.simplified().contains(QString::fromUtf8(s).simplified())) << s << "\n" << t.toStdString();
  // An entry row: date, document, supplier, quantity and kind on one line.
  const QRegularExpression linha(QStringLiteral("12/03/2026\\s+NF100\\s+PECAS BAHIA\\s+3\\s+DE"));
  EXPECT_TRUE(t.contains(linha)) << t.toStdString();
}

// Product 4 has 20 + 5 = 25 in result 1 and 2.5 in result 2, dated on the last day of the period.
// Result 3, of the day after, has 100, so a wrong limit would show clearly in the total. On the
// load, order 901 adds up to 3 + 1 = 4 and 902 has 6; 903 carries product 3 and stays out.
TEST_F(MovimentoProduto, ProdutoAcabadoResultadosContraCargas) {
  for (const char* sql : {
           "INSERT INTO RESULTADOPRODUCAO (CDRESULTADOPROD, DATA, CDRESPONSAVEL) VALUES (1, '2026-03-03', 1)",
           "INSERT INTO ITENSRESULTADOPROD (CDITEMRESULTADOPROD, CDRESULTADOPROD, CDPRODUTO, QUANT) VALUES (1, 1, 4, 20)",
           "INSERT INTO ITENSRESULTADOPROD (CDITEMRESULTADOPROD, CDRESULTADOPROD, CDPRODUTO, QUANT) VALUES (2, 1, 4, 5)",
           "INSERT INTO ITENSRESULTADOPROD (CDITEMRESULTADOPROD, CDRESULTADOPROD, CDPRODUTO, QUANT) VALUES (3, 1, 3, 7)",
           "INSERT INTO RESULTADOPRODUCAO (CDRESULTADOPROD, DATA, CDRESPONSAVEL) VALUES (2, '2026-03-15', 1)",
           "INSERT INTO ITENSRESULTADOPROD (CDITEMRESULTADOPROD, CDRESULTADOPROD, CDPRODUTO, QUANT) VALUES (4, 2, 4, 2.5)",
           "INSERT INTO RESULTADOPRODUCAO (CDRESULTADOPROD, DATA, CDRESPONSAVEL) VALUES (3, '2026-03-16', 1)",
           "INSERT INTO ITENSRESULTADOPROD (CDITEMRESULTADOPROD, CDRESULTADOPROD, CDPRODUTO, QUANT) VALUES (5, 3, 4, 100)",
           "INSERT INTO CARGASAIDA (CDCARGASAIDA, DATA, CDRESPONSAVEL, CDCONFERENTE, NUM_CARGA) "
           "VALUES (1, '2026-03-10', 2, 1, 55)",
           "INSERT INTO ITENSCARGASAIDA (CDITENSCARGASAIDA, CDCARGASAIDA, CDPEDIDOVENDA, CDPRODUTO, QUANT) "
           "VALUES (1, 1, 901, 4, 3)",
           "INSERT INTO ITENSCARGASAIDA (CDITENSCARGASAIDA, CDCARGASAIDA, CDPEDIDOVENDA, CDPRODUTO, QUANT) "
           "VALUES (2, 1, 901, 4, 1)",
           "INSERT INTO ITENSCARGASAIDA (CDITENSCARGASAIDA, CDCARGASAIDA, CDPEDIDOVENDA, CDPRODUTO, QUANT) "
           "VALUES (3, 1, 902, 4, 6)",
           "INSERT INTO ITENSCARGASAIDA (CDITENSCARGASAIDA, CDCARGASAIDA, CDPEDIDOVENDA, CDPRODUTO, QUANT) "
           "VALUES (4, 1, 903, 3, 6)",
       })
    db->execute(sql);
  TFrmRelProdutoEspecificoAcabado f(&db.connection());
  f.EscolheProduto(4);
  Periodo(f, "01/03/2026", "15/03/2026");
  ASSERT_TRUE(f.LocalizarClick());
  // There is no kind column in these lists, so nullptr is passed and the expected kind is empty.
  // The two items of result 1 come as one row.
  EXPECT_EQ(Linhas(f.Tb_Entrada, nullptr, "CDRESULTADOPROD", "RESPONSAVEL", "QUANTENTRADA"),
            (std::vector<TLinha>{{"", "1", "JOAO PRODUCAO", "25"}, {"", "2", "JOAO PRODUCAO", "2,5"}}));
  // One exit row per load and sales order.
  EXPECT_EQ(Linhas(f.Tb_Saida, nullptr, "CDPEDIDOVENDA", "RESPONSAVEL", "QUANTSAIDA"),
            (std::vector<TLinha>{{"", "901", "MARIA EXPEDICAO", "4"}, {"", "902", "MARIA EXPEDICAO", "6"}}));
  // 25 + 2.5, shown with a decimal comma; the exits below are 4 + 6.
  EXPECT_EQ(f.Pn_TotalEntrada->text(), "27,5");
  EXPECT_EQ(f.Pn_TotalSaida->text(), "10");
  f.ImprimirClick();
  ASSERT_EQ(impressos.size(), 1u);
  const QString t = TextoDoPdf(impressos[0]);
  for (const char* s : {"RELATORIO DE ENTRADA/SAIDA DE PRODUTO ESPECIFICO ACABADO", "PRODUTO: FILTRO DE AR",
                        "CÓD.RESULT", "Nº CARGA", "TOTAL ENTRADA:  27,5", "TOTAL SAIDA:  10"})
    EXPECT_TRUE(t.simplified().contains(QString::fromUtf8(s).simplified())) << s << "\n" << t.toStdString();
  // The printed row carries the load's number, 55, and not its key, 1. The quantity 4 is the sum
  // for order 901.
  EXPECT_TRUE(t.contains(QRegularExpression(QStringLiteral("10/03/2026\\s+55\\s+MARIA EXPEDICAO\\s+4")))) << t.toStdString();
}

// One row of the bought-products list. The kind is part of the comparison because the same product
// can have one row for purchases and another for returns.
struct TComprado {
  int Produto;
  QString Tipo, Quant;
  bool operator==(const TComprado&) const = default;
};
// Lets gtest print readable rows on a failure, as the one for TLinha does.
void PrintTo(const TComprado& c, std::ostream* os) {
  *os << "{" << c.Produto << "," << c.Tipo.toStdString() << "," << c.Quant.toStdString() << "}";
}
// Keeps the order of the list, so the comparisons also check the sorting by description and kind.
// Like Linhas, it leaves the cursor past the last row.
std::vector<TComprado> Comprados(plat::ClientDataSet& ds) {
  std::vector<TComprado> v;
  for (ds.First(); !ds.Eof(); ds.Next())
    v.push_back({ds.FieldByName("CDPRODUTO").AsInteger(), ds.FieldByName("TIPO").AsString().trimmed(),
                 ds.FieldByName("QUANTENTRADA").DisplayText()});
  return v;
}

TEST_F(MovimentoProduto, CompradosDepoisDoInventario) {
  {
    // No stock count: the two-line message, an empty list, and the print refused.
    ScriptedDialogs caixas;
    // The script must exist before the form is built, because the first warning is raised by the
    // constructor itself; the second comes from the print attempt.
    caixas.expectWarning().expectWarning();
    TFrmRelProd_compradosDepoisInventario f(&db.connection());
    EXPECT_FALSE(f.Tb_Produtos.Active());
    f.ImprimirClick();
    ASSERT_EQ(caixas.count(), 2);
    EXPECT_EQ(caixas.shown()[0].text,
              "Não existe balanço criado!\nEste relatório só é exibido após a criação de um balanço (inventário).");
    EXPECT_EQ(caixas.shown()[1].text, "Não é possível Imprimir. Verifique os dados Selecionados !!");
  }
  for (const char* sql : {
           // An older count, and the last one, begun on 06/03 (its date the day after).
           "INSERT INTO INVENTARIO (CDINVENTARIO, DATA, HORA, DATAGERACAO) VALUES (1, '2026-01-10', '08:00', '2026-01-10')",
           "INSERT INTO INVENTARIO (CDINVENTARIO, DATA, HORA, DATAGERACAO) VALUES (2, '2026-03-07', '07:45:10', "
           "'2026-03-06')",
           "INSERT INTO ITENSINVENTARIO (CDITEMINVENTARIO, CDINVENTARIO, CDPRODUTO, CORRIGIDO) VALUES (1, 2, 1, 'S')",
           "INSERT INTO ITENSINVENTARIO (CDITEMINVENTARIO, CDINVENTARIO, CDPRODUTO, CORRIGIDO) VALUES (2, 2, 2, NULL)",
           "INSERT INTO ITENSINVENTARIO (CDITEMINVENTARIO, CDINVENTARIO, CDPRODUTO, CORRIGIDO) VALUES (3, 2, 4, 'N')",
           // In the older count product 3 is not corrected: it does not count for the last one.
           "INSERT INTO ITENSINVENTARIO (CDITEMINVENTARIO, CDINVENTARIO, CDPRODUTO, CORRIGIDO) VALUES (4, 1, 3, 'N')",
       })
    db->execute(sql);
  // The period starts at the generation date, 06/03, and not at the count's own date, 07/03. With
  // the latter, this purchase and NF400 would be lost.
  Compra("NF500", 1, QDate(2026, 3, 6), 4, "3");   // on the generation date: counted
  // The quantity is large on purpose: if the day before were let in, product 4 would show 53 and
  // not 3.
  Compra("NF501", 1, QDate(2026, 3, 5), 4, "50");  // the day before: not
  Compra("NF502", 2, QDate(2026, 3, 9), 3, "8");
  // Returned after the count began, so it is listed as a separate DE row and is not taken off the
  // 3 bought.
  Devolve("NF500", 1, QDate(2026, 3, 8), 4, "1");
  Devolve("NF777", 1, QDate(2026, 3, 1), 2, "1");  // before the count
  // Bought since the count: product 1 (NF300, 20/03), 2 (NF400, 06/03), 3 and 4.
  TFrmRelProd_compradosDepoisInventario f(&db.connection());
  // The labels must come from count 2, the last one, and not from the older count of January.
  EXPECT_EQ(f.Lb_DataGeracao->text(), "06/03/2026");
  EXPECT_EQ(f.Lb_Hora->text(), "07:45:10");
  EXPECT_EQ(f.Lb_Data->text(), "07/03/2026");
  EXPECT_TRUE(f.RB_Todos->isChecked());
  // The order is by description: ALICATE (2), CHAVE DE FENDA (1), then the two filters, with DE
  // before NC for product 4. Product 1 shows only the 4 of NF300, since NF100 entered on 05/03,
  // before the count began.
  const std::vector<TComprado> todos{{2, "NC", "9"}, {1, "NC", "4"}, {4, "DE", "1"}, {4, "NC", "3"}, {3, "NC", "8"}};
  EXPECT_EQ(Comprados(f.Tb_Produtos), todos);  // by description, then kind
  // The total counts rows, not distinct products: product 4 has two rows, so four products give 5.
  EXPECT_EQ(f.Pn_total->text(), " TOTAL DE PRODUTOS:  5");

  // Not corrected: product 1 is corrected, 3 is not in the last count; an empty mark is not corrected.
  f.RB_NaoCorrigidos->click();
  // The marks in the last count are 'S' for product 1, NULL for 2 and 'N' for 4. Product 3 has an
  // 'N' only in the older count, so it does not appear here.
  EXPECT_EQ(Comprados(f.Tb_Produtos), (std::vector<TComprado>{{2, "NC", "9"}, {4, "DE", "1"}, {4, "NC", "3"}}));
  EXPECT_EQ(f.Pn_total->text(), " TOTAL DE PRODUTOS:  3");
  f.ImprimirClick();
  ASSERT_EQ(impressos.size(), 1u);
  const QString t = TextoDoPdf(impressos[0]);
  for (const char* s : {"RELATORIO DE PRODUTOS COMPRADOS APÓS INVENTÁRIO", "INVENTÁRIO INICIADO: 06/03/2026   07:45:10",
                        "APENAS PRODUTOS NÃO CORRIGIDOS NO INVENTÁRIO", "QUANT ENTRADA", "TOTAL DE PRODUTOS:  3"})
    EXPECT_TRUE(t.simplified().contains(QString::fromUtf8(s).simplified())) << s << "\n" << t.toStdString();
  // Checks that the fields of one product come out next to each other and in the order of the
  // columns, which the separate text matches above cannot show.
  EXPECT_TRUE(t.contains(QRegularExpression(QStringLiteral("AL-20\\s+2\\s+ALICATE\\s+9\\s+A2\\s+NC")))) << t.toStdString();

  // Back to every product; a title click narrows the list and the count follows it.
  f.RB_Todos->click();
  EXPECT_EQ(f.Tb_Produtos.RecordCount(), 5);
  // The answers to the dialog are queued first, because a modal window holds up the call that
  // opens it: nothing after titleClicked could type into it.
  ModalScript modais;
  modais.then<TFrmDigitaBusca>([](TFrmDigitaBusca* d) {
    QTest::keyClicks(d->Edit_string, "FILTRO");
    QTest::keyClick(d->Edit_string, Qt::Key_Return);
  });
  f.Grid->titleClicked("DESCRICAO");
  // Zero pending steps proves that the title click really opened the search dialog and that the
  // script was used.
  EXPECT_EQ(modais.pending(), 0);
  // Three rows have FILTRO in the description: the DE and NC rows of product 4 and the one of
  // product 3.
  EXPECT_EQ(f.Tb_Produtos.RecordCount(), 3);
  EXPECT_EQ(f.Pn_total->text(), " TOTAL DE PRODUTOS:  3");
  EXPECT_EQ(f.ColunaBuscaAtiva, "DESCRICAO");
}

// Covers the list with no returns entered and a count that has no items. Of the purchases made in
// SetUp, NF400 of 06/03 and NF300 of 20/03 are listed, and NF100 of 05/03 is too early.
TEST_F(MovimentoProduto, CompradosSemDevolucoes) {
  db->execute("INSERT INTO INVENTARIO (CDINVENTARIO, DATA, HORA, DATAGERACAO) VALUES (2, '2026-03-07', '07:45', '2026-03-06')");
  TFrmRelProd_compradosDepoisInventario f(&db.connection());
  EXPECT_EQ(Comprados(f.Tb_Produtos), (std::vector<TComprado>{{2, "NC", "9"}, {1, "NC", "4"}}));
  f.RB_NaoCorrigidos->click();
  // The count has no items, so no product is marked as not corrected: the list is empty but the
  // total still reads 0.
  EXPECT_TRUE(f.Tb_Produtos.IsEmpty());
  EXPECT_EQ(f.Pn_total->text(), " TOTAL DE PRODUTOS:  0");
}

// The windows opened from the main menu, over the main window's connection.
struct MovimentoProdutoMenu : TTesteDeCadastro<TFrmRelProdutoEspecifico> {
  void SetUp() override {
    InsereInventarioDeTeste(*db);
    // Without a stock count the window of bought products warns as soon as it is built, which
    // would interrupt the run through the menu.
    db->execute("INSERT INTO INVENTARIO (CDINVENTARIO, DATA, DATAGERACAO) VALUES (1, '2026-03-07', '2026-03-06')");
    IniciaPrincipal();
  }
};

TEST_F(MovimentoProdutoMenu, OMenuAbreCadaJanela) {
  // Set before the first menu item, because the windows work over this connection and not over the
  // one that inserted the data.
  principal->DB_Norvane = plat::Connection::attach(db.options());
  const struct {
    const char* item;
    const char* classe;
  } entradas[] = {{"Produto_Comprados_Inicio_Balanco", "TFrmRelProd_compradosDepoisInventario"},
                  {"Relatorio_Entrada_Saida_Produto_Especifico", "TFrmRelProdutoEspecifico"},
                  {"EntradaSaidaDeProdutoEspecificoAcabado", "TFrmRelProdutoEspecificoAcabado"},
                  {"Relatorio_PedidosOS_PorPlaca", "TFrmRelPedidosPlaca"},
                  {"Relatorios_Impostos_PISeCOFINS", "TFrmRelProdutosVendidos"}};
  // Each item must open a window of the class beside it; the table also covers two windows that
  // have no other test here.
  for (const auto& e : entradas) AbreEFechaPeloMenu(*principal, e.item, e.classe);
  principal->DB_Norvane.close();
}

}  // namespace
