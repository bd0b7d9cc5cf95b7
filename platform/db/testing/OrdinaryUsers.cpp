/*
 * Creates one login per prefix over a short-lived owner connection, hands out attachment options
 * for each, and drops the logins at the end. The constructor grants rights to PUBLIC before it
 * creates the logins, so they need no grants of their own. names_ ties the steps together:
 * options() picks from it by index and the destructor walks it.
 */
#include "platform/db/testing/OrdinaryUsers.h"

#include <unistd.h>

#include "platform/db/DbError.h"

namespace plat::test {

namespace {
const char* const kPassword = "estacao7";
}

OrdinaryUsers::OrdinaryUsers(const ConnectionOptions& owner, const std::vector<std::string>& prefixes) : owner_(owner) {
  Connection dono = Connection::attach(owner_);
  // Covers only the objects that exist now; a table created later needs its own grant. The quotes
  // keep mixed-case names working.
  dono.executeRaw(
      "EXECUTE BLOCK AS DECLARE N VARCHAR(63); BEGIN "
      "FOR SELECT TRIM(RDB$RELATION_NAME) FROM RDB$RELATIONS WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 INTO :N DO "
      "EXECUTE STATEMENT 'GRANT ALL ON \"' || N || '\" TO PUBLIC'; "
      "FOR SELECT TRIM(RDB$PROCEDURE_NAME) FROM RDB$PROCEDURES WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 INTO :N DO "
      "EXECUTE STATEMENT 'GRANT EXECUTE ON PROCEDURE \"' || N || '\" TO PUBLIC'; "
      "FOR SELECT TRIM(RDB$FUNCTION_NAME) FROM RDB$FUNCTIONS WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 INTO :N DO "
      "EXECUTE STATEMENT 'GRANT EXECUTE ON FUNCTION \"' || N || '\" TO PUBLIC'; "
      "FOR SELECT TRIM(RDB$GENERATOR_NAME) FROM RDB$GENERATORS WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 INTO :N DO "
      "EXECUTE STATEMENT 'GRANT USAGE ON SEQUENCE \"' || N || '\" TO PUBLIC'; "
      "FOR SELECT TRIM(RDB$EXCEPTION_NAME) FROM RDB$EXCEPTIONS WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 INTO :N DO "
      "EXECUTE STATEMENT 'GRANT USAGE ON EXCEPTION \"' || N || '\" TO PUBLIC'; END");
  // Keeps programs running at once apart: prefix NVT_A_ in process 4321 gives NVT_A_4321.
  const std::string suffix = std::to_string(getpid());
  for (const std::string& p : prefixes) {
    const std::string user = p + suffix;
    try {
      dono.executeRaw("DROP USER " + user);
    } catch (const DbError&) {
      // not there: the usual case
    }
    dono.executeRaw("CREATE USER " + user + " PASSWORD '" + kPassword + "'");
    // Recorded only after CREATE USER succeeds, in the order of prefixes, so index i means
    // prefixes[i].
    names_.push_back(user);
  }
}

OrdinaryUsers::~OrdinaryUsers() {
  try {
    Connection dono = Connection::attach(owner_);
    for (const std::string& u : names_) {
      try {
        dono.executeRaw("DROP USER " + u);
      } catch (const DbError&) {
        // a user still attached is dropped with the server's next start of the test
      }
    }
  } catch (const std::exception&) {
    // the server is gone already: its users went with it
  }
}

ConnectionOptions OrdinaryUsers::options(std::size_t i) const {
  ConnectionOptions o = owner_;
  o.user = names_.at(i);
  o.password = kPassword;
  return o;
}

}  // namespace plat::test
