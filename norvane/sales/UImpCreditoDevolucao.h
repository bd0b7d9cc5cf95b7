#pragma once
// "IMPRESSÃO DE CREDITOS DEVOLUCAO": the credit voucher a customer gets when a paid order comes
// back, a text page of 33 lines by 99 columns for the order printer ("PEDIDO/OS"), previewed first
// unless the switch Visualiza_Impressao_Pedido is 'N'.
#include <QString>

#include "platform/data/Decimal.h"
#include "platform/ui/Form.h"

namespace plat {
class Connection;
class TextDocument;
}  // namespace plat
struct TDevolucao;

// What the voucher prints.
struct TCreditoDevolucao {
  QString NumeroPedido;
  QString NomeCliente;
  QString Data;  // the return's date and time in the short formats
  QString Hora;
  plat::Decimal Valor;
  QString FoneCliente;  // the customer's first phone
  QString NomeFantasia;  // the company's trade name and phone
  QString TelefoneEmpresa;
};

// The page of the voucher.
plat::TextDocument MontaCreditoDevolucao(const TCreditoDevolucao& Credito);

class TFrmImpCreditoDevolucao : public plat::Form {
  Q_OBJECT
 public:
  explicit TFrmImpCreditoDevolucao(plat::Connection& Conexao, QWidget* parent = nullptr);
  TCreditoDevolucao Credito;
  // Fills the company and the customer's phone, builds the page and sends it.
  void Imprime(int CdCliente);

 private:
  plat::Connection& conexao_;
};

// The voucher of a saved return (created, printed, freed).
void ImprimeCreditoDevolucao(plat::Connection& Conexao, const TDevolucao& Devolucao);
