#pragma once
// The window the two entry/exit reports of a product share: a product chosen among the enabled
// products ("Escolha o Produto"), the period "DATA INICIAL" to "DATA FINAL" (both included),
// "&Localizar" loading the entries and the exits side by side with their totals, "Imprimir" with
// the preview of both lists, "&Sair" and Esc closing the window. Each report names its lists, its
// columns, its messages and its printout.
#include <QString>
#include <vector>

#include "norvane/customers_products/U_RelMovimentoProduto.h"
#include "platform/data/ClientDataSet.h"
#include "platform/ui/Form.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace plat {
class Connection;
class DBGrid;
class DBLookupCombo;
}  // namespace plat

struct TConfigEntradaSaida {
  const char* Nome;           // the window's component name
  const char* Caption;
  bool Acabado;               // the finished-product lists
  const char* MensagemFaltando;
  const char* TituloImpressao;
  std::vector<TColunaMovimento> GradeEntrada, GradeSaida;  // grid columns
  const char* TipoSubtraido;  // the entry kind that counts against TOTAL ENTRADA ("" none)
};

class TFrmRelEntradaSaida : public plat::Form {
  Q_OBJECT
 public:
  TFrmRelEntradaSaida(const TConfigEntradaSaida& Config, plat::Connection* Conexao, QWidget* parent);
  ~TFrmRelEntradaSaida() override;

  plat::ClientDataSet Tb_Produto;  // the enabled products of the lookup
  plat::ClientDataSet Tb_Entrada;
  plat::ClientDataSet Tb_Saida;
  plat::DBLookupCombo* LKP_PRODUTO;
  QLineEdit* edit_DTINICIAL;
  QLineEdit* EDIT_DTFINAL;
  QPushButton* Bt_Localizar;
  QPushButton* Bt_Imprimir;
  QPushButton* Bt_Sair;
  plat::DBGrid* Grid_Entrada;
  plat::DBGrid* Grid_Saida;
  QLabel* Pn_TotalEntrada;
  QLabel* Pn_TotalSaida;

  // Chooses the product by its code (as a pick in the lookup).
  void EscolheProduto(int CdProduto);
  // False, with the message, on a missing product or date or a bad period; nothing is loaded then.
  bool LocalizarClick();
  void ImprimirClick();
  // What the print form receives: company, title, product line, period and the two totals.
  TImpressaoMovimento DadosImpressao() const;

 protected:
  virtual plat::LayoutDocument MontaImpressao() = 0;
  void formKeyDown(plat::FormKey& Key) override;
  void formClose(plat::CloseAction& Action) override;

 private:
  const TConfigEntradaSaida& config_;
  plat::Connection* conexao_;
  int produto_ = 0;  // the product of the lists loaded
};
