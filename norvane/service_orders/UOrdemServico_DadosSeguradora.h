#pragma once
// "OS - Dados Seguradora": the insurer data of the service order open in its window (vehicle,
// insured person and driver, the photo checklist at entry and exit, the working hours). The
// controls are bound to that window's order row, so whatever is typed joins the order's pending
// changes and reaches the database with the order's next save; closing the order window without
// saving drops it. "Imprimir" prints the sheet of the order.
#include <QString>

#include "platform/ui/Form.h"

class QComboBox;
class QLabel;
class QPushButton;
class TFrmOrdemServico;

namespace plat {
class DBEdit;
}  // namespace plat

class TFrmOrdemServico_DadosSeguradora : public plat::Form {
  Q_OBJECT
 public:
  explicit TFrmOrdemServico_DadosSeguradora(TFrmOrdemServico& Ordem, QWidget* parent = nullptr);

  plat::DBEdit* Edit_Veiculo;
  plat::DBEdit* Edit_Placa;
  plat::DBEdit* Edit_Cor;
  plat::DBEdit* Edit_Km;
  QComboBox* Cb_Combustivel;  // "E", "1/4", "1/2", "3/4", "F"
  plat::DBEdit* Edit_Chassi;
  QComboBox* Cb_TipoVeiculo;  // "PARTICULAR", "SEGURADORA"
  plat::DBEdit* Edit_Segurado;
  plat::DBEdit* Edit_Cpf;
  plat::DBEdit* Edit_Condutor;
  plat::DBEdit* Edit_Endereco;
  plat::DBEdit* Edit_Cep;
  plat::DBEdit* Edit_Fone;
  plat::DBEdit* Edit_HEntrada;
  plat::DBEdit* Edit_HSaida;
  plat::DBEdit* Edit_HInicio;
  plat::DBEdit* Edit_HFim;
  plat::DBEdit* Edit_Obs;
  QLabel* Lb_Numero;
  QLabel* Lb_Datas;
  QPushButton* Bt_Ok;
  QPushButton* Bt_Imprimir;

 public slots:
  void Bt_OkClick();
  void Bt_ImprimirClick();
  // Entering the driver edit while it is empty copies the insured person's name into it.
  void Edit_CondutorEnter();

 protected:
  void formKeyDown(plat::FormKey& Key) override;
  bool eventFilter(QObject* Objeto, QEvent* Evento) override;

 private:
  void Combo(QComboBox* Caixa, const char* Campo);
  TFrmOrdemServico& ordem_;
};
