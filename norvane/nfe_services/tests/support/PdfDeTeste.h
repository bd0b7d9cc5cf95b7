#pragma once
// Reading a printout's PDF back with the PDF tools, as a person would check it: its text (pdftotext),
// its pages and their paper (pdfinfo), a page as an image (pdftoppm), and the bar codes of a page
// rendered at 300 dpi (zbarimg).
#include <QImage>
#include <QString>
#include <QStringList>
#include <filesystem>
#include <string>

namespace nfe::test {

// What a program wrote on its standard output (it may run for up to a minute).
QString SaidaDe(const QString& programa, const QStringList& argumentos);

// The text of the file, or of one page (from 1), with the columns laid out (`layout`) or in reading
// order; the face's ligatures come back as their letters.
QString TextoDoPdf(const std::string& pdf, int pagina = 0, bool layout = true);

struct InfoDoPdf {
  int paginas = 0;
  QStringList tamanhos;  // each page's "Page size" as pdfinfo gives it: "595 x 842 pts (A4)"
};
InfoDoPdf LerInfoDoPdf(const std::string& pdf);

// Page `pagina` (from 1) at `dpi` dots per inch; the image is left in `pasta` as `nome` + ".png".
QImage ImagemDaPagina(const std::string& pdf, const std::filesystem::path& pasta, const std::string& nome, int dpi,
                      int pagina = 1);

// The Code 128 symbols read on a page (from 1); the image is left in `pasta`.
QStringList CodigosDaPagina(const std::string& pdf, const std::filesystem::path& pasta, int pagina = 1);

}  // namespace nfe::test
