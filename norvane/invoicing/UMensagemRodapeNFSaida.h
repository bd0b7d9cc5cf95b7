#pragma once
// The register of invoice footer messages ("Manutenção de Mensagem Nota Fiscal Saìda") over
// MENSAGEMNFSAIDA: three lines and the calculation type the message belongs to.
#include "norvane/core/UCadastroBase.h"

namespace plat {
class DBLookupCombo;
}

class TFrmMensagemRodapeNFSaida : public TFrmCadastroBase {
  Q_OBJECT
 public:
  explicit TFrmMensagemRodapeNFSaida(plat::Connection* Conexao = nullptr, QWidget* parent = nullptr);

  plat::ClientDataSet& Tb_Mensagem;
  plat::ClientDataSet& TB_TipoNFSaida;
  plat::DBEdit* Edit_Linha1;
  plat::DBEdit* Edit_Linha2;
  plat::DBEdit* Edit_Linha3;
  plat::DBLookupCombo* Lkp_TipoSaida;

 protected:
  void AbreTabelasAuxiliares() override;
};
