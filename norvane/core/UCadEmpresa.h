#pragma once
// The company register "Manutenção da Empresa" (menu "Cadastros" > "Manutenção da Empresa"): the one
// EMPRESA record of the shop - names, tax numbers, the NF-e tax regime, address with municipality,
// telephones, contact and logo - edited on the main window's own dataset tb_empresa, which
// printouts, invoices and the NF-e read for the whole run. One panel with the toolbar "Inserir",
// "Alterar", "Deletar", "Gravar", "Cancelar", "Sair" and the keys of the register pattern.
//
// The system keeps exactly one company: inserting is refused while the record exists and the record
// is never deleted. While the record is being altered Ctrl+F9 opens a new menu-item catalogue editor
// and Ctrl+F10 a new feature-switch editor.
//
// The municipality is chosen from MUNICIPIO (with its state from ESTADO), restricted to the typed
// state; while the database has no municipality tables the city is typed instead.
#include "platform/data/ClientDataSet.h"
#include "platform/ui/Form.h"

class QLabel;
class QPushButton;

namespace plat {
class Connection;
class DBDateEdit;
class DBEdit;
class DBLookupCombo;
class DataSource;
class Panel;
class StatusBar;
}  // namespace plat

class TFrmCadEmpresa : public plat::Form {
  Q_OBJECT
 public:
  // Empresa: the main window's company dataset (tb_empresa) when null.
  explicit TFrmCadEmpresa(plat::ClientDataSet* Empresa = nullptr, QWidget* parent = nullptr);
  ~TFrmCadEmpresa() override;

  plat::ClientDataSet& tb_empresa;
  plat::ClientDataSet Q_Municipios;  // Lkp_Cidade's list
  plat::ClientDataSet Q_Tipos;       // the NF-e tax regimes
  plat::ClientDataSet Q_UF;          // the 27 states
  plat::DataSource* dts_empresa;
  plat::Panel* Painel_Dados;
  plat::DBEdit* EDIT_CODIGO;
  plat::DBEdit* EDIT_RAZAOSOCIAL;
  plat::DBEdit* EDIT_NOMEFANTASIA;
  plat::DBEdit* EDIT_CNPJ;
  plat::DBEdit* EDIT_INSCMUNICIPAL;
  plat::DBEdit* EDIT_INSCESTADUAL;
  plat::DBLookupCombo* CBox_CRT;
  plat::DBEdit* EDIT_TELEFONE;
  plat::DBEdit* EDIT_FAX;
  plat::DBEdit* EDIT_CELULAR;
  plat::DBEdit* EDIT_ENDERECO;
  plat::DBEdit* EDIT_NUMERO;
  plat::DBEdit* EDIT_COMPLEMENTO;
  plat::DBEdit* EDIT_BAIRRO;
  plat::DBLookupCombo* EDIT_UF;
  plat::DBLookupCombo* Lkp_Cidade;
  plat::DBEdit* EDIT_CIDADE;  // the city typed while there are no municipality tables
  plat::DBEdit* EDIT_CEP;
  plat::DBEdit* EDIT_EMAIL;
  plat::DBEdit* EDIT_CONTATO;
  plat::DBDateEdit* EDIT_DATACADASTRO;
  QLabel* Image_Foto;
  QPushButton* Bt_BuscaImagem;
  QPushButton* Inserir;
  QPushButton* Alterar;
  QPushButton* Deletar;
  QPushButton* Gravar;
  QPushButton* Cancelar;
  QPushButton* Sair;
  plat::StatusBar* StatusBar1;

  bool Editando() const;
  bool TemTabelaDeMunicipios() const { return municipios_; }

  void AdicionarClick();
  void AlterarClick();
  void DeletarClick();
  void GravarClick();
  void CancelarClick();
  // Leaving "UF": the municipalities of that state, or all of them when it is empty.
  void EDIT_UFExit();
  void Bt_BuscaImagemClick();
  // Loads a bitmap into the logo; false when the file is not a picture.
  bool CarregaImagem(const QString& Arquivo);

 protected:
  void formKeyDown(plat::FormKey& Key) override;
  void formKeyPress(plat::FormKey& Key) override;
  void formClose(plat::CloseAction& Action) override;

 private:
  void EstadoEdicao();
  void EstadoNavegacao();
  void MostraFoto();
  void AbreEditorTecnico(const QString& Classe);
  plat::Connection* conexao_;
  bool municipios_ = false;
};
