/*
 * Edits the rows of GRUPON1 through TFrmCadastroBase, using the shared catalogue configuration
 * plus a message of its own for a refused save. The class is named TFrmCadGrupoN1, unlike the
 * file.
 */
#include "norvane/customers_products/UCadGrupoProduto.h"

#include "norvane/core/U_FabricaFormularios.h"
#include "norvane/customers_products/U_CadastrosAuxiliares.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DataGrid.h"

REGISTRA_FORMULARIO(TFrmCadGrupoN1);

TFrmCadGrupoN1::TFrmCadGrupoN1(plat::Connection* Conexao, QWidget* parent)
    : TFrmCadastroBase(Conexao, parent), Tb_Grupo(TbCadastro()), Dts_Grupo(DtsCadastro) {
  setObjectName(QStringLiteral("FrmCadGrupoN1"));
  setCaption(QStringLiteral("Manutenção de Grupo de Produto"));
  TConfiguracaoCadastro c = ConfiguracaoCatalogoProduto(QStringLiteral("GRUPON1"), QStringLiteral("CDGRUPO1"), QStringLiteral("DESCRICAO"),
                                                        QStringLiteral("CDGRUPO1"), QStringLiteral(" Está vinculado a este Grupo!"));
  // Added to the shared configuration before Configura receives it. The sub-group registers leave
  // this field as the shared function returned it.
  c.MensagemRecusaGravacao = QStringLiteral("Verifique se Já Existe esse Grupo Cadastrado");
  Configura(c);

  Edit_Codigo = AdicionaEditChave(QStringLiteral("CÓDIGO"));
  Edit_Descricao = AdicionaEdit(QStringLiteral("Edit_Descricao"), QStringLiteral("NOME DO GRUPO"), QStringLiteral("DESCRICAO"), 50, true);
  Grid->setColumns({{QStringLiteral("DESCRICAO"), 50, QStringLiteral("NOME DO GRUPO *")}});
  FormCreate();
}
