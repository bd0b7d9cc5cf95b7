/*
 * Puts the next invoice number on screen, plus a second counter for one client; the base class
 * binds each edit to its CONFIGURACAO column and handles saving and closing.
 */
#include "norvane/invoicing/UConfNotaFiscal.h"

#include <QFormLayout>

#include "norvane/core/U_FabricaFormularios.h"
#include "norvane/core/U_Globais.h"
#include "platform/ui/DBEdit.h"

REGISTRA_FORMULARIO(TFrmConfNotaFiscal);

TFrmConfNotaFiscal::TFrmConfNotaFiscal(plat::Connection* Conexao, QWidget* parent)
    : TFrmConfiguracaoNotaBase(Conexao, QStringLiteral("FrmConfNotaFiscal"), parent) {
  Edit_NumNotaFiscal = Edit(Grupo(QStringLiteral("FATURA")), "Edit_NumNotaFiscal", QStringLiteral("NÚMERO DA PRÓXIMA FATURA"),
                            "NUMNOTAFISCAL", false);
  QFormLayout* saida = Grupo(QStringLiteral("NOTA FISCAL SAÍDA"));
  Edit_NumNotaFiscalFalgoriva = Edit(saida, "Edit_NumNotaFiscalFalgoriva", QStringLiteral("NÚMERO DA PRÓXIMA NOTA FISCAL"),
                                     "NUMNOTAFISCAL_FALGORIVA", false);
  // The form layout's parent widget is the group box, so hiding it hides the title and the second
  // counter together.
  Grupo_NotaFiscalSaida = saida->parentWidget();
  Grupo_NotaFiscalSaida->setVisible(ClienteEspecifico == QLatin1String("FALGORIVANTERA"));
  Edit_NumNotaFiscal->setFocus();
}
