#pragma once
// The products of the orders of a set of load references: the products sold, or the products to be
// produced (the kits sold broken into their components, times the kit's quantity, added to the
// same product sold alone). "&Imprimir" runs the report "FrmRelProdutosDaCarga" of the project the
// window carries (or of a newer file of the report folder, when the user agrees) over the listed
// rows with its title.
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

// The SELECT of the products of the orders of Referencias references (parameters PREF0 ...).
QString SqlProdutosDaCarga(int Referencias, bool AProduzir);
// The project the window carries ("FrmRelProdutosDaCarga.rav"), registered once with the report
// source.
void CarregaProjetoProdutosDaCarga();

class TFrmRelProdutosDaCarga : public TFrmResultadoProducao {
  Q_OBJECT
 public:
  explicit TFrmRelProdutosDaCarga(plat::Connection* Conexao = nullptr, QWidget* parent = nullptr);
  ~TFrmRelProdutosDaCarga() override;

  plat::ClientDataSet Tb_ProdutosVendidosDaCarga;
  QPushButton* BitBtn1;  // "&Imprimir"
  // The title the printout takes ("Titulo").
  QString TituloImpressao;

  void Lista(const QStringList& Referencias, bool AProduzir);
  void BitBtn1Click();
  void ImprimirClick() override { BitBtn1Click(); }
  void ExportarClick() override {}

 protected:
  plat::ClientDataSet& Lista() override { return Tb_ProdutosVendidosDaCarga; }
};
