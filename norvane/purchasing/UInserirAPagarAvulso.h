#pragma once
// "Inserção de Contas a Pagar": one payable for a supplier of the register or a free name.
#include "platform/ui/Form.h"

class QComboBox;
class QLineEdit;
class QPushButton;
class TPainelContasAPagar;

namespace plat {
class Connection;
class DBDateEdit;
}  // namespace plat

class TFrmInserirAPagarAvulso : public plat::Form {
  Q_OBJECT
 public:
  explicit TFrmInserirAPagarAvulso(plat::Connection& Conexao, QWidget* parent = nullptr);

  plat::DBDateEdit* Dt_Vencto;  // "DATA VENCTO"
  QLineEdit* Edit_Nome;         // "FORNECEDOR": the free upper-case name
  QComboBox* Lkp_Fornecedor;    // the supplier lookup beside it
  QLineEdit* Edit_NumDoc;       // "Nº DOCUMENTO"
  QLineEdit* Edit_Descricao;    // "DESCRIÇÃO"
  QLineEdit* Edit_Valor;        // "VALOR TOTAL"
  TPainelContasAPagar* Painel_Contas;
  QPushButton* Bt_Novo;
  QPushButton* Bt_Gravar;
  QPushButton* Bt_Cancelar;
  QPushButton* Bt_Sair;

  void NovoClick();
  // "Gravar": the payable stored; false when refused (its message shown).
  bool GravarClick();
  void CancelarClick();
  // A supplier chosen in the lookup: its name copied into the name.
  void EscolheFornecedor(int Indice);

 protected:
  void formKeyDown(plat::FormKey& Key) override;

 private:
  void Habilita(bool Editando);
  plat::Connection& conexao_;
};
