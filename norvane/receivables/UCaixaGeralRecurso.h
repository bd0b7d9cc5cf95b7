#pragma once
// "Manutenção de Caixa Geral" / "CAIXA DIÁRIO" by credit account: one day of one credit account
// ("recurso": the cash drawer or a bank account), its credits and debits in two grids with the
// previous and the current balance and the day's totals, and for the current entry the
// apportionment of the payable whose key is the entry's CDLCTO. The entries' description, amount
// and chart accounts can be corrected; no entry is added here. The print gives the day's entries
// of the account with the balances, for the date of the last search.
#include <QDate>
#include <QString>

#include "platform/data/ClientDataSet.h"
#include "platform/ui/Form.h"

class QComboBox;
class QLabel;
class QPushButton;

namespace plat {
class Connection;
class DBDateEdit;
class DBGrid;
class DataSource;
class Panel;
}  // namespace plat

class TFrmCaixaGeralRecurso : public plat::Form {
  Q_OBJECT
 public:
  explicit TFrmCaixaGeralRecurso(plat::Connection* Conexao = nullptr, QWidget* parent = nullptr);
  ~TFrmCaixaGeralRecurso() override;

  plat::ClientDataSet tb_ContaCredito, tb_Conta, tb_SubConta, tb_SubSubConta;
  plat::ClientDataSet Tb_Saldo, Tb_Creditos, Tb_Debitos, Tb_Rateio;
  plat::DataSource *Dts_Creditos, *Dts_Debitos, *Dts_Rateio;

  plat::DBDateEdit* DT_Caixa;
  QComboBox* Cmb_Recurso;
  QPushButton* Bt_Localizar;
  QPushButton* Bt_Imprimir;
  QPushButton* Bt_Sair;
  QLabel* Lb_SaldoAnterior;
  QLabel* Lb_SaldoAtual;
  plat::Panel* Pn_Creditos;
  plat::Panel* Pn_Debitos;
  QLabel* Lb_TotalCredito;
  QLabel* Lb_TotalDebito;
  plat::DBGrid* Grid_Creditos;
  plat::DBGrid* Grid_Debitos;
  QLabel* Lb_RateioCredito;  // ">> Mostrar Rateio"
  QLabel* Lb_RateioDebito;
  plat::DBGrid* Grid_RateioCredito;
  plat::DBGrid* Grid_RateioDebito;

  // "&Localizar" (also choosing a date or an account while the other is filled): false when
  // refused (a missing input or the login).
  bool LocalizarClick();
  // Space in the description column: the account picker for the entry.
  void EscolheContaCredito();
  void EscolheContaDebito();
  // Leaving a grid with a pending change: the question, then save or drop.
  void SaiDaGradeCredito();
  void SaiDaGradeDebito();
  void ImprimirClick();
  // The apportionment area of a side: collapsed (16 pixels) or open (128).
  void MostraRateio(bool Credito, bool Aberto);
  // The previous balance shown (SALDO ANTERIOR) and the current one, as decimals.
  QDate DataDaUltimaBusca() const { return data_; }

 protected:
  void formCloseQuery(bool& CanClose) override;
  void formKeyDown(plat::FormKey& Key) override;
  bool eventFilter(QObject* Objeto, QEvent* Evento) override;

 private:
  void FechaListas();
  void AbreRateio(plat::ClientDataSet& Lista);
  void EscolheConta(plat::ClientDataSet& Lista, QChar Tipo, plat::DBGrid* Grade);
  void SaiDaGrade(plat::ClientDataSet& Lista, const QString& Pergunta, plat::DBGrid* Grade);
  int RecursoAtual() const;
  plat::Connection* conexao_;
  QDate data_;
  int recurso_ = 0;
};
