#pragma once
// The dialog "Inserção de Serviço não Cadastrado": the user types a service that is not in the
// catalogue on the new service line of the calling document (FrmOSChamador), through the caller's
// own service-line data source: description, type, unit value, quantity and discount. It writes
// nothing to the database: "OK" checks the line, recomputes its totals, posts it and sets
// ServicoNaoCadastradoGravado; any other close cancels the line.
#include "platform/ui/Form.h"

class QLabel;
class QPushButton;

namespace plat {
class ClientDataSet;
class DBCurrencyEdit;
class DBEdit;
class DBLookupCombo;
class DataSource;
class FocusHighlight;
class Panel;
}  // namespace plat

// What the calling service document offers the dialog.
class TChamadorServicoNaoCadastrado {
 public:
  virtual ~TChamadorServicoNaoCadastrado();
  // The data source of the document's service lines (dts_ServicosPedidoVenda), on the new line.
  virtual plat::DataSource* FonteServicos() = 0;
  // The data source of the document's list of service types (every TIPO row, by description).
  virtual plat::DataSource* FonteTiposServico() = 0;
  // The number of columns of the document's service grid (grid_RelacaoServ).
  virtual int ColunasGradeServicos() const = 0;
};

class TFrmServicoNaoCadastrado : public plat::Form {
  Q_OBJECT
 public:
  // Chamador: the calling document; when null, FrmOSChamador if it offers the interface.
  explicit TFrmServicoNaoCadastrado(TChamadorServicoNaoCadastrado* Chamador = nullptr, QWidget* parent = nullptr);
  ~TFrmServicoNaoCadastrado() override;

  plat::Panel* Painel_Dados;
  plat::DBEdit* Edit_Descricao;
  plat::DBLookupCombo* Lkp_Tipo;
  plat::DBCurrencyEdit* Edit_ValorUnitario;
  plat::DBCurrencyEdit* Edit_Quantidade;
  plat::DBCurrencyEdit* Edit_ValorTotal;
  plat::DBCurrencyEdit* Edit_Desconto;
  plat::DBCurrencyEdit* Edit_ValorCDesc;
  QLabel* Lb_Desconto;
  QLabel* Lb_ValorCDesc;
  QPushButton* bt_OK;
  QPushButton* bt_Sair;

 public slots:
  void FormActivate();
  void bt_OKClick();
  void bt_SairClick();
  // Leaving the unit value or the quantity; leaving the discount.
  void CalculaTotais();
  void CalculaValorComDesconto();

 protected:
  void formActivate() override;
  void formKeyPress(plat::FormKey& Key) override;
  void formClose(plat::CloseAction& Action) override;
  bool eventFilter(QObject* Objeto, QEvent* Evento) override;

 private:
  plat::ClientDataSet* Linha() const;
  void ZeraDesconto();
  TChamadorServicoNaoCadastrado* chamador_;
  plat::FocusHighlight* destaque_;
  bool confirmado_ = false;
};
