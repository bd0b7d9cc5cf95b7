#pragma once
// The catalogue the tests of this folder work on: groups, families (one with a quote in its name),
// applications, five products (the last one disabled), two grid rows and three similar numbers.
namespace plat {
class Connection;
}

void InsereCatalogoDeTeste(plat::Connection& Conexao);
