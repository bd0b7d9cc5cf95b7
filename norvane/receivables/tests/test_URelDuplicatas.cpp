// Registered duplicates' situations over a real database: the search cases, the bulk change to
// overdue of every listed duplicate dated by the open cash day, the change of one duplicate with
// FALTA moved by the change of its expenses and the increase posted as one pair (none for a
// decrease, none of 0), the missing expense account storing nothing, and another workstation's
// change of the expenses never overwritten.
#include <QApplication>
#include <QComboBox>
#include <QPointer>
#include <gtest/gtest.h>

#include "norvane/core/tests/CadastroDeTeste.h"
#include "norvane/receivables/UAlteraSituacaoDPL.h"
#include "norvane/receivables/URelDuplicatas.h"
#include "platform/db/Connection.h"
#include "platform/sys/Clock.h"
#include "platform/ui/DBCurrencyEdit.h"
#include "platform/ui/DBDateEdit.h"
#include "platform/ui/testing/ModalScript.h"
#include "platform/ui/testing/ScriptedDialogs.h"

using plat::Decimal;
using plat::DialogKind;
using plat::DialogResult;
using plat::test::ModalScript;
using plat::test::ScriptedDialogs;

namespace {

// Exercises the duplicates window against rows inserted by the fixture. A test narrows the list
// with filtro and LocalizarClick, then changes situations in bulk or through the modal dialog that
// altera fills in and saves. Results are read both from the tables, with dup and movimentos, and
// from the window's own Tb_Duplicatas, so a list left stale after a change shows up. A search has
// to come before either kind of change, since both work on the listed rows.
const QDate Hoje(2027, 3, 5);
Decimal D(const char* v) { return Decimal::fromString(v); }

struct RelDuplicatas : TTesteDeCadastro<TFrmRelDuplicatas> {
  void SetUp() override {
    plat::Clock::set(Hoje, QTime(10, 0));
    db->execute("INSERT INTO CLIENTE (CDCLIENTE, NOME, CPF_CNPJ) VALUES (1, 'JOSE DA SILVA', '123.456.789-09')");
    db->execute("INSERT INTO SITUACAODPL (CDSITUACAO, DESCRICAO) VALUES (3, 'EM CARTORIO')");
    // Registered and open, due in March; one in April; one paid; one without nosso número.
    duplicata(1, "1001-1", "100.00", QDate(2027, 3, 10), "S1", 1, "10.00", "5.00");
    duplicata(2, "1002-1", "200.00", QDate(2027, 3, 20), "S2", 3, "10.00", "0.00");
    duplicata(3, "1003-1", "300.00", QDate(2027, 4, 10), "S3", 1, "0", "0");
    // Duplicates 4 and 5 fall due in March like 1 and 2, so a March search proves that paid ones
    // and those without a nosso número are left out.
    duplicata(4, "1004-1", "400.00", QDate(2027, 3, 15), "S4", 1, "0", "0", "S");
    duplicata(5, "1005-1", "500.00", QDate(2027, 3, 15), "", 1, "0", "0");
    // The expense posting finds its account by TIPO 'DC'; clearing that mark is how the refusal
    // test provokes the missing account.
    db->execute("INSERT INTO CONTA (NUMCONTA, NOME, DEBCRED, TIPO) VALUES (9, 'DESPESAS CARTORIO', 'D', 'DC')");
    // LANCADO 'N' marks the day as open. It lies one day before the clock so that the two dates
    // can be told apart.
    db->execute("INSERT INTO CAIXADIARIO (DATA, LANCADO) VALUES (:D, 'N')", {{"D", Hoje.addDays(-1)}});
    IniciaPrincipal();
  }
  void TearDown() override {
    TTesteDeCadastro::TearDown();
    // The clock is shared by the whole program, so it is given back after the base has finished
    // with the window.
    plat::Clock::reset();
  }
  // FALTA starts as the value plus both expenses, 100 + 10 + 5 = 115 for duplicate 1, so the tests
  // can follow it by the change in expenses.
  void duplicata(int cd, const char* num, const char* valor, const QDate& venc, const char* nosso, int situacao,
                 const char* desp, const char* outras, const char* pago = "N") {
    db->execute("INSERT INTO FATURA (CDFATURA, NUMERO, DTMONTAGEM, VALOR, CDCLIENTE) VALUES (:C, :C, :M, :V, 1)",
                {{"C", cd}, {"M", Hoje.addDays(-20)}, {"V", D(valor)}});
    db->execute(
        "INSERT INTO DUPLICATADAFATURA (CDDUPLICATADAFATURA, CDFATURA, NUMDUPLICATA, VALOR, FALTA, DTVENCIMENTO, PAGO,"
        " NOSSONUMERO, CDSITUACAO, DESPCARTORIO, OUTRASDESPAS) VALUES (:C, :C, :N, :V, :F, :D, :P, :NN, :S, :DC, :OD)",
        {{"C", cd},
         {"N", num},
         {"V", D(valor)},
         {"F", D(valor) + D(desp) + D(outras)},
         {"D", venc},
         {"P", pago},
         {"NN", nosso},
         {"S", situacao},
         {"DC", D(desp)},
         {"OD", D(outras)}});
  }
  // Reads the row afresh at each call. cd must be a stored duplicate, because the result is
  // dereferenced directly.
  plat::Record dup(int cd) { return *db->queryOne("SELECT * FROM DUPLICATADAFATURA WHERE CDDUPLICATADAFATURA = :C", {{"C", cd}}); }
  int movimentos() { return int(db->scalar("SELECT COUNT(*) FROM MOVIMENTO").asInt()); }
  void filtro(const QDate& de, const QDate& ate, int situacao) {
    // An invalid QDate empties the field, and situation 0 selects the first entry, which filters
    // by none.
    if (de.isValid()) f->DT_VencInicial->setDate(de); else f->DT_VencInicial->setDate(QDate());
    if (ate.isValid()) f->DT_VencFinal->setDate(ate); else f->DT_VencFinal->setDate(QDate());
    f->Lkp_Situacao->setCurrentIndex(situacao ? f->Lkp_Situacao->findData(situacao) : 0);
  }
  // Opens the change dialog on duplicate `cd` and fills it.
  void altera(int cd, int situacao, const char* desp, const char* outras, const std::function<void()>& depois = {}) {
    // The list must be open and contain cd. A failed ASSERT leaves this helper but not the test
    // that called it.
    ASSERT_TRUE(f->Tb_Duplicatas.Locate("CDDUPLICATADAFATURA", std::vector<plat::Value>{plat::Value(cd)}));
    ModalScript modais;
    // The captures by reference hold because modais ends with this call. depois runs after
    // GravarClick from inside the dialog's script, so it can look at a message just shown.
    modais.then<TFrmAlteraSituacaoDPL>([&](TFrmAlteraSituacaoDPL* d) {
      d->DT_Situacao->setDate(Hoje);
      d->Lkp_NovaSituacao->setCurrentIndex(d->Lkp_NovaSituacao->findData(situacao));
      d->Edit_Cartorarias->setValue(D(desp));
      d->Edit_Outras->setValue(D(outras));
      d->GravarClick();
      if (depois) depois();
    });
    f->AlteracaoSituacaoClick();
  }
};

}  // namespace

TEST_F(RelDuplicatas, SearchCases) {
  abre(true);
  EXPECT_EQ(f->caption(), "Manutenção de Duplicatas");
  EXPECT_FALSE(f->Tb_Duplicatas.Active());
  const QDate ini(2027, 3, 1), fim(2027, 3, 31);
  const struct {
    QDate de, ate;
    int situacao;
    // busca is what LocalizarClick should return: both dates or a situation are enough, while a
    // start date alone or nothing at all is refused.
    bool busca;
    std::vector<int> chaves;
  } casos[] = {{ini, fim, 0, true, {1, 2}},
               {ini, fim, 3, true, {2}},
               {QDate(), QDate(), 1, true, {1, 3}},
               {ini, QDate(), 0, false, {}},
               {QDate(), QDate(), 0, false, {}}};
  for (const auto& c : casos) {
    // Closing the list keeps one case's rows from being taken for the next one's.
    f->Tb_Duplicatas.Close();
    filtro(c.de, c.ate, c.situacao);
    EXPECT_EQ(f->LocalizarClick(), c.busca);
    if (!c.busca) continue;
    std::vector<int> vistos;
    for (f->Tb_Duplicatas.First(); !f->Tb_Duplicatas.Eof(); f->Tb_Duplicatas.Next())
      vistos.push_back(f->Tb_Duplicatas.FieldByName("CDDUPLICATADAFATURA").AsInteger());
    EXPECT_EQ(vistos, c.chaves) << c.situacao;
  }
  EXPECT_EQ(f->AlterarTodasVencida->text(), "Alterar Todas Duplicatas selecionadas para Situação \" VENCIDA\"");
}

TEST_F(RelDuplicatas, BulkOverdueMarksEveryListedDuplicateOnTheOpenDay) {
  abre();
  filtro(QDate(2027, 3, 1), QDate(2027, 3, 31), 0);
  f->LocalizarClick();
  f->Tb_Duplicatas.First();
  {
    ScriptedDialogs caixas;
    caixas.expect(DialogKind::Warning, DialogResult::Yes);
    f->AlterarTodasVencidaClick();
    EXPECT_EQ(caixas.last().text, "Deseja Realmente alterar a situação de todas dupplicatas selecionadas para \"VENCIDO\" ");
  }
  for (int cd : {1, 2}) {
    EXPECT_EQ(dup(cd)["CDSITUACAO"].asInt(), 2);
    // The date written is the open cash day, not the clock's.
    EXPECT_EQ(dup(cd)["DTSITUACAO"].asDate(), Hoje.addDays(-1));
  }
  EXPECT_EQ(dup(3)["CDSITUACAO"].asInt(), 1);
  EXPECT_EQ(f->Tb_Duplicatas.FieldByName("SITUACAO").AsString(), "VENCIDA");
  // No open day: the final due date of the filter.
  db->execute("UPDATE CAIXADIARIO SET LANCADO = 'S'");
  // April lists duplicate 3 alone. It falls due on the 10th, so the 30th found below comes from
  // the end of the filter.
  filtro(QDate(2027, 4, 1), QDate(2027, 4, 30), 0);
  f->LocalizarClick();
  ScriptedDialogs caixas;
  caixas.expect(DialogKind::Warning, DialogResult::Yes);
  f->AlterarTodasVencidaClick();
  EXPECT_EQ(dup(3)["DTSITUACAO"].asDate(), QDate(2027, 4, 30));
}

TEST_F(RelDuplicatas, ExpenseChangesMoveFaltaAndPostTheIncrease) {
  abre();
  filtro(QDate(2027, 3, 1), QDate(2027, 3, 31), 0);
  f->LocalizarClick();
  {
    ScriptedDialogs caixas;
    // D0 10, O0 5 to D1 30, O1 5: FALTA grows by 20, a debit and a credit of 20.
    altera(1, 3, "30", "5");
    EXPECT_EQ(caixas.count(), 0);
  }
  // The expenses go from 15 to 35, so FALTA goes from 115 to 135.
  EXPECT_EQ(dup(1)["FALTA"].asDecimal(), D("135.00"));
  EXPECT_EQ(dup(1)["DESPCARTORIO"].asDecimal(), D("30.00"));
  EXPECT_EQ(dup(1)["CDSITUACAO"].asInt(), 3);
  EXPECT_EQ(dup(1)["DTSITUACAO"].asDate(), Hoje);
  // Descending TIPO puts the debit 'D' before the credit 'C'.
  const auto movs = db->query("SELECT TIPO, NUMCONTA, VALOR, DESCRICAO, DTMOVIMENTO FROM MOVIMENTO ORDER BY TIPO DESC");
  ASSERT_EQ(movs.size(), 2u);
  EXPECT_EQ(movs[0]["TIPO"].asString(), "D");
  EXPECT_EQ(movs[0]["NUMCONTA"].asInt(), 9);
  EXPECT_EQ(movs[0]["VALOR"].asDecimal(), D("20.00"));
  EXPECT_EQ(movs[0]["DESCRICAO"].asString(), "DESP CARTORARIA");
  // The posting is dated by the open cash day, while DTSITUACAO above took the date typed in the
  // dialog.
  EXPECT_EQ(movs[0]["DTMOVIMENTO"].asDate(), Hoje.addDays(-1));
  EXPECT_EQ(movs[1]["TIPO"].asString(), "C");
  EXPECT_TRUE(movs[1]["NUMCONTA"].isNull());
  EXPECT_EQ(f->Tb_Duplicatas.FieldByName("FALTA").AsDecimal(), D("135.00"));
  // The situation alone: FALTA unchanged, no posting of 0.
  altera(1, 2, "30", "5");
  EXPECT_EQ(dup(1)["FALTA"].asDecimal(), D("135.00"));
  EXPECT_EQ(movimentos(), 2);
  // A lower notary expense (a negative one counts as 0): FALTA falls, nothing posted.
  altera(2, 3, "-4", "0");
  // FALTA was 210; dropping the notary expense of 10 leaves 200.
  EXPECT_EQ(dup(2)["FALTA"].asDecimal(), D("200.00"));
  EXPECT_EQ(dup(2)["DESPCARTORIO"].asDecimal(), D("0"));
  EXPECT_EQ(movimentos(), 2);
}

TEST_F(RelDuplicatas, RefusalsStoreNothing) {
  abre();
  filtro(QDate(2027, 3, 1), QDate(2027, 3, 31), 0);
  f->LocalizarClick();
  ASSERT_TRUE(f->Tb_Duplicatas.Locate("CDDUPLICATADAFATURA", std::vector<plat::Value>{plat::Value(1)}));
  {
    ScriptedDialogs caixas;
    caixas.expectInformation();
    ModalScript modais;
    // Nothing is filled in, so the message names both fields.
    modais.then<TFrmAlteraSituacaoDPL>([](TFrmAlteraSituacaoDPL* d) { EXPECT_FALSE(d->GravarClick()); });
    f->AlteracaoSituacaoClick();
    EXPECT_EQ(caixas.last().text, "Campos Vazios! [DATA SITUAÇÃO,SITUAÇAO]");
  }
  // No account carries 'DC': a clear message, nothing stored, the dialog stays.
  db->execute("UPDATE CONTA SET TIPO = NULL");
  {
    ScriptedDialogs caixas;
    caixas.expectError();
    // caixas outlives the call, so the check can read the error from inside the dialog's script.
    altera(1, 3, "50", "5", [&] { EXPECT_TRUE(caixas.last().text.contains("DC")); });
  }
  EXPECT_EQ(dup(1)["FALTA"].asDecimal(), D("115.00"));
  EXPECT_EQ(movimentos(), 0);
  // Another workstation changed the expenses after the list was read.
  db->execute("UPDATE CONTA SET TIPO = 'DC' WHERE NUMCONTA = 9");
  plat::Connection outra = plat::Connection::attach(db.options());
  // OUTRASDESPAS goes from 5 to 7 and FALTA from 115 to 117 together, while the window's list
  // still holds the 5.
  outra.execute("UPDATE DUPLICATADAFATURA SET OUTRASDESPAS = 7, FALTA = FALTA + 2 WHERE CDDUPLICATADAFATURA = 1");
  {
    ScriptedDialogs caixas;
    caixas.expectWarning();
    altera(1, 3, "30", "5");
  }
  // Adding this dialog's increase of 20 to the 115 first read would have put 135 here and lost the
  // other station's 2.
  EXPECT_EQ(dup(1)["FALTA"].asDecimal(), D("117.00"));
  EXPECT_EQ(dup(1)["DESPCARTORIO"].asDecimal(), D("10.00"));
  EXPECT_EQ(movimentos(), 0);
  // After the refusal the list has been read again, so the next attempt starts from 7.
  EXPECT_EQ(f->Tb_Duplicatas.FieldByName("OUTRASDESPAS").AsDecimal(), D("7.00"));
}
