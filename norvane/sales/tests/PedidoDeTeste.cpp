#include "PedidoDeTeste.h"

#include <QApplication>
#include <QCoreApplication>
#include <QTest>
#include <QEvent>
#include <QProcess>
#include <QTemporaryDir>

#include "norvane/core/USplash.h"
#include "norvane/core/U_FabricaFormularios.h"
#include "norvane/core/U_Globais.h"
#include "norvane/core/U_InativacaoClientes.h"
#include "norvane/core/U_LoginSuperSenha.h"
#include "norvane/core/U_PastaPrograma.h"
#include "norvane/core/U_RotinasCadastro.h"
#include "norvane/customers_products/UBiometriaStatus.h"
#include "norvane/customers_products/UEscolheProduto.h"
#include "norvane/customers_products/U_ContratoEscolheProduto.h"
#include "norvane/sales/UPedidoVenda.h"
#include "platform/print/LayoutOutput.h"
#include "platform/sys/Clock.h"
#include "platform/sys/IniFile.h"
#include "platform/ui/Form.h"

namespace teste_vendas {

// Static because the picker and the capture-free print callbacks reach them without a fixture
// object; SetUp empties them so that one test's leftovers don't answer the next.
std::deque<TEscolhaProduto> TesteDePedido::Escolhas;
std::vector<TesteDePedido::TTextoImpresso> TesteDePedido::Textos;
std::vector<TesteDePedido::TLayoutImpresso> TesteDePedido::Layouts;
int TesteDePedido::PickerAberto = 0;

namespace {

// The product picker as the tests answer it: the next scripted choice fills the picker's results.
class TEscolheProdutoDeTeste : public plat::Form {
 public:
  TEscolheProdutoDeTeste() {
    setObjectName(QStringLiteral("FrmEscolheProduto"));
    setDefaultCloseAction(plat::CloseAction::Free);
    IniciaEscolhaProduto();
  }
  // The answer is given as the form is shown. The count goes up first, so an opening with no
  // scripted choice left is counted too.
  void showEvent(QShowEvent* e) override {
    plat::Form::showEvent(e);
    ++TesteDePedido::PickerAberto;
    if (TesteDePedido::Escolhas.empty()) return;
    // Copied before the pop, which destroys the queue's element.
    const TEscolhaProduto x = TesteDePedido::Escolhas.front();
    TesteDePedido::Escolhas.pop_front();
    // A code of 0 uses up its turn but writes no result: with codes 0 and 5 queued, the first
    // opening cancels and the second picks product 5.
    if (x.CdProduto == 0 || !FrmPrincipal) return;
    const auto r = FrmPrincipal->DB_Norvane.queryOne(
        "SELECT DESCRICAO, NUMORIGINAL, LOCALIZACAO, PESOBRUTO, PESOLIQ FROM PRODUTO WHERE CDPRODUTO = :P",
        {{"P", x.CdProduto}});
    // Code and price come from the script, so a test can sell at a price other than PRECOVENDA;
    // the descriptive fields are filled only when the product's row exists.
    CdProdutoEscolhido = x.CdProduto;
    PrecoVendaProdutoEscolhido = plat::Decimal::fromString(x.Preco);
    if (r) {
      DescProdutoEscolhido = (*r)[0].asString();
      NumOriginalProdutoEscolhido = (*r)[1].asString();
      LocalizacaoProdutoEscolhido = (*r)[2].asString();
      PesoBrutoProdutoEscolhido = (*r)[3].asDecimal();
      PesoLiqProdutoEscolhido = (*r)[4].asDecimal();
    }
    CdGradeEscolhida = x.CdGrade;
  }
};

}  // namespace

// The PDF lives in a temporary folder deleted on return, so the text is collected from standard
// output (the final "-") first. The result is empty when pdftotext does not start within 10
// seconds.
QString TextoDoPdf(const plat::LayoutDocument& Doc) {
  QTemporaryDir dir;
  const QString pdf = dir.filePath(QStringLiteral("impressao.pdf"));
  plat::LayoutOutput::writePdf(Doc, pdf);
  QProcess p;
  p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
  if (!p.waitForStarted(10000)) return QString();
  p.waitForFinished(60000);
  return QString::fromUtf8(p.readAllStandardOutput());
}

// A failed ASSERT here leaves only this function; the calling test runs on unless it checks for
// the failure itself.
void AtivaNaTela(QWidget* Janela) {
  ASSERT_TRUE(Janela);
  QWidget* w = Janela->window();
  ASSERT_TRUE(w->isVisible()) << w->objectName().toStdString() << " is not shown";
  w->activateWindow();
  // If the window system does not activate the window within half a second, Qt is told directly
  // that it is active.
  if (!QTest::qWaitFor([w] { return w->isActiveWindow(); }, 500)) QApplication::setActiveWindow(w);
  ASSERT_TRUE(QTest::qWaitFor([w] { return w->isActiveWindow(); })) << w->objectName().toStdString() << " is not active";
  const QRect tela(0, 0, 1366, 768);
  EXPECT_TRUE(tela.contains(w->frameGeometry())) << w->objectName().toStdString() << " lies outside the screen";
  ASSERT_TRUE(QApplication::focusWidget() && w->isAncestorOf(QApplication::focusWidget()))
      << w->objectName().toStdString() << " holds no focus";
}

// processEvents alone does not deliver deferred deletions posted at this loop level, so they are
// sent explicitly. Repeating it catches objects that a handler or a destructor schedules for
// deletion in an earlier round.
void Processa() {
  for (int i = 0; i < 3; ++i) {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
  }
}

// The registration outlasts the test and TearDown does not undo it, so a test calling this must
// also call RestauraDigital.
void DigitalPeloRoteiro() {
  RegistraFormulario(QStringLiteral("TFrmBiometriaStatus"), [] {
    auto* w = new plat::Form();
    w->setDefaultCloseAction(plat::CloseAction::Free);
    return w;
  });
}

void RestauraDigital() {
  RegistraFormulario(QStringLiteral("TFrmBiometriaStatus"), [] { return new TFrmBiometriaStatus(); });
}

void TesteDePedido::SetUp() {
  // The fixed day must match the open CAIXADIARIO row below. InsereCliente's default last
  // movement, 2026-12-01, is then 13 days old, within the 90 days configured below.
  plat::Clock::set(QDate(2026, 12, 14), QTime(9, 5));
  LimpaContextoLogin();
  LimpaModosDosComandos();
  CdClienteEscolhido = 0;
  NomeClienteEscolhido.clear();
  CdDependenteIdentificado = 0;
  NomeDependenteIdentificado.clear();
  PedidoEstoqueMedio = false;
  LiberadoSuperSenha = false;
  Escolhas.clear();
  PickerAberto = 0;
  Textos.clear();
  Layouts.clear();
  DefineDestinoTexto([](const plat::TextDocument& d, TSaidaImpressao s, const QString& i) { Textos.push_back({d, s, i}); });
  DefineDestinoLayout([](const plat::LayoutDocument& d, TSaidaImpressao s, const QString& l) { Layouts.push_back({d, s, l}); });
  banco = std::make_unique<plat::test::TestDatabase>();
  Banco().execute("INSERT INTO CAIXADIARIO (DATA, LANCADO) VALUES ('2026-12-14', 'N')");
  // The template may already hold form 1; either way it ends up with type D.
  if (Banco().queryOne("SELECT 1 FROM FORMAPAG WHERE NUMERO = 1")) {
    Banco().execute("UPDATE FORMAPAG SET TIPO = 'D' WHERE NUMERO = 1");
  } else {
    Banco().execute("INSERT INTO FORMAPAG (CDFORMAPAG, NUMERO, DESCRICAO, TIPO) VALUES (1, 1, 'DINHEIRO', 'D')");
  }
  Banco().execute("INSERT INTO FORMAPAG (CDFORMAPAG, NUMERO, DESCRICAO, TIPO) VALUES (7, 7, 'A PRAZO', 'N')");
  Banco().execute("INSERT INTO FUNCIONARIO (CDFUNC, NOME) VALUES (1, 'VENDEDOR UM')");
  Banco().execute(
      "UPDATE CONFIGURACAO SET USABLOQ_SUPERSENHA = 'S', SOLICITA_SENHA_VENDAS = 'N', QNTDIASBLOQCLIENTEINATIVO = 90, "
      "CRIPTOGRAFIA_PRECOCUSTO = 'ABCDEFGHIJ', DEIXAR_BAIXAR_ESTOQUE_NEGATIVO = 'N', BLOQCLIENTECHDEVOLV = 'S'");
  // Kept for TearDown, since the environment belongs to the whole process.
  homeAnterior = qgetenv("NORVANE_HOME");
  const QString pasta = QString::fromStdString(banco->folder().string()) + '/';
  qputenv("NORVANE_HOME", pasta.toUtf8());
  plat::IniFile ini(pasta + QStringLiteral("NORVANE.INI"));
  ini.writeString(QStringLiteral("DADOS"), QStringLiteral("SERVIDOR"), QString::fromStdString(banco->path().string()));
  ini.writeString(QStringLiteral("DLL"), QStringLiteral("NOME"), QStringLiteral("libfbclient.so.2"));
  GravaCredenciais(pasta + QStringLiteral("PASSNORVANE.INI"), QStringLiteral("SYSDBA"), QStringLiteral("teste"));
  RegistraFormulario(QStringLiteral("TFrmEscolheProduto"), [] { return new TEscolheProdutoDeTeste(); });
  RemoveRegistroFormulario(QStringLiteral("TFrm_Login"));
  RemoveRegistroFormulario(QStringLiteral("TFrm_LoginVendedor"));
  dialogos = std::make_unique<plat::test::ScriptedDialogs>();
  modais = std::make_unique<plat::test::ModalScript>();
  principal = std::make_unique<TFrmPrincipal>();
  // On failure the test body is skipped but TearDown still runs.
  ASSERT_TRUE(principal->Cria());
  AguardaInativacaoClientes();  // the start's background pass is over before the test writes
  FechaSplash();
  CdFuncLogado = 1;
  CdUsuarioLogado = 1;
}

void TesteDePedido::TearDown() {
  if (TFrmPedidoVenda* f = FrmPedidoVenda()) {
    f->Editando = false;
    delete f;
  }
  // Deferred deletions run while the main window and its connection still exist; the database goes
  // last, after everything that uses it.
  Processa();
  principal.reset();
  Processa();
  modais.reset();
  dialogos.reset();
  banco.reset();
  qputenv("NORVANE_HOME", homeAnterior);
  RegistraFormulario(QStringLiteral("TFrmEscolheProduto"), [] { return new TFrmEscolheProduto(); });
  DefineTemaAtual(nullptr);
  plat::Clock::reset();
  LimpaContextoLogin();
  DefineDestinoTexto({});
  DefineDestinoLayout({});
}

TFrmPedidoVenda* TesteDePedido::AbrePedido() {
  principal->Pre_VendaClick();
  return FrmPedidoVenda();
}

// A column name cannot be a bound parameter, so it is joined into the SQL. The dataset is reopened
// because its loaded row would otherwise keep the old value.
void TesteDePedido::Configura(const char* Coluna, const char* Valor) {
  principal->DB_Norvane.execute(std::string("UPDATE CONFIGURACAO SET ") + Coluna + " = :V", {{"V", Valor}});
  principal->Tb_Configuracao.Close();
  principal->Tb_Configuracao.Open();
}

// Needs the main window started by SetUp. The cost is fixed at 1 and the original number follows
// the code: product 5 gets N5.
void TesteDePedido::InsereProduto(int Cd, const char* Descricao, const char* Preco, const char* Estoque,
                                  const char* EstMedio) {
  principal->DB_Norvane.execute(
      "INSERT INTO PRODUTO (CDPRODUTO, DESCRICAO, NUMORIGINAL, PRECOVENDA, PRECOCUSTO, ESTOQUEPREVISTO, ESTMEDIO) "
      "VALUES (:C, :D, :N, :P, 1, :E, :M)",
      {{"C", Cd},
       {"D", Descricao},
       {"N", QStringLiteral("N%1").arg(Cd)},
       {"P", plat::Decimal::fromString(Preco)},
       {"E", plat::Decimal::fromString(Estoque)},
       {"M", plat::Decimal::fromString(EstMedio)}});
}

void TesteDePedido::InsereGrade(int CdGrade, int CdProduto, const char* Quantidade) {
  principal->DB_Norvane.execute(
      "INSERT INTO PRODUTOGRADE (CDGRADE, CDPRODUTO, TIPO, QUANTIDADE) VALUES (:G, :P, 'AZUL', :Q)",
      {{"G", CdGrade}, {"P", CdProduto}, {"Q", plat::Decimal::fromString(Quantidade)}});
}

// DtUltimoMov is an ISO date; nullptr stores NULL, a customer with no recorded movement.
void TesteDePedido::InsereCliente(int Cd, const char* Nome, const char* Situacao, const char* Limite,
                                  const char* DtUltimoMov) {
  principal->DB_Norvane.execute(
      "INSERT INTO CLIENTE (CDCLIENTE, NOME, SITUACAO, LIMITECREDITO, DTULTIMOMOV, PRAZOPEDIDO, PRAZOPGTO) "
      "VALUES (:C, :N, :S, :L, :D, 30, 10)",
      {{"C", Cd},
       {"N", Nome},
       {"S", Situacao},
       {"L", plat::Decimal::fromString(Limite)},
       {"D", DtUltimoMov ? plat::Value(QDate::fromString(QString::fromLatin1(DtUltimoMov), Qt::ISODate)) : plat::Value()}});
}

plat::Decimal TesteDePedido::Estoque(int CdProduto, const char* Coluna) {
  return principal->DB_Norvane
      .scalar(std::string("SELECT ") + Coluna + " FROM PRODUTO WHERE CDPRODUTO = :P", {{"P", CdProduto}})
      .asDecimal();
}

long long TesteDePedido::Conta(const std::string& Sql) { return principal->DB_Norvane.scalar(Sql).asInt(); }

}  // namespace teste_vendas
