/*
 * Writes the rows of a dataset to an xlsx sheet. ExportaExcel and ExportaExcelTitulo go through
 * Exporta, which chooses a file name, writes, opens the result on the desktop and reports failures
 * in message boxes. GravaPlanilha and GravaPlanilhaTitulo write to a given path and let exceptions
 * reach the caller. Both routes meet in EscrevePlanilha, which moves the dataset's cursor through
 * the rows and does not put it back.
 */
#include "norvane/core/UExportaExcel.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <algorithm>
#include <memory>
#include <vector>

#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/export/DesktopOpen.h"
#include "platform/export/XlsxWriter.h"
#include "platform/sys/UserFolder.h"
#include "platform/sys/Clock.h"
#include "platform/ui/Dialogs.h"

const QString MensagemExcelIncompativel = QStringLiteral("Versão do Ms-Excel Incompatível");
const QString MensagemErroConversaoExcel =
    QStringLiteral("Erro desconhecido durante a conversão do relatório para o Ms-Excel");

namespace {

using plat::SqlType;
using plat::XlsxFormat;

// Limit for the header block and for the footer, each on its own; further lines are left out.
constexpr int MaxLinhasExtras = 8;
constexpr int CasasDosNumeros = 4;

enum class TipoColuna { Texto, Inteiro, Numero, Moeda, Data, Outro };

TipoColuna TipoDoCampo(const plat::Field& f) {
  switch (f.DataType()) {
    case SqlType::Char:
    case SqlType::VarChar: return TipoColuna::Texto;
    case SqlType::SmallInt:
    case SqlType::Integer:
    case SqlType::BigInt: return TipoColuna::Inteiro;
    case SqlType::Decimal:
    case SqlType::Float:
    case SqlType::Double:
      // The SQL type does not tell money from other numbers, so the field's display format
      // decides: one containing R$ gives a money column.
      return f.DisplayFormat().contains(QStringLiteral("R$")) ? TipoColuna::Moeda : TipoColuna::Numero;
    case SqlType::Date:
    case SqlType::Timestamp: return TipoColuna::Data;
    default: return TipoColuna::Outro;
  }
}

// Pairs a field with what was worked out about it once, before the rows are walked. The field
// belongs to the dataset, which must outlive this.
struct Coluna {
  plat::Field* campo;
  TipoColuna tipo;
  XlsxFormat formato;  // of the whole column
};

XlsxFormat FormatoDaColuna(const plat::Field& f, TipoColuna tipo, bool centraInteiros) {
  XlsxFormat fmt;
  auto formato = [&](const char* brasileiro) {
    // The formats below are spelled the Brazilian way, with a decimal comma and "aaaa" for the
    // year, and pass through localNumberFormat before use.
    fmt.numberFormat = plat::XlsxWriter::localNumberFormat(QString::fromUtf8(brasileiro));
  };
  switch (tipo) {
    case TipoColuna::Texto:
      formato("@");
      // Short codes are centred: a text of size 2 is, one of size 40 is not.
      if (f.Size() <= 3) fmt.align = XlsxFormat::Align::Center;
      break;
    case TipoColuna::Inteiro:
      formato("#0");
      if (centraInteiros) fmt.align = XlsxFormat::Align::Center;
      break;
    case TipoColuna::Numero: formato("0,00"); break;
    case TipoColuna::Moeda: formato("R$ #.##0,00"); break;
    case TipoColuna::Data:
      formato("dd/mm/aaaa");
      fmt.align = XlsxFormat::Align::Center;
      break;
    case TipoColuna::Outro: break;
  }
  return fmt;
}

plat::XlsxValue ValorDaCelula(const Coluna& c) {
  const plat::Field& f = *c.campo;
  switch (c.tipo) {
    case TipoColuna::Texto:
    case TipoColuna::Outro: return f.AsString();
    case TipoColuna::Inteiro:
    case TipoColuna::Numero:
    case TipoColuna::Moeda:
      // Keeps four decimals although the column shows two: 1.23456 is stored as 1.2346 and appears
      // as 1,23. Halves move away from zero, so -0.00005 becomes -0.0001.
      return f.AsDecimal().rounded(CasasDosNumeros, plat::Rounding::HalfAwayFromZero);
    case TipoColuna::Data:
      // A null date gives an empty cell. If AsDate yields no valid date, the day is taken from
      // AsDateTime and the time is dropped.
      if (f.IsNull()) return std::monostate{};
      return f.AsDate().isValid() ? plat::XlsxValue(f.AsDate()) : plat::XlsxValue(f.AsDateTime().date());
  }
  return std::monostate{};
}

XlsxFormat FormatoTitulo() {
  XlsxFormat t;
  t.bold = true;
  t.fontSize = 14;
  t.fontColor = Qt::black;
  return t;
}

XlsxFormat FormatoTituloColuna() {
  XlsxFormat t;
  t.bold = true;
  t.fontColor = Qt::black;
  t.numberFormat = QStringLiteral("@");
  return t;
}

// Writes the sheet: the title, the header lines, the column titles, the rows and the footer lines.
// `Completa`: the layout of ExportaExcel (header block, footer); else that of ExportaExcelTitulo,
// which also centres the integer columns.
void EscrevePlanilha(plat::ClientDataSet& DataSet, int NumColunas, const QString& Titulo,
                     const QStringList& Cabecalho, int QtdCabecalho, const QStringList& Rodape, int QtdRodape,
                     bool Completa, plat::XlsxWriter& xls) {
  // Asking for 50 columns of a dataset with 12 fields gives 12, and a negative number gives none.
  const int colunas = std::clamp(NumColunas, 0, DataSet.FieldCount());
  // The count is held to the lines really present as well as to the limit: 10 asked with 3 in the
  // list gives 3, so the indexing below stays inside the list.
  const int cabecalho = std::clamp(QtdCabecalho, 0, std::min<int>(MaxLinhasExtras, int(Cabecalho.size())));
  const int rodape = std::clamp(QtdRodape, 0, std::min<int>(MaxLinhasExtras, int(Rodape.size())));

  xls.write(0, 0, Titulo, FormatoTitulo());
  // Index 1 stays empty under the title. Three header lines take indexes 2 to 4, index 5 is left
  // empty and the column titles go to 6.
  for (int i = 0; i < cabecalho; ++i) xls.write(2 + i, 0, Cabecalho[i]);
  // Rows count from 0 here: the titles stand in row 3 of the sheet, or after the header block and
  // one empty row.
  const int linhaTitulos = Completa ? cabecalho + 3 : 2;
  const bool centraInteiros = !Completa;

  std::vector<Coluna> cols;
  for (int i = 0; i < colunas; ++i) {
    plat::Field& f = DataSet.Fields(i);
    const TipoColuna tipo = TipoDoCampo(f);
    cols.push_back({&f, tipo, FormatoDaColuna(f, tipo, centraInteiros)});
    // The format is set on the whole column, so the data cells below are written without one; the
    // title cell brings its own.
    xls.setColumn(i, f.DisplayWidth(), cols.back().formato);
    xls.write(linhaTitulos, i, f.DisplayLabel(), FormatoTituloColuna());
  }

  int linha = linhaTitulos + 1;
  const int total = DataSet.RecordCount();
  DataSet.First();
  for (int r = 0; r < total; ++r, ++linha) {
    for (int i = 0; i < colunas; ++i) xls.write(linha, i, ValorDaCelula(cols[std::size_t(i)]));
    DataSet.Next();
  }

  if (rodape > 0) {
    XlsxFormat negrito;
    negrito.bold = true;
    // linha already stands one past the last row. With titles at 6 and ten rows, the data fills 7
    // to 16, linha is 17 and the footer starts at 19.
    linha += 2;  // two empty rows after the data
    for (int i = 0; i < rodape; ++i) xls.write(linha + i, 0, Rodape[i], negrito);
  }
}

void Exporta(plat::ClientDataSet& DataSet, int NumColunas, const QString& Titulo, const QStringList& Cabecalho,
             int QtdCabecalho, const QStringList& Rodape, int QtdRodape, bool Completa) {
  const QString arquivo = ArquivoDeExportacao(Titulo);
  std::unique_ptr<plat::XlsxWriter> xls;
  try {
    // Opened in a try of its own, because a failure here has its own message and no half-written
    // sheet to remove.
    xls = std::make_unique<plat::XlsxWriter>(arquivo);
  } catch (const plat::XlsxError&) {
    plat::ShowError(MensagemExcelIncompativel, plat::DialogButtons::RetryCancel, QStringLiteral("Erro"));
    return;
  }
  try {
    EscrevePlanilha(DataSet, NumColunas, Titulo, Cabecalho, QtdCabecalho, Rodape, QtdRodape, Completa, *xls);
    xls->close();
  } catch (const std::exception&) {
    // The writer is released before the file is removed, since Windows does not normally delete a
    // file still held open. No partial sheet is left for the user to find.
    xls.reset();
    QFile::remove(arquivo);
    plat::ShowError(MensagemErroConversaoExcel, plat::DialogButtons::RetryCancel, QStringLiteral("Erro"));
    return;
  }
  // The sheet is complete by now, so it stays on disk even when nothing can open it.
  if (!plat::openWithDesktop(arquivo))
    plat::ShowError(MensagemExcelIncompativel, plat::DialogButtons::RetryCancel, QStringLiteral("Erro"));
}

}  // namespace

QString ArquivoDeExportacao(const QString& Titulo) {
  QString nome = Titulo;
  // Each run of other characters becomes one underscore: "Vendas - Loja 2" gives Vendas_Loja_2.
  // Accented letters count as letters and are kept.
  nome.replace(QRegularExpression(QStringLiteral("[^\\p{L}\\p{N}]+")), QStringLiteral("_"));
  // Cut before the underscores are trimmed, so one left at the end by the cut goes too.
  nome = nome.left(40);
  while (nome.startsWith('_')) nome.remove(0, 1);
  while (nome.endsWith('_')) nome.chop(1);
  // Reached when the title is empty or has no letter or digit.
  if (nome.isEmpty()) nome = QStringLiteral("Planilha");
  // The user's own folder: the sheet holds the shop's data, which no other user of the computer
  // may read, and nobody else can put a file or a link under the name it is about to take.
  const QDir pasta(plat::UserFolder());
  const QString carimbo = plat::Clock::Now().toString(QStringLiteral("yyyyMMdd_HHmmss"));
  QString arquivo = pasta.filePath(nome + '_' + carimbo + QStringLiteral(".xlsx"));
  // The stamp stops at seconds, so a second export of the same title within one second gets _2,
  // the next _3.
  for (int n = 2; QFile::exists(arquivo); ++n)
    arquivo = pasta.filePath(nome + '_' + carimbo + '_' + QString::number(n) + QStringLiteral(".xlsx"));
  return arquivo;
}

void GravaPlanilhaTitulo(plat::ClientDataSet& DataSet, int NumColunas, const QString& Titulo, const QString& Arquivo) {
  // Errors are not caught here: the caller gets the exception and decides about the message and
  // any file left behind.
  plat::XlsxWriter xls(Arquivo);
  EscrevePlanilha(DataSet, NumColunas, Titulo, {}, 0, {}, 0, false, xls);
  xls.close();
}

void GravaPlanilha(plat::ClientDataSet& DataSet, int NumColunas, const QString& Titulo, const QStringList& Cabecalho,
                   int QtdCabecalho, const QStringList& Rodape, int QtdRodape, const QString& Arquivo) {
  plat::XlsxWriter xls(Arquivo);
  EscrevePlanilha(DataSet, NumColunas, Titulo, Cabecalho, QtdCabecalho, Rodape, QtdRodape, true, xls);
  xls.close();
}

void ExportaExcelTitulo(plat::ClientDataSet& DataSet, int NumColunas, const QString& Titulo) {
  // The false selects the plain layout: titles at index 2, no header or footer, integer columns
  // centred.
  Exporta(DataSet, NumColunas, Titulo, {}, 0, {}, 0, false);
}

void ExportaExcel(plat::ClientDataSet& DataSet, int NumColunas, const QString& Titulo, const QStringList& Cabecalho,
                  int QtdCabecalho, const QStringList& Rodape, int QtdRodape) {
  Exporta(DataSet, NumColunas, Titulo, Cabecalho, QtdCabecalho, Rodape, QtdRodape, true);
}
