/*
 * Stores the collection situation of duplicates and posts an increase of their expenses to
 * MOVIMENTO. Both writers run inside retryOnUpdateConflict, so their lambdas may run more than
 * once and should do nothing but database work through the connection they receive.
 * AlteraSituacaoDuplicata settles the expense account first, then updates the duplicate under a
 * check of its old expenses, and inserts the two movement rows last. Messages are shown outside
 * the unit.
 */
#include "norvane/receivables/U_SituacaoDuplicatas.h"

#include "norvane/receivables/U_CaixaDiario.h"
#include "norvane/receivables/U_LancamentosCaixa.h"
#include "norvane/receivables/U_RotinasFinanceiras.h"
#include "platform/db/Connection.h"
#include "platform/db/Statement.h"
#include "platform/db/Transaction.h"
#include "platform/sys/Clock.h"
#include "platform/ui/Dialogs.h"

namespace {

// Carries a failed check out of the lambda, so the unit ends by exception instead of completing;
// the catch in AlteraSituacaoDuplicata turns it into the result Alterado.
struct DuplicataAlterada {};

}  // namespace

QDate DataSituacaoCaixa(plat::Connection& Conexao, const QDate& Desejada) {
  if (const auto aberto = CaixaAberto(Conexao)) return *aberto;
  return Desejada;
}

void AlteraParaVencidas(plat::Connection& Conexao, const std::vector<int>& Duplicatas, const QDate& Data) {
  plat::retryOnUpdateConflict(Conexao, 3, [&](plat::Connection& c) {
    plat::Statement altera =
        c.prepare("UPDATE DUPLICATADAFATURA SET CDSITUACAO = :S, DTSITUACAO = :D WHERE CDDUPLICATADAFATURA = :C");
    // Situation and date are bound once and stay set between executions; only the key changes in
    // the loop.
    altera.set("S", SituacaoVencida).set("D", Data);
    for (int cd : Duplicatas) altera.set("C", cd).execute();
  });
}

TResultadoSituacao AlteraSituacaoDuplicata(plat::Connection& Conexao, const TAlteracaoSituacao& A) {
  const plat::Decimal aumento = A.Aumento();
  int conta = 0;
  // The account is needed only for a posting, so a change that keeps or lowers the expenses goes
  // through even when no account carries 'DC'.
  if (aumento.sign() > 0) {
    conta = NumContaFixa(Conexao, QStringLiteral("DC"));
    if (conta <= 0) {
      plat::ShowError(MensagemSemContaFixa(QStringLiteral("DC")));
      return TResultadoSituacao::SemContaDespesa;
    }
  }
  try {
    plat::retryOnUpdateConflict(Conexao, 3, [&](plat::Connection& c) {
      // The old expenses in the WHERE are the concurrency check, with null counted as 0. FALTA
      // moves by the difference rather than being set: expenses going from 10,00 + 0,00 to 15,00 +
      // 5,00 add 10,00 to whatever FALTA holds now.
      const auto r = c.execute(
          "UPDATE DUPLICATADAFATURA SET CDSITUACAO = :S, DTSITUACAO = :DT, DESPCARTORIO = :D1, OUTRASDESPAS = :O1,"
          " FALTA = COALESCE(FALTA, 0) + :AUMENTO WHERE CDDUPLICATADAFATURA = :C"
          " AND COALESCE(DESPCARTORIO, 0) = :D0 AND COALESCE(OUTRASDESPAS, 0) = :O0",
          {{"S", A.CdSituacao},
           {"DT", A.DataSituacao},
           {"D1", A.DespCartorio},
           {"O1", A.OutrasDesp},
           {"AUMENTO", aumento},
           {"C", A.CdDuplicata},
           {"D0", A.DespCartorioAnterior},
           {"O0", A.OutrasDespAnterior}});
      // No row matches when the expenses differ from those read, or when the duplicate no longer
      // exists.
      if (r.rowsAffected != 1) throw DuplicataAlterada{};
      if (aumento.sign() <= 0) return;
      const QDate data = DataSituacaoCaixa(c, plat::Clock::Date());
      plat::Statement mov = c.prepare(
          "INSERT INTO MOVIMENTO (NUMCONTA, DTMOVIMENTO, DESCRICAO, VALOR, TIPO) VALUES (:NUMCONTA, :DATA,"
          " 'DESP CARTORARIA', :VALOR, :TIPO)");
      mov.set({{"NUMCONTA", conta}, {"DATA", data}, {"VALOR", aumento}, {"TIPO", "D"}}).execute();
      // Reuses the date and value bound for the debit; only the account, now null, and the type
      // change.
      mov.set({{"NUMCONTA", plat::Value()}, {"TIPO", "C"}}).execute();
    });
  } catch (const DuplicataAlterada&) {
    plat::ShowWarning(QStringLiteral("As despesas desta duplicata foram alteradas em outra estação. Os dados foram lidos "
                                     "novamente; refaça a alteração."));
    return TResultadoSituacao::Alterado;
  }
  return TResultadoSituacao::Gravado;
}
