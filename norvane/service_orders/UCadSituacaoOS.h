#pragma once
// The register of service-order situations ("Manutenção de Situação de OS") over SITUACAOOS:
// description and whether it is a production or a payment situation. Situations made here are of
// TIPO 'O'; those of TIPO 'A' and 'F', which the system relies on, are never deleted. A situation
// that an order has is not deleted either.
#include "norvane/core/UCadastroBase.h"

class TDBRadioGroup;

class TFrmCadSituacaoOS : public TFrmCadastroBase {
  Q_OBJECT
 public:
  explicit TFrmCadSituacaoOS(plat::Connection* Conexao = nullptr, QWidget* parent = nullptr);

  plat::ClientDataSet& Tb_SituacaoOS;
  plat::DBEdit* Edit_Descricao;
  TDBRadioGroup* RG_ProducaoFinanceiro;  // "TIPO DE SITUAÇÃO": 'P ' / 'F '

 public slots:
  void AdicionarClick() override;
  void DeletarClick() override;

 protected:
  bool PodeDeletar() override;
};
