#pragma once
// A panel: a framed area that holds controls and may show a caption in its middle (the grid
// search writes its readable condition there). Disabling it disables every control on it.
#include <QFrame>
#include <QString>

namespace plat {

class Panel : public QFrame {
  Q_OBJECT
 public:
  explicit Panel(QWidget* parent = nullptr);

  QString caption() const { return caption_; }
  void setCaption(const QString& caption);
  Qt::Alignment captionAlignment() const { return align_; }
  void setCaptionAlignment(Qt::Alignment a);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QString caption_;
  Qt::Alignment align_ = Qt::AlignCenter;
};

}  // namespace plat
