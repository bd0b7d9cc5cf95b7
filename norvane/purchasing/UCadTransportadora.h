#pragma once
// The carrier register ("Manutenção do Cadastro de Transportadora"): the freight carriers named on
// purchase orders and invoices, with their plate, payment term in days and phones. The phones are
// typed in their dialog (TFrmInsereFoneTransportadora) and stored with the carrier in one
// transaction; cancelling reads them again. The query tab's "TELEFONES" shows the current
// carrier's phones without letting them be changed.
//
// The save checks the type, the CPF/CNPJ (refused when it has a blank or fewer than 11 / 14
// characters, or wrong check digits) and the names; a number whose digits are complete but typed
// without punctuation is stored in its masked form.
#include "norvane/purchasing/UCadPessoaCompras.h"

class QPushButton;

namespace plat {
class DBDateEdit;
class Panel;
}  // namespace plat

class TFrmCadTransportadora : public TFrmCadPessoaCompras {
  Q_OBJECT
 public:
  explicit TFrmCadTransportadora(plat::Connection* Conexao = nullptr, QWidget* parent = nullptr);

  plat::ClientDataSet& Tb_Transportadora;
  plat::ClientDataSet& Tb_FoneTransportadora;

  plat::DBEdit* Edit_Placa;
  plat::DBDateEdit* Edit_DtCadastro;
  plat::DBEdit* Edit_Prazo;
  QPushButton* Bt_Fone;      // "TELEFONES" of the edit tab
  plat::Panel* Painel_ConsultaFone;
  QPushButton* Bt_FoneCons;  // "TELEFONES" of the query tab

 public slots:
  void Lkp_TipoChange() override;
  void Bt_FoneClick();
  void Bt_FoneConsClick();

 protected:
  void AbreTabelasAuxiliares() override;
  void PreparaLinha(plat::ClientDataSet& Linha) override;
};
