// What the product picker's query costs over the plain statement it runs, on 100,000 products:
// ConsultaProdutos (the list rebuilt, its lookups of group, family and application, the discounted
// price, the order of the search column) by the beginning of a description (50 rows), of a code
// and of an original number, each against the same SELECT (with its ORDER BY) prepared once and
// fetched whole by a plain statement (and, for reference, read into a client dataset alone). Each is meant to stay
// within 1.3 times its plain counterpart. A broad prefix (50,000 descriptions) is measured to its
// first screen, against the plain statement's first 100 rows in the same order; the scanner's bar
// code against its bar-code statement alone.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <memory>

#include "norvane/customers_products/UEscolheProduto.h"
#include "platform/db/Statement.h"
#include "platform/db/testing/TestDatabase.h"

namespace {

constexpr int kProdutos = 100000;

// One database for every case: 100,000 enabled products, 50 to a description prefix
// ("D0123 ..."), original numbers "N000001".., with groups, families and applications to look up.
plat::test::TestDatabase& Base() {
  static std::unique_ptr<plat::test::TestDatabase> db = [] {
    auto d = std::make_unique<plat::test::TestDatabase>();
    for (const char* sql : {"INSERT INTO GRUPON1 (CDGRUPO1, DESCRICAO) VALUES (1, 'FERRAMENTAS')",
                            "INSERT INTO GRUPON2 (CDGRUPO2, DESCRICAO) VALUES (1, 'MOTOR')",
                            "INSERT INTO FAMILIA (CDFAMILIA, DESCRICAO) VALUES (1, 'CORREIAS')",
                            "INSERT INTO APLICACAO (CDAPLICACAO, DESCRICAO) VALUES (1, 'GOL')"})
      (*d)->execute(sql);
    // 100,000 numbers from five crossed digit tables, inserted by one statement.
    std::string digito = "(SELECT 0 N FROM RDB$DATABASE";
    for (int n = 1; n <= 9; ++n) digito += " UNION ALL SELECT " + std::to_string(n) + " FROM RDB$DATABASE";
    digito += ")";
    (*d)->execute(
        "INSERT INTO PRODUTO (CDPRODUTO, DESCRICAO, NUMORIGINAL, HABILITADO, IMOBILIZADO, PRECOVENDA, ESTOQUEPREVISTO, "
        "ESTMEDIO, ESTOQUE, MARCA, LOCALIZACAO, UNIDADE, CDGRUPO1, CDGRUPO2, CDFAMILIA, CDAPLICACAO) "
        "SELECT I, 'D' || LPAD(I / 50, 4, '0') || ' PRODUTO ' || I, 'N' || LPAD(I, 6, '0'), 'S', 'N', 10.5, 3, 1, 4, "
        "'MARCA', 'A1', 'UN', 1, 1, 1, 1 FROM (SELECT A.N + 10 * B.N + 100 * C.N + 1000 * E.N + 10000 * F.N + 1 AS I FROM " +
        digito + " A, " + digito + " B, " + digito + " C, " + digito + " E, " + digito + " F)");
    if ((*d)->scalar("SELECT COUNT(*) FROM PRODUTO").asInt() != kProdutos) throw std::runtime_error("products not inserted");
    // One product with the maker's bar code a scanner reads.
    (*d)->execute("UPDATE PRODUTO SET CODIGOBARRA = '7891234567895' WHERE CDPRODUTO = 4321");
    return d;
  }();
  return *db;
}

// The picker's search of the text by `Coluna`, read whole: `Linhas` rows. With `Primeiro`, to its
// first screen only: the highlighted row is that product.
void Consulta(benchmark::State& state, const char* Coluna, const char* Texto, int Linhas, int Primeiro = 0) {
  plat::test::TestDatabase& db = Base();
  TFrmEscolheProduto picker(&db.connection());
  picker.ColunaBusca = QString::fromLatin1(Coluna);
  plat::ClientDataSet& ds = picker.Tb_Produto;
  for (auto _ : state) {
    picker.ConsultaProdutos(QString::fromLatin1(Texto));
    if (Primeiro ? ds.IsEmpty() || ds.FieldByName(QStringLiteral("CDPRODUTO")).AsInteger() != Primeiro
                 : ds.RecordCount() != Linhas)
      state.SkipWithError("unexpected rows");
  }
  state.counters[Primeiro ? "rows_read" : "rows"] = Primeiro ? ds.DisplayRowsRead() : ds.RecordCount();
}

// The plain statement of a search by `Coluna`, in the order of `Ordem`, run for the text with
// `Linhas` rows read (the first `Limite` when given).
void SelectPuro(benchmark::State& state, const char* Coluna, const char* Texto, int Linhas, const char* Ordem = nullptr,
                int Limite = -1) {
  plat::test::TestDatabase& db = Base();
  plat::Statement q = db->prepare(SqlConsultaProdutos(false, QString::fromLatin1(Coluna), true, false, QString(),
                                                      QString::fromLatin1(Ordem ? Ordem : Coluna))
                                      .toStdString());
  int linhas = 0;
  for (auto _ : state) {
    q.set("PTEXTO", ParametroBusca(QString::fromLatin1(Texto), false));
    linhas = 0;
    for (plat::ResultSet rs = q.openSnapshot(); linhas != Limite && rs.next();) {
      benchmark::DoNotOptimize(rs.takeValues());
      ++linhas;
    }
    if (linhas != Linhas) state.SkipWithError("unexpected row count");
  }
  state.counters["rows"] = linhas;
}

// The same SELECT read into a client dataset alone (no lookups, no grid): what the dataset layer
// itself costs over the plain statement.
void DataSetPuro(benchmark::State& state, const char* Coluna, const char* Texto, int Linhas) {
  plat::test::TestDatabase& db = Base();
  plat::ClientDataSet ds(&db.connection());
  ds.SetCommandText(SqlConsultaProdutos(false, QString::fromLatin1(Coluna), true, false, QString(), QString::fromLatin1(Coluna)));
  for (auto _ : state) {
    ds.Close();
    ds.ParamByName("PTEXTO") = ParametroBusca(QString::fromLatin1(Texto), false);
    ds.Open();
    if (ds.RecordCount() != Linhas) state.SkipWithError("unexpected row count");
  }
}

// A broad prefix: "D0" begins 50,000 of the descriptions. What the user waits for is the first
// screen: ConsultaProdutos returns with the list open on its first rows, in the order of the
// search column. Against it, the plain statement in that order giving its first 100 rows.
void BM_ConsultaProdutosPrefixoAmplo(benchmark::State& s) { Consulta(s, "DESCRICAO", "D0", 0, 1); }
void BM_SelectPrefixoAmploPrimeiraTela(benchmark::State& s) { SelectPuro(s, "DESCRICAO", "D0", 100, nullptr, 100); }

// The scanner: a bar code read into the original-number search finds no original number and no
// grid row, and is then looked up as the beginning of a bar code (three statements), against the
// same bar-code statement alone.
void BM_ConsultaProdutosCodigoDeBarras(benchmark::State& s) { Consulta(s, "NUMORIGINAL", "7891234567895", 1, 4321); }
void BM_SelectPorCodigoDeBarras(benchmark::State& s) { SelectPuro(s, "CODIGOBARRA", "7891234567895", 1, "NUMORIGINAL"); }

void BM_ConsultaProdutosPorDescricao(benchmark::State& s) { Consulta(s, "DESCRICAO", "D0123 ", 50); }
void BM_SelectPorDescricao(benchmark::State& s) { SelectPuro(s, "DESCRICAO", "D0123 ", 50); }
void BM_ConsultaProdutosPorCodigo(benchmark::State& s) { Consulta(s, "CDPRODUTO", "1234", 11); }
void BM_SelectPorCodigo(benchmark::State& s) { SelectPuro(s, "CDPRODUTO", "1234", 11); }
void BM_ConsultaProdutosPorNumOriginal(benchmark::State& s) { Consulta(s, "NUMORIGINAL", "N01234", 10); }
void BM_SelectPorNumOriginal(benchmark::State& s) { SelectPuro(s, "NUMORIGINAL", "N01234", 10); }
void BM_DataSetPorDescricao(benchmark::State& s) { DataSetPuro(s, "DESCRICAO", "D0123 ", 50); }
void BM_DataSetPorCodigo(benchmark::State& s) { DataSetPuro(s, "CDPRODUTO", "1234", 11); }
void BM_DataSetPorNumOriginal(benchmark::State& s) { DataSetPuro(s, "NUMORIGINAL", "N01234", 10); }

BENCHMARK(BM_ConsultaProdutosPorDescricao)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SelectPorDescricao)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ConsultaProdutosPorCodigo)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SelectPorCodigo)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ConsultaProdutosPorNumOriginal)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SelectPorNumOriginal)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DataSetPorDescricao)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DataSetPorCodigo)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DataSetPorNumOriginal)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ConsultaProdutosPrefixoAmplo)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SelectPrefixoAmploPrimeiraTela)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ConsultaProdutosCodigoDeBarras)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SelectPorCodigoDeBarras)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
