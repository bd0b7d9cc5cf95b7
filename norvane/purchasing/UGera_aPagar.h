#pragma once
// The payables of a goods receipt ("Gera Contas a Pagar"): the instalments of the invoice (APAGAR
// rows with FRETE 'N') generated into the receipt's cached payables from its count, total and
// term, stored only when the receipt is saved. Its twin TFrmGera_aPagarFrete does the same for the
// freight to the carrier; the differences are the fields of the invoice they read and the texts.
//
// The instalments go to the cent, the last one taking what the others leave; generating again
// replaces the open instalments of the kind and is refused, naming it, while one is paid.
#include <QString>
#include <functional>
#include <memory>

#include "platform/ui/Form.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;
class TFrmEntProduto;

namespace plat {
class ClientDataSet;
class DataGrid;
class DataSource;
class DBEdit;
class DBLookupCombo;
}  // namespace plat

class TFrmGera_aPagar : public plat::Form {
  Q_OBJECT
 public:
  TFrmGera_aPagar(TFrmEntProduto& Entrada, QWidget* parent = nullptr);
  ~TFrmGera_aPagar() override;

  QLabel* Lb_Titulo;
  QLineEdit* Edit_NumDoc;
  QLineEdit* Edit_DataEmissao;
  QLineEdit* Edit_Parte;  // FORNECEDOR or TRANSPORTADORA (read-only)
  QLineEdit* Edit_Descricao;
  plat::DBEdit* Edit_QuantParcelas;
  plat::DBEdit* Edit_Prazo;
  plat::DBEdit* Edit_ValorTotal;
  QWidget* Painel_Contas;  // " Laçamento de Fretes de Notas de Entrada "
  QLineEdit* Edit_Conta;
  QLineEdit* Edit_Nivel2;
  QLineEdit* Edit_Nivel3;
  plat::DBLookupCombo* Lkp_CentroCusto;
  plat::DataGrid* Grid_Parcelas;
  QPushButton* Bt_Gerar;
  QPushButton* Bt_Apagar;
  QPushButton* Bt_OK;

  // The buttons; false when refused (after the message).
  bool Bt_GerarClick();
  bool Bt_ApagarClick();
  void Bt_OKClick();

 protected:
  TFrmGera_aPagar(TFrmEntProduto& Entrada, bool Frete, QWidget* parent);
  void formKeyDown(plat::FormKey& Key) override;

 private:
  void Monta();
  plat::ClientDataSet& Parcelas() const;
  QString CampoNota(const char* Invoice, const char* Freight) const { return QString::fromLatin1(frete_ ? Freight : Invoice); }
  QString Conta(const char* Coluna) const;

  TFrmEntProduto& entrada_;
  bool frete_;
  bool gerando_ = false;
  plat::DataSource* fonteParcelas_ = nullptr;
  plat::DataSource* fonteCentros_ = nullptr;
  std::unique_ptr<plat::ClientDataSet> centros_;
  std::function<void(plat::ClientDataSet&)> antesDeInserir_;
};
