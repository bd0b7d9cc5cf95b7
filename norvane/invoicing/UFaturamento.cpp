/*
 * Turns a customer's receivables (NOTA rows) into a bill (FATURA) and carries it through its life.
 * InsereFatura creates an empty bill with number 0, MontaFatura takes receivables into it and
 * totals them, the numbering functions give it a number and lettered duplicates, and LancaFatura
 * sets SAI to 'S' and moves the customer's balances. ApagaFatura removes a bill that was not
 * launched, EstornaFatura one that was. The steps that must stand or fall together run through
 * Unidade: a call to Recusa at any depth undoes the unit, shows one text and makes the public
 * function return false or 0. Updates repeat in their WHERE the state that was read, so zero
 * affected rows means another user came first.
 */
#include "norvane/invoicing/UFaturamento.h"

#include <algorithm>
#include <functional>
#include <map>
#include <tuple>

#include "norvane/core/U_Globais.h"
#include "norvane/core/U_MotivoRecusa.h"
#include "norvane/core/U_RotinasCadastro.h"
#include "norvane/receivables/U_CaixaDiario.h"
#include "platform/db/Connection.h"
#include "platform/db/Transaction.h"
#include "platform/sys/Clock.h"
#include "platform/ui/Dialogs.h"

using plat::Decimal;
using plat::Record;
using plat::Value;

// State kept for the whole program run: a value left by one bill stays until something sets it
// again. The functions below take their input from arguments and the database, so changing these
// variables does not alter what they store.
bool DiasPrazoDigitados = false;
std::vector<int> DiasPrazoDaFatura;
bool AcaoMarcadasEmCurso = false;
bool ModoImpressaoFatura = false;
bool ModoVisualizaFatura = false;
Decimal TotalNotasDaFatura;
Decimal ValorFaturaConsultada;

const QString MensagemCamposFatura =
    QStringLiteral("Preencha corretamente os campos QUANTIDADE PARCELAS, PRAZO e VALOR!");
const QString PerguntaGerarDuplicatasNovamente =
    QStringLiteral("Já existe duplicatas desta fatura!, quer gerar novamente? ");
const QString MensagemEscolhaPedidoOS = QStringLiteral("Escolha algum Pedido ou O.S. para Faturar!");
const QString MensagemNumeroAntesDeLancar = QStringLiteral("Entre com o numero da nota antes de lança-la!");
const QString MensagemValorDuplicatas =
    QStringLiteral("Os valor(es) Das Duplicata(s) Não Podem ser diferente do valor da Fatura");
const QString MensagemDuplicataPaga = QStringLiteral("Duplicata Não Pode Ser Alterada Pois já Foi Paga!");
const QString PerguntaDiferencaDuplicatas = QStringLiteral(
    "Há diferença entre o valor da fatura e das duplicatas,\rO valor da fatura precisa ser atualizado.");
const QString MensagemPreenchaCamposDuplicata = QStringLiteral("Preencha todos os campos.");
const QString PerguntaEstornaFatura = QStringLiteral("Deseja realmente estornar esta Fatura?");
// Shown in three cases: the bill is gone, a conditional statement affected no row, or an update
// conflict was still there when Unidade gave up. In each of them the unit has been undone, which
// is what lets the text say that nothing was stored.
const QString MensagemFaturaAlteradaOutroUsuario = QStringLiteral(
    "Esta fatura foi alterada ou apagada por outro usuário desde que foi lida. Nada foi gravado; "
    "a lista foi lida novamente.");
const QString MensagemFaturaJaLancada =
    QStringLiteral("Esta fatura já foi lançada (por outro usuário). Nada foi alterado.");
const QString MensagemDuplicataComRecebimento = QStringLiteral(
    "Esta fatura tem duplicata com recebimento e não pode ser apagada. Estorne o recebimento antes de "
    "apagar a fatura ou a duplicata.");
const QString MensagemEstornoComRecebimento = QStringLiteral(
    "Esta fatura tem duplicata paga ou com pagamento parcial e não pode ser estornada. Estorne os "
    "recebimentos das duplicatas antes de estornar a fatura.");
const QString MensagemNumeroInvalido =
    QStringLiteral("O número digitado não é um número inteiro válido! Nada foi gravado.");
const QString MensagemSemCaixaFatura =
    QStringLiteral("Não existe caixa aberto! Abra o caixa antes de criar a fatura.");

QString MensagemFaturaEmRomaneio(int CdRomaneio) {
  return QStringLiteral("Esta Fatura está inserida em um Romaneio Nº ") + QString::number(CdRomaneio) +
         QStringLiteral("\r\rRetire a fatura do romaneio antes de estorna-la");
}

// An order key above 0 decides for the order's text; with 0 the service order number is shown, and
// NumeroOS is ignored whenever an order is named.
QString MensagemDocumentoEmOutraFatura(int CdPedido, const QString& NumeroOS) {
  const QString doc = CdPedido > 0 ? QStringLiteral("O Pedido Nº ") + QString::number(CdPedido)
                                   : QStringLiteral("A O.S. Nº ") + NumeroOS;
  return doc + QStringLiteral(" já foi incluído em outra fatura ou recebido por outro usuário. "
                              "A montagem não foi gravada; escolha os pedidos e O.S. novamente.");
}

namespace {

// The limit Unidade hands to the retry helper for each unit; past it the conflict reaches the user
// as a message.
constexpr int TentativasFatura = 4;
// The tolerance of BaixaAvisos: an AVISO row that would be left with one real or less is removed
// instead of lowered.
const Decimal kUmReal(1);

Decimal Dec(const Value& v) { return v.asDecimal(); }

// A check inside a unit that refuses it: the unit is undone and the text shown.
struct TRecusaFatura {
  QString Texto;
  plat::DialogKind Tipo = plat::DialogKind::Warning;
};

// Call it only from work run by Unidade, the one place that catches TRecusaFatura. Because it
// never returns, callers can go on after a failed check without an else, as FaturaNaUnidade does
// before it dereferences its row.
[[noreturn]] void Recusa(const QString& Texto, plat::DialogKind Tipo = plat::DialogKind::Warning) {
  throw TRecusaFatura{Texto, Tipo};
}

// Runs one unit: stored, or undone with one message.
bool Unidade(plat::Connection& c, const std::function<void(plat::Connection&)>& Trabalho) {
  // The work is passed as a function so that it can be run again after an update conflict. It must
  // therefore start from scratch each time: read the bill again and reset its totals inside the
  // lambda, and overwrite, not add to, variables captured from outside. Exceptions other than the
  // two caught here go on to the caller.
  try {
    plat::retryOnUpdateConflict(c, TentativasFatura, Trabalho);
    return true;
  } catch (const TRecusaFatura& r) {
    plat::Dialogs().message(r.Tipo, r.Texto, plat::DefaultCaption(r.Tipo), plat::DialogButtons::Ok);
  } catch (const plat::DbError& e) {
    if (e.isUpdateConflict()) {
      plat::ShowWarning(MensagemFaturaAlteradaOutroUsuario);
    } else {
      plat::ApplyResult falha;
      falha.errorCount = 1;
      // The server's own message is preferred; the exception text stands in when the server sent
      // none, so the user does not get an empty reason.
      falha.message = QString::fromStdString(e.serverMessage().empty() ? std::string(e.what()) : e.serverMessage());
      falha.sqlCode = e.sqlCode();
      falha.gdsCodes = e.gdsCodes();
      plat::ShowWarning(TextoFalhaGravacao(falha));
    }
  }
  return false;
}

// Reads columns by name and trims the flag texts, so that a padded 'S' still equals "S" in
// comparisons such as the one in Lancada.
TFatura FaturaDoRegistro(const Record& r) {
  TFatura f;
  f.CdFatura = int(r["CDFATURA"].asInt());
  f.CdCliente = int(r["CDCLIENTE"].asInt());
  f.Numero = int(r["NUMERO"].asInt());
  f.QuantParcela = int(r["QUANTPARCELA"].asInt());
  f.Prazo = int(r["PRAZO"].asInt());
  f.CdRomaneio = int(r["CDROMANEIO"].asInt());
  f.Valor = Dec(r["VALOR"]);
  f.Falta = Dec(r["FALTA"]);
  f.DtMontagem = r["DTMONTAGEM"].asDate();
  f.Montado = r["MONTADO"].asString().trimmed();
  f.Impresso = r["IMPRESSO"].asString().trimmed();
  f.Sai = r["SAI"].asString().trimmed();
  f.TipoBaixaEstoque = r["TIPOBAIXAESTOQUE"].asString().trimmed();
  f.TemProdutoEstMedio = r["TEM_PRODUTO_ESTMEDIO"].asString().trimmed();
  f.DivideDesconto = r["DIVIDEDESCONTO"].asString().trimmed();
  return f;
}

// Shared by LeFatura and FaturaNaUnidade, which both hand the row to FaturaDoRegistro: a field
// added there needs its column here.
constexpr const char* kSelectFatura =
    "SELECT CDFATURA, CDCLIENTE, NUMERO, QUANTPARCELA, PRAZO, CDROMANEIO, VALOR, FALTA, DTMONTAGEM, MONTADO, "
    "IMPRESSO, SAI, TIPOBAIXAESTOQUE, TEM_PRODUTO_ESTMEDIO, DIVIDEDESCONTO FROM FATURA WHERE CDFATURA = :F";

// The bill inside a unit; a bill gone meanwhile refuses the unit.
TFatura FaturaNaUnidade(plat::Connection& c, int CdFatura) {
  const auto r = c.queryOne(kSelectFatura, {{"F", CdFatura}});
  if (!r) Recusa(MensagemFaturaAlteradaOutroUsuario);
  return FaturaDoRegistro(*r);
}

// A null or any value other than 'S' counts as not launched, the same reading as COALESCE(SAI,
// 'N') <> 'S' in the conditional statements. The two forms must stay in step.
bool Lancada(const TFatura& f) { return f.Sai == QLatin1String("S"); }

// All three must be above zero before duplicates can be made: the count divides the value and
// PRAZO spaces the due dates. An assembly in which no receivable has a payment term stores 0
// instalments, and such a bill stops here until the count is filled in.
bool CamposFaturaValidos(const TFatura& f) {
  return f.QuantParcela > 0 && f.Valor.sign() > 0 && f.Prazo > 0;
}

// Draws a new key from a stored procedure that returns it as CODIGO. The procedure name is joined
// into the statement text, so pass only names written in the code.
int ChaveDe(plat::Connection& c, const char* Procedimento) {
  return int(c.execute(std::string("EXECUTE PROCEDURE ") + Procedimento).outputs["CODIGO"].asInt());
}

int QuantDuplicatas(plat::Connection& c, int CdFatura) {
  return int(c.scalar("SELECT COUNT(*) FROM DUPLICATADAFATURA WHERE CDFATURA = :F", {{"F", CdFatura}}).asInt());
}

// A part payment counts too: VALOR 100 with FALTA 60 is found even though PAGO is not 'S'. Nulls
// are read as 0 on both sides. Regeneration, deletion and reversal ask this first, so that no
// receipt loses its duplicate.
bool TemDuplicataComRecebimento(plat::Connection& c, int CdFatura) {
  return c.scalar("SELECT COUNT(*) FROM DUPLICATADAFATURA WHERE CDFATURA = :F AND (PAGO = 'S' OR "
                  "COALESCE(FALTA, 0) < COALESCE(VALOR, 0))",
                  {{"F", CdFatura}})
             .asInt() > 0;
}

// The duplicates of a bill: the shares from its date, every PRAZO days.
void GeraDuplicatasNaUnidade(plat::Connection& c, const TFatura& f) {
  // Checked here as well because numbering and launching arrive without a check of their own; the
  // refusal then also undoes the number already stored in the same unit.
  if (!CamposFaturaValidos(f)) Recusa(MensagemCamposFatura, plat::DialogKind::Information);
  const std::vector<Decimal> parcelas = ParcelasDaFatura(f.Valor, f.QuantParcela);
  QDate venc = f.DtMontagem;
  const QDate hoje = plat::Clock::Date();
  for (int i = 1; i <= f.QuantParcela; ++i) {
    // The term is added to the previous due date, not to the assembly date. A bill of 10 January
    // with PRAZO 30 falls due on 9 February, then on 11 March in a common year.
    venc = venc.addDays(f.Prazo);
    // Keys are drawn in instalment order. RenumeraDuplicatasNaUnidade and AplicaDiasPrazo sort by
    // this key to find the first, second and later instalments, so the order of this loop matters.
    const int chave = ChaveDe(c, "INCREMENTA_DUPLICATAFATURA");
    // VALOR and FALTA receive the same share: a new duplicate is wholly open, which is what
    // TemDuplicataComRecebimento relies on to tell that nothing was received.
    c.execute("INSERT INTO DUPLICATADAFATURA (CDDUPLICATADAFATURA, CDFATURA, NUMDUPLICATA, DTVENCIMENTO, VALOR, FALTA, "
              "PAGO, ENVIADO, CDSITUACAO, DTSITUACAO, JUROS, DESPCARTORIO, OUTRASDESPAS) "
              "VALUES (:K, :F, :N, :V, :P, :P, 'N', 'N', 1, :H, 0, 0, 0)",
              {{"K", chave}, {"F", f.CdFatura}, {"N", NumeroDuplicata(f.Numero, i)}, {"V", venc},
               {"P", parcelas[std::size_t(i - 1)]}, {"H", hoje}});
  }
}

// Letters are given afresh in key order and the old suffix is not kept. With 120/A and 120/C left
// after a deletion, renumbering to 121 gives 121/A and 121/B.
void RenumeraDuplicatasNaUnidade(plat::Connection& c, int CdFatura, int Numero) {
  int i = 0;
  for (const Record& r : c.query("SELECT CDDUPLICATADAFATURA FROM DUPLICATADAFATURA WHERE CDFATURA = :F "
                                 "ORDER BY CDDUPLICATADAFATURA",
                                 {{"F", CdFatura}}))
    c.execute("UPDATE DUPLICATADAFATURA SET NUMDUPLICATA = :N WHERE CDDUPLICATADAFATURA = :K",
              {{"N", NumeroDuplicata(Numero, ++i)}, {"K", r[0]}});
}

// The invoice marks of the bill's orders and service orders.
void MarcaPedidosOSFatura(plat::Connection& c, int CdFatura, const QString& JaImpresso, const QString& Numero) {
  // The orders and service orders are found through the NOTA rows that still point to the bill.
  // Whoever clears the marks must call this before LiberaNotasDaFatura, or the subqueries find
  // nothing and the marks stay.
  const plat::Params p{{"F", CdFatura}, {"J", JaImpresso}, {"N", Numero}};
  c.execute("UPDATE PEDIDOVENDA SET JAIMPRESSONOTAGRANDE = :J, NUMNOTAGRANDE = :N WHERE CDPEDIDOVENDA IN "
            "(SELECT CDPEDIDOVENDA FROM NOTA WHERE CDFATURA = :F AND CDPEDIDOVENDA IS NOT NULL)",
            p);
  c.execute("UPDATE ORDEMSERVICO SET JAIMPRESSONOTAGRANDE = :J, NUMNOTAGRANDE = :N WHERE CDORDEMSERVICO IN "
            "(SELECT CDORDEMSERVICO FROM NOTA WHERE CDFATURA = :F AND CDORDEMSERVICO IS NOT NULL)",
            p);
}

// Call it after GravaNumero, in the same unit. A bill without duplicates gets them now, already
// carrying the number; one that has them keeps their values and dates and only changes their
// numbers. Automatic numbering leaves the marks on orders and service orders untouched.
void NumeraDuplicatasEPedidos(plat::Connection& c, int CdFatura, int Numero, bool Automatica) {
  TFatura f = FaturaNaUnidade(c, CdFatura);
  f.Numero = Numero;
  if (QuantDuplicatas(c, CdFatura) == 0)
    GeraDuplicatasNaUnidade(c, f);
  else
    RenumeraDuplicatasNaUnidade(c, CdFatura, Numero);
  if (!Automatica) MarcaPedidosOSFatura(c, CdFatura, QStringLiteral("S"), QString::number(Numero));
}

// The number a bill takes, in the unit that stores it: the order key (the counter then becomes
// the larger of itself and the key + 1) or the counter's next.
int NumeroFaturaNaUnidade(plat::Connection& c, int NumeroPedido) {
  const bool igualPedido =
      c.scalar("SELECT NUM_FATURA_IGUAL_PEDIDO FROM CONFIGURACAO").asString().trimmed() == QLatin1String("S");
  // With the setting on but no order key (0), the number still comes from the counter.
  if (igualPedido && NumeroPedido != 0) {
    // Keeps the counter ahead of the numbers taken from orders. For order 80, a counter at 50
    // becomes 81 and a counter at 100 stays 100; a null counter is read as 1.
    c.execute("UPDATE CONFIGURACAO SET NUMNOTAFISCAL = MAXVALUE(COALESCE(NUMNOTAFISCAL, 1), :P + 1)",
              {{"P", NumeroPedido}});
    return NumeroPedido;
  }
  return int(c.execute("EXECUTE PROCEDURE PROXIMO_NUMNOTAFISCAL").outputs["NUMERO"].asInt());
}

// Stores the number only while the bill is not launched. With SoSemNumero it also requires that no
// number is there yet, so two workstations numbering the same bill cannot overwrite each other;
// the one that finds no row is refused and its whole unit undone.
void GravaNumero(plat::Connection& c, int CdFatura, int Numero, bool SoSemNumero) {
  const auto r = c.execute(std::string("UPDATE FATURA SET NUMERO = :N WHERE CDFATURA = :F AND COALESCE(SAI, 'N') <> 'S'") +
                               (SoSemNumero ? " AND COALESCE(NUMERO, 0) = 0" : ""),
                           {{"N", Numero}, {"F", CdFatura}});
  if (r.rowsAffected == 0) Recusa(MensagemFaturaAlteradaOutroUsuario);
}

// The grouped lines of a bill: key (goods/service, code, description, unit price).
struct TItemAgrupado {
  QString ProdOuServ;
  int CdProduto = 0;
  QString Descricao;
  Decimal Unitario, Quant, Total;
};

// Adds up lines that share a key while keeping the order in which the keys first appeared: the
// vector holds the lines, the map only finds their position.
class TAgrupamento {
 public:
  // Two lines of the same product at 5.00, with quantities 2 and 3, become one line of quantity 5
  // and total 25.00; the same product at 5.50 stays a line of its own. Totals are added as given,
  // not worked out again from price and quantity.
  void Soma(const QString& ps, int cd, const QString& desc, const Decimal& unit, const Decimal& q, const Decimal& t) {
    // The price enters the key as text with eight decimals, so 5 and 5.00 fall in the same group.
    const auto chave = std::make_tuple(ps, cd, desc, unit.toFixed(8));
    auto it = indice_.find(chave);
    if (it == indice_.end()) {
      // The size is taken before the push, which makes it the position of the new line. A position
      // stays right when the vector grows, where a pointer to the line would not.
      indice_.emplace(chave, itens_.size());
      itens_.push_back({ps, cd, desc, unit, q, t});
    } else {
      itens_[it->second].Quant += q;
      itens_[it->second].Total += t;
    }
  }
  const std::vector<TItemAgrupado>& Itens() const { return itens_; }

 private:
  std::map<std::tuple<QString, int, QString, std::string>, std::size_t> indice_;
  std::vector<TItemAgrupado> itens_;
};

// A single row with VER 'S' for this field is enough to turn the price table on.
bool UsaTabelaPreco(plat::Connection& c) {
  return c.scalar("SELECT COUNT(*) FROM CONFIGUSA WHERE NOMECAMPO = 'NF_usa_tabela_preco' AND VER = 'S'").asInt() > 0;
}

// The statements of an assembly, each prepared on its first use and kept for all the receivables.
class TComandosMontagem {
 public:
  // Keeps a reference to the connection, so the object must not outlive it. MontaFatura builds one
  // inside each run of its unit.
  explicit TComandosMontagem(plat::Connection& c) : c_(c) {}
  // Tests and takes in one statement, leaving no gap in which another user could take the
  // receivable between a read and a write. A receivable already in this bill matches again, which
  // is what allows a bill to be assembled a second time.
  plat::Statement& Toma() {
    return Prepara(toma_, "UPDATE NOTA SET CDFATURA = :F, MONTA = 'S' WHERE CDNOTA = :N "
                          "AND (CDFATURA IS NULL OR CDFATURA = :F) AND COALESCE(PAGO, 'N') <> 'S'");
  }
  // A receivable that has meanwhile gone into another bill does not match and stays there.
  plat::Statement& Libera() {
    return Prepara(libera_, "UPDATE NOTA SET CDFATURA = NULL, MONTA = 'N' WHERE CDNOTA = :N "
                            "AND (CDFATURA IS NULL OR CDFATURA = :F)");
  }
  // The outer joins matter: a receivable with no order or no payment term must still come back,
  // with VELHO or QUANTPARCELAS null.
  plat::Statement& Nota() {
    return Prepara(nota_, "SELECT N.CDNOTA, N.CDPEDIDOVENDA, N.CDORDEMSERVICO, N.NUMEROOS, N.VALOR, N.DESCONTOGERAL, "
                          "N.VALORTOTALBRUTO, N.TERCEIRO, N.CDPRAZO, P.VELHO, Z.QUANTPARCELAS FROM NOTA N "
                          "LEFT JOIN PEDIDOVENDA P ON P.CDPEDIDOVENDA = N.CDPEDIDOVENDA "
                          "LEFT JOIN PRAZOSPGTO Z ON Z.CDPRAZO = N.CDPRAZO WHERE N.CDNOTA = :N");
  }
  plat::Statement& ItensPedido() {
    return Prepara(itensPedido_, "SELECT I.CDPRODUTO, P.DESCRICAO, I.VALORUNITARIO, I.QUANTIDADE, I.VALORTOTAL FROM "
                                 "ITENSPEDIDOVENDA I JOIN PRODUTO P ON P.CDPRODUTO = I.CDPRODUTO "
                                 "WHERE I.CDPEDIDOVENDA = :P ORDER BY I.CDITEMPEDIDOVENDA");
  }
  // The join to PRODUTO keeps only the goods of the service order. The lines with a null CDPRODUTO
  // are read by ServicosOS, so a line is not read by both.
  plat::Statement& ItensOS() {
    return Prepara(itensOS_, "SELECT I.CDPRODUTO, P.DESCRICAO, I.VALORUNITARIO, I.QUANTIDADE, I.VALORTOTAL FROM "
                             "ITENSORDEMSERVICO I JOIN PRODUTO P ON P.CDPRODUTO = I.CDPRODUTO "
                             "WHERE I.CDORDEMSERVICO = :O ORDER BY I.CDITEMORDEMSERVICO");
  }
  plat::Statement& ServicosOS() {
    return Prepara(servicosOS_, "SELECT CDSERVICO, DESCRICAO, VALORUNITARIO, QUANTIDADE, VALORTOTAL FROM ITENSORDEMSERVICO "
                                "WHERE CDORDEMSERVICO = :O AND CDPRODUTO IS NULL ORDER BY CDITEMORDEMSERVICO");
  }
  // Only a price above zero marked PRECON 'S' is considered; if a product has several, the one
  // with the lowest key is used.
  plat::Statement& Preco() {
    return Prepara(preco_, "SELECT FIRST 1 VALOR FROM PRECO_PRODUTO WHERE CDPRODUTO = :P AND PRECON = 'S' "
                           "AND VALOR > 0 ORDER BY CDPRECOPRODUTO");
  }
  plat::Statement& InsereItem() {
    return Prepara(insereItem_, "INSERT INTO ITENSFATURA (CDITENSFATURA, CDFATURA, CDPRODUTO, DESCRICAO, QUANT, "
                                "VALORUNITARIO, VALORTOTAL, PROD_OU_SERV) VALUES (1, :F, :P, :D, :Q, :U, :T, :S)");
  }

 private:
  // The slot is passed by reference, so the statement prepared on the first call is kept in the
  // member and reused for the following receivables and lines.
  plat::Statement& Prepara(plat::Statement& s, const char* Sql) {
    if (!s.isValid()) s = c_.prepare(Sql);
    return s;
  }
  plat::Connection& c_;
  plat::Statement toma_, libera_, nota_, itensPedido_, itensOS_, servicosOS_, preco_, insereItem_;
};

// The goods lines of a receivable (its order's and its service order's), grouped, with the
// price table's invoice price when it is on.
void CopiaItensProduto(TComandosMontagem& k, const Record& nota, bool TabelaPreco, TAgrupamento& Fatura) {
  // The lines are grouped within the receivable before the price table is applied, so a total is
  // rounded once per group. Three lines of 0.5 at a table price of 1.25 give 1.5 × 1.25 = 1.875,
  // stored as 1.88; rounded one by one they would give 3 × 0.63 = 1.89.
  TAgrupamento daNota;
  auto soma = [&](const std::vector<Record>& linhas) {
    for (const Record& l : linhas)
      daNota.Soma(QStringLiteral("P"), int(l[0].asInt()), l[1].asString(), Dec(l[2]), Dec(l[3]), Dec(l[4]));
  };
  // The two keys are tested separately, so a receivable that has both an order and a service order
  // contributes the goods of both.
  if (!nota["CDPEDIDOVENDA"].isNull()) soma(k.ItensPedido().set("P", nota["CDPEDIDOVENDA"]).fetchAll());
  if (!nota["CDORDEMSERVICO"].isNull()) soma(k.ItensOS().set("O", nota["CDORDEMSERVICO"]).fetchAll());
  for (const TItemAgrupado& i : daNota.Itens()) {
    Decimal unit = i.Unitario, total = i.Total;
    if (TabelaPreco) {
      const std::vector<Record> preco = k.Preco().set("P", i.CdProduto).fetchAll();
      // A product without a usable table price keeps the unit price and total of its own document.
      if (!preco.empty() && !preco.front()[0].isNull()) {
        unit = Dec(preco.front()[0]);
        total = (unit * i.Quant).rounded(2, plat::Rounding::HalfAwayFromZero);
      }
    }
    // The second grouping uses the final price: lines sold at different prices that now share the
    // table price join into one line of the bill.
    Fatura.Soma(i.ProdOuServ, i.CdProduto, i.Descricao, unit, i.Quant, total);
  }
}

// Services keep the price of the service order; the price table is not consulted. A receivable
// without a service order adds no lines.
void CopiaItensServico(TComandosMontagem& k, const Record& nota, TAgrupamento& Fatura) {
  if (nota["CDORDEMSERVICO"].isNull()) return;
  TAgrupamento daNota;
  for (const Record& l : k.ServicosOS().set("O", nota["CDORDEMSERVICO"]).fetchAll())
    daNota.Soma(QStringLiteral("S"), int(l[0].asInt()), l[1].asString(), Dec(l[2]), Dec(l[3]), Dec(l[4]));
  for (const TItemAgrupado& i : daNota.Itens())
    Fatura.Soma(i.ProdOuServ, i.CdProduto, i.Descricao, i.Unitario, i.Quant, i.Total);
}

// Takes a receivable into the bill while it is free or already in it and not paid; refuses the
// unit naming its document otherwise.
Record TomaNota(TComandosMontagem& k, int CdFatura, int CdNota) {
  // The update comes before the read, so the values added to the bill belong to a row this unit
  // has already taken. The read is also needed when the update failed, to name the document in the
  // refusal.
  const auto r = k.Toma().set("F", CdFatura).set("N", CdNota).execute();
  std::vector<Record> nota = k.Nota().set("N", CdNota).fetchAll();
  // With the row gone there is no document left to name, so the receivable's own key is shown.
  if (r.rowsAffected == 0 || nota.empty())
    Recusa(!nota.empty() ? MensagemDocumentoEmOutraFatura(int(nota.front()["CDPEDIDOVENDA"].asInt()),
                                                           nota.front()["NUMEROOS"].asString())
                         : MensagemDocumentoEmOutraFatura(0, QString::number(CdNota)));
  return std::move(nota.front());
}

// The row count is ignored on purpose: a receivable that another bill holds is not this bill's to
// free, and that is no reason to refuse the assembly.
void LiberaNota(TComandosMontagem& k, int CdFatura, int CdNota) {
  k.Libera().set("F", CdFatura).set("N", CdNota).execute();
}

void LiberaNotasDaFatura(plat::Connection& c, int CdFatura) {
  c.execute("UPDATE NOTA SET CDFATURA = NULL, MONTA = 'N' WHERE CDFATURA = :F", {{"F", CdFatura}});
}

}  // namespace

// ---- Reading ------------------------------------------------------------------------------------

std::optional<TFatura> LeFatura(plat::Connection& Conexao, int CdFatura) {
  // For reading outside a unit: a missing bill comes back as nullopt, where FaturaNaUnidade would
  // throw a refusal that only Unidade catches.
  const auto r = Conexao.queryOne(kSelectFatura, {{"F", CdFatura}});
  if (!r) return std::nullopt;
  return FaturaDoRegistro(*r);
}

QString FormaPagBoleto(plat::Connection& Conexao) {
  return Conexao.scalar("SELECT FIRST 1 DESCRICAO FROM FORMAPAG WHERE EHBOLETO = 'S' ORDER BY CDFORMAPAG").asString();
}

// ---- Pure rules ---------------------------------------------------------------------------------

std::vector<Decimal> ParcelasDaFatura(const Decimal& Valor, int Quantidade) {
  // The last share is the value less the sum of the others, so the shares add up exactly to the
  // bill. 100.00 in 3 gives 33.33, 33.33 and 33.34; 200.00 in 3 gives 66.67, 66.67 and 66.66. A
  // count of zero or less gives an empty list.
  std::vector<Decimal> out;
  if (Quantidade <= 0) return out;
  const Decimal parcela = Valor.divide(Decimal(Quantidade), 2, plat::Rounding::HalfAwayFromZero);
  Decimal soma;
  for (int i = 1; i < Quantidade; ++i) {
    out.push_back(parcela);
    soma += parcela;
  }
  out.push_back(Valor - soma);
  return out;
}

namespace {

// The letters of the i-th duplicate (from 1), as the columns of a spreadsheet run: A..Z, then
// AA..AZ, BA..ZZ, AAA... Every number past 26 stays a plain capital letter on the printout.
QString LetrasDaDuplicata(int i) {
  // There is no letter for zero, so 1 is taken off before each remainder and division. For 28: 27
  // % 26 = 1 gives B, 27 / 26 = 1 goes on, 0 % 26 gives A in front, and the result is AB. A
  // position below 1 is treated as 1.
  QString letras;
  for (int n = std::max(i, 1); n > 0; n = (n - 1) / 26) letras.prepend(QChar(char16_t(u'A' + (n - 1) % 26)));
  return letras;
}

// The position of the letters (A = 1, Z = 26, AA = 27, ...); 0 when the text is not only capitals.
int PosicaoDasLetras(const QString& Letras) {
  // The reverse of LetrasDaDuplicata: for AB, A makes 1 and B makes 1 × 26 + 2 = 28.
  if (Letras.isEmpty()) return 0;
  int n = 0;
  for (const QChar c : Letras) {
    // The bound on n is tested before the multiplication, so the value stays far below the limit
    // of an int; a longer run of letters is reported as 0, like text that is not letters.
    if (c < QLatin1Char('A') || c > QLatin1Char('Z') || n > 100000) return 0;
    n = n * 26 + (c.unicode() - u'A' + 1);
  }
  return n;
}

}  // namespace

QString NumeroDuplicata(int Numero, int i) { return QString::number(Numero) + QLatin1Char('/') + LetrasDaDuplicata(i); }

// Continues in the style of the last suffix, always under the Numero passed in, not the one in
// front of the slash in Ultimo. For bill 120, "120/Z" is position 26 and gives "120/AA", while
// "120/3" gives "120/4". Without a slash, or with a suffix that is neither, the run starts at
// "120/A".
QString ProximoNumeroDuplicata(int Numero, const QString& Ultimo) {
  const int barra = Ultimo.indexOf(QLatin1Char('/'));
  const QString sufixo = barra < 0 ? QString() : Ultimo.mid(barra + 1).trimmed();
  if (const int posicao = PosicaoDasLetras(sufixo)) return NumeroDuplicata(Numero, posicao + 1);
  bool numerico = false;
  const int n = sufixo.toInt(&numerico);
  if (numerico && n >= 0) return QString::number(Numero) + QLatin1Char('/') + QString::number(n + 1);
  return NumeroDuplicata(Numero, 1);
}

// Spends Valor on the open amounts in the order given and returns one entry per input at the same
// position: nullopt means remove the row, a number is its new open amount. With 100 against 60,
// 40.50 and 20, the first goes and leaves 40, the second goes because 40 is at least 39.50, and
// the third stays 20.
std::vector<std::optional<Decimal>> BaixaAvisos(const Decimal& Valor, const std::vector<Decimal>& FaltaAvisos) {
  std::vector<std::optional<Decimal>> out;
  Decimal resto = Valor;
  for (const Decimal& falta : FaltaAvisos) {
    if (resto.sign() <= 0) {
      out.emplace_back(falta);  // nothing left to lower it with
    } else if (resto >= falta - kUmReal) {
      out.emplace_back(std::nullopt);
      resto = resto - falta;
      // The one-real tolerance can take the rest below zero; it is brought back to zero so that no
      // negative amount is carried on.
      if (resto.sign() < 0) resto = Decimal();
    } else {
      // A part payment: with 30 left against 50, the row stays with 20 and the rows after it are
      // unchanged.
      out.emplace_back(falta - resto);
      resto = Decimal();
    }
  }
  return out;
}

// Blanks around the number are accepted; an empty text or one such as "12,5" gives nullopt, which
// the callers report before opening a unit.
std::optional<int> NumeroDaFaturaDigitado(const QString& Texto) {
  bool ok = false;
  const int n = Texto.trimmed().toInt(&ok);
  if (!ok) return std::nullopt;
  return n;
}

// ---- Creation and assembly ----------------------------------------------------------------------

int InsereFatura(plat::Connection& Conexao, int CdCliente, int DiasPrazo, const Decimal& Valor, const Decimal& Falta,
                 const QString& FormaPag) {
  // The open cash book supplies the bill's date, from which the due dates are later counted;
  // today's date is not used. Without an open book the function stops before a key is drawn.
  const std::optional<QDate> caixa = CaixaAberto(Conexao);
  if (!caixa) {
    plat::ShowWarning(MensagemSemCaixaFatura);
    return 0;
  }
  int chave = 0;
  const bool ok = Unidade(Conexao, [&](plat::Connection& c) {
    chave = ChaveDe(c, "INCREMENTA_FATURA");
    // NUMERO 0 is the mark of a bill not yet numbered, which NumeraFatura and GravaNumero test. A
    // term of 0 days is stored as 30, since duplicates cannot be generated with a zero PRAZO.
    c.execute("INSERT INTO FATURA (CDFATURA, CDCLIENTE, DTMONTAGEM, VALOR, FALTA, MONTADO, PRAZO, NUMERO, TIPO, "
              "TIPOBAIXAESTOQUE, FORMAPAG_PEDIDO) VALUES (:F, :C, :D, :V, :FA, 'N', :P, 0, 'F', :T, :FP)",
              {{"F", chave}, {"C", CdCliente}, {"D", *caixa}, {"V", Valor}, {"FA", Falta},
               {"P", DiasPrazo == 0 ? 30 : DiasPrazo}, {"T", FaturaEstoqueMedio ? "M" : "E"}, {"FP", FormaPag}});
  });
  // The key may have been filled by a run that was then undone, so it is returned only when the
  // unit was stored.
  return ok ? chave : 0;
}

// Two values mean "leave alone": a CdFatura of 0 and a Monta of "0". A nullopt CdFatura is
// different, as it sets CDFATURA to null. If both are to be left alone, no statement is sent. The
// update runs directly on the connection received, without Unidade, so a database error reaches
// the caller.
void AtualizaNota(plat::Connection& Conexao, int CdNota, std::optional<int> CdFatura, const QString& Monta) {
  const bool mudaFatura = !CdFatura || *CdFatura != 0;
  const bool mudaMonta = Monta != QLatin1String("0");
  if (!mudaFatura && !mudaMonta) return;
  std::string sql = "UPDATE NOTA SET ";
  plat::Params p{{"N", CdNota}};
  if (mudaFatura) {
    sql += "CDFATURA = :F";
    p.push_back({"F", CdFatura ? Value(*CdFatura) : Value()});
  }
  if (mudaMonta) {
    sql += mudaFatura ? ", MONTA = :M" : "MONTA = :M";
    p.push_back({"M", Monta});
  }
  Conexao.execute(sql + " WHERE CDNOTA = :N", p);
}

bool MontaFatura(plat::Connection& Conexao, int CdFatura, const std::vector<TNotaEscolhida>& Produtos,
                 const std::vector<TNotaEscolhida>& Servicos) {
  return Unidade(Conexao, [&](plat::Connection& c) {
    const TFatura f = FaturaNaUnidade(c, CdFatura);
    if (Lancada(f)) Recusa(MensagemFaturaJaLancada);
    const bool tabela = UsaTabelaPreco(c);
    // The lines are rebuilt in full on each assembly; without this delete a second assembly would
    // add to the lines of the first.
    c.execute("DELETE FROM ITENSFATURA WHERE CDFATURA = :F", {{"F", CdFatura}});
    // Declared inside the unit so that a run repeated after a conflict adds up from zero.
    Decimal total, descProd, brutoProd, descServ, brutoServ, terceiro;
    int parcelas = 0;
    bool estMedio = false;
    TAgrupamento itens;
    TComandosMontagem k(c);
    // Each receivable of a list: the unmarked ones leave the bill, the marked ones are taken and
    // added up.
    auto percorre = [&](const std::vector<TNotaEscolhida>& Lista, const std::function<void(const Record&)>& Soma) {
      for (const TNotaEscolhida& n : Lista) {
        if (!n.Marcada) {
          LiberaNota(k, CdFatura, n.CdNota);
          continue;
        }
        const Record nota = TomaNota(k, CdFatura, n.CdNota);
        // The bill's value is the sum of the receivables' values, not of the item lines, so a
        // price from the price table changes the lines and leaves the value as it is.
        total += Dec(nota["VALOR"]);
        // The bill takes the longest plan among its receivables: terms of 2, 3 and none give 3
        // instalments. When none has a term the count stays 0.
        if (!nota["QUANTPARCELAS"].isNull()) parcelas = std::max(parcelas, int(nota["QUANTPARCELAS"].asInt()));
        Soma(nota);
      }
    };
    // The list a receivable comes in decides what is copied: its goods from Produtos, its services
    // from Servicos. Discounts and gross totals are kept apart in the same way.
    percorre(Produtos, [&](const Record& nota) {
      descProd += Dec(nota["DESCONTOGERAL"]);
      brutoProd += Dec(nota["VALORTOTALBRUTO"]);
      CopiaItensProduto(k, nota, tabela, itens);
      if (nota["VELHO"].asString().trimmed() == QLatin1String("O")) estMedio = true;
    });
    percorre(Servicos, [&](const Record& nota) {
      terceiro += Dec(nota["TERCEIRO"]);
      brutoServ += Dec(nota["VALORTOTALBRUTO"]);
      descServ += Dec(nota["DESCONTOGERAL"]);
      CopiaItensServico(k, nota, itens);
    });
    // This comes after the receivables were taken and freed, because the total is known only now;
    // the refusal undoes those changes together with the deleted lines.
    if (total.sign() <= 0) Recusa(MensagemEscolhaPedidoOS, plat::DialogKind::Information);
    for (const TItemAgrupado& i : itens.Itens())
      k.InsereItem().set("F", CdFatura).set("P", i.CdProduto).set("D", i.Descricao).set("Q", i.Quant).set("U", i.Unitario)
          .set("T", i.Total).set("S", i.ProdOuServ).execute();
    // Assembly makes the bill wholly open again (FALTA equal to VALOR) and marks it as not
    // printed. A PRAZO already set is kept, and only a null or zero one becomes 30.
    const auto r = c.execute(
        "UPDATE FATURA SET VALOR = :V, FALTA = :V, DESCONTOGERALPROD = :DP, DESCONTOGERALSERV = :DS, "
        "VALORTOTALBRUTOPROD = :BP, VALORTOTALBRUTOSERV = :BS, TERCEIRO = :T, QUANTPARCELA = :Q, "
        "PRAZO = CASE WHEN COALESCE(PRAZO, 0) = 0 THEN 30 ELSE PRAZO END, MONTADO = 'S', IMPRESSO = 'N', "
        "TEM_PRODUTO_ESTMEDIO = :E WHERE CDFATURA = :F AND COALESCE(SAI, 'N') <> 'S'",
        {{"V", total}, {"DP", descProd}, {"DS", descServ}, {"BP", brutoProd}, {"BS", brutoServ}, {"T", terceiro},
         {"Q", parcelas}, {"E", estMedio ? Value("S") : Value()}, {"F", CdFatura}});
    if (r.rowsAffected == 0) Recusa(MensagemFaturaAlteradaOutroUsuario);
  });
}

// ---- Numbers and duplicates ---------------------------------------------------------------------

bool GeraDuplicatasDaFatura(plat::Connection& Conexao, int CdFatura) {
  // The bill is read and the question asked before the unit starts, so no transaction stays open
  // while a dialog waits. What was seen here may be out of date by then, which is why the unit
  // reads the bill and tests it again.
  const std::optional<TFatura> lida = LeFatura(Conexao, CdFatura);
  if (!lida) {
    plat::ShowWarning(MensagemFaturaAlteradaOutroUsuario);
    return false;
  }
  const bool existentes = QuantDuplicatas(Conexao, CdFatura) > 0;
  if (existentes && !plat::AskYesNo(PerguntaGerarDuplicatasNovamente, plat::DialogKind::Warning)) return false;
  // Checked before anything is deleted.
  if (!CamposFaturaValidos(*lida)) {
    plat::ShowInformation(MensagemCamposFatura);
    return false;
  }
  return Unidade(Conexao, [&](plat::Connection& c) {
    const TFatura f = FaturaNaUnidade(c, CdFatura);
    if (Lancada(f)) Recusa(MensagemFaturaJaLancada);
    if (TemDuplicataComRecebimento(c, CdFatura)) Recusa(MensagemDuplicataComRecebimento);
    c.execute("DELETE FROM DUPLICATADAFATURA WHERE CDFATURA = :F", {{"F", CdFatura}});
    GeraDuplicatasNaUnidade(c, f);
  });
}

// Can be called repeatedly: a bill that already has a number returns it, without using up another
// from the counter. 0 means that the unit was refused or failed.
int NumeraFatura(plat::Connection& Conexao, int CdFatura, int NumeroPedido, bool Automatica) {
  int numero = 0;
  const bool ok = Unidade(Conexao, [&](plat::Connection& c) {
    const TFatura f = FaturaNaUnidade(c, CdFatura);
    if (f.Numero != 0) {
      numero = f.Numero;
      return;
    }
    numero = NumeroFaturaNaUnidade(c, NumeroPedido);
    GravaNumero(c, CdFatura, numero, true);
    NumeraDuplicatasEPedidos(c, CdFatura, numero, Automatica);
  });
  return ok ? numero : 0;
}

// A typed number may replace one already there, since GravaNumero is called without the no-number
// condition. Duplicates are generated if the bill has none, so a bill with no instalment count or
// term is refused and keeps its old number.
bool InsereNumeroFatura(plat::Connection& Conexao, int CdFatura, const QString& Texto) {
  const std::optional<int> numero = NumeroDaFaturaDigitado(Texto);
  if (!numero) {
    plat::ShowWarning(MensagemNumeroInvalido);
    return false;
  }
  return Unidade(Conexao, [&](plat::Connection& c) {
    GravaNumero(c, CdFatura, *numero, false);
    NumeraDuplicatasEPedidos(c, CdFatura, *numero, false);
  });
}

// Unlike InsereNumeroFatura it never generates duplicates, only renames those that exist, so it
// also works on a bill whose instalment fields are not filled in.
bool AlteraNumeroFatura(plat::Connection& Conexao, int CdFatura, const QString& Texto) {
  const std::optional<int> numero = NumeroDaFaturaDigitado(Texto);
  if (!numero) {
    plat::ShowWarning(MensagemNumeroInvalido);
    return false;
  }
  return Unidade(Conexao, [&](plat::Connection& c) {
    GravaNumero(c, CdFatura, *numero, false);
    RenumeraDuplicatasNaUnidade(c, CdFatura, *numero);
    MarcaPedidosOSFatura(c, CdFatura, QStringLiteral("S"), QString::number(*numero));
  });
}

bool AplicaDiasPrazo(plat::Connection& Conexao, int CdFatura, const std::vector<int>& Dias) {
  // No days means nothing to change and counts as success. It also protects the loop below, where
  // Dias.size() - 1 would wrap round on an empty list.
  if (Dias.empty()) return true;
  return Unidade(Conexao, [&](plat::Connection& c) {
    const TFatura f = FaturaNaUnidade(c, CdFatura);
    std::size_t i = 0;
    for (const Record& r : c.query("SELECT CDDUPLICATADAFATURA FROM DUPLICATADAFATURA WHERE CDFATURA = :F "
                                   "ORDER BY CDDUPLICATADAFATURA",
                                   {{"F", CdFatura}})) {
      // The last entry serves the remaining duplicates: days 30 and 60 on three duplicates give
      // 30, 60 and 60. Each is counted from the assembly date, not from the duplicate before it.
      const int dias = Dias[std::min(i++, Dias.size() - 1)];
      c.execute("UPDATE DUPLICATADAFATURA SET DTVENCIMENTO = :V WHERE CDDUPLICATADAFATURA = :K",
                {{"V", f.DtMontagem.addDays(dias)}, {"K", r[0]}});
    }
  });
}

bool MarcaDuplicatasPedidoAVista(plat::Connection& Conexao, int CdFatura) {
  return Unidade(Conexao, [&](plat::Connection& c) {
    c.execute("UPDATE DUPLICATADAFATURA SET DPL_PEDIDO_A_VISTA = 'S' WHERE CDFATURA = :F", {{"F", CdFatura}});
  });
}

bool MarcaFaturaImpressa(plat::Connection& Conexao, int CdFatura) {
  return Unidade(Conexao, [&](plat::Connection& c) {
    c.execute("UPDATE FATURA SET IMPRESSO = 'S', ACAO = 'N' WHERE CDFATURA = :F", {{"F", CdFatura}});
  });
}

// ---- Launch, deletion, reversal -----------------------------------------------------------------

void LancaFaturaCliente(plat::Connection& Conexao, int CdCliente, const Decimal& Valor) {
  // Opens no unit of its own: call it from one, as LancaFatura does, because the AVISO rows and
  // the customer's balances must change together. The ORDER BY decides which rows are used up
  // first.
  const std::vector<Record> avisos =
      Conexao.query("SELECT CDAVISO, FALTA FROM AVISO WHERE CDCLIENTE = :C ORDER BY CDAVISO", {{"C", CdCliente}});
  std::vector<Decimal> faltas;
  for (const Record& a : avisos) faltas.push_back(Dec(a[1]));
  const auto baixas = BaixaAvisos(Valor, faltas);
  for (std::size_t i = 0; i < avisos.size(); ++i) {
    // The lists run in parallel, so the index ties each result to its row. Rows that BaixaAvisos
    // left at the same amount are not written.
    if (!baixas[i])
      Conexao.execute("DELETE FROM AVISO WHERE CDAVISO = :A", {{"A", avisos[i][0]}});
    else if (*baixas[i] != faltas[i])
      Conexao.execute("UPDATE AVISO SET FALTA = :F, CDFATURA = NULL, MONTADO = 'N' WHERE CDAVISO = :A",
                      {{"F", *baixas[i]}, {"A", avisos[i][0]}});
  }
  // The amount passes from one balance to the other: with 100, a customer at 250 to bill and 40
  // billed ends at 150 and 140.
  Conexao.execute("UPDATE CLIENTE SET VALORAFATURAR = COALESCE(VALORAFATURAR, 0) - :V, "
                  "VALORFATURADO = COALESCE(VALORFATURADO, 0) + :V WHERE CDCLIENTE = :C",
                  {{"V", Valor}, {"C", CdCliente}});
}

bool LancaFatura(plat::Connection& Conexao, int CdFatura, bool GeraDuplicatas) {
  return Unidade(Conexao, [&](plat::Connection& c) {
    const TFatura f = FaturaNaUnidade(c, CdFatura);
    if (Lancada(f)) Recusa(MensagemFaturaJaLancada, plat::DialogKind::Information);
    // Duplicates that already exist are kept as they are, including edited values and dates; they
    // are generated only if asked for and none are there.
    if (GeraDuplicatas && QuantDuplicatas(c, CdFatura) == 0) GeraDuplicatasNaUnidade(c, f);
    // The condition on SAI guards the balances: if two workstations launch the same bill, the
    // second finds no row and is refused before LancaFaturaCliente could move the amounts again.
    const auto r = c.execute("UPDATE FATURA SET SAI = 'S', PAGO = 'N', ACAO = 'N' WHERE CDFATURA = :F "
                             "AND COALESCE(SAI, 'N') <> 'S'",
                             {{"F", CdFatura}});
    if (r.rowsAffected == 0) Recusa(MensagemFaturaJaLancada, plat::DialogKind::Information);
    LancaFaturaCliente(c, f.CdCliente, f.Falta);
  });
}

bool ApagaFatura(plat::Connection& Conexao, int CdFatura) {
  return Unidade(Conexao, [&](plat::Connection& c) {
    const TFatura f = FaturaNaUnidade(c, CdFatura);
    if (Lancada(f)) Recusa(MensagemFaturaJaLancada);
    if (TemDuplicataComRecebimento(c, CdFatura)) Recusa(MensagemDuplicataComRecebimento);
    // The marks must be cleared first, while the NOTA rows still lead to the orders; the next step
    // cuts that link.
    MarcaPedidosOSFatura(c, CdFatura, QStringLiteral("N"), QString());
    LiberaNotasDaFatura(c, CdFatura);
    c.execute("DELETE FROM ITENSFATURA WHERE CDFATURA = :F", {{"F", CdFatura}});
    // The launch test is repeated in the statement, so a bill launched since it was read is not
    // deleted, and the marks and receivables changed above go back.
    const auto r = c.execute("DELETE FROM FATURA WHERE CDFATURA = :F AND COALESCE(SAI, 'N') <> 'S'", {{"F", CdFatura}});
    if (r.rowsAffected == 0) Recusa(MensagemFaturaAlteradaOutroUsuario);
  });
}

bool EstornaFatura(plat::Connection& Conexao, int CdFatura) {
  return Unidade(Conexao, [&](plat::Connection& c) {
    const TFatura f = FaturaNaUnidade(c, CdFatura);
    // Only a launched bill has balances to give back. One no longer launched was changed by
    // someone else since the list was read, hence the text about another user.
    if (!Lancada(f)) Recusa(MensagemFaturaAlteradaOutroUsuario);
    if (f.CdRomaneio != 0) Recusa(MensagemFaturaEmRomaneio(f.CdRomaneio), plat::DialogKind::Information);
    if (TemDuplicataComRecebimento(c, CdFatura)) Recusa(MensagemEstornoComRecebimento);
    MarcaPedidosOSFatura(c, CdFatura, QStringLiteral("N"), QString());
    LiberaNotasDaFatura(c, CdFatura);
    // What goes back to the customer is the sum still open on the duplicates as they stand now, so
    // it must be read before the bill is deleted.
    const Decimal aberto = Dec(c.scalar("SELECT COALESCE(SUM(FALTA), 0) FROM DUPLICATADAFATURA WHERE CDFATURA = :F "
                                        "AND COALESCE(PAGO, 'N') <> 'S'",
                                        {{"F", CdFatura}}));
    // The opposite of the transfer in LancaFaturaCliente: the amount leaves the billed balance and
    // returns to the one still to be billed.
    c.execute("UPDATE CLIENTE SET VALORAFATURAR = COALESCE(VALORAFATURAR, 0) + :V, "
              "VALORFATURADO = COALESCE(VALORFATURADO, 0) - :V WHERE CDCLIENTE = :C",
              {{"V", aberto}, {"C", f.CdCliente}});
    // Matches only while the bill is launched and its open amount is the one read at the start;
    // otherwise the balance change and the freed receivables are undone too.
    const auto r = c.execute("DELETE FROM FATURA WHERE CDFATURA = :F AND SAI = 'S' AND COALESCE(FALTA, 0) = :FA",
                             {{"F", CdFatura}, {"FA", f.Falta}});
    if (r.rowsAffected == 0) Recusa(MensagemFaturaAlteradaOutroUsuario);
  });
}

// ---- Duplicate edits ----------------------------------------------------------------------------

TSomasDuplicatas SomasComEdicao(plat::Connection& Conexao, int CdFatura, const TEdicaoDuplicata& Edicao) {
  // Gives the sums as they would be after the edit, without storing it. The stored row of the
  // edited duplicate is skipped and the new values added, so 50 changed to 70 counts as 70, not
  // 120. Paid duplicates count by value only, and the edit itself is taken as open.
  TSomasDuplicatas s;
  for (const Record& r : Conexao.query("SELECT CDDUPLICATADAFATURA, VALOR, FALTA, PAGO FROM DUPLICATADAFATURA "
                                       "WHERE CDFATURA = :F",
                                       {{"F", CdFatura}})) {
    if (int(r[0].asInt()) == Edicao.CdDuplicata) continue;  // counted with its new values below
    if (r[3].asString().trimmed() == QLatin1String("S")) {
      s.ValorPago += Dec(r[1]);
    } else {
      s.ValorAberto += Dec(r[1]);
      s.FaltaAberta += Dec(r[2]);
    }
  }
  s.ValorAberto += Edicao.Valor;
  s.FaltaAberta += Edicao.Falta;
  return s;
}

namespace {

// A duplicate no longer as read: paid meanwhile, or changed by another user.
[[noreturn]] void RecusaDuplicataMudada(plat::Connection& c, int CdDuplicata) {
  // Read again only to choose the text: the conditional statement that found no row does not tell
  // whether the duplicate was paid, changed or deleted.
  const QString pago = c.scalar("SELECT PAGO FROM DUPLICATADAFATURA WHERE CDDUPLICATADAFATURA = :K", {{"K", CdDuplicata}})
                           .asString()
                           .trimmed();
  if (pago == QLatin1String("S")) Recusa(MensagemDuplicataPaga);
  Recusa(MensagemFaturaAlteradaOutroUsuario);
}

// The bill's value and open amount as its duplicates now stand; the customer's billed balance
// moves by the change of the open amount.
void AtualizaFaturaPelasDuplicatas(plat::Connection& c, const TFatura& f) {
  // A sum without GROUP BY returns one row even when the bill has no duplicates, so the result can
  // be dereferenced directly; COALESCE turns the null sums into 0.
  const Record s = *c.queryOne("SELECT COALESCE(SUM(VALOR), 0), COALESCE(SUM(CASE WHEN COALESCE(PAGO, 'N') <> 'S' "
                               "THEN FALTA ELSE 0 END), 0) FROM DUPLICATADAFATURA WHERE CDFATURA = :F",
                               {{"F", f.CdFatura}});
  const Decimal valor = Dec(s[0]), falta = Dec(s[1]);
  // The new amounts are stored only if FALTA is still the one in f, because the customer's balance
  // below moves by the difference from that value.
  const auto r = c.execute("UPDATE FATURA SET VALOR = :V, FALTA = :FA WHERE CDFATURA = :F AND COALESCE(FALTA, 0) = :L",
                           {{"V", valor}, {"FA", falta}, {"F", f.CdFatura}, {"L", f.Falta}});
  if (r.rowsAffected == 0) Recusa(MensagemFaturaAlteradaOutroUsuario);
  // If the open amount goes from 300 to 350 the billed balance rises by 50; if it falls to 280 the
  // negative difference lowers it by 20.
  c.execute("UPDATE CLIENTE SET VALORFATURADO = COALESCE(VALORFATURADO, 0) + :D WHERE CDCLIENTE = :C",
            {{"D", falta - f.Falta}, {"C", f.CdCliente}});
}

}  // namespace

bool GravaDuplicata(plat::Connection& Conexao, int CdFatura, const TEdicaoDuplicata& Edicao) {
  // Refused as incomplete when the due date is not valid or when neither amount is above zero. One
  // positive amount passes here, which is why the negative case needs the separate test that
  // follows.
  if (!Edicao.Vencimento.isValid() || (Edicao.Falta.sign() <= 0 && Edicao.Valor.sign() <= 0)) {
    plat::ShowConfirmation(MensagemPreenchaCamposDuplicata, plat::DialogButtons::Ok);
    return false;
  }
  if (Edicao.Valor.sign() < 0 || Edicao.Falta.sign() < 0) {
    plat::ShowWarning(QStringLiteral("O valor e o valor em aberto da duplicata não podem ser negativos."));
    return false;
  }
  if (Edicao.Falta > Edicao.Valor) {
    plat::ShowWarning(QStringLiteral("O valor em aberto (FALTA) não pode ser maior que o valor da duplicata."));
    return false;
  }
  const std::optional<TFatura> lida = LeFatura(Conexao, CdFatura);
  if (!lida) {
    plat::ShowWarning(MensagemFaturaAlteradaOutroUsuario);
    return false;
  }
  const TSomasDuplicatas s = SomasComEdicao(Conexao, CdFatura, Edicao);
  // Compares the duplicates as they would stand after the edit, paid ones included, with the
  // bill's value.
  const Decimal diferenca = (s.ValorAberto + s.ValorPago - lida->Valor).abs();
  bool atualizaFatura = false;
  // Up to 0.50 is accepted without a question and the bill keeps its value: for a bill of 100.00,
  // duplicates adding up to 100.40 pass, while 100.51 asks. Yes stores the edit and brings the
  // bill and the customer into line with the duplicates.
  if (diferenca > Decimal::fromString("0.50")) {
    // No: the edit is not stored (the window cancels it).
    if (plat::ShowConfirmation(PerguntaDiferencaDuplicatas, plat::DialogButtons::YesNo) != plat::DialogResult::Yes)
      return false;
    atualizaFatura = true;
  }
  return Unidade(Conexao, [&](plat::Connection& c) {
    const TFatura f = FaturaNaUnidade(c, CdFatura);
    // Key 0 stands for a duplicate not stored yet; any other key must be an existing row of this
    // bill.
    if (Edicao.CdDuplicata == 0) {
      const int chave = ChaveDe(c, "INCREMENTA_DUPLICATAFATURA");
      c.execute("INSERT INTO DUPLICATADAFATURA (CDDUPLICATADAFATURA, CDFATURA, NUMDUPLICATA, DTVENCIMENTO, VALOR, FALTA, "
                "PAGO, ENVIADO, CDSITUACAO, DTSITUACAO, JUROS, DESPCARTORIO, OUTRASDESPAS) "
                "VALUES (:K, :F, :N, :V, :VA, :FA, 'N', 'N', 1, :H, 0, 0, 0)",
                {{"K", chave}, {"F", CdFatura}, {"N", Edicao.NumDuplicata}, {"V", Edicao.Vencimento},
                 {"VA", Edicao.Valor}, {"FA", Edicao.Falta}, {"H", plat::Clock::Date()}});
    } else {
      // ValorLido and FaltaLida are the amounts the user had on screen. If the stored ones differ,
      // or the duplicate has been paid, no row matches and the edit is refused, so it cannot
      // overwrite a receipt entered meanwhile.
      const auto r = c.execute("UPDATE DUPLICATADAFATURA SET DTVENCIMENTO = :V, VALOR = :VA, FALTA = :FA "
                               "WHERE CDDUPLICATADAFATURA = :K AND CDFATURA = :F AND COALESCE(PAGO, 'N') <> 'S' "
                               "AND COALESCE(VALOR, 0) = :VL AND COALESCE(FALTA, 0) = :FL",
                               {{"V", Edicao.Vencimento}, {"VA", Edicao.Valor}, {"FA", Edicao.Falta},
                                {"K", Edicao.CdDuplicata}, {"F", CdFatura}, {"VL", Edicao.ValorLido},
                                {"FL", Edicao.FaltaLida}});
      if (r.rowsAffected == 0) RecusaDuplicataMudada(c, Edicao.CdDuplicata);
    }
    // Runs after the duplicate is stored, since the sums are read back from the table within the
    // same unit.
    if (atualizaFatura) AtualizaFaturaPelasDuplicatas(c, f);
  });
}

bool ApagaDuplicata(plat::Connection& Conexao, int CdFatura, const TEdicaoDuplicata& Edicao) {
  return Unidade(Conexao, [&](plat::Connection& c) {
    const TFatura f = FaturaNaUnidade(c, CdFatura);
    // Deletes only an unpaid duplicate that still has the amounts the user saw; this also makes
    // those amounts valid for the subtractions that follow.
    const auto r = c.execute("DELETE FROM DUPLICATADAFATURA WHERE CDDUPLICATADAFATURA = :K AND CDFATURA = :F "
                             "AND COALESCE(PAGO, 'N') <> 'S' AND COALESCE(VALOR, 0) = :VL AND COALESCE(FALTA, 0) = :FL",
                             {{"K", Edicao.CdDuplicata}, {"F", CdFatura}, {"VL", Edicao.ValorLido},
                              {"FL", Edicao.FaltaLida}});
    if (r.rowsAffected == 0) RecusaDuplicataMudada(c, Edicao.CdDuplicata);
    // The bill drops by the duplicate's amounts and is not summed again, so a small difference
    // accepted earlier by GravaDuplicata stays as it was. The condition on FALTA refuses the unit
    // if the bill changed since it was read.
    const auto b = c.execute("UPDATE FATURA SET VALOR = COALESCE(VALOR, 0) - :V, FALTA = COALESCE(FALTA, 0) - :FA "
                             "WHERE CDFATURA = :F AND COALESCE(FALTA, 0) = :L",
                             {{"V", Edicao.ValorLido}, {"FA", Edicao.FaltaLida}, {"F", CdFatura}, {"L", f.Falta}});
    if (b.rowsAffected == 0) Recusa(MensagemFaturaAlteradaOutroUsuario);
    // Only the open part leaves the billed balance: for a duplicate of 100 with 60 open, the
    // bill's value falls by 100 and the customer's balance by 60.
    c.execute("UPDATE CLIENTE SET VALORFATURADO = COALESCE(VALORFATURADO, 0) - :D WHERE CDCLIENTE = :C",
              {{"D", Edicao.FaltaLida}, {"C", f.CdCliente}});
  });
}
