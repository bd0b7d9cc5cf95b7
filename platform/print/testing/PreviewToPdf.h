#pragma once
// A printout sent to a PDF file through its real preview and the real print dialog, as a user
// does it: the preview shows, its print button is clicked, the print dialog's printer list is set
// to its PDF line, the file's name is typed and OK is clicked. For the tests of any folder.
#include <QRect>
#include <QString>
#include <QStringList>
#include <functional>

class QWidget;

namespace plat::test {

struct PreviewToPdfRun {
  QStringList steps;            // "preview", "print dialog", in the order they came, and any trouble
  QWidget* previewParent = nullptr;
  QRect previewFrame, dialogFrame;  // where they showed
  bool previewActive = false;       // the preview was the active window when it showed
};

// Runs `ask` (the key or click that asks for the printout) and answers the preview and the print
// dialog it brings up, printing to `pdf`.
PreviewToPdfRun PrintPreviewToPdf(const std::function<void()>& ask, const QString& pdf);

}  // namespace plat::test
