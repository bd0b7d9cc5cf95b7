#pragma once
// The borderless wait box ("Aguarde ..."): a small top-level window centred on the screen with
// one line of large text, shown while long work runs on the user-interface thread. Callers create
// it, set its text, show it (showNow paints it at once, before the work starts) and close it.
#include <QLabel>
#include <QWidget>

namespace plat {

class WaitBox : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kWidth = 244;
  static constexpr int kHeight = 41;

  explicit WaitBox(QWidget* parent = nullptr);

  QString text() const { return label_->text(); }
  void setText(const QString& text);
  QLabel* label() const { return label_; }

  // Shows the box centred on the screen and paints it before returning.
  void showNow();

 signals:
  void closed();

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  QLabel* label_;
};

}  // namespace plat
