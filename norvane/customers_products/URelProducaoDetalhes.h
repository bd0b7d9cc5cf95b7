#pragma once
// The production window of the production reports: the list "Pedidos" with "Confirmar Produção",
// "&Imprimir" and "&Sair". What a confirmed production does is not settled yet: the list stays
// empty and the two buttons do nothing.
#include "norvane/customers_products/UFormListagem.h"
#include "platform/data/ClientDataSet.h"

class QListWidget;
class QPushButton;

namespace plat {
class Connection;
}

class TFrmRelProducaoDetalhes : public TFrmListagem {
  Q_OBJECT
 public:
  explicit TFrmRelProducaoDetalhes(plat::Connection* Conexao = nullptr, QWidget* parent = nullptr);
  ~TFrmRelProducaoDetalhes() override;

  QListWidget* Lista_Pedidos;
  QPushButton* Bt_ConfirmarProducao;
  QPushButton* Bt_Imprimir;
  QPushButton* Bt_Sair;

  void ImprimirClick() override {}
  void ExportarClick() override {}

 protected:
  plat::ClientDataSet& Lista() override { return pedidos_; }
  plat::DataGrid* GradeDaBusca() const override { return nullptr; }

 private:
  plat::ClientDataSet pedidos_;  // the orders of the production: none yet
};
