/*
 * Fetches the Firebird client's master and utility interfaces once per process and converts failed
 * statuses into DbError.
 */
#include "platform/db/FbApi.h"

#include <ibase.h>

#include <vector>

namespace plat::detail {

Firebird::IMaster* master() {
  static Firebird::IMaster* m = Firebird::fb_get_master_interface();
  return m;
}

Firebird::IUtil* util() {
  static Firebird::IUtil* u = master()->getUtilInterface();
  return u;
}

DbError toDbError(const Firebird::IStatus* status) {
  const intptr_t* v = status->getErrors();
  std::vector<std::intptr_t> codes;
  // The vector carries no count, so each argument must be skipped by its own width: a cstring
  // holds a length and a pointer, two slots. A wrong step would read data as a tag.
  for (const intptr_t* p = v; *p != isc_arg_end;) {
    intptr_t kind = *p++;
    switch (kind) {
      case isc_arg_gds: codes.push_back(*p++); break;
      case isc_arg_cstring: p += 2; break;
      default: ++p; break;  // string, number, interpreted, sql_state, warning...: one argument
    }
  }
  char buf[2048];
  unsigned len = util()->formatStatus(buf, sizeof buf - 1, const_cast<Firebird::IStatus*>(status));
  buf[len < sizeof buf ? len : sizeof buf - 1] = 0;
  std::string text(buf);
  while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
  // The status vector's lines become one message: "first line\nsecond line" stays readable.
  int sqlcode = int(isc_sqlcode(v));
  return DbError(text, sqlcode, std::move(codes));
}

}  // namespace plat::detail
