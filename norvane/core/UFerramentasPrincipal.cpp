/*
 * Static initialisers fill the form factory and the service callbacks before the program's own
 * code runs; the callbacks look at FrmPrincipal only when called, so the main window need not
 * exist at registration.
 */
#include "norvane/core/UFerramentasPrincipal.h"

#include "norvane/core/UAtualizacao.h"
#include "norvane/core/UBackup.h"
#include "norvane/core/UConfigImpressora.h"
#include "norvane/core/U_FabricaFormularios.h"
#include "norvane/core/U_Principal.h"
#include "platform/data/Field.h"

namespace {

const TRegistroFormulario RegistroConfImpressora("TFrmConfImpressora", [] {
  return new TFrmConfImpressora(FrmPrincipal ? &FrmPrincipal->Tb_Configuracao : nullptr);
});

// The constant exists only so that its initialiser runs; its value means nothing.
const bool ServicosRegistrados = [] {
  ServicosPrincipal().VerificaAtualizacao = [] {
    if (!FrmPrincipal || !FrmPrincipal->Tb_Geral.Active()) return;
    VerificaAtualizacao(FrmPrincipal->Tb_Geral.FieldByName(QStringLiteral("LOCALSISTEMA")).AsString());
  };
  ServicosPrincipal().BackupAutomatico = [] {
    if (!FrmPrincipal) return;
    BackupAutomatico(FrmPrincipal->Tb_Geral, FrmPrincipal->DB_Norvane.options());
  };
  return true;
}();

}  // namespace
