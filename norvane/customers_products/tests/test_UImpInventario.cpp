// The printouts of the stock count rendered to PDF from a real database and read back with
// pdftotext: the count sheet and the recount sheet over the listed lines, the inventory book (its
// sheets numbered from 00002, the running total on every footer, the fiscal cost under the client
// profile QUELA_MOTI, the book's own date) and the opening and closing terms.
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "InventarioDeTeste.h"
#include "norvane/core/U_Biblioteca.h"
#include "norvane/core/U_Globais.h"
#include "norvane/customers_products/UDataInventario.h"
#include "norvane/customers_products/UImpAbertura.h"
#include "norvane/customers_products/UImpInventario.h"
#include "norvane/customers_products/UImpInventarioDiferenca.h"
#include "norvane/customers_products/UImpInventarioReal.h"
#include "norvane/customers_products/UInventario.h"
#include "norvane/customers_products/UTermoAbertura.h"
#include "norvane/customers_products/U_Inventario.h"
#include "norvane/customers_products/U_Listagens.h"
#include "platform/data/Field.h"
#include "platform/db/testing/TestDatabase.h"
#include "platform/print/LayoutOutput.h"
#include "platform/print/NumberMask.h"
#include "platform/sys/Clock.h"
#include "platform/ui/DBDateEdit.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/testing/ModalScript.h"
#include "platform/ui/testing/ScriptedDialogs.h"

using plat::DialogKind;
using plat::DialogResult;
using plat::test::ModalScript;
using plat::test::ScriptedDialogs;

namespace {

// Drives the stock count window and catches its printouts in memory instead of sending them to a
// printer. A test creates a count, opens the window with Abre, picks a list from the menu and
// calls a print method; the destination set in SetUp stores the resulting document in impressos,
// whose text is then read from a PDF. The clock, the master user flag, the client profile and the
// print destination are global, so TearDown puts them back for the tests that follow.
struct ImpInventario : ::testing::Test {
  plat::test::TestDatabase db;
  std::unique_ptr<TFrmInventario> f;
  struct Impresso {
    QString caption;
    plat::LayoutDocument doc;
    // In these tests it is false for the count sheet and true for the inventory book.
    bool direta;
  };
  std::vector<Impresso> impressos;
  void SetUp() override {
    // The printed header shows the current date and time, so the clock is fixed to make "Data
    // 20/03/2026" and "Hora 09:30:00" predictable.
    plat::Clock::set(QDate(2026, 3, 20), QTime(9, 30));
    UsuarioMaster = QStringLiteral("S");
    db->execute(
        "UPDATE EMPRESA SET RAZAOSOCIAL = 'AUTO PECAS NORTE LTDA', CNPJ = '12.345.678/0001-90', "
        "INSCRICAOESTADUAL = '123456789', ENDERECO = 'RUA DO PORTO', NUMERO = '55', CIDADE = 'SALVADOR', UF = 'BA', "
        "JUCEB = '2921000001', DATAFUNDACAO = '2001-05-02'");
    // The lambda holds a pointer to the fixture, so it must not stay registered once the test
    // ends; TearDown replaces it with an empty one.
    DefineDestinoImpressao([this](const QString& c, const plat::LayoutDocument& d, bool direta) {
      impressos.push_back({c, d, direta});
    });
  }
  void TearDown() override {
    // The window uses the connection of db, so it goes first, while the database and the globals
    // are still in place.
    f.reset();
    DefineDestinoImpressao({});
    UsuarioMaster.clear();
    ClienteEspecifico.clear();
    plat::Clock::reset();
  }
  // Called after the count has been inserted, so that the window finds it when it opens.
  void Abre() { f = std::make_unique<TFrmInventario>(&db.connection()); }
};

TEST_F(ImpInventario, FolhasDeContagemEDeDiferencas) {
  InsereInventarioDeTeste(*db);
  const int inv = CriaInventario(*db, QDate(2026, 3, 20), TipoInventarioContagemFisica);
  GravaContagemInventario(*db, inv, 2, TContagemInventario::Primeira, plat::Decimal(3), "AL-20", "ALICATE", "A2");
  Abre();
  // The sheets print the lines currently listed in the window, so a list must be chosen before
  // printing.
  f->Menu_Listas->actions().at(8)->trigger();  // "Listar Tudo"
  f->ImpressaoCompletaClick();
  f->ImpressaoDiferencasClick();
  ASSERT_EQ(impressos.size(), 2u);
  EXPECT_FALSE(impressos[0].direta);
  const QString folha = TextoDoPdf(impressos[0].doc);
  for (const char* t : {"AUTO PECAS NORTE LTDA", "RELATÓRIO DE INVENTÁRIO", "Data 20/03/2026", "Hora 09:30:00",
                        "Página 1", "CÓDIGO", "N.ORIGINAL", "PRODUTO", "UNID.", "LOCAL", "E. DISP.", "1ª CONT.",
                        "2ª CONT.", "DIFERENÇA"})
    EXPECT_TRUE(folha.contains(QString::fromUtf8(t))) << t << "\n" << folha.toStdString();
  // Without a classification filter the group line is empty.
  EXPECT_TRUE(folha.contains(QRegularExpression(QStringLiteral("GRUPO:\\s*\\n")))) << folha.toStdString();
  // The alicate: stock 5, first count 3, difference 2 (decimal columns with two decimals).
  EXPECT_TRUE(folha.contains(
      QRegularExpression(QStringLiteral("2\\s+AL-20\\s+ALICATE\\s+UN\\s+A2\\s+5,00\\s+3,00\\s+2,00\\b"))))
      << folha.toStdString();
  const QString diferencas = TextoDoPdf(impressos[1].doc);
  EXPECT_TRUE(diferencas.contains(QStringLiteral("DIFERENÇA")));
  // The recount sheet does not show the available stock, unlike the count sheet above.
  EXPECT_FALSE(diferencas.contains(QStringLiteral("E. DISP.")));
  // The recount column stays blank: the line ends with the location.
  EXPECT_TRUE(diferencas.contains(QRegularExpression(QStringLiteral("2\\s+AL-20\\s+ALICATE\\s+UN\\s+A2\\s*\\n"))))
      << diferencas.toStdString();

  // With a classification filter its name goes on the group line.
  f->FiltroClassificacaoClick(0);
  f->LKP_Filtro->setCurrentIndex(f->LKP_Filtro->findText("PEÇAS"));
  // The handler is called directly with the chosen index. Had the name not been found, the index
  // would be -1, and the record count below would show that the filter did not apply.
  f->LKP_FiltroChange(f->LKP_Filtro->currentIndex());
  EXPECT_EQ(f->Tb_ItensInventario.RecordCount(), 2);
  f->ImpressaoCompletaClick();
  EXPECT_TRUE(TextoDoPdf(impressos.back().doc).contains(QStringLiteral("GRUPO: PEÇAS")));

  // No listed line: the information and nothing printed.
  f->Menu_Listas->actions().at(9)->trigger();  // corrected: none
  ScriptedDialogs caixas;
  // Two answers are queued, one for the count sheet and one for the book, as both refuse an empty
  // list.
  caixas.expectInformation().expectInformation();
  f->ImpressaoCompletaClick();
  f->ImpressaoInventarioClick();
  EXPECT_EQ(caixas.last().text, "Não é possível Imprimir. Verifique os dados Selecionados !!");
  // Still the two sheets and the filtered one: the refused calls sent nothing to the destination.
  EXPECT_EQ(impressos.size(), 3u);
}

TEST_F(ImpInventario, LivroComFolhasNumeradasETotalAcumulado) {
  // 120 products with fiscal stock 2 and cost 1,50: every row totals 3,00.
  db->executeRaw(
      "EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= 120) DO BEGIN "
      "INSERT INTO PRODUTO (CDPRODUTO, DESCRICAO, NUMORIGINAL, UNIDADE, HABILITADO, ESTOQUEPREVISTO, PRECOCUSTO, "
      "PRECOCUSTOFISCAL) VALUES (:I, 'PRODUTO ' || :I, 'N' || LPAD(:I, 4, '0'), 'UN', 'S', 2, 1.5, 2); I = I + 1; END END");
  const int inv = CriaInventario(*db, QDate(2026, 3, 20), TipoInventarioLivroFiscal);
  // The book works on the fiscal stock held in the count's own lines, so it is set there: 120
  // lines x 2 x 1,50 give the 360,00 expected in the totals.
  db->execute("UPDATE ITENSINVENTARIO SET ESTOQUE = 2 WHERE CDINVENTARIO = :I", {{"I", inv}});
  Abre();
  f->Menu_Listas->actions().at(11)->trigger();  // "Listar Estoque Fiscal Para Livro de Balanço"
  EXPECT_EQ(f->Lb_TituloLista->text(), "ESTOQUE FISCAL PARA LIVRO DE BALANÇO");
  EXPECT_EQ(f->TextoTotais(), "PRODUTOS = 120    TOTAL PREÇO DE CUSTO R$ = 360,00");
  {
    // The answers must be queued before the print call, which shows a confirmation and a modal
    // dialog and does not return until both are closed.
    ModalScript modais;
    ScriptedDialogs caixas;
    caixas.expect(DialogKind::Warning, DialogResult::Yes);
    modais.then<TFrmDataInventario>([](TFrmDataInventario* d) {
      EXPECT_EQ(d->caption(), "Insira a Data para Inventário");
      EXPECT_EQ(d->Edit_Data->date(), QDate(2026, 3, 20));  // the count's creation day
      // A day other than the count's own, so that the page header and the stored count can be told
      // apart later.
      d->Edit_Data->setDate(QDate(2025, 12, 31));
      d->Bt_Continuar->click();
    });
    f->ImpressaoInventarioClick();
    EXPECT_EQ(caixas.last().text, "Deseja realmente Imprimir o Inventário ");
  }
  ASSERT_EQ(impressos.size(), 1u);
  EXPECT_TRUE(impressos[0].direta);
  // A reference into the impressos vector: capturing another printout while it is in use could
  // move the elements and leave it dangling.
  const plat::LayoutDocument& livro = impressos[0].doc;
  ASSERT_EQ(livro.pageCount(), 3);
  // Kept across the pages, not restarted, because the footer carries the total accumulated since
  // the first sheet.
  int linhas = 0;
  for (int pagina = 1; pagina <= 3; ++pagina) {
    SCOPED_TRACE(pagina);
    const QString t = TextoDoPdf(livro, pagina);
    EXPECT_TRUE(t.contains(QStringLiteral("REGISTRO DE INVENTARIO")));
    EXPECT_TRUE(t.contains(QStringLiteral("MERCADORIAS SUBS. TRIBUTARIA")));
    EXPECT_TRUE(t.contains(QStringLiteral("FIRMA.: AUTO PECAS NORTE LTDA")));
    EXPECT_TRUE(t.contains(QStringLiteral("CNPJ..: 12.345.678/0001-90")));
    EXPECT_TRUE(t.contains(QStringLiteral("INSC. EST..: 123456789")));
    // The first page is sheet 00002 and the third is 00004. The fixed zeros fit only numbers of a
    // single digit.
    EXPECT_TRUE(t.contains(QStringLiteral("FOLHA.: 0000%1").arg(pagina + 1))) << t.toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("ESTOQUE EXISTENTE EM.: 31/12/2025")));
    for (const char* c : {"CÓDIGO", "DISCRIMINAÇÃO", "UNIDADE", "QUANTIDADE", "VALORES", "UNITARIO", "TOTAL"})
      EXPECT_TRUE(t.contains(QString::fromUtf8(c))) << c;
    // Counts the complete rows of this page; the line anchors make a row with a wrong quantity,
    // cost or total go uncounted.
    linhas += int(t.count(QRegularExpression(QStringLiteral("(?m)^\\s*\\d{5}\\s+PRODUTO \\d+\\s+UN\\s+2\\s+1,50\\s+3,00\\s*$"))));
    // The footer: the total of every row printed so far.
    const QString acumulado = plat::formatMask(plat::Decimal(3 * linhas), QStringLiteral("##,#0.00"));
    // The amount must stand alone on its line, so the total of a product row cannot pass for the
    // footer. After 40 rows it would read 120,00, and on the last page it reads 360,00.
    EXPECT_TRUE(t.contains(QRegularExpression(QStringLiteral("(?m)^\\s+") + QRegularExpression::escape(acumulado) +
                                              QStringLiteral("\\s*$"))))
        << acumulado.toStdString() << "\n" << t.toStdString();
  }
  // With the footer checks this shows that no row is lost or printed twice at a page break.
  EXPECT_EQ(linhas, 120);
  EXPECT_TRUE(TextoDoPdf(livro, 1).contains(QRegularExpression(QStringLiteral("00001\\s+PRODUTO 1\\s"))));
  // The book's date is its own: the count keeps its date.
  EXPECT_EQ(db->scalar("SELECT DATA FROM INVENTARIO").asDate(), QDate(2026, 3, 20));
  EXPECT_EQ(f->Tb_Inventario.FieldByName("DATA").AsDate(), QDate(2026, 3, 20));

  // Under QUELA_MOTI: the fiscal cost (2,00) and its total (4,00).
  ClienteEspecifico = QStringLiteral("QUELA_MOTI");
  // The list is chosen again after the profile changes, so that the lines are loaded under it
  // before the book is built.
  f->Menu_Listas->actions().at(11)->trigger();
  // Builds the book directly from the window and a date, which avoids the confirmation, the date
  // dialog and the print destination.
  const QString fiscal = TextoDoPdf(TFrmImpInventarioReal::Monta(*f, QDate(2025, 12, 31)), 1);
  EXPECT_TRUE(fiscal.contains(QRegularExpression(QStringLiteral("00001\\s+PRODUTO 1\\s+UN\\s+2\\s+2,00\\s+4,00"))))
      << fiscal.toStdString();
}

TEST_F(ImpInventario, TermosDeAberturaEEncerramento) {
  InsereInventarioDeTeste(*db);
  CriaInventario(*db, QDate(2026, 3, 20), TipoInventarioLivroFiscal);
  Abre();
  {
    ModalScript modais;
    // The script runs inside the modal dialog opened by TermoClick below; the click on the print
    // button comes last, after the fields are filled.
    modais.then<TFrmTermoAbertura>([](TFrmTermoAbertura* t) {
      EXPECT_EQ(t->Lb_Titulo->text(), "T E R M O    D E   A B E R T U R A");
      QTest::keyClicks(t->Edit_NumLivro, "7");
      QTest::keyClicks(t->Edit_QuantFolhas, "4");
      QTest::keyClicks(t->Edit_PaginaInicial, "1");
      QTest::keyClicks(t->Edit_PaginaFinal, "4");
      t->Edit_Data->setDate(QDate(2026, 3, 21));
      t->Bt_Imprimir->click();
    });
    f->TermoClick(true);
  }
  ASSERT_EQ(impressos.size(), 1u);
  const QString abertura = TextoDoPdf(impressos[0].doc);
  // Both sides are reduced to single spaces, so a sentence is found even where the page wraps it
  // or widens its gaps. The JUCEB line joins the registration number with the founding date,
  // 2001-05-02 printed as 02/05/2001.
  for (const QString& t :
       {QStringLiteral("Contém este livro 4 folhas eletronicamente numeradas de 1 a 4"),
        QStringLiteral("e servirá para o lançamento das operações do"),
        QStringLiteral("do estabelecimento do contribuinte abaixo identificado:"),
        QStringLiteral("Nome..: AUTO PECAS NORTE LTDA"), QStringLiteral("Endereço.: RUA DO PORTO"),
        QStringLiteral("Numero.: 55"), QStringLiteral("Municipio.: SALVADOR"), QStringLiteral("Estado.: BA"),
        QStringLiteral("Inscrição Estadual: 123456789"), QStringLiteral("CNPJ: 12.345.678/0001-90"),
        QStringLiteral("JUCEB..: 2921000001 02/05/2001"), QStringLiteral("LIVRO Nº 7"),
        QStringLiteral("SALVADOR, ") + DataPorExtenso(QDate(2026, 3, 21)),
        QStringLiteral("(assinatura do contribuinte ou representante legal)")})
    EXPECT_TRUE(abertura.simplified().contains(t.simplified())) << t.toStdString() << "\n" << abertura.toStdString();
  // The spaced title, whatever spacing the reader gives its letters.
  auto semEspacos = [](QString t) { return t.remove(QRegularExpression(QStringLiteral("\\s"))); };
  EXPECT_TRUE(semEspacos(abertura).contains(QStringLiteral("TERMODEABERTURA")));
  // Closing the dialog stored the book fields.
  const auto c = db->queryOne("SELECT NUMLIVRO, QUANTFOLHAS, PAGINAINICIAL, PAGINAFINAL FROM INVENTARIO");
  EXPECT_EQ((*c)[0].asString(), "7");
  EXPECT_EQ((*c)[1].asString(), "4");
  EXPECT_EQ((*c)[2].asString(), "1");
  EXPECT_EQ((*c)[3].asString(), "4");
  {
    ModalScript modais;
    modais.then<TFrmTermoAbertura>([](TFrmTermoAbertura* t) {
      EXPECT_EQ(t->Lb_Titulo->text(), " T E R M O   D E   E N C E R R A M E N T O ");
      // Nothing is typed this time: the book number comes from what the opening term stored in the
      // count.
      EXPECT_EQ(t->Edit_NumLivro->text(), "7");
      t->Bt_Imprimir->click();
    });
    f->TermoClick(false);
  }
  ASSERT_EQ(impressos.size(), 2u);
  EXPECT_TRUE(semEspacos(TextoDoPdf(impressos[1].doc)).contains(QStringLiteral("TERMODEENCERRAMENTO")));
}

}  // namespace
