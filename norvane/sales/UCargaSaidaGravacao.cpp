/*
 * Keeps a load's lines in a plain vector while they are edited and turns that vector into database
 * rows in one go. The save compares the vector with the stored lines by key: missing keys are
 * deleted, known ones updated, lines with key 0 inserted. Save and delete both gather the orders
 * they touch and recompute each order's flag before committing. The remaining functions read typed
 * or scanned text and look up the products and orders it refers to.
 */
#include "norvane/sales/UCargaSaidaGravacao.h"

#include <algorithm>
#include <set>

#include "platform/data/SearchFold.h"
#include "platform/db/Connection.h"
#include "platform/db/Transaction.h"

const QString MensagemPedidoNaoEncontrado = QStringLiteral("Pedido não encontrado!");

using plat::Decimal;

int NovaCargaSaida(plat::Connection& Conexao) {
  return int(Conexao.execute("EXECUTE PROCEDURE INCREMENTA_CDSAIDAPRODUCAO").outputs["CODIGO"].asInt());
}

// Order and product together identify a line. Launching 2 and then 3 of product 12 for order 7
// leaves one line of 5, and both calls return the same index. A stored line keeps its key when its
// quantity grows, so the save updates it instead of inserting another.
std::size_t LancaItemCarga(std::vector<TItemCargaSaida>& Itens, int CdPedido, int CdProduto, const Decimal& Quant) {
  for (std::size_t i = 0; i < Itens.size(); ++i)
    if (Itens[i].CdPedidoVenda == CdPedido && Itens[i].CdProduto == CdProduto) {
      Itens[i].Quant += Quant;
      return i;
    }
  Itens.push_back({0, CdPedido, CdProduto, Quant});
  return Itens.size() - 1;
}

void RemovePedidoCarga(std::vector<TItemCargaSaida>& Itens, int CdPedido) {
  std::erase_if(Itens, [&](const TItemCargaSaida& i) { return i.CdPedidoVenda == CdPedido; });
}

// Arguments are counts. (2, 0) gives the missing-item text, (0, 0) the text naming both, (0, 3)
// the missing-order text, and (2, 3) an empty string.
QString RecusaGravarCarga(int Pedidos, int Itens) {
  if (Pedidos > 0 && Itens == 0) return QStringLiteral("Não é permitido gravar saída sem Item do Pedido cadastrado!");
  if (Pedidos == 0 && Itens == 0)
    return QStringLiteral("Não é permitido gravar saída sem item do pedido e pedido cadastrado!");
  if (Pedidos == 0) return QStringLiteral("Não é permitido gravar saída sem pedido cadastrado!");
  return {};
}

bool PedidoExiste(plat::Connection& Conexao, int CdPedido) {
  // A row found yields the constant 1, so a null result can only mean that there is no such order.
  return !Conexao.scalar("SELECT 1 FROM PEDIDOVENDA WHERE CDPEDIDOVENDA = :P", {{"P", CdPedido}}).isNull();
}

void AtualizaPedidoEmCarga(plat::Connection& Conexao, int CdPedido) {
  Conexao.execute(
      "UPDATE PEDIDOVENDA SET ESTA_EM_CARGA = IIF(EXISTS (SELECT 1 FROM ITENSCARGASAIDA I WHERE I.CDPEDIDOVENDA = "
      ":P), 'S', 'N') WHERE CDPEDIDOVENDA = :P",
      {{"P", CdPedido}});
}

std::vector<TItemCargaSaida> ItensDaCarga(plat::Connection& Conexao, int CdCargaSaida) {
  std::vector<TItemCargaSaida> r;
  for (const plat::Record& l : Conexao.query(
           "SELECT CDITENSCARGASAIDA, CDPEDIDOVENDA, CDPRODUTO, QUANT FROM ITENSCARGASAIDA WHERE CDCARGASAIDA = :P "
           "ORDER BY CDITENSCARGASAIDA",
           {{"P", CdCargaSaida}}))
    r.push_back({int(l["CDITENSCARGASAIDA"].asInt()), int(l["CDPEDIDOVENDA"].asInt()), int(l["CDPRODUTO"].asInt()),
                 l["QUANT"].asDecimal()});
  return r;
}

std::vector<TItemCargaSaida> GravaCargaSaida(plat::Connection& Conexao, const TCargaSaida& Carga,
                                             const std::vector<TItemCargaSaida>& Itens) {
  plat::TransactionScope scope(Conexao);
  Conexao.execute(
      "UPDATE OR INSERT INTO CARGASAIDA (CDCARGASAIDA, DATA, CDRESPONSAVEL, CDCONFERENTE, NUM_CARGA, OBS) "
      "VALUES (:C, :D, :R, :F, :N, :O) MATCHING (CDCARGASAIDA)",
      {{"C", Carga.CdCargaSaida},
       {"D", Carga.Data},
       {"R", Carga.CdResponsavel},
       {"F", Carga.CdConferente},
       {"N", Carga.NumCarga},
       {"O", Carga.Obs.isEmpty() ? plat::Value() : plat::Value(Carga.Obs.toUpper())}});
  // Collects orders from before and after the save. If the load held orders 5 and 6 and now holds
  // 6 and 8, all three need their flag recomputed, 5 because it may have left its last load.
  std::set<int> pedidos;
  std::set<int> mantidas;
  for (const TItemCargaSaida& i : Itens)
    if (i.CdItensCargaSaida > 0) mantidas.insert(i.CdItensCargaSaida);
  for (const TItemCargaSaida& antes : ItensDaCarga(Conexao, Carga.CdCargaSaida)) {
    pedidos.insert(antes.CdPedidoVenda);
    if (!mantidas.count(antes.CdItensCargaSaida))
      Conexao.execute("DELETE FROM ITENSCARGASAIDA WHERE CDITENSCARGASAIDA = :P", {{"P", antes.CdItensCargaSaida}});
  }
  std::vector<TItemCargaSaida> gravados = Itens;
  for (TItemCargaSaida& i : gravados) {
    pedidos.insert(i.CdPedidoVenda);
    if (i.CdItensCargaSaida > 0) {
      // Only the quantity of a stored line is written. To move a line to another order or product,
      // remove it and add a new one with key 0.
      Conexao.execute("UPDATE ITENSCARGASAIDA SET QUANT = :Q WHERE CDITENSCARGASAIDA = :P",
                      {{"Q", i.Quant}, {"P", i.CdItensCargaSaida}});
      continue;
    }
    // The key is taken before the insert and kept in the copy, so the caller gets it back and its
    // next save updates this line.
    i.CdItensCargaSaida = int(Conexao.execute("EXECUTE PROCEDURE INC_CDITENSCARGASAIDA").outputs["CODIGO"].asInt());
    Conexao.execute(
        "INSERT INTO ITENSCARGASAIDA (CDITENSCARGASAIDA, CDCARGASAIDA, CDPEDIDOVENDA, CDPRODUTO, QUANT) "
        "VALUES (:I, :C, :P, :R, :Q)",
        {{"I", i.CdItensCargaSaida}, {"C", Carga.CdCargaSaida}, {"P", i.CdPedidoVenda}, {"R", i.CdProduto}, {"Q", i.Quant}});
  }
  // Has to follow the deletes and inserts, because the flag is computed from the stored lines; it
  // stays before the commit so that lines and flags change together.
  for (int p : pedidos) AtualizaPedidoEmCarga(Conexao, p);
  scope.commit();
  return gravados;
}

void ApagaCargaSaida(plat::Connection& Conexao, int CdCargaSaida) {
  plat::TransactionScope scope(Conexao);
  std::set<int> pedidos;
  // The orders are collected before the delete, while the load's lines can still be read.
  for (const TItemCargaSaida& i : ItensDaCarga(Conexao, CdCargaSaida)) pedidos.insert(i.CdPedidoVenda);
  Conexao.execute("DELETE FROM CARGASAIDA WHERE CDCARGASAIDA = :P", {{"P", CdCargaSaida}});
  for (int p : pedidos) AtualizaPedidoEmCarga(Conexao, p);
  scope.commit();
}

TLeituraCodigo SeparaQuantidadeCodigo(const QString& Texto) {
  const int estrela = Texto.indexOf(QLatin1Char('*'));
  if (estrela < 0) return {Decimal(1), Texto};
  QString q = Texto.left(estrela);
  q.remove(QLatin1Char('+'));
  q = q.trimmed();
  // An empty quantity, or one that parseBr cannot read, counts as 1. The split is at the first
  // '*', so a later one stays in the code.
  std::optional<Decimal> quant = q.isEmpty() ? std::optional<Decimal>(Decimal(1)) : Decimal::parseBr(q.toStdString());
  return {quant.value_or(Decimal(1)), Texto.mid(estrela + 1)};
}

std::optional<TLeituraCodigo> LeituraLeitora(const QString& Texto, int DigitosLeitora2, int DigitosLeitora) {
  // Scanner 2's length is tried first, and a length of zero or less is skipped. With a length of
  // 13, "2*" plus 13 characters has size 15 and its star at index 1; 15 - 1 - 1 = 13, so it is a
  // reading.
  for (int digitos : {DigitosLeitora2, DigitosLeitora}) {
    if (digitos <= 0) continue;
    const int estrela = Texto.indexOf(QLatin1Char('*'));
    if (estrela < 0 && Texto.size() == digitos) return TLeituraCodigo{Decimal(1), Texto};
    if (estrela >= 0 && Texto.size() > digitos && Texto.size() - estrela - 1 == digitos)
      return SeparaQuantidadeCodigo(Texto);
  }
  return std::nullopt;
}

namespace {

TProdutoCarga ProdutoDoRegistro(const plat::Record& r) {
  return {int(r["CDPRODUTO"].asInt()), r["NUMORIGINAL"].asString(), r["DESCRICAO"].asString()};
}

// Condicao goes into the SQL as text and must use the parameter :V; the value itself is bound.
// When several products match, the lowest CDPRODUTO is returned.
std::optional<TProdutoCarga> UmProduto(plat::Connection& Conexao, const std::string& Condicao, const plat::Value& Valor) {
  const std::optional<plat::Record> r = Conexao.queryOne(
      "SELECT FIRST 1 CDPRODUTO, NUMORIGINAL, DESCRICAO FROM PRODUTO WHERE " + Condicao + " ORDER BY CDPRODUTO",
      {{"V", Valor}});
  if (!r) return std::nullopt;
  return ProdutoDoRegistro(*r);
}

// Coluna is also SQL text, so it must be a column name fixed in code. CDPRODUTO breaks ties, which
// keeps the cut at Limite repeatable.
std::vector<TProdutoCarga> Produtos(plat::Connection& Conexao, const std::string& Coluna, const QString& Inicio,
                                    int Limite) {
  std::vector<TProdutoCarga> r;
  for (const plat::Record& p : Conexao.query("SELECT FIRST (:L) CDPRODUTO, NUMORIGINAL, DESCRICAO FROM PRODUTO WHERE " +
                                                 Coluna + " STARTING WITH :V ORDER BY " + Coluna + ", CDPRODUTO",
                                             {{"L", Limite}, {"V", Inicio}}))
    r.push_back(ProdutoDoRegistro(p));
  return r;
}

}  // namespace

std::optional<TProdutoCarga> ProdutoCargaPorCodigo(plat::Connection& Conexao, int CdProduto) {
  return UmProduto(Conexao, "CDPRODUTO = :V", CdProduto);
}

std::optional<TProdutoCarga> ProdutoCargaPorCodigoBarras(plat::Connection& Conexao, const QString& NumOriginal) {
  return UmProduto(Conexao, "NUMORIGINAL = :V", NumOriginal);
}

std::optional<TProdutoCarga> ProdutoCargaPorDescricao(plat::Connection& Conexao, const QString& Descricao) {
  return UmProduto(Conexao, plat::SqlSameText("DESCRICAO", "V"), Descricao);
}

std::vector<TProdutoCarga> ProdutosCargaPorCodigoBarras(plat::Connection& Conexao, const QString& Inicio, int Limite) {
  return Produtos(Conexao, "NUMORIGINAL", Inicio, Limite);
}

std::vector<TProdutoCarga> ProdutosCargaPorDescricao(plat::Connection& Conexao, const QString& Inicio, int Limite) {
  return Produtos(Conexao, "DESCRICAO", Inicio, Limite);
}

// For an unknown order the result still carries the number asked for, with the other fields at
// their defaults.
TPedidoCarga LePedidoCarga(plat::Connection& Conexao, int CdPedido) {
  TPedidoCarga p;
  p.CdPedidoVenda = CdPedido;
  if (const std::optional<plat::Record> r = Conexao.queryOne(
          "SELECT NOMECLIENTE, DATA, VALORTOTAL FROM PEDIDOVENDA WHERE CDPEDIDOVENDA = :P", {{"P", CdPedido}})) {
    p.Cliente = (*r)["NOMECLIENTE"].asString();
    p.Data = (*r)["DATA"].asDate();
    p.ValorTotal = (*r)["VALORTOTAL"].asDecimal();
  }
  return p;
}

// A linear search instead of a set keeps the order of first appearance: lines of orders 9, 4, 9
// give 9, 4.
std::vector<int> PedidosDosItens(const std::vector<TItemCargaSaida>& Itens) {
  std::vector<int> r;
  for (const TItemCargaSaida& i : Itens)
    if (std::find(r.begin(), r.end(), i.CdPedidoVenda) == r.end()) r.push_back(i.CdPedidoVenda);
  return r;
}
