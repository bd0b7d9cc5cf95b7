// Altering a saved order in the order window: when "Alterar" is enabled, the refusal of an order
// whose receivable was paid, the supervisor's authorisation for a closed one, the re-save of a
// closed order as one unit (a refused save leaves the money as it was), "Atualizar"; and what the
// window prints: the printout of each order printer letter with what it hands over, the order
// marked printed, the promissory note, the delivery label and the debit statement.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>

#include "PedidoDeTeste.h"
#include "norvane/core/UConfigImpressora.h"
#include "norvane/core/U_Globais.h"
#include "norvane/core/U_LoginSuperSenha.h"
#include "norvane/core/U_RotinasCadastro.h"
#include "norvane/sales/UGravacaoPedido.h"
#include "norvane/sales/UGravarEncerrar.h"
#include "norvane/sales/UPedidoVenda.h"
#include "platform/data/ClientDataSet.h"
#include "platform/print/PrinterLookup.h"
#include "platform/print/RawPrintSpooler.h"
#include "platform/ui/DBLookupCombo.h"

namespace {

using plat::Decimal;

// Expected amounts are built from text, so no binary floating point value takes part in comparing
// money or stock.
Decimal Dec(const char* t) { return Decimal::fromString(t); }

// Both sides are turned into std::string because gtest prints that readably when a comparison
// fails; the QString(...) wrap lets a literal, a QString or an empty QString stand on either side.
#define EXPECT_TEXTO(a, b) EXPECT_EQ(QString(a).toStdString(), QString(b).toStdString())
#define ASSERT_TEXTO(a, b) ASSERT_EQ(QString(a).toStdString(), QString(b).toStdString())

// Fixture for the order window. A test stores an order with InserePedido, brings it up with
// Mostra, queues the answers to coming dialogs and then calls the window's handlers directly.
// Results are read from the window's state, from the database, and from Textos and Layouts, where
// printouts are collected. Modal and dialog answers must be queued before the click that needs
// them, because the click does not return until the dialog has been answered.
class UPedidoVendaAlteracao : public teste_vendas::TesteDePedido {
 protected:
  // Null until Mostra opens the window. A test that already has a window may assign it here first,
  // and Mostra then reuses it.
  TFrmPedidoVenda* f = nullptr;

  void SetUp() override {
    // The base comes first: the inserts below go through the connection it prepares.
    TesteDePedido::SetUp();
    principal->DB_Norvane.execute("INSERT INTO FORMAPAG (CDFORMAPAG, NUMERO, DESCRICAO, TIPO) VALUES (5, 5, 'DITA', 'D')");
    principal->DB_Norvane.execute("UPDATE EMPRESA SET NOMEFANTASIA = 'LOJA BOA', TELEFONE = '3333-4444', "
                                  "RAZAOSOCIAL = 'LOJA BOA LTDA', CNPJ = '11.222.333/0001-81', CIDADE = 'CAMPINAS'");
    // Price 10 and stock 50: the stock expectations count down from that 50.
    InsereProduto(301, "ARRUELA", "10", "50");
    InsereCliente(11, "CLIENTE ATUAL DO CADASTRO COM NOME LONGO");
    // These values come back word for word in the promissory note and the delivery label, so
    // changing one here means changing the texts expected there.
    principal->DB_Norvane.execute(
        "UPDATE CLIENTE SET ENDERECO = 'RUA A', ENDER_NUMERO = '10', BAIRRO = 'CENTRO', CEP = '13000000', "
        "CIDADE = 'CAMPINAS', CPF_CNPJ = '123.456.789-09', IE = 'ISENTO', PONTORF = 'PERTO DA PRACA' WHERE CDCLIENTE = 11");
    principal->DB_Norvane.execute("INSERT INTO FONE (CDFONE, CDCLIENTE, FONE) VALUES (1, 11, '1999998888')");
  }
  void TearDown() override {
    // This global outlives the fixture; without clearing it, a value set by one case would still
    // rule the button in the next test of the same process.
    ClienteEspecifico.clear();
    TesteDePedido::TearDown();
  }

  // An order row with one line of 2 x 10,00 of product 301.
  int InserePedido(const char* Data, const char* Efetivado, int Forma = 1, int Cliente = 11, const char* Devolvido = "N") {
    plat::Connection& c = principal->DB_Norvane;
    // Numbers are drawn from the database's own procedures, so two orders made in one test never
    // share a key.
    const int n = int(c.execute("EXECUTE PROCEDURE INCREMENTA_PEDIDOVENDA").outputs["CODIGO"].asInt());
    // Only the number is drawn: no RECEBIMENTO or DINHEIRO row is written. A test that checks the
    // money has to close a sale through the window instead.
    const int r = int(c.execute("EXECUTE PROCEDURE INCREMENTA_RECEBIMENTO").outputs["CODIGO"].asInt());
    // The stored name 'NOME ANTIGO' differs on purpose from the customer's name in CLIENTE, so a
    // test can tell which of the two was used. A Cliente of 0 is stored as null, and Forma fills
    // both payment form columns.
    c.execute(
        "INSERT INTO PEDIDOVENDA (CDPEDIDOVENDA, CDRECEBIMENTO, DATA, HORA, CDCLIENTE, NOMECLIENTE, CDFUNC, CDFORMAPAG, "
        "CDFORMAPAGDITO, EFETIVADO, DEVOLVIDO, VALORTOTAL, DESCONTO, VALORCDESC, VALORTOTALPRODUTOS, DESCONTOTOTAL, "
        "VALOREMDINHEIRO, TIPOS_DESCONTOS_PC_VL, JAIMPRESSO, OBSERVACAO) VALUES (:N, :R, :D, '09:30', :C, 'NOME ANTIGO', 1, :F, "
        ":F, :E, :V, 20, 0, 20, 20, 0, 20, 'VP', 'N', 'OBS DO PEDIDO')",
        {{"N", n}, {"R", r}, {"D", QDate::fromString(QString::fromLatin1(Data), Qt::ISODate)},
         {"C", Cliente ? plat::Value(Cliente) : plat::Value()}, {"F", Forma}, {"E", Efetivado}, {"V", Devolvido}});
    const plat::Value k = c.execute("EXECUTE PROCEDURE INCREMENTA_ITENSPEDIDOVENDA").outputs["CODIGO"];
    c.execute(
        "INSERT INTO ITENSPEDIDOVENDA (CDITEMPEDIDOVENDA, CDPEDIDOVENDA, CDPRODUTO, NUMORIGINAL, DESCRICAO, QUANTIDADE, "
        "QUANTANTERIOR, DEVOLVIDOS, VALORUNITARIO, VALORTOTAL, DESCONTO, DESCONTOUNIT, VALORUNITARIOCDESC, VALORCDESC, "
        "TENTARDESCONTOMAIOR) VALUES (:K, :N, 301, 'N301', 'ARRUELA', 2, 2, 0, 10, 20, 0, 0, 10, 20, 'N')",
        {{"K", k}, {"N", n}});
    return n;
  }
  // The window browsing that order.
  void Mostra(int Numero, QChar Modo = QLatin1Char('V')) {
    // The window is opened on the first call only; later calls move the same window to another
    // order or mode.
    if (!f) {
      f = AbrePedido();
      ASSERT_TRUE(f);
      f->CancelarClick();  // the new order the window began with
    }
    // The mode is set before the order is loaded because the buttons depend on it: the same closed
    // order of today has "Alterar" off in 'V' and on in 'D'.
    f->ModoPedido = Modo;
    // The dataset is closed before its parameter changes, so that Open runs the query again for
    // the new number.
    f->Tb_PedidoVenda.Close();
    f->Tb_PedidoVenda.ParamByName(QStringLiteral("PCDPEDIDOVENDA")) = Numero;
    f->Tb_PedidoVenda.Open();
    // The scroll handler and the switch to browsing are called by hand, in this order, so the
    // window's state is settled for the loaded row before a test looks at it.
    f->Tb_PedidoVendaAfterScroll();
    f->EntraNavegacao();
  }
  void Gate(bool libera, int* acao = nullptr) {
    // The handler runs while the authorisation window is up and answers through the globals,
    // without touching the widget. The acao pointer is kept until then, so the caller's variable
    // must still exist when the click happens.
    modais->then([libera, acao](QWidget*) {
      if (acao) *acao = AcaoSuperSenha;
      LiberadoSuperSenha = libera;
      CdUsuarioAutorizador = libera ? 1 : 0;
    });
  }
  // Reads the stored row and not the window's dataset, so it shows what really reached the table.
  // The column name is joined into the SQL because a parameter can only carry a value; trimming
  // drops the blanks that pad a fixed-width column.
  QString Coluna(const char* c, int Numero) {
    return principal->DB_Norvane
        .scalar(std::string("SELECT ") + c + " FROM PEDIDOVENDA WHERE CDPEDIDOVENDA = :P", {{"P", Numero}})
        .asString()
        .trimmed();
  }
  void ConfigUsa(const char* Campo, const char* Valor) {
    // Deleting first leaves one row for the field however often a test sets it. The key is the
    // highest plus one, and COALESCE makes it 1 when the table is empty.
    principal->DB_Norvane.execute("DELETE FROM CONFIGUSA WHERE NOMECAMPO = :N", {{"N", Campo}});
    principal->DB_Norvane.execute("INSERT INTO CONFIGUSA (CDCONFIGUSA, NOMECAMPO, VER) VALUES "
                                  "((SELECT COALESCE(MAX(CDCONFIGUSA), 0) + 1 FROM CONFIGUSA), :N, :V)",
                                  {{"N", Campo}, {"V", Valor}});
    // The open dataset still holds the rows of its last opening; reopening it brings in the value
    // just written.
    principal->tb_configusa.Close();
    principal->tb_configusa.Open();
  }
};

// ---- "Alterar" enabled ----------------------------------------------------------------------------

struct TCasoHabilita {
  // Becomes the suffix of the generated test name, so it must be unique and hold only letters and
  // digits.
  const char* Nome;
  const char* Data;
  const char* Efetivado;
  int Forma;
  const char* Devolvido;
  char Modo;
  const char* Cliente;  // ClienteEspecifico
  bool Habilitado;
};
// gtest finds this overload by the argument's type and shows the case name in its messages instead
// of the raw bytes of the struct.
void PrintTo(const TCasoHabilita& c, std::ostream* os) { *os << c.Nome; }

class UPedidoVendaAlteracaoHabilita : public UPedidoVendaAlteracao,
                                      public ::testing::WithParamInterface<TCasoHabilita> {};

TEST_P(UPedidoVendaAlteracaoHabilita, RegraDoBotao) {
  const TCasoHabilita& c = GetParam();
  // Has to be set before Mostra, since the button is already settled when Mostra returns.
  ClienteEspecifico = QString::fromLatin1(c.Cliente);
  Mostra(InserePedido(c.Data, c.Efetivado, c.Forma, 11, c.Devolvido), QLatin1Char(c.Modo));
  EXPECT_EQ(f->Alterar->isEnabled(), c.Habilitado);
}

// The day of the tests is 2026-12-14. An open order can be altered on its own day; yesterday's
// only with form 5 and BRAVELO together, as the case with form 1 shows. A returned order stays
// refused even with both. A closed order needs mode 'D' and today's date.
INSTANTIATE_TEST_SUITE_P(
    Casos, UPedidoVendaAlteracaoHabilita,
    ::testing::Values(TCasoHabilita{"AbertoDeHoje", "2026-12-14", "N", 1, "N", 'V', "", true},
                      TCasoHabilita{"AbertoDeOntem", "2026-12-13", "N", 1, "N", 'V', "", false},
                      TCasoHabilita{"AbertoDeOntemFormaCincoBravelo", "2026-12-13", "N", 5, "N", 'V', "BRAVELO", true},
                      TCasoHabilita{"AbertoDeOntemFormaUmBravelo", "2026-12-13", "N", 1, "N", 'V', "BRAVELO", false},
                      TCasoHabilita{"DevolvidoDeHoje", "2026-12-14", "N", 1, "S", 'V', "", false},
                      TCasoHabilita{"DevolvidoFormaCincoBravelo", "2026-12-14", "N", 5, "S", 'V', "BRAVELO", false},
                      TCasoHabilita{"EncerradoModoVenda", "2026-12-14", "S", 1, "N", 'V', "", false},
                      TCasoHabilita{"EncerradoModoEncerrados", "2026-12-14", "S", 1, "N", 'D', "", true},
                      TCasoHabilita{"EncerradoDeOntemModoEncerrados", "2026-12-13", "S", 1, "N", 'D', "", false}),
    [](const ::testing::TestParamInfo<TCasoHabilita>& i) { return std::string(i.param.Nome); });

// ---- The alteration ----------------------------------------------------------------------------------

TEST_F(UPedidoVendaAlteracao, NotaPagaEmParteRecusaComAMensagem) {
  const int n = InserePedido("2026-12-14", "S");
  // Of the 20, 15 are still owed, so 5 were paid while PAGO still says 'N': the refusal cannot
  // rest on that flag alone.
  principal->DB_Norvane.execute(
      "INSERT INTO NOTA (CDNOTA, CDCLIENTE, CDPEDIDOVENDA, VALOR, FALTA, PAGO) VALUES (1, 11, :P, 20, 15, 'N')", {{"P", n}});
  Mostra(n, QLatin1Char('D'));
  dialogos->expectError();
  f->AlterarClick();
  EXPECT_TEXTO(dialogos->last().text,
               QStringLiteral("O pedido não pode ser alterado porque a nota referente a ele já foi paga ou faturada!"));
  EXPECT_FALSE(f->Editando);
  // No modal window appeared: the receivable is checked before the supervisor is asked for.
  EXPECT_EQ(modais->shown().size(), 0u);
}

TEST_F(UPedidoVendaAlteracao, EncerradoPedeOSupervisorComOTextoDoRegistro) {
  const int n = InserePedido("2026-12-14", "S");
  Mostra(n, QLatin1Char('D'));
  int acao = 0;
  // First round: authorisation denied. The action code is copied inside the handler, while the
  // request is still pending.
  Gate(false, &acao);
  f->AlterarClick();
  EXPECT_EQ(acao, 6);
  EXPECT_TEXTO(MsgSuperSenha, QStringLiteral("PEDIDO ENCERRADO!"));
  // The record text carries the name stored in the order, not the current one from the customer
  // table.
  EXPECT_TEXTO(ObsSuperSenha, QStringLiteral("ALTEROU PEDIDO VENDA Nº:%1 CLIENTE: NOME ANTIGO").arg(n));
  EXPECT_FALSE(f->Editando);
  EXPECT_FALSE(f->AlterandoPedido);
  EXPECT_TEXTO(Coluna("NOMECLIENTE", n), QStringLiteral("NOME ANTIGO"));
  // Granted: editing, with the customer's current name and the payment form kept.
  Gate(true);
  // The same window is clicked again, so a refusal must leave nothing behind that blocks a later
  // authorised attempt.
  f->AlterarClick();
  EXPECT_TRUE(f->Editando);
  EXPECT_TRUE(f->AlterandoPedido);
  EXPECT_TRUE(f->AlterandoEncerrado);
  EXPECT_TEXTO(f->EDIT_CLIENTE->text(), QStringLiteral("CLIENTE ATUAL DO CADASTRO COM NOME LONGO"));
  // The dataset field must change along with the edit box, because the field is what a save would
  // write.
  EXPECT_TEXTO(f->Tb_PedidoVenda.FieldByName(QStringLiteral("NOMECLIENTE")).AsString(),
               QStringLiteral("CLIENTE ATUAL DO CADASTRO COM NOME LONGO"));
  // A closed order keeps its payment form locked, unlike the open order of the next test.
  EXPECT_FALSE(f->LKP_FORMAPAG->isEnabled());
  EXPECT_EQ(f->ClienteAtual, 11);
  // The total before any change, 2 x 10,00.
  EXPECT_EQ(f->TotalNoInicioDaAlteracao, Dec("20"));
  EXPECT_TEXTO(f->Tb_ItensPedidoVenda.FieldByName(QStringLiteral("DESCONTOUNIT")).DisplayFormat(), QStringLiteral("##0.00%"));
}

TEST_F(UPedidoVendaAlteracao, AbertoAlteraSemSupervisor) {
  const int n = InserePedido("2026-12-14", "N");
  Mostra(n);
  f->AlterarClick();
  // No gate was queued either: an open order of the day goes straight into editing.
  EXPECT_EQ(modais->shown().size(), 0u);
  EXPECT_TRUE(f->Editando);
  EXPECT_FALSE(f->AlterandoEncerrado);
  EXPECT_TRUE(f->LKP_FORMAPAG->isEnabled());
}

TEST_F(UPedidoVendaAlteracao, EncerradoRegravadoNumaUnidadeERecusaDeixaComoEstava) {
  // A cash sale of 3 x 10,00 closed in a window of its own.
  TFrmPedidoVenda* venda = AbrePedido();
  ASSERT_TRUE(venda);
  // The product pick and the answer to the modal window are both queued before the insert click
  // that uses them.
  Escolhas.push_back({301, "10", 0});
  modais->then([](QWidget*) {});
  venda->bt_INSERIRClick();
  venda->Tb_ItensPedidoVenda.Edit();
  venda->Tb_ItensPedidoVenda.FieldByName(QStringLiteral("QUANTIDADE")).SetAsDecimal(Dec("3"));
  // The quantity was typed in code, so the grid's exit handler is called by hand, with ColunaLinha
  // naming the column left. This is the step that carries the new quantity to the stock.
  venda->ColunaLinha = 3;
  venda->Grid_RelacaoProdColExit();
  const int n = int(venda->Tb_PedidoVenda.FieldByName(QStringLiteral("CDPEDIDOVENDA")).AsInteger());
  // The closing dialog is modal, so the press on its button is queued before the click that opens
  // it.
  auto encerra = [this](TFrmPedidoVenda* w) {
    modais->then<TFrmGravarEncerrar>([](TFrmGravarEncerrar* d) { d->bt_Encerrar->click(); });
    w->bt_fecharOS->click();
  };
  dialogos->answer(plat::DialogResult::Yes);  // a sale without customer
  encerra(venda);
  ASSERT_TEXTO(Coluna("EFETIVADO", n), QStringLiteral("S"));
  // 50 in stock less the 3 sold.
  EXPECT_EQ(Estoque(301), Dec("47"));
  // Both sums run over the whole table, which works because this sale is the only one in it.
  auto dinheiro = [this] { return principal->DB_Norvane.scalar("SELECT SUM(VALOR) FROM DINHEIRO").asDecimal(); };
  auto recebido = [this] { return principal->DB_Norvane.scalar("SELECT SUM(VALORTOTAL) FROM RECEBIMENTO").asDecimal(); };
  ASSERT_EQ(dinheiro(), Dec("30"));
  // Altered in the closed-orders mode, the line raised to 5 (the stock follows the typing).
  f = venda;
  // With f already set, Mostra skips opening a window and cancelling its new order, and loads the
  // closed sale in the window that made it.
  Mostra(n, QLatin1Char('D'));
  Gate(true);
  f->AlterarClick();
  ASSERT_TRUE(f->Editando);
  f->Tb_ItensPedidoVenda.First();
  f->Tb_ItensPedidoVenda.Edit();
  f->Tb_ItensPedidoVenda.FieldByName(QStringLiteral("QUANTIDADE")).SetAsDecimal(Dec("5"));
  f->ColunaLinha = 3;
  f->Grid_RelacaoProdColExit();
  // Going from 3 to 5 takes only the difference of 2: 47 becomes 45.
  EXPECT_EQ(Estoque(301), Dec("45"));
  // A save refused at the cash row: the receipt, the cash and the header as they were.
  Banco().executeRaw("CREATE EXCEPTION E_FALHA_TESTE 'falha de teste'");
  // The trigger makes the insert of the cash row fail, so whatever the save wrote before it must
  // be undone too. The exception is created first because the trigger names it.
  Banco().executeRaw("CREATE TRIGGER T_FALHA_TESTE FOR DINHEIRO ACTIVE BEFORE INSERT POSITION 0 AS BEGIN EXCEPTION "
                     "E_FALHA_TESTE; END");
  dialogos->answer(plat::DialogResult::Yes).expectWarning();
  f->Gravar->click();
  // Only the beginning is compared, since the message goes on after the fixed text.
  EXPECT_TRUE(dialogos->last().text.startsWith(MensagemFalhaGravacao));
  // The window stays in editing after the refusal, which is what allows the second save below
  // without a new authorisation.
  EXPECT_TRUE(f->Editando);
  EXPECT_EQ(dinheiro(), Dec("30"));
  EXPECT_EQ(recebido(), Dec("30"));
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM DINHEIRO"), 1);
  EXPECT_TEXTO(Coluna("EFETIVADO", n), QStringLiteral("S"));
  // Saved again: the receipt rewritten for the new amount, once, and the order keeps its date.
  Banco().executeRaw("DROP TRIGGER T_FALHA_TESTE");
  f->Gravar->click();
  EXPECT_FALSE(f->Editando);
  EXPECT_EQ(dinheiro(), Dec("50"));
  EXPECT_EQ(recebido(), Dec("50"));
  // The sum alone would not prove a rewrite: an old row of 30 plus a new one of 20 also gives 50.
  // One row means the old amount was replaced.
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM DINHEIRO"), 1);
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM RECEBIMENTO"), 1);
  EXPECT_TEXTO(Coluna("EFETIVADO", n), QStringLiteral("S"));
  EXPECT_TEXTO(Coluna("DATA", n), QStringLiteral("2026-12-14"));
  // Still 45: the stock already moved when the quantity was typed, and neither the refused save
  // nor the good one moves it again.
  EXPECT_EQ(Estoque(301), Dec("45"));
}

TEST_F(UPedidoVendaAlteracao, AtualizarReabreOPedidoDaUltimaGravacao) {
  const int velho = InserePedido("2026-12-14", "N");
  const int outro = InserePedido("2026-12-14", "N");
  Mostra(outro);
  // Set by hand to an order other than the one on screen, so the order reopened can only have come
  // from this number.
  f->NumeroUltimaGravacao = velho;
  f->AtualizarPedidoClick();
  EXPECT_EQ(f->Tb_PedidoVenda.FieldByName(QStringLiteral("CDPEDIDOVENDA")).AsInteger(), velho);
  EXPECT_TRUE(f->Editando);
  EXPECT_TRUE(f->AlterandoPedido);
}

// ---- Printing ------------------------------------------------------------------------------------------

TEST_F(UPedidoVendaAlteracao, ImpressaoMatricialMarcaImpressoComOuSemPrevia) {
  const int n = InserePedido("2026-12-14", "S");
  Mostra(n, QLatin1Char('D'));
  Configura("IMPRESSORA_PEDIDO", "M");
  f->ImprimirClick();
  ASSERT_EQ(Textos.size(), 1u);
  // With no switch written by the test, the printout goes to preview.
  EXPECT_EQ(Textos[0].Saida, TSaidaImpressao::Previa);
  const plat::TextDocument& d = Textos[0].Documento;
  EXPECT_EQ(d.settings().lines, 33) << d.plainText().toStdString();
  // The settings of the template have the plate and the full title on: two lines more.
  EXPECT_TRUE(d.line(1, 1).contains(QStringLiteral("PLACA:"))) << d.plainText().toStdString();
  EXPECT_TRUE(d.line(1, 6).contains(QStringLiteral("CLIENTE: CLIENTE ATUAL DO CADASTRO COM NOME LONGO")));
  EXPECT_TRUE(d.line(1, 7).contains(QStringLiteral("FONE: 1999998888")));
  EXPECT_TRUE(d.line(1, 9).contains(QStringLiteral("CPF/CNPJ: 123.456.789-09")));
  EXPECT_TRUE(d.line(1, 13).contains(QStringLiteral("ARRUELA")));
  EXPECT_TRUE(d.line(1, 17).contains(QStringLiteral("FORMA PGTO: DINHEIRO")));
  // The preview alone is enough to mark the order as printed.
  EXPECT_TEXTO(Coluna("JAIMPRESSO", n), QStringLiteral("S"));
  // Without preview when the switch says so.
  ConfigUsa("Visualiza_Impressao_Pedido", "N");
  // An order already marked can be printed again; only the destination changes.
  f->ImprimirClick();
  ASSERT_EQ(Textos.size(), 2u);
  EXPECT_EQ(Textos[1].Saida, TSaidaImpressao::Impressora);
}

TEST_F(UPedidoVendaAlteracao, ImpressoraDoPedidoPorParteDoNomeOuAPadrao) {
  const int n = InserePedido("2026-12-14", "S");
  Mostra(n, QLatin1Char('D'));
  Configura("IMPRESSORA_PEDIDO", "M");
  ConfigUsa("Visualiza_Impressao_Pedido", "N");
  // The printing system of the test: two queues and a spooler that writes down where each job went.
  const QString pasta = QString::fromStdString(banco->folder().string());
  const QString registro = pasta + QStringLiteral("/lp.txt");
  const QString lp = pasta + QStringLiteral("/lp.sh");
  {
    QFile f(lp);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The script notes its second argument, the queue name, and then reads the job to its end so
    // the sender is not cut off while writing.
    f.write(QStringLiteral("#!/bin/sh\necho \"$2\" >> '%1'\ncat > /dev/null\n").arg(registro).toUtf8());
  }
  QFile::setPermissions(lp, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  // Two queues, with HP LASER as the default.
  plat::PrinterLookup::setSource([] { return plat::PrinterCatalog{{QStringLiteral("HP LASER"), QStringLiteral("Epson FX-890")}, QStringLiteral("HP LASER")}; });
  plat::RawPrintSpooler::setProgram(lp);
  // Removes the collector behind Textos, so that the text really goes to the spooler.
  DefineDestinoTexto({});
  // "epson" is only a part of "Epson FX-890" and in other letter case, yet it must find it.
  // "ZEBRA" matches no queue, so that job falls to the default.
  GravaImpressora(QStringLiteral("epson"), QStringLiteral("PEDIDO/OS"));
  f->ImprimirClick();
  GravaImpressora(QStringLiteral("ZEBRA"), QStringLiteral("PEDIDO/OS"));
  f->ImprimirClick();
  // Program and source are static and would reach later tests, so both are put back before the
  // checks.
  plat::RawPrintSpooler::setProgram(QString());
  plat::PrinterLookup::setSource({});
  // From here on f is the log file and hides the window of the same name.
  QFile f(registro);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_TEXTO(QString::fromUtf8(f.readAll()), QStringLiteral("Epson FX-890\nHP LASER\n"));
  EXPECT_TEXTO(Coluna("JAIMPRESSO", n), QStringLiteral("S"));
}

TEST_F(UPedidoVendaAlteracao, PedidoSemLinhasNaoImprimeNoMatricial) {
  const int n = InserePedido("2026-12-14", "S");
  principal->DB_Norvane.execute("DELETE FROM ITENSPEDIDOVENDA WHERE CDPEDIDOVENDA = :P", {{"P", n}});
  Mostra(n, QLatin1Char('D'));
  Configura("IMPRESSORA_PEDIDO", "M");
  f->ImprimirClick();
  EXPECT_TRUE(Textos.empty());
  // Nothing was printed, so the order must not be marked either.
  EXPECT_TEXTO(Coluna("JAIMPRESSO", n), QStringLiteral("N"));
}

TEST_F(UPedidoVendaAlteracao, CadaLetraSuaImpressao) {
  // Dated four days before the day of the tests, so a printout shows whether it uses the order's
  // date or the current one.
  const int n = InserePedido("2026-12-10", "S");
  principal->DB_Norvane.execute("UPDATE PEDIDOVENDA SET PESOTOTALBRUTO = 12.5, PESOTOTALLIQ = 11, NOMEDEPENDENTE = 'FILHO' "
                                "WHERE CDPEDIDOVENDA = :P",
                                {{"P", n}});
  Mostra(n, QLatin1Char('D'));
  // The quick sale printer gets a letter of its own, so each result below can only come from
  // IMPRESSORA_PEDIDO, changed between clicks.
  Configura("IMPRESSORA_VENDARAPIDA", "J");
  Configura("IMPRESSORA_PEDIDO", "I");
  f->ImprimirClick();
  ASSERT_EQ(Textos.size(), 1u);
  EXPECT_EQ(Textos[0].Documento.settings().lines, 50);
  EXPECT_EQ(Textos[0].Saida, TSaidaImpressao::Impressora);
  EXPECT_TRUE(Textos[0].Documento.plainText().contains(QStringLiteral("N. PED. : %1").arg(n)));
  Configura("IMPRESSORA_PEDIDO", "G");
  f->ImprimirClick();
  ASSERT_EQ(Layouts.size(), 1u);
  EXPECT_EQ(Layouts[0].Saida, TSaidaImpressao::Impressora);
  EXPECT_NEAR(Layouts[0].Documento.pageSizeMm().width(), 70.6, 0.01);
  // The 80-millimetre roll gives the day the window shows.
  EXPECT_TRUE(Layouts[0].Documento.pageTexts(0).join('|').contains(QStringLiteral("14/12/2026")));
  Configura("IMPRESSORA_PEDIDO", "C");
  f->ImprimirClick();
  ASSERT_EQ(Layouts.size(), 2u);
  EXPECT_NEAR(Layouts[1].Documento.pageSizeMm().width(), 48, 0.01);
  // Unlike the wider roll, this one prints the order's own date.
  EXPECT_TRUE(Layouts[1].Documento.pageTexts(0).join('|').contains(QStringLiteral("10/12/2026")));
  Configura("IMPRESSORA_PEDIDO", "J");
  f->ImprimirClick();
  ASSERT_EQ(Layouts.size(), 3u);
  EXPECT_EQ(Layouts[2].Saida, TSaidaImpressao::Previa);
  const QString pagina = Layouts[2].Documento.pageTexts(0).join('|');
  // Weights use a decimal comma without trailing zeros, 12.5 as 12,5 and 11 as 11, and come before
  // the order's remark.
  EXPECT_TRUE(pagina.contains(QStringLiteral("PESO TOTAL BRUTO: 12,5Kg, PESO TOTAL LÍQUIDO: 11Kg. OBS DO PEDIDO")));
  EXPECT_TRUE(pagina.contains(QStringLiteral("NOME ANTIGO - FILHO")));
  EXPECT_TRUE(pagina.contains(QStringLiteral("ISENTO")));
  // Only the text printout marks the order printed.
  EXPECT_TEXTO(Coluna("JAIMPRESSO", n), QStringLiteral("N"));
}

TEST_F(UPedidoVendaAlteracao, NotaPromissoriaPreenchidaEMarcadaNaHora) {
  const int n = InserePedido("2026-12-14", "S", 7);
  principal->DB_Norvane.execute("UPDATE PEDIDOVENDA SET VALOREMNOTA = 1234.56, VALOREMDINHEIRO = 0 WHERE CDPEDIDOVENDA = :P",
                                {{"P", n}});
  Mostra(n, QLatin1Char('D'));
  // The due date is taken from this global and not from the order, so it must be set before
  // printing.
  DtVencimentoUltimaNota = QDate(2027, 1, 13);
  f->ImprimeNotaPromissoria();
  ASSERT_EQ(Layouts.size(), 1u);
  EXPECT_EQ(Layouts[0].Saida, TSaidaImpressao::Previa);
  const QString t = Layouts[0].Documento.pageTexts(0).join(' ');
  // The literals hold accented letters as UTF-8, hence fromUtf8. The amount is expected without a
  // thousands separator, 1234,56, and again written out in words.
  for (const char* s : {"13 de Janeiro de 2027", "R$ 1234,56", "CLIENTE ATUAL DO CADASTRO COM NOME LONGO", "123.456.789-09",
                        "RUA A", "LOJA BOA LTDA", "11.222.333/0001-81",
                        "UM MIL E DUZENTOS E TRINTA E QUATRO REAIS E CINQUENTA E SEIS CENTAVOS", "Pagável em CAMPINAS",
                        "14 de Dezembro de 2026"})
    EXPECT_TRUE(t.contains(QString::fromUtf8(s))) << s << "\n" << t.toStdString();
  // The gap between city and date is exactly 73 blanks, so a change in the padding breaks this
  // check.
  EXPECT_TRUE(t.contains(QStringLiteral("CAMPINAS") + QString(73, ' ') + QStringLiteral("14 de Dezembro de 2026")));
  EXPECT_TEXTO(Coluna("JAIMPRESSO", n), QStringLiteral("S"));
}

TEST_F(UPedidoVendaAlteracao, EtiquetaComSeusParametrosEProjetoQueFalta) {
  const int n = InserePedido("2026-12-14", "S");
  // One phone: the phone alone; a second one follows four blanks.
  QHash<QString, QString> p = ParametrosEtiquetaEntrega(principal->DB_Norvane, 11, n, QStringLiteral("NOME ANTIGO"));
  EXPECT_TEXTO(p.value(QStringLiteral("NUMPEDIDO")), QString::number(n));
  EXPECT_TEXTO(p.value(QStringLiteral("CLIENTE")), QStringLiteral("NOME ANTIGO"));
  EXPECT_TEXTO(p.value(QStringLiteral("ENDERECO")), QStringLiteral("RUA A, 10 - CENTRO - 13000000, CAMPINAS"));
  EXPECT_TEXTO(p.value(QStringLiteral("REFERENCIA")), QStringLiteral("(REFERÊNCIA: PERTO DA PRACA)"));
  EXPECT_TEXTO(p.value(QStringLiteral("TELEFONE")), QStringLiteral("1999998888"));
  // Without a nickname the value is empty, not a pair of empty brackets.
  EXPECT_TEXTO(p.value(QStringLiteral("APELIDO")), QString());
  principal->DB_Norvane.execute("INSERT INTO FONE (CDFONE, CDCLIENTE, FONE) VALUES (2, 11, '1933334444')");
  principal->DB_Norvane.execute("UPDATE CLIENTE SET APELIDO = 'TIO' WHERE CDCLIENTE = 11");
  // The hash is a snapshot, so it is built again after the customer's rows change.
  p = ParametrosEtiquetaEntrega(principal->DB_Norvane, 11, n, QStringLiteral("NOME ANTIGO"));
  EXPECT_TEXTO(p.value(QStringLiteral("TELEFONE")), QStringLiteral("1999998888    1933334444"));
  EXPECT_TEXTO(p.value(QStringLiteral("APELIDO")), QStringLiteral("(APELIDO: TIO)"));
  // The program folder of the tests has no report folder: refused with the project's path.
  Mostra(n, QLatin1Char('D'));
  dialogos->expectError();
  f->EtiquetaClick();
  EXPECT_TRUE(dialogos->last().text.contains(QStringLiteral("FrmEtiquetaClienteEntrega11.rav"))) << dialogos->last().text.toStdString();
  EXPECT_TRUE(Layouts.empty());
  // The build's program folder carries the project.
  qputenv("NORVANE_HOME", (QCoreApplication::applicationDirPath() + QStringLiteral("/app")).toUtf8());
  f->EtiquetaClick();
  // Put back before the ASSERT, which would leave the test at once and let later tests run with
  // the wrong folder.
  qputenv("NORVANE_HOME", QByteArray(banco->folder().string().c_str()) + '/');
  ASSERT_EQ(Layouts.size(), 1u);
  const QString t = Layouts[0].Documento.pageTexts(0).join('|');
  EXPECT_TRUE(t.contains(QStringLiteral("PEDIDO Nº %1").arg(n)));
  EXPECT_TRUE(t.contains(QStringLiteral("RUA A, 10 - CENTRO")));
  EXPECT_TRUE(t.contains(QStringLiteral("1999998888    1933334444")));
}

TEST_F(UPedidoVendaAlteracao, DebitosDoProprioClienteDoPedido) {
  const int n = InserePedido("2026-12-14", "S");
  InsereCliente(12, "OUTRO");
  plat::Connection& c = principal->DB_Norvane;
  // Open note of this customer with 80 of 100 owed; the statement must show the 80.
  c.execute("INSERT INTO NOTA (CDNOTA, CDCLIENTE, CDPEDIDOVENDA, DTNOTA, HORA, VALOR, FALTA, PAGO) "
            "VALUES (1, 11, :P, '2026-12-01', '10:15', 100, 80, 'N')",
            {{"P", n}});
  // A service order's note, shown under its NUMEROOS 77 and not the key 5. Its PAGO is null, which
  // has to count as unpaid, and the missing hour leaves blanks in the line.
  c.execute("INSERT INTO NOTA (CDNOTA, CDCLIENTE, CDORDEMSERVICO, NUMEROOS, DTNOTA, VALOR, FALTA, PAGO) "
            "VALUES (2, 11, 5, '77', '2026-12-02', 50, 50, NULL)");
  // A paid note and, after it, another customer's note: both must stay out of the total.
  c.execute("INSERT INTO NOTA (CDNOTA, CDCLIENTE, DTNOTA, VALOR, FALTA, PAGO) VALUES (3, 11, '2026-12-03', 40, 0, 'S')");
  c.execute("INSERT INTO NOTA (CDNOTA, CDCLIENTE, DTNOTA, VALOR, FALTA, PAGO) VALUES (4, 12, '2026-12-03', 99, 99, 'N')");
  c.execute("INSERT INTO FATURA (CDFATURA, NUMERO, CDCLIENTE, VALOR, FALTA) VALUES (1, 1, 11, 300, 300)");
  c.execute("INSERT INTO DUPLICATADAFATURA (CDDUPLICATADAFATURA, CDFATURA, NUMDUPLICATA, VALOR, FALTA, DTVENCIMENTO, PAGO) "
            "VALUES (1, 1, '1/2', 150, 120, '2026-12-30', 'N')");
  // Open as well, but flagged DPL_PEDIDO_A_VISTA, which keeps it out of the statement.
  c.execute("INSERT INTO DUPLICATADAFATURA (CDDUPLICATADAFATURA, CDFATURA, NUMDUPLICATA, VALOR, FALTA, DTVENCIMENTO, PAGO, "
            "DPL_PEDIDO_A_VISTA) VALUES (2, 1, '2/2', 150, 150, '2027-01-30', 'N', 'S')");
  Mostra(n, QLatin1Char('D'));
  f->ImprimirDebitosClick();
  ASSERT_EQ(Textos.size(), 1u);
  const plat::TextDocument& d = Textos[0].Documento;
  // The name is cut after 28 characters.
  EXPECT_TEXTO(d.line(1, 6), QStringLiteral("CLIENTE : CLIENTE ATUAL DO CADASTRO CO"));
  EXPECT_TEXTO(d.line(1, 14), QStringLiteral("  01/12/2026  10:15 ") + QString::number(n).rightJustified(8) +
                                  QStringLiteral("      80,00"));
  EXPECT_TEXTO(d.line(1, 15), QStringLiteral("  02/12/2026              77      50,00"));
  EXPECT_TEXTO(d.line(1, 21), QStringLiteral("  30/12/2026  1/2      150,00    120,00"));
  // 80 + 50 + 120 = 250. The flagged instalment would have made it 400, and the other customer's
  // note would have added 99.
  EXPECT_TEXTO(d.line(1, 23), QStringLiteral("TOTAL        250,00"));
  EXPECT_FALSE(d.plainText().contains(QStringLiteral("99,00")));
}

}  // namespace
