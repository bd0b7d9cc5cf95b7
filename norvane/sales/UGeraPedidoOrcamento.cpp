// The conversion of a quote into a sales order in one transaction: see UGeraPedidoOrcamento.h.
#include "norvane/sales/UGeraPedidoOrcamento.h"

#include <stdexcept>

#include "norvane/customers_products/U_EstoqueProduto.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Transaction.h"

using plat::Decimal;
using plat::Rounding;

// Turns a quote into a sales order in one transaction. GeraPedidoDoOrcamento runs ExecutaConversao
// and repeats it when another transaction holds a row. A run inserts the header with the quote's
// totals, then for each line reads the stock, decides whether it goes whole, reduced or not at
// all, moves the stock and inserts it. Header totals are corrected after the lines, and the quote
// is deleted last before the commit. R holds working copies of lines and totals, so the caller's
// quote stays unchanged and a repeat starts afresh.
const char* const MensagemOrcamentoNaoEncontrado = "Registro não encontrado ou alterado por outro usuário";

namespace {

// The seven literals at the end pair by position with the columns from EFETIVADO to VALOREMCARTAO;
// the four payment amounts start at 0.
const char* const kInserePedido =
    "INSERT INTO PEDIDOVENDA (CDPEDIDOVENDA, CDRECEBIMENTO, CDFORMAPAG, CDFORMAPAGDITO, CDFUNC, CDCLIENTE, "
    "NOMECLIENTE, VALORTOTAL, QUANTIDADEITENS, DESCONTO, VALORCDESC, VALORTOTALPRODUTOS, DESCONTOPRODUTOS, "
    "TIPOS_DESCONTOS_PC_VL, PORCENTAGEM_DESCONTO, DATA, HORA, EFETIVADO, JAIMPRESSO, JAIMPRESSONOTA, "
    "VALOREMDINHEIRO, VALOREMCHEQUE, VALOREMNOTA, VALOREMCARTAO) VALUES (:PCDPEDIDOVENDA, :PCDRECEBIMENTO, "
    ":PCDFORMAPAG, :PCDFORMAPAGDITO, :PCDFUNC, :PCDCLIENTE, :PNOMECLIENTE, :PVALORTOTAL, :PQUANTIDADEITENS, "
    ":PDESCONTO, :PVALORCDESC, :PVALORTOTALPRODUTOS, :PDESCONTOPRODUTOS, :PTIPOS, :PPORCENTAGEM, :PDATA, :PHORA, "
    "'O', 'N', 'N', 0, 0, 0, 0)";

const char* const kInsereItem =
    "INSERT INTO ITENSPEDIDOVENDA (CDITEMPEDIDOVENDA, CDPEDIDOVENDA, QUANTIDADE, VALORUNITARIO, VALORTOTAL, "
    "CDPRODUTO, DESCONTO, VALORCDESC, QUANTANTERIOR, LUCRO, DEVOLVIDOS, TENTARDESCONTOMAIOR, VALORUNITARIOCDESC, "
    "DESCONTOUNIT, NUMORIGINAL, DESCRICAO, PESOUNITARIOBRUTO, PESOUNITARIOLIQ) VALUES (:PCDITEM, :PCDPEDIDOVENDA, "
    ":PQUANTIDADE, :PVALORUNITARIO, :PVALORTOTAL, :PCDPRODUTO, :PDESCONTO, :PVALORCDESC, 0, :PLUCRO, 0, "
    ":PTENTAR, :PVALORUNITARIOCDESC, :PDESCONTOUNIT, :PNUMORIGINAL, :PDESCRICAO, :PPESOBRUTO, :PPESOLIQ)";

// The stock and cost of a product, its row locked until the unit ends.
const char* const kProdutoTravado =
    "SELECT ESTOQUEPREVISTO, PRECOCUSTO FROM PRODUTO WHERE CDPRODUTO = :PCDPRODUTO WITH LOCK";

// DESCONTO is not in this list: the header keeps the quote's general discount even when lines fall
// away.
const char* const kCorrigeTotais =
    "UPDATE PEDIDOVENDA SET VALORTOTAL = :PVALORTOTAL, VALORCDESC = :PVALORCDESC, "
    "VALORTOTALPRODUTOS = :PVALORTOTALPRODUTOS, DESCONTOPRODUTOS = :PDESCONTOPRODUTOS, "
    "DESCONTOTOTAL = :PDESCONTOTOTAL, QUANTIDADEITENS = :PQUANTIDADEITENS WHERE CDPEDIDOVENDA = :PCDPEDIDOVENDA";

int Chave(plat::Statement& Procedimento) { return int(Procedimento.execute().outputs["CODIGO"].asInt()); }

// Rounds to two places with halves away from zero: 0.25 / 2 = 0.125 becomes 0.13. B must not be
// zero; the calls below stand under Q > 0.
Decimal DivideACentavos(const Decimal& A, const Decimal& B) { return A.divide(B, 2, Rounding::HalfAwayFromZero); }

// One run of the unit; false when no line could be transferred (nothing is kept then).
bool ExecutaConversao(plat::Connection& Conexao, const TOrcamentoConversao& Orcamento, const TConfigConversao& Config,
                      const TRecalculoConversao& Recalcula, const TProgressoConversao& Progresso,
                      TResultadoConversao& R) {
  // A repeat passes the same R again, so without this reset the listed lines and the count of the
  // failed run would be carried over.
  R = TResultadoConversao();
  R.Itens = Orcamento.Itens;
  R.Totais = Orcamento.Totais;
  plat::TransactionScope Unidade(Conexao);

  // Keys, then the header with the quote's values.
  plat::Statement ChavePedido = Conexao.prepare("EXECUTE PROCEDURE INCREMENTA_PEDIDOVENDA");
  plat::Statement ChaveRecebimento = Conexao.prepare("EXECUTE PROCEDURE INCREMENTA_RECEBIMENTO");
  plat::Statement ChaveItem = Conexao.prepare("EXECUTE PROCEDURE INCREMENTA_ITENSPEDIDOVENDA");
  R.CdPedido = Chave(ChavePedido);
  R.CdRecebimento = Chave(ChaveRecebimento);
  const TTotaisOrcamento& T = Orcamento.Totais;
  // Customer code 0 means none registered and is stored as null, both on the order and in the
  // stock history.
  const plat::Value Cliente = Orcamento.CDCLIENTE != 0 ? plat::Value(Orcamento.CDCLIENTE) : plat::Value();
  // With UsaFormaPagDito the order goes under payment form 5 and the quote's own form survives
  // only in CDFORMAPAGDITO; otherwise both columns get the quote's form.
  Conexao.execute(
      kInserePedido,
      {{"PCDPEDIDOVENDA", R.CdPedido},
       {"PCDRECEBIMENTO", R.CdRecebimento},
       {"PCDFORMAPAG", Config.UsaFormaPagDito ? 5 : Orcamento.CDFORMAPAG},
       {"PCDFORMAPAGDITO", Orcamento.CDFORMAPAG},
       {"PCDFUNC", Orcamento.CDFUNC},
       {"PCDCLIENTE", Cliente},
       // A typed customer keeps his name on the order.
       {"PNOMECLIENTE", Orcamento.NOMECLIENTE},
       {"PVALORTOTAL", T.VALORTOTAL},
       {"PQUANTIDADEITENS", Orcamento.QUANTIDADEITENS},
       {"PDESCONTO", T.DESCONTO},
       {"PVALORCDESC", T.VALORCDESC},
       {"PVALORTOTALPRODUTOS", T.VALORTOTALPRODUTOS},
       {"PDESCONTOPRODUTOS", T.DESCONTOPRODUTOS},
       {"PTIPOS", Orcamento.TIPOS_DESCONTOS_PC_VL},
       {"PPORCENTAGEM", PercentualDescontoDoPedido(T.DESCONTO, Orcamento.SomaSemPrecoMinimo).toDouble()},
       {"PDATA", Config.DataCaixa},
       {"PHORA", Config.Hora}});
  // The callback may be empty. A repeated run reports its steps from 2 again, so the receiver must
  // accept going backwards.
  if (Progresso) Progresso(2);

  // The lines, in line order.
  plat::Statement Produto = Conexao.prepare(kProdutoTravado);
  plat::Statement InsereItem = Conexao.prepare(kInsereItem);
  TMovimentacaoEstoque Estoque(Conexao);
  bool Alterado = false;
  for (TItemConversao& Item : R.Itens) {
    // The key is drawn before the decision, because the stock movement needs it before the line is
    // inserted. A line left out uses up its key.
    const int CdItem = Chave(ChaveItem);
    // Both stay zero for an unregistered item or a product no longer found, so its whole net value
    // then counts as profit.
    Decimal Disponivel, Custo;
    if (Item.Cadastrado) {
      // The row is locked by this read, before the decision, so no other transaction can change
      // the stock between the check and the commit.
      const std::vector<plat::Record> Linhas = Produto.set("PCDPRODUTO", Item.CDPRODUTO).fetchAll();
      if (!Linhas.empty()) {
        Disponivel = Linhas.front()[0].asDecimal();
        Custo = Linhas.front()[1].asDecimal();
      }
    }
    const Decimal Quantidade = Item.Valores.QUANTIDADE.value_or(Decimal());
    const TDecisaoTransferencia D =
        ItemTransferivel(Item.Cadastrado, Config.EstoqueNegativo, Quantidade, Disponivel, Item.NUMORIGINAL, Item.DESCRICAO);
    // Alterado alone decides whether the header's totals are rewritten, so a decision that cuts or
    // refuses a line has to bring its text.
    if (!D.Linha.isEmpty()) {
      R.Listadas << D.Linha;
      Alterado = true;
    }
    if (D.Decisao == TTransferencia::NaoTransfere) {
      TiraLinhaDosTotais(R.Totais, Item.Valores);
      continue;
    }
    // The old values must leave the totals before the quantity changes. Example: a line of 10 at
    // 5.00 in a total of 200.00, cut to 4, takes out 50.00 and puts back 20.00, giving 170.00;
    // subtracting after the change would leave 200.00.
    if (D.Decisao == TTransferencia::Reduzida) {
      TiraLinhaDosTotais(R.Totais, Item.Valores);
      Item.Valores.QUANTIDADE = D.Quantidade;
      if (Recalcula) Recalcula(Item);
      PoeLinhaNosTotais(R.Totais, Item.Valores);
    }
    const TLinhaPedido& L = Item.Valores;
    const Decimal Q = L.QUANTIDADE.value_or(Decimal());
    const Decimal Liquido = L.VALORCDESC.value_or(Decimal());
    const Decimal DescontoLinha = L.DESCONTO.value_or(Decimal());
    // Guards the divisions by Q below. A line with quantity zero moves no stock but is still
    // inserted and counted.
    if (Q > 0) {
      // The line's part of the general discount, on the header as it stands now.
      const Decimal Parte = RateioDescontoOrcamento(Liquido, R.Totais.DESCONTO, R.Totais.VALORTOTAL);
      TContextoMovimentacao Contexto;
      Contexto.Tipo = QStringLiteral("PEDIDO");
      Contexto.CdTabelaOriginada = R.CdPedido;
      Contexto.CdItemTabelaOriginada = CdItem;
      // Both figures are per unit. With a net value of 100.00, a share of 10.00, a line discount
      // of 5.00 and Q = 4, the price is 90.00 / 4 = 22.50 and the discount 15.00 / 4 = 3.75.
      Contexto.PrecoVendeu = DivideACentavos(Liquido - Parte, Q);
      Contexto.DescontoDeu = DivideACentavos(Parte + DescontoLinha, Q);
      Contexto.NumDocumento = QString::number(R.CdPedido);
      Contexto.CdClienteHist = Cliente;
      Estoque.Movimenta(Item.CDPRODUTO, Contexto, TEstoqueMovimentado::Disponivel, -Q);
    }
    // LUCRO is the line's net value less cost times quantity, for example 100.00 - 15.50 * 4 =
    // 38.00; the share of the general discount is not taken off here.
    InsereItem
        .set({{"PCDITEM", CdItem},
              {"PCDPEDIDOVENDA", R.CdPedido},
              {"PQUANTIDADE", Q},
              {"PVALORUNITARIO", L.VALORUNITARIO.value_or(Decimal())},
              {"PVALORTOTAL", L.VALORTOTAL},
              {"PCDPRODUTO", Item.CDPRODUTO},
              {"PDESCONTO", DescontoLinha},
              {"PVALORCDESC", Liquido},
              {"PLUCRO", ACentavos(Liquido - Custo * Q)},
              {"PTENTAR", L.TENTARDESCONTOMAIOR},
              {"PVALORUNITARIOCDESC", L.VALORUNITARIOCDESC},
              {"PDESCONTOUNIT", L.DESCONTOUNIT.value_or(Decimal())},
              {"PNUMORIGINAL", Item.NUMORIGINAL},
              {"PDESCRICAO", Item.DESCRICAO},
              {"PPESOBRUTO", Item.PESOUNITARIOBRUTO},
              {"PPESOLIQ", Item.PESOUNITARIOLIQ}})
        .execute();
    ++R.Transferidas;
  }
  if (Progresso) Progresso(3);

  // Nothing could be sold: nothing is kept.
  if (R.Transferidas == 0) {
    // This also undoes the header already inserted and leaves the quote in place. A quote without
    // lines ends here too. R keeps Listadas, so the caller can still show which lines were
    // refused.
    Unidade.rollback();
    return false;
  }
  // Totals of the lines left out or cut; the order counts the lines it got.
  if (Alterado) {
    AtualizaTotalAPagar(R.Totais);
    Conexao.execute(kCorrigeTotais, {{"PVALORTOTAL", R.Totais.VALORTOTAL},
                                     {"PVALORCDESC", R.Totais.VALORCDESC},
                                     {"PVALORTOTALPRODUTOS", R.Totais.VALORTOTALPRODUTOS},
                                     {"PDESCONTOPRODUTOS", R.Totais.DESCONTOPRODUTOS},
                                     {"PDESCONTOTOTAL", R.Totais.VALORTOTALPRODUTOS - R.Totais.VALORCDESC},
                                     {"PQUANTIDADEITENS", R.Transferidas},
                                     {"PCDPEDIDOVENDA", R.CdPedido}});
  }
  if (Progresso) Progresso(4);

  // The quote goes (its lines with it); one that is gone already was converted or deleted elsewhere.
  if (Conexao.execute("DELETE FROM ORCAMENTO WHERE CDORCAMENTO = :PCDORCAMENTO", {{"PCDORCAMENTO", Orcamento.CDORCAMENTO}})
          .rowsAffected != 1)
    throw std::runtime_error(MensagemOrcamentoNaoEncontrado);
  // Reached only when exactly one quote was deleted. The runtime_error above is no DbError, so it
  // goes straight to the caller without a repeat. Gerado is set after the commit, so a failing
  // commit never reports an order.
  Unidade.commit();
  R.Gerado = true;
  return true;
}

}  // namespace

TResultadoConversao GeraPedidoDoOrcamento(plat::Connection& Conexao, const TOrcamentoConversao& Orcamento,
                                          const TConfigConversao& Config, const TRecalculoConversao& Recalcula,
                                          const TProgressoConversao& Progresso) {
  TResultadoConversao R;
  // The loop ends only by return or throw, and TentativasConversao counts all runs, the first
  // included. Only an update conflict is repeated, and not while a transaction is still open on
  // the connection, since a new run would then not start from a fresh one. The result of
  // ExecutaConversao is not needed here: R.Gerado tells the caller whether an order exists.
  for (int Tentativa = 1;; ++Tentativa) {
    try {
      ExecutaConversao(Conexao, Orcamento, Config, Recalcula, Progresso, R);
      return R;
    } catch (const plat::DbError& e) {
      // Another workstation held a product row: its order is stored now, the stock is read again.
      if (!e.isUpdateConflict() || Tentativa >= TentativasConversao || Conexao.inTransaction()) throw;
    }
  }
}
