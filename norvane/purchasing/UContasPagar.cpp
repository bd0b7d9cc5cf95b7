/*
 * Searches, totals, creates, changes, pays and reverses payables, both simple ones and the
 * instalments of a master document with their apportionment. Callers read a record, show it, and
 * pass the same record back with the change. The statement then repeats what was read in its
 * WHERE, and a row count other than one means that another workstation was faster. Nearly all
 * writes run through ExecutaUnidade, which turns exceptions into results with a message for the
 * user. Cash postings go into MOVIMENTO inside the same unit as the change in APAGAR, so one is
 * not stored without the other.
 */
#include "norvane/purchasing/UContasPagar.h"

#include "norvane/core/U_Biblioteca.h"
#include "norvane/core/U_Globais.h"
#include "norvane/receivables/U_TravaCaixa.h"
#include "norvane/receivables/U_Recebimento.h"
#include "norvane/receivables/U_RotinasFinanceiras.h"
#include "platform/data/ClientDataSet.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Transaction.h"
#include "platform/sys/Clock.h"

using plat::Decimal;
using plat::Rounding;

namespace {

// Tries of a unit that met the balances being written by another workstation at the same moment.
constexpr int TentativasAPagar = 3;

// The instalment was not as read: the unit is abandoned (the scope rolls it back).
struct APagarAlterado {};

const char* const SqlInsereMovimento =
    "INSERT INTO MOVIMENTO (DTMOVIMENTO, DESCRICAO, VALOR, TIPO, NUMCONTA, SUBNUMCONTA, SUBSUBNUMCONTA,"
    " CDCENTRODECUSTO, NUMCONTACRED) VALUES (:DATA, :DESCRICAO, :VALOR, :TIPO, :NUMCONTA, :SUBNUMCONTA,"
    " :SUBSUBNUMCONTA, :CDCENTRODECUSTO, :NUMCONTACRED)";

// The payment, only while the instalment is still open with the value read (a simple one).
#define NORVANE_QUITA_APAGAR(RECURSO)                                                                      \
  "UPDATE APAGAR SET PAGO = 'S', DTPGTO = :DTPGTO, VALORJUROS = :JUROS, VALORDESCONTO = :DESCONTO,"         \
  " VALORPAGO = :PAGO" RECURSO " WHERE CDAPAGAR = :K AND PAGO = 'N' AND VALOR = :VALOR AND CDAPAGARMASTER IS NULL"
// Both texts come from one macro so that their conditions cannot drift apart. The plain one leaves
// NUMCONTACRED as stored; the other overwrites it with the resource of the payment.
const char* const SqlQuita = NORVANE_QUITA_APAGAR("");
const char* const SqlQuitaComRecurso = NORVANE_QUITA_APAGAR(", NUMCONTACRED = :RECURSO");
#undef NORVANE_QUITA_APAGAR

// Keeps a null column apart from a stored 0, so a missing account or supplier goes back to the
// database as null.
std::optional<int> Opcional(const plat::Value& v) {
  if (v.isNull()) return std::nullopt;
  return int(v.asInt());
}

// Posts the rows in the order given. It opens no transaction, so it belongs inside the caller's
// unit, after the payable was found unchanged.
void InsereLinhas(plat::Connection& Conexao, const std::vector<TLinhaMovimentoAPagar>& Linhas) {
  for (const TLinhaMovimentoAPagar& l : Linhas)
    Conexao.execute(SqlInsereMovimento, {{"DATA", l.Data},
                                         {"DESCRICAO", l.Descricao},
                                         {"VALOR", l.Valor},
                                         {"TIPO", l.Tipo},
                                         {"NUMCONTA", l.NumConta},
                                         {"SUBNUMCONTA", l.SubNumConta},
                                         {"SUBSUBNUMCONTA", l.SubSubNumConta},
                                         {"CDCENTRODECUSTO", l.CdCentroDeCusto},
                                         {"NUMCONTACRED", l.NumContaCred}});
}

// The accounts of the fixed codes a posting needs, or the message naming the one missing.
struct TContasFixas {
  // 0 means that no account has the code; callers must look at Falta before using either number.
  int AP = 0, JP = 0;
  QString Falta;
};
// With three account levels the account comes from the payable itself, so a missing AP is not
// reported. JP is needed only when there is interest or discount. A payment of the exact value
// with three levels therefore needs neither account, and a missing AP is named before a missing
// JP.
TContasFixas ContasFixas(plat::Connection& Conexao, const TModoContasPagar& Modo, bool PrecisaJP) {
  TContasFixas c;
  // Both fixed accounts in one read; the first row of each code counts, as for NumContaFixa.
  for (const auto& r : Conexao.query("SELECT TIPO, NUMCONTA FROM CONTA WHERE TIPO IN ('AP', 'JP')")) {
    // The query returns only the two codes, so a row that is not AP is JP. The reference lets one
    // line fill either field.
    int& conta = r[0].asString() == QStringLiteral("AP") ? c.AP : c.JP;
    if (conta == 0) conta = int(r[1].asInt());
  }
  if (!Modo.TresNiveis && c.AP == 0)
    c.Falta = QStringLiteral("AP");
  else if (PrecisaJP && c.JP == 0)
    c.Falta = QStringLiteral("JP");
  return c;
}

// A statement that must touch exactly one row: otherwise the instalment was not as read.
void UmaLinha(const plat::ExecResult& r) {
  if (r.rowsAffected != 1) throw APagarAlterado{};
}

// Runs one unit; a changed instalment and a refused statement become their outcomes.
template <class F>
TRetornoAPagar ExecutaUnidade(plat::Connection& Conexao, const QString& NumDocumento, F&& Trabalho) {
  try {
    // The work may run again from its start after a conflict, so a work function must rebuild
    // whatever it changes outside the database on each try, and must not give the caller new keys
    // before the unit has ended.
    plat::retryOnUpdateConflict(Conexao, TentativasAPagar, Trabalho);
    return {};
  } catch (const APagarAlterado&) {
    return {TResultadoAPagar::Alterado, MensagemAPagarAlterado(NumDocumento)};
  } catch (const TCaixaFechado& e) {
    // A closed cash day shows its own sentence alone, without the general text that goes before a
    // database error.
    return {TResultadoAPagar::Recusado, QString::fromStdString(e.what())};
  } catch (const plat::DbError& e) {
    return {TResultadoAPagar::Recusado, QStringLiteral("Não foi possível gravar: nada foi lançado.") + QChar(13) +
                                            QString::fromStdString(e.what())};
  }
}

}  // namespace

Decimal ToleranciaRateio() { return Decimal::fromString("0.30"); }

// The limit itself is accepted: 100.00 against 99.70 agrees, 100.00 against 99.69 does not. The
// order of the arguments does not matter.
bool TotaisConferem(const Decimal& A, const Decimal& B) { return (A - B).abs() <= ToleranciaRateio(); }

QString NumDocumentoAPagar(const QString& Texto) { return Esquerda(Texto, TamanhoNumDocumento); }

// Shortens the base and never the suffix, so the instalments of a long number stay distinct. For
// instalment 12 the suffix "/12" takes three characters and the base keeps at most
// TamanhoNumDocumento - 3.
QString NumDocumentoParcela(const QString& Base, int Parcela) {
  const QString sufixo = QStringLiteral("/") + QString::number(Parcela);
  return Esquerda(Base, TamanhoNumDocumento - int(sufixo.size())) + sufixo;
}

// Reads the typed texts and returns the parameters, or nullopt with the reason in Mensagem, which
// is empty on success. The issue date is checked last, so wrong numbers are reported before a
// missing date.
std::optional<TParametrosSerie> LeParametrosSerie(const QDate& Emissao, const QString& Total, const QString& Prazo,
                                                  const QString& Parcelas, QString& Mensagem) {
  Mensagem.clear();
  // A text that is not a whole number becomes 0, which the check for values above zero then
  // refuses; "2,5" instalments are refused this way.
  const auto inteiro = [](const QString& t) -> int {
    bool ok = false;
    const int n = t.trimmed().toInt(&ok);
    return ok ? n : 0;
  };
  TParametrosSerie p;
  p.Emissao = Emissao;
  p.Parcelas = inteiro(Parcelas);
  p.Prazo = inteiro(Prazo);
  const auto total = Decimal::parseBr(Total.trimmed().toStdString());
  // Rounding comes before the check for a positive total: "10,005" becomes 10.01, while "0,004"
  // becomes 0.00 and is refused.
  if (total) p.Total = total->rounded(2, Rounding::HalfAwayFromZero);
  if (p.Parcelas <= 0 || p.Prazo <= 0 || !total || p.Total.sign() <= 0) {
    Mensagem = QStringLiteral(
        "Preencha corretamente os campos QUANTIDADE PARCELAS, PRAZO e VALOR TOTAL!") + QChar(13) +
        QStringLiteral("A quantidade de parcelas e o prazo são números inteiros maiores que zero.");
    return std::nullopt;
  }
  if (!Emissao.isValid()) {
    Mensagem = QStringLiteral("Preencha o campo DATA EMISSÃO: os vencimentos contam a partir dela!");
    return std::nullopt;
  }
  return p;
}

// Builds the instalments in memory without storing them. Each due date counts from the issue date
// and not from the previous one: issued on 1 March with a term of 30 days, three instalments fall
// on 31 March, 30 April and 30 May. A count of zero or less gives an empty series.
std::vector<TParcelaSerie> SerieAPagar(const QString& NumDocumento, const TParametrosSerie& Parametros) {
  std::vector<TParcelaSerie> serie;
  if (Parametros.Parcelas <= 0) return serie;
  const std::vector<Decimal> valores = DivideEmParcelas(Parametros.Total, Parametros.Parcelas);
  for (int i = 1; i <= Parametros.Parcelas; ++i) {
    TParcelaSerie p;
    p.NumParcela = i;
    p.NumDocumento = NumDocumentoParcela(NumDocumento, i);
    // The product is formed in 64 bits, so a large term times a large count does not overflow an
    // int.
    p.Vencimento = Parametros.Emissao.addDays(qint64(i) * Parametros.Prazo);
    p.Valor = valores[std::size_t(i - 1)];
    serie.push_back(p);
  }
  return serie;
}

// Chooses the search from the criteria filled in; a value of zero counts as not filled. One
// criterion alone, or none, gives a search. Number with value has a case of its own only to get
// its own message, and a name together with a number or a value falls into Outro, which is refused
// too.
TCasoBuscaAPagar CasoBuscaAPagar(const TCriteriosAPagar& c) {
  const bool nome = !c.Nome.isEmpty(), doc = !c.NumDocumento.isEmpty(), valor = !c.Valor.isZero();
  if (nome && !doc && !valor) return TCasoBuscaAPagar::Nome;
  if (!nome && !doc && !valor) return TCasoBuscaAPagar::Periodo;
  if (!nome && doc && !valor) return TCasoBuscaAPagar::NumDocumento;
  if (!nome && !doc && valor) return TCasoBuscaAPagar::Valor;
  if (!nome && doc && valor) return TCasoBuscaAPagar::NumDocumentoEValor;
  return TCasoBuscaAPagar::Outro;
}

// Returns either a message or a condition with its parameters and order, never both.
// SqlBuscaAPagar relies on this and gives no SQL when there is a message.
TBuscaAPagar BuscaAPagar(TCasoBuscaAPagar Caso, const TCriteriosAPagar& c) {
  TBuscaAPagar b;
  if (Caso == TCasoBuscaAPagar::NumDocumentoEValor) {
    b.Mensagem = QStringLiteral("Não é possivel consultar ao mesmo tempo por VALOR e Nº DOC!");
    return b;
  }
  if (Caso == TCasoBuscaAPagar::Outro) {
    b.Mensagem = QStringLiteral("Escolha a [DATA] OU [VALOR] OU [Nº DOC]!");
    return b;
  }
  const bool pagamento = c.OrdemPagamento;
  // The period runs over the payment date only for the name and the plain period in payment order.
  const bool periodoPgto = pagamento && (Caso == TCasoBuscaAPagar::Nome || Caso == TCasoBuscaAPagar::Periodo);
  b.Condicao = periodoPgto ? QStringLiteral("DTPGTO BETWEEN :INICIAL AND :FINAL")
                           : QStringLiteral("DTVENCIMENTO BETWEEN :INICIAL AND :FINAL");
  b.Condicao += QStringLiteral(" AND PAGO = :PAGO");
  // Payment order looks only at paid rows, whatever c.Pago says, since an open payable has no
  // payment date.
  b.Parametros = {{"INICIAL", c.Inicial}, {"FINAL", c.Final},
                  {"PAGO", (pagamento || c.Pago) ? QStringLiteral("S") : QStringLiteral("N")}};
  b.Ordem = QStringLiteral("DTVENCIMENTO");
  switch (Caso) {
    case TCasoBuscaAPagar::Nome:
      b.Condicao += QStringLiteral(" AND NOMEFORNECEDOR LIKE :NOME");
      // The name matches from its start: "SIL" finds "SILVA" but not "DA SILVA".
      b.Parametros.push_back({"NOME", c.Nome + QStringLiteral("%")});
      break;
    case TCasoBuscaAPagar::NumDocumento:
      // In payment order the number must match in full; otherwise it matches from its start, so
      // "123" also finds "123/1" and "123/2".
      if (pagamento) {
        b.Condicao += QStringLiteral(" AND NUMDOCUMENTO = :NUMDOC");
        b.Parametros.push_back({"NUMDOC", c.NumDocumento});
        b.Ordem = QStringLiteral("DTPGTO");
      } else {
        b.Condicao += QStringLiteral(" AND NUMDOCUMENTO LIKE :NUMDOC");
        b.Parametros.push_back({"NUMDOC", c.NumDocumento + QStringLiteral("%")});
      }
      break;
    case TCasoBuscaAPagar::Valor:
      b.Condicao += QStringLiteral(" AND VALOR = :VALOR");
      b.Parametros.push_back({"VALOR", c.Valor});
      if (pagamento) b.Ordem = QStringLiteral("DTPGTO");
      break;
    default:
      break;
  }
  return b;
}

// Joins only the fixed fragments chosen by BuscaAPagar; what the user typed stays in
// Busca.Parametros and has to be bound by the caller.
QString SqlBuscaAPagar(const TBuscaAPagar& Busca) {
  if (!Busca.Mensagem.isEmpty()) return {};
  return QStringLiteral(
             "SELECT DTVENCIMENTO, NUMPARCELA, NUMDOCUMENTO, VALOR, NOMEFORNECEDOR, DESCRICAO, VALORPAGO, DTPGTO,"
             " CDAPAGAR, CDNOTACOMPRA, CDFORNECEDOR, CDTRANSPORTADORA, VALORJUROS, VALORDESCONTO, PAGO, FRETE,"
             " NUMCONTA, SUBNUMCONTA, SUBSUBNUMCONTA, CDCENTRODECUSTO, NUMCONTACRED, CDAPAGARMASTER, AUTORIZADO,"
             " CDUSUARIOCAD, CDUSUARIOAUTORIZOU, CDUSUARIOQUITOU, TOTALITENSDPL, TOTALITENSQUITACAO FROM APAGAR WHERE ") +
         Busca.Condicao + QStringLiteral(" ORDER BY ") + Busca.Ordem;
}

// Paid is tested first, so a payable paid late does not show as overdue. An open one due on the
// 10th is VenceHoje on the 10th and Vencido from the 11th.
TCorAPagar CorAPagar(const TSituacaoAPagar& l, const QDate& Hoje) {
  if (l.Pago) return TCorAPagar::Pago;
  if (Hoje > l.Vencimento) return TCorAPagar::Vencido;
  if (Hoje == l.Vencimento) return TCorAPagar::VenceHoje;
  return TCorAPagar::AVencer;
}

// Each row adds its value to exactly one total. A payable due today counts as Vencido here,
// although CorAPagar gives it a colour of its own.
TTotaisAPagar TotaisAPagar(const std::vector<TSituacaoAPagar>& Linhas, const QDate& Hoje) {
  TTotaisAPagar t;
  for (const TSituacaoAPagar& l : Linhas) {
    if (l.Pago)
      t.Quitado += l.Valor;
    else if (l.Vencimento <= Hoje)
      t.Vencido += l.Valor;
    else
      t.AVencer += l.Valor;
  }
  return t;
}

// Walks the whole list and then puts the cursor back with the bookmark, so the user's current row
// does not change. Any PAGO other than "N" counts as paid. A closed list leaves the rows empty,
// and the totals are those of an empty list.
TTotaisAPagar TotaisDaLista(plat::ClientDataSet& Lista, const QDate& Hoje) {
  std::vector<TSituacaoAPagar> linhas;
  if (Lista.Active()) {
    const plat::ClientDataSet::Bookmark b = Lista.GetBookmark();
    for (Lista.First(); !Lista.Eof(); Lista.Next())
      linhas.push_back({Lista.FieldByName(QStringLiteral("DTVENCIMENTO")).AsDate(),
                        Lista.FieldByName(QStringLiteral("PAGO")).AsString() != QStringLiteral("N"),
                        Lista.FieldByName(QStringLiteral("VALOR")).AsDecimal()});
    Lista.GotoBookmark(b);
  }
  return TotaisAPagar(linhas, Hoje);
}

// The two switches decide how payments are posted. TresNiveis takes the accounts from the payable
// instead of the fixed AP account; UsaRecurso makes a resource compulsory and writes it to the
// payable and to its cash rows.
TModoContasPagar LeModoContasPagar(plat::Connection& Conexao) {
  TModoContasPagar m;
  m.TresNiveis = ConfigUsaLigado(Conexao, QStringLiteral("Escolhe_Contas_ContasAPagar"));
  m.UsaRecurso = ConfigUsaLigado(Conexao, QStringLiteral("Usa_recurso_lancar_caixa"));
  return m;
}

// Reads the record that the functions below take as the payable as read, and compare with the
// stored row. The indexes follow the order of the SELECT, so a new column belongs at its end or
// shifts the ones after it. A missing key gives nullopt.
std::optional<TAPagarLido> LeAPagar(plat::Connection& Conexao, int CdAPagar) {
  const auto r = Conexao.queryOne(
      "SELECT CDAPAGAR, NUMDOCUMENTO, NOMEFORNECEDOR, VALOR, NUMCONTA, SUBNUMCONTA, SUBSUBNUMCONTA, CDCENTRODECUSTO,"
      " NUMCONTACRED, CDAPAGARMASTER, PAGO, DTPGTO, VALORJUROS, VALORDESCONTO, VALORPAGO, DESCRICAO, DTVENCIMENTO,"
      " NUMPARCELA, CDFORNECEDOR, CDTRANSPORTADORA FROM APAGAR WHERE CDAPAGAR = :K",
      {{"K", CdAPagar}});
  if (!r) return std::nullopt;
  TAPagarLido p;
  p.CdAPagar = int((*r)[0].asInt());
  p.NumDocumento = (*r)[1].asString();
  p.NomeFornecedor = (*r)[2].asString();
  p.Valor = (*r)[3].asDecimal();
  p.NumConta = Opcional((*r)[4]);
  p.SubNumConta = Opcional((*r)[5]);
  p.SubSubNumConta = Opcional((*r)[6]);
  p.CdCentroDeCusto = Opcional((*r)[7]);
  p.NumContaCred = Opcional((*r)[8]);
  p.CdAPagarMaster = Opcional((*r)[9]);
  p.Pago = (*r)[10].asString() == "S";
  p.DtPgto = (*r)[11].asDate();
  p.ValorJuros = (*r)[12].asDecimal();
  p.ValorDesconto = (*r)[13].asDecimal();
  p.ValorPago = (*r)[14].asDecimal();
  p.Descricao = (*r)[15].asString();
  p.Vencimento = (*r)[16].asDate();
  p.NumParcela = int((*r)[17].asInt());
  p.CdFornecedor = Opcional((*r)[18]);
  p.CdTransportadora = Opcional((*r)[19]);
  return p;
}

// A value of 100.00 with interest 5.00 and discount 2.00 gives 103.00 paid.
Decimal ValorPagoAPagar(const Decimal& Valor, const Decimal& Juros, const Decimal& Desconto) {
  return Valor + Juros - Desconto;
}

std::vector<TLinhaMovimentoAPagar> LinhasPagamentoAPagar(const TModoContasPagar& Modo, const TAPagarLido& Parcela,
                                                         const TDadosPagamento& Dados, int ContaAP, int ContaJP) {
  std::vector<TLinhaMovimentoAPagar> linhas;
  TLinhaMovimentoAPagar base;
  base.Data = Dados.DtPgto;
  if (Modo.TresNiveis) {
    base.NumConta = Parcela.NumConta;
    base.SubNumConta = Parcela.SubNumConta;
    base.SubSubNumConta = Parcela.SubSubNumConta;
    base.CdCentroDeCusto = Parcela.CdCentroDeCusto;
  } else {
    base.NumConta = ContaAP;
  }
  // Without the resource mode the column stays null, even if the caller filled in a resource.
  if (Modo.UsaRecurso) base.NumContaCred = Dados.NumContaCred;

  TLinhaMovimentoAPagar pgto = base;
  pgto.Descricao = Esquerda(QStringLiteral("PGTO DPL Nº ") + Parcela.NumDocumento + QStringLiteral("   - ") +
                                Parcela.NomeFornecedor,
                            TamanhoDescricaoMovimento);
  pgto.Valor = Parcela.Valor;
  pgto.Tipo = QStringLiteral("D");
  linhas.push_back(pgto);
  // Interest and discount go to the 'JP' account, keeping the payment row's other columns.
  const auto acessoria = [&](const char* texto, const Decimal& valor, const char* tipo) {
    if (valor.sign() <= 0) return;
    // Copies base and not the payment row, so the account levels, cost centre, date and resource
    // are kept and only the main account is replaced.
    TLinhaMovimentoAPagar l = base;
    l.NumConta = ContaJP;
    l.Descricao = QString::fromUtf8(texto) + Parcela.NumDocumento;
    l.Valor = valor;
    l.Tipo = QString::fromLatin1(tipo);
    linhas.push_back(l);
  };
  acessoria("PGTO JUROS DPL Nº ", Dados.Juros, "D");
  acessoria("DESCONTO RECEBIDO DPL Nº ", Dados.Desconto, "C");
  return linhas;
}

// Rebuilds the payment's rows from the amounts stored on the payable and swaps debit and credit,
// so each row cancels its counterpart. The rows carry the original payment date, and so fall on
// the day the payment was posted.
std::vector<TLinhaMovimentoAPagar> LinhasEstornoAPagar(const TModoContasPagar& Modo, const TAPagarLido& Parcela,
                                                       int ContaAP, int ContaJP) {
  TDadosPagamento pago;
  pago.DtPgto = Parcela.DtPgto;
  pago.Juros = Parcela.ValorJuros;
  pago.Desconto = Parcela.ValorDesconto;
  pago.NumContaCred = Parcela.NumContaCred;
  std::vector<TLinhaMovimentoAPagar> linhas = LinhasPagamentoAPagar(Modo, Parcela, pago, ContaAP, ContaJP);
  for (TLinhaMovimentoAPagar& l : linhas) l.Tipo = l.Tipo == QStringLiteral("D") ? QStringLiteral("C") : QStringLiteral("D");
  linhas[0].Descricao = QStringLiteral("ESTORNO PGTO DPL Nº ") + Parcela.NumDocumento;
  // The texts are replaced by position, since rows of zero amounts do not exist. With both amounts
  // interest is row 1 and discount row 2; with a discount alone, the discount is row 1.
  std::size_t i = 1;
  if (Parcela.ValorJuros.sign() > 0) linhas[i++].Descricao = QStringLiteral("ESTORNO JUROS DPL Nº ") + Parcela.NumDocumento;
  if (Parcela.ValorDesconto.sign() > 0)
    linhas[i].Descricao = QStringLiteral("ESTORNO DESCONTO RECEB DPL Nº ") + Parcela.NumDocumento;
  // The new texts are cut only here, after all were replaced, to the length that the description
  // of a movement allows.
  for (TLinhaMovimentoAPagar& l : linhas) l.Descricao = Esquerda(l.Descricao, TamanhoDescricaoMovimento);
  return linhas;
}

QString MensagemParcelaMaster(int CdAPagarMaster) {
  return QStringLiteral("Esta duplicata é parcela do Contas a Pagar Nº ") + QString::number(CdAPagarMaster) +
         QStringLiteral("!") + QChar(13) + QStringLiteral("Altere, apague ou quite-a pela Manutenção de Contas a Pagar com parcelas.");
}

QString MensagemSemContaFixaAPagar(const QString& Codigo) {
  return QStringLiteral("Nenhuma conta do plano de contas tem o código fixo ") + Codigo + QStringLiteral("!") +
         QChar(13) + QStringLiteral("Defina a conta em Configurações > Financeiro. Nada foi lançado.");
}

QString MensagemAPagarAlterado(const QString& NumDocumento) {
  return QStringLiteral("A duplicata Nº ") + NumDocumento +
         QStringLiteral(" foi paga, estornada, alterada ou apagada em outra estação!") + QChar(13) +
         QStringLiteral("Nada foi lançado; a lista será lida novamente.");
}

// Checks everything it can before opening the unit: no master instalment, a valid date, no
// negative amounts, a resource when the mode asks for one, and the fixed accounts. Inside, the
// cash day is locked first, then the payable is marked as paid, and only after that are the cash
// rows written.
TRetornoAPagar QuitaAPagar(plat::Connection& Conexao, const TModoContasPagar& Modo, const TAPagarLido& Parcela,
                           const TDadosPagamento& Dados) {
  if (Parcela.CdAPagarMaster) return {TResultadoAPagar::Invalido, MensagemParcelaMaster(*Parcela.CdAPagarMaster)};
  if (!Dados.DtPgto.isValid()) return {TResultadoAPagar::Invalido, QStringLiteral("Escolha a [Data do Pagamento],[Valor Pago]")};
  if (Dados.Juros.sign() < 0 || Dados.Desconto.sign() < 0)
    return {TResultadoAPagar::Invalido, QStringLiteral("Os valores de juros e de desconto não podem ser negativos!")};
  if (Modo.UsaRecurso && !Dados.NumContaCred)
    return {TResultadoAPagar::Invalido, QStringLiteral("Informe o Recurso em que será debitado o Pagamento ")};
  const bool precisaJP = Dados.Juros.sign() > 0 || Dados.Desconto.sign() > 0;
  const TContasFixas fixas = ContasFixas(Conexao, Modo, precisaJP);
  if (!fixas.Falta.isEmpty()) return {TResultadoAPagar::Invalido, MensagemSemContaFixaAPagar(fixas.Falta)};
  const auto linhas = LinhasPagamentoAPagar(Modo, Parcela, Dados, fixas.AP, fixas.JP);
  const Decimal pago = ValorPagoAPagar(Parcela.Valor, Dados.Juros, Dados.Desconto);
  return ExecutaUnidade(Conexao, Parcela.NumDocumento, [&](plat::Connection& c) {
    // The payment leaves the cash of its day: a closed day refuses it.
    TravaCaixaDaData(c, Dados.DtPgto);
    plat::Params p = {{"DTPGTO", Dados.DtPgto},
                      {"JUROS", Dados.Juros},
                      {"DESCONTO", Dados.Desconto},
                      {"PAGO", pago},
                      {"K", Parcela.CdAPagar},
                      {"VALOR", Parcela.Valor}};
    // The parameter is added only for the statement that names it; the plain text has no :RECURSO.
    if (Modo.UsaRecurso) p.push_back({"RECURSO", Dados.NumContaCred});
    const auto r = c.execute(Modo.UsaRecurso ? SqlQuitaComRecurso : SqlQuita, p);
    // No row means that the payable was paid, deleted or given another value since it was read.
    // Leaving here keeps the cash rows from being written a second time.
    if (r.rowsAffected != 1) throw APagarAlterado{};
    InsereLinhas(c, linhas);
  });
}

// Undoes a payment from the record as read: the payable is opened again and the opposite cash rows
// are posted in the same unit. The resource stays on the payable, as the statement does not clear
// it.
TRetornoAPagar EstornaAPagar(plat::Connection& Conexao, const TModoContasPagar& Modo, const TAPagarLido& Parcela) {
  if (Parcela.CdAPagarMaster) return {TResultadoAPagar::Invalido, MensagemParcelaMaster(*Parcela.CdAPagarMaster)};
  const bool precisaJP = Parcela.ValorJuros.sign() > 0 || Parcela.ValorDesconto.sign() > 0;
  const TContasFixas fixas = ContasFixas(Conexao, Modo, precisaJP);
  if (!fixas.Falta.isEmpty()) return {TResultadoAPagar::Invalido, MensagemSemContaFixaAPagar(fixas.Falta)};
  const auto linhas = LinhasEstornoAPagar(Modo, Parcela, fixas.AP, fixas.JP);
  return ExecutaUnidade(Conexao, Parcela.NumDocumento, [&](plat::Connection& c) {
    // The reversal is dated on the payment day, so that day's cash must still be open, not
    // today's.
    TravaCaixaDaData(c, Parcela.DtPgto);
    // The payment must still be the one read, with the same date, amounts and resource. Had it
    // been reversed and paid again elsewhere with other values, the rows already built would
    // cancel the wrong amounts. IS NOT DISTINCT FROM is needed for the resource because it may be
    // null, and = does not match two nulls.
    const auto r = c.execute(
        "UPDATE APAGAR SET PAGO = 'N', DTPGTO = NULL, VALORJUROS = 0, VALORDESCONTO = 0, VALORPAGO = 0"
        " WHERE CDAPAGAR = :K AND PAGO = 'S' AND DTPGTO = :DTPGTO AND VALOR = :VALOR AND VALORJUROS = :JUROS"
        " AND VALORDESCONTO = :DESCONTO AND NUMCONTACRED IS NOT DISTINCT FROM :RECURSO AND CDAPAGARMASTER IS NULL",
        {{"K", Parcela.CdAPagar},
         {"DTPGTO", Parcela.DtPgto},
         {"VALOR", Parcela.Valor},
         {"JUROS", Parcela.ValorJuros},
         {"DESCONTO", Parcela.ValorDesconto},
         {"RECURSO", Parcela.NumContaCred}});
    if (r.rowsAffected != 1) throw APagarAlterado{};
    InsereLinhas(c, linhas);
  });
}

// Deletes only an open payable without a master; one paid meanwhile matches no row and comes back
// as Alterado.
TRetornoAPagar ApagaAPagar(plat::Connection& Conexao, const TAPagarLido& Parcela) {
  if (Parcela.CdAPagarMaster) return {TResultadoAPagar::Invalido, MensagemParcelaMaster(*Parcela.CdAPagarMaster)};
  return ExecutaUnidade(Conexao, Parcela.NumDocumento, [&](plat::Connection& c) {
    const auto r = c.execute("DELETE FROM APAGAR WHERE CDAPAGAR = :K AND PAGO = 'N' AND CDAPAGARMASTER IS NULL",
                             {{"K", Parcela.CdAPagar}});
    if (r.rowsAffected != 1) throw APagarAlterado{};
  });
}

// Changes an open simple payable. The number, due date, value and supplier name must still be
// those read; the parameters that begin with O carry these old values, the others the new ones.
// The empty check uses the trimmed number, and the number is cut to its length when bound.
TRetornoAPagar AlteraAPagar(plat::Connection& Conexao, const TAPagarLido& Parcela, const TNovoAPagar& n) {
  if (Parcela.CdAPagarMaster) return {TResultadoAPagar::Invalido, MensagemParcelaMaster(*Parcela.CdAPagarMaster)};
  if (n.NumDocumento.trimmed().isEmpty() || n.NumParcela <= 0 || !n.Vencimento.isValid() || n.Valor.sign() <= 0)
    return {TResultadoAPagar::Invalido, QStringLiteral("Preencha corretamente os campos !")};
  return ExecutaUnidade(Conexao, Parcela.NumDocumento, [&](plat::Connection& c) {
    UmaLinha(c.execute(
        "UPDATE APAGAR SET NUMDOCUMENTO = :DOC, DTVENCIMENTO = :VENC, DESCRICAO = :DESCRICAO, VALOR = :VALOR,"
        " NUMPARCELA = :PARCELA, CDFORNECEDOR = :FORN, CDTRANSPORTADORA = :TRANSP, NOMEFORNECEDOR = :NOME,"
        " NUMCONTA = :NUMCONTA, SUBNUMCONTA = :SUBNUMCONTA, SUBSUBNUMCONTA = :SUBSUBNUMCONTA, CDCENTRODECUSTO = :CENTRO,"
        " NUMCONTACRED = :RECURSO WHERE CDAPAGAR = :K AND PAGO = 'N' AND CDAPAGARMASTER IS NULL"
        " AND NUMDOCUMENTO IS NOT DISTINCT FROM :ODOC AND DTVENCIMENTO IS NOT DISTINCT FROM :OVENC AND VALOR = :OVALOR"
        " AND NOMEFORNECEDOR IS NOT DISTINCT FROM :ONOME",
        {{"DOC", NumDocumentoAPagar(n.NumDocumento)}, {"VENC", n.Vencimento}, {"DESCRICAO", n.Descricao},
         {"VALOR", n.Valor}, {"PARCELA", n.NumParcela}, {"FORN", n.CdFornecedor}, {"TRANSP", n.CdTransportadora},
         {"NOME", n.NomeFornecedor}, {"NUMCONTA", n.NumConta}, {"SUBNUMCONTA", n.SubNumConta},
         {"SUBSUBNUMCONTA", n.SubSubNumConta}, {"CENTRO", n.CdCentroDeCusto}, {"RECURSO", n.NumContaCred},
         {"K", Parcela.CdAPagar}, {"ODOC", Parcela.NumDocumento}, {"OVENC", Parcela.Vencimento},
         {"OVALOR", Parcela.Valor}, {"ONOME", Parcela.NomeFornecedor}}));
  });
}

// Fills in the AP account only when the mode uses fixed accounts and the caller chose none. A
// ContaAP of 0 means that none was found, and the account then stays empty.
void ContaPadraoAPagar(const TModoContasPagar& Modo, int ContaAP, TNovoAPagar& Novo) {
  if (!Modo.TresNiveis && !Novo.NumConta && ContaAP > 0) Novo.NumConta = ContaAP;
}

// Stores all the payables or none, and returns their keys in the order of Novos. It does not go
// through ExecutaUnidade, so a database error leaves as an exception for the caller, and the scope
// undoes the rows already inserted.
std::vector<int> GravaNovosAPagar(plat::Connection& Conexao, const std::vector<TNovoAPagar>& Novos) {
  std::vector<int> chaves;
  plat::TransactionScope unidade(Conexao);
  for (const TNovoAPagar& n : Novos) {
    // The key is drawn before the insert because the insert needs it and the caller gets it back.
    const int chave = int(Conexao.execute("EXECUTE PROCEDURE INCREMENTA_APAGAR").outputs["CODIGO"].asInt());
    Conexao.execute(
        "INSERT INTO APAGAR (CDAPAGAR, CDFORNECEDOR, CDTRANSPORTADORA, NOMEFORNECEDOR, NUMDOCUMENTO, DESCRICAO,"
        " NUMPARCELA, DTVENCIMENTO, VALOR, VALORJUROS, VALORDESCONTO, VALORPAGO, PAGO, FRETE, NUMCONTA, SUBNUMCONTA,"
        " SUBSUBNUMCONTA, CDCENTRODECUSTO, NUMCONTACRED) VALUES (:K, :FORN, :TRANSP, :NOME, :DOC, :DESCRICAO,"
        " :PARCELA, :VENC, :VALOR, 0, 0, 0, 'N', 'N', :NUMCONTA, :SUBNUMCONTA, :SUBSUBNUMCONTA, :CENTRO, :RECURSO)",
        {{"K", chave},
         {"FORN", n.CdFornecedor},
         {"TRANSP", n.CdTransportadora},
         {"NOME", n.NomeFornecedor},
         {"DOC", NumDocumentoAPagar(n.NumDocumento)},
         {"DESCRICAO", n.Descricao},
         {"PARCELA", n.NumParcela},
         {"VENC", n.Vencimento},
         {"VALOR", n.Valor},
         {"NUMCONTA", n.NumConta},
         {"SUBNUMCONTA", n.SubNumConta},
         {"SUBSUBNUMCONTA", n.SubSubNumConta},
         {"CENTRO", n.CdCentroDeCusto},
         {"RECURSO", n.NumContaCred}});
    chaves.push_back(chave);
  }
  unidade.commit();
  return chaves;
}

// ---- Master payables ----------------------------------------------------------------------------

namespace {

// Draws the next key from a database procedure, which returns it in the output CODIGO.
// Procedimento is joined to the statement as text, so it has to be a fixed name from the code.
int Chave(plat::Connection& c, const char* Procedimento) {
  return int(c.execute(std::string("EXECUTE PROCEDURE ") + Procedimento).outputs["CODIGO"].asInt());
}


// A refusal found inside the unit (the totals of the split as stored): the unit is abandoned.
struct APagarRecusado {
  QString Mensagem;
};

QString DataBr(const QDate& d) { return d.toString(QStringLiteral("dd/MM/yyyy")); }

// The instalment of the window named for the user: its document number and due date.
QString NomeParcela(const TParcelaMaster& p) {
  return QStringLiteral("Duplicata Nº ") + p.NumDocumento +
         (p.Vencimento.isValid() ? QStringLiteral(" de ") + DataBr(p.Vencimento) : QString()) +
         QStringLiteral(" (") + FormataValor(p.Valor, 2) + QStringLiteral(")");
}

const char* const SqlInsereRateioDpl =
    "INSERT INTO RATEIODPLAPAGAR (CDRATEIODPL, CDAPAGAR, VALORLANCAMENTO, CDEMPDEBITADA, CDDEPARTAMENTO, CDNATUREZA,"
    " CDCUSTOESPECIFICO, OBS) VALUES (:K, :APAGAR, :VALOR, :EMP, :DEP, :NAT, :CUSTO, :OBS)";

// The columns shared by the insert and the update. Each caller adds its own key, and the payable
// or the old values, before running its statement.
plat::Params ParametrosRateio(const TRateioDpl& r) {
  return {{"VALOR", r.ValorLancamento}, {"EMP", r.CdEmpDebitada},   {"DEP", r.CdDepartamento},
          {"NAT", r.CdNatureza},        {"CUSTO", r.CdCustoEspecifico}, {"OBS", r.Obs}};
}

// Finds the first element whose key field has the value, or null. The pointer goes into the list
// itself and is good only while that list is not changed. New rows all have key 0, so callers test
// the key before searching for a row that may be new.
template <class T>
const T* Procura(const std::vector<T>& Lista, int T::*Chave, int Valor) {
  for (const T& x : Lista)
    if (x.*Chave == Valor) return &x;
  return nullptr;
}

// Runs a unit that may also be refused from inside (the split's totals as stored).
template <class F>
TRetornoAPagar ExecutaUnidadeComRecusa(plat::Connection& Conexao, const QString& NumDocumento, F&& Trabalho) {
  // APagarRecusado is none of the types that ExecutaUnidade catches, so it passes through and
  // becomes Invalido here. Having left the unit as an exception, it stores nothing of the work
  // done before it.
  try {
    return ExecutaUnidade(Conexao, NumDocumento, Trabalho);
  } catch (const APagarRecusado& r) {
    return {TResultadoAPagar::Invalido, r.Mensagem};
  }
}

}  // namespace

// The sum of the apportionment rows of this instalment. It has to agree with Valor, and is also
// stored as TOTALITENSDPL.
Decimal TParcelaMaster::TotalItensDpl() const {
  Decimal s;
  for (const TRateioDpl& r : Rateios) s += r.ValorLancamento;
  return s;
}

Decimal TAPagarMaster::Total() const { return ValorProdutos + ValorServicos; }

// The sum of the instalments, paid ones included, while Total comes from the values of the
// document. ConfereAPagarMaster requires the two to agree within the tolerance.
Decimal TAPagarMaster::TotalItens() const {
  Decimal s;
  for (const TParcelaMaster& p : Parcelas) s += p.Valor;
  return s;
}

// Loads the document in three reads: the header, its instalments, and the apportionment rows of
// all the instalments at once. The result serves as the document on the screen and, in an
// untouched copy, as the Lido that GravaAPagarMaster compares with. A missing header gives
// nullopt.
std::optional<TAPagarMaster> LeAPagarMaster(plat::Connection& Conexao, int CdAPagarMaster) {
  const auto h = Conexao.queryOne(
      "SELECT CDEMPRESA, CDFORNECEDOR, CDTIPOSERVICOISS, NUMDOCUMENTO, DESCRICAO, VALORPRODUTOS, VALORSERVICOS,"
      " DTLANCAMENTO, TOTALITENS FROM APAGARMASTER WHERE CDAPAGARMASTER = :K",
      {{"K", CdAPagarMaster}});
  if (!h) return std::nullopt;
  TAPagarMaster m;
  m.CdAPagarMaster = CdAPagarMaster;
  m.CdEmpresa = Opcional((*h)[0]);
  m.CdFornecedor = Opcional((*h)[1]);
  m.CdTipoServicoIss = Opcional((*h)[2]);
  m.NumDocumento = (*h)[3].asString();
  m.Descricao = (*h)[4].asString();
  m.ValorProdutos = (*h)[5].asDecimal();
  m.ValorServicos = (*h)[6].asDecimal();
  m.DtLancamento = (*h)[7].asDate();
  // Kept as the raw value, null included, because the save compares it with the stored column and
  // not with the sum of the rows.
  m.TotalItensLido = (*h)[8];
  for (const auto& r : Conexao.query("SELECT CDAPAGAR, NUMDOCUMENTO, DTVENCIMENTO, VALOR, NUMCONTACRED, PAGO, AUTORIZADO,"
                                     " CDUSUARIOCAD FROM APAGAR WHERE CDAPAGARMASTER = :K ORDER BY CDAPAGAR",
                                     {{"K", CdAPagarMaster}})) {
    TParcelaMaster p;
    p.CdAPagar = int(r[0].asInt());
    p.NumDocumento = r[1].asString();
    p.Vencimento = r[2].asDate();
    p.Valor = r[3].asDecimal();
    p.NumContaCred = Opcional(r[4]);
    p.Pago = r[5].asString() == QStringLiteral("S");
    p.Autorizado = r[6].asString();
    p.CdUsuarioCad = Opcional(r[7]);
    m.Parcelas.push_back(p);
  }
  for (const auto& r : Conexao.query(
           "SELECT R.CDRATEIODPL, R.CDAPAGAR, R.VALORLANCAMENTO, R.CDEMPDEBITADA, R.CDDEPARTAMENTO, R.CDNATUREZA,"
           " R.CDCUSTOESPECIFICO, R.OBS FROM RATEIODPLAPAGAR R JOIN APAGAR A ON A.CDAPAGAR = R.CDAPAGAR"
           " WHERE A.CDAPAGARMASTER = :K ORDER BY R.CDRATEIODPL",
           {{"K", CdAPagarMaster}})) {
    for (TParcelaMaster& p : m.Parcelas) {
      // One query returned the rows of all the instalments, so each is put under the instalment
      // with its key; the order by key is kept within each one.
      if (p.CdAPagar != int(r[1].asInt())) continue;
      TRateioDpl d;
      d.CdRateioDpl = int(r[0].asInt());
      d.ValorLancamento = r[2].asDecimal();
      d.CdEmpDebitada = Opcional(r[3]);
      d.CdDepartamento = Opcional(r[4]);
      d.CdNatureza = Opcional(r[5]);
      d.CdCustoEspecifico = Opcional(r[6]);
      d.Obs = r[7].asString();
      p.Rateios.push_back(d);
    }
  }
  return m;
}

QString MensagemCamposMaster() { return QStringLiteral("Preencha corretamente os campos marcados com * !"); }
QString MensagemTotalDuplicatas() {
  return QStringLiteral(
      "O Total das duplicatas lançadas, não confere com o valor total da nota! Lançe os itens corretamente.");
}
QString MensagemTotalRateios() {
  return QStringLiteral(
      "O Total dos Rateios lançados, não confere com o valor total da duplicata! Lançe os rateios corretamente.");
}
QString MensagemTotalRateioQuitacao() {
  return QStringLiteral(
      "O Total do rateio lançado, não confere com o valor total da duplicata! Lançe os itens corretamente.");
}

// Returns the first problem found, or an empty text when the document may be stored. The fields
// come first, then the instalments against the document, then each apportionment against its
// instalment.
QString ConfereAPagarMaster(const TAPagarMaster& d) {
  if (!d.CdEmpresa || !d.CdFornecedor || d.Total().sign() <= 0 || d.ValorProdutos.sign() < 0 ||
      d.ValorServicos.sign() < 0)
    return MensagemCamposMaster();
  for (const TParcelaMaster& p : d.Parcelas) {
    // The fields of a paid instalment are not checked, as it cannot be changed here anyway, but
    // its value still counts in the totals below.
    if (p.Pago) continue;
    if (p.NumDocumento.trimmed().isEmpty() || !p.Vencimento.isValid() || !p.NumContaCred || p.Valor.sign() <= 0)
      return MensagemCamposMaster() + QChar(13) + NomeParcela(p);
    for (const TRateioDpl& r : p.Rateios)
      if (!r.CdEmpDebitada || r.ValorLancamento.sign() <= 0) return MensagemCamposMaster() + QChar(13) + NomeParcela(p);
  }
  // A document of 1000.00 accepts instalments that add up to 999.80, as the difference of 0.20 is
  // within 0.30, and refuses 999.60. An instalment of 500.00 without apportionment rows is refused
  // by the next loop, since its sum is 0.
  if (!TotaisConferem(d.Total(), d.TotalItens())) return MensagemTotalDuplicatas();
  for (const TParcelaMaster& p : d.Parcelas)
    if (!TotaisConferem(p.Valor, p.TotalItensDpl())) return MensagemTotalRateios() + QChar(13) + NomeParcela(p);
  return {};
}

// Stores a document by comparing it with Lido, the copy read earlier, or null for a new one. Rows
// missing from Documento are deleted, rows without a known key are inserted, and rows that differ
// are updated. Documento receives the new keys only after the unit succeeded, so a failed save
// leaves it as the caller passed it and it can be saved again.
TRetornoAPagar GravaAPagarMaster(plat::Connection& Conexao, TAPagarMaster& Documento, const TAPagarMaster* Lido) {
  const QString erro = ConfereAPagarMaster(Documento);
  if (!erro.isEmpty()) return {TResultadoAPagar::Invalido, erro};
  // An empty document stands in for a null Lido, so the searches simply find nothing and every
  // instalment counts as new.
  const TAPagarMaster vazio;
  const TAPagarMaster& antes = Lido ? *Lido : vazio;
  for (const TParcelaMaster& p : Documento.Parcelas) {
    const TParcelaMaster* a = p.CdAPagar ? Procura(antes.Parcelas, &TParcelaMaster::CdAPagar, p.CdAPagar) : nullptr;
    // A paid instalment may be passed back only exactly as it was read; the next loop refuses one
    // that was left out.
    if (a && a->Pago && !(*a == p))
      return {TResultadoAPagar::Invalido, MensagemParcelaAPagarPaga(p.NumDocumento, QStringLiteral("alterada"))};
  }
  for (const TParcelaMaster& a : antes.Parcelas)
    if (a.Pago && !Procura(Documento.Parcelas, &TParcelaMaster::CdAPagar, a.CdAPagar))
      return {TResultadoAPagar::Invalido, MensagemParcelaAPagarPaga(a.NumDocumento, QStringLiteral("apagada"))};
  TAPagarMaster gravado;
  const auto trabalho = [&](plat::Connection& c) {
    // Each try starts from a fresh copy. Without it, keys drawn in a try that was undone would
    // make a new document look like a stored one in the next try.
    gravado = Documento;
    plat::Params cab = {{"EMP", gravado.CdEmpresa},
                        {"FORN", gravado.CdFornecedor},
                        {"ISS", gravado.CdTipoServicoIss},
                        {"DOC", NumDocumentoAPagar(gravado.NumDocumento)},
                        {"DESCRICAO", gravado.Descricao},
                        {"PROD", gravado.ValorProdutos},
                        {"SERV", gravado.ValorServicos},
                        {"TOTAL", gravado.Total()},
                        {"ITENS", gravado.TotalItens()}};
    if (gravado.CdAPagarMaster == 0) {
      gravado.CdAPagarMaster = Chave(c, "INCREMENTA_APAGARMASTER");
      // Today's date is only the default; a launch date given by the caller is kept.
      if (!gravado.DtLancamento.isValid()) gravado.DtLancamento = plat::Clock::Date();
      cab.push_back({"K", gravado.CdAPagarMaster});
      cab.push_back({"DATA", gravado.DtLancamento});
      c.execute("INSERT INTO APAGARMASTER (CDAPAGARMASTER, CDEMPRESA, CDFORNECEDOR, CDTIPOSERVICOISS, NUMDOCUMENTO,"
                " DESCRICAO, VALORPRODUTOS, VALORSERVICOS, TOTAL, TOTALITENS, DTLANCAMENTO) VALUES (:K, :EMP, :FORN,"
                " :ISS, :DOC, :DESCRICAO, :PROD, :SERV, :TOTAL, :ITENS, :DATA)",
                cab);
    } else {
      // The header is updated even when only instalments changed, so two saves of one document
      // write the same row. The second finds other header values or another total of items and
      // ends as Alterado. If the first left all the compared columns equal, the conditions on the
      // rows below still apply.
      cab.push_back({"K", gravado.CdAPagarMaster});
      cab.push_back({"OEMP", antes.CdEmpresa});
      cab.push_back({"OFORN", antes.CdFornecedor});
      cab.push_back({"OISS", antes.CdTipoServicoIss});
      cab.push_back({"OPROD", antes.ValorProdutos});
      cab.push_back({"OSERV", antes.ValorServicos});
      cab.push_back({"OITENS", antes.TotalItensLido});
      UmaLinha(c.execute(
          "UPDATE APAGARMASTER SET CDEMPRESA = :EMP, CDFORNECEDOR = :FORN, CDTIPOSERVICOISS = :ISS, NUMDOCUMENTO = :DOC,"
          " DESCRICAO = :DESCRICAO, VALORPRODUTOS = :PROD, VALORSERVICOS = :SERV, TOTAL = :TOTAL, TOTALITENS = :ITENS"
          " WHERE CDAPAGARMASTER = :K AND CDEMPRESA IS NOT DISTINCT FROM :OEMP AND CDFORNECEDOR IS NOT DISTINCT FROM"
          " :OFORN AND CDTIPOSERVICOISS IS NOT DISTINCT FROM :OISS AND VALORPRODUTOS IS NOT DISTINCT FROM :OPROD"
          " AND VALORSERVICOS IS NOT DISTINCT FROM :OSERV AND TOTALITENS IS NOT DISTINCT FROM :OITENS",
          cab));
    }
    // Rows removed in the window: apportionment first, then the instalments (with what is left of theirs).
    for (const TParcelaMaster& a : antes.Parcelas) {
      // Null when the instalment was taken out of the document, and then all its apportionment
      // rows go as well. When it is still there, only the rows no longer under it are deleted.
      // Each delete repeats the value read, so a row changed elsewhere stops the save.
      const TParcelaMaster* agora = Procura(gravado.Parcelas, &TParcelaMaster::CdAPagar, a.CdAPagar);
      for (const TRateioDpl& r : a.Rateios)
        if (!agora || !Procura(agora->Rateios, &TRateioDpl::CdRateioDpl, r.CdRateioDpl))
          UmaLinha(c.execute("DELETE FROM RATEIODPLAPAGAR WHERE CDRATEIODPL = :K AND VALORLANCAMENTO = :V",
                             {{"K", r.CdRateioDpl}, {"V", r.ValorLancamento}}));
      if (!agora)
        UmaLinha(c.execute("DELETE FROM APAGAR WHERE CDAPAGAR = :K AND PAGO = 'N' AND VALOR = :V AND CDAPAGARMASTER = :M",
                           {{"K", a.CdAPagar}, {"V", a.Valor}, {"M", gravado.CdAPagarMaster}}));
    }
    for (TParcelaMaster& p : gravado.Parcelas) {
      const TParcelaMaster* a = p.CdAPagar ? Procura(antes.Parcelas, &TParcelaMaster::CdAPagar, p.CdAPagar) : nullptr;
      // An instalment read as paid was already found identical, so neither it nor its
      // apportionment rows are written.
      if (a && a->Pago) continue;
      plat::Params par = {{"DOC", NumDocumentoAPagar(p.NumDocumento)},
                          {"VENC", p.Vencimento},
                          {"VALOR", p.Valor},
                          {"RECURSO", p.NumContaCred},
                          {"DPL", p.TotalItensDpl()},
                          {"FORN", gravado.CdFornecedor}};
      // Without a counterpart in what was read the instalment is inserted under a new key. It
      // starts open and not authorised, and the logged-in user is recorded only when the caller
      // set none and somebody is logged in.
      if (!a) {
        p.CdAPagar = Chave(c, "INCREMENTA_APAGAR");
        if (!p.CdUsuarioCad && CdUsuarioLogado > 0) p.CdUsuarioCad = CdUsuarioLogado;
        par.push_back({"K", p.CdAPagar});
        par.push_back({"M", gravado.CdAPagarMaster});
        par.push_back({"DESCRICAO", gravado.Descricao});
        par.push_back({"USUARIO", p.CdUsuarioCad});
        c.execute("INSERT INTO APAGAR (CDAPAGAR, CDAPAGARMASTER, CDFORNECEDOR, NUMDOCUMENTO, DESCRICAO, NUMPARCELA,"
                  " DTVENCIMENTO, VALOR, VALORJUROS, VALORDESCONTO, VALORPAGO, PAGO, FRETE, NUMCONTACRED, AUTORIZADO,"
                  " CDUSUARIOCAD, TOTALITENSDPL, TOTALITENSQUITACAO) VALUES (:K, :M, :FORN, :DOC, :DESCRICAO, 1, :VENC,"
                  " :VALOR, 0, 0, 0, 'N', 'N', :RECURSO, 'N', :USUARIO, :DPL, 0)",
                  par);
      } else if (!(*a == p)) {
        // Reached only when the instalment differs from the one read. The update needs it to be
        // still open, with the number, due date, value and resource that were read.
        par.push_back({"K", p.CdAPagar});
        par.push_back({"ODOC", a->NumDocumento});
        par.push_back({"OVENC", a->Vencimento});
        par.push_back({"OVALOR", a->Valor});
        par.push_back({"ORECURSO", a->NumContaCred});
        UmaLinha(c.execute(
            "UPDATE APAGAR SET NUMDOCUMENTO = :DOC, DTVENCIMENTO = :VENC, VALOR = :VALOR, NUMCONTACRED = :RECURSO,"
            " TOTALITENSDPL = :DPL, CDFORNECEDOR = :FORN WHERE CDAPAGAR = :K AND PAGO = 'N'"
            " AND NUMDOCUMENTO IS NOT DISTINCT FROM :ODOC AND DTVENCIMENTO IS NOT DISTINCT FROM :OVENC"
            " AND VALOR = :OVALOR AND NUMCONTACRED IS NOT DISTINCT FROM :ORECURSO",
            par));
      }
      for (TRateioDpl& r : p.Rateios) {
        // For a new instalment a is null, so all its apportionment rows are inserted too, whatever
        // key they carry. The insert uses p.CdAPagar, which was set just above for new
        // instalments.
        const TRateioDpl* ra = (a && r.CdRateioDpl) ? Procura(a->Rateios, &TRateioDpl::CdRateioDpl, r.CdRateioDpl) : nullptr;
        plat::Params pr = ParametrosRateio(r);
        if (!ra) {
          r.CdRateioDpl = Chave(c, "INC_RATEIODPLAPAGAR");
          pr.push_back({"K", r.CdRateioDpl});
          pr.push_back({"APAGAR", p.CdAPagar});
          c.execute(SqlInsereRateioDpl, pr);
        } else if (!(*ra == r)) {
          pr.push_back({"K", r.CdRateioDpl});
          // The old value and debited company must still be stored; otherwise another workstation
          // changed the row and the whole save is abandoned.
          pr.push_back({"OVALOR", ra->ValorLancamento});
          pr.push_back({"OEMP", ra->CdEmpDebitada});
          UmaLinha(c.execute("UPDATE RATEIODPLAPAGAR SET VALORLANCAMENTO = :VALOR, CDEMPDEBITADA = :EMP,"
                             " CDDEPARTAMENTO = :DEP, CDNATUREZA = :NAT, CDCUSTOESPECIFICO = :CUSTO, OBS = :OBS"
                             " WHERE CDRATEIODPL = :K AND VALORLANCAMENTO = :OVALOR"
                             " AND CDEMPDEBITADA IS NOT DISTINCT FROM :OEMP",
                             pr));
        }
      }
    }
  };
  const TRetornoAPagar r = ExecutaUnidade(Conexao, Documento.NumDocumento, trabalho);
  // gravado holds the keys drawn by the try that succeeded.
  if (r.ok()) Documento = gravado;
  return r;
}

// Refuses with a clear message while any instalment is paid. No record is passed in, so the key
// takes the place of the document number in the message for a document that is already gone.
TRetornoAPagar ApagaAPagarMaster(plat::Connection& Conexao, int CdAPagarMaster) {
  if (Conexao.scalar("SELECT COUNT(*) FROM APAGAR WHERE CDAPAGARMASTER = :K AND PAGO = 'S'", {{"K", CdAPagarMaster}})
          .asInt() > 0)
    return {TResultadoAPagar::Invalido,
            QStringLiteral("Este Contas a Pagar tem duplicata paga e não pode ser apagado! Estorne o pagamento antes.")};
  return ExecutaUnidade(Conexao, QString::number(CdAPagarMaster), [&](plat::Connection& c) {
    UmaLinha(c.execute("DELETE FROM APAGARMASTER WHERE CDAPAGARMASTER = :K", {{"K", CdAPagarMaster}}));
  });
}

// Gives nullopt for a simple payable as well as for a missing key, so the functions for master
// instalments get no record of a simple one from here. The result is the reading they later
// compare with.
std::optional<TParcelaMasterLida> LeParcelaMaster(plat::Connection& Conexao, int CdAPagar) {
  const auto r = Conexao.queryOne(
      "SELECT CDAPAGAR, CDAPAGARMASTER, NUMDOCUMENTO, DTVENCIMENTO, VALOR, NUMCONTACRED, PAGO, AUTORIZADO, DTPGTO,"
      " VALORPAGO, VALORJUROS, VALORDESCONTO, TOTALITENSQUITACAO FROM APAGAR WHERE CDAPAGAR = :K AND CDAPAGARMASTER IS"
      " NOT NULL",
      {{"K", CdAPagar}});
  if (!r) return std::nullopt;
  TParcelaMasterLida p;
  p.CdAPagar = int((*r)[0].asInt());
  p.CdAPagarMaster = int((*r)[1].asInt());
  p.NumDocumento = (*r)[2].asString();
  p.Vencimento = (*r)[3].asDate();
  p.Valor = (*r)[4].asDecimal();
  p.NumContaCred = Opcional((*r)[5]);
  p.Pago = (*r)[6].asString() == QStringLiteral("S");
  p.Autorizado = (*r)[7].asString();
  p.DtPgto = (*r)[8].asDate();
  p.ValorPago = (*r)[9].asDecimal();
  p.ValorJuros = (*r)[10].asDecimal();
  p.ValorDesconto = (*r)[11].asDecimal();
  p.TotalItensQuitacao = (*r)[12].asDecimal();
  return p;
}

// Gathers what distinguishes the three actions: a code, the text of the action, the letter for
// AUTORIZADO and whether the user is recorded. Desautorizar leaves the switch and takes the final
// return, which also covers a value outside the three.
TAutorizacaoAPagar AutorizacaoAPagar(TTipoAutorizacao Tipo, int CdAPagarMaster) {
  const QString n = QString::number(CdAPagarMaster);
  switch (Tipo) {
    case TTipoAutorizacao::Autorizar:
      return {15, QStringLiteral("AUTORIZOU PAGAMENTO DA CONTA A PAGAR Nº ") + n, QStringLiteral("S"), true};
    case TTipoAutorizacao::Pendente:
      return {16, QStringLiteral("MARCOU COMO PENDENTE A CONTA A PAGAR Nº ") + n, QStringLiteral("N"), false};
    case TTipoAutorizacao::Desautorizar:
      break;
  }
  return {17, QStringLiteral("DESAUTORIZOU PAGAMENTO DA CONTA A PAGAR Nº ") + n, QStringLiteral("D"), false};
}

// Changes the authorisation of an open instalment. Only Autorizar records the user; the other two
// set CDUSUARIOAUTORIZOU back to null. The state read must still be stored: if "N" was read and
// someone authorised it meanwhile, no row matches and the result is Alterado.
TRetornoAPagar AutorizaParcelaMaster(plat::Connection& Conexao, const TParcelaMasterLida& Parcela, TTipoAutorizacao Tipo,
                                     int CdUsuario) {
  const TAutorizacaoAPagar a = AutorizacaoAPagar(Tipo, Parcela.CdAPagarMaster);
  return ExecutaUnidade(Conexao, Parcela.NumDocumento, [&](plat::Connection& c) {
    UmaLinha(c.execute("UPDATE APAGAR SET AUTORIZADO = :A, CDUSUARIOAUTORIZOU = :U WHERE CDAPAGAR = :K AND PAGO = 'N'"
                       " AND AUTORIZADO IS NOT DISTINCT FROM :OA",
                       {{"A", a.Autorizado},
                        {"U", a.GravaUsuario && CdUsuario > 0 ? plat::Value(CdUsuario) : plat::Value()},
                        {"K", Parcela.CdAPagar},
                        {"OA", Parcela.Autorizado}}));
  });
}

// Changes only the number, due date and resource. The value is left out because the document's
// totals and the apportionment depend on it; it is changed through GravaAPagarMaster, which checks
// them.
TRetornoAPagar AlteraParcelaMaster(plat::Connection& Conexao, const TParcelaMasterLida& Parcela,
                                   const QString& NumDocumento, const QDate& Vencimento, std::optional<int> NumContaCred) {
  if (NumDocumento.trimmed().isEmpty() || !Vencimento.isValid() || !NumContaCred)
    return {TResultadoAPagar::Invalido, MensagemCamposMaster()};
  return ExecutaUnidade(Conexao, Parcela.NumDocumento, [&](plat::Connection& c) {
    UmaLinha(c.execute(
        "UPDATE APAGAR SET NUMDOCUMENTO = :DOC, DTVENCIMENTO = :VENC, NUMCONTACRED = :RECURSO WHERE CDAPAGAR = :K"
        " AND PAGO = 'N' AND NUMDOCUMENTO IS NOT DISTINCT FROM :ODOC AND DTVENCIMENTO IS NOT DISTINCT FROM :OVENC"
        " AND NUMCONTACRED IS NOT DISTINCT FROM :ORECURSO",
        {{"DOC", NumDocumentoAPagar(NumDocumento)},
         {"VENC", Vencimento},
         {"RECURSO", NumContaCred},
         {"K", Parcela.CdAPagar},
         {"ODOC", Parcela.NumDocumento},
         {"OVENC", Parcela.Vencimento},
         {"ORECURSO", Parcela.NumContaCred}}));
  });
}

// Also called inside the units of payment and reversal, where it must receive the connection of
// the unit to see the rows as they stand there.
std::vector<TRateioQuitacao> LeRateiosQuitacao(plat::Connection& Conexao, int CdAPagar) {
  std::vector<TRateioQuitacao> v;
  for (const auto& r : Conexao.query("SELECT CDRATEIOQUITACAODPL, CDRECURSO, DTPGTO, VALOR, HISTORICO FROM RATEIOQUITACAODPL"
                                     " WHERE CDAPAGAR = :K ORDER BY CDRATEIOQUITACAODPL",
                                     {{"K", CdAPagar}})) {
    TRateioQuitacao q;
    q.CdRateioQuitacao = int(r[0].asInt());
    q.CdRecurso = Opcional(r[1]);
    q.DtPgto = r[2].asDate();
    q.Valor = r[3].asDecimal();
    q.Historico = r[4].asString();
    v.push_back(q);
  }
  return v;
}

// What is still to be split: with 500.00 paid and rows of 200.00 and 150.00 it proposes 150.00.
// The result is negative when the rows exceed the amount paid.
Decimal PropostaRateioQuitacao(const Decimal& ValorPago, const std::vector<TRateioQuitacao>& Rateios) {
  Decimal s;
  for (const TRateioQuitacao& r : Rateios) s += r.Valor;
  return ValorPago - s;
}

namespace {

// The instalment's split total brought back to the sum of its split rows while it is open.
void SomaRateioQuitacao(plat::Connection& c, int CdAPagar) {
  // Does two jobs: it stores the sum, 0 when there are no rows, and it proves that the instalment
  // is still open, because a paid one matches no row and the unit ends as Alterado.
  UmaLinha(c.execute("UPDATE APAGAR SET TOTALITENSQUITACAO = (SELECT COALESCE(SUM(VALOR), 0) FROM RATEIOQUITACAODPL"
                     " WHERE CDAPAGAR = :K) WHERE CDAPAGAR = :K AND PAGO = 'N'",
                     {{"K", CdAPagar}}));
}

const char* const SqlInsereMovimentoMaster =
    "INSERT INTO MOVIMENTO (DTMOVIMENTO, DESCRICAO, VALOR, TIPO, NUMCONTACRED, CDLCTO) VALUES (:DATA, :DESCRICAO,"
    " :VALOR, :TIPO, :RECURSO, :LCTO)";

}  // namespace

// Inserts the split row when its key is 0 and updates it otherwise. The new key is kept in a local
// variable and given to Rateio only on success, so that after a failed insert the next attempt
// inserts again.
TRetornoAPagar GravaRateioQuitacao(plat::Connection& Conexao, const TParcelaMasterLida& Parcela, TRateioQuitacao& Rateio) {
  if (!Rateio.CdRecurso || !Rateio.DtPgto.isValid() || Rateio.Valor.sign() <= 0)
    return {TResultadoAPagar::Invalido, MensagemCamposMaster()};
  int chave = Rateio.CdRateioQuitacao;
  const TRetornoAPagar r = ExecutaUnidade(Conexao, Parcela.NumDocumento, [&](plat::Connection& c) {
    // The instalment first: a payment elsewhere holds or has changed its row.
    SomaRateioQuitacao(c, Parcela.CdAPagar);
    plat::Params p = {{"RECURSO", Rateio.CdRecurso}, {"DATA", Rateio.DtPgto}, {"VALOR", Rateio.Valor},
                      {"HISTORICO", Rateio.Historico}, {"APAGAR", Parcela.CdAPagar}};
    if (Rateio.CdRateioQuitacao == 0) {
      chave = Chave(c, "INC_RATEIOQUITACAOAPAGAR");
      p.push_back({"K", chave});
      c.execute("INSERT INTO RATEIOQUITACAODPL (CDRATEIOQUITACAODPL, CDAPAGAR, CDRECURSO, DTPGTO, VALOR, HISTORICO)"
                " VALUES (:K, :APAGAR, :RECURSO, :DATA, :VALOR, :HISTORICO)",
                p);
    } else {
      p.push_back({"K", chave});
      // The instalment is part of the condition, so a key belonging to another instalment changes
      // nothing and ends as Alterado.
      UmaLinha(c.execute("UPDATE RATEIOQUITACAODPL SET CDRECURSO = :RECURSO, DTPGTO = :DATA, VALOR = :VALOR,"
                         " HISTORICO = :HISTORICO WHERE CDRATEIOQUITACAODPL = :K AND CDAPAGAR = :APAGAR",
                         p));
    }
    // The first call ran before the row was written, so the sum is taken again. With 200.00 stored
    // and a new row of 100.00, the first call stores 200.00 and this one 300.00.
    SomaRateioQuitacao(c, Parcela.CdAPagar);
  });
  if (r.ok()) Rateio.CdRateioQuitacao = chave;
  return r;
}

TRetornoAPagar ApagaRateioQuitacao(plat::Connection& Conexao, const TParcelaMasterLida& Parcela, int CdRateioQuitacao) {
  return ExecutaUnidade(Conexao, Parcela.NumDocumento, [&](plat::Connection& c) {
    // Same order as when storing a split row: the instalment is claimed first, then the row is
    // deleted, then the sum is taken without it.
    SomaRateioQuitacao(c, Parcela.CdAPagar);
    UmaLinha(c.execute("DELETE FROM RATEIOQUITACAODPL WHERE CDRATEIOQUITACAODPL = :K AND CDAPAGAR = :APAGAR",
                       {{"K", CdRateioQuitacao}, {"APAGAR", Parcela.CdAPagar}}));
    SomaRateioQuitacao(c, Parcela.CdAPagar);
  });
}

// Pays an instalment from its split rows. The cash day is locked, the instalment is marked as
// paid, the split is read and compared with the amount paid, and each split row becomes a cash
// movement. A split that does not agree undoes the payment too, as both are in one unit. An amount
// of zero is accepted, negative ones are not.
TRetornoAPagar QuitaAPagarMaster(plat::Connection& Conexao, const TParcelaMasterLida& Parcela, const QDate& DtPgto,
                                 const Decimal& ValorPago, int CdUsuario) {
  if (!DtPgto.isValid() || ValorPago.sign() < 0)
    return {TResultadoAPagar::Invalido, QStringLiteral("Digite a data do caixa e o valor pago")};
  return ExecutaUnidadeComRecusa(Conexao, Parcela.NumDocumento, [&](plat::Connection& c) {
    TravaCaixaDaData(c, DtPgto);
    UmaLinha(c.execute(
        "UPDATE APAGAR SET PAGO = 'S', DTPGTO = :DTPGTO, VALORPAGO = :PAGO, CDUSUARIOQUITOU = :U,"
        " TOTALITENSQUITACAO = (SELECT COALESCE(SUM(VALOR), 0) FROM RATEIOQUITACAODPL WHERE CDAPAGAR = :K)"
        " WHERE CDAPAGAR = :K AND PAGO = 'N' AND CDAPAGARMASTER IS NOT NULL",
        {{"DTPGTO", DtPgto}, {"PAGO", ValorPago}, {"U", CdUsuario > 0 ? plat::Value(CdUsuario) : plat::Value()},
         {"K", Parcela.CdAPagar}}));
    // The split as stored, read under the instalment's changed row: nothing can change it meanwhile.
    const std::vector<TRateioQuitacao> rateios = LeRateiosQuitacao(c, Parcela.CdAPagar);
    // PropostaRateioQuitacao gives the part not split, so the amount paid minus it is the sum of
    // the rows. Paying 500.00 with rows of 499.80 passes; with rows of 499.60 it is refused.
    if (!TotaisConferem(ValorPago, ValorPago - PropostaRateioQuitacao(ValorPago, rateios)))
      throw APagarRecusado{MensagemTotalRateioQuitacao()};
    // Each movement takes the date, resource and history of its split row, and CDLCTO ties it to
    // the instalment.
    for (const TRateioQuitacao& q : rateios)
      c.execute(SqlInsereMovimentoMaster, {{"DATA", q.DtPgto},
                                           {"DESCRICAO", Esquerda(q.Historico, TamanhoDescricaoMovimento)},
                                           {"VALOR", q.Valor},
                                           {"TIPO", QStringLiteral("D")},
                                           {"RECURSO", q.CdRecurso},
                                           {"LCTO", Parcela.CdAPagar}});
  });
}

// Opens the instalment again and posts the opposite movements. The split rows and their stored
// total are not touched, so they are there when the instalment is paid again.
TRetornoAPagar EstornaAPagarMaster(plat::Connection& Conexao, const TParcelaMasterLida& Parcela) {
  return ExecutaUnidade(Conexao, Parcela.NumDocumento, [&](plat::Connection& c) {
    TravaCaixaDaData(c, Parcela.DtPgto);
    // The payment date and amount must be those read, or the unit ends before anything is posted.
    // The amounts are set to zero in the row, but the postings below use the copies in Parcela.
    UmaLinha(c.execute(
        "UPDATE APAGAR SET PAGO = 'N', DTPGTO = NULL, VALORPAGO = 0, VALORJUROS = 0, VALORDESCONTO = 0,"
        " CDUSUARIOQUITOU = NULL WHERE CDAPAGAR = :K AND PAGO = 'S' AND DTPGTO IS NOT DISTINCT FROM :DTPGTO"
        " AND VALORPAGO = :PAGO AND CDAPAGARMASTER IS NOT NULL",
        {{"K", Parcela.CdAPagar}, {"DTPGTO", Parcela.DtPgto}, {"PAGO", Parcela.ValorPago}}));
    const QString doc = Parcela.NumDocumento;
    // One credit for each split row, on that row's date and resource, against the debit that the
    // payment posted.
    for (const TRateioQuitacao& q : LeRateiosQuitacao(c, Parcela.CdAPagar))
      c.execute(SqlInsereMovimentoMaster, {{"DATA", q.DtPgto},
                                           {"DESCRICAO", Esquerda(QStringLiteral("ESTORNO PGTO DPL Nº ") + doc,
                                                                  TamanhoDescricaoMovimento)},
                                           {"VALOR", q.Valor},
                                           {"TIPO", QStringLiteral("C")},
                                           {"RECURSO", q.CdRecurso},
                                           {"LCTO", plat::Value()}});
    // Posts the reversal of interest or discount recorded on the instalment, and nothing for an
    // amount of zero. It is dated on the payment day and uses the instalment's own resource, as
    // these amounts have no split row.
    const auto acessoria = [&](const char* texto, const Decimal& valor, const char* tipo) {
      if (valor.sign() <= 0) return;
      c.execute(SqlInsereMovimentoMaster, {{"DATA", Parcela.DtPgto},
                                           {"DESCRICAO", Esquerda(QString::fromUtf8(texto) + doc, TamanhoDescricaoMovimento)},
                                           {"VALOR", valor},
                                           {"TIPO", QString::fromLatin1(tipo)},
                                           {"RECURSO", Parcela.NumContaCred},
                                           {"LCTO", plat::Value()}});
    };
    acessoria("ESTORNO JUROS DPL Nº ", Parcela.ValorJuros, "C");
    acessoria("ESTORNO DESCONTO RECEB DPL Nº ", Parcela.ValorDesconto, "D");
  });
}

// Always gives two values because the condition has two places in its IN list; a single choice is
// repeated. Index 0 shows paid rows, 2 shows both kinds, and any other index shows open ones.
std::pair<QString, QString> FiltroPago(int Indice) {
  if (Indice == 0) return {QStringLiteral("S"), QStringLiteral("S")};
  if (Indice == 2) return {QStringLiteral("S"), QStringLiteral("N")};
  return {QStringLiteral("N"), QStringLiteral("N")};
}

// Three values for the three places of the IN list, repeated in the same way. Index 3 lists all
// three states, and 0 or an unknown index lists only the pending ones.
std::vector<QString> FiltroAutorizacao(int Indice) {
  switch (Indice) {
    case 1: return {QStringLiteral("S"), QStringLiteral("S"), QStringLiteral("S")};
    case 2: return {QStringLiteral("D"), QStringLiteral("D"), QStringLiteral("D")};
    case 3: return {QStringLiteral("N"), QStringLiteral("S"), QStringLiteral("D")};
    default: return {QStringLiteral("N"), QStringLiteral("N"), QStringLiteral("N")};
  }
}

// Builds the search of the master instalments by due date, payment and authorisation. As in
// BuscaAPagar, a message means that there is no condition to run.
TBuscaAPagar BuscaAPagarMaster(const QDate& Inicial, const QDate& Final, int Pago, int Autorizacao) {
  TBuscaAPagar b;
  if (!Inicial.isValid() || !Final.isValid()) {
    b.Mensagem = QStringLiteral("Entre com o intervalo de datas!");
    return b;
  }
  const auto pago = FiltroPago(Pago);
  const auto aut = FiltroAutorizacao(Autorizacao);
  b.Condicao = QStringLiteral(
      "A.DTVENCIMENTO BETWEEN :INICIAL AND :FINAL AND A.PAGO IN (:PAGO1, :PAGO2)"
      " AND A.AUTORIZADO IN (:AUT1, :AUT2, :AUT3)");
  b.Parametros = {{"INICIAL", Inicial}, {"FINAL", Final}, {"PAGO1", pago.first}, {"PAGO2", pago.second},
                  {"AUT1", aut[0]},     {"AUT2", aut[1]}, {"AUT3", aut[2]}};
  // The key is the second order, so instalments due on the same day keep a steady sequence from
  // one reading to the next.
  b.Ordem = QStringLiteral("A.DTVENCIMENTO, A.CDAPAGAR");
  return b;
}

// The LEFT JOINs keep instalments without a supplier, resource or user in the list, with an empty
// name. USUARIO is joined three times because the one who registered, the one who authorised and
// the one who paid may be different users.
QString SqlBuscaAPagarMaster(const TBuscaAPagar& Busca) {
  if (!Busca.Mensagem.isEmpty()) return {};
  return QStringLiteral(
             "SELECT A.CDAPAGARMASTER, A.DTVENCIMENTO, F.NOME AS NOMEFORNEC, A.VALOR, A.NUMDOCUMENTO, A.DESCRICAO,"
             " C.NOME AS NOMERECURSO, UA.NOME AS NOMEAUTORIZOU, UC.NOME AS NOMECADASTROU, A.DTPGTO,"
             " UQ.NOME AS NOMEQUITOU, A.CDAPAGAR, A.CDFORNECEDOR, A.NUMCONTACRED, A.PAGO, A.AUTORIZADO,"
             " A.VALORPAGO, A.VALORJUROS, A.VALORDESCONTO, A.NUMPARCELA, A.NOMEFORNECEDOR, A.CDUSUARIOCAD,"
             " A.CDUSUARIOAUTORIZOU, A.CDUSUARIOQUITOU, A.TOTALITENSDPL, A.TOTALITENSQUITACAO"
             " FROM APAGAR A LEFT JOIN FORNECEDOR F ON F.CDFORNECEDOR = A.CDFORNECEDOR"
             " LEFT JOIN CONTA_CREDITO C ON C.NUMCONTACRED = A.NUMCONTACRED"
             " LEFT JOIN USUARIO UA ON UA.CDUSUARIO = A.CDUSUARIOAUTORIZOU"
             " LEFT JOIN USUARIO UC ON UC.CDUSUARIO = A.CDUSUARIOCAD"
             " LEFT JOIN USUARIO UQ ON UQ.CDUSUARIO = A.CDUSUARIOQUITOU WHERE ") +
         Busca.Condicao + QStringLiteral(" ORDER BY ") + Busca.Ordem;
}

// Acao completes the sentence and must agree with the feminine "duplicata", as "alterada" and
// "apagada" do in GravaAPagarMaster.
QString MensagemParcelaAPagarPaga(const QString& NumDocumento, const QString& Acao) {
  return QStringLiteral("A duplicata Nº ") + NumDocumento + QStringLiteral(" está paga e não pode ser ") + Acao +
         QStringLiteral("! Estorne o pagamento antes.");
}
