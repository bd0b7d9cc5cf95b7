#pragma once
// The once-a-day inactivation of customers without movement: on the first start of the day, every
// customer whose last movement is older than the configured number of days (and who is not
// inactive already) becomes INATIVO. It runs on a connection of its own in the background, so the
// main window opens without waiting for it.
#include <QDate>

#include "platform/db/Connection.h"

// In one unit: the customers by one UPDATE (none when Dias is not above zero), then the day marked
// as done; when another start marked it first, the unit is undone and nothing changes. Returns the
// customers changed, or -1 when the day was done already.
int InativaClientesSemMovimento(plat::Connection& Conexao, const QDate& Hoje, int Dias);

// The same on a new attachment with these options, in a thread of its own; an error is only logged
// (the next start tries again).
void InativaClientesEmSegundoPlano(const plat::ConnectionOptions& Opcoes, const QDate& Hoje, int Dias);
// Waits for the inactivation started in the background, if any (at close, and in tests).
void AguardaInativacaoClientes();
