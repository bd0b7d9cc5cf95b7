#pragma once
// The register form: the window of every small register of the system (product families, groups,
// tax tables, the telephone book, ...). Two tabs over one table: "Consulta " with the grid of every
// row and "Cadastro " with the fields of the current row and the toolbar; keys F4 add, F5 alter,
// F6 delete (only while no row is being edited), F7 save, F8 cancel (only while one is), Enter to
// the next field, Esc closes (asking first while editing), Ctrl+B the search-column chooser while
// the grid shows, a title click searches the grid, a double click edits the row.
//
// A register is its configuration plus its own handlers:
//
//   TFrmCadFamilia::TFrmCadFamilia(plat::Connection* Conexao) : TFrmCadastroBase(Conexao) {
//     TConfiguracaoCadastro c;
//     c.Tabela = "FAMILIA"; c.ColunaOrdem = "DESCRICAO"; c.ColunaChave = "CDFAMILIA";
//     c.TextoObrigatorios = "Campos marcados com *";
//     c.ConsultaUso = "SELECT DESCRICAO FROM PRODUTO WHERE CDFAMILIA = :CODIGO"; ...
//     Configura(c);
//     AdicionaEditChave("CÓDIGO");
//     AdicionaEdit("Edit_Descricao", "NOME DA FAMÍLIA", "DESCRICAO", 50, true);
//     Grid->setColumns({{"DESCRICAO", 50, "NOME DA FAMÍLIA *"}});
//     FormCreate();
//   }
//
// A register that another form uses to add one row is created (through the form factory), left a
// normal hidden window, receives AdicionarClick and is shown modally (InsereRegistroPorDialogo);
// it then skips the focus step of AdicionarClick and frees itself when it closes.
#include <QColor>
#include <QString>
#include <QStringList>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <vector>

#include "platform/data/ClientDataSet.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/Form.h"

class QGridLayout;
class QLabel;
class QLineEdit;

namespace plat {
class Connection;
class DBEdit;
class DBGrid;
class DBNavigator;
class NavButton;
class PageControl;
class Panel;
class StatusBar;
}  // namespace plat

// What a register sets for itself.
struct TConfiguracaoCadastro {
  QString Tabela;       // "FAMILIA"
  QString ColunaOrdem;  // the order of the rows ("DESCRICAO")
  QString ColunaChave;  // "CDFAMILIA"
  // The key of a new row: empty for the largest key plus one (Q_MAX: proposed at "Adicionar",
  // read again inside the saving transaction, and once more when another workstation stored the
  // same key meanwhile); otherwise the database procedure run just before the insert, whose output
  // CODIGO is the key ("INCREMENTA_AGENDA").
  QString ProcedimentoChave;
  // The output of that procedure that holds the key ("ID" for INCREMENTA_SERVICO).
  QString SaidaProcedimentoChave = QStringLiteral("CODIGO");
  // The text of the required-fields warning ("Preencha os campos! (" text ")").
  QString TextoObrigatorios;
  // The usage check before a delete: the rows of the dependent table that point at the key (the
  // parameter ParametroUso takes it); empty for no check. The refusal names the first row's
  // CampoNomeUso between PrefixoRecusa and SeparadorRecusa + SufixoRecusa.
  QString ConsultaUso;
  QString ParametroUso = QStringLiteral("CODIGO");
  QString CampoNomeUso = QStringLiteral("DESCRICAO");
  // (with CampoNomeUso empty the refusal is PrefixoRecusa + SufixoRecusa, naming no row).
  QString PrefixoRecusa;
  QString SeparadorRecusa;
  QString SufixoRecusa;
  // The column of the row whose value the usage check takes; empty for the key.
  QString CampoParametroUso;
  // The refusal of the usage check is an error box instead of a warning.
  bool RecusaComoErro = false;
  // The delete confirmation; empty for PerguntaDeletaRegistro.
  QString PerguntaDelecao;
  // A No to the delete confirmation also cancels any pending edit of the row.
  bool CancelaAoNaoDeletar = false;
  // The form is coloured from the current colour theme when it opens.
  bool AplicaTema = true;
  // The save that keeps the row on refusal: the database's refusal shows this information box and
  // the row stays in edit with the typed values; Cancelar then drops every unapplied change. Empty
  // for the standard save (GravaAlteracoes drops the refused change).
  QString MensagemRecusaGravacao;
};

class TFrmCadastroBase : public plat::Form {
  Q_OBJECT
 public:
  ~TFrmCadastroBase() override;

  // ---- Components (named as the system names them)
  plat::ClientDataSet& TbCadastro() { return *tabela_; }  // the main dataset (Tb_<register>)
  plat::DataSource* DtsCadastro;                           // Dts_<register>
  plat::ClientDataSet Q_MAX;
  plat::ClientDataSet Q_CONSULTA;
  plat::PageControl* PageControl;
  QWidget* TabSheet_Consulta;
  QWidget* TabSheet_MANUTENCAO;
  plat::Panel* Painel_Consulta1;
  plat::DBNavigator* DBNavigator_Triagem;
  plat::NavButton* Adicionar;
  plat::NavButton* Abandonar;
  plat::DBGrid* Grid;
  plat::DBNavigator* wwDBNavigator1;
  plat::NavButton* Inserir;
  plat::NavButton* Alterar;
  plat::NavButton* Deletar;
  plat::NavButton* Gravar;
  plat::NavButton* Cancelar;
  plat::NavButton* Primeiro;
  plat::NavButton* Anterior;
  plat::NavButton* Proximo;
  plat::NavButton* Ultimo;
  plat::NavButton* Sair;
  plat::Panel* Painel_Dados;
  plat::DBEdit* EditChave = nullptr;  // the key: always disabled
  plat::StatusBar* StatusBar1;
  // The field name of the grid's active search column; empty when no search is in force.
  QString ColunaBuscaAtiva;

  const TConfiguracaoCadastro& Configuracao() const { return config_; }
  // The edit that gets the focus when a row is added or altered.
  QWidget* PrimeiroCampo() const { return primeiro_; }
  // The controls of the required fields, in the order they are tested.
  const std::vector<QWidget*>& CamposObrigatorios() const { return obrigatorios_; }
  // A row being typed or altered (the main dataset in edit or insert); a register whose edit goes
  // on after the row is posted into the cache (a document with lines) says so itself.
  virtual bool Editando() const;

 public slots:
  virtual void AdicionarClick();
  virtual void AlterarClick();
  virtual void DeletarClick();
  virtual void GravarClick();
  virtual void CancelarClick();
  virtual void SairClick();
  void PrimeiroClick();
  void AnteriorClick();
  void ProximoClick();
  void UltimoClick();
  virtual void GridDblClick();
  virtual void GridTitleButtonClick(const QString& Campo);

 protected:
  // Conexao: the database of the datasets (the main window's DB_Norvane when null).
  explicit TFrmCadastroBase(plat::Connection* Conexao = nullptr, QWidget* parent = nullptr);

  // The configuration; the main dataset and the queries are set from it (nothing opens yet).
  void Configura(const TConfiguracaoCadastro& Configuracao);
  // Fields of the data panel, one line each, in tab order. A required field gets its green "*"
  // and is tested by the save in the order added.
  plat::DBEdit* AdicionaEditChave(const QString& Rotulo);
  plat::DBEdit* AdicionaEdit(const QString& Nome, const QString& Rotulo, const QString& Campo, int Largura,
                             bool Obrigatorio, const QString& Mascara = QString(), bool Maiusculas = true);
  void AdicionaControle(const QString& Rotulo, QWidget* Controle, bool Obrigatorio, int Largura = 0);
  // A "BUSCA POR NOME" field at the top of the "Consulta " tab: each change places the list on the
  // first row whose Campo begins with the text, letter case ignored; Enter goes to the grid and Esc
  // asks "Deseja Realmente Sair ?" and closes on Yes; Esc in the grid comes back to the field, which
  // also takes the focus when the window is activated out of an edit.
  QLineEdit* AdicionaBuscaPorNome(const QString& Campo);
  void DefinePrimeiroCampo(QWidget* Campo) { primeiro_ = Campo; }
  // A dataset of the form (a lookup list), destroyed after the controls that show it.
  plat::ClientDataSet& NovoDataSet(const QString& Nome);
  plat::DataSource* NovaFonte(plat::ClientDataSet& DataSet);
  plat::Connection* Conexao() const { return conexao_; }

  // Opens the main dataset and the lookups, disables the data panel, shows the Consulta tab and
  // colours the form. The register's constructor calls it last.
  void FormCreate();
  // The lookup datasets of the register, opened by FormCreate (none by default).
  virtual void AbreTabelasAuxiliares() {}
  // A register's own usage checks of Deletar, after the confirmation and the usage query passed:
  // false (after its own message) keeps the row. True by default.
  virtual bool PodeDeletar() { return true; }

  // The two toolbar states and the four navigation buttons.
  void EstadoEdicao();
  void EstadoNavegacao();
  void DesabilitaNavegacao();
  void HabilitaNavegacao();

  // The save step of the register: the row being edited is posted, then applied in one
  // transaction; a new row under the largest-plus-one rule takes its key there (ChaveNaGravacao).
  // A refusal is handled as by GravaAlteracoes. True when stored.
  bool GravaCadastro();
  // The largest key of the table plus one, read now (Q_MAX).
  plat::Value ProximaChave();
  // For a new row under the largest-plus-one rule (no key procedure): what reads its key inside
  // the saving transaction and puts it in the row; empty for any other row.
  std::function<void()> ChaveNaGravacao();

  // The closing question; true for Yes.
  bool ConfirmaCancelamento();
  // The standard handlers of the form.
  void formKeyDown(plat::FormKey& Key) override;
  void formKeyPress(plat::FormKey& Key) override;
  void formClose(plat::CloseAction& Action) override;
  void formActivate() override;
  virtual void PageControlChanging(bool& AllowChange);
  virtual void TbCadastroAfterScroll();

 private:
  QLabel* Rotulo(const QString& Texto, bool Obrigatorio);
  void Linha(const QString& Rotulo, QWidget* Controle, bool Obrigatorio, int Largura);

  plat::Connection* conexao_;
  TConfiguracaoCadastro config_;
  std::unique_ptr<plat::ClientDataSet> tabela_;
  std::vector<std::unique_ptr<plat::ClientDataSet>> auxiliares_;
  QGridLayout* campos_ = nullptr;
  int linhas_ = 0;
  QWidget* primeiro_ = nullptr;
  QLineEdit* buscaPorNome_ = nullptr;
  std::vector<QWidget*> obrigatorios_;
};

// The closing question of a register being edited.
extern const QString PerguntaCancelaAlteracoes;
// "O Banco de Dados está vazio !!!"
extern const QString MensagemBancoVazio;
// "Deseja realmente deletar o registro ???"
extern const QString PerguntaDeletaRegistro;

// Whether the text a control shows is empty (an edit with a mask: nothing typed in it).
bool ControleVazio(const QWidget* Controle);

// Adds one row through a register shown as a modal dialog: the register of that class is created
// through the form factory as a normal hidden window, receives AdicionarClick and is shown
// modally. False when this version has no such register (after the factory's information box).
bool InsereRegistroPorDialogo(const QString& Classe);

// Empties the form variable of the form's class when it names this form (a window that frees
// itself when it closes).
void EsvaziaVariavelDoFormulario(QWidget* Form);
// Centres a top-level window on the screen it is on.
void CentralizaNaTela(QWidget* Form);

// A colour of the current theme row (ESCURO, CLARO, MEDIO, ...); nullopt without a theme.
std::optional<QColor> CorDoTema(const QString& Coluna);
// Paints the widgets' background with a colour of the current theme (nothing without a theme).
void PintaComCorDoTema(std::initializer_list<QWidget*> Widgets, const QString& Coluna);
