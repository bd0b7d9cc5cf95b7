/*
 * Applies the ticked lines of a purchase invoice to the products' stock and prices, and builds the
 * list's queries and texts. PerguntaConjugados runs first and leaves the approved codes on each
 * line, so the apply itself asks nothing. AtualizaEstoquePrecos then opens a transaction and hands
 * each line to a TAplicacao, which marks it, works out its factor and pools, updates the product,
 * moves the stock and, when prices are updated, passes the new price on to the approved products.
 * The prepared statements live in that TAplicacao and serve every line of one attempt. A retry
 * starts again from the first line with a new one.
 */
#include "norvane/purchasing/UListaComparativa.h"

#include "norvane/core/U_Codificacao.h"
#include "norvane/customers_products/U_EstoqueProduto.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Statement.h"
#include "platform/db/Transaction.h"
#include "platform/ui/Dialogs.h"

using plat::Decimal;

// Null and empty CORRIGIDO count as pending just like 'N'; the 'S' written by
// AtualizaEstoquePrecos is what takes an invoice out of this list. MONTA is a constant 'N' made by
// the query, not a column of NOTACOMPRA.
const char* const Q_NOTAS_LISTA_COMPARATIVA =
    "SELECT N.CDNOTACOMPRA, N.DTEMISSAO, N.NUMNOTA, F.NOME AS FORNECEDOR, C.CFOP, CAST('N' AS CHAR(1)) AS MONTA, "
    "N.CDFORNECEDOR, N.AGRUPAR_PRODUTO, N.CORRIGIDO "
    "FROM NOTACOMPRA N LEFT JOIN FORNECEDOR F ON F.CDFORNECEDOR = N.CDFORNECEDOR "
    "LEFT JOIN CFOP C ON C.CDCFOP = N.CDCFOP "
    "WHERE N.CORRIGIDO = 'N' OR N.CORRIGIDO IS NULL OR N.CORRIGIDO = '' ORDER BY N.DTEMISSAO, N.NUMNOTA";

namespace {

// The fourteen columns of the export first, then the rest of the line.
const char* const kColunasItens =
    "I.NUMORIGINAL, I.CDPRODUTO, I.DESCRICAO, G.DESCRICAO AS GRUPO1, I.LOCALIZACAO, I.PRECOCUSTO_MP, "
    "I.PRECOVENDA_ATUAL, I.PRECOVENDA, I.PRECOVENDA_MP, I.PCUSTO_REAL, I.QUANT, I.PRECOVENDA_NOVO, I.DTENTRADA, "
    "P.DIRETO, I.CDITENSNOTACOMPRA, I.CDNOTACOMPRA, I.PRECOMINIMO_MP, I.LISTA_COMPARATIVA, I.CORRIGIDO, "
    "I.VALORUNITARIO, I.PRECOCUSTO_MP_CRIPT, I.PRECOCUSTOMEDIO_MP, I.VALCOMPRACDESC, I.VALICMSCOMPRA, "
    "I.VALIPICOMPRA, I.VALFRETECOMPRA, I.VALOUTROCOMPRA, I.VALIMPOSTOVENDA, I.HABILITAGRADE, I.UNIDADE, "
    "I.HABILITAAGRUPAMENTO, I.IMOBILIZADO, I.USOECONSUMO "
    "FROM ITENSNOTACOMPRA I LEFT JOIN PRODUTO P ON P.CDPRODUTO = I.CDPRODUTO "
    "LEFT JOIN GRUPON1 G ON G.CDGRUPO1 = P.CDGRUPO1 ";

// The text holds the FROM and the joins as well as the columns and ends in a space, so a query
// only puts SELECT before it and WHERE after it. The left joins keep a line whose product or group
// is not found.
const QString kItens = QString::fromLatin1(kColunasItens);

}  // namespace

QString ConsultaItensListaComparativa() {
  return QStringLiteral("SELECT ") + kItens +
         QStringLiteral("WHERE I.CDNOTACOMPRA = :PCDNOTA AND I.LISTA_COMPARATIVA = 'S' ORDER BY I.CDITENSNOTACOMPRA");
}

// Builds one numbered parameter per invoice: 3 gives "IN (:PCDNOTA1, :PCDNOTA2, :PCDNOTA3)", and
// the caller must set each of them. QuantNotas has to be at least 1, since 0 would leave the IN
// list empty. Ordering by invoice first keeps the lines of one invoice together.
QString ConsultaItensDasNotas(int QuantNotas) {
  QStringList parametros;
  for (int i = 1; i <= QuantNotas; ++i) parametros << QStringLiteral(":PCDNOTA%1").arg(i);
  return QStringLiteral("SELECT ") + kItens + QStringLiteral("WHERE I.CDNOTACOMPRA IN (") +
         parametros.join(QStringLiteral(", ")) +
         QStringLiteral(") AND I.LISTA_COMPARATIVA = 'S' ORDER BY I.CDNOTACOMPRA, I.CDITENSNOTACOMPRA");
}

Decimal FatorAgrupamento(bool HabilitaAgrupamento, const QString& UnidadeLinha, const QString& UnidadeProduto,
                         const Decimal& QuantidadeAgrupamento) {
  // Outer blanks are ignored but case is not: with a grouping quantity of 12, "CX " against "CX"
  // gives 12, while "cx" or "UN" against "CX" gives 1.
  if (!HabilitaAgrupamento || UnidadeLinha.trimmed() != UnidadeProduto.trimmed()) return Decimal(1);
  if (QuantidadeAgrupamento <= Decimal()) return Decimal(1);
  return QuantidadeAgrupamento;
}

// For Q = 10 and CFOP 1102, a plain invoice gives QE 10 and QR 10. With AgruparProduto it gives QR
// 10 alone, or QM 10 alone when ClienteTolverina is also set. QR and QM are never both filled.
TPoolsDaLinha PoolsDaLinha(const QString& Cfop, bool AgruparProduto, bool ClienteTolverina, bool UsoEConsumo,
                           bool SomenteEstoque, const Decimal& Q) {
  const QString cfop = Cfop.trimmed();
  TPoolsDaLinha p;
  // These codes are compared whole, and they hold back only QR and QM: a plain invoice with CFOP
  // 1915 and Q = 10 still yields QE 10.
  const bool semDisponivel = cfop == QLatin1String("1915") || cfop == QLatin1String("2915") ||
                             cfop == QLatin1String("1916") || cfop == QLatin1String("2916");
  if (!semDisponivel) {
    if (AgruparProduto && ClienteTolverina) p.QM = Q;
    else p.QR = Q;
  }
  p.QE = Q;
  if (AgruparProduto || UsoEConsumo) p.QE = Decimal();
  // Matched by ending, so 1556 and 2556 both qualify. When prices are updated too, the same CFOP
  // keeps its QE.
  if (SomenteEstoque && cfop.endsWith(QLatin1String("556"))) p.QE = Decimal();
  return p;
}

// The link is followed one way only: a CONJUGADO row that has this product in CDPRODUTO is not
// found. The inner join drops links whose product is not registered.
std::vector<TConjugado> ConjugadosDoProduto(plat::Connection& Conexao, int CdProduto) {
  std::vector<TConjugado> r;
  for (const plat::Record& l : Conexao.query(
           "SELECT C.CDPRODUTO, P.DESCRICAO, P.NUMORIGINAL FROM CONJUGADO C "
           "JOIN PRODUTO P ON P.CDPRODUTO = C.CDPRODUTO WHERE C.CDPRODUTOCONJUGADO = :PCDPRODUTO ORDER BY C.CDCONJUGADO",
           {{"PCDPRODUTO", CdProduto}}))
    r.push_back({l[0].asInt(), l[1].asString(), l[2].asString()});
  return r;
}

QString PerguntaConjugado(const QString& DescricaoLinha, const TConjugado& c) {
  return QStringLiteral(" O Produto ") + DescricaoLinha + QStringLiteral("\r") + QStringLiteral("\r") +
         QStringLiteral(" Está conjugado com o ") + QStringLiteral("\r\r") +
         QStringLiteral("P R O D U T O          ------>  ") + c.Descricao + QStringLiteral("\r") + QStringLiteral("\r") +
         QStringLiteral("C O D I G O            ------>  ") + QString::number(c.CdProduto) + QStringLiteral("\r") +
         QStringLiteral("\r") + QStringLiteral("Nº  O R I G I N A L    ------>  ") + c.NumOriginal + QStringLiteral("\r") +
         QStringLiteral("\r") + QStringLiteral("   >>>>>>   DESEJA ATUALIZÁ-LO?    <<<<<<<");
}

void PerguntaConjugados(plat::Connection& Conexao, std::vector<TLinhaListaComparativa>& Linhas) {
  for (TLinhaListaComparativa& l : Linhas) {
    // Cleared first, so asking again replaces the earlier answers instead of adding the same
    // product twice.
    l.ConjugadosAprovados.clear();
    for (const TConjugado& c : ConjugadosDoProduto(Conexao, l.CdProduto))
      if (plat::AskYesNo(PerguntaConjugado(l.Descricao, c), plat::DialogKind::Warning))
        l.ConjugadosAprovados.push_back(c.CdProduto);
  }
}

namespace {

// The test on CORRIGIDO and the mark are one statement, so two workstations cannot both take the
// line. IS DISTINCT FROM also lets a null CORRIGIDO through, which a plain <> would reject. No row
// affected means the line was already taken.
const char* const kTomaLinha =
    "UPDATE ITENSNOTACOMPRA SET PRECOVENDA_NOVO = :PPRECOVENDA_NOVO, LISTA_COMPARATIVA = 'N', CORRIGIDO = 'S' "
    "WHERE CDITENSNOTACOMPRA = :PCDITEM AND CDNOTACOMPRA = :PCDNOTA AND CORRIGIDO IS DISTINCT FROM 'S'";

const char* const kAgrupamento =
    "SELECT AGRUPAMENTOUNIDADE, AGRUPAMENTOQUANTIDADE FROM PRODUTO WHERE CDPRODUTO = :PCDPRODUTO";

// The product's new costs and prices; the previous ones shift, each read from the row as it stood
// before this statement.
const char* const kProdutoComPrecos =
    "UPDATE PRODUTO SET QUANTENTRADA = :PQUANTENTRADA, ULTDTENT = :PULTDTENT, NUMORIGINAL = :PNUMORIGINAL, "
    "DESCRICAO = :PDESCRICAO, LOCALIZACAO = :PLOCALIZACAO, "
    "ULTIMOCUSTO1 = ULTIMOCUSTO, ULTIMOCUSTO = PRECOCUSTO, ULTPRECOVENDA1 = ULTPRECOVENDA, ULTPRECOVENDA = PRECOVENDA, "
    "ULTPRECOMINIMO1 = ULTPRECOMINIMO, ULTPRECOMINIMO = PRECOMINIMO, "
    "PRECOCUSTO = :PPRECOCUSTO, PRECOCUSTOFISCAL = :PPRECOCUSTO, PRECOMINIMO = :PPRECOMINIMO, "
    "PRECOVENDA = :PPRECOVENDA, PVENDANOTA = :PPVENDANOTA, PRECOCUSTO_CRIPTOGRAFADO = :PCRIPT, "
    "PRECOCOMPRADO = :PPRECOCOMPRADO, PRECOCUSTOREALNOTA = :PPCUSTOREAL, VALLUCRO = :PVALLUCRO, "
    "LISTA_COMPARATIVA = 'N', CORRIGIDO = 'S', VALICMSCOMPRA = :PVALICMS, VALIPICOMPRA = :PVALIPI, "
    "VALFRETECOMPRA = :PVALFRETE, VALOUTROCOMPRA = :PVALOUTRO, VALIMPOSTOVENDA = :PVALIMPOSTO, "
    "CDFORNECEDOR = :PCDFORNECEDOR, FORNECEDOR = :PFORNECEDOR WHERE CDPRODUTO = :PCDPRODUTO";

// Leaves costs, prices and the ULT... columns alone, so a stock-only entry does not push older
// prices out of the product's history.
const char* const kProdutoSoEstoque =
    "UPDATE PRODUTO SET QUANTENTRADA = :PQUANTENTRADA, ULTDTENT = :PULTDTENT, NUMORIGINAL = :PNUMORIGINAL, "
    "DESCRICAO = :PDESCRICAO, LOCALIZACAO = :PLOCALIZACAO, LISTA_COMPARATIVA = 'N', CORRIGIDO = 'S', "
    "CDFORNECEDOR = :PCDFORNECEDOR, FORNECEDOR = :PFORNECEDOR WHERE CDPRODUTO = :PCDPRODUTO";

// With PRECOVENDA 10 and ULTPRECOVENDA 9, a new price of 12 leaves 12, 10 and 9 in PRECOVENDA,
// ULTPRECOVENDA and ULTPRECOVENDA1. Costs and the minimum price stay as they are.
const char* const kConjugado =
    "UPDATE PRODUTO SET ULTPRECOVENDA1 = ULTPRECOVENDA, ULTPRECOVENDA = PRECOVENDA, PRECOVENDA = :PPRECOVENDA, "
    "PVENDANOTA = :PPVENDANOTA WHERE CDPRODUTO = :PCDPRODUTO";

const char* const kGradesDaLinha =
    "SELECT CDGRADE, QUANTIDADE FROM ITENSNOTACOMPRAGRADE WHERE CDITENSNOTACOMPRA = :PCDITEM ORDER BY "
    "CDITENSNOTACOMPRAGRADE";

const char* const kRestamNaLista =
    "SELECT COUNT(*) FROM ITENSNOTACOMPRA WHERE CDNOTACOMPRA = :PCDNOTA AND LISTA_COMPARATIVA = 'S' "
    "AND CORRIGIDO IS DISTINCT FROM 'S'";

// Ties a movement to the invoice and to the line that caused it. A supplier code of 0 means none,
// and CdFornecedorHist is then left unset.
TContextoMovimentacao Contexto(const QString& Tipo, const TNotaListaComparativa& n, const TLinhaListaComparativa& l) {
  TContextoMovimentacao c;
  c.Tipo = Tipo;
  c.CdTabelaOriginada = n.CdNotaCompra;
  c.CdItemTabelaOriginada = l.CdItensNotaCompra;
  c.NumDocumento = n.NumNota;
  if (n.CdFornecedor != 0) c.CdFornecedorHist = n.CdFornecedor;
  return c;
}

plat::Value Data(const QDate& d) { return d.isValid() ? plat::Value(d) : plat::Value(); }

// The statements of one apply, prepared on first use and run for every line.
class TAplicacao {
 public:
  // The invoice and the options are kept by reference, so both must outlive this object.
  TAplicacao(plat::Connection& c, const TNotaListaComparativa& n, const TOpcoesListaComparativa& o)
      : c_(c), nota_(n), opcoes_(o), estoque_(c) {}

  // False when the line was applied elsewhere meanwhile.
  bool Aplica(const TLinhaListaComparativa& l, Decimal& Q) {
    // Taking the line comes before any other work, so a skipped line changes nothing and leaves Q
    // untouched. An error further on undoes this mark with the rest of the transaction.
    if (Preparada(toma_, kTomaLinha)
            .set("PPRECOVENDA_NOVO", l.PrecoVendaNovo)
            .set("PCDITEM", l.CdItensNotaCompra)
            .set("PCDNOTA", nota_.CdNotaCompra)
            .execute()
            .rowsAffected == 0)
      return false;
    // 1. The grouping factor.
    const auto agrup = Preparada(agrupamento_, kAgrupamento).set("PCDPRODUTO", l.CdProduto).fetchAll();
    if (agrup.empty())
      throw EMovimentacaoEstoque(
          QStringLiteral("O produto %1 (%2) não está cadastrado: a nota não foi aplicada ao estoque.")
              .arg(l.CdProduto)
              .arg(l.Descricao)
              .toStdString());
    const Decimal A = FatorAgrupamento(l.HabilitaAgrupamento, l.Unidade, agrup.front()[0].asString(),
                                       agrup.front()[1].asDecimal());
    // 3 boxes with a factor of 12 make Q = 36. Q is handed back whole for the result, even when
    // PoolsDaLinha sets some pools to zero.
    Q = l.Quant * A;
    // 2-3. The pools.
    const TPoolsDaLinha pools =
        PoolsDaLinha(nota_.Cfop, nota_.AgruparProduto, opcoes_.ClienteTolverina, l.UsoEConsumo, opcoes_.SomenteEstoque, Q);
    // 4-5. The product.
    plat::Statement& produto = opcoes_.SomenteEstoque ? Preparada(soEstoque_, kProdutoSoEstoque)
                                                      : Preparada(comPrecos_, kProdutoComPrecos);
    // QUANTENTRADA receives QE rather than Q, so a line that moves no fiscal stock records 0 here.
    produto.set("PQUANTENTRADA", pools.QE)
        .set("PULTDTENT", Data(l.DtEntrada))
        .set("PNUMORIGINAL", l.NumOriginal)
        .set("PDESCRICAO", l.Descricao)
        .set("PLOCALIZACAO", l.Localizacao)
        .set("PCDFORNECEDOR", nota_.CdFornecedor != 0 ? plat::Value(nota_.CdFornecedor) : plat::Value())
        .set("PFORNECEDOR", nota_.Fornecedor)
        .set("PCDPRODUTO", l.CdProduto);
    // These parameters exist only in kProdutoComPrecos. VALLUCRO is the new price less the cost,
    // so 150 over a cost of 100 stores 50, and a price below cost stores a negative value.
    if (!opcoes_.SomenteEstoque)
      produto.set("PPRECOCUSTO", l.PrecoCustoMp)
          .set("PPRECOMINIMO", l.PrecoMinimoMp)
          .set("PPRECOVENDA", l.PrecoVendaNovo)
          .set("PPVENDANOTA", l.PrecoVenda)
          .set("PCRIPT", CodificaPreco(opcoes_.ChavePrecoCusto, l.PrecoCustoMp))
          .set("PPRECOCOMPRADO", l.ValCompraCDesc)
          .set("PPCUSTOREAL", l.PCustoReal)
          .set("PVALLUCRO", l.PrecoVendaNovo - l.PrecoCustoMp)
          .set("PVALICMS", l.ValIcmsCompra)
          .set("PVALIPI", l.ValIpiCompra)
          .set("PVALFRETE", l.ValFreteCompra)
          .set("PVALOUTRO", l.ValOutroCompra)
          .set("PVALIMPOSTO", l.ValImpostoVenda);
    produto.execute();
    // 6. The size/colour rows of a grid line, by the same factor.
    std::vector<TQuantidadeGrade> grades;
    // Grid quantities are stored in the line's unit and need the same factor as Q: 2 of a size
    // with factor 12 move 24. For a line without a grid the list stays empty.
    if (l.HabilitaGrade)
      for (const plat::Record& g : Preparada(grades_, kGradesDaLinha).set("PCDITEM", l.CdItensNotaCompra).fetchAll())
        grades.push_back({g[0].asInt(), g[1].asDecimal() * A});
    // The stock: stamped 'NF COMPRA', the pools in one statement, the grid rows, cleared.
    estoque_.MovimentaEstoques(l.CdProduto, Contexto(QStringLiteral("NF COMPRA"), nota_, l), {pools.QE, pools.QR, pools.QM},
                               grades);
    // Skipped in stock-only mode, where the line's own product keeps its price as well.
    if (!opcoes_.SomenteEstoque) Conjugados(l);
    return true;
  }

  void Conjugados(const TLinhaListaComparativa& l) {
    for (int cd : l.ConjugadosAprovados) {
      // The stamp goes on before the price update, so that the product already carries the
      // 'CONJUGADO' context when its price changes.
      plat::Statement& carimbo = Preparada(carimbo_, Q_CARIMBA_MOVIMENTACAO_PRODUTO);
      DefineCarimboMovimentacao(carimbo, cd, Contexto(QStringLiteral("CONJUGADO"), nota_, l));
      carimbo.execute();
      Preparada(conjugado_, kConjugado)
          .set("PPRECOVENDA", l.PrecoVendaNovo)
          .set("PPVENDANOTA", l.PrecoVenda)
          .set("PCDPRODUTO", cd)
          .execute();
      // The context goes as with every movement, so that no later change of the product is
      // written to its history under this invoice.
      Preparada(limpa_, Q_LIMPA_CDITEM_PRODUTO).set("PCDPRODUTO", cd).execute();
    }
  }

  // Runs inside the same transaction, so it already sees the lines this attempt has marked.
  bool NaoRestamLinhas() {
    return Preparada(restam_, kRestamNaLista).set("PCDNOTA", nota_.CdNotaCompra).execute().outputs[0].asInt() == 0;
  }

 private:
  // Only validity is checked, not the text, so each member must always be paired with the same
  // SQL.
  plat::Statement& Preparada(plat::Statement& s, const char* sql) {
    if (!s.isValid()) s = c_.prepare(sql);
    return s;
  }
  plat::Connection& c_;
  const TNotaListaComparativa& nota_;
  const TOpcoesListaComparativa& opcoes_;
  TMovimentacaoEstoque estoque_;
  plat::Statement toma_, agrupamento_, comPrecos_, soEstoque_, grades_, carimbo_, conjugado_, limpa_, restam_;
};

constexpr int kTentativas = 5;

}  // namespace

// The default options are enough because Conjugados does not read them. No transaction is opened
// here, and the stock-only choice is not consulted, so the caller must decide both.
void AtualizaConjugados(plat::Connection& Conexao, const TNotaListaComparativa& Nota, const TLinhaListaComparativa& Linha) {
  TOpcoesListaComparativa opcoes;
  TAplicacao(Conexao, Nota, opcoes).Conjugados(Linha);
}

TResultadoListaComparativa AtualizaEstoquePrecos(plat::Connection& Conexao, const TNotaListaComparativa& Nota,
                                                 const std::vector<TLinhaListaComparativa>& Linhas,
                                                 const TOpcoesListaComparativa& Opcoes) {
  for (int tentativa = 1;; ++tentativa) {
    // Declared inside the loop, so counts and names from an undone attempt do not carry over into
    // the next.
    TResultadoListaComparativa r;
    try {
      plat::TransactionScope unidade(Conexao);
      TAplicacao aplicacao(Conexao, Nota, Opcoes);
      for (const TLinhaListaComparativa& l : Linhas) {
        Decimal Q;
        if (aplicacao.Aplica(l, Q)) {
          ++r.Aplicadas;
          r.ItensAplicados.push_back(l.CdItensNotaCompra);
          r.QuantidadesAplicadas.push_back(Q);
        } else {
          r.Puladas << (l.NumOriginal.trimmed().isEmpty() ? l.Descricao
                                                          : l.Descricao + QStringLiteral(" (") + l.NumOriginal + ")");
        }
      }
      // When every line was skipped, the invoice is left alone, even if none remains on its list.
      if (r.Aplicadas > 0 && aplicacao.NaoRestamLinhas()) {
        Conexao.execute("UPDATE NOTACOMPRA SET CORRIGIDO = 'S' WHERE CDNOTACOMPRA = :PCDNOTA",
                        {{"PCDNOTA", Nota.CdNotaCompra}});
        r.NotaCorrigida = true;
      }
      unidade.commit();
      return r;
    } catch (const plat::DbError& e) {
      // Another workstation holds one of the rows: the unit is undone and run again; the lines it
      // applied meanwhile are then skipped.
      if (!e.isUpdateConflict() || tentativa >= kTentativas || Conexao.inTransaction()) throw;
    } catch (const EMovimentacaoEstoque& e) {
      // An unregistered product would fail the same way each time, so it is not retried. It is
      // recognised by its wording, which must stay in step with the message thrown in Aplica. If a
      // transaction is still open here, it belongs to the caller, and only the caller can undo and
      // repeat it.
      if (tentativa >= kTentativas || Conexao.inTransaction() ||
          QString::fromUtf8(e.what()).contains(QStringLiteral("não está cadastrado")))
        throw;
    }
  }
}

QString MensagemLinhasPuladas(const QStringList& Puladas) {
  if (Puladas.isEmpty()) return {};
  return QStringLiteral("Os produtos abaixo já foram atualizados em outra estação e não foram atualizados de novo:\r\r") +
         Puladas.join(QStringLiteral("\r"));
}

QString TituloNotaListaComparativa(const QString& NumNota, const QDate& DtEmissao, const QString& Fornecedor) {
  const QString dez(10, QLatin1Char(' '));
  return QStringLiteral("» Nota Nº ") + NumNota + dez + QStringLiteral("Data: ") +
         (DtEmissao.isValid() ? DtEmissao.toString(QStringLiteral("dd/MM/yyyy")) : QString()) + dez +
         QStringLiteral("Fornecedor: ") + Fornecedor;
}

QString TituloExportacaoListaComparativa(const QDate& Hoje, const QString& NumNota) {
  return QStringLiteral("LISTA COMPARATIVA - ") + Hoje.toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(" Nota Nº ") +
         NumNota;
}

// Writes to PRODUTO alone: the invoice line keeps its own CORRIGIDO and LISTA_COMPARATIVA and can
// still be applied later.
void GravaCorrecaoProduto(plat::Connection& Conexao, int CdProduto, const Decimal& PrecoVenda, bool RetiraDaLista) {
  plat::TransactionScope unidade(Conexao);
  Conexao.execute(
      "UPDATE PRODUTO SET PRECOVENDA = :PPRECOVENDA, CORRIGIDO = 'S', LISTA_COMPARATIVA = :PLISTA "
      "WHERE CDPRODUTO = :PCDPRODUTO",
      {{"PPRECOVENDA", PrecoVenda}, {"PLISTA", RetiraDaLista ? "N" : "S"}, {"PCDPRODUTO", CdProduto}});
  unidade.commit();
}
