// The rules of the quick counter sale: see U_VendaRapida.h.
#include "norvane/sales/U_VendaRapida.h"

#include <vector>

#include "norvane/core/U_Documentos.h"
#include "norvane/customers_products/U_EstoqueProduto.h"
#include "norvane/sales/UPagamentoPedido.h"
#include "norvane/sales/U_EstoquePedido.h"
#include "norvane/sales/U_UnidadeGravacao.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/DataSetError.h"
#include "platform/data/ValueFormat.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Transaction.h"
#include "platform/sys/Clock.h"

using plat::ClientDataSet;
using plat::Decimal;
using plat::Rounding;
using plat::Value;

namespace {

const QString kSim = QStringLiteral("S");
// What the line's column (ITENSPEDIDOVENDA keeps 8 decimal places of a quantity and a unit price)
// says of a typed value before it is set: its refusal as a form shows it typed, naming the field;
// empty when the column keeps it.
QString RecusaDaColuna(const Decimal& Valor, const char* Campo) {
  // The value is written as Brazilian text and parsed back with 8 decimal places, so the refusal
  // carries the parser's own message, the same one a typed field would meet. No exception means
  // the empty answer.
  try {
    plat::ParseText(plat::BrazilianText(Value(Valor)), plat::SqlType::Decimal, 8);
    return {};
  } catch (const plat::ValueError& e) {
    return QStringLiteral("%1 (campo '%2')").arg(QString::fromUtf8(e.what()), QLatin1String(Campo));
  }
}

plat::Field& F(ClientDataSet& ds, const char* nome) { return ds.FieldByName(QString::fromLatin1(nome)); }
Decimal D(ClientDataSet& ds, const char* nome) { return F(ds, nome).AsDecimal(); }
// Halves go away from zero on both sides: 2.345 becomes 2.35 and -2.345 becomes -2.35.
Decimal ACentavos(const Decimal& v) { return v.rounded(2, Rounding::HalfAwayFromZero); }
// Only a dataset in Browse is put in edit; a row already being edited or inserted keeps its
// pending values.
void EmEdicao(ClientDataSet& ds) {
  if (ds.State() == plat::DataSetState::Browse) ds.Edit();
}
// Does nothing in Browse, so callers need not test the state first.
void Posta(ClientDataSet& ds) {
  if (ds.State() == plat::DataSetState::Edit || ds.State() == plat::DataSetState::Insert) ds.Post();
}

// An apply inside the unit; a refusal rolls the unit back and reaches the caller.
void Aplica(ClientDataSet& ds) { AplicaNaUnidade(&ds); }

// The header's totals a unit changes, kept to be put back when the unit fails.
const char* const kTotais[] = {"VALORTOTAL", "VALORCDESC", "VALORTOTALPRODUTOS", "DESCONTOTOTAL", "QUANTIDADEITENS",
                               "VALOREMDINHEIRO", "VALOREMCHEQUE", "VALOREMNOTA", "VALOREMCARTAO"};

// Takes its copy when built, so it must be created before the unit touches the header. It holds a
// reference to the dataset, not a copy, and must not outlive it.
class TMemoriaCabecalho {
 public:
  explicit TMemoriaCabecalho(ClientDataSet& p) : p_(p) {
    // Posting first makes the status and the values below those of a settled row; the Cancel in
    // Repoe then drops only an edit begun afterwards.
    Posta(p_);
    status_ = p_.RecordUpdateStatus();
    for (const char* c : kTotais) valores_.push_back(F(p_, c).AsValue());
  }
  void Repoe() {
    if (p_.State() != plat::DataSetState::Browse) p_.Cancel();
    // A header with no pending change before the unit can simply be reverted, as every change on
    // it is the unit's. One that already had changes of its own would lose them that way, so only
    // the totals are written back over it.
    if (status_ == plat::UpdateStatus::Unmodified) {
      if (p_.RecordUpdateStatus() != plat::UpdateStatus::Unmodified) p_.RevertRecord();
      return;
    }
    EmEdicao(p_);
    for (std::size_t i = 0; i < valores_.size(); ++i) F(p_, kTotais[i]).SetValue(valores_[i]);
    Posta(p_);
  }

 private:
  ClientDataSet& p_;
  plat::UpdateStatus status_;
  std::vector<Value> valores_;
};

// The discount's amount as the header holds it (its first letter of TIPOS_DESCONTOS_PC_VL).
Decimal DescontoDoCabecalho(ClientDataSet& p) {
  // V means the discount is an amount; any other letter, or none, makes it a percentage.
  const bool emValor = F(p, "TIPOS_DESCONTOS_PC_VL").AsString().left(1) == QLatin1String("V");
  return ValorDoDesconto(D(p, "DESCONTO"), D(p, "VALORTOTAL"), emValor);
}

// VALORCDESC and DESCONTOTOTAL after VALORTOTAL or VALORTOTALPRODUTOS changed.
void AcertaTotais(ClientDataSet& p) {
  // VALORCDESC goes first because DESCONTOTOTAL is worked out from it. With both totals at 200.00
  // and a discount of 10 percent, VALORCDESC becomes 180.00 and DESCONTOTOTAL 20.00.
  F(p, "VALORCDESC").SetAsDecimal(D(p, "VALORTOTAL") - DescontoDoCabecalho(p));
  F(p, "DESCONTOTOTAL").SetAsDecimal(D(p, "VALORTOTALPRODUTOS") - D(p, "VALORCDESC"));
}

TContextoMovimentacao ContextoDaLinha(ClientDataSet& p, const Value& Linha, const Decimal& ValorCDesc,
                                      const Decimal& Quantidade) {
  TContextoMovimentacao x;
  x.Tipo = QStringLiteral("PEDIDO");
  x.CdTabelaOriginada = F(p, "CDPEDIDOVENDA").AsValue();
  x.CdItemTabelaOriginada = Linha;
  // The price sold is the line's value spread over its quantity: 10.00 for 3 units gives
  // 3.33333333. A quantity of 0 skips the division and leaves both fields as the context was
  // built.
  if (Quantidade.sign() != 0) {
    x.PrecoVendeu = ValorCDesc.divide(Quantidade, 8, Rounding::HalfAwayFromZero);
    x.DescontoDeu = Decimal();
  }
  x.NumDocumento = QString::number(F(p, "CDPEDIDOVENDA").AsInteger());
  x.CdClienteHist = F(p, "CDCLIENTE").AsValue();
  return x;
}

// The columns are read by position, so Sql must select CDPRODUTO, NUMORIGINAL, DESCRICAO,
// PRECOVENDA and HABILITAGRADE in this order and name its parameter PTEXTO. CdGrade is left as
// built, even when HabilitaGrade comes out true.
std::optional<TProdutoVenda> PrimeiroProduto(plat::Connection& c, const char* Sql, const QString& Texto) {
  const auto r = c.queryOne(Sql, {{"PTEXTO", Texto}});
  if (!r) return std::nullopt;
  TProdutoVenda p;
  p.CdProduto = int((*r)[0].asInt());
  p.NumOriginal = (*r)[1].asString().trimmed();
  p.Descricao = (*r)[2].asString().trimmed();
  p.PrecoVenda = (*r)[3].asDecimal();
  p.HabilitaGrade = (*r)[4].asString().trimmed() == kSim;
  return p;
}

// Runs a unit of the sale; a unit that met another workstation's rows (a lock, a row changed since it
// began) is put back and run again a few times before the error reaches the caller.
constexpr int TentativasUnidade = 5;
// On each failure repoe runs before the unit is tried again or the error goes on, so unidade must
// be able to start over from what repoe leaves. It runs at most TentativasUnidade times, the first
// one included.
template <class Unidade, class Repoe>
void ComRepeticao(plat::Connection& c, Unidade&& unidade, Repoe&& repoe) {
  for (int tentativa = 1;; ++tentativa) {
    try {
      unidade();
      return;
    } catch (const plat::DbError& e) {
      repoe();
      // A transaction still open here belongs to the caller: its earlier work cannot be redone
      // from this point, so the conflict goes up instead of being tried again.
      if (!e.isUpdateConflict() || tentativa >= TentativasUnidade || c.inTransaction()) throw;
    } catch (const EAplicacaoRecusada& e) {
      repoe();
      if (!ConflitoDeGravacao(e.Resultado) || tentativa >= TentativasUnidade || c.inTransaction()) throw;
    } catch (...) {
      // Other errors, including the plat::Abort that AdicionaLinhaVenda throws when stock is
      // short, are put back but never tried again.
      repoe();
      throw;
    }
  }
}

}  // namespace

// ---- Entry line --------------------------------------------------------------------------------

TEntradaCodigo AnalisaEntrada(const QString& Texto) {
  // Splits "quantity*code" at the first asterisk; a plus sign in front marks a typed item.
  // "2,5*+789" gives Quantidade "2,5", Codigo "789" and Digitada true. Without an asterisk the
  // whole text is the code and Quantidade stays as built.
  TEntradaCodigo e;
  const QString t = Texto.trimmed();
  const int asterisco = t.indexOf(QLatin1Char('*'));
  e.TemAsterisco = asterisco >= 0;
  QString codigo = e.TemAsterisco ? t.mid(asterisco + 1) : t;
  if (e.TemAsterisco) e.Quantidade = t.left(asterisco).remove(QLatin1Char('+')).trimmed();
  // This test must come before the next line, which strips the plus signs from codigo in place. A
  // plus before the quantity counts as well as one before the code.
  e.Digitada = t.startsWith(QLatin1Char('+')) || codigo.trimmed().startsWith(QLatin1Char('+'));
  e.Codigo = codigo.remove(QLatin1Char('+')).trimmed();
  return e;
}

std::optional<Decimal> NumeroDoTexto(const QString& Texto) {
  const QString t = Texto.trimmed();
  if (t.isEmpty()) return std::nullopt;
  // A comma selects the Brazilian reading, as in "1.234,56"; without one the point is the decimal
  // mark, so "2.5" is two and a half. Empty text gives no number.
  if (t.contains(QLatin1Char(','))) return Decimal::parseBr(t.toStdString());
  return Decimal::parse(t.toStdString());
}

// Reads a label as a product code in the first Digitos characters and a total price in the rest.
// With Digitos 7, "2001234012508" gives CodigoProduto "001234" and Total 12.50.
std::optional<TEtiquetaBalanca> LeEtiquetaBalanca(const QString& Texto, int Digitos) {
  const QString t = Texto.trimmed();
  // Digitos of 0 or less turns label reading off, and a text with an asterisk is left to
  // AnalisaEntrada.
  if (Digitos <= 0 || t.contains(QLatin1Char('*')) || t.size() <= Digitos) return std::nullopt;
  // A label of 13 digits carries an EAN-13 check digit: a wrong one is no label.
  if (t.size() == 13 && DigitoEAN13(t.left(12)) != t.right(1)) return std::nullopt;
  // The rest is read from its right end: the last character is dropped, the two before it are the
  // cents and what remains is the whole part. "012508" splits into "012", "50" and the dropped
  // "8".
  const QString resto = t.mid(Digitos).trimmed();
  if (resto.size() < 3) return std::nullopt;
  const QString centavos = resto.right(3).left(2);
  QString reais = resto.left(resto.size() - 3);
  // A rest of exactly three characters has no whole part; "508" is read as 0.50.
  if (reais.isEmpty()) reais = QStringLiteral("0");
  // Signs, letters and inner spaces are turned down here, before the text reaches the decimal
  // parser.
  for (QChar ch : reais + centavos)
    if (!ch.isDigit()) return std::nullopt;
  const std::optional<Decimal> total = Decimal::parse((reais + QLatin1Char('.') + centavos).toStdString());
  if (!total) return std::nullopt;
  TEtiquetaBalanca e;
  // The first character of the code part is not part of the product's code and is left out.
  e.CodigoProduto = t.left(Digitos).trimmed().mid(1);
  e.Total = *total;
  return e;
}

// ---- Product look-ups --------------------------------------------------------------------------

std::optional<TProdutoVenda> LocalizaCodigoExato(plat::Connection& c, const QString& Codigo) {
  // The code is tried as a product's NUMORIGINAL, then as a grade's, then as a CODIGOBARRA, and
  // the first match decides. No result means either that nothing matched or that the match is a
  // product sold by grade, which needs the grade's own code.
  if (Codigo.isEmpty()) return std::nullopt;
  if (const auto r = c.queryOne(
          "SELECT FIRST 1 CDPRODUTO, NUMORIGINAL, DESCRICAO, PRECOVENDA, HABILITAGRADE FROM PRODUTO "
          "WHERE NUMORIGINAL = CAST(:PNUMORIGINAL AS VARCHAR(60)) ORDER BY CDPRODUTO",
          {{"PNUMORIGINAL", Codigo}})) {
    // A product sold by grade ends the search here: neither the grades nor the bar codes are tried
    // with this code.
    if ((*r)[4].asString().trimmed() == kSim) return std::nullopt;
    TProdutoVenda p;
    p.CdProduto = int((*r)[0].asInt());
    p.NumOriginal = (*r)[1].asString().trimmed();
    p.Descricao = (*r)[2].asString().trimmed();
    p.PrecoVenda = (*r)[3].asDecimal();
    return p;
  }
  const auto g = c.queryOne(
      "SELECT FIRST 1 G.CDGRADE, G.TIPO, P.CDPRODUTO, P.NUMORIGINAL, P.DESCRICAO, P.PRECOVENDA FROM PRODUTOGRADE G "
      "JOIN PRODUTO P ON P.CDPRODUTO = G.CDPRODUTO WHERE G.NUMORIGINAL = CAST(:PNUMORIGINAL AS VARCHAR(60)) ORDER BY G.CDGRADE",
      {{"PNUMORIGINAL", Codigo}});
  if (!g) {
    // The bar code the product came with from its maker (CÓD. BARRA), as a scanner reads it.
    std::optional<TProdutoVenda> p = PrimeiroProduto(
        c,
        "SELECT FIRST 1 CDPRODUTO, NUMORIGINAL, DESCRICAO, PRECOVENDA, HABILITAGRADE FROM PRODUTO "
        "WHERE CODIGOBARRA = CAST(:PTEXTO AS VARCHAR(60)) ORDER BY CDPRODUTO",
        Codigo);
    if (p && p->HabilitaGrade) return std::nullopt;
    return p;
  }
  TProdutoVenda p;
  // CdGrade ties the sale line to the grade, while the price and NumOriginal come from the product
  // and the description gets the grade's TIPO added to it.
  p.CdGrade = int((*g)[0].asInt());
  p.CdProduto = int((*g)[2].asInt());
  p.NumOriginal = (*g)[3].asString().trimmed();
  p.Descricao = (*g)[4].asString().trimmed() + QLatin1Char(' ') + (*g)[1].asString().trimmed();
  p.PrecoVenda = (*g)[5].asDecimal();
  p.HabilitaGrade = true;
  return p;
}

// Texto is used as the LIKE pattern just as it comes, so any wildcard must already be in it.
// Unlike LocalizaCodigoExato, a product sold by grade is returned, with HabilitaGrade true and no
// grade chosen.
std::optional<TProdutoVenda> BuscaPorCodigo(plat::Connection& c, const QString& Texto) {
  if (Texto.isEmpty()) return std::nullopt;
  return PrimeiroProduto(c,
                         "SELECT FIRST 1 CDPRODUTO, NUMORIGINAL, DESCRICAO, PRECOVENDA, HABILITAGRADE FROM PRODUTO "
                         "WHERE NUMORIGINAL LIKE :PTEXTO ORDER BY NUMORIGINAL, CDPRODUTO",
                         Texto);
}

std::optional<TProdutoVenda> BuscaPorDescricao(plat::Connection& c, const QString& Texto) {
  if (Texto.isEmpty()) return std::nullopt;
  return PrimeiroProduto(c,
                         "SELECT FIRST 1 CDPRODUTO, NUMORIGINAL, DESCRICAO, PRECOVENDA, HABILITAGRADE FROM PRODUTO "
                         "WHERE DESCRICAO LIKE :PTEXTO ORDER BY DESCRICAO, CDPRODUTO",
                         Texto);
}

// DISTINCT is needed because the join with PRODUTOGRADE yields one row per grade of a product. The
// LEFT JOINs keep products without grades or tax rows. The caller must fill both PDESCRICAO and
// PNUMORIGINAL, the latter serving three columns.
QString MontaConsultaProdutos(bool PermiteNegativo, bool EstoqueMedio) {
  QString sql = QStringLiteral(
      "SELECT DISTINCT P.CDPRODUTO, P.DESCRICAO, P.NUMORIGINAL, P.PRECOVENDA, I.PERCENTUAL AS ALIQUOTADENTRO, "
      "O.PERCENTUAL AS ALIQUOTAFORA, P.REDUCAO_BICMS, P.ESTOQUEPREVISTO, P.ESTMEDIO, P.HABILITAGRADE, P.MARCA, "
      "P.LOCALIZACAO FROM PRODUTO P LEFT JOIN ICMS I ON I.CDICMS = P.CDICMS LEFT JOIN ICMS O ON O.CDICMS = P.CDICMSFORA "
      "LEFT JOIN PRODUTOGRADE G ON G.CDPRODUTO = P.CDPRODUTO "
      "WHERE P.PRECOVENDA > 0 AND (P.DESCRICAO LIKE :PDESCRICAO OR P.NUMORIGINAL LIKE :PNUMORIGINAL OR "
      "G.NUMORIGINAL LIKE :PNUMORIGINAL OR P.CODIGOBARRA LIKE :PNUMORIGINAL)");
  // Where negative stock is allowed, products without stock are listed too; otherwise EstoqueMedio
  // chooses which stock column must be above 0.
  if (!PermiteNegativo) sql += EstoqueMedio ? QStringLiteral(" AND P.ESTMEDIO > 0") : QStringLiteral(" AND P.ESTOQUEPREVISTO > 0");
  return sql + QStringLiteral(" ORDER BY P.DESCRICAO");
}

// ---- Line checks -------------------------------------------------------------------------------

TConferenciaEstoque ConfereEstoque(const Decimal& Estoque, const Decimal& Quantidade, bool PermiteNegativo) {
  TConferenciaEstoque c;
  c.Quantidade = Quantidade;
  // Stock equal to the quantity is enough. With 3 in stock, a request for 5 comes back as Reduzida
  // with 3; with 0 or -2 in stock it comes back as Esgotado with 0.
  if (PermiteNegativo || Estoque >= Quantidade) return c;
  if (Estoque.sign() > 0) {
    c.Resultado = TResultadoConferencia::Reduzida;
    c.Quantidade = Estoque;
    c.Aviso = QString::fromUtf8(MsgVendaRapida::QuantidadeIndisponivel);
  } else {
    c.Resultado = TResultadoConferencia::Esgotado;
    c.Quantidade = Decimal();
    c.Aviso = QString::fromUtf8(MsgVendaRapida::Esgotado);
  }
  return c;
}

// Rounds once, on the product: 1.237 at 9.99 is 12.35763 and becomes 12.36.
Decimal TotalDaLinha(const Decimal& Quantidade, const Decimal& ValorUnitario) {
  return ACentavos(Quantidade * ValorUnitario);
}

// The checks run in order and the first failure is returned with the field to go back to; a result
// left as built means the line is accepted. The tests of the quantity rely on the one for a
// missing value coming first.
TValidacaoLinha ValidaLinha(plat::Connection& c, const TLinhaVenda& L, bool Master) {
  TValidacaoLinha v;
  if (L.Descricao.trimmed().isEmpty()) return {QString::fromUtf8(MsgVendaRapida::DescricaoEmBranco), TCampoLinha::Descricao};
  if (!L.Quantidade || L.Quantidade->isZero())
    return {QString::fromUtf8(MsgVendaRapida::QuantidadeZero), TCampoLinha::Quantidade};
  if (L.Quantidade->sign() < 0) return {QString::fromUtf8(MsgVendaRapida::QuantidadeNegativa), TCampoLinha::Quantidade};
  // A quantity or price the line's columns would keep as 0 is refused as the forms refuse it typed,
  // naming the field.
  if (const QString r = RecusaDaColuna(*L.Quantidade, "QUANTIDADE"); !r.isEmpty()) return {r, TCampoLinha::Quantidade};
  if (L.ValorUnitario.sign() <= 0) return {QString::fromUtf8(MsgVendaRapida::UnitarioZero), TCampoLinha::ValorUnitario};
  if (const QString r = RecusaDaColuna(L.ValorUnitario, "VALORUNITARIO"); !r.isEmpty())
    return {r, TCampoLinha::ValorUnitario};
  // The price floor is waived for Master, for typed items and for lines without a product key; a
  // product not found in the table sets no floor either.
  if (!Master && !L.Digitada && L.CdProduto > 0) {
    if (const auto r = c.queryOne("SELECT PRECOMINIMO, PRECOMINIMOHBL, PRECOVENDA FROM PRODUTO WHERE CDPRODUTO = :P",
                                  {{"P", L.CdProduto}})) {
      // With PRECOMINIMOHBL at 'S' the floor is PRECOMINIMO, otherwise it is the sale price
      // itself. For a minimum of 8.00 and a sale price of 10.00, a unit price of 9.00 passes only
      // in the first case.
      const Decimal piso = (*r)[1].asString().trimmed() == kSim ? (*r)[0].asDecimal() : (*r)[2].asDecimal();
      if (L.ValorUnitario < piso) return {QString::fromUtf8(MsgVendaRapida::AbaixoMinimo), TCampoLinha::ValorUnitario};
    }
  }
  return v;
}

// ---- General discount ----------------------------------------------------------------------------

Decimal ValorDoDesconto(const Decimal& Desconto, const Decimal& ValorTotal, bool EmValor) {
  // An amount is returned as given; a percentage is rounded to cents, so 10 percent of 59.95,
  // which is 5.995, becomes 6.00.
  if (EmValor) return Desconto;
  return (ValorTotal * Desconto).divide(100, 2, Rounding::HalfAwayFromZero);
}

// The discount is worked out both as an amount and as a percentage, whichever way it was typed,
// because the limits are set in both. An empty text means it is accepted.
QString VerificaDescontoGeral(const Decimal& Desconto, const Decimal& ValorTotal, const TConfigDescontoVenda& Config) {
  const Decimal valor = ValorDoDesconto(Desconto, ValorTotal, Config.EmValor);
  Decimal porcento = Desconto;
  if (Config.EmValor)
    porcento = ValorTotal.isZero() ? Decimal() : (Desconto * 100).divide(ValorTotal, 8, Rounding::HalfAwayFromZero);
  // A discount equal to the total is refused too; the test for zero lets a sale with no total and
  // no discount through.
  if (!valor.isZero() && valor >= ValorTotal) return QString::fromUtf8(MsgVendaRapida::DescontoMaior);
  if (valor.sign() < 0) return QString::fromUtf8(MsgVendaRapida::DescontoNegativo);
  if (valor.isZero() || ValorTotal.isZero()) return {};
  // Both limits at 0 mean no limit at all.
  if (Config.LimitePorcento.isZero() && Config.LimiteValor.isZero()) return {};
  // The two limits must hold together: with 10 percent and 15.00 allowed, 10 percent of 200.00 is
  // within the first but, at 20.00, over the second, and is refused.
  if (porcento <= Config.LimitePorcento && valor <= Config.LimiteValor) return {};
  return QString::fromUtf8(MsgVendaRapida::DescontoLimite);
}

// ---- Payment -------------------------------------------------------------------------------------

QString PreencheValorUnico(TPagamentoPedido& Pagamento, const TFormasPagamento& Formas, plat::Connection& Conexao,
                           int CdRecebimento) {
  // The cheque sum is handed over as a function, so its query runs only if the distribution asks
  // for it.
  DistribuiPagamentoUnico(Pagamento, Formas, [&] { return SomaChequesRecebimento(Conexao, CdRecebimento); });
  return Formas.N >= 1 ? kSim : QString();
}

// The change is what the payment forms add up to beyond VALORCDESC: 50.00 against 42.50 gives a
// Troco of 7.50, and 40.00 gives 0, not -2.50.
TValorPago ValorPagoInicial(const TPagamentoPedido& Pagamento) {
  TValorPago v;
  Decimal soma;
  bool algum = false;
  for (char f : OrdemDasFormas) {
    soma += Pagamento.Valor(QLatin1Char(f));
    algum = algum || !Pagamento.Valor(QLatin1Char(f)).isZero();
  }
  // With every form at 0 the customer is taken to pay the exact total, which leaves no change.
  v.Pago = algum ? soma : Pagamento.VALORCDESC;
  v.Troco = v.Pago - Pagamento.VALORCDESC;
  if (v.Troco.sign() < 0) v.Troco = Decimal();
  return v;
}

QString ConfereValorPago(const Decimal& Pago, const Decimal& Total) {
  // Both sides are compared in cents, so a paid 99.996 covers 100.00. When it falls short, an
  // amount of 0 gets a message of its own.
  if (ACentavos(Pago) >= ACentavos(Total)) return {};
  return QString::fromUtf8(ACentavos(Pago).isZero() ? MsgPagamento::PagoInformado : MsgPagamento::PagoMenor);
}

// ---- The sale in the database ------------------------------------------------------------------

void NovaVendaRapida(TVendaRapida& V, const TPadroesVenda& P) {
  // V must arrive with its connection and both datasets set. The new header stays in the dataset's
  // cache; the database receives it from GravaCabecalhoSeNovo or with the first line.
  plat::Connection& c = *V.Conexao;
  ClientDataSet& p = *V.Pedido;
  ClientDataSet& i = *V.Itens;
  for (ClientDataSet* ds : {&p, &i}) {
    ds->Close();
    // Set between Close and Open so that the datasets are read again for key 0 and no longer hold
    // the previous sale.
    ds->ParamByName(QStringLiteral("PCDPEDIDOVENDA")) = 0;
    ds->Open();
  }
  // Both keys are drawn before the header is stored because the lines refer to CDPEDIDOVENDA and
  // the cheque and card rows to CDRECEBIMENTO.
  const Value pedido = c.execute("EXECUTE PROCEDURE INCREMENTA_PEDIDOVENDA").outputs["CODIGO"];
  const Value recebimento = c.execute("EXECUTE PROCEDURE INCREMENTA_RECEBIMENTO").outputs["CODIGO"];
  p.Append();
  F(p, "CDPEDIDOVENDA").SetValue(pedido);
  F(p, "CDRECEBIMENTO").SetValue(recebimento);
  F(p, "DTNOTA").SetValue(Value(V.DataCaixa));
  F(p, "DATA").SetValue(Value(V.DataCaixa));
  F(p, "HORA").SetValue(Value(plat::Clock::Time()));
  // The amounts start as explicit zeros, to which AdicionaLinhaVenda adds line by line.
  for (const char* col : {"VALORTOTAL", "VALORCDESC", "VALORTOTALPRODUTOS", "DESCONTOTOTAL", "VALOREMDINHEIRO",
                          "VALOREMCHEQUE", "VALOREMCARTAO", "VALOREMNOTA", "VALOREMTROCO", "DESCONTO", "DESCONTOPRODUTOS"})
    F(p, col).SetAsDecimal(Decimal());
  F(p, "QUANTIDADEITENS").SetAsInteger(0);
  if (P.CdFormaPag > 0) {
    F(p, "CDFORMAPAG").SetAsInteger(P.CdFormaPag);
    F(p, "CDFORMAPAGDITO").SetAsInteger(P.CdFormaPag);
  }
  for (const char* col : {"EFETIVADO", "JAIMPRESSO", "JAIMPRESSONOTA", "JAIMPRESSONOTAGRANDE"})
    F(p, col).SetAsString(QStringLiteral("N"));
  F(p, "VENDA_IMPORTACAO").SetAsString(QStringLiteral("V"));
  F(p, "TIPOS_DESCONTOS_PC_VL").SetAsString(P.TiposDesconto);
  if (V.EstoqueMedio) F(p, "VELHO").SetAsString(QStringLiteral("O"));
  if (P.CdFunc > 0) F(p, "CDFUNC").SetAsInteger(P.CdFunc);
  if (P.Entregue) F(p, "ENTREGUE").SetAsString(*P.Entregue);
  p.Post();
  V.CabecalhoGravado = false;
  V.ContadorLinhas = 0;
}

void GravaCabecalhoSeNovo(TVendaRapida& V) {
  if (V.CabecalhoGravado) return;
  plat::TransactionScope unidade(*V.Conexao);
  Aplica(*V.Pedido);
  // When the scope joined a transaction of the caller, its commit is not final and the caller may
  // still roll back, so the header is not marked as stored.
  const bool propria = !unidade.joined();
  unidade.commit();
  if (propria) V.CabecalhoGravado = true;
}

// Returns with Gravada true when the line is stored, or with Estoque filled in when the stock
// refused the quantity; other failures are thrown after the datasets are put back. L.ValorTotal is
// stored as given, not worked out again here.
TResultadoLinha AdicionaLinhaVenda(TVendaRapida& V, const TLinhaVenda& L) {
  plat::Connection& c = *V.Conexao;
  ClientDataSet& p = *V.Pedido;
  ClientDataSet& i = *V.Itens;
  TResultadoLinha r;
  const Decimal q = L.Quantidade.value_or(Decimal());
  const Decimal total = L.ValorTotal;
  TMemoriaCabecalho memoria(p);
  // Posted outside the unit, so an edit of the user on another line is not taken for part of the
  // new one when the unit is undone.
  Posta(i);
  ClientDataSet::Bookmark nova = 0;
  // The number goes into V only after the unit succeeds, so a failed line does not use it up.
  const int ordem = V.ContadorLinhas + 1;
  auto unidade = [&] {
    // Each attempt starts with a fresh result, or a retry could return what an earlier one left.
    r = TResultadoLinha{};
    plat::TransactionScope u(c);
    // 1. The header, when this is the sale's first write.
    if (!V.CabecalhoGravado) Aplica(p);
    // 2. The product's last exit (its row locked from here on), returning its cost for the profit.
    Decimal custo;
    // Typed items have no PRODUTO row: their cost stays 0, so LUCRO equals the line's total.
    if (!L.Digitada && L.CdProduto > 0) {
      const plat::Record x = c.execute(
                                  "UPDATE PRODUTO SET ULTDTSAIDA = :PDATA WHERE CDPRODUTO = :PCDPRODUTO RETURNING PRECOCUSTO",
                                  {{"PDATA", V.DataCaixa}, {"PCDPRODUTO", L.CdProduto}})
                                 .outputs;
      if (!x.empty()) custo = x[0].asDecimal();
    }
    // 3. The line.
    const Value codigo = c.execute("EXECUTE PROCEDURE INCREMENTA_ITENSPEDIDOVENDA").outputs["CODIGO"];
    i.Append();
    F(i, "CDITEMPEDIDOVENDA").SetValue(codigo);
    F(i, "CDPEDIDOVENDA").SetValue(F(p, "CDPEDIDOVENDA").AsValue());
    F(i, "QUANTIDADE").SetAsDecimal(q);
    F(i, "VALORUNITARIO").SetAsDecimal(L.ValorUnitario);
    F(i, "VALORUNITARIOCDESC").SetAsDecimal(ACentavos(L.ValorUnitario));
    F(i, "VALORTOTAL").SetAsDecimal(total);
    F(i, "VALORCDESC").SetAsDecimal(total);
    for (const char* col : {"DESCONTO", "DESCONTOUNIT", "DEVOLVIDOS", "COMISSAOPROD"}) F(i, col).SetAsDecimal(Decimal());
    // Key 0 together with PRODUTONAOCAD 'S' is what later keeps RemoveLinhaVenda and
    // CancelaVendaRapida from returning stock for a typed item.
    F(i, "CDPRODUTO").SetAsInteger(L.Digitada ? 0 : L.CdProduto);
    F(i, "CDPRODUTOGRADE").SetAsInteger(L.Digitada ? 0 : L.CdGrade);
    // The text is copied first because remove changes a QString in place and L is const; the cut
    // to 18 characters comes after the plus signs are gone.
    F(i, "NUMORIGINAL").SetAsString(QString(L.NumOriginal).remove(QLatin1Char('+')).left(18));
    F(i, "DESCRICAO").SetAsString(QString(L.Descricao).remove(QLatin1Char('+')).left(50));
    // Padded to three digits: the seventh line gets "007".
    F(i, "ORDEMNOCUPOM").SetAsString(QStringLiteral("%1").arg(ordem, 3, 10, QLatin1Char('0')));
    // Two units sold for 20.00 in all with a cost of 6.50 each leave a LUCRO of 7.00.
    F(i, "LUCRO").SetAsDecimal(ACentavos(total - custo * q));
    F(i, "PRODUTONAOCAD").SetAsString(L.Digitada ? kSim : QStringLiteral("N"));
    i.Post();
    // Taken before the apply, so that repoe can find the line even when the apply itself is
    // refused.
    nova = i.GetBookmark();
    Aplica(i);
    // 4. The header's totals (SomaLinhaAoTotal).
    EmEdicao(p);
    F(p, "VALORTOTAL").SetAsDecimal(D(p, "VALORTOTAL") + total);
    F(p, "VALORTOTALPRODUTOS").SetAsDecimal(D(p, "VALORTOTALPRODUTOS") + total);
    AcertaTotais(p);
    // The count already includes the new line, posted above.
    F(p, "QUANTIDADEITENS").SetAsInteger(i.RecordCount());
    Aplica(p);
    // 5. The stock, read under the product row's lock, stamped, moved and cleared.
    if (!L.Digitada && L.CdProduto > 0) {
      TLinhaEstoque e;
      e.CdProduto = L.CdProduto;
      e.CdGrade = L.CdGrade;
      e.Quantidade = q;
      e.Inserindo = true;
      e.EstoqueMedio = V.EstoqueMedio;
      e.PermiteNegativo = V.PermiteNegativo;
      e.Contexto = ContextoDaLinha(p, codigo, total, q);
      const TRespostaEstoque s = VerificaEstoqueLinha(c, e);
      if (s.Resultado == TResultadoEstoque::Cortado || s.Resultado == TResultadoEstoque::Esgotado) {
        // ConfereEstoque is called with negative stock disallowed so that it always works out the
        // quantity still available and its warning, from the stock just read.
        r.Estoque = ConfereEstoque(s.Estoque, q, false);
        // Leaving without commit undoes the header, line and product updates together; the Abort
        // passes through ComRepeticao, which restores the datasets, and ends in the catch below.
        throw plat::Abort();
      }
    }
    u.commit();
  };
  // The unit undone: the grid loses the line and the header its new totals.
  auto repoe = [&] {
    if (i.State() != plat::DataSetState::Browse) i.Cancel();
    if (nova && i.GotoBookmark(nova)) i.RevertRecord();
    // Cleared because the next attempt may fail before it adds a line, and an old bookmark must
    // not be reverted then.
    nova = 0;
    memoria.Repoe();
  };
  try {
    ComRepeticao(c, unidade, repoe);
  } catch (const plat::Abort&) {
    return r;  // the stock refused the quantity
  }
  // Reached only after a committed unit, so the header is known to the next line as already
  // written.
  V.CabecalhoGravado = true;
  V.ContadorLinhas = ordem;
  r.Gravada = true;
  return r;
}

// Removes the line the dataset stands on and returns its stock, in one unit; with no lines it does
// nothing. V.ContadorLinhas is not lowered, so a later line does not reuse the removed one's
// ORDEMNOCUPOM.
void RemoveLinhaVenda(TVendaRapida& V) {
  plat::Connection& c = *V.Conexao;
  ClientDataSet& p = *V.Pedido;
  ClientDataSet& i = *V.Itens;
  Posta(i);
  if (!i.Active() || i.IsEmpty()) return;
  TMemoriaCabecalho memoria(p);
  // Everything needed from the line is read before the unit, since the row is gone after Delete
  // and the unit may run more than once.
  const int produto = F(i, "CDPRODUTO").AsInteger();
  const int grade = F(i, "CDPRODUTOGRADE").AsInteger();
  const Decimal q = D(i, "QUANTIDADE");
  const Decimal linha = D(i, "VALORCDESC");
  const Decimal bruto = D(i, "VALORTOTAL");
  const Value cd = F(i, "CDITEMPEDIDOVENDA").AsValue();
  const bool digitada = F(i, "PRODUTONAOCAD").AsString().trimmed() == kSim;
  const ClientDataSet::Bookmark marca = i.GetBookmark();
  ComRepeticao(
      c,
      [&] {
        plat::TransactionScope unidade(c);
        if (!digitada && produto > 0)
          DevolveEstoqueLinha(c, produto, grade, q, Decimal(), V.EstoqueMedio, ContextoDaLinha(p, cd, linha, q));
        // The line is looked up again on each attempt, so that Delete takes this row wherever the
        // cursor has moved.
        i.GotoBookmark(marca);
        i.Delete();
        Aplica(i);
        EmEdicao(p);
        // VALORTOTAL is built from the lines' VALORCDESC and VALORTOTALPRODUTOS from their
        // VALORTOTAL, so each loses its own part.
        F(p, "VALORTOTAL").SetAsDecimal(D(p, "VALORTOTAL") - linha);
        F(p, "VALORTOTALPRODUTOS").SetAsDecimal(D(p, "VALORTOTALPRODUTOS") - bruto);
        AcertaTotais(p);
        F(p, "QUANTIDADEITENS").SetAsInteger(i.RecordCount());
        // A payment split made for the old total no longer adds up to the new one, so it has to be
        // entered again; memoria brings it back if the unit fails.
        for (const char* col : {"VALOREMDINHEIRO", "VALOREMCHEQUE", "VALOREMNOTA", "VALOREMCARTAO"})
          F(p, col).SetAsDecimal(Decimal());
        Aplica(p);
        unidade.commit();
      },
      [&] {
        // The deleted line comes back (the lines hold no other pending change).
        i.CancelUpdates();
        i.GotoBookmark(marca);
        memoria.Repoe();
      });
}

// True only when cheques of the sale were deleted; false covers both a sale without cheques and no
// open sale. An unposted edit of the header is dropped first.
bool CancelaVendaRapida(TVendaRapida& V) {
  plat::Connection& c = *V.Conexao;
  ClientDataSet& p = *V.Pedido;
  ClientDataSet& i = *V.Itens;
  if (p.State() != plat::DataSetState::Browse && p.Active()) p.Cancel();
  if (!p.Active() || p.IsEmpty()) return false;
  const Value pedido = F(p, "CDPEDIDOVENDA").AsValue();
  const Value recebimento = F(p, "CDRECEBIMENTO").AsValue();
  bool cheques = false;
  ComRepeticao(c, [&] {
    plat::TransactionScope unidade(c);
    // The lines as stored: each one's stock back, then the lines go with the header.
    for (const plat::Record& l :
         c.query("SELECT CDITEMPEDIDOVENDA, CDPRODUTO, CDPRODUTOGRADE, QUANTIDADE, VALORCDESC, PRODUTONAOCAD "
                 "FROM ITENSPEDIDOVENDA WHERE CDPEDIDOVENDA = :P ORDER BY CDPRODUTO, CDITEMPEDIDOVENDA",
                 {{"P", pedido}})) {
      // Typed items and lines without a product key never moved stock, so there is nothing to
      // return for them.
      if (l[5].asString().trimmed() == kSim || l[1].isNull() || l[1].asInt() <= 0) continue;
      DevolveEstoqueLinha(c, int(l[1].asInt()), int(l[2].asInt()), l[3].asDecimal(), Decimal(), V.EstoqueMedio,
                          ContextoDaLinha(p, l[0], l[4].asDecimal(), l[3].asDecimal()));
    }
    c.execute("DELETE FROM ITENSPEDIDOVENDA WHERE CDPEDIDOVENDA = :P", {{"P", pedido}});
    // The money rows already entered for the sale's receipt go too: they must not count in the day.
    cheques = c.execute("DELETE FROM CHEQUE WHERE CDRECEBIMENTO = :P", {{"P", recebimento}}).rowsAffected > 0;
    // The instalments go before the card rows, because it is through those rows that the subquery
    // finds them.
    c.execute("DELETE FROM PARCELASCARTAO WHERE CDPAGAMENTOACARTAO IN "
              "(SELECT CDPAGAMENTOACARTAO FROM PAGAMENTOSACARTAO WHERE CDRECEBIMENTO = :P)",
              {{"P", recebimento}});
    c.execute("DELETE FROM PAGAMENTOSACARTAO WHERE CDRECEBIMENTO = :P", {{"P", recebimento}});
    // The header row is deleted only for a sale marked 'V', as NovaVendaRapida marks it; with
    // another mark it stays, though its lines and money rows are gone.
    if (F(p, "VENDA_IMPORTACAO").AsString().trimmed() == QLatin1String("V"))
      c.execute("DELETE FROM PEDIDOVENDA WHERE CDPEDIDOVENDA = :P", {{"P", pedido}});
    // The unit works on the database alone, so a failed attempt has nothing to put back in the
    // datasets; they are cleared below, once the deletion is committed.
    unidade.commit();
  }, [] {});
  i.CancelUpdates();
  p.CancelUpdates();
  i.Close();
  p.Close();
  V.CabecalhoGravado = false;
  return cheques;
}

// Rebuilds the header's totals from the lines held in the dataset. The result is only posted, not
// applied, so it reaches the database with the next apply of the header.
void RecalculaTotaisVenda(TVendaRapida& V) {
  ClientDataSet& p = *V.Pedido;
  ClientDataSet& i = *V.Itens;
  Decimal soma, bruto;
  int n = 0;
  Posta(i);
  // A bookmark of 0 stands for an empty dataset, where there is no row to return to after the
  // walk.
  const ClientDataSet::Bookmark atual = i.IsEmpty() ? 0 : i.GetBookmark();
  i.DisableControls();
  for (i.First(); !i.Eof(); i.Next()) {
    soma += D(i, "VALORCDESC");
    bruto += D(i, "VALORTOTAL");
    ++n;
  }
  if (atual) i.GotoBookmark(atual);
  i.EnableControls();
  EmEdicao(p);
  F(p, "VALORTOTAL").SetAsDecimal(soma);
  F(p, "VALORTOTALPRODUTOS").SetAsDecimal(bruto);
  // Needs both totals set just above, as it derives the discounted value and the whole discount
  // from them.
  AcertaTotais(p);
  F(p, "QUANTIDADEITENS").SetAsInteger(n);
  Posta(p);
}

