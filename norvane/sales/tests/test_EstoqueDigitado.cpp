// The stock of order lines typed but not stored: recorded while the workstation lives, settled by
// the save, given back once when the workstation that took it is gone (killed in the middle of
// typing or saving). Also the two-workstation run of orders, receipts, invoice numbers and a day
// closing, short, in two processes on the test server.
#include <gtest/gtest.h>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "../bench/DuasEstacoes.h"
#include "norvane/core/U_Globais.h"
#include "platform/db/testing/OrdinaryUsers.h"
#include "platform/db/testing/TestDatabase.h"
#include "platform/db/testing/TestServer.h"
#include "platform/sys/Clock.h"

extern char** environ;

namespace {

using duas_estacoes::TPedidoDigitado;
using plat::Decimal;

const QDate Dia = duas_estacoes::kPrimeiroDia;

// ---- The child process: this test program again, running one hidden case ----------------------

struct TFilha {
  pid_t Pid = 0;
  // Starts the case Nome of the suite Filhas with the variables given in its environment.
  static TFilha Inicia(const std::string& Nome, const std::vector<std::pair<std::string, std::string>>& Variaveis) {
    for (const auto& [k, v] : Variaveis) setenv(k.c_str(), v.c_str(), 1);
    std::string filtro = "--gtest_filter=Filhas.DISABLED_" + Nome;
    std::string todos = "--gtest_also_run_disabled_tests";
    std::string self = "/proc/self/exe";
    char* args[] = {self.data(), filtro.data(), todos.data(), nullptr};
    TFilha f;
    if (posix_spawn(&f.Pid, "/proc/self/exe", nullptr, nullptr, args, environ) != 0) f.Pid = 0;
    for (const auto& kv : Variaveis) unsetenv(kv.first.c_str());
    return f;
  }
  int Espera() {
    int estado = 0;
    waitpid(Pid, &estado, 0);
    return estado;
  }
  void Mata() {
    kill(Pid, SIGKILL);
    Espera();
  }
};

plat::ConnectionOptions OpcoesDaFilha() {
  plat::ConnectionOptions o;
  o.location = std::getenv("NORVANE_FILHA_LOCAL");
  o.user = std::getenv("NORVANE_FILHA_USUARIO");
  if (const char* s = std::getenv("NORVANE_FILHA_SENHA")) o.password = s;
  return o;
}

// Where a child stops: it writes the moment's number into the file and waits to be killed.
void Para(int Momento) {
  const char* momento = std::getenv("NORVANE_FILHA_MOMENTO");
  if (!momento || std::atoi(momento) != Momento) return;
  std::ofstream(std::getenv("NORVANE_FILHA_MARCA")) << Momento << "\n";
  for (;;) std::this_thread::sleep_for(std::chrono::seconds(1));
}

// The typing and saving of one order, with its ten places to die: the header made, three lines
// typed, a quantity changed, inside the save, after it, a line typed and a stored line deleted
// after the save, inside the second save. Ends after the second save.
TEST(Filhas, DISABLED_DigitaEGravaUmPedido) {
  if (!std::getenv("NORVANE_FILHA_LOCAL")) GTEST_SKIP();
  plat::Clock::set(Dia, QTime(10, 0));
  CdUsuarioLogado = 1;
  duas_estacoes::TDialogosContados dialogos;
  plat::SetDialogService(&dialogos);
  DefineEstacaoDoEstoque(QStringLiteral("ESTACAO-FILHA"));
  plat::Connection c = plat::Connection::attach(OpcoesDaFilha());
  TPedidoDigitado p(c, Dia);
  Para(1);
  p.DigitaLinha(1, Decimal(2));
  Para(2);
  p.DigitaLinha(2, Decimal(3));
  Para(3);
  p.DigitaLinha(3, Decimal(1));
  Para(4);
  {
    // The first line's quantity from 2 to 5.
    TLinhaEstoque l;
    l.CdProduto = l.ProdutoAnterior = 1;
    l.Quantidade = Decimal(5);
    l.QuantidadeAnterior = Decimal(2);
    l.Documento = DocumentoPedido(p.Numero);
    VerificaEstoqueLinha(c, l);
    p.Itens.First();
    p.Itens.Edit();
    p.Itens.FieldByName("QUANTIDADE").SetAsDecimal(Decimal(5));
    p.Itens.FieldByName("VALORTOTAL").SetAsDecimal(Decimal(50));
    p.Itens.FieldByName("VALORCDESC").SetAsDecimal(Decimal(50));
    p.Itens.Post();
    p.Total += Decimal(30);
  }
  Para(5);
  TGravacaoPedido G = p.Gravacao(Dia);
  G.EncerrarAoGravar = false;  // saved open, typed on afterwards
  int dentro = 6;
  G.ContextoDaLinha = [&dentro]() -> std::optional<TContextoMovimentacao> {
    Para(dentro);  // inside the unit, the lines applied, nothing committed
    return std::nullopt;
  };
  ASSERT_TRUE(GravaPedidoVenda(G).Gravado);
  Para(7);
  p.DigitaLinha(4, Decimal(4));
  Para(8);
  {
    // The stored second line (3 units) deleted in the window: its stock back at once.
    p.Itens.First();
    p.Itens.Next();
    DevolveEstoqueLinha(c, 2, 0, Decimal(3), Decimal(3), false, std::nullopt, DocumentoPedido(p.Numero));
    p.Itens.Delete();
    p.Total -= Decimal(30);
  }
  Para(9);
  TGravacaoPedido G2 = p.Gravacao(Dia);
  G2.EncerrarAoGravar = false;
  G2.AlterandoPedido = true;
  dentro = 10;
  G2.ContextoDaLinha = G.ContextoDaLinha;
  ASSERT_TRUE(GravaPedidoVenda(G2).Gravado);
}

// One workstation of the short two-workstation run; its counts go to the file it was given.
TEST(Filhas, DISABLED_RodaUmaEstacao) {
  if (!std::getenv("NORVANE_FILHA_LOCAL")) GTEST_SKIP();
  plat::Clock::set(Dia, QTime(10, 0));
  DefineEstacaoDoEstoque(QStringLiteral("ESTACAO-2"));
  plat::Connection c = plat::Connection::attach(OpcoesDaFilha());
  const duas_estacoes::TContagem t = duas_estacoes::RodaEstacao(c, std::atoi(std::getenv("NORVANE_FILHA_RODADAS")), -1);
  std::ofstream(std::getenv("NORVANE_FILHA_MARCA")) << t.Linha() << "\n";
}

// ---- The cases -----------------------------------------------------------------------------------

enum class Local { Embarcado, Servidor };

class EstoqueDigitado : public ::testing::TestWithParam<Local> {
 protected:
  void SetUp() override {
    if (GetParam() == Local::Servidor) {
      std::string porque;
      servidor_ = plat::test::TestServer::start(porque);
      if (!servidor_) GTEST_SKIP() << porque;
      opcoes = servidor_->options();
    } else {
      local_ = std::make_unique<plat::test::TestDatabase>();
      opcoes = local_->options();
      local_->connection().close();  // the file is this test's attachments' (and its children's)
    }
    c = plat::Connection::attach(opcoes);
    duas_estacoes::PreparaBanco(c);
    plat::Clock::set(Dia, QTime(10, 0));
    CdUsuarioLogado = 1;
    antes_ = plat::SetDialogService(&dialogos);
  }
  void TearDown() override {
    plat::SetDialogService(antes_);
    c.close();
    plat::Clock::reset();
  }

  Decimal Estoque(int Produto) {
    return c.scalar("SELECT ESTOQUEPREVISTO FROM PRODUTO WHERE CDPRODUTO = :P", {{"P", Produto}}).asDecimal();
  }
  Decimal Gravado(int Produto) {
    return c.scalar("SELECT COALESCE(SUM(QUANTIDADE), 0) FROM ITENSPEDIDOVENDA WHERE CDPRODUTO = :P", {{"P", Produto}})
        .asDecimal();
  }
  // Every product's stock is its start less what the stored lines hold.
  void EstoqueIgualAsLinhasGravadas(const std::string& Onde) {
    for (int p = 1; p <= duas_estacoes::kProdutos; ++p)
      EXPECT_EQ(Estoque(p), Decimal(duas_estacoes::kEstoqueInicial) - Gravado(p)) << Onde << ", produto " << p;
  }
  std::vector<std::pair<std::string, std::string>> VariaveisDaFilha(const std::string& Marca) {
    return {{"NORVANE_FILHA_LOCAL", opcoes.location},
            {"NORVANE_FILHA_USUARIO", opcoes.user},
            {"NORVANE_FILHA_SENHA", opcoes.password},
            {"NORVANE_FILHA_MARCA", Marca}};
  }

  std::unique_ptr<plat::test::TestServer> servidor_;
  std::unique_ptr<plat::test::TestDatabase> local_;
  plat::ConnectionOptions opcoes;
  plat::Connection c;
  duas_estacoes::TDialogosContados dialogos;
  plat::DialogService* antes_ = nullptr;
};

INSTANTIATE_TEST_SUITE_P(Locais, EstoqueDigitado, ::testing::Values(Local::Embarcado, Local::Servidor),
                         [](const ::testing::TestParamInfo<Local>& p) {
                           return p.param == Local::Servidor ? std::string("Servidor") : std::string("Embarcado");
                         });

TEST_P(EstoqueDigitado, OSalvarLiquidaOQueADigitacaoTomou) {
  TPedidoDigitado p(c, Dia);
  p.DigitaLinha(1, Decimal(2));
  p.DigitaLinha(2, Decimal(1));
  EXPECT_EQ(c.scalar("SELECT COUNT(*) FROM ESTOQUEPENDENTE WHERE CDDOCUMENTO = :P", {{"P", p.Numero}}).asInt(), 2);
  TGravacaoPedido G = p.Gravacao(Dia);
  ASSERT_TRUE(GravaPedidoVenda(G).Gravado);
  EXPECT_EQ(c.scalar("SELECT COUNT(*) FROM ESTOQUEPENDENTE").asInt(), 0);
  EstoqueIgualAsLinhasGravadas("depois de gravar");
}

TEST_P(EstoqueDigitado, OutraEstacaoSoDevolveOQueUmaEstacaoMortaTomou) {
  plat::Connection b = plat::Connection::attach(opcoes);
  int numero = 0;
  {
    plat::Connection a = plat::Connection::attach(opcoes);
    TPedidoDigitado p(a, Dia);
    numero = p.Numero;
    p.DigitaLinha(1, Decimal(7));
    p.DigitaLinha(3, Decimal(2));
    // While A lives, the order opened again elsewhere gives nothing back.
    EXPECT_EQ(DevolveEstoquePendenteDoDocumento(b, DocumentoPedido(numero)), 0);
    EXPECT_EQ(Estoque(1), Decimal(duas_estacoes::kEstoqueInicial - 7));
    p.Itens.Close();
    a.close();  // the session ends without a save
  }
  // Its lines were never stored: opening the order again gives their stock back, once.
  EXPECT_EQ(DevolveEstoquePendenteDoDocumento(b, DocumentoPedido(numero)), 2);
  EXPECT_EQ(DevolveEstoquePendenteDoDocumento(b, DocumentoPedido(numero)), 0);
  EstoqueIgualAsLinhasGravadas("depois de reabrir o pedido");
  EXPECT_EQ(c.scalar("SELECT COUNT(*) FROM ESTOQUEPENDENTE").asInt(), 0);
  b.close();
}

TEST_P(EstoqueDigitado, MortaEmDezMomentosOProximoInicioDeixaOEstoqueIgualAsLinhasGravadas) {
  const std::string marca =
      (plat::test::makeTempFolder("norvane-marca") / "momento.txt").string();
  for (int momento = 1; momento <= 10; ++momento) {
    SCOPED_TRACE("momento " + std::to_string(momento));
    std::filesystem::remove(marca);
    if (GetParam() == Local::Embarcado) c.close();  // the embedded file is the child's alone
    auto v = VariaveisDaFilha(marca);
    v.push_back({"NORVANE_FILHA_MOMENTO", std::to_string(momento)});
    TFilha f = TFilha::Inicia("DigitaEGravaUmPedido", v);
    ASSERT_GT(f.Pid, 0);
    const auto limite = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while (!std::filesystem::exists(marca) && std::chrono::steady_clock::now() < limite)
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ASSERT_TRUE(std::filesystem::exists(marca)) << "the child did not reach the moment";
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    f.Mata();
    if (GetParam() == Local::Embarcado) c = plat::Connection::attach(opcoes);
    // The next start of that workstation: once the server has let the dead attachment go.
    int devolvidos = 0;
    for (int i = 0; i < 100; ++i) {
      devolvidos += DevolveEstoquePendenteDaEstacao(c, QStringLiteral("ESTACAO-FILHA"));
      if (c.scalar("SELECT COUNT(*) FROM ESTOQUEPENDENTE").asInt() == 0) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    EXPECT_EQ(c.scalar("SELECT COUNT(*) FROM ESTOQUEPENDENTE").asInt(), 0);
    EstoqueIgualAsLinhasGravadas("depois do início seguinte");
    // A second start gives nothing back again.
    EXPECT_EQ(DevolveEstoquePendenteDaEstacao(c, QStringLiteral("ESTACAO-FILHA")), 0);
    EstoqueIgualAsLinhasGravadas("depois do segundo início");
  }
}

// Each workstation logged in as a database user of its own, neither the owner nor an
// administrator: the server's monitoring tables show each only its own connections, and still
// the order B opens again gives back nothing while A is typing it, and A's lines once A is gone.
class UsuariosComuns : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string porque;
    servidor_ = plat::test::TestServer::start(porque);
    if (!servidor_) GTEST_SKIP() << porque;
    dono_ = plat::Connection::attach(servidor_->options());
    duas_estacoes::PreparaBanco(dono_);
    usuarios_ = std::make_unique<plat::test::OrdinaryUsers>(servidor_->options(),
                                                            std::vector<std::string>{"NVT_A_", "NVT_B_"});
    plat::Clock::set(Dia, QTime(10, 0));
    CdUsuarioLogado = 1;
    antes_ = plat::SetDialogService(&dialogos_);
  }
  void TearDown() override {
    if (!servidor_) return;
    plat::SetDialogService(antes_);
    plat::Clock::reset();
    dono_.close();
  }
  plat::Connection Estacao(int i) {
    return plat::Connection::attach(usuarios_->options(i));
  }
  Decimal Estoque(int Produto) {
    return dono_.scalar("SELECT ESTOQUEPREVISTO FROM PRODUTO WHERE CDPRODUTO = :P", {{"P", Produto}}).asDecimal();
  }

  std::unique_ptr<plat::test::TestServer> servidor_;
  plat::Connection dono_;
  std::unique_ptr<plat::test::OrdinaryUsers> usuarios_;
  duas_estacoes::TDialogosContados dialogos_;
  plat::DialogService* antes_ = nullptr;
};

TEST_F(UsuariosComuns, AEstacaoVivaGuardaOQueDigitouEAMortaDevolve) {
  plat::Connection b = Estacao(1);
  const Decimal inicial(duas_estacoes::kEstoqueInicial);
  int numero = 0;
  {
    plat::Connection a = Estacao(0);
    DefineEstacaoDoEstoque(QStringLiteral("ESTACAO-A"));
    TPedidoDigitado p(a, Dia);
    numero = p.Numero;
    p.DigitaLinha(1, Decimal(7));
    EXPECT_EQ(Estoque(1), inicial - Decimal(7));
    // B does not see A's connection among the server's attachments...
    const plat::Value idA = a.scalar("SELECT CURRENT_CONNECTION FROM RDB$DATABASE");
    EXPECT_EQ(b.scalar("SELECT COUNT(*) FROM MON$ATTACHMENTS WHERE MON$ATTACHMENT_ID = :A", {{"A", idA}}).asInt(), 0);
    // ...and still knows it is alive: reopening the order gives nothing back
    DefineEstacaoDoEstoque(QStringLiteral("ESTACAO-B"));
    EXPECT_EQ(DevolveEstoquePendenteDoDocumento(b, DocumentoPedido(numero)), 0);
    EXPECT_EQ(Estoque(1), inicial - Decimal(7));
    // A types on and stores the order: what its lines took stays taken
    DefineEstacaoDoEstoque(QStringLiteral("ESTACAO-A"));
    p.DigitaLinha(2, Decimal(1));
    TGravacaoPedido G = p.Gravacao(Dia);
    ASSERT_TRUE(GravaPedidoVenda(G).Gravado);
    EXPECT_EQ(dono_.scalar("SELECT COUNT(*) FROM ESTOQUEPENDENTE").asInt(), 0);
    EXPECT_EQ(Estoque(1), inicial - Decimal(7));
    // a second order typed and left behind: the session ends without a save
    TPedidoDigitado q(a, Dia);
    numero = q.Numero;
    q.DigitaLinha(3, Decimal(4));
    DefineEstacaoDoEstoque(QStringLiteral("ESTACAO-B"));
    EXPECT_EQ(DevolveEstoquePendenteDoDocumento(b, DocumentoPedido(numero)), 0);
    q.Itens.Close();
    a.close();
  }
  EXPECT_EQ(Estoque(3), inicial - Decimal(4));
  // A is gone: its unstored line is given back once, by a workstation of another user
  int devolvidos = 0;
  for (int i = 0; i < 100 && devolvidos == 0; ++i) {
    devolvidos = DevolveEstoquePendenteDoDocumento(b, DocumentoPedido(numero));
    if (devolvidos == 0) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  EXPECT_EQ(devolvidos, 1);
  EXPECT_EQ(DevolveEstoquePendenteDoDocumento(b, DocumentoPedido(numero)), 0);
  EXPECT_EQ(Estoque(3), inicial);
  EXPECT_EQ(Estoque(1), inicial - Decimal(7));
  b.close();
}

TEST(DuasEstacoes, RodadasCurtasEmDoisProcessosNoServidor) {
  std::string porque;
  auto servidor = plat::test::TestServer::start(porque);
  if (!servidor) GTEST_SKIP() << porque;
  const plat::ConnectionOptions o = servidor->options();
  plat::Connection c = plat::Connection::attach(o);
  duas_estacoes::PreparaBanco(c);
  plat::Clock::set(Dia, QTime(10, 0));
  DefineEstacaoDoEstoque(QStringLiteral("ESTACAO-1"));
  const int rodadas = 16;
  const std::string marca = (plat::test::makeTempFolder("norvane-estacao") / "contagem.txt").string();
  TFilha f = TFilha::Inicia("RodaUmaEstacao", {{"NORVANE_FILHA_LOCAL", o.location},
                                               {"NORVANE_FILHA_USUARIO", o.user},
                                               {"NORVANE_FILHA_SENHA", o.password},
                                               {"NORVANE_FILHA_MARCA", marca},
                                               {"NORVANE_FILHA_RODADAS", std::to_string(rodadas)}});
  ASSERT_GT(f.Pid, 0);
  const duas_estacoes::TContagem primeira = duas_estacoes::RodaEstacao(c, rodadas, rodadas / 2);
  const int estado = f.Espera();
  EXPECT_TRUE(WIFEXITED(estado) && WEXITSTATUS(estado) == 0);
  std::string linha;
  std::getline(std::ifstream(marca), linha);
  const duas_estacoes::TContagem segunda = duas_estacoes::TContagem::DaLinha(linha);
  const std::vector<duas_estacoes::TContagem> estacoes{primeira, segunda};
  const QStringList falhas = duas_estacoes::ConfereBanco(c, estacoes);
  EXPECT_TRUE(falhas.isEmpty()) << falhas.join('\n').toStdString() << "\n" << duas_estacoes::Resumo(c, estacoes);
  EXPECT_EQ(primeira.Pedidos, rodadas) << primeira.Mensagens.join('\n').toStdString();
  EXPECT_EQ(segunda.Pedidos, rodadas);
  EXPECT_EQ(primeira.Recebimentos + segunda.Recebimentos, 2 * rodadas);
  EXPECT_EQ(primeira.RecusasOutras + segunda.RecusasOutras, 0) << primeira.Mensagens.join('\n').toStdString();
  EXPECT_EQ(primeira.Encerramentos, 1);
  c.close();
  plat::Clock::reset();
}

}  // namespace
