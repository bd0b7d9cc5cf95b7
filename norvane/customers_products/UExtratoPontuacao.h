#pragma once
// The statement dialog of the loyalty control window ("Extrato de Pontuação"): the current
// customer's unexpired points rows by date and its redemptions, with the totals available and
// redeemed. A master user may delete a points row, except one that a redemption used: the
// redemption keeps the rows it consumed.
#include "norvane/customers_products/UControleDePontuacao.h"

extern const QString MensagemPontuacaoResgatadaNaoApaga;

class TFrmExtratoPontuacao : public TDialogoPontuacao {
  Q_OBJECT
 public:
  explicit TFrmExtratoPontuacao(TFrmControleDePontuacao* Controle = nullptr, QWidget* parent = nullptr);
  ~TFrmExtratoPontuacao() override;

  plat::ClientDataSet Tb_PontCliente;
  plat::ClientDataSet Tb_PontRecuperado;
  plat::DataSource* Dts_PontCliente;
  plat::DataSource* Dts_PontRecuperado;
  plat::DBGrid* Grid_Pontuacao;
  plat::DBGrid* Grid_Recuperado;
  QLabel* Lb_TotalDisponivel;
  QLabel* Lb_TotalResgatado;
  QMenu* PopupMenu1;
  QAction* DeletarPontuao1;
  QPushButton* btn_resgatar;
  QPushButton* Imprimir;

 public slots:
  void btn_resgatarClick();
  void ImprimirClick();
  void PopupMenu1Popup();
  void DeletarPontuao1Click();

 protected:
  bool eventFilter(QObject* Objeto, QEvent* Evento) override;

 private:
  void Mostra();
};
