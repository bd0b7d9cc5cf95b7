// What bank billing and the accountant's journal cost:
//  (a) 100,000 bar codes built from titles of bank 237, each turned into its digitable line and read
//      back: meant to stay under 200 ms;
//  (b) a remittance of 1,000 printed duplicates of bank 237 - titles filled and checked, the file
//      number taken, the duplicates marked sent and the file written in one unit - against its
//      bytes and the same updates written by hand in one transaction: meant to stay within 1.3 times;
//  (c) the journal's recompute over 10,000 lines whose balances all change against the same
//      updates by hand in one transaction: meant to stay within 1.3 times;
//  (d) the registered duplicates' maintenance searching one month among 100,000 duplicates, the
//      list open with its rows: meant to stay under 50 ms.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryDir>

#include "norvane/receivables/URelDuplicatas.h"
#include "norvane/receivables/U_CaixaContabilidade.h"
#include "norvane/receivables/U_CobrancaBancaria.h"
#include "platform/boleto/gbBancos.h"
#include "platform/boleto/gbCobranca.h"
#include "platform/boleto/gbCodigoBarras.h"
#include "platform/data/Decimal.h"
#include "platform/db/Statement.h"
#include "platform/db/Transaction.h"
#include "platform/db/testing/TestDatabase.h"
#include "platform/ui/DBDateEdit.h"

namespace {

using plat::Decimal;

// A fixed date instead of the clock keeps due dates, file dates and row counts the same on each
// run.
const QDate kHoje(2027, 3, 5);

void BM_CodigosDeBarrasELinhasIdaEVolta(benchmark::State& state) {
  for (auto _ : state) {
    long long lidos = 0;
    for (int i = 0; i < 100000; ++i) {
      const QString numero = QString::number(i).rightJustified(11, '0');
      // The free field comes to 25 digits: 4 + 2 + 11 for the padded counter + 7 + 1. The counter
      // makes each of the 100,000 codes differ even where date and amount repeat: i = 5000 has the
      // amount 10 of i = 0 again, with a due date 2,000 days after kHoje.
      const QString livre = QStringLiteral("1234") + "09" + numero + "0012345" + "0";
      const QString codigo =
          gb::MontaCodigoBarras("237", kHoje.addDays(i % 3000), Decimal(10 + i % 5000), livre);
      const QString linha = gb::LinhaDigitavel(codigo);
      // The comparison adds 1 for a code that comes back unchanged, so a single mismatch leaves
      // the count below 100,000 and the run is reported as an error instead of a time.
      lidos += gb::CodigoBarrasDaLinha(linha) == codigo;
    }
    benchmark::DoNotOptimize(lidos);
    if (lidos != 100000) state.SkipWithError("a line did not read back");
  }
  state.counters["limite_ms"] = 200;
}
BENCHMARK(BM_CodigosDeBarrasELinhasIdaEVolta)->Unit(benchmark::kMillisecond);

// Duplicates of bills with their customer, printed with a nosso número of bank 237.
void Duplicatas(plat::Connection& c, int Quantas, bool Impressas) {
  // One transaction holds all the inserts, and i is the key of both the bill and its only
  // duplicate. For i = 61 the value is 71, the bill is dated one day before kHoje and the
  // duplicate falls due 61 days after it.
  plat::TransactionScope t(c);
  c.execute(
      "INSERT INTO CLIENTE (CDCLIENTE, NOME, TIPO, ENDERECO, ENDER_NUMERO, BAIRRO, CIDADE, ESTADO, CEP, CPF_CNPJ)"
      " VALUES (1, 'JOSE DA SILVA', 'F', 'RUA A', '12', 'CENTRO', 'SAO PAULO', 'SP', '01310100', '123.456.789-09')");
  plat::Statement fat =
      c.prepare("INSERT INTO FATURA (CDFATURA, NUMERO, DTMONTAGEM, VALOR, CDCLIENTE) VALUES (:C, :C, :M, :V, 1)");
  plat::Statement dup = c.prepare(
      "INSERT INTO DUPLICATADAFATURA (CDDUPLICATADAFATURA, CDFATURA, NUMDUPLICATA, VALOR, FALTA, DTVENCIMENTO, PAGO,"
      " IMPRESSO, NOSSONUMERO, CDCARTEIRA, CDCEDENTE, CDSITUACAO) VALUES (:C, :C, :N, :V, :V, :D, 'N', :I, :NN, 1, 1, 1)");
  for (int i = 1; i <= Quantas; ++i) {
    const Decimal v(10 + i % 900);
    fat.set({{"C", i}, {"M", kHoje.addDays(-(i % 60))}, {"V", v}}).execute();
    // The number must be padded to its 11 digits before the check digit is computed, since the
    // digit is taken over "09" and the padded text and then appended to it. The "09" matches the
    // carteira number 9 that Remessa inserts.
    const QString nn = QString::number(i).rightJustified(11, '0');
    dup.set({{"C", i},
             {"N", QStringLiteral("%1-1").arg(i)},
             {"V", v},
             {"D", kHoje.addDays(i % 1200)},
             {"I", Impressas ? "S" : "N"},
             {"NN", nn + gb::DigitoNossoNumero237("09", nn)}})
        .execute();
  }
  t.commit();
}

// Holds a database and a folder of its own for each benchmark call. The cedente and the carteira
// go in first, both with key 1, because that is the key Duplicatas writes into every row that
// refers to them.
struct Remessa {
  static constexpr int kTitulos = 1000;
  plat::test::TestDatabase db;
  QTemporaryDir pasta;
  std::vector<TDuplicataRemessa> chaves;
  Remessa() {
    db->execute(
        "INSERT INTO CEDENTEDUPLICATA (CDCEDENTE, CODIGOCEDENTE, CODIGOBANCO, CODIGOAGENCIA, DIGITOAGENCIA, NUMCONTA,"
        " DIGITOCONTA, DESCRICAO, NOME, CPFCNPJ, TIPO, ESTADO, CEP) VALUES (1, '4567890', 237, 1234, 5, '12345', '6',"
        " 'BRADESCO', 'COMERCIO TRES IRMAOS LTDA', '12.345.678/0001-95', 'J', 'SP', '01310-100')");
    db->execute(
        "INSERT INTO CARTEIRADUPLICATA (CDCARTEIRA, NUMERO, DESCRICAO, NOSSONUMERO, NUMEROCONVENIO, PORCENTMORAJUROS,"
        " DIASPROTESTO, CODPROTESTO, INSTRUCOES, DIASABATIMENTO, DIASDESCONTO, DIASBAIXA) VALUES"
        " (1, 9, 'SIMPLES', '00000005000', '', 3, 5, 1, 'NAO RECEBER APOS 30 DIAS', 0, 5, 60)");
    Duplicatas(*db, kTitulos, true);
    // The keys are read back from the table, so they carry NOSSONUMERO exactly as stored. They
    // serve the benchmarks that do not collect keys inside the timed part.
    for (const plat::Record& l : db->query("SELECT CDDUPLICATADAFATURA, NUMDUPLICATA, NOSSONUMERO FROM DUPLICATADAFATURA"
                                           " ORDER BY CDDUPLICATADAFATURA"))
      chaves.push_back({int(l[0].asInt()), l[1].asString(), l[2].asString()});
  }
  // Every round writes to this one path; QTemporaryDir deletes the folder with the file when the
  // fixture goes.
  QString arquivo() const { return pasta.filePath("CB050301.REM"); }
  // Makes all 1,000 rows pending again and is called with the clock paused. Without it the search
  // for unsent duplicates would find none from the second round on.
  void reabre() { db->execute("UPDATE DUPLICATADAFATURA SET ENVIADO = NULL"); }
};

// What the window does for "&Gerar Remessa" on the printed list: the rows read, every title filled
// and checked, then the unit.
void BM_Remessa1000Titulos(benchmark::State& state) {
  Remessa r;
  // Dereferenced without a test, which relies on the row with key 1 inserted by the constructor.
  // Both records are read before the loop and so stay out of the time.
  const plat::Record ced = *r.db->queryOne("SELECT * FROM CEDENTEDUPLICATA WHERE CDCEDENTE = 1");
  const plat::Record cart = *r.db->queryOne("SELECT * FROM CARTEIRADUPLICATA WHERE CDCARTEIRA = 1");
  qint64 bytes = 0;
  for (auto _ : state) {
    state.PauseTiming();
    r.reabre();
    state.ResumeTiming();
    // A new object for each round, because titles accumulate in it: a reused one would hold 2,000
    // titles in the second round.
    gb::TgbCobranca cob;
    cob.NomeArquivo = r.arquivo();
    cob.DataArquivo = QDateTime(kHoje, QTime(9, 0));
    std::vector<TDuplicataRemessa> chaves;
    // The COALESCE is needed because reabre leaves ENVIADO null, and in SQL a null compared with
    // 'S' is not true, so the plain comparison would drop every row.
    for (const plat::Record& l : r.db->query(SqlDuplicatasCobranca(
             QStringLiteral("D.IMPRESSO = 'S' AND COALESCE(D.ENVIADO, 'N') <> 'S'")).toStdString())) {
      gb::TgbTitulo t = TituloDaRemessa(l, ced, cart, QStringLiteral("NAO RECEBER APOS 30 DIAS"), kHoje);
      ConfereTitulo(t, true);
      cob.AdicionarTitulo(t);
      chaves.push_back({int(l["CDDUPLICATADAFATURA"].asInt()), l["NUMDUPLICATA"].asString(), l["NOSSONUMERO"].asString()});
    }
    GravaRemessa(*r.db, cob, chaves, 1, 237, false);
    bytes = QFileInfo(r.arquivo()).size();
  }
  state.counters["bytes"] = double(bytes);
}
BENCHMARK(BM_Remessa1000Titulos)->Unit(benchmark::kMillisecond);

// The unit alone over titles filled beforehand: the number taken, the duplicates marked, the bytes
// built by the layout and written.
void BM_Remessa1000TitulosSoAUnidade(benchmark::State& state) {
  Remessa r;
  const plat::Record ced = *r.db->queryOne("SELECT * FROM CEDENTEDUPLICATA WHERE CDCEDENTE = 1");
  const plat::Record cart = *r.db->queryOne("SELECT * FROM CARTEIRADUPLICATA WHERE CDCARTEIRA = 1");
  // Filled once and used by every round, so reading and filling are not timed. The instruction
  // text is empty and ConfereTitulo is not called here, which also separates this figure from that
  // of BM_Remessa1000Titulos.
  gb::TgbCobranca cob;
  cob.NomeArquivo = r.arquivo();
  cob.DataArquivo = QDateTime(kHoje, QTime(9, 0));
  for (const plat::Record& l : r.db->query(SqlDuplicatasCobranca(QStringLiteral("D.IMPRESSO = 'S'")).toStdString()))
    cob.AdicionarTitulo(TituloDaRemessa(l, ced, cart, QString(), kHoje));
  for (auto _ : state) {
    state.PauseTiming();
    r.reabre();
    state.ResumeTiming();
    GravaRemessa(*r.db, cob, r.chaves, 1, 237, false);
  }
}
BENCHMARK(BM_Remessa1000TitulosSoAUnidade)->Unit(benchmark::kMillisecond);

// The same file's bytes (built beforehand) and the same updates, by hand in one transaction; the
// file written plainly or, with the unit's guarantee, beside its name and renamed (whole or absent).
void RemessaAMao(benchmark::State& state, bool ArquivoInteiro) {
  Remessa r;
  QByteArray conteudo;
  {
    const plat::Record ced = *r.db->queryOne("SELECT * FROM CEDENTEDUPLICATA WHERE CDCEDENTE = 1");
    const plat::Record cart = *r.db->queryOne("SELECT * FROM CARTEIRADUPLICATA WHERE CDCARTEIRA = 1");
    // No NomeArquivo is set, since only the bytes are asked for. The enclosing block drops the
    // titles once conteudo holds the result.
    gb::TgbCobranca cob;
    cob.DataArquivo = QDateTime(kHoje, QTime(9, 0));
    for (const plat::Record& l : r.db->query(SqlDuplicatasCobranca(QStringLiteral("D.IMPRESSO = 'S'")).toStdString()))
      cob.AdicionarTitulo(TituloDaRemessa(l, ced, cart, QString(), kHoje));
    conteudo = cob.ConteudoRemessa();
  }
  for (auto _ : state) {
    state.PauseTiming();
    r.reabre();
    state.ResumeTiming();
    // The counter, the 1,000 marks and the file belong to one transaction that commits last, so
    // the rows are not committed as sent before the file step has run.
    plat::TransactionScope t(*r.db);
    r.db->execute("UPDATE CONFIGURACAO SET NUMSEQARQREMESSA_BRADESCO = NUMSEQARQREMESSA_BRADESCO + 1");
    // Prepared once in each round and executed for each key, so the statement is not prepared
    // 1,000 times.
    plat::Statement marca = r.db->prepare("UPDATE DUPLICATADAFATURA SET ENVIADO = 'S' WHERE CDDUPLICATADAFATURA = :C");
    for (const TDuplicataRemessa& d : r.chaves) marca.set("C", d.CdDuplicata).execute();
    if (ArquivoInteiro) {
      // QSaveFile writes to a temporary file and renames it on commit, so the target name never
      // shows half a file.
      QSaveFile f(r.arquivo());
      f.open(QIODevice::WriteOnly);
      f.write(conteudo);
      f.commit();
    } else {
      // Opening with WriteOnly empties the previous round's file and writes in place, without the
      // rename; an interruption here could leave a partial file.
      QFile f(r.arquivo());
      f.open(QIODevice::WriteOnly);
      f.write(conteudo);
      f.close();
    }
    t.commit();
  }
  state.counters["bytes"] = double(conteudo.size());
}
void BM_Remessa1000TitulosAMao(benchmark::State& state) { RemessaAMao(state, false); }
BENCHMARK(BM_Remessa1000TitulosAMao)->Unit(benchmark::kMillisecond);
void BM_Remessa1000TitulosAMaoArquivoInteiro(benchmark::State& state) { RemessaAMao(state, true); }
BENCHMARK(BM_Remessa1000TitulosAMaoArquivoInteiro)->Unit(benchmark::kMillisecond);

struct Diario {
  static constexpr int kLinhas = 10000;
  plat::test::TestDatabase db;
  Diario() {
    plat::TransactionScope t(*db);
    plat::Statement ins = db->prepare(
        "INSERT INTO CAIXACONTABILIDADE (CDCAIXACONTABILIDADE, DTMOVIMENTO, NOMECLATURA, ENTRADASDEBITO, SAIDASCREDITO,"
        " SALDO) VALUES (:C, :D, 'LANCAMENTO', :E, :S, 0)");
    // The division truncates toward zero, which gives five lines to each of 2,000 days: i = 9996
    // to 10000 fall on kHoje, i = 9991 to 9995 on the day before, and i = 1 to 5 lie 1,999 days
    // back.
    for (int i = 1; i <= kLinhas; ++i)
      ins.set({{"C", i}, {"D", kHoje.addDays(-(kLinhas - i) / 5)}, {"E", Decimal(i % 7 * 10)}, {"S", Decimal(i % 3 * 10)}})
          .execute();
    t.commit();
  }
  // Entries and exits are multiples of 10, so no correct balance is -1 and each line has to change
  // in every round.
  void zera() { db->execute("UPDATE CAIXACONTABILIDADE SET SALDO = -1"); }
};

void BM_RecalculoDoDiario10MilLinhas(benchmark::State& state) {
  Diario d;
  int gravadas = 0;
  for (auto _ : state) {
    state.PauseTiming();
    d.zera();
    state.ResumeTiming();
    plat::TransactionScope t(*d.db);
    // The start lies 3,000 days back, before the oldest line at 1,999, so the whole journal is
    // recomputed. The call runs inside the transaction opened here, and its commit is part of the
    // time.
    gravadas = RecalculaSaldosCxContabil(*d.db, kHoje.addDays(-3000), 0);
    t.commit();
  }
  state.counters["gravadas"] = gravadas;
}
BENCHMARK(BM_RecalculoDoDiario10MilLinhas)->Unit(benchmark::kMillisecond);

void BM_RecalculoDoDiario10MilLinhasAMao(benchmark::State& state) {
  Diario d;
  // The balances are worked out before the loop, so only the updates are timed. Date and then key
  // fix the order; the key is needed because five lines share each date.
  std::vector<std::pair<int, Decimal>> saldos;
  Decimal s;
  for (const plat::Record& r : d.db->query(
           "SELECT CDCAIXACONTABILIDADE, ENTRADASDEBITO, SAIDASCREDITO FROM CAIXACONTABILIDADE"
           " ORDER BY DTMOVIMENTO, CDCAIXACONTABILIDADE")) {
    // Running balance: the first four lines have entries 10, 20, 30, 40 and exits 10, 20, 0, 10,
    // which gives 0, 0, 30 and 60.
    s = s - r["SAIDASCREDITO"].asDecimal() + r["ENTRADASDEBITO"].asDecimal();
    saldos.push_back({int(r["CDCAIXACONTABILIDADE"].asInt()), s});
  }
  for (auto _ : state) {
    state.PauseTiming();
    d.zera();
    state.ResumeTiming();
    plat::TransactionScope t(*d.db);
    plat::Statement grava = d.db->prepare("UPDATE CAIXACONTABILIDADE SET SALDO = :S WHERE CDCAIXACONTABILIDADE = :C");
    for (const auto& [cd, saldo] : saldos) grava.set("S", saldo).set("C", cd).execute();
    t.commit();
  }
}
BENCHMARK(BM_RecalculoDoDiario10MilLinhasAMao)->Unit(benchmark::kMillisecond);

void BM_ManutencaoDeDuplicatasUmMesEntre100Mil(benchmark::State& state) {
  plat::test::TestDatabase db;
  Duplicatas(*db, 100000, true);
  TFrmRelDuplicatas f(&db.connection());
  // Due dates run from kHoje to 1,199 days after it, and June 2027 covers days 88 to 117. Each of
  // these 30 days has 84 duplicates, so 2,520 of the 100,000 fall due in the month.
  f.DT_VencInicial->setDate(QDate(2027, 6, 1));
  f.DT_VencFinal->setDate(QDate(2027, 6, 30));
  for (auto _ : state) {
    f.LocalizarClick();
    benchmark::DoNotOptimize(f.Tb_Duplicatas.RecordCount());
  }
  state.counters["linhas"] = f.Tb_Duplicatas.RecordCount();
  state.counters["limite_ms"] = 50;
}
BENCHMARK(BM_ManutencaoDeDuplicatasUmMesEntre100Mil)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  // The platform must be set before QApplication is constructed, as Qt picks its plugin there;
  // offscreen needs no display. The maintenance form is a widget and needs the application object,
  // hence this main instead of BENCHMARK_MAIN.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
