#include "platform/ui/EditingKeys.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace plat {

namespace {

// A control the user types text into: a line edit (the one inside a spin box or an editable
// combo too), a spin or date box, an editable combo, a memo.
bool isTextBox(const QWidget* w) {
  if (qobject_cast<const QLineEdit*>(w) || qobject_cast<const QAbstractSpinBox*>(w) ||
      qobject_cast<const QPlainTextEdit*>(w) || qobject_cast<const QTextEdit*>(w))
    return true;
  if (auto* combo = qobject_cast<const QComboBox*>(w)) return combo->isEditable();
  return false;
}

// A grid or list, or what takes the focus inside one (its viewport).
bool isGrid(const QWidget* w) {
  if (qobject_cast<const QAbstractItemView*>(w)) return true;
  const QWidget* p = w->parentWidget();
  return p && qobject_cast<const QAbstractItemView*>(p) && static_cast<const QAbstractItemView*>(p)->viewport() == w;
}

bool isEditingKey(const QKeyEvent* key) {
  static const QKeySequence::StandardKey standard[] = {
      QKeySequence::SelectAll,         QKeySequence::Copy,
      QKeySequence::Paste,             QKeySequence::Cut,
      QKeySequence::Undo,              QKeySequence::Redo,
      QKeySequence::MoveToStartOfLine, QKeySequence::MoveToEndOfLine,
      QKeySequence::SelectStartOfLine, QKeySequence::SelectEndOfLine,
      QKeySequence::MoveToStartOfDocument, QKeySequence::MoveToEndOfDocument,
      QKeySequence::SelectStartOfDocument, QKeySequence::SelectEndOfDocument,
      QKeySequence::MoveToNextWord,    QKeySequence::MoveToPreviousWord,
      QKeySequence::SelectNextWord,    QKeySequence::SelectPreviousWord,
      QKeySequence::SelectNextChar,    QKeySequence::SelectPreviousChar,
      QKeySequence::SelectNextLine,    QKeySequence::SelectPreviousLine,
  };
  for (QKeySequence::StandardKey k : standard)
    if (key->matches(k)) return true;
  // Home and End, and the arrows with Shift, with or without Ctrl, whatever the platform's table
  // says of them.
  const Qt::KeyboardModifiers mods = key->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier |
                                                         Qt::MetaModifier);
  switch (key->key()) {
    case Qt::Key_Home:
    case Qt::Key_End: return !(mods & (Qt::AltModifier | Qt::MetaModifier));
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down: return (mods & Qt::ShiftModifier) && !(mods & (Qt::AltModifier | Qt::MetaModifier));
    default: return false;
  }
}

}  // namespace

bool KeepsEditingKey(const QWidget* control, const QKeyEvent* key) {
  if (!control || !key || !control->isEnabled()) return false;
  return (isTextBox(control) || isGrid(control)) && isEditingKey(key);
}

}  // namespace plat
