#pragma once
// The passwords of the users - the login password (USUARIO.SENHA) and the personal supervisor
// password (USUARIO.SUPERSENHA) - are never kept as typed: each row holds a salted hash of a slow
// scheme, written with the scheme and its parameters so that the cost can be raised later without
// losing the rows already stored:
//
//   pbkdf2-sha256$<iterations>$<salt, base64>$<derived key, base64>
//
// PBKDF2-HMAC-SHA256 over the UTF-8 bytes of the typed text, a random salt of 16 bytes per hash and
// a derived key of 32 bytes. A typed password is checked against a stored hash in the program (the
// row found by its login alone), in constant time.
#include <QString>

// The scheme's name as it begins every stored hash.
extern const QString EsquemaSenha;

// The hash to store for a typed password (a new salt each time, so two hashes of the same
// password differ). An empty password gives an empty text: nothing is stored for it.
QString GeraHashSenha(const QString& Senha);

// True when the typed password is the one of the stored hash. A stored text that is not a hash of
// the scheme (empty, a password kept in the clear by an old version, a damaged row) matches no
// password, so a row without a valid hash cannot be logged into.
bool ConfereSenha(const QString& Senha, const QString& Armazenado);

// The supervisor-password rule of the user register: an empty stored password is matched by an
// empty field; otherwise as ConfereSenha.
bool ConfereSenhaOuVazia(const QString& Senha, const QString& Armazenado);

// True when the text is a hash of the scheme with sound parameters.
bool EhHashDeSenha(const QString& Armazenado);

// The iterations of the hashes made from now on (the stored ones keep their own). The program uses
// the default; tests lower it to keep their many logins fast.
inline constexpr int IteracoesSenhaPadrao = 210000;
int IteracoesSenha();
void DefineIteracoesSenha(int Iteracoes);
