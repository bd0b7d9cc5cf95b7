#pragma once
// The register of discount rates ("Manutenção de Descontos") over DESCONTO, lowest rate first: the
// rate in percent as its one field, between 0 and 100; a rate that a customer has cannot be
// deleted (the refusal names the first such customer).
#include "norvane/core/UCadastroBase.h"

namespace plat {
class DBEdit;
}

class TFrmCadDesconto : public TFrmCadastroBase {
  Q_OBJECT
 public:
  explicit TFrmCadDesconto(plat::Connection* Conexao = nullptr, QWidget* parent = nullptr);

  plat::ClientDataSet& Tb_Desconto;
  plat::DataSource* Dts_Desconto;
  plat::DBEdit* Edit_Codigo;
  plat::DBEdit* Edit_Taxa;

 public slots:
  void GravarClick() override;
};

// The refusal of a rate below 0 or above 100.
extern const QString MensagemTaxaDescontoInvalida;
