#include "norvane/sales/U_Devolucao.h"

#include <QLocale>
#include <algorithm>
#include <set>
#include <stdexcept>

#include "norvane/core/U_Biblioteca.h"
#include "norvane/core/U_Globais.h"
#include "norvane/core/U_LoginSuperSenha.h"
#include "norvane/core/U_Pontuacao.h"
#include "norvane/core/U_Principal.h"
#include "norvane/customers_products/U_EstoqueProduto.h"
#include "norvane/receivables/U_CaixaDiario.h"
#include "norvane/receivables/U_TravaCaixa.h"
#include "norvane/sales/UCalculaItemPedido.h"
#include "norvane/sales/UCalculoPedido.h"
#include "norvane/sales/UGravacaoPedido.h"
#include "norvane/sales/U_UnidadeGravacao.h"
#include "norvane/core/U_RotinasCadastro.h"
#include "platform/data/ClientDataSet.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Statement.h"
#include "platform/db/Transaction.h"
#include "platform/sys/Clock.h"
#include "platform/ui/Dialogs.h"

namespace {

using plat::ClientDataSet;
using plat::Decimal;
using plat::Value;

const QString kNaoPodeDevolver = QStringLiteral("Este Pedido Não Pode Ser Devolvido \r\r");

// How many times a unit that met another workstation's rows is run before it gives up.
constexpr int TentativasDevolucao = TentativasUnidadeCaixa;

plat::Field& F(ClientDataSet& ds, const char* nome) { return ds.FieldByName(QString::fromLatin1(nome)); }
Decimal D(ClientDataSet& ds, const char* nome) { return F(ds, nome).AsDecimal(); }
void DefineDecimal(ClientDataSet& ds, const char* nome, const Decimal& v) {
  plat::Field& f = F(ds, nome);
  if (f.IsNull() || f.AsDecimal() != v) f.SetAsDecimal(v);
}
void EmEdicao(ClientDataSet& ds) {
  if (ds.State() == plat::DataSetState::Browse) ds.Edit();
}
Value OuNulo(int v) { return v > 0 ? Value(v) : Value(); }

// ---- Statements of the save ------------------------------------------------------------------------

const char* const kInsereDevolucao =
    "INSERT INTO DEVOLUCAO (CDDEVOLUCAO, CDCLIENTE, NOMECLIENTE, DATA, HORA, VALORTOTAL, CDFUNC, CDPEDIDOVENDA, "
    "TIPO, TIPOESTOQUE, DATACAIXA) VALUES (:PCDDEVOLUCAO, :PCDCLIENTE, :PNOMECLIENTE, :PDATA, :PHORA, :PVALORTOTAL, "
    ":PCDFUNC, :PCDPEDIDOVENDA, :PTIPO, :PTIPOESTOQUE, :PDATACAIXA)";
const char* const kInsereItem =
    "INSERT INTO ITENSDEVOLUCAO (CDITEMDEVOLUCAO, CDDEVOLUCAO, CDITEMPEDIDOVENDA, CDPRODUTO, CDPRODUTOGRADE, "
    "QUANTIDADE, QUANTANTERIOR, VALORUNITCDESC, VALORCDESC, MOTIVO) VALUES (:PCDITEM, :PCDDEVOLUCAO, :PCDITEMPEDIDO, "
    ":PCDPRODUTO, :PCDGRADE, :PQUANTIDADE, :PQUANTANTERIOR, :PVALORUNIT, :PVALORCDESC, :PMOTIVO)";
// The order line gives back only what is still on it: another workstation may have returned part
// of it since it was picked.
const char* const kReduzLinhaPedido =
    "UPDATE ITENSPEDIDOVENDA SET DEVOLVIDOS = COALESCE(DEVOLVIDOS, 0) + :PQUANTIDADE, "
    "QUANTIDADE = QUANTIDADE - :PQUANTIDADE WHERE CDITEMPEDIDOVENDA = :PCDITEM AND QUANTIDADE >= :PQUANTIDADE "
    "RETURNING QUANTIDADE";
const char* const kRestanteLinhaPedido = "SELECT QUANTIDADE FROM ITENSPEDIDOVENDA WHERE CDITEMPEDIDOVENDA = :PCDITEM";
const char* const kInsereDevolvido =
    "INSERT INTO ITENSPEDIDODEVOLVIDO (CDITEMPEDIDODEVOLVIDO, CDPEDIDOVENDA, CDPRODUTO, DATA, NUMORIGINAL, DESCRICAO, "
    "QUANTIDADE, VALORUNITARIOCDESC, VALORCDESC) VALUES (1, :PCDPEDIDOVENDA, :PCDPRODUTO, :PDATA, :PNUMORIGINAL, "
    ":PDESCRICAO, :PQUANTIDADE, :PVALORUNIT, :PVALORCDESC)";
const char* const kApagaLinhaVazia =
    "DELETE FROM ITENSPEDIDOVENDA WHERE CDITEMPEDIDOVENDA = :PCDITEM AND QUANTIDADE = 0";
const char* const kMarcaDevolvido =
    "UPDATE PEDIDOVENDA SET DEVOLVIDO = 'S' WHERE CDPEDIDOVENDA = :PCDPEDIDOVENDA AND COALESCE(QUANTIDADEITENS, 0) = 0";
const char* const kCaixaDevolvido =
    "UPDATE CAIXADIARIO SET VALORDEVOLVIDO = COALESCE(VALORDEVOLVIDO, 0) + :PVALOR WHERE LANCADO = 'N'";

// A line that another workstation returned first.
struct EQuantidadeDevolvida : std::runtime_error {
  EQuantidadeDevolvida(int linha, Decimal restante)
      : std::runtime_error("quantidade"), Linha(linha), Restante(std::move(restante)) {}
  int Linha;
  Decimal Restante;
};
// A part of the unit that showed its own message already.
struct EJaAvisado : std::runtime_error {
  EJaAvisado() : std::runtime_error("avisado") {}
};

void ExecutaUnidade(plat::Connection& c, const TDevolucao& Pedida) {
  plat::TransactionScope unidade(c);
  // The money given back goes on the open day, held as open before anything is written.
  const QDate hoje = CaixaAberto(c).value_or(QDate());
  TravaCaixaAberto(c, hoje, TMomentoCaixa::Devolucao);
  // What is left to pay on the order as it stands inside the unit (another workstation may have
  // returned part of it since the screen showed the total).
  TDevolucao d = Pedida;
  AjustaRestoDevolucao(c, d);
  const Value pedido = d.CdPedidoVenda;
  c.execute(kInsereDevolucao, {{"PCDDEVOLUCAO", d.CdDevolucao},
                               {"PCDCLIENTE", OuNulo(d.CdCliente)},
                               {"PNOMECLIENTE", d.NomeCliente},
                               {"PDATA", d.Data},
                               {"PHORA", d.Hora},
                               {"PVALORTOTAL", d.Total()},
                               {"PCDFUNC", OuNulo(d.CdFunc)},
                               {"PCDPEDIDOVENDA", pedido},
                               {"PTIPO", QString(d.Tipo)},
                               {"PTIPOESTOQUE", QString(d.TipoEstoque)},
                               {"PDATACAIXA", hoje}});
  const bool medio = d.TipoEstoque == QLatin1Char('M');
  TMovimentacaoEstoque estoque(c);
  plat::Statement item = c.prepare(kInsereItem);
  plat::Statement reduz = c.prepare(kReduzLinhaPedido);
  plat::Statement devolvido = c.prepare(kInsereDevolvido);
  std::vector<int> ordem(d.Linhas.size());
  for (size_t i = 0; i < ordem.size(); ++i) ordem[i] = int(i);
  std::stable_sort(ordem.begin(), ordem.end(),
                   [&d](int a, int b) { return d.Linhas[a].CdItemDevolucao < d.Linhas[b].CdItemDevolucao; });
  for (int i : ordem) {
    const TLinhaDevolucao& l = d.Linhas[i];
    // The stock comes back under the return's stamp.
    TContextoMovimentacao x;
    x.Tipo = QStringLiteral("DEVOLUÇÃO");
    x.CdTabelaOriginada = pedido;
    x.CdItemTabelaOriginada = l.CdItemDevolucao;
    x.PrecoVendeu = l.Quantidade.isZero() ? Value(Decimal())
                                          : Value(l.ValorCDesc.divide(l.Quantidade, 8, plat::Rounding::HalfAwayFromZero));
    x.DescontoDeu = Decimal();
    x.NumDocumento = QString::number(d.CdPedidoVenda);
    x.CdClienteHist = OuNulo(d.CdCliente);
    estoque.Movimenta(l.CdProduto, x, medio ? TEstoqueMovimentado::Medio : TEstoqueMovimentado::Disponivel, l.Quantidade,
                      !medio && l.CdProdutoGrade > 0 ? std::optional<int>(l.CdProdutoGrade) : std::nullopt);
    item.set("PCDITEM", l.CdItemDevolucao)
        .set("PCDDEVOLUCAO", d.CdDevolucao)
        .set("PCDITEMPEDIDO", OuNulo(l.CdItemPedidoVenda))
        .set("PCDPRODUTO", l.CdProduto)
        .set("PCDGRADE", OuNulo(l.CdProdutoGrade))
        .set("PQUANTIDADE", l.Quantidade)
        .set("PQUANTANTERIOR", l.QuantAnterior)
        .set("PVALORUNIT", l.ValorUnitCDesc)
        .set("PVALORCDESC", l.ValorCDesc)
        .set("PMOTIVO", l.Motivo)
        .execute();
    if (l.CdItemPedidoVenda <= 0) continue;
    const plat::ExecResult r = reduz.set("PQUANTIDADE", l.Quantidade).set("PCDITEM", l.CdItemPedidoVenda).execute();
    if (r.rowsAffected <= 0) {
      const Value resta = c.scalar(kRestanteLinhaPedido, {{"PCDITEM", l.CdItemPedidoVenda}});
      throw EQuantidadeDevolvida(i, resta.isNull() ? Decimal() : resta.asDecimal());
    }
    devolvido.set("PCDPEDIDOVENDA", pedido)
        .set("PCDPRODUTO", l.CdProduto)
        .set("PDATA", d.Data)
        .set("PNUMORIGINAL", l.NumOriginal)
        .set("PDESCRICAO", l.Descricao)
        .set("PQUANTIDADE", l.Quantidade)
        .set("PVALORUNIT", l.ValorUnitCDesc.rounded(2, plat::Rounding::HalfAwayFromZero))
        .set("PVALORCDESC", l.ValorCDesc)
        .execute();
    if (r.outputs[0].asDecimal().isZero()) c.execute(kApagaLinhaVazia, {{"PCDITEM", l.CdItemPedidoVenda}});
  }
  // The order's points go with the goods; the reduced order grants its own again when it is saved.
  if (FrmPrincipal && &FrmPrincipal->DB_Norvane == &c)
    FrmPrincipal->ApagaPontuacao(d.CdPedidoVenda, EventoProduto, EventoValor, TipoDocPedido);
  else
    RetiraPontuacao(c, d.CdPedidoVenda, EventoProduto, EventoValor, TipoDocPedido);
  if (!RegravaPedidoDevolvido(c, d.CdPedidoVenda, d.Total(), d.CdDevolucao)) throw EJaAvisado();
  c.execute(kMarcaDevolvido, {{"PCDPEDIDOVENDA", pedido}});
  c.execute(kCaixaDevolvido, {{"PVALOR", d.Total()}});
  unidade.commit();
}

// The lines of the order in the datasets of its save, as the order form opens them.
const char* const kSqlPedido = "SELECT * FROM PEDIDOVENDA WHERE CDPEDIDOVENDA = :PCDPEDIDOVENDA";
const char* const kSqlItens =
    "SELECT I.*, P.LOCALIZACAO, P.UNIDADE FROM ITENSPEDIDOVENDA I LEFT JOIN PRODUTO P ON P.CDPRODUTO = I.CDPRODUTO "
    "WHERE I.CDPEDIDOVENDA = :PCDPEDIDOVENDA AND I.CDPRODUTO IS NOT NULL ORDER BY I.CDITEMPEDIDOVENDA";
const char* const kSqlNaoCad = "SELECT * FROM ITENSPVNAOCAD WHERE CDPEDIDOVENDA = :PCDPEDIDOVENDA ORDER BY CDITEMPVNAOCAD";
const char* const kSqlCartao = "SELECT * FROM PAGAMENTOSACARTAO WHERE CDRECEBIMENTO = :PCDRECEBIMENTO";

const char* const kProdutosComMinimo =
    "SELECT DISTINCT P.CDPRODUTO FROM PRODUTO P JOIN ITENSPEDIDOVENDA I ON I.CDPRODUTO = P.CDPRODUTO "
    "WHERE I.CDPEDIDOVENDA = :PCDPEDIDOVENDA AND P.PRECOMINIMOHBL = 'S' AND COALESCE(P.PRECOMINIMO, 0) <> 0";

// Every remaining line recomputed as the order form recomputes them, then the order's totals.
void RecalculaPedido(plat::Connection& c, ClientDataSet& p, ClientDataSet& l, ClientDataSet& n,
                     const TClienteDesconto& Cliente, const TConfigPrecoPedido& Config) {
  const bool percentual = F(p, "TIPOS_DESCONTOS_PC_VL").AsString().trimmed().mid(1, 1) == QLatin1String("P");
  // The products of the order whose minimum price is in force, read once.
  std::set<qlonglong> comMinimo;
  for (const plat::Record& r : c.query(kProdutosComMinimo, {{"PCDPEDIDOVENDA", F(p, "CDPEDIDOVENDA").AsValue()}}))
    comMinimo.insert(r[0].asInt());
  Decimal total, bruto, semMinimo;
  for (l.First(); !l.Eof(); l.Next()) {
    const Decimal q = D(l, "QUANTIDADE");
    EmEdicao(l);
    // In value mode the line discount follows the quantity; in percentage mode it stays the rate.
    if (!percentual) DefineDecimal(l, "DESCONTO", ACentavos(D(l, "DESCONTOUNIT") * q));
    TEstadoCalculoLinha estado;
    estado.RecalculoCompleto = true;
    estado.OrdemTemLinhas = true;
    estado.ProdutoAnterior = int(F(l, "CDPRODUTO").AsInteger());
    estado.GradeAnterior = int(F(l, "CDPRODUTOGRADE").AsInteger());
    estado.QuantidadeAnterior = q;
    CalculaItemPedido(l, p, Cliente, Config, estado);
    if (l.State() != plat::DataSetState::Browse) l.Post();
    total += D(l, "VALORCDESC");
    bruto += D(l, "VALORTOTAL");
    if (!comMinimo.count(F(l, "CDPRODUTO").AsInteger())) semMinimo += D(l, "VALORCDESC");
  }
  Decimal digitadas;
  for (n.First(); !n.Eof(); n.Next()) digitadas += D(n, "VALORTOTAL");
  EmEdicao(p);
  DefineDecimal(p, "VALORTOTAL", total + digitadas);
  DefineDecimal(p, "VALORTOTALPRODUTOS", bruto + digitadas);
  DefineDecimal(p, "VALORTOTALPRODSEMPMIN", semMinimo);
}

// The kinds the order used scaled by the factor to the new amount to pay. When they added up to the
// amount to pay before (or several kinds are in use), the last kind carrying an amount takes the
// cents lost to rounding, so that they still add up to it.
void EscalaFormas(TPagamentoPedido& pg, const TFormasPagamento& formas, const Decimal& fator, const Decimal& AntigoAPagar,
                  const Decimal& NovoAPagar) {
  Decimal antes;
  for (char k : OrdemDasFormas)
    if (formas.Tem(QLatin1Char(k))) antes += pg.Valor(QLatin1Char(k));
  pg.VALORCDESC = NovoAPagar;
  Decimal soma;
  QChar ultima;
  for (char k : OrdemDasFormas) {
    const QChar letra = QLatin1Char(k);
    if (!formas.Tem(letra)) continue;
    pg.Campo(letra) = ACentavos(pg.Valor(letra) * fator);
    soma += pg.Valor(letra);
    if (pg.Valor(letra).sign() > 0) ultima = letra;
  }
  if (!ultima.isNull() && soma != NovoAPagar && (formas.N >= 2 || antes == AntigoAPagar))
    pg.Campo(ultima) = pg.Valor(ultima) + NovoAPagar - soma;
}

Decimal Fator(const Decimal& Novo, const Decimal& Antigo) {
  return Antigo.isZero() ? Decimal(1) : Novo.divide(Antigo, 10, plat::Rounding::HalfAwayFromZero);
}

// The order's product note as it stands (no note: zeros).
struct TEstadoNota {
  Value CdNota;
  Decimal Valor, Falta;
  QDate DtCaixa;
};
TEstadoNota EstadoNota(plat::Connection& c, const Value& Pedido) {
  TEstadoNota n;
  if (const auto r = c.queryOne("SELECT FIRST 1 CDNOTA, VALOR, FALTA, DTCAIXA FROM NOTA WHERE CDPEDIDOVENDA = :P "
                                "AND PROD_OU_SERV = 'P' ORDER BY CDNOTA",
                                {{"P", Pedido}})) {
    n.CdNota = (*r)[0];
    n.Valor = (*r)[1].isNull() ? Decimal() : (*r)[1].asDecimal();
    n.Falta = (*r)[2].isNull() ? Decimal() : (*r)[2].asDecimal();
    n.DtCaixa = (*r)[3].asDate();
  }
  return n;
}

// The part of a note's reduction the customer had already paid: it is handed back.
Decimal PagoDevolvido(const TEstadoNota& Antes, const TEstadoNota& Depois) {
  const Decimal d = (Antes.Valor - Depois.Valor) - (Antes.Falta - Depois.Falta);
  return d.sign() > 0 ? d : Decimal();
}

const char* const kInsereDinheiro =
    "INSERT INTO DINHEIRO (CDDINHEIRO, CDRECEBIMENTO, VALOR, DATARECEBIMENTO) VALUES (:PID, :PREC, :PVALOR, :PDATA)";
void InsereDinheiro(plat::Connection& c, const Value& Recebimento, const Decimal& Valor, const QDate& Data) {
  c.execute(kInsereDinheiro, {{"PID", c.execute("EXECUTE PROCEDURE SP_GEN_DINHEIRO_ID").outputs["ID"]},
                              {"PREC", Recebimento},
                              {"PVALOR", Valor},
                              {"PDATA", Data}});
}
// A receipt key that exists (else null: the row stands alone on the day).
Value RecebimentoExistente(plat::Connection& c, const Value& Recebimento) {
  if (Recebimento.isNull()) return Value();
  return c.queryOne("SELECT 1 FROM RECEBIMENTO WHERE CDRECEBIMENTO = :P", {{"P", Recebimento}}) ? Recebimento : Value();
}

}  // namespace

// ---- Payment situation ----------------------------------------------------------------------------

TSituacaoPagamento SituacaoPagamentoPedido(plat::Connection& Conexao, int CdPedidoVenda) {
  TSituacaoPagamento s;
  const auto r = Conexao.queryOne(
      "SELECT F.TIPO FROM PEDIDOVENDA P LEFT JOIN FORMAPAG F ON F.CDFORMAPAG = P.CDFORMAPAG "
      "WHERE P.CDPEDIDOVENDA = :P",
      {{"P", CdPedidoVenda}});
  s.Formas = IdentificaFormasPagamento(r ? (*r)[0].asString().trimmed() : QString());
  if (!s.Formas.APrazo) {
    s.Situacao = SituacaoAVista;
    return s;
  }
  bool faturado = false;
  if (const auto n = Conexao.queryOne(
          "SELECT VALOR, FALTA, CDFATURA FROM NOTA WHERE CDPEDIDOVENDA = :P ORDER BY CDNOTA ROWS 1", {{"P", CdPedidoVenda}})) {
    s.ValorNota = (*n)[0].isNull() ? Decimal() : (*n)[0].asDecimal();
    s.FaltaNota = (*n)[1].isNull() ? Decimal() : (*n)[1].asDecimal();
    faturado = !(*n)[2].isNull();
  }
  s.Situacao = SituacaoNotaDevida;
  if (s.ValorNota != s.FaltaNota && s.FaltaNota.sign() > 0) s.Situacao = SituacaoNotaPgParcial;
  if (s.FaltaNota.isZero()) s.Situacao = SituacaoNotaPaga;
  if (s.ValorNota == s.FaltaNota) s.Situacao = SituacaoNotaDevida;
  if (faturado) s.Situacao = SituacaoFaturado;
  return s;
}

QStringList RecusasDevolucao(const TSituacaoPagamento& s, bool JaImpressoNota, bool JaImpressoNotaGrande) {
  QStringList r;
  if (s.Situacao == SituacaoNotaPgParcial)
    r << kNaoPodeDevolver + QStringLiteral("Existe Pagamento parcial de: R$ ") +
             FormataValor(s.ValorNota - s.FaltaNota, 2) +
             QStringLiteral("\rEfetue o Pagamento total do pedido para efetuar a devolução!");
  if (s.Situacao == SituacaoFaturado)
    r << kNaoPodeDevolver + QStringLiteral("Já foi emitido Fatura deste pedido.\r\rEstorne a fatura antes de devolver o pedido!");
  if (JaImpressoNota) r << kNaoPodeDevolver + QStringLiteral("Já foi emitido CUPOM FISCAL ");
  if (JaImpressoNotaGrande) r << kNaoPodeDevolver + QStringLiteral("Já foi emitido NOTA FISCAL ");
  return r;
}

// ---- The value of a returned line ---------------------------------------------------------------

Decimal RateioDevolucao(const TPedidoRateio& p, const TLinhaRateio& l, bool DescGeralTodos) {
  if (DescGeralTodos) {
    if (p.DESCONTO.sign() > 0 && p.VALORTOTAL.sign() > 0)
      return (l.VALORCDESC * p.DESCONTO).divide(p.VALORTOTAL, 8, plat::Rounding::HalfAwayFromZero);
    return Decimal();
  }
  if (p.DESCONTO.sign() > 0 && p.VALORTOTALPRODSEMPMIN.sign() > 0) {
    if (l.MinimoHabilitado) return Decimal();
    return (l.VALORCDESC * p.DESCONTO).divide(p.VALORTOTALPRODSEMPMIN, 8, plat::Rounding::HalfAwayFromZero);
  }
  return Decimal();
}

Decimal ValorUnitarioDevolvido(const TPedidoRateio& p, const TLinhaRateio& l, bool DescGeralTodos) {
  if (l.QUANTIDADE.isZero()) return Decimal();
  return (l.VALORCDESC - RateioDevolucao(p, l, DescGeralTodos)).divide(l.QUANTIDADE, 8, plat::Rounding::HalfAwayFromZero);
}

Decimal ValorDevolvido(const Decimal& Quantidade, const Decimal& ValorUnitCDesc) {
  return (Quantidade * ValorUnitCDesc).rounded(2, plat::Rounding::HalfAwayFromZero);
}

QString TextoTotalDevolucao(const Decimal& Total) {
  return QStringLiteral("R$ ") + QLocale(QLocale::Portuguese, QLocale::Brazil)
                                     .toString(Total.rounded(2, plat::Rounding::HalfAwayFromZero).toDouble(), 'f', 2);
}

// ---- The return ------------------------------------------------------------------------------------

Decimal TDevolucao::Total() const {
  Decimal t;
  for (const TLinhaDevolucao& l : Linhas) t += l.ValorCDesc;
  return t;
}

int NovaChaveDevolucao(plat::Connection& Conexao) {
  return int(Conexao.execute("EXECUTE PROCEDURE INCREMENTA_DEVOLUCAO").outputs["ID"].asInt());
}

int NovaChaveItemDevolucao(plat::Connection& Conexao) {
  return int(Conexao.execute("EXECUTE PROCEDURE INCREMENTA_ITENSDEVOLUCAO").outputs["ID"].asInt());
}

void AjustaRestoDevolucao(plat::Connection& c, TDevolucao& d) {
  if (d.Linhas.empty() || d.CdPedidoVenda <= 0) return;
  const auto pedido = c.queryOne("SELECT VALORCDESC FROM PEDIDOVENDA WHERE CDPEDIDOVENDA = :P", {{"P", d.CdPedidoVenda}});
  if (!pedido) return;
  const Decimal resta = (*pedido)[0].isNull() ? Decimal() : (*pedido)[0].asDecimal();
  // Every unit still on the order comes back with this return?
  bool tudo = c.scalar("SELECT COUNT(*) FROM ITENSPVNAOCAD WHERE CDPEDIDOVENDA = :P", {{"P", d.CdPedidoVenda}}).asInt() == 0;
  const std::vector<plat::Record> linhas =
      c.query("SELECT CDITEMPEDIDOVENDA, QUANTIDADE FROM ITENSPEDIDOVENDA WHERE CDPEDIDOVENDA = :P AND QUANTIDADE > 0",
              {{"P", d.CdPedidoVenda}});
  // Nothing left on the order (returned elsewhere meanwhile): the save refuses the lines itself.
  if (linhas.empty()) return;
  for (const plat::Record& r : linhas) {
    if (!tudo) break;
    Decimal devolvida;
    for (const TLinhaDevolucao& l : d.Linhas)
      if (l.CdItemPedidoVenda == r[0].asInt()) devolvida += l.Quantidade;
    tudo = devolvida == r[1].asDecimal();
  }
  const Decimal total = d.Total();
  const Decimal alvo = tudo ? resta : std::min(total, resta);
  if (alvo == total) return;
  // The cents go to the last line, and from the last lines backwards should it not hold them.
  Decimal falta = alvo - total;
  for (auto it = d.Linhas.rbegin(); it != d.Linhas.rend() && !falta.isZero(); ++it) {
    Decimal novo = it->ValorCDesc + falta;
    if (novo.sign() < 0) novo = Decimal();
    falta -= novo - it->ValorCDesc;
    it->ValorCDesc = novo;
  }
}

TValoresDevolucao ValoresDaDevolucao(plat::Connection& c, const TDevolucao& d) {
  TValoresDevolucao v;
  v.Total = d.Total();
  v.DiaCaixa = CaixaAberto(c).value_or(QDate());
  const auto r = c.queryOne(
      "SELECT P.VALORCDESC, P.VALOREMDINHEIRO, P.VALOREMCHEQUE, P.VALOREMNOTA, P.VALOREMCARTAO, F.TIPO FROM PEDIDOVENDA P "
      "LEFT JOIN FORMAPAG F ON F.CDFORMAPAG = P.CDFORMAPAG WHERE P.CDPEDIDOVENDA = :P",
      {{"P", d.CdPedidoVenda}});
  if (!r) {
    v.EmDinheiro = v.Total;
    return v;
  }
  auto dec = [](const Value& x) { return x.isNull() ? std::optional<Decimal>() : std::optional<Decimal>(x.asDecimal()); };
  TPagamentoPedido pg;
  pg.VALORCDESC = (*r)[0].isNull() ? Decimal() : (*r)[0].asDecimal();
  pg.VALOREMDINHEIRO = dec((*r)[1]);
  pg.VALOREMCHEQUE = dec((*r)[2]);
  pg.VALOREMNOTA = dec((*r)[3]);
  pg.VALOREMCARTAO = dec((*r)[4]);
  const TFormasPagamento formas = IdentificaFormasPagamento((*r)[5].asString().trimmed());
  const Decimal antigo = pg.VALORCDESC;
  Decimal novo = antigo - v.Total;
  if (novo.sign() < 0) novo = Decimal();
  const Decimal notaAntes = pg.Valor('N');
  EscalaFormas(pg, formas, Fator(novo, antigo), antigo, novo);
  const Decimal menosNaNota = notaAntes - pg.Valor('N');
  if (menosNaNota.sign() > 0) {
    const TEstadoNota n = EstadoNota(c, d.CdPedidoVenda);
    v.DaNota = std::min(menosNaNota, n.Falta);
    if (v.DaNota.sign() < 0) v.DaNota = Decimal();
  }
  v.EmDinheiro = v.Total - v.DaNota;
  return v;
}

QString TextoConfirmaDevolucao(const TDevolucao& d, const TValoresDevolucao& v) {
  QString t = QStringLiteral("Devolução do pedido Nº %1: %2").arg(d.CdPedidoVenda).arg(TextoTotalDevolucao(v.Total));
  if (v.DaNota.sign() > 0) t += QStringLiteral("\r\rAbatido da nota em aberto do cliente: ") + TextoTotalDevolucao(v.DaNota);
  t += QStringLiteral("\r\rEntregue ao cliente em dinheiro, do caixa do dia ") + v.DiaCaixa.toString(QStringLiteral("dd/MM/yyyy")) +
       QStringLiteral(": ") + TextoTotalDevolucao(v.EmDinheiro) + QStringLiteral("\r\rConfirma a devolução?");
  return t;
}

TResultadoDevolucao GravaDevolucao(plat::Connection& Conexao, const TDevolucao& Pedida, const TOpcoesGravacaoDevolucao& Opcoes) {
  TResultadoDevolucao R;
  R.Recusada = true;
  TDevolucao d = Pedida;
  // 2. Lines.
  if (d.Linhas.empty()) {
    plat::ShowError(QStringLiteral("Campos Vazios! [Itens Devolvidos]"));
    return R;
  }
  // 3. The open cash day.
  if (!ExigeCaixaAberto(Conexao, TMomentoCaixa::Devolucao)) return R;
  // 4. The supervisor gate (a refusal stops silently).
  if (!PedeSuperSenha(10, QStringLiteral("DEVOLVEU PEDIDO Nº ") + QString::number(d.CdPedidoVenda),
                      QStringLiteral("DEVOLUÇÃO DE PRODUTOS"), 0, false, &Conexao))
    return R;
  // What comes back and where from, seen by the cashier before anything is written.
  AjustaRestoDevolucao(Conexao, d);
  if (Opcoes.Confirma && !Opcoes.Confirma(d, ValoresDaDevolucao(Conexao, d))) return R;
  R.Recusada = false;
  // The situation as the customer paid: it decides the voucher.
  R.Situacao = SituacaoPagamentoPedido(Conexao, d.CdPedidoVenda);
  // 5-11. One unit.
  for (int tentativa = 1;; ++tentativa) {
    R.Tentativas = tentativa;
    try {
      ExecutaUnidade(Conexao, d);
      break;
    } catch (const EQuantidadeDevolvida& e) {
      R.LinhaInvalida = e.Linha;
      R.Restante = e.Restante;
      plat::ShowWarning(MensagemQuantidadeInvalida);
      return R;
    } catch (const EJaAvisado&) {
      return R;
    } catch (const TCaixaFechado& e) {
      plat::ShowWarning(QString::fromStdString(e.what()));
      return R;
    } catch (const std::exception& e) {
      const plat::ApplyResult falha = ResultadoDoErro(e);
      if (ConflitoDeGravacao(falha) && tentativa < TentativasDevolucao && !Conexao.inTransaction()) {
        PausaAntesDeRepetir(tentativa);
        continue;
      }
      AvisaFalhaGravacao(falha, {}, nullptr);
      return R;
    }
  }
  R.Gravada = true;
  // 10. The voucher of a paid order; 12. the success text.
  if (R.Situacao.PagaCredito() && Opcoes.ImprimeCredito) Opcoes.ImprimeCredito(d);
  plat::ShowInformation(QStringLiteral("Devolução realizada com sucesso!"));
  return R;
}

namespace {

void GravaDevolucaoDeDiaFechado(plat::Connection& c, ClientDataSet& Pedido, ClientDataSet& Itens, ClientDataSet& NaoCad,
                                const TPagamentoPedido& Antes, const TPagamentoPedido& Depois, const Decimal& AntigoAPagar,
                                const QDate& Hoje, int CdDevolucao) {
  // The order follows the goods (its lines, totals and amounts by kind); its receipt, cash, cheque
  // and card rows stay as the closed day posted them.
  EmEdicao(Pedido);
  const std::pair<const char*, char> formas[] = {
      {"VALOREMDINHEIRO", 'D'}, {"VALOREMCHEQUE", 'X'}, {"VALOREMNOTA", 'N'}, {"VALOREMCARTAO", 'C'}};
  for (const auto& [coluna, letra] : formas) DefineDecimal(Pedido, coluna, Depois.Valor(QLatin1Char(letra)));
  int linhas = 0;
  for (Itens.First(); !Itens.Eof(); Itens.Next()) ++linhas;
  F(Pedido, "QUANTIDADEITENS").SetAsInteger(linhas);
  const Value cdPedido = F(Pedido, "CDPEDIDOVENDA").AsValue();
  const QDate dataVenda = F(Pedido, "DATA").AsDate();
  const Decimal vendaMenos = AntigoAPagar - D(Pedido, "VALORCDESC");
  AplicaNaUnidade(&Pedido);
  AplicaNaUnidade(&Itens);
  AplicaNaUnidade(&NaoCad);
  // The part on account is a claim on the customer, not money of the day: the order's note owes
  // that much less, as far as it is still open, and so does the customer.
  const TEstadoNota notaAntes = EstadoNota(c, cdPedido);
  TEstadoNota notaDepois = notaAntes;
  const Decimal menos = Antes.Valor('N') - Depois.Valor('N');
  if (menos.sign() > 0 && !notaAntes.CdNota.isNull()) {
    const plat::Record r =
        c.execute("UPDATE NOTA SET VALOR = VALOR - :PMENOS, FALTA = MAXVALUE(0, FALTA - :PMENOS) WHERE CDNOTA = :PCDNOTA "
                  "RETURNING OLD.FALTA, NEW.FALTA, CDCLIENTE, NEW.VALOR",
                  {{"PMENOS", menos}, {"PCDNOTA", notaAntes.CdNota}})
            .outputs;
    if (!r.empty()) {
      MoveAFaturar(c, r[2], r[1].asDecimal() - r[0].asDecimal());
      notaDepois.Falta = r[1].asDecimal();
      notaDepois.Valor = r[3].asDecimal();
    }
  }
  // What the customer paid and gets back goes out of today's cash: one cash row of minus that amount
  // on the open day, under the order's receipt, so today's totals count the refund. It holds the
  // cash, cheque and card share and what of the note's share had already been paid.
  const Decimal pago = Antes.Valor('D') + Antes.Valor('X') + Antes.Valor('C');
  const Decimal fica = Depois.Valor('D') + Depois.Valor('X') + Depois.Valor('C');
  const Decimal devolve = (pago - fica) + PagoDevolvido(notaAntes, notaDepois);
  if (devolve.sign() > 0) InsereDinheiro(c, RecebimentoExistente(c, F(Pedido, "CDRECEBIMENTO").AsValue()), -devolve, Hoje);
  // What the closed day's figures lost to this return, so that day keeps them and today takes them.
  if (CdDevolucao > 0)
    c.execute("UPDATE DEVOLUCAO SET DATACAIXA = :PHOJE, DATAVENDA = :PDATAVENDA, VENDAMENOS = :PVENDA, "
              "DATANOTA = :PDATANOTA, NOTAMENOS = :PNOTA WHERE CDDEVOLUCAO = :PCD",
              {{"PHOJE", Hoje},
               {"PDATAVENDA", dataVenda},
               {"PVENDA", vendaMenos},
               {"PDATANOTA", notaAntes.CdNota.isNull() ? Value() : Value(notaAntes.DtCaixa)},
               {"PNOTA", notaAntes.Valor - notaDepois.Valor},
               {"PCD", CdDevolucao}});
}

}  // namespace

bool RegravaPedidoDevolvido(plat::Connection& c, int CdPedidoVenda, const std::optional<Decimal>& Devolvido,
                            int CdDevolucao) {
  ClientDataSet Pedido, Itens, NaoCad, Cartao;
  for (ClientDataSet* ds : {&Pedido, &Itens, &NaoCad, &Cartao}) ds->SetConnection(&c);
  Pedido.SetName(QStringLiteral("Tb_PedidoVenda"));
  Itens.SetName(QStringLiteral("Tb_ItensPedidoVenda"));
  Pedido.SetCommandText(QString::fromLatin1(kSqlPedido));
  Itens.SetCommandText(QString::fromLatin1(kSqlItens));
  Itens.SetUpdateTable(QStringLiteral("ITENSPEDIDOVENDA"));
  NaoCad.SetCommandText(QString::fromLatin1(kSqlNaoCad));
  Cartao.SetCommandText(QString::fromLatin1(kSqlCartao));
  for (ClientDataSet* ds : {&Pedido, &Itens, &NaoCad}) ds->ParamByName(QStringLiteral("PCDPEDIDOVENDA")) = CdPedidoVenda;
  Pedido.Open();
  if (Pedido.IsEmpty()) return true;
  Itens.Open();
  NaoCad.Open();
  Cartao.ParamByName(QStringLiteral("PCDRECEBIMENTO")) = F(Pedido, "CDRECEBIMENTO").AsValue();
  Cartao.Open();
  const int cliente = int(F(Pedido, "CDCLIENTE").AsInteger());
  const TClienteDesconto Cliente = LeClienteDesconto(c, nullptr, cliente);
  const TConfigPrecoPedido ConfigPreco = LeConfigPrecoPedido();
  // 3-4. The old total; the lines and the totals again.
  const Decimal antigo = D(Pedido, "VALORTOTAL");
  const Decimal antigoAPagar = D(Pedido, "VALORCDESC");
  RecalculaPedido(c, Pedido, Itens, NaoCad, Cliente, ConfigPreco);
  // 5. The factor; the general discount follows it. With the return's value known, the amount to
  // pay goes down by exactly that value (the discount makes up the rest), so that what was
  // returned and what is left always add up to what the order cost.
  const Decimal novo = D(Pedido, "VALORTOTAL");
  Decimal fator = Fator(novo, antigo);
  if (Devolvido) {
    Decimal aPagar = antigoAPagar - *Devolvido;
    if (aPagar.sign() < 0) aPagar = Decimal();
    Decimal desconto = novo - aPagar;
    if (desconto.sign() < 0) desconto = Decimal(), aPagar = novo;
    DefineDecimal(Pedido, "DESCONTO", desconto);
    DefineDecimal(Pedido, "VALORCDESC", aPagar);
    fator = Fator(aPagar, antigoAPagar);
  } else {
    DefineDecimal(Pedido, "DESCONTO", ACentavos(D(Pedido, "DESCONTO") * fator));
    DefineDecimal(Pedido, "VALORCDESC", D(Pedido, "VALORTOTAL") - D(Pedido, "DESCONTO"));
  }
  DefineDecimal(Pedido, "DESCONTOTOTAL", D(Pedido, "VALORTOTALPRODUTOS") - D(Pedido, "VALORCDESC"));
  // 6. The amounts of the kinds the order used.
  const QString tipo =
      c.scalar("SELECT TIPO FROM FORMAPAG WHERE CDFORMAPAG = :P", {{"P", F(Pedido, "CDFORMAPAG").AsValue()}}).asString().trimmed();
  const TFormasPagamento formas = IdentificaFormasPagamento(tipo);
  TPagamentoPedido pg = LePagamentoPedido(Pedido, Cartao.Active() && !Cartao.IsEmpty() ? &Cartao : nullptr);
  const TPagamentoPedido antes = pg;
  EscalaFormas(pg, formas, fator, antigoAPagar, D(Pedido, "VALORCDESC"));
  if (formas.Cartao) {
    const int parcelas = std::max(1, pg.NUMPARCELAS.value_or(1));
    pg.VALORPARCELA = pg.Valor('C').divide(parcelas, 2, plat::Rounding::Truncate);
  }
  // A sale of a day already closed keeps that day's money as it was posted: the refund is today's.
  const std::optional<QDate> hoje = CaixaAberto(c);
  if (!hoje || F(Pedido, "DATA").AsDate() != *hoje) {
    GravaDevolucaoDeDiaFechado(c, Pedido, Itens, NaoCad, antes, pg, antigoAPagar, hoje.value_or(plat::Clock::Date()),
                               CdDevolucao);
    return true;
  }
  const Value cdPedido = F(Pedido, "CDPEDIDOVENDA").AsValue();
  const TEstadoNota notaAntes = EstadoNota(c, cdPedido);
  // 7. Saved closed, as an automatic alteration of a closed order.
  EmEdicao(Pedido);
  F(Pedido, "EFETIVADO").SetAsString(QStringLiteral("S"));
  TGravacaoPedido G;
  bool gravando = false, registra = true;
  G.Conexao = &c;
  G.Pedido = &Pedido;
  G.Itens = &Itens;
  G.ItensNaoCad = &NaoCad;
  if (Cartao.Active() && !Cartao.IsEmpty()) G.Cartao = &Cartao;
  G.Pagamento = &pg;
  G.AlterandoPedido = true;
  G.AlterandoEncerrado = true;
  G.ModoAutomatico = true;
  G.LiberadoSuperSenha = true;
  G.CdUsuarioLogado = CdUsuarioLogado;
  if (const auto dia = CaixaAberto(c)) G.DataCaixa = *dia;
  if (!F(Pedido, "PORCENTAGEM_DESCONTO").IsNull()) G.PercentualDesconto = D(Pedido, "PORCENTAGEM_DESCONTO");
  G.Cliente = Cliente;
  G.ConfigPreco = ConfigPreco;
  G.Config = LeConfigGravacaoPedido();
  G.GravandoPedido = &gravando;
  G.RegistraHistorico = &registra;
  if (!GravaPedidoVenda(G).Gravado) return false;
  // The note follows the order; what of its share had already been paid goes back in cash today,
  // under the receipt that paid the note (none: a row of the day on its own). The order's own cash
  // share was rewritten with the order.
  const Decimal pagoDevolvido = PagoDevolvido(notaAntes, EstadoNota(c, cdPedido));
  if (pagoDevolvido.sign() > 0) {
    const Value recebimento =
        notaAntes.CdNota.isNull()
            ? Value()
            : c.scalar("SELECT MAX(CDRECEBIMENTO) FROM ITENSRECEBIMENTO WHERE CDNOTA = :P", {{"P", notaAntes.CdNota}});
    InsereDinheiro(c, RecebimentoExistente(c, recebimento), -pagoDevolvido, *hoje);
  }
  return true;
}
