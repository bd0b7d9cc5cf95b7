#pragma once
// "Contas a Receber (Pedidos)": the notes of sales orders and service orders sold on credit and not
// gathered into a bill, not paid, paid or all of a note-date interval, and their printout.
#include "norvane/receivables/U_ContasReceberSituacao.h"

class TFrmContasReceberNotas : public TFrmContasReceberSituacao {
  Q_OBJECT
 public:
  explicit TFrmContasReceberNotas(plat::Connection* Conexao = nullptr, QWidget* parent = nullptr);

  QLineEdit* EDIT_BUSCACODIGO() const { return EDIT_BUSCA[0]; }    // "Nº PEDIDO"
  QLineEdit* EDIT_BUSCACODIGOOS() const { return EDIT_BUSCA[1]; }  // "Nº OS"

  // "Imprimir": the notes listed, on TFrmImpContasReceberPedidos; with no rows the information box.
  void ImprimirClick() override;
};

// The list's statement of a situation (0 not paid, 1 paid, 2 the note-date interval).
QString SqlContasReceberNotas(int Situacao);
