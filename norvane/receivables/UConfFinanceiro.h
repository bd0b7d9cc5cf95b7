#pragma once
// "Configurações Financeiro": how payables are booked (one level or three levels of accounts), the
// accounts and cost centres of the payables of goods receipts and their freight, the automatic
// interest of receipts, and which account of the chart carries each fixed-account code ("Gravar"
// of "Contas Fixas", at once). "Salvar" stores the settings row and the accounts-mode switch in
// one transaction and closes; a refusal keeps the window open with what was chosen.
#include <QString>

#include "norvane/invoicing/UConfiguracaoNotaBase.h"
#include "norvane/receivables/U_ContasFixas.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;

namespace plat {
class DBCurrencyEdit;
class DBLookupCombo;
class PageControl;
}  // namespace plat

class TFrmConfFinanceiro : public TFrmConfiguracaoNotaBase {
  Q_OBJECT
 public:
  explicit TFrmConfFinanceiro(plat::Connection* Conexao = nullptr, QWidget* parent = nullptr);

  plat::Connection& Conexao() const { return *Tb_Configuracao.GetConnection(); }

  plat::ClientDataSet Tb_ConfigUsa;  // the switch row Escolhe_Contas_ContasAPagar
  plat::ClientDataSet Tb_CentroCusto;
  plat::DataSource* Dts_CentroCusto;
  plat::PageControl* PageControl1;
  QWidget *Aba_ContasPagar, *Aba_Recebimento, *Aba_ContasFixas;
  QRadioButton *RB_Niveis, *RB_Simplificado;
  QPushButton *Img_Niveis, *Img_Simplificado;  // the help pictures
  QGroupBox* Painel_Ajuda;
  QLabel* Lb_Ajuda;
  QGroupBox *Grupo_EntNota, *Grupo_FreteNota;
  QLineEdit *Edit_ContaEnt, *Edit_SubContaEnt, *Edit_SubSubContaEnt;
  QLineEdit *Edit_ContaFrete, *Edit_SubContaFrete, *Edit_SubSubContaFrete;
  QPushButton *Bt_ContaEnt, *Bt_ContaFrete;
  plat::DBLookupCombo *Lkp_CentroCustoEnt, *Lkp_CentroCustoFrete;
  plat::DBCheckBox* CB_JurosAutomatico;
  plat::DBCurrencyEdit* Edit_Juros;
  QComboBox* Cmb_TipoConta;  // "TIPO DA CONTA"
  QLineEdit *Edit_ContaFixa, *Edit_SubContaFixa, *Edit_SubSubContaFixa;
  QPushButton *Bt_ContaFixa, *Bt_Gravar;

  // The account that "Gravar" gives the chosen type.
  TContaFixa ContaFixaAlvo;

  // Choosing the accounts mode (pending until "Salvar").
  void EscolheModo(bool Niveis);
  // A help picture clicked: the panel shows its text, or hides when already shown.
  void AjudaClick(bool Niveis);
  // "..." of the goods-receipt and freight groups: the account picker on the group's accounts.
  void EscolheContaEntNotaClick();
  void EscolheContaFreteClick();
  // A type chosen in "TIPO DA CONTA" (its position).
  void TipoContaChange(int Posicao);
  // "..." of "Contas Fixas".
  void EscolheContaFixaClick();
  // "Gravar" of "Contas Fixas".
  void GravarClick();

 public slots:
  void SalvarClick() override;

 private:
  void EscolheContaGrupo(const QString& Sufixo, QLineEdit* Nivel1, QLineEdit* Nivel2, QLineEdit* Nivel3);
  void MostraContasGrupo(const QString& Sufixo, QLineEdit* Nivel1, QLineEdit* Nivel2, QLineEdit* Nivel3);
  void MostraContaFixa();
};
