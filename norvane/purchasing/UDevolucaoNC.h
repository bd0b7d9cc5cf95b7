#pragma once
// "Devolução": the return of goods of one purchase invoice to its supplier. One instance; the main
// menu's entry sets TipoDevolucao to "parcial" and calls InserirClick. The lines come only from the
// invoice picker (TFrmEscolheItensDevolucaoNC) into a cached list; only the quantity and the reason
// may be edited. "Gravar" saves through GravaDevolucaoNC (U_DevolucaoNC): one unit with the return
// invoice; after the commit the invoice opens in the invoice window for the user to finish and
// print, and the return closes. A failure keeps the return on screen for a retry.
#include <QString>
#include <functional>

#include "norvane/purchasing/U_DevolucaoNC.h"
#include "platform/data/ClientDataSet.h"
#include "platform/ui/Form.h"

class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QWidget;

namespace plat {
class Connection;
class DBGrid;
class DataSource;
class StatusBar;
}  // namespace plat

// The purchase invoice of the return being built (0 while none is picked).
extern int NotaDevolucaoAtual;

class TFrmDevolucaoNC : public plat::Form {
  Q_OBJECT
 public:
  explicit TFrmDevolucaoNC(plat::Connection* Conexao = nullptr, QWidget* parent = nullptr);
  ~TFrmDevolucaoNC() override;

  plat::Connection& Conexao() const { return *conexao_; }

  // ---- The return being built
  // The header (its key taken at "Inserir"; the invoice, supplier, discount and stock kind set by
  // the picker's first line). Its Linhas stay empty: the lines are the dataset below.
  TDevolucaoNC Cabecalho;
  bool Entrando = false;
  plat::ClientDataSet Tb_ItensDevolucaoNC;
  plat::DataSource* Dts_ItensDevolucaoNC;

  // ---- Controls
  QLabel* lb_tit;
  QPushButton* BT_INSERIR;  // "Escolher Nota de Compra"
  QLineEdit* EDIT_CLIENTE;
  QLineEdit* EDIT_VENDEDOR;
  plat::DBGrid* Grid_RelacaoProd;
  QLabel* LB_TOTAL;
  QPushButton* Inserir;
  QPushButton* Gravar;
  QPushButton* Cancelar;
  QPushButton* Sair;
  QWidget* Panel_Dados;
  QMenu* PopupMenu1;
  QAction* TirarItem;  // "Tirar Este Item da Devolução"
  plat::StatusBar* StatusBar1;

  bool TotalDevolucao() const;
  // The return as the save takes it.
  TDevolucaoNC Devolucao() const;
  // The line the picker adds (the only way a line enters the list): appended, filled by Preenche
  // and posted.
  void AdicionaLinha(const std::function<void(plat::ClientDataSet&)>& Preenche);
  // The quantity check of the current line; false when refused (the quantity is reset).
  bool ValidaQuantidadeItem(bool NaQuantidade = true);
  // Every line valued by its quantity, then the total shown.
  void CalculaTotalDevolucao();
  // The total of the lines' values as they stand, the cursor left where it is.
  void MostraTotalDevolucao();
  // After the picker: the supplier's name in "CLIENTE".
  void MostraFornecedor();

 public slots:
  void InserirClick();
  void BT_INSERIRClick();
  bool GravarClick();
  void CancelarClick();
  void SairClick();
  void TirarItemClick();

 protected:
  void formKeyDown(plat::FormKey& Key) override;
  void formCloseQuery(bool& CanClose) override;
  void formClose(plat::CloseAction& Action) override;

 private:
  void MontaTela();
  void MostraEstado();
  void Descarta();
  // After the commit: the invoice in the invoice window, for the user.
  void AbreNotaFiscalDevolucao(int CdNotaSaida);
  plat::Connection* conexao_;
  bool incluindo_ = false;
};
