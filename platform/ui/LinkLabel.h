#pragma once
// A text that acts as a link: underlined, a pointing hand over it, painted in the hover colour
// (red unless set) while the mouse is over it and in its own colour again when the mouse leaves;
// a left click emits clicked().
#include <QColor>
#include <QLabel>

namespace plat {

class LinkLabel : public QLabel {
  Q_OBJECT
 public:
  explicit LinkLabel(const QString& text, QWidget* parent = nullptr);

  void setHoverColor(const QColor& c) { hover_ = c; }
  bool isHovered() const { return hovered_; }

 signals:
  void clicked();

 protected:
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  void paintAs(bool hovered);
  QColor hover_ = Qt::red;
  QColor normal_;
  bool hovered_ = false;
};

}  // namespace plat
