#pragma once
// The collection wallets register ("Manutenção de Carteiras para Duplicatas") over CARTEIRADUPLICATA:
// the bank's wallet number, the agreement and the running counter of nosso números, and the
// collection terms that bank billing puts on boletos and remittances. Keys from
// INCREMENTA_CARTEIRADUPLICATA; only the wallet number is required (an empty counter or agreement is
// accepted: the billing window then refuses to print).
#include "norvane/core/UCadastroBase.h"

namespace plat {
class DBEdit;
}  // namespace plat

class TFrmCadCarteiraDuplicata : public TFrmCadastroBase {
  Q_OBJECT
 public:
  explicit TFrmCadCarteiraDuplicata(plat::Connection* Conexao = nullptr, QWidget* parent = nullptr);

  plat::ClientDataSet& Tb_CarteiraDuplicata;
  plat::DataSource* Dts_CarteiraDuplicata;
  plat::DBEdit* Edit_Codigo;
  plat::DBEdit* Edit_Numero;
  plat::DBEdit* Edit_Descricao;
  plat::DBEdit* Edit_NossoNumero;
  plat::DBEdit* Edit_NumeroConvenio;
};
