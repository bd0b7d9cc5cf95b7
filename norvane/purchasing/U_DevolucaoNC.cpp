/*
 * Saves a return of purchased goods to the supplier. GravaDevolucaoNC passes its gates first, then
 * ExecutaUnidade writes the header, takes each quantity back from its purchase line, moves the
 * stock, stores the items and has GeraNotaFiscalDevolucao make the invoice, all in one
 * transaction. The keys of the return and its lines must be set beforehand, as they are written as
 * given. Failures travel as exceptions: two private types end the save at once, and a write
 * conflict reruns the whole unit. The invoice step shares global mode variables and one invoice
 * unit kept for the session, so runs must not overlap.
 */
#include "norvane/purchasing/U_DevolucaoNC.h"

#include <QDateTime>
#include <algorithm>
#include <memory>
#include <stdexcept>

#include "norvane/core/U_Biblioteca.h"
#include "norvane/core/U_Globais.h"
#include "norvane/core/U_LoginSuperSenha.h"
#include "norvane/core/U_RotinasCadastro.h"
#include "norvane/customers_products/U_EstoqueProduto.h"
#include "norvane/invoicing/UNotaFiscalSaida.h"
#include "norvane/receivables/U_CaixaDiario.h"
#include "norvane/sales/U_Devolucao.h"
#include "norvane/sales/U_UnidadeGravacao.h"
#include "platform/data/ClientDataSet.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Transaction.h"
#include "platform/sys/Clock.h"
#include "platform/ui/Dialogs.h"

using plat::Decimal;
using plat::Value;

// Marks a stock movement as coming from a return; ContextoLinhaDevolucaoNC pairs it with the keys
// of the return and its line.
const QString ContextoDevolucaoNC = QStringLiteral("DEVOLUÇÃO NC");

namespace {

// How many times a unit that met another workstation's rows is run before it gives up.
constexpr int TentativasDevolucaoNC = 3;

const char* const kInsereDevolucao =
    "INSERT INTO DEVOLUCAONC (CDDEVOLUCAONC, DATA, HORA, CDFUNC, TIPO, CDNOTACOMPRA, NUMNOTA, CDFORNECEDOR, "
    "NOMEFORNECEDOR, TIPOESTOQUE, DESCONTO, VALORTOTAL) VALUES (:PCDDEVOLUCAONC, :PDATA, :PHORA, :PCDFUNC, :PTIPO, "
    ":PCDNOTACOMPRA, :PNUMNOTA, :PCDFORNECEDOR, :PNOMEFORNECEDOR, :PTIPOESTOQUE, :PDESCONTO, :PVALORTOTAL)";
const char* const kInsereItem =
    "INSERT INTO ITENSDEVOLUCAONC (CDITEMDEVOLUCAONC, CDDEVOLUCAONC, CDITEMNOTACOMPRA, CDPRODUTO, QUANTIDADE, "
    "QUANTANTERIOR, VALORUNITCDESC, VALORCDESC, MOTIVO) VALUES (:PCDITEM, :PCDDEVOLUCAONC, :PCDITEMNOTA, :PCDPRODUTO, "
    ":PQUANTIDADE, :PQUANTANTERIOR, :PVALORUNIT, :PVALORCDESC, :PMOTIVO)";
// The purchase line takes back only what still fits in what was bought: another workstation may
// have returned part of it since it was picked.
const char* const kDevolveLinhaNota =
    "UPDATE ITENSNOTACOMPRA SET DEVOLVIDOS = COALESCE(DEVOLVIDOS, 0) + :PQUANTIDADE "
    "WHERE CDITENSNOTACOMPRA = :PCDITEM AND COALESCE(DEVOLVIDOS, 0) + :PQUANTIDADE <= QUANT";
// Read only after the guarded update above has changed no row, to tell the user how much can still
// be returned.
const char* const kRestanteLinhaNota =
    "SELECT QUANT - COALESCE(DEVOLVIDOS, 0) FROM ITENSNOTACOMPRA WHERE CDITENSNOTACOMPRA = :PCDITEM";
// The tax situation, IPI and ICMS of the purchase lines, as the return invoice's items take them.
const char* const kImpostosLinhaNota =
    "SELECT S.STRIBUTARIA, I.IPI, I.ICMS FROM ITENSNOTACOMPRA I "
    "LEFT JOIN SITTRIBUTARIA S ON S.CDSITTRIBUTARIA = I.CDSITTRIBUTARIA WHERE I.CDITENSNOTACOMPRA = :PCDITEM";
// The municipality code is looked up by state and by city name regardless of case. FIRST 1 with
// ORDER BY makes the choice repeatable when a name occurs twice; a city not found gives NULL.
const char* const kFornecedor =
    "SELECT F.NOME, F.CPF_CNPJ, F.ENDERECO, F.UF, F.IE_RG, F.BAIRRO, F.CEP, F.CIDADE, F.FONE, F.TIPO, "
    "(SELECT FIRST 1 M.CDMUNIC FROM MUNICIPIO M JOIN ESTADO E ON E.CODUF = M.CODUF "
    " WHERE E.SIGLA = F.UF AND UPPER(M.NOMEMUNICIPIO) = UPPER(F.CIDADE) ORDER BY M.CDMUNIC) AS CDMUNIC "
    "FROM FORNECEDOR F WHERE F.CDFORNECEDOR = :PCDFORNECEDOR";

// A line that another workstation returned first.
struct ELinhaDevolvida : std::runtime_error {
  ELinhaDevolvida(int linha, Decimal restante)
      : std::runtime_error("devolvida"), Linha(linha), Restante(std::move(restante)) {}
  // Position in the return's Linhas, counted from zero, not the position in key order.
  int Linha;
  Decimal Restante;
};
// A step of the invoice unit that showed its own message already.
struct ENotaRecusada : std::runtime_error {
  ENotaRecusada() : std::runtime_error("nota") {}
};

// Zero or a negative number stands for "no key" and is stored as NULL rather than as a key that
// matches no row.
Value OuNulo(int v) { return v > 0 ? Value(v) : Value(); }
QString SoDigitos(const QString& t) {
  QString r;
  for (QChar c : t)
    if (c.isDigit()) r += c;
  return r;
}

// The invoice modes of a window opened by another module, for the invoice unit's work; the coupons
// mode of a menu window comes back afterwards.
class TModosNotaDevolucao {
 public:
  // Four globals are saved but three are set here; PermiteInserirItem is set by
  // GeraNotaFiscalDevolucao before each item and restored with the rest.
  TModosNotaDevolucao() : cupons_(ModoNotaCupons), menu_(ModoNotaDoMenu), editavel_(ModoNotaEditavel), permite_(PermiteInserirItem) {
    ModoNotaCupons = 0;
    ModoNotaDoMenu = 0;
    ModoNotaEditavel = 1;
  }
  // Runs on exceptions too, so a refused invoice does not leave the return's modes behind for
  // other windows.
  ~TModosNotaDevolucao() {
    ModoNotaCupons = cupons_;
    ModoNotaDoMenu = menu_;
    ModoNotaEditavel = editavel_;
    PermiteInserirItem = permite_;
  }

 private:
  int cupons_, menu_, editavel_, permite_;
};

// The invoice unit that makes the return invoices on one connection, kept for the session: the
// reads and the statements of its saves are prepared once and serve every return made on this
// workstation. A connection opened again (another attachment) gets a unit of its own. The unit
// is left to the end of the program rather than freed with the statics.
TNotaFiscalSaida& UnidadeNotaDevolucao(plat::Connection& c) {
  struct TUnidade {
    plat::Connection* Conexao = nullptr;
    // Kept to compare identity only and never dereferenced.
    const void* Anexo = nullptr;
    std::unique_ptr<TNotaFiscalSaida> Nota;
  };
  static auto* u = new TUnidade;
  const void* anexo = c.attachment().get();
  // The connection's address is not enough: the same object opened again has another attachment,
  // and statements prepared on the old one cannot serve it.
  if (!u->Nota || u->Conexao != &c || u->Anexo != anexo) {
    u->Nota = std::make_unique<TNotaFiscalSaida>(&c);
    u->Conexao = &c;
    u->Anexo = anexo;
  } else {
    // The settings as they stand now.
    u->Nota->Tb_config.Close();
    u->Nota->Tb_config.Open();
  }
  u->Nota->NotaDevolucaoCompra = true;
  return *u->Nota;
}

// The header and lines of the return, then the invoice: the whole unit.
int ExecutaUnidade(plat::Connection& c, const TDevolucaoNC& d, const TCfopDevolucao& Cfop) {
  // Opened before the first write and committed after the invoice, so a refused invoice also
  // undoes the return, the purchase lines and the stock movements.
  plat::TransactionScope unidade(c);
  c.execute(kInsereDevolucao, {{"PCDDEVOLUCAONC", d.CdDevolucaoNC},
                               {"PDATA", d.Data},
                               {"PHORA", d.Hora},
                               {"PCDFUNC", OuNulo(d.CdFunc)},
                               {"PTIPO", QString(d.Tipo)},
                               {"PCDNOTACOMPRA", OuNulo(d.CdNotaCompra)},
                               {"PNUMNOTA", d.NumNota},
                               {"PCDFORNECEDOR", OuNulo(d.CdFornecedor)},
                               {"PNOMEFORNECEDOR", d.NomeFornecedor},
                               {"PTIPOESTOQUE", QString(d.TipoEstoque)},
                               {"PDESCONTO", d.Desconto()},
                               {"PVALORTOTAL", d.Total()}});
  TMovimentacaoEstoque estoque(c);
  plat::Statement item = c.prepare(kInsereItem);
  plat::Statement devolve = c.prepare(kDevolveLinhaNota);
  // Positions are sorted instead of the lines because d is const and an error must name the line
  // by its original position. Keys 30, 10, 20 give the order 1, 2, 0.
  std::vector<std::size_t> ordem(d.Linhas.size());
  for (std::size_t i = 0; i < ordem.size(); ++i) ordem[i] = i;
  std::stable_sort(ordem.begin(), ordem.end(), [&d](std::size_t a, std::size_t b) {
    return d.Linhas[a].CdItemDevolucaoNC < d.Linhas[b].CdItemDevolucaoNC;
  });
  for (std::size_t i : ordem) {
    const TLinhaDevolucaoNC& l = d.Linhas[i];
    // Test and addition are one statement, so no other workstation can slip in between. With 10
    // bought and 7 returned, returning 4 would make 11, no row changes and the save stops;
    // returning 3 passes. It comes before the line's stock movement and item row.
    if (devolve.set("PQUANTIDADE", l.Quantidade).set("PCDITEM", l.CdItemNotaCompra).execute().rowsAffected <= 0) {
      const Value resta = c.scalar(kRestanteLinhaNota, {{"PCDITEM", l.CdItemNotaCompra}});
      // A missing purchase line or a negative remainder is reported as zero.
      throw ELinhaDevolvida(int(i), resta.isNull() ? Decimal() : std::max(Decimal(), resta.asDecimal()));
    }
    estoque.MovimentaEstoques(l.CdProduto, ContextoLinhaDevolucaoNC(d, l), QuantidadesDevolucaoNC(d.TipoEstoque, l.Quantidade));
    item.set("PCDITEM", l.CdItemDevolucaoNC)
        .set("PCDDEVOLUCAONC", d.CdDevolucaoNC)
        .set("PCDITEMNOTA", OuNulo(l.CdItemNotaCompra))
        .set("PCDPRODUTO", l.CdProduto)
        .set("PQUANTIDADE", l.Quantidade)
        .set("PQUANTANTERIOR", l.QuantAnterior)
        .set("PVALORUNIT", l.ValorUnitCDesc)
        .set("PVALORCDESC", l.ValorCDesc)
        .set("PMOTIVO", l.Motivo)
        .execute();
  }
  // The invoice comes last inside the transaction, once all the return's rows are written; its key
  // is handed back to the caller.
  const int nota = GeraNotaFiscalDevolucao(c, d, Cfop);
  unidade.commit();
  return nota;
}

}  // namespace

// ---- Values of a return ------------------------------------------------------------------------

Decimal TDevolucaoNC::Total() const {
  // Adds the line values after discount; a return without lines totals zero.
  Decimal t;
  for (const TLinhaDevolucaoNC& l : Linhas) t += l.ValorCDesc;
  return t;
}

Decimal TDevolucaoNC::Desconto() const { return DescontoDevolucaoNC(DescontoNota, TotalProdutosNota, Total()); }

QChar TipoEstoqueDaNotaCompra(const QString& AgruparProduto, const QString& Cfop) {
  // The four CFOPs win over the grouping flag: "1915" with "S" gives 'R', while another CFOP gives
  // 'M' with "S" and 'D' with anything else. QuantidadesDevolucaoNC switches on these letters.
  const QString cfop = Cfop.trimmed();
  if (cfop == QLatin1String("1915") || cfop == QLatin1String("2915") || cfop == QLatin1String("1916") ||
      cfop == QLatin1String("2916"))
    return QLatin1Char('R');
  return AgruparProduto.trimmed() == QLatin1String("S") ? QLatin1Char('M') : QLatin1Char('D');
}

Decimal DescontoDevolucaoNC(const Decimal& Desconto, const Decimal& TotalProdutos, const Decimal& Total) {
  // The return bears the note's discount in proportion to its value. A discount of 10 on products
  // of 30, with 10 returned, gives 3.33333333; the rounding to 3.33 happens only on the invoice. A
  // product total of zero gives no discount, which also avoids dividing by zero.
  if (TotalProdutos.isZero()) return Decimal();
  return (Desconto * Total).divide(TotalProdutos, 8, plat::Rounding::HalfAwayFromZero);
}

int NovaChaveDevolucaoNC(plat::Connection& Conexao) {
  return int(Conexao.execute("EXECUTE PROCEDURE INCREMENTA_DEVOLUCAONC").outputs["ID"].asInt());
}

// Draw one per line: the save and the invoice process lines by ascending key, so the order in
// which keys are given out becomes the order of the items.
int NovaChaveItemDevolucaoNC(plat::Connection& Conexao) {
  return int(Conexao.execute("EXECUTE PROCEDURE INCREMENTA_ITENSDEVOLUCAONC").outputs["ID"].asInt());
}

std::optional<TCfopDevolucao> CfopDevolucaoNC(plat::Connection& c, int CdFornecedor, QString* Erro) {
  const QString ufEmpresa = c.scalar("SELECT FIRST 1 UF FROM EMPRESA ORDER BY CDEMPRESA").asString().trimmed();
  const QString ufFornecedor =
      c.scalar("SELECT UF FROM FORNECEDOR WHERE CDFORNECEDOR = :C", {{"C", CdFornecedor}}).asString().trimmed();
  TCfopDevolucao r;
  // The state decides which setting applies: company SP and supplier MG read CFOP_DEVOLUCAO_FORA.
  // A supplier without a state counts as outside when the company has one.
  r.Configuracao = ufEmpresa != ufFornecedor ? QStringLiteral("CFOP_DEVOLUCAO_FORA") : QStringLiteral("CFOP_DEVOLUCAO_DENTRO");
  // The column name can be joined into the SQL because it is one of the two literals just chosen.
  r.Cfop = c.scalar("SELECT FIRST 1 " + r.Configuracao.toStdString() + " FROM CONFIGURACAO").asString().trimmed();
  // An empty setting skips the lookup, so both failures meet in the null test below and r.Cfop
  // tells which message to build. A CFOP registered twice resolves to the lowest key.
  const Value cd = r.Cfop.isEmpty() ? Value() : c.scalar("SELECT FIRST 1 CDCFOP FROM CFOP WHERE CFOP = :C ORDER BY CDCFOP", {{"C", r.Cfop}});
  if (cd.isNull()) {
    if (Erro)
      *Erro = r.Cfop.isEmpty()
                  ? QStringLiteral("O CFOP da nota de devolução não está configurado (%1).\r"
                                   "Informe-o nas configurações da nota fiscal antes de gravar a devolução.")
                        .arg(r.Configuracao)
                  : QStringLiteral("O CFOP %1 da nota de devolução (%2) não está cadastrado.\r"
                                   "Cadastre-o ou corrija as configurações da nota fiscal antes de gravar a devolução.")
                        .arg(r.Cfop, r.Configuracao);
    return std::nullopt;
  }
  r.CdCfop = int(cd.asInt());
  return r;
}

// ---- Stock -------------------------------------------------------------------------------------

TQuantidadesEstoque QuantidadesDevolucaoNC(QChar TipoEstoque, const Decimal& q) {
  // Quantities are negative because the goods leave. Returning 4 of kind 'D' gives -4 in both
  // Disponivel and Fiscal, and 'R' gives -4 in Fiscal alone. Kind 'M' touches a single balance,
  // Medio or Disponivel, depending on ClienteEspecifico.
  TQuantidadesEstoque r;
  switch (TipoEstoque.toLatin1()) {
    case 'D':
      r.Disponivel = -q;
      r.Fiscal = -q;
      break;
    case 'R':
      r.Fiscal = -q;
      break;
    case 'M':
      (ClienteEspecifico == QLatin1String("TOLVERINA") ? r.Medio : r.Disponivel) = -q;
      break;
    default:
      break;  // a kind of stock the return does not know moves nothing
  }
  return r;
}

TContextoMovimentacao ContextoLinhaDevolucaoNC(const TDevolucaoNC& d, const TLinhaDevolucaoNC& l) {
  TContextoMovimentacao x;
  x.Tipo = ContextoDevolucaoNC;
  x.CdTabelaOriginada = d.CdDevolucaoNC;
  x.CdItemTabelaOriginada = l.CdItemDevolucaoNC;
  x.PrecoVendeu = l.ValorUnitCDesc;
  // The price above is already net of discount, so a discount here would count it twice.
  x.DescontoDeu = Decimal();
  x.NumDocumento = d.NumNota;
  return x;
}

// ---- The return invoice ------------------------------------------------------------------------

int GeraNotaFiscalDevolucao(plat::Connection& c, const TDevolucaoNC& d, const TCfopDevolucao& Cfop) {
  if (d.Linhas.empty()) return 0;
  // Must live until the function returns: the invoice calls below run under these modes.
  TModosNotaDevolucao modos;
  TNotaFiscalSaida& nota = UnidadeNotaDevolucao(c);
  // 2. A new invoice from the counter, stock kind 'E'.
  if (!nota.CriaNota(0, 0, QStringLiteral("E"))) throw ENotaRecusada();
  plat::ClientDataSet& n = nota.Tb_NotaSaida;
  auto campo = [&n](const char* c) -> plat::Field& { return n.FieldByName(QString::fromLatin1(c)); };
  auto texto = [](const plat::Record& r, const char* c, int largura) { return r[c].asString().trimmed().left(largura); };
  if (!EstaEditando(n)) n.Edit();
  // 3. The supplier as addressee.
  const std::optional<plat::Record> f = c.queryOne(kFornecedor, {{"PCDFORNECEDOR", d.CdFornecedor}});
  campo("SAIDAENTRADA").SetAsString(QStringLiteral("S"));
  campo("NATUREZA").SetAsString(QStringLiteral("DEVOLUÇÃO"));
  // Taken from the return itself, so the invoice carries a name even when the supplier's row is
  // not found.
  campo("NOME").SetAsString(d.NomeFornecedor.left(70));
  if (f) {
    campo("CNPJ").SetAsString(texto(*f, "CPF_CNPJ", 18));
    campo("ENDERECO").SetAsString(texto(*f, "ENDERECO", 70));
    campo("UF").SetAsString(texto(*f, "UF", 2));
    campo("IE").SetAsString(texto(*f, "IE_RG", 14));
    campo("BAIRRO").SetAsString(texto(*f, "BAIRRO", 50));
    campo("CEP").SetAsString(SoDigitos((*f)["CEP"].asString()).left(8));
    campo("MUNICIPIO").SetAsString(texto(*f, "CIDADE", 50));
    campo("FONE").SetAsString(texto(*f, "FONE", 15));
    campo("TIPOCLIENTE").SetAsString(texto(*f, "TIPO", 1));
    if (!(*f)["CDMUNIC"].isNull()) campo("CDMUNIC").SetValue((*f)["CDMUNIC"]);
  }
  // 4. The return CFOP; 5. today's dates, no bill text.
  campo("CDCFOP").SetAsInteger(Cfop.CdCfop);
  // One clock reading serves both dates and the time, so they agree even around midnight.
  const QDateTime agora = plat::Clock::Now();
  campo("DTEMISSAO").SetValue(agora.date());
  campo("DTSAIDAENTRADA").SetValue(agora.date());
  campo("HSAIDA").SetValue(agora);
  campo("FATURA").SetAsString(QString());
  n.Post();
  n.Edit();
  // 6. One item per returned line, in key order, taxed as the supplier's invoice taxed it.
  std::vector<const TLinhaDevolucaoNC*> linhas;
  for (const TLinhaDevolucaoNC& l : d.Linhas) linhas.push_back(&l);
  // The same key order as in ExecutaUnidade, so the invoice items follow the return's rows. The
  // pointers refer into d, which is not changed here.
  std::stable_sort(linhas.begin(), linhas.end(), [](auto* a, auto* b) { return a->CdItemDevolucaoNC < b->CdItemDevolucaoNC; });
  plat::Statement impostos = c.prepare(kImpostosLinhaNota);
  plat::ClientDataSet& itens = nota.Tb_ItensNota;
  for (const TLinhaDevolucaoNC* l : linhas) {
    PermiteInserirItem = 1;
    if (!nota.NovoItemProduto()) throw ENotaRecusada();
    // The order in this loop matters: the product's own data goes in first, the purchase line's
    // taxes then overwrite it, and the calculation runs last, once rates and quantity are in
    // place.
    nota.PreencheItemProduto(l->CdProduto, l->ValorUnitCDesc);
    plat::ResultSet rs = impostos.set("PCDITEM", l->CdItemNotaCompra).open();
    // Without a row, the taxes filled in from the product stay. With one, a null tax situation
    // also keeps the product's, but a null IPI or ICMS becomes zero.
    if (rs.next()) {
      if (!rs[0].isNull()) itens.FieldByName(QStringLiteral("SITTRIBUTARIA")).SetAsString(rs[0].asString().trimmed());
      itens.FieldByName(QStringLiteral("IPI")).SetValue(rs[1].isNull() ? Decimal() : rs[1].asDecimal());
      itens.FieldByName(QStringLiteral("ICMS")).SetValue(rs[2].isNull() ? Decimal() : rs[2].asDecimal());
    }
    // Closed before the next line sets a new parameter on the same statement.
    rs.close();
    itens.FieldByName(QStringLiteral("QUANT")).SetAsDecimal(l->Quantidade);
    if (!nota.CalculaItemProduto()) throw ENotaRecusada();
  }
  // 7. The return's discount, the totals, no additional data; stored with the return.
  if (!EstaEditando(n)) n.Edit();
  // Set before CalculaTotais so that the totals take it into account.
  campo("DESCONTO").SetValue(d.Desconto().rounded(2, plat::Rounding::HalfAwayFromZero));
  nota.CalculaTotais();
  if (!EstaEditando(n)) n.Edit();
  campo("DADOSADICIONAIS").SetAsString(QString());
  if (!nota.SalvaNota()) throw ENotaRecusada();
  return int(campo("CDNOTASAIDA").AsInteger());
}

// ---- The save ----------------------------------------------------------------------------------

QString MensagemLinhaDevolvida(const TLinhaDevolucaoNC& l, const Decimal& Restante) {
  return MensagemQuantidadeInvalida + QChar(13) +
         QStringLiteral("O item \"%1\" da nota de compra já foi devolvido em outra estação: restam %2 para devolver.")
             .arg(l.Descricao.trimmed(), FormataValor(Restante, 2).trimmed());
}

TResultadoDevolucaoNC GravaDevolucaoNC(plat::Connection& Conexao, const TDevolucaoNC& d) {
  TResultadoDevolucaoNC R;
  // Stays true until every gate is passed, giving the caller three outcomes: refused before any
  // write, failed in the unit (neither flag set), or Gravada.
  R.Recusada = true;
  // 2. Lines.
  if (d.Linhas.empty()) {
    plat::ShowError(QStringLiteral("Campos Vazios! [Itens Devolvidos]"));
    return R;
  }
  // 3. The open cash day.
  if (!ExigeCaixaAberto(Conexao, TMomentoCaixa::GerarPedido)) return R;
  // 4. The supervisor gate (a refusal stops silently).
  if (!PedeSuperSenha(11, QStringLiteral("DEVOLVEU NOTA COMPRA Nº ") + QString::number(d.CdNotaCompra), QString(), 0,
                      false, &Conexao))
    return R;
  // The invoice's CFOP must be there before anything is written.
  QString erro;
  // Resolved once, outside the retry loop; every attempt uses the same CFOP.
  const std::optional<TCfopDevolucao> cfop = CfopDevolucaoNC(Conexao, d.CdFornecedor, &erro);
  if (!cfop) {
    plat::ShowWarning(erro);
    return R;
  }
  R.Recusada = false;
  // 5-7. One unit.
  for (int tentativa = 1;; ++tentativa) {
    // The loop has no bound of its own: attempts 1 and 2 may continue after a conflict, while a
    // third one falls through to the error message.
    R.Tentativas = tentativa;
    try {
      // A rerun inserts the same keys again, which works because the failed attempt never reached
      // its commit.
      R.CdNotaSaida = ExecutaUnidade(Conexao, d, *cfop);
      break;
    } catch (const ELinhaDevolvida& e) {
      // Not retried: the quantity no longer fits, and another run would meet the same limit. The
      // position and remainder let the caller point at the line.
      R.LinhaInvalida = e.Linha;
      R.Restante = e.Restante;
      plat::ShowWarning(MensagemLinhaDevolvida(d.Linhas[std::size_t(e.Linha)], e.Restante));
      return R;
    } catch (const ENotaRecusada&) {
      // No message here, since the step that refused has shown its own.
      return R;
    } catch (const std::exception& e) {
      const plat::ApplyResult falha = ResultadoDoErro(e);
      // A transaction still open here, such as one begun by the caller, rules out a rerun, because
      // the new attempt would run inside it instead of starting afresh.
      if (ConflitoDeGravacao(falha) && tentativa < TentativasDevolucaoNC && !Conexao.inTransaction()) continue;
      AvisaFalhaGravacao(falha, {}, nullptr);
      return R;
    }
  }
  // Reached only through the break, after the unit has committed.
  R.Gravada = true;
  return R;
}
