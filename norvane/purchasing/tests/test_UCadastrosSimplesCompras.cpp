// The four small purchasing registers (classifications, supplier service types, operation types,
// series) driven offscreen over a real database: the first key, the required description, the
// refusals of the database that keep the typed values in edit, the use checks naming the supplier
// or the invoice, and the main window opening every purchasing register.
#include <QApplication>
#include <QMdiSubWindow>
#include <gtest/gtest.h>

#include "norvane/purchasing/tests/CadastroDeCompras.h"

#include "norvane/core/U_FabricaFormularios.h"
#include "norvane/core/U_RotinasCadastro.h"
#include "norvane/purchasing/UCadClassifornec.h"
#include "norvane/purchasing/UCadFornecedor.h"
#include "norvane/purchasing/UCadRepresentante.h"
#include "norvane/purchasing/UCadSerie.h"
#include "norvane/purchasing/UCadTipoOp.h"
#include "norvane/purchasing/UCadTipoServicoFornec.h"
#include "norvane/purchasing/UCadTransportadora.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/testing/ScriptedDialogs.h"

using plat::DialogKind;
using plat::DialogResult;
using plat::test::ScriptedDialogs;

namespace {

// The base class depends on T, so its members are not found by plain name inside this template;
// that is why f is reached through this->. The register's dataset comes from TbCadastro(), which
// lets the same helpers serve the four registers.
template <class T>
class TTesteSimples : public TTesteDeCompras<T> {
 protected:
  plat::Field& campo(const char* nome) { return this->f->TbCadastro().FieldByName(QString::fromLatin1(nome)); }
  void poe(const char* nome, const QString& valor) { campo(nome).SetAsString(valor); }
  // Deletes the current row answering Yes; the boxes after the question are checked by the caller.
  QString deletaRecusado() {
    ScriptedDialogs caixas;
    caixas.expect(DialogKind::Confirmation, DialogResult::Yes).expectWarning();
    this->f->DeletarClick();
    return caixas.last().text;
  }
  // Queues the confirmation alone: meant for a record that nothing uses, where no second box
  // follows.
  void deleta() {
    ScriptedDialogs caixas;
    caixas.expect(DialogKind::Confirmation, DialogResult::Yes);
    this->f->DeletarClick();
  }
};

class CadClassifornec : public TTesteSimples<TFrmCadClassifornec> {};
class CadTipoServicoFornec : public TTesteSimples<TFrmCadTipoServicoFornec> {};
class CadTipoOp : public TTesteSimples<TFrmCadTipoOp> {};
class CadSerie : public TTesteSimples<TFrmCadSerie> {};

TEST_F(CadClassifornec, PrimeiraClassificacaoTemCodigoUmEDescricaoVaziaNaoGravaNada) {
  abreRegistro();
  EXPECT_EQ(f->caption(), "Manutenção do Cadastro da Classificação dos Fornecedores");
  f->AdicionarClick();
  EXPECT_EQ(campo("CDCLASSIFORNEC").AsInteger(), 1);
  {
    ScriptedDialogs caixas;
    caixas.expectWarning();
    f->GravarClick();
    EXPECT_EQ(caixas.last().text, "Preencha os campos! ( Campos marcados com [ * ] !)");
  }
  EXPECT_TRUE(f->Editando());
  // The refusal puts the cursor in the field to be filled, and the record stays open under the
  // same code 1, so typing the description is enough for the next save.
  EXPECT_EQ(QApplication::focusWidget(), f->PrimeiroCampo());
  EXPECT_EQ(conta("CLASSIFORNEC"), 0);
  poe("DESCRICAO", QStringLiteral("ATACADO"));
  f->GravarClick();
  EXPECT_FALSE(f->Editando());
  EXPECT_EQ(db->scalar("SELECT DESCRICAO FROM CLASSIFORNEC WHERE CDCLASSIFORNEC = 1").asString(), "ATACADO");
}

TEST_F(CadClassifornec, RecusaDoBancoMostraOAvisoDaGravacaoEFicaEmEdicaoComODigitado) {
  abreRegistro();
  f->AdicionarClick();
  // The text is not empty, so it passes the check of required fields and the refusal comes from
  // the database at the write. The box is then the general one for a failed save, and the 41
  // characters stay in the field to be shortened.
  const QString longa(41, QLatin1Char('X'));  // one character more than the column takes
  poe("DESCRICAO", longa);
  {
    ScriptedDialogs caixas;
    caixas.expectWarning();
    f->GravarClick();
    EXPECT_TRUE(caixas.last().text.startsWith(MensagemFalhaGravacao));
  }
  EXPECT_TRUE(f->Editando());
  EXPECT_EQ(campo("DESCRICAO").AsString(), longa);
  EXPECT_EQ(conta("CLASSIFORNEC"), 0);
  // The refused record was never stored, so cancelling it leaves the register empty.
  f->CancelarClick();
  EXPECT_TRUE(f->TbCadastro().IsEmpty());
}

TEST_F(CadClassifornec, ClassificacaoOuTipoDeServicoEmUsoNaoSaoApagados) {
  db->execute("INSERT INTO CLASSIFORNEC (CDCLASSIFORNEC, DESCRICAO) VALUES (1, 'ATACADO')");
  db->execute("INSERT INTO FORNECEDOR (CDFORNECEDOR, NOME, CDCLASSIFORNEC) VALUES (1, 'ACME', 1)");
  abreRegistro();
  EXPECT_EQ(deletaRecusado(), QStringLiteral("IMPOSSÍVEL APAGAR! o Fornecedor ACME") + QString(2, QChar(13)) +
                                  QStringLiteral(" Está vinculada a esta Classificação!"));
  EXPECT_EQ(conta("CLASSIFORNEC"), 1);
  // With the link removed the supplier itself stays, and the same delete now succeeds: what blocks
  // it is the reference, not the existence of suppliers.
  db->execute("UPDATE FORNECEDOR SET CDCLASSIFORNEC = NULL");
  deleta();
  EXPECT_EQ(conta("CLASSIFORNEC"), 0);
}

TEST_F(CadTipoServicoFornec, TipoDeServicoEmUsoNaoEApagadoEOPrimeiroTemCodigoUm) {
  abreRegistro();
  EXPECT_EQ(f->caption(), "Manutenção do Cadastro do Tipo de Serviço dos Fornecedores");
  f->AdicionarClick();
  EXPECT_EQ(campo("CDTIPOSERVICOFORNEC").AsInteger(), 1);
  poe("DESCRICAO", QStringLiteral("FRETE"));
  f->GravarClick();
  // Inserted behind the back of the open register, so the check has to query the suppliers when
  // the delete is asked and not rely on what was read at opening.
  db->execute("INSERT INTO FORNECEDOR (CDFORNECEDOR, NOME, CDTIPOSERVICOFORNEC) VALUES (1, 'BETA', 1)");
  EXPECT_EQ(deletaRecusado(), QStringLiteral("IMPOSSÍVEL APAGAR! o Fornecedor BETA") + QString(2, QChar(13)) +
                                  QStringLiteral(" Está vinculada a este Tipo de Serviço!"));
  EXPECT_EQ(conta("TIPOSERVICOFORNEC"), 1);
}

TEST_F(CadTipoOp, CodigoRepetidoERecusadoEFicaEmEdicao) {
  db->execute("INSERT INTO TIPOOP (CDTIPOOP, DESCRICAO) VALUES (1, 'COMPRA')");
  abreRegistro();
  EXPECT_EQ(f->caption(), "Manutenção de Tipo Operação");
  f->AdicionarClick();
  EXPECT_TRUE(campo("CDTIPOOP").IsNull());  // typed by the user
  // Only digits go into the code.
  f->PrimeiroCampo()->setFocus();
  // The letter is discarded and the 1 stays, which is also the code already stored as COMPRA. The
  // save must therefore refuse it and leave the stored description as it was.
  digita("A1");
  EXPECT_EQ(campo("CDTIPOOP").AsInteger(), 1);
  poe("DESCRICAO", QStringLiteral("DEVOLUCAO"));
  {
    ScriptedDialogs caixas;
    caixas.expectWarning();
    f->GravarClick();
    EXPECT_EQ(caixas.last().text, "Este Tipo de Operação já está cadastrado no Banco de Dados!!!");
  }
  EXPECT_TRUE(f->Editando());
  EXPECT_EQ(campo("DESCRICAO").AsString(), "DEVOLUCAO");
  EXPECT_EQ(db->scalar("SELECT DESCRICAO FROM TIPOOP WHERE CDTIPOOP = 1").asString(), "COMPRA");
  // Corrected, it is stored.
  campo("CDTIPOOP").SetAsInteger(2);
  f->GravarClick();
  EXPECT_FALSE(f->Editando());
  EXPECT_EQ(conta("TIPOOP"), 2);
  // Without a code the required-fields warning.
  f->AdicionarClick();
  poe("DESCRICAO", QStringLiteral("X"));
  {
    ScriptedDialogs caixas;
    caixas.expectWarning();
    f->GravarClick();
    EXPECT_EQ(caixas.last().text, "Preencha os campos! (Campos marcados com *)");
  }
  EXPECT_TRUE(f->Editando());
}

TEST_F(CadTipoOp, TipoDeOperacaoDeNotaNaoEApagado) {
  criaNotaCompra();
  db->execute("INSERT INTO TIPOOP (CDTIPOOP, DESCRICAO) VALUES (5, 'COMPRA')");
  // Puts operation type 5 on invoice 55, whose number the refusal has to name. The table of
  // invoices must have been created first.
  notaCompra(55, "CDTIPOOP", 5);
  abreRegistro();
  EXPECT_EQ(deletaRecusado(), QStringLiteral("IMPOSSIVEL APAGAR! a nota nº 55") + QString(2, QChar(13)) +
                                  QStringLiteral(" Está vinculada a este tipo de operação!"));
  EXPECT_EQ(conta("TIPOOP"), 1);
}

TEST_F(CadSerie, SerieRepetidaERecusadaESerieDeNotaNaoEApagada) {
  db->execute("INSERT INTO SERIE (CDSERIE, SERIE, DESCRICAO) VALUES (1, '1', 'SERIE UM')");
  abreRegistro();
  EXPECT_EQ(f->caption(), "Manutenção do Cadastro da Série");
  // Without purchase invoices in this database nothing uses a series: the check is skipped.
  f->AdicionarClick();
  const int chave = campo("CDSERIE").AsInteger();
  EXPECT_EQ(chave, 2);  // the key procedure skips the key taken
  // The new record has key 2, so it does not clash with the stored one by key. The repetition is
  // found by comparing the text of the series, which is "1" in both; changing it to "U" is enough
  // to save.
  poe("SERIE", QStringLiteral("1"));
  poe("DESCRICAO", QStringLiteral("OUTRA"));
  {
    ScriptedDialogs caixas;
    caixas.expectWarning();
    f->GravarClick();
    EXPECT_EQ(caixas.last().text, "Esta SÉRIE já está cadastrada no Banco de Dados!!!");
  }
  EXPECT_TRUE(f->Editando());
  poe("SERIE", QStringLiteral("U"));
  f->GravarClick();
  EXPECT_FALSE(f->Editando());
  EXPECT_EQ(conta("SERIE"), 2);
  // The series just saved is the current record, so it is the one deleted, and the original series
  // "1" remains for the second half of the test.
  deleta();
  EXPECT_EQ(conta("SERIE"), 1);

  // Created only now, so that the delete above ran in a database without purchase invoices and
  // this one meets an invoice that uses the series.
  criaNotaCompra();
  notaCompra(901, "CDSERIE", 1);
  // DeletarClick works on the current record, so the cursor is placed on the series the invoice
  // points at.
  ASSERT_TRUE(f->TbCadastro().Locate(QStringLiteral("CDSERIE"), 1));
  EXPECT_EQ(deletaRecusado(), QStringLiteral("IMPOSSIVEL APAGAR! a nota nº 901") + QString(2, QChar(13)) +
                                  QStringLiteral(" Está vinculada a esta Série!"));
  EXPECT_EQ(conta("SERIE"), 1);
}

// The supplier register is named to give the base class a form type; the test does not open it
// through the base but reaches the forms by way of the main window.
class MenuDeCompras : public TTesteDeCompras<TFrmCadFornecedor> {};

TEST_F(MenuDeCompras, MenuAbreCadaCadastroDeCompras) {
  conectaPrincipal();
  const struct {
    const char* item;  // nullptr: the main window's handler of the operation types
    const char* classe;
  } casos[] = {{"Cadastro_de_Fornecedores", "TFrmCadFornecedor"},
               {"Cadastro_de_Transportadoras", "TFrmCadTransportadora"},
               {"Cadastro_de_Representantes", "TFrmCadRepresentante"},
               {"Cadastro_Fornecedor_Classificacao", "TFrmCadClassifornec"},
               {"Cadastro_Fornecedor_TipodeServico", "TFrmCadTipoServicoFornec"},
               {"Cadastro_de_Serie", "TFrmCadSerie"},
               {nullptr, "TFrmCadTipoOp"}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.classe);
    const QString classe = QString::fromLatin1(c.classe);
    // The class must be known to the form factory before the menu is used, so a register that was
    // not made available fails here under its own name, given by SCOPED_TRACE.
    ASSERT_TRUE(FormularioDisponivel(classe));
    if (c.item)
      principal->ExecutaMenu(QString::fromLatin1(c.item));
    else
      principal->Cadastro_de_Tipo_de_OperacaoClick();
    // A guarded pointer, which becomes null when the window is destroyed. That allows the last
    // check of the loop to tell a form that was freed from one that was merely hidden.
    QPointer<QWidget> w = Formulario(classe);
    ASSERT_TRUE(w);
    auto* form = qobject_cast<plat::Form*>(w.data());
    ASSERT_TRUE(form);
    EXPECT_TRUE(form->isMdiChild());
    EXPECT_GT(form->tag(), 0);  // numbered in the window list
    // Closed and freed before the next case, so that no window from an earlier turn is still open
    // when another register is looked up.
    form->close();
    Libera();
    EXPECT_FALSE(w);
  }
}

}  // namespace
