// The agency commissions on a real database: which orders the list takes for each filter, the
// marking rules and both totals, the payment (one debit per agency, the refusals that write
// nothing, a failure of the cash book that undoes the orders too, two workstations paying the same
// commission), the printout read back with pdftotext and the menu entry.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPointer>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <chrono>
#include <future>
#include <set>
#include <thread>

#include "ServicoDeTeste.h"
#include "norvane/core/UBuscaNaGrade.h"
#include "norvane/core/UEscolheCampoConsulta.h"
#include "norvane/core/U_FabricaFormularios.h"
#include "norvane/core/U_RotinasCadastro.h"
#include "norvane/core/tests/ImpressaoQt.h"
#include "norvane/service_orders/UImpRelComissoesAgencias.h"
#include "norvane/service_orders/URelComissoesAgencias.h"
#include "norvane/service_orders/U_ComissoesAgencias.h"
#include "platform/data/Decimal.h"
#include "platform/db/Transaction.h"
#include "platform/print/LayoutOutput.h"
#include "platform/ui/DBDateEdit.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/testing/ModalScript.h"
#include <QKeyEvent>
#include <QListWidget>

using plat::Decimal;
using plat::DialogKind;

namespace {

// At 36 characters, longer than the 23 that a payment description keeps of an agency name, so the
// payment tests see the cut; BETA PROPAGANDA goes in whole.
const QString kNomeLongo = QStringLiteral("AGENCIA DE PUBLICIDADE CRIATIVA LTDA");

// Fixture shared by the tests below: SetUp stores a small month of orders whose amounts all
// differ, so that a total tells which orders went into it. Marca and MarcaDe work on the window's
// own table, while Pagas and Conta read the database, which lets a test tell a mark on the screen
// from a stored payment.
class RelComissoesAgencias : public TesteDeServico {
 protected:
  // The base SetUp comes first because the inserts go through Banco(). The listable December
  // orders add up to 100 + 50 + 30 + 20 = 200, and most expected totals below are parts of that
  // sum, so changing an amount here means recomputing them.
  void SetUp() override {
    TesteDeServico::SetUp();
    Banco().execute("INSERT INTO AGENCIAPUBL (CDAGENCIAPUBL, NOME) VALUES (1, :N)", {{"N", kNomeLongo}});
    Banco().execute("INSERT INTO AGENCIAPUBL (CDAGENCIAPUBL, NOME) VALUES (2, 'BETA PROPAGANDA')");
    Ordem(101, 1, "100", "N", QDate(2026, 12, 3));
    Ordem(102, 1, "50", "N", QDate(2026, 12, 5));
    Ordem(103, 2, "30", "S", QDate(2026, 12, 6));
    // A null paid flag is a case of its own: it is listed and can be marked and paid, but the
    // filter for owed commissions leaves it out.
    Ordem(104, 2, "20", nullptr, QDate(2026, 12, 7));
    Ordem(105, 1, "0", "N", QDate(2026, 12, 8));      // no commission: never listed
    Ordem(106, 0, "40", "N", QDate(2026, 12, 9));     // no agency: never listed
    Ordem(107, 1, "60", "N", QDate(2026, 11, 20));    // last month
    Banco().execute("INSERT INTO CONTA (NUMCONTA, NOME, TIPO) VALUES (3, 'CAIXA', 'CX')");
    // The debit has to land in this CO account; account 3, of type CX, is there as the wrong
    // choice.
    Banco().execute("INSERT INTO CONTA (NUMCONTA, NOME, TIPO) VALUES (7, 'COMISSOES', 'CO')");
    // The open cash day is the 13th while the window's period ends on the 14th, so a payment dated
    // with the current day would be noticed.
    Banco().execute("INSERT INTO CAIXADIARIO (DATA, LANCADO) VALUES ('2026-12-13', 'N')");
  }
  // Agencia 0 and a null Paga are stored as database nulls. The commission is written to both
  // VALORCOMISSAO and FALTACOMISSAO, even for an order already paid. Value and percentage are
  // fixed at 1000 and 10, which would give 100 for any order, so the expected totals hold only if
  // the stored VALORCOMISSAO is used.
  void Ordem(int Cd, int Agencia, const char* Comissao, const char* Paga, const QDate& Data) {
    Banco().execute(
        "INSERT INTO ORDEMSERVICO (CDORDEMSERVICO, NOMECLIENTE, DATA, VALORCDESC, CDAGENCIAPUBL, PORCENTAGEM_AGENCIA,"
        " VALORCOMISSAO, FALTACOMISSAO, COMISSAOPAGA, PAGARCOMISSAO) VALUES (:C, :N, :D, 1000, :A, 10, :V, :V, :P, 'N')",
        {{"C", Cd},
         {"N", QStringLiteral("CLIENTE %1").arg(Cd)},
         {"D", Data},
         {"A", Agencia ? plat::Value(Agencia) : plat::Value()},
         {"V", Comissao},
         {"P", Paga ? plat::Value(Paga) : plat::Value()}});
  }
  // Walks the window's own table and leaves its cursor at the end. A set ignores row order and
  // repeats, so a row listed twice would show in the total checked beside it, not here.
  std::set<int> Listadas(TFrmRelComissoesAgencias& f) {
    std::set<int> r;
    for (f.Tb_Comissoes.First(); !f.Tb_Comissoes.Eof(); f.Tb_Comissoes.Next())
      r.insert(f.Tb_Comissoes.FieldByName(QStringLiteral("CDORDEMSERVICO")).AsInteger());
    return r;
  }
  // Ticks or unticks "PAGAR *" of an order through the grid.
  void Marca(TFrmRelComissoesAgencias& f, int Ordem, bool Marcar = true) {
    // The order must be in the current list. A failed ASSERT leaves just this helper: the calling
    // test goes on, with the order unmarked.
    ASSERT_TRUE(f.Tb_Comissoes.Locate(QStringLiteral("CDORDEMSERVICO"), Ordem));
    auto* m = f.grid->tableModel();
    // Found by field name, so the grid's columns may be rearranged without touching the tests.
    const int coluna = int(f.grid->columnFields().indexOf(QStringLiteral("PAGARCOMISSAO")));
    // Setting the check state through the model, rather than writing the field, is what brings in
    // the window's marking rules and its marked total. The return value is ignored because a
    // refused mark is read afterwards with MarcaDe.
    m->setData(m->index(f.Tb_Comissoes.DisplayCurrentRow(), coluna), Marcar ? Qt::Checked : Qt::Unchecked,
               Qt::CheckStateRole);
  }
  // Reads the mark held in the window, not the one in the database, and moves the cursor to that
  // order. The order must be listed, as the result of Locate is not checked.
  QString MarcaDe(TFrmRelComissoesAgencias& f, int Ordem) {
    f.Tb_Comissoes.Locate(QStringLiteral("CDORDEMSERVICO"), Ordem);
    return f.Tb_Comissoes.FieldByName(QStringLiteral("PAGARCOMISSAO")).AsString();
  }
  // Counts over the whole table, whatever the period. SetUp leaves one paid order, 103, so 1 means
  // that a payment stored nothing.
  std::int64_t Pagas() { return Conta("SELECT COUNT(*) FROM ORDEMSERVICO WHERE COMISSAOPAGA = 'S'"); }
};

}  // namespace

TEST_F(RelComissoesAgencias, AberturaMesCorrenteTodasAsComissoes) {
  // The constructor alone has to fill the list: no search is clicked before the checks. Orders 105
  // and 106 fall inside the period and must still be absent, while 107 is left out by its date.
  TFrmRelComissoesAgencias f(&Banco());
  EXPECT_EQ(f.edit_inicial->date(), QDate(2026, 12, 1));
  EXPECT_EQ(f.edit_final->date(), QDate(2026, 12, 14));
  EXPECT_EQ(f.cmb_filtro->currentText(), QStringLiteral("TODAS AS COMISSÕES"));
  EXPECT_EQ(Listadas(f), (std::set<int>{101, 102, 103, 104}));
  EXPECT_EQ(f.LB_TOT_GERAL_COMISSOES->text(), QStringLiteral("R$ 200,00"));
  EXPECT_EQ(f.Lb_TOT_COMISSOES_MARCADAS->text(), QStringLiteral("R$ 0,00"));
  EXPECT_TRUE(f.grid->isEnabled());
  // Only the mark takes a change.
  EXPECT_FALSE(f.Tb_Comissoes.FieldByName(QStringLiteral("PAGARCOMISSAO")).ReadOnly());
  EXPECT_TRUE(f.Tb_Comissoes.FieldByName(QStringLiteral("COMISSAOPAGA")).ReadOnly());
  EXPECT_TRUE(f.Tb_Comissoes.FieldByName(QStringLiteral("VALORCOMISSAO")).ReadOnly());
  EXPECT_EQ(f.Pagar_Comissoes_Marcadas->text(), QStringLiteral("<- Marque PAGAR antes de pagar uma comissão"));
  EXPECT_FALSE(f.Pagar_Comissoes_Marcadas->isEnabled());
}

TEST_F(RelComissoesAgencias, LocalizarPorSituacaoAgenciaEPeriodo) {
  TFrmRelComissoesAgencias f(&Banco());
  // One window serves all the cases, so each one also has to replace the filters and the list of
  // the one before. Example: the owed ones of agency 1 since 1 November are 101, 102 and 107, 100
  // + 50 + 60 = 210. Order 103 is missing there for its agency and for being paid.
  const struct {
    const char* Caso;
    TSituacaoComissao Situacao;
    int Agencia;
    QDate Inicio, Fim;
    std::set<int> Esperadas;
    const char* Total;
  } casos[] = {
      {"todas", TSituacaoComissao::Todas, 0, {2026, 12, 1}, {2026, 12, 14}, {101, 102, 103, 104}, "R$ 200,00"},
      // An empty mark is not among the owed ones.
      {"devidas", TSituacaoComissao::Devidas, 0, {2026, 12, 1}, {2026, 12, 14}, {101, 102}, "R$ 150,00"},
      {"pagas", TSituacaoComissao::Pagas, 0, {2026, 12, 1}, {2026, 12, 14}, {103}, "R$ 30,00"},
      {"uma agencia", TSituacaoComissao::Todas, 2, {2026, 12, 1}, {2026, 12, 14}, {103, 104}, "R$ 50,00"},
      {"devidas de uma agencia", TSituacaoComissao::Devidas, 1, {2026, 11, 1}, {2026, 12, 14}, {101, 102, 107},
       "R$ 210,00"},
      {"um dia", TSituacaoComissao::Todas, 0, {2026, 12, 5}, {2026, 12, 5}, {102}, "R$ 50,00"},
      {"datas invertidas", TSituacaoComissao::Todas, 0, {2026, 12, 14}, {2026, 12, 1}, {}, "R$ 0,00"},
      {"sem datas", TSituacaoComissao::Todas, 0, QDate(), QDate(), {}, "R$ 0,00"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Caso);
    // The enum value is used as the combo index, so the entries of cmb_filtro must keep the order
    // of TSituacaoComissao.
    f.cmb_filtro->setCurrentIndex(int(c.Situacao));
    // Looks the agency up by its code, not its position; code 0 is the entry for all agencies.
    f.lkp_BuscaServico->setCurrentIndex(f.lkp_BuscaServico->findData(c.Agencia));
    f.edit_inicial->setDate(c.Inicio);
    f.edit_final->setDate(c.Fim);
    f.LocalizarClick();
    EXPECT_EQ(Listadas(f), c.Esperadas);
    EXPECT_EQ(f.LB_TOT_GERAL_COMISSOES->text(), QString::fromUtf8(c.Total));
    // An empty result disables the grid, and a later search that finds orders has to enable it
    // again.
    EXPECT_EQ(f.grid->isEnabled(), !c.Esperadas.empty());
  }
  // Reversed or empty dates give an empty list without a message.
  EXPECT_EQ(dialogos->count(), 0);
}

TEST_F(RelComissoesAgencias, MarcacaoDasComissoes) {
  TFrmRelComissoesAgencias f(&Banco());
  // A paid commission falls back to unmarked and the marked total stays.
  Marca(f, 103);
  EXPECT_EQ(MarcaDe(f, 103), QStringLiteral("N"));
  EXPECT_EQ(f.Lb_TOT_COMISSOES_MARCADAS->text(), QStringLiteral("R$ 0,00"));
  Marca(f, 101);
  EXPECT_EQ(f.Lb_TOT_COMISSOES_MARCADAS->text(), QStringLiteral("R$ 100,00"));
  EXPECT_EQ(f.Pagar_Comissoes_Marcadas->text(), QStringLiteral("Pagar Comissões Marcadas"));
  EXPECT_TRUE(f.Pagar_Comissoes_Marcadas->isEnabled());
  // The null paid flag counts as unpaid here: 100 + 20 = 120.
  Marca(f, 104);
  EXPECT_EQ(f.Lb_TOT_COMISSOES_MARCADAS->text(), QStringLiteral("R$ 120,00"));
  Marca(f, 101, false);
  EXPECT_EQ(f.Lb_TOT_COMISSOES_MARCADAS->text(), QStringLiteral("R$ 20,00"));
  // Mark all: every unpaid one (the empty mark too); unmark all: none.
  f.Cqbox_todos->setChecked(true);
  // setChecked does not emit clicked, so the handler is called by hand after the state is set; it
  // reads the new state.
  f.Cqbox_todosClick();
  // 100 + 50 + 20 = 170: the paid 103, worth 30, is passed over, while the general total below
  // stays at 200.
  EXPECT_EQ(f.Lb_TOT_COMISSOES_MARCADAS->text(), QStringLiteral("R$ 170,00"));
  EXPECT_EQ(MarcaDe(f, 103), QStringLiteral("N"));
  EXPECT_EQ(f.LB_TOT_GERAL_COMISSOES->text(), QStringLiteral("R$ 200,00"));
  f.Cqbox_todos->setChecked(false);
  f.Cqbox_todosClick();
  EXPECT_EQ(f.Lb_TOT_COMISSOES_MARCADAS->text(), QStringLiteral("R$ 0,00"));
  EXPECT_FALSE(f.Pagar_Comissoes_Marcadas->isEnabled());
  // Marks stay in the window.
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM ORDEMSERVICO WHERE PAGARCOMISSAO = 'S'"), 0);
}

TEST_F(RelComissoesAgencias, PagamentoDeUmaAgenciaUmDebito) {
  TFrmRelComissoesAgencias f(&Banco());
  Marca(f, 101);
  Marca(f, 102);
  // The expected dialog is announced before the click, because it opens and is answered inside
  // that call.
  dialogos->expectInformation();
  EXPECT_TRUE(f.Pagar_Comissoes_MarcadasClick());
  EXPECT_EQ(dialogos->last().text, QStringLiteral("Pagamento realizado com sucesso!"));
  const auto m = Banco().query("SELECT NUMCONTA, DTMOVIMENTO, DESCRICAO, VALOR, TIPO FROM MOVIMENTO");
  ASSERT_EQ(m.size(), 1u);
  EXPECT_EQ(m[0][0].asInt(), 7);
  // The date is that of the open cash day, the 13th, not the 14th on which the window's period
  // ends.
  EXPECT_EQ(m[0][1].asDate(), QDate(2026, 12, 13));
  // The 27-character prefix plus the first 23 of the name make 50. The 23rd character here is the
  // blank after PUBLICIDADE, and it is kept.
  EXPECT_EQ(m[0][2].asString(), QStringLiteral("Pagamento Comissão Agência AGENCIA DE PUBLICIDADE "));
  EXPECT_EQ(m[0][3].asDecimal(), Decimal(150));
  EXPECT_EQ(m[0][4].asString(), QStringLiteral("D"));
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM ORDEMSERVICO WHERE CDORDEMSERVICO IN (101, 102) AND COMISSAOPAGA = 'S'"
                  " AND FALTACOMISSAO = 0 AND PAGARCOMISSAO = 'N'"),
            2);
  // Order 103 from SetUp plus the two just paid.
  EXPECT_EQ(Pagas(), 3);
  // The list read again: nothing marked, the paid ones shown paid.
  EXPECT_EQ(f.Lb_TOT_COMISSOES_MARCADAS->text(), QStringLiteral("R$ 0,00"));
  f.Tb_Comissoes.Locate(QStringLiteral("CDORDEMSERVICO"), 101);
  EXPECT_EQ(f.Tb_Comissoes.FieldByName(QStringLiteral("COMISSAOPAGA")).AsString(), QStringLiteral("S"));
}

TEST_F(RelComissoesAgencias, DuasAgenciasDoisDebitos) {
  TFrmRelComissoesAgencias f(&Banco());
  Marca(f, 101);
  // Agency 2 is marked between the two orders of agency 1, which must still end in one debit of
  // 100 + 50.
  Marca(f, 104);
  Marca(f, 102);
  dialogos->expectInformation();
  EXPECT_TRUE(f.Pagar_Comissoes_MarcadasClick());
  // Sorting by value fixes the order of the rows, 20 before 150, whatever order they were written
  // in.
  const auto m = Banco().query("SELECT DESCRICAO, VALOR FROM MOVIMENTO ORDER BY VALOR");
  ASSERT_EQ(m.size(), 2u);
  EXPECT_EQ(m[0][0].asString(), QStringLiteral("Pagamento Comissão Agência BETA PROPAGANDA"));
  EXPECT_EQ(m[0][1].asDecimal(), Decimal(20));
  EXPECT_EQ(m[1][0].asString(), DescricaoPagamentoAgencia(kNomeLongo));
  EXPECT_EQ(m[1][1].asDecimal(), Decimal(150));
}

TEST_F(RelComissoesAgencias, RecusasNadaGravadoMarcasMantidas) {
  const struct {
    const char* Caso;
    const char* Preparo;
    QString Mensagem;
  } casos[] = {
      {"sem conta de comissoes", "UPDATE CONTA SET TIPO = 'CX' WHERE TIPO = 'CO'", MensagemSemContaComissao},
      {"sem caixa aberto", "UPDATE CAIXADIARIO SET LANCADO = 'S'", MensagemComissaoSemCaixa},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Caso);
    Banco().execute(c.Preparo);
    // A new window for each case starts without marks left from the previous one.
    TFrmRelComissoesAgencias f(&Banco());
    Marca(f, 101);
    Marca(f, 102);
    dialogos->expectWarning();
    EXPECT_FALSE(f.Pagar_Comissoes_MarcadasClick());
    EXPECT_EQ(dialogos->last().text, c.Mensagem);
    EXPECT_EQ(Pagas(), 1);
    EXPECT_EQ(Conta("SELECT COUNT(*) FROM MOVIMENTO"), 0);
    // The marks and their total outlive the refusal, so the user can put the cause right and pay
    // again without marking anew.
    EXPECT_EQ(MarcaDe(f, 101), QStringLiteral("S"));
    EXPECT_EQ(f.Lb_TOT_COMISSOES_MARCADAS->text(), QStringLiteral("R$ 150,00"));
    // Both settings are restored after each case; otherwise the second case would still lack its
    // commission account and could be refused for the wrong reason.
    Banco().execute("UPDATE CONTA SET TIPO = 'CO' WHERE NUMCONTA = 7");
    Banco().execute("UPDATE CAIXADIARIO SET LANCADO = 'N'");
  }
}

TEST_F(RelComissoesAgencias, FalhaNoLivroCaixaDesfazTudo) {
  Banco().execute("CREATE EXCEPTION E_TESTE_LIVRO 'Livro caixa fechado'");
  // The trigger refuses any insert into MOVIMENTO, so the payment fails at the cash book rather
  // than at a check made beforehand.
  Banco().execute(
      "CREATE TRIGGER MOVIMENTO_TESTE_RECUSA FOR MOVIMENTO ACTIVE BEFORE INSERT POSITION 50 AS "
      "BEGIN EXCEPTION E_TESTE_LIVRO; END");
  TFrmRelComissoesAgencias f(&Banco());
  Marca(f, 101);
  Marca(f, 104);
  dialogos->expectWarning();
  EXPECT_FALSE(f.Pagar_Comissoes_MarcadasClick());
  // Two agencies were to be debited, yet the failure is reported once.
  EXPECT_EQ(dialogos->count(), 1);
  EXPECT_EQ(dialogos->last().text, MensagemFalhaGravacao);
  EXPECT_EQ(Pagas(), 1);
  // Order 103 is paid but does not count here, because Ordem stored its 30 in FALTACOMISSAO as
  // well. A count above 1 would mean that 101 or 104 kept its update.
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM ORDEMSERVICO WHERE FALTACOMISSAO = 0"), 1);  // order 105 only
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM MOVIMENTO"), 0);
  EXPECT_EQ(MarcaDe(f, 104), QStringLiteral("S"));
  EXPECT_EQ(f.Lb_TOT_COMISSOES_MARCADAS->text(), QStringLiteral("R$ 120,00"));
}

TEST_F(RelComissoesAgencias, DuasEstacoesPagamUmaComissaoUmDebito) {
  // A connection of its own gives the second window separate transactions, as on another
  // workstation.
  plat::Connection outra = plat::Connection::attach(banco->options());
  TFrmRelComissoesAgencias a(&Banco());
  // Both windows load their lists before either pays; that is what leaves the first with an
  // outdated 102.
  TFrmRelComissoesAgencias b(&outra);
  Marca(a, 101);
  Marca(a, 102);
  Marca(b, 102);
  dialogos->expectInformation();
  EXPECT_TRUE(b.Pagar_Comissoes_MarcadasClick());
  // The first workstation still shows 102 owed and marked: its payment stores nothing.
  dialogos->expectWarning();
  // The refusal covers the whole payment: 101 was still owed, but is not paid on its own.
  EXPECT_FALSE(a.Pagar_Comissoes_MarcadasClick());
  EXPECT_EQ(dialogos->last().text, MensagemComissaoJaPaga(102));
  EXPECT_TRUE(dialogos->last().text.contains(QStringLiteral("OS Nº 102")));
  const auto m = Banco().query("SELECT VALOR FROM MOVIMENTO");
  ASSERT_EQ(m.size(), 1u);
  EXPECT_EQ(m[0][0].asDecimal(), Decimal(50));
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM ORDEMSERVICO WHERE CDORDEMSERVICO = 101 AND COMISSAOPAGA = 'N'"), 1);
  // The list read again: 102 paid and unmarked, 101 still marked; paying again pays 101 alone.
  EXPECT_EQ(MarcaDe(a, 102), QStringLiteral("N"));
  EXPECT_EQ(MarcaDe(a, 101), QStringLiteral("S"));
  EXPECT_EQ(a.Lb_TOT_COMISSOES_MARCADAS->text(), QStringLiteral("R$ 100,00"));
  dialogos->expectInformation();
  EXPECT_TRUE(a.Pagar_Comissoes_MarcadasClick());
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM MOVIMENTO"), 2);
  // 50 from the second window and 100 from the first: 102 was debited once.
  EXPECT_EQ(Banco().scalar("SELECT SUM(VALOR) FROM MOVIMENTO").asDecimal(), Decimal(150));
}

TEST_F(RelComissoesAgencias, DebitosPorAgenciaNaOrdemEmQueAparecem) {
  // Agency 5 appears before agency 3, so sorting by code would swap the debits. The values show
  // that the sum is rounded, not its parts: 10.125 + 0.005 = 10.130 gives 10.13, whereas rounding
  // halves up first would give 10.13 + 0.01 = 10.14.
  const std::vector<TComissaoMarcada> marcadas = {{1, 5, QStringLiteral("ZETA"), Decimal::fromString("10.125")},
                                                  {2, 3, QStringLiteral("ALFA"), Decimal::fromString("5")},
                                                  {3, 5, QStringLiteral("ZETA"), Decimal::fromString("0.005")}};
  const auto d = DebitosDasComissoes(marcadas);
  ASSERT_EQ(d.size(), 2u);
  EXPECT_EQ(d[0].Descricao, QStringLiteral("Pagamento Comissão Agência ZETA"));
  EXPECT_EQ(d[0].Valor, Decimal::fromString("10.13"));
  EXPECT_EQ(d[1].Valor, Decimal(5));
  // 29 characters go in and 23 stay, the same cut as in the payment test but with digits that make
  // the limit easy to count.
  EXPECT_EQ(DescricaoPagamentoAgencia(QStringLiteral("12345678901234567890123456789")),
            QStringLiteral("Pagamento Comissão Agência 12345678901234567890123"));
  EXPECT_EQ(TextoTotalComissoes(Decimal::fromString("1234567.5")), QStringLiteral("R$ 1.234.567,50"));
}

TEST_F(RelComissoesAgencias, ImpressaoDaListaEmPdf) {
  Banco().execute("UPDATE EMPRESA SET NOMEFANTASIA = 'OFICINA MODELO'");
  TFrmRelComissoesAgencias f(&Banco());
  std::vector<plat::LayoutDocument> vistos;
  // The handler receives the document in place of a preview. It is set for the whole class and
  // holds a reference to the local vistos, so it must be cleared before this test ends.
  plat::LayoutOutput::setPreviewHandler(
      [&vistos](const plat::LayoutDocument& d, const QString&) { vistos.push_back(d); });
  f.ImprimirClick();
  plat::LayoutOutput::setPreviewHandler({});
  ASSERT_EQ(vistos.size(), 1u);
  QTemporaryDir pasta;
  const QString pdf = pasta.filePath(QStringLiteral("comissoes.pdf"));
  plat::LayoutOutput::writePdf(vistos[0], pdf);
  QProcess p;
  // Needs pdftotext on the path. The last argument sends the text to standard output, and -layout
  // keeps the columns side by side.
  p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
  ASSERT_TRUE(p.waitForFinished(60000));
  const QString texto = QString::fromUtf8(p.readAllStandardOutput());
  // pdftotext shows the header's double blanks as one.
  EXPECT_TRUE(texto.contains(QRegularExpression(QStringLiteral("NORVANE +- +OFICINA MODELO")))) << texto.toStdString();
  // The long agency name is sought by its beginning only, and the last two texts are the date and
  // time of printing.
  for (const char* t : {"RELATÓRIO DE COMISSÕES DE AGÊNCIAS", "Início: 01/12/2026",
                        "Final: 14/12/2026", "AGÊNCIA", "CLIENTE", "Nº OS", "VALOR OS", "COMISSÃO", "PAGO",
                        "AGENCIA DE PUBLICIDADE", "CLIENTE 101", "CLIENTE 104", "BETA PROPAGANDA", "100,00",
                        "TOTAL DAS COMISSÕES:", "R$ 200,00", "14/12/2026", "09:05"})
    EXPECT_TRUE(texto.contains(QString::fromUtf8(t)))
        << t << "\n"
        << texto.toStdString();
  EXPECT_FALSE(texto.contains(QStringLiteral("CLIENTE 105")));
  // An empty list prints nothing.
  f.edit_inicial->setDate(QDate(2025, 1, 1));
  f.edit_final->setDate(QDate(2025, 1, 31));
  f.LocalizarClick();
  dialogos->expectInformation();
  f.ImprimirClick();
  EXPECT_EQ(dialogos->last().text, QStringLiteral("Não existem dados para impressão !!!"));
}

TEST_F(RelComissoesAgencias, MenuAbreAsDuasJanelas) {
  const std::pair<const char*, const char*> itens[] = {
      {"Comissoes_de_Agencias_de_Publicidade", "TFrmRelComissoesAgencias"}, {"OS_Efetuadas", "TFrmRelVendaOS"}};
  for (auto [item, classe] : itens) {
    SCOPED_TRACE(item);
    principal->ExecutaMenu(QString::fromLatin1(item));
    // A QPointer turns null when its widget is destroyed, so the last check proves that the closed
    // window was deleted and not just hidden. Processa must run first to let the pending deletion
    // happen.
    QPointer<QWidget> w = Formulario(QString::fromLatin1(classe));
    ASSERT_TRUE(w);
    EXPECT_TRUE(w->isVisible());
    w->close();
    Processa();
    EXPECT_FALSE(w);
  }
}

TEST_F(RelComissoesAgencias, TeclasCtrlBEEsc) {
  // Created with new because Esc makes the window delete itself; on the stack it would be
  // destroyed twice.
  auto* f = new TFrmRelComissoesAgencias(&Banco());
  f->show();
  QPointer<TFrmRelComissoesAgencias> vivo(f);
  QStringList colunas;
  {
    // The script must be ready before the key is sent: the dialog is modal and runs inside
    // previewKey, so nothing after that call could answer it.
    plat::test::ModalScript modais;
    modais.then<TFrmEscolheCampoConsulta>([&colunas](TFrmEscolheCampoConsulta* e) {
      for (int i = 0; i < e->ListBox1->count(); ++i) colunas << e->ListBox1->item(i)->text().trimmed();
      // Not captured by the lambda: it is a global through which the choice reaches the search.
      // Index 0 keeps all 4 orders listed, as checked below.
      OpcaoConsultaEscolhida = 0;  // "MOSTRAR TODOS"
    });
    QKeyEvent ctrlB(QEvent::KeyPress, Qt::Key_B, Qt::ControlModifier);
    EXPECT_TRUE(f->previewKey(&ctrlB, f->grid));
  }
  // Stops the test before colunas[0] is read from an empty list, as it would be if the dialog had
  // not opened.
  ASSERT_GE(colunas.size(), 4);
  EXPECT_EQ(colunas[0], QStringLiteral("MOSTRAR TODOS"));
  EXPECT_TRUE(colunas.contains(QStringLiteral("AGÊNCIA")));
  EXPECT_TRUE(colunas.contains(QStringLiteral("PAGAR")));
  EXPECT_EQ(f->Tb_Comissoes.RecordCount(), 4);
  QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
  EXPECT_TRUE(f->previewKey(&esc, f->grid));
  Processa();
  // From here on f points to a deleted window; vivo is the one to ask.
  EXPECT_FALSE(vivo);
}

// Both workstations pay at the same moment: the second waits for the first's unit, then finds the
// order changed and stores nothing.
TEST_F(RelComissoesAgencias, PagamentoSimultaneoEsperaENaoPagaDuasVezes) {
  plat::Connection outra = plat::Connection::attach(banco->options());
  // Built by hand as an outdated window would hold it, with 102 still owed. Order 101 comes first
  // so that its update, if made before the refusal, has to be undone.
  const std::vector<TComissaoMarcada> marcadas = {{101, 1, kNomeLongo, Decimal(100)}, {102, 1, kNomeLongo, Decimal(50)}};
  // Declared outside the block because the result can only be awaited after the commit; waiting
  // inside would block both sides. Being declared after outra and marcadas, it is also destroyed
  // before them, and its destructor waits for the thread that uses both.
  std::future<TPagamentoComissoes> segunda;
  {
    plat::TransactionScope primeira(Banco());
    // Stands for the other workstation's payment but writes no cash entry, so the later count of 0
    // in MOVIMENTO speaks for the second payment alone.
    Banco().execute("UPDATE ORDEMSERVICO SET COMISSAOPAGA = 'S', FALTACOMISSAO = 0 WHERE CDORDEMSERVICO = 102");
    segunda = std::async(std::launch::async, [&outra, &marcadas] { return PagaComissoesAgencias(outra, marcadas); });
    // Gives the thread time to reach the row that is still locked. Should it arrive after the
    // commit, it finds 102 already paid and the outcome is the same, but the wait goes untested.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    primeira.commit();
  }
  // The limit makes a payment that never stops waiting show up as a failed check.
  ASSERT_EQ(segunda.wait_for(std::chrono::seconds(60)), std::future_status::ready);
  const TPagamentoComissoes r = segunda.get();
  EXPECT_EQ(r.Desfecho, TDesfechoPagamento::JaPagaPorOutro);
  EXPECT_EQ(r.OrdemJaPaga, 102);
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM MOVIMENTO"), 0);
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM ORDEMSERVICO WHERE CDORDEMSERVICO = 101 AND COMISSAOPAGA = 'N'"), 1);
}
