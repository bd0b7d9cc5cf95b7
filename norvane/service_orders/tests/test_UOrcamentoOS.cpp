// The service-order quote window offscreen on a real database: the list of valid quotes and its
// searches, a quote typed with the pickers and the typed-in dialogs and saved in one transaction
// (browsing only after the commit, a refused save keeping everything in edit), the line rules
// (stock limits, minimum price, customer class), the customer and payment rules, the conversion
// into an open service order, and the printouts with and without prices read back from PDF.
#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabBar>
#include <QTest>

#include "ServicoDeTeste.h"
#include "norvane/core/U_FabricaFormularios.h"
#include "norvane/core/U_Globais.h"
#include "norvane/customers_products/U_ContratoEscolheProduto.h"
#include "norvane/sales/UImportarCliente.h"
#include "platform/ui/DBLookupCombo.h"
#include "platform/ui/StatusBar.h"
#include "norvane/service_orders/UCalculoOrcamentoOS.h"
#include "norvane/service_orders/UImpOrcamento_QReport.h"
#include "norvane/service_orders/UOrcamentoOS.h"
#include "norvane/service_orders/UOrdemServico.h"
#include "norvane/service_orders/UProdutoNaoCadastradoOrcOS.h"
#include "norvane/service_orders/UServicoNaoCadastradoOrcOS.h"
#include "norvane/service_orders/U_ImpressaoOS.h"
#include "platform/data/Decimal.h"
#include "platform/ui/DBCurrencyEdit.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Modal.h"
#include "platform/ui/PageControl.h"

using plat::Decimal;
using plat::DialogResult;

namespace {

Decimal Dec(const char* t) { return Decimal::fromString(t); }

class UOrcamentoOS : public TesteDeDocumentoOS {
 protected:
  void SetUp() override {
    TesteDeDocumentoOS::SetUp();
    Banco().execute("INSERT INTO CAIXADIARIO (DATA, LANCADO) VALUES ('2026-12-12', 'N')");
    Banco().execute("DELETE FROM FORMAPAG");
    const std::tuple<int, const char*, const char*> formas[] = {{1, "DINHEIRO", "D"}, {2, "A PRAZO", "N"}, {3, "CARTAO", "C"}};
    for (auto [cd, d, t] : formas)
      Banco().execute("INSERT INTO FORMAPAG (CDFORMAPAG, NUMERO, DESCRICAO, TIPO) VALUES (:C, :C, :D, :T)",
                      {{"C", cd}, {"D", d}, {"T", t}});
    Banco().execute("INSERT INTO FUNCIONARIO (CDFUNC, NOME) VALUES (1, 'JOAO VENDEDOR')");
    Banco().execute("INSERT INTO TIPO (CDTIPO, DESCRICAO, PORCENTAGEM, ATIVO) VALUES (1, 'MECANICA', 100, 'S')");
    Banco().execute("INSERT INTO SERVICO (CDSERVICO, CDTIPO, DESCRICAO, VALOR) VALUES (1, 1, 'ALINHAMENTO', 80)");
    // Product 1: 10 available; 2: 2 average; 3: 2 available; 4: none; 5: minimum price 10.
    Produto(1, "FILTRO", "10", "0");
    Produto(2, "OLEO", "0", "2");
    Produto(3, "VELA", "2", "0");
    Produto(4, "CORREIA", "0", "0");
    Produto(5, "PASTILHA", "10", "0");
    Banco().execute("UPDATE PRODUTO SET PRECOMINIMO = 10, PRECOMINIMOHBL = 'S', DESCONTOCLIENTEHBL = 'S' WHERE CDPRODUTO = 5");
    Banco().execute("INSERT INTO DESCONTO (CDDESCONTO, TXDESCONTO) VALUES (1, 5)");
    Banco().execute("INSERT INTO CLIENTE (CDCLIENTE, NOME, SITUACAO, LIMITECREDITO, DTULTIMOMOV, CDDESCONTO, DESCONTOHBL) "
                    "VALUES (10, 'MARIA CLIENTE', 'ATIVO', 500, '2026-12-01', 1, 'S')");
    Banco().execute("INSERT INTO CLIENTE (CDCLIENTE, NOME, SITUACAO, LIMITECREDITO) VALUES (11, 'MARIA CLARA', 'SUSPENSO', 0)");
    Configura("SOLICITA_SENHA_VENDAS", "N");
    Configura("USABLOQ_SUPERSENHA", "N");
    Configura("VALIDADEORCAMENTO", "15");
    Configura("ESTOQUE_DISPONIVEL_MEDIO", "D");
    Configura("LIMITE_DESC_VALOR", "0");
    Configura("LIMITE_DESC_PORCENT", "0");
    UsuarioMaster = QStringLiteral("N");
  }
  void TearDown() override {
    TesteDeServico::Processa();
    for (TFrmOrcamentoOS* f : principal->findChildren<TFrmOrcamentoOS*>()) {
      f->Editando = false;
      delete f;
    }
    for (TFrmOrdemServico* o : principal->findChildren<TFrmOrdemServico*>()) {
      o->Editando = false;
      delete o;
    }
    DefineDestinoLayoutOS({});
    TesteDeDocumentoOS::TearDown();
  }

  void Produto(int Cd, const char* Descricao, const char* Estoque, const char* Medio) {
    Banco().execute("INSERT INTO PRODUTO (CDPRODUTO, DESCRICAO, NUMORIGINAL, PRECOVENDA, PRECOCUSTO, ESTOQUEPREVISTO, ESTMEDIO) "
                    "VALUES (:C, :D, :N, 10, 4, :E, :M)",
                    {{"C", Cd}, {"D", Descricao}, {"N", QStringLiteral("N%1").arg(Cd)}, {"E", Dec(Estoque)}, {"M", Dec(Medio)}});
  }
  Decimal Valor(const std::string& Sql) { return Banco().scalar(Sql).asDecimal(); }

  // "Orçamento OS" from the menu.
  TFrmOrcamentoOS* Abre() {
    principal->OrcamentoOSClick();
    return Formulario<TFrmOrcamentoOS>(QStringLiteral("TFrmOrcamentoOS"));
  }
  // A new quote started by F4 with a product line of 2, the cursor on the line's column Coluna.
  bool NovoComLinhaNaColuna(TFrmOrcamentoOS* f, int Coluna) {
    if (!Tecla(f, Qt::Key_F4) || !f->Editando) return false;
    LinhaProduto(f, 1, "2");
    f->grid_RelacaoProd->setFocus();
    f->grid_RelacaoProd->setCurrentIndex(f->grid_RelacaoProd->tableModel()->index(0, Coluna));
    return true;
  }
  // The window opened and made the active one (its focus changes then run as on screen).
  TFrmOrcamentoOS* AbreAtiva() {
    TFrmOrcamentoOS* f = Abre();
    if (!f) return nullptr;
    f->activateWindow();
    return QTest::qWaitForWindowActive(f) ? f : nullptr;
  }
  TFrmOrcamentoOS* Novo() {
    TFrmOrcamentoOS* f = Abre();
    if (f) f->AdicionarClick();
    return f;
  }
  static Decimal Campo(plat::ClientDataSet& ds, const char* c) { return ds.FieldByName(QString::fromLatin1(c)).AsDecimal(); }
  void LinhaProduto(TFrmOrcamentoOS* f, int Cd, const char* Qtd = "1", const char* Preco = "10", bool Medio = false) {
    EscolhasProduto.push_back({Cd, Preco, Medio});
    f->ModoCadastrado = true;
    f->NovaLinhaProduto();
    if (QString::fromLatin1(Qtd) != QLatin1String("1")) f->DefineQuantidadeProduto(QString::fromLatin1(Qtd));
  }
  // A name typed and the field left, as accepted (the picker is not asked).
  void Cliente(TFrmOrcamentoOS* f, const char* Nome) {
    f->EDIT_CLIENTE->setText(QString::fromUtf8(Nome));
    f->ClienteAceito = f->EDIT_CLIENTE->text();
    f->EDIT_CLIENTEExit();
  }
  void FormaPag(TFrmOrcamentoOS* f, int Cd) {
    f->Tb_PedidoVenda.Edit();
    f->Tb_PedidoVenda.FieldByName(QStringLiteral("CDFORMAPAG")).SetAsInteger(Cd);
    f->Tb_PedidoVenda.Post();
    f->LKP_FORMAPAGCloseUp();
  }
  int Numero(TFrmOrcamentoOS* f) { return f->Tb_PedidoVenda.FieldByName(QStringLiteral("CDORCAMENTO")).AsInteger(); }

};

TEST_F(UOrcamentoOS, MenuAbreUmaJanelaPorCliqueEAListaSoTemOsValidos) {
  const char* const linhas[] = {
      "INSERT INTO ORCAMENTO (CDORCAMENTO, DATA, DATAVALIDADE, NOMECLIENTE, PLACA, ORCAMENTO_DE_OS) VALUES (1, '2026-12-01', '2026-12-13', 'ONTEM', 'AAA1111', 'S')",
      "INSERT INTO ORCAMENTO (CDORCAMENTO, DATA, DATAVALIDADE, NOMECLIENTE, PLACA, ORCAMENTO_DE_OS) VALUES (2, '2026-12-10', '2026-12-14', 'HOJE OS', 'BBB2222', 'S')",
      "INSERT INTO ORCAMENTO (CDORCAMENTO, DATA, DATAVALIDADE, NOMECLIENTE) VALUES (3, '2026-12-11', '2026-12-20', 'VENDA BALCAO')"};
  for (const char* l : linhas) Banco().execute(l);
  TFrmOrcamentoOS* f = Abre();
  ASSERT_NE(f, nullptr);
  TFrmOrcamentoOS* g = Abre();
  EXPECT_NE(f, g);
  EXPECT_EQ(f->PageControl1->currentWidget(), f->TabSheet_Orcamento);
  // The tab captions in bold white.
  EXPECT_TRUE(f->PageControl1->tabBar()->font().bold());
  EXPECT_EQ(f->PageControl1->tabBar()->tabTextColor(1), QColor(Qt::white));
  // Newest first; the quote of yesterday is listed by no search, not even by its number.
  ASSERT_EQ(f->Tb_PedidoVenda.RecordCount(), 2);
  EXPECT_EQ(Numero(f), 3);
  f->edit_Numero->setText(QStringLiteral("1"));
  f->edit_NumeroKeyPressEnter();
  EXPECT_EQ(f->Tb_PedidoVenda.RecordCount(), 0);
  dialogos->expectError();
  f->edit_Numero->setText(QStringLiteral("x1"));
  f->edit_NumeroKeyPressEnter();
  EXPECT_EQ(dialogos->last().text, QStringLiteral("Deve ser digitado um número inteiro!"));
  EXPECT_EQ(f->Tb_PedidoVenda.RecordCount(), 0);
  f->edit_BuscaCliente->setText(QStringLiteral("HOJE"));
  f->edit_BuscaClienteKeyPressEnter();
  ASSERT_EQ(f->Tb_PedidoVenda.RecordCount(), 1);
  EXPECT_TRUE(f->edit_Numero->text().isEmpty());
  // The sales quote still valid is listed and opens here.
  f->cb_Todas->setChecked(true);
  f->cb_TodasClick();
  EXPECT_EQ(f->Tb_PedidoVenda.RecordCount(), 2);
  f->gridOrcamentosDblClick();
  EXPECT_TRUE(f->Editando);
  EXPECT_EQ(f->PageControl1->currentWidget(), f->TabSheet_Itens);
  EXPECT_EQ(f->EDIT_CLIENTE->text(), QStringLiteral("VENDA BALCAO"));
  EXPECT_EQ(f->caption(), QStringLiteral("Orçamento - VENDA BALCAO"));
  f->CancelarClick();
}

TEST_F(UOrcamentoOS, GravaTudoNumaTransacaoENavegaSoDepoisDoCommit) {
  TFrmOrcamentoOS* f = Novo();
  ASSERT_NE(f, nullptr);
  ASSERT_TRUE(f->Editando);
  EXPECT_EQ(f->Tb_PedidoVenda.FieldByName(QStringLiteral("DATAVALIDADE")).AsDate(), QDate(2026, 12, 29));
  Cliente(f, "MARIA CLIENTE");
  EXPECT_EQ(f->ClienteAtual, 10);
  LinhaProduto(f, 1, "2");
  EscolhasServico.push_back(1);
  f->ModoCadastrado = true;
  f->NovaLinhaServico();
  EXPECT_EQ(Campo(f->Tb_PedidoVenda, "VALORCDESC"), Dec("100"));
  EXPECT_EQ(Campo(f->Tb_PedidoVenda, "VALORTOTALPRODUTOS"), Dec("100"));
  const int cd = Numero(f);
  // A refused save (a line the database refuses) writes nothing and keeps everything in edit.
  Banco().execute(
      "CREATE EXCEPTION E_TESTE_ORC 'linha recusada pelo teste'");
  Banco().execute(
      "CREATE TRIGGER T_TESTE_ORC FOR ITENSORCAMENTO BEFORE INSERT AS BEGIN IF (NEW.CDSERVICO = 1) THEN EXCEPTION E_TESTE_ORC; END");
  dialogos->expectWarning();
  EXPECT_FALSE(f->GravarClick());
  EXPECT_TRUE(dialogos->last().text.contains(QStringLiteral("linha recusada pelo teste")));
  EXPECT_TRUE(f->Editando);
  EXPECT_EQ(f->Tb_ItensPedidoVenda.RecordCount(), 1);
  EXPECT_EQ(f->tb_ServicosPedidoVenda.RecordCount(), 1);
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM ORCAMENTO"), 0);
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM ITENSORCAMENTO"), 0);
  Banco().execute("DROP TRIGGER T_TESTE_ORC");
  // Saved again: the cash day's date, the stamps, browsing on the stored quote.
  EXPECT_TRUE(f->GravarClick());
  EXPECT_FALSE(f->Editando);
  EXPECT_TRUE(f->Gravado);
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM ORCAMENTO WHERE ORCAMENTO_DE_OS = 'S' AND DATA = '2026-12-12' AND CDCLIENTE = 10 "
                  "AND QUANTIDADEITENS = 2 AND VALORCDESC = 100 AND TIPOS_DESCONTOS_PC_VL = 'VV'"),
            1);
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM ITENSORCAMENTO WHERE CDORCAMENTO = " + std::to_string(cd) +
                  " AND CDPRODUTO = 1 AND QUANTIDADE = 2 AND QUANTANTERIOR = 2"),
            1);
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM PRODUTO WHERE CDPRODUTO = 1 AND ULTDTSAIDA = '2026-12-12' AND ESTOQUEPREVISTO = 10"), 1);
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM CLIENTE WHERE CDCLIENTE = 10 AND DTULTIMOMOV = '2026-12-12'"), 1);
  EXPECT_EQ(f->caption(), QStringLiteral("Orçamento - MARIA CLIENTE"));
  // A stored line removed: gone only with the save; cancelling brings it back.
  f->AlterarClick();
  f->Tb_ItensPedidoVenda.First();
  dialogos->answer(DialogResult::Yes);
  f->ApagaItemProduto();
  EXPECT_EQ(f->LinhasRemovidas().size(), 1u);
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM ITENSORCAMENTO WHERE CDPRODUTO = 1"), 1);
  f->CancelarClick();
  EXPECT_EQ(f->Tb_ItensPedidoVenda.RecordCount(), 1);
  f->AlterarClick();
  f->Tb_ItensPedidoVenda.First();
  dialogos->answer(DialogResult::Yes);
  f->ApagaItemProduto();
  EXPECT_TRUE(f->GravarClick());
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM ITENSORCAMENTO WHERE CDPRODUTO = 1"), 0);
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM PRODUTO WHERE CDPRODUTO = 1 AND TIPO_ULTIMA_MOVIMENTACAO = 'OS'"), 0);
  // Closing an edited quote with lines asks first; No keeps it open.
  f->AlterarClick();
  dialogos->answer(DialogResult::No);
  f->close();
  EXPECT_TRUE(f->isVisible());
  EXPECT_TRUE(f->Editando);
  f->CancelarClick();
}

TEST_F(UOrcamentoOS, LinhasLimitadasPeloEstoqueSemMovelo) {
  TFrmOrcamentoOS* f = Novo();
  ASSERT_NE(f, nullptr);
  // Average stock: a line holding 1 with 1 more left (2 for it) asked for 3 becomes 2 with the warning.
  LinhaProduto(f, 2, "1", "10", true);
  Banco().execute("UPDATE PRODUTO SET ESTMEDIO = 1 WHERE CDPRODUTO = 2");
  dialogos->expectWarning();
  f->DefineQuantidadeProduto(QStringLiteral("3"));
  EXPECT_EQ(dialogos->last().text, QStringLiteral("A quantidade desejada não está disponível!"));
  EXPECT_EQ(Campo(f->Tb_ItensPedidoVenda, "QUANTIDADE"), Dec("2"));
  EXPECT_EQ(Campo(f->Tb_ItensPedidoVenda, "VALORCDESC"), Dec("20"));
  // Available stock: the same keeps 3 silently; the first check fails, the second passes.
  const int antes = dialogos->count();
  LinhaProduto(f, 3, "1");
  Banco().execute("UPDATE PRODUTO SET ESTOQUEPREVISTO = 1 WHERE CDPRODUTO = 3");
  f->DefineQuantidadeProduto(QStringLiteral("3"));
  EXPECT_EQ(dialogos->count(), antes);
  EXPECT_EQ(Campo(f->Tb_ItensPedidoVenda, "QUANTIDADE"), Dec("3"));
  EXPECT_TRUE(f->VerificaEstoque());
  // 2 -> 3 with 1 in stock passes (2 of its own + 1).
  LinhaProduto(f, 1, "2");
  Banco().execute("UPDATE PRODUTO SET ESTOQUEPREVISTO = 1 WHERE CDPRODUTO = 1");
  f->DefineQuantidadeProduto(QStringLiteral("3"));
  EXPECT_EQ(Campo(f->Tb_ItensPedidoVenda, "QUANTIDADE"), Dec("3"));
  EXPECT_EQ(dialogos->count(), antes);
  // A quantity of 0 is refused and the remembered one comes back.
  dialogos->expectWarning();
  f->DefineQuantidadeProduto(QStringLiteral("0"));
  EXPECT_EQ(dialogos->last().text, QStringLiteral("A quantidade não pode menor ou igual a zero!"));
  EXPECT_EQ(Campo(f->Tb_ItensPedidoVenda, "QUANTIDADE"), Dec("3"));
  EXPECT_EQ(Campo(f->Tb_PedidoVenda, "VALORCDESC"), Dec("80"));
  // No average stock at all: the warning, the picker again, and with nothing chosen the line goes.
  Banco().execute("UPDATE PRODUTO SET ESTMEDIO = 0 WHERE CDPRODUTO = 4");
  const int linhas = f->Tb_ItensPedidoVenda.RecordCount();
  dialogos->expectWarning();
  LinhaProduto(f, 4, "1", "10", true);
  EXPECT_EQ(dialogos->last().text, QStringLiteral("O estoque médio deste produto está esgotado!"));
  EXPECT_EQ(f->Tb_ItensPedidoVenda.RecordCount(), linhas);
  EXPECT_EQ(Campo(f->Tb_PedidoVenda, "VALORCDESC"), Dec("80"));
  // Nothing moved.
  EXPECT_EQ(Valor("SELECT ESTMEDIO FROM PRODUTO WHERE CDPRODUTO = 2"), Dec("1"));
  EXPECT_EQ(Valor("SELECT ESTOQUEPREVISTO FROM PRODUTO WHERE CDPRODUTO = 1"), Dec("1"));
  f->CancelarClick();
}

// Esc steps back: a search field to the one before it, a grid one column back (the sixth to the
// fourth) and from its first column to the field before the grid; the customer name and any other
// browse field close the window. A refused discount keeps the cursor off the outside services.
TEST_F(UOrcamentoOS, EscVoltaUmPassoEDescontoRecusadoPrendeOFoco) {
  TFrmOrcamentoOS* f = AbreAtiva();
  ASSERT_NE(f, nullptr);
  f->edit_BuscaPlaca->setFocus();
  EXPECT_TRUE(Tecla(f, Qt::Key_Escape));
  EXPECT_EQ(f->focusWidget(), f->edit_BuscaCliente);
  EXPECT_TRUE(Tecla(f, Qt::Key_Escape));
  EXPECT_EQ(f->focusWidget(), f->edit_Numero);
  EXPECT_TRUE(f->isVisible());
  ASSERT_TRUE(NovoComLinhaNaColuna(f, 5));
  auto* m = f->grid_RelacaoProd->tableModel();
  EXPECT_TRUE(Tecla(f, Qt::Key_Escape));
  EXPECT_EQ(f->grid_RelacaoProd->currentIndex().column(), 3);
  EXPECT_TRUE(Tecla(f, Qt::Key_Escape));
  EXPECT_EQ(f->grid_RelacaoProd->currentIndex().column(), 2);
  f->grid_RelacaoProd->setCurrentIndex(m->index(0, 0));
  EXPECT_TRUE(Tecla(f, Qt::Key_Escape));
  EXPECT_EQ(f->focusWidget(), f->grid_RelacaoServ);
  EXPECT_TRUE(Tecla(f, Qt::Key_Escape));
  EXPECT_EQ(f->focusWidget(), f->EDIT_CLIENTE);
  // A discount above the total is refused: the outside services are not reached.
  dialogos->expectWarning();
  f->EDIT_DESCONTO->setFocus();
  f->EDIT_DESCONTO->setText(QStringLiteral("999"));
  f->EDIT_TERCEIROS->setFocus();
  EXPECT_EQ(dialogos->pending(), 0);
  EXPECT_EQ(f->EDIT_DESCONTO->text(), QStringLiteral("0,00"));
  EXPECT_EQ(f->focusWidget(), f->EDIT_DESCONTO);
  f->EDIT_DESCONTO->setText(QStringLiteral("1"));
  f->EDIT_TERCEIROS->setFocus();
  EXPECT_EQ(Campo(f->Tb_PedidoVenda, "DESCONTO"), Dec("1"));
  EXPECT_EQ(f->focusWidget(), f->EDIT_TERCEIROS);
  // Elsewhere on the quote tab: the previous field.
  EXPECT_TRUE(Tecla(f, Qt::Key_Escape));
  EXPECT_EQ(f->focusWidget(), f->EDIT_DESCONTO);
  EXPECT_TRUE(f->isVisible());
  f->CancelarClick();
  f->edit_BuscaPlaca->setFocus();
  EXPECT_TRUE(Tecla(f, Qt::Key_Escape));
  EXPECT_TRUE(f->isVisible());
  f->edit_Numero->setFocus();
  EXPECT_TRUE(Tecla(f, Qt::Key_Escape));
  EXPECT_FALSE(f->isVisible());
}

// Enter in the grids: products price → quantity → discount → net value, a refused quantity keeping
// the column, from the net value a new line; services price → quantity → total, then a new line.
TEST_F(UOrcamentoOS, EnterPercorreAsColunasEAbreNovaLinha) {
  TFrmOrcamentoOS* f = AbreAtiva();
  ASSERT_NE(f, nullptr);
  ASSERT_TRUE(NovoComLinhaNaColuna(f, 2));
  auto coluna = [](plat::DBGrid* g) { return g->currentIndex().column(); };
  EXPECT_TRUE(Tecla(f, Qt::Key_Return));
  EXPECT_EQ(coluna(f->grid_RelacaoProd), 3);
  f->Tb_ItensPedidoVenda.Edit();
  f->Tb_ItensPedidoVenda.FieldByName(QStringLiteral("QUANTIDADE")).SetAsDecimal(Decimal());
  dialogos->expectWarning();
  EXPECT_TRUE(Tecla(f, Qt::Key_Return));
  EXPECT_EQ(dialogos->last().text, QStringLiteral("A quantidade não pode menor ou igual a zero!"));
  EXPECT_EQ(coluna(f->grid_RelacaoProd), 3);
  EXPECT_EQ(Campo(f->Tb_ItensPedidoVenda, "QUANTIDADE"), Dec("2"));
  EXPECT_TRUE(Tecla(f, Qt::Key_Return));
  EXPECT_EQ(coluna(f->grid_RelacaoProd), 5);
  EXPECT_EQ(f->Tb_ItensPedidoVenda.State(), plat::DataSetState::Browse);
  EXPECT_TRUE(Tecla(f, Qt::Key_Return));
  EXPECT_EQ(coluna(f->grid_RelacaoProd), 6);
  EscolhasProduto.push_back({2, "10", false});
  EXPECT_TRUE(Tecla(f, Qt::Key_Return));
  EXPECT_EQ(f->Tb_ItensPedidoVenda.RecordCount(), 2);
  EXPECT_EQ(Campo(f->Tb_PedidoVenda, "VALORTOTALPRODUTOS"), Dec("30"));
  // Services: the picker's line starts on its price.
  EscolhasServico.push_back(1);
  f->ModoCadastrado = true;
  f->grid_RelacaoServ->setFocus();
  f->NovaLinhaServico();
  EXPECT_EQ(coluna(f->grid_RelacaoServ), 2);
  EXPECT_TRUE(Tecla(f, Qt::Key_Return));
  EXPECT_EQ(coluna(f->grid_RelacaoServ), 3);
  EXPECT_TRUE(Tecla(f, Qt::Key_Return));
  EXPECT_EQ(coluna(f->grid_RelacaoServ), 4);
  EscolhasServico.push_back(0);  // the new line's picker closed without a choice: no line
  EXPECT_TRUE(Tecla(f, Qt::Key_Return));
  EXPECT_EQ(f->tb_ServicosPedidoVenda.RecordCount(), 1);
  EXPECT_TRUE(EscolhasServico.empty());
  f->CancelarClick();
}

// A double-click in the list's customer search opens the customer picker on its text and puts the
// chosen name in the search; in the quote's customer field it opens the picker for the quote. The
// Down arrow in the payment form opens its list.
TEST_F(UOrcamentoOS, DuploCliqueNoClienteESetaNaFormaDePagamento) {
  TFrmOrcamentoOS* f = AbreAtiva();
  ASSERT_NE(f, nullptr);
  QStringList buscas;
  Dirige = [&](QWidget* w) {
    if (auto* p = qobject_cast<TFrmImportarCliente*>(w)) {
      buscas << p->EDIT_CLIENTE_IMPORTAR->text();
      p->OkClick();
    }
  };
  f->edit_BuscaCliente->setText(QStringLiteral("MARIA CLI"));
  QTest::mouseDClick(f->edit_BuscaCliente, Qt::LeftButton);
  EXPECT_EQ(buscas, QStringList{QStringLiteral("MARIA CLI")});
  EXPECT_EQ(f->edit_BuscaCliente->text(), QStringLiteral("MARIA CLIENTE"));
  EXPECT_FALSE(f->Editando);
  EXPECT_TRUE(Tecla(f, Qt::Key_F4));
  ASSERT_TRUE(f->Editando);
  f->EDIT_CLIENTE->setText(QStringLiteral("MARIA CLA"));
  QTest::mouseDClick(f->EDIT_CLIENTE, Qt::LeftButton);
  EXPECT_EQ(buscas.size(), 2);
  EXPECT_EQ(f->ClienteAtual, 11);
  EXPECT_EQ(f->EDIT_CLIENTE->text(), QStringLiteral("MARIA CLARA"));
  f->LKP_FORMAPAG->setFocus();
  EXPECT_TRUE(Tecla(f, Qt::Key_Down));
  EXPECT_TRUE(f->LKP_FORMAPAG->view()->isVisible());
  f->LKP_FORMAPAG->hidePopup();
  f->CancelarClick();
}

// The toolbar by state: with no quote listed only "Inserir" works in browse, and altering or deleting
// says the list is empty; in edit only "Gravar" and "Cancelar" work; a saved quote with lines can be
// altered, deleted and printed.
TEST_F(UOrcamentoOS, BotoesPeloEstadoEListaVazia) {
  TFrmOrcamentoOS* f = Abre();
  ASSERT_NE(f, nullptr);
  auto estado = [f] {
    QString e;
    for (QPushButton* b : {f->Inserir, f->Alterar, f->Deletar, f->Gravar, f->Cancelar, f->Imprimir})
      e += b->isEnabled() ? QLatin1Char('1') : QLatin1Char('0');
    return e;
  };
  EXPECT_EQ(estado(), QStringLiteral("100000"));
  dialogos->expectError();
  f->AlterarClick();
  EXPECT_EQ(dialogos->last().text, QStringLiteral("Banco de dados vazio!"));
  dialogos->expectError();
  f->DeletarClick();
  EXPECT_EQ(dialogos->last().text, QStringLiteral("O Banco de Dados está vazio!"));
  EXPECT_FALSE(f->Editando);
  f->AdicionarClick();
  ASSERT_TRUE(f->Editando);
  EXPECT_EQ(estado(), QStringLiteral("000110"));
  LinhaProduto(f, 1, "2");
  f->GravarClick();
  ASSERT_FALSE(f->Editando);
  EXPECT_EQ(estado(), QStringLiteral("111001"));
}

// Ctrl+Enter cycles services grid → products grid → discount → services grid; the Down arrow turns
// the registered-line mode back on; Tab leaves the customer field for the register button.
TEST_F(UOrcamentoOS, CtrlEnterCicloESetaVoltaAoModoCadastrado) {
  TFrmOrcamentoOS* f = AbreAtiva();
  ASSERT_NE(f, nullptr);
  ASSERT_TRUE(NovoComLinhaNaColuna(f, 2));
  f->grid_RelacaoServ->setFocus();
  for (QWidget* proximo : std::initializer_list<QWidget*>{f->grid_RelacaoProd, f->EDIT_DESCONTO, f->grid_RelacaoServ}) {
    EXPECT_TRUE(Tecla(f, Qt::Key_Return, Qt::ControlModifier));
    EXPECT_EQ(f->focusWidget(), proximo);
  }
  // The status bar's hints follow the focus.
  auto dicas = [f] {
    QStringList d;
    for (int i = 0; i < f->StatusBar1->panelCount(); ++i) d << f->StatusBar1->panelText(i);
    return d;
  };
  EXPECT_TRUE(dicas().contains(QStringLiteral("<Ctrl + Enter> Produtos")));
  EXPECT_TRUE(dicas().contains(QStringLiteral("<F12> Serviço não Cad.")));
  EXPECT_FALSE(dicas().contains(QStringLiteral("<F4> Inserir")));
  f->EDIT_DESCONTO->setFocus();
  EXPECT_TRUE(dicas().contains(QStringLiteral("<Ctrl + Enter> Serviços")));
  EXPECT_FALSE(dicas().contains(QStringLiteral("<F12> Serviço não Cad.")));
  f->ModoCadastrado = false;
  Tecla(f, Qt::Key_Down);
  EXPECT_TRUE(f->ModoCadastrado);
  EXPECT_EQ(f->EDIT_CLIENTE->nextInFocusChain(), f->bt_CadastrarCliente);
  f->CancelarClick();
  EXPECT_TRUE(dicas().contains(QStringLiteral("<F4> Inserir")));
  EXPECT_FALSE(dicas().contains(QStringLiteral("<F7> Gravar")));
}

// The toolbar keys follow the state; a value typed in a line's cell is checked when the cursor
// leaves its column (a quantity of 0 refused and the line's own quantity back).
TEST_F(UOrcamentoOS, TeclasEConferenciaAoSairDaColuna) {
  TFrmOrcamentoOS* f = Abre();
  ASSERT_NE(f, nullptr);
  EXPECT_TRUE(Tecla(f, Qt::Key_F4));
  ASSERT_TRUE(f->Editando);
  LinhaProduto(f, 1, "2");
  auto* m = f->grid_RelacaoProd->tableModel();
  const int quantidade = m->columnOfField(QStringLiteral("QUANTIDADE"));
  f->grid_RelacaoProd->setCurrentIndex(m->index(0, quantidade));
  f->Tb_ItensPedidoVenda.Edit();
  f->Tb_ItensPedidoVenda.FieldByName(QStringLiteral("QUANTIDADE")).SetAsDecimal(Decimal());
  dialogos->expectWarning();
  f->grid_RelacaoProd->setCurrentIndex(m->index(0, m->columnOfField(QStringLiteral("DESCONTO"))));
  EXPECT_EQ(dialogos->last().text, QStringLiteral("A quantidade não pode menor ou igual a zero!"));
  EXPECT_EQ(Campo(f->Tb_ItensPedidoVenda, "QUANTIDADE"), Dec("2"));
  f->Tb_ItensPedidoVenda.Edit();
  f->Tb_ItensPedidoVenda.FieldByName(QStringLiteral("DESCONTO")).SetAsDecimal(Dec("5"));
  f->grid_RelacaoProd->setCurrentIndex(m->index(0, quantidade));
  EXPECT_EQ(Campo(f->Tb_PedidoVenda, "VALORCDESC"), Dec("15"));
  EXPECT_TRUE(Tecla(f, Qt::Key_F7));
  EXPECT_FALSE(f->Editando);
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM ITENSORCAMENTO WHERE DESCONTO = 5 AND VALORCDESC = 15"), 1);
  EXPECT_TRUE(Tecla(f, Qt::Key_F5));
  EXPECT_TRUE(f->Editando);
  EXPECT_TRUE(Tecla(f, Qt::Key_F8));
  EXPECT_FALSE(f->Editando);
}

TEST_F(UOrcamentoOS, PrecoMinimoEClasseDeDescontoDoCliente) {
  TFrmOrcamentoOS* f = Novo();
  ASSERT_NE(f, nullptr);
  // 9,50 typed on a product with a minimum of 10,00: raised with the warning.
  LinhaProduto(f, 5, "1", "10");
  dialogos->expectWarning();
  f->DefinePrecoProduto(QStringLiteral("9,50"));
  EXPECT_EQ(dialogos->last().text, QStringLiteral("Preço de venda do produto [PASTILHA] abaixo do preço mínimo!"));
  EXPECT_EQ(Campo(f->Tb_ItensPedidoVenda, "VALORUNITARIO"), Dec("10"));
  EXPECT_EQ(Campo(f->Tb_ItensPedidoVenda, "VALORCDESC"), Dec("10"));
  f->CancelarClick();
  // The customer's 5 % class on a product that allows it (price 20, minimum 10).
  Configura("PERMITE_DESCONTO_CLIENTE_CAD", "S");
  f->AdicionarClick();
  Cliente(f, "MARIA CLIENTE");
  LinhaProduto(f, 5, "1", "20");
  EXPECT_EQ(Campo(f->Tb_ItensPedidoVenda, "DESCONTO"), Dec("1"));
  EXPECT_EQ(Campo(f->Tb_ItensPedidoVenda, "VALORCDESC"), Dec("19"));
  EXPECT_EQ(Campo(f->Tb_PedidoVenda, "VALORCDESC"), Dec("19"));
  f->CancelarClick();
}

TEST_F(UOrcamentoOS, LinhasDigitadasPelosDialogos) {
  TFrmOrcamentoOS* f = Novo();
  ASSERT_NE(f, nullptr);
  // 10,00 x 2 - 5,00: 20,00 gross, 15,00 net, code 0; then 0,5 refused; the close box leaves nothing.
  int passo = 0;
  Dirige = [&](QWidget* w) {
    auto* d = qobject_cast<TFrmProdutoNaoCadastradoOrcOS*>(w);
    if (!d) return;
    plat::ClientDataSet& l = f->Tb_ItensPedidoVenda;
    if (passo == 0) {
      l.FieldByName(QStringLiteral("DESCRICAO")).SetAsString(QStringLiteral("PECA USADA"));
      l.FieldByName(QStringLiteral("VALORUNITARIO")).SetAsDecimal(Dec("10"));
      l.FieldByName(QStringLiteral("QUANTIDADE")).SetAsDecimal(Dec("2"));
      l.FieldByName(QStringLiteral("DESCONTO")).SetAsDecimal(Dec("5"));
      d->bt_OKClick();
    } else if (passo == 1) {
      l.FieldByName(QStringLiteral("DESCRICAO")).SetAsString(QStringLiteral("MEIA PECA"));
      l.FieldByName(QStringLiteral("VALORUNITARIO")).SetAsDecimal(Dec("10"));
      l.FieldByName(QStringLiteral("QUANTIDADE")).SetAsDecimal(Dec("0.5"));
      d->bt_OKClick();
      d->close();
    } else {
      l.FieldByName(QStringLiteral("DESCRICAO")).SetAsString(QStringLiteral("ABANDONADA"));
      d->close();
    }
    ++passo;
  };
  f->bt_ProdutoNaoCadClick();
  ASSERT_EQ(f->Tb_ItensPedidoVenda.RecordCount(), 1);
  EXPECT_EQ(Campo(f->Tb_ItensPedidoVenda, "VALORTOTAL"), Dec("20"));
  EXPECT_EQ(Campo(f->Tb_ItensPedidoVenda, "VALORCDESC"), Dec("15"));
  EXPECT_EQ(f->Tb_ItensPedidoVenda.FieldByName(QStringLiteral("CDPRODUTO")).AsInteger(), 0);
  EXPECT_EQ(f->Tb_ItensPedidoVenda.FieldByName(QStringLiteral("CADASTRADO")).AsString(), QStringLiteral("N"));
  EXPECT_EQ(Campo(f->Tb_PedidoVenda, "VALORCDESC"), Dec("15"));
  dialogos->expectWarning();
  f->NovaLinhaProduto();  // still typed in: the mode stays off
  EXPECT_EQ(dialogos->last().text, QStringLiteral("A quantidade do serviço não pode ser menor ou igual a zero!"));
  f->NovaLinhaProduto();
  EXPECT_EQ(f->Tb_ItensPedidoVenda.RecordCount(), 1);
  // The service dialog has no discount (175/267) and the picker's -1 leads to it.
  Dirige = [&](QWidget* w) {
    auto* d = qobject_cast<TFrmServicoNaoCadastradoOrcOS*>(w);
    if (!d) return;
    EXPECT_FALSE(d->Edit_Desconto->isVisibleTo(d));
    EXPECT_EQ(d->height(), 267);
    plat::ClientDataSet& l = f->tb_ServicosPedidoVenda;
    l.FieldByName(QStringLiteral("DESCRICAO")).SetAsString(QStringLiteral("LAVAGEM"));
    l.FieldByName(QStringLiteral("CDTIPO")).SetAsInteger(1);
    l.FieldByName(QStringLiteral("VALORUNITARIO")).SetAsDecimal(Dec("30"));
    d->bt_OKClick();
  };
  EscolhasServico.push_back(-1);
  f->ModoCadastrado = true;
  f->NovaLinhaServico();
  ASSERT_EQ(f->tb_ServicosPedidoVenda.RecordCount(), 1);
  EXPECT_EQ(f->tb_ServicosPedidoVenda.FieldByName(QStringLiteral("CDSERVICO")).AsInteger(), 0);
  EXPECT_EQ(Campo(f->tb_ServicosPedidoVenda, "VALORCDESC"), Dec("30"));
  EXPECT_TRUE(f->GravarClick());
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM ITENSORCAMENTO WHERE CDPRODUTO = 0 AND CADASTRADO = 'N' AND VALORCDESC = 15"), 1);
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM ITENSORCAMENTO WHERE CDPRODUTO IS NULL AND CDSERVICO = 0 AND VALORCDESC = 30"), 1);
  // Read back among the product lines.
  f->AlterarClick();
  EXPECT_EQ(f->Tb_ItensPedidoVenda.RecordCount(), 1);
  f->CancelarClick();
}

// A typed name is the registered customer only in that very spelling: "joao da silva" is a
// walk-in (and takes nobody's CPF), "JOAO DA SILVA" the customer of that spelling, not JOÃO.
TEST_F(UOrcamentoOS, ONomeDigitadoEOClienteDeMesmaGrafia) {
  Banco().execute("INSERT INTO CLIENTE (CDCLIENTE, NOME, SITUACAO, LIMITECREDITO, CPF_CNPJ) "
                  "VALUES (12, 'JOÃO DA SILVA', 'ATIVO', 500, '529.982.247-25')");
  TFrmOrcamentoOS* f = Novo();
  ASSERT_NE(f, nullptr);
  Cliente(f, "joao da silva");
  EXPECT_EQ(f->ClienteAtual, 0);
  EXPECT_TRUE(f->EDIT_CPF_CNPJ->text().isEmpty());
  Cliente(f, "JOAO DA SILVA");
  EXPECT_EQ(f->ClienteAtual, 0);
  Banco().execute("INSERT INTO CLIENTE (CDCLIENTE, NOME, SITUACAO, LIMITECREDITO) VALUES (13, 'JOAO DA SILVA', 'ATIVO', 0)");
  Cliente(f, "JOÃO DA SILVA");
  EXPECT_EQ(f->ClienteAtual, 12);
  EXPECT_EQ(f->EDIT_CPF_CNPJ->text(), QStringLiteral("529.982.247-25"));
  Cliente(f, "JOAO DA SILVA");
  EXPECT_EQ(f->ClienteAtual, 13);
}

TEST_F(UOrcamentoOS, ClienteEPagamento) {
  TFrmOrcamentoOS* f = Novo();
  ASSERT_NE(f, nullptr);
  LinhaProduto(f, 1, "15");
  // A typed name: saved with cash, refused on account.
  Cliente(f, "FULANO DE TAL");
  EXPECT_EQ(f->ClienteAtual, 0);
  FormaPag(f, 2);
  dialogos->expectWarning().expectWarning();
  EXPECT_FALSE(f->GravarClick());
  EXPECT_EQ(dialogos->shown()[dialogos->count() - 2].text,
            QStringLiteral("Uma nota não pode ser emitida para um cliente não cadastrado!"));
  EXPECT_EQ(dialogos->last().text, QStringLiteral("Preencha os campos! (Cliente)"));
  EXPECT_TRUE(f->Editando);
  // "Retirar Cliente" refused on account.
  dialogos->expectWarning();
  f->RetirarClienteClick();
  EXPECT_EQ(dialogos->last().text, QStringLiteral("O cliente não pode ser retirado porque a forma de pagamento foi PEDIDO."));
  // Limit 500, 400 unpaid, quote of 150 on account: 50,00 over.
  Banco().execute("INSERT INTO NOTA (CDNOTA, CDCLIENTE, VALOR, PAGO, DTNOTA) VALUES (1, 10, 400, 'N', '2026-12-10')");
  Cliente(f, "MARIA CLIENTE");
  dialogos->expectWarning().expectWarning();
  EXPECT_FALSE(f->GravarClick());
  EXPECT_EQ(dialogos->shown()[dialogos->count() - 2].text,
            QStringLiteral("Não é possível gravar o pedido. Limite de crédito ultrapassado em R$ 50,00"));
  // Cash: the save question of the payment form's Enter, Yes saves (the check runs again each time).
  FormaPag(f, 1);
  dialogos->answer(DialogResult::Yes);
  EXPECT_TRUE(f->ConfirmaGravacao());
  EXPECT_EQ(dialogos->last().text, QStringLiteral("Deseja GRAVAR o orçamento agora?"));
  EXPECT_FALSE(f->Editando);
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM ORCAMENTO WHERE CDCLIENTE = 10 AND VALOREMDINHEIRO = 150"), 1);
  // The general discount: with 50,00 and 10 % the limits refuse 60 on 500 and 55 on 800.
  Configura("LIMITE_DESC_VALOR", "50");
  Configura("LIMITE_DESC_PORCENT", "10");
  f->AlterarClick();
  f->Tb_ItensPedidoVenda.First();
  f->DefineQuantidadeProduto(QStringLiteral("10"));
  Banco().execute("UPDATE PRODUTO SET ESTOQUEPREVISTO = 100 WHERE CDPRODUTO = 1");
  f->DefineQuantidadeProduto(QStringLiteral("50"));
  ASSERT_EQ(Campo(f->Tb_PedidoVenda, "VALORTOTAL"), Dec("500"));
  for (auto [desconto, aceito] : {std::pair{"60", false}, {"45", true}}) {
    if (!aceito) dialogos->expectWarning();
    f->EDIT_DESCONTO->setText(QString::fromLatin1(desconto));
    f->EDIT_DESCONTOExit();
    EXPECT_EQ(Campo(f->Tb_PedidoVenda, "DESCONTO"), aceito ? Dec(desconto) : Decimal()) << desconto;
  }
  EXPECT_EQ(Campo(f->Tb_PedidoVenda, "VALORCDESC"), Dec("455"));
  f->CancelarClick();
}

TEST_F(UOrcamentoOS, OrcamentoComChaveCarregaOProprioCliente) {
  // Two customers whose names begin alike: the quote's key decides (a suspended one is its own).
  Banco().execute("INSERT INTO ORCAMENTO (CDORCAMENTO, DATA, DATAVALIDADE, NOMECLIENTE, CDCLIENTE, ORCAMENTO_DE_OS, CDFORMAPAG) "
                  "VALUES (7, '2026-12-14', '2026-12-20', 'MARIA', 11, 'S', 1)");
  TFrmOrcamentoOS* f = Abre();
  ASSERT_NE(f, nullptr);
  f->AlterarClick();
  EXPECT_EQ(f->ClienteAtual, 11);
  EXPECT_EQ(f->Tb_Cliente.FieldByName(QStringLiteral("CDCLIENTE")).AsInteger(), 11);
  EXPECT_EQ(f->EDIT_CLIENTE->text(), QStringLiteral("MARIA CLARA"));
  f->CancelarClick();
}

TEST_F(UOrcamentoOS, GeraAOrdemDeServicoEApagaOOrcamento) {
  TFrmOrcamentoOS* f = Novo();
  ASSERT_NE(f, nullptr);
  Cliente(f, "MARIA CLIENTE");
  LinhaProduto(f, 1, "2");
  LinhaProduto(f, 4, "1");  // no stock: silently kept in the quote, left out of the order
  EscolhasServico.push_back(1);
  f->ModoCadastrado = true;
  f->NovaLinhaServico();
  dialogos->answer(DialogResult::Yes).expectWarning();
  f->bt_GerarPedidoClick();
  EXPECT_EQ(dialogos->last().text,
            QStringLiteral("O seguinte item não pôde ser transferido corretamente:\r\rProduto(s):\r» Acabado         N4   CORREIA\r\rServiço(s):\r"));
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM ORCAMENTO"), 0);
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM ORDEMSERVICO WHERE EFETIVADO = 'O' AND CDCLIENTE = 10 AND VALOREMDINHEIRO = 0 "
                  "AND VALORCDESC = 100"),
            1);
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM ITENSORDEMSERVICO"), 2);
  EXPECT_EQ(Valor("SELECT ESTOQUEPREVISTO FROM PRODUTO WHERE CDPRODUTO = 1"), Dec("8"));
  TFrmOrdemServico* os = f->OrdemGerada;
  ASSERT_NE(os, nullptr);
  EXPECT_TRUE(os->Editando);
  TesteDeServico::Processa();
}

TEST_F(UOrcamentoOS, GeracaoRecusadaDeixaOrcamentoEstoqueEOrdensComoEstavam) {
  Banco().execute("CREATE EXCEPTION E_TESTE_OS 'linha da ordem recusada pelo teste'");
  Banco().execute("CREATE TRIGGER T_TESTE_OS FOR ITENSORDEMSERVICO BEFORE INSERT AS BEGIN EXCEPTION E_TESTE_OS; END");
  TFrmOrcamentoOS* f = Novo();
  ASSERT_NE(f, nullptr);
  LinhaProduto(f, 1, "2");
  dialogos->answer(DialogResult::Yes).expectWarning();
  f->bt_GerarPedidoClick();
  EXPECT_TRUE(dialogos->last().text.contains(QStringLiteral("linha da ordem recusada pelo teste")));
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM ORDEMSERVICO"), 0);
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM ORCAMENTO"), 1);
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM ITENSORCAMENTO"), 1);
  EXPECT_EQ(Valor("SELECT ESTOQUEPREVISTO FROM PRODUTO WHERE CDPRODUTO = 1"), Dec("10"));
  EXPECT_EQ(f->OrdemGerada, nullptr);
  EXPECT_TRUE(f->isVisible());
}

TEST_F(UOrcamentoOS, ClienteSuspensoLiberadoSemPerguntaESemCaixaNenhumaOrdem) {
  TFrmOrcamentoOS* f = Novo();
  ASSERT_NE(f, nullptr);
  Cliente(f, "MARIA CLARA");
  ASSERT_EQ(f->ClienteAtual, 11);
  LinhaProduto(f, 1, "1");
  // The gate (switched off) authorises: no question, the order is made.
  f->bt_GerarPedidoClick();
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM ORDEMSERVICO WHERE EFETIVADO = 'O'"), 1);
  TesteDeServico::Processa();
  // Without a cash day the quote is saved and no order is written.
  Banco().execute("UPDATE CAIXADIARIO SET LANCADO = 'S'");
  TFrmOrcamentoOS* g = Novo();
  LinhaProduto(g, 1, "1");
  dialogos->answer(DialogResult::Yes).expectWarning();
  g->bt_GerarPedidoClick();
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM ORDEMSERVICO"), 1);
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM ORCAMENTO"), 1);
  EXPECT_TRUE(g->isVisible());
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM ORCAMENTO WHERE DATA = '2026-12-14'"), 1);
}

TEST_F(UOrcamentoOS, ImpressaoComESemPreco) {
  Banco().execute("UPDATE EMPRESA SET NOMEFANTASIA = 'OFICINA MODELO', ENDERECO = 'RUA A', NUMERO = '10', CIDADE = 'LINS', UF = 'SP'");
  TFrmOrcamentoOS* f = Novo();
  ASSERT_NE(f, nullptr);
  Cliente(f, "FULANO A PE");
  LinhaProduto(f, 1, "3", "12.5");
  EXPECT_TRUE(f->GravarClick());
  std::vector<plat::LayoutDocument> impressos;
  DefineDestinoLayoutOS([&](const plat::LayoutDocument& d, const QString& Legenda) {
    EXPECT_EQ(Legenda, QStringLiteral("Impressão de Orçamento"));
    impressos.push_back(d);
    return true;
  });
  EXPECT_TRUE(f->Imprimir->isEnabled());
  f->ImprimeOrcamento(true);
  f->ImprimeOrcamento(false);
  ASSERT_EQ(impressos.size(), 2u);
  const QString com = TextoPdf(impressos[0], QStringLiteral("orc_com"));
  const QString sem = TextoPdf(impressos[1], QStringLiteral("orc_sem"));
  for (const QString& t : {com, sem}) {
    EXPECT_TRUE(t.contains(QStringLiteral("Nº ORÇAMENTO:"))) << t.toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("FULANO A PE")));
    EXPECT_TRUE(t.contains(QStringLiteral("FILTRO")));
    EXPECT_TRUE(t.contains(QStringLiteral("DESCRIÇÃO DE SERVIÇOS")));  // the services heading without services
    EXPECT_TRUE(t.contains(QStringLiteral("DATA SAIDA:")));
    EXPECT_TRUE(t.contains(QStringLiteral("ASSINATURA:")));
  }
  EXPECT_TRUE(com.contains(QStringLiteral("37,50")));
  EXPECT_TRUE(com.contains(QStringLiteral("RUA A, 10, LINS - SP")));
  EXPECT_TRUE(com.contains(QStringLiteral("FORMA PGTO:")));
  EXPECT_FALSE(sem.contains(QStringLiteral("37,50")));
  EXPECT_FALSE(sem.contains(QStringLiteral("12,50")));
  EXPECT_TRUE(sem.contains(QStringLiteral("LINS - SP")));
  TEmpresaOS e;
  e.NomeFantasia = QStringLiteral("X");
  e.Endereco = QStringLiteral("RUA A");
  e.Numero = QStringLiteral("10");
  e.Cidade = QStringLiteral("LINS");
  e.Uf = QStringLiteral("SP");
  EXPECT_EQ(EnderecoEmpresaOrcamento(e, false), QStringLiteral("RUA A, 10,  LINS - SP"));
  EXPECT_FALSE(sem.contains(QStringLiteral("FORMA PGTO:")));
  EXPECT_TRUE(sem.contains(QStringLiteral("Nº ORIGIN.")));
  // QUELA_MOTI: the product code under "CODIGO".
  ClienteEspecifico = QStringLiteral("QUELA_MOTI");
  f->ImprimeOrcamento(true);
  ClienteEspecifico.clear();
  ASSERT_EQ(impressos.size(), 3u);
  EXPECT_TRUE(TextoPdf(impressos[2], QStringLiteral("orc_quela")).contains(QStringLiteral("CODIGO")));
}

}  // namespace
