#pragma once
// Storing a document kept in several datasets as one unit: the datasets' cached changes (and any
// statements the caller runs first) go to the database in one transaction, in the order given.
// When the database refuses any of it nothing is stored, every dataset keeps its cached changes
// as they were (the window stays in edit with what was typed) and the warning of a refused save is
// shown once.
#include <functional>
#include <vector>

namespace plat {
class ClientDataSet;
class Connection;
}  // namespace plat

// True when everything was stored. Closed datasets are skipped. Antes runs inside the same
// transaction before the datasets are applied.
bool GravaDataSetsEmUmaTransacao(plat::Connection& Conexao, const std::vector<plat::ClientDataSet*>& DataSets,
                                 const std::function<void(plat::Connection&)>& Antes = {});
