/*
 * Rebuilds a delivery manifest from the chosen bills, records deliveries with their commissions
 * and reverses a bill, working through SQL on the caller's connection. The list from
 * ListaEscolhaFaturas is only a copy, so GravaEscolhaFaturas checks each tie again in the database
 * before it rebuilds the product lines and totals. A reversal reuses that save by giving it the
 * manifest's own bills with one unmarked. Marking a delivery and reversing a bill both lock the
 * FATURA row first and meet in LancaComissaoEntrega, which finds earlier commissions by the bill's
 * code. Nothing is kept here between calls except what the database holds.
 */
#include "norvane/sales/URomaneio.h"

#include <map>
#include <optional>
#include <tuple>

#include "norvane/core/U_Biblioteca.h"
#include "norvane/sales/U_EstoquePedido.h"
#include "norvane/staff/UComissoes.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Statement.h"
#include "platform/db/Transaction.h"

// The extern declaration in the header gives this constant external linkage; a namespace-scope
// const would otherwise be private to its own source file.
const QString MensagemEscolhaAlgumaFatura = QStringLiteral("Escolha alguma fatura para compor o Romaneio!");

QString MensagemFaturaEmOutroRomaneio(int Numero) {
  return QStringLiteral("A Fatura Nº %1 já está em outro romaneio!\nEscolha as faturas novamente.").arg(Numero);
}

namespace {

using plat::Decimal;
using plat::Rounding;
using plat::Value;

// The test on CDROMANEIO keeps a stale list from freeing a bill that has since gone to another
// manifest: such a bill matches no row and stays as it is.
const char* const kLiberaFatura =
    "UPDATE FATURA SET CDROMANEIO = NULL, ACAO = 'N' WHERE CDFATURA = :PCDFATURA AND CDROMANEIO = :PCDROMANEIO";
// A bill is tied only when no other manifest holds it.
const char* const kPrendeFatura =
    "UPDATE FATURA SET CDROMANEIO = :PCDROMANEIO, ACAO = 'S' WHERE CDFATURA = :PCDFATURA "
    "AND (CDROMANEIO IS NULL OR CDROMANEIO = :PCDROMANEIO)";
// The LEFT JOIN keeps items whose product is missing. The unit price is part of the grouping, so
// one product billed at two prices in the same bill gives two rows here.
const char* const kItensDaFatura =
    "SELECT I.CDPRODUTO, P.DESCRICAO, I.VALORUNITARIO, SUM(I.QUANT) AS QUANT, SUM(I.VALORTOTAL) AS VALORTOTAL "
    "FROM ITENSFATURA I LEFT JOIN PRODUTO P ON P.CDPRODUTO = I.CDPRODUTO WHERE I.CDFATURA = :PCDFATURA "
    "GROUP BY I.CDPRODUTO, P.DESCRICAO, I.VALORUNITARIO";
// RETURNING hands back the key under which the row was stored; the save collects these keys to
// delete exactly its own rows later.
const char* const kInsereTemp =
    "INSERT INTO ITENSFATURATEMP (CDITENSFATURA, CDFATURA, CDPRODUTO, DESCRICAO, QUANT, VALORUNITARIO, VALORTOTAL) "
    "VALUES (1, :PCDFATURA, :PCDPRODUTO, :PDESCRICAO, :PQUANT, :PVALORUNITARIO, :PVALORTOTAL) RETURNING CDITENSFATURA";
const char* const kApagaTemp = "DELETE FROM ITENSFATURATEMP WHERE CDITENSFATURA = :PCD";
// Read at the moment of the save, so the manifest's lines carry the product's current price and
// weights, not those of the day the bill was made.
const char* const kProduto = "SELECT NUMORIGINAL, PRECOVENDA, PESOBRUTO, PESOLIQ FROM PRODUTO WHERE CDPRODUTO = :PCDPRODUTO";
const char* const kInsereItem =
    "INSERT INTO ITENSROMANEIO (CDITENSROMANEIO, CDROMANEIO, CDPRODUTO, NUMORIGINAL, DESCRICAO, QUANT, VALORUNITARIO, "
    "VALORTOTAL, PESOBRUTO, PESOLIQ) VALUES (1, :PCDROMANEIO, :PCDPRODUTO, :PNUMORIGINAL, :PDESCRICAO, :PQUANT, "
    ":PVALORUNITARIO, :PVALORTOTAL, :PPESOBRUTO, :PPESOLIQ)";
const char* const kTotais =
    "UPDATE ROMANEIO SET VALOR = :PVALOR, QUANTFATURAS = :PQUANTFATURAS, QUANTITENS = :PQUANTITENS, "
    "PESOBRUTOTOTAL = :PPESOBRUTO, PESOLIQTOTAL = :PPESOLIQ WHERE CDROMANEIO = :PCDROMANEIO";

// A work row as the bill choice inserted it.
struct TLinhaTemp {
  // Empty for an item without a product code; such items are still listed on the manifest, under
  // their description.
  std::optional<std::int64_t> CdProduto;
  QString Descricao;
  // Already a whole number: the rounding is done per work row, before the rows are summed.
  Decimal Quant;
  Decimal ValorTotal;
};

plat::ExecResult Executa(plat::Statement& S, const plat::Params& P) { return S.set(P).execute(); }
std::vector<plat::Record> Consulta(plat::Statement& S, const plat::Params& P) { return S.set(P).fetchAll(); }

// Turns an absent code into a database null, so that it is not stored as product 0.
Value Opcional(const std::optional<std::int64_t>& v) { return v ? Value(*v) : Value(); }

// Rounds the weight of the whole line, not the unit weight: 3 units of 1.255 give 3.765, stored as
// 3.77. The manifest's total weights are sums of these rounded values, so they agree with the
// lines.
Decimal Peso(const Decimal& Quant, const Value& PesoProduto) {
  return (Quant * PesoProduto.asDecimal()).rounded(2, Rounding::HalfAwayFromZero);
}

}  // namespace

Decimal QuantidadeInteira(const Decimal& Quantidade) { return Quantidade.rounded(0, Rounding::HalfEven); }

// Because the WHERE clause lets through only free bills and those of this manifest, a non-null
// CDROMANEIO is enough to set NesteRomaneio. No row is locked, so the answer may be out of date by
// the time the user saves.
std::vector<TFaturaEscolha> ListaEscolhaFaturas(plat::Connection& Conexao, int CdRomaneio) {
  std::vector<TFaturaEscolha> r;
  for (const plat::Record& f : Conexao.query(
           "SELECT CDFATURA, NUMERO, VALOR, ACAO, CDROMANEIO FROM FATURA WHERE CDROMANEIO IS NULL OR CDROMANEIO = :P "
           "ORDER BY NUMERO, DTMONTAGEM",
           {{"P", CdRomaneio}}))
    r.push_back({int(f["CDFATURA"].asInt()), f["ACAO"].asString() == QLatin1String("S"), !f["CDROMANEIO"].isNull(),
                 f["VALOR"].asDecimal(), int(f["NUMERO"].asInt())});
  return r;
}

// Leaves out only the bills that are both unmarked and on no manifest, as there is nothing to
// write for them. An unmarked bill still on the manifest must stay in, or it would never be
// released.
std::vector<TFaturaEscolha> FaturasParaGravar(const std::vector<TFaturaEscolha>& Lista) {
  std::vector<TFaturaEscolha> r;
  for (const TFaturaEscolha& f : Lista)
    if (f.Marcada || f.NesteRomaneio) r.push_back(f);
  return r;
}

// Works in a fixed order inside one unit: free or tie each bill while gathering its items, replace
// the manifest's product lines, clear the work rows, then write the totals. The lines are built
// from the marked bills alone, so the caller must pass the manifest's complete list; a bill left
// out would stay tied but lose its products and its value.
TTotaisRomaneio GravaEscolhaFaturas(plat::Connection& Conexao, int CdRomaneio, const std::vector<TFaturaEscolha>& Lista) {
  const std::vector<TFaturaEscolha> faturas = FaturasParaGravar(Lista);
  // Refused before the unit is opened. A list holding only unmarked bills of this manifest is not
  // empty and passes: the manifest then ends with no product lines and zero totals, which is what
  // reversing its last bill relies on.
  if (faturas.empty()) throw ERomaneio(MensagemEscolhaAlgumaFatura);

  TTotaisRomaneio t;
  plat::TransactionScope scope(Conexao);
  plat::Statement libera = Conexao.prepare(kLiberaFatura);
  plat::Statement prende = Conexao.prepare(kPrendeFatura);
  plat::Statement itens = Conexao.prepare(kItensDaFatura);
  plat::Statement insereTemp = Conexao.prepare(kInsereTemp);
  std::vector<TLinhaTemp> temp;
  std::vector<std::int64_t> chavesTemp;

  for (const TFaturaEscolha& f : faturas) {
    if (!f.Marcada) {
      // The row count is not checked here: no match means the bill has already left this manifest,
      // which is the result wanted.
      Executa(libera, {{"PCDFATURA", f.CdFatura}, {"PCDROMANEIO", CdRomaneio}});
      continue;
    }
    // A bill without a number is named by its code in the message, so the user still has something
    // to look for.
    const int numero = f.Numero ? f.Numero : f.CdFatura;
    // The catch takes only DbError, so the ERomaneio thrown inside the try goes straight to the
    // caller.
    try {
      // The condition and the change are one UPDATE, so no other workstation can take the bill
      // between a check and a write. Zero rows means that the bill is held elsewhere or no longer
      // exists.
      if (Executa(prende, {{"PCDFATURA", f.CdFatura}, {"PCDROMANEIO", CdRomaneio}}).rowsAffected == 0) {
        scope.rollback();
        throw ERomaneio(MensagemFaturaEmOutroRomaneio(numero));
      }
    } catch (const plat::DbError& e) {
      // Another workstation was tying the bill in a unit of its own: this save waited for it and
      // the bill is now held there (the error has already undone this unit).
      if (!e.isUpdateConflict() && !e.isLockTimeout()) throw;
      throw ERomaneio(MensagemFaturaEmOutroRomaneio(numero));
    }
    ++t.QuantFaturas;
    // The manifest's value is the sum of the bill values in the caller's list, not of the product
    // lines, so the two may differ.
    t.Valor += f.Valor;
    for (const plat::Record& g : Consulta(itens, {{"PCDFATURA", f.CdFatura}})) {
      // Rounding each row before the sum changes the result: rows of 1.4 and 1.4 become 1 and 1,
      // giving 2, while rounding their sum of 2.8 would give 3.
      TLinhaTemp l{g["CDPRODUTO"].toInt(), g["DESCRICAO"].asString(), QuantidadeInteira(g["QUANT"].asDecimal()),
                   g["VALORTOTAL"].asDecimal()};
      // The CDFATURA column of the work table receives the manifest's code, not the bill's, so
      // these rows cannot be traced back to a single bill.
      const plat::ExecResult r = Executa(insereTemp, {{"PCDFATURA", CdRomaneio},
                                                     {"PCDPRODUTO", Opcional(l.CdProduto)},
                                                     {"PDESCRICAO", l.Descricao},
                                                     {"PQUANT", l.Quant},
                                                     {"PVALORUNITARIO", g["VALORUNITARIO"]},
                                                     {"PVALORTOTAL", l.ValorTotal}});
      chavesTemp.push_back(r.outputs["CDITENSFATURA"].asInt());
      temp.push_back(std::move(l));
    }
  }

  // The lines are replaced as a whole, never adjusted, so saving the same choice twice does not
  // double them. Every bill has been tied or freed by now, so a refused tie never reaches this
  // delete.
  Conexao.execute("DELETE FROM ITENSROMANEIO WHERE CDROMANEIO = :P", {{"P", CdRomaneio}});

  // The work rows of this manifest grouped by product and description (only the rows this unit
  // wrote: other workstations' rows are never read nor deleted).
  std::map<std::tuple<std::int64_t, bool, QString>, std::pair<Decimal, Decimal>> grupos;
  for (const TLinhaTemp& l : temp) {
    // The flag in the key keeps items without a product apart from a product whose code is 0,
    // since both carry 0 as their number. The unit price is not in the key: 2 units for 20 and 3
    // units of the same product for 36 become one line of 5 units worth 56.
    auto& g = grupos[{l.CdProduto.value_or(0), l.CdProduto.has_value(), l.Descricao}];
    g.first += l.Quant;
    g.second += l.ValorTotal;
  }
  plat::Statement produto = Conexao.prepare(kProduto);
  plat::Statement insereItem = Conexao.prepare(kInsereItem);
  for (const auto& [chave, soma] : grupos) {
    const auto& [cdProduto, temProduto, descricao] = chave;
    // The sum is made of whole numbers already, so this rounding leaves it unchanged.
    const Decimal quant = QuantidadeInteira(soma.first);
    std::optional<plat::Record> p;
    if (temProduto) {
      std::vector<plat::Record> rs = Consulta(produto, {{"PCDPRODUTO", cdProduto}});
      // When the product is no longer registered, the line is still written, with null original
      // number and unit price and zero weights.
      if (!rs.empty()) p = std::move(rs.front());
    }
    const Decimal pesoBruto = p ? Peso(quant, (*p)["PESOBRUTO"]) : Decimal();
    const Decimal pesoLiq = p ? Peso(quant, (*p)["PESOLIQ"]) : Decimal();
    // The unit price is the product's sale price now, while the total is what was billed, so
    // quantity times unit price need not equal VALORTOTAL.
    Executa(insereItem, {{"PCDROMANEIO", CdRomaneio},
                        {"PCDPRODUTO", temProduto ? Value(cdProduto) : Value()},
                        {"PNUMORIGINAL", p ? (*p)["NUMORIGINAL"] : Value()},
                        {"PDESCRICAO", descricao},
                        {"PQUANT", quant.toInt64()},
                        {"PVALORUNITARIO", p ? (*p)["PRECOVENDA"] : Value()},
                        {"PVALORTOTAL", soma.second},
                        {"PPESOBRUTO", pesoBruto},
                        {"PPESOLIQ", pesoLiq}});
    t.PesoBruto += pesoBruto;
    t.PesoLiq += pesoLiq;
    // Counts product lines, not units: one line of 5 units adds 1.
    ++t.QuantItens;
  }
  plat::Statement apagaTemp = Conexao.prepare(kApagaTemp);
  // Deleting by collected key leaves alone the work rows that other workstations may have in the
  // same table.
  for (std::int64_t k : chavesTemp) Executa(apagaTemp, {{"PCD", k}});

  Conexao.execute(kTotais, {{"PVALOR", t.Valor},
                            {"PQUANTFATURAS", t.QuantFaturas},
                            {"PQUANTITENS", t.QuantItens},
                            {"PPESOBRUTO", t.PesoBruto},
                            {"PPESOLIQ", t.PesoLiq},
                            {"PCDROMANEIO", CdRomaneio}});
  scope.commit();
  return t;
}

// Each bill comes back marked whatever its ACAO says, so saving this list unchanged keeps every
// bill on the manifest.
std::vector<TFaturaEscolha> FaturasDoRomaneio(plat::Connection& Conexao, int CdRomaneio) {
  std::vector<TFaturaEscolha> r;
  for (const plat::Record& f : Conexao.query(
           "SELECT CDFATURA, NUMERO, VALOR FROM FATURA WHERE CDROMANEIO = :P ORDER BY NUMERO, DTMONTAGEM",
           {{"P", CdRomaneio}}))
    r.push_back({int(f["CDFATURA"].asInt()), true, true, f["VALOR"].asDecimal(), int(f["NUMERO"].asInt())});
  return r;
}

// The bills are released while the manifest still exists, so no bill is left pointing at a deleted
// row.
void ApagaRomaneio(plat::Connection& Conexao, int CdRomaneio) {
  plat::TransactionScope scope(Conexao);
  Conexao.execute("UPDATE FATURA SET CDROMANEIO = NULL, ACAO = 'N' WHERE CDROMANEIO = :P", {{"P", CdRomaneio}});
  Conexao.execute("DELETE FROM ROMANEIO WHERE CDROMANEIO = :P", {{"P", CdRomaneio}});
  scope.commit();
}

// DISTINCT is needed because a bill may have several receivables for one order; without it the
// order's commission would be written more than once. The link exists only in NOTA, so a caller
// that deletes those rows must read this list first.
std::vector<int> PedidosDaFatura(plat::Connection& Conexao, int CdFatura) {
  std::vector<int> r;
  for (const plat::Record& n : Conexao.query(
           "SELECT DISTINCT CDPEDIDOVENDA FROM NOTA WHERE CDFATURA = :P AND CDPEDIDOVENDA IS NOT NULL "
           "ORDER BY CDPEDIDOVENDA",
           {{"P", CdFatura}}))
    r.push_back(int(n["CDPEDIDOVENDA"].asInt()));
  return r;
}

namespace {

// The service type of a commission rate: the one with that PORCENTAGEM, else a new one.
int TipoDaComissao(plat::Connection& Conexao, const Decimal& Taxa) {
  // The rate is matched exactly, which works because the caller rounds it to 3 decimals before
  // asking. If several types share the rate, the lowest code is used, so the choice is stable.
  const Value cd = Conexao.scalar("SELECT FIRST 1 CDTIPO FROM TIPO WHERE PORCENTAGEM = :P ORDER BY CDTIPO", {{"P", Taxa}});
  if (!cd.isNull()) return int(cd.asInt());
  const int novo = int(Conexao.scalar("SELECT COALESCE(MAX(CDTIPO), 0) + 1 FROM TIPO").asInt());
  Conexao.execute("INSERT INTO TIPO (CDTIPO, DESCRICAO, PORCENTAGEM, DATA, ATIVO) VALUES (:C, :D, :P, CURRENT_DATE, 'S')",
                  {{"C", novo},
                   {"D", QStringLiteral("COMISSÇAO DE %1%").arg(QString::fromStdString(Taxa.toBr(2, false)))},
                   {"P", Taxa}});
  return novo;
}

// The rates serve two separate sums. With lines of 200 at 5% and 100 at 2%, the plain average (5 +
// 2) / 2 = 3.5 only chooses the service type, while the commission is (200 x 5 + 100 x 2) / 100 =
// 12.00. Taking 3.5% of 300 would give 10.50, so the amount must not be worked out from the
// average.
void GravaComissaoPedido(plat::Connection& Conexao, int CdPedido, int CdFatura) {
  const std::optional<plat::Record> pedido = Conexao.queryOne(
      "SELECT DATA, VALORCDESC, CDFUNC FROM PEDIDOVENDA WHERE CDPEDIDOVENDA = :P", {{"P", CdPedido}});
  if (!pedido) return;
  Decimal somaTaxas, valorComissao;
  int linhas = 0;
  for (const plat::Record& l : Conexao.query(
           "SELECT COMISSAOPROD, VALORCDESC FROM ITENSPEDIDOVENDA WHERE CDPEDIDOVENDA = :P", {{"P", CdPedido}})) {
    const Decimal taxa = l["COMISSAOPROD"].asDecimal();
    somaTaxas += taxa;
    valorComissao += taxa * l["VALORCDESC"].asDecimal();
    ++linhas;
  }
  // Also keeps the average below from dividing by zero.
  if (linhas == 0) return;
  const Decimal media = somaTaxas.divide(linhas, 3, Rounding::HalfAwayFromZero);
  // An order without a positive average rate writes neither a base row nor a service type.
  if (media.sign() <= 0) return;
  const Decimal comissao = valorComissao.divide(100, 2, Rounding::HalfAwayFromZero);
  TServicoEfetuado s;
  s.DTSERVICO = (*pedido)["DATA"].asDate();
  s.DESCRICAO = QStringLiteral("VENDA PEDIDO Nº %1").arg(CdPedido);
  s.NUMORDEMSERVICO = CdPedido;
  s.CDPEDIDOVENDA = CdPedido;
  s.CDTIPO = TipoDaComissao(Conexao, media);
  s.QUANTIDADE = Decimal(1);
  s.VALSERVICO = (*pedido)["VALORCDESC"].asDecimal();
  s.VALORSERVICOFUNC = s.VALSERVICO;
  s.VALCOMISSAO = comissao;
  // This mark is how the removal finds the row again; without it the commission would stay after
  // the bill is unmarked or reversed.
  s.CDFATURA_ENTREGA = CdFatura;
  const int base = GravaServicosEfetuados(Conexao, s);
  std::vector<int> funcionarios;
  // An order without a salesman still gets its base row, with an empty list of employees for the
  // share.
  if (!(*pedido)["CDFUNC"].isNull()) funcionarios.push_back(int((*pedido)["CDFUNC"].asInt()));
  GravaComissaoServico(Conexao, base, funcionarios, comissao);
}

}  // namespace

// Any mark other than 'S' removes. Writing does not look for commissions already there, so a
// caller must make sure the bill is not delivered yet, as MarcaEntregue does.
void LancaComissaoEntrega(plat::Connection& Conexao, QChar Marca, int CdFatura) {
  plat::TransactionScope scope(Conexao);
  if (Marca == QLatin1Char('S')) {
    for (int pedido : PedidosDaFatura(Conexao, CdFatura)) GravaComissaoPedido(Conexao, pedido, CdFatura);
  } else {
    // Counted before the delete, because one paid share is enough to keep all the commissions of
    // the bill.
    const Value pagas = Conexao.scalar(
        "SELECT COUNT(*) FROM COMISSAOSERVICOEFETUADO C JOIN SERVICOSEFETUADOS S ON S.CDSERVICOEFETUADO = "
        "C.CDSERVICOEFETUADO WHERE S.CDFATURA_ENTREGA = :P AND C.PAGO = 'S'",
        {{"P", CdFatura}});
    if (pagas.asInt() > 0) {
      scope.rollback();
      throw ERomaneio(MensagemComissaoPagaApagar);
    }
    Conexao.execute("DELETE FROM SERVICOSEFETUADOS WHERE CDFATURA_ENTREGA = :P", {{"P", CdFatura}});
  }
  scope.commit();
}

namespace {

// Runs the unit; when it waited on a bill another workstation held and that one stored its change,
// the unit (undone by the conflict) runs again on the new state. Inside a caller's unit it just
// joins it.
template <class F>
void UnidadeNaFatura(plat::Connection& Conexao, F&& Trabalho) {
  // A conflict here would undo the caller's earlier work too, and repeating only this part could
  // not bring it back, so inside an open unit the work runs once and the error goes up.
  if (Conexao.inTransaction()) {
    plat::TransactionScope scope(Conexao);
    Trabalho();
    scope.commit();
    return;
  }
  // The work may run more than once, so it must read its data afresh each time and keep no result
  // from an earlier run.
  plat::retryOnUpdateConflict(Conexao, 3, [&](plat::Connection&) { Trabalho(); });
}

}  // namespace

void MarcaEntregue(plat::Connection& Conexao, QChar Marca, int CdFatura) {
  UnidadeNaFatura(Conexao, [&] {
    // The lock is taken before the mark is read, so the answer cannot change until the unit ends;
    // two workstations could otherwise both see 'N' and both write commissions.
    const std::optional<plat::Record> f = Conexao.queryOne(
        "SELECT ENTREGUE_ROMANEIO FROM FATURA WHERE CDFATURA = :P WITH LOCK", {{"P", CdFatura}});
    if (!f) return;
    const bool entregue = (*f)["ENTREGUE_ROMANEIO"].asString() == QLatin1String("S");
    const bool marcar = Marca == QLatin1Char('S');
    // Without this return a second marking would write the commissions again. Unmarking has no
    // such shortcut, since removing commissions that are not there changes nothing.
    if (marcar && entregue) return;
    // Goes before the mark is changed, because a paid commission refuses by throwing and the bill
    // must then stay delivered.
    LancaComissaoEntrega(Conexao, Marca, CdFatura);
    Conexao.execute("UPDATE FATURA SET ENTREGUE_ROMANEIO = :M WHERE CDFATURA = :P",
                    {{"M", QString(marcar ? QLatin1Char('S') : QLatin1Char('N'))}, {"P", CdFatura}});
  });
}

// A duplicate counts as paid as soon as part of it is: with VALOR 100 and FALTA 40, the message
// reports 60 paid. A null FALTA is taken as 0, that is, paid in full. Only the first such
// duplicate by key is shown, so the user may meet the next one after settling this one.
QString AvisoDuplicatasPagas(plat::Connection& Conexao, int CdFatura) {
  const std::optional<plat::Record> d = Conexao.queryOne(
      "SELECT FIRST 1 NUMDUPLICATA, VALOR, FALTA, DTVENCIMENTO FROM DUPLICATADAFATURA WHERE CDFATURA = :P "
      "AND VALOR > COALESCE(FALTA, 0) ORDER BY CDDUPLICATADAFATURA",
      {{"P", CdFatura}});
  if (!d) return {};
  const Decimal valor = (*d)["VALOR"].asDecimal();
  const Decimal pago = valor - (*d)["FALTA"].asDecimal();
  return QStringLiteral("Exsitem Duplicatas pagas desta Fatura!\n\nDuplicata: \n    Numero: %1\n    Valor: %2\n"
                        "    Vencimento: %3\n    Valor Pago: R$ %4\n\n\nPor favor estorne o pagamento antes de "
                        "estornar a fatura!")
      .arg((*d)["NUMDUPLICATA"].asString(), FormataValor(valor, 2).trimmed(),
           (*d)["DTVENCIMENTO"].asDate().toString(QStringLiteral("dd/MM/yyyy")), FormataValor(pago, 2).trimmed());
}

// The customer's name is cut to 16 characters. It goes in together with the value in one arg call,
// so a percent sign followed by a digit in the name is not taken for a placeholder.
QString LinhaObsFaturaEstornada(int Numero, const Decimal& Valor, const QString& Cliente) {
  return QStringLiteral("\n\nFatura Estornada Nº [ %1 ]    Valor: [%2 ]    Cliente: [%3 ]\n")
      .arg(Numero)
      .arg(FormataValor(Valor, 2).trimmed(), Cliente.left(16));
}

namespace {

// The reversal's database steps, inside the unit.
void EstornaFaturaNaUnidade(plat::Connection& Conexao, int CdRomaneio, int CdFatura,
                            const std::function<void()>& AposEstoque,
                            const std::function<void(const QString&)>& Etapa) {
  // Lets the steps below announce themselves without testing each time whether the caller gave a
  // callback.
  auto etapa = [&](const char* Texto) {
    if (Etapa) Etapa(QString::fromUtf8(Texto));
  };
  if (!Conexao.queryOne("SELECT CDFATURA FROM FATURA WHERE CDFATURA = :P WITH LOCK", {{"P", CdFatura}})) return;
  // What another workstation stored while this one waited counts: a duplicate paid meanwhile
  // refuses the reversal.
  const QString aviso = AvisoDuplicatasPagas(Conexao, CdFatura);
  if (!aviso.isEmpty()) throw ERomaneio(aviso);
  // The bill's data is kept in memory because its value and customer are needed for the manifest's
  // notes and for the customer's balance. The LEFT JOIN lets a bill without a registered customer
  // be reversed as well.
  const std::optional<plat::Record> fatura = Conexao.queryOne(
      "SELECT F.NUMERO, F.VALOR, F.CDCLIENTE, C.NOME FROM FATURA F LEFT JOIN CLIENTE C ON C.CDCLIENTE = F.CDCLIENTE "
      "WHERE F.CDFATURA = :P",
      {{"P", CdFatura}});
  // Placed before the first write of the reversal, so a paid commission refuses while there is
  // still nothing to undo.
  LancaComissaoEntrega(Conexao, QLatin1Char('N'), CdFatura);
  const Decimal valor = (*fatura)["VALOR"].asDecimal();
  const QString obs = Conexao.scalar("SELECT OBS FROM ROMANEIO WHERE CDROMANEIO = :P", {{"P", CdRomaneio}}).asString();
  Conexao.execute(
      "UPDATE ROMANEIO SET OBS = :O WHERE CDROMANEIO = :P",
      {{"O", obs + LinhaObsFaturaEstornada(int((*fatura)["NUMERO"].asInt()), valor, (*fatura)["NOME"].asString())},
       {"P", CdRomaneio}});
  std::vector<TFaturaEscolha> lista = FaturasDoRomaneio(Conexao, CdRomaneio);
  for (TFaturaEscolha& f : lista)
    if (f.CdFatura == CdFatura) f.Marcada = false;
  // An empty list would make the save refuse with its message about choosing a bill, and the
  // reversal would fail; this happens when the manifest holds no bills. When the reversed bill is
  // on it, the save frees that bill and rebuilds the lines from the others.
  if (!lista.empty()) GravaEscolhaFaturas(Conexao, CdRomaneio, lista);
  etapa("Apagando Duplic....");
  Conexao.execute("DELETE FROM DUPLICATADAFATURA WHERE CDFATURA = :P", {{"P", CdFatura}});

  etapa("Apagando Pedido...");
  // Must be read before the NOTA rows are deleted below, as they are the only link from the bill
  // to its orders. The same list then serves both loops.
  const std::vector<int> pedidos = PedidosDaFatura(Conexao, CdFatura);
  for (int pedido : pedidos) {
    const std::optional<plat::Record> p = Conexao.queryOne(
        "SELECT VELHO, CDRECEBIMENTO FROM PEDIDOVENDA WHERE CDPEDIDOVENDA = :P", {{"P", pedido}});
    if (!p) continue;
    const bool medio = (*p)["VELHO"].asString() == QLatin1String("O");
    TContextoMovimentacao ctx;
    ctx.Tipo = QStringLiteral("ESTORNO PED");
    ctx.NumDocumento = QString::number(pedido);
    // Lines without a product have no stock to give back and are left out. The quantities are read
    // from the order's lines, so this loop has to finish before those lines are deleted.
    for (const plat::Record& l : Conexao.query(
             "SELECT CDPRODUTO, CDPRODUTOGRADE, QUANTIDADE FROM ITENSPEDIDOVENDA WHERE CDPEDIDOVENDA = :P "
             "AND CDPRODUTO IS NOT NULL ORDER BY CDITEMPEDIDOVENDA",
             {{"P", pedido}}))
      MovimentaEstoque(Conexao, int(l["CDPRODUTO"].asInt()), int(l["CDPRODUTOGRADE"].asInt()),
                       l["QUANTIDADE"].asDecimal(), medio, ctx);
  }
  // At this point the stock is back but the orders, their lines and the receivables still exist,
  // so the callback can still read them.
  if (AposEstoque) AposEstoque();
  Conexao.execute("DELETE FROM NOTA WHERE CDFATURA = :P", {{"P", CdFatura}});
  for (int pedido : pedidos) {
    // Read before the order is deleted, since the receipt is reached only through this column.
    const Value recebimento =
        Conexao.scalar("SELECT CDRECEBIMENTO FROM PEDIDOVENDA WHERE CDPEDIDOVENDA = :P", {{"P", pedido}});
    // Removes the receivables tied to the order itself, in addition to those already deleted
    // through the bill.
    Conexao.execute("DELETE FROM NOTA WHERE CDPEDIDOVENDA = :P", {{"P", pedido}});
    // Card instalments are found through their card payment, so they go first; once the payments
    // were deleted, the subquery would find nothing and the instalments would remain.
    Conexao.execute("DELETE FROM PARCELASCARTAO WHERE CDPAGAMENTOACARTAO IN (SELECT CDPAGAMENTOACARTAO FROM "
                    "PAGAMENTOSACARTAO WHERE CDPEDIDOVENDA = :P)", {{"P", pedido}});
    Conexao.execute("DELETE FROM PAGAMENTOSACARTAO WHERE CDPEDIDOVENDA = :P", {{"P", pedido}});
    if (!recebimento.isNull()) {
      const plat::Params r{{"R", recebimento}};
      Conexao.execute("DELETE FROM ITENSRECEBIMENTO WHERE CDRECEBIMENTO = :R", r);
      Conexao.execute("DELETE FROM DINHEIRO WHERE CDRECEBIMENTO = :R", r);
      Conexao.execute("DELETE FROM CHEQUE WHERE CDRECEBIMENTO = :R", r);
      // Repeated by receipt, because a card payment may carry the receipt's code without the
      // order's.
      Conexao.execute("DELETE FROM PARCELASCARTAO WHERE CDPAGAMENTOACARTAO IN (SELECT CDPAGAMENTOACARTAO FROM "
                      "PAGAMENTOSACARTAO WHERE CDRECEBIMENTO = :R)", r);
      Conexao.execute("DELETE FROM PAGAMENTOSACARTAO WHERE CDRECEBIMENTO = :R", r);
      Conexao.execute("DELETE FROM RECEBIMENTO WHERE CDRECEBIMENTO = :R", r);
    }
    Conexao.execute("DELETE FROM ITENSPVNAOCAD WHERE CDPEDIDOVENDA = :P", {{"P", pedido}});
    Conexao.execute("DELETE FROM ITENSPEDIDOVENDA WHERE CDPEDIDOVENDA = :P", {{"P", pedido}});
    Conexao.execute("DELETE FROM PEDIDOVENDA WHERE CDPEDIDOVENDA = :P", {{"P", pedido}});
  }
  etapa("Aguarde...");
  // A null balance counts as 0, so a bill of 50 leaves it at -50. For a bill without a customer
  // the WHERE matches no row.
  Conexao.execute("UPDATE CLIENTE SET VALORFATURADO = COALESCE(VALORFATURADO, 0) - :V WHERE CDCLIENTE = :C",
                  {{"V", valor}, {"C", (*fatura)["CDCLIENTE"]}});
  // Deleted last, after the rows that refer to it, and its lock holds off other workstations until
  // the unit ends.
  Conexao.execute("DELETE FROM FATURA WHERE CDFATURA = :P", {{"P", CdFatura}});
}

}  // namespace

// The paid-duplicate check is made twice: here, to refuse before the invoice is cancelled, and
// again under the lock, to catch a payment stored in between.
void EstornaFatura(plat::Connection& Conexao, int CdRomaneio, int CdFatura, const std::function<bool()>& CancelaNota,
                   const std::function<void()>& AposEstoque, const std::function<void(const QString&)>& Etapa) {
  const QString aviso = AvisoDuplicatasPagas(Conexao, CdFatura);
  if (!aviso.isEmpty()) throw ERomaneio(aviso);
  // A bill already gone ends here, before CancelaNota is called for something that no longer
  // exists.
  if (Conexao.scalar("SELECT 1 FROM FATURA WHERE CDFATURA = :P", {{"P", CdFatura}}).isNull()) return;
  // The invoice is cancelled first, on its own: it cannot be undone with the unit below. A retry
  // after a failure of the unit finds it cancelled and goes on.
  if (CancelaNota && !CancelaNota()) return;
  // CancelaNota stays outside this call, so a repeated unit does not cancel again. AposEstoque and
  // Etapa are inside it and may be called more than once, so AposEstoque should limit itself to
  // work that the unit can undo.
  UnidadeNaFatura(Conexao, [&] { EstornaFaturaNaUnidade(Conexao, CdRomaneio, CdFatura, AposEstoque, Etapa); });
}
