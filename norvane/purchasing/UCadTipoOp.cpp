/*
 * Sets up the window that maintains the TIPOOP table, whose key is typed by the user. The
 * constructor configures the table and its delete check, declares the typed key with
 * ChaveDigitada, and then adds the code and description fields and the grid columns before
 * FormCreate.
 */
#include "norvane/purchasing/UCadTipoOp.h"

#include "norvane/core/U_FabricaFormularios.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/PageControl.h"

REGISTRA_FORMULARIO(TFrmCadTipoOp);

TFrmCadTipoOp::TFrmCadTipoOp(plat::Connection* Conexao, QWidget* parent) : TFrmCadastroSimplesCompras(Conexao, parent) {
  setObjectName(QStringLiteral("FrmCadTipoOp"));
  setCaption(QStringLiteral("Manutenção de Tipo Operação"));
  TConfiguracaoCadastro c;
  c.Tabela = QStringLiteral("TIPOOP");
  c.ColunaOrdem = QStringLiteral("CDTIPOOP");
  // One column serves as both key and order, and ProcedimentoChave stays unset because no
  // procedure supplies the code.
  c.ColunaChave = QStringLiteral("CDTIPOOP");
  c.TextoObrigatorios = QStringLiteral("Campos marcados com *");
  c.ConsultaUso = QStringLiteral("SELECT NUMNOTA FROM NOTACOMPRA WHERE CDTIPOOP = :CODIGO");
  c.CampoNomeUso = QStringLiteral("NUMNOTA");
  c.PrefixoRecusa = QStringLiteral("IMPOSSIVEL APAGAR! a nota nº ");
  c.SeparadorRecusa = QString(2, QChar(13));
  c.SufixoRecusa = QStringLiteral(" Está vinculada a este tipo de operação!");
  Configura(c);
  ConfiguraUso(QStringLiteral("NOTACOMPRA"), QStringLiteral("Este Tipo de Operação já está cadastrado no Banco de Dados!!!"));
  ChaveDigitada();
  // The code field edits the key column itself; its mask has four digit places, so the highest
  // code is 9999.
  AdicionaEdit(QStringLiteral("Edit_Codigo"), QStringLiteral("CÓDIGO"), QStringLiteral("CDTIPOOP"), 0, true, QStringLiteral("9999;0;_"));
  AdicionaEdit(QStringLiteral("Edit_Descricao"), QStringLiteral("TIPO DA OPERAÇÃO"), QStringLiteral("DESCRICAO"), 50, true);
  Grid->setColumns({{QStringLiteral("CDTIPOOP"), 8, QStringLiteral("CÓDIGO *")},
                    {QStringLiteral("DESCRICAO"), 50, QStringLiteral("TIPO DA OPERAÇÃO *")}});
  FormCreate();
}
