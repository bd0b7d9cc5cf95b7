/*
 * Loads the two OpenSSL providers on first demand and keeps their handles for the life of the
 * process.
 */
#include "norvane/nfe_services/ProvedoresOpenSsl.h"

#include <openssl/provider.h>

#include <mutex>

#include "norvane/nfe_services/ENfxNFeException.h"

namespace nfe {
namespace {

struct Provedores {
  OSSL_PROVIDER* legado = nullptr;
  OSSL_PROVIDER* padrao = nullptr;
};

Provedores& provedores() {
  static Provedores p;
  return p;
}

std::once_flag provedoresCarregados;

}  // namespace

void CarregarProvedoresOpenSsl() {
  std::call_once(provedoresCarregados, [] {
    Provedores& p = provedores();
    p.legado = OSSL_PROVIDER_load(nullptr, "legacy");
    p.padrao = OSSL_PROVIDER_load(nullptr, "default");
  });
  // Tested outside call_once: the load is not tried again, but every later call still throws when
  // "default" is missing.
  if (provedores().padrao == nullptr)
    throw ENfxNFeException("Não foi possível carregar o provedor \"default\" do OpenSSL.");
}

bool ProvedorLegadoCarregado() {
  CarregarProvedoresOpenSsl();
  return provedores().legado != nullptr;
}

}  // namespace nfe
