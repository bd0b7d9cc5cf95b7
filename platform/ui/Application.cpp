/*
 * Gives the application its Brazilian locale at construction and turns exceptions from event
 * handlers into messages. notify catches them and reportError passes the text to the handler in
 * force, or to an error box when there is none.
 */
#include "platform/ui/Application.h"

#include <QLibraryInfo>
#include <QTranslator>

#include <QLocale>

#include <exception>

#include "platform/ui/Dialogs.h"

namespace plat {

namespace {
// Built on first use, so a handler can be set before the application object exists.
Application::ErrorHandler& handler() {
  static Application::ErrorHandler h;
  return h;
}
}  // namespace

Application::Application(int& argc, char** argv) : QApplication(argc, argv) { UseBrazilianLocale(); }

void UseBrazilianLocale() {
  const QLocale brasil(QLocale::Portuguese, QLocale::Brazil);
  QLocale::setDefault(brasil);
  // Qt's own dialogs and texts (print, page setup, files, the standard buttons) in Portuguese, from
  // Qt's translations; once per application.
  static QTranslator* qt = nullptr;
  // Without an application object just the default locale is set. The pointer stays null then, as
  // after a failed load, so a later call can still install the translator.
  if (qt || !QCoreApplication::instance()) return;
  auto* t = new QTranslator(QCoreApplication::instance());
  if (!t->load(brasil, QStringLiteral("qtbase"), QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    delete t;
    return;
  }
  QCoreApplication::installTranslator(t);
  qt = t;
}

Application::ErrorHandler Application::setErrorHandler(ErrorHandler h) {
  ErrorHandler old = std::move(handler());
  handler() = std::move(h);
  return old;
}

void Application::reportError(const QString& message) {
  if (handler())
    handler()(message);
  else
    ShowError(message);
}

bool Application::notify(QObject* receiver, QEvent* event) {
  try {
    return QApplication::notify(receiver, event);
  } catch (const std::exception& e) {
    reportError(QString::fromUtf8(e.what()));
  } catch (...) {
    reportError(QStringLiteral("Erro desconhecido."));
  }
  // Tells Qt that the event was not handled.
  return false;
}

}  // namespace plat
