/*
 * Sets up the shared line-entry form with a phone column and a description column; the base class
 * does the editing, and only the form name is added.
 */
#include "norvane/purchasing/UInsereFoneTransportadora.h"

TFrmInsereFoneTransportadora::TFrmInsereFoneTransportadora(plat::ClientDataSet& Fones, QWidget* parent)
    : TFrmInsereLinhasCliente(Fones,
                              {{QStringLiteral("FONE"), 14, QStringLiteral("FONE")},
                               {QStringLiteral("DESCRICAO"), 40, QStringLiteral("DESCRIÇÃO")}},
                              QStringLiteral("Inserção de Fone"), parent) {
  setObjectName(QStringLiteral("FrmInsereFoneTransportadora"));
}
