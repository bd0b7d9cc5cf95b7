#pragma once
// What the core's tests share: a program folder of their own (NORVANE_HOME) whose connection files
// name a fresh copy of the template database, the main window started on it, stand-in windows that
// record what the menu asks of them, and a small register form over a real table.
#include <gtest/gtest.h>

#include <QPointer>
#include <QStringList>
#include <functional>
#include <memory>

#include "norvane/core/U_FabricaFormularios.h"
#include "norvane/core/U_Principal.h"
#include "platform/data/ClientDataSet.h"
#include "platform/db/testing/TestDatabase.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBNavigator.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/Form.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/Panel.h"
#include "platform/ui/testing/ScriptedDialogs.h"

class QLineEdit;
class QPushButton;

namespace teste {

// A program folder holding NORVANE.INI and PASSNORVANE.INI for a copy of the template database;
// NORVANE_HOME names it while the object lives.
class TPastaDeTeste {
 public:
  TPastaDeTeste();
  ~TPastaDeTeste();
  plat::test::TestDatabase Banco;
  QString Pasta() const;  // with its trailing '/'

 private:
  QByteArray homeAnterior_;
  bool tinhaHome_ = false;
};

// Puts every global of the program back to its start (login context, modes, slots, services,
// the form factory's stand-ins and its login dialogs).
void ReiniciaGlobais();

// Runs the deferred deletions (windows that freed themselves).
void Processa();

// A test with the main window started on a database of its own: the clock stands at Monday
// 14/12/2026 09:05, every box shown must be scripted in `dialogos`.
class TesteComPrincipal : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  // Creates the main window and runs its creation (which must succeed).
  TFrmPrincipal& Inicia();
  // The main window goes and a new one starts on the same folder (another start of the program).
  TFrmPrincipal& Reinicia();
  void Encerra();
  plat::Connection& Banco() { return pasta->Banco.connection(); }

  std::unique_ptr<TPastaDeTeste> pasta;
  std::unique_ptr<plat::test::ScriptedDialogs> dialogos;
  std::unique_ptr<TFrmPrincipal> principal;
};

// A stand-in for a window of a later part of the program: it records the mode methods and handlers
// the menu calls (in Chamadas, as "Classe.Metodo"), can refuse to close, can say its list is empty
// or not, and on close frees itself and, when listed, removes its window-list item as the
// program's windows do.
class TFormularioFalso : public plat::Form, public TListaDeAbertura {
  Q_OBJECT
 public:
  TFormularioFalso(const QString& Classe, const QString& Caption);
  ~TFormularioFalso() override;

  QString Classe;
  bool RecusaFechar = false;
  bool Vazia = true;
  bool DeixaItem = false;  // leaves its window-list item behind when it closes
  plat::ClientDataSet Tb_Orcamento;
  QPushButton* BT_INSERIR = nullptr;
  QLineEdit* edit_numero = nullptr;  // the order number of the sales documents

  bool ListaVazia() const override { return Vazia; }

  static QStringList Chamadas;
  // Set by the tests: what the next windows do at creation.
  static int TagNaCriacao;

  Q_INVOKABLE void AbrePedidoVenda();
  Q_INVOKABLE void ModoEncerrados();
  Q_INVOKABLE void ModoChequesPedido();
  Q_INVOKABLE void AbreVendaRapida();
  Q_INVOKABLE void AbreOrdemServico();
  Q_INVOKABLE void ModoEncerradas();
  Q_INVOKABLE void ModoChequesOS();
  Q_INVOKABLE void InserirClick();
  Q_INVOKABLE void AdicionarClick();
  Q_INVOKABLE void AlterarClick();
  Q_INVOKABLE void CriaNota(int Numero, int CdFatura, const QString& TipoEstoque);
  Q_INVOKABLE void Edit_numeroKeyPress();
  Q_INVOKABLE void gridPedidoVendasDblClick();

 protected:
  void formCloseQuery(bool& canClose) override;
  void formClose(plat::CloseAction& action) override;

 private:
  void registra(const char* metodo);
};

// Registers a stand-in for the class; `ajusta` runs on each new window.
void RegistraFalso(const QString& Classe, const QString& Caption = QString(),
                   std::function<void(TFormularioFalso*)> ajusta = {});
// Forgets every stand-in registered by the tests.
void RemoveFalsos();

// A register form over one table: tab "Consulta " with the grid of every row, tab "Cadastro "
// with an edit of the key and one of the description, the navigation buttons (NavegaRegistro) and
// a save button (GravaAlteracoes).
class TFrmCadastroTeste : public plat::Form {
  Q_OBJECT
 public:
  TFrmCadastroTeste(plat::Connection& Conexao, const QString& Tabela, const QString& Chave, const QString& Descricao,
                    const QString& Caption, QWidget* parent = nullptr);
  ~TFrmCadastroTeste() override;

  plat::ClientDataSet Tb_Dados;
  plat::DataSource* Dts_Dados;
  plat::PageControl* PageControl1;
  QWidget* TabSheet_Consulta;
  QWidget* TabSheet_Manutencao;
  plat::Panel* Painel_Dados;
  plat::DBGrid* Grid;
  plat::DBEdit* EDIT_CHAVE;
  plat::DBEdit* EDIT_DESCRICAO;
  plat::DBNavigator* Navegador;
  plat::NavButton* Primeiro;
  plat::NavButton* Anterior;
  plat::NavButton* Proximo;
  plat::NavButton* Ultimo;
  QPushButton* Gravar;
  bool UltimaGravacao = false;

  void GravarClick();

 protected:
  void formClose(plat::CloseAction& action) override;
};

}  // namespace teste
