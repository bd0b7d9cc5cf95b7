// The sales order's prices, discounts, payment panel and cheques through the window, on a real
// database: the line calculation of both versions, the general discount and its limits, the
// supervisor's grant, the spreading of the payment amounts and the payment check, and the cheque
// dialog of a closed order.
#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPushButton>

#include "PedidoDeTeste.h"
#include "norvane/core/U_Globais.h"
#include "norvane/core/U_LoginSuperSenha.h"
#include "norvane/receivables/UCadCheque2.h"
#include "norvane/sales/UItensDescontoAmais.h"
#include "norvane/sales/UPainelPagamento.h"
#include "norvane/sales/UGravarEncerrar.h"
#include "norvane/sales/UPedidoVenda.h"
#include "platform/db/Connection.h"
#include "platform/ui/DBCurrencyEdit.h"
#include "platform/ui/DBLookupCombo.h"

using plat::Decimal;
using teste_vendas::TesteDePedido;

namespace {

// Builds the expected amounts from text, so 10.5 is exact and compares equal to a stored decimal
// without binary rounding. These literals take a point, while the text typed into the window's
// edits takes a comma, as in "10,50".
Decimal D(const char* t) { return Decimal::fromString(t); }

// Gives the widget the focus-out event that the panel's edits react to, without needing a window
// that really holds the focus. sendEvent delivers before it returns, so the datasets can be
// checked on the next line, and the event may live on the stack.
void SaiDo(QWidget* w) {
  QFocusEvent e(QEvent::FocusOut, Qt::TabFocusReason);
  QCoreApplication::sendEvent(w, &e);
}

// Drives the order window through its own handlers and then reads the result back from the
// database. The helpers that use f need Abre first; the ones that prepare products and minimum
// prices work on the database alone and are called before it.
class UPedidoVendaPreco : public TesteDePedido {
 public:
  TFrmPedidoVenda* f = nullptr;
  // The master user flag is a global that outlives the window. Left set, it would lift the
  // discount limits in the next test, so it is cleared before the base class takes the rest down.
  void TearDown() override {
    UsuarioMaster.clear();
    TesteDePedido::TearDown();
  }
  // Kept as a void function because a fatal gtest assertion can stand only in one. It returns from
  // Abre, not from the test that called it.
  void Abre() {
    f = AbrePedido();
    ASSERT_TRUE(f);
  }
  // The click opens a modal and takes its product from Escolhas, so both the choice and the
  // handler must be queued before it. The handler does nothing because the choice already carries
  // the product and the price.
  void NovaLinha(int produto, const char* preco) {
    Escolhas.push_back({produto, preco, 0});
    modais->then([](QWidget*) {});
    f->bt_INSERIRClick();
  }
  // Writes the field of the current line and then runs the column's exit handler, where the
  // calculation starts. The column number must belong to the field: the cases pair 3 with
  // QUANTIDADE and 4 with DESCONTOUNIT. A wrong pair would leave the typed value to another
  // column's rule.
  void Celula(int coluna, const char* campo, const char* valor) {
    f->Tb_ItensPedidoVenda.Edit();
    f->Tb_ItensPedidoVenda.FieldByName(QString::fromLatin1(campo)).SetAsDecimal(D(valor));
    f->ColunaLinha = coluna;
    f->Grid_RelacaoProdColExit();
  }
  // Reads the stored row instead of the dataset, so a value that was calculated on screen but not
  // saved fails the test. The key is bound; the column name is joined into the text because SQL
  // cannot bind an identifier, so pass plain literals.
  Decimal Linha(const char* coluna) {
    return principal->DB_Norvane
        .scalar(std::string("SELECT ") + coluna + " FROM ITENSPEDIDOVENDA WHERE CDITEMPEDIDOVENDA = :I",
                {{"I", f->Tb_ItensPedidoVenda.FieldByName(QStringLiteral("CDITEMPEDIDOVENDA")).AsValue()}})
        .asDecimal();
  }
  // Returns the raw value, not a decimal as Linha does, because callers also test for null
  // (CDPRAZO, DESCONTOMAXIMO) and read whole numbers.
  plat::Value Cabecalho(const char* coluna) {
    return principal->DB_Norvane.scalar(std::string("SELECT ") + coluna + " FROM PEDIDOVENDA WHERE CDPEDIDOVENDA = :P",
                                        {{"P", f->Tb_PedidoVenda.FieldByName(QStringLiteral("CDPEDIDOVENDA")).AsValue()}});
  }
  // Sets the price and its 'S' flag together. The product must already exist, since an UPDATE that
  // finds no row changes nothing and the case would then run without a minimum.
  void Minimo(int produto, const char* minimo) {
    principal->DB_Norvane.execute("UPDATE PRODUTO SET PRECOMINIMO = :M, PRECOMINIMOHBL = 'S' WHERE CDPRODUTO = :P",
                                  {{"M", D(minimo)}, {"P", produto}});
  }
  // Needs the window open, since it ends by applying the customer there. The class row has the
  // fixed key 1, so call it once per database. The chosen customer travels through the two
  // globals, which must be set before AplicaClienteEscolhido.
  void ClienteComClasse(int cd, const char* taxa) {
    principal->DB_Norvane.execute("INSERT INTO DESCONTO (CDDESCONTO, TXDESCONTO) VALUES (1, :T)", {{"T", D(taxa)}});
    InsereCliente(cd, "CLIENTE DESCONTO");
    principal->DB_Norvane.execute("UPDATE CLIENTE SET DESCONTOHBL = 'S', CDDESCONTO = 1 WHERE CDCLIENTE = :C", {{"C", cd}});
    CdClienteEscolhido = cd;
    NomeClienteEscolhido = QStringLiteral("CLIENTE DESCONTO");
    f->EDIT_CLIENTE->setText(NomeClienteEscolhido);
    f->AplicaClienteEscolhido();
  }
  // The general discount typed into "DESC." and left.
  void DescontoGeral(const char* valor) {
    // Calls the enter and exit handlers directly, in the order a user would cause them, with the
    // text set in between. The exit handler judges the discount, so any expected warning has to be
    // queued before this helper is called.
    f->EDIT_DESCONTOEnter();
    f->EDIT_DESCONTO->setText(QString::fromLatin1(valor));
    f->EDIT_DESCONTOExit();
  }
  void Percentual(const char* valor) {
    f->EDIT_PORCENTAGEMEnter();
    f->EDIT_PORCENTAGEM->setText(QString::fromLatin1(valor));
    f->EDIT_PORCENTAGEMExit();
  }
  // Queues the answer to the next supervisor dialog and must come before the action that opens it.
  // The outcome is left in the two globals: granted gives user 1 as authorizer, refused gives 0.
  // It serves one dialog, so a second gate needs a second call.
  void Gate(bool libera) {
    modais->then([libera](QWidget* w) {
      EXPECT_TRUE(qobject_cast<TFrm_LoginSuperSenha*>(w));
      LiberadoSuperSenha = libera;
      CdUsuarioAutorizador = libera ? 1 : 0;
    });
  }
};

// The cases share one body and differ in settings, product and typed cell. Each lambda captures
// nothing and receives the fixture, so it works on whatever window and database the loop has just
// set up.
TEST_F(UPedidoVendaPreco, CasosDoCalculoDaLinhaPelaJanela) {
  struct Caso {
    const char* nome;
    std::function<void(UPedidoVendaPreco&)> roda;
  };
  const Caso casos[] = {
      {"versao 1 abaixo do minimo volta ao minimo",
       [](UPedidoVendaPreco& t) {
         t.InsereProduto(601, "PECA MINIMA", "60", "10");
         t.Minimo(601, "50");
         t.Abre();
         t.NovaLinha(601, "60");
         t.dialogos->expectWarning();
         // 60 less 30 would be 30, under the minimum of 50. Version 1 does not drop the discount
         // but cuts it to what the minimum leaves: 60 - 50 = 10. The header keeps 60 as the
         // product total and 50 as the discounted one.
         t.Celula(4, "DESCONTOUNIT", "30");
         EXPECT_EQ(t.dialogos->last().text, QStringLiteral("Preço de venda do produto [PECA MINIMA] abaixo do preço mínimo!"));
         EXPECT_EQ(t.Linha("VALORCDESC"), D("50"));
         EXPECT_EQ(t.Linha("DESCONTO"), D("10"));
         EXPECT_EQ(t.Cabecalho("VALORCDESC").asDecimal(), D("50"));
         EXPECT_EQ(t.Cabecalho("VALORTOTALPRODUTOS").asDecimal(), D("60"));
       }},
      {"versao 1 sem minimo nao aceita desconto e guarda o custo",
       [](UPedidoVendaPreco& t) {
         t.InsereProduto(602, "PECA", "60", "10");
         t.Abre();
         t.NovaLinha(602, "60");
         EXPECT_EQ(t.Linha("PRECOCUSTO"), D("1"));
         t.dialogos->expectWarning();
         // Without a minimum price there is no room for a discount in version 1, so even 5 on 60
         // is refused and the line returns to discount 0 and price 60.
         t.Celula(4, "DESCONTOUNIT", "5");
         EXPECT_EQ(t.dialogos->last().text, QStringLiteral("Este produto não aceita desconto!"));
         EXPECT_EQ(t.Linha("DESCONTO"), D("0"));
         EXPECT_EQ(t.Linha("VALORCDESC"), D("60"));
       }},
      {"versao 2 com a classe do cliente de 10 por cento",
       [](UPedidoVendaPreco& t) {
         t.Configura("VERSAO_CALCULA_PRODUTO", "2");
         t.Configura("PERMITE_DESCONTO_CLIENTE_CAD", "S");
         t.InsereProduto(603, "PECA", "100", "10");
         t.principal->DB_Norvane.execute("UPDATE PRODUTO SET DESCONTOCLIENTEHBL = 'S' WHERE CDPRODUTO = 603");
         t.Abre();
         t.ClienteComClasse(31, "10");
         t.NovaLinha(603, "100");
         // Two units at 100 make 200, and 10 per cent of that is 20, leaving 180; per unit, 10 and
         // 90. The discount is not typed: it comes from the class once the setting, the product
         // flag and the customer flag are all 'S'. The cost is for the whole line too, 2 for two
         // units.
         t.Celula(3, "QUANTIDADE", "2");
         EXPECT_EQ(t.Linha("DESCONTO"), D("20"));
         EXPECT_EQ(t.Linha("DESCONTOUNIT"), D("10"));
         EXPECT_EQ(t.Linha("VALORCDESC"), D("180"));
         EXPECT_EQ(t.Linha("VALORUNITARIOCDESC"), D("90"));
         EXPECT_EQ(t.Linha("PRECOCUSTO"), D("2"));
       }},
      {"versao 2 sem taxa e sem minimo recusa o desconto",
       [](UPedidoVendaPreco& t) {
         t.Configura("VERSAO_CALCULA_PRODUTO", "2");
         t.InsereProduto(604, "PECA", "100", "10");
         t.Abre();
         t.NovaLinha(604, "100");
         t.dialogos->expectWarning();
         t.Celula(4, "DESCONTOUNIT", "5");
         EXPECT_EQ(t.dialogos->last().text, QStringLiteral("Este produto não aceita desconto!"));
         EXPECT_EQ(t.Linha("DESCONTO"), D("0"));
         // After the refusal the column stays 4, the cell that was refused.
         EXPECT_EQ(t.f->ColunaLinha, 4);
       }},
      {"versao 2 com minimo 80: 15 fica, 25 recusado, mestre guarda 25 e 100 passa do limite",
       [](UPedidoVendaPreco& t) {
         t.Configura("VERSAO_CALCULA_PRODUTO", "2");
         t.InsereProduto(605, "PECA", "100", "10");
         t.Minimo(605, "80");
         t.Abre();
         t.NovaLinha(605, "100");
         // A minimum of 80 on a price of 100 leaves 20 as the largest discount. 15 fits and stays;
         // the 25 typed next does not, and unlike version 1 the discount falls to 0 instead of
         // being cut to 20.
         t.Celula(4, "DESCONTOUNIT", "15");
         EXPECT_EQ(t.Linha("DESCONTO"), D("15"));
         EXPECT_EQ(t.Linha("VALORCDESC"), D("85"));
         t.dialogos->expectWarning();
         t.Celula(4, "DESCONTOUNIT", "25");
         EXPECT_EQ(t.dialogos->last().text, QStringLiteral("Desconto acima do permitido!"));
         EXPECT_EQ(t.Linha("DESCONTO"), D("0"));
         // A refusal re-derives the default discount at the next calculation: the master user's
         // 25 on a line of its own.
         UsuarioMaster = QStringLiteral("S");
         t.NovaLinha(605, "100");
         // For a master user the same 25 is stored, but the line is marked with
         // ACEITODESCONTOMAIOR and the window notes that it has a list of such lines to show. The
         // discount of 100, equal to the price, is refused even so, with a message of its own.
         t.Celula(4, "DESCONTOUNIT", "25");
         EXPECT_EQ(t.Linha("DESCONTO"), D("25"));
         EXPECT_EQ(t.f->Tb_ItensPedidoVenda.FieldByName(QStringLiteral("ACEITODESCONTOMAIOR")).AsString(), QStringLiteral("S"));
         EXPECT_TRUE(t.f->MostrarListaDesconto);
         t.dialogos->expectWarning();
         t.Celula(4, "DESCONTOUNIT", "100");
         EXPECT_EQ(t.dialogos->last().text, QStringLiteral("Desconto acima do limite permitido!"));
         EXPECT_EQ(t.Linha("DESCONTO"), D("0"));
       }},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    // gtest has already set the fixture up once, so each round first takes that one down and
    // builds a fresh one. The last round is taken down by gtest itself. Without this, settings,
    // products and the master flag would pass from case to case.
    TearDown();
    SetUp();
    c.roda(*this);
    // A warning that was expected but not shown stays pending, so this catches a refusal that no
    // longer speaks up.
    EXPECT_EQ(dialogos->pending(), 0);
  }
}

// The limit of product 611 is 100 - 80 = 20, so a discount of 30 exceeds it by 10. Product 612 has
// no discount and must stay out of the list, hence the single row.
TEST_F(UPedidoVendaPreco, ListaDasLinhasAcimaDoLimiteSobOGate) {
  Configura("VERSAO_CALCULA_PRODUTO", "2");
  InsereProduto(611, "ACIMA", "100", "10");
  InsereProduto(612, "NORMAL", "50", "10");
  Minimo(611, "80");
  UsuarioMaster = QStringLiteral("S");
  Abre();
  NovaLinha(611, "100");
  Celula(4, "DESCONTOUNIT", "30");
  NovaLinha(612, "50");
  ASSERT_TRUE(f->MostrarListaDesconto);
  // -1 tells a handler that did not run from a list that came up empty.
  int linhas = -1;
  modais->then([&linhas](QWidget*) {
    TFrmItensDescontoAmais* d = TFrmItensDescontoAmais::Existente();
    ASSERT_TRUE(d);
    linhas = d->Tb_ItensDesconto().RecordCount();
    EXPECT_EQ(d->Tb_ItensDesconto().FieldByName(QStringLiteral("DESCRICAO")).AsString(), QStringLiteral("ACIMA"));
    EXPECT_EQ(d->Tb_ItensDesconto().FieldByName(QStringLiteral("DESCONTOLIMITEINFERIOR")).AsDecimal(), D("20"));
    EXPECT_EQ(d->Tb_ItensDesconto().FieldByName(QStringLiteral("DESCONTOEXCEDIDO")).AsDecimal(), D("10"));
    // The grant is given while the list is still open. It is what clears MostrarListaDesconto and
    // turns the save button into "Encerrar".
    LiberadoSuperSenha = true;
  });
  f->SuperSenhaDescontoClick();
  EXPECT_EQ(linhas, 1);
  EXPECT_FALSE(f->MostrarListaDesconto);
  EXPECT_EQ(f->Gravar->text(), QStringLiteral("Encerrar"));
  // The list can outlive the dialog that was answered, so it is closed here, before the fixture
  // goes down.
  if (TFrmItensDescontoAmais* d = TFrmItensDescontoAmais::Existente()) d->close();
  teste_vendas::Processa();
}

TEST_F(UPedidoVendaPreco, DescontoGeralELimites) {
  Configura("DESC_GERAL_PED_TODOS_ITENS", "S");
  Configura("LIMITE_PORCENT_DESC_CLI_NAO", "5");
  Configura("VALOR_ACERTINHO_MENOS", "0.50");
  InsereProduto(621, "PECA", "200", "10");
  Abre();
  NovaLinha(621, "200");
  // 5 % of 200 plus the allowance of 0,50.
  DescontoGeral("10,50");
  EXPECT_FALSE(f->DescontoGeralRecusado);
  EXPECT_EQ(Cabecalho("DESCONTO").asDecimal(), D("10.5"));
  EXPECT_EQ(Cabecalho("VALORCDESC").asDecimal(), D("189.5"));
  EXPECT_EQ(Cabecalho("DESCONTOTOTAL").asDecimal(), D("10.5"));
  dialogos->expectWarning();
  // One cent over the limit proves that the limit itself is still accepted. The refusal does not
  // fall back to the previous 10.50: the discount returns to 0 and the total to 200.
  // DescontoGeralInvalido stays set, and the payment check fails on that flag.
  DescontoGeral("10,51");
  EXPECT_EQ(dialogos->last().text, QStringLiteral("Desconto acima do permitido!"));
  EXPECT_TRUE(f->DescontoGeralRecusado);
  EXPECT_TRUE(f->DescontoGeralInvalido);
  EXPECT_EQ(Cabecalho("DESCONTO").asDecimal(), D("0"));
  EXPECT_EQ(Cabecalho("VALORCDESC").asDecimal(), D("200"));
  EXPECT_EQ(f->EDIT_PORCENTAGEM->text(), QStringLiteral("0"));
  // The whole total is never a discount.
  dialogos->expectWarning();
  DescontoGeral("200");
  EXPECT_EQ(dialogos->last().text, QStringLiteral("O valor do desconto não pode ser maior ou igual ao valor total!"));
  // The percentage within the limit gives its amount.
  Percentual("5");
  EXPECT_EQ(Cabecalho("DESCONTO").asDecimal(), D("10"));
  EXPECT_EQ(Cabecalho("VALORCDESC").asDecimal(), D("190"));
  // 100 % is refused for a master user and after a grant as well.
  UsuarioMaster = QStringLiteral("S");
  LiberadoSuperSenha = true;
  dialogos->expectWarning();
  Percentual("100");
  EXPECT_EQ(dialogos->last().text, QStringLiteral("Desconto acima do permitido!"));
  EXPECT_EQ(f->EDIT_PORCENTAGEM->text(), QStringLiteral("0"));
  EXPECT_EQ(Cabecalho("DESCONTO").asDecimal(), D("0"));
}

TEST_F(UPedidoVendaPreco, DescontoMaximoDoMestreAteOTotalCair) {
  InsereProduto(631, "A", "200", "10");
  InsereProduto(632, "B", "50", "10");
  Abre();
  NovaLinha(631, "200");
  NovaLinha(632, "50");
  // The order as a master user saved it with a general discount of 30.
  f->Tb_PedidoVenda.Edit();
  f->Tb_PedidoVenda.FieldByName(QStringLiteral("DESCONTOMAXIMO")).SetAsDecimal(D("30"));
  f->Tb_PedidoVenda.Post();
  // Starting the change records the total, 200 + 50 = 250. ConfereDescontoMaximo compares against
  // that figure later, so the bound of 30 must be posted and this call made before any discount is
  // typed.
  f->AlterarClick();
  EXPECT_EQ(f->TotalNoInicioDaAlteracao, D("250"));
  DescontoGeral("30");
  EXPECT_EQ(Cabecalho("DESCONTO").asDecimal(), D("30"));
  dialogos->expectWarning();
  DescontoGeral("31");
  EXPECT_EQ(dialogos->last().text, QStringLiteral("Desconto acima do permitido!"));
  // The refused 31 reset the discount, so the permitted 30 is typed again to give the check a
  // valid order.
  DescontoGeral("30");
  EXPECT_TRUE(f->ConfereDescontoMaximo());
  // A line removed: the total fell and the bound must be typed again.
  dialogos->answer(plat::DialogResult::Yes);
  // Removing either line takes the total below the recorded 250. The check then does more than
  // return false: it sets the bound to null and the discount and its percentage to 0, so that
  // nothing granted for the larger order survives.
  f->ApagarEsteItemClick();
  dialogos->expectWarning();
  EXPECT_FALSE(f->ConfereDescontoMaximo());
  EXPECT_EQ(dialogos->last().text, QStringLiteral("O valor total foi diminuído e o desconto máximo deve ser redigitado!"));
  EXPECT_TRUE(Cabecalho("DESCONTOMAXIMO").isNull());
  EXPECT_EQ(Cabecalho("DESCONTO").asDecimal(), D("0"));
  EXPECT_EQ(f->EDIT_PORCENTAGEM->text(), QStringLiteral("0"));
  // A master user is not bound.
  f->Tb_PedidoVenda.Edit();
  f->Tb_PedidoVenda.FieldByName(QStringLiteral("DESCONTOMAXIMO")).SetAsDecimal(D("30"));
  f->Tb_PedidoVenda.Post();
  UsuarioMaster = QStringLiteral("S");
  EXPECT_TRUE(f->ConfereDescontoMaximo());
}

// Follows one grant through the window: refused, given, questioned at saving and outgrown by a new
// line.
TEST_F(UPedidoVendaPreco, SuperSenhaFazGravarEncerrarEPerguntaNaGravacao) {
  InsereProduto(641, "A", "100", "10");
  Abre();
  NovaLinha(641, "100");
  EXPECT_TRUE(f->VerificaDescontoAcima());  // no grant: nothing asked
  Gate(false);
  f->SuperSenhaDescontoClick();
  EXPECT_EQ(f->Gravar->text(), QStringLiteral("Gravar"));
  // The text for the supervisor's log is set before the answer is known, so it is there after a
  // refusal as well.
  EXPECT_EQ(ObsSuperSenha, QStringLiteral("DEU DESCONTO ACIMA DO PERMITIDO NO PEDIDO Nº ") +
                               f->Tb_PedidoVenda.FieldByName(QStringLiteral("CDPEDIDOVENDA")).AsString());
  Gate(true);
  f->SuperSenhaDescontoClick();
  EXPECT_EQ(f->Gravar->text(), QStringLiteral("Encerrar"));
  // With a grant in use, saving means closing the order. Answering No makes the check return
  // false, which stops the save and leaves the order open.
  dialogos->expect(plat::DialogKind::Information, plat::DialogResult::No);
  EXPECT_FALSE(f->VerificaDescontoAcima());
  EXPECT_EQ(dialogos->last().text,
            QStringLiteral("O pedido será encerrado ao gravar devido ao uso da supersenha.\r\rDeseja encerrar?"));
  // The amount to pay grew after the grant: the gate again, for the line.
  NovaLinha(641, "100");
  Gate(false);
  EXPECT_FALSE(f->VerificaDescontoAcima());
  EXPECT_TRUE(ObsSuperSenha.startsWith(QStringLiteral("DEU DESCONTO ACIMA DO PERMITIDO NO ITEM Nº ")));
}

// ---- Payment ---------------------------------------------------------------------------------

class UPedidoVendaPagamento : public UPedidoVendaPreco {
 public:
  // The one parameter :C fills both the key and the number. The tests insert their forms before
  // Abre, so that the window finds them when it opens.
  void Forma(int cd, const char* descricao, const char* tipo) {
    principal->DB_Norvane.execute("INSERT INTO FORMAPAG (CDFORMAPAG, NUMERO, DESCRICAO, TIPO) VALUES (:C, :C, :D, :T)",
                                  {{"C", cd}, {"D", descricao}, {"T", tipo}});
  }
  // setCurrentIndex alone does not emit activated, which Qt keeps for a choice made by the user,
  // so the signal is emitted by hand. The text must match exactly, and a missing form stops here
  // with its name.
  void Escolhe(const char* descricao) {
    const int i = f->LKP_FORMAPAG->findText(QString::fromLatin1(descricao));
    ASSERT_GE(i, 0) << descricao;
    f->LKP_FORMAPAG->setCurrentIndex(i);
    emit f->LKP_FORMAPAG->activated(i);
  }
  // Setting the text does not spread the amounts; leaving the edit does.
  void Digita(plat::DBCurrencyEdit* e, const char* valor) {
    e->setText(QString::fromLatin1(valor));
    SaiDo(e);
  }
};

TEST_F(UPedidoVendaPagamento, PainelEspalhaORestoEConfereOsValores) {
  Forma(8, "DINHEIRO E CHEQUE", "DX");
  Forma(9, "DIN PRAZO CARTAO", "DNC");
  principal->DB_Norvane.execute("DELETE FROM PRAZOSPGTO");  // this test's own terms in place of the seeded ones
  principal->DB_Norvane.execute(
      "INSERT INTO PRAZOSPGTO (CDPRAZO, DESCRICAO, VALORMIN, QUANTPARCELAS) VALUES (1, '30 DIAS', 0, 1)");
  principal->DB_Norvane.execute(
      "INSERT INTO PRAZOSPGTO (CDPRAZO, DESCRICAO, VALORMIN, QUANTPARCELAS) VALUES (2, 'A FATURAR', 0, 1)");
  InsereProduto(651, "A", "100", "10");
  Abre();
  NovaLinha(651, "100");
  TPainelPagamento* p = f->PainelPagamento;
  // One cash letter: no amount panels, no term.
  EXPECT_FALSE(p->pn_Dinheiro->isVisibleTo(f));
  EXPECT_TRUE(Cabecalho("CDPRAZO").isNull());
  EXPECT_FALSE(f->LKP_PRAZO->isEnabled());
  // "DX": 30 in cash puts 70 in cheque; the terms offered for the amount are on.
  Escolhe("DINHEIRO E CHEQUE");
  EXPECT_EQ(Cabecalho("CDFORMAPAG").asInt(), 8);
  EXPECT_TRUE(p->pn_Dinheiro->isVisibleTo(f));
  EXPECT_TRUE(p->pn_Cheque->isVisibleTo(f));
  EXPECT_FALSE(p->pn_Cartao->isVisibleTo(f));
  EXPECT_TRUE(f->LKP_PRAZO->isEnabled());
  EXPECT_EQ(f->ProximoFoco, p->ed_Cheque);
  Digita(p->ed_Dinheiro, "30");
  EXPECT_EQ(Cabecalho("VALOREMCHEQUE").asDecimal(), D("70"));
  EXPECT_TRUE(f->ConfereFormasPagamento());
  // Cash 100 and cheque 0: cash alone covers the order before the cheque.
  Digita(p->ed_Dinheiro, "100");
  Digita(p->ed_Cheque, "0");
  dialogos->expectWarning();
  EXPECT_FALSE(f->ConfereFormasPagamento());
  EXPECT_EQ(dialogos->last().text,
            QStringLiteral("Valor total excedido antes que todas as formas de pagamento sejam somadas!\rA soma de [ "
                           "Dinheiro ] já excede o valor total! Reduza os valores."));
  // Another form clears the amounts; "DNC": 40 in cash gives 30 and 30, then 50 on account 10 in card.
  Escolhe("DIN PRAZO CARTAO");
  EXPECT_EQ(Cabecalho("VALOREMDINHEIRO").asDecimal(), D("0"));
  EXPECT_TRUE(p->pn_DadosCartao->isVisibleTo(f));
  EXPECT_EQ(f->ProximoFoco, p->cb_TipoCartao);
  // 100 - 40 leaves 60, split evenly over the two amounts that follow. Typing 50 on account then
  // fixes that one too, and the card takes the rest: 100 - 40 - 50 = 10. An amount typed earlier
  // is not touched again.
  Digita(p->ed_Dinheiro, "40");
  EXPECT_EQ(Cabecalho("VALOREMNOTA").asDecimal(), D("30"));
  EXPECT_EQ(Cabecalho("VALOREMCARTAO").asDecimal(), D("30"));
  Digita(p->ed_APrazo, "50");
  EXPECT_EQ(Cabecalho("VALOREMCARTAO").asDecimal(), D("10"));
  // The card row of the receipt is cached with one credit instalment of the card amount.
  ASSERT_TRUE(f->Tb_PagamentoCartao.Active());
  EXPECT_EQ(f->Tb_PagamentoCartao.FieldByName(QStringLiteral("NUMPARCELAS")).AsInteger(), 1);
  EXPECT_EQ(f->Tb_PagamentoCartao.FieldByName(QStringLiteral("CREDITODEBITO")).AsString(), QStringLiteral("C"));
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM PAGAMENTOSACARTAO"), 0);
  // The instalments follow the card amount only when it is left.
  dialogos->expectWarning();
  EXPECT_FALSE(f->ConfereFormasPagamento());
  EXPECT_EQ(dialogos->last().text, QStringLiteral("O valor total das parcelas é diferente do valor em cartão."));
  // Leaving the card amount recalculates the instalment: 10 over one instalment is 10, the sum now
  // agrees with the card amount and the check passes.
  Digita(p->ed_Cartao, "10");
  EXPECT_EQ(f->Tb_PagamentoCartao.FieldByName(QStringLiteral("VALORPARCELA")).AsDecimal(), D("10"));
  EXPECT_TRUE(f->ConfereFormasPagamento());
  // A refused general discount fails the check (its own warning was given) until it is typed again.
  f->DescontoGeralInvalido = true;
  EXPECT_FALSE(f->ConfereFormasPagamento());
}

// With one letter there is nothing to divide: no amount is typed and the whole 80 ends up on
// account. The term is picked by the window as well, so its combo is disabled.
TEST_F(UPedidoVendaPagamento, UmaLetraDistribuiESalesmanComissaoSemTabela) {
  Forma(10, "A PRAZO SO", "N");
  principal->DB_Norvane.execute("DELETE FROM PRAZOSPGTO");  // this test's own terms in place of the seeded ones
  principal->DB_Norvane.execute(
      "INSERT INTO PRAZOSPGTO (CDPRAZO, DESCRICAO, VALORMIN, QUANTPARCELAS) VALUES (2, 'A FATURAR', 0, 1)");
  InsereProduto(661, "A", "80", "10");
  Abre();
  NovaLinha(661, "80");
  Escolhe("A PRAZO SO");
  EXPECT_EQ(Cabecalho("CDPRAZO").asInt(), 2);
  EXPECT_FALSE(f->LKP_PRAZO->isEnabled());
  EXPECT_TRUE(f->ConfereFormasPagamento());
  EXPECT_EQ(Cabecalho("VALOREMNOTA").asDecimal(), D("80"));
  // Without commission classes in the schema the salesman gets none.
  EXPECT_EQ(f->ComissaoDoVendedor(1), D("0"));
  EXPECT_EQ(Cabecalho("COMISSAOVENDEDOR").asDecimal(), D("0"));
}

// ---- Cheques ---------------------------------------------------------------------------------

TEST_F(UPedidoVendaPagamento, ChequesDoPedidoEncerradoAbremODialogoComOPedido) {
  auto& c = principal->DB_Norvane;
  Forma(3, "CHEQUE", "X");
  c.execute("INSERT INTO CLIENTE (CDCLIENTE, NOME, SITUACAO, CPF_CNPJ) VALUES (41, 'CLIENTE CHEQUE', 'ATIVO', '52998224725')");
  c.execute(
      "INSERT INTO PEDIDOVENDA (CDPEDIDOVENDA, DATA, EFETIVADO, CDFORMAPAG, CDFORMAPAGDITO, CHEQUESENCERRADO, CDCLIENTE, "
      "NOMECLIENTE, CDRECEBIMENTO, VALORCDESC, VALOREMCHEQUE, VALOREMDINHEIRO, VALOREMCARTAO, VALOREMNOTA) "
      "VALUES (77, '2026-12-14', 'S', 3, 3, 'N', 41, 'CLIENTE CHEQUE', 9077, 300, 300, 0, 0, 0)");
  principal->ExecutaMenu(QStringLiteral("Cheques_do_Pedido"));
  f = FrmPedidoVenda();
  ASSERT_TRUE(f);
  ASSERT_EQ(f->Tb_PedidoVenda.RecordCount(), 1);
  EXPECT_TRUE(f->Cheques->isEnabled());
  // The checks inside the handler prove nothing if the dialog does not open; this flag shows that
  // it did. The handler runs within ChequesClick, so capturing the local by reference is sound.
  bool aberto = false;
  modais->then([this, &aberto](QWidget* w) {
    auto* d = qobject_cast<TFrmCadCheque2*>(w);
    ASSERT_TRUE(d);
    aberto = true;
    EXPECT_EQ(FrmPedidoAtual.data(), f);
    // No cheque yet: a new one of the cheque amount, the customer issuer and bearer, the open day.
    plat::ClientDataSet& ch = f->Tb_Cheque;
    EXPECT_EQ(ch.State(), plat::DataSetState::Insert);
    EXPECT_EQ(ch.FieldByName(QStringLiteral("VALOR")).AsDecimal(), D("300"));
    EXPECT_EQ(ch.FieldByName(QStringLiteral("EMITENTE")).AsString(), QStringLiteral("CLIENTE CHEQUE"));
    EXPECT_EQ(ch.FieldByName(QStringLiteral("CPFCNPJEMITENTE")).AsString(), QStringLiteral("52998224725"));
    EXPECT_EQ(ch.FieldByName(QStringLiteral("DATARECEBIMENTO")).AsValue().asDate(), QDate(2026, 12, 14));
    EXPECT_EQ(ch.FieldByName(QStringLiteral("CDRECEBIMENTO")).AsInteger(), 9077);
    // The dialog is left with a cheque still in insert state. Cancelling first drops that row, and
    // the count of 0 afterwards shows that opening the dialog stores nothing by itself.
    d->BT_CANCELARClick();
    d->BT_SAIRClick();
  });
  f->ChequesClick();
  EXPECT_TRUE(aberto);
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM CHEQUE"), 0);
  teste_vendas::Processa();
}

}  // namespace

// The card typed in the panel is what the closing save stores: its instalments and its type, not
// a row read back from the database.
TEST_F(UPedidoVendaPagamento, CartaoDoPainelEOQueOEncerramentoGrava) {
  Forma(17, "CARTAO DO PAINEL", "C");
  InsereProduto(661, "A", "90", "10");
  Abre();
  NovaLinha(661, "90");
  TPainelPagamento* p = f->PainelPagamento;
  Escolhe("CARTAO DO PAINEL");
  ASSERT_TRUE(f->Tb_PagamentoCartao.Active());
  // The number reaches the cached card row when the edit is left, so SaiDo must follow before the
  // order is closed.
  p->ed_NumParcelas->setText(QStringLiteral("3"));
  SaiDo(p->ed_NumParcelas);
  ASSERT_EQ(f->Tb_PagamentoCartao.FieldByName(QStringLiteral("NUMPARCELAS")).AsInteger(), 3);
  dialogos->answer(plat::DialogResult::Yes);  // a sale without customer
  // Both answers are queued before the click, because the question and the closing dialog come up
  // while it is still running.
  modais->then<TFrmGravarEncerrar>([](TFrmGravarEncerrar* d) { d->bt_Encerrar->click(); });
  f->bt_fecharOS->click();
  // No key is needed in these queries, since the order made here is the only one in the database.
  // Three instalments typed must give one card payment and three instalment rows.
  EXPECT_EQ(principal->DB_Norvane.scalar("SELECT EFETIVADO FROM PEDIDOVENDA").asString(), "S");
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM PAGAMENTOSACARTAO WHERE NUMPARCELAS = 3"), 1);
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM PARCELASCARTAO"), 3);
}

// Enter on the last amount of the payment ends it with the question of how the order is saved:
// never a silent save of an order left open. F9 afterwards asks the same.
TEST_F(UPedidoVendaPagamento, EnterNoUltimoValorPerguntaSeEncerraOuGrava) {
  Forma(18, "DIN CHEQUE ENTER", "DX");
  InsereProduto(671, "A", "100", "10");
  Abre();
  NovaLinha(671, "100");
  // A customer is applied so that the question about a sale without one does not come up between
  // the click and the closing dialog.
  InsereCliente(72, "CLIENTE DO ENTER");
  CdClienteEscolhido = 72;
  NomeClienteEscolhido = QStringLiteral("CLIENTE DO ENTER");
  f->EDIT_CLIENTE->setText(NomeClienteEscolhido);
  f->AplicaClienteEscolhido();
  TPainelPagamento* p = f->PainelPagamento;
  Escolhe("DIN CHEQUE ENTER");
  Digita(p->ed_Dinheiro, "30");
  // The question comes; left without an answer, nothing is saved.
  int perguntas = 0;
  modais->then<TFrmGravarEncerrar>([&perguntas](TFrmGravarEncerrar* d) {
    ++perguntas;
    d->close();
  });
  // With 30 in cash the cheque is the last amount of the "DX" form, so Enter there ends the
  // payment. The true result means the key was dealt with.
  EXPECT_TRUE(p->TrataEnter(p->ed_Cheque));
  EXPECT_EQ(perguntas, 1);
  EXPECT_TRUE(f->Editando);
  EXPECT_EQ(f->NumeroUltimaGravacao, 0);  // no save
  // F9: the same question; "Encerrar" closes the order.
  modais->then<TFrmGravarEncerrar>([&perguntas](TFrmGravarEncerrar* d) {
    ++perguntas;
    d->bt_Encerrar->click();
  });
  f->bt_fecharOS->click();  // what F9 presses
  EXPECT_EQ(perguntas, 2);
  EXPECT_EQ(principal->DB_Norvane.scalar("SELECT EFETIVADO FROM PEDIDOVENDA").asString(), "S");
}
