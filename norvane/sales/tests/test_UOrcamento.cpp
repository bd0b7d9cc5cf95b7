// The quote on a real database, opened from the menu: its tables, the validity lists and searches,
// new / alter / save / cancel / delete, the customer box, payment terms, the lines with both
// calculation versions and the discounts, the typed-product dialog, and two workstations saving
// one quote.
#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTest>
#include <thread>

#include "PedidoDeTeste.h"
#include "norvane/core/U_FabricaFormularios.h"
#include "norvane/core/U_Globais.h"
#include "norvane/core/U_LoginSuperSenha.h"
#include "norvane/core/U_RotinasCadastro.h"
#include "norvane/sales/UImportarCliente.h"
#include "norvane/sales/UOrcamento.h"
#include "norvane/sales/UPainelDocumentos.h"
#include "norvane/sales/UPainelOrcamento.h"
#include "norvane/sales/UPainelPedido.h"
#include "norvane/sales/UPedidoVenda.h"
#include "norvane/sales/UProgresso.h"
#include "norvane/sales/UProdutoNaoCadastrado.h"
#include "platform/db/Connection.h"
#include "platform/db/Transaction.h"
#include "platform/sys/Clock.h"
#include "platform/ui/DBLookupCombo.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/PageControl.h"

using plat::Decimal;
using teste_vendas::TesteDePedido;

namespace {

// Builds an exact decimal from text, so amounts such as 5.50 are compared without passing through
// a binary floating-point value. The text uses a point, while the window's edit boxes are filled
// with a comma, as in "5,50".
Decimal D(const char* t) { return Decimal::fromString(t); }
// Turns a field name into a QString byte by byte as Latin-1, which suits the plain ASCII column
// names used here. Accented text must go through QStringLiteral instead, as the expected messages
// do.
QString F(const char* n) { return QString::fromLatin1(n); }

// Works on a bare test database with no window, so the test below exercises the tables, procedures
// and constraints alone.
class UOrcamentoTabelas : public ::testing::Test {
 public:
  plat::test::TestDatabase db;
};

// Checks what the database itself guarantees the quote window: key procedures that step over keys
// already in use, and lines removed together with their quote.
TEST_F(UOrcamentoTabelas, ChavesEItensSaemComOCabecalho) {
  plat::Connection& c = db.connection();
  // The key comes from a procedure's output, not from an insert. With o1 returned here, the row
  // stored by hand below takes o1 + 1, so the next call has to step over it and give o1 + 2.
  const int o1 = int(c.execute("EXECUTE PROCEDURE INCREMENTA_ORCAMENTO").outputs["CODIGO"].asInt());
  c.execute("INSERT INTO ORCAMENTO (CDORCAMENTO) VALUES (:P)", {{"P", o1 + 1}});
  const int o2 = int(c.execute("EXECUTE PROCEDURE INCREMENTA_ORCAMENTO").outputs["CODIGO"].asInt());
  EXPECT_EQ(o2, o1 + 2);  // a taken key is skipped
  const int i1 = int(c.execute("EXECUTE PROCEDURE INCREMENTA_ITENSORCAMENTO").outputs["CODIGO"].asInt());
  c.execute("INSERT INTO ORCAMENTO (CDORCAMENTO, ORCAMENTO_DE_OS, PLACA, MOTORISTA) VALUES (:P, 'S', 'ABC1234', 'ZE')",
            {{"P", o2}});
  // This line has a service and no product, so the insert also shows that a line may be stored
  // with CDPRODUTO left null.
  c.execute("INSERT INTO ITENSORCAMENTO (CDITEMORCAMENTO, CDORCAMENTO, CDSERVICO, CDTIPO, TIPOESTOQUE) VALUES (:I, :P, 3, 1, 'D')",
            {{"I", i1}, {"P", o2}});
  // Just the header is deleted. The count of zero that follows therefore shows the database
  // removing the line, with no statement of the program doing it.
  c.execute("DELETE FROM ORCAMENTO WHERE CDORCAMENTO = :P", {{"P", o2}});
  EXPECT_EQ(c.scalar("SELECT COUNT(*) FROM ITENSORCAMENTO").asInt(), 0);
  // Looks the column up in Firebird's system catalogue, so the check depends on the schema and not
  // on CONFIGURACAO holding a row.
  EXPECT_FALSE(c.queryOne("SELECT 1 FROM RDB$RELATION_FIELDS WHERE RDB$RELATION_NAME = 'CONFIGURACAO' AND "
                          "TRIM(RDB$FIELD_NAME) = 'VALIDADEORCAMENTO'")
                   ->empty());
}

// ---- The quote window -------------------------------------------------------------------------

class TesteDeOrcamento : public TesteDePedido {
 public:
  // The base set-up comes first because the update below changes employee 1, which has to exist by
  // then; on an absent row it would change nothing and raise no error.
  void SetUp() override {
    TesteDePedido::SetUp();
    Banco().execute("INSERT INTO FUNCAO (CDFUNCAO, FUNCAO, TIPO) VALUES (1, 'VENDEDOR', 'VE')");
    Banco().execute("UPDATE FUNCIONARIO SET CDFUNCAO = 1 WHERE CDFUNC = 1");
    // A new quote is valid for 10 days from the clock's date. The tests run on 14 December 2026,
    // so the expected validity is 24 December 2026.
    Configura("VALIDADEORCAMENTO", "10");
    // Product 1 sells at 10 and product 2 at 5, both with 100 in stock. The totals, the refused
    // price of 8 and the stock left after a conversion are all worked out from these figures.
    InsereProduto(1, "PARAFUSO", "10", "100");
    InsereProduto(2, "PORCA", "5", "100");
  }
  // Takes the windows out of edit before releasing them, because a quote window closed while
  // editing asks a question. One window is deleted here, the one FrmOrcamento() returns; a test
  // that opens several deletes the others itself. The base tear-down comes last, after the window
  // that works on its database is gone.
  void TearDown() override {
    // This loop reaches quote windows that stand on their own. A window held in the MDI area has a
    // parent, so it is not among the top-level widgets and is reached through FrmOrcamento()
    // below.
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* o = qobject_cast<TFrmOrcamento*>(w)) o->Editando = false;
    if (TFrmOrcamento* o = FrmOrcamento()) {
      o->Editando = false;
      delete o;
    }
    TesteDePedido::TearDown();
  }
  // Opens the quote through the main window's menu handler and keeps the window in f for the
  // helpers. A second call opens another window and f moves to it, so a test that needs the
  // earlier one must save its pointer first. The result is null when no window came up, hence the
  // ASSERT_TRUE around the calls.
  TFrmOrcamento* Abre() {
    principal->OrcamentoClick();
    f = FrmOrcamento();
    return f;
  }
  // Stores a quote straight in the tables, past the window. DATA is today less Cd days, so a lower
  // number is a newer quote: number 1 is dated yesterday and number 3 three days ago. Without a
  // reference, NUMREFERENCIA is stored as null and not as empty text.
  void InsereOrcamento(int Cd, const char* Nome, const QDate& Validade, int Func = 1, const char* Referencia = nullptr) {
    Banco().execute(
        "INSERT INTO ORCAMENTO (CDORCAMENTO, DATA, HORA, DATAVALIDADE, NOMECLIENTE, CDFUNC, CDFORMAPAG, VALORTOTAL, "
        "VALORCDESC, DESCONTO, VALORTOTALPRODUTOS, DESCONTOPRODUTOS, QUANTIDADEITENS, TIPOS_DESCONTOS_PC_VL, NUMREFERENCIA) "
        "VALUES (:C, :D, '09:00', :V, :N, :F, 7, 10, 10, 0, 10, 0, 1, 'VV', :R)",
        {{"C", Cd},
         {"D", plat::Clock::Date().addDays(-Cd)},
         {"V", Validade},
         {"N", Nome},
         {"F", Func},
         {"R", Referencia ? plat::Value(Referencia) : plat::Value()}});
    Banco().execute(
        "INSERT INTO ITENSORCAMENTO (CDITEMORCAMENTO, CDORCAMENTO, CDPRODUTO, DESCRICAO, NUMORIGINAL, QUANTIDADE, "
        "VALORUNITARIO, VALORTOTAL, DESCONTO, DESCONTOUNIT, VALORCDESC, VALORUNITARIOCDESC, CADASTRADO, "
        "TENTARDESCONTOMAIOR) VALUES (:I, :C, 1, 'PARAFUSO', 'N1', 1, 10, 10, 0, 0, 10, 10, 'S', 'N')",
        {{"I", 1000 + Cd}, {"C", Cd}});
  }
  // Gives the listed quote numbers in list order, joined by commas, and an empty string for an
  // empty list. It walks the window's own dataset, so the current quote is no longer the one shown
  // before; a check on the shown quote belongs before this call.
  QString Lista() {
    QStringList r;
    for (f->Tb_Orcamento.First(); !f->Tb_Orcamento.Eof(); f->Tb_Orcamento.Next())
      r << f->Tb_Orcamento.FieldByName(F("CDORCAMENTO")).AsString();
    return r.join(',');
  }
  // Queues one product choice together with one handler for the modal picker, so a call provides
  // for one opening of it. The handler leaves the dialog alone, and both must be queued before the
  // picker opens, since the call that opens it does not return until it closes.
  void Escolhe(int produto, const char* preco = "10") {
    Escolhas.push_back({produto, preco, 0});
    modais->then([](QWidget*) {});
  }
  // A registered line through the picker.
  void NovaLinha(int produto, const char* preco = "10", const char* quantidade = nullptr) {
    // The choice is queued first because NovaLinha opens the picker and waits for it.
    Escolhe(produto, preco);
    f->NovaLinhaCadastrada = true;
    f->NovaLinha();
    if (quantidade) {
      f->tb_ItensOrcamento.Edit();
      f->tb_ItensOrcamento.FieldByName(F("QUANTIDADE")).SetAsDecimal(D(quantidade));
      // Writing the field is not the end of an entry in the grid: the handler for leaving the
      // column is run by hand, as the totals are checked after it. In these tests column 2 is the
      // unit price, 3 the quantity and 4 the unit discount.
      f->Grid_RelacaoProdColExit(3);
    }
  }
  // Reads the header as the window holds it, including amounts not yet saved. NoBanco reads what
  // is stored, and the tests compare the two to tell an entry from a write.
  Decimal Cabecalho(const char* c) { return f->Tb_Orcamento.FieldByName(F(c)).AsDecimal(); }
  Decimal NoBanco(const std::string& sql) { return Banco().scalar(sql).asDecimal(); }
  // The window opened last by Abre. It is a plain pointer and is not cleared when the window is
  // destroyed, so tests that wait for a closing keep a QPointer beside it.
  TFrmOrcamento* f = nullptr;
};

class UOrcamentoLista : public TesteDeOrcamento {};

// Quotes 1, 2 and 3 are dated one, two and three days back and are valid until today, yesterday
// and three days ahead. The last day of validity still counts, so the list is 1 then 3.
TEST_F(UOrcamentoLista, ValidadeHojeListadaOntemNaoEBuscasPorParametro) {
  const QDate hoje = plat::Clock::Date();
  InsereOrcamento(1, "ANA", hoje, 1, "77");
  InsereOrcamento(2, "BETO", hoje.addDays(-1));
  InsereOrcamento(3, "D'AVILA", hoje.addDays(3));
  ASSERT_TRUE(Abre());
  EXPECT_EQ(f->caption(), QStringLiteral("Orçamentos - ANA"));  // the quote shown names its customer
  EXPECT_EQ(Lista(), QStringLiteral("1,3"));  // newest DATA first; yesterday's validity is gone
  // Asking for quote 2 by its exact number finds nothing: the search narrows the list of valid
  // quotes and does not bring back an expired one.
  f->BuscaPorNumero(2);
  EXPECT_EQ(Lista(), QString());
  f->BuscaPorNumero(3);
  EXPECT_EQ(Lista(), QStringLiteral("3"));
  // The apostrophe is part of the name searched for. It must reach the query as a value, since
  // pasted into the SQL text it would end the string literal.
  f->BuscaPorCliente(QStringLiteral("D'AV"));
  EXPECT_EQ(Lista(), QStringLiteral("3"));
  f->BuscaPorCliente(QStringLiteral("%"));
  EXPECT_EQ(Lista(), QString());  // the text is a value, the beginning of the name
  f->BuscaPorReferencia(QStringLiteral("77"));
  EXPECT_EQ(Lista(), QStringLiteral("1"));
  // Enter on an empty reference box drops the search and brings back the list of valid quotes.
  f->edit_BuscaReferencia->clear();
  f->edit_BuscaReferenciaKeyPressEnter();
  EXPECT_EQ(Lista(), QStringLiteral("1,3"));
}

// Follows the validity from a new quote to a later alteration. It is worked out once, when the
// quote is started, and a cancelled quote leaves no row behind.
TEST_F(UOrcamentoLista, ValidadeDefinidaUmaVezECancelarNaoGrava) {
  ASSERT_TRUE(Abre());
  f->AdicionarClick();
  const int primeiro = int(f->Tb_Orcamento.FieldByName(F("CDORCAMENTO")).AsInteger());
  EXPECT_EQ(f->Tb_Orcamento.FieldByName(F("DATAVALIDADE")).AsDate(), plat::Clock::Date().addDays(10));
  EXPECT_EQ(f->Tb_Orcamento.FieldByName(F("TIPOS_DESCONTOS_PC_VL")).AsString(), QStringLiteral("VV"));
  EXPECT_EQ(f->Tb_Orcamento.FieldByName(F("CDFORMAPAG")).AsInteger(), 7);  // the first on-account form
  EXPECT_EQ(f->EDIT_VENDEDOR->text(), QStringLiteral("VENDEDOR UM"));
  f->CancelarClick();
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM ORCAMENTO"), 0);
  f->AdicionarClick();
  // The cancelled quote had already taken its number, and that number is not handed out again, so
  // gaps in the numbering are normal.
  EXPECT_GT(f->Tb_Orcamento.FieldByName(F("CDORCAMENTO")).AsInteger(), primeiro);
  NovaLinha(1);
  ASSERT_TRUE(f->GravarClick());
  const int numero = int(f->Tb_Orcamento.FieldByName(F("CDORCAMENTO")).AsInteger());
  // Altered five days later: the validity stays.
  plat::Clock::set(plat::Clock::Date().addDays(5), QTime(10, 0));
  f->BuscaPorNumero(numero);
  f->AlterarClick();
  ASSERT_TRUE(f->GravarClick());
  // The quote was started on 14 December and altered on the 19th. Keeping the first validity gives
  // the 24th, while working it out again on saving would give the 29th.
  EXPECT_EQ(Banco().scalar("SELECT DATAVALIDADE FROM ORCAMENTO WHERE CDORCAMENTO = :P", {{"P", numero}}).asDate(),
            QDate(2026, 12, 24));
}

class UOrcamentoGravacao : public TesteDeOrcamento {};

// A customer typed by hand is stored as a name with a null code. The header is summed from the
// lines: 3 x 10 + 2 x 5 = 40.
TEST_F(UOrcamentoGravacao, ClienteDigitadoGravaNomeSemCodigoECabecalhoSomado) {
  ASSERT_TRUE(Abre());
  f->AdicionarClick();
  f->EDIT_CLIENTE->setText(QStringLiteral("JOSE DIGITADO"));
  NovaLinha(1, "10", "3");
  NovaLinha(2, "5", "2");
  Banco().execute("UPDATE PRODUTO SET PESOBRUTO = 2, PESOLIQ = 1 WHERE CDPRODUTO = 1");
  EXPECT_EQ(Cabecalho("VALORTOTAL"), D("40"));
  ASSERT_TRUE(f->GravarClick());
  EXPECT_FALSE(f->Editando);
  const int n = int(f->Tb_Orcamento.FieldByName(F("CDORCAMENTO")).AsInteger());
  const auto r = Banco().queryOne(
      "SELECT CDCLIENTE, NOMECLIENTE, VALORTOTAL, VALORCDESC, VALORTOTALPRODUTOS, QUANTIDADEITENS, CDFUNC FROM ORCAMENTO "
      "WHERE CDORCAMENTO = :P",
      {{"P", n}});
  ASSERT_TRUE(r);
  EXPECT_TRUE((*r)[0].isNull());
  EXPECT_EQ((*r)[1].asString(), QStringLiteral("JOSE DIGITADO"));
  EXPECT_EQ((*r)[2].asDecimal(), D("40"));
  EXPECT_EQ((*r)[3].asDecimal(), D("40"));
  EXPECT_EQ((*r)[4].asDecimal(), D("40"));
  // Counts lines and not units: the two lines hold five units between them, and the header stores
  // 2.
  EXPECT_EQ((*r)[5].asInt(), 2);
  EXPECT_EQ((*r)[6].asInt(), 1);
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM ITENSORCAMENTO WHERE CADASTRADO = 'S' AND ESTOQUEDISPONIVEL IS NOT NULL"), 2);
}

// Walks through the reasons for refusing a save. Each step puts back the field the step before had
// cleared, so a refusal has a single cause, and the window stays in edit with its entries in
// between.
TEST_F(UOrcamentoGravacao, CamposObrigatoriosRecusamSemGravar) {
  ASSERT_TRUE(Abre());
  const QString aviso = QStringLiteral("Preencha os campos! (Itens do Orçamento, Forma de Pagamento ou Vendedor)");
  // No line.
  f->AdicionarClick();
  dialogos->expectWarning();
  EXPECT_FALSE(f->GravarClick());
  EXPECT_EQ(dialogos->last().text, aviso);
  EXPECT_TRUE(f->Editando);
  // No payment form.
  NovaLinha(1);
  f->Tb_Orcamento.Edit();
  f->Tb_Orcamento.FieldByName(F("CDFORMAPAG")).Clear();
  dialogos->expectWarning();
  EXPECT_FALSE(f->GravarClick());
  // No salesman.
  f->Tb_Orcamento.Edit();
  f->Tb_Orcamento.FieldByName(F("CDFORMAPAG")).SetAsInteger(7);
  f->Tb_Orcamento.FieldByName(F("CDFUNC")).Clear();
  dialogos->expectWarning();
  EXPECT_FALSE(f->GravarClick());
  // An invalid general discount refuses the save once.
  f->Tb_Orcamento.Edit();
  f->Tb_Orcamento.FieldByName(F("CDFUNC")).SetAsInteger(1);
  // The flag is set directly, in place of typing a discount that is refused. GravarClick clears it
  // while refusing, which is why the same call succeeds right after with nothing else changed.
  f->DescontoInvalido = true;
  dialogos->expectWarning();
  EXPECT_FALSE(f->GravarClick());
  // Counted between the refused save and the accepted one, so it shows that none of the four
  // refusals wrote a header.
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM ORCAMENTO"), 0);
  EXPECT_TRUE(f->GravarClick());
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM ORCAMENTO"), 1);
}

// A line deleted in the window is held back in the dataset: cancelling returns it, and saving
// removes it from the table. Deleting the whole quote, by contrast, acts at once after the
// question.
TEST_F(UOrcamentoGravacao, DeletarLevaOsItensECancelarDevolveItemApagado) {
  InsereOrcamento(1, "ANA", plat::Clock::Date());
  // The second line gets key 2001, clear of the 1001 given by InsereOrcamento. It is the line
  // removed on one path and restored on the other.
  Banco().execute(
      "INSERT INTO ITENSORCAMENTO (CDITEMORCAMENTO, CDORCAMENTO, CDPRODUTO, DESCRICAO, QUANTIDADE, VALORUNITARIO, "
      "VALORTOTAL, DESCONTO, VALORCDESC, CADASTRADO) VALUES (2001, 1, 2, 'PORCA', 1, 5, 5, 0, 5, 'S')");
  ASSERT_TRUE(Abre());
  f->AlterarClick();
  ASSERT_EQ(f->tb_ItensOrcamento.RecordCount(), 2);
  // The answer is queued before ApagaItem because the question is asked inside that call.
  dialogos->answer(plat::DialogResult::Yes);
  f->ApagaItem();
  EXPECT_EQ(f->tb_ItensOrcamento.RecordCount(), 1);
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM ITENSORCAMENTO WHERE CDORCAMENTO = 1"), 2);  // nothing written yet
  f->CancelarClick();
  EXPECT_EQ(f->tb_ItensOrcamento.RecordCount(), 2);
  // Deleted and saved: gone from the table.
  f->AlterarClick();
  dialogos->answer(plat::DialogResult::Yes);
  f->ApagaItem();
  // The same deletion as before, now ended by a save: two stored lines become one.
  ASSERT_TRUE(f->GravarClick());
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM ITENSORCAMENTO WHERE CDORCAMENTO = 1"), 1);
  // The quote deleted: its lines go with it.
  dialogos->expect(plat::DialogKind::Confirmation, plat::DialogResult::Yes);
  f->DeletarClick();
  EXPECT_EQ(dialogos->last().text, QStringLiteral("Deseja realmente deletar este orçamento?"));
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM ORCAMENTO"), 0);
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM ITENSORCAMENTO"), 0);
  // With the list empty there is nothing to confirm, so the button reports an error and the
  // question is not asked.
  dialogos->expectError();
  f->DeletarClick();
  EXPECT_EQ(dialogos->last().text, QStringLiteral("O Banco de Dados está vazio !!!"));
}

// Two connections change quote 1: this window edits a line while the other one changes the header.
// The save made last must not overwrite the first, and the user must not lose what was typed.
TEST_F(UOrcamentoGravacao, DuasEstacoesAlterandoOMesmoOrcamento) {
  InsereOrcamento(1, "ANA", plat::Clock::Date());
  ASSERT_TRUE(Abre());
  f->AlterarClick();
  f->tb_ItensOrcamento.Edit();
  f->tb_ItensOrcamento.FieldByName(F("QUANTIDADE")).SetAsDecimal(D("4"));
  f->Grid_RelacaoProdColExit(3);
  // Another workstation changes the same quote meanwhile.
  plat::Connection outra = plat::Connection::attach(banco->options());
  // Changes the header after this window has read it with a total of 10, so the values the window
  // started from no longer match the stored row.
  outra.execute("UPDATE ORCAMENTO SET VALORTOTAL = 99, VALORCDESC = 99 WHERE CDORCAMENTO = 1");
  dialogos->expectWarning();
  EXPECT_FALSE(f->GravarClick());
  EXPECT_TRUE(dialogos->last().text.startsWith(MensagemFalhaGravacao));
  EXPECT_TRUE(f->Editando);
  EXPECT_EQ(f->tb_ItensOrcamento.FieldByName(F("QUANTIDADE")).AsDecimal(), D("4"));  // the entry kept
  // The conflict is in the header, yet the line is not written either: the stored quantity is
  // still 1 while the window shows 4. Header and lines are saved together or not at all.
  EXPECT_EQ(NoBanco("SELECT QUANTIDADE FROM ITENSORCAMENTO WHERE CDITEMORCAMENTO = 1001"), D("1"));
  EXPECT_EQ(NoBanco("SELECT VALORTOTAL FROM ORCAMENTO WHERE CDORCAMENTO = 1"), D("99"));
}

class UOrcamentoPagamento : public TesteDeOrcamento {};

// The letters in a payment form's TIPO decide how the terms box behaves. The steps share one quote
// and their order matters, since the "DX" step expects the term left by the step before it.
TEST_F(UOrcamentoPagamento, PrazosPelasLetrasDaForma) {
  Banco().execute("INSERT INTO FORMAPAG (CDFORMAPAG, NUMERO, DESCRICAO, TIPO) VALUES (8, 8, 'CHEQUE', 'X')");
  Banco().execute("INSERT INTO FORMAPAG (CDFORMAPAG, NUMERO, DESCRICAO, TIPO) VALUES (9, 9, 'MISTA', 'DX')");
  Banco().execute("DELETE FROM PRAZOSPGTO");  // this test's own terms in place of the seeded ones
  Banco().execute("INSERT INTO PRAZOSPGTO (CDPRAZO, DESCRICAO, VALORMIN, QUANTPARCELAS, DIAS) VALUES (1, 'A FATURAR', 0, 1, 30)");
  Banco().execute("INSERT INTO PRAZOSPGTO (CDPRAZO, DESCRICAO, VALORMIN, QUANTPARCELAS, DIAS) VALUES (2, '30/60', 20, 2, 30)");
  Banco().execute("INSERT INTO PRAZOSPGTO (CDPRAZO, DESCRICAO, VALORMIN, QUANTPARCELAS, DIAS) VALUES (3, '30/60/90', 500, 3, 30)");
  ASSERT_TRUE(Abre());
  f->AdicionarClick();
  NovaLinha(1, "10", "3");  // amount to pay 30
  // Does what a choice in the form list does: sets the field, runs the close-up handler and
  // returns the resulting term. A cleared term reads as 0.
  auto forma = [&](int cd) {
    f->Tb_Orcamento.Edit();
    f->Tb_Orcamento.FieldByName(F("CDFORMAPAG")).SetAsInteger(cd);
    f->edit_formapagCloseUp();
    return f->Tb_Orcamento.FieldByName(F("CDPRAZO")).AsInteger();
  };
  EXPECT_EQ(forma(7), 1);  // 'N': the 'A FATURAR' terms, box disabled
  EXPECT_FALSE(f->EDIT_PRAZO->isEnabled());
  EXPECT_EQ(forma(8), 2);  // 'X': only the terms the amount reaches
  // The amount is 30. Terms 2 start at 20 and are offered, terms 3 start at 500 and are not. Terms
  // 1 start at 0 but are the 'A FATURAR' terms, kept out of this list, so one record remains.
  EXPECT_EQ(f->TB_PrazoPgto.RecordCount(), 1);
  EXPECT_TRUE(f->EDIT_PRAZO->isEnabled());
  EXPECT_EQ(forma(9), 2);  // "DX": free, nothing changed
  EXPECT_TRUE(f->EDIT_PRAZO->isEnabled());
  EXPECT_EQ(forma(1), 0);  // 'D': cleared
  EXPECT_FALSE(f->EDIT_PRAZO->isEnabled());
}

class UOrcamentoDescontos : public TesteDeOrcamento {};

// A master user gives a discount below the product's minimum price. From then on the acceptance is
// stored in the line: it holds when another user recomputes the quote, and it locks the customer.
TEST_F(UOrcamentoDescontos, AdministradorAceitaDescontoETravaOCliente) {
  Configura("VERSAO_CALCULA_PRODUTO", "2");
  Banco().execute("UPDATE PRODUTO SET PRECOMINIMO = 9, PRECOMINIMOHBL = 'S' WHERE CDPRODUTO = 1");
  InsereCliente(5, "MARIA");
  UsuarioMaster = QStringLiteral("S");
  ASSERT_TRUE(Abre());
  f->AdicionarClick();
  NovaLinha(1, "10", "1");
  f->tb_ItensOrcamento.Edit();
  // The price is 10 and the enabled minimum is 9, so 3 off brings the unit to 7, below what the
  // product allows. The 'S' set in TENTARDESCONTOMAIOR next asks for the larger discount in spite
  // of that.
  f->tb_ItensOrcamento.FieldByName(F("DESCONTOUNIT")).SetAsDecimal(D("3"));
  f->tb_ItensOrcamento.FieldByName(F("TENTARDESCONTOMAIOR")).SetAsString(QStringLiteral("S"));
  f->Grid_RelacaoProdColExit(4);
  EXPECT_EQ(f->tb_ItensOrcamento.FieldByName(F("VALORCDESC")).AsDecimal(), D("7"));
  EXPECT_EQ(f->tb_ItensOrcamento.FieldByName(F("ACEITODESCONTOMAIOR")).AsString(), QStringLiteral("S"));
  ASSERT_TRUE(f->GravarClick());
  // Another user: the customer cannot change, the discount columns are closed.
  UsuarioMaster = QStringLiteral("N");
  f->AlterarClick();
  EXPECT_TRUE(f->Grid_RelacaoProd->model()->flags(f->Grid_RelacaoProd->model()->index(0, 4)) != Qt::NoItemFlags);
  f->EDIT_CLIENTE->setText(QStringLiteral("MARIA"));
  dialogos->expectWarning();
  EXPECT_FALSE(f->EDIT_CLIENTEChange());
  EXPECT_EQ(dialogos->last().text,
            QStringLiteral("O cliente não pode ser alterado porque o orçamento já foi alterado pelo administrador."));
  // The refused change puts back the customer the quote had. This quote was saved without one, so
  // the box goes back to empty and does not keep the typed name.
  EXPECT_EQ(f->EDIT_CLIENTE->text(), QString());
  // The line keeps the accepted discount when computed by this user.
  f->RecalculaTotais();
  // Recomputed for an ordinary user, the line stays at 7 although the minimum is 9, because the
  // recalculation respects the acceptance already stored in it.
  EXPECT_EQ(f->tb_ItensOrcamento.FieldByName(F("VALORCDESC")).AsDecimal(), D("7"));
}

// The quote is worth 100. The limit of 5 % gives 5 and the allowance adds 0.50, so 5.50 is the
// highest general discount accepted and 5.60 is refused.
TEST_F(UOrcamentoDescontos, DescontoGeralLimitesEPergunta) {
  Configura("LIMITE_PORCENT_DESC_CLI_NAO", "5");
  Configura("VALOR_ACERTINHO_MENOS", "0.5");
  ASSERT_TRUE(Abre());
  f->AdicionarClick();
  NovaLinha(1, "10", "10");  // 100
  // Above 5 % + the allowance: refused and the next save refused once.
  f->EDIT_DESCONTO->setText(QStringLiteral("5,60"));
  dialogos->expectWarning();
  f->EDIT_DESCONTOExit();
  EXPECT_EQ(dialogos->last().text, QStringLiteral("Desconto acima do permitido!"));
  EXPECT_EQ(Cabecalho("DESCONTO"), Decimal());
  // Besides the warning, a refused discount leaves this flag set, and the flag makes the next save
  // fail once.
  EXPECT_TRUE(f->DescontoInvalido);
  // Within the allowance: accepted, and Enter asks whether to save now.
  f->EDIT_DESCONTO->setText(QStringLiteral("5,50"));
  dialogos->expect(plat::DialogKind::Confirmation, plat::DialogResult::No);
  f->EDIT_DESCONTOKeyPressEnter();
  EXPECT_EQ(dialogos->last().text, QStringLiteral("Deseja gravar o orçamento agora?"));
  EXPECT_EQ(Cabecalho("DESCONTO"), D("5.50"));
  EXPECT_EQ(Cabecalho("VALORCDESC"), D("94.50"));
  // The percentage box: 101 refused even after a grant.
  LiberadoSuperSenha = true;
  // The handlers are run in the order of real use: entering the box, typing, then leaving it. The
  // value is judged on leaving.
  f->EDIT_PORCENTAGEMEnter();
  f->EDIT_PORCENTAGEM->setText(QStringLiteral("101"));
  dialogos->expectWarning();
  f->EDIT_PORCENTAGEMExit();
  EXPECT_EQ(f->EDIT_PORCENTAGEM->text(), QStringLiteral("0"));
  // A refused percentage does not keep the earlier discount: the 5.50 accepted above is gone and
  // the header is back to zero.
  EXPECT_EQ(Cabecalho("DESCONTO"), Decimal());
  f->EDIT_PORCENTAGEMEnter();
  f->EDIT_PORCENTAGEM->setText(QStringLiteral("20"));
  f->EDIT_PORCENTAGEMExit();
  // 20 % of 100 is 20, well over the 5 % limit. It passes because of the grant set above, which
  // lifts the limit but not the ceiling that stopped 101 %.
  EXPECT_EQ(Cabecalho("DESCONTO"), D("20"));
  // The grant is a global variable, so it is withdrawn here; left on, it would lift the discount
  // limit in tests run later in the same process.
  LiberadoSuperSenha = false;
}

// Covers a line for a product that is not registered, filled in a modal dialog. The handler is
// queued first and runs while InsereProdutoNaoCadastrado is waiting for the dialog.
TEST_F(UOrcamentoDescontos, LinhaDigitadaPeloDialogo) {
  ASSERT_TRUE(Abre());
  f->AdicionarClick();
  // "OK" with a discount equal to the total: refused, the discount back to 0; then saved.
  modais->then([](QWidget* w) {
    auto* d = qobject_cast<TFrmProdutoNaoCadastrado*>(w);
    ASSERT_TRUE(d);
    // The dialog edits the current row of the quote's own lines dataset, so the test types by
    // setting the fields there.
    auto& l = FrmOrcamento()->tb_ItensOrcamento;
    l.FieldByName(F("DESCRICAO")).SetAsString(QStringLiteral("PECA AVULSA"));
    l.FieldByName(F("VALORUNITARIO")).SetAsDecimal(D("2.50"));
    l.FieldByName(F("QUANTIDADE")).SetAsDecimal(D("0.5"));
    // 0.5 x 2.50 makes a total of 1.25, and the discount is the same 1.25. It is refused because a
    // discount has to stay below the total, not merely equal it.
    l.FieldByName(F("DESCONTO")).SetAsDecimal(D("1.25"));
    d->OKClick();
    EXPECT_EQ(l.FieldByName(F("DESCONTO")).AsDecimal(), Decimal());
    // The first OK left the dialog open with the discount at 0, so pressing it again accepts the
    // line at its full 1.25.
    d->OKClick();
  });
  dialogos->expectWarning();
  f->InsereProdutoNaoCadastrado();
  EXPECT_EQ(dialogos->last().text, QStringLiteral("O desconto não pode ser maior ou igual ao valor do serviço!"));
  ASSERT_EQ(f->tb_ItensOrcamento.RecordCount(), 1);
  EXPECT_EQ(f->tb_ItensOrcamento.FieldByName(F("CADASTRADO")).AsString(), QStringLiteral("N"));
  EXPECT_EQ(f->tb_ItensOrcamento.FieldByName(F("VALORTOTAL")).AsDecimal(), D("1.25"));
  EXPECT_EQ(f->tb_ItensOrcamento.FieldByName(F("VALORCDESC")).AsDecimal(), D("1.25"));
  EXPECT_EQ(Cabecalho("VALORTOTAL"), D("1.25"));
  // "Sair" leaves the quote without a new line.
  modais->then([](QWidget* w) { qobject_cast<TFrmProdutoNaoCadastrado*>(w)->SairClick(); });
  f->InsereProdutoNaoCadastrado();
  // Leaving by "Sair" discards the row begun for the dialog, so the count is still the one line
  // accepted before.
  EXPECT_EQ(f->tb_ItensOrcamento.RecordCount(), 1);
  ASSERT_TRUE(f->GravarClick());
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM ITENSORCAMENTO WHERE CDPRODUTO IS NULL AND CADASTRADO = 'N'"), 1);
}

// Each rejected entry goes back to the last accepted value, not to zero or blank, so the next step
// starts from a valid line of 2 units at 10.
TEST_F(UOrcamentoDescontos, ColunasDaGradeQuantidadeEPreco) {
  // Lets the user edit the unit price. The registered price remains the floor for an ordinary
  // user, so 8 is turned down against 10.
  Configura("PRECO_ITEMPV_LIBERADO", "S");
  ASSERT_TRUE(Abre());
  f->AdicionarClick();
  NovaLinha(1, "10", "2");
  // A quantity of 0 comes back to the last accepted one.
  f->tb_ItensOrcamento.Edit();
  f->tb_ItensOrcamento.FieldByName(F("QUANTIDADE")).SetAsDecimal(Decimal());
  dialogos->expectWarning();
  f->Grid_RelacaoProdColExit(3);
  EXPECT_EQ(dialogos->last().text, QStringLiteral("A quantidade não pode ser menor ou igual a zero!"));
  EXPECT_EQ(f->tb_ItensOrcamento.FieldByName(F("QUANTIDADE")).AsDecimal(), D("2"));
  // A price below the registered one, for a user who is not a master user.
  f->tb_ItensOrcamento.Edit();
  f->tb_ItensOrcamento.FieldByName(F("VALORUNITARIO")).SetAsDecimal(D("8"));
  dialogos->expectWarning();
  f->Grid_RelacaoProdColExit(2);
  EXPECT_EQ(dialogos->last().text,
            QStringLiteral("O preço deste produto não pode ser menor que o preço de venda cadastrado!"));
  EXPECT_EQ(f->tb_ItensOrcamento.FieldByName(F("VALORUNITARIO")).AsDecimal(), D("10"));
  // A quote may ask for more than the stock.
  f->tb_ItensOrcamento.Edit();
  f->tb_ItensOrcamento.FieldByName(F("QUANTIDADE")).SetAsDecimal(D("500"));
  f->Grid_RelacaoProdColExit(3);
  // The stock is 100 and the line asks for 500, giving 500 x 10 = 5000 with no warning. Stock is
  // weighed when the quote becomes an order.
  EXPECT_EQ(Cabecalho("VALORTOTAL"), D("5000"));
}

TEST_F(UOrcamentoDescontos, MenuAbreUmaJanelaPorChamada) {
  ASSERT_TRUE(Abre());
  TFrmOrcamento* primeira = f;
  ASSERT_TRUE(Abre());
  EXPECT_NE(primeira, f);
  EXPECT_TRUE(FormularioDisponivel(QStringLiteral("TFrmOrcamento")));
  // Two windows are open and the tear-down deletes one of them, so the first is taken out of edit
  // and deleted here.
  primeira->Editando = false;
  delete primeira;
}

// ---- The conversion into a sales order ----------------------------------------------------------

class UOrcamentoConversao : public TesteDeOrcamento {
 public:
  // Sets up the three stock cases for lines of 5 units: product 1 has 100 and is enough, product 2
  // has 3 and falls short, product 3 has none.
  void SetUp() override {
    TesteDeOrcamento::SetUp();
    Banco().execute("UPDATE PRODUTO SET ESTOQUEPREVISTO = 3 WHERE CDPRODUTO = 2");
    InsereProduto(3, "ARRUELA", "2", "0");
  }
  // A stored quote of a typed customer with a line of each kind (the product codes given, 0 a
  // typed line), each of quantity 5 at 10.
  void Orcamento(std::initializer_list<int> Produtos, const char* Cliente = "CLIENTE DE BALCAO") {
    // Stores quote 50 with a header that agrees with its lines, each being 5 x 10 = 50: for {1, 2,
    // 3, 0} the total is 200 and the item count 4.
    Banco().execute(
        "INSERT INTO ORCAMENTO (CDORCAMENTO, DATA, HORA, DATAVALIDADE, NOMECLIENTE, CDFUNC, CDFORMAPAG, VALORTOTAL, "
        "VALORCDESC, DESCONTO, VALORTOTALPRODUTOS, DESCONTOPRODUTOS, QUANTIDADEITENS, TIPOS_DESCONTOS_PC_VL) "
        "VALUES (50, :D, '09:00', :D, :N, 1, 7, :T, :T, 0, :T, 0, :Q, 'VV')",
        {{"D", plat::Clock::Date()}, {"N", Cliente}, {"T", Decimal(50 * int(Produtos.size()))}, {"Q", int(Produtos.size())}});
    int i = 0;
    for (int p : Produtos) {
      ++i;
      // Code 0 becomes a line with a null product, CADASTRADO 'N' and the description AVULSO. It
      // still gets the number N0, which shows up in the conversion's list.
      Banco().execute(
          "INSERT INTO ITENSORCAMENTO (CDITEMORCAMENTO, CDORCAMENTO, CDPRODUTO, DESCRICAO, NUMORIGINAL, QUANTIDADE, "
          "VALORUNITARIO, VALORTOTAL, DESCONTO, DESCONTOUNIT, VALORCDESC, VALORUNITARIOCDESC, CADASTRADO, "
          "TENTARDESCONTOMAIOR, PESOUNITARIOBRUTO, PESOUNITARIOLIQ) VALUES (:I, 50, :P, :DS, :NO, 5, 10, 50, 0, 0, 50, 10, "
          ":C, 'N', 1, 1)",
          {{"I", 500 + i},
           {"P", p ? plat::Value(p) : plat::Value()},
           {"DS", p ? QStringLiteral("PRODUTO %1").arg(p) : QStringLiteral("AVULSO")},
           {"NO", QStringLiteral("N%1").arg(p)},
           {"C", p ? "S" : "N"}});
    }
  }
  // Brings quote 50 into edit, the state the conversion starts from here. The progress positions
  // are read and dropped at the end, before the conversion whose positions a test may compare.
  void AbreParaConverter() {
    ASSERT_TRUE(Abre());
    f->BuscaPorNumero(50);
    f->AlterarClick();
    ASSERT_TRUE(f->Editando);
    PosicoesDoProgresso();
  }
};

// Converts one line of each kind. Product 1 goes whole with 5 units, product 2 is cut to the 3 in
// stock, and product 3 and the typed line are left out, so the order gets two of the four lines.
TEST_F(UOrcamentoConversao, LinhasDigitadaCurtaEAcabadaLidasDeVolta) {
  Orcamento({1, 2, 3, 0});
  AbreParaConverter();
  QPointer<TFrmOrcamento> janela = f;
  // Two dialogs come up inside the one click, and they are queued in that order: the question
  // before converting, then the warning listing what did not go through.
  dialogos->expect(plat::DialogKind::Confirmation, plat::DialogResult::Yes);
  dialogos->expectWarning();
  f->bt_GerarPedidoClick();
  const QString lista = dialogos->last().text;
  EXPECT_TRUE(lista.startsWith(QStringLiteral("Os seguintes produtos não puderam ser transferidos corretamente:\r\r")));
  // The reason is padded to 16 characters so that the columns line up, as the next two entries
  // show, and the entries end in a bare carriage return. Changing the spacing breaks these
  // comparisons.
  EXPECT_TRUE(lista.contains(QStringLiteral("» Insuficiente    N2   PRODUTO 2\r")));
  EXPECT_TRUE(lista.contains(QStringLiteral("» Acabado         N3   PRODUTO 3\r")));
  EXPECT_TRUE(lista.contains(QStringLiteral("» Não Cadastrado  N0   AVULSO\r")));
  // The order: open from a quote, the typed customer's name kept, the lines it really got.
  const auto p = Banco().queryOne(
      "SELECT CDPEDIDOVENDA, EFETIVADO, CDCLIENTE, NOMECLIENTE, QUANTIDADEITENS, VALORTOTAL, VALORCDESC, "
      "VALORTOTALPRODUTOS, DATA, CDFORMAPAGDITO FROM PEDIDOVENDA");
  ASSERT_TRUE(p);
  EXPECT_EQ((*p)[1].asString(), QStringLiteral("O"));
  EXPECT_TRUE((*p)[2].isNull());
  EXPECT_EQ((*p)[3].asString(), QStringLiteral("CLIENTE DE BALCAO"));
  EXPECT_EQ((*p)[4].asInt(), 2);
  EXPECT_EQ((*p)[5].asDecimal(), D("80"));  // 50 + the cut line's 3 x 10
  EXPECT_EQ((*p)[6].asDecimal(), D("80"));
  EXPECT_EQ((*p)[7].asDecimal(), D("80"));
  EXPECT_EQ((*p)[8].asDate(), QDate(2026, 12, 14));  // the open cash day
  EXPECT_EQ((*p)[9].asInt(), 7);
  // Joins product and quantity in key order, so one comparison covers which lines were stored, how
  // much of each and in what sequence.
  EXPECT_EQ(Banco().scalar("SELECT LIST(CDPRODUTO || ':' || CAST(QUANTIDADE AS INTEGER), ',') FROM "
                           "(SELECT CDPRODUTO, QUANTIDADE FROM ITENSPEDIDOVENDA ORDER BY CDITEMPEDIDOVENDA)")
                .asString(),
            QStringLiteral("1:5,2:3"));
  EXPECT_EQ(Estoque(1), D("95"));
  EXPECT_EQ(Estoque(2), Decimal());
  EXPECT_EQ(Estoque(3), Decimal());
  // The history row of the move, with the order's number, and the context cleared.
  const auto h = Banco().queryOne("SELECT TIPO, QUANTIDADEPREVISTO, NUMDOCUMENTO FROM HISTORICOPRODUTO1 WHERE CDPRODUTO = 1");
  ASSERT_TRUE(h);
  EXPECT_EQ((*h)[0].asString(), QStringLiteral("PEDIDO"));
  EXPECT_EQ((*h)[1].asDecimal(), D("-5"));
  // The history row carries the order's own number, so the number has to be known before the stock
  // is moved.
  EXPECT_EQ((*h)[2].asString(), (*p)[0].asString());
  EXPECT_TRUE(Banco().scalar("SELECT TIPO_ULTIMA_MOVIMENTACAO FROM PRODUTO WHERE CDPRODUTO = 1").isNull());
  // The quote is gone with its lines.
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM ORCAMENTO"), 0);
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM ITENSORCAMENTO"), 0);
  // The order window in edit, accepting the quote's prices; the user's rights unchanged.
  TFrmPedidoVenda* pedido = FrmPedidoVenda();
  ASSERT_TRUE(pedido);
  EXPECT_TRUE(pedido->OrigemOrcamento);
  EXPECT_TRUE(pedido->Editando);
  EXPECT_EQ(pedido->Tb_PedidoVenda.FieldByName(F("CDPEDIDOVENDA")).AsValue().asInt(), (*p)[0].asInt());
  // The order window takes the quote's prices through OrigemOrcamento, and not by raising the user
  // to master, which would outlast the conversion.
  EXPECT_NE(UsuarioMaster, QStringLiteral("S"));
  // The exact sequence is compared, with 4 appearing twice, so a progress step added to or removed
  // from the conversion changes this list.
  EXPECT_EQ(PosicoesDoProgresso(), (std::vector<int>{1, 2, 3, 4, 4, 5, 6, 7, 8}));
  // The quote window goes away through pending events, so these are run before the QPointer is
  // expected to be null.
  teste_vendas::Processa();
  EXPECT_TRUE(janela.isNull());  // the quote window closed
}

// Makes the conversion fail at its last write. By then the order, its lines, the stock and the
// history have been written, so the test shows that the whole unit is undone.
TEST_F(UOrcamentoConversao, FalhaDepoisDasLinhasNaoGuardaNada) {
  Orcamento({1, 2});
  // The quote's deletion, the last statement of the unit, refused by the database.
  Banco().executeRaw("CREATE EXCEPTION E_TESTE_ORCAMENTO 'orçamento preso'");
  // Raises the exception whenever a quote is deleted, while the other tables accept their writes
  // as usual.
  Banco().executeRaw(
      "CREATE TRIGGER T_TESTE_ORCAMENTO FOR ORCAMENTO BEFORE DELETE AS BEGIN EXCEPTION E_TESTE_ORCAMENTO; END");
  AbreParaConverter();
  dialogos->expect(plat::DialogKind::Confirmation, plat::DialogResult::Yes);
  dialogos->expectWarning();
  f->bt_GerarPedidoClick();
  EXPECT_TRUE(dialogos->last().text.startsWith(MensagemFalhaGravacao));
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM PEDIDOVENDA"), 0);
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM ITENSPEDIDOVENDA"), 0);
  EXPECT_EQ(Estoque(1), D("100"));
  // Product 2 had been taken down from 3 to 0 within the failed unit, so finding 3 again shows
  // that the stock move was undone with the rest.
  EXPECT_EQ(Estoque(2), D("3"));
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM HISTORICOPRODUTO1"), 0);
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM ITENSORCAMENTO WHERE CDORCAMENTO = 50"), 2);
  teste_vendas::Processa();
  EXPECT_EQ(FrmPedidoVenda(), nullptr);  // the order window closed
  ASSERT_TRUE(FrmOrcamento());
  EXPECT_TRUE(FrmOrcamento()->Editando);  // the quote back in edit
}

// Product 3 has no stock and the other line is typed, so nothing can go into an order. The user
// sees the list of reasons, no empty order is created, and the quote and its lines stay.
TEST_F(UOrcamentoConversao, NenhumaLinhaTransferivelNaoEscreveNada) {
  Orcamento({3, 0});
  AbreParaConverter();
  dialogos->expect(plat::DialogKind::Confirmation, plat::DialogResult::Yes);
  dialogos->expectWarning();
  f->bt_GerarPedidoClick();
  EXPECT_TRUE(dialogos->last().text.contains(QStringLiteral("» Acabado")));
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM PEDIDOVENDA"), 0);
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM ORCAMENTO"), 1);
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM ITENSORCAMENTO"), 2);
}

// A suspended customer is stopped by a password dialog while USABLOQ_SUPERSENHA is on. Closing
// that dialog without a password counts as a refusal and leaves the quote in edit.
TEST_F(UOrcamentoConversao, PerguntaRecusadaVoltaAEdicaoEClienteSuspensoSemTrava) {
  Orcamento({1});
  InsereCliente(9, "SUSPENSA", "SUSPENSO");
  Banco().execute("UPDATE ORCAMENTO SET CDCLIENTE = 9, NOMECLIENTE = 'SUSPENSA'");
  AbreParaConverter();
  // The gate is on: refused, nothing written and the focus in the customer box.
  modais->then([](QWidget* w) { w->close(); });
  f->bt_GerarPedidoClick();
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM PEDIDOVENDA"), 0);
  EXPECT_TRUE(f->Editando);
  // The gate off: the customer passes with no gate and no question.
  Configura("USABLOQ_SUPERSENHA", "N");
  // No answer is queued for this second attempt: with the gate off, the conversion runs through
  // for the same customer without opening a dialog.
  f->bt_GerarPedidoClick();
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM PEDIDOVENDA WHERE CDCLIENTE = 9 AND NOMECLIENTE = 'SUSPENSA'"), 1);
}

// Two workstations want the same 3 units of product 2. The one that has to wait must work with the
// stock as the other left it, not with the figure from before the wait.
TEST_F(UOrcamentoConversao, DuasEstacoesNaoLevamAsUltimasUnidades) {
  Orcamento({2});
  Banco().execute("UPDATE ITENSORCAMENTO SET QUANTIDADE = 3, VALORTOTAL = 30, VALORCDESC = 30");
  AbreParaConverter();
  // Another workstation takes the 3 units and stores its move while this one waits for the row.
  plat::Connection outra = plat::Connection::attach(banco->options());
  // The scope keeps the other workstation's update uncommitted, so the row of product 2 stays
  // locked and the conversion has to wait for it.
  auto unidade = std::make_unique<plat::TransactionScope>(outra);
  outra.execute("UPDATE PRODUTO SET ESTOQUEPREVISTO = ESTOQUEPREVISTO - 3 WHERE CDPRODUTO = 2");
  // The commit comes from a second thread because the click below blocks this one while it waits
  // for the row. The 400 ms give the conversion time to get there first.
  std::thread grava([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    unidade->commit();
  });
  dialogos->expect(plat::DialogKind::Confirmation, plat::DialogResult::Yes);
  dialogos->expectWarning();
  f->bt_GerarPedidoClick();
  // The thread uses the scope through a reference, so it is joined before the scope is destroyed
  // on the next line.
  grava.join();
  unidade.reset();
  EXPECT_TRUE(dialogos->last().text.contains(QStringLiteral("» Acabado")));
  // The other workstation took 3 - 3 = 0, so the line counts as sold out and nothing more is
  // subtracted; using the earlier figure would have ended at -3.
  EXPECT_EQ(Estoque(2), Decimal());  // never below zero
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM PEDIDOVENDA"), 0);
}

// ---- Printing from the window ---------------------------------------------------------------------

class UOrcamentoImpressao : public TesteDeOrcamento {};

// The same click has three outcomes, decided by settings: text in the preview, text straight to
// the printer, or a page layout. Documents are captured in Textos and Layouts, so the counts show
// which route was taken.
TEST_F(UOrcamentoImpressao, TextoComClienteDigitadoELayoutPelaConfiguracao) {
  ASSERT_TRUE(Abre());
  f->AdicionarClick();
  f->EDIT_CLIENTE->setText(QStringLiteral("CLIENTE AVULSO"));
  NovaLinha(1, "10", "2");
  ASSERT_TRUE(f->GravarClick());
  f->ImprimirClick();
  ASSERT_EQ(Textos.size(), 1u);
  EXPECT_EQ(Textos[0].Saida, TSaidaImpressao::Previa);
  EXPECT_TRUE(Textos[0].Documento.plainText().contains(QStringLiteral("CLIENTE: CLIENTE AVULSO")));
  EXPECT_TRUE(Textos[0].Documento.plainText().contains(QStringLiteral("PARAFUSO")));
  // The switch of the preview; then the page layout of ink-jet printers.
  Banco().execute("UPDATE CONFIGUSA SET VER = 'N' WHERE NOMECAMPO = 'Visualiza_Impressao_Orcamento'");
  // The main window holds this table open with the rows it has already read. Closing and opening
  // it again makes the updated setting visible to the next print.
  principal->tb_configusa.Close();
  principal->tb_configusa.Open();
  f->ImprimirClick();
  ASSERT_EQ(Textos.size(), 2u);
  EXPECT_EQ(Textos[1].Saida, TSaidaImpressao::Impressora);
  Configura("IMP_ORCAMENTO_JATOTINTA", "S");
  f->ImprimirClick();
  ASSERT_EQ(Layouts.size(), 1u);
  EXPECT_EQ(Layouts[0].Legenda, QStringLiteral("Impressão de Orçamento"));
}

// ---- Panels of open orders and quotes -------------------------------------------------------------

TEST(UPainelDocumentosGeometria, AlturaLarguraERolagem) {
  // Twenty buttons need 35 x 20 + 34 = 734 in height, more than the 510 granted, so the panel
  // scrolls and is 280 wide instead of 260. The left edge leaves a margin of 9: 1000 - 280 - 9 =
  // 711.
  TGeometriaPainel g = GeometriaPainel(20, 1000, 600, 0);
  EXPECT_EQ(g.Altura, 510);
  EXPECT_EQ(g.Largura, 280);
  EXPECT_TRUE(g.Rola);
  EXPECT_EQ(g.Necessaria, 734);
  EXPECT_EQ(g.Esquerda, 1000 - 280 - 9);
  // Three buttons need 35 x 3 + 34 = 139, which fits, so there is no scrolling. The last argument
  // moves the panel further left, here by 100, giving 1000 - 260 - 9 - 100 = 631.
  g = GeometriaPainel(3, 1000, 600, 100);
  EXPECT_EQ(g.Altura, 139);
  EXPECT_EQ(g.Largura, 260);
  EXPECT_FALSE(g.Rola);
  EXPECT_EQ(g.Esquerda, 1000 - 260 - 9 - 100);
  // Without a customer name the caption is the bare number, with no dash. A name is cut at 25
  // characters, and the number in front can be read back from the caption.
  EXPECT_EQ(LegendaBotaoDocumento(7, QString()), QStringLiteral("7"));
  EXPECT_EQ(LegendaBotaoDocumento(7, QStringLiteral("NOME DE CLIENTE COM QUARENTA CARACTERES..")),
            QStringLiteral("7 - NOME DE CLIENTE COM QUARE"));
  EXPECT_EQ(NumeroDoBotao(QStringLiteral("123 - ANA")), 123);
}

class UPainelOrcamento : public TesteDeOrcamento {};

// The limit counts buttons and not documents: 5 means the new-quote button and four quotes. The
// list also leaves out expired quotes and, for an ordinary user, those of other salesmen.
TEST_F(UPainelOrcamento, LimiteVendedorEValidadeNosBotoes) {
  Configura("LIMITE_BOTOES_PN_PEDIDO_OS", "5");
  const QDate hoje = plat::Clock::Date();
  for (int i = 1; i <= 8; ++i) InsereOrcamento(i, i == 2 ? "" : "CLIENTE COM NOME BEM COMPRIDO PARA CORTAR", hoje);
  InsereOrcamento(9, "VENCIDO", hoje.addDays(-1));
  InsereOrcamento(10, "DE OUTRO", hoje, 2);
  UsuarioMaster = QStringLiteral("N");
  principal->Orcamentos_em_AbertoClick();
  auto* p = Formulario<TFrmPainelOrcamento>(QStringLiteral("TFrmPainelOrcamento"));
  ASSERT_TRUE(p);
  EXPECT_EQ(p->caption(), QStringLiteral("Orçamentos em Aberto"));
  p->FormActivate();
  p->FormActivate();  // a second layout replaces the first
  ASSERT_EQ(p->Botoes.size(), 5u);
  EXPECT_EQ(p->Botoes[0]->text(), QStringLiteral("Criar Novo Orçamento"));
  EXPECT_EQ(p->Botoes[1]->text(), QStringLiteral("1 - CLIENTE COM NOME BEM COMP"));
  EXPECT_EQ(p->Botoes[2]->text(), QStringLiteral("2"));
  EXPECT_EQ(p->Botoes[4]->text().left(1), QStringLiteral("4"));
  // The layout ran twice, so counting the child buttons shows that the first set was really
  // removed and does not lie under the second.
  EXPECT_EQ(p->Area->findChildren<QPushButton*>().size(), 5);
  // Buttons stand 35 apart from a top of 10: the first is at y 10 and the fifth at 35 x 4 + 10 =
  // 150.
  for (int n = 1; n <= 5; ++n)
    EXPECT_EQ(p->Botoes[std::size_t(n - 1)]->geometry(), QRect(10, 35 * (n - 1) + 10, 233, 25));
  EXPECT_EQ(p->Geometria.Altura, 35 * 5 + 34);
  EXPECT_TRUE(PainelOrcamentoAtivo);
  // A master user sees every quote (the limit still holds).
  UsuarioMaster = QStringLiteral("S");
  Configura("LIMITE_BOTOES_PN_PEDIDO_OS", "600");  // beyond the table: 500
  p->FormActivate();
  // The new-quote button plus quotes 1 to 8 and 10 make ten. Being a master user adds the other
  // salesman's quote, but the expired number 9 still stays out.
  EXPECT_EQ(p->Botoes.size(), 10u);
  EXPECT_EQ(p->Botoes.back()->text().left(3), QStringLiteral("10 "));
  UsuarioMaster = QString();
}

// A panel button either opens its quote in edit or brings back the window already showing it; the
// new-quote button opens a separate window.
TEST_F(UPainelOrcamento, BotaoAbreOOrcamentoETrazAJanelaParaFrente) {
  Configura("LIMITE_BOTOES_PN_PEDIDO_OS", "20");
  InsereOrcamento(4, "ANA", plat::Clock::Date());
  principal->Orcamentos_em_AbertoClick();
  auto* p = Formulario<TFrmPainelOrcamento>(QStringLiteral("TFrmPainelOrcamento"));
  ASSERT_TRUE(p);
  p->FormActivate();
  ASSERT_EQ(p->Botoes.size(), 2u);
  p->AbreDocumentoDoBotao(p->Botoes[1]);
  TFrmOrcamento* o = FrmOrcamento();
  ASSERT_TRUE(o);
  EXPECT_TRUE(o->Editando);
  EXPECT_EQ(o->Tb_Orcamento.FieldByName(F("CDORCAMENTO")).AsInteger(), 4);
  EXPECT_FALSE(o->PageControl1->isTabVisible(o->PageControl1->indexOf(o->TabSheet_Consulta)));
  EXPECT_EQ(o->PageControl1->tabText(o->PageControl1->indexOf(o->TabSheet_Manutencao)), QStringLiteral("Orçamentos    "));
  // This number and NovoOrcamentoPainel further down are globals, so both are checked to be at
  // rest after the window has opened and do not outlive the click.
  EXPECT_EQ(PainelOrcamentoAberto, 0);
  // Minimised, then clicked again: the same window comes back.
  auto* frame = qobject_cast<QMdiSubWindow*>(o->parentWidget());
  ASSERT_TRUE(frame);
  frame->showMinimized();
  p->AbreDocumentoDoBotao(p->Botoes[1]);
  EXPECT_EQ(FrmOrcamento(), o);
  EXPECT_FALSE(frame->isMinimized());
  // The new-quote button starts a new quote in a window of its own.
  p->CriaNovoDocumento();
  ASSERT_TRUE(FrmOrcamento());
  EXPECT_NE(FrmOrcamento(), o);
  EXPECT_TRUE(FrmOrcamento()->Editando);
  EXPECT_FALSE(NovoOrcamentoPainel);
  // Two quote windows are open in edit by now. Both are released here, since the tear-down deletes
  // just one.
  FrmOrcamento()->Editando = false;
  delete FrmOrcamento();
  o->Editando = false;
  delete o;
}

// The order panel lists the highest number first: with room for four documents it shows 8, 7, 6
// and 5. Order 9 has EFETIVADO 'S' and is left out although its number is higher.
TEST_F(UPainelOrcamento, PainelDePedidosLimiteEMenu) {
  Configura("LIMITE_BOTOES_PN_PEDIDO_OS", "5");
  for (int i = 1; i <= 8; ++i)
    Banco().execute("INSERT INTO PEDIDOVENDA (CDPEDIDOVENDA, EFETIVADO, CDFUNC, NOMECLIENTE) VALUES (:P, 'N', 1, :N)",
                    {{"P", i}, {"N", i == 8 ? QString() : QStringLiteral("CLIENTE %1").arg(i)}});
  Banco().execute("INSERT INTO PEDIDOVENDA (CDPEDIDOVENDA, EFETIVADO, CDFUNC) VALUES (9, 'S', 1)");
  principal->resize(1200, 800);
  principal->show();
  principal->Pre_Vendas_em_AbertoClick();
  auto* p = Formulario<TFrmPainelPedido>(QStringLiteral("TFrmPainelPedido"));
  ASSERT_TRUE(p);
  EXPECT_EQ(p->caption(), QStringLiteral("Pedidos em Aberto"));
  p->FormActivate();
  ASSERT_EQ(p->Botoes.size(), 5u);
  EXPECT_EQ(p->Botoes[0]->text(), QStringLiteral("Criar Nova Pré-Venda"));
  EXPECT_EQ(p->Botoes[1]->text(), QStringLiteral("8"));
  EXPECT_EQ(p->Botoes[4]->text(), QStringLiteral("5 - CLIENTE 5"));
  EXPECT_TRUE(PainelPedidoAtivo);
  // Both panels side by side: the quote panel stands left of the orders'.
  principal->Orcamentos_em_AbertoClick();
  auto* q = Formulario<TFrmPainelOrcamento>(QStringLiteral("TFrmPainelOrcamento"));
  ASSERT_TRUE(q);
  q->FormActivate();
  // Inside the MDI area the form sits in a frame, and the frame has the position on screen. The
  // form itself is the fallback when it has no parent.
  QWidget* jp = p->parentWidget() ? p->parentWidget() : p;
  QWidget* jq = q->parentWidget() ? q->parentWidget() : q;
  EXPECT_EQ(jq->x() + jq->width(), jp->x());
  p->close();
  teste_vendas::Processa();
  EXPECT_FALSE(PainelPedidoAtivo);
  EXPECT_EQ(Formulario(QStringLiteral("TFrmPainelPedido")), nullptr);
}

// The panels' keys on the main window, as the clerk presses them: the panel shows inside the area
// for windows at the right edge, at the size of its buttons, with the focus on its first button;
// the open document's button is listed inside it, and Esc closes the panel.
TEST_F(UPainelOrcamento, TeclaDoPainelMostraONaTelaComOFocoEEscFecha) {
  Configura("LIMITE_BOTOES_PN_PEDIDO_OS", "20");
  Banco().execute("INSERT INTO PEDIDOVENDA (CDPEDIDOVENDA, EFETIVADO, CDFUNC, NOMECLIENTE) VALUES (7, 'N', 1, 'ANA')");
  InsereOrcamento(4, "ANA", plat::Clock::Date());
  principal->resize(1366, 768);
  principal->show();
  principal->activateWindow();
  // Focus is checked further on, and Qt gives a widget the focus when its window is active, so the
  // test waits for the activation first.
  ASSERT_TRUE(QTest::qWaitForWindowActive(principal.get()));
  struct Caso {
    Qt::Key Tecla;
    const char* Classe;
    int Documento;
  };
  for (const Caso& c : {Caso{Qt::Key_F1, "TFrmPainelPedido", 7}, Caso{Qt::Key_F3, "TFrmPainelOrcamento", 4}}) {
    SCOPED_TRACE(c.Classe);
    QTest::keyClick(principal.get(), c.Tecla);
    teste_vendas::Processa();
    // Both panels are handled through their common base class, which lets one loop body serve F1
    // and F3.
    auto* p = qobject_cast<TFrmPainelDocumentos*>(Formulario(QString::fromLatin1(c.Classe)));
    ASSERT_TRUE(p);
    auto* frame = qobject_cast<QMdiSubWindow*>(p->parentWidget());
    ASSERT_TRUE(frame);
    ASSERT_TRUE(frame->isVisible() && !frame->isMinimized());
    // Frames are placed relative to the viewport of the MDI area, so its rectangle can be compared
    // with the frame's geometry directly.
    const QRect area = principal->AreaJanelas()->viewport()->rect();
    EXPECT_TRUE(area.contains(frame->geometry()))
        << frame->x() << "," << frame->y() << " " << frame->width() << "x" << frame->height() << " in " << area.width();
    EXPECT_EQ(p->size(), QSize(p->Geometria.Largura, p->Geometria.Altura));
    EXPECT_EQ(principal->AreaJanelas()->activeSubWindow(), frame);
    ASSERT_EQ(p->Botoes.size(), 2u);
    EXPECT_EQ(QApplication::focusWidget(), p->Botoes.front());
    EXPECT_EQ(NumeroDoBotao(p->Botoes[1]->text()), c.Documento);
    EXPECT_TRUE(p->Botoes[1]->isVisible());
    // The button lies inside nested widgets, so its corner is mapped to the panel first. Being
    // visible is not enough: the whole button must fall within the panel and not be cut at the
    // edge.
    EXPECT_TRUE(QRect(QPoint(0, 0), p->size()).contains(QRect(p->Botoes[1]->mapTo(p, QPoint(0, 0)), p->Botoes[1]->size())));
    // Esc is sent to the focused button, as from the keyboard, and has to reach the panel from
    // there. The panel must be gone before the loop opens the next one.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    teste_vendas::Processa();
    EXPECT_EQ(Formulario(QString::fromLatin1(c.Classe)), nullptr);
  }
}

TEST_F(UPainelOrcamento, SemLimiteConfiguradoOPainelListaOsPedidosEmAberto) {
  // Sets a real null, which is not the same as zero: an unset limit falls back to a default and
  // lists the open orders, while -3 leaves just the new-order button.
  principal->DB_Norvane.execute("UPDATE CONFIGURACAO SET LIMITE_BOTOES_PN_PEDIDO_OS = NULL");
  for (int i = 1; i <= 3; ++i)
    Banco().execute("INSERT INTO PEDIDOVENDA (CDPEDIDOVENDA, EFETIVADO, CDFUNC, NOMECLIENTE) VALUES (:P, 'N', 1, :N)",
                    {{"P", i}, {"N", QStringLiteral("CLIENTE %1").arg(i)}});
  Banco().execute("INSERT INTO PEDIDOVENDA (CDPEDIDOVENDA, EFETIVADO, CDFUNC) VALUES (4, 'S', 1)");
  principal->resize(1200, 800);
  principal->show();
  principal->Pre_Vendas_em_AbertoClick();
  auto* p = Formulario<TFrmPainelPedido>(QStringLiteral("TFrmPainelPedido"));
  ASSERT_TRUE(p);
  p->FormActivate();
  // The new-order button and one button for each open pre-sale; the closed one stays out.
  ASSERT_EQ(p->Botoes.size(), 4u);
  EXPECT_EQ(p->Botoes[0]->text(), QStringLiteral("Criar Nova Pré-Venda"));
  EXPECT_EQ(p->Botoes[1]->text(), QStringLiteral("3 - CLIENTE 3"));
  EXPECT_EQ(p->Botoes[3]->text(), QStringLiteral("1 - CLIENTE 1"));
  // A limit of zero, or below, still leaves the new-order button.
  Configura("LIMITE_BOTOES_PN_PEDIDO_OS", "-3");
  p->FormActivate();
  ASSERT_EQ(p->Botoes.size(), 1u);
  EXPECT_EQ(p->Botoes[0]->text(), QStringLiteral("Criar Nova Pré-Venda"));
  // With nothing to read a setting from, the function returns its second argument as the limit.
  EXPECT_EQ(LimiteBotoesPainel(nullptr, 500), 500);
  p->close();
  teste_vendas::Processa();
}

class UOrcamentoCliente : public TesteDeOrcamento {};

// Choosing a registered customer applies the discount class to lines entered earlier. The class
// gives 10 %, so 2 x 100 = 200 becomes 180 with a discount of 20.
TEST_F(UOrcamentoCliente, ClienteEscolhidoRecalculaAsLinhasPelaClasse) {
  Configura("VERSAO_CALCULA_PRODUTO", "2");
  Configura("PERMITE_DESCONTO_CLIENTE_CAD", "S");
  Banco().execute("INSERT INTO DESCONTO (CDDESCONTO, TXDESCONTO) VALUES (1, 10)");
  InsereCliente(5, "MARIA CLASSE");
  Banco().execute("UPDATE CLIENTE SET DESCONTOHBL = 'S', CDDESCONTO = 1 WHERE CDCLIENTE = 5");
  // The class discount has switches at several levels: the configuration, the customer and the
  // product. All three are turned on here, along with the class itself.
  Banco().execute("UPDATE PRODUTO SET DESCONTOCLIENTEHBL = 'S' WHERE CDPRODUTO = 1");
  ASSERT_TRUE(Abre());
  f->AdicionarClick();
  NovaLinha(1, "100", "2");
  EXPECT_EQ(f->tb_ItensOrcamento.FieldByName(F("VALORCDESC")).AsDecimal(), D("200"));
  // Enter with a new name opens the picker; the chosen customer's class applies to every line.
  f->EDIT_CLIENTE->setText(QStringLiteral("MARIA"));
  modais->then([](QWidget* w) { static_cast<TFrmImportarCliente*>(w)->OkClick(); });
  f->EDIT_CLIENTEKeyPressEnter();
  EXPECT_EQ(f->ClienteEscolhido, 5);
  EXPECT_EQ(f->EDIT_CLIENTE->text(), QStringLiteral("MARIA CLASSE"));
  EXPECT_EQ(f->caption(), QStringLiteral("Orçamentos - MARIA CLASSE"));
  EXPECT_EQ(f->tb_ItensOrcamento.FieldByName(F("DESCONTO")).AsDecimal(), D("20"));
  EXPECT_EQ(f->tb_ItensOrcamento.FieldByName(F("VALORCDESC")).AsDecimal(), D("180"));
  // The header's VALORTOTAL is already net of the line discounts, while VALORTOTALPRODUTOS keeps
  // the gross 200. The general discount, zero here, is a separate amount.
  EXPECT_EQ(Cabecalho("VALORTOTAL"), D("180"));
  EXPECT_EQ(Cabecalho("VALORTOTALPRODUTOS"), D("200"));
  // The reference box is stored; the save asked from the discount box.
  f->EDIT_REFERENCIA->setText(QStringLiteral("4321"));
  f->EDIT_DESCONTO->setText(QStringLiteral("0"));
  dialogos->expect(plat::DialogKind::Confirmation, plat::DialogResult::Yes);
  // Answering Yes to the question saves the quote from within this key handler, without a call to
  // GravarClick in the test.
  f->EDIT_DESCONTOKeyPressEnter();
  EXPECT_FALSE(f->Editando);
  const auto r = Banco().queryOne("SELECT CDCLIENTE, NOMECLIENTE, NUMREFERENCIA, VALORCDESC FROM ORCAMENTO");
  ASSERT_TRUE(r);
  EXPECT_EQ((*r)[0].asInt(), 5);
  EXPECT_EQ((*r)[1].asString(), QStringLiteral("MARIA CLASSE"));
  EXPECT_EQ((*r)[2].asString(), QStringLiteral("4321"));
  EXPECT_EQ((*r)[3].asDecimal(), D("180"));
  f->BuscaPorReferencia(QStringLiteral("4321"));
  EXPECT_EQ(f->Tb_Orcamento.RecordCount(), 1);
}

// Closing a window in edit asks first. No keeps it open and still editing; Yes closes it and drops
// the unsaved quote, so no row is left in the table.
TEST_F(UOrcamentoCliente, FecharEmEdicaoPerguntaENaoFicaAberto) {
  ASSERT_TRUE(Abre());
  f->AdicionarClick();
  NovaLinha(1);
  QPointer<TFrmOrcamento> janela = f;
  dialogos->expect(plat::DialogKind::Confirmation, plat::DialogResult::No);
  f->close();
  EXPECT_TRUE(janela);
  EXPECT_TRUE(f->Editando);
  dialogos->expect(plat::DialogKind::Confirmation, plat::DialogResult::Yes);
  f->close();
  teste_vendas::Processa();
  EXPECT_TRUE(janela.isNull());
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM ORCAMENTO"), 0);
}


// ---- Export, keys and the lines grid's pop-up ---------------------------------------------------

class UOrcamentoExportacaoETeclas : public TesteDeOrcamento {};

// The texts for the sheet must describe the quote shown. Quote 1 belongs to salesman 2 and a
// registered customer, while the last edit was a typed quote by salesman 1, so values left over
// from that edit would show up here.
TEST_F(UOrcamentoExportacaoETeclas, TextosDaPlanilhaComClienteVendedorEPesosDoOrcamentoMostrado) {
  Banco().execute("UPDATE EMPRESA SET NOMEFANTASIA = 'LOJA NORTE', TELEFONE = '3333-4444'");
  // The update above changes nothing when EMPRESA is empty, so a row is inserted in that case and
  // the company's name and telephone are there either way.
  if (Conta("SELECT COUNT(*) FROM EMPRESA") == 0)
    Banco().execute("INSERT INTO EMPRESA (CDEMPRESA, NOMEFANTASIA, TELEFONE) VALUES (1, 'LOJA NORTE', '3333-4444')");
  Banco().execute("INSERT INTO FUNCIONARIO (CDFUNC, CDFUNCAO, NOME) VALUES (2, 1, 'VENDEDOR DOIS')");
  InsereCliente(5, "MARIA CLIENTE");
  Banco().execute("UPDATE CLIENTE SET CPF_CNPJ = '12345678909', ENDERECO = 'RUA A 10', BAIRRO = 'CENTRO', "
                  "CIDADE = 'PATOS', ESTADO = 'PB' WHERE CDCLIENTE = 5");
  Banco().execute("UPDATE PRODUTO SET PESOBRUTO = 2, PESOLIQ = 1.5 WHERE CDPRODUTO = 1");
  // Quote 1 by salesman 2 for the registered customer; quote 2 typed by salesman 1 (the last edit).
  InsereOrcamento(1, "MARIA CLIENTE", plat::Clock::Date().addDays(5), 2);
  Banco().execute("UPDATE ORCAMENTO SET CDCLIENTE = 5, PESOTOTALBRUTO = 2, PESOTOTALLIQ = 1.5 WHERE CDORCAMENTO = 1");
  ASSERT_TRUE(Abre());
  f->AdicionarClick();
  f->EDIT_CLIENTE->setText(QStringLiteral("JOSE DIGITADO"));
  NovaLinha(2, "5", "2");
  ASSERT_TRUE(f->GravarClick());
  ASSERT_TRUE(f->Tb_Orcamento.Locate(F("CDORCAMENTO"), 1));
  // The scroll handler is run by hand after the move, so the window's data for the shown quote is
  // brought up to date before the texts are read.
  f->Tb_OrcamentoAfterScroll();
  // The heading and the totals separate their parts with 42 blanks, so this width is part of the
  // expected text.
  const QString b42(42, QLatin1Char(' '));
  const auto t = f->TextosExportacao();
  EXPECT_EQ(t.Titulo, QStringLiteral("LOJA NORTE         -         3333-4444"));
  EXPECT_EQ(t.Cabecalho, (QStringList{QStringLiteral("Orçamento: 1") + b42 + QStringLiteral("Data: ") +
                                          plat::Clock::Date().toString(QStringLiteral("dd/MM/yyyy")) + b42 +
                                          QStringLiteral("Vendedor: VENDEDOR DOIS"),
                                      QString(), QStringLiteral("Cliente: MARIA CLIENTE"),
                                      QStringLiteral("CPF/CNPJ: 12345678909"), QStringLiteral("Endereço: RUA A 10 - CENTRO"),
                                      QStringLiteral("Cidade/UF: PATOS-PB")}));
  // The footer has a fixed eight lines. The sixth holds the weights of the quote, or just "Obs:"
  // when it has none, as the second quote shows.
  ASSERT_EQ(t.Rodape.size(), 8);
  EXPECT_EQ(t.Rodape[0], QStringLiteral("Subtotal: 10,00") + b42 + QStringLiteral("Desconto: 0,00") + b42 +
                             QStringLiteral("Total a Pagar: 10,00"));
  EXPECT_EQ(t.Rodape[5], QStringLiteral("Peso Total Bruto: 2,00Kg,      Peso Total Liq.: 1,50Kg."));
  EXPECT_EQ(t.Rodape[7], QStringLiteral("LOJA NORTE   3333-4444   -    Agradecemos a preferencia!"));
  // The typed quote: no customer data, "Obs:" without weights.
  ASSERT_TRUE(f->Tb_Orcamento.Locate(F("NOMECLIENTE"), QStringLiteral("JOSE DIGITADO")));
  f->Tb_OrcamentoAfterScroll();
  const auto d = f->TextosExportacao();
  EXPECT_TRUE(d.Cabecalho[0].endsWith(QStringLiteral("Vendedor: VENDEDOR UM")));
  EXPECT_EQ(d.Cabecalho[3], QStringLiteral("CPF/CNPJ: "));
  EXPECT_EQ(d.Rodape[5], QStringLiteral("Obs:"));
}

// Function keys follow the state of the window's buttons, so a key whose button is off does
// nothing. The steps lead from browsing to editing and back, each starting from the state the one
// before it left.
TEST_F(UOrcamentoExportacaoETeclas, TeclasDeFuncaoSoQuandoSeuBotaoValeEEscFechaPelaCaixaDoCliente) {
  InsereOrcamento(1, "ANA", plat::Clock::Date());
  ASSERT_TRUE(Abre());
  QPointer<TFrmOrcamento> janela = f;
  // Browsing: F7 saves nothing, F4 starts a quote; editing: F4 does nothing more, F8 cancels.
  QTest::keyClick(f->edit_Numero, Qt::Key_F7);
  EXPECT_FALSE(f->Editando);
  QTest::keyClick(f->edit_Numero, Qt::Key_F4);
  ASSERT_TRUE(f->Editando);
  EXPECT_EQ(f->PageControl1->activePage(), f->TabSheet_Manutencao);
  const int novo = int(f->Tb_Orcamento.FieldByName(F("CDORCAMENTO")).AsInteger());
  QTest::keyClick(f->EDIT_CLIENTE, Qt::Key_F4);
  // A second F4 while editing would otherwise start another quote and take a new number; the
  // unchanged number shows the key was ignored.
  EXPECT_EQ(f->Tb_Orcamento.FieldByName(F("CDORCAMENTO")).AsInteger(), novo);
  QTest::keyClick(f->EDIT_CLIENTE, Qt::Key_F8);
  EXPECT_FALSE(f->Editando);
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM ORCAMENTO"), 1);
  // F5 alters the quote shown; Ctrl+Enter goes to the lines grid and from it to the validity date.
  QTest::keyClick(f->EDIT_CLIENTE, Qt::Key_F5);
  ASSERT_TRUE(f->Editando);
  f->EDIT_CLIENTE->setFocus();
  QTest::keyClick(f->EDIT_CLIENTE, Qt::Key_Return, Qt::ControlModifier);
  EXPECT_TRUE(f->Grid_RelacaoProd->hasFocusInGrid());
  // The key goes to whatever widget holds the focus at this point, since the grid may have given
  // it to a widget inside itself; hasFocusInGrid covers both cases.
  QTest::keyClick(f->window()->focusWidget(), Qt::Key_Return, Qt::ControlModifier);
  EXPECT_FALSE(f->Grid_RelacaoProd->hasFocusInGrid());
  QTest::keyClick(f->EDIT_CLIENTE, Qt::Key_F8);
  ASSERT_FALSE(f->Editando);
  // F6 asks before deleting; No keeps the quote.
  dialogos->expect(plat::DialogKind::Confirmation, plat::DialogResult::No);
  QTest::keyClick(f->EDIT_CLIENTE, Qt::Key_F6);
  EXPECT_EQ(dialogos->last().text, QStringLiteral("Deseja realmente deletar este orçamento?"));
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM ORCAMENTO"), 1);
  // Esc in the customer box closes the window.
  QTest::keyClick(f->EDIT_CLIENTE, Qt::Key_Escape);
  teste_vendas::Processa();
  EXPECT_TRUE(janela.isNull());
  // The window has been destroyed, so the plain pointer is cleared and nothing can reach it
  // afterwards.
  f = nullptr;
}

// The pop-up handler sets its items by where the focus is, so it is run once with the focus in the
// customer box and again with it in the grid.
TEST_F(UOrcamentoExportacaoETeclas, MenuDaGradeApagaComPerguntaEInsereLinhaDigitada) {
  ASSERT_TRUE(Abre());
  f->AdicionarClick();
  // Outside the grid: nothing to delete, no typed-line item.
  f->EDIT_CLIENTE->setFocus();
  f->PopupMenuItensPopup();
  EXPECT_FALSE(f->ApagarEsteItem->isEnabled());
  EXPECT_FALSE(f->InserirProdutoNaoCadastrado->isVisible());
  NovaLinha(1, "10", "2");
  NovaLinha(2, "5", "1");
  EXPECT_EQ(Cabecalho("VALORTOTAL"), D("25"));
  f->Grid_RelacaoProd->setFocus();
  f->PopupMenuItensPopup();
  EXPECT_TRUE(f->ApagarEsteItem->isEnabled());
  EXPECT_TRUE(f->InserirProdutoNaoCadastrado->isVisible());
  // "Apagar este item" asks; Yes takes the current line and its value from the totals.
  dialogos->expect(plat::DialogKind::Confirmation, plat::DialogResult::Yes);
  f->ApagarEsteItem->trigger();
  EXPECT_EQ(dialogos->last().text, QStringLiteral("Deseja realmente deletar este produto?"));
  EXPECT_EQ(f->tb_ItensOrcamento.RecordCount(), 1);
  // The current line is the one added last, 1 x 5, so removing it takes the total from 25 to 20.
  EXPECT_EQ(Cabecalho("VALORTOTAL"), D("20"));
  // "Inserir Produto não Cadastrado" opens the typed-product dialog for a new line.
  bool dialogo = false;
  // The handler captures by reference, which is valid because it runs inside the trigger call
  // below, while the flag is still in scope. It leaves by "Sair" so that the modal dialog ends and
  // the trigger returns.
  modais->then([&](QWidget* w) {
    dialogo = qobject_cast<TFrmProdutoNaoCadastrado*>(w) != nullptr;
    if (dialogo) static_cast<TFrmProdutoNaoCadastrado*>(w)->SairClick();
  });
  f->InserirProdutoNaoCadastrado->trigger();
  EXPECT_TRUE(dialogo);
  EXPECT_EQ(f->tb_ItensOrcamento.RecordCount(), 1);
}

}  // namespace
