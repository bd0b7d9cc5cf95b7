#pragma once
// What the user register and the first start share about the rows of a user: the key of a new
// user, the employee row a user gets to sell with, and the supervisor-action rows of a new user.
#include <QString>

namespace plat {
class Connection;
}

// The key of a new user: the largest key plus 201 (201 in an empty table), read now: inside the
// transaction that stores the user, so that two workstations do not take the same one.
int ProximoCodigoUsuario(plat::Connection& Conexao);

// Gives the user an employee row of its own, named after it, and points USUARIO.CDFUNC at it:
// the employee code is the user's key when no employee holds that code, otherwise the largest
// employee code plus one. No other employee row is changed or deleted. Returns the code.
int CriaFuncionarioDoUsuario(plat::Connection& Conexao, int CdUsuario, const QString& Nome);

// The supervisor-action rows of a user: one per active action (ACAOSUPERSENHA.ATIVO 'S') that
// the user has no row for, with PERMITE as given. Returns the rows inserted.
int CriaPermissoesSuperSenha(plat::Connection& Conexao, int CdUsuario, const QString& Permite);
