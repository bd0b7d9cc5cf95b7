// The orders and service orders of a plate on a real database: the searches by plate and period,
// by period alone and by plate alone (one date only), the message with nothing typed, the PLACA
// column left out while a plate is searched, the totals following a title search with its filter
// line, the pop-up items enabled by the lists, the printout read back from its PDF, and the listed
// order and service order opened in their own windows.
#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

#include <QCoreApplication>

#include "InventarioDeTeste.h"
#include "norvane/core/USplash.h"
#include "norvane/core/U_FabricaFormularios.h"
#include "norvane/core/U_Globais.h"
#include "norvane/core/U_Principal.h"
#include "norvane/core/tests/PastaDeTeste.h"
#include "norvane/sales/UPedidoVenda.h"
#include "norvane/service_orders/UOrdemServico.h"
#include "platform/ui/PageControl.h"
#include "norvane/core/UDigitaBusca.h"
#include "norvane/customers_products/URelPedidosPlaca.h"
#include "norvane/customers_products/U_Listagens.h"
#include "platform/data/Field.h"
#include "platform/db/testing/TestDatabase.h"
#include "platform/sys/Clock.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/testing/ModalScript.h"
#include "platform/ui/testing/ScriptedDialogs.h"

using plat::Decimal;
using plat::test::ModalScript;
using plat::test::ScriptedDialogs;

namespace {

// Seeds a throwaway database with a few orders and service orders, drives the plate report form
// through its fields, buttons and actions, and compares lists, totals and printouts with
// hand-worked values. The first fixture builds the form directly on the test connection and
// captures printouts in memory, so its tests need no main window. The second starts a whole main
// window on the same kind of database, because opening a listed document goes through the form
// factory. Both pin the clock and change process-wide state in SetUp, which TearDown has to put
// back before the next test runs.
struct PedidosPlaca : ::testing::Test {
  plat::test::TestDatabase db;
  std::vector<plat::LayoutDocument> impressos;

  void SetUp() override {
    plat::Clock::set(QDate(2026, 3, 20), QTime(9, 30));
    // The documents inserted below refer to these rows by code: payment form 1, customers 7 and 8,
    // employee 1. The joined names checked later come from here.
    for (const char* sql : {
             "UPDATE EMPRESA SET RAZAOSOCIAL = 'AUTO PECAS NORTE LTDA', NOMEFANTASIA = 'NORTE PECAS'",
             "INSERT INTO FORMAPAG (CDFORMAPAG, DESCRICAO, TIPO) VALUES (1, 'DINHEIRO', 'D')",
             "INSERT INTO CLIENTE (CDCLIENTE, NOME) VALUES (7, 'OFICINA SILVA')",
             "INSERT INTO CLIENTE (CDCLIENTE, NOME) VALUES (8, 'MECANICA LIMA')",
             "INSERT INTO FUNCIONARIO (CDFUNC, NOME) VALUES (1, 'JOAO VENDEDOR')",
         })
      db->execute(sql);
    // Each row serves one boundary. Order 11 lies on the first day of the period-only search, 12
    // falls before March, 13 has another plate, and 14 matches plate and date but is not
    // EFETIVADO, so its 999 would show up in a total if that filter were lost. Service order 22
    // lies on the last day, 31 March.
    Documento("PEDIDOVENDA", "CDPEDIDOVENDA", 11, "S", "ABC1234", QDate(2026, 3, 5), 7, "100.50");
    Documento("PEDIDOVENDA", "CDPEDIDOVENDA", 12, "S", "ABC1234", QDate(2026, 2, 1), 7, "50");
    Documento("PEDIDOVENDA", "CDPEDIDOVENDA", 13, "S", "XYZ9876", QDate(2026, 3, 6), 8, "30");
    Documento("PEDIDOVENDA", "CDPEDIDOVENDA", 14, "N", "ABC1234", QDate(2026, 3, 5), 7, "999");  // open
    Documento("ORDEMSERVICO", "CDORDEMSERVICO", 21, "S", "ABC1234", QDate(2026, 3, 7), 8, "200");
    Documento("ORDEMSERVICO", "CDORDEMSERVICO", 22, "S", "XYZ9876", QDate(2026, 3, 31), 7, "20");
    // The callback captures this fixture and appends to its vector, so TearDown must replace it
    // with an empty one before the fixture is destroyed.
    DefineDestinoImpressao([this](const QString&, const plat::LayoutDocument& d, bool) { impressos.push_back(d); });
  }
  void TearDown() override {
    DefineDestinoImpressao({});
    plat::Clock::reset();
  }
  void Documento(const char* tabela, const char* chave, int numero, const char* efetivado, const char* placa,
                 QDate data, int cliente, const char* valor) {
    // Only the table and key column names are spliced into the text, since identifiers cannot be
    // bound as parameters; the values all go through binding. Employee and payment form are fixed
    // at 1.
    db->execute(QStringLiteral("INSERT INTO %1 (%2, EFETIVADO, PLACA, DATA, CDCLIENTE, CDFUNC, CDFORMAPAG, VALORCDESC) "
                               "VALUES (:N, :E, :P, :D, :C, 1, 1, :V)")
                    .arg(QLatin1String(tabela), QLatin1String(chave))
                    .toStdString(),
                {{"N", numero}, {"E", efetivado}, {"P", placa}, {"D", data}, {"C", cliente}, {"V", Decimal::fromString(valor)}});
  }
  // Returns the numbers in list order, so comparisons also check the sorting. It serves both lists
  // because each exposes its number as NUMPEDIDO. The cursor is left past the last row, so callers
  // must reposition before reading fields.
  static std::vector<int> Numeros(plat::ClientDataSet& ds) {
    std::vector<int> v;
    for (ds.First(); !ds.Eof(); ds.Next()) v.push_back(ds.FieldByName("NUMPEDIDO").AsInteger());
    return v;
  }
};

TEST_F(PedidosPlaca, BuscasPorPlacaEPeriodo) {
  struct Caso {
    const char *Descricao, *Placa, *Inicio, *Fim;
    std::vector<int> Pedidos, Ordens;
    // Totals are compared as label text, hence the decimal comma.
    const char *TotalPedidos, *TotalOS, *TotalGeral;
    bool ColunaPlaca;
  };
  // In the first case only order 11 and service order 21 match both plate and March: 100.50 + 200
  // = 300.50. In the third the end date is blank, so the start date is ignored and order 12 of 1
  // February appears ahead of 11: 100.50 + 50 = 150.50. Its lower-case plate must still match the
  // stored upper-case one.
  const std::vector<Caso> casos{
      {"placa e período", "ABC1234", "01/03/2026", "31/03/2026", {11}, {21}, "100,50", "200,00", "300,50", false},
      {"só o período, os dois limites incluídos", "", "05/03/2026", "31/03/2026", {11, 13}, {21, 22}, "130,50",
       "220,00", "350,50", true},
      {"placa e uma data só: pela placa", "abc1234", "01/03/2026", "", {12, 11}, {21}, "150,50", "200,00", "350,50",
       false},
  };
  TFrmRelPedidosPlaca f(&db.connection());
  // The slashes are stripped first because an empty date field may still show its mask separators.
  EXPECT_TRUE(f.EDIT_DTinicio->text().remove('/').trimmed().isEmpty());
  // Visibility is asked relative to the form: the form itself is never shown here, so a plain
  // isVisible would be false whatever the panel's state.
  EXPECT_FALSE(f.pn_filtroPedidos->isVisibleTo(&f));
  // One form serves all the cases, so each search must fully replace the results and column layout
  // of the one before. The checks after the loop depend on the third case being last.
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.Descricao);
    f.edit_placa_consulta->setText(QString::fromLatin1(c.Placa));
    f.EDIT_DTinicio->setText(QString::fromLatin1(c.Inicio));
    f.Edit_Dtfinal->setText(QString::fromLatin1(c.Fim));
    ASSERT_TRUE(f.PesquisarClick());
      EXPECT_EQ(Numeros(f.TB_pedidovenda), c.Pedidos);
    EXPECT_EQ(Numeros(f.Tb_OrdemDeServico), c.Ordens);
    EXPECT_EQ(f.Lb_TotalPedidos->text(), c.TotalPedidos);
    EXPECT_EQ(f.Lb_TotalOS->text(), c.TotalOS);
    EXPECT_EQ(f.Lb_TotalGeral->text(), c.TotalGeral);
    for (plat::DBGrid* g : {f.Grid_Pedidos, f.Grid_OS})
      EXPECT_EQ(g->columnFields().contains("PLACA"), c.ColunaPlaca);
  }
  // Numeros left the cursor at the end; this returns to order 12, whose customer is 7.
  f.TB_pedidovenda.First();
  EXPECT_EQ(f.TB_pedidovenda.FieldByName("PLACA").DisplayText(), "ABC-1234");
  EXPECT_EQ(f.TB_pedidovenda.FieldByName("CLIENTE").AsString(), "OFICINA SILVA");
  EXPECT_EQ(f.TB_pedidovenda.FieldByName("VENDEDOR").AsString(), "JOAO VENDEDOR");
  EXPECT_EQ(f.TB_pedidovenda.FieldByName("DESCRICAO").AsString(), "DINHEIRO");

  // Nothing usable: the message, and the lists stay as they were.
  f.edit_placa_consulta->clear();
  // The end date is already blank from the last case, so plate and both dates are now empty.
  f.EDIT_DTinicio->clear();
  ScriptedDialogs caixas;
  caixas.expectInformation();
  EXPECT_FALSE(f.PesquisarClick());
  EXPECT_EQ(caixas.last().text, " Digite Algum dado para Busca !");
  EXPECT_EQ(Numeros(f.TB_pedidovenda), (std::vector<int>{12, 11}));
}

TEST_F(PedidosPlaca, BuscaNaGradeRecalculaTotaisEImprime) {
  TFrmRelPedidosPlaca f(&db.connection());
  {
    // The inner block ends this dialog script before the second one is created further down.
    ScriptedDialogs caixas;
    caixas.expectInformation();
    f.ImprimirClick();
    EXPECT_EQ(caixas.last().text, "Não existem dados para a impressão!");
    EXPECT_FALSE(f.AbrirEstePedido->isEnabled());
  }
  f.EDIT_DTinicio->setText("01/03/2026");
  f.Edit_Dtfinal->setText("31/03/2026");
  ASSERT_TRUE(f.PesquisarClick());
  EXPECT_TRUE(f.AbrirEstePedido->isEnabled());
  EXPECT_TRUE(f.AbrirEstaOS->isEnabled());
  ModalScript modais;
  // The answer is queued before the title click because the search window is modal and holds up
  // the click until it is closed.
  modais.then<TFrmDigitaBusca>([](TFrmDigitaBusca* d) {
    QTest::keyClicks(d->Edit_string, "OFICINA");
    QTest::keyClick(d->Edit_string, Qt::Key_Return);
  });
  ScriptedDialogs caixas;  // no box is expected
  f.Grid_Pedidos->titleClicked("CLIENTE");
  EXPECT_EQ(caixas.count(), 0);
  // Zero pending steps proves that the search window really opened and was answered.
  EXPECT_EQ(modais.pending(), 0);
  EXPECT_EQ(Numeros(f.TB_pedidovenda), std::vector<int>{11});
  EXPECT_EQ(f.Lb_TotalPedidos->text(), "100,50");
  // Only the orders list is narrowed, from 11 and 13 to 11. The service orders keep 200 + 20 =
  // 220, so the grand total is 100.50 + 220 = 320.50.
  EXPECT_EQ(f.Lb_TotalGeral->text(), "320,50");
  EXPECT_TRUE(f.pn_filtroPedidos->isVisibleTo(&f));
  EXPECT_FALSE(f.pn_filtroOS->isVisibleTo(&f));
  EXPECT_EQ(f.ColunaBuscaAtiva, "CLIENTE");

  f.ImprimirClick();
  // Exactly one document also shows that the earlier attempt with empty lists sent nothing to the
  // printer.
  ASSERT_EQ(impressos.size(), 1u);
  // Collapsing white space lets one expected string span several columns of a printed row.
  const QString t = TextoDoPdf(impressos[0]).simplified();
  for (const char* s : {"NORTE PECAS", "RELATÓRIO DE PEDIDOS E O.S POR PLACA", "DATA INCIAL: 01/03/2026",
                        "DATA FINAL: 31/03/2026", "PEDIDOS", "ORDEM DE SERVIÇO", "Filtro:", "Nº PEDIDO", "N° O.S",
                        "05/03/2026 11 OFICINA SILVA 100,50 JOAO VENDEDOR", "MECANICA LIMA 200,00",
                        "TOTAL PEDIDOS 100,50 O.S 220,00 GERAL 320,50"})
    EXPECT_TRUE(t.contains(QString::fromUtf8(s))) << s << "\n" << t.toStdString();
}

// The jump into the documents' own windows, with the program started on a database of its own
// (its folder's connection files naming it): "Abrir Este Pedido" opens the closed-orders window of
// the sales orders on the listed order's items, "Abrir Esta OS" the closed service orders' window on
// the listed service order; both through the form factory, as the menu opens them.
struct PedidosPlacaAbreDocumentos : ::testing::Test {
  plat::test::TestDatabase db;
  std::unique_ptr<plat::test::ScriptedDialogs> dialogos;
  std::unique_ptr<TFrmPrincipal> principal;
  QByteArray homeAnterior;

  void SetUp() override {
    // The pinned day equals the date of the CAIXADIARIO row below, and it puts the documents of 18
    // and 19 February about a month in the past.
    plat::Clock::set(QDate(2026, 3, 20), QTime(9, 30));
    LimpaContextoLogin();
    LimpaModosDosComandos();
    for (const char* sql : {
             "INSERT INTO FORMAPAG (CDFORMAPAG, DESCRICAO, TIPO) VALUES (1, 'DINHEIRO', 'D')",
             "INSERT INTO CLIENTE (CDCLIENTE, NOME) VALUES (7, 'OFICINA SILVA')",
             "INSERT INTO FUNCIONARIO (CDFUNC, NOME) VALUES (1, 'JOAO VENDEDOR')",
             "UPDATE CONFIGURACAO SET SOLICITA_SENHA_VENDAS = 'N', USABLOQ_SUPERSENHA = 'N'",
             "INSERT INTO CAIXADIARIO (DATA, LANCADO) VALUES ('2026-03-20', 'N')",
             // Closed a month ago, outside the windows' default lists of the last days.
             "INSERT INTO PEDIDOVENDA (CDPEDIDOVENDA, EFETIVADO, PLACA, DATA, CDCLIENTE, NOMECLIENTE, CDFUNC, "
             "CDFORMAPAG, VALORCDESC) VALUES (11, 'S', 'ABC1234', '2026-02-18', 7, 'OFICINA SILVA', 1, 1, 100.5)",
             "INSERT INTO ORDEMSERVICO (CDORDEMSERVICO, EFETIVADO, PLACA, DATA, CDCLIENTE, NOMECLIENTE, CDFUNC, "
             "CDFORMAPAG, VALORCDESC) VALUES (21, 'S', 'ABC1234', '2026-02-19', 7, 'OFICINA SILVA', 1, 1, 200)",
         })
      db->execute(sql);
    // Saved before it is overwritten, so that TearDown can restore it.
    homeAnterior = qgetenv("NORVANE_HOME");
    const QString pasta = QString::fromStdString(db.folder().string()) + '/';
    qputenv("NORVANE_HOME", pasta.toUtf8());
    // The connection files must exist before the main window is created, since they name the
    // database it opens.
    GravaConexaoDeTeste(pasta, QString::fromStdString(db.path().string()));
    RemoveRegistroFormulario(QStringLiteral("TFrm_Login"));
    RemoveRegistroFormulario(QStringLiteral("TFrm_LoginVendedor"));
    // Installed before the main window so that boxes raised during start-up are counted too; the
    // test ends by expecting none.
    dialogos = std::make_unique<plat::test::ScriptedDialogs>();
    principal = std::make_unique<TFrmPrincipal>();
    // A failed assertion here skips the test body, but TearDown still runs.
    ASSERT_TRUE(principal->Cria());
    FechaSplash();
    // The login forms were taken out of the registry above, so the logged-in employee and user are
    // set by hand.
    CdFuncLogado = 1;
    CdUsuarioLogado = 1;
  }
  void TearDown() override {
    FechaSplash();
    principal.reset();
    // No event loop runs between tests, so deletions the windows have deferred are delivered here,
    // while the dialog script is still installed.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    dialogos.reset();
    qputenv("NORVANE_HOME", homeAnterior);
    LimpaContextoLogin();
    plat::Clock::reset();
  }
};

TEST_F(PedidosPlacaAbreDocumentos, AbreOPedidoEAOrdemListadosEmSuasJanelas) {
  principal->ExecutaMenu(QStringLiteral("Relatorio_PedidosOS_PorPlaca"));
  auto* f = qobject_cast<TFrmRelPedidosPlaca*>(Formulario(QStringLiteral("TFrmRelPedidosPlaca")));
  ASSERT_TRUE(f);
  f->edit_placa_consulta->setText(QStringLiteral("ABC1234"));
  // With no dates typed the search goes by plate alone, which is why the February documents are
  // found.
  ASSERT_TRUE(f->PesquisarClick());
  ASSERT_TRUE(f->AbrirEstePedido->isEnabled());

  f->AbrirEstePedido->trigger();
  auto* pedido = qobject_cast<TFrmPedidoVenda*>(Formulario(QStringLiteral("TFrmPedidoVenda")));
  ASSERT_TRUE(pedido);
  EXPECT_FALSE(pedido->isHidden());
  EXPECT_EQ(pedido->ModoPedido, QLatin1Char('D'));
  // A single record means the window was narrowed to the listed order rather than showing its
  // default list.
  ASSERT_EQ(pedido->Tb_PedidoVenda.RecordCount(), 1);
  EXPECT_EQ(pedido->Tb_PedidoVenda.FieldByName(QStringLiteral("CDPEDIDOVENDA")).AsInteger(), 11);
  EXPECT_EQ(pedido->PageControl1->activePage(), pedido->TabSheet_Itens);
  EXPECT_TRUE(pedido->Tb_ItensPedidoVenda.Active());

  f->AbrirEstaOS->trigger();
  auto* os = qobject_cast<TFrmOrdemServico*>(Formulario(QStringLiteral("TFrmOrdemServico")));
  ASSERT_TRUE(os);
  EXPECT_FALSE(os->isHidden());
  // The service order window also names its main dataset Tb_PedidoVenda; the key column
  // CDORDEMSERVICO tells them apart.
  ASSERT_EQ(os->Tb_PedidoVenda.RecordCount(), 1);
  EXPECT_EQ(os->Tb_PedidoVenda.FieldByName(QStringLiteral("CDORDEMSERVICO")).AsInteger(), 21);
  EXPECT_EQ(os->PageControl1->activePage(), os->TabSheet_Itens);
  EXPECT_EQ(dialogos->count(), 0);
  EXPECT_TRUE(FrmSplash.isNull());
  // The casts give the list one common element type. The document windows are closed before the
  // report that opened them.
  for (QWidget* w : {static_cast<QWidget*>(os), static_cast<QWidget*>(pedido), static_cast<QWidget*>(f)}) w->close();
}

}  // namespace
