/*
 * Answers a Qt file dialog from a polling timer, so the typing and clicking happen inside the
 * dialog's own event loop after the caller has opened it. The first visible dialog with the wanted
 * object name ends the polling, gets the path and is accepted by its button or by Return.
 */
#include "platform/ui/testing/FileDialogAnswer.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCompleter>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QFileDialog>
#include <QLineEdit>
#include <QTest>
#include <QPointer>
#include <QTimer>
#include <gtest/gtest.h>

namespace plat::test {

void AnswerFileDialog(const QString& objectName, const QString& path) {
  auto* timer = new QTimer;
  timer->setInterval(50);
  QObject::connect(timer, &QTimer::timeout, [timer, objectName, path] {
    for (QWidget* w : QApplication::topLevelWidgets()) {
      auto* d = qobject_cast<QFileDialog*>(w);
      if (!d || !d->isVisible() || d->objectName() != objectName) continue;
      // Stopped before any key is sent, so that a later tick cannot answer the same dialog twice.
      timer->stop();
      timer->deleteLater();
      d->activateWindow();
      QLineEdit* box = d->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
      if (!box) {
        ADD_FAILURE() << "the file dialog has no name box";
        d->reject();
        return;
      }
      box->setFocus();
      // Ctrl+A selects a name the dialog may already propose, so the typed path replaces it
      // instead of being added to it.
      QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
      QTest::keyClicks(box, path);
      // The names the folder offers while typing go away; the dialog's Save (or Open) button takes the name.
      if (QCompleter* c = box->completer(); c && c->popup()->isVisible()) c->popup()->hide();
      auto* buttons = d->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
      QPushButton* take = nullptr;
      // Stays null when the box has no such button; Return in the name box is then the way to
      // accept.
      if (buttons) take = buttons->button(d->acceptMode() == QFileDialog::AcceptSave ? QDialogButtonBox::Save : QDialogButtonBox::Open);
      if (take && take->isEnabled())
        QTest::mouseClick(take, Qt::LeftButton);
      else
        QTest::keyClick(box, Qt::Key_Return);
      // A dialog still up (the name refused) fails the test instead of waiting for ever.
      QTimer::singleShot(3000, d, [d = QPointer<QFileDialog>(d)] {
        if (!d) return;
        if (!d->isVisible()) return;
        ADD_FAILURE() << "the file dialog did not take the name";
        d->reject();
      });
      return;
    }
  });
  timer->start();
}

}  // namespace plat::test
