/*
 * Carries a stock count from its creation to the correction of the products' stock. Lines are
 * listed through fixed SQL conditions and receive counted quantities; CorrigeInventario then locks
 * the count, reads the chosen lines and hands them to TCorrecaoInventario, which moves stock to
 * the figure accepted by ContagemCertaDaLinha. The CORRIGIDO flag ties the steps together: a line
 * marked 'S' is skipped by later corrections and leaves the lists of pending lines. TSomaDocumento
 * supplies the quantities sold or bought, giving zero for documents whose tables do not exist in
 * the database.
 */
#include "norvane/customers_products/U_Inventario.h"

#include <array>
#include <unordered_set>

#include "norvane/customers_products/U_EstoqueProduto.h"
#include "norvane/purchasing/U_CadastrosCompras.h"
#include "platform/db/Connection.h"
#include "platform/db/Statement.h"
#include "platform/db/Transaction.h"
#include "platform/sys/Clock.h"

using plat::Decimal;
using plat::Rounding;

const QString TipoInventarioContagemFisica = QStringLiteral("Contagem Fisica");
const QString TipoInventarioLivroFiscal = QStringLiteral("Livro Fiscal");

// Needs ITENSINVENTARIO under the alias I. A NULL flag means not corrected, hence the first arm.
// ListasInventario repeats this text in its NC macro, so a change to one has to be made in the
// other.
const char* const CondicaoInventarioNaoCorrigidos = "(I.CORRIGIDO IS NULL OR I.CORRIGIDO <> 'S')";

namespace {

// Keeps NULL apart from zero: a line not yet counted is different from a line counted as 0, and
// the choice of the accepted count depends on that.
std::optional<Decimal> Quantia(const plat::Value& v) {
  if (v.isNull()) return std::nullopt;
  return v.asDecimal();
}

// The reverse of Quantia: an empty optional is written back as NULL, not as zero.
plat::Value ValorDe(const std::optional<Decimal>& d) { return d ? plat::Value(*d) : plat::Value(); }

plat::Value TextoOuNulo(const QString& t) { return t.isEmpty() ? plat::Value() : plat::Value(t); }

// How many times a correction that met another workstation's correction of the same count is run
// again (each attempt first waits for the other to end).
constexpr int kTentativasCorrecao = 5;

}  // namespace

// Without an ORDER BY the row taken would be arbitrary if a date had several counts;
// CriaInventario removes the date's earlier count before it stores a new one.
std::optional<int> InventarioDaData(plat::Connection& Conexao, const QDate& Data) {
  const plat::Value v =
      Conexao.scalar("SELECT FIRST 1 CDINVENTARIO FROM INVENTARIO WHERE DATA = :PDATA", {{"PDATA", Data}});
  if (v.isNull()) return std::nullopt;
  return int(v.asInt());
}

// Replaces whatever count the date already had, along with what was recorded in that INVENTARIO
// row. The delete and the new count share one transaction with the commit at the end, so the old
// one is not given up until the new one is complete.
int CriaInventario(plat::Connection& Conexao, const QDate& Data, const QString& Tipo) {
  plat::TransactionScope unidade(Conexao);
  Conexao.execute("DELETE FROM INVENTARIO WHERE DATA = :PDATA", {{"PDATA", Data}});
  // The key is fetched before the insert because three later steps use it: the INSERT, the
  // procedure and the return value.
  const int chave = int(Conexao.execute("EXECUTE PROCEDURE SP_GEN_INVENTARIO_ID").outputs["ID"].asInt());
  Conexao.execute(
      "INSERT INTO INVENTARIO (CDINVENTARIO, DATA, HORA, DATAGERACAO, GEROUSINTEGRA, TIPO) "
      "VALUES (:PCDINVENTARIO, :PDATA, :PHORA, :PDATAGERACAO, 'N', :PTIPO)",
      {{"PCDINVENTARIO", chave},
       {"PDATA", Data},
       {"PHORA", plat::Clock::Time()},
       {"PDATAGERACAO", plat::Clock::Date()},
       {"PTIPO", Tipo}});
  // The procedure receives nothing but the key, so the INVENTARIO row has to be stored before it
  // is called.
  Conexao.execute("EXECUTE PROCEDURE INSERE_INVENTARIO (:PCDINVENTARIO)", {{"PCDINVENTARIO", chave}});
  unidade.commit();
  return chave;
}

// The division is on integers and comes before the multiplication by 3: 25 products give 50 + 2 *
// 3 = 56, and 9 products give 18 + 0 = 18.
int MaximoProgressoInventario(int NumProdutos) { return NumProdutos * 2 + NumProdutos / 10 * 3; }

// Each entry holds a menu text, a title and a condition for SqlItensInventario, written on the
// alias I. Comparisons with a NULL column are not true in SQL, so the lists comparing the second
// count leave out lines that have none, and the one on CONTAGEMCERTA leaves out lines without an
// accepted count. The list is built once and returned by reference.
const std::vector<TListaInventario>& ListasInventario() {
#define NC "(I.CORRIGIDO IS NULL OR I.CORRIGIDO <> 'S')"
  static const std::vector<TListaInventario> listas = {
      {"Listar Itens Contados Certos e Ainda Não Corrigidos", "ITENS CONTADOS CERTOS E AINDA NÃO CORRIGIDOS",
       NC " AND I.PRIMEIRACONTAGEM IS NOT NULL AND I.PRIMEIRACONTAGEM = I.ESTOQUEPREVISTO", false, false},
      {"Listar Todos os Itens Contados e Ainda Não Corrigidos", "TODOS OS ITENS CONTADOS E AINDA NÃO CORRIGIDOS",
       NC " AND I.PRIMEIRACONTAGEM IS NOT NULL", false, false},
      {"Listar Todos os Itens Não Contados", "TODOS OS ITENS NÃO CONTADOS", NC " AND I.PRIMEIRACONTAGEM IS NULL",
       false, false},
      {"Listar Todos os Itens Não Contados com Estoque > 0", "TODOS OS ITENS NÃO CONTADOS COM ESTOQUE > 0",
       NC " AND I.PRIMEIRACONTAGEM IS NULL AND I.ESTOQUEPREVISTO > 0", false, false},
      {"Listar 1ª Contagem Diferente do Estoque Disponível", "ITENS COM 1ª CONTAGEM DIFERENTE DO ESTOQUE DISPONÍVEL",
       NC " AND I.PRIMEIRACONTAGEM IS NOT NULL AND I.PRIMEIRACONTAGEM <> I.ESTOQUEPREVISTO", false, false},
      {"Listar 1ª e 2ª Contagens Iguais e Diferentes do Estoque Disponível",
       "ITENS COM 1ª E 2ª CONTAGENS IGUAIS E DIFERENTE DO ESTOQUE DISPONÍVEL",
       NC " AND I.PRIMEIRACONTAGEM IS NOT NULL AND I.PRIMEIRACONTAGEM = I.SEGUNDACONTAGEM"
          " AND I.PRIMEIRACONTAGEM <> I.ESTOQUEPREVISTO",
       false, false},
      {"Listar 1ª Contagem, 2ª Contagem e Estoque Disponível Diferentes",
       "ITENS COM 1ª CONTAGEM, 2ª CONTAGEM E ESTOQUE DISPONÍVEL DIFERENTES",
       NC " AND I.PRIMEIRACONTAGEM IS NOT NULL AND I.PRIMEIRACONTAGEM <> I.SEGUNDACONTAGEM"
          " AND I.PRIMEIRACONTAGEM <> I.ESTOQUEPREVISTO AND I.SEGUNDACONTAGEM <> I.ESTOQUEPREVISTO",
       false, false},
      {"Listar Itens Estoque Disponivel Diferente da Contagem Certa",
       "ITENS COM ESTOQUE DISPONIVEL DIFERENTE DE CONTAGEM CERTA", "I.ESTOQUEPREVISTO <> I.CONTAGEMCERTA", false,
       false},
      {"Listar Tudo", "TODOS OS ITENS", "1 = 1", true, false},
      {"Listar Itens Corrigidos", "ITENS CORRIGIDOS", "I.CORRIGIDO = 'S'", false, false},
      {"Listar Itens Não Corrigidos", "ITENS NÃO CORRIGIDOS", NC, false, false},
      {"Listar Estoque Fiscal Para Livro de Balanço", "ESTOQUE FISCAL PARA LIVRO DE BALANÇO", "I.ESTOQUE > 0", false,
       true},
      {"Listar Produtos com preço de custo Zerado", "ESTOQUE PRODUTOS COM CUSTO ZERADO",
       "I.ESTOQUE > 0 AND I.PRECOCUSTO = 0", false, false},
  };
#undef NC
  return listas;
}

// Condicao and Ordem become part of the SQL text and are not parameters, so both must be valid
// SQL. The brackets around %1 matter: a condition with an OR at its top level would otherwise
// escape the CDINVENTARIO filter and bring in lines of other counts. :PCDINVENTARIO is left for
// the caller to bind.
QString SqlItensInventario(const QString& Condicao, const QString& Ordem) {
  return QStringLiteral("SELECT I.* FROM ITENSINVENTARIO I WHERE I.CDINVENTARIO = :PCDINVENTARIO AND (%1) ORDER BY %2")
      .arg(Condicao, Ordem);
}

// Returns nothing when the text is refused and puts the reason in Erro, which may be null; on
// success Erro is left untouched. Zero is a valid count, meaning that none were found.
std::optional<Decimal> LeQuantidadeContada(const QString& Texto, QString* Erro) {
  auto falha = [Erro](const char* m) -> std::optional<Decimal> {
    if (Erro) *Erro = QString::fromUtf8(m);
    return std::nullopt;
  };
  const QString t = Texto.trimmed();
  if (t.isEmpty()) return falha("A quantidade deve ser preenchida!");
  // A comma selects the Brazilian reading, otherwise the text is read with a decimal point: "12,5"
  // and "12.5" both give 12.5.
  std::optional<Decimal> q = t.contains(QLatin1Char(',')) ? Decimal::parseBr(t.toStdString())
                                                           : Decimal::parse(t.toStdString());
  if (!q) return falha("A quantidade digitada não é um número.");
  if (q->sign() < 0) return falha("A quantidade contada não pode ser negativa.");
  // Rounding here lets the caller hold the same value that is stored: 0.123456785 becomes
  // 0.12345679.
  if (q->scale() > 8) *q = q->rounded(8, Rounding::HalfAwayFromZero);  // the column's 8 decimals
  return q;
}

// The line is found by count and product, not by its own key. Returns false when the count has no
// line for the product, in which case nothing was written.
bool GravaContagemInventario(plat::Connection& Conexao, int CdInventario, int CdProduto, TContagemInventario Contagem,
                             const Decimal& Quantidade, const QString& NumOriginal, const QString& Descricao,
                             const QString& Localizacao) {
  plat::Params p = {{"PCDINVENTARIO", CdInventario}, {"PCDPRODUTO", CdProduto}, {"PQUANTIDADE", Quantidade}};
  const char* sql = nullptr;
  switch (Contagem) {
    case TContagemInventario::EstoqueMedio:
      sql = "UPDATE ITENSINVENTARIO SET ESTOQUEMEDIO = :PQUANTIDADE "
            "WHERE CDINVENTARIO = :PCDINVENTARIO AND CDPRODUTO = :PCDPRODUTO";
      break;
    case TContagemInventario::Primeira:
      // The first count also takes a fresh copy of the product's ESTOQUEPREVISTO, so that the
      // count is compared with the stock of the moment it was entered. The second count below
      // leaves that copy alone, and both counts are therefore judged against the same figure.
      sql = "UPDATE ITENSINVENTARIO SET PRIMEIRACONTAGEM = :PQUANTIDADE, "
            "ESTOQUEPREVISTO = (SELECT P.ESTOQUEPREVISTO FROM PRODUTO P WHERE P.CDPRODUTO = :PCDPRODUTO), "
            "NUMORIGINAL = :PNUMORIGINAL, DESCRICAO = :PDESCRICAO, LOCALIZACAO = :PLOCALIZACAO, "
            "DATADIGITACAO = :PHOJE WHERE CDINVENTARIO = :PCDINVENTARIO AND CDPRODUTO = :PCDPRODUTO";
      break;
    case TContagemInventario::Segunda:
      sql = "UPDATE ITENSINVENTARIO SET SEGUNDACONTAGEM = :PQUANTIDADE, "
            "NUMORIGINAL = :PNUMORIGINAL, DESCRICAO = :PDESCRICAO, LOCALIZACAO = :PLOCALIZACAO, "
            "DATADIGITACAO = :PHOJE WHERE CDINVENTARIO = :PCDINVENTARIO AND CDPRODUTO = :PCDPRODUTO";
      break;
  }
  // The EstoqueMedio statement does not contain these four parameters, so they are added just for
  // the two counts.
  if (Contagem != TContagemInventario::EstoqueMedio) {
    p.push_back({"PNUMORIGINAL", TextoOuNulo(NumOriginal)});
    p.push_back({"PDESCRICAO", TextoOuNulo(Descricao)});
    p.push_back({"PLOCALIZACAO", TextoOuNulo(Localizacao)});
    p.push_back({"PHOJE", plat::Clock::Date()});
  }
  return Conexao.execute(sql, p).rowsAffected > 0;
}

// Later rules override earlier ones, starting from the accepted count already stored. With an
// expected stock of 10: counts 10 and 12 give 10, counts 8 and 10 give 10, and counts 8 and 8 give
// 8, since two equal counts outweigh the expected stock. Counts 8 and 9 settle nothing, so
// CertaAtual is returned, possibly empty.
std::optional<Decimal> ContagemCertaDaLinha(const std::optional<Decimal>& EstoquePrevisto,
                                            const std::optional<Decimal>& Primeira,
                                            const std::optional<Decimal>& Segunda,
                                            const std::optional<Decimal>& CertaAtual) {
  std::optional<Decimal> certa = CertaAtual;
  // An empty value is neither equal to nor different from anything, so a missing count or a
  // missing expected stock cannot trigger a rule.
  auto igual = [](const std::optional<Decimal>& a, const std::optional<Decimal>& b) { return a && b && *a == *b; };
  auto diferente = [](const std::optional<Decimal>& a, const std::optional<Decimal>& b) { return a && b && *a != *b; };
  if (igual(Primeira, EstoquePrevisto)) certa = Primeira;
  if (igual(Segunda, EstoquePrevisto)) certa = Segunda;
  if (igual(Primeira, Segunda) && diferente(Segunda, EstoquePrevisto)) certa = Segunda;
  return certa;
}

namespace {

// Takes orders from the given day on, that day included, whose invoice is not marked as printed in
// either of the two flags. COALESCE makes a NULL flag count as not printed; without it those
// orders would drop out of the sum.
const char* const kVendidoPedidos =
    "SELECT SUM(IT.QUANTIDADE) FROM ITENSPEDIDOVENDA IT JOIN PEDIDOVENDA PV ON PV.CDPEDIDOVENDA = IT.CDPEDIDOVENDA "
    "WHERE IT.CDPRODUTO = :PCDPRODUTO AND PV.DATA >= :PDATA AND COALESCE(PV.JAIMPRESSONOTA, 'N') <> 'S' "
    "AND COALESCE(PV.JAIMPRESSONOTAGRANDE, 'N') <> 'S'";
const char* const kVendidoOrdens =
    "SELECT SUM(IT.QUANTIDADE) FROM ITENSORDEMSERVICO IT JOIN ORDEMSERVICO OS ON OS.CDORDEMSERVICO = IT.CDORDEMSERVICO "
    "WHERE IT.CDPRODUTO = :PCDPRODUTO AND OS.DATA >= :PDATA AND COALESCE(OS.JAIMPRESSONOTA, 'N') <> 'S' "
    "AND COALESCE(OS.JAIMPRESSONOTAGRANDE, 'N') <> 'S'";
// Like kVendidoPedidos but without the invoice flags: goods left the stock whether or not the
// order was invoiced.
const char* const kSaidaPedidos =
    "SELECT SUM(IT.QUANTIDADE) FROM ITENSPEDIDOVENDA IT JOIN PEDIDOVENDA PV ON PV.CDPEDIDOVENDA = IT.CDPEDIDOVENDA "
    "WHERE IT.CDPRODUTO = :PCDPRODUTO AND PV.DATA >= :PDATA";
const char* const kSaidaOrdens =
    "SELECT SUM(IT.QUANTIDADE) FROM ITENSORDEMSERVICO IT JOIN ORDEMSERVICO OS ON OS.CDORDEMSERVICO = IT.CDORDEMSERVICO "
    "WHERE IT.CDPRODUTO = :PCDPRODUTO AND OS.DATA >= :PDATA";
// Purchases are dated by the entry of the note, DTENTRADANOTA, and their quantity column is QUANT,
// unlike QUANTIDADE in the two sales documents.
const char* const kEntradaCompras =
    "SELECT SUM(IT.QUANT) FROM ITENSNOTACOMPRA IT JOIN NOTACOMPRA NC ON NC.CDNOTACOMPRA = IT.CDNOTACOMPRA "
    "WHERE IT.CDPRODUTO = :PCDPRODUTO AND NC.DTENTRADANOTA >= :PDATA";

// The documents a count reads that later parts of the system bring: which of them exist now.
struct TDocumentosPresentes {
  // Each flag requires both the document's table and its items table, because the sums join the
  // two and could not be prepared with either one missing.
  bool Pedidos = false;
  bool Ordens = false;
  bool Compras = false;
  explicit TDocumentosPresentes(plat::Connection& c)
      : Pedidos(TabelaExiste(c, QStringLiteral("PEDIDOVENDA")) && TabelaExiste(c, QStringLiteral("ITENSPEDIDOVENDA"))),
        Ordens(TabelaExiste(c, QStringLiteral("ORDEMSERVICO")) && TabelaExiste(c, QStringLiteral("ITENSORDEMSERVICO"))),
        Compras(TabelaExiste(c, QStringLiteral("NOTACOMPRA")) && TabelaExiste(c, QStringLiteral("ITENSNOTACOMPRA"))) {}
};

// A sum over one of those documents, prepared on first use.
class TSomaDocumento {
 public:
  // Stores the pointer to the SQL, not a copy, so the text must outlive the object; the constants
  // above do.
  TSomaDocumento(plat::Connection& c, bool Presente, const char* Sql) : c_(c), presente_(Presente), sql_(Sql) {}
  // Gives zero without touching the database when the document's tables are absent or the start
  // date is invalid. The statement is prepared after that test, so a query on a missing table is
  // not sent, and it is then reused for the following products.
  Decimal Soma(int CdProduto, const QDate& Desde) {
    if (!presente_ || !Desde.isValid()) return Decimal();
    if (!st_.isValid()) st_ = c_.prepare(sql_);
    st_.set("PCDPRODUTO", CdProduto).set("PDATA", Desde);
    plat::ResultSet rs = st_.open();
    Decimal soma;
    if (rs.next()) soma = rs[0].asDecimal();
    // Closed before returning so that the same statement can be opened again for the next product.
    rs.close();
    return soma;
  }

 private:
  plat::Connection& c_;
  bool presente_;
  const char* sql_;
  plat::Statement st_;
};

}  // namespace

// Checks the tables and prepares its statements anew on each call, which suits a single product. A
// correction of many lines keeps its own TSomaDocumento objects instead.
Decimal VendidoNaoFaturado(plat::Connection& Conexao, int CdProduto, const QDate& Desde) {
  const TDocumentosPresentes docs(Conexao);
  return TSomaDocumento(Conexao, docs.Pedidos, kVendidoPedidos).Soma(CdProduto, Desde) +
         TSomaDocumento(Conexao, docs.Ordens, kVendidoOrdens).Soma(CdProduto, Desde);
}

namespace {

// A line held in memory, so that the result set can be closed before the updates of the same table
// begin. The optional quantities keep a NULL column apart from zero.
struct TLinhaCorrecao {
  int CdItem = 0;
  int CdProduto = 0;
  std::optional<Decimal> EstoquePrevisto, Primeira, Segunda, Certa, EstoqueMedio, PrecoCusto;
  QString NumOriginal, Descricao, Localizacao;
};

// The listed lines of the count not yet corrected, read (in the unit that corrects them) in the
// order of their product codes.
std::vector<TLinhaCorrecao> LinhasACorrigir(plat::Connection& c, int CdInventario, const std::vector<int>& CdItens) {
  // The set makes the lookup for each row cheap and absorbs repeated keys. Keys of another count,
  // or of lines corrected meanwhile, match no row and are silently ignored.
  const std::unordered_set<int> listados(CdItens.begin(), CdItens.end());
  plat::Statement st = c.prepare(
      "SELECT CDITEMINVENTARIO, CDPRODUTO, ESTOQUEPREVISTO, PRIMEIRACONTAGEM, SEGUNDACONTAGEM, CONTAGEMCERTA, "
      "ESTOQUEMEDIO, PRECOCUSTO, NUMORIGINAL, DESCRICAO, LOCALIZACAO FROM ITENSINVENTARIO "
      "WHERE CDINVENTARIO = :PCDINVENTARIO AND (CORRIGIDO IS NULL OR CORRIGIDO <> 'S') "
      "ORDER BY CDPRODUTO, CDITEMINVENTARIO");
  // The order by product code also fixes the order in which PRODUTO rows are locked later. Two
  // corrections sharing products then lock them in the same sequence, instead of each holding a
  // row that the other wants.
  st.set("PCDINVENTARIO", CdInventario);
  std::vector<TLinhaCorrecao> linhas;
  plat::ResultSet rs = st.open();
  while (rs.next()) {
    const int item = int(rs[0].asInt());
    if (!listados.count(item)) continue;
    TLinhaCorrecao l;
    l.CdItem = item;
    l.CdProduto = int(rs[1].asInt());
    l.EstoquePrevisto = Quantia(rs[2]);
    l.Primeira = Quantia(rs[3]);
    l.Segunda = Quantia(rs[4]);
    l.Certa = Quantia(rs[5]);
    l.EstoqueMedio = Quantia(rs[6]);
    l.PrecoCusto = Quantia(rs[7]);
    l.NumOriginal = rs[8].asString();
    l.Descricao = rs[9].asString();
    l.Localizacao = rs[10].asString();
    linhas.push_back(std::move(l));
  }
  rs.close();
  return linhas;
}

// The statements of one correction, prepared once for all its lines.
class TCorrecaoInventario {
 public:
  // Checks the document tables once for the whole correction. The object holds prepared statements
  // of the connection, so CorrigeInventario builds a new one for each attempt.
  TCorrecaoInventario(plat::Connection& c, int CdInventario)
      : c_(c),
        cdInventario_(CdInventario),
        docs_(c),
        pedidos_(c, docs_.Pedidos, kVendidoPedidos),
        ordens_(c, docs_.Ordens, kVendidoOrdens),
        movimento_(c) {
    // Read once, so that all the lines of a correction carry the same date even if it runs past
    // midnight.
    hoje_ = plat::Clock::Date();
    // WITH LOCK holds the product row until the transaction ends, so the stock read here cannot
    // change between the reading and the movement computed from it.
    bloqueio_ = c.prepare(
        "SELECT ESTOQUEPREVISTO, DTESTOQUEINICIAL FROM PRODUTO WHERE CDPRODUTO = :PCDPRODUTO WITH LOCK");
    produto_ = c.prepare(
        "UPDATE PRODUTO SET DESCRICAO = :PDESCRICAO, NUMORIGINAL = :PNUMORIGINAL, LOCALIZACAO = :PLOCALIZACAO, "
        "ESTOQUEINICIAL = :PCONTAGEM, DTESTOQUEINICIAL = :PAMANHA, ESTMEDIO = :PESTMEDIO, PRECOCUSTO = :PPRECOCUSTO "
        "WHERE CDPRODUTO = :PCDPRODUTO");
    // ESTOQUE receives the line's expected stock plus what was sold but not invoiced: 10 expected
    // and 3 sold give 13. An empty expected stock counts as zero.
    linha_ = c.prepare(
        "UPDATE ITENSINVENTARIO SET CONTAGEMCERTA = :PCONTAGEM, CORRIGIDO = 'S', DATACORRECAO = :PHOJE, "
        "ESTOQUE = :PESTOQUE WHERE CDITEMINVENTARIO = :PCDITEM");
  }

  // One line; false when it has no right count (nothing is changed then).
  bool Corrige(const TLinhaCorrecao& l) {
    const std::optional<Decimal> certa = ContagemCertaDaLinha(l.EstoquePrevisto, l.Primeira, l.Segunda, l.Certa);
    // The line keeps its CORRIGIDO flag unchanged, so it stays pending and can be corrected after
    // another count.
    if (!certa) return false;
    // a. the product's stock and initial-stock date, its row locked until the correction ends.
    bloqueio_.set("PCDPRODUTO", l.CdProduto);
    plat::ResultSet rs = bloqueio_.open();
    // A missing product stops the loop of CorrigeInventario through the exception; the lines after
    // it are not tried.
    if (!rs.next())
      throw EMovimentacaoEstoque(QStringLiteral("O produto %1 não está cadastrado: o balanço não foi corrigido.")
                                     .arg(l.CdProduto)
                                     .toStdString());
    const Decimal atual = rs[0].asDecimal();
    // The old initial-stock date must be read before produto_ replaces it with tomorrow's, because
    // the sum of uninvoiced sales starts from it.
    const QDate inicial = rs[1].asDate();
    rs.close();
    // c. a stock that stays as it is leaves its history row here.
    if (atual == *certa) HistoricoDireto(l);
    // d. sold and not yet invoiced since the initial-stock date.
    const Decimal vendido = pedidos_.Soma(l.CdProduto, inicial) + ordens_.Soma(l.CdProduto, inicial);
    // b, e, f. the stock moved to the accepted count under the count's context, then cleared.
    TContextoMovimentacao contexto;
    contexto.Tipo = QStringLiteral("INVENTARIO");
    contexto.CdTabelaOriginada = cdInventario_;
    contexto.CdItemTabelaOriginada = l.CdItem;
    contexto.PrecoComprou = ValorDe(l.PrecoCusto);
    // The movement is a difference, not the count itself: a stock of 10 and an accepted count of 8
    // give -2. It starts from the product's stock read under the lock rather than from the line's
    // ESTOQUEPREVISTO, so the stock ends at the accepted count whatever moved since the line was
    // entered.
    movimento_.Movimenta(l.CdProduto, contexto, TEstoqueMovimentado::Disponivel, *certa - atual);
    // The accepted count becomes the new initial stock, dated tomorrow. The sums take documents
    // from that date on, so today's sales and purchases are not counted again on top of a stock
    // that already reflects them. The line's description, original number, location, average stock
    // and cost replace the product's, and an empty one is stored as NULL.
    produto_.set("PDESCRICAO", TextoOuNulo(l.Descricao))
        .set("PNUMORIGINAL", TextoOuNulo(l.NumOriginal))
        .set("PLOCALIZACAO", TextoOuNulo(l.Localizacao))
        .set("PCONTAGEM", *certa)
        .set("PAMANHA", hoje_.addDays(1))
        .set("PESTMEDIO", ValorDe(l.EstoqueMedio))
        .set("PPRECOCUSTO", ValorDe(l.PrecoCusto))
        .set("PCDPRODUTO", l.CdProduto)
        .execute();
    // g. the line: corrected, with its fiscal stock.
    linha_.set("PCONTAGEM", *certa)
        .set("PHOJE", hoje_)
        .set("PESTOQUE", l.EstoquePrevisto.value_or(Decimal()) + vendido)
        .set("PCDITEM", l.CdItem)
        .execute();
    return true;
  }

 private:
  // Writes the history row itself because a difference of zero moves no stock. History is spread
  // over numbered tables, each with its own generator, and a table name cannot be a parameter, so
  // there is one statement per number.
  void HistoricoDireto(const TLinhaCorrecao& l) {
    const int n = NumeroTabelaHistorico(l.CdProduto);
    // The table number starts at 1 and the array at 0, so NumeroTabelaHistorico must answer from 1
    // to 10 to stay within historico_.
    plat::Statement& st = historico_[n - 1];
    if (!st.isValid())
      st = c_.prepare(QStringLiteral("INSERT INTO HISTORICOPRODUTO%1 (CDHISTORICOPRODUTO, CDPRODUTO, "
                                     "ESTOQUEPREVISTOFICOU, DATA, HORA, TIPO) VALUES (GEN_ID(GEN_HISTORICOPRODUTO%1_ID, 1), "
                                     ":PCDPRODUTO, :PESTOQUE, :PDATA, :PHORA, 'INVENTARIO')")
                          .arg(n)
                          .toStdString());
    st.set("PCDPRODUTO", l.CdProduto)
        .set("PESTOQUE", ValorDe(l.EstoquePrevisto))
        .set("PDATA", hoje_)
        .set("PHORA", plat::Clock::Time())
        .execute();
  }

  plat::Connection& c_;
  int cdInventario_;
  QDate hoje_;
  // Must stay declared before pedidos_ and ordens_: members are constructed in the order of
  // declaration, and both read its flags.
  TDocumentosPresentes docs_;
  TSomaDocumento pedidos_, ordens_;
  TMovimentacaoEstoque movimento_;
  plat::Statement bloqueio_, produto_, linha_;
  // One slot per history table, prepared when a product of that table first needs it.
  std::array<plat::Statement, 10> historico_;
};

}  // namespace

// Returns how many lines were corrected. Progresso, when given, receives the number of lines
// handled, including those without an accepted count: with 5 lines of which 2 have none, it
// reaches 5 and the result is 3. It is called while the rows are still locked, so it should return
// quickly.
int CorrigeInventario(plat::Connection& Conexao, int CdInventario, const std::vector<int>& CdItens,
                      const std::function<void(int)>& Progresso) {
  int corrigidos = 0;
  plat::retryOnUpdateConflict(Conexao, kTentativasCorrecao, [&](plat::Connection& c) {
    // The body may run again after a conflict; without this reset the lines of the abandoned
    // attempt would be added to the result. The progress count also restarts at 1.
    corrigidos = 0;
    // The count's row first: a second workstation correcting the same count waits here.
    c.scalar("SELECT CDINVENTARIO FROM INVENTARIO WHERE CDINVENTARIO = :PCDINVENTARIO WITH LOCK",
             {{"PCDINVENTARIO", CdInventario}});
    // Read after the lock is obtained, so that lines corrected by the workstation that held it are
    // already marked and drop out, instead of being corrected twice.
    const std::vector<TLinhaCorrecao> linhas = LinhasACorrigir(c, CdInventario, CdItens);
    TCorrecaoInventario correcao(c, CdInventario);
    int feitas = 0;
    for (const TLinhaCorrecao& l : linhas) {
      if (correcao.Corrige(l)) ++corrigidos;
      if (Progresso) Progresso(++feitas);
    }
  });
  return corrigidos;
}

// Gives the mark that ExistemProdutosNovos and AdicionaProdutosNovosInventario compare product
// codes against.
int MaiorProdutoDoInventario(plat::Connection& Conexao, int CdInventario) {
  return int(Conexao
                 .scalar("SELECT MAX(CDPRODUTO) FROM ITENSINVENTARIO WHERE CDINVENTARIO = :PCDINVENTARIO",
                         {{"PCDINVENTARIO", CdInventario}})
                 .asInt());
}

// New means a code above the mark: with a mark of 500, product 501 is found, while a product of
// code 300 missing from the count is not. One row is enough to answer.
bool ExistemProdutosNovos(plat::Connection& Conexao, int MaiorCdProduto) {
  return !Conexao
              .scalar("SELECT FIRST 1 CDPRODUTO FROM PRODUTO WHERE CDPRODUTO > :PMAXCDPRODUTO",
                      {{"PMAXCDPRODUTO", MaiorCdProduto}})
              .isNull();
}

void AdicionaProdutosNovosInventario(plat::Connection& Conexao, int CdInventario, int MaiorCdProduto) {
  plat::TransactionScope unidade(Conexao);
  Conexao.execute("EXECUTE PROCEDURE ADICIONA_PRODUTOS_INVENTARIO (:PCDINVENTARIO, :PMAXCDPRODUTO)",
                  {{"PCDINVENTARIO", CdInventario}, {"PMAXCDPRODUTO", MaiorCdProduto}});
  // Runs after the procedure and in the same transaction, so that the stored mark is taken from
  // the lines the count has by then, including those just added.
  Conexao.execute(
      "UPDATE INVENTARIO SET MAIORCDPRODUTO = (SELECT MAX(I.CDPRODUTO) FROM ITENSINVENTARIO I "
      "WHERE I.CDINVENTARIO = :PCDINVENTARIO) WHERE CDINVENTARIO = :PCDINVENTARIO",
      {{"PCDINVENTARIO", CdInventario}});
  unidade.commit();
}

// Besides disabling the products, it marks their lines as corrected, so they leave the pending
// lists and a later correction skips them. No stock is moved and no accepted count is stored. Both
// updates of all the lines go in one transaction.
void DesabilitaProdutosInventario(plat::Connection& Conexao, const std::vector<int>& CdItens) {
  plat::TransactionScope unidade(Conexao);
  plat::Statement produto = Conexao.prepare(
      "UPDATE PRODUTO SET HABILITADO = 'N' WHERE CDPRODUTO = "
      "(SELECT I.CDPRODUTO FROM ITENSINVENTARIO I WHERE I.CDITEMINVENTARIO = :PCDITEM)");
  plat::Statement linha = Conexao.prepare(
      "UPDATE ITENSINVENTARIO SET CORRIGIDO = 'S', DATACORRECAO = :PHOJE WHERE CDITEMINVENTARIO = :PCDITEM");
  const QDate hoje = plat::Clock::Date();
  for (int item : CdItens) {
    produto.set("PCDITEM", item).execute();
    linha.set("PHOJE", hoje).set("PCDITEM", item).execute();
  }
  unidade.commit();
}

void ApagaInventario(plat::Connection& Conexao, int CdInventario) {
  Conexao.execute("DELETE FROM INVENTARIO WHERE CDINVENTARIO = :PCDINVENTARIO", {{"PCDINVENTARIO", CdInventario}});
}

// Rebuilds a product's stock from its initial stock: 10 initial, 5 bought and 3 sold give 12.
// Sales count here whether invoiced or not, unlike in VendidoNaoFaturado. An unknown product
// returns the default result, and without an initial-stock date both movements are zero.
TMovimentacaoInventario MovimentacaoProdutoInventario(plat::Connection& Conexao, int CdProduto) {
  TMovimentacaoInventario m;
  const auto p = Conexao.queryOne("SELECT ESTOQUEINICIAL, DTESTOQUEINICIAL FROM PRODUTO WHERE CDPRODUTO = :PCDPRODUTO",
                                  {{"PCDPRODUTO", CdProduto}});
  if (!p) return m;
  m.EstoqueInicial = (*p)[0].asDecimal();
  const QDate desde = (*p)[1].asDate();
  const TDocumentosPresentes docs(Conexao);
  m.Entrada = TSomaDocumento(Conexao, docs.Compras, kEntradaCompras).Soma(CdProduto, desde);
  m.Saida = TSomaDocumento(Conexao, docs.Pedidos, kSaidaPedidos).Soma(CdProduto, desde) +
            TSomaDocumento(Conexao, docs.Ordens, kSaidaOrdens).Soma(CdProduto, desde);
  m.EstoqueFinal = m.EstoqueInicial + m.Entrada - m.Saida;
  return m;
}

// The second count prevails over the first, and the sign is dropped: a stock of 10 with counts 7
// and 12 gives 2. A line without counts gives 0, the same as a count that matches, so the result
// alone does not tell whether the line was counted.
Decimal DiferencaInventario(const std::optional<Decimal>& EstoquePrevisto, const std::optional<Decimal>& Primeira,
                            const std::optional<Decimal>& Segunda) {
  const Decimal estoque = EstoquePrevisto.value_or(Decimal());
  if (Segunda) return (estoque - *Segunda).abs();
  if (Primeira) return (estoque - *Primeira).abs();
  return Decimal();
}

// Rounds once, after multiplying, so that the cost keeps all its decimals: 3 units at 1.335 make
// 4.005, which becomes 4.01. An empty stock or cost gives zero.
Decimal TotalInventario(const std::optional<Decimal>& Estoque, const std::optional<Decimal>& Custo) {
  return (Estoque.value_or(Decimal()) * Custo.value_or(Decimal())).rounded(2, Rounding::HalfAwayFromZero);
}
