// Issued cheques on a real database: entry with the proposed number, the words line of the amount,
// the two bank forms read back from their PDF (labels at the form's positions), three marked
// cheques printed in list order, the posting (two entries per cheque in one transaction, a cheque
// without an account left marked), the consultation and the reversal, voiding and the bulk delete
// after its question, and a posting refused when the cheque changed elsewhere.
#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QProcess>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include "norvane/core/U_Biblioteca.h"
#include "norvane/receivables/UEmissaoCheques.h"
#include "norvane/receivables/UImpChequeBradesco.h"
#include "norvane/receivables/UImpChequeBrasil.h"
#include "norvane/receivables/U_LancamentosCaixa.h"
#include "norvane/receivables/U_LayoutCheque.h"
#include "norvane/receivables/tests/ImpressaoDeTeste.h"
#include "platform/data/Decimal.h"
#include "platform/db/testing/TestDatabase.h"
#include "platform/print/LayoutOutput.h"
#include "platform/sys/Clock.h"
#include "platform/ui/DBCurrencyEdit.h"
#include "platform/ui/DBDateEdit.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/testing/ScriptedDialogs.h"

using plat::Decimal;
using plat::DialogKind;
using plat::DialogResult;
using plat::test::ScriptedDialogs;

namespace {

// The fixed business day of these tests: SetUp puts the clock on it, the opening deposit is dated
// one day before it, and emitido uses it as both issue and due date.
const QDate Hoje(2024, 7, 15);

// Amounts are built from text, so an expected value such as 1234.56 is exact and never passes
// through a double.
Decimal D(const char* v) { return Decimal::fromString(v); }

// The words of a PDF with their boxes in millimetres (pdftotext -bbox).
struct Palavra {
  // The text as it stands in the tool's markup; entities such as an escaped ampersand are not
  // decoded, so search only for plain words.
  QString texto;
  double x, y;
};
// Writes the document to a temporary PDF, runs the external pdftotext on it and picks the words
// out of its output. If the tool cannot be started the output is empty and so is the list, which
// the caller sees as a label not found.
std::vector<Palavra> PalavrasDoPdf(const plat::LayoutDocument& doc) {
  const std::filesystem::path pasta = plat::test::makeTempFolder("norvane-cheque");
  const QString pdf = QString::fromStdString((pasta / "cheque.pdf").string());
  plat::LayoutOutput::writePdf(doc, pdf);
  QProcess p;
  p.start("pdftotext", {"-bbox", pdf, "-"});
  // The process must have finished before the folder with its input is removed below, and before
  // its output is read as a whole.
  p.waitForFinished(30000);
  const QString html = QString::fromUtf8(p.readAllStandardOutput());
  std::filesystem::remove_all(pasta);
  std::vector<Palavra> palavras;
  // Relies on xMin and yMin being the first two attributes, in that order; the right and bottom
  // edges are skipped.
  static const QRegularExpression re(R"re(<word xMin="([\d.]+)" yMin="([\d.]+)"[^>]*>([^<]*)</word>)re");
  for (auto it = re.globalMatch(html); it.hasNext();) {
    const auto m = it.next();
    // PDF coordinates are in points of 1/72 inch: an xMin of 144 becomes 144 * 25.4 / 72 = 50.8
    // mm.
    const double mm = 25.4 / 72.0;
    palavras.push_back({m.captured(3), m.captured(1).toDouble() * mm, m.captured(2).toDouble() * mm});
  }
  return palavras;
}

// Each test gets its own fixture and so its own database, holding account 1, which issues cheques,
// account 3, which only receives postings, and one deposit. Cheques are added with emitido, then
// the form is opened with abre.
struct EmissaoCheques : ::testing::Test {
  plat::test::TestDatabase db;
  // Becomes null by itself when the form is destroyed, so TearDown does not delete a second time a
  // form the test has already deleted.
  QPointer<TFrmEmissaoCheques> f;

  void SetUp() override {
    plat::Clock::set(Hoje, QTime(14, 0));
    // A global that outlives the fixture: without the reset, the number left by one test could be
    // proposed in the next one.
    UltimoNumeroCheque = 0;
    db->execute("UPDATE EMPRESA SET CIDADE = 'CURITIBA'");
    db->execute("INSERT INTO CONTA (NUMCONTA, NOME, DEBCRED, EMISSAOCHEQUE, AGENCIA) VALUES (1, 'BRADESCO', 'A', 'S', '0123')");
    db->execute("INSERT INTO CONTA (NUMCONTA, NOME, DEBCRED, EMISSAOCHEQUE) VALUES (3, 'FORNECEDORES', 'A', 'N')");
    // The deposit is the whole starting balance. Totals expected later derive from it: 1000 on
    // opening, 1100 after a posting of 100, and 1000 again after its reversal.
    db->execute("INSERT INTO MOVIMENTO (DTMOVIMENTO, DESCRICAO, VALOR, TIPO, NUMCONTA) VALUES (:D, 'DEPOSITO', 1000, 'C', 1)",
                {{"D", Hoje.addDays(-1)}});
  }
  void TearDown() override {
    // The form works on the connection of db, so it has to go before the fixture's members are
    // destroyed.
    if (f) delete f.data();
    QApplication::processEvents();
    plat::Clock::reset();
  }
  // Stores a cheque of account 1 that is not printed, posted or cancelled. An acao of "S" means
  // marked; a contaLancamento of 0 is stored as NULL, which is how a cheque without an account is
  // made.
  void emitido(int cd, int numero, const char* valor, int contaLancamento, const char* acao = "S") {
    // The description has 50 characters on purpose, more than the 40 that a posted entry keeps.
    db->execute(
        "INSERT INTO EMISSAOCHEQUE (CDEMISSAOCHEQUE, NUMCONTA, NUMCHEQUE, DTEMISSAO, DTVENCIMENTO, VALOR, NOMINAL,"
        " DESCRICAO, CONTALANCAMENTO, IMPRESSO, LANCADO, CANCELADO, ACAO) VALUES (:C, 1, :N, :D, :D, :V, 'JOAO',"
        " 'PAGAMENTO DE FORNECEDOR DE MATERIAIS DE CONSTRUCAO', :L, 'N', 'N', 'N', :A)",
        {{"C", cd}, {"N", numero}, {"D", Hoje}, {"V", D(valor)},
         {"L", contaLancamento ? plat::Value(contaLancamento) : plat::Value()}, {"A", acao}});
  }
  // Call it after the rows are inserted: a change made to the database later is not in the list
  // the form has read, and one test depends on exactly that.
  void abre() {
    f = new TFrmEmissaoCheques(&db.connection());
    f->show();
    QApplication::processEvents();
  }
  std::int64_t conta(const char* sql) { return db->scalar(sql).asInt(); }
  // The column name is joined into the statement because a bound parameter can only stand for a
  // value; pass literals only.
  QString col(int cd, const char* c) {
    return db->scalar(("SELECT " + std::string(c) + " FROM EMISSAOCHEQUE WHERE CDEMISSAOCHEQUE = :C").c_str(), {{"C", cd}})
        .asString();
  }
};

}  // namespace

// The width holds for 15 to 95 characters of words: at 95 the two parentheses already make 97 and
// no room is left for filler.
TEST(EmissaoChequesExtenso, TheWordsLineIsNinetySevenCharactersAndNeverCutsTheWords) {
  // Words of 15 to 95 characters fill the line to 97 characters.
  for (const char* v : {"22.00", "1234.56", "15.10", "777.77"}) {
    const QString palavras = ValorPorExtenso(D(v));
    ASSERT_GE(palavras.size(), 15) << v;
    const QString linha = LinhaExtensoCheque(D(v));
    // For 1234.56 the words have 69 characters, 71 with the parentheses, so 26 characters of
    // filler complete the 97.
    EXPECT_EQ(linha.size(), 97) << v;
    EXPECT_TRUE(linha.startsWith("(" + palavras + ")")) << v;
  }
  // Above 99999,99 the words are kept whole.
  const QString grande = LinhaExtensoCheque(D("123456.78"));
  // The length is not checked here, since keeping the words whole takes precedence over the fixed
  // width.
  EXPECT_TRUE(grande.startsWith("(" + ValorPorExtenso(D("123456.78")) + ")"));
  EXPECT_TRUE(grande.contains("CENTO E VINTE E TRES MIL"));
  const TDataCheque d = SeparaDataCheque(QDate(2024, 3, 5));
  // The day carries no leading zero, and the month is its Portuguese name with only the first
  // letter in upper case.
  EXPECT_EQ(d.Dia, "5");
  EXPECT_EQ(d.Mes, QStringLiteral("Março"));
  EXPECT_EQ(d.Ano, "2024");
}

// Both forms get the same data, so the only difference between the two cases is the table of
// positions each is measured against.
TEST(EmissaoChequesFormularios, TheLabelsStandAtEachBanksPositions) {
  const TDadosImpressaoCheque dados{D("1234.56"), QDate(2024, 7, 9), "JOAO DA SILVA", "CURITIBA"};
  struct Caso {
    plat::LayoutDocument doc;
    TPosicoesCheque pos;
  };
  // The forms are temporaries; Caso keeps the document itself, which is still usable after they
  // are gone.
  const Caso casos[] = {{TFrmImpChequeBradesco(dados).Documento(), PosicoesChequeBradesco},
                        {TFrmImpChequeBrasil(dados).Documento(), PosicoesChequeBrasil}};
  for (const Caso& c : casos) {
    const std::vector<Palavra> palavras = PalavrasDoPdf(c.doc);
    // Returns the first word equal to the text, as a pointer into palavras that is valid only
    // within this pass of the loop. The match is on the whole word, so "9" is not found inside
    // another number.
    auto acha = [&](const QString& t) -> const Palavra* {
      for (const Palavra& p : palavras)
        if (p.texto == t) return &p;
      return nullptr;
    };
    // pdftotext splits text at blanks, so a label of several words is found by its first one,
    // whose left edge is also the label's: "JOAO" for the payee and "(UM" for the words line.
    const struct {
      QString texto;
      QPointF pos;
    } rotulos[] = {{"1.234,56", c.pos.Valor}, {"JOAO", c.pos.Nominal}, {"CURITIBA", c.pos.Cidade},
                   {"9", c.pos.Dia},          {"Julho", c.pos.Mes},    {"2024", c.pos.Ano},
                   {"(UM", c.pos.Extenso}};
    for (const auto& r : rotulos) {
      const Palavra* p = acha(r.texto);
      ASSERT_NE(p, nullptr) << r.texto.toStdString();
      // The tables measure from the margin while the PDF measures from the edge of the page, hence
      // the sum. Half a millimetre of tolerance absorbs the difference between a label's box and
      // its glyphs.
      EXPECT_NEAR(p->x, MargemCheque + r.pos.x(), 0.5) << r.texto.toStdString();
      EXPECT_NEAR(p->y, MargemCheque + r.pos.y(), 0.5) << r.texto.toStdString();
    }
  }
  // The whole words line is printed, filler included.
  const QString texto = impressao_teste::LinhasDoPdf(TFrmImpChequeBradesco(dados).Documento()).join(' ');
  EXPECT_TRUE(texto.contains(QStringLiteral("(UM MIL E DUZENTOS E TRINTA E QUATRO REAIS E CINQUENTA E SEIS CENTAVOS) X-X")));
}

TEST_F(EmissaoCheques, EntryProposesTheNextNumberAndRefusesMissingFields) {
  abre();
  EXPECT_EQ(f->Lb_TotalGeral->text(), "R$ 1.000,00");
  f->InserirClick();
  EXPECT_TRUE(f->Tb_EmissaoCheque.FieldByName("NUMCHEQUE").IsNull());  // nothing typed yet: no proposal
  EXPECT_EQ(f->Tb_EmissaoCheque.FieldByName("NUMCONTA").AsInteger(), 1);
  {
    ScriptedDialogs caixas;
    // The expected dialog has to be registered before the click that raises it; each block has its
    // own script, so answers do not carry over to the next step.
    caixas.expectWarning();
    EXPECT_FALSE(f->GravarClick());
    EXPECT_EQ(caixas.last().text, QStringLiteral("Preencha os campos! (Data, nº Cheque,Valor)"));
  }
  // No date is entered, yet the save below succeeds although the warning lists the date among the
  // required fields: the test does not have to supply it.
  f->Tb_EmissaoCheque.FieldByName("NUMCHEQUE").SetAsInteger(500);
  f->Tb_EmissaoCheque.FieldByName("VALOR").SetValue(D("80.00"));
  f->Tb_EmissaoCheque.FieldByName("NOMINAL").SetAsString("JOAO");
  {
    ScriptedDialogs caixas;
    caixas.expect(DialogKind::Confirmation, DialogResult::Yes);
    EXPECT_TRUE(f->GravarClick());
    EXPECT_EQ(caixas.last().text, "Inserir outro?");
  }
  // Yes opens another new row at once, and the proposal is the number just saved plus one: 500 +
  // 1.
  EXPECT_EQ(f->Tb_EmissaoCheque.FieldByName("NUMCHEQUE").AsInteger(), 501);
  // Drops the second, unsaved row, so that the counts below see only cheque 500.
  f->CancelarClick();
  EXPECT_EQ(conta("SELECT COUNT(*) FROM EMISSAOCHEQUE WHERE NUMCHEQUE = 500 AND LANCADO = 'N' AND ACAO = 'S'"), 1);
  EXPECT_EQ(f->Lb_Quantidade->text(), "1");
  EXPECT_EQ(f->Lb_Valor->text(), "R$ 80,00");
}

// The unmarked cheque 2 lies between marked ones, so ignoring the mark would show up as "20,00" in
// the second place.
TEST_F(EmissaoCheques, ThreeMarkedChequesPrintInListOrderAndUnmarkedOnesAreSkipped) {
  emitido(1, 10, "10.00", 3);
  emitido(2, 11, "20.00", 3, "N");
  emitido(3, 12, "30.00", 3);
  emitido(4, 13, "1234.56", 3);
  abre();
  // Has to exist before the print call, as it collects the documents that would otherwise be shown
  // to the user.
  impressao_teste::VisualizadorDeTeste visor;
  f->ImprimeChequeEmitido(true);
  // An ASSERT, because the loop below indexes three elements.
  ASSERT_EQ(visor.Mostrados.size(), 3u);
  const char* esperados[] = {"10,00", "30,00", "1.234,56"};
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(visor.Mostrados[i].Relatorio, "TFrmImpChequeBradesco");
    EXPECT_TRUE(impressao_teste::TextoDoPdf(visor.Mostrados[i].Documento).contains(esperados[i])) << i;
  }
  // Printing takes the mark off and records the cheque as printed, whereas the skipped cheque 2
  // stays unprinted.
  for (int cd : {1, 3, 4}) {
    EXPECT_EQ(col(cd, "ACAO"), "N");
    EXPECT_EQ(col(cd, "IMPRESSO"), "S");
  }
  EXPECT_EQ(col(2, "IMPRESSO"), "N");
  // Printing changes nothing else: the cheques stay pending.
  EXPECT_EQ(conta("SELECT COUNT(*) FROM EMISSAOCHEQUE WHERE LANCADO = 'N'"), 4);
}

// One continuous story: every step starts from the state the previous one left, so steps cannot be
// moved or removed alone. Cheque 1 is posted, reversed and voided, cheque 2 is only voided, and
// cheque 3 stays unmarked until the bulk delete.
TEST_F(EmissaoCheques, PostingReversalVoidAndDelete) {
  emitido(1, 10, "100.00", 3);
  emitido(2, 11, "50.00", 0);  // marked without an account
  emitido(3, 12, "25.00", 3, "N");
  abre();
  ASSERT_TRUE(f->Tb_EmissaoCheque.Locate("CDEMISSAOCHEQUE", 1));
  f->AtualizaMenus();
  EXPECT_TRUE(f->LancarSelecionados->isEnabled());
  f->LancarSelecionadosClick();
  // CDLCTO links the two entries of a posting; the deposit has none and stays out. Descending TIPO
  // puts the debit of account 3 in mov[0] and the credit of account 1 in mov[1].
  const auto mov = db->query(
      "SELECT NUMCONTA, CDLCTO, DESCRICAO, VALOR, TIPO FROM MOVIMENTO WHERE CDLCTO = 1 ORDER BY TIPO DESC");
  ASSERT_EQ(mov.size(), 2u);
  EXPECT_EQ(mov[0]["NUMCONTA"].asInt(), 3);
  EXPECT_EQ(mov[0]["DESCRICAO"].asString(), "PAGAMENTO DE FORNECEDOR DE MATERIAIS DE ");  // first 40 characters
  EXPECT_EQ(mov[1]["NUMCONTA"].asInt(), 1);
  EXPECT_EQ(mov[1]["DESCRICAO"].asString(), QStringLiteral("CHEQUE Nº 10"));
  EXPECT_EQ(mov[1]["VALOR"].asDecimal(), D("100.00"));
  EXPECT_EQ(col(1, "LANCADO"), "S");
  EXPECT_EQ(col(1, "ACAO"), "N");
  EXPECT_EQ(col(2, "LANCADO"), "N");
  EXPECT_EQ(col(2, "ACAO"), "S");
  // Of three listed cheques, the posted one has left: 3 - 1 = 2.
  EXPECT_EQ(f->Tb_EmissaoCheque.RecordCount(), 2);
  // The cheque's own account takes the credit entry, as posted.
  EXPECT_EQ(f->Lb_TotalGeral->text(), "R$ 1.100,00");

  // The consultation finds it; the reversal deletes both entries and brings it back, marked.
  f->EscolheCriterio(ceNumCheque);
  // The search is by cheque number, 10, and not by the key, which is 1.
  f->Edit_ConsultaNumero->setText("10");
  ASSERT_TRUE(f->LocalizarClick());
  EXPECT_EQ(f->Lb_QuantidadeConsulta->text(), "1");
  f->EstornarClick();
  EXPECT_EQ(conta("SELECT COUNT(*) FROM MOVIMENTO WHERE CDLCTO = 1"), 0);
  EXPECT_EQ(col(1, "LANCADO"), "N");
  EXPECT_EQ(col(1, "ACAO"), "S");
  EXPECT_EQ(f->Tb_EmissaoCheque.RecordCount(), 3);
  EXPECT_EQ(f->Lb_TotalGeral->text(), "R$ 1.000,00");
  EXPECT_FALSE(f->EstornarCheque->isEnabled());  // the found list is empty now

  // Void of the marked (1, back marked, and 2): amount 0, kept, never listed again.
  f->AnularSelecionadosClick();
  EXPECT_EQ(col(1, "CANCELADO"), "S");
  EXPECT_EQ(col(2, "CANCELADO"), "S");
  EXPECT_EQ(db->scalar("SELECT VALOR FROM EMISSAOCHEQUE WHERE CDEMISSAOCHEQUE = 1").asDecimal(), D("0"));
  // Cheques 1 and 2 left the list with the void, so only cheque 3 remains.
  EXPECT_EQ(f->Tb_EmissaoCheque.RecordCount(), 1);

  // The bulk delete asks first.
  f->MarcarTodos(true);
  {
    ScriptedDialogs caixas;
    caixas.expect(DialogKind::Confirmation, DialogResult::No);
    f->ApagarSelecionadosClick();
    EXPECT_EQ(caixas.last().text, "Deseja realmente apagar os cheques selecionados?");
  }
  EXPECT_EQ(conta("SELECT COUNT(*) FROM EMISSAOCHEQUE WHERE CDEMISSAOCHEQUE = 3"), 1);
  {
    ScriptedDialogs caixas;
    caixas.expect(DialogKind::Confirmation, DialogResult::Yes);
    f->ApagarSelecionadosClick();
  }
  EXPECT_EQ(conta("SELECT COUNT(*) FROM EMISSAOCHEQUE WHERE CDEMISSAOCHEQUE = 3"), 0);
  // The voided cheques survive even though everything was marked: marking and deleting reach only
  // the listed rows.
  EXPECT_EQ(conta("SELECT COUNT(*) FROM EMISSAOCHEQUE WHERE CDEMISSAOCHEQUE IN (1, 2) AND CANCELADO = 'S'"), 2);
  EXPECT_EQ(f->Tb_EmissaoCheque.RecordCount(), 0);
}

// Calls the posting function directly with values read before the change, to show that the
// comparison with the stored row covers the whole batch.
TEST_F(EmissaoCheques, APostingOfAChequeChangedElsewhereStoresNothing) {
  emitido(1, 10, "100.00", 3);
  emitido(2, 11, "40.00", 3);
  abre();
  // Made after the form has read its rows: the list still says 40 while the table says 45.
  db->execute("UPDATE EMISSAOCHEQUE SET VALOR = 45 WHERE CDEMISSAOCHEQUE = 2");
  std::vector<TChequeEmitido> lidos;
  for (int cd : {1, 2}) {
    ASSERT_TRUE(f->Tb_EmissaoCheque.Locate("CDEMISSAOCHEQUE", cd));
    // Account 1 issues and account 3 receives; 9 + cd rebuilds the numbers 10 and 11 given above.
    lidos.push_back({cd, 1, 3, 9 + cd, Hoje, f->Tb_EmissaoCheque.FieldByName("VALOR").AsDecimal(), "X"});
  }
  ScriptedDialogs caixas;
  caixas.expectWarning();
  EXPECT_EQ(LancaChequesEmitidos(db.connection(), lidos), TResultadoLancamento::ItemAlterado);
  EXPECT_EQ(caixas.last().text, MensagemChequeEmitidoAlterado(11));
  // Cheque 1 was unchanged and came first, so a stored entry here would mean that the batch was
  // not undone as one. The filter leaves out the deposit.
  EXPECT_EQ(conta("SELECT COUNT(*) FROM MOVIMENTO WHERE CDLCTO IS NOT NULL"), 0);
  EXPECT_EQ(col(1, "LANCADO"), "N");
  // A reversal of a cheque no longer posted is refused too.
  caixas.expectWarning();
  EXPECT_EQ(EstornaChequeEmitido(db.connection(), lidos[0]), TResultadoLancamento::ItemAlterado);
}

// Covers the criteria with nothing typed, each with its own message, and then the actions on empty
// lists.
TEST_F(EmissaoCheques, ConsultationRefusalsAndEmptyLists) {
  abre();
  const struct {
    int criterio;
    const char* mensagem;
  } casos[] = {{ceNumCheque, "Digite o nº do [cheque]!"}, {ceValor, "Digite o [Valor]!"}, {ceConta, "Digite a [CONTA]!"}};
  for (const auto& c : casos) {
    ScriptedDialogs caixas;
    caixas.expectInformation();
    f->EscolheCriterio(c.criterio);
    EXPECT_FALSE(f->LocalizarClick());
    EXPECT_EQ(caixas.last().text, QString::fromUtf8(c.mensagem));
  }
  f->EscolheCriterio(ceDataEmissao);
  ScriptedDialogs caixas;
  caixas.expectInformation();
  EXPECT_FALSE(f->LocalizarClick());
  EXPECT_EQ(caixas.last().text, "Digite a data [inicial] e [final]");
  // Nothing pending: the bulk items do nothing, Alterar refuses.
  f->ImprimeChequeEmitido(false);
  // No consultation has found a cheque, so there is nothing to reverse and no dialog is scripted.
  f->EstornarClick();
  caixas.expectError();
  f->AlterarClick();
  EXPECT_EQ(caixas.last().text, "Banco de dados vazio!");
}

// Covers two separate refusals, with the form closed and reopened in between because the accounts
// change.
TEST_F(EmissaoCheques, TabChangesRefusedWithoutAccountsOrWhileEditing) {
  abre();
  EXPECT_EQ(f->PageControl1->activePage(), f->TabConsulta);
  // Editing a cheque: leaving the entry tab asks first; No keeps it.
  f->InserirClick();
  EXPECT_EQ(f->PageControl1->activePage(), f->TabImpressao);
  {
    ScriptedDialogs caixas;
    caixas.expect(DialogKind::Confirmation, DialogResult::No);
    // Returns whether the page was changed; after a No the entry tab stays active with its row
    // still being edited.
    EXPECT_FALSE(f->PageControl1->requestPage(0));
    EXPECT_EQ(f->PageControl1->activePage(), f->TabImpressao);
  }
  {
    ScriptedDialogs caixas;
    caixas.expect(DialogKind::Confirmation, DialogResult::Yes);
    EXPECT_TRUE(f->PageControl1->requestPage(0));
  }
  // Yes abandons the new cheque instead of saving it.
  EXPECT_EQ(conta("SELECT COUNT(*) FROM EMISSAOCHEQUE"), 0);
  // Deleted here because abre overwrites f and the first form would otherwise be left without an
  // owner.
  delete f.data();
  // Without an account that issues cheques the other tabs cannot be left.
  db->execute("UPDATE CONTA SET EMISSAOCHEQUE = 'N'");
  abre();
  ScriptedDialogs caixas;
  caixas.expectInformation();
  EXPECT_FALSE(f->PageControl1->requestPage(1));
  EXPECT_EQ(caixas.last().text, QStringLiteral("Não existe contas para emissão de cheques"));
}

// Posts straight to the dataset, past the checks of GravarClick. The row without VALOR neither
// stays listed nor waits as a pending change, so nothing can reach the table later.
TEST_F(EmissaoCheques, ARowPostedWithoutAnAmountLeavesTheList) {
  abre();
  f->InserirClick();
  f->Tb_EmissaoCheque.FieldByName("NUMCHEQUE").SetAsInteger(77);
  f->Tb_EmissaoCheque.Post();
  EXPECT_EQ(f->Tb_EmissaoCheque.RecordCount(), 0);
  EXPECT_FALSE(f->Tb_EmissaoCheque.UpdatesPending());
  f->CancelarClick();
  EXPECT_EQ(conta("SELECT COUNT(*) FROM EMISSAOCHEQUE"), 0);
}
