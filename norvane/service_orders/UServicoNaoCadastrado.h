#pragma once
// The dialog "Inserção de Serviço não Cadastrado": the user types a service that is not in the
// catalogue on the new service line of the calling document (FrmOSChamador), through the caller's
// own service-line data source: description, type, unit value, quantity and discount. It writes
// nothing to the database: "OK" checks the line, recomputes its totals, posts it and sets
// ServicoNaoCadastradoGravado; any other close cancels the line.
#include "norvane/service_orders/ULinhaNaoCadastrada.h"

namespace plat {
class DataSource;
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

class TFrmServicoNaoCadastrado : public TFrmLinhaNaoCadastrada {
  Q_OBJECT
 public:
  // Chamador: the calling document; when null, FrmOSChamador if it offers the interface.
  explicit TFrmServicoNaoCadastrado(TChamadorServicoNaoCadastrado* Chamador = nullptr, QWidget* parent = nullptr);
  ~TFrmServicoNaoCadastrado() override;

 public slots:
  void FormActivate();
  void bt_OKClick() override;
  // Leaving the unit value or the quantity: "VL. TOTAL" := quantity x unit value, then the
  // discounted value.
  void CalculaTotais();

 protected:
  void formActivate() override;
  void formClose(plat::CloseAction& Action) override;
  void SaiuDoValor(QObject* Caixa) override;

 private:
  void ZeraDesconto();
  TChamadorServicoNaoCadastrado* chamador_;
};
