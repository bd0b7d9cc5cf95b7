#pragma once
// The start-up query of what was sent to the tax authority without an answer that tells: with
// USANFE 'S', every 'E' note, event and voiding is claimed and queried once (nothing is sent
// again); what the authority settled is stored, the rest is listed in one message.
#include <QString>

namespace nfe {
class TNfxNFe;
}
namespace plat {
class Connection;
}

// True when a note, an event or a voiding is waiting for an answer (one indexed look-up each).
bool HaPendenciasNFe(plat::Connection& Conexao);
// The query over the component (set up from CONFIGNFE by the caller); the one message for what is
// still unknown, empty when nothing is.
QString ConsultaPendenciasDaPartida(plat::Connection& Conexao, nfe::TNfxNFe& NfxNFe);
// The start-up task: nothing unless USANFE is 'S' and something is pending; then the component is
// set up, the query runs behind the wait box and the message, if any, is shown.
void VerificaPendenciasNFeNaPartida(plat::Connection& Conexao);
