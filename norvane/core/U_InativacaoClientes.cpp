#include "norvane/core/U_InativacaoClientes.h"

#include <QtGlobal>

#include <future>
#include <mutex>

#include "platform/db/Transaction.h"

namespace {

std::mutex emCurso;
std::future<void> tarefa;  // guarded by emCurso

}  // namespace

int InativaClientesSemMovimento(plat::Connection& Conexao, const QDate& Hoje, int Dias) {
  plat::TransactionScope unidade(Conexao);
  std::int64_t alterados = 0;
  if (Dias > 0)
    alterados = Conexao
                    .execute("UPDATE CLIENTE SET SITUACAO = 'INATIVO' WHERE DTULTIMOMOV < :PDATA_LIMITE "
                             "AND (SITUACAO IS NULL OR SITUACAO <> 'INATIVO')",
                             {{"PDATA_LIMITE", Hoje.addDays(-Dias)}})
                    .rowsAffected;
  // The configuration row is locked only for this last short moment.
  const std::int64_t dia = Conexao
                               .execute("UPDATE CONFIGURACAO SET DT_TRANZACOES_AUTO_INICIO_SIST = :PHOJE "
                                        "WHERE DT_TRANZACOES_AUTO_INICIO_SIST IS NULL "
                                        "OR DT_TRANZACOES_AUTO_INICIO_SIST < :PHOJE",
                                        {{"PHOJE", Hoje}})
                               .rowsAffected;
  if (dia == 0) {
    unidade.rollback();
    return -1;
  }
  unidade.commit();
  return int(alterados);
}

void InativaClientesEmSegundoPlano(const plat::ConnectionOptions& Opcoes, const QDate& Hoje, int Dias) {
  std::lock_guard<std::mutex> trava(emCurso);
  if (tarefa.valid()) tarefa.wait();
  tarefa = std::async(std::launch::async, [Opcoes, Hoje, Dias] {
    try {
      plat::Connection c = plat::Connection::attach(Opcoes);
      InativaClientesSemMovimento(c, Hoje, Dias);
    } catch (const std::exception& e) {
      // Another workstation doing the same at the same moment, or the database going away: the
      // next start of the day that finds it not done does it.
      qWarning("Inativação de clientes não concluída: %s", e.what());
    }
  });
}

void AguardaInativacaoClientes() {
  std::lock_guard<std::mutex> trava(emCurso);
  if (tarefa.valid()) tarefa.get();
}
