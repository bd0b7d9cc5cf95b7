/*
 * Posts waiting money to the MOVIMENTO table and takes issued-cheque postings out of it again. The
 * three posting and reversal functions hand their statements as a lambda to ExecutaUnidade, which
 * runs them as one unit, repeats it on update conflicts and turns a failure into a message and an
 * outcome. Within a unit an item is changed by an UPDATE whose WHERE repeats the state it must
 * still be in; a row count other than one throws ItemAlterado, and the entries written so far are
 * dropped with the unit.
 */
#include "norvane/receivables/U_LancamentosCaixa.h"

#include "norvane/core/U_Biblioteca.h"
#include "norvane/core/U_MotivoRecusa.h"
#include "norvane/core/U_RotinasCadastro.h"
#include "norvane/receivables/U_RotinasFinanceiras.h"
#include "platform/data/ClientDataSet.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Statement.h"
#include "platform/db/Transaction.h"
#include "platform/ui/Dialogs.h"

using plat::Decimal;

namespace {

// Tries of a unit that met the balances being written by another workstation at the same moment.
constexpr int TentativasLancamento = 3;

// An item was not as read: the unit is abandoned (the scope rolls it back).
struct ItemAlterado {
  QString Mensagem;
};

const char* const SqlInsereMovimento =
    "INSERT INTO MOVIMENTO (NUMCONTA, DTMOVIMENTO, DESCRICAO, VALOR, TIPO) VALUES (:NUMCONTA, :DATA, :DESCRICAO,"
    " :VALOR, :TIPO)";
// Unlike the statement above, this one stores CDLCTO, the issued cheque's key.
// EstornaChequeEmitido finds the entries again through it, so an entry written without it could
// not be reversed there.
const char* const SqlInsereMovimentoLcto =
    "INSERT INTO MOVIMENTO (NUMCONTA, CDLCTO, DTMOVIMENTO, DESCRICAO, VALOR, TIPO) VALUES (:NUMCONTA, :CDLCTO,"
    " :DATA, :DESCRICAO, :VALOR, :TIPO)";

// Runs one posting unit; the refusals become their messages and outcomes.
template <class F>
TResultadoLancamento ExecutaUnidade(plat::Connection& Conexao, F&& Trabalho) {
  // Trabalho can run up to TentativasLancamento times, so it must prepare its statements anew on
  // each run and leave captured data unchanged. The lambdas below capture by reference but only
  // read. An exception that is neither ItemAlterado nor DbError is not caught here and goes on to
  // the caller.
  try {
    plat::retryOnUpdateConflict(Conexao, TentativasLancamento, Trabalho);
    return TResultadoLancamento::Lancado;
  } catch (const ItemAlterado& a) {
    plat::ShowWarning(a.Mensagem);
    return TResultadoLancamento::ItemAlterado;
  } catch (const plat::DbError& e) {
    plat::ShowWarning(MensagemFalhaLancamento(e));
    return TResultadoLancamento::Recusado;
  }
}

}  // namespace

// The choice has two branches: any type other than Cheque gets the card code. A new TTipoItemCaixa
// value would therefore post to the "CT" account until it has a case here, in
// DescricaoCreditoCaixa and in the UPDATE texts.
QString CodigoContaFixa(TTipoItemCaixa Tipo) {
  return Tipo == TTipoItemCaixa::Cheque ? QStringLiteral("CH") : QStringLiteral("CT");
}

QString DescricaoCreditoCaixa(TTipoItemCaixa Tipo) {
  return Tipo == TTipoItemCaixa::Cheque ? QStringLiteral("ENTRADA DE CHEQUES")
                                        : QStringLiteral("ENTRADA DE CARTÕES DE CREDITO");
}

QString MensagemSemContaFixa(const QString& Codigo) {
  return QStringLiteral("Nenhuma conta do plano de contas tem o código fixo ") + Codigo + QStringLiteral("!") +
         QChar(13) + QStringLiteral("Defina a conta em Configurações > Financeiro. Nada foi lançado.");
}

QString MensagemItemAlterado(TTipoItemCaixa Tipo, const QString& Numero) {
  const QString item = Tipo == TTipoItemCaixa::Cheque ? QStringLiteral("O cheque Nº ") : QStringLiteral("A parcela Nº ");
  const QString feito = Tipo == TTipoItemCaixa::Cheque ? QStringLiteral(" foi lançado, alterado ou apagado")
                                                      : QStringLiteral(" foi lançada, alterada ou apagada");
  return item + Numero + feito + QStringLiteral(" em outra estação!") + QChar(13) +
         QStringLiteral("Nada foi lançado; a lista será lida novamente.");
}

QString MensagemChequeEmitidoAlterado(int NumCheque) {
  return QStringLiteral("O cheque Nº ") + QString::number(NumCheque) +
         QStringLiteral(" foi alterado em outra estação!") + QChar(13) +
         QStringLiteral("Nada foi gravado; a lista será lida novamente.");
}

// Packs the exception into an ApplyResult so that TextoFalhaGravacao can word it. The SQL and
// engine codes are filled only when the exception really is a DbError; another std::exception
// contributes just its what() text.
QString MensagemFalhaLancamento(const std::exception& Erro) {
  plat::ApplyResult r;
  r.errorCount = 1;
  r.message = QString::fromStdString(Erro.what());
  if (const auto* db = dynamic_cast<const plat::DbError*>(&Erro)) {
    r.sqlCode = db->sqlCode();
    r.gdsCodes = db->gdsCodes();
  }
  return TextoFalhaGravacao(r);
}

// An empty list gives zero. The sum is of the amounts as the list read them, the same ones each
// UPDATE compares with the stored VALOR, which is why the posted total equals the items cleared.
Decimal TotalItensCaixa(const std::vector<TItemCaixa>& Itens) {
  Decimal total;
  for (const TItemCaixa& i : Itens) total += i.Valor;
  return total;
}

TResultadoLancamento LancaItensNoCaixa(plat::Connection& Conexao, TTipoItemCaixa Tipo, const TDadosLancamentoCaixa& Dados,
                                       const std::vector<TItemCaixa>& Itens) {
  const QString codigo = CodigoContaFixa(Tipo);
  // Looked up before the unit starts: without a fixed account there is no place for the credit, so
  // the function leaves before anything is written. Zero and negative numbers both count as no
  // account.
  const int contaFixa = NumContaFixa(Conexao, codigo);
  if (contaFixa <= 0) {
    plat::ShowError(MensagemSemContaFixa(codigo));
    return TResultadoLancamento::SemContaFixa;
  }
  const Decimal total = TotalItensCaixa(Itens);
  const bool cheque = Tipo == TTipoItemCaixa::Cheque;
  return ExecutaUnidade(Conexao, [&](plat::Connection& c) {
    plat::Statement movimento = c.prepare(SqlInsereMovimento);
    movimento.set({{"NUMCONTA", Dados.NumConta},
                   {"DATA", Dados.Data},
                   {"DESCRICAO", Dados.Descricao},
                   {"VALOR", total},
                   {"TIPO", "D"}})
        .execute();
    // Only three parameters are set again; DATA and VALOR stay as the debit set them, which is
    // what keeps the two entries equal. Cheques of 100.00 and 50.00 give a "D" of 150.00 on the
    // chosen account and a "C" of 150.00 on the fixed one.
    movimento.set({{"NUMCONTA", contaFixa}, {"DESCRICAO", DescricaoCreditoCaixa(Tipo)}, {"TIPO", "C"}}).execute();
    // One statement for every item, prepared once.
    const bool comTipoSaida = cheque && Dados.CdTipoSaida > 0;
    // The text without TIPOSAIDA and CDTIPOSAIDA leaves the cheques' own exit type alone, so it is
    // used when CdTipoSaida is 0. The parameters bound below must match the text chosen here,
    // hence the shared comTipoSaida flag.
    plat::Statement limpa = c.prepare(
        !cheque ? "UPDATE PARCELASCARTAO SET LANCADO = 'S', DTCOMPENSADO = :DATA, MARCOU = 'N'"
                  " WHERE CDPARCELASCARTAO = :CODIGO AND LANCADO = 'N' AND VALOR = :VALOR"
        : comTipoSaida
            ? "UPDATE CHEQUE SET COMPENSADO = 'S', DTCOMPENSADO = :DATA, MARCOU = 'N', CDSITUACAO = 2,"
              " TIPOSAIDA = :TIPOSAIDA, CDTIPOSAIDA = :CDTIPOSAIDA"
              " WHERE CDCHEQUE = :CODIGO AND COMPENSADO = 'N' AND VALOR = :VALOR"
            : "UPDATE CHEQUE SET COMPENSADO = 'S', DTCOMPENSADO = :DATA, MARCOU = 'N', CDSITUACAO = 2"
              " WHERE CDCHEQUE = :CODIGO AND COMPENSADO = 'N' AND VALOR = :VALOR");
    limpa.set("DATA", Dados.Data);
    if (comTipoSaida) limpa.set("TIPOSAIDA", Dados.TipoSaida).set("CDTIPOSAIDA", Dados.CdTipoSaida);
    for (const TItemCaixa& i : Itens) {
      const plat::ExecResult r = limpa.set("CODIGO", i.Codigo).set("VALOR", i.Valor).execute();
      // Zero rows means the item is gone, already posted or has another amount. An item listed
      // twice also ends here, since its first pass has already set the posted mark. The throw
      // leaves the lambda, so both entries inserted above are abandoned too.
      if (r.rowsAffected != 1) throw ItemAlterado{MensagemItemAlterado(Tipo, i.Numero)};
    }
  });
}

TResultadoLancamento LancaChequesEmitidos(plat::Connection& Conexao, const std::vector<TChequeEmitido>& Cheques) {
  return ExecutaUnidade(Conexao, [&](plat::Connection& c) {
    for (const TChequeEmitido& ch : Cheques) {
      // The accounts and the date are compared as well as the amount, because the two entries
      // below are written from the caller's copy and must agree with the stored cheque. A NULL
      // column matches no value in SQL, so a cheque with no CONTALANCAMENTO stored is refused.
      const auto r = c.execute(
          "UPDATE EMISSAOCHEQUE SET LANCADO = 'S', ACAO = 'N' WHERE CDEMISSAOCHEQUE = :CODIGO AND LANCADO = 'N'"
          " AND CANCELADO = 'N' AND VALOR = :VALOR AND NUMCONTA = :NUMCONTA AND CONTALANCAMENTO = :CONTALANCAMENTO"
          " AND DTEMISSAO = :DATA",
          {{"CODIGO", ch.Codigo},
           {"VALOR", ch.Valor},
           {"NUMCONTA", ch.NumConta},
           {"CONTALANCAMENTO", ch.ContaLancamento},
           {"DATA", ch.DtEmissao}});
      if (r.rowsAffected != 1) throw ItemAlterado{MensagemChequeEmitidoAlterado(ch.NumCheque)};
      c.execute(SqlInsereMovimentoLcto, {{"NUMCONTA", ch.ContaLancamento},
                                         {"CDLCTO", ch.Codigo},
                                         {"DATA", ch.DtEmissao},
                                         {"DESCRICAO", Esquerda(ch.Descricao, 40)},
                                         {"VALOR", ch.Valor},
                                         {"TIPO", "D"}});
      c.execute(SqlInsereMovimentoLcto, {{"NUMCONTA", ch.NumConta},
                                         {"CDLCTO", ch.Codigo},
                                         {"DATA", ch.DtEmissao},
                                         {"DESCRICAO", QStringLiteral("CHEQUE Nº ") + QString::number(ch.NumCheque)},
                                         {"VALOR", ch.Valor},
                                         {"TIPO", "C"}});
    }
  });
}

TResultadoLancamento EstornaChequeEmitido(plat::Connection& Conexao, const TChequeEmitido& Cheque) {
  return ExecutaUnidade(Conexao, [&](plat::Connection& c) {
    // The cheque's state is turned first, so a cheque already reversed or voided elsewhere stops
    // the unit before an entry is deleted. Here only the key and the marks are compared, not the
    // amount.
    const auto r = c.execute(
        "UPDATE EMISSAOCHEQUE SET LANCADO = 'N', ACAO = 'S' WHERE CDEMISSAOCHEQUE = :CODIGO AND LANCADO = 'S'"
        " AND CANCELADO = 'N'",
        {{"CODIGO", Cheque.Codigo}});
    if (r.rowsAffected != 1) throw ItemAlterado{MensagemChequeEmitidoAlterado(Cheque.NumCheque)};
    // The entries are found by the caller's accounts, key and DtEmissao, so these must be the
    // values they were posted with. When both accounts are the same, the first pass deletes both
    // entries and the second finds none.
    for (int conta : {Cheque.ContaLancamento, Cheque.NumConta})
      c.execute("DELETE FROM MOVIMENTO WHERE NUMCONTA = :pNUMCONTA AND CDLCTO = :pCDLCTO AND DTMOVIMENTO = :PDTMOVIMENTO",
                {{"pNUMCONTA", conta}, {"pCDLCTO", Cheque.Codigo}, {"PDTMOVIMENTO", Cheque.DtEmissao}});
  });
}
