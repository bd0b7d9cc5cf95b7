#pragma once
// What the service-order tests share: the main window started on a database of its own (a fresh
// copy of the template), the clock at 14/12/2026 and every box scripted.
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <memory>

#include "norvane/core/U_FabricaFormularios.h"
#include "norvane/core/U_Principal.h"
#include "platform/db/testing/TestDatabase.h"
#include "platform/data/ClientDataSet.h"
#include "platform/print/LayoutDocument.h"
#include "platform/ui/Form.h"
#include "platform/ui/testing/ScriptedDialogs.h"

// Stands in for the service-order form until it exists: it opens the order the panel asks for,
// publishes it and counts how it was opened.
class TOrdemServicoDeTeste : public plat::Form {
  Q_OBJECT
 public:
  TOrdemServicoDeTeste();
  plat::ClientDataSet Tb_PedidoVenda;
  static inline int Criadas = 0;
  static inline int Abertas = 0;
 public slots:
  void ModoAbertas() { ++Abertas; }
};

// The product and service pickers as the tests answer them: the next scripted product (code, price,
// average stock) or service (code; -1 the not-registered answer, 0 nothing) fills their results.
// PickersDeTeste puts them in the form factory for a test and gives the real ones back.
struct TEscolhaProdutoOS {
  int CdProduto;
  const char* Preco;
  bool Medio = false;  // the line takes the average stock
};
extern std::deque<TEscolhaProdutoOS> EscolhasProduto;
extern std::deque<int> EscolhasServico;

class TEscolheProdutoOS : public plat::Form {
 public:
  TEscolheProdutoOS() { setDefaultCloseAction(plat::CloseAction::Free); }
  void showEvent(QShowEvent* e) override;
};

class TEscolheServicoOS : public plat::Form {
 public:
  TEscolheServicoOS() { setDefaultCloseAction(plat::CloseAction::Free); }
  void showEvent(QShowEvent* e) override;
};

class TPickersDeTeste {
 public:
  TPickersDeTeste();
  ~TPickersDeTeste();

 private:
  TCriaFormulario produto_, servico_;
};

// A key through the window's key preview, as the control with the focus would receive it.
bool Tecla(plat::Form* f, int Key, Qt::KeyboardModifiers Mods = Qt::NoModifier);

// The text of a layout written to PDF, as pdftotext -layout reads it (Nome: the file's name).
QString TextoPdf(const plat::LayoutDocument& Doc, const QString& Nome);

class TesteDeServico : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  plat::Connection& Banco() { return principal->DB_Norvane; }
  std::int64_t Conta(const std::string& Sql) { return Banco().scalar(Sql).asInt(); }
  // A CONFIGUSA switch, read again by the main window.
  void Chave(const char* Nome, const char* Ver);
  void Configura(const char* Coluna, const char* Valor);
  // Runs the deferred deletions (windows that freed themselves).
  static void Processa();

  std::unique_ptr<plat::test::TestDatabase> banco;
  std::unique_ptr<plat::test::ScriptedDialogs> dialogos;
  std::unique_ptr<TFrmPrincipal> principal;
  QByteArray homeAnterior;
};

// The fixture of the service documents (the order and the quote): the main window, the pickers as
// the tests answer them, and Dirige, which drives each modal window as it opens (the pickers answer
// by themselves).
class TesteDeDocumentoOS : public TesteDeServico {
 protected:
  void SetUp() override;
  void TearDown() override;
  std::function<void(QWidget*)> Dirige;

 private:
  std::function<void(QWidget*)> anterior_;
  std::unique_ptr<TPickersDeTeste> pickers_;
};
