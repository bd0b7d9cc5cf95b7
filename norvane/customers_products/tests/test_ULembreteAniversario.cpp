// The customers' reminders and birthdays over a real database: the birthdays around a day by month
// and day whatever the year (around 1 March and 31 December, and 29 February in a year without
// it), the dates typed that are not dates, the reminders of today and of a period, their save with
// and without a customer, the refusal without text, the question on leaving an edit, and the
// windows shown after a login only when they have rows.
#include <QApplication>
#include <QTabBar>
#include <QTest>
#include <gtest/gtest.h>

#include "norvane/core/tests/CadastroDeTeste.h"

#include "FidelidadeDeTeste.h"
#include "norvane/core/U_Globais.h"
#include "norvane/customers_products/UCadLembreteCliente.h"
#include "norvane/customers_products/ULembreteAniversario.h"
#include "platform/sys/Clock.h"
#include "platform/ui/DBDateEdit.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBLookupCombo.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/testing/ModalScript.h"
#include "platform/ui/testing/ScriptedDialogs.h"

using plat::DialogKind;
using plat::DialogResult;
using plat::test::ModalScript;
using plat::test::ScriptedDialogs;

namespace {

// Inserts a customer with a key, name, birth date and fixed city. The key is given by hand, so
// each call within a test needs its own.
void Cliente(plat::Connection& c, int codigo, const char* nome, const QDate& nascimento) {
  c.execute("INSERT INTO CLIENTE (CDCLIENTE, NOME, DTNASCIMENTO, CIDADE) VALUES (:C, :N, :D, 'CAMPINAS')",
            {{"C", codigo}, {"N", nome}, {"D", nascimento}});
}

// Reads the names by moving the dataset's own cursor from the first row to the end, so the
// caller's current row is lost. The names keep the dataset's order, and a comparison with a list
// therefore checks the sorting as well.
QStringList Nomes(plat::ClientDataSet& ds) {
  QStringList nomes;
  for (ds.First(); !ds.Eof(); ds.Next()) nomes << ds.FieldByName("NOME").AsString();
  return nomes;
}

struct ULembreteAniversarioTela : TTesteDeCadastro<TFrmLembreteAniversario> {
  void SetUp() override {
    // The clock is fixed before the main window and the form exist, because the form takes its
    // opening date from it. 2027 has no 29 February, which makes 1 March the awkward day.
    plat::Clock::set(QDate(2027, 3, 1), QTime(9, 0));
    Cliente(*db, 1, "BISSEXTO", QDate(1996, 2, 29));
    Cliente(*db, 2, "FIM DE FEVEREIRO", QDate(1980, 2, 28));
    Cliente(*db, 3, "MARCO", QDate(1975, 3, 1));
    Cliente(*db, 4, "REVEILLON", QDate(2001, 12, 31));
    Cliente(*db, 5, "ANO NOVO", QDate(1999, 1, 1));
    Cliente(*db, 6, "VESPERA", QDate(1990, 12, 30));
    // The customer without a birth date must not appear in any list expected below.
    Cliente(*db, 7, "SEM DATA", QDate());
    IniciaPrincipal();
  }
  // The clock is shared by the whole process, so it goes back to real time or the fixed date would
  // leak into later tests.
  void TearDown() override {
    TTesteDeCadastro::TearDown();
    plat::Clock::reset();
  }
  // Searches the way a user does, by setting the date and pressing OK, and returns the names
  // found. It needs the window already opened by abre().
  QStringList em(const QDate& d) {
    f->Edit_Data->setDate(d);
    f->Bt_OkClick();
    return Nomes(f->Tb_Aniversariantes);
  }
};

}  // namespace

TEST(ULembreteAniversarioDias, VesperaDiaEDiaSeguintePorMesEDia) {
  EXPECT_EQ(DiasDeAniversario(QDate(2028, 3, 1)), QStringList({"02-29", "03-01", "03-02"}));
  // In a common year 29 February is added at the end of the list whenever 28 February is among the
  // three days. Here the day before 1 March is 28 February, so four entries come back instead of
  // three.
  EXPECT_EQ(DiasDeAniversario(QDate(2027, 3, 1)), QStringList({"02-28", "03-01", "03-02", "02-29"}));
  // Here 28 February comes in as the day after, and 29 February is added just the same.
  EXPECT_EQ(DiasDeAniversario(QDate(2027, 2, 27)), QStringList({"02-26", "02-27", "02-28", "02-29"}));
  EXPECT_EQ(DiasDeAniversario(QDate(2026, 12, 31)), QStringList({"12-30", "12-31", "01-01"}));
}

TEST_F(ULembreteAniversarioTela, AbreComOsAniversariantesDeHoje) {
  abre(true);
  EXPECT_EQ(f->caption(), "Manutenção de Lembretes do Cliente");
  EXPECT_EQ(f->Edit_Data->date(), QDate(2027, 3, 1));
  // 1 March of a year without 29 February: the day before is 28 February, the customer born on
  // 29 February has the birthday then.
  EXPECT_EQ(Nomes(f->Tb_Aniversariantes), QStringList({"BISSEXTO", "FIM DE FEVEREIRO", "MARCO"}));
  EXPECT_FALSE(f->ListaVazia());
}

TEST_F(ULembreteAniversarioTela, EmAnoBissextoEViradaDoAno) {
  abre();
  // In 2028 the day before 1 March is 29 February itself, so the customer of 28 February is left
  // out.
  EXPECT_EQ(em(QDate(2028, 3, 1)), QStringList({"BISSEXTO", "MARCO"}));
  // The three days are 26 to 28 February. As 2028 has its own 29 February, BISSEXTO waits for the
  // real day, unlike in the same search for 2027 below.
  EXPECT_EQ(em(QDate(2028, 2, 27)), QStringList({"FIM DE FEVEREIRO"}));
  EXPECT_EQ(em(QDate(2027, 2, 27)), QStringList({"BISSEXTO", "FIM DE FEVEREIRO"}));
  // The days cross into the next year, 30 and 31 December and 1 January. The names come in
  // alphabetical order, which is neither the order of the dates nor that of the inserts.
  EXPECT_EQ(em(QDate(2026, 12, 31)), QStringList({"ANO NOVO", "REVEILLON", "VESPERA"}));
  EXPECT_EQ(em(QDate(2026, 7, 10)), QStringList());
}

TEST_F(ULembreteAniversarioTela, DataVaziaOuInvalidaAvisaENaoBusca) {
  abre();
  ScriptedDialogs caixas;
  // The answers are used in order: the empty date gives an information box, the impossible one a
  // warning.
  caixas.expectInformation().expectWarning();
  f->Edit_Data->clear();
  f->Bt_OkClick();
  EXPECT_EQ(caixas.shown()[0].text, "Digite a \"Data\" ");
  f->Edit_Data->setText("31/02/2027");
  f->Bt_OkClick();
  EXPECT_EQ(caixas.last().text, "\"31/02/2027\" não é uma data válida!");
  EXPECT_EQ(Nomes(f->Tb_Aniversariantes).size(), 3);  // the list of before stays
}

// ---- Reminders ----------------------------------------------------------------------------------------

namespace {

// Three reminders of one customer, dated before, on and after the fixed day, so that the opening
// list holds just one of them and a period can take in others.
struct UCadLembreteClienteTela : TTesteDeCadastro<TFrmCadLembreteCliente> {
  void SetUp() override {
    plat::Clock::set(QDate(2026, 12, 14), QTime(9, 0));
    Cliente(*db, 1, "ANA PAULA", QDate());
    const struct {
      int cd;
      QDate dia;
      const char* texto;
    } lembretes[] = {{1, QDate(2026, 12, 14), "LIGAR PARA A ANA"},
                     {2, QDate(2026, 12, 10), "ENTREGAR PEDIDO"},
                     {3, QDate(2026, 12, 20), "COBRAR DUPLICATA"}};
    for (const auto& l : lembretes)
      db->execute("INSERT INTO LEMBRETE_CLIENTE (CDLEMBRETE, CDCLIENTE, DATA, LEMBRETE) VALUES (:C, 1, :D, :L)",
                  {{"C", l.cd}, {"D", l.dia}, {"L", l.texto}});
    IniciaPrincipal();
    // The window opens only after the rows are in, since its first list is read at opening.
    abre(true);
  }
  void TearDown() override {
    TTesteDeCadastro::TearDown();
    plat::Clock::reset();
  }
  QStringList textos() {
    QStringList t;
    for (f->Tb_Lembrete.First(); !f->Tb_Lembrete.Eof(); f->Tb_Lembrete.Next())
      t << f->Tb_Lembrete.FieldByName("LEMBRETE").AsString();
    return t;
  }
  // Counts in the table and not in the window's list, which shows only part of the rows.
  int lembretes() { return int(db->scalar("SELECT COUNT(*) FROM LEMBRETE_CLIENTE").asInt()); }
};

}  // namespace

TEST_F(UCadLembreteClienteTela, ListaOsDeHojeEOsDeUmPeriodo) {
  EXPECT_EQ(textos(), QStringList({"LIGAR PARA A ANA"}));
  EXPECT_EQ(f->Tb_Lembrete.FieldByName("nome_cliente").AsString(), "ANA PAULA");
  f->Edit_Inicial->setDate(QDate(2026, 12, 10));
  f->Edit_Final->setDate(QDate(2026, 12, 14));
  f->Bt_OkClick();
  // Both ends of the period are included, as the two reminders fall exactly on the 10th and the
  // 14th. They come by date, although the later one has the lower key.
  EXPECT_EQ(textos(), QStringList({"ENTREGAR PEDIDO", "LIGAR PARA A ANA"}));
  // A period that ends before it starts lists nothing.
  f->Edit_Inicial->setDate(QDate(2026, 12, 20));
  f->Edit_Final->setDate(QDate(2026, 12, 1));
  f->Bt_OkClick();
  EXPECT_TRUE(textos().isEmpty());
}

TEST_F(UCadLembreteClienteTela, PeriodoSemDatasOuComDataQueNaoEData) {
  ScriptedDialogs caixas;
  caixas.expectInformation().expectWarning();
  f->Edit_Inicial->setDate(QDate(2026, 12, 1));
  f->Bt_OkClick();
  EXPECT_EQ(caixas.shown()[0].text, "Digite a \"Data Inicial\" e a \"Data Final\"");
  f->Edit_Final->setText("45/13/2026");
  f->Bt_OkClick();
  EXPECT_EQ(caixas.last().text, "\"45/13/2026\" não é uma data válida!");
  // Neither refusal ran a search, so the list of the opening day is still there.
  EXPECT_EQ(textos(), QStringList({"LIGAR PARA A ANA"}));
}

TEST_F(UCadLembreteClienteTela, GravaSemClienteERecusaSemTexto) {
  tecla(Qt::Key_F4);
  // The new row has its key before it is saved. It must be above the three already used, and it
  // finds the row in the table further down.
  const int chave = f->Tb_Lembrete.FieldByName("CDLEMBRETE").AsInteger();
  EXPECT_GT(chave, 3);
  EXPECT_EQ(QApplication::focusWidget(), static_cast<QWidget*>(f->LKP_NOME));
  // With the date filled in, the text is the only thing missing when F7 is pressed.
  f->Tb_Lembrete.FieldByName("DATA").SetAsDate(QDate(2026, 12, 14));
  ScriptedDialogs caixas;
  caixas.expectInformation();
  tecla(Qt::Key_F7);
  EXPECT_EQ(caixas.last().text, "[Data] ou [Lembre] Não Foram Escolhidos!");
  EXPECT_EQ(QApplication::focusWidget(), static_cast<QWidget*>(f->Edit_Data));
  // The refusal leaves the row in edit, so the text can be added and the same row saved.
  EXPECT_TRUE(f->Editando());
  f->Tb_Lembrete.FieldByName("LEMBRETE").SetAsString("CONFERIR ESTOQUE");
  tecla(Qt::Key_F7);
  EXPECT_FALSE(f->Editando());
  const plat::Record r = *db->queryOne("SELECT CDCLIENTE, LEMBRETE FROM LEMBRETE_CLIENTE WHERE CDLEMBRETE = :C", {{"C", chave}});
  // A reminder without a customer is stored with NULL, not with zero.
  EXPECT_TRUE(r["CDCLIENTE"].isNull());
  EXPECT_EQ(r["LEMBRETE"].asString(), "CONFERIR ESTOQUE");
}

TEST_F(UCadLembreteClienteTela, SemF6ApagaPeloMenuDaGrade) {
  // F6 must neither delete nor ask: no dialog is scripted yet and the three rows remain.
  tecla(Qt::Key_F6);
  EXPECT_EQ(lembretes(), 3);
  ScriptedDialogs caixas;
  caixas.expect(DialogKind::Confirmation, DialogResult::Yes);
  f->APAGARESTEAVISO1->trigger();
  EXPECT_EQ(caixas.last().text, "Deseja realmente deletar este Aviso ???");
  EXPECT_EQ(lembretes(), 2);
  // The deleted reminder was the only one listed. Two rows remain in the table, but with an empty
  // list changing and deleting each end in an error box.
  caixas.expectError().expectError();
  f->AlterarClick();  // nothing listed any more
  EXPECT_EQ(caixas.shown()[1].text, "Banco de dados vazio!");
  f->DeletarClick();
  EXPECT_EQ(caixas.last().text, "O Banco de Dados está vazio !!!");
}

TEST_F(UCadLembreteClienteTela, SairDoCadastroEmEdicaoPerguntaENaoMantem) {
  tecla(Qt::Key_F5);
  EXPECT_EQ(f->PageControl->activePage(), f->TabSheet_MANUTENCAO);
  f->Tb_Lembrete.FieldByName("LEMBRETE").SetAsString("MUDADO");
  ScriptedDialogs caixas;
  caixas.expect(DialogKind::Information, DialogResult::No);
  QTabBar* barra = f->PageControl->tabBar();
  // A real click on the first tab, so that the question comes from the page change itself.
  // Answering No stays on the page with the typed text intact.
  QTest::mouseClick(barra, Qt::LeftButton, {}, barra->tabRect(0).center());
  EXPECT_EQ(f->PageControl->activePage(), f->TabSheet_MANUTENCAO);
  EXPECT_TRUE(f->Editando());
  EXPECT_EQ(f->Tb_Lembrete.FieldByName("LEMBRETE").AsString(), "MUDADO");
}

// ---- After the login -------------------------------------------------------------------------------

namespace {

class ULembreteAniversarioAposLogin : public fidelidade_teste::TTesteDeFidelidade {};

}  // namespace

TEST_F(ULembreteAniversarioAposLogin, SoMostraAsJanelasQueTemLinhas) {
  {
    ModalScript modais;  // no window may be shown
    principal->GeraAvisosDiarios();
    EXPECT_TRUE(modais.shown().isEmpty());
  }
  // Clears the date of the last notice so the notices can run again on the same day, and closes
  // the dataset so the new value is read.
  banco().execute("UPDATE GERAL SET DTULTAVISO = NULL");
  principal->Tb_Geral.Close();
  cliente(20, "ANIVERSARIANTE", QString(), QDate(), QDate(1970, 12, 15));
  QStringList mostradas;
  {
    ModalScript modais;
    // One step is scripted, for one window. Its class name is noted while it is open.
    modais.then([&](QWidget* w) { mostradas << QString::fromLatin1(w->metaObject()->className()); });
    principal->GeraAvisosDiarios();
  }
  EXPECT_EQ(mostradas, QStringList({"TFrmLembreteAniversario"}));
  // Windows released with deleteLater would otherwise survive here, as no event loop runs between
  // the calls.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(Formulario(QStringLiteral("TFrmCadLembreteCliente")), nullptr);
  // A reminder for today as well: the birthdays first, then the reminders.
  banco().execute("INSERT INTO LEMBRETE_CLIENTE (CDLEMBRETE, CDCLIENTE, DATA, LEMBRETE) VALUES (1, 20, :D, 'PARABENS')",
                  {{"D", fidelidade_teste::Hoje()}});
  banco().execute("UPDATE GERAL SET DTULTAVISO = NULL");
  principal->Tb_Geral.Close();
  mostradas.clear();
  {
    ModalScript modais;
    for (int i = 0; i < 2; ++i)
      modais.then([&](QWidget* w) { mostradas << QString::fromLatin1(w->metaObject()->className()); });
    principal->GeraAvisosDiarios();
  }
  EXPECT_EQ(mostradas, QStringList({"TFrmLembreteAniversario", "TFrmCadLembreteCliente"}));
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
