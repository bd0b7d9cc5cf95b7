/*
 * Gives the shared line-entry form its three bank account columns, each with a field name, a
 * number and a heading; apart from the form name and button text, the behaviour comes from the
 * base class.
 */
#include "norvane/purchasing/UInsereContaBancariaFornec.h"

#include <QPushButton>

TFrmInsereContaBancariaFornec::TFrmInsereContaBancariaFornec(plat::ClientDataSet& Contas, QWidget* parent)
    : TFrmInsereLinhasCliente(Contas,
                              {{QStringLiteral("BANCO"), 30, QStringLiteral("BANCO")},
                               {QStringLiteral("AGENCIA"), 10, QStringLiteral("AGÊNCIA")},
                               {QStringLiteral("CONTA"), 10, QStringLiteral("Nº CONTA")}},
                              QStringLiteral("Manutenção de Contas Bancárias"), parent) {
  setObjectName(QStringLiteral("FrmInsereContaBancariaFornec"));
  Bt_Salvar->setText(QStringLiteral("&Salvar"));
}
