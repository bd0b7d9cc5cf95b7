#include "norvane/invoicing/USenhaNFe.h"

#include <fcntl.h>
#include <openssl/evp.h>
#include <openssl/rand.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <memory>

#include "platform/sys/ProgramFolder.h"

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

}  // namespace

QString ArquivoChaveNFe() { return plat::ProgramFile(QStringLiteral("NFECHAVE.KEY")); }

QString CifraSenhaNFe(const QString& Senha, const QString& Coluna, const QString& ArquivoChave) {
  if (Senha.isEmpty()) return {};
  QByteArray chave = LeChave(ArquivoChave, true);
  QByteArray claro = Senha.toUtf8();
  const QByteArray aad = Coluna.toUtf8();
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
  Apaga(chave);
  Apaga(claro);
  if (!ok) throw ESenhaNFe("Não foi possível proteger a senha.");
  return QString::fromLatin1(kPrefixo + saida.toBase64());
}

nfe::TSegredo DecifraSenhaNFe(const QString& Guardada, const QString& Coluna, const QString& ArquivoChave) {
  if (Guardada.isEmpty()) return {};
  const QByteArray texto = Guardada.toLatin1();
  const auto ilegivel = [] {
    return ESenhaNFe("Senha de NF-e guardada ilegível: digite-a novamente nas configurações de NF-e.");
  };
  if (!texto.startsWith(kPrefixo)) throw ilegivel();
  const QByteArray dados = QByteArray::fromBase64(texto.mid(kPrefixo.size()));
  if (dados.size() < kTamanhoNonce + kTamanhoTag) throw ilegivel();
  QByteArray chave = LeChave(ArquivoChave, false);
  const int tamanho = int(dados.size()) - kTamanhoNonce - kTamanhoTag;
  const auto* p = reinterpret_cast<const unsigned char*>(dados.constData());
  QByteArray claro(tamanho, '\0');
  const QByteArray aad = Coluna.toUtf8();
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
  Apaga(chave);
  if (!ok) {
    Apaga(claro);
    throw ilegivel();
  }
  nfe::TSegredo segredo(std::string_view(claro.constData(), static_cast<size_t>(claro.size())));
  Apaga(claro);
  return segredo;
}
