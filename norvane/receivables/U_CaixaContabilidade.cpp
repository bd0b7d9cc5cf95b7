/*
 * Derives the balances of the accountant's journal from its own stored rows and keeps the print
 * page counter. Both balance functions rest on one order, date then key, and take the last earlier
 * SALDO as the opening figure, so that figure must already be right when a recalculation starts.
 */
#include "norvane/receivables/U_CaixaContabilidade.h"

#include "platform/db/Connection.h"
#include "platform/db/Statement.h"

plat::Decimal SaldoAnteriorCxContabil(plat::Connection& Conexao, const QDate& Data) {
  return Conexao
      .scalar("SELECT FIRST 1 SALDO FROM CAIXACONTABILIDADE WHERE DTMOVIMENTO < :D"
              " ORDER BY DTMOVIMENTO DESC, CDCAIXACONTABILIDADE DESC",
              {{"D", Data}})
      .asDecimal();
}

int RecalculaSaldosCxContabil(plat::Connection& Conexao, const QDate& Data, int Chave) {
  const plat::Params p{{"D", Data}, {"K", Chave}};
  plat::Decimal saldo = Conexao
                            .scalar("SELECT FIRST 1 SALDO FROM CAIXACONTABILIDADE WHERE DTMOVIMENTO < :D"
                                    " OR (DTMOVIMENTO = :D AND CDCAIXACONTABILIDADE < :K)"
                                    " ORDER BY DTMOVIMENTO DESC, CDCAIXACONTABILIDADE DESC",
                                    p)
                            .asDecimal();
  const std::vector<plat::Record> linhas = Conexao.query(
      "SELECT CDCAIXACONTABILIDADE, ENTRADASDEBITO, SAIDASCREDITO, SALDO FROM CAIXACONTABILIDADE"
      " WHERE DTMOVIMENTO > :D OR (DTMOVIMENTO = :D AND CDCAIXACONTABILIDADE >= :K)"
      " ORDER BY DTMOVIMENTO, CDCAIXACONTABILIDADE",
      p);
  plat::Statement grava = Conexao.prepare("UPDATE CAIXACONTABILIDADE SET SALDO = :S WHERE CDCAIXACONTABILIDADE = :C");
  int gravadas = 0;
  for (const plat::Record& l : linhas) {
    // Debit entries add and credit exits subtract: from 100.00, a line with 30.00 in
    // ENTRADASDEBITO and 50.00 in SAIDASCREDITO leaves 80.00.
    saldo = saldo - l["SAIDASCREDITO"].asDecimal() + l["ENTRADASDEBITO"].asDecimal();
    // A null SALDO is written even when the computed balance is 0; a skipped line still carries
    // its balance to the next one.
    if (!l["SALDO"].isNull() && l["SALDO"].asDecimal() == saldo) continue;
    grava.set("S", saldo).set("C", l["CDCAIXACONTABILIDADE"]).execute();
    ++gravadas;
  }
  return gravadas;
}

void AvancaPaginaCxContabil(plat::Connection& Conexao, int Pagina) {
  Conexao.execute(
      "UPDATE CONFIGURACAO SET NUMPGCAIXACONTABIL = :P WHERE COALESCE(NUMPGCAIXACONTABIL, 0) < :P",
      {{"P", Pagina}});
}
