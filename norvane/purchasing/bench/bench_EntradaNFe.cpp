// What the goods receipt costs over the plain work it stands for, with supplier NF-e files:
//  (a) a receipt of 100 lines imported from the file and saved by the receipt window (reading,
//      matching each item, the line keys, costing, the one-transaction save), against reading the
//      same file and doing the same look-ups and inserts by hand in one transaction; meant to stay
//      within 1.3 times its plain counterpart;
//  (b) the import of a 500-item note into the window (read, match, cost), meant to stay under one
//      second on the embedded engine;
//  (c) reading the 100-item file alone, which both sides of (a) pay.
// The register holds 20,000 products; the items name them by EAN.
#include <benchmark/benchmark.h>

#include <QFile>

#include "norvane/core/U_Globais.h"
#include "norvane/purchasing/UEntProduto.h"
#include "norvane/purchasing/UImportaNFeEntrada.h"
#include "norvane/purchasing/U_CadastrosCompras.h"
#include "norvane/purchasing/bench/SemCaixasDeBench.h"
#include "norvane/purchasing/tests/NFeDeTeste.h"
#include "platform/db/Statement.h"
#include "platform/db/Transaction.h"
#include "platform/db/testing/TestDatabase.h"
#include "platform/sys/Clock.h"

namespace {

constexpr int kProdutos = 20000;
constexpr int kLinhasNota = 100;
constexpr int kItensGrandes = 500;
constexpr const char* kCnpjEmpresa = "99888777000166";

plat::Decimal D(const char* t) { return plat::Decimal::fromString(t); }

std::string Ean(int i) { return "789" + QStringLiteral("%1").arg(i, 10, 10, QChar('0')).toStdString(); }

plat::test::TestDatabase& Banco() {
  static plat::test::TestDatabase* db = [] {
    auto* d = new plat::test::TestDatabase;
    plat::Connection& c = **d;
    plat::TransactionScope t(c);
    c.executeRaw("UPDATE EMPRESA SET CNPJ = '99.888.777/0001-66'");
    c.execute("UPDATE CONFIGURACAO SET ICMS_ESTADO = 18, MONTANTE_OU_PCUSTO = 'C', MARGEM_LUCRO = 30, "
              "MARGEM_LUCROPMIN = 10, MVAUNICO = 40, USA_TABELA_MVA_ENTRDA = 'N'");
    c.execute("INSERT INTO FORNECEDOR (CDFORNECEDOR, NOME, UF, CPF_CNPJ, PRAZO) VALUES "
              "(1, 'ACME PECAS', 'SP', '11.222.333/0001-81', 30)");
    c.execute("INSERT INTO SERIE (CDSERIE, SERIE, DESCRICAO) VALUES (1, '', 'UNICA')");
    c.execute("INSERT INTO CFOP (CDCFOP, CFOP, DESCRICAO) VALUES (1, '5102', 'VENDA')");
    c.execute("INSERT INTO SITTRIBUTARIA (CDSITTRIBUTARIA, STRIBUTARIA, DESCRICAO) VALUES (1, '000', 'TRIBUTADA')");
    plat::Statement produto = c.prepare(
        "INSERT INTO PRODUTO (CDPRODUTO, DESCRICAO, NUMORIGINAL, UNIDADE, PRECOCUSTO, PRECOCUSTOMEDIO, PRECOVENDA, "
        "PRECOMINIMO, ESTOQUEPREVISTO, ESTMEDIO, HABILITAGRADE) VALUES (:C, :D, :N, 'UN', 10, 10, 20, 12, 5, 0, 'N')");
    for (int i = 1; i <= kProdutos; ++i)
      produto.set({{"C", i}, {"D", QStringLiteral("PRODUTO %1").arg(i)}, {"N", QString::fromStdString(Ean(i))}}).execute();
    t.commit();
    return d;
  }();
  return *db;
}

// A supplier's note of n items, each a registered product by its EAN, 2 units at 10.00 with 18 %
// ICMS and 5 % IPI; its total as the window adds it (products plus IPI).
QString ArquivoDaNota(int Itens) {
  TNotaXml n;
  n.chave = "3526031122233300018155001" + QStringLiteral("%1").arg(Itens, 19, 10, QChar('0')).toStdString();
  n.vNF = QString::number(Itens * 21).toStdString() + ".00";
  n.vIPI = QString::number(Itens).toStdString() + ".00";
  for (int i = 1; i <= Itens; ++i)
    n.itens.push_back({"P-" + std::to_string(i), Ean(i * 7), "PRODUTO " + std::to_string(i * 7), "5102", "UN", "2.0000",
                       "10.0000", "00", "18.00", "5.00"});
  const std::string nome = "nfe-" + std::to_string(Itens) + ".xml";
  return GravaNFe(Banco().folder(), nome.c_str(), TextoNFe(n));
}

std::string LeArquivo(const QString& Arquivo) {
  QFile f(Arquivo);
  f.open(QIODevice::ReadOnly);
  return f.readAll().toStdString();
}

void LimpaNotas(plat::Connection& c) {
  c.execute("DELETE FROM NOTACOMPRA");
  c.execute("UPDATE FORNECEDOR SET ULT_DTCOMPRA = NULL");
}

// Each round: a new receipt in the one window, the file of n items imported into it (timed), then
// what the benchmark does with it.
template <typename Depois>
void NaJanela(benchmark::State& state, int Itens, Depois depois) {
  CaixasRespondidasNoBench caixas;
  plat::Connection& c = *Banco();
  const QString arquivo = ArquivoDaNota(Itens);
  EntradaModoSintegra = 0;
  auto f = std::make_unique<TFrmEntProduto>(&c);
  for (auto _ : state) {
    state.PauseTiming();
    LimpaNotas(c);
    f->AdicionarClick();
    state.ResumeTiming();
    if (!f->ImportaArquivoXML(arquivo)) state.SkipWithError("the import was refused");
    depois(*f);
  }
}

// ---- (a)

void BM_EntradaImportadaEGravadaPelaJanela(benchmark::State& state) {
  // One window, as the clerk keeps it open: each round imports the file into a new receipt and saves it.
  NaJanela(state, kLinhasNota, [&state](TFrmEntProduto& f) {
    f.GravarClick();
    state.PauseTiming();
    if (f.Editando()) state.SkipWithError("the save was refused");
    state.ResumeTiming();
  });
}
BENCHMARK(BM_EntradaImportadaEGravadaPelaJanela)->Unit(benchmark::kMillisecond);

void BM_EntradaPorInstrucao(benchmark::State& state) {
  plat::Connection& c = *Banco();
  const QString arquivo = ArquivoDaNota(kLinhasNota);
  for (auto _ : state) {
    state.PauseTiming();
    LimpaNotas(c);
    state.ResumeTiming();
    const TNFeEntrada nfe = LeNFeEntrada(LeArquivo(arquivo), c.scalar("SELECT FIRST 1 CNPJ FROM EMPRESA").asString());
    plat::TransactionScope t(c);
    // The header's look-ups: the key not held yet, the supplier by its CNPJ, the series, the state.
    benchmark::DoNotOptimize(c.scalar("SELECT NUMNOTA FROM NOTACOMPRA WHERE CHAVEACESSONFE = :K", {{"K", nfe.Chave}}));
    const plat::Value fornecedor =
        c.scalar("SELECT FIRST 1 CDFORNECEDOR FROM FORNECEDOR WHERE CPF_CNPJ = :M OR CPF_CNPJ = :D",
                 {{"M", QStringLiteral("11.222.333/0001-81")}, {"D", nfe.CNPJEmitente}});
    const plat::Value serie = c.scalar("SELECT FIRST 1 CDSERIE FROM SERIE WHERE TRIM(SERIE) = ''");
    const plat::Value uf = c.scalar("SELECT SIGLA FROM ESTADO WHERE CDESTADO = :C", {{"C", nfe.cUF}});
    const plat::Value cfop = c.scalar("SELECT FIRST 1 CDCFOP FROM CFOP WHERE CFOP = '5102'");
    const plat::Value situacao = c.scalar("SELECT FIRST 1 CDSITTRIBUTARIA FROM SITTRIBUTARIA WHERE STRIBUTARIA = '000'");
    const int numero = ChaveDoProcedimento(c, QStringLiteral("INCREMENTA_NOTA_COMPRA"));
    c.execute(
        "INSERT INTO NOTACOMPRA (CDNOTACOMPRA, NUMNOTA, CHAVEACESSONFE, CDFORNECEDOR, CDSERIE, CDCFOP, UF, DTEMISSAO, "
        "DTENTRADANOTA, VALORTOTALNOTA, VALORTOTALPRODUTOS, VALORIPI, DEBITOICMS, CORRIGIDO) VALUES "
        "(:C, :N, :K, :F, :S, :O, :U, :E, :A, :T, :P, :I, 0, 'N')",
        {{"C", numero}, {"N", nfe.nNF}, {"K", nfe.Chave}, {"F", fornecedor}, {"S", serie}, {"O", cfop}, {"U", uf},
         {"E", nfe.Emissao}, {"A", nfe.Entrada}, {"T", nfe.vNF}, {"P", D("2000.00")}, {"I", D("100.00")}});
    // Each item: its product by the EAN, the product's prices, stock and margins, a line key, the line.
    plat::Statement procura = c.prepare("SELECT FIRST 1 CDPRODUTO FROM PRODUTO WHERE NUMORIGINAL = :N ORDER BY CDPRODUTO");
    plat::Statement dados = c.prepare(
        "SELECT DESCRICAO, PRECOCUSTO, PRECOCUSTOMEDIO, PRECOMINIMO, PRECOVENDA, ESTOQUEPREVISTO, ESTMEDIO, "
        "MARGEM_LUCRO, MARGEM_LUCROPMIN FROM PRODUTO WHERE CDPRODUTO = :P");
    plat::Statement linha = c.prepare(
        "INSERT INTO ITENSNOTACOMPRA (CDITENSNOTACOMPRA, CDNOTACOMPRA, CDPRODUTO, NUMORIGINAL, DESCRICAO, NUMITEM, QUANT, "
        "VALORUNITARIO, VALORTOTAL, ICMS, IPI, CDSITTRIBUTARIA, CDCFOP, UNIDADE, PRECOCUSTO_ATUAL, PRECOVENDA_ATUAL, "
        "QUANT_ANT, HABILITAGRADE, PRECOCUSTO_MP, PRECOVENDA, PRECOMINIMO) VALUES (:K, :C, :P, :N, :D, :I, :Q, :V, :T, :ICMS, "
        ":IPI, :S, :O, 'UN', :CA, :VA, :QA, 'N', :PC, :PV, :PM)");
    int posicao = 0;
    for (const TItemNFeEntrada& it : nfe.Itens) {
      ++posicao;
      const std::vector<plat::Record> achado = procura.set("N", it.cEAN).fetchAll();
      const plat::Value produto = achado.front()["CDPRODUTO"];
      const std::vector<plat::Record> p = dados.set("P", produto).fetchAll();
      const plat::Record& r = p.front();
      const plat::Decimal custo = it.vUnCom * D("1.05");
      linha
          .set({{"K", ChaveDoProcedimento(c, QStringLiteral("INCREMENTA_ITENS_NOTA_COMPRA"))}, {"C", numero}, {"P", produto},
                {"N", it.cEAN}, {"D", r["DESCRICAO"]}, {"I", posicao}, {"Q", it.qCom}, {"V", it.vUnCom},
                {"T", it.qCom * it.vUnCom}, {"ICMS", it.pICMS}, {"IPI", it.pIPI}, {"S", situacao}, {"O", cfop},
                {"CA", r["PRECOCUSTO"]}, {"VA", r["PRECOVENDA"]}, {"QA", r["ESTOQUEPREVISTO"]}, {"PC", custo},
                {"PV", custo * D("1.30")}, {"PM", custo * D("1.10")}})
          .execute();
    }
    c.execute("UPDATE FORNECEDOR SET ULT_DTCOMPRA = :D WHERE CDFORNECEDOR = :F",
              {{"D", plat::Clock::Date()}, {"F", fornecedor}});
    t.commit();
  }
}
BENCHMARK(BM_EntradaPorInstrucao)->Unit(benchmark::kMillisecond);

// ---- (b)

void BM_ImportacaoDe500Itens(benchmark::State& state) {
  NaJanela(state, kItensGrandes, [&state](TFrmEntProduto& f) {
    state.PauseTiming();
    if (f.Tb_ItensNotaCompra.RecordCount() != kItensGrandes) state.SkipWithError("not every item became a line");
    f.CancelarClick();
    state.ResumeTiming();
  });
}
BENCHMARK(BM_ImportacaoDe500Itens)->Unit(benchmark::kMillisecond);

// ---- (c)

void BM_LeituraDoArquivoDe100Itens(benchmark::State& state) {
  const QString arquivo = ArquivoDaNota(kLinhasNota);
  for (auto _ : state) benchmark::DoNotOptimize(LeNFeEntrada(LeArquivo(arquivo), QString::fromLatin1(kCnpjEmpresa)).Itens.size());
}
BENCHMARK(BM_LeituraDoArquivoDe100Itens)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return ExecutaBenchmarksComJanelas(argc, argv); }
