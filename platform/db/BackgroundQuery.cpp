#include "platform/db/BackgroundQuery.h"

#include <ibase.h>

#include <QCoreApplication>
#include <QMetaObject>
#include <QPointer>
#include <QTimer>
#include <QtGlobal>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "platform/db/Attachment.h"
#include "platform/db/FbApi.h"
#include "platform/db/Statement.h"

namespace plat {

struct BackgroundQuery::Job {
  ConnectionOptions options;
  std::string sql;
  Params params;
  ReadMoment moment;  // the list's snapshot it runs in (none: a transaction of its own)
  // Guarded by the worker's mutex.
  bool dropped = false;   // superseded or cancelled: never handed over
  bool finished = false;  // the worker is done with it (with a row or a failure)
  bool ok = false;
  Record row;
  // Touched in the GUI thread only.
  QPointer<QObject> context;
  Connection* connection = nullptr;  // the window's, where it runs again when the worker fails
  Done done;
  Failed failed;
  bool delivered = false;     // `done` has run
  bool failedInLine = false;  // it failed on the window's connection too
};

struct BackgroundQuery::Worker {
  std::mutex m;
  std::condition_variable cv;    // a new request, a request finished, the worker ended
  std::shared_ptr<Job> next;     // the request waiting for the worker
  std::shared_ptr<Job> running;  // the request the worker runs now
  bool executing = false;        // running's statement may be in the engine
  bool stopping = false;
  bool ended = false;
  bool askingAgain = false;                 // a timer will ask the engine again to stop
  std::shared_ptr<detail::Attachment> att;  // the worker's attachment while open, to cancel on
  std::thread thread;
};

namespace {

using Job = BackgroundQuery::Job;
using Worker = BackgroundQuery::Worker;

bool sameDatabase(const ConnectionOptions& a, const ConnectionOptions& b) {
  return a.location == b.location && a.user == b.user && a.password == b.password && a.role == b.role;
}

// With w.m held: asks the engine to stop the statement of a dropped request; true while that
// request may still be in the engine, since an ask that comes between two calls into the engine
// finds nothing to stop and must be made again.
bool askToStop(Worker& w) {
  if (!w.running || !w.running->dropped || !w.executing) return false;
  if (w.running->moment.isValid()) {
    w.running->moment.askToStop();
  } else if (w.att && w.att->isOpen()) {
    try {
      detail::FbStatus st;
      w.att->handle()->cancelOperation(&st, fb_cancel_raise);
    } catch (...) {
      // Nothing running at this instant.
    }
  }
  return true;
}

// With w->m held, in the GUI thread: asks now and, while the dropped statement may still run, again
// every few milliseconds from the event loop, so the request that superseded it is not kept
// waiting behind it.
void keepAskingToStop(const std::shared_ptr<Worker>& w) {
  if (!askToStop(*w) || w->askingAgain) return;
  QCoreApplication* app = QCoreApplication::instance();
  if (!app) return;
  w->askingAgain = true;
  QTimer::singleShot(std::chrono::milliseconds(20), app, [weak = std::weak_ptr<Worker>(w)] {
    if (const std::shared_ptr<Worker> w = weak.lock()) {
      std::lock_guard<std::mutex> l(w->m);
      w->askingAgain = false;
      keepAskingToStop(w);
    }
  });
}

bool alive(const Connection& c) {
  try {
    detail::FbStatus st;
    c.attachment()->handle()->ping(&st);
    return true;
  } catch (...) {
    return false;
  }
}

// The statement's first row (an empty record when it gives none), read in a read-only read
// committed transaction of its own.
Record firstRow(Connection& c, const std::string& sql, const Params& params) {
  Statement st = c.prepare(sql);
  st.set(params);
  ResultSet rs = st.openReadOnly();
  Record row;
  if (rs.next()) row = rs.record();
  rs.close();
  return row;
}

// In the GUI thread: `done` with the request's row, once: the worker's row, or when the worker
// failed, the row of the statement run again on the window's connection (whose failure throws).
// True when `done` ran, now or before. The queued call leaves alone a request that wait() has
// already tried on the window's connection.
bool deliver(Worker& w, const std::shared_ptr<Job>& j, bool queued) {
  bool ok;
  Record row;
  {
    std::lock_guard<std::mutex> l(w.m);
    if (j->dropped || !j->finished) return false;
    if (j->delivered) return true;
    if (queued && j->failedInLine) return false;
    ok = j->ok;
    row = j->row;
  }
  if (!j->context) return false;
  if (!ok) {
    try {
      row = j->moment.isValid() ? j->moment.firstRow(j->sql, j->params) : firstRow(*j->connection, j->sql, j->params);
    } catch (...) {
      j->failedInLine = true;
      throw;
    }
  }
  j->delivered = true;
  j->moment.reset();
  const BackgroundQuery::Done d = std::move(j->done);
  j->done = nullptr;
  if (d) d(row);
  return true;
}

// The queued call: a failure is handed to the window as its message, never thrown into the event
// loop.
void deliverQueued(const std::shared_ptr<Worker>& w, const std::shared_ptr<Job>& j) {
  QString message;
  try {
    deliver(*w, j, true);
    return;
  } catch (const std::exception& e) {
    message = QString::fromUtf8(e.what());
  } catch (...) {
    message = QStringLiteral("Erro desconhecido.");
  }
  if (j->failed)
    j->failed(message);
  else
    qWarning("Consulta não concluída: %s", qUtf8Printable(message));
}

// The worker thread: one attachment kept between requests, each request in a read-only read
// committed transaction of its own.
void work(const std::shared_ptr<Worker>& w) {
  Connection conn;
  auto detach = [&] {
    {
      std::lock_guard<std::mutex> l(w->m);
      w->att.reset();
    }
    conn.close();
  };
  for (;;) {
    std::shared_ptr<Job> j;
    {
      std::unique_lock<std::mutex> l(w->m);
      w->cv.wait(l, [&] { return w->stopping || w->next; });
      if (w->stopping) break;
      j = std::move(w->next);
      w->next.reset();
      w->running = j;
    }
    Record row;
    std::string failure;
    bool ok = false;
    bool dropped = false;
    if (j->moment.isValid()) {
      {
        std::lock_guard<std::mutex> l(w->m);
        dropped = j->dropped;
        if (!dropped) w->executing = true;
      }
      if (!dropped) {
        try {
          row = j->moment.firstRow(j->sql, j->params);
          ok = true;
        } catch (const std::exception& e) {
          failure = e.what();
        } catch (...) {
          failure = "Erro desconhecido.";
        }
      }
      {
        std::lock_guard<std::mutex> l(w->m);
        w->executing = false;
        w->running.reset();
        j->ok = ok;
        j->row = std::move(row);
        j->finished = true;
        dropped = j->dropped;
        // A dropped request lets go of the snapshot here; a delivered one when it is delivered.
        if (dropped) j->moment.reset();
      }
      w->cv.notify_all();
      if (dropped) continue;
      if (!ok) qWarning("Consulta em segundo plano não concluída, refeita na janela: %s", failure.c_str());
      if (QCoreApplication* app = QCoreApplication::instance())
        QMetaObject::invokeMethod(app, [w, j] { deliverQueued(w, j); }, Qt::QueuedConnection);
      continue;
    }
    // A kept attachment found lost (the server restarted, or it was ended) is opened again and the
    // request tried once more on the new one.
    for (int attempt = 0; attempt < 2 && !ok && !dropped; ++attempt) {
      const bool reused = conn.isOpen() && sameDatabase(conn.options(), j->options);
      try {
        if (!reused) {
          if (conn.isOpen()) detach();
          conn = Connection::attach(j->options);
          std::lock_guard<std::mutex> l(w->m);
          w->att = conn.attachment();
        }
        {
          std::lock_guard<std::mutex> l(w->m);
          dropped = j->dropped;
          if (!dropped) {
            // A stop asked for the previous statement just as it ended is not left for this one.
            try {
              detail::FbStatus st;
              conn.attachment()->handle()->cancelOperation(&st, fb_cancel_disable);
              conn.attachment()->handle()->cancelOperation(&st, fb_cancel_enable);
            } catch (...) {
            }
            w->executing = true;
          }
        }
        if (!dropped) {
          row = firstRow(conn, j->sql, j->params);
          ok = true;
        }
      } catch (const std::exception& e) {
        failure = e.what();
      } catch (...) {
        failure = "Erro desconhecido.";
      }
      {
        std::lock_guard<std::mutex> l(w->m);
        w->executing = false;
        dropped = j->dropped;
      }
      if (!ok && !dropped && conn.isOpen() && !alive(conn)) {
        detach();
        if (!reused) break;
      } else if (!ok) {
        break;
      }
    }
    {
      std::lock_guard<std::mutex> l(w->m);
      w->running.reset();
      j->ok = ok;
      j->row = std::move(row);
      j->finished = true;
      dropped = j->dropped;
    }
    w->cv.notify_all();
    if (dropped) continue;
    if (!ok) qWarning("Consulta em segundo plano não concluída, refeita na conexão da janela: %s", failure.c_str());
    if (QCoreApplication* app = QCoreApplication::instance())
      QMetaObject::invokeMethod(app, [w, j] { deliverQueued(w, j); }, Qt::QueuedConnection);
  }
  if (conn.isOpen()) detach();
  {
    std::lock_guard<std::mutex> l(w->m);
    w->ended = true;
  }
  w->cv.notify_all();
}

}  // namespace

BackgroundQuery::BackgroundQuery() = default;

BackgroundQuery::~BackgroundQuery() {
  cancel();
  if (!worker_) return;
  {
    std::unique_lock<std::mutex> l(worker_->m);
    worker_->stopping = true;
    worker_->cv.notify_all();
    // The statement still running stopped (asked again until it is), so the worker never
    // outlives its owner.
    while (!worker_->ended) {
      askToStop(*worker_);
      worker_->cv.wait_for(l, std::chrono::milliseconds(20));
    }
  }
  worker_->thread.join();
}

void BackgroundQuery::start(Connection& connection, std::string sql, Params params, QObject* context, Done done,
                            Failed failed, ReadMoment moment) {
  cancel();
  auto j = std::make_shared<Job>();
  j->moment = std::move(moment);
  j->options = connection.options();
  j->sql = std::move(sql);
  j->params = std::move(params);
  j->context = context;
  j->connection = &connection;
  j->done = std::move(done);
  j->failed = std::move(failed);
  if (!worker_) {
    worker_ = std::make_shared<Worker>();
    worker_->thread = std::thread([w = worker_] { work(w); });
  }
  {
    std::lock_guard<std::mutex> l(worker_->m);
    worker_->next = j;
  }
  worker_->cv.notify_all();
  job_ = std::move(j);
}

void BackgroundQuery::cancel() {
  if (!job_) return;
  const std::shared_ptr<Job> j = std::move(job_);
  job_.reset();
  std::unique_lock<std::mutex> l(worker_->m);
  j->dropped = true;
  if (worker_->next == j) {
    worker_->next.reset();
    j->moment.reset();
  }
  if (worker_->running != j) {
    if (j->finished) j->moment.reset();
    return;
  }
  if (j->moment.isValid()) {
    // It runs on the window's attachment: stopped and waited for, and the stop then taken back, so
    // it cannot reach the window's own next call.
    const ReadMoment m = j->moment;
    while (!j->finished) {
      askToStop(*worker_);
      worker_->cv.wait_for(l, std::chrono::milliseconds(2));
    }
    l.unlock();
    m.clearStop();
    return;
  }
  // Stopped without waiting for it: the search that supersedes it shows its first screen at once.
  keepAskingToStop(worker_);
}

bool BackgroundQuery::pending() const {
  if (!job_) return false;
  std::lock_guard<std::mutex> l(worker_->m);
  return !job_->dropped && !job_->delivered && !job_->failedInLine;
}

bool BackgroundQuery::wait() {
  const std::shared_ptr<Job> j = job_;
  if (!j) return false;
  {
    std::unique_lock<std::mutex> l(worker_->m);
    // An older request still running is stopped first (asked again, as it may be between two calls
    // into the engine when first asked).
    while (!j->finished) {
      askToStop(*worker_);
      worker_->cv.wait_for(l, std::chrono::milliseconds(20));
    }
  }
  return deliver(*worker_, j, false);
}

}  // namespace plat
