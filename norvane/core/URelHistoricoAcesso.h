#pragma once
// "VISUALIZAÇAO DE HISTORICO ACESSO" (menu "Relatórios" > "Acesso Sistema"): the authorisations given
// through the supervisor gate (HISTORICOACESSO) for a date range, optionally for one authorising user
// and one action. The history is an audit trail: the viewer shows its rows read-only; the only mark
// it keeps is APAGAR, the selection for deletion, in memory only. Deleting the marked rows asks the
// supervisor gate (whatever the gate switch) and the gate's own history row records who authorised
// it and how many rows went.
#include "platform/data/ClientDataSet.h"
#include "platform/ui/Form.h"

class QCheckBox;
class QComboBox;
class QMenu;
class QAction;
class QPushButton;

namespace plat {
class Connection;
class DBDateEdit;
class DBGrid;
class DataSource;
}  // namespace plat

// The fixed actions the filter offers (the names kept in ACAOSUPERSENHA).
extern const QStringList AcoesDoFiltroHistorico;
// The supervisor action of a deletion of history rows.
inline constexpr int AcaoApagarHistorico = 19;

class TFrmRelHistoricoAcesso : public plat::Form {
  Q_OBJECT
 public:
  explicit TFrmRelHistoricoAcesso(plat::Connection* Conexao = nullptr, QWidget* parent = nullptr);
  ~TFrmRelHistoricoAcesso() override;

  plat::ClientDataSet tb_historicoacesso;
  plat::ClientDataSet tb_usuarios;
  plat::DataSource* dts_historicoacesso;
  plat::DBDateEdit* EDIT_DTinicio;
  plat::DBDateEdit* Edit_Dtfinal;
  QComboBox* LKP_ACAO;
  QComboBox* lkp_usuario;
  QPushButton* Pesquisar;
  QPushButton* bt_sair;
  QCheckBox* Cqbox_montar;
  plat::DBGrid* grid;
  QMenu* PopupMenu1;
  QAction* ApagarItensSelecionados1;

  void PesquisarClick();
  // "Marcar/Desmarcar Todos": every listed row marked or unmarked (in memory).
  void Cqbox_montarClick();
  // "Apagar Itens Selecionados": the marked rows deleted once a supervisor authorises; the list is
  // searched again either way. Returns the rows deleted.
  int ApagarItensSelecionados1Click();
  void gridTitleButtonClick(const QString& Campo);
  // The chosen user; 0 for none.
  int UsuarioEscolhido() const;

 protected:
  void formKeyPress(plat::FormKey& Key) override;
  void formClose(plat::CloseAction& Action) override;

 private:
  plat::Connection* conexao_;
};
