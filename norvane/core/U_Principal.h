#pragma once
// The main window: a maximised multiple-document frame whose child windows are the screens of the
// whole program. It owns the one database connection DB_Norvane and the shared settings datasets
// that every window reads through it (EMPRESA, CONFIGURACAO, CONFIGUSA, GERAL, the theme row),
// the main menu with the "&Janela" window list, the side bar with the logged user and its links,
// the shortcut bar of the salespeople, the numbering of child windows, the open-invoice slots, the
// focus highlight and the start-up, shut-down and change of user.
//
// Start-up (the program entry): construct, Cria(), then the login step, then the message loop.
#include <QDate>
#include <QHash>
#include <QMainWindow>
#include <QPointer>
#include <functional>
#include <memory>

#include "norvane/core/U_FalhaInicio.h"
#include "platform/data/ClientDataSet.h"
#include "platform/db/Connection.h"

class QAction;
class QFrame;
class QLabel;
class QMdiArea;
class QMenu;
class QMenuBar;
class TBarPopupMenu;
class TComandosMenu;
enum class TIconeAtalho;

namespace plat {
class DataSource;
class FocusHighlight;
class SingleInstance;
class UnitEndHook;
struct ConnectionOptions;
}  // namespace plat

// The version text of the program, appended to the main window's caption.
extern const QString VersaoSistema;

// Work of other parts of the core that start-up and the side bar call; each is empty until the
// unit that does the work sets it.
struct TServicosPrincipal {
  // The update check (may start the updater; start-up goes on either way).
  std::function<void()> VerificaAtualizacao;
  // The automatic backup of the day on the configured workstation, over the main window's GERAL
  // row (it moves GERAL.DTBCKUP when a copy was made). Without it no automatic backup is made.
  std::function<void()> BackupAutomatico;
  // A side-bar profile of the menu was chosen: "VE", "ES", "FI", "FU", "GE", or empty for "Todos".
  std::function<void(const QString& Area)> AplicaPerfil;
};
TServicosPrincipal& ServicosPrincipal();

// The access-log line of a login: "dd/MM/yy  hh:mm", five blanks, the name, twelve blanks, the code.
QString LinhaLogAcesso(const QDateTime& Momento, const QString& Nome, int Codigo);

class TFrmPrincipal : public QMainWindow {
  Q_OBJECT
 public:
  explicit TFrmPrincipal(QWidget* parent = nullptr);
  ~TFrmPrincipal() override;

  // ---- Start-up and shut-down
  // Creation, in order: the caption; the single-instance guard (before the database is touched,
  // since the embedded database admits one program); the connection (DB_NorvaneBeforeConnect);
  // FormCreate. False when the program must end at once (another instance runs: after its
  // warning). A connection that cannot be made throws EFalhaConexao (a database layer's error whose
  // text names the file, what to check and the engine's text). A failure of FormCreate leaves Tag 2.
  bool Cria();
  void DB_NorvaneBeforeConnect(plat::ConnectionOptions& Opcoes);
  void FormCreate();
  void IniciaSistema();
  // The login step of the program entry and of the change of user: Tag 1, the login dialog
  // TFrm_Login modally, then the caller reads Tag. False when this version has no login dialog
  // (the program then runs as with access control off).
  bool ExecutaLogin();
  // The application-wide error box of an exception that reached the message loop.
  void ApplicationEvents1Exception(const QString& Mensagem);
  // Asks every child window to close; true when every one accepted.
  bool FecharTodas1Click();
  void lb_TrocarUsuarioClick();
  // Ends the program (the message loop, or nothing when none runs).
  void EncerraPrograma();
  bool Encerrado() const { return encerrado_; }

  // ---- Window list and shared services
  void IncluiItemJanela(const QString& Caption, int Numero);
  void RegistraJanela(QWidget* Form);
  void RenomeiaJanela(int Numero, const QString& Caption);
  void MostraJanela(int Numero);
  void Invisivel1Click(QAction* Item);
  // The child's side of the list: removes the first item whose caption equals the caption (letter
  // case and "&" marks ignored); nothing when none.
  void RemoveItemJanela(const QString& Caption);
  // The window items, newest first (caption and number).
  QList<QAction*> ItensJanela() const;
  // Takes the next open-invoice slot; false (after a message) when the ten slots are handed out.
  bool RegistraNotaAberta(QWidget* Form);
  void LocalizaNotaAberta(QWidget* Form);
  void AvisoCamposObrigatorios(const QString& Nomes);
  void EnviaAtalhoPendente();
  // Shows a window as a child of the frame (an open one comes to the front).
  void MostraFilha(QWidget* Form, bool Maximizada = false);
  QMdiArea* AreaJanelas() const { return Image1; }

  // ---- Shortcut bar and side bar
  void AvaliaPainelAtalhos();  // FormActivate, Image1Click
  void EscondePainelAtalhos();
  void lb_FuncoesClick();
  void lb_PontoEletronicoClick();

  // ---- Login follow-ups
  void MostraUsuarioLogado();
  void GravaLogAcesso();
  void GeraAvisosDiarios();

  // ---- Menu commands (handlers that other windows call as the menu does)
  void ExecutaMenu(const QString& Item);
  // The same command in another mode of its window (a sales document opened by a panel in the list
  // of open documents: "ModoAbertas").
  void ExecutaMenuNoModo(const QString& Item, const char* Metodo);
  void Pre_VendaClick();
  void Ordem_de_ServicoClick();
  void OrcamentoClick();
  void OrcamentoOSClick();
  void Pre_Vendas_em_AbertoClick();
  void Orcamentos_em_AbertoClick();
  void Ordens_de_Servico_em_AbertoClick();
  void Pedidos_EncerradosClick();
  void Ordens_Servico_EncerradasClick();
  void Cheques_da_Ordem_ServicoClick();
  void Cadastro_de_ClientesClick();
  void Abertura_Fechamento_DiarioClick();
  void Consulta_de_ProdutosClick();
  void Agenda_TelefonicaClick();
  void CalculadoraClick();
  void CadastrodeAlineaClick();
  void CadastrodeJuros1Click();
  // The operation-type register (TFrmCadTipoOp), opened as the menu opens its registers; no menu
  // item calls it.
  void Cadastro_de_Tipo_de_OperacaoClick();
  // The taxes of the job functions: a handler of its own, which no menu item carries.
  void Manutencao_de_ImpostosClick();
  // A menu item or submenu by its name (the key of the menu rights); nullptr when none.
  QAction* ItemDeMenu(const QString& Nome) const;

  // ---- Loyalty points of the documents (U_Pontuacao.h), over DB_Norvane
  // Reopens Q_CONSULTAPONTFORMA with the rules of the event in force today (enabled, VALIDADE today
  // or later); the caller tests whether it is empty and reads CDPONTFORMA, PONTUACAO and
  // DIASUTILPONT of its first row.
  void BuscaFormaPontuacao(int CdPontEvento);
  // Inserts one points row for the document (the database gives its key). Contract of the saves
  // that grant points (sales, receipts, service orders): it runs inside the caller's unit when
  // the caller has a TransactionScope open on DB_Norvane - it commits nothing itself, shows no
  // message and asks nothing, and a database error is thrown to the caller, whose unit is then
  // undone; with no unit open the insert is a transaction of its own. It tests neither the
  // programme's switch nor the relationship nor earlier points: its callers do. TipoDocumento
  // (TipoDocPedido, TipoDocOrdemServico, TipoDocRecebimento) is given by the documents of events
  // 4 to 6; empty for the others.
  void GeraPontuacao(int CdPontForma, int CdPontEvento, const QString& Descricao, int CdLancamento, int Pontuacao,
                     const QDate& Vencimento, int CdCliente, const QString& TipoDocumento = QString());
  // Withdraws the unused points of one document for either event (of the caller's kind, or of
  // none): with the programme off, or when the document has no points, nothing happens and nothing
  // is shown; points already used stay (warning MensagemPontuacaoUsada); "Pontuação apagada com
  // sucesso!" only when rows were removed. Inside the caller's unit the rows go with that unit and
  // the success box waits for its commit (nothing is said when it is undone).
  void ApagaPontuacao(int CdLancamento, int CdEvento1, int CdEvento2, const QString& TipoDocumento = QString());
  // The grant by rule of events 1 to 4 (BuscaFormaPontuacao, then GeraPontuacao when a rule is in
  // force); true when granted.
  bool PontuaPorRegra(int CdPontEvento, const QString& Descricao, int CdLancamento, int CdCliente);

  // ---- Settings read through the main window
  // The VER of the feature switch whose NOMECAMPO is exactly the name; empty without a row.
  QString LeConfigUsa(const QString& NomeCampo);

  // ---- State (public fields of the frame)
  int Tag = 0;  // 0 started (and logged in), 1 login pending or refused, 2 start-up failed
  int ContJanelas = 1;
  int ContPedidos = 1;
  int ContOrcamentos = 1;
  int ContOS = 1;
  QDate VencimentoPromissoria;
  // Settings of the build.
  bool CB_Acesso = true;
  bool BloqueioMultiplasInstancias = true;
  bool VersaoCompacta = false;
  // The client library named by NORVANE.INI [DLL] NOME (the program uses the one it was built with).
  QString VendorLib;

  plat::Connection DB_Norvane;
  plat::ClientDataSet tb_empresa;
  plat::ClientDataSet Tb_Geral;
  plat::ClientDataSet Tb_Configuracao;
  plat::ClientDataSet tb_configusa;
  plat::ClientDataSet tb_Skin;
  plat::ClientDataSet Q_FUNC_VENDEDOR;
  plat::ClientDataSet T_PermiteAcesso;
  plat::ClientDataSet t_ConfigAcesso;
  plat::ClientDataSet Q_CONSULTAPONTFORMA{&DB_Norvane, QStringLiteral("Q_CONSULTAPONTFORMA")};
  plat::DataSource* dts_empresa = nullptr;
  plat::DataSource* Dts_Geral = nullptr;
  plat::DataSource* dts_Configuracao = nullptr;

  // ---- Components
  QMdiArea* Image1 = nullptr;
  QMenuBar* MainMenu1 = nullptr;
  QMenu* Janelas1 = nullptr;
  QAction* FecharTodas1 = nullptr;
  QAction* Invisivel1 = nullptr;
  QFrame* BarraLateral = nullptr;
  QLabel* image_GR = nullptr;
  QLabel* lb_nome = nullptr;
  QLabel* Lb_nome1 = nullptr;
  QLabel* lb_logado = nullptr;
  QLabel* Lb_logado1 = nullptr;
  QLabel* lb_TrocarUsuario = nullptr;
  QLabel* lb_Funcoes = nullptr;
  QLabel* lb_PontoEletronico = nullptr;
  QLabel* lb_versao = nullptr;
  QFrame* Painel_Atalhos = nullptr;
  QFrame* pn_prevenda = nullptr;
  QFrame* pn_orcamento = nullptr;
  QFrame* pn_produto = nullptr;
  QFrame* pn_agenda = nullptr;
  QFrame* pn_os = nullptr;
  QFrame* pn_calculadora = nullptr;
  TBarPopupMenu* BarPopupMenu_Funcoes = nullptr;
  QAction* Menu_Vendas = nullptr;
  QAction* Menu_Estoque = nullptr;
  QAction* Menu_Financeiro = nullptr;
  QAction* Menu_Funcionario = nullptr;
  QAction* Menu_Gerente = nullptr;
  QAction* Menu_Todos = nullptr;

 protected:
  void closeEvent(QCloseEvent* event) override;      // FormClose
  void keyPressEvent(QKeyEvent* event) override;     // FormKeyPress
  void changeEvent(QEvent* event) override;          // FormActivate
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void MontaTela();
  QFrame* PainelDeAtalho(const QString& Nome, const QString& Titulo, const QString& Tecla, TIconeAtalho Icone,
                         std::function<void()> Acao);
  QLabel* Link(const QString& Nome, const QString& Texto);
  // The start-up error box: its fixed text, then the database, what to check and the error's text.
  void FalhaAoIniciar(const std::exception& Erro);
  TLocalConexao LocalConexao(const QString& Banco) const;
  void AbrePerfil(const QString& Area);
  QString LinhaSuporte(const QString& Chave) const;

  std::unique_ptr<TComandosMenu> comandos_;
  std::unique_ptr<plat::SingleInstance> instancia_;
  std::unique_ptr<plat::UnitEndHook> avisoPontuacaoApagada_;
  plat::FocusHighlight* destaque_ = nullptr;
  QHash<QString, QAction*> itensMenu_;
  QHash<QObject*, std::function<void()>> cliques_;
  bool encerrado_ = false;
};

// The main window of the program.
extern TFrmPrincipal* FrmPrincipal;

// The program entry's steps before the message loop: the main window's creation (Cria), the login
// when access control is on and start-up went well, the wait box left by the start-up removed.
// True when the message loop may start (Tag 0). A connection that cannot be made throws.
bool IniciaPrograma(TFrmPrincipal& Principal);

// Work that runs once the start-up has ended well (after the login), in the order registered; the
// subsystems register it at program start. A task that fails is shown in the error box and the
// others still run.
void RegistraTarefaDaPartida(std::function<void()> Tarefa);

// The program's name for the window system ("Norvane ERP"), set before any window. It is the
// application's name only, not a display name: the window system would add a display name to
// every caption, and the main window's caption already begins with the program's name.
void IdentificaPrograma();
