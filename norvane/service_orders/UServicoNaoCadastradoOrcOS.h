#pragma once
// "Inserção de Serviço não Cadastrado" of the service-order quote: the typed-in line dialog of the
// quote (UProdutoNaoCadastradoOrcOS) on the quote's new service line, with the service type chosen
// from the service types. The quote's service grid has no discount column, so neither has the
// dialog: its discount and discounted value are hidden (the data panel 175 pixels high, the dialog
// 267) and the line's discount stays 0.
#include "norvane/service_orders/UProdutoNaoCadastradoOrcOS.h"

class TFrmServicoNaoCadastradoOrcOS : public TFrmProdutoNaoCadastradoOrcOS {
  Q_OBJECT
 public:
  // Linha: the quote's service lines on the new line; Tipos: the service types; ColunasGrade: the
  // columns the quote's service grid shows (6).
  TFrmServicoNaoCadastradoOrcOS(plat::DataSource* Linha, plat::DataSource* Tipos, int ColunasGrade = 6,
                                QWidget* parent = nullptr);
};
