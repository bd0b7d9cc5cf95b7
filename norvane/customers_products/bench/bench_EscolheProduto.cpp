// What the product picker's query costs over the plain statement it runs, on 100,000 products:
// ConsultaProdutos (the list rebuilt, its lookups of group, family and application, the discounted
// price, the order of the search column) by the beginning of a description (50 rows), of a code
// and of an original number, each against the same SELECT prepared once and fetched whole by a
// plain statement (and, for reference, read into a client dataset alone). Each is meant to stay
// within 1.3 times its plain counterpart.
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
    return d;
  }();
  return *db;
}

void Consulta(benchmark::State& state, const char* Coluna, const char* Texto, int Linhas) {
  plat::test::TestDatabase& db = Base();
  TFrmEscolheProduto picker(&db.connection());
  picker.ColunaBusca = QString::fromLatin1(Coluna);
  for (auto _ : state) {
    picker.ConsultaProdutos(QString::fromLatin1(Texto));
    if (picker.Tb_Produto.RecordCount() != Linhas) state.SkipWithError("unexpected row count");
  }
  state.counters["rows"] = picker.Tb_Produto.RecordCount();
}

void SelectPuro(benchmark::State& state, const char* Coluna, const char* Texto, int Linhas) {
  plat::test::TestDatabase& db = Base();
  plat::Statement q =
      db->prepare(SqlConsultaProdutos(false, QString::fromLatin1(Coluna), true, false, QString()).toStdString());
  int linhas = 0;
  for (auto _ : state) {
    q.set("PTEXTO", ParametroBusca(QString::fromLatin1(Texto), false));
    linhas = 0;
    for (plat::ResultSet rs = q.open(); rs.next();) {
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
  ds.SetCommandText(SqlConsultaProdutos(false, QString::fromLatin1(Coluna), true, false, QString()));
  for (auto _ : state) {
    ds.Close();
    ds.ParamByName("PTEXTO") = ParametroBusca(QString::fromLatin1(Texto), false);
    ds.Open();
    if (ds.RecordCount() != Linhas) state.SkipWithError("unexpected row count");
  }
}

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

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
