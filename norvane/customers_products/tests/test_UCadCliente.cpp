// The customer register driven offscreen over a real database, as a child window of the main
// window: the defaults of a new customer, the required fields, the CPF/CNPJ rules and their
// messages, the one-transaction save of the customer with its lists (a refusal stores nothing),
// the one-transaction delete with the dependants and fingerprints, the search, and two
// workstations adding customers at once.
#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QPrintPreviewDialog>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include "platform/ui/RequiredFields.h"

#include "norvane/core/tests/CadastroDeTeste.h"

#include "norvane/core/U_Globais.h"
#include "norvane/core/U_Principal.h"
#include "norvane/core/U_FabricaFormularios.h"
#include "norvane/customers_products/UCadCliente.h"
#include "norvane/customers_products/UImportarClienteFantasia.h"
#include "norvane/customers_products/UInsereEndENVIO.h"
#include "norvane/customers_products/UInsereEndNF.h"
#include "norvane/customers_products/UInsereFone.h"
#include "norvane/customers_products/UInserePrazo.h"
#include "norvane/customers_products/UInsereReferencia.h"
#include "norvane/customers_products/UInsereReferenciaBancaria.h"
#include "norvane/customers_products/UInsereSocio.h"
#include "norvane/core/USplash.h"
#include "platform/print/PrinterSetupDialog.h"
#include "platform/print/TextDocument.h"
#include "platform/print/TextPrintJob.h"
#include "platform/ui/Form.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/testing/ModalScript.h"
#include "platform/db/testing/TestDatabase.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBNavigator.h"
#include "platform/ui/DBLookupCombo.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/Panel.h"
#include "platform/ui/testing/ScriptedDialogs.h"

using plat::DialogKind;
using plat::DialogResult;
using plat::test::ModalScript;
using plat::test::ScriptedDialogs;

namespace {

// Both documents carry correct check digits. For the CPF the weighted sum of the first nine digits
// is 295, which leaves 9 when divided by 11, so the first check digit is 11 - 9 = 2; the second
// works out as 5 in the same way.
const char* const kCpfValido = "529.982.247-25";
const char* const kCnpjValido = "11.222.333/0001-81";

// A test first writes its switches and rows with liga and insereCliente, then calls abreCliente,
// and after that works on the window through f. The helpers campo and novo need that window open,
// while conta and insereCliente go straight to the database.
class CadCliente : public TTesteDeCadastro<TFrmCadCliente> {
 protected:
  // The four numbers differ from one another, so a test of the initial values can tell which
  // setting each field was filled from. Tests that need another setting change it before they open
  // the window.
  void SetUp() override {
    db->execute("UPDATE CONFIGURACAO SET CLIENTEPRAZOPGTO = 10, CLIENTEDIASPRAZOPGTO = 28, CLIENTEPRAZOPEDIDO = 15, "
                "CLIENTELIMITECREDITO = 500, PERMITECPFCNPJZERADO = 'N'");
    IniciaPrincipal();
  }
  // A feature switch on or off (its row in CONFIGUSA), read by the window at creation.
  void liga(const char* nome, const char* ver = "S") {
    // The switch may already have a row, so it is updated first; zero rows affected means there is
    // none yet and one is inserted.
    if (db->execute("UPDATE CONFIGUSA SET VER = :V WHERE NOMECAMPO = :N", {{"N", nome}, {"V", ver}}).rowsAffected == 0)
      db->execute("INSERT INTO CONFIGUSA (CDCONFIGUSA, NOMECAMPO, VER) VALUES (1, :N, :V)", {{"N", nome}, {"V", ver}});
  }
  // The main window's switch table is closed and opened again on the test's connection so that it
  // reads the rows liga has just written. A call to liga after this point would not reach a window
  // already created.
  void abreCliente() {
    principal->tb_configusa.Close();
    principal->tb_configusa.SetConnection(&db.connection());
    principal->tb_configusa.Open();
    abre(true);
  }
  // The row goes in by SQL, past the checks of the form, so a test can store a repeated, zeroed or
  // missing document. A null doc is stored as NULL, not as an empty text.
  void insereCliente(int codigo, const char* nome, const char* doc, const char* tipo = "F") {
    db->execute("INSERT INTO CLIENTE (CDCLIENTE, NOME, TIPO, CPF_CNPJ, SITUACAO) VALUES (:C, :N, :T, :D, 'ATIVO')",
                {{"C", codigo}, {"N", nome}, {"T", tipo}, {"D", doc ? plat::Value(doc) : plat::Value()}});
  }
  // The field belongs to the customer that is current in the list, so the same call gives another
  // customer's value after a Locate or a search.
  plat::Field& campo(const char* nome) { return f->Tb_Cliente.FieldByName(QString::fromLatin1(nome)); }
  // A new customer with its name, kind and document.
  void novo(const char* nome, const char* tipo, const char* doc) {
    // The form is left in insertion, so the caller has to end it with GravarClick or CancelarClick
    // before the next novo. With a null doc the CPF_CNPJ field is not touched at all.
    f->AdicionarClick();
    campo("NOME").SetAsString(QString::fromUtf8(nome));
    campo("TIPO").SetAsString(QString::fromLatin1(tipo));
    if (doc) campo("CPF_CNPJ").SetAsString(QString::fromLatin1(doc));
  }
  // This counts what is stored in the database, not what the form holds, which is how the tests
  // tell a pending line from a saved one. The table name is joined into the text because SQL takes
  // no parameter there.
  long long conta(const char* tabela) {
    return db->scalar(std::string("SELECT COUNT(*) FROM ") + tabela).asInt();
  }
};

// The first half looks at the form right after AdicionarClick, with nothing stored yet; the second
// half fills in the least a company needs and checks what the save wrote.
TEST_F(CadCliente, NovoClienteTemOsValoresIniciaisECodigoDoGerador) {
  abreCliente();
  EXPECT_EQ(f->caption(), "Manutenção do Cadastro de Cliente");
  f->AdicionarClick();
  EXPECT_TRUE(f->IncluindoCliente);
  EXPECT_EQ(f->PageControl->activePage(), f->TabSheet_MANUTENCAO);
  EXPECT_EQ(campo("CDCLIENTE").AsInteger(), 1);  // an empty table: the first customer is 1
  EXPECT_EQ(campo("SITUACAO").AsString(), "ATIVO");
  EXPECT_EQ(campo("DESCONTOHBL").AsString(), "N");
  EXPECT_EQ(campo("VALORAFATURAR").AsDecimal(), plat::Decimal(0));
  EXPECT_EQ(campo("VALORFATURADO").AsDecimal(), plat::Decimal(0));
  // These four values come from the CONFIGURACAO row written in SetUp, not from constants of the
  // form: 10, 28 and 15 for the terms and 500 for the credit limit.
  EXPECT_EQ(campo("PRAZOPGTO").AsInteger(), 10);
  EXPECT_EQ(campo("DIASPRAZOPAG").AsInteger(), 28);
  EXPECT_EQ(campo("PRAZOPEDIDO").AsInteger(), 15);
  EXPECT_EQ(campo("LIMITECREDITO").AsDecimal(), plat::Decimal(500));
  EXPECT_EQ(campo("DTCADASTRO").AsDate(), QDate::currentDate());
  EXPECT_EQ(campo("DTULTIMOMOV").AsDate(), QDate::currentDate());
  // The kind has no initial value: the user has to choose it, and a save without it is refused.
  EXPECT_TRUE(campo("TIPO").IsNull());
  EXPECT_EQ(f->Tb_InfoEquipamento.State(), plat::DataSetState::Insert);  // the equipment row is started with it
  EXPECT_EQ(f->Tb_InfoEquipamento.FieldByName(QStringLiteral("CDCLIENTE")).AsInteger(), 1);
  // During an edit the save button is on while insert and print are off. Printing comes back once
  // the customer is stored, as the last line of the test checks.
  EXPECT_TRUE(f->Gravar->isEnabled());
  EXPECT_FALSE(f->Inserir->isEnabled());
  EXPECT_FALSE(f->Imprimir->isEnabled());

  campo("NOME").SetAsString(QStringLiteral("EMPRESA X"));
  campo("TIPO").SetAsString(QStringLiteral("J"));
  campo("CPF_CNPJ").SetAsString(QString::fromLatin1(kCnpjValido));
  f->GravarClick();
  EXPECT_FALSE(f->Editando());
  EXPECT_FALSE(f->IncluindoCliente);
  // The table was empty before, so the query needs no key to find the new customer. queryOne gives
  // an optional, and taking its value relies on the row being there.
  plat::Record r = *db->queryOne("SELECT * FROM CLIENTE");
  EXPECT_EQ(r["NOMEFANTASIA"].asString(), "EMPRESA X");  // a company without trade name takes its name
  EXPECT_EQ(r["CPF_CNPJ"].asString(), kCnpjValido);
  // The equipment row was started together with the customer and is stored though nothing was
  // typed in it, while no empty vehicle line is stored.
  EXPECT_EQ(conta("INFO_EQUIPAMENTO"), 1);
  EXPECT_EQ(conta("VEICULO"), 0);
  EXPECT_TRUE(f->Imprimir->isEnabled());
}

// One customer goes through three saves in the same edit: refused with two messages, refused for
// the postal code alone, then accepted. What was typed has to survive both refusals.
TEST_F(CadCliente, CamposObrigatoriosRecusamEFicamEmEdicao) {
  liga("Cliente_obriga_endereco");
  liga("Cliente_obriga_responsavel_pagamento");
  abreCliente();
  f->AdicionarClick();
  // This stops the test if the switch did not reach the form; otherwise the missing first message
  // below would be hard to explain.
  ASSERT_TRUE(f->Chave(QStringLiteral("Cliente_obriga_responsavel_pagamento")));
  {
    ScriptedDialogs caixas;
    // One click gives two boxes in this order. The missing payment contact does not end the
    // checking, so the user also sees the list of empty fields at once.
    caixas.expectError().expectError();
    f->GravarClick();
    EXPECT_EQ(caixas.shown()[0].text, "O nome e o fone do responsável pelo pagamento devem ser preenchidos.");
    EXPECT_EQ(caixas.shown()[1].text, "Preencha os campos com *! (Tipo, Nome, Endereço, Nº, Bairro, Cidade, UF, CEP)");
  }
  // QWidget::focusWidget gives the child of this window that last received focus, whether or not
  // the window is active. It should be the kind, the first field named in the message.
  EXPECT_EQ(f->focusWidget(), f->Lkp_Tipo);
  // The labels of the required fields carry the "*".
  for (QWidget* c : std::initializer_list<QWidget*>{f->Lkp_Tipo, f->Edit_NOME, f->Edit_Endereco, f->Edit_CEP})
    EXPECT_TRUE(plat::CaptionLabelOf(c)->text().contains(">*</span>")) << plat::CaptionLabelOf(c)->text().toStdString();
  // The reference point is not a required field, so its label must stay without the mark; a rule
  // that marked every label would fail here.
  EXPECT_FALSE(plat::CaptionLabelOf(f->Edit_PontoRef)->text().contains('*'));
  EXPECT_TRUE(f->Editando());
  campo("NOME").SetAsString(QStringLiteral("ANA"));
  campo("TIPO").SetAsString(QStringLiteral("F"));
  campo("CPF_CNPJ").SetAsString(QString::fromLatin1(kCpfValido));
  campo("RESPONSAVELPGTO").SetAsString(QStringLiteral("ANA"));
  campo("FONERESPPGTO").SetAsString(QStringLiteral("4433221100"));
  // With these filled in, the postal code is the one required field left, so the next message must
  // name it alone.
  for (const char* c : {"ENDERECO", "ENDER_NUMERO", "BAIRRO", "CIDADE", "ESTADO"}) campo(c).SetAsString(QStringLiteral("X"));
  campo("CEP").SetAsString(QStringLiteral("        "));  // eight blanks count as empty
  {
    ScriptedDialogs caixas;
    // The list in the message is built from what is empty at that moment: eight names shrink to
    // "CEP" here.
    caixas.expectError();
    f->GravarClick();
    EXPECT_EQ(caixas.last().text, "Preencha os campos com *! (CEP)");
  }
  EXPECT_EQ(QApplication::focusWidget(), f->Edit_CEP);
  EXPECT_TRUE(f->Editando());
  // Neither refusal may have left a row behind; the same count becomes 1 after the missing field
  // is filled and the save repeated.
  EXPECT_EQ(conta("CLIENTE"), 0);
  campo("CEP").SetAsString(QStringLiteral("87000000"));
  f->GravarClick();
  EXPECT_FALSE(f->Editando());
  EXPECT_EQ(conta("CLIENTE"), 1);
}

// Customers 1 and 2 own the valid documents, so a new customer with either number is a duplicate.
// The table goes through the same three refusals for a person and for a company.
TEST_F(CadCliente, CpfECnpjComSuasMensagens) {
  insereCliente(1, "ANA", kCpfValido);
  insereCliente(2, "LOJA", kCnpjValido, "J");
  abreCliente();
  // The cases follow one number through the checks. For the CPF, 529.982.247-2 is one digit short
  // and gets a warning, 529.982.247-26 is complete but should end in 25 and gets an error, and the
  // correct number is refused because ANA, code 1, already has it.
  const struct {
    const char* tipo;
    const char* doc;
    DialogKind caixa;
    const char* texto;
  } casos[] = {
      {"F", "529.982.247-2", DialogKind::Warning, "Digite o CPF completo"},
      {"F", "529.982.247-26", DialogKind::Error, "CPF INVÁLIDO"},
      {"F", kCpfValido, DialogKind::Error, "Este CPF já foi cadastrado para o cliente: ANA  Codigo : 1"},
      {"J", "11.222.333/0001-8", DialogKind::Warning, "Digite o CNPJ completo"},
      {"J", "11.222.333/0001-82", DialogKind::Error, "CNPJ INVÁLIDO"},
      {"J", kCnpjValido, DialogKind::Error, "Este CNPJ já foi cadastrado para o cliente: LOJA  Codigo : 2"},
  };
  for (const auto& c : casos) {
    // Each case starts a new insertion, which is why the loop ends with CancelarClick; without it
    // the next case would begin on a form still in edit.
    novo("NOVO", c.tipo, c.doc);
    {
      ScriptedDialogs caixas;
      caixas.expect(c.caixa, DialogResult::Ok);
      f->GravarClick();
      EXPECT_EQ(caixas.last().text, QString::fromUtf8(c.texto)) << c.doc;
    }
    EXPECT_TRUE(f->Editando()) << c.doc;
    f->CancelarClick();
  }
  // None of the six refused customers was stored: only the two inserted at the start are there.
  EXPECT_EQ(conta("CLIENTE"), 2);
  // The customer saved again with its own CPF is accepted.
  f->Edit_NOME_busca->setText(QStringLiteral("ANA"));
  // The handler is called directly in place of a key press in the search box. It leaves ANA as the
  // current row, which AlterarClick then puts into edit.
  f->Edit_NOME_buscaKeyPress();
  f->AlterarClick();
  campo("APELIDO").SetAsString(QStringLiteral("ANINHA"));
  // No error box is expected here: the search for a repeated document has to leave out the
  // customer being saved, or nobody with a document could be changed again.
  f->GravarClick();
  EXPECT_FALSE(f->Editando());
  EXPECT_EQ(db->scalar("SELECT APELIDO FROM CLIENTE WHERE CDCLIENTE = 1").asString(), "ANINHA");
}

// With the setting on, an empty document and one of all zeros are both accepted, and the zeros may
// repeat. The setting does not turn the check digits off for other numbers.
TEST_F(CadCliente, DocumentoZeradoPermitidoPelaConfiguracaoOutrosAindaConferidos) {
  db->execute("UPDATE CONFIGURACAO SET PERMITECPFCNPJZERADO = 'S'");
  // ANA already holds the all-zero document, so CAIO below is accepted in spite of a repeated
  // number, not merely in spite of a zeroed one.
  insereCliente(1, "ANA", "000.000.000-00");
  abreCliente();
  novo("BIA", "F", nullptr);  // empty
  f->GravarClick();
  EXPECT_FALSE(f->Editando());
  novo("CAIO", "F", "000.000.000-00");  // all zeros, repeated
  f->GravarClick();
  EXPECT_FALSE(f->Editando());
  novo("DIA", "F", "529.982.247-26");  // any other document is still checked
  {
    ScriptedDialogs caixas;
    caixas.expectError();
    f->GravarClick();
    EXPECT_EQ(caixas.last().text, "CPF INVÁLIDO");
  }
  f->CancelarClick();
  // ANA, BIA and CAIO are stored; DIA was refused and then cancelled.
  EXPECT_EQ(conta("CLIENTE"), 3);
}

// A trigger makes the save fail at the bank references, after other tables of the same save were
// written. That shows both that the earlier rows are rolled back and that the form keeps its
// pending lines for a second try.
TEST_F(CadCliente, GravacaoRecusadaNaSextaTabelaNaoGuardaNadaEFicaEmEdicao) {
  // The exception has to exist before the trigger that names it. The trigger refuses only the name
  // RECUSA, so the same form can succeed later without dropping the trigger.
  db->executeRaw("CREATE EXCEPTION E_RECUSA 'recusado'");
  db->executeRaw(
      "CREATE TRIGGER T_RECUSA FOR REFERENCIABANCARIA BEFORE INSERT AS BEGIN "
      "IF (NEW.NOME = 'RECUSA') THEN EXCEPTION E_RECUSA; END");
  db->execute("INSERT INTO PRAZOS (CDPRAZO, DESCRICAO, PRAZO) VALUES (1, 'DIA 10', 10)");
  abreCliente();
  novo("ANA", "F", kCpfValido);
  // Post puts a line into the list held by the form, and the database sees it at GravarClick. That
  // holds for the five lists filled here, which share one transaction with the customer.
  f->TB_PrazoCli.Append();
  f->TB_PrazoCli.FieldByName(QStringLiteral("CDPRAZO")).SetAsInteger(1);
  f->TB_PrazoCli.Post();
  f->Tb_Endereco.Append();
  f->Tb_Endereco.FieldByName(QStringLiteral("ENDERECOENV")).SetAsString(QStringLiteral("RUA B"));
  f->Tb_Endereco.Post();
  f->Tb_Fone.Append();
  f->Tb_Fone.FieldByName(QStringLiteral("FONE")).SetAsString(QStringLiteral("4433221100"));
  f->Tb_Fone.Post();
  f->Tb_Referencia.Append();
  f->Tb_Referencia.FieldByName(QStringLiteral("NOME")).SetAsString(QStringLiteral("LOJA A"));
  f->Tb_Referencia.Post();
  f->Tb_ReferenciaBancaria.Append();
  f->Tb_ReferenciaBancaria.FieldByName(QStringLiteral("NOME")).SetAsString(QStringLiteral("RECUSA"));
  f->Tb_ReferenciaBancaria.Post();
  {
    ScriptedDialogs caixas;
    caixas.expectWarning();  // once
    f->GravarClick();
  }
  EXPECT_TRUE(f->Editando());
  // The tables written before the refusal are counted too, since a save that committed table by
  // table would leave rows in them.
  for (const char* t : {"CLIENTE", "PRAZOCLI", "ENDERECO", "FONE", "REFERENCIA", "REFERENCIABANCARIA", "INFO_EQUIPAMENTO"})
    EXPECT_EQ(conta(t), 0) << t;
  // Everything typed is still there: mend the refused line and save again.
  EXPECT_EQ(campo("NOME").AsString(), "ANA");
  // The rollback must not mark the lines as sent: the phone is still in the list, and the next
  // save has to write it along with the rest.
  EXPECT_EQ(f->Tb_Fone.RecordCount(), 1);
  f->Tb_ReferenciaBancaria.Edit();
  f->Tb_ReferenciaBancaria.FieldByName(QStringLiteral("NOME")).SetAsString(QStringLiteral("BANCO A"));
  f->Tb_ReferenciaBancaria.Post();
  f->GravarClick();
  EXPECT_FALSE(f->Editando());
  // Exactly one row per table: the second save neither lost a line that the first had tried to
  // write nor wrote it twice.
  for (const char* t : {"CLIENTE", "PRAZOCLI", "ENDERECO", "FONE", "REFERENCIA", "REFERENCIABANCARIA", "INFO_EQUIPAMENTO"})
    EXPECT_EQ(conta(t), 1) << t;
  // The test never typed this date; the form fills it in for the new line.
  EXPECT_EQ(db->scalar("SELECT DTCADASTRO FROM REFERENCIABANCARIA").asDate(), QDate::currentDate());
}

// Lines that lack their main value are dropped rather than refused: a phone without its number and
// a vehicle without its MARCA. The same vehicle line is then given a MARCA and has to be stored.
TEST_F(CadCliente, LinhasSemNomeEVeiculoSemMarcaNaoChegamAoBanco) {
  insereCliente(1, "ANA", kCpfValido);
  // This switch lists the customers as soon as the window opens, so AlterarClick has a current row
  // without a search first.
  liga("Cliente_Cad_Vem_Todos");
  abreCliente();
  f->AlterarClick();
  EXPECT_EQ(f->Tb_Veiculo.State(), plat::DataSetState::Insert);  // an empty vehicle line is started
  f->Tb_Fone.Append();
  f->Tb_Fone.FieldByName(QStringLiteral("DESCRICAO")).SetAsString(QStringLiteral("CASA"));  // no number
  f->Tb_Fone.Post();
  // The phone line already goes away at Post, before the customer is saved, while the empty
  // vehicle line is left out when the customer is saved.
  EXPECT_TRUE(f->Tb_Fone.IsEmpty());
  f->GravarClick();
  EXPECT_FALSE(f->Editando());
  EXPECT_EQ(conta("VEICULO"), 0);
  EXPECT_EQ(conta("FONE"), 0);
  EXPECT_EQ(conta("INFO_EQUIPAMENTO"), 1);  // the customer had none: one is created
  f->AlterarClick();
  f->Tb_Veiculo.Edit();
  f->Tb_Veiculo.FieldByName(QStringLiteral("MARCA")).SetAsString(QStringLiteral("TRATOR"));
  f->GravarClick();
  // With MARCA filled in the line is stored. The equipment count stays at 1, so the second save
  // kept the row made by the first instead of adding another.
  EXPECT_EQ(conta("VEICULO"), 1);
  EXPECT_EQ(conta("INFO_EQUIPAMENTO"), 1);
}

// The phone is already posted to its list when the edit is cancelled, so undoing the customer's
// own fields is not enough: the lists must go back as well.
TEST_F(CadCliente, CancelarDescartaOQueFoiDigitadoNasListas) {
  insereCliente(1, "ANA", kCpfValido);
  liga("Cliente_Cad_Vem_Todos");
  abreCliente();
  f->AlterarClick();
  f->Tb_Fone.Append();
  f->Tb_Fone.FieldByName(QStringLiteral("FONE")).SetAsString(QStringLiteral("4433221100"));
  f->Tb_Fone.Post();
  campo("NOME").SetAsString(QStringLiteral("OUTRO"));
  f->CancelarClick();
  EXPECT_FALSE(f->Editando());
  EXPECT_TRUE(f->Tb_Fone.IsEmpty());
  EXPECT_EQ(campo("NOME").AsString(), "ANA");
  EXPECT_EQ(conta("FONE"), 0);
  EXPECT_EQ(f->SequenciaDigital, 1);
}

// The refused delete runs first, on customer 2, and the accepted one second, on customer 1. As
// both have the same kinds of rows, what is left at the end must belong to customer 2.
TEST_F(CadCliente, ExclusaoLevaDependentesEDigitaisOuNada) {
  insereCliente(1, "ANA", kCpfValido);
  insereCliente(2, "BIA", "111.444.777-35");
  // One number serves as every key, so rows are easy to follow: fingerprint 2 belongs to dependant
  // 2, who belongs to customer 2, who also has phone 2.
  for (int c : {1, 2}) {
    db->execute("INSERT INTO DEPENDENTE (COD, NOME, TIPO, COD_CLIENTE) VALUES (:C, 'D', 'Própria', :C)", {{"C", c}});
    db->execute("INSERT INTO BIOMETRIA (COD, COD_DEP, DEDO) VALUES (:C, :C, :D)",
                {{"C", c}, {"D", plat::Value(QByteArray(40, 'x'))}});
    db->execute("INSERT INTO FONE (CDFONE, CDCLIENTE, FONE) VALUES (:C, :C, '44')", {{"C", c}});
  }
  // Another record points at customer 2: the database refuses its removal.
  db->executeRaw("CREATE TABLE VENDA_TESTE (CDCLIENTE INTEGER REFERENCES CLIENTE (CDCLIENTE))");
  // Customer 2 is now used by a table the form knows nothing about, so the refusal has to come
  // from the database and not from a check in the form.
  db->execute("INSERT INTO VENDA_TESTE VALUES (2)");
  liga("Cliente_Cad_Vem_Todos");
  abreCliente();
  // DeletarClick acts on the current row, so Locate is what picks the customer to delete.
  ASSERT_TRUE(f->Tb_Cliente.Locate(QStringLiteral("CDCLIENTE"), 2));
  {
    ScriptedDialogs caixas;
    // The user confirms, and then gets a warning because the delete failed. The second delete
    // below has the confirmation alone.
    caixas.expect(DialogKind::Confirmation, DialogResult::Yes).expectWarning();
    f->DeletarClick();
  }
  EXPECT_EQ(conta("CLIENTE"), 2);
  // Dependants and fingerprints are the rows at risk here: if they were removed outside the
  // customer's transaction, the refusal would still have cost customer 2 both of them.
  EXPECT_EQ(conta("DEPENDENTE"), 2);
  EXPECT_EQ(conta("BIOMETRIA"), 2);
  // The list on the screen has to agree with the database: the refused customer must not vanish
  // from the grid.
  EXPECT_EQ(f->Tb_Cliente.RecordCount(), 2);
  ASSERT_TRUE(f->Tb_Cliente.Locate(QStringLiteral("CDCLIENTE"), 1));
  {
    ScriptedDialogs caixas;
    caixas.expect(DialogKind::Confirmation, DialogResult::Yes);
    f->DeletarClick();
  }
  EXPECT_EQ(conta("CLIENTE"), 1);
  EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM DEPENDENTE WHERE COD_CLIENTE = 1").asInt(), 0);
  EXPECT_EQ(conta("BIOMETRIA"), 1);
  EXPECT_EQ(conta("FONE"), 1);  // the phones go with the customer
}

// The text 123 is found in three places: the code of ZECA, the name LOJA 123 and the nickname A123
// of MARIA. PEDRO has it nowhere and must stay out.
TEST_F(CadCliente, BuscaPorCodigoNomeOuApelido) {
  insereCliente(123, "ZECA", nullptr);
  insereCliente(5, "LOJA 123", nullptr);
  insereCliente(6, "MARIA", nullptr);
  db->execute("UPDATE CLIENTE SET APELIDO = 'A123' WHERE CDCLIENTE = 6");
  insereCliente(7, "PEDRO", nullptr);
  liga("Cliente_Cad_Vem_Todos", "N");
  abreCliente();
  EXPECT_TRUE(f->Tb_Cliente.IsEmpty());  // nobody listed until a search
  f->Edit_NOME_busca->setFocus();
  // Keys are sent to the box instead of calling the handler, so the link between Enter and the
  // search is tested as well.
  QTest::keyClicks(f->Edit_NOME_busca, "123");
  QTest::keyClick(f->Edit_NOME_busca, Qt::Key_Return);
  QStringList nomes;
  for (f->Tb_Cliente.First(); !f->Tb_Cliente.Eof(); f->Tb_Cliente.Next()) nomes << campo("NOME").AsString();
  EXPECT_EQ(nomes, QStringList({"LOJA 123", "MARIA", "ZECA"}));
  f->Edit_NOME_busca->clear();
  {
    ScriptedDialogs caixas;
    // An empty search asks before it loads everybody. The box is of the information kind but is
    // answered with Yes, and all four customers are then listed.
    caixas.expect(DialogKind::Information, DialogResult::Yes);
    f->Edit_NOME_buscaKeyPress();
    EXPECT_EQ(caixas.last().text, "Deseja buscar todos os clientes?");
  }
  EXPECT_EQ(f->Tb_Cliente.RecordCount(), 4);
}

// Each Down key changes the kind, and the panel shown and the mask have to follow at once, without
// a save.
TEST_F(CadCliente, LayoutDePessoaEEmpresaComAsMascaras) {
  abreCliente();
  f->AdicionarClick();
  f->Lkp_Tipo->setFocus();
  QTest::keyClick(f->Lkp_Tipo, Qt::Key_Down);  // the empty line, then "FÍSICA"
  EXPECT_EQ(campo("TIPO").AsString(), "F");
  EXPECT_FALSE(f->Painel_Fisica->isHidden());
  EXPECT_TRUE(f->Painel_Juridica->isHidden());
  // A mask has three parts: the pattern, whether its punctuation is stored, and the character for
  // a blank place. The 1 here keeps the dots and the dash in the field, which is how documents are
  // stored.
  EXPECT_EQ(f->Edit_CPF->editMask().spec(), "999.999.999-99;1;_");
  QTest::keyClick(f->Lkp_Tipo, Qt::Key_Down);
  EXPECT_EQ(campo("TIPO").AsString(), "J");
  EXPECT_TRUE(f->Painel_Fisica->isHidden());
  EXPECT_EQ(f->EDIT_CNPJ->editMask().spec(), "99.999.999/9999-99;1;_");
  f->CancelarClick();
  EXPECT_TRUE(f->EDIT_CNPJ->editMask().isEmpty());  // the mask goes with the edit
}

// Both windows start a customer before either one saves. If the code were worked out as the
// highest stored plus one, both would get 1 from the empty table and the second save would fail.
TEST_F(CadCliente, DuasEstacoesIncluindoAoMesmoTempoTemCodigosDiferentes) {
  abreCliente();
  // A connection of its own makes the second window behave as another workstation. It has to
  // outlive that window, which is why g is deleted before the end of the test.
  plat::Connection outra = plat::Connection::attach(db.options());
  QPointer<TFrmCadCliente> g = new TFrmCadCliente(&outra);
  f->AdicionarClick();
  g->AdicionarClick();
  const int a = campo("CDCLIENTE").AsInteger();
  const int b = g->Tb_Cliente.FieldByName(QStringLiteral("CDCLIENTE")).AsInteger();
  EXPECT_NE(a, b);
  campo("NOME").SetAsString(QStringLiteral("ANA"));
  g->Tb_Cliente.FieldByName(QStringLiteral("NOME")).SetAsString(QStringLiteral("BIA"));
  campo("CPF_CNPJ").SetAsString(QString::fromLatin1(kCpfValido));
  g->Tb_Cliente.FieldByName(QStringLiteral("CPF_CNPJ")).SetAsString(QStringLiteral("111.444.777-35"));
  for (TFrmCadCliente* w : {f.data(), g.data()}) {
    w->Tb_Cliente.FieldByName(QStringLiteral("TIPO")).SetAsString(QStringLiteral("F"));
    w->GravarClick();
    EXPECT_FALSE(w->Editando());
  }
  delete g.data();
  EXPECT_EQ(conta("CLIENTE"), 2);
  // Each window saved the equipment row of its own customer, so those rows did not get mixed up
  // either.
  EXPECT_EQ(conta("INFO_EQUIPAMENTO"), 2);
}


// ---- The dialogs of the customer's lists -------------------------------------------------------

TEST_F(CadCliente, TelefonesSoComONomeDoClienteELinhaSemNumeroSome) {
  abreCliente();
  f->AdicionarClick();
  {
    ScriptedDialogs caixas;
    caixas.expectInformation();
    f->Bt_FoneClick();  // no name yet: nothing opens
    EXPECT_EQ(caixas.last().text, "Digite o código do cliente antes de cadastrar o Fone!");
  }
  campo("NOME").SetAsString(QStringLiteral("ANA"));
  campo("TIPO").SetAsString(QStringLiteral("F"));
  campo("CPF_CNPJ").SetAsString(QString::fromLatin1(kCpfValido));
  // The steps are queued before the click because a modal dialog holds the caller until it closes;
  // each step runs while its dialog is open.
  ModalScript modais;
  modais.then<TFrmInsereFone>([&](TFrmInsereFone* d) {
    EXPECT_EQ(d->caption(), "Inserção de Fone");
    EXPECT_EQ(d->Grid->columnFields(), QStringList({"FONE", "DESCRICAO"}));
    // Typed in the empty grid: a line starts, the number through the phone mask (kept as its
    // digits), the description in capitals.
    d->activateWindow();
    // Typed keys go to the application's focus widget, and there is none until the window is
    // active. The ASSERT leaves this step only, not the whole test.
    ASSERT_TRUE(QTest::qWaitForWindowActive(d));
    d->Grid->setFocus();
    // The first key both opens the cell and counts as text: 4 followed by 433221100 gives
    // 4433221100, with nothing lost when the editor appears.
    QTest::keyClick(d->Grid, '4');
    ASSERT_TRUE(d->Grid->isEditingCell());
    // The 0 in the middle part means the punctuation is not stored: the field holds 4433221100
    // while the grid shows (44)3322-1100.
    EXPECT_EQ(d->Grid->cellEditor()->editMask().spec(), "(99)9999-9999;0;_");
    QTest::keyClicks(QApplication::focusWidget(), "433221100");
    EXPECT_EQ(d->DataSet().FieldByName(QStringLiteral("FONE")).AsString(), "4433221100");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(d->Grid->currentIndex().column(), 1);
    QTest::keyClick(d->Grid, 'c');
    QTest::keyClicks(QApplication::focusWidget(), "asa");
    EXPECT_EQ(d->DataSet().FieldByName(QStringLiteral("DESCRICAO")).AsString(), "CASA");
    d->DataSet().Post();
    EXPECT_EQ(d->Grid->model()->data(d->Grid->model()->index(0, 0)).toString(), "(44)3322-1100");
    // The typed line is removed so that the empty list can show what Post does to a line without a
    // number. A proper phone is then added, and that is the one the customer's save must store.
    d->DataSet().Delete();
    d->DataSet().Append();
    d->DataSet().FieldByName(QStringLiteral("DESCRICAO")).SetAsString(QStringLiteral("CASA"));  // no number
    d->DataSet().Post();
    EXPECT_TRUE(d->DataSet().IsEmpty());
    d->DataSet().Append();
    d->DataSet().FieldByName(QStringLiteral("FONE")).SetAsString(QStringLiteral("4433221100"));
    d->Bt_SalvarClick();
  });
  f->Bt_FoneClick();
  EXPECT_TRUE(f->Editando());  // back in edit
  EXPECT_EQ(conta("FONE"), 0);  // nothing before the customer's save
  f->GravarClick();
  EXPECT_EQ(db->scalar("SELECT FONE FROM FONE WHERE CDCLIENTE = 1").asString(), "4433221100");
}

// The customer starts with term 2 out of three. The dialog adds 3, starts a line and abandons it,
// removes 2, and abandons one more, so that only 3 is left to be saved.
TEST_F(CadCliente, PrazosOferecidosSaoOsQueOClienteNaoTem) {
  insereCliente(1, "ANA", kCpfValido);
  for (int i = 1; i <= 3; ++i)
    db->execute("INSERT INTO PRAZOS (CDPRAZO, DESCRICAO, PRAZO) VALUES (:C, :D, :C)",
                {{"C", i}, {"D", QStringLiteral("DIA %1").arg(i)}});
  db->execute("INSERT INTO PRAZOCLI (CDCLIENTE, CDPRAZO) VALUES (1, 2)");
  abreCliente();
  f->AlterarClick();
  // This walks the list with whatever filter is on, so it returns what the user would be offered.
  // It moves the current row to the end.
  auto oferecidos = [this] {
    QList<int> c;
    for (f->Tb_Prazo.First(); !f->Tb_Prazo.Eof(); f->Tb_Prazo.Next())
      c << f->Tb_Prazo.FieldByName(QStringLiteral("CDPRAZO")).AsInteger();
    return c;
  };
  ModalScript modais;
  modais.then<TFrmInserePrazo>([&](TFrmInserePrazo* d) {
    EXPECT_EQ(f->TB_PrazoCli.FieldByName(QStringLiteral("NomPrazo")).AsString(), "DIA 2");
    d->Bt_InserirClick();
    // The list is closed and its close handler called by hand, with true for a term chosen and
    // false for one given up.
    d->Lkp_Prazo->hidePopup();
    EXPECT_EQ(oferecidos(), QList<int>({1, 3}));
    d->Lkp_Prazo->setCurrentIndex(d->Lkp_Prazo->findText(QStringLiteral("DIA 3")));
    d->Lkp_PrazoCloseUp(true);
    // The filter belongs to the open list alone; once a term is chosen the whole table has to be
    // visible again.
    EXPECT_FALSE(f->Tb_Prazo.Filtered());
    d->Bt_InserirClick();
    d->Lkp_Prazo->hidePopup();
    // Term 3 has just been added and 2 was there from the start, so 1 is the only one left to
    // offer.
    EXPECT_EQ(oferecidos(), QList<int>({1}));
    d->Lkp_PrazoCloseUp(false);
    ASSERT_TRUE(f->TB_PrazoCli.Locate(QStringLiteral("CDPRAZO"), 2));
    d->Bt_RemoverClick();
    d->Bt_InserirClick();
    d->Lkp_Prazo->hidePopup();
    EXPECT_EQ(oferecidos(), QList<int>({1, 2}));  // the removed term is offered again
    d->Lkp_PrazoCloseUp(false);
  });
  f->Bt_PrazoClick();
  f->GravarClick();
  // The single 3 shows that the removal was saved and that the two abandoned lines left nothing
  // behind.
  EXPECT_EQ(db->scalar("SELECT LIST(CDPRAZO) FROM PRAZOCLI WHERE CDCLIENTE = 1").asString(), "3");
}

// Delivery and invoice addresses share one ENDERECO row per customer, in columns ending in ENV and
// NF. The test fills in one half and clears the other, so neither dialog may disturb the columns
// of the other.
TEST_F(CadCliente, EnderecoDeEnvioEDaNotaComSuasMarcas) {
  // The states come with the template (CODUF 41 PR); the municipality is the test's.
  db->execute("INSERT INTO MUNICIPIO (CDMUNIC, NOMEMUNICIPIO, CODUF) VALUES (7, 'MARINGA', '41')");
  insereCliente(1, "ANA", kCnpjValido, "J");
  db->execute("UPDATE CLIENTE SET TEMENDNF = 'S' WHERE CDCLIENTE = 1");
  db->execute("INSERT INTO ENDERECO (CDCLIENTE, ENDERECONF, CNPJNF) VALUES (1, 'RUA NF', '1')");
  abreCliente();
  f->AlterarClick();
  ModalScript modais;
  modais.then<TFrmInsereEndENVIO>([&](TFrmInsereEndENVIO* d) {
    auto e = [&](const char* c) -> plat::Field& { return f->Tb_Endereco.FieldByName(QString::fromLatin1(c)); };
    EXPECT_EQ(e("CNPJENV").AsString(), kCnpjValido);  // the customer's document, the rest empty
    EXPECT_TRUE(e("ENDERECOENV").IsNull());
    e("ENDERECOENV").SetAsString(QStringLiteral("RUA A"));
    e("BAIRROENV").SetAsString(QStringLiteral("CENTRO"));
    e("ESTADOENV").SetAsString(QStringLiteral("PR"));
    // Only the code of the municipality is set; the name MARINGA, checked in CIDADEENV at the end,
    // has to be filled in by the form.
    e("CDMUNICENV").SetAsInteger(7);
    {
      ScriptedDialogs caixas;
      caixas.expectInformation();
      // The refused save leaves the dialog open with what was typed, so the missing number can be
      // added and the same button pressed again.
      d->Bt_SalvarClick();  // the number is missing
      EXPECT_EQ(caixas.last().text, "Preencha os campos marcados com *");
    }
    e("ENDER_NUMEROENV").SetAsString(QStringLiteral("10"));
    d->Bt_SalvarClick();
  });
  // Steps are used up in the order they were queued, so this one belongs to the second button
  // pressed below.
  modais.then<TFrmInsereEndNF>([&](TFrmInsereEndNF* d) {
    EXPECT_EQ(f->Tb_Endereco.FieldByName(QStringLiteral("ENDERECONF")).AsString(), "RUA NF");  // in use: kept
    d->Bt_RemoverClick();
  });
  f->Bt_EnvioClick();
  f->Bt_NotaFiscalClick();
  // The dialogs set both marks on the customer being edited, before anything is saved; the query
  // after GravarClick checks the stored ones.
  EXPECT_EQ(campo("TEMENDENVIO").AsString(), "S");
  EXPECT_EQ(campo("TEMENDNF").AsString(), "N");
  f->GravarClick();
  EXPECT_FALSE(f->Editando());
  plat::Record r = *db->queryOne("SELECT E.*, C.TEMENDENVIO, C.TEMENDNF FROM ENDERECO E JOIN CLIENTE C ON C.CDCLIENTE = E.CDCLIENTE");
  EXPECT_EQ(r["CIDADEENV"].asString(), "MARINGA");
  EXPECT_EQ(r["ENDER_NUMEROENV"].asString(), "10");
  EXPECT_TRUE(r["ENDERECONF"].isNull());
  EXPECT_EQ(r["TEMENDENVIO"].asString(), "S");
  EXPECT_EQ(r["TEMENDNF"].asString(), "N");
}

// The first two buttons are pressed before the script of modal steps exists, since with no
// customer they open nothing. The two dialogs that do open are then queued in the order of their
// buttons.
TEST_F(CadCliente, BotoesDeConsultaSemClienteSoSociosEPrazosAbrem) {
  liga("Cliente_Cad_Vem_Todos", "N");
  abreCliente();
  ASSERT_TRUE(f->Tb_Cliente.IsEmpty());
  f->Bt_FoneConsClick();  // no modal form expected
  f->Bt_EndENVIOConsClick();
  ModalScript modais;
  modais.then<TFrmInsereSocio>([&](TFrmInsereSocio* d) {
    // Without a customer there is nothing to attach a line to, so the grid is disabled.
    EXPECT_FALSE(d->Grid->isEnabled());
    EXPECT_EQ(d->height(), 258);
  });
  modais.then<TFrmInserePrazo>([&](TFrmInserePrazo*) {});
  f->Bt_SociosConsClick();
  f->Bt_PrazoConsClick();
}

// ---- The picker by trade name and the menu -----------------------------------------------------

TEST_F(CadCliente, EscolhaPeloNomeFantasia) {
  // The picker reports its choice through the globals CdClienteEscolhido and NomeClienteEscolhido,
  // with code 0 for no choice. A caller therefore has to read them after the window is done.
  insereCliente(1, "ANA", nullptr);
  insereCliente(2, "BIA", nullptr);
  insereCliente(3, "CAIO", nullptr);
  db->execute("UPDATE CLIENTE SET NOMEFANTASIA = 'ABCD LTDA' WHERE CDCLIENTE = 1");
  db->execute("UPDATE CLIENTE SET NOMEFANTASIA = 'ABC FERRAGENS' WHERE CDCLIENTE = 2");
  db->execute("UPDATE CLIENTE SET NOMEFANTASIA = 'XABC' WHERE CDCLIENTE = 3");
  // The 9 stands for a choice left over from earlier; creating the window has to clear it, or a
  // cancelled picker would seem to have chosen customer 9.
  CdClienteEscolhido = 9;
  QPointer<TFrmImportarClienteFantasia> p = new TFrmImportarClienteFantasia(&db.connection());
  EXPECT_EQ(CdClienteEscolhido, 0);
  EXPECT_EQ(p->caption(), "Escolha o Cliente");
  ListaClienteFantasia = false;
  p->show();
  QApplication::setActiveWindow(p);
  p->EDIT_CLIENTE_IMPORTAR->setFocus();
  // The text turns to capitals and is matched from the start of the trade name, so XABC is not
  // listed though it contains ABC. The order is by trade name: customer 2, ABC FERRAGENS, comes
  // before customer 1, ABCD LTDA.
  QTest::keyClicks(p->EDIT_CLIENTE_IMPORTAR, "abc");
  EXPECT_EQ(p->EDIT_CLIENTE_IMPORTAR->text(), "ABC");
  p->EDIT_CLIENTE_IMPORTARKeyPress();
  QStringList nomes;
  for (p->TB_CLIENTE.First(); !p->TB_CLIENTE.Eof(); p->TB_CLIENTE.Next())
    nomes << p->TB_CLIENTE.FieldByName(QStringLiteral("NOMEFANTASIA")).AsString();
  EXPECT_EQ(nomes, QStringList({"ABC FERRAGENS", "ABCD LTDA"}));
  p->TB_CLIENTE.First();
  p->Grid_RelacaoProdKeyPress();
  EXPECT_EQ(CdClienteEscolhido, 2);
  EXPECT_EQ(NomeClienteEscolhido, "ABC FERRAGENS");
  Libera();
  EXPECT_TRUE(p.isNull());  // it freed itself

  // OK with text typed but no row listed chooses nothing.
  p = new TFrmImportarClienteFantasia(&db.connection());
  // The typed text alone is not a choice: without a row there is no code to return, and the 2
  // chosen earlier must not come back.
  p->EDIT_CLIENTE_IMPORTAR->setText(QStringLiteral("ZZZ"));
  p->BuscaCliente(QStringLiteral("ZZZ"));
  p->GravarClick();
  EXPECT_EQ(CdClienteEscolhido, 0);
  Libera();
}

// The window opened from the menu is not handed a connection by the test, so the main window's own
// one is first attached to the test database.
TEST_F(CadCliente, OMenuAbreOCadastroDeClientes) {
  principal->DB_Norvane = plat::Connection::attach(db.options());
  principal->tb_configusa.Close();
  principal->tb_configusa.SetConnection(&principal->DB_Norvane);
  principal->tb_configusa.Open();
  ASSERT_TRUE(FormularioDisponivel(QStringLiteral("TFrmCadCliente")));
  ASSERT_TRUE(FormularioDisponivel(QStringLiteral("TFrmImportarClienteFantasia")));
  principal->Cadastro_de_ClientesClick();
  f = Formulario<TFrmCadCliente>(QStringLiteral("TFrmCadCliente"));
  ASSERT_TRUE(f);
  EXPECT_TRUE(f->isMdiChild());
}

// No window is needed: MontaEnvelope reads the customer and the layout from the connection and
// fills the document it is given.
TEST(EnvelopeCliente, ItensDoLayoutNasSuasLinhasEColunasComOEnderecoDeEnvio) {
  plat::test::TestDatabase db;
  db->execute("INSERT INTO CLIENTE (CDCLIENTE, NOME, ENDERECO, ENDER_NUMERO, BAIRRO, CEP, CIDADE, ESTADO, TEMENDENVIO) "
              "VALUES (1, 'ANA', 'RUA A', '10', 'CENTRO', '87000000', 'MARINGA', 'PR', 'N')");
  // Switching one item off in the layout table shows that each item obeys its own setting: the
  // others still print while the postal code does not.
  db->execute("UPDATE CONFIGNOTAFISCAL SET IMPRIME = 'N' WHERE TIPO = 'EP' AND DESCRICAO = 'CEP'");
  plat::TextDocument doc;
  ASSERT_TRUE(MontaEnvelope(*db, 1, doc));
  // The items start at column 40, so mid(39) cuts the 39 characters before it. The style checks
  // below look at the same column.
  EXPECT_EQ(doc.line(1, 10).mid(39), "ANA");
  EXPECT_EQ(doc.line(1, 11).mid(39), "RUA A,  10");
  EXPECT_EQ(doc.line(1, 12).mid(39), "BAIRRO:  CENTRO");
  EXPECT_EQ(doc.line(1, 13).mid(39), "MARINGA - PR");
  EXPECT_FALSE(doc.plainText().contains(QStringLiteral("CEP:")));  // not printed
  EXPECT_TRUE(doc.styleAt(1, 10, 40).bold);
  EXPECT_FALSE(doc.styleAt(1, 11, 40).bold);
  // With the delivery address in use, the envelope goes there.
  db->execute("UPDATE CLIENTE SET TEMENDENVIO = 'S'");
  // The mark on the customer and the address row go together: TEMENDENVIO says which address to
  // use, and the ENV columns supply it.
  db->execute("INSERT INTO ENDERECO (CDCLIENTE, ENDERECOENV, ENDER_NUMEROENV, BAIRROENV, CIDADEENV, ESTADOENV) "
              "VALUES (1, 'RUA B', '20', 'ZONA 7', 'CURITIBA', 'PR')");
  plat::TextDocument env;
  ASSERT_TRUE(MontaEnvelope(*db, 1, env));
  EXPECT_EQ(env.line(1, 11).mid(39), "RUA B,  20");
  EXPECT_EQ(env.line(1, 13).mid(39), "CURITIBA - PR");
  plat::TextDocument nada;
  // A customer that does not exist gives false, so the caller knows there is no envelope to print.
  EXPECT_FALSE(MontaEnvelope(*db, 99, nada));
}

}  // namespace

// The loyalty programme at the customer's save: a new customer named as a referral gives the
// referrer the points of event 2; a changed customer whose relationship is active, those of event 3.
TEST_F(CadCliente, GravacaoPontuaIndicacaoEAtualizacaoComOProgramaLigado) {
  // Three saves follow: a new customer with a referral, a new one without, and a change to the
  // referrer's own record. The first and the last add one row each to PONTCLIENTE.
  const QDate hoje = QDate::currentDate();
  db->execute("INSERT INTO CLIENTE (CDCLIENTE, NOME, TIPO, SITUACAO, RELACIONAMENTOATIVO, RELACIONAMENTOVALIDADE, CPF_CNPJ) "
              "VALUES (50, 'JOAO', 'F', 'ATIVO', 'S', :V, '123.456.789-09')", {{"V", hoje.addDays(30)}});
  // The points follow from the event number, 2 * 5 = 10 and 3 * 5 = 15, so the amount alone shows
  // which rule was applied.
  for (int evento : {2, 3})
    db->execute("INSERT INTO PONTFORMA (CDPONTFORMA, DESCRICAO, CDPONTEVENTO, PONTUACAO, VALIDADE, DIASUTILPONT, "
                "HABILITADO) VALUES (:E, 'REGRA', :E, :P, :V, 90, 'S')",
                {{"E", evento}, {"P", evento * 5}, {"V", hoje.addDays(30)}});
  // The flag is a global that outlives the test, so its earlier value is kept and put back at the
  // end for the tests that run afterwards.
  const bool antes = UsaRelacionamentoCliente;
  UsaRelacionamentoCliente = true;
  abreCliente();
  novo("ANA", "F", kCpfValido);
  {
    ScriptedDialogs caixas;
    caixas.expect(DialogKind::Information, DialogResult::Yes).expectInformation();
    ModalScript modais;
    // The list of customers is a plain form without a class of its own, so the step takes any
    // widget and recognises it by its object name.
    modais.then([&](QWidget* lista) {
      EXPECT_EQ(lista->objectName(), "lkp_indicacao");
      ASSERT_TRUE(f->Tb_LkpClienteIndicacao.Locate(QStringLiteral("CDCLIENTE"), 50));
      // Setting the result ends the list as if OK had been pressed; the located row, customer 50,
      // is then the referrer that gets the points.
      static_cast<plat::Form*>(lista)->setModalResult(plat::mrOk);
    });
    f->GravarClick();
    EXPECT_EQ(caixas.last().text, "Pontuação gerada com sucesso!");
  }
  const int ana = db->scalar("SELECT CDCLIENTE FROM CLIENTE WHERE NOME = 'ANA'").asInt();
  EXPECT_EQ(db->scalar("SELECT CDCLIENTEINDICACAO FROM CLIENTE WHERE CDCLIENTE = :C", {{"C", ana}}).asInt(), 50);
  EXPECT_EQ(db->scalar("SELECT PONTUACAO FROM PONTCLIENTE WHERE CDCLIENTE = 50 AND CDPONTEVENTO = 2").asInt(), 10);
  // No to the referral question: nothing granted.
  novo("BIA", "F", "111.444.777-35");
  {
    ScriptedDialogs caixas;
    caixas.expect(DialogKind::Information, DialogResult::No);
    f->GravarClick();
  }
  // The customer is saved all the same, but without a referrer there is nobody to give points to,
  // so the count stays at 1.
  EXPECT_EQ(conta("PONTCLIENTE"), 1);
  // The referrer's own record changed: the update question, and event 3.
  ASSERT_TRUE(f->Tb_Cliente.Locate(QStringLiteral("CDCLIENTE"), 50));
  f->AlterarClick();
  // JOAO's relationship is active for another 30 days, so this change brings up the question for
  // event 3 and earns him its 15 points.
  campo("APELIDO").SetAsString(QStringLiteral("JOAOZINHO"));
  {
    ScriptedDialogs caixas;
    caixas.expect(DialogKind::Information, DialogResult::Yes).expectInformation();
    f->GravarClick();
  }
  EXPECT_EQ(db->scalar("SELECT PONTUACAO FROM PONTCLIENTE WHERE CDCLIENTE = 50 AND CDPONTEVENTO = 3").asInt(), 15);
  EXPECT_EQ(conta("PONTCLIENTE"), 2);
  UsaRelacionamentoCliente = antes;
}

// ---- Printouts, popups and the history ------------------------------------------------------------

namespace {

// A register of another subsystem stood in for by an empty window; the real creator (if any) comes
// back at the end.
class RegistroSubstituto {
 public:
  explicit RegistroSubstituto(const QString& Classe) : classe_(Classe), anterior_(CriadorDoFormulario(Classe)) {
    RegistraFormulario(classe_, [] { return new plat::Form; });
  }
  ~RegistroSubstituto() {
    // The stand-in window opened through the factory goes with it, so that a later opening of the
    // class does not find it as the class's window.
    if (QWidget* w = Formulario(classe_); w && QString::fromLatin1(w->metaObject()->className()) == "plat::Form")
      delete w;
    // With no earlier creator the entry is removed altogether, so FormularioDisponivel answers no
    // again, as it did before.
    if (anterior_)
      RegistraFormulario(classe_, anterior_);
    else
      RemoveRegistroFormulario(classe_);
  }

 private:
  QString classe_;
  TCriaFormulario anterior_;
};

}  // namespace

// The list is empty when the window opens, so the first print is refused. The customer is then
// added behind the form's back, and has to be brought in by a new search before the card can be
// shown.
TEST_F(CadCliente, FichaSoComClienteEMostradaNaPrevia) {
  liga("Cliente_Cad_Vem_Todos");
  abreCliente();
  {
    ScriptedDialogs caixas;
    caixas.expectInformation();
    f->ImprimirClick();
    EXPECT_EQ(caixas.last().text, "Não Há Cliente para Impressão Por Favor Escolha Um!");
  }
  insereCliente(1, "ANA", kCpfValido);
  f->Edit_NOME_busca->clear();
  {
    ScriptedDialogs caixas;
    caixas.expect(DialogKind::Information, DialogResult::Yes);
    f->Edit_NOME_buscaKeyPress();
  }
  ModalScript modais;
  modais.then<QPrintPreviewDialog>([](QPrintPreviewDialog* p) { EXPECT_EQ(p->windowTitle(), "Ficha Cadastral de Cliente"); });
  f->ImprimirClick();
}

// The preview handler raises a flag if a document gets as far as being shown. Rejecting the
// printer dialog has to end the job before that point.
TEST_F(CadCliente, EnvelopePedeAImpressoraECanceladoNaoImprime) {
  insereCliente(1, "ANA", kCpfValido);
  liga("Cliente_Cad_Vem_Todos");
  abreCliente();
  ASSERT_EQ(f->PopupGrid->actions(), QList<QAction*>({f->ImprimirEnvelope1, f->Historico}));
  EXPECT_EQ(f->ImprimirEnvelope1->text(), "Imprime Envelope");
  EXPECT_EQ(f->Historico->text(), "Histórico do Cliente");
  bool mostrado = false;
  plat::TextPrintJob::setPreviewHandler([&](const plat::TextDocument&, QWidget*) { return mostrado = true; });
  ModalScript modais;
  modais.then<plat::PrinterSetupDialog>([](plat::PrinterSetupDialog* d) { d->reject(); });
  f->ImprimirEnvelope1->trigger();
  // This proves the printer dialog really came up; without it, a menu item that did nothing would
  // also leave the flag unset.
  EXPECT_EQ(modais.pending(), 0);
  EXPECT_FALSE(mostrado);  // nothing went to paper nor to the preview
  // The handler holds a reference to a local variable and is kept outside this test, so it must be
  // cleared before the variable goes away.
  plat::TextPrintJob::setPreviewHandler({});
}

TEST_F(CadCliente, PopupsDosCadastrosSemORegistroAvisamComORegistroRelemALista) {
  abreCliente();
  const struct {
    QAction* item;
    const char* texto;
    const char* classe;
  } popups[] = {{f->MenuItem2, "Cadastrar Tipo de Cliente", "TFrmCadTipoCliente"},
                {f->MenuItem4, "Cadastar Desconto", "TFrmCadDesconto"},
                {f->MenuItem1, "Cadastrar Local de Cobrança", "TFrmCadLocalCobranca"},
                {f->CadAtivComercial, "Cadastrar Atividade Comercial", "TFrmCadAtivComercial"},
                {f->MenuItem3, "Cadastar Prazos", "TFrmCadPrazo"}};
  // Each popup is tried without its register and must say so. A class that is already registered
  // is skipped, because its item would open a real window instead of the message.
  for (const auto& p : popups) {
    SCOPED_TRACE(p.classe);
    EXPECT_EQ(p.item->text(), QString::fromUtf8(p.texto));
    if (FormularioDisponivel(QString::fromLatin1(p.classe))) continue;  // the register arrived meanwhile
    ScriptedDialogs caixas;
    caixas.expectInformation();
    p.item->trigger();
    EXPECT_EQ(caixas.last().text, TextoFormularioIndisponivel());
  }
  // With the register: it is shown for one new row, and the lookup then offers that row; the
  // customer's own terms keep what was typed.
  db->execute("INSERT INTO PRAZOS (CDPRAZO, DESCRICAO, PRAZO) VALUES (1, 'DIA 10', 10)");
  // The customer is in the middle of an insertion with a term already posted, so rereading the
  // lookups below must not throw either away.
  f->AdicionarClick();
  f->TB_PrazoCli.Append();
  f->TB_PrazoCli.FieldByName(QStringLiteral("CDPRAZO")).SetAsInteger(1);
  f->TB_PrazoCli.Post();
  {
    RegistroSubstituto tipo(QStringLiteral("TFrmCadTipoCliente"));
    RegistroSubstituto prazo(QStringLiteral("TFrmCadPrazo"));
    ModalScript modais;
    // The row is added while the window is open, as a user of the register would do. The lookup
    // can offer it only if it is read again after the window closes.
    modais.then([&](QWidget* w) {
      EXPECT_FALSE(w->isWindowType() && w->parentWidget());  // a window of its own, not a child
      db->execute("INSERT INTO TIPOCLIENTE (CDTIPO, DESCRICAO) VALUES (3, 'ATACADO')");
    });
    modais.then([&](QWidget*) { db->execute("INSERT INTO PRAZOS (CDPRAZO, DESCRICAO, PRAZO) VALUES (2, 'DIA 20', 20)"); });
    f->MenuItem2->trigger();
    f->MenuItem3->trigger();
  }
  EXPECT_TRUE(f->Tb_TipoCli.Locate(QStringLiteral("CDTIPO"), 3));
  EXPECT_TRUE(f->Tb_Prazo.Locate(QStringLiteral("CDPRAZO"), 2));
  EXPECT_EQ(f->TB_PrazoCli.RecordCount(), 1);
  EXPECT_TRUE(f->Editando());
  f->CancelarClick();
}

// The chosen customer travels to the history window through the global CdClienteEscolhido. It is
// set to 0 before each try, so the value found afterwards must come from that try.
TEST_F(CadCliente, HistoricoDoClienteAtualPelaFabrica) {
  insereCliente(1, "ANA", kCpfValido);
  insereCliente(2, "BIA", "111.444.777-35");
  liga("Cliente_Cad_Vem_Todos");
  abreCliente();
  ASSERT_TRUE(f->Tb_Cliente.Locate(QStringLiteral("CDCLIENTE"), 2));
  const QString classe = QStringLiteral("TFrmRelHistoricoCliente");
  CdClienteEscolhido = 0;
  if (!FormularioDisponivel(classe)) {
    ScriptedDialogs caixas;
    caixas.expectInformation();
    f->Historico->trigger();
    EXPECT_EQ(caixas.last().text, TextoFormularioIndisponivel());
    EXPECT_EQ(CdClienteEscolhido, 2);
    EXPECT_TRUE(FrmSplash.isNull());  // the wait box is gone on this path too
  }
  CdClienteEscolhido = 0;
  ASSERT_TRUE(f->Tb_Cliente.Locate(QStringLiteral("CDCLIENTE"), 1));
  {
    RegistroSubstituto historico(classe);
    f->Historico->trigger();
    // The trigger has returned and the window is still visible, so the history does not block the
    // register. It is found by its class name, as other callers would find it.
    QPointer<QWidget> h = Formulario(classe);
    ASSERT_TRUE(h);
    EXPECT_EQ(CdClienteEscolhido, 1);
    EXPECT_TRUE(h->isVisible());
    EXPECT_TRUE(FrmSplash.isNull());
    delete h.data();
  }
}

// Enter acts as Tab would in three places: from the last field of one page to the next page, along
// the cells of the vehicle grid, and from the last cell to a new line.
TEST_F(CadCliente, EnterNaGradeDeVeiculosENosSaltosDePagina) {
  insereCliente(1, "ANA", kCpfValido);
  liga("Cliente_Cad_Vem_Todos");
  liga("Cliente_TabSheet_Equipamentos");
  liga("Cliente_TabSheet_Controle");
  abreCliente();
  f->AlterarClick();
  // Enter in the postal code goes on to the e-mail of the additional data.
  f->Edit_CEP->setFocus();
  tecla(Qt::Key_Return);
  EXPECT_EQ(f->PageControlCadastro->activePage(), f->TabSheet_DadosAdicionais);
  EXPECT_EQ(QApplication::focusWidget(), f->Edit_Email);
  // In the vehicle grid: one column right, and on the last a new line from the first column.
  f->PageControlCadastro->setActivePage(f->TabSheet_Equipamentos);
  // The line gets a MARCA before Post, because a vehicle without one would not be kept and there
  // would be no cell to type over.
  f->Tb_Veiculo.FieldByName(QStringLiteral("MARCA")).SetAsString(QStringLiteral("TRATOR"));
  f->Tb_Veiculo.Post();
  f->Grid_Veiculo->setFocus();
  f->Grid_Veiculo->setCurrentIndex(f->Grid_Veiculo->model()->index(0, 0));
  // Typed on the cell: the edit opens over it and what is typed goes in capitals.
  digita("p");
  ASSERT_TRUE(f->Grid_Veiculo->isEditingCell());
  EXPECT_EQ(QApplication::focusWidget(), f->Grid_Veiculo->cellEditor());
  digita("atrol");
  EXPECT_EQ(f->Grid_Veiculo->currentIndex().column(), 0);
  EXPECT_EQ(f->Tb_Veiculo.FieldByName(QStringLiteral("MARCA")).AsString(), "PATROL");
  tecla(Qt::Key_Return);  // the edit closes and the grid goes on to the next column
  EXPECT_FALSE(f->Grid_Veiculo->isEditingCell());
  EXPECT_EQ(QApplication::focusWidget(), f->Grid_Veiculo);
  EXPECT_EQ(f->Grid_Veiculo->currentIndex().column(), 1);
  // Column 4 is the last one of this grid. Enter there has nowhere to go on the line, so it starts
  // another, which gets its key at once and is current at column 0.
  f->Grid_Veiculo->setCurrentIndex(f->Grid_Veiculo->model()->index(0, 4));
  tecla(Qt::Key_Return);
  EXPECT_EQ(f->Tb_Veiculo.State(), plat::DataSetState::Insert);
  EXPECT_GT(f->Tb_Veiculo.FieldByName(QStringLiteral("CDVEICULO")).AsInteger(), 0);
  EXPECT_EQ(f->Grid_Veiculo->currentIndex().column(), 0);
  f->GravarClick();
  EXPECT_FALSE(f->Editando());
  EXPECT_EQ(conta("VEICULO"), 1);  // the new line had no MARCA
}

// The phones are stored as bare digits and the mask depends on their length: ten digits show as
// (44)3322-1100, eleven as (44)99988-7766.
TEST_F(CadCliente, FonesGuardadosEmDigitosAparecemComAMascaraNaGradeENaConsulta) {
  insereCliente(1, "ANA", kCpfValido);
  db->execute("INSERT INTO FONE (CDFONE, CDCLIENTE, FONE, DESCRICAO) VALUES (1, 1, '4433221100', 'CASA')");
  db->execute("INSERT INTO FONE (CDFONE, CDCLIENTE, FONE, DESCRICAO) VALUES (2, 1, '44999887766', 'CELULAR')");
  liga("Cliente_Cad_Vem_Todos");
  abreCliente();
  QStringList vistos;
  for (f->Tb_Fone.First(); !f->Tb_Fone.Eof(); f->Tb_Fone.Next())
    vistos << f->Tb_Fone.FieldByName(QStringLiteral("FONE")).DisplayText();
  EXPECT_EQ(vistos, QStringList({"(44)3322-1100", "(44)99988-7766"}));
  // The loop ran past the last phone, so the first is made current again before the fields of the
  // consulting panel are compared with it.
  f->Tb_Fone.First();
  EXPECT_EQ(f->Edit_ClienteConsulta->text(), "ANA");
  EXPECT_EQ(f->Edit_FoneConsulta->text(), "(44)3322-1100");
  EXPECT_EQ(f->Tb_Fone.FieldByName(QStringLiteral("FONE")).AsString(), "4433221100");  // stored as typed digits
}

// Refusing to abandon the edit leaves FechandoCadastroCliente set. The second Esc is then taken
// without a question and, as the checks after it show, without closing the window.
TEST_F(CadCliente, EscDuasVezesDepoisDeRecusarAbandonarDeixaAJanelaAberta) {
  abreCliente();
  f->AdicionarClick();
  f->setFocus();
  {
    ScriptedDialogs caixas;
    caixas.expect(DialogKind::Information, DialogResult::No);  // keep editing
    tecla(Qt::Key_Escape);
    EXPECT_EQ(caixas.shown().size(), 1u);
  }
  EXPECT_TRUE(f->FechandoCadastroCliente);
  {
    ScriptedDialogs caixas;  // no question this time
    tecla(Qt::Key_Escape);
    EXPECT_TRUE(caixas.shown().empty());
  }
  // A window that closes may be freed later, not at once. Pending events are handled first, so
  // that f would already be null here if the second Esc had closed it.
  QApplication::processEvents();
  Libera();
  ASSERT_TRUE(f);
  EXPECT_TRUE(f->Editando());
  f->CancelarClick();
}

// The limit and situation panels open for a master user or for one whose switch is on. Of the four
// combinations, the three that decide the rule are tried: neither, the switch alone, and the
// master alone.
TEST_F(CadCliente, UsuarioComumSemAChaveNaoMudaLimitePrazosESituacao) {
  const QString antes = UsuarioMaster;
  const struct {
    const char* master;
    const char* chave;
    bool editavel;
  } casos[] = {{"N", "N", false}, {"N", "S", true}, {"S", "N", true}};
  for (const auto& c : casos) {
    SCOPED_TRACE(std::string(c.master) + c.chave);
    // The user and the switch are set before the window is created, which is why each case opens a
    // new window and deletes it at the end.
    UsuarioMaster = QString::fromLatin1(c.master);
    liga("Cliente_panel_tipo_situacao_altera", c.chave);
    abreCliente();
    f->AdicionarClick();  // the data panels are open for typing
    EXPECT_EQ(f->Painel_LimitePrazo->isEnabled(), c.editavel);
    EXPECT_EQ(f->Painel_TipoSituacao->isEnabled(), c.editavel);
    // The name stays editable in every case, so the rule closes the two panels and not the whole
    // customer.
    EXPECT_TRUE(f->Edit_NOME->isEnabled());
    f->CancelarClick();
    delete f.data();
  }
  UsuarioMaster = antes;
}

// The service order's contract: the menu handler opens the register; to change one customer the
// caller lists that customer alone and calls AlterarClick; to create one it calls AdicionarClick
// and puts the name it holds into NOME.
TEST_F(CadCliente, OrdemDeServicoAbreOClienteParaAlterarOuIncluir) {
  // The caller knows the register by its class name alone and reaches its list and buttons by
  // name. Renaming Tb_Cliente, AlterarClick or AdicionarClick would therefore break it without a
  // compile error.
  insereCliente(1, "ANA", kCpfValido);
  insereCliente(2, "BIA", "111.444.777-35");
  principal->DB_Norvane = plat::Connection::attach(db.options());
  principal->tb_configusa.Close();
  principal->tb_configusa.SetConnection(&principal->DB_Norvane);
  principal->tb_configusa.Open();
  principal->Cadastro_de_ClientesClick();
  QWidget* janela = Formulario(QStringLiteral("TFrmCadCliente"));
  f = qobject_cast<TFrmCadCliente*>(janela);
  ASSERT_TRUE(f);
  plat::ClientDataSet* clientes = DataSetPublicado(janela, QStringLiteral("Tb_Cliente"));
  // The list found by name has to be the form's own and not a copy, since the caller changes its
  // query and expects the form to work on the result.
  ASSERT_EQ(clientes, &f->Tb_Cliente);
  clientes->Close();
  clientes->SetCommandText(QStringLiteral("SELECT * FROM CLIENTE WHERE CDCLIENTE = :PCDCLIENTE"));
  clientes->ParamByName(QStringLiteral("PCDCLIENTE")) = 2;
  clientes->Open();
  ASSERT_TRUE(ChamaMetodo(janela, "AlterarClick"));
  EXPECT_TRUE(f->Editando());
  EXPECT_EQ(campo("NOME").AsString(), "BIA");
  // Going into edit and cancelling must both leave the caller's query in place; going back to the
  // form's usual list would put the caller on another customer.
  EXPECT_EQ(f->Tb_Cliente.RecordCount(), 1);  // the one-customer list stays
  f->CancelarClick();
  EXPECT_EQ(f->Tb_Cliente.RecordCount(), 1);
  ASSERT_TRUE(ChamaMetodo(janela, "AdicionarClick"));
  campo("NOME").SetAsString(QStringLiteral("CARLOS"));
  campo("TIPO").SetAsString(QStringLiteral("F"));
  campo("CPF_CNPJ").SetAsString(QStringLiteral("390.533.447-05"));
  f->GravarClick();
  EXPECT_FALSE(f->Editando());
  EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM CLIENTE WHERE NOME = 'CARLOS'").asInt(), 1);
}

// Five choices are made in lists and one number is typed; all six end up in the equipment row,
// which the customer did not have before.
TEST_F(CadCliente, InformacoesDosEquipamentosEscolhidasNasListasEGuardadas) {
  insereCliente(1, "ANA", kCpfValido);
  liga("Cliente_Cad_Vem_Todos");
  liga("Cliente_TabSheet_InfoEquipamentos");
  abreCliente();
  // Enter on the Consulta grid puts the customer into edit.
  f->Grid->setFocus();
  tecla(Qt::Key_Return);
  ASSERT_TRUE(f->Editando());
  EXPECT_EQ(f->PageControl->activePage(), f->TabSheet_MANUTENCAO);
  const struct {
    const char* combo;
    const char* texto;
    const char* coluna;
  } escolhas[] = {{"Cbx_Manutencao", "PREVENTIVA", "MANUTENCAO"},
                  {"Cbx_Execucao", "MECÂNICO PRÓPRIO", "EXECUCAO"},
                  {"Cbx_Responsavel", "ENCARREGADO", "RESPONSAVEL"},
                  {"Cbx_CTC", "MÉDIA", "CTC"},
                  {"Cbx_CGC", "ALTA", "CGC"}};
  for (const auto& e : escolhas) {
    // The lists are looked up by object name, so a renamed control stops the test here with its
    // name and not with a null pointer.
    auto* combo = f->findChild<plat::DBLookupCombo*>(QString::fromLatin1(e.combo));
    ASSERT_TRUE(combo) << e.combo;
    const int i = combo->findText(QString::fromUtf8(e.texto));
    ASSERT_GE(i, 0) << e.texto;
    combo->setCurrentIndex(i);
    // Changing the index from code does not send activated in Qt; that signal stands for a choice
    // by the user, so the test sends it itself.
    emit combo->activated(i);  // as the user's choice
  }
  f->Tb_InfoEquipamento.FieldByName(QStringLiteral("PERSPECTIVA_HORA_MES")).SetAsDecimal(plat::Decimal::fromString("120.50"));
  f->GravarClick();
  ASSERT_FALSE(f->Editando());
  plat::Record r = *db->queryOne("SELECT * FROM INFO_EQUIPAMENTO WHERE CDCLIENTE = 1");
  // The column keeps the text that was shown, accents included, and not a code, so changing a text
  // in the list would leave older rows with the former one.
  for (const auto& e : escolhas) EXPECT_EQ(r[e.coluna].asString(), QString::fromUtf8(e.texto)) << e.coluna;
  EXPECT_EQ(r["PERSPECTIVA_HORA_MES"].asDecimal(), plat::Decimal::fromString("120.50"));
}

// The three dialogs share one base class and the same grid behaviour; what differs is the column
// of the phone, 5 for the bank reference and 1 for the other two.
TEST_F(CadCliente, FonesDasReferenciasESociosDigitadosComAPontuacao) {
  insereCliente(1, "ANA", kCnpjValido, "J");
  liga("Cliente_Cad_Vem_Todos");
  abreCliente();
  f->AlterarClick();
  const struct {
    std::function<TFrmInsereLinhasCliente*()> cria;
    int coluna;
  } dialogos[] = {{[] { return new TFrmInsereReferencia; }, 1},
                  {[] { return new TFrmInsereReferenciaBancaria; }, 5},
                  {[] { return new TFrmInsereSocio; }, 1}};
  for (const auto& c : dialogos) {
    QPointer<TFrmInsereLinhasCliente> d = c.cria();
    SCOPED_TRACE(d->caption().toStdString());
    // Opening a cell in an empty list has to start a line first, since there is no row to edit. It
    // begins at column 0 whatever column the phone is in.
    d->Grid->openCellEditor();  // an empty list: its first line is started, at the first column
    ASSERT_TRUE(d->Grid->isEditingCell());
    EXPECT_EQ(d->DataSet().State(), plat::DataSetState::Insert);
    EXPECT_EQ(d->Grid->currentIndex().column(), 0);
    d->Grid->closeCellEditor();
    d->Grid->setCurrentIndex(d->Grid->model()->index(0, c.coluna));
    d->Grid->openCellEditor();
    ASSERT_TRUE(d->Grid->isEditingCell());
    // The 1 in the middle part keeps the punctuation in the stored text, unlike the customer's own
    // phones, whose mask has a 0 there and stores bare digits.
    EXPECT_EQ(d->Grid->cellEditor()->editMask().spec(), "(99)9999-9999;1;_");
    d->Grid->closeCellEditor();
    // The started line is dropped, so the check in consulting mode begins again with an empty
    // list, where opening a cell would otherwise start a line.
    d->DataSet().Cancel();
    // Opened for consulting, its grid takes nothing.
    d->ModoConsulta();
    d->Grid->openCellEditor();
    EXPECT_FALSE(d->Grid->isEditingCell());
    delete d.data();
  }
  f->CancelarClick();
}
