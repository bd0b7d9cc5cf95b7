// The cash day on a real database: the open-day rule every money form applies (the date, the
// refusal texts), opening a day from an empty table, the refusals of a second open day and of a
// date that has a row, also when two workstations open at once; and the cash-day window: its list
// and grid, the date and the button, the provisional totals and pop-up items of the day-closing,
// the "BANCOS" heights, Esc, and the menu opening it.
#include <QApplication>
#include <QCalendarWidget>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>
#include <thread>

#include "norvane/core/tests/TeclasDeTeste.h"
#include "norvane/core/U_FabricaFormularios.h"
#include "norvane/core/U_Principal.h"
#include "norvane/receivables/UAbreCaixa.h"
#include "norvane/receivables/U_CaixaDiario.h"
#include "platform/data/Decimal.h"
#include "platform/db/Transaction.h"
#include "platform/db/testing/TestDatabase.h"
#include "platform/sys/Clock.h"
#include "platform/ui/DBDateEdit.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Panel.h"
#include "platform/ui/testing/ModalScript.h"
#include "platform/ui/testing/ScriptedDialogs.h"

using plat::DialogKind;
using plat::test::ScriptedDialogs;

namespace {

// Expected literals such as "20052024" and " BANCOS [20/05/2024] »»" spell this same day, so they
// must change together with it.
const QDate Hoje(2024, 5, 20);

// Each test gets its own database. The window is held by QPointer because closing it can free it,
// as Esc does, and the fixture must then not delete it again.
struct AbreCaixa : ::testing::Test {
  plat::test::TestDatabase db;
  QPointer<TFrmAbreCaixa> f;

  void SetUp() override { plat::Clock::set(Hoje, QTime(9, 0)); }
  void TearDown() override {
    // The window works on the connection owned by db, so it goes here, while db still exists.
    if (f) delete f.data();
    // The hooks are shared by the whole program, and tests fill them with lambdas that capture
    // their own local variables by reference. Left in place, they would reach the next test
    // pointing at variables that are gone.
    ServicosCaixa() = {};
    plat::Clock::reset();
  }
  // Writes the row directly instead of through IniciaCaixa, so a test can also lay down closed
  // days ("S"). "N" marks the open day.
  void dia(const QDate& data, const char* lancado) {
    db->execute("INSERT INTO CAIXADIARIO (DATA, LANCADO) VALUES (:D, :L)", {{"D", data}, {"L", lancado}});
  }
  // The list is loaded on opening, so rows that a test wants in it at once are inserted before
  // this call. Processing the events lets the show and focus events arrive before anything is
  // checked.
  void abre() {
    f = new TFrmAbreCaixa(&db.connection());
    f->show();
    QApplication::processEvents();
  }
  std::int64_t conta(const char* sql) { return db->scalar(sql).asInt(); }
};

}  // namespace

// A row is not enough to make a day open: the "S" row of the 17th still gives no open day. The
// reference date falls back to the clock's date while no day is open, and follows the open day
// once there is one, here the 18th although today is the 20th.
TEST_F(AbreCaixa, CaixaAbertoDaADataDoDiaAberto) {
  EXPECT_FALSE(CaixaAberto(*db));
  EXPECT_EQ(DataReferenciaCaixa(*db), Hoje);
  dia(QDate(2024, 5, 17), "S");
  EXPECT_FALSE(CaixaAberto(*db));
  dia(QDate(2024, 5, 18), "N");
  EXPECT_EQ(CaixaAberto(*db), QDate(2024, 5, 18));
  EXPECT_EQ(DataReferenciaCaixa(*db), QDate(2024, 5, 18));
}

TEST_F(AbreCaixa, RecusaSemCaixaComOTextoDeCadaMomento) {
  const struct {
    TMomentoCaixa momento;
    const char* fim;
  } casos[] = {{TMomentoCaixa::Pedido, "efetuar o pedido."},
               {TMomentoCaixa::Recebimentos, "efetuar Recebimentos."},
               {TMomentoCaixa::GerarPedido, "gerar o pedido."},
               {TMomentoCaixa::OrdemServico, "efetuar a ordem de serviço."},
               {TMomentoCaixa::GravarOrdemServico, "gravar a ordem de serviço."},
               {TMomentoCaixa::LancarCheque, "lançar um cheque."}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.fim);
    // A new script for each moment, so last() can only be the warning of this case.
    ScriptedDialogs dialogos;
    dialogos.expectWarning();
    EXPECT_FALSE(ExigeCaixaAberto(*db, c.momento));
    // The refusal is one common beginning plus the ending of the moment. The endings hold accented
    // letters, hence the conversion from UTF-8.
    EXPECT_EQ(dialogos.last().text, QStringLiteral("Não existe caixa aberto! Abra o caixa antes de ") +
                                        QString::fromUtf8(c.fim));
  }
  dia(QDate(2024, 5, 19), "N");
  // With a day open the same call gives that day's date and no warning is scripted, even though
  // the day is yesterday's and not today's.
  ScriptedDialogs nenhum;
  EXPECT_EQ(ExigeCaixaAberto(*db, TMomentoCaixa::Pedido), QDate(2024, 5, 19));
}

TEST_F(AbreCaixa, PrimeiroDiaDeUmaTabelaVazia) {
  abre();
  EXPECT_EQ(f->caption(), "Abertura/Fechamento Caixa");
  EXPECT_EQ(f->height(), TFrmAbreCaixa::AlturaSemBancos);
  EXPECT_TRUE(f->Tb_caixa.IsEmpty());
  EXPECT_EQ(f->Bt_criar->text(), "INICIAR NOVO CAIXA");
  // The date starts at today, with the focus: the day can be opened from the keyboard at once.
  EXPECT_EQ(f->edit_data->date(), Hoje);
  EXPECT_EQ(f->focusWidget(), f->edit_data);
  EXPECT_TRUE(f->Bt_criar->isEnabled());
  // The date erased: no day to open; typed again: the button comes back.
  f->edit_data->setFocus();
  f->edit_data->selectAll();
  QTest::keyClick(f->edit_data, Qt::Key_Delete);
  EXPECT_FALSE(f->edit_data->date().isValid());
  EXPECT_FALSE(f->Bt_criar->isEnabled());
  // The digits go in from the cursor, so it is put at the start for the eight of them to fill day,
  // month and year in order.
  f->edit_data->setCursorPosition(0);
  QTest::keyClicks(f->edit_data, "20052024");
  EXPECT_TRUE(f->Bt_criar->isEnabled());
  {
    ScriptedDialogs nenhum;
    // A real click, which a disabled button ignores: the day is stored only because the date typed
    // back enabled the button.
    QTest::mouseClick(f->Bt_criar, Qt::LeftButton);
  }
  auto linha = db->queryOne("SELECT * FROM CAIXADIARIO");
  ASSERT_TRUE(linha);
  EXPECT_EQ((*linha)["DATA"].asDate(), Hoje);
  EXPECT_EQ((*linha)["LANCADO"].asString(), "N");
  for (const char* coluna : {"VALOREMDINHEIRO", "VALOREMNOTA", "VALOREMCHEQUE_AVISTA", "VALOREMCHEQUE_APRAZO",
                             "VALOREMCARTAO_AVISTA", "VALOREMCARTAO_APRAZO", "RECEBIMENTO", "VENDADODIA",
                             "VALORDEVOLVIDO", "JUROS", "DESCONTO"}) {
    // Null and zero are checked separately, so that an amount left null cannot pass for a zero
    // one.
    SCOPED_TRACE(coluna);
    EXPECT_FALSE((*linha)[coluna].isNull());
    EXPECT_TRUE((*linha)[coluna].asDecimal().isZero());
  }
  // The new day has to be in the list already loaded, without the window being opened again.
  ASSERT_EQ(f->Tb_caixa.RecordCount(), 1);
  EXPECT_EQ(f->Tb_caixa.FieldByName("LANCADO").AsString(), "N");
  EXPECT_EQ(CaixaAberto(*db), Hoje);
}

TEST_F(AbreCaixa, SemDataPedeADataDoCaixa) {
  abre();
  f->edit_data->setDate(QDate());
  ScriptedDialogs dialogos;
  dialogos.expectInformation();
  // The handler is called directly because a window without a date has its button disabled and a
  // click would not arrive. The handler still refuses on its own.
  f->Bt_criarClick();
  EXPECT_EQ(dialogos.last().text, "Escolha a data do caixa!");
  EXPECT_EQ(conta("SELECT COUNT(*) FROM CAIXADIARIO"), 0);
}

TEST_F(AbreCaixa, SegundoDiaAbertoOuDataComLinhaRecusados) {
  dia(QDate(2024, 5, 10), "S");
  abre();
  struct Caso {
    const char* nome;
    QDate data;
    // Asks for an open day before the attempt. It is false only for the first case, which must be
    // refused by the closed row of the 10th alone.
    bool abrirAntes;
  };
  // A closed day's date; then, with a day open, another date and the open day's own date.
  for (const Caso& c : {Caso{"data fechada", QDate(2024, 5, 10), false}, Caso{"outro dia", QDate(2024, 5, 21), true},
                        Caso{"o dia aberto", QDate(2024, 5, 20), true}}) {
    SCOPED_TRACE(c.nome);
    // The day opened for the second case is still open in the third. Without the second condition
    // IniciaCaixa would be called again, be refused, and stop the test at the assertion.
    if (c.abrirAntes && !CaixaAberto(*db)) {
      ASSERT_TRUE(IniciaCaixa(*db, Hoje));
    }
    // Counted after the preparation, so the day just opened is not taken for one the button
    // created: 1 row in the first case, 2 in the other two.
    const auto antes = conta("SELECT COUNT(*) FROM CAIXADIARIO");
    f->edit_data->setDate(c.data);
    ScriptedDialogs dialogos;
    dialogos.expectInformation();
    f->Bt_criarClick();
    // The 21st is also later than today, yet the text expected is that of the open day: this
    // refusal comes before the one for future dates.
    EXPECT_EQ(dialogos.last().text, "Existe um Caixa Aberto, ou Existe um caixa na data escolhida!");
    EXPECT_EQ(conta("SELECT COUNT(*) FROM CAIXADIARIO"), antes);
  }
  EXPECT_EQ(conta("SELECT COUNT(*) FROM CAIXADIARIO WHERE LANCADO = 'N'"), 1);
}

// A day not yet come is refused: the date typed as the user types it, the button pressed.
TEST_F(AbreCaixa, DataFuturaRecusada) {
  abre();
  f->edit_data->setFocus();
  f->edit_data->selectAll();
  QTest::keyClick(f->edit_data, Qt::Key_Delete);
  f->edit_data->setCursorPosition(0);
  QTest::keyClicks(f->edit_data, "21052024");
  // Stops here if the typing did not give the 21st, since a refusal for some other date would
  // prove nothing.
  ASSERT_EQ(f->edit_data->date(), Hoje.addDays(1));
  {
    ScriptedDialogs dialogos;
    dialogos.expectInformation();
    // The button stays enabled for a future date; the refusal comes only when it is pressed.
    QTest::mouseClick(f->Bt_criar, Qt::LeftButton);
    EXPECT_EQ(dialogos.last().text, MensagemCaixaDataFutura);
  }
  EXPECT_EQ(conta("SELECT COUNT(*) FROM CAIXADIARIO"), 0);
  // Today opens.
  f->edit_data->selectAll();
  QTest::keyClick(f->edit_data, Qt::Key_Delete);
  f->edit_data->setCursorPosition(0);
  QTest::keyClicks(f->edit_data, "20052024");
  {
    ScriptedDialogs nenhum;
    // The same window, after its refusal, opens the day as soon as the date is acceptable.
    QTest::mouseClick(f->Bt_criar, Qt::LeftButton);
  }
  EXPECT_EQ(CaixaAberto(*db), Hoje);
}

TEST_F(AbreCaixa, DuasEstacoesAbrindoAoMesmoTempo) {
  // Both workstations found no open day; A has inserted its day and not committed yet when B
  // inserts another date. B waits for A and is refused once A's day is stored.
  for (const QDate diaDeB : {QDate(2024, 5, 21), QDate(2024, 5, 20)}) {
    SCOPED_TRACE(diaDeB.toString().toStdString());
    // A database for each pass, because the row that A commits would otherwise already be there
    // when the next pass begins.
    plat::test::TestDatabase base;
    // B needs a connection of its own: only then does it have a separate transaction that can run
    // into A's.
    plat::Connection b = plat::Connection::attach(base.options());
    plat::TransactionScope a(*base);
    base->execute("INSERT INTO CAIXADIARIO (DATA, LANCADO) VALUES (:D, 'N')", {{"D", Hoje}});
    // Starts as true, so the false expected below can only come from IniciaCaixa.
    bool abriu = true;
    std::thread estacaoB([&] { abriu = IniciaCaixa(b, diaDeB); });
    // Gives B time to reach its insert while A's row is still uncommitted. It is a wait and not a
    // signal: if it is too short, B may start after the commit and the simultaneous case is not
    // exercised.
    std::this_thread::sleep_for(std::chrono::milliseconds(1000));
    // The commit has to come before the join. B is waiting for A's transaction, so joining first
    // would leave both waiting.
    a.commit();
    estacaoB.join();
    EXPECT_FALSE(abriu);
    // Read after the join, when B has finished: only A's row remains, whether B asked for another
    // date or for the same one.
    EXPECT_EQ(base->scalar("SELECT COUNT(*) FROM CAIXADIARIO").asInt(), 1);
  }
}

TEST_F(AbreCaixa, OutraEstacaoAbriuDepoisDaLista) {
  abre();
  f->edit_data->setDate(QDate(2024, 5, 22));
  plat::Connection outra = plat::Connection::attach(db.options());
  // The window loaded its list while the table was empty. The refusal therefore has to come from
  // the database at the moment of the press, not from the rows on the screen.
  ASSERT_TRUE(IniciaCaixa(outra, Hoje));
  ScriptedDialogs dialogos;
  dialogos.expectInformation();
  f->Bt_criarClick();
  EXPECT_EQ(dialogos.last().text, "Existe um Caixa Aberto, ou Existe um caixa na data escolhida!");
  EXPECT_EQ(conta("SELECT COUNT(*) FROM CAIXADIARIO"), 1);
}

TEST_F(AbreCaixa, ListaDosUltimosTrintaDiasComODiaAbertoSelecionado) {
  // Today less 30 days is 20 April, the first day listed; this row, of 19 April, falls just
  // outside. The rows go in out of date order, so the order of the list cannot come from the order
  // of insertion.
  dia(Hoje.addDays(-31), "S");  // before the list
  dia(Hoje.addDays(-30), "S");
  dia(Hoje.addDays(-2), "N");
  dia(Hoje.addDays(-5), "S");
  int calculos = 0;
  QDate calculado;
  // Stands in for the calculation of the provisional totals. It writes to the row on which the
  // window has placed the data set, so the date it records tells which day was calculated.
  ServicosCaixa().CalculaValoresCaixa = [&](plat::ClientDataSet& t) {
    ++calculos;
    calculado = t.FieldByName("DATA").AsDate();
    t.Edit();
    t.FieldByName("VENDADODIA").SetAsDecimal(plat::Decimal::fromString("1234.5"));
    t.Post();
  };
  abre();
  EXPECT_EQ(f->InicioDaLista(), Hoje.addDays(-30));
  ASSERT_EQ(f->Tb_caixa.RecordCount(), 3);
  EXPECT_EQ(f->Tb_caixa.FieldByName("DATA").AsDate(), Hoje.addDays(-2));
  // One call for three listed rows: the open day is calculated, the closed ones are not.
  EXPECT_EQ(calculos, 1);
  EXPECT_EQ(calculado, Hoje.addDays(-2));
  EXPECT_EQ(f->Tb_caixa.FieldByName("VENDADODIA").DisplayText(), "1.234,50");
  // Shown, never stored.
  EXPECT_TRUE(db->scalar("SELECT VENDADODIA FROM CAIXADIARIO WHERE LANCADO = 'N'").asDecimal().isZero());
  f->Tb_caixa.First();
  EXPECT_EQ(f->Tb_caixa.FieldByName("DATA").AsDate(), Hoje.addDays(-2));  // newest first
  EXPECT_EQ(f->Grid_caixa->columnFields(),
            QStringList({"DATA", "RECEBIMENTO", "VENDADODIA", "VALOREMDINHEIRO", "VALOREMNOTA", "VALOREMCARTAO_APRAZO",
                         "VALOREMCARTAO_AVISTA", "VALOREMCHEQUE_APRAZO", "VALOREMCHEQUE_AVISTA", "VALORDEVOLVIDO",
                         "DESCONTO", "JUROS", "LANCADO"}));
  QStringList titulos;
  // Titles are collected in the order of the fields, so both lists match by position: VALOREMNOTA
  // is shown as "PEDIDO" and LANCADO as "ENCERRADO".
  for (const QString& c : f->Grid_caixa->columnFields()) titulos << f->Grid_caixa->columnTitle(c);
  EXPECT_EQ(titulos, QStringList({"DATA", "RECEBIMENTO", "VENDA DO DIA", "DINHEIRO", "PEDIDO", "CARTÃO C.", "CARTÃO D.",
                                  "CHEQUE P.", "CHEQUE V.", "DEVOLVIDO", "DESCONTO", "JUROS", "ENCERRADO"}));
}

TEST_F(AbreCaixa, EnterNaDataIniciaOCaixaDaData) {
  dia(QDate(2024, 1, 3), "S");
  dia(QDate(2024, 5, 1), "S");
  abre();
  // The list starts on 20 April, so 1 May is in it and 3 January is not.
  EXPECT_EQ(f->Tb_caixa.RecordCount(), 1);
  // Enter on the date typed over today's: "INICIAR NOVO CAIXA" for that date, which the list shows.
  f->edit_data->setFocus();
  f->edit_data->selectAll();
  QTest::keyClicks(f->edit_data, "02012024");
  {
    ScriptedDialogs nenhum;
    PressionaTecla(f->edit_data, Qt::Key_Return);
    EXPECT_EQ(nenhum.count(), 0);
  }
  EXPECT_EQ(CaixaAberto(*db), QDate(2024, 1, 2));
  // Opening a day older than the list moves its start back to that day. That also brings in 3
  // January, hence three rows: 2 January, 3 January and 1 May.
  EXPECT_EQ(f->InicioDaLista(), QDate(2024, 1, 2));
  EXPECT_EQ(f->Tb_caixa.RecordCount(), 3);
  // The new day is the selected row although it is the oldest of a list that shows the newest
  // first.
  EXPECT_EQ(f->Tb_caixa.FieldByName("DATA").AsDate(), QDate(2024, 1, 2));
  // A second Enter: a day is open already, which is said; nothing more is opened.
  ScriptedDialogs dialogos;
  dialogos.expectInformation();
  PressionaTecla(f->edit_data, Qt::Key_Return);
  EXPECT_EQ(dialogos.last().text, "Existe um Caixa Aberto, ou Existe um caixa na data escolhida!");
  EXPECT_EQ(conta("SELECT COUNT(*) FROM CAIXADIARIO"), 3);
}

TEST_F(AbreCaixa, BotaoEF9EncerramODiaAbertoSelecionado) {
  dia(Hoje.addDays(-1), "S");
  dia(Hoje, "N");
  QDate encerrado;
  int vezes = 0;
  // Only records the call and leaves the row open, which is why the same day can be sent for
  // closing a second time below.
  ServicosCaixa().EncerrarCaixaAberto = [&](plat::ClientDataSet& t) {
    encerrado = t.FieldByName("DATA").AsDate();
    ++vezes;
  };
  abre();
  // The closing is on the window, with its key, not only in the list's pop-up menu.
  EXPECT_TRUE(f->Bt_encerrar->isVisible());
  EXPECT_EQ(f->Bt_encerrar->text(), "ENCERRAR ESTE CAIXA <F9>");
  ASSERT_EQ(f->Tb_caixa.FieldByName("DATA").AsDate(), Hoje);  // the open day is selected
  EXPECT_TRUE(f->Bt_encerrar->isEnabled());
  QTest::mouseClick(f->Bt_encerrar, Qt::LeftButton);
  EXPECT_EQ(encerrado, Hoje);
  // The key is sent to the grid, not to the button. It makes the second call, after the one from
  // the click.
  PressionaTecla(f->Grid_caixa, Qt::Key_F9);
  EXPECT_EQ(vezes, 2);
  // A closed day: neither the button nor the key closes it.
  f->Tb_caixa.Locate("DATA", plat::Value(Hoje.addDays(-1)));
  // Moving to the closed row is enough to disable the button; the count below shows that F9 obeys
  // the same rule.
  EXPECT_FALSE(f->Bt_encerrar->isEnabled());
  PressionaTecla(f->Grid_caixa, Qt::Key_F9);
  EXPECT_EQ(vezes, 2);
}

TEST_F(AbreCaixa, EscolherNoCalendarioRecarregaALista) {
  dia(QDate(2024, 4, 2), "S");
  abre();
  // 2 April is before the start of the list, 20 April.
  EXPECT_EQ(f->Tb_caixa.RecordCount(), 0);
  // The calendar is looked for only after the pop-up has been asked for.
  f->edit_data->popupCalendar();
  auto* calendario = f->edit_data->findChild<QCalendarWidget*>();
  ASSERT_TRUE(calendario);
  // Emits the signal of a click on the day, which spares the test from finding its cell on the
  // screen.
  emit calendario->clicked(QDate(2024, 4, 1));
  QApplication::processEvents();
  EXPECT_EQ(f->edit_data->date(), QDate(2024, 4, 1));
  EXPECT_EQ(f->InicioDaLista(), QDate(2024, 4, 1));
  EXPECT_EQ(f->Tb_caixa.RecordCount(), 1);
  EXPECT_TRUE(f->Bt_criar->isEnabled());
}

TEST_F(AbreCaixa, NovoDiaAntesDaListaApareceNela) {
  abre();
  f->edit_data->setDate(QDate(2024, 1, 15));
  ScriptedDialogs nenhum;
  f->Bt_criarClick();
  // 15 January is well before 20 April: the row shows only if the list's start moves back with the
  // day opened.
  EXPECT_EQ(f->Tb_caixa.RecordCount(), 1);
  EXPECT_EQ(f->Tb_caixa.FieldByName("DATA").AsDate(), QDate(2024, 1, 15));
}

TEST_F(AbreCaixa, ItensDoMenuDoEncerramento) {
  dia(Hoje.addDays(-1), "S");
  dia(Hoje, "N");
  ServicosCaixa() = {};
  abre();
  // Until the day-closing provides them, both items are disabled.
  f->Tb_caixa.Locate("DATA", plat::Value(Hoje));
  EXPECT_FALSE(f->EncerrarEsteCaixa1->isEnabled());
  EXPECT_FALSE(f->ImprimirResumodeCaixa1->isEnabled());
  EXPECT_EQ(f->EncerrarEsteCaixa1->text(), "Encerrar Este Caixa");
  EXPECT_EQ(f->ImprimirResumodeCaixa1->text(), "Imprimir Resumo de Caixa");
  QDate encerrado;
  ServicosCaixa().EncerrarCaixaAberto = [&](plat::ClientDataSet& t) { encerrado = t.FieldByName("DATA").AsDate(); };
  ServicosCaixa().ImprimirResumodeCaixa = [](plat::ClientDataSet&) {};
  // The hooks arrive with the window already open, so the list is placed on the open day again
  // before the items are read.
  f->Tb_caixa.First();
  f->Tb_caixa.Locate("DATA", plat::Value(Hoje));
  EXPECT_TRUE(f->EncerrarEsteCaixa1->isEnabled());
  // Its hook is there too, so what disables it is the row: the summary is for a closed day and the
  // closing for an open one. The checks on the previous day show the reverse.
  EXPECT_FALSE(f->ImprimirResumodeCaixa1->isEnabled());
  f->EncerrarEsteCaixa1->trigger();
  EXPECT_EQ(encerrado, Hoje);
  f->Tb_caixa.Locate("DATA", plat::Value(Hoje.addDays(-1)));
  EXPECT_FALSE(f->EncerrarEsteCaixa1->isEnabled());
  EXPECT_TRUE(f->ImprimirResumodeCaixa1->isEnabled());
}

TEST_F(AbreCaixa, PainelDeBancosMudaAAltura) {
  dia(Hoje, "N");
  abre();
  // The label carries the date of the selected day, and its arrows change direction with the
  // panel.
  EXPECT_EQ(f->Lb_Banco->text(), " BANCOS [20/05/2024] »»");
  f->Lb_BancoClick();
  EXPECT_EQ(f->height(), TFrmAbreCaixa::AlturaComBancos);
  EXPECT_TRUE(f->Panel_Bancos->isVisible());
  EXPECT_EQ(f->Lb_Banco->text(), " BANCOS [20/05/2024] ««");
  f->Lb_BancoClick();
  EXPECT_EQ(f->height(), TFrmAbreCaixa::AlturaSemBancos);
  EXPECT_FALSE(f->Panel_Bancos->isVisible());
}

TEST_F(AbreCaixa, EscFechaELiberaAJanela) {
  abre();
  // The fixture creates the window directly, so it is registered by hand for the test to see the
  // entry cleared on closing.
  DefineFormulario("TFrmAbreCaixa", f);
  PressionaTecla(f->Grid_caixa, Qt::Key_Escape);
  // Processing ordinary events does not carry out a deferred delete, so it is sent explicitly
  // before the pointer is checked.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(f.isNull());
  EXPECT_EQ(Formulario("TFrmAbreCaixa"), nullptr);
}

TEST_F(AbreCaixa, OMenuAbreAJanelaModal) {
  dia(Hoje, "N");
  auto principal = std::make_unique<TFrmPrincipal>();
  principal->DB_Norvane = plat::Connection::attach(db.options());
  ASSERT_TRUE(FormularioDisponivel("TFrmAbreCaixa"));
  // Without this flag, a window that never opened would skip the checks in the lambda and the test
  // would still pass.
  bool viu = false;
  {
    plat::test::ModalScript modais;
    // Queued before the menu runs, because the call does not return while the modal window is
    // open.
    modais.then<TFrmAbreCaixa>([&](TFrmAbreCaixa* janela) {
      viu = true;
      EXPECT_EQ(janela->Tb_caixa.FieldByName("DATA").AsDate(), Hoje);
      EXPECT_EQ(Formulario("TFrmAbreCaixa"), janela);
    });
    principal->ExecutaMenu("Abertura_Fechamento_Diario");
  }
  EXPECT_TRUE(viu);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(Formulario("TFrmAbreCaixa"), nullptr);
  principal->DB_Norvane.close();
}

TEST_F(AbreCaixa, SemCaixaAOrdemDeServicoAbreAJanelaEVerificaDeNovo) {
  auto principal = std::make_unique<TFrmPrincipal>();
  principal->DB_Norvane = plat::Connection::attach(db.options());
  // The order matters: the pass that opens no day must come first, and the day opened by the
  // second is needed after the loop.
  for (const bool abre : {false, true}) {
    SCOPED_TRACE(abre ? "a day opened in the window" : "the window closed without a day");
    ScriptedDialogs dialogos;
    dialogos.expectWarning();
    plat::test::ModalScript modais;
    modais.then<TFrmAbreCaixa>([&](TFrmAbreCaixa* janela) {
      if (!abre) return;
      janela->edit_data->setDate(Hoje);
      janela->Bt_criarClick();
    });
    // Warns, opens the window and looks for the open day again once it closes. The result is empty
    // if the user opened none.
    const auto data = ExigeCaixaAbertoOuAbreCaixa(*db, TMomentoCaixa::LancarCheque);
    EXPECT_EQ(dialogos.last().text, MensagemSemCaixa(TMomentoCaixa::LancarCheque));
    EXPECT_EQ(data, abre ? std::optional<QDate>(Hoje) : std::nullopt);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  ScriptedDialogs nenhum;
  // With a day already open, neither a warning nor a window is scripted: the date comes back at
  // once.
  EXPECT_EQ(ExigeCaixaAbertoOuAbreCaixa(*db, TMomentoCaixa::GravarOrdemServico), Hoje);
  principal->DB_Norvane.close();
}
