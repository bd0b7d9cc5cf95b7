#pragma once
// "Manutenção de Contas a Pagar" of the payables entered with instalments: the instalments of the
// master payables due in a period by payment and authorisation state, with who entered, authorised
// and paid each, and from the right-click menu the authorisation behind the supervisor gate, the
// payment split and its reversal, the alteration of an instalment, the entry of a master payable and
// the quick-add of a supplier; the printout of the list.
#include <QString>

#include "norvane/purchasing/UContasPagar.h"
#include "platform/data/ClientDataSet.h"
#include "platform/ui/Form.h"

class QAction;
class QComboBox;
class QLabel;
class QMenu;
class QPushButton;

namespace plat {
class Connection;
class DBDateEdit;
class DBGrid;
class DataSource;
}  // namespace plat

class TFrmCadApagarMaster : public plat::Form {
  Q_OBJECT
 public:
  explicit TFrmCadApagarMaster(plat::Connection* Conexao = nullptr, QWidget* parent = nullptr);
  ~TFrmCadApagarMaster() override;

  plat::Connection& Conexao() const { return *conexao_; }

  plat::ClientDataSet TB_APAGAR;
  plat::DataSource* Dts_Apagar;
  QComboBox* Cmb_Pago;          // "SIM", "NÃO", "TODOS"
  QComboBox* Cmb_Autorizacao;   // "PENDENTE", "AUTORIZADO", "DESAUTORIZADO", "TODOS"
  plat::DBDateEdit* Dt_Inicial;
  plat::DBDateEdit* Dt_Final;
  QPushButton* Bt_Localizar;
  QPushButton* Bt_Imprimir;
  QPushButton* Bt_Sair;
  QLabel* Lb_BuscaAtiva;  // the active title-click search
  plat::DBGrid* Grid;
  QLabel* Lb_TotalVencido;
  QLabel* Lb_TotalAVencer;
  QLabel* Lb_TotalQuitado;
  QMenu* PopupMenu1;
  QAction* AlterarEstaDuplicata1;
  QAction* QuitarEstaDuplicata1;
  QAction* EstornarEstePagamento1;
  QAction* InserirContasaPagar1;
  QAction* AlterarContasaPagar1;
  QAction* AutorizarPagamneto;
  QAction* DesaltorizarPagamento;
  QAction* AutorizacaoPendente;
  QAction* CadastrarFornecedor1;

  // "Localizar": false when refused (its message shown).
  bool LocalizarClick();
  void CalculaTotais();
  void PopupMenu1Popup();
  void AlterarEstaDuplicata1Click();
  void QuitarEstaDuplicata1Click();
  void EstornarEstePagamento1Click();
  void InserirContasaPagar1Click();
  void AlterarContasaPagar1Click();
  void AutorizarPagamnetoClick();
  void DesaltorizarPagamentoClick();
  void AutorizacaoPendenteClick();
  void CadastrarFornecedor1Click();
  // "Imprimir": the list on the payables report; false when refused.
  bool imprimirClick();

 protected:
  void formKeyDown(plat::FormKey& Key) override;

 private:
  void Autoriza(TTipoAutorizacao Tipo);
  // The current instalment as stored now; nothing (after the message) when it is gone.
  std::optional<TParcelaMasterLida> ParcelaAtual();
  void Repete();
  plat::Connection* conexao_;
};
