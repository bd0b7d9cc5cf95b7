// The receivables windows by note and by bill on a real database: each situation's rows and totals
// (a row due today falls due, a null PAGO counts as not paid, the duplicates of orders paid at sight
// never listed), "TODOS" and its refusal, the quick search, a grid search that leaves nothing, the
// printouts read back from their PDF and the notes of a duplicate's bill.
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>

#include "norvane/core/UDigitaBusca.h"
#include "norvane/receivables/UContasReceberFaturas.h"
#include "norvane/receivables/UContasReceberNotas.h"
#include "norvane/receivables/URecebimentoMostraNotasFat.h"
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

const QDate Hoje(2024, 8, 1);

struct ContasReceberSituacao : ::testing::Test {
  plat::test::TestDatabase db;
  QPointer<TFrmContasReceberNotas> n;
  QPointer<TFrmContasReceberFaturas> d;

  void SetUp() override {
    plat::Clock::set(Hoje, QTime(9, 30));
    db->execute("UPDATE EMPRESA SET NOMEFANTASIA = 'LOJA MODELO', RAZAOSOCIAL = 'MODELO COMERCIO LTDA'");
    db->execute("INSERT INTO FUNCIONARIO (CDFUNC, NOME) VALUES (3, 'CARLOS VENDEDOR')");
    db->execute("INSERT INTO CLIENTE (CDCLIENTE, NOME, CDFUNC, ENDERECO, BAIRRO, CIDADE, ESTADO, CEP, OBS) VALUES"
                " (1, 'ANA', 3, 'RUA A, 10', 'CENTRO', 'CURITIBA', 'PR', '80000000', 'PAGA EM DIA')");
    db->execute("INSERT INTO CLIENTE (CDCLIENTE, NOME) VALUES (2, 'BRUNO D''AVILA')");
    db->execute("INSERT INTO FONE (CDFONE, CDCLIENTE, FONE) VALUES (11, 1, '(41) 3333-1111')");
    db->execute("INSERT INTO FONE (CDFONE, CDCLIENTE, FONE) VALUES (12, 1, '(41) 9999-2222')");
    // Notes: 1 overdue, 2 due today (PAGO null), 3 to fall due, 4 paid, 5 billed, 6 a service order.
    nota(1, 1, 101, nullptr, "2024-07-01", "2024-07-10", "100.00", "60.00", "N", false);
    nota(2, 2, 102, nullptr, "2024-07-05", "2024-08-01", "50.00", "50.00", nullptr, false);
    nota(3, 1, 103, nullptr, "2024-07-20", "2024-09-01", "30.00", "30.00", "N", false);
    nota(4, 2, 104, nullptr, "2024-07-02", "2024-07-30", "80.00", "0.00", "S", false);
    nota(5, 1, 105, nullptr, "2024-07-03", "2024-07-30", "70.00", "70.00", "N", true);
    nota(6, 2, 0, "OS-77", "2024-07-25", "2024-07-25", "40.00", "40.00", "N", false);
    db->execute("INSERT INTO FATURA (CDFATURA, CDCLIENTE, VALOR, FALTA) VALUES (9, 1, 300, 200)");
    db->execute("INSERT INTO FATURA (CDFATURA, CDCLIENTE, VALOR, FALTA) VALUES (10, 2, 40, 40)");
    duplicata(91, 9, "9/1", "2024-07-15", "100.00", "100.00", "N", nullptr);
    duplicata(92, 9, "9/2", "2024-08-15", "100.00", "100.00", nullptr, "N");
    duplicata(93, 9, "9/3", "2024-06-15", "100.00", "0.00", "S", nullptr);
    duplicata(94, 10, "10/1", "2024-07-01", "40.00", "40.00", "N", "S");  // an order paid at sight
  }
  void TearDown() override {
    if (n) delete n.data();
    if (d) delete d.data();
    QApplication::processEvents();
    plat::Clock::reset();
  }
  void nota(int cd, int cliente, int pedido, const char* os, const char* data, const char* venc, const char* valor,
            const char* falta, const char* pago, bool faturada) {
    db->execute("INSERT INTO NOTA (CDNOTA, CDCLIENTE, CDPEDIDOVENDA, CDORDEMSERVICO, NUMEROOS, DTNOTA, DTVENCIMENTO,"
                " VALOR, FALTA, PAGO, CDFATURA, DTULTPGTO) VALUES (:C, :CL, :P, :O, :NO, :D, :V, :VA, :F, :PG, :FA, :U)",
                {{"C", cd}, {"CL", cliente}, {"P", pedido ? plat::Value(pedido) : plat::Value()},
                 {"O", os ? plat::Value(cd) : plat::Value()}, {"NO", os ? plat::Value(os) : plat::Value()},
                 {"D", data}, {"V", venc}, {"VA", plat::Decimal::fromString(valor)},
                 {"F", plat::Decimal::fromString(falta)}, {"PG", pago ? plat::Value(pago) : plat::Value()},
                 {"FA", faturada ? plat::Value(9) : plat::Value()},
                 {"U", QString(pago ? pago : "") == "S" ? plat::Value("2024-07-28") : plat::Value()}});
  }
  void duplicata(int cd, int fatura, const char* numero, const char* venc, const char* valor, const char* falta,
                 const char* pago, const char* avista) {
    db->execute("INSERT INTO DUPLICATADAFATURA (CDDUPLICATADAFATURA, CDFATURA, NUMDUPLICATA, DTVENCIMENTO, VALOR,"
                " FALTA, PAGO, DPL_PEDIDO_A_VISTA) VALUES (:C, :F, :N, :V, :VA, :FA, :P, :A)",
                {{"C", cd}, {"F", fatura}, {"N", numero}, {"V", venc}, {"VA", plat::Decimal::fromString(valor)},
                 {"FA", plat::Decimal::fromString(falta)}, {"P", pago ? plat::Value(pago) : plat::Value()},
                 {"A", avista ? plat::Value(avista) : plat::Value()}});
  }
  template <class F>
  QStringList valores(F* f, const char* campo) {
    QStringList l;
    for (f->Q_Lista.First(); !f->Q_Lista.Eof(); f->Q_Lista.Next()) l << f->Q_Lista.FieldByName(campo).AsString();
    return l;
  }
  template <class F>
  QStringList totais(F* f) {
    return {f->Lb_TotalDuplicatas->text(), f->Lb_TotalAVencer->text(), f->Lb_TotalVencido->text()};
  }
  template <class F>
  void pesquisa(F* f, int situacao) {
    f->CMB_BUSCAChange(situacao);
    ASSERT_TRUE(f->PesquisarClick());
  }
};

}  // namespace

TEST_F(ContasReceberSituacao, NotesOfEachSituationAndTheirTotals) {
  n = new TFrmContasReceberNotas(&db.connection());
  EXPECT_EQ(n->caption(), "Contas a Receber (Pedidos)");
  EXPECT_FALSE(n->Q_Lista.Active());
  EXPECT_EQ(n->CMB_BUSCA->currentIndex(), 0);
  EXPECT_EQ(n->Painel_Pesquisa->height(), 95);
  // Not paid and not billed: the overdue note, the one due today (PAGO null) and the later ones.
  pesquisa(n.data(), 0);
  EXPECT_EQ(valores(n.data(), "CDNOTA"), (QStringList{"1", "2", "3", "6"}));
  // Total = FALTA: 60 + 50 + 30 + 40; overdue 60 + 40 (the service order due a week ago).
  EXPECT_EQ(totais(n.data()), (QStringList{"180,00", "80,00", "100,00"}));
  // Paid: the total sums VALOR, the split FALTA (nothing left open).
  pesquisa(n.data(), 1);
  EXPECT_EQ(valores(n.data(), "CDNOTA"), (QStringList{"4"}));
  EXPECT_EQ(totais(n.data()), (QStringList{"80,00", "0,00", "0,00"}));
  // "TODOS" needs both dates and keeps the list shown until they are there.
  n->CMB_BUSCAChange(2);
  EXPECT_FALSE(n->DT_INICIAL->isHidden());
  {
    ScriptedDialogs caixas;
    caixas.expectInformation();
    n->DT_INICIAL->setDate(QDate(2024, 7, 1));
    EXPECT_FALSE(n->PesquisarClick());
    EXPECT_EQ(caixas.last().text, "Digite Datas Para Pesquisa! ");
  }
  EXPECT_EQ(n->Q_Lista.RecordCount(), 1);
  n->DT_FINAL->setDate(QDate(2024, 7, 5));
  ASSERT_TRUE(n->PesquisarClick());
  // Billed and paid notes alike, by note date.
  EXPECT_EQ(valores(n.data(), "CDNOTA"), (QStringList{"1", "4", "5", "2"}));
  EXPECT_EQ(totais(n.data()), (QStringList{"300,00", "50,00", "130,00"}));
  // Choosing "TODOS" again empties the dates; another situation hides them.
  n->CMB_BUSCAChange(2);
  EXPECT_TRUE(n->DT_INICIAL->isBlank());
  n->CMB_BUSCAChange(0);
  EXPECT_TRUE(n->DT_INICIAL->isHidden());
}

// A list read a row at a time: its totals come from their own statement and are those of the
// whole list, for the notes and the duplicates in each situation.
TEST_F(ContasReceberSituacao, TotalsOfAListNotReadWholeAreThoseOfTheWholeList) {
  n = new TFrmContasReceberNotas(&db.connection());
  d = new TFrmContasReceberFaturas(&db.connection());
  for (int situacao : {0, 1, 2}) {
    SCOPED_TRACE(situacao);
    for (auto* lista : {&n->Q_Lista, &d->Q_Lista}) lista->SetPacketRecords(0);
    n->CMB_BUSCAChange(situacao);
    d->CMB_BUSCAChange(situacao);
    if (situacao == 2)
      for (plat::DBDateEdit* e : {n->DT_INICIAL, d->DT_INICIAL}) e->setDate(QDate(2024, 7, 1));
    if (situacao == 2)
      for (plat::DBDateEdit* e : {n->DT_FINAL, d->DT_FINAL}) e->setDate(QDate(2024, 9, 30));
    ASSERT_TRUE(n->PesquisarClick());
    ASSERT_TRUE(d->PesquisarClick());
    const QStringList inteiras[] = {totais(n.data()), totais(d.data())};
    for (auto* lista : {&n->Q_Lista, &d->Q_Lista}) lista->SetPacketRecords(1);
    ASSERT_TRUE(n->PesquisarClick());
    ASSERT_TRUE(d->PesquisarClick());
    // Their statement runs in the background: the values come after the first screen.
    EXPECT_EQ(totais(n.data()), (QStringList{"", "", ""}));
    QTRY_COMPARE(totais(n.data()), inteiras[0]);
    d->AguardaTotais();
    EXPECT_EQ(totais(d.data()), inteiras[1]);
  }
}

// A second search before the first one's totals are in shows only the second's; a window closed
// before its totals come is left alone.
TEST_F(ContasReceberSituacao, ASecondSearchDropsTheFirstOnesTotalsAndAClosedWindowGetsNone) {
  n = new TFrmContasReceberNotas(&db.connection());
  n->Q_Lista.SetPacketRecords(1);
  pesquisa(n.data(), 0);
  pesquisa(n.data(), 1);
  QTRY_COMPARE(totais(n.data()), (QStringList{"80,00", "0,00", "0,00"}));
  QTest::qWait(50);
  EXPECT_EQ(totais(n.data()), (QStringList{"80,00", "0,00", "0,00"}));
  // A printout shows the totals: it waits for them.
  impressao_teste::VisualizadorDeTeste v;
  pesquisa(n.data(), 0);
  n->ImprimirClick();
  ASSERT_EQ(v.Mostrados.size(), 1u);
  EXPECT_TRUE(impressao_teste::LinhasDoPdf(v.Mostrados[0].Documento).join('\n').contains("TOTAL PEDIDOS: R$ 180,00"));
  pesquisa(n.data(), 0);
  delete n.data();
  d = new TFrmContasReceberFaturas(&db.connection());
  d->Q_Lista.SetPacketRecords(1);
  pesquisa(d.data(), 0);
  delete d.data();
  QTest::qWait(100);
}

TEST_F(ContasReceberSituacao, DuplicatesOfEachSituationWithoutThoseOfOrdersPaidAtSight) {
  d = new TFrmContasReceberFaturas(&db.connection());
  EXPECT_EQ(d->caption(), "Contas a Receber (Duplicatas)");
  pesquisa(d.data(), 0);
  // A null PAGO is not paid; 10/1 (an order paid at sight) is never listed.
  EXPECT_EQ(valores(d.data(), "NUMDUPLICATA"), (QStringList{"9/1", "9/2"}));
  EXPECT_EQ(totais(d.data()), (QStringList{"200,00", "100,00", "100,00"}));
  d->Q_Lista.First();
  EXPECT_EQ(d->Q_Lista.FieldByName("FONECLIENTE").AsString(), "(41) 3333-1111");
  EXPECT_EQ(d->Q_Lista.FieldByName("VENDEDORRESP").AsString(), "CARLOS VENDEDOR");
  pesquisa(d.data(), 1);
  EXPECT_EQ(valores(d.data(), "NUMDUPLICATA"), (QStringList{"9/3"}));
  EXPECT_EQ(totais(d.data()), (QStringList{"100,00", "0,00", "0,00"}));
  d->CMB_BUSCAChange(2);
  {
    ScriptedDialogs caixas;
    caixas.expectInformation();
    EXPECT_FALSE(d->PesquisarClick());
    EXPECT_EQ(caixas.last().text, "Digite Datas Para Pesquisa!");
  }
  d->DT_INICIAL->setDate(QDate(2024, 6, 1));
  d->DT_FINAL->setDate(QDate(2024, 7, 31));
  ASSERT_TRUE(d->PesquisarClick());
  EXPECT_EQ(valores(d.data(), "NUMDUPLICATA"), (QStringList{"9/3", "9/1"}));
  EXPECT_EQ(totais(d.data()), (QStringList{"200,00", "0,00", "100,00"}));
}

TEST_F(ContasReceberSituacao, QuickSearchByNumberAndItsMessages) {
  n = new TFrmContasReceberNotas(&db.connection());
  n->show();
  pesquisa(n.data(), 0);
  n->EDIT_BUSCACODIGOOS()->setText("os-7");
  EXPECT_TRUE(n->BuscaRapida(1));
  EXPECT_EQ(n->Q_Lista.FieldByName("CDNOTA").AsInteger(), 6);
  n->EDIT_BUSCACODIGO()->setText("103");
  EXPECT_TRUE(n->BuscaRapida(0));
  EXPECT_EQ(n->Q_Lista.FieldByName("CDNOTA").AsInteger(), 3);
  {
    ScriptedDialogs caixas;
    caixas.expectWarning();
    n->EDIT_BUSCACODIGO()->setText("999");
    EXPECT_FALSE(n->BuscaRapida(0));
    EXPECT_EQ(caixas.last().text, "Nota não encontrada!");
  }
  n->Lb_LocalizarClick();
  EXPECT_EQ(n->Painel_Pesquisa->height(), 130);
  EXPECT_EQ(n->Lb_Localizar->text(), "   LOCALIZAR   ««");
  n->Lb_LocalizarClick();
  EXPECT_EQ(n->Painel_Pesquisa->height(), 95);
  d = new TFrmContasReceberFaturas(&db.connection());
  pesquisa(d.data(), 0);
  ScriptedDialogs caixas;
  caixas.expectWarning();
  d->EDIT_BUSCACODIGO()->setText("8/");
  EXPECT_FALSE(d->BuscaRapida(0));
  EXPECT_EQ(caixas.last().text, "Duplicata não encontrada!");
}

TEST_F(ContasReceberSituacao, AGridSearchRecomputesTheTotalsAlsoWhenItLeavesNothing) {
  n = new TFrmContasReceberNotas(&db.connection());
  n->show();
  pesquisa(n.data(), 0);
  {
    ModalScript modais;
    modais.then<TFrmDigitaBusca>([](TFrmDigitaBusca* b) {
      QTest::keyClicks(b->Edit_string, "ANA");
      QTest::keyClick(b->Edit_string, Qt::Key_Return);
    });
    n->TituloClick("NOME");
  }
  QStringList achadas = valores(n.data(), "CDNOTA");
  achadas.sort();
  EXPECT_EQ(achadas, (QStringList{"1", "3"}));
  EXPECT_EQ(totais(n.data()), (QStringList{"90,00", "30,00", "60,00"}));
  EXPECT_TRUE(n->Painel_Filtro->caption().contains("ANA")) << n->Painel_Filtro->caption().toStdString();
  n->TituloClick("NOME");  // the same column again ends the search
  {
    ModalScript modais;
    modais.then<TFrmDigitaBusca>([](TFrmDigitaBusca* b) {
      QTest::keyClicks(b->Edit_string, "NINGUEM");
      QTest::keyClick(b->Edit_string, Qt::Key_Return);
    });
    ScriptedDialogs caixas;
    caixas.expectWarning();
    n->TituloClick("NOME");
  }
  EXPECT_EQ(n->Q_Lista.RecordCount(), 0);
  EXPECT_EQ(totais(n.data()), (QStringList{"0,00", "0,00", "0,00"}));
}

TEST_F(ContasReceberSituacao, PrintoutsOfNotesAndDuplicates) {
  impressao_teste::VisualizadorDeTeste v;
  n = new TFrmContasReceberNotas(&db.connection());
  {
    // Nothing listed yet: told so, nothing previewed.
    ScriptedDialogs caixas;
    caixas.expectInformation();
    n->ImprimirClick();
    EXPECT_EQ(caixas.last().text, "Não existem dados para impressão!");
    EXPECT_TRUE(v.Mostrados.empty());
  }
  pesquisa(n.data(), 0);
  n->ImprimirClick();
  ASSERT_EQ(v.Mostrados.size(), 1u);
  EXPECT_EQ(v.Mostrados[0].Relatorio, "TFrmImpContasReceberPedidos");
  const QString pedidos = impressao_teste::LinhasDoPdf(v.Mostrados[0].Documento).join('\n');
  for (const char* t : {"Norvane - LOJA MODELO", "RELATÓRIO DE CONTAS A RECEBER - PEDIDOS", "PEDIDOS NÃO PAGO.",
                        "Nº PEDIDO", "VENCIMENT.", "DATA PAG.", "BRUNO D'AVILA", "OS-77", "TOTAL PEDIDOS: R$ 180,00",
                        "01/08/2024"})
    EXPECT_TRUE(pedidos.contains(QString::fromUtf8(t))) << t << "\n" << pedidos.toStdString();

  d = new TFrmContasReceberFaturas(&db.connection());
  {
    ScriptedDialogs caixas;
    caixas.expectInformation();
    EXPECT_FALSE(d->ImpressaoDuplicatasClick());
    EXPECT_EQ(caixas.last().text, "Não existem dados para impressão!");
  }
  d->CMB_BUSCAChange(2);
  d->DT_INICIAL->setDate(QDate(2024, 6, 1));
  d->DT_FINAL->setDate(QDate(2024, 8, 31));
  ASSERT_TRUE(d->PesquisarClick());
  ASSERT_TRUE(d->ImpressaoDuplicatasClick());
  ASSERT_TRUE(d->ImpressoDuplicatasComEnderecoClick());
  ASSERT_EQ(v.Mostrados.size(), 3u);
  EXPECT_EQ(v.Mostrados[1].Relatorio, "TFrmImpContasReceberDuplicatas");
  const QString simples = impressao_teste::LinhasDoPdf(v.Mostrados[1].Documento).join('\n');
  for (const char* t : {"Norvane - MODELO COMERCIO LTDA", "RELATÓRIO DE CONTAS A RECEBER - DUPLICATAS",
                        "Datas: 01/06/2024 a 31/08/2024", "Filtro:", "9/2", "TOTAL A VENCER: R$ 100,00",
                        "TOTAL VENCIDO: R$ 100,00", "TOTAL DUPLICATAS: R$ 300,00"})
    EXPECT_TRUE(simples.contains(QString::fromUtf8(t))) << t << "\n" << simples.toStdString();
  EXPECT_EQ(v.Mostrados[2].Relatorio, "TFrmImpContasReceberDuplicatasComEndereco");
  const QString endereco = impressao_teste::LinhasDoPdf(v.Mostrados[2].Documento).join('\n');
  for (const char* t : {"ENEDEREÇO", "RUA A, 10", "CENTRO", "(41) 3333-1111", "PAGA EM DIA"})
    EXPECT_TRUE(endereco.contains(QString::fromUtf8(t))) << t << "\n" << endereco.toStdString();
  // Back to another situation: the dates are out of the print.
  d->CMB_BUSCAChange(0);
  ASSERT_TRUE(d->PesquisarClick());
  ASSERT_TRUE(d->ImpressaoDuplicatasClick());
  EXPECT_FALSE(impressao_teste::TextoDoPdf(v.Mostrados[3].Documento).contains("Datas:"));
}

TEST_F(ContasReceberSituacao, TheNotesOfTheDuplicatesBill) {
  db->execute("INSERT INTO NOTA (CDNOTA, CDCLIENTE, CDPEDIDOVENDA, CDFATURA, DTNOTA, VALOR, FALTA) VALUES"
              " (50, 1, 555, 9, '2024-06-01', 300, 0)");
  d = new TFrmContasReceberFaturas(&db.connection());
  pesquisa(d.data(), 0);
  d->Q_Lista.First();
  ModalScript modais;
  modais.then<TFrmRecebimentoMostraNotasFat>([](TFrmRecebimentoMostraNotasFat* m) {
    EXPECT_EQ(m->PCDFATURA, 9);
    EXPECT_EQ(m->Lb_Duplicata->text(), "9/1");
    EXPECT_EQ(m->Grid_Notas->rowCount(), 2);  // notes 5 and 50 of bill 9
    m->close();
  });
  d->MostrarNotasdaFatura->trigger();
  EXPECT_EQ(modais.pending(), 0);
}
