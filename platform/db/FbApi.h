#pragma once
// Internal to the database layer: access to the Firebird OO API, its status objects and the
// conversion of its errors into DbError.
#include <firebird/Interface.h>

#include <string>

#include "platform/db/DbError.h"

namespace plat::detail {

Firebird::IMaster* master();
Firebird::IUtil* util();

// A status object for API calls that throw Firebird::FbException on error.
class FbStatus {
 public:
  FbStatus() : status_(master()->getStatus()), wrapper_(status_) {}
  ~FbStatus() { status_->dispose(); }
  FbStatus(const FbStatus&) = delete;
  FbStatus& operator=(const FbStatus&) = delete;
  Firebird::ThrowStatusWrapper* operator&() { return &wrapper_; }  // NOLINT: reads like the API examples
  Firebird::ThrowStatusWrapper* get() { return &wrapper_; }

 private:
  Firebird::IStatus* status_;
  Firebird::ThrowStatusWrapper wrapper_;
};

// The server's status as a DbError: its formatted text, SQLCODE and GDS codes.
DbError toDbError(const Firebird::IStatus* status);
inline DbError toDbError(const Firebird::FbException& e) { return toDbError(e.getStatus()); }

// Runs f, turning Firebird exceptions into DbError.
template <class F>
decltype(auto) guarded(F&& f) {
  try {
    return f();
  } catch (const Firebird::FbException& e) {
    throw toDbError(e);
  }
}

// Releases an interface pointer (statements, result sets, blobs, metadata) at scope end.
template <class T>
struct FbRelease {
  void operator()(T* p) const {
    if (p) p->release();
  }
};

}  // namespace plat::detail
