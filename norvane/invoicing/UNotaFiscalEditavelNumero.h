#pragma once
// "Configuração de Nota Fiscal": the number check before a reprint. Its box "CONFIRA O Nº DA NOTA
// FISCAL" is bound to the open invoice's NUMNOTA (digits only, at most 9: typing changes the
// invoice's number); "Imprimir" answers NumeroNotaConfirmado 1, "Cancelar" and Esc 0.
#include "platform/ui/Form.h"

class QPushButton;
namespace plat {
class ClientDataSet;
class DBEdit;
}  // namespace plat

class TFrmNotaFiscalEditavelNumero : public plat::Form {
  Q_OBJECT
 public:
  explicit TFrmNotaFiscalEditavelNumero(plat::ClientDataSet& Tb_NotaSaida, QWidget* parent = nullptr);

  plat::DBEdit* EDIT_NumNota;
  QPushButton* Bt_Imprimir;
  QPushButton* Bt_Cancelar;

 public slots:
  void Bt_ImprimirClick();
  void Bt_CancelarClick();

 protected:
  void formKeyDown(plat::FormKey& Key) override;
  void showEvent(QShowEvent* event) override;
};
