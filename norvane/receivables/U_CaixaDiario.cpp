/*
 * Tells whether a cash day is open and on which date, and opens new ones. The Exige functions call
 * CaixaAberto and turn a missing day into the warning built by MensagemSemCaixa, while
 * DataReferenciaCaixa falls back to today. IniciaCaixa checks first and then leaves the last word
 * to the database's unique constraints, which decide when two workstations race. The overloads
 * without a connection use the main window's database, so FrmPrincipal must exist by then.
 */
#include "norvane/receivables/U_CaixaDiario.h"

#include "norvane/core/U_Principal.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Transaction.h"
#include "platform/sys/Clock.h"
#include "platform/ui/Dialogs.h"

const char* const Q_SELECIONA_CAIXAABERTO = "SELECT DATA FROM CAIXADIARIO WHERE LANCADO='N'";
const char* const Q_CAIXAABERTO_OU_NADATA = "SELECT DATA FROM CAIXADIARIO WHERE LANCADO ='N' OR DATA = :PDATA";

const QString MensagemEscolhaDataCaixa = QStringLiteral("Escolha a data do caixa!");
// The day's sales, receipts and payments take its date: a day not yet come cannot be opened.
const QString MensagemCaixaDataFutura =
    QStringLiteral("Não é possível abrir o caixa de uma data futura! Escolha a data de hoje ou uma anterior.");
const QString MensagemCaixaAbertoOuNaData =
    QStringLiteral("Existe um Caixa Aberto, ou Existe um caixa na data escolhida!");

std::optional<QDate> CaixaAberto() { return CaixaAberto(FrmPrincipal->DB_Norvane); }

std::optional<QDate> CaixaAberto(plat::Connection& Conexao) {
  const auto linha = Conexao.queryOne(Q_SELECIONA_CAIXAABERTO);
  if (!linha) return std::nullopt;
  const QDate data = (*linha)[0].asDate();
  // An open row whose DATA does not read as a valid date counts as no open day, so callers get
  // either a usable date or nullopt.
  if (!data.isValid()) return std::nullopt;
  return data;
}

QString MensagemSemCaixa(TMomentoCaixa Momento) {
  const QString abra = QStringLiteral(" Abra o caixa do dia (Vendas » Abertura/Fechamento Diário) e ");
  if (Momento == TMomentoCaixa::Devolucao)
    return QStringLiteral("Não existe caixa aberto! A devolução não foi gravada: o valor devolvido entra no caixa "
                          "aberto do dia.") +
           abra + QStringLiteral("grave a devolução de novo.");
  if (Momento == TMomentoCaixa::EstornoRecebimento)
    return QStringLiteral("Não existe caixa aberto! O recebimento não foi estornado: o estorno entra no caixa "
                          "aberto do dia.") +
           abra + QStringLiteral("estorne de novo.");
  QString fim;
  switch (Momento) {
    case TMomentoCaixa::Pedido: fim = QStringLiteral("efetuar o pedido."); break;
    case TMomentoCaixa::Recebimentos: fim = QStringLiteral("efetuar Recebimentos."); break;
    case TMomentoCaixa::GerarPedido: fim = QStringLiteral("gerar o pedido."); break;
    case TMomentoCaixa::OrdemServico: fim = QStringLiteral("efetuar a ordem de serviço."); break;
    case TMomentoCaixa::GravarOrdemServico: fim = QStringLiteral("gravar a ordem de serviço."); break;
    case TMomentoCaixa::LancarCheque: fim = QStringLiteral("lançar um cheque."); break;
    // These two moments returned above with their own full texts; they stand here so that the
    // switch names every moment.
    case TMomentoCaixa::Devolucao:
    case TMomentoCaixa::EstornoRecebimento: break;
  }
  return QStringLiteral("Não existe caixa aberto! Abra o caixa antes de ") + fim;
}

std::optional<QDate> ExigeCaixaAberto(TMomentoCaixa Momento) {
  return ExigeCaixaAberto(FrmPrincipal->DB_Norvane, Momento);
}

std::optional<QDate> ExigeCaixaAberto(plat::Connection& Conexao, TMomentoCaixa Momento) {
  const auto data = CaixaAberto(Conexao);
  if (!data) plat::ShowWarning(MensagemSemCaixa(Momento));
  return data;
}

std::optional<QDate> ExigeCaixaAbertoOuAbreCaixa(plat::Connection& Conexao, TMomentoCaixa Momento) {
  if (const auto data = ExigeCaixaAberto(Conexao, Momento)) return data;
  if (FrmPrincipal) FrmPrincipal->Abertura_Fechamento_DiarioClick();
  // The first read found no day, so only a fresh one can show what the user did in the window.
  // Closing it without opening a day gives nullopt with no second warning.
  return CaixaAberto(Conexao);
}

QDate DataReferenciaCaixa(plat::Connection& Conexao) {
  return CaixaAberto(Conexao).value_or(plat::Clock::Date());
}

bool ExisteCaixaAbertoOuNaData(plat::Connection& Conexao, const QDate& Data) {
  return Conexao.queryOne(Q_CAIXAABERTO_OU_NADATA, {{"PDATA", Data}}).has_value();
}

bool IniciaCaixa(plat::Connection& Conexao, const QDate& Data) {
  if (ExisteCaixaAbertoOuNaData(Conexao, Data)) return false;
  try {
    // The scope lies inside the try, so it is already unwound when the handler runs, and a unique
    // violation raised by the insert or by the commit ends in the same false.
    plat::TransactionScope escopo(Conexao);
    Conexao.execute(
        "INSERT INTO CAIXADIARIO (DATA, VALOREMDINHEIRO, VALOREMCHEQUE_AVISTA, VALOREMCHEQUE_APRAZO, "
        "VALOREMCARTAO_AVISTA, VALOREMCARTAO_APRAZO, VALOREMNOTA, RECEBIMENTO, VENDADODIA, VALORDEVOLVIDO, "
        "JUROS, DESCONTO, LANCADO) VALUES (:PDATA, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 'N')",
        {{"PDATA", Data}});
    escopo.commit();
  } catch (const plat::DbError& e) {
    // Another workstation opened a day, or this date, since the check.
    if (e.isUniqueViolation()) return false;
    throw;
  }
  return true;
}

TServicosCaixa& ServicosCaixa() {
  // Built on the first call and shared by the whole program. Its members start empty, and calling
  // an empty std::function throws, so each is tested before use.
  static TServicosCaixa servicos;
  return servicos;
}
