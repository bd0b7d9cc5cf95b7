#pragma once
// "CONTROLE DE CHEQUES EMITIDOS": the cheques the shop writes on its accounts that may issue
// cheques. Per account its latest balance and the cheques written until posted; the marked ones
// are printed on the Bradesco or Banco do Brasil form, posted to the cash book (two entries each,
// one transaction for the whole posting), voided (amount 0, kept) or deleted after a question; a
// posted cheque is found in the consultation and reversed (its entries deleted and the cheque back
// among the pending ones, marked, in one transaction).
#include <QString>

#include "platform/data/ClientDataSet.h"
#include "platform/ui/Form.h"

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QStackedWidget;

namespace plat {
class Connection;
class DBCurrencyEdit;
class DBDateEdit;
class DBEdit;
class DBGrid;
class DBLookupCombo;
class DataSource;
class PageControl;
}  // namespace plat

// The last cheque number typed in the entry (0 until one is typed).
extern int UltimoNumeroCheque;

// The consultation's criteria: condition and refusal.
enum TCriterioConsultaEmitido { ceDataEmissao, ceNumCheque, ceValor, ceConta };
QString CondicaoConsultaEmitido(int Criterio);

class TFrmEmissaoCheques : public plat::Form {
  Q_OBJECT
 public:
  explicit TFrmEmissaoCheques(plat::Connection* Conexao = nullptr, QWidget* parent = nullptr);
  ~TFrmEmissaoCheques() override;

  plat::ClientDataSet tb_SaldoContas, tb_Contas, Tb_EmissaoCheque, Q_Consulta;
  plat::DataSource *Dts_SaldoContas, *Dts_Contas, *Dts_EmissaoCheque, *Dts_Consulta;

  plat::PageControl* PageControl1;
  QWidget* TabSaldo;      // "Saldo de Contas "
  QWidget* TabImpressao;  // "Impressão de Cheques "
  QWidget* TabConsulta;   // "Consulta de Cheques "
  plat::DBGrid* Grid_Saldo;
  QLabel* Lb_TotalGeral;
  QLabel* Lb_TituloImpressao;
  plat::DBGrid* Grid_Cheques;
  QLabel* Lb_Quantidade;
  QLabel* Lb_Valor;
  QWidget* Painel_Entrada;
  plat::DBDateEdit* DT_Emissao;
  plat::DBEdit* Edit_NumCheque;
  plat::DBCurrencyEdit* Edit_Valor;
  plat::DBEdit* Edit_Nominal;
  plat::DBEdit* Edit_Descricao;
  plat::DBDateEdit* DT_Vencimento;
  plat::DBLookupCombo* Cmb_ContaLancamento;
  QCheckBox* CB_MarcarTodos;
  QPushButton *Inserir, *Alterar, *Deletar, *Gravar, *Cancelar, *Primeiro, *Anterior, *Proximo, *Ultimo, *Sair;
  QMenu* PopupCheques;
  QAction *ImprimirBradesco, *ImprimirBrasil, *LancarSelecionados, *ApagarSelecionados, *AnularSelecionados;
  QComboBox* Cmb_Criterio;
  QStackedWidget* Paineis_Consulta;
  plat::DBDateEdit* DT_Inicial;
  plat::DBDateEdit* DT_Final;
  QLineEdit* Edit_ConsultaNumero;
  plat::DBCurrencyEdit* Edit_ConsultaValor;
  QLineEdit* Edit_ConsultaConta;
  QPushButton* Bt_Localizar;
  QLabel* Lb_QuantidadeConsulta;
  QLabel* Lb_ValorConsulta;
  plat::DBGrid* Grid_Consulta;
  QAction* EstornarCheque;

  void InserirClick();
  void AlterarClick();
  bool GravarClick();
  void CancelarClick();
  void DeletarClick();
  void MarcarTodos(bool Marcar);
  // Prints every marked pending cheque on one layout, in list order, each preview blocking.
  void ImprimeChequeEmitido(bool Bradesco);
  void LancarSelecionadosClick();
  void AnularSelecionadosClick();
  void ApagarSelecionadosClick();
  // The consultation's criterion (its position) and search; false after a refusal.
  void EscolheCriterio(int Criterio);
  bool LocalizarClick();
  void EstornarClick();
  // The balance list's account became current: its pending cheques.
  void MostraContaAtual();
  // The menus' enabled items for the lists' state.
  void AtualizaMenus();

 protected:
  void formKeyDown(plat::FormKey& Key) override;
  void formCloseQuery(bool& CanClose) override;

 private:
  void EstadoEdicao(bool Editando);
  void TotaisPendentes();
  void TotalGeral();
  void ReabreSaldos(int NumConta);
  int ContaAtual() const;
  plat::Connection* conexao_;
  int criterio_ = ceDataEmissao;
};
