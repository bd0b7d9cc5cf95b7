#include "ServicoDeTeste.h"

#include <QCoreApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QProcess>
#include <QTemporaryDir>

#include "norvane/core/USplash.h"
#include "norvane/core/U_Globais.h"
#include "norvane/core/U_PastaPrograma.h"
#include "norvane/core/U_FabricaFormularios.h"
#include "norvane/core/U_RotinasCadastro.h"
#include "platform/sys/Clock.h"
#include "platform/sys/IniFile.h"
#include "norvane/customers_products/U_ContratoEscolheProduto.h"
#include "norvane/service_orders/UEscolheServico.h"
#include "platform/data/Decimal.h"
#include "platform/print/LayoutOutput.h"
#include "platform/ui/Modal.h"

// Qt's processEvents does not deliver deferred deletions, so they are sent explicitly first. Three
// rounds let a deletion or handler that posts more work have it handled too.
void TesteDeServico::Processa() {
  for (int i = 0; i < 3; ++i) {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
  }
}

// The order matters: the clock, the folder, the INI files and the scripted dialogs must be in
// place before Cria, which starts the window from them.
void TesteDeServico::SetUp() {
  plat::Clock::set(QDate(2026, 12, 14), QTime(9, 5));
  banco = std::make_unique<plat::test::TestDatabase>();
  homeAnterior = qgetenv("NORVANE_HOME");
  // The closing slash is needed because file names are appended directly to this text.
  const QString pasta = QString::fromStdString(banco->folder().string()) + '/';
  qputenv("NORVANE_HOME", pasta.toUtf8());
  plat::IniFile ini(pasta + QStringLiteral("NORVANE.INI"));
  ini.writeString(QStringLiteral("DADOS"), QStringLiteral("SERVIDOR"), QString::fromStdString(banco->path().string()));
  ini.writeString(QStringLiteral("DLL"), QStringLiteral("NOME"), QStringLiteral("libfbclient.so.2"));
  GravaCredenciais(pasta + QStringLiteral("PASSNORVANE.INI"), QStringLiteral("SYSDBA"), QStringLiteral("teste"));
  // With both login forms out of the factory, the start cannot create one from it; the logged-in
  // codes are set by hand at the end.
  RemoveRegistroFormulario(QStringLiteral("TFrm_Login"));
  RemoveRegistroFormulario(QStringLiteral("TFrm_LoginVendedor"));
  dialogos = std::make_unique<plat::test::ScriptedDialogs>();
  principal = std::make_unique<TFrmPrincipal>();
  // A failure here leaves SetUp at once; the test body is then skipped, but TearDown still runs.
  ASSERT_TRUE(principal->Cria());
  FechaSplash();
  principal->show();
  CdFuncLogado = 1;
  CdUsuarioLogado = 1;
}

// Pending deletions run while the window and its connection still exist, and again for those
// posted by closing it. The database goes last, after everything that may use it.
void TesteDeServico::TearDown() {
  Processa();
  principal.reset();
  Processa();
  dialogos.reset();
  banco.reset();
  qputenv("NORVANE_HOME", homeAnterior);
  DefineTemaAtual(nullptr);
  plat::Clock::reset();
  CdFuncLogado = 0;
  CdUsuarioLogado = 0;
}

// Deleting before inserting leaves one row for the name, even when a test sets it twice. The main
// window's dataset is reopened because it would otherwise keep the rows it read earlier.
void TesteDeServico::Chave(const char* Nome, const char* Ver) {
  Banco().execute("DELETE FROM CONFIGUSA WHERE NOMECAMPO = :N", {{"N", Nome}});
  Banco().execute("INSERT INTO CONFIGUSA (CDCONFIGUSA, NOMECAMPO, VER) VALUES (1, :N, :V)", {{"N", Nome}, {"V", Ver}});
  principal->tb_configusa.Close();
  principal->tb_configusa.Open();
}

// The column is joined into the SQL because only values can be bound, so pass literal names.
// Without a WHERE, every CONFIGURACAO row changes.
void TesteDeServico::Configura(const char* Coluna, const char* Valor) {
  Banco().execute(std::string("UPDATE CONFIGURACAO SET ") + Coluna + " = :V", {{"V", Valor}});
  principal->Tb_Configuracao.Close();
  principal->Tb_Configuracao.Open();
}

// Reads PainelOSAberto once, here, so the order has to be chosen before the form is created.
// Criadas is static and keeps counting across tests.
TOrdemServicoDeTeste::TOrdemServicoDeTeste() : Tb_PedidoVenda(&FrmPrincipal->DB_Norvane, QStringLiteral("Tb_PedidoVenda")) {
  setObjectName(QStringLiteral("FrmOrdemServico"));
  setDefaultCloseAction(plat::CloseAction::Free);
  ++Criadas;
  Tb_PedidoVenda.SetCommandText(QStringLiteral("SELECT * FROM ORDEMSERVICO WHERE CDORDEMSERVICO = :C"));
  Tb_PedidoVenda.ParamByName(QStringLiteral("C")) = PainelOSAberto;
  Tb_PedidoVenda.Open();
  // What is published is a pointer to a member, so it is good only while this form lives.
  PublicaDataSet(this, QStringLiteral("Tb_PedidoVenda"), &Tb_PedidoVenda);
}

std::deque<TEscolhaProdutoOS> EscolhasProduto;
std::deque<int> EscolhasServico;

// The code is cleared first, so an empty queue or a scripted 0 both mean nothing chosen. With 5
// and then 0 queued, the first showing answers product 5 and the second answers none; the 0 is
// used up as well.
void TEscolheProdutoOS::showEvent(QShowEvent* e) {
  plat::Form::showEvent(e);
  CdProdutoEscolhido = 0;
  if (EscolhasProduto.empty()) return;
  const auto [cd, preco, medio] = EscolhasProduto.front();
  EscolhasProduto.pop_front();
  if (cd == 0) return;
  LinhaEstoqueMedio = medio ? 1 : 0;
  CdProdutoEscolhido = cd;
  PrecoVendaProdutoEscolhido = plat::Decimal::fromString(preco);
  // The row is read without a check, so a scripted product must already be in PRODUTO.
  const auto r = FrmPrincipal->DB_Norvane.queryOne("SELECT DESCRICAO, NUMORIGINAL FROM PRODUTO WHERE CDPRODUTO = :P", {{"P", cd}});
  DescProdutoEscolhido = (*r)[0].asString();
  NumOriginalProdutoEscolhido = (*r)[1].asString();
}

void TEscolheServicoOS::showEvent(QShowEvent* e) {
  plat::Form::showEvent(e);
  CdServicoEscolhido = 0;
  if (EscolhasServico.empty()) return;
  const int cd = EscolhasServico.front();
  EscolhasServico.pop_front();
  CdServicoEscolhido = cd;
  // A -1 has been stored by now and reaches the caller as it is; only positive codes are looked up
  // in SERVICO.
  if (cd <= 0) return;
  const auto r = FrmPrincipal->DB_Norvane.queryOne("SELECT CDTIPO, DESCRICAO, VALOR FROM SERVICO WHERE CDSERVICO = :P", {{"P", cd}});
  CdTipoServicoEscolhido = int((*r)[0].asInt());
  DescServicoEscolhido = (*r)[1].asString();
  ValorServicoEscolhido = (*r)[2].asDecimal();
}

// The real creators are fetched in the initializer list, before the registrations below replace
// them. Clearing the queues keeps answers left by an earlier test out of this one.
TPickersDeTeste::TPickersDeTeste()
    : produto_(CriadorDoFormulario(QStringLiteral("TFrmEscolheProduto"))),
      servico_(CriadorDoFormulario(QStringLiteral("TFrmEscolheServico"))) {
  EscolhasProduto.clear();
  EscolhasServico.clear();
  RegistraFormulario(QStringLiteral("TFrmEscolheProduto"), [] { return new TEscolheProdutoOS(); });
  RegistraFormulario(QStringLiteral("TFrmEscolheServico"), [] { return new TEscolheServicoOS(); });
}

TPickersDeTeste::~TPickersDeTeste() {
  RegistraFormulario(QStringLiteral("TFrmEscolheProduto"), produto_);
  RegistraFormulario(QStringLiteral("TFrmEscolheServico"), servico_);
}

// The folder is static and lasts until the process ends, and a repeated Nome overwrites the
// earlier PDF. The final dash sends the text to standard output; if pdftotext cannot start, the
// result is empty.
QString TextoPdf(const plat::LayoutDocument& Doc, const QString& Nome) {
  static QTemporaryDir pasta;
  const QString pdf = pasta.filePath(Nome + QStringLiteral(".pdf"));
  plat::LayoutOutput::writePdf(Doc, pdf);
  QProcess p;
  p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
  p.waitForFinished(20000);
  return QString::fromUtf8(p.readAllStandardOutput());
}

void TesteDeDocumentoOS::SetUp() {
  TesteDeServico::SetUp();
  pickers_ = std::make_unique<TPickersDeTeste>();
  Dirige = nullptr;
  // The handler looks at Dirige each time a modal opens, so a test may set or change it after
  // SetUp; while it is empty, nothing is driven.
  anterior_ = plat::SetModalHandler([this](QWidget* w) {
    if (Dirige) Dirige(w);
  });
}

// The handler holds a pointer to this fixture, so the earlier one is put back before the fixture
// goes away.
void TesteDeDocumentoOS::TearDown() {
  pickers_.reset();
  plat::SetModalHandler(anterior_);
  TesteDeServico::TearDown();
}

// The key goes to the form's preview only and is not delivered to the focused control; the result
// is the preview's own answer.
bool Tecla(plat::Form* f, int Key, Qt::KeyboardModifiers Mods) {
  QKeyEvent ev(QEvent::KeyPress, Key, Mods);
  return f->previewKey(&ev, f->focusWidget());
}
