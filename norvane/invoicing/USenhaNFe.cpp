#include "norvane/invoicing/USenhaNFe.h"

#include <fcntl.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSysInfo>
#include <algorithm>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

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

namespace {

// The columns of CONFIGNFE that hold a password, and how the user knows each.
const std::pair<const char*, const char*> kSenhas[] = {
    {"CERTIFICADO_SENHA", "a senha do certificado"}, {"PROXY_SENHA", "a senha do proxy"}, {"EMAIL_SENHA", "a senha do email"}};

QString NomeDaSenha(const QString& Coluna) {
  for (const auto& [c, nome] : kSenhas)
    if (Coluna == QLatin1String(c)) return QString::fromUtf8(nome);
  return Coluna;
}

// What the database holds of the shop's key, its iterations checked first: a count out of bounds
// (a damaged row) would hold every workstation for as long as it says.
struct TChaveLoja {
  QByteArray Sal;
  int Iteracoes = 0;
  QString Chave, Verificador;
};
std::optional<TChaveLoja> LeChaveLoja(plat::Connection& Conexao) {
  const std::optional<plat::Record> r =
      Conexao.queryOne("SELECT SAL, ITERACOES, CHAVE, VERIFICADOR FROM CHAVENFE WHERE CDCHAVE = 1");
  if (!r) return std::nullopt;
  TChaveLoja k;
  k.Sal = QByteArray::fromBase64((*r)["SAL"].asString().toLatin1());
  const std::int64_t n = (*r)["ITERACOES"].asInt(0);
  if (n < IteracoesMinimasLojaNFe || n > IteracoesMaximasLojaNFe || k.Sal.size() < 8)
    throw ESenhaNFe("A chave das senhas de NF-e da loja gravada no banco está danificada (sal ou número de iterações "
                    "fora dos limites). Nas configurações de NF-e, use \"Esqueci a senha da loja\" e digite as senhas "
                    "de novo.");
  k.Iteracoes = int(n);
  k.Chave = (*r)["CHAVE"].asString();
  k.Verificador = (*r)["VERIFICADOR"].asString();
  return k;
}

// Every password stored in the settings row, by column (empty ones left out).
std::vector<std::pair<QString, QString>> SenhasGuardadas(plat::Connection& Conexao) {
  std::vector<std::pair<QString, QString>> r;
  const std::optional<plat::Record> c =
      Conexao.queryOne("SELECT CERTIFICADO_SENHA, PROXY_SENHA, EMAIL_SENHA FROM CONFIGNFE WHERE CDCONF = 1");
  if (!c) return r;
  for (const auto& [coluna, nome] : kSenhas) {
    const QString v = (*c)[coluna].asString();
    if (!v.isEmpty()) r.emplace_back(QString::fromLatin1(coluna), v);
  }
  return r;
}

bool Abre(const QByteArray& chave, const QString& guardada, const QString& coluna) {
  QByteArray claro;
  const bool ok = Decifra(chave, guardada, coluna.toUtf8(), claro);
  Apaga(claro);
  return ok;
}

// Records that the password of `coluna` is ciphered under `chave` and that this workstation opens it.
void Registra(plat::Connection& Conexao, const QString& coluna, const QByteArray& chave) {
  const QString verificador = Verificador(chave);
  const QString estacao = EstacaoNFe();
  const std::optional<plat::Record> r = Conexao.queryOne(
      "SELECT ESTACAO, VERIFICADOR FROM ESTACAOSENHANFE WHERE COLUNA = :C", {{"C", coluna}});
  if (r && (*r)[0].asString() == estacao && (*r)[1].asString() == verificador) return;
  plat::TransactionScope unidade(Conexao);
  Conexao.execute("UPDATE OR INSERT INTO ESTACAOSENHANFE (COLUNA, ESTACAO, VERIFICADOR) VALUES (:C, :E, :V) "
                  "MATCHING (COLUNA)",
                  {{"C", coluna}, {"E", estacao.left(255)}, {"V", verificador}});
  unidade.commit();
}

// The shop's key wrapped under a new password (its salt drawn anew).
void GravaChaveLoja(plat::Connection& Conexao, const QString& senha, const QByteArray& chave) {
  QByteArray sal(16, '\0');
  if (RAND_bytes(reinterpret_cast<unsigned char*>(sal.data()), int(sal.size())) != 1)
    throw ESenhaNFe("Não foi possível gerar a chave das senhas de NF-e.");
  const int iteracoes = std::clamp(IteracoesSenha(), IteracoesMinimasLojaNFe, IteracoesMaximasLojaNFe);
  QByteArray chaveDaSenha = ChaveDaSenha(senha, sal, iteracoes);
  const QString embrulhada = Cifra(chaveDaSenha, chave, kRotuloChaveLoja);
  Apaga(chaveDaSenha);
  Conexao.execute("UPDATE OR INSERT INTO CHAVENFE (CDCHAVE, SAL, ITERACOES, CHAVE, VERIFICADOR) "
                  "VALUES (1, :S, :I, :C, :V) MATCHING (CDCHAVE)",
                  {{"S", QString::fromLatin1(sal.toBase64())}, {"I", iteracoes}, {"C", embrulhada},
                   {"V", Verificador(chave)}});
}

// The new shop NF-e password, typed twice.
QString NovaSenhaLoja(const QString& prompt) {
  const std::optional<QString> senha = plat::InputPassword(TituloSenhaLojaNFe, prompt);
  if (!senha) throw ESenhaNFe("Sem a senha da NF-e da loja as configurações de NF-e não foram gravadas.");
  if (senha->size() < 8) throw ESenhaNFe("A senha da NF-e da loja precisa de ao menos 8 caracteres.");
  const std::optional<QString> confirmada = plat::InputPassword(TituloSenhaLojaNFe, ConfirmacaoSenhaLojaNFe);
  if (!confirmada || *confirmada != *senha) throw ESenhaNFe("As senhas da NF-e da loja digitadas não conferem.");
  return *senha;
}

// The shop's key opened with its password (asked with `prompt`).
QByteArray AbreChaveLoja(const TChaveLoja& k, const QString& prompt, const char* semSenha, const char* errada) {
  const std::optional<QString> senha = plat::InputPassword(TituloSenhaLojaNFe, prompt);
  if (!senha) throw ESenhaNFe(semSenha);
  QByteArray chaveDaSenha = ChaveDaSenha(*senha, k.Sal, k.Iteracoes);
  QByteArray chave;
  const bool ok = Decifra(chaveDaSenha, k.Chave, kRotuloChaveLoja, chave);
  Apaga(chaveDaSenha);
  if (!ok || chave.size() != kTamanhoChave || Verificador(chave) != k.Verificador) {
    Apaga(chave);
    throw ESenhaNFe(errada);
  }
  return chave;
}

}  // namespace

const int IteracoesMinimasLojaNFe = 1000;
const int IteracoesMaximasLojaNFe = 5000000;

QString EstacaoNFe() {
  return QSysInfo::machineHostName() + QStringLiteral(" (") + QDir::toNativeSeparators(plat::ProgramFolder()) +
         QStringLiteral(")");
}

QString TextoSenhaIlegivel(plat::Connection& Conexao, const QString& Coluna) {
  QString estacao;
  if (const std::optional<plat::Record> r =
          Conexao.queryOne("SELECT ESTACAO FROM ESTACAOSENHANFE WHERE COLUNA = :C", {{"C", Coluna}}))
    estacao = (*r)[0].asString();
  QString texto = QStringLiteral("Senha de NF-e guardada ilegível: ") + NomeDaSenha(Coluna) +
                  QStringLiteral(" não abre nesta estação (") + EstacaoNFe() + QStringLiteral(").");
  if (!estacao.isEmpty() && estacao != EstacaoNFe())
    return texto + QStringLiteral(" Ela foi gravada na estação ") + estacao +
           QStringLiteral(", que a abre: abra ali as configurações de NF-e e grave-as uma vez (a senha da NF-e da "
                          "loja é definida ou pedida ali, e as senhas que ela abre passam para a chave da loja), ou "
                          "digite-a de novo aqui nas configurações de NF-e.");
  return texto + QStringLiteral(" Digite-a de novo nas configurações de NF-e, ou grave as configurações na estação "
                                "em que ela foi digitada.");
}

QStringList PreparaChaveNFe(plat::Connection& Conexao, bool Definir, const QString& ArquivoChave,
                            const QStringList& Substituidas) {
  const std::optional<TChaveLoja> loja = LeChaveLoja(Conexao);
  const QByteArray nome = QFile::encodeName(ArquivoChave);
  struct stat st {};
  const bool temArquivo = ::stat(nome.constData(), &st) == 0;
  QStringList ilegiveis;
  if (!loja) {
    // No shop key yet: this workstation's key serves alone until the settings define it.
    if (!Definir) return ilegiveis;
    const QString senha = NovaSenhaLoja(DefinicaoSenhaLojaNFe);
    // The key this workstation already holds becomes the shop's: every stored password it opens
    // keeps opening. Those it cannot open (ciphered on another workstation of an older database)
    // are named, with the workstation that opens them: that one moves them to the shop's key
    // when it first opens the settings under it.
    QByteArray chave = LeChave(ArquivoChave, true);
    try {
      for (const auto& [coluna, guardada] : SenhasGuardadas(Conexao)) {
        if (Substituidas.contains(coluna)) continue;
        if (Abre(chave, guardada, coluna))
          Registra(Conexao, coluna, chave);
        else
          ilegiveis << coluna;
      }
      plat::TransactionScope unidade(Conexao);
      GravaChaveLoja(Conexao, senha, chave);
      unidade.commit();
    } catch (...) {
      Apaga(chave);
      throw;
    }
    Apaga(chave);
    return ilegiveis;
  }
  const TChaveLoja& k = *loja;
  QByteArray antiga;
  if (temArquivo) {
    antiga = LeChave(ArquivoChave, false);
    if (Verificador(antiga) == k.Verificador) {
      Apaga(antiga);
      return ilegiveis;
    }
  }
  // This workstation does not hold the shop's key: the shop's NF-e password opens it, once.
  QByteArray chave;
  try {
    chave = AbreChaveLoja(k, PedidoSenhaLojaNFe,
                          "Sem a senha da NF-e da loja as senhas das configurações de NF-e não podem ser abertas.",
                          "Senha da NF-e da loja incorreta: as senhas das configurações de NF-e não foram abertas.");
    // The passwords this workstation ciphered under its own key before the shop had one are
    // ciphered again under the shop's key, in one unit, before its key file is replaced.
    if (!antiga.isEmpty()) {
      plat::TransactionScope unidade(Conexao);
      for (const auto& [coluna, guardada] : SenhasGuardadas(Conexao)) {
        if (Substituidas.contains(coluna) || Abre(chave, guardada, coluna)) continue;
        QByteArray claro;
        if (!Decifra(antiga, guardada, coluna.toUtf8(), claro)) continue;
        const QString nova = Cifra(chave, claro, coluna.toUtf8());
        Apaga(claro);
        Conexao.execute("UPDATE CONFIGNFE SET " + coluna.toStdString() + " = :V WHERE CDCONF = 1 AND " +
                            coluna.toStdString() + " = :A",
                        {{"V", nova}, {"A", guardada}});
        Registra(Conexao, coluna, chave);
      }
      unidade.commit();
    }
    GravaChave(ArquivoChave, chave);
  } catch (...) {
    Apaga(antiga);
    Apaga(chave);
    throw;
  }
  Apaga(antiga);
  Apaga(chave);
  return ilegiveis;
}

void TrocaSenhaLojaNFe(plat::Connection& Conexao) {
  const std::optional<TChaveLoja> loja = LeChaveLoja(Conexao);
  if (!loja)
    throw ESenhaNFe("A senha da NF-e da loja ainda não foi definida: ela é definida ao gravar as senhas das "
                    "configurações de NF-e.");
  QByteArray chave = AbreChaveLoja(*loja, QStringLiteral("Digite a senha atual da NF-e da loja:"),
                                   "A senha da NF-e da loja não foi trocada.",
                                   "Senha atual da NF-e da loja incorreta: a senha não foi trocada.");
  try {
    const QString nova = NovaSenhaLoja(QStringLiteral("Digite a nova senha da NF-e da loja (ao menos 8 caracteres):"));
    plat::TransactionScope unidade(Conexao);
    GravaChaveLoja(Conexao, nova, chave);
    unidade.commit();
  } catch (...) {
    Apaga(chave);
    throw;
  }
  Apaga(chave);
}

void RecomecaSenhasNFe(plat::Connection& Conexao, bool ApagaSenhasGuardadas) {
  plat::TransactionScope unidade(Conexao);
  if (ApagaSenhasGuardadas)
    Conexao.execute("UPDATE CONFIGNFE SET CERTIFICADO_SENHA = NULL, PROXY_SENHA = NULL, EMAIL_SENHA = NULL");
  Conexao.execute("DELETE FROM CHAVENFE");
  Conexao.execute("DELETE FROM ESTACAOSENHANFE");
  unidade.commit();
}

void RegistraSenhaNFe(plat::Connection& Conexao, const QString& Coluna, const QString& ArquivoChave) {
  QByteArray chave = LeChave(ArquivoChave, false);
  try {
    Registra(Conexao, Coluna, chave);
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
  nfe::TSegredo segredo;
  try {
    try {
      segredo = DecifraSenhaNFe(Guardada, Coluna);
    } catch (const ESenhaNFe&) {
      // The value read before the shop's key was taken here may have just been ciphered again
      // under it: the stored one is tried.
      const QString atual = Conexao.scalar("SELECT " + Coluna.toStdString() + " FROM CONFIGNFE WHERE CDCONF = 1").asString();
      if (atual == Guardada || atual.isEmpty()) throw;
      segredo = DecifraSenhaNFe(atual, Coluna);
    }
  } catch (const ESenhaNFe& e) {
    // Not opened here: the user is told which workstation opens it, when one said so.
    const std::string_view texto(e.what());
    if (texto.rfind("Senha de NF-e guardada ilegível", 0) != 0 && texto.rfind("Chave das senhas de NF-e ausente", 0) != 0)
      throw;
    throw ESenhaNFe(TextoSenhaIlegivel(Conexao, Coluna).toStdString());
  }
  // Which workstation opens it is kept for the others' messages; a database that cannot take the
  // note now (a read-only unit) loses nothing by it.
  try {
    RegistraSenhaNFe(Conexao, Coluna);
  } catch (const std::exception&) {
  }
  return segredo;
}
