#pragma once
// The balance dialog of the loyalty control window ("Pontuação Adquirida"): the current customer's
// unexpired points rows that still have points, earliest expiry first, and their total.
#include "norvane/customers_products/UControleDePontuacao.h"

class TFrmSaldoPontuacao : public TDialogoPontuacao {
  Q_OBJECT
 public:
  explicit TFrmSaldoPontuacao(TFrmControleDePontuacao* Controle = nullptr, QWidget* parent = nullptr);
  ~TFrmSaldoPontuacao() override;

  plat::ClientDataSet Tb_PontCliente;
  plat::DataSource* Dts_PontCliente;
  plat::DBGrid* Grid_Pontuacao;
  QLabel* Lb_TotalDisponivel;
  QPushButton* btn_resgatar;
  QPushButton* Imprimir;

 public slots:
  void btn_resgatarClick();
  void ImprimirClick();

 private:
  void Mostra();
};
