#pragma once
// The register of delivery vehicles ("Cadastro de Veículos") over VEICULOROMANEIO: plate (three
// letters, a dash and four digits, stored with the dash) and model required, the usual driver and
// the year. A vehicle named by any manifest cannot be deleted. Keys from INCREMENTA_VEICULOROMANEIO.
#include "norvane/core/UCadastroBase.h"

class TFrmCadVeiculoRomaneio : public TFrmCadastroBase {
  Q_OBJECT
 public:
  explicit TFrmCadVeiculoRomaneio(plat::Connection* Conexao = nullptr, QWidget* parent = nullptr);

  plat::ClientDataSet& Tb_veiculosRom;
  plat::DBEdit* EDIT_PLACA;
  plat::DBEdit* EDIT_BANCO;  // the model
  plat::DBEdit* Edit_Motorista;
  plat::DBEdit* Edit_Ano;
};
