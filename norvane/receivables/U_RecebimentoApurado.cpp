/*
 * Builds the query for one origin and payment kind from tables of SQL fragments, then turns that
 * query's records into amounts, list rows and a total. Each variant yields the same column
 * aliases, so a record is read by name whatever its origin and kind. The same Origem and Tipo must
 * go with the records through the later calls, because they choose which amounts count. A list is
 * shaped by DefineListaApurada before PreencheListaApurada fills it. No state is kept between
 * calls.
 */
#include "norvane/receivables/U_RecebimentoApurado.h"

#include <set>
#include <tuple>

#include "platform/data/ClientDataSet.h"

using plat::Decimal;

namespace {

// What each origin joins to the paid item I and its receipt R, and the columns it shows. The item
// is reached from its receipt, never the receipt from every item: the receipt key in an expression
// keeps the engine from reading all items first when the index statistics are out of date.
const char* const OrigemFrom[] = {
    " FROM ITENSRECEBIMENTO I JOIN RECEBIMENTO R ON R.CDRECEBIMENTO + 0 = I.CDRECEBIMENTO"
    " JOIN PEDIDOVENDA P ON P.CDPEDIDOVENDA = I.CDPEDIDOVENDA",
    " FROM ITENSRECEBIMENTO I JOIN RECEBIMENTO R ON R.CDRECEBIMENTO + 0 = I.CDRECEBIMENTO"
    " JOIN NOTA N ON N.CDNOTA = I.CDNOTA JOIN PEDIDOVENDA P ON P.CDPEDIDOVENDA = N.CDPEDIDOVENDA",
    " FROM ITENSRECEBIMENTO I JOIN RECEBIMENTO R ON R.CDRECEBIMENTO + 0 = I.CDRECEBIMENTO"
    " JOIN DUPLICATADAFATURA DF ON DF.CDDUPLICATADAFATURA = I.CDDUPLICATADAFATURA"
    " JOIN FATURA FA ON FA.CDFATURA = DF.CDFATURA"};
// Joined after the money row: the inner joins before an outer one are the ones the engine may
// order freely, so the money row's date index can lead.
const char* const OrigemFim[] = {"", "", " LEFT JOIN CLIENTE CL ON CL.CDCLIENTE = FA.CDCLIENTE"};
// Indexed by TOrigemApurado. Each entry must give these six aliases in this order, since the sort
// in SqlApurado counts positions. Duplicates fill PDINHEIRO and PCARTAO with typed zeros to keep
// the shape.
const char* const OrigemColunas[] = {
    "P.CDPEDIDOVENDA AS DOCUMENTO, P.DATA AS DATADOC, P.NOMECLIENTE AS CLIENTE, P.VALORCDESC AS VALORDOC,"
    " P.VALOREMDINHEIRO AS PDINHEIRO, P.VALOREMCARTAO AS PCARTAO",
    "P.CDPEDIDOVENDA AS DOCUMENTO, P.DATA AS DATADOC, P.NOMECLIENTE AS CLIENTE, P.VALORCDESC AS VALORDOC,"
    " P.VALOREMDINHEIRO AS PDINHEIRO, P.VALOREMCARTAO AS PCARTAO",
    "DF.NUMDUPLICATA AS DOCUMENTO, DF.DTVENCIMENTO AS DATADOC, CL.NOME AS CLIENTE, DF.VALOR AS VALORDOC,"
    " CAST(0 AS NUMERIC(15,2)) AS PDINHEIRO, CAST(0 AS NUMERIC(15,2)) AS PCARTAO"};
// Only bills that hold a note of a sales order.
const char* const OrigemCondicao[] = {
    "", "",
    " AND EXISTS (SELECT 1 FROM NOTA NF WHERE NF.CDFATURA = FA.CDFATURA AND NF.CDPEDIDOVENDA IS NOT NULL)"};

// Each kind's money row M, its realisation date, value and key.
struct TTipoSql {
  const char* Join;
  const char* Colunas;
  const char* Condicao;
};
// Indexed by TTipoApurado; each entry gives the same five aliases, DATAPGTO first. For a credit
// card the money row is the instalment, and VALORCARTAO carries the whole payment it belongs to.
const TTipoSql Tipos[] = {
    {" JOIN DINHEIRO M ON M.CDRECEBIMENTO = R.CDRECEBIMENTO",
     "M.DATARECEBIMENTO AS DATAPGTO, M.VALOR AS VALORMOV, M.CDDINHEIRO AS CHAVEMOV,"
     " CAST(0 AS NUMERIC(15,2)) AS VALORCARTAO, 'DINHEIRO' AS FORMAPAG",
     "M.DATARECEBIMENTO BETWEEN :PDTINICIAL AND :PDTFINAL"},
    {" JOIN CHEQUE M ON M.CDRECEBIMENTO = R.CDRECEBIMENTO",
     "M.DTCOMPENSADO AS DATAPGTO, M.VALOR AS VALORMOV, M.CDCHEQUE AS CHAVEMOV,"
     " CAST(0 AS NUMERIC(15,2)) AS VALORCARTAO, 'CHEQUE' AS FORMAPAG",
     "M.COMPENSADO = 'S' AND M.DTCOMPENSADO BETWEEN :PDTINICIAL AND :PDTFINAL"},
    {" JOIN PAGAMENTOSACARTAO M ON M.CDRECEBIMENTO = R.CDRECEBIMENTO",
     "M.DATARECEBIMENTO AS DATAPGTO, M.VALORTOTAL AS VALORMOV, M.CDPAGAMENTOACARTAO AS CHAVEMOV,"
     " M.VALORTOTAL AS VALORCARTAO, 'CART. DÉBITO' AS FORMAPAG",
     "M.CREDITODEBITO = 'D' AND M.DATARECEBIMENTO BETWEEN :PDTINICIAL AND :PDTFINAL"},
    {" JOIN PAGAMENTOSACARTAO PC ON PC.CDRECEBIMENTO = R.CDRECEBIMENTO"
     " JOIN PARCELASCARTAO M ON M.CDPAGAMENTOACARTAO = PC.CDPAGAMENTOACARTAO",
     "M.DTCOMPENSADO AS DATAPGTO, M.VALOR AS VALORMOV, M.CDPARCELASCARTAO AS CHAVEMOV,"
     " PC.VALORTOTAL AS VALORCARTAO, 'CART. CRÉDITO' AS FORMAPAG",
     "M.LANCADO = 'S' AND M.DTCOMPENSADO BETWEEN :PDTINICIAL AND :PDTFINAL"},
    {" JOIN FORMAPAG F ON F.CDFORMAPAG = R.CDFORMAPAG",
     "R.DATA AS DATAPGTO, R.VALORTOTAL AS VALORMOV, R.CDRECEBIMENTO AS CHAVEMOV,"
     " CAST(0 AS NUMERIC(15,2)) AS VALORCARTAO, F.DESCRICAO AS FORMAPAG",
     "(F.TIPO IS NULL OR TRIM(F.TIPO) = '') AND R.DATA BETWEEN :PDTINICIAL AND :PDTFINAL"}};

Decimal D(const plat::Record& r, const char* c) { return r[c].asDecimal(); }

}  // namespace

QString SqlApurado(TOrigemApurado Origem, TTipoApurado Tipo) {
  // Colunas holds accented text such as 'CART. DÉBITO', hence its reading as UTF-8 below.
  const TTipoSql& t = Tipos[Tipo];
  // The sort goes by position: seven fixed columns, six from the origin, five from the kind, so 14
  // is DATAPGTO, 8 is DOCUMENTO and 2 the item's key. A column added ahead of these shifts the
  // numbers.
  return QStringLiteral(
             "SELECT R.CDRECEBIMENTO, I.CDITEMRECEBIMENTO, R.VALORTOTAL AS RVALORTOTAL, R.VALOREMDINHEIRO AS RDINHEIRO,"
             " R.VALOREMCHEQUE AS RCHEQUE, R.VALOREMCARTAO AS RCARTAO, I.VALOR AS IVALOR, %1, %2%3%4%7 WHERE %5%6"
             " ORDER BY 14, 8, 2")
      .arg(QString::fromLatin1(OrigemColunas[Origem]), QString::fromUtf8(t.Colunas), QString::fromLatin1(OrigemFrom[Origem]),
           QString::fromLatin1(t.Join), QString::fromLatin1(t.Condicao), QString::fromLatin1(OrigemCondicao[Origem]),
           QString::fromLatin1(OrigemFim[Origem]));
}

Decimal RateioApurado(const Decimal& Parte, const Decimal& Total, const Decimal& Item) {
  if (Total.isZero()) return Decimal();
  // Multiplying first leaves a single rounding: cash of 30.00 in a receipt of 100.00, for an item
  // of 33.35, gives 1000.50 / 100.00 = 10.005, which becomes 10.01.
  return (Parte * Item).divide(Total, 2, plat::Rounding::HalfAwayFromZero);
}

Decimal RateioApurado(const Decimal& Parte, const Decimal& Total, const Decimal& Fracao, const Decimal& Divisor,
                      const Decimal& Item) {
  // One product holds both divisors, so one test catches a zero in either. A cheque of 40.00 among
  // cheques of 100.00, in a receipt of 200.00 with an item of 50.00, gives (100 × 40 × 50) / (200
  // × 100) = 10.00.
  const Decimal divisor = Total * Divisor;
  if (divisor.isZero()) return Decimal();
  return (Parte * Fracao * Item).divide(divisor, 2, plat::Rounding::HalfAwayFromZero);
}

Decimal ParteDoTotalApurado(TOrigemApurado Origem, TTipoApurado Tipo, const plat::Record& r) {
  // Money taken with the order is not apportioned: the pair adds the whole money row, which for a
  // bank form is the receipt itself.
  if (Origem == oaAVista) return Tipo == taBanco ? D(r, "RVALORTOTAL") : D(r, "VALORMOV");
  switch (Tipo) {
    case taDinheiro: return RateioApurado(D(r, "RDINHEIRO"), D(r, "RVALORTOTAL"), D(r, "IVALOR"));
    case taCheque:
      return RateioApurado(D(r, "RCHEQUE"), D(r, "RVALORTOTAL"), D(r, "VALORMOV"), D(r, "RCHEQUE"), D(r, "IVALOR"));
    case taCartaoDebito: return RateioApurado(D(r, "RCARTAO"), D(r, "RVALORTOTAL"), D(r, "IVALOR"));
    case taCartaoCredito:
      // An instalment is measured against its own card payment, not against RCARTAO, which covers
      // the receipt's cards as a whole.
      return RateioApurado(D(r, "RCARTAO"), D(r, "RVALORTOTAL"), D(r, "VALORMOV"), D(r, "VALORCARTAO"), D(r, "IVALOR"));
    case taBanco: return D(r, "IVALOR");
  }
  return {};
}

Decimal ValorPagoApurado(TOrigemApurado Origem, TTipoApurado Tipo, const plat::Record& r) {
  if (Origem != oaAVista) return ParteDoTotalApurado(Origem, Tipo, r);
  // Cash and debit cards show the order's own amounts here, while ParteDoTotalApurado adds the
  // money row, so the column and the total need not agree.
  switch (Tipo) {
    case taDinheiro: return D(r, "PDINHEIRO");
    case taCartaoDebito: return D(r, "PCARTAO");
    case taBanco: return D(r, "IVALOR");
    default: return D(r, "VALORMOV");
  }
}

// PreencheListaApurada writes these fields by position, 0 to 7, so their order must change in both
// places together.
void DefineListaApurada(plat::ClientDataSet& Lista, TOrigemApurado Origem) {
  Lista.Close();
  Lista.SetCommandText(QString());
  Lista.ClearFieldDefs();
  const bool duplicata = Origem == oaDuplicatas;
  if (duplicata)
    Lista.AddFieldDef(QStringLiteral("NUMDUPLICATA"), plat::SqlType::VarChar, 15);
  else
    Lista.AddFieldDef(QStringLiteral("CDPEDIDOVENDA"), plat::SqlType::Integer);
  Lista.AddFieldDef(duplicata ? QStringLiteral("DTVENCIMENTO") : QStringLiteral("DATA"), plat::SqlType::Date);
  Lista.AddFieldDef(QStringLiteral("CLIENTE"), plat::SqlType::VarChar, 80);
  Lista.AddFieldDef(QStringLiteral("DATAPGTO"), plat::SqlType::Date);
  Lista.AddFieldDef(QStringLiteral("FORMAPAG"), plat::SqlType::VarChar, 20);
  Lista.AddFieldDef(QStringLiteral("VALORPAGO"), plat::SqlType::Decimal, 15, 2);
  Lista.AddFieldDef(duplicata ? QStringLiteral("VALORDUPLIC") : QStringLiteral("VALORPEDIDO"), plat::SqlType::Decimal,
                    15, 2);
  Lista.AddFieldDef(QStringLiteral("VALORGERALPAGO"), plat::SqlType::Decimal, 15, 2);
}

void PreencheListaApurada(plat::ClientDataSet& Lista, TOrigemApurado Origem, TTipoApurado Tipo,
                          const std::vector<plat::Record>& Pares) {
  Lista.CreateDataSet();
  Lista.DisableControls();
  // A row shows once; a credit card's instalments each have their own.
  std::set<std::tuple<QString, QString, QString, QString, QString, std::string, std::string, std::string, qint64>> vistas;
  for (const plat::Record& r : Pares) {
    const Decimal pago = ValorPagoApurado(Origem, Tipo, r);
    const Decimal geral = Origem == oaAVista ? D(r, "VALORDOC") : D(r, "RVALORTOTAL");
    // The key is made of shown values, not of the item, so two items of one order paid in cash
    // with the order give one row. CHAVEMOV counts only for credit cards, where equal instalments
    // would otherwise merge.
    const auto chave = std::make_tuple(r["DOCUMENTO"].asString(), r["DATADOC"].asString(), r["CLIENTE"].asString(),
                                       r["DATAPGTO"].asString(), r["FORMAPAG"].asString(), pago.toString(),
                                       D(r, "VALORDOC").toString(), geral.toString(),
                                       Tipo == taCartaoCredito ? qint64(r["CHAVEMOV"].asInt()) : qint64(0));
    if (!vistas.insert(chave).second) continue;
    Lista.Append();
    Lista.Fields(0).SetValue(r["DOCUMENTO"]);
    Lista.Fields(1).SetValue(r["DATADOC"]);
    Lista.Fields(2).SetValue(r["CLIENTE"]);
    Lista.Fields(3).SetValue(r["DATAPGTO"]);
    Lista.Fields(4).SetAsString(r["FORMAPAG"].asString());
    Lista.Fields(5).SetAsDecimal(pago);
    Lista.Fields(6).SetAsDecimal(D(r, "VALORDOC"));
    Lista.Fields(7).SetAsDecimal(geral);
    Lista.Post();
  }
  Lista.MergeChangeLog();
  // The appends move the cursor, so it goes back to the first row before the controls are switched
  // on again.
  Lista.First();
  Lista.EnableControls();
}

Decimal TotalApurado(TOrigemApurado Origem, TTipoApurado Tipo, const std::vector<plat::Record>& Pares) {
  Decimal total;
  // Each share is rounded before it is added: three items of 10.00 against cash of 10.00 in a
  // receipt of 30.00 add 3.33 each, 9.99 together.
  for (const plat::Record& r : Pares) total += ParteDoTotalApurado(Origem, Tipo, r);
  return total;
}
