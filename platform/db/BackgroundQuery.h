#pragma once
// A read-only SELECT run away from the window: the totals of a list read on demand come from one
// aggregate statement over every listed row, which at a million rows takes about a second; the
// window shows its first screen at once and the totals follow when that statement is done.
//
//   plat::BackgroundQuery totais_;
//   totais_.start(conexao->options(), "SELECT SUM(VALOR) FROM ...", params, this,
//                 [this](const plat::Record& r) { lb_Total->setText(Formata(r[0].asDecimal())); });
//
// Each request runs in a worker thread on an attachment of its own (made from the window
// connection's options), in a read-only read committed transaction, so it locks nothing and sees
// what is committed. Its first row (an empty record when the statement gives none) is handed to
// the GUI thread by a queued call: `done` runs there, and only while `context` is alive (a window
// closed before the totals come never gets them). A newer start supersedes the request before it:
// the older statement is cancelled (without waiting for it) and its row, if any, dropped. A failure is logged and `done`
// never runs, so the totals stay blank rather than show a wrong number.
//
// wait() blocks until the latest request is done and runs its `done` at once (a printout or an
// export that uses the totals, and tests). The destructor cancels what is still running and waits
// for the threads.
#include <QObject>
#include <QPointer>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/db/Connection.h"
#include "platform/db/Record.h"

namespace plat {

class BackgroundQuery {
 public:
  using Done = std::function<void(const Record&)>;

  BackgroundQuery();
  ~BackgroundQuery();
  BackgroundQuery(const BackgroundQuery&) = delete;
  BackgroundQuery& operator=(const BackgroundQuery&) = delete;

  // Runs sql with params on a new attachment from options (the caller's thread must be the GUI
  // thread, where `done` runs).
  void start(const ConnectionOptions& options, std::string sql, Params params, QObject* context, Done done);
  // The request running now (if any) cancelled and its row dropped (its thread ends on its own and
  // is joined by a later call or the destructor).
  void cancel();
  // True from start until the latest request's `done` has run, it failed or it was cancelled.
  bool pending() const;
  // Blocks until the latest request is done and runs its `done` now (unless it already ran);
  // false when it failed, was cancelled or there was none.
  bool wait();

  struct Job;

 private:
  std::shared_ptr<Job> job_;
  std::vector<std::shared_ptr<Job>> retired_;  // cancelled, their threads not joined yet
};

}  // namespace plat
