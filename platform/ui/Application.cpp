#include "platform/ui/Application.h"

#include <QLocale>

#include <exception>

#include "platform/ui/Dialogs.h"

namespace plat {

namespace {
Application::ErrorHandler& handler() {
  static Application::ErrorHandler h;
  return h;
}
}  // namespace

Application::Application(int& argc, char** argv) : QApplication(argc, argv) { UseBrazilianLocale(); }

void UseBrazilianLocale() { QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil)); }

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
  return false;
}

}  // namespace plat
