// The cash-book reports by account and by cost type on a real database: every account of a period
// with the full account path, a tree choice at each level and the cleared account, an account
// picked in the list, types other than credit and debit listed but not counted, a cost centre, a
// grid search recomputing the totals, the cost-type conditions (a sub-account chosen in the tree
// counts only its sub-sub-accounts' type) and the printouts read back from their PDF.
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QRadioButton>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include "norvane/core/UDigitaBusca.h"
#include "norvane/receivables/UEscolheContaTreeview.h"
#include "norvane/receivables/URelCaixaFixoVariavel.h"
#include "norvane/receivables/UrelCaixaGeral.h"
#include "norvane/receivables/tests/ImpressaoDeTeste.h"
#include "platform/data/Decimal.h"
#include "platform/db/testing/TestDatabase.h"
#include "platform/sys/Clock.h"
#include "platform/ui/DBDateEdit.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Panel.h"
#include "platform/ui/testing/ModalScript.h"
#include "platform/ui/testing/ScriptedDialogs.h"

using plat::test::ModalScript;
using plat::test::ScriptedDialogs;

namespace {

struct RelMovimentosConta : ::testing::Test {
  plat::test::TestDatabase db;
  QPointer<TFrmrelCaixaGeral> f;
  QPointer<TFrmRelCaixaFixoVariavel> fv;

  void SetUp() override {
    plat::Clock::set(QDate(2024, 8, 1), QTime(10, 0));
    db->execute("UPDATE EMPRESA SET RAZAOSOCIAL = 'MODELO COMERCIO LTDA'");
    db->execute("INSERT INTO CONTA (NUMCONTA, NOME, TIPOCUSTO) VALUES (1, 'VENDAS', 'F')");
    db->execute("INSERT INTO CONTA (NUMCONTA, NOME, TIPOCUSTO) VALUES (2, 'DESPESAS', 'V')");
    db->execute("INSERT INTO SUBCONTA (SUBNUMCONTA, NUMCONTA, NOME, TIPOCUSTO) VALUES (10, 1, 'BALCAO', 'F')");
    db->execute("INSERT INTO SUBCONTA (SUBNUMCONTA, NUMCONTA, NOME) VALUES (20, 2, 'ALUGUEL')");
    db->execute("INSERT INTO SUBSUBCONTA (SUBSUBNUMCONTA, SUBNUMCONTA, NUMCONTA, NOME, TIPOCUSTO) VALUES"
                " (100, 10, 1, 'DINHEIRO', 'V')");
    db->execute("INSERT INTO SUBSUBCONTA (SUBSUBNUMCONTA, SUBNUMCONTA, NUMCONTA, NOME, TIPOCUSTO) VALUES"
                " (101, 10, 1, 'CARTAO', 'F')");
    db->execute("INSERT INTO CENTRODECUSTO (CDCENTRODECUSTO, DESCRICAO) VALUES (1, 'LOJA')");
    db->execute("INSERT INTO CENTRODECUSTO (CDCENTRODECUSTO, DESCRICAO) VALUES (2, 'OBRAS')");
    db->execute("UPDATE CONFIGUSA SET VER = 'S' WHERE NOMECAMPO = 'Escolhe_Contas_ContasAPagar'");
    lanca("2024-07-01", "VENDA A", "100.00", "C", 1, 10, 100, 1);
    lanca("2024-07-02", "VENDA B", "50.00", "C", 1, 10, 101, 2);
    lanca("2024-07-03", "AJUSTE", "30.00", "X", 1, 0, 0, 0);
    lanca("2024-07-04", "ALUGUEL JUL", "40.00", "D", 2, 20, 0, 1);
    lanca("2024-08-10", "FORA DO PERIODO", "999.00", "C", 1, 10, 100, 1);
  }
  void TearDown() override {
    if (f) delete f.data();
    if (fv) delete fv.data();
    QApplication::processEvents();
    plat::Clock::reset();
  }
  void lanca(const char* d, const char* h, const char* v, const char* t, int c, int s, int ss, int cc) {
    const auto n = [](int x) { return x ? plat::Value(x) : plat::Value(); };
    db->execute("INSERT INTO MOVIMENTO (DTMOVIMENTO, DESCRICAO, VALOR, TIPO, NUMCONTA, SUBNUMCONTA, SUBSUBNUMCONTA,"
                " CDCENTRODECUSTO) VALUES (:D, :H, :V, :T, :C, :S, :SS, :CC)",
                {{"D", d}, {"H", h}, {"V", plat::Decimal::fromString(v)}, {"T", t}, {"C", n(c)}, {"S", n(s)},
                 {"SS", n(ss)}, {"CC", n(cc)}});
  }
  template <class F>
  void periodo(F* t) {
    t->DT_INICIAL->setDate(QDate(2024, 7, 1));
    t->DT_FINAL->setDate(QDate(2024, 7, 31));
  }
  // Description and account name of each row, "VENDA A=VENDAS / BALCAO / DINHEIRO".
  static QStringList linhas(plat::ClientDataSet& m) {
    QStringList l;
    for (m.First(); !m.Eof(); m.Next())
      l << m.FieldByName("DESCRICAO").AsString() + "=" + m.FieldByName("NOMEDACONTA").AsString();
    return l;
  }
  template <class F>
  static QStringList totais(F* t) {
    return {t->Lb_Creditos->text(), t->Lb_Debitos->text(), t->Lb_Diferenca->text()};
  }
  // The tree picker through the space bar, choosing the node of that pre-order index.
  template <class F>
  static void escolheNaArvore(F* t, int Indice) {
    ModalScript modais;
    modais.then<TFrmEscolheContaTreeview>([Indice](TFrmEscolheContaTreeview* p) {
      QTreeWidgetItemIterator it(p->TreeView2);
      for (int i = 0; i < Indice; ++i) ++it;
      p->TreeView2->setCurrentItem(*it);
      p->TreeView2DblClick();
    });
    QTest::keyClick(t->EDIT_CONTA->lineEdit(), Qt::Key_Space);
    EXPECT_EQ(modais.pending(), 0);
  }
};

}  // namespace

TEST_F(RelMovimentosConta, EveryAccountTreeChoicesAtEachLevelAndTheClearedAccount) {
  f = new TFrmrelCaixaGeral(&db.connection());
  f->show();
  EXPECT_EQ(f->caption(), "Demonstração de Movimentos por Conta");
  EXPECT_EQ(f->NivelConta(), -1);
  {
    ScriptedDialogs caixas;
    caixas.expectInformation();
    EXPECT_FALSE(f->bt_buscarClick());
    EXPECT_EQ(caixas.last().text, "Preencha Os Campos de Busca !!");
  }
  periodo(f.data());
  ASSERT_TRUE(f->bt_buscarClick());
  EXPECT_EQ(linhas(f->Tb_movimento), (QStringList{"VENDA A=VENDAS / BALCAO / DINHEIRO", "VENDA B=VENDAS / BALCAO / CARTAO",
                                                   "AJUSTE=VENDAS", "ALUGUEL JUL=DESPESAS / ALUGUEL"}));
  // The "X" movement is listed but counted in no total.
  EXPECT_EQ(totais(f.data()), (QStringList{"R$ 150,00", "R$ 40,00", "R$ 110,00"}));

  // Tree order: DESPESAS, ALUGUEL, VENDAS, BALCAO, CARTAO, DINHEIRO.
  escolheNaArvore(f.data(), 5);
  EXPECT_EQ(f->NivelConta(), 2);
  EXPECT_EQ(f->EDIT_CONTA->currentText(), "DINHEIRO");
  ASSERT_TRUE(f->bt_buscarClick());
  EXPECT_EQ(linhas(f->Tb_movimento), (QStringList{"VENDA A=DINHEIRO"}));
  escolheNaArvore(f.data(), 3);
  EXPECT_EQ(f->NivelConta(), 1);
  ASSERT_TRUE(f->bt_buscarClick());
  EXPECT_EQ(linhas(f->Tb_movimento), (QStringList{"VENDA A=BALCAO / DINHEIRO", "VENDA B=BALCAO / CARTAO"}));
  escolheNaArvore(f.data(), 2);
  EXPECT_EQ(f->NivelConta(), 0);
  ASSERT_TRUE(f->bt_buscarClick());
  EXPECT_EQ(linhas(f->Tb_movimento), (QStringList{"VENDA A=VENDAS / BALCAO / DINHEIRO", "VENDA B=VENDAS / BALCAO / CARTAO",
                                                   "AJUSTE=VENDAS"}));
  // "&Sair" in the picker keeps the choice there was.
  {
    ModalScript modais;
    modais.then<TFrmEscolheContaTreeview>([](TFrmEscolheContaTreeview* p) { p->AbandonarClick(); });
    f->EDIT_CONTAKeyPress();
  }
  EXPECT_EQ(f->EDIT_CONTA->currentText(), "VENDAS");
  // The account cleared: every account again, named by the full path.
  f->EDIT_CONTA->setEditText(QString());
  ASSERT_TRUE(f->bt_buscarClick());
  EXPECT_FALSE(ContaArvoreEscolhida);
  EXPECT_EQ(f->Tb_movimento.RecordCount(), 4);
  f->Tb_movimento.Last();
  EXPECT_EQ(f->Tb_movimento.FieldByName("NOMEDACONTA").AsString(), "DESPESAS / ALUGUEL");
  // The list is whole again: an account picked in it lists its movements, named by it.
  f->EDIT_CONTA->setCurrentIndex(f->EDIT_CONTA->findText("DESPESAS"));
  ASSERT_TRUE(f->bt_buscarClick());
  EXPECT_EQ(linhas(f->Tb_movimento), (QStringList{"ALUGUEL JUL=DESPESAS / ALUGUEL"}));
}

TEST_F(RelMovimentosConta, AnAccountPickedInTheListBeforeAnyTreeChoice) {
  f = new TFrmrelCaixaGeral(&db.connection());
  periodo(f.data());
  f->EDIT_CONTA->setCurrentIndex(f->EDIT_CONTA->findText("VENDAS"));
  ASSERT_TRUE(f->bt_buscarClick());
  EXPECT_EQ(linhas(f->Tb_movimento), (QStringList{"VENDA A=VENDAS", "VENDA B=VENDAS", "AJUSTE=VENDAS"}));
  EXPECT_EQ(totais(f.data()), (QStringList{"R$ 150,00", "R$ 0,00", "R$ 150,00"}));
}

TEST_F(RelMovimentosConta, ACostCentreAndAGridSearchChangeTheTotals) {
  f = new TFrmrelCaixaGeral(&db.connection());
  f->show();
  EXPECT_TRUE(f->Grupo_CentroDeCusto->isVisible());
  periodo(f.data());
  f->LKP_CENTRODECUSTO->setCurrentIndex(f->LKP_CENTRODECUSTO->findText("LOJA"));
  ASSERT_TRUE(f->bt_buscarClick());
  EXPECT_EQ(linhas(f->Tb_movimento),
            (QStringList{"VENDA A=VENDAS / BALCAO / DINHEIRO", "ALUGUEL JUL=DESPESAS / ALUGUEL"}));
  EXPECT_EQ(totais(f.data()), (QStringList{"R$ 100,00", "R$ 40,00", "R$ 60,00"}));
  EXPECT_EQ(f->Tb_movimento.FieldByName("CENTRODECUSTO").AsString(), "LOJA");
  {
    ModalScript modais;
    modais.then<TFrmDigitaBusca>([](TFrmDigitaBusca* b) {
      QTest::keyClicks(b->Edit_string, "VENDA");
      QTest::keyClick(b->Edit_string, Qt::Key_Return);
    });
    f->grid_MOVIMENTOTitleButtonClick("DESCRICAO");
  }
  EXPECT_EQ(f->Tb_movimento.RecordCount(), 1);
  EXPECT_EQ(totais(f.data()), (QStringList{"R$ 100,00", "R$ 0,00", "R$ 100,00"}));
  impressao_teste::VisualizadorDeTeste v;
  ASSERT_TRUE(f->ImprimirClick());
  ASSERT_EQ(v.Mostrados.size(), 1u);
  EXPECT_EQ(v.Mostrados[0].Relatorio, "TFrmImpcaixaGeralDiario");
  const QString texto = impressao_teste::LinhasDoPdf(v.Mostrados[0].Documento).join('\n');
  for (const char* t : {"MODELO COMERCIO LTDA", "RELATÓRIO LANÇAMENTOS POR CONTA", "PERIODO DE: 01/07/2024 A 31/07/2024",
                        "CENTRO DE CUSTO: LOJA", "Data de Impressão 01/08/2024", "Horário 10:00:00", "VENDA A",
                        "VENDAS / BALCAO / DINHEIRO", "NOME DA CONTA", "TOTAL MOVIMENTO", "CRÉDITO R$ 100,00",
                        "DEBITO R$ 0,00", "DIFERENÇA R$ 100,00",
                        "( DESCRIÇÃO = VENDA ) E CENTRO DE CUSTO = LOJA"})
    EXPECT_TRUE(texto.contains(QString::fromUtf8(t))) << t << "\n" << texto.toStdString();
  EXPECT_FALSE(texto.contains("ALUGUEL JUL"));
  // The centre cleared: every centre, the column hidden.
  f->LKP_CENTRODECUSTO->setCurrentIndex(0);
  ASSERT_TRUE(f->bt_buscarClick());
  EXPECT_EQ(f->Tb_movimento.RecordCount(), 4);
  f->Tb_movimento.Close();
  ScriptedDialogs caixas;
  caixas.expectInformation();
  EXPECT_FALSE(f->ImprimirClick());
  EXPECT_EQ(caixas.last().text, "Não é possível Imprimir Verifique os dados Selecionados !!");
}

TEST_F(RelMovimentosConta, CostTypeScreenConditions) {
  fv = new TFrmRelCaixaFixoVariavel(&db.connection());
  fv->show();
  EXPECT_TRUE(fv->RB_FIXO->isChecked());
  {
    ScriptedDialogs caixas;
    caixas.expectInformation();
    EXPECT_FALSE(fv->bt_buscarClick());
    EXPECT_EQ(caixas.last().text, "Os Campos de Datas São Obrigatorios !!");
  }
  periodo(fv.data());
  // Fixed: the movements on an account, sub-account or sub-sub-account marked F.
  ASSERT_TRUE(fv->bt_buscarClick());
  EXPECT_EQ(linhas(fv->Tb_movimento), (QStringList{"VENDA A=VENDAS / BALCAO / DINHEIRO",
                                                    "VENDA B=VENDAS / BALCAO / CARTAO", "AJUSTE=VENDAS"}));
  fv->RB_VARIAVEL->setChecked(true);
  ASSERT_TRUE(fv->bt_buscarClick());
  EXPECT_EQ(linhas(fv->Tb_movimento),
            (QStringList{"VENDA A=VENDAS / BALCAO / DINHEIRO", "ALUGUEL JUL=DESPESAS / ALUGUEL"}));
  // A sub-account from the tree: only its sub-sub-accounts' cost type counts, not its own.
  fv->RB_FIXO->setChecked(true);
  escolheNaArvore(fv.data(), 3);
  ASSERT_TRUE(fv->bt_buscarClick());
  EXPECT_EQ(linhas(fv->Tb_movimento), (QStringList{"VENDA B=BALCAO / CARTAO"}));
  // An account picked in the list carries the type itself.
  fv->EDIT_CONTA->setEditText(QString());
  ASSERT_TRUE(fv->bt_buscarClick());
  fv->EDIT_CONTA->setCurrentIndex(fv->EDIT_CONTA->findText("DESPESAS"));
  ASSERT_TRUE(fv->bt_buscarClick());
  EXPECT_EQ(fv->Tb_movimento.RecordCount(), 0);
  fv->RB_VARIAVEL->setChecked(true);
  ASSERT_TRUE(fv->bt_buscarClick());
  // The screen keeps the level of its last tree choice (a sub-account): the name from that level down.
  EXPECT_EQ(linhas(fv->Tb_movimento), (QStringList{"ALUGUEL JUL=ALUGUEL"}));
  EXPECT_EQ(totais(fv.data()), (QStringList{"R$ 0,00", "R$ 40,00", "R$ -40,00"}));
  impressao_teste::VisualizadorDeTeste v;
  ASSERT_TRUE(fv->ImprimirClick());
  ASSERT_EQ(v.Mostrados.size(), 1u);
  EXPECT_EQ(v.Mostrados[0].Relatorio, "TFrmImpCaixaFixoVariavel");
  const QString texto = impressao_teste::LinhasDoPdf(v.Mostrados[0].Documento).join('\n');
  for (const char* t : {"RELATÓRIO LANÇAMENTO FIXO / VARIAVEL", "CUSTO: VARIAVEL", "CONTA: DESPESAS", "ALUGUEL JUL",
                        "DEBITO R$ 40,00", "DIFERENÇA R$ -40,00"})
    EXPECT_TRUE(texto.contains(QString::fromUtf8(t))) << t << "\n" << texto.toStdString();
  EXPECT_FALSE(texto.contains("CENTRO DE CUSTO"));
}
