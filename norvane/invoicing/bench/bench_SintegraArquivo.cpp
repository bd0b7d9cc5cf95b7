// The whole "GERAR SINTEGRA" run of a month to its file against the same selections fetched by hand
// plus writing the same bytes once. The month: 50,000 outgoing invoices of 3 items, 5,000 purchase
// invoices of 3 items, 3,000 coupon orders of 2 lines, 30 Z reductions of 3 totalizers, 100 freight
// documents, over 2,000 products. Meant: the run within 1.5 times the hand-made side. Each
// iteration times the run and then the hand-made side on the same database; the medians and their
// ratio are printed at the end.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDateEdit>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <cstdio>
#include <string>
#include <vector>

#include "norvane/core/U_Globais.h"
#include "norvane/invoicing/USintegraCompleto.h"
#include "norvane/invoicing/bench/MedicaoDeBench.h"
#include "platform/db/Statement.h"
#include "platform/db/Transaction.h"
#include "platform/db/testing/TestDatabase.h"
#include "platform/sys/Latin1File.h"

namespace {

using plat::Decimal;
using medicao::Mediana;
using medicao::Ms;
using medicao::Relogio;

// Prepara numbers the products from 1 to kProdutos without gaps, and the item loops pick theirs
// with a remainder by kProdutos plus 1. Whatever the counts below are, an item therefore names a
// product that exists.
constexpr int kProdutos = 2000;
constexpr int kNotasSaida = 50000;
constexpr int kNotasCompra = 5000;
constexpr int kCupons = 3000;
constexpr int kReducoes = 30;
constexpr int kFretes = 100;
// Both ends belong to the period, since the selections compare with BETWEEN. The month has to keep
// 30 days or more for the dates made by Dia to stay inside it.
const QDate kInicio(2026, 11, 1);
const QDate kFim(2026, 11, 30);

// Held at namespace scope because SetDialogService receives its address, and the dialogs may be
// asked for long after Prepara has returned.
medicao::TDialogosDoBench dialogos;

// Spreads the rows evenly over the 30 days: 1 gives 2 November, 29 gives the 30th and 30 wraps to
// the 1st. No row falls outside the period, so the month holds all that Prepara inserts.
QDate Dia(int i) { return kInicio.addDays(i % 30); }

// Fills the database in a single transaction, parents before the rows that refer to them: rates,
// CFOPs and products first, then each document ahead of its items. The statements are prepared
// once and run again with new values, which keeps the load of some 150,000 outgoing items
// bearable.
void Prepara(plat::Connection& c) {
  plat::SetDialogService(&dialogos);
  plat::TransactionScope t(c);
  c.execute("UPDATE EMPRESA SET CNPJ = '12.345.678/0001-90', INSCRICAOESTADUAL = '123.456.789.012', "
            "RAZAOSOCIAL = 'MERCEARIA NORVANE', CIDADE = 'SAO PAULO', UF = 'SP', COD_CONVENIO = 3, COD_OPERACAO = 3, "
            "COD_FINALIDADE = 1, ENDERECO = 'RUA A', NUMERO = '10', CEP = '01234567'");
  c.execute("UPDATE CONFIGURACAO SET MODELO_NOTA = '01', MODELO_NOTASAIDA = '01', SERIE_NOTASAIDA = '1'");
  // Two rates, so that both values of SUBSTITUIDO occur: 901 at 18 percent with 'N', and 902 at 0
  // with 'S'.
  c.execute("INSERT INTO ICMS (CDICMS, PERCENTUAL, SUBSTITUIDO) VALUES (901, 18, 'N')");
  c.execute("INSERT INTO ICMS (CDICMS, PERCENTUAL, SUBSTITUIDO) VALUES (902, 0, 'S')");
  c.execute("INSERT INTO CFOP (CDCFOP, CFOP, ISENTO) VALUES (9001, '5102', 'N')");
  c.execute("INSERT INTO CFOP (CDCFOP, CFOP, ISENTO) VALUES (9002, '1102', 'N')");
  c.execute("INSERT INTO SITTRIBUTARIA (CDSITTRIBUTARIA, STRIBUTARIA) VALUES (901, '000')");
  c.execute("INSERT INTO SERIE (CDSERIE, SERIE) VALUES (1, '1')");
  c.execute("INSERT INTO FORNECEDOR (CDFORNECEDOR, NOME, CPF_CNPJ, IE_RG) VALUES "
            "(1, 'DISTRIBUIDORA', '44.555.666/0001-77', '987.654.321.000')");
  plat::Statement p = c.prepare(
      "INSERT INTO PRODUTO (CDPRODUTO, DESCRICAO, UNIDADE, NCM, CDICMS, PRECOVENDA, ESTOQUE, ESTMEDIO, REDUCAO_BICMS) "
      "VALUES (:P, :D, 'UN', '22021000', :I, :V, 100, 0, 0)");
  // Every tenth product takes rate 902, which makes 200 of the 2,000. Prices run from 1.90 to
  // 50.90: product 1 costs 1 + 1 + 0.90 = 2.90, and product 50 wraps to 1.90.
  for (int i = 1; i <= kProdutos; ++i)
    p.set("P", i)
        .set("D", "PRODUTO " + std::to_string(i))
        .set("I", i % 10 ? 901 : 902)
        .set("V", Decimal(i % 50 + 1) + Decimal::fromString("0.90"))
        .execute();
  // The total of 100 matters: the invoice selections in ColheAMao keep rows with VALORTOTALNOTA
  // above 0, and their other branch needs SITUACAO 'S' with a NOME, which these rows don't give.
  plat::Statement ns = c.prepare(
      "INSERT INTO NOTASAIDA (CDNOTASAIDA, NUMNOTA, DTEMISSAO, UF, CNPJ, IE, SITUACAO, CDCFOP, VALORTOTALNOTA, "
      "VALORTOTALPRODUTOS, VALORTOTALSERVICOS, VALORFRETE, DESCONTO) VALUES (:C, :N, :D, 'SP', '11.222.333/0001-44', "
      "'111222333444', 'N', 9001, 100, 90, 0, 10, 3)");
  plat::Statement is = c.prepare(
      "INSERT INTO ITENSNOTASAIDA (CDITENSNOTASAIDA, CDNOTASAIDA, NUMITEM, CDPRODUTO, PROD_OU_SERV, QUANT, VALORTOTAL, "
      "ICMS, CDCFOP, SITTRIBUTARIA) VALUES (:I, :C, :K, :P, 'P', 2, 30, :A, 9001, '000')");
  // Item keys go on from invoice to invoice: invoice 2 starts at (2 - 1) * 3 + 1 = 4. The products
  // of one invoice are three different ones, for invoice 1 numbers 5, 6 and 7. The third item has
  // rate 0 and the others 18, so each invoice mixes two rates.
  for (int n = 1; n <= kNotasSaida; ++n) {
    ns.set("C", n).set("N", QString::number(n)).set("D", Dia(n)).execute();
    for (int k = 1; k <= 3; ++k)
      is.set("I", (n - 1) * 3 + k).set("C", n).set("K", k).set("P", (n * 3 + k) % kProdutos + 1).set("A", k == 3 ? 0 : 18).execute();
  }
  plat::Statement nc = c.prepare(
      "INSERT INTO NOTACOMPRA (CDNOTACOMPRA, NUMNOTA, DTENTRADANOTA, UF, CDFORNECEDOR, CDSERIE, CDCFOP, "
      "VALORTOTALPRODUTOS, VALORFRETE, FRETEINCLUSO, OUTRASDESPESAS, DESCONTO, VALORIPI) "
      "VALUES (:C, :N, :D, 'SP', 1, 1, 9002, 300, 15, 'S', 5, 10, 7)");
  plat::Statement ic = c.prepare(
      "INSERT INTO ITENSNOTACOMPRA (CDITENSNOTACOMPRA, CDNOTACOMPRA, NUMITEM, CDPRODUTO, QUANT, VALORTOTAL, ICMS, IPI, "
      "CDCFOP, CDSITTRIBUTARIA) VALUES (:I, :C, :K, :P, 10, 100, :A, 5, 9002, 901)");
  // Numbers start at 10000001, so they have eight digits where the outgoing ones have at most
  // five. The second item is at 12 percent and the others at 18, which again gives two rates per
  // invoice.
  for (int n = 1; n <= kNotasCompra; ++n) {
    nc.set("C", n).set("N", QString::number(10000000 + n)).set("D", Dia(n)).execute();
    for (int k = 1; k <= 3; ++k)
      ic.set("I", (n - 1) * 3 + k).set("C", n).set("K", k).set("P", (n * 7 + k) % kProdutos + 1).set("A", k == 2 ? 12 : 18).execute();
  }
  // DTNOTA and JAIMPRESSONOTA = 'S' are the two columns the coupon selections filter on; an order
  // lacking either would add nothing to the month.
  plat::Statement pv = c.prepare("INSERT INTO PEDIDOVENDA (CDPEDIDOVENDA, DTNOTA, JAIMPRESSONOTA) VALUES (:P, :D, 'S')");
  plat::Statement ip = c.prepare(
      "INSERT INTO ITENSPEDIDOVENDA (CDITEMPEDIDOVENDA, CDPEDIDOVENDA, CDPRODUTO, QUANTIDADE, VALORCDESC) "
      "VALUES (:I, :P, :R, 1.5, 4.35)");
  for (int n = 1; n <= kCupons; ++n) {
    pv.set("P", n).set("D", Dia(n)).execute();
    for (int k = 1; k <= 2; ++k) ip.set("I", (n - 1) * 2 + k).set("P", n).set("R", (n * 5 + k) % kProdutos + 1).execute();
  }
  plat::Statement rm = c.prepare(
      "INSERT INTO PAF_REGISTRO60M (ID, DTMOVIMENTO, NUM_SERIE_ECF, NUM_CAIXA_ECF, COO_INICIAL, COO_FINAL, "
      "CONTADOR_REDUCAO, CONTADOR_REINICIO, VENDA_BRUTA, GRANDE_TOTAL) VALUES (:I, :D, 'BE0123', '0001', :A, :B, :I, 1, "
      "'1.234,56', '98.765,43')");
  plat::Statement ra = c.prepare(
      "INSERT INTO PAF_REGISTRO60A (ID, ID_REG60M, NUM_SERIE_ECF, ALIQUOTA_TRIB, TOTALIZADOR) "
      "VALUES (:I, :M, 'BE0123', :T, '100,50')");
  const char* const totalizadores[] = {"01T1700", "DT", "01T0500"};
  // With 30 reductions and Dia's cycle of 30, each day gets exactly one. The COO ranges follow on
  // without overlap: 100 to 199 for the first, 200 to 299 for the second. The totalizers get keys
  // 1 to 90, three to a reduction.
  for (int n = 1; n <= kReducoes; ++n) {
    rm.set("I", n).set("D", Dia(n)).set("A", n * 100).set("B", n * 100 + 99).execute();
    for (int k = 0; k < 3; ++k) ra.set("I", (n - 1) * 3 + k + 1).set("M", n).set("T", totalizadores[k]).execute();
  }
  plat::Statement fr = c.prepare(
      "INSERT INTO SINTEGRAFRETE (CDSINTEGRAFRETE, CNPJ, IE, DATAEMISSAO, UF, MODELO, SERIE, NUMERO, CFOP, "
      "VALORTOTALNF, BASECALCULOICMS, VALORICMS, VALORISENTO, VALOROUTROS, CIFFOB, SITUACAO) VALUES (:I, "
      "'11.222.333/0001-44', '', :D, 'MG', '08', 'U', :N, '2353', 150, 0, 0, 0, 150, '1', 'N')");
  for (int n = 1; n <= kFretes; ++n) fr.set("I", n).set("D", Dia(n)).set("N", QString::number(n)).execute();
  t.commit();
}

// The hand-made side: the rows of every selection of the run fetched, each value read, and the
// file's bytes written at once.
std::size_t ColheAMao(plat::Connection& c, const QString& Texto, const QString& Arquivo) {
  const plat::Params periodo{{"PINI", kInicio}, {"PFIM", kFim}};
  // The first two selections have no period; the others take :PINI and :PFIM. LEFT JOIN keeps a
  // row whose CFOP, rate or supplier is absent. The last selection has the date and invoice in its
  // DISTINCT, so a product comes back once for each invoice that sold it: 150,000 rows here, not
  // 2,000.
  const char* const selecoes[] = {
      "SELECT * FROM EMPRESA",
      "SELECT MODELO_NOTA, MODELO_NOTASAIDA, SERIE_NOTASAIDA FROM CONFIGURACAO",
      "SELECT N.CDNOTACOMPRA, N.NUMNOTA, N.DTENTRADANOTA, N.UF, N.VALORFRETE, N.FRETEINCLUSO, N.OUTRASDESPESAS, "
      "N.DESCONTO, N.VALORTOTALPRODUTOS, N.VALORICMSSUB, N.BASEICMSSUB, N.VALORIPI, F.CPF_CNPJ, F.IE_RG, S.SERIE, "
      "C.CFOP, C.ISENTO FROM NOTACOMPRA N LEFT JOIN FORNECEDOR F ON F.CDFORNECEDOR = N.CDFORNECEDOR "
      "LEFT JOIN SERIE S ON S.CDSERIE = N.CDSERIE LEFT JOIN CFOP C ON C.CDCFOP = N.CDCFOP "
      "WHERE N.DTENTRADANOTA BETWEEN :PINI AND :PFIM ORDER BY N.DTENTRADANOTA, N.CDNOTACOMPRA",
      "SELECT I.CDNOTACOMPRA, I.ICMS, I.IPI, I.NUMITEM, I.CDPRODUTO, I.QUANT, I.VALORTOTAL, P.REDUCAO_BICMS, C.CFOP, "
      "ST.STRIBUTARIA FROM ITENSNOTACOMPRA I LEFT JOIN PRODUTO P ON P.CDPRODUTO = I.CDPRODUTO "
      "LEFT JOIN CFOP C ON C.CDCFOP = I.CDCFOP LEFT JOIN SITTRIBUTARIA ST ON ST.CDSITTRIBUTARIA = I.CDSITTRIBUTARIA "
      "JOIN NOTACOMPRA N ON N.CDNOTACOMPRA = I.CDNOTACOMPRA WHERE N.DTENTRADANOTA BETWEEN :PINI AND :PFIM "
      "ORDER BY I.CDNOTACOMPRA, I.CDITENSNOTACOMPRA",
      "SELECT N.CDNOTASAIDA, N.NUMNOTA, N.DTEMISSAO, N.UF, N.CNPJ, N.IE, N.SITUACAO, N.VALORFRETE, N.OUTRASDESPESAS, "
      "N.DESCONTO, N.DESCONTOSERV, N.VALORTOTALPRODUTOS, N.VALORTOTALSERVICOS, N.VALORICMSSUBST, "
      "N.BASECALCICMSSUBST, N.VALORIPI, C.CFOP FROM NOTASAIDA N LEFT JOIN CFOP C ON C.CDCFOP = N.CDCFOP "
      "WHERE N.DTEMISSAO BETWEEN :PINI AND :PFIM AND (N.VALORTOTALNOTA > 0 OR (N.SITUACAO = 'S' AND N.NOME IS NOT NULL)) "
      "ORDER BY N.DTEMISSAO, N.CDNOTASAIDA",
      "SELECT I.CDNOTASAIDA, I.ICMS, I.IPI, I.SITTRIBUTARIA, I.NUMITEM, I.CDPRODUTO, I.QUANT, I.VALORTOTAL, "
      "I.PROD_OU_SERV, C.CFOP, C.ISENTO, P.REDUCAO_BICMS FROM ITENSNOTASAIDA I JOIN NOTASAIDA N "
      "ON N.CDNOTASAIDA = I.CDNOTASAIDA LEFT JOIN CFOP C ON C.CDCFOP = I.CDCFOP "
      "LEFT JOIN PRODUTO P ON P.CDPRODUTO = I.CDPRODUTO WHERE N.DTEMISSAO BETWEEN :PINI AND :PFIM "
      "AND (N.VALORTOTALNOTA > 0 OR (N.SITUACAO = 'S' AND N.NOME IS NOT NULL)) ORDER BY I.CDNOTASAIDA, I.CDITENSNOTASAIDA",
      "SELECT M.*, A.* FROM PAF_REGISTRO60M M LEFT JOIN PAF_REGISTRO60A A ON A.ID_REG60M = M.ID "
      "WHERE M.DTMOVIMENTO BETWEEN :PINI AND :PFIM ORDER BY M.DTMOVIMENTO, M.ID, A.ID",
      "SELECT I.CDPRODUTO, I.QUANTIDADE, I.VALORCDESC, IC.PERCENTUAL, IC.SUBSTITUIDO, P.DTNOTA FROM PEDIDOVENDA P "
      "JOIN ITENSPEDIDOVENDA I ON I.CDPEDIDOVENDA = P.CDPEDIDOVENDA LEFT JOIN PRODUTO PR ON PR.CDPRODUTO = I.CDPRODUTO "
      "LEFT JOIN ICMS IC ON IC.CDICMS = PR.CDICMS WHERE P.DTNOTA BETWEEN :PINI AND :PFIM AND P.JAIMPRESSONOTA = 'S' "
      "ORDER BY P.DTNOTA, P.CDPEDIDOVENDA, I.CDITEMPEDIDOVENDA",
      "SELECT I.CDPRODUTO, I.QUANTIDADE, I.VALORCDESC, IC.PERCENTUAL, IC.SUBSTITUIDO, O.DTNOTA FROM ORDEMSERVICO O "
      "JOIN ITENSORDEMSERVICO I ON I.CDORDEMSERVICO = O.CDORDEMSERVICO LEFT JOIN PRODUTO PR ON PR.CDPRODUTO = I.CDPRODUTO "
      "LEFT JOIN ICMS IC ON IC.CDICMS = PR.CDICMS WHERE O.DTNOTA BETWEEN :PINI AND :PFIM AND O.JAIMPRESSONOTA = 'S' "
      "AND I.CDPRODUTO IS NOT NULL ORDER BY O.DTNOTA, O.CDORDEMSERVICO, I.CDITEMORDEMSERVICO",
      "SELECT * FROM SINTEGRAFRETE WHERE DATAEMISSAO BETWEEN :PINI AND :PFIM ORDER BY DATAEMISSAO, CDSINTEGRAFRETE",
      "SELECT DISTINCT P.CDPRODUTO, P.DESCRICAO, P.UNIDADE, P.NCM, P.PRECOVENDA, P.REDUCAO_BICMS, "
      "IC.PERCENTUAL AS ICPERC, IC.SUBSTITUIDO, IP.PERCENTUAL AS IPPERC FROM NOTACOMPRA N "
      "JOIN ITENSNOTACOMPRA I ON I.CDNOTACOMPRA = N.CDNOTACOMPRA JOIN PRODUTO P ON P.CDPRODUTO = I.CDPRODUTO "
      "LEFT JOIN ICMS IC ON IC.CDICMS = P.CDICMS LEFT JOIN IPI IP ON IP.CDIPI = P.CDIPI "
      "WHERE N.DTENTRADANOTA BETWEEN :PINI AND :PFIM",
      "SELECT DISTINCT P.CDPRODUTO, P.DESCRICAO, P.UNIDADE, P.NCM, P.PRECOVENDA, P.REDUCAO_BICMS, "
      "IC.PERCENTUAL AS ICPERC, IC.SUBSTITUIDO, IP.PERCENTUAL AS IPPERC FROM PEDIDOVENDA D "
      "JOIN ITENSPEDIDOVENDA I ON I.CDPEDIDOVENDA = D.CDPEDIDOVENDA JOIN PRODUTO P ON P.CDPRODUTO = I.CDPRODUTO "
      "LEFT JOIN ICMS IC ON IC.CDICMS = P.CDICMS LEFT JOIN IPI IP ON IP.CDIPI = P.CDIPI "
      "WHERE D.DTNOTA BETWEEN :PINI AND :PFIM AND D.JAIMPRESSONOTA = 'S'",
      "SELECT DISTINCT N.DTEMISSAO, N.CDNOTASAIDA, P.CDPRODUTO, P.DESCRICAO, P.UNIDADE, P.NCM, P.PRECOVENDA, "
      "P.REDUCAO_BICMS, IC.PERCENTUAL AS ICPERC, IC.SUBSTITUIDO, IP.PERCENTUAL AS IPPERC FROM NOTASAIDA N "
      "JOIN ITENSNOTASAIDA I ON I.CDNOTASAIDA = N.CDNOTASAIDA JOIN PRODUTO P ON P.CDPRODUTO = I.CDPRODUTO "
      "LEFT JOIN ICMS IC ON IC.CDICMS = P.CDICMS LEFT JOIN IPI IP ON IP.CDIPI = P.CDIPI "
      "WHERE N.DTEMISSAO BETWEEN :PINI AND :PFIM AND I.PROD_OU_SERV = 'P' ORDER BY N.DTEMISSAO, N.CDNOTASAIDA",
  };
  // Counts the values that are not null. The count makes the loop look at each column of each row,
  // and returning it gives the caller a result that depends on all those reads.
  std::size_t valores = 0;
  // One transaction spans all the selections, so none of them pays for opening its own. It ends in
  // a rollback because nothing was changed.
  plat::TransactionScope leitura(c);
  // The period is passed only to a statement that names :PINI; the others get an empty parameter
  // list.
  for (const char* sql : selecoes)
    for (const plat::Record& r : c.query(sql, std::string_view(sql).find(":PINI") != std::string_view::npos ? periodo : plat::Params{}))
      for (std::size_t i = 0; i < r.size(); ++i) valores += r[i].isNull() ? 0 : 1;
  leitura.rollback();
  // The text comes ready from the run just measured, so this side pays for writing the file but
  // not for composing its lines.
  plat::WriteLatin1File(Arquivo, Texto);
  return valores;
}

// Kept outside the benchmark function because main prints the summary from them after the
// benchmarks have ended.
std::vector<double> rodada, aMao;
int linhasDoArquivo = 0;

// Each iteration has to run the window first, since the hand-made side writes a copy of the file
// it produced. Only the window's run goes into the time the library reports; the hand-made time
// appears in the counters and in main's summary.
void BM_GerarSintegra(benchmark::State& state) {
  plat::test::TestDatabase db;
  const auto p0 = Relogio::now();
  Prepara(*db);
  // The preparation stays outside the measurement. Its duration goes to stderr, apart from the
  // results on stdout.
  std::fprintf(stderr, "banco preparado em %.0f ms\n", Ms(p0, Relogio::now()));
  // The directory and both files in it are deleted when this object is destroyed, so it must
  // outlive the loop.
  QTemporaryDir pasta;
  ArquivoSintegra = pasta.filePath(QStringLiteral("Sintegra.txt"));
  const QString copia = pasta.filePath(QStringLiteral("copia.txt"));
  SintegraModoInventario = 0;
  for (auto _ : state) {
    // A fresh window for each iteration, built and given its dates before the clock starts, so
    // that only the click is timed.
    TFrmSintegraCompleto f(&db.connection());
    f.Edit_DtIinicial->setDate(kInicio);
    f.Edit_DtFinal->setDate(kFim);
    const auto a = Relogio::now();
    f.BT_GerarClick();
    const auto b = Relogio::now();
    // The window is never shown, so isVisible() would be false even after a success. isHidden()
    // tells whether the label itself is hidden, and that works without a visible parent.
    if (f.Lb_geradoSucesso->isHidden() || dialogos.Inesperadas) {
      // SkipWithError does not leave the loop by itself, hence the break. The failed time is not
      // recorded.
      state.SkipWithError("o arquivo não foi gerado");
      break;
    }
    rodada.push_back(Ms(a, b));
    // With UseManualTime the library takes the time from this call, in seconds, while Ms gives
    // milliseconds: 2500 ms is passed as 2.5.
    state.SetIterationTime(Ms(a, b) / 1000);
    QFile arquivo(ArquivoSintegra);
    arquivo.open(QIODevice::ReadOnly);
    // Reading back falls between the two timed spans. Latin-1 turns each byte into one character,
    // so the size equals the file's length in bytes and WriteLatin1File can put the same bytes
    // back.
    const QString texto = QString::fromLatin1(arquivo.readAll());
    linhasDoArquivo = int(texto.size() / 128);
    const auto c = Relogio::now();
    // DoNotOptimize keeps the returned count in use, so the compiler cannot drop the work behind
    // it as unused.
    benchmark::DoNotOptimize(ColheAMao(*db, texto, copia));
    aMao.push_back(Ms(c, Relogio::now()));
  }
  state.counters["linhas"] = linhasDoArquivo;
  // These are medians, whereas the library's own time column is the mean of the iterations, so the
  // two may differ.
  state.counters["rodada_ms"] = Mediana(rodada);
  state.counters["a_mao_ms"] = Mediana(aMao);
}
// The count is fixed at 5 because the library would otherwise choose it from the measured time,
// and each iteration here is a whole month's run.
BENCHMARK(BM_GerarSintegra)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

}  // namespace

int main(int argc, char** argv) {
  // Must come before the QApplication, which picks its platform plugin when constructed. With
  // "offscreen" the benchmark runs on a machine without a display.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  // Qt requires the application object before any widget, and the benchmark creates its window
  // inside RunSpecifiedBenchmarks.
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  // Empty when a filter on the command line left the benchmark out or its first iteration failed;
  // then there is no summary to print.
  if (!rodada.empty()) {
    const double a = Mediana(rodada), b = Mediana(aMao);
    // A run of 3000 ms against 2500 ms by hand prints 1.20. The goal is only printed beside the
    // ratio: exceeding it does not change the exit code.
    std::printf("\nGERAR SINTEGRA de um mês (%d linhas): rodada %.0f ms, à mão %.0f ms, razão %.2f (meta <= 1.50)\n",
                linhasDoArquivo, a, b, b > 0 ? a / b : 0);
  }
  return 0;
}
