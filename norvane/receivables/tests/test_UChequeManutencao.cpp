// The received-cheque maintenance on a real database: every criterion with and without its input,
// a CPF/CNPJ prefix typed with or without punctuation finding stored values of both forms, the
// cheque dialog inserting cheques at sight and post-dated, refusing an amount of 0 and keeping a
// posted cheque cleared, a save refused by the database keeping what was typed, the situation
// dialog with and without return data, the delete after its question, the printout read back from
// its PDF and the export read back from its sheet.
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <gtest/gtest.h>

#include "norvane/core/U_FabricaFormularios.h"
#include "norvane/core/U_Principal.h"
#include "norvane/receivables/UChequeAltera.h"
#include "norvane/receivables/UChequeAlteraSituacao.h"
#include "norvane/receivables/UChequeManutencao.h"
#include "norvane/receivables/tests/ImpressaoDeTeste.h"
#include "platform/data/Decimal.h"
#include "platform/db/testing/TestDatabase.h"
#include "platform/sys/Clock.h"
#include "platform/ui/DBCheckBox.h"
#include "platform/ui/DBCurrencyEdit.h"
#include "platform/ui/DBDateEdit.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBLookupCombo.h"
#include "platform/ui/testing/ModalScript.h"
#include "platform/ui/testing/ScriptedDialogs.h"

using plat::Decimal;
using plat::DialogKind;
using plat::DialogResult;
using plat::test::ModalScript;
using plat::test::ScriptedDialogs;

namespace {

// The day also appears in expected texts, as 20/05/2024 in the filter description and the
// printout, so changing it means changing those too.
const QDate Hoje(2024, 5, 20);

Decimal D(const char* v) { return Decimal::fromString(v); }

// The four cheques differ in due date, bank, amount, number and CPF/CNPJ form so that a search can
// tell them apart; a cheque added to SetUp can change the expected lists and totals of many tests.
struct ChequeManutencao : ::testing::Test {
  plat::test::TestDatabase db;
  QPointer<TFrmChequeManutencao> f;

  void SetUp() override {
    plat::Clock::set(Hoje, QTime(9, 0));
    db->execute("INSERT INTO BANCO (CDBANCO, DESCRICAO) VALUES (1, 'BRADESCO')");
    db->execute("INSERT INTO BANCO (CDBANCO, DESCRICAO) VALUES (2, 'ITAU')");
    db->execute("UPDATE OR INSERT INTO SITUACAOCHEQUE (CDSITUACAO, DESCRICAO) VALUES (1, 'EM CARTEIRA') MATCHING (CDSITUACAO)");
    db->execute("UPDATE OR INSERT INTO SITUACAOCHEQUE (CDSITUACAO, DESCRICAO) VALUES (2, 'LANCADO') MATCHING (CDSITUACAO)");
    db->execute("UPDATE OR INSERT INTO SITUACAOCHEQUE (CDSITUACAO, DESCRICAO) VALUES (3, 'DEVOLVIDO') MATCHING (CDSITUACAO)");
    // This customer is linked to cheque 1 and is the one chosen in the dialog test, where the CPF
    // must arrive with the punctuation stored here.
    db->execute("INSERT INTO CLIENTE (CDCLIENTE, NOME, CPF_CNPJ) VALUES (7, 'MARIA SILVA', '529.982.247-25')");
    //       key bank  number   value    due                 received            cpf emitente        cpf portador
    cheque(1, 1, "1001", "100.00", Hoje, Hoje.addDays(-3), "123.456.789-09", nullptr, "N", 1, nullptr, 7);
    // Cheque 2 is already cleared yet due today, which shows that opening the window doesn't
    // filter on clearing. Its bearer's CPF has the same digits as the drawer's CPF of cheque 1,
    // but without punctuation.
    cheque(2, 2, "1002", "50.00", Hoje, Hoje.addDays(-2), nullptr, "12345678909", "S", 1, "11");
    cheque(3, 1, "2001", "25.50", Hoje.addDays(5), Hoje, "98765432100", nullptr, "N", 3, "12");
    cheque(4, 2, "3001", "10.00", Hoje.addDays(-30), Hoje.addDays(-40), "11.222.333/0001-81", nullptr, "N", 2);
  }
  // The window uses the fixture's connection, so it is deleted here, before db is destroyed; the
  // clock is reset because it outlives the test.
  void TearDown() override {
    if (f) delete f.data();
    QApplication::processEvents();
    plat::Clock::reset();
  }
  // AVISTA is stored as 'N', which matters when a cheque is saved again: its cleared flag is then
  // worked out from that box unless the cheque was posted.
  void cheque(int cd, int banco, const char* numero, const char* valor, const QDate& venc, const QDate& rec,
              const char* cpfEmit, const char* cpfPort, const char* compensado, int situacao,
              const char* alinea = nullptr, int cliente = 0) {
    // A nullptr becomes a database NULL rather than an empty text, so "no CPF" and "no alínea" are
    // stored as missing values.
    auto opt = [](const char* t) { return t ? plat::Value(t) : plat::Value(); };
    db->execute(
        "INSERT INTO CHEQUE (CDCHEQUE, CDBANCO, AGENCIA, CONTA, NUMERO, EMITENTE, CPFCNPJEMITENTE, PORTADOR,"
        " CPFCNPJPORTADOR, VALOR, DATARECEBIMENTO, DATAVENCIMENTO, AVISTA, COMPENSADO, CDSITUACAO, ALINEA, CDCLIENTE)"
        " VALUES (:C, :B, '0001', '5555', :N, 'EMITENTE', :CE, 'PORTADOR', :CP, :V, :R, :D, 'N', :K, :S, :A, :CL)",
        {{"C", cd}, {"B", banco}, {"N", numero}, {"CE", opt(cpfEmit)}, {"CP", opt(cpfPort)}, {"V", D(valor)},
         {"R", rec}, {"D", venc}, {"K", compensado}, {"S", situacao}, {"A", opt(alinea)},
         {"CL", cliente ? plat::Value(cliente) : plat::Value()}});
  }
  void abre() {
    f = new TFrmChequeManutencao(&db.connection());
    f->show();
    QApplication::processEvents();
  }
  // Returns the numbers in list order. The walk leaves the cursor at the end, so a test that needs
  // a current cheque must call Locate afterwards.
  QStringList numeros() {
    QStringList n;
    for (f->Tb_cheque.First(); !f->Tb_cheque.Eof(); f->Tb_cheque.Next())
      n << f->Tb_cheque.FieldByName("NUMERO").AsString();
    return n;
  }
  // The column name becomes part of the SQL text, since a parameter can't stand for a name; the
  // cheque's key goes in as a parameter.
  QString coluna(int cd, const char* c) {
    return db->scalar(("SELECT " + std::string(c) + " FROM CHEQUE WHERE CDCHEQUE = :C").c_str(), {{"C", cd}}).asString();
  }
  // A text missing from the combo gives index -1, which clears the selection, and the search would
  // then stop at its empty-input message.
  void escolhe(QComboBox* c, const QString& texto) { c->setCurrentIndex(c->findText(texto)); }
};

}  // namespace

// The criteria are plain text built without a connection, so this test needs neither the fixture
// nor a window.
TEST(ChequeManutencaoCriterios, EachCriterionHasItsConditionOrderAndMessage) {
  EXPECT_EQ(CriterioCheque(ccDataVencimento).Condicao, "C.DATAVENCIMENTO BETWEEN :PDTINICIAL AND :PDTFINAL");
  // An empty order means the rows may come in any sequence; tests that compare such lists have to
  // sort them first.
  EXPECT_EQ(CriterioCheque(ccNumero).Ordem, "");
  EXPECT_EQ(CriterioCheque(ccCliente).Ordem, "C.EMITENTE");
  EXPECT_EQ(CriterioCheque(ccAlinea).Separador, " :  = ");
  EXPECT_EQ(CriterioCheque(ccBanco).Separador, " : =  ");
  // The digits of both stored CPF/CNPJ columns, compared from their start, through the indexes.
  EXPECT_TRUE(CriterioCheque(ccCPF).Condicao.contains(
      "REPLACE(REPLACE(REPLACE(C.CPFCNPJEMITENTE, '.', ''), '-', ''), '/', '') STARTING WITH :PVALOR"));
  // One condition serves both documents: once '.', '-' and '/' are removed, '11.222.333/0001-81'
  // becomes 11222333000181 and can be compared by its leading digits.
  EXPECT_EQ(CriterioCheque(ccCNPJ).Condicao, CriterioCheque(ccCPF).Condicao);
  EXPECT_TRUE(SqlListaCheques(ccValor).endsWith("WHERE C.VALOR = :PVALOR"));
  // The total has its own query, which must carry the same condition as the list or the label
  // would disagree with the rows shown.
  EXPECT_EQ(SqlTotalCheques(ccSituacao), "SELECT SUM(C.VALOR) AS TOTAL FROM CHEQUE C WHERE C.CDSITUACAO = :PVALOR");
}

TEST_F(ChequeManutencao, OpeningListsTheChequesDueTodayClearedOrNot) {
  abre();
  // Cheques 3 and 4 fall due 5 days later and 30 days earlier and stay out, leaving 100.00 + 50.00
  // = 150.00.
  EXPECT_EQ(numeros(), (QStringList{"1001", "1002"}));
  EXPECT_EQ(f->Lb_Total->text(), "R$ 150,00");
  // This text is shared state describing the last search; the printout shows it as well.
  EXPECT_EQ(DescricaoFiltroCheque, "DATA VENCIMENTO :  =  20/05/2024 A 20/05/2024");
}

TEST_F(ChequeManutencao, AnEmptyInputGivesItsMessageAndLeavesTheListClosed) {
  abre();
  // Opening the window has already filled in and run a search, so the inputs must be emptied
  // before the messages can be provoked.
  f->LimpaEntradas();
  const struct {
    int criterio;
    const char* mensagem;
  } casos[] = {{ccAlinea, "Digite a Alínea do Cheque!"},  {ccBanco, "Digite o Banco!"},
               {ccCPF, "Digite o CPF! "},                {ccCNPJ, "Digite o CNPJ !"},
               {ccCliente, "Escolha o Cliente!"},        {ccDataVencimento, "Digite a data de Vencimento!"},
               {ccDataRecebimento, "Digite a data de Recebimento!"}, {ccNumero, "Digite o Número do Cheque!"},
               {ccSituacao, "Digite a Situação!"},       {ccValor, "Digite o Valor!"}};
  // A new script per case keeps last() tied to the criterion under test.
  for (const auto& c : casos) {
    ScriptedDialogs caixas;
    caixas.expectInformation();
    f->EscolheCriterio(c.criterio);
    EXPECT_FALSE(f->LocalizarClick());
    EXPECT_EQ(caixas.last().text, QString::fromUtf8(c.mensagem));
    // The earlier result is closed, so old rows can't be taken for the answer to the refused
    // search.
    EXPECT_FALSE(f->Tb_cheque.Active());
  }
  // One date of two is not enough.
  ScriptedDialogs caixas;
  caixas.expectInformation();
  f->EscolheCriterio(ccDataRecebimento);
  // The final date is still empty from LimpaEntradas, so the period is half filled.
  f->DT_Inicial->setDate(Hoje);
  EXPECT_FALSE(f->LocalizarClick());
}

TEST_F(ChequeManutencao, EveryCriterionFindsItsCheques) {
  abre();
  struct Caso {
    int criterio;
    // Fills just the input its criterion reads; it runs after LimpaEntradas and EscolheCriterio,
    // so it must not rely on the previous case.
    std::function<void()> preenche;
    QStringList achados;
    const char* total;
  };
  // Results follow from the rows in SetUp: ITAU has cheques 2 and 4, 50.00 + 10.00 = 60.00, and
  // the number "100" is a prefix that finds 1001 and 1002 but not 2001 or 3001.
  const std::vector<Caso> casos = {
      {ccAlinea, [&] { f->Edit_Texto->setText("12"); }, {"2001"}, "R$ 25,50"},
      {ccBanco, [&] { escolhe(f->Cmb_Banco, "ITAU"); }, {"3001", "1002"}, "R$ 60,00"},
      {ccCliente, [&] { escolhe(f->Cmb_Cliente, "MARIA SILVA"); }, {"1001"}, "R$ 100,00"},
      {ccDataRecebimento,
       [&] {
         // Cheque 1 was received on the first day of this period and cheque 2 on the last, so both
         // ends must count as inside.
         f->DT_Inicial->setDate(Hoje.addDays(-3));
         f->DT_Final->setDate(Hoje.addDays(-2));
       },
       {"1001", "1002"},
       "R$ 150,00"},
      {ccNumero, [&] { f->Edit_Texto->setText("100"); }, {"1001", "1002"}, "R$ 150,00"},
      {ccSituacao, [&] { escolhe(f->Cmb_Situacao, "DEVOLVIDO"); }, {"2001"}, "R$ 25,50"},
      {ccValor, [&] { f->Edit_Valor->setValue(D("10.00")); }, {"3001"}, "R$ 10,00"},
      {ccCNPJ, [&] { f->Edit_Cnpj->setText("11222333"); }, {"3001"}, "R$ 10,00"},
  };
  for (const Caso& c : casos) {
    f->LimpaEntradas();
    f->EscolheCriterio(c.criterio);
    c.preenche();
    ASSERT_TRUE(f->LocalizarClick()) << c.criterio;
    QStringList achados = numeros();
    // The rows are sorted where the criterion sets no order. Where it does, they are compared as
    // they come, so the order is tested too.
    if (CriterioCheque(c.criterio).Ordem.isEmpty()) achados.sort();
    QStringList esperados = c.achados;
    if (CriterioCheque(c.criterio).Ordem.isEmpty()) esperados.sort();
    EXPECT_EQ(achados, esperados) << c.criterio;
    EXPECT_EQ(f->Lb_Total->text(), c.total) << c.criterio;
  }
  // The description comes from the last case in the table, so a case added after the CNPJ one
  // changes this expectation.
  EXPECT_EQ(DescricaoFiltroCheque, "CNPJ : INICIADO POR:  11222333");
}

TEST_F(ChequeManutencao, ACpfPrefixFindsStoredValuesWithAndWithoutPunctuation) {
  abre();
  // Prefixes of 3, 6 and 10 digits, all short of the full 11, so an exact comparison could not
  // find either cheque.
  for (const char* digitado : {"123", "123456", "1234567890"}) {
    f->LimpaEntradas();
    f->EscolheCriterio(ccCPF);
    f->Edit_Cpf->setText(digitado);
    ASSERT_TRUE(f->LocalizarClick());
    // Cheque 1 stores the drawer's CPF with its mask, cheque 2 the bearer's without.
    EXPECT_EQ(numeros(), (QStringList{"1001", "1002"})) << digitado;
    EXPECT_EQ(f->Lb_Total->text(), "R$ 150,00");
  }
  // Values stay as typed.
  EXPECT_EQ(coluna(1, "CPFCNPJEMITENTE"), "123.456.789-09");
}

TEST_F(ChequeManutencao, TitleClicksSortTheListLookupColumnsByTheirKey) {
  abre();
  f->LimpaEntradas();
  f->EscolheCriterio(ccDataVencimento);
  // The range from 60 days back to 60 days ahead takes in all four due dates, from -30 to +5 days.
  f->DT_Inicial->setDate(Hoje.addDays(-60));
  f->DT_Final->setDate(Hoje.addDays(60));
  ASSERT_TRUE(f->LocalizarClick());
  // Ascending by amount: 10.00, 25.50, 50.00, 100.00.
  f->OrdenaPorTitulo("VALOR");
  EXPECT_EQ(numeros(), (QStringList{"3001", "2001", "1002", "1001"}));
  // The column shows the bank's name, but the sort uses the key behind it, CDBANCO.
  f->OrdenaPorTitulo("BANCO");
  // Two cheques share each bank, and their order within it is not defined by this sort, so the
  // keys are compared instead of the cheque numbers.
  QList<int> bancos;
  for (f->Tb_cheque.First(); !f->Tb_cheque.Eof(); f->Tb_cheque.Next())
    bancos << f->Tb_cheque.FieldByName("CDBANCO").AsInteger();
  EXPECT_EQ(bancos, (QList<int>{1, 1, 2, 2}));
}

TEST_F(ChequeManutencao, InsertingChequesAtSightAndPostDated) {
  abre();
  ModalScript modais;
  modais.then<TFrmChequeAltera>([&](TFrmChequeAltera* d) {
    EXPECT_EQ(d->caption(), QStringLiteral("INSERÇÃO DE NOVO CHEQUE "));
    // Another cheque can't be started while the present one is unsaved; the button is enabled
    // again after a successful save.
    EXPECT_FALSE(d->BT_INSERIR->isEnabled());
    plat::ClientDataSet& q = d->Q_Cheque;
    // The new record has its key before it is saved, and the second insertion must get a higher
    // one.
    const int primeiro = q.FieldByName("CDCHEQUE").AsInteger();
    EXPECT_GT(primeiro, 0);
    // At sight: the due date follows the receipt date.
    q.FieldByName("EMITENTE").SetAsString("JOAO");
    q.FieldByName("CDBANCO").SetAsInteger(1);
    q.FieldByName("AGENCIA").SetAsString("0002");
    q.FieldByName("CONTA").SetAsString("777");
    q.FieldByName("NUMERO").SetAsString("9001");
    {
      // An amount of 0 is refused.
      ScriptedDialogs caixas;
      caixas.expectError();
      // VALOR has not been filled yet while the fields above have, so the amount is what stops the
      // save. The record stays open for the next attempt.
      EXPECT_FALSE(d->GravarClick());
      EXPECT_EQ(caixas.last().text, MensagemChequeCamposVazios);
    }
    q.FieldByName("VALOR").SetValue(D("80.00"));
    q.FieldByName("DATARECEBIMENTO").SetValue(Hoje.addDays(-1));
    // Called after the receipt date is set because it takes the due date from it: both become the
    // day before Hoje, and the due date is locked.
    d->AplicaAVista();
    EXPECT_EQ(q.FieldByName("DATAVENCIMENTO").AsDate(), Hoje.addDays(-1));
    EXPECT_FALSE(d->DT_Vencimento->isEnabled());
    EXPECT_TRUE(d->GravarClick());
    EXPECT_TRUE(d->BT_INSERIR->isEnabled());
    // Inserting keeps the dialog open after a save, which lets InserirClick start the next cheque
    // in the same window.
    EXPECT_TRUE(d->isVisible());
    // Post-dated: "A VISTA" unticked before saving.
    d->InserirClick();
    EXPECT_GT(q.FieldByName("CDCHEQUE").AsInteger(), primeiro);
    q.FieldByName("EMITENTE").SetAsString("PEDRO");
    q.FieldByName("CDBANCO").SetAsInteger(2);
    q.FieldByName("AGENCIA").SetAsString("0003");
    q.FieldByName("CONTA").SetAsString("888");
    q.FieldByName("NUMERO").SetAsString("9002");
    q.FieldByName("VALOR").SetValue(D("40.00"));
    q.FieldByName("AVISTA").SetAsString("N");
    // AVISTA was changed through the field, so the rule is applied by a direct call. It unlocks
    // the due date, which is set afterwards.
    d->AplicaAVista();
    EXPECT_TRUE(d->DT_Vencimento->isEnabled());
    q.FieldByName("DATAVENCIMENTO").SetValue(Hoje.addDays(30));
    EXPECT_TRUE(d->GravarClick());
  });
  f->InsereChequeClick();
  EXPECT_EQ(modais.pending(), 0);
  // Both new numbers start with 900, which no cheque of SetUp does; the order puts 9001, the one
  // at sight, first.
  const auto linhas = db->query(
      "SELECT NUMERO, AVISTA, COMPENSADO, CDSITUACAO, DATAVENCIMENTO, DATARECEBIMENTO FROM CHEQUE WHERE NUMERO"
      " STARTING WITH '900' ORDER BY NUMERO");
  ASSERT_EQ(linhas.size(), 2u);
  // At sight is stored as already cleared, post-dated as not cleared; both paths go through the
  // same GravarClick.
  EXPECT_EQ(linhas[0]["COMPENSADO"].asString(), "S");
  EXPECT_EQ(linhas[0]["CDSITUACAO"].asInt(), 1);
  EXPECT_EQ(linhas[0]["DATAVENCIMENTO"].asDate(), Hoje.addDays(-1));
  EXPECT_EQ(linhas[1]["AVISTA"].asString(), "N");
  EXPECT_EQ(linhas[1]["COMPENSADO"].asString(), "N");
  EXPECT_EQ(linhas[1]["DATAVENCIMENTO"].asDate(), Hoje.addDays(30));
}

TEST_F(ChequeManutencao, APostedChequeStaysClearedWhenItsDataIsCorrected) {
  // Cheque 4 now has a clearing date besides situation 2, while cheque 2 gets the 'S' alone. The
  // difference decides what the save may do to the flag.
  db->execute("UPDATE CHEQUE SET DTCOMPENSADO = :D WHERE CDCHEQUE = 4", {{"D", Hoje.addDays(-1)}});
  db->execute("UPDATE CHEQUE SET COMPENSADO = 'S' WHERE CDCHEQUE IN (2, 4)");
  abre();
  for (int cd : {4, 2}) {
    // 4 is posted by its clearing date and situation 2; 2 was cleared at the till: both stay 'S'
    // only when posted. Cheque 2 (situation 1, no clearing date) follows its box.
    f->LimpaEntradas();
    f->EscolheCriterio(ccValor);
    // Each amount belongs to one cheque, so the search leaves the wanted one as the current row
    // for AlteraChequeClick.
    f->Edit_Valor->setValue(cd == 4 ? D("10.00") : D("50.00"));
    ASSERT_TRUE(f->LocalizarClick());
    ModalScript modais;
    modais.then<TFrmChequeAltera>([&](TFrmChequeAltera* d) {
      EXPECT_EQ(d->caption(), QStringLiteral(" ALTERAÇÃO DOS DADOS DO CHEQUE "));
      EXPECT_TRUE(d->BT_INSERIR->isHidden());
      d->Q_Cheque.FieldByName("EMITENTE").SetAsString("NOME CORRIGIDO");
      EXPECT_TRUE(d->GravarClick());
    });
    f->AlteraChequeClick();
  }
  EXPECT_EQ(coluna(4, "COMPENSADO"), "S");
  EXPECT_EQ(coluna(4, "EMITENTE"), "NOME CORRIGIDO");
  // With no sign of posting, the flag is worked out again from AVISTA, which is 'N' for this
  // cheque.
  EXPECT_EQ(coluna(2, "COMPENSADO"), "N");
}

TEST_F(ChequeManutencao, ASaveRefusedByTheDatabaseKeepsWhatWasTyped) {
  abre();
  ModalScript modais;
  modais.then<TFrmChequeAltera>([&](TFrmChequeAltera* d) {
    // Another workstation corrects the same cheque meanwhile.
    db->execute("UPDATE CHEQUE SET EMITENTE = 'OUTRA ESTACAO', OBSERVACAO = 'X' WHERE CDCHEQUE = 1");
    d->Q_Cheque.FieldByName("EMITENTE").SetAsString("DIGITADO");
    {
      ScriptedDialogs caixas;
      caixas.expectWarning();
      EXPECT_FALSE(d->GravarClick());
    }
    // The refused save leaves the record in edit with the typed name, while OBSERVACAO, which was
    // not typed here, takes the other workstation's value. The next save therefore doesn't undo
    // that 'X'.
    EXPECT_EQ(d->Q_Cheque.State(), plat::DataSetState::Edit);
    EXPECT_EQ(d->Q_Cheque.FieldByName("EMITENTE").AsString(), "DIGITADO");
    EXPECT_EQ(d->Q_Cheque.FieldByName("OBSERVACAO").AsString(), "X");
    // A name outside Latin-1 is refused by the database: nothing stored, the entry kept.
    d->Q_Cheque.FieldByName("EMITENTE").SetAsString(QString::fromUtf8("NOME \u4e2d"));
    {
      ScriptedDialogs caixas;
      caixas.expectWarning();
      EXPECT_FALSE(d->GravarClick());
    }
    EXPECT_EQ(d->Q_Cheque.FieldByName("EMITENTE").AsString(), QString::fromUtf8("NOME \u4e2d"));
    d->Q_Cheque.FieldByName("EMITENTE").SetAsString("DIGITADO");
    // Succeeds without reopening the dialog, because the record was brought up to date after the
    // first refusal.
    EXPECT_TRUE(d->GravarClick());
  });
  f->AlteraChequeClick();
  // The typed name replaces the other workstation's, and the observation written there is kept.
  EXPECT_EQ(coluna(1, "EMITENTE"), "DIGITADO");
  EXPECT_EQ(coluna(1, "OBSERVACAO"), "X");
}

TEST_F(ChequeManutencao, ChoosingACustomerFillsTheNameAndCpfAndAWrongCpfIsRefused) {
  abre();
  ModalScript modais;
  modais.then<TFrmChequeAltera>([&](TFrmChequeAltera* d) {
    // Choosing the customer copies the name and CPF into the cheque's own fields.
    d->EscolheClientePortador(d->Cmb_ClientePortador->findText("MARIA SILVA"));
    EXPECT_EQ(d->Q_Cheque.FieldByName("PORTADOR").AsString(), "MARIA SILVA");
    EXPECT_EQ(d->Q_Cheque.FieldByName("CPFCNPJPORTADOR").AsString(), "529.982.247-25");
    d->Q_Cheque.FieldByName("PORTADOR").SetAsString("OUTRO NOME");
    // Leaving the name field with a name other than the customer's clears the CPF, so one person's
    // document isn't stored beside another's name.
    d->SaiDoNomePortador();
    EXPECT_TRUE(d->Q_Cheque.FieldByName("CPFCNPJPORTADOR").IsNull());
    // The customer's CPF ends in 25; changing the last digit to 6 makes the second check digit
    // wrong.
    d->Q_Cheque.FieldByName("CPFCNPJEMITENTE").SetAsString("52998224726");
    ScriptedDialogs caixas;
    caixas.expectError();
    EXPECT_FALSE(d->GravarClick());
    EXPECT_EQ(caixas.last().text, QStringLiteral("CPF inválido!"));
    // Drops the pending edit; otherwise closing the dialog would ask about unsaved changes, a
    // question this script doesn't expect.
    d->Q_Cheque.Cancel();
  });
  f->AlteraChequeClick();
  EXPECT_EQ(coluna(1, "CPFCNPJEMITENTE"), "123.456.789-09");
}

TEST_F(ChequeManutencao, TheSituationDialogWithAndWithoutReturnData) {
  abre();
  // The situation dialog works on the current cheque, so the row is located before it is opened.
  ASSERT_TRUE(f->Tb_cheque.Locate("CDCHEQUE", 1));
  ModalScript modais;
  modais.then<TFRMChequeAlteraSituacao>([&](TFRMChequeAlteraSituacao* d) {
    {
      ScriptedDialogs caixas;
      caixas.expectInformation();
      EXPECT_FALSE(d->GravarClick());
      EXPECT_EQ(caixas.last().text, "Campos Vazios!");
    }
    d->Cmb_NovaSituacao->setCurrentIndex(d->Cmb_NovaSituacao->findText("DEVOLVIDO"));
    // Three characters are typed and two are stored: "112" ends up as "11".
    d->Edit_Alinea->setText("112");
    d->DT_Devolucao->setDate(Hoje.addDays(-1));
    EXPECT_TRUE(d->GravarClick());
  });
  f->AlteraSituacaoClick();
  EXPECT_EQ(coluna(1, "CDSITUACAO"), "3");
  EXPECT_EQ(coluna(1, "ALINEA"), "11");
  EXPECT_EQ(db->scalar("SELECT DTDEVOLUCAO FROM CHEQUE WHERE CDCHEQUE = 1").asDate(), Hoje.addDays(-1));
  // Only the situation: the stored alínea and date stay.
  ASSERT_TRUE(f->Tb_cheque.Locate("CDCHEQUE", 1));
  modais.then<TFRMChequeAlteraSituacao>([&](TFRMChequeAlteraSituacao* d) {
    d->Cmb_NovaSituacao->setCurrentIndex(d->Cmb_NovaSituacao->findText("EM CARTEIRA"));
    // The alínea typed here is ignored because the chosen situation is not a return; the earlier
    // "11" must survive.
    d->Edit_Alinea->setText("99");
    EXPECT_TRUE(d->GravarClick());
  });
  f->AlteraSituacaoClick();
  EXPECT_EQ(coluna(1, "CDSITUACAO"), "1");
  EXPECT_EQ(coluna(1, "ALINEA"), "11");
  // Without a current cheque nothing opens.
  f->Tb_cheque.Close();
  f->AlteraSituacaoClick();
  EXPECT_EQ(modais.pending(), 0);
}

TEST_F(ChequeManutencao, DeleteAsksFirstAndEmptyListsRefusePrintAndExport) {
  abre();
  ASSERT_TRUE(f->Tb_cheque.Locate("CDCHEQUE", 2));
  {
    ScriptedDialogs caixas;
    // Answering No must leave the row in the table; the next lookup reads it back.
    caixas.expect(DialogKind::Confirmation, DialogResult::No);
    f->ApagarChequeClick();
  }
  EXPECT_EQ(coluna(2, "NUMERO"), "1002");
  {
    ScriptedDialogs caixas;
    caixas.expect(DialogKind::Confirmation, DialogResult::Yes);
    // Located again so that the delete surely acts on cheque 2.
    ASSERT_TRUE(f->Tb_cheque.Locate("CDCHEQUE", 2));
    f->ApagarChequeClick();
    EXPECT_EQ(caixas.shown().front().text, "Deseja realmente apagar este cheque ?");
  }
  EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM CHEQUE WHERE CDCHEQUE = 2").asInt(), 0);
  // The list is read again after the delete, leaving the other cheque due today.
  EXPECT_EQ(numeros(), (QStringList{"1001"}));
  f->Edit_Texto->clear();
  f->EscolheCriterio(ccNumero);
  f->Edit_Texto->setText("77");
  // Finding nothing still counts as a search carried out: LocalizarClick returns true with an
  // empty list.
  ASSERT_TRUE(f->LocalizarClick());
  // Sets the menu items from the present list; with no rows, deleting is disabled while changing
  // the situation stays enabled.
  f->AtualizaMenu();
  EXPECT_FALSE(f->ApagarCheque->isEnabled());
  EXPECT_TRUE(f->AlteraSituacao->isEnabled());
  ScriptedDialogs caixas;
  // Two messages are expected in this order, one for the print and one for the export; shown()
  // keeps both.
  caixas.expectInformation().expectInformation();
  f->ImprimirClick();
  f->ExportarClick();
  EXPECT_EQ(caixas.shown()[0].text, QStringLiteral("Dados Não Encontrados, Impossível Imprimir! "));
  EXPECT_EQ(caixas.shown()[1].text, QStringLiteral("Não existem itens para exportar!"));
}

TEST_F(ChequeManutencao, PrintAndExportOfTheList) {
  // A known company name makes the report's heading recognisable in the text taken from the PDF.
  db->execute("UPDATE EMPRESA SET RAZAOSOCIAL = 'LOJA MODELO LTDA'");
  abre();
  // Must exist before ImprimirClick, as it collects the documents that would be shown in the
  // viewer.
  impressao_teste::VisualizadorDeTeste visor;
  f->ImprimirClick();
  ASSERT_EQ(visor.Mostrados.size(), 1u);
  EXPECT_TRUE(ListaChequesImpressa);
  const QString texto = impressao_teste::LinhasDoPdf(visor.Mostrados[0].Documento).join('\n');
  EXPECT_TRUE(texto.contains(QStringLiteral("RELATÓRIO DE CHEQUES")));
  EXPECT_TRUE(texto.contains("LOJA MODELO LTDA"));
  // The filter text has double spaces around its separator; the lines read back from the PDF have
  // single ones.
  EXPECT_TRUE(texto.contains("DATA VENCIMENTO : = 20/05/2024 A 20/05/2024"));
  EXPECT_TRUE(texto.contains("1001"));
  EXPECT_TRUE(texto.contains("BRADESCO"));
  EXPECT_TRUE(texto.contains("TOTAL CHEQUES"));
  EXPECT_TRUE(texto.contains("R$ 150,00"));
  // After a print, activating the window no longer resets the search.
  f->LimpaEntradas();
  f->EscolheCriterio(ccNumero);
  f->Edit_Texto->setText("2001");
  ASSERT_TRUE(f->LocalizarClick());
  // Taking the activation away and giving it back runs the window's activation handling again. A
  // reset would bring back the cheques due today, 1001 and 1002, instead of 2001.
  QApplication::setActiveWindow(nullptr);
  f->activateWindow();
  QApplication::processEvents();
  EXPECT_EQ(numeros(), (QStringList{"2001"}));

  const std::filesystem::path pasta = plat::test::makeTempFolder("norvane-xlsx");
  const QString arquivo = QString::fromStdString((pasta / "cheques.xlsx").string());
  ASSERT_TRUE(f->GravaExportacao(arquivo));
  QProcess unzip;
  // An xlsx file is a zip archive whose text cells are usually kept in sharedStrings.xml. The -p
  // option writes that part to standard output, so the test needs the unzip program on the
  // machine.
  unzip.start("unzip", {"-p", arquivo, "xl/sharedStrings.xml"});
  unzip.waitForFinished(30000);
  const QString textos = QString::fromUtf8(unzip.readAllStandardOutput());
  for (const char* t : {"Manutenção de Cheques", "Nº CHEQUE : INICIADO POR:  2001", "Custo Total: R$ 25,50", "DT VENC",
                        "TIPO SAIDA", "2001", "BRADESCO", "DEVOLVIDO"})
    EXPECT_TRUE(textos.contains(QString::fromUtf8(t))) << t;
  // The key column is internal to the list and must not appear as a heading in the sheet.
  EXPECT_FALSE(textos.contains("CDCHEQUE"));
  std::filesystem::remove_all(pasta);
}

TEST(ChequeManutencaoMenu, TheMenuOpensEveryChequeAndCashWindow) {
  plat::test::TestDatabase db;
  // Declared after db and therefore destroyed before it, so the main window doesn't outlive the
  // database.
  auto principal = std::make_unique<TFrmPrincipal>();
  principal->DB_Norvane = plat::Connection::attach(db.options());
  // Pairs a menu item's name with the window class it must open. Both are looked up as text, so
  // the spelling must match the menu exactly, odd forms included.
  const struct {
    const char* item;
    const char* classe;
  } itens[] = {{"Cadastro_Tipo_Saida_Cheque", "TFrmChequeTipoSaida"},
               {"Movimentacao_Finan_Lcto_Caixa_Geral_Recurso", "TFrmCaixaGeralRecurso"},
               {"Movimentacao_Financeira_Manut_Cheq_Recebidos", "TFrmChequeManutencao"},
               {"Movimentacao_Fincanceira_Emissao_de_Cheques", "TFrmEmissaoCheques"},
               {"Movimentacao_Fincanceira_Cheques_a_Lancar", "TFrmChequeLancamento"},
               {"Movimentacao_Fincanceira_Cartoes_Lancar", "TFrmCartaoLancamento"},
               {"Impressao_de_Recibo", "TFrmReciboGeral"},
               {"Relatorio_Financeiro_Contas_a_Receber_Cheques", "TFrmContasReceberCheques"},
               {"Relatorio_Financeiro_Contas_a_Receber_Cartoes", "TFrmContasReceberCartao"}};
  for (const auto& i : itens) {
    // An ASSERT, so that an unregistered class ends the test here with its name.
    ASSERT_TRUE(FormularioDisponivel(i.classe)) << i.classe;
    ScriptedDialogs caixas;
    // The cheque maintenance searches the cheques due today when it is activated; none is due.
    principal->ExecutaMenu(i.item);
    QApplication::processEvents();
    QWidget* janela = Formulario(i.classe);
    ASSERT_NE(janela, nullptr) << i.item;
    EXPECT_EQ(QString::fromLatin1(janela->metaObject()->className()), QString::fromLatin1(i.classe));
    // The window is destroyed before the next item is run, so Formulario can't return one left
    // from an earlier pass.
    delete janela;
    QApplication::processEvents();
  }
  principal->DB_Norvane.close();
}

TEST_F(ChequeManutencao, ClosingTheChequeDialogWithAPendingChangeAsksFirst) {
  abre();
  ModalScript modais;
  modais.then<TFrmChequeAltera>([&](TFrmChequeAltera* d) {
    d->Q_Cheque.FieldByName("EMITENTE").SetAsString("NAO GRAVAR");
    {
      ScriptedDialogs caixas;
      caixas.expect(DialogKind::Confirmation, DialogResult::No);
      // Answering No refuses the close, so the dialog stays visible with the change still pending
      // for the second attempt.
      d->close();
      EXPECT_EQ(caixas.last().text, QStringLiteral("Os dados estão sendo alterados no momento !") + QChar(13) +
                                        QStringLiteral("Deseja realmente CANCELAR AS ALTERAÇÕES feitas ?"));
    }
    EXPECT_TRUE(d->isVisible());
    ScriptedDialogs caixas;
    // Answering Yes discards the change and lets the dialog close, which ends AlteraChequeClick.
    caixas.expect(DialogKind::Confirmation, DialogResult::Yes);
    d->close();
  });
  f->AlteraChequeClick();
  EXPECT_EQ(modais.pending(), 0);
  // "EMITENTE" is also the drawer's name that the helper stores in every cheque, so this shows the
  // original value was kept.
  EXPECT_EQ(coluna(1, "EMITENTE"), "EMITENTE");
}
