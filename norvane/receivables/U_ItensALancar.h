#pragma once
// The twin windows that post received money to the cash book: the list of uncleared cheques
// ("CHEQUES A LANÇAR") or unposted card instalments ("Parcelas de Cartão a Lançar") of a period,
// where the items that cleared are ticked, and its dialog that posts the ticked items' total as one
// pair of cash-book entries (U_LancamentosCaixa). The cheque and card windows configure these
// two bases with their differences.
#include <QString>
#include <vector>

#include "norvane/receivables/U_LancamentosCaixa.h"
#include "platform/data/ClientDataSet.h"
#include "platform/ui/DataSetTableModel.h"
#include "platform/ui/Form.h"

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QRadioButton;

namespace plat {
class Connection;
class DBDateEdit;
class DBGrid;
class DataSource;
}  // namespace plat

// What tells a cheque window from a card window.
struct TConfiguracaoItensALancar {
  TTipoItemCaixa Tipo = TTipoItemCaixa::Cheque;
  QString Caption;
  // The list by due date and (cheques) by receipt date, with :PDTINICIAL and :PDTFINAL.
  QString SqlVencimento;
  QString SqlRecebimento;
  QString CampoChave;   // CDCHEQUE / CDPARCELASCARTAO
  QString CampoNumero;  // NUMERO / PARCELANUM
  std::vector<plat::GridColumn> Colunas;         // after the mark column
  std::vector<plat::GridColumn> ColunasDialogo;  // of the dialog's grid
  bool SalvaMarcasTodos = true;   // "Marcar/Desmarcar Todos" stores the marks (cheques)
  bool PermiteApagar = true;      // "Apagar Este Cheque"
  bool OrdenaPorTitulo = false;   // a title click orders the list (cards)
  QString TextoLancar;            // the pop-up item that opens the dialog
  QString TituloDialogo;
  bool EscolheTipoSaida = true;   // the exit-type list of the dialog (cheques)
};

class TFrmItensALancar : public plat::Form {
  Q_OBJECT
 public:
  ~TFrmItensALancar() override;

  plat::Connection& Conexao() const { return *conexao_; }
  const TConfiguracaoItensALancar& Configuracao() const { return config_; }

  plat::ClientDataSet Tb_Itens;
  plat::DataSource* Dts_Itens;
  plat::DBDateEdit* DT_Inicial;
  plat::DBDateEdit* DT_Final;
  QRadioButton* RB_Vencimento;
  QRadioButton* RB_Recebimento;
  QPushButton* Bt_Localizar;
  QPushButton* Bt_Sair;
  QCheckBox* CB_MarcarTodos;
  plat::DBGrid* Grid;
  QLabel* Lb_Total;
  QMenu* PopupGrid;
  QAction* ApagarItem;  // null for the cards
  QAction* LancarItens;

  // "&Localizar": false when a date is missing (its message shown).
  bool LocalizarClick();
  // "Marcar/Desmarcar Todos".
  void MarcarTodos(bool Marcar);
  // Ticks or unticks the current item (the mark column of the grid).
  void MarcaAtual(bool Marcar);
  void ApagarClick();
  // Opens the posting dialog on the ticked items.
  void LancarClick();
  void AtualizaMenu();
  // The listed total.
  plat::Decimal Total() const;

 protected:
  TFrmItensALancar(TConfiguracaoItensALancar Configuracao, plat::Connection* Conexao, QWidget* parent);
  void formKeyDown(plat::FormKey& Key) override;
  // The dialog of the window.
  virtual class TFrmLancarItensCaixa* CriaDialogo() = 0;

 private:
  void MostraTotal();
  TConfiguracaoItensALancar config_;
  plat::Connection* conexao_;
};

class TFrmLancarItensCaixa : public plat::Form {
  Q_OBJECT
 public:
  ~TFrmLancarItensCaixa() override;

  plat::ClientDataSet tb_Contas, tb_TipoSaida;
  plat::DataSource *Dts_Contas, *Dts_TipoSaida;
  plat::DBGrid* Grid;
  QLabel* Lb_Total;
  plat::DBDateEdit* DT_Caixa;
  QLineEdit* Edit_Descricao;
  QComboBox* Cmb_Conta;
  QComboBox* Cmb_TipoSaida;  // hidden for the cards
  QPushButton* Bt_Lancar;
  QPushButton* Bt_Cancelar;

  // The ticked items as the list read them.
  std::vector<TItemCaixa> Itens() const;
  // "&Lançar no Caixa": the outcome of the posting (SemContaFixa also for missing fields: nothing
  // written either way).
  bool LancarClick();
  // Choosing an exit type (its position, -1 none) copies its description.
  void EscolheTipoSaida(int Indice);
  // The pop-ups of the account and the description: a new account or exit type, then the list
  // read again.
  void CadastrarContaClick();
  void CadastrarTipoSaidaClick();

 protected:
  TFrmLancarItensCaixa(TFrmItensALancar& Lista, QWidget* parent);
  void formKeyDown(plat::FormKey& Key) override;
  void formClose(plat::CloseAction& Action) override;

 private:
  void PreencheListas();
  TFrmItensALancar& lista_;
  plat::Decimal total_;
};
