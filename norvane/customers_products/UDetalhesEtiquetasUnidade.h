#pragma once
// The bar-code labels of a list of products ("Detalhes da Etiqueta", title "IMPRESSÃO DE ETIQUETAS
// CODIGO DE BARRAS"): the user picks products by code or description among the enabled ones,
// types how many labels of each (3 by default) and prints the list in one of four label sizes,
// one print job per line. It stays open beside the picker (not modal), closes with it and frees
// itself.
#include "platform/data/ClientDataSet.h"
#include "platform/ui/Form.h"

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace plat {
class Connection;
class DataGrid;
class DataSource;
class DBLookupCombo;
}  // namespace plat

// The lines of "TIPO ETIQUETA:".
extern const char* const TiposEtiquetaUnidade[4];

class TFrmDetalhesEtiquetasUnidade : public plat::Form {
  Q_OBJECT
 public:
  // Conexao: the database (the main window's DB_Norvane when null).
  explicit TFrmDetalhesEtiquetasUnidade(plat::Connection* Conexao = nullptr, QWidget* parent = nullptr);
  ~TFrmDetalhesEtiquetasUnidade() override;

  plat::ClientDataSet Tb_Produtos;  // the enabled products: code, description, original number, price
  plat::ClientDataSet Tb_Lista;     // the chosen products: code, description, original number, quantity
  plat::DBLookupCombo* Lkp_CodProd;   // "CODIGO"
  plat::DBLookupCombo* Lkp_DescProd;  // "PRODUTO"
  QLabel* Lb_Preco;                   // "PREÇO"
  QLineEdit* Edit_Quant;              // "QUANT.:"
  plat::DataGrid* Grid_Lista;
  QComboBox* CB_TipoEtiqueta;         // "TIPO ETIQUETA:"
  QAction* ExcluirProdutoLista;       // "» Excluir Produto"
  QPushButton* bt_ok;                 // "&Imprimir"
  QPushButton* bt_cancelar;           // "&Sair"

 public slots:
  void Lkp_CodProdCloseUp();
  void Lkp_DescProdCloseUp();
  void Edit_QuantKeyPress();  // Enter in the quantity
  void ExcluirProdutoListaClick();
  void bt_okClick();
  void bt_cancelarClick();

 public:
  // One print job of the list's current line: the label row of the size, as many times as the
  // line's quantity asks.
  bool ImprimeEtiqueta(int Tipo);

 protected:
  void formKeyPress(plat::FormKey& Key) override;
  void formClose(plat::CloseAction& Action) override;

 private:
  void MostraProduto(const plat::Value& Codigo, plat::DBLookupCombo* Outro);

  plat::DataSource* fonteProdutos_;
  plat::DataSource* fonteLista_;
};
