/*
 * Checks the application object that the tests run under. An exception thrown inside an event
 * handler is stopped at event dispatch and becomes a message, for the installed handler or,
 * without one, for an error box; dates and Qt's own dialogs come out in Brazilian Portuguese. The
 * error handler is static state shared by the whole process, so a test that replaces it keeps the
 * old one and puts it back at its end.
 */
#include <QCoreApplication>
#include <QDate>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QPushButton>
#include <QLocale>
#include <QEvent>
#include <QWidget>
#include <gtest/gtest.h>
#include <stdexcept>

#include "platform/ui/Application.h"
#include "platform/ui/testing/ScriptedDialogs.h"

using namespace plat;

namespace {
// Throws on QEvent::User alone; other events take QWidget's normal path, so only what a test sends
// on purpose sets off the error.
struct Throwing : QWidget {
  bool event(QEvent* e) override {
    if (e->type() == QEvent::User) throw std::runtime_error("Cannot transliterate character between character sets");
    return QWidget::event(e);
  }
};
}  // namespace

TEST(Application, ErrorThrownByAnEventHandlerReachesTheHandlerAndTheProgramGoesOn) {
  ASSERT_TRUE(qobject_cast<Application*>(QCoreApplication::instance()));
  QStringList seen;
  Application::ErrorHandler old = Application::setErrorHandler([&](const QString& m) { seen << m; });
  Throwing w;
  QEvent e(QEvent::User);
  QCoreApplication::sendEvent(&w, &e);
  // The second route: a posted event waits in the queue, which owns it, hence the new, and is
  // delivered by processEvents. With the one sent directly the handler gets two messages.
  QCoreApplication::postEvent(&w, new QEvent(QEvent::User));
  QCoreApplication::processEvents();
  EXPECT_EQ(seen, QStringList({"Cannot transliterate character between character sets",
                               "Cannot transliterate character between character sets"}));
  // The lambda holds seen by reference, so it must be taken out before the test returns.
  Application::setErrorHandler(old);
}

TEST(Application, WithoutAHandlerTheErrorIsAnErrorBox) {
  Application::ErrorHandler old = Application::setErrorHandler({});
  test::ScriptedDialogs dialogs;
  // The script has to expect the box before the event is sent, because the box opens inside
  // sendEvent.
  dialogs.expectError();
  Throwing w;
  QEvent e(QEvent::User);
  QCoreApplication::sendEvent(&w, &e);
  EXPECT_EQ(dialogs.last().text, "Cannot transliterate character between character sets");
  Application::setErrorHandler(old);
}

TEST(Application, DatesAreInBrazilianPortugueseWhateverTheWorkstation) {
  ASSERT_TRUE(qobject_cast<Application*>(QCoreApplication::instance()));
  EXPECT_EQ(QLocale().language(), QLocale::Portuguese);
  EXPECT_EQ(QLocale().territory(), QLocale::Brazil);
  const QDate d(2026, 12, 17);
  const QString mes = QLocale().toString(d, QStringLiteral("d MMM yyyy"));
  EXPECT_TRUE(mes.startsWith(QStringLiteral("17 dez"))) << mes.toStdString();
  EXPECT_FALSE(mes.contains(QStringLiteral("Dec")));
  // Day 17 cannot be a month, so an exchanged order of day and month would show.
  EXPECT_EQ(QLocale().toString(d, QLocale::ShortFormat), QStringLiteral("17/12/2026"));
  // A date edit made now takes the locale: its month names and its order of day and month.
  QDateEdit e(d);
  EXPECT_EQ(e.locale().language(), QLocale::Portuguese);
  e.setDisplayFormat(QStringLiteral("dd MMM yyyy"));
  EXPECT_TRUE(e.text().startsWith(QStringLiteral("17 dez"))) << e.text().toStdString();
}

// Qt's own dialogs speak Portuguese: the file dialog's buttons and the standard buttons come from
// Qt's translations.
TEST(Application, QtsOwnDialogsInPortuguese) {
  ASSERT_TRUE(qobject_cast<Application*>(QCoreApplication::instance()));
  QDialogButtonBox botoes(QDialogButtonBox::Cancel | QDialogButtonBox::Save);
  // The ampersand marks the shortcut letter and is not part of the word compared.
  EXPECT_EQ(botoes.button(QDialogButtonBox::Cancel)->text().remove(QLatin1Char('&')), QStringLiteral("Cancelar"));
  QFileDialog arquivo;
  // A native dialog would have no QDialogButtonBox child to find.
  arquivo.setOption(QFileDialog::DontUseNativeDialog);
  arquivo.setAcceptMode(QFileDialog::AcceptSave);
  auto* caixa = arquivo.findChild<QDialogButtonBox*>();
  ASSERT_TRUE(caixa);
  EXPECT_EQ(caixa->button(QDialogButtonBox::Cancel)->text().remove(QLatin1Char('&')), QStringLiteral("Cancelar"));
  EXPECT_EQ(caixa->button(QDialogButtonBox::Save)->text().remove(QLatin1Char('&')), QStringLiteral("Salvar"));
}
