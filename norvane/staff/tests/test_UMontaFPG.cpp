// The payroll dialog and window driven offscreen over a real database: creating and reopening the
// payroll, the first employee's figures with the payroll's date, the voucher discount checked
// against its open balance, paying with the receipt (PDF text), a paid employee's days frozen, the
// reversal, the list printed and the close; the days-worked dialogs.
#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <gtest/gtest.h>

#include "norvane/staff/tests/PessoalDeTeste.h"


#include "norvane/core/U_FabricaFormularios.h"
#include "norvane/core/U_RotinasCadastro.h"
#include "norvane/staff/UChamaFPG.h"
#include "norvane/staff/UDevolveDiastrab.h"
#include "norvane/staff/UDiastrab.h"
#include "norvane/staff/UImpFPG.h"
#include "norvane/staff/UMontaFPG.h"
#include "norvane/staff/UMontaFPGAntiga.h"
#include "norvane/staff/UMontaValeLancar.h"
#include "norvane/staff/UPgFerias13.h"
#include "platform/sys/Clock.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/testing/ModalScript.h"
#include "platform/ui/testing/ScriptedDialogs.h"

using plat::Decimal;
using plat::DialogKind;
using plat::DialogResult;
using plat::test::ScriptedDialogs;

namespace {

// The employees of the payroll tests: JOSE 15 days of 1.500,00 with two quotas of 40,00 and a
// share of 100,00; MARIA 30 days. A voucher of 100,00 of which 50,00 already came back.
template <class T>
class TesteDeFolha : public TTesteDePessoal<T> {
 protected:
  using TTesteDePessoal<T>::db;

  // The data straddles the payroll date of 31/03/2026 used by the tests: one voucher and one
  // service fall before it, and one of each falls after it in April. The later ones show which
  // figures stop at the payroll date and which do not.
  void SetUp() override {
    // The clock stands before the payroll date. Printed headers use this day, while the payroll
    // keeps its own date.
    this->IniciaEm(QDate(2026, 3, 17));
    db->execute("UPDATE CONFIGURACAO SET VALSALFAMILIA = 40");
    db->execute("UPDATE EMPRESA SET NOMEFANTASIA = 'OFICINA DO TESTE', CNPJ = '11.222.333/0001-81'");
    db->execute("INSERT INTO FUNCAO (CDFUNCAO, FUNCAO, SALARIO, TIPO) VALUES (1, 'MECANICO', 1500, 'ME')");
    for (auto [cd, nome, dias, quotas] : {std::tuple{7, "JOSE DA SILVA", 15, 2}, std::tuple{8, "MARIA SOUZA", 30, 0}})
      db->execute("INSERT INTO FUNCIONARIO (CDFUNC, CDFUNCAO, NOME, DTADMISSAO, DIASTRAB, QUANTSALFAM, DEBITO, "
                  "TOTCOMISSAO, TIPOFUNC, ENTRAFOLHA, PAGO) VALUES (:C, 1, :N, '2025-01-10', :D, :Q, 0, 0, 'AS', 'S', 'N')",
                  {{"C", cd}, {"N", nome}, {"D", dias}, {"Q", quotas}});
    db->execute("INSERT INTO VALE (CDVALE, CDFUNC, DTVALE, VALOR, VALORADESC, VALDESCONTADO, DESCRICAO) "
                "VALUES (1, 7, '2026-03-05', 100, 0, 50, 'VALE 1')");
    db->execute("INSERT INTO VALE (CDVALE, CDFUNC, DTVALE, VALOR, VALORADESC, VALDESCONTADO, DESCRICAO) "
                "VALUES (2, 7, '2026-04-05', 30, 0, 0, 'DEPOIS DA FOLHA')");
    // The debt is stored apart from the vouchers and has to agree with them: 100 - 50 still open
    // on the first plus 30 on the second gives 80.
    db->execute("UPDATE FUNCIONARIO SET DEBITO = 80 WHERE CDFUNC = 7");
    db->execute("INSERT INTO SERVICOSEFETUADOS (CDSERVICOEFETUADO, DTSERVICO, DESCRICAO, VALSERVICO, VALCOMISSAO) "
                "VALUES (1, '2026-03-10', 'REVISAO', 1000, 100)");
    // This share of 9 belongs to a service after the payroll date and must not raise the
    // commission of 100.
    db->execute("INSERT INTO SERVICOSEFETUADOS (CDSERVICOEFETUADO, DTSERVICO, DESCRICAO, VALSERVICO, VALCOMISSAO) "
                "VALUES (2, '2026-04-10', 'POSTERIOR', 90, 9)");
    db->execute("INSERT INTO COMISSAOSERVICOEFETUADO (CDCOMISSAOSERVICO, CDSERVICOEFETUADO, CDFUNC, VALOR, PAGO) "
                "VALUES (1, 1, 7, 100, 'N')");
    db->execute("INSERT INTO COMISSAOSERVICOEFETUADO (CDCOMISSAOSERVICO, CDSERVICOEFETUADO, CDFUNC, VALOR, PAGO) "
                "VALUES (2, 2, 7, 9, 'N')");
  }
};

class ChamaFPG : public TesteDeFolha<TFrmChamaFPG> {};

// Walks the dialog through its three states: no payroll yet, one open, and one closed. Creating is
// offered in the first and the last, reopening in the second. The dialog hands the date to the
// payroll window through the global DataFolhaPagamento.
TEST_F(ChamaFPG, CriaAbreEOfereceSoAUltimaEnquantoAberta) {
  conectaPrincipal();
  abre();
  EXPECT_FALSE(f->Bt_UltFolha->isEnabled());
  EXPECT_TRUE(f->bt_criar->isEnabled());
  {
    ScriptedDialogs caixas;
    caixas.expectInformation();
    f->bt_criarClick();
    EXPECT_EQ(caixas.last().text, "Escolha a data da Folha!");
  }
  // Typed as day/month/year, the way a user enters it. With the box empty the dialog stays open
  // and asks for the date, as the block above shows.
  f->Edit_Data->setText(QStringLiteral("31/03/2026"));
  f->bt_criarClick();
  // The dialog closes itself after creating the payroll, and f becomes null once Libera has run.
  Libera();
  EXPECT_FALSE(f);
  EXPECT_EQ(DataFolhaPagamento, QDate(2026, 3, 31));
  QPointer<TFrmMontaFPG> montagem = Formulario<TFrmMontaFPG>(QStringLiteral("TFrmMontaFPG"));
  ASSERT_TRUE(montagem);
  EXPECT_TRUE(montagem->isMdiChild());
  EXPECT_EQ(db->scalar("SELECT CRIACAO FROM FOLHAPAGAMENTO").asString(), "N");  // the first opening happened
  // Closed before the dialog is opened again, so that the lookup by class name further down finds
  // the new window and not this one.
  montagem->close();
  Libera();

  abre();
  EXPECT_TRUE(f->Bt_UltFolha->isEnabled());
  EXPECT_FALSE(f->bt_criar->isEnabled());
  // Cleared so that the next check proves the button set the date again and did not just find the
  // earlier value.
  DataFolhaPagamento = QDate();
  f->Bt_UltFolhaClick();
  EXPECT_EQ(DataFolhaPagamento, QDate(2026, 3, 31));
  montagem = Formulario<TFrmMontaFPG>(QStringLiteral("TFrmMontaFPG"));
  ASSERT_TRUE(montagem);
  // The first employee's vouchers and commission with that payroll's date.
  EXPECT_EQ(montagem->lb_TotalVales->text(), "R$ 50,00");
  // The commission of 100 leaves out the April share of 9, just as the 50,00 of vouchers leaves
  // out the April voucher of 30.
  EXPECT_EQ(montagem->lb_TotalComissoes->text(), "R$ 100,00");
  montagem->close();
  Libera();

  // A closed payroll: a date on or before it is refused.
  db->execute("UPDATE FOLHAPAGAMENTO SET TOTFOLHA = 0, TOTDESCONTO = 0");
  // Filled totals are what make the dialog take the payroll as closed, so creating is enabled
  // again.
  abre();
  EXPECT_TRUE(f->bt_criar->isEnabled());
  f->Edit_Data->setText(QStringLiteral("31/03/2026"));
  {
    ScriptedDialogs caixas;
    caixas.expectError();
    f->bt_criarClick();
    EXPECT_EQ(caixas.last().text, MensagemFolhaJaExiste);
  }
  // The refusal must come before anything is inserted: the one payroll is still the first.
  EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM FOLHAPAGAMENTO").asInt(), 1);
}

class MontaFPG : public TesteDeFolha<TFrmMontaFPG> {
 protected:
  // The payroll has to exist and the global date has to be set before the window opens, because
  // the window works on that date from its first load. Changes to the seeded employees belong
  // before this call. A failed ASSERT here leaves only the helper, not the test that called it.
  void abreFolha() {
    ASSERT_TRUE(CriaFolha(*db, QDate(2026, 3, 31)));
    DataFolhaPagamento = QDate(2026, 3, 31);
    abre(true);
  }
  // Payable employees, paid employees and the payroll totals are read on this page, so tests
  // switch to it before looking at them.
  void mostraLancar() { f->PageControl->setActivePage(f->TabSheet_Lancar); }
};

// Follows one employee through the whole cycle: figures, a changed voucher discount, payment,
// frozen days and reversal. The steps depend on each other, since the discount lowered to 40,00
// early on shapes every later amount.
TEST_F(MontaFPG, FigurasDescontoDoValeEPagamentoComReciboEEstorno) {
  abreFolha();
  EXPECT_EQ(f->caption(), "Descontos Funcionários");
  // JOSE first: the first opening proposed his open 50,00 in full; the later voucher is not listed.
  ASSERT_EQ(f->Q_Vales.RecordCount(), 1);
  EXPECT_EQ(f->Q_Comissoes.RecordCount(), 1);
  // Two quotas of 40,00.
  EXPECT_EQ(f->lb_SalarioFam->text(), "80,00");
  EXPECT_EQ(f->lb_Comissao->text(), "100,00");
  EXPECT_EQ(f->lb_ADescontar->text(), "80,00");  // both open vouchers were proposed (50 + 30)
  // 1.500,00 / 30 * 15 days is 750,00. Adding 80,00 family allowance and 100,00 commission gives
  // 930,00, and taking off the 80,00 of discounts leaves 850,00.
  EXPECT_EQ(f->lb_TotalARec->text(), "850,00");

  // 60,00 of a voucher of 100,00 with 50,00 discounted is refused; 50,00 is accepted.
  {
    ScriptedDialogs caixas;
    caixas.expectInformation();
    f->Q_Vales.Edit();
    f->Q_Vales.FieldByName(QStringLiteral("VALORADESC")).SetAsDecimal(Dec("60"));
    // The check runs when the row is posted: 60 + 50 already discounted is 110, more than the
    // voucher's 100. The stored proposal of 50 must survive the refusal.
    f->Q_Vales.Post();
    EXPECT_EQ(caixas.last().text, "Valor A descontar Não Pode Ser Maior que o valor do Vale");
  }
  EXPECT_EQ(db->scalar("SELECT VALORADESC FROM VALE WHERE CDVALE = 1").asDecimal(), Dec("50"));
  f->Q_Vales.Edit();
  f->Q_Vales.FieldByName(QStringLiteral("VALORADESC")).SetAsDecimal(Dec("40"));
  f->Q_Vales.Post();
  EXPECT_EQ(db->scalar("SELECT VALORADESC FROM VALE WHERE CDVALE = 1").asDecimal(), Dec("40"));
  // 40 on this voucher plus the 30 still proposed on the later one. The label follows the post
  // without a reload by the test.
  EXPECT_EQ(f->lb_ADescontar->text(), "70,00");

  mostraLancar();
  EXPECT_EQ(f->Q_APagar.RecordCount(), 2);
  // Gross amounts, before any discount. The 70,00 of discounts is shown apart and leads to the
  // difference of 2360,00.
  EXPECT_EQ(f->lb_TotalFolha->text(), "R$ 2430,00");  // 930 + 1500
  EXPECT_EQ(f->lb_TotalDescontos->text(), "R$ 70,00");
  EXPECT_EQ(f->lb_Diferenca->text(), "R$ 2360,00");
  // The payment action takes the current row of the payable list.
  ASSERT_TRUE(f->Q_APagar.Locate(QStringLiteral("CDFUNC"), 7));
  {
    ScriptedDialogs caixas;
    caixas.expect(DialogKind::Confirmation, DialogResult::Yes);
    f->Pagar_Funcionario->trigger();
    EXPECT_EQ(caixas.shown().front().text, "Tem certeza que deseja pagar JOSE DA SILVA?");
  }
  // Paying opens the receipt without a separate print command.
  ASSERT_TRUE(visto);
  EXPECT_EQ(relatorio, "TFrmImpReciboPgto");
  const QString recibo = textoVisto();
  // 750,00 + 80,00 + 100,00 makes the 930,00 of earnings, and less the 70,00 of discounts the
  // employee receives 860,00.
  for (const char* t : {"RECIBO DE PAGAMENTO", "MARÇO DE 2026", "OFICINA DO TESTE", "JOSE DA SILVA", "MECANICO",
                        "SALÁRIO 750,00", "SALÁRIO FAMÍLIA 80,00", "COMISSÃO 100,00", "DESCONTOS 70,00",
                        "TOTAL RECEBIDO", "860,00", "TOTAL DESCONTADO", "R$ 930,00", "DISCRIMINADA NESTE RECIBO"})
    EXPECT_TRUE(recibo.contains(QString::fromUtf8(t))) << t << "\n" << recibo.toStdString();
  EXPECT_EQ(f->Q_Pagos.RecordCount(), 1);
  EXPECT_EQ(f->lb_ValorPago->text(), "860,00");
  // One payment writes two cash movements, one for the vouchers taken back and one for the pay.
  // The reversal below has to undo both.
  EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM MOVIMENTO").asInt(), 2);

  // His days are frozen while he is paid.
  f->PageControl->setActivePage(f->TabSheet_Montar);
  ASSERT_TRUE(f->Q_Funcionarios.Locate(QStringLiteral("CDFUNC"), 7));
  EXPECT_TRUE(f->Edit_DiasTrab->isReadOnly());
  {
    ScriptedDialogs caixas;
    caixas.expectWarning();
    // The freeze holds on two paths: the shared routine answers with a result code, and the
    // window's exit handler warns.
    EXPECT_EQ(DescontaDias(*db, 7, 1), TResultadoDias::FuncionarioPago);
    f->Q_Funcionarios.Edit();
    // The edit box is read-only now, so the value is put in through the dataset. That reaches the
    // handler's own check, which would otherwise never run here.
    f->Q_Funcionarios.FieldByName(QStringLiteral("DIASTRAB")).SetAsInteger(10);
    f->Edit_DiasTrabExit();
    EXPECT_EQ(caixas.last().text, MensagemFuncionarioPago);
  }
  // Still the 15 days the pay was worked out from, neither 14 from the routine nor 10 from the
  // window.
  EXPECT_EQ(db->scalar("SELECT DIASTRAB FROM FUNCIONARIO WHERE CDFUNC = 7").asInt(), 15);

  // The reversal mirrors the payment.
  mostraLancar();
  // Forgets the receipt shown at payment, so that the next check proves the reprint opened a new
  // one.
  visto.reset();
  f->Imprimir_Recibo->trigger();
  ASSERT_TRUE(visto);
  EXPECT_TRUE(textoVisto().contains(QStringLiteral("R$ 930,00")));
  {
    ScriptedDialogs caixas;
    // The reversal asks with a Warning dialog, while the payment asked with a Confirmation.
    caixas.expect(DialogKind::Warning, DialogResult::Yes);
    f->Estornar_Pagamento->trigger();
    EXPECT_EQ(caixas.last().text, "Tem certeza que deseja estornar o pagamento de JOSE DA SILVA?");
  }
  EXPECT_EQ(f->Q_Pagos.RecordCount(), 0);
  // Credits count as positive and the rest as negative, so zero means that each movement has an
  // opposite of the same amount.
  EXPECT_EQ(db->scalar("SELECT SUM(IIF(TIPO = 'C', VALOR, -VALOR)) FROM MOVIMENTO").asDecimal(), Dec("0"));
  // The reversal adds rows and deletes none, so the cash history keeps all four. The inner ORDER
  // BY hands the rows to LIST in key order, which makes the joined text comparable.
  EXPECT_EQ(db->scalar("SELECT LIST(DESCRICAO) FROM (SELECT * FROM MOVIMENTO ORDER BY CDMOVIMENTO)").asString(),
            "RECEBIMENTO VALES JOSE DA SILVA,PAGAMENTO FOLHA JOSE DA SILVA,ESTORNO RECEBIMENTO VALES JOSE DA SILVA,"
            "ESTORNO PAGAMENTO FOLHA JOSE DA SILVA");
}

// Printing the list leaves the payroll open. Closing it prints the list again by itself, writes
// one line per employee, clears the debts and empties the window.
TEST_F(MontaFPG, ImprimirEEncerrarAFolha) {
  abreFolha();
  mostraLancar();
  visto.reset();
  f->Bt_ImprimirClick();
  ASSERT_TRUE(visto);
  EXPECT_EQ(relatorio, "TFrmImpFPG");
  const QString lista = textoVisto();
  // The voucher proposals are untouched here, so the discounts are 50 + 30 = 80,00 and the
  // difference is 2430 - 80 = 2350,00. The header date comes from the clock, not from the payroll.
  for (const char* t : {"NORVANE", "Data 17/03/2026", "FOLHA DE PAGAMENTO FUNCIONARIOS", "Funcionario", "A receber",
                        "JOSE DA SILVA", "MARIA SOUZA", "1.500,00", "TOTAL FOLHA R$ 2430,00", "TOTAL DESCONTOS R$ 80,00",
                        "DIFERENÇA R$ 2350,00"})
    EXPECT_TRUE(lista.contains(QString::fromUtf8(t))) << t << "\n" << lista.toStdString();

  // Without this reset the list printed above would satisfy the check after the closing.
  visto.reset();
  {
    ScriptedDialogs caixas;
    caixas.expect(DialogKind::Confirmation, DialogResult::Yes).expect(DialogKind::Confirmation, DialogResult::Yes);
    f->Bt_LancarFolhaClick();
    // Two questions are asked in a row, and index 1 is the second, which warns about the debts and
    // the cash entries.
    EXPECT_EQ(caixas.shown().at(1).text,
              "Tem certeza? Esta operação baixa os débitos dos Funcionários e lança no Caixa Geral!");
  }
  ASSERT_TRUE(visto);
  EXPECT_TRUE(textoVisto().contains(QStringLiteral("MARIA SOUZA")));
  EXPECT_FALSE(FolhaAberta(*db));
  EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM ITENSFOLHA").asInt(), 2);
  // The whole debt of 80 is gone, including the 30 of the voucher dated after the payroll.
  EXPECT_EQ(db->scalar("SELECT DEBITO FROM FUNCIONARIO WHERE CDFUNC = 7").asDecimal(), Dec("0"));
  // The window stays open after the closing but has no payroll left to work on: printing is
  // disabled, the totals are blank and the employee list is closed.
  EXPECT_FALSE(f->Bt_Imprimir->isEnabled());
  EXPECT_TRUE(f->lb_TotalFolha->text().isEmpty());
  EXPECT_FALSE(f->Q_Funcionarios.Active());
}

// The closing has to be one unit. A failure on one employee's line must undo the movements, debts,
// vouchers and lines written for the others, and leave the payroll open for another try from the
// same window.
TEST_F(MontaFPG, FalhaNoEncerramentoUmAvisoNadaGravadoEONovoEncerramentoFecha) {
  abreFolha();
  mostraLancar();
  db->executeRaw("CREATE EXCEPTION E_TESTE_FALHA 'falha provocada'");
  // The trigger raises for employee 8 alone. A line for employee 7 can go through, so a closing
  // that stored only part of its work would show up in the comparison.
  db->executeRaw("CREATE TRIGGER TESTE_FALHA FOR ITENSFOLHA ACTIVE BEFORE INSERT POSITION 0 AS "
                 "BEGIN IF (NEW.CDFUNC = 8) THEN EXCEPTION E_TESTE_FALHA; END");
  // Condenses the four tables a closing touches into one text, so a single comparison covers them
  // all. LIST skips a NULL, and joining a NULL column gives NULL, so a row with an empty column
  // would drop out. The seeded rows fill every column joined here.
  auto retrato = [&] {
    return db->scalar("SELECT LIST(CDFUNC || ':' || DEBITO || ':' || PAGO) FROM (SELECT * FROM FUNCIONARIO ORDER BY 1)")
               .asStdString() +
           "|" + db->scalar("SELECT COUNT(*) FROM MOVIMENTO").asStdString() + "|" +
           db->scalar("SELECT COUNT(*) FROM ITENSFOLHA").asStdString() + "|" +
           db->scalar("SELECT LIST(VALORADESC || ':' || VALDESCONTADO) FROM VALE").asStdString();
  };
  // Taken after the payroll was opened, because the first opening writes the proposed discounts
  // into the vouchers and would count as a difference.
  const std::string antes = retrato();
  visto.reset();
  {
    ScriptedDialogs caixas;
    // Both questions are answered Yes, and then the failure must appear as a single warning.
    caixas.expect(DialogKind::Confirmation, DialogResult::Yes)
        .expect(DialogKind::Confirmation, DialogResult::Yes)
        .expectWarning();
    f->Bt_LancarFolhaClick();
    ASSERT_EQ(caixas.shown().size(), 3u);
    EXPECT_TRUE(caixas.last().text.startsWith(MensagemFalhaGravacao)) << caixas.last().text.toStdString();
  }
  // Nothing may be printed for a closing that was not stored.
  EXPECT_FALSE(visto);
  EXPECT_EQ(retrato(), antes);
  EXPECT_TRUE(FolhaAberta(*db));
  // With the cause removed, the same window closes the payroll without being reopened.
  db->executeRaw("DROP TRIGGER TESTE_FALHA");
  {
    ScriptedDialogs caixas;
    caixas.expect(DialogKind::Confirmation, DialogResult::Yes).expect(DialogKind::Confirmation, DialogResult::Yes);
    f->Bt_LancarFolhaClick();
  }
  ASSERT_TRUE(visto);
  EXPECT_FALSE(FolhaAberta(*db));
  // Two lines, one per employee: the failed attempt left none behind.
  EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM ITENSFOLHA").asInt(), 2);
}

TEST_F(MontaFPG, ListaSemFuncionariosNaoImprimeEFiltroSemLinhasAvisa) {
  // Set before the window opens, so that no employee is marked when the list is loaded.
  db->execute("UPDATE FUNCIONARIO SET ENTRAFOLHA = 'N'");
  abreFolha();
  {
    ScriptedDialogs caixas;
    caixas.expectInformation();
    f->Bt_ImprimirClick();
    EXPECT_EQ(caixas.last().text, "Não é Possivel Imprimir !");
  }
  EXPECT_FALSE(visto);
  {
    ScriptedDialogs caixas;
    caixas.expectInformation();
    // Both seeded employees have type 'AS', so this filter finds nobody. It must warn and go back
    // to the full list of two instead of leaving an empty one.
    f->Filtro_Comissionario->trigger();
    EXPECT_EQ(caixas.last().text.toStdString(), "NÃO EXISTE FUNCIONARIO COMISSIONÁRIO ");
  }
  EXPECT_EQ(f->Q_Funcionarios.RecordCount(), 2);
  // Setting a check box from code does not emit clicked, so the handler is called by hand.
  f->Cb_MarcarTodos->setChecked(true);
  f->Cb_MarcarTodosClick();
  EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM FUNCIONARIO WHERE ENTRAFOLHA = 'S'").asInt(), 2);
}

// The fixture opens the window that returns days. The one that discounts days is created inside
// the test.
class Diastrab : public TesteDeFolha<TFrmDevolveDiastrab> {};

TEST_F(Diastrab, DevolverAteTrintaDescontarSemLimiteEEntradaInvalidaRecusada) {
  // 26 days leaves room for exactly 4 more below the limit of 30.
  db->execute("UPDATE FUNCIONARIO SET DIASTRAB = 26 WHERE CDFUNC = 8");
  abre(true);
  EXPECT_EQ(f->caption(), "Manutenção de Dias Trabalhados");
  EXPECT_FALSE(f->Painel_Quantidade->isEnabled());
  ASSERT_TRUE(f->EscolheFuncionario(8));
  EXPECT_EQ(f->Edit_DiasAtuais->text(), "26");
  EXPECT_TRUE(f->Painel_Quantidade->isEnabled());
  // Empty, zero in two spellings, negative, fractional and non-numeric input all get the same
  // message, so a valid quantity is a whole number above zero.
  for (const char* t : {"", "0", "00", "-2", "1,5", "abc"}) {
    ScriptedDialogs caixas;
    caixas.expectInformation();
    f->Edit_Quantidade->setText(QString::fromLatin1(t));
    f->Bt_AcaoClick();
    EXPECT_EQ(caixas.last().text, "Preecha Todos os Campos!") << t;
  }
  {
    ScriptedDialogs caixas;
    caixas.expectInformation();
    // 26 + 5 = 31 passes the limit of 30, while the 4 in the next block reaches it exactly and is
    // accepted.
    f->Edit_Quantidade->setText(QStringLiteral("5"));
    f->Bt_AcaoClick();
    EXPECT_TRUE(caixas.last().text.startsWith(QStringLiteral("A soma dos dias a devolver")));
  }
  {
    ScriptedDialogs caixas;
    caixas.expectInformation();
    f->Edit_Quantidade->setText(QStringLiteral("4"));
    f->Bt_AcaoClick();
    EXPECT_EQ(caixas.last().text, "Dias Devolvidos!");
  }
  EXPECT_EQ(f->Edit_DiasAtuais->text(), "30");
  // After a success the quantity panel is locked again until an employee is chosen.
  EXPECT_FALSE(f->Painel_Quantidade->isEnabled());

  // Discounting 40 days from 30 leaves -10.
  auto* descontar = new TFrmDiastrab(&db.connection());
  // The second window reads the stored days itself, so it starts from the 30 that the first one
  // has just saved.
  ASSERT_TRUE(descontar->EscolheFuncionario(8));
  {
    ScriptedDialogs caixas;
    caixas.expectInformation();
    descontar->Edit_Quantidade->setText(QStringLiteral("40"));
    descontar->Bt_AcaoClick();
    EXPECT_EQ(caixas.last().text, "Dias Descontados!");
  }
  EXPECT_EQ(descontar->Edit_DiasAtuais->text(), "-10");
  // This window was created here and not by the fixture, so the test has to free it.
  delete descontar;
}

class MenuDaFolha : public TesteDeFolha<TFrmDiastrab> {};

// Runs each menu item by its name and checks the class of the window that appears. Child windows
// stay open and can be inspected after the call, while modal ones have to be handled during it,
// hence the two loops.
TEST_F(MenuDaFolha, CadaJanelaRegistradaEAbertaPeloMenu) {
  conectaPrincipal();
  // The test program links the windows it names (the program links the library whole).
  delete new TFrmPgFerias13();
  delete new TFrmMontaFPGAntiga();
  delete new TFrmMontaValeLancar();
  ASSERT_TRUE(CriaFolha(*db, QDate(2026, 3, 31)));
  for (auto [item, classe] :
       {std::pair{"Movimentacao_Funcionario_Criacao_de_Vales", "TFrmMontaValeLancar"},
        std::pair{"Movimentacao_Funcionario_Lancamento_Vales", "TFrmMontaValeLancar"},
        std::pair{"Movimentacao_Funcionario_Pagamentos_Ferias_e_13", "TFrmPgFerias13"},
        std::pair{"Movimentacao_Funcionario_Vizualizar_Folhas_Montadas", "TFrmMontaFPGAntiga"}}) {
    SCOPED_TRACE(classe);
    ASSERT_TRUE(FormularioDisponivel(QString::fromLatin1(classe)));
    principal->ExecutaMenu(QString::fromLatin1(item));
    // A guarded pointer, which turns null when the window is destroyed. The check at the end of
    // the loop relies on it.
    QPointer<QWidget> w = Formulario(QString::fromLatin1(classe));
    ASSERT_TRUE(w);
    auto* form = qobject_cast<plat::Form*>(w.data());
    ASSERT_TRUE(form);
    EXPECT_TRUE(form->isMdiChild());
    // Two items open the same class and differ in this tab alone: it is visible for
    // "Lancamento_Vales" and hidden for the other.
    if (auto* vales = qobject_cast<TFrmMontaValeLancar*>(form))  // "Criação de Vales" hides the third tab
      EXPECT_EQ(vales->PageControl->isTabVisible(vales->PageControl->indexOf(vales->TabSheet_ALTVALE)),
                QString::fromLatin1(item).endsWith(QLatin1String("Lancamento_Vales")));
    // The next item may ask for the same class, so this window has to be gone first or the lookup
    // could return it with the wrong tab setting.
    form->close();
    Libera();
    EXPECT_FALSE(w);
  }
  // The modal ones.
  for (auto [item, classe] : {std::pair{"Movimentacao_Funcionario_Descontar_Dias_Funcionario", "TFrmDiastrab"},
                              std::pair{"Movimentacao_Funcionario_Devolucao_Dias_Funcionario", "TFrmDevolveDiastrab"},
                              std::pair{"Movimentacao_Funcionario_Montar_Folha_de_Pagamento", "TFrmChamaFPG"}}) {
    SCOPED_TRACE(classe);
    ASSERT_TRUE(FormularioDisponivel(QString::fromLatin1(classe)));
    // A modal window holds ExecutaMenu until it closes, so the callback is registered beforehand.
    // It notes the class name and closes the window, which lets the menu call return.
    plat::test::ModalScript modais;
    // Hides the fixture member of the same name. It stays empty if no modal window appears, and
    // the comparison then fails.
    QString visto;
    modais.then([&visto](QWidget* w) {
      visto = QString::fromLatin1(w->metaObject()->className());
      w->close();
    });
    principal->ExecutaMenu(QString::fromLatin1(item));
    EXPECT_EQ(visto, QString::fromLatin1(classe));
    Libera();
  }
  // No menu item above opens this window. The payroll dialog does, so here it just has to be
  // registered.
  ASSERT_TRUE(FormularioDisponivel(QStringLiteral("TFrmMontaFPG")));
}

}  // namespace
