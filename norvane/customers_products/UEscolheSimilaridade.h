#pragma once
// The similar-product picker ("Similaridade"): the similar part numbers recorded for products
// (SIMILARIDADE) with their product, from which the user picks a product by one of its similar
// numbers. The grid search and the product picker load it with CarregaSimilares, look at its rows
// (published as "Tb_similaridade"), set ProdutoSimilarEscolhido to 0 and show it modally. Enter in
// the grid picks the row; Esc closes without a choice. It frees itself when it closes.
#include <QString>

#include "norvane/customers_products/U_ContratoEscolheProduto.h"

#include "platform/data/ClientDataSet.h"
#include "platform/ui/Form.h"

namespace plat {
class Connection;
class DataSource;
class DBGrid;
}  // namespace plat

// The similar number of the row picked goes to NumOriginalProdutoEscolhido, the original number
// that the product picker hands back (its calling contract).

class TFrmEscolheSimilaridade : public plat::Form {
  Q_OBJECT
 public:
  // Conexao: the database (the main window's DB_Norvane when null).
  explicit TFrmEscolheSimilaridade(plat::Connection* Conexao = nullptr, QWidget* parent = nullptr);
  ~TFrmEscolheSimilaridade() override;

  // Modo "Num": the similar numbers like Numero (the caller's value, usually ending with "%");
  // any other mode: the similar numbers of the product whose key is Numero. Then Filtro becomes
  // the rows' filter (empty: every row), and the rows are ordered by the similar number.
  Q_INVOKABLE void CarregaSimilares(const QString& Numero, const QString& Filtro, const QString& Modo);

  plat::ClientDataSet Tb_similaridade;
  plat::DataSource* Dts_similaridade;
  plat::DBGrid* Grid;

 protected:
  void formKeyDown(plat::FormKey& Key) override;
  void showEvent(QShowEvent* event) override;
};
