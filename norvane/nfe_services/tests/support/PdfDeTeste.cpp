/*
 * Runs command-line PDF tools as child processes and turns what they print, or the image they
 * leave, into Qt values. SaidaDe is the single way out to those programs; the text, page
 * information, image and bar code functions build their arguments and parse its result. Reading
 * bar codes first renders the page through ImagemDaPagina and then scans that file.
 */
#include "PdfDeTeste.h"

#include <QProcess>
#include <QRegularExpression>

namespace nfe::test {

QString SaidaDe(const QString& programa, const QStringList& argumentos) {
  QProcess p;
  p.start(programa, argumentos);
  // The result is not checked: a program that cannot start gives an empty string, and one still
  // running after 60000 ms gives what it has written so far.
  p.waitForFinished(60000);
  return QString::fromUtf8(p.readAllStandardOutput());
}

QString TextoDoPdf(const std::string& pdf, int pagina, bool layout) {
  QStringList args;
  if (layout) args << QStringLiteral("-layout");
  // First and last page are the same, which limits the output to one page; 0 leaves the range out
  // and reads the whole file.
  if (pagina > 0) args << "-f" << QString::number(pagina) << "-l" << QString::number(pagina);
  args << QString::fromStdString(pdf) << QStringLiteral("-");
  return SaidaDe(QStringLiteral("pdftotext"), args)
      .replace(QChar(0xFB01), QStringLiteral("fi"))
      .replace(QChar(0xFB02), QStringLiteral("fl"));
}

InfoDoPdf LerInfoDoPdf(const std::string& pdf) {
  InfoDoPdf info;
  // With a page range pdfinfo prints one size line per page, such as "Page    1 size: 595 x 842
  // pts (A4)", which is the form the expression below matches.
  const QString texto = SaidaDe(QStringLiteral("pdfinfo"), {"-f", "1", "-l", "999", QString::fromStdString(pdf)});
  static const QRegularExpression tamanho(QStringLiteral("^Page\\s+\\d+ size:\\s+(.*)$"));
  for (const QString& l : texto.split('\n')) {
    if (l.startsWith(QLatin1String("Pages:"))) info.paginas = l.mid(6).trimmed().toInt();
    const QRegularExpressionMatch m = tamanho.match(l);
    if (m.hasMatch()) info.tamanhos << m.captured(1).trimmed();
  }
  return info;
}

namespace {

QString RaizDaImagem(const std::filesystem::path& pasta, const std::string& nome) {
  return QString::fromStdString((pasta / nome).string());
}

}  // namespace

QImage ImagemDaPagina(const std::string& pdf, const std::filesystem::path& pasta, const std::string& nome, int dpi,
                      int pagina) {
  const QString raiz = RaizDaImagem(pasta, nome);
  // With -singlefile the tool adds no page number to the name, so the result is exactly raiz +
  // ".png".
  SaidaDe(QStringLiteral("pdftoppm"), {"-r", QString::number(dpi), "-png", "-f", QString::number(pagina), "-l",
                                       QString::number(pagina), "-singlefile", QString::fromStdString(pdf), raiz});
  return QImage(raiz + ".png");
}

QStringList CodigosDaPagina(const std::string& pdf, const std::filesystem::path& pasta, int pagina) {
  const std::string nome = "pagina" + std::to_string(pagina);
  ImagemDaPagina(pdf, pasta, nome, 300, pagina);
  return SaidaDe(QStringLiteral("zbarimg"), {"-q", "--raw", "-Scode128.enable", RaizDaImagem(pasta, nome) + ".png"})
      .split('\n', Qt::SkipEmptyParts);
}

}  // namespace nfe::test
