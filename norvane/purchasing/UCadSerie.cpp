/*
 * Sets up the window that maintains the SERIE table. The constructor gives the base its table, key
 * and delete check through Configura, adds the duplicate message with ConfiguraUso, then creates
 * the two fields and the grid columns before FormCreate.
 */
#include "norvane/purchasing/UCadSerie.h"

#include "norvane/core/U_FabricaFormularios.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/PageControl.h"

REGISTRA_FORMULARIO(TFrmCadSerie);

TFrmCadSerie::TFrmCadSerie(plat::Connection* Conexao, QWidget* parent) : TFrmCadastroSimplesCompras(Conexao, parent) {
  setObjectName(QStringLiteral("FrmCadSerie"));
  setCaption(QStringLiteral("Manutenção do Cadastro da Série"));
  TConfiguracaoCadastro c;
  c.Tabela = QStringLiteral("SERIE");
  c.ColunaOrdem = QStringLiteral("SERIE");
  // The key is the generated CDSERIE, not the typed SERIE that orders the list; invoices refer to
  // the key, so correcting a typed series leaves their link intact.
  c.ColunaChave = QStringLiteral("CDSERIE");
  c.ProcedimentoChave = QStringLiteral("INCREMENTA_SERIE");
  c.TextoObrigatorios = QStringLiteral("Campos marcados com *");
  c.ConsultaUso = QStringLiteral("SELECT NUMNOTA FROM NOTACOMPRA WHERE CDSERIE = :CODIGO");
  c.CampoNomeUso = QStringLiteral("NUMNOTA");
  c.PrefixoRecusa = QStringLiteral("IMPOSSIVEL APAGAR! a nota nº ");
  // Two carriage returns, which leave an empty line in the message.
  c.SeparadorRecusa = QString(2, QChar(13));
  c.SufixoRecusa = QStringLiteral(" Está vinculada a esta Série!");
  Configura(c);
  ConfiguraUso(QStringLiteral("NOTACOMPRA"), QStringLiteral("Esta SÉRIE já está cadastrada no Banco de Dados!!!"));
  AdicionaEdit(QStringLiteral("Edit_Serie"), QStringLiteral("SÉRIE"), QStringLiteral("SERIE"), 2, false);
  AdicionaEdit(QStringLiteral("Edit_Descricao"), QStringLiteral("DESCRIÇÃO"), QStringLiteral("DESCRICAO"), 30, true);
  Grid->setColumns({{QStringLiteral("SERIE"), 6, QStringLiteral("SÉRIE *")},
                    {QStringLiteral("DESCRICAO"), 30, QStringLiteral("DESCRIÇÃO *")}});
  FormCreate();
}
