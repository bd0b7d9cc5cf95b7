// What the customer register costs over the plain statements it runs, and what identifying a
// dependant by fingerprint costs:
//  (a) one save of the customer register with 3 rows in each list (terms, phones, commercial and
//      bank references, partners, vehicles, dependants with their fingerprints) and the one
//      address and equipment row, against the same statements written by hand in one transaction;
//      meant to stay within 1.3 times the plain one;
//  (b) one identification over 10,000 stored fingerprints (read from BIOMETRIA and compared one by
//      one), and the comparisons alone in memory, in milliseconds.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QLineEdit>

#include "norvane/customers_products/UBiometriaStatus.h"
#include "norvane/customers_products/UCadCliente.h"
#include "platform/biometrics/FingerprintTemplate.h"
#include "platform/biometrics/SimulatedReader.h"
#include "platform/db/Transaction.h"
#include "platform/db/testing/TestDatabase.h"
#include "platform/db/testing/TransactionCount.h"
#include "platform/ui/Dialogs.h"

namespace {

constexpr int kCliente = 7;
// Also the number of payment terms and of templates prepared, since line i of a save uses term i
// and template i - 1.
constexpr int kLinhas = 3;
// The last stored finger carries this number, and the searched template is made from the same
// finger.
constexpr int kDigitais = 10000;

// The customer, the terms it may take, and an empty document allowed (the save checks no CPF).
void Cliente(plat::Connection& c) {
  c.execute("UPDATE CONFIGURACAO SET PERMITECPFCNPJZERADO = 'S'");
  c.execute("INSERT INTO CLIENTE (CDCLIENTE, NOME, TIPO, SITUACAO) VALUES (:C, 'CLIENTE', 'F', 'ATIVO')", {{"C", kCliente}});
  for (int p = 1; p <= kLinhas; ++p)
    c.execute("INSERT INTO PRAZOS (CDPRAZO, DESCRICAO, PRAZO) VALUES (:P, :D, :P)", {{"P", p}, {"D", QStringLiteral("DIA %1").arg(p)}});
}

// The customer's lists go again between two saves.
void ApagaListas(plat::Connection& c) {
  // Fingerprints go before the dependants their COD_DEP names. The delete needs no customer filter
  // because this database holds no other customer.
  c.execute("DELETE FROM BIOMETRIA");
  c.execute("DELETE FROM DEPENDENTE WHERE COD_CLIENTE = :C", {{"C", kCliente}});
  for (const char* t : {"PRAZOCLI", "ENDERECO", "FONE", "REFERENCIA", "REFERENCIABANCARIA", "SOCIOS", "INFO_EQUIPAMENTO",
                        "VEICULO"})
    c.execute(std::string("DELETE FROM ") + t + " WHERE CDCLIENTE = :C", {{"C", kCliente}});
}

// The template extracted from a simulated image of finger Dedo. The stored prints all come from
// here; the one searched for in Digitais is made from the same finger with other image arguments.
QByteArray Digital(int Dedo) {
  QByteArray t;
  plat::bio::ExtraiTemplateDeImagem(plat::bio::SimulatedFingerImage(Dedo, 1, 1, Dedo), t);
  return t;
}

// No box may wait for a click here: the last text shown is kept for the report.
struct SemCaixas : plat::DialogService {
  QString ultima;
  plat::DialogResult message(plat::DialogKind, const QString& text, const QString&, plat::DialogButtons) override {
    ultima = text;
    // Answering Ok at once lets the form's code go on, while the kept text can explain a refused
    // save.
    return plat::DialogResult::Ok;
  }
  std::optional<QString> input(const QString&, const QString&, const QString&, bool) override { return std::nullopt; }
};

// Adds one posted row to a list of the form, the way a user would fill it: append, set the named
// columns, post.
void Linha(plat::ClientDataSet& ds, std::initializer_list<std::pair<const char*, plat::Value>> Valores) {
  ds.Append();
  for (const auto& [campo, valor] : Valores) ds.FieldByName(QString::fromLatin1(campo)).SetValue(valor);
  ds.Post();
}

// Times GravarClick alone. Each iteration puts the customer in edit mode and fills every list with
// the clock stopped, saves with it running, then stops it again to check the result and empty the
// lists for the next round.
void BM_GravacaoDoCadastro(benchmark::State& state) {
  SemCaixas caixas;
  // Installed before the form exists, so that no dialog of the form can block the run. The service
  // is a local object, so the previous one must be put back before this function returns.
  plat::DialogService* anterior = plat::SetDialogService(&caixas);
  plat::test::TestDatabase db;
  Cliente(*db);
  std::vector<QByteArray> digitais;
  // Extracted once, outside the loop, so that image processing takes no part in the measured save.
  for (int i = 1; i <= kLinhas; ++i) digitais.push_back(Digital(i));
  TFrmCadCliente f(&db.connection());
  f.Edit_NOME_busca->setText(QStringLiteral("CLIENTE"));  // the list starts empty until a search
  f.Edit_NOME_buscaKeyPress();
  // AlterarClick works on the current customer, so the cursor must stand on the one created by
  // Cliente.
  f.Tb_Cliente.Locate(QStringLiteral("CDCLIENTE"), kCliente);
  int volta = 0;
  std::int64_t transacoes = 0;
  for (auto _ : state) {
    state.PauseTiming();
    f.AlterarClick();
    // A new text each round keeps the customer's own row changed in every save, matching the
    // UPDATE of the hand-written version.
    f.Tb_Cliente.FieldByName(QStringLiteral("APELIDO")).SetAsString(QStringLiteral("VOLTA %1").arg(++volta));
    Linha(f.Tb_Endereco, {{"ENDERECOENV", "RUA A"}, {"ENDER_NUMEROENV", "10"}});
    for (int i = 1; i <= kLinhas; ++i) {
      const QString n = QString::number(i);
      Linha(f.TB_PrazoCli, {{"CDPRAZO", i}});
      Linha(f.Tb_Fone, {{"FONE", QStringLiteral("443322110") + n}, {"DESCRICAO", "CASA"}});
      Linha(f.Tb_Referencia, {{"NOME", QStringLiteral("LOJA ") + n}, {"FONE", "(44)3322-1100"}});
      Linha(f.Tb_ReferenciaBancaria, {{"NOME", QStringLiteral("BANCO ") + n}, {"CONTA", "123"}});
      Linha(f.Tb_Socio, {{"NOMESOCIO", QStringLiteral("SOCIO ") + n}, {"PARTICIPACAOPORC", plat::Decimal(10)}});
      if (i == 1) f.Tb_Veiculo.Edit();  // the empty line AlterarClick started
      else f.Tb_Veiculo.Append();
      f.Tb_Veiculo.FieldByName(QStringLiteral("MARCA")).SetAsString(QStringLiteral("TRATOR ") + n);
      f.Tb_Veiculo.Post();
      f.AdicionaDependente(QStringLiteral("DEPENDENTE ") + n, QStringLiteral("Outro"), QString(), digitais[size_t(i - 1)]);
      // The sequence is moved on here after each dependant, so the three do not share one value.
      ++f.SequenciaDigital;
    }
    // Created after the lists are filled and read right after the save, so it counts the
    // transactions of GravarClick and none of the preparation.
    plat::test::TransactionCount conta(*db);
    state.ResumeTiming();
    f.GravarClick();
    state.PauseTiming();
    transacoes = conta.started();
    // A form still in edit mode means the save did not go through. The last dialog text becomes
    // the benchmark's error, and cancelling leaves edit mode before the clean-up.
    if (f.Editando()) {
      state.SkipWithError(caixas.ultima.toStdString().c_str());
      f.CancelarClick();
    }
    // The rows must be gone before CancelarClick reads the lists again; otherwise the next round
    // would start with the old lines and save more than 3 per list.
    ApagaListas(*db);
    f.CancelarClick();  // reads the (now empty) lists again
    state.ResumeTiming();
  }
  plat::SetDialogService(anterior);
  // Holds the count of the last save, not a sum over the iterations, so it can be compared
  // directly with the counter of BM_GravacaoAMao.
  state.counters["transacoes"] = double(transacoes);
}
BENCHMARK(BM_GravacaoDoCadastro)->Unit(benchmark::kMicrosecond);

// The baseline for BM_GravacaoDoCadastro: the same number of rows per table and the same values,
// written by direct statements in one transaction. A change to what the form benchmark fills in
// has to be repeated here, or the ratio between the two loses its meaning.
void BM_GravacaoAMao(benchmark::State& state) {
  plat::test::TestDatabase db;
  Cliente(*db);
  plat::Connection& c = *db;
  std::vector<QByteArray> digitais;
  for (int i = 1; i <= kLinhas; ++i) digitais.push_back(Digital(i));
  // Runs a key procedure and returns its CODIGO output, the next key for that table.
  auto chave = [&c](const char* p) { return c.execute(std::string("EXECUTE PROCEDURE ") + p).outputs["CODIGO"]; };
  int volta = 0;
  std::int64_t transacoes = 0;
  for (auto _ : state) {
    // The keys of the lines are drawn when each line is started, before the save.
    state.PauseTiming();
    std::vector<plat::Value> fone, referencia, bancaria, socio, veiculo;
    // One key is enough here, as a save holds a single equipment row; the lists below draw one key
    // per line.
    const plat::Value equipamento = chave("INCREMENTA_INFOEQUIPAMENTO");
    for (int i = 0; i < kLinhas; ++i) {
      fone.push_back(chave("INCREMENTA_FONECLIENTE"));
      referencia.push_back(chave("INCREMENTA_REFERENCIACLIENTE"));
      bancaria.push_back(chave("INCREMENTA_REFERENCIABANCARIA"));
      socio.push_back(chave("INCREMENTA_SOCIO"));
      veiculo.push_back(chave("INCREMENTA_VEICULO"));
    }
    // Starts counting after the keys are drawn, so their statements stay out of the transaction
    // count as well as out of the time.
    plat::test::TransactionCount conta(c);
    state.ResumeTiming();
    // Opened with the clock running, so both the start and the commit of the transaction belong to
    // the measured cost.
    plat::TransactionScope t(c);
    c.execute("UPDATE CLIENTE SET APELIDO = :A, NOMEFANTASIA = :N WHERE CDCLIENTE = :C",
              {{"A", QStringLiteral("VOLTA %1").arg(++volta)}, {"N", "CLIENTE"}, {"C", kCliente}});
    c.execute("INSERT INTO ENDERECO (CDCLIENTE, ENDERECOENV, ENDER_NUMEROENV) VALUES (:C, 'RUA A', '10')", {{"C", kCliente}});
    c.execute("INSERT INTO INFO_EQUIPAMENTO (CD_INFOEQUIPAMENTO, CDCLIENTE) VALUES (:K, :C)", {{"K", equipamento}, {"C", kCliente}});
    for (int i = 1; i <= kLinhas; ++i) {
      const QString n = QString::number(i);
      c.execute("INSERT INTO PRAZOCLI (CDCLIENTE, CDPRAZO) VALUES (:C, :P)", {{"C", kCliente}, {"P", i}});
      c.execute("INSERT INTO FONE (CDFONE, CDCLIENTE, FONE, DESCRICAO) VALUES (:K, :C, :F, 'CASA')",
                {{"K", fone[size_t(i - 1)]}, {"C", kCliente}, {"F", QStringLiteral("443322110") + n}});
      c.execute("INSERT INTO REFERENCIA (CDREFERENCIA, CDCLIENTE, NOME, FONE) VALUES (:K, :C, :N, '(44)3322-1100')",
                {{"K", referencia[size_t(i - 1)]}, {"C", kCliente}, {"N", QStringLiteral("LOJA ") + n}});
      c.execute("INSERT INTO REFERENCIABANCARIA (CDREFERENCIABANCARIA, CDCLIENTE, NOME, CONTA, DTCADASTRO) "
                "VALUES (:K, :C, :N, '123', CURRENT_DATE)",
                {{"K", bancaria[size_t(i - 1)]}, {"C", kCliente}, {"N", QStringLiteral("BANCO ") + n}});
      c.execute("INSERT INTO SOCIOS (CDSOCIO, CDCLIENTE, NOMESOCIO, PARTICIPACAOPORC) VALUES (:K, :C, :N, 10)",
                {{"K", socio[size_t(i - 1)]}, {"C", kCliente}, {"N", QStringLiteral("SOCIO ") + n}});
      c.execute("INSERT INTO VEICULO (CDVEICULO, CDCLIENTE, MARCA) VALUES (:K, :C, :M)",
                {{"K", veiculo[size_t(i - 1)]}, {"C", kCliente}, {"M", QStringLiteral("TRATOR ") + n}});
      // The dependant and its fingerprint take their keys inside the transaction.
      const plat::Value dependente = chave("INCREMENTA_DEPENDENTE");
      c.execute("INSERT INTO DEPENDENTE (COD, NOME, TIPO, COD_CLIENTE) VALUES (:K, :N, 'Outro', :C)",
                {{"K", dependente}, {"N", QStringLiteral("DEPENDENTE ") + n}, {"C", kCliente}});
      c.execute("INSERT INTO BIOMETRIA (COD, COD_DEP, DEDO) VALUES (:K, :D, :B)",
                {{"K", chave("INCREMENTA_BIOMETRIA")}, {"D", dependente}, {"B", plat::Value(digitais[size_t(i - 1)])}});
    }
    // Committed before the clock stops and before ApagaListas, whose deletes therefore run outside
    // this transaction and leave the tables empty for the next round.
    t.commit();
    state.PauseTiming();
    transacoes = conta.started();
    ApagaListas(c);
    state.ResumeTiming();
  }
  state.counters["transacoes"] = double(transacoes);
}
BENCHMARK(BM_GravacaoAMao)->Unit(benchmark::kMicrosecond);

// 10,000 stored fingerprints of different dependants; the last one is the finger looked for.
struct Digitais {
  plat::test::TestDatabase db;
  std::vector<QByteArray> guardadas;
  QByteArray procurada;
  Digitais() {
    plat::Connection& c = *db;
    c.execute("INSERT INTO CLIENTE (CDCLIENTE, NOME, TIPO) VALUES (1, 'CLIENTE', 'F')");
    // A single transaction holds all 20,000 inserts, which spares a commit per row while the base
    // is built.
    plat::TransactionScope t(c);
    for (int i = 1; i <= kDigitais; ++i) {
      // Finger, dependant and fingerprint share the number i, so a match on finger 10,000 points
      // to dependant 10,000.
      guardadas.push_back(Digital(i));
      c.execute("INSERT INTO DEPENDENTE (COD, NOME, TIPO, COD_CLIENTE) VALUES (:K, 'D', 'Outro', 1)", {{"K", i}});
      c.execute("INSERT INTO BIOMETRIA (COD, COD_DEP, DEDO) VALUES (:K, :K, :B)", {{"K", i}, {"B", plat::Value(guardadas.back())}});
    }
    t.commit();
    // Same finger as the last stored one but with different image arguments, so the search has to
    // match by comparison and not by equal bytes.
    plat::bio::ExtraiTemplateDeImagem(plat::bio::SimulatedFingerImage(kDigitais, -2, 3, 99), procurada);
  }
};

// Built on the first call and shared by both identification benchmarks. They call it before their
// timed loops, so the costly filling is never measured.
Digitais& Base() {
  static Digitais d;
  return d;
}

// Times the whole path: reading the stored prints from the database, comparing them and collecting
// the matching dependants up to the limit passed. The counter shows how many were found, so a run
// that found nobody is visible.
void BM_IdentificacaoEm10000Digitais(benchmark::State& state) {
  Digitais& d = Base();
  size_t achados = 0;
  for (auto _ : state) achados = DependentesDaDigital(*d.db, d.procurada, TFrmBiometriaStatus::MaximoCorrespondencias).size();
  state.counters["achados"] = double(achados);
}
BENCHMARK(BM_IdentificacaoEm10000Digitais)->Unit(benchmark::kMillisecond);

// Compares the searched print with the templates kept in memory, with no database access. Set
// against BM_IdentificacaoEm10000Digitais, it shows how much of an identification is comparison
// and how much is reading.
void BM_ComparacoesEmMemoria(benchmark::State& state) {
  Digitais& d = Base();
  int achados = 0;
  for (auto _ : state) {
    // Reset on each pass, so the counter reports the matches of one full scan.
    achados = 0;
    for (const QByteArray& g : d.guardadas)
      achados += plat::bio::ComparaTemplates(d.procurada, g) == plat::bio::kDigitalCorresponde;
  }
  state.counters["achados"] = achados;
}
BENCHMARK(BM_ComparacoesEmMemoria)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  // Qt chooses its platform when QApplication is constructed, so this must come first; it lets the
  // form run without a display.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  // QApplication has already taken its own options out of argv, so the benchmark library parses
  // what is left.
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
