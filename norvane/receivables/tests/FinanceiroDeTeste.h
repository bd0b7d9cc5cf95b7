#pragma once
// Rows the money registers' tests share: banks, cheques and a sales order header, on the test's own
// database. The sales order header table comes with the sales subsystem; until its script is in the
// schema, a stand-in with the columns the cheque entry reads is created here.
#include <QString>

#include "platform/db/Connection.h"

namespace financeiro_teste {

inline bool TemTabela(plat::Connection& c, const char* Tabela) {
  return c.scalar("SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = :T", {{"T", Tabela}}).asInt() > 0;
}

inline void GaranteTabelaPedidoVenda(plat::Connection& c) {
  if (TemTabela(c, "PEDIDOVENDA")) return;
  c.executeRaw(
      "CREATE TABLE PEDIDOVENDA (CDPEDIDOVENDA INTEGER NOT NULL PRIMARY KEY, CDRECEBIMENTO INTEGER, DATA DATE,"
      " CDCLIENTE INTEGER, CDFORMAPAG INTEGER, EFETIVADO CHAR(1), VALORCDESC NUMERIC(15,2),"
      " VALOREMDINHEIRO NUMERIC(15,2), VALOREMCHEQUE NUMERIC(15,2), VALOREMCARTAO NUMERIC(15,2),"
      " VALOREMNOTA NUMERIC(15,2), VALOREMTROCO NUMERIC(15,2), CHEQUESENCERRADO CHAR(1))");
}

inline void InsereBanco(plat::Connection& c, int Codigo, const char* Nome) {
  c.execute("INSERT INTO BANCO (CDBANCO, DESCRICAO) VALUES (:C, :D)", {{"C", Codigo}, {"D", Nome}});
}

// A cheque of a receipt, in situation 1.
inline void InsereCheque(plat::Connection& c, int Codigo, int Banco, const char* Numero, const char* Alinea = nullptr,
                         int Recebimento = 0, int Situacao = 1) {
  c.execute(
      "INSERT INTO CHEQUE (CDCHEQUE, CDRECEBIMENTO, CDBANCO, AGENCIA, CONTA, NUMERO, EMITENTE, VALOR, CDSITUACAO, ALINEA)"
      " VALUES (:C, :R, :B, '0001', '12345', :N, 'FULANO', 100, :S, :A)",
      {{"C", Codigo},
       {"R", Recebimento ? plat::Value(Recebimento) : plat::Value()},
       {"B", Banco},
       {"N", Numero},
       {"S", Situacao},
       {"A", Alinea ? plat::Value(Alinea) : plat::Value()}});
}

}  // namespace financeiro_teste
