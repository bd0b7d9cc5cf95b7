/*
 * Holds the secret's bytes and wipes them before a new value takes their place.
 */
#include "norvane/nfe_services/Segredo.h"

#include <openssl/crypto.h>

namespace nfe {

void TSegredo::Limpar() {
  // Must precede clear, which sets the size to 0 and would leave nothing to wipe.
  if (!valor_.empty()) OPENSSL_cleanse(valor_.data(), valor_.size());
  valor_.clear();
}

void TSegredo::Definir(std::string_view valor) {
  Limpar();
  valor_.reserve(valor.size());
  valor_.assign(valor);
}

TSegredo& TSegredo::operator=(const TSegredo& outro) {
  // Definir wipes first, so self-assignment would lose the value.
  if (this != &outro) Definir(outro.valor_);
  return *this;
}

TSegredo::TSegredo(TSegredo&& outro) noexcept : valor_(std::move(outro.valor_)) { outro.valor_.clear(); }

TSegredo& TSegredo::operator=(TSegredo&& outro) noexcept {
  if (this != &outro) {
    Limpar();
    valor_ = std::move(outro.valor_);
    outro.valor_.clear();
  }
  return *this;
}

bool TSegredo::operator==(const TSegredo& outro) const {
  // Equal sizes are required first, so the constant-time comparison stays within both buffers.
  return valor_.size() == outro.valor_.size() &&
         CRYPTO_memcmp(valor_.data(), outro.valor_.data(), valor_.size()) == 0;
}

}  // namespace nfe
