#pragma once
// "Manutenção de Caixa Geral": the general cash book of one day. Two grids hold the day's credit
// and debit entries (MOVIMENTO), whoever wrote them; an entry is stored as soon as it is posted,
// the database keeps the balances (SALDOCAIXA, SALDOCONTA) and the window reads them again after
// every change. The tab "Saldo do Caixa " lists the daily balances with, for the selected day, the
// latest balance of every account shown in the cash book. A closed day (SALDOCAIXA.ENCERRADO 'S')
// is opened for editing only with a supervisor's authorisation, whichever way it is opened, and
// the switch Caixa_geral_Usa_Senha makes every loading ask for a user with financial access.
#include <QDate>
#include <QString>

#include "platform/data/ClientDataSet.h"
#include "platform/ui/Form.h"

class QLabel;
class QPushButton;
class QAction;

namespace plat {
class Connection;
class DBCurrencyEdit;
class DBDateEdit;
class DBEdit;
class DBGrid;
class DataSource;
class PageControl;
class Panel;
}  // namespace plat

// The cash-book day being worked on (set by the chooser and by every loading of a day; new entries
// take it as their date; the credit-account cash book reads it too).
extern QDate DataCaixaGeral;

// The login rule of the cash book: with Caixa_geral_Usa_Senha 'S', the login gate for a user with
// financial access; true when the day may be loaded.
bool LoginCaixaGeral(plat::Connection& Conexao);
// True when the cash-book day is closed (its SALDOCAIXA row has ENCERRADO 'S').
bool CaixaGeralEncerrado(plat::Connection& Conexao, const QDate& Data);
// Opening a closed cash-book day for editing: with CONFIGURACAO.USABLOQ_SUPERSENHA 'S' the
// supervisor gate (action 12, "ALTEROU CAIXA ENCERRADO DO DIA " + the date); otherwise authorised
// without asking. A refusal shows MensagemCaixaGeralSemAutorizacao; true when authorised.
bool AutorizaCaixaGeralEncerrado(plat::Connection& Conexao, const QDate& Data);
extern const QString MensagemCaixaGeralSemAutorizacao;  // "Não foi possível alterar este caixa, ..."

// The queries of the window: a day's credit and debit entries (:PDATA), the daily balances from a
// day on, newest first, and every account shown in the cash book with its latest balance up to a
// day.
extern const char* const SqlLancamentosCredito;
extern const char* const SqlLancamentosDebito;
extern const char* const SqlSaldoCaixaDesde;
extern const char* const SqlSaldoContas;

class TFrmCaixaGeral : public plat::Form {
  Q_OBJECT
 public:
  explicit TFrmCaixaGeral(plat::Connection* Conexao = nullptr, QWidget* parent = nullptr);
  ~TFrmCaixaGeral() override;

  plat::ClientDataSet tb_contaCRED, TB_CONTADEB, tb_subconta, tb_subsubconta;
  plat::ClientDataSet Tb_movimentocred, tb_movimentoDeb;
  plat::ClientDataSet Tb_SaldoCaixa, tb_saldoConta;
  plat::DataSource *Ds_movimentocred, *Ds_movimentoDeb, *Ds_SaldoCaixa, *Ds_saldoConta;

  plat::PageControl* PageControl1;
  QWidget* TabManutencao;  // "Manutenção de Caixa "
  QWidget* TabSaldo;       // "Saldo do Caixa "
  plat::DBDateEdit* DTP_DataCaixa;
  QLabel* Lb_Titulo;
  QPushButton* Bt_Localizar;
  QPushButton* Bt_Imprimir;
  QPushButton* Bt_Sair;
  plat::Panel* Pn_Credito;
  plat::Panel* Pn_Debito;
  QLabel* Lb_TotalCredito;
  QLabel* Lb_TotalDebito;
  plat::DBGrid* Grid_Credito;
  plat::DBGrid* Grid_Debito;
  QLabel* Lb_SubContasCredito;
  QLabel* Lb_SubContasDebito;
  // The entry's description and value, typed under each grid (upper case; '.' is the decimal
  // comma).
  plat::DBEdit* Edit_DescricaoCredito;
  plat::DBEdit* Edit_DescricaoDebito;
  plat::DBCurrencyEdit* Edit_ValorCredito;
  plat::DBCurrencyEdit* Edit_ValorDebito;
  QAction* DeletarCredito;
  QAction* DeletarDebito;
  plat::DBGrid* Grid_Saldo;
  plat::DBGrid* Grid_DetalheSaldo;

  // "&Localizar": loads the day of the date picker.
  void LocalizarClick();
  // A double click on a grid of "Saldo do Caixa " (MudaAba) or the switch to the entry tab: loads
  // the selected balance row's day. False when the login or the gate refused.
  bool AbreDiaDoSaldo(bool MudaAba);
  // The entry tab asked for by the user (the tab bar).
  void MostraManutencao();
  // Space in the account column of a grid: the pickers for that side.
  void EscolheContaCredito();
  void EscolheContaDebito();
  // Enter in a grid: account to "DESCRIÇÃO" to "VALOR"; in "VALOR" a complete entry is stored and
  // a new one begins, otherwise back to the account column.
  void EnterNaGradeCredito();
  void EnterNaGradeDebito();
  // Leaving a grid while its entry is being typed: " Salva Ultimas Alterações ?" - Yes stores it,
  // No drops it and keeps the focus in the grid.
  void SaiDaGradeCredito();
  void SaiDaGradeDebito();
  // "Deletar Este Registro" of each grid.
  void DeletarCreditoClick();
  void DeletarDebitoClick();
  // "Imprimir": the day of the selected balance row.
  void ImprimirClick();
  // True while a day is loaded (the entry panels enabled).
  bool DiaCarregado() const;

 protected:
  void formCloseQuery(bool& CanClose) override;
  void formClose(plat::CloseAction& Action) override;
  void formKeyDown(plat::FormKey& Key) override;
  void formKeyPress(plat::FormKey& Key) override;
  bool eventFilter(QObject* Objeto, QEvent* Evento) override;

 private:
  struct Lado;
  Lado& lado(QChar Tipo);
  void CarregaDia(const QDate& Data);
  void CarregaSaldos(const QDate& Desde);
  void MostraTotais();
  void AposPostar(Lado& l);
  void EscolheConta(Lado& l);
  void EnterNaGrade(Lado& l, bool NoValor = false);
  void SaiDaGrade(Lado& l);
  void Deletar(Lado& l);
  void MostraSubContas(Lado& l);
  bool CancelaEdicoes();
  void AbreDetalheSaldo();

  plat::Connection* conexao_;
  struct Lados;
  Lados* lados_;
};
