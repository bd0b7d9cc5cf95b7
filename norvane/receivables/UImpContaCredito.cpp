/*
 * Collects the movements of one credit account over a period and prints them as a landscape
 * letter-size report. LeDadosContaCredito does the database work in one pass, adding up the totals
 * while it reads the rows and then looking up two stored balances. The form class owns the
 * finished result, so Documento only formats it and can run without a connection.
 */
#include "norvane/receivables/UImpContaCredito.h"

#include "norvane/receivables/U_ImpressaoFinanceiro.h"
#include "platform/db/Connection.h"

TDadosContaCredito LeDadosContaCredito(plat::Connection& Conexao, int NumContaCred, const QDate& Inicial,
                                       const QDate& Final) {
  TDadosContaCredito d;
  d.NumContaCred = NumContaCred;
  d.Inicial = Inicial;
  d.Final = Final;
  d.NomeConta = Conexao.scalar("SELECT NOME FROM CONTA_CREDITO WHERE NUMCONTACRED = :C", {{"C", NumContaCred}}).asString();
  const plat::Params p{{"C", NumContaCred}, {"I", Inicial}, {"F", Final}};
  for (const plat::Record& r : Conexao.query(
           "SELECT M.DTMOVIMENTO, C.NOME AS CONTA, M.DESCRICAO, M.VALOR, M.TIPO FROM MOVIMENTO M"
           " LEFT JOIN CONTA C ON C.NUMCONTA = M.NUMCONTA"
           " WHERE M.NUMCONTACRED = :C AND M.DTMOVIMENTO BETWEEN :I AND :F"
           " ORDER BY M.DTMOVIMENTO DESC, M.CDMOVIMENTO DESC",
           p)) {
    // Tipo is trimmed so that a value padded with blanks still matches the one-letter tests below.
    TMovimentoRecurso m{r["DTMOVIMENTO"].asDate(), r["CONTA"].asString(), r["DESCRICAO"].asString(),
                        r["VALOR"].asDecimal(), r["TIPO"].asString().trimmed()};
    // Entries C 100, C 50 and D 30 give Creditos 150 and Debitos 30. An entry of another type is
    // still listed but counts in neither total.
    if (m.Tipo == QLatin1String("C")) d.Creditos += m.Valor;
    if (m.Tipo == QLatin1String("D")) d.Debitos += m.Valor;
    d.Movimentos.push_back(std::move(m));
  }
  // Keeps a missing row apart from a balance of zero: nullopt prints as blank, zero as an amount.
  const auto saldo = [&](const char* sql, const QDate& Data) -> std::optional<plat::Decimal> {
    const plat::Value v = Conexao.scalar(sql, {{"C", NumContaCred}, {"D", Data}});
    if (v.isNull()) return std::nullopt;
    return v.asDecimal();
  };
  // The previous balance uses < Inicial and the closing one <= Final. For 1 to 31 March with rows
  // on 28 February and 20 March, they come from 28 February and 20 March.
  d.SaldoAnterior = saldo(
      "SELECT FIRST 1 SALDOATUAL FROM SALDOCONTA_CREDITO WHERE NUMCONTACRED = :C AND DTSALDO < :D ORDER BY DTSALDO DESC",
      Inicial);
  d.SaldoAtual = saldo(
      "SELECT FIRST 1 SALDOATUAL FROM SALDOCONTA_CREDITO WHERE NUMCONTACRED = :C AND DTSALDO <= :D ORDER BY DTSALDO DESC",
      Final);
  return d;
}

TFrmImpContaCredito::TFrmImpContaCredito(TDadosContaCredito Dados, QString RazaoSocial, QDateTime Impressao)
    : dados_(std::move(Dados)), razao_(std::move(RazaoSocial)), impressao_(std::move(Impressao)) {}

plat::LayoutDocument TFrmImpContaCredito::Documento() const {
  TFolhaRelatorio f(QStringLiteral("Relatório de Movimentos por Conta"), plat::PageSetup::letter(plat::Orientation::Landscape));
  const plat::LayoutFont normal = TFolhaRelatorio::Fonte(9);
  const plat::LayoutFont negrito = TFolhaRelatorio::Fonte(9, true);
  const double w = f.Largura();
  const auto data = [](const QDate& d) { return d.toString(QStringLiteral("dd/MM/yyyy")); };
  const auto saldo = [](const std::optional<plat::Decimal>& s) { return s ? Reais(*s) : QString(); };
  // The description takes what the fixed columns leave. With w = 250 it runs from 85 to 200, the
  // value from 200 to 235 and the type from 238 to 250.
  const TColunaFolha cData{0, 25}, cRecurso{25, 60}, cDescricao{85, w - 135}, cValor{w - 50, 35, plat::HAlign::Right},
      cTipo{w - 12, 12};
  // The opening balance and column titles belong to the page header, not to the body. The callback
  // refers to locals of this method and must not be kept beyond it.
  f.Cabecalho = [&](TFolhaRelatorio& p) {
    p.Linha({{{0, 70}, QStringLiteral("Data de Impressão ") + data(impressao_.date())},
             {{w - 70, 70, plat::HAlign::Right}, QStringLiteral("Horário ") + impressao_.time().toString("HH:mm:ss")}},
            normal, 6);
    p.Centro(razao_, TFolhaRelatorio::Fonte(12, true), 8);
    p.Centro(dados_.NomeConta, TFolhaRelatorio::Fonte(11, true), 7);
    p.Centro(QStringLiteral("PERIODO  DE ") + data(dados_.Inicial) + QStringLiteral(" A ") + data(dados_.Final), normal);
    p.Linha({{{0, w}, QStringLiteral("SALDO ANTERIOR: ") + saldo(dados_.SaldoAnterior)}}, negrito, 6);
    p.Linha({{cData, QStringLiteral("DATA")},
             {cRecurso, QStringLiteral("RECURSO")},
             {cDescricao, QStringLiteral("DESCRIÇÃO")},
             {cValor, QStringLiteral("VALOR")},
             {cTipo, QStringLiteral("TIPO")}},
            negrito);
    p.Regua(1);
  };
  for (const TMovimentoRecurso& m : dados_.Movimentos)
    f.Linha({{cData, data(m.Data)}, {cRecurso, m.Conta}, {cDescricao, m.Descricao}, {cValor, Valor2(m.Valor)}, {cTipo, m.Tipo}},
            normal);
  f.Regua();
  f.Valor(QStringLiteral("TOTAL DE CRÉDITOS:"), Reais(dados_.Creditos), negrito);
  f.Valor(QStringLiteral("TOTAL DE DÉBITOS:"), Reais(dados_.Debitos), negrito);
  f.Valor(QStringLiteral("SALDO ATUAL:"), saldo(dados_.SaldoAtual), negrito);
  return std::move(f.Documento());
}
