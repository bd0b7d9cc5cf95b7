#pragma once
// "Rateio de Contas": the apportionment of the entry window's current instalment over debited
// company, department, nature and cost centre; the rows stay in the window until the payable is
// saved. "Sair" checks the apportionment against the instalment's value.
#include "norvane/purchasing/UContasPagar.h"
#include "norvane/purchasing/UDialogoItensAPagar.h"

class QComboBox;
class QLineEdit;
class TFrmInserirAPagarAvulsoMaster;

class TFrmRateioDuplicatasApagar : public TFrmDialogoItensAPagar {
  Q_OBJECT
 public:
  TFrmRateioDuplicatasApagar(TFrmInserirAPagarAvulsoMaster& Master, bool Alteracao, QWidget* parent = nullptr);
  ~TFrmRateioDuplicatasApagar() override;

  QLabel* Lb_Fornecedor;
  QLabel* Lb_Descricao;
  QLabel* Lb_ValorDpl;
  QLabel* Lb_Vencimento;
  QLineEdit* Edit_Valor;               // "VALOR " *
  QComboBox* Lkp_EmpDebitada;          // "EMPRESA DEBITADA" *
  QComboBox* Lkp_CustoEspecifico;      // "CUSTO ESPECIFICO"
  QComboBox* Lkp_Departamento;         // "DEPARTAMENTO"
  QComboBox* Lkp_Natureza;             // "NATUREZA"
  QLineEdit* Edit_Obs;                 // "OBS"

  bool InserirClick() override;
  bool AlterarClick() override;
  bool GravarClick() override;
  bool DeletarClick() override;
  bool SairClick() override;

 private:
  void Mostra();
  TParcelaMaster& Parcela() const;
  TFrmInserirAPagarAvulsoMaster& master_;
  bool alteracao_;
};
