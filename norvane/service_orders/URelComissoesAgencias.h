#pragma once
// "Comissões de Agências de Publicidade" (menu "Movimentações"): the service orders of a period
// that an advertising agency brought, with the commission each owes the agency, the total owed and
// the total marked for payment. The user marks commissions ("PAGAR *", the only column that takes
// a change; a paid commission cannot be marked), pays the marked ones in one step from the grid's
// pop-up menu and prints the list. Marks live in the window until a payment stores them.
#include <memory>

#include "platform/data/ClientDataSet.h"
#include "platform/ui/Form.h"

class QAction;
class QCheckBox;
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

struct TFiltroComissoes;
struct TTotaisComissoesAgencias;

class TFrmRelComissoesAgencias : public plat::Form {
  Q_OBJECT
 public:
  explicit TFrmRelComissoesAgencias(plat::Connection* Conexao = nullptr, QWidget* parent = nullptr);
  ~TFrmRelComissoesAgencias() override;

  plat::ClientDataSet Tb_Comissoes;
  plat::ClientDataSet Tb_Agencias;
  plat::DataSource* dts_Comissoes;
  QComboBox* cmb_filtro;
  plat::DBDateEdit* edit_inicial;
  plat::DBDateEdit* edit_final;
  QComboBox* lkp_BuscaServico;
  QPushButton* Localizar;
  QPushButton* Imprimir;
  QPushButton* Sair;
  plat::DBGrid* grid;
  QLabel* lb_Filtro;
  QCheckBox* Cqbox_todos;
  QLabel* LB_TOT_GERAL_COMISSOES;
  QLabel* Lb_TOT_COMISSOES_MARCADAS;
  QMenu* PopupMenu1;
  QAction* Pagar_Comissoes_Marcadas;
  QString ColunaBuscaAtiva;

  // The filter of the controls as they stand.
  TFiltroComissoes Filtro() const;
  // The chosen agency; 0 for none.
  int AgenciaEscolhida() const;
  // "&Localizar": the list of the filter, then the totals.
  void LocalizarClick();
  // Both totals from the listed rows; the list stays on its current row.
  void CalculaTotais();
  // "Marcar/Desmarcar Todas as Comissões não Pagas".
  void Cqbox_todosClick();
  // The pop-up item's caption and state after the marks.
  void AtualizaItemPagar();
  // "Pagar Comissões Marcadas". True when the payment was stored.
  bool Pagar_Comissoes_MarcadasClick();
  void ImprimirClick();
  void gridTitleClick(const QString& Campo);
  const TTotaisComissoesAgencias& Totais() const { return *totais_; }
  plat::Connection& Conexao() { return *conexao_; }

 protected:
  void formKeyDown(plat::FormKey& Key) override;
  void formKeyPress(plat::FormKey& Key) override;
  void formClose(plat::CloseAction& Action) override;

 private:
  void LigaMarcacao();
  void MarcaPagar(plat::Field& Campo);
  plat::Connection* conexao_;
  std::unique_ptr<TTotaisComissoesAgencias> totais_;
  QString filtroBase_, textoBase_;
  bool ajustando_ = false;
};
