/*
 * Fills a dataset in memory for the tests: the columns are defined, CreateDataSet opens it, and
 * the rows go in one at a time by Append, field sets and Post. The change log is then merged and
 * the cursor put on the first row. Codes and Texts walk the caller's own cursor, so a test that
 * needs its place must set it again.
 */
#include "platform/data/tests/DataSetFixtures.h"

namespace plat::test {

void OpenClientes(ClientDataSet& ds, const std::vector<Cliente>& rows) {
  ds.AddFieldDef("CDCLIENTE", SqlType::Integer);
  ds.AddFieldDef("NOME", SqlType::VarChar, 60);
  ds.AddFieldDef("CIDADE", SqlType::VarChar, 40);
  ds.AddFieldDef("LIMITE", SqlType::Decimal, 0, 2);
  ds.AddFieldDef("DTCADASTRO", SqlType::Date);
  ds.AddFieldDef("ATIVO", SqlType::Char, 1);
  ds.CreateDataSet();
  for (const Cliente& c : rows) {
    ds.Append();
    ds.FieldByName("CDCLIENTE").SetAsInteger(c.codigo);
    ds.FieldByName("NOME").SetAsString(QString::fromUtf8(c.nome));
    ds.FieldByName("CIDADE").SetAsString(QString::fromUtf8(c.cidade));
    // A null pointer leaves the field at the NULL of a new row, while "0,00" is stored as the
    // number zero.
    if (c.limite) ds.FieldByName("LIMITE").SetAsString(QString::fromUtf8(c.limite));
    if (c.cadastro) ds.FieldByName("DTCADASTRO").SetAsString(QString::fromUtf8(c.cadastro));
    ds.FieldByName("ATIVO").SetAsString(QString::fromUtf8(c.ativo));
    ds.Post();
  }
  // Without this the posted rows would count as inserts, and CancelUpdates would take them out.
  ds.MergeChangeLog();
  ds.First();
}

const std::vector<Cliente>& CincoClientes() {
  static const std::vector<Cliente> rows = {
      {1, "JOAO DA SILVA", "CURITIBA", "1500,00", "01/02/2024", "S"},
      {2, "MARIA D'AVILA", "LONDRINA", "250,50", "15/01/2024", "N"},
      {3, "JOANA PRADO", "CURITIBA", nullptr, "10/03/2024", "S"},
      {4, "ÁLVARO REIS", "MARINGÁ", "99,99", "31/12/2023", "S"},
      {5, "pedro lima", "curitiba", "0,00", nullptr, "N"},
  };
  return rows;
}

std::vector<int> Codes(ClientDataSet& ds, const QString& field) {
  std::vector<int> out;
  // A NULL reads as 0 here.
  for (ds.First(); !ds.Eof(); ds.Next()) out.push_back(ds.FieldByName(field).AsInteger());
  return out;
}

std::vector<QString> Texts(ClientDataSet& ds, const QString& field) {
  std::vector<QString> out;
  for (ds.First(); !ds.Eof(); ds.Next()) out.push_back(ds.FieldByName(field).AsString());
  return out;
}

}  // namespace plat::test
