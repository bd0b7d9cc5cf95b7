/*
 * Registers a start-up task that looks for records in state 'E' and queries them through a
 * component built for that run. The cheap checks come first, so a start with nothing pending sets
 * up no component and shows no wait box.
 */
#include "norvane/invoicing/UPendenciasNFe.h"

#include "norvane/core/USplash.h"
#include "norvane/core/U_Principal.h"
#include "norvane/invoicing/UEventosNFe.h"
#include "norvane/invoicing/UMontaNFe.h"
#include "norvane/invoicing/URotaNFe.h"
#include "norvane/nfe_services/NfxNFe.h"
#include "platform/db/Connection.h"
#include "platform/ui/Dialogs.h"

namespace {
// Initialising this constant registers the task; the database is tested later, when the task runs.
const bool registrada = [] {
  RegistraTarefaDaPartida([] {
    if (FrmPrincipal && FrmPrincipal->DB_Norvane.isOpen()) VerificaPendenciasNFeNaPartida(FrmPrincipal->DB_Norvane);
  });
  return true;
}();
}  // namespace

bool HaPendenciasNFe(plat::Connection& Conexao) {
  // RDB$DATABASE holds a single row, so the query yields one row or none and has_value() is the
  // answer.
  return Conexao
      .queryOne("SELECT 1 FROM RDB$DATABASE WHERE EXISTS (SELECT 1 FROM NOTASAIDA WHERE SITUACAONFE = 'E') "
                "OR EXISTS (SELECT 1 FROM EVENTONFE WHERE SITUACAO = 'E') "
                "OR EXISTS (SELECT 1 FROM INUTILIZACAONFE WHERE SITUACAO = 'E')")
      .has_value();
}

QString ConsultaPendenciasDaPartida(plat::Connection& Conexao, nfe::TNfxNFe& NfxNFe) {
  // Both queries run before either message is tested, so events are queried even when notes remain
  // unknown.
  const QString notas = MensagemPendenciasNFe(ConsultaPendenciasNFe(Conexao, NfxNFe));
  const QString eventos = MensagemPendenciasEventosNFe(ConsultaEventosPendentesNFe(Conexao, NfxNFe));
  if (notas.isEmpty()) return eventos;
  if (eventos.isEmpty()) return notas;
  return notas + QStringLiteral("\r\r") + eventos;
}

void VerificaPendenciasNFeNaPartida(plat::Connection& Conexao) {
  if (Conexao.scalar("SELECT FIRST 1 USANFE FROM CONFIGURACAO").asString().trimmed() != QLatin1String("S")) return;
  if (!HaPendenciasNFe(Conexao)) return;
  nfe::TNfxNFe componente;
  ConfiguraNFe(Conexao, componente);
  MostraSplash(QStringLiteral("Conectando ..."));
  QString mensagem;
  try {
    mensagem = ConsultaPendenciasDaPartida(Conexao, componente);
  } catch (...) {
    FechaSplash();
    throw;
  }
  FechaSplash();
  if (!mensagem.isEmpty()) plat::ShowWarning(mensagem);
}
