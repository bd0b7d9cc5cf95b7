/*
 * Builds the credit-account register on top of the shared register form. The constructor describes
 * table, key, usage query and messages in one configuration, hands it to Configura, then adds the
 * edits, the check box and the grid columns before calling FormCreate. Tb_ContaCred is a reference
 * to the base form's own dataset, so both classes work on the same records. The alter and delete
 * overrides refuse an empty table and otherwise leave the work to the base.
 */
#include "norvane/receivables/UCadContaCred.h"

#include "norvane/core/U_FabricaFormularios.h"
#include "platform/ui/DBCheckBox.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/PageControl.h"

REGISTRA_FORMULARIO(TFrmCadContaCred);

TFrmCadContaCred::TFrmCadContaCred(plat::Connection* Conexao, QWidget* parent)
    : TFrmCadastroBase(Conexao, parent), Tb_ContaCred(TbCadastro()), Dts_ContaCred(DtsCadastro) {
  setObjectName(QStringLiteral("FrmCadContaCred"));
  setCaption(QStringLiteral("Manutenção de Contas"));
  TConfiguracaoCadastro c;
  c.Tabela = QStringLiteral("CONTA_CREDITO");
  c.ColunaOrdem = QStringLiteral("NUMCONTACRED");
  c.ColunaChave = QStringLiteral("NUMCONTACRED");
  c.TextoObrigatorios = QString();
  // Any cash-book entry of the account keeps it (its balances are kept from them).
  c.ConsultaUso = QStringLiteral("SELECT FIRST 1 CDMOVIMENTO FROM MOVIMENTO WHERE NUMCONTACRED = :CODIGO");
  c.CampoNomeUso = QString();
  c.PrefixoRecusa = QStringLiteral("Impossível Apagar!, Primeiro Apague as contas");
  c.RecusaComoErro = true;
  c.PerguntaDelecao = QStringLiteral("Deseja realmente deletar esta Conta ???");
  c.CancelaAoNaoDeletar = true;
  Configura(c);

  Edit_NumConta = AdicionaEditChave(QStringLiteral("Nº CONTA"));
  Edit_Nome = AdicionaEdit(QStringLiteral("Edit_Nome"), QStringLiteral("DESCRIÇÃO"), QStringLiteral("NOME"), 40, true);
  CB_Ativo = new plat::DBCheckBox(QStringLiteral("ATIVO"));
  CB_Ativo->setDataSource(Dts_ContaCred);
  CB_Ativo->setDataField(QStringLiteral("ATIVO"));
  CB_Ativo->setValues(QStringLiteral("S"), QStringLiteral("N"));
  AdicionaControle(QString(), CB_Ativo, false);
  // Starts a new account as active. The letter must be one of the two given to CB_Ativo's
  // setValues, or the box could not show it as checked.
  Tb_ContaCred.OnNewRecord = [](plat::ClientDataSet& d) { d.FieldByName("ATIVO").SetAsString(QStringLiteral("S")); };
  Grid->setColumns({{QStringLiteral("NUMCONTACRED"), 8, QStringLiteral("Nº CONTA")},
                    {QStringLiteral("NOME"), 40, QStringLiteral("NOME")},
                    {QStringLiteral("ATIVO"), 5, QStringLiteral("ATIVO")}});
  FormCreate();
}

// Only an open, empty table is refused here; a closed one goes on to the base method.
void TFrmCadContaCred::AlterarClick() {
  if (Tb_ContaCred.Active() && Tb_ContaCred.IsEmpty()) {
    plat::ShowError(QStringLiteral("Banco de dados vazio!"));
    return;
  }
  TFrmCadastroBase::AlterarClick();
}

void TFrmCadContaCred::DeletarClick() {
  // Stricter than AlterarClick: a closed dataset is refused too, and it is tested first so that
  // IsEmpty is asked only of an open one.
  if (!Tb_ContaCred.Active() || Tb_ContaCred.IsEmpty()) {
    plat::ShowError(QStringLiteral("O Banco de Dados está vazio!"));
    return;
  }
  TFrmCadastroBase::DeletarClick();
}

void TFrmCadContaCred::formActivate() {
  // The tabs do not change while editing: the record stays on its tab with the focus on the name.
  if (!Editando()) PageControl->setActivePage(TabSheet_Consulta);
  TFrmCadastroBase::formActivate();
}
