#pragma once
// "Inserção de Contas a Pagar": the instalments of the master payable of its entry window, entered
// one by one with value, document number, due date and credit account; they stay in the window
// until the payable is saved. "Sair" checks the instalments against the document's total.
#include "norvane/purchasing/UDialogoItensAPagar.h"

class QComboBox;
class QLineEdit;
class TFrmInserirAPagarAvulsoMaster;

namespace plat {
class DBDateEdit;
}

class TFrmCadDuplicatasAPagar : public TFrmDialogoItensAPagar {
  Q_OBJECT
 public:
  // Alteracao: the alteration layout on the window's current instalment.
  TFrmCadDuplicatasAPagar(TFrmInserirAPagarAvulsoMaster& Master, bool Alteracao, QWidget* parent = nullptr);
  ~TFrmCadDuplicatasAPagar() override;

  QLabel* Lb_Fornecedor;
  QLabel* Lb_Descricao;
  QLabel* Lb_ValorTotal;
  QLineEdit* Edit_Valor;             // "VALOR " *
  QLineEdit* Edit_NumDpl;            // "Nº DPL" *
  plat::DBDateEdit* Dt_Vencimento;   // "DATA VENCIMENTO" *
  QComboBox* Lkp_Recurso;            // "RECURSO" *

  bool InserirClick() override;
  bool AlterarClick() override;
  bool GravarClick() override;
  bool DeletarClick() override;
  // "Sair": false when the totals do not agree (the dialog stays open).
  bool SairClick() override;

 private:
  void Mostra();
  TFrmInserirAPagarAvulsoMaster& master_;
  bool alteracao_;
};
