#pragma once
// "RELATÓRIO DIARIO DO CAIXA": the entries of one cash-book day with the day's totals, the
// previous balance and the balance at the end of the day.
#include <QDate>
#include <QDateTime>
#include <QString>
#include <vector>

#include "platform/data/Decimal.h"
#include "norvane/receivables/U_ImpressaoFinanceiro.h"
#include "platform/print/LayoutDocument.h"

namespace plat {
class Connection;
}

struct TLinhaCaixaGeral {
  QDate DTMOVIMENTO;
  QString DESCRICAO;
  plat::Decimal VALOR;
  QString TIPO;
};

// The entries' table of a cash-book day, shared by the day reports: the columns DATA, HISTÓRICO,
// VALOR and SITUAÇÃO across the page width, their titles (drawn in the page header) and the rows.
struct TColunasCaixaGeral {
  TColunaFolha Data, Historico, Valor, Situacao;
};
TColunasCaixaGeral ColunasCaixaGeral(double Largura);
void TitulosCaixaGeral(TFolhaRelatorio& Folha, const TColunasCaixaGeral& Colunas);
void LinhasCaixaGeral(TFolhaRelatorio& Folha, const TColunasCaixaGeral& Colunas,
                      const std::vector<TLinhaCaixaGeral>& Lancamentos);

struct TDadosCaixaGeral {
  QDate Data;
  std::vector<TLinhaCaixaGeral> Lancamentos;
  plat::Decimal TotCredito, TotDebito, SaldoAtual, SaldoAnterior;
};

// The day's entries (tb_imprimir), its SALDOCAIXA row and the SALDOATUAL of the latest row before
// it (0 when none).
TDadosCaixaGeral LeDadosCaixaGeral(plat::Connection& Conexao, const QDate& Data);

class TFrmImpCaixaGeral {
 public:
  TFrmImpCaixaGeral(TDadosCaixaGeral Dados, QString RazaoSocial, QDateTime Impressao);
  plat::LayoutDocument Documento() const;
  void Preview() const;

 private:
  TDadosCaixaGeral dados_;
  QString razao_;
  QDateTime impressao_;
};

// "Imprimir" of the cash book: the day's report, or "Não Existe dados para serem impressos !!"
// when the day has no entry.
void ImprimeCaixaGeral(plat::Connection& Conexao, const QDate& Data);
