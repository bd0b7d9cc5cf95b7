#pragma once
// The customer register ("Manutenção do Cadastro de Cliente"): the customer row and, through the
// same window and its dialogs, the customer's phones, billing terms, delivery and invoice address,
// commercial and bank references, partners, vehicles, equipment information and dependants with
// their fingerprints. Everything typed stays cached in the window's datasets until "Gravar",
// which stores the customer and all its lists in one transaction: when the database refuses any
// of it nothing is stored, the warning is shown once and the window stays in edit with what was
// typed. The customer's code comes from INCREMENTA_CLIENTE when the row is started, so two
// workstations adding customers at once get different codes.
#include "norvane/core/UCadastroBase.h"
#include "platform/ui/RequiredFields.h"

class QAction;
class QCheckBox;
class QComboBox;
class QMenu;
class QLineEdit;
class QPushButton;

namespace plat {
class DBCheckBox;
class DBCurrencyEdit;
class DBDateEdit;
class DBEdit;
class DBLookupCombo;
class DBMemo;
class DBGrid;
class PageControl;
class Panel;
}  // namespace plat

namespace plat {
class TextDocument;
}

// Writes the envelope of the customer on the document: each 'EP' item of CONFIGNOTAFISCAL whose
// IMPRIME is 'S' at its line and column ("NOME", "ENDERECO", "BAIRRO", "MUNICIPIO UF", "CEP"),
// with the delivery address when the customer's TEMENDENVIO is 'S'; the name in bold, the address
// lines in the normal print. False when the customer is not found.
bool MontaEnvelope(plat::Connection& Conexao, int CdCliente, plat::TextDocument& Documento);

class TFrmCadCliente : public TFrmCadastroBase {
  Q_OBJECT
 public:
  explicit TFrmCadCliente(plat::Connection* Conexao = nullptr, QWidget* parent = nullptr);
  ~TFrmCadCliente() override;

  // ---- Datasets (named as the system names them)
  plat::ClientDataSet& Tb_Cliente;
  plat::ClientDataSet& Tb_Fone;
  plat::ClientDataSet& TB_PrazoCli;
  plat::ClientDataSet& Tb_Endereco;
  plat::ClientDataSet& Tb_Referencia;
  plat::ClientDataSet& Tb_ReferenciaBancaria;
  plat::ClientDataSet& Tb_Socio;
  plat::ClientDataSet& Tb_InfoEquipamento;
  plat::ClientDataSet& Tb_Veiculo;
  plat::ClientDataSet& Tb_Dependente;
  plat::ClientDataSet& Tb_Biometria;
  // Lookups.
  plat::ClientDataSet& Tb_TipoCli;
  plat::ClientDataSet& Tb_AtividadeComercial;
  plat::ClientDataSet& TB_AgenciaPubl;
  plat::ClientDataSet& Tb_LocalCobrac;
  plat::ClientDataSet& Tb_Desconto;
  plat::ClientDataSet& Tb_Configuracao;
  plat::ClientDataSet& TB_TipoNFSaida;
  plat::ClientDataSet& TB_Funcionario;
  plat::ClientDataSet& tb_Munic;
  plat::ClientDataSet& Tb_Prazo;
  // The customers who may be named as the referrer of a new one (the loyalty programme).
  plat::ClientDataSet& Tb_LkpClienteIndicacao;
  plat::ClientDataSet& Q_verCliEnteJaCadastrado;
  // Fixed lists of the combos.
  plat::ClientDataSet& Tb_ListaTipo;
  plat::ClientDataSet& Tb_ListaUF;
  plat::ClientDataSet& Tb_ListaSituacao;
  plat::ClientDataSet& Tb_ListaInfEscolhida;
  plat::ClientDataSet& Tb_ListaManutencao;
  plat::ClientDataSet& Tb_ListaExecucao;
  plat::ClientDataSet& Tb_ListaResponsavel;
  plat::ClientDataSet& Tb_ListaCTC;
  plat::ClientDataSet& Tb_ListaCGC;

  plat::DataSource* Dts_Cliente;
  plat::DataSource* Dts_Fone;
  plat::DataSource* Dts_PrazoCli;
  plat::DataSource* Dts_Endereco;
  plat::DataSource* Dts_Referencia;
  plat::DataSource* Dts_ReferenciaBancaria;
  plat::DataSource* Dts_Socio;
  plat::DataSource* Dts_InfoEquipamento;
  plat::DataSource* Dts_Veiculo;
  plat::DataSource* Dts_Dependente;
  plat::DataSource* Dts_Munic;
  plat::DataSource* Dts_Prazo;

  // ---- Controls
  plat::PageControl* PageControlCadastro;
  QWidget* TabSheet_DadosGerais;
  QWidget* TabSheet_DadosAdicionais;
  QWidget* TabSheet_Controle;
  QWidget* TabSheet_Equipamentos;
  QWidget* TabSheet_InfoEquipamentos;
  plat::Panel* Painel_Busca;
  plat::DBEdit* Edit_ClienteConsulta;
  plat::DBEdit* Edit_FoneConsulta;
  QLineEdit* Edit_NOME_busca;
  plat::Panel* pn_filtro;
  plat::DBLookupCombo* Lkp_Tipo;
  plat::DBEdit* Edit_NOME;
  plat::DBEdit* Edit_Apelido;
  plat::Panel* Painel_Fisica;
  plat::DBEdit* Edit_CPF;
  plat::DBEdit* Edit_RG;
  plat::DBLookupCombo* EDIT_UFRG;
  plat::DBDateEdit* Edit_DtNascimento;
  plat::DBEdit* Edit_Pai;
  plat::DBEdit* Edit_Mae;
  plat::Panel* Painel_Juridica;
  plat::DBEdit* EDIT_CNPJ;
  plat::DBEdit* Edit_IE;
  plat::DBEdit* Edit_NomeFantasia;
  plat::DBEdit* Edit_InscricaoMunicipal;
  plat::DBEdit* Edit_JuntaComercial;
  plat::DBDateEdit* Edit_DtFundacao;
  plat::DBEdit* Edit_Endereco;
  plat::DBEdit* Edit_Numero;
  plat::DBEdit* Edit_Bairro;
  plat::DBLookupCombo* Lkp_Cidade;
  plat::DBLookupCombo* EDIT_UF;
  plat::DBEdit* Edit_CEP;
  plat::DBEdit* Edit_PontoRef;
  plat::DBEdit* Edit_Email;
  plat::DBEdit* Edit_RespPgto;
  plat::DBEdit* Edit_FoneRespPgto;
  plat::DBEdit* Edit_RespCompra;
  plat::DBEdit* Edit_FoneRespCompra;
  plat::DBLookupCombo* Cbx_InfEscolhida;
  plat::DBMemo* Memo_Obs;
  plat::DBLookupCombo* Lkp_AtividadeComercial;
  plat::Panel* Painel_Agencia;
  plat::DBLookupCombo* Lkp_Agencia;
  plat::DBEdit* Edit_PorcentagemAgencia;
  plat::Panel* Painel_Digital;
  plat::DBGrid* Grid_Dependente;
  QPushButton* Bt_CadDigital;
  QPushButton* BT_ExcDigital;
  plat::DBLookupCombo* Lkp_Vendedor;
  plat::Panel* Painel_TipoSituacao;
  plat::DBLookupCombo* Lkp_TipoCliente;
  plat::DBLookupCombo* Cbx_Situacao;
  plat::DBLookupCombo* Lkp_Desconto;
  plat::DBCheckBox* Chk_DescontoHbl;
  plat::Panel* Painel_LimitePrazo;
  plat::DBCurrencyEdit* Edit_LimiteCredito;
  plat::DBEdit* Edit_PrazoPgto;
  plat::DBEdit* Edit_PrazoPedido;
  plat::DBEdit* Edit_DiasPrazoPag;
  plat::Panel* Painel_Valores;
  plat::DBCurrencyEdit* Edit_ValorAFaturar;
  plat::DBCurrencyEdit* Edit_ValorFaturado;
  plat::DBDateEdit* Edit_DtCadastro;
  plat::DBDateEdit* Edit_DtUltimoMov;
  plat::DBLookupCombo* Lkp_LocalCobranca;
  plat::Panel* Painel_SubstTrib;
  plat::DBLookupCombo* Lkp_TipoNFSaida;
  plat::DBGrid* Grid_Veiculo;
  plat::Panel* Painel_Botoes;
  plat::Panel* Painel_BotoesConsulta;
  QPushButton* Bt_Fone;
  QPushButton* Bt_Prazo;
  QPushButton* Bt_Envio;
  QPushButton* Bt_NotaFiscal;
  QPushButton* Bt_Referencia;
  QPushButton* Bt_ReferenciaBancaria;
  QPushButton* Bt_Socios;
  QPushButton* Bt_FoneCons;
  QPushButton* Bt_PrazoCons;
  QPushButton* Bt_EndENVIOCons;
  QPushButton* Bt_endNFCons;
  QPushButton* Bt_ReferenciaCons;
  QPushButton* Bt_ReferenciaBancariaCons;
  QPushButton* Bt_SociosCons;
  QPushButton* Imprimir;
  // The Consulta grid's popup ("Imprime Envelope", "Histórico do Cliente") and the popups of the
  // lookups of customer type, discount, billing place, trade activity and of the terms button,
  // each adding one row to its register.
  QMenu* PopupGrid;
  QAction* ImprimirEnvelope1;
  QAction* Historico;
  QAction* MenuItem2;
  QAction* MenuItem4;
  QAction* MenuItem1;
  QAction* CadAtivComercial;
  QAction* MenuItem3;

  // ---- Unit state
  bool IncluindoCliente = false;
  bool FechandoCadastroCliente = false;
  int SequenciaDigital = 1;

  // The datasets of the save, in the order they are stored.
  std::vector<plat::ClientDataSet*> DataSetsDaGravacao();
  // A dependant enrolled with its fingerprint, cached until the customer's save; the keys are
  // provisional (negative) until the save draws them from the generators.
  void AdicionaDependente(const QString& Nome, const QString& Tipo, const QString& Obs, const QByteArray& Digital);
  // The customer's envelope (the small envelope 'EP' layout) printed through a text print job
  // shown in preview.
  void ImprimeEnvelope(int CdCliente);
  // Ctrl+F10: the customer of the dependant whose fingerprint is read, put into edit.
  void IdentificaPorDigital();
  // The city list narrowed to one state's municipalities (all of them for no state).
  void RestringeMunicipios(const QString& Uf);
  // The switch of CONFIGUSA (its VER is 'S').
  bool Chave(const QString& Nome) const;

 public slots:
  void AdicionarClick() override;
  void AlterarClick() override;
  void DeletarClick() override;
  void GravarClick() override;
  void CancelarClick() override;
  void SairClick() override;
  void GridDblClick() override;
  void GridTitleButtonClick(const QString& Campo) override;
  void Edit_NOME_buscaKeyPress();
  void Lkp_TipoYYChange();
  void Edit_CPFExit();
  void EDIT_CNPJExit();
  void EDIT_UFExit();
  bool vercamposvazios();
  bool ValidaCpfCnpj();
  void AbreEquipamentosCliente();
  void Bt_CadDigitalClick();
  // "Imprimir": the record sheet of the current customer (TFrmImpFichaCadCliente, through the form
  // factory); "Imprime Envelope": its envelope.
  void ImprimirClick();
  void ImprimirEnvelope1Click();
  // "Histórico do Cliente": the history of the current customer (through the form factory).
  void HistoricoClick();
  // The popups of the lookups: the register of the class as a modal dialog for one new row, then
  // the lookup read again.
  void MenuItem2Click();
  void MenuItem4Click();
  void MenuItem1Click();
  void CadAtivComercialClick();
  void MenuItem3Click();
  // The sub-record buttons: while editing (dialogs over the window's datasets) and for consulting.
  void Bt_FoneClick();
  void Bt_PrazoClick();
  void Bt_EnvioClick();
  void Bt_NotaFiscalClick();
  void Bt_ReferenciaClick();
  void Bt_ReferenciaBancariaClick();
  void Bt_SociosClick();
  void Bt_FoneConsClick();
  void Bt_PrazoConsClick();
  void Bt_EndENVIOConsClick();
  void Bt_endNFConsClick();
  void Bt_ReferenciaConsClick();
  void Bt_ReferenciaBancariaConsClick();
  void Bt_SociosConsClick();
  void BT_ExcDigitalClick();

 protected:
  void AbreTabelasAuxiliares() override;
  void TbCadastroAfterScroll() override;
  void formKeyDown(plat::FormKey& Key) override;
  void formActivate() override;
  void formKeyPress(plat::FormKey& Key) override;
  void formClose(plat::CloseAction& Action) override;

 private:
  void MontaDadosGerais();
  void MontaDadosAdicionais();
  void MontaControle();
  void MontaEquipamentos();
  void MontaPopups();
  void CadastraPeloPopup(const QString& Classe, plat::ClientDataSet& Lista);
  void AplicaChaves();
  void LayoutPorTipo();
  void RemoveMascaraDocumento();
  void AbreDetalhes();
  // The referrer list ("Indicado por") shown after a new customer's save: the code chosen, 0 for none.
  int EscolheIndicador();
  void IniciaInfoEquipamento();
  void VoltaParaNavegacao();
  void DesabilitaNavegacaoCliente();
  void HabilitaNavegacaoCliente();
  bool EhPessoaFisica() const;
  int CodigoAtual() const;
  int Codigo(const char* Procedimento);
  // Whether the window is being set up (the scroll handlers wait for it).
  template <class TDialogo>
  void AbreSubCadastro(const char* Mensagem);
  template <class TDialogo>
  void ConsultaSubCadastro(bool MesmoSemClientes);
  bool montado_ = false;
  bool gravando_ = false;
  // The required fields of the general page, in the order of the screen (the address only when
  // the switch asks for it).
  plat::RequiredFields obrigatorios_;
  int codigoDosDetalhes_ = -1;  // the customer whose lists are open
};

