#pragma once
// "Contas a Receber (Duplicatas)": the duplicates of the bills with the customer's address, phone
// and responsible employee, not paid, paid or all of a due-date interval (the duplicates of orders
// paid at sight left out), their two printouts and the notes of a duplicate's bill.
#include "norvane/receivables/U_ContasReceberSituacao.h"

class QAction;
class QMenu;

class TFrmContasReceberFaturas : public TFrmContasReceberSituacao {
  Q_OBJECT
 public:
  explicit TFrmContasReceberFaturas(plat::Connection* Conexao = nullptr, QWidget* parent = nullptr);

  QLineEdit* EDIT_BUSCACODIGO() const { return EDIT_BUSCA[0]; }  // "Nº DUPLICATA"
  QMenu* MenuImpressao;
  QAction* ImpressaoDuplicatas;             // "Impressão de Duplicatas"
  QAction* ImpressoDuplicatasComEndereco;   // "Impressão de Duplicatas Com Endereço"
  QAction* MostrarNotasdaFatura;            // "Mostrar Pedidos da Fatura"

  // "Imprimir": the menu of the two printouts at the mouse.
  void ImprimirClick() override;
  // The printouts; false (the information box shown) when there is nothing to print.
  bool ImpressaoDuplicatasClick();
  bool ImpressoDuplicatasComEnderecoClick();
  void MostrarNotasdaFaturaClick();

 private:
  bool ImprimeDuplicatas(bool ComEndereco);
};

QString SqlContasReceberFaturas(int Situacao);
