/*
 * Runs the customer loyalty scheme: it activates or extends a customer's relationship, has points
 * granted for activation, referral and registration updates, and exchanges points for prizes.
 * Point balances live in the FALTA column of PONTCLIENTE; a redemption lowers them and records
 * what it took from which row. Activation, redemption and referral write through NumaUnidade,
 * which joins an open transaction or starts its own. The questions to the user are asked outside
 * that work, because it may run twice. The last functions are small helpers for the registration
 * forms.
 */
#include "norvane/customers_products/U_Fidelidade.h"

#include "norvane/core/UCadastroBase.h"
#include "norvane/core/U_Globais.h"
#include "norvane/core/U_Pontuacao.h"
#include "norvane/core/U_RotinasCadastro.h"
#include "platform/data/ClientDataSet.h"
#include "platform/db/Connection.h"
#include "platform/db/Statement.h"
#include "platform/db/Transaction.h"
#include "platform/sys/Clock.h"
#include "platform/ui/DBDateEdit.h"
#include "platform/ui/DBLookupCombo.h"
#include "platform/ui/Dialogs.h"

const QString MensagemPontuacaoInsuficiente = QStringLiteral("Pontuação insuficiente para resgatar esta premiação!");
const QString PerguntaResgate = QStringLiteral("Tem certeza que deseja resgatar esta premiação?");
const QString MensagemPontuacaoGerada = QStringLiteral("Pontuação gerada com sucesso!");
// QChar(13) breaks the line inside the message.
const QString PerguntaIndicacao =
    QStringLiteral("Este novo cadastro foi indicação de um cliente com Relacionamento Ativo?") + QChar(13) +
    QStringLiteral("Escolha Sim para selecionar o cliente e gerar a pontuação.");
const QString PerguntaAtualizacaoCadastro = QStringLiteral("Deseja gerar pontuação com esta atualização de cadastro?");
const QString MensagemPontuacaoVazia = QStringLiteral("Informe a PONTUAÇÃO!");
const QString PerguntaDeletaRegistroFidelidade = QStringLiteral("Deseja realmente deletar o registro ?");

namespace {

// Counted in days rather than as a calendar year, so across a 29 February the new date falls one
// day earlier in the calendar.
constexpr int kDiasRelacionamento = 365;

// Just the exact capital "S" counts; an empty value or a small "s" is inactive.
bool Ativo(const QString& Valor) { return Valor == QLatin1String("S"); }

// Runs the work in the caller's unit when one is open, else in a unit of its own that is run once
// more when another workstation changed the same rows meanwhile.
template <class F>
void NumaUnidade(plat::Connection& Conexao, F&& Trabalho) {
  // Inside a caller's transaction there is no second attempt: a conflict goes up to the caller,
  // since repeating this part alone would not redo the caller's earlier work.
  if (Conexao.inTransaction()) {
    plat::TransactionScope unidade(Conexao);
    Trabalho();
    unidade.commit();
    return;
  }
  // Because Trabalho can run twice, it must set its results afresh on each run and must not show
  // dialogs.
  plat::retryOnUpdateConflict(Conexao, 2, [&](plat::Connection&) { Trabalho(); });
}

// Needs an open transaction, which NumaUnidade provides, because the row locks and all the writes
// have to belong to the same unit. Today's date is read once, so the validity checks and the
// stored date agree even around midnight.
TResgate ResgataNaUnidade(plat::Connection& Conexao, int CdCliente, int CdPontPremiacao) {
  TResgate r;
  const QDate hoje = plat::Clock::Date();
  const std::optional<plat::Record> premio = Conexao.queryOne(
      "SELECT DESCRICAO, PONTUACAO FROM PONTPREMIACAO WHERE CDPONTPREMIACAO = :PCDPONTPREMIACAO "
      "AND HABILITADO = 'S' AND VALIDADE >= :PDATA",
      {{"PCDPONTPREMIACAO", CdPontPremiacao}, {"PDATA", hoje}});
  // A prize that does not exist, is disabled or expired before today ends here with Situacao at
  // its initial value. A prize is still good on its last day.
  if (!premio) return r;
  r.Descricao = (*premio)["DESCRICAO"].asString();
  r.Pontuacao = int((*premio)["PONTUACAO"].asInt());
  r.Data = hoje;
  // The customer's usable rows, earliest expiry first, locked until the unit ends: a redemption
  // running elsewhere for the same customer makes this one wait for it.
  const std::vector<plat::Record> linhas = Conexao.query(
      "SELECT CDPONTCLIENTE, FALTA FROM PONTCLIENTE WHERE CDCLIENTE = :PCDCLIENTE AND FALTA <> 0 "
      "AND VENCIMENTO >= :PDATA ORDER BY VENCIMENTO, CDPONTCLIENTE FOR UPDATE WITH LOCK",
      {{"PCDCLIENTE", CdCliente}, {"PDATA", hoje}});
  long long disponivel = 0;
  for (const plat::Record& l : linhas) disponivel += l["FALTA"].asInt();
  // Checked before the first write, so a refusal leaves the tables untouched. The result already
  // carries the prize's description and cost for a message.
  if (disponivel < r.Pontuacao) {
    r.Situacao = TSituacaoResgate::PontuacaoInsuficiente;
    return r;
  }
  r.CdPontRecuperado = int(Conexao.execute("EXECUTE PROCEDURE INCREMENTA_PONTRECUPERADO").outputs["CODIGO"].asInt());
  // Description and cost are copied from the prize, so this record and the sum in PontosResgatados
  // do not change when the prize is edited later.
  Conexao.execute(
      "INSERT INTO PONTRECUPERADO (CDPONTRECUPERADO, DATA, PONTUACAO, CDPONTPREMIACAO, DESCRICAO, CDUSUARIO, "
      "CDCLIENTE) VALUES (:PCD, :PDATA, :PPONTUACAO, :PCDPONTPREMIACAO, :PDESCRICAO, :PCDUSUARIO, :PCDCLIENTE)",
      {{"PCD", r.CdPontRecuperado},
       {"PDATA", hoje},
       {"PPONTUACAO", r.Pontuacao},
       {"PCDPONTPREMIACAO", CdPontPremiacao},
       {"PDESCRICAO", r.Descricao},
       {"PCDUSUARIO", CdUsuarioLogado},
       {"PCDCLIENTE", CdCliente}});
  // The three statements are prepared once and executed for each row used.
  plat::Statement chave = Conexao.prepare("EXECUTE PROCEDURE INCREMENTA_PONTITENSRECUPERADO");
  plat::Statement item = Conexao.prepare(
      "INSERT INTO PONTITENSRECUPERADO (CDPONTITENSRECUPERADO, CDPONTRECUPERADO, CDPONTCLIENTE, PONTUACAO) "
      "VALUES (:PCD, :PCDPONTRECUPERADO, :PCDPONTCLIENTE, :PPONTUACAO)");
  plat::Statement baixa = Conexao.prepare(
      "UPDATE PONTCLIENTE SET FALTA = :PFALTA, RECUPERADA = :PRECUPERADA WHERE CDPONTCLIENTE = :PCDPONTCLIENTE");
  int tomado = 0;
  // Takes from the rows in expiry order until the cost is covered. For a cost of 100 and balances
  // of 30, 50 and 40 it takes 30, 50 and 20: the first two rows end at 0 and the third keeps 20,
  // with three items recorded. A prize that costs 0 leaves at once and has no items.
  for (const plat::Record& l : linhas) {
    if (tomado >= r.Pontuacao) break;
    const int falta = int(l["FALTA"].asInt());
    const int deu = std::min(falta, r.Pontuacao - tomado);
    tomado += deu;
    const int resta = falta - deu;
    const plat::Value cdPontCliente = l["CDPONTCLIENTE"];
    item.set("PCD", chave.execute().outputs["CODIGO"])
        .set("PCDPONTRECUPERADO", r.CdPontRecuperado)
        .set("PCDPONTCLIENTE", cdPontCliente)
        .set("PPONTUACAO", deu)
        .execute();
    // RECUPERADA becomes "S" just when the row is used up; a partly used row stays "N" and can
    // serve the next redemption.
    baixa.set("PFALTA", resta).set("PRECUPERADA", resta == 0 ? "S" : "N").set("PCDPONTCLIENTE", cdPontCliente).execute();
    ++r.Itens;
  }
  r.Situacao = TSituacaoResgate::Resgatado;
  return r;
}

}  // namespace

// Both the flag and the date count, and the last day is included. A flag of "S" with a past or
// missing date is not active.
bool RelacionamentoAtivo(const QString& Ativo_, const QDate& Validade) {
  return Ativo(Ativo_) && Validade.isValid() && Validade >= plat::Clock::Date();
}

// Reads the stored row without a lock; an unknown customer counts as not active.
bool ClienteComRelacionamentoAtivo(plat::Connection& Conexao, int CdCliente) {
  const std::optional<plat::Record> c = Conexao.queryOne(
      "SELECT RELACIONAMENTOATIVO, RELACIONAMENTOVALIDADE FROM CLIENTE WHERE CDCLIENTE = :PCDCLIENTE",
      {{"PCDCLIENTE", CdCliente}});
  return c && RelacionamentoAtivo((*c)["RELACIONAMENTOATIVO"].asString(), (*c)["RELACIONAMENTOVALIDADE"].asDate());
}

// Uses the same expiry limit as the redemption but locks nothing, so the figure may be out of date
// by the time a prize is chosen. ResgataNaUnidade adds the balances up again under lock.
int PontosDisponiveis(plat::Connection& Conexao, int CdCliente) {
  return int(Conexao
                 .scalar("SELECT SUM(FALTA) FROM PONTCLIENTE WHERE CDCLIENTE = :PCDCLIENTE AND VENCIMENTO >= :PDATA",
                         {{"PCDCLIENTE", CdCliente}, {"PDATA", plat::Clock::Date()}})
                 .asInt());
}

int PontosResgatados(plat::Connection& Conexao, int CdCliente) {
  return int(
      Conexao.scalar("SELECT SUM(PONTUACAO) FROM PONTRECUPERADO WHERE CDCLIENTE = :PCDCLIENTE", {{"PCDCLIENTE", CdCliente}})
          .asInt());
}

// Extending a running relationship keeps the days left: with 10 days to go, the new date is 375
// days from today. A lapsed or inactive one starts again at today plus 365.
QDate NovaValidadeRelacionamento(const QString& Ativo_, const QDate& Validade) {
  const QDate hoje = plat::Clock::Date();
  if (!Ativo(Ativo_) || !Validade.isValid() || Validade < hoje) return hoje.addDays(kDiasRelacionamento);
  return Validade.addDays(kDiasRelacionamento);
}

// Stops extensions from piling up. A validity exactly 365 days ahead may still be extended, to 730
// days from today; from 366 days on it is refused.
bool PodeEstenderRelacionamento(const QString& Ativo_, const QDate& Validade) {
  if (!Ativo(Ativo_) || !Validade.isValid()) return true;
  return Validade <= plat::Clock::Date().addDays(kDiasRelacionamento);
}

QString PerguntaAtivacao(const QDate& NovaValidade) {
  return QStringLiteral("Tem certeza que deseja ativar o Relacionamento com Cliente até ") +
         NovaValidade.toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral("?");
}

// Reads the customer under lock and repeats the check on those values, so two workstations cannot
// both extend from the same old date. Ativado stays unset when the customer is unknown or the
// extension is refused.
TAtivacao AtivaRelacionamento(plat::Connection& Conexao, int CdCliente) {
  TAtivacao a;
  NumaUnidade(Conexao, [&] {
    // Clears what a first attempt left behind when the unit is run again.
    a = TAtivacao();
    const std::optional<plat::Record> c = Conexao.queryOne(
        "SELECT RELACIONAMENTOATIVO, RELACIONAMENTOVALIDADE FROM CLIENTE WHERE CDCLIENTE = :PCDCLIENTE "
        "FOR UPDATE WITH LOCK",
        {{"PCDCLIENTE", CdCliente}});
    if (!c) return;
    const QString ativo = (*c)["RELACIONAMENTOATIVO"].asString();
    const QDate validade = (*c)["RELACIONAMENTOVALIDADE"].asDate();
    if (!PodeEstenderRelacionamento(ativo, validade)) return;
    a.Validade = NovaValidadeRelacionamento(ativo, validade);
    // Looks at the flag alone: a customer still marked "S" whose date has passed is renewed, but
    // gets no activation points.
    a.Primeira = !Ativo(ativo);
    if (a.Primeira)
      a.Pontuou = ConcedePontuacaoPorRegra(Conexao, EventoAtivacao, TextoPontuacaoAtivacao, CdCliente, CdCliente);
    // Shares the unit with the points granted above, so neither is stored without the other.
    Conexao.execute(
        "UPDATE CLIENTE SET RELACIONAMENTOATIVO = 'S', RELACIONAMENTOVALIDADE = :PVALIDADE WHERE CDCLIENTE = :PCDCLIENTE",
        {{"PVALIDADE", a.Validade}, {"PCDCLIENTE", CdCliente}});
    a.Ativado = true;
  });
  return a;
}

// The result is replaced as a whole on each run, so a repeated attempt does not add to the item
// count of the first.
TResgate ResgataPremiacao(plat::Connection& Conexao, int CdCliente, int CdPontPremiacao) {
  TResgate r;
  NumaUnidade(Conexao, [&] { r = ResgataNaUnidade(Conexao, CdCliente, CdPontPremiacao); });
  return r;
}

// Closed before the command is changed, with the date set before opening. The condition is the SQL
// form of RelacionamentoAtivo, and the two should be changed together.
void AbreClientesIndicacao(plat::ClientDataSet& Tb_LkpClienteIndicacao) {
  Tb_LkpClienteIndicacao.Close();
  Tb_LkpClienteIndicacao.SetCommandText(QStringLiteral(
      "SELECT CDCLIENTE, NOME, APELIDO, CPF_CNPJ FROM CLIENTE WHERE RELACIONAMENTOATIVO = 'S' "
      "AND RELACIONAMENTOVALIDADE >= :PDATA ORDER BY NOME"));
  Tb_LkpClienteIndicacao.ParamByName(QStringLiteral("PDATA")) = plat::Clock::Date();
  Tb_LkpClienteIndicacao.Open();
}

// Both the question and the choice of customer come before the unit, so a second attempt does not
// ask again. A missing chooser or a choice of 0 ends it with nothing written.
bool PontuaIndicacao(plat::Connection& Conexao, int CdNovoCliente, const std::function<int()>& EscolheIndicador) {
  if (!plat::AskYesNo(PerguntaIndicacao, plat::DialogKind::Information)) return false;
  const int indicador = EscolheIndicador ? EscolheIndicador() : 0;
  if (indicador == 0) return false;
  bool pontuou = false;
  NumaUnidade(Conexao, [&] {
    // The referral is stored even when the rule grants no points; the result is then false and no
    // message appears.
    Conexao.execute("UPDATE CLIENTE SET CDCLIENTEINDICACAO = :PINDICACAO WHERE CDCLIENTE = :PCDCLIENTE",
                    {{"PINDICACAO", indicador}, {"PCDCLIENTE", CdNovoCliente}});
    pontuou = ConcedePontuacaoPorRegra(Conexao, EventoIndicacao, TextoPontuacaoIndicacao, CdNovoCliente, indicador);
  });
  if (pontuou) plat::ShowInformation(MensagemPontuacaoGerada);
  return pontuou;
}

// Does not check the relationship itself; PontuaGravacaoCliente does so before calling.
bool PontuaAtualizacaoCadastro(plat::Connection& Conexao, int CdCliente) {
  if (!plat::AskYesNo(PerguntaAtualizacaoCadastro, plat::DialogKind::Information)) return false;
  const bool pontuou = ConcedePontuacaoPorRegra(Conexao, EventoAtualizacao, TextoPontuacaoAtualizacao, CdCliente, CdCliente);
  if (pontuou) plat::ShowInformation(MensagemPontuacaoGerada);
  return pontuou;
}

// Does nothing when the scheme is switched off. A new customer always leads to the referral
// question, an existing one to the update question just while the relationship is active. The
// customer must already be stored, because the referral is written with an UPDATE on that row.
void PontuaGravacaoCliente(plat::Connection& Conexao, int CdCliente, bool Novo,
                           const std::function<int()>& EscolheIndicador) {
  if (!UsaRelacionamentoCliente) return;
  if (Novo)
    PontuaIndicacao(Conexao, CdCliente, EscolheIndicador);
  else if (ClienteComRelacionamentoAtivo(Conexao, CdCliente))
    PontuaAtualizacaoCadastro(Conexao, CdCliente);
}

// Two line breaks leave a blank line before the prize, which reads like "Caneca - 50".
QString MensagemPremiacaoResgatada(const QString& Descricao, int Pontuacao) {
  return QStringLiteral("Premiação resgatada com sucesso!") + QString(2, QChar(13)) + Descricao + QStringLiteral(" - ") +
         QString::number(Pontuacao);
}

// The stored codes must stay "S" and "N", since the prize query above compares HABILITADO with
// 'S'.
void PreencheListaHabilitado(plat::ClientDataSet& Lista) {
  PreencheListaFixa(Lista, {{QStringLiteral("S"), QStringLiteral("SIM")}, {QStringLiteral("N"), QStringLiteral("NÃO")}});
}

// Created without a parent, so the caller has to place it in a form, which then owns it. The
// object name lets the form find it later.
plat::DBLookupCombo* NovaListaDoCadastro(const QString& Nome, plat::DataSource* Fonte, const QString& Campo,
                                         plat::DataSource* Lista, const QString& Chave, const QString& Mostra) {
  auto* c = new plat::DBLookupCombo;
  c->setObjectName(Nome);
  c->setDataSource(Fonte);
  c->setDataField(Campo);
  c->setLookup(Lista, Chave, Mostra);
  return c;
}

// As with the list above, the caller has to give the new control a parent.
plat::DBDateEdit* NovaDataDoCadastro(const QString& Nome, plat::DataSource* Fonte, const QString& Campo) {
  auto* d = new plat::DBDateEdit;
  d->setObjectName(Nome);
  d->setDataSource(Fonte);
  d->setDataField(Campo);
  return d;
}

// Tests for an empty table before asking, so the user is not asked to confirm a deletion that
// cannot happen. GravaAlteracoes must follow Delete, which on its own changes just the client data
// set.
void DeletaRegistroFidelidade(plat::ClientDataSet& Tabela) {
  if (Tabela.IsEmpty()) {
    plat::ShowError(MensagemBancoVazio);
    return;
  }
  if (!plat::AskYesNo(PerguntaDeletaRegistroFidelidade)) return;
  Tabela.Delete();
  GravaAlteracoes(Tabela);
}
