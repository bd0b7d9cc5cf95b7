#pragma once
// The "Exportar" of the lists and reports: the rows of a dataset, in its current order and filter,
// written into a new spreadsheet file (.xlsx) with a title, optional header and footer lines, the
// column titles, widths and number formats, and opened with the desktop's spreadsheet program. The
// user saves it where he wants; the program keeps nothing.
//
// The first NumColunas fields, in field order, become the columns A, B, C ... (any number of
// them). Per column: the title is the field's display label, the width its display width; the
// format of the whole column and the value written follow the field's type:
//   text                        "@", centred when the field holds 3 characters or less, as text;
//   small integer, integer      "#0" (centred in ExportaExcelTitulo only), a number;
//   decimal, float              "0,00", a number;
//   money (display format "R$") "R$ #.##0,00", a number;
//   date, date and time         "dd/mm/aaaa", centred, the date (a null date leaves the cell empty);
//   anything else               no format, as text.
// Numbers are written with four decimals at most (rounded half away from zero).
//
// Layout of ExportaExcelTitulo: the title in A1 (black, bold, size 14), row 2 empty, the column
// titles in row 3 (black, bold, as text), one row per dataset row from row 4.
// Layout of ExportaExcel with N header and M footer lines: the title in A1, row 2 empty, the header
// lines in column A of rows 3 .. N + 2, row N + 3 empty, the column titles in row N + 4, the rows
// from N + 5, two empty rows, then the M footer lines in column A, bold.
//
// Callers check first that their dataset has rows ("Não Existe Itens para Exportar!").
#include <QString>
#include <QStringList>

namespace plat {
class ClientDataSet;
}

// The messages of a failed export (caption "Erro").
extern const QString MensagemExcelIncompativel;   // the file could not be created or opened
extern const QString MensagemErroConversaoExcel;  // a failure while writing the rows

// Exports and opens the sheet; failures are reported in the boxes above. Leaves the dataset after its
// last row.
void ExportaExcelTitulo(plat::ClientDataSet& DataSet, int NumColunas, const QString& Titulo);
// The first QtdCabecalho (0-8) texts of Cabecalho and the first QtdRodape (0-8) of Rodape are written.
void ExportaExcel(plat::ClientDataSet& DataSet, int NumColunas, const QString& Titulo, const QStringList& Cabecalho,
                  int QtdCabecalho, const QStringList& Rodape, int QtdRodape);

// The same sheets written into the file `Arquivo` without opening it. Throw plat::XlsxError (the
// file cannot be written) or the dataset's errors.
void GravaPlanilhaTitulo(plat::ClientDataSet& DataSet, int NumColunas, const QString& Titulo, const QString& Arquivo);
void GravaPlanilha(plat::ClientDataSet& DataSet, int NumColunas, const QString& Titulo, const QStringList& Cabecalho,
                   int QtdCabecalho, const QStringList& Rodape, int QtdRodape, const QString& Arquivo);

// A new file name for an export titled so, in the folder of the user's own (plat::UserFolder): the
// title's letters and digits, then the date and time ("Estoque_20261214_090512.xlsx"). Throws
// plat::SysError when that folder cannot be had.
QString ArquivoDeExportacao(const QString& Titulo);
