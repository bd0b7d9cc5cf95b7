/*
 * Each database attachment has one entry in a process-wide map, holding its row lock and the set
 * of documents that need it. MantemConexaoViva stores and locks the row before adding a document;
 * LiberaConexaoViva removes the document, at once or when the open unit ends, and releases the
 * lock with the last one. ConexaoEncerrada does not use the map: it tests another connection's row
 * in the database.
 */
#include "norvane/core/U_ConexaoViva.h"

#include <map>
#include <set>
#include <utility>
#include <vector>

#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/HeldLock.h"
#include "platform/db/Transaction.h"
#include "platform/sys/HostInfo.h"

namespace {

QString& Estacao() {
  static QString estacao = plat::HostName().left(60);
  return estacao;
}

// A connection's lock and the documents that keep it.
struct TConexaoViva {
  plat::HeldLock Trava;
  std::set<std::pair<QString, int>> Documentos;
  std::vector<plat::UnitEndHook> Liberacoes;  // the settling units not yet ended
};

// Entries are not erased: a released one stays with its lock not held, and the next
// MantemConexaoViva takes the lock again through it.
std::map<const void*, TConexaoViva>& ConexoesVivas() {
  static std::map<const void*, TConexaoViva> vivas;
  return vivas;
}

}  // namespace

QString EstacaoDaConexao() { return Estacao(); }
void DefineEstacaoDaConexao(const QString& E) { Estacao() = E.left(60); }

void MantemConexaoViva(plat::Connection& c, const TDocumentoVivo& Documento) {
  TConexaoViva& v = ConexoesVivas()[c.attachment().get()];
  if (!v.Trava.held()) {
    // Documents left from a lock no longer held must not keep the new one.
    v.Documentos.clear();
    v.Liberacoes.clear();
    // The row stored first, so that the others see it, then locked; a workstation that took it
    // for a gone connection's and removed it meanwhile makes it be written again.
    bool travada = false;
    // A hold that reaches no row means it vanished between the two statements, so both are
    // repeated, five times at most.
    for (int tentativa = 0; tentativa < 5 && !travada; ++tentativa) {
      plat::ExecuteWithoutWaiting(c,
                                  "UPDATE OR INSERT INTO CONEXAOVIVA (CONEXAO, ESTACAO, MOMENTO) VALUES "
                                  "(CURRENT_CONNECTION, :E, CURRENT_TIMESTAMP) MATCHING (CONEXAO)",
                                  {{"E", Estacao()}});
      travada =
          v.Trava.hold(c, "UPDATE CONEXAOVIVA SET ESTACAO = ESTACAO WHERE CONEXAO = CURRENT_CONNECTION") == 1;
    }
    if (!travada) {
      v.Trava.release();
      throw plat::DbError("Não foi possível registrar esta estação entre as conexões ativas; tente novamente.");
    }
  }
  if (Documento.Definido()) v.Documentos.emplace(Documento.Tipo, Documento.Codigo);
}

void LiberaConexaoViva(plat::Connection& c, const TDocumentoVivo& Documento) {
  const void* conexao = c.attachment().get();
  auto it = ConexoesVivas().find(conexao);
  if (it == ConexoesVivas().end() || !it->second.Trava.held()) return;
  // This may run long after the call returns, so it captures the map key and a copy of the
  // document and looks the entry up again.
  auto liberado = [conexao, documento = std::make_pair(Documento.Tipo, Documento.Codigo)] {
    auto v = ConexoesVivas().find(conexao);
    if (v == ConexoesVivas().end()) return;
    v->second.Documentos.erase(documento);
    if (v->second.Documentos.empty()) v->second.Trava.release();
  };
  if (!c.inTransaction()) {
    liberado();
    return;
  }
  TConexaoViva& v = it->second;
  // Hooks of ended units are dropped here, so the list does not grow with every settled document.
  std::erase_if(v.Liberacoes, [](const plat::UnitEndHook& h) { return !h.active(); });
  plat::TransactionScope parte(c);  // the unit that settles the document
  // The empty second callback serves an undone unit: the document stays in the set and the lock
  // stays held.
  v.Liberacoes.push_back(parte.onUnitEnd(liberado, [] {}));
  parte.commit();
}

bool ConexaoEncerrada(plat::Connection& c, std::int64_t OutraConexao) {
  return plat::ExecuteWithoutWaiting(c, "DELETE FROM CONEXAOVIVA WHERE CONEXAO = :C", {{"C", OutraConexao}});
}
