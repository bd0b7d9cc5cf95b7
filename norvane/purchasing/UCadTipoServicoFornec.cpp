/*
 * Sets up the window for TIPOSERVICOFORNEC, leaving the whole configuration to
 * ConfiguraAtributoDoFornecedor, which gets the table, its key column and the closing words of the
 * delete refusal, before FormCreate ends the construction.
 */
#include "norvane/purchasing/UCadTipoServicoFornec.h"

#include "norvane/core/U_FabricaFormularios.h"
#include "platform/ui/PageControl.h"

REGISTRA_FORMULARIO(TFrmCadTipoServicoFornec);

TFrmCadTipoServicoFornec::TFrmCadTipoServicoFornec(plat::Connection* Conexao, QWidget* parent) : TFrmCadastroSimplesCompras(Conexao, parent) {
  setObjectName(QStringLiteral("FrmCadTipoServicoFornec"));
  setCaption(QStringLiteral("Manutenção do Cadastro do Tipo de Serviço dos Fornecedores"));
  ConfiguraAtributoDoFornecedor(QStringLiteral("TIPOSERVICOFORNEC"), QStringLiteral("CDTIPOSERVICOFORNEC"),
                                QStringLiteral(" Está vinculada a este Tipo de Serviço!"));
  FormCreate();
}
