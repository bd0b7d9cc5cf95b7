#pragma once
// A read-only SELECT run away from the window: the totals of a list read on demand come from one
// aggregate statement over every listed row, which at a million rows takes about a second; the
// window shows its first screen at once and the totals follow when that statement is done.
//
//   plat::BackgroundQuery totais_;
//   totais_.start(*conexao, "SELECT SUM(VALOR) FROM ...", params, this,
//                 [this](const plat::Record& r) { lb_Total->setText(Formata(r[0].asDecimal())); },
//                 plat::Application::reportError);
//
// The object keeps one worker thread and one attachment of its own (made from the window
// connection's options on the first request) for its whole life, so a request pays no attach.
// Each request runs there in a read-only read committed transaction of its own, so it locks
// nothing, sees what is committed and holds back no garbage collection between requests. When the
// attachment is lost (the server restarted, or an administrator ended it), it is opened again.
//
// The request's first row (an empty record when the statement gives none) is handed to the GUI
// thread by a queued call: `done` runs there, and only while `context` is alive (a window closed
// before the totals come never gets them). A newer start supersedes the request before it: the
// older statement is cancelled by the engine (without waiting for it) and its row, if any, dropped.
//
// When the background request fails (the server refuses another attachment, the statement fails
// there), the statement runs again on the window's own connection, in the GUI thread, as it would
// in line. Should that fail too, `done` never runs (no blank or wrong total is shown as if right)
// and the message goes to `failed`, the window's way of reporting a database error; nothing is
// thrown out of the queued call.
//
// Given the moment a list is read as of (ClientDataSet::ReadMoment), the request runs in that
// list's own snapshot instead, on the window's attachment (the engine runs it and the window's own
// calls one after the other): the totals are then of exactly the rows the list shows, whatever
// another workstation commits meanwhile. A request of a moment superseded or cancelled is stopped
// and waited for (briefly: the window's next call would wait for it anyway), so the stop never
// reaches the window's own next statement. When it fails, it runs again in the same moment on
// the GUI thread.
//
// wait() blocks until the latest request is done and runs its `done` at once (a printout or an
// export that uses the totals, and tests), falling back to the window's connection the same way;
// there a failure throws DbError like any statement the window runs. The destructor cancels what
// is still running and ends the worker.
#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <string>

#include "platform/db/Connection.h"
#include "platform/db/Record.h"
#include "platform/db/Statement.h"

namespace plat {

class BackgroundQuery {
 public:
  using Done = std::function<void(const Record&)>;
  using Failed = std::function<void(const QString& message)>;

  BackgroundQuery();
  ~BackgroundQuery();
  BackgroundQuery(const BackgroundQuery&) = delete;
  BackgroundQuery& operator=(const BackgroundQuery&) = delete;

  // Runs sql with params on the worker's attachment to the database of `connection`, which is
  // also where it runs again when that fails (the window's connection: it must outlive context).
  // The caller's thread must be the GUI thread, where `done` and `failed` run.
  void start(Connection& connection, std::string sql, Params params, QObject* context, Done done, Failed failed,
             ReadMoment moment = {});
  // The request running now (if any) cancelled and its row dropped.
  void cancel();
  // True from start until the latest request's `done` has run, it failed on the window's
  // connection too, or it was cancelled.
  bool pending() const;
  // Blocks until the latest request is done and runs its `done` now (unless it already ran),
  // running the statement on the window's connection when the background request failed (a
  // failure there throws DbError); false when it was cancelled, there was none or its context is
  // gone.
  bool wait();

  struct Job;
  struct Worker;

 private:
  std::shared_ptr<Worker> worker_;  // made on the first request
  std::shared_ptr<Job> job_;        // the latest request
};

}  // namespace plat
