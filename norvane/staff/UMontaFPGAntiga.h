#pragma once
// "Folha de Pagamento Paga": the payrolls (newest first) with their lines, and for each line the
// vouchers the payroll discounted and the commission shares it paid. Nothing is editable; a payroll
// still open is listed with empty totals and no lines.
#include "platform/data/ClientDataSet.h"
#include "platform/ui/Form.h"

class QLabel;
class QWidget;

namespace plat {
class Connection;
class DBGrid;
class PageControl;
}  // namespace plat

class TFrmMontaFPGAntiga : public plat::Form {
  Q_OBJECT
 public:
  explicit TFrmMontaFPGAntiga(plat::Connection* Conexao = nullptr, QWidget* parent = nullptr);
  ~TFrmMontaFPGAntiga() override;

  plat::ClientDataSet Q_Folhas;
  plat::ClientDataSet Q_Itens;
  plat::ClientDataSet Q_Vales;
  plat::ClientDataSet Q_Comissoes;
  plat::PageControl* PageControl;
  QWidget* TabSheet_Folhas;  // "Folha de Pagamento "
  QWidget* TabSheet_Dados;   // "Dados da Folha "
  plat::DBGrid* Grid_Folhas;
  plat::DBGrid* Grid_Itens;
  plat::DBGrid* Grid_Vales;
  plat::DBGrid* Grid_Comissoes;
  QLabel* lb_TotalFolha;
  QLabel* lb_TotalDescontos;
  QLabel* lb_TotalPago;

 protected:
  void formKeyPress(plat::FormKey& Key) override;
  void formClose(plat::CloseAction& Action) override;

 private:
  void MudaFolha();
  void MudaItem();
};
