// What the sales order's save routine costs against the same statements prepared and run by hand in
// one transaction, on a 20-line order of one customer paid in cash, on account and by credit card
// in 3 instalments, with loyalty rules of events 5 and 6 in force:
//  (a) the closing save (BM_GravaEncerrado) against BM_EncerradoAMao;
//  (b) the re-save of that order altered as closed, one line lowered (BM_ReGravaEncerrado) against
//      BM_ReGravadoAMao.
// Meant: each routine within 1.3 times its hand-made statements. The order's rows are written
// before each timed save, outside the timing, as the order form leaves them while typing.
#include <benchmark/benchmark.h>

#include <QDate>
#include <memory>

#include "DialogosDoBench.h"
#include "norvane/core/U_Globais.h"
#include "norvane/sales/UGravacaoPedido.h"
#include "platform/data/ClientDataSet.h"
#include "platform/db/Statement.h"
#include "platform/db/Transaction.h"
#include "platform/db/testing/TestDatabase.h"
#include "platform/db/testing/TransactionCount.h"
#include "platform/sys/Clock.h"
#include "platform/ui/Dialogs.h"

#include <cstdio>

namespace {

using plat::Decimal;
using plat::Value;

// Used for the products as well as the lines. AMao and the constructor carry totals worked out
// from it as literals (400, 390, 20 items), so changing it means changing them too.
constexpr int kLinhas = 20;

// Its count of messages is not set back between runs: after one dialog, the timed saves that test
// it stop with an error from then on.
TDialogosDoBench dialogos;
const QDate kDia(2024, 1, 31);

// Run once per benchmark function on its own database; the orders of all its iterations then share
// these products, this customer and these rules.
void Prepara(plat::Connection& c) {
  plat::SetDialogService(&dialogos);
  plat::Clock::set(kDia, QTime(10, 0));
  CdUsuarioLogado = 1;
  plat::TransactionScope t(c);
  c.execute("INSERT INTO CAIXADIARIO (DATA, LANCADO) VALUES ('2024-01-31', 'N')");
  c.execute("DELETE FROM FORMAPAG");
  c.execute("INSERT INTO FORMAPAG (CDFORMAPAG, NUMERO, DESCRICAO, TIPO) VALUES (4, 4, 'DIN PRAZO CARTAO', 'DNC')");
  c.execute("INSERT INTO COMISSAOPRODUTO (CDCOMISSAOPROD, DESCRICAO, PORCENTAGEM, ATIVO) VALUES (1, 'C1', 5, 'S')");
  // Price 10 and cost 4 leave 6 per unit, the factor AMao uses for LUCRO. All products point to
  // commission 1, so one read of it serves the whole order.
  plat::Statement p = c.prepare(
      "INSERT INTO PRODUTO (CDPRODUTO, DESCRICAO, PRECOVENDA, PRECOCUSTO, ESTOQUEPREVISTO, CDCOMISSAOPROD) "
      "VALUES (:P, 'PRODUTO DE TESTE', 10, 4, 100000, 1)");
  for (int i = 1; i <= kLinhas; ++i) p.set("P", i).execute();
  // The 30 days of PRAZOPEDIDO are what AMao adds to kDia for the note's due date, 1 March 2024.
  c.execute("INSERT INTO CLIENTE (CDCLIENTE, NOME, SITUACAO, PRAZOPEDIDO, VALORAFATURAR, RELACIONAMENTOATIVO, "
            "RELACIONAMENTOVALIDADE) VALUES (10, 'CLIENTE', 'ATIVO', 30, 0, 'S', '2030-01-01')");
  // The three rules are valid until 2030 and kDia is in 2024, so the VALIDADE test in the rules
  // query lets them through.
  c.execute("INSERT INTO PONTFORMA (CDPONTFORMA, CDPONTEVENTO, PONTUACAO, VALIDADE, DIASUTILPONT, HABILITADO, "
            "CDPRODUTO, QUANTIDADE) VALUES (1, 5, 10, '2030-01-01', 60, 'S', 1, 2)");
  c.execute("INSERT INTO PONTFORMA (CDPONTFORMA, CDPONTEVENTO, PONTUACAO, VALIDADE, DIASUTILPONT, HABILITADO, "
            "VALOR, FORMAPAGAMENTO) VALUES (2, 6, 1, '2030-01-01', 30, 'S', 30, 'D')");
  c.execute("INSERT INTO PONTFORMA (CDPONTFORMA, CDPONTEVENTO, PONTUACAO, VALIDADE, DIASUTILPONT, HABILITADO, "
            "VALOR, FORMAPAGAMENTO) VALUES (3, 6, 5, '2030-01-01', 30, 'S', 50, 'T')");
  t.commit();
}

// An order of 20 lines of 2 x 10,00 (400,00): cash 100, on account 200, card 100 in 3.
struct TPedido {
  // Held by reference, so the connection has to outlive the order.
  plat::Connection& c;
  int Numero = 0, Recebimento = 0;
  plat::ClientDataSet Pedido, Itens, NaoCad, Cartao;
  TPagamentoPedido Pagamento;
  // Filled with the addresses of the members around it and with a lambda that captures this. The
  // object must therefore not be copied or moved, and the benchmarks hold it through a unique_ptr.
  TGravacaoPedido G;
  bool Gravando = false, Registra = true;

  // Writes the order directly in SQL, still open, then loads it into the datasets and fills G.
  // After it the order is ready to be closed either by GravaPedidoVenda or by AMao, which needs
  // only the two numbers.
  explicit TPedido(plat::Connection& Conexao) : c(Conexao) {
    for (plat::ClientDataSet* d : {&Pedido, &Itens, &NaoCad, &Cartao}) d->SetConnection(&c);
    Pedido.SetCommandText(QStringLiteral("SELECT * FROM PEDIDOVENDA WHERE CDPEDIDOVENDA = :PCDPEDIDOVENDA"));
    Itens.SetCommandText(QStringLiteral(
        "SELECT I.*, P.LOCALIZACAO, P.UNIDADE FROM ITENSPEDIDOVENDA I LEFT JOIN PRODUTO P ON P.CDPRODUTO = I.CDPRODUTO "
        "WHERE I.CDPEDIDOVENDA = :PCDPEDIDOVENDA AND I.CDPRODUTO IS NOT NULL ORDER BY I.CDITEMPEDIDOVENDA"));
    // The SELECT joins PRODUTO, so the table that receives the changes is named here.
    Itens.SetUpdateTable(QStringLiteral("ITENSPEDIDOVENDA"));
    NaoCad.SetCommandText(QStringLiteral("SELECT * FROM ITENSPVNAOCAD WHERE CDPEDIDOVENDA = :PCDPEDIDOVENDA"));
    Cartao.SetCommandText(QStringLiteral("SELECT * FROM PAGAMENTOSACARTAO WHERE CDRECEBIMENTO = :PCDRECEBIMENTO"));
    plat::TransactionScope t(c);
    Numero = int(c.execute("EXECUTE PROCEDURE INCREMENTA_PEDIDOVENDA").outputs["CODIGO"].asInt());
    Recebimento = int(c.execute("EXECUTE PROCEDURE INCREMENTA_RECEBIMENTO").outputs["CODIGO"].asInt());
    // EFETIVADO starts as 'N' here and QUANTANTERIOR as 0 in the lines below; the UPDATEs in AMao
    // look for exactly these values on a first closing.
    c.execute("INSERT INTO PEDIDOVENDA (CDPEDIDOVENDA, CDRECEBIMENTO, DATA, CDCLIENTE, NOMECLIENTE, CDFUNC, CDFORMAPAG, "
              "CDFORMAPAGDITO, EFETIVADO, VALORTOTAL, DESCONTO, VALORCDESC, VALORTOTALPRODUTOS, DESCONTOTOTAL, "
              "TIPOS_DESCONTOS_PC_VL) VALUES (:N, :R, '2024-01-31', 10, 'CLIENTE', 1, 4, 4, 'N', 400, 0, 400, 400, 0, 'VV')",
              {{"N", Numero}, {"R", Recebimento}});
    plat::Statement chave = c.prepare("EXECUTE PROCEDURE INCREMENTA_ITENSPEDIDOVENDA");
    plat::Statement linha = c.prepare(
        "INSERT INTO ITENSPEDIDOVENDA (CDITEMPEDIDOVENDA, CDPEDIDOVENDA, CDPRODUTO, DESCRICAO, QUANTIDADE, QUANTANTERIOR, "
        "DEVOLVIDOS, VALORUNITARIO, VALORTOTAL, DESCONTO, VALORCDESC, PESOUNITARIOBRUTO, PESOUNITARIOLIQ, "
        "TENTARDESCONTOMAIOR) VALUES (:K, :N, :P, 'PRODUTO DE TESTE', 2, 0, 0, 10, 20, 0, 20, 1, 1, 'N')");
    // Each line draws its own key just before it is written, so key order is also product order,
    // and the line with the lowest key is product 1.
    for (int i = 1; i <= kLinhas; ++i) linha.set("K", chave.execute().outputs["CODIGO"]).set("N", Numero).set("P", i).execute();
    t.commit();
    // Comes after the commit, so that the datasets load rows already stored.
    Abre();
    // The three parts add up to the order: 100 + 200 + 100 = 400. An instalment is 100 / 3 cut to
    // cents, 33.33.
    Pagamento.VALORCDESC = Decimal(400);
    Pagamento.VALOREMDINHEIRO = Decimal(100);
    Pagamento.VALOREMNOTA = Decimal(200);
    Pagamento.VALOREMCARTAO = Decimal(100);
    Pagamento.NUMPARCELAS = 3;
    Pagamento.CREDITODEBITO = QStringLiteral("C");
    Pagamento.VALORPARCELA = Decimal::fromString("33.33");
    G.Conexao = &c;
    G.Pedido = &Pedido;
    G.Itens = &Itens;
    G.ItensNaoCad = &NaoCad;
    G.Cartao = &Cartao;
    G.Pagamento = &Pagamento;
    G.DataCaixa = kDia;
    G.CdUsuarioLogado = 1;
    G.EncerrarAoGravar = true;
    G.Config.UsaRelacionamentoCliente = true;
    G.GravandoPedido = &Gravando;
    G.RegistraHistorico = &Registra;
    // The item's key is read from the row Itens stands on when the routine calls this, not when it
    // is set up, so each call describes the current line. The rest is the same for the whole
    // order.
    G.ContextoDaLinha = [this]() -> std::optional<TContextoMovimentacao> {
      TContextoMovimentacao x;
      x.Tipo = QStringLiteral("PEDIDO");
      x.CdTabelaOriginada = Numero;
      x.CdItemTabelaOriginada = Itens.FieldByName(QStringLiteral("CDITEMPEDIDOVENDA")).AsValue();
      x.PrecoVendeu = Decimal(10);
      x.DescontoDeu = Decimal(0);
      x.NumDocumento = QString::number(Numero);
      x.CdClienteHist = 10;
      return x;
    };
  }

  // Closing first throws away what the datasets held and lets the new parameter take effect on
  // opening. Called again after a save, it brings in the rows as that save left them.
  void Abre() {
    for (plat::ClientDataSet* d : {&Pedido, &Itens, &NaoCad}) {
      d->Close();
      d->ParamByName(QStringLiteral("PCDPEDIDOVENDA")) = Numero;
      d->Open();
    }
    // The card rows are found by the receipt's number and not the order's, hence apart from the
    // loop.
    Cartao.Close();
    Cartao.ParamByName(QStringLiteral("PCDRECEBIMENTO")) = Recebimento;
    Cartao.Open();
  }

  // The alteration: the first line down to 1 unit, on account down by 10.
  void Altera() {
    // The order has to be closed already: this reads it back so that the edits start from the
    // stored values.
    Abre();
    Itens.First();
    Itens.Edit();
    Itens.FieldByName(QStringLiteral("QUANTIDADE")).SetAsDecimal(Decimal(1));
    Itens.FieldByName(QStringLiteral("VALORTOTAL")).SetAsDecimal(Decimal(10));
    Itens.FieldByName(QStringLiteral("VALORCDESC")).SetAsDecimal(Decimal(10));
    Itens.Post();
    // The header follows the line: 400 - 10 = 390, matched by 100 in cash, 190 on account and 100
    // by card.
    Pedido.Edit();
    for (const char* n : {"VALORTOTAL", "VALORCDESC", "VALORTOTALPRODUTOS"})
      Pedido.FieldByName(QString::fromLatin1(n)).SetAsDecimal(Decimal(390));
    Pedido.Post();
    Pagamento.VALORCDESC = Decimal(390);
    Pagamento.VALOREMNOTA = Decimal(190);
    // Set only here, so a TPedido that was not altered is saved as a first closing.
    G.AlterandoPedido = G.AlterandoEncerrado = true;
  }
};

// ---- The same statements, prepared and run by hand in one transaction ---------------------------

void AMao(plat::Connection& c, int Numero, int Recebimento, bool Alterado) {
  // Alterado chooses between the first closing and the re-save throughout. The amounts come from
  // this flag and from literals, not from the datasets or from a TPedido.
  const Value n = Numero, r = Recebimento;
  // The checks' reads (payment form and its description).
  for (int i = 0; i < 2; ++i) {
    c.queryOne("SELECT TIPO FROM FORMAPAG WHERE CDFORMAPAG = :P", {{"P", 4}});
    c.scalar("SELECT DESCRICAO FROM FORMAPAG WHERE CDFORMAPAG = :P", {{"P", 4}});
  }
  // The form's reads above stay outside this transaction; all the writes below stand or fall
  // together at the commit.
  plat::TransactionScope t(c);
  c.execute("EXECUTE PROCEDURE LIMPA_LINHASVAZIAS_HISTORICO");
  c.execute("DELETE FROM CHEQUE WHERE CDRECEBIMENTO = :P", {{"P", r}});
  plat::Statement ultima = c.prepare(
      "UPDATE PRODUTO SET ULTDTSAIDA = :PDATA WHERE CDPRODUTO = :PCDPRODUTO "
      "RETURNING PRECOCUSTO, PRECOMINIMO, PRECOMINIMOHBL, CDCOMISSAOPROD");
  // The order by key matters: the first record is the line that gets lowered, and the position
  // gives ORDEMNOCUPOM. Columns are taken by position, 0 being the line's key and 1 its product.
  const std::vector<plat::Record> linhas =
      c.query("SELECT CDITEMPEDIDOVENDA, CDPRODUTO, QUANTIDADE, VALORCDESC FROM ITENSPEDIDOVENDA WHERE CDPEDIDOVENDA = :N "
              "ORDER BY CDITEMPEDIDOVENDA",
              {{"N", n}});
  for (const plat::Record& l : linhas) ultima.set("PDATA", kDia).set("PCDPRODUTO", l[1]).execute();
  c.queryOne("SELECT PORCENTAGEM, ATIVO FROM COMISSAOPRODUTO WHERE CDCOMISSAOPROD = :PCD", {{"PCD", 1}});
  const Decimal total = Alterado ? Decimal(390) : Decimal(400);
  const Decimal nota = Alterado ? Decimal(190) : Decimal(200);
  // The row is updated only if EFETIVADO still has the expected value, 'N' at the first closing
  // and 'S' at the re-save. IS NOT DISTINCT FROM compares nulls as well, where = would not match
  // them.
  c.execute("UPDATE PEDIDOVENDA SET EFETIVADO = 'S', JAIMPRESSONOTA = 'N', JAIMPRESSONOTAGRANDE = 'N', "
            "PORCENTAGEM_DESCONTO = 0, DESCONTO_SUPERSENHA = 0, DESCONTO_ARREDONDAMENTO = 0, VALOREMDINHEIRO = 100, "
            "VALOREMCHEQUE = NULL, VALOREMNOTA = :NOTA, VALOREMCARTAO = 100, VALOREMTROCO = 0, QUANTIDADEITENS = 20, "
            "VALORTOTALPRODUTOS = :T, DESCONTOPRODUTOS = 0, PESOTOTALBRUTO = 40, PESOTOTALLIQ = 40, VALORTOTAL = :T, "
            "VALORCDESC = :T WHERE CDPEDIDOVENDA = :N AND EFETIVADO IS NOT DISTINCT FROM :E",
            {{"NOTA", nota}, {"T", total}, {"N", n}, {"E", Alterado ? "S" : "N"}});
  c.execute("UPDATE CLIENTE SET DTULTIMOMOV = :PDATA WHERE CDCLIENTE = :PCDCLIENTE "
            "RETURNING PRAZOPEDIDO, RELACIONAMENTOATIVO, RELACIONAMENTOVALIDADE",
            {{"PDATA", kDia}, {"PCDCLIENTE", 10}});
  // The test on QUANTANTERIOR ties the update to the quantity last saved, 0 on a new line and 2
  // after the closing; the same statement then stores the new quantity there for the next save.
  plat::Statement linha = c.prepare(
      "UPDATE ITENSPEDIDOVENDA SET LUCRO = :L, QUANTANTERIOR = :Q, ORDEMNOCUPOM = :O, COMISSAOPROD = 5, "
      "QUANTIDADE = :Q, VALORTOTAL = :V, VALORCDESC = :V WHERE CDITEMPEDIDOVENDA = :K AND QUANTANTERIOR = :A");
  int i = 0;
  for (const plat::Record& l : linhas) {
    ++i;
    // Only the first line of a re-save drops to 1 unit, with LUCRO 1 x 6 = 6 and total 10; the
    // others keep 12 and 20. ORDEMNOCUPOM is padded to three digits, 001 to 020.
    const Decimal q = Alterado && i == 1 ? Decimal(1) : Decimal(2);
    linha.set("L", q * Decimal(6))
        .set("Q", q)
        .set("O", QStringLiteral("%1").arg(i, 3, 10, QLatin1Char('0')))
        .set("V", q * Decimal(10))
        .set("K", l[0])
        .set("A", Alterado ? Decimal(2) : Decimal(0))
        .execute();
  }
  plat::Statement carimbo = c.prepare(Q_CARIMBA_MOVIMENTACAO_PRODUTO);
  plat::Statement limpa = c.prepare(Q_LIMPA_CDITEM_PRODUTO);
  // The two statements run as a pair for each product, the second before the next line's first.
  // The context has the same fields as ContextoDaLinha, with the item's key taken from the record.
  for (const plat::Record& l : linhas) {
    TContextoMovimentacao x;
    x.Tipo = QStringLiteral("PEDIDO");
    x.CdTabelaOriginada = n;
    x.CdItemTabelaOriginada = l[0];
    x.PrecoVendeu = Decimal(10);
    x.DescontoDeu = Decimal(0);
    x.NumDocumento = QString::number(Numero);
    x.CdClienteHist = 10;
    DefineCarimboMovimentacao(carimbo, int(l[1].asInt()), x);
    carimbo.execute();
    limpa.set("PCDPRODUTO", l[1]).execute();
  }
  // The receipt is written anew under the same number, so the old row has to go before the INSERT.
  if (Alterado) c.execute("DELETE FROM RECEBIMENTO WHERE CDRECEBIMENTO = :P", {{"P", r}});
  // VALORTOTAL is 200 and not the order's total: only the cash (100) and the card (100) are
  // counted, while the part on account stands in VALOREMNOTA.
  c.execute("INSERT INTO RECEBIMENTO (CDRECEBIMENTO, CDCLIENTE, DATA, HORA, VALORTOTAL, CDFORMAPAG, CDUSUARIO, PEDIDO, "
            "VALOREMDINHEIRO, VALOREMCHEQUE, VALOREMNOTA, VALOREMCARTAO, DTPAGAMENTO) VALUES (:R, 10, :D, '10:00', 200, 4, "
            "1, 'S', 100, NULL, :NOTA, 100, :D)",
            {{"R", r}, {"D", kDia}, {"NOTA", nota}});
  const Value item = c.execute("EXECUTE PROCEDURE INCREMENTA_ITENSRECEBIMENTO").outputs["CODIGO"];
  c.execute("INSERT INTO ITENSRECEBIMENTO (CDITEMRECEBIMENTO, CDRECEBIMENTO, CDPEDIDOVENDA, VALOR) VALUES (:C, :R, :N, :T)",
            {{"C", item}, {"R", r}, {"N", n}, {"T", total}});
  const Value din = c.execute("EXECUTE PROCEDURE SP_GEN_DINHEIRO_ID").outputs["ID"];
  c.execute("INSERT INTO DINHEIRO (CDDINHEIRO, CDRECEBIMENTO, VALOR, DATARECEBIMENTO) VALUES (:I, :R, 100, :D)",
            {{"I", din}, {"R", r}, {"D", kDia}});
  if (Alterado) {
    // The re-save expects the note of the earlier closing to exist, since the first row found is
    // used directly; the benchmark closes the order on account before coming here.
    const std::vector<plat::Record> notas = c.query(
        "SELECT CDNOTA FROM NOTA WHERE CDPEDIDOVENDA = :PCDPEDIDOVENDA AND PROD_OU_SERV = 'P' ORDER BY CDNOTA",
        {{"PCDPEDIDOVENDA", n}});
    // What was already paid on the note is kept: old VALOR less old FALTA is 200 - 200 = 0, so the
    // new FALTA is 190 - 0 = 190. MAXVALUE stops it at zero when more was paid than the new value.
    // The old and new FALTA come back from the same statement.
    const plat::Record o =
        c.execute("UPDATE NOTA SET CDPRAZO = NULL, VALORTOTALBRUTO = :B, DTNOTA = :D, DTCAIXA = :D, DTVENCIMENTO = :V, "
                  "DESCONTOGERAL = :G, VALOR = :VA, FALTA = MAXVALUE(0, :VA - (COALESCE(VALOR, 0) - COALESCE(FALTA, 0))), "
                  "PROD_OU_SERV = 'P', TERCEIRO = 0 WHERE CDNOTA = :C RETURNING OLD.FALTA, NEW.FALTA, CDCLIENTE",
                  {{"B", total}, {"D", kDia}, {"V", kDia.addDays(30)}, {"G", Decimal(200)}, {"VA", nota}, {"C", notas.front()[0]}})
            .outputs;
    // Only the difference goes to the customer's balance, here 190 - 200 = -10, since the first
    // closing has already added the 200.
    c.execute("UPDATE CLIENTE SET VALORAFATURAR = COALESCE(VALORAFATURAR, 0) + :PVALOR WHERE CDCLIENTE = :PCDCLIENTE",
              {{"PVALOR", o[1].asDecimal() - o[0].asDecimal()}, {"PCDCLIENTE", 10}});
  } else {
    // On a first closing nothing has been paid, so FALTA equals VALOR and the whole 200 is added
    // to the customer's balance.
    const Value cdNota = c.execute("EXECUTE PROCEDURE INCREMENTA_NOTA").outputs["CODIGO"];
    c.execute("INSERT INTO NOTA (CDNOTA, VALOR, FALTA, ULTPGTO, CDCLIENTE, DTNOTA, DTCAIXA, DTVENCIMENTO, HORA, PAGO, MONTA, "
              "PROD_OU_SERV, TERCEIRO, CDPEDIDOVENDA, CDPRAZO, VALORTOTALBRUTO, DESCONTOGERAL) VALUES (:C, 200, 200, 0, 10, "
              ":D, :D, :V, '10:00', 'N', 'N', 'P', 0, :N, NULL, 400, 0)",
              {{"C", cdNota}, {"D", kDia}, {"V", kDia.addDays(30)}, {"N", n}});
    c.execute("UPDATE CLIENTE SET VALORAFATURAR = COALESCE(VALORAFATURAR, 0) + :PVALOR WHERE CDCLIENTE = :PCDCLIENTE",
              {{"PVALOR", Decimal(200)}, {"PCDCLIENTE", 10}});
  }
  // Declared outside the branches because the instalments below need the key, whether found or
  // newly drawn.
  Value cartao;
  if (Alterado) {
    cartao = c.scalar("SELECT CDPAGAMENTOACARTAO FROM PAGAMENTOSACARTAO WHERE CDRECEBIMENTO = :R", {{"R", r}});
  } else {
    cartao = c.execute("EXECUTE PROCEDURE SP_GEN_PAGAMENTOSACARTAO_ID").outputs["ID"];
    c.execute("INSERT INTO PAGAMENTOSACARTAO (CDPAGAMENTOACARTAO, CDRECEBIMENTO, CDPEDIDOVENDA, VALORTOTAL, CDCLIENTE, "
              "DATARECEBIMENTO, CREDITODEBITO, NUMPARCELAS, VALORPARCELA) VALUES (:C, :R, :N, 100, 10, :D, 'C', 3, 33.33)",
              {{"C", cartao}, {"R", r}, {"N", n}, {"D", kDia}});
  }
  // Removes the three instalments of the earlier closing on a re-save and no rows on a first one,
  // so the order ends with three either way.
  c.execute("DELETE FROM PARCELASCARTAO WHERE CDPAGAMENTOACARTAO = :P", {{"P", cartao}});
  plat::Statement chave = c.prepare("EXECUTE PROCEDURE SP_GEN_PAGAMENTOSACARTAO_ID");
  plat::Statement parcela = c.prepare(
      "INSERT INTO PARCELASCARTAO (CDPARCELASCARTAO, CDPAGAMENTOACARTAO, PARCELANUM, VALOR, LANCADO, DTVENCIMENTO) "
      "VALUES (:PID, :PCDPAGAMENTOACARTAO, :PPARCELANUM, :PVALOR, 'N', :PDTVENCIMENTO)");
  // Counted from kDia each time, the dates are 29 February, 31 March and 30 April 2024.
  for (int k = 1; k <= 3; ++k)
    parcela.set("PID", chave.execute().outputs["ID"])
        .set("PCDPAGAMENTOACARTAO", cartao)
        .set("PPARCELANUM", k)
        .set("PVALOR", Decimal::fromString("33.33"))
        .set("PDTVENCIMENTO", kDia.addMonths(k))
        .execute();
  const char* regras =
      "SELECT CDPONTFORMA, PONTUACAO, DIASUTILPONT, CDPRODUTO, QUANTIDADE, VALOR, FORMAPAGAMENTO FROM PONTFORMA "
      "WHERE CDPONTEVENTO = :PCDPONTEVENTO AND HABILITADO = 'S' AND VALIDADE >= :PDATA ORDER BY CDPONTFORMA";
  // One read per event, for their cost alone: the rows are not used.
  c.query(regras, {{"PCDPONTEVENTO", 5}, {"PDATA", kDia}});
  c.query(regras, {{"PCDPONTEVENTO", 6}, {"PDATA", kDia}});
  // The points are fixed figures, the same for both kinds of save, not worked out from the rules
  // just read. Each row starts with FALTA equal to its points, as :P fills both.
  for (auto [forma, evento, pontos] : {std::tuple{1, 5, 10}, std::tuple{2, 6, 3}, std::tuple{3, 6, 35}})
    c.execute("INSERT INTO PONTCLIENTE (CDPONTFORMA, CDPONTEVENTO, DESCRICAO, CDLANCAMENTO, DATA, PONTUACAO, VENCIMENTO, "
              "FALTA, RECUPERADA, CDUSUARIO, CDCLIENTE, TIPODOCUMENTO) VALUES (:F, :E, 'VENDA', :N, CURRENT_TIMESTAMP, :P, "
              ":V, :P, 'N', 1, 10, 'PEDIDO')",
              {{"F", forma}, {"E", evento}, {"N", n}, {"P", pontos}, {"V", kDia.addDays(30)}});
  t.commit();
}

void BM_GravaEncerrado(benchmark::State& state) {
  plat::test::TestDatabase db;
  Prepara(*db);
  std::int64_t transacoes = 0;
  for (auto _ : state) {
    state.PauseTiming();
    // Held by pointer so that the order can be destroyed at the reset below, while the clock is
    // stopped; a plain local would be torn down inside the timing.
    auto p = std::make_unique<TPedido>(*db);
    // Created after the order, so the transactions that wrote it stay out of the count.
    plat::test::TransactionCount conta(*db);
    state.ResumeTiming();
    // A message shown counts as a failure even if the order was saved, because the time would then
    // include a path the hand-made statements do not have.
    if (!GravaPedidoVenda(p->G).Gravado || dialogos.Mostradas) {
      // The library wants the loop left after this call, hence the break.
      state.SkipWithError("não gravou");
      break;
    }
    state.PauseTiming();
    transacoes = conta.started();
    p.reset();
    state.ResumeTiming();
  }
  // Holds the count of the last iteration, not a sum, to be set beside the same counter of
  // BM_EncerradoAMao.
  state.counters["transacoes"] = double(transacoes);
}
BENCHMARK(BM_GravaEncerrado)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// Builds its orders exactly as BM_GravaEncerrado does, so the two differ only in what runs between
// resuming and pausing the clock.
void BM_EncerradoAMao(benchmark::State& state) {
  plat::test::TestDatabase db;
  Prepara(*db);
  std::int64_t transacoes = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto p = std::make_unique<TPedido>(*db);
    plat::test::TransactionCount conta(*db);
    state.ResumeTiming();
    AMao(*db, p->Numero, p->Recebimento, false);
    state.PauseTiming();
    transacoes = conta.started();
    p.reset();
    state.ResumeTiming();
  }
  state.counters["transacoes"] = double(transacoes);
}
BENCHMARK(BM_EncerradoAMao)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_ReGravaEncerrado(benchmark::State& state) {
  plat::test::TestDatabase db;
  Prepara(*db);
  for (auto _ : state) {
    state.PauseTiming();
    auto p = std::make_unique<TPedido>(*db);
    // The first closing is preparation and stays untimed, but it has to succeed: without it there
    // would be no closed order to alter.
    if (!GravaPedidoVenda(p->G).Gravado) {
      state.SkipWithError("não encerrou");
      break;
    }
    // Has to follow the closing, as it reads the closed rows back and sets the two flags that make
    // the next save an alteration.
    p->Altera();
    state.ResumeTiming();
    if (!GravaPedidoVenda(p->G).Gravado || dialogos.Mostradas) {
      state.SkipWithError("não gravou de novo");
      break;
    }
    state.PauseTiming();
    p.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_ReGravaEncerrado)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_ReGravadoAMao(benchmark::State& state) {
  plat::test::TestDatabase db;
  Prepara(*db);
  for (auto _ : state) {
    state.PauseTiming();
    auto p = std::make_unique<TPedido>(*db);
    // The first closing goes through the routine here too and not through AMao, so both re-saves
    // start from rows written the same way.
    if (!GravaPedidoVenda(p->G).Gravado) {
      state.SkipWithError("não encerrou");
      break;
    }
    p->Altera();
    state.ResumeTiming();
    AMao(*db, p->Numero, p->Recebimento, true);
    state.PauseTiming();
    p.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_ReGravadoAMao)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
