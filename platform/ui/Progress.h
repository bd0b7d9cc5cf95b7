#pragma once
// The progress of a long piece of work done on the user-interface thread (reading a whole list,
// printing or marking a big one): nothing is shown while it takes less than a second; past that a
// modal box shows how far it is, with "Cancelar", and the work stops at its next step when the user
// cancels.
//
//   plat::Progress p(this, QStringLiteral("Lendo a lista ..."), total);
//   for (int i = 0; i < total; ++i) {
//     if (!p.step(i)) break;      // cancelled: what was done stays done
//     work(i);
//   }
#include <QElapsedTimer>
#include <QPointer>
#include <QString>

class QProgressDialog;
class QWidget;

namespace plat {

class Progress {
 public:
  // total: the steps in all (0 when not known: the box shows it is busy).
  Progress(QWidget* parent, QString text, int total = 0);
  ~Progress();
  Progress(const Progress&) = delete;
  Progress& operator=(const Progress&) = delete;

  // How far the work is; past the delay the box shows and the events of the screen are handled.
  // False once the user has cancelled.
  bool step(int done);
  bool cancelled() const { return cancelled_; }
  void setTotal(int total) { total_ = total; }

  // How long work runs before the box shows (one second; tests set it shorter).
  static int delayMs();
  static void setDelayMs(int ms);

 private:
  QPointer<QWidget> parent_;
  QString text_;
  int total_;
  bool cancelled_ = false;
  QElapsedTimer clock_;
  qint64 lastEvents_ = -1;
  QProgressDialog* box_ = nullptr;
};

}  // namespace plat
