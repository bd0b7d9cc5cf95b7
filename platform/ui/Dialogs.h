#pragma once
// The dialog service: every message box and every question of the program goes through it, never
// through QMessageBox directly. A box has a kind (warning, error, information, confirmation), a
// text, a caption and one of the button sets the system uses; the answer is the button pressed.
// The input boxes ask for one line of text (in clear or as a password). Tests put a scripted
// service in place (platform/ui/testing/ScriptedDialogs.h) that answers in order and records what
// was shown.
#include <QString>
#include <optional>

namespace plat {

enum class DialogKind { Warning, Error, Information, Confirmation };
enum class DialogButtons { Ok, YesNo, YesNoCancel, RetryCancel };
enum class DialogResult { Ok, Yes, No, Cancel, Retry };

// The caption a box gets when the caller gives none: "Aviso", "Erro", "Informação", "Confirmação".
QString DefaultCaption(DialogKind kind);

class DialogService {
 public:
  virtual ~DialogService();
  // Shows a box and returns the button pressed (closing the box counts as its No or Cancel button,
  // or OK when that is the only one).
  virtual DialogResult message(DialogKind kind, const QString& text, const QString& caption,
                               DialogButtons buttons) = 0;
  // Asks for one line of text; nullopt when the user cancelled. `password` hides what is typed.
  virtual std::optional<QString> input(const QString& caption, const QString& prompt,
                                       const QString& initial, bool password) = 0;
};

// The service in force: the one set with SetDialogService, or the Qt message boxes.
DialogService& Dialogs();
// Puts a service in force (nullptr restores the Qt message boxes); returns the one it replaces
// (nullptr when that was the default). The service is not owned.
DialogService* SetDialogService(DialogService* service);

// Short forms. An empty caption takes DefaultCaption(kind).
DialogResult ShowWarning(const QString& text, DialogButtons buttons = DialogButtons::Ok,
                         const QString& caption = {});
DialogResult ShowError(const QString& text, DialogButtons buttons = DialogButtons::Ok,
                       const QString& caption = {});
DialogResult ShowInformation(const QString& text, DialogButtons buttons = DialogButtons::Ok,
                             const QString& caption = {});
DialogResult ShowConfirmation(const QString& text, DialogButtons buttons = DialogButtons::YesNo,
                              const QString& caption = {});
// Yes/No question of the given kind; true for Yes.
bool AskYesNo(const QString& text, DialogKind kind = DialogKind::Confirmation, const QString& caption = {});

// The input boxes: the text typed, or nullopt when cancelled.
std::optional<QString> InputText(const QString& caption, const QString& prompt, const QString& initial = {});
std::optional<QString> InputPassword(const QString& caption, const QString& prompt);

// A text as a message box shows it: a lone carriage return (the system's line break in messages)
// and CR LF become a line feed.
QString DisplayLines(const QString& text);

}  // namespace plat
