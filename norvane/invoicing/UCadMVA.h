#pragma once
// The register of MVA margins ("Manutenção do Cadastro de MVA") over MVA: the interstate rate
// (one row per rate), the destination's internal rate and the margin.
#include "norvane/core/UCadastroBase.h"

class TFrmCadMVA : public TFrmCadastroBase {
  Q_OBJECT
 public:
  explicit TFrmCadMVA(plat::Connection* Conexao = nullptr, QWidget* parent = nullptr);

  plat::ClientDataSet& Tb_MVA;
  plat::DBEdit* Edit_ICMSInterestadual;
  plat::DBEdit* Edit_ICMSInternoDestino;
  plat::DBEdit* Edit_MVA;

 public slots:
  void GravarClick() override;
};

// "Este ICMS já foi cadastrado para outro MVA!"
extern const QString AvisoICMSJaCadastrado;
