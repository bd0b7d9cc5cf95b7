#pragma once
// "Demonstração de Movimentos por Recurso": the cash-book entries of one active credit account over
// a period with the period's totals and the balances before and at its end, and their printout.
#include <optional>

#include "norvane/receivables/UImpContaCredito.h"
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
}  // namespace plat

class TFrmrelContaCredito : public plat::Form {
  Q_OBJECT
 public:
  explicit TFrmrelContaCredito(plat::Connection* Conexao = nullptr, QWidget* parent = nullptr);
  ~TFrmrelContaCredito() override;

  plat::ClientDataSet Tb_Movimento;
  plat::DataSource* Dts_Movimento;
  QComboBox* Lkp_Recurso;  // "Escolha o Recurso:" (active accounts; empty first line)
  plat::DBDateEdit *DT_Inicial, *DT_Final;
  QPushButton *Bt_Localizar, *Bt_Imprimir, *Bt_Sair;
  plat::DBGrid* Grid;
  QLabel *Lb_SaldoAnterior, *Lb_TotalCreditos, *Lb_TotalDebitos, *Lb_Diferenca, *Lb_SaldoAtual;

  // "&Localizar": false when a field is missing (its message shown).
  bool LocalizarClick();
  void ImprimirClick();
  // What the last search found (the printout shows it).
  const std::optional<TDadosContaCredito>& UltimaBusca() const { return busca_; }

 protected:
  void formKeyDown(plat::FormKey& Key) override;

 private:
  plat::Connection* conexao_;
  std::optional<TDadosContaCredito> busca_;
  QString colunaBusca_;
};
