#pragma once
// The envelope of a bill's customer, printed in text mode at the positions kept in
// CONFIGNOTAFISCAL ('EP' small envelope, 'EG' large): name, address, district, town and state,
// CEP, each only where its row exists and is to be printed. A customer whose mail goes to the
// delivery address takes that address; when that row is missing, the customer's own address.
#include <QString>

#include "platform/print/TextDocument.h"

namespace plat {
class Connection;
}

// The text page of the bill window's envelopes: 66 lines by 140 columns at 12 cpi.
plat::TextPageSettings ConfiguracaoEnvelope();
// Writes the customer's envelope on the current page of the document.
void ImprimeEnvelope(plat::Connection& Conexao, int CdCliente, const QString& Tipo, plat::TextDocument& Documento);
