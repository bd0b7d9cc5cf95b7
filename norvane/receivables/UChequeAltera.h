#pragma once
// The cheque dialog of the maintenance: " ALTERAÇÃO DOS DADOS DO CHEQUE " on the list's current
// cheque, or "INSERÇÃO DE NOVO CHEQUE " for cheques typed by hand (it stays open for the next one
// after each save). A cheque already posted to the cash book stays cleared whatever its "A VISTA"
// box says; a save refused by the database keeps what was typed.
#include <QString>

#include "platform/data/ClientDataSet.h"
#include "platform/ui/Form.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class TFrmChequeManutencao;

namespace plat {
class DBCheckBox;
class DBCurrencyEdit;
class DBDateEdit;
class DBEdit;
class DBLookupCombo;
class DataSource;
}  // namespace plat

// The text of the refusal of an incomplete cheque.
extern const QString MensagemChequeCamposVazios;

// COMPENSADO of a saved cheque: 'S' for a cheque at sight; a cheque already posted (with a clearing
// date or in situation 2) stays 'S'; otherwise 'N'.
QString CompensadoDoCheque(const QString& AVista, bool TemDataCompensado, int Situacao);

class TFrmChequeAltera : public plat::Form {
  Q_OBJECT
 public:
  // CdCheque: the cheque to alter; 0 (with ModoInsercaoCheque) starts a new cheque at once.
  TFrmChequeAltera(TFrmChequeManutencao& Manutencao, int CdCheque, QWidget* parent = nullptr);
  ~TFrmChequeAltera() override;

  plat::ClientDataSet Q_Cheque;
  plat::DataSource* Dts_Cheque;
  QLabel* Lb_Titulo;
  QWidget* Painel_Dados;
  plat::DBEdit* Edit_CpfEmitente;
  plat::DBEdit* Edit_Emitente;
  QComboBox* Cmb_ClienteEmitente;
  plat::DBEdit* Edit_CpfPortador;
  plat::DBEdit* Edit_Portador;
  QComboBox* Cmb_ClientePortador;
  plat::DBDateEdit* DT_Recebimento;
  plat::DBDateEdit* DT_Vencimento;
  plat::DBLookupCombo* Cmb_Banco;
  plat::DBEdit* Edit_Agencia;
  plat::DBEdit* Edit_Conta;
  plat::DBEdit* Edit_Numero;
  plat::DBCurrencyEdit* Edit_Valor;
  plat::DBCheckBox* CB_AVista;
  plat::DBEdit* Edit_Observacao;
  QPushButton* BT_INSERIR;
  QPushButton* BT_ALTERAR;
  QPushButton* BT_GRAVAR;
  QPushButton* BT_CANCELAR;

  void InserirClick();
  void AlterarClick();
  // False when refused (its message shown, the focus on the field) or not stored.
  bool GravarClick();
  void CancelarClick();
  // The customer lists: the customer at that position of the list (-1: none) for the drawer or
  // the bearer.
  void EscolheClienteEmitente(int Indice);
  void EscolheClientePortador(int Indice);
  // Leaving a name input: a name other than the chosen customer's clears that side's CPF/CNPJ.
  void SaiDoNomeEmitente();
  void SaiDoNomePortador();
  // Leaving a CPF/CNPJ input: false after its error (the focus stays in it).
  bool ConfereCpfCnpjDe(plat::DBEdit* Campo);
  // "A VISTA" ticked while editing: the due date follows the receipt date and is locked.
  void AplicaAVista();
  // "Cadastrar Banco" of the bank input.
  void CadastrarBancoClick();

 protected:
  void formCloseQuery(bool& CanClose) override;
  void formKeyDown(plat::FormKey& Key) override;

 private:
  void EstadoEdicao(bool Editando);
  void EscolheCliente(int Indice, QComboBox* Lista, const char* CampoCpf, const char* CampoNome);
  void SaiDoNome(QComboBox* Lista, plat::DBEdit* Nome, const char* CampoCpf);
  void PreencheClientes(QComboBox* Lista);
  TFrmChequeManutencao& manut_;
};
