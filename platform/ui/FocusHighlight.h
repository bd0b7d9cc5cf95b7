#pragma once
// The focus highlight: the edit control that has the focus gets the focus colour as its
// background; the one that loses it turns white (whatever colour it had before). Buttons, check
// boxes, grids, panels, group boxes, navigators, memos and lists are left alone. A destroyed
// control is forgotten, never repainted. Focus moving to nothing leaves the last highlight on.
#include <QColor>
#include <QObject>
#include <QPointer>
#include <QWidget>

namespace plat {

class FocusHighlight : public QObject {
  Q_OBJECT
 public:
  // Hooks the application's focus changes; the highlight lasts while the object lives.
  explicit FocusHighlight(QColor focusColor, QObject* parent = nullptr);
  ~FocusHighlight() override;

  QColor focusColor() const { return color_; }
  void setFocusColor(const QColor& c) { color_ = c; }
  QWidget* remembered() const { return remembered_; }

  // Whether a control takes part in the highlight (line edits, combo boxes, spin and date boxes
  // and the data-aware edits built on them).
  static bool takesPart(QWidget* control);
  // The control whose colour stands for `w` (an editable combo box for its inner line edit).
  static QWidget* colourTarget(QWidget* w);
  // The background colour of a control as the highlight sets it.
  static QColor backgroundOf(QWidget* control);
  static void setBackground(QWidget* control, const QColor& colour);

  // The step run on every change of the focused control.
  void focusMoved(QWidget* now);

 private:
  QColor color_;
  QPointer<QWidget> remembered_;
};

}  // namespace plat
