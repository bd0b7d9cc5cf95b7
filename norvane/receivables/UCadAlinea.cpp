/*
 * Sets up the register of cheque return reasons on top of TFrmCadastroBase, which does the
 * database work from a configuration. The constructor names the table, key, order and in-use
 * query, adds the two edits and then lets the base finish. The remaining methods switch off base
 * behaviour that this register does without.
 */
#include "norvane/receivables/UCadAlinea.h"

#include "norvane/core/U_FabricaFormularios.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBNavigator.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/PageControl.h"

REGISTRA_FORMULARIO(TFrmCadAlinea);

// Tb_Alinea and Dts_Alinea are other names for the dataset and source of the base, not separate
// objects.
TFrmCadAlinea::TFrmCadAlinea(plat::Connection* Conexao, QWidget* parent)
    : TFrmCadastroBase(Conexao, parent), Tb_Alinea(TbCadastro()), Dts_Alinea(DtsCadastro) {
  setObjectName(QStringLiteral("FrmCadAlinea"));
  setCaption(QStringLiteral("Cadastro de Alínea de Cheque"));
  TConfiguracaoCadastro c;
  c.Tabela = QStringLiteral("ALINEA");
  c.ColunaOrdem = QStringLiteral("ALINEA");
  c.ColunaChave = QStringLiteral("CDALINEA");
  c.ProcedimentoChave = QStringLiteral("INCREMENTA_ALINEA");
  c.TextoObrigatorios = QStringLiteral("Campos marcados com *!");
  // Cheques carry the reason's code itself, not its key.
  c.ConsultaUso = QStringLiteral("SELECT ALINEA FROM CHEQUE WHERE ALINEA = :CODIGO");
  // The :CODIGO parameter of the query above is filled from this field of the record to be
  // deleted.
  c.CampoParametroUso = QStringLiteral("ALINEA");
  c.CampoNomeUso.clear();
  c.PrefixoRecusa = QStringLiteral("Impossível apagar! Existe Cheque cadastrado com essa Alínea !!!");
  c.CancelaAoNaoDeletar = true;
  c.AplicaTema = false;
  Configura(c);

  Edit_Codigo = AdicionaEditChave(QStringLiteral("CÓDIGO"));
  Edit_Alinea = AdicionaEdit(QStringLiteral("Edit_Alinea"), QStringLiteral("ALÍNEA"), QStringLiteral("ALINEA"), 2, true);
  Grid->setColumns({{QStringLiteral("ALINEA"), 10, QStringLiteral("ALINEA")}});
  PageControl->setTabText(0, QStringLiteral("Consulta"));
  PageControl->setTabText(1, QStringLiteral("Cadastro  "));
  // Empty handlers replace the navigation actions, so the buttons remain but do not move the
  // cursor.
  for (plat::NavButton* b : {Primeiro, Anterior, Proximo, Ultimo}) b->setOnClick([] {});
  // Called last, once the configuration, edits and grid columns are in place.
  FormCreate();
}

void TFrmCadAlinea::GridTitleButtonClick(const QString&) {}

void TFrmCadAlinea::formKeyDown(plat::FormKey& Key) {
  // Returning before the base sees Ctrl+B keeps its search from starting.
  if (Key.ctrl() && Key.key == Qt::Key_B) return;  // no search here
  TFrmCadastroBase::formKeyDown(Key);
}

void TFrmCadAlinea::formKeyPress(plat::FormKey& Key) {
  if (Key.isEscape()) return;  // closed by "Sair" or the window's close only
  TFrmCadastroBase::formKeyPress(Key);
}

void TFrmCadAlinea::TbCadastroAfterScroll() {}
