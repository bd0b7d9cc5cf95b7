/*
 * Builds the maintenance screen for service types and keeps the date of each type current. The
 * constructor hands the base class the table, its key and a usage query with the refusal texts,
 * then adds the controls and starts the form. The two button handlers run the base action first
 * and then write DATA, which the user cannot edit.
 */
#include "norvane/service_orders/UCadTipo.h"

#include "norvane/core/U_FabricaFormularios.h"
#include "norvane/core/U_RotinasCadastro.h"
#include "platform/sys/Clock.h"
#include "platform/ui/DBCheckBox.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DataGrid.h"

REGISTRA_FORMULARIO(TFrmCadTipo);

TFrmCadTipo::TFrmCadTipo(plat::Connection* Conexao, QWidget* parent)
    : TFrmCadastroBase(Conexao, parent), Tb_Tipo(TbCadastro()) {
  setObjectName(QStringLiteral("FrmCadTipo"));
  setCaption(QStringLiteral("Manutenção de Tipo de Serviço"));
  TConfiguracaoCadastro c;
  c.Tabela = QStringLiteral("TIPO");
  c.ColunaOrdem = QStringLiteral("DESCRICAO");
  c.ColunaChave = QStringLiteral("CDTIPO");
  c.TextoObrigatorios = QStringLiteral("Campos marcados com *");
  // The usage check is given as configuration, so this form has no PodeDeletar of its own: :CODIGO
  // stands for the type's code, and a service found by the query is the reason to refuse.
  c.ConsultaUso = QStringLiteral("SELECT DESCRICAO FROM SERVICO WHERE CDTIPO = :CODIGO ORDER BY CDSERVICO");
  c.PrefixoRecusa = QStringLiteral("IMPOSSIVEL APAGAR! o Serviço ");
  c.SeparadorRecusa = QStringLiteral("\r\r");
  c.SufixoRecusa = QStringLiteral(" Está vinculado a este Tipo de Serviço!");
  Configura(c);
  AdicionaEditChave(QStringLiteral("CÓDIGO "));
  Edit_Descricao = AdicionaEdit(QStringLiteral("Edit_Descricao"), QStringLiteral("DESCRIÇÃO"), QStringLiteral("DESCRICAO"), 50, true);
  Edit_Porcentagem = AdicionaEdit(QStringLiteral("Edit_Porcentagem"), QStringLiteral("PORCENTAGEM"),
                                  QStringLiteral("PORCENTAGEM"), 10, true, QString(), false);
  Edit_Data = AdicionaEdit(QStringLiteral("Edit_Data"), QStringLiteral("DATA"), QStringLiteral("DATA"), 10, false, QString(), false);
  Edit_Data->setEnabled(false);  // set by the register itself
  Check_Ativo = new plat::DBCheckBox(QStringLiteral("ATIVO"), this);
  Check_Ativo->setObjectName(QStringLiteral("Check_Ativo"));
  Check_Ativo->setToolTip(QStringLiteral("Ativa/Desativa Comissões sobre Serviço"));
  Check_Ativo->setDataSource(DtsCadastro);
  Check_Ativo->setDataField(QStringLiteral("ATIVO"));
  AdicionaControle(QStringLiteral("ATIVO"), Check_Ativo, false);
  Grid->setColumns({{QStringLiteral("DESCRICAO"), 40, QStringLiteral("DESCRIÇÃO *")},
                    {QStringLiteral("PORCENTAGEM"), 12, QStringLiteral("PORCENTAGEM *")},
                    {QStringLiteral("DATA"), 10, QStringLiteral("DATA *")},
                    {QStringLiteral("ATIVO"), 6, QStringLiteral("ATIVO *"), true}});
  FormCreate();
}

void TFrmCadTipo::AdicionarClick() {
  TFrmCadastroBase::AdicionarClick();
  // A new type has no ATIVO of its own: it is offered to the services once its box is ticked.
  Tb_Tipo.FieldByName(QStringLiteral("DATA")).SetAsDate(plat::Clock::Date());
}

void TFrmCadTipo::AlterarClick() {
  TFrmCadastroBase::AlterarClick();
  // Only a record that is being edited gets the new date; if the base class did not enter editing,
  // there is no edit to write into. The date is set when editing starts, so it does not depend on
  // another field being changed.
  if (Editando()) Tb_Tipo.FieldByName(QStringLiteral("DATA")).SetAsDate(plat::Clock::Date());
}
