/*
 * Takes the place of the dialog service and answers boxes from a queue of steps without showing
 * anything. The scripting calls append steps; message() and input() record the box first and then
 * look at the front step, so even an unexpected box appears in shown(). Each mismatch is reported
 * as a test failure, yet an answer is still returned and the code under test runs on.
 */
#include "platform/ui/testing/ScriptedDialogs.h"

#include <gtest/gtest.h>

namespace plat::test {

QString Describe(DialogKind kind) {
  switch (kind) {
    case DialogKind::Warning: return QStringLiteral("warning");
    case DialogKind::Error: return QStringLiteral("error");
    case DialogKind::Information: return QStringLiteral("information");
    case DialogKind::Confirmation: return QStringLiteral("confirmation");
  }
  return {};
}

QString Describe(DialogButtons b) {
  switch (b) {
    case DialogButtons::Ok: return QStringLiteral("OK");
    case DialogButtons::YesNo: return QStringLiteral("Yes/No");
    case DialogButtons::YesNoCancel: return QStringLiteral("Yes/No/Cancel");
    case DialogButtons::RetryCancel: return QStringLiteral("Retry/Cancel");
  }
  return {};
}

namespace {
// The answer for a message box that does not fit the script, so that an unplanned Yes/No question
// gets No and the action it guards is not confirmed.
DialogResult lastButton(DialogButtons b) {
  switch (b) {
    case DialogButtons::Ok: return DialogResult::Ok;
    case DialogButtons::YesNo: return DialogResult::No;
    case DialogButtons::YesNoCancel:
    case DialogButtons::RetryCancel: return DialogResult::Cancel;
  }
  return DialogResult::Ok;
}
}  // namespace

ScriptedDialogs::ScriptedDialogs() { previous_ = SetDialogService(this); }

ScriptedDialogs::~ScriptedDialogs() {
  // The service in force points to this object, so the previous one is put back before the members
  // go.
  SetDialogService(previous_);
  if (!script_.empty())
    ADD_FAILURE() << script_.size() << " scripted box(es) never shown; " << shown_.size() << " shown";
}

ScriptedDialogs& ScriptedDialogs::answer(DialogResult r) {
  // With no kind in the step, message() skips its comparison and accepts a box of any kind.
  script_.push_back(Step{false, std::nullopt, r, std::nullopt});
  return *this;
}

ScriptedDialogs& ScriptedDialogs::expect(DialogKind kind, DialogResult r) {
  script_.push_back(Step{false, kind, r, std::nullopt});
  return *this;
}

ScriptedDialogs& ScriptedDialogs::type(std::optional<QString> text) {
  script_.push_back(Step{true, std::nullopt, DialogResult::Ok, std::move(text)});
  return *this;
}

const ShownBox& ScriptedDialogs::last() const {
  // Static, because the caller receives a reference that must outlive this call.
  static const ShownBox none;
  if (shown_.empty()) {
    ADD_FAILURE() << "no box was shown";
    return none;
  }
  return shown_.back();
}

DialogResult ScriptedDialogs::message(DialogKind kind, const QString& text, const QString& caption,
                                      DialogButtons buttons) {
  shown_.push_back(ShownBox{false, kind, text, caption, buttons, false});
  // A step meant for an input box is left in the queue, so the input box can still claim it later.
  if (script_.empty() || script_.front().isInput) {
    ADD_FAILURE() << "unexpected " << Describe(kind).toStdString() << " box ("
                  << Describe(buttons).toStdString() << ") \"" << caption.toStdString() << "\": \""
                  << text.toStdString() << "\"";
    return lastButton(buttons);
  }
  const Step step = script_.front();
  script_.pop_front();
  // The step is already used up here: expect(Warning, Ok) met by a Yes/No confirmation fails,
  // returns No, and the next box gets the next step.
  if (step.kind && *step.kind != kind) {
    ADD_FAILURE() << "expected a " << Describe(*step.kind).toStdString() << " box, shown a "
                  << Describe(kind).toStdString() << " box: \"" << text.toStdString() << "\"";
    return lastButton(buttons);
  }
  return step.result;
}

std::optional<QString> ScriptedDialogs::input(const QString& caption, const QString& prompt,
                                              const QString&, bool password) {
  // Kind and buttons are only fillers for an input box; isInput tells the two sorts of record
  // apart.
  shown_.push_back(ShownBox{true, DialogKind::Information, prompt, caption, DialogButtons::Ok, password});
  if (script_.empty() || !script_.front().isInput) {
    ADD_FAILURE() << "unexpected input box \"" << caption.toStdString() << "\": \"" << prompt.toStdString()
                  << "\"";
    return std::nullopt;
  }
  const Step step = script_.front();
  script_.pop_front();
  return step.typed;
}

}  // namespace plat::test
