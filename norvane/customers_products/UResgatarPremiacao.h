#pragma once
// The redemption dialog of the loyalty control window ("Resgatar Premiação"): the enabled prizes
// still offered whose cost the current customer's available points cover, and the redemption of
// the chosen one with its printed receipt.
#include "norvane/customers_products/UControleDePontuacao.h"

extern const QString MensagemPremiacaoIndisponivel;

class TFrmResgatarPremiacao : public TDialogoPontuacao {
  Q_OBJECT
 public:
  explicit TFrmResgatarPremiacao(TFrmControleDePontuacao* Controle = nullptr, QWidget* parent = nullptr);
  ~TFrmResgatarPremiacao() override;

  plat::ClientDataSet Tb_PontPremiacao;
  plat::DataSource* Dts_PontPremiacao;
  plat::DBGrid* Grid_Premiacao;
  QLabel* Lb_PontuacaoDisponivel;
  QLabel* Lb_PontuacaoAResgatar;
  QPushButton* btn_resgatar;
  QPushButton* Imprimir;

 public slots:
  void btn_resgatarClick();
  void ImprimirClick();
  void Tb_PontPremiacaoAfterScroll();

 private:
  void Mostra();
};
