/*
 * Builds the maintenance screen for service-order situations on top of TFrmCadastroBase and adds
 * this table's rules for inserting and deleting. The constructor describes the table, lays out the
 * controls and then starts the form. TIPO links the handlers: AdicionarClick writes it and
 * DeletarClick reads it to refuse certain rows, while PodeDeletar looks for orders that still use
 * the situation.
 */
#include "norvane/service_orders/UCadSituacaoOS.h"

#include "norvane/core/UConfigImpressora.h"
#include "norvane/core/U_FabricaFormularios.h"
#include "norvane/service_orders/U_RotinasServico.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Dialogs.h"

REGISTRA_FORMULARIO(TFrmCadSituacaoOS);

TFrmCadSituacaoOS::TFrmCadSituacaoOS(plat::Connection* Conexao, QWidget* parent)
    : TFrmCadastroBase(Conexao, parent), Tb_SituacaoOS(TbCadastro()) {
  setObjectName(QStringLiteral("FrmCadSituacaoOS"));
  setCaption(QStringLiteral("Manutenção de Situação de OS"));
  TConfiguracaoCadastro c;
  c.Tabela = QStringLiteral("SITUACAOOS");
  c.ColunaOrdem = QStringLiteral("CDSITUACAOOS");
  c.ColunaChave = QStringLiteral("CDSITUACAOOS");
  c.TextoObrigatorios = QStringLiteral("Campos marcados com *");
  Configura(c);
  AdicionaEditChave(QStringLiteral("CÓDIGO "));
  Edit_Descricao = AdicionaEdit(QStringLiteral("Edit_Descricao"), QStringLiteral("DESCRIÇÃO"), QStringLiteral("DESCRICAO"), 30, true);
  // Each letter followed by a blank, as the column keeps it.
  RG_ProducaoFinanceiro = new TDBRadioGroup(QStringLiteral("TIPO DE SITUAÇÃO"), {QStringLiteral("P "), QStringLiteral("F ")},
                                            {QStringLiteral("Produção"), QStringLiteral("Financeiro")}, 2, this);
  RG_ProducaoFinanceiro->setObjectName(QStringLiteral("RG_ProducaoFinanceiro"));
  RG_ProducaoFinanceiro->setDataSource(DtsCadastro);
  RG_ProducaoFinanceiro->setDataField(QStringLiteral("PRODUCAO_FINANCEIRO"));
  AdicionaControle(QString(), RG_ProducaoFinanceiro, false);
  Grid->setColumns({{QStringLiteral("DESCRICAO"), 30, QStringLiteral("DESCRIÇÃO *")}});
  FormCreate();
}

void TFrmCadSituacaoOS::AdicionarClick() {
  TFrmCadastroBase::AdicionarClick();
  // TIPO has no control on this form, so it is set here, once the base class has started the
  // record. DeletarClick does not refuse 'O', so a situation made here can be deleted later.
  Tb_SituacaoOS.FieldByName(QStringLiteral("TIPO")).SetAsString(QStringLiteral("O"));
}

void TFrmCadSituacaoOS::DeletarClick() {
  if (!Tb_SituacaoOS.IsEmpty()) {
    // Trimmed, so a value padded with blanks matches too. This 'F' is a TIPO, not the 'F ' of
    // RG_ProducaoFinanceiro, which goes to PRODUCAO_FINANCEIRO: a financial situation of TIPO 'O'
    // passes.
    const QString tipo = Tb_SituacaoOS.FieldByName(QStringLiteral("TIPO")).AsString().trimmed();
    if (tipo == QLatin1String("A") || tipo == QLatin1String("F")) {
      plat::ShowWarning(QStringLiteral("Esta situação não pode ser apagada!"));
      return;
    }
  }
  TFrmCadastroBase::DeletarClick();
}

// The record's code is bound to :CODIGO, and the lambda words the refusal from an order that has
// it.
bool TFrmCadSituacaoOS::PodeDeletar() {
  return VerificaUsoDoRegistro(
      *Conexao(), QStringLiteral("SELECT CDORDEMSERVICO, NOMECLIENTE FROM ORDEMSERVICO WHERE CDSITUACAOOS = :CODIGO ORDER BY CDORDEMSERVICO"),
      Tb_SituacaoOS.FieldByName(QStringLiteral("CDSITUACAOOS")).AsValue(), [](plat::ClientDataSet& os) {
        return QStringLiteral("IMPOSSÍVEL APAGAR! A OS Nº ") + os.FieldByName(QStringLiteral("CDORDEMSERVICO")).AsString() +
               os.FieldByName(QStringLiteral("NOMECLIENTE")).AsString() + QStringLiteral("\r\r Está vinculado a esta Situação de OS!");
      });
}
