#pragma once
// "Devolução": the customer return screen. One instance; the main menu's two entries set
// TipoDevolucao ("total" or "parcial") and call InserirClick. The return's lines come only from the
// line picker (TFrmEscolheItensDevolucao) into a cached list; only the quantity and the reason may
// be edited, and in a total return the grid is disabled. "Gravar" saves through GravaDevolucao
// (U_Devolucao): one unit, the voucher of a paid order, the screen closes; a failure keeps the
// return on screen for a retry.
#include <QString>

#include "platform/data/ClientDataSet.h"
#include "platform/ui/Form.h"

class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QWidget;
struct TDevolucao;

namespace plat {
class Connection;
class DBGrid;
class DataSource;
class StatusBar;
}  // namespace plat

// The order being returned (0 while none is chosen) and the last reason typed.
extern int CdPedidoDevolucao;
extern QString MotivoDevolucao;

class TFrmDevolucao : public plat::Form {
  Q_OBJECT
 public:
  explicit TFrmDevolucao(plat::Connection* Conexao = nullptr, QWidget* parent = nullptr);
  ~TFrmDevolucao() override;

  plat::Connection& Conexao() const { return *conexao_; }

  // ---- The return being entered
  // The header kept by the screen (the key taken at "Inserir").
  int CdDevolucao = 0;
  int CdCliente = 0;
  QString NomeCliente;
  QDate Data;
  QTime Hora;
  QChar Tipo = QLatin1Char('T');
  QChar TipoEstoque = QLatin1Char('D');
  int CdPedidoVenda = 0;
  bool Entrando = false;  // a return is being entered
  // The lines (cached; written only by the save).
  plat::ClientDataSet Tb_ItensDevolucao;
  plat::DataSource* Dts_ItensDevolucao;

  // ---- Controls
  QLabel* lb_tit;
  QPushButton* BT_INSERIR;  // "Escolher Pedido" / "Escolher Itens de Pedido"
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
  QAction* APAGARESTECHEQUE1;  // "Tirar Este Item da Devolução"
  plat::StatusBar* StatusBar1;

  bool TotalDevolucao() const;
  // The return as the save takes it.
  TDevolucao Devolucao() const;
  // The quantity check of the current line; false when refused (the quantity is reset).
  bool ValidaQuantidadeItem(bool NaQuantidade = true);
  void TotalizaDevolucao();
  // After the picker: the customer edit shows the chosen name.
  void MostraCliente();

 public slots:
  void InserirClick();
  void BT_INSERIRClick();
  bool GravarClick();
  void CancelarClick();
  void SairClick();
  void APAGARESTECHEQUE1Click();

 protected:
  void formKeyDown(plat::FormKey& Key) override;
  void formCloseQuery(bool& CanClose) override;
  void formClose(plat::CloseAction& Action) override;

 private:
  void MontaTela();
  void MostraEstado();
  plat::Connection* conexao_;
  bool descartando_ = false;
};
