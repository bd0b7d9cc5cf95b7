// The carrier and representative registers driven offscreen over a real database: carriers of
// both kinds saved with their phones in one transaction, a phone without its number dropped, the
// document limits and the masked form of a number typed without punctuation, the person switch,
// cancel reading the phones again, the read-only phones of the query tab, the delete checks; the
// representative's required name and its delete check, and the quick registration of a
// representative from the supplier register.
#include <QAction>
#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include "norvane/purchasing/tests/CadastroDeCompras.h"

#include "norvane/purchasing/UCadFornecedor.h"
#include "norvane/purchasing/UCadRepresentante.h"
#include "norvane/purchasing/UCadTransportadora.h"
#include "norvane/purchasing/UInsereFoneTransportadora.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/testing/ModalScript.h"
#include "platform/ui/testing/ScriptedDialogs.h"

using plat::DialogKind;
using plat::DialogResult;
using plat::test::ModalScript;
using plat::test::ScriptedDialogs;

namespace {

// nova() leaves a filled carrier in edit and fones() runs the phone dialog over it, so a test
// decides for itself whether the two are saved or cancelled together. Stored phones are counted
// with fonesDe() or conta(), apart from those held in the form's dataset.
class CadTransportadora : public TTesteDeCompras<TFrmCadTransportadora> {
 protected:
  plat::Field& campo(const char* nome) { return f->Tb_Transportadora.FieldByName(QString::fromLatin1(nome)); }
  void poe(const char* nome, const char* valor) { campo(nome).SetAsString(QString::fromUtf8(valor)); }
  void nova(const char* tipo, const char* nome, const char* documento) {
    f->AdicionarClick();
    // The type is chosen before the other fields because the choice changes them: it sets the mask
    // of the document, and passing to a person empties RAZAOSOCIAL, which would undo a value typed
    // earlier.
    escolhe(f->Lkp_Tipo, QString::fromUtf8(tipo[0] == 'J' ? "JURÍDICA" : "FÍSICA"));
    poe("NOME", nome);
    if (tipo[0] == 'J') poe("RAZAOSOCIAL", "TRANSPORTES LTDA");
    poe("IE_RG", "123");
    poe("CPF_CNPJ", documento);
  }
  // The phone dialog of the edit tab, driven by the test.
  void fones(std::function<void(TFrmInsereFoneTransportadora*)> Dirige) {
    ModalScript modal;
    // The script has to be in place before the click, since the modal dialog does not return to
    // the test until it has closed.
    modal.then<TFrmInsereFoneTransportadora>(std::move(Dirige));
    f->Bt_FoneClick();
  }
  // Works on the dataset of the open dialog. A phone without a number does not survive the Post,
  // so after such a call the row count is unchanged and the current row is another one.
  static void fone(plat::ClientDataSet& ds, const char* numero, const char* descricao) {
    ds.Append();
    ds.FieldByName(QStringLiteral("FONE")).SetAsString(QString::fromLatin1(numero));
    ds.FieldByName(QStringLiteral("DESCRICAO")).SetAsString(QString::fromLatin1(descricao));
    ds.Post();
  }
  long long fonesDe(int codigo) {
    return db->scalar("SELECT COUNT(*) FROM FONETRANSPORTADORA WHERE CDTRANSPORTADORA = :C", {{"C", codigo}}).asInt();
  }
};

TEST_F(CadTransportadora, EmpresaEPessoaGravamDoisFonesCadaUma) {
  abreRegistro();
  EXPECT_EQ(f->caption(), "Manutenção do Cadastro de Transportadora");
  const struct {
    const char* tipo;
    const char* nome;
    const char* documento;
  } casos[] = {{"J", "RAPIDO", "11.222.333/0001-81"}, {"F", "JOSE", "529.982.247-25"}};
  std::vector<int> codigos;
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    nova(c.tipo, c.nome, c.documento);
    codigos.push_back(campo("CDTRANSPORTADORA").AsInteger());
    EXPECT_EQ(campo("DTCADASTRO").AsDate(), QDate::currentDate());
    fones([](TFrmInsereFoneTransportadora* d) {
      EXPECT_EQ(d->caption(), "Inserção de Fone");
      // Typed as bare digits and small letters; the query after the loop finds it as (44)3322-1100
      // with the description ESCRITORIO, so both are normalised on the way to the table.
      fone(d->DataSet(), "4433221100", "escritorio");
      fone(d->DataSet(), "(44)3333-2222", "GARAGEM");
      d->Bt_Salvar->click();
    });
    // Confirming the dialog does not end the edit of the carrier. The phones wait in memory and
    // are written by the GravarClick that follows, together with the carrier they belong to.
    EXPECT_TRUE(f->Editando());
    f->GravarClick();
    ASSERT_FALSE(f->Editando());
    EXPECT_EQ(fonesDe(codigos.back()), 2);
  }
  EXPECT_EQ(codigos[0], 1);  // the first carrier of an empty table
  EXPECT_EQ(db->scalar("SELECT DESCRICAO FROM FONETRANSPORTADORA WHERE FONE = '(44)3322-1100' AND CDTRANSPORTADORA = 1")
                .asString(),
            "ESCRITORIO");
  EXPECT_EQ(db->scalar("SELECT RAZAOSOCIAL FROM TRANSPORTADORA WHERE TIPO = 'F'").asString(), "");
}

TEST_F(CadTransportadora, FoneSemNumeroSomeAoSerConfirmado) {
  abreRegistro();
  nova("J", "RAPIDO", "11.222.333/0001-81");
  fones([](TFrmInsereFoneTransportadora* d) {
    fone(d->DataSet(), "4433221100", "ESCRITORIO");
    fone(d->DataSet(), "", "SEM NUMERO");
    EXPECT_EQ(d->DataSet().RecordCount(), 1);
    // This row is still being inserted when the button is pressed. Saving the dialog posts it, and
    // the rule that dropped the phone without a number removes it as well, leaving one phone to be
    // stored.
    d->DataSet().Append();  // a new line left empty and posted by "&SALVAR"
    d->Bt_Salvar->click();
  });
  EXPECT_EQ(f->Tb_FoneTransportadora.RecordCount(), 1);
  f->GravarClick();
  EXPECT_EQ(conta("FONETRANSPORTADORA"), 1);
}

TEST_F(CadTransportadora, LimitesDoDocumentoEMascaraDoNumeroDigitadoSemPontuacao) {
  const struct {
    const char* tipo;
    const char* documento;
    const char* texto;  // nullptr: saved
    const char* gravado;
  } casos[] = {
      {"J", "11222333000181", nullptr, "11.222.333/0001-81"},
      {"F", "52998224725", nullptr, "529.982.247-25"},
      {"J", "11.222.333/00", "Digite o CNPJ completo", nullptr},
      {"J", "11 222333000181", "Digite o CNPJ completo", nullptr},
      {"J", "11222333000182", "CNPJ INVÁLIDO", nullptr},
      {"F", "5299822472", "Digite o CPF completo", nullptr},
      {"F", "52998224726", "CPF INVÁLIDO", nullptr},
  };
  abreRegistro();
  for (const auto& c : casos) {
    SCOPED_TRACE(c.documento);
    nova(c.tipo, "RAPIDO", c.documento);
    // Read while the record is still in edit, so that the row can be found by its key after the
    // save.
    const int codigo = campo("CDTRANSPORTADORA").AsInteger();
    if (c.texto) {
      ScriptedDialogs caixas;
      caixas.answer(DialogResult::Ok);
      f->GravarClick();
      EXPECT_EQ(caixas.last().text, QString::fromUtf8(c.texto));
      EXPECT_TRUE(f->Editando());
      // The refused carrier is still in edit and must be cancelled before the next case can start
      // a new one. That is why the table holds two carriers at the end: the two accepted numbers.
      f->CancelarClick();
    } else {
      f->GravarClick();
      EXPECT_FALSE(f->Editando());
      EXPECT_EQ(db->scalar("SELECT CPF_CNPJ FROM TRANSPORTADORA WHERE CDTRANSPORTADORA = :C", {{"C", codigo}}).asString(),
                c.gravado);
    }
  }
  // Only the empty name is named, and the focus goes to it.
  nova("J", "RAPIDO", "11.222.333/0001-81");
  poe("RAZAOSOCIAL", "");
  {
    ScriptedDialogs caixas;
    caixas.expectWarning();
    f->GravarClick();
    EXPECT_EQ(caixas.last().text, "Preencha os campos! (Razão Social)");
  }
  EXPECT_EQ(f->focusWidget(), f->Edit_RazaoSocial);
  f->CancelarClick();
  f->AdicionarClick();
  {
    ScriptedDialogs caixas;
    caixas.expectError();
    // The name is empty here too, yet the box is about the missing type: the type is checked
    // before the required fields, which depend on it.
    f->GravarClick();
    EXPECT_EQ(caixas.last().text, "Escolha o tipo da Transportadora!");
  }
  f->CancelarClick();
  EXPECT_EQ(conta("TRANSPORTADORA"), 2);
}

TEST_F(CadTransportadora, PassarParaPessoaFisicaEsvaziaARazaoSocial) {
  db->execute("INSERT INTO TRANSPORTADORA (CDTRANSPORTADORA, TIPO, NOME, RAZAOSOCIAL) VALUES (1, 'J', 'RAPIDO', 'RAPIDO LTDA')");
  abreRegistro();
  f->AlterarClick();
  escolhe(f->Lkp_Tipo, QStringLiteral("FÍSICA"));
  // The company name is set to null as soon as the type changes, not at the save. Going back to a
  // company enables the field again but does not bring the old text back; cancelling the edit does
  // away with the change.
  EXPECT_TRUE(campo("RAZAOSOCIAL").IsNull());
  EXPECT_FALSE(f->Edit_RazaoSocial->isEnabled());
  EXPECT_EQ(QApplication::focusWidget(), f->Edit_Nome);
  EXPECT_EQ(f->Edit_CPF_CNPJ->editMask().spec(), "999.999.999-99;1;_");
  escolhe(f->Lkp_Tipo, QStringLiteral("JURÍDICA"));
  EXPECT_EQ(QApplication::focusWidget(), f->Edit_RazaoSocial);
  EXPECT_EQ(f->Edit_CPF_CNPJ->editMask().spec(), "99.999.999/9999-99;1;_");
  f->CancelarClick();
  // The mask belongs to the type chosen during an edit, and is taken off when the edit ends.
  EXPECT_TRUE(f->Edit_CPF_CNPJ->editMask().isEmpty());
}

TEST_F(CadTransportadora, CancelarReleOsFonesEAConsultaSoMostraOsFones) {
  db->execute("INSERT INTO TRANSPORTADORA (CDTRANSPORTADORA, TIPO, NOME) VALUES (1, 'J', 'RAPIDO')");
  db->execute("INSERT INTO FONETRANSPORTADORA (CDFONETRABSPORTADORA, CDTRANSPORTADORA, FONE) VALUES (1, 1, '(44)3322-1100')");
  abreRegistro();
  ASSERT_EQ(f->Tb_FoneTransportadora.RecordCount(), 1);
  f->AlterarClick();
  fones([](TFrmInsereFoneTransportadora* d) {
    fone(d->DataSet(), "4433334444", "NOVO");
    d->Bt_Salvar->click();
  });
  // The confirmed phone exists in the form's dataset alone. Cancelling the carrier reads the
  // phones again, so the count returns to 1 and the table was never touched.
  EXPECT_EQ(f->Tb_FoneTransportadora.RecordCount(), 2);
  f->CancelarClick();
  EXPECT_EQ(f->Tb_FoneTransportadora.RecordCount(), 1);
  EXPECT_EQ(conta("FONETRANSPORTADORA"), 1);
  // The query tab's button shows them with the grid disabled.
  ModalScript modal;
  // Both variables start with values opposite to the expected ones, so the test fails if the
  // dialog is never shown and the script never runs.
  bool grade = true;
  int linhas = 0;
  modal.then<TFrmInsereFoneTransportadora>([&](TFrmInsereFoneTransportadora* d) {
    grade = d->Grid->isEnabled();
    linhas = d->DataSet().RecordCount();
  });
  f->Bt_FoneCons->click();
  EXPECT_FALSE(grade);
  EXPECT_EQ(linhas, 1);
}

TEST_F(CadTransportadora, TransportadoraDeNotaNaoEApagadaEAMensagemTerminaNoNumero) {
  // The purchase invoices are not among the tables these tests start with, so the table is created
  // before an invoice can point at carrier 1.
  criaNotaCompra();
  db->execute("INSERT INTO TRANSPORTADORA (CDTRANSPORTADORA, TIPO, NOME) VALUES (1, 'J', 'A')");
  db->execute("INSERT INTO TRANSPORTADORA (CDTRANSPORTADORA, TIPO, NOME) VALUES (2, 'J', 'B')");
  db->execute("INSERT INTO FONETRANSPORTADORA (CDFONETRABSPORTADORA, CDTRANSPORTADORA, FONE) VALUES (1, 2, '1')");
  notaCompra(778, "CDTRANSPORTADORA", 1);
  abreRegistro();
  {
    ScriptedDialogs caixas;
    caixas.expect(DialogKind::Confirmation, DialogResult::Yes).expectWarning();
    f->DeletarClick();
    // The number comes after two carriage returns and nothing follows it.
    EXPECT_EQ(caixas.last().text, QStringLiteral("Impossível apagar! Transportadora usada na nota compra nº ") +
                                      QString(2, QChar(13)) + QStringLiteral("778"));
  }
  EXPECT_EQ(conta("TRANSPORTADORA"), 2);
  // The refused delete left carrier 1 current. The cursor has to be moved, because DeletarClick
  // acts on the current record; carrier 2 is on no invoice and has one phone.
  ASSERT_TRUE(f->Tb_Transportadora.Locate(QStringLiteral("CDTRANSPORTADORA"), 2));
  {
    ScriptedDialogs caixas;
    caixas.expect(DialogKind::Confirmation, DialogResult::Yes);
    f->DeletarClick();
  }
  EXPECT_EQ(conta("TRANSPORTADORA"), 1);
  EXPECT_EQ(conta("FONETRANSPORTADORA"), 0);  // the phones went with their carrier
}

class CadRepresentante : public TTesteDeCompras<TFrmCadRepresentante> {};

TEST_F(CadRepresentante, NomeObrigatorioCodigoDoProcedimentoEUsoPorFornecedor) {
  abreRegistro();
  EXPECT_EQ(f->caption(), "Manutenção do Cadastro de Representante");
  f->AdicionarClick();
  // The code is assigned when the record is started, before a save is tried; the refused save
  // below therefore leaves the same record open, and typing the name is enough to store it.
  EXPECT_EQ(f->TbCadastro().FieldByName(QStringLiteral("CDREPRESENTANTE")).AsInteger(), 1);
  EXPECT_EQ(f->TbCadastro().FieldByName(QStringLiteral("DTINICIO")).AsDate(), QDate::currentDate());
  {
    ScriptedDialogs caixas;
    caixas.expectWarning();
    f->GravarClick();
    EXPECT_EQ(caixas.last().text, "Preencha os campos! (Nome)");
  }
  EXPECT_TRUE(f->Editando());
  EXPECT_EQ(conta("REPRESENTANTE"), 0);
  f->TbCadastro().FieldByName(QStringLiteral("NOME")).SetAsString(QStringLiteral("CARLOS"));
  f->GravarClick();
  EXPECT_EQ(conta("REPRESENTANTE"), 1);

  // The link is written straight to the database after the register was opened, so the delete has
  // to look for suppliers at the moment it is asked. With the supplier gone, the same delete goes
  // through.
  db->execute("INSERT INTO FORNECEDOR (CDFORNECEDOR, NOME, CDREPRESENTANTE) VALUES (1, 'ACME', 1)");
  {
    ScriptedDialogs caixas;
    caixas.expect(DialogKind::Confirmation, DialogResult::Yes).expectWarning();
    f->DeletarClick();
    EXPECT_EQ(caixas.last().text, "Impossível apagar! Existe fornecedor com este representante!");
  }
  EXPECT_EQ(conta("REPRESENTANTE"), 1);
  db->execute("DELETE FROM FORNECEDOR");
  {
    ScriptedDialogs caixas;
    caixas.expect(DialogKind::Confirmation, DialogResult::Yes);
    f->DeletarClick();
  }
  EXPECT_EQ(conta("REPRESENTANTE"), 0);
}

class CadastroRapidoDeRepresentante : public TTesteDeCompras<TFrmCadFornecedor> {};

TEST_F(CadastroRapidoDeRepresentante, CadastrarRepresentanteDoFornecedorRecarregaALista) {
  abreRegistro();
  ASSERT_EQ(f->Tb_Representante.RecordCount(), 0);
  // value(0) gives a null pointer when the list has no action, which the next line turns into a
  // test failure instead of an access outside the list. The action is taken by position, so its
  // text is checked as well.
  QAction* cadastrar = f->Lkp_Representante->actions().value(0);
  ASSERT_TRUE(cadastrar);
  EXPECT_EQ(cadastrar->text(), "Cadastrar Representante");
  ModalScript modal;
  // Starts true so that the final check also fails if the representative register is never opened.
  // Opened from the supplier's list it must run modally, not as a child of the main window.
  bool mdi = true;
  modal.then<TFrmCadRepresentante>([&mdi](TFrmCadRepresentante* r) {
    mdi = r->isMdiChild();
    EXPECT_TRUE(r->Editando());  // started with AdicionarClick
    r->TbCadastro().FieldByName(QStringLiteral("NOME")).SetAsString(QStringLiteral("CARLOS"));
    r->GravarClick();
    r->close();
  });
  cadastrar->trigger();
  EXPECT_FALSE(mdi);
  // The representative was saved by another form, so finding it in this dataset and in the combo's
  // items shows that the list was read again after the register closed.
  EXPECT_EQ(f->Tb_Representante.RecordCount(), 1);
  EXPECT_EQ(f->Lkp_Representante->findText(QStringLiteral("CARLOS")) >= 0, true);
}

TEST_F(CadTransportadora, EnterNoFoneVaiParaADescricaoEDepoisAbreOutraLinha) {
  abreRegistro();
  nova("J", "RAPIDO", "11.222.333/0001-81");
  fones([](TFrmInsereFoneTransportadora* d) {
    d->DataSet().Append();
    d->activateWindow();
    // A window that is not active does not give its widgets the keyboard focus, so the test waits
    // for the activation before focusing the grid.
    EXPECT_TRUE(QTest::qWaitForWindowActive(d));
    d->Grid->setFocus();
    d->Grid->setCurrentIndex(d->Grid->model()->index(0, 0));
    PressionaTecla(d->Grid, Qt::Key_Return);
    EXPECT_EQ(d->Grid->currentIndex().column(), 1);  // FONE -> DESCRIÇÃO
    // The number is filled in before the second Enter because that key finishes the row. Without a
    // number the row would be dropped, and the cursor could not be on row 1 afterwards.
    d->DataSet().FieldByName(QStringLiteral("FONE")).SetAsString(QStringLiteral("4433221100"));
    PressionaTecla(d->Grid, Qt::Key_Return);
    EXPECT_EQ(d->Grid->currentIndex().column(), 0);  // a new line, back on FONE
    EXPECT_EQ(d->Grid->currentIndex().row(), 1);
    // The second row, opened by Enter, is still empty; saving the dialog drops it and keeps the
    // phone that has a number.
    d->Bt_Salvar->click();
  });
  EXPECT_EQ(f->Tb_FoneTransportadora.RecordCount(), 1);  // the empty new line went
}

}  // namespace
