#pragma once
// The passwords of the NF-e settings (the certificate PIN, the proxy and SMTP passwords) as they
// rest in CONFIGNFE: AES-256-GCM under the shop's key, which each workstation holds in a file
// beside NORVANE.INI that only its owner may read. The stored text is "GCM1:" + base64 of the 12-byte
// nonce, the ciphertext and the 16-byte tag; the column it belongs to is bound into the tag, so a
// value copied into another column does not open. A password is turned back into clear text only
// into a TSegredo, at the moment it is handed to the component or to the SMTP client.
//
// Every workstation of the shop opens the same settings: the database keeps the shop's key (table
// CHAVENFE) wrapped with AES-256-GCM under a key derived (PBKDF2-HMAC-SHA256, its salt and
// iterations stored) from the shop's NF-e password, which is stored nowhere. A workstation whose
// key file is missing, or holds another key than the shop's, asks that password once, opens the
// shop's key and keeps it in its key file; from then on it asks nothing. The workstation that
// first saves the NF-e settings defines the password (typed twice), and the key it already held
// becomes the shop's, so the passwords it ciphered keep opening.
#include <QString>
#include <QStringList>
#include <stdexcept>

#include "norvane/nfe_services/Segredo.h"

namespace plat {
class Connection;
}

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

// The boxes of the shop's NF-e password: its caption, the request on a workstation without the
// shop's key, the definition and its confirmation.
extern const QString TituloSenhaLojaNFe;
extern const QString PedidoSenhaLojaNFe;
extern const QString DefinicaoSenhaLojaNFe;
extern const QString ConfirmacaoSenhaLojaNFe;

// Makes the key file hold the shop's key (see above), asking the shop's NF-e password once when
// the file is missing or holds another key. A workstation that held a key of its own before the
// shop had one ciphers again, under the shop's key and in one unit, every stored password its own
// key opens, before the file is replaced: the passwords of an older database survive on every
// workstation. With no shop key in the database: Definir (the settings window's save) defines the
// password and stores the shop's key (the workstation's own, so every password it ciphered keeps
// opening); otherwise the key file serves alone, as on a single workstation. Substituidas: the
// columns whose passwords are being typed anew (left as they are). Returns the columns whose stored
// passwords this workstation could not open when it defined the shop's key (TextoSenhaIlegivel
// names the workstation that opens them). Raises ESenhaNFe for a password cancelled, too short, not
// confirmed or wrong, and for a stored shop key out of bounds (nothing written then).
QStringList PreparaChaveNFe(plat::Connection& Conexao, bool Definir, const QString& ArquivoChave = ArquivoChaveNFe(),
                            const QStringList& Substituidas = {});
// The bounds of the key derivation's iterations read from the database.
extern const int IteracoesMinimasLojaNFe;
extern const int IteracoesMaximasLojaNFe;
// This workstation as the messages name it: the host and the program folder.
QString EstacaoNFe();
// The message for a stored password that does not open here, naming the workstation that ciphered
// or last opened it (ESTACAOSENHANFE) when it is another one.
QString TextoSenhaIlegivel(plat::Connection& Conexao, const QString& Coluna);
// Records that this workstation opens the stored password of `Coluna` (with the key it holds).
void RegistraSenhaNFe(plat::Connection& Conexao, const QString& Coluna, const QString& ArquivoChave = ArquivoChaveNFe());
// Changes the shop's NF-e password: the current one asked and checked, the new one typed twice;
// the shop's key stays, wrapped under the new password. Raises ESenhaNFe (nothing changed) when
// there is no shop key, the current password is wrong, or the new one is refused.
void TrocaSenhaLojaNFe(plat::Connection& Conexao);
// For a forgotten shop NF-e password: the stored passwords (certificate, proxy, e-mail) and the
// shop's key are removed in one unit; the passwords typed anew define a new shop password.
// ApagaSenhasGuardadas false: the caller empties the password columns itself in the same unit.
void RecomecaSenhasNFe(plat::Connection& Conexao, bool ApagaSenhasGuardadas = true);

// The forms of the program: the shop's key made ready first (PreparaChaveNFe, defining it when
// ciphering), then the password ciphered or opened with it.
QString CifraSenhaNFe(plat::Connection& Conexao, const QString& Senha, const QString& Coluna);
nfe::TSegredo DecifraSenhaNFe(plat::Connection& Conexao, const QString& Guardada, const QString& Coluna);
