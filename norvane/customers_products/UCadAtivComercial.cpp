/*
 * Builds the maintenance form for commercial activities on top of TFrmCadastroBase. The order is
 * settings, edits, grid columns and finally FormCreate, and the dataset members are other names
 * for the base's own objects.
 */
#include "norvane/customers_products/UCadAtivComercial.h"

#include "norvane/core/U_FabricaFormularios.h"
#include "norvane/customers_products/U_CadastrosAuxiliares.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DataGrid.h"

REGISTRA_FORMULARIO(TFrmCadAtivComercial);

TFrmCadAtivComercial::TFrmCadAtivComercial(plat::Connection* Conexao, QWidget* parent)
    : TFrmCadastroBase(Conexao, parent), Tb_AtivComercial(TbCadastro()), Dts_AtivComercial(DtsCadastro) {
  setObjectName(QStringLiteral("FrmCadAtivComercial"));
  setCaption(QStringLiteral("Manutenção de Atividade Comercial"));
  // The query looks for customers that use the activity given in :CODIGO, lowest CDCLIENTE first.
  // The texts after it belong to the message that refuses a deletion, with two carriage returns as
  // a break.
  Configura(ConfiguracaoClassificacaoCliente(
      QStringLiteral("ATIVIDADECOMERCIAL"), QStringLiteral("CDATIVIDADECOMERCIAL"), QStringLiteral("DESCRICAO"),
      QStringLiteral("SELECT NOME FROM CLIENTE WHERE CDATIVIDADECOMERCIAL = :CODIGO ORDER BY CDCLIENTE"),
      QStringLiteral("IMPOSSIVEL APAGAR! O Cliente "), QString(2, QChar(13)),
      QStringLiteral(" Está vinculado a esta Atividade Comercial !")));
  Edit_Codigo = AdicionaEditChave(QStringLiteral("CÓDIGO"));
  Edit_Descricao = AdicionaEdit(QStringLiteral("Edit_Descricao"), QStringLiteral("ATIVIDADE COMERCIAL"), QStringLiteral("DESCRICAO"), 50,
                                true);
  Grid->setColumns({{QStringLiteral("CDATIVIDADECOMERCIAL"), 8, QStringLiteral("CÓDIGO *")},
                    {QStringLiteral("DESCRICAO"), 50, QStringLiteral("ATIVIDADE COMERCIAL *")}});
  FormCreate();
}
