/*
 * Prints the collection letter of type Duplicatas: the caller fills Dados, then Imprime passes it
 * on with the company's data, left at its defaults when neither Conexao nor FrmPrincipal exists.
 */
#include "norvane/receivables/U_CartaCobranca.h"

#include "norvane/core/U_Principal.h"

TFrm_CartaCobranca::TFrm_CartaCobranca(plat::Connection* Conexao, QWidget* parent)
    : plat::Form(parent), conexao_(Conexao ? Conexao : (FrmPrincipal ? &FrmPrincipal->DB_Norvane : nullptr)) {
  setObjectName(QStringLiteral("Frm_CartaCobranca"));
  setCaption(QStringLiteral("IMPRESSAO DE CARTAS COBRANÇAS"));
  setDefaultCloseAction(plat::CloseAction::Free);
}

void TFrm_CartaCobranca::Imprime() {
  ImprimeCartaCobranca(TTipoCarta::Duplicatas, Dados,
                       conexao_ ? LeEmpresaCarta(*conexao_) : TEmpresaCarta{}, this);
}
