// The stock report window over a real database: every member registered under its class name,
// "Data Alteração" loading at opening from today minus 30 days and refusing an empty or impossible
// date, the comparison empty without a Sintegra count, and the cost/sale member narrowed by the
// product filter with its totals, its printout (read back from the PDF) and its export with the
// "Data: " and "Filtro: " lines and the totals as the footer.
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "InventarioDeTeste.h"
#include "norvane/core/UBuscaNaGrade.h"
#include "norvane/core/UExportaExcel.h"
#include "norvane/core/U_FabricaFormularios.h"
#include "norvane/customers_products/UFiltroProduto.h"
#include "norvane/customers_products/URelEstoque.h"
#include "norvane/customers_products/U_Listagens.h"
#include "norvane/customers_products/U_RelatoriosEstoque.h"
#include "platform/data/Field.h"
#include "platform/db/testing/TestDatabase.h"
#include "platform/sys/Clock.h"
#include "platform/ui/DBLookupCombo.h"
#include "platform/ui/testing/ModalScript.h"
#include "platform/ui/testing/ScriptedDialogs.h"

using M = TMembroRelEstoque;
using plat::test::ModalScript;
using plat::test::ScriptedDialogs;

namespace {

struct RelEstoqueJanela : ::testing::Test {
  plat::test::TestDatabase db;
  std::vector<plat::LayoutDocument> impressos;
  void SetUp() override {
    plat::Clock::set(QDate(2026, 3, 20), QTime(9, 30));
    InsereInventarioDeTeste(*db);
    db->execute("UPDATE EMPRESA SET RAZAOSOCIAL = 'AUTO PECAS NORTE LTDA'");
    db->execute("UPDATE PRODUTO SET ULTDTSAIDA = '2026-01-01' WHERE CDPRODUTO = 1");
    db->execute("UPDATE PRODUTO SET ULTDTSAIDA = '2026-03-10' WHERE CDPRODUTO = 2");
    FiltroProdutoEscolhido.Limpa();
    TextoFiltroProdutoEscolhido.clear();
    FiltroProdutoDefinido = 0;
    DefineDestinoImpressao([this](const QString&, const plat::LayoutDocument& d, bool) { impressos.push_back(d); });
  }
  void TearDown() override {
    DefineDestinoImpressao({});
    plat::Clock::reset();
  }
  static std::vector<int> Codigos(plat::ClientDataSet& l) {
    std::vector<int> v;
    for (l.First(); !l.Eof(); l.Next()) v.push_back(l.FieldByName(QStringLiteral("CDPRODUTO")).AsInteger());
    return v;
  }
};

TEST_F(RelEstoqueJanela, MembrosRegistradosEDataAlteracao) {
  for (const auto& c : MembrosRelEstoque()) EXPECT_TRUE(FormularioDisponivel(QString::fromLatin1(c.Formulario))) << c.Formulario;

  TFrmRelEstoque f(M::UltData, &db.connection());
  EXPECT_EQ(f.Edit_Data->text(), "18/02/2026");
  EXPECT_EQ(Codigos(f.Tb_Relatorio), std::vector<int>{1});
  {
    ScriptedDialogs caixas;
    caixas.expectWarning().expectWarning();
    f.Edit_Data->clear();
    EXPECT_FALSE(f.LocalizarClick());
    f.Edit_Data->setText(QStringLiteral("31/02/2026"));
    EXPECT_FALSE(f.LocalizarClick());
    ASSERT_EQ(caixas.count(), 2);
    EXPECT_EQ(caixas.shown()[0].text, "Digite a Data");
  }
  // The rows stay as they were.
  EXPECT_EQ(Codigos(f.Tb_Relatorio), std::vector<int>{1});

  TFrmRelEstoque comparativo(M::ATirarNota, &db.connection());
  EXPECT_FALSE(comparativo.Tb_Relatorio.Active());
  ScriptedDialogs caixas;
  caixas.expectInformation();
  comparativo.ImprimirClick();
  EXPECT_EQ(caixas.shown().at(0).text, "Não existe dados para impressão. Verifique os dados Selecionados !!");
  EXPECT_TRUE(impressos.empty());
}

TEST_F(RelEstoqueJanela, CustoVendaFiltradoImpressoEExportado) {
  TFrmRelEstoque f(M::PrecoCustoVenda, &db.connection());
  EXPECT_FALSE(f.Tb_Relatorio.Active());
  ASSERT_TRUE(f.LocalizarClick());
  EXPECT_EQ(f.Tb_Relatorio.RecordCount(), 6);
  {
    ModalScript modais;
    FiltraPorGrupo(modais, "PEÇAS");
    f.FiltroClick();
  }
  const QString totais =
      " QNT = 2        TOTAL PREÇO CUSTO   R$ 56,00        TOTAL PREÇO VENDA    R$ 98,00       TOTAL VALOR DE COMPRA:  R$ 0,00";
  EXPECT_EQ(f.Pn_total->text(), totais);
  // A new "Localizar" keeps the filter.
  ASSERT_TRUE(f.LocalizarClick());
  EXPECT_EQ(f.Tb_Relatorio.RecordCount(), 2);

  f.ImprimirClick();
  ASSERT_EQ(impressos.size(), 1u);
  const QString t = TextoDoPdf(impressos[0]).simplified();
  for (const char* s : {"RELATÓRIO DE  PREÇO CUSTO PRODUTOS", "AUTO PECAS NORTE LTDA", "FILTRO DE AR", "TOTAL PREÇO CUSTO"})
    EXPECT_TRUE(t.contains(QString::fromUtf8(s).simplified())) << s;
  EXPECT_FALSE(t.contains(QStringLiteral("ALICATE")));

  const QStringList cab = f.CabecalhoExportacao();
  EXPECT_EQ(cab, (QStringList{"Data: 20/03/2026", "Filtro: " + f.pn_filtro->text()}));
  QTemporaryDir pasta;
  const auto& cfg = ConfigRelEstoque(M::PrecoCustoVenda);
  GravaPlanilha(f.Tb_Relatorio, cfg.ColunasExportacao, QString::fromUtf8(cfg.TituloExportacao), cab, 2, {totais}, 1,
                pasta.filePath("c.xlsx"));
  const QString textos = TextosDaPlanilha(pasta.filePath("c.xlsx"));
  for (const char* s : {" PREÇO DE CUSTO/VENDA DOS PRODUTOS", "Data: 20/03/2026", "FILTRO DE OLEO", "TOTAL VALOR DE COMPRA"})
    EXPECT_TRUE(textos.contains(QString::fromUtf8(s))) << s;
  EXPECT_FALSE(textos.contains(QStringLiteral("CORREIA")));
}

}  // namespace
