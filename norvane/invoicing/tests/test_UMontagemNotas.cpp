// The bill windows and printouts on a real database: the menu's classes, the picker's marks and
// save, the duplicates dialog's 0,05 check, the duplicate page line by line and its preview rule,
// envelopes, the booklet's PDF, the invoices made from a bill's items (pages, numbers, discounts,
// the duplicates text, made once), and the reversal window's gate.
#include <gtest/gtest.h>

#include "FaturaDeTeste.h"

#include <QCheckBox>
#include <QLabel>
#include <QMenu>
#include <QTest>

#include "LayoutDeTeste.h"
#include "norvane/core/U_FabricaFormularios.h"
#include "norvane/core/UDigitaBusca.h"
#include "norvane/core/U_Biblioteca.h"
#include "norvane/core/U_Globais.h"
#include "norvane/core/U_LoginSuperSenha.h"
#include "norvane/core/USenha.h"
#include "norvane/core/U_MenuPrincipal.h"
#include "norvane/invoicing/UEscolhaPedidosNota.h"
#include "norvane/invoicing/UEstornaMontagem.h"
#include "norvane/invoicing/UFaturamento.h"
#include "norvane/invoicing/UGeraDuplicataFaturaMostra.h"
#include "norvane/invoicing/UImpCarne.h"
#include "norvane/invoicing/UImpDplCarteira.h"
#include "norvane/invoicing/UImpEnvelope.h"
#include "norvane/invoicing/UMontagemNotas.h"
#include "norvane/invoicing/UInserAltEstornarDuplicatas.h"
#include "norvane/invoicing/UMonagemNotasPrazo.h"
#include "norvane/invoicing/UMontagemNotasEscolhe.h"
#include "norvane/core/U_RotinasCadastro.h"
#include "norvane/sales/UGravacaoPedido.h"
#include "platform/ui/testing/ModalScript.h"
#include <QLineEdit>
#include "norvane/invoicing/UNotaFiscalSaida.h"
#include "norvane/invoicing/UNotasDaFatura.h"
#include "platform/db/Connection.h"
#include "platform/db/testing/TestDatabase.h"
#include "platform/sys/Clock.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/testing/ScriptedDialogs.h"

using plat::Decimal;
using plat::DialogKind;
using plat::DialogResult;
using plat::Record;

namespace {

using fatura_teste::D;

// Base of the bill tests. SetUp stores the company, customer 1 and the tax codes, and the helpers
// produtos, fatura and faturaLancada build on those rows. Customer 1 starts with 1000 to bill and
// 0 billed, and the balance checks count from there.
struct MontagemNotasTeste : fatura_teste::TesteDeFatura {
  void SetUp() override {
    TesteDeFatura::SetUp();
    // These modes are process globals, not fields of a window, so a test run later in the same
    // program would see them. TearDown puts the first two back to 0; ModoNotaCupons is set to 0
    // here and needs no reset.
    ModoNotaDoMenu = 1;
    ModoNotaEditavel = 1;
    ModoNotaCupons = 0;
    db->execute("UPDATE CONFIGURACAO SET CFOP_VENDA_DENTRO = '5102', CFOP_VENDA_FORA = '6102', CFOP_VENDA_PFISICA = '6108', "
                "CFOP_VENDA_PFISICA_DENTRO = '5103', NFSAIDA_DADOSADD = 'BOLETO'");
    db->execute("UPDATE EMPRESA SET UF = 'SP', NOMEFANTASIA = 'LOJA BOA', TELEFONE = '1133334444'");
    // The keys follow the order of the list, so '5102' gets key 1, the CDCFOP that produtos gives
    // its products. The four codes are the ones just written to CONFIGURACAO.
    int k = 0;
    for (const char* cfop : {"5102", "6102", "6108", "5103"})
      db->execute("INSERT INTO CFOP (CDCFOP, CFOP, DESCRICAO) VALUES (:K, :C, 'VENDA')", {{"K", ++k}, {"C", cfop}});
    // The customer lives in SP, the same state as the company. The 1000 in VALORAFATURAR is the
    // starting point of later sums: launching a bill of 90 must leave 910.00/90.00.
    db->execute("INSERT INTO CLIENTE (CDCLIENTE, NOME, TIPO, ESTADO, CIDADE, ENDERECO, ENDER_NUMERO, BAIRRO, CEP, "
                "CPF_CNPJ, VALORAFATURAR, VALORFATURADO) VALUES (1, 'CLIENTE UM', 'J', 'SP', 'CAMPINAS', 'RUA A', '10', "
                "'CENTRO', '13000000', '12.345.678/0001-90', 1000, 0)");
  }
  void TearDown() override {
    TesteDeFatura::TearDown();
    ModoNotaDoMenu = 0;
    ModoNotaEditavel = 0;
  }
  // Makes products 1 to n, the codes that the items of a bill name, so it runs before fatura. n
  // must reach the highest product code used: a bill of 45 different items needs produtos(45).
  void produtos(int n) {
    for (int p = 1; p <= n; ++p)
      db->execute("INSERT INTO PRODUTO (CDPRODUTO, DESCRICAO, PRECOVENDA, ESTOQUE, CDCFOP) VALUES (:C, :D, 10, 100, 1)",
                  {{"C", p}, {"D", "PRODUTO " + std::to_string(p)}});
  }
  // An assembled bill with items of (product, quantity, unit price), numbered 512 with 3 duplicates.
  int fatura(std::vector<std::tuple<int, const char*, const char*>> itens, const char* bruto, const char* desconto,
             const char* divide = "N") {
    // The net value is worked out from the items, while the gross is stored as the caller gives it
    // and is not compared with the sum. Ten units at 10 less a discount of 10 give a bill of 90,
    // and the caller passes 100 as bruto.
    Decimal soma;
    for (auto [p, q, u] : itens) soma += D(q) * D(u);
    const Decimal valor = soma - D(desconto);
    const int f = InsereFatura(*db, 1, 30, valor, valor, "BOLETO");
    db->execute("UPDATE FATURA SET MONTADO = 'S', IMPRESSO = 'N', QUANTPARCELA = 3, VALORTOTALBRUTOPROD = :B, "
                "DESCONTOGERALPROD = :DG, DIVIDEDESCONTO = :DV WHERE CDFATURA = :F",
                {{"B", D(bruto)}, {"DG", D(desconto)}, {"DV", divide}, {"F", f}});
    // The item rows share item code 1 and differ by product, so a test lists a product once per
    // bill. VALORTOTAL is quantity times unit price, before any discount.
    for (auto [p, q, u] : itens)
      db->execute("INSERT INTO ITENSFATURA (CDITENSFATURA, CDFATURA, CDPRODUTO, DESCRICAO, QUANT, VALORUNITARIO, VALORTOTAL, "
                  "PROD_OU_SERV) VALUES (1, :F, :P, 'X', :Q, :U, :T, 'P')",
                  {{"F", f}, {"P", p}, {"Q", D(q)}, {"U", D(u)}, {"T", D(q) * D(u)}});
    // Numbering comes last, when the bill row already holds its three instalments; the tests then
    // find 512/A, 512/B and 512/C. This is EXPECT and not ASSERT because the fatal form works only
    // in functions that return void.
    EXPECT_EQ(NumeraFatura(*db, f), 512);
    return f;
  }
  // Bill 512 of 300,00 in three, launched (0 when the launch failed).
  int faturaLancada() {
    // Thirty units at 10 make 300, so the three duplicates are 100 each with no cent left over.
    // Callers put ASSERT_TRUE on the result, so that a failed launch stops the test before a
    // window is opened on bill 0.
    produtos(1);
    const int f = fatura({{1, "30", "10"}}, "300", "0");
    return LancaFatura(*db, f, false) ? f : 0;
  }
};

// ---- The menu's windows ------------------------------------------------------------------------

TEST_F(MontagemNotasTeste, TheMenuOpensTheBillWindowsByClass) {
  const std::vector<std::pair<const char*, const char*>> itens = {
      {"Movimentacao_Cliente_Fatura_Duplicata_Criar_Fatura", "TFrmMontagemNotas"},
      {"Movimentacao_Cliente_Fatura_Dpl_Criar_Fat_QUOLT", "TFrmMontagemNotas"},
      {"Movimentacao_Cliente_Fatura_Fatura_Alterar_Estornar", "TFrmEstornaMontagem"},
      {"Movimentacao_Fincanceira_Impressao_de_Dpl_Avulsa", "TFrm_ImpDplCarteira"}};
  // Two menu entries lead to the same window class, so the check goes by entry and not by class.
  // ASSERT_NE stops the test before a null command is read on the next line.
  for (const auto& [item, classe] : itens) {
    const TComandoMenu* c = ComandoDoMenu(QString::fromLatin1(item));
    ASSERT_NE(c, nullptr) << item;
    EXPECT_EQ(std::string(c->Classe), classe);
    EXPECT_TRUE(FormularioDisponivel(QString::fromLatin1(classe))) << classe;
  }
  TFrmMontagemNotas w(&*db);
  EXPECT_EQ(w.caption(), "Montagem de Notas");
  EXPECT_EQ(w.lb_tit->text(), "FATURAMENTO");
  // The comparison is exact, the two blanks at the end of the tab's caption included.
  EXPECT_EQ(w.PageControl1->tabText(0), "Escolher Cliente  ");
  TFrmEstornaMontagem e(&*db);
  EXPECT_EQ(e.caption(), "Estorno de Faturamento");
}

// AbreMenuDaGrade builds the menu from the grid's own actions and returns it, or null for a widget
// that has none to show. MenuDaTecla keeps the last menu opened, which is how its position is read
// after the second call.
TEST_F(MontagemNotasTeste, EnterOnAGridOpensItsMenuBelowItsCorner) {
  TFrmMontagemNotas w(&*db);
  QMenu* m = w.AbreMenuDaGrade(w.Grid_Montagem);
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->actions(), w.Grid_Montagem->actions());
  EXPECT_EQ(m->actions().front()->text(), "Montar fatura");
  EXPECT_EQ(m->pos(), w.Grid_Montagem->mapToGlobal(QPoint(3, 70)));
  ASSERT_NE(w.AbreMenuDaGrade(w.Grid_Impresso), nullptr);
  // The two grids place their menus differently. Here x still comes from the grid, 3 pixels in,
  // but y is taken from the parent at 300, so the two coordinates are checked apart.
  EXPECT_EQ(w.MenuDaTecla->pos().x(), w.Grid_Impresso->mapToGlobal(QPoint(3, 0)).x());
  EXPECT_EQ(w.MenuDaTecla->pos().y(), w.Grid_Impresso->parentWidget()->mapToGlobal(QPoint(0, 300)).y());
  EXPECT_EQ(w.AbreMenuDaGrade(w.CqBox_impresso), nullptr);  // elsewhere Enter moves on
}

// ---- The window's lists and actions ------------------------------------------------------------

TEST_F(MontagemNotasTeste, CustomerBillAssembledThroughThePickerAndLaunched) {
  produtos(2);
  // Payment term 3 has three instalments. The receivable below names it in CDPRAZO, and that is
  // where the bill's QuantParcela of 3 comes from after the picker saves.
  db->execute("INSERT INTO PRAZOSPGTO (CDPRAZO, DESCRICAO, QUANTPARCELAS) VALUES (3, 'TRES', 3)");
  db->execute("INSERT INTO PEDIDOVENDA (CDPEDIDOVENDA, CDCLIENTE, VALORCDESC) VALUES (10, 1, 90)");
  db->execute("INSERT INTO ITENSPEDIDOVENDA (CDITEMPEDIDOVENDA, CDPEDIDOVENDA, CDPRODUTO, QUANTIDADE, VALORUNITARIO, "
              "VALORTOTAL) VALUES (1, 10, 1, 9, 10, 90)");
  db->execute("INSERT INTO NOTA (CDNOTA, CDCLIENTE, CDPEDIDOVENDA, VALOR, FALTA, PAGO, PROD_OU_SERV, CDPRAZO, "
              "VALORTOTALBRUTO, DESCONTOGERAL, DTNOTA) VALUES (10, 1, 10, 90, 90, 'N', 'P', 3, 90, 0, :D)",
              {{"D", QDate(2026, 2, 1)}});
  TFrmMontagemNotas w(&*db);
  // MenuItem3Click takes no argument and works on the current customer, so the row is located
  // first. The new bill then shows 1000, the customer's whole amount to bill, until the picker
  // brings it down to the 90 of the chosen receivable.
  ASSERT_TRUE(w.Tb_ClienteTodos.Locate(QStringLiteral("CDCLIENTE"), 1));
  w.MenuItem3Click();
  w.PageControl1->setCurrentIndex(1);
  ASSERT_EQ(w.Tb_Fatura.RecordCount(), 1);
  EXPECT_EQ(w.TotalFaturas(), D("1000"));
  const int cd = w.Tb_Fatura.FieldByName(QStringLiteral("CDFATURA")).AsInteger();

  // The picker: the goods mark is stored at once, the save assembles the bill.
  TFrmMontagemNotasEscolhe p(&*db, cd, 1, QStringLiteral("CLIENTE UM"));
  ASSERT_EQ(p.tb_Nota.RecordCount(), 1);
  // An expected dialog has to be queued before the click that opens it, because the click returns
  // only after the dialog was answered.
  dialogos.expectInformation();
  p.bt_salvarClick();  // nothing marked
  EXPECT_EQ(dialogos.last().text, MensagemEscolhaPedidoOS);
  // The mark goes to the database before the save: NOTA.MONTA is already 'S' and the total 90
  // while the bill is still unassembled. The save then copies the 90 into the bill.
  p.MarcarPefidoOSClick();
  EXPECT_EQ(db->scalar("SELECT MONTA FROM NOTA WHERE CDNOTA = 10").asString(), "S");
  EXPECT_EQ(p.AtualizaTotal(), D("90"));
  p.bt_salvarClick();
  EXPECT_EQ(LeFatura(*db, cd)->Valor, D("90"));
  EXPECT_EQ(LeFatura(*db, cd)->QuantParcela, 3);

  w.PageControl1->setCurrentIndex(2);
  ASSERT_TRUE(w.Tb_Nimpresso.Locate(QStringLiteral("CDFATURA"), cd));
  EXPECT_EQ(w.TotalNaoImpressas(), D("90"));
  // Launch without a number: the box, then the number dialog (a text that is no integer saves nothing).
  dialogos.expect(DialogKind::Warning, DialogResult::Yes).expectInformation().type(QStringLiteral("5x")).expectWarning();
  // The queued answers are used up in order during this one click. The text "5x" is not a number,
  // so the bill keeps number 0 and is not launched.
  w.LancarFaturamentoClick();
  EXPECT_EQ(LeFatura(*db, cd)->Numero, 0);
  dialogos.type(QStringLiteral("777"));
  w.InserirNmerodaMontagem1Click();
  EXPECT_EQ(LeFatura(*db, cd)->Numero, 777);
  // The launch acts on the current row of the not-printed list, so the bill is located again after
  // its number was stored. With number 777 in place a single warning answered Yes is enough.
  ASSERT_TRUE(w.Tb_Nimpresso.Locate(QStringLiteral("CDFATURA"), cd));
  dialogos.expect(DialogKind::Warning, DialogResult::Yes);
  w.LancarFaturamentoClick();
  EXPECT_EQ(LeFatura(*db, cd)->Sai, "S");
  // Launching moves the bill's value from one balance to the other: 1000 - 90 = 910 still to bill
  // and 0 + 90 = 90 billed. The launched bill also leaves the list, hence the count of 0 below.
  EXPECT_EQ(db->scalar("SELECT VALORAFATURAR || '/' || VALORFATURADO FROM CLIENTE WHERE CDCLIENTE = 1").asString(),
            "910.00/90.00");
  EXPECT_EQ(w.Tb_Nimpresso.RecordCount(), 0);
}

// The same limit is tried first on the bare function and then on closing the window. A difference
// of exactly 0,05 still passes (100.05 against 100), while 0,06 does not (99.94).
TEST_F(MontagemNotasTeste, DuplicatesDialogClosesOnlyWithinFiveCents) {
  EXPECT_TRUE(ConfereValorDuplicatas(D("99.96"), D("100")));
  EXPECT_TRUE(ConfereValorDuplicatas(D("100.05"), D("100")));
  EXPECT_FALSE(ConfereValorDuplicatas(D("99.94"), D("100")));
  produtos(1);
  const int f = fatura({{1, "10", "10"}}, "100", "0");
  ValorFaturaConsultada = D("100");
  auto* d = new TFrmGeraDuplicataFatura_Mostra(&*db, f, false);
  EXPECT_EQ(d->Lb_Titulo->text(), "Duplicatas da Fatura - 512");
  // A bill of 100 in three gives 33.33, 33.33 and 33.34, the last one taking the odd cent. With
  // the first changed to 33.27 the sum is 99.94, which is 0.06 short and keeps the window open.
  d->Tb_duplicata.First();
  d->Tb_duplicata.Edit();
  d->Tb_duplicata.FieldByName(QStringLiteral("VALOR")).SetAsDecimal(D("33.27"));  // 99,94 in all
  d->Tb_duplicata.Post();
  dialogos.expectInformation();
  d->show();
  // close() returns false when the window refuses the close event, so the result itself shows that
  // the dialog stayed open. The same object is then corrected and closed.
  EXPECT_FALSE(d->close());
  EXPECT_EQ(dialogos.last().text, MensagemValorDuplicatas);
  d->Tb_duplicata.First();
  d->Tb_duplicata.Edit();
  d->Tb_duplicata.FieldByName(QStringLiteral("VALOR")).SetAsDecimal(D("33.29"));  // 99,96
  d->Tb_duplicata.Post();
  EXPECT_TRUE(d->close());
  // Only VALOR was edited, yet FALTA reads 33.29 too: the open amount of a duplicate follows its
  // value. The other two rows keep their amounts, so the 0.04 is not spread over them.
  EXPECT_EQ(db->scalar("SELECT LIST(VALOR || '/' || FALTA, ' ') FROM DUPLICATADAFATURA WHERE CDFATURA = :F", {{"F", f}})
                .asString(),
            "33.29/33.29 33.33/33.33 33.34/33.34");
}

// ---- Printouts ---------------------------------------------------------------------------------

TEST_F(MontagemNotasTeste, DuplicatePageLineByLine) {
  // The page is built from this plain structure alone, without reading the database, so the texts
  // can be checked column by column. Pages and lines count from 1, while mid() counts columns from
  // 0.
  TDadosDuplicata d;
  d.Sacado = "CLIENTE UM";
  d.Endereco = "RUA A";
  d.Bairro = "CENTRO";
  d.Cidade = "CAMPINAS";
  d.Estado = "SP";
  d.CpfCnpj = "12.345.678/0001-90";
  d.ValorDaFatura = D("1234.5");
  d.NumeroDaFatura = "512";
  d.ValorDaDuplicata = D("411.5");
  d.NumeroDaDuplicata = "512/A";
  d.Emissao = "01/03/2026";
  d.Vencimento = "31/03/2026";
  const plat::TextDocument p = PaginaDuplicata(d, "LOJA BOA", "1133334444", QDate(2026, 3, 1));
  EXPECT_EQ(p.settings().lines, 33);
  EXPECT_EQ(p.settings().columns, 99);
  // A ruling line is one blank and 92 dashes. Comparing the whole line also shows that nothing
  // else was printed over it.
  const QString regua = QStringLiteral(" ") + QString(92, QLatin1Char('-'));
  for (int l : {2, 4, 6, 8, 10, 15, 17}) EXPECT_EQ(p.line(1, l), regua) << l;
  EXPECT_TRUE(p.line(1, 3).contains(QStringLiteral(" EMISSAO: 01/03/2026")));
  EXPECT_EQ(p.line(1, 9).mid(0, 19), QStringLiteral("|   1.234,50      |"));
  EXPECT_EQ(p.line(1, 9).mid(40, 8), QStringLiteral("  411,50"));  // right-aligned in the mask's width
  EXPECT_EQ(p.line(1, 9).mid(56, 5), QStringLiteral("512/A"));
  EXPECT_EQ(p.line(1, 9).mid(80, 10), QStringLiteral("31/03/2026"));
  // The right border stands in column 92 on the line of values but in column 93 on the line of
  // headings, so the two are checked apart. Moving either one changes the printed form.
  EXPECT_EQ(p.line(1, 9).mid(92, 1), QStringLiteral("|"));
  EXPECT_EQ(p.line(1, 7).mid(93, 1), QStringLiteral("|"));
    EXPECT_EQ(p.line(1, 11).left(23), QStringLiteral("|SACADO...:  CLIENTE UM"));
  EXPECT_EQ(p.line(1, 1), QStringLiteral("                  LOJA BOA  -  1133334444"));
  EXPECT_EQ(p.line(1, 5), QStringLiteral("|            DADOS FATURA         |                    DADOS DUPLICATA                      |"));
  EXPECT_EQ(p.line(1, 7), QStringLiteral("|   VALOR R$      |    NUMERO     |   VALOR R$     |  N. ORDEM  |  EMISSAO  |  VENCIMENTO    |"));
  EXPECT_EQ(p.line(1, 11).mid(93), QStringLiteral("|"));
  EXPECT_TRUE(p.line(1, 14).contains(QStringLiteral("PÇA PGTO.: CAMPINAS")));
  // The amount in words is that of the duplicate, 411.50, not the bill's 1234.50. startsWith
  // leaves what follows on the line unchecked.
  EXPECT_TRUE(p.line(1, 16).startsWith(QStringLiteral("| Valor por extenso: QUATROCENTOS E ONZE REAIS E CINQUENTA CENTAVOS")));
}

// One click prints the bill's three duplicates through a shared TFrm_ImpDplCarteira. Preview is on
// for the first page and off for the next two, then on again at the end, so that the next print
// starts with a preview.
TEST_F(MontagemNotasTeste, ThreeDuplicatesAreOnePreviewAndTwoPrints) {
  produtos(1);
  const int f = fatura({{1, "10", "10"}}, "100", "0");
  // The printed list holds bills with IMPRESSO 'S', and fatura stores 'N', so without this update
  // Locate would not find the bill there.
  db->execute("UPDATE FATURA SET IMPRESSO = 'S' WHERE CDFATURA = :F", {{"F", f}});
  TFrmMontagemNotas w(&*db);
  w.PageControl1->setCurrentIndex(2);
  ASSERT_TRUE(w.Tb_Impresso.Locate(QStringLiteral("CDFATURA"), f));
  std::vector<plat::TextDocument> paginas;
  std::vector<bool> previas;
  TFrm_ImpDplCarteira* s = TFrm_ImpDplCarteira::Servico(&*db);
  // With these two pointers set, the pages and the preview flag of each are collected in the
  // test's vectors. The object must not outlive them, which is why it is deleted before the test
  // ends.
  s->Saida = &paginas;
  s->SaidaPreview = &previas;
  w.ImprimirDuplicataEsta1Click();
  EXPECT_EQ(previas, (std::vector<bool>{true, false, false}));
  EXPECT_TRUE(s->Preview);
  ASSERT_EQ(paginas.size(), 3u);
  EXPECT_EQ(paginas[2].line(1, 9).mid(56, 5), QStringLiteral("512/C"));
  delete s;
}

TEST_F(MontagemNotasTeste, EnvelopesAtTheirPositions) {
  // Rows for both envelope types are removed first, so only the positions inserted below count.
  // Type 'EG' gets none back, which the blank page at the end relies on. The new keys start at
  // 1001.
  db->execute("DELETE FROM CONFIGNOTAFISCAL WHERE TIPO IN ('EP', 'EG')");
  int k = 1000;
  for (auto [desc, l, c, imp] : std::vector<std::tuple<const char*, int, int, const char*>>{
           {"NOME", 10, 40, "S"}, {"ENDERECO", 11, 40, "S"}, {"BAIRRO", 12, 40, "N"}, {"MUNICIPIO UF", 13, 40, "S"},
           {"CEP", 14, 40, "S"}})
    db->execute("INSERT INTO CONFIGNOTAFISCAL (CDCONFNOTA, DESCRICAO, LINHA, COLUNA, TIPO, IMPRIME) VALUES (:K, :D, :L, :C, "
                "'EP', :I)",
                {{"K", ++k}, {"D", desc}, {"L", l}, {"C", c}, {"I", imp}});
  plat::TextDocument d(ConfiguracaoEnvelope());
  ImprimeEnvelope(*db, 1, QStringLiteral("EP"), d);
  // trimmed() drops the blanks on the left, so these checks hold the line of a field but not its
  // column 40. Number and state have no rows of their own: they are joined to the address and to
  // the city.
  EXPECT_EQ(d.line(1, 10).trimmed(), "CLIENTE UM");
  EXPECT_EQ(d.line(1, 11).trimmed(), "RUA A,  10");
  EXPECT_EQ(d.line(1, 12).trimmed(), "");  // not to be printed
  EXPECT_EQ(d.line(1, 13).trimmed(), "CAMPINAS - SP");
  EXPECT_EQ(d.line(1, 14).trimmed(), "CEP: 13000000");
  // Mail to the delivery address without its row: the customer's own address.
  db->execute("UPDATE CLIENTE SET TEMENDENVIO = 'S' WHERE CDCLIENTE = 1");
  // A fresh document for each print keeps the lines of the one before out of the comparison.
  plat::TextDocument e(ConfiguracaoEnvelope());
  ImprimeEnvelope(*db, 1, QStringLiteral("EP"), e);
  EXPECT_EQ(e.line(1, 11).trimmed(), "RUA A,  10");
  // A large envelope without rows prints a blank page.
  plat::TextDocument g(ConfiguracaoEnvelope());
  ImprimeEnvelope(*db, 1, QStringLiteral("EG"), g);
  EXPECT_TRUE(g.plainText().trimmed().isEmpty());
}

TEST_F(MontagemNotasTeste, BookletTwoStubsPerDuplicate) {
  produtos(1);
  const int f = fatura({{1, "10", "10"}}, "100", "0");
  TFrmMontagemNotas w(&*db);
  // The query is given the bill and opened by hand, since no row was chosen in the window.
  // PreencheDaFatura reads its duplicates from this dataset, so it has to be open before the call.
  w.Tb_duplicata.SetParam(QStringLiteral("F"), f);
  w.Tb_duplicata.Open();
  TFrmImpCarne c;
  c.PreencheDaFatura(*db, f, w.Tb_duplicata);
  ASSERT_EQ(c.QRSubDetail1.size(), 3u);
  const QString texto = nota_teste::TextoDoLayout(c.Monta());
  EXPECT_EQ(texto.count(QStringLiteral("512/B")), 2);
  EXPECT_EQ(texto.count(QStringLiteral("DADOS DO CLIENTE: 1 - CLIENTE UM")), 6);
  // The second duplicate falls due 60 days after 01/03/2026, which is 30/04/2026. The 33,34
  // checked next is the third one, which takes the odd cent of 100 / 3.
  EXPECT_TRUE(texto.contains(QStringLiteral("30/04/2026")));
  EXPECT_TRUE(texto.contains(QStringLiteral("33,34")));
}

// ---- Invoices of a bill --------------------------------------------------------------------------

// The build without a window: one invoice object reused, each completed invoice summed up.
struct TAlvoDeTeste : TAlvoNotaDaFatura {
  explicit TAlvoDeTeste(plat::Connection& c) : nota(&c) {}
  // One invoice object serves the whole build, so its datasets show only the invoice at hand. What
  // a test wants to check later must be copied out in NotaCompleta.
  TNotaFiscalSaida nota;
  struct TResumo {
    QString Numero, Fatura, DadosAdd;
    int Produtos = 0;
    Decimal Desconto, Total, PrimeiroUnit;
  };
  std::vector<TResumo> notas;
  TNotaFiscalSaida& Nota() override { return nota; }
  // Stands in for the choice of a customer and sets just the two fields the build needs here: the
  // state, equal to the company's SP, and the type 'J'. The code it is given is ignored.
  void EscolheCliente(int) override {
    nota.Tb_NotaSaida.FieldByName(QStringLiteral("UF")).SetAsString(QStringLiteral("SP"));
    nota.Tb_NotaSaida.FieldByName(QStringLiteral("TIPOCLIENTE")).SetAsString(QStringLiteral("J"));
  }
  void NotaCompleta(int, bool) override {
    auto campo = [this](const char* c) -> plat::Field& { return nota.Tb_NotaSaida.FieldByName(QString::fromLatin1(c)); };
    // The values follow the order of TResumo's fields, so a field added in the middle must be
    // added here as well. PrimeiroUnit is not in the list and is filled below, after moving to the
    // first item.
    TResumo r{campo("NUMNOTA").AsString(), campo("FATURA").AsString(), campo("DADOSADICIONAIS").AsString(),
              nota.Tb_ItensNota.RecordCount(), campo("DESCONTO").AsDecimal(), campo("VALORTOTALNOTA").AsDecimal()};
    nota.Tb_ItensNota.First();
    r.PrimeiroUnit = nota.Tb_ItensNota.FieldByName(QStringLiteral("VALORUNIT")).AsDecimal();
    notas.push_back(r);
  }
};

struct NotasDaFaturaTeste : MontagemNotasTeste {
  std::vector<TAlvoDeTeste::TResumo> constroi(int f, int porPagina) {
    TAlvoDeTeste alvo(*db);
    TOpcoesNotasDaFatura o;
    o.ItensPorPagina = porPagina;
    // The same target is returned whatever the argument, so the summaries of a bill gather in one
    // list in the order the invoices were completed. alvo is local, which is enough because the
    // build ends before constroi returns.
    o.Alvo = [&](int) { return &alvo; };
    ConstroiNotasDaFatura(*db, f, o);
    return alvo.notas;
  }
};

TEST_F(NotasDaFaturaTeste, FortyFiveItemsMakeThreeInvoicesNumberedFromTheBill) {
  produtos(45);
  std::vector<std::tuple<int, const char*, const char*>> itens;
  for (int p = 1; p <= 45; ++p) itens.emplace_back(p, "1", "10");
  const int f = fatura(itens, "450", "0");
  const auto notas = constroi(f, 20);
  ASSERT_EQ(notas.size(), 3u);
  // With ItensPorPagina at 20 an invoice takes 21 items, one more than the option says: 45 = 21 +
  // 21 + 3. The numbers run on from the bill's own 512.
  EXPECT_EQ(notas[0].Produtos, 21);
  EXPECT_EQ(notas[1].Produtos, 21);
  EXPECT_EQ(notas[2].Produtos, 3);
  EXPECT_EQ(notas[0].Numero, "512");
  EXPECT_EQ(notas[1].Numero, "513");
  EXPECT_EQ(notas[2].Numero, "514");
  // The duplicates come from 450 / 3 = 150, due 30, 60 and 90 days after 01/03/2026. The text ends
  // with the separator, after the last entry too.
  EXPECT_EQ(notas[0].Fatura, "[1- 31/03/2026  R$150,00] | [2- 30/04/2026  R$150,00] | [3- 30/05/2026  R$150,00] | ");
  EXPECT_TRUE(notas[0].DadosAdd.endsWith(QStringLiteral("   FORMA PGTO: BOLETO")));
  EXPECT_EQ(QuantidadeNotasDaFatura(45, 0, false, 20, 20), 3);
  // The invoices are stored with the bill: a second build is not needed, and reopening adds none.
  EXPECT_EQ(NotasExistentesDaFatura(*db, f).size(), 3u);
}

TEST_F(NotasDaFaturaTeste, DiscountSharedByTheInvoicesAndSpreadIntoPrices) {
  produtos(3);
  // 'N': 1 000,00 with 100,00 off on invoices of 600,00 and 400,00: 60,00 and 40,00.
  const int f = fatura({{1, "1", "300"}, {2, "1", "300"}, {3, "1", "400"}}, "1000", "100");
  // An option of 1 puts two items on the first invoice, 300 + 300 = 600, and leaves 400 for the
  // second. The 100 off is a tenth of 1000, so the shares are 60 and 40, and the totals 540 + 360
  // make 900.
  const auto notas = constroi(f, 1);
  ASSERT_EQ(notas.size(), 2u);
  EXPECT_EQ(notas[0].Desconto, D("60"));
  EXPECT_EQ(notas[1].Desconto, D("40"));
  EXPECT_EQ(notas[0].Total + notas[1].Total, D("900"));
}

// With 'S' the discount goes into the price instead of the invoice's discount field: 100 - 10 = 90
// over 10 units is 9 each. DESCONTO must then be 0, or the 10 would be taken off twice.
TEST_F(NotasDaFaturaTeste, SpreadDiscountLowersTheUnitPrices) {
  produtos(1);
  const int f = fatura({{1, "10", "10"}}, "100", "10", "S");
  const auto notas = constroi(f, 20);
  ASSERT_EQ(notas.size(), 1u);
  EXPECT_EQ(notas[0].PrimeiroUnit, D("9"));
  EXPECT_EQ(notas[0].Desconto, D("0"));
  EXPECT_EQ(notas[0].Total, D("90"));
}

TEST_F(NotasDaFaturaTeste, DuplicatesTextAndTheListings) {
  std::vector<std::pair<QDate, Decimal>> seis;
  for (int i = 0; i < 6; ++i) seis.emplace_back(QDate(2026, 4 + i, 1), D("10"));
  const QString t = TextoFaturaDasDuplicatas(seis);
  // An entry with its separator takes 27 characters here, so six need 162. The default limit of
  // 120 holds four, 108 characters, and cuts inside the fifth; a limit of 1000 keeps the six.
  EXPECT_EQ(t.size(), 120);  // six entries do not fit the column: cut
  EXPECT_TRUE(t.startsWith(QStringLiteral("[1- 01/04/2026  R$10,00] | [2- ")));
  EXPECT_EQ(TextoFaturaDasDuplicatas(seis, 1000).count(QLatin1Char('[')), 6);
  const QStringList l = ListagemDeNumeros(QStringLiteral("RELACAO DE PEDIDOS:"),
                                          {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12"});
  // Twelve numbers need two lines and only the 12 goes to the second, so a line takes eleven. The
  // continuation is indented by two blanks.
  ASSERT_EQ(l.size(), 2);
  EXPECT_EQ(l[1], QStringLiteral("  12"));
}

TEST_F(NotasDaFaturaTeste, ABillWithItsInvoicesIsReopenedNotMadeAgain) {
  produtos(1);
  const int f = fatura({{1, "10", "10"}}, "100", "0");
  constroi(f, 20);
  // Two things must stay as they were after reopening: the count of stored invoices, and the next
  // number, 513, since the first build used 512. A second build would change both.
  const auto antes = db->scalar("SELECT COUNT(*) FROM NOTASAIDA").asInt();
  MontaNotaDaFatura(*db, f, false);
  EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM NOTASAIDA").asInt(), antes);
  EXPECT_EQ(db->scalar("SELECT NUMNOTAFISCAL FROM CONFIGURACAO").asInt(), 513);
}

}  // namespace

// ---- Sales' bill and the reversal window -------------------------------------------------------

struct FaturaDoPedidoTeste : MontagemNotasTeste {
  // Keeps the registered creator of the window so that TearDown can put it back; the registry
  // belongs to the program and not to the test.
  TCriaFormulario original_;
  void SetUp() override {
    MontagemNotasTeste::SetUp();
    db->execute("INSERT INTO FORMAPAG (CDFORMAPAG, DESCRICAO, TIPO) VALUES (3, 'A PRAZO', 'N')");
    db->execute("INSERT INTO FORMAPAG (CDFORMAPAG, DESCRICAO, TIPO) VALUES (5, 'CREDIARIO', 'N')");
    original_ = CriadorDoFormulario(QStringLiteral("TFrmMontagemNotas"));
    // The billing code makes its window by class name, so the registered creator is replaced by
    // one that opens it on this test's connection. It captures this fixture, and TearDown
    // therefore restores the old one before the database goes.
    RegistraFormulario(QStringLiteral("TFrmMontagemNotas"), [this] { return new TFrmMontagemNotas(&*db); });
  }
  void TearDown() override {
    RegistraFormulario(QStringLiteral("TFrmMontagemNotas"), original_);
    MontagemNotasTeste::TearDown();
  }
  // An order on credit of 120,00 with its receivable, billed through Sales' call.
  int vende(int Pedido, int FormaDito) {
    // The order's payment form stays 3 and only CDFORMAPAGDITO changes. That second form decides
    // how the duplicates are marked: 3 gives DPL_PEDIDO_A_VISTA 'S', while 5 does not.
    db->execute("INSERT INTO PEDIDOVENDA (CDPEDIDOVENDA, CDCLIENTE, VALORCDESC, CDFORMAPAG, CDFORMAPAGDITO) "
                "VALUES (:P, 1, 120, 3, :D)",
                {{"P", Pedido}, {"D", FormaDito}});
    db->execute("INSERT INTO NOTA (CDNOTA, CDCLIENTE, CDPEDIDOVENDA, VALOR, FALTA, PAGO, PROD_OU_SERV, VALORTOTALBRUTO, "
                "DESCONTOGERAL, DTNOTA) VALUES (:P, 1, :P, 120, 120, 'N', 'P', 120, 0, :D)",
                {{"P", Pedido}, {"D", QDate(2026, 3, 1)}});
    plat::ClientDataSet pedido(&*db);
    pedido.SetCommandText(QStringLiteral("SELECT * FROM PEDIDOVENDA WHERE CDPEDIDOVENDA = :P"));
    pedido.SetParam(QStringLiteral("P"), Pedido);
    pedido.Open();
    // The script must be ready before GeraFaturaDoPedido, which opens modal windows and returns
    // only when they are closed. The handlers run in the order given: first the terms, then the
    // duplicates.
    plat::test::ModalScript modais;
    modais
        .then<TFrmMonagemNotasPrazo>([](TFrmMonagemNotasPrazo* f) {
          auto& d = f->Tb_TempDiasPrazoDuplicata;
          // The dataset may already be in edit state when the window appears, so a row is appended
          // only if it is not. The two rows, 30 and 45 days, make two duplicates.
          if (!EstaEditando(d)) d.Append();
          d.FieldByName(QStringLiteral("CDCONF")).SetAsInteger(30);
          d.Post();
          d.Append();
          d.FieldByName(QStringLiteral("CDCONF")).SetAsInteger(45);
          d.Post();
        })
        .then<TFrmGeraDuplicataFatura_Mostra>([](TFrmGeraDuplicataFatura_Mostra*) {});
    EXPECT_TRUE(GeraFaturaDoPedido(*db, pedido, Pedido, D("120"), true));
    return int(db->scalar("SELECT CDFATURA FROM NOTA WHERE CDNOTA = :P", {{"P", Pedido}}).asInt());
  }
};

TEST_F(FaturaDoPedidoTeste, ASaleOnCreditEndsWithALaunchedBill) {
  const int f = vende(40, 3);
  ASSERT_GT(f, 0);
  const TFatura b = *LeFatura(*db, f);
  EXPECT_EQ(b.Sai, "S");
  EXPECT_EQ(b.Impresso, "S");
  EXPECT_EQ(b.Numero, 512);
  EXPECT_EQ(b.QuantParcela, 2);
  EXPECT_EQ(db->scalar("SELECT FORMAPAG_PEDIDO FROM FATURA WHERE CDFATURA = :F", {{"F", f}}).asString(), "A PRAZO");
  // 120 over two terms is 60 each, and 30 and 45 days after 01/03/2026 are 31/03 and 15/04. The
  // row order in LIST is part of the comparison.
  EXPECT_EQ(db->scalar("SELECT LIST(NUMDUPLICATA || ':' || VALOR || ':' || DTVENCIMENTO || ':' || DPL_PEDIDO_A_VISTA, ' ') "
                       "FROM DUPLICATADAFATURA WHERE CDFATURA = :F",
                       {{"F", f}})
                .asString(),
            "512/A:60.00:2026-03-31:S 512/B:60.00:2026-04-15:S");
  EXPECT_EQ(db->scalar("SELECT VALORAFATURAR || '/' || VALORFATURADO FROM CLIENTE WHERE CDCLIENTE = 1").asString(),
            "880.00/120.00");
  // An automatic bill leaves the order's invoice marks alone.
  EXPECT_TRUE(db->scalar("SELECT NUMNOTAGRANDE FROM PEDIDOVENDA WHERE CDPEDIDOVENDA = 40").isNull());
  EXPECT_FALSE(DiasPrazoDigitados);
  // Payment form 5: its duplicates count as debt.
  const int g = vende(41, 5);
  EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM DUPLICATADAFATURA WHERE CDFATURA = :F AND DPL_PEDIDO_A_VISTA = 'S'",
                       {{"F", g}})
                .asInt(),
            0);
  EXPECT_EQ(LeFatura(*db, g)->Sai, "S");
}

TEST_F(MontagemNotasTeste, ReversalWindowInsertsTheNextLetterAndKeepsValuesForMasters) {
  // The bill has duplicates 512/A to 512/C of 100 each. The test inserts, alters and finally
  // reverses on this one bill, so the steps depend on their order.
  const int f = faturaLancada();
  ASSERT_TRUE(f);
  UsuarioMaster = QStringLiteral("N");
  TFrmEstornaMontagem w(&*db);
  ASSERT_TRUE(w.Tb_Fatura.Locate(QStringLiteral("CDFATURA"), f));
  EXPECT_EQ(w.Tb_duplicatas.RecordCount(), 3);
  EXPECT_EQ(w.UltimaDuplicata(), "512/C");
  w.Bt_InserirClick();  // the gate is off: nothing is asked
  ASSERT_NE(w.Dialogo, nullptr);
  // The proposed number is the one after UltimaDuplicata, so 512/C leads to 512/D. The due date
  // offered is 31/03/2026, not a date after the 30/05/2026 of the last duplicate.
  EXPECT_EQ(w.Dialogo->EDIT_NUMDUPLICATA->text(), "512/D");
  EXPECT_EQ(w.Dialogo->EDIT_VENCIMENTO->text(), "31/03/2026");
  w.Dialogo->close();
  w.Bt_AlterarClick();
  ASSERT_NE(w.Dialogo, nullptr);
  EXPECT_FALSE(w.Dialogo->EDIT_VALOR->isEnabled());  // not a master user: the due date only
  EXPECT_FALSE(w.Dialogo->EDIT_FALTA->isEnabled());
  w.Dialogo->EDIT_VENCIMENTO->setText(QStringLiteral("15/04/2026"));
  w.Dialogo->Bt_GravarAlteracaesDuplicataClick();
  // Saving may close and destroy the dialog, which leaves Dialogo null, or leave it there with
  // Gravado set. Either is accepted; the stored due date below is the real proof.
  EXPECT_TRUE(w.Dialogo == nullptr || w.Dialogo->Gravado);
  EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM DUPLICATADAFATURA WHERE DTVENCIMENTO = '2026-04-15'").asInt(), 1);
  // Reversal: the question, then the bill goes and the balance comes back.
  dialogos.expect(DialogKind::Confirmation, DialogResult::Yes);
  ASSERT_TRUE(w.Tb_Fatura.Locate(QStringLiteral("CDFATURA"), f));
  w.menu_EstornarFaturaClick();
  EXPECT_FALSE(LeFatura(*db, f));
  // The launched 300 returns to the amount to bill, so the customer is back at the 1000 and 0 of
  // SetUp. LeFatura finding nothing shows that the bill row itself is gone.
  EXPECT_EQ(db->scalar("SELECT VALORAFATURAR || '/' || VALORFATURADO FROM CLIENTE WHERE CDCLIENTE = 1").asString(),
            "1000.00/0.00");
  UsuarioMaster.clear();
}

TEST_F(MontagemNotasTeste, ReversalWindowAsksTheGateWithTheActionAndTheBillNumber) {
  const int f = faturaLancada();
  ASSERT_TRUE(f);
  // This setting turns the gate on. In the test before it was off and the buttons opened their
  // dialogs at once; now the authorisation window comes first.
  db->execute("UPDATE CONFIGURACAO SET USABLOQ_SUPERSENHA = 'S'");
  TFrmEstornaMontagem w(&*db);
  ASSERT_TRUE(w.Tb_Fatura.Locate(QStringLiteral("CDFATURA"), f));
  plat::test::ModalScript modais;
  int acao = 0;
  QString obs;
  // The gate notes what it was asked and authorises or not.
  auto gate = [&](bool Libera) {
    // Libera is captured by value because the handler runs on the later click, when gate has
    // already returned and its parameter is gone. The other captures are locals of the test and
    // live long enough.
    modais.then<TFrm_LoginSuperSenha>([&, Libera](TFrm_LoginSuperSenha*) {
      acao = AcaoSuperSenha;
      obs = ObsSuperSenha;
      LiberadoSuperSenha = Libera;
    });
  };
  // Refused: no dialog opens.
  gate(false);
  w.Bt_DeletarClick();
  EXPECT_EQ(acao, 18);
  EXPECT_EQ(obs, "DELETOU DUPLICATA DA FATURA Nº 512");
  EXPECT_EQ(w.Dialogo, nullptr);
  gate(false);
  w.Bt_InserirClick();
  EXPECT_EQ(acao, 13);
  EXPECT_EQ(obs, "INSERIU DUPLICATA NA FATURA Nº 512");
  EXPECT_EQ(w.Dialogo, nullptr);
  // Authorised: the dialog opens, and the authorisation is spent.
  gate(true);
  w.Bt_AlterarClick();
  // Altering asks for the same action 13 as inserting, and only the text tells the two apart.
  // Deleting has its own action, 18.
  EXPECT_EQ(acao, 13);
  EXPECT_EQ(obs, "ALTEROU DUPLICATAS DA FATURA Nº 512");
  ASSERT_NE(w.Dialogo, nullptr);
  // The global permission is cleared once used, so a second button would have to ask again.
  EXPECT_FALSE(LiberadoSuperSenha);
  w.Dialogo->close();
}

TEST_F(MontagemNotasTeste, ReversalWindowSearchesTheBillsByACustomerColumn) {
  const int f = faturaLancada();
  ASSERT_TRUE(f);
  db->execute("INSERT INTO CLIENTE (CDCLIENTE, NOME, TIPO) VALUES (2, 'OUTRO FREGUES', 'F')");
  // A second bill with another customer and number 777, marked SAI 'S' as a launched one is, so
  // the list has two rows and the filter has something to leave out.
  db->execute("INSERT INTO FATURA (CDFATURA, CDCLIENTE, VALOR, FALTA, NUMERO, SAI, TIPO, DTMONTAGEM) "
              "VALUES (900, 2, 50, 50, 777, 'S', 'F', '2026-03-01')");
  TFrmEstornaMontagem w(&*db);
  EXPECT_EQ(w.Tb_Fatura.RecordCount(), 2);
  plat::test::ModalScript modais;
  // The title click opens a modal search window, so the typing is scripted beforehand; Return
  // confirms the text and lets the click go on.
  modais.then<TFrmDigitaBusca>([](TFrmDigitaBusca* d) {
    QTest::keyClicks(d->Edit_string, "OUTRO");
    QTest::keyClick(d->Edit_string, Qt::Key_Return);
  });
  w.Grid_MontagemTitleButtonClick(QStringLiteral("NOME"));
  EXPECT_EQ(w.Tb_Fatura.RecordCount(), 1);
  EXPECT_EQ(w.Tb_Fatura.FieldByName(QStringLiteral("NUMERO")).AsInteger(), 777);
  EXPECT_FALSE(w.Lb_Busca->text().isEmpty());
  // The same title again shows them all.
  w.Grid_MontagemTitleButtonClick(QStringLiteral("NOME"));
  EXPECT_EQ(w.Tb_Fatura.RecordCount(), 2);
}

TEST_F(MontagemNotasTeste, ASupervisorsAuthorisationOfADuplicateEditIsLoggedWithItsText) {
  const int f = faturaLancada();
  ASSERT_TRUE(f);
  DefineIteracoesSenha(1000);
  // The number of password iterations is global. A destructor restores it even when a failed
  // ASSERT leaves the test early, which a plain call at the end would not do.
  struct TRestauraIteracoes {
    ~TRestauraIteracoes() { DefineIteracoesSenha(IteracoesSenhaPadrao); }
  } restaura;
  db->execute("UPDATE CONFIGURACAO SET USABLOQ_SUPERSENHA = 'S'");
  db->execute("INSERT INTO GRUPO (CDGRUPO, DESCRICAO) VALUES (1, 'GERAL')");
  // The user has two different passwords, one for login and one for authorising. The gate below is
  // given the second, SUPER1.
  db->execute("INSERT INTO USUARIO (CDUSUARIO, CDGRUPO, NOME, LOGIN, SENHA, MASTER, HABILITADO, SUPERSENHA, ATIVASUPERSENHA) "
              "VALUES (201, 1, 'CHEFE', 'CHEFE', :S, 'N', 'S', :SS, 'S')",
              {{"S", GeraHashSenha(QStringLiteral("LOGIN1"))}, {"SS", GeraHashSenha(QStringLiteral("SUPER1"))}});
  // Permission is granted per action: this user may authorise 13, insert or alter, and has no row
  // for 18. The refusal in the second half of the test rests on that.
  db->execute("INSERT INTO USUARIOSUPERSENHA (CDUSUARIO, CDACAO, PERMITE) VALUES (201, 13, 'S')");
  TFrmEstornaMontagem w(&*db);
  ASSERT_TRUE(w.Tb_Fatura.Locate(QStringLiteral("CDFATURA"), f));
  plat::test::ModalScript modais;
  modais.then<TFrm_LoginSuperSenha>([](TFrm_LoginSuperSenha* g) {
    g->E_Usuario->setText(QStringLiteral("CHEFE"));
    g->E_Senha->setText(QStringLiteral("SUPER1"));
    g->Image3Click();
  });
  w.Bt_AlterarClick();
  ASSERT_NE(w.Dialogo, nullptr);
  EXPECT_EQ(CdUsuarioAutorizador, 201);
  // The log names the supervisor who authorised, not the user at the window, and keeps two texts:
  // the action's own name and the note with the bill number.
  const auto h = db->queryOne("SELECT CDUSUARIO, ACAO, OBS FROM HISTORICOACESSO");
  ASSERT_TRUE(h);
  EXPECT_EQ((*h)[0].asInt(), 201);
  EXPECT_EQ((*h)[1].asString(), "ALTERAR DUPLICATAS DA FATURA");
  EXPECT_EQ((*h)[2].asString(), "ALTEROU DUPLICATAS DA FATURA Nº 512");
  w.Dialogo->close();
  // Closing only posts the deletion of the dialog, and no event loop runs here to carry it out.
  // Sending the deferred deletes makes Dialogo null, so the check after the refusal cannot see the
  // old dialog.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  ASSERT_EQ(w.Dialogo, nullptr);
  // Deleting needs action 18, which this supervisor does not hold: refused, nothing logged, no dialog.
  modais.then<TFrm_LoginSuperSenha>([this](TFrm_LoginSuperSenha* g) {
    dialogos.expectWarning();
    g->E_Usuario->setText(QStringLiteral("CHEFE"));
    g->E_Senha->setText(QStringLiteral("SUPER1"));
    g->Image3Click();
    EXPECT_EQ(dialogos.last().text, MensagemSemPermissaoSuperSenha);
    // After a refusal the authorisation window stays open for another try, so the script has to
    // close it; otherwise Bt_DeletarClick would never return.
    g->close();
  });
  w.Bt_DeletarClick();
  EXPECT_EQ(w.Dialogo, nullptr);
  // The one row is from the authorised alteration above, and the three duplicates show that
  // nothing was deleted.
  EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM HISTORICOACESSO").asInt(), 1);
  EXPECT_EQ(w.Tb_duplicatas.RecordCount(), 3);
}

TEST_F(MontagemNotasTeste, ReversalWindowsPromissoryNoteCarriesTheOpenAmountAndLastDueDate) {
  const int f = faturaLancada();
  ASSERT_TRUE(f);
  db->execute("UPDATE EMPRESA SET RAZAOSOCIAL = 'LOJA BOA LTDA', CIDADE = 'SANTOS'");
  TFrmEstornaMontagem w(&*db);
  ASSERT_TRUE(w.Tb_Fatura.Locate(QStringLiteral("CDFATURA"), f));
  // The note is made from the window's current bill, so Locate comes first. It sums the open
  // amounts, 3 x 100 = 300, and takes the last due date, 90 days after 01/03/2026.
  const TFrmImpNotaPromissoria n = w.NotaPromissoriaDaFatura();
  EXPECT_EQ(n.QRNumero, "512");
  EXPECT_EQ(n.QRValor, "300,00");
  EXPECT_EQ(n.QREmitente, "CLIENTE UM");
  EXPECT_EQ(n.QRVencimento, DataPorExtenso(QDate(2026, 5, 30)));
  const QString texto = nota_teste::TextoDoLayout(n.Monta());
  EXPECT_TRUE(texto.contains(QStringLiteral("512"))) << texto.toStdString();
  EXPECT_TRUE(texto.contains(QStringLiteral("300,00")));
  EXPECT_TRUE(texto.contains(QStringLiteral("CLIENTE UM")));
  EXPECT_TRUE(texto.contains(QStringLiteral("LOJA BOA LTDA")));
  EXPECT_TRUE(texto.contains(QStringLiteral("SANTOS")));
}

TEST_F(MontagemNotasTeste, ABillWithAnAverageStockOrderGetsNoInvoice) {
  produtos(1);
  const int f = fatura({{1, "10", "10"}}, "100", "0");
  // The flag on the bill alone is enough to refuse the invoice; no order or receivable is inserted
  // for it. The bill must also stay unprinted, so IMPRESSO is still 'N' at the end.
  db->execute("UPDATE FATURA SET TEM_PRODUTO_ESTMEDIO = 'S' WHERE CDFATURA = :F", {{"F", f}});
  TFrmMontagemNotas w(&*db);
  w.PageControl1->setCurrentIndex(2);
  ASSERT_TRUE(w.Tb_Nimpresso.Locate(QStringLiteral("CDFATURA"), f));
  dialogos.expectError();
  w.IMP_MONTAGEMClick();
  EXPECT_TRUE(dialogos.last().text.endsWith(QStringLiteral("utilizam o estoque médio")));
  EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM NOTASAIDA").asInt(), 0);
  EXPECT_EQ(LeFatura(*db, f)->Impresso, "N");
}

TEST_F(MontagemNotasTeste, CustomerSearchesByCodeAndByNameOrTradeName) {
  // The data overlaps on purpose: code 23 is also the start of 230, and "an" begins both the name
  // of 23 and the trade name of 230. Each search must settle on one of them.
  db->execute("INSERT INTO CLIENTE (CDCLIENTE, NOME, NOMEFANTASIA, TIPO) VALUES (23, 'ANA SOUZA', 'BAR DA ANA', 'F')");
  db->execute("INSERT INTO CLIENTE (CDCLIENTE, NOME, NOMEFANTASIA, TIPO) VALUES (230, 'ZECA', 'ANEXO ZECA', 'F')");
  TFrmMontagemNotas w(&*db);
  auto atual = [&] { return w.Tb_ClienteTodos.FieldByName(QStringLiteral("CDCLIENTE")).AsInteger(); };
  w.BuscaCodigo(QStringLiteral("23"));
  EXPECT_EQ(atual(), 23);  // the first in the list whose code begins so (by name: ANA before ZECA)
  w.BuscaCodigo(QStringLiteral("230"));
  EXPECT_EQ(atual(), 230);
  // Lower case finds ZECA, so the name search ignores case.
  w.BuscaNome(QStringLiteral("ze"));
  EXPECT_EQ(atual(), 230);
  w.BuscaNome(QStringLiteral("bar da"));  // no name begins so: the trade name
  EXPECT_EQ(atual(), 23);
  w.BuscaNome(QStringLiteral("an"));  // a name first, before any trade name
  EXPECT_EQ(atual(), 23);
}

// The standalone duplicate window with its pages kept instead of printed.
struct TDuplicataAvulsa {
  explicit TDuplicataAvulsa(plat::Connection& c) : f(&c) {
    // The window keeps the addresses of this object's own vectors, so the object must stay where
    // it is: a copy's window would still write to the vectors of the first.
    f.Saida = &paginas;
    f.SaidaPreview = &previas;
  }
  std::vector<plat::TextDocument> paginas;
  std::vector<bool> previas;
  // Declared after the vectors so that it is destroyed before them, as it holds pointers to both.
  TFrm_ImpDplCarteira f;
};

TEST_F(MontagemNotasTeste, TheStandaloneDuplicateNeedsItsFieldsAndPreviewsEachPrint) {
  TDuplicataAvulsa a(*db);
  TFrm_ImpDplCarteira& f = a.f;
  std::vector<plat::TextDocument>& paginas = a.paginas;
  std::vector<bool>& previas = a.previas;
  f.EDIT_NOME->setText(QStringLiteral("JOAO AVULSO"));
  f.EDIT_VALORFATURA->setText(QStringLiteral("150,00"));
  f.EDIT_VALORDUPLICATA->setText(QStringLiteral("75,00"));
  f.Edit_DtEmissao->setText(QStringLiteral("01/03/2026"));
  f.Edit_Dtvenc->setText(QStringLiteral("31/03/2026"));
  f.EDIT_NUMFATURA->setText(QStringLiteral("900"));
  dialogos.expectInformation();
  // A single empty field is enough to stop the print: the message appears and no page is made.
  // Filling in the number is all that the next click needs.
  f.bt_ImprimirClick();  // no duplicate number
  EXPECT_EQ(dialogos.last().text, MensagemCamposDuplicataAvulsa);
  EXPECT_TRUE(paginas.empty());
  f.EDIT_NUMDUPLICATA->setText(QStringLiteral("900/A"));
  f.bt_ImprimirClick();
  f.EDIT_NUMDUPLICATA->setText(QStringLiteral("900/B"));
  f.bt_ImprimirClick();
  // Two separate clicks give two previews, unlike the three duplicates of a bill printed in one
  // go, where only the first page has one.
  EXPECT_EQ(previas, (std::vector<bool>{true, true}));
  ASSERT_EQ(paginas.size(), 2u);
  EXPECT_TRUE(paginas[0].plainText().contains(QStringLiteral("JOAO AVULSO")));
  EXPECT_TRUE(paginas[0].plainText().contains(QStringLiteral("900/A")));
  EXPECT_TRUE(paginas[1].plainText().contains(QStringLiteral("900/B")));
  EXPECT_TRUE(paginas[1].plainText().contains(QStringLiteral("75,00")));
}

TEST_F(MontagemNotasTeste, TheAverageStockVariantListsOnlyItsOrdersAndNoServices) {
  produtos(1);
  // Code, VELHO and PROD_OU_SERV. Only 20 is both marked 'S' and goods: 21 fails on the mark, and
  // 22 is marked but is a service.
  const std::vector<std::tuple<int, const char*, const char*>> notas = {{20, "S", "P"}, {21, "N", "P"}, {22, "S", "S"}};
  for (auto [k, velho, tipo] : notas) {
    db->execute("INSERT INTO PEDIDOVENDA (CDPEDIDOVENDA, CDCLIENTE, VALORCDESC, VELHO) VALUES (:K, 1, 10, :V)",
                {{"K", k}, {"V", velho}});
    db->execute("INSERT INTO NOTA (CDNOTA, CDCLIENTE, CDPEDIDOVENDA, VALOR, FALTA, PAGO, PROD_OU_SERV, DTNOTA) "
                "VALUES (:K, 1, :K, 10, 10, 'N', :T, '2026-02-01')",
                {{"K", k}, {"T", tipo}});
  }
  // The variant is a global read when the bill is inserted and again when the picker opens, so it
  // is set before both. The bill records it as 'M' in TipoBaixaEstoque.
  FaturaEstoqueMedio = 1;
  const int cd = InsereFatura(*db, 1, 30, Decimal(10), Decimal(10), QStringLiteral("BOLETO"));
  EXPECT_EQ(LeFatura(*db, cd)->TipoBaixaEstoque, "M");
  TFrmMontagemNotasEscolhe p(&*db, cd, 1, QStringLiteral("CLIENTE UM"));
  EXPECT_EQ(p.tb_Nota.RecordCount(), 1);
  EXPECT_EQ(p.tb_Nota.FieldByName(QStringLiteral("CDNOTA")).AsInteger(), 20);
  EXPECT_EQ(p.Tb_NotaServ.RecordCount(), 0);
  FaturaEstoqueMedio = 0;
  TFrmMontagemNotasEscolhe q(&*db, cd, 1, QStringLiteral("CLIENTE UM"));
  EXPECT_EQ(q.Tb_NotaServ.RecordCount(), 1);  // the usual variant lists the service receivable
}

TEST_F(MontagemNotasTeste, KeysOfTheBillWindowOpenMenusMoveTheFocusAndAskBeforeLeaving) {
  TFrmMontagemNotas w(&*db);
  // Key handling depends on the real focus, which needs a visible, active window. processEvents
  // lets the focus change happen, and the ASSERT stops the test if it did not.
  w.show();
  w.activateWindow();
  w.PageControl1->setCurrentIndex(1);
  w.Grid_Montagem->setFocus();
  QCoreApplication::processEvents();
  ASSERT_TRUE(w.Grid_Montagem->hasFocus());
  QTest::keyClick(w.Grid_Montagem, Qt::Key_Return);
  ASSERT_NE(w.MenuDaTecla, nullptr);
  EXPECT_TRUE(w.MenuDaTecla->isVisible());
  // An open popup takes the keyboard, so it is closed, and the window activated again, before the
  // next grid is given the focus.
  w.MenuDaTecla->close();
  QCoreApplication::processEvents();
  w.PageControl1->setCurrentIndex(2);
  w.activateWindow();
  w.Grid_Nimpresso->setFocus();
  QCoreApplication::processEvents();
  ASSERT_TRUE(w.Grid_Nimpresso->hasFocus());
  // In a grid Esc only moves the focus to the check box and asks nothing. The second Esc, pressed
  // there, is the one that asks about leaving.
  QTest::keyClick(w.Grid_Nimpresso, Qt::Key_Escape);
  EXPECT_TRUE(w.CqBox_montado->hasFocus());
  // Esc elsewhere: the question; No keeps the window.
  dialogos.expect(DialogKind::Information, DialogResult::No);
  QTest::keyClick(w.CqBox_montado, Qt::Key_Escape);
  EXPECT_EQ(dialogos.last().text, "Deseja Realmente Sair?");
  EXPECT_TRUE(w.isVisible());
}

TEST_F(MontagemNotasTeste, ThePickersDateFilterShowsTheReceivablesOfThePeriod) {
  const std::vector<std::pair<int, QDate>> notas = {
      {30, QDate(2026, 1, 10)}, {31, QDate(2026, 2, 10)}, {32, QDate(2026, 2, 28)}};
  for (auto [k, dia] : notas) {
    db->execute("INSERT INTO PEDIDOVENDA (CDPEDIDOVENDA, CDCLIENTE, VALORCDESC) VALUES (:K, 1, 10)", {{"K", k}});
    db->execute("INSERT INTO NOTA (CDNOTA, CDCLIENTE, CDPEDIDOVENDA, VALOR, FALTA, PAGO, PROD_OU_SERV, DTNOTA) "
                "VALUES (:K, 1, :K, 10, 10, 'N', 'P', :D)",
                {{"K", k}, {"D", dia}});
  }
  const int cd = InsereFatura(*db, 1, 30, Decimal(30), Decimal(30), QStringLiteral("BOLETO"));
  TFrmMontagemNotasEscolhe p(&*db, cd, 1, QStringLiteral("CLIENTE UM"));
  ASSERT_EQ(p.tb_Nota.RecordCount(), 3);
  dialogos.expectInformation();
  p.Edit_DTinicio->setText(QStringLiteral("01/02/2026"));
  // With only the start date typed the filter is not applied and the list keeps its 3 rows.
  p.bt_filtroClick();  // no end date
  EXPECT_EQ(dialogos.last().text, "Entre com o intervalo de datas!");
  EXPECT_EQ(p.tb_Nota.RecordCount(), 3);
  p.Edit_DTFim->setText(QStringLiteral("28/02/2026"));
  p.bt_filtroClick();
  // From 01/02 to 28/02 the rows of 10/02 and 28/02 remain, so the end date is included.
  // BitBtn1Click then drops the filter and the row of 10/01 is back.
  EXPECT_EQ(p.tb_Nota.RecordCount(), 2);
  p.BitBtn1Click();
  EXPECT_EQ(p.tb_Nota.RecordCount(), 3);
}

TEST_F(MontagemNotasTeste, LeavingTheNotPrintedGridSavesItsTypedTerm) {
  produtos(1);
  const int f = fatura({{1, "10", "10"}}, "100", "0");
  TFrmMontagemNotas w(&*db);
  w.show();
  w.activateWindow();
  w.PageControl1->setCurrentIndex(2);
  ASSERT_TRUE(w.Tb_Nimpresso.Locate(QStringLiteral("CDFATURA"), f));
  w.Grid_Nimpresso->setFocus();
  QCoreApplication::processEvents();
  ASSERT_TRUE(w.Grid_Nimpresso->hasFocus());
  // The new term stays in the dataset's edit buffer; reading the bill from the database still
  // gives the 30 that fatura stored.
  w.Tb_Nimpresso.Edit();
  w.Tb_Nimpresso.FieldByName(QStringLiteral("PRAZO")).SetAsInteger(45);
  EXPECT_EQ(LeFatura(*db, f)->Prazo, 30);  // not stored while the grid has the focus
  // Moving the focus out of the grid is what posts the edit. No save button is pressed, so the 45
  // read next can only come from leaving.
  w.PageControl1->setFocus();
  QCoreApplication::processEvents();
  EXPECT_EQ(LeFatura(*db, f)->Prazo, 45);
}

TEST_F(MontagemNotasTeste, EnterOnTheStandaloneDuplicatesDueDateAsksToPrint) {
  TDuplicataAvulsa a(*db);
  TFrm_ImpDplCarteira& f = a.f;
  std::vector<plat::TextDocument>& paginas = a.paginas;
  std::vector<bool>& previas = a.previas;
  int i = 0;
  // The texts are matched to the fields by position, so both lists must keep the same order and
  // length. The seven are filled because a print with one missing is refused.
  for (QLineEdit* e : {f.EDIT_NOME, f.EDIT_VALORFATURA, f.EDIT_VALORDUPLICATA, f.Edit_DtEmissao, f.Edit_Dtvenc,
                       f.EDIT_NUMFATURA, f.EDIT_NUMDUPLICATA})
    e->setText(QStringList{"MARIA", "10,00", "10,00", "01/03/2026", "31/03/2026", "5", "5/A"}[i++]);
  f.show();
  f.activateWindow();
  f.Edit_Dtvenc->setFocus();
  QCoreApplication::processEvents();
  ASSERT_TRUE(f.Edit_Dtvenc->hasFocus());
  // Enter on the due date asks first, and No prints nothing. The focus stays on the field, so the
  // same key with Yes then gives the one page.
  dialogos.expect(DialogKind::Information, DialogResult::No);
  QTest::keyClick(f.Edit_Dtvenc, Qt::Key_Return);
  EXPECT_EQ(dialogos.last().text, "IMPRIMIR?");
  EXPECT_TRUE(paginas.empty());
  dialogos.expect(DialogKind::Information, DialogResult::Yes);
  QTest::keyClick(f.Edit_Dtvenc, Qt::Key_Return);
  EXPECT_EQ(paginas.size(), 1u);
}
