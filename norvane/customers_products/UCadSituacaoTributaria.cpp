#include "norvane/customers_products/UCadSituacaoTributaria.h"

#include "norvane/core/U_FabricaFormularios.h"
#include "norvane/customers_products/U_CadastrosAuxiliares.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DataGrid.h"

REGISTRA_FORMULARIO(TFrmCadSituacaoTributaria);

TFrmCadSituacaoTributaria::TFrmCadSituacaoTributaria(plat::Connection* Conexao, QWidget* parent)
    : TFrmCadastroBase(Conexao, parent), Tb_SitTributaria(TbCadastro()), Dts_SitTributaria(DtsCadastro) {
  setObjectName(QStringLiteral("FrmCadSituacaoTributaria"));
  setCaption(QStringLiteral("Manutenção de Situação Tributaria"));
  Configura(ConfiguracaoCatalogoProduto(QStringLiteral("SITTRIBUTARIA"), QStringLiteral("CDSITTRIBUTARIA"), QStringLiteral("DESCRICAO"),
                                        QStringLiteral("CDSITTRIBUTARIA"), QStringLiteral(" Está vinculado a esta Situação Tributaria!")));
  Edit_Codigo = AdicionaEditChave(QStringLiteral("CÓDIGO "));
  Edit_Descricao = AdicionaEdit(QStringLiteral("Edit_Descricao"), QStringLiteral("DESCRIÇÃO"), QStringLiteral("DESCRICAO"), 30, true);
  Edit_SitTributaria = AdicionaEdit(QStringLiteral("Edit_SitTributaria"), QStringLiteral("SIT TRIBUTARIA"), QStringLiteral("STRIBUTARIA"), 3, true);
  Grid->setColumns({{QStringLiteral("DESCRICAO"), 30, QStringLiteral("DESCRIÇÃO *")},
                    {QStringLiteral("STRIBUTARIA"), 8, QStringLiteral("SIT. TRIBUTÁRIA *")}});
  FormCreate();
}
