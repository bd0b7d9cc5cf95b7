#pragma once
// What the sales tests share: the main window started on a database of their own (a program
// folder whose connection files name a fresh copy of the template), an open cash day, a salesman
// logged in, payment form 1, a stand-in product picker answered by the test, and small helpers that
// write products, grid rows and customers.
#include <gtest/gtest.h>

#include <QPointer>
#include <deque>
#include <functional>
#include <memory>

#include "norvane/core/U_Principal.h"
#include "norvane/sales/U_ImpressaoPedido.h"
#include "platform/data/Decimal.h"
#include "platform/print/LayoutDocument.h"
#include "platform/print/TextDocument.h"
#include "platform/db/testing/TestDatabase.h"
#include "platform/ui/testing/ModalScript.h"
#include "platform/ui/testing/ScriptedDialogs.h"

class TFrmPedidoVenda;

namespace teste_vendas {

// The product the stand-in picker answers with next (code 0: the user cancels).
struct TEscolhaProduto {
  int CdProduto = 0;
  const char* Preco = "10";
  int CdGrade = 0;
};

class TesteDePedido : public ::testing::Test {
 public:
  void SetUp() override;
  void TearDown() override;

  plat::Connection& Banco() { return banco->connection(); }
  // Opens "Pré-Venda" from the menu; the order window (nullptr when none was shown).
  TFrmPedidoVenda* AbrePedido();
  void Configura(const char* Coluna, const char* Valor);
  void InsereProduto(int Cd, const char* Descricao, const char* Preco, const char* Estoque,
                     const char* EstMedio = "0");
  void InsereGrade(int CdGrade, int CdProduto, const char* Quantidade);
  void InsereCliente(int Cd, const char* Nome, const char* Situacao = "ATIVO", const char* Limite = "1000",
                     const char* DtUltimoMov = "2026-12-01");
  plat::Decimal Estoque(int CdProduto, const char* Coluna = "ESTOQUEPREVISTO");
  long long Conta(const std::string& Sql);
  // The printouts the order windows sent (no printer and no preview in the tests), in order.
  struct TTextoImpresso {
    plat::TextDocument Documento;
    TSaidaImpressao Saida;
    QString Impressora;
  };
  struct TLayoutImpresso {
    plat::LayoutDocument Documento;
    TSaidaImpressao Saida;
    QString Legenda;
  };
  static std::vector<TTextoImpresso> Textos;
  static std::vector<TLayoutImpresso> Layouts;
  // The picker's next answers, in order.
  static std::deque<TEscolhaProduto> Escolhas;
  static int PickerAberto;

  std::unique_ptr<plat::test::TestDatabase> banco;
  std::unique_ptr<plat::test::ScriptedDialogs> dialogos;
  std::unique_ptr<plat::test::ModalScript> modais;
  std::unique_ptr<TFrmPrincipal> principal;
  QByteArray homeAnterior;
};

// Runs the deferred deletions.
void Processa();
// Makes a shown window the active one, as the window system makes a new window active, and checks
// that it is visible, inside the 1366x768 screen and holds the focus.
void AtivaNaTela(QWidget* Janela);
// The text of a layout printout as pdftotext reads it from its PDF (-layout).
QString TextoDoPdf(const plat::LayoutDocument& Doc);
// The fingerprint dialog stands in as a plain form that the test's modal script answers through
// the dialog's results; RestauraDigital puts the real dialog back.
void DigitalPeloRoteiro();
void RestauraDigital();

}  // namespace teste_vendas
