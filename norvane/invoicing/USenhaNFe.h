#pragma once
// The passwords of the NF-e settings (the certificate PIN, the proxy and SMTP passwords) as they
// rest in CONFIGNFE: AES-256-GCM under a key of this installation, kept in a file beside
// NORVANE.INI that only its owner may read. The stored text is "GCM1:" + base64 of the 12-byte
// nonce, the ciphertext and the 16-byte tag; the column it belongs to is bound into the tag, so a
// value copied into another column does not open. A password is turned back into clear text only
// into a TSegredo, at the moment it is handed to the component or to the SMTP client.
#include <QString>
#include <stdexcept>

#include "norvane/nfe_services/Segredo.h"

// A password that cannot be read back (another installation's key, a damaged value, a key file
// others may read).
class ESenhaNFe : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The key file: NFECHAVE.KEY in the program folder (beside NORVANE.INI).
QString ArquivoChaveNFe();

// The stored form of the password for the column `Coluna` ("CERTIFICADO_SENHA", ...); an empty
// password stays empty. The key file is made (32 random bytes, owner-only) on first use.
QString CifraSenhaNFe(const QString& Senha, const QString& Coluna, const QString& ArquivoChave = ArquivoChaveNFe());
// The password of a stored value; empty for an empty value. Raises ESenhaNFe when it cannot be
// opened, and when the key file can be read by others than its owner.
nfe::TSegredo DecifraSenhaNFe(const QString& Guardada, const QString& Coluna,
                              const QString& ArquivoChave = ArquivoChaveNFe());
