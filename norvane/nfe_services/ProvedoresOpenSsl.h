#pragma once
// OpenSSL 3 opens old PKCS#12 files (RC2-40, 3DES) only through its "legacy" provider, and loading
// any provider explicitly turns off the implicit "default" one: both are loaded, once per process,
// before the first certificate, key or signature is touched. Every entry point of the certificate
// and signing units calls this first.
namespace nfe {

// Loads the "legacy" and "default" providers into the default library context. Throws
// ENfxNFeException when the "default" provider cannot be loaded; a missing "legacy" provider is
// tolerated (only old files then fail to open).
void CarregarProvedoresOpenSsl();

// True when the "legacy" provider is loaded.
bool ProvedorLegadoCarregado();

}  // namespace nfe
