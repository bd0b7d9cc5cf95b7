/*
 * Sets up a one-field register over ITEMSERVICO: the constructor configures the base, adds the key
 * and description edits and ends in FormCreate, while PodeDeletar checks the sub-items of orders
 * before an item goes.
 */
#include "norvane/service_orders/UCadItemServico.h"

#include "norvane/core/U_FabricaFormularios.h"
#include "norvane/service_orders/U_RotinasServico.h"
#include "platform/ui/DataGrid.h"

REGISTRA_FORMULARIO(TFrmCadItemServico);

TFrmCadItemServico::TFrmCadItemServico(plat::Connection* Conexao, QWidget* parent)
    : TFrmCadastroBase(Conexao, parent), Tb_ItemServico(TbCadastro()) {
  setObjectName(QStringLiteral("FrmCadItemServico"));
  setCaption(QStringLiteral("Manutenção de Item de Serviço"));
  TConfiguracaoCadastro c;
  c.Tabela = QStringLiteral("ITEMSERVICO");
  c.ColunaOrdem = QStringLiteral("DESCRICAO");
  c.ColunaChave = QStringLiteral("CDITEMSERVICO");
  c.TextoObrigatorios = QStringLiteral("Campos marcados com *");
  Configura(c);
  AdicionaEditChave(QStringLiteral("CÓDIGO "));
  // The first field: an activation while editing puts the focus on it.
  Edit_Descricao = AdicionaEdit(QStringLiteral("Edit_Descricao"), QStringLiteral("DESCRIÇÃO"), QStringLiteral("DESCRICAO"), 50, true);
  Grid->setColumns({{QStringLiteral("DESCRICAO"), 50, QStringLiteral("DESCRIÇÃO *")}});
  FormCreate();
}

// The description in the refusal is the sub-item's own, read from SUBITENSOS, not the one in
// ITEMSERVICO. A sub-item "PINTURA" on order 12 gives "O Item de Serviço PINTURA", then "Está
// referenciado na OS Nº 12!". The query has no ordering, so with several matches the order named
// can be any of them.
bool TFrmCadItemServico::PodeDeletar() {
  return VerificaUsoDoRegistro(
      *Conexao(), QStringLiteral("SELECT DESCRICAO, CDORDEMSERVICO FROM SUBITENSOS WHERE CDITEMSERVICO = :CODIGO"),
      Tb_ItemServico.FieldByName(QStringLiteral("CDITEMSERVICO")).AsValue(), [](plat::ClientDataSet& s) {
        return QStringLiteral("IMPOSSÍVEL APAGAR! O Item de Serviço ") + s.FieldByName(QStringLiteral("DESCRICAO")).AsString() +
               QStringLiteral("\r\r Está referenciado na OS Nº ") + s.FieldByName(QStringLiteral("CDORDEMSERVICO")).AsString() +
               QStringLiteral("!");
      });
}
