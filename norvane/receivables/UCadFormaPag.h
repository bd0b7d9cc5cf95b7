#pragma once
// The payment forms register ("Cadastro de Forma de Pagamento") over FORMAPAG. Each form carries
// up to three kind letters in TIPO (D cash, X cheque, N on account, C card; empty for a bank
// account), and the letters, not the name, decide which money rows a document paid with it writes.
// A form with a card letter, or with no letter, needs the account of the cash book into which the
// day's closing posts its money (the account panel shows only under the feature switch
// "FormaPag_Panel_LancaCaixa"). New forms take their code from INCREMENTA_FORMAPAG; a form that a
// sales order uses cannot be deleted.
#include "norvane/core/UCadastroBase.h"

class QLabel;

namespace plat {
class DBCheckBox;
class DBEdit;
class DBLookupCombo;
class Panel;
}  // namespace plat

class TFrmCadFormaPag : public TFrmCadastroBase {
  Q_OBJECT
 public:
  explicit TFrmCadFormaPag(plat::Connection* Conexao = nullptr, QWidget* parent = nullptr);

  plat::ClientDataSet& Tb_FormaPag;
  plat::DataSource* Dts_FormaPag;
  plat::ClientDataSet& TB_CONTA_Movimento;
  plat::DataSource* Dts_Conta_Movimento;
  plat::DBEdit* Edit_Codigo;
  plat::DBEdit* EDIT_FORMAPAG;
  plat::DBEdit* EDIT_TIPO;
  QLabel* Lb_Tipos;
  plat::Panel* FormaPag_Panel_LancaCaixa;
  plat::DBLookupCombo* LKP_tipo1;
  plat::DBEdit* EDIT_NUMERO;
  plat::DBCheckBox* CB_EhBoleto;
  plat::DBCheckBox* CB_PermiteTroco;

 public slots:
  void GravarClick() override;

 protected:
  void AbreTabelasAuxiliares() override;
};

// The refusals of a payment form's save, in the order they are tested; empty when it may be saved.
enum class TRecusaFormaPag { Nenhuma, DescricaoVazia, FaltaConta, TipoInvalido };
// Descricao: the name typed; Tipo: the kind letters; TemConta: an account is chosen.
TRecusaFormaPag ConfereFormaPag(const QString& Descricao, const QString& Tipo, bool TemConta);
