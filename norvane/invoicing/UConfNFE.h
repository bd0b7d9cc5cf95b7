#pragma once
// "Configuração de NFE": the one-row NF-e settings (CONFIGNFE) and the switch CONFIGURACAO.USANFE.
// The three passwords are typed in masked boxes and stored encrypted; a box left empty keeps the
// stored password. A form of emission other than NORMAL needs its justification (15 to 256
// characters). The shop's NF-e password (which opens the passwords on every workstation) is changed
// here knowing the current one, or, when forgotten, started again with the passwords typed anew.
#include "platform/data/ClientDataSet.h"
#include "platform/ui/Form.h"

class QButtonGroup;
class QLineEdit;
class QPushButton;

namespace plat {
class Connection;
class DataSource;
class PageControl;
}  // namespace plat

class TFrmConfNFE : public plat::Form {
  Q_OBJECT
 public:
  explicit TFrmConfNFE(plat::Connection* Conexao = nullptr, QWidget* parent = nullptr);

  plat::ClientDataSet Tb_ConfigNFE;
  plat::ClientDataSet Tb_Configuracao;
  plat::DataSource* Dts_ConfigNFE;
  plat::DataSource* Dts_Configuracao;
  plat::PageControl* PageControl1;
  QButtonGroup* Rg_Danfe;
  QButtonGroup* Rg_FormaEmissao;
  QButtonGroup* Rg_Ambiente;
  QLineEdit* Edt_SenhaCertificado;
  QLineEdit* Edt_SenhaProxy;
  QLineEdit* Edt_SenhaEmail;
  QLineEdit* Edt_NumSerie;
  QPushButton* Bt_TrocaSenhaLoja;
  QPushButton* Bt_EsqueciSenhaLoja;
  QPushButton* Bt_Salvar;
  QPushButton* Bt_Cancelar;

 public slots:
  // True when both rows were stored (the window then closes).
  bool Bt_SalvarClick();
  void Bt_CancelarClick();
  void Bt_EscolheCertificadoClick();
  // The shop's NF-e password changed, knowing the current one.
  void Bt_TrocaSenhaLojaClick();
  // A forgotten shop NF-e password: the stored passwords removed, to be typed anew (true when done).
  bool Bt_EsqueciSenhaLojaClick();

 protected:
  void formKeyDown(plat::FormKey& Key) override;
  void formClose(plat::CloseAction& Action) override;

 private:
  // The file dialog of a file-name column, starting at its value; the choice goes to the column.
  void EscolheArquivoDoCampo(const char* Campo, const QString& Titulo, const QString& Filtro);
  plat::Connection* conexao_;
};
