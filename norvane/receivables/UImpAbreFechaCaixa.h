#pragma once
// The one-page summary of a closed cash day ("RELATÓRIO DO CAIXA - " + the date): sales by kind,
// receipts by kind, the payments of the day and the balances, every amount as "R$ " + "#,##0.00".
// The figures are computed afresh from the day's money rows (MontaResumoCaixa).
#include <QDateTime>
#include <QString>

#include "norvane/receivables/U_FechamentoCaixa.h"
#include "platform/print/LayoutDocument.h"

namespace plat {
class ClientDataSet;
class Connection;
}  // namespace plat

class TFrmImpAbreFechaCaixa {
 public:
  TFrmImpAbreFechaCaixa(TResumoCaixa Resumo, QString RazaoSocial, QDateTime Impressao);
  plat::LayoutDocument Documento() const;
  // The modal preview.
  void Preview() const;

 private:
  TResumoCaixa resumo_;
  QString razao_;
  QDateTime impressao_;
};

// The company name of the report headers (EMPRESA.RAZAOSOCIAL).
QString RazaoSocialEmpresa(plat::Connection& Conexao);

// The pop-up item "Imprimir Resumo de Caixa" on the selected (closed) row.
void ImprimirResumodeCaixaClick(plat::Connection& Conexao, plat::ClientDataSet& Tb_caixa);
