#pragma once
// The customer listing ("Listagem de Clientes"): every customer by name, or those of one salesman
// ("VENDEDOR:"), with the first three telephone numbers of each (in the order they were entered),
// the grid search, the printout "LISTAGEM DE CLIENTES" and the export. Read only.
#include <QHash>
#include <QString>
#include <QStringList>

#include "platform/data/ClientDataSet.h"
#include "norvane/customers_products/UFormListagem.h"

class QComboBox;
class QLabel;
class QPushButton;

namespace plat {
class Connection;
class DBGrid;
}  // namespace plat

class TFrmRelListagemClientes : public TFrmListagem {
  Q_OBJECT
 public:
  explicit TFrmRelListagemClientes(plat::Connection* Conexao = nullptr, QWidget* parent = nullptr);
  ~TFrmRelListagemClientes() override;

  plat::ClientDataSet Tb_Cliente;
  plat::ClientDataSet Tb_Funcionario;
  plat::ClientDataSet Tb_Exportacao;
  QComboBox* LKP_VENDEDOR;
  plat::DBGrid* GRID;
  QPushButton* Bt_Imprimir;
  QPushButton* Bt_Exportar;
  QPushButton* Bt_Sair;
  QLabel* Pn_Busca;

  // Lists the customers of the salesman (0: all).
  void ListaClientes(int CdFunc);
  // The salesman box closed with a choice, or left: an empty text lists all customers again.
  void VendedorEscolhido(int Indice);
  void VendedorSaida();
  void ImprimirClick() override;
  void ExportarClick() override;
  static QString TituloExportacao();
  void MontaExportacao();

 protected:
  plat::ClientDataSet& Lista() override { return Tb_Cliente; }
  plat::DataGrid* GradeDaBusca() const override;

 private:
  plat::Connection* conexao_;
  QHash<int, QStringList> fones_;
};
