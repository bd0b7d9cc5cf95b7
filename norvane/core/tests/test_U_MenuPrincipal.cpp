// The main menu: its items (names, captions, Tags, shortcuts) and the commands opening registered
// windows in their patterns, with the box for a window this version does not have.
#include <gtest/gtest.h>

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSet>
#include <QTabWidget>

#include "PrincipalDeTeste.h"
#include "norvane/core/U_FabricaFormularios.h"
#include "norvane/core/U_Globais.h"
#include "norvane/core/U_MenuPrincipal.h"
#include "norvane/core/U_RotinasCadastro.h"
#include "norvane/core/USplash.h"
#include "platform/ui/testing/ModalScript.h"

namespace {

using teste::TFormularioFalso;
using teste::TesteComPrincipal;

// ---- The menu as built ----------------------------------------------------------------------------

TEST(TabelaDoMenu, NomesUnicosEJanelasConhecidas) {
  // One set serves both loops, so a submenu and a command can't share a name either. ItemDeMenu
  // looks up both kinds by name, and a duplicate would make that lookup ambiguous.
  QSet<QString> nomes;
  for (const TSubmenu& s : SubmenusDoMenuPrincipal()) {
    EXPECT_FALSE(nomes.contains(QString::fromLatin1(s.Nome))) << s.Nome;
    nomes.insert(QString::fromLatin1(s.Nome));
  }
  for (const TComandoMenu& c : ComandosDoMenuPrincipal()) {
    EXPECT_FALSE(nomes.contains(QString::fromLatin1(c.Item))) << c.Item;
    nomes.insert(QString::fromLatin1(c.Item));
    // A command that opens a window in some pattern has to name a class with the leading T. Only
    // commands of mode Nenhum, which open nothing through the table, may leave it out.
    EXPECT_TRUE(c.Modo == TModoAbertura::Nenhum || QString::fromLatin1(c.Classe).startsWith('T')) << c.Item;
    // Mode D needs a method to call on the new document. The TFrmOrcamento classes are exempt: the
    // quote command chooses between AdicionarClick and AlterarClick at run time, as
    // OrcamentoNovoDoPainel shows.
    EXPECT_TRUE(c.Modo != TModoAbertura::D || *c.Metodo || QString::fromLatin1(c.Classe).startsWith(QLatin1String("TFrmOrcamento")))
        << c.Item;
  }
  // The std::string on the right makes this a comparison of text. Two plain character pointers
  // would be compared by address.
  EXPECT_EQ(ComandoDoMenu(QStringLiteral("Pre_Venda"))->Classe, std::string("TFrmPedidoVenda"));
  EXPECT_EQ(ComandoDoMenu(QStringLiteral("Nada")), nullptr);
}

// Fixture for the menu commands. A test registers fake windows under the real class names, runs a
// command through its menu item or its Click method, and then reads three traces: the calls the
// fakes noted in Chamadas, the boxes caught by dialogos, and the counters of the main window.
// Those counters hold the next number to give out, so 1 means that none has been spent.
class Menu : public TesteComPrincipal {
 protected:
  void SetUp() override {
    TesteComPrincipal::SetUp();
    Inicia();
    // Sales commands refuse a user without an employee (0), so each test starts with one. Tests of
    // the refusal set it back to 0 themselves.
    CdFuncLogado = 1;
  }
  QAction* Item(const char* nome) { return principal->ItemDeMenu(QString::fromLatin1(nome)); }
  // The entries of the window list as "caption #Tag", for instance "Manutenção de Clientes #1".
  // The number is the one the window got when it was opened, so a test can tell two windows with
  // the same caption apart.
  QStringList Itens() {
    QStringList out;
    for (QAction* a : principal->ItensJanela()) out << QStringLiteral("%1 #%2").arg(a->text()).arg(a->property("Tag").toInt());
    return out;
  }
  // Counts the child windows that are not hidden. A hidden subwindow stays in subWindowList, so
  // the size of that list would be too high.
  int Filhas() {
    int n = 0;
    for (QMdiSubWindow* s : principal->AreaJanelas()->subWindowList())
      if (!s->isHidden()) ++n;
    return n;
  }
};

TEST_F(Menu, MenusDoTopoNaOrdem) {
  QStringList captions;
  for (QAction* a : principal->MainMenu1->actions()) captions << a->text();
  // The comparison covers order as well as text. The ampersand in the last caption is the mnemonic
  // mark, which QAction keeps in its text.
  EXPECT_EQ(captions, QStringList({"Cadastros", "Vendas", "Movimentações", "Listagens", "Relatórios", "Configurações",
                                   "Acesso", "&Janela"}));
  for (const char* nome : {"Cadastros", "Vendas", "Movimentacoes", "Listagens", "Relatorios", "Configuracoes", "Controle_Acesso"})
    EXPECT_EQ(Item(nome)->property("Tag").toInt(), 1) << nome;
  EXPECT_EQ(Item("Janelas1")->property("Tag").toInt(), 0);
}

// Holds the built menu against its own table, row by row, so a new command is covered as soon as
// it has a row. The fixed checks after the loop pin values that a wrong table would otherwise
// confirm by itself.
TEST_F(Menu, CadaComandoComNomeCaptionTagEAtalho) {
  for (const TComandoMenu& c : ComandosDoMenuPrincipal()) {
    QAction* a = Item(c.Item);
    // Stops the test here, because the lines below use the pointer.
    ASSERT_NE(a, nullptr) << c.Item;
    EXPECT_EQ(a->objectName(), QString::fromLatin1(c.Item));
    EXPECT_EQ(a->text(), QString::fromUtf8(c.Caption)) << c.Item;
    EXPECT_EQ(a->property("Tag").toInt(), c.Tag) << c.Item;
    // A command without a shortcut has an empty text in the table. That gives an empty
    // QKeySequence, which equals that of an action that never got one.
    EXPECT_EQ(a->shortcut(), QKeySequence(QString::fromLatin1(c.Atalho))) << c.Item;
  }
  // Some of the Part's shortcuts and submenus.
  EXPECT_EQ(Item("Pre_Vendas_em_Aberto")->shortcut(), QKeySequence(Qt::Key_F1));
  EXPECT_EQ(Item("Pre_Venda")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_F1));
  EXPECT_EQ(Item("Cheques_da_Ordem_Servico")->shortcut(), QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_X));
  EXPECT_EQ(Item("Orcamento")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_F3));
  EXPECT_TRUE(Item("OrcamentoOS")->shortcut().isEmpty());
  // The item exists and can be found by name, but it is hidden. The flag belongs to the action
  // itself, so it can be read without showing the main window.
  EXPECT_FALSE(Item("Movimentacao_Financeira_Extrato_Ana")->isVisible());
  QMenu* fatura = Item("Movimentacoes_Cliente_Fatura_Duplicata")->menu();
  ASSERT_TRUE(fatura);
  EXPECT_EQ(fatura->title(), QStringLiteral("Fatura / Duplicata"));
  // A nested submenu appears among its parent's actions as its menuAction, not as the QMenu
  // itself.
  EXPECT_TRUE(Item("Movimentacoes_Cliente")->menu()->actions().contains(fatura->menuAction()));
  EXPECT_EQ(fatura->actions().first(), Item("Movimentacao_Cliente_Fatura_Duplicata_Criar_Fatura"));
  EXPECT_EQ(Item("Movimentacoes_Cliente")->menu()->actions().first(), Item("Movimentacao_Cliente_Recebimento"));
}

TEST_F(Menu, JanelaQueNaoExisteNestaVersao) {
  // Takes both classes out of the registry, so the test doesn't depend on whether the real windows
  // have been registered in the test program.
  RemoveRegistroFormulario(QStringLiteral("TFrmCadCliente"));
  RemoveRegistroFormulario(QStringLiteral("TFrmPedidoVenda"));
  // The answer has to be arranged before the command runs, since the box opens inside trigger.
  dialogos->expectInformation();
  Item("Cadastro_de_Clientes")->trigger();
  EXPECT_EQ(dialogos->count(), 1);
  EXPECT_EQ(dialogos->last().text, QStringLiteral("Esta janela não está disponível nesta versão do Norvane ERP."));
  EXPECT_EQ(Filhas(), 0);
  EXPECT_EQ(principal->ContJanelas, 1);
  // A sales document of this version neither: no window, no numbers spent.
  dialogos->expectInformation();
  principal->Pre_VendaClick();
  // A class that isn't registered is found out before a number is taken. A sale refused after that
  // point does spend its number, as UsuarioSemFuncionarioNaoVende shows.
  EXPECT_EQ(principal->ContPedidos, 1);
}

TEST_F(Menu, JanelaListadaCriadaUmaVez) {
  teste::RegistraFalso(QStringLiteral("TFrmCadCliente"), QStringLiteral("Manutenção de Clientes"));
  principal->Cadastro_de_ClientesClick();
  auto* f = Formulario<TFormularioFalso>(QStringLiteral("TFrmCadCliente"));
  ASSERT_TRUE(f);
  EXPECT_EQ(f->tag(), 1);
  EXPECT_FALSE(f->isHidden());
  EXPECT_TRUE(f->isMdiChild());
  EXPECT_EQ(Itens(), QStringList({QStringLiteral("Manutenção de Clientes #1")}));
  // The same command again, now through the menu item: it must find the open window and leave the
  // counter at 2.
  Item("Cadastro_de_Clientes")->trigger();
  EXPECT_EQ(Formulario(QStringLiteral("TFrmCadCliente")), f);
  EXPECT_EQ(principal->ContJanelas, 2);
  // Closed, its variable empties; the next command makes a new one with a new number.
  f->close();
  // The closed window goes away only when pending events are processed. Until then Formulario
  // could still return it, and f must not be used afterwards.
  teste::Processa();
  EXPECT_FALSE(Formulario(QStringLiteral("TFrmCadCliente")));
  principal->Cadastro_de_ClientesClick();
  // Numbers are not reused: the first window had 1 and is gone, yet the new one gets 2.
  EXPECT_EQ(Formulario<TFormularioFalso>(QStringLiteral("TFrmCadCliente"))->tag(), 2);
}

// One command for each of four opening patterns. They differ in whether the window takes a number,
// enters the window list and blocks until it is closed.
TEST_F(Menu, ListadaModalJanelaDialogoEPainel) {
  teste::RegistraFalso(QStringLiteral("TFrmChama_GeraPedido"), QStringLiteral("Geração de Pedidos"));
  teste::RegistraFalso(QStringLiteral("TFrmCadAgenda"), QStringLiteral("Agenda"));
  teste::RegistraFalso(QStringLiteral("TFrmAbreCaixa"), QStringLiteral("Caixa"));
  teste::RegistraFalso(QStringLiteral("TFrmPainelPedido"), QStringLiteral("Pedidos em Aberto"));
  plat::test::ModalScript modais;
  QStringList vistas;
  // Each handler serves one modal window, in the order queued. Both must be in place before the
  // commands run, because trigger doesn't return while its modal window is open.
  modais.then<TFormularioFalso>([&](TFormularioFalso* f) { vistas << QStringLiteral("%1 #%2").arg(f->Classe).arg(f->tag()); });
  modais.then<TFormularioFalso>([&](TFormularioFalso* f) { vistas << QStringLiteral("%1 #%2").arg(f->Classe).arg(f->tag()); });
  Item("Movimentacao_Estoque_Gerar_Lista_para_Pedidos")->trigger();  // LM: numbered, listed, modal
  Item("Abertura_Fechamento_Diario")->trigger();                     // M: modal only
  EXPECT_EQ(vistas, QStringList({QStringLiteral("TFrmChama_GeraPedido #1"), QStringLiteral("TFrmAbreCaixa #0")}));
  principal->Agenda_TelefonicaClick();  // W: shown, not listed
  auto* agenda = Formulario<TFormularioFalso>(QStringLiteral("TFrmCadAgenda"));
  ASSERT_TRUE(agenda);
  EXPECT_EQ(agenda->tag(), 0);
  EXPECT_FALSE(agenda->isHidden());
  principal->Pre_Vendas_em_AbertoClick();  // P: shown in normal size
  auto* painel = Formulario<TFormularioFalso>(QStringLiteral("TFrmPainelPedido"));
  ASSERT_TRUE(painel);
  // Minimized on purpose, so that the second command has something to restore.
  painel->mdiFrame()->showMinimized();
  principal->Pre_Vendas_em_AbertoClick();
  EXPECT_FALSE(painel->mdiFrame()->isMinimized());
  // Four windows were opened, but only the LM one took a number, moving the counter from 1 to 2.
  EXPECT_EQ(principal->ContJanelas, 2);
}

TEST_F(Menu, PreVendaDuasVezesDuasJanelasNumeradasSemItem) {
  teste::RegistraFalso(QStringLiteral("TFrmPedidoVenda"), QStringLiteral("Pedido"));
  principal->show();
  CdFuncLogado = 1;
  // Works out the state of the shortcut panel with the main window visible and an employee logged
  // in, before any document is open. The last check then finds the panel hidden with two documents
  // open.
  principal->AvaliaPainelAtalhos();
  principal->Pre_VendaClick();
  // Formulario returns the latest window of the class, so the first must be fetched before the
  // second is opened. QPointer turns null if its window is destroyed, which lets the ASSERT below
  // prove that both are still alive.
  QPointer<TFormularioFalso> primeiro = Formulario<TFormularioFalso>(QStringLiteral("TFrmPedidoVenda"));
  principal->Pre_VendaClick();
  QPointer<TFormularioFalso> segundo = Formulario<TFormularioFalso>(QStringLiteral("TFrmPedidoVenda"));
  ASSERT_TRUE(primeiro && segundo);
  EXPECT_NE(primeiro, segundo);
  EXPECT_EQ(primeiro->tag(), 1);
  EXPECT_EQ(segundo->tag(), 2);
  EXPECT_EQ(principal->ContPedidos, 3);
  EXPECT_EQ(principal->ContJanelas, 3);
  // Sales documents take window numbers (ContJanelas went from 1 to 3) but get no entry in the
  // window list.
  EXPECT_TRUE(Itens().isEmpty());
  EXPECT_EQ(TFormularioFalso::Chamadas,
            QStringList({QStringLiteral("TFrmPedidoVenda.AbrePedidoVenda"), QStringLiteral("TFrmPedidoVenda.AbrePedidoVenda")}));
  EXPECT_TRUE(principal->Painel_Atalhos->isHidden());
}

TEST_F(Menu, UsuarioSemFuncionarioNaoVende) {
  teste::RegistraFalso(QStringLiteral("TFrmOrdemServico"));
  CdFuncLogado = 0;
  dialogos->expectError();
  principal->Ordem_de_ServicoClick();
  EXPECT_EQ(dialogos->last().text, QStringLiteral("Este usuário não está habilitado a acessar vendas!"));
  teste::Processa();
  EXPECT_FALSE(Formulario(QStringLiteral("TFrmOrdemServico")));
  // The refusal comes after the numbers are taken, so both counters move from 1 to 2 although no
  // window remains.
  EXPECT_EQ(principal->ContOS, 2);
  EXPECT_EQ(principal->ContJanelas, 2);
  EXPECT_TRUE(TFormularioFalso::Chamadas.isEmpty());
  // "Cheques do Pedido" does not ask for an employee.
  teste::RegistraFalso(QStringLiteral("TFrmPedidoVenda"));
  Item("Cheques_do_Pedido")->trigger();
  EXPECT_EQ(TFormularioFalso::Chamadas, QStringList({QStringLiteral("TFrmPedidoVenda.ModoChequesPedido")}));
}

TEST_F(Menu, DocumentoQueSeRecusaAoCriarNaoMostraMensagemDoMenu) {
  teste::RegistraFalso(QStringLiteral("TFrmPedidoVenda"));
  TFormularioFalso::TagNaCriacao = -1;  // no cash day open: the window said so itself
  // With no employee the menu would normally show its error box. None may appear here, so the Tag
  // of -1 set at creation has to be noticed before the employee is checked; otherwise the user
  // would get a second message.
  CdFuncLogado = 0;
  principal->Pre_VendaClick();
  EXPECT_EQ(dialogos->count(), 0);
  EXPECT_EQ(principal->ContPedidos, 2);
}

TEST_F(Menu, SaltoParaUmPedidoEncerrado) {
  teste::RegistraFalso(QStringLiteral("TFrmPedidoVenda"));
  // The jump drives the window as a user would: switch to the closed orders, type the number,
  // double-click the grid row. The order matters, and the list below checks it.
  AbrePedidoEncerrado(123);
  EXPECT_EQ(TFormularioFalso::Chamadas,
            QStringList({QStringLiteral("TFrmPedidoVenda.ModoEncerrados"),
                         QStringLiteral("TFrmPedidoVenda.Edit_numeroKeyPress(123)"),
                         QStringLiteral("TFrmPedidoVenda.gridPedidoVendasDblClick")}));
  EXPECT_TRUE(FrmSplash.isNull());
  // A window that closes at once ends the jump there.
  TFormularioFalso::Chamadas.clear();
  TFormularioFalso::TagNaCriacao = -1;
  AbrePedidoEncerrado(124);
  EXPECT_FALSE(TFormularioFalso::Chamadas.contains(QStringLiteral("TFrmPedidoVenda.Edit_numeroKeyPress(124)")));
  // The splash has to go on the early exit too, or it would stay on the screen after a jump that
  // was cut short.
  EXPECT_TRUE(FrmSplash.isNull());
}

TEST_F(Menu, LoginDoVendedorFechadoSemLogin) {
  Banco().execute("UPDATE CONFIGURACAO SET SOLICITA_SENHA_VENDAS = 'S'");
  // The UPDATE went straight to the database, past the open dataset. Closing and reopening it
  // makes the new setting visible to the command.
  principal->Tb_Configuracao.Close();
  principal->Tb_Configuracao.Open();
  teste::RegistraFalso(QStringLiteral("TFrmPedidoVenda"));
  teste::RegistraFalso(QStringLiteral("TFrm_LoginVendedor"));
  plat::test::ModalScript modais;
  int tagDuranteOLogin = 0;
  modais.then([&](QWidget* login) {
    // The login window learns which document it serves from the dynamic property FormDestino. The
    // result is written into that document's Tag: -2 while the login is pending, -1 when it was
    // closed without one.
    auto* doc = qobject_cast<QWidget*>(login->property("FormDestino").value<QObject*>());
    tagDuranteOLogin = TagDoFormulario(doc);
    DefineTagDoFormulario(doc, -1);  // closed without a login
  });
  principal->Pre_VendaClick();
  EXPECT_EQ(tagDuranteOLogin, -2);
  EXPECT_EQ(dialogos->count(), 0);
  teste::Processa();
  EXPECT_FALSE(Formulario(QStringLiteral("TFrmPedidoVenda")));
  // A sale given up at the login has still spent its numbers, like one refused for lack of an
  // employee.
  EXPECT_EQ(principal->ContPedidos, 2);
  EXPECT_EQ(principal->ContJanelas, 2);
}

TEST_F(Menu, VendaRapidaEListada) {
  teste::RegistraFalso(QStringLiteral("TFrmFastVenda"), QStringLiteral("Pré-Venda Rápida"));
  Item("Pre_Venda_Rapida")->trigger();
  // Unlike the normal Pre_Venda, which also takes a number, the quick sale does appear in the
  // window list.
  EXPECT_EQ(Itens(), QStringList({QStringLiteral("Pré-Venda Rápida #1")}));
  EXPECT_EQ(TFormularioFalso::Chamadas, QStringList({QStringLiteral("TFrmFastVenda.AbreVendaRapida")}));
}

TEST_F(Menu, OrcamentoNovoDoPainel) {
  Banco().execute("INSERT INTO ORCAMENTO (CDORCAMENTO, NOMECLIENTE) VALUES (7, 'MARIA')");
  // The callback prepares each fake as it is created. The quote command opens Tb_Orcamento on the
  // new window, which needs a connection by then.
  teste::RegistraFalso(QStringLiteral("TFrmOrcamento"), QStringLiteral("Orçamento"),
                       [this](TFormularioFalso* f) { f->Tb_Orcamento.SetConnection(&principal->DB_Norvane); });
  // This flag asks for a new quote and is used up by one command. If it stayed on, the next
  // command would add a quote again instead of opening number 7.
  NovoOrcamentoPainel = true;
  principal->OrcamentoClick();
  auto* f = Formulario<TFormularioFalso>(QStringLiteral("TFrmOrcamento"));
  ASSERT_TRUE(f);
  auto* abas = f->findChild<QTabWidget*>();
  EXPECT_FALSE(abas->isTabVisible(0));
  // The trailing blanks belong to the caption and are compared too.
  EXPECT_EQ(abas->tabText(1), QStringLiteral("Orçamentos    "));
  EXPECT_TRUE(f->Tb_Orcamento.Active());
  EXPECT_TRUE(f->Tb_Orcamento.IsEmpty());  // PainelOrcamentoAberto 0: no quote of that number
  EXPECT_EQ(TFormularioFalso::Chamadas, QStringList({QStringLiteral("TFrmOrcamento.AdicionarClick")}));
  EXPECT_FALSE(NovoOrcamentoPainel);
  // A quote of the panel: opened on its row and altered.
  PainelOrcamentoAberto = 7;
  principal->OrcamentoClick();
  auto* g = Formulario<TFormularioFalso>(QStringLiteral("TFrmOrcamento"));
  // Quotes get a window for each command, so f stays open beside g and ContOrcamentos goes from 1
  // to 3.
  EXPECT_NE(g, f);
  EXPECT_EQ(g->Tb_Orcamento.FieldByName(QStringLiteral("NOMECLIENTE")).AsString(), QStringLiteral("MARIA"));
  EXPECT_EQ(TFormularioFalso::Chamadas.last(), QStringLiteral("TFrmOrcamento.AlterarClick"));
  EXPECT_EQ(principal->ContOrcamentos, 3);
}

TEST_F(Menu, DevolucaoComAJanelaAberta) {
  teste::RegistraFalso(QStringLiteral("TFrmDevolucao"), QStringLiteral("Devolução"));
  Item("Devolucao_Parcial_de_Pedido")->trigger();
  auto* f = Formulario<TFormularioFalso>(QStringLiteral("TFrmDevolucao"));
  ASSERT_TRUE(f);
  EXPECT_EQ(TipoDevolucao, QStringLiteral("parcial"));
  EXPECT_EQ(f->BT_INSERIR->text(), QStringLiteral("Escolher Itens de Pedido"));
  EXPECT_EQ(f->tag(), 1);
  // The other return command reuses the open window: TipoDevolucao changes to total and
  // InserirClick runs a second time, but the Tag stays 1 and the list keeps its single entry.
  Item("Devolucao_Total_de_Pedido")->trigger();
  EXPECT_EQ(Formulario(QStringLiteral("TFrmDevolucao")), f);
  EXPECT_EQ(f->tag(), 1);
  EXPECT_EQ(TipoDevolucao, QStringLiteral("total"));
  EXPECT_EQ(Itens(), QStringList({QStringLiteral("Devolução #1")}));
  EXPECT_EQ(TFormularioFalso::Chamadas,
            QStringList({QStringLiteral("TFrmDevolucao.InserirClick"), QStringLiteral("TFrmDevolucao.InserirClick")}));
}

TEST_F(Menu, NotaFiscalZovere) {
  teste::RegistraFalso(QStringLiteral("TFrmNotaFiscalEditavel"), QStringLiteral("Nota Fiscal"));
  // Queues the text for the number prompt. It reaches CriaNota as the first argument, 1234; an
  // empty answer arrives there as 0.
  dialogos->type(QStringLiteral("1234"));
  Item("Nota_Fiscal_QUOLT")->trigger();
  EXPECT_EQ(dialogos->last().caption, QStringLiteral("Numero Nota"));
  EXPECT_EQ(dialogos->last().text, QStringLiteral("Digite o Nº da Nota, ou deixe vazio para uma criar uma Nova Nota Fiscal"));
  auto* nota = Formulario<TFormularioFalso>(QStringLiteral("TFrmNotaFiscalEditavel"));
  ASSERT_TRUE(nota);
  EXPECT_EQ(TFormularioFalso::Chamadas, QStringList({QStringLiteral("TFrmNotaFiscalEditavel.CriaNota(1234,0,M)")}));
  EXPECT_EQ(ModoNotaDoMenu, 1);
  EXPECT_EQ(ModoNotaEditavel, 1);
  EXPECT_EQ(ModoNotaCupons, 0);
  EXPECT_TRUE(nota->mdiFrame()->isMaximized());
  EXPECT_EQ(Itens(), QStringList({QStringLiteral("Nota Fiscal #1")}));
  // An open invoice window is only shown again.
  Item("Nota_Fiscal_de_Cupons")->trigger();
  EXPECT_EQ(TFormularioFalso::Chamadas.size(), 1);
  // The coupon command ran, yet its mode was not set: with an invoice window open, the modes stay
  // those it was opened with.
  EXPECT_EQ(ModoNotaCupons, 0);
}

TEST_F(Menu, NotaFiscalComNumeroQueNaoEInteiro) {
  teste::RegistraFalso(QStringLiteral("TFrmNotaFiscalEditavel"));
  dialogos->type(QStringLiteral("12a"));
  // ExecutaMenu is called directly so that the exception reaches the test. Through trigger it
  // would have to pass through Qt's signal delivery, which doesn't support exceptions.
  EXPECT_THROW(principal->ExecutaMenu(QStringLiteral("Nota_Fiscal_QUOLT")), std::runtime_error);
  teste::Processa();
  EXPECT_FALSE(Formulario(QStringLiteral("TFrmNotaFiscalEditavel")));
  // Empty: a new invoice.
  dialogos->type(QString());
  principal->ExecutaMenu(QStringLiteral("Nota_Fiscal_QUOLT"));
  EXPECT_EQ(TFormularioFalso::Chamadas, QStringList({QStringLiteral("TFrmNotaFiscalEditavel.CriaNota(0,0,M)")}));
}

TEST_F(Menu, NotasDoMenuEManutencao) {
  teste::RegistraFalso(QStringLiteral("TFrmNotaFiscalEditavel"));
  Item("Nota_Fiscal_de_Cupons")->trigger();
  EXPECT_EQ(TFormularioFalso::Chamadas, QStringList({QStringLiteral("TFrmNotaFiscalEditavel.CriaNota(0,0,E)")}));
  EXPECT_EQ(ModoNotaCupons, 1);
  EXPECT_EQ(ModoNotaEditavel, 0);
  // An open invoice window would only be shown again, so it has to be closed and its events
  // processed before the next command can open one in another mode.
  Formulario(QStringLiteral("TFrmNotaFiscalEditavel"))->close();
  teste::Processa();
  Item("Edita_Cancela_Nota_Fiscal")->trigger();
  EXPECT_EQ(ModoManutencaoNota, 1);
  EXPECT_EQ(ModoNotaEditavel, 1);
  // The one call is still the CriaNota of the coupon command above, since Chamadas was not
  // cleared.
  EXPECT_EQ(TFormularioFalso::Chamadas.size(), 1);  // no new invoice record
}

TEST_F(Menu, ComandosProprios) {
  plat::test::ModalScript modais;
  // Consulta de Produtos: the picker modally with the consultation mode on.
  teste::RegistraFalso(QStringLiteral("TFrmEscolheProduto"));
  int modoDurante = -1;
  // The mode is read while the picker is open, because the command sets it back to 0 before it
  // returns.
  modais.then([&](QWidget*) { modoDurante = ModoConsultaProduto; });
  principal->Consulta_de_ProdutosClick();
  EXPECT_EQ(modoDurante, 1);
  EXPECT_EQ(ModoConsultaProduto, 0);
  // Reimpressão de Pedido: refused without an employee.
  teste::RegistraFalso(QStringLiteral("TFrmReimpressaoPedidoVenda"));
  CdFuncLogado = 0;
  dialogos->expectError();
  Item("Impressao_de_Pedidos")->trigger();
  teste::Processa();
  EXPECT_FALSE(Formulario(QStringLiteral("TFrmReimpressaoPedidoVenda")));
  CdFuncLogado = 1;
  Item("Impressao_de_Pedidos")->trigger();
  EXPECT_FALSE(Formulario(QStringLiteral("TFrmReimpressaoPedidoVenda"))->isHidden());
  EXPECT_EQ(TagDoFormulario(Formulario(QStringLiteral("TFrmReimpressaoPedidoVenda"))), 0);
}

TEST_F(Menu, CriarFaturaQuoltComAFaturaAberta) {
  teste::RegistraFalso(QStringLiteral("TFrmMontagemNotas"), QStringLiteral("Faturamento"));
  Item("Movimentacao_Cliente_Fatura_Duplicata_Criar_Fatura")->trigger();
  auto* f = Formulario<TFormularioFalso>(QStringLiteral("TFrmMontagemNotas"));
  ASSERT_TRUE(f);
  EXPECT_EQ(FaturaEstoqueMedio, 0);
  EXPECT_TRUE(f->mdiFrame()->isMaximized());
  Item("Movimentacao_Cliente_Fatura_Dpl_Criar_Fat_QUOLT")->trigger();
  EXPECT_EQ(Formulario(QStringLiteral("TFrmMontagemNotas")), f);
  // The second command finds the invoice window open and leaves the flag as it was.
  EXPECT_EQ(FaturaEstoqueMedio, 0);
  EXPECT_EQ(Itens().size(), 1);
}

TEST_F(Menu, EntradaDeProdutosEManutencaoDeNotasDeEntrada) {
  teste::RegistraFalso(QStringLiteral("TFrmEntProduto"), QStringLiteral("Entrada"));
  Item("Movimentacao_Estoque_Entrada_de_Produtos")->trigger();
  QPointer<QWidget> primeira = Formulario(QStringLiteral("TFrmEntProduto"));
  Item("Movimentacao_Estoque_Entrada_de_Produtos")->trigger();
  QPointer<QWidget> segunda = Formulario(QStringLiteral("TFrmEntProduto"));
  EXPECT_NE(primeira, segunda);
  // The newest window comes first in the list.
  EXPECT_EQ(Itens(), QStringList({QStringLiteral("Entrada #2"), QStringLiteral("Entrada #1")}));
  EXPECT_EQ(EntradaModoSintegra, 0);
  // The maintenance command shows the open one, in its own mode.
  Item("Movimentacao_Estoque_Entrada_de_Produtos_Sintegra")->trigger();
  EXPECT_EQ(Formulario(QStringLiteral("TFrmEntProduto")), segunda);
  EXPECT_EQ(EntradaModoSintegra, 0);
  EXPECT_EQ(Itens().size(), 2);
}

TEST_F(Menu, SaidaDeCargaAbertaNadaAcontece) {
  teste::RegistraFalso(QStringLiteral("TFrmCargaDeSaida"), QStringLiteral("Carga"));
  Item("Movimentacao_SaidaDeCarga")->trigger();
  auto* f = Formulario<TFormularioFalso>(QStringLiteral("TFrmCargaDeSaida"));
  ASSERT_TRUE(f);
  EXPECT_TRUE(f->mdiFrame()->isMaximized());
  // Minimized to show whether the command touches the open window. This one leaves it minimized,
  // whereas the orders panel is restored by its command.
  f->mdiFrame()->showMinimized();
  Item("Movimentacao_SaidaDeCarga")->trigger();
  EXPECT_TRUE(f->mdiFrame()->isMinimized());
  EXPECT_EQ(Itens().size(), 1);
}

TEST_F(Menu, ListaComparativaDosDoisComandos) {
  teste::RegistraFalso(QStringLiteral("TFrmListaComparativa"), QStringLiteral("Lista Comparativa"));
  Item("Movimentacao_Estoque_Lista_Comparativa")->trigger();
  QWidget* f = Formulario(QStringLiteral("TFrmListaComparativa"));
  Item("Movimentacao_Lista_Comparativa_Correcao")->trigger();
  // Two commands share this class, so the second finds the window of the first and adds no list
  // entry.
  EXPECT_EQ(Formulario(QStringLiteral("TFrmListaComparativa")), f);
  EXPECT_EQ(Itens().size(), 1);
}

TEST_F(Menu, HistoricoDoClienteSemClienteEscolhido) {
  teste::RegistraFalso(QStringLiteral("TFrmImportarCliente"));
  teste::RegistraFalso(QStringLiteral("TFrmRelHistoricoCliente"));
  plat::test::ModalScript modais;
  // The customer picker opens modally first and leaves its choice in CdClienteEscolhido. With 0,
  // nobody was chosen and the report is not created; with 5 it is.
  modais.then([](QWidget*) { CdClienteEscolhido = 0; });
  Item("Relatorio_Cliente_Historico")->trigger();
  EXPECT_FALSE(Formulario(QStringLiteral("TFrmRelHistoricoCliente")));
  modais.then([](QWidget*) { CdClienteEscolhido = 5; });
  Item("Relatorio_Cliente_Historico")->trigger();
  EXPECT_TRUE(Formulario(QStringLiteral("TFrmRelHistoricoCliente")));
}

TEST_F(Menu, CriacaoDeValesEscondeAAbaDeAlteracao) {
  // Gives the fake the extra tab that this command hides. It is added after the fake's own tabs 0
  // and 1, hence index 2 in the check below.
  teste::RegistraFalso(QStringLiteral("TFrmMontaValeLancar"), QStringLiteral("Vales"), [](TFormularioFalso* f) {
    auto* abas = f->findChild<QTabWidget*>();
    auto* alterar = new QWidget;
    alterar->setObjectName(QStringLiteral("TabSheet_ALTVALE"));
    abas->addTab(alterar, QStringLiteral("Alterar/ Estornar/ Pagar Vales "));
  });
  Item("Movimentacao_Funcionario_Criacao_de_Vales")->trigger();
  auto* abas = Formulario(QStringLiteral("TFrmMontaValeLancar"))->findChild<QTabWidget*>();
  EXPECT_FALSE(abas->isTabVisible(2));
}

}  // namespace
