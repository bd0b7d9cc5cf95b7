/*
 * Reads one cash-book day from the database and prints its entries and balances. ImprimeCaixaGeral
 * drives it: LeDadosCaixaGeral gathers everything first, and only a day with entries goes on to
 * TFrmImpCaixaGeral and the preview. The table is split into columns, titles and rows so that
 * other day reports can draw the same one. Titles and rows must get the same TColunasCaixaGeral,
 * or they would not line up.
 */
#include "norvane/receivables/UImpCaixaGeral.h"

#include "norvane/receivables/UImpAbreFechaCaixa.h"
#include "norvane/receivables/U_ImpressaoFinanceiro.h"
#include "platform/db/Connection.h"
#include "platform/sys/Clock.h"
#include "platform/ui/Dialogs.h"

TDadosCaixaGeral LeDadosCaixaGeral(plat::Connection& Conexao, const QDate& Data) {
  TDadosCaixaGeral d;
  d.Data = Data;
  // CDMOVIMENTO sets the order of the printed rows, as all of them share one date.
  for (const plat::Record& r : Conexao.query(
           "SELECT DTMOVIMENTO, DESCRICAO, VALOR, TIPO FROM MOVIMENTO WHERE DTMOVIMENTO = :PDATA ORDER BY CDMOVIMENTO",
           {{"PDATA", Data}}))
    d.Lancamentos.push_back(
        {r["DTMOVIMENTO"].asDate(), r["DESCRICAO"].asString(), r["VALOR"].asDecimal(), r["TIPO"].asString()});
  // A day without a SALDOCAIXA row is no error: the three figures keep their initial values.
  if (const auto s = Conexao.queryOne("SELECT TOTCREDITO, TOTDEBITO, SALDOATUAL FROM SALDOCAIXA WHERE DTSALDO = :PDATA",
                                      {{"PDATA", Data}})) {
    d.TotCredito = (*s)["TOTCREDITO"].asDecimal();
    d.TotDebito = (*s)["TOTDEBITO"].asDecimal();
    d.SaldoAtual = (*s)["SALDOATUAL"].asDecimal();
  }
  // Takes the latest earlier row, not the day before. With rows for 1 and 5 March, a report for 7
  // March starts from the balance of the 5th.
  d.SaldoAnterior = Conexao
                        .scalar("SELECT SALDOATUAL FROM SALDOCAIXA WHERE DTSALDO = (SELECT MAX(DTSALDO) FROM SALDOCAIXA"
                                " WHERE DTSALDO < :PDATA)",
                                {{"PDATA", Data}})
                        .asDecimal();
  return d;
}

// Each column is a left position and a width, counted from the page width. With w = 190, DATA
// covers 0 to 25, HISTÓRICO 27 to 127, VALOR 128 to 158 and SITUAÇÃO 165 to 190. HISTÓRICO takes
// up any change in width; the others keep theirs.
TColunasCaixaGeral ColunasCaixaGeral(double w) {
  return {{0, 25}, {27, w - 90}, {w - 62, 30, plat::HAlign::Right}, {w - 25, 25, plat::HAlign::Center}};
}

void TitulosCaixaGeral(TFolhaRelatorio& Folha, const TColunasCaixaGeral& c) {
  Folha.Linha({{c.Data, QStringLiteral("DATA")},
               {c.Historico, QStringLiteral("HISTÓRICO")},
               {c.Valor, QStringLiteral("VALOR")},
               {c.Situacao, QStringLiteral("SITUAÇÃO")}},
              TFolhaRelatorio::Fonte(9, true));
  Folha.Regua();
}

void LinhasCaixaGeral(TFolhaRelatorio& Folha, const TColunasCaixaGeral& c, const std::vector<TLinhaCaixaGeral>& Lancamentos) {
  for (const TLinhaCaixaGeral& l : Lancamentos)
    Folha.Linha({{c.Data, l.DTMOVIMENTO.toString(QStringLiteral("dd/MM/yyyy"))},
                 {c.Historico, l.DESCRICAO},
                 {c.Valor, Valor2(l.VALOR)},
                 {c.Situacao, l.TIPO}},
                TFolhaRelatorio::Fonte(9));
}

TFrmImpCaixaGeral::TFrmImpCaixaGeral(TDadosCaixaGeral Dados, QString RazaoSocial, QDateTime Impressao)
    : dados_(std::move(Dados)), razao_(std::move(RazaoSocial)), impressao_(std::move(Impressao)) {}

plat::LayoutDocument TFrmImpCaixaGeral::Documento() const {
  TFolhaRelatorio f(QStringLiteral("Relatório Diário do Caixa"));
  const plat::LayoutFont negrito = TFolhaRelatorio::Fonte(9, true);
  const double w = f.Largura();
  const TColunasCaixaGeral colunas = ColunasCaixaGeral(w);
  // Set before the first row is written, so the header is in place when the page starts. It
  // captures the local fonts, width and columns by reference, so it may only be called while this
  // method runs.
  f.Cabecalho = [&](TFolhaRelatorio& p) {
    p.Centro(razao_, TFolhaRelatorio::Fonte(12, true), 8);
    p.Linha({{{0, 50}, QStringLiteral("Horário ") + impressao_.time().toString(QStringLiteral("HH:mm:ss"))},
             {{50, w - 100, plat::HAlign::Center}, QStringLiteral("RELATÓRIO DIARIO DO CAIXA")},
             {{w - 60, 60, plat::HAlign::Right},
              QStringLiteral("Data de Impressão ") + impressao_.date().toString(QStringLiteral("dd/MM/yyyy"))}},
            negrito, 7);
    TitulosCaixaGeral(p, colunas);
  };
  LinhasCaixaGeral(f, colunas, dados_.Lancamentos);
  f.Regua();
  // The day's result is worked out here: credits of 500.00 and debits of 120.00 give 380.00.
  // "SALDO GERAL ATUAL", in contrast, is the stored SALDOATUAL and is not added up from the lines
  // above it.
  const plat::Decimal doDia = dados_.TotCredito - dados_.TotDebito;
  f.Valor(QStringLiteral("TOTAL RECEBIMENTOS"), Reais(dados_.TotCredito), negrito, {}, true);
  f.Valor(QStringLiteral("TOTAL PAGAMENTOS"), Reais(dados_.TotDebito), negrito, {}, true);
  f.Valor(QStringLiteral("SALDO DO DIA"), Reais(doDia), negrito, {}, true);
  f.Espaco(3);
  f.Valor(QStringLiteral("SALDO ANTERIOR"), Reais(dados_.SaldoAnterior), negrito, {}, true);
  f.Valor(QStringLiteral("SALDO DO DIA"), Reais(doDia), negrito, {}, true);
  f.Valor(QStringLiteral("SALDO GERAL ATUAL"), Reais(dados_.SaldoAtual), negrito, {}, true);
  return std::move(f.Documento());
}

void TFrmImpCaixaGeral::Preview() const { MostraRelatorioFinanceiro(QStringLiteral("TFrmImpCaixaGeral"), Documento()); }

void ImprimeCaixaGeral(plat::Connection& Conexao, const QDate& Data) {
  TDadosCaixaGeral dados = LeDadosCaixaGeral(Conexao, Data);
  // The entries alone decide: a day that has a SALDOCAIXA row but no movement gets the message and
  // no report.
  if (dados.Lancamentos.empty()) {
    plat::ShowInformation(QStringLiteral("Não Existe dados para serem impressos !!"));
    return;
  }
  TFrmImpCaixaGeral(std::move(dados), RazaoSocialEmpresa(Conexao), plat::Clock::Now()).Preview();
}
