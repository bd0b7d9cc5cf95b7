#pragma once
// The warning of a save the database refused, in the user's words. Its first line is
// MensagemFalhaGravacao followed by the true reason in Portuguese: for a row still pointed at by
// others, the relationships text (and only then); for a row pointing at one that does not exist (a
// typed code of no customer or product), that code, its field and the table it is missing from,
// and to check it or register it; for a text too long, the field and how many characters it
// holds; for a number too large, the field and its largest value; for a character outside
// Latin-1, the field; for a repeated key, a row locked or changed by another user, those. The
// database's own text follows on the next line.
//
// The field is found on the current rows of the datasets given (those whose change failed), read
// before their changes are undone; without them the reason is told without the field.
#include <QString>
#include <exception>
#include <vector>

namespace plat {
class ClientDataSet;
struct ApplyResult;
}  // namespace plat

QString TextoFalhaGravacao(const plat::ApplyResult& Resultado, const std::vector<const plat::ClientDataSet*>& Onde = {});
// The same for an error thrown by the database layer; any other error gets the generic first line
// and its own text below.
QString TextoFalhaGravacao(const std::exception& Erro, const std::vector<const plat::ClientDataSet*>& Onde = {});
