#pragma once
// The real message boxes of the dialog service, answered from the keyboard. While it lives, the Qt
// boxes are in force (a scripted service is put aside and comes back afterwards); each box that
// comes gets the keys of its turn, sent one by one to the control that has the focus in the box,
// as the keyboard sends them. Every box is recorded with its text. A box beyond the turns is
// recorded too and closed at once, and a box that its keys did not close is closed a second later
// and counted, so a test sees stacked or stuck boxes counted instead of waiting for ever.
#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <deque>
#include <vector>

class QMessageBox;

namespace plat {
class DialogService;
}

namespace plat::test {

class KeysAtBoxes {
 public:
  KeysAtBoxes();
  ~KeysAtBoxes();
  KeysAtBoxes(const KeysAtBoxes&) = delete;
  KeysAtBoxes& operator=(const KeysAtBoxes&) = delete;

  // The next box gets these keys (Qt key codes: Qt::Key_Return, Qt::Key_Space, Qt::Key_Escape...).
  KeysAtBoxes& then(std::vector<int> keys);

  // The texts of the boxes shown, in order (those closed for want of a turn included).
  const QStringList& texts() const { return texts_; }
  int count() const { return int(texts_.size()); }
  // Boxes that the keys of their turn did not close (closed by this object a second later).
  int leftOpen() const { return leftOpen_; }
  // Turns whose box never came.
  int pending() const { return int(turns_.size()); }

 private:
  void arm();
  void look();
  void answer(QMessageBox* box);

  std::deque<std::vector<int>> turns_;
  QStringList texts_;
  struct Seen {
    QPointer<QMessageBox> box;
    QElapsedTimer since;
    bool leftOpen = false;
  };
  std::vector<Seen> seen_;
  int leftOpen_ = 0;
  QObject* context_ = new QObject;  // the owner of the pending look
  DialogService* previous_ = nullptr;
};

}  // namespace plat::test
