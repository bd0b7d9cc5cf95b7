// What the outgoing invoice's routine costs against the same statements prepared and run by hand in
// one transaction:
//  (a) the Yes of ConcluiImpressao on an invoice of 50 lines made from 10 orders (orders mode:
//      the orders' marks, the lines as typed, the stock write-off of the 50 lines, the confirmation
//      with the bill's freight spread over its 3 duplicates), with the freight question's reads
//      before the unit and the re-read of the invoice, its lines and its documents after it;
//  (b) CriaNota of a new invoice numbered from the counter, with the opening of its (empty) lines
//      and documents after it.
// Meant: each routine within 1.3 times its hand-made statements. Each iteration times the routine
// and then the hand-made statements on an invoice made the same way outside the timing, so both
// sides meet the same database and the same load of the machine; the medians of the iterations
// and their ratio are printed at the end.
#include <benchmark/benchmark.h>

#include "norvane/invoicing/bench/MedicaoDeBench.h"

#include <QDate>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "norvane/core/U_Globais.h"
#include "norvane/customers_products/U_EstoqueProduto.h"
#include "norvane/invoicing/UNotaFiscalSaida.h"
#include "platform/data/ClientDataSet.h"
#include "platform/db/Statement.h"
#include "platform/db/Transaction.h"
#include "platform/db/testing/TestDatabase.h"
#include "platform/sys/Clock.h"
#include "platform/ui/Dialogs.h"

namespace {

using plat::Decimal;
using plat::Params;
using plat::Value;

constexpr int kLinhas = 50;
constexpr int kPedidos = 10;
constexpr int kDuplicatas = 3;
const QDate kDia(2024, 3, 15);

// No window is shown in a measurement: the printed question and the freight question are answered
// Yes; any other box is printed and stops the run.
medicao::TDialogosDoBench dialogos;

void Prepara(plat::Connection& c) {
  plat::SetDialogService(&dialogos);
  plat::Clock::set(kDia, QTime(9, 30));
  ModoNotaDoMenu = 1;
  ModoNotaEditavel = 0;  // orders mode: the confirmation marks the orders
  ModoNotaCupons = 0;
  BaixaPelaNFe = 0;
  NumeroNotaConfirmado = 0;
  plat::TransactionScope t(c);
  c.execute("UPDATE EMPRESA SET UF = 'SP'");
  c.execute("UPDATE CONFIGURACAO SET NUMNOTAFISCAL = 1000, NFSAIDA_MARCA = 'NORVANE', NFSAIDA_ESPECIE = 'VOLUMES', "
            "NFSAIDA_DADOSADD = 'PEDIDOS DO CLIENTE'");
  c.execute("INSERT INTO CFOP (CDCFOP, CFOP, DESCRICAO) VALUES (1, '5102', 'VENDA')");
  c.execute("INSERT INTO ICMS (CDICMS, DESCRICAO, PERCENTUAL) VALUES (1, '18%', 18)");
  c.execute("INSERT INTO SITTRIBUTARIA (CDSITTRIBUTARIA, STRIBUTARIA, DESCRICAO) VALUES (1, '000', 'TRIBUTADA')");
  c.execute("INSERT INTO CLIENTE (CDCLIENTE, NOME, TIPO) VALUES (1, 'CLIENTE UM', 'J')");
  plat::Statement p = c.prepare(
      "INSERT INTO PRODUTO (CDPRODUTO, DESCRICAO, UNIDADE, ESTOQUEPREVISTO, ESTOQUE, ESTMEDIO, PRECOVENDA, CDCFOP, "
      "CDICMS, CDICMSFORA, CDSITTRIBUTARIA, PESOBRUTO, PESOLIQ, NCM) "
      "VALUES (:P, :D, 'UN', 1000000, 1000000, 1000000, :V, 1, 1, 1, 1, 1.5, 1.2, '84713012')");
  for (int i = 1; i <= kLinhas; ++i)
    p.set("P", i).set("D", "PRODUTO " + std::to_string(i)).set("V", Decimal(10 + i) + Decimal::fromString("0.99")).execute();
  t.commit();
}

// An invoice as the window leaves it just before its print: created from the counter, its 50
// lines typed and valued (not yet stored), the totals computed, 10 orders linked by the picker, a
// bill of 3 duplicates without receipts whose freight differs from the invoice's.
struct TNotaMontada {
  plat::Connection& c;
  TNotaFiscalSaida n;
  int Cd = 0, Fatura = 0;
  std::vector<int> Pedidos;

  explicit TNotaMontada(plat::Connection& Conexao) : c(Conexao), n(&Conexao) {
    {
      plat::TransactionScope t(c);
      Fatura = int(c.execute("EXECUTE PROCEDURE INCREMENTA_FATURA").outputs[0].asInt());
      c.execute("INSERT INTO FATURA (CDFATURA, CDCLIENTE, VALOR, FALTA, VALORFRETE, QUANTPARCELA) "
                "VALUES (:C, 1, 1500, 1500, 0, :Q)",
                {{"C", Fatura}, {"Q", kDuplicatas}});
      plat::Statement d = c.prepare(
          "INSERT INTO DUPLICATADAFATURA (CDDUPLICATADAFATURA, CDFATURA, NUMDUPLICATA, VALOR, FALTA, PAGO) "
          "VALUES (:K, :C, :N, 500, 500, 'N')");
      for (int i = 0; i < kDuplicatas; ++i)
        d.set("K", c.execute("EXECUTE PROCEDURE INCREMENTA_DUPLICATAFATURA").outputs[0])
            .set("C", Fatura)
            .set("N", std::to_string(Fatura) + "/" + char('A' + i))
            .execute();
      t.commit();
    }
    if (!n.CriaNota(0, Fatura, QStringLiteral("E"))) throw std::runtime_error("a nota não foi criada");
    Cd = CdNotaAtual;
    auto campo = [this](const char* f) -> plat::Field& { return n.Tb_NotaSaida.FieldByName(QString::fromLatin1(f)); };
    campo("CDCLIENTE").SetAsInteger(1);
    campo("NOME").SetAsString(QStringLiteral("CLIENTE UM"));
    campo("UF").SetAsString(QStringLiteral("SP"));
    campo("TIPOCLIENTE").SetAsString(QStringLiteral("J"));
    campo("CDCFOP").SetAsInteger(1);
    campo("VALORFRETE").SetAsDecimal(Decimal(30));
    {
      plat::TransactionScope t(c);
      plat::Statement chave = c.prepare("EXECUTE PROCEDURE INCREMENTA_PEDIDOVENDA");
      plat::Statement pedido = c.prepare(
          "INSERT INTO PEDIDOVENDA (CDPEDIDOVENDA, DATA, CDCLIENTE, NOMECLIENTE, EFETIVADO, VALORCDESC, CDNOTASAIDA, "
          "MONTA) VALUES (:C, :D, 1, 'CLIENTE UM', 'S', 100, :N, 'S')");
      for (int i = 0; i < kPedidos; ++i) {
        Pedidos.push_back(int(chave.execute().outputs[0].asInt()));
        pedido.set("C", Pedidos.back()).set("D", kDia).set("N", Cd).execute();
      }
      t.commit();
    }
    for (int i = 1; i <= kLinhas; ++i) {
      PermiteInserirItem = 1;
      if (!n.NovoItemProduto()) throw std::runtime_error("linha recusada");
      n.PreencheItemProduto(i, Decimal());
      n.Tb_ItensNota.FieldByName(QStringLiteral("QUANT")).SetAsDecimal(Decimal(1 + i % 3));
      if (!n.CalculaItemProduto()) throw std::runtime_error("linha sem valor");
    }
    n.CalculaTotais();
    n.AbreDocumentosDaNota();
    if (n.Tb_PedidoMostra.RecordCount() != kPedidos) throw std::runtime_error("pedidos não ligados");
  }

  // The lines as the dataset holds them: the columns that carry a value, and each line's values.
  std::vector<QString> Colunas;
  std::vector<std::vector<Value>> Linhas;
  void ColheLinhas() {
    plat::ClientDataSet& d = n.Tb_ItensNota;
    d.First();
    for (int f = 0; f < d.FieldCount(); ++f)
      if (!d.Fields(f).IsNull()) Colunas.push_back(d.Fields(f).FieldName());
    for (; !d.Eof(); d.Next()) {
      Linhas.emplace_back();
      for (const QString& col : Colunas) Linhas.back().push_back(d.FieldByName(col).AsValue());
    }
  }
};

const char* const kColunasTotais[] = {"CDCLIENTE",        "NOME",         "UF",
                                      "TIPOCLIENTE",      "CDCFOP",       "VALORFRETE",
                                      "CDTIPONFSAIDA",    "QUANTITENS",   "BASECALCICMS",
                                      "VALORICMS",        "VALORISS",     "BASECALCICMSSUBST",
                                      "VALORICMSSUBST",   "VALORIPI",     "VALORTOTALPRODUTOS",
                                      "VALORTOTALSERVICOS", "VALORTOTALNOTA", "PESOBRUTOTRANSP",
                                      "PESOLIQUIDOTRANSP"};

// The reads of the invoice's lines and linked documents, as the window's datasets make them.
void LeLinhasEDocumentos(plat::Connection& c, const Value& cd) {
  for (const char* tipo : {"P", "S"})
    c.query("SELECT * FROM ITENSNOTASAIDA WHERE CDNOTASAIDA = :PCDNOTASAIDA AND PROD_OU_SERV = :T "
            "ORDER BY NUMITEM, CDITENSNOTASAIDA",
            {{"PCDNOTASAIDA", cd}, {"T", tipo}});
  c.query("SELECT P.CDPEDIDOVENDA, P.VALORCDESC, P.DATA, P.CDCLIENTE, C.NOME, P.NUMCUPOM FROM PEDIDOVENDA P "
          "LEFT JOIN CLIENTE C ON C.CDCLIENTE = P.CDCLIENTE WHERE P.CDNOTASAIDA = :PCDNOTASAIDA "
          "ORDER BY P.CDPEDIDOVENDA, P.DATA, P.HORA",
          {{"PCDNOTASAIDA", cd}});
  c.query("SELECT O.CDORDEMSERVICO, O.NUMEROOS, "
          "COALESCE(O.VALORTOTALSOPRODUTOS, 0) - COALESCE(O.DESCONTOPRODUTOS, 0) - COALESCE(O.DESCONTO, 0) AS VALOR, "
          "O.DATA, O.CDCLIENTE, C.NOME, O.NUMCUPOM FROM ORDEMSERVICO O LEFT JOIN CLIENTE C ON C.CDCLIENTE = O.CDCLIENTE "
          "WHERE O.CDNOTASAIDA = :PCDNOTASAIDA AND O.VALORTOTALSOPRODUTOS > 0 ORDER BY O.CDORDEMSERVICO",
          {{"PCDNOTASAIDA", cd}});
}

// ---- (a) the Yes of ConcluiImpressao, by hand ---------------------------------------------------

void ConcluiAMao(TNotaMontada& m) {
  plat::Connection& c = m.c;
  const Value cd = m.Cd, fatura = m.Fatura;
  const QString numero = m.n.Tb_NotaSaida.FieldByName(QStringLiteral("NUMNOTA")).AsString();
  const Decimal frete = m.n.Tb_NotaSaida.FieldByName(QStringLiteral("VALORFRETE")).AsDecimal();
  // The freight question's reads.
  c.queryOne("SELECT VALORFRETE FROM FATURA WHERE CDFATURA = :C", {{"C", fatura}});
  c.scalar("SELECT COUNT(*) FROM DUPLICATADAFATURA WHERE CDFATURA = :C AND COALESCE(PAGO, 'N') <> 'S' "
           "AND COALESCE(FALTA, 0) > 0",
           {{"C", fatura}});
  c.scalar("SELECT COUNT(*) FROM DUPLICATADAFATURA WHERE CDFATURA = :C AND (PAGO = 'S' OR COALESCE(FALTA, 0) < "
           "COALESCE(VALOR, 0))",
           {{"C", fatura}});
  plat::TransactionScope t(c);
  plat::Statement marca = c.prepare(
      "UPDATE PEDIDOVENDA SET NUMNOTAGRANDE = :N, JAIMPRESSONOTAGRANDE = 'S', MONTA = 'N' WHERE CDPEDIDOVENDA = :C");
  for (int p : m.Pedidos) marca.set("N", numero).set("C", p).execute();
  // The header as typed.
  std::string sql = "UPDATE NOTASAIDA SET ";
  Params valores;
  for (const char* col : kColunasTotais) {
    if (!valores.empty()) sql += ", ";
    sql += std::string(col) + " = :" + col;
    valores.push_back({col, m.n.Tb_NotaSaida.FieldByName(QString::fromLatin1(col)).AsValue()});
  }
  sql += " WHERE CDNOTASAIDA = :PCD";
  valores.push_back({"PCD", cd});
  c.execute(sql, valores);
  // The lines as typed.
  std::string ins = "INSERT INTO ITENSNOTASAIDA (";
  std::string vals = ") VALUES (";
  for (std::size_t i = 0; i < m.Colunas.size(); ++i) {
    if (i) {
      ins += ", ";
      vals += ", ";
    }
    ins += m.Colunas[i].toStdString();
    vals += ":V" + std::to_string(i + 1);
  }
  plat::Statement linha = c.prepare(ins + vals + ")");
  for (const std::vector<Value>& l : m.Linhas) {
    for (std::size_t i = 0; i < l.size(); ++i) linha.setAt(i, l[i]);
    linha.execute();
  }
  // The write-off, once.
  c.scalar("SELECT CFOP FROM CFOP WHERE CDCFOP = :C", {{"C", 1}});
  if (c.execute("UPDATE NOTASAIDA SET BAIXADO_PROD = 'S' WHERE CDNOTASAIDA = :C AND COALESCE(BAIXADO_PROD, 'N') = 'N'",
                {{"C", cd}})
          .rowsAffected != 1)
    throw std::runtime_error("baixa repetida");
  const std::vector<plat::Record> linhas = c.query(
      "SELECT CDITENSNOTASAIDA, CDPRODUTO, QUANT, VALORUNIT FROM ITENSNOTASAIDA WHERE CDNOTASAIDA = :C "
      "AND PROD_OU_SERV = 'P' AND CDPRODUTO IS NOT NULL ORDER BY NUMITEM, CDITENSNOTASAIDA",
      {{"C", cd}});
  plat::Statement carimbo = c.prepare(Q_CARIMBA_MOVIMENTACAO_PRODUTO);
  plat::Statement move =
      c.prepare("UPDATE PRODUTO SET ESTOQUE = COALESCE(ESTOQUE, 0) + :PQUANTIDADE WHERE CDPRODUTO = :PCDPRODUTO");
  plat::Statement limpa = c.prepare(Q_LIMPA_CDITEM_PRODUTO);
  for (const plat::Record& l : linhas) {
    TContextoMovimentacao x;
    x.Tipo = QStringLiteral("NF SAIDA");
    x.CdTabelaOriginada = cd;
    x.CdItemTabelaOriginada = l[0];
    x.NumDocumento = numero;
    x.CdClienteHist = 1;
    x.PrecoVendeu = l[3];
    DefineCarimboMovimentacao(carimbo, int(l[1].asInt()), x);
    carimbo.execute();
    move.set("PQUANTIDADE", -l[2].asDecimal()).set("PCDPRODUTO", l[1]).execute();
    limpa.set("PCDPRODUTO", l[1]).execute();
  }
  // The confirmation, with the bill.
  c.execute("UPDATE NOTASAIDA SET SITUACAO = 'N' WHERE CDNOTASAIDA = :C", {{"C", cd}});
  c.execute("UPDATE FATURA SET IMPRESSO = 'S', ACAO = 'N' WHERE CDFATURA = :C", {{"C", fatura}});
  const plat::Record bill =
      *c.queryOne("SELECT VALORFRETE, QUANTPARCELA FROM FATURA WHERE CDFATURA = :C", {{"C", fatura}});
  const Decimal diferenca = frete - bill[0].asDecimal();
  c.execute("UPDATE FATURA SET VALORFRETE = :F, VALOR = COALESCE(VALOR, 0) + :D, FALTA = COALESCE(FALTA, 0) + :D "
            "WHERE CDFATURA = :C",
            {{"F", frete}, {"D", diferenca}, {"C", fatura}});
  const std::vector<plat::Record> dpl = c.query(
      "SELECT CDDUPLICATADAFATURA, VALOR, FALTA, PAGO FROM DUPLICATADAFATURA WHERE CDFATURA = :C "
      "ORDER BY NUMDUPLICATA, CDDUPLICATADAFATURA",
      {{"C", fatura}});
  const Decimal valor = c.scalar("SELECT VALOR FROM FATURA WHERE CDFATURA = :C", {{"C", fatura}}).asDecimal();
  const Decimal parte = valor.divide(Decimal(std::int64_t(dpl.size())), 2, plat::Rounding::HalfAwayFromZero);
  plat::Statement dup = c.prepare("UPDATE DUPLICATADAFATURA SET VALOR = :V, FALTA = :F WHERE CDDUPLICATADAFATURA = :C");
  Decimal dado;
  for (std::size_t i = 0; i < dpl.size(); ++i) {
    const Decimal v = i + 1 < dpl.size() ? parte : valor - dado;
    dado += v;
    dup.set("V", v).set("F", v).set("C", dpl[i][0]).execute();
  }
  t.commit();
  // What the window shows afterwards.
  c.query("SELECT * FROM NOTASAIDA WHERE CDNOTASAIDA = :PCDNOTASAIDA", {{"PCDNOTASAIDA", cd}});
  LeLinhasEDocumentos(c, cd);
}

// ---- (b) CriaNota, by hand ----------------------------------------------------------------------

void CriaAMao(plat::Connection& c) {
  const QDateTime agora = plat::Clock::Now();
  Value cd;
  {
    plat::TransactionScope t(c);
    cd = c.execute("EXECUTE PROCEDURE INCREMENTA_NOTASAIDA").outputs[0];
    const Value numero = c.execute("EXECUTE PROCEDURE PROXIMO_NUMNOTAFISCAL").outputs[0];
    c.execute("INSERT INTO NOTASAIDA (CDNOTASAIDA, NUMNOTA, SAIDAENTRADA, BAIXADO_PROD, CDFATURA, SITUACAO, DTEMISSAO, "
              "DTSAIDAENTRADA, HSAIDA, TIPOBAIXAESTOQUE, SEQCARTACORRECAO, CDTIPONFSAIDA, FIXARTIPOCALCULO, "
              "MARCATRANSP, ESPECIETRANSP, DADOSADICIONAIS) VALUES (:C, :N, 'S', 'N', 0, 'S', :D, :D, :H, 'E', 1, 1, "
              "'N', 'NORVANE', 'VOLUMES', 'PEDIDOS DO CLIENTE')",
              {{"C", cd}, {"N", QString::number(numero.asInt())}, {"D", agora.date()}, {"H", agora}});
    t.commit();
  }
  // The new invoice's lines and documents, opened for the window.
  LeLinhasEDocumentos(c, cd);
}

// ---- Timing -------------------------------------------------------------------------------------

using medicao::Mediana;
using medicao::Ms;
using medicao::Relogio;

struct TResultado {
  const char* nome;
  std::vector<double> rotina, aMao;
};
TResultado conclui{"ConcluiImpressao (Sim), 50 linhas de 10 pedidos", {}, {}};
TResultado cria{"CriaNota", {}, {}};

void Publica(benchmark::State& state, const TResultado& r) {
  const double a = Mediana(r.rotina), b = Mediana(r.aMao);
  state.counters["rotina_ms"] = a;
  state.counters["a_mao_ms"] = b;
  state.counters["razao"] = b > 0 ? a / b : 0;
}

// What both sides must leave: the invoice confirmed and written off with its 50 lines, its orders
// marked with its number, the bill printed with the freight spread over its duplicates.
bool Confirmada(plat::Connection& c, const TNotaMontada& m) {
  const plat::Record r = *c.queryOne(
      "SELECT N.BAIXADO_PROD || N.SITUACAO, (SELECT COUNT(*) FROM ITENSNOTASAIDA I WHERE I.CDNOTASAIDA = N.CDNOTASAIDA), "
      "(SELECT COUNT(*) FROM PEDIDOVENDA P WHERE P.CDNOTASAIDA = N.CDNOTASAIDA AND P.NUMNOTAGRANDE = N.NUMNOTA "
      "AND P.JAIMPRESSONOTAGRANDE = 'S' AND P.MONTA = 'N'), "
      "(SELECT F.IMPRESSO || F.VALOR FROM FATURA F WHERE F.CDFATURA = N.CDFATURA), "
      "(SELECT LIST(D.FALTA, ' ') FROM DUPLICATADAFATURA D WHERE D.CDFATURA = N.CDFATURA) "
      "FROM NOTASAIDA N WHERE N.CDNOTASAIDA = :C",
      {{"C", m.Cd}});
  return r[0].asString() == QLatin1String("SN") && r[1].asInt() == kLinhas && r[2].asInt() == kPedidos &&
         r[3].asString() == QLatin1String("S1530.00") && r[4].asString() == QLatin1String("510.00 510.00 510.00");
}

// The time reported is the routine's; the counters give both medians and their ratio.
void BM_ConcluiImpressaoSim(benchmark::State& state) {
  plat::test::TestDatabase db;
  Prepara(*db);
  conclui.rotina.clear();
  conclui.aMao.clear();
  for (auto _ : state) {
    {
      TNotaMontada m(*db);
      const auto a = Relogio::now();
      const bool fecha = m.n.ConcluiImpressao();
      const auto b = Relogio::now();
      if (!fecha || NotaImpressa != 1 || dialogos.Inesperadas || !Confirmada(*db, m)) {
        state.SkipWithError("a nota não foi confirmada");
        break;
      }
      NotaImpressa = 0;
      conclui.rotina.push_back(Ms(a, b));
      state.SetIterationTime(Ms(a, b) / 1000);
    }
    {
      TNotaMontada m(*db);
      m.ColheLinhas();
      const auto a = Relogio::now();
      ConcluiAMao(m);
      const auto b = Relogio::now();
      if (!Confirmada(*db, m)) {
        state.SkipWithError("a nota não foi confirmada à mão");
        break;
      }
      conclui.aMao.push_back(Ms(a, b));
    }
  }
  Publica(state, conclui);
}
BENCHMARK(BM_ConcluiImpressaoSim)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(40);

void BM_CriaNota(benchmark::State& state) {
  plat::test::TestDatabase db;
  Prepara(*db);
  cria.rotina.clear();
  cria.aMao.clear();
  for (auto _ : state) {
    {
      TNotaFiscalSaida n(&db.connection());
      const auto a = Relogio::now();
      const bool ok = n.CriaNota(0, 0, QStringLiteral("E"));
      const auto b = Relogio::now();
      if (!ok || dialogos.Inesperadas) {
        state.SkipWithError("a nota não foi criada");
        break;
      }
      cria.rotina.push_back(Ms(a, b));
      state.SetIterationTime(Ms(a, b) / 1000);
    }
    const auto a = Relogio::now();
    CriaAMao(*db);
    const auto b = Relogio::now();
    cria.aMao.push_back(Ms(a, b));
  }
  Publica(state, cria);
}
BENCHMARK(BM_CriaNota)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(300);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::printf("\n%-50s %12s %12s %8s\n", "mediana por operação", "rotina ms", "à mão ms", "razão");
  for (const TResultado* r : {&conclui, &cria}) {
    if (r->rotina.empty()) continue;
    const double a = Mediana(r->rotina), b = Mediana(r->aMao);
    std::printf("%-50s %12.3f %12.3f %8.2f  (meta <= 1.30)\n", r->nome, a, b, b > 0 ? a / b : 0);
  }
  return 0;
}
