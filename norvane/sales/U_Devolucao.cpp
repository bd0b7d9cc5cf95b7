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
    "TIPO, TIPOESTOQUE) VALUES (:PCDDEVOLUCAO, :PCDCLIENTE, :PNOMECLIENTE, :PDATA, :PHORA, :PVALORTOTAL, :PCDFUNC, "
    ":PCDPEDIDOVENDA, :PTIPO, :PTIPOESTOQUE)";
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

void ExecutaUnidade(plat::Connection& c, const TDevolucao& d) {
  plat::TransactionScope unidade(c);
  // The money given back goes on the open day, held as open before anything is written.
  TravaCaixaAberto(c, CaixaAberto(c).value_or(QDate()), TMomentoCaixa::GerarPedido);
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
                               {"PTIPOESTOQUE", QString(d.TipoEstoque)}});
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
  if (!RegravaPedidoDevolvido(c, d.CdPedidoVenda)) throw EJaAvisado();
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

TResultadoDevolucao GravaDevolucao(plat::Connection& Conexao, const TDevolucao& d, const TOpcoesGravacaoDevolucao& Opcoes) {
  TResultadoDevolucao R;
  R.Recusada = true;
  // 2. Lines.
  if (d.Linhas.empty()) {
    plat::ShowError(QStringLiteral("Campos Vazios! [Itens Devolvidos]"));
    return R;
  }
  // 3. The open cash day.
  if (!ExigeCaixaAberto(Conexao, TMomentoCaixa::GerarPedido)) return R;
  // 4. The supervisor gate (a refusal stops silently).
  if (!PedeSuperSenha(10, QStringLiteral("DEVOLVEU PEDIDO Nº ") + QString::number(d.CdPedidoVenda),
                      QStringLiteral("DEVOLUÇÃO DE PRODUTOS"), 0, false, &Conexao))
    return R;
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
                                const TPagamentoPedido& Antes, const TPagamentoPedido& Depois, const QDate& Hoje) {
  // The order follows the goods (its lines, totals and amounts by kind); its receipt, cash, cheque
  // and card rows stay as the closed day posted them.
  EmEdicao(Pedido);
  const std::pair<const char*, char> formas[] = {
      {"VALOREMDINHEIRO", 'D'}, {"VALOREMCHEQUE", 'X'}, {"VALOREMNOTA", 'N'}, {"VALOREMCARTAO", 'C'}};
  for (const auto& [coluna, letra] : formas) DefineDecimal(Pedido, coluna, Depois.Valor(QLatin1Char(letra)));
  int linhas = 0;
  for (Itens.First(); !Itens.Eof(); Itens.Next()) ++linhas;
  F(Pedido, "QUANTIDADEITENS").SetAsInteger(linhas);
  AplicaNaUnidade(&Pedido);
  AplicaNaUnidade(&Itens);
  AplicaNaUnidade(&NaoCad);
  // What the customer paid and gets back goes out of today's cash: one cash row of minus that amount
  // on the open day, under the order's receipt, so today's totals count the refund.
  const Decimal pago = Antes.Valor('D') + Antes.Valor('X') + Antes.Valor('C');
  const Decimal fica = Depois.Valor('D') + Depois.Valor('X') + Depois.Valor('C');
  if (pago > fica) {
    const Value recebimento = F(Pedido, "CDRECEBIMENTO").AsValue();
    const bool temRecebimento =
        !recebimento.isNull() &&
        c.queryOne("SELECT 1 FROM RECEBIMENTO WHERE CDRECEBIMENTO = :P", {{"P", recebimento}}).has_value();
    c.execute("INSERT INTO DINHEIRO (CDDINHEIRO, CDRECEBIMENTO, VALOR, DATARECEBIMENTO) VALUES (:PID, :PREC, :PVALOR, :PDATA)",
              {{"PID", c.execute("EXECUTE PROCEDURE SP_GEN_DINHEIRO_ID").outputs["ID"]},
               {"PREC", temRecebimento ? recebimento : Value()},
               {"PVALOR", fica - pago},
               {"PDATA", Hoje}});
  }
  // The part on account is a claim on the customer, not money of the day: the order's note owes
  // that much less (its open balance never below 0) and so does the customer.
  const Decimal menos = Antes.Valor('N') - Depois.Valor('N');
  if (menos.sign() > 0) {
    const auto nota = c.queryOne("SELECT FIRST 1 CDNOTA FROM NOTA WHERE CDPEDIDOVENDA = :P AND PROD_OU_SERV = 'P' ORDER BY CDNOTA",
                                 {{"P", F(Pedido, "CDPEDIDOVENDA").AsValue()}});
    if (nota) {
      const plat::Record r =
          c.execute("UPDATE NOTA SET VALOR = VALOR - :PMENOS, FALTA = MAXVALUE(0, FALTA - :PMENOS) WHERE CDNOTA = :PCDNOTA "
                    "RETURNING OLD.FALTA, NEW.FALTA, CDCLIENTE",
                    {{"PMENOS", menos}, {"PCDNOTA", (*nota)[0]}})
              .outputs;
      if (!r.empty()) MoveAFaturar(c, r[2], r[1].asDecimal() - r[0].asDecimal());
    }
  }
}

}  // namespace

bool RegravaPedidoDevolvido(plat::Connection& c, int CdPedidoVenda) {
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
  RecalculaPedido(c, Pedido, Itens, NaoCad, Cliente, ConfigPreco);
  // 5. The factor; the general discount follows it.
  const Decimal novo = D(Pedido, "VALORTOTAL");
  const Decimal fator = antigo.isZero() ? Decimal(1) : novo.divide(antigo, 10, plat::Rounding::HalfAwayFromZero);
  DefineDecimal(Pedido, "DESCONTO", ACentavos(D(Pedido, "DESCONTO") * fator));
  DefineDecimal(Pedido, "VALORCDESC", D(Pedido, "VALORTOTAL") - D(Pedido, "DESCONTO"));
  DefineDecimal(Pedido, "DESCONTOTOTAL", D(Pedido, "VALORTOTALPRODUTOS") - D(Pedido, "VALORCDESC"));
  // 6. The amounts of the kinds the order used.
  const QString tipo =
      c.scalar("SELECT TIPO FROM FORMAPAG WHERE CDFORMAPAG = :P", {{"P", F(Pedido, "CDFORMAPAG").AsValue()}}).asString().trimmed();
  const TFormasPagamento formas = IdentificaFormasPagamento(tipo);
  TPagamentoPedido pg = LePagamentoPedido(Pedido, Cartao.Active() && !Cartao.IsEmpty() ? &Cartao : nullptr);
  const TPagamentoPedido antes = pg;
  pg.VALORCDESC = D(Pedido, "VALORCDESC");
  Decimal soma;
  QChar ultima;
  for (char k : OrdemDasFormas) {
    const QChar letra = QLatin1Char(k);
    if (!formas.Tem(letra)) continue;
    pg.Campo(letra) = ACentavos(pg.Valor(letra) * fator);
    soma += pg.Valor(letra);
    if (pg.Valor(letra).sign() > 0) ultima = letra;
  }
  // The cents lost to rounding go to the last kind that carries an amount.
  if (!ultima.isNull() && soma != pg.VALORCDESC && formas.N >= 2) pg.Campo(ultima) = pg.Valor(ultima) + pg.VALORCDESC - soma;
  if (formas.Cartao) {
    const int parcelas = std::max(1, pg.NUMPARCELAS.value_or(1));
    pg.VALORPARCELA = pg.Valor('C').divide(parcelas, 2, plat::Rounding::Truncate);
  }
  // A sale of a day already closed keeps that day's money as it was posted: the refund is today's.
  const std::optional<QDate> hoje = CaixaAberto(c);
  if (!hoje || F(Pedido, "DATA").AsDate() != *hoje) {
    GravaDevolucaoDeDiaFechado(c, Pedido, Itens, NaoCad, antes, pg, hoje.value_or(plat::Clock::Date()));
    return true;
  }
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
  return GravaPedidoVenda(G).Gravado;
}
