#pragma once
// "LANÇAMENTO DE CHEQUES" of the receipts form: the modal dialog in which the cheques that pay a
// receipt are typed. It works on the receipt's cheque list held in memory (TLancamentoCheques):
// nothing is stored here; the receipts form stores the cheques with the payment, in its unit.
#include <QDate>
#include <optional>

#include "platform/ui/Form.h"

class QAction;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTableWidget;
class QWidget;

namespace plat {
class Connection;
}
struct TLancamentoCheques;
struct TChequeRecebido;

class TFrmRecebimentoCheque : public plat::Form {
  Q_OBJECT
 public:
  TFrmRecebimentoCheque(plat::Connection& Conexao, TLancamentoCheques& Lancamento, QWidget* parent = nullptr);
  ~TFrmRecebimentoCheque() override;

  QTableWidget* Grid_Cheques;
  QAction* Apagarestecheque1;
  QWidget* Painel_Entrada;
  QCheckBox* CB_AVISTA;
  QLineEdit* EDIT_VALOR;
  QLineEdit* EDIT_CPFCNPJEMITENTE;
  QLineEdit* EDIT_EMITENTE;
  QLineEdit* EDIT_CPFCNPJPORTADOR;
  QLineEdit* EDIT_PORTADOR;
  QComboBox* LKP_BANCO;
  QAction* CadastrarBanco1;
  QLineEdit* EDIT_AGENCIA;
  QLineEdit* EDIT_CONTA;
  QLineEdit* EDIT_NUMERO;
  QDateEdit* EDIT_RECEBIMENTO;
  QDateEdit* EDIT_VENCIMENTO;
  QLineEdit* EDIT_OBSERVACAO;
  QPushButton* BT_INSERIR;
  QPushButton* BT_ALTERAR;
  QPushButton* BT_GRAVAR;
  QPushButton* BT_CANCELAR;
  QPushButton* BT_SAIR;
  QLabel* Lb_TotalCheques;  // the value of "TOTAL DOS CHEQUES:"

  bool Editando() const { return editando_; }

 public slots:
  void BT_INSERIRClick();
  void BT_ALTERARClick();
  void BT_GRAVARClick();
  void BT_CANCELARClick();
  void Apagarestecheque1Click();
  void CadastrarBanco1Click();
  void CB_AVISTAClick();
  // The CPF/CNPJ check on leaving the field; false when refused (the focus is back in it).
  bool ConfereCampoCpfCnpj(QLineEdit* Campo);

 protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* Objeto, QEvent* Evento) override;
  void formKeyDown(plat::FormKey& Key) override;
  void formCloseQuery(bool& CanClose) override;
  void formClose(plat::CloseAction& Action) override;

 private:
  void leBancos();
  void mostraLista();
  void estadoNavegacao();
  void estadoEdicao();
  void mostraCheque(const TChequeRecebido& Cheque);
  void confereVencimento();

  plat::Connection& conexao_;
  TLancamentoCheques& lanc_;
  bool editando_ = false;
  int linhaEditada_ = -1;  // the cheque being changed; -1 a new one
};
