/*
 * Measures the work from construction and creates the box at the first step past the delay. The
 * work runs on the interface thread, so the box can react only while step() processes events. A
 * cancel is remembered, and each later step returns false at once.
 */
#include "platform/ui/Progress.h"

#include <QCoreApplication>
#include <QProgressDialog>

namespace plat {

namespace {
int gDelayMs = 1000;
}  // namespace

int Progress::delayMs() { return gDelayMs; }
void Progress::setDelayMs(int ms) { gDelayMs = ms; }

Progress::Progress(QWidget* parent, QString text, int total) : parent_(parent), text_(std::move(text)), total_(total) {
  clock_.start();
}

Progress::~Progress() { delete box_; }

bool Progress::step(int done) {
  if (cancelled_) return false;
  const qint64 now = clock_.elapsed();
  if (!box_ && now < gDelayMs) return true;
  if (!box_) {
    box_ = new QProgressDialog(text_, QStringLiteral("Cancelar"), 0, total_, parent_);
    box_->setObjectName(QStringLiteral("Progresso"));
    box_->setWindowTitle(QStringLiteral("Aguarde ..."));
    box_->setWindowModality(Qt::ApplicationModal);
    // step() has already waited, so the dialog adds no delay of its own.
    box_->setMinimumDuration(0);
    // Reaching the total neither closes nor resets the box; it stays until the destructor.
    box_->setAutoClose(false);
    box_->setAutoReset(false);
    box_->show();
  }
  // A range of 0 to 0 makes the bar show busy.
  box_->setMaximum(total_ > 0 ? total_ : 0);
  if (total_ > 0) box_->setValue(std::min(done, total_));
  // The screen answers (the box paints, "Cancelar" is heard) a few times a second, not at every step.
  if (lastEvents_ < 0 || now - lastEvents_ >= 50) {
    lastEvents_ = now;
    QCoreApplication::processEvents();
  }
  if (box_->wasCanceled()) cancelled_ = true;
  return !cancelled_;
}

}  // namespace plat
