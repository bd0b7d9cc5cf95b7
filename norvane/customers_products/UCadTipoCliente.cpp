/*
 * Sets up the customer-type register in its constructor, on the base form's own dataset and
 * source, with FormCreate called after the edits and columns exist.
 */
#include "norvane/customers_products/UCadTipoCliente.h"

#include "norvane/core/U_FabricaFormularios.h"
#include "norvane/customers_products/U_CadastrosAuxiliares.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DataGrid.h"

REGISTRA_FORMULARIO(TFrmCadTipoCliente);

TFrmCadTipoCliente::TFrmCadTipoCliente(plat::Connection* Conexao, QWidget* parent)
    : TFrmCadastroBase(Conexao, parent), Tb_TipoCliente(TbCadastro()), Dts_TipoCliente(DtsCadastro) {
  setObjectName(QStringLiteral("FrmCadTipoCliente"));
  setCaption(QStringLiteral("Manutenção de Tipos de Clientes"));
  // :CODIGO stands for the type's key, and the ORDER BY decides which customer counts as the
  // first: with customers 12 and 40 on the type, the row of 12 leads. QChar(13) is a carriage
  // return.
  Configura(ConfiguracaoClassificacaoCliente(
      QStringLiteral("TIPOCLIENTE"), QStringLiteral("CDTIPO"), QStringLiteral("DESCRICAO"),
      QStringLiteral("SELECT NOME FROM CLIENTE WHERE CDTIPO = :CODIGO ORDER BY CDCLIENTE"), PrefixoRecusaCliente,
      QString(QChar(13)), QStringLiteral("está vinculado a este Tipo!")));
  Edit_Codigo = AdicionaEditChave(QStringLiteral("CÓDIGO"));
  Edit_Descricao = AdicionaEdit(QStringLiteral("Edit_Descricao"), QStringLiteral("TIPO CLIENTE"), QStringLiteral("DESCRICAO"), 50, true);
  Grid->setColumns({{QStringLiteral("DESCRICAO"), 50, QStringLiteral("DESCRIÇÃO *")}});
  FormCreate();
}
