#include "norvane/purchasing/UContasPagar.h"

#include "norvane/core/U_Biblioteca.h"
#include "norvane/receivables/U_Recebimento.h"
#include "norvane/receivables/U_RotinasFinanceiras.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Transaction.h"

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
const char* const SqlQuita = NORVANE_QUITA_APAGAR("");
const char* const SqlQuitaComRecurso = NORVANE_QUITA_APAGAR(", NUMCONTACRED = :RECURSO");
#undef NORVANE_QUITA_APAGAR

std::optional<int> Opcional(const plat::Value& v) {
  if (v.isNull()) return std::nullopt;
  return int(v.asInt());
}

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
  int AP = 0, JP = 0;
  QString Falta;
};
TContasFixas ContasFixas(plat::Connection& Conexao, const TModoContasPagar& Modo, bool PrecisaJP) {
  TContasFixas c;
  c.AP = NumContaFixa(Conexao, QStringLiteral("AP"));
  c.JP = NumContaFixa(Conexao, QStringLiteral("JP"));
  if (!Modo.TresNiveis && c.AP == 0)
    c.Falta = QStringLiteral("AP");
  else if (PrecisaJP && c.JP == 0)
    c.Falta = QStringLiteral("JP");
  return c;
}

// Runs one unit; a changed instalment and a refused statement become their outcomes.
template <class F>
TRetornoAPagar ExecutaUnidade(plat::Connection& Conexao, const QString& NumDocumento, F&& Trabalho) {
  try {
    plat::retryOnUpdateConflict(Conexao, TentativasAPagar, Trabalho);
    return {};
  } catch (const APagarAlterado&) {
    return {TResultadoAPagar::Alterado, MensagemAPagarAlterado(NumDocumento)};
  } catch (const plat::DbError& e) {
    return {TResultadoAPagar::Recusado, QStringLiteral("Não foi possível gravar: nada foi lançado.") + QChar(13) +
                                            QString::fromStdString(e.what())};
  }
}

}  // namespace

Decimal ToleranciaRateio() { return Decimal::fromString("0.30"); }

bool TotaisConferem(const Decimal& A, const Decimal& B) { return (A - B).abs() <= ToleranciaRateio(); }

QString NumDocumentoAPagar(const QString& Texto) { return Esquerda(Texto, TamanhoNumDocumento); }

QString NumDocumentoParcela(const QString& Base, int Parcela) {
  const QString sufixo = QStringLiteral("/") + QString::number(Parcela);
  return Esquerda(Base, TamanhoNumDocumento - int(sufixo.size())) + sufixo;
}

std::optional<TParametrosSerie> LeParametrosSerie(const QDate& Emissao, const QString& Total, const QString& Prazo,
                                                  const QString& Parcelas, QString& Mensagem) {
  Mensagem.clear();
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

std::vector<TParcelaSerie> SerieAPagar(const QString& NumDocumento, const TParametrosSerie& Parametros) {
  std::vector<TParcelaSerie> serie;
  if (Parametros.Parcelas <= 0) return serie;
  const Decimal parte = Parametros.Total.divide(Decimal(Parametros.Parcelas), 2, Rounding::Truncate);
  Decimal soma;
  for (int i = 1; i <= Parametros.Parcelas; ++i) {
    TParcelaSerie p;
    p.NumParcela = i;
    p.NumDocumento = NumDocumentoParcela(NumDocumento, i);
    p.Vencimento = Parametros.Emissao.addDays(qint64(i) * Parametros.Prazo);
    p.Valor = i == Parametros.Parcelas ? Parametros.Total - soma : parte;
    soma += p.Valor;
    serie.push_back(p);
  }
  return serie;
}

TCasoBuscaAPagar CasoBuscaAPagar(const TCriteriosAPagar& c) {
  const bool nome = !c.Nome.isEmpty(), doc = !c.NumDocumento.isEmpty(), valor = !c.Valor.isZero();
  if (nome && !doc && !valor) return TCasoBuscaAPagar::Nome;
  if (!nome && !doc && !valor) return TCasoBuscaAPagar::Periodo;
  if (!nome && doc && !valor) return TCasoBuscaAPagar::NumDocumento;
  if (!nome && !doc && valor) return TCasoBuscaAPagar::Valor;
  if (!nome && doc && valor) return TCasoBuscaAPagar::NumDocumentoEValor;
  return TCasoBuscaAPagar::Outro;
}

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
  b.Parametros = {{"INICIAL", c.Inicial}, {"FINAL", c.Final},
                  {"PAGO", (pagamento || c.Pago) ? QStringLiteral("S") : QStringLiteral("N")}};
  b.Ordem = QStringLiteral("DTVENCIMENTO");
  switch (Caso) {
    case TCasoBuscaAPagar::Nome:
      b.Condicao += QStringLiteral(" AND NOMEFORNECEDOR LIKE :NOME");
      b.Parametros.push_back({"NOME", c.Nome + QStringLiteral("%")});
      break;
    case TCasoBuscaAPagar::NumDocumento:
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

QString SqlBuscaAPagar(const TBuscaAPagar& Busca) {
  if (!Busca.Mensagem.isEmpty()) return {};
  return QStringLiteral(
             "SELECT DTVENCIMENTO, NUMPARCELA, NUMDOCUMENTO, VALOR, NOMEFORNECEDOR, DESCRICAO, VALORPAGO, DTPGTO,"
             " CDAPAGAR, CDNOTACOMPRA, CDFORNECEDOR, CDTRANSPORTADORA, VALORJUROS, VALORDESCONTO, PAGO, FRETE,"
             " NUMCONTA, SUBNUMCONTA, SUBSUBNUMCONTA, CDCENTRODECUSTO, NUMCONTACRED, CDAPAGARMASTER, AUTORIZADO,"
             " CDUSUARIOCAD, CDUSUARIOAUTORIZOU, CDUSUARIOQUITOU, TOTALITENSDPL, TOTALITENSQUITACAO FROM APAGAR WHERE ") +
         Busca.Condicao + QStringLiteral(" ORDER BY ") + Busca.Ordem;
}

TCorAPagar CorAPagar(const TSituacaoAPagar& l, const QDate& Hoje) {
  if (l.Pago) return TCorAPagar::Pago;
  if (Hoje > l.Vencimento) return TCorAPagar::Vencido;
  if (Hoje == l.Vencimento) return TCorAPagar::VenceHoje;
  return TCorAPagar::AVencer;
}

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

TModoContasPagar LeModoContasPagar(plat::Connection& Conexao) {
  TModoContasPagar m;
  m.TresNiveis = ConfigUsaLigado(Conexao, QStringLiteral("Escolhe_Contas_ContasAPagar"));
  m.UsaRecurso = ConfigUsaLigado(Conexao, QStringLiteral("Usa_recurso_lancar_caixa"));
  return m;
}

std::optional<TAPagarLido> LeAPagar(plat::Connection& Conexao, int CdAPagar) {
  const auto r = Conexao.queryOne(
      "SELECT CDAPAGAR, NUMDOCUMENTO, NOMEFORNECEDOR, VALOR, NUMCONTA, SUBNUMCONTA, SUBSUBNUMCONTA, CDCENTRODECUSTO,"
      " NUMCONTACRED, CDAPAGARMASTER, PAGO, DTPGTO, VALORJUROS, VALORDESCONTO, VALORPAGO FROM APAGAR"
      " WHERE CDAPAGAR = :K",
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
  return p;
}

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
  std::size_t i = 1;
  if (Parcela.ValorJuros.sign() > 0) linhas[i++].Descricao = QStringLiteral("ESTORNO JUROS DPL Nº ") + Parcela.NumDocumento;
  if (Parcela.ValorDesconto.sign() > 0)
    linhas[i].Descricao = QStringLiteral("ESTORNO DESCONTO RECEB DPL Nº ") + Parcela.NumDocumento;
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
    plat::Params p = {{"DTPGTO", Dados.DtPgto},
                      {"JUROS", Dados.Juros},
                      {"DESCONTO", Dados.Desconto},
                      {"PAGO", pago},
                      {"K", Parcela.CdAPagar},
                      {"VALOR", Parcela.Valor}};
    if (Modo.UsaRecurso) p.push_back({"RECURSO", Dados.NumContaCred});
    const auto r = c.execute(Modo.UsaRecurso ? SqlQuitaComRecurso : SqlQuita, p);
    if (r.rowsAffected != 1) throw APagarAlterado{};
    InsereLinhas(c, linhas);
  });
}

TRetornoAPagar EstornaAPagar(plat::Connection& Conexao, const TModoContasPagar& Modo, const TAPagarLido& Parcela) {
  if (Parcela.CdAPagarMaster) return {TResultadoAPagar::Invalido, MensagemParcelaMaster(*Parcela.CdAPagarMaster)};
  const bool precisaJP = Parcela.ValorJuros.sign() > 0 || Parcela.ValorDesconto.sign() > 0;
  const TContasFixas fixas = ContasFixas(Conexao, Modo, precisaJP);
  if (!fixas.Falta.isEmpty()) return {TResultadoAPagar::Invalido, MensagemSemContaFixaAPagar(fixas.Falta)};
  const auto linhas = LinhasEstornoAPagar(Modo, Parcela, fixas.AP, fixas.JP);
  return ExecutaUnidade(Conexao, Parcela.NumDocumento, [&](plat::Connection& c) {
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

TRetornoAPagar ApagaAPagar(plat::Connection& Conexao, const TAPagarLido& Parcela) {
  if (Parcela.CdAPagarMaster) return {TResultadoAPagar::Invalido, MensagemParcelaMaster(*Parcela.CdAPagarMaster)};
  return ExecutaUnidade(Conexao, Parcela.NumDocumento, [&](plat::Connection& c) {
    const auto r = c.execute("DELETE FROM APAGAR WHERE CDAPAGAR = :K AND PAGO = 'N' AND CDAPAGARMASTER IS NULL",
                             {{"K", Parcela.CdAPagar}});
    if (r.rowsAffected != 1) throw APagarAlterado{};
  });
}

void ContaPadraoAPagar(const TModoContasPagar& Modo, int ContaAP, TNovoAPagar& Novo) {
  if (!Modo.TresNiveis && !Novo.NumConta && ContaAP > 0) Novo.NumConta = ContaAP;
}

std::vector<int> GravaNovosAPagar(plat::Connection& Conexao, const std::vector<TNovoAPagar>& Novos) {
  std::vector<int> chaves;
  plat::TransactionScope unidade(Conexao);
  for (const TNovoAPagar& n : Novos) {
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
