/*
 * Opens Firebird databases and sends SQL to them through one Attachment object shared with the
 * prepared statements. Attaching and creating take the same path: the location is classified, a
 * parameter block is built, and the resulting handles go into the Attachment. The one-shot helpers
 * build on each other, from scalar down through queryOne to prepare, so the open check in prepare
 * guards them too. Raw DDL skips the statement object and runs directly on the attachment handle.
 * Closing acts on the shared Attachment itself, so it also reaches statements that still hold it.
 */
#include "platform/db/Connection.h"

#include <ibase.h>

#include <cctype>

#include "platform/db/Attachment.h"
#include "platform/db/FbApi.h"
#include "platform/db/PreparedStatement.h"
#include "platform/db/Statement.h"

namespace plat {

using namespace Firebird;

// The text before the first colon decides. "srv/3050:/d/x.fdb" has the prefix "srv/3050" and is a
// server; "C:\x.fdb" has a one-letter prefix followed by a backslash and is embedded. A host named
// by one letter and followed by a slash path, "h:/d/x.fdb", is therefore taken as a drive, while
// "h:x.fdb" goes to a server.
LocationKind locationKind(std::string_view location) {
  std::size_t colon = location.find(':');
  if (colon == std::string_view::npos || colon == 0) return LocationKind::Embedded;
  std::string_view prefix = location.substr(0, colon);
  if (prefix.size() == 1 && std::isalpha(static_cast<unsigned char>(prefix[0])) &&
      (location.size() == 2 || location[2] == '\\' || location[2] == '/'))
    return LocationKind::Embedded;  // a drive letter
  // prefix.front() needs a non-empty prefix, which the colon == 0 test above ensures.
  if (prefix.front() == '/' || prefix.front() == '.' || prefix.find('\\') != std::string_view::npos)
    return LocationKind::Embedded;  // a path that happens to hold a colon
  return LocationKind::Server;
}

namespace {

std::vector<unsigned char> buildDpb(const ConnectionOptions& o, LocationKind kind, bool create, int pageSize) {
  detail::FbStatus st;
  IXpbBuilder* b = detail::util()->getXpbBuilder(&st, IXpbBuilder::DPB, nullptr, 0);
  // Empty credentials are left out of the block, not sent as empty strings.
  if (!o.user.empty()) b->insertString(&st, isc_dpb_user_name, o.user.c_str());
  if (!o.password.empty()) b->insertString(&st, isc_dpb_password, o.password.c_str());
  if (!o.role.empty()) b->insertString(&st, isc_dpb_sql_role_name, o.role.c_str());
  b->insertString(&st, isc_dpb_lc_ctype, "UTF8");
  b->insertInt(&st, isc_dpb_sql_dialect, 3);
  // Limits the client to the in-process engine, so a plain path is not tried through the other
  // providers.
  if (kind == LocationKind::Embedded) b->insertString(&st, isc_dpb_config, "Providers=Engine12");
  // Properties of a new database; on attach pageSize is 0 and is not read.
  if (create) {
    b->insertString(&st, isc_dpb_set_db_charset, "ISO8859_1");
    b->insertInt(&st, isc_dpb_page_size, pageSize);
  }
  // Without a value the database keeps the setting it already has.
  if (o.forcedWrites) b->insertInt(&st, isc_dpb_force_write, *o.forcedWrites ? 1 : 0);
  // The buffer belongs to the builder, so it is copied before dispose().
  std::vector<unsigned char> out(b->getBuffer(&st), b->getBuffer(&st) + b->getBufferLength(&st));
  b->dispose();
  return out;
}

std::shared_ptr<detail::Attachment> openAttachment(const ConnectionOptions& o, bool create, int pageSize) {
  if (o.location.empty()) throw DbError("Local do banco de dados não informado");
  LocationKind kind = locationKind(o.location);
  // The inner catch gives the provider back first; guarded then turns the rethrown Firebird error
  // into a DbError. On success the Attachment receives both pointers.
  return detail::guarded([&] {
    detail::FbStatus st;
    IProvider* prov = detail::master()->getDispatcher();
    std::vector<unsigned char> dpb = buildDpb(o, kind, create, pageSize);
    IAttachment* att = nullptr;
    try {
      att = create ? prov->createDatabase(&st, o.location.c_str(), unsigned(dpb.size()), dpb.data())
                   : prov->attachDatabase(&st, o.location.c_str(), unsigned(dpb.size()), dpb.data());
    } catch (...) {
      prov->release();
      throw;
    }
    return std::make_shared<detail::Attachment>(prov, att, o, kind);
  });
}

}  // namespace

Connection::Connection() = default;
Connection::Connection(std::shared_ptr<detail::Attachment> att) : att_(std::move(att)) {}
Connection::Connection(Connection&&) noexcept = default;
Connection& Connection::operator=(Connection&& o) noexcept {
  // Without this test a self-assignment would close the connection and then move from an empty
  // pointer.
  if (this != &o) {
    close();
    att_ = std::move(o.att_);
  }
  return *this;
}
Connection::~Connection() { close(); }

Connection Connection::attach(const ConnectionOptions& options) { return Connection(openAttachment(options, false, 0)); }

Connection Connection::create(const ConnectionOptions& options, int pageSize) {
  return Connection(openAttachment(options, true, pageSize));
}

bool Connection::isOpen() const { return att_ && att_->isOpen(); }

void Connection::close() {
  // Resetting the pointer alone would not be enough: prepared statements share the Attachment and
  // would keep it alive. A second call, or one on a moved-from object, finds no pointer and does
  // nothing.
  if (att_) {
    att_->close();
    att_.reset();
  }
}

const ConnectionOptions& Connection::options() const {
  // Gives a connection that is not open a valid reference to default options.
  static const ConnectionOptions none;
  return att_ ? att_->options() : none;
}

// Embedded is also the answer when nothing is attached, so it does not prove that a database is
// open.
LocationKind Connection::kind() const { return att_ ? att_->kind() : LocationKind::Embedded; }

Statement Connection::prepare(std::string_view sql) {
  if (!isOpen()) throw DbError("A conexão com o banco de dados não está aberta");
  // The last argument is the raw flag: false asks for the :NAME translation, true in prepareRaw
  // leaves the text alone.
  return Statement(std::make_shared<detail::PreparedStatement>(att_, sql, false));
}

Statement Connection::prepareRaw(std::string_view sql) {
  if (!isOpen()) throw DbError("A conexão com o banco de dados não está aberta");
  return Statement(std::make_shared<detail::PreparedStatement>(att_, sql, true));
}

ExecResult Connection::execute(std::string_view sql, const Params& params) {
  Statement st = prepare(sql);
  st.set(params);
  return st.execute();
}

std::vector<Record> Connection::query(std::string_view sql, const Params& params) {
  Statement st = prepare(sql);
  st.set(params);
  return st.fetchAll();
}

std::optional<Record> Connection::queryOne(std::string_view sql, const Params& params) {
  Statement st = prepare(sql);
  st.set(params);
  ResultSet rs = st.open();
  if (!rs.next()) return std::nullopt;
  // The values are moved out of the result set before it closes; closing ends the statement's own
  // transaction when no scope is open.
  Record r(rs.columnsPtr(), rs.takeValues());
  rs.close();
  return r;
}

Value Connection::scalar(std::string_view sql, const Params& params) {
  std::optional<Record> r = queryOne(sql, params);
  // A missing row and a NULL in the first column look the same to the caller; use queryOne to tell
  // them apart.
  if (!r || r->empty()) return Value();
  return (*r)[0];
}

void Connection::executeRaw(std::string_view sql) {
  if (!isOpen()) throw DbError("A conexão com o banco de dados não está aberta");
  // DDL goes through execute immediate: no statement handle is kept.
  std::string text(sql);
  att_->run([&](ITransaction* tra) {
    detail::FbStatus st;
    // Length 0 tells the API to read up to the terminating zero, which a string_view does not
    // promise; hence the copy into a std::string.
    att_->handle()->execute(&st, tra, 0, text.c_str(), SQL_DIALECT_V6, nullptr, nullptr, nullptr, nullptr);
  });
}

bool Connection::inTransaction() const { return att_ && att_->ambient() != nullptr; }

std::string Connection::serverVersion() {
  return scalar("SELECT RDB$GET_CONTEXT('SYSTEM', 'ENGINE_VERSION') FROM RDB$DATABASE").asStdString();
}

}  // namespace plat
