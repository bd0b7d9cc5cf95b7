/*
 * Sets up a register form over JUROS by filling a configuration record, handing it to the base
 * form, adding the edit fields and grid column, and then calling FormCreate. The base form runs
 * the editing; the save is intercepted here to demand a percentage first.
 */
#include "norvane/receivables/UCadJuros.h"

#include "norvane/core/U_FabricaFormularios.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Dialogs.h"

REGISTRA_FORMULARIO(TFrmCadJuros);

TFrmCadJuros::TFrmCadJuros(plat::Connection* Conexao, QWidget* parent)
    : TFrmCadastroBase(Conexao, parent), Tb_Juros(TbCadastro()), Dts_Juros(DtsCadastro) {
  setObjectName(QStringLiteral("FrmCadJuros"));
  setCaption(QStringLiteral("Manutenção de Juros do Grupo de Produtos"));
  TConfiguracaoCadastro c;
  c.Tabela = QStringLiteral("JUROS");
  c.ColunaOrdem = QStringLiteral("PORCENTAGEM");
  c.ColunaChave = QStringLiteral("CDJUROS");
  c.ProcedimentoChave = QStringLiteral("INCREMENTA_JUROS");
  c.ConsultaUso = QStringLiteral("SELECT CDJUROS FROM GRUPON3 WHERE CDJUROS = :CODIGO");
  // The refusal text is a complete sentence, so no field of the row found by the usage query is
  // named for it.
  c.CampoNomeUso.clear();
  c.PrefixoRecusa = QStringLiteral("Impossível apagar! Este juros está sendo usado por algum grupo !!!");
  c.CancelaAoNaoDeletar = true;
  Configura(c);

  Edit_Codigo = AdicionaEditChave(QStringLiteral("CÓDIGO"));
  EDIT_PERCENTUAL = AdicionaEdit(QStringLiteral("EDIT_PERCENTUAL"), QStringLiteral("PORCENTAGEM"),
                                 QStringLiteral("PORCENTAGEM"), 15, true, QString(), false);
  Grid->setColumns({{QStringLiteral("PORCENTAGEM"), 12, QStringLiteral("PORCENTAGEM *")}});
  FormCreate();
  Tb_Juros.FieldByName(QStringLiteral("PORCENTAGEM")).SetDisplayFormat(QStringLiteral(",0.##"));  // the rate with its two decimals
}

void TFrmCadJuros::GravarClick() {
  // The test comes before the base save, so an empty percentage never reaches it.
  if (ControleVazio(EDIT_PERCENTUAL)) {
    plat::ShowError(QStringLiteral("Preencha o campo porcentagem!!!"));
    return;
  }
  TFrmCadastroBase::GravarClick();
}
