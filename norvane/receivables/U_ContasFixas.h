#pragma once
// The fixed-account codes of the chart of accounts: the two-letter TIPO that marks the one account
// each automatic posting uses, looked up at any of the three levels and assigned so that a code
// stays on one account.
#include <QString>
#include <QStringList>

namespace plat {
class Connection;
}

// The items of "TIPO DA CONTA" in their order, and the code of a position (0 to 11; empty outside).
QStringList ItensTipoContaFixa();
QString CodigoTipoContaFixa(int Posicao);

// An account of the chart at up to three levels, with the names of its levels (empty when not set).
struct TContaFixa {
  int Conta = 0, SubConta = 0, SubSubConta = 0;
  QString Nome, NomeSub, NomeSubSub;
  bool Vazia() const { return Conta == 0 && SubConta == 0 && SubSubConta == 0; }
};

// The account carrying the code: the deepest level that has it wins, within a level the first row.
TContaFixa ContaDoTipo(plat::Connection& Conexao, const QString& Codigo);
// The names of the three levels of the numbers given (a level of 0 has no name).
TContaFixa NomesDasContas(plat::Connection& Conexao, int Conta, int SubConta, int SubSubConta);

// Locks the one settings row for the rest of the open transaction (a no-op update): units that
// must not run side by side on two workstations take it first.
void TravaConfiguracao(plat::Connection& Conexao);

// One transaction, after locking the settings row (two workstations assigning at once run one
// after the other): the code removed from every account of the three levels, then put on the
// deepest level given of the target (on none when the target is empty).
void GravaTipoContaFixa(plat::Connection& Conexao, const QString& Codigo, const TContaFixa& Alvo);
