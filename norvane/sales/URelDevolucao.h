#pragma once
// "RELATORIO DE DEVOLUÇÕES": the customer returns of a period (optionally of one customer) or of one
// order, with the returned lines of the selected return and the total returned. Screen only.
#include <QString>

#include "platform/ui/Form.h"
#include "platform/data/ClientDataSet.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace plat {
class Connection;
class DBGrid;
class DBLookupCombo;
class DataSource;
}  // namespace plat

class TFrmRelDevolucao : public plat::Form {
  Q_OBJECT
 public:
  explicit TFrmRelDevolucao(plat::Connection* Conexao = nullptr, QWidget* parent = nullptr);
  ~TFrmRelDevolucao() override;

  plat::ClientDataSet Tb_Devolucao;       // the returns found
  plat::ClientDataSet Tb_ItensDevolucao;  // the lines of the current return
  plat::ClientDataSet Q_Clientes;
  plat::DataSource* Dts_Devolucao;
  plat::DataSource* Dts_ItensDevolucao;
  plat::DataSource* Dts_Clientes;

  QLabel* lb_tit;
  QLineEdit* edit_DataInicial;  // "DATA INICIAL" (dd/MM/yyyy)
  QLineEdit* edit_DataFinal;    // "DATA FINAL"
  plat::DBLookupCombo* lkp_Cliente;  // "CLIENTE"
  QLineEdit* edit_Pedido;       // "Nº PEDIDO"
  plat::DBGrid* Grid_Devolucao;
  plat::DBGrid* Grid_Itens;     // "ITENS DEVOLVIDOS"
  QLabel* pn_Filtro;
  QLabel* pn_Total;
  QPushButton* bt_buscar;  // "&Localizar"
  QPushButton* bt_sair;    // "&Sair"

 public slots:
  void bt_buscarClick();

 protected:
  void formKeyDown(plat::FormKey& Key) override;
  void formClose(plat::CloseAction& Action) override;

 private:
  void MontaTela();
  void Busca(const QString& Condicao, const plat::Params& Parametros);
  plat::Connection* conexao_;
};
