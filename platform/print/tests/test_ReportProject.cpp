// Report projects read at run time: texts and data texts from connections, detail bands spilling
// over pages with "k/N" page numbers, global pages placed on report pages, parameters, adjustments
// of components by the program, display formats, images from image fields, bar codes that decode,
// label grids, and malformed projects refused with the line named.
#include <gtest/gtest.h>

#include "QtPrint.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "PdfProbe.h"
#include "platform/print/LayoutOutput.h"
#include "platform/print/PrintError.h"
#include "platform/print/ReportProject.h"

using plat::LayoutDocument;
using plat::ReportColumn;
using plat::ReportFieldType;
using plat::ReportProject;
using plat::ReportTableConnection;

namespace {

// The pointers lead into the document's own operations, so the document must outlive the result
// and stay unchanged meanwhile. They keep the drawing order, which lets the memo test pick texts
// by index.
std::vector<const plat::layout_op::Text*> textOps(const LayoutDocument& doc, int page) {
  std::vector<const plat::layout_op::Text*> out;
  for (const plat::LayoutOp& op : doc.ops(page))
    if (const auto* t = std::get_if<plat::layout_op::Text>(&op)) out.push_back(t);
  return out;
}

// The text drawn on `page` that reads `text` (variables filled in), or nullptr.
const plat::layout_op::Text* findText(const LayoutDocument& doc, int page, const QString& text) {
  // A text with variables is stored with its marks, such as {page}, still unfilled, so it is
  // filled in for this page before the comparison. Other texts are compared as stored, which
  // leaves literal braces alone. When several texts read the same, the first one drawn is
  // returned.
  for (const auto* t : textOps(doc, page))
    if ((t->variables ? doc.substitute(t->text, page) : t->text) == text) return t;
  return nullptr;
}

// The file lives in the caller's temporary directory and is deleted with it, so the PDF has to be
// read while that object is still in scope. A second call with the same directory and the default
// name writes to the same path.
QString writePdf(const LayoutDocument& doc, const QTemporaryDir& dir, const QString& name = QStringLiteral("r.pdf")) {
  const QString pdf = dir.filePath(name);
  plat::LayoutOutput::writePdf(doc, pdf);
  return pdf;
}

// Items of a sale: code, description, quantity, price.
ReportTableConnection items(int count) {
  // The connection's name is what the projects' DataView elements refer to in their connection
  // attribute, so a different name here would leave those views without data.
  ReportTableConnection c(QStringLiteral("ItensCXN"), {{QStringLiteral("Codigo"), ReportFieldType::Integer},
                                                        {QStringLiteral("Descricao"), ReportFieldType::Text, 60},
                                                        {QStringLiteral("QCom"), ReportFieldType::Number},
                                                        {QStringLiteral("VUnCom"), ReportFieldType::Number}});
  // The values follow from the row number, so a test can tell which row it sees: row 1 is "ITEM
  // 001" with quantity 1.5 and price 1001, row 100 is "ITEM 100" with 150 and 1100. The padding to
  // three digits keeps the texts of the same length up to 999 rows.
  for (int i = 1; i <= count; ++i) c.addRow({i, QStringLiteral("ITEM %1").arg(i, 3, 10, QLatin1Char('0')), i * 1.5, 1000.0 + i});
  return c;
}

// One row is enough for the header tests: a field shown outside a detail band is read without
// moving through rows.
ReportTableConnection company() {
  ReportTableConnection c(QStringLiteral("EmpresaCXN"), {{QStringLiteral("XNome"), ReportFieldType::Text, 60},
                                                          {QStringLiteral("CNPJ"), ReportFieldType::Text, 18}});
  c.addRow({QStringLiteral("LOJA DO BAIRRO LTDA"), QStringLiteral("12.345.678/0001-95")});
  return c;
}

// Gives the message of a PrintError, or a fixed text when nothing was thrown, so that "no error"
// can be compared like a message. Exceptions of other types pass through and fail the test that
// called it.
QString errorOf(const std::function<void()>& f) {
  try {
    f();
  } catch (const plat::PrintError& e) {
    return e.message();
  }
  return QStringLiteral("(sem erro)");
}

TEST(ReportProject, TextsDataTextsAndParametersFromAProjectText) {
  // {Titulo} gets its value from the project's own Parameter element, while {Filial} is not
  // declared there and comes only from the program. DataText3 mixes a field, a parameter and
  // doubled braces in one text, and DataText2 puts a prefix before the field's value.
  ReportProject p = ReportProject::fromText(QStringLiteral(R"(<?xml version="1.0" encoding="UTF-8"?>
<ReportProject units="mm">
  <Parameter name="Titulo" value="RELAÇÃO"/>
  <DataView name="EmpresaCX" connection="EmpresaCXN"/>
  <Report name="R1">
    <Page name="Page1">
      <Text name="Text1" left="10" top="10" width="100" height="6" text="{Titulo} DE ITENS" size="12" bold="true"/>
      <DataText name="DataText1" left="10" top="20" width="100" height="5" field="EmpresaCX.XNome"/>
      <DataText name="DataText2" left="10" top="26" width="100" height="5" field="EmpresaCX.CNPJ" prefix="CNPJ: "/>
      <DataText name="DataText3" left="10" top="32" width="150" height="5" text="{EmpresaCX.XNome} - {Filial} - {{fixo}}"/>
    </Page>
  </Report>
</ReportProject>)"));
  ReportTableConnection emp = company();
  // The project receives a pointer, so the table is a local variable that stays in scope until
  // run() has returned.
  p.setConnection(&emp);
  p.setParameter(QStringLiteral("Filial"), QStringLiteral("CENTRO"));
  const LayoutDocument doc = p.run();
  ASSERT_EQ(doc.pageCount(), 1);
  // pageTexts() lists the texts in drawing order, which here is the order of the elements in the
  // project.
  EXPECT_EQ(doc.pageTexts(0), QStringList({QStringLiteral("RELAÇÃO DE ITENS"), QStringLiteral("LOJA DO BAIRRO LTDA"),
                                           QStringLiteral("CNPJ: 12.345.678/0001-95"),
                                           QStringLiteral("LOJA DO BAIRRO LTDA - CENTRO - {fixo}")}));
  const auto* title = findText(doc, 0, QStringLiteral("RELAÇÃO DE ITENS"));
  ASSERT_TRUE(title);
  EXPECT_TRUE(title->font.bold);
  EXPECT_DOUBLE_EQ(title->font.pointSize, 12);
  // A left-aligned text is anchored at the left edge of its box, in millimetres from the edge of
  // the page.
  EXPECT_NEAR(title->anchor.x(), 10, 1e-9);

  // The checks above look at the operations kept in memory; this one reads the texts back from a
  // written PDF, so the accented letters must survive the output as well.
  QTemporaryDir dir;
  const QString text = plat::test::pdfText(writePdf(doc, dir));
  EXPECT_TRUE(text.contains(QStringLiteral("RELAÇÃO DE ITENS"))) << text.toStdString();
  EXPECT_TRUE(text.contains(QStringLiteral("CNPJ: 12.345.678/0001-95"))) << text.toStdString();
}

// Doubled braces are literal braces when the project is read, as when it runs: what they enclose
// is no field, so a view the project lacks is no error.
TEST(ReportProject, LiteralBracesAreNoFieldWhenTheProjectIsRead) {
  ReportProject p = ReportProject::fromText(QStringLiteral(R"(<ReportProject>
  <Report name="R"><Page name="Page1">
    <Text left="10" top="10" width="100" height="5" text="{{Nada.Campo}} {{Titulo}}"/>
  </Page></Report>
</ReportProject>)"));
  // No parameter named Titulo is set and no view named Nada exists, so this passes only if neither
  // name is looked up, both when reading and when running.
  EXPECT_EQ(p.run().pageTexts(0), QStringList({QStringLiteral("{Nada.Campo} {Titulo}")}));
}

// A list of items over pages: Page1 takes a few rows, Page2 is repeated while rows remain; each
// page shows "k/N" at the right.
QString listingProject(const QString& page1Region) {
  // %1 takes the elements that only one of the pages has and %2 the height attribute of the
  // region. The form of arg() with two strings fills both marks in one pass, so a percent sign
  // inside the inserted text would not be taken for another mark.
  const QString page = QStringLiteral(R"(
      <Text name="Folha" left="150" top="5" width="50" height="5" align="right" text="{page}/{pages}"/>
      %1
      <Region name="Region1" left="10" top="20" width="190" %2>
        <Band name="Cab" kind="header" height="10"><Text left="0" top="2" width="50" height="5" text="CODIGO"/></Band>
        <Band name="Item" kind="detail" dataView="ItensCX" height="5">
          <DataText name="Cod" left="0" top="0" width="20" height="5" field="ItensCX.Codigo"/>
          <DataText name="Desc" left="20" top="0" width="100" height="5" field="ItensCX.Descricao"/>
        </Band>
      </Region>)");
  // Page1 prints once. Page2 goes on with the rows that Page1 left over and is skipped when there
  // are none, which is why 10 rows give a single page.
  return QStringLiteral(R"(<ReportProject units="mm">
  <DataView name="ItensCX" connection="ItensCXN"/>
  <Report name="Lista" paper="A4">
    <Page name="Page1">%1</Page>
    <Page name="Page2" repeat="whileRows">%2</Page>
  </Report>
</ReportProject>)")
      .arg(page.arg(QStringLiteral(R"(<Text name="Titulo" left="10" top="5" width="100" height="5" text="PRIMEIRA"/>)"), page1Region),
           page.arg(QString(), QStringLiteral("height=\"250\"")));
}

// Checks the split of rows at its edges: 18 rows just fill Page1, the 19th needs Page2, and 100
// rows are 18 + 48 + 34. With no rows the first page still prints, with its title and "1/1".
TEST(ReportProject, DetailBandOverRowsSpillsOverRepeatedPagesWithPageOfTotal) {
  struct Case {
    int rows;
    int pages;
    std::vector<int> rowsPerPage;
  };
  // Page1: (100 - 10) / 5 = 18 rows; Page2: (250 - 10) / 5 = 48 rows.
  for (const Case& c : {Case{100, 3, {18, 48, 34}}, Case{10, 1, {10}}, Case{18, 1, {18}}, Case{19, 2, {18, 1}},
                        Case{0, 1, {0}}}) {
    // The project is read anew for each case, so no row position or page count can carry over from
    // the case before.
    ReportProject p = ReportProject::fromText(listingProject(QStringLiteral("height=\"100\"")));
    ReportTableConnection data = items(c.rows);
    p.setConnection(&data);
    const LayoutDocument doc = p.run();
    ASSERT_EQ(doc.pageCount(), c.pages) << c.rows;
    // The expected row number runs on across the pages, so a row that is lost, repeated or out of
    // order fails at the place where it happens.
    int next = 1;
    for (int page = 0; page < doc.pageCount(); ++page) {
      const QStringList texts = doc.pageTexts(page);
      int codes = 0;
      for (const QString& t : texts)
        if (t.startsWith(QStringLiteral("ITEM "))) {
          EXPECT_EQ(t, QStringLiteral("ITEM %1").arg(next, 3, 10, QLatin1Char('0')));
          ++next;
          ++codes;
        }
      // Page numbers count from 0 in the document and from 1 in messages and printed texts.
      EXPECT_EQ(codes, c.rowsPerPage[std::size_t(page)]) << c.rows << " page " << page + 1;
      // The total is known only after the last page is laid out, so finding "1/3" on the first
      // page shows that the total is filled in afterwards.
      const QString folha = QStringLiteral("%1/%2").arg(page + 1).arg(c.pages);
      const auto* t = findText(doc, page, folha);
      ASSERT_TRUE(t) << folha.toStdString();
      EXPECT_EQ(t->align, plat::HAlign::Right);
      // A right-aligned text is anchored at the right edge of its box: left 150 plus width 50
      // gives 200.
      EXPECT_NEAR(t->anchor.x(), 200, 1e-9);
      EXPECT_EQ(texts.contains(QStringLiteral("PRIMEIRA")), page == 0);
    }
    // After the last page the counter stands one past the last row, for example at 101 for 100
    // rows. For no rows it is still 1.
    EXPECT_EQ(next, c.rows + 1);
  }
}

TEST(ReportProject, HundredRowsInThePdfEachPageWithItsPageOfTotal) {
  ReportProject p = ReportProject::fromText(listingProject(QStringLiteral("height=\"100\"")));
  ReportTableConnection data = items(100);
  p.setConnection(&data);
  const LayoutDocument doc = p.run();
  QTemporaryDir dir;
  const QString pdf = writePdf(doc, dir);
  // The probe functions count PDF pages from 1, unlike LayoutDocument, which counts from 0.
  ASSERT_EQ(plat::test::pdfPageCount(pdf), 3);
  for (int page = 1; page <= 3; ++page) {
    const QString text = plat::test::pdfText(pdf, page);
    // The pattern finds a single digit, a slash and a 3 as a separate word. One match means that
    // the page carries one page number; the next check tells that it is the right one.
    EXPECT_EQ(text.count(QRegularExpression(QStringLiteral("\\b\\d/3\\b"))), 1) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("%1/3").arg(page))) << page;
  }
  EXPECT_TRUE(plat::test::pdfText(pdf, 3).contains(QStringLiteral("ITEM 100")));
}

// Several runs can share one document, as when a batch of notes is printed together. The total in
// "k/N" belongs to the run: 30 rows make 18 + 12, so two pages, and the 5 rows that follow read
// "1/1", not "3/3".
TEST(ReportProject, TwoRunsInOneDocumentCountTheirOwnPages) {
  ReportProject p = ReportProject::fromText(listingProject(QStringLiteral("height=\"100\"")));
  ReportTableConnection first = items(30), second = items(5);
  // The document is created with the project's own page setup, because runInto() adds to a
  // document that already has its paper, while run() makes one itself.
  LayoutDocument doc(p.pageSetup());
  p.setConnection(&first);
  // runInto() returns the pages added by this run, not the length of the document: the second call
  // gives 1 although the document then has 3.
  EXPECT_EQ(p.runInto(doc), 2);
  // Both tables are called ItensCXN, so the second takes the place of the first for the next run.
  p.setConnection(&second);
  EXPECT_EQ(p.runInto(doc), 1);
  ASSERT_EQ(doc.pageCount(), 3);
  EXPECT_TRUE(findText(doc, 0, QStringLiteral("1/2")));
  EXPECT_TRUE(findText(doc, 1, QStringLiteral("2/2")));
  EXPECT_TRUE(findText(doc, 2, QStringLiteral("1/1")));
}

// The region is 100 mm high and the footer keeps 10 of them. Seven rows and the summary need 70 +
// 15 = 85 mm and fit in the remaining 90; eight need 95, so the summary moves to a second page.
// Ten rows already spill by themselves and the summary follows the last row there.
TEST(ReportProject, SummaryOnceAfterTheLastRowFooterOnEveryPage) {
  ReportProject p = ReportProject::fromText(QStringLiteral(R"(<ReportProject units="mm">
  <DataView name="ItensCX" connection="ItensCXN"/>
  <Report name="Lista"><Page name="Page1" repeat="untilDone">
    <Region name="Region1" left="10" top="10" width="190" height="100">
      <Band name="Item" kind="detail" dataView="ItensCX" height="10">
        <DataText left="0" top="0" width="100" height="5" field="ItensCX.Descricao"/>
      </Band>
      <Band name="Total" kind="summary" height="15"><Text left="0" top="0" width="50" height="5" text="TOTAL"/></Band>
      <Band name="Rodape" kind="footer" height="10"><Text left="0" top="0" width="50" height="5" text="RODAPE {page}"/></Band>
    </Region>
  </Page></Report>
</ReportProject>)"));
  struct Case {
    int rows, pages;
  };
  // 90 mm above the footer: 9 rows; the summary needs 15 mm after them.
  for (const Case& c : {Case{3, 1}, Case{7, 1}, Case{8, 2}, Case{9, 2}, Case{10, 2}}) {
    // The project is shared by all the cases here, so the connection is set again in each pass;
    // the table of the pass before has gone out of scope.
    ReportTableConnection data = items(c.rows);
    p.setConnection(&data);
    const LayoutDocument doc = p.run();
    ASSERT_EQ(doc.pageCount(), c.pages) << c.rows;
    for (int page = 0; page < c.pages; ++page) {
      const QStringList texts = doc.pageTexts(page);
      // The footer is the last text of a page, after the summary when both are on it.
      EXPECT_EQ(texts.last(), QStringLiteral("RODAPE %1").arg(page + 1)) << c.rows;
      // The summary must be on the last page and on no earlier one.
      EXPECT_EQ(texts.contains(QStringLiteral("TOTAL")), page == c.pages - 1) << c.rows;
    }
    const auto* footer = findText(doc, 0, QStringLiteral("RODAPE 1"));
    // The anchor of a text lies on its baseline, so the ascent is taken off to get the top of the
    // box. The footer starts at 10 + 100 - 10 = 100 mm even though only three rows stand above it,
    // or fewer than the page could hold.
    EXPECT_NEAR(footer->anchor.y() - plat::TextMetrics::ascentMm(footer->font), 100, 1e-6);  // at the region's foot
  }
}

// The limit comes from a field of another connection and works together with the height: the
// smaller of the two decides. With 7 per page, 14 pages take 98 rows and the 15th takes 2. A limit
// of 50 still gives 3 pages, because only 200 / 5 = 40 rows fit.
TEST(ReportProject, RowsPerPageFromAField) {
  ReportProject p = ReportProject::fromText(QStringLiteral(R"(<ReportProject units="mm">
  <DataView name="ItensCX" connection="ItensCXN"/>
  <DataView name="ParametrosCX" connection="ParametrosCXN"/>
  <Report name="Lista"><Page name="Page1" repeat="untilDone">
    <Region name="Region1" left="10" top="10" width="190" height="200">
      <Band name="Item" kind="detail" dataView="ItensCX" height="5" maxRows="{ParametrosCX.LinhasPorPagina}">
        <DataText left="0" top="0" width="100" height="5" field="ItensCX.Descricao"/>
      </Band>
    </Region>
  </Page></Report>
</ReportProject>)"));
  struct Case {
    int perPage, pages;
  };
  // 40 rows fit on a page; 0 is no limit.
  for (const Case& c : {Case{0, 3}, Case{7, 15}, Case{50, 3}, Case{25, 4}}) {
    ReportTableConnection data = items(100);
    ReportTableConnection params(QStringLiteral("ParametrosCXN"), {{QStringLiteral("LinhasPorPagina"), ReportFieldType::Integer}});
    // The field is an integer in a table of one row, and the project reads it through the
    // expression in the maxRows attribute.
    params.addRow({c.perPage});
    p.setConnection(&data);
    p.setConnection(&params);
    EXPECT_EQ(p.run().pageCount(), c.pages) << c.perPage;
  }
}

// The two references have the same name, which is allowed because they stand on different pages.
// The rectangle is the first element of the global page and the reference the first of each report
// page, and the test relies on that to find the frame. Another test further down runs this same
// project in both orientations.
const char* kGlobalProject = R"(<ReportProject units="mm">
  <DataView name="EmpresaCX" connection="EmpresaCXN"/>
  <GlobalPage name="GlobalCabecalho" width="190" height="30">
    <Rectangle name="Rectangle1" left="0" top="0" width="190" height="30" lineWidth="2"/>
    <DataText name="DataText1" left="5" top="5" width="120" height="6" field="EmpresaCX.XNome"/>
    <Text name="Text1" left="5" top="15" width="120" height="6" text="DOCUMENTO AUXILIAR"/>
  </GlobalPage>
  <Report name="R">
    <Page name="Page1">
      <PageRef name="Cabecalho" page="GlobalCabecalho" left="10" top="10"/>
      <Text name="Marca" left="10" top="100" width="50" height="5" text="PAGINA UM"/>
    </Page>
    <Page name="Page2">
      <PageRef name="Cabecalho" page="GlobalCabecalho" left="10" top="50"/>
    </Page>
  </Report>
</ReportProject>)";

// A global page has its own coordinates, and the reference adds its left and top to them. The name
// field at 5, 5 thus lands at 15, 15 on the first page and at 15, 55 on the second.
TEST(ReportProject, GlobalPagePlacedOnTwoReportPagesServesBoth) {
  ReportProject p = ReportProject::fromText(QString::fromUtf8(kGlobalProject));
  ReportTableConnection emp = company();
  p.setConnection(&emp);
  // One adjustment of the global page shows on both pages.
  plat::ReportComponent* text1 = p.findComponent(QStringLiteral("GlobalCabecalho"), QStringLiteral("Text1"));
  ASSERT_TRUE(text1);
  // The component belongs to the global page itself, not to one of its two placements, so a single
  // call is enough.
  text1->setText(QStringLiteral("DANFE"));
  const LayoutDocument doc = p.run();
  ASSERT_EQ(doc.pageCount(), 2);
  for (int page = 0; page < 2; ++page) {
    const double top = page == 0 ? 10 : 50;
    const auto* name = findText(doc, page, QStringLiteral("LOJA DO BAIRRO LTDA"));
    ASSERT_TRUE(name) << page;
    EXPECT_NEAR(name->anchor.x(), 15, 1e-9);
    // The anchor is on the baseline, whose exact height depends on the font, so it is only checked
    // to lie inside the box, which goes from 5 to 11 mm below the top of the placed page.
    EXPECT_GT(name->anchor.y(), top + 5);
    EXPECT_LT(name->anchor.y(), top + 11);
    EXPECT_TRUE(findText(doc, page, QStringLiteral("DANFE")));
    // The frame must be the first operation of the page: it comes before the texts that stand over
    // it.
    const auto* frame = std::get_if<plat::layout_op::Rect>(&doc.ops(page).front());
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->rect, QRectF(10, top, 190, 30));
    // Line widths are in points even when the project's units are millimetres: 2 points are 2 *
    // 25.4 / 72, about 0.71 mm.
    EXPECT_NEAR(frame->pen.widthMm, 2 * 25.4 / 72, 1e-9);
  }
  EXPECT_TRUE(doc.pageTexts(0).contains(QStringLiteral("PAGINA UM")));
  EXPECT_FALSE(doc.pageTexts(1).contains(QStringLiteral("PAGINA UM")));
  // The global page's components are found on the global page, not on the pages that place it.
  EXPECT_EQ(p.findComponent(QStringLiteral("Page1"), QStringLiteral("Text1")), nullptr);
  // The reference itself is a component of the report page and is found there under its own name.
  EXPECT_TRUE(p.findComponent(QStringLiteral("Page1"), QStringLiteral("Cabecalho")));
}

// A printIf may compare a parameter with = or !=, or just name it: then a parameter that was never
// set counts as no and ! turns that around. A band left out takes its components with it.
TEST(ReportProject, ParameterDecidesWhichBandsAndComponentsPrint) {
  const QString xml = QStringLiteral(R"(<ReportProject>
  <Parameter name="wISSQN" value="N"/>
  <Report name="R">
    <Page name="Page1">
      <Text left="10" top="5" width="80" height="5" text="ISSQN: {wISSQN}"/>
      <Text left="10" top="12" width="80" height="5" text="SO SEM ISS" printIf="wISSQN!=S"/>
      <Text left="10" top="18" width="80" height="5" text="COM OBS" printIf="Obs"/>
      <Text left="10" top="24" width="80" height="5" text="SEM OBS" printIf="!Obs"/>
      <Region name="Region1" left="10" top="40" width="190" height="200">
        <Band name="Band_ISSQN" kind="footer" height="20" printIf="wISSQN=S">
          <Text left="0" top="0" width="100" height="5" text="CALCULO DO ISSQN"/>
        </Band>
        <Band name="Band_Dados" kind="band" height="20">
          <Text left="0" top="0" width="100" height="5" text="DADOS ADICIONAIS"/>
        </Band>
      </Region>
    </Page>
  </Report>
</ReportProject>)");
  struct Case {
    QString wIssqn, obs;
    QStringList expected;
  };
  // In the second case the footer's text comes last although its band is written first in the
  // project: footers are drawn after the other bands. The first and third cases expect the same
  // texts, once from the default in the project and once from the program.
  for (const Case& c : {Case{{}, {}, {"ISSQN: N", "SO SEM ISS", "SEM OBS", "DADOS ADICIONAIS"}},
                        Case{"S", "x", {"ISSQN: S", "COM OBS", "DADOS ADICIONAIS", "CALCULO DO ISSQN"}},
                        Case{"N", {}, {"ISSQN: N", "SO SEM ISS", "SEM OBS", "DADOS ADICIONAIS"}}}) {
    ReportProject p = ReportProject::fromText(xml);
    // An empty entry in the table means that the parameter is not set at all, so that the
    // project's own value "N" is put to the test.
    if (!c.wIssqn.isEmpty()) p.setParameter(QStringLiteral("wISSQN"), c.wIssqn);
    // The project writes Obs and the program sets obs: parameter names are matched without regard
    // to letter case.
    if (!c.obs.isEmpty()) p.setParameter(QStringLiteral("obs"), c.obs);
    EXPECT_EQ(p.run().pageTexts(0), c.expected) << c.wIssqn.toStdString();
  }
}

// A value given by the program goes before the default written in the project, even when it was
// set before there was a project, and it outlives close().
TEST(ReportProject, ParametersSetBeforeTheProjectIsOpenedReachTheRun) {
  ReportProject p;
  p.setParameter(QStringLiteral("wISSQN"), QStringLiteral("S"));
  const QString xml = QStringLiteral(R"(<ReportProject><Parameter name="wISSQN" value="N"/><Report name="R"><Page name="P">
    <Text left="1" top="1" width="50" height="5" text="ISS {wissqn}"/></Page></Report></ReportProject>)");
  for (int run = 0; run < 2; ++run) {  // each note opens the project again
    p.loadText(xml);
    // Asked for in capitals, written wISSQN in the project and used as {wissqn} in the text: all
    // three name the same parameter.
    EXPECT_EQ(p.parameter(QStringLiteral("WISSQN")), QStringLiteral("S"));
    EXPECT_EQ(p.run().pageTexts(0), QStringList({QStringLiteral("ISS S")}));
    p.close();
    EXPECT_FALSE(p.isOpen());
  }
}

// The order of the elements is the drawing order, and the test finds the line by its index in it.
// The %1 is filled with the picture as Base64 text. Lengths and positions are in inches here, but
// font sizes and line widths stay in points.
const char* kInchProject = R"(<ReportProject units="in">
  <Report name="DANFE1" paper="A4" orientation="portrait">
    <Page name="Page1">
      <Text name="Text1" left="1" top="1" width="3" height="0.2" size="8" text="QUANTIDADE"/>
      <Text name="Text2" left="1" top="2" width="3" height="0.2" size="8" text="ESCONDER"/>
      <Text name="Text_vTotal" left="4" top="1" width="1.5" height="0.2" text="V.TOTAL"/>
      <VLine name="VLine1" left="5" top="1" height="2" lineWidth="1"/>
      <Image name="Bitmap1" left="6" top="0.5" width="1" height="1" data="%1"/>
      <Rectangle name="Rectangle1" left="0.5" top="0.5" width="7" height="3"/>
    </Page>
  </Report>
</ReportProject>)";

// Gives a picture of a single colour as PNG bytes. PNG loses nothing and the format has no
// transparency, so tests can compare pixels for equality. The default is square, which shows
// whether a wider box distorts the picture.
QByteArray pngBytes(const QColor& color, int w = 40, int h = 40) {
  QImage img(w, h, QImage::Format_RGB32);
  img.fill(color);
  QByteArray bytes;
  QBuffer buf(&bytes);
  // The buffer must be open for writing before save() can put the encoded picture into the byte
  // array.
  buf.open(QIODevice::WriteOnly);
  img.save(&buf, "PNG");
  return bytes;
}

// The program changes components between reading and running, with positions given in the
// project's units. Here one inch is 25.4 mm in the finished document, so left 1 must come out as
// 25.4.
TEST(ReportProject, ProgramAdjustsComponentsInTheProjectsUnits) {
  ReportProject p = ReportProject::fromText(QString::fromUtf8(kInchProject).arg(QString::fromLatin1(pngBytes(Qt::blue).toBase64())));
  EXPECT_EQ(p.units(), plat::ReportUnits::Inches);
  // An unknown component or page gives nullptr instead of an error, so callers have to check the
  // result before using it.
  EXPECT_EQ(p.findComponent(QStringLiteral("Page1"), QStringLiteral("Text99")), nullptr);
  EXPECT_EQ(p.findComponent(QStringLiteral("Page9"), QStringLiteral("Text1")), nullptr);
  // Both the page's and the component's name are found whatever their letter case.
  plat::ReportComponent* t1 = p.findComponent(QStringLiteral("page1"), QStringLiteral("TEXT1"));
  ASSERT_TRUE(t1);
  // The font height is in points, not in the inches used for the position set on the next line.
  t1->setFontHeight(5);
  t1->setTop(t1->top() + 0.02);
  t1->setText(QStringLiteral("CSOSN"));
  t1->setFontColor(Qt::red);
  // An A4 page is about 8.3 inches wide, so a text at 30 inches lies past its right edge.
  p.findComponent(QStringLiteral("Page1"), QStringLiteral("Text2"))->setLeft(30);  // hidden off the page
  p.findComponent(QStringLiteral("Page1"), QStringLiteral("Text_vTotal"))->setText(QStringLiteral("V.LÍQUIDO"));
  p.findComponent(QStringLiteral("Page1"), QStringLiteral("VLine1"))->setLineWidth(3);
  plat::ReportComponent* logo = p.findComponent(QStringLiteral("Page1"), QStringLiteral("Bitmap1"));
  // Moves the picture to the end of the drawing order, after Rectangle1, which follows it in the
  // project. The other components keep their order, so VLine1 stays fourth.
  logo->bringToFront();
  logo->setTop(0.06);
  logo->setWidth(3.19);
  logo->setHeight(1.11);

  const LayoutDocument doc = p.run();
  const auto* csosn = findText(doc, 0, QStringLiteral("CSOSN"));
  ASSERT_TRUE(csosn);
  EXPECT_DOUBLE_EQ(csosn->font.pointSize, 5);
  EXPECT_EQ(csosn->font.color, QColor(Qt::red));
  EXPECT_NEAR(csosn->anchor.x(), 25.4, 1e-9);
  // The baseline must lie below the moved top of the box: 1 + 0.02 inches are 25.908 mm.
  EXPECT_GT(csosn->anchor.y(), 1.02 * 25.4);
  const auto* hidden = findText(doc, 0, QStringLiteral("ESCONDER"));
  ASSERT_TRUE(hidden);
  // The hidden text is still drawn in the document, only out of sight: its anchor is at 30 * 25.4
  // = 762 mm on a page 210 mm wide.
  EXPECT_GT(hidden->anchor.x(), doc.pageSizeMm().width());
  const auto& ops = doc.ops(0);
  // Index 3 holds because the three texts before the line give one operation each.
  const auto* line = std::get_if<plat::layout_op::Line>(&ops[3]);
  ASSERT_TRUE(line);
  EXPECT_NEAR(line->pen.widthMm, 3 * 25.4 / 72, 1e-9);
  EXPECT_NEAR(line->from.x(), 5 * 25.4, 1e-9);
  // A vertical line ends at its top plus its height: 1 + 2 = 3 inches.
  EXPECT_NEAR(line->to.y(), 3 * 25.4, 1e-9);
  const auto* image = std::get_if<plat::layout_op::Image>(&ops.back());  // brought to the front
  ASSERT_TRUE(image);
  EXPECT_NEAR(image->rect.top(), 0.06 * 25.4, 1e-6);
  // The box is 3.19 by 1.11 inches and the picture is square, so the height is the limit and the
  // picture fills it: 1.11 * 25.4 = 28.194 mm.
  EXPECT_NEAR(image->rect.height(), 1.11 * 25.4, 1e-6);  // the square picture kept in the box's height

  QTemporaryDir dir;
  const QString text = plat::test::pdfText(writePdf(doc, dir));
  EXPECT_TRUE(text.contains(QStringLiteral("CSOSN")));
  EXPECT_TRUE(text.contains(QStringLiteral("V.LÍQUIDO")));
  // A text placed off the page must not turn up in the text read from the PDF either.
  EXPECT_FALSE(text.contains(QStringLiteral("ESCONDER"))) << text.toStdString();
}

// A display format set on a view's field applies wherever the field is shown, while a format on
// the component itself takes its place, as "0000" does for the code 7.
TEST(ReportProject, DisplayFormatsOfDataViewFields) {
  struct Case {
    QString mask;
    double value;
    QString expected;
  };
  const QString xml = QStringLiteral(R"(<ReportProject>
  <DataView name="ItensCX" connection="ItensCXN"/>
  <Report name="R"><Page name="Page1">
    <DataText left="10" top="10" width="60" height="5" field="ItensCX.ItensCXQCom" align="right"/>
    <DataText left="10" top="20" width="60" height="5" field="ItensCX.VUnCom"/>
    <DataText left="10" top="30" width="60" height="5" field="ItensCX.Codigo" format="0000"/>
  </Page></Report>
</ReportProject>)");
  // Rounding goes half away from zero: 1234.5 with "#0" gives "1235". With an empty mask the
  // number is written with the decimals it has, so 2.25 gives "2,25".
  for (const Case& c : {Case{"#,##0.00", 1234.5, "1.234,50"}, Case{"#,###0.000", 1234.5, "1.234,500"},
                        Case{"#0", 1234.5, "1235"}, Case{"#,##0.0000", 0.12345, "0,1235"}, Case{{}, 2.25, "2,25"}}) {
    ReportProject p = ReportProject::fromText(xml);
    // The view declares no fields and has no connection yet, but its fields can already be asked
    // for and given a format. The format is then used once the data arrives.
    plat::ReportDataView* view = p.findDataView(QStringLiteral("ItensCX"));
    ASSERT_TRUE(view);
    EXPECT_EQ(p.findDataView(QStringLiteral("NaoExiste")), nullptr);
    // A field may be named by its column or by the view's name followed by the column: ItensCXQCom
    // is the column QCom of the view ItensCX. The format set on ItensCXVUnCom reaches the text
    // that names the field VUnCom.
    view->field(QStringLiteral("ItensCXQCom"))->setDisplayFormat(c.mask);
    view->field(QStringLiteral("ItensCXVUnCom"))->setDisplayFormat(QStringLiteral("R$ #,##0.00"));
    ReportTableConnection data(QStringLiteral("ItensCXN"), {{QStringLiteral("Codigo"), ReportFieldType::Integer},
                                                            {QStringLiteral("QCom"), ReportFieldType::Number},
                                                            {QStringLiteral("VUnCom"), ReportFieldType::Number}});
    data.addRow({7, c.value, 10.0});
    p.setConnection(&data);
    EXPECT_EQ(p.run().pageTexts(0), QStringList({c.expected, QStringLiteral("R$ 10,00"), QStringLiteral("0007")}))
        << c.mask.toStdString();
  }
}

// Once a view lists its fields in the project, it knows those and no others, unlike a view without
// a list, which accepts names before its data is known.
TEST(ReportProject, DeclaredFieldsCarryTheirFormatsAndRefuseOthers) {
  ReportProject p = ReportProject::fromText(QStringLiteral(R"(<ReportProject>
  <DataView name="ItensCX" connection="ItensCXN">
    <Field name="ItensCXQCom" column="QCom" format="#,##0.000"/>
  </DataView>
  <Report name="R"><Page name="Page1">
    <DataText left="10" top="10" width="60" height="5" field="ItensCX.ItensCXQCom"/>
  </Page></Report>
</ReportProject>)"));
  // The connection used below does have a Descricao column, but the view does not declare it, so
  // the answer is nullptr.
  EXPECT_EQ(p.findDataView(QStringLiteral("ItensCX"))->field(QStringLiteral("Descricao")), nullptr);
  // The declared field is found by its column name as well, and the view by its name in another
  // letter case.
  ASSERT_TRUE(p.findDataView(QStringLiteral("itenscx"))->field(QStringLiteral("QCom")));
  EXPECT_EQ(p.findDataView(QStringLiteral("ItensCX"))->field(QStringLiteral("QCom"))->displayFormat(), QStringLiteral("#,##0.000"));
  ReportTableConnection data = items(1);
  p.setConnection(&data);
  // The first row has the quantity 1.5, and the three decimals come from the format written in the
  // project.
  EXPECT_EQ(p.run().pageTexts(0), QStringList({QStringLiteral("1,500")}));
}

TEST(ReportProject, ImagesFromAnImageFieldAndFromAFile) {
  QTemporaryDir dir;
  {
    // The inner block closes the file at its end, so the bytes are on disk before the project that
    // names the picture is read.
    QFile f(dir.filePath(QStringLiteral("logo.png")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(pngBytes(Qt::green));
  }
  // The project stands in the same directory as the picture and names it as "logo.png" alone, so
  // the name has to be resolved from the project's folder and not from the current directory.
  const QString project = dir.filePath(QStringLiteral("etiqueta.xml"));
  {
    QFile f(project);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(R"(<?xml version="1.0" encoding="UTF-8"?>
<ReportProject units="mm">
  <DataView name="ParametrosCX" connection="ParametrosCXN"/>
  <Report name="R"><Page name="Page1">
    <DataImage name="Bitmap1" left="20" top="20" width="40" height="40" field="ParametrosCX.Imagem" fit="stretch"/>
    <Image name="Fixa" left="100" top="20" width="40" height="40" file="logo.png"/>
    <Text left="20" top="70" width="100" height="5" text="ETIQUETA"/>
  </Page></Report>
</ReportProject>)");
  }
  ReportProject p = ReportProject::fromFile(project);
  ReportTableConnection params(QStringLiteral("ParametrosCXN"), {{QStringLiteral("Imagem"), ReportFieldType::Image}});
  // The image field holds the encoded bytes of a picture file, not a decoded image.
  params.addRow({pngBytes(QColor(255, 0, 0))});
  p.setConnection(&params);
  const LayoutDocument doc = p.run();
  const QImage page = doc.toImage(0, 100);
  // Pixels per millimetre at the 100 dots per inch that the page is drawn with, about 3.94.
  const double px = 100 / 25.4;
  // The point at 40, 40 mm is the middle of the first box, which goes from 20 to 60. The next two
  // checks take the middle of the second box, 100 to 140, and the blank paper between them at 80.
  EXPECT_EQ(page.pixelColor(int(40 * px), int(40 * px)), QColor(255, 0, 0));
  EXPECT_EQ(page.pixelColor(int(120 * px), int(40 * px)), QColor(Qt::green));
  EXPECT_EQ(page.pixelColor(int(80 * px), int(40 * px)), QColor(Qt::white));

  // An empty image field draws nothing.
  ReportTableConnection empty(QStringLiteral("ParametrosCXN"), {{QStringLiteral("Imagem"), ReportFieldType::Image}});
  empty.addRow({QVariant()});
  // The same project runs again with another table of the same name, and the place of the picture
  // must now show the white paper.
  p.setConnection(&empty);
  EXPECT_EQ(p.run().toImage(0, 100).pixelColor(int(40 * px), int(40 * px)), QColor(Qt::white));
}

// The codes are read back by a decoder from the page drawn at 300 dots per inch, so bars that are
// too thin or cut off would show up here. The decoder gives the kind of code, a colon and the
// data.
TEST(ReportProject, BarCodesFromFieldsDecode) {
  struct Case {
    QString type, data, expected;
  };
  // The EAN-13 case gives 12 digits and expects the check digit to be added. The digits in odd
  // places add up to 36 and those in even places to 33, which counts three times: 36 + 99 = 135,
  // and 5 more make 140.
  for (const Case& c : {Case{"code128", "35191212345678000195550010000012341000012345", "CODE-128:35191212345678000195550010000012341000012345"},
                        Case{"code128", "NFE-2026/ab", "CODE-128:NFE-2026/ab"},
                        Case{"ean13", "789123456789", "EAN-13:7891234567895"}}) {
    ReportProject p = ReportProject::fromText(QStringLiteral(R"(<ReportProject units="cm">
  <DataView name="IdentificacaoCX" connection="IdentificacaoCXN"/>
  <Report name="R"><Page name="Page1">
    <BarCode name="BarCode1" left="2" top="2" width="10" height="1.5" type="%1" field="IdentificacaoCX.Id"/>
  </Page></Report>
</ReportProject>)").arg(c.type));
    ReportTableConnection id(QStringLiteral("IdentificacaoCXN"), {{QStringLiteral("Id"), ReportFieldType::Text, 44}});
    id.addRow({c.data});
    p.setConnection(&id);
    QTemporaryDir dir;
    const QString pdf = writePdf(p.run(), dir);
    EXPECT_EQ(plat::test::decodeBarcodes(plat::test::pdfPageToPng(pdf, 1, 300)), QStringList({c.expected}));
  }
}

// With three columns the detail band is one label, not a full row: the rows of data fill the page
// across first and then down. Eleven labels are nine on the first page and two on the second.
TEST(ReportProject, LabelsThreeAcrossAndDownThePage) {
  ReportProject p = ReportProject::fromText(QStringLiteral(R"(<ReportProject units="mm">
  <DataView name="ProdutoCX" connection="ItensCXN"/>
  <Report name="Etiquetas" paper="Custom" width="110" height="60">
    <Page name="Page1" repeat="untilDone">
      <Region name="Region1" left="2" top="0" width="106" height="60">
        <Band name="Etiqueta" kind="detail" dataView="ProdutoCX" height="20" columns="3" columnGap="2">
          <DataText left="1" top="1" width="30" height="5" field="ProdutoCX.Descricao"/>
          <DataText left="1" top="8" width="30" height="5" field="ProdutoCX.VUnCom" format="R$ ###,###,##0.00"/>
          <BarCode left="1" top="13" width="30" height="6" type="code128" field="ProdutoCX.Codigo"/>
        </Band>
      </Region>
    </Page>
  </Report>
</ReportProject>)"));
  ReportTableConnection data = items(11);
  p.setConnection(&data);
  const LayoutDocument doc = p.run();
  EXPECT_NEAR(doc.pageSizeMm().width(), 110, 1e-9);
  ASSERT_EQ(doc.pageCount(), 2);  // 9 labels on a page of 3 rows
  // The region's 106 mm lose two gaps of 2 mm, which leaves 34 mm for each of the three labels.
  const double cell = (106 - 2 * 2) / 3.0;
  for (int i = 0; i < 11; ++i) {
    // The eleventh label has i = 10: page 1, row 0, column 1. Its text starts at 2 + 1 * (34 + 2)
    // + 1 = 39 mm.
    const int page = i / 9, row = (i % 9) / 3, col = i % 3;
    const auto* t = findText(doc, page, QStringLiteral("ITEM %1").arg(i + 1, 3, 10, QLatin1Char('0')));
    ASSERT_TRUE(t) << i;
    EXPECT_NEAR(t->anchor.x(), 2 + col * (cell + 2) + 1, 1e-9) << i;
    // The text's box goes from 1 to 6 mm below the top of its label, and the baseline must lie
    // inside it.
    EXPECT_GT(t->anchor.y(), row * 20 + 1) << i;
    EXPECT_LT(t->anchor.y(), row * 20 + 6) << i;
  }
  EXPECT_TRUE(findText(doc, 0, QStringLiteral("R$ 1.001,00")));
}

// A memo with grow="true" gets higher when its text needs more than its box. What lies below it
// moves down, the frame around it gets higher and the band takes more room, but only in the row
// where it happens.
TEST(ReportProject, MemoThatGrowsPushesWhatLiesBelowAndTheBand) {
  ReportProject p = ReportProject::fromText(QStringLiteral(R"(<ReportProject units="mm">
  <DataView name="ItensCX" connection="ItensCXN"/>
  <Report name="R"><Page name="Page1">
    <Region name="Region1" left="10" top="10" width="190" height="270">
      <Band name="Item" kind="detail" dataView="ItensCX" height="10">
        <Rectangle name="Moldura" left="0" top="0" width="190" height="10"/>
        <DataMemo name="Desc" left="2" top="1" width="40" height="6" field="ItensCX.Descricao" grow="true" size="10"/>
        <Text name="Abaixo" left="2" top="7" width="40" height="3" text="ABAIXO"/>
      </Band>
    </Region>
  </Page></Report>
</ReportProject>)"));
  ReportTableConnection data(QStringLiteral("ItensCXN"), {{QStringLiteral("Descricao"), ReportFieldType::Memo, 120}});
  data.addRow({QStringLiteral("UMA LINHA")});
  data.addRow({QStringLiteral("PRIMEIRA\nSEGUNDA\nTERCEIRA")});
  data.addRow({QStringLiteral("DEPOIS")});
  p.setConnection(&data);
  const LayoutDocument doc = p.run();
  // The expected line height uses the same font size as the memo in the project; changing one
  // without the other breaks the numbers below.
  const double line = plat::TextMetrics::lineHeightMm(plat::LayoutFont{QStringLiteral("Arial"), 10});
  // Three lines are needed where the box has 6 mm, so the excess is what gets added. A memo of one
  // line stays within its box and adds nothing.
  const double grown = 3 * line - 6;  // the memo's growth in the second row
  std::vector<double> frames, below;
  for (const plat::LayoutOp& op : doc.ops(0)) {
    if (const auto* r = std::get_if<plat::layout_op::Rect>(&op)) frames.push_back(r->rect.height());
  }
  // One frame per row is expected before the heights are compared by index.
  ASSERT_EQ(frames.size(), 3u);
  EXPECT_NEAR(frames[0], 10, 1e-6);
  EXPECT_NEAR(frames[1], 10 + grown, 1e-6);  // the frame stretches with the memo
  EXPECT_NEAR(frames[2], 10, 1e-6);
  const QStringList texts = doc.pageTexts(0);
  // Each line of a memo is a text of its own, so the second row gives four texts. The indexes used
  // below follow from this order: 0 and 1 are the first row, 2 to 5 the second, 6 and 7 the third.
  EXPECT_EQ(texts, QStringList({"UMA LINHA", "ABAIXO", "PRIMEIRA", "SEGUNDA", "TERCEIRA", "ABAIXO", "DEPOIS", "ABAIXO"}));
  // Rows follow each other by the band's height, the grown one by its grown height.
  const auto ops = textOps(doc, 0);
  // From the first row's memo to the third's there are two bands: 10 mm for the first and 10 plus
  // the growth for the second.
  EXPECT_NEAR(ops[6]->anchor.y() - ops[0]->anchor.y(), 10 + 10 + grown, 1e-6);
  EXPECT_NEAR(ops[5]->anchor.y() - ops[1]->anchor.y(), 10 + grown, 1e-6);  // "ABAIXO" moved down
}

TEST(ReportProject, MalformedProjectsAreRefusedNamingTheLine) {
  struct Case {
    const char* xml;
    const char* message;
  };
  const Case cases[] = {
      {"<ReportProject>\n<Report name=\"R\">\n<Page name=\"P\">\n<Txt left=\"1\"/>\n</Page></Report></ReportProject>",
       "Erro no projeto de relatório \"x.xml\", linha 4: o elemento <Txt> não pode estar em <Page>."},
      {"<ReportProject>\n<Report name=\"R\">\n<Page name=\"P\">\n<Text left=\"1\" top=\"abc\"/>\n</Page></Report></ReportProject>",
       "Erro no projeto de relatório \"x.xml\", linha 4: o atributo \"top\" de <Text> deve ser um número, não \"abc\"."},
      {"<ReportProject>\n<Report name=\"R\">\n<Page name=\"P\">\n<Text left=\"1\"\n</Page></Report></ReportProject>",
       "Erro no projeto de relatório \"x.xml\", linha 5: o texto não é um XML válido"},
      {"<ReportProject>\n<Report name=\"R\">\n<Page name=\"P\">\n<DataText field=\"SemVisao.Campo\"/>\n</Page></Report></ReportProject>",
       "linha 4: a visão de dados \"SemVisao\" (do campo \"SemVisao.Campo\") não existe no projeto."},
      {"<ReportProject>\n<DataView name=\"V\" connection=\"C\"><Field column=\"A\"/></DataView>\n<Report name=\"R\">\n<Page name=\"P\">\n"
       "<DataText field=\"V.B\"/>\n</Page></Report></ReportProject>",
       "linha 5: o campo \"B\" não existe na visão de dados \"V\"."},
      {"<ReportProject>\n<Report name=\"R\">\n<Page name=\"P\">\n<Text name=\"T1\"/>\n<Line name=\"t1\"/>\n</Page></Report></ReportProject>",
       "linha 5: o componente \"t1\" está repetido na página."},
      {"<ReportProject>\n<Report name=\"R\">\n<Page name=\"P\">\n<PageRef page=\"GlobalX\"/>\n</Page></Report></ReportProject>",
       "linha 4: a página global \"GlobalX\" não existe no projeto."},
      {"<ReportProject units=\"km\"/>", "linha 1: o atributo \"units\" de <ReportProject> não aceita \"km\" (valores: mm, cm, in, pt)."},
      {"<ReportProject>\n<Report name=\"R\">\n<Page name=\"P\">\n<Text lefft=\"1\"/>\n</Page></Report></ReportProject>",
       "linha 4: o atributo \"lefft\" não existe em <Text>."},
      {"<Relatorio/>", "linha 1: o projeto deve começar por <ReportProject>, não por <Relatorio>."},
      {"", "linha 1: o projeto está vazio."},
      {"<ReportProject>\n<GlobalPage name=\"G\">\n<PageRef page=\"G\"/>\n</GlobalPage></ReportProject>",
       "linha 3: a página global \"G\" inclui a si mesma."},
      {"<ReportProject>\n<Report name=\"R\">\n<Page name=\"P\">\n<Region>\n<Band kind=\"detail\" height=\"5\"/>\n</Region>\n</Page></Report></ReportProject>",
       "linha 5: a banda de detalhe \"\" precisa de dataView."},
  };
  for (const Case& c : cases) {
    // The second argument is the name that messages give for a project that was read from a text
    // and not from a file.
    const QString message = errorOf([&] { ReportProject::fromText(QString::fromUtf8(c.xml), QStringLiteral("x.xml")); });
    // Some entries hold only the end of the message, so it is searched for the expected part and
    // not compared whole.
    EXPECT_TRUE(message.contains(QString::fromUtf8(c.message))) << message.toStdString() << "\n  expected: " << c.message;
  }
  EXPECT_EQ(errorOf([] { ReportProject::fromFile(QStringLiteral("/nao/existe/danfe.xml")); }),
            QStringLiteral("Arquivo de relatório \"/nao/existe/danfe.xml\" não encontrado."));
}

// A view without declared fields accepts a field name when the project is read, as its columns are
// known only from the connection. The check is therefore made at the start of a run.
TEST(ReportProject, UnknownConnectionsAndFieldsStopTheRunBeforeDrawing) {
  const QString xml = QStringLiteral(R"(<ReportProject>
  <DataView name="ItensCX" connection="ItensCXN"/>
  <Report name="R"><Page name="Page1">
    <Text name="Text1" left="10" top="10" width="60" height="5" text="CABECALHO"/>
    <DataText name="DataText1" left="10" top="20" width="60" height="5" field="ItensCX.Inexistente"/>
  </Page></Report>
</ReportProject>)");
  ReportProject p = ReportProject::fromText(xml);
  // The missing connection is reported first; the unknown field can be noticed only once there is
  // a table to look in.
  EXPECT_EQ(errorOf([&] { p.run(); }), QStringLiteral("A conexão de dados \"ItensCXN\" da visão \"ItensCX\" não foi informada."));
  ReportTableConnection data = items(2);
  p.setConnection(&data);
  LayoutDocument doc(p.pageSetup());
  EXPECT_EQ(errorOf([&] { p.runInto(doc); }),
            QStringLiteral("O campo \"Inexistente\" não existe na visão de dados \"ItensCX\" (componente \"DataText1\", linha 5)."));
  // No page was added, although Text1 comes before the component at fault and could have been
  // drawn. A document that gathers several runs is thus not left with half a report.
  EXPECT_EQ(doc.pageCount(), 0);
  // A text changed by the program to name a view the project lacks is refused the same way.
  p.findComponent(QStringLiteral("Page1"), QStringLiteral("DataText1"))->setText(QStringLiteral("ok"));
  ReportProject q = ReportProject::fromText(xml);
  q.setConnection(&data);
  // The project still holds DataText1 with its unknown field, but Text1 comes earlier, so its view
  // is the one named in the message.
  q.findComponent(QStringLiteral("Page1"), QStringLiteral("Text1"))->setText(QStringLiteral("{Outra.Campo}"));
  EXPECT_TRUE(errorOf([&] { q.run(); }).startsWith(QStringLiteral("A visão de dados \"Outra\" não existe no projeto (componente \"Text1\"")));
  // An unknown report is reported before its components are looked at: the text changed above
  // would otherwise raise its own error.
  EXPECT_EQ(errorOf([&] { q.run(QStringLiteral("Nenhum")); }), QStringLiteral("O relatório \"Nenhum\" não existe no projeto."));
}

TEST(ReportProject, OrientationAndPaperOfTheReport) {
  ReportProject p = ReportProject::fromText(QStringLiteral(
      "<ReportProject><Report name=\"A\" paper=\"A4\" orientation=\"landscape\"><Page name=\"P\"/></Report></ReportProject>"));
  EXPECT_EQ(p.pageSetup().orientation, plat::Orientation::Landscape);
  EXPECT_NEAR(p.run().pageSizeMm().width(), 297, 0.5);
  // Asks for an orientation that the project has no variant for: the one report runs all the same,
  // on the turned paper.
  p.setOrientation(plat::Orientation::Portrait);
  QTemporaryDir dir;
  EXPECT_TRUE(plat::test::pdfPageSize(writePdf(p.run(), dir)).contains(QStringLiteral("595")));
  EXPECT_EQ(p.reportNames(), QStringList({QStringLiteral("A")}));
}

// One report and one global page given once per orientation: the portrait variant places the
// header high on a narrow page, the landscape one at the side of a wide page.
const char* const kVariantsProject = R"(<ReportProject units="mm">
  <DataView name="EmpresaCX" connection="EmpresaCXN"/>
  <GlobalPage name="GlobalCabecalho">
    <Text name="Text1" left="0" top="0" width="100" height="6" text="CABECALHO RETRATO"/>
    <DataText name="DataText1" left="0" top="8" width="100" height="5" field="EmpresaCX.XNome"/>
  </GlobalPage>
  <GlobalPage name="GlobalCabecalho" orientation="landscape">
    <Text name="Text1" left="0" top="0" width="100" height="6" text="CABECALHO PAISAGEM"/>
    <DataText name="DataText1" left="20" top="8" width="100" height="5" field="EmpresaCX.XNome"/>
  </GlobalPage>
  <GlobalPage name="GlobalRodape">
    <Text name="Text1" left="0" top="0" width="100" height="5" text="RODAPE COMUM"/>
  </GlobalPage>
  <Report name="R" paper="A4">
    <Page name="Page1">
      <PageRef name="Cab" page="GlobalCabecalho" left="10" top="10"/>
      <PageRef name="Rod" page="GlobalRodape" left="10" top="280"/>
      <Text name="Marca" left="10" top="40" width="100" height="5" text="PAGINA RETRATO"/>
    </Page>
  </Report>
  <Report name="R" paper="A4" orientation="landscape">
    <Page name="Page1">
      <PageRef name="Cab" page="GlobalCabecalho" left="200" top="10"/>
      <PageRef name="Rod" page="GlobalRodape" left="10" top="195"/>
      <Text name="Marca" left="10" top="40" width="100" height="5" text="PAGINA PAISAGEM"/>
    </Page>
  </Report>
</ReportProject>)";

// The orientation asked for picks the variant of the report and, apart from it, that of each
// global page placed there. A global page without a variant for that orientation is used as it is.
TEST(ReportProject, EachOrientationRunsItsOwnVariantOfReportAndGlobalPages) {
  struct Case {
    // Empty means that no orientation is asked for, which is not the same as asking for portrait:
    // the project then decides.
    std::optional<plat::Orientation> asked;
    const char* page;
    const char* header;
    double headerLeft, footerTop, widthMm;
  };
  // Nothing asked: the first report of the name, in its own orientation.
  const Case cases[] = {{std::nullopt, "PAGINA RETRATO", "CABECALHO RETRATO", 10, 280, 210},
                        {plat::Orientation::Portrait, "PAGINA RETRATO", "CABECALHO RETRATO", 10, 280, 210},
                        {plat::Orientation::Landscape, "PAGINA PAISAGEM", "CABECALHO PAISAGEM", 200, 195, 297}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.page);
    ReportProject p = ReportProject::fromText(QString::fromUtf8(kVariantsProject));
    ReportTableConnection emp = company();
    p.setConnection(&emp);
    p.setOrientation(c.asked);
    // The two variants share a name and count as one report in the list.
    EXPECT_EQ(p.reportNames(), QStringList({QStringLiteral("R")}));
    const LayoutDocument doc = p.run();
    ASSERT_EQ(doc.pageCount(), 1);
    EXPECT_NEAR(doc.pageSizeMm().width(), c.widthMm, 0.5);
    const QStringList texts = doc.pageTexts(0);
    EXPECT_TRUE(texts.contains(QString::fromUtf8(c.page))) << texts.join('|').toStdString();
    EXPECT_TRUE(texts.contains(QString::fromUtf8(c.header))) << texts.join('|').toStdString();
    // The company's name stands in both variants of the header, so finding it twice would mean
    // that both were drawn.
    EXPECT_EQ(texts.count(QStringLiteral("LOJA DO BAIRRO LTDA")), 1);
    // The texts of the two variants differ in the words RETRATO and PAISAGEM, so the absence of
    // the other word shows that nothing of the other variant was printed.
    EXPECT_FALSE(texts.join('|').contains(c.asked == plat::Orientation::Landscape ? QStringLiteral("RETRATO")
                                                                                   : QStringLiteral("PAISAGEM")));
    const auto* header = findText(doc, 0, QString::fromUtf8(c.header));
    ASSERT_TRUE(header);
    // The header's text has left 0 on its global page, so its anchor equals the left of the
    // reference: 10 in portrait and 200 in landscape.
    EXPECT_NEAR(header->anchor.x(), c.headerLeft, 1e-9);
    // The global page given once serves both variants.
    const auto* footer = findText(doc, 0, QStringLiteral("RODAPE COMUM"));
    ASSERT_TRUE(footer);
    // The footer's box is 5 mm high, so its baseline must lie between 280 and 285 in portrait and
    // between 195 and 200 in landscape.
    EXPECT_GT(footer->anchor.y(), c.footerTop);
    EXPECT_LT(footer->anchor.y(), c.footerTop + 5);
  }
}

TEST(ReportProject, AdjustmentsReachTheVariantOfTheOrientationAskedFor) {
  ReportProject p = ReportProject::fromText(QString::fromUtf8(kVariantsProject));
  ReportTableConnection emp = company();
  p.setConnection(&emp);
  // The orientation has to be set before the components are looked up, because findComponent()
  // answers from the variant asked for at that moment. Looked up first, these would be the
  // portrait ones and the landscape run would not show the changes.
  p.setOrientation(plat::Orientation::Landscape);
  plat::ReportComponent* text1 = p.findComponent(QStringLiteral("GlobalCabecalho"), QStringLiteral("Text1"));
  plat::ReportComponent* marca = p.findComponent(QStringLiteral("Page1"), QStringLiteral("Marca"));
  ASSERT_TRUE(text1 && marca);
  EXPECT_EQ(text1->text(), QStringLiteral("CABECALHO PAISAGEM"));
  EXPECT_EQ(marca->text(), QStringLiteral("PAGINA PAISAGEM"));
  // The two variants of the header place this field at 0 and at 20, so 20 tells which one was
  // found.
  EXPECT_NEAR(p.findComponent(QStringLiteral("GlobalCabecalho"), QStringLiteral("DataText1"))->left(), 20, 1e-9);
  text1->setText(QStringLiteral("AJUSTADO"));
  marca->setLeft(50);
  // A global page with no landscape variant is found all the same.
  ASSERT_TRUE(p.findComponent(QStringLiteral("GlobalRodape"), QStringLiteral("Text1")));
  LayoutDocument doc = p.run();
  ASSERT_TRUE(findText(doc, 0, QStringLiteral("AJUSTADO")));
  EXPECT_NEAR(findText(doc, 0, QStringLiteral("PAGINA PAISAGEM"))->anchor.x(), 50, 1e-9);
  // The portrait variant was left as the file gives it.
  p.setOrientation(plat::Orientation::Portrait);
  // The same page and component names now lead to the other object, since the lookup follows the
  // new orientation.
  EXPECT_EQ(p.findComponent(QStringLiteral("GlobalCabecalho"), QStringLiteral("Text1"))->text(),
            QStringLiteral("CABECALHO RETRATO"));
  doc = p.run();
  EXPECT_TRUE(findText(doc, 0, QStringLiteral("CABECALHO RETRATO")));
  EXPECT_NEAR(findText(doc, 0, QStringLiteral("PAGINA RETRATO"))->anchor.x(), 10, 1e-9);
  // The adjusted text belongs to the landscape header and must not appear in a portrait run of the
  // same project.
  EXPECT_FALSE(findText(doc, 0, QStringLiteral("AJUSTADO")));
  // The orientation asked for is kept across loads; the paper follows the variant that runs.
  p.loadText(QString::fromUtf8(kVariantsProject));
  // Loading the project again replaces its contents but not the choice made by the program.
  EXPECT_EQ(p.orientation(), plat::Orientation::Portrait);
  EXPECT_EQ(p.pageSetup(QStringLiteral("R")).orientation, plat::Orientation::Portrait);
  QTemporaryDir dir;
  p.setOrientation(plat::Orientation::Landscape);
  const QString size = plat::test::pdfPageSize(writePdf(p.run(), dir));
  // The size is in points: 297 mm are 297 / 25.4 * 72, about 842, and 210 mm are about 595.
  EXPECT_TRUE(size.startsWith(QStringLiteral("842 x 595"))) << size.toStdString();
}

TEST(ReportProject, AProjectWithoutVariantsPrintsTheSameInBothOrientations) {
  // The project of the global page, whose report says nothing of its orientation (portrait).
  for (const plat::Orientation o : {plat::Orientation::Portrait, plat::Orientation::Landscape}) {
    // Adds the orientation's number to the failure messages, as the checks are the same in both
    // passes.
    SCOPED_TRACE(int(o));
    ReportProject p = ReportProject::fromText(QString::fromUtf8(kGlobalProject));
    ReportTableConnection emp = company();
    p.setConnection(&emp);
    p.setOrientation(o);
    // Without variants the lookup gives the one global page there is, also when landscape was
    // asked for.
    plat::ReportComponent* text1 = p.findComponent(QStringLiteral("GlobalCabecalho"), QStringLiteral("Text1"));
    ASSERT_TRUE(text1);
    text1->setText(QStringLiteral("DANFE"));
    const LayoutDocument doc = p.run();
    ASSERT_EQ(doc.pageCount(), 2);
    // The paper does turn; what stays the same is the place of the components, checked below at 10
    // + 5 = 15 mm from the left.
    EXPECT_NEAR(doc.pageSizeMm().width(), o == plat::Orientation::Portrait ? 210 : 297, 0.5);
    for (int page = 0; page < 2; ++page) {
      EXPECT_TRUE(findText(doc, page, QStringLiteral("DANFE"))) << page;
      const auto* name = findText(doc, page, QStringLiteral("LOJA DO BAIRRO LTDA"));
      ASSERT_TRUE(name) << page;
      EXPECT_NEAR(name->anchor.x(), 15, 1e-9);
    }
    EXPECT_TRUE(doc.pageTexts(0).contains(QStringLiteral("PAGINA UM")));
  }
}

// A report or global page that says nothing of its orientation counts as portrait when names are
// compared, so a second one marked portrait repeats it, while one marked landscape is its variant.
// Page names need to differ only within one variant.
TEST(ReportProject, VariantsMayRepeatNamesOnlyAcrossOrientations) {
  struct Case {
    const char* xml;
    const char* message;  // empty: accepted
  };
  const Case cases[] = {
      {"<ReportProject>\n<Report name=\"R\"><Page name=\"P\"/></Report>\n<Report name=\"R\" orientation=\"portrait\">"
       "<Page name=\"Q\"/></Report></ReportProject>",
       "linha 3: o relatório \"R\" está repetido."},
      {"<ReportProject>\n<GlobalPage name=\"G\"/>\n<GlobalPage name=\"G\" orientation=\"portrait\"/></ReportProject>",
       "linha 3: a página \"G\" está repetida."},
      {"<ReportProject>\n<Report name=\"R\"><Page name=\"P\"/></Report>\n<Report name=\"R\" orientation=\"landscape\">\n"
       "<Page name=\"P\"/>\n<Page name=\"P\"/></Report></ReportProject>",
       "linha 5: a página \"P\" está repetida."},
      {"<ReportProject>\n<GlobalPage name=\"G\" orientation=\"sideways\"/></ReportProject>",
       "linha 2: o atributo \"orientation\" de <GlobalPage> não aceita \"sideways\" (valores: portrait, landscape)."},
      // Landscape variants that refer to each other in a cycle are refused like portrait ones.
      {"<ReportProject>\n<GlobalPage name=\"A\"><PageRef page=\"B\"/></GlobalPage>\n<GlobalPage name=\"B\"/>\n"
       "<GlobalPage name=\"B\" orientation=\"landscape\">\n<PageRef page=\"A\"/>\n</GlobalPage></ReportProject>",
       "linha 5: a página global \"A\" inclui a si mesma."},
      {"<ReportProject>\n<GlobalPage name=\"G\"/>\n<GlobalPage name=\"G\" orientation=\"landscape\"/>\n"
       "<Report name=\"R\"><Page name=\"P\"/></Report>\n<Report name=\"R\" orientation=\"landscape\"><Page name=\"P\"/></Report>"
       "</ReportProject>",
       ""},
  };
  for (const Case& c : cases) {
    const QString message = errorOf([&] { ReportProject::fromText(QString::fromUtf8(c.xml), QStringLiteral("x.xml")); });
    // The accepted case is compared whole, because an empty text is contained in every message and
    // the other branch would pass with an error too.
    if (*c.message == 0) EXPECT_EQ(message, QStringLiteral("(sem erro)"));
    else EXPECT_TRUE(message.contains(QString::fromUtf8(c.message))) << message.toStdString() << "\n  expected: " << c.message;
  }
}

// Angles turn the reading direction counterclockwise: 90 reads upwards and 270 downwards. For
// these two the alignment works along the height of the box, while the baseline runs up or down
// inside its width.
TEST(ReportProject, QuarterTurnedTextsLieInTheirBoxes) {
  ReportProject p = ReportProject::fromText(QStringLiteral(R"(<ReportProject units="mm">
  <Report name="R" orientation="landscape"><Page name="P">
    <Text name="Sobe" left="10" top="20" width="6" height="80" text="LENDO PARA CIMA" angle="90" align="center" valign="middle"/>
    <Text name="Base" left="30" top="20" width="6" height="80" text="DO PE" angle="90"/>
    <Text name="Desce" left="50" top="20" width="6" height="80" text="LENDO PARA BAIXO" angle="270" align="right"/>
    <Text name="Marca" left="100" top="90" width="100" height="20" text="MARCA AO CENTRO" angle="45" align="center" valign="middle"/>
  </Page></Report>
</ReportProject>)"));
  const LayoutDocument doc = p.run();
  const auto* sobe = findText(doc, 0, QStringLiteral("LENDO PARA CIMA"));
  const auto* base = findText(doc, 0, QStringLiteral("DO PE"));
  const auto* desce = findText(doc, 0, QStringLiteral("LENDO PARA BAIXO"));
  // All three are needed before their anchors are read; a text that was not found is a null
  // pointer.
  ASSERT_TRUE(sobe && base && desce);
  EXPECT_EQ(sobe->align, plat::HAlign::Center);
  // Centred along a box that starts at 20 and is 80 high: 20 + 80 / 2 = 60.
  EXPECT_NEAR(sobe->anchor.y(), 60, 1e-9);  // the middle of the box's height
  EXPECT_GT(sobe->anchor.x(), 10);          // the baseline inside the box's width
  EXPECT_LT(sobe->anchor.x(), 16);
  // Without an align attribute the text starts where reading starts, and for 90 degrees that is 20
  // + 80 = 100.
  EXPECT_NEAR(base->anchor.y(), 100, 1e-9);  // reading starts at the box's foot
  EXPECT_GT(base->anchor.x(), 30);
  EXPECT_LT(base->anchor.x(), 36);
  EXPECT_NEAR(desce->anchor.y(), 100, 1e-9);  // right-aligned: ends at the foot
  EXPECT_GT(desce->anchor.x(), 50);
  EXPECT_LT(desce->anchor.x(), 56);
  // Another angle, centred, turns about the middle of its box.
  const auto* marca = findText(doc, 0, QStringLiteral("MARCA AO CENTRO"));
  ASSERT_TRUE(marca);
  EXPECT_EQ(marca->align, plat::HAlign::Center);
  // The box goes from 100 to 200 across and from 90 to 110 down, so its middle is 150, 100. The
  // anchor is on the baseline, a little off the middle of the letters, hence the tolerance of 3
  // mm.
  EXPECT_NEAR(marca->anchor.x(), 150, 3);
  EXPECT_NEAR(marca->anchor.y(), 100, 3);
  // On the paper each one reads whole within its box.
  QTemporaryDir dir;
  // Reading the words back whole shows that the turned texts are written as texts in the PDF, with
  // their letters in reading order.
  const QString text = plat::test::pdfText(writePdf(doc, dir));
  for (const char* t : {"LENDO PARA CIMA", "DO PE", "LENDO PARA BAIXO"})
    EXPECT_TRUE(text.contains(QString::fromUtf8(t))) << t << "\n" << text.toStdString();
}

}  // namespace
