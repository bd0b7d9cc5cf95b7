#pragma once
// Database users of the test's own on a TestServer, neither the owner nor an administrator, as a
// shop's workstations log in: every table, procedure, function, sequence and exception of the
// database is granted to every user (as a shop's server gives them), and each user is created
// (named after the prefix and this process) and dropped again when the object goes. Such a user
// sees only its own connections in the server's monitoring tables.
//
//   plat::test::OrdinaryUsers users(server->options(), {"NVT_A_", "NVT_B_"});
//   plat::Connection a = plat::Connection::attach(users.options(0));
#include <string>
#include <vector>

#include "platform/db/Connection.h"

namespace plat::test {

class OrdinaryUsers {
 public:
  // `owner`: options of an attachment as the database's owner (TestServer::options()).
  OrdinaryUsers(const ConnectionOptions& owner, const std::vector<std::string>& prefixes);
  ~OrdinaryUsers();  // drops the users (one still attached goes with the server's next start)
  OrdinaryUsers(const OrdinaryUsers&) = delete;
  OrdinaryUsers& operator=(const OrdinaryUsers&) = delete;

  // Options to attach as user i.
  ConnectionOptions options(std::size_t i) const;
  const std::string& name(std::size_t i) const { return names_.at(i); }

 private:
  ConnectionOptions owner_;
  std::vector<std::string> names_;
};

}  // namespace plat::test
