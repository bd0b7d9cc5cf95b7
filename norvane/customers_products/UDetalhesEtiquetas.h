#pragma once
// The text labels of the picker's highlighted product ("Detalhes da Etiqueta"): as many small,
// medium or large labels as the stock typed in "ESTOQUE:" (preset by the picker with the product's
// available stock), laid out character by character on a text page of 66 lines by 85 columns and
// printed through the printer's driver, with or without the preview ("Visualizar Impressão") and
// the printer setup first ("Chamar Configuração da Impressora"). Modal; it closes after printing
// and frees itself.
#include "norvane/customers_products/U_EtiquetasProduto.h"
#include "platform/ui/Form.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

namespace plat {
class ClientDataSet;
}

class TFrmDetalhesEtiquetas : public plat::Form {
  Q_OBJECT
 public:
  // Produto: the picker's product list, on the product to print.
  explicit TFrmDetalhesEtiquetas(plat::ClientDataSet& Produto, QWidget* parent = nullptr);
  ~TFrmDetalhesEtiquetas() override;

  QLineEdit* Edit_Estoque;         // "ESTOQUE:"
  QComboBox* CB_Tipo;              // "TIPO:": "PEQUENA", "MÉDIA", "GRANDE"
  QCheckBox* CB_Visualiza;         // "Visualizar Impressão"
  QCheckBox* CB_ConfiguracaoImp;   // "Chamar Configuração da Impressora"
  QPushButton* bt_ok;              // "&Imprimir"
  QPushButton* bt_cancelar;        // "&Sair"

  // The three sizes, each one print job of the labels still to print.
  void EtiquetaPequena();
  void EtiquetaMedia();
  void EtiquetaGrande();

 public slots:
  void bt_okClick();
  void bt_cancelarClick();

 protected:
  void formKeyPress(plat::FormKey& Key) override;
  void formClose(plat::CloseAction& Action) override;

 private:
  void Imprime(TTamanhoEtiquetaTexto Tamanho);

  plat::ClientDataSet& produto_;
  int quantidade_ = 0;
};

// The stock as the box shows it: a whole number without decimals, else the number as it is.
QString TextoEstoqueEtiqueta(const plat::Decimal& Estoque);
