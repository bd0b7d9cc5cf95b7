// The measured start of the start-up benchmark, on the main window of a database of its own: asked
// for only through an inherited socket, it acts only on an embedded database with the test mark,
// types the login it read from the socket into the real login dialog and reports the moments, and
// on any other database types nothing and closes the login.
#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QEventLoop>
#include <QTest>
#include <QTimer>

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>
#include <map>
#include <string>

#include "PrincipalDeTeste.h"
#include "norvane/core/UPrimeiroUsuario.h"
#include "norvane/core/USenha.h"
#include "norvane/core/U_Globais.h"
#include "norvane/core/U_Login.h"
#include "norvane/core/U_MedicaoPartida.h"
#include "platform/ui/DBEdit.h"

namespace {

class MedicaoPartida : public teste::TesteComPrincipal {
 protected:
  void SetUp() override {
    TesteComPrincipal::SetUp();
    DefineIteracoesSenha(2000);
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, par_), 0);
  }
  void TearDown() override {
    if (login_) delete login_.data();
    if (!medicao_ && par_[1] >= 0) ::close(par_[1]);  // never handed over
    medicao_.reset();
    if (par_[0] >= 0) ::close(par_[0]);
    DefineIteracoesSenha(IteracoesSenhaPadrao);
    TesteComPrincipal::TearDown();
  }
  void Marca(const QString& Descricao) {
    Banco().executeRaw("COMMENT ON DATABASE IS '" + Descricao.toStdString() + "'");
  }
  // The benchmark's side: the login and the password written, the program's end handed over.
  void Mede(const char* Credenciais) {
    ASSERT_EQ(::send(par_[0], Credenciais, std::strlen(Credenciais), 0), ssize_t(std::strlen(Credenciais)));
    medicao_ = std::make_unique<TMedicaoPartida>(par_[1]);
  }
  // The login dialog shown as the program's login step shows it (here without a loop of its own).
  void MostraLogin() {
    login_ = new TFrm_Login();
    login_->show();
  }
  // The program's lines read until the key comes (at most 10 s), the events processed meanwhile
  // with waits between them, as in the program's message loop.
  bool Espera(const std::string& Chave) {
    QTimer despertador;  // ends each wait soon
    despertador.start(5);
    const QDeadlineTimer limite(10000);
    while (!Le(Chave) && !limite.hasExpired())
      QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    return linhas_.count(Chave) > 0;
  }
  bool Le(const std::string& Chave) {
    RecebeItensDaMedicao(par_[0], lido_, linhas_);
    return linhas_.count(Chave) > 0;
  }

  int par_[2] = {-1, -1};
  std::unique_ptr<TMedicaoPartida> medicao_;
  QPointer<TFrm_Login> login_;
  std::string lido_;
  std::map<std::string, std::string> linhas_;
};

TEST_F(MedicaoPartida, SoUmBancoEmbutidoComAMarcaDeTeste) {
  EXPECT_FALSE(EhBancoDeTeste(Banco()));  // a shop's database as the schema makes it
  Marca(QStringLiteral("Banco da loja"));
  EXPECT_FALSE(EhBancoDeTeste(Banco()));
  Marca(MarcaBancoDeTeste);
  EXPECT_TRUE(EhBancoDeTeste(Banco()));
  plat::Connection fechada;
  EXPECT_FALSE(EhBancoDeTeste(fechada));
}

TEST_F(MedicaoPartida, PedidaSoPorUmSocketHerdadoEOAmbienteFicaSemAVariavel) {
  int cano[2];
  ASSERT_EQ(::pipe(cano), 0);
  const std::string valores[] = {"", "abc", "2", std::to_string(cano[0])};
  for (const std::string& v : valores) {
    SCOPED_TRACE(v);
    qputenv("NORVANE_MEDE_PARTIDA", QByteArray::fromStdString(v));
    EXPECT_FALSE(TMedicaoPartida::DoAmbiente());
    EXPECT_FALSE(qEnvironmentVariableIsSet("NORVANE_MEDE_PARTIDA"));
  }
  ::close(cano[0]);
  ::close(cano[1]);
  EXPECT_FALSE(TMedicaoPartida::DoAmbiente());  // not set: the normal start

  qputenv("NORVANE_MEDE_PARTIDA", QByteArray::number(par_[1]));
  medicao_ = TMedicaoPartida::DoAmbiente();
  ASSERT_TRUE(medicao_);
  EXPECT_FALSE(qEnvironmentVariableIsSet("NORVANE_MEDE_PARTIDA"));
  EXPECT_TRUE(::fcntl(par_[1], F_GETFD) & FD_CLOEXEC);  // not passed on to the programs it starts
}

TEST_F(MedicaoPartida, NumBancoQueNaoEDeTesteNadaEDigitadoEOLoginFecha) {
  Inicia();
  CriaUsuarioMestre(*principal, Banco(), QStringLiteral("DONO"), QStringLiteral("ABC123"));
  Mede("DONO\nABC123\n");
  MostraLogin();
  ASSERT_TRUE(Espera("recusada"));
  EXPECT_TRUE(medicao_->Recusada());
  EXPECT_TRUE(QTest::qWaitFor([&] { return !login_ || login_->isHidden(); }, 5000));
  ASSERT_TRUE(login_);
  EXPECT_TRUE(login_->E_Usuario->text().isEmpty());
  EXPECT_TRUE(login_->E_Senha->text().isEmpty());
  EXPECT_EQ(principal->Tag, 1);  // as when the login is closed: the program ends
  EXPECT_EQ(linhas_.count("login"), 0u);
}

TEST_F(MedicaoPartida, NumBancoDeTesteEntraComOLoginDoSocketEAvisaAJanelaPrincipalOciosa) {
  Marca(MarcaBancoDeTeste);
  Inicia();
  CriaUsuarioMestre(*principal, Banco(), QStringLiteral("DONO"), QStringLiteral("ABC123"));
  Mede("DONO\nABC123\n");
  MostraLogin();
  ASSERT_TRUE(Espera("conferida"));
  EXPECT_EQ(principal->Tag, 0);
  EXPECT_EQ(NomeUsuarioLogado, QStringLiteral("DONO"));
  EXPECT_TRUE(login_->isHidden());
  const long long mostrado = std::stoll(linhas_["login"]), enter = std::stoll(linhas_["enter"]),
                  conferida = std::stoll(linhas_["conferida"]);
  EXPECT_LE(mostrado, enter);
  EXPECT_LE(enter, conferida);
  EXPECT_FALSE(principal->Encerrado());

  principal->show();
  ASSERT_TRUE(Espera("fim"));
  EXPECT_GE(std::stoll(linhas_["principal"]), conferida);
  EXPECT_GT(std::stoll(linhas_["pico_kb"]), 0);
  EXPECT_GE(std::stoll(linhas_["pico_kb"]), std::stoll(linhas_["rss_kb"]));
  EXPECT_TRUE(QTest::qWaitFor([&] { return principal->Encerrado(); }, 5000));  // the program ends itself
}

TEST_F(MedicaoPartida, SemLoginESenhaNoSocketNadaEDigitado) {
  Marca(MarcaBancoDeTeste);
  Inicia();
  CriaUsuarioMestre(*principal, Banco(), QStringLiteral("DONO"), QStringLiteral("ABC123"));
  Mede("DONO\n");
  ::shutdown(par_[0], SHUT_WR);
  MostraLogin();
  ASSERT_TRUE(Espera("recusada"));
  EXPECT_TRUE(login_->E_Senha->text().isEmpty());
  EXPECT_EQ(principal->Tag, 1);
}

}  // namespace
