/*
 * Sets up a maintenance window for the CENTRODECUSTO table on top of the simple purchasing
 * register. The constructor fills one configuration with the table, key, order column and use
 * query, hands it to the base class, then adds the edits and the grid column before FormCreate
 * runs.
 */
#include "norvane/purchasing/UCadCentrodeCusto.h"

#include "norvane/core/U_FabricaFormularios.h"
#include "platform/ui/DataGrid.h"

REGISTRA_FORMULARIO(TFrmCadCentrodeCusto);

TFrmCadCentrodeCusto::TFrmCadCentrodeCusto(plat::Connection* Conexao, QWidget* parent)
    : TFrmCadastroSimplesCompras(Conexao, parent) {
  setObjectName(QStringLiteral("FrmCadCentrodeCusto"));
  setCaption(QStringLiteral("Manutenção do Cadastro de Centros de Custos"));
  TConfiguracaoCadastro c;
  c.Tabela = QStringLiteral("CENTRODECUSTO");
  c.ColunaOrdem = QStringLiteral("DESCRICAO");
  c.ColunaChave = QStringLiteral("CDCENTRODECUSTO");
  c.ProcedimentoChave = QStringLiteral("INCREMENTA_CENTRODECUSTO");
  c.TextoObrigatorios = QStringLiteral(" Campos marcados com [ * ] !");
  // One row is enough to show that the centre is in use, hence FIRST 1. The texts below go around
  // the CDMOVIMENTO it finds, for example "IMPOSSÍVEL APAGAR! o Movimento Nº 57", then a blank
  // line and the suffix.
  c.ConsultaUso = QStringLiteral("SELECT FIRST 1 CDMOVIMENTO FROM MOVIMENTO WHERE CDCENTRODECUSTO = :CODIGO");
  c.CampoNomeUso = QStringLiteral("CDMOVIMENTO");
  c.PrefixoRecusa = QStringLiteral("IMPOSSÍVEL APAGAR! o Movimento Nº ");
  c.SeparadorRecusa = QString(2, QChar(13));
  c.SufixoRecusa = QStringLiteral(" Está vinculado a esta Classificação!");
  c.CancelaAoNaoDeletar = true;
  Configura(c);
  ConfiguraUso(QStringLiteral("MOVIMENTO"), QStringLiteral("O centro de custo não pôde ser gravado!") + QChar(13) +
                                                QStringLiteral("Confira a descrição e grave novamente."));
  AdicionaEditChave(QStringLiteral("CÓDIGO"));
  AdicionaEdit(QStringLiteral("Edit_Descricao"), QStringLiteral("DESCRIÇÃO"), QStringLiteral("DESCRICAO"), 50, true);
  Grid->setColumns({{QStringLiteral("DESCRICAO"), 50, QStringLiteral("DESCRIÇÃO *")}});
  FormCreate();
}
