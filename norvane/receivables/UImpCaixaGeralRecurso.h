#pragma once
// "RELATÓRIO GASTOS DO RECURSO ": the entries of one day of one credit account with the previous
// balance, the day's credits and debits and the balance at the end of the day.
#include <QDate>
#include <QDateTime>
#include <QString>

#include "norvane/receivables/UImpCaixaGeral.h"

// The day's entries of the credit account, its SALDOCONTA_CREDITO row and the SALDOATUAL of the
// latest row before the day (0 when none).
TDadosCaixaGeral LeDadosCaixaGeralRecurso(plat::Connection& Conexao, const QDate& Data, int NumContaCred);

class TFrmImpCaixaGeralRecurso {
 public:
  TFrmImpCaixaGeralRecurso(TDadosCaixaGeral Dados, QString NomeRecurso, QString RazaoSocial, QDateTime Impressao);
  plat::LayoutDocument Documento() const;
  void Preview() const;

 private:
  TDadosCaixaGeral dados_;
  QString recurso_, razao_;
  QDateTime impressao_;
};
