// The vouchers window, the 13th and vacations window and the paid payrolls driven offscreen over a
// real database: assembling advances and gas vouchers, printing (a cancelled setup marks nothing;
// the page variant previews only the marked ones), posting with and without the credit account, a
// printed voucher posted, the repayment tolerance and the refused reversal; the 13th and vacation
// payments; a closed payroll with its lines, vouchers and commissions, and an open one without.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

#include "norvane/staff/tests/PessoalDeTeste.h"


#include "norvane/staff/UFolhaPagamento.h"
#include "norvane/staff/UMontaFPGAntiga.h"
#include "norvane/staff/UMontaValeLancar.h"
#include "norvane/staff/UPgFerias13.h"
#include "norvane/staff/UValesFuncionario.h"
#include "platform/print/TextDocument.h"
#include "platform/sys/Clock.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/testing/ScriptedDialogs.h"

using plat::Decimal;
using plat::DialogKind;
using plat::DialogResult;
using plat::test::ScriptedDialogs;

namespace {

// Exercises three staff windows over one shared set of employees: the vouchers window, the 13th
// and vacation payments, and the payrolls already paid. The base fixture fixes the clock and seeds
// rates, company, credit account and two employees, and each derived class binds it to one window.
// A voucher moves from assembled, through printed if wanted, to posted, where it becomes a debt
// with a cash movement. The tests replace the printer or the viewer by callbacks, so they decide
// whether printing succeeds and can read what was printed. Options and extra rows are set before
// the window opens.
template <class T>
class TesteDeVales : public TTesteDePessoal<T> {
 protected:
  using TTesteDePessoal<T>::db;
  // With the day fixed at 05/03/2026, the vacations of employee 7 fall due five days later.
  // Voucher texts, the printed date and the question about early vacations all depend on it.
  void SetUp() override {
    this->IniciaEm(QDate(2026, 3, 5));
    db->execute("UPDATE CONFIGURACAO SET VALVALETRANSP = 25, QUANTSALFERIAS = 1, NOMEPAGADORVALE = 'JOSE PAGADOR'");
    db->execute("UPDATE EMPRESA SET RAZAOSOCIAL = 'AUTO PECAS LTDA', NOMEFANTASIA = 'AUTO PECAS', CIDADE = 'FEIRA'");
    db->execute("INSERT INTO FUNCAO (CDFUNCAO, FUNCAO, SALARIO, TIPO) VALUES (1, 'MECANICO', 1200, 'ME')");
    db->execute("INSERT INTO CONTA_CREDITO (NUMCONTACRED, NOME, ATIVO) VALUES (3, 'CAIXA LOJA', 'S')");
    // The 20-letter name shows where texts are shortened: voucher descriptions keep the first 15
    // letters, while cash movements carry the whole name.
    db->execute("INSERT INTO FUNCIONARIO (CDFUNC, CDFUNCAO, NOME, DTADMISSAO, DEBITO, VALORVALE, QUANTVALETRANS, PAGO, "
                "DTINICIO13, DTINICIOFERIAS, DTVENCFERIAS) VALUES (7, 1, 'ABCDEFGHIJKLMNOPQRST', '2025-01-10', 0, 150, 4, "
                "'N', '2026-01-15', '2025-03-10', '2026-03-10')");
    // No gas voucher quantity is given, so this employee stays out of the gas list, which then has
    // one row.
    db->execute("INSERT INTO FUNCIONARIO (CDFUNC, CDFUNCAO, NOME, DTADMISSAO, DEBITO, VALORVALE, PAGO) "
                "VALUES (8, 1, 'MARIA', '2025-01-10', 0, 80, 'N')");
  }
};

class MontaVale : public TesteDeVales<TFrmMontaValeLancar> {
 protected:
  // Assembles both employees' vouchers, 150,00 and 80,00, and returns on the posting page, where
  // the tests go on. The click handler is called by hand because setting the box from code does
  // not emit clicked.
  void montaDois() {
    f->PageControl->setActivePage(f->TabSheet_MONTAR);
    f->Cb_MarcarMontar->setChecked(true);
    f->Cb_MarcarMontarClick();
    f->Montar_Marcados->trigger();
    f->PageControl->setActivePage(f->TabSheet_LANCAR);
  }
};

TEST_F(MontaVale, MontaValesDoDiaEGasComOsTextosEOsValores) {
  abre(true);
  EXPECT_EQ(f->caption(), "Manutenção de Vale");
  EXPECT_EQ(f->PageControl->activePage(), f->TabSheet_LANCAR);
  // Asks whether the panel would show if its window did, so the answer does not depend on the
  // window being on screen.
  EXPECT_FALSE(f->Painel_Recurso->isVisibleTo(f));
  f->PageControl->setActivePage(f->TabSheet_MONTAR);
  ASSERT_TRUE(f->Q_MontaVale.Locate(QStringLiteral("CDFUNC"), 7));
  f->Montar_Vale->trigger();
  // The description ends after 15 letters of the name. A new voucher starts as not printed and not
  // marked.
  EXPECT_EQ(db->scalar("SELECT DESCRICAO || ':' || VALOR || ':' || IMPRESSO || ':' || ACAO FROM MONTAVALE").asString(),
            "Vale do dia 05/03/26 - ABCDEFGHIJKLMNO:150.00:N:N");
  // A gas voucher: 4 x 25,00 once the row is left.
  ASSERT_EQ(f->Q_ValeGas.RecordCount(), 1);
  f->Q_ValeGas.Edit();
  f->Q_ValeGas.FieldByName(QStringLiteral("QUANTVALETRANS")).SetAsInteger(4);
  // Posting the row works out the amount from the configured rate of 25, so the quantity has to be
  // set before it.
  f->Q_ValeGas.Post();
  EXPECT_EQ(f->Q_ValeGas.FieldByName(QStringLiteral("VALORVALETRANS")).AsDecimal(), Dec("100"));
  f->Montar_ValeGas->trigger();
  EXPECT_EQ(db->scalar("SELECT VALOR FROM MONTAVALE WHERE DESCRICAO LIKE '4 Vales%'").asDecimal(), Dec("100"));
  EXPECT_EQ(quantos("SELECT COUNT(*) FROM MONTAVALE WHERE DESCRICAO = '4 Vales Gás - ABCDEFGHIJKLMNO'"), 1);
  // Nothing of the employees' rows was saved.
  EXPECT_TRUE(db->scalar("SELECT VALORVALETRANS FROM FUNCIONARIO WHERE CDFUNC = 7").isNull());
}

// A voucher may count as printed only after the printer callback returns true. The same marked
// vouchers are sent twice, first with a cancelled setup and then with a successful one.
TEST_F(MontaVale, ImprimirCanceladoNaoMarcaImpressoPassaALista) {
  abre(true);
  montaDois();
  ASSERT_EQ(f->Q_Montados.RecordCount(), 2);
  EXPECT_EQ(f->lb_TotalMontados->text(), "230,00");
  f->Cb_MarcarMontados->setChecked(true);
  // With false the handler marks the rows of the assembled list.
  f->Cb_MarcarListaClick(false);
  DefineImpressoraDeVales([](const plat::TextDocument&) { return false; });  // the setup cancelled
  f->Imprimir_Marcados->trigger();
  EXPECT_EQ(quantos("SELECT COUNT(*) FROM MONTAVALE WHERE IMPRESSO = 'N'"), 2);
  EXPECT_EQ(f->Q_Montados.RecordCount(), 2);
  // The marks survive the cancelled setup, so printing again needs no new selection.
  EXPECT_EQ(f->Q_Montados.FieldByName(QStringLiteral("ACAO")).AsString(), "S");  // still marked
  std::optional<plat::TextDocument> impresso;
  // Keeps a copy of the document and reports success, which allows the vouchers to move to the
  // printed list.
  DefineImpressoraDeVales([&](const plat::TextDocument& d) {
    impresso = d;
    return true;
  });
  f->Imprimir_Marcados->trigger();
  ASSERT_TRUE(impresso);
  // One page per voucher.
  EXPECT_EQ(impresso->pageCount(), 2);
  EXPECT_TRUE(impresso->line(1, 1).contains(QStringLiteral("AUTO PECAS LTDA")));
  EXPECT_EQ(f->Q_Montados.RecordCount(), 0);
  EXPECT_EQ(f->Q_Impressos.RecordCount(), 2);
  // The marks are cleared together with the move, so the vouchers do not arrive in the printed
  // list already selected.
  EXPECT_EQ(quantos("SELECT COUNT(*) FROM MONTAVALE WHERE IMPRESSO = 'S' AND ACAO = 'N'"), 2);
  EXPECT_FALSE(f->Cb_MarcarMontados->isChecked());
  // A printed voucher posted leaves the printed list and its total.
  f->Q_Impressos.First();
  f->Lancar_Impresso->trigger();
  EXPECT_EQ(f->Q_Impressos.RecordCount(), 1);
  EXPECT_EQ(quantos("SELECT COUNT(*) FROM VALE"), 1);
  // The 150,00 voucher was posted and the 80,00 one is left.
  EXPECT_EQ(f->lb_TotalImpressos->text(), "80,00");
}

TEST_F(MontaVale, ComRecursoSemContaNaoLancaNadaComContaLancaUmaVez) {
  // The option is switched on before the window opens, since the account panel is shown or hidden
  // by then.
  liga("Usa_recurso_lancar_caixa");
  abre(true);
  EXPECT_TRUE(f->Painel_Recurso->isVisibleTo(f));
  montaDois();
  // Posting one voucher and posting the marked ones must both refuse while no account is chosen.
  for (QAction* a : {f->Lancar_Montado, f->Lancar_MontadosMarcados}) {
    ScriptedDialogs caixas;
    caixas.expectInformation();
    a->trigger();
    EXPECT_EQ(caixas.last().text, MensagemSemRecurso);
  }
  EXPECT_EQ(quantos("SELECT COUNT(*) FROM VALE"), 0);
  f->Cb_Recurso->setCurrentIndex(f->Cb_Recurso->findText(QStringLiteral("CAIXA LOJA")));
  // The first one posted meanwhile on another workstation: posted once, the list re-read.
  const int primeiro = f->Q_Montados.FieldByName(QStringLiteral("CDMONTAVALE")).AsInteger();
  plat::Connection outra = plat::Connection::attach(db.options());
  // Posts the voucher through another connection while this window still lists it, which gives the
  // window a stale row to work on.
  ASSERT_EQ(LancaVale(outra, primeiro, true, 3), TResultadoVale::Feito);
  {
    ScriptedDialogs caixas;
    // The stale row brings a warning and no second posting, and the list then drops to the one
    // voucher still open.
    caixas.expectWarning();
    f->Lancar_Montado->trigger();
    EXPECT_EQ(caixas.last().text, MensagemValeJaLancado);
  }
  EXPECT_EQ(f->Q_Montados.RecordCount(), 1);
  f->Lancar_Montado->trigger();
  // One voucher from each connection. A third would mean the first had been posted twice.
  EXPECT_EQ(quantos("SELECT COUNT(*) FROM VALE WHERE NUMCONTACRED = 3"), 2);
  EXPECT_EQ(quantos("SELECT COUNT(*) FROM MOVIMENTO WHERE NUMCONTACRED = 3 AND TIPO = 'D'"), 2);
}

TEST_F(MontaVale, PaginaMostraSoOsMarcados) {
  liga("VALE_LUMEX9");
  abre(true);
  montaDois();
  // Marks only the last row, the 80,00 voucher of MARIA, so that the unmarked one can be missed in
  // the preview.
  f->Q_Montados.Last();
  f->Q_Montados.Edit();
  f->Q_Montados.FieldByName(QStringLiteral("ACAO")).SetAsString(QStringLiteral("S"));
  f->Q_Montados.Post();
  std::vector<QString> textos;
  // Takes the place of the preview window and collects the text of each document. Runs of white
  // space are reduced to one blank, so the searched phrases may cross line breaks in the layout.
  DefineVisualizadorFinanceiro([&](const QString& r, const plat::LayoutDocument& d) {
    EXPECT_EQ(r, "TFrmImpvalelumex9");
    textos.push_back(impressao_teste::TextoDoPdf(d).simplified());
  });
  f->Imprimir_Marcados->trigger();
  ASSERT_EQ(textos.size(), 1u);
  // The amount appears in figures and in words, and the date is the one fixed by the fixture.
  for (const char* t : {"JOSE PAGADOR", "Adiantamento Salarial", "Declaro que recebi de JOSE PAGADOR",
                        "R$ 80,00 (OITENTA REAIS )", "FEIRA, 5 de Março de 2026", "MARIA"})
    EXPECT_TRUE(textos[0].contains(QString::fromUtf8(t))) << t << "\n" << textos[0].toStdString();
  EXPECT_EQ(quantos("SELECT COUNT(*) FROM MONTAVALE WHERE IMPRESSO = 'S'"), 1);
}

TEST_F(MontaVale, PagarComToleranciaEEstornoDeValeDescontadoRecusado) {
  // 50 of the 100 is already discounted. That leaves 50 owed and also makes the reversal of this
  // voucher impossible.
  db->execute("INSERT INTO VALE (CDVALE, CDFUNC, DTVALE, VALOR, VALORADESC, VALDESCONTADO, DESCRICAO) "
              "VALUES (90, 8, '2026-03-01', 100, 0, 50, 'VALE')");
  abre(true);
  f->PageControl->setActivePage(f->TabSheet_ALTVALE);
  ASSERT_TRUE(f->Q_Funcionarios.Locate(QStringLiteral("CDFUNC"), 8));
  ASSERT_EQ(f->Q_Vales.RecordCount(), 1);
  EXPECT_EQ(f->lb_TotalDebito->text(), "50,00");
  {
    ScriptedDialogs caixas;
    // A repayment may exceed the 50,00 owed by up to 1,00: 51,01 is refused here and 51 is
    // accepted below.
    caixas.type(QStringLiteral("51,01")).expectError();
    f->Pagar_Vale->trigger();
    EXPECT_EQ(caixas.last().text, MensagemValorMaiorQueDevido);
  }
  {
    ScriptedDialogs caixas;
    // The refusal comes after the question has been answered Yes, so the script needs both dialogs
    // in this order.
    caixas.expect(DialogKind::Confirmation, DialogResult::Yes).expectWarning();
    f->Estornar_Vale->trigger();
    EXPECT_EQ(caixas.last().text, MensagemValeJaDescontado);
  }
  {
    ScriptedDialogs caixas;
    caixas.type(QStringLiteral("51"));
    f->Pagar_Vale->trigger();
  }
  // 50 + 51: the extra 1,00 within the tolerance is stored as paid and not cut back to the
  // voucher's 100.
  EXPECT_EQ(db->scalar("SELECT VALDESCONTADO FROM VALE").asDecimal(), Dec("101"));
  EXPECT_EQ(db->scalar("SELECT DESCRICAO FROM MOVIMENTO").asString(), "RECEBIMENTO VALES MARIA");
  EXPECT_EQ(f->Q_Vales.RecordCount(), 0);  // settled: no longer listed
}

class PgFerias13 : public TesteDeVales<TFrmPgFerias13> {};

TEST_F(PgFerias13, DecimoTerceiroCalculadoEPagoEFeriasAntesDoVencimentoPerguntam) {
  abre(true);
  EXPECT_EQ(f->caption(), "Pagamento - 13º e Férias");
  ASSERT_TRUE(f->Q_Funcionarios.Locate(QStringLiteral("CDFUNC"), 7));
  f->PageControl->setActivePage(f->TabSheet_13);
  EXPECT_FALSE(f->Bt_Pagar13->isEnabled());
  {
    ScriptedDialogs caixas;
    caixas.expectInformation();
    // Calls the handler although the button is disabled, which shows that the handler has its own
    // check for a missing calculation.
    f->Bt_Pagar13Click();
    EXPECT_EQ(caixas.last().text, "Recalcule o valor de pagamento !");
  }
  {
    ScriptedDialogs caixas;
    caixas.expectInformation();
    f->Bt_Calcular13Click();
    EXPECT_EQ(caixas.last().text, "Digite a Data do Pagamento!");
  }
  f->Edit_DataPagamento->setText(QStringLiteral("10/12/2026"));
  f->Bt_Calcular13Click();
  // From 15/01 to 10/12 there are 10 months, up to 15/11, and 25 days. 1200 / 12 * (10 + 25/30) =
  // 1083,33.
  EXPECT_EQ(f->lb_Valor13->text(), "1083,33");
  EXPECT_EQ(f->lb_Meses->text(), "10 MES(es) ");
  EXPECT_EQ(f->lb_Dias->text(), "e 25 DIA(s)");
  EXPECT_TRUE(f->Bt_Pagar13->isEnabled());
  {
    ScriptedDialogs caixas;
    caixas.expectInformation();
    // The total stays editable after the calculation, so it is checked again when paying.
    f->Edit_TotalAPagar->setText(QStringLiteral("abc"));
    f->Bt_Pagar13Click();
    EXPECT_EQ(caixas.last().text, MensagemTotalAPagarInvalido);
  }
  {
    ScriptedDialogs caixas;
    caixas.expectInformation();
    f->Edit_TotalAPagar->setText(QStringLiteral("1083,33"));
    f->Bt_Pagar13Click();
    EXPECT_EQ(caixas.last().text, "Pagamento DE 13º Efetuado !");
  }
  // The payment date becomes the start of the next count for the 13th.
  EXPECT_EQ(db->scalar("SELECT DTINICIO13 FROM FUNCIONARIO WHERE CDFUNC = 7").asDate(), QDate(2026, 12, 10));
  EXPECT_EQ(db->scalar("SELECT VALOR FROM DECIMOTERCEIRO").asDecimal(), Dec("1083.33"));

  // Vacations due on 10/03, paid on 05/03: asked first; No writes nothing.
  f->PageControl->setActivePage(f->TabSheet_Ferias);
  EXPECT_EQ(f->lb_ValorFerias->text(), "R$ 1200,00");
  {
    ScriptedDialogs caixas;
    // Paying before the due date needs a confirmation, and No must leave the vacation table empty.
    caixas.expect(DialogKind::Confirmation, DialogResult::No);
    f->Bt_PagarFeriasClick();
    EXPECT_EQ(caixas.last().text, "Deseja Realmente Pagar as Férias que irão vencer dia 10/03/2026?");
  }
  EXPECT_EQ(quantos("SELECT COUNT(*) FROM FERIAS"), 0);
  {
    ScriptedDialogs caixas;
    caixas.expect(DialogKind::Confirmation, DialogResult::Yes).expectInformation();
    f->Bt_PagarFeriasClick();
    EXPECT_EQ(caixas.last().text, "Pagamento de Férias Efetuado !");
  }
  const auto r = db->queryOne("SELECT DTINICIOFERIAS, DTVENCFERIAS FROM FUNCIONARIO WHERE CDFUNC = 7");
  // The new period starts on the old due date, not on the payment day 05/03, so paying early does
  // not shorten it. The next due date is one year later.
  EXPECT_EQ((*r)["DTINICIOFERIAS"].asDate(), QDate(2026, 3, 10));
  EXPECT_EQ((*r)["DTVENCFERIAS"].asDate(), QDate(2027, 3, 10));
  EXPECT_EQ(db->scalar("SELECT LIST(DESCRICAO || ':' || VALOR) FROM (SELECT * FROM MOVIMENTO ORDER BY CDMOVIMENTO)")
                .asString(),
            "Pgto Dec terc ABCDEFGHIJKLMNOPQRST:1083.33,Pgto Ferias ABCDEFGHIJKLMNOPQRST:1200.00");
}

// A salary typed for one employee must not carry over to the next one. The amount paid has to
// belong to the employee on screen.
TEST_F(PgFerias13, OutroFuncionarioSemCalcularPagaOProprioValorDeFerias) {
  db->execute("INSERT INTO FUNCAO (CDFUNCAO, FUNCAO, SALARIO, TIPO) VALUES (2, 'AJUDANTE', 900, 'AJ')");
  // Due on 01/03, before the fixed day of 05/03, so the payment goes through without the
  // early-payment question and the script expects just the final message.
  db->execute("UPDATE FUNCIONARIO SET CDFUNCAO = 2, DTINICIOFERIAS = '2025-03-01', DTVENCFERIAS = '2026-03-01' "
              "WHERE CDFUNC = 8");
  abre(true);
  ASSERT_TRUE(f->Q_Funcionarios.Locate(QStringLiteral("CDFUNC"), 7));
  f->PageControl->setActivePage(f->TabSheet_Ferias);
  f->Edit_SalarioFerias->setText(QStringLiteral("5000,00"));
  f->Bt_CalcularFeriasClick();
  EXPECT_EQ(f->lb_ValorFerias->text(), "R$ 5000,00");
  // Moving to the next employee has to work the value out again: 900,00 from that employee's own
  // function, not the 5000,00 typed before.
  f->Navega(QStringLiteral("Proximo"));
  ASSERT_EQ(f->Q_Funcionarios.FieldByName(QStringLiteral("CDFUNC")).AsInteger(), 8);
  EXPECT_EQ(f->lb_ValorFerias->text(), "R$ 900,00");
  {
    ScriptedDialogs caixas;
    caixas.expectInformation();
    f->Bt_PagarFeriasClick();
    EXPECT_EQ(caixas.last().text, "Pagamento de Férias Efetuado !");
  }
  EXPECT_EQ(db->scalar("SELECT CDFUNC || ':' || VALOR FROM FERIAS").asString(), "8:900.00");
  EXPECT_EQ(db->scalar("SELECT DTVENCFERIAS FROM FUNCIONARIO WHERE CDFUNC = 8").asDate(), QDate(2027, 3, 1));
}

class FPGAntiga : public TesteDeVales<TFrmMontaFPGAntiga> {};

TEST_F(FPGAntiga, FolhaFechadaComLinhasValesEComissoesEAbertaSemLinhas) {
  // The shared fixture leaves the days and the payroll mark unset, and without them the employees
  // would not give the expected lines of 1200 each.
  db->execute("UPDATE FUNCIONARIO SET DIASTRAB = 30, ENTRAFOLHA = 'S'");
  db->execute("INSERT INTO VALE (CDVALE, CDFUNC, DTVALE, VALOR, VALORADESC, VALDESCONTADO, DESCRICAO) "
              "VALUES (90, 8, '2026-03-01', 100, 0, 0, 'VALE MARIA')");
  db->execute("INSERT INTO SERVICOSEFETUADOS (CDSERVICOEFETUADO, DTSERVICO, DESCRICAO, QUANTIDADE, VALSERVICO, VALCOMISSAO) "
              "VALUES (1, '2026-03-02', 'REVISAO', 1, 300, 30)");
  db->execute("INSERT INTO COMISSAOSERVICOEFETUADO (CDCOMISSAOSERVICO, CDSERVICOEFETUADO, CDFUNC, VALOR, PAGO) "
              "VALUES (1, 1, 8, 30, 'N')");
  ASSERT_TRUE(CriaFolha(*db, QDate(2026, 3, 31)));
  // The first opening proposes the voucher discounts. It has to run before the closing, which here
  // takes the 100 of MARIA's voucher.
  ASSERT_TRUE(PrimeiraAbertura(*db, QDate(2026, 3, 31)));
  ASSERT_EQ(EncerraFolha(*db, QDate(2026, 3, 31), QDate(2026, 4, 1)).Resultado, TResultadoEncerramento::Encerrada);
  // Created after the first one was closed and left open, so the window has one payroll of each
  // kind to show.
  ASSERT_TRUE(CriaFolha(*db, QDate(2026, 4, 30)));
  abre(true);
  EXPECT_EQ(f->caption(), "Folha de Pagamento Paga");
  EXPECT_EQ(f->PageControl->activePage(), f->TabSheet_Dados);
  // The newest first: the open one, with empty totals and no lines.
  EXPECT_EQ(f->Q_Folhas.FieldByName(QStringLiteral("CDFOLHAPGTO")).AsDate(), QDate(2026, 4, 30));
  EXPECT_TRUE(f->lb_TotalFolha->text().isEmpty());
  EXPECT_EQ(f->Q_Itens.RecordCount(), 0);
  // Moving the cursor is enough for the totals and the lines to follow the selected payroll.
  f->Q_Folhas.Next();
  EXPECT_EQ(f->lb_TotalFolha->text(), "2430,00");  // 1200 + 1200 + 30
  EXPECT_EQ(f->lb_TotalDescontos->text(), "100,00");
  // 2430 less the 100 of vouchers.
  EXPECT_EQ(f->lb_TotalPago->text(), "2330,00");
  ASSERT_EQ(f->Q_Itens.RecordCount(), 2);
  // Vouchers and commissions are shown for the current line, so the cursor goes to MARIA, the only
  // employee with any here.
  ASSERT_TRUE(f->Q_Itens.Locate(QStringLiteral("CDFUNC"), 8));
  ASSERT_EQ(f->Q_Vales.RecordCount(), 1);
  // The discount taken by the closed payroll can still be read on the voucher after the closing.
  EXPECT_EQ(f->Q_Vales.FieldByName(QStringLiteral("VALORADESC")).AsDecimal(), Dec("100"));
  ASSERT_EQ(f->Q_Comissoes.RecordCount(), 1);
  EXPECT_EQ(f->Q_Comissoes.FieldByName(QStringLiteral("VALOR")).AsDecimal(), Dec("30"));
}

}  // namespace
