/*
 * Sets up the tax-situation register in its constructor: the base form receives the table and key,
 * then the edits and grid columns over the same dataset, and FormCreate runs last on the finished
 * set-up.
 */
#include "norvane/customers_products/UCadSituacaoTributaria.h"

#include "norvane/core/U_FabricaFormularios.h"
#include "norvane/customers_products/U_CadastrosAuxiliares.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DataGrid.h"

REGISTRA_FORMULARIO(TFrmCadSituacaoTributaria);

// The base form is constructed first, so both members can be bound to its own dataset and source;
// they are aliases, not copies.
TFrmCadSituacaoTributaria::TFrmCadSituacaoTributaria(plat::Connection* Conexao, QWidget* parent)
    : TFrmCadastroBase(Conexao, parent), Tb_SitTributaria(TbCadastro()), Dts_SitTributaria(DtsCadastro) {
  setObjectName(QStringLiteral("FrmCadSituacaoTributaria"));
  setCaption(QStringLiteral("Manutenção de Situação Tributaria"));
  Configura(ConfiguracaoCatalogoProduto(QStringLiteral("SITTRIBUTARIA"), QStringLiteral("CDSITTRIBUTARIA"), QStringLiteral("DESCRICAO"),
                                        QStringLiteral("CDSITTRIBUTARIA"), QStringLiteral(" Está vinculado a esta Situação Tributaria!")));
  Edit_Codigo = AdicionaEditChave(QStringLiteral("CÓDIGO "));
  Edit_Descricao = AdicionaEdit(QStringLiteral("Edit_Descricao"), QStringLiteral("DESCRIÇÃO"), QStringLiteral("DESCRICAO"), 30, true);
  // Three characters fit either kind of code: 060 is origin 0 followed by 60, while a CSOSN such
  // as 102 fills all three, so its origin needs the separate ORIGEM column.
  Edit_SitTributaria = AdicionaEdit(QStringLiteral("Edit_SitTributaria"), QStringLiteral("SIT TRIBUTARIA"), QStringLiteral("STRIBUTARIA"), 3, true);
  // The goods' origin of a CSOSN (0 national, 1 imported directly, 2 foreign bought in the country,
  // up to 8); a code of the normal regime carries it as its first digit.
  Edit_Origem = AdicionaEdit(QStringLiteral("Edit_Origem"), QStringLiteral("ORIGEM"), QStringLiteral("ORIGEM"), 1, false);
  // The "*" titles match the edits created with true; change both together.
  Grid->setColumns({{QStringLiteral("DESCRICAO"), 30, QStringLiteral("DESCRIÇÃO *")},
                    {QStringLiteral("STRIBUTARIA"), 8, QStringLiteral("SIT. TRIBUTÁRIA *")},
                    {QStringLiteral("ORIGEM"), 6, QStringLiteral("ORIGEM")}});
  FormCreate();
}
