/*
 * Edits the rows of GRUPON2 by configuring TFrmCadastroBase with the catalogue settings shared by
 * the product registers. Saving and deleting are left to the base class.
 */
#include "norvane/customers_products/UCadGrupoN2.h"

#include "norvane/core/U_FabricaFormularios.h"
#include "norvane/customers_products/U_CadastrosAuxiliares.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DataGrid.h"

REGISTRA_FORMULARIO(TFrmCadGrupoN2);

// Tb_SubGrupo and Dts_SubGrupo are other names for the base's dataset and data source, not
// separate ones.
TFrmCadGrupoN2::TFrmCadGrupoN2(plat::Connection* Conexao, QWidget* parent)
    : TFrmCadastroBase(Conexao, parent), Tb_SubGrupo(TbCadastro()), Dts_SubGrupo(DtsCadastro) {
  setObjectName(QStringLiteral("FrmCadGrupoN2"));
  setCaption(QStringLiteral("Manutenção de Sub-Grupo de Produtos"));
  TConfiguracaoCadastro c = ConfiguracaoCatalogoProduto(QStringLiteral("GRUPON2"), QStringLiteral("CDGRUPO2"), QStringLiteral("DESCRICAO"),
                                                        QStringLiteral("CDGRUPO2"), QStringLiteral(" Está vinculado a este sub-grupoN2 !"));
  // Configura precedes the controls, and FormCreate closes the constructor once they exist.
  Configura(c);

  Edit_Codigo = AdicionaEditChave(QStringLiteral("CÓDIGO"));
  Edit_Descricao = AdicionaEdit(QStringLiteral("Edit_Descricao"), QStringLiteral("NOME DO SUB-GRUPO "), QStringLiteral("DESCRICAO"), 50, true);
  Grid->setColumns({{QStringLiteral("DESCRICAO"), 50, QStringLiteral("NOME SUB-GRUPO *")}});
  FormCreate();
}
