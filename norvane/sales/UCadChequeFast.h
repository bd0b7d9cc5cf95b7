#pragma once
// "LANÇAMENTO DE CHEQUES" of the quick sale: the order's cheque dialog (UCadCheque2) over the quick
// sale's cheques and header, reached through FrmFastVenda. Opened from the change dialog (its
// closing then finishes the cheques first) or from the quick sale's "Cheques" after a save.
#include <memory>

#include "norvane/receivables/UCadCheque2.h"

class TChamadorChequeFast;

class TFrmCadChequeFast : public TFrmCadCheque2 {
  Q_OBJECT
 public:
  explicit TFrmCadChequeFast(QWidget* parent = nullptr);
  ~TFrmCadChequeFast() override;

 protected:
  void formCloseQuery(bool& CanClose) override;

 private:
  TFrmCadChequeFast(std::unique_ptr<TChamadorChequeFast> Chamador, QWidget* parent);
  std::unique_ptr<TChamadorChequeFast> chamador_;
  bool encerrando_ = false;
};
