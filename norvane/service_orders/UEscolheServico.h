#pragma once
// The service picker ("Escolha de Serviço"): a modal list of the service catalogue in which the
// user picks one service for a document line. It answers in the result globals below (0 / empty
// when nothing was chosen); CdServicoAtual positions it on a service when it opens. Searches by
// description (prefix, any case) and by code (the exact number), a filter by service type, a sort
// by a column title. When the caller asks for it before opening (MostraInserirNaoCadastrado), the
// button "Inserir Serviço não Cadastrado" answers CdServicoEscolhido -1.
#include <QString>

#include "platform/data/ClientDataSet.h"
#include "platform/ui/Form.h"

class QLineEdit;
class QPushButton;

namespace plat {
class DBLookupCombo;
class DBGrid;
class DataSource;
class Decimal;
}  // namespace plat

// The service the grid is positioned on when the picker opens; it keeps its value between openings.
extern int CdServicoAtual;
// The results: the chosen row's key (0 nothing, -1 the not-registered service asked for), type,
// description and price.
extern int CdServicoEscolhido;
extern int CdTipoServicoEscolhido;
extern QString DescServicoEscolhido;
extern plat::Decimal ValorServicoEscolhido;  // include platform/data/Decimal.h to read it
// Set by the service-order form and the quote before opening: the picker offers the button
// "Inserir Serviço não Cadastrado". Cleared when the picker closes.
extern bool MostraInserirNaoCadastrado;

class TFrmEscolheServico : public plat::Form {
  Q_OBJECT
 public:
  explicit TFrmEscolheServico(plat::Connection* Conexao = nullptr, QWidget* parent = nullptr);
  ~TFrmEscolheServico() override;

  plat::ClientDataSet Tb_Servico;
  plat::ClientDataSet Tb_Tipo;
  plat::DataSource* Dts_Servico;
  plat::DataSource* Dts_Tipo;
  QLineEdit* EDIT_BUSCA;
  QLineEdit* EDIT_CODIGO;
  plat::DBLookupCombo* Lkp_FILTRO;
  plat::DBGrid* GRID;
  QPushButton* bt_salvar;
  QPushButton* Bt_cancelar;
  QPushButton* bt_InserirNaoCadastrado;

 public slots:
  void FormActivate();
  void bt_salvarClick();
  void Bt_cancelarClick();
  void bt_InserirNaoCadastradoClick();
  // Enter in a search box.
  void EDIT_BUSCAKeyPress();
  void EDIT_CODIGOKeyPress();
  void Lkp_FILTROCloseUp();
  void Lkp_FILTROExit();
  void GRIDTitleButtonClick(const QString& Campo);

 protected:
  void formActivate() override;
  void formKeyDown(plat::FormKey& Key) override;
  void formKeyPress(plat::FormKey& Key) override;
  void formClose(plat::CloseAction& Action) override;
  bool eventFilter(QObject* Objeto, QEvent* Evento) override;

 private:
  void Busca(QLineEdit* Caixa, int Coluna);
  void AplicaFiltroTipo(const plat::Value& Tipo);
};
