// The master payables windows driven offscreen over a real database: the list's default view and
// filters (simple payables never listed), the menu on an empty list, the authorisation of one
// instalment with and without the supervisor gate, the entry of a payable with its instalments and
// apportionment through the dialogs and its refusal by the totals, the split payment with its
// proposals, a second payment refused and the reversal, the alteration dialog, and the printout.
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QAction>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>

#include "norvane/core/U_FabricaFormularios.h"
#include "norvane/core/U_Globais.h"
#include "norvane/core/U_LoginSuperSenha.h"
#include "norvane/purchasing/UAlteraDuplicatasAPagar.h"
#include "norvane/purchasing/UCadApagarMaster.h"
#include "norvane/purchasing/UCadDuplicatasAPagar.h"
#include "norvane/purchasing/UContasPagar.h"
#include "norvane/purchasing/UImpContasaPagar.h"
#include "norvane/purchasing/UInserirAPagarAvulsoMaster.h"
#include "norvane/purchasing/UPagaContasAPagarMaster.h"
#include "norvane/purchasing/URateioDuplicatasApagar.h"
#include "platform/data/Decimal.h"
#include "platform/db/testing/TestDatabase.h"
#include "platform/print/LayoutOutput.h"
#include "platform/sys/Clock.h"
#include "platform/ui/DBDateEdit.h"
#include "platform/ui/testing/ModalScript.h"
#include "platform/ui/testing/ScriptedDialogs.h"

using plat::Decimal;
using plat::DialogKind;
using plat::DialogResult;

namespace {

const QDate Hoje(2025, 3, 14);
// Takes a decimal point, as in D("75.50"), whereas the window fields are filled and read with a
// decimal comma.
Decimal D(const char* s) { return Decimal::fromString(s); }

// Fixture for the windows of the master payables. SetUp stores only what a payable refers to
// (user, supplier, company, paying accounts, expense account, cost centre); each test creates its
// payables with master() or through the dialogs, and opens the list with abre().
class CadApagarMaster : public ::testing::Test {
 protected:
  plat::test::TestDatabase db;
  plat::test::ScriptedDialogs caixas;
  QPointer<TFrmCadApagarMaster> f;

  void SetUp() override {
    plat::Clock::set(Hoje, QTime(9, 0));
    // The logged user is a global that saving, authorising and paying record in the rows. The
    // USUARIO row 7 below gives it the name MARIA that the list shows; expense account 7 shares
    // the number only by coincidence.
    CdUsuarioLogado = 7;
    db->execute("UPDATE EMPRESA SET NOMEFANTASIA = 'LOJA MODELO'");
    // The supervisor gate is off by default here, so actions run without a password; the
    // authorisation test switches it on halfway.
    db->execute("UPDATE CONFIGURACAO SET USABLOQ_SUPERSENHA = 'N'");
    db->execute("INSERT INTO USUARIO (CDUSUARIO, NOME, LOGIN) VALUES (7, 'MARIA', 'MARIA')");
    db->execute("INSERT INTO FORNECEDOR (CDFORNECEDOR, NOME, CPF_CNPJ) VALUES (1, 'ATACADO BOM PRECO', '11.222.333/0001-81')");
    db->execute("INSERT INTO EMPRESA_CONTASAPAGAR (CDEMPRESA, DESCRICAO) VALUES (1, 'MATRIZ')");
    db->execute("INSERT INTO CONTA_CREDITO (NUMCONTACRED, NOME, ATIVO) VALUES (1, 'CAIXA LOJA', 'S')");
    db->execute("INSERT INTO CONTA_CREDITO (NUMCONTACRED, NOME, ATIVO) VALUES (2, 'BANCO', 'S')");
    db->execute("INSERT INTO CONTA (NUMCONTA, NOME, DEBCRED) VALUES (7, 'DESPESAS', 'D')");
    db->execute("INSERT INTO CENTRODECUSTO (CDCENTRODECUSTO, DESCRICAO) VALUES (3, 'ADMINISTRATIVO')");
  }
  // The window goes before the database it uses, and both globals, the clock and the logged user,
  // are put back for the next test.
  void TearDown() override {
    if (f) delete f.data();
    QApplication::processEvents();
    plat::Clock::reset();
    CdUsuarioLogado = 0;
  }
  // A master payable of n instalments of the value each, due in days from today.
  TAPagarMaster master(int n, const char* valor, int dias = 0) {
    TAPagarMaster m;
    m.CdEmpresa = 1;
    m.CdFornecedor = 1;
    m.NumDocumento = "NF700";
    m.Descricao = "MATERIAL";
    for (int i = 0; i < n; ++i) {
      TParcelaMaster p;
      p.NumDocumento = "NF700";
      // Due dates are consecutive days: master(3, "100.00") gives 14, 15 and 16 March, so one
      // instalment is due today and two are still to come.
      p.Vencimento = Hoje.addDays(dias + i);
      p.Valor = D(valor);
      p.NumContaCred = 1;
      TRateioDpl r;
      // A single apportionment carries the whole value, and the header total below grows by the
      // same amount, so the totals agree and the save is accepted.
      r.ValorLancamento = p.Valor;
      r.CdEmpDebitada = 7;
      p.Rateios.push_back(r);
      m.Parcelas.push_back(p);
      m.ValorProdutos += p.Valor;
    }
    // The save fills the generated keys into m, and the tests use them through CdAPagar. EXPECT is
    // used because ASSERT does not compile in a function that returns a value.
    EXPECT_TRUE(GravaAPagarMaster(*db, m, nullptr).ok());
    return m;
  }
  void abre() {
    f = new TFrmCadApagarMaster(&db.connection());
    f->show();
    QApplication::processEvents();
  }
  int linhas() { return f->TB_APAGAR.RecordCount(); }
  long long movimentos() { return db->scalar("SELECT COUNT(*) FROM MOVIMENTO").asInt(); }
};

}  // namespace

TEST_F(CadApagarMaster, VisaoPadraoEFiltrosSemParcelasSimples) {
  const TAPagarMaster m = master(3, "100.00");
  TNovoAPagar simples;
  simples.NomeFornecedor = "AVULSO";
  simples.NumDocumento = "S1";
  simples.Vencimento = Hoje;
  simples.Valor = D("5");
  GravaNovosAPagar(*db, {simples});
  // The three instalments now differ: the first is authorised, the second paid, the third open and
  // pending. The default view shows only the third, hence one row and 100,00 still to come.
  db->execute("UPDATE APAGAR SET AUTORIZADO = 'S' WHERE CDAPAGAR = :K", {{"K", m.Parcelas[0].CdAPagar}});
  db->execute("UPDATE APAGAR SET PAGO = 'S', DTPGTO = :D WHERE CDAPAGAR = :K", {{"K", m.Parcelas[1].CdAPagar}, {"D", Hoje}});
  abre();
  EXPECT_TRUE(FormularioDisponivel("TFrmCadApagarMaster"));
  EXPECT_EQ(f->Dt_Inicial->date(), QDate(2025, 3, 1));
  EXPECT_EQ(f->Dt_Final->date(), QDate(2025, 3, 31));
  EXPECT_EQ(linhas(), 1);  // open and pending
  EXPECT_EQ(f->TB_APAGAR.FieldByName("NOMEFORNEC").AsString(), "ATACADO BOM PRECO");
  EXPECT_EQ(f->TB_APAGAR.FieldByName("NOMECADASTROU").AsString(), "MARIA");
  EXPECT_EQ(f->Lb_TotalAVencer->text(), "100,00");
  // These positions lift both filters, so all three instalments appear and each of the three
  // totals holds exactly one of them.
  f->Cmb_Pago->setCurrentIndex(2);
  f->Cmb_Autorizacao->setCurrentIndex(3);
  ASSERT_TRUE(f->LocalizarClick());
  EXPECT_EQ(linhas(), 3);  // the simple payable is never listed
  EXPECT_EQ(f->Lb_TotalQuitado->text(), "100,00");
  EXPECT_EQ(f->Lb_TotalVencido->text(), "100,00");  // due today
  f->Cmb_Pago->setCurrentIndex(1);
  f->Cmb_Autorizacao->setCurrentIndex(1);
  ASSERT_TRUE(f->LocalizarClick());
  EXPECT_EQ(linhas(), 1);
  f->Dt_Final->setDate(QDate());
  caixas.expectInformation();
  EXPECT_FALSE(f->LocalizarClick());
  EXPECT_EQ(caixas.last().text, "Entre com o intervalo de datas!");
}

TEST_F(CadApagarMaster, ListaVaziaAindaDeixaInserir) {
  abre();
  EXPECT_EQ(linhas(), 0);
  f->PopupMenu1Popup();
  // Inserting a payable or a supplier needs no current row, so these two stay enabled, while the
  // actions that work on a row are switched off.
  EXPECT_TRUE(f->InserirContasaPagar1->isEnabled());
  EXPECT_TRUE(f->CadastrarFornecedor1->isEnabled());
  for (QAction* a : {f->AlterarEstaDuplicata1, f->QuitarEstaDuplicata1, f->EstornarEstePagamento1, f->AlterarContasaPagar1,
                     f->AutorizarPagamneto})
    EXPECT_FALSE(a->isEnabled()) << a->text().toStdString();
  caixas.expectError();
  EXPECT_FALSE(f->imprimirClick());
  EXPECT_EQ(caixas.last().text, "Impossivel imprimir!, faça outra seleção");
}

TEST_F(CadApagarMaster, AutorizaUmaDuplicataComESemSenha) {
  const TAPagarMaster m = master(3, "100.00");
  abre();
  // The middle instalment is chosen so that an unchanged neighbour on each side shows that only
  // the current row is authorised, not the whole payable.
  ASSERT_TRUE(f->TB_APAGAR.Locate("CDAPAGAR", m.Parcelas[1].CdAPagar));
  f->AutorizarPagamnetoClick();  // the gate is off: no password
  // Reads the state from the database and not from the list, because an authorised row leaves the
  // pending view.
  const auto estado = [&](int i) {
    return db->scalar("SELECT AUTORIZADO FROM APAGAR WHERE CDAPAGAR = :K", {{"K", m.Parcelas[size_t(i)].CdAPagar}}).asString();
  };
  EXPECT_EQ(estado(1), "S");
  EXPECT_EQ(estado(0), "N");
  EXPECT_EQ(estado(2), "N");
  EXPECT_EQ(db->scalar("SELECT CDUSUARIOAUTORIZOU FROM APAGAR WHERE AUTORIZADO = 'S'").asInt(), 7);
  EXPECT_EQ(linhas(), 2);  // the pending view drops it
  // With the gate on, a gate that does not release changes nothing and says nothing more.
  db->execute("UPDATE CONFIGURACAO SET USABLOQ_SUPERSENHA = 'S'");
  f->TB_APAGAR.First();
  {
    plat::test::ModalScript modal;
    modal.then<TFrm_LoginSuperSenha>([&](TFrm_LoginSuperSenha* g) {
      // The action and its text are placed in globals before the gate opens, so they can be read
      // while it is showing. Closing it without a password counts as not released.
      EXPECT_EQ(AcaoSuperSenha, 17);
      EXPECT_EQ(ObsSuperSenha, "DESAUTORIZOU PAGAMENTO DA CONTA A PAGAR Nº " + QString::number(m.CdAPagarMaster));
      g->close();
    });
    f->DesaltorizarPagamentoClick();
  }
  EXPECT_EQ(estado(0), "N");
  EXPECT_EQ(linhas(), 2);
}

TEST_F(CadApagarMaster, EntradaComDuplicatasERateiosPelosDialogos) {
  abre();
  plat::test::ModalScript modal;
  modal.then<TFrmInserirAPagarAvulsoMaster>([&](TFrmInserirAPagarAvulsoMaster* e) {
    EXPECT_TRUE(e->InserindoAPagarMaster);
    EXPECT_TRUE(e->Editando());
    EXPECT_FALSE(e->Bt_Novo->isEnabled());
    // The space bar in the instalment grid asks as "Inserir Duplicatas" does.
    caixas.expectInformation();
    e->Grid_Duplicatas->setFocus();
    QTest::keyClick(e->Grid_Duplicatas, Qt::Key_Space);
    // No box left pending proves that the space bar really raised the message; the text alone
    // could come from an earlier box.
    ASSERT_EQ(caixas.pending(), 0);
    EXPECT_EQ(caixas.last().text, "Preencha corretamente os campos marcados com * !");
    e->Lkp_Empresa->setCurrentIndex(e->Lkp_Empresa->findText("MATRIZ"));
    e->Lkp_Fornecedor->setCurrentIndex(e->Lkp_Fornecedor->findText("ATACADO BOM PRECO"));
    e->Edit_ValorProdutos->setText("800,00");
    e->Edit_ValorServicos->setText("200,00");
    e->Edit_NumDocumento->setText("NF9000");
    e->CalculaTotal();
    EXPECT_EQ(e->Lb_Total->text(), "1000,00");
    // Three instalments of 333,33 in the instalment dialog; leaving it checks the total.
    modal.then<TFrmCadDuplicatasAPagar>([&](TFrmCadDuplicatasAPagar* d) {
      EXPECT_EQ(d->Edit_NumDpl->text(), "NF9000");  // the header's number proposed
      for (int i = 0; i < 3; ++i) {
        // The dialog opens ready for the first instalment, so only the second and third need
        // InserirClick.
        if (i > 0) d->InserirClick();
        // Two of 333,33 and one of 333,00 make 999,66, which is 0,34 short and refused. Correcting
        // the third gives 999,99, only 0,01 short, and that is accepted.
        d->Edit_Valor->setText(i == 2 ? "333,00" : "333,33");
        d->Dt_Vencimento->setDate(Hoje.addDays(30 * (i + 1)));
        d->Lkp_Recurso->setCurrentIndex(0);
        ASSERT_TRUE(d->GravarClick());
      }
      caixas.expectInformation();
      EXPECT_FALSE(d->SairClick());  // 999,66 against 1.000,00
      EXPECT_EQ(caixas.last().text, MensagemTotalDuplicatas());
      d->Grid->setCurrentCell(2, 0);
      ASSERT_TRUE(d->AlterarClick());
      d->Edit_Valor->setText("333,33");
      ASSERT_TRUE(d->GravarClick());
      EXPECT_TRUE(d->SairClick());
    });
    ASSERT_TRUE(e->InserirDuplicatasClick());
    EXPECT_EQ(e->Lb_TotalItens->text(), "999,99");
    // Saving without apportionment is refused, naming the first instalment.
    caixas.expectInformation();
    EXPECT_FALSE(e->GravarClick());
    // The message goes on to name the instalment, so only its beginning is compared.
    EXPECT_TRUE(caixas.last().text.startsWith(MensagemTotalRateios()));
    for (int i = 0; i < 3; ++i) {
      // The apportionment dialog works on the chosen instalment, so the choice must come before
      // InserirRateioClick.
      e->EscolheParcela(i);
      modal.then<TFrmRateioDuplicatasApagar>([&, i](TFrmRateioDuplicatasApagar* r) {
        r->Edit_Valor->setText(i == 0 ? "200,00" : "333,33");
        r->Lkp_EmpDebitada->setCurrentIndex(r->Lkp_EmpDebitada->findText("DESPESAS"));
        ASSERT_TRUE(r->GravarClick());
        if (i == 0) {
          caixas.expectInformation();
          // 200,00 against 333,33 is too far off, so the dialog does not let go until a second
          // apportionment is added.
          EXPECT_FALSE(r->SairClick());
          r->InserirClick();
          r->Edit_Valor->setText("133,13");  // 333,13 against 333,33: within 0,30
          r->Lkp_EmpDebitada->setCurrentIndex(0);
          r->Lkp_CustoEspecifico->setCurrentIndex(r->Lkp_CustoEspecifico->findText("ADMINISTRATIVO"));
          ASSERT_TRUE(r->GravarClick());
        }
        EXPECT_TRUE(r->SairClick());
      });
      e->InserirRateioClick();
    }
    EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM APAGAR").asInt(), 0);  // nothing stored yet
    ASSERT_TRUE(e->GravarClick());
    EXPECT_FALSE(e->Editando());
    EXPECT_FALSE(e->Lb_Codigo->text().isEmpty());
  });
  f->InserirContasaPagar1Click();
  EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM APAGARMASTER").asInt(), 1);
  EXPECT_EQ(db->scalar("SELECT TOTALITENS FROM APAGARMASTER").asDecimal(), D("999.99"));
  EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM APAGAR WHERE AUTORIZADO = 'N' AND CDUSUARIOCAD = 7").asInt(), 3);
  // Two apportionments for the first instalment and one for each of the others make 4; only the
  // 133,13 one carries the cost centre.
  EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM RATEIODPLAPAGAR").asInt(), 4);
  EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM RATEIODPLAPAGAR WHERE CDCUSTOESPECIFICO = 3").asInt(), 1);
  EXPECT_EQ(linhas(), 0);  // due in the coming months
}

TEST_F(CadApagarMaster, AlteracaoApagaDuplicataSoAoGravar) {
  const TAPagarMaster m = master(2, "50.00");
  abre();
  ASSERT_EQ(linhas(), 2);
  plat::test::ModalScript modal;
  modal.then<TFrmInserirAPagarAvulsoMaster>([&](TFrmInserirAPagarAvulsoMaster* e) {
    // The same dialog serves for entry and alteration; this flag tells them apart.
    EXPECT_FALSE(e->InserindoAPagarMaster);
    EXPECT_TRUE(e->Editando());
    ASSERT_EQ(e->Documento.Parcelas.size(), 2u);
    e->EscolheParcela(1);
    caixas.expect(DialogKind::Warning, DialogResult::Yes);
    e->ApagarDuplicataClick();
    // The deletion is kept in the dialog's document and reaches the database only with
    // GravarClick, so leaving without saving would keep both instalments.
    EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM APAGAR").asInt(), 2);  // still stored
    // The header must follow the remaining instalment: 100,00 for the two becomes 50,00 for the
    // one left.
    e->Edit_ValorProdutos->setText("50,00");
    ASSERT_TRUE(e->GravarClick());
  });
  f->AlterarContasaPagar1Click();
  EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM APAGAR").asInt(), 1);
  EXPECT_EQ(db->scalar("SELECT TOTAL FROM APAGARMASTER").asDecimal(), D("50"));
  EXPECT_EQ(linhas(), 1);
  (void)m;
}

TEST_F(CadApagarMaster, PagamentoRateadoPropostaEEstorno) {
  const TAPagarMaster m = master(1, "100.00");
  abre();
  plat::test::ModalScript modal;
  modal.then<TFrmPagaContasAPagarMaster>([&](TFrmPagaContasAPagarMaster* q) {
    EXPECT_EQ(q->Edit_ValorAPagar->text(), "100,00");
    ASSERT_TRUE(q->InserirClick());
    EXPECT_EQ(q->Edit_Valor->text(), "100,00");  // the whole amount first
    q->Edit_Valor->setText("60,00");
    q->Edit_Historico->setText("PGTO NF700 CAIXA");
    ASSERT_TRUE(q->GravarClick());
    ASSERT_TRUE(q->InserirClick());
    // Each new part is proposed with what is still missing: 100,00 less 60,00.
    EXPECT_EQ(q->Edit_Valor->text(), "40,00");
    q->Lkp_Recurso->setCurrentIndex(q->Lkp_Recurso->findText("BANCO"));
    // 60,00 and 39,60 make 99,60, which is 0,40 short and refused; with 39,75 the difference is
    // 0,25 and the payment goes through.
    q->Edit_Valor->setText("39,60");
    ASSERT_TRUE(q->GravarClick());
    EXPECT_EQ(q->Lb_Total->text(), "99,60");
    caixas.expectInformation();
    EXPECT_FALSE(q->QuitarClick());
    EXPECT_EQ(caixas.last().text, MensagemTotalRateioQuitacao());
    q->Grid->setCurrentCell(1, 0);
    ASSERT_TRUE(q->AlterarClick());
    q->Edit_Valor->setText("39,75");
    ASSERT_TRUE(q->GravarClick());
    caixas.expectInformation();
    ASSERT_TRUE(q->QuitarClick());
    EXPECT_FALSE(q->Bt_Quitar->isEnabled());
    // No box is scripted for this call: it returns false quietly, and the count of 2 movements
    // below, one for each part, confirms that nothing more was posted.
    EXPECT_FALSE(q->QuitarClick());  // a second "Quitar" posts nothing
  });
  f->QuitarEstaDuplicata1Click();
  EXPECT_EQ(movimentos(), 2);
  EXPECT_EQ(db->scalar("SELECT CDUSUARIOQUITOU FROM APAGAR").asInt(), 7);
  // Position 0 lists the paid instalments, which is needed to reach the row for its reversal.
  f->Cmb_Pago->setCurrentIndex(0);
  ASSERT_TRUE(f->LocalizarClick());
  ASSERT_EQ(linhas(), 1);
  EXPECT_EQ(f->TB_APAGAR.FieldByName("NOMEQUITOU").AsString(), "MARIA");
  f->PopupMenu1Popup();
  EXPECT_FALSE(f->QuitarEstaDuplicata1->isEnabled());
  EXPECT_FALSE(f->AutorizarPagamneto->isEnabled());
  caixas.expect(DialogKind::Information, DialogResult::Yes);
  f->EstornarEstePagamento1Click();
  EXPECT_EQ(caixas.last().text, "Deseja Estornar este Pagamento?");
  EXPECT_EQ(movimentos(), 4);
  // The reversal adds opposite movements instead of deleting, so 2 become 4 and the signed sum of
  // account 2 returns to zero: 39,75 out and 39,75 back.
  EXPECT_EQ(db->scalar("SELECT SUM(CASE WHEN TIPO = 'C' THEN VALOR ELSE -VALOR END) FROM MOVIMENTO WHERE NUMCONTACRED = 2")
                .asDecimal(),
            D("0"));
  EXPECT_EQ(linhas(), 0);
  (void)m;
}

TEST_F(CadApagarMaster, AlteracaoDaDuplicataERecusaDeCampos) {
  const TAPagarMaster m = master(1, "100.00");
  abre();
  plat::test::ModalScript modal;
  modal.then<TFrmAlteraDuplicatasAPagar>([&](TFrmAlteraDuplicatasAPagar* a) {
    EXPECT_EQ(a->Lb_Fornecedor->text(), "ATACADO BOM PRECO");
    EXPECT_EQ(a->Edit_NumDpl->text(), "NF700");
    // An empty document number is enough to refuse the save; the dialog stays open with its
    // contents, and the corrected values are then accepted.
    a->Edit_NumDpl->clear();
    caixas.expectInformation();
    EXPECT_FALSE(a->GravarClick());
    EXPECT_EQ(caixas.last().text, MensagemCamposMaster());
    a->Edit_NumDpl->setText("NF700-A");
    a->Dt_Vencimento->setDate(Hoje.addDays(2));
    a->Lkp_Recurso->setCurrentIndex(a->Lkp_Recurso->findText("BANCO"));
    EXPECT_TRUE(a->GravarClick());
  });
  f->AlterarEstaDuplicata1Click();
  const auto r = db->queryOne("SELECT NUMDOCUMENTO, DTVENCIMENTO, NUMCONTACRED FROM APAGAR");
  EXPECT_EQ((*r)[0].asString(), "NF700-A");
  EXPECT_EQ((*r)[1].asDate(), Hoje.addDays(2));
  EXPECT_EQ((*r)[2].asInt(), 2);
  (void)m;
}

TEST_F(CadApagarMaster, ImpressaoDaListaComTotais) {
  // Starting one day ahead puts the due dates on 15 and 16 March, so nothing is overdue and the
  // total still to come is 2 × 75,50 = 151,00.
  master(2, "75.50", 1);
  abre();
  ASSERT_EQ(linhas(), 2);
  TDadosImpContasaPagar d;
  d.DataInicial = f->Dt_Inicial->date();
  d.DataFinal = f->Dt_Final->date();
  d.TotalVencido = f->Lb_TotalVencido->text();
  d.TotalAVencer = f->Lb_TotalAVencer->text();
  d.TotalQuitado = f->Lb_TotalQuitado->text();
  // Tells the report which field of this list holds the supplier's name; here it is NOMEFORNEC.
  d.CampoFornecedor = "NOMEFORNEC";
  const QString pdf = QString::fromStdString((db.folder() / "contas.pdf").string());
  plat::LayoutOutput::writePdf(TFrmImpContasaPagar::MontaDaLista(*db, f->TB_APAGAR, d), pdf);
  QProcess p;
  p.start("pdftotext", {"-layout", pdf, "-"});
  p.waitForFinished(60000);
  const QString texto = QString::fromUtf8(p.readAllStandardOutput());
  for (const char* t : {"RELATÓRIO DE CONTAS A PAGAR", "LOJA MODELO", "Data inicial: 01/03/2025", "Data final: 31/03/2025",
                        "Data de Impressão 14/03/2025", "ATACADO BOM PRECO", "NF700", "15/03/2025", "75,50",
                        "TOTAL A VENCER 151,00", "TOTAL VENCIDO 0,00"})
    EXPECT_TRUE(texto.contains(QString::fromUtf8(t))) << t << "\n" << texto.toStdString();
}
