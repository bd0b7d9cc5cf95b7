/*
 * Exports small in-memory datasets to .xlsx files and checks the result by reading the files back.
 * `Produtos` fills a dataset, `GravaPlanilhaTitulo` or `GravaPlanilha` writes it into a temporary
 * folder, and `Planilha` unpacks the workbook and resolves styles and shared strings, so that the
 * tests can ask for a cell by its reference. The layout is checked by row number: title, empty
 * row, optional header lines, column titles, data and optional footer lines. The last tests cover
 * the name and folder chosen for an export. Tests that depend on the time set `plat::Clock` and
 * reset it once the value has been taken.
 */
#include "norvane/core/UExportaExcel.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include "norvane/core/tests/ImpressaoQt.h"
#include "norvane/core/tests/PastaDeTeste.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/export/XlsxWriter.h"
#include "platform/sys/Clock.h"
#include "platform/sys/UserFolder.h"
#include "platform/sys/tests/TemporaryEnvironment.h"

#include <unistd.h>

namespace {

using plat::Decimal;
using plat::SqlType;

// What a spreadsheet program sees of a cell: its value (shared strings resolved), whether it is a
// number, its number format code, whether it is bold and its horizontal alignment.
struct Celula {
  // Stays empty for a cell that has a style but no value, and for a cell that does not exist.
  QString valor;
  bool numero = false;
  QString formato;
  bool negrito = false;
  QString alinhamento;
  // Font size as written in the style sheet; 0 when the font gives none.
  double tamanho = 0;
};

class Planilha {
 public:
  // Styles and texts are read before the cells, because a cell stores only indexes into those two
  // lists. Read first, the cells would all get default styles and empty texts.
  explicit Planilha(const QString& arquivo) : arquivo_(arquivo) {
    leEstilos();
    leTextos();
    leCelulas();
  }
  // A missing reference gives a default `Celula`, which looks like an empty cell. Use `tem` to
  // tell the two apart.
  Celula operator[](const QString& ref) const { return celulas_.value(ref); }
  bool tem(const QString& ref) const { return celulas_.contains(ref); }
  // The last row that holds a cell (1-based).
  int ultimaLinha() const { return ultima_; }

 private:
  // Runs the `unzip` program, which must be on the path, and takes the member from its standard
  // output. On failure the bytes are empty, the XML reader stops at once and the lists stay empty,
  // so a test fails on its cell values rather than here.
  QByteArray membro(const char* nome) const {
    QProcess unzip;
    unzip.start("unzip", {"-p", arquivo_, QString::fromLatin1(nome)});
    unzip.waitForFinished(30000);
    return unzip.readAllStandardOutput();
  }
  static QString atributo(const QXmlStreamReader& x, const char* nome) {
    return x.attributes().value(QLatin1String(nome)).toString();
  }
  void leEstilos() {
    QXmlStreamReader x(membro("xl/styles.xml"));
    // The built-in formats are known by number alone and have no `numFmt` element in the file, so
    // the ones needed are listed here. Formats declared in the file are added to them by id.
    QHash<int, QString> formatos = {{0, "General"}, {1, "0"}, {14, "mm-dd-yy"}, {49, "@"}};
    QList<bool> fontesNegrito;
    QList<double> tamanhos;
    // Font and `xf` elements also occur in other sections of the style sheet. Only those inside
    // `fonts` and `cellXfs` may be counted, since the position in these lists is the index that
    // styles and cells refer to.
    bool emFontes = false, emXfs = false;
    while (!x.atEnd()) {
      x.readNext();
      if (x.isStartElement()) {
        const auto n = x.name();
        if (n == QLatin1String("numFmt")) formatos[atributo(x, "numFmtId").toInt()] = atributo(x, "formatCode");
        else if (n == QLatin1String("fonts")) emFontes = true;
        else if (n == QLatin1String("cellXfs")) emXfs = true;
        else if (emFontes && n == QLatin1String("font")) { fontesNegrito << false; tamanhos << 0; }
        else if (emFontes && n == QLatin1String("b")) fontesNegrito.last() = true;
        else if (emFontes && n == QLatin1String("sz")) tamanhos.last() = atributo(x, "val").toDouble();
        else if (emXfs && n == QLatin1String("xf")) {
          const int fonte = atributo(x, "fontId").toInt();
          // Flattens the style: the format code and the font's boldness and size are copied in, so
          // a cell needs only one lookup. This relies on number formats and fonts standing before
          // `cellXfs` in the file, as the format prescribes.
          estilos_ << Celula{{}, false, formatos.value(atributo(x, "numFmtId").toInt()),
                             fontesNegrito.value(fonte), {}, tamanhos.value(fonte)};
        } else if (emXfs && n == QLatin1String("alignment")) {
          // The alignment is nested in its `xf`, so it belongs to the style added last.
          estilos_.last().alinhamento = atributo(x, "horizontal");
        }
      } else if (x.isEndElement()) {
        if (x.name() == QLatin1String("fonts")) emFontes = false;
        if (x.name() == QLatin1String("cellXfs")) emXfs = false;
      }
    }
  }
  void leTextos() {
    QXmlStreamReader x(membro("xl/sharedStrings.xml"));
    while (!x.atEnd()) {
      x.readNext();
      if (x.isStartElement() && x.name() == QLatin1String("si")) textos_ << QString();
      // A shared string may be split into several `t` runs; they are joined into the entry opened
      // by the enclosing `si`.
      if (x.isStartElement() && x.name() == QLatin1String("t")) textos_.last() += x.readElementText();
    }
  }
  void leCelulas() {
    QXmlStreamReader x(membro("xl/worksheets/sheet1.xml"));
    QString ref, tipo;
    while (!x.atEnd()) {
      x.readNext();
      if (!x.isStartElement()) continue;
      if (x.name() == QLatin1String("c")) {
        ref = atributo(x, "r");
        tipo = atributo(x, "t");
        Celula c = estilos_.value(atributo(x, "s").toInt());
        // The cell is recorded before any value is seen, so `tem` is true for a cell that has only
        // a style.
        celulas_[ref] = c;
        // Removing the letters leaves the row: "AD7" gives 7. The maximum is kept, so the order of
        // the cells does not matter.
        ultima_ = std::max(ultima_, QString(ref).remove(QRegularExpression("[A-Z]")).toInt());
      } else if (x.name() == QLatin1String("v")) {
        const QString v = x.readElementText();
        Celula& c = celulas_[ref];
        // A cell without a type is a number by default in this format.
        c.numero = tipo.isEmpty() || tipo == QLatin1String("n");
        // For type "s" the value is an index into the shared strings; otherwise the text is taken
        // as it stands.
        c.valor = tipo == QLatin1String("s") ? textos_.value(v.toInt()) : v;
      }
    }
  }

  QString arquivo_;
  QList<Celula> estilos_;
  QStringList textos_;
  QHash<QString, Celula> celulas_;
  int ultima_ = 0;
};

// A list of products: code, name, a flag, quantity, price, money, the last sale.
void Produtos(plat::ClientDataSet& ds, int linhas) {
  ds.AddFieldDef("CDPRODUTO", SqlType::Integer);
  ds.AddFieldDef("NOME", SqlType::VarChar, 40);
  ds.AddFieldDef("ATIVO", SqlType::Char, 1);
  // Eight decimals are kept in the dataset so that the export has something to cut: the third row
  // holds 3.70370367 and the sheet shows 3.7037.
  ds.AddFieldDef("QUANTIDADE", SqlType::Decimal, 0, 8);
  ds.AddFieldDef("PRECO", SqlType::Decimal, 0, 2);
  ds.AddFieldDef("DTULTVENDA", SqlType::Date);
  ds.CreateDataSet();
  // ATIVO and QUANTIDADE get no label, so their column titles in the sheet are the field names.
  ds.FieldByName("CDPRODUTO").SetDisplayLabel("Código*");
  ds.FieldByName("NOME").SetDisplayLabel("Descrição*");
  ds.FieldByName("NOME").SetDisplayWidth(35);
  ds.FieldByName("PRECO").SetDisplayLabel("Preço");
  ds.FieldByName("PRECO").SetDisplayFormat("R$ #,##0.00");
  for (int i = 1; i <= linhas; ++i) {
    ds.Append();
    ds.FieldByName("CDPRODUTO").SetAsInteger(i);
    ds.FieldByName("NOME").SetAsString(QString("PRODUTO %1").arg(i));
    ds.FieldByName("ATIVO").SetAsString(i % 2 ? "S" : "N");
    ds.FieldByName("QUANTIDADE").SetAsDecimal(Decimal::fromString("1.23456789") * i);
    ds.FieldByName("PRECO").SetAsDecimal(Decimal::fromString("10.5") * i);
    // The second product has no last sale; it is the null date that the date test looks for in F5.
    if (i != 2) ds.FieldByName("DTULTVENDA").SetAsDate(QDate(2026, 12, i));
    ds.Post();
  }
}

class Exportacao : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { GaranteAplicacao(); }
  QString arquivo(const char* nome) { return pasta_.filePath(QString::fromLatin1(nome)); }
  // The first columns of that many products in the layout of ExportaExcelTitulo, read back.
  Planilha comTitulo(int linhas, int colunas, const char* titulo) {
    Produtos(produtos_, linhas);
    GravaPlanilhaTitulo(produtos_, colunas, QString::fromUtf8(titulo), arquivo("titulo.xlsx"));
    return Planilha(arquivo("titulo.xlsx"));
  }
  QTemporaryDir pasta_;
  // A member rather than a local of `comTitulo`, so a test can still look at the dataset's
  // position after the export.
  plat::ClientDataSet produtos_;
};

TEST_F(Exportacao, TitleColumnTitlesAndRows) {
  const Planilha p = comTitulo(3, 5, "Relação de Produtos");

  EXPECT_EQ(p["A1"].valor, "Relação de Produtos");
  EXPECT_TRUE(p["A1"].negrito);
  EXPECT_EQ(p["A1"].tamanho, 14);
  // Row 2 separates the title from the column titles in row 3.
  EXPECT_FALSE(p.tem("A2"));
  const QStringList titulos = {"Código*", "Descrição*", "ATIVO", "QUANTIDADE", "Preço"};
  for (int c = 0; c < 5; ++c) {
    const QString ref = plat::XlsxWriter::columnName(c) + "3";
    EXPECT_EQ(p[ref].valor, titulos[c]) << ref.toStdString();
    EXPECT_TRUE(p[ref].negrito);
    EXPECT_EQ(p[ref].formato, "@");
  }
  EXPECT_FALSE(p.tem("F3"));  // only the columns asked for
  // Three products starting in row 4 end in row 6.
  EXPECT_EQ(p.ultimaLinha(), 6);

  // Rows 4 to 6: numbers as numbers, in the column's format.
  EXPECT_EQ(p["A4"].valor, "1");
  EXPECT_TRUE(p["A4"].numero);
  EXPECT_EQ(p["A4"].formato, "#0");
  EXPECT_EQ(p["A4"].alinhamento, "center");  // integers are centred by this export only
  EXPECT_EQ(p["B6"].valor, "PRODUTO 3");
  EXPECT_FALSE(p["B6"].numero);
  EXPECT_EQ(p["B6"].formato, "@");
  EXPECT_EQ(p["B6"].alinhamento, "");
  EXPECT_EQ(p["C5"].valor, "N");
  EXPECT_EQ(p["C5"].alinhamento, "center");  // a one-letter flag
  EXPECT_EQ(p["D6"].valor, "3.7037");       // 3.70370367 with four decimals
  EXPECT_EQ(p["D6"].formato, "0.00");
  EXPECT_EQ(p["E5"].valor, "21");
  // The field's display format "R$ #,##0.00" arrives with its letter R quoted, so that it is taken
  // as literal text.
  EXPECT_EQ(p["E5"].formato, "\"R\"$ #,##0.00");
  // The dataset is left after its last row.
  EXPECT_TRUE(produtos_.Eof());
}

TEST_F(Exportacao, DatesAreDatesAndANullDateLeavesTheCellEmpty) {
  const Planilha p = comTitulo(3, 6, "Datas");
  // Spreadsheet dates are day counts from 30 December 1899. The first product's date, 1 December
  // 2026, becomes 46357.
  EXPECT_EQ(p["F4"].valor, QString::number(QDate(1899, 12, 30).daysTo(QDate(2026, 12, 1))));
  EXPECT_TRUE(p["F4"].numero);
  EXPECT_EQ(p["F4"].formato, "dd/mm/yyyy");
  EXPECT_EQ(p["F4"].alinhamento, "center");
  EXPECT_EQ(p["F5"].valor, "");
}

TEST_F(Exportacao, HeaderLinesAboveAndFooterLinesBelow) {
  plat::ClientDataSet ds;
  Produtos(ds, 2);
  // The clock is fixed so that the date in the header line is the one expected in A3.
  plat::Clock::set(QDate(2026, 12, 14), QTime(9, 5));
  const QStringList cabecalho = {"Data: " + plat::Clock::Date().toString("dd/MM/yyyy"), "Filtro: ATIVO = 'S'"};
  // The numbers after the two lists say how many of their lines to write: two header lines and no
  // footer. The title is in row 1, the header lines in 3 and 4, the column titles in 6 and the
  // data in 7 and 8.
  GravaPlanilha(ds, 3, "Estoque", cabecalho, 2, {}, 0, arquivo("c.xlsx"));
  plat::Clock::reset();
  const Planilha p(arquivo("c.xlsx"));
  EXPECT_EQ(p["A1"].valor, "Estoque");
  EXPECT_EQ(p["A3"].valor, "Data: 14/12/2026");
  EXPECT_FALSE(p["A3"].negrito);
  EXPECT_EQ(p["A4"].valor, "Filtro: ATIVO = 'S'");
  EXPECT_FALSE(p.tem("A5"));
  EXPECT_EQ(p["A6"].valor, "Código*");
  EXPECT_EQ(p["A7"].valor, "1");
  EXPECT_EQ(p["A7"].alinhamento, "");  // not centred in this export
  EXPECT_EQ(p["B8"].valor, "PRODUTO 2");
  EXPECT_EQ(p.ultimaLinha(), 8);
}

TEST_F(Exportacao, EightFooterLinesAfterTwoEmptyRows) {
  plat::ClientDataSet ds;
  Produtos(ds, 3);
  QStringList rodape;
  // Nine texts are supplied but the call asks for eight, which shows that the count decides and
  // not the length of the list.
  for (int i = 1; i <= 9; ++i) rodape << QString("Total %1").arg(i);
  GravaPlanilha(ds, 2, "Vendas", {"um", "dois", "três"}, 3, rodape, 8, arquivo("r.xlsx"));
  const Planilha p(arquivo("r.xlsx"));
  EXPECT_FALSE(p.tem("A2"));
  EXPECT_EQ(p["A3"].valor, "um");
  EXPECT_EQ(p["A5"].valor, "três");
  // One header line more than in the test above moves everything down by one: lines in 3 to 5, an
  // empty row 6, column titles in 7.
  EXPECT_EQ(p["A7"].valor, "Código*");
  EXPECT_EQ(p["B10"].valor, "PRODUTO 3");  // data in rows 8 to 10
  EXPECT_FALSE(p.tem("A11"));
  EXPECT_FALSE(p.tem("A12"));
  for (int i = 0; i < 8; ++i) {
    // Data ends in row 10 and rows 11 and 12 stay empty, so footer line `i` is in row 13 + `i`, up
    // to row 20.
    const QString ref = QString("A%1").arg(13 + i);
    EXPECT_EQ(p[ref].valor, rodape[i]) << ref.toStdString();
    EXPECT_TRUE(p[ref].negrito);
  }
  EXPECT_EQ(p.ultimaLinha(), 20);  // the ninth text is not written
}

TEST_F(Exportacao, ThirtyColumns) {
  plat::ClientDataSet ds;
  for (int c = 0; c < 30; ++c) {
    // Text, number and date take turns, so each kind also occurs past column Z, where references
    // have two letters.
    switch (c % 3) {
      case 0: ds.AddFieldDef(QString("TEXTO%1").arg(c), SqlType::VarChar, 20); break;
      case 1: ds.AddFieldDef(QString("NUMERO%1").arg(c), SqlType::Decimal, 0, 2); break;
      default: ds.AddFieldDef(QString("DIA%1").arg(c), SqlType::Date); break;
    }
  }
  ds.CreateDataSet();
  for (int r = 0; r < 4; ++r) {
    ds.Append();
    for (int c = 0; c < 30; ++c) {
      plat::Field& f = ds.Fields(c);
      if (c % 3 == 0) f.SetAsString(QString("L%1C%2").arg(r).arg(c));
      if (c % 3 == 1) f.SetAsDecimal(Decimal(r * 100 + c));
      if (c % 3 == 2) f.SetAsDate(QDate(2026, 1, 1).addDays(r * 30 + c));
    }
    ds.Post();
  }
  GravaPlanilhaTitulo(ds, 30, "Trinta colunas", arquivo("30.xlsx"));
  const Planilha p(arquivo("30.xlsx"));
  // Columns count from 0: Z is 25, AA is 26 and AD is 29, the last of the thirty.
  EXPECT_EQ(p["AD3"].valor, "DIA29");
  EXPECT_EQ(p["AA3"].valor, "DIA26");
  EXPECT_EQ(p["AB7"].valor, "L3C27");
  EXPECT_FALSE(p["AB7"].numero);
  // Row 7 holds the fourth record, `r` = 3, and AC is column 28: 3 * 100 + 28 = 328.
  EXPECT_EQ(p["AC7"].valor, "328");
  EXPECT_TRUE(p["AC7"].numero);
  // First record, column 29: 1 January plus 29 days is 30 January.
  EXPECT_EQ(p["AD4"].valor, QString::number(QDate(1899, 12, 30).daysTo(QDate(2026, 1, 30))));
  EXPECT_EQ(p["AD4"].formato, "dd/mm/yyyy");
  EXPECT_FALSE(p.tem("AE3"));
}

TEST_F(Exportacao, AnEmptyDatasetGivesTheTitlesOnly) {
  const Planilha p = comTitulo(0, 2, "Vazio");
  EXPECT_EQ(p["B3"].valor, "Descrição*");
  // The column titles in row 3 are written even when there is no record to follow them.
  EXPECT_EQ(p.ultimaLinha(), 3);
}

TEST_F(Exportacao, AFileThatCannotBeWrittenThrows) {
  plat::ClientDataSet ds;
  Produtos(ds, 1);
  // The folder "nao/existe" is not there; the export must report that by an exception and not
  // create it.
  EXPECT_THROW(GravaPlanilhaTitulo(ds, 2, "X", pasta_.filePath("nao/existe/x.xlsx")), plat::XlsxError);
}

TEST(ArquivoDeExportacao, NamedAfterTheTitleAndTheMoment) {
  plat::Clock::set(QDate(2026, 12, 14), QTime(9, 5, 12));
  // The name takes its time from the clock, so the clock may be reset only after this call.
  const QString a = ArquivoDeExportacao("Relação de Produtos / Estoque");
  plat::Clock::reset();
  // A run of spaces and slashes becomes a single underscore, accented letters are kept, and
  // 09:05:12 is written as 090512.
  EXPECT_EQ(QFileInfo(a).fileName(), "Relação_de_Produtos_Estoque_20261214_090512.xlsx");
  EXPECT_TRUE(QFileInfo(a).dir().exists());
  // No character of "***" can be used, so a fixed name takes its place. The clock runs normally
  // again here, so only the part before the time is compared.
  EXPECT_EQ(QFileInfo(ArquivoDeExportacao("***")).fileName().left(9), "Planilha_");
}

TEST(ArquivoDeExportacao, InTheFolderOfTheUsersOwnNotInTheSharedTemporaryFolder) {
  QTemporaryDir tmp;
  // Points the temporary folder at an empty one of the test's own, so the path expected below does
  // not depend on the machine.
  plat::test::TemporaryEnvironment env{{{"TMPDIR", tmp.path()}, {"XDG_RUNTIME_DIR", QString()}}};
  const QFileInfo a(ArquivoDeExportacao("Estoque"));
  EXPECT_EQ(a.absolutePath() + '/', plat::UserFolder());
  EXPECT_EQ(a.absolutePath(), QDir(tmp.path()).filePath(QStringLiteral("norvane-%1").arg(::geteuid())));
  // Masks out the owner's bits; what remains must be empty, so neither group nor others may read,
  // write or enter the folder.
  EXPECT_EQ(QFile::permissions(a.absolutePath()) & (QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup |
                                                    QFile::ReadOther | QFile::WriteOther | QFile::ExeOther),
            QFileDevice::Permissions());
}

}  // namespace
