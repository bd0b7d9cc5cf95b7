// The receipt commission entry driven offscreen over a real database: "Gerar Comissão" over the
// commissioned employees (the group rates, once per employee, none for the excluded), the default
// description, the removals, the save in one unit, the close question after generating, two
// workstations generating on one row, the refusals, and the two printouts.
#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <gtest/gtest.h>

#include "norvane/staff/UGeraComissaoReceb.h"
#include "norvane/staff/tests/ComissoesDeTeste.h"
#include "platform/ui/DBDateEdit.h"
#include "platform/ui/testing/ScriptedDialogs.h"

using plat::Decimal;
using plat::DialogKind;
using plat::DialogResult;
using plat::test::ScriptedDialogs;

namespace {

// Drives the receipt commission window through its click handlers over a seeded database and
// compares three views of each result: the rows held in the window, the stored rows and the
// dialogs shown. SetUp seeds two receipt rows with shares and one row of another type, and
// novaLinha starts an unsaved receipt that most tests build on. Shares are generated in the
// window's memory and reach the database when GravarClick runs, so the tests check both sides of
// that step. Statements run directly on the database stand for changes from elsewhere, and the
// window has to re-read before it shows them.
class GeraComissaoReceb : public TTesteDeComissoes<TFrmGeraComissaoReceb> {
 protected:
  // Row 1 carries unpaid shares of 15.00 and 20.00, and row 2 has one share already paid, which
  // blocks its editing. Row 3 has type 'S' and must stay out of the list and the totals. Tests
  // count on these three rows and four shares, so a new seed row changes their expected counts and
  // the next key.
  void SetUp() override {
    TTesteDeComissoes::SetUp();
    base(1, 'R', {}, QDate(2026, 2, 20), "COMISSÃO PELO RECEBIMENTO - Fevereiro", "1000.00", "35.00");
    parte(1, 1, 1, "15.00");
    parte(2, 1, 2, "20.00");
    base(2, 'R', {}, QDate(2026, 3, 1), "RECEBIDO BALCAO", "100.00", "3.50");
    parte(3, 2, 1, "1.50", "S");
    parte(4, 2, 2, "2.00");
    base(3, 'S', 10, QDate(2026, 3, 1), "TROCA DE OLEO", "80.00", "8.00");
  }
  // Reads the row the dataset stands on, so a Locate or a reload changes which record the returned
  // field speaks for.
  plat::Field& campo(const char* Nome) { return f->Tb_servicosEfetuados.FieldByName(QString::fromLatin1(Nome)); }
  // Joins the shares in the window as "CDFUNC:VALOR", for example "1:30.00 2:40.00". The walk
  // leaves the cursor at the end of the dataset, so a test that acts on one share has to Locate it
  // afterwards.
  QString partesNaJanela() {
    QStringList l;
    plat::ClientDataSet& p = f->Tb_ComissaoServico;
    for (p.First(); !p.Eof(); p.Next())
      l << p.FieldByName("CDFUNC").AsString() + QLatin1Char(':') +
               QString::fromStdString(p.FieldByName("VALOR").AsDecimal().toFixed(2));
    return l.join(QLatin1Char(' '));
  }
  // A new row of 2000,00 received on 09/03/2026.
  void novaLinha() {
    f->AdicionarClick();
    ASSERT_TRUE(f->Editando());
    campo("DTSERVICO").SetAsDate(QDate(2026, 3, 9));
    // No focus moves in this run, so the exit handler is called by hand. It needs the date already
    // set, because the default description takes its month from it: 09/03 gives "Março".
    f->edit_dataExit();
    campo("VALSERVICO").SetAsDecimal(Dec("2000"));
  }
};

TEST_F(GeraComissaoReceb, GeraUmaParteParaCadaComissionadoPelaTaxaDoGrupo) {
  abre(true);
  EXPECT_EQ(f->caption(), QStringLiteral("Entrada de Comissão por Recebimento"));
  EXPECT_EQ(f->Edit_DataInicial->date(), QDate(2026, 1, 9));
  EXPECT_EQ(f->Tb_servicosEfetuados.RecordCount(), 2);  // the receipt rows only
  EXPECT_EQ(f->Tb_servicosEfetuados.FieldByName("DESCRICAO").AsString(), QStringLiteral("COMISSÃO PELO RECEBIMENTO - Fevereiro"));
  // 1000.00 + 100.00, and below it 35.00 + 3.50. The 80.00 and 8.00 of the 'S' row are left out.
  EXPECT_EQ(f->lb_TotalServico->text(), QStringLiteral("TOTAL RECEBIMENTO: R$ 1.100,00"));
  EXPECT_EQ(f->lb_TotalComissao->text(), QStringLiteral("TOTAL COMISSÃO: R$ 38,50"));
  novaLinha();
  EXPECT_EQ(campo("DESCRICAO").AsString(), QStringLiteral("COMISSÃO PELO RECEBIMENTO - Março"));
  f->bt_salvarClick();
  // ANA (1,5 %) and BRUNO (2 %); not the dismissed, those without a group or a function, nor the
  // groups inactive or never marked.
  EXPECT_EQ(partesNaJanela(), "1:30.00 2:40.00");
  // 2000 at 1.5 % is 30 and at 2 % is 40, and the row takes their sum.
  EXPECT_EQ(campo("VALCOMISSAO").AsDecimal(), Dec("70"));
  // A second press replaces the shares. Adding them again would give four shares and a commission
  // of 140.
  f->bt_salvarClick();
  EXPECT_EQ(partesNaJanela(), "1:30.00 2:40.00");
  EXPECT_EQ(campo("VALCOMISSAO").AsDecimal(), Dec("70"));
  // A new amount changes nothing until the button is pressed again.
  campo("VALSERVICO").SetAsDecimal(Dec("1000"));
  EXPECT_EQ(partesNaJanela(), "1:30.00 2:40.00");
  f->bt_salvarClick();
  EXPECT_EQ(partesNaJanela(), "1:15.00 2:20.00");
  EXPECT_EQ(campo("VALCOMISSAO").AsDecimal(), Dec("35"));
  EXPECT_EQ(quantos("SELECT COUNT(*) FROM SERVICOSEFETUADOS"), 3);  // nothing stored yet
  f->GravarClick();
  EXPECT_FALSE(f->Editando());
  // The three seeded rows hold the keys 1 to 3, so the new one gets 4.
  const int cd = 4;
  EXPECT_EQ(partesDe(cd), "1:15.00:N 2:20.00:N");
  const auto r = db->queryOne("SELECT VALCOMISSAO, CDSERVICO, CDPEDIDOVENDA, QUANTIDADE FROM SERVICOSEFETUADOS WHERE CDSERVICOEFETUADO = 4");
  ASSERT_TRUE(r);
  EXPECT_EQ((*r)[0].asDecimal(), Dec("35"));
  EXPECT_TRUE((*r)[1].isNull() && (*r)[2].isNull() && (*r)[3].isNull());
  // The total counts unpaid shares: for employee 1 the seeded 15 plus the new 15, without the paid
  // 1.50. For employee 2 it is 20 + 2 + 20 = 42.
  EXPECT_EQ(totComissao(1), Dec("30"));
  EXPECT_EQ(totComissao(2), Dec("42"));
}

TEST_F(GeraComissaoReceb, RemocoesEPartePagaQueFica) {
  abre(true);
  // One paid share is enough to refuse the whole row, although the share of employee 2 on it is
  // still open.
  ASSERT_TRUE(f->Tb_servicosEfetuados.Locate("CDSERVICOEFETUADO", 2));
  {
    // The answers are queued before the click, since the dialog appears and is answered inside the
    // handler.
    ScriptedDialogs d;
    d.expectError();
    f->AlterarClick();
    EXPECT_EQ(d.last().text, QStringLiteral("Impossivel Altera! Esta Comissão já foi paga a um funcionário !!!"));
    d.expectError();
    f->DeletarClick();
    EXPECT_EQ(d.last().text, QStringLiteral("Impossivel Apagar! Esta Comissão já foi paga a um funcionário !!!"));
  }
  novaLinha();
  f->bt_salvarClick();
  // A third share, then one removed: the commission loses that share only.
  f->GeraComissaoFuncionario(3, Dec("12.34"));
  EXPECT_EQ(campo("VALCOMISSAO").AsDecimal(), Dec("82.34"));
  ScriptedDialogs d;
  // RemoverFuncClick works on the current share, so the cursor must stand on employee 2 first.
  ASSERT_TRUE(f->Tb_ComissaoServico.Locate("CDFUNC", 2));
  d.expect(DialogKind::Confirmation, DialogResult::Yes);
  f->RemoverFuncClick();
  EXPECT_EQ(d.last().text, QStringLiteral("Deseja realmente remover este funcionário?"));
  EXPECT_EQ(partesNaJanela(), "1:30.00 3:12.34");
  // 82.34 less the removed 40.00.
  EXPECT_EQ(campo("VALCOMISSAO").AsDecimal(), Dec("42.34"));
  d.expect(DialogKind::Confirmation, DialogResult::Yes);
  f->RemoverTodosFuncionarios1Click();
  EXPECT_TRUE(f->Tb_ComissaoServico.IsEmpty());
  EXPECT_EQ(campo("VALCOMISSAO").AsDecimal(), Dec("0"));
  // The amount is still 2000 here, so the missing shares alone stop the save. The message names
  // "Funcionarios", unlike the one for generating below.
  d.expectWarning();
  f->GravarClick();
  EXPECT_EQ(d.last().text, QStringLiteral("Preencha os campos! (( Data, Descrição, Valor recebimento ou Funcionarios))"));
  // An amount of zero counts as not filled in.
  campo("VALSERVICO").SetAsInteger(0);
  d.expectWarning();
  f->bt_salvarClick();
  EXPECT_EQ(d.last().text, QStringLiteral("Preencha os campos! (( Data, Descrição, Valor recebimento))"));
  f->CancelarClick();
  // A paid share stays when the commission is generated again, and cannot be removed.
  db->execute("UPDATE COMISSAOSERVICOEFETUADO SET PAGO = 'N' WHERE CDSERVICOEFETUADO = 2");
  db->execute("UPDATE COMISSAOSERVICOEFETUADO SET PAGO = 'S' WHERE CDSERVICOEFETUADO = 2 AND CDFUNC = 2");
  f->LocalizarClick();
  ASSERT_TRUE(f->Tb_servicosEfetuados.Locate("CDSERVICOEFETUADO", 2));
  d.expectError();
  f->AlterarClick();
  db->execute("UPDATE COMISSAOSERVICOEFETUADO SET PAGO = 'N'");
  // No LocalizarClick comes between the update and this call, so the refusal has to follow the
  // stored PAGO values and not those loaded earlier.
  f->AlterarClick();
  ASSERT_TRUE(f->Editando());
  f->bt_salvarClick();
  // 100.00 at 1.5 % and 2 %, the same amounts that were seeded.
  EXPECT_EQ(partesNaJanela(), "1:1.50 2:2.00");
  f->GravarClick();
  EXPECT_EQ(partesDe(2), "1:1.50:N 2:2.00:N");
}

TEST_F(GeraComissaoReceb, CancelarOuFecharDepoisDeGerarNaoDeixaNada) {
  abre(true);
  novaLinha();
  f->bt_salvarClick();
  f->CancelarClick();
  EXPECT_EQ(quantos("SELECT COUNT(*) FROM SERVICOSEFETUADOS"), 3);
  EXPECT_EQ(quantos("SELECT COUNT(*) FROM COMISSAOSERVICOEFETUADO"), 4);
  EXPECT_EQ(f->Tb_servicosEfetuados.RecordCount(), 2);
  // Closing after "Gerar Comissão" asks: the unsaved row and shares are not dropped silently.
  novaLinha();
  f->bt_salvarClick();
  ScriptedDialogs d;
  // This question is shown as an Information dialog with Yes and No, so the script must expect
  // that kind and not a Confirmation.
  d.expect(DialogKind::Information, DialogResult::No);
  f->close();
  // Once Libera has run, f is null if the window really closed. That makes f the proof that No
  // kept the window and Yes let it go.
  Libera();
  ASSERT_TRUE(f);
  EXPECT_EQ(d.last().text, PerguntaCancelaAlteracoes);
  d.expect(DialogKind::Information, DialogResult::Yes);
  f->close();
  Libera();
  EXPECT_FALSE(f);
  EXPECT_EQ(quantos("SELECT COUNT(*) FROM SERVICOSEFETUADOS"), 3);
}

TEST_F(GeraComissaoReceb, DuasEstacoesGerandoNaMesmaLinha) {
  abre(true);
  ASSERT_TRUE(f->Tb_servicosEfetuados.Locate("CDSERVICOEFETUADO", 1));
  f->AlterarClick();
  ASSERT_TRUE(f->Editando());
  // The other workstation generates on the same row and saves first.
  plat::Connection outra = plat::Connection::attach(db.options());
  // The two shares this window loaded are replaced by a single one, and the row's commission
  // changes as well, so both the shares and the row it holds are stale when it saves.
  outra.execute("DELETE FROM COMISSAOSERVICOEFETUADO WHERE CDSERVICOEFETUADO = 1");
  outra.execute("INSERT INTO COMISSAOSERVICOEFETUADO (CDCOMISSAOSERVICO, CDSERVICOEFETUADO, CDFUNC, VALOR, PAGO) "
                "VALUES (2001, 1, 1, 15, 'N')");
  outra.execute("UPDATE SERVICOSEFETUADOS SET VALCOMISSAO = 15 WHERE CDSERVICOEFETUADO = 1");
  campo("VALSERVICO").SetAsDecimal(Dec("2000"));
  // Generates 30 and 40 for the amount of 2000. Neither figure may reach the database.
  f->bt_salvarClick();
  ScriptedDialogs d;
  d.expectWarning();
  f->GravarClick();
  EXPECT_EQ(d.count(), 1);
  // Only the start of the text is compared, because the message goes on after the fixed part.
  EXPECT_TRUE(d.last().text.startsWith(MensagemFalhaGravacao)) << d.last().text.toStdString();
  EXPECT_FALSE(f->Editando());
  // Nothing of this workstation was stored; the window shows what the other one saved.
  EXPECT_EQ(partesDe(1), "1:15.00:N");
  EXPECT_EQ(f->Tb_servicosEfetuados.FieldByName("VALCOMISSAO").AsDecimal(), Dec("15"));
  EXPECT_EQ(partesNaJanela(), "1:15.00");
}

TEST_F(GeraComissaoReceb, ImpressoesDaListaEDoDetalhe) {
  abre(true);
  f->ImprimirClick();
  ASSERT_TRUE(visto);
  EXPECT_EQ(relatorio, "TFrmImpComissaoRecebeTodos");
  QString t = textoVisto();
  for (const char* s : {"NORVANE - OFICINA TESTE", "RELATÓRIO DE COMISSÕES", "Inicio: 09/01/2026 Fim: 10/03/2026",
                        "TOT RECEBIMENTO", "TOT COMISSÃO", "RECEBIDO BALCAO", "TOTAL RECEBIMENTO:", "R$ 1.100,00",
                        "R$ 38,50"})
    EXPECT_TRUE(t.contains(QString::fromUtf8(s))) << s << "\n" << t.toStdString();
  // The detail printout takes the current row, so the 1.000,00 receipt is selected first.
  ASSERT_TRUE(f->Tb_servicosEfetuados.Locate("CDSERVICOEFETUADO", 1));
  f->Imp_comissaoClick();
  EXPECT_EQ(relatorio, "TFrmImpComissaoRecebeDetalhe");
  t = textoVisto();
  for (const char* s : {"IMPRESSÃO DE COMISSÃO DETALHADA", "DESCRIÇÃO:", "DATA: 20/02/2026", "VALOR RECEBTO: 1.000,00",
                        "VAL COMISSÃO: 35,00", "FUNCIONÁRIO", "VALOR COMISSÃO", "ANA MECANICO 15,00 N",
                        "BRUNO MECANICO 20,00 N"})
    EXPECT_TRUE(t.contains(QString::fromUtf8(s))) << s << "\n" << t.toStdString();
  // A row without shares prints no details.
  db->execute("DELETE FROM COMISSAOSERVICOEFETUADO WHERE CDSERVICOEFETUADO = 1");
  // The shares were deleted directly in the database, and the window would still hold the old ones
  // without this reload.
  f->CarregaComissoes();
  ScriptedDialogs d;
  d.expectInformation();
  f->Imp_comissaoClick();
  EXPECT_EQ(d.last().text, QStringLiteral("Não existem dados para impressão !!!"));
}

}  // namespace
