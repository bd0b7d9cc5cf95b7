#pragma once
// The delivery and the invoice address of the customer being edited: the one ENDERECO row of the
// customer register's Tb_Endereco holds both, each in its own columns (ending in ENV or NF), and
// the customer's flag (TEMENDENVIO or TEMENDNF) says whether it is filled. Everything stays cached
// until the register's save. Opened from a consult button the dialog is shorter and its fields
// disabled.
#include "platform/ui/Form.h"

class QPushButton;

namespace plat {
class ClientDataSet;
class DBEdit;
class DBLookupCombo;
class Panel;
}  // namespace plat

class TFrmInsereEnderecoCliente : public plat::Form {
  Q_OBJECT
 public:
  plat::Panel* Painel_Dados;
  plat::DBEdit* Edit_CNPJ;
  plat::DBEdit* Edit_IES;
  plat::DBEdit* Edit_Endereco;
  plat::DBEdit* Edit_Numero;
  plat::DBEdit* Edit_Bairro;
  plat::DBLookupCombo* Lkp_Cidade;
  plat::DBLookupCombo* Edit_UF;
  plat::DBEdit* Edit_CEP;
  QPushButton* Bt_Salvar;
  QPushButton* Bt_Remover;
  QPushButton* Bt_Sair;

  void ModoConsulta();

 public slots:
  void Bt_SalvarClick();
  void Bt_RemoverClick();
  void Edit_UFExit();

 protected:
  // Sufixo "ENV" or "NF"; Flag "TEMENDENVIO" or "TEMENDNF"; the heading and the required-fields text.
  TFrmInsereEnderecoCliente(const QString& Sufixo, const QString& Flag, const QString& Cabecalho,
                            const QString& TextoSalvar, const QString& AvisoObrigatorios, QWidget* parent = nullptr);
  void formKeyPress(plat::FormKey& Key) override;
  void formClose(plat::CloseAction& Action) override;

 private:
  QString campo(const char* Nome) const { return QString::fromLatin1(Nome) + sufixo_; }
  void EsvaziaEndereco();
  plat::ClientDataSet& endereco_;
  plat::ClientDataSet& cliente_;
  QString sufixo_, flag_, aviso_;
};
