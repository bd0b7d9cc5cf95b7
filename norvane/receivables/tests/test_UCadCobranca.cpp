// The registers of bank billing over a real database: duplicate situations (the seeded overdue one,
// keys past it, the delete refused naming a duplicate in the situation) and payment terms (keys from
// their procedure, the required fields, the reserved 'A VISTA' and 'A FATURAR' neither deleted nor
// renamed while the other terms are).
#include <QApplication>
#include <gtest/gtest.h>

#include "norvane/core/tests/CadastroDeTeste.h"
#include "norvane/receivables/UCadBancoDuplicata.h"
#include "norvane/receivables/UCadCarteiraDuplicata.h"
#include "norvane/receivables/UCadPrazoPgto.h"
#include "norvane/receivables/UCadSituacaoDPL.h"
#include "platform/data/ClientDataSet.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/testing/ScriptedDialogs.h"

using plat::DialogKind;
using plat::DialogResult;
using plat::test::ScriptedDialogs;

namespace {

// Adds to the shared register fixture only what these suites have in common. The calls need
// "this->" because the base depends on T, and its members are not found by plain name inside a
// template.
template <class T>
struct CadastroDaCobranca : TTesteDeCadastro<T> {
  void SetUp() override { this->IniciaPrincipal(); }
  // The text is placed right after FROM, so a caller may add a WHERE clause to the table name, as
  // the reserved terms test does.
  int linhas(const char* tabela) { return int(this->db->scalar(std::string("SELECT COUNT(*) FROM ") + tabela).asInt()); }
};

// Empty types that give each form its own suite name. As they are not templates, their tests can
// use f, db and the key helpers without "this->".
struct CadSituacaoDPL : CadastroDaCobranca<TFrmCadSituacaoDPL> {};
struct CadPrazoPgto : CadastroDaCobranca<TFrmCadPrazoPgto> {};

}  // namespace

TEST_F(CadSituacaoDPL, TelaEChaveAlemDasSemeadas) {
  abre(true);
  EXPECT_EQ(f->caption(), "Cadastro de Situação de Duplicatas");
  EXPECT_EQ(f->Grid->columnTitle("DESCRICAO").toStdString(), "DESCRIÇÃO DA SITUAÇÃO DA DUPLICATA *");
  EXPECT_EQ(f->Tb_SituacaoDPL.RecordCount(), 2);
  tecla(Qt::Key_F4);
  // Two situations are seeded, so the next key is 3. It is assigned when the insert starts, before
  // the save.
  EXPECT_EQ(f->Tb_SituacaoDPL.FieldByName("CDSITUACAO").AsInteger(), 3);
  EXPECT_EQ(QApplication::focusWidget(), f->Edit_Descricao);
  digita("em cartorio");
  tecla(Qt::Key_F7);
  // Typed in lower case and stored in upper case.
  EXPECT_EQ(db->scalar("SELECT DESCRICAO FROM SITUACAODPL WHERE CDSITUACAO = 3").asString(), "EM CARTORIO");
}

TEST_F(CadSituacaoDPL, SemDescricaoESituacaoEmUsoRecusadas) {
  // Puts situation 2 in use by duplicate 1001-1, the number the refusal must show.
  db->execute("INSERT INTO DUPLICATADAFATURA (CDDUPLICATADAFATURA, NUMDUPLICATA, CDSITUACAO) VALUES (1, '1001-1', 2)");
  abre(true);
  tecla(Qt::Key_F4);
  {
    ScriptedDialogs caixas;
    caixas.expectWarning();
    tecla(Qt::Key_F7);
    EXPECT_TRUE(caixas.last().text.startsWith(QStringLiteral("Preencha os campos! (DESCRI"))) << caixas.last().text.toStdString();
  }
  // Cancels the refused insert, so that the register is browsing again when situation 2 is looked
  // up and deleted.
  tecla(Qt::Key_F8);
  ASSERT_TRUE(f->Tb_SituacaoDPL.Locate("CDSITUACAO", 2));
  ScriptedDialogs caixas;
  // The confirmation comes first and the check for use only after Yes, so two boxes are queued in
  // that order.
  caixas.expect(DialogKind::Confirmation, DialogResult::Yes).expectWarning();
  tecla(Qt::Key_F6);
  EXPECT_EQ(caixas.last().text, "Impossível apagar! Situação usada na Duplicata Nº 1001-1 !");
  EXPECT_EQ(linhas("SITUACAODPL"), 2);
}

TEST_F(CadPrazoPgto, NovoPrazoComChaveDoProcedimentoECamposObrigatorios) {
  db->execute("INSERT INTO PRAZOSPGTO (CDPRAZO, DESCRICAO, VALORMIN, QUANTPARCELAS, DIAS) VALUES (5, '30/60', 100, 2, 30)");
  abre(true);
  EXPECT_EQ(f->caption(), "Manutenção de Prazos Pagamento");
  tecla(Qt::Key_F4);
  // The highest stored key is 5, so the new term gets 6.
  EXPECT_EQ(f->Tb_PrazoPgto.FieldByName("CDPRAZO").AsInteger(), 6);
  // Fills the description only; value, instalments and days are still empty, so the save is
  // refused and the typed data stays in edit.
  digita("30/60/90");
  {
    ScriptedDialogs caixas;
    caixas.expectWarning();
    tecla(Qt::Key_F7);
    EXPECT_EQ(caixas.last().text, "Preencha os campos! ((Descrição, Valor, Quant. Parcela, Quant. Dias))");
    EXPECT_TRUE(f->Editando());
  }
  f->Tb_PrazoPgto.FieldByName("VALORMIN").SetAsString("300");
  f->Tb_PrazoPgto.FieldByName("QUANTPARCELAS").SetAsString("3");
  f->Tb_PrazoPgto.FieldByName("DIAS").SetAsString("30");
  tecla(Qt::Key_F7);
  EXPECT_EQ(db->scalar("SELECT DESCRICAO FROM PRAZOSPGTO WHERE CDPRAZO = 6").asString(), "30/60/90");
}

TEST_F(CadPrazoPgto, PrazosReservadosNaoSeApagamNemRenomeiam) {
  // 'A VISTA' (1) and 'A FATURAR' (2) come with the database.
  db->execute("INSERT INTO PRAZOSPGTO (CDPRAZO, DESCRICAO, VALORMIN, QUANTPARCELAS, DIAS) VALUES (3, '30 DIAS', 0, 3, 30)");
  abre(true);
  // Each reserved term goes through both refusals: deletion after a confirmed question, then a
  // rename stopped at the save.
  for (int chave : {1, 2}) {
    ASSERT_TRUE(f->Tb_PrazoPgto.Locate("CDPRAZO", chave));
    {
      ScriptedDialogs caixas;
      caixas.expect(DialogKind::Confirmation, DialogResult::Yes).expectWarning();
      tecla(Qt::Key_F6);
      EXPECT_TRUE(caixas.last().text.contains("não pode ser apagado nem renomeado")) << caixas.last().text.toStdString();
    }
    tecla(Qt::Key_F5);
    f->Tb_PrazoPgto.FieldByName("DESCRICAO").SetAsString("OUTRO NOME");
    {
      ScriptedDialogs caixas;
      caixas.expectWarning();
      tecla(Qt::Key_F7);
    }
    // The refused rename leaves the register editing, so F8 has to discard it before the next term
    // can be located.
    EXPECT_TRUE(f->Editando());
    tecla(Qt::Key_F8);
  }
  // Counting by description shows that neither term was deleted or renamed in the database.
  EXPECT_EQ(linhas("PRAZOSPGTO WHERE DESCRICAO IN ('A VISTA', 'A FATURAR')"), 2);
  // A reserved term may still change its other columns; an ordinary one is deleted.
  ASSERT_TRUE(f->Tb_PrazoPgto.Locate("CDPRAZO", 1));
  tecla(Qt::Key_F5);
  f->Tb_PrazoPgto.FieldByName("VALORMIN").SetAsString("10");
  tecla(Qt::Key_F7);
  EXPECT_EQ(db->scalar("SELECT VALORMIN FROM PRAZOSPGTO WHERE CDPRAZO = 1").asDecimal(), plat::Decimal(10));
  ASSERT_TRUE(f->Tb_PrazoPgto.Locate("CDPRAZO", 3));
  ScriptedDialogs caixas;
  // Only the question is queued: an ordinary term is deleted with no warning after it. Three terms
  // minus this one leaves the two reserved.
  caixas.expect(DialogKind::Confirmation, DialogResult::Yes);
  tecla(Qt::Key_F6);
  EXPECT_EQ(linhas("PRAZOSPGTO"), 2);
}

namespace {
struct CadCarteiraDuplicata : CadastroDaCobranca<TFrmCadCarteiraDuplicata> {};
}  // namespace

TEST_F(CadCarteiraDuplicata, PrimeiraCarteiraChaveUmSoNumeroObrigatorio) {
  abre(true);
  EXPECT_EQ(f->caption(), "Manutenção de Carteiras para Duplicatas");
  tecla(Qt::Key_F4);
  // The table starts empty, so the first key is 1.
  EXPECT_EQ(f->Tb_CarteiraDuplicata.FieldByName("CDCARTEIRA").AsInteger(), 1);
  EXPECT_EQ(QApplication::focusWidget(), f->Edit_Numero);
  {
    ScriptedDialogs caixas;
    caixas.expectWarning();
    tecla(Qt::Key_F7);
    EXPECT_EQ(caixas.last().text, "Preencha os campos! (Nº CARTEIRA)");
  }
  // The portfolio number is the only field typed, and it is enough for the save.
  digita("9");
  tecla(Qt::Key_F7);  // counter and agreement empty: accepted
  const auto r = *db->queryOne("SELECT NUMERO, NOSSONUMERO, NUMEROCONVENIO FROM CARTEIRADUPLICATA WHERE CDCARTEIRA = 1");
  EXPECT_EQ(r["NUMERO"].asInt(), 9);
  EXPECT_TRUE(r["NOSSONUMERO"].asString().isEmpty());
}

namespace {
struct CadBancoDuplicata : CadastroDaCobranca<TfrmCadBancoDuplicata> {};
}  // namespace

TEST_F(CadBancoDuplicata, GravacaoPedeConfirmacaoENaoVoltaAoNome) {
  abre(true);
  EXPECT_EQ(f->caption(), "Manutenção do Cadastro de Bancos para Duplicata");
  tecla(Qt::Key_F4);
  EXPECT_EQ(f->Tb_CedenteDuplicata.FieldByName("CDCEDENTE").AsInteger(), 1);
  EXPECT_EQ(QApplication::focusWidget(), f->Edit_Tipo);
  // Typed as "j" and stored as "J"; with bank code 237 the joined columns read "J237" at the end.
  digita("j");
  f->Tb_CedenteDuplicata.FieldByName("CODIGOBANCO").SetAsString("237");
  {
    ScriptedDialogs caixas;
    // Answering No stops the save before anything is written: the form keeps editing and the table
    // stays empty, so the same data can be saved by the second F7.
    caixas.expect(DialogKind::Warning, DialogResult::No);
    tecla(Qt::Key_F7);
    EXPECT_TRUE(caixas.last().text.startsWith("Verifique se todos os campos foram cadastrados corretamente!"));
    EXPECT_TRUE(f->Editando());
  }
  EXPECT_EQ(linhas("CEDENTEDUPLICATA"), 0);
  ScriptedDialogs caixas;
  caixas.expect(DialogKind::Warning, DialogResult::Yes);
  tecla(Qt::Key_F7);
  EXPECT_EQ(db->scalar("SELECT TIPO || CODIGOBANCO FROM CEDENTEDUPLICATA WHERE CDCEDENTE = 1").asString(), "J237");
}
