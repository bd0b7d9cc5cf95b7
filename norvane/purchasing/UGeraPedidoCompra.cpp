/*
 * Turns quotations and purchase lists into stored orders, and stock shortages into a new purchase
 * list, with plain SQL and no window. The writers open a transaction scope, read the source rows
 * into memory, draw numbers from the key procedures, insert a header before its lines and commit
 * last. Both order generators write through TGravadorPedido, so orders from a quotation and from a
 * list share the same statements. A purchase list is a COTACAO row plus its PRODUTOAPEDIR rows;
 * turning it into a quotation or an order deletes those rows, and that alone ends it as the open
 * list.
 */
#include "norvane/purchasing/UGeraPedidoCompra.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "norvane/core/U_Biblioteca.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Statement.h"
#include "platform/db/Transaction.h"
#include "platform/sys/Clock.h"

namespace {

// Each call executes the key procedure again and so draws another number; keep the result in a
// variable when the same number is needed twice.
int Codigo(plat::Statement& Procedimento) { return int(Procedimento.execute().outputs["CODIGO"].asInt()); }

// A column of supplier column N ("VAL" and 3 give "VAL3"); N is checked by the callers.
std::string DaColuna(const char* Nome, int N) { return std::string(Nome) + std::to_string(N); }

// Passes on the optional that toDecimal() returns, where asDecimal() gives a plain number, because
// a quotation row may have no final price.
std::optional<plat::Decimal> Decimal(const plat::Value& v) { return v.toDecimal(); }

// The statements of an order and its lines, prepared once per transaction.
struct TGravadorPedido {
  // Numero and Chave draw the keys, Cabecalho and Linha insert with them. Both users build this
  // after opening their transaction scope, so the keys and the inserts belong to the same unit of
  // work.
  plat::Statement Numero, Chave, Cabecalho, Linha;
  explicit TGravadorPedido(plat::Connection& c)
      : Numero(c.prepare("EXECUTE PROCEDURE INCREMENTA_PEDIDOCOMPRA")),
        Chave(c.prepare("EXECUTE PROCEDURE INCREMENTA_ITENS_PEDIDOCOMP")),
        Cabecalho(c.prepare(
            "INSERT INTO PEDIDOCOMPRA (CDPEDIDO, DTPEDIDO, CDFORNECEDOR, VALOR, QUANTITENS, EFETIVADO, ERRO, DEFEITO, "
            "DEVOLVIDO, OBS, CDCOTACAO) VALUES (:CDPEDIDO, :DTPEDIDO, :CDFORNECEDOR, :VALOR, :QUANTITENS, 'N', 'N', "
            ":DEFEITO, 'N', :OBS, :CDCOTACAO)")),
        Linha(c.prepare(
            "INSERT INTO ITENSPEDIDOCOMPRA (CDITENSPEDIDOCOMPRA, CDPEDIDO, CDPRODUTO, DESCRICAO, NUMORIGINAL, QUANT, "
            "VALORUNITARIO, IPI, VALORTOTAL, ESCOLHE) VALUES (:CHAVE, :CDPEDIDO, :CDPRODUTO, :DESCRICAO, :NUMORIGINAL, "
            ":QUANT, :VALORUNITARIO, :IPI, :VALORTOTAL, :ESCOLHE)")) {}

  // Inserts one line of an order whose header was already executed. CdProduto must be null for a
  // product missing from PRODUTO, since ESCOLHE is derived from it; prices and IPI may be null
  // too.
  void InsereLinha(int CdPedido, const plat::Value& CdProduto, const plat::Value& Descricao,
                   const plat::Value& NumOriginal, const plat::Value& Quant, const plat::Value& Unitario,
                   const plat::Value& Ipi, const plat::Value& Total) {
    // The statement is reused from line to line, so every parameter is set again here, nulls
    // included; otherwise a value of the previous line could be stored with this one.
    Linha.set("CHAVE", Codigo(Chave))
        .set("CDPEDIDO", CdPedido)
        .set("CDPRODUTO", CdProduto)
        .set("DESCRICAO", Descricao)
        .set("NUMORIGINAL", NumOriginal)
        .set("QUANT", Quant)
        .set("VALORUNITARIO", Unitario)
        .set("IPI", Ipi)
        .set("VALORTOTAL", Total)
        // A line names a registered product ('S') or one typed by name ('N').
        .set("ESCOLHE", CdProduto.isNull() ? "N" : "S");
    Linha.execute();
  }
};

}  // namespace

// Runs the same procedure as TGravadorPedido::Numero, so a number taken here and one drawn by the
// generators come from the same source.
int ProximoNumeroPedidoCompra(plat::Connection& Conexao) {
  plat::Statement p = Conexao.prepare("EXECUTE PROCEDURE INCREMENTA_PEDIDOCOMPRA");
  return Codigo(p);
}

// The counterpart of TGravadorPedido::Chave for callers that insert order lines themselves.
int ProximaChaveItemPedidoCompra(plat::Connection& Conexao) {
  plat::Statement p = Conexao.prepare("EXECUTE PROCEDURE INCREMENTA_ITENS_PEDIDOCOMP");
  return Codigo(p);
}

// Checks the stored order number of the column first, then its supplier, then collects the chosen
// rows, and only after that starts to write. The early returns therefore leave nothing behind, and
// the commit at the end is the single point where the order becomes permanent.
TPedidoDaCotacao GeraPedidoDaCotacao(plat::Connection& Conexao, int CdCotacao, int Coluna,
                                     const std::optional<std::vector<int>>& LinhasMostradas) {
  // The number becomes part of column names in the SQL text, where no parameter can be bound. The
  // check comes before any statement is built: 3 gives CDPEDIDO3, while 0 or 7 would name a column
  // outside the six.
  if (Coluna < 1 || Coluna > ColunasCotacao) throw std::invalid_argument("supplier column out of 1..6");
  TPedidoDaCotacao r;
  plat::TransactionScope unidade(Conexao);
  const std::string pedidoN = DaColuna("CDPEDIDO", Coluna);
  const plat::Value anterior =
      Conexao.scalar("SELECT " + pedidoN + " FROM COTACAO WHERE CDCOTACAO = :C", {{"C", CdCotacao}});
  // An order generated earlier is reported with its number and never replaced. This is the quick
  // check; the UPDATE further down decides when two generations overlap.
  if (!anterior.isNull()) {
    r.Resultado = TPedidoDaCotacao::JaGerado;
    r.CdPedido = int(anterior.asInt());
    return r;
  }
  // The rows in the order of their keys: the first one holds the column's supplier and terms.
  const std::vector<plat::Record> linhas = Conexao.query(
      "SELECT C.CDCOTACAOPRODUTO, C.CDPRODUTO, C.DESCRICAO, C.NUMORIGINAL, C.QUANT, C." + DaColuna("CDFORN", Coluna) +
          " AS CDFORN, C." + DaColuna("VAL", Coluna) + " AS VAL, C." + DaColuna("IPI", Coluna) + " AS IPI, C." +
          DaColuna("VALORFINAL", Coluna) + " AS VALORFINAL, C." + DaColuna("PRAZO", Coluna) + " AS PRAZO, C." +
          DaColuna("FRETE", Coluna) + " AS FRETE, C." + DaColuna("ESCOLHE", Coluna) +
          " AS ESCOLHE, P.CDPRODUTO AS CADASTRADO FROM COTACAOPRODUTO C LEFT JOIN PRODUTO P ON P.CDPRODUTO = "
          "C.CDPRODUTO WHERE C.CDCOTACAO = :C ORDER BY C.CDCOTACAOPRODUTO",
      {{"C", CdCotacao}});
  // A quotation without rows gives a null supplier and takes the same exit as an empty or zero
  // one. Past this test linhas has at least one row, which the later calls to front() rely on.
  const plat::Value fornecedor = linhas.empty() ? plat::Value() : linhas.front()["CDFORN"];
  if (fornecedor.isNull() || fornecedor.asInt() == 0) {
    r.Resultado = TPedidoDaCotacao::SemFornecedor;
    return r;
  }
  // Holds pointers into linhas, which is const and outlives them, so no record is copied.
  std::vector<const plat::Record*> escolhidas;
  std::vector<TLinhaTotalCotacao> totais;
  for (const plat::Record& l : linhas) {
    if (l["ESCOLHE"].asString() != QStringLiteral("S")) continue;
    // With a list given, a chosen row that is not in it stays out of both the lines and the total.
    // An empty list is not the same as none: it excludes every row.
    if (LinhasMostradas && std::find(LinhasMostradas->begin(), LinhasMostradas->end(),
                                     int(l["CDCOTACAOPRODUTO"].asInt())) == LinhasMostradas->end())
      continue;
    escolhidas.push_back(&l);
    // Pushed together with the pointer above, so the totals cover exactly the rows that become
    // order lines.
    totais.push_back({true, l["QUANT"].asDecimal(), Decimal(l["VALORFINAL"])});
  }
  const TTotalColunaCotacao total = TotalizaColuna(totais);
  const QString obs = Esquerda(QStringLiteral("PRAZO: ") + linhas.front()["PRAZO"].asString() + QStringLiteral("    FRETE: ") +
                                   linhas.front()["FRETE"].asString(),
                               50);

  TGravadorPedido g(Conexao);
  // Drawn before the link because the UPDATE stores this number in COTACAO.
  r.CdPedido = Codigo(g.Numero);
  // The link first: a second generation of this column, here or elsewhere, finds it taken.
  bool ligado = false;
  try {
    ligado = Conexao
                 .execute("UPDATE COTACAO SET " + pedidoN + " = :P WHERE CDCOTACAO = :C AND " + pedidoN + " IS NULL",
                          {{"P", r.CdPedido}, {"C", CdCotacao}})
                 .rowsAffected == 1;
  } catch (const plat::DbError& e) {
    // An update conflict means another transaction is changing the same COTACAO row, so it counts
    // as a lost race and ligado stays false. Other database errors go on to the caller.
    if (!e.isUpdateConflict()) throw;
  }
  if (!ligado) {
    // The rollback precedes the new read, so the winner's number is not looked up inside the unit
    // that lost.
    unidade.rollback();
    r.Resultado = TPedidoDaCotacao::JaGerado;
    r.CdPedido = int(Conexao.scalar("SELECT " + pedidoN + " FROM COTACAO WHERE CDCOTACAO = :C", {{"C", CdCotacao}}).asInt());
    return r;
  }
  r.QuantItens = total.QuantItens;
  r.Valor = total.TotalEmCentavos();
  g.Cabecalho.set("CDPEDIDO", r.CdPedido)
      .set("DTPEDIDO", plat::Clock::Date())
      .set("CDFORNECEDOR", fornecedor)
      .set("VALOR", r.Valor)
      .set("QUANTITENS", r.QuantItens)
      .set("DEFEITO", "N")
      .set("OBS", obs)
      .set("CDCOTACAO", CdCotacao);
  g.Cabecalho.execute();
  for (const plat::Record* l : escolhidas) {
    const plat::Value valorFinal = (*l)["VALORFINAL"];
    plat::Value totalLinha;
    // A row without a final price keeps a null total, not zero. Otherwise the line total is
    // rounded on its own, separately from the header's VALOR, which comes from the sum of all
    // rows.
    if (!valorFinal.isNull())
      totalLinha = ((*l)["QUANT"].asDecimal() * valorFinal.asDecimal()).rounded(CasasValorTotal, ArredondamentoCompra);
    // CADASTRADO is the key found by the LEFT JOIN, null when PRODUTO has no such code. Using it
    // and not C.CDPRODUTO keeps unregistered codes out of the order line.
    g.InsereLinha(r.CdPedido, (*l)["CADASTRADO"], (*l)["DESCRICAO"], (*l)["NUMORIGINAL"], (*l)["QUANT"], (*l)["VAL"],
                  (*l)["IPI"], totalLinha);
  }
  unidade.commit();
  return r;
}

// The inner join makes a COTACAO count as an open list only while it has PRODUTOAPEDIR rows. If
// several qualify, the highest CDCOTACAO wins.
std::optional<int> ListaDeCompraAberta(plat::Connection& Conexao) {
  const plat::Value v = Conexao.scalar(
      "SELECT FIRST 1 P.CDCOTACAO FROM PRODUTOAPEDIR P JOIN COTACAO C ON C.CDCOTACAO = P.CDCOTACAO "
      "WHERE C.FINALIZADO = 'N' ORDER BY P.CDCOTACAO DESC");
  if (v.isNull()) return std::nullopt;
  return int(v.asInt());
}

std::vector<TProdutoAPedir> SelecionaProdutosAPedir(plat::Connection& Conexao, TCriterioLista Criterio,
                                                    const plat::Decimal& Fator, const QString& CondicaoFiltro,
                                                    const plat::Params& ParametrosFiltro) {
  plat::Statement consulta = Conexao.prepare(ConsultaProdutosAPedir(Criterio, CondicaoFiltro).toStdString());
  // PFATOR is bound for this criterion only; the other criteria run without it.
  if (Criterio == TCriterioLista::AbaixoDoIdeal) consulta.set("PFATOR", Fator);
  consulta.set(ParametrosFiltro);
  std::vector<TProdutoAPedir> produtos;
  plat::ResultSet rs = consulta.open();
  while (rs.next()) {
    TProdutoAPedir p;
    p.CdProduto = int(rs["CDPRODUTO"].asInt());
    p.Descricao = rs["DESCRICAO"].asString();
    p.NumOriginal = rs["NUMORIGINAL"].asString();
    // The amount that brings the expected stock up to the ideal: ideal 20 with 8 expected proposes
    // 12.
    p.Quant = QuantidadeAPedir(rs["ESTIDEAL"].asDecimal(), rs["ESTOQUEPREVISTO"].asDecimal());
    produtos.push_back(std::move(p));
  }
  return produtos;
}

TListaProposta GravaListaProposta(plat::Connection& Conexao, const std::vector<TProdutoAPedir>& Produtos,
                                  const QString& Nome) {
  TListaProposta r;
  plat::TransactionScope unidade(Conexao);
  // The check is repeated inside the transaction because a list may have been opened after the
  // caller looked. In that case nothing is written and Criada stays false.
  if (const std::optional<int> aberta = ListaDeCompraAberta(Conexao)) {
    r.CdCotacao = *aberta;
    return r;
  }
  r.CdCotacao = int(Conexao.execute("EXECUTE PROCEDURE INCREMENTA_COTACAO").outputs["CODIGO"].asInt());
  Conexao.execute("INSERT INTO COTACAO (CDCOTACAO, NOME, DT_INICIO, FINALIZADO) VALUES (:C, :N, :D, 'N')",
                  {{"C", r.CdCotacao}, {"N", Nome}, {"D", plat::Clock::Date()}});
  plat::Statement linha = Conexao.prepare(
      "INSERT INTO PRODUTOAPEDIR (CDCOTACAO, CDPRODUTO, DESCRICAO, NUMORIGINAL, QUANT) VALUES (:C, :P, :D, :N, :Q)");
  for (const TProdutoAPedir& p : Produtos) {
    linha.set("C", r.CdCotacao).set("P", p.CdProduto).set("D", p.Descricao).set("N", p.NumOriginal).set("Q", p.Quant);
    linha.execute();
  }
  // There is no WHERE, so every row of CONFIGURACAO takes the name, and a reader that fetches just
  // the first row gets it whichever row that is.
  Conexao.execute("UPDATE CONFIGURACAO SET NOME_LISTACOMPRA = :N", {{"N", Nome}});
  unidade.commit();
  r.Criada = true;
  return r;
}

// Copies the list rows under the same CDCOTACAO, so no new quotation number is drawn. Supplier
// columns are left unset in the INSERT.
int GeraCotacaoDaLista(plat::Connection& Conexao, int CdCotacao) {
  plat::TransactionScope unidade(Conexao);
  const std::vector<plat::Record> linhas = Conexao.query(
      "SELECT CDPRODUTO, QUANT, DESCRICAO, NUMORIGINAL FROM PRODUTOAPEDIR WHERE CDCOTACAO = :C ORDER BY DESCRICAO",
      {{"C", CdCotacao}});
  plat::Statement chave = Conexao.prepare("EXECUTE PROCEDURE INCREMENTA_COTACAOPROD");
  plat::Statement insere = Conexao.prepare(
      "INSERT INTO COTACAOPRODUTO (CDCOTACAOPRODUTO, CDCOTACAO, DTCOTACAO, CDPRODUTO, QUANT, DESCRICAO, NUMORIGINAL) "
      "VALUES (:K, :C, :D, :P, :Q, :DESCRICAO, :N)");
  for (const plat::Record& l : linhas) {
    // Keys are drawn in DESCRICAO order. GeraPedidoDaCotacao later reads the rows by this key and
    // takes supplier and terms from the first one, so the order of this loop matters.
    insere.set("K", Codigo(chave))
        .set("C", CdCotacao)
        .set("D", plat::Clock::Date())
        .set("P", l["CDPRODUTO"])
        .set("Q", l["QUANT"])
        .set("DESCRICAO", l["DESCRICAO"])
        .set("N", l["NUMORIGINAL"]);
    insere.execute();
  }
  // Deleted in the same transaction as the copies: a failure in between keeps the list and stores
  // no quotation rows.
  Conexao.execute("DELETE FROM PRODUTOAPEDIR WHERE CDCOTACAO = :C", {{"C", CdCotacao}});
  unidade.commit();
  return int(linhas.size());
}

// Works like GeraCotacaoDaLista but writes an order. The list's COTACAO row is left as it is and
// is not linked to the order.
int GeraPedidoDaLista(plat::Connection& Conexao, int CdCotacao) {
  plat::TransactionScope unidade(Conexao);
  const std::vector<plat::Record> linhas = Conexao.query(
      "SELECT L.QUANT, L.DESCRICAO, L.NUMORIGINAL, P.CDPRODUTO AS CADASTRADO FROM PRODUTOAPEDIR L "
      "LEFT JOIN PRODUTO P ON P.CDPRODUTO = L.CDPRODUTO WHERE L.CDCOTACAO = :C ORDER BY L.DESCRICAO",
      {{"C", CdCotacao}});
  TGravadorPedido g(Conexao);
  const int numero = Codigo(g.Numero);
  // No supplier, value, item count or quotation: the buyer completes the order in its form.
  g.Cabecalho.set("CDPEDIDO", numero)
      .set("DTPEDIDO", plat::Clock::Date())
      .set("CDFORNECEDOR", plat::Value())
      .set("VALOR", plat::Value())
      .set("QUANTITENS", plat::Value())
      .set("DEFEITO", plat::Value())
      .set("OBS", plat::Value())
      .set("CDCOTACAO", plat::Value());
  g.Cabecalho.execute();
  // Price, IPI and total stay null because a list row holds only product and quantity. As above,
  // CADASTRADO decides whether the line names a registered product.
  for (const plat::Record& l : linhas)
    g.InsereLinha(numero, l["CADASTRADO"], l["DESCRICAO"], l["NUMORIGINAL"], l["QUANT"], plat::Value(), plat::Value(),
                  plat::Value());
  Conexao.execute("DELETE FROM PRODUTOAPEDIR WHERE CDCOTACAO = :C", {{"C", CdCotacao}});
  unidade.commit();
  return numero;
}
