/*
 * Defines the family of stock reports as data: for each member its texts, the fields it selects,
 * the stock it looks at, its condition and order, its grid columns and its printed columns. The
 * SELECT of a list is assembled from these pieces, and the query of its totals reuses the same
 * stock and condition, so that both speak of the same products. Totals come either from that query
 * or from the rows in memory, and end in one text routine. A new member needs a row in the
 * configuration table; in the other choices it otherwise falls to the default. Field names tie the
 * parts together: grid, printout and totals find their values by the names the SELECT gives.
 */
#include "norvane/customers_products/U_RelatoriosEstoque.h"

#include <algorithm>
#include <QStringList>
#include <stdexcept>

#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/db/Connection.h"
#include "platform/print/NumberMask.h"

using plat::Decimal;

namespace {

// Two spellings of one message, without and with the accent; the configuration table says which
// one a member shows.
const char* const kSemImprimir = "Não é possivel Imprimir Verifique os dados Selecionados !!";
const char* const kSemImprimirAcento = "Não é possível Imprimir Verifique os dados Selecionados !!";

// The product row's field lists, by member. "codes" stands for the five catalogue codes.
const char* const kPadrao =
    "NUMORIGINAL CDPRODUTO DESCRICAO UNIDADE ESTOQUE ESTMIN ESTIDEAL ULTDTENT ULTDTSAIDA LOCALIZACAO MARCA FAMILIA "
    "GRUPO SUBGRUPO APLICACAO SUBGRUPON2 codes";
// Differs from kPadrao only in having GRUPO before FAMILIA.
const char* const kGrupoAntes =
    "NUMORIGINAL CDPRODUTO DESCRICAO UNIDADE ESTOQUE ESTMIN ESTIDEAL ULTDTENT ULTDTSAIDA LOCALIZACAO MARCA GRUPO "
    "FAMILIA SUBGRUPO APLICACAO SUBGRUPON2 codes";

// The words are split at blanks by both CamposRelEstoque and SqlRelEstoque, so their order here is
// the order of the dataset's columns. Minimo, Ideal and UltData have no case of their own and take
// kPadrao.
const char* CamposDoMembro(TMembroRelEstoque m) {
  switch (m) {
    case TMembroRelEstoque::Existente:
    case TMembroRelEstoque::Esgotados:
      return kGrupoAntes;
    // The only list with ESTOQUEFISCAL and DIFESTOQUE, which show the fiscal stock and a
    // difference beside the member's own stock.
    case TMembroRelEstoque::Todos:
      return "DESCRICAO NUMORIGINAL UNIDADE ESTOQUE ESTOQUEFISCAL DIFESTOQUE ESTIDEAL ESTMIN ULTDTENT ULTDTSAIDA "
             "LOCALIZACAO MARCA FAMILIA GRUPO SUBGRUPO APLICACAO SUBGRUPON2 CDPRODUTO codes";
    case TMembroRelEstoque::Previsto:
      return "NUMORIGINAL CDPRODUTO DESCRICAO UNIDADE ESTOQUE ESTMIN ESTIDEAL PRECOCUSTO PRECOVENDA ULTDTENT ULTDTSAIDA "
             "LOCALIZACAO MARCA FAMILIA GRUPO SUBGRUPO APLICACAO SUBGRUPON2 codes";
    // CalculaTotais reads ESTOQUE, PRECOVENDA, PESOLIQ, PRECOCUSTO and VALORCOMPRA from these
    // rows, so those five must stay in the list even if no grid shows them.
    case TMembroRelEstoque::PrecoCustoVenda:
      return "NUMORIGINAL CDPRODUTO DESCRICAO UNIDADE ESTOQUE PRECOCUSTO PRECOVENDA PRECOMINIMO VALORCOMPRA "
             "PRECOMINIMOHBL DESCONTOCLIENTEHBL ULTDTENT ULTDTSAIDA FORNECEDOR MARCA LOCALIZACAO FAMILIA GRUPO SUBGRUPO "
             "APLICACAO SUBGRUPON2 codes PESOLIQ";
    // PESOLIQ is in no grid or printout of this member; it is selected for the tonnage total.
    case TMembroRelEstoque::PrecoVenda:
      return "NUMORIGINAL CDPRODUTO DESCRICAO UNIDADE ESTOQUE PRECOVENDA PRECOCUSTO PRECOMINIMO PRECOMINIMOHBL "
             "DESCONTOCLIENTEHBL ULTDTENT ULTDTSAIDA LOCALIZACAO MARCA FAMILIA GRUPO SUBGRUPO APLICACAO SUBGRUPON2 codes "
             "PESOLIQ";
    case TMembroRelEstoque::Simplificado:
      return "NUMORIGINAL CDPRODUTO DESCRICAO ESTOQUE PESOBRUTO PESOTOTAL UNIDADE ESTIDEAL ESTMIN LOCALIZACAO MARCA "
             "FAMILIA GRUPO SUBGRUPO SUBGRUPON2 APLICACAO codes";
    case TMembroRelEstoque::Desabilitados:
      return "NUMORIGINAL CDPRODUTO DESCRICAO UNIDADE ESTOQUE ESTIDEAL ESTMIN PRECOCUSTO PRECOVENDA ULTDTENT ULTDTSAIDA "
             "LOCALIZACAO MARCA FAMILIA GRUPO SUBGRUPO APLICACAO SUBGRUPON2 codes";
    // The two names in mixed case become unquoted SQL aliases, which the engine turns into upper
    // case; the grid and the printout therefore ask for ESTAEMITIRNOTA and
    // ESTAEMITIRNOTA_PEDAVISTA.
    case TMembroRelEstoque::ATirarNota:
      return "NUMORIGINAL CDPRODUTO DESCRICAO UNIDADE ESTOQUEPREVISTO ESTOQUE ESTMEDIO estAEmitirNota "
             "estAEmitirNota_pedAvista LOCALIZACAO MARCA FAMILIA GRUPO SUBGRUPO APLICACAO SUBGRUPON2 codes";
    default:
      return kPadrao;
  }
}

// The stock pool a member lists and tests.
QString Estoque(TMembroRelEstoque m, bool agrupar) {
  // The members in these first two tests have a fixed pool and ignore Agrupar; the others switch
  // between ESTMEDIO and ESTOQUEPREVISTO with it.
  if (m == TMembroRelEstoque::Existente || m == TMembroRelEstoque::ATirarNota) return QStringLiteral("P.ESTOQUE");
  if (m == TMembroRelEstoque::Desabilitados) return QStringLiteral("P.ESTOQUEPREVISTO");
  return agrupar ? QStringLiteral("P.ESTMEDIO") : QStringLiteral("P.ESTOQUEPREVISTO");
}

// Turns a word of the field lists into an item of the SELECT. Whichever pool is used, the stock is
// named ESTOQUE, so grids, printouts and totals need not know which one was taken.
QString Expressao(const QString& campo, TMembroRelEstoque m, bool agrupar) {
  const QString e = Estoque(m, agrupar);
  if (campo == QLatin1String("ESTOQUE")) return e + QStringLiteral(" AS ESTOQUE");
  if (campo == QLatin1String("FAMILIA")) return QStringLiteral("FA.DESCRICAO AS FAMILIA");
  if (campo == QLatin1String("GRUPO")) return QStringLiteral("G1.DESCRICAO AS GRUPO");
  if (campo == QLatin1String("SUBGRUPO")) return QStringLiteral("G2.DESCRICAO AS SUBGRUPO");
  if (campo == QLatin1String("SUBGRUPON2")) return QStringLiteral("G3.DESCRICAO AS SUBGRUPON2");
  if (campo == QLatin1String("APLICACAO")) return QStringLiteral("AP.DESCRICAO AS APLICACAO");
  if (campo == QLatin1String("FORNECEDOR")) return QStringLiteral("FO.NOME AS FORNECEDOR");
  if (campo == QLatin1String("ESTOQUEFISCAL")) return QStringLiteral("P.ESTOQUE AS ESTOQUEFISCAL");
  // With a fiscal stock of 10 and an ESTOQUEPREVISTO of 7 the difference is 3; with Agrupar the
  // first number is ESTMEDIO instead.
  if (campo == QLatin1String("DIFESTOQUE"))
    return (agrupar ? QStringLiteral("P.ESTMEDIO") : QStringLiteral("P.ESTOQUE")) +
           QStringLiteral(" - P.ESTOQUEPREVISTO AS DIFESTOQUE");
  if (campo == QLatin1String("VALORCOMPRA")) return QStringLiteral("P.PRECOCOMPRADO AS VALORCOMPRA");
  // The weight uses the same pool as the ESTOQUE column: 2.5 of gross weight and a stock of 4 give
  // 10. CalculaTotais relies on this product being made already.
  if (campo == QLatin1String("PESOTOTAL")) return QStringLiteral("P.PESOBRUTO * %1 AS PESOTOTAL").arg(e);
  // A product with no sale waiting for an invoice has no row in V, and the left join gives null;
  // it has to show as 0.
  if (campo == QLatin1String("estAEmitirNota"))
    return QStringLiteral("CAST(COALESCE(V.TOTAL, 0) AS NUMERIC(15,8)) AS estAEmitirNota");
  if (campo == QLatin1String("estAEmitirNota_pedAvista"))
    return QStringLiteral("CAST(COALESCE(V.AVISTA, 0) AS NUMERIC(15,8)) AS estAEmitirNota_pedAvista");
  // One word gives five columns; CamposRelEstoque expands it to the same five names in the same
  // order.
  if (campo == QLatin1String("codes"))
    return QStringLiteral("P.CDAPLICACAO, P.CDFAMILIA, P.CDGRUPO1, P.CDGRUPO2, P.CDGRUPO3");
  // A word without a rule above is taken as a column of PRODUTO, so a new field from another table
  // needs a rule here and its join in SqlRelEstoque.
  return QStringLiteral("P.") + campo;
}

// A document (alias D) dated on or after the start date and not invoiced: neither of its two
// invoice marks is 'S'. The date parameter is named for the document kind (each is bound once).
QString NaoFaturado(const char* Data) {
  // COALESCE is needed for documents whose mark was never written: null <> 'S' is not true in SQL,
  // and such a document would drop out although it has no invoice.
  return QStringLiteral("D.DATA >= :%1 AND COALESCE(D.JAIMPRESSONOTA, '') <> 'S' "
                        "AND COALESCE(D.JAIMPRESSONOTAGRANDE, '') <> 'S'")
      .arg(QLatin1String(Data));
}
// A payment form (alias F) of a kind without 'N' (on account); one without kind does not count.
const char* const kAVista = "F.TIPO IS NOT NULL AND POSITION('N' IN F.TIPO) = 0";

// The lines of orders (or service orders) with their document (D) and its payment form (F).
QString LinhasDeVenda(bool os) {
  // The document is required, the payment form is not: a sale without one still counts in the full
  // quantity. Both texts end in a blank, because the callers append their WHERE directly.
  return os ? QStringLiteral("FROM ITENSORDEMSERVICO I JOIN ORDEMSERVICO D ON D.CDORDEMSERVICO = I.CDORDEMSERVICO "
                             "LEFT JOIN FORMAPAG F ON F.CDFORMAPAG = D.CDFORMAPAG ")
            : QStringLiteral("FROM ITENSPEDIDOVENDA I JOIN PEDIDOVENDA D ON D.CDPEDIDOVENDA = I.CDPEDIDOVENDA "
                             "LEFT JOIN FORMAPAG F ON F.CDFORMAPAG = D.CDFORMAPAG ");
}

// The quantities sold since the start date on orders and service orders not yet invoiced, per
// product, in one grouped query for the whole list; AVISTA counts only the cash payment forms.
QString VendaATirarNota() {
  // A null payment kind makes the condition false, so the CASE gives 0 and the line counts only in
  // TOTAL.
  const QString avista = QStringLiteral("CASE WHEN %1 THEN 1 ELSE 0 END").arg(QLatin1String(kAVista));
  // Lines of 5 with a cash form and 3 with another give TOTAL 8 and AVISTA 5. Adding up before the
  // join leaves at most one row per product, so the join cannot repeat a product in the list. The
  // inner column names come from the first SELECT of the union.
  return QStringLiteral("LEFT JOIN (SELECT X.CDPRODUTO, SUM(X.QUANTIDADE) AS TOTAL, "
                        "SUM(CASE WHEN X.AVISTA = 1 THEN X.QUANTIDADE ELSE 0 END) AS AVISTA FROM (") +
         QStringLiteral("SELECT I.CDPRODUTO, I.QUANTIDADE, ") + avista + QStringLiteral(" AS AVISTA ") +
         LinhasDeVenda(false) + QStringLiteral("WHERE ") + NaoFaturado("PDATAPED") + QStringLiteral(" UNION ALL ") +
         QStringLiteral("SELECT I.CDPRODUTO, I.QUANTIDADE, ") + avista + QLatin1Char(' ') + LinhasDeVenda(true) +
         QStringLiteral("WHERE I.CDPRODUTO IS NOT NULL AND ") + NaoFaturado("PDATAOS") +
         QStringLiteral(") X GROUP BY X.CDPRODUTO) V ON V.CDPRODUTO = P.CDPRODUTO ");
}

// Used by the list and by its totals query, which is what keeps their rows the same. The text has
// no leading AND, and is empty for members that list all their products; the callers test for
// that. As in any SQL comparison, a product with a null on either side is left out.
QString Condicao(TMembroRelEstoque m, const TParametrosRelEstoque& p) {
  const QString e = Estoque(m, p.Agrupar);
  switch (m) {
    case TMembroRelEstoque::Esgotados: return e + QStringLiteral(" <= 0");
    // Strictly below: a product with 5 in stock and a minimum of 5 is not listed.
    case TMembroRelEstoque::Minimo: return e + QStringLiteral(" < P.ESTMIN");
    case TMembroRelEstoque::Ideal: return e + QStringLiteral(" < P.ESTIDEAL");
    case TMembroRelEstoque::PrecoVenda: return e + QStringLiteral(" > 0");
    case TMembroRelEstoque::UltData:
      // The date itself is excluded, and so is a product that has no such date.
      return p.EntradaMenor ? QStringLiteral("P.ULTDTENT < :PDATA") : QStringLiteral("P.ULTDTSAIDA < :PDATA");
    case TMembroRelEstoque::ATirarNota: return QStringLiteral("P.ESTOQUEPREVISTO <> P.ESTOQUE");
    default: return QString();
  }
}

// Members without a case have no ORDER BY, so nothing may count on the order in which their rows
// arrive.
QString Ordem(TMembroRelEstoque m, const TParametrosRelEstoque& p) {
  switch (m) {
    case TMembroRelEstoque::Existente:
    case TMembroRelEstoque::Desabilitados:
    case TMembroRelEstoque::ATirarNota:
      return QStringLiteral(" ORDER BY P.NUMORIGINAL");
    case TMembroRelEstoque::UltData:
      return p.EntradaMenor ? QStringLiteral(" ORDER BY P.ULTDTENT") : QStringLiteral(" ORDER BY P.ULTDTSAIDA");
    default: return QString();
  }
}

}  // namespace

const std::vector<TConfigRelEstoque>& MembrosRelEstoque() {
  using M = TMembroRelEstoque;
  using T = TTotaisRelEstoque;
  // Built on the first call and kept until the program ends, so references to its rows stay valid.
  // The values fill TConfigRelEstoque by position: a field inserted in the middle of that type
  // requires a value at the same place in each row. Titles are shown as written, leading and
  // double blanks included.
  static const std::vector<TConfigRelEstoque> membros{
      {M::Existente, "TFrmRelEstoqueExistente", "TFrmImpRelEstoqueExistente", "Relatórios > Estoque > Existente", false,
       16, "PRODUTOS EXISTENTES", "RELATÓRIO DE ESTOQUE EXISTENTE", false, kSemImprimir, T::Nenhum},
      {M::Todos, "TFrmRelEstoqueTodos", "TFrmImpRelEstoqueTodos", "Listagens > Produtos", true, 17, "PRODUTOS (TODOS)",
       "RELATÓRIO DE ESTOQUE GERAL", false, kSemImprimir, T::Nenhum},
      {M::Previsto, "TFrmRelEstoquePrevisto", "TFrmImpRelEstoquePrevisto", "Relatórios > Estoque > Previsto", true, 18,
       "PRODUTOS PREVISTOS", "RELATÓRIO DE ESTOQUE PREVISTO", false, kSemImprimirAcento, T::Nenhum},
      {M::Esgotados, "TFrmRelEstoqueEsgotados", "TFrmImpRelEstoqueEsgotados", "Relatórios > Estoque > Esgotado", true,
       16, "PRODUTOS ESGOTADOS", "RELATÓRIO DE ESTOQUE ESGOTADOS", false, kSemImprimir, T::Nenhum},
      {M::Minimo, "TFrmRelEstoqueMinimo", "TFrmImpRelEstoqueMinimo", "Relatórios > Estoque > Abaixo do Minimo", true,
       16, "PRODUTOS ABAIXO DO ESTOQUE MÍNIMO", "RELATÓRIO DE ESTOQUE ABAIXO DO MINIMO", false, kSemImprimir, T::Nenhum},
      {M::Ideal, "TFrmRelEstoqueIdeal", "TFrmImpRelEstoqueIdeal", "Relatórios > Estoque > Abaixo do Ideal", true, 16,
       "PRODUTOS ABAIXO DO ESTOQUE IDEAL", "RELATÓRIO DE ESTOQUE ABAIXO DO IDEAL", false, kSemImprimir, T::Nenhum},
      {M::PrecoCustoVenda, "TFrmRelEstoquePrecoCustoVenda", "TFRMImpRelEstoquePrecoCustoVenda",
       "Relatórios > Estoque > Preço de Custo/Venda", true, 22, " PREÇO DE CUSTO/VENDA DOS PRODUTOS",
       "RELATÓRIO DE  PREÇO CUSTO PRODUTOS", true, kSemImprimir, T::CustoVenda},
      {M::PrecoVenda, "TFrmRelEstoquePrecoVenda", "TFRMImpRelEstoquePrecoVenda", "Relatórios > Estoque > Preço de Venda",
       true, 19, " PREÇO DE VENDA DOS PRODUTOS", "RELATÓRIO DE  PREÇO VENDA PRODUTOS", false, kSemImprimir, T::Venda},
      {M::UltData, "TFrmRelEstoqueUltData", "TFrmImpRelEstoqueData", "Relatórios > Estoque > Data Alteração", true, 16,
       " PRODUTOS DATA DE ENTRADA/SAÍDA", "RELATÓRIO DE PRODUTOS POR DATA ENTRADA/SAIDA", false, kSemImprimirAcento,
       T::Nenhum},
      {M::Simplificado, "TFrmRelEstoqueSimplificado", "TFrmImpRelEstoquesSimplificado",
       "Relatórios > Estoque > &Simplificado", true, 16, "TABELA DE PRODUTOS SIMPLIFICADA",
       "RELATÓRIO DE ESTOQUE PREVISTO", false, kSemImprimirAcento, T::Simplificado},
      {M::Desabilitados, "TFrmRelProdutosDesabilitados", "TFrmImpRelProdutosDesabilitados",
       "Relatórios > Estoque > Produtos Desabilitados", false, 18, "PRODUTOS DESABILITADOS ",
       "RELATÓRIO DE PRODUTOS DESABILITADOS", true, kSemImprimirAcento, T::Nenhum},
      {M::ATirarNota, "TFrmRelEstoqueATirarNota", "TFrmImpRelEstoqueATirarNota",
       "Relatórios > Estoque > Comparativo Estoque Fiscal / Real", false, 16, " COMPARATIVO ESTOQUE FISCAL/REAL",
       "Relatório Comparativo de Estoque Fiscal / Real", false,
       "Não existe dados para impressão. Verifique os dados Selecionados !!", T::Produtos},
  };
  return membros;
}

const TConfigRelEstoque& ConfigRelEstoque(TMembroRelEstoque Membro) {
  for (const auto& c : MembrosRelEstoque())
    if (c.Membro == Membro) return c;
  // Reached only when a member of the enumeration was not given a row in the table, which is a
  // programming error and not a condition of the data.
  throw std::logic_error("stock report member without configuration");
}

// Gives the field names in the order of the SELECT, for code that needs them without running it.
// For Existente the sixteen names and the word "codes" make 21 fields. The names keep the spelling
// of the lists, mixed case included.
QStringList CamposRelEstoque(TMembroRelEstoque m) {
  QStringList v;
  for (const QString& c : QString::fromLatin1(CamposDoMembro(m)).split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
    if (c == QLatin1String("codes"))
      v << QStringLiteral("CDAPLICACAO") << QStringLiteral("CDFAMILIA") << QStringLiteral("CDGRUPO1")
        << QStringLiteral("CDGRUPO2") << QStringLiteral("CDGRUPO3");
    else
      v << c;
  }
  return v;
}

// Puts the statement together in the order SQL requires: fields, joins, the enabled mark, the
// member's condition, the order. The pieces bring their own separating blanks.
QString SqlRelEstoque(TMembroRelEstoque m, const TParametrosRelEstoque& p) {
  QStringList campos;
  for (const QString& c : QString::fromLatin1(CamposDoMembro(m)).split(QLatin1Char(' '), Qt::SkipEmptyParts))
    campos << Expressao(c, m, p.Agrupar);
  // Left joins, so that a product without group, application or family is still listed, with those
  // descriptions null.
  QString sql = QStringLiteral("SELECT ") + campos.join(QStringLiteral(", ")) +
                QStringLiteral(
                    " FROM PRODUTO P LEFT JOIN GRUPON1 G1 ON G1.CDGRUPO1 = P.CDGRUPO1 "
                    "LEFT JOIN GRUPON2 G2 ON G2.CDGRUPO2 = P.CDGRUPO2 LEFT JOIN GRUPON3 G3 ON G3.CDGRUPO3 = P.CDGRUPO3 "
                    "LEFT JOIN APLICACAO AP ON AP.CDAPLICACAO = P.CDAPLICACAO "
                    "LEFT JOIN FAMILIA FA ON FA.CDFAMILIA = P.CDFAMILIA ");
  // Only this member selects FO.NOME, so the others do without the join.
  if (m == TMembroRelEstoque::PrecoCustoVenda)
    sql += QStringLiteral("LEFT JOIN FORNECEDOR FO ON FO.CDFORNECEDOR = P.CDFORNECEDOR ");
  if (m == TMembroRelEstoque::ATirarNota) sql += VendaATirarNota();
  // HABILITADO is tested in either case, which is why a condition can simply be added with AND. A
  // product whose mark is neither 'S' nor 'N' appears in no list.
  sql += m == TMembroRelEstoque::Desabilitados ? QStringLiteral("WHERE P.HABILITADO = 'N'")
                                               : QStringLiteral("WHERE P.HABILITADO = 'S'");
  const QString cond = Condicao(m, p);
  if (!cond.isEmpty()) sql += QStringLiteral(" AND ") + cond;
  return sql + Ordem(m, p);
}

// Closes, sets the text, binds and opens, in that order. The dates are bound only for the members
// whose statement names them; the comparison gets the same date twice, once for orders and once
// for service orders.
void CarregaRelEstoque(plat::ClientDataSet& Linhas, TMembroRelEstoque m, const TParametrosRelEstoque& p) {
  Linhas.Close();
  Linhas.SetCommandText(SqlRelEstoque(m, p));
  if (m == TMembroRelEstoque::UltData) Linhas.ParamByName(QStringLiteral("PDATA")) = p.Data;
  if (m == TMembroRelEstoque::ATirarNota) {
    Linhas.ParamByName(QStringLiteral("PDATAPED")) = p.Data;
    Linhas.ParamByName(QStringLiteral("PDATAOS")) = p.Data;
  }
  Linhas.Open();
}

std::pair<std::string, plat::Params> SqlSomasRelEstoque(TMembroRelEstoque m, const TParametrosRelEstoque& p) {
  // The joins of the list go to one row each (by key) or none: the products alone give its rows.
  // Prices and stock have eight decimals: their product would have sixteen and overflow the
  // engine's 64-bit numbers from a value of about 922, so each is taken to four decimals first.
  const QString e = QStringLiteral("CAST(%1 AS NUMERIC(18,4))").arg(Estoque(m, p.Agrupar));
  // The order of these columns is a contract with SomasDoRegistroRelEstoque, which reads them by
  // index: count, cost, sale, purchase, net weight, stock, gross weight. With four decimals on
  // each side a price times stock has eight, which leaves 64-bit numbers room up to about 92
  // billion.
  QString sql = QStringLiteral(
                    "SELECT COUNT(*), SUM(CAST(P.PRECOCUSTO AS NUMERIC(18,4)) * %1), "
                    "SUM(CAST(P.PRECOVENDA AS NUMERIC(18,4)) * %1), SUM(CAST(P.PRECOCOMPRADO AS NUMERIC(18,4)) * %1), "
                    "SUM(P.PESOLIQ * %1), SUM(%1), SUM(P.PESOBRUTO * %1) FROM PRODUTO P ")
                    .arg(e);
  sql += m == TMembroRelEstoque::Desabilitados ? QStringLiteral("WHERE P.HABILITADO = 'N'")
                                               : QStringLiteral("WHERE P.HABILITADO = 'S'");
  const QString cond = Condicao(m, p);
  if (!cond.isEmpty()) sql += QStringLiteral(" AND ") + cond;
  plat::Params params;
  // UltData alone has a date in its condition. The comparison's dates belong to the join of sales,
  // which is absent here, so they must not be passed.
  if (m == TMembroRelEstoque::UltData) params.push_back({"PDATA", p.Data});
  return {sql.toStdString(), std::move(params)};
}

TSomasRelEstoque SomasRelEstoque(plat::Connection& c, TMembroRelEstoque m, const TParametrosRelEstoque& p) {
  const auto [sql, params] = SqlSomasRelEstoque(m, p);
  // The result is dereferenced without a test because an aggregate query without GROUP BY returns
  // one row even when no product matches.
  return SomasDoRegistroRelEstoque(m, *c.queryOne(sql, params));
}

// Fills only the sums the member shows and leaves the rest at their defaults, so a zero here can
// mean that the sum does not belong to the member. Kept apart from the query, so that a record
// obtained elsewhere with SqlSomasRelEstoque can be read the same way.
TSomasRelEstoque SomasDoRegistroRelEstoque(TMembroRelEstoque m, const plat::Record& r) {
  TSomasRelEstoque s;
  s.Quantidade = int(r[0].asInt());
  const bool precos = m == TMembroRelEstoque::PrecoCustoVenda || m == TMembroRelEstoque::PrecoVenda;
  if (precos) {
    s.Venda = r[2].asDecimal();
    s.Peso = r[4].asDecimal();
  }
  if (m == TMembroRelEstoque::PrecoCustoVenda) {
    s.Custo = r[1].asDecimal();
    s.Compra = r[3].asDecimal();
  }
  if (m == TMembroRelEstoque::Simplificado) {
    s.Estoque = r[5].asDecimal();
    s.PesoTotal = r[6].asDecimal();
  }
  return s;
}

// The same totals taken from the rows in memory, so a filter set on the dataset counts here, while
// SqlSomasRelEstoque knows nothing of it. Prices of 10 and 4 with stocks of 3 and 5 give a sale
// total of 50. A closed dataset gives empty totals.
TSomasRelEstoque CalculaTotais(plat::ClientDataSet& Linhas, TMembroRelEstoque m) {
  TSomasRelEstoque s;
  if (!Linhas.Active()) return s;
  const auto marca = Linhas.GetBookmark();
  Linhas.DisableControls();
  const bool precos = m == TMembroRelEstoque::PrecoCustoVenda || m == TMembroRelEstoque::PrecoVenda;
  for (Linhas.First(); !Linhas.Eof(); Linhas.Next()) {
    ++s.Quantidade;
    // Read for every member, so each field list has to contain ESTOQUE.
    const Decimal est = Linhas.FieldByName(QStringLiteral("ESTOQUE")).AsDecimal();
    if (precos) {
      s.Venda = s.Venda + Linhas.FieldByName(QStringLiteral("PRECOVENDA")).AsDecimal() * est;
      s.Peso = s.Peso + Linhas.FieldByName(QStringLiteral("PESOLIQ")).AsDecimal() * est;
    }
    if (m == TMembroRelEstoque::PrecoCustoVenda) {
      s.Custo = s.Custo + Linhas.FieldByName(QStringLiteral("PRECOCUSTO")).AsDecimal() * est;
      s.Compra = s.Compra + Linhas.FieldByName(QStringLiteral("VALORCOMPRA")).AsDecimal() * est;
    }
    if (m == TMembroRelEstoque::Simplificado) {
      s.Estoque = s.Estoque + est;
      // PESOTOTAL was already multiplied by the stock in the SELECT; multiplying again here would
      // count the stock twice.
      s.PesoTotal = s.PesoTotal + Linhas.FieldByName(QStringLiteral("PESOTOTAL")).AsDecimal();
    }
  }
  // Puts the user's row back before the controls are enabled again, so a grid does not jump to the
  // end of the list.
  if (Linhas.BookmarkValid(marca)) Linhas.GotoBookmark(marca);
  Linhas.EnableControls();
  return s;
}

// Gives a number without trailing zeros and with a decimal comma: 12.50000000 becomes 12,5 and
// 100.00000000 becomes 100. Zeros are cut only after a decimal point, or a plain 100 would end as
// 1. A negative zero is left as -0 by the cutting and is turned into 0 at the end.
QString NumeroSimplesRelEstoque(const Decimal& v) {
  QString t = QString::fromStdString(v.toString());
  if (t.contains(QLatin1Char('.'))) {
    while (t.endsWith(QLatin1Char('0'))) t.chop(1);
    if (t.endsWith(QLatin1Char('.'))) t.chop(1);
  }
  t.replace(QLatin1Char('.'), QLatin1Char(','));
  return t == QLatin1String("-0") ? QStringLiteral("0") : t;
}

namespace {
// The totals text; without sums (they are not in yet) its captions with no values.
QString TextoTotais(TMembroRelEstoque m, const TSomasRelEstoque* somas, bool Tonelagem) {
  // The pointer tells "not known yet" from "known and zero": without sums the three helpers below
  // give empty texts, with sums of zero they print zeros. The local copy only lets the code read
  // members without testing the pointer each time.
  const TSomasRelEstoque s = somas ? *somas : TSomasRelEstoque();
  const auto moeda = [somas](const Decimal& v) {
    return somas ? plat::formatMask(v, QStringLiteral("##,#0.00")) : QString();
  };
  const auto simples = [somas](const Decimal& v) { return somas ? NumeroSimplesRelEstoque(v) : QString(); };
  const auto numero = [somas](int v) { return somas ? QString::number(v) : QString(); };
  switch (m) {
    case TMembroRelEstoque::PrecoCustoVenda:
      // With Tonelagem the weight takes the place of the count, and the purchase total is left
      // out.
      if (Tonelagem)
        return QStringLiteral("TONELAGEM = ") + simples(s.Peso) +
               QStringLiteral("Kg      TOTAL PREÇO CUSTO  R$ ") + moeda(s.Custo) +
               QStringLiteral("       TOTAL PREÇO VENDA  R$ ") + moeda(s.Venda);
      return QStringLiteral(" QNT = ") + numero(s.Quantidade) +
             QStringLiteral("        TOTAL PREÇO CUSTO   R$ ") + moeda(s.Custo) +
             QStringLiteral("        TOTAL PREÇO VENDA    R$ ") + moeda(s.Venda) +
             QStringLiteral("       TOTAL VALOR DE COMPRA:  R$ ") + moeda(s.Compra);
    case TMembroRelEstoque::PrecoVenda:
      if (Tonelagem)
        return QStringLiteral("TONELAGEM = ") + simples(s.Peso) +
               QStringLiteral("Kg                         TOTAL PREÇO VENDA    R$ ") + moeda(s.Venda);
      return QStringLiteral("  QNT = ") + numero(s.Quantidade) +
             QStringLiteral("                  TOTAL PREÇO VENDA   R$ ") + moeda(s.Venda);
    case TMembroRelEstoque::Simplificado:
      return QStringLiteral(" ESTOQUE TOTAL: ") + simples(s.Estoque) +
             QStringLiteral("              PESO TOTAL: ") + simples(s.PesoTotal);
    case TMembroRelEstoque::ATirarNota:
      // Kept apart from the helpers because TextoTotalProdutos writes caption and number together.
      return somas ? TextoTotalProdutos(s.Quantidade) : QStringLiteral("TOTAL DE PRODUTOS: ");
    default:
      return QString();
  }
}
}  // namespace

// The two public forms differ only in the pointer they pass: this one has sums to show, the one
// below leaves the values blank until they arrive.
QString TextoTotaisRelEstoque(TMembroRelEstoque m, const TSomasRelEstoque& s, bool Tonelagem) {
  return TextoTotais(m, &s, Tonelagem);
}

QString TextoTotaisRelEstoque(TMembroRelEstoque m, bool Tonelagem) { return TextoTotais(m, nullptr, Tonelagem); }

// The newest marked count is chosen by DATAGERACAO, but the date returned is its
// DATAGEROUSINTEGRA. Without a marked count the result is a null QDate, which the caller has to
// check before using it as a start date.
QDate InicioComparativoEstoque(plat::Connection& c) {
  const auto r = c.queryOne(
      "SELECT FIRST 1 DATAGEROUSINTEGRA FROM INVENTARIO WHERE GEROUSINTEGRA = 'S' ORDER BY DATAGERACAO DESC");
  return r ? (*r)[0].asDate() : QDate();
}

QString TextoTotalProdutos(int Quantidade) {
  return QStringLiteral("TOTAL DE PRODUTOS: ") + QString::number(Quantidade) + QStringLiteral("        ");
}

// Lists the documents behind the AVISTA quantity of one product, using the same joins, invoice
// test and payment test as VendaATirarNota, so a change to one of those pieces affects both. Rows
// are not grouped: a document with the product on two lines appears twice. The key column changes
// its name with the kind of document, CDORDEMSERVICO or CDPEDIDOVENDA. A single date name is
// enough, as each statement reads one kind.
QString SqlVendaATirarNota(bool os) {
  return QStringLiteral("SELECT D.%1, D.DATA, F.DESCRICAO AS FORMAPAGAMENTO, D.QUANTIDADEITENS, D.VALORCDESC, "
                        "D.NOMECLIENTE ")
             .arg(os ? QStringLiteral("CDORDEMSERVICO") : QStringLiteral("CDPEDIDOVENDA")) +
         LinhasDeVenda(os) + QStringLiteral("WHERE I.CDPRODUTO = :PCDPRODUTO AND ") + NaoFaturado("PDATA") +
         QStringLiteral(" AND ") + QLatin1String(kAVista) +
         QStringLiteral(" ORDER BY D.DATA, D.%1").arg(os ? QStringLiteral("CDORDEMSERVICO") : QStringLiteral("CDPEDIDOVENDA"));
}

namespace {

using TColunas = std::vector<TColunaRelEstoque>;

// The standard columns of the full and of the basic grid.
TColunas GradePadrao(bool basica) {
  // The basic grid has 12 columns and the full one 15: it lacks the family and the two subgroups.
  // The first nine are the same in both, and UltData counts on ESTOQUE and ESTMIN being at indexes
  // 4 and 5.
  if (basica)
    return {{"NUMORIGINAL", "N. ORIGINAL *"}, {"CDPRODUTO", "CODIGO *"},   {"DESCRICAO", "PRODUTO *"},
            {"UNIDADE", "UNIDADE *"},         {"ESTOQUE", "ESTOQUE *"},    {"ESTMIN", "EST.MIN *"},
            {"ESTIDEAL", "EST.IDEAL"},        {"ULTDTENT", "ULT DT ENT *"}, {"ULTDTSAIDA", "ULT DT SAIDA *"},
            {"GRUPO", "GRUPO"},               {"LOCALIZACAO", "LOCALIZAÇÃO"}, {"MARCA", "MARCA *"}};
  return {{"NUMORIGINAL", "N. ORIGINAL *"}, {"CDPRODUTO", "CODIGO *"},     {"DESCRICAO", "PRODUTO *"},
          {"UNIDADE", "UNIDADE *"},         {"ESTOQUE", "ESTOQUE *"},      {"ESTMIN", "EST.MIN *"},
          {"ESTIDEAL", "EST.IDEAL"},        {"ULTDTENT", "ULT DT ENT *"},   {"ULTDTSAIDA", "ULT DT SAIDA *"},
          {"FAMILIA", "FAMILIA"},           {"GRUPO", "GRUPO"},            {"SUBGRUPO", "SUB-GRUPO"},
          {"SUBGRUPON2", "SUB-GRUPON2"},    {"LOCALIZACAO", "LOCALIZAÇÃO"}, {"MARCA", "MARCA"}};
}

// Retitles the column of the field (when the grid has it).
void Titula(TColunas& v, const char* campo, const char* titulo) {
  // A field the grid lacks is passed over silently, so a member can retitle FAMILIA without asking
  // whether the grid is the basic one. Titles are read as UTF-8 because of their accents.
  for (auto& c : v)
    if (c.Campo == QLatin1String(campo)) c.Titulo = QString::fromUtf8(titulo);
}
void Tira(TColunas& v, const char* campo) {
  std::erase_if(v, [campo](const TColunaRelEstoque& c) { return c.Campo == QLatin1String(campo); });
}
// Without the field, the new columns go to the end; the test also avoids stepping past end(). The
// new columns keep their own order.
void InsereApos(TColunas& v, const char* campo, const TColunas& novas) {
  auto it = std::find_if(v.begin(), v.end(), [campo](const TColunaRelEstoque& c) { return c.Campo == QLatin1String(campo); });
  v.insert(it == v.end() ? it : it + 1, novas.begin(), novas.end());
}

}  // namespace

// Most members start from the standard grid and change titles or a few columns; those whose
// columns differ too much return a list of their own and leave the standard one unused. Minimo and
// Ideal take it unchanged.
std::vector<TColunaRelEstoque> ColunasGradeRelEstoque(TMembroRelEstoque m, bool basica) {
  using M = TMembroRelEstoque;
  TColunas v = GradePadrao(basica);
  switch (m) {
    case M::Existente:
      Titula(v, "FAMILIA", "FAMÍLIA");
      break;
    case M::Todos:
      // No code column; every column of the full grid searchable, and no brand there.
      Tira(v, "CDPRODUTO");
      Titula(v, "ESTIDEAL", "EST.IDEAL *");
      Titula(v, "GRUPO", "GRUPO *");
      Titula(v, "LOCALIZACAO", "LOCALIZAÇÃO *");
      if (basica) {
        Titula(v, "ESTOQUE", "ESTOQUE PREV  *");
      } else {
        Titula(v, "ESTOQUE", "ESTOQUE DISP *");
        Titula(v, "FAMILIA", "FAMILIA *");
        Titula(v, "SUBGRUPO", "SUB-GRUPO *");
        Titula(v, "SUBGRUPON2", "SUB-GRUPON2 *");
        Tira(v, "MARCA");
      }
      break;
    case M::Previsto:
      Titula(v, "ESTIDEAL", "EST.IDEAL *");
      break;
    case M::Esgotados:
      Titula(v, "FAMILIA", "FAMÍLIA");
      Titula(v, "ULTDTSAIDA", "ULT DT SAÍDA *");
      break;
    case M::PrecoCustoVenda:
      if (basica)
        return {{"NUMORIGINAL", "N. ORIGINAL *"}, {"CDPRODUTO", "CODIGO *"}, {"DESCRICAO", "PRODUTO *"},
                {"UNIDADE", "UNIDADE *"}, {"ESTOQUE", "ESTOQUE *"}, {"ULTDTENT", "ULT DT ENT *"},
                {"ULTDTSAIDA", "ULT DT SAIDA *"}, {"PRECOCUSTO", "PREÇO CUSTO *"}, {"PRECOVENDA", "PREÇO VENDA *"},
                {"PRECOMINIMO", "PREÇO MINIMO *"}, {"VALORCOMPRA", "VALOR DE COMPRA"},
                {"PRECOMINIMOHBL", "PREÇO MINIMO HBL"}, {"DESCONTOCLIENTEHBL", "DESCONTO CLIENTE HBL"},
                {"GRUPO", "GRUPO"}, {"LOCALIZACAO", "LOCALIZAÇÃO"}, {"MARCA", "MARCA *"}};
      return {{"NUMORIGINAL", "N. ORIGINAL *"}, {"CDPRODUTO", "CODIGO *"}, {"DESCRICAO", "PRODUTO *"},
              {"UNIDADE", "UN *"}, {"ESTOQUE", "ESTOQUE *"}, {"ULTDTENT", "ULT DT ENT *"},
              {"ULTDTSAIDA", "ULT DT SAIDA *"}, {"PRECOCUSTO", "PREÇO CUSTO *"}, {"VALORCOMPRA", "VALOR DE COMPRA"},
              {"PRECOVENDA", "PREÇO VENDA *"}, {"PRECOMINIMO", "PREÇO MINIMO *"}, {"FORNECEDOR", "FORNECEDOR *"},
              {"MARCA", "MARCA *"}, {"PRECOMINIMOHBL", "PREÇO MINIMO HBL"},
              {"DESCONTOCLIENTEHBL", "DESCONTO CLIENTE HBL"}, {"FAMILIA", "FAMILIA"}, {"GRUPO", "GRUPO"},
              {"SUBGRUPO", "SUB-GRUPO"}, {"SUBGRUPON2", "SUB-GRUPON2"}, {"LOCALIZACAO", "LOCALIZAÇÃO"}};
    case M::PrecoVenda: {
      TColunas r{{"NUMORIGINAL", "N. ORIGINAL *"}, {"CDPRODUTO", "CODIGO *"}, {"DESCRICAO", "PRODUTO *"},
                 {"UNIDADE", "UNIDADE *"}, {"ESTOQUE", "ESTOQUE *"}, {"ULTDTENT", "ULT DT ENT *"},
                 {"ULTDTSAIDA", "ULT DT SAIDA *"}, {"PRECOVENDA", "PREÇO VENDA *"}, {"PRECOMINIMO", "PREÇO MINIMO *"},
                 {"PRECOMINIMOHBL", "PREÇO MINIMO HBL"}, {"DESCONTOCLIENTEHBL", "DESCONTO CLIENTE HBL"}};
      // The eleven columns above are common to both grids; only the closing descriptions differ.
      const TColunas fim = basica ? TColunas{{"GRUPO", "GRUPO"}, {"LOCALIZACAO", "LOCALIZAÇÃO"}, {"MARCA", "MARCA *"}}
                                  : TColunas{{"FAMILIA", "FAMILIA"}, {"GRUPO", "GRUPO"}, {"SUBGRUPO", "SUB-GRUPO"},
                                             {"SUBGRUPON2", "SUB-GRUPON2"}, {"LOCALIZACAO", "LOCALIZAÇÃO"},
                                             {"MARCA", "MARCA"}};
      r.insert(r.end(), fim.begin(), fim.end());
      return r;
    }
    case M::UltData:
      // The limits and the stock are not searched; the full grid has the minimum before the stock.
      Titula(v, "ESTOQUE", "ESTOQUE");
      Titula(v, "ESTMIN", "EST MIN");
      Titula(v, "ESTIDEAL", "EST IDEAL");
      Titula(v, "FAMILIA", "FAMÍLIA");
      // The swap goes by index and holds because nothing was removed or inserted in this case
      // before it; a column added ahead of ESTOQUE in GradePadrao would make it move the wrong
      // pair.
      if (!basica) std::swap(v[4], v[5]);
      break;
    case M::Simplificado:
      if (basica)
        return {{"NUMORIGINAL", "N. ORIGINAL *"}, {"DESCRICAO", "PRODUTO *"}, {"GRUPO", "GRUPO"},
                {"ESTOQUE", "ESTOQUE *"}, {"PESOTOTAL", "PESO TOTAL *"}, {"LOCALIZACAO", "LOCALIZAÇÃO"},
                {"MARCA", "MARCA *"}};
      return {{"CDPRODUTO", "CODIGO *"}, {"NUMORIGINAL", "N. ORIGINAL *"}, {"DESCRICAO", "PRODUTO *"},
              {"GRUPO", "GRUPO"}, {"ESTOQUE", "ESTOQUE *"}, {"MARCA", "MARCA"}};
    case M::Desabilitados:
      Titula(v, "ESTIDEAL", "EST.IDEAL *");
      // Only the basic grid gets the two prices, between the ideal stock and the last entry date.
      if (basica) InsereApos(v, "ESTIDEAL", {{"PRECOCUSTO", "PRECO CUSTO"}, {"PRECOVENDA", "PRECO VENDA"}});
      break;
    case M::ATirarNota:
      // One list for both grids, so basica has no effect here. ESTOQUE is the fiscal stock for
      // this member, as Estoque gives P.ESTOQUE, and ESTOQUEPREVISTO stands beside it under its
      // own name.
      return {{"NUMORIGINAL", "Nº ORIGINAL *"}, {"CDPRODUTO", "CÓDIGO *"}, {"DESCRICAO", "PRODUTO *"},
              {"UNIDADE", "UNIDADE *"}, {"ESTOQUEPREVISTO", "ESTOQUE DISP *"}, {"ESTOQUE", "ESTOQUE FISCAL *"},
              {"ESTMEDIO", "EST. MÉDIO *"}, {"ESTAEMITIRNOTA", "EST EMITIR NOTA *"},
              {"ESTAEMITIRNOTA_PEDAVISTA", "EST EMITIR NOTA (A VISTA) *"}, {"LOCALIZACAO", "LOCALIZAÇÃO *"},
              {"MARCA", "MARCA *"}, {"GRUPO", "GRUPO"}, {"FAMILIA", "FAMILIA"}, {"SUBGRUPO", "SUB-GRUPO"},
              {"SUBGRUPON2", "SUB-GRUPON2"}};
    default:
      break;
  }
  return v;
}

// Each field named here must be one that the member's SELECT returns. Six members print the common
// columns, whose widths add up to 190 mm, the width of an upright A4 page with margins of 10; a
// wider column has to take its millimetres from another.
std::vector<TColunaListagem> ColunasImpressaoRelEstoque(TMembroRelEstoque m, bool PrecoCompra) {
  using M = TMembroRelEstoque;
  // Title, width (mm), field, right-aligned.
  const std::vector<TColunaListagem> existente{
      {"N.ORIGINAL", 18, "NUMORIGINAL"}, {"CODIGO", 12, "CDPRODUTO", true}, {"PRODUTO", 43, "DESCRICAO"},
      {"UN", 8, "UNIDADE"},             {"ESTOQUE", 14, "ESTOQUE", true},  {"EST. MIN", 13, "ESTMIN", true},
      {"EST.IDEAL", 14, "ESTIDEAL", true}, {"ULT DT ENT", 17, "ULTDTENT"},   {"ULT DT SAI", 17, "ULTDTSAIDA"},
      {"FAMILIA", 17, "FAMILIA"},       {"GRUPO", 17, "GRUPO"}};
  switch (m) {
    case M::Todos:
      return {{"N.ORIGINAL", 18, "NUMORIGINAL"}, {"PRODUTO", 47, "DESCRICAO"},   {"UNIDADE", 13, "UNIDADE"},
              {"ESTOQUE", 14, "ESTOQUE", true},  {"EST. MIN", 14, "ESTMIN", true}, {"EST.IDEAL", 15, "ESTIDEAL", true},
              {"ULT DT ENT", 17, "ULTDTENT"},    {"ULT DT SAI", 17, "ULTDTSAIDA"}, {"FAMILIA", 18, "FAMILIA"},
              {"GRUPO", 18, "GRUPO"}};
    // The widths add up to 277 mm, which is A4 on its side with margins of 10. PrecoCompra changes
    // one column for another of the same 20 mm, so the total does not move.
    case M::PrecoCustoVenda:
      return {{"N.ORIGINAL", 20, "NUMORIGINAL"},
              {"CODIGO", 14, "CDPRODUTO", true},
              {"PRODUTO", 60, "DESCRICAO"},
              {"FORNECEDOR", 45, "FORNECEDOR"},
              {"UN", 10, "UNIDADE"},
              {"ESTOQUE", 18, "ESTOQUE", true},
              {"PREÇO CUSTO", 20, "PRECOCUSTO", true},
              PrecoCompra ? TColunaListagem{"VLR COMPRA", 20, "VALORCOMPRA", true}
                          : TColunaListagem{"PRECO MINIMO", 20, "PRECOMINIMO", true},
              {"PREÇO VENDA", 20, "PRECOVENDA", true},
              {"ULT COMPRA", 20, "ULTDTENT"},
              {"MARCA", 30, "MARCA"}};
    case M::PrecoVenda:
      return {{"N.ORIGINAL", 18, "NUMORIGINAL"},       {"CODIGO", 12, "CDPRODUTO", true},
              {"PRODUTO", 50, "DESCRICAO"},            {"UN", 8, "UNIDADE"},
              {"ESTOQUE", 16, "ESTOQUE", true},        {"ULT DT ENT", 18, "ULTDTENT"},
              {"ULT DT SAI", 18, "ULTDTSAIDA"},        {"PREÇO VENDA", 24, "PRECOVENDA", true},
              {"PREÇOMINIMO", 24, "PRECOMINIMO", true}};
    case M::Simplificado:
      return {{"Nº ORIGINAL", 20, "NUMORIGINAL"}, {"CODIGO", 14, "CDPRODUTO", true}, {"PRODUTO", 56, "DESCRICAO"},
              {"GRUPO", 28, "GRUPO"},             {"ESTOQUE", 18, "ESTOQUE", true},  {"PESO UNIT.", 18, "PESOBRUTO", true},
              {"PESO TOTAL", 18, "PESOTOTAL", true}, {"LOCALIZ.", 18, "LOCALIZACAO"}};
    case M::Desabilitados: {
      std::vector<TColunaListagem> v = existente;
      // Works on a copy of the common columns by index: 2 is the product, 9 and 10 are family and
      // group. Widening them adds 18 mm and the two prices 48, so 190 becomes 256 mm. Reordering
      // the common list would widen the wrong columns.
      v[2].Largura = 51;
      v[9].Largura = v[10].Largura = 22;
      v.push_back({"PREÇO DE CUSTO", 24, "PRECOCUSTO", true});
      v.push_back({"PREÇO DE VENDA", 24, "PRECOVENDA", true});
      return v;
    }
    case M::ATirarNota:
      return {{"N.ORIGINAL", 20, "NUMORIGINAL"},  {"CODIGO", 14, "CDPRODUTO", true},
              {"PRODUTO", 50, "DESCRICAO"},       {"UN", 8, "UNIDADE"},
              {"EST. DISP.", 16, "ESTOQUEPREVISTO", true}, {"EST. REAL", 16, "ESTOQUE", true},
              {"EST. MÉDIO", 17, "ESTMEDIO", true}, {"EST.  A EMITIR NOTA", 28, "ESTAEMITIRNOTA", true},
              {"LOCAL", 21, "LOCALIZACAO"}};
    default:
      return existente;
  }
}
