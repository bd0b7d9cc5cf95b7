#pragma once
// Cheque entry of an order ("LANÇAMENTO DE CHEQUES"): the modal dialog in which the cheques that
// pay a sales order or a service order are typed one by one. It owns no data: it edits the cheque
// rows and the header of the window that opened it, reached through that window's side of the
// dialog (TChamadorCheque). Each cheque is stored in CHEQUE when it is saved in the dialog;
// "&Encerrar" checks the cheques against the order's cheque amount, marks the order's cheques as
// closed and writes the order's cheque amount and change.
//
// The sales order's dialog (TFrmCadCheque2) and the service order's (TFrmCadChequeOS) are this one
// dialog; the points in which the service order's differs are its TVarianteCheque.
//
// The caller's side:
//   - Tb_Cheque: "SELECT * FROM CHEQUE WHERE CDRECEBIMENTO = :PCDRECEBIMENTO", prepared once with
//     PreparaTbCheque (the bank and situation names of the grid, the rule that drops an incomplete
//     cheque) and opened for the order's receipt key before the dialog is shown;
//   - the order header (CDCLIENTE, CDRECEBIMENTO, EFETIVADO, CHEQUESENCERRADO, VALORCDESC and the
//     VALOREM... amounts), the customer's name as its customer edit shows it, the customer's
//     CPF/CNPJ (the sales order's customer data), the bank list, and the open cash day.
// After the dialog closes the caller reads its own header (CHEQUESENCERRADO, VALOREMCHEQUE,
// VALOREMTROCO) and cheque rows.
#include <QDate>
#include <QString>
#include <functional>
#include <optional>

#include "platform/data/ClientDataSet.h"
#include "platform/data/Decimal.h"
#include "platform/ui/Form.h"

class QLabel;
class QMenu;
class QAction;
class QPushButton;

namespace plat {
class Connection;
class DataSource;
class DBCheckBox;
class DBCurrencyEdit;
class DBDateEdit;
class DBEdit;
class DBGrid;
class DBLookupCombo;
class Panel;
class StatusBar;
}  // namespace plat

// What the order window gives its cheque dialog.
class TChamadorCheque {
 public:
  virtual ~TChamadorCheque();
  virtual plat::Connection& ConexaoCheques() = 0;
  virtual plat::ClientDataSet& Tb_Cheque() = 0;
  virtual plat::ClientDataSet& Tb_PedidoVenda() = 0;
  virtual plat::ClientDataSet& tb_Banco() = 0;
  // The text of the caller's customer edit (EDIT_CLIENTE).
  virtual QString NomeCliente() = 0;
  // The customer's CPF/CNPJ from the caller's customer data (not asked by a dialog that reads it
  // itself).
  virtual QString CpfCnpjCliente() = 0;
  // The DATA of the open cash day (the caller's Q_SELECIONA_CAIXAABERTO); nullopt when none is open.
  virtual std::optional<QDate> DataCaixaAberto() = 0;
};

// The points in which the service order's dialog differs from the sales order's.
struct TVarianteCheque {
  // "&Inserir" first asks the caller for an open cash day; none: the warning, the dialog closes and
  // the cash-day window opens through the main menu.
  bool ConfereCaixaAoInserir = false;
  // The customer's CPF/CNPJ of a new cheque read by the dialog (Q_CPFCLIENTE) instead of the caller.
  bool LeCpfDoCliente = false;
  // COMPENSADO 'N' given on insert (it is given by "&Gravar" in any case).
  bool CompensadoAoInserir = true;
  // After "&Gravar": "&Encerrar" enabled, and the focus to "&Inserir" only while more cheques are
  // expected; otherwise "&Encerrar" stays as it was and the focus always goes to "&Inserir".
  bool GravarHabilitaEncerrar = true;
  // The focus after "&Alterar": "A VISTA", or "VALOR".
  bool AlterarFocaValor = false;
  // Leaving the issuer's name makes the bearer the issuer in every case (not only when empty).
  bool PortadorSempreEmitente = false;
  // Leaving "OBSERVAÇÃO" with the required fields filled offers to save the cheque.
  bool OfereceGravarNaObservacao = false;
  // With the order's cheques closed the focus goes to "&Sair".
  bool FocoSairQuandoEncerrado = true;
  QString TextoApagar = QStringLiteral("Apagar este Cheque");
  bool AtalhoApagar = true;  // Ctrl+Del
  QString SetimoPainel = QStringLiteral("<ESC> Sair");
  bool RecebimentoSomenteLeitura = false;
};

// The sales order's variant and the service order's.
TVarianteCheque VarianteChequePedido();
TVarianteCheque VarianteChequeOS();

// Prepares the caller's cheque dataset (closed): its SQL, the lookup fields NOMEBANCO (from the
// bank list) and NOMESITUACAO (from the situations list) that the grid shows, and the rule that
// drops a cheque row posted while a required field of the dialog is empty (the post is then
// stopped with plat::Abort, the row gone). The lists must outlive the dataset's use.
void PreparaTbCheque(plat::ClientDataSet& Tb_Cheque, plat::ClientDataSet& tb_Banco,
                     plat::ClientDataSet& Tb_SituacaoCheque);

// The six fields a cheque needs (issuer name, value, bank, agency, account, cheque number) have text.
bool ChequePreenchido(const plat::ClientDataSet& Tb_Cheque);

// The check of a typed CPF or CNPJ: the error text, or empty when it passes. A text of 11 characters
// is a bare CPF, 14 with '.' at 4 and 8 and '-' at 12 a masked CPF, 14 without '.' at 4 a bare CNPJ,
// 18 with '.' at 3 and 7, '/' at 11 and '-' at 16 a masked CNPJ; any other shape or length is
// refused ("CPF ou CNPJ inválido!"). An empty text is not checked.
QString ConfereCpfCnpj(const QString& Texto);
// Whether the text has one of the lengths of a CPF or CNPJ (the edit shows it blue, else red).
bool TamanhoCpfCnpj(const QString& Texto);

// The finishing check of the cheques' total T against the order's cheque amount V.
enum class TConferenciaCheques { Aceita, Menor, Maior };
TConferenciaCheques ConfereTotal(const plat::Decimal& Total, const plat::Decimal& ValorEmCheque);
// The messages of the refusal and of the question.
QString MensagemTotalMenor(const plat::Decimal& Total, const plat::Decimal& ValorEmCheque);
QString MensagemTotalMaior(const plat::Decimal& Total, const plat::Decimal& ValorEmCheque);

class TFrmCadCheque2 : public plat::Form {
  Q_OBJECT
 public:
  // The sales order's dialog.
  explicit TFrmCadCheque2(TChamadorCheque& Chamador, QWidget* parent = nullptr);
  ~TFrmCadCheque2() override;

  const TVarianteCheque& Variante() const { return variante_; }

  // ---- Components
  plat::DataSource* Dts_Cheque;
  plat::DataSource* Dts_Banco;
  plat::ClientDataSet Q_CPFCLIENTE;
  plat::DBGrid* DBGrid1;
  QMenu* PopupMenu1;
  QAction* Apagarestecheque1;
  plat::Panel* Painel_Entrada;
  plat::DBCheckBox* CB_AVISTA;
  plat::DBCurrencyEdit* EDIT_VALOR;
  plat::DBEdit* EDIT_CPFCNPJEMITENTE;
  plat::DBEdit* EDIT_EMITENTE;
  plat::DBEdit* EDIT_CPFCNPJPORTADOR;
  plat::DBEdit* EDIT_PORTADOR;
  plat::DBLookupCombo* LKP_BANCO;
  QMenu* PopupBanco;
  QAction* CadastrarBanco1;
  plat::DBEdit* EDIT_AGENCIA;
  plat::DBEdit* EDIT_CONTA;
  plat::DBEdit* EDIT_NUMERO;
  plat::DBDateEdit* EDIT_RECEBIMENTO;
  plat::DBDateEdit* EDIT_VENCIMENTO;
  plat::DBEdit* EDIT_OBSERVACAO;
  QPushButton* BT_INSERIR;
  QPushButton* BT_ALTERAR;
  QPushButton* BT_GRAVAR;
  QPushButton* BT_CANCELAR;
  QPushButton* BT_ENCERRAR;
  QPushButton* BT_SAIR;
  QLabel* Lb_TotalCheques;
  QLabel* Lb_ValorTotal;
  plat::StatusBar* StatusBar1;
  // The field name of the grid's active search column; empty when no search is in force.
  QString ColunaBuscaAtiva;

  // ---- Operations
  // Runs what the dialog does every time it is shown (also called by its show).
  void FormActivate();
  plat::Decimal TotalCheques();
  plat::Decimal Total() const { return total_; }
  bool CamposPreenchidos() const;
  bool ConfereTotalCheques();
  void AjustaValorEmCheque();

 public slots:
  void BT_INSERIRClick();
  void BT_ALTERARClick();
  void BT_GRAVARClick();
  void BT_CANCELARClick();
  void BT_ENCERRARClick();
  void BT_SAIRClick();
  void Apagarestecheque1Click();
  void CadastrarBanco1Click();
  void CB_AVISTAClick();
  void EDIT_EMITENTEExit();
  void EDIT_CPFCNPJEMITENTEExit();
  void EDIT_OBSERVACAOExit();
  // The CPF/CNPJ check on leaving the field; false when refused (the focus is back in it).
  bool ConfereCampoCpfCnpj(plat::DBEdit* Campo);

 protected:
  // A dialog of another variant (the service order's).
  TFrmCadCheque2(TChamadorCheque& Chamador, const TVarianteCheque& Variante, QWidget* parent);
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* Objeto, QEvent* Evento) override;
  void formKeyDown(plat::FormKey& Key) override;
  void formKeyPress(plat::FormKey& Key) override;
  void formCloseQuery(bool& CanClose) override;
  void formClose(plat::CloseAction& Action) override;

 private:
  void monta();
  void estadoNavegacao();  // grid on, entry off
  void estadoEdicao();     // entry on, Gravar/Cancelar on
  void habilitaPorCheques();
  void confereVencimento();
  void pintaCpfCnpj(plat::DBEdit* Campo);
  bool editando() const;
  plat::Decimal campoDecimal(const QString& Campo) const;
  void fechaEAbreCaixa();

  TChamadorCheque& chamador_;
  TVarianteCheque variante_;
  plat::Decimal total_;
  bool desmontando_ = false;
};

// The caller's protocol: reopens its cheque dataset for the order's receipt key, creates the dialog
// when its form variable (FrmCadCheque2) is empty and shows it modally.
void LancaChequesDoPedido(TChamadorCheque& Chamador);
// The same protocol for a dialog made by Cria under the form variable of the class Classe.
void LancaCheques(TChamadorCheque& Chamador, const QString& Classe,
                  const std::function<TFrmCadCheque2*(TChamadorCheque&)>& Cria);
