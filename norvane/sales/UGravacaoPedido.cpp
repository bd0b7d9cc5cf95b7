#include "norvane/sales/UGravacaoPedido.h"

#include <QMetaObject>
#include <QStringList>
#include <QWidget>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <unordered_map>
#include <vector>

#include "norvane/core/U_Biblioteca.h"
#include "norvane/core/U_FabricaFormularios.h"
#include "norvane/core/U_Globais.h"
#include "norvane/core/U_MotivoRecusa.h"
#include "norvane/core/U_Pontuacao.h"
#include "norvane/core/U_Principal.h"
#include "norvane/core/U_RotinasCadastro.h"
#include "norvane/receivables/U_CaixaDiario.h"
#include "norvane/receivables/U_TravaCaixa.h"
#include "norvane/receivables/U_RotinasFinanceiras.h"
#include "norvane/sales/UCalculaItemPedido.h"
#include "norvane/sales/U_EstoquePedido.h"
#include "norvane/sales/U_UnidadeGravacao.h"
#include "platform/data/ClientDataSet.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Statement.h"
#include "platform/db/Transaction.h"
#include "platform/sys/Clock.h"
#include "platform/ui/Dialogs.h"

const char* const ClasseMontagemNotas = "TFrmMontagemNotas";
bool FaturaAutomatica = false;
bool FaturaDoPedidoVenda = false;
QDate DtVencimentoUltimaNota;

namespace {

using plat::ClientDataSet;
using plat::Decimal;
using plat::Value;

const QString kSim = QStringLiteral("S");

// ---- Statements of the save ------------------------------------------------------------------------

// The product's last exit, returning what the save reads of the product.
const char* const kUltimaSaida =
    "UPDATE PRODUTO SET ULTDTSAIDA = :PDATA WHERE CDPRODUTO = :PCDPRODUTO "
    "RETURNING PRECOCUSTO, PRECOMINIMO, PRECOMINIMOHBL, CDCOMISSAOPROD";
const char* const kComissaoProduto = "SELECT PORCENTAGEM, ATIVO FROM COMISSAOPRODUTO WHERE CDCOMISSAOPROD = :PCD";
// The customer's last movement, returning his term and his part in the loyalty programme.
const char* const kUltimoMovimento =
    "UPDATE CLIENTE SET DTULTIMOMOV = :PDATA WHERE CDCLIENTE = :PCDCLIENTE "
    "RETURNING PRAZOPEDIDO, RELACIONAMENTOATIVO, RELACIONAMENTOVALIDADE";
const char* const kInsereDinheiro =
    "INSERT INTO DINHEIRO (CDDINHEIRO, CDRECEBIMENTO, VALOR, DATARECEBIMENTO) "
    "VALUES (:PID, :PCDRECEBIMENTO, :PVALOR, :PDATA)";
// The receivable of a quick sale: dated on the workstation's day, attached to the cash day, without
// term or third party.
const char* const kInsereNotaVendaRapida =
    "INSERT INTO NOTA (CDNOTA, VALOR, FALTA, ULTPGTO, CDCLIENTE, DTNOTA, DTCAIXA, DTVENCIMENTO, HORA, PAGO, MONTA, "
    "PROD_OU_SERV, CDPEDIDOVENDA, VALORTOTALBRUTO, DESCONTOGERAL) VALUES (:PCDNOTA, :PVALOR, :PVALOR, 0, :PCDCLIENTE, "
    ":PDTNOTA, :PDATA, :PDTVENCIMENTO, :PHORA, 'N', 'N', 'P', :PCDPEDIDOVENDA, :PBRUTO, :PDESCONTOGERAL)";
const char* const kNotasDaVenda = "SELECT CDNOTA FROM NOTA WHERE CDPEDIDOVENDA = :PCDPEDIDOVENDA ORDER BY CDNOTA";
const char* const kBotaNumCupomNota =
    "UPDATE NOTA SET NUMNOTA = NULL, DTNOTA = :PDTNOTA WHERE CDPEDIDOVENDA = :PCDPEDIDOVENDA";
const char* const kInsereNota =
    "INSERT INTO NOTA (CDNOTA, VALOR, FALTA, ULTPGTO, CDCLIENTE, DTNOTA, DTCAIXA, DTVENCIMENTO, HORA, PAGO, MONTA, "
    "PROD_OU_SERV, TERCEIRO, CDPEDIDOVENDA, CDPRAZO, VALORTOTALBRUTO, DESCONTOGERAL) VALUES (:PCDNOTA, :PVALOR, "
    ":PVALOR, 0, :PCDCLIENTE, :PDATA, :PDATA, :PDTVENCIMENTO, :PHORA, 'N', 'N', 'P', 0, :PCDPEDIDOVENDA, :PCDPRAZO, "
    ":PBRUTO, :PDESCONTOGERAL)";
// The product note of an altered order, as a receipt may have left it. What was paid stays paid,
// and the open balance never goes below 0.
const char* const kAtualizaNota =
    "UPDATE NOTA SET CDPRAZO = :PCDPRAZO, VALORTOTALBRUTO = :PBRUTO, DTNOTA = :PDATA, DTCAIXA = :PDATA, "
    "DTVENCIMENTO = :PDTVENCIMENTO, DESCONTOGERAL = :PDESCONTOGERAL, VALOR = :PVALOR, "
    "FALTA = MAXVALUE(0, :PVALOR - (COALESCE(VALOR, 0) - COALESCE(FALTA, 0))), PROD_OU_SERV = 'P', TERCEIRO = 0 "
    "WHERE CDNOTA = :PCDNOTA RETURNING OLD.FALTA, NEW.FALTA, CDCLIENTE";
const char* const kNotasDoPedido =
    "SELECT CDNOTA FROM NOTA WHERE CDPEDIDOVENDA = :PCDPEDIDOVENDA AND PROD_OU_SERV = 'P' ORDER BY CDNOTA";
// ---- Small helpers -------------------------------------------------------------------------------

plat::Field& F(ClientDataSet& ds, const char* nome) { return ds.FieldByName(QString::fromLatin1(nome)); }
Decimal D(ClientDataSet& ds, const char* nome) { return F(ds, nome).AsDecimal(); }
QString T(ClientDataSet& ds, const char* nome) { return F(ds, nome).AsString().trimmed(); }
// Sets a field only when the value differs (an apply then sends only what really changed).
void Define(ClientDataSet& ds, const char* nome, const Value& v) {
  plat::Field& f = F(ds, nome);
  if (!(f.AsValue() == v)) f.SetValue(v);
}
void DefineDecimal(ClientDataSet& ds, const char* nome, const Decimal& v) {
  plat::Field& f = F(ds, nome);
  if (f.IsNull() || f.AsDecimal() != v) f.SetAsDecimal(v);
}
void EmEdicao(ClientDataSet& ds) {
  if (ds.State() == plat::DataSetState::Browse) ds.Edit();
}
void Posta(ClientDataSet& ds) {
  if (EstaEditando(ds)) ds.Post();
}

// The payment form's kinds and the description the chooser shows.
struct TFormaDoPedido {
  QString Tipo;
  QString Descricao;
};
TFormaDoPedido FormaDoPedido(plat::Connection& c, ClientDataSet& p, bool UsaFormaPagDito) {
  TFormaDoPedido f;
  const Value forma = UsaFormaPagDito ? Value(5) : F(p, "CDFORMAPAG").AsValue();
  if (auto r = c.queryOne("SELECT TIPO FROM FORMAPAG WHERE CDFORMAPAG = :P", {{"P", forma}})) f.Tipo = (*r)[0].asString().trimmed();
  const Value dito = F(p, "CDFORMAPAGDITO").IsNull() ? F(p, "CDFORMAPAG").AsValue() : F(p, "CDFORMAPAGDITO").AsValue();
  f.Descricao = c.scalar("SELECT DESCRICAO FROM FORMAPAG WHERE CDFORMAPAG = :P", {{"P", dito}}).asString().trimmed();
  return f;
}

Decimal SomaCheques(TGravacaoPedido& G) {
  return SomaChequesRecebimento(*G.Conexao, F(*G.Pedido, "CDRECEBIMENTO").AsInteger());
}

// Inside the unit: the cheques of the order's receipt key as the save writes them. The rows the form
// holds (Cheques, may be missing or closed) are applied; when Fechamento is a date (the order is
// closed by this save, on that cash day) every cheque of the key takes it as its DATARECEBIMENTO
// first - a cheque at sight whose due date was its received date keeps the two equal - so the
// cheques count on the day the sale is closed, as its cash and card do, not on the day they were
// typed. Rows the form does not hold are dated in the database.
void GravaChequesDoPedido(plat::Connection& c, ClientDataSet* Cheques, const Value& Recebimento, const QDate& Fechamento) {
  const bool ativo = Cheques && Cheques->Active();
  if (Fechamento.isValid() && ativo) {
    TPercurso percurso(Cheques);
    Posta(*Cheques);
    const Value dia(Fechamento);
    for (Cheques->First(); !Cheques->Eof(); Cheques->Next()) {
      if (F(*Cheques, "CDRECEBIMENTO").AsLargeInt() != Recebimento.asInt()) continue;
      const Value recebido = F(*Cheques, "DATARECEBIMENTO").AsValue();
      if (recebido == dia) continue;
      const bool acompanha = T(*Cheques, "AVISTA") == kSim && F(*Cheques, "DATAVENCIMENTO").AsValue() == recebido;
      EmEdicao(*Cheques);
      if (acompanha) Define(*Cheques, "DATAVENCIMENTO", dia);
      Define(*Cheques, "DATARECEBIMENTO", dia);
      Posta(*Cheques);
    }
  }
  AplicaNaUnidade(ativo ? Cheques : nullptr);
  if (!Fechamento.isValid()) return;
  // The due date first: it compares with the received date as stored.
  c.execute("UPDATE CHEQUE SET DATAVENCIMENTO = CASE WHEN AVISTA = 'S' AND DATAVENCIMENTO = DATARECEBIMENTO"
            " THEN :PDATA ELSE DATAVENCIMENTO END, DATARECEBIMENTO = :PDATA"
            " WHERE CDRECEBIMENTO = :PCDRECEBIMENTO AND DATARECEBIMENTO IS DISTINCT FROM :PDATA",
            {{"PDATA", Fechamento}, {"PCDRECEBIMENTO", Recebimento}});
}

// ---- The unit of work --------------------------------------------------------------------------

// What one run of the unit leaves for after the commit.
struct TSaidaUnidade {
  bool Encerrado = false;
  bool PontuacaoGerada = false;
  int CdNota = 0;
  Decimal FaltaNota;
  QDate VencimentoNota;
};

class TUnidadeGravacao {
 public:
  TUnidadeGravacao(TGravacaoPedido& G, const TFormasPagamento& Formas, const TFormaDoPedido& Forma)
      : G_(G), c_(*G.Conexao), p_(*G.Pedido), Formas_(Formas), Forma_(Forma) {}

  TSaidaUnidade Executa() {
    plat::TransactionScope unidade(c_);
    TSaidaUnidade s;
    // A closed sale puts money on its day: the day is held as open before anything is written (a
    // day closed elsewhere refuses the whole save). An order saved again by another subsystem (a
    // return) runs in that subsystem's unit, which holds the day its own money goes on.
    const bool fecha = G_.EncerrarAoGravar || G_.LiberadoSuperSenha || T(p_, "EFETIVADO") == kSim;
    if (fecha && !G_.ModoAutomatico)
      TravaCaixaAberto(c_, G_.AlterandoEncerrado ? F(p_, "DATA").AsDate() : G_.DataCaixa);
    const Value pedido = F(p_, "CDPEDIDOVENDA").AsValue();
    const Value recebimento = F(p_, "CDRECEBIMENTO").AsValue();
    const int cliente = F(p_, "CDCLIENTE").AsInteger();
    // 4-6. The header in edit; the state.
    EmEdicao(p_);
    // The quick sale's notes (none for a new sale) lose their number and follow its date.
    if (G_.VendaRapida)
      c_.execute(kBotaNumCupomNota, {{"PDTNOTA", F(p_, "DTNOTA").AsValue()}, {"PCDPEDIDOVENDA", pedido}});
    if (T(p_, "EFETIVADO") == QLatin1String("O")) F(p_, "EFETIVADO").SetAsString(QStringLiteral("N"));
    if (G_.EncerrarAoGravar || G_.LiberadoSuperSenha) {
      Define(p_, "EFETIVADO", Value(kSim));
      c_.execute("EXECUTE PROCEDURE LIMPA_LINHASVAZIAS_HISTORICO");
    }
    s.Encerrado = T(p_, "EFETIVADO") == kSim;
    // 8. The payment form stored.
    if (!G_.Config.UsaFormaPagDito)
      Define(p_, "CDFORMAPAGDITO", F(p_, "CDFORMAPAG").AsValue());
    else
      Define(p_, "CDFORMAPAG", Value(5));
    // 9-10. Kinds the order no longer uses.
    if (!Formas_.Cheque) c_.execute("DELETE FROM CHEQUE WHERE CDRECEBIMENTO = :P", {{"P", recebimento}});
    if (!Formas_.Cartao) {
      c_.execute("DELETE FROM PARCELASCARTAO WHERE CDPAGAMENTOACARTAO IN "
                 "(SELECT CDPAGAMENTOACARTAO FROM PAGAMENTOSACARTAO WHERE CDRECEBIMENTO = :P)",
                 {{"P", recebimento}});
      c_.execute("DELETE FROM PAGAMENTOSACARTAO WHERE CDRECEBIMENTO = :P", {{"P", recebimento}});
    }
    // 11-12. The date and the print marks.
    if (!(G_.AlterandoEncerrado && s.Encerrado)) Define(p_, "DATA", Value(G_.DataCaixa));
    const QDate data = F(p_, "DATA").AsDate();
    Define(p_, "JAIMPRESSONOTA", Value(QStringLiteral("N")));
    Define(p_, "JAIMPRESSONOTAGRANDE", Value(QStringLiteral("N")));
    // 13. The lines.
    Linhas(s.Encerrado, data);
    // 14-20. The header's computed columns.
    Cabecalho();
    // 21. The header.
    AplicaNaUnidade(&p_);
    // 22. The customer's last movement (his term and loyalty data come back).
    TClienteGravacao cli;
    if (cliente > 0) {
      if (auto r = c_.execute(kUltimoMovimento, {{"PDATA", data}, {"PCDCLIENTE", cliente}}).outputs; !r.empty()) {
        cli.Prazo = r[0].isNull() ? 0 : int(r[0].asInt());
        cli.Relacionamento = r[1].asString().trimmed() == kSim && r[2].asDate().isValid() &&
                             r[2].asDate() >= plat::Clock::Date();
      }
    }
    // 23-24. Lines and typed lines; each line's context stamped and cleared.
    AplicaNaUnidade(G_.Itens);
    CarimbaLinhas();
    AplicaNaUnidade(G_.ItensNaoCad);
    // The lines are stored as they hold their stock: the moves of their typing are settled.
    LiquidaEstoquePendente(c_, DocumentoPedido(int(pedido.asInt())));
    if (s.Encerrado) {
      // 25. The receipt of an altered closed order is written again (its lines and cash go with it).
      if (G_.AlterandoEncerrado) c_.execute("DELETE FROM RECEBIMENTO WHERE CDRECEBIMENTO = :P", {{"P", recebimento}});
      // 26-27. Receipt and cash.
      if (Formas_.Dinheiro || Formas_.Cheque || Formas_.Cartao || Formas_.N == 0) Recebimento(recebimento, pedido, cliente, data);
      if (Formas_.Dinheiro) {
        const Value id = c_.execute("EXECUTE PROCEDURE SP_GEN_DINHEIRO_ID").outputs["ID"];
        c_.execute(kInsereDinheiro, {{"PID", id},
                                     {"PCDRECEBIMENTO", recebimento},
                                     {"PVALOR", D(p_, "VALOREMDINHEIRO")},
                                     {"PDATA", data}});
      }
      // 28. The receivable.
      Receber(s, pedido, cliente, data, cli.Prazo);
    }
    // 29-30. Card and cheques. The card of an order only saved is kept undated and without
    // instalments, and its cheques take the day it is closed on: the sale's money enters the cash
    // day when it is closed, all of it together. A closed order saved again keeps its cheques' days.
    if (Formas_.Cartao) Cartao(recebimento, pedido, cliente, data, s.Encerrado);
    if (Formas_.Cheque)
      GravaChequesDoPedido(c_, G_.Cheques, recebimento, s.Encerrado && !G_.AlterandoEncerrado ? data : QDate());
    // 32. Loyalty points of a closed sale.
    if (s.Encerrado && G_.Config.UsaRelacionamentoCliente && cliente > 0 && cli.Relacionamento)
      s.PontuacaoGerada = Pontua(pedido.asInt(), cliente);
    unidade.commit();
    return s;
  }

 private:
  struct TClienteGravacao {
    int Prazo = 0;
    bool Relacionamento = false;
  };

  void Linhas(bool Encerrado, const QDate& Data) {
    ClientDataSet& l = *G_.Itens;
    const bool percentual = T(p_, "TIPOS_DESCONTOS_PC_VL").mid(1, 1) == QLatin1String("P");
    plat::Statement ultimaSaida = c_.prepare(kUltimaSaida);
    std::unordered_map<int, Decimal> comissoes;
    bruto_ = descontos_ = pesoBruto_ = pesoLiq_ = somaComissoes_ = Decimal();
    nLinhas_ = 0;
    itens_.clear();
    TPercurso percurso(&l);
    Posta(l);
    for (l.First(); !l.Eof(); l.Next()) {
      ++nLinhas_;
      const int produto = F(l, "CDPRODUTO").AsInteger();
      const Decimal q = D(l, "QUANTIDADE");
      // a. The product's last exit.
      Decimal custo, minimo;
      QString minimoHbl;
      Value cdComissao;
      if (auto r = ultimaSaida.set("PDATA", Data).set("PCDPRODUTO", produto).execute().outputs; !r.empty()) {
        custo = r[0].asDecimal();
        minimo = r[1].asDecimal();
        minimoHbl = r[2].asString().trimmed();
        cdComissao = r[3];
      }
      // b. Sums.
      bruto_ += D(l, "VALORTOTAL");
      descontos_ += percentual ? D(l, "VALORTOTAL") - D(l, "VALORCDESC") : D(l, "DESCONTO");
      // A quick sale's line was priced and numbered when it was typed: nothing more of it changes.
      if (G_.VendaRapida) continue;
      EmEdicao(l);
      // c-e. Profit, last saved quantity, position.
      DefineDecimal(l, "LUCRO", ACentavos(D(l, "VALORCDESC") - q * custo));
      DefineDecimal(l, "QUANTANTERIOR", q);
      Define(l, "ORDEMNOCUPOM", Value(QStringLiteral("%1").arg(nLinhas_, 3, 10, QLatin1Char('0'))));
      // f. The product's commission of a closed order.
      if (Encerrado) {
        Decimal comissao;
        if (!cdComissao.isNull()) {
          const int cd = int(cdComissao.asInt());
          auto it = comissoes.find(cd);
          if (it == comissoes.end()) {
            Decimal v;
            if (auto r = c_.queryOne(kComissaoProduto, {{"PCD", cd}}); r && (*r)[1].asString().trimmed() == kSim)
              v = (*r)[0].asDecimal();
            it = comissoes.emplace(cd, v).first;
          }
          comissao = it->second;
        }
        DefineDecimal(l, "COMISSAOPROD", comissao);
      }
      somaComissoes_ += D(l, "COMISSAOPROD");
      // g. A larger discount asked for and granted by a master user.
      if (T(l, "TENTARDESCONTOMAIOR") == kSim && G_.Master) Define(l, "ACEITODESCONTOMAIOR", Value(kSim));
      // h. Weights.
      pesoBruto_ += q * D(l, "PESOUNITARIOBRUTO");
      pesoLiq_ += q * D(l, "PESOUNITARIOLIQ");
      Posta(l);
      itens_.push_back({D(l, "VALORCDESC"), minimoHbl == kSim ? minimo : Decimal()});
    }
  }

  void Cabecalho() {
    if (G_.VendaRapida) return CabecalhoVendaRapida();
    // 14. The salesman's commission from the products.
    if (G_.Config.ComissaoVendCalcProduto && nLinhas_ > 0)
      DefineDecimal(p_, "COMISSAOVENDEDOR", somaComissoes_.divide(nLinhas_, 10, plat::Rounding::HalfAwayFromZero));
    // 15. The general discount as typed in percent.
    DefineDecimal(p_, "PORCENTAGEM_DESCONTO", G_.PercentualDesconto.value_or(Decimal()));
    // 16-18. The parts of the general discount, the master's bound, the authoriser.
    const TCabecalhoPedido cab = LeCabecalhoPedido(p_);
    const TDivisaoDescontoGeral divisao = DivideDescontoGeral(cab, G_.Master, G_.Cliente, itens_, G_.ConfigPreco);
    DefineDecimal(p_, "DESCONTO_SUPERSENHA", divisao.DESCONTO_SUPERSENHA);
    DefineDecimal(p_, "DESCONTO_ARREDONDAMENTO", divisao.DESCONTO_ARREDONDAMENTO);
    if (G_.Master) DefineDecimal(p_, "DESCONTOMAXIMO", cab.DESCONTO);
    Define(p_, "CDFUNC_SUPERSENHA", G_.CdUsuarioAutorizador > 0 ? Value(G_.CdUsuarioAutorizador) : Value());
    // 19. The payment record's amounts and the change.
    const TPagamentoPedido& pg = *G_.Pagamento;
    Define(p_, "VALOREMDINHEIRO", Value(pg.VALOREMDINHEIRO));
    Define(p_, "VALOREMCHEQUE", Value(pg.VALOREMCHEQUE));
    Define(p_, "VALOREMNOTA", Value(pg.VALOREMNOTA));
    Define(p_, "VALOREMCARTAO", Value(pg.VALOREMCARTAO));
    DefineDecimal(p_, "VALOREMTROCO", pg.Valor('D') + pg.Valor('X') + pg.Valor('C') + pg.Valor('N') - D(p_, "VALORCDESC"));
    // 20. Counts and totals; weights.
    Decimal digitadas;
    if (G_.ItensNaoCad && G_.ItensNaoCad->Active()) {
      ClientDataSet& n = *G_.ItensNaoCad;
      TPercurso percurso(&n);
      Posta(n);
      for (n.First(); !n.Eof(); n.Next()) digitadas += D(n, "VALORTOTAL");
    }
    Define(p_, "QUANTIDADEITENS", Value(nLinhas_));
    DefineDecimal(p_, "VALORTOTALPRODUTOS", bruto_ + digitadas);
    DefineDecimal(p_, "DESCONTOPRODUTOS", descontos_);
    DefineDecimal(p_, "PESOTOTALBRUTO", ACentavos(pesoBruto_));
    DefineDecimal(p_, "PESOTOTALLIQ", ACentavos(pesoLiq_));
  }

  // The quick sale's header: the amounts of the payment record, the count and the sums of its lines.
  void CabecalhoVendaRapida() {
    const TPagamentoPedido& pg = *G_.Pagamento;
    Define(p_, "VALOREMDINHEIRO", Value(pg.VALOREMDINHEIRO));
    Define(p_, "VALOREMCHEQUE", Value(pg.VALOREMCHEQUE));
    Define(p_, "VALOREMNOTA", Value(pg.VALOREMNOTA));
    Define(p_, "VALOREMCARTAO", Value(pg.VALOREMCARTAO));
    Define(p_, "QUANTIDADEITENS", Value(nLinhas_));
    DefineDecimal(p_, "VALORTOTALPRODUTOS", bruto_);
    DefineDecimal(p_, "DESCONTOPRODUTOS", descontos_);
    DefineDecimal(p_, "DESCONTOTOTAL", bruto_ - D(p_, "VALORCDESC"));
  }

  void CarimbaLinhas() {
    if (!G_.ContextoDaLinha) return;
    ClientDataSet& l = *G_.Itens;
    plat::Statement carimbo = c_.prepare(Q_CARIMBA_MOVIMENTACAO_PRODUTO);
    plat::Statement limpa = c_.prepare(Q_LIMPA_CDITEM_PRODUTO);
    TPercurso percurso(&l);
    bool* registra = G_.RegistraHistorico;
    for (l.First(); !l.Eof(); l.Next()) {
      if (registra) *registra = true;
      const std::optional<TContextoMovimentacao> x = G_.ContextoDaLinha();
      if (registra) *registra = false;
      if (!x) continue;
      const int produto = F(l, "CDPRODUTO").AsInteger();
      DefineCarimboMovimentacao(carimbo, produto, *x);
      carimbo.execute();
      limpa.set("PCDPRODUTO", produto).execute();
    }
  }

  void Recebimento(const Value& Recebimento, const Value& Pedido, int Cliente, const QDate& Data) {
    // The quick sale's receipt is paid today; the order's on its cash day.
    GravaRecebimentoDocumento(c_, p_, Recebimento, "CDPEDIDOVENDA", Pedido, Cliente, Data,
                              G_.VendaRapida ? plat::Clock::Date() : Data, G_.CdUsuarioLogado);
  }

  // The quick sale's receivable, written anew.
  void ReceberVendaRapida(TSaidaUnidade& s, const Value& Pedido, int Cliente, const QDate& Data, int Prazo) {
    for (const plat::Record& r : c_.query(kNotasDaVenda, {{"PCDPEDIDOVENDA", Pedido}})) ApagaNotaAFaturar(c_, r[0]);
    if (!Formas_.APrazo) return;
    const Decimal valor = D(p_, "VALOREMNOTA");
    const Value cdNota = c_.execute("EXECUTE PROCEDURE INCREMENTA_NOTA").outputs["CODIGO"];
    const QDate vencimento = Data.addDays(Prazo);
    c_.execute(kInsereNotaVendaRapida,
               {{"PCDNOTA", cdNota},
                {"PVALOR", valor},
                {"PCDCLIENTE", Cliente > 0 ? Value(Cliente) : Value()},
                {"PDTNOTA", plat::Clock::Date()},
                {"PDATA", Data},
                {"PDTVENCIMENTO", vencimento},
                {"PHORA", plat::Clock::Time()},
                {"PCDPEDIDOVENDA", Pedido},
                {"PBRUTO", D(p_, "VALORTOTALPRODUTOS")},
                {"PDESCONTOGERAL", D(p_, "DESCONTO") + D(p_, "DESCONTOPRODUTOS") + (D(p_, "VALORCDESC") - valor)}});
    MoveAFaturar(c_, Value(Cliente), valor);
    s.CdNota = int(cdNota.asInt());
    s.FaltaNota = valor;
    s.VencimentoNota = vencimento;
  }

  void Receber(TSaidaUnidade& s, const Value& Pedido, int Cliente, const QDate& Data, int Prazo) {
    if (G_.VendaRapida) return ReceberVendaRapida(s, Pedido, Cliente, Data, Prazo);
    const bool temLinhas = nLinhas_ > 0;
    std::vector<Value> notas;
    if (G_.AlterandoPedido || G_.AlterandoEncerrado)
      for (const plat::Record& r : c_.query(kNotasDoPedido, {{"PCDPEDIDOVENDA", Pedido}})) notas.push_back(r[0]);
    const QDate vencimento = Data.addDays(Prazo);
    const Value prazo = F(p_, "CDPRAZO").AsValue();
    if (Formas_.APrazo && notas.empty()) {
      // a. A new note of the part on account.
      if (!temLinhas) return;
      const Decimal valor = D(p_, "VALOREMNOTA");
      const Value cdNota = c_.execute("EXECUTE PROCEDURE INCREMENTA_NOTA").outputs["CODIGO"];
      c_.execute(kInsereNota, {{"PCDNOTA", cdNota},
                               {"PVALOR", valor},
                               {"PCDCLIENTE", Cliente > 0 ? Value(Cliente) : Value()},
                               {"PDATA", Data},
                               {"PDTVENCIMENTO", vencimento},
                               {"PHORA", plat::Clock::Time()},
                               {"PCDPEDIDOVENDA", Pedido},
                               {"PCDPRAZO", prazo},
                               {"PBRUTO", D(p_, "VALORTOTALPRODUTOS")},
                               {"PDESCONTOGERAL", D(p_, "DESCONTO") + D(p_, "DESCONTOPRODUTOS")}});
      MoveAFaturar(c_, Value(Cliente), valor);
      s.CdNota = int(cdNota.asInt());
      s.FaltaNota = valor;
      s.VencimentoNota = vencimento;
    } else if (Formas_.APrazo) {
      // b. The note of an altered order follows the new amounts, or goes without lines.
      if (temLinhas) {
        const Decimal descontoGeral = D(p_, "VALORCDESC") - D(p_, "VALOREMNOTA") + D(p_, "DESCONTO") + descontos_;
        const Decimal valor = bruto_ - descontoGeral;
        const plat::Record r = c_.execute(kAtualizaNota, {{"PCDNOTA", notas.front()},
                                                          {"PCDPRAZO", prazo},
                                                          {"PBRUTO", bruto_},
                                                          {"PDATA", Data},
                                                          {"PDTVENCIMENTO", vencimento},
                                                          {"PDESCONTOGERAL", descontoGeral},
                                                          {"PVALOR", valor}})
                                   .outputs;
        if (!r.empty()) {
          MoveAFaturar(c_, r[2], r[1].asDecimal() - r[0].asDecimal());
          s.FaltaNota = r[1].asDecimal();
        }
        s.CdNota = int(notas.front().asInt());
        s.VencimentoNota = vencimento;
      } else {
        ApagaNotaAFaturar(c_, notas.front());
      }
    } else if (G_.AlterandoEncerrado) {
      // c. No part on account any more: the order's product notes go.
      for (const Value& n : notas) ApagaNotaAFaturar(c_, n);
    }
  }

  void Cartao(const Value& Recebimento, const Value& Pedido, int Cliente, const QDate& Data, bool Encerrado) {
    const TPagamentoPedido& pg = *G_.Pagamento;
    TCartaoDocumento d;
    d.Recebimento = Recebimento;
    d.ColunaDocumento = "CDPEDIDOVENDA";
    d.Documento = Pedido;
    d.Valor = pg.Valor('C');
    d.CdCliente = Cliente;
    d.Data = Data;
    d.CreditoDebito = pg.CREDITODEBITO;
    d.NumParcelas = pg.NUMPARCELAS;
    d.ValorParcela = pg.VALORPARCELA;
    d.Encerrado = Encerrado;
    GravaCartaoDocumento(c_, G_.Cartao, d);
  }

  bool Pontua(int Pedido, int Cliente) {
    return PontuaDocumento(c_, p_, *G_.Itens, Forma_.Tipo, Pedido, Cliente, QStringLiteral("VENDA Nº: "), TipoDocPedido);
  }

  TGravacaoPedido& G_;
  plat::Connection& c_;
  ClientDataSet& p_;
  const TFormasPagamento& Formas_;
  const TFormaDoPedido& Forma_;
  Decimal bruto_, descontos_, pesoBruto_, pesoLiq_, somaComissoes_;
  int nLinhas_ = 0;
  std::vector<TItemDescontoGeral> itens_;
};

// The bill of a closed sale on account, through the bill assembly when this program has it.
bool GeraFatura(TGravacaoPedido& G, const TSaidaUnidade& s, const TFormaDoPedido&) {
  return GeraFaturaDoPedido(*G.Conexao, *G.Pedido, s.CdNota, s.FaltaNota, true);
}

// Step 36, on every way out.
struct TFimDaGravacao {
  TGravacaoPedido& G;
  ~TFimDaGravacao() {
    if (G.GravandoPedido) *G.GravandoPedido = false;
    if (G.RegistraHistorico) *G.RegistraHistorico = true;
  }
};

}  // namespace

bool GeraFaturaDoPedido(plat::Connection& Conexao, ClientDataSet& p, int CdNota, const Decimal& FaltaNota,
                        bool DoPedidoVenda) {
  if (CdNota <= 0 || !FormularioDisponivel(QString::fromLatin1(ClasseMontagemNotas))) return false;
  const TFormaDoPedido Forma = FormaDoPedido(Conexao, p, false);
  FaturaAutomatica = true;
  QWidget* w = CriaFormulario(QString::fromLatin1(ClasseMontagemNotas));
  if (!w) return false;
  if (FrmPrincipal) FrmPrincipal->RegistraJanela(w);
  FaturaEstoqueMedio = 0;
  FaturaDoPedidoVenda = DoPedidoVenda;
  w->setProperty("NumeroPedido", F(p, "CDPEDIDOVENDA").AsInteger());
  const int dito = F(p, "CDFORMAPAGDITO").AsInteger();
  return QMetaObject::invokeMethod(w, "GeraFaturaDoPedido", Q_ARG(int, CdNota), Q_ARG(int, F(p, "CDCLIENTE").AsInteger()),
                                   Q_ARG(QString, Forma.Descricao),
                                   Q_ARG(QString, QString::fromStdString(FaltaNota.toFixed(2))), Q_ARG(int, dito));
}

TConfigGravacaoPedido LeConfigGravacaoPedido() {
  TConfigGravacaoPedido c;
  c.UsaRelacionamentoCliente = UsaRelacionamentoCliente;
  if (!FrmPrincipal) return c;
  auto config = [](const char* coluna) {
    if (!FrmPrincipal->Tb_Configuracao.Active()) return false;
    const plat::Field* f = FrmPrincipal->Tb_Configuracao.FindField(QString::fromLatin1(coluna));
    return f && f->AsString().trimmed() == kSim;
  };
  c.UsaFormaPagDito = config("USA_FORMAPAGDITO_PEDIDO");
  c.ComissaoVendCalcProduto = config("COMISSAO_VEND_CALC_PRODUTO");
  c.GeraFaturaAposPedido = config("GERAFATURA_APOSPEDIDO");
  c.ImpNotaPromissoria = config("IMP_NOTA_PROMISSORIA");
  c.VisualizaImpressaoPedido = FrmPrincipal->LeConfigUsa(QStringLiteral("Visualiza_Impressao_Pedido")).trimmed() == kSim;
  c.VersaoCompacta = FrmPrincipal->VersaoCompacta;
  return c;
}

namespace {

// The checks of the order against the kinds of its payment form, as the caller already read them.
bool ValidaComFormas(TGravacaoPedido& G, const TFormasPagamento& formas) {
  ClientDataSet& p = *G.Pedido;
  // 1-3. The missing groups.
  QStringList faltam;
  const bool escolhida = !F(p, "CDFORMAPAG").IsNull();
  if (!PagamentoPreenchido(*G.Pagamento, formas, escolhida, G.ModoAutomatico))
    faltam << QStringLiteral("Dados da Forma de Pagamento");
  if (!G.ModoAutomatico && (!G.Itens->Active() || G.Itens->IsEmpty())) faltam << QStringLiteral("Itens do Pedido");
  if (faltam.isEmpty()) {
    if (G.SaiCliente) G.SaiCliente();
    if (G.ConfereCliente && !G.ConfereCliente()) faltam << QStringLiteral("Cliente");
  }
  if (!faltam.isEmpty()) {
    plat::ShowWarning(QStringLiteral("Preencha os campos! (") + faltam.join(QStringLiteral(", ")) + QStringLiteral(")"));
    return false;
  }
  // 4. The payment. An order saved again by another subsystem with nothing left to pay (every line
  // of it returned) has no payment to check: its kinds all carry 0.
  if (G.ModoAutomatico && G.Pagamento->VALORCDESC.isZero()) return true;
  const TConferencia c = ValidaFormasPagamento(*G.Pagamento, formas, G.ModoAutomatico, G.DescontoRecusado,
                                               [&G] { return SomaCheques(G); });
  for (const QString& aviso : c.Avisos) plat::ShowWarning(aviso);
  if (!c.Passa && G.FocaPagamento) G.FocaPagamento(c.Foco);
  return c.Passa;
}

}  // namespace

bool ValidaPedido(TGravacaoPedido& G) {
  const TFormaDoPedido forma = FormaDoPedido(*G.Conexao, *G.Pedido, G.Config.UsaFormaPagDito);
  return ValidaComFormas(G, IdentificaFormasPagamento(forma.Tipo));
}

TResultadoGravacaoPedido GravaPedidoVenda(TGravacaoPedido& G) {
  TResultadoGravacaoPedido R;
  // 1. Saving.
  if (G.GravandoPedido) *G.GravandoPedido = true;
  if (G.RegistraHistorico) *G.RegistraHistorico = false;
  TFimDaGravacao fim{G};
  ClientDataSet& p = *G.Pedido;
  if (!p.Active() || p.IsEmpty()) return R;
  // 2. The window's exit rules; the kinds; the one-kind distribution.
  if (G.SaiCliente) G.SaiCliente();
  if (G.SaiLinha) G.SaiLinha();
  const TFormaDoPedido forma = FormaDoPedido(*G.Conexao, p, G.Config.UsaFormaPagDito);
  const TFormasPagamento formas = IdentificaFormasPagamento(forma.Tipo);
  DistribuiPagamentoUnico(*G.Pagamento, formas, [&G] { return SomaCheques(G); });
  // 3. The checks (a quick sale ran its own, with its change dialog, before the call).
  if (!G.VendaRapida) {
    if (!ValidaComFormas(G, formas)) return R;
    if (G.VerificaDescontoAcima && !G.VerificaDescontoAcima()) return R;
    if (G.ConfereDescontoMaximo && !G.ConfereDescontoMaximo()) return R;
  }
  if (!G.DataCaixa.isValid()) {
    const std::optional<QDate> dia = CaixaAberto(*G.Conexao);
    if (!dia) {
      plat::ShowWarning(MensagemSemCaixa(TMomentoCaixa::Pedido));
      return R;
    }
    G.DataCaixa = *dia;
  }
  // 4-32. One unit; what the save changes in the form's rows is put back when it fails.
  TMemoriaDataSet memorias[5];
  ClientDataSet* conjuntos[5] = {&p, G.Itens, G.ItensNaoCad, G.Cartao, G.Cheques};
  for (int i = 0; i < 5; ++i) memorias[i].Guarda(conjuntos[i]);
  TSaidaUnidade s;
  for (int tentativa = 1;; ++tentativa) {
    R.Tentativas = tentativa;
    plat::ApplyResult falha;
    ClientDataSet* recusou = nullptr;
    try {
      s = TUnidadeGravacao(G, formas, forma).Executa();
      break;
    } catch (const TCaixaFechado& e) {
      // The day was closed elsewhere: nothing stored, the entries stay, the open day is read again.
      for (auto& m : memorias) m.Repoe();
      plat::ShowWarning(QString::fromStdString(e.what()));
      R.CaixaFechado = true;
      if (const auto dia = CaixaAberto(*G.Conexao)) {
        G.DataCaixa = *dia;
        // The quick sale carries its day in its header.
        if (G.VendaRapida) {
          EmEdicao(p);
          F(p, "DATA").SetValue(Value(*dia));
          F(p, "DTNOTA").SetValue(Value(*dia));
          Posta(p);
        }
      }
      return R;
    } catch (const EAplicacaoRecusada& e) {
      falha = e.Resultado;
      recusou = e.Recusou;
    } catch (const std::exception& e) {
      falha = ResultadoDoErro(e);
    }
    for (auto& m : memorias) m.Repoe();
    if (ConflitoDeGravacao(falha) && tentativa < TentativasGravacaoPedido && !G.Conexao->inTransaction()) {
      PausaAntesDeRepetir(tentativa);
      continue;
    }
    // A row another workstation changed since it was read: the one warning, and that dataset is read
    // again (its own changes go, as in every register), so the next save sends what is stored now.
    // Any other refusal keeps every entry for the retry.
    if (falha.changedElsewhere && recusou)
      AvisaFalhaGravacao(falha, {recusou}, recusou);
    else
      plat::ShowWarning(TextoFalhaGravacao(falha, {recusou ? recusou : &p, G.Itens, G.ItensNaoCad}));
    return R;
  }
  R.Gravado = true;
  R.Encerrado = s.Encerrado;
  R.PontuacaoGerada = s.PontuacaoGerada;
  R.CdNota = s.CdNota;
  R.FaltaNota = s.FaltaNota;
  if (s.VencimentoNota.isValid()) DtVencimentoUltimaNota = s.VencimentoNota;
  // Rows the save removed from kinds the order no longer uses are read again.
  for (auto [usa, ds] : {std::pair{formas.Cheque, G.Cheques}, std::pair{formas.Cartao, G.Cartao}})
    if (!usa && ds && ds->Active()) {
      ds->CancelUpdates();
      ds->Refresh();
    }
  // 7, 31. The window follows.
  if (G.MostraSituacao) G.MostraSituacao(s.Encerrado);
  if (G.AtualizaTitulo) G.AtualizaTitulo();
  if (G.EntraNavegacao) G.EntraNavegacao();
  if (!s.Encerrado) return R;
  if (G.VendaRapida) {
    if (G.AposGravarVendaRapida) G.AposGravarVendaRapida(R);
    if (s.PontuacaoGerada) plat::ShowInformation(QStringLiteral("Pontuação gerada com sucesso!"));
    return R;
  }
  // 33-34. Bill, printouts, the question of the compact edition.
  if (G.Config.GeraFaturaAposPedido && formas.APrazo && !G.ModoAutomatico)
    R.FaturaGerada = GeraFatura(G, s, forma);
  else if (G.Config.VisualizaImpressaoPedido && G.ImprimePedido)
    G.ImprimePedido();
  if (G.Config.ImpNotaPromissoria && formas.APrazo && !G.ModoAutomatico && G.ImprimeNotaPromissoria)
    G.ImprimeNotaPromissoria();
  if (G.Config.VersaoCompacta && !G.ModoAutomatico && plat::AskYesNo(QStringLiteral("Deseja Imprimir o Pedido?")) &&
      G.ImprimePedido)
    G.ImprimePedido();
  // 35. Points.
  if (s.PontuacaoGerada)
    plat::ShowInformation(QStringLiteral("Pontuação ") +
                          (G.ModoAutomatico ? QStringLiteral("atualizada") : QStringLiteral("gerada")) +
                          QStringLiteral(" com sucesso!"));
  return R;
}
