// What a customer return's save costs against the same statements prepared and run by hand in one
// transaction: one unit of 1 of the 2 units of each of 10 lines of a closed cash order, the reduced
// order saved again through the order's save routine included (BM_GravaDevolucao against
// BM_DevolucaoAMao). Meant: the routine within 1.3 times its hand-made statements. The closed order
// is written before each timed save, outside the timing.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDate>
#include <cstdio>

#include "DialogosDoBench.h"
#include "norvane/core/U_Globais.h"
#include "norvane/customers_products/U_EstoqueProduto.h"
#include "norvane/sales/U_Devolucao.h"
#include "platform/db/Statement.h"
#include "platform/db/Transaction.h"
#include "platform/db/testing/TestDatabase.h"
#include "platform/sys/Clock.h"
#include "platform/ui/Dialogs.h"

namespace {

using plat::Decimal;
using plat::Value;

// Both the number of products and the number of lines in each order. The totals are written out in
// the SQL: 10 lines x 2 units x 10,00 = 200 before the return and 10 x 1 x 10,00 = 100 after it,
// so a change here needs those figures changed in NovoCaso and AMao too.
constexpr int kLinhas = 10;
// The open cash day, the order's day and the fixed clock's day. Prepara and NovoCaso also write it
// as the literal '2024-01-31', and the two forms have to agree.
const QDate kDia(2024, 1, 31);

// At namespace scope because the dialog service keeps being used across both benchmarks. Its count
// is not reset between runs.
TDialogosDoBench dialogos;

// Run once for each new database, before the timed loop. The dialog service, the clock and the
// logged user are process-wide and are set again to the same values each time.
void Prepara(plat::Connection& c) {
  plat::SetDialogService(&dialogos);
  plat::Clock::set(kDia, QTime(10, 0));
  CdUsuarioLogado = 1;
  plat::TransactionScope t(c);
  // The only cash day, left open. AMao finds the day by LANCADO = 'N' alone, without a date, so a
  // second open day would be read and updated as well.
  c.execute("INSERT INTO CAIXADIARIO (DATA, LANCADO) VALUES ('2024-01-31', 'N')");
  // Leaves form 1, cash, as the only payment form; the orders, the receipts and the reads in AMao
  // all name that key.
  c.execute("DELETE FROM FORMAPAG");
  c.execute("INSERT INTO FORMAPAG (CDFORMAPAG, NUMERO, DESCRICAO, TIPO) VALUES (1, 1, 'DINHEIRO', 'D')");
  c.execute("UPDATE CONFIGURACAO SET USABLOQ_SUPERSENHA = 'N'");
  plat::Statement p = c.prepare(
      "INSERT INTO PRODUTO (CDPRODUTO, DESCRICAO, NUMORIGINAL, PRECOVENDA, PRECOCUSTO, ESTOQUEPREVISTO) "
      "VALUES (:P, 'PRODUTO DE TESTE', 'N1', 10, 4, 100000)");
  // Products take the keys 1 to 10, which lets the later loops use their index as the product key.
  for (int i = 1; i <= kLinhas; ++i) p.set("P", i).execute();
  c.execute("INSERT INTO CLIENTE (CDCLIENTE, NOME, SITUACAO, PRAZOPEDIDO) VALUES (10, 'CLIENTE', 'ATIVO', 30)");
  t.commit();
}

// A closed cash order of 10 lines of 2 x 10,00 with its receipt and cash rows; the return of 1 unit
// of each line.
struct TCaso {
  int Pedido = 0, Recebimento = 0;
  // In product order: Itens[0] is the line of product 1, Itens[9] that of product 10.
  std::vector<int> Itens;
  TDevolucao Devolucao;
};

// Each timed save needs a new order, because a return changes the one it works on: the lines fall
// from 2 units to 1 and the receipt is rewritten for 100.
TCaso NovoCaso(plat::Connection& c) {
  TCaso k;
  plat::TransactionScope t(c);
  k.Pedido = int(c.execute("EXECUTE PROCEDURE INCREMENTA_PEDIDOVENDA").outputs["CODIGO"].asInt());
  k.Recebimento = int(c.execute("EXECUTE PROCEDURE INCREMENTA_RECEBIMENTO").outputs["CODIGO"].asInt());
  // QUANTIDADEITENS counts lines, not units: 10 for an order of 20 units. The whole 200 is in
  // cash, so the card, cheque and account amounts are zero.
  c.execute("INSERT INTO PEDIDOVENDA (CDPEDIDOVENDA, CDRECEBIMENTO, DATA, CDCLIENTE, NOMECLIENTE, CDFUNC, CDFORMAPAG, "
            "CDFORMAPAGDITO, EFETIVADO, QUANTIDADEITENS, VALORTOTAL, DESCONTO, VALORCDESC, VALORTOTALPRODUTOS, "
            "DESCONTOTOTAL, VALOREMDINHEIRO, VALOREMCHEQUE, VALOREMCARTAO, VALOREMNOTA, TIPOS_DESCONTOS_PC_VL) VALUES "
            "(:N, :R, '2024-01-31', 10, 'CLIENTE', 1, 1, 1, 'S', 10, 200, 0, 200, 200, 0, 200, 0, 0, 0, 'VV')",
            {{"N", k.Pedido}, {"R", k.Recebimento}});
  c.execute("INSERT INTO RECEBIMENTO (CDRECEBIMENTO, CDCLIENTE, DATA, VALORTOTAL, CDFORMAPAG, PEDIDO, VALOREMDINHEIRO) "
            "VALUES (:R, 10, '2024-01-31', 200, 1, 'S', 200)",
            {{"R", k.Recebimento}});
  plat::Statement chave = c.prepare("EXECUTE PROCEDURE INCREMENTA_ITENSPEDIDOVENDA");
  plat::Statement linha = c.prepare(
      "INSERT INTO ITENSPEDIDOVENDA (CDITEMPEDIDOVENDA, CDPEDIDOVENDA, CDPRODUTO, DESCRICAO, NUMORIGINAL, QUANTIDADE, "
      "QUANTANTERIOR, DEVOLVIDOS, VALORUNITARIO, VALORTOTAL, DESCONTO, DESCONTOUNIT, VALORCDESC, VALORUNITARIOCDESC) "
      "VALUES (:K, :N, :P, 'PRODUTO DE TESTE', 'N1', 2, 2, 0, 10, 20, 0, 0, 20, 10)");
  for (int i = 1; i <= kLinhas; ++i) {
    // The key is drawn before the insert because the return's line has to name the order line it
    // reduces.
    const int item = int(chave.execute().outputs["CODIGO"].asInt());
    linha.set("K", item).set("N", k.Pedido).set("P", i).execute();
    k.Itens.push_back(item);
  }
  // The order is stored before the return is built, so the timed save begins on committed rows and
  // AMao can open its own transaction.
  t.commit();
  TDevolucao& d = k.Devolucao;
  // This key and those of the return's lines are drawn outside the timing; AMao inserts with them
  // as they stand.
  d.CdDevolucao = NovaChaveDevolucao(c);
  d.CdCliente = 10;
  d.NomeCliente = QStringLiteral("CLIENTE");
  d.Data = kDia;
  d.Hora = QTime(10, 0);
  d.CdFunc = 1;
  d.CdPedidoVenda = k.Pedido;
  d.Tipo = QLatin1Char('P');
  for (int i = 0; i < kLinhas; ++i) {
    TLinhaDevolucao l;
    l.CdItemDevolucao = NovaChaveItemDevolucao(c);
    // The index starts at 0 and the products at 1: i = 0 pairs Itens[0] with product 1.
    l.CdItemPedidoVenda = k.Itens[size_t(i)];
    l.CdProduto = i + 1;
    l.NumOriginal = QStringLiteral("N1");
    l.Descricao = QStringLiteral("PRODUTO DE TESTE");
    // One unit of the 2 sold goes back at 10,00, so the line is worth 10 and the ten lines make
    // the 100 that AMao stores as the return's total.
    l.Quantidade = Decimal(1);
    l.QuantAnterior = Decimal(2);
    l.ValorUnitCDesc = Decimal(10);
    l.ValorCDesc = Decimal(10);
    l.Motivo = QStringLiteral("TROCA");
    d.Linhas.push_back(l);
  }
  return k;
}

// ---- The same statements, prepared and run by hand in one transaction ---------------------------

void AMao(plat::Connection& c, const TCaso& k) {
  const TDevolucao& d = k.Devolucao;
  const Value n = k.Pedido, r = k.Recebimento;
  // The checks' reads: the open day, the gate's switch, the order's situation.
  c.scalar("SELECT DATA FROM CAIXADIARIO WHERE LANCADO = 'N'");
  // The results of these reads are dropped; they are run for their cost alone.
  c.scalar("SELECT USABLOQ_SUPERSENHA FROM CONFIGURACAO");
  c.queryOne("SELECT F.TIPO FROM PEDIDOVENDA P LEFT JOIN FORMAPAG F ON F.CDFORMAPAG = P.CDFORMAPAG WHERE P.CDPEDIDOVENDA = :P",
             {{"P", n}});
  plat::TransactionScope t(c);
  c.execute("INSERT INTO DEVOLUCAO (CDDEVOLUCAO, CDCLIENTE, NOMECLIENTE, DATA, HORA, VALORTOTAL, CDFUNC, CDPEDIDOVENDA, "
            "TIPO, TIPOESTOQUE) VALUES (:D, 10, 'CLIENTE', :DT, '10:00', 100, 1, :N, 'P', 'D')",
            {{"D", d.CdDevolucao}, {"DT", kDia}, {"N", n}});
  // The statements are prepared inside AMao, so each timed pass pays for preparing them once and
  // then runs them for ten lines.
  plat::Statement carimbo = c.prepare(Q_CARIMBA_MOVIMENTACAO_PRODUTO);
  plat::Statement move = c.prepare(
      "UPDATE PRODUTO SET ESTOQUEPREVISTO = COALESCE(ESTOQUEPREVISTO, 0) + :PQUANTIDADE WHERE CDPRODUTO = :PCDPRODUTO");
  plat::Statement limpa = c.prepare(Q_LIMPA_CDITEM_PRODUTO);
  plat::Statement item = c.prepare(
      "INSERT INTO ITENSDEVOLUCAO (CDITEMDEVOLUCAO, CDDEVOLUCAO, CDITEMPEDIDOVENDA, CDPRODUTO, CDPRODUTOGRADE, QUANTIDADE, "
      "QUANTANTERIOR, VALORUNITCDESC, VALORCDESC, MOTIVO) VALUES (:I, :D, :IP, :P, NULL, 1, 2, 10, 10, 'TROCA')");
  // A line of 2 becomes 1 with DEVOLVIDOS going from 0 to 1. The condition on QUANTIDADE keeps the
  // result from going below zero: a line already at 0 matches no row.
  plat::Statement reduz = c.prepare(
      "UPDATE ITENSPEDIDOVENDA SET DEVOLVIDOS = COALESCE(DEVOLVIDOS, 0) + 1, QUANTIDADE = QUANTIDADE - 1 "
      "WHERE CDITEMPEDIDOVENDA = :IP AND QUANTIDADE >= 1 RETURNING QUANTIDADE");
  plat::Statement devolvido = c.prepare(
      "INSERT INTO ITENSPEDIDODEVOLVIDO (CDITEMPEDIDODEVOLVIDO, CDPEDIDOVENDA, CDPRODUTO, DATA, NUMORIGINAL, DESCRICAO, "
      "QUANTIDADE, VALORUNITARIOCDESC, VALORCDESC) VALUES (1, :N, :P, :DT, 'N1', 'PRODUTO DE TESTE', 1, 10, 10)");
  // Six statements a line, 60 executions for the ten lines. The context is built anew each time
  // because it carries the return line's own key.
  for (const TLinhaDevolucao& l : d.Linhas) {
    TContextoMovimentacao x;
    x.Tipo = QStringLiteral("DEVOLUÇÃO");
    x.CdTabelaOriginada = n;
    x.CdItemTabelaOriginada = l.CdItemDevolucao;
    x.PrecoVendeu = Decimal(10);
    x.DescontoDeu = Decimal(0);
    x.NumDocumento = QString::number(k.Pedido);
    x.CdClienteHist = 10;
    DefineCarimboMovimentacao(carimbo, l.CdProduto, x);
    carimbo.execute();
    move.set("PQUANTIDADE", l.Quantidade).set("PCDPRODUTO", l.CdProduto).execute();
    limpa.set("PCDPRODUTO", l.CdProduto).execute();
    item.set("I", l.CdItemDevolucao).set("D", d.CdDevolucao).set("IP", l.CdItemPedidoVenda).set("P", l.CdProduto).execute();
    reduz.set("IP", l.CdItemPedidoVenda).execute();
    devolvido.set("N", n).set("P", l.CdProduto).set("DT", kDia).execute();
  }
  c.execute("DELETE FROM PONTCLIENTE WHERE CDLANCAMENTO = :N AND CDPONTEVENTO IN (5, 6) AND TIPODOCUMENTO = 'PEDIDO'",
            {{"N", n}});
  // The re-save: the order and its lines read, every line priced again and written, the header, the
  // receipt written again with its line and cash.
  c.query("SELECT * FROM PEDIDOVENDA WHERE CDPEDIDOVENDA = :N", {{"N", n}});
  // Read in the same transaction, after the reduction, so the rows already hold 1 unit. The loops
  // below use columns 0 and 2 by position as line key and product key, which ties them to the
  // column order of ITENSPEDIDOVENDA.
  const std::vector<plat::Record> linhas = c.query(
      "SELECT I.*, P.LOCALIZACAO, P.UNIDADE FROM ITENSPEDIDOVENDA I LEFT JOIN PRODUTO P ON P.CDPRODUTO = I.CDPRODUTO "
      "WHERE I.CDPEDIDOVENDA = :N AND I.CDPRODUTO IS NOT NULL ORDER BY I.CDITEMPEDIDOVENDA",
      {{"N", n}});
  c.query("SELECT * FROM ITENSPVNAOCAD WHERE CDPEDIDOVENDA = :N", {{"N", n}});
  c.query("SELECT * FROM PAGAMENTOSACARTAO WHERE CDRECEBIMENTO = :R", {{"R", r}});
  plat::Statement preco = c.prepare(
      "SELECT PRECOMINIMO, PRECOMINIMOHBL, DESCONTOCLIENTEHBL, PRECOCUSTO, PRECOVENDA FROM PRODUTO WHERE CDPRODUTO = :P");
  // Two price reads for each line, 20 in all; the line updates below use fixed figures instead of
  // what is read.
  for (int i = 1; i <= kLinhas; ++i)
    for (int vez = 0; vez < 2; ++vez) preco.set("P", i).execute();
  c.scalar("SELECT TIPO FROM FORMAPAG WHERE CDFORMAPAG = 1");
  for (int i = 0; i < 2; ++i) {
    c.queryOne("SELECT TIPO FROM FORMAPAG WHERE CDFORMAPAG = :P", {{"P", 1}});
    c.scalar("SELECT DESCRICAO FROM FORMAPAG WHERE CDFORMAPAG = :P", {{"P", 1}});
  }
  c.execute("EXECUTE PROCEDURE LIMPA_LINHASVAZIAS_HISTORICO");
  c.execute("DELETE FROM CHEQUE WHERE CDRECEBIMENTO = :P", {{"P", r}});
  // The instalments go before their card payments, since the subselect finds them through the rows
  // the next statement deletes. NovoCaso writes no card rows, so for these orders nothing matches.
  c.execute("DELETE FROM PARCELASCARTAO WHERE CDPAGAMENTOACARTAO IN "
            "(SELECT CDPAGAMENTOACARTAO FROM PAGAMENTOSACARTAO WHERE CDRECEBIMENTO = :P)",
            {{"P", r}});
  c.execute("DELETE FROM PAGAMENTOSACARTAO WHERE CDRECEBIMENTO = :P", {{"P", r}});
  // RETURNING brings back cost and minimum prices with the update, in place of a separate read.
  plat::Statement ultima = c.prepare(
      "UPDATE PRODUTO SET ULTDTSAIDA = :PDATA WHERE CDPRODUTO = :PCDPRODUTO "
      "RETURNING PRECOCUSTO, PRECOMINIMO, PRECOMINIMOHBL, CDCOMISSAOPROD");
  for (const plat::Record& l : linhas) ultima.set("PDATA", kDia).set("PCDPRODUTO", l[2]).execute();
  // What is left is 10 lines x 1 unit x 10,00 = 100. QUANTIDADEITENS stays at 10 because every
  // line still holds a unit.
  c.execute("UPDATE PEDIDOVENDA SET VALORTOTAL = 100, VALORCDESC = 100, VALORTOTALPRODUTOS = 100, DESCONTOTOTAL = 0, "
            "VALOREMDINHEIRO = 100, VALOREMTROCO = 0, QUANTIDADEITENS = 10, PORCENTAGEM_DESCONTO = 0, "
            "DESCONTO_SUPERSENHA = 0, DESCONTO_ARREDONDAMENTO = 0, JAIMPRESSONOTA = 'N', JAIMPRESSONOTAGRANDE = 'N' "
            "WHERE CDPEDIDOVENDA = :N",
            {{"N", n}});
  c.execute("UPDATE CLIENTE SET DTULTIMOMOV = :PDATA WHERE CDCLIENTE = 10 RETURNING PRAZOPEDIDO, RELACIONAMENTOATIVO, "
            "RELACIONAMENTOVALIDADE",
            {{"PDATA", kDia}});
  // For one remaining unit: 10 sold less 4 cost gives the profit of 6, and QUANTANTERIOR takes the
  // new quantity, 1.
  plat::Statement linha = c.prepare(
      "UPDATE ITENSPEDIDOVENDA SET VALORTOTAL = 10, VALORCDESC = 10, PRECOCUSTO = 4, LUCRO = 6, QUANTANTERIOR = 1, "
      "ORDEMNOCUPOM = :O WHERE CDITEMPEDIDOVENDA = :K");
  int i = 0;
  // The counter goes up before it is formatted to three digits with zeros, so the lines are
  // numbered "001" to "010" in key order.
  for (const plat::Record& l : linhas)
    linha.set("O", QStringLiteral("%1").arg(++i, 3, 10, QLatin1Char('0'))).set("K", l[0]).execute();
  // The receipt is written again under the same key, so the old row has to go first; the order's
  // CDRECEBIMENTO then still points at it.
  c.execute("DELETE FROM RECEBIMENTO WHERE CDRECEBIMENTO = :P", {{"P", r}});
  c.execute("INSERT INTO RECEBIMENTO (CDRECEBIMENTO, CDCLIENTE, DATA, HORA, VALORTOTAL, CDFORMAPAG, CDUSUARIO, PEDIDO, "
            "VALOREMDINHEIRO, VALOREMCHEQUE, VALOREMNOTA, VALOREMCARTAO, DTPAGAMENTO) VALUES (:R, 10, :D, '10:00', 100, 1, "
            "1, 'S', 100, 0, 0, 0, :D)",
            {{"R", r}, {"D", kDia}});
  const Value itemRec = c.execute("EXECUTE PROCEDURE INCREMENTA_ITENSRECEBIMENTO").outputs["CODIGO"];
  c.execute("INSERT INTO ITENSRECEBIMENTO (CDITEMRECEBIMENTO, CDRECEBIMENTO, CDPEDIDOVENDA, VALOR) VALUES (:C, :R, :N, 100)",
            {{"C", itemRec}, {"R", r}, {"N", n}});
  const Value din = c.execute("EXECUTE PROCEDURE SP_GEN_DINHEIRO_ID").outputs["ID"];
  c.execute("INSERT INTO DINHEIRO (CDDINHEIRO, CDRECEBIMENTO, VALOR, DATARECEBIMENTO) VALUES (:I, :R, 100, :D)",
            {{"I", din}, {"R", r}, {"D", kDia}});
  c.query("SELECT CDNOTA FROM NOTA WHERE CDPEDIDOVENDA = :P AND PROD_OU_SERV = 'P'", {{"P", n}});
  // Matches no row here, as QUANTIDADEITENS is 10; it would mark an order whose lines had all gone
  // back.
  c.execute("UPDATE PEDIDOVENDA SET DEVOLVIDO = 'S' WHERE CDPEDIDOVENDA = :P AND COALESCE(QUANTIDADEITENS, 0) = 0",
            {{"P", n}});
  // Adds to the one open day, so the value grows by 100 with each pass: 300 after three.
  c.execute("UPDATE CAIXADIARIO SET VALORDEVOLVIDO = COALESCE(VALORDEVOLVIDO, 0) + 100 WHERE LANCADO = 'N'");
  t.commit();
}

void BM_GravaDevolucao(benchmark::State& state) {
  // One database serves the whole run, so the orders of earlier passes stay in its tables while
  // later ones are timed.
  plat::test::TestDatabase db;
  Prepara(*db);
  for (auto _ : state) {
    state.PauseTiming();
    const TCaso k = NovoCaso(*db);
    state.ResumeTiming();
    // Mostradas counts boxes other than information ones. A single such box ends the run, because
    // a save that stopped to ask something is no valid measurement.
    if (!GravaDevolucao(*db, k.Devolucao).Gravada || dialogos.Mostradas) {
      state.SkipWithError("não gravou");
      // SkipWithError does not leave the loop by itself, hence the break.
      break;
    }
  }
}
BENCHMARK(BM_GravaDevolucao)->Unit(benchmark::kMillisecond);

void BM_DevolucaoAMao(benchmark::State& state) {
  // A database of its own, prepared the same way, so the rows written by the other benchmark do
  // not weigh on this one.
  plat::test::TestDatabase db;
  Prepara(*db);
  for (auto _ : state) {
    state.PauseTiming();
    const TCaso k = NovoCaso(*db);
    state.ResumeTiming();
    AMao(*db, k);
  }
}
BENCHMARK(BM_DevolucaoAMao)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  // Has to come before the QApplication, which picks its platform plugin when constructed; with
  // offscreen no display is needed.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  // Takes Qt's own arguments out of argc and argv, and the benchmark library then reads what
  // remains.
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
