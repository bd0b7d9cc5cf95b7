/*
 * Reads one day of one credit account from the database and lays it out for printing.
 * LeDadosCaixaGeralRecurso runs the queries and fills a TDadosCaixaGeral; the form class then owns
 * that data with the names and the print time, so Documento needs no connection. Preview builds
 * the document afresh and hands it to the shared financial preview.
 */
#include "norvane/receivables/UImpCaixaGeralRecurso.h"

#include "norvane/receivables/U_ImpressaoFinanceiro.h"
#include "platform/db/Connection.h"

TDadosCaixaGeral LeDadosCaixaGeralRecurso(plat::Connection& Conexao, const QDate& Data, int NumContaCred) {
  TDadosCaixaGeral d;
  d.Data = Data;
  // An invalid date ends the read before a query runs; the result then carries Data and otherwise
  // its defaults.
  if (!Data.isValid()) return d;
  const plat::Params p{{"PDATA", Data}, {"PNUMCONTACRED", NumContaCred}};
  for (const plat::Record& r : Conexao.query(
           "select * from MOVIMENTO where DTMOVIMENTO = :PDATA AND NUMCONTACRED = :PNUMCONTACRED ORDER BY CDMOVIMENTO", p))
    d.Lancamentos.push_back(
        {r["DTMOVIMENTO"].asDate(), r["DESCRICAO"].asString(), r["VALOR"].asDecimal(), r["TIPO"].asString()});
  // The totals come from the stored balance row of exactly this day, not from adding up
  // Lancamentos. Without such a row the three fields keep their defaults, even if entries were
  // found.
  if (const auto s = Conexao.queryOne(
          "SELECT TOTCREDITO, TOTDEBITO, SALDOATUAL FROM SALDOCONTA_CREDITO WHERE DTSALDO = :PDATA AND NUMCONTACRED ="
          " :PNUMCONTACRED",
          p)) {
    d.TotCredito = (*s)["TOTCREDITO"].asDecimal();
    d.TotDebito = (*s)["TOTDEBITO"].asDecimal();
    d.SaldoAtual = (*s)["SALDOATUAL"].asDecimal();
  }
  // The strict < keeps the day itself out: with rows on 1, 3 and 5 March and Data on 5 March, the
  // balance of 3 March is taken.
  d.SaldoAnterior = Conexao
                        .scalar("SELECT FIRST 1 SALDOATUAL FROM SALDOCONTA_CREDITO WHERE NUMCONTACRED = :PNUMCONTACRED"
                                " AND DTSALDO < :PDATA ORDER BY NUMCONTACRED DESC, DTSALDO DESC",
                                p)
                        .asDecimal();
  return d;
}

TFrmImpCaixaGeralRecurso::TFrmImpCaixaGeralRecurso(TDadosCaixaGeral Dados, QString NomeRecurso, QString RazaoSocial,
                                                   QDateTime Impressao)
    : dados_(std::move(Dados)),
      recurso_(std::move(NomeRecurso)),
      razao_(std::move(RazaoSocial)),
      impressao_(std::move(Impressao)) {}

plat::LayoutDocument TFrmImpCaixaGeralRecurso::Documento() const {
  TFolhaRelatorio f(QStringLiteral("Relatório Gastos do Recurso"));
  const plat::LayoutFont normal = TFolhaRelatorio::Fonte(9);
  const plat::LayoutFont negrito = TFolhaRelatorio::Fonte(9, true);
  const double w = f.Largura();
  const TColunasCaixaGeral colunas = ColunasCaixaGeral(w);
  // Captures this method's locals by reference, so the callback is valid only while Documento
  // runs. It is set before LinhasCaixaGeral writes the first row.
  f.Cabecalho = [&](TFolhaRelatorio& p) {
    p.Centro(razao_, TFolhaRelatorio::Fonte(12, true), 8);
    p.Centro(QStringLiteral("RELATÓRIO GASTOS DO RECURSO ") + recurso_, TFolhaRelatorio::Fonte(11, true), 7);
    p.Linha({{{0, 60}, QStringLiteral("Data de Impressão ") + impressao_.date().toString(QStringLiteral("dd/MM/yyyy"))},
             {{w - 60, 60, plat::HAlign::Right},
              QStringLiteral("Horário ") + impressao_.time().toString(QStringLiteral("HH:mm:ss"))}},
            normal, 6);
    TitulosCaixaGeral(p, colunas);
  };
  LinhasCaixaGeral(f, colunas, dados_.Lancamentos);
  f.Regua();
  f.Valor(QStringLiteral("SALDO ANTERIOR"), Reais(dados_.SaldoAnterior), negrito, {}, true);
  f.Valor(QStringLiteral("TOTAL RECEBIMENTOS"), Reais(dados_.TotCredito), negrito, {}, true);
  f.Valor(QStringLiteral("TOTAL PAGAMENTOS"), Reais(dados_.TotDebito), negrito, {}, true);
  f.Valor(QStringLiteral("SALDO ATUAL"), Reais(dados_.SaldoAtual), negrito, {}, true);
  // f is not used after this, so its document can be moved out.
  return std::move(f.Documento());
}

void TFrmImpCaixaGeralRecurso::Preview() const {
  MostraRelatorioFinanceiro(QStringLiteral("TFrmImpCaixaGeralRecurso"), Documento());
}
