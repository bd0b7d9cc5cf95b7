#pragma once
// The application object of the programs: a QApplication whose event delivery catches what an
// event handler throws and hands it to the application-wide error handler (the error box that
// names the message and carries on), instead of ending the program. Without a handler, the error
// goes to the dialog service as an error box with the message.
#include <QApplication>
#include <functional>

namespace plat {

// The locale of every window, whatever the workstation's own: Brazilian Portuguese, so that date
// edits, calendars and locale-formatted dates read "17/12/2026" and "17 dez. 2026", never
// "17 Dec 2026"; Qt's own dialogs (print, files) and buttons speak Portuguese too, through Qt's
// translations (Debian's qt6-translations-l10n). The application object sets it as it starts; a
// program with an application class of its own calls it before its first window.
void UseBrazilianLocale();

class Application : public QApplication {
  Q_OBJECT
 public:
  using ErrorHandler = std::function<void(const QString& message)>;

  Application(int& argc, char** argv);

  // The handler of errors that reach the event loop; returns the one it replaces.
  static ErrorHandler setErrorHandler(ErrorHandler handler);
  // Hands a message to the handler in force (what notify does with a caught error).
  static void reportError(const QString& message);

  bool notify(QObject* receiver, QEvent* event) override;
};

}  // namespace plat
