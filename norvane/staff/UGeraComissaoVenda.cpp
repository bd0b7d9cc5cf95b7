/*
 * Registers the sales commission window and builds it as its base class with the third argument
 * true.
 */
#include "norvane/staff/UGeraComissaoVenda.h"

#include "norvane/core/U_FabricaFormularios.h"

REGISTRA_FORMULARIO(TFrmGeraComissaoVenda);

TFrmGeraComissaoVenda::TFrmGeraComissaoVenda(plat::Connection* Conexao, QWidget* parent)
    : TFrmGeraComissao(Conexao, parent, true) {
  setObjectName(QStringLiteral("FrmGeraComissaoVenda"));
}
