#pragma once
// The register of a person or company that the shop buys from or ships with (suppliers, carriers):
// the register pattern plus the type "FÍSICA" / "JURÍDICA" that renames the fields ("NOME
// FANTASIA" or "NOME", "CNPJ" or "CPF", "INSCRIÇÃO ESTADUAL" or "RG" with the issuing state), the
// masks of the documents while the type is being changed (removed after save and cancel), the
// strict check of the CPF/CNPJ at the save, one list of rows of the record (bank accounts,
// phones) edited in a dialog and cached until the save, and the save of the record with that list
// in one transaction: when the database refuses any of it nothing is stored, the warning shows
// once and the window stays in edit with everything typed, the dialog's rows included. The key of
// a new record comes from its procedure at "Inserir": the code shown is the code stored.
#include "norvane/core/UCadastroBase.h"
#include "platform/ui/RequiredFields.h"

class QFormLayout;
class QLabel;
class QPushButton;

namespace plat {
class DBDateEdit;
class DBEdit;
class DBLookupCombo;
class PageControl;
}  // namespace plat

// What a person-or-company register sets for itself.
struct TConfiguracaoPessoa {
  TConfiguracaoCadastro Cadastro;  // table, order, key, key procedure
  // The list of the record: its query (parameter :PCODIGO), key column and key procedure with its
  // output, and the column that must be filled for a row to be kept (empty: every row is kept).
  QString ConsultaLista;
  QString ChaveLista;
  QString ProcedimentoLista;
  const char* SaidaLista = "CODIGO";
  QString ColunaObrigatoriaLista;
  // The shortest CPF and CNPJ text accepted before the check digits are computed.
  int TamanhoMinimoCPF = 14;
  int TamanhoMinimoCNPJ = 18;
  QString MensagemSemTipo;            // "Escolha o tipo do Fornecedor!"
  QString MensagemListaSemCodigo;     // the information box of the list's button without a record
  QString CampoExigidoLista = QStringLiteral("NOME");  // the field that must be filled for it
  // The delete is refused while a purchase invoice names the record (parameter :CODIGO, read only
  // where the database has the invoices): the warning is PrefixoRecusaNota, the invoice number
  // and SufixoRecusaNota. The rows of the list go with the record (the database deletes them).
  QString ConsultaNota;
  QString PrefixoRecusaNota;
  QString SufixoRecusaNota;
};

class TFrmCadPessoaCompras : public TFrmCadastroBase {
  Q_OBJECT
 public:
  ~TFrmCadPessoaCompras() override;

  // ---- Datasets
  plat::ClientDataSet& Tb_Lista;      // the rows of the record (bank accounts, phones)
  plat::ClientDataSet& Tb_ListaTipo;  // 'F' FÍSICA, 'J' JURÍDICA
  plat::ClientDataSet& Tb_ListaUF;
  plat::DataSource* Dts_Lista;

  // ---- Controls of the page "Dados Gerais "
  plat::PageControl* PageControlCadastro;
  QWidget* TabSheet_DadosGerais;
  plat::DBLookupCombo* Lkp_Tipo;
  plat::DBEdit* Edit_Codigo;
  plat::DBEdit* Edit_RazaoSocial;
  plat::DBEdit* Edit_Nome;
  QLabel* Lb_Nome;
  plat::DBEdit* Edit_CPF_CNPJ;
  QLabel* Lb_CPF_CNPJ;
  QLabel* Lb_CPF_CNPJ_Obrigatorio;
  plat::DBEdit* Edit_IE_RG;
  QLabel* Lb_IE_RG;
  QLabel* Lb_IE_RG_Obrigatorio;
  QLabel* Lb_SSP;
  plat::DBLookupCombo* EDIT_UFRG;
  QLabel* Lb_UFRG;
  plat::DBEdit* Edit_Endereco;
  plat::DBEdit* Edit_Bairro;
  plat::DBEdit* Edit_CEP;
  plat::DBEdit* Edit_Cidade;
  plat::DBLookupCombo* EDIT_UF;
  plat::DBEdit* Edit_Fone;
  plat::DBEdit* Edit_Fax;
  plat::DBEdit* Edit_Contato;
  plat::DBEdit* Edit_Email;
  plat::DBEdit* Edit_Site;
  QPushButton* Bt_Lista;  // "CONTAS BANCÁRIAS", "TELEFONES"

  // Esc closes once per opening: after an Esc whose close was refused, further Esc are ignored.
  bool FechandoCadastro = false;

  bool EhPessoaFisica();
  int CodigoAtual();
  // The datasets of the save, in the order they are stored.
  std::vector<plat::ClientDataSet*> DataSetsDaGravacao();

 public slots:
  void AdicionarClick() override;
  void AlterarClick() override;
  void DeletarClick() override;
  void GravarClick() override;
  void CancelarClick() override;
  // A double click on the list alters the record on the page "Dados Gerais ".
  void GridDblClick() override;
  // The type chosen while editing: labels, masks and, for a person, the company name emptied.
  virtual void Lkp_TipoChange();

 protected:
  TFrmCadPessoaCompras(const TConfiguracaoPessoa& Configuracao, plat::Connection* Conexao, QWidget* parent);

  const TConfiguracaoPessoa& ConfiguracaoPessoa() const { return pessoa_; }
  // The page "Dados Gerais " (its lines: type, code, names, documents, address, contact).
  QFormLayout* LinhasDadosGerais() const { return linhasGerais_; }
  QFormLayout* LinhasEndereco() const { return linhasEndereco_; }

  // The checks before the save; false (after the message, with the focus set) when the record must
  // stay in edit. The strict one: the type, the CPF/CNPJ and the required names.
  virtual bool ValidaGravacao();
  bool ValidaDocumentoEstrito();
  // The required names (the type, the company name, the name) and, with ComDocumento, the IE or
  // RG: false, after the warning naming the empty ones with the focus on the first, when any is.
  bool AvisaCamposFaltando(bool ComDocumento);
  // The save itself, once checked: the record and its list posted and stored in one transaction,
  // then back to browsing. False when the database refused it (after the warning).
  bool GravaRegistro();
  // Just before the rows are posted for the save (the record still in edit).
  virtual void AntesDeGravar() {}
  // A row of the list about to be posted (its text already in capitals).
  virtual void PreparaLinha(plat::ClientDataSet&) {}
  // The record's list, read again for the current record.
  void AbreLista();
  // The list's dialog, shown modally over Tb_Lista; the record is put back into edit afterwards.
  template <class TDialogo>
  void AbreDialogoLista();
  template <class TDialogo>
  void ConsultaDialogoLista();
  // The labels of the current type; a person's company name greyed out.
  virtual void LayoutPorTipo();
  void RemoveMascaras();
  // Back to browsing after a save or cancel: masks removed, pages disabled.
  virtual void VoltaParaNavegacao();
  void HabilitaPaginas(bool Sim);

  void TbCadastroAfterScroll() override;
  void formKeyPress(plat::FormKey& Key) override;
  void formClose(plat::CloseAction& Action) override;

 private:
  TConfiguracaoPessoa pessoa_;
  plat::RequiredFields obrigatorios_;  // by the captions of the current type
  QFormLayout* linhasGerais_ = nullptr;
  QFormLayout* linhasEndereco_ = nullptr;
  bool montado_ = false;
  bool gravando_ = false;
  int codigoDaLista_ = -1;
};

#include "platform/ui/Modal.h"
#include "platform/ui/Dialogs.h"
#include <QPointer>

template <class TDialogo>
void TFrmCadPessoaCompras::AbreDialogoLista() {
  if (TbCadastro().FieldByName(pessoa_.CampoExigidoLista).AsString().isEmpty()) {
    plat::ShowInformation(pessoa_.MensagemListaSemCodigo);
    return;
  }
  QPointer<TDialogo> dialogo = new TDialogo(Tb_Lista);
  plat::ShowModal(dialogo);
  if (dialogo) delete dialogo.data();
  if (!Editando()) TbCadastro().Edit();
}

template <class TDialogo>
void TFrmCadPessoaCompras::ConsultaDialogoLista() {
  if (TbCadastro().IsEmpty()) return;
  QPointer<TDialogo> dialogo = new TDialogo(Tb_Lista);
  dialogo->ModoConsulta();
  plat::ShowModal(dialogo);
  if (dialogo) delete dialogo.data();
}
