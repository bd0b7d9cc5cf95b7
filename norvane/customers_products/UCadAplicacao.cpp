/*
 * Builds the maintenance form for product applications by configuring TFrmCadastroBase, which
 * supplies the dataset, the data source and the grid. The constructor first passes the table
 * settings to Configura, then adds the edits and the grid column, and calls FormCreate last.
 */
#include "norvane/customers_products/UCadAplicacao.h"

#include "norvane/core/U_FabricaFormularios.h"
#include "norvane/customers_products/U_CadastrosAuxiliares.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DataGrid.h"

REGISTRA_FORMULARIO(TFrmCadAplicacao);

// Tb_Aplicacao refers to the base's own dataset and Dts_Aplicacao points to its data source, so
// there is no second copy to keep in step.
TFrmCadAplicacao::TFrmCadAplicacao(plat::Connection* Conexao, QWidget* parent)
    : TFrmCadastroBase(Conexao, parent), Tb_Aplicacao(TbCadastro()), Dts_Aplicacao(DtsCadastro) {
  setObjectName(QStringLiteral("FrmCadAplicacao"));
  setCaption(QStringLiteral("Manutenção de Aplicação do Produto"));
  TConfiguracaoCadastro c = ConfiguracaoCatalogoProduto(QStringLiteral("APLICACAO"), QStringLiteral("CDAPLICACAO"), QStringLiteral("DESCRICAO"),
                                                        QStringLiteral("CDAPLICACAO"), QStringLiteral(" Está vinculado a esta Aplicação !"));
  Configura(c);

  Edit_Codigo = AdicionaEditChave(QStringLiteral("CÓDIGO"));
  Edit_Descricao = AdicionaEdit(QStringLiteral("Edit_Descricao"), QStringLiteral("DESCRIÇÃO DA APLICAÇÃO"), QStringLiteral("DESCRICAO"), 80, true);
  Grid->setColumns({{QStringLiteral("DESCRICAO"), 50, QStringLiteral("DESCRIÇÃO DA APLICAÇÃO *")}});
  FormCreate();
}
