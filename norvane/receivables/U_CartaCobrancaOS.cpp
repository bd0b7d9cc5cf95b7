/*
 * Prints the collection letter of type PedidosOS: the caller fills Dados, then Imprime passes it
 * on with the company's data, read through the given connection or else the main window's.
 */
#include "norvane/receivables/U_CartaCobrancaOS.h"

#include "norvane/core/U_Principal.h"

TFrm_CartaCobrancaOS::TFrm_CartaCobrancaOS(plat::Connection* Conexao, QWidget* parent)
    : plat::Form(parent), conexao_(Conexao ? Conexao : (FrmPrincipal ? &FrmPrincipal->DB_Norvane : nullptr)) {
  setObjectName(QStringLiteral("Frm_CartaCobrancaOS"));
  setCaption(QStringLiteral("IMPRESSAO DE CARTAS COBRANÇAS"));
  setDefaultCloseAction(plat::CloseAction::Free);
}

void TFrm_CartaCobrancaOS::Imprime() {
  ImprimeCartaCobranca(TTipoCarta::PedidosOS, Dados,
                       conexao_ ? LeEmpresaCarta(*conexao_) : TEmpresaCarta{}, this);
}
