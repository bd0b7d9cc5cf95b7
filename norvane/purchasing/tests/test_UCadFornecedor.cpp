// The supplier register driven offscreen over a real database, as a child window of the main
// window: the code of a new supplier from its procedure, the document rules and messages of the
// strict save (a table of cases), the relaxed save, the two switches, the service type, the bank
// accounts saved with the supplier in one transaction (a refusal stores nothing and a retry stores
// both), the delete check against purchase invoices, the closing questions, a supplier changed on
// another workstation, and two workstations adding suppliers at once.
#include <QApplication>
#include <QLabel>
#include <QPrintPreviewDialog>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include "platform/ui/RequiredFields.h"

#include "norvane/purchasing/tests/CadastroDeCompras.h"

#include "norvane/core/UBuscaNaGrade.h"
#include "norvane/core/U_Documentos.h"
#include "norvane/core/U_FabricaFormularios.h"
#include "norvane/core/U_RotinasCadastro.h"
#include "norvane/purchasing/UCadFornecedor.h"
#include "norvane/purchasing/UInsereContaBancariaFornec.h"
#include "platform/ui/DBCheckBox.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBLookupCombo.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/Panel.h"
#include "platform/ui/testing/ModalScript.h"
#include "platform/ui/testing/ScriptedDialogs.h"

using plat::DialogKind;
using plat::DialogResult;
using plat::test::ModalScript;
using plat::test::ScriptedDialogs;

namespace {

// Both numbers have right check digits and carry their punctuation. The strict save needs the
// punctuation too: the table of cases below shows the same CNPJ refused as incomplete when it is
// bare digits.
const char* const kCnpjValido = "11.222.333/0001-81";
const char* const kCpfValido = "529.982.247-25";

// The helpers write to the datasets or the database directly, without the masks. Tests about
// typing set the focus and use digita() instead.
class CadFornecedor : public TTesteDeCompras<TFrmCadFornecedor> {
 protected:
  plat::Field& campo(const char* nome) { return f->Tb_Fornecedor.FieldByName(QString::fromLatin1(nome)); }
  void poe(const char* nome, const QString& valor) { campo(nome).SetAsString(valor); }
  // A new company with everything the strict save asks for.
  void novaEmpresa(const char* nome = "ACME", const char* cnpj = kCnpjValido) {
    // Presses "Adicionar" itself and leaves the form editing, so the caller can still change a
    // field before GravarClick().
    f->AdicionarClick();
    poe("TIPO", QStringLiteral("J"));
    poe("NOME", QString::fromUtf8(nome));
    poe("RAZAOSOCIAL", QStringLiteral("ACME LTDA"));
    poe("IE_RG", QStringLiteral("123.456.789.012"));
    poe("CPF_CNPJ", QString::fromLatin1(cnpj));
  }
  // Stores the row by SQL, past all the checks of the form. A form already open has to close and
  // open its dataset to see it, as the printing test does. Type J gets the CNPJ and any other type
  // the CPF, so two companies made here share one document.
  void insereFornecedor(int codigo, const char* nome, const char* tipo = "J") {
    db->execute("INSERT INTO FORNECEDOR (CDFORNECEDOR, NOME, TIPO, RAZAOSOCIAL, CPF_CNPJ, IE_RG) "
                "VALUES (:C, :N, :T, 'RAZAO', :D, '1')",
                {{"C", codigo}, {"N", nome}, {"T", tipo}, {"D", tipo[0] == 'J' ? kCnpjValido : kCpfValido}});
  }
  // A bank account typed in the register's list.
  void contaBancaria(const char* banco) {
    // Post() leaves the account in the form's dataset; GravarClick() is what sends it to the
    // database with the supplier.
    f->Tb_ContaBancaria.Append();
    f->Tb_ContaBancaria.FieldByName(QStringLiteral("BANCO")).SetAsString(QString::fromLatin1(banco));
    f->Tb_ContaBancaria.FieldByName(QStringLiteral("AGENCIA")).SetAsString(QStringLiteral("0001"));
    f->Tb_ContaBancaria.FieldByName(QStringLiteral("CONTA")).SetAsString(QStringLiteral("12345-6"));
    f->Tb_ContaBancaria.Post();
  }
};

TEST_F(CadFornecedor, PrimeiroFornecedorTemCodigoUmECnpjDigitadoNaMascaraFicaComPontuacao) {
  abreRegistro();
  EXPECT_EQ(f->caption(), "Manutenção de Fornecedor");
  // "Imprimir" is off with an empty register and stays off while the first supplier is being
  // typed.
  EXPECT_FALSE(f->Imprimir->isEnabled());
  f->AdicionarClick();
  // The code is already there when the insert begins, before anything is saved.
  EXPECT_EQ(campo("CDFORNECEDOR").AsInteger(), 1);
  EXPECT_EQ(campo("DTCADASTRO").AsDate(), QDate::currentDate());
  EXPECT_EQ(f->PageControl->activePage(), f->TabSheet_MANUTENCAO);
  EXPECT_EQ(QApplication::focusWidget(), f->Lkp_Tipo);
  EXPECT_FALSE(f->Imprimir->isEnabled());
  // The type chosen while editing renames the fields and sets the masks.
  escolhe(f->Lkp_Tipo, QStringLiteral("JURÍDICA"));
  EXPECT_EQ(campo("TIPO").AsString(), "J");
  EXPECT_EQ(f->Lb_CPF_CNPJ->text(), "CNPJ");
  // The names required of a company carry the "*".
  EXPECT_EQ(f->Lb_Nome->text(), plat::RequiredCaption("NOME FANTASIA", true));
  EXPECT_EQ(plat::CaptionLabelOf(f->Edit_RazaoSocial)->text(), plat::RequiredCaption("RAZÃO SOCIAL", true));
  // The mask supplies the punctuation: the 14 digits 11222333000181 typed below are stored as the
  // 18 characters 11.222.333/0001-81.
  EXPECT_EQ(f->Edit_CPF_CNPJ->editMask().spec(), "99.999.999/9999-99;1;_");
  EXPECT_EQ(f->Edit_IE_RG->editMask().spec(), "999.999.999.999;1;_");
  // digita() needs the edit to have the focus first. The focus then moves on after each number, as
  // it would with a user, before the save.
  f->Edit_CPF_CNPJ->setFocus();
  digita("11222333000181");
  f->Edit_IE_RG->setFocus();
  digita("123456789012");
  f->Edit_Nome->setFocus();
  poe("NOME", QStringLiteral("ACME"));
  poe("RAZAOSOCIAL", QStringLiteral("ACME COMERCIO LTDA"));
  f->GravarClick();
  ASSERT_FALSE(f->Editando());
  // The ASSERT above guards this dereference: after a refused save there would be no row to read.
  plat::Record r = *db->queryOne("SELECT * FROM FORNECEDOR");
  EXPECT_EQ(r["CDFORNECEDOR"].asInt(), 1);
  EXPECT_EQ(r["CPF_CNPJ"].asString(), kCnpjValido);  // two dots, a slash and a hyphen
  EXPECT_EQ(r["IE_RG"].asString(), "123.456.789.012");
  // A goods receipt finds it by the NF-e's 14 digits formatted the same way.
  EXPECT_EQ(db->scalar("SELECT CDFORNECEDOR FROM FORNECEDOR WHERE CPF_CNPJ = :P", {{"P", MascaraCNPJ("11222333000181")}})
                .asInt(),
            1);
  // The masks go after the save; "Imprimir" comes back.
  EXPECT_TRUE(f->Edit_CPF_CNPJ->editMask().isEmpty());
  EXPECT_TRUE(f->Edit_IE_RG->editMask().isEmpty());
  EXPECT_TRUE(f->Imprimir->isEnabled());
  EXPECT_FALSE(f->TabSheet_DadosGerais->isEnabled());
}

TEST_F(CadFornecedor, DocumentoIncompletoOuInvalidoERecusadoComSuaMensagem) {
  // Each row has a single fault and is otherwise complete, so the message tells which rule fired.
  // An empty razao is no fault for type F. A blank or a missing character gives the "completo"
  // warning, while a full-length number with wrong digits gives the "INVÁLIDO" error:
  // 11.222.333/0001-8 has 17 of 18 characters, whereas 11.222.333/0001-82 has them all and fails
  // on the last digit.
  const struct {
    const char* tipo;
    const char* documento;
    const char* razao;
    const char* ie;
    DialogKind tipoCaixa;
    const char* texto;
  } casos[] = {
      {"", kCnpjValido, "R", "1", DialogKind::Error, "Escolha o tipo do Fornecedor!"},
      {"J", "11.222.333/0001-8", "R", "1", DialogKind::Warning, "Digite o CNPJ completo"},  // a blank left at the end
      {"J", "11.222. 33/0001-81", "R", "1", DialogKind::Warning, "Digite o CNPJ completo"},  // a blank inside
      {"J", "11.222.333/0001-82", "R", "1", DialogKind::Error, "CNPJ INVÁLIDO"},
      {"J", "AB.CDE.FGH/IJKL-MN", "R", "1", DialogKind::Error, "CNPJ INVÁLIDO"},
      {"J", "11222333000181", "R", "1", DialogKind::Warning, "Digite o CNPJ completo"},  // no punctuation: too short
      {"J", kCnpjValido, "", "1", DialogKind::Warning, "Preencha os campos! (Razão Social)"},
      {"J", kCnpjValido, "R", "", DialogKind::Warning, "Preencha os campos! (IE)"},
      {"F", "529.982.247-2", "", "1", DialogKind::Warning, "Digite o CPF completo"},
      {"F", "529.982.247-26", "", "1", DialogKind::Error, "CPF INVÁLIDO"},
      {"F", kCpfValido, "", "", DialogKind::Warning, "Preencha os campos! (RG)"},
  };
  abreRegistro();
  // One form serves all the cases, so each has to end with CancelarClick() for the next
  // "Adicionar" to begin with a new record.
  for (const auto& c : casos) {
    SCOPED_TRACE(std::string(c.tipo) + " " + c.documento + " " + c.texto);
    f->AdicionarClick();
    poe("TIPO", QString::fromLatin1(c.tipo));
    poe("NOME", QStringLiteral("NOME"));
    poe("RAZAOSOCIAL", QString::fromLatin1(c.razao));
    poe("IE_RG", QString::fromLatin1(c.ie));
    // Written to the field and not typed, so letters and inner blanks that the numeric mask would
    // hold back still reach the save.
    poe("CPF_CNPJ", QString::fromLatin1(c.documento));
    {
      ScriptedDialogs caixas;
      // The kind of box is part of the expectation, not just its text.
      caixas.expect(c.tipoCaixa, DialogResult::Ok);
      f->GravarClick();
      EXPECT_EQ(caixas.last().text, QString::fromUtf8(c.texto));
    }
    // A refusal must keep the record in edit, so the user can correct it.
    EXPECT_TRUE(f->Editando());
    f->CancelarClick();
  }
  EXPECT_EQ(conta("FORNECEDOR"), 0);
}

TEST_F(CadFornecedor, CnpjComBrancoNaMascaraPedeONumeroCompletoAntesDosDigitos) {
  abreRegistro();
  f->AdicionarClick();
  escolhe(f->Lkp_Tipo, QStringLiteral("JURÍDICA"));
  poe("NOME", QStringLiteral("ACME"));
  poe("RAZAOSOCIAL", QStringLiteral("ACME LTDA"));
  poe("IE_RG", QStringLiteral("1"));
  f->Edit_CPF_CNPJ->setFocus();
  // Thirteen digits leave the last place of the mask empty while the punctuation is there. The
  // answer must be that the number is incomplete, not that it is invalid.
  digita("1122233300018");  // one digit missing
  // The focus is moved away first, so the check after the save proves that the refusal brought it
  // back to the document.
  f->Edit_Nome->setFocus();
  ScriptedDialogs caixas;
  caixas.expectWarning();
  f->GravarClick();
  EXPECT_EQ(caixas.last().text, "Digite o CNPJ completo");
  EXPECT_EQ(QApplication::focusWidget(), f->Edit_CPF_CNPJ);
  EXPECT_TRUE(f->Editando());
}

TEST_F(CadFornecedor, ModoSemValidacaoGravaEmpresaSemCnpjEPedeSoOsNomes) {
  // The switch is set before the form opens, and the ASSERT below confirms that the form took it
  // up.
  liga("Fornecedor_Permite_Campos_Vazios");
  abreRegistro();
  ASSERT_TRUE(f->PermiteCamposVazios);
  // isHidden() tells whether the label itself was hidden; isVisible() would also be false just
  // because a parent or its page is not showing.
  EXPECT_TRUE(f->Lb_CPF_CNPJ_Obrigatorio->isHidden());
  EXPECT_TRUE(f->Lb_IE_RG_Obrigatorio->isHidden());
  // A person needs just the name. A company needs both names, and when both are missing one
  // message lists them together, the Razão Social first.
  const struct {
    const char* tipo;
    const char* nome;
    const char* razao;
    const char* texto;
  } recusas[] = {
      {"F", "", "", "Preencha os campos! (Nome)"},
      {"J", "ACME", "", "Preencha os campos! (Razão Social)"},
      {"J", "", "", "Preencha os campos! (Razão Social, Nome Fantasia)"},
      {"", "ACME", "ACME LTDA", "Preencha os campos! (Tipo)"},
  };
  for (const auto& r : recusas) {
    SCOPED_TRACE(r.texto);
    f->AdicionarClick();
    poe("TIPO", QString::fromLatin1(r.tipo));
    poe("NOME", QString::fromLatin1(r.nome));
    poe("RAZAOSOCIAL", QString::fromLatin1(r.razao));
    // This script lives to the end of the iteration, so it also covers the CancelarClick() below.
    ScriptedDialogs caixas;
    caixas.expectWarning();
    // Calls the relaxed save directly to see its false result on a refusal. The save after the
    // loop goes through GravarClick(), which shows that the button takes this path when the switch
    // is on.
    EXPECT_FALSE(f->GravaSemValidarDocumento());
    EXPECT_EQ(caixas.last().text, QString::fromUtf8(r.texto));
    EXPECT_TRUE(f->Editando());
    f->CancelarClick();
  }
  f->AdicionarClick();
  poe("TIPO", QStringLiteral("J"));
  poe("NOME", QStringLiteral("ACME"));
  poe("RAZAOSOCIAL", QStringLiteral("ACME LTDA"));
  f->GravarClick();
  EXPECT_FALSE(f->Editando());
  plat::Record r = *db->queryOne("SELECT * FROM FORNECEDOR");
  EXPECT_EQ(r["NOME"].asString(), "ACME");
  // The document was not filled in, and it must be stored as NULL, not as an empty text.
  EXPECT_TRUE(r["CPF_CNPJ"].isNull());
}

TEST_F(CadFornecedor, PaginaDeDadosAdicionaisSegueSuaChave) {
  // A missing row counts as "S": the page is hidden only by an explicit "N".
  const struct {
    const char* ver;  // nullptr: no row
    bool visivel;
  } casos[] = {{nullptr, true}, {"S", true}, {"N", false}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.ver ? c.ver : "(sem linha)");
    if (c.ver)
      liga("Fornecedor_TabSheet_Dados_Adicionais", c.ver);
    else
      apaga("Fornecedor_TabSheet_Dados_Adicionais");
    // The form is opened afresh for each case, after the switch has been changed, so that it meets
    // the new value.
    abreRegistro();
    // The visibility is asked of the tab by its index, since the page widget is also not visible
    // whenever another tab is in front.
    EXPECT_EQ(f->PageControlCadastro->isTabVisible(f->PageControlCadastro->indexOf(f->TabSheet_DadosAdicionais)),
              c.visivel);
    // The old form has to go before abreRegistro() makes the next one.
    delete f.data();
  }
}

TEST_F(CadFornecedor, SemServicoOTipoDeServicoEApagado) {
  // The type has to exist before the supplier can refer to it.
  db->execute("INSERT INTO TIPOSERVICOFORNEC (CDTIPOSERVICOFORNEC, DESCRICAO) VALUES (1, 'MANUTENCAO')");
  abreRegistro();
  novaEmpresa();
  f->PageControlCadastro->setActivePage(f->TabSheet_DadosAdicionais);
  // A new supplier starts without services, so the lookup begins disabled.
  EXPECT_FALSE(f->Lkp_TipoServico->isEnabled());
  f->Chk_Servico->click();  // ticked: the service type can be chosen
  EXPECT_EQ(campo("SERVICO").AsString(), "S");
  EXPECT_TRUE(f->Lkp_TipoServico->isEnabled());
  campo("CDTIPOSERVICOFORNEC").SetAsInteger(1);
  f->GravarClick();
  ASSERT_EQ(db->scalar("SELECT CDTIPOSERVICOFORNEC FROM FORNECEDOR").asInt(), 1);

  // Unticked on the page: the lookup goes grey and empty.
  f->AlterarClick();
  f->PageControlCadastro->setActivePage(f->TabSheet_DadosAdicionais);
  ASSERT_TRUE(f->Chk_Servico->isChecked());
  // Unticking empties the type in the record at once; the save that follows then carries the NULL
  // to the database.
  f->Chk_Servico->click();
  EXPECT_EQ(campo("SERVICO").AsString(), "N");
  EXPECT_FALSE(f->Lkp_TipoServico->isEnabled());
  EXPECT_TRUE(campo("CDTIPOSERVICOFORNEC").IsNull());
  f->GravarClick();
  EXPECT_TRUE(db->scalar("SELECT CDTIPOSERVICOFORNEC FROM FORNECEDOR").isNull());

  // A type left in the row of a supplier without services is cleared by the save.
  f->AlterarClick();
  // SERVICO is still "N" from the save before. Writing the field directly does not touch the
  // disabled lookup or the check box, so the NULL found afterwards has to come from the save
  // itself.
  campo("CDTIPOSERVICOFORNEC").SetAsInteger(1);
  f->GravarClick();
  EXPECT_TRUE(db->scalar("SELECT CDTIPOSERVICOFORNEC FROM FORNECEDOR").isNull());
}

TEST_F(CadFornecedor, FornecedorDeNotaDeCompraNaoEApagadoEAMensagemNomeiaANota) {
  criaNotaCompra();
  insereFornecedor(1, "ACME");
  insereFornecedor(2, "BETA");
  // The invoice names supplier 1, while the bank account below belongs to supplier 2. One supplier
  // tests the refusal and the other the delete that takes its accounts along.
  notaCompra(4512, "CDFORNECEDOR", 1);
  db->execute("INSERT INTO CONTABANCARIAFORNEC (CDCONTABANCARIAFORNEC, CDFORNECEDOR, BANCO) VALUES (1, 2, 'B')");
  abreRegistro();
  // DeletarClick() acts on the current record, so the position must be set first; ASSERT stops the
  // test before the wrong supplier is deleted.
  ASSERT_TRUE(f->Tb_Fornecedor.Locate(QStringLiteral("CDFORNECEDOR"), 1));
  {
    ScriptedDialogs caixas;
    // The question comes first and the invoice check after the Yes, so two boxes are expected in
    // this order.
    caixas.expect(DialogKind::Confirmation, DialogResult::Yes).expectWarning();
    f->DeletarClick();
    EXPECT_EQ(caixas.last().text, QStringLiteral("IMPOSSIVEL APAGAR! a nota 4512") + QString(2, QChar(13)) +
                                      QStringLiteral(" Está vinculada a este Fornecedor!"));
  }
  EXPECT_EQ(conta("FORNECEDOR"), 2);
  // One without invoices goes, with its bank accounts.
  ASSERT_TRUE(f->Tb_Fornecedor.Locate(QStringLiteral("CDFORNECEDOR"), 2));
  {
    ScriptedDialogs caixas;
    caixas.expect(DialogKind::Confirmation, DialogResult::Yes);
    f->DeletarClick();
  }
  EXPECT_EQ(conta("FORNECEDOR"), 1);
  EXPECT_EQ(conta("CONTABANCARIAFORNEC"), 0);
  // Answering No keeps it.
  {
    ScriptedDialogs caixas;
    // Only supplier 1 is left, and it has an invoice, yet no warning is scripted: a No ends the
    // matter before the invoices are looked at.
    caixas.expect(DialogKind::Confirmation, DialogResult::No);
    f->DeletarClick();
  }
  EXPECT_EQ(conta("FORNECEDOR"), 1);
}

TEST_F(CadFornecedor, ContasBancariasDeNovoFornecedorSaoGravadasComEleEVoltamAoReabrir) {
  abreRegistro();
  f->AdicionarClick();
  {
    ScriptedDialogs caixas;
    caixas.expectInformation();
    f->Bt_ContaBancariaClick();  // no name yet
    EXPECT_EQ(caixas.last().text, "Digite o código do fornecedor antes de cadastrar a Conta Bancária!");
  }
  novaEmpresa();
  // Read after novaEmpresa(), which presses "Adicionar" once more, so this is the code of the
  // record that will be saved.
  const int codigo = campo("CDFORNECEDOR").AsInteger();
  {
    ModalScript modal;
    // The script is set up before the button is pressed, because the click does not return until
    // the dialog has closed.
    modal.then<TFrmInsereContaBancariaFornec>([](TFrmInsereContaBancariaFornec* d) {
      EXPECT_EQ(d->caption(), "Manutenção de Contas Bancárias");
      d->DataSet().Append();
      // Typed in lower case on purpose: the stored texts are expected as BANCO DO BRASIL and 99-X.
      d->DataSet().FieldByName(QStringLiteral("BANCO")).SetAsString(QStringLiteral("banco do brasil"));
      d->DataSet().FieldByName(QStringLiteral("AGENCIA")).SetAsString(QStringLiteral("1234"));
      d->DataSet().FieldByName(QStringLiteral("CONTA")).SetAsString(QStringLiteral("99-x"));
      d->DataSet().Post();
      // This second account is left without Post(). The dialog's save button has to post it, or
      // the count below would be 1 and not 2.
      d->DataSet().Append();
      d->DataSet().FieldByName(QStringLiteral("BANCO")).SetAsString(QStringLiteral("CAIXA"));
      d->Bt_Salvar->click();
    });
    f->Bt_ContaBancariaClick();
  }
  EXPECT_TRUE(f->Editando());
  EXPECT_EQ(conta("CONTABANCARIAFORNEC"), 0);  // cached until the supplier's save
  f->GravarClick();
  ASSERT_FALSE(f->Editando());
  // Counting by the supplier's code proves that the accounts were tied to it, although neither was
  // given a code in the dialog.
  EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM CONTABANCARIAFORNEC WHERE CDFORNECEDOR = :C", {{"C", codigo}}).asInt(), 2);
  EXPECT_EQ(db->scalar("SELECT BANCO FROM CONTABANCARIAFORNEC WHERE AGENCIA = '1234'").asString(), "BANCO DO BRASIL");
  EXPECT_EQ(db->scalar("SELECT CONTA FROM CONTABANCARIAFORNEC WHERE AGENCIA = '1234'").asString(), "99-X");

  // The register opened again shows the accounts of the supplier.
  delete f.data();
  // A new form has nothing cached, so the two accounts counted below were read from the database.
  abreRegistro();
  ASSERT_TRUE(f->Tb_Fornecedor.Locate(QStringLiteral("CDFORNECEDOR"), codigo));
  EXPECT_EQ(f->Tb_ContaBancaria.RecordCount(), 2);
}

TEST_F(CadFornecedor, RecusaNaContaBancariaNaoGuardaNadaETentarDeNovoGravaOsDois) {
  // The exception has to exist before the trigger that names it. The trigger refuses a single bank
  // name, so the test chooses which account fails.
  db->executeRaw("CREATE EXCEPTION E_RECUSA 'recusado'");
  db->executeRaw(
      "CREATE TRIGGER T_RECUSA FOR CONTABANCARIAFORNEC BEFORE INSERT AS BEGIN "
      "IF (NEW.BANCO = 'RECUSA') THEN EXCEPTION E_RECUSA; END");
  abreRegistro();
  novaEmpresa();
  // The good account is entered before the refused one, so the empty tables below show that
  // whatever had been sent was undone with the rest.
  contaBancaria("BANCO A");
  contaBancaria("RECUSA");
  {
    ScriptedDialogs caixas;
    caixas.expectWarning();  // once
    f->GravarClick();
    // Only the beginning is compared, as the message goes on after this fixed text.
    EXPECT_TRUE(caixas.last().text.startsWith(MensagemFalhaGravacao));
  }
  EXPECT_TRUE(f->Editando());
  EXPECT_EQ(conta("FORNECEDOR"), 0);
  EXPECT_EQ(conta("CONTABANCARIAFORNEC"), 0);
  // Everything typed is still there: mend the refused account and save again.
  EXPECT_EQ(campo("NOME").AsString(), "ACME");
  ASSERT_EQ(f->Tb_ContaBancaria.RecordCount(), 2);
  // The refused row is still in the dataset and can be found by its bank, then edited in place.
  // The retry must store the supplier and both accounts without doubling any of them.
  ASSERT_TRUE(f->Tb_ContaBancaria.Locate(QStringLiteral("BANCO"), QStringLiteral("RECUSA")));
  f->Tb_ContaBancaria.Edit();
  f->Tb_ContaBancaria.FieldByName(QStringLiteral("BANCO")).SetAsString(QStringLiteral("BANCO B"));
  f->Tb_ContaBancaria.Post();
  f->GravarClick();
  EXPECT_FALSE(f->Editando());
  EXPECT_EQ(conta("FORNECEDOR"), 1);
  EXPECT_EQ(conta("CONTABANCARIAFORNEC"), 2);
}

TEST_F(CadFornecedor, TextoForaDoLatin1OuLongoDemaisERecusadoSemGravarNada) {
  abreRegistro();
  // The first text holds a character that Latin-1 lacks; the second is 60 letters, more than
  // CONTATO takes. The rest of the record is valid, so the refusal can only come from that field.
  const QString casos[] = {QStringLiteral("ACME \u4E2D"), QString(60, QLatin1Char('A'))};
  for (const QString& nome : casos) {
    novaEmpresa();
    campo("CONTATO").SetAsString(nome);
    {
      ScriptedDialogs caixas;
      caixas.expectWarning();
      f->GravarClick();
    }
    EXPECT_TRUE(f->Editando());
    EXPECT_EQ(conta("FORNECEDOR"), 0);
    f->CancelarClick();
  }
}

TEST_F(CadFornecedor, DuasEstacoesIncluindoAoMesmoTempoRecebemCodigosDiferentes) {
  // With code 7 stored, taking the largest stored code plus one would give 8 to both stations,
  // since neither has saved when the other presses "Adicionar".
  insereFornecedor(7, "JA EXISTE");
  abreRegistro();
  // The second form has its own connection to the same database, which makes it a separate
  // workstation.
  plat::Connection outra = plat::Connection::attach(db.options());
  QPointer<TFrmCadFornecedor> g = new TFrmCadFornecedor(&outra);
  f->AdicionarClick();
  g->AdicionarClick();
  const int a = campo("CDFORNECEDOR").AsInteger();
  const int b = g->Tb_Fornecedor.FieldByName(QStringLiteral("CDFORNECEDOR")).AsInteger();
  EXPECT_NE(a, b);
  for (TFrmCadFornecedor* x : {f.data(), g.data()}) {
    plat::ClientDataSet& t = x->Tb_Fornecedor;
    t.FieldByName(QStringLiteral("TIPO")).SetAsString(QStringLiteral("J"));
    t.FieldByName(QStringLiteral("NOME")).SetAsString(x == f.data() ? QStringLiteral("A") : QStringLiteral("B"));
    t.FieldByName(QStringLiteral("RAZAOSOCIAL")).SetAsString(QStringLiteral("R"));
    t.FieldByName(QStringLiteral("IE_RG")).SetAsString(QStringLiteral("1"));
    t.FieldByName(QStringLiteral("CPF_CNPJ")).SetAsString(QString::fromLatin1(kCnpjValido));
  }
  // Saved in the opposite order to the one in which the codes were given, so a code worked out
  // again at the save would show up as swapped names.
  g->GravarClick();
  f->GravarClick();
  EXPECT_FALSE(f->Editando());
  EXPECT_FALSE(g->Editando());
  // Supplier 7 and the two new ones.
  EXPECT_EQ(conta("FORNECEDOR"), 3);
  // The code shown at "Inserir" is the code stored.
  EXPECT_EQ(db->scalar("SELECT NOME FROM FORNECEDOR WHERE CDFORNECEDOR = :C", {{"C", a}}).asString(), "A");
  EXPECT_EQ(db->scalar("SELECT NOME FROM FORNECEDOR WHERE CDFORNECEDOR = :C", {{"C", b}}).asString(), "B");
  EXPECT_NE(a, 7);
  EXPECT_NE(b, 7);
  // The form holds a pointer to the local connection, so it must be destroyed before that
  // connection goes out of scope.
  delete g.data();
}

TEST_F(CadFornecedor, AlteradoEmOutraEstacaoAvisaERelêSemDesfazerAUltimaCompra) {
  insereFornecedor(1, "ACME");
  abreRegistro();
  f->AlterarClick();
  poe("CONTATO", QStringLiteral("JOAO"));
  // A goods receipt elsewhere stamps the last purchase: the register sends only what it changed.
  plat::Connection outra = plat::Connection::attach(db.options());
  // This changes a column that the user did not touch while the edit is open. The save must
  // succeed, keep the date and still store JOAO.
  outra.execute("UPDATE FORNECEDOR SET ULT_DTCOMPRA = '2026-03-01' WHERE CDFORNECEDOR = 1");
  f->GravarClick();
  EXPECT_FALSE(f->Editando());
  plat::Record r = *db->queryOne("SELECT CONTATO, ULT_DTCOMPRA FROM FORNECEDOR");
  EXPECT_EQ(r["CONTATO"].asString(), "JOAO");
  EXPECT_EQ(r["ULT_DTCOMPRA"].asDate(), QDate(2026, 3, 1));
  // Another workstation changed the contact meanwhile: a clear message and what it stored.
  f->AlterarClick();
  poe("CONTATO", QStringLiteral("MARIA"));
  // Now the same column changes under the edit: it was read as JOAO, the database holds PEDRO and
  // the screen MARIA. The save is refused, the edit ends, MARIA is dropped and the register shows
  // PEDRO.
  outra.execute("UPDATE FORNECEDOR SET CONTATO = 'PEDRO' WHERE CDFORNECEDOR = 1");
  {
    ScriptedDialogs caixas;
    caixas.expectWarning();
    f->GravarClick();
    EXPECT_TRUE(caixas.last().text.contains(QStringLiteral("outro usuário")));
  }
  EXPECT_FALSE(f->Editando());
  EXPECT_EQ(campo("CONTATO").AsString(), "PEDRO");
}

TEST_F(CadFornecedor, FecharOuSairDaAbaEmEdicaoPerguntaEEscFuncionaUmaVez) {
  insereFornecedor(1, "ACME");
  abreRegistro();
  f->AlterarClick();
  {
    ScriptedDialogs caixas;
    // The question is shown as an Information box even though it takes Yes or No, so that is the
    // kind to script.
    caixas.expect(DialogKind::Information, DialogResult::No);
    tecla(Qt::Key_Escape);
    EXPECT_EQ(caixas.last().text, PerguntaCancelaAlteracoes);
  }
  // After a No the form must still be there; the ASSERT keeps the next lines from using a
  // destroyed one.
  ASSERT_TRUE(f);
  EXPECT_TRUE(f->Editando());
  {
    ScriptedDialogs caixas;  // a second Esc is ignored
    tecla(Qt::Key_Escape);
    EXPECT_EQ(caixas.count(), 0);
  }
  // Leaving the Cadastro tab asks the same; Yes cancels.
  {
    ScriptedDialogs caixas;
    caixas.expect(DialogKind::Information, DialogResult::Yes);
    // Asks for the page as a click on the tab would, which gives the form the chance to put its
    // question first.
    f->PageControl->requestPage(0);
  }
  EXPECT_FALSE(f->Editando());
  // Cancelling brings back the state outside editing, "Imprimir" included.
  EXPECT_TRUE(f->Imprimir->isEnabled());
}

TEST_F(CadFornecedor, PessoaFisicaMostraRgEEsvaziaARazaoSocial) {
  // Made with the default type J, so the form opens with the labels of a company.
  insereFornecedor(1, "ACME");
  abreRegistro();
  EXPECT_EQ(f->Lb_IE_RG->text(), "INSCRIÇÃO ESTADUAL");
  EXPECT_TRUE(f->Lb_SSP->isHidden());
  // A double click on the list alters it on the page "Dados Gerais ".
  f->PageControlCadastro->setActivePage(f->TabSheet_DadosAdicionais);
  f->GridDblClick();
  EXPECT_TRUE(f->Editando());
  EXPECT_EQ(f->PageControlCadastro->activePage(), f->TabSheet_DadosGerais);
  EXPECT_TRUE(f->Edit_CPF_CNPJ->editMask().isEmpty());  // an existing supplier is edited without a mask
  escolhe(f->Lkp_Tipo, QStringLiteral("FÍSICA"));
  EXPECT_EQ(f->Lb_IE_RG->text(), "RG");
  EXPECT_EQ(f->Lb_Nome->text(), plat::RequiredCaption("NOME", true));
  EXPECT_EQ(plat::CaptionLabelOf(f->Edit_RazaoSocial)->text(), "RAZÃO SOCIAL");  // a person has none
  EXPECT_EQ(f->Lb_CPF_CNPJ->text(), "CPF");
  EXPECT_FALSE(f->Lb_SSP->isHidden());
  EXPECT_FALSE(f->Edit_RazaoSocial->isEnabled());
  // The company name is emptied as soon as the type changes, in the record being edited and not
  // yet in the database.
  EXPECT_TRUE(campo("RAZAOSOCIAL").IsNull());
  EXPECT_EQ(f->Edit_CPF_CNPJ->editMask().spec(), "999.999.999-99;1;_");
  // The RG mask takes twelve digits without punctuation, unlike the state registration of a
  // company, which has dots.
  EXPECT_EQ(f->Edit_IE_RG->editMask().spec(), "999999999999;1;_");
  f->CancelarClick();
  EXPECT_TRUE(f->Edit_CPF_CNPJ->editMask().isEmpty());
  // "RAZAO" is what insereFornecedor() stored, so the cancel left the row as it was.
  EXPECT_EQ(db->scalar("SELECT RAZAOSOCIAL FROM FORNECEDOR").asString(), "RAZAO");
}

TEST_F(CadFornecedor, ImprimirMostraAFichaOuAvisaSemFornecedores) {
  abreRegistro();
  {
    ScriptedDialogs caixas;
    caixas.expectInformation();
    // With no supplier the click must end in the notice and not open a preview.
    f->ImprimirClick();
    EXPECT_EQ(caixas.last().text, "Não há Fornecedres para impressão escolha um!");
  }
  insereFornecedor(1, "ACME");
  // The row was inserted by SQL after the form had read the table, so the dataset has to be read
  // again before printing.
  f->Tb_Fornecedor.Close();
  f->Tb_Fornecedor.Open();
  ModalScript modal;
  QString titulo;
  // No window type is given, so the script takes any modal window. It runs inside ImprimirClick(),
  // which is why it is set up before and the title is read after.
  modal.then([&titulo](QWidget* w) { titulo = w->windowTitle(); });
  f->ImprimirClick();
  EXPECT_EQ(titulo, "Ficha Cadastral de Cliente");
}

TEST_F(CadFornecedor, OutraJanelaCadastraUmFornecedorPeloAdicionarClick) {
  // This test does not open the register itself: the form is made by InsereRegistroPorDialogo()
  // and reached inside the script.
  conectaPrincipal();
  ModalScript modal;
  // Both flags start with the value opposite to the one expected, so the checks fail if the script
  // never runs.
  bool mdi = true;
  bool tipoComFoco = true;
  modal.then<TFrmCadFornecedor>([&](TFrmCadFornecedor* g) {
    mdi = g->isMdiChild();
    tipoComFoco = QApplication::focusWidget() == g->Lkp_Tipo;
    // The dialog must open with a new record already begun, so the fields can be filled without
    // pressing "Adicionar".
    EXPECT_TRUE(g->Editando());
    plat::ClientDataSet& t = g->Tb_Fornecedor;
    t.FieldByName(QStringLiteral("TIPO")).SetAsString(QStringLiteral("J"));
    t.FieldByName(QStringLiteral("NOME")).SetAsString(QStringLiteral("NOVO"));
    t.FieldByName(QStringLiteral("RAZAOSOCIAL")).SetAsString(QStringLiteral("NOVO LTDA"));
    t.FieldByName(QStringLiteral("IE_RG")).SetAsString(QStringLiteral("1"));
    t.FieldByName(QStringLiteral("CPF_CNPJ")).SetAsString(QString::fromLatin1(kCnpjValido));
    g->GravarClick();
    EXPECT_FALSE(g->Editando());
    // Closing the form ends the modal loop and lets InsereRegistroPorDialogo() return.
    g->close();
  });
  ASSERT_TRUE(InsereRegistroPorDialogo(QStringLiteral("TFrmCadFornecedor")));
  EXPECT_FALSE(mdi);
  EXPECT_FALSE(tipoComFoco);  // TIPO is focused only in a child window
  EXPECT_EQ(db->scalar("SELECT NOME FROM FORNECEDOR").asString(), "NOVO");
}

TEST_F(CadFornecedor, ConsultaPesquisaPorTodaColunaEPeloNomeDoRepresentante) {
  db->execute("INSERT INTO REPRESENTANTE (CDREPRESENTANTE, NOME) VALUES (1, 'CARLOS')");
  insereFornecedor(1, "ACME");
  insereFornecedor(2, "BETA");
  // Supplier 2 alone gets the representative, so both searches below can end in BETA for different
  // reasons.
  db->execute("UPDATE FORNECEDOR SET CDREPRESENTANTE = 1 WHERE CDFORNECEDOR = 2");
  abreRegistro();
  // REPRESENTANTE is in the list although the supplier's row holds just the representative's code;
  // the name is looked up in the other table.
  for (const char* c : {"CDFORNECEDOR", "NOME", "CPF_CNPJ", "IE_RG", "REPRESENTANTE", "ENDERECO", "BAIRRO", "UF", "CEP",
                        "CIDADE", "FONE", "FAX", "CONTATO", "DTCADASTRO"})
    EXPECT_TRUE(ColunaPesquisavel(QString::fromLatin1(c), f->Tb_Fornecedor, f->Grid)) << c;
  // The form stands on supplier 1, which has no representative, so the lookup must give an empty
  // text.
  EXPECT_EQ(f->Tb_Fornecedor.FieldByName(QStringLiteral("REPRESENTANTE")).AsString(), "");
  // The pattern uses the SQL wildcard: "BE%" fits BETA and not ACME.
  AplicaFiltroBusca(f->Tb_Fornecedor, QStringLiteral("NOME"), QStringLiteral("BE%"), QString(), QString(), QString(),
                    f->ColunaBuscaAtiva, f->Painel_Dados, f->Grid, false);
  ASSERT_EQ(f->Tb_Fornecedor.RecordCount(), 1);
  EXPECT_EQ(f->Tb_Fornecedor.FieldByName(QStringLiteral("REPRESENTANTE")).AsString(), "CARLOS");
  // The first filter already left BETA alone. It is taken off so that the next result rests on the
  // search by representative.
  f->Tb_Fornecedor.SetFiltered(false);
  // Searches the representatives by name and the suppliers by the code found: "CAR%" gives CARLOS,
  // code 1, which supplier 2 holds.
  AplicaFiltroBuscaLookup(f->Tb_Fornecedor, f->Tb_Representante,
                          {QStringLiteral("NOME"), QStringLiteral("CDREPRESENTANTE"), QStringLiteral("CDREPRESENTANTE")},
                          QStringLiteral("REPRESENTANTE"), QStringLiteral("CAR%"), QString(), QString(),
                          f->ColunaBuscaAtiva, f->Painel_Dados, f->Grid);
  ASSERT_EQ(f->Tb_Fornecedor.RecordCount(), 1);
  EXPECT_EQ(f->Tb_Fornecedor.FieldByName(QStringLiteral("NOME")).AsString(), "BETA");
}

TEST_F(CadFornecedor, ApagarRecusadoPorChaveEstrangeiraChegaAoUsuarioEOFornecedorFica) {
  // A payable elsewhere names the supplier: the database refuses the delete.
  db->executeRaw("CREATE TABLE PAGAVEL (CD INTEGER NOT NULL PRIMARY KEY, CDFORNECEDOR SMALLINT REFERENCES FORNECEDOR)");
  insereFornecedor(1, "ACME");
  db->execute("INSERT INTO PAGAVEL (CD, CDFORNECEDOR) VALUES (1, 1)");
  abreRegistro();
  {
    ScriptedDialogs caixas;
    // The first box is the user's Yes and the warning carries the database's refusal, with the
    // same opening text as a failed save.
    caixas.expect(DialogKind::Confirmation, DialogResult::Yes).expectWarning();
    f->DeletarClick();
    EXPECT_TRUE(caixas.last().text.startsWith(MensagemFalhaGravacao));
  }
  EXPECT_EQ(conta("FORNECEDOR"), 1);
  // The supplier must also be back in the form's dataset, or the list would show as deleted a row
  // that the database still has.
  EXPECT_EQ(f->Tb_Fornecedor.RecordCount(), 1);
}

}  // namespace
