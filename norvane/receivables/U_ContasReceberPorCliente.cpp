#include "norvane/receivables/U_ContasReceberPorCliente.h"

#include "norvane/receivables/U_Recebimento.h"
#include "platform/db/Connection.h"

using plat::Decimal;

const QString CondicaoNotasSemFatura = QStringLiteral(" AND N.CDFATURA IS NULL");
const QString CondicaoDuplicatasAPrazo = QStringLiteral(" AND (D.DPL_PEDIDO_A_VISTA <> 'S' OR D.DPL_PEDIDO_A_VISTA IS NULL)");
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
      return QStringLiteral(" AND %1 >= :PDTINICIO AND %1 <= :PDTFIM").arg(Data);
  }
  return {};
}

}  // namespace

QString TCondicoesReceber::CampoSoma() const {
  return Situacao == TSituacaoReceber::NaoPagas ? QStringLiteral("FALTA") : QStringLiteral("VALOR");
}

QString TCondicoesReceber::Notas() const {
  return Condicao(*this, QStringLiteral("(N.PAGO <> 'S' OR N.PAGO IS NULL)"), QStringLiteral("N.PAGO = 'S'"),
                  QStringLiteral("N.DTNOTA"));
}

QString TCondicoesReceber::Duplicatas() const {
  return Condicao(*this, QStringLiteral("(D.PAGO = 'N' OR D.PAGO IS NULL)"), QStringLiteral("D.PAGO = 'S'"),
                  QStringLiteral("D.DTVENCIMENTO"));
}

QString TCondicoesReceber::Cheques() const {
  return Condicao(*this, QStringLiteral("CH.COMPENSADO = 'N'"), QStringLiteral("CH.COMPENSADO = 'S'"),
                  QStringLiteral("CH.DATAVENCIMENTO"));
}

QString TCondicoesReceber::Cartoes() const {
  return Condicao(*this, QStringLiteral("PC.LANCADO = 'N'"), QStringLiteral("PC.LANCADO = 'S'"),
                  QStringLiteral("PC.DTVENCIMENTO"));
}

plat::Params TCondicoesReceber::Parametros() const {
  if (!PorIntervalo()) return {};
  return {{"PDTINICIO", Inicio}, {"PDTFIM", Fim}};
}

QString ParametroNomeCliente(const QString& Texto) { return Texto.toUpper() + QLatin1Char('%'); }

std::vector<QString> SqlTotaisPorCliente(const TCondicoesReceber& c) {
  const QString soma = c.CampoSoma();
  const QString nome = QStringLiteral(" JOIN CLIENTE C ON C.CDCLIENTE = %1 WHERE ") + CondicaoClientesPorNome;
  return {
      QStringLiteral("SELECT N.CDCLIENTE, SUM(N.%1) AS TOTAL FROM NOTA N").arg(soma) + nome.arg("N.CDCLIENTE") +
          CondicaoNotasSemFatura + c.Notas() + QStringLiteral(" GROUP BY N.CDCLIENTE"),
      QStringLiteral("SELECT F.CDCLIENTE, SUM(D.%1) AS TOTAL FROM DUPLICATADAFATURA D JOIN FATURA F ON F.CDFATURA = D.CDFATURA")
              .arg(soma) +
          nome.arg("F.CDCLIENTE") + CondicaoDuplicatasAPrazo + c.Duplicatas() + QStringLiteral(" GROUP BY F.CDCLIENTE"),
      QStringLiteral("SELECT CH.CDCLIENTE, SUM(CH.VALOR) AS TOTAL FROM CHEQUE CH") + nome.arg("CH.CDCLIENTE") + c.Cheques() +
          QStringLiteral(" GROUP BY CH.CDCLIENTE"),
      QStringLiteral("SELECT P.CDCLIENTE, SUM(PC.VALOR) AS TOTAL FROM PARCELASCARTAO PC JOIN PAGAMENTOSACARTAO P"
                     " ON P.CDPAGAMENTOACARTAO = PC.CDPAGAMENTOACARTAO") +
          nome.arg("P.CDCLIENTE") + CondicaoCartoesCredito + c.Cartoes() + QStringLiteral(" GROUP BY P.CDCLIENTE"),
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
                          " FROM DUPLICATADAFATURA D JOIN FATURA F ON F.CDFATURA = D.CDFATURA"
                          " JOIN CLIENTE C ON C.CDCLIENTE = F.CDCLIENTE WHERE ") +
                      CondicaoClientesPorNome + CondicaoDuplicatasAPrazo + naoPagas.Duplicatas();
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
               " WHERE F.CDCLIENTE = :PCDCLIENTE AND D.DTVENCIMENTO <= :PDATA AND (D.PAGO <> 'S' OR D.PAGO IS NULL)" +
               CondicaoDuplicatasAPrazo)
                  .toStdString(),
              {{"PCDCLIENTE", CdCliente}, {"PDATA", Data}})
      .asDecimal();
}

Decimal TotalPedidosAtrasados(plat::Connection& Conexao, int CdCliente, const QDate& Data) {
  return Conexao
      .scalar(("SELECT SUM(N.FALTA) FROM NOTA N WHERE N.CDCLIENTE = :PCDCLIENTE AND N.DTVENCIMENTO <= :PDATA"
               " AND (N.PAGO <> 'S' OR N.PAGO IS NULL)" +
               CondicaoNotasSemFatura)
                  .toStdString(),
              {{"PCDCLIENTE", CdCliente}, {"PDATA", Data}})
      .asDecimal();
}
