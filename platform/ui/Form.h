#pragma once
// The base of every form of the program: a QWidget that works as a child window of the main
// window's MDI area or as a top-level dialog, with what the system's forms expect of their form:
// - key preview: the form sees every key before the focused control (formKeyDown, formKeyPress);
//   setting FormKey::handled swallows the key;
// - Enter moves the focus to the next field in tab order (except inside a memo), unless the form
//   handled it first;
// - function keys, Esc and shortcuts reach formKeyDown / formKeyPress of the innermost form;
// - closing asks formCloseQuery and formClose, whose action says whether the form stays, hides
//   or frees itself;
// - a modal run through plat::ShowModal, ended by a modal result or by closing;
// - a number (`tag`) that the window list uses.
#include <QPointer>
#include <QString>
#include <QWidget>

class QMdiArea;
class QMdiSubWindow;

namespace plat {

// A key as the form's key handlers see it. `key` is the Qt key code (Qt::Key_F4, Qt::Key_Return,
// Qt::Key_Escape, Qt::Key_B ...), `text` the character typed, if any.
struct FormKey {
  int key = 0;
  Qt::KeyboardModifiers modifiers;
  QString text;
  bool handled = false;  // set by a handler: the key goes no further (not to the control either)

  bool ctrl() const { return modifiers & Qt::ControlModifier; }
  bool shift() const { return modifiers & Qt::ShiftModifier; }
  bool alt() const { return modifiers & Qt::AltModifier; }
  bool isEnter() const { return key == Qt::Key_Return || key == Qt::Key_Enter; }
  bool isEscape() const { return key == Qt::Key_Escape; }
};

enum class CloseAction { None, Hide, Free };

class Form : public QWidget {
  Q_OBJECT
 public:
  explicit Form(QWidget* parent = nullptr);
  ~Form() override;

  QString caption() const { return windowTitle(); }
  void setCaption(const QString& caption) { setWindowTitle(caption); }
  int tag() const { return tag_; }
  void setTag(int tag) { tag_ = tag; }

  bool keyPreview() const { return keyPreview_; }
  void setKeyPreview(bool on) { keyPreview_ = on; }
  bool enterMovesFocus() const { return enterMovesFocus_; }
  void setEnterMovesFocus(bool on) { enterMovesFocus_ = on; }

  // What closing does when formClose leaves the action alone (Hide unless set).
  CloseAction defaultCloseAction() const { return defaultCloseAction_; }
  void setDefaultCloseAction(CloseAction a) { defaultCloseAction_ = a; }

  // Shows the form as a child window of the MDI area (maximised when asked), at the size the form
  // gave itself but no larger than the area; returns its frame.
  QMdiSubWindow* showInMdi(QMdiArea* area, bool maximized = false);
  bool isMdiChild() const;
  QMdiSubWindow* mdiFrame() const;

  // Modal run (plat::ShowModal). While it runs, a non-zero modal result closes the form.
  int showModal();
  bool inModalRun() const { return modal_; }
  int modalResult() const { return modalResult_; }
  void setModalResult(int result);

  // Moves the focus to the next (or previous) control of this form that takes the focus with Tab,
  // starting from `from` (the form's focused control when null). Returns the control focused, or null.
  QWidget* selectNext(QWidget* from = nullptr, bool forward = true);

  // The entry of the key preview (called by the application-wide filter with the control the key
  // was sent to); true when the key was swallowed.
  bool previewKey(QKeyEvent* event, QWidget* receiver);

  // For ShowModal.
  void beginModalRun();
  void endModalRun();

 signals:
  void activated();
  // The form closed (hidden or about to be freed); `modalResult` as it stood.
  void closed(int modalResult);

 protected:
  // Key preview handlers, in Delphi order: keyDown for every key, then keyPress for keys that
  // carry a character (Enter and Esc included) when keyDown did not swallow it.
  virtual void formKeyDown(FormKey& key);
  virtual void formKeyPress(FormKey& key);
  // Closing: canClose false keeps the form open; `action` decides what happens to it.
  virtual void formCloseQuery(bool& canClose);
  virtual void formClose(CloseAction& action);
  // The form became the active window (or the active MDI child).
  virtual void formActivate();

  void closeEvent(QCloseEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  int tag_ = 0;
  bool keyPreview_ = true;
  bool enterMovesFocus_ = true;
  CloseAction defaultCloseAction_ = CloseAction::Hide;
  bool modal_ = false;
  int modalResult_ = 0;
  bool closingFrame_ = false;
};

}  // namespace plat
