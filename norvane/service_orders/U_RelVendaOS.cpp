/*
 * Turns the dates, order numbers and employee of a search into one SQL condition with named
 * parameters, then builds the list, the totals per form of payment and the grand total around that
 * same condition. CondicaoRelVendaOS comes first; its Where and Parametros travel together through
 * the query builders into AbreComCondicaoRelVendaOS or TotalGeralRelVendaOS. Where is filled for
 * Datas and Numeros alone, so Tipo has to be checked before a query is built, as nothing would
 * otherwise follow its WHERE.
 */
#include "norvane/service_orders/U_RelVendaOS.h"

#include "norvane/core/UBuscaNaGrade.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/db/Connection.h"
#include "platform/ui/Dialogs.h"

const QString MensagemFaixaIncompletaOS =
    QStringLiteral(" Digite as Datas [Inicial,Final] ou os Númemros da OS [Nº Inical,Nº Final] !");
const QString MensagemNumeroInteiroOS = QStringLiteral("Deve ser digitado um número inteiro!");

TCondicaoRelVendaOS CondicaoRelVendaOS(const TFaixaRelVendaOS& Faixa) {
  TCondicaoRelVendaOS c;
  // A complete date range wins over the numbers, which are then not even parsed. BETWEEN takes in
  // both end dates.
  if (Faixa.Inicio.isValid() && Faixa.Fim.isValid()) {
    c.Tipo = TTipoFaixaOS::Datas;
    c.Where = QStringLiteral("O.DATA BETWEEN :PINICIO AND :PFIM");
    c.Parametros = {{QStringLiteral("PINICIO"), Faixa.Inicio}, {QStringLiteral("PFIM"), Faixa.Fim}};
    if (Faixa.CdFunc) {
      c.Where += QStringLiteral(" AND O.CDFUNC = :PCDFUNC");
      c.Parametros.push_back({QStringLiteral("PCDFUNC"), Faixa.CdFunc});
    }
    return c;
  }
  const QString numeros[2] = {Faixa.NumInicial.trimmed(), Faixa.NumFinal.trimmed()};
  if (numeros[0].isEmpty() || numeros[1].isEmpty()) return c;
  int valores[2] = {0, 0};
  // toInt also fails on a value outside int, so 3000000000 is refused just like 12a. With 5 and
  // 12a the loop stops at i = 1, CampoInvalido is 1 and Where stays empty.
  for (int i = 0; i < 2; ++i) {
    bool ok = false;
    valores[i] = numeros[i].toInt(&ok);
    if (!ok) {
      c.Tipo = TTipoFaixaOS::NumeroInvalido;
      c.CampoInvalido = i;
      return c;
    }
  }
  c.Tipo = TTipoFaixaOS::Numeros;
  c.Where = QStringLiteral("O.CDORDEMSERVICO BETWEEN :PNUMINICIAL AND :PNUMFINAL");
  c.Parametros = {{QStringLiteral("PNUMINICIAL"), valores[0]}, {QStringLiteral("PNUMFINAL"), valores[1]}};
  return c;
}

// The left joins keep orders that lack a customer, employee or form of payment. The three bare
// keys that close the column list are what OrdenaListaRelVendaOS sorts by.
QString SqlListaRelVendaOS(const TCondicaoRelVendaOS& Condicao) {
  return QStringLiteral(
             "SELECT F.DESCRICAO, C.NOME AS CLIENTE, FU.NOME AS VENDEDOR, O.DATA, O.VALORCDESC,"
             " O.CDORDEMSERVICO AS NUMOS, O.JAIMPRESSONOTAGRANDE, O.JAIMPRESSONOTA, CAST('OS' AS VARCHAR(2)) AS TIPO,"
             " O.CDFORMAPAGDITO, O.CDCLIENTE, O.CDFUNC"
             " FROM ORDEMSERVICO O LEFT JOIN CLIENTE C ON C.CDCLIENTE = O.CDCLIENTE"
             " LEFT JOIN FUNCIONARIO FU ON FU.CDFUNC = O.CDFUNC"
             " LEFT JOIN FORMAPAG F ON F.CDFORMAPAG = O.CDFORMAPAGDITO WHERE ") +
         Condicao.Where + QStringLiteral(" ORDER BY O.DATA, O.CDORDEMSERVICO");
}

QString SqlTotaisFormaPagRelVendaOS(const TCondicaoRelVendaOS& Condicao) {
  // An order without a form of payment is in no line.
  return QStringLiteral(
             "SELECT F.DESCRICAO, SUM(O.VALORCDESC) AS \"SUM\" FROM ORDEMSERVICO O"
             " JOIN FORMAPAG F ON F.CDFORMAPAG = O.CDFORMAPAGDITO WHERE ") +
         Condicao.Where + QStringLiteral(" GROUP BY F.CDFORMAPAG, F.DESCRICAO ORDER BY F.DESCRICAO");
}

// COALESCE gives 0 when no order matches. Orders without a form of payment count here, so the
// result can differ from the sum of the lines per form.
QString SqlTotalGeralRelVendaOS(const TCondicaoRelVendaOS& Condicao) {
  return QStringLiteral("SELECT COALESCE(SUM(O.VALORCDESC), 0) FROM ORDEMSERVICO O WHERE ") + Condicao.Where;
}

void AbreComCondicaoRelVendaOS(plat::ClientDataSet& DataSet, const QString& Sql, const TCondicaoRelVendaOS& Condicao) {
  DataSet.Close();
  // Drops the order a column click left behind, so that the ORDER BY of the new query decides.
  DataSet.SetIndexFieldNames(QString());
  DataSet.SetCommandText(Sql);
  for (const auto& [nome, valor] : Condicao.Parametros) DataSet.ParamByName(nome) = valor;
  DataSet.Open();
}

QString TotalGeralRelVendaOS(plat::Connection& Conexao, const TCondicaoRelVendaOS& Condicao) {
  plat::Params p;
  for (const auto& [nome, valor] : Condicao.Parametros) p.push_back({nome.toStdString(), valor});
  const plat::Decimal total = Conexao.scalar(SqlTotalGeralRelVendaOS(Condicao).toStdString(), p).asDecimal();
  return QStringLiteral("R$ ") + plat::FormatValue(plat::Value(total), QStringLiteral("#,##0.00"));
}

bool OrdenaListaRelVendaOS(plat::ClientDataSet& Lista, const QString& Campo) {
  plat::Field* f = Lista.FindField(Campo);
  if (!f) return false;
  if (f->IsCalculated()) {
    plat::ShowWarning(MensagemColunaNaoOrdenavel);
    return false;
  }
  // The names the list shows for a key order by that key.
  static const std::pair<const char*, const char*> chaves[] = {
      {"DESCRICAO", "CDFORMAPAGDITO"}, {"CLIENTE", "CDCLIENTE"}, {"VENDEDOR", "CDFUNC"}};
  // A click on CLIENTE sorts by CDCLIENTE, so customers come in order of their code, not
  // alphabetically.
  QString ordem = Campo;
  for (const auto& [nome, chave] : chaves)
    if (Campo.compare(QLatin1String(nome), Qt::CaseInsensitive) == 0) ordem = QString::fromLatin1(chave);
  Lista.SetIndexFieldNames(ordem);
  return true;
}
