/*
 * Sends every box and question to one replaceable service. The message functions pass through
 * show(), which fills in a missing caption, while the input functions call the service directly.
 * Both ask Dialogs() anew at each call, so a service put in force takes effect from the next box.
 * With none set, a Qt implementation builds a modal box and turns the button clicked back into a
 * result.
 */
#include "platform/ui/Dialogs.h"

#include <QApplication>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

namespace plat {

DialogService::~DialogService() = default;

QString DefaultCaption(DialogKind kind) {
  switch (kind) {
    case DialogKind::Warning: return QStringLiteral("Aviso");
    case DialogKind::Error: return QStringLiteral("Erro");
    case DialogKind::Information: return QStringLiteral("Informação");
    case DialogKind::Confirmation: return QStringLiteral("Confirmação");
  }
  // Reached only by a value outside the enumeration; a new kind needs its own case above, or its
  // boxes get an empty caption.
  return {};
}

QString DisplayLines(const QString& text) {
  QString t = text;
  // CR LF must go first: replacing lone carriage returns before it would make two line feeds of
  // each pair. "a\r\nb\rc" becomes "a\nb\nc".
  t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  t.replace('\r', '\n');
  return t;
}

namespace {

// The Qt message boxes, with the buttons in Portuguese.
class QtDialogService final : public DialogService {
 public:
  DialogResult message(DialogKind kind, const QString& text, const QString& caption,
                       DialogButtons buttons) override {
    QMessageBox box(QApplication::activeWindow());
    box.setWindowTitle(caption);
    box.setText(DisplayLines(text));
    switch (kind) {
      case DialogKind::Warning: box.setIcon(QMessageBox::Warning); break;
      case DialogKind::Error: box.setIcon(QMessageBox::Critical); break;
      case DialogKind::Information: box.setIcon(QMessageBox::Information); break;
      case DialogKind::Confirmation: box.setIcon(QMessageBox::Question); break;
    }
    struct B { QString text; QMessageBox::ButtonRole role; DialogResult result; };
    // The order of a set matters: its first entry becomes the default button and its last the
    // answer to Esc or to closing the box. A new set must therefore end with its refusing button
    // and must not be empty, as front() and back() are taken below.
    std::vector<B> set;
    switch (buttons) {
      case DialogButtons::Ok: set = {{"OK", QMessageBox::AcceptRole, DialogResult::Ok}}; break;
      case DialogButtons::YesNo:
        set = {{"&Sim", QMessageBox::YesRole, DialogResult::Yes}, {"&Não", QMessageBox::NoRole, DialogResult::No}};
        break;
      case DialogButtons::YesNoCancel:
        set = {{"&Sim", QMessageBox::YesRole, DialogResult::Yes},
               {"&Não", QMessageBox::NoRole, DialogResult::No},
               {"Cancelar", QMessageBox::RejectRole, DialogResult::Cancel}};
        break;
      case DialogButtons::RetryCancel:
        set = {{"&Repetir", QMessageBox::AcceptRole, DialogResult::Retry},
               {"Cancelar", QMessageBox::RejectRole, DialogResult::Cancel}};
        break;
    }
    std::vector<QPushButton*> made;
    for (const B& b : set) made.push_back(box.addButton(b.text, b.role));
    box.setDefaultButton(made.front());
    box.setEscapeButton(made.back());
    box.exec();
    // For buttons added with addButton, the value of exec() does not name the result, so the
    // clicked button is looked up in made, which runs parallel to set.
    for (size_t i = 0; i < made.size(); ++i)
      if (box.clickedButton() == made[i]) return set[i].result;
    return set.back().result;
  }

  std::optional<QString> input(const QString& caption, const QString& prompt, const QString& initial,
                               bool password) override {
    QInputDialog d(QApplication::activeWindow());
    d.setWindowTitle(caption);
    d.setLabelText(DisplayLines(prompt));
    d.setTextValue(initial);
    d.setTextEchoMode(password ? QLineEdit::Password : QLineEdit::Normal);
    d.setOkButtonText(QStringLiteral("OK"));
    d.setCancelButtonText(QStringLiteral("Cancelar"));
    // An empty line confirmed with OK comes back as an empty string, distinct from the nullopt of
    // a cancel.
    if (d.exec() != QDialog::Accepted) return std::nullopt;
    return d.textValue();
  }
};

QtDialogService& qtService() {
  static QtDialogService s;
  return s;
}

// Returned by reference so that SetDialogService can assign through it. As a function static it is
// ready even when called while other files' globals are being initialised.
DialogService*& current() {
  static DialogService* s = nullptr;
  return s;
}

DialogResult show(DialogKind kind, const QString& text, DialogButtons buttons, const QString& caption) {
  return Dialogs().message(kind, text, caption.isEmpty() ? DefaultCaption(kind) : caption, buttons);
}

}  // namespace

DialogService& Dialogs() { return current() ? *current() : qtService(); }

// Handing the returned pointer back restores the previous service, null included, so replacements
// can nest if undone in reverse order.
DialogService* SetDialogService(DialogService* service) {
  DialogService* old = current();
  current() = service;
  return old;
}

DialogResult ShowWarning(const QString& text, DialogButtons buttons, const QString& caption) {
  return show(DialogKind::Warning, text, buttons, caption);
}
DialogResult ShowError(const QString& text, DialogButtons buttons, const QString& caption) {
  return show(DialogKind::Error, text, buttons, caption);
}
DialogResult ShowInformation(const QString& text, DialogButtons buttons, const QString& caption) {
  return show(DialogKind::Information, text, buttons, caption);
}
DialogResult ShowConfirmation(const QString& text, DialogButtons buttons, const QString& caption) {
  return show(DialogKind::Confirmation, text, buttons, caption);
}
bool AskYesNo(const QString& text, DialogKind kind, const QString& caption) {
  // Closing the box gives No, hence false.
  return show(kind, text, DialogButtons::YesNo, caption) == DialogResult::Yes;
}

std::optional<QString> InputText(const QString& caption, const QString& prompt, const QString& initial) {
  return Dialogs().input(caption, prompt, initial, false);
}
std::optional<QString> InputPassword(const QString& caption, const QString& prompt) {
  return Dialogs().input(caption, prompt, {}, true);
}

}  // namespace plat
