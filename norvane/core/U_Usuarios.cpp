/*
 * Allocates the rows a user needs in USUARIO, FUNCIONARIO and USUARIOSUPERSENHA, working out free
 * keys from the current maximum.
 */
#include "norvane/core/U_Usuarios.h"

#include "platform/db/Connection.h"
#include "platform/db/Statement.h"
#include "platform/db/Transaction.h"

int ProximoCodigoUsuario(plat::Connection& Conexao) {
  // MAX over an empty table is null, which asInt(0) turns into 0; a largest key of 402 gives 603.
  return int(Conexao.scalar("SELECT MAX(CDUSUARIO) FROM USUARIO").asInt(0)) + 201;
}

int CriaFuncionarioDoUsuario(plat::Connection& Conexao, int CdUsuario, const QString& Nome) {
  plat::TransactionScope unidade(Conexao);
  int codigo = CdUsuario;
  // With user 603 and code 603 already held, a largest CDFUNC of 640 gives 641.
  if (!Conexao.scalar("SELECT 1 FROM FUNCIONARIO WHERE CDFUNC = :PCDFUNC", {{"PCDFUNC", codigo}}).isNull())
    codigo = int(Conexao.scalar("SELECT MAX(CDFUNC) FROM FUNCIONARIO").asInt(0)) + 1;
  Conexao.execute("INSERT INTO FUNCIONARIO (CDFUNC, NOME) VALUES (:PCDFUNC, :PNOME)",
                  {{"PCDFUNC", codigo}, {"PNOME", Nome}});
  Conexao.execute("UPDATE USUARIO SET CDFUNC = :PCDFUNC WHERE CDUSUARIO = :PCDUSUARIO",
                  {{"PCDFUNC", codigo}, {"PCDUSUARIO", CdUsuario}});
  unidade.commit();
  return codigo;
}

int CriaPermissoesSuperSenha(plat::Connection& Conexao, int CdUsuario, const QString& Permite) {
  // NOT EXISTS lets this run again for the same user: rows already there keep their PERMITE, and a
  // repeated call returns 0.
  const plat::ExecResult r = Conexao.execute(
      "INSERT INTO USUARIOSUPERSENHA (CDUSUARIO, CDACAO, PERMITE) "
      "SELECT :PCDUSUARIO, A.CDACAO, :PPERMITE FROM ACAOSUPERSENHA A WHERE A.ATIVO = 'S' "
      "AND NOT EXISTS (SELECT 1 FROM USUARIOSUPERSENHA U WHERE U.CDUSUARIO = :PCDUSUARIO AND U.CDACAO = A.CDACAO) "
      "ORDER BY A.CDACAO",
      {{"PCDUSUARIO", CdUsuario}, {"PPERMITE", Permite}});
  return int(r.rowsAffected);
}
