/*
 * Edits the ICMS rates of products, each with a description, a percentage and a tax situation. The
 * constructor starts from the shared catalogue configuration, widens the query that blocks
 * deletion and builds the controls. On saving, GravarClick lets RegraPercentualICMS compare
 * situation and percentage, and may replace the percentage before the base save runs.
 */
#include "norvane/customers_products/UCadICMS.h"

#include "norvane/core/U_FabricaFormularios.h"
#include "norvane/core/U_RotinasCadastro.h"
#include "norvane/customers_products/U_CadastrosAuxiliares.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBLookupCombo.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Dialogs.h"

REGISTRA_FORMULARIO(TFrmCadICMS);

TFrmCadICMS::TFrmCadICMS(plat::Connection* Conexao, QWidget* parent)
    : TFrmCadastroBase(Conexao, parent),
      Tb_ICMS(TbCadastro()),
      Dts_ICMS(DtsCadastro),
      Tb_Situacoes(NovoDataSet(QStringLiteral("Tb_Situacoes"))) {
  setObjectName(QStringLiteral("FrmCadICMS"));
  setCaption(QStringLiteral("Manutenção de ICMS do Produto"));
  TConfiguracaoCadastro c = ConfiguracaoCatalogoProduto(QStringLiteral("ICMS"), QStringLiteral("CDICMS"), QStringLiteral("PERCENTUAL"),
                                                        QStringLiteral("CDICMS"), QStringLiteral(" Está vinculado a este ICMS !"));
  // A rate used only as the rate for other states is refused here too, not only by the database.
  c.ConsultaUso = QStringLiteral(
      "SELECT DESCRICAO FROM PRODUTO WHERE CDICMS = :CODIGO OR CDICMSFORA = :CODIGO ORDER BY CDPRODUTO");
  Configura(c);

  Edit_Codigo = AdicionaEditChave(QStringLiteral("CÓDIGO"));
  Edit_Descricao = AdicionaEdit(QStringLiteral("Edit_Descricao"), QStringLiteral("DESCRIÇÃO ICMS"), QStringLiteral("DESCRICAO"), 30, true);
  // The percentage is tested before the situation: it comes first in the panel as well.
  Edit_Percentual = AdicionaEdit(QStringLiteral("Edit_Percentual"), QStringLiteral("PORCENTAGEM"), QStringLiteral("PERCENTUAL"), 15,
                                 true, QString(), false);
  // The list shows the texts of Tb_Situacoes, but the one-letter code is what goes into
  // SUBSTITUIDO.
  Cbox_Situacao = ListaDoCampo(this, QStringLiteral("Cbox_Situacao"), DtsCadastro, QStringLiteral("SUBSTITUIDO"), NovaFonte(Tb_Situacoes));
  AdicionaControle(QStringLiteral("SITUAÇÃO TRIBUTARIA"), Cbox_Situacao, true, 20);
  Grid->setColumns({{QStringLiteral("DESCRICAO"), 30, QStringLiteral("DESCRIÇÃO ICMS *")},
                    {QStringLiteral("PERCENTUAL"), 12, QStringLiteral("PERCENTUAL *")},
                    {QStringLiteral("SUBSTITUIDO"), 10, QStringLiteral("SITUAÇÃO TRIBUTÁRIA *")}});
  FormCreate();
  MostraComPercentual(Tb_ICMS.FieldByName(QStringLiteral("PERCENTUAL")));
}

// The situations are a fixed list filled in memory, so no table is read for them.
void TFrmCadICMS::AbreTabelasAuxiliares() {
  PreencheListaFixa(Tb_Situacoes, {{SituacaoTributado, QStringLiteral("TRIBUTADO")},
                                   {QStringLiteral("I"), QStringLiteral("ISENTO")},
                                   {QStringLiteral("N"), QStringLiteral("NÃO INCIDÊNCIA")},
                                   {QStringLiteral("F"), QStringLiteral("SUBSTITUIDO")}});
}

void TFrmCadICMS::GravarClick() {
  if (Editando()) {
    bool vazio = false;
    // Once one empty field is found, the remaining ones are not tested.
    for (QWidget* campo : CamposObrigatorios()) vazio = vazio || ControleVazio(campo);
    // With a required field empty the rule is skipped, so no percentage is changed on a row that
    // is still incomplete.
    if (!vazio) {
      plat::Field& percentual = Tb_ICMS.FieldByName(QStringLiteral("PERCENTUAL"));
      // Trimmed so that blanks around the stored code do not affect the rule.
      const TRegraICMS regra =
          RegraPercentualICMS(Tb_ICMS.FieldByName(QStringLiteral("SUBSTITUIDO")).AsString().trimmed(), percentual.AsDecimal());
      // A message here informs and does not refuse: the rule's percentage replaces the typed one,
      // the user is told, and the save goes on with the new value. Without a message the typed
      // percentage stays.
      if (!regra.Mensagem.isEmpty()) {
        percentual.SetAsDecimal(regra.Percentual);
        plat::ShowInformation(regra.Mensagem);
      }
    }
  }
  // The required test, then the standard save.
  TFrmCadastroBase::GravarClick();
}
