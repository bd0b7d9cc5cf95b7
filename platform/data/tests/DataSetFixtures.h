#pragma once
// Small in-memory datasets shared by the dataset tests.
#include <QString>

#include <vector>

#include "platform/data/ClientDataSet.h"

namespace plat::test {

// A customer row of the in-memory customer list.
struct Cliente {
  int codigo;
  const char* nome;
  const char* cidade;
  const char* limite;  // decimal text, nullptr for NULL
  const char* cadastro;  // dd/mm/yyyy, nullptr for NULL
  const char* ativo;
};

// CDCLIENTE integer, NOME varchar(60), CIDADE varchar(40), LIMITE numeric(15,2), DTCADASTRO date,
// ATIVO char(1); the rows given are read in (not in the change log).
void OpenClientes(ClientDataSet& ds, const std::vector<Cliente>& rows);

// The five customers most tests use:
//   1 JOAO DA SILVA   CURITIBA  1500,00 01/02/2024 S
//   2 MARIA D'AVILA   LONDRINA   250,50 15/01/2024 N
//   3 JOANA PRADO     CURITIBA     NULL 10/03/2024 S
//   4 ÁLVARO REIS     MARINGÁ     99,99 31/12/2023 S
//   5 pedro lima      curitiba     0,00       NULL N
const std::vector<Cliente>& CincoClientes();

// The values of one field over the visible rows, first to last (the cursor ends past the last).
std::vector<int> Codes(ClientDataSet& ds, const QString& field = QStringLiteral("CDCLIENTE"));
std::vector<QString> Texts(ClientDataSet& ds, const QString& field);

}  // namespace plat::test
