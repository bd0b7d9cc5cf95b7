// The cheque entry of orders, driven offscreen over a real database through a small caller that
// gives it an order header, its cheque rows, the bank list, the customer and the open cash day:
// the first cheque pre-filled, each cheque stored when saved, the finishing check against the
// order's cheque amount (as a table), the change, the raise on closing, the read-only view of
// closed cheques, the closed order's receipt kept in step, the CPF/CNPJ rule (as a table), the due
// date at sight, the bank quick add, and the service order's variant with its differences.
#include <QApplication>
#include <QPointer>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

#include "FinanceiroDeTeste.h"
#include "norvane/core/tests/TeclasDeTeste.h"
#include "norvane/core/U_FabricaFormularios.h"
#include "norvane/core/U_Principal.h"
#include "norvane/receivables/UCadBanco.h"
#include "norvane/receivables/UCadCheque2.h"
#include "norvane/receivables/UCadChequeOS.h"
#include "platform/db/testing/TestDatabase.h"
#include "platform/ui/DBCheckBox.h"
#include "platform/ui/DBCurrencyEdit.h"
#include "platform/ui/DBDateEdit.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBLookupCombo.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Panel.h"
#include "platform/ui/StatusBar.h"
#include "platform/ui/testing/ModalScript.h"
#include "platform/ui/testing/ScriptedDialogs.h"

#include <QAction>
#include <QLabel>
#include <QPushButton>

using plat::Decimal;
using plat::DialogKind;
using plat::DialogResult;
using plat::test::ModalScript;
using plat::test::ScriptedDialogs;
using namespace financeiro_teste;

namespace {

// The one business day of the tests: the caller reports it as the open cash day, and stored and
// pre-filled cheques carry it as received and due date.
const QDate kDia(2024, 3, 15);
// Differs from the 111.444.777-35 that Cenario stores in CLIENTE, so a test can tell where a
// cheque's number came from: this one is the caller's answer, the other is the customer's row.
const char* const kCpfCliente = "529.982.247-25";

// The order window's side, as the sales and service order windows give it.
class TChamadorDeTeste : public TChamadorCheque {
 public:
  // Only configures the data sets; nothing is read until abre(). The data sets hold the
  // connection, so the database has to outlive this object, which Cenario ensures by declaring db
  // before chamador.
  explicit TChamadorDeTeste(plat::Connection& c)
      : conn_(c), banco_(&c, "tb_Banco"), situacao_(&c, "Tb_SituacaoCheque"), cheque_(&c, "Tb_Cheque"), pedido_(&c, "Tb_PedidoVenda") {
    banco_.SetCommandText("SELECT * FROM BANCO ORDER BY DESCRICAO");
    situacao_.SetCommandText("SELECT * FROM SITUACAOCHEQUE");
    // No SQL is given to cheque_ in this class, so the PCDRECEBIMENTO parameter that abre() sets
    // comes from this call. The refusal of an incomplete cheque when no dialog exists is also
    // attached here.
    PreparaTbCheque(cheque_, banco_, situacao_);
    pedido_.SetCommandText("SELECT * FROM PEDIDOVENDA WHERE CDPEDIDOVENDA = 1");
  }
  // Opens the order before the cheques because the cheque query is filtered by the order's
  // CDRECEBIMENTO, 50 in every Cenario. Rows inserted after this call are not in the data sets, so
  // a test stores its cheques first.
  void abre() {
    banco_.Open();
    situacao_.Open();
    pedido_.Open();
    // Closing first makes the Open below run the query again with the new key, which also lets
    // abre() be called more than once.
    cheque_.Close();
    cheque_.ParamByName("PCDRECEBIMENTO") = pedido_.FieldByName("CDRECEBIMENTO").AsValue();
    cheque_.Open();
  }
  plat::Connection& ConexaoCheques() override { return conn_; }
  plat::ClientDataSet& Tb_Cheque() override { return cheque_; }
  plat::ClientDataSet& Tb_PedidoVenda() override { return pedido_; }
  plat::ClientDataSet& tb_Banco() override { return banco_; }
  QString NomeCliente() override { return QStringLiteral("JOAO DA SILVA"); }
  QString CpfCnpjCliente() override { return QString::fromLatin1(kCpfCliente); }
  std::optional<QDate> DataCaixaAberto() override { return dia; }

  // Public so that a test can reset it before showing the dialog, which then finds no open cash
  // day.
  std::optional<QDate> dia = kDia;

 private:
  plat::Connection& conn_;
  // cheque_ is declared after the two sets passed to its preparation, so it is destroyed before
  // them.
  plat::ClientDataSet banco_, situacao_, cheque_, pedido_;
};

// One database with one order, its caller and at most one dialog. Member order matters: the caller
// is destroyed before the database it reads, and the destructor body removes a remaining dialog
// before either.
struct Cenario {
  plat::test::TestDatabase db;
  std::unique_ptr<TChamadorDeTeste> chamador;
  // Turns null by itself when the dialog is destroyed. Tests use that to tell a dialog that closed
  // from one that refused to.
  QPointer<TFrmCadCheque2> d;

  // An order of R$ 300,00 paid with a cheque amount (ValorEmCheque), its receipt key 50.
  explicit Cenario(const char* ValorEmCheque = "300", const char* Efetivado = "N", const char* Encerrados = "N") {
    GaranteTabelaPedidoVenda(db.connection());
    InsereBanco(db.connection(), 1, "BANCO DO BRASIL");
    db->execute("INSERT INTO CLIENTE (CDCLIENTE, NOME, CPF_CNPJ) VALUES (3, 'JOAO DA SILVA', '111.444.777-35')");
    // The cash amount is the rest of the 300: a cheque amount of "300" leaves 0 in cash, and "0"
    // leaves 300. Both amounts therefore add up to the order before the dialog changes anything.
    db->execute(
        "INSERT INTO PEDIDOVENDA (CDPEDIDOVENDA, CDRECEBIMENTO, CDCLIENTE, EFETIVADO, VALORCDESC, VALOREMDINHEIRO,"
        " VALOREMCHEQUE, VALOREMCARTAO, VALOREMNOTA, VALOREMTROCO, CHEQUESENCERRADO)"
        " VALUES (1, 50, 3, :E, 300, :D, :V, 0, 0, 0, :C)",
        {{"E", Efetivado},
         {"V", plat::Value(Decimal::fromString(ValorEmCheque))},
         {"D", plat::Value(Decimal(300) - Decimal::fromString(ValorEmCheque))},
         {"C", Encerrados}});
    chamador = std::make_unique<TChamadorDeTeste>(db.connection());
  }
  ~Cenario() {
    // Reached only with a dialog still open; one that already deleted itself has left the pointer
    // null, so nothing is deleted twice.
    if (d) delete d.data();
  }
  // Stores a complete cheque at sight by plain SQL, past the dialog and its checks. Call it before
  // mostra(), because the cheque set is read when it opens.
  void cheque(int codigo, const char* valor, const char* numero) {
    db->execute(
        "INSERT INTO CHEQUE (CDCHEQUE, CDRECEBIMENTO, CDCLIENTE, CDBANCO, AGENCIA, CONTA, NUMERO, EMITENTE, VALOR,"
        " CDSITUACAO, AVISTA, DATARECEBIMENTO, DATAVENCIMENTO, COMPENSADO)"
        " VALUES (:C, 50, 3, 1, '0001', '12345', :N, 'JOAO DA SILVA', :V, 1, 'S', :D, :D, 'N')",
        {{"C", codigo}, {"N", numero}, {"V", plat::Value(Decimal::fromString(valor))}, {"D", kDia}});
  }
  template <class T = TFrmCadCheque2>
  T* mostra() {
    // The data is opened before the dialog is built, since what the dialog does first depends on
    // it: with no cheques it starts an insert, with stored ones it stays browsing.
    chamador->abre();
    auto* f = new T(*chamador);
    d = f;
    f->show();
    f->activateWindow();
    // Qt reports a focus widget only for an active window, so the focus checks of the tests would
    // fail without this wait. The dialog is shown without a modal loop, and the test goes on
    // driving it.
    EXPECT_TRUE(QTest::qWaitForWindowActive(f));
    return f;
  }
  // Types the fields the dialog requires beside the pre-filled ones.
  void preencheBanco() {
    // Writes to the data set, not through the controls, so a cheque must already be in insert or
    // edit state. Bank 1 is the row stored by the constructor.
    plat::ClientDataSet& ch = chamador->Tb_Cheque();
    ch.FieldByName("CDBANCO").SetAsInteger(1);
    ch.FieldByName("AGENCIA").SetAsString("0001");
    ch.FieldByName("CONTA").SetAsString("98765");
    ch.FieldByName("NUMERO").SetAsString("000321");
  }
  // Reads the stored row, not the caller's data set, so a change still pending there does not
  // show. The column name is joined into the SQL text and must be a literal from the test.
  plat::Value pedido(const char* coluna) {
    return db->scalar(std::string("SELECT ") + coluna + " FROM PEDIDOVENDA WHERE CDPEDIDOVENDA = 1");
  }
  // Counts rows in the database; a cheque deleted only in the client's cache is still counted.
  int chequesGravados() { return int(db->scalar("SELECT COUNT(*) FROM CHEQUE WHERE CDRECEBIMENTO = 50").asInt()); }
  // Runs the deletions that deleteLater() has queued, which otherwise wait for an event loop to
  // take control. Call it before testing whether d is null, or a dialog that has closed may still
  // seem alive.
  static void Libera() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
};

// The main window (the required-fields warning, the menu handlers) for every test of the dialog.
struct CadCheque2 : ::testing::Test {
  // Made before each test body and destroyed after it. The Cenario is local to the body, so its
  // dialog is gone before the main window is.
  std::unique_ptr<TFrmPrincipal> principal;
  void SetUp() override { principal = std::make_unique<TFrmPrincipal>(); }
  void TearDown() override { principal.reset(); }
};

// Lists the names in the fixed order of the loop, so an expected list must follow it too:
// BT_GRAVAR comes before BT_CANCELAR, whichever was enabled first.
QStringList Habilitados(TFrmCadCheque2* d) {
  QStringList out;
  for (QPushButton* b : {d->BT_INSERIR, d->BT_ALTERAR, d->BT_GRAVAR, d->BT_CANCELAR, d->BT_ENCERRAR, d->BT_SAIR})
    if (b->isEnabled()) out << b->objectName();
  return out;
}

}  // namespace

TEST_F(CadCheque2, PedidoSemChequeAbreComUmChequeDoValorEmChequeDoClienteNoDiaDoCaixa) {
  Cenario c;
  TFrmCadCheque2* d = c.mostra();
  EXPECT_EQ(d->caption(), "LANÇAMENTO DE CHEQUES");
  plat::ClientDataSet& ch = c.chamador->Tb_Cheque();
  ASSERT_EQ(ch.State(), plat::DataSetState::Insert);
  // The key is assigned when the insert begins, before anything is stored. Only a positive value
  // is asked for, so the test does not depend on the exact number.
  EXPECT_GT(ch.FieldByName("CDCHEQUE").AsInteger(), 0);
  EXPECT_EQ(ch.FieldByName("VALOR").AsDecimal(), Decimal(300));
  EXPECT_EQ(d->EDIT_VALOR->text(), "300,00");
  EXPECT_EQ(ch.FieldByName("EMITENTE").AsString(), "JOAO DA SILVA");
  EXPECT_EQ(ch.FieldByName("PORTADOR").AsString(), "JOAO DA SILVA");
  // The caller's number, not the one in the customer's row; the service order's dialog does the
  // reverse.
  EXPECT_EQ(ch.FieldByName("CPFCNPJEMITENTE").AsString(), kCpfCliente);
  EXPECT_EQ(ch.FieldByName("CPFCNPJPORTADOR").AsString(), kCpfCliente);
  EXPECT_EQ(ch.FieldByName("CDCLIENTE").AsInteger(), 3);
  EXPECT_EQ(ch.FieldByName("DATARECEBIMENTO").AsDate(), kDia);
  EXPECT_EQ(ch.FieldByName("DATAVENCIMENTO").AsDate(), kDia);
  EXPECT_EQ(ch.FieldByName("CDRECEBIMENTO").AsInteger(), 50);
  EXPECT_EQ(ch.FieldByName("CDSITUACAO").AsInteger(), 1);
  EXPECT_EQ(ch.FieldByName("AVISTA").AsString(), "S");
  EXPECT_EQ(ch.FieldByName("COMPENSADO").AsString(), "N");
  // While a cheque is being typed it can only be saved, cancelled or left. The disabled grid keeps
  // the user from moving to another row in the meantime.
  EXPECT_EQ(Habilitados(d), QStringList({"BT_GRAVAR", "BT_CANCELAR", "BT_SAIR"}));
  EXPECT_FALSE(d->DBGrid1->isEnabled());
  EXPECT_TRUE(d->Painel_Entrada->isEnabled());
  EXPECT_EQ(QApplication::focusWidget(), d->CB_AVISTA);
  EXPECT_FALSE(d->EDIT_RECEBIMENTO->isEnabled());
  EXPECT_FALSE(d->EDIT_VENCIMENTO->isEnabled());  // at sight: the due date is the received date
  EXPECT_EQ(d->StatusBar1->panelText(6), "<ESC> Sair");
  EXPECT_EQ(d->Apagarestecheque1->text(), "Apagar este Cheque");
  EXPECT_EQ(d->DBGrid1->columnFields(),
            QStringList({"EMITENTE", "PORTADOR", "VALOR", "NOMEBANCO", "AGENCIA", "CONTA", "NUMERO", "DATAVENCIMENTO",
                         "AVISTA", "NOMESITUACAO", "ALINEA", "DATARECEBIMENTO", "OBSERVACAO", "CPFCNPJEMITENTE",
                         "CPFCNPJPORTADOR"}));
}

TEST_F(CadCheque2, GravarGuardaOChequeNaHoraEMostraOTotal) {
  Cenario c;
  TFrmCadCheque2* d = c.mostra();
  c.preencheBanco();
  // The key goes to the control that has the focus, as from a keyboard, so this also checks that
  // F7 reaches the dialog from within a field.
  PressionaTecla(QApplication::focusWidget(), Qt::Key_F7);
  EXPECT_EQ(c.chequesGravados(), 1);
  // Joins two columns to check both in one read: clearing mark "N" followed by number "000321".
  // The row is already in the database, with no closing step needed.
  EXPECT_EQ(c.db->scalar("SELECT COMPENSADO || NUMERO FROM CHEQUE WHERE CDRECEBIMENTO = 50").asString(), "N000321");
  EXPECT_EQ(d->Lb_ValorTotal->text(), "300,00");
  EXPECT_EQ(c.chamador->Tb_Cheque().FieldByName("NOMEBANCO").AsString(), "BANCO DO BRASIL");
  // Both names are resolved from keys: CDBANCO 1 set by preencheBanco() and CDSITUACAO 1
  // pre-filled by the dialog.
  EXPECT_EQ(c.chamador->Tb_Cheque().FieldByName("NOMESITUACAO").AsString(), "A COMPENSAR");
  EXPECT_EQ(Habilitados(d), QStringList({"BT_INSERIR", "BT_ALTERAR", "BT_ENCERRAR", "BT_SAIR"}));
  EXPECT_TRUE(d->DBGrid1->isEnabled());
  EXPECT_FALSE(d->Painel_Entrada->isEnabled());
}

TEST_F(CadCheque2, CampoObrigatorioVazioRecusaEFocaOValor) {
  Cenario c;
  TFrmCadCheque2* d = c.mostra();
  c.preencheBanco();
  // One missing field is enough. The message lists all the required ones and the focus goes to the
  // value, although the empty field here is the account.
  c.chamador->Tb_Cheque().FieldByName("CONTA").Clear();
  ScriptedDialogs caixas;
  // The box opens inside click(), which returns only after it is answered, so the answer has to be
  // queued beforehand.
  caixas.expectError();
  d->BT_GRAVAR->click();
  EXPECT_EQ(caixas.last().text, "Campos Vazios! [Emitente, Valor, Banco, Agência, Conta ou Nº Cheque]");
  EXPECT_EQ(QApplication::focusWidget(), d->EDIT_VALOR);
  EXPECT_EQ(c.chamador->Tb_Cheque().State(), plat::DataSetState::Insert);
  EXPECT_EQ(c.chequesGravados(), 0);
}

TEST_F(CadCheque2, EncerrarConfereOTotalComOValorEmCheque) {
  struct Caso {
    const char* valorEmCheque;
    std::vector<const char*> cheques;
    // Where this is null no box is scripted and none may appear; tipo is then unread, and resposta
    // serves only the trace text.
    const char* caixa;  // nullptr: no box
    DialogKind tipo;
    DialogResult resposta;
    // Expected both for the dialog being destroyed and for CHEQUESENCERRADO becoming 'S'; the two
    // go together.
    bool encerra;
    const char* valorFinal;
    const char* troco;
  };
  // Cheques of 100 + 100 = 200 are below 300: refused outright. A 350 cheque is above it: Yes
  // stores 350 with 350 - 300 = 50 of change, No leaves 300 and 0. 200 + 100 matches and closes
  // without a question. With a cheque amount of 0, a 120 cheque also closes without one, storing
  // 120 and 120 of change.
  const Caso casos[] = {
      {"300", {"100", "100"}, "Valor total do(s) cheque(s) (R$200,00) é menor que o valor em cheque! (R$300,00).",
       DialogKind::Warning, DialogResult::Ok, false, "300", "0"},
      {"300", {"350"},
       "Valor total do(s) cheque(s) (R$350,00) é maior que o valor em cheque! (R$300,00).\rDeseja realmente encerrar o "
       "cadastro dos cheques?",
       DialogKind::Information, DialogResult::Yes, true, "350", "50"},
      {"300", {"350"},
       "Valor total do(s) cheque(s) (R$350,00) é maior que o valor em cheque! (R$300,00).\rDeseja realmente encerrar o "
       "cadastro dos cheques?",
       DialogKind::Information, DialogResult::No, false, "300", "0"},
      {"300", {"200", "100"}, nullptr, DialogKind::Warning, DialogResult::Ok, true, "300", "0"},
      {"0", {"120"}, nullptr, DialogKind::Warning, DialogResult::Ok, true, "120", "120"},
  };
  for (const Caso& k : casos) {
    SCOPED_TRACE(std::string(k.valorEmCheque) + " / " + std::to_string(k.cheques.size()) + " cheque(s) / " +
                 std::to_string(int(k.resposta)));
    // Each row gets its own database, so amounts written by one case cannot reach the next.
    Cenario c(k.valorEmCheque);
    int codigo = 1;
    // The key is raised only after the call has used it, giving numbers "1" and "2". The temporary
    // byte array behind the number's pointer lives until the end of the full expression, long
    // enough for the call.
    for (const char* v : k.cheques) c.cheque(codigo, v, QString::number(codigo).toLatin1().constData()), ++codigo;
    TFrmCadCheque2* d = c.mostra();
    ASSERT_EQ(c.chamador->Tb_Cheque().State(), plat::DataSetState::Browse);  // cheques exist: no new one
    ScriptedDialogs caixas;
    if (k.caixa) caixas.expect(k.tipo, k.resposta);
    PressionaTecla(d, Qt::Key_F9);
    if (k.caixa) {
      EXPECT_EQ(caixas.last().text, QString::fromUtf8(k.caixa));
      // The shortfall offers only Ok because it cannot be overridden; the excess is a question.
      EXPECT_EQ(caixas.last().buttons, k.tipo == DialogKind::Warning ? plat::DialogButtons::Ok : plat::DialogButtons::YesNo);
    } else {
      EXPECT_EQ(caixas.count(), 0);
    }
    // Without this, a dialog that closed could still be waiting for its deletion and the next
    // check would take it for open.
    Cenario::Libera();
    EXPECT_EQ(c.d.isNull(), k.encerra);
    EXPECT_EQ(c.pedido("CHEQUESENCERRADO").asString(), k.encerra ? "S" : "N");
    EXPECT_EQ(c.pedido("VALOREMCHEQUE").asDecimal(), Decimal::fromString(k.valorFinal));
    EXPECT_EQ(c.pedido("VALOREMTROCO").asDecimal(), Decimal::fromString(k.troco));
  }
}

TEST_F(CadCheque2, EncerrarSemChequeAvisa) {
  Cenario c;
  TFrmCadCheque2* d = c.mostra();
  // Cancelling the pre-filled cheque leaves the order with none, the state this test needs.
  d->BT_CANCELAR->click();
  ASSERT_TRUE(c.chamador->Tb_Cheque().IsEmpty());
  // click() does nothing on a disabled button. Enabling it by hand makes sure the handler's own
  // check for an empty list is reached.
  d->BT_ENCERRAR->setEnabled(true);
  ScriptedDialogs caixas;
  caixas.expectInformation();
  d->BT_ENCERRAR->click();
  EXPECT_EQ(caixas.last().text,
            "Não foi cadastrado nenhum cheque!\rCadastre o(s) cheque(s) antes de encerrar a pré-venda.");
  EXPECT_EQ(c.pedido("CHEQUESENCERRADO").asString(), "N");
}

TEST_F(CadCheque2, EncerrarDePedidoJaFechadoAcertaTambemORecebimento) {
  // EFETIVADO 'S' marks the order as closed. Its receipt shares key 50 with the cheques, so the
  // raise from 300 to 350 has to reach two tables, PEDIDOVENDA and RECEBIMENTO.
  Cenario c("300", "S");
  c.db->execute("INSERT INTO RECEBIMENTO (CDRECEBIMENTO, PEDIDO, VALORTOTAL, VALOREMCHEQUE) VALUES (50, 'S', 300, 300)");
  c.cheque(1, "350", "000001");
  TFrmCadCheque2* d = c.mostra();
  ScriptedDialogs caixas;
  caixas.expect(DialogKind::Information, DialogResult::Yes);
  d->BT_ENCERRAR->click();
  EXPECT_EQ(c.pedido("VALOREMCHEQUE").asDecimal(), Decimal(350));
  EXPECT_EQ(c.db->scalar("SELECT VALOREMCHEQUE FROM RECEBIMENTO WHERE CDRECEBIMENTO = 50").asDecimal(), Decimal(350));
}

TEST_F(CadCheque2, EncerrarRecusadoPeloBancoNaoMudaNadaEFicaAberto) {
  Cenario c("300", "S");
  c.db->execute("INSERT INTO RECEBIMENTO (CDRECEBIMENTO, PEDIDO, VALORTOTAL, VALOREMCHEQUE) VALUES (50, 'S', 300, 300)");
  c.db->executeRaw(
      "CREATE EXCEPTION E_TESTE 'recusado'");
  // Created after the receipt was inserted and fired only by updates, so the failure comes while
  // closing the cheques. The order's own changes must then be undone with it, or order and receipt
  // would disagree.
  c.db->executeRaw(
      "CREATE TRIGGER T_RECUSA FOR RECEBIMENTO BEFORE UPDATE AS BEGIN EXCEPTION E_TESTE; END");
  c.cheque(1, "350", "000001");
  TFrmCadCheque2* d = c.mostra();
  ScriptedDialogs caixas;
  // Two boxes in order: the question about 350 being more than 300, then the warning raised by the
  // failed update.
  caixas.expect(DialogKind::Information, DialogResult::Yes).expectWarning();
  d->BT_ENCERRAR->click();
  EXPECT_TRUE(caixas.last().text.startsWith("Não foi possível completar a operação!"));
  // Any deletion already queued would happen here, so the pointer still being set proves that the
  // dialog stayed open.
  Cenario::Libera();
  EXPECT_FALSE(c.d.isNull());
  EXPECT_EQ(c.pedido("CHEQUESENCERRADO").asString(), "N");
  EXPECT_EQ(c.pedido("VALOREMCHEQUE").asDecimal(), Decimal(300));
  EXPECT_EQ(c.db->scalar("SELECT VALOREMCHEQUE FROM RECEBIMENTO WHERE CDRECEBIMENTO = 50").asDecimal(), Decimal(300));
}

TEST_F(CadCheque2, FecharPedidoAbertoComChequesAcimaElevaOValorEmChequeSemGravar) {
  Cenario c;
  c.cheque(1, "350", "000001");
  TFrmCadCheque2* d = c.mostra();
  // Leaving is not closing the cheques: no question is asked, although 350 exceeds 300.
  d->BT_SAIR->click();
  Cenario::Libera();
  EXPECT_TRUE(c.d.isNull());
  EXPECT_EQ(Formulario("TFrmCadCheque2"), nullptr);
  plat::ClientDataSet& h = c.chamador->Tb_PedidoVenda();
  EXPECT_EQ(h.FieldByName("VALOREMCHEQUE").AsDecimal(), Decimal(350));
  // The raise is one pending change in the caller's data set. The stored order keeps 300 until
  // that change is applied, as the next check shows.
  EXPECT_EQ(h.ChangeCount(), 1);
  EXPECT_EQ(c.pedido("VALOREMCHEQUE").asDecimal(), Decimal(300));
}

TEST_F(CadCheque2, ChequesEncerradosSoPermitemSair) {
  // The third argument stores CHEQUESENCERRADO as 'S', which alone puts the dialog in its
  // read-only state; the order itself is still open.
  Cenario c("300", "N", "S");
  c.cheque(1, "300", "000001");
  TFrmCadCheque2* d = c.mostra();
  EXPECT_EQ(Habilitados(d), QStringList({"BT_SAIR"}));
  EXPECT_FALSE(d->DBGrid1->isEnabled());
  EXPECT_FALSE(d->Painel_Entrada->isEnabled());
  EXPECT_EQ(QApplication::focusWidget(), d->BT_SAIR);
  // Keys sent to the dialog do not pass through the disabled buttons, so the read-only state must
  // hold for them as well: no insert or edit begins.
  for (int k : {Qt::Key_F4, Qt::Key_F5, Qt::Key_F9}) PressionaTecla(d, k);
  EXPECT_EQ(c.chamador->Tb_Cheque().State(), plat::DataSetState::Browse);
  EXPECT_EQ(c.pedido("CHEQUESENCERRADO").asString(), "S");
}

TEST_F(CadCheque2, AVistaPrendeOVencimentoNoRecebimento) {
  Cenario c;
  TFrmCadCheque2* d = c.mostra();
  plat::ClientDataSet& ch = c.chamador->Tb_Cheque();
  d->CB_AVISTA->click();  // post-dated
  EXPECT_EQ(ch.FieldByName("AVISTA").AsString(), "N");
  EXPECT_TRUE(d->EDIT_VENCIMENTO->isEnabled());
  // Moves the due date from 15 March to 14 April 2024. Going back to at sight must overwrite it
  // with the received date, not just lock the field.
  ch.FieldByName("DATAVENCIMENTO").SetAsDate(kDia.addDays(30));
  d->CB_AVISTA->click();  // at sight again
  EXPECT_EQ(ch.FieldByName("AVISTA").AsString(), "S");
  EXPECT_EQ(ch.FieldByName("DATAVENCIMENTO").AsDate(), kDia);
  EXPECT_FALSE(d->EDIT_VENCIMENTO->isEnabled());
}

TEST(CadCheque2Regras, FormasDeCpfECnpj) {
  // The text's length and mask decide which rule applies, and the check digits come after. For
  // 529982247-2 the weighted sum is 347, which leaves 6 when divided by 11, and 11 - 6 = 5: so 25
  // is accepted and 26 is not. An empty text is accepted, as the number is optional.
  const struct {
    const char* texto;
    const char* erro;
  } casos[] = {
      {"", ""},
      {"52998224725", ""},                       // bare CPF
      {"52998224726", "CPF inválido!"},
      {"529.982.247-25", ""},                    // masked CPF, checked without its mask
      {"529.982.247-26", "CPF inválido!"},
      {"11222333000181", ""},                    // 14 digits, no dot at 4: a bare CNPJ
      {"11222333000182", "CNPJ inválido!"},
      {"11.222.333/0001-81", ""},                // masked CNPJ
      {"11.222.333/0001-82", "CNPJ inválido!"},
      {"123456789012", "CPF ou CNPJ inválido!"},  // 12 characters
      {"1234567890", "CPF ou CNPJ inválido!"},
      {"529.98224726XX", "CPF ou CNPJ inválido!"},      // a dot at 4 but not the CPF mask
      {"112223330001818888", "CPF ou CNPJ inválido!"},  // 18 characters without the CNPJ mask
  };
  for (const auto& c : casos) EXPECT_EQ(ConfereCpfCnpj(QString::fromLatin1(c.texto)), QString::fromUtf8(c.erro)) << c.texto;
  // A test of length alone: eleven characters pass and ten do not.
  EXPECT_TRUE(TamanhoCpfCnpj("52998224725"));
  EXPECT_FALSE(TamanhoCpfCnpj("5299822472"));
}

TEST_F(CadCheque2, CpfInvalidoAoSairDoCampoAvisaEVoltaAoCampo) {
  Cenario c;
  TFrmCadCheque2* d = c.mostra();
  ScriptedDialogs caixas;
  d->EDIT_CPFCNPJEMITENTE->setFocus();
  // Selecting the pre-filled number makes the typed one replace it instead of being added to it.
  d->EDIT_CPFCNPJEMITENTE->selectAll();
  QTest::keyClicks(d->EDIT_CPFCNPJEMITENTE, "123456789012");
  // While typing, a wrong number is only shown in red; the box waits until the field is left.
  EXPECT_EQ(d->EDIT_CPFCNPJEMITENTE->styleSheet(), "color: red");
  EXPECT_EQ(caixas.count(), 0);
  caixas.expectError();
  d->EDIT_EMITENTE->setFocus(Qt::TabFocusReason);
  EXPECT_EQ(caixas.last().text, "CPF ou CNPJ inválido!");
  // Lets a focus change queued by the field's exit take place before it is checked. The count
  // below then shows that returning to the field did not raise a second box.
  QApplication::processEvents();
  EXPECT_EQ(QApplication::focusWidget(), d->EDIT_CPFCNPJEMITENTE);
  EXPECT_EQ(caixas.count(), 1);
}

TEST_F(CadCheque2, EmitenteECpfPassamAoPortadorVazio) {
  Cenario c;
  TFrmCadCheque2* d = c.mostra();
  plat::ClientDataSet& ch = c.chamador->Tb_Cheque();
  // The dialog pre-fills the bearer from the customer, so both bearer fields are emptied to let
  // the copying happen.
  ch.FieldByName("PORTADOR").Clear();
  ch.FieldByName("CPFCNPJPORTADOR").Clear();
  ch.FieldByName("CPFCNPJEMITENTE").SetAsString("11222333000181");
  ch.FieldByName("EMITENTE").SetAsString("MARIA");
  d->EDIT_CPFCNPJEMITENTE->setFocus();
  // Leaving the issuer's number fills the bearer's number; the name follows separately, when the
  // issuer's name is left.
  d->EDIT_EMITENTE->setFocus(Qt::TabFocusReason);
  EXPECT_EQ(ch.FieldByName("CPFCNPJPORTADOR").AsString(), "11222333000181");
  d->EDIT_CPFCNPJPORTADOR->setFocus(Qt::TabFocusReason);
  EXPECT_EQ(ch.FieldByName("PORTADOR").AsString(), "MARIA");
  // A bearer already typed stays in the sales order's dialog.
  ch.FieldByName("PORTADOR").SetAsString("JOSE");
  d->EDIT_EMITENTE->setFocus(Qt::TabFocusReason);
  d->EDIT_PORTADOR->setFocus(Qt::TabFocusReason);
  EXPECT_EQ(ch.FieldByName("PORTADOR").AsString(), "JOSE");
}

TEST_F(CadCheque2, ApagarChequeFicaNoCacheAteAProximaGravacao) {
  Cenario c;
  c.cheque(1, "100", "000001");
  c.cheque(2, "200", "000002");
  TFrmCadCheque2* d = c.mostra();
  // The delete action works on the current row, so the 100 cheque is selected first.
  ASSERT_TRUE(c.chamador->Tb_Cheque().Locate("CDCHEQUE", 1));
  ScriptedDialogs caixas;
  caixas.expect(DialogKind::Warning, DialogResult::Yes);
  d->Apagarestecheque1->trigger();
  EXPECT_EQ(caixas.last().text, "Deseja apagar o cheque selecionado?");
  EXPECT_EQ(d->Lb_ValorTotal->text(), "200,00");
  // The total already shows 200, yet both rows are still in the database: the deletion is held in
  // the data set.
  EXPECT_EQ(c.chequesGravados(), 2);
  d->BT_INSERIR->click();
  c.preencheBanco();
  // Replaces the pre-filled value, so the total becomes 200 + 100 = 300. This save also applies
  // the held deletion: 2 - 1 + 1 leaves two rows.
  c.chamador->Tb_Cheque().FieldByName("VALOR").SetAsDecimal(Decimal(100));
  d->BT_GRAVAR->click();
  EXPECT_EQ(c.chequesGravados(), 2);  // the deleted one gone, the new one stored
  EXPECT_EQ(c.db->scalar("SELECT COUNT(*) FROM CHEQUE WHERE CDCHEQUE = 1").asInt(), 0);
  EXPECT_EQ(d->Lb_ValorTotal->text(), "300,00");
}

TEST_F(CadCheque2, BancoCadastradoPeloDialogoApareceNaLista) {
  Cenario c;
  plat::Connection* conn = &c.db.connection();
  // Replaces the registered factory with one that builds the bank form on this test's database,
  // where the new bank has to be stored.
  RegistraFormulario("TFrmCadBanco", [conn] { return new TFrmCadBanco(conn); });
  TFrmCadCheque2* d = c.mostra();
  const int antes = d->LKP_BANCO->count();
  ModalScript modais;
  // Queued before the action because trigger() stays inside the form's modal loop; the script runs
  // there and must close the form for the test to continue.
  modais.then<TFrmCadBanco>([](TFrmCadBanco* b) {
    EXPECT_EQ(b->Tb_Banco.State(), plat::DataSetState::Insert);
    b->Edit_Descricao->setFocus();
    QTest::keyClicks(b->Edit_Descricao, "bradesco");
    QTest::keyClick(b->Edit_Descricao, Qt::Key_F7);
    b->close();
  });
  d->CadastrarBanco1->trigger();
  Cenario::Libera();
  EXPECT_EQ(modais.pending(), 0);
  EXPECT_TRUE(c.chamador->tb_Banco().Locate("DESCRICAO", "BRADESCO"));
  EXPECT_EQ(d->LKP_BANCO->count(), antes + 1);
  // The cheque being typed is still there.
  EXPECT_EQ(c.chamador->Tb_Cheque().State(), plat::DataSetState::Insert);
  // The earlier factory holds a pointer to a connection that ends with this scenario. Registering
  // another one keeps later tests from using it.
  RegistraFormulario("TFrmCadBanco", [] { return new TFrmCadBanco(); });
}

TEST_F(CadCheque2, ProtocoloDoChamadorAbreOsChequesDoRecebimentoEMostraODialogo) {
  Cenario c;
  c.cheque(1, "300", "000001");
  c.db->execute("INSERT INTO CHEQUE (CDCHEQUE, CDRECEBIMENTO, VALOR) VALUES (9, 51, 10)");  // another receipt's
  c.chamador->abre();
  // Closed on purpose: LancaChequesDoPedido() has to open the cheques itself, by the order's
  // receipt key. A count of 1 shows that cheque 9, of receipt 51, was left out.
  c.chamador->Tb_Cheque().Close();
  ModalScript modais;
  modais.then<TFrmCadCheque2>([&](TFrmCadCheque2* d) {
    EXPECT_EQ(Formulario("TFrmCadCheque2"), d);
    EXPECT_EQ(c.chamador->Tb_Cheque().RecordCount(), 1);
    EXPECT_EQ(d->Lb_ValorTotal->text(), "300,00");
    // Ends the modal loop; otherwise LancaChequesDoPedido() would never return.
    d->BT_SAIR->click();
  });
  LancaChequesDoPedido(*c.chamador);
  Cenario::Libera();
  EXPECT_EQ(modais.pending(), 0);
  EXPECT_EQ(Formulario("TFrmCadCheque2"), nullptr);
}

TEST_F(CadCheque2, ChequeIncompletoPostadoPeloChamadorEDescartado) {
  Cenario c;
  c.chamador->abre();
  plat::ClientDataSet& ch = c.chamador->Tb_Cheque();
  ch.Append();
  ch.FieldByName("CDCHEQUE").SetAsInteger(77);
  ch.FieldByName("EMITENTE").SetAsString("SEM BANCO");
  // No dialog exists here, so the rule belongs to the data set. An incomplete cheque is not left
  // in insert state: the row is dropped, with no change pending to be stored later.
  EXPECT_THROW(ch.Post(), plat::Abort);
  EXPECT_EQ(ch.State(), plat::DataSetState::Browse);
  EXPECT_TRUE(ch.IsEmpty());
  EXPECT_EQ(ch.ChangeCount(), 0);
}

TEST_F(CadCheque2, EscFechaComInserirHabilitadoEPerguntaEditando) {
  Cenario c;
  TFrmCadCheque2* d = c.mostra();
  // Escape depends on where the focus is. From the value it only steps back to CB_AVISTA; from
  // CB_AVISTA it asks whether to drop the changes, and No keeps the dialog while Yes cancels the
  // cheque and closes.
  d->EDIT_VALOR->setFocus();
  PressionaTecla(d->EDIT_VALOR, Qt::Key_Escape);  // editing, away from "A VISTA": back one control
  EXPECT_EQ(QApplication::focusWidget(), d->CB_AVISTA);
  {
    ScriptedDialogs caixas;
    caixas.expect(DialogKind::Information, DialogResult::No);
    PressionaTecla(d->CB_AVISTA, Qt::Key_Escape);
    EXPECT_EQ(caixas.last().text,
              "Os dados estão sendo alterados no momento !\rDeseja realmente CANCELAR AS ALTERAÇÕES feitas ?");
  }
  Cenario::Libera();
  ASSERT_FALSE(c.d.isNull());
  ScriptedDialogs caixas;
  caixas.expect(DialogKind::Information, DialogResult::Yes);
  PressionaTecla(d->CB_AVISTA, Qt::Key_Escape);
  Cenario::Libera();
  EXPECT_TRUE(c.d.isNull());
  EXPECT_TRUE(c.chamador->Tb_Cheque().IsEmpty());
  EXPECT_EQ(c.chequesGravados(), 0);
}

// ---- The service order's variant

TEST_F(CadCheque2, OSSemCaixaAbertoInserirFechaEAbreOCaixa) {
  Cenario c;
  c.cheque(1, "300", "000001");
  c.chamador->dia.reset();
  // Gives the main window a connection to the same database. It is closed at the end of the test,
  // before the scenario removes that database.
  principal->DB_Norvane = plat::Connection::attach(c.db.options());
  TFrmCadChequeOS* d = c.mostra<TFrmCadChequeOS>();
  ModalScript modais;
  ScriptedDialogs caixas;
  caixas.expectWarning();
  // The form that opens the cash day may or may not be registered in the running program. If it
  // is, it must appear as a modal window; if not, a second box says that it is unavailable.
  const bool temCaixa = FormularioDisponivel("TFrmAbreCaixa");
  if (temCaixa)
    modais.then([](QWidget* w) { EXPECT_EQ(QString::fromLatin1(w->metaObject()->className()), "TFrmAbreCaixa"); });
  else
    caixas.expectInformation();
  d->BT_INSERIR->click();
  EXPECT_EQ(caixas.shown()[0].text, "Não existe caixa aberto! Abra o caixa antes de lançar um cheque.");
  if (!temCaixa) { EXPECT_EQ(caixas.last().text, TextoFormularioIndisponivel()); }
  Cenario::Libera();
  EXPECT_TRUE(c.d.isNull());
  EXPECT_EQ(modais.pending(), 0);
  // Still the one stored cheque: the refused insert added nothing to the data set.
  EXPECT_EQ(c.chamador->Tb_Cheque().RecordCount(), 1);
  principal->DB_Norvane.close();
}

TEST_F(CadCheque2, OSComSuasDiferencas) {
  Cenario c;
  TFrmCadChequeOS* d = c.mostra<TFrmCadChequeOS>();
  plat::ClientDataSet& ch = c.chamador->Tb_Cheque();
  EXPECT_EQ(d->StatusBar1->panelText(6), "<Ctrl+Del> Apagar Este Cheque");
  EXPECT_EQ(d->Apagarestecheque1->text(), "APAGAR ESTE CHEQUE");
  EXPECT_TRUE(d->Apagarestecheque1->shortcut().isEmpty());
  EXPECT_TRUE(d->EDIT_RECEBIMENTO->isReadOnly());
  // The customer's CPF/CNPJ read by the dialog from the customer's row; no clearing mark on insert.
  ASSERT_EQ(ch.State(), plat::DataSetState::Insert);
  EXPECT_EQ(ch.FieldByName("CPFCNPJEMITENTE").AsString(), "111.444.777-35");
  EXPECT_TRUE(ch.FieldByName("COMPENSADO").IsNull());
  // The bearer follows the issuer in every case.
  ch.FieldByName("PORTADOR").SetAsString("JOSE");
  d->EDIT_EMITENTE->setFocus();
  d->EDIT_PORTADOR->setFocus(Qt::TabFocusReason);
  EXPECT_EQ(ch.FieldByName("PORTADOR").AsString(), "JOAO DA SILVA");
  // Leaving the observation with everything filled offers to save.
  c.preencheBanco();
  d->EDIT_OBSERVACAO->setFocus();
  ScriptedDialogs caixas;
  caixas.expect(DialogKind::Confirmation, DialogResult::Yes);
  // An at-sight cheque has its due date disabled, and a disabled control cannot take the focus, so
  // it is enabled by hand to allow moving backwards out of the observation.
  d->EDIT_VENCIMENTO->setEnabled(true);
  d->EDIT_VENCIMENTO->setFocus(Qt::BacktabFocusReason);
  EXPECT_EQ(caixas.last().text, "Deseja gravar os dados do cheque agora?");
  EXPECT_EQ(c.chequesGravados(), 1);
  // The mark was null during the insert, so it is the saving that sets it to 'N' here, unlike in
  // the sales order's dialog.
  EXPECT_EQ(c.db->scalar("SELECT COMPENSADO FROM CHEQUE WHERE CDRECEBIMENTO = 50").asString(), "N");
  // "&Encerrar" left as it was (off since the insert); the focus to "&Inserir".
  EXPECT_FALSE(d->BT_ENCERRAR->isEnabled());
  EXPECT_EQ(QApplication::focusWidget(), d->BT_INSERIR);
  d->BT_ALTERAR->click();
  EXPECT_EQ(QApplication::focusWidget(), d->EDIT_VALOR);
}
