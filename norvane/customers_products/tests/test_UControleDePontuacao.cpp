// The loyalty control window and its dialogs over a real database, driven offscreen: the customer
// search with and without the tick (which also wants an end date not yet passed), the popup's
// items by the customer's relationship, the activation and its renewals with the card label
// printed, the balance, the statement with the master user's delete (refused for a row a
// redemption used), the redemption with its receipt, and the six printouts read back from their
// PDF with pdftotext (the label's bar code with zbarimg).
#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "FidelidadeDeTeste.h"
#include "norvane/core/U_FabricaFormularios.h"
#include "norvane/core/U_Globais.h"
#include "norvane/core/U_Pontuacao.h"
#include "norvane/customers_products/UAtivarRelacionamento.h"
#include "norvane/customers_products/UCadCliente.h"
#include "norvane/customers_products/UControleDePontuacao.h"
#include "norvane/customers_products/UExtratoPontuacao.h"
#include "norvane/customers_products/UResgatarPremiacao.h"
#include "norvane/customers_products/USaldoPontuacao.h"
#include "norvane/customers_products/U_Fidelidade.h"
#include "norvane/customers_products/U_RelatoriosFidelidade.h"
#include "platform/print/LayoutOutput.h"
#include "platform/ui/testing/ModalScript.h"
#include "platform/ui/testing/ScriptedDialogs.h"

using fidelidade_teste::Hoje;
using plat::DialogKind;
using plat::DialogResult;
using plat::test::ModalScript;
using plat::test::ScriptedDialogs;

namespace {

// What a program wrote on its standard output; empty when it is not there.
QString Saida(const QString& Programa, const QStringList& Argumentos) {
  QProcess p;
  p.start(Programa, Argumentos);
  // The waits are bounded, ten seconds to start and sixty to finish. The exit status is not looked
  // at, so a caller sees only what was printed.
  if (!p.waitForStarted(10000)) return QString();
  p.waitForFinished(60000);
  return QString::fromUtf8(p.readAllStandardOutput());
}

// `which` prints the path of a program it finds and nothing on standard output otherwise, so an
// empty answer counts as missing. A system without `which` gives the same answer.
bool TemFerramenta(const char* Nome) { return !Saida(QStringLiteral("which"), {QString::fromLatin1(Nome)}).isEmpty(); }

// Holds one control window open over the test database and collects what it prints. Tests put a
// customer in the list with naLista(), queue the steps of the modal dialogs, trigger a menu action
// and then look at impressos, the database or the message boxes.
class UControleDePontuacaoTela : public fidelidade_teste::TTesteDeFidelidade {
 protected:
  void SetUp() override {
    TTesteDeFidelidade::SetUp();
    // The program folder of the build, whose "Rave/" holds the shipped report projects.
    qputenv("NORVANE_HOME", (QCoreApplication::applicationDirPath() + QStringLiteral("/app")).toUtf8());
    // Printouts are handed to this hook, which keeps the project file name and a copy of the
    // document in printing order. The lambda holds `this`, so TearDown has to clear it before the
    // fixture goes away.
    DefineVisualizadorRelatorio([this](const QString& arquivo, const plat::LayoutDocument& doc) {
      impressos.emplace_back(arquivo, doc);
    });
    // The four customers cover the cases the rules tell apart: an end date within a year, no
    // relationship given, one that ended 20 days ago, and one that runs more than a year ahead.
    cliente(42, "ANA PAULA SOUZA", "S", Hoje().addDays(100));
    cliente(43, "BRUNO COSTA");
    cliente(44, "CARLA DIAS", "S", Hoje().addDays(-20));  // ended last month
    cliente(45, "DANIEL ALVES", "S", Hoje().addDays(400));
    controle = new TFrmControleDePontuacao(&principalDb());
    // The same window is registered under its class name, so a lookup by that name reaches the
    // instance the test drives.
    DefineFormulario(QStringLiteral("TFrmControleDePontuacao"), controle);
  }
  void TearDown() override {
    // The QPointer is null if the window has already been destroyed, and deleting null does
    // nothing, so a test may close the window itself.
    delete controle.data();
    DefineVisualizadorRelatorio({});
    qunsetenv("NORVANE_HOME");
    // No event loop runs between tests, so widgets waiting on deleteLater() are destroyed here,
    // before the base fixture is torn down.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    TTesteDeFidelidade::TearDown();
  }
  // Calls the button's handler directly once both inputs are set. An empty text makes the window
  // ask for confirmation, so such a search needs a scripted Yes beforehand.
  void busca(const QString& texto, bool somenteAtivos = false) {
    controle->EDIT_BUSCA->setText(texto);
    controle->Chk_SomenteAtivos->setChecked(somenteAtivos);
    controle->bt_buscarClick();
  }
  QStringList nomes() {
    QStringList n;
    // Walking the list leaves it at its end, so a test that needs a current customer goes through
    // naLista() instead.
    for (controle->Tb_cliente.First(); !controle->Tb_cliente.Eof(); controle->Tb_cliente.Next())
      n << controle->Tb_cliente.FieldByName("NOME").AsString();
    return n;
  }
  void naLista(int codigo) {
    busca(QString::number(codigo));
    // A fatal assertion in a helper returns from the helper only. The calling test goes on, with
    // the failure recorded.
    ASSERT_EQ(controle->CdClienteAtual(), codigo);
  }
  // The text of a printout as pdftotext reads it from its PDF.
  QString textoDoPdf(const plat::LayoutDocument& doc, const QString& nome) {
    // The file name is the given name plus ".pdf". The bar-code check in
    // AsSeisImpressoesLidasDoPdf relies on this to find the label's PDF again.
    const QString pdf = pasta.filePath(nome + QStringLiteral(".pdf"));
    plat::LayoutOutput::writePdf(doc, pdf);
    // `-layout` keeps words of one printed line together, and the final "-" sends the text to
    // standard output, where Saida() reads it.
    return Saida(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
  }
  // Returns the first printout made from that project, or null when there is none. The pointer
  // goes into impressos, so it is good only until another printout is added.
  const plat::LayoutDocument* impresso(const QString& arquivo) {
    for (const auto& [a, d] : impressos)
      if (a == arquivo) return &d;
    return nullptr;
  }

  QPointer<TFrmControleDePontuacao> controle;
  std::vector<std::pair<QString, plat::LayoutDocument>> impressos;
  QTemporaryDir pasta;
};

}  // namespace

TEST_F(UControleDePontuacaoTela, BuscaPorNomeCodigoOuTodosETicadoSoComRelacionamentoEmVigor) {
  EXPECT_EQ(controle->caption(), "Controle de Pontuação");
  // Lower-case text from the middle of a name finds the upper-case "BRUNO COSTA", so the search
  // neither depends on case nor on the start of the name.
  busca("costa");
  EXPECT_EQ(nomes(), QStringList({"BRUNO COSTA"}));
  // A text made of digits is taken as the customer code, so just customer 44 comes back.
  busca("44");
  EXPECT_EQ(nomes(), QStringList({"CARLA DIAS"}));
  ScriptedDialogs caixas;
  // Two answers are queued because two empty searches follow, one without the tick and one with
  // it, and each asks first.
  caixas.expect(DialogKind::Information, DialogResult::Yes).expect(DialogKind::Information, DialogResult::Yes);
  busca("");
  EXPECT_EQ(caixas.shown()[0].text, "Deseja buscar todos os clientes?");
  EXPECT_EQ(nomes().size(), 4);
  // The relationship that ended last month no longer counts as active.
  busca("", true);
  EXPECT_EQ(nomes(), QStringList({"ANA PAULA SOUZA", "DANIEL ALVES"}));
  // Each of the four names contains an A, so it is the tick alone that leaves out customers 43 and
  // 44 here.
  busca("a", true);
  EXPECT_EQ(nomes(), QStringList({"ANA PAULA SOUZA", "DANIEL ALVES"}));
}

TEST_F(UControleDePontuacaoTela, MenuDoClienteSegueORelacionamento) {
  const struct {
    int cliente;
    // Whether the balance, statement and redemption entries are expected to be enabled. Customer
    // 44 has true although the relationship has ended: having had one is enough to see its points.
    bool saldo;
  } casos[] = {{43, false}, {44, true}, {42, true}};
  for (const auto& c : casos) {
    naLista(c.cliente);
    // The entries are enabled or disabled by this handler, so it has to run again after each
    // change of the current customer.
    controle->OpcoesClientePopup();
    EXPECT_TRUE(controle->AtivarRelacionamento1->isEnabled());
    EXPECT_TRUE(controle->IrparaCadastrodoCliente1->isEnabled());
    EXPECT_EQ(controle->ConsultarPontuao1->isEnabled(), c.saldo) << c.cliente;
    EXPECT_EQ(controle->Extrato1->isEnabled(), c.saldo);
    EXPECT_EQ(controle->ResgatarPremiao1->isEnabled(), c.saldo);
  }
  // No name matches, so there is no current row and even the two entries open to any listed
  // customer are disabled.
  busca("NINGUEM");
  controle->OpcoesClientePopup();
  EXPECT_FALSE(controle->AtivarRelacionamento1->isEnabled());
  EXPECT_FALSE(controle->IrparaCadastrodoCliente1->isEnabled());
}

TEST_F(UControleDePontuacaoTela, PrimeiraAtivacaoPontuaEImprimeAEtiqueta) {
  // The rule has to exist before the activation. Its 100 is the balance customer 43 is checked for
  // at the end.
  regra(1, EventoAtivacao, 100, Hoje().addDays(30), 365);
  naLista(43);
  ScriptedDialogs caixas;
  // The No answers the first click and the Yes the second. The queue order has to follow the
  // clicks inside the dialog.
  caixas.expect(DialogKind::Information, DialogResult::No).expect(DialogKind::Information, DialogResult::Yes);
  {
    // trigger() does not return while the modal dialog is open, so the step that works the dialog
    // is queued first.
    ModalScript modais;
    modais.then<TFrmAtivarRelacionamento>([](TFrmAtivarRelacionamento* d) {
      EXPECT_EQ(d->btn_ativar->text(), "Ativar Relacionamento");
      EXPECT_FALSE(d->btn_imprimir->isEnabled());
      d->btn_ativarClick();  // No: nothing changes
      EXPECT_EQ(d->btn_ativar->text(), "Ativar Relacionamento");
      d->btn_ativarClick();
      EXPECT_EQ(d->btn_ativar->text(), "Reativar");
      // The expected date is literal text. It holds because Hoje() is 14/12/2026 in these tests,
      // and 365 days later is 14/12/2027.
      EXPECT_EQ(d->Pn_Relacionamento->text(), "O Relacionamento está ativado com validade até 14/12/2027");
      EXPECT_TRUE(d->btn_imprimir->isEnabled());
      EXPECT_TRUE(d->btn_ativar->isEnabled());  // exactly a year ahead: it may still be extended
    });
    controle->AtivarRelacionamento1->trigger();
  }
  EXPECT_EQ(caixas.shown()[0].text, "Tem certeza que deseja ativar o Relacionamento com Cliente até 14/12/2027?");
  EXPECT_EQ(PontosDisponiveis(banco(), 43), 100);
  // The control window's own list shows the new state after the dialog, without another search.
  EXPECT_EQ(controle->RelacionamentoAtivoAtual(), "S");
  // The activation prints the card label by itself, as the print button is not pressed. The click
  // answered with No printed nothing, hence exactly one.
  ASSERT_EQ(impressos.size(), 1u);
  EXPECT_EQ(impressos[0].first, "FrmAtivaRelacionamento.rav");
}

TEST_F(UControleDePontuacaoTela, RenovacaoAntesDoFimSemPontosEBloqueadaAlemDeUmAno) {
  regra(1, EventoAtivacao, 100, Hoje().addDays(30), 365);
  naLista(42);
  ScriptedDialogs caixas;
  caixas.expect(DialogKind::Information, DialogResult::Yes);
  {
    ModalScript modais;
    modais.then<TFrmAtivarRelacionamento>([](TFrmAtivarRelacionamento* d) {
      EXPECT_EQ(d->btn_ativar->text(), "Reativar");
      EXPECT_TRUE(d->btn_ativar->isEnabled());
      d->btn_ativarClick();
    });
    controle->AtivarRelacionamento1->trigger();
  }
  // The renewal is added to the current end date and not to today: 100 days left plus 365 gives
  // 465.
  EXPECT_EQ(controle->ValidadeAtual(), Hoje().addDays(465));
  // The rule from the start of the test would grant points on activation, but renewing before the
  // end adds no row.
  EXPECT_EQ(contagem("SELECT COUNT(*) FROM PONTCLIENTE"), 0);
  naLista(45);
  {
    ModalScript modais;
    // Customer 45 is 400 days ahead, past the one-year limit, so the button is disabled. At
    // exactly 365 days it is still enabled, as PrimeiraAtivacaoPontuaEImprimeAEtiqueta shows.
    modais.then<TFrmAtivarRelacionamento>([](TFrmAtivarRelacionamento* d) { EXPECT_FALSE(d->btn_ativar->isEnabled()); });
    controle->AtivarRelacionamento1->trigger();
  }
}

TEST_F(UControleDePontuacaoTela, SaldoEExtratoComTotais) {
  pontos(42, 30, Hoje().addDays(5));
  pontos(42, 70, Hoje().addDays(50));
  // These points expired yesterday. They must be missing from both the rows and the totals, which
  // leaves 30 + 70 = 100.
  pontos(42, 999, Hoje().addDays(-1));
  // The redemption is written straight to its table, so it takes nothing from the points above.
  // The redeemed total of 1500 is therefore independent of the 100 available.
  banco().execute("INSERT INTO PONTRECUPERADO (CDPONTRECUPERADO, DATA, PONTUACAO, CDPONTPREMIACAO, DESCRICAO, CDUSUARIO, "
                  "CDCLIENTE) VALUES (1, :D, 1500, 1, 'TV', 7, 42)",
                  {{"D", Hoje().addDays(-30)}});
  naLista(42);
  ModalScript modais;
  // Steps are used in the order they were queued, so the balance comes before the statement, just
  // as the two actions are triggered below.
  modais.then<TFrmSaldoPontuacao>([](TFrmSaldoPontuacao* d) {
    EXPECT_EQ(d->caption(), "Pontuação Adquirida");
    EXPECT_EQ(d->Tb_PontCliente.RecordCount(), 2);
    EXPECT_EQ(d->Tb_PontCliente.FieldByName("FALTA").AsInteger(), 30);  // earliest expiry first
    EXPECT_EQ(d->Lb_TotalDisponivel->text(), "100");
  });
  modais.then<TFrmExtratoPontuacao>([](TFrmExtratoPontuacao* d) {
    EXPECT_EQ(d->Tb_PontCliente.RecordCount(), 2);
    EXPECT_EQ(d->Tb_PontRecuperado.RecordCount(), 1);
    EXPECT_EQ(d->Lb_TotalDisponivel->text(), "100");
    // The total is shown with a dot between thousands, as 1500 becomes "1.500".
    EXPECT_EQ(d->Lb_TotalResgatado->text(), "1.500");
  });
  controle->ConsultarPontuao1->trigger();
  controle->Extrato1->trigger();
}

TEST_F(UControleDePontuacaoTela, ExtratoDeletaSoParaMasterESoPontosNaoResgatados) {
  // The key is kept because this lot, which expires first, is the one the redemption below draws
  // on: 30 less 20 leaves 10.
  const int usado = pontos(42, 30, Hoje().addDays(5));
  pontos(42, 70, Hoje().addDays(50));
  premio(1, "CANECA", 20, Hoje().addDays(5));
  // Redeems through the core function without any window. The rest of the test means nothing if
  // this fails, hence the fatal assertion.
  ASSERT_EQ(ResgataPremiacao(banco(), 42, 1).Situacao, TSituacaoResgate::Resgatado);
  naLista(42);
  // UsuarioMaster is a global, so it is set before the statement is opened: "N" leaves the delete
  // entry disabled and "S" enables it.
  UsuarioMaster = QStringLiteral("N");
  {
    ModalScript modais;
    modais.then<TFrmExtratoPontuacao>([](TFrmExtratoPontuacao* d) {
      // The trailing spaces belong to the caption and are compared too.
      EXPECT_EQ(d->DeletarPontuao1->text(), "Deletar Pontuação        ");
      EXPECT_FALSE(d->DeletarPontuao1->isEnabled());
    });
    controle->Extrato1->trigger();
  }
  UsuarioMaster = QStringLiteral("S");
  ScriptedDialogs caixas;
  // The first delete uses two boxes, the Yes and then the warning that refuses it. The last Yes
  // belongs to the second delete.
  caixas.expect(DialogKind::Information, DialogResult::Yes).expectWarning().expect(DialogKind::Information, DialogResult::Yes);
  {
    ModalScript modais;
    modais.then<TFrmExtratoPontuacao>([&](TFrmExtratoPontuacao* d) {
      EXPECT_TRUE(d->DeletarPontuao1->isEnabled());
      // The delete acts on the current row, so the partly used lot is made current first.
      ASSERT_TRUE(d->Tb_PontCliente.Locate("CDPONTCLIENTE", usado));
      d->DeletarPontuao1Click();
      EXPECT_EQ(d->Tb_PontCliente.RecordCount(), 2);
      // The last row is the untouched lot of 70. Deleting it leaves one row and the 10 points
      // remaining of the used lot.
      d->Tb_PontCliente.Last();
      d->DeletarPontuao1Click();
      EXPECT_EQ(d->Tb_PontCliente.RecordCount(), 1);
      EXPECT_EQ(d->Lb_TotalDisponivel->text(), "10");
    });
    controle->Extrato1->trigger();
  }
  EXPECT_EQ(caixas.shown()[0].text, "Tem certeza que deseja deletar esta pontuação?");
  EXPECT_EQ(caixas.shown()[1].text, MensagemPontuacaoResgatadaNaoApaga);
  EXPECT_EQ(falta(usado), 10);
}

TEST_F(UControleDePontuacaoTela, ResgateOfereceSoOQueOsPontosCobremEImprimeOComprovante) {
  // The three lots add up to 160 points, the figure the dialog has to show before redeeming.
  pontos(42, 30, Hoje().addDays(5));
  pontos(42, 50, Hoje().addDays(40));
  pontos(42, 80, Hoje().addDays(90));
  // Only CANECA can be offered: BICICLETA costs more than 160, BONÉ is marked "N", and the date of
  // CHAVEIRO passed yesterday.
  premio(1, "CANECA", 100, Hoje().addDays(10));
  premio(2, "BICICLETA", 500, Hoje().addDays(10));
  premio(3, "BONÉ", 10, Hoje().addDays(10), "N");
  premio(4, "CHAVEIRO", 5, Hoje().addDays(-1));
  naLista(42);
  ScriptedDialogs caixas;
  caixas.expect(DialogKind::Information, DialogResult::Yes).expectInformation();
  {
    ModalScript modais;
    modais.then<TFrmResgatarPremiacao>([](TFrmResgatarPremiacao* d) {
      EXPECT_EQ(d->Tb_PontPremiacao.RecordCount(), 1);
      EXPECT_EQ(d->Lb_PontuacaoDisponivel->text(), "160");
      EXPECT_EQ(d->Lb_PontuacaoAResgatar->text(), "100");
      d->btn_resgatarClick();
      EXPECT_EQ(d->Lb_PontuacaoDisponivel->text(), "60");
      // 160 less 100 leaves 60, which no longer covers CANECA, so the refreshed list is empty.
      EXPECT_TRUE(d->Tb_PontPremiacao.IsEmpty());
    });
    controle->ResgatarPremiao1->trigger();
  }
  EXPECT_EQ(caixas.shown()[0].text, "Tem certeza que deseja resgatar esta premiação?");
  EXPECT_EQ(caixas.last().text, "Premiação resgatada com sucesso!\r\rCANECA - 100");
  EXPECT_EQ(PontosResgatados(banco(), 42), 100);
  // The receipt is printed by the redemption itself, with no press of a print button.
  ASSERT_EQ(impressos.size(), 1u);
  EXPECT_EQ(impressos[0].first, "FrmResgateDePremiacao.rav");
  // A customer without available points is offered nothing.
  naLista(43);
  // One message and no question: with nothing to redeem the dialog refuses before it asks for
  // confirmation.
  caixas.expectInformation();
  {
    ModalScript modais;
    modais.then<TFrmResgatarPremiacao>([](TFrmResgatarPremiacao* d) {
      EXPECT_TRUE(d->Tb_PontPremiacao.IsEmpty());
      d->btn_resgatarClick();
    });
    controle->ResgatarPremiao1->trigger();
  }
  EXPECT_EQ(caixas.last().text, MensagemPontuacaoInsuficiente);
}

TEST_F(UControleDePontuacaoTela, ImprimirSemLinhasAvisa) {
  ScriptedDialogs caixas;
  caixas.expectInformation().expectInformation();
  // No search has been made yet, so the customer list is empty and the print is refused.
  controle->ImprimirClick();
  EXPECT_EQ(caixas.shown()[0].text, "Não é possível imprimir. Verifique os dados selecionados!");
  // OpcoesClientePopup() is not called here. It would disable the statement entry for customer 43,
  // and a disabled action ignores trigger().
  naLista(43);
  {
    ModalScript modais;
    modais.then<TFrmExtratoPontuacao>([](TFrmExtratoPontuacao* d) { d->ImprimirClick(); });
    controle->Extrato1->trigger();
  }
  EXPECT_EQ(caixas.last().text, MensagemNaoImprime);
  EXPECT_TRUE(impressos.empty());
}

TEST_F(UControleDePontuacaoTela, AsSeisImpressoesLidasDoPdf) {
  if (!TemFerramenta("pdftotext") || !TemFerramenta("pdftoppm") || !TemFerramenta("zbarimg"))
    GTEST_SKIP() << "pdftotext, pdftoppm (Debian package poppler-utils) and zbarimg (zbar-tools) are needed";
  pontos(42, 30, Hoje().addDays(5));
  pontos(42, 80, Hoje().addDays(90));
  premio(1, "CANECA TERMICA", 100, Hoje().addDays(10));
  naLista(42);
  // The first of the six printouts, the customer list, comes from the control window and needs no
  // dialog step.
  controle->ImprimirClick();
  ScriptedDialogs caixas;
  // Both boxes belong to the redemption at the end, its question and its success message. The
  // other prints show none.
  caixas.expect(DialogKind::Information, DialogResult::Yes).expectInformation();
  ModalScript modais;
  // The queued steps have to stay in the same order as the four actions triggered below.
  modais.then<TFrmAtivarRelacionamento>([](TFrmAtivarRelacionamento* d) { d->btn_imprimirClick(); });
  modais.then<TFrmSaldoPontuacao>([](TFrmSaldoPontuacao* d) { d->ImprimirClick(); });
  modais.then<TFrmExtratoPontuacao>([](TFrmExtratoPontuacao* d) { d->ImprimirClick(); });
  modais.then<TFrmResgatarPremiacao>([](TFrmResgatarPremiacao* d) {
    // The prize list is printed before redeeming, while the balance is 110. Afterwards 10 points
    // remain, the prize of 100 drops out and there would be nothing to print. The redemption then
    // prints the receipt, the sixth document.
    d->ImprimirClick();
    d->btn_resgatarClick();
  });
  controle->AtivarRelacionamento1->trigger();
  controle->ConsultarPontuao1->trigger();
  controle->Extrato1->trigger();
  controle->ResgatarPremiao1->trigger();
  const struct {
    const char* arquivo;
    // Texts that must appear in the PDF. The dates come from Hoje() = 14/12/2026: 24/03/2027 is
    // 100 days on, 19/12/2026 is 5 and 14/03/2027 is 90. The 110 is 30 + 80.
    QStringList textos;
  } casos[] = {
      {"FrmControleDePontuacao.rav", {"CONTROLE DE PONTUAÇÃO DO CLIENTE", "ANA PAULA SOUZA", "529.982.247-25", "24/03/2027"}},
      {"FrmAtivaRelacionamento.rav", {"ANA PAULA SOUZA", "0000000000042"}},
      {"FrmSaldoPontuacao.rav", {"ANA PAULA SOUZA", "PONTOS DE 30", "19/12/2026", "TOTAL DE PONTOS DISPONÍVEIS: 110"}},
      {"FrmExtratoPontuacao.rav", {"ANA PAULA SOUZA", "PONTOS DE 80", "14/03/2027", "TOTAL DE PONTOS DISPONÍVEIS: 110"}},
      {"FrmResgatarPremiacao.rav", {"CANECA TERMICA", "100", "PONTUAÇÃO DISPONÍVEL: 110"}},
      {"FrmResgateDePremiacao.rav",
       {"ANA PAULA SOUZA", "PREMIAÇÃO: CANECA TERMICA", "PONTUAÇÃO RESGATADA: 100", "DATA DO RESGATE: 14/12/2026"}},
  };
  for (const auto& c : casos) {
    const plat::LayoutDocument* doc = impresso(QString::fromLatin1(c.arquivo));
    // The document is dereferenced next, so a missing printout has to end the test here.
    ASSERT_NE(doc, nullptr) << c.arquivo;
    const QString texto = textoDoPdf(*doc, QString::fromLatin1(c.arquivo));
    for (const QString& t : c.textos) EXPECT_TRUE(texto.contains(t)) << c.arquivo << ": " << t.toStdString() << "\n" << texto.toStdString();
  }
  // The card label's bar code carries the code zero-padded to 13 digits.
  const QString pdf = pasta.filePath(QStringLiteral("FrmAtivaRelacionamento.rav.pdf"));
  // Given without an extension because pdftoppm adds ".png" itself. With `-singlefile` it adds no
  // page number, so the name read below is known.
  const QString png = pasta.filePath(QStringLiteral("etiqueta"));
  Saida(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("300"), QStringLiteral("-png"),
                                     QStringLiteral("-singlefile"), pdf, png});
  EXPECT_EQ(Saida(QStringLiteral("zbarimg"), {QStringLiteral("--quiet"), png + QStringLiteral(".png")}).trimmed(),
            "CODE-128:0000000000042");
}

// ---- The menu opens every window of the programme ---------------------------------------------------

namespace {

// Opens no window of its own. UControleDePontuacaoTela registers a control window in SetUp, which
// would already be there when the menu is asked to open one.
class UControleDePontuacaoMenu : public fidelidade_teste::TTesteDeFidelidade {};

}  // namespace

TEST_F(UControleDePontuacaoMenu, CadaEntradaAbreSuaJanela) {
  principal->show();
  const struct {
    const char* item;
    const char* classe;
  } entradas[] = {{"Cadastro_Cliente_FormaPontuacao", "TFrmCadFormaPontuacao"},
                  {"Cadastro_Cliente_Premiacao", "TFrmCadPremiacao"},
                  {"Movimentacoes_Cliente_ControlePontuacaoCliente", "TFrmControleDePontuacao"},
                  {"Relatorios_Cliente_Aniversariantes", "TFrmLembreteAniversario"},
                  {"Relatorios_Cliente_Lembretes", "TFrmCadLembreteCliente"}};
  for (const auto& e : entradas) {
    const QString classe = QString::fromLatin1(e.classe);
    // Checked before the menu is used, so an unregistered class is told apart from a menu entry
    // that opens nothing.
    ASSERT_TRUE(FormularioDisponivel(classe)) << e.classe;
    principal->ExecutaMenu(QString::fromLatin1(e.item));
    QWidget* janela = Formulario(classe);
    ASSERT_NE(janela, nullptr) << e.item;
    EXPECT_TRUE(janela->isVisible()) << e.item;
    janela->close();
    // close() only schedules the deletion. Without this flush the factory could still find the
    // window and the check below would fail.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(Formulario(classe), nullptr) << e.item;
  }
}

TEST_F(UControleDePontuacaoTela, IrParaOCadastroDoClienteMostraOClienteAtual) {
  principal->show();
  naLista(44);
  controle->IrparaCadastrodoCliente1Click();
  auto* cadastro = Formulario<TFrmCadCliente>(QStringLiteral("TFrmCadCliente"));
  ASSERT_NE(cadastro, nullptr);
  // The register opens already searched: the name is in its search box and customer 44 is the
  // current row.
  EXPECT_EQ(cadastro->Edit_NOME_busca->text(), "CARLA DIAS");
  EXPECT_EQ(cadastro->Tb_Cliente.FieldByName("CDCLIENTE").AsInteger(), 44);
  cadastro->close();
}
