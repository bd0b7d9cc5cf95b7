#include "norvane/receivables/U_ContasReceberPorCliente.h"

#include "norvane/receivables/U_Recebimento.h"
#include "platform/db/Connection.h"

using plat::Decimal;

// The conditions other than the customer's key are written so that no index serves them: a
// customer's rows are reached through its key alone, and an index on a flag or a date (PAGO,
// COMPENSADO, LANCADO, CDFATURA null, DTNOTA ...) combined with it would read that index whole for
// every customer.
const QString CondicaoNotasSemFatura = QStringLiteral(" AND N.CDFATURA + 0 IS NULL");
const QString CondicaoDuplicatasAPrazo = QStringLiteral(" AND COALESCE(D.DPL_PEDIDO_A_VISTA, '') <> 'S'");
const QString CondicaoCartoesCredito = QStringLiteral(" AND P.CREDITODEBITO = 'C'");
const QString CondicaoClientesPorNome = QStringLiteral("(C.NOME LIKE :PNOME OR C.NOMEFANTASIA LIKE :PNOME)");

namespace {

// The condition of a kind: unpaid, paid, or the interval on its date column.
QString Condicao(const TCondicoesReceber& c, const QString& NaoPagas, const QString& Pagas, const QString& Data) {
  switch (c.Situacao) {
    case TSituacaoReceber::NaoPagas: return QStringLiteral(" AND ") + NaoPagas;
    case TSituacaoReceber::Pagas: return QStringLiteral(" AND ") + Pagas;
    case TSituacaoReceber::Todas:
      if (!c.PorIntervalo()) return {};
      return QStringLiteral(" AND %1 + 0 >= :PDTINICIO AND %1 + 0 <= :PDTFIM").arg(Data);
  }
  return {};
}

}  // namespace

QString TCondicoesReceber::CampoSoma() const {
  return Situacao == TSituacaoReceber::NaoPagas ? QStringLiteral("FALTA") : QStringLiteral("VALOR");
}

QString TCondicoesReceber::Notas() const {
  return Condicao(*this, QStringLiteral("COALESCE(N.PAGO, '') <> 'S'"), QStringLiteral("COALESCE(N.PAGO, '') = 'S'"),
                  QStringLiteral("N.DTNOTA"));
}

QString TCondicoesReceber::Duplicatas() const {
  return Condicao(*this, QStringLiteral("COALESCE(D.PAGO, 'N') = 'N'"), QStringLiteral("COALESCE(D.PAGO, 'N') = 'S'"),
                  QStringLiteral("D.DTVENCIMENTO"));
}

QString TCondicoesReceber::Cheques() const {
  return Condicao(*this, QStringLiteral("COALESCE(CH.COMPENSADO, '') = 'N'"), QStringLiteral("COALESCE(CH.COMPENSADO, '') = 'S'"),
                  QStringLiteral("CH.DATAVENCIMENTO"));
}

QString TCondicoesReceber::Cartoes() const {
  return Condicao(*this, QStringLiteral("COALESCE(PC.LANCADO, '') = 'N'"), QStringLiteral("COALESCE(PC.LANCADO, '') = 'S'"),
                  QStringLiteral("PC.DTVENCIMENTO"));
}

plat::Params TCondicoesReceber::Parametros() const {
  if (!PorIntervalo()) return {};
  return {{"PDTINICIO", Inicio}, {"PDTFIM", Fim}};
}

QString ParametroNomeCliente(const QString& Texto) { return Texto.toUpper() + QLatin1Char('%'); }

std::vector<QString> SqlTotaisPorCliente(const TCondicoesReceber& c) {
  // Each statement is led by the matching customers and reaches their rows through the customer's
  // (and the bill's, the card payment's) key, so a search of a few customers reads only their rows.
  // The outer joins keep that order (a customer without rows gives a null total); the card
  // payments, which have no index by customer, lead their own statement and meet the customer by
  // its key.
  const QString soma = c.CampoSoma();
  const QString clientes = QStringLiteral("SELECT C.CDCLIENTE, SUM(%1) AS TOTAL FROM CLIENTE C ");
  const QString onde = QStringLiteral(" WHERE ") + CondicaoClientesPorNome + QStringLiteral(" GROUP BY C.CDCLIENTE");
  return {
      clientes.arg("N." + soma) + QStringLiteral("LEFT JOIN NOTA N ON N.CDCLIENTE = C.CDCLIENTE") +
          CondicaoNotasSemFatura + c.Notas() + onde,
      clientes.arg("D." + soma) +
          QStringLiteral("LEFT JOIN FATURA F ON F.CDCLIENTE = C.CDCLIENTE LEFT JOIN DUPLICATADAFATURA D ON D.CDFATURA = F.CDFATURA") +
          CondicaoDuplicatasAPrazo + c.Duplicatas() + onde,
      clientes.arg("CH.VALOR") + QStringLiteral("LEFT JOIN CHEQUE CH ON CH.CDCLIENTE = C.CDCLIENTE") + c.Cheques() + onde,
      QStringLiteral("SELECT C.CDCLIENTE, SUM(PC.VALOR) AS TOTAL FROM PAGAMENTOSACARTAO P"
                     " JOIN CLIENTE C ON C.CDCLIENTE = P.CDCLIENTE"
                     " LEFT JOIN PARCELASCARTAO PC ON PC.CDPAGAMENTOACARTAO = P.CDPAGAMENTOACARTAO") +
          c.Cartoes() + QStringLiteral(" WHERE ") + CondicaoClientesPorNome + CondicaoCartoesCredito +
          QStringLiteral(" GROUP BY C.CDCLIENTE"),
  };
}

Decimal TTotaisReceber::De(const TTotalPorCliente& Mapa, int CdCliente) {
  const auto i = Mapa.find(CdCliente);
  return i == Mapa.end() ? Decimal() : i->second;
}

TTotaisReceber TotaisPorCliente(plat::Connection& Conexao, const QString& ParametroNome, const TCondicoesReceber& c) {
  plat::Params p = c.Parametros();
  p.push_back({"PNOME", ParametroNome});
  const std::vector<QString> sql = SqlTotaisPorCliente(c);
  TTotaisReceber t;
  TTotalPorCliente* mapas[] = {&t.Pedido, &t.Duplicata, &t.Cheque, &t.Cartao};
  Decimal* totais[] = {&t.TotalPedido, &t.TotalDuplicata, &t.TotalCheque, &t.TotalCartao};
  for (std::size_t k = 0; k < sql.size(); ++k) {
    plat::Statement st = Conexao.prepare(sql[k].toStdString());
    st.set(p);
    plat::ResultSet rs = st.open();
    while (rs.next()) {
      const Decimal v = rs[1].asDecimal();
      (*mapas[k])[int(rs[0].asInt())] = v;
      *totais[k] += v;
    }
  }
  return t;
}

Decimal JurosDuplicata(const Decimal& TaxaMensal, const QDate& DataJuros, const QDate& Vencimento,
                       const QDate& DtCalcJuros, const Decimal& Falta) {
  TConfigRecebimento config;
  config.JurosAutomatico = true;
  config.TaxaJuros = TaxaMensal;
  TItemRecebimento item;
  item.Tipo = 'F';
  item.DtVencimento = Vencimento;
  item.E.Falta = Falta;
  item.E.DtCalcJuros = DtCalcJuros;
  return JurosAutomaticoItem(config, item, DataJuros);
}

std::unordered_map<int, TSomaDuplicatas> JurosPorCliente(plat::Connection& Conexao, const QString& ParametroNome,
                                                         const Decimal& TaxaMensal, const QDate& DataJuros) {
  TCondicoesReceber naoPagas;
  const QString sql = QStringLiteral(
                          "SELECT F.CDCLIENTE, D.FALTA, D.DTVENCIMENTO, D.DTCALCJUROS, D.DESPCARTORIO, D.OUTRASDESPAS"
                          " FROM CLIENTE C LEFT JOIN FATURA F ON F.CDCLIENTE = C.CDCLIENTE"
                          " JOIN DUPLICATADAFATURA D ON D.CDFATURA = F.CDFATURA") +
                      CondicaoDuplicatasAPrazo + naoPagas.Duplicatas() + QStringLiteral(" WHERE ") +
                      CondicaoClientesPorNome;
  plat::Statement st = Conexao.prepare(sql.toStdString());
  st.set("PNOME", ParametroNome);
  plat::ResultSet rs = st.open();
  std::unordered_map<int, TSomaDuplicatas> somas;
  while (rs.next()) {
    const Decimal falta = rs[1].asDecimal();
    somas[int(rs[0].asInt())].Soma(
        JurosDuplicata(TaxaMensal, DataJuros, rs[2].asDate(), rs[3].asDate(), falta), rs[4].asDecimal(),
        rs[5].asDecimal(), falta);
  }
  return somas;
}

Decimal TotalDuplicatasAtrasadas(plat::Connection& Conexao, int CdCliente, const QDate& Data) {
  // Led by the customer's bills: the join does not go through the bills' key.
  return Conexao
      .scalar(("SELECT SUM(D.FALTA) FROM DUPLICATADAFATURA D JOIN FATURA F ON F.CDFATURA + 0 = D.CDFATURA"
               " WHERE F.CDCLIENTE = :PCDCLIENTE AND D.DTVENCIMENTO + 0 <= :PDATA AND COALESCE(D.PAGO, '') <> 'S'" +
               CondicaoDuplicatasAPrazo)
                  .toStdString(),
              {{"PCDCLIENTE", CdCliente}, {"PDATA", Data}})
      .asDecimal();
}

Decimal TotalPedidosAtrasados(plat::Connection& Conexao, int CdCliente, const QDate& Data) {
  return Conexao
      .scalar(("SELECT SUM(N.FALTA) FROM NOTA N WHERE N.CDCLIENTE = :PCDCLIENTE AND N.DTVENCIMENTO + 0 <= :PDATA"
               " AND COALESCE(N.PAGO, '') <> 'S'" +
               CondicaoNotasSemFatura)
                  .toStdString(),
              {{"PCDCLIENTE", CdCliente}, {"PDATA", Data}})
      .asDecimal();
}
