#pragma once
// How many transactions an operation starts, as a benchmark reports it: each one of them commits,
// and with forced writes on every commit waits for the disk.
//
//   plat::test::TransactionCount conta(db);
//   window.Save();
//   state.counters["transacoes"] = conta.started();
#include <cstdint>

#include "platform/db/Connection.h"

namespace plat::test {

class TransactionCount {
 public:
  explicit TransactionCount(Connection& c) : c_(c), before_(next()) {}
  // The transactions started since construction, less the one that asks.
  std::int64_t started() { return next() - before_ - 1; }

 private:
  std::int64_t next() { return c_.scalar("SELECT MON$NEXT_TRANSACTION FROM MON$DATABASE").asInt(); }
  Connection& c_;
  std::int64_t before_;
};

}  // namespace plat::test
