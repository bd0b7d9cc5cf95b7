#include "norvane/invoicing/USenhaNFe.h"

#include <fcntl.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <memory>

#include "norvane/core/USenha.h"
#include "platform/db/Connection.h"
#include "platform/db/Transaction.h"
#include "platform/sys/ProgramFolder.h"
#include "platform/ui/Dialogs.h"

namespace {

constexpr int kTamanhoChave = 32;
constexpr int kTamanhoNonce = 12;
constexpr int kTamanhoTag = 16;
const QByteArray kPrefixo = QByteArrayLiteral("GCM1:");

struct LiberaContexto {
  void operator()(EVP_CIPHER_CTX* c) const { EVP_CIPHER_CTX_free(c); }
};
using Contexto = std::unique_ptr<EVP_CIPHER_CTX, LiberaContexto>;

// Wipes the bytes of a key or a clear text before they are released.
void Apaga(QByteArray& b) {
  if (!b.isEmpty()) OPENSSL_cleanse(b.data(), static_cast<size_t>(b.size()));
  b.clear();
}

// The key of the installation; made when the file is missing. The file is created owner-only
// from the start (never readable by others, even for a moment).
QByteArray LeChave(const QString& arquivo, bool criar) {
  const QByteArray nome = QFile::encodeName(arquivo);
  struct stat st {};
  if (::stat(nome.constData(), &st) != 0) {
    if (!criar) throw ESenhaNFe("Chave das senhas de NF-e ausente: digite as senhas novamente nas configurações.");
    QByteArray chave(kTamanhoChave, '\0');
    if (RAND_bytes(reinterpret_cast<unsigned char*>(chave.data()), kTamanhoChave) != 1)
      throw ESenhaNFe("Não foi possível gerar a chave das senhas de NF-e.");
    const int fd = ::open(nome.constData(), O_WRONLY | O_CREAT | O_EXCL, S_IRUSR | S_IWUSR);
    if (fd < 0) {
      Apaga(chave);
      // Another process made it first: use that one.
      return LeChave(arquivo, false);
    }
    const bool ok = ::write(fd, chave.constData(), kTamanhoChave) == kTamanhoChave && ::fsync(fd) == 0;
    ::close(fd);
    if (!ok) {
      Apaga(chave);
      ::unlink(nome.constData());
      throw ESenhaNFe("Não foi possível gravar a chave das senhas de NF-e.");
    }
    return chave;
  }
  if ((st.st_mode & (S_IRWXG | S_IRWXO)) != 0 || st.st_uid != ::geteuid())
    throw ESenhaNFe("A chave das senhas de NF-e pode ser lida por outros usuários: o arquivo " +
                    arquivo.toStdString() + " deve pertencer somente ao usuário do sistema.");
  QFile f(arquivo);
  if (!f.open(QIODevice::ReadOnly)) throw ESenhaNFe("Não foi possível ler a chave das senhas de NF-e.");
  QByteArray chave = f.readAll();
  if (chave.size() != kTamanhoChave) {
    Apaga(chave);
    throw ESenhaNFe("Chave das senhas de NF-e danificada.");
  }
  return chave;
}

// The stored form ("GCM1:" + base64 of nonce, ciphertext and tag) of `claro` under `chave`, the
// label `aad` bound into the tag.
QString Cifra(const QByteArray& chave, const QByteArray& claro, const QByteArray& aad) {
  QByteArray saida(kTamanhoNonce + claro.size() + kTamanhoTag, '\0');
  auto* p = reinterpret_cast<unsigned char*>(saida.data());
  bool ok = RAND_bytes(p, kTamanhoNonce) == 1;
  Contexto c(EVP_CIPHER_CTX_new());
  int n = 0, fim = 0;
  ok = ok && c && EVP_EncryptInit_ex(c.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) == 1 &&
       EVP_CIPHER_CTX_ctrl(c.get(), EVP_CTRL_GCM_SET_IVLEN, kTamanhoNonce, nullptr) == 1 &&
       EVP_EncryptInit_ex(c.get(), nullptr, nullptr, reinterpret_cast<const unsigned char*>(chave.constData()), p) == 1 &&
       EVP_EncryptUpdate(c.get(), nullptr, &n, reinterpret_cast<const unsigned char*>(aad.constData()), int(aad.size())) == 1 &&
       EVP_EncryptUpdate(c.get(), p + kTamanhoNonce, &n, reinterpret_cast<const unsigned char*>(claro.constData()),
                         int(claro.size())) == 1 &&
       EVP_EncryptFinal_ex(c.get(), p + kTamanhoNonce + n, &fim) == 1 &&
       EVP_CIPHER_CTX_ctrl(c.get(), EVP_CTRL_GCM_GET_TAG, kTamanhoTag, p + kTamanhoNonce + claro.size()) == 1;
  if (!ok) throw ESenhaNFe("Não foi possível proteger a senha.");
  return QString::fromLatin1(kPrefixo + saida.toBase64());
}

// The clear bytes of a stored form under `chave` and `aad`; false when it does not open.
bool Decifra(const QByteArray& chave, const QString& guardada, const QByteArray& aad, QByteArray& claro) {
  const QByteArray texto = guardada.toLatin1();
  if (!texto.startsWith(kPrefixo)) return false;
  const QByteArray dados = QByteArray::fromBase64(texto.mid(kPrefixo.size()));
  if (dados.size() < kTamanhoNonce + kTamanhoTag) return false;
  const int tamanho = int(dados.size()) - kTamanhoNonce - kTamanhoTag;
  const auto* p = reinterpret_cast<const unsigned char*>(dados.constData());
  claro = QByteArray(tamanho, '\0');
  QByteArray tag = dados.right(kTamanhoTag);
  Contexto c(EVP_CIPHER_CTX_new());
  int n = 0, fim = 0;
  const bool ok =
      c && EVP_DecryptInit_ex(c.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) == 1 &&
      EVP_CIPHER_CTX_ctrl(c.get(), EVP_CTRL_GCM_SET_IVLEN, kTamanhoNonce, nullptr) == 1 &&
      EVP_DecryptInit_ex(c.get(), nullptr, nullptr, reinterpret_cast<const unsigned char*>(chave.constData()), p) == 1 &&
      EVP_DecryptUpdate(c.get(), nullptr, &n, reinterpret_cast<const unsigned char*>(aad.constData()), int(aad.size())) == 1 &&
      EVP_DecryptUpdate(c.get(), reinterpret_cast<unsigned char*>(claro.data()), &n, p + kTamanhoNonce, tamanho) == 1 &&
      EVP_CIPHER_CTX_ctrl(c.get(), EVP_CTRL_GCM_SET_TAG, kTamanhoTag, tag.data()) == 1 &&
      EVP_DecryptFinal_ex(c.get(), reinterpret_cast<unsigned char*>(claro.data()) + n, &fim) == 1;
  if (!ok) Apaga(claro);
  return ok;
}

// Writes the key into the key file, owner-only, replacing a stale one whole.
void GravaChave(const QString& arquivo, const QByteArray& chave) {
  const QByteArray nome = QFile::encodeName(arquivo);
  const QByteArray temporario = nome + ".novo";
  ::unlink(temporario.constData());
  const int fd = ::open(temporario.constData(), O_WRONLY | O_CREAT | O_EXCL, S_IRUSR | S_IWUSR);
  bool ok = fd >= 0 && ::write(fd, chave.constData(), kTamanhoChave) == kTamanhoChave && ::fsync(fd) == 0;
  if (fd >= 0) ::close(fd);
  ok = ok && ::rename(temporario.constData(), nome.constData()) == 0;
  if (!ok) {
    ::unlink(temporario.constData());
    throw ESenhaNFe("Não foi possível gravar a chave das senhas de NF-e.");
  }
}

// The key that opens the shop's key, from the shop's NF-e password.
QByteArray ChaveDaSenha(const QString& senha, const QByteArray& sal, int iteracoes) {
  QByteArray claro = senha.toUtf8();
  QByteArray chave(kTamanhoChave, '\0');
  const bool ok = PKCS5_PBKDF2_HMAC(claro.constData(), int(claro.size()), reinterpret_cast<const unsigned char*>(sal.constData()),
                                    int(sal.size()), iteracoes, EVP_sha256(), kTamanhoChave,
                                    reinterpret_cast<unsigned char*>(chave.data())) == 1;
  Apaga(claro);
  if (!ok) throw ESenhaNFe("Não foi possível derivar a chave da senha da NF-e da loja.");
  return chave;
}

// What tells a key to be the shop's without telling anything of it.
QString Verificador(const QByteArray& chave) {
  static const QByteArray kTexto = QByteArrayLiteral("NORVANE CHAVE DAS SENHAS DE NF-E");
  unsigned char mac[EVP_MAX_MD_SIZE];
  unsigned int tamanho = 0;
  if (!HMAC(EVP_sha256(), chave.constData(), int(chave.size()), reinterpret_cast<const unsigned char*>(kTexto.constData()),
            size_t(kTexto.size()), mac, &tamanho))
    throw ESenhaNFe("Não foi possível conferir a chave das senhas de NF-e.");
  return QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(mac), int(tamanho)).toBase64());
}

const QByteArray kRotuloChaveLoja = QByteArrayLiteral("CHAVENFE");

}  // namespace

const QString TituloSenhaLojaNFe = QStringLiteral("Senha da NF-e da loja");
const QString PedidoSenhaLojaNFe = QStringLiteral(
    "As senhas das configurações de NF-e (certificado, proxy, email) são abertas com a senha da NF-e da loja, "
    "definida na estação que gravou as configurações. Digite-a (será pedida uma única vez nesta estação):");
const QString DefinicaoSenhaLojaNFe = QStringLiteral(
    "Defina a senha da NF-e da loja (ao menos 8 caracteres): ela será pedida uma única vez em cada estação, para "
    "que todas abram as senhas das configurações de NF-e. Ela não é gravada em lugar nenhum: guarde-a.");
const QString ConfirmacaoSenhaLojaNFe = QStringLiteral("Confirme a senha da NF-e da loja:");

QString ArquivoChaveNFe() { return plat::ProgramFile(QStringLiteral("NFECHAVE.KEY")); }

QString CifraSenhaNFe(const QString& Senha, const QString& Coluna, const QString& ArquivoChave) {
  if (Senha.isEmpty()) return {};
  QByteArray chave = LeChave(ArquivoChave, true);
  QByteArray claro = Senha.toUtf8();
  QString guardada;
  try {
    guardada = Cifra(chave, claro, Coluna.toUtf8());
  } catch (...) {
    Apaga(chave);
    Apaga(claro);
    throw;
  }
  Apaga(chave);
  Apaga(claro);
  return guardada;
}

nfe::TSegredo DecifraSenhaNFe(const QString& Guardada, const QString& Coluna, const QString& ArquivoChave) {
  if (Guardada.isEmpty()) return {};
  const auto ilegivel = [] {
    return ESenhaNFe("Senha de NF-e guardada ilegível: digite-a novamente nas configurações de NF-e.");
  };
  if (!Guardada.startsWith(QString::fromLatin1(kPrefixo))) throw ilegivel();
  QByteArray chave = LeChave(ArquivoChave, false);
  QByteArray claro;
  const bool ok = Decifra(chave, Guardada, Coluna.toUtf8(), claro);
  Apaga(chave);
  if (!ok) throw ilegivel();
  nfe::TSegredo segredo(std::string_view(claro.constData(), static_cast<size_t>(claro.size())));
  Apaga(claro);
  return segredo;
}

void PreparaChaveNFe(plat::Connection& Conexao, bool Definir, const QString& ArquivoChave) {
  const std::optional<plat::Record> loja =
      Conexao.queryOne("SELECT SAL, ITERACOES, CHAVE, VERIFICADOR FROM CHAVENFE WHERE CDCHAVE = 1");
  const QByteArray nome = QFile::encodeName(ArquivoChave);
  struct stat st {};
  const bool temArquivo = ::stat(nome.constData(), &st) == 0;
  if (!loja) {
    // No shop key yet: this workstation's key serves alone until the settings define it.
    if (!Definir) return;
    const std::optional<QString> senha = plat::InputPassword(TituloSenhaLojaNFe, DefinicaoSenhaLojaNFe);
    if (!senha) throw ESenhaNFe("Sem a senha da NF-e da loja as configurações de NF-e não foram gravadas.");
    if (senha->size() < 8) throw ESenhaNFe("A senha da NF-e da loja precisa de ao menos 8 caracteres.");
    const std::optional<QString> confirmada = plat::InputPassword(TituloSenhaLojaNFe, ConfirmacaoSenhaLojaNFe);
    if (!confirmada || *confirmada != *senha) throw ESenhaNFe("As senhas da NF-e da loja digitadas não conferem.");
    // The key this workstation already holds (the passwords it ciphered keep opening), or a new one.
    QByteArray chave = LeChave(ArquivoChave, true);
    QByteArray sal(16, '\0');
    if (RAND_bytes(reinterpret_cast<unsigned char*>(sal.data()), int(sal.size())) != 1) {
      Apaga(chave);
      throw ESenhaNFe("Não foi possível gerar a chave das senhas de NF-e.");
    }
    const int iteracoes = IteracoesSenha();
    QByteArray chaveDaSenha = ChaveDaSenha(*senha, sal, iteracoes);
    const QString embrulhada = Cifra(chaveDaSenha, chave, kRotuloChaveLoja);
    const QString verificador = Verificador(chave);
    Apaga(chaveDaSenha);
    Apaga(chave);
    plat::TransactionScope unidade(Conexao);
    Conexao.execute("UPDATE OR INSERT INTO CHAVENFE (CDCHAVE, SAL, ITERACOES, CHAVE, VERIFICADOR) "
                    "VALUES (1, :S, :I, :C, :V) MATCHING (CDCHAVE)",
                    {{"S", QString::fromLatin1(sal.toBase64())}, {"I", iteracoes}, {"C", embrulhada}, {"V", verificador}});
    unidade.commit();
    return;
  }
  const plat::Record& r = *loja;
  if (temArquivo) {
    QByteArray chave = LeChave(ArquivoChave, false);
    const bool daLoja = Verificador(chave) == r["VERIFICADOR"].asString();
    Apaga(chave);
    if (daLoja) return;
  }
  // This workstation does not hold the shop's key: the shop's NF-e password opens it, once.
  const std::optional<QString> senha = plat::InputPassword(TituloSenhaLojaNFe, PedidoSenhaLojaNFe);
  if (!senha)
    throw ESenhaNFe("Sem a senha da NF-e da loja as senhas das configurações de NF-e não podem ser abertas.");
  QByteArray chaveDaSenha =
      ChaveDaSenha(*senha, QByteArray::fromBase64(r["SAL"].asString().toLatin1()), int(r["ITERACOES"].asInt()));
  QByteArray chave;
  const bool ok = Decifra(chaveDaSenha, r["CHAVE"].asString(), kRotuloChaveLoja, chave);
  Apaga(chaveDaSenha);
  if (!ok || chave.size() != kTamanhoChave) {
    Apaga(chave);
    throw ESenhaNFe("Senha da NF-e da loja incorreta: as senhas das configurações de NF-e não foram abertas.");
  }
  try {
    GravaChave(ArquivoChave, chave);
  } catch (...) {
    Apaga(chave);
    throw;
  }
  Apaga(chave);
}

QString CifraSenhaNFe(plat::Connection& Conexao, const QString& Senha, const QString& Coluna) {
  if (Senha.isEmpty()) return {};
  PreparaChaveNFe(Conexao, true);
  return CifraSenhaNFe(Senha, Coluna);
}

nfe::TSegredo DecifraSenhaNFe(plat::Connection& Conexao, const QString& Guardada, const QString& Coluna) {
  if (Guardada.isEmpty()) return {};
  PreparaChaveNFe(Conexao, false);
  return DecifraSenhaNFe(Guardada, Coluna);
}
