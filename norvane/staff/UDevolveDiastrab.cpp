/*
 * Opens the days-worked window in its giving-back mode, chosen by the true passed to TFrmDiastrab.
 */
#include "norvane/staff/UDevolveDiastrab.h"

#include "norvane/core/U_FabricaFormularios.h"

REGISTRA_FORMULARIO(TFrmDevolveDiastrab);

TFrmDevolveDiastrab::TFrmDevolveDiastrab(plat::Connection* Conexao, QWidget* parent)
    : TFrmDiastrab(true, Conexao, parent) {
  setObjectName(QStringLiteral("FrmDevolveDiastrab"));
}
