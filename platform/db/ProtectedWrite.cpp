/*
 * Does its checks and the table reservation while scope_ is being initialized, so both come before
 * the TransactionScope starts the transaction that takes the reservation.
 */
#include "platform/db/ProtectedWrite.h"

#include "platform/db/Attachment.h"

namespace plat {

ProtectedWriteUnit::ProtectedWriteUnit(Connection& conn, const std::vector<std::string>& tables)
    : scope_(reserve(conn, tables)) {}

Connection& ProtectedWriteUnit::reserve(Connection& conn, const std::vector<std::string>& tables) {
  if (!conn.attachment() || !conn.attachment()->isOpen()) throw DbError("A conexão com o banco de dados não está aberta");
  // A joined unit starts no transaction, so the reservation would be left for a later one.
  if (conn.inTransaction()) throw DbError("Uma unidade que reserva tabelas não pode entrar numa unidade já aberta");
  // Taken by the transaction the scope starts next.
  conn.attachment()->reserveForNextTransaction(tables);
  return conn;
}

}  // namespace plat
