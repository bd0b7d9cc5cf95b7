/*
 * Edits the rows of GRUPON3 with the same catalogue configuration as the other group registers,
 * and leaves saving and deleting to TFrmCadastroBase.
 */
#include "norvane/customers_products/UCadGrupoN3.h"

#include "norvane/core/U_FabricaFormularios.h"
#include "norvane/customers_products/U_CadastrosAuxiliares.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DataGrid.h"

REGISTRA_FORMULARIO(TFrmCadGrupoN3);

// Beware of the numbering: the members and captions say N2 while the table and key column end in
// 3. GRUPON2 belongs to TFrmCadGrupoN2, so the two must not be swapped.
TFrmCadGrupoN3::TFrmCadGrupoN3(plat::Connection* Conexao, QWidget* parent)
    : TFrmCadastroBase(Conexao, parent), Tb_SubGrupoN2(TbCadastro()), Dts_SubGrupoN2(DtsCadastro) {
  setObjectName(QStringLiteral("FrmCadGrupoN3"));
  setCaption(QStringLiteral("Manutenção de Sub-Grupo N2 de Produtos"));
  TConfiguracaoCadastro c = ConfiguracaoCatalogoProduto(QStringLiteral("GRUPON3"), QStringLiteral("CDGRUPO3"), QStringLiteral("DESCRICAO"),
                                                        QStringLiteral("CDGRUPO3"), QStringLiteral(" Está vinculado a este sub-grupoN3 !"));
  Configura(c);

  Edit_Codigo = AdicionaEditChave(QStringLiteral("CÓDIGO"));
  Edit_Descricao = AdicionaEdit(QStringLiteral("Edit_Descricao"), QStringLiteral("NOME DO SUB-GRUPO N2"), QStringLiteral("DESCRICAO"), 50, true);
  Grid->setColumns({{QStringLiteral("DESCRICAO"), 50, QStringLiteral("NOME SUB-GRUPO N2 *")}});
  FormCreate();
}
