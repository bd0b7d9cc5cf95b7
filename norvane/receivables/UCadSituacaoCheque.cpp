/*
 * Configures a register form over SITUACAOCHEQUE, with a description and a tick box for blocking
 * the customer. There is no behaviour of its own beyond the constructor: the table, key procedure,
 * usage query and messages go to the base form through Configura, then the controls and grid are
 * added, and FormCreate comes last.
 */
#include "norvane/receivables/UCadSituacaoCheque.h"

#include "norvane/core/U_FabricaFormularios.h"
#include "platform/ui/DBCheckBox.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DataGrid.h"

REGISTRA_FORMULARIO(TFrmCadSituacaoCheque);

TFrmCadSituacaoCheque::TFrmCadSituacaoCheque(plat::Connection* Conexao, QWidget* parent)
    : TFrmCadastroBase(Conexao, parent), Tb_SituacaoCheque(TbCadastro()), Dts_SituacaoCheque(DtsCadastro) {
  setObjectName(QStringLiteral("FrmCadSituacaoCheque"));
  setCaption(QStringLiteral("Cadastro de Situação de Cheque"));
  TConfiguracaoCadastro c;
  c.Tabela = QStringLiteral("SITUACAOCHEQUE");
  c.ColunaOrdem = QStringLiteral("DESCRICAO");
  c.ColunaChave = QStringLiteral("CDSITUACAO");
  c.ProcedimentoChave = QStringLiteral("INCREMENTA_SITUACAOCHEQUE");
  c.TextoObrigatorios = QStringLiteral("Campos marcados com *");
  c.ConsultaUso = QStringLiteral("SELECT NUMERO FROM CHEQUE WHERE CDSITUACAO = :cdsituacao");
  // Has to match the parameter's name inside ConsultaUso.
  c.ParametroUso = QStringLiteral("cdsituacao");
  c.CampoNomeUso = QStringLiteral("NUMERO");
  // Prefix, cheque number and suffix make up the refusal: cheque 1234 gives 'Situação usada no
  // cheque Nº 1234 !'.
  c.PrefixoRecusa = QStringLiteral("Impossível apagar! Situação usada no cheque Nº ");
  c.SufixoRecusa = QStringLiteral(" !");
  c.PerguntaDelecao = QStringLiteral("Deseja realmente deletar o registro ?");
  Configura(c);

  Edit_Codigo = AdicionaEditChave(QStringLiteral("CÓDIGO"));
  EDIT_SITUACAOCHEQUE = AdicionaEdit(QStringLiteral("EDIT_SITUACAOCHEQUE"), QStringLiteral("DESCRIÇÃO DA SITUAÇÃO DE CHEQUE"),
                                     QStringLiteral("DESCRICAO"), 20, true);
  // Ticked 'S', cleared 'N'; an empty mark shows unticked.
  CB_BloqueiaCliente = new plat::DBCheckBox(QStringLiteral("Bloqueia Cliente"));
  CB_BloqueiaCliente->setObjectName(QStringLiteral("CB_BloqueiaCliente"));
  CB_BloqueiaCliente->setDataSource(DtsCadastro);
  CB_BloqueiaCliente->setDataField(QStringLiteral("BLOQUEIACLIENTE"));
  // The caption is empty because the tick box carries its own text.
  AdicionaControle(QString(), CB_BloqueiaCliente, false);

  // Built apart from the other column because its checkBox mark is set after the three usual
  // values.
  plat::GridColumn bloqueia{QStringLiteral("BLOQUEIACLIENTE"), 10, QStringLiteral("BLOQUEIA CLIENTE")};
  bloqueia.checkBox = true;
  Grid->setColumns({{QStringLiteral("DESCRICAO"), 30, QStringLiteral("DESCRIÇÃO DA SITUAÇÃO DO CHEQUE *")}, bloqueia});
  FormCreate();
}
