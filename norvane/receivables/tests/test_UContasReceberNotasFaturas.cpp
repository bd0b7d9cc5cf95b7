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

#include <algorithm>
#include <tuple>
#include <vector>

#include "norvane/core/UDigitaBusca.h"
#include "norvane/receivables/UContasReceberFaturas.h"
#include "norvane/receivables/UContasReceberNotas.h"
#include "norvane/receivables/URecebimentoMostraNotasFat.h"
#include "norvane/receivables/U_ImpressaoFinanceiro.h"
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

namespace {

// The rows of a statement, each its columns as text, with the runs of rows equal in the order's
// columns sorted among themselves (their order is the engine's choice, in any statement).
std::vector<QStringList> LinhasEmOrdem(plat::Connection& c, const QString& Sql, const plat::Params& P,
                                       const std::vector<int>& ColunasDaOrdem) {
  std::vector<QStringList> linhas;
  for (const plat::Record& r : c.query(Sql.toStdString(), P)) {
    QStringList l;
    for (std::size_t i = 0; i < r.size(); ++i) l << (r[i].isNull() ? QStringLiteral("<null>") : r[i].asString());
    linhas.push_back(l);
  }
  const auto chave = [&](const QStringList& l) {
    QStringList k;
    for (int i : ColunasDaOrdem) k << l[i];
    return k;
  };
  for (std::size_t i = 0; i < linhas.size();) {
    std::size_t j = i + 1;
    while (j < linhas.size() && chave(linhas[j]) == chave(linhas[i])) ++j;
    std::sort(linhas.begin() + i, linhas.begin() + j);
    i = j;
  }
  return linhas;
}

QStringList Coluna(const std::vector<QStringList>& Linhas, int Indice) {
  QStringList l;
  for (const QStringList& r : Linhas) l << r[Indice];
  return l;
}

// The totals as the window shows them, worked out from the rows listed.
QStringList TotaisDasLinhas(const std::vector<QStringList>& Linhas, int Situacao, int iValor, int iFalta, int iVenc) {
  plat::Decimal total, aVencer, vencido;
  for (const QStringList& l : Linhas) {
    const plat::Decimal falta = plat::Decimal::fromString(l[iFalta].toStdString());
    total += Situacao == 0 ? falta : plat::Decimal::fromString(l[iValor].toStdString());
    const bool vence = l[iVenc] != "<null>" && QDate::fromString(l[iVenc], Qt::ISODate) < Hoje;
    (vence ? vencido : aVencer) += falta;
  }
  return {Valor2(total), Valor2(aVencer), Valor2(vencido)};
}

}  // namespace

// The lists read in the order of their indexes (the notes from their date index, the duplicates
// name after name) give the rows and the order of the plain statements they stand for, sorted
// whole: with ties in the order's columns, nulls in them, notes of customers no longer registered,
// duplicates without a bill or a customer's name, names that compare equal spelled otherwise,
// paid, unpaid and odd PAGO marks, customers deleted, given another code or registered again and
// bills given another customer after billing; the totals are those of the rows listed.
TEST_F(ContasReceberSituacao, ListsReadInIndexOrderGiveTheRowsAndOrderOfTheSortedStatements) {
  for (auto [cd, nome] : std::vector<std::pair<int, const char*>>{
           {3, "JOSÉ DA SILVA"}, {4, "jose da silva"}, {5, nullptr}, {6, "ANA"}, {7, "ZECA"}, {60, "BETO"}})
    db->execute("INSERT INTO CLIENTE (CDCLIENTE, NOME) VALUES (:C, :N)",
                {{"C", cd}, {"N", nome ? plat::Value(QString::fromUtf8(nome)) : plat::Value()}});
  // Notes: (code, customer, order, service order, date, PAGO, billed).
  struct Nota {
    int cd;
    plat::Value cliente, pedido, os, data, pago;
    bool faturada;
  };
  const plat::Value nulo;
  for (const Nota& x : std::vector<Nota>{{10, 1, 200, nulo, "2024-07-01", "N", false},
                                         {11, 2, nulo, 11, "2024-07-01", nulo, false},
                                         {12, 2, nulo, nulo, "2024-07-01", "X", false},
                                         {13, 99, 300, nulo, "2024-07-02", "N", false},  // customer gone
                                         {14, nulo, 301, nulo, "2024-07-02", "N", false},
                                         {15, 1, 302, nulo, nulo, "N", false},
                                         {16, 1, 200, nulo, "2024-07-01", "N", false},  // ties with 10
                                         {17, 2, 303, nulo, "2024-07-03", "S", false},
                                         {18, 2, 304, nulo, "2024-07-03", " ", false},
                                         {19, 1, 305, nulo, "2024-07-04", "Z", false},
                                         {20, 1, 306, nulo, "2024-07-04", "N", true}})
    db->execute("INSERT INTO NOTA (CDNOTA, CDCLIENTE, CDPEDIDOVENDA, CDORDEMSERVICO, DTNOTA, DTVENCIMENTO, VALOR,"
                " FALTA, PAGO, CDFATURA) VALUES (:C, :CL, :P, :O, :D, '2024-07-20', 25, :F, :PG, :FA)",
                {{"C", x.cd}, {"CL", x.cliente}, {"P", x.pedido}, {"O", x.os}, {"D", x.data},
                 {"F", x.pago.asString() == "S" ? plat::Decimal(0) : plat::Decimal(25)}, {"PG", x.pago},
                 {"FA", x.faturada ? plat::Value(9) : nulo}});
  // Bills: of the customers above, of the one without a name, of none, of codes no customer has
  // (above the last, below the first, between two).
  for (auto [fatura, cliente] : std::vector<std::pair<int, plat::Value>>{
           {20, 3}, {21, 4}, {22, 5}, {23, nulo}, {24, 99}, {25, 0}, {26, 6}, {27, 50}, {28, 60}})
    db->execute("INSERT INTO FATURA (CDFATURA, CDCLIENTE, VALOR, FALTA) VALUES (:F, :C, 100, 100)",
                {{"F", fatura}, {"C", cliente}});
  // Duplicates: (code, bill, number, due date, PAGO, paid at sight).
  for (auto [cd, fatura, numero, venc, pago, avista] :
       std::vector<std::tuple<int, plat::Value, plat::Value, plat::Value, plat::Value, plat::Value>>{
           {201, 20, "1", "2024-07-10", "N", nulo}, {202, 21, "2", "2024-07-10", nulo, "N"},
           {203, 20, "3", "2024-07-05", "N", nulo}, {204, 21, "0", "2024-07-05", "X", nulo},
           {205, 22, "1", "2024-07-01", "N", nulo}, {206, 23, "1", nulo, "N", nulo},
           {207, 24, "1", "2024-06-01", nulo, nulo}, {208, 25, nulo, "2024-06-01", "N", nulo},
           {209, 27, "1", "2024-06-02", "N", nulo}, {210, nulo, "5", "2024-06-03", "N", nulo},
           {211, 26, "1", "2024-07-10", "N", nulo}, {212, 26, "9/1", "2024-07-15", "N", nulo},  // ties with 91
           {213, 28, "1", "2024-07-20", "S", nulo}, {214, 28, "2", "2024-07-21", "N", "S"},
           {215, 28, "3", "2024-07-22", nulo, nulo}, {216, 20, "4", "2024-07-11", "S", nulo},
           {217, 22, "2", "2024-07-02", "S", nulo}})
    db->execute("INSERT INTO DUPLICATADAFATURA (CDDUPLICATADAFATURA, CDFATURA, NUMDUPLICATA, DTVENCIMENTO, VALOR, FALTA,"
                " PAGO, DPL_PEDIDO_A_VISTA) VALUES (:C, :F, :N, :V, 40, :FA, :P, :A)",
                {{"C", cd}, {"F", fatura}, {"N", numero}, {"V", venc},
                 {"FA", pago.asString() == "S" ? plat::Decimal(0) : plat::Decimal(40)}, {"P", pago}, {"A", avista}});

  // The statements as they were, each sorting every row of its situation.
  const QString notasAntes = QStringLiteral(
      "SELECT N.CDNOTA, N.CDCLIENTE, C.NOME, N.NUMNOTA, N.DTVENCIMENTO, N.DTNOTA, N.VALOR, N.CDPEDIDOVENDA,"
      " N.CDORDEMSERVICO, N.NUMEROOS, N.FALTA, N.DTULTPGTO FROM NOTA N JOIN CLIENTE C ON C.CDCLIENTE = N.CDCLIENTE"
      " WHERE %1 ORDER BY N.DTNOTA, N.CDPEDIDOVENDA, N.CDORDEMSERVICO");
  const QStringList condicoesNotas = {"(N.PAGO IS NULL OR N.PAGO <> 'S') AND N.CDFATURA IS NULL",
                                      "N.PAGO = 'S' AND N.CDFATURA IS NULL",
                                      "N.DTNOTA BETWEEN :PDTINICIAL AND :PDTFINAL"};
  const QString duplicatasAntes = QStringLiteral(
      "SELECT F.CDFATURA, F.CDCLIENTE, C.NOME, D.NUMDUPLICATA, D.DTVENCIMENTO, D.VALOR, D.FALTA, D.PAGO, C.CDFUNC,"
      " FU.NOME AS VENDEDORRESP, D.DTULTPGTO, C.ENDERECO, C.BAIRRO, C.CIDADE, C.ESTADO, C.CEP, C.OBS,"
      " (SELECT FIRST 1 FO.FONE FROM FONE FO WHERE FO.CDCLIENTE = F.CDCLIENTE ORDER BY FO.CDFONE) AS FONECLIENTE,"
      " D.CDDUPLICATADAFATURA FROM DUPLICATADAFATURA D LEFT JOIN FATURA F ON F.CDFATURA = D.CDFATURA"
      " LEFT JOIN CLIENTE C ON C.CDCLIENTE = F.CDCLIENTE LEFT JOIN FUNCIONARIO FU ON FU.CDFUNC = C.CDFUNC"
      " WHERE (D.DPL_PEDIDO_A_VISTA IS NULL OR D.DPL_PEDIDO_A_VISTA <> 'S') AND %1"
      " ORDER BY C.NOME, D.DTVENCIMENTO, D.NUMDUPLICATA");
  const QStringList condicoesDuplicatas = {"(D.PAGO IS NULL OR D.PAGO <> 'S')", "D.PAGO <> 'N'",
                                           "D.DTVENCIMENTO BETWEEN :PDTINICIAL AND :PDTFINAL"};
  const plat::Params intervalo = {{"PDTINICIAL", QDate(2024, 6, 1)}, {"PDTFINAL", QDate(2024, 7, 31)}};

  const auto compara = [&](const char* fase) {
    n = new TFrmContasReceberNotas(&db.connection());
    d = new TFrmContasReceberFaturas(&db.connection());
    for (int s : {0, 1, 2}) {
      SCOPED_TRACE(std::string(fase) + " situation " + std::to_string(s));
      const plat::Params p = s == 2 ? intervalo : plat::Params{};
      const auto notas = LinhasEmOrdem(*db, notasAntes.arg(condicoesNotas[s]), p, {5, 7, 8});
      EXPECT_EQ(LinhasEmOrdem(*db, SqlContasReceberNotas(s), p, {5, 7, 8}), notas);
      const auto duplicatas = LinhasEmOrdem(*db, duplicatasAntes.arg(condicoesDuplicatas[s]), p, {2, 4, 3});
      EXPECT_EQ(LinhasEmOrdem(*db, SqlContasReceberFaturas(s), p, {2, 4, 3}), duplicatas);
      // The windows read a row at a time: the totals of their own statement are those of the rows.
      for (auto* lista : {&n->Q_Lista, &d->Q_Lista}) lista->SetPacketRecords(1);
      n->CMB_BUSCAChange(s);
      d->CMB_BUSCAChange(s);
      for (plat::DBDateEdit* e : {n->DT_INICIAL, d->DT_INICIAL}) e->setDate(QDate(2024, 6, 1));
      for (plat::DBDateEdit* e : {n->DT_FINAL, d->DT_FINAL}) e->setDate(QDate(2024, 7, 31));
      ASSERT_TRUE(n->PesquisarClick());
      ASSERT_TRUE(d->PesquisarClick());
      n->AguardaTotais();
      d->AguardaTotais();
      EXPECT_EQ(totais(n.data()), TotaisDasLinhas(notas, s, 6, 10, 4));
      EXPECT_EQ(totais(d.data()), TotaisDasLinhas(duplicatas, s, 5, 6, 4));
    }
    // The windows' attachments for their totals go with them (they would keep the schema in use).
    delete n.data();
    delete d.data();
  };
  compara("with the bills' foreign key");
  // Not paid: those without a customer's name first (the null due date first, then the null
  // number), then ANA's two customers together, BETO, and the two spellings of JOSÉ DA SILVA as one
  // name; 212 and 91 tie on everything the list orders by.
  const auto naoPagas = LinhasEmOrdem(*db, SqlContasReceberFaturas(0), {}, {2, 4, 3});
  EXPECT_EQ(Coluna(naoPagas, 18), (QStringList{"206", "208", "207", "209", "210", "205", "211", "212", "91", "92",
                                              "215", "204", "203", "201", "202"}));
  // Not paid notes: the one without a date first, then by order and service order within a day
  // (nulls first; 10 and 16 tie); marks other than 'S' are not paid; the note of a customer no
  // longer registered or of none is not listed.
  EXPECT_EQ(Coluna(LinhasEmOrdem(*db, SqlContasReceberNotas(0), {}, {5, 7, 8}), 0),
            (QStringList{"15", "12", "11", "1", "10", "16", "18", "19", "2", "3", "6"}));

  // A database whose duplicates are not tied to their bills by a foreign key may hold one whose
  // bill is gone: it has no customer's name either.
  db->executeRaw("ALTER TABLE DUPLICATADAFATURA DROP CONSTRAINT FK_DUPLICATADAFATURA_FATURA");
  db->execute("INSERT INTO DUPLICATADAFATURA (CDDUPLICATADAFATURA, CDFATURA, NUMDUPLICATA, DTVENCIMENTO, VALOR, FALTA,"
              " PAGO) VALUES (218, 999, '1', '2024-05-01', 40, 40, 'N')");
  compara("without it");
  EXPECT_EQ(Coluna(LinhasEmOrdem(*db, SqlContasReceberFaturas(0), {}, {2, 4, 3}), 18).mid(0, 3),
            (QStringList{"206", "218", "208"}));

  // Customers and bills changed after billing: BETO deleted with his bill, ZECA's code changed
  // after a bill of his, one of JOSÉ's bills moved to a code no customer has, a customer
  // registered under the code of bill 27, the customer of bill 26 deleted and registered again
  // under the same code with another name.
  db->execute("INSERT INTO FATURA (CDFATURA, CDCLIENTE, VALOR, FALTA) VALUES (29, 7, 40, 40)");
  db->execute("INSERT INTO DUPLICATADAFATURA (CDDUPLICATADAFATURA, CDFATURA, NUMDUPLICATA, DTVENCIMENTO, VALOR, FALTA,"
              " PAGO) VALUES (219, 29, '1', '2024-07-03', 40, 40, 'N')");
  db->execute("DELETE FROM CLIENTE WHERE CDCLIENTE = 60");
  db->execute("UPDATE CLIENTE SET CDCLIENTE = 8 WHERE CDCLIENTE = 7");
  db->execute("UPDATE FATURA SET CDCLIENTE = 97 WHERE CDFATURA = 21");
  db->execute("INSERT INTO CLIENTE (CDCLIENTE, NOME) VALUES (50, 'CARLA')");
  db->execute("DELETE FROM CLIENTE WHERE CDCLIENTE = 6");
  db->execute("INSERT INTO CLIENTE (CDCLIENTE, NOME) VALUES (6, 'DORA')");
  compara("after customers and bills changed");
  QStringList semNome;
  for (const QStringList& l : LinhasEmOrdem(*db, SqlContasReceberFaturas(0), {}, {2, 4, 3}))
    if (l[2] == "<null>") semNome << l[18];
  semNome.sort();
  EXPECT_EQ(semNome, (QStringList{"202", "204", "205", "206", "207", "208", "210", "215", "218", "219"}));
}
