#pragma once
// The dialog service of the tests. Each expected box is scripted in order with the answer to give;
// every box shown is recorded (kind, text, caption, buttons). A box the script did not expect, or
// of another kind than the script says, fails the running test (the answer given is then the
// box's last button: No, Cancel or OK), and so does an expected box that never came (checked when
// the object goes). Constructing it puts it in force; destroying it puts back the previous service.
#include <QString>
#include <deque>
#include <optional>
#include <vector>

#include "platform/ui/Dialogs.h"

namespace plat::test {

struct ShownBox {
  bool isInput = false;
  DialogKind kind = DialogKind::Information;
  QString text;     // the message (for an input box: its prompt)
  QString caption;
  DialogButtons buttons = DialogButtons::Ok;
  bool password = false;  // input box for a password
};

class ScriptedDialogs final : public DialogService {
 public:
  ScriptedDialogs();
  ~ScriptedDialogs() override;
  ScriptedDialogs(const ScriptedDialogs&) = delete;
  ScriptedDialogs& operator=(const ScriptedDialogs&) = delete;

  // The next box is a message box of any kind; answer `r`.
  ScriptedDialogs& answer(DialogResult r);
  // The next box is of `kind`; answer `r`.
  ScriptedDialogs& expect(DialogKind kind, DialogResult r);
  // Short forms: the next box is a warning (error, information) answered OK; a confirmation answered
  // Yes or No.
  ScriptedDialogs& expectWarning() { return expect(DialogKind::Warning, DialogResult::Ok); }
  ScriptedDialogs& expectError() { return expect(DialogKind::Error, DialogResult::Ok); }
  ScriptedDialogs& expectInformation() { return expect(DialogKind::Information, DialogResult::Ok); }
  // The next box is an input box; the user types `text` (nullopt: cancels).
  ScriptedDialogs& type(std::optional<QString> text);

  const std::vector<ShownBox>& shown() const { return shown_; }
  int count() const { return int(shown_.size()); }
  // The last box shown (fails the test and returns an empty record when none).
  const ShownBox& last() const;
  // Answers still waiting for their box.
  int pending() const { return int(script_.size()); }
  // Forgets what was shown (the script stays).
  void clearShown() { shown_.clear(); }

  DialogResult message(DialogKind kind, const QString& text, const QString& caption,
                       DialogButtons buttons) override;
  std::optional<QString> input(const QString& caption, const QString& prompt, const QString& initial,
                               bool password) override;

 private:
  struct Step {
    bool isInput = false;
    std::optional<DialogKind> kind;
    DialogResult result = DialogResult::Ok;
    std::optional<QString> typed;
  };
  std::deque<Step> script_;
  std::vector<ShownBox> shown_;
  DialogService* previous_ = nullptr;
};

// Text of a box kind or a button set, for failure messages.
QString Describe(DialogKind kind);
QString Describe(DialogButtons buttons);

}  // namespace plat::test
