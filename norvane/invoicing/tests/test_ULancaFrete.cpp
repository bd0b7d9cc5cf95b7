// The freight window on a real database: a new document's defaults, the exempt/other split by the
// CFOP, the stored record-70 line (14 CNPJ digits, "ISENTO"), the key taken in the save, the
// missing-field and unknown-CFOP refusals, an amount the file cannot hold refused at save, a refused
// save keeping the row as typed, the carrier picker, the delete refused while a row is being
// entered, and the printout read back from its PDF.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDateEdit>
#include <QPushButton>

#include "norvane/core/U_RotinasCadastro.h"
#include "norvane/invoicing/ULancaFrete.h"
#include "norvane/invoicing/USintegraLayout.h"
#include "norvane/invoicing/tests/LayoutDeTeste.h"
#include "platform/db/Connection.h"
#include "platform/db/testing/TestDatabase.h"
#include "platform/sys/Clock.h"
#include "platform/ui/testing/ScriptedDialogs.h"

using plat::Decimal;
using plat::DialogKind;
using plat::DialogResult;

namespace {

// Gives each test its own database, scripted dialogs and a clock held at 20 November 2026, then
// drives the freight window by calling its click handlers directly. The usual path starts a
// document with Janela, types it through Preenche into the window's dataset and saves it with
// BT_GRAVARClick, after which the stored row is read back from SINTEGRAFRETE. A dialog that a step
// should raise is queued on dialogos before the click, and its text is read afterwards with
// last().
class ULancaFreteTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The printout test sets just the start of its period and expects it to end on 20/11/2026, so
    // that result depends on this date.
    plat::Clock::set(QDate(2026, 11, 20));
    // ISENTO decides how a total is split at save: 'N' here sends it to VALOROUTROS, 'S' on the
    // next row sends it to VALORISENTO. The keys 9101 and 9102 differ from the codes on purpose of
    // the picker test, which selects by key and expects the code in the document.
    db->execute("INSERT INTO CFOP (CDCFOP, CFOP, DESCRICAO, ISENTO) VALUES (9101, '2353', 'FRETE', 'N')");
    db->execute("INSERT INTO CFOP (CDCFOP, CFOP, DESCRICAO, ISENTO) VALUES (9102, '1353', 'FRETE ISENTO', 'S')");
    db->execute("INSERT INTO TRANSPORTADORA (CDTRANSPORTADORA, NOME, CPF_CNPJ, IE_RG, UF) "
                "VALUES (1, 'RODOVIARIO SUL', '44.555.666/0001-77', '123.456.789.012', 'PR')");
  }
  // The clock is process-wide state, so the fixed date would otherwise reach tests that run later.
  // GoogleTest runs this after a failed ASSERT as well.
  void TearDown() override { plat::Clock::reset(); }
  // The window with a new document started, as its activation does.
  std::unique_ptr<TFrmLancaFrete> Janela() {
    // The window works through a pointer to the fixture's connection. It is a local of the test,
    // so it is destroyed before db.
    auto f = std::make_unique<TFrmLancaFrete>(&db.connection());
    f->BT_INSERIRClick();
    return f;
  }
  // Needs a row already being entered, as Janela or BT_INSERIRClick leaves it. It writes to the
  // dataset, not to the edit controls, and leaves MODELO, SERIE, SITUACAO and IE alone, so a test
  // that wants other values there must set them itself. Cfop may be a code with no row in CFOP,
  // which is how the unknown-code refusal is reached.
  static void Preenche(TFrmLancaFrete& f, const char* Cfop, const char* Total) {
    plat::ClientDataSet& t = f.tb_SintegraFrete;
    t.FieldByName("CNPJ").SetAsString("11.222.333/0001-44");
    t.FieldByName("DATAEMISSAO").SetAsDate(QDate(2026, 11, 7));
    t.FieldByName("UF").SetAsString("MG");
    t.FieldByName("NUMERO").SetAsString("4512");
    t.FieldByName("CFOP").SetAsString(Cfop);
    t.FieldByName("VALORTOTALNF").SetAsDecimal(Decimal::fromString(Total));
    t.FieldByName("BASECALCULOICMS").SetAsDecimal(Decimal::fromString(Total));
    t.FieldByName("VALORICMS").SetAsDecimal(Decimal::fromString("18.00"));
    // 999 matches neither outcome of the split: a 150.00 exempt document must store 150 here and
    // an 80.00 taxed one must store 0, so a typed value that survived the save would show.
    t.FieldByName("VALORISENTO").SetAsDecimal(Decimal(999));  // typed, never kept
    t.FieldByName("CIFFOB").SetAsString("1");
  }
  plat::test::TestDatabase db;
  plat::test::ScriptedDialogs dialogos;
};

// Saves two documents one after the other in the same window, one for each side of the split, and
// so also checks that nothing of the first leaks into the second.
TEST_F(ULancaFreteTest, NovoFreteComPadroesDivisaoIsentoOutrosELinhaDoRegistro70) {
  auto f = Janela();
  plat::ClientDataSet& t = f->tb_SintegraFrete;
  EXPECT_EQ(t.FieldByName("MODELO").AsString(), "08");
  EXPECT_EQ(t.FieldByName("SERIE").AsString(), "U");
  EXPECT_EQ(t.FieldByName("SITUACAO").AsString(), "N");
  EXPECT_EQ(t.FieldByName("CFOP").AsString(), "2353");
  EXPECT_FALSE(f->BT_INSERIR->isEnabled());
  EXPECT_TRUE(f->BT_GRAVAR->isEnabled());
  // An exempt CFOP: the whole total is exempt.
  Preenche(*f, "1353", "150.00");
  f->BT_GRAVARClick();
  // A successful save is silent. The message after << is built just when the assertion fails, and
  // then there is a dialog for last() to return.
  ASSERT_EQ(dialogos.count(), 0) << dialogos.last().text.toStdString();
  EXPECT_TRUE(f->BT_INSERIR->isEnabled());
  const auto r = db->queryOne("SELECT * FROM SINTEGRAFRETE");
  ASSERT_TRUE(r.has_value());
  EXPECT_GT((*r)["CDSINTEGRAFRETE"].toInt().value_or(0), 0);
  // The column keeps the punctuation as typed, while the record line below carries the bare
  // digits.
  EXPECT_EQ((*r)["CNPJ"].toText().value_or(""), "11.222.333/0001-44");
  // Each fallback differs from the expected amount (0 against 150, then 1 against 0), so a NULL
  // column fails the check and cannot pass as a zero.
  EXPECT_EQ((*r)["VALORISENTO"].toDecimal().value_or(Decimal(0)), Decimal(150));
  EXPECT_EQ((*r)["VALOROUTROS"].toDecimal().value_or(Decimal(1)), Decimal(0));
  const QString linha = (*r)["LINHASINTEGRA"].toText().value_or("");
  // The length is asserted before the fields are read, because a line of another size would make
  // the checks on its fields meaningless.
  ASSERT_EQ(linha.size(), TamanhoRegistroSintegra);
  EXPECT_EQ(CampoDaLinhaSintegra(linha, "CNPJ"), "11222333000144");
  // Preenche left IE empty, so the line gets the word ISENTO, filled with blanks on the right to
  // 14 characters.
  EXPECT_EQ(CampoDaLinhaSintegra(linha, "IE"), "ISENTO        ");
  EXPECT_EQ(CampoDaLinhaSintegra(linha, "Data"), "20261107");
  EXPECT_EQ(CampoDaLinhaSintegra(linha, "Modelo"), "08");
  // Numbers are filled with zeros on the left: 4512 becomes six digits.
  EXPECT_EQ(CampoDaLinhaSintegra(linha, "Numero"), "004512");
  // Amounts are written in cents without a separator: 150.00 becomes 15000, in 13 digits here and
  // in 14 for the exempt and other amounts.
  EXPECT_EQ(CampoDaLinhaSintegra(linha, "ValorTotal"), "0000000015000");
  EXPECT_EQ(CampoDaLinhaSintegra(linha, "Isenta"), "00000000015000");
  EXPECT_EQ(CampoDaLinhaSintegra(linha, "Outras"), "00000000000000");
  EXPECT_EQ(CampoDaLinhaSintegra(linha, "CifFob"), "1");
  EXPECT_EQ(CampoDaLinhaSintegra(linha, "Situacao"), "N");

  // Any other CFOP: the whole total is other; the IE's dots go.
  f->BT_INSERIRClick();
  Preenche(*f, "2353", "80.00");
  // Set after Preenche, which does not touch IE. The twelve digits left without the dots take two
  // blanks to reach 14 characters.
  f->tb_SintegraFrete.FieldByName("IE").SetAsString("123.456.789.012");
  f->BT_GRAVARClick();
  ASSERT_EQ(dialogos.count(), 0) << dialogos.last().text.toStdString();
  // The first document has a total of 150, so 80 picks out the second one.
  const auto s = db->queryOne("SELECT * FROM SINTEGRAFRETE WHERE VALORTOTALNF = 80");
  ASSERT_TRUE(s.has_value());
  EXPECT_EQ((*s)["VALORISENTO"].toDecimal().value_or(Decimal(1)), Decimal(0));
  EXPECT_EQ((*s)["VALOROUTROS"].toDecimal().value_or(Decimal(0)), Decimal(80));
  EXPECT_EQ(CampoDaLinhaSintegra((*s)["LINHASINTEGRA"].toText().value_or(""), "IE"), "123456789012  ");
  EXPECT_NE((*s)["CDSINTEGRAFRETE"].toInt().value_or(0), (*r)["CDSINTEGRAFRETE"].toInt().value_or(0));
}

// Takes one entry through four refused saves without leaving it. Each step repairs the previous
// fault before adding the next, because an earlier check would hide a later one.
TEST_F(ULancaFreteTest, CamposQueFaltamCFOPDesconhecidoEValorQueOArquivoNaoComporta) {
  auto f = Janela();
  plat::ClientDataSet& t = f->tb_SintegraFrete;
  // A new document starts with SERIE 'U', so it has to be cleared to count as missing.
  t.FieldByName("SERIE").Clear();
  dialogos.expectWarning();
  f->BT_GRAVARClick();
  EXPECT_EQ(dialogos.last().text,
            "Preencha o campos! (CPF/CNPJ, Data de Emissão, UF, Série, Número, Valor Total da NF, CIF/FOB)");
  Preenche(*f, "5999", "10.00");
  // Preenche does not restore the series cleared above, and without it the save would stop again
  // at the missing fields, before the CFOP is looked up.
  t.FieldByName("SERIE").SetAsString("U");
  dialogos.expectWarning();
  f->BT_GRAVARClick();
  EXPECT_EQ(dialogos.last().text, "O CFOP não está cadastrado!");
  t.FieldByName("CFOP").SetAsString("2353");
  // The total is now present and the CFOP known, so the save gets as far as building the record
  // line, where a negative amount is refused.
  t.FieldByName("VALORTOTALNF").SetAsDecimal(Decimal(-10));
  dialogos.expectWarning();
  f->BT_GRAVARClick();
  EXPECT_TRUE(dialogos.last().text.startsWith("O frete não pode ser gravado.\r  -> -Registro 70, campo ValorTotal"))
      << dialogos.last().text.toStdString();
  // One step past the limit: 100000000000.00 is 10000000000000 in cents, 14 digits for a 13-digit
  // field. The largest total that fits is 99999999999.99.
  t.FieldByName("VALORTOTALNF").SetAsDecimal(Decimal::fromString("100000000000.00"));
  dialogos.expectWarning();
  f->BT_GRAVARClick();
  EXPECT_TRUE(dialogos.last().text.contains("campo ValorTotal")) << dialogos.last().text.toStdString();
  // Checked once after all four refusals: no row was stored, and the entry is still an insert
  // holding the typed number.
  EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM SINTEGRAFRETE").asInt(), 0);
  EXPECT_EQ(t.State(), plat::DataSetState::Insert);
  EXPECT_EQ(t.FieldByName("NUMERO").AsString(), "4512");
}

TEST_F(ULancaFreteTest, GravacaoRecusadaMantemALinhaComoDigitada) {
  db->executeRaw("CREATE EXCEPTION E_FRETE 'frete recusado'");
  // The trigger refuses number 4512 alone, so changing the number is enough for the same entry to
  // pass. The exception must exist before the trigger that names it.
  db->executeRaw("CREATE TRIGGER T_RECUSA_FRETE FOR SINTEGRAFRETE BEFORE INSERT AS BEGIN "
                 "IF (NEW.NUMERO = '4512') THEN EXCEPTION E_FRETE; END");
  auto f = Janela();
  Preenche(*f, "2353", "80.00");
  dialogos.expectWarning();
  f->BT_GRAVARClick();
  EXPECT_TRUE(dialogos.last().text.startsWith("Não foi possível completar a operação!")) << dialogos.last().text.toStdString();
  EXPECT_TRUE(EstaEditando(f->tb_SintegraFrete));
  EXPECT_TRUE(f->BT_GRAVAR->isEnabled());
  // The punctuated text is still there, not the 14 digits that go into the record line.
  EXPECT_EQ(f->tb_SintegraFrete.FieldByName("CNPJ").AsString(), "11.222.333/0001-44");
  // Corrects the row that is still open, without starting a new document, to show that a refused
  // save can be repeated.
  f->tb_SintegraFrete.FieldByName("NUMERO").SetAsString("4513");
  f->BT_GRAVARClick();
  EXPECT_EQ(db->scalar("SELECT NUMERO FROM SINTEGRAFRETE").asString(), "4513");
  EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM SINTEGRAFRETE").asInt(), 1);
}

TEST_F(ULancaFreteTest, TransportadoraEscolhidaPreencheCNPJIEUFEApagarSoSemLinhaEmEdicao) {
  auto f = Janela();
  // Setting the index in code opens no popup, so the close-up handler has to be called by hand.
  f->lkp_transportadora->setCurrentIndex(1);
  f->lkp_transportadoraCloseUp();
  plat::ClientDataSet& t = f->tb_SintegraFrete;
  EXPECT_EQ(t.FieldByName("CNPJ").AsString(), "44.555.666/0001-77");
  EXPECT_EQ(t.FieldByName("IE").AsString(), "123.456.789.012");
  EXPECT_EQ(t.FieldByName("UF").AsString(), "PR");
  // The item data is the CDCFOP key, 9102, while the document receives the code 1353. The code is
  // compared trimmed, so padding blanks do not matter.
  f->edit_LKP_CFOP->setCurrentIndex(f->edit_LKP_CFOP->findData(9102));
  f->edit_LKP_CFOPCloseUp();
  EXPECT_EQ(t.FieldByName("CFOP").AsString().trimmed(), "1353");
  Preenche(*f, "1353", "30.00");
  f->BT_GRAVARClick();
  ASSERT_EQ(db->scalar("SELECT COUNT(*) FROM SINTEGRAFRETE").asInt(), 1);

  // While a new document is being entered the delete does nothing and asks nothing.
  f->BT_INSERIRClick();
  f->ApagaresteEntrada1Click();
  EXPECT_EQ(dialogos.count(), 0);
  EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM SINTEGRAFRETE").asInt(), 1);
  EXPECT_TRUE(f->BT_INSERIR->isEnabled());
  f->BT_CANCELARClick();
  f->BT_PROCURARClick();
  // No period is set here, so the window's own one must take in 7 November, the date Preenche gave
  // the document.
  ASSERT_EQ(t.RecordCount(), 1);
  // Answering No first shows that the row survives the question; the same click is then answered
  // with Yes.
  dialogos.expect(DialogKind::Warning, DialogResult::No);
  f->ApagaresteEntrada1Click();
  EXPECT_EQ(dialogos.last().text, "Deseja apagar o frete selecionado?");
  EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM SINTEGRAFRETE").asInt(), 1);
  dialogos.expect(DialogKind::Warning, DialogResult::Yes);
  f->ApagaresteEntrada1Click();
  EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM SINTEGRAFRETE").asInt(), 0);
}

TEST_F(ULancaFreteTest, ImpressaoDosFretesDoPeriodoComTotais) {
  db->execute("UPDATE EMPRESA SET RAZAOSOCIAL = 'MERCEARIA NORVANE'");
  const struct {
    int Id;
    const char* Numero;
    const char* Total;
    const char* Isento;
    const char* Outros;
  } fretes[] = {{1, "100", "150.00", "150.00", "0"}, {2, "101", "1080.40", "0", "1080.40"}};
  // The rows go straight into the table, past the save. Both have CFOP 2353, yet the first is
  // fully exempt, so the report has to print the stored amounts and not split them again by the
  // CFOP.
  for (const auto& r : fretes)
    db->execute("INSERT INTO SINTEGRAFRETE (CDSINTEGRAFRETE, CNPJ, IE, DATAEMISSAO, UF, MODELO, SERIE, NUMERO, CFOP, "
                "VALORTOTALNF, BASECALCULOICMS, VALORICMS, VALORISENTO, VALOROUTROS, CIFFOB, SITUACAO) VALUES "
                "(:I, '11.222.333/0001-44', '', '2026-11-07', 'MG', '08', 'U', :N, '2353', :T, 0, 0, :S, :O, '1', 'N')",
                {{"I", r.Id},
                 {"N", r.Numero},
                 {"T", Decimal::fromString(r.Total)},
                 {"S", Decimal::fromString(r.Isento)},
                 {"O", Decimal::fromString(r.Outros)}});
  // Built without Janela, since this test searches and prints and needs no document in entry.
  auto f = std::make_unique<TFrmLancaFrete>(&db.connection());
  dialogos.expectInformation();
  // A start of 1 December lies after the pinned day, so the search finds nothing and the print
  // click answers with a message.
  f->EDIT_DATAINICIAL->setDate(QDate(2026, 12, 1));
  f->BT_PROCURARClick();
  f->ImprimirClick();
  EXPECT_EQ(dialogos.last().text, "Não existem dados para a impressão!");
  f->EDIT_DATAINICIAL->setDate(QDate(2026, 11, 1));
  f->BT_PROCURARClick();
  const QString texto = nota_teste::TextoDoLayout(f->RelatorioFretes());
  // 150.00 + 1080.40 = 1230.40.
  EXPECT_EQ(f->TotalNF, Decimal::fromString("1230.40"));
  EXPECT_TRUE(texto.contains("RELATÓRIO DE FRETES")) << texto.toStdString();
  EXPECT_TRUE(texto.contains("MERCEARIA NORVANE"));
  EXPECT_TRUE(texto.contains("01/11/2026 A 20/11/2026"));
  EXPECT_TRUE(texto.contains("11.222.333/0001-44"));
  EXPECT_TRUE(texto.contains("1.080,40"));
  EXPECT_TRUE(texto.contains("TOTAIS:"));
  EXPECT_TRUE(texto.contains("1.230,40"));
  EXPECT_EQ(texto.count("150,00"), 3);  // its line's total and exempt, and the exempt total
}

}  // namespace
