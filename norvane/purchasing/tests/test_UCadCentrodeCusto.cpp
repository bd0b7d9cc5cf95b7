// The cost-centre and paying-company registers driven offscreen over a real database: the first
// cost centre gets code 1 and later ones continue past the largest, a centre named by a cash-book
// row is kept with the row's number in the message; the paying companies take their codes from
// the master payables' numbering, one named by a master payable is kept by the database, and a
// company is found by the beginning of its name in any case; the menu opens every payables window.
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <gtest/gtest.h>

#include "norvane/purchasing/tests/CadastroDeCompras.h"

#include "norvane/purchasing/UCadCentrodeCusto.h"
#include "norvane/purchasing/UCadEmpresaPag.h"
#include "norvane/core/U_FabricaFormularios.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/testing/ScriptedDialogs.h"

using plat::DialogKind;
using plat::DialogResult;
using plat::test::ScriptedDialogs;

namespace {

// Every test here calls abreRegistro() before it touches f, the form under test.
class CadCentrodeCusto : public TTesteDeCompras<TFrmCadCentrodeCusto> {
 protected:
  // Gives the field of the form's own dataset, so a value set through it goes straight to the
  // record and not through an edit control.
  plat::Field& campo(const char* nome) { return f->TbCadastro().FieldByName(QString::fromLatin1(nome)); }
};
class CadEmpresaPag : public TTesteDeCompras<TFrmCadEmpresaPag> {
 protected:
  plat::Field& campo(const char* nome) { return f->TbCadastro().FieldByName(QString::fromLatin1(nome)); }
};

// The form type only fills the template argument: the test goes through the main window and does
// not use f.
class MenuContasPagar : public TTesteDeCompras<TFrmCadEmpresaPag> {};

}  // namespace

TEST_F(MenuContasPagar, MenuAbreAsJanelasDasContasAPagar) {
  conectaPrincipal();
  // Each pair is a menu item and the class of the window it must open. Both are lookup keys, so
  // the spelling has to stay exactly as it is.
  const std::pair<const char*, const char*> casos[] = {{"Movimentacao_Fincanceira_Contas_a_Pagar", "TFrmCadApagar"},
                                                       {"Movimentacao_Fincanceira_Contas_a_PagarMaster", "TFrmCadApagarMaster"},
                                                       {"Centros_de_Custo", "TFrmCadCentrodeCusto"},
                                                       {"EmpresaPagadora", "TFrmCadEmpresaPag"},
                                                       {"Relatorio_Finan_Lancamentos_Por_CentrodeCusto", "TFrmRelCentrodeCusto"}};
  for (const auto& [item, classe] : casos) {
    SCOPED_TRACE(classe);
    ASSERT_TRUE(FormularioDisponivel(QString::fromLatin1(classe)));
    principal->ExecutaMenu(QString::fromLatin1(item));
    // A QPointer turns null when its widget is destroyed, which is what the last check of the loop
    // relies on.
    QPointer<QWidget> w = Formulario(QString::fromLatin1(classe));
    ASSERT_TRUE(w);
    auto* form = qobject_cast<plat::Form*>(w.data());
    ASSERT_TRUE(form);
    EXPECT_TRUE(form->isMdiChild());
    // Closing must end in the window's deletion, not just hide it; a window left alive would fail
    // the null check.
    form->close();
    Libera();
    EXPECT_FALSE(w);
  }
}

TEST_F(CadCentrodeCusto, PrimeiroCodigoUmEDepoisAlemDoMaior) {
  abreRegistro();
  EXPECT_EQ(f->caption(), "Manutenção do Cadastro de Centros de Custos");
  f->AdicionarClick();
  EXPECT_EQ(campo("CDCENTRODECUSTO").AsInteger(), 1);
  campo("DESCRICAO").SetAsString("ADMINISTRATIVO");
  f->GravarClick();
  EXPECT_FALSE(f->Editando());
  // Inserted after the form was opened and behind its back, so the 21 below (20 + 1) needs a look
  // at the stored rows at the time of the click.
  db->execute("INSERT INTO CENTRODECUSTO (CDCENTRODECUSTO, DESCRICAO) VALUES (20, 'OBRAS')");
  f->AdicionarClick();
  EXPECT_EQ(campo("CDCENTRODECUSTO").AsInteger(), 21);
  f->CancelarClick();
}

TEST_F(CadCentrodeCusto, CentroUsadoNoCaixaNaoSeApaga) {
  db->execute("INSERT INTO CENTRODECUSTO (CDCENTRODECUSTO, DESCRICAO) VALUES (3, 'LOJA')");
  // The database numbers the movement, so the number is read back here to build the expected
  // message.
  const auto cd = db->execute("INSERT INTO MOVIMENTO (DTMOVIMENTO, DESCRICAO, VALOR, TIPO, CDCENTRODECUSTO) VALUES"
                              " ('2025-03-14', 'ALUGUEL', 10, 'D', 3) RETURNING CDMOVIMENTO")
                      .outputs["CDMOVIMENTO"]
                      .asInt();
  abreRegistro();
  {
    ScriptedDialogs caixas;
    // The user answers Yes, so what keeps the centre is the check on the movements and not the
    // answer.
    caixas.expect(DialogKind::Confirmation, DialogResult::Yes).expectWarning();
    f->DeletarClick();
    EXPECT_EQ(caixas.last().text, QStringLiteral("IMPOSSÍVEL APAGAR! o Movimento Nº ") + QString::number(cd) +
                                      QString(2, QChar(13)) + QStringLiteral(" Está vinculado a esta Classificação!"));
  }
  EXPECT_EQ(conta("CENTRODECUSTO"), 1);
}

TEST_F(CadEmpresaPag, CodigoDaNumeracaoDosMasterEReferenciaGuardaAEmpresa) {
  // Draws one number from the masters' numbering. If it returns 1, the company added next must get
  // 2, which shows that both draw from the same sequence.
  const auto master = db->execute("EXECUTE PROCEDURE INCREMENTA_APAGARMASTER").outputs["CODIGO"].asInt();
  abreRegistro();
  f->AdicionarClick();
  EXPECT_EQ(campo("CDEMPRESA").AsInteger(), master + 1);
  campo("DESCRICAO").SetAsString("MATRIZ");
  f->GravarClick();
  ASSERT_EQ(conta("EMPRESA_CONTASAPAGAR"), 1);
  db->execute("INSERT INTO FORNECEDOR (CDFORNECEDOR, NOME) VALUES (1, 'ATACADO')");
  // The payable takes the number drawn at the start as its own code and points to the company just
  // saved.
  db->execute("INSERT INTO APAGARMASTER (CDAPAGARMASTER, CDEMPRESA, CDFORNECEDOR, TOTAL) VALUES (:M, :E, 1, 10)",
              {{"M", master}, {"E", master + 1}});
  {
    ScriptedDialogs caixas;
    caixas.expect(DialogKind::Confirmation, DialogResult::Yes).expectWarning();
    f->DeletarClick();
    // The warning comes second, so the question is read from the front of the list and not with
    // last().
    EXPECT_EQ(caixas.shown().front().text, "Deseja realmente deletar o registro ???");
  }
  EXPECT_EQ(conta("EMPRESA_CONTASAPAGAR"), 1);
}

TEST_F(CadEmpresaPag, BuscaPorNomeSemDiferencaDeMaiusculas) {
  // "betu" fits one of these names and "Be" fits two. They are stored before the form opens, so it
  // loads them.
  for (const auto& [k, nome] : {std::pair{901, "ALFA COMERCIO"}, std::pair{902, "BETA SERVICOS"}, std::pair{903, "BETUME LTDA"}})
    db->execute("INSERT INTO EMPRESA_CONTASAPAGAR (CDEMPRESA, DESCRICAO) VALUES (:K, :N)", {{"K", k}, {"N", nome}});
  abreRegistro();
  ASSERT_TRUE(f->Edit_Busca);
  // Setting the text is enough to move to the record; no key or button follows.
  f->Edit_Busca->setText("betu");
  EXPECT_EQ(campo("CDEMPRESA").AsInteger(), 903);
  // The current record, 903, also begins with "BE", yet the search must go back to 902, the first
  // that fits.
  f->Edit_Busca->setText("Be");
  EXPECT_EQ(campo("CDEMPRESA").AsInteger(), 902);
  // Enter goes to the grid; Esc there comes back to the search.
  f->Edit_Busca->setFocus();
  QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
  QApplication::sendEvent(f->Edit_Busca, &enter);
  // QWidget::focusWidget() gives the focus child of this form, whichever window is active.
  EXPECT_EQ(f->focusWidget(), f->Grid);
  QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
  QApplication::sendEvent(f->Grid, &esc);
  EXPECT_EQ(f->focusWidget(), f->Edit_Busca);
  // Esc in the search asks before closing.
  ScriptedDialogs caixas;
  // Answering No must leave the form alive, as the last check confirms.
  caixas.expect(DialogKind::Confirmation, DialogResult::No);
  QApplication::sendEvent(f->Edit_Busca, &esc);
  EXPECT_EQ(caixas.last().text, "Deseja Realmente Sair ?");
  EXPECT_TRUE(f);
}
