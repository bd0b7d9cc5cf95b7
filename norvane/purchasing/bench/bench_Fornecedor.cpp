// What the supplier register costs over the plain statements it stands for, over 10,000 suppliers:
//  (a) opening the register on its query tab (the suppliers by name with their representative,
//      the lookups and the current supplier's bank accounts), against the same SELECT of every
//      supplier fetched whole by a plain statement;
//  (b) a prefix search on "NOME" through the grid search (BuscaNaGrade's filter, in memory),
//      against the same SELECT with its LIKE condition fetched by a plain statement.
// Both are meant to stay within 1.3 times their plain counterpart.
#include <benchmark/benchmark.h>

#include <QApplication>

#include "norvane/core/UBuscaNaGrade.h"
#include "norvane/purchasing/UCadFornecedor.h"
#include "platform/db/Statement.h"
#include "platform/db/Transaction.h"
#include "platform/db/testing/TestDatabase.h"
#include "norvane/purchasing/bench/SemCaixasDeBench.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Panel.h"

namespace {

constexpr int kFornecedores = 10000;

// The suppliers, named so that a three-letter prefix finds about one in a hundred.
plat::test::TestDatabase& Banco() {
  static plat::test::TestDatabase* db = [] {
    auto* d = new plat::test::TestDatabase;
    plat::Connection& c = **d;
    plat::TransactionScope t(c);
    for (int r = 1; r <= 20; ++r)
      c.execute("INSERT INTO REPRESENTANTE (CDREPRESENTANTE, NOME) VALUES (:R, :N)",
                {{"R", r}, {"N", QStringLiteral("REPRESENTANTE %1").arg(r)}});
    plat::Statement ins = c.prepare(
        "INSERT INTO FORNECEDOR (CDFORNECEDOR, TIPO, NOME, RAZAOSOCIAL, CPF_CNPJ, IE_RG, ENDERECO, BAIRRO, CEP, CIDADE, UF, "
        "FONE, FAX, CONTATO, EMAIL, CDREPRESENTANTE, DTCADASTRO, PRODUTO, SERVICO) VALUES (:C, 'J', :N, :R, "
        "'11.222.333/0001-81', '123.456.789.012', 'RUA DAS FLORES 100', 'CENTRO', '87010000', 'MARINGA', 'PR', "
        "'4433221100', '4433221101', 'JOAO', 'compras@fornecedor.com.br', :P, '2026-01-15', 'S', 'N')");
    for (int i = 1; i <= kFornecedores; ++i) {
      const QString prefixo = QString(QChar('A' + (i % 26))) + QChar('A' + ((i / 26) % 26)) + QChar('A' + ((i / 676) % 4));
      ins.set({{"C", i},
               {"N", QStringLiteral("%1 FORNECEDOR %2").arg(prefixo).arg(i)},
               {"R", QStringLiteral("%1 COMERCIO LTDA").arg(prefixo)},
               {"P", 1 + i % 20}})
          .execute();
    }
    t.commit();
    return d;
  }();
  return *db;
}

// Every row of a SELECT fetched with its values read, as a plain statement does.
std::int64_t Busca(plat::Connection& c, std::string_view sql, const plat::Params& p = {}) {
  std::int64_t linhas = 0;
  plat::TransactionScope t(c);
  for (const plat::Record& r : c.query(sql, p)) {
    benchmark::DoNotOptimize(r);
    ++linhas;
  }
  t.commit();
  return linhas;
}

void BM_AberturaDoCadastro(benchmark::State& state) {
  SemCaixasDeBench caixas;
  plat::DialogService* anterior = plat::SetDialogService(&caixas);
  plat::Connection& c = *Banco();
  for (auto _ : state) {
    TFrmCadFornecedor f(&c);
    benchmark::DoNotOptimize(f.Tb_Fornecedor.RecordCount());
  }
  plat::SetDialogService(anterior);
}
BENCHMARK(BM_AberturaDoCadastro)->Unit(benchmark::kMillisecond);

void BM_AberturaPorInstrucao(benchmark::State& state) {
  plat::Connection& c = *Banco();
  for (auto _ : state) benchmark::DoNotOptimize(Busca(c, "SELECT * FROM FORNECEDOR ORDER BY NOME"));
}
BENCHMARK(BM_AberturaPorInstrucao)->Unit(benchmark::kMillisecond);

void BM_BuscaNaGradePorNome(benchmark::State& state) {
  SemCaixasDeBench caixas;
  plat::DialogService* anterior = plat::SetDialogService(&caixas);
  TFrmCadFornecedor f(&*Banco());
  for (auto _ : state) {
    f.ColunaBuscaAtiva.clear();
    AplicaFiltroBusca(f.Tb_Fornecedor, QStringLiteral("NOME"), QStringLiteral("MKA%"), QString(), QString(), QString(),
                      f.ColunaBuscaAtiva, f.Painel_Dados, f.Grid, false);
    benchmark::DoNotOptimize(f.Tb_Fornecedor.RecordCount());
    state.PauseTiming();
    f.Tb_Fornecedor.SetFiltered(false);
    state.ResumeTiming();
  }
  plat::SetDialogService(anterior);
}
BENCHMARK(BM_BuscaNaGradePorNome)->Unit(benchmark::kMillisecond);

void BM_BuscaPorInstrucao(benchmark::State& state) {
  plat::Connection& c = *Banco();
  for (auto _ : state)
    benchmark::DoNotOptimize(Busca(c, "SELECT * FROM FORNECEDOR WHERE NOME LIKE :P ORDER BY NOME", {{"P", "MKA%"}}));
}
BENCHMARK(BM_BuscaPorInstrucao)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return ExecutaBenchmarksComJanelas(argc, argv); }
