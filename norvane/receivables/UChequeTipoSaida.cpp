/*
 * Turns the shared registration form into the one for cheque exit types. A single configuration
 * names the table, the order, the key with its procedure, and the parts of the refusal to delete a
 * type in use. Configura receives it first, then the edits and the grid's column are added, and
 * FormCreate comes last; keep this order.
 */
#include "norvane/receivables/UChequeTipoSaida.h"

#include "norvane/core/U_FabricaFormularios.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DataGrid.h"

REGISTRA_FORMULARIO(TFrmChequeTipoSaida);

// Tb_TipoSaida is a reference to the base's own dataset, not a second one.
TFrmChequeTipoSaida::TFrmChequeTipoSaida(plat::Connection* Conexao, QWidget* parent)
    : TFrmCadastroBase(Conexao, parent), Tb_TipoSaida(TbCadastro()) {
  setObjectName(QStringLiteral("FrmChequeTipoSaida"));
  setCaption(QStringLiteral("Manutenção de Tipo de Saída de Cheque"));
  TConfiguracaoCadastro c;
  c.Tabela = QStringLiteral("TIPOSAIDA");
  c.ColunaOrdem = QStringLiteral("DESCRICAO");
  c.ColunaChave = QStringLiteral("CDTIPOSAIDA");
  c.ProcedimentoChave = QStringLiteral("INCREMENTA_TIPOSAIDA");
  c.TextoObrigatorios = QStringLiteral("Campos marcados com *");
  c.ConsultaUso = QStringLiteral("select EMITENTE from CHEQUE where (CDTIPOSAIDA = :CODIGO)");
  c.CampoNomeUso = QStringLiteral("EMITENTE");
  c.PrefixoRecusa = QStringLiteral("Impossível apagar! O Emitente ");
  c.SeparadorRecusa = QString(QChar(13));
  c.SufixoRecusa = QStringLiteral("está vinculado a este Tipo de saida!");
  c.CancelaAoNaoDeletar = true;
  Configura(c);
  Edit_Codigo = AdicionaEditChave(QStringLiteral("CÓDIGO"));
  Edit_Descricao = AdicionaEdit(QStringLiteral("Edit_Descricao"), QStringLiteral("DESCRIÇÃO"), QStringLiteral("DESCRICAO"),
                                50, true);
  Grid->setColumns({{QStringLiteral("DESCRICAO"), 50, QStringLiteral("DESCRIÇÃO *")}});
  FormCreate();
}
