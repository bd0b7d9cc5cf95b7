// The product labels: the text labels checked on the text page's lines and columns, the project
// labels, the unit bar-code labels and the picker's barcode sheets rendered to PDF and read back
// with the PDF tools (the text as pdftotext reads it, the bar codes as zbarimg decodes them, the
// copies as pages), over a real database and the report folder of a program folder of their own.
#include <QApplication>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "CatalogoDeTeste.h"
#include "norvane/core/U_FabricaFormularios.h"
#include "norvane/core/U_Principal.h"
#include "norvane/core/U_Relatorios.h"
#include "norvane/core/tests/TeclasDeTeste.h"
#include "norvane/customers_products/UDetalhesEtiquetas.h"
#include "norvane/customers_products/UDetalhesEtiquetasNovas.h"
#include "norvane/customers_products/UDetalhesEtiquetasUnidade.h"
#include "norvane/customers_products/UEscolheProduto.h"
#include "norvane/customers_products/U_EtiquetasProduto.h"
#include "platform/db/testing/TestDatabase.h"
#include "platform/print/LayoutDocument.h"
#include "platform/print/LayoutOutput.h"
#include "platform/print/TextPrintJob.h"
#include "platform/ui/DBLookupCombo.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/Modal.h"
#include "platform/ui/Panel.h"
#include "platform/ui/testing/ModalScript.h"
#include "platform/ui/testing/ScriptedDialogs.h"

using plat::Decimal;
using plat::test::ModalScript;
using plat::test::ScriptedDialogs;

namespace {

const char* const kEan = "7891000315507";  // a valid EAN-13

QString Executa(const QString& Programa, const QStringList& Argumentos) {
  QProcess p;
  p.start(Programa, Argumentos);
  // An empty string stands both for a program that could not be started and for one that printed
  // nothing.
  if (!p.waitForStarted(10000)) return {};
  p.waitForFinished(60000);
  return QString::fromUtf8(p.readAllStandardOutput());
}

// Looks the program up in the search path without running it.
bool TemPrograma(const char* Nome) { return !QStandardPaths::findExecutable(QString::fromLatin1(Nome)).isEmpty(); }

// A printed label run, kept as its PDF.
struct TImpresso {
  QString Pdf;
  QString Titulo;
  // The page count of the document. For the label projects printed row by row it is the number of
  // copies, such as 3 for seven labels at three to a row.
  int Paginas = 0;
  QString Texto() const { return Executa(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), Pdf, QStringLiteral("-")}); }
  // The bar codes of one page as zbarimg decodes them ("EAN-13:789...", "CODE-128:F-100"), each
  // symbol once however often the page shows it.
  QStringList Barras(int Pagina = 1) const {
    // The page number is part of the image name, so reading several pages of one PDF does not
    // overwrite an earlier image.
    const QString base = Pdf + QStringLiteral("-p") + QString::number(Pagina);
    // First and last page are the same number, so a single page is drawn, at 300 dpi.
    // `-singlefile` keeps pdftoppm from adding a page suffix to the name.
    Executa(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("300"), QStringLiteral("-png"),
                                         QStringLiteral("-singlefile"), QStringLiteral("-f"), QString::number(Pagina),
                                         QStringLiteral("-l"), QString::number(Pagina), Pdf, base});
    // zbarimg prints one symbol per line, and the empty piece after the last line break is
    // dropped.
    QStringList achados =
        Executa(QStringLiteral("zbarimg"), {QStringLiteral("--quiet"), base + QStringLiteral(".png")}).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // With repeats removed, the size of the list is the number of different bar codes and not of
    // labels. Sorting makes the result independent of the order in which symbols are found.
    achados.removeDuplicates();
    achados.sort();
    return achados;
  }
};

// What the labels tests share: the database with priced products, the main window's settings and
// company, a program folder whose report folder holds the shipped projects, and every run of
// labels written to a PDF instead of the preview.
struct EtiquetasBase : ::testing::Test {
  plat::test::TestDatabase db;
  std::unique_ptr<TFrmPrincipal> principal;
  std::unique_ptr<ScriptedDialogs> caixas;
  QTemporaryDir pasta;
  // The value of NORVANE_HOME before the test, put back by TearDown.
  QByteArray homeAnterior;
  std::vector<TImpresso> impressos;

  void SetUp() override {
    // The skip leaves this SetUp only, so a derived fixture has to check IsSkipped() itself.
    // GoogleTest still runs TearDown, where resetting the empty pointers does nothing.
    if (!TemPrograma("pdftotext") || !TemPrograma("zbarimg") || !TemPrograma("pdftoppm"))
      GTEST_SKIP() << "the label tests read the PDF back with pdftotext, pdftoppm (Debian package poppler-utils) and "
                      "zbarimg (zbar-tools)";
    InsereCatalogoDeTeste(db.connection());
    // Product 10 gets the price, brand and stock that the text labels are checked for. Product 11
    // gets a price with a thousands separator and an EAN-13 as its original number, so its bar
    // code differs in kind from the Code 128 ones.
    for (const char* sql : {
             "UPDATE PRODUTO SET PRECOVENDA = 50, MARCA = 'BOSCH', ESTOQUEPREVISTO = 7 WHERE CDPRODUTO = 10",
             "UPDATE PRODUTO SET PRECOVENDA = 1234.5, MARCA = 'GATES', NUMORIGINAL = '7891000315507' WHERE CDPRODUTO = 11",
         })
      db->execute(sql);
    principal = std::make_unique<TFrmPrincipal>();
    // The main window's settings and company are closed and opened again, so that their rows come
    // from the test connection.
    for (plat::ClientDataSet* ds : {&principal->tb_configusa, &principal->Tb_Configuracao, &principal->tb_empresa}) {
      ds->SetConnection(&db.connection());
      ds->Close();
      ds->Open();
    }
    homeAnterior = qgetenv("NORVANE_HOME");
    qputenv("NORVANE_HOME", pasta.path().toLocal8Bit());
    QDir().mkpath(pasta.filePath(QStringLiteral("Rave")));
    // Without NORVANE_SOURCE_DIR nothing is copied and the report folder stays empty.
    // ComProjetosDaPasta() is how a test finds that out.
    const QString fonte = qEnvironmentVariable("NORVANE_SOURCE_DIR");
    if (!fonte.isEmpty())
      for (const QFileInfo& f : QDir(fonte + QStringLiteral("/norvane/customers_products/Rave")).entryInfoList({QStringLiteral("*.rav")}))
        QFile::copy(f.filePath(), pasta.filePath(QStringLiteral("Rave/") + f.fileName()));
    // Writes each run to a numbered PDF and records it. The number comes from the size of
    // impressos, so clearing the list makes later runs reuse the first names. The lambda holds
    // `this`, so TearDown has to clear it.
    DefineSaidaEtiquetas([this](const plat::LayoutDocument& d, const QString& titulo) {
      TImpresso i;
      i.Pdf = pasta.filePath(QStringLiteral("impresso%1.pdf").arg(impressos.size() + 1));
      i.Titulo = titulo;
      i.Paginas = d.pageCount();
      plat::LayoutOutput::writePdf(d, i.Pdf);
      impressos.push_back(i);
    });
    plat::Connection* c = &db.connection();
    // Pickers opened through the form factory use the test connection. TearDown registers the
    // default construction again, since this connection ends with the test.
    RegistraFormulario("TFrmEscolheProduto", [c] { return new TFrmEscolheProduto(c); });
    caixas = std::make_unique<ScriptedDialogs>();
  }
  void TearDown() override {
    // Closed windows still waiting to be deleted are destroyed first, while the main window and
    // the database they may use exist. The main window goes next, and the database member last,
    // with the fixture.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    caixas.reset();
    DefineSaidaEtiquetas({});
    RegistraFormulario("TFrmEscolheProduto", [] { return new TFrmEscolheProduto(); });
    principal.reset();
    qputenv("NORVANE_HOME", homeAnterior);
    // qgetenv() returns the same empty value for an unset variable and an empty one, so an empty
    // one is removed.
    if (homeAnterior.isEmpty()) qunsetenv("NORVANE_HOME");
  }
  // One of the barcode sheet projects stands for the whole folder, as the files are copied
  // together.
  bool ComProjetosDaPasta() const { return QFileInfo::exists(pasta.filePath(QStringLiteral("Rave/FrmEscolheProduto_CodigoBarras.rav"))); }

  // A picker listing the products whose description begins with the text.
  TFrmEscolheProduto* picker(const char* Texto) {
    // The caller closes the picker. Its deletion is deferred to the next flush, so the pointer
    // stays usable until then.
    auto* p = new TFrmEscolheProduto(&db.connection());
    p->show();
    // The column has to be chosen before the query, which searches in it.
    p->ColunaBusca = QStringLiteral("DESCRICAO");
    p->ConsultaProdutos(QString::fromLatin1(Texto));
    return p;
  }
};

// ---- Text labels ---------------------------------------------------------------------------------

struct DetalhesEtiquetas : EtiquetasBase {
  std::vector<plat::TextDocument> documentos;
  // The text of the run written at a column of a line (runs of one style that touch are one).
  static QString textoEm(const plat::TextDocument& d, int Pagina, int Linha, int Coluna) {
    // A run is found only by the exact column where it starts. A column in the middle of a run
    // gives an empty text, the same as a blank place.
    for (const plat::TextDocument::Segment& s : d.segments(Pagina, Linha))
      if (s.column == Coluna) return s.text.trimmed();
    return {};
  }
  void SetUp() override {
    EtiquetasBase::SetUp();
    // The base may have skipped, and its return does not end this function. Without the check the
    // preview handler would be installed for a test that does not run.
    if (IsSkipped()) return;
    // Keeps a copy of each text document that would be shown in the preview, so its lines and
    // columns can be read after the dialog has gone.
    plat::TextPrintJob::setPreviewHandler([this](const plat::TextDocument& d, QWidget*) {
      documentos.push_back(d);
      return false;
    });
  }
  void TearDown() override {
    // The handler holds `this`, so it is cleared before the base fixture is taken down.
    plat::TextPrintJob::setPreviewHandler({});
    EtiquetasBase::TearDown();
  }
  // Prints `Quantidade` labels of product 10 of the size, with the preview.
  const plat::TextDocument& imprime(const char* Estoque, int Tipo) {
    auto* p = picker("FILTRO DE");
    ModalScript modais;
    // EtiquetasClick() opens the dialog modally, so the step that fills it in is queued before the
    // call.
    modais.then<TFrmDetalhesEtiquetas>([&](TFrmDetalhesEtiquetas* d) {
      EXPECT_EQ(d->Edit_Estoque->text(), "7");  // the product's available stock
      // The stock field doubles as the number of labels, which is how a test asks for 7 or 66 of
      // them.
      d->Edit_Estoque->setText(QString::fromLatin1(Estoque));
      d->CB_Tipo->setCurrentIndex(Tipo);
      // The tick sends the run to the preview, where the handler set in SetUp catches it.
      d->CB_Visualiza->setChecked(true);
      d->bt_okClick();
    });
    p->EtiquetasClick();
    p->close();
    // Returned when nothing was printed. It is static because the function returns a reference,
    // which must outlive the call.
    static const plat::TextDocument vazio;
    return documentos.empty() ? vazio : documentos.back();
  }
};

TEST_F(DetalhesEtiquetas, SetePequenasUmaLinhaDeCincoEOutraDeDuas) {
  const plat::TextDocument& d = imprime("7", 0);
  ASSERT_EQ(d.pageCount(), 1);
  EXPECT_EQ(d.settings().lines, 66);
  EXPECT_EQ(d.settings().columns, 85);
  for (int b : {1, 17, 35, 53, 71}) EXPECT_EQ(textoEm(d, 1, 3, b), "COD:0010") << b;
  for (int b : {1, 17}) EXPECT_EQ(textoEm(d, 1, 8, b), "COD:0010") << b;
  for (int b : {35, 53, 71}) EXPECT_EQ(textoEm(d, 1, 8, b), "") << b;
  EXPECT_EQ(d.segments(1, 3).front().style.pitch, plat::Pitch::Compressed);
  // the fields of a label at their rows and columns (b + 6, b + 10, b + 3, the third label b + 4)
  EXPECT_EQ(textoEm(d, 1, 3, 7), "N° ORIG:F-100");  // the caption's two columns end where the number starts
  EXPECT_EQ(textoEm(d, 1, 4, 1), "DESC:");
  // The description starts at column 4, on top of the end of its caption. In the third label,
  // which begins at column 35, it stands one further on, at 39.
  EXPECT_EQ(textoEm(d, 1, 4, 4), "FILTRO DE OLEO");
  EXPECT_EQ(textoEm(d, 1, 4, 39), "FILTRO DE OLEO");
  EXPECT_EQ(textoEm(d, 1, 5, 1), "MARCA:BOSCH");
  EXPECT_EQ(textoEm(d, 1, 6, 1), "VALOR:R$ 50,00");
  EXPECT_TRUE(d.segments(1, 14).isEmpty());
}

TEST_F(DetalhesEtiquetas, SessentaESeisPequenasTrezeLinhasEAUltimaNaSegundaPagina) {
  // 66 labels at five to a row fill 13 rows with 65, and the last one goes to a second page.
  const plat::TextDocument& d = imprime("66", 0);
  ASSERT_EQ(d.pageCount(), 2);
  // Column 71 is the fifth label, so finding it on a line shows that the row is complete.
  for (int linha : {3, 8, 14, 20, 25, 30, 36, 42, 48, 53, 58, 64, 69}) EXPECT_EQ(textoEm(d, 1, linha, 71), "COD:0010") << linha;
  // the rows at 64 and 69 stand where they start, past the 66 lines of the page
  EXPECT_EQ(textoEm(d, 1, 72, 1), "VALOR:R$ 50,00");
  EXPECT_EQ(textoEm(d, 2, 3, 1), "COD:0010");
  // The 66th label stands alone: neither a second label on its row nor a second row follows.
  EXPECT_EQ(textoEm(d, 2, 3, 17), "");
  EXPECT_TRUE(d.segments(2, 8).isEmpty());
}

TEST_F(DetalhesEtiquetas, VinteEUmaMediasDezLinhasEAOnzeNaSegundaPagina) {
  // Type 1 puts two labels on a row. Ten rows take 20, and the 21st starts the second page.
  const plat::TextDocument& d = imprime("21", 1);
  ASSERT_EQ(d.pageCount(), 2);
  for (int linha : {3, 10, 17, 24, 30, 37, 44, 51, 57, 63}) {
    EXPECT_TRUE(d.line(1, linha).startsWith("COD.:0010")) << linha;
    // mid() counts from 0, so position 44 is column 45, where the right-hand label begins.
    EXPECT_EQ(d.line(1, linha).mid(44, 9), "COD.:0010") << linha;
  }
  const QString l = d.line(1, 3);
  EXPECT_EQ(l.mid(13, 9), "N° ORIG.:");
  EXPECT_EQ(l.mid(22, 5), "F-100");
  EXPECT_EQ(d.line(1, 4).mid(0, 8), "DESC.: F");
  EXPECT_EQ(d.line(1, 5).mid(0, 13), "MARCA.: BOSCH");
  EXPECT_EQ(d.line(1, 6).mid(0, 16), "VALOR.: R$ 50,00");
  EXPECT_EQ(d.styleAt(1, 3, 1).pitch, plat::Pitch::Default);
  EXPECT_TRUE(d.line(2, 3).startsWith("COD.:0010"));
  // The original number starts at position 22 and "F-100" has five characters, so a line with the
  // left label alone ends at 27.
  EXPECT_EQ(d.line(2, 3).size(), 27);  // the left label alone
}

TEST_F(DetalhesEtiquetas, OnzeGrandesCincoLinhasEASextaNaSegundaPagina) {
  // Type 2 also puts two on a row, but a page holds five rows. Ten labels fill it and the eleventh
  // goes to the second page.
  const plat::TextDocument& d = imprime("11", 2);
  ASSERT_EQ(d.pageCount(), 2);
  for (int linha : {4, 17, 30, 43, 57}) {
    // The left label writes "CODIGO.: " and the right one "COD.:", so the two sides are compared
    // with different texts.
    EXPECT_EQ(d.line(1, linha).mid(0, 13), "CODIGO.: 0010") << linha;
    EXPECT_EQ(d.line(1, linha).mid(46, 9), "COD.:0010") << linha;
  }
  EXPECT_EQ(d.line(1, 5).mid(0, 14), "N° ORIG: F-100");
  EXPECT_EQ(d.line(1, 5).mid(46, 14), "N° ORIG: F-100");
  EXPECT_EQ(d.line(1, 8).mid(46, 16), "VALOR.: R$ 50,00");
  EXPECT_EQ(d.line(2, 4).mid(0, 13), "CODIGO.: 0010");
  // "CODIGO.: 0010" has 13 characters, so nothing follows the left label.
  EXPECT_EQ(d.line(2, 4).size(), 13);
}

TEST_F(DetalhesEtiquetas, SemEstoqueInteiroNaoImprime) {
  // Zero, a negative, a fraction, letters and an empty field are refused with the same message.
  // Only a positive whole number prints.
  for (const char* estoque : {"0", "-2", "2,5", "abc", ""}) {
    caixas->expectInformation();
    // The returned document is ignored. That nothing was printed is checked once after the loop,
    // on documentos.
    imprime(estoque, 0);
    EXPECT_EQ(caixas->last().text, "Não existe estoque para impressão") << estoque;
  }
  EXPECT_TRUE(documentos.empty());
}

TEST_F(DetalhesEtiquetas, ConfiguracaoDaImpressoraCanceladaNaoImprime) {
  auto* p = picker("FILTRO DE");
  ModalScript modais;
  modais.then<TFrmDetalhesEtiquetas>([&](TFrmDetalhesEtiquetas* d) {
    // The tick makes OK open the printer setup from inside the first dialog. That is why a second
    // step is queued below before EtiquetasClick() runs.
    d->CB_ConfiguracaoImp->setChecked(true);
    caixas->expectInformation();
    d->bt_okClick();
  });
  modais.then([](QWidget*) {});  // the printer setup, left with Cancel
  p->EtiquetasClick();
  EXPECT_EQ(caixas->last().text, "Cancelado pelo usuário...");
  EXPECT_TRUE(documentos.empty());
  p->close();
}

// ---- Project labels ------------------------------------------------------------------------------

struct DetalhesEtiquetasNovas : EtiquetasBase {};

TEST_F(DetalhesEtiquetasNovas, JurosDe2PorCentoEm3ParcelasDe100) {
  auto* p = picker("FILTRO DE");
  // The dialog reads the product from the picker's data source and has the picker as parent, so it
  // goes away with it.
  auto* n = new TFrmDetalhesEtiquetasNovas(p->Dts_Produto, p);
  EXPECT_EQ(n->EDIT_VALORTOTAL->text(), "R$ 50,00");
  EXPECT_FALSE(n->Panel_Grande->isEnabled());
  n->CB_Tipo->setCurrentIndex(2);  // GRANDE (1x1)
  // Setting the index in code does not run the handler, so the test calls it as closing the
  // drop-down would.
  n->CB_TipoCloseUp();
  EXPECT_TRUE(n->Panel_Grande->isEnabled());
  EXPECT_TRUE(n->Edit_Obs->isEnabled());
  n->EDIT_VALORTOTAL->setText("R$ 100,00");
  n->Edit_Juros->setText("2,00");
  n->Edit_Parcelas->setText("3");
  n->Bt_CalcularClick();
  // The interest is simple: 2% for each of 3 instalments on 100 gives 106. Divided by 3 that is
  // 35.333, rounded to 35.33.
  EXPECT_EQ(n->ValorTotal, Decimal(106));
  EXPECT_EQ(n->ValorParcela, Decimal::fromString("35.33"));
  const QStringList linhas = n->Edit_Obs->toPlainText().split(QStringLiteral("\n"));
  ASSERT_EQ(linhas.size(), 4);
  EXPECT_EQ(linhas[0], "Cartão:  3 X R$35,33");
  EXPECT_EQ(linhas[3], "Carnê:   3 X R$35,33");
  // the instalment label takes the instalment alone, and hands over the total and the count
  n->CB_Tipo->setCurrentIndex(4);
  n->CB_TipoCloseUp();
  EXPECT_FALSE(n->Edit_Obs->isEnabled());
  n->Bt_CalcularClick();
  // For this type the field holds the bare amount, without the payment-method lines of the large
  // label.
  EXPECT_EQ(n->Edit_Obs->toPlainText(), "35,33");
  n->Edit_Quant->setText("1");
  n->bt_okClick();
  ASSERT_EQ(impressos.size(), 1u);
  const QString texto = impressos[0].Texto();
  // The label carries the calculated total of 106,00 and not 3 times 35,33, which would be 105,99.
  EXPECT_TRUE(texto.contains("Total: R$ 106,00")) << texto.toStdString();
  EXPECT_TRUE(texto.contains("3 X R$ 35,33")) << texto.toStdString();
  // Zero, a negative and an empty count are refused before anything is calculated, so the last
  // valid instalment is still there after the loop.
  for (const char* parcelas : {"0", "-1", ""}) {
    n->Edit_Parcelas->setText(QString::fromLatin1(parcelas));
    caixas->expectInformation();
    n->Bt_CalcularClick();
    EXPECT_EQ(caixas->last().text, "Digite a quantidade de parcelas!") << parcelas;
  }
  EXPECT_EQ(n->ValorParcela, Decimal::fromString("35.33"));
  p->close();
}

TEST_F(DetalhesEtiquetasNovas, PequenasSaemEmLinhasDeTresEComOsCamposEAsBarras) {
  auto* p = picker("C");  // CHAVE DE RODA, CORREIA DENTADA
  // The search for "C" lists more than one product, and the label takes the current row, so the
  // wanted product is located first.
  ASSERT_TRUE(p->Tb_Produto.Locate("CDPRODUTO", 11));
  auto* n = new TFrmDetalhesEtiquetasNovas(p->Dts_Produto, p);
  // Three labels to a row: seven need three copies and six need two. The run of six is last, so
  // the text read below has exactly six descriptions.
  for (const auto& [quantidade, copias] : {std::pair{7, 3}, std::pair{6, 2}}) {
    n->Edit_Quant->setText(QString::number(quantidade));
    n->bt_okClick();
    ASSERT_FALSE(impressos.empty());
    EXPECT_EQ(impressos.back().Paginas, copias) << quantidade;
  }
  const QString texto = impressos.back().Texto();
  EXPECT_EQ(texto.count("CORREIA DENTADA"), 6) << texto.toStdString();
  for (const char* campo : {"0011", "GATES", "R$ 1.234,50"}) EXPECT_TRUE(texto.contains(campo)) << campo;
  // The original number is a valid EAN-13, so the bar code is of that kind. Six labels give one
  // entry because Barras() drops repeats.
  EXPECT_EQ(impressos.back().Barras(), QStringList({"EAN-13:7891000315507"}));
  // the label follows the picker's current row; a Code 128 number
  ASSERT_TRUE(p->Tb_Produto.Locate("CDPRODUTO", 12));
  // Type 1 is chosen for product 12, whose original number "K-300" has letters and a dash and
  // therefore comes out as Code 128.
  n->CB_Tipo->setCurrentIndex(1);
  n->Edit_Quant->setText("1");
  n->bt_okClick();
  EXPECT_EQ(impressos.back().Paginas, 1);
  EXPECT_EQ(impressos.back().Barras(), QStringList({"CODE-128:K-300"}));
  p->close();
}

TEST_F(DetalhesEtiquetasNovas, RecusasDoTipoEDaQuantidade) {
  auto* p = picker("FILTRO DE");
  auto* n = new TFrmDetalhesEtiquetasNovas(p->Dts_Produto, p);
  // Index 3 is not a label type. The handler warns and puts the choice back to the first entry.
  n->CB_Tipo->setCurrentIndex(3);
  caixas->expectInformation();
  n->CB_TipoCloseUp();
  EXPECT_EQ(caixas->last().text, "Escolha uma opção!");
  EXPECT_EQ(n->CB_Tipo->currentIndex(), 0);
  // A quantity that is zero, empty or not a number gives the message and no label.
  for (const char* q : {"0", "", "x"}) {
    n->Edit_Quant->setText(QString::fromLatin1(q));
    caixas->expectInformation();
    n->bt_okClick();
    EXPECT_EQ(caixas->last().text, "Você deve escolher a quantidade de etiquetas à ser impressa!");
  }
  n->CB_Tipo->setCurrentIndex(6);  // an empty line prints nothing
  n->Edit_Quant->setText("2");
  n->bt_okClick();
  EXPECT_TRUE(impressos.empty());
  p->close();
}

TEST_F(DetalhesEtiquetasNovas, FechaComOPickerENuncaLeUmPickerFechado) {
  auto* p = picker("FILTRO DE");
  p->EtiquetasJurosClick();
  p->CodigoBarrasUnidadesClick();
  // QPointer turns null when the dialog is destroyed, so both can still be tested after the picker
  // has gone.
  QPointer<TFrmDetalhesEtiquetasNovas> n = p->findChild<TFrmDetalhesEtiquetasNovas*>();
  QPointer<TFrmDetalhesEtiquetasUnidade> u = p->findChild<TFrmDetalhesEtiquetasUnidade*>();
  ASSERT_TRUE(n && u);
  EXPECT_TRUE(n->isWindow());
  EXPECT_FALSE(n->isHidden());
  p->close();
  // Right after the close a dialog may be deleted or just hidden, and either is accepted. After
  // the flush below both must be gone.
  EXPECT_TRUE(!n || n->isHidden());
  EXPECT_TRUE(!u || u->isHidden());
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_FALSE(n);
  EXPECT_FALSE(u);
  // a dialog whose picker list is gone prints nothing
  plat::ClientDataSet lista;
  auto* fonte = new plat::DataSource(&lista);
  TFrmDetalhesEtiquetasNovas solta(fonte);
  // Deletes the data source while the dialog is alive. The print has to notice this and return
  // false without reading the source.
  delete fonte;
  EXPECT_FALSE(solta.ImprimeEtiqueta(1, {}, "FrmDetalhesEtiqueta13.rav", "FrmDetalhesEtiqueta13", false));
  EXPECT_TRUE(impressos.empty());
}

TEST_F(DetalhesEtiquetasNovas, ArquivoMaisNovoNaPastaDeRelatoriosEhOferecido) {
  auto* p = picker("FILTRO DE");
  auto* n = new TFrmDetalhesEtiquetasNovas(p->Dts_Produto, p);
  CarregaProjetosEtiquetas();
  // A loaded project is taken as the pattern and its description field gets a visible prefix, so
  // the printed text tells which version was used.
  QString texto = ProjetosEtiquetasCarregados().front().Texto;
  texto.replace("{Produto.DESCRICAO}", "DA PASTA {Produto.DESCRICAO}");
  QFile f(pasta.filePath("Rave/FrmDetalhesEtiqueta13.rav"));
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(texto.toUtf8());
  f.close();
  // With a newer file in the folder the dialog asks on each print. No keeps the loaded project and
  // Yes takes the one from the folder.
  for (const bool usa : {false, true}) {
    caixas->expect(plat::DialogKind::Confirmation, usa ? plat::DialogResult::Yes : plat::DialogResult::No);
    n->Edit_Quant->setText("3");
    n->bt_okClick();
    EXPECT_EQ(impressos.back().Texto().contains("DA PASTA FILTRO"), usa);
  }
  p->close();
}

// ---- Unit bar-code labels ------------------------------------------------------------------------

struct DetalhesEtiquetasUnidade : EtiquetasBase {
  void adiciona(TFrmDetalhesEtiquetasUnidade& u, int Codigo, int Quantidade) {
    // Setting the key in code does not run the handler, so it is called next. It offers the
    // quantity and brings the description list to the same product.
    u.Lkp_CodProd->setKeyValue(plat::Value(Codigo));
    u.Lkp_CodProdCloseUp();
    EXPECT_EQ(u.Edit_Quant->text(), "3");  // the quantity offered
    EXPECT_EQ(u.Lkp_DescProd->keyValue().asInt(), Codigo);
    u.Edit_Quant->setText(QString::number(Quantidade));
    // Return in the quantity field adds the product to the list and clears the entry fields, ready
    // for the next one.
    PressionaTecla(u.Edit_Quant, Qt::Key_Return);
    EXPECT_TRUE(u.Lkp_CodProd->keyValue().isNull());
    EXPECT_EQ(u.Edit_Quant->text(), "");
  }
};

TEST_F(DetalhesEtiquetasUnidade, ProdutoDuasVezesViraUmaLinhaETresCopias) {
  TFrmDetalhesEtiquetasUnidade u(&db.connection());
  u.show();
  // The list is still empty, so OK gives a message and prints nothing.
  caixas->expectInformation();
  u.bt_okClick();
  EXPECT_EQ(caixas->last().text, "Não exsitem produtos na lista para impressão de etiquetas.");
  adiciona(u, 11, 3);
  adiciona(u, 11, 4);
  ASSERT_EQ(u.Tb_Lista.RecordCount(), 1);
  // Adding a product again sums the quantities on its line, here 3 + 4 = 7.
  EXPECT_EQ(u.Tb_Lista.FieldByName("QUANT").AsInteger(), 7);
  EXPECT_EQ(u.Lb_Preco->text(), "");
  u.bt_okClick();
  ASSERT_EQ(impressos.size(), 1u);
  EXPECT_EQ(impressos[0].Paginas, 3);
  const QString texto = impressos[0].Texto();
  for (const char* campo : {"0011", "CORREIA DENTADA", "GATES", "R$ 1.234,50"}) EXPECT_TRUE(texto.contains(campo)) << campo;
  // The third copy holds only the seventh label, and its bar code has to be readable too.
  EXPECT_EQ(impressos[0].Barras(3), QStringList({"EAN-13:7891000315507"}));
  // one job per line, in every size
  adiciona(u, 10, 2);
  // Cleared so that the indexes below count from the first job of this loop.
  impressos.clear();
  for (int tipo = 0; tipo < 4; ++tipo) {
    u.CB_TipoEtiqueta->setCurrentIndex(tipo);
    u.bt_okClick();
  }
  // Four types with two products each make eight jobs. The type changes slowest, so even indexes
  // are product 11 with 7 labels and odd ones product 10 with 2.
  ASSERT_EQ(impressos.size(), 8u);
  const int paginas[] = {3, 1, 4, 1, 7, 2, 1, 1};  // 7 and 2 labels: three, two, one to a row, the sheet
  for (int i = 0; i < 8; ++i) EXPECT_EQ(impressos[size_t(i)].Paginas, paginas[i]) << i;
  // Index 6 is the sheet type for product 11: one page that holds all seven labels.
  EXPECT_EQ(impressos[6].Texto().count("CORREIA DENTADA"), 7);
  EXPECT_EQ(impressos[7].Barras(), QStringList({"CODE-128:F-100"}));
  u.ExcluirProdutoListaClick();
  EXPECT_EQ(u.Tb_Lista.RecordCount(), 1);
  u.close();
}

// ---- Barcode sheets ------------------------------------------------------------------------------

struct EscolheProdutoFolhaCodigoBarras : EtiquetasBase {};

TEST_F(EscolheProdutoFolhaCodigoBarras, AsQuatroFolhasDosProdutosListados) {
  if (!ComProjetosDaPasta()) GTEST_SKIP() << "NORVANE_SOURCE_DIR names no source tree with the barcode sheets' projects";
  // Product 11 is left out so that it keeps its EAN-13. The others get numbers such as "N10",
  // which print as Code 128 and differ from product to product.
  db->execute("UPDATE PRODUTO SET DESCRICAO = 'CHAVE ' || CDPRODUTO, NUMORIGINAL = 'N' || CDPRODUTO WHERE CDPRODUTO <> 11");
  for (int i = 20; i < 40; ++i)
    db->execute("INSERT INTO PRODUTO (CDPRODUTO, DESCRICAO, NUMORIGINAL, HABILITADO, PRECOVENDA, MARCA) VALUES (:C, :D, :N, 'S', 2, 'ACME')",
                {{"C", i}, {"D", "CHAVE " + std::to_string(i)}, {"N", "N" + std::to_string(i)}});
  db->execute("UPDATE PRODUTO SET DESCRICAO = 'CHAVE GATES' WHERE CDPRODUTO = 11");
  auto* p = picker("CHAVE");
  ASSERT_EQ(p->Tb_Produto.RecordCount(), 24);  // 10, 11, 12, 13 and 20..39
  // Each sheet action goes with the number of labels on its page.
  const std::pair<QAction*, int> folhas[] = {{p->CodigoBarrasGrande201, 20}, {p->CodigoBarrasGrande121, 12},
                                             {p->CodigoBarrasGrande61, 6}, {p->CodigoBarrasDescricao201, 20}};
  for (const auto& [item, porFolha] : folhas) {
    item->trigger();
    ASSERT_FALSE(impressos.empty());
    const TImpresso& i = impressos.back();
    // The division is rounded up: 24 products need 2 pages at 20 or at 12 to a page, and 4 pages
    // at 6.
    EXPECT_EQ(i.Paginas, (24 + porFolha - 1) / porFolha) << item->text().toStdString();
    const QString texto = i.Texto();
    for (const char* campo : {"0011", "0039", "CHAVE GATES", "GATES", "ACME", "R$ 1.234,50", "R$ 2,00"})
      EXPECT_TRUE(texto.contains(campo)) << campo << " in " << item->text().toStdString();
    // every label of the first sheet a product of its own; the EAN-13 one last in the list
    EXPECT_EQ(i.Barras(1).size(), porFolha) << item->text().toStdString();
    // Sorted by description, "CHAVE 10" comes first and "CHAVE GATES" after the numbered ones.
    // Product 10 is therefore looked for on the first page and the EAN-13 of product 11 on the
    // last.
    EXPECT_TRUE(i.Barras(1).contains("CODE-128:N10"));
    EXPECT_TRUE(i.Barras(i.Paginas).contains("EAN-13:7891000315507"));
  }
  // a sheet whose project is missing stops with the report layer's message
  QFile::remove(pasta.filePath("Rave/FrmEscolheProduto_CodigoBarrasGrande6.rav"));
  // The missing project is reported in an error box that names the file, so the expectation is
  // queued before the action runs.
  caixas->expectError();
  p->CodigoBarrasGrande61->trigger();
  EXPECT_TRUE(caixas->last().text.contains("FrmEscolheProduto_CodigoBarrasGrande6.rav")) << caixas->last().text.toStdString();
  EXPECT_TRUE(caixas->last().text.contains("não encontrado"));
  p->close();
}

}  // namespace
