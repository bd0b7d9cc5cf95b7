/*
 * Drives a print preview and then its print dialog from timer callbacks, while the caller's
 * function sits in the event loops those windows run. PrintPreviewToPdf arms a repeating look and
 * calls ask; each look takes the active modal widget and hands it to clickPrint or
 * printDialogToPdf, once for each kind of window. Both helpers fill the same PreviewToPdfRun,
 * whose steps list is the trace for the caller and also the memory of which windows were handled.
 * A helper that lacks a control it needs notes that in steps and rejects the window, so that ask
 * need not wait for a user.
 */
#include "platform/print/testing/PreviewToPdf.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolBar>

namespace plat::test {

namespace {

void printDialogToPdf(QPrintDialog* d, const QString& pdf, PreviewToPdfRun& run) {
  run.dialogFrame = d->frameGeometry();
  auto* printers = d->findChild<QComboBox*>(QStringLiteral("printers"));
  auto* file = d->findChild<QLineEdit*>(QStringLiteral("filename"));
  auto* buttons = d->findChild<QDialogButtonBox*>();
  QPushButton* ok = buttons ? buttons->button(QDialogButtonBox::Ok) : nullptr;
  if (!printers || !file || !ok) {
    run.steps << QStringLiteral("print dialog without its printer list, file or OK");
    d->reject();
    return;
  }
  // The loop has no break, so with several entries containing "PDF" the last one stays chosen.
  for (int i = 0; i < printers->count(); ++i)
    if (printers->itemText(i).contains(QStringLiteral("PDF"))) printers->setCurrentIndex(i);
  file->setFocus();
  // With the proposed name selected, the first typed key replaces it; otherwise the path would be
  // mixed into the old text.
  file->selectAll();
  QTest::keyClicks(file, pdf);
  QTest::mouseClick(ok, Qt::LeftButton, Qt::NoModifier, ok->rect().center());
}

void clickPrint(QPrintPreviewDialog* p, PreviewToPdfRun& run) {
  // Position and activity are read before the click, since the click opens another window on top
  // and may end with the preview closed.
  run.previewParent = p->parentWidget();
  run.previewFrame = p->frameGeometry();
  run.previewActive = p->isActiveWindow();
  QAction* print = nullptr;
  // The object name wins over the visible text, whatever order the actions come in; a text match
  // counts only while nothing has been found yet.
  for (QAction* a : p->findChildren<QAction*>())
    if (a->objectName() == QLatin1String("printAction") ||
        (!print && (a->text() == QLatin1String("Print") || a->text() == QLatin1String("Imprimir"))))
      print = a;
  QToolBar* bar = p->findChild<QToolBar*>();
  QWidget* button = print && bar ? bar->widgetForAction(print) : nullptr;
  if (!button) {
    run.steps << QStringLiteral("preview without a print button");
    p->reject();
    return;
  }
  QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, button->rect().center());
}

}  // namespace

PreviewToPdfRun PrintPreviewToPdf(const std::function<void()>& ask, const QString& pdf) {
  PreviewToPdfRun run;
  // A look at the modal window every 100 ms, the next one armed first: a timer does not fire
  // again inside its own handler, and the click on the preview's print button runs the print
  // dialog in a loop of its own.
  bool looking = true;
  QObject context;  // the looks still armed go with it
  std::function<void()> look;
  look = [&] {
    if (!looking) return;
    QTimer::singleShot(100, &context, look);
    QWidget* modal = QApplication::activeModalWidget();
    if (auto* d = qobject_cast<QPrintDialog*>(modal); d && d->isVisible() && !run.steps.contains(QStringLiteral("print dialog"))) {
      // Noted before the window is handled: the click can run a nested event loop in which the
      // next look fires, and that look must not handle the same window again. The test in the
      // condition compares whole entries, so a trouble message that begins with these words does
      // not count as the step.
      run.steps << QStringLiteral("print dialog");
      printDialogToPdf(d, pdf, run);
    } else if (auto* p = qobject_cast<QPrintPreviewDialog*>(modal);
               p && p->isVisible() && !run.steps.contains(QStringLiteral("preview"))) {
      run.steps << QStringLiteral("preview");
      clickPrint(p, run);
    }
  };
  QTimer::singleShot(100, &context, look);
  ask();
  // A look that fires from here on returns at once and arms no other.
  looking = false;
  return run;
}

}  // namespace plat::test
