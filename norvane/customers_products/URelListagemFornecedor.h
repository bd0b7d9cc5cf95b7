#pragma once
// The supplier listing ("LISTAGEM DE FORNECEDOR"): every supplier by name with its representative's
// name, the grid search, the printout "LISTAGEM DE FORNECEDORES" and the export. Read only.
#include <QString>

#include "platform/data/ClientDataSet.h"
#include "norvane/customers_products/UFormListagem.h"

class QLabel;
class QPushButton;

namespace plat {
class Connection;
class DBGrid;
}  // namespace plat

class TFrmRelListagemFornecedor : public TFrmListagem {
  Q_OBJECT
 public:
  explicit TFrmRelListagemFornecedor(plat::Connection* Conexao = nullptr, QWidget* parent = nullptr);
  ~TFrmRelListagemFornecedor() override;

  plat::ClientDataSet Tb_Fornecedor;
  plat::ClientDataSet Tb_Exportacao;
  plat::DBGrid* GRID;
  QPushButton* Bt_Imprimir;
  QPushButton* Bt_Exportar;
  QPushButton* Bt_Sair;
  QLabel* Pn_Busca;

  void ImprimirClick() override;
  void ExportarClick() override;
  static QString TituloExportacao();
  void MontaExportacao();

 protected:
  plat::ClientDataSet& Lista() override { return Tb_Fornecedor; }
  plat::DataGrid* GradeDaBusca() const override;
};
