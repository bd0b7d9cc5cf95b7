/*
 * Turns typed passwords into self-describing hash texts and checks typed passwords against stored
 * ones. Generation and checking share one derivation routine, and a single parser decides what
 * counts as a stored hash. The iteration count for new hashes is state shared by the whole
 * program, while a check uses the count written in the stored text.
 */
#include "norvane/core/USenha.h"

#include <QByteArray>
#include <QStringList>

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <stdexcept>

const QString EsquemaSenha = QStringLiteral("pbkdf2-sha256");

namespace {

constexpr int kTamanhoSal = 16;
constexpr int kTamanhoChave = 32;
// Bounds of the iterations read back from a row: below the floor a row is not trusted; above the
// ceiling a damaged row would hold the login for minutes.
constexpr int kIteracoesMinimas = 1000;
constexpr int kIteracoesMaximas = 50000000;

// The function-local static is initialised on the first call, so it can be used whatever the order
// in which other files initialise their globals.
int& Iteracoes() {
  static int n = IteracoesSenhaPadrao;
  return n;
}

// Throws when the library reports failure, so the zero-filled buffer is not returned as if it were
// a key.
QByteArray Deriva(const QString& Senha, const QByteArray& Sal, int Iteracoes, int Tamanho) {
  const QByteArray texto = Senha.toUtf8();
  QByteArray chave(Tamanho, '\0');
  if (PKCS5_PBKDF2_HMAC(texto.constData(), int(texto.size()), reinterpret_cast<const unsigned char*>(Sal.constData()),
                        int(Sal.size()), Iteracoes, EVP_sha256(), Tamanho,
                        reinterpret_cast<unsigned char*>(chave.data())) != 1)
    throw std::runtime_error("Não foi possível calcular o resumo da senha.");
  return chave;
}

struct THash {
  int Iteracoes = 0;
  QByteArray Sal;
  QByteArray Chave;
};

// Hash is filled as the parts are read, so its contents count only when the result is true.
bool Le(const QString& Armazenado, THash& Hash) {
  const QStringList partes = Armazenado.split('$');
  if (partes.size() != 4 || partes[0] != EsquemaSenha) return false;
  bool ok = false;
  Hash.Iteracoes = partes[1].toInt(&ok);
  if (!ok || Hash.Iteracoes < kIteracoesMinimas || Hash.Iteracoes > kIteracoesMaximas) return false;
  const auto sal = QByteArray::fromBase64Encoding(partes[2].toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
  const auto chave = QByteArray::fromBase64Encoding(partes[3].toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
  // Shorter salts and keys than the ones generated here are accepted, down to these sizes. An
  // empty key must be refused: ConfereSenha would then compare zero bytes and match every
  // password.
  if (!sal || !chave || sal.decoded.size() < 8 || chave.decoded.size() < 16) return false;
  Hash.Sal = sal.decoded;
  Hash.Chave = chave.decoded;
  return true;
}

}  // namespace

int IteracoesSenha() { return Iteracoes(); }

// A lower value is raised to the floor, 10 becoming 1000, because Le would refuse a hash written
// with fewer iterations.
void DefineIteracoesSenha(int n) { Iteracoes() = std::max(n, kIteracoesMinimas); }

QString GeraHashSenha(const QString& Senha) {
  if (Senha.isEmpty()) return QString();
  QByteArray sal(kTamanhoSal, '\0');
  if (RAND_bytes(reinterpret_cast<unsigned char*>(sal.data()), kTamanhoSal) != 1)
    throw std::runtime_error("Não foi possível sortear o sal da senha.");
  const int n = Iteracoes();
  const QByteArray chave = Deriva(Senha, sal, n, kTamanhoChave);
  return EsquemaSenha + '$' + QString::number(n) + '$' + QString::fromLatin1(sal.toBase64()) + '$' +
         QString::fromLatin1(chave.toBase64());
}

bool EhHashDeSenha(const QString& Armazenado) {
  THash h;
  return Le(Armazenado, h);
}

bool ConfereSenha(const QString& Senha, const QString& Armazenado) {
  THash h;
  if (!Le(Armazenado, h)) return false;
  // The salt, cost and key length come from the row, so hashes made under another iteration
  // setting still match.
  const QByteArray calculada = Deriva(Senha, h.Sal, h.Iteracoes, int(h.Chave.size()));
  return CRYPTO_memcmp(calculada.constData(), h.Chave.constData(), std::size_t(h.Chave.size())) == 0;
}

bool ConfereSenhaOuVazia(const QString& Senha, const QString& Armazenado) {
  if (Armazenado.isEmpty()) return Senha.isEmpty();
  return ConfereSenha(Senha, Armazenado);
}
