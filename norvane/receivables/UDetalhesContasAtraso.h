#pragma once
// "Detalhes da Situação do Cliente": why a customer is blocked - the overdue notes and bill
// duplicates (due before the open cash day, or before today with none open) and the cheques in a
// situation that blocks the customer, with their totals and the credit limit. The customer is
// CdClienteSituacao, set by the credit checks before they ask for the supervisor. Read-only; the
// lists and their totals count the same rows (PAGO not 'S', or null).
#include <QDate>

#include "platform/data/ClientDataSet.h"
#include "platform/ui/Form.h"

class QLabel;
class QPushButton;

namespace plat {
class Connection;
class DBGrid;
class DataSource;
}  // namespace plat

// The three lists, for :PCDCLIENTE and (notes, duplicates) the reference day :PDATA.
extern const char* const SqlNotasEmAtraso;
extern const char* const SqlDuplicatasEmAtraso;
extern const char* const SqlChequesPendentes;

class TFrmDetalhesContasAtraso : public plat::Form {
  Q_OBJECT
 public:
  explicit TFrmDetalhesContasAtraso(plat::Connection* Conexao = nullptr, QWidget* parent = nullptr);
  ~TFrmDetalhesContasAtraso() override;

  plat::ClientDataSet Q_Notas, Q_Duplicatas, Q_Cheques;
  plat::DataSource *Ds_Notas, *Ds_Duplicatas, *Ds_Cheques;
  plat::DBGrid *Grid_Notas, *Grid_Duplicatas, *Grid_Cheques;
  QLabel *Lb_Nome, *Lb_Situacao, *Lb_DtUltCompra;
  QLabel *Lb_TotalNotas, *Lb_TotalDuplicatas, *Lb_TotalCheques, *Lb_TotalGeral, *Lb_Limite;
  QPushButton* Bt_Sair;

  // Reads everything again for CdClienteSituacao (every activation).
  void Carrega();
  QDate DataReferencia() const { return referencia_; }

 protected:
  void formActivate() override;
  void showEvent(QShowEvent* Evento) override;
  void formKeyPress(plat::FormKey& Key) override;
  void formClose(plat::CloseAction& Action) override;

 private:
  plat::Connection* conexao_;
  QDate referencia_;
};
