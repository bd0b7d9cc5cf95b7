/*
 * Carries the order window's datasets into plain pricing records and back, so the pricing engine
 * never handles a dataset itself. The helpers at the top read a column by name and tolerate its
 * absence, while writing needs the column to exist. A line's calculation reads the line, its
 * product and the header, runs the engine on the line record and writes back the line alone; the
 * header is written by a separate call. The settings come from the main window's dataset.
 */
#include "norvane/sales/UCalculaItemPedido.h"

#include "norvane/core/U_Principal.h"
#include "platform/data/ClientDataSet.h"
#include "platform/db/Connection.h"

using plat::Decimal;

namespace {

// Gives a null pointer for a column the dataset does not have, which the readers below turn into
// zero, no value or empty text.
const plat::Field* Campo(const plat::ClientDataSet& ds, const char* nome) {
  return ds.FindField(QString::fromLatin1(nome));
}
Decimal Valor(const plat::ClientDataSet& ds, const char* nome) {
  const plat::Field* f = Campo(ds, nome);
  return f ? f->AsDecimal() : Decimal();
}
// Keeps "nothing typed" apart from a typed zero, which Valor cannot do for a missing column.
std::optional<Decimal> Opcional(const plat::ClientDataSet& ds, const char* nome) {
  const plat::Field* f = Campo(ds, nome);
  if (!f || f->IsNull()) return std::nullopt;
  return f->AsDecimal();
}
QString Texto(const plat::ClientDataSet& ds, const char* nome) {
  const plat::Field* f = Campo(ds, nome);
  return f ? f->AsString().trimmed() : QString();
}
// No value clears the column to null; a plain Decimal converts to a filled optional and so is
// stored even when it is zero.
void Define(plat::ClientDataSet& ds, const char* nome, const std::optional<Decimal>& v) {
  plat::Field& f = ds.FieldByName(QString::fromLatin1(nome));
  if (v)
    f.SetAsDecimal(*v);
  else
    f.Clear();
}
// A row already being inserted or edited is left in that state, so values typed but not yet posted
// survive.
void EmEdicao(plat::ClientDataSet& ds) {
  if (ds.State() == plat::DataSetState::Browse) ds.Edit();
}

// Without a main window, or with the settings closed, the answer is the same as for a blank
// setting, so callers need no check of their own.
QString Config(const char* Coluna) {
  if (!FrmPrincipal || !FrmPrincipal->Tb_Configuracao.Active()) return {};
  return Texto(FrmPrincipal->Tb_Configuracao, Coluna);
}
Decimal ConfigValor(const char* Coluna) {
  if (!FrmPrincipal || !FrmPrincipal->Tb_Configuracao.Active()) return {};
  return Valor(FrmPrincipal->Tb_Configuracao, Coluna);
}

}  // namespace

TConfigPrecoPedido LeConfigPrecoPedido() {
  TConfigPrecoPedido c;
  c.VERSAO_CALCULA_PRODUTO = Config("VERSAO_CALCULA_PRODUTO");
  c.PERMITE_DESCONTO_CLIENTE_CAD = Config("PERMITE_DESCONTO_CLIENTE_CAD");
  c.DESC_GERAL_PED_TODOS_ITENS = Config("DESC_GERAL_PED_TODOS_ITENS");
  c.LIMITE_PORCENT_DESC_CLI_CAD = ConfigValor("LIMITE_PORCENT_DESC_CLI_CAD");
  c.LIMITE_PORCENT_DESC_CLI_NAO = ConfigValor("LIMITE_PORCENT_DESC_CLI_NAO");
  c.VALOR_ACERTINHO_MENOS = ConfigValor("VALOR_ACERTINHO_MENOS");
  return c;
}

TClienteDesconto LeClienteDesconto(plat::Connection& Conexao, const plat::ClientDataSet* Cliente, int ClienteAtual) {
  TClienteDesconto c;
  c.ClienteAtual = ClienteAtual;
  // A customer code of zero, or no row to read, leaves just the code in the record. Otherwise the
  // dataset's current row is taken as the customer's: ClienteAtual is not searched for, so the
  // caller must have placed it there.
  if (ClienteAtual == 0 || !Cliente || !Cliente->Active() || Cliente->IsEmpty()) return c;
  c.DESCONTOHBL = Texto(*Cliente, "DESCONTOHBL");
  const plat::Field* classe = Campo(*Cliente, "CDDESCONTO");
  // The class rate is queried only when the customer has a class; a null class leaves CDDESCONTO
  // without a value.
  if (classe && !classe->IsNull()) {
    c.CDDESCONTO = int(classe->AsInteger());
    c.TXDESCONTO = Conexao.scalar("SELECT TXDESCONTO FROM DESCONTO WHERE CDDESCONTO = :PCDDESCONTO",
                                  {{"PCDDESCONTO", *c.CDDESCONTO}})
                       .asDecimal();
  }
  return c;
}

TProdutoPreco LeProdutoPreco(plat::Connection& Conexao, int CdProduto) {
  TProdutoPreco p;
  const auto r = Conexao.queryOne(
      "SELECT PRECOMINIMO, PRECOMINIMOHBL, DESCONTOCLIENTEHBL, PRECOCUSTO, PRECOVENDA FROM PRODUTO "
      "WHERE CDPRODUTO = :PCDPRODUTO",
      {{"PCDPRODUTO", CdProduto}});
  if (!r) return p;
  // Columns are taken by position, so the SELECT list and these indexes must change together.
  p.PRECOMINIMO = (*r)[0].asDecimal();
  p.PRECOMINIMOHBL = (*r)[1].asString().trimmed();
  p.DESCONTOCLIENTEHBL = (*r)[2].asString().trimmed();
  p.PRECOCUSTO = (*r)[3].asDecimal();
  p.PRECOVENDA = (*r)[4].asDecimal();
  return p;
}

TCabecalhoPedido LeCabecalhoPedido(const plat::ClientDataSet& Pedido) {
  TCabecalhoPedido c;
  if (const plat::Field* f = Campo(Pedido, "CDPEDIDOVENDA")) c.CDPEDIDOVENDA = int(f->AsInteger());
  c.VALORTOTAL = Valor(Pedido, "VALORTOTAL");
  c.DESCONTO = Valor(Pedido, "DESCONTO");
  c.VALORCDESC = Valor(Pedido, "VALORCDESC");
  c.VALORTOTALPRODUTOS = Valor(Pedido, "VALORTOTALPRODUTOS");
  c.DESCONTOTOTAL = Valor(Pedido, "DESCONTOTOTAL");
  c.VALORTOTALPRODSEMPMIN = Valor(Pedido, "VALORTOTALPRODSEMPMIN");
  // Read as optional so that an order with no maximum recorded differs from one whose maximum is
  // zero.
  c.DESCONTOMAXIMO = Opcional(Pedido, "DESCONTOMAXIMO");
  c.EFETIVADO = Texto(Pedido, "EFETIVADO");
  c.TIPOS_DESCONTOS_PC_VL = Texto(Pedido, "TIPOS_DESCONTOS_PC_VL");
  return c;
}

void GravaCabecalhoPedido(const TCabecalhoPedido& Cabecalho, plat::ClientDataSet& Pedido) {
  // Only the four discount values go back; the order's totals in the record are input and are not
  // stored from here.
  EmEdicao(Pedido);
  Define(Pedido, "DESCONTO", Cabecalho.DESCONTO);
  Define(Pedido, "VALORCDESC", Cabecalho.VALORCDESC);
  Define(Pedido, "DESCONTOTOTAL", Cabecalho.DESCONTOTOTAL);
  Define(Pedido, "DESCONTOMAXIMO", Cabecalho.DESCONTOMAXIMO);
}

TLinhaPedido LeLinhaPedido(const plat::ClientDataSet& Itens) {
  TLinhaPedido l;
  if (const plat::Field* f = Campo(Itens, "CDITEMPEDIDOVENDA")) l.CDITEMPEDIDOVENDA = int(f->AsInteger());
  if (const plat::Field* f = Campo(Itens, "CDPRODUTO")) l.CDPRODUTO = int(f->AsInteger());
  if (const plat::Field* f = Campo(Itens, "CDPRODUTOGRADE")) l.CDGRADE = int(f->AsInteger());
  l.DESCRICAO = Texto(Itens, "DESCRICAO");
  l.VALORUNITARIO = Opcional(Itens, "VALORUNITARIO");
  l.QUANTIDADE = Opcional(Itens, "QUANTIDADE");
  l.DESCONTO = Opcional(Itens, "DESCONTO");
  l.DESCONTOUNIT = Opcional(Itens, "DESCONTOUNIT");
  l.VALORTOTAL = Valor(Itens, "VALORTOTAL");
  l.VALORCDESC = Opcional(Itens, "VALORCDESC");
  l.VALORUNITARIOCDESC = Valor(Itens, "VALORUNITARIOCDESC");
  l.PRECOCUSTO = Valor(Itens, "PRECOCUSTO");
  l.TENTARDESCONTOMAIOR = Texto(Itens, "TENTARDESCONTOMAIOR");
  l.ACEITODESCONTOMAIOR = Texto(Itens, "ACEITODESCONTOMAIOR");
  return l;
}

void GravaLinhaPedido(const TLinhaPedido& Linha, plat::ClientDataSet& Itens) {
  // Product, grade, description and TENTARDESCONTOMAIOR are read with the line but not written
  // back, as the calculation is about amounts.
  EmEdicao(Itens);
  Define(Itens, "VALORUNITARIO", Linha.VALORUNITARIO);
  Define(Itens, "QUANTIDADE", Linha.QUANTIDADE);
  Define(Itens, "DESCONTO", Linha.DESCONTO);
  Define(Itens, "DESCONTOUNIT", Linha.DESCONTOUNIT);
  Define(Itens, "VALORTOTAL", Linha.VALORTOTAL);
  Define(Itens, "VALORCDESC", Linha.VALORCDESC);
  Define(Itens, "VALORUNITARIOCDESC", Linha.VALORUNITARIOCDESC);
  // The cost column is optional in the dataset; writing it unchecked would demand a column that
  // may not be there.
  if (Campo(Itens, "PRECOCUSTO")) Define(Itens, "PRECOCUSTO", Linha.PRECOCUSTO);
  // An empty answer leaves the stored one standing instead of erasing it.
  if (!Linha.ACEITODESCONTOMAIOR.isEmpty())
    Itens.FieldByName(QStringLiteral("ACEITODESCONTOMAIOR")).SetAsString(Linha.ACEITODESCONTOMAIOR);
}

std::vector<TItemDescontoGeral> ItensDescontoGeral(plat::ClientDataSet& Itens) {
  std::vector<TItemDescontoGeral> r;
  if (!Itens.Active() || Itens.IsEmpty() || !Itens.GetConnection()) return r;
  // A row in edit or insert is posted before the walk, so its values count and the bookmark marks
  // a settled row. The row is therefore no longer in edit afterwards.
  if (Itens.State() != plat::DataSetState::Browse) Itens.Post();
  const auto marca = Itens.GetBookmark();
  for (Itens.First(); !Itens.Eof(); Itens.Next()) {
    const plat::Field& produto = Itens.FieldByName(QStringLiteral("CDPRODUTO"));
    // A line with no product is left out; continue still runs Next, so the walk goes on.
    if (produto.IsNull()) continue;
    // The product is queried once per line, so the cost of the walk grows with the order.
    r.push_back({Valor(Itens, "VALORCDESC"),
                 PrecoMinimoAtivo(LeProdutoPreco(*Itens.GetConnection(), int(produto.AsInteger())))});
  }
  Itens.GotoBookmark(marca);
  return r;
}

TResultadoCalculoLinha CalculaItemPedido(plat::ClientDataSet& Itens, plat::ClientDataSet& Pedido,
                                         const TClienteDesconto& Cliente, const TConfigPrecoPedido& Config,
                                         TEstadoCalculoLinha& Estado) {
  // The engine changes the record linha, not the dataset, and Estado carries what must be
  // remembered between calls. Without a connection the product data is empty.
  EmEdicao(Itens);
  TLinhaPedido linha = LeLinhaPedido(Itens);
  const TProdutoPreco produto =
      Itens.GetConnection() ? LeProdutoPreco(*Itens.GetConnection(), linha.CDPRODUTO) : TProdutoPreco();
  const TResultadoCalculoLinha r = CalculaItem(linha, produto, Cliente, LeCabecalhoPedido(Pedido), Config, Estado);
  // A line the engine wants deleted is not written, since the window is about to remove the row.
  if (!r.ApagaLinha) GravaLinhaPedido(linha, Itens);
  return r;
}

Decimal RateioDescontoGeralPedido(plat::ClientDataSet& Itens, plat::ClientDataSet& Pedido) {
  const TCabecalhoPedido cabecalho = LeCabecalhoPedido(Pedido);
  if (cabecalho.DESCONTO.sign() <= 0) return Decimal();  // no general discount, nothing to share
  // Works on the current row of Itens, which must have the CDPRODUTO column; the product is read
  // only once a discount is known to exist.
  const TProdutoPreco produto =
      Itens.GetConnection()
          ? LeProdutoPreco(*Itens.GetConnection(), int(Itens.FieldByName(QStringLiteral("CDPRODUTO")).AsInteger()))
          : TProdutoPreco();
  // The settings are read afresh here, not passed in as CalculaItemPedido has them.
  return RateioDescontoGeral(cabecalho, Valor(Itens, "VALORCDESC"), PrecoMinimoAtivo(produto), LeConfigPrecoPedido());
}
