#pragma once
// The materials that the orders of a set of load references consume by the technical sheets of
// their products: directly, and through the components of the kits sold, added per material;
// discs, accessories or both by the material's kind. "&Imprimir" prints the list.
#include <QString>
#include <QStringList>

#include "norvane/customers_products/URelProducao.h"
#include "platform/data/ClientDataSet.h"

class QLabel;
class QPushButton;

namespace plat {
class Connection;
class DBGrid;
}  // namespace plat

// The SELECT of the materials of the orders of Referencias references (parameters PREF0 ...);
// with ComTipo only those of the kind PTIPO.
QString SqlMateriaisProducao(int Referencias, bool ComTipo);

class TFrmRelProducaoDiscoAcessorio : public TFrmResultadoProducao {
  Q_OBJECT
 public:
  explicit TFrmRelProducaoDiscoAcessorio(plat::Connection* Conexao = nullptr, QWidget* parent = nullptr);
  ~TFrmRelProducaoDiscoAcessorio() override;

  plat::ClientDataSet Tb_Materiais;
  QPushButton* Bt_Imprimir;

  // Reloads the list: Tipo "DISCO", "ACESSÓRIO", or empty for both; the title follows it.
  void Lista(const QStringList& Referencias, const QString& Tipo);
  void ImprimirClick() override;
  void ExportarClick() override {}

 protected:
  plat::ClientDataSet& Lista() override { return Tb_Materiais; }

 private:
  plat::Connection* conexao_;
};
