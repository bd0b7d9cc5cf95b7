// The conversion of a service-order quote into an open service order in one transaction: see
// UGeraOSOrcamento.h.
#include "norvane/service_orders/UGeraOSOrcamento.h"

#include <stdexcept>

#include "norvane/customers_products/U_EstoqueProduto.h"
#include "norvane/sales/UCalculoOrcamento.h"
#include "norvane/sales/UCalculoPedido.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Statement.h"
#include "platform/db/Transaction.h"

using plat::Decimal;

// Thrown before the commit when the final delete does not find the quote's row.
const char* const MensagemOrcamentoJaConvertido =
    "Outra estação já gerou uma ordem de serviço deste orçamento (ou o apagou).\rNenhuma ordem de serviço foi gerada.";

namespace {

// CDOSMAE receives the same parameter as CDORDEMSERVICO, so the new order is its own mother order.
// Item count and totals start at zero because the lines are not decided yet; kTotaisOS writes them
// at the end.
const char* const kInsereOS =
    "INSERT INTO ORDEMSERVICO (CDORDEMSERVICO, CDRECEBIMENTO, CDOSMAE, NUMEROOS, LETRAFILHA, CDFORMAPAG, CDFUNC, "
    "CDCLIENTE, CDPRAZO, NOMECLIENTE, CPF_CNPJ, PLACA, AUTORIZADOPOR, MOTORISTA, FROTA, DATAENTRADA, DATA, HORA, "
    "OBSERVACAOIMPRESSAO, TIPOS_DESCONTOS_PC_VL, DESCONTO, VALORTERCEIROS, EFETIVADO, JAIMPRESSO, JAIMPRESSONOTA, "
    "JAIMPRESSONOTAGRANDE, VALOREMDINHEIRO, VALOREMCHEQUE, VALOREMNOTA, VALOREMCARTAO, QUANTIDADEITENS, VALORTOTAL, "
    "VALORCDESC) VALUES (:PCDORDEMSERVICO, :PCDRECEBIMENTO, :PCDORDEMSERVICO, :PNUMEROOS, '0', :PCDFORMAPAG, :PCDFUNC, "
    ":PCDCLIENTE, :PCDPRAZO, :PNOMECLIENTE, :PCPF_CNPJ, :PPLACA, :PAUTORIZADOPOR, :PMOTORISTA, :PFROTA, :PDATAENTRADA, "
    ":PDATA, :PHORA, :POBS, :PTIPOS, :PDESCONTO, :PVALORTERCEIROS, 'O', 'N', 'N', 'N', 0, 0, 0, 0, 0, 0, 0)";

// Serves products and services alike: InsereLinha binds null to the columns that belong to the
// other kind.
const char* const kInsereLinha =
    "INSERT INTO ITENSORDEMSERVICO (CDITEMORDEMSERVICO, CDORDEMSERVICO, CDPRODUTO, CDSERVICO, CDTIPO, QUANTIDADE, "
    "VALORUNITARIO, VALORTOTAL, DESCONTO, VALORCDESC, DESCRICAO, CDFUNC, QUANTANTERIOR, DEVOLVIDOS, LUCRO, TIPOESTOQUE, "
    "CADASTRADO) VALUES (:PCDITEM, :PCDORDEMSERVICO, :PCDPRODUTO, :PCDSERVICO, :PCDTIPO, :PQUANTIDADE, :PVALORUNITARIO, "
    ":PVALORTOTAL, :PDESCONTO, :PVALORCDESC, :PDESCRICAO, :PCDFUNC, :PQUANTANTERIOR, 0, :PLUCRO, :PTIPOESTOQUE, 'S')";

// The stock and cost of a product, its row locked until the unit ends.
const char* const kProdutoTravado =
    "SELECT ESTOQUEPREVISTO, ESTMEDIO, PRECOCUSTO FROM PRODUTO WHERE CDPRODUTO = :PCDPRODUTO WITH LOCK";

const char* const kTotaisOS =
    "UPDATE ORDEMSERVICO SET QUANTIDADEITENS = :PQUANTIDADEITENS, VALORTOTAL = :PVALORTOTAL, VALORCDESC = :PVALORCDESC, "
    "VALORTOTALPRODUTOS = :PVALORTOTALPRODUTOS, DESCONTOPRODUTOS = :PDESCONTOPRODUTOS, "
    "VALORTOTALSOPRODUTOS = :PSOPRODUTOS, VALORTOTALSOSERVICOS = :PSOSERVICOS, DESCONTOSERVICOS = :PDESCONTOSERVICOS, "
    "VALORCDESCPRODUTOS = :PCDESCPRODUTOS, VALORCDESCSERVICOS = :PCDESCSERVICOS WHERE CDORDEMSERVICO = :PCDORDEMSERVICO";

// Each call executes the procedure again, so a key needed more than once must be kept in a
// variable, as CdItem is.
int Chave(plat::Statement& Procedimento) { return int(Procedimento.execute().outputs["CODIGO"].asInt()); }

// Chooses between the two stocks: "M" means ESTMEDIO, and any other value, empty included, means
// ESTOQUEPREVISTO. The stock check and the movement both ask here, so they concern the same stock.
bool Medio(const TLinhaOrcamentoOS& L) { return L.TIPOESTOQUE == QStringLiteral("M"); }

// With Produto true, CDPRODUTO must hold a value, since it is dereferenced. Profit is the
// discounted value less cost times quantity: 90.00 for 3 pieces costing 25.00 each gives 15.00. A
// service gets a null profit, and its Custo is ignored.
void InsereLinha(plat::Statement& Insere, int CdItem, int CdOS, const TLinhaOrcamentoOS& L, bool Produto,
                 const Decimal& Custo) {
  // The statement is reused from line to line, so every parameter is set on each run, nulls too;
  // otherwise a value of the previous line could remain.
  Insere
      .set({{"PCDITEM", CdItem},
            {"PCDORDEMSERVICO", CdOS},
            {"PCDPRODUTO", Produto ? plat::Value(*L.CDPRODUTO) : plat::Value()},
            {"PCDSERVICO", Produto ? plat::Value() : plat::Value(L.CDSERVICO)},
            {"PCDTIPO", Produto ? plat::Value() : CodigoOuNulo(L.CDTIPO)},
            {"PQUANTIDADE", L.QUANTIDADE},
            {"PVALORUNITARIO", L.VALORUNITARIO},
            {"PVALORTOTAL", L.VALORTOTAL},
            {"PDESCONTO", L.DESCONTO},
            {"PVALORCDESC", L.VALORCDESC},
            {"PDESCRICAO", L.DESCRICAO},
            {"PCDFUNC", CodigoOuNulo(L.CDFUNC)},
            // A transferred product's stock is taken already: a later cancel or delete of the line in
            // the order window gives back exactly this.
            {"PQUANTANTERIOR", Produto ? L.QUANTIDADE : Decimal()},
            {"PLUCRO", Produto ? plat::Value(ACentavos(L.VALORCDESC - Custo * L.QUANTIDADE)) : plat::Value()},
            {"PTIPOESTOQUE", Produto && !L.TIPOESTOQUE.isEmpty() ? plat::Value(L.TIPOESTOQUE) : plat::Value()}})
      .execute();
}

// Makes one attempt, from the keys to the commit. It changes only the copy of the quote in the
// result, so a failed attempt leaves the caller's quote intact for the next one.
TResultadoGeraOS ExecutaConversao(plat::Connection& Conexao, const TOrcamentoOS& Orcamento, const TConfigGeraOS& Config,
                                  const TProgressoGeraOS& Progresso) {
  TResultadoGeraOS R;
  R.Orcamento = Orcamento;
  // A reference into the result: the kept lines and new totals assigned through O are what the
  // caller receives.
  TOrcamentoOS& O = R.Orcamento;
  // Opened before the first key is taken, so the order, its lines, the stock movements and the
  // deletion of the quote are committed together.
  plat::TransactionScope Unidade(Conexao);

  // 6. Keys and the order row.
  plat::Statement ChaveOS = Conexao.prepare("EXECUTE PROCEDURE INCREMENTA_ORDEMSERVICO");
  plat::Statement ChaveRecebimento = Conexao.prepare("EXECUTE PROCEDURE INCREMENTA_RECEBIMENTO");
  plat::Statement ChaveItem = Conexao.prepare("EXECUTE PROCEDURE INCREMENTA_ITENSORDEMSERVICO");
  R.CdOrdemServico = Chave(ChaveOS);
  R.CdRecebimento = Chave(ChaveRecebimento);
  // The order row goes in before its lines, which carry its key. DATA and HORA come from Config,
  // while DATAENTRADA is the quote's own.
  Conexao.execute(kInsereOS, {{"PCDORDEMSERVICO", R.CdOrdemServico},
                              {"PCDRECEBIMENTO", R.CdRecebimento},
                              {"PNUMEROOS", QString::number(R.CdOrdemServico)},
                              {"PCDFORMAPAG", O.CDFORMAPAG},
                              {"PCDFUNC", CodigoOuNulo(O.CDFUNC)},
                              {"PCDCLIENTE", CodigoOuNulo(O.CDCLIENTE)},
                              {"PCDPRAZO", CodigoOuNulo(O.CDPRAZO)},
                              // A walk-in customer keeps his typed name.
                              {"PNOMECLIENTE", O.NOMECLIENTE},
                              {"PCPF_CNPJ", O.CPF_CNPJ},
                              {"PPLACA", O.PLACA},
                              {"PAUTORIZADOPOR", O.AUTORIZADOPOR},
                              {"PMOTORISTA", O.MOTORISTA},
                              {"PFROTA", O.FROTA},
                              {"PDATAENTRADA", O.DATAENTRADA},
                              {"PDATA", Config.DataCaixa},
                              {"PHORA", Config.Hora},
                              {"POBS", O.OBSERVACAOIMPRESSAO},
                              {"PTIPOS", O.TIPOS_DESCONTOS_PC_VL},
                              {"PDESCONTO", O.DESCONTO},
                              {"PVALORTERCEIROS", O.VALORTERCEIROS}});
  // The callback is optional. A repeated attempt reports its steps again, so the number can go
  // back from 4 to 2.
  if (Progresso) Progresso(2);

  // 7. Product lines in line order, each on its locked product row.
  plat::Statement Produto = Conexao.prepare(kProdutoTravado);
  plat::Statement Insere = Conexao.prepare(kInsereLinha);
  TMovimentacaoEstoque Estoque(Conexao);
  // Kept lines are gathered apart because O.Produtos is still being iterated; they replace it
  // after both loops.
  std::vector<TLinhaOrcamentoOS> Produtos;
  // L is a copy, so a reduced quantity does not touch the list being read.
  for (TLinhaOrcamentoOS L : O.Produtos) {
    // The key is taken before the decision, so a line left out uses one up and the item keys may
    // have gaps.
    const int CdItem = Chave(ChaveItem);
    Decimal Disponivel, Custo;
    // A missing, zero or negative product code counts as not registered, which also keeps the
    // dereferences of CDPRODUTO below from meeting an empty value.
    const bool Cadastrada = L.Cadastrada() && L.CDPRODUTO.value_or(0) > 0;
    if (Cadastrada) {
      // Read anew for each line, so a product that appears on two lines is not judged by a figure
      // fetched before the first line's movement.
      const std::vector<plat::Record> Linhas = Produto.set("PCDPRODUTO", *L.CDPRODUTO).fetchAll();
      if (!Linhas.empty()) {
        // The indexes follow the column order of kProdutoTravado: 0 is ESTOQUEPREVISTO, 1
        // ESTMEDIO, 2 PRECOCUSTO. A change to that SELECT must be repeated here.
        Disponivel = Linhas.front()[Medio(L) ? 1 : 0].asDecimal();
        Custo = Linhas.front()[2].asDecimal();
      }
    }
    const TDecisaoTransferencia D =
        ItemTransferivel(Cadastrada, false, L.QUANTIDADE, Disponivel, L.NUMORIGINAL, L.DESCRICAO);
    if (!D.Linha.isEmpty()) {
      R.ListaProdutos += D.Linha;
      ++R.Listadas;
    }
    // Skips both the stock movement and the insert, so a refused line leaves no trace in the order
    // beyond its text in the result.
    if (D.Decisao == TTransferencia::NaoTransfere) {
      R.LinhasRetiradas = true;
      continue;
    }
    if (D.Decisao == TTransferencia::Reduzida) {
      // The quantity is set before the recalculation, which starts from it, and both come before
      // the movement and the insert, so stock, line and totals agree on the reduced amount.
      L.QUANTIDADE = D.Quantidade;
      RecalculaLinhaOrcamentoOS(L);
      R.LinhasRetiradas = true;
    }
    TContextoMovimentacao Contexto;
    Contexto.Tipo = QStringLiteral("OS");
    Contexto.CdTabelaOriginada = R.CdOrdemServico;
    Contexto.CdItemTabelaOriginada = CdItem;
    Contexto.NumDocumento = QString::number(R.CdOrdemServico);
    Contexto.CdClienteHist = CodigoOuNulo(O.CDCLIENTE);
    // The negative quantity takes the goods out of stock. CdItem ties the movement to the order
    // line inserted next.
    Estoque.Movimenta(*L.CDPRODUTO, Contexto, Medio(L) ? TEstoqueMovimentado::Medio : TEstoqueMovimentado::Disponivel,
                      -L.QUANTIDADE);
    InsereLinha(Insere, CdItem, R.CdOrdemServico, L, true, Custo);
    Produtos.push_back(L);
  }
  // 8. Service lines: a typed-in service stays out.
  std::vector<TLinhaOrcamentoOS> Servicos;
  for (const TLinhaOrcamentoOS& L : O.Servicos) {
    // A service has no stock to check, so a code other than zero and the registered mark are
    // enough. Here the key is taken only for a line that is kept.
    if (L.CDSERVICO != 0 && L.Cadastrada()) {
      InsereLinha(Insere, Chave(ChaveItem), R.CdOrdemServico, L, false, Decimal());
      Servicos.push_back(L);
    } else {
      R.ListaServicos += RotuloTransferencia("» Não Cadastrado") + L.DESCRICAO + QLatin1Char('\r');
      ++R.Listadas;
      R.LinhasRetiradas = true;
    }
  }
  if (Progresso) Progresso(3);

  // 9. The order's totals from the lines it got (outside services count in the amount to pay).
  O.Produtos = Produtos;
  // Both lists must be replaced before the totals are computed, or lines left out would still be
  // charged.
  O.Servicos = Servicos;
  ResumoOrcamentoOS(O);
  RecalculaTotaisOrcamentoOS(O);
  Conexao.execute(kTotaisOS, {{"PQUANTIDADEITENS", O.QUANTIDADEITENS},
                              {"PVALORTOTAL", O.VALORTOTAL},
                              {"PVALORCDESC", O.VALORCDESC},
                              {"PVALORTOTALPRODUTOS", O.VALORTOTALPRODUTOS},
                              {"PDESCONTOPRODUTOS", O.DESCONTOPRODUTOS},
                              {"PSOPRODUTOS", O.VALORTOTALSOPRODUTOS},
                              {"PSOSERVICOS", O.VALORTOTALSOSERVICOS},
                              {"PDESCONTOSERVICOS", O.DESCONTOSERVICOS},
                              {"PCDESCPRODUTOS", O.VALORCDESCPRODUTOS},
                              {"PCDESCSERVICOS", O.VALORCDESCSERVICOS},
                              {"PCDORDEMSERVICO", R.CdOrdemServico}});
  if (Progresso) Progresso(4);

  // 12. The quote goes with its lines; exactly its one row, or another workstation was first.
  if (Conexao.execute("DELETE FROM ORCAMENTO WHERE CDORCAMENTO = :PCDORCAMENTO", {{"PCDORCAMENTO", O.CDORCAMENTO}})
          .rowsAffected != 1)
    throw std::runtime_error(MensagemOrcamentoJaConvertido);
  // Reached only after the delete has removed exactly one quote row, so one quote cannot yield two
  // orders.
  Unidade.commit();
  return R;
}

}  // namespace

// Brings a line's values back in step with its quantity. The discount is an amount and is capped
// at the total, so the net value cannot fall below zero: 3 x 10.50 with a discount of 40.00 gives
// total 31.50, discount 31.50 and net 0.00.
void RecalculaLinhaOrcamentoOS(TLinhaOrcamentoOS& L) {
  L.VALORTOTAL = ACentavos(L.QUANTIDADE * L.VALORUNITARIO);
  if (L.DESCONTO > L.VALORTOTAL) L.DESCONTO = L.VALORTOTAL;
  L.VALORCDESC = L.VALORTOTAL - L.DESCONTO;
}

// Repeats the whole conversion after an update conflict, up to TentativasGeraOS attempts; with a
// limit of 3, the third conflict goes to the caller. Other errors leave at once, among them the
// one for a quote already converted, which is not a DbError.
TResultadoGeraOS GeraOSDoOrcamento(plat::Connection& Conexao, const TOrcamentoOS& Orcamento, const TConfigGeraOS& Config,
                                   const TProgressoGeraOS& Progresso) {
  // By the time the handler runs, the attempt's TransactionScope has been destroyed. A connection
  // still in a transaction then belongs to an outer unit, which this loop cannot start afresh, so
  // the error is passed on.
  for (int Tentativa = 1;; ++Tentativa) {
    try {
      return ExecutaConversao(Conexao, Orcamento, Config, Progresso);
    } catch (const plat::DbError& e) {
      // Another workstation held a product row or the quote: its work is stored now, read again.
      if (!e.isUpdateConflict() || Tentativa >= TentativasGeraOS || Conexao.inTransaction()) throw;
    }
  }
}

// Returns an empty text when nothing was listed, so the caller can tell that there is nothing to
// show. Listadas counts products and services together and selects the singular or plural
// sentence.
QString AvisoItensNaoTransferidos(const TResultadoGeraOS& R) {
  if (R.ListaProdutos.isEmpty() && R.ListaServicos.isEmpty()) return {};
  const QString Texto = R.Listadas > 1 ? QStringLiteral("Os seguintes itens não puderam ser transferidos corretamente:\r")
                                 : QStringLiteral("O seguinte item não pôde ser transferido corretamente:\r");
  // Both headings appear even when one list is empty. The entries bring their own line breaks, as
  // the service entries show with their closing '\r'.
  return Texto + QStringLiteral("\rProduto(s):\r") + R.ListaProdutos + QStringLiteral("\rServiço(s):\r") +
         R.ListaServicos;
}
