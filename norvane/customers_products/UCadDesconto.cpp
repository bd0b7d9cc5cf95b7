/*
 * Edits the discount rates through TFrmCadastroBase and checks the typed rate before it is stored.
 * The constructor fills a configuration, hands it to Configura, adds the controls and grid column,
 * and ends with FormCreate. Saving passes through GravarClick, which either stops with a warning
 * or hands over to the base save.
 */
#include "norvane/customers_products/UCadDesconto.h"

#include "norvane/core/U_FabricaFormularios.h"
#include "norvane/customers_products/U_CadastrosAuxiliares.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Dialogs.h"

REGISTRA_FORMULARIO(TFrmCadDesconto);

// The extern declaration in the header gives this constant external linkage; a const at namespace
// scope would otherwise be visible in this file alone.
const QString MensagemTaxaDescontoInvalida = QStringLiteral("A taxa de desconto deve estar entre 0 e 100 %!");

TFrmCadDesconto::TFrmCadDesconto(plat::Connection* Conexao, QWidget* parent)
    : TFrmCadastroBase(Conexao, parent), Tb_Desconto(TbCadastro()), Dts_Desconto(DtsCadastro) {
  setObjectName(QStringLiteral("FrmCadDesconto"));
  setCaption(QStringLiteral("Manutenção de Descontos"));
  TConfiguracaoCadastro c = ConfiguracaoClassificacaoCliente(
      QStringLiteral("DESCONTO"), QStringLiteral("CDDESCONTO"), QStringLiteral("TXDESCONTO"),
      QStringLiteral("SELECT NOME FROM CLIENTE WHERE CDDESCONTO = :CODIGO ORDER BY CDCLIENTE"), PrefixoRecusaCliente,
      QString(QChar(13)), QStringLiteral("está vinculado a esta Taxa de Desconto!"));
  c.TextoObrigatorios = QStringLiteral("Preencha campos com *");
  Configura(c);
  Edit_Codigo = AdicionaEditChave(QStringLiteral("CÓDIGO"));
  Edit_Taxa = AdicionaEdit(QStringLiteral("Edit_Taxa"), QStringLiteral("TAXA %"), QStringLiteral("TXDESCONTO"), 15, true, QString(), false);
  Grid->setColumns({{QStringLiteral("TXDESCONTO"), 15, QStringLiteral("TAXA DESCONTO *")}});
  FormCreate();
  MostraComPercentual(Tb_Desconto.FieldByName(QStringLiteral("TXDESCONTO")));
}

void TFrmCadDesconto::GravarClick() {
  // A rate outside 0..100 would discount nothing sensible: the row stays in edit for correction.
  if (Editando() && !ControleVazio(Edit_Taxa)) {
    const plat::Field& taxa = Tb_Desconto.FieldByName(QStringLiteral("TXDESCONTO"));
    // Both limits are accepted: 0 and 100 pass, while -1 and 100.01 are refused. A null rate skips
    // the comparison and is left to the base save.
    if (!taxa.IsNull() && (taxa.AsDecimal() < plat::Decimal() || taxa.AsDecimal() > plat::Decimal::fromString("100"))) {
      plat::ShowWarning(MensagemTaxaDescontoInvalida);
      return;
    }
  }
  TFrmCadastroBase::GravarClick();
}
