#pragma once
// Whether another workstation's connection is still alive, asked in a way every database user
// gets right (the server's monitoring tables show an ordinary user only its own connections).
//
// A connection with pending work for a document (typed stock moves not yet stored, an invoice
// just made and still open) keeps its row of live connections (CONEXAOVIVA) locked, in a
// transaction it holds open, for as long as any such document remains; the server ends that
// transaction with the connection, however the connection ends. Another workstation asks
// ConexaoEncerrada: it tries to remove that row without waiting; a lock conflict means the
// connection is alive.
//
// The lock is taken before the document's pending work is written, so nobody finds the work
// without it, and let go once the unit that settles the last document is stored.
#include <QString>
#include <cstdint>

namespace plat {
class Connection;
}

// The document a connection keeps its lock for: its kind ("PV" a sales order, "OS" a service
// order, "NF" an outgoing invoice) and key.
struct TDocumentoVivo {
  QString Tipo;
  int Codigo = 0;
  bool Definido() const { return !Tipo.isEmpty() && Codigo > 0; }
};

// The connection keeps its lock (taken now when not held) for the document. Apart from any open
// unit of the connection. Throws DbError when the lock cannot be taken.
void MantemConexaoViva(plat::Connection& Conexao, const TDocumentoVivo& Documento);
// The document no longer needs the lock; when no document of the connection does, it is let go.
// Inside an open unit, once that unit is stored (undone: the document keeps it).
void LiberaConexaoViva(plat::Connection& Conexao, const TDocumentoVivo& Documento);
// True when the connection (another one's CURRENT_CONNECTION) is gone: nobody holds its row of
// live connections, which is removed on the way. False while it holds it.
bool ConexaoEncerrada(plat::Connection& Conexao, std::int64_t OutraConexao);

// This workstation's name as the row carries it (the host name unless set).
QString EstacaoDaConexao();
void DefineEstacaoDaConexao(const QString& Estacao);
