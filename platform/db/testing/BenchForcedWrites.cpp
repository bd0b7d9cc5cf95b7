// Linked into every benchmark program: its databases have forced writes on (see ForcedWrites.h).
#include "platform/db/testing/ForcedWrites.h"

namespace {

const bool forcedWritesOn = [] {
  plat::test::setForcedWritesForNewDatabases(true);
  return true;
}();

}  // namespace
