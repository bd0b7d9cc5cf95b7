/*
 * Configures the shared register window for the IMPOSTOFUNCAO table. The constructor hands the
 * base class the table, its key and order columns and the query for functions using a tax, then
 * adds the two edits and the grid columns, and runs FormCreate last, once all of that is in place.
 * The class adds no load, save or delete code of its own.
 */
#include "norvane/staff/UCadImpostoFuncao.h"

#include "norvane/core/U_FabricaFormularios.h"
#include "norvane/staff/U_EntradaDecimal.h"
#include "platform/ui/DBCurrencyEdit.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/PageControl.h"

REGISTRA_FORMULARIO(TFrmCadImpostoFuncao);

TFrmCadImpostoFuncao::TFrmCadImpostoFuncao(plat::Connection* Conexao, QWidget* parent) : TFrmCadastroBase(Conexao, parent) {
  setObjectName(QStringLiteral("FrmCadImpostoFuncao"));
  setCaption(QStringLiteral("Manutenção  de Impostos "));
  TConfiguracaoCadastro c;
  c.Tabela = QStringLiteral("IMPOSTOFUNCAO");
  c.ColunaOrdem = QStringLiteral("NOME");
  c.ColunaChave = QStringLiteral("CDIMPOSTOFUNC");
  c.TextoObrigatorios = QStringLiteral("Campos marcados com *");
  c.ConsultaUso = QStringLiteral("SELECT CDFUNCAO FROM FUNCAOXIMPOSTO WHERE CDIMPOSTOFUNC = :CODIGO");
  c.CampoNomeUso = QString();
  c.PrefixoRecusa = QStringLiteral("Impossível apagar! Esse imposto está alocada em função !!!");
  Configura(c);
  PageControl->setTabText(PageControl->indexOf(TabSheet_Consulta), QStringLiteral("Consulta"));
  PageControl->setTabText(PageControl->indexOf(TabSheet_MANUTENCAO), QStringLiteral("Cadastro  "));
  AdicionaEditChave(QStringLiteral("CÓDIGO"));
  Edit_Nome = AdicionaEdit(QStringLiteral("Edit_Nome"), QStringLiteral("NOME DO IMPOSTO"), QStringLiteral("NOME"), 20, true);
  Edit_Porcentagem = new plat::DBCurrencyEdit;
  Edit_Porcentagem->setObjectName(QStringLiteral("Edit_Porcentagem"));
  Edit_Porcentagem->setDecimals(3);
  Edit_Porcentagem->setDataSource(DtsCadastro);
  // The field name is PORCETAGEM here and in the grid below; both must match the dataset's field,
  // not the spelling of the caption.
  Edit_Porcentagem->setDataField(QStringLiteral("PORCETAGEM"));
  PontoViraVirgula(Edit_Porcentagem);
  AdicionaControle(QStringLiteral("PORCENTAGEM"), Edit_Porcentagem, true, 12);
  Grid->setColumns({{QStringLiteral("NOME"), 20, QStringLiteral("NOME")},
                    {QStringLiteral("PORCETAGEM"), 12, QStringLiteral("% PORCENTAGEM")}});
  FormCreate();
}

// The empty override keeps the base class's title-click handling from running for this grid.
void TFrmCadImpostoFuncao::GridTitleButtonClick(const QString&) {}

