#pragma once
// How many rows of a table this attachment has read in natural order (not through an index), from
// its table statistics: a search that should be served by an index reads none.
//
//   const auto antes = plat::test::SequentialReads(db, "PRODUTO");
//   picker.Search("12");
//   EXPECT_EQ(plat::test::SequentialReads(db, "PRODUTO"), antes);
#include <cstdint>
#include <string>

#include "platform/db/Connection.h"

namespace plat::test {

inline std::int64_t SequentialReads(Connection& c, const std::string& Table) {
  return c.scalar("SELECT COALESCE(SUM(R.MON$RECORD_SEQ_READS), 0) FROM MON$ATTACHMENTS A"
                  " JOIN MON$TABLE_STATS T ON T.MON$STAT_ID = A.MON$STAT_ID"
                  " JOIN MON$RECORD_STATS R ON R.MON$STAT_ID = T.MON$RECORD_STAT_ID"
                  " WHERE A.MON$ATTACHMENT_ID = CURRENT_CONNECTION AND T.MON$TABLE_NAME = :T",
                  {{"T", Table}})
      .asInt();
}

}  // namespace plat::test
