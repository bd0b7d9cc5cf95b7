#include "platform/db/BackgroundQuery.h"

#include <ibase.h>

#include <QCoreApplication>
#include <QMetaObject>
#include <QtGlobal>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <stdexcept>
#include <thread>

#include "platform/db/Attachment.h"
#include "platform/db/FbApi.h"
#include "platform/db/Statement.h"

namespace plat {

struct BackgroundQuery::Job {
  std::mutex m;
  std::condition_variable cv;
  bool finished = false;   // the worker is done (with a row or a failure)
  bool ok = false;
  bool dropped = false;    // superseded or cancelled: its row is never handed over
  bool delivered = false;  // `done` has run
  Record row;
  // The worker's attachment while its statement may run (guarded by m), to cancel it.
  std::shared_ptr<detail::Attachment> att;
  std::thread thread;
  // Touched in the GUI thread only.
  QPointer<QObject> context;
  Done done;
};

namespace {

using Job = BackgroundQuery::Job;

// In the GUI thread: the row to `done`, once, unless the request was dropped or its context is gone.
bool deliver(const std::shared_ptr<Job>& j) {
  BackgroundQuery::Done d;
  Record row;
  {
    std::lock_guard<std::mutex> l(j->m);
    if (!j->ok || j->dropped) return false;
    if (j->delivered) return true;
    j->delivered = true;
    d = std::move(j->done);
    row = j->row;
  }
  if (j->context && d) d(row);
  return true;
}

void run(const std::shared_ptr<Job>& j, const ConnectionOptions& options, const std::string& sql, const Params& params) {
  Connection c;
  std::string erro;
  Record row;
  bool ok = false;
  try {
    c = Connection::attach(options);
    {
      std::lock_guard<std::mutex> l(j->m);
      if (!j->dropped) j->att = c.attachment();
    }
    if (j->att) {
      Statement st = c.prepare(sql);
      st.set(params);
      {
        std::lock_guard<std::mutex> l(j->m);
        if (j->dropped) throw std::runtime_error("superseded");
      }
      ResultSet rs = st.openReadOnly();
      if (rs.next()) row = rs.record();
      rs.close();
      ok = true;
    }
  } catch (const std::exception& e) {
    erro = e.what();
  }
  bool dropped;
  {
    std::lock_guard<std::mutex> l(j->m);
    j->att.reset();
    dropped = j->dropped;
  }
  c.close();
  {
    std::lock_guard<std::mutex> l(j->m);
    j->ok = ok;
    j->row = std::move(row);
    j->finished = true;
  }
  j->cv.notify_all();
  if (!ok && !dropped) qWarning("Consulta em segundo plano não concluída: %s", erro.c_str());
  if (ok && !dropped) {
    if (QCoreApplication* app = QCoreApplication::instance())
      QMetaObject::invokeMethod(app, [j] { deliver(j); }, Qt::QueuedConnection);
  }
}

// With j->m held: asks the engine to stop the job's statement (if it runs now); true once the
// worker is done.
bool stop(const std::shared_ptr<Job>& j) {
  j->dropped = true;
  if (j->finished) return true;
  if (j->att && j->att->isOpen()) {
    try {
      detail::FbStatus st;
      j->att->handle()->cancelOperation(&st, fb_cancel_raise);
    } catch (...) {
      // Nothing running at this moment: asked again later.
    }
  }
  return false;
}

}  // namespace

BackgroundQuery::BackgroundQuery() = default;

BackgroundQuery::~BackgroundQuery() {
  cancel();
  // Every request still running stopped and its thread ended: none outlives its owner. The engine
  // stops a statement with an error; asked again until the worker is done, as a request may only be
  // attaching or about to execute when first asked.
  for (const std::shared_ptr<Job>& j : retired_) {
    std::unique_lock<std::mutex> l(j->m);
    while (!stop(j)) j->cv.wait_for(l, std::chrono::milliseconds(20));
    l.unlock();
    if (j->thread.joinable()) j->thread.join();
  }
}

void BackgroundQuery::start(const ConnectionOptions& options, std::string sql, Params params, QObject* context,
                            Done done) {
  cancel();
  auto j = std::make_shared<Job>();
  j->context = context;
  j->done = std::move(done);
  j->thread = std::thread([j, options, sql = std::move(sql), params = std::move(params)] { run(j, options, sql, params); });
  job_ = std::move(j);
}

void BackgroundQuery::cancel() {
  if (job_) {
    // Stopped without waiting for it (the search that supersedes it shows its first screen at once);
    // its thread is ended later.
    std::unique_lock<std::mutex> l(job_->m);
    stop(job_);
    l.unlock();
    retired_.push_back(std::move(job_));
    job_.reset();
  }
  // The threads of those done ended; the others asked again to stop.
  std::erase_if(retired_, [](const std::shared_ptr<Job>& j) {
    std::unique_lock<std::mutex> l(j->m);
    if (!stop(j)) return false;
    l.unlock();
    if (j->thread.joinable()) j->thread.join();
    return true;
  });
}

bool BackgroundQuery::pending() const {
  if (!job_) return false;
  std::lock_guard<std::mutex> l(job_->m);
  return !job_->dropped && !job_->delivered && (!job_->finished || job_->ok);
}

bool BackgroundQuery::wait() {
  const std::shared_ptr<Job> j = job_;
  if (!j) return false;
  {
    std::unique_lock<std::mutex> l(j->m);
    j->cv.wait(l, [&] { return j->finished; });
  }
  if (j->thread.joinable()) j->thread.join();
  return deliver(j);
}

}  // namespace plat
