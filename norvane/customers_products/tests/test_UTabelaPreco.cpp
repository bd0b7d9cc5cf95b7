// The price tables over a real database: the markup to the decimal, the maintenance list with its
// options, totals, product filter (confirmed and left with Esc), "Atualizar" with its confirmation,
// typed prices kept until stored and the closing question; the price list with only products in
// stock; both printouts through PDF and both exports read back.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QCoreApplication>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include "InventarioDeTeste.h"
#include "norvane/core/UExportaExcel.h"
#include "norvane/customers_products/UAlteraTabelaPreco.h"
#include "norvane/customers_products/UFiltroProduto.h"
#include "norvane/customers_products/UImpAlteraTabelaPreco.h"
#include "norvane/customers_products/UImpTabelaPreco.h"
#include "norvane/customers_products/URelTabelaPreco.h"
#include "norvane/customers_products/U_Listagens.h"
#include "norvane/customers_products/U_TabelaPreco.h"
#include "norvane/core/UBuscaNaGrade.h"
#include "platform/data/Field.h"
#include "platform/db/testing/TestDatabase.h"
#include "platform/print/LayoutOutput.h"
#include "platform/sys/Clock.h"
#include "platform/ui/DBLookupCombo.h"
#include "platform/ui/testing/ModalScript.h"
#include "platform/ui/testing/ScriptedDialogs.h"

using plat::Decimal;
using plat::DialogKind;
using plat::DialogResult;
using plat::test::ModalScript;
using plat::test::ScriptedDialogs;

namespace {

// Amounts are written as text because a double literal such as 10.35741 has no exact binary form.
Decimal D(const char* t) { return Decimal::fromString(t); }

// Each test starts from the same inventory with the clock held at 20/03/2026 09:30, which is why
// the printed and exported dates can be compared as fixed text. Printouts land in impressos
// instead of a printer.
struct TabelaPreco : ::testing::Test {
  plat::test::TestDatabase db;
  std::vector<plat::LayoutDocument> impressos;
  void SetUp() override {
    plat::Clock::set(QDate(2026, 3, 20), QTime(9, 30));
    InsereInventarioDeTeste(*db);
    db->execute("UPDATE EMPRESA SET RAZAOSOCIAL = 'AUTO PECAS NORTE LTDA'");
    // The chosen product filter lives in globals that outlast a window, so without this reset a
    // test would start with the filter left by the one before it.
    FiltroProdutoEscolhido.Limpa();
    TextoFiltroProdutoEscolhido.clear();
    FiltroProdutoDefinido = 0;
    // The sink captures this fixture, so TearDown has to replace it before impressos is destroyed.
    DefineDestinoImpressao([this](const QString&, const plat::LayoutDocument& d, bool) { impressos.push_back(d); });
  }
  void TearDown() override {
    DefineDestinoImpressao({});
    plat::Clock::reset();
  }
  // Reads the stored price, not the window's dataset, so a price still pending in the window does
  // not show here.
  Decimal Venda(int produto) { return DecimalDe(*db, "SELECT PRECOVENDA FROM PRODUTO WHERE CDPRODUTO = :K", produto); }
  // Keeps the order of the dataset, so comparisons check the sorting too. The walk leaves the
  // cursor at the end: Locate a row before reading fields afterwards.
  static std::vector<int> Codigos(plat::ClientDataSet& t) {
    std::vector<int> v;
    for (t.First(); !t.Eof(); t.Next()) v.push_back(t.FieldByName("CDPRODUTO").AsInteger());
    return v;
  }
};

TEST_F(TabelaPreco, PrecoDeVendaComLucroAoDecimal) {
  const struct {
    // 3.33333333 with 12.5% is 3.74999999625, so the expected 3.75 needs rounding at the eighth
    // decimal or earlier, while 7.77 with 33.3% has to keep all five decimals of 10.35741. A
    // negative percentage lowers the price: 10 at -10 gives 9.
    const char *custo, *p, *venda;
  } casos[] = {{"10.00", "35", "13.5"},  {"10", "0", "10"},   {"10", "-10", "9"},
               {"0", "35", "0"},         {"3.33333333", "12.5", "3.75"}, {"7.77", "33.3", "10.35741"}};
  for (const auto& c : casos) EXPECT_EQ(PrecoVendaComLucro(D(c.custo), D(c.p)), D(c.venda)) << c.custo << " " << c.p;
  EXPECT_EQ(LePorcentagemLucro("35"), D("35"));
  EXPECT_EQ(LePorcentagemLucro(" 12,5 %"), D("12.5"));
  EXPECT_EQ(LePorcentagemLucro("-10"), D("-10"));
  // Unreadable and empty text give no value at all. Zero would not do as a failure mark, because
  // 0% is a valid markup that sets the sale price equal to the cost.
  EXPECT_FALSE(LePorcentagemLucro("trinta"));
  EXPECT_FALSE(LePorcentagemLucro(""));
}

TEST_F(TabelaPreco, ManutencaoListaTotalizaEAtualiza) {
  TFrmAlteraTabelaPreco f(&db.connection());
  EXPECT_EQ(f.caption(), "Manutenção de Tabela de Preço");
  EXPECT_FALSE(f.Tb_Produto.Active());  // the list starts empty
  f.LocalizarClick();
  EXPECT_EQ(Codigos(f.Tb_Produto).size(), 6u);  // the enabled products
  // The line is compared whole, so its runs of spaces and the comma decimals count as much as the
  // figures.
  EXPECT_EQ(f.TextoTotais(),
            "  QNT = 6                   TOTAL PREÇO CUSTO   R$ 54,50                          TOTAL PREÇO VENDA    R$ 111,00");
  f.CK_SomenteEstoque->setChecked(true);
  f.LocalizarClick();
  EXPECT_EQ(f.Tb_Produto.RecordCount(), 5);  // FILTRO DE OLEO has no stock
  f.CK_SomenteEstoque->setChecked(false);
  f.CK_Agrupar->setChecked(true);
  f.LocalizarClick();
  EXPECT_EQ(f.Tb_Produto.RecordCount(), 6);  // the same products, the average stock shown
  f.Tb_Produto.Locate("CDPRODUTO", std::vector<plat::Value>{1});
  EXPECT_EQ(f.Tb_Produto.FieldByName("ESTOQUE").AsDecimal(), D("2"));

  // A product filter: only the listed products get new prices.
  {
    // The script has to be in place before the click, since the filter window is modal and is
    // answered while FiltroClick is still running.
    ModalScript modais;
    FiltraPorGrupo(modais, "PEÇAS");
    f.FiltroClick();
  }
  // Product 4 comes before 3, so the list is not in code order.
  EXPECT_EQ(Codigos(f.Tb_Produto), (std::vector<int>{4, 3}));
  EXPECT_EQ(f.Pn_Filtro->text(), TextoFiltroProdutoEscolhido);
  const QString totais = f.TextoTotais();
  // Left with Esc, even after another window confirmed a filter: all stays.
  {
    ModalScript modais;
    modais.then<TFrmFiltro_produto>([](TFrmFiltro_produto*) {});
    // The shared filter no longer matches the one this window applied when the dialog opens again;
    // the two rows and their totals must survive that.
    FiltroProdutoEscolhido.Limpa();
    f.FiltroClick();
  }
  EXPECT_EQ(f.Tb_Produto.RecordCount(), 2);
  EXPECT_EQ(f.TextoTotais(), totais);
  f.Edit_Porcentagem->setText("35");
  {
    ScriptedDialogs caixas;
    caixas.expect(DialogKind::Confirmation, DialogResult::No);
    f.AtualizarClick();
    EXPECT_EQ(caixas.last().text, "Atualizar o preço de venda dos 2 produtos listados com a porcentagem de lucro de 35%?");
  }
  EXPECT_EQ(Venda(4), D("14"));
  // A refused update must leave nothing pending either, or the next store would write prices the
  // user had declined.
  EXPECT_FALSE(f.Tb_Produto.UpdatesPending());
  {
    ScriptedDialogs caixas;
    caixas.expect(DialogKind::Confirmation, DialogResult::Yes);
    f.AtualizarClick();
  }
  EXPECT_EQ(Venda(4), D("10.8"));  // 8 × 1,35
  EXPECT_EQ(Venda(3), D("0"));     // cost 0
  EXPECT_EQ(Venda(120), D("18"));  // not listed
  // After the update the list stands on its first row, not at the end where a walk through it
  // stops.
  EXPECT_EQ(f.Tb_Produto.RecNo(), 1);
  // "Localizar" keeps the filter in force.
  f.LocalizarClick();
  EXPECT_EQ(f.Tb_Produto.RecordCount(), 2);
}

TEST_F(TabelaPreco, PrecosDigitadosFicamAteSeremGravados) {
  auto* f = new TFrmAlteraTabelaPreco(&db.connection());
  // The window deletes itself once closed, so it is created with new and watched through a
  // QPointer, which turns null at that moment.
  QPointer<TFrmAlteraTabelaPreco> vivo = f;
  f->show();
  f->LocalizarClick();
  f->Tb_Produto.Locate("CDPRODUTO", std::vector<plat::Value>{120});
  f->Tb_Produto.Edit();
  f->Tb_Produto.FieldByName("PRECOCUSTO").SetAsString("11");
  f->Tb_Produto.Post();
  // Post reaches just the window's dataset; the database keeps the old cost of 10 until
  // GravarClick.
  EXPECT_EQ(DecimalDe(*db, "SELECT PRECOCUSTO FROM PRODUTO WHERE CDPRODUTO = :K", 120), D("10"));
  // Closing asks; No keeps the window and the typed price.
  {
    ScriptedDialogs caixas;
    // This question comes as an Information box, unlike the Confirmation of the price update, and
    // has to be scripted under that kind.
    caixas.expect(DialogKind::Information, DialogResult::No);
    f->close();
    EXPECT_EQ(caixas.last().text, "Os dados estão sendo alterados no momento !\rDeseja realmente cancelar as alterações feitas ?");
  }
  // Fatal on purpose: the lines below dereference f, which would dangle if No had let the window
  // go.
  ASSERT_TRUE(vivo);
  EXPECT_TRUE(f->isVisible());
  EXPECT_TRUE(f->Tb_Produto.UpdatesPending());
  f->GravarClick();
  EXPECT_EQ(DecimalDe(*db, "SELECT PRECOCUSTO FROM PRODUTO WHERE CDPRODUTO = :K", 120), D("11"));
  // Printout and export of the list.
  f->ImprimirClick();
  ASSERT_EQ(impressos.size(), 1u);
  const QString t = TextoDoPdf(impressos[0]);
  for (const char* s : {"AUTO PECAS NORTE LTDA", "RELATÓRIO DE  PREÇO CUSTO PRODUTOS", "Data 20/03/2026", "PRODUTO",
                        "N.ORIGINAL", "PREÇO VENDA", "UNIDADE", "CORREIA DENTADA", "QNT = 6"})
    EXPECT_TRUE(t.simplified().contains(QString::fromUtf8(s).simplified())) << s << "\n" << t.toStdString();
  // Has to run before the export is written, because the sheet takes its rows from Tb_Exportacao.
  f->MontaExportacao();
  EXPECT_EQ(f->TituloExportacao(), "PREÇO DE CUSTO PRODUTOS - 20/03/2026");
  QTemporaryDir pasta;
  GravaPlanilhaTitulo(f->Tb_Exportacao, 6, f->TituloExportacao(), pasta.filePath("p.xlsx"));
  const QString textos = TextosDaPlanilha(pasta.filePath("p.xlsx"));
  for (const char* s : {"PREÇO DE CUSTO PRODUTOS - 20/03/2026", "PRODUTO", "N. ORIGINAL", "PREÇO CUSTO", "ALICATE"})
    EXPECT_TRUE(textos.contains(QString::fromUtf8(s))) << s;
  // A close with nothing pending asks nothing.
  {
    ScriptedDialogs caixas;
    f->close();
  }
  // Deferred deletion waits for an event loop and none runs here, so the pending delete is
  // delivered by hand before vivo is checked.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_FALSE(vivo);
}

TEST_F(TabelaPreco, ListaDePrecosSoComEstoque) {
  TFrmRelTabelaPreco f(&db.connection());
  EXPECT_EQ(f.caption(), "TABELA  DE PREÇO PRODUTOS");
  // Unlike the maintenance window, this one has its list loaded as soon as it is built. Product 3
  // is the enabled one left out, for lack of stock.
  EXPECT_EQ(Codigos(f.Tb_Produto), (std::vector<int>{2, 1, 120, 121, 4}));
  f.ImprimirClick();
  ASSERT_EQ(impressos.size(), 1u);
  const QString t = TextoDoPdf(impressos[0]);
  for (const char* s : {"TABELA DE PREÇO", "Página 1", "CÓDIGO", "N.ORIGINAL", "UNID.", "ESTOQUE", "PREÇO VENDA", "LOCAL",
                        "CORREIA DENTADA"})
    EXPECT_TRUE(t.contains(QString::fromUtf8(s))) << s;
  EXPECT_FALSE(t.contains(QStringLiteral("FILTRO DE OLEO")));
  {
    ModalScript modais;
    FiltraPorGrupo(modais, "PEÇAS");
    f.FiltroClick();
  }
  // The same group gave 4 and 3 in the maintenance list; 3 has no stock, so one product remains.
  EXPECT_EQ(Codigos(f.Tb_Produto), (std::vector<int>{4}));
  EXPECT_EQ(f.CabecalhoExportacao(), (QStringList{"Data: 20/03/2026", "Filtro: " + TextoFiltroProdutoEscolhido}));
  QTemporaryDir pasta;
  const QStringList cab = f.CabecalhoExportacao();
  GravaPlanilha(f.Tb_Produto, 8, TFrmRelTabelaPreco::TituloExportacao(), cab, 2, {}, 0, pasta.filePath("t.xlsx"));
  const QString textos = TextosDaPlanilha(pasta.filePath("t.xlsx"));
  for (const char* s : {" TABELA DE PREÇOS PRODUTOS", "Data: 20/03/2026", "CODIGO", "MARCA", "FILTRO DE AR"})
    EXPECT_TRUE(textos.contains(QString::fromUtf8(s))) << s;
  // ALICATE is in stock but outside the group, so its absence shows that the sheet follows the
  // filter.
  EXPECT_FALSE(textos.contains(QStringLiteral("ALICATE")));
}

}  // namespace
