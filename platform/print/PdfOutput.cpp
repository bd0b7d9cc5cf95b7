/*
 * Turns a suggested title into a file name for the save dialog and tests, as a separate step, that
 * a chosen path can be written.
 */
#include "platform/print/PdfOutput.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QStandardPaths>

#include "platform/print/PrintError.h"

namespace plat {

QString choosePdfPath(QWidget* parent, const QString& suggestedName) {
  QString name = suggestedName.trimmed().isEmpty() ? QStringLiteral("Impressao") : suggestedName.trimmed();
  // A slash would be read as a folder separator: "Pedido 10/2" is offered as "Pedido 10-2.pdf".
  name.replace(QLatin1Char('/'), QLatin1Char('-'));
  if (!name.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive)) name += QStringLiteral(".pdf");
  QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  if (folder.isEmpty() || !QDir(folder).exists()) folder = QDir::homePath();
  QFileDialog dialog(parent, QStringLiteral("Salvar PDF"), folder, QStringLiteral("PDF (*.pdf)"));
  dialog.setObjectName(QStringLiteral("DialogoPdf"));
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  // Covers a name the user types without an extension; the suffix added above serves only the
  // suggestion.
  dialog.setDefaultSuffix(QStringLiteral("pdf"));
  dialog.selectFile(name);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  return dialog.selectedFiles().constFirst();
}

void probePdfPath(const QString& path) {
  QFile probe(path);
  // Truncate creates a missing file and empties an existing one, so a successful probe leaves a
  // file of zero bytes.
  if (!probe.open(QIODevice::WriteOnly | QIODevice::Truncate))
    throw PrintError(QStringLiteral("Não foi possível gravar o arquivo PDF %1: %2").arg(path, probe.errorString()));
}

}  // namespace plat
