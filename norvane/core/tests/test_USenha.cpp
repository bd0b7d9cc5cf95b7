// The password hashes: what a row holds, the check of a typed password against it, and the rows
// that must never let anybody in.
#include <gtest/gtest.h>

#include <QSet>

#include "norvane/core/USenha.h"

namespace {

// The iteration count is shared by the whole program. It is lowered to 2000 to keep the tests
// quick and put back after each one, so that later tests do not run with the low cost.
struct Senha : ::testing::Test {
  void SetUp() override { DefineIteracoesSenha(2000); }
  void TearDown() override { DefineIteracoesSenha(IteracoesSenhaPadrao); }
};

}  // namespace

TEST_F(Senha, OHashGuardaEsquemaParametrosESalESemOTexto) {
  // The four parts are scheme, iterations, salt and key, the last two in Base64.
  const QString h = GeraHashSenha(QStringLiteral("SEGREDO12"));
  const QStringList partes = h.split('$');
  ASSERT_EQ(partes.size(), 4);
  EXPECT_EQ(partes[0], "pbkdf2-sha256");
  EXPECT_EQ(partes[1], "2000");
  EXPECT_EQ(QByteArray::fromBase64(partes[2].toLatin1()).size(), 16);
  EXPECT_EQ(QByteArray::fromBase64(partes[3].toLatin1()).size(), 32);
  EXPECT_FALSE(h.contains(QStringLiteral("SEGREDO12"), Qt::CaseInsensitive));
  // At most 88 characters here: 13 for the scheme, 4 for the count, 24 for the salt, 44 for the
  // key and 3 marks.
  EXPECT_LE(h.size(), 128);  // the width of the columns
  EXPECT_TRUE(EhHashDeSenha(h));
}

TEST_F(Senha, CadaHashTemSeuSal) {
  QSet<QString> hashes;
  for (int i = 0; i < 5; ++i) hashes.insert(GeraHashSenha(QStringLiteral("IGUAL")));
  // A set drops equal entries, so five entries from one password mean five different salts.
  EXPECT_EQ(hashes.size(), 5);
  for (const QString& h : hashes) EXPECT_TRUE(ConfereSenha(QStringLiteral("IGUAL"), h));
}

TEST_F(Senha, ConfereSoASenhaExata) {
  const QString h = GeraHashSenha(QStringLiteral("ABC123"));
  EXPECT_TRUE(ConfereSenha(QStringLiteral("ABC123"), h));
  // Near misses: other case, one character less or more, nothing, a leading blank, an accent.
  for (const char* outra : {"abc123", "ABC12", "ABC1234", "", " ABC123", "ÁBC123"})
    EXPECT_FALSE(ConfereSenha(QString::fromUtf8(outra), h)) << outra;
}

TEST_F(Senha, UmHashAntigoContinuaValendoQuandoOCustoSobe) {
  const QString antigo = GeraHashSenha(QStringLiteral("SENHA"));
  DefineIteracoesSenha(5000);
  const QString novo = GeraHashSenha(QStringLiteral("SENHA"));
  EXPECT_EQ(novo.split('$')[1], "5000");
  // The old hash is checked with the 2000 iterations written in it, not with the 5000 now set.
  // Without that, raising the cost would lock out every stored password.
  EXPECT_TRUE(ConfereSenha(QStringLiteral("SENHA"), antigo));
  EXPECT_TRUE(ConfereSenha(QStringLiteral("SENHA"), novo));
}

TEST_F(Senha, LinhasSemHashValidoNaoAbremParaNinguem) {
  // The cases that reuse these parts spoil one piece of a valid hash, so each refusal is due to
  // that piece.
  const QString bom = GeraHashSenha(QStringLiteral("X1"));
  const QStringList partes = bom.split('$');
  const QString casos[] = {
      QString(),                                                       // nothing stored
      QStringLiteral("X1"),                                            // kept in the clear
      QStringLiteral("pbkdf2-sha256$2000$$"),                          // no salt, no key
      QStringLiteral("md5$2000$") + partes[2] + '$' + partes[3],       // another scheme
      QStringLiteral("pbkdf2-sha256$1$") + partes[2] + '$' + partes[3],  // iterations too low
      QStringLiteral("pbkdf2-sha256$abc$") + partes[2] + '$' + partes[3],
      QStringLiteral("pbkdf2-sha256$2000$") + partes[2] + QStringLiteral("$!!!"),
      bom + QStringLiteral("$a"),
  };
  for (const QString& c : casos) {
    EXPECT_FALSE(EhHashDeSenha(c)) << c.toStdString();
    EXPECT_FALSE(ConfereSenha(QStringLiteral("X1"), c)) << c.toStdString();
    // An empty typed password must not match either, even where nothing is stored.
    EXPECT_FALSE(ConfereSenha(QString(), c)) << c.toStdString();
  }
}

TEST_F(Senha, SenhaVaziaNaoGeraHashEVazioSoConfereComVazioNaSuperSenha) {
  EXPECT_TRUE(GeraHashSenha(QString()).isEmpty());
  // Here empty against empty is accepted, while ConfereSenha refuses the same pair.
  EXPECT_TRUE(ConfereSenhaOuVazia(QString(), QString()));
  EXPECT_FALSE(ConfereSenhaOuVazia(QStringLiteral("A"), QString()));
  const QString h = GeraHashSenha(QStringLiteral("SUPER"));
  EXPECT_FALSE(ConfereSenhaOuVazia(QString(), h));
  EXPECT_TRUE(ConfereSenhaOuVazia(QStringLiteral("SUPER"), h));
}

TEST_F(Senha, ACustoPadraoEhAlto) {
  EXPECT_GE(IteracoesSenhaPadrao, 200000);
  // A request of 10 is raised to the floor; TearDown puts the default back.
  DefineIteracoesSenha(10);  // never below the floor
  EXPECT_GE(IteracoesSenha(), 1000);
}
