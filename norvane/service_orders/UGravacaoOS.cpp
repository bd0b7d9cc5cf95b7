/*
 * Writes a service order held in form datasets to the database, and deletes one, each inside a
 * single transaction. GravaOrdemServico checks the cash day and paid commissions, takes a memory
 * of the datasets and runs a fresh TUnidadeOS per attempt. Within the unit the line passes fill
 * the sums that the order summary and the receivable notes read later, so the order of its steps
 * matters. After a failure the datasets are put back before the unit is run again or the user is
 * warned. DeletaOrdemServico works from database rows alone and shares the retry test and some of
 * the SQL.
 */
#include "norvane/service_orders/UGravacaoOS.h"

#include <map>

#include "norvane/core/U_Pontuacao.h"
#include "norvane/core/U_RotinasCadastro.h"
#include "norvane/customers_products/U_EstoqueProduto.h"
#include "norvane/receivables/U_CaixaDiario.h"
#include "norvane/receivables/U_TravaCaixa.h"
#include "norvane/receivables/U_RotinasFinanceiras.h"
#include "norvane/sales/UPagamentoPedido.h"
#include "norvane/sales/U_EstoquePedido.h"
#include "norvane/sales/U_UnidadeGravacao.h"
#include "norvane/service_orders/UCalculoOS.h"
#include "norvane/staff/UComissoes.h"
#include "platform/data/ClientDataSet.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Statement.h"
#include "platform/db/Transaction.h"
#include "platform/sys/Clock.h"
#include "platform/ui/Dialogs.h"

namespace {

using plat::ClientDataSet;
using plat::Decimal;
using plat::Value;

const QString kSim = QStringLiteral("S");

// The update also returns the cost price, so Produtos dates the exit and gets the cost for the
// profit in one statement.
const char* const kUltimaSaida =
    "UPDATE PRODUTO SET ULTDTSAIDA = :PDATA WHERE CDPRODUTO = :PCDPRODUTO RETURNING PRECOCUSTO";
// One statement dates the movement and brings back the payment term and the two loyalty columns
// that Executa needs further on.
const char* const kUltimoMovimento =
    "UPDATE CLIENTE SET DTULTIMOMOV = :PDATA WHERE CDCLIENTE = :PCDCLIENTE "
    "RETURNING PRAZOPEDIDO, RELACIONAMENTOATIVO, RELACIONAMENTOVALIDADE";
const char* const kInsereDinheiro =
    "INSERT INTO DINHEIRO (CDDINHEIRO, CDRECEBIMENTO, VALOR, DATARECEBIMENTO) VALUES (:PID, :PCDRECEBIMENTO, :PVALOR, :PDATA)";
// VALOR and FALTA take the same parameter: a new note starts wholly open.
const char* const kInsereNota =
    "INSERT INTO NOTA (CDNOTA, CDCLIENTE, DTNOTA, DTCAIXA, DTVENCIMENTO, HORA, PAGO, MONTA, CDORDEMSERVICO, NUMEROOS, "
    "CDPRAZO, VALORTOTALBRUTO, DESCONTOGERAL, VALOR, FALTA, ULTPGTO, PROD_OU_SERV, TERCEIRO) VALUES (:PCDNOTA, "
    ":PCDCLIENTE, :PHOJE, :PDATA, :PDTVENCIMENTO, :PHORA, 'N', 'N', :PCDOS, :PNUMEROOS, :PCDPRAZO, :PBRUTO, "
    ":PDESCONTOGERAL, :PVALOR, :PVALOR, 0, :PTIPO, :PTERCEIRO)";
// A note of an altered order: what was paid stays paid and the open balance never goes below 0.
const char* const kAtualizaNota =
    "UPDATE NOTA SET CDPRAZO = :PCDPRAZO, VALORTOTALBRUTO = :PBRUTO, DESCONTOGERAL = :PDESCONTOGERAL, VALOR = :PVALOR, "
    "FALTA = MAXVALUE(0, :PVALOR - (COALESCE(VALOR, 0) - COALESCE(FALTA, 0))), TERCEIRO = :PTERCEIRO "
    "WHERE CDNOTA = :PCDNOTA RETURNING OLD.FALTA, NEW.FALTA, CDCLIENTE";
// The order by key matters to Notas, which keeps the first note it meets of each kind.
const char* const kNotasDaOS =
    "SELECT CDNOTA, PROD_OU_SERV FROM NOTA WHERE CDORDEMSERVICO = :POS ORDER BY CDNOTA";
// Finds the instalments through the card payment rows, so it must run before those rows are
// deleted; afterwards the subselect would match nothing.
const char* const kApagaCartao =
    "DELETE FROM PARCELASCARTAO WHERE CDPAGAMENTOACARTAO IN "
    "(SELECT CDPAGAMENTOACARTAO FROM PAGAMENTOSACARTAO WHERE CDRECEBIMENTO = :P)";

plat::Field& Campo(ClientDataSet& ds, const char* nome) { return ds.FieldByName(QString::fromLatin1(nome)); }
Decimal Valor(ClientDataSet& ds, const char* nome) { return Campo(ds, nome).AsDecimal(); }
// Trimmed, so that a value padded with blanks still compares equal to codes such as 'S' or 'N'.
QString Texto(ClientDataSet& ds, const char* nome) { return Campo(ds, nome).AsString().trimmed(); }
// Sets a column only when it changes, in edit (an apply then sends only what really changed).
void Muda(ClientDataSet& ds, const char* nome, const Value& v) {
  plat::Field& f = Campo(ds, nome);
  if (f.AsValue() == v) return;
  // A dataset already in edit or insert keeps its state; Edit is called from Browse alone.
  if (ds.State() == plat::DataSetState::Browse) ds.Edit();
  f.SetValue(v);
}
// Compares as decimals before handing over to Muda. The null test comes first so that an empty
// column is not passed over as if it already held the number.
void MudaValor(ClientDataSet& ds, const char* nome, const Decimal& v) {
  if (!Campo(ds, nome).IsNull() && Valor(ds, nome) == v) return;
  Muda(ds, nome, Value(v));
}
void Fecha(ClientDataSet& ds) {
  if (EstaEditando(ds)) ds.Post();
}

// What one run of the unit reports. GravaOrdemServico copies it to its result after the commit,
// never from a failed attempt.
struct TSaida {
  bool Encerrado = false;
  bool Pontuou = false;
};

// One attempt at the save. It is built anew for each attempt, so its sums and counters start from
// zero. It keeps references to the caller's TGravacaoOS and payment kinds, which must outlive it,
// and the constructor dereferences Conexao and Ordem, so neither may be null.
class TUnidadeOS {
 public:
  TUnidadeOS(TGravacaoOS& G, const TFormasPagamento& Formas, const QString& Tipo)
      : G_(G), c_(*G.Conexao), o_(*G.Ordem), Formas_(Formas), Tipo_(Tipo) {}

  TSaida Executa() {
    // Everything up to the commit belongs to this scope; an exception leaving Executa abandons the
    // whole unit.
    plat::TransactionScope unidade(c_);
    TSaida s;
    const int os = Campo(o_, "CDORDEMSERVICO").AsInteger();
    const Value recebimento = Campo(o_, "CDRECEBIMENTO").AsValue();
    const int cliente = Campo(o_, "CDCLIENTE").AsInteger();
    // 3. Closing now.
    if (G_.Encerrando) Muda(o_, "EFETIVADO", Value(kSim));
    // Read after the change above, so an order being closed now and one closed earlier and altered
    // again take the same path.
    s.Encerrado = Texto(o_, "EFETIVADO") == kSim;
    // A closed order puts money on its day: the day is held as open before anything is written.
    if (s.Encerrado)
      TravaCaixaAberto(c_, G_.DataCaixa.isValid() ? G_.DataCaixa : Campo(o_, "DATA").AsDate(),
                       TMomentoCaixa::GravarOrdemServico);
    // 4. The saved lines deleted since the last save give their quantities back.
    ProcessaItensApagados(os);
    // 6. Kinds the order no longer uses.
    if (!Formas_.Cheque) c_.execute("DELETE FROM CHEQUE WHERE CDRECEBIMENTO = :P", {{"P", recebimento}});
    // Instalments go first because they are found through the payment rows deleted next.
    if (!Formas_.Cartao) {
      c_.execute(kApagaCartao, {{"P", recebimento}});
      c_.execute("DELETE FROM PAGAMENTOSACARTAO WHERE CDRECEBIMENTO = :P", {{"P", recebimento}});
    }
    // 7. The open cash day dates the order.
    QDate data = G_.DataCaixa;
    // A closed order arrives with a valid day from GravaOrdemServico; this lookup serves an order
    // still open whose caller passed none.
    if (!data.isValid())
      if (auto d = CaixaAberto(c_)) data = *d;
    if (data.isValid()) Muda(o_, "DATA", Value(data));
    // Read back from the row: with no open cash day the order keeps its own date, and that date
    // then goes to the products, the customer and the money rows.
    data = Campo(o_, "DATA").AsDate();
    // 8-10. Lines and the summary; the order row.
    Produtos(data);
    Servicos();
    // Uses the sums and counts just filled by Produtos and Servicos, so it must follow both, and
    // it must precede the apply of the order row that carries them.
    Resumo();
    AplicaNaUnidade(&o_);
    // 11. The customer's last movement.
    int prazo = 0;
    bool relacionamento = false;
    if (cliente > 0)
      if (auto r = c_.execute(kUltimoMovimento, {{"PDATA", data}, {"PCDCLIENTE", cliente}}).outputs; !r.empty()) {
        // A null term counts as 0 days, which makes a new note due on the day of the save.
        prazo = r[0].isNull() ? 0 : int(r[0].asInt());
        // Points need an active relationship whose validity has not passed; one that ends today
        // still counts.
        relacionamento = r[1].asString().trimmed() == kSim && r[2].asDate().isValid() &&
                         r[2].asDate() >= plat::Clock::Date();
      }
    // 12. Lines and mechanics: the mechanics of the order's lines are written again whole, as the
    // form holds them (a deleted service line takes none with it).
    c_.execute("DELETE FROM FUNC_ITENSORDEMSERVICO WHERE CDITEMORDEMSERVICO IN "
               "(SELECT CDITEMORDEMSERVICO FROM ITENSORDEMSERVICO WHERE CDORDEMSERVICO = :P)",
               {{"P", os}});
    AplicaNaUnidade(G_.Produtos);
    // The product lines are stored as they hold their stock: the moves of their typing are settled.
    LiquidaEstoquePendente(c_, DocumentoOS(os));
    // Applied before Mecanicos, so that the rows of new service lines are there when the mechanics
    // are inserted with their keys.
    AplicaNaUnidade(G_.Servicos);
    Mecanicos();
    if (s.Encerrado) {
      // 13. The commission rows of the order's service lines, written again.
      Comissoes(os);
      // 14-16. The receipt with its line and cash, written again.
      c_.execute("DELETE FROM RECEBIMENTO WHERE CDRECEBIMENTO = :P", {{"P", recebimento}});
      // When this condition fails the receipt stays deleted, as for an order altered to a form of
      // payment that needs none.
      if (Formas_.Dinheiro || Formas_.Cheque || Formas_.Cartao || Formas_.N == 0) Recebimento(recebimento, os, cliente, data);
      if (Formas_.Dinheiro) {
        const Value id = c_.execute("EXECUTE PROCEDURE SP_GEN_DINHEIRO_ID").outputs["ID"];
        c_.execute(kInsereDinheiro,
                   {{"PID", id}, {"PCDRECEBIMENTO", recebimento}, {"PVALOR", Valor(o_, "VALOREMDINHEIRO")}, {"PDATA", data}});
      }
      // 17. Receivable notes.
      Notas(os, cliente, data, prazo);
    }
    // 18-19. Card and cheques, on every save; the card of an order not closed stays undated and
    // without instalments until the close.
    if (Formas_.Cartao) Cartao(recebimento, os, cliente, data, s.Encerrado);
    // Customer 0 stands for none and is stored as null.
    if (Formas_.Cheque)
      c_.execute("UPDATE CHEQUE SET CDCLIENTE = :C WHERE CDRECEBIMENTO = :P",
                 {{"C", cliente > 0 ? Value(cliente) : Value()}, {"P", recebimento}});
    // 20. Loyalty points of a closed order: its earlier grants go first.
    if (s.Encerrado) {
      // The removal does not depend on the conditions of the next line: an order saved again for a
      // customer who no longer qualifies loses its earlier points and gains none.
      RetiraPontuacao(c_, os, EventoProduto, EventoValor, TipoDocOrdemServico);
      if (G_.Config.UsaRelacionamentoOS && cliente > 0 && relacionamento) s.Pontuou = Pontua(os, cliente);
    }
    unidade.commit();
    return s;
  }

 private:
  // Returns the quantity of each deleted line to the pool it came from. The list is read but not
  // emptied here; GravaOrdemServico clears it after the commit, so a repeated attempt finds it
  // whole.
  void ProcessaItensApagados(int Os) {
    if (!G_.ItensApagados) return;
    TMovimentacaoEstoque mov(c_);
    for (const TItemApagado& i : *G_.ItensApagados) {
      // Nothing to give back, and the divisions below need a quantity other than zero.
      if (i.QUANTIDADE.isZero()) continue;
      const bool medio = i.TIPOESTOQUE == QLatin1String("M");
      TContextoMovimentacao x;
      // The movement's origin, prices and customer are filled for available stock; a return to
      // average stock goes with an empty context.
      if (!medio) {
        x.Tipo = QStringLiteral("OS");
        x.CdTabelaOriginada = Os;
        x.CdItemTabelaOriginada = i.CDITEMAPAGADO;
        // The line holds totals while the movement takes values per unit: 3 units with a net 10.00
        // give 3.33333333.
        x.PrecoVendeu = i.VALORCDESC.divide(i.QUANTIDADE, 8, plat::Rounding::HalfAwayFromZero);
        x.DescontoDeu = i.DESCONTO.divide(i.QUANTIDADE, 8, plat::Rounding::HalfAwayFromZero);
        x.NumDocumento = QString::number(Os);
        const Value cli = Campo(o_, "CDCLIENTE").AsValue();
        x.CdClienteHist = cli;
      }
      // The quantity is passed as saved, without a change of sign, because it comes back into
      // stock.
      mov.Movimenta(i.CDPRODUTO, x, medio ? TEstoqueMovimentado::Medio : TEstoqueMovimentado::Disponivel, i.QUANTIDADE);
    }
  }

  void Mecanicos() {
    if (!G_.Mecanicos || !G_.Mecanicos->Active()) return;
    ClientDataSet& m = *G_.Mecanicos;
    Fecha(m);
    TPercurso p(&m);
    // Prepared once and run for each row with new values.
    plat::Statement insere =
        c_.prepare("INSERT INTO FUNC_ITENSORDEMSERVICO (CDITEMORDEMSERVICO, CDFUNC) VALUES (:PITEM, :PFUNC)");
    for (m.First(); !m.Eof(); m.Next())
      insere.set("PITEM", Campo(m, "CDITEMORDEMSERVICO").AsValue()).set("PFUNC", Campo(m, "CDFUNC").AsValue()).execute();
  }

  // Brings the product lines up to date before they are applied and adds up their gross value and
  // discount. Resumo and Notas depend on these sums and on the line count.
  void Produtos(const QDate& Data) {
    ClientDataSet& l = *G_.Produtos;
    Fecha(l);
    plat::Statement ultimaSaida = c_.prepare(kUltimaSaida);
    TPercurso percurso(&l);
    int n = 0;
    brutoP_ = descP_ = Decimal();
    nProdutos_ = 0;
    for (l.First(); !l.Eof(); l.Next()) {
      ++n;
      ++nProdutos_;
      // Declared inside the loop: when the update finds no product row the cost is zero, not the
      // cost of the line before.
      Decimal custo;
      if (auto r = ultimaSaida.set("PDATA", Data).set("PCDPRODUTO", Campo(l, "CDPRODUTO").AsInteger()).execute().outputs;
          !r.empty())
        custo = r[0].asDecimal();
      const Decimal q = Valor(l, "QUANTIDADE");
      // Profit is the net line value less cost times quantity, to the cent: 3 units sold for 50.00
      // at a cost of 12.345 give 50.00 − 37.035 = 12.965, stored as 12.97.
      MudaValor(l, "LUCRO", (Valor(l, "VALORCDESC") - custo * q).rounded(2, plat::Rounding::HalfAwayFromZero));
      // From here the line says that this quantity is saved, which is true only if the unit
      // commits; after a failure the caller's memory of the rows puts the former value back.
      MudaValor(l, "QUANTANTERIOR", q);
      Muda(l, "ORDEMNOCUPOM", Value(QStringLiteral("%1").arg(n, 3, 10, QLatin1Char('0'))));
      Fecha(l);
      brutoP_ += Valor(l, "VALORTOTAL");
      descP_ += Valor(l, "DESCONTO");
    }
  }

  // Does for the service lines what Produtos does for the products, without cost, profit or
  // position.
  void Servicos() {
    ClientDataSet& l = *G_.Servicos;
    Fecha(l);
    TPercurso percurso(&l);
    brutoS_ = descS_ = Decimal();
    nServicos_ = 0;
    for (l.First(); !l.Eof(); l.Next()) {
      ++nServicos_;
      MudaValor(l, "QUANTANTERIOR", Valor(l, "QUANTIDADE"));
      // A line marked 'N' in CADASTRADO has no registered service behind it and is stored with
      // code 0.
      if (Texto(l, "CADASTRADO") == QLatin1String("N")) Muda(l, "CDSERVICO", Value(0));
      Fecha(l);
      brutoS_ += Valor(l, "VALORTOTAL");
      descS_ += Valor(l, "DESCONTO");
    }
  }

  void Resumo() {
    // The note share counts as paid here. Cash 60.00 and card 50.00 on an order of 100.00 leave
    // 10.00 of change.
    const Decimal pago = Valor(o_, "VALOREMDINHEIRO") + Valor(o_, "VALOREMCHEQUE") + Valor(o_, "VALOREMCARTAO") +
                         Valor(o_, "VALOREMNOTA");
    MudaValor(o_, "VALOREMTROCO", pago - Valor(o_, "VALORCDESC"));
    // Counts lines, not units: two product lines of 5 units each and one service give 3.
    Muda(o_, "QUANTIDADEITENS", Value(nProdutos_ + nServicos_));
    MudaValor(o_, "VALORTOTALSOPRODUTOS", brutoP_);
    MudaValor(o_, "VALORTOTALSOSERVICOS", brutoS_);
    // Despite its name this column takes products and services together; the two columns above
    // hold them apart. Products of 80.00 and services of 20.00 store 100.00 here.
    MudaValor(o_, "VALORTOTALPRODUTOS", brutoP_ + brutoS_);
    // These discounts are the sums of the line discounts; the order's own DESCONTO is not part of
    // them.
    MudaValor(o_, "DESCONTOPRODUTOS", descP_);
    MudaValor(o_, "DESCONTOSERVICOS", descS_);
    MudaValor(o_, "VALORCDESCPRODUTOS", brutoP_ - descP_);
    MudaValor(o_, "VALORCDESCSERVICOS", brutoS_ - descS_);
    Muda(o_, "TIPOS_DESCONTOS_PC_VL", Value(QStringLiteral("VV")));
    Muda(o_, "CDFORMAPAGDITO", Campo(o_, "CDFORMAPAG").AsValue());
    Fecha(o_);
  }

  void Comissoes(int Os) {
    // Runs before the return on an empty list, so an order that lost its last service line keeps
    // no commission rows from an earlier save.
    ApagaServicosEfetuadosDaOS(c_, Os, MensagemComissaoPagaAlterar);
    ClientDataSet& l = *G_.Servicos;
    if (l.IsEmpty()) return;
    // The mechanics of every line of the order, as the form holds them.
    std::map<int, std::vector<int>> mecanicos;
    // Grouped by line key in one pass, so the loop below does not search the mechanics dataset for
    // each service.
    if (G_.Mecanicos && G_.Mecanicos->Active()) {
      ClientDataSet& m = *G_.Mecanicos;
      TPercurso p(&m);
      for (m.First(); !m.Eof(); m.Next())
        mecanicos[Campo(m, "CDITEMORDEMSERVICO").AsInteger()].push_back(Campo(m, "CDFUNC").AsInteger());
    }
    plat::Statement taxa = c_.prepare("SELECT PORCENTAGEM FROM TIPO WHERE CDTIPO = :P");
    // The commission rows carry the order's exit date, not the cash day that dates its money.
    const QDate saida = Campo(o_, "DATASAIDA").AsDate();
    TPercurso percurso(&l);
    for (l.First(); !l.Eof(); l.Next()) {
      TServicoEfetuado s;
      const int item = Campo(l, "CDITEMORDEMSERVICO").AsInteger();
      s.DTSERVICO = saida;
      s.DESCRICAO = Campo(l, "DESCRICAO").AsString();
      s.NUMORDEMSERVICO = Os;
      s.CDSERVICO = Campo(l, "CDSERVICO").AsInteger();
      // Left unset when the line has no type; the rate is then not looked up and stays zero.
      if (!Campo(l, "CDTIPO").IsNull()) s.CDTIPO = Campo(l, "CDTIPO").AsInteger();
      s.QUANTIDADE = Valor(l, "QUANTIDADE");
      s.VALSERVICO = Valor(l, "VALORCDESC");
      // Starts at zero for each line, so a missing type or rate row never inherits the percentage
      // of the previous line.
      Decimal porcentagem;
      if (s.CDTIPO)
        for (const plat::Record& r : taxa.set("P", *s.CDTIPO).fetchAll()) porcentagem = r[0].asDecimal();
      // Worked out on the value after the line's discount.
      s.VALCOMISSAO = ValorComissao(s.VALSERVICO, porcentagem);
      s.CDITEMORDEMSERVICO = item;
      const int base = GravaServicosEfetuados(c_, s);
      // The base row is written first because its key ties the shares to it. A line without
      // mechanics gets an empty list from the map.
      GravaComissaoServico(c_, base, mecanicos[item], s.VALCOMISSAO);
    }
  }

  // Passes both the order's date and today's clock date, which differ when the cash day is not
  // today.
  void Recebimento(const Value& Recebimento, int Os, int Cliente, const QDate& Data) {
    GravaRecebimentoDocumento(c_, o_, Recebimento, "CDORDEMSERVICO", Value(Os), Cliente, Data, plat::Clock::Date(),
                              G_.CdUsuarioLogado);
  }

  // Brings the stored notes in line with what the order now owes, at most one for products ('P')
  // and one for services ('S'). For each kind it inserts, updates, deletes or does nothing, and
  // moves the customer's balance by the matching difference.
  void Notas(int Os, int Cliente, const QDate& Data, int Prazo) {
    std::map<QString, Value> existentes;
    std::vector<Value> todas;
    for (const plat::Record& r : c_.query(kNotasDaOS, {{"POS", Os}})) {
      todas.push_back(r[0]);
      // emplace does not overwrite, so with two notes of one kind the lowest key is the one
      // updated; the other is still in the full list used when the order leaves credit.
      existentes.emplace(r[1].asString().trimmed(), r[0]);
    }
    // The order is no longer on credit: its notes all go, each through the routine that deletes a
    // note to be billed.
    if (!Formas_.APrazo) {
      for (const Value& n : todas) ApagaNotaAFaturar(c_, n);
      return;
    }
    // The line sums come from the passes over the datasets in this same run, so the split between
    // products and services matches the lines just applied.
    TEntradaNotasOS e;
    e.VALORTOTAL = Valor(o_, "VALORTOTAL");
    e.DESCONTO = Valor(o_, "DESCONTO");
    e.VALORCDESC = Valor(o_, "VALORCDESC");
    e.VALOREMNOTA = Valor(o_, "VALOREMNOTA");
    e.VALORTERCEIROS = Valor(o_, "VALORTERCEIROS");
    e.BrutoProdutos = brutoP_;
    e.DescontoLinhasProdutos = descP_;
    e.BrutoServicos = brutoS_;
    e.DescontoLinhasServicos = descS_;
    e.TemProdutos = nProdutos_ > 0;
    e.TemServicos = nServicos_ > 0;
    e.DescontoGeralNosProdutos = G_.Config.DescontoGeralNosProdutos;
    const TNotasOS notas = CalculaNotasOS(e);
    const Value prazo = Campo(o_, "CDPRAZO").AsValue();
    for (auto [tipo, nota] : {std::pair{QStringLiteral("P"), notas.Produtos}, std::pair{QStringLiteral("S"), notas.Servicos}}) {
      auto it = existentes.find(tipo);
      if (it == existentes.end()) {
        if (!nota.Existe) continue;
        // The key is drawn here, once it is certain that a note will be inserted.
        const Value cd = c_.execute("EXECUTE PROCEDURE INCREMENTA_NOTA").outputs["CODIGO"];
        // The due date runs from the clock's date, not from the cash day: with a term of 30 the
        // note falls due 30 days after the save even if the cash day is an earlier one.
        c_.execute(kInsereNota, {{"PCDNOTA", cd},
                                 {"PCDCLIENTE", Cliente > 0 ? Value(Cliente) : Value()},
                                 {"PHOJE", plat::Clock::Date()},
                                 {"PDATA", Data},
                                 {"PDTVENCIMENTO", plat::Clock::Date().addDays(Prazo)},
                                 {"PHORA", plat::Clock::Time()},
                                 {"PCDOS", Os},
                                 {"PNUMEROOS", QString::number(Os)},
                                 {"PCDPRAZO", prazo},
                                 {"PBRUTO", nota.VALORTOTALBRUTO},
                                 {"PDESCONTOGERAL", nota.DESCONTOGERAL},
                                 {"PVALOR", nota.VALOR},
                                 {"PTIPO", tipo},
                                 {"PTERCEIRO", nota.TERCEIRO}});
        // A new note is wholly open, so its full value joins the customer's balance.
        MoveAFaturar(c_, Value(Cliente), nota.VALOR);
      } else if (nota.Existe) {
        // The paid part survives the change. A note of 100.00 with 40.00 open has 60.00 paid; at a
        // new value of 130.00 it has 70.00 open and the balance rises by 30.00. At 50.00 the open
        // part stops at 0 and the balance falls by 40.00.
        const plat::Record r = c_.execute(kAtualizaNota, {{"PCDNOTA", it->second},
                                                          {"PCDPRAZO", prazo},
                                                          {"PBRUTO", nota.VALORTOTALBRUTO},
                                                          {"PDESCONTOGERAL", nota.DESCONTOGERAL},
                                                          {"PVALOR", nota.VALOR},
                                                          {"PTERCEIRO", nota.TERCEIRO}})
                                   .outputs;
        // Uses the customer stored on the note, which the update leaves as it is, so the balance
        // moves where the note was first charged. No returned row means no move.
        if (!r.empty()) MoveAFaturar(c_, r[2], r[1].asDecimal() - r[0].asDecimal());
      } else {
        // A note is stored for this kind but the order no longer owes it, for instance after its
        // last service line was deleted.
        ApagaNotaAFaturar(c_, it->second);
      }
    }
  }

  void Cartao(const Value& Recebimento, int Os, int Cliente, const QDate& Data, bool Encerrado) {
    TCartaoDocumento d;
    d.Recebimento = Recebimento;
    d.ColunaDocumento = "CDORDEMSERVICO";
    d.Documento = Os;
    d.Valor = Valor(o_, "VALOREMCARTAO");
    d.CdCliente = Cliente;
    // Falls back on today when the order has no valid date.
    d.Data = Data.isValid() ? Data : plat::Clock::Date();
    d.CreditoEmUmaParcelaSemDados = true;
    d.Encerrado = Encerrado;
    GravaCartaoDocumento(c_, G_.Cartao, d);
  }

  bool Pontua(int Os, int Cliente) {
    return PontuaDocumento(c_, o_, *G_.Produtos, Tipo_, Os, Cliente, QStringLiteral("ORDEM DE SERVIÇO Nº: "),
                           TipoDocOrdemServico);
  }

  TGravacaoOS& G_;
  plat::Connection& c_;
  ClientDataSet& o_;
  const TFormasPagamento& Formas_;
  QString Tipo_;
  // Filled by Produtos and Servicos, then read by Resumo and Notas; zero until those passes have
  // run.
  Decimal brutoP_, descP_, brutoS_, descS_;
  int nProdutos_ = 0, nServicos_ = 0;
};

// Tells whether running the unit again can help: a write conflict, or a lock timeout among the
// database's error codes.
bool Repetivel(const plat::ApplyResult& r) {
  if (ConflitoDeGravacao(r)) return true;
  for (auto g : r.gdsCodes)
    if (g == plat::gds::lock_timeout) return true;
  return false;
}

}  // namespace

bool NotaDaOSPagaOuFaturada(plat::Connection& Conexao, int CdOrdemServico) {
  return Conexao
      .queryOne("SELECT FIRST 1 1 FROM NOTA WHERE CDORDEMSERVICO = :P AND (PAGO = 'S' OR CDFATURA IS NOT NULL "
                "OR COALESCE(FALTA, 0) < COALESCE(VALOR, 0))",
                {{"P", CdOrdemServico}})
      .has_value();
}

// Runs the checks that can refuse the save, then the unit in a loop. Gravado stays false on each
// early return, and an inactive or empty order dataset returns at once without a message.
TResultadoGravacaoOS GravaOrdemServico(TGravacaoOS& G) {
  TResultadoGravacaoOS R;
  ClientDataSet& o = *G.Ordem;
  if (!o.Active() || o.IsEmpty()) return R;
  // Posts what the user is still typing, so that the checks and the memory of the rows below
  // include it.
  Fecha(o);
  const int os = Campo(o, "CDORDEMSERVICO").AsInteger();
  const QString tipo =
      G.Conexao->scalar("SELECT TIPO FROM FORMAPAG WHERE CDFORMAPAG = :P", {{"P", Campo(o, "CDFORMAPAG").AsValue()}})
          .asString()
          .trimmed();
  const TFormasPagamento formas = IdentificaFormasPagamento(tipo);
  // The same test that Executa makes later, needed here because the cash day and the commissions
  // are checked before the unit starts.
  const bool fechada = G.Encerrando || Texto(o, "EFETIVADO") == kSim;
  // Step 5 and the paid shares: checked before anything is written.
  if (fechada && !G.DataCaixa.isValid()) {
    // No day in the answer ends the save here with nothing written.
    const std::optional<QDate> dia = ExigeCaixaAbertoOuAbreCaixa(*G.Conexao, TMomentoCaixa::GravarOrdemServico);
    if (!dia) return R;
    // Stored in the caller's structure, so the unit and later saves use the same day.
    G.DataCaixa = *dia;
  }
  // An early refusal that spares the whole unit. The EComissaoPaga handler below covers a share
  // paid between this check and the unit.
  if (fechada && TemComissaoPagaDaOS(*G.Conexao, os)) {
    plat::ShowWarning(MensagemComissaoPagaAlterar);
    return R;
  }
  // Taken once, before the first attempt, so each return goes back to the user's entries and not
  // to the state of a half-run attempt.
  TMemoriaDataSet memorias[5];
  ClientDataSet* conjuntos[5] = {&o, G.Produtos, G.Servicos, G.Mecanicos, G.Cartao};
  for (int i = 0; i < 5; ++i) memorias[i].Guarda(conjuntos[i]);
  TSaida s;
  for (int tentativa = 1;; ++tentativa) {
    R.Tentativas = tentativa;
    plat::ApplyResult falha;
    ClientDataSet* recusou = nullptr;
    bool repete = false;
    try {
      s = TUnidadeOS(G, formas, tipo).Executa();
      break;
    } catch (const EAplicacaoRecusada& e) {
      falha = e.Resultado;
      recusou = e.Recusou;
      // A row changed elsewhere is not tried again: the same cached row would be refused again,
      // and the user has to see the new values.
      repete = Repetivel(falha) && !falha.changedElsewhere;
    } catch (const EChaveServicoEfetuado& e) {
      // Another workstation took the key; the next run draws a new one, so this failure may always
      // be repeated.
      falha = ResultadoDoErro(e);
      repete = true;
    } catch (const EComissaoPaga& e) {
      for (auto& m : memorias) m.Repoe();
      plat::ShowWarning(QString::fromUtf8(e.what()));
      return R;
    } catch (const TCaixaFechado& e) {
      // The day was closed elsewhere: nothing stored, the entries stay; the next save reads the
      // open day again.
      for (auto& m : memorias) m.Repoe();
      plat::ShowWarning(QString::fromStdString(e.what()));
      G.DataCaixa = QDate();
      return R;
    } catch (const std::exception& e) {
      // Must stay the last handler, since it would also take the specific exceptions caught above.
      falha = ResultadoDoErro(e);
      repete = Repetivel(falha);
    }
    // The attempt has already changed state, date, summary and saved quantities in the datasets.
    // Without this step the next run, or the form, would go on from values that were never stored.
    for (auto& m : memorias) m.Repoe();
    // Repeats while attempts remain and no transaction is open on the connection, since a repeat
    // has to start its own. With a limit of 12, the twelfth failure goes to the warning.
    if (repete && tentativa < TentativasGravacaoOS && !G.Conexao->inTransaction()) {
      PausaAntesDeRepetir(tentativa);
      continue;
    }
    if (falha.changedElsewhere && recusou)
      AvisaFalhaGravacao(falha, {recusou}, recusou);
    else
      AvisaFalhaGravacao(falha, {}, nullptr);
    return R;
  }
  R.Gravado = true;
  R.Encerrado = s.Encerrado;
  R.PontuacaoGerada = s.Pontuou;
  // These quantities are now back in stock; left in the list, the next save would return them a
  // second time.
  if (G.ItensApagados) G.ItensApagados->clear();
  // The mechanics were written by direct SQL, not by an apply, so their pending changes are marked
  // as stored here.
  if (G.Mecanicos && G.Mecanicos->Active()) G.Mecanicos->MergeChangeLog();
  // Rows the save removed from kinds the order no longer uses are read again.
  if (!formas.Cartao && G.Cartao && G.Cartao->Active()) {
    // The card rows were deleted by SQL behind the dataset's back: the cached changes are dropped
    // first, then the rows are read anew.
    G.Cartao->CancelUpdates();
    G.Cartao->Refresh();
  }
  return R;
}

// Undoes what the saves of an order left behind, then removes it. Nothing is kept in memory
// between attempts: each one reads the order and its lines again.
bool DeletaOrdemServico(plat::Connection& c, int Os) {
  if (NotaDaOSPagaOuFaturada(c, Os)) {
    plat::ShowWarning(QStringLiteral("A OS não pode ser deletada porque a nota referente a ela já foi paga ou faturada!"));
    return false;
  }
  for (int tentativa = 1;; ++tentativa) {
    try {
      plat::TransactionScope unidade(c);
      // The lock holds the order row until the unit ends, so no other workstation can change it
      // while its stock and money are undone.
      const std::optional<plat::Record> ordem =
          c.queryOne("SELECT CDRECEBIMENTO, CDCLIENTE FROM ORDEMSERVICO WHERE CDORDEMSERVICO = :P WITH LOCK", {{"P", Os}});
      // The order is already gone: the answer is false, without a message.
      if (!ordem) return false;
      const Value recebimento = (*ordem)[0];
      const Value cliente = (*ordem)[1];
      // The stock of the product lines comes back to the pool each took it from.
      TMovimentacaoEstoque mov(c);
      for (const plat::Record& l :
           c.query("SELECT CDITEMORDEMSERVICO, CDPRODUTO, QUANTIDADE, VALORCDESC, DESCONTO, TIPOESTOQUE FROM "
                   "ITENSORDEMSERVICO WHERE CDORDEMSERVICO = :P AND CDPRODUTO IS NOT NULL ORDER BY CDITEMORDEMSERVICO",
                   {{"P", Os}})) {
        const Decimal q = l[2].asDecimal();
        // Lines of zero or negative quantity return nothing, and the divisions below need a
        // quantity above zero.
        if (q.sign() <= 0) continue;
        const bool medio = l[5].asString().trimmed() == QLatin1String("M");
        TContextoMovimentacao x;
        if (!medio) {
          x.Tipo = QStringLiteral("OS");
          x.CdTabelaOriginada = Os;
          x.CdItemTabelaOriginada = l[0];
          // Per unit, as when a deleted line is given back: 4 units with a net 10.00 give 2.50.
          x.PrecoVendeu = l[3].asDecimal().divide(q, 8, plat::Rounding::HalfAwayFromZero);
          x.DescontoDeu = l[4].asDecimal().divide(q, 8, plat::Rounding::HalfAwayFromZero);
          x.NumDocumento = QString::number(Os);
          x.CdClienteHist = cliente;
        }
        mov.Movimenta(int(l[1].asInt()), x, medio ? TEstoqueMovimentado::Medio : TEstoqueMovimentado::Disponivel, q);
      }
      // Cheques, card payment with instalments, receipt with its lines and cash.
      c.execute("DELETE FROM CHEQUE WHERE CDRECEBIMENTO = :P", {{"P", recebimento}});
      // The instalments again before the payment rows through which they are found.
      c.execute(kApagaCartao, {{"P", recebimento}});
      c.execute("DELETE FROM PAGAMENTOSACARTAO WHERE CDRECEBIMENTO = :P", {{"P", recebimento}});
      c.execute("DELETE FROM RECEBIMENTO WHERE CDRECEBIMENTO = :P", {{"P", recebimento}});
      // Notes, with the customer's balance.
      for (const plat::Record& n : c.query(kNotasDaOS, {{"POS", Os}})) {
        // Goes through the shared routine and not a plain DELETE because the customer's balance
        // has to follow.
        ApagaNotaAFaturar(c, n[0]);
      }
      // Commission rows, then the order (its lines and their mechanics go with it).
      ApagaServicosEfetuadosDaOS(c, Os, MensagemComissaoPagaApagar);
      // Comes last, once the steps that find their rows through the order have run.
      c.execute("DELETE FROM ORDEMSERVICO WHERE CDORDEMSERVICO = :P", {{"P", Os}});
      unidade.commit();
      return true;
    } catch (const EComissaoPaga& e) {
      plat::ShowWarning(QString::fromUtf8(e.what()));
      return false;
    } catch (const std::exception& e) {
      const plat::ApplyResult r = ResultadoDoErro(e);
      // Goes back to the top for a new transaction; no datasets were touched, so there is nothing
      // to put back.
      if (Repetivel(r) && tentativa < TentativasGravacaoOS && !c.inTransaction()) continue;
      AvisaFalhaGravacao(r, {}, nullptr);
      return false;
    }
  }
}
