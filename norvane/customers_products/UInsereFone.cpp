/*
 * Binds the shared customer-list dialog to Tb_Fone with two columns, passing the phone mask
 * without punctuation in place of the base's punctuated default.
 */
#include "norvane/customers_products/UInsereFone.h"

#include "norvane/customers_products/UCadCliente.h"

TFrmInsereFone::TFrmInsereFone(QWidget* parent)
    : TFrmInsereLinhasCliente(CadastroClienteAberto()->Tb_Fone, {{QStringLiteral("FONE"), 14, QStringLiteral("FONE")}, {QStringLiteral("DESCRICAO"), 40, QStringLiteral("DESCRIÇÃO")}}, QStringLiteral("Inserção de Fone"), parent, MascarasDosFones(false)) {
  setObjectName(QStringLiteral("FrmInsereFone"));
}
