/*
 * Gives the simple purchasing register its supplier classification table, key and refusal text,
 * and brings the entry tab forward when the window is activated during an edit.
 */
#include "norvane/purchasing/UCadClassifornec.h"

#include "norvane/core/U_FabricaFormularios.h"
#include "platform/ui/PageControl.h"

REGISTRA_FORMULARIO(TFrmCadClassifornec);

TFrmCadClassifornec::TFrmCadClassifornec(plat::Connection* Conexao, QWidget* parent) : TFrmCadastroSimplesCompras(Conexao, parent) {
  setObjectName(QStringLiteral("FrmCadClassifornec"));
  setCaption(QStringLiteral("Manutenção do Cadastro da Classificação dos Fornecedores"));
  ConfiguraAtributoDoFornecedor(QStringLiteral("CLASSIFORNEC"), QStringLiteral("CDCLASSIFORNEC"),
                                QStringLiteral(" Está vinculada a esta Classificação!"));
  FormCreate();
}

void TFrmCadClassifornec::formActivate() {
  // The page is changed before the base handler so that the handler already finds the entry tab
  // active; outside an edit the current tab stays.
  if (Editando()) PageControl->setActivePage(TabSheet_MANUTENCAO);
  TFrmCadastroSimplesCompras::formActivate();
}
