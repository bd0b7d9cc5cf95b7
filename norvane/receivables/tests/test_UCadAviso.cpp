// The billing notices window on a real database: the list of notices still to bill, a notice typed
// and saved (with the required fields, and one whose open amount keeps it off the list), typed keys
// and the daily generation's keys never colliding, marks kept in the window until a delete applies
// them, deleting one and deleting the marked ones, and both menu entries opening the one window.
#include <QApplication>
#include <QPointer>
#include <gtest/gtest.h>

#include "norvane/core/U_FabricaFormularios.h"
#include "norvane/core/U_Principal.h"
#include "norvane/core/tests/TeclasDeTeste.h"
#include "norvane/receivables/UCadAviso.h"
#include "platform/data/Decimal.h"
#include "platform/db/testing/TestDatabase.h"
#include "platform/ui/DataGrid.h"
#include "platform/sys/Clock.h"
#include "platform/ui/testing/ModalScript.h"
#include "platform/ui/testing/ScriptedDialogs.h"

using plat::Decimal;
using plat::DialogKind;
using plat::DialogResult;
using plat::test::ScriptedDialogs;

namespace {

struct CadAviso : ::testing::Test {
  plat::test::TestDatabase db;
  QPointer<TFrmCadAviso> f;

  void SetUp() override {
    db->execute("INSERT INTO CLIENTE (CDCLIENTE, NOME, VALORAFATURAR) VALUES (1, 'ANA', 250)");
    db->execute("INSERT INTO CLIENTE (CDCLIENTE, NOME, VALORAFATURAR) VALUES (2, 'BRUNO', 0)");
    db->execute("INSERT INTO PRAZOS (CDPRAZO, DESCRICAO, PRAZO) VALUES (1, 'DIA 10', 10)");
    db->execute("INSERT INTO PRAZOCLI (CDCLIENTE, CDPRAZO) VALUES (1, 1)");
  }
  void TearDown() override {
    if (f) delete f.data();
    QApplication::processEvents();
  }
  void aviso(int codigo, int cliente, const char* data, const char* falta, int fatura = 0, const char* marca = "N") {
    db->execute("INSERT INTO AVISO (CDAVISO, CDCLIENTE, CDPRAZO, DTFATURA, VALOR, FALTA, CDFATURA, MONTAFATURA)"
                " VALUES (:C, :CL, 1, :D, 300, :F, :FAT, :M)",
                {{"C", codigo}, {"CL", cliente}, {"D", data}, {"F", Decimal::fromString(falta)},
                 {"FAT", fatura ? plat::Value(fatura) : plat::Value()}, {"M", marca}});
  }
  void abre() {
    f = new TFrmCadAviso(&db.connection());
    f->show();
    QApplication::processEvents();
  }
  QStringList clientes() {
    QStringList l;
    for (f->Tb_Aviso.First(); !f->Tb_Aviso.Eof(); f->Tb_Aviso.Next()) l << f->Tb_Aviso.FieldByName("nome").AsString();
    return l;
  }
  std::int64_t quantos(const char* sql) { return db->scalar(sql).asInt(); }
};

}  // namespace

TEST_F(CadAviso, ListaOsAvisosAFaturar) {
  aviso(1, 2, "2024-05-12", "50");
  aviso(2, 1, "2024-05-10", "80");
  aviso(3, 1, "2024-05-11", "1");       // 1 or less open: not listed
  aviso(4, 1, "2024-05-09", "90", 77);  // already on a bill
  abre();
  EXPECT_EQ(f->Tb_Aviso.FieldByName("nome").AsString(), "ANA");  // the first row's names at once
  EXPECT_EQ(f->caption(), "Manutenção de Avisos");
  EXPECT_TRUE(f->windowFlags() & Qt::Tool);
  EXPECT_EQ(clientes(), QStringList({"ANA", "BRUNO"}));
  EXPECT_EQ(f->Tb_Aviso.FieldByName("prazo").AsString(), "DIA 10");
  EXPECT_EQ(f->Grid->columnTitle("MONTAFATURA"), "APAGAR *");
  EXPECT_EQ(f->Grid->columnTitle("DTFATURA"), "DATA FAT/COBRANÇA *");
  EXPECT_FALSE(f->ListaVazia());
}

TEST_F(CadAviso, AvisoDigitadoEChavesDaGeracaoDiaria) {
  abre();
  ScriptedDialogs dialogos;
  f->AdicionarClick();
  const std::int64_t digitado = f->Tb_Aviso.FieldByName("CDAVISO").AsInteger();
  f->Tb_Aviso.FieldByName("CDCLIENTE").SetAsInteger(1);
  f->Tb_Aviso.FieldByName("CDPRAZO").SetAsInteger(1);
  f->Tb_Aviso.FieldByName("DTFATURA").SetAsDate(QDate(2024, 5, 9));
  dialogos.expectWarning();
  f->GravarClick();  // no value yet
  EXPECT_EQ(dialogos.last().text, "Preencha os campos! ()");
  f->Tb_Aviso.FieldByName("VALOR").SetAsDecimal(Decimal(120));
  f->Tb_Aviso.FieldByName("FALTA").SetAsDecimal(Decimal(120));
  f->GravarClick();
  EXPECT_EQ(db->scalar("SELECT MONTAFATURA FROM AVISO WHERE CDAVISO = :C", {{"C", digitado}}).asString(), "N");
  EXPECT_EQ(f->Tb_Aviso.RecordCount(), 1);
  // The daily generation of the 10th: its key follows the typed one.
  db->execute("EXECUTE PROCEDURE INSEREAVISO(10, 'SEXTA-FEIRA', '2024-05-10', 'X')");
  EXPECT_EQ(quantos("SELECT COUNT(*) FROM AVISO"), 2);
  EXPECT_EQ(quantos("SELECT COUNT(DISTINCT CDAVISO) FROM AVISO"), 2);
  // A typed notice after it takes the next key again.
  f->AdicionarClick();
  EXPECT_GT(f->Tb_Aviso.FieldByName("CDAVISO").AsInteger(), db->scalar("SELECT MAX(CDAVISO) FROM AVISO").asInt());
  f->Tb_Aviso.FieldByName("CDCLIENTE").SetAsInteger(2);
  f->Tb_Aviso.FieldByName("CDPRAZO").SetAsInteger(1);
  f->Tb_Aviso.FieldByName("DTFATURA").SetAsDate(QDate(2024, 5, 11));
  f->Tb_Aviso.FieldByName("VALOR").SetAsDecimal(Decimal(5));
  f->GravarClick();  // saved with FALTA empty, and no longer listed
  EXPECT_EQ(quantos("SELECT COUNT(*) FROM AVISO"), 3);
  EXPECT_EQ(f->Tb_Aviso.RecordCount(), 2);
}

TEST_F(CadAviso, MarcasFicamNaJanelaAteApagar) {
  aviso(1, 1, "2024-05-10", "80");
  aviso(2, 2, "2024-05-11", "50");
  abre();
  f->Tb_Aviso.First();
  PressionaTecla(f->Grid, Qt::Key_F5);
  EXPECT_EQ(f->Tb_Aviso.FieldByName("MONTAFATURA").AsString(), "S");
  f->MarcaAviso();
  EXPECT_EQ(f->Tb_Aviso.FieldByName("MONTAFATURA").AsString(), "N");
  f->GridDblClick();
  EXPECT_EQ(quantos("SELECT COUNT(*) FROM AVISO WHERE MONTAFATURA = 'S'"), 0);
  // Closing without deleting drops the marks.
  f->close();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_FALSE(f);
  EXPECT_EQ(quantos("SELECT COUNT(*) FROM AVISO WHERE MONTAFATURA = 'S'"), 0);
  EXPECT_EQ(quantos("SELECT COUNT(*) FROM AVISO"), 2);
}

TEST_F(CadAviso, ApagarUmEApagarOsMarcados) {
  aviso(1, 1, "2024-05-10", "80");
  aviso(2, 2, "2024-05-11", "50");
  aviso(3, 1, "2024-05-12", "60");
  abre();
  ScriptedDialogs dialogos;
  // Nothing marked: nothing goes.
  f->APAGARAVISOSMARCADOS1->trigger();
  EXPECT_EQ(quantos("SELECT COUNT(*) FROM AVISO"), 3);
  // The first marked, the second deleted alone: the mark is written with the delete.
  f->Tb_Aviso.First();
  f->MarcaAviso();
  f->Tb_Aviso.Next();
  dialogos.expect(DialogKind::Confirmation, DialogResult::Yes);
  f->APAGARESTEAVISO1->trigger();
  EXPECT_EQ(dialogos.last().text, "Deseja realmente deletar este Aviso ???");
  EXPECT_EQ(quantos("SELECT COUNT(*) FROM AVISO"), 2);
  EXPECT_EQ(db->scalar("SELECT MONTAFATURA FROM AVISO WHERE CDAVISO = 1").asString(), "S");
  dialogos.expect(DialogKind::Confirmation, DialogResult::No);
  f->DeletarClick();
  EXPECT_EQ(quantos("SELECT COUNT(*) FROM AVISO"), 2);
  // The marked ones go, without a question.
  f->Tb_Aviso.Last();
  f->MarcaAviso();
  f->APAGARAVISOSMARCADOS1->trigger();
  EXPECT_EQ(quantos("SELECT COUNT(*) FROM AVISO"), 0);
  EXPECT_TRUE(f->ListaVazia());
  dialogos.expectError();
  f->AlterarClick();
  EXPECT_EQ(dialogos.last().text, "Banco de dados vazio!");
}

TEST_F(CadAviso, OsDoisItensDoMenuAbremAMesmaJanela) {
  aviso(1, 1, "2024-05-10", "80");
  auto principal = std::make_unique<TFrmPrincipal>();
  principal->DB_Norvane = plat::Connection::attach(db.options());
  ASSERT_TRUE(FormularioDisponivel("TFrmCadAviso"));
  principal->ExecutaMenu("Relatorios_Cliente_AvisosdeFaturamento");
  f = Formulario<TFrmCadAviso>("TFrmCadAviso");
  ASSERT_TRUE(f);
  EXPECT_FALSE(f->isMdiChild());
  EXPECT_TRUE(f->isVisible());
  EXPECT_EQ(f->Tb_Aviso.RecordCount(), 1);
  principal->ExecutaMenu("Movimentacao_Cliente_Dpl_Avisos_Faturamento");
  EXPECT_EQ(Formulario<TFrmCadAviso>("TFrmCadAviso"), f.data());
  f->close();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(Formulario("TFrmCadAviso"), nullptr);
  principal->DB_Norvane.close();
}

TEST_F(CadAviso, ChavesContinuamDaMaiorSemColidirComAGeracao) {
  aviso(50, 2, "2024-05-01", "30");  // a notice stored with a key of its own
  abre();
  ScriptedDialogs nenhum;
  f->AdicionarClick();
  EXPECT_EQ(f->Tb_Aviso.FieldByName("CDAVISO").AsInteger(), 51);
  f->Tb_Aviso.FieldByName("CDCLIENTE").SetAsInteger(2);
  f->Tb_Aviso.FieldByName("CDPRAZO").SetAsInteger(1);
  f->Tb_Aviso.FieldByName("DTFATURA").SetAsDate(QDate(2024, 5, 9));
  f->Tb_Aviso.FieldByName("VALOR").SetAsDecimal(Decimal(40));
  f->Tb_Aviso.FieldByName("FALTA").SetAsDecimal(Decimal(40));
  // The daily generation runs on another workstation while the notice is being typed.
  {
    plat::Connection outra = plat::Connection::attach(db.options());
    outra.execute("EXECUTE PROCEDURE INSEREAVISO(10, 'SEXTA-FEIRA', '2024-05-10', 'X')");
  }
  f->GravarClick();
  EXPECT_EQ(quantos("SELECT COUNT(*) FROM AVISO"), 3);
  EXPECT_EQ(db->scalar("SELECT CDAVISO FROM AVISO WHERE CDCLIENTE = 1").asInt(), 52);
  EXPECT_EQ(db->scalar("SELECT CDAVISO FROM AVISO WHERE DTFATURA = '2024-05-09'").asInt(), 51);
}

TEST_F(CadAviso, AGeracaoDiariaMostraOsAvisosDoDia) {
  plat::Clock::set(QDate(2024, 6, 10), QTime(8, 0));  // a Monday, day 10
  db->execute("UPDATE GERAL SET DTULTAVISO = '2024-06-09'");
  auto principal = std::make_unique<TFrmPrincipal>();
  principal->DB_Norvane = plat::Connection::attach(db.options());
  bool viu = false;
  {
    plat::test::ModalScript modais;
    modais.then<TFrmCadAviso>([&](TFrmCadAviso* janela) {
      viu = true;
      ASSERT_EQ(janela->Tb_Aviso.RecordCount(), 1);
      EXPECT_EQ(janela->Tb_Aviso.FieldByName("prazo").AsString(), "DIA 10");
      EXPECT_EQ(janela->Tb_Aviso.FieldByName("nome").AsString(), "ANA");
      EXPECT_EQ(janela->Tb_Aviso.FieldByName("FALTA").AsDecimal(), Decimal(250));
    });
    principal->GeraAvisosDiarios();
  }
  EXPECT_TRUE(viu);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  principal->DB_Norvane.close();
  plat::Clock::reset();
}

