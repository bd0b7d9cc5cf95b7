// The delivery manifests window driven offscreen on a real database: the list from today minus 10
// days and the filter date moved back, the required issue date and vehicle, the driver copied from
// the vehicle only into an empty field, the delete freeing the bills, a bill marked delivered from
// the bill grid, and the menu item opening the window.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDateEdit>
#include <QPointer>
#include <QKeyEvent>
#include <QTest>

#include "norvane/core/U_FabricaFormularios.h"
#include "norvane/core/U_Principal.h"
#include "norvane/core/UCadastroBase.h"
#include "norvane/core/U_RotinasCadastro.h"
#include "norvane/sales/UCadRomaneio.h"
#include "norvane/sales/UcadRomaneioEscolheFatura.h"
#include "platform/ui/DBMemo.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DBNavigator.h"
#include "platform/ui/Modal.h"
#include "platform/ui/PageControl.h"
#include "JanelaComPrincipal.h"
#include "platform/ui/testing/ScriptedDialogs.h"

namespace {

using plat::DialogKind;
using plat::DialogResult;

// The inherited set-up runs first because the insert goes through the db it provides. Every case
// then starts with vehicle 1, whose driver is JOSE, the name the driver checks look for.
struct UCadRomaneioTeste : teste_entregas::JanelaComPrincipal {
  void SetUp() override {
    JanelaComPrincipal::SetUp();
    db->execute("INSERT INTO VEICULOROMANEIO (CDVEICULO, PLACA, MODELO, MOTORISTA) VALUES (1, 'ABC-1234', 'BAU', 'JOSE')");
  }
};

// Both sides of the date limit are checked: the row 11 days old stays out of the first list and
// the one exactly 10 days old is in it, so the limit is inclusive. The fixed date shows the sum:
// 17 December less 10 days is 7 December.
TEST_F(UCadRomaneioTeste, ListaDesdeDezDiasAtras) {
  EXPECT_EQ(DataInicialRomaneios(QDate(2026, 12, 17)), QDate(2026, 12, 7));
  db->execute("INSERT INTO ROMANEIO (CDROMANEIO, DTMONTAGEM, CDVEICULO) VALUES (1, :D, 1)",
              {{"D", QDate::currentDate().addDays(-11)}});
  db->execute("INSERT INTO ROMANEIO (CDROMANEIO, DTMONTAGEM, CDVEICULO) VALUES (2, :D, 1)",
              {{"D", QDate::currentDate().addDays(-10)}});
  // Built after the inserts, because the count is read straight after construction, with no call
  // to open the list.
  TFrmCadRomaneio f(&db.connection());
  EXPECT_EQ(f.Tb_Romaneio.RecordCount(), 1);
  // One day further back takes in the older row, so the count goes from 1 to 2. The close-up
  // handler is called by hand, as no calendar is opened here.
  f.Edit_DataBusInicio->setDate(QDate::currentDate().addDays(-11));
  f.Edit_DataBusInicioCloseUp();
  EXPECT_EQ(f.Tb_Romaneio.RecordCount(), 2);
}

// The first save has a vehicle but no issue date, so it must warn and leave the window editing.
// The same edit then goes on through the driver and notes checks, and the second save, with the
// date filled, must succeed.
TEST_F(UCadRomaneioTeste, CamposObrigatoriosEMotoristaDoVeiculo) {
  TFrmCadRomaneio f(&db.connection());
  f.AdicionarClick();
  EXPECT_EQ(f.Tb_Romaneio.FieldByName(QStringLiteral("CDROMANEIO")).AsInteger(), 1);
  f.Tb_Romaneio.FieldByName(QStringLiteral("CDVEICULO")).SetAsInteger(1);
  // The answer is queued before the click that raises the dialog, since the click returns only
  // once the dialog has been answered.
  dialogos.expect(DialogKind::Warning, DialogResult::Ok);
  f.GravarClick();
  EXPECT_TRUE(dialogos.last().text.contains(QStringLiteral("Campos marcados com *")));
  EXPECT_TRUE(f.Editando());
  // A driver already typed wins: PEDRO survives the vehicle lookup closing. Once the field is
  // emptied below, the same call brings in JOSE from vehicle 1.
  f.Tb_Romaneio.FieldByName(QStringLiteral("MOTORISTA")).SetAsString(QStringLiteral("PEDRO"));
  f.Lkp_veiculoCloseUp();
  EXPECT_EQ(f.Tb_Romaneio.FieldByName(QStringLiteral("MOTORISTA")).AsString(), QStringLiteral("PEDRO"));
  f.Tb_Romaneio.FieldByName(QStringLiteral("MOTORISTA")).SetAsString(QString());
  f.Lkp_veiculoCloseUp();
  EXPECT_EQ(f.Tb_Romaneio.FieldByName(QStringLiteral("MOTORISTA")).AsString(), QStringLiteral("JOSE"));
  f.Tb_Romaneio.FieldByName(QStringLiteral("DTMONTAGEM")).SetValue(QDate::currentDate());
  // The notes take a to z in capitals as they are typed; other characters stay as typed.
  f.show();
  QApplication::setActiveWindow(&f);
  f.Memo_OBS->setFocus();
  for (QChar ch : QStringLiteral("frágil 2x")) {
    // Qt's key codes for A to Z and 0 to 9 equal their capital ASCII codes, so 'f' is sent as
    // 0x46. The á is a letter but lies above 127, so like the space it goes with key 0 and only
    // its text.
    QKeyEvent press(QEvent::KeyPress, ch.isLetterOrNumber() && ch.unicode() < 128 ? ch.toUpper().unicode() : 0,
                    Qt::NoModifier, QString(ch));
    QCoreApplication::sendEvent(f.Memo_OBS, &press);
  }
  f.GravarClick();
  EXPECT_FALSE(f.Editando());
  // QUANTFATURAS is still null because no bill was chosen: a plain save does not write a count of
  // zero.
  EXPECT_EQ(conta("SELECT COUNT(*) FROM ROMANEIO WHERE CDROMANEIO = 1 AND MOTORISTA = 'JOSE' AND QUANTFATURAS IS NULL"), 1);
  // The á keeps its small form among the capitals, as only a to z are raised.
  EXPECT_EQ(db->scalar("SELECT OBS FROM ROMANEIO").asString(), QStringLiteral("FRáGIL 2X"));
}

TEST_F(UCadRomaneioTeste, ApagarLiberaFaturasEMarcarEntregue) {
  db->execute("INSERT INTO ROMANEIO (CDROMANEIO, DTMONTAGEM, CDVEICULO) VALUES (1, CURRENT_DATE, 1)");
  db->execute("INSERT INTO FATURA (CDFATURA, NUMERO, VALOR, CDROMANEIO, ACAO) VALUES (5, 1005, 10, 1, 'S')");
  TFrmCadRomaneio f(&db.connection());
  EXPECT_EQ(f.TB_FaturasDoRom.RecordCount(), 1);
  // The bill is marked while the manifest is being altered, and the mark is in the table at once.
  // The cancel that follows does not take it back: the check after the delete still finds
  // ENTREGUE_ROMANEIO = 'S'.
  f.AlterarClick();
  f.marcarentregueClick();
  EXPECT_EQ(db->scalar("SELECT ENTREGUE_ROMANEIO FROM FATURA WHERE CDFATURA = 5").asString(), QStringLiteral("S"));
  f.CancelarClick();
  dialogos.expect(DialogKind::Confirmation, DialogResult::Yes);
  f.DeletarClick();
  EXPECT_EQ(conta("SELECT COUNT(*) FROM ROMANEIO"), 0);
  // Deleting the manifest keeps the bill: its CDROMANEIO becomes null and ACAO goes from 'S' back
  // to 'N', the state in which the case for choosing bills inserts its free bill.
  EXPECT_EQ(conta("SELECT COUNT(*) FROM FATURA WHERE CDROMANEIO IS NULL AND ACAO = 'N' AND ENTREGUE_ROMANEIO = 'S'"), 1);
  // With no manifest left, delete gives an error and asks for no confirmation, so just one answer
  // is queued.
  dialogos.expect(DialogKind::Error, DialogResult::Ok);
  f.DeletarClick();
  EXPECT_EQ(dialogos.last().text, QStringLiteral("O Banco de Dados está vazio !!!"));
}

TEST_F(UCadRomaneioTeste, EscolherFaturasGravaORomaneioEAbreAEscolha) {
  db->execute("INSERT INTO FATURA (CDFATURA, NUMERO, VALOR, ACAO) VALUES (5, 1005, 12.5, 'N')");
  TFrmCadRomaneio f(&db.connection());
  f.AdicionarClick();
  f.Tb_Romaneio.FieldByName(QStringLiteral("CDVEICULO")).SetAsInteger(1);
  f.Tb_Romaneio.FieldByName(QStringLiteral("DTMONTAGEM")).SetValue(QDate::currentDate());
  int mostrados = 0;
  // The handler stands in for the user while the choice window is shown. It has to be put back
  // afterwards, or later cases would run this lambda with references to locals that are gone.
  plat::ModalHandler antes = plat::SetModalHandler([&](QWidget* w) {
    auto* e = qobject_cast<TFrmcadRomaneioEscolheFatura*>(w);
    // A failed ASSERT leaves only this lambda, not the test, so the count of windows shown is
    // checked again outside.
    ASSERT_TRUE(e);
    ++mostrados;
    // The manifest's number must already be set when the choice window appears, since the chosen
    // bills are tied to it.
    EXPECT_EQ(CdRomaneioAtual, 1);
    e->Tb_Fatura.First();
    e->Marcar_PedidoClick();
    EXPECT_TRUE(e->bt_salvarClick());
  });
  f.LB_EscolheFaturaClick();
  plat::SetModalHandler(antes);
  EXPECT_EQ(mostrados, 1);
  // Back from the choice, the window is editing again and shows the results: one bill, a count of
  // 1 and a value of 12.5, which is that bill's own VALOR.
  EXPECT_TRUE(f.Editando());
  EXPECT_EQ(f.TB_FaturasDoRom.RecordCount(), 1);
  EXPECT_EQ(f.Tb_Romaneio.FieldByName(QStringLiteral("QUANTFATURAS")).AsInteger(), 1);
  EXPECT_EQ(conta("SELECT COUNT(*) FROM ROMANEIO WHERE CDROMANEIO = 1 AND VALOR = 12.5"), 1);
  f.CancelarClick();
  // No event loop runs in the test, so deletions put off with deleteLater are carried out here.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST_F(UCadRomaneioTeste, EstornoPelaJanelaSemNotaESemSuperSenha) {
  db->execute("INSERT INTO ROMANEIO (CDROMANEIO, DTMONTAGEM, CDVEICULO) VALUES (1, CURRENT_DATE, 1)");
  db->execute("INSERT INTO FATURA (CDFATURA, NUMERO, VALOR, CDROMANEIO, ACAO) VALUES (5, 1005, 10, 1, 'S')");
  db->execute("INSERT INTO FATURA (CDFATURA, NUMERO, VALOR, CDROMANEIO, ACAO) VALUES (6, 1006, 4, 1, 'S')");
  TFrmCadRomaneio f(&db.connection());
  f.AlterarClick();
  // The reversal acts on the current row of the bill grid, so the cursor is put on bill 5. Bill 6
  // is there to show that the other bill stays on the manifest.
  f.TB_FaturasDoRom.Locate(QStringLiteral("CDFATURA"), plat::Value(5));
  f.EstornarFaturaClick();
  EXPECT_EQ(conta("SELECT COUNT(*) FROM FATURA WHERE CDFATURA = 5"), 0);
  EXPECT_EQ(f.TB_FaturasDoRom.RecordCount(), 1);
  EXPECT_TRUE(f.Editando());
  // The reversal leaves its trace in the manifest's notes, with the bill's NUMERO (1005) and not
  // its key (5).
  EXPECT_TRUE(db->scalar("SELECT OBS FROM ROMANEIO").asString().contains(QStringLiteral("Fatura Estornada Nº [ 1005 ]")));
  f.CancelarClick();
}

// F4 adds, F8 cancels, F5 alters and F7 saves; leaving the data tab while editing asks first (No
// keeps the tab and the edit, Yes cancels); Enter in the notes starts a new line, Ctrl+Enter moves on.
TEST_F(UCadRomaneioTeste, TeclasEPerguntaDaAba) {
  db->execute("INSERT INTO ROMANEIO (CDROMANEIO, DTMONTAGEM, CDVEICULO) VALUES (1, CURRENT_DATE, 1)");
  db->execute("INSERT INTO ROMANEIO (CDROMANEIO, DTMONTAGEM, CDVEICULO) VALUES (2, CURRENT_DATE, 1)");
  TFrmCadRomaneio f(&db.connection());
  f.show();
  QApplication::setActiveWindow(&f);
  // Keys go to the widget that has the focus, as from a real keyboard, or to the window when none
  // has it. The setFocus calls between the steps therefore decide who receives the next key.
  auto tecla = [&](Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) {
    QWidget* alvo = QApplication::focusWidget() ? QApplication::focusWidget() : &f;
    QTest::keyClick(alvo, k, m);
  };
  tecla(Qt::Key_F4);
  EXPECT_EQ(f.Tb_Romaneio.State(), plat::DataSetState::Insert);
  EXPECT_FALSE(f.Inserir->isEnabled());
  EXPECT_FALSE(f.ImprimirDados->isEnabled());
  EXPECT_TRUE(f.Gravar->isEnabled());
  tecla(Qt::Key_F8);
  EXPECT_FALSE(f.Editando());
  f.Grid->setFocus();
  EXPECT_EQ(f.Tb_Romaneio.RecordCount(), 2);
  tecla(Qt::Key_F5);
  ASSERT_TRUE(f.Editando());
  EXPECT_EQ(f.PageControl->activePage(), f.TabSheet_MANUTENCAO);
  dialogos.expect(DialogKind::Information, DialogResult::No);
  // Page 0 is the list tab. The change is requested, not forced, so the window can ask first and
  // refuse it.
  f.PageControl->requestPage(0);
  EXPECT_TRUE(dialogos.last().text.contains(QStringLiteral("Deseja realmente cancelar as alterações feitas ?")));
  EXPECT_TRUE(f.Editando());
  f.Memo_OBS->setFocus();
  tecla(Qt::Key_A);
  tecla(Qt::Key_Return);
  tecla(Qt::Key_B);
  EXPECT_EQ(f.Memo_OBS->toPlainText(), QStringLiteral("A\nB"));
  tecla(Qt::Key_Return, Qt::ControlModifier);
  EXPECT_FALSE(f.Memo_OBS->hasFocus());
  f.Tb_Romaneio.FieldByName(QStringLiteral("CONFERENTE")).SetAsString(QStringLiteral("ANA"));
  tecla(Qt::Key_F7);
  EXPECT_FALSE(f.Editando());
  EXPECT_EQ(conta("SELECT COUNT(*) FROM ROMANEIO WHERE CONFERENTE = 'ANA' AND OBS = 'A\nB'"), 1);
  f.Grid->setFocus();
  tecla(Qt::Key_F5);
  dialogos.expect(DialogKind::Information, DialogResult::Yes);
  f.PageControl->requestPage(0);
  EXPECT_FALSE(f.Editando());
  EXPECT_EQ(f.PageControl->activePage(), f.TabSheet_Consulta);
}

// "Cadastrar Veículo" adds a vehicle through the register shown as a dialog; the new vehicle can be
// chosen at once.
TEST_F(UCadRomaneioTeste, CadastrarVeiculoPeloMenuDoVeiculo) {
  // This case runs the window on the main window's connection, attached to the same test database,
  // and closes it again at the end.
  principal->DB_Norvane = plat::Connection::attach(db.options());
  TFrmCadRomaneio f(&principal->DB_Norvane);
  f.AdicionarClick();
  int mostrados = 0;
  plat::ModalHandler antes = plat::SetModalHandler([&](QWidget* w) {
    ++mostrados;
    auto* v = qobject_cast<TFrmCadastroBase*>(w);
    ASSERT_TRUE(v);
    // The register must arrive already inserting, so the handler fills in the fields without
    // pressing Add.
    EXPECT_EQ(v->TbCadastro().State(), plat::DataSetState::Insert);
    v->TbCadastro().FieldByName(QStringLiteral("PLACA")).SetAsString(QStringLiteral("XYZ-9876"));
    v->TbCadastro().FieldByName(QStringLiteral("MODELO")).SetAsString(QStringLiteral("TOCO"));
    v->TbCadastro().Post();
    GravaAlteracoes(v->TbCadastro());
    w->close();
  });
  f.MenuItem1Click();
  plat::SetModalHandler(antes);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(mostrados, 1);
  // The fixture's vehicle and the new one: the lookup was refreshed while the manifest was still
  // being edited.
  EXPECT_EQ(f.Tb_veiculoRom.RecordCount(), 2);
  EXPECT_TRUE(f.Tb_veiculoRom.Locate(QStringLiteral("PLACA"), plat::Value(QStringLiteral("XYZ-9876"))));
  f.CancelarClick();
  principal->DB_Norvane.close();
}

// The invoice window as the reversal tests stand it in: it records the invoice opened and answers
// the cancellation as told.
class TNotaDeTeste : public QWidget {
  Q_OBJECT
 public:
  // Static because the window under test creates the object through the form registry, so the test
  // has no instance to set up or read.
  static inline bool Cancela = false;
  static inline QStringList Chamadas;
  // Q_INVOKABLE lets the method be called by name through Qt's meta-object, without the caller
  // knowing this class. That also needs Q_OBJECT and the .moc include at the end.
  Q_INVOKABLE void AbreNota(int CdNotaSaida) { Chamadas << QStringLiteral("AbreNota(%1)").arg(CdNotaSaida); }
  Q_INVOKABLE bool CancelaNota() {
    Chamadas << QStringLiteral("CancelaNota");
    return Cancela;
  }
};

// A bill that became an invoice: a cancellation refused stops the reversal with nothing changed;
// accepted, the reversal goes on.
TEST_F(UCadRomaneioTeste, EstornoComNotaPelaJanelaDaNota) {
  db->execute("INSERT INTO ROMANEIO (CDROMANEIO, DTMONTAGEM, CDVEICULO) VALUES (1, CURRENT_DATE, 1)");
  db->execute("INSERT INTO FATURA (CDFATURA, NUMERO, VALOR, CDROMANEIO, ACAO) VALUES (5, 1005, 10, 1, 'S')");
  // The invoice is matched to the bill by number: NUMNOTA '1005' against NUMERO 1005. Its own key,
  // 70, is what AbreNota must receive.
  db->execute("INSERT INTO NOTASAIDA (CDNOTASAIDA, NUMNOTA, BAIXADO_PROD) VALUES (70, '1005', 'S')");
  // The registry outlives this case, so the previous creator is kept and restored at the end, or
  // the name is removed if there was none.
  const TCriaFormulario anterior = CriadorDoFormulario(QStringLiteral("TFrmNotaFiscalEditavel"));
  RegistraFormulario(QStringLiteral("TFrmNotaFiscalEditavel"), [] { return new TNotaDeTeste; });
  TNotaDeTeste::Chamadas.clear();
  TFrmCadRomaneio f(&db.connection());
  f.AlterarClick();
  TNotaDeTeste::Cancela = false;
  f.EstornarFaturaClick();
  // The order matters: the invoice is opened before its cancellation is asked for.
  EXPECT_EQ(TNotaDeTeste::Chamadas, QStringList({QStringLiteral("AbreNota(70)"), QStringLiteral("CancelaNota")}));
  EXPECT_EQ(conta("SELECT COUNT(*) FROM FATURA WHERE CDFATURA = 5 AND CDROMANEIO = 1"), 1);
  EXPECT_TRUE(f.Editando());
  TNotaDeTeste::Cancela = true;
  f.EstornarFaturaClick();
  EXPECT_EQ(conta("SELECT COUNT(*) FROM FATURA"), 0);
  EXPECT_EQ(f.TB_FaturasDoRom.RecordCount(), 0);
  f.CancelarClick();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  if (anterior)
    RegistraFormulario(QStringLiteral("TFrmNotaFiscalEditavel"), anterior);
  else
    RemoveRegistroFormulario(QStringLiteral("TFrmNotaFiscalEditavel"));
}

TEST_F(UCadRomaneioTeste, OMenuAbreOsRomaneios) { MenuAbre("Movimentacoes_Manutencao_de_Romaneios", "TFrmCadRomaneio"); }

}  // namespace

#include "test_UCadRomaneio.moc"
