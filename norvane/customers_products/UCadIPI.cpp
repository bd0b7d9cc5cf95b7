/*
 * Sets up the IPI rate screen entirely in its constructor: it configures the inherited register,
 * adds the edits and the grid columns, then calls FormCreate. Opening, editing, saving and
 * deleting are left to TFrmCadastroBase, since no slot is overridden here.
 */
#include "norvane/customers_products/UCadIPI.h"

#include "norvane/core/U_FabricaFormularios.h"
#include "norvane/customers_products/U_CadastrosAuxiliares.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DataGrid.h"

REGISTRA_FORMULARIO(TFrmCadIPI);

TFrmCadIPI::TFrmCadIPI(plat::Connection* Conexao, QWidget* parent)
    : TFrmCadastroBase(Conexao, parent), Tb_IPI(TbCadastro()), Dts_IPI(DtsCadastro) {
  setObjectName(QStringLiteral("FrmCadIPI"));
  setCaption(QStringLiteral("Manutenção de IPI do Produto"));
  Configura(ConfiguracaoCatalogoProduto(QStringLiteral("IPI"), QStringLiteral("CDIPI"), QStringLiteral("PERCENTUAL"),
                                        QStringLiteral("CDIPI"), QStringLiteral(" Está vinculado a este IPI !")));
  Edit_Codigo = AdicionaEditChave(QStringLiteral("CÓDIGO"));
  Edit_Descricao = AdicionaEdit(QStringLiteral("Edit_Descricao"), QStringLiteral("DESCRIÇÃO IPI"), QStringLiteral("DESCRICAO"), 30, true);
  Edit_Percentual = AdicionaEdit(QStringLiteral("Edit_Percentual"), QStringLiteral("PORCENTAGEM"), QStringLiteral("PERCENTUAL"), 15,
                                 true, QString(), false);
  Grid->setColumns({{QStringLiteral("DESCRICAO"), 30, QStringLiteral("DESCRIÇÃO IPI *")},
                    {QStringLiteral("PERCENTUAL"), 12, QStringLiteral("PERCENTUAL *")}});
  FormCreate();
  // The field is looked up by name on the dataset shared with the base, and only once FormCreate
  // has run.
  MostraComPercentual(Tb_IPI.FieldByName(QStringLiteral("PERCENTUAL")));
}
