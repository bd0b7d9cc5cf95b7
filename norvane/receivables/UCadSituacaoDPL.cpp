/*
 * Configures a register form over SITUACAODPL with a key and a description, leaving all editing to
 * the base form. The constructor hands over the configuration first, then adds the fields and grid
 * columns, and ends with FormCreate.
 */
#include "norvane/receivables/UCadSituacaoDPL.h"

#include "norvane/core/U_FabricaFormularios.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DataGrid.h"

REGISTRA_FORMULARIO(TFrmCadSituacaoDPL);

TFrmCadSituacaoDPL::TFrmCadSituacaoDPL(plat::Connection* Conexao, QWidget* parent)
    : TFrmCadastroBase(Conexao, parent), Tb_SituacaoDPL(TbCadastro()), Dts_SituacaoDPL(DtsCadastro) {
  setObjectName(QStringLiteral("FrmCadSituacaoDPL"));
  setCaption(QStringLiteral("Cadastro de Situação de Duplicatas"));
  TConfiguracaoCadastro c;
  c.Tabela = QStringLiteral("SITUACAODPL");
  c.ColunaOrdem = QStringLiteral("DESCRICAO");
  c.ColunaChave = QStringLiteral("CDSITUACAO");
  c.ProcedimentoChave = QStringLiteral("INCREMENTA_SITUACAODPL");
  c.TextoObrigatorios = QStringLiteral("Campos marcados com *");
  c.ConsultaUso = QStringLiteral("SELECT NUMDUPLICATA FROM DUPLICATADAFATURA WHERE CDSITUACAO = :cdsituacao");
  // Has to match the parameter's name inside ConsultaUso.
  c.ParametroUso = QStringLiteral("cdsituacao");
  c.CampoNomeUso = QStringLiteral("NUMDUPLICATA");
  // The NUMDUPLICATA found by the usage query goes between prefix and suffix: 57 gives 'Situação
  // usada na Duplicata Nº 57 !'.
  c.PrefixoRecusa = QStringLiteral("Impossível apagar! Situação usada na Duplicata Nº ");
  c.SufixoRecusa = QStringLiteral(" !");
  c.PerguntaDelecao = QStringLiteral("Deseja realmente deletar o registro ?");
  Configura(c);

  Edit_Codigo = AdicionaEditChave(QStringLiteral("CÓDIGO"));
  Edit_Descricao = AdicionaEdit(QStringLiteral("Edit_Descricao"), QStringLiteral("DESCRIÇÃO DA SITUAÇÃO DA DUPLICATA"),
                                QStringLiteral("DESCRICAO"), 20, true);
  // The key is listed beside the description because a situation's number has a meaning outside
  // this form.
  Grid->setColumns({{QStringLiteral("CDSITUACAO"), 8, QStringLiteral("CÓDIGO")},
                    {QStringLiteral("DESCRICAO"), 30, QStringLiteral("DESCRIÇÃO DA SITUAÇÃO DA DUPLICATA *")}});
  FormCreate();
}
