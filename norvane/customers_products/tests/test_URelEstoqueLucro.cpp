// The product flow of a period on a real database: the sold quantities and values of sales orders
// and service orders of every state, the bought ones of purchase invoices by their entry date, both
// bounds inclusive, the profit at the current cost price (a loss negative), one product alone, the
// rows of an earlier run gone, and two workstations running their own periods at once, each reading
// its own rows. The five report windows over those documents: the period check, each report's
// rows and totals, the product filter and the title search with the totals following them, the
// printouts read back from their PDF, the exports read back with their lines, and the main menu
// opening each window.
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include "InventarioDeTeste.h"
#include "norvane/core/UBuscaNaGrade.h"
#include "norvane/core/UDigitaBusca.h"
#include "norvane/core/UExportaExcel.h"
#include "norvane/core/U_FabricaFormularios.h"
#include "norvane/core/tests/CadastroDeTeste.h"
#include "norvane/customers_products/UFiltroProduto.h"
#include "norvane/customers_products/URelEstoquePeriodo.h"
#include "norvane/customers_products/U_Listagens.h"
#include "platform/data/Field.h"
#include "platform/db/testing/TestDatabase.h"
#include "platform/sys/Clock.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/testing/ModalScript.h"
#include "platform/ui/testing/ScriptedDialogs.h"

using plat::test::ModalScript;
using plat::test::ScriptedDialogs;

using plat::Decimal;

namespace {

struct SomaProduto : ::testing::Test {
  plat::test::TestDatabase db;
  int proximo = 500;

  void SetUp() override {
    InsereInventarioDeTeste(*db);
    Pedido(QDate(2026, 3, 10), 1, 2, 18);   // on the end date of the first period
    Pedido(QDate(2026, 3, 4), 2, 1, 10);    // below its cost price of 12
    Ordem(QDate(2026, 3, 5), 1, 1, 9);
    Ordem(QDate(2026, 3, 15), 4, 3, 42);
    Pedido(QDate(2026, 2, 28), 1, 7, 63);   // before the period
    Compra(QDate(2026, 3, 1), 1, 5, Decimal::fromString("22.50"));
    Compra(QDate(2026, 3, 12), 3, 4, 20);
  }
  void Pedido(QDate data, int produto, int quant, Decimal valor) {
    const int p = ++proximo;
    db->execute("INSERT INTO PEDIDOVENDA (CDPEDIDOVENDA, DATA, EFETIVADO) VALUES (:P, :D, 'N')", {{"P", p}, {"D", data}});
    db->execute("INSERT INTO ITENSPEDIDOVENDA (CDITEMPEDIDOVENDA, CDPEDIDOVENDA, CDPRODUTO, QUANTIDADE, VALORCDESC) "
                "VALUES (:P, :P, :C, :Q, :V)",
                {{"P", p}, {"C", produto}, {"Q", quant}, {"V", valor}});
  }
  void Ordem(QDate data, int produto, int quant, Decimal valor) {
    const int p = ++proximo;
    db->execute("INSERT INTO ORDEMSERVICO (CDORDEMSERVICO, DATA) VALUES (:P, :D)", {{"P", p}, {"D", data}});
    db->execute("INSERT INTO ITENSORDEMSERVICO (CDITEMORDEMSERVICO, CDORDEMSERVICO, CDPRODUTO, QUANTIDADE, VALORCDESC) "
                "VALUES (:P, :P, :C, :Q, :V)",
                {{"P", p}, {"C", produto}, {"Q", quant}, {"V", valor}});
  }
  void Compra(QDate entrada, int produto, int quant, Decimal valor) {
    const int p = ++proximo;
    db->execute("INSERT INTO NOTACOMPRA (CDNOTACOMPRA, DTENTRADANOTA) VALUES (:P, :D)", {{"P", p}, {"D", entrada}});
    db->execute("INSERT INTO ITENSNOTACOMPRA (CDITENSNOTACOMPRA, CDNOTACOMPRA, CDPRODUTO, QUANT, VALORTOTAL) "
                "VALUES (:P, :P, :C, :Q, :V)",
                {{"P", p}, {"C", produto}, {"Q", quant}, {"V", valor}});
  }
  static void Executa(plat::Connection& c, QDate inicio, int produto, QDate fim) {
    c.execute("EXECUTE PROCEDURE PROC_RELSOMAPRODUTO(:PDTINICIAL, :PCDPRODUTO, :PDTFINAL)",
              {{"PDTINICIAL", inicio}, {"PCDPRODUTO", produto}, {"PDTFINAL", fim}});
  }
  // "code qv vv qc vc lucro" per row, by product.
  static std::vector<QString> Linhas(plat::Connection& c) {
    std::vector<QString> v;
    for (const auto& r : c.query("SELECT CDPRODUTO, QUANTIDADEVENDA, VALORTOTALVENDIDO, QUANTIDADECOMPRA, "
                                 "VALORTOTALCOMPRADO, LUCRO, NUMORIGINAL, CDGRUPO1 FROM RELATORIOSOMAPRODUTO ORDER BY 1")) {
      QStringList l;
      for (std::size_t i = 0; i < r.size(); ++i) l << r[i].asString();
      v.push_back(l.join(' '));
    }
    return v;
  }
};

TEST_F(SomaProduto, SoldBoughtAndProfitOfThePeriod) {
  Executa(*db, QDate(2026, 3, 1), 0, QDate(2026, 3, 10));
  EXPECT_EQ(Linhas(*db), (std::vector<QString>{"1 3 27 5 22.5 13.5 CF-10 1",
                                               "2 1 10 0 0 -2 AL-20 1"}));
  // One product alone; the rows of the run before are gone.
  Executa(*db, QDate(2026, 3, 1), 4, QDate(2026, 3, 31));
  EXPECT_EQ(Linhas(*db), (std::vector<QString>{"4 3 42 0 0 18 FO-31 2"}));
  // The profit follows today's cost price, also for a past period.
  db->execute("UPDATE PRODUTO SET PRECOCUSTO = 10 WHERE CDPRODUTO = 4");
  Executa(*db, QDate(2026, 3, 1), 0, QDate(2026, 3, 31));
  EXPECT_EQ(Linhas(*db).at(3), QStringLiteral("4 3 42 0 0 12 FO-31 2"));
  // A period without movement leaves no row.
  Executa(*db, QDate(2025, 1, 1), 0, QDate(2025, 1, 31));
  EXPECT_TRUE(Linhas(*db).empty());
}

TEST_F(SomaProduto, EachWorkstationReadsItsOwnRun) {
  plat::Connection outra = plat::Connection::attach(db.options());
  Executa(*db, QDate(2026, 3, 1), 0, QDate(2026, 3, 10));
  Executa(outra, QDate(2026, 3, 11), 0, QDate(2026, 3, 20));
  EXPECT_EQ(Linhas(outra), (std::vector<QString>{"3 0 0 4 20 0 FO-30 2",
                                                 "4 3 42 0 0 18 FO-31 2"}));
  const auto minhas = Linhas(*db);
  ASSERT_EQ(minhas.size(), 2u);
  EXPECT_TRUE(minhas[0].startsWith("1 ") && minhas[1].startsWith("2 "));
}

// The report windows over the same documents, with a customer, a salesman, weights and a company.
struct RelPeriodo : SomaProduto {
  std::vector<plat::LayoutDocument> impressos;
  void SetUp() override {
    plat::Clock::set(QDate(2026, 3, 20), QTime(9, 30));
    SomaProduto::SetUp();
    for (const char* sql : {
             "UPDATE EMPRESA SET RAZAOSOCIAL = 'AUTO PECAS NORTE LTDA', NOMEFANTASIA = 'AUTO NORTE'",
             "UPDATE PRODUTO SET PESOBRUTO = 1.5, PESOLIQ = 1.2, MARCA = 'GEDORE' WHERE CDPRODUTO = 1",
             "INSERT INTO CLIENTE (CDCLIENTE, NOME, CIDADE) VALUES (1, 'OFICINA SILVA', 'MARABA')",
             "INSERT INTO FUNCIONARIO (CDFUNC, NOME) VALUES (7, 'VENDEDOR UM')",
             "UPDATE PEDIDOVENDA SET CDCLIENTE = 1, NOMECLIENTE = 'OFICINA SILVA', CDFUNC = 7",
             "INSERT INTO PEDIDOVENDA (CDPEDIDOVENDA, DATA, NOMECLIENTE) VALUES (900, '2026-03-06', 'SEM ITENS')",
         })
      db->execute(sql);
    FiltroProdutoEscolhido.Limpa();
    TextoFiltroProdutoEscolhido.clear();
    FiltroProdutoDefinido = 0;
    DefineDestinoImpressao([this](const QString&, const plat::LayoutDocument& d, bool) { impressos.push_back(d); });
  }
  void TearDown() override {
    DefineDestinoImpressao({});
    plat::Clock::reset();
  }
  static bool Busca(TFrmRelEstoquePeriodo& f, const char* De, const char* Ate) {
    f.edit_DTINICIAL->setText(QString::fromLatin1(De));
    f.EDIT_DTFINAL->setText(QString::fromLatin1(Ate));
    return f.bt_buscarClick();
  }
  static std::vector<QString> Coluna(plat::ClientDataSet& l, const char* Campo) {
    std::vector<QString> v;
    for (l.First(); !l.Eof(); l.Next()) v.push_back(l.FieldByName(QString::fromLatin1(Campo)).AsString());
    return v;
  }
};

TEST_F(RelPeriodo, APeriodIsAskedBeforeAnythingRuns) {
  TFrmRelEstoqueLucro f(&db.connection());
  ScriptedDialogs caixas;
  caixas.expectWarning().expectWarning().expectWarning();
  EXPECT_FALSE(Busca(f, "01/03/2026", ""));
  EXPECT_FALSE(Busca(f, "31/02/2026", "10/03/2026"));
  EXPECT_FALSE(Busca(f, "10/03/2026", "01/03/2026"));
  ASSERT_EQ(caixas.count(), 3);
  EXPECT_EQ(caixas.shown()[0].text, "Digite a data [Inicial,Final]");
  EXPECT_FALSE(f.Tb_Relatorio.Active());
  EXPECT_TRUE(db->query("SELECT 1 FROM RELATORIOSOMAPRODUTO").empty());
  // Print, export and filter without rows.
  ScriptedDialogs avisos;
  avisos.expectInformation().expectInformation();
  f.ImprimirClick();
  f.ExportarClick();
  f.Bt_FiltroClick();
  ASSERT_EQ(avisos.count(), 2);
  EXPECT_EQ(avisos.shown()[0].text, "Não é possivel Imprimir Verifique os dados Selecionados !!");
  EXPECT_EQ(avisos.shown()[1].text, "Não Existe Itens para Exportar!");
  EXPECT_TRUE(impressos.empty());
}

TEST_F(RelPeriodo, ProfitWithItsTotalsFilterSearchPrintAndExport) {
  TFrmRelEstoqueLucro f(&db.connection());
  ASSERT_TRUE(Busca(f, "01/03/2026", "10/03/2026"));
  EXPECT_EQ(Coluna(f.Tb_Relatorio, "NUMORIGINAL"), (std::vector<QString>{"AL-20", "CF-10"}));
  EXPECT_EQ(f.Pn_Compra->text(), "QNT = 5           VALOR R$ 22,50");
  EXPECT_EQ(f.Pn_Venda->text(), "QNT = 4           VALOR R$ 37,00");
  EXPECT_EQ(f.Pn_Lucro->text(), " VALOR    R$ 11,50");
  EXPECT_EQ(f.Tb_Relatorio.FieldByName("LUCRO").DisplayText(), "13,50");

  // A title search hides a row: the totals and the printout cover the listed row only.
  {
    ModalScript modais;
    modais.then<TFrmDigitaBusca>([](TFrmDigitaBusca* d) {
      QTest::keyClicks(d->Edit_string, "ALICATE");
      QTest::keyClick(d->Edit_string, Qt::Key_Return);
    });
    f.GRID->titleClicked("DESCRICAO");
    EXPECT_EQ(modais.pending(), 0);
  }
  EXPECT_EQ(Coluna(f.Tb_Relatorio, "NUMORIGINAL"), std::vector<QString>{"AL-20"});
  EXPECT_EQ(f.Pn_Lucro->text(), " VALOR    R$ -2,00");
  f.ImprimirClick();
  ASSERT_EQ(impressos.size(), 1u);
  const QString t = TextoDoPdf(impressos[0]).simplified();
  for (const char* s : {"RELATÓRIO DE FLUXO PRODUTOS / LUCRO", "DATA INICIAL: 01/03/2026", "DATA FINAL: 10/03/2026",
                        "ALICATE", "LUCRO VLR: -2,00"})
    EXPECT_TRUE(t.contains(QString::fromUtf8(s))) << s << "\n" << t.toStdString();
  EXPECT_FALSE(t.contains(QStringLiteral("CHAVE DE FENDA")));

  // The product filter over a wider period: the products of one group, kept on a new search.
  EXPECT_TRUE(Busca(f, "01/03/2026", "31/03/2026"));
  {
    ModalScript modais;
    FiltraPorGrupo(modais, "PEÇAS");
    f.Bt_FiltroClick();
  }
  // (In the order of the search column, the description.)
  EXPECT_EQ(Coluna(f.Tb_Relatorio, "NUMORIGINAL"), (std::vector<QString>{"FO-31", "FO-30"}));
  EXPECT_EQ(f.Pn_Lucro->text(), " VALOR    R$ 18,00");
  EXPECT_TRUE(Busca(f, "01/03/2026", "31/03/2026"));
  EXPECT_EQ(f.Tb_Relatorio.RecordCount(), 2);

  EXPECT_EQ(f.TituloExportacao(), "FLUXO DE PRODUTOS / LUCRO - 20/03/2026");
  QTemporaryDir pasta;
  GravaPlanilhaTitulo(f.Tb_Relatorio, f.ColunasExportacao(), f.TituloExportacao(), pasta.filePath("l.xlsx"));
  const QString textos = TextosDaPlanilha(pasta.filePath("l.xlsx"));
  for (const char* s : {"FLUXO DE PRODUTOS / LUCRO - 20/03/2026", "FILTRO DE AR", "FILTROS", "PRODUTO"})
    EXPECT_TRUE(textos.contains(QString::fromUtf8(s))) << s;
  EXPECT_FALSE(textos.contains(QStringLiteral("ALICATE")));
}

TEST_F(RelPeriodo, VolumeWithItsWeights) {
  TFrmRelEstoquePeso f(&db.connection());
  ASSERT_TRUE(Busca(f, "01/03/2026", "10/03/2026"));
  EXPECT_EQ(Coluna(f.Tb_Relatorio, "BRUTO"), (std::vector<QString>{"0", "4,5"}));
  EXPECT_EQ(f.Pn_PesoBruto->text(), "4,5 KG");
  EXPECT_EQ(f.Pn_PesoLiquido->text(), "3,6 KG");
  EXPECT_EQ(f.Pn_Venda->text(), "QNT = 4           VALOR = R$ 37,00");
  f.ImprimirClick();
  ASSERT_EQ(impressos.size(), 1u);
  const QString t = TextoDoPdf(impressos[0]).simplified();
  for (const char* s : {"RELATÓRIO DE VOLUME DE VENDAS", "P. BRUTO TOTAL", "CHAVE DE FENDA", "PESO BRUTO KG = 4,50"})
    EXPECT_TRUE(t.contains(QString::fromUtf8(s))) << s << "\n" << t.toStdString();
  EXPECT_EQ(f.TituloExportacao(), "VOLUME DE VENDAS - 20/03/2026");
  EXPECT_EQ(f.ColunasExportacao(), 8);
}

TEST_F(RelPeriodo, CostOfGoodsSoldAndBoughtAtTodaysCost) {
  TFrmRelEstoqueCustoVenda v(&db.connection());
  ASSERT_TRUE(Busca(v, "01/03/2026", "10/03/2026"));
  // Product 1 sold on an order and on a service order: two rows, both in the total (the orders'
  // rows first).
  EXPECT_EQ(Coluna(v.Tb_Relatorio, "CDPRODUTO"), (std::vector<QString>{"2", "1", "1"}));
  EXPECT_EQ(v.PN_TOTAL->text(), "R$ 25,50");
  db->execute("UPDATE PRODUTO SET PRECOCUSTO = 5 WHERE CDPRODUTO = 1");
  ASSERT_TRUE(v.bt_buscarClick());
  EXPECT_EQ(v.PN_TOTAL->text(), "R$ 27,00");
  v.ImprimirClick();
  ASSERT_EQ(impressos.size(), 1u);
  const QString t = TextoDoPdf(impressos[0]).simplified();
  for (const char* s : {"NORVANE - AUTO NORTE", "RELATÓRIO DE PREÇO DE CUSTO MERCADORIA VENDIDA",
                        "Início: 01/03/2026 Final: 10/03/2026", "ALICATE", "CUSTO TOTAL: R$ 27,00"})
    EXPECT_TRUE(t.contains(QString::fromUtf8(s))) << s << "\n" << t.toStdString();
  QTemporaryDir pasta;
  GravaPlanilha(v.Tb_Relatorio, v.ColunasExportacao(), v.TituloExportacao(), v.CabecalhoExportacao(), 1,
                v.RodapeExportacao(), 1, pasta.filePath("v.xlsx"));
  const QString textos = TextosDaPlanilha(pasta.filePath("v.xlsx"));
  for (const char* s : {"Preço de Custo Mercadorias Vendidas", "Inicio: 01/03/2026 Final: 10/03/2026",
                        "Custo Total: R$ 27,00", "GEDORE"})
    EXPECT_TRUE(textos.contains(QString::fromUtf8(s))) << s;

  TFrmRelEstoqueCustoCompra c(&db.connection());
  ASSERT_TRUE(Busca(c, "01/03/2026", "12/03/2026"));  // the entry on the end date included
  EXPECT_EQ(Coluna(c.Tb_Relatorio, "CDPRODUTO"), (std::vector<QString>{"1", "3"}));
  EXPECT_EQ(c.PN_TOTAL->text(), "R$ 25,00");
  EXPECT_EQ(c.Tb_Relatorio.Fields(7).FieldName(), "MARCA");
  EXPECT_EQ(c.TituloExportacao(), "Preço de Custo Mercadorias Compradas");
  // A period without movement: empty, zero, and the messages.
  ASSERT_TRUE(Busca(c, "01/01/2025", "31/01/2025"));
  EXPECT_EQ(c.PN_TOTAL->text(), "R$ 0,00");
  ScriptedDialogs avisos;
  avisos.expectInformation().expectInformation();
  c.ImprimirClick();
  c.ExportarClick();
  EXPECT_EQ(avisos.shown()[0].text, "Não é possível Imprimir Verifique os dados Selecionados !!");
}

TEST_F(RelPeriodo, SalesByItemOneRowPerLineOfEveryOrder) {
  TFrmRelEstoqueVendaPorItem f(&db.connection());
  EXPECT_EQ(f.Bt_Imprimir, nullptr);
  ASSERT_TRUE(Busca(f, "01/03/2026", "10/03/2026"));
  EXPECT_EQ(Coluna(f.Tb_Relatorio, "CDPEDIDOVENDA"), (std::vector<QString>{"502", "900", "501"}));
  EXPECT_EQ(Coluna(f.Tb_Relatorio, "CDPRODUTO"), (std::vector<QString>{"2", "", "1"}));
  f.Tb_Relatorio.First();
  EXPECT_EQ(f.Tb_Relatorio.FieldByName("CIDADE").AsString(), "MARABA");
  EXPECT_EQ(f.Tb_Relatorio.FieldByName("NOME").AsString(), "VENDEDOR UM");
  EXPECT_EQ(f.TituloExportacao(), "Relatório de Venda por Item");
  EXPECT_EQ(f.CabecalhoExportacao(), QStringList{"Inicio: 01/03/2026 Final: 10/03/2026"});
  EXPECT_TRUE(f.RodapeExportacao().isEmpty());
  // The product filter over the lines by the product's catalogue codes: the line without a product
  // goes with it.
  EXPECT_TRUE(Busca(f, "01/03/2026", "31/03/2026"));
  {
    ModalScript modais;
    FiltraPorGrupo(modais, "FERRAMENTAS");
    f.Bt_FiltroClick();
  }
  EXPECT_EQ(Coluna(f.Tb_Relatorio, "CDPEDIDOVENDA"), (std::vector<QString>{"502", "501"}));
  ScriptedDialogs avisos;
  avisos.expectInformation();
  ASSERT_TRUE(Busca(f, "01/01/2025", "31/01/2025"));
  f.ExportarClick();
  EXPECT_EQ(avisos.shown()[0].text, "Não Existem Itens para Exportar!");
}

// The windows opened from the main menu, over the main window's connection.
struct RelPeriodoMenu : TTesteDeCadastro<TFrmRelEstoqueLucro> {
  void SetUp() override {
    db->execute("UPDATE CONFIGUSA SET VER = 'S' WHERE NOMECAMPO = 'Relatorios_estoque_Grids_Basicas'");
    IniciaPrincipal();
  }
};

TEST_F(RelPeriodoMenu, TheProfitReportShowsTheBasicColumnsWhenSwitchedOn) {
  principal->DB_Norvane = plat::Connection::attach(db.options());
  principal->tb_configusa.Close();
  principal->tb_configusa.Open();
  TFrmRelEstoqueLucro f(&db.connection());
  EXPECT_FALSE(f.GRID->isVisibleTo(&f));
  EXPECT_TRUE(f.Grid1->isVisibleTo(&f));
  EXPECT_FALSE(f.Grid1->columnFields().contains(QStringLiteral("FAMILIA")));
  EXPECT_TRUE(f.GRID->columnFields().contains(QStringLiteral("FAMILIA")));
  principal->tb_configusa.Close();
  principal->DB_Norvane.close();
}

TEST_F(RelPeriodoMenu, OMenuAbreCadaJanela) {
  principal->DB_Norvane = plat::Connection::attach(db.options());
  const struct {
    const char* item;
    const char* classe;
  } entradas[] = {{"Relatorios_Estoque_Lucro", "TFrmRelEstoqueLucro"},
                  {"Relatorio_VolumedeVendas", "TFrmRelEstoquePeso"},
                  {"Relatorios_Estoque_Item", "TFrmRelEstoqueVendaPorItem"},
                  {"Relatorio_Estoque_PrecoCustoMercVendida", "TFrmRelEstoqueCustoVenda"},
                  {"Relatorio_Estoque_PrecoCustoMercComprada", "TFrmRelEstoqueCustoCompra"}};
  for (const auto& e : entradas) AbreEFechaPeloMenu(*principal, e.item, e.classe);
  principal->DB_Norvane.close();
}

}  // namespace
