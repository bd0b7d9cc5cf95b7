// Applying the ticked lines of a purchase invoice to the products, on a real database: the pools
// by CFOP, the grouping factor on stock and grid rows, the price shift, one history row per line
// with the invoice's context, the conjugated products asked for, the invoice's own mark when its
// last line goes, everything undone on a failure, and two workstations applying one invoice
// applying each line once.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "norvane/customers_products/U_EstoqueProduto.h"
#include "norvane/purchasing/UListaComparativa.h"
#include "platform/db/Statement.h"
#include "platform/db/Transaction.h"
#include "platform/db/testing/TestDatabase.h"

namespace {

using plat::Decimal;

Decimal D(const char* t) { return Decimal::fromString(t); }

TEST(ListaComparativaRegras, FatorEPoolsPorCfop) {
  EXPECT_EQ(FatorAgrupamento(true, QStringLiteral("CX"), QStringLiteral("CX"), D("12")), D("12"));
  EXPECT_EQ(FatorAgrupamento(true, QStringLiteral("UN"), QStringLiteral("CX"), D("12")), D("1"));
  EXPECT_EQ(FatorAgrupamento(false, QStringLiteral("CX"), QStringLiteral("CX"), D("12")), D("1"));
  EXPECT_EQ(FatorAgrupamento(true, QStringLiteral("CX"), QStringLiteral("CX"), D("0")), D("1"));

  const struct {
    const char* cfop;
    bool agrupar, tolverina, uso, soEstoque;
    const char *qe, *qr, *qm;
  } casos[] = {
      {"1102", false, false, false, false, "5", "5", "0"},
      {"1915", false, false, false, false, "5", "0", "0"},   // prices change, neither pool of sale moves
      {"2916", false, false, false, false, "5", "0", "0"},
      {"1102", false, false, true, false, "0", "5", "0"},    // use and consumption: no fiscal stock
      {"1102", true, false, false, false, "0", "5", "0"},    // AGRUPAR PRODUTOS
      {"1102", true, true, false, false, "0", "0", "5"},     // ... under TOLVERINA: the average pool
      {"1915", true, true, false, false, "0", "0", "0"},
      {"1556", false, false, false, true, "0", "5", "0"},    // stock only: 556 keeps the fiscal stock
      {"1556", false, false, false, false, "5", "5", "0"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(std::string(c.cfop) + (c.agrupar ? " agrupar" : "") + (c.uso ? " uso" : "") + (c.soEstoque ? " so" : ""));
    const TPoolsDaLinha p =
        PoolsDaLinha(QString::fromLatin1(c.cfop), c.agrupar, c.tolverina, c.uso, c.soEstoque, D("5"));
    EXPECT_EQ(p.QE, D(c.qe));
    EXPECT_EQ(p.QR, D(c.qr));
    EXPECT_EQ(p.QM, D(c.qm));
  }
}

TEST(ListaComparativaRegras, Textos) {
  EXPECT_EQ(TituloNotaListaComparativa(QStringLiteral("123"), QDate(2026, 3, 10), QStringLiteral("ACME")),
            QStringLiteral("» Nota Nº 123          Data: 10/03/2026          Fornecedor: ACME"));
  EXPECT_EQ(TituloExportacaoListaComparativa(QDate(2026, 3, 9), QStringLiteral("55")),
            QStringLiteral("LISTA COMPARATIVA - 09/03/2026 Nota Nº 55"));
  EXPECT_EQ(PerguntaConjugado(QStringLiteral("FILTRO"), {7, QStringLiteral("FILTRO B"), QStringLiteral("F-7")}),
            QStringLiteral(" O Produto FILTRO\r\r Está conjugado com o \r\rP R O D U T O          ------>  FILTRO B\r\r"
                           "C O D I G O            ------>  7\r\rNº  O R I G I N A L    ------>  F-7\r\r"
                           "   >>>>>>   DESEJA ATUALIZÁ-LO?    <<<<<<<"));
}

class ListaComparativaBanco : public ::testing::Test {
 protected:
  plat::test::TestDatabase db;
  TOpcoesListaComparativa opcoes;

  void SetUp() override {
    db->execute("INSERT INTO FORNECEDOR (CDFORNECEDOR, NOME) VALUES (3, 'ACME PECAS')");
    db->execute("INSERT INTO CFOP (CDCFOP, CFOP, DESCRICAO) VALUES (1, '1102', 'COMPRA')");
    db->execute("INSERT INTO CFOP (CDCFOP, CFOP, DESCRICAO) VALUES (2, '1915', 'CONSERTO')");
    opcoes.ChavePrecoCusto = QStringLiteral("ABCDEFGHIJ");
  }
  void produto(int cd, const char* estoque = "10", const char* unidadeAgrup = nullptr, const char* quantAgrup = nullptr) {
    db->execute(
        "INSERT INTO PRODUTO (CDPRODUTO, DESCRICAO, NUMORIGINAL, ESTOQUE, ESTOQUEPREVISTO, ESTMEDIO, PRECOCUSTO, "
        "PRECOVENDA, PRECOMINIMO, ULTIMOCUSTO, ULTPRECOVENDA, ULTPRECOMINIMO, AGRUPAMENTOUNIDADE, AGRUPAMENTOQUANTIDADE) "
        "VALUES (:C, :D, :N, :E, :E, 0, 8, 12, 9, 7, 11, 8, :U, :Q)",
        {{"C", cd},
         {"D", QStringLiteral("PRODUTO %1").arg(cd)},
         {"N", QStringLiteral("N-%1").arg(cd)},
         {"E", D(estoque)},
         {"U", unidadeAgrup ? plat::Value(unidadeAgrup) : plat::Value()},
         {"Q", quantAgrup ? plat::Value(D(quantAgrup)) : plat::Value()}});
  }
  void nota(int cd, int cdCfop, const char* agrupar = "N") {
    db->execute(
        "INSERT INTO NOTACOMPRA (CDNOTACOMPRA, NUMNOTA, CDFORNECEDOR, CDCFOP, DTEMISSAO, CORRIGIDO, AGRUPAR_PRODUTO) "
        "VALUES (:C, :N, 3, :F, '2026-03-10', 'N', :A)",
        {{"C", cd}, {"N", QStringLiteral("%1").arg(cd * 100)}, {"F", cdCfop}, {"A", agrupar}});
  }
  // A listed line of 2 units at a unit price of 10, with its proposed prices.
  TLinhaListaComparativa linha(int cdNota, int cd, int cdProduto, const char* unidade = "UN", bool grade = false,
                               bool agrupa = false) {
    db->execute(
        "INSERT INTO ITENSNOTACOMPRA (CDITENSNOTACOMPRA, CDNOTACOMPRA, CDPRODUTO, NUMITEM, DESCRICAO, NUMORIGINAL, "
        "UNIDADE, QUANT, VALORUNITARIO, VALORTOTAL, PRECOVENDA_NOVO, PRECOVENDA, LISTA_COMPARATIVA, CORRIGIDO, "
        "HABILITAGRADE, HABILITAAGRUPAMENTO, DTENTRADA) VALUES (:C, :N, :P, 1, :D, :O, :U, 2, 10, 20, 15, 16, 'S', 'N', "
        ":G, :A, '2026-03-10')",
        {{"C", cd},
         {"N", cdNota},
         {"P", cdProduto},
         {"D", QStringLiteral("PRODUTO %1").arg(cdProduto)},
         {"O", QStringLiteral("N-%1").arg(cdProduto)},
         {"U", unidade},
         {"G", grade ? "S" : "N"},
         {"A", agrupa ? "S" : "N"}});
    TLinhaListaComparativa l;
    l.CdItensNotaCompra = cd;
    l.CdProduto = cdProduto;
    l.Descricao = QStringLiteral("PRODUTO %1").arg(cdProduto);
    l.NumOriginal = QStringLiteral("N-%1").arg(cdProduto);
    l.Localizacao = QStringLiteral("A1");
    l.Unidade = QString::fromLatin1(unidade);
    l.Quant = D("2");
    l.PrecoVendaNovo = D("15.5");  // corrected in the list
    l.PrecoVenda = D("16");
    l.PrecoMinimoMp = D("11");
    l.PrecoCustoMp = D("9.5");
    l.PCustoReal = D("10.4");
    l.ValCompraCDesc = D("9.80");
    l.ValIcmsCompra = D("0.30");
    l.DtEntrada = QDate(2026, 3, 10);
    l.HabilitaGrade = grade;
    l.HabilitaAgrupamento = agrupa;
    return l;
  }
  TNotaListaComparativa cabecalho(int cd, const char* cfop, bool agrupar = false) {
    return {cd, QStringLiteral("%1").arg(cd * 100), QString::fromLatin1(cfop), 3, QStringLiteral("ACME PECAS"), agrupar};
  }
  plat::Record produtoRow(int cd) {
    return *db->queryOne(
        "SELECT ESTOQUE, ESTOQUEPREVISTO, ESTMEDIO, PRECOCUSTO, ULTIMOCUSTO, ULTIMOCUSTO1, PRECOVENDA, ULTPRECOVENDA, "
        "ULTPRECOVENDA1, PVENDANOTA, PRECOCUSTOFISCAL, PRECOMINIMO, ULTPRECOMINIMO1, PRECOCUSTO_CRIPTOGRAFADO, "
        "VALLUCRO, PRECOCOMPRADO, QUANTENTRADA, FORNECEDOR, TIPO_ULTIMA_MOVIMENTACAO, CORRIGIDO, LOCALIZACAO "
        "FROM PRODUTO WHERE CDPRODUTO = :C",
        {{"C", cd}});
  }
  long long historicos(int cd) {
    return db->scalar("SELECT COUNT(*) FROM " + TabelaHistoricoProduto(cd).toStdString() + " WHERE CDPRODUTO = :C",
                      {{"C", cd}})
        .asInt();
  }
  QString corrigido(const char* tabela, const char* chave, int cd) {
    return db->scalar(std::string("SELECT CORRIGIDO FROM ") + tabela + " WHERE " + chave + " = :C", {{"C", cd}})
        .asString();
  }
};

// A line bought in boxes of 12 enters 24 units and 12 times each grid row's quantity; the costs and
// prices shift; one history row carries the invoice.
TEST_F(ListaComparativaBanco, CaixasDeDozeComGradePrecosEHistorico) {
  produto(1, "10", "CX", "12");
  db->execute("INSERT INTO PRODUTOGRADE (CDGRADE, CDPRODUTO, TIPO, QUANTIDADE) VALUES (11, 1, 'P', 1)");
  db->execute("INSERT INTO PRODUTOGRADE (CDGRADE, CDPRODUTO, TIPO, QUANTIDADE) VALUES (12, 1, 'M', 0)");
  nota(1, 1);
  TLinhaListaComparativa l = linha(1, 10, 1, "CX", true, true);
  db->execute("INSERT INTO ITENSNOTACOMPRAGRADE (CDITENSNOTACOMPRAGRADE, CDITENSNOTACOMPRA, CDNOTACOMPRA, CDPRODUTO, "
              "CDGRADE, QUANTIDADE) VALUES (1, 10, 1, 1, 11, 1.5)");
  db->execute("INSERT INTO ITENSNOTACOMPRAGRADE (CDITENSNOTACOMPRAGRADE, CDITENSNOTACOMPRA, CDNOTACOMPRA, CDPRODUTO, "
              "CDGRADE, QUANTIDADE) VALUES (2, 10, 1, 1, 12, 0.5)");
  const long long antes = historicos(1);

  const TResultadoListaComparativa r = AtualizaEstoquePrecos(*db, cabecalho(1, "1102"), {l}, opcoes);
  EXPECT_EQ(r.Aplicadas, 1);
  EXPECT_EQ(r.QuantidadesAplicadas, std::vector<Decimal>{D("24")});
  EXPECT_TRUE(r.NotaCorrigida);

  const plat::Record p = produtoRow(1);
  EXPECT_EQ(p["ESTOQUE"].asDecimal(), D("34"));
  EXPECT_EQ(p["ESTOQUEPREVISTO"].asDecimal(), D("34"));
  EXPECT_EQ(p["ESTMEDIO"].asDecimal(), D("0"));
  EXPECT_EQ(p["QUANTENTRADA"].asDecimal(), D("24"));
  EXPECT_EQ(db->scalar("SELECT QUANTIDADE FROM PRODUTOGRADE WHERE CDGRADE = 11").asDecimal(), D("19"));
  EXPECT_EQ(db->scalar("SELECT QUANTIDADE FROM PRODUTOGRADE WHERE CDGRADE = 12").asDecimal(), D("6"));
  // The previous values shift from the row as it was.
  EXPECT_EQ(p["PRECOCUSTO"].asDecimal(), D("9.5"));
  EXPECT_EQ(p["PRECOCUSTOFISCAL"].asDecimal(), D("9.5"));
  EXPECT_EQ(p["ULTIMOCUSTO"].asDecimal(), D("8"));
  EXPECT_EQ(p["ULTIMOCUSTO1"].asDecimal(), D("7"));
  EXPECT_EQ(p["PRECOVENDA"].asDecimal(), D("15.5"));
  EXPECT_EQ(p["ULTPRECOVENDA"].asDecimal(), D("12"));
  EXPECT_EQ(p["ULTPRECOVENDA1"].asDecimal(), D("11"));
  EXPECT_EQ(p["PVENDANOTA"].asDecimal(), D("16"));
  EXPECT_EQ(p["PRECOMINIMO"].asDecimal(), D("11"));
  EXPECT_EQ(p["ULTPRECOMINIMO1"].asDecimal(), D("8"));
  EXPECT_EQ(p["VALLUCRO"].asDecimal(), D("6"));
  EXPECT_EQ(p["PRECOCOMPRADO"].asDecimal(), D("9.8"));
  EXPECT_EQ(p["PRECOCUSTO_CRIPTOGRAFADO"].asString(), QStringLiteral("I,EJ"));
  EXPECT_EQ(p["FORNECEDOR"].asString(), QStringLiteral("ACME PECAS"));
  EXPECT_EQ(p["LOCALIZACAO"].asString(), QStringLiteral("A1"));
  EXPECT_EQ(p["CORRIGIDO"].asString(), QStringLiteral("S"));
  EXPECT_TRUE(p["TIPO_ULTIMA_MOVIMENTACAO"].isNull());  // cleared after the move
  // One history row for the line, with both pools and the invoice's context.
  ASSERT_EQ(historicos(1), antes + 1);
  const plat::Record h = *db->queryOne("SELECT FIRST 1 TIPO, QUANTIDADE, QUANTIDADEPREVISTO, NUMDOCUMENTO, CDFORNECEDOR FROM " +
                                       TabelaHistoricoProduto(1).toStdString() +
                                       " WHERE CDPRODUTO = 1 ORDER BY CDHISTORICOPRODUTO DESC");
  EXPECT_EQ(h[0].asString(), QStringLiteral("NF COMPRA"));
  EXPECT_EQ(h[1].asDecimal(), D("24"));
  EXPECT_EQ(h[2].asDecimal(), D("24"));
  EXPECT_EQ(h[3].asString(), QStringLiteral("100"));
  EXPECT_EQ(h[4].asInt(), 3);
  // The line and the invoice leave the list.
  EXPECT_EQ(corrigido("ITENSNOTACOMPRA", "CDITENSNOTACOMPRA", 10), QStringLiteral("S"));
  EXPECT_EQ(db->scalar("SELECT LISTA_COMPARATIVA FROM ITENSNOTACOMPRA WHERE CDITENSNOTACOMPRA = 10").asString(),
            QStringLiteral("N"));
  EXPECT_EQ(db->scalar("SELECT PRECOVENDA_NOVO FROM ITENSNOTACOMPRA WHERE CDITENSNOTACOMPRA = 10").asDecimal(), D("15.5"));
  EXPECT_EQ(corrigido("NOTACOMPRA", "CDNOTACOMPRA", 1), QStringLiteral("S"));
}

// CFOP 1915 changes prices and the fiscal stock only; a use-and-consumption line leaves the fiscal
// stock too; ticking some lines keeps the invoice listed with the rest, the last one removes it.
TEST_F(ListaComparativaBanco, Cfop1915UsoEConsumoETicagemParcial) {
  produto(1);
  produto(2);
  produto(3);
  nota(1, 2);
  TLinhaListaComparativa a = linha(1, 10, 1), b = linha(1, 11, 2), c = linha(1, 12, 3);
  b.UsoEConsumo = true;
  TResultadoListaComparativa r = AtualizaEstoquePrecos(*db, cabecalho(1, "1915"), {a, b}, opcoes);
  EXPECT_EQ(r.Aplicadas, 2);
  EXPECT_FALSE(r.NotaCorrigida);
  EXPECT_EQ(corrigido("NOTACOMPRA", "CDNOTACOMPRA", 1), QStringLiteral("N"));
  plat::Record p = produtoRow(1);
  EXPECT_EQ(p["ESTOQUE"].asDecimal(), D("12"));
  EXPECT_EQ(p["ESTOQUEPREVISTO"].asDecimal(), D("10"));
  EXPECT_EQ(p["PRECOVENDA"].asDecimal(), D("15.5"));
  p = produtoRow(2);
  EXPECT_EQ(p["ESTOQUE"].asDecimal(), D("10"));
  EXPECT_EQ(p["ESTOQUEPREVISTO"].asDecimal(), D("10"));
  EXPECT_EQ(historicos(2), 0);  // nothing moved: no history row
  EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM ITENSNOTACOMPRA WHERE CDNOTACOMPRA = 1 AND LISTA_COMPARATIVA = 'S'").asInt(), 1);

  r = AtualizaEstoquePrecos(*db, cabecalho(1, "1915"), {c}, opcoes);
  EXPECT_TRUE(r.NotaCorrigida);
  EXPECT_EQ(corrigido("NOTACOMPRA", "CDNOTACOMPRA", 1), QStringLiteral("S"));
}

// Stock only: the pools move, no cost or price, no conjugated product; CFOP 1556 keeps the fiscal stock.
TEST_F(ListaComparativaBanco, SomenteEstoque) {
  db->execute("INSERT INTO CFOP (CDCFOP, CFOP, DESCRICAO) VALUES (3, '1556', 'USO')");
  produto(1);
  produto(2);
  db->execute("INSERT INTO CONJUGADO (CDCONJUGADO, CDPRODUTO, CDPRODUTOCONJUGADO) VALUES (1, 2, 1)");
  nota(1, 3);
  TLinhaListaComparativa l = linha(1, 10, 1);
  l.ConjugadosAprovados = {2};
  opcoes.SomenteEstoque = true;
  AtualizaEstoquePrecos(*db, cabecalho(1, "1556"), {l}, opcoes);
  const plat::Record p = produtoRow(1);
  EXPECT_EQ(p["ESTOQUE"].asDecimal(), D("10"));
  EXPECT_EQ(p["ESTOQUEPREVISTO"].asDecimal(), D("12"));
  EXPECT_EQ(p["PRECOVENDA"].asDecimal(), D("12"));
  EXPECT_EQ(p["PRECOCUSTO"].asDecimal(), D("8"));
  EXPECT_EQ(p["CORRIGIDO"].asString(), QStringLiteral("S"));
  EXPECT_EQ(produtoRow(2)["PRECOVENDA"].asDecimal(), D("12"));
}

// The conjugated products are listed for the questions; an approved one takes the new price with
// its context cleared, a declined one keeps its price.
TEST_F(ListaComparativaBanco, ConjugadosAprovadoERecusado) {
  produto(1);
  produto(2);
  produto(3);
  db->execute("INSERT INTO CONJUGADO (CDCONJUGADO, CDPRODUTO, CDPRODUTOCONJUGADO) VALUES (1, 2, 1)");
  db->execute("INSERT INTO CONJUGADO (CDCONJUGADO, CDPRODUTO, CDPRODUTOCONJUGADO) VALUES (2, 3, 1)");
  const std::vector<TConjugado> conjugados = ConjugadosDoProduto(*db, 1);
  ASSERT_EQ(conjugados.size(), 2u);
  EXPECT_EQ(conjugados[0].CdProduto, 2);
  EXPECT_EQ(conjugados[0].NumOriginal, QStringLiteral("N-2"));
  nota(1, 1);
  TLinhaListaComparativa l = linha(1, 10, 1);
  l.ConjugadosAprovados = {2};  // 3 declined
  AtualizaEstoquePrecos(*db, cabecalho(1, "1102"), {l}, opcoes);
  plat::Record p = produtoRow(2);
  EXPECT_EQ(p["PRECOVENDA"].asDecimal(), D("15.5"));
  EXPECT_EQ(p["ULTPRECOVENDA"].asDecimal(), D("12"));
  EXPECT_EQ(p["PVENDANOTA"].asDecimal(), D("16"));
  EXPECT_EQ(p["ESTOQUE"].asDecimal(), D("10"));
  EXPECT_TRUE(p["TIPO_ULTIMA_MOVIMENTACAO"].isNull());
  EXPECT_EQ(produtoRow(3)["PRECOVENDA"].asDecimal(), D("12"));
}

// A failure on any line leaves every line, product and the invoice as they were, for a retry.
TEST_F(ListaComparativaBanco, FalhaDesfazTudo) {
  produto(1);
  nota(1, 1);
  TLinhaListaComparativa a = linha(1, 10, 1);
  TLinhaListaComparativa semProduto = linha(1, 11, 1);
  semProduto.CdProduto = 999;
  EXPECT_THROW(AtualizaEstoquePrecos(*db, cabecalho(1, "1102"), {a, semProduto}, opcoes), std::exception);
  EXPECT_EQ(produtoRow(1)["ESTOQUE"].asDecimal(), D("10"));
  EXPECT_EQ(produtoRow(1)["PRECOVENDA"].asDecimal(), D("12"));
  EXPECT_EQ(corrigido("ITENSNOTACOMPRA", "CDITENSNOTACOMPRA", 10), QStringLiteral("N"));
  EXPECT_EQ(historicos(1), 0);
  // The retry without the bad line applies.
  EXPECT_EQ(AtualizaEstoquePrecos(*db, cabecalho(1, "1102"), {a}, opcoes).Aplicadas, 1);
  EXPECT_EQ(produtoRow(1)["ESTOQUE"].asDecimal(), D("12"));
}

// Two workstations with the same invoice on screen: the second one's lines were applied by the
// first meanwhile, so they are skipped and named, and the stock grows once.
TEST_F(ListaComparativaBanco, DuasEstacoesAplicamUmaVez) {
  produto(1);
  produto(2);
  nota(1, 1);
  const std::vector<TLinhaListaComparativa> linhas = {linha(1, 10, 1), linha(1, 11, 2)};
  plat::Connection outra = plat::Connection::attach(db.options());

  const TResultadoListaComparativa primeira = AtualizaEstoquePrecos(*db, cabecalho(1, "1102"), {linhas[0]}, opcoes);
  EXPECT_EQ(primeira.Aplicadas, 1);
  const TResultadoListaComparativa segunda = AtualizaEstoquePrecos(outra, cabecalho(1, "1102"), linhas, opcoes);
  EXPECT_EQ(segunda.Aplicadas, 1);
  EXPECT_EQ(segunda.Puladas, QStringList{QStringLiteral("PRODUTO 1 (N-1)")});
  EXPECT_TRUE(segunda.NotaCorrigida);
  EXPECT_EQ(produtoRow(1)["ESTOQUE"].asDecimal(), D("12"));
  EXPECT_EQ(historicos(1), 1);
  EXPECT_TRUE(MensagemLinhasPuladas(segunda.Puladas).contains(QStringLiteral("PRODUTO 1 (N-1)")));
}

// The same at the same moment: the second waits on the first's lines, and once the first is stored
// its run is undone and run again, skipping them.
TEST_F(ListaComparativaBanco, DuasEstacoesAoMesmoTempo) {
  produto(1);
  produto(2);
  nota(1, 1);
  const std::vector<TLinhaListaComparativa> linhas = {linha(1, 10, 1), linha(1, 11, 2)};
  plat::Connection outra = plat::Connection::attach(db.options());

  TResultadoListaComparativa segunda;
  std::thread estacao2;
  {
    plat::TransactionScope primeira(*db);
    AtualizaEstoquePrecos(*db, cabecalho(1, "1102"), linhas, opcoes);  // joins the open unit
    estacao2 = std::thread([&] { segunda = AtualizaEstoquePrecos(outra, cabecalho(1, "1102"), linhas, opcoes); });
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    primeira.commit();
  }
  estacao2.join();
  EXPECT_EQ(segunda.Aplicadas, 0);
  EXPECT_EQ(segunda.Puladas.size(), 2);
  EXPECT_EQ(produtoRow(1)["ESTOQUE"].asDecimal(), D("12"));
  EXPECT_EQ(produtoRow(2)["ESTOQUE"].asDecimal(), D("12"));
  EXPECT_EQ(historicos(1), 1);
  EXPECT_EQ(corrigido("NOTACOMPRA", "CDNOTACOMPRA", 1), QStringLiteral("S"));
}

TEST_F(ListaComparativaBanco, CorrecaoDoProduto) {
  produto(1);
  GravaCorrecaoProduto(*db, 1, D("19.9"), true);
  plat::Record p = *db->queryOne("SELECT PRECOVENDA, CORRIGIDO, LISTA_COMPARATIVA FROM PRODUTO WHERE CDPRODUTO = 1");
  EXPECT_EQ(p[0].asDecimal(), D("19.9"));
  EXPECT_EQ(p[1].asString(), QStringLiteral("S"));
  EXPECT_EQ(p[2].asString(), QStringLiteral("N"));
  GravaCorrecaoProduto(*db, 1, D("20"), false);
  EXPECT_EQ(db->scalar("SELECT LISTA_COMPARATIVA FROM PRODUTO WHERE CDPRODUTO = 1").asString(), QStringLiteral("S"));
}

}  // namespace
