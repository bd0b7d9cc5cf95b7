// The customer's overdue details on a real database: the reference day (the open cash day, or
// today), the three lists and their totals counting the same rows (a null PAGO included), blocking
// cheques whatever their dates, the header colours, and the supervisor gate's link opening it.
#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <gtest/gtest.h>

#include "norvane/core/U_FabricaFormularios.h"
#include "norvane/core/U_LoginSuperSenha.h"
#include "norvane/receivables/UDetalhesContasAtraso.h"
#include "platform/data/Decimal.h"
#include "platform/db/testing/TestDatabase.h"
#include "platform/sys/Clock.h"
#include "platform/ui/testing/ModalScript.h"

using plat::Decimal;

namespace {

// The clock is set to this day in SetUp, so the due dates built from it with addDays() stay
// overdue or not whatever day the tests run.
const QDate Hoje(2024, 5, 20);

// Tests insert their rows first and then call abre(); rows added once the window is open need
// another Carrega() to show.
struct DetalhesContasAtraso : ::testing::Test {
  plat::test::TestDatabase db;
  // QPointer turns null when the window is destroyed elsewhere, so TearDown cannot delete it
  // twice.
  QPointer<TFrmDetalhesContasAtraso> f;
  // Counts up across notes and duplicates alike; the first row inserted gets 1.
  int chave = 0;

  void SetUp() override {
    plat::Clock::set(Hoje, QTime(9, 0));
    db->execute("INSERT INTO CLIENTE (CDCLIENTE, NOME, SITUACAO, DTULTIMOMOV, LIMITECREDITO)"
                " VALUES (7, 'MARIA DA SILVA', 'SUSPENSO', '2024-04-02', 1500)");
    db->execute("INSERT INTO CLIENTE (CDCLIENTE, NOME, SITUACAO) VALUES (8, 'OUTRO', 'ATIVO')");
    // The window is not told its customer through the constructor or Carrega(), so this global has
    // to be set before abre().
    CdClienteSituacao = 7;
  }
  void TearDown() override {
    // The window works on the connection of db, so it goes before the fixture's members are
    // destroyed.
    if (f) delete f.data();
    QApplication::processEvents();
    plat::Clock::reset();
  }
  // A null pago stores a null PAGO and fatura 0 a null CDFATURA. VALOR and FALTA both take falta,
  // even for a paid note, so a row marked 'S' would alter the total if it were counted.
  void nota(int cliente, const QDate& venc, const char* falta, const char* pago, int fatura = 0) {
    db->execute("INSERT INTO NOTA (CDNOTA, CDCLIENTE, CDPEDIDOVENDA, DTNOTA, DTVENCIMENTO, VALOR, FALTA, PAGO, CDFATURA)"
                " VALUES (:C, :CL, :C, :V, :V, :F, :F, :P, :FAT)",
                {{"C", ++chave}, {"CL", cliente}, {"V", venc}, {"F", Decimal::fromString(falta)},
                 {"P", pago ? plat::Value(pago) : plat::Value()}, {"FAT", fatura ? plat::Value(fatura) : plat::Value()}});
  }
  // Has no customer of its own: the bill's CDCLIENTE decides whose duplicate it is, so the FATURA
  // row has to name the right one.
  void duplicata(int fatura, const QDate& venc, const char* falta, const char* pago) {
    db->execute("INSERT INTO DUPLICATADAFATURA (CDDUPLICATADAFATURA, CDFATURA, NUMDUPLICATA, VALOR, DTVENCIMENTO, FALTA, PAGO)"
                " VALUES (:C, :F, :N, :V, :D, :V, :P)",
                {{"C", ++chave}, {"F", fatura}, {"N", QString::number(chave)}, {"V", Decimal::fromString(falta)},
                 {"D", venc}, {"P", pago ? plat::Value(pago) : plat::Value()}});
  }
  void abre() {
    f = new TFrmDetalhesContasAtraso(&db.connection());
    f->Carrega();
  }
};

}  // namespace

TEST_F(DetalhesContasAtraso, ClienteSemDebitosMostraZeros) {
  abre();
  EXPECT_EQ(f->caption(), "Detalhes da Situação do Cliente");
  EXPECT_TRUE(f->Q_Notas.IsEmpty());
  EXPECT_TRUE(f->Q_Duplicatas.IsEmpty());
  EXPECT_TRUE(f->Q_Cheques.IsEmpty());
  for (QLabel* l : {f->Lb_TotalNotas, f->Lb_TotalDuplicatas, f->Lb_TotalCheques, f->Lb_TotalGeral})
    EXPECT_EQ(l->text(), "R$ 0,00");
  // The limit is shown without a thousands separator.
  EXPECT_EQ(f->Lb_Limite->text(), "R$ 1500,00");
  EXPECT_EQ(f->Lb_Nome->text(), "MARIA DA SILVA");
  EXPECT_EQ(f->Lb_Situacao->palette().color(QPalette::WindowText), QColor(Qt::red));
  EXPECT_EQ(f->Lb_DtUltCompra->text(), "02/04/2024");
}

TEST_F(DetalhesContasAtraso, DiaDeReferenciaComESemCaixaAberto) {
  nota(7, Hoje.addDays(-1), "10", "N");
  abre();
  EXPECT_EQ(f->DataReferencia(), Hoje);
  EXPECT_EQ(f->Q_Notas.RecordCount(), 1);
  // With the open day a week ago the note is not overdue yet.
  db->execute("INSERT INTO CAIXADIARIO (DATA, LANCADO) VALUES (:D, 'N')", {{"D", Hoje.addDays(-7)}});
  // The reference day moves back to 13 May, and the note due on 19 May is now later than it.
  f->Carrega();
  EXPECT_EQ(f->DataReferencia(), Hoje.addDays(-7));
  EXPECT_TRUE(f->Q_Notas.IsEmpty());
  EXPECT_EQ(f->Lb_TotalNotas->text(), "R$ 0,00");
}

TEST_F(DetalhesContasAtraso, ListasETotaisContamAsMesmasLinhas) {
  nota(7, Hoje.addDays(-3), "10.50", "N");
  nota(7, Hoje.addDays(-2), "4.25", nullptr);  // PAGO null: listed and counted
  nota(7, Hoje.addDays(-2), "100", "S");
  nota(7, Hoje.addDays(-2), "200", "N", 99);   // on a bill
  nota(7, Hoje, "300", "N");                   // due today: not overdue
  nota(8, Hoje.addDays(-9), "400", "N");       // another customer
  db->execute("INSERT INTO FATURA (CDFATURA, CDCLIENTE) VALUES (1, 7)");
  db->execute("INSERT INTO FATURA (CDFATURA, CDCLIENTE) VALUES (2, 8)");
  duplicata(1, Hoje.addDays(-5), "20", "N");
  duplicata(1, Hoje.addDays(-4), "30", nullptr);
  duplicata(1, Hoje.addDays(-4), "50", "S");
  // Bill 2 belongs to customer 8, so these 70 stay out of the total: 20 + 30 = 50.
  duplicata(2, Hoje.addDays(-4), "70", "N");
  db->execute("INSERT INTO SITUACAOCHEQUE (CDSITUACAO, DESCRICAO, BLOQUEIACLIENTE) VALUES (9, 'DEVOLVIDO', 'S')");
  db->execute("INSERT INTO CHEQUE (CDCHEQUE, CDCLIENTE, VALOR, CDSITUACAO, DATARECEBIMENTO, EMITENTE)"
              " VALUES (1, 7, 80, 9, '2030-01-01', 'JOSE')");  // counts whatever its dates
  // Not in the blocking situation 9, so its 90 is not added to the 80 of the first cheque.
  db->execute("INSERT INTO CHEQUE (CDCHEQUE, CDCLIENTE, VALOR, CDSITUACAO) VALUES (2, 7, 90, 1)");
  abre();
  EXPECT_EQ(f->Q_Notas.RecordCount(), 2);
  // 10.50 + 4.25; the notes of 100, 200, 300 and 400 each fail one condition.
  EXPECT_EQ(f->Lb_TotalNotas->text(), "R$ 14,75");
  EXPECT_EQ(f->Q_Duplicatas.RecordCount(), 2);
  EXPECT_EQ(f->Lb_TotalDuplicatas->text(), "R$ 50,00");
  ASSERT_EQ(f->Q_Cheques.RecordCount(), 1);
  EXPECT_EQ(f->Q_Cheques.FieldByName("SITUACAO").AsString(), "DEVOLVIDO");
  EXPECT_EQ(f->Lb_TotalCheques->text(), "R$ 80,00");
  // 14.75 + 50 + 80.
  EXPECT_EQ(f->Lb_TotalGeral->text(), "R$ 144,75");
}

TEST_F(DetalhesContasAtraso, OLinkDoSupervisorAbreAJanela) {
  ASSERT_TRUE(FormularioDisponivel("TFrmDetalhesContasAtraso"));
  nota(7, Hoje.addDays(-1), "10", "N");
  // The window the gate creates through the factory uses the main window's connection; here it is
  // created on this database and put in the form variable, as the factory would.
  f = new TFrmDetalhesContasAtraso(&db.connection());
  DefineFormulario("TFrmDetalhesContasAtraso", f);
  TFrm_LoginSuperSenha gate(&db.connection());
  // Without this flag the test would pass with no window opened, as the checks inside the handler
  // would not run.
  bool viu = false;
  {
    // The handler is registered before the click because a modal window keeps control until it
    // closes.
    plat::test::ModalScript modais;
    modais.then<TFrmDetalhesContasAtraso>([&](TFrmDetalhesContasAtraso* d) {
      viu = true;
      // This test does not call Carrega() itself, so the row and its total show that opening
      // through the link loads the lists.
      EXPECT_EQ(d->Q_Notas.RecordCount(), 1);
      EXPECT_EQ(d->Lb_TotalNotas->text(), "R$ 10,00");
    });
    gate.lb_MostrarDetalhesClick();
  }
  EXPECT_TRUE(viu);
  // processEvents() does not carry out deleteLater() requests outside an event loop, so they are
  // delivered here by name before the form variable is checked.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(Formulario("TFrmDetalhesContasAtraso"), nullptr);
}
