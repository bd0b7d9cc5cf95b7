/*
 * A settings window with a single number field bound to the NUMSEQARQREMESSA_BRADESCO column; the
 * group, the field and the window's behaviour come from the helpers of the settings base class.
 */
#include "norvane/receivables/UConfNumRemessa.h"

#include "norvane/core/U_FabricaFormularios.h"
#include "platform/ui/DBEdit.h"

REGISTRA_FORMULARIO(TFrmConfNumArqRemessa);

TFrmConfNumArqRemessa::TFrmConfNumArqRemessa(plat::Connection* Conexao, QWidget* parent)
    : TFrmConfiguracaoNotaBase(Conexao, QStringLiteral("FrmConfNumArqRemessa"), parent) {
  setCaption(QStringLiteral("Configuração do Numero de Aquivo Remessa "));
  Edit_NumSeqArqRemessa = Edit(Grupo(QStringLiteral("ARQUIVO DE REMESSA BRADESCO")), "Edit_NumSeqArqRemessa",
                               QStringLiteral("NÚMERO DO PRÓXIMO ARQUIVO REMESSA BRADESCO"), "NUMSEQARQREMESSA_BRADESCO",
                               false);
}

void TFrmConfNumArqRemessa::formActivate() {
  // The base activation runs first, so the focus set below is the last word.
  TFrmConfiguracaoNotaBase::formActivate();
  Edit_NumSeqArqRemessa->setFocus();
}
