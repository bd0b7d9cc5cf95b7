/*
 * Takes a customer's payment, spreads it over open notes and duplicates, and can reverse it. An
 * item carries two states: Lido stays as read, while E is changed by the interest and settlement
 * steps. PagaPorCliente and PagaPorDocumento hold the cash day, write the receipt with its payment
 * kinds, lock and settle the items, then lower the customer, bill and day amounts, in one
 * transaction. Each receipt line keeps the item's stored state from before the payment, which the
 * reversal puts back. Money units run through RepeteUnidadeDeCaixa, so they must start again from
 * unchanged inputs.
 */
#include "norvane/receivables/U_Recebimento.h"

#include "norvane/core/U_Biblioteca.h"
#include "norvane/core/U_Globais.h"
#include "norvane/core/U_Pontuacao.h"
#include "norvane/receivables/U_FechamentoCaixa.h"
#include "norvane/receivables/U_TravaCaixa.h"
#include "norvane/receivables/U_RotinasFinanceiras.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Transaction.h"
#include "platform/sys/Clock.h"

using plat::Decimal;
using plat::Value;

const QString MensagemItemAlterado =
    QStringLiteral("O item já foi pago ou alterado em outra estação. Nada foi gravado.");

TItemAlterado::TItemAlterado() : std::runtime_error(MensagemItemAlterado.toStdString()) {}

namespace {

// An invalid QDate stands for a missing date and is stored as NULL.
Value Data(const QDate& d) { return d.isValid() ? Value(d) : Value(); }
// Null and empty are different here: LeEstado leaves a null QString where PAGO had no text, and
// that goes back to the database as NULL, while an empty but non-null text is stored as text.
Value Texto(const QString& s) { return s.isNull() ? Value() : Value(s); }

// Marca is the name of the selection column, which differs by table: MONTA for notes, ACAO for
// duplicates. It must be among the columns of the query that produced the row.
TEstadoItem LeEstado(const plat::Record& r, const char* Marca) {
  TEstadoItem e;
  e.Falta = r["FALTA"].asDecimal();
  e.UltPgto = r["ULTPGTO"].asDecimal();
  e.Juros = r["JUROS"].asDecimal();
  e.JurosAnt = r["JUROSANT"].asDecimal();
  e.JurosTotalPago = r["JUROSTOTALPAGO"].asDecimal();
  e.Pago = r["PAGO"].toText().value_or(QString());
  e.Marca = r[Marca].toText().value_or(QString());
  e.DtUltPgto = r["DTULTPGTO"].asDate();
  e.DtUltPgto1 = r["DTULTPGTO1"].asDate();
  e.DtCalcJuros = r["DTCALCJUROS"].asDate();
  return e;
}

// The stored values of the row, NULLs kept as they are (the reversal writes them back).
struct TEstadoBruto {
  Value Falta, Pago, UltPgto, DtUltPgto, DtUltPgto1, Juros, JurosAnt, DtCalcJuros, JurosTotalPago, Marca;
};

// NotaDe and LeEstado read these columns by name, and DuplicataDe does the same with the list
// below. A column dropped from a list must be dropped from its reader too.
const char* const ColunasNota =
    "N.CDNOTA, N.NUMNOTA, N.CDCLIENTE, N.CDPEDIDOVENDA, N.CDORDEMSERVICO, N.NUMEROOS, N.CDFATURA, N.DTNOTA,"
    " N.HORA, N.DTVENCIMENTO, N.VALOR, N.FALTA, N.PAGO, N.MONTA, N.ULTPGTO, N.DTULTPGTO, N.DTULTPGTO1, N.JUROS,"
    " N.JUROSANT, N.DTCALCJUROS, N.JUROSTOTALPAGO, C.NOME, C.CPF_CNPJ";
const char* const ColunasDuplicata =
    "D.CDDUPLICATADAFATURA, D.CDFATURA, D.NUMDUPLICATA, D.VALOR, D.DTVENCIMENTO, D.FALTA, D.PAGO, D.ACAO,"
    " D.ULTPGTO, D.DTULTPGTO, D.DTULTPGTO1, D.JUROS, D.JUROSANT, D.DTCALCJUROS, D.JUROSTOTALPAGO, D.DESPCARTORIO,"
    " D.OUTRASDESPAS, F.CDCLIENTE, F.DTMONTAGEM, C.NOME, C.CPF_CNPJ";

TItemRecebimento NotaDe(const plat::Record& r) {
  TItemRecebimento i;
  i.Tipo = 'N';
  i.Codigo = int(r["CDNOTA"].asInt());
  i.NumNota = r["NUMNOTA"].asString();
  i.CdCliente = int(r["CDCLIENTE"].asInt());
  i.CdPedidoVenda = int(r["CDPEDIDOVENDA"].asInt());
  i.CdOrdemServico = int(r["CDORDEMSERVICO"].asInt());
  i.NumeroOS = r["NUMEROOS"].asString();
  i.CdFatura = int(r["CDFATURA"].asInt());
  i.DtNota = r["DTNOTA"].asDate();
  i.Hora = r["HORA"].asTime();
  i.DtVencimento = r["DTVENCIMENTO"].asDate();
  i.Valor = r["VALOR"].asDecimal();
  i.NomeCliente = r["NOME"].asString();
  i.CpfCnpj = r["CPF_CNPJ"].asString();
  // Lido keeps the stored state for the later check against other workstations; the working copy E
  // starts equal to it. JurosListado is the interest written back if the payment does not reach
  // the item.
  i.Lido = LeEstado(r, "MONTA");
  i.E = i.Lido;
  i.JurosListado = i.E.Juros;
  return i;
}

TItemRecebimento DuplicataDe(const plat::Record& r) {
  TItemRecebimento i;
  i.Tipo = 'F';
  i.Codigo = int(r["CDDUPLICATADAFATURA"].asInt());
  i.CdFatura = int(r["CDFATURA"].asInt());
  i.NumDuplicata = r["NUMDUPLICATA"].asString();
  i.Valor = r["VALOR"].asDecimal();
  i.DtVencimento = r["DTVENCIMENTO"].asDate();
  i.DespCartorio = r["DESPCARTORIO"].asDecimal();
  i.OutrasDespas = r["OUTRASDESPAS"].asDecimal();
  i.CdCliente = int(r["CDCLIENTE"].asInt());
  i.DtMontagem = r["DTMONTAGEM"].asDate();
  i.NomeCliente = r["NOME"].asString();
  i.CpfCnpj = r["CPF_CNPJ"].asString();
  i.Lido = LeEstado(r, "ACAO");
  i.E = i.Lido;
  i.JurosListado = i.E.Juros;
  return i;
}

// The columns and tables every read of notes / of duplicates uses, and the rest of its WHERE.
QString SelecionaItens(bool Nota, const char* Condicao) {
  // The LEFT JOIN keeps an item whose customer row is missing. The plain JOIN to FATURA drops a
  // duplicate without a bill, as its customer is known only through the bill.
  return Nota ? QStringLiteral("SELECT %1 FROM NOTA N LEFT JOIN CLIENTE C ON C.CDCLIENTE = N.CDCLIENTE WHERE %2")
                    .arg(ColunasNota, Condicao)
              : QStringLiteral("SELECT %1 FROM DUPLICATADAFATURA D JOIN FATURA F ON F.CDFATURA = D.CDFATURA"
                               " LEFT JOIN CLIENTE C ON C.CDCLIENTE = F.CDCLIENTE WHERE %2")
                    .arg(ColunasDuplicata, Condicao);
}

TItens Lista(plat::Connection& c, bool Nota, const char* Condicao, const plat::Params& p,
             const TConfigRecebimento& Config, const QDate& Hoje) {
  TItens itens;
  for (const auto& r : c.query(SelecionaItens(Nota, Condicao).toStdString(), p))
    itens.push_back(Nota ? NotaDe(r) : DuplicataDe(r));
  // Automatic interest changes E and JurosListado but not Lido, so the later comparison with the
  // stored row still works on what was really read.
  AplicaJurosAutomaticos(itens, Config, Hoje);
  return itens;
}

const char* Tabela(QChar Tipo) { return Tipo == 'N' ? "NOTA" : "DUPLICATADAFATURA"; }
const char* Chave(QChar Tipo) { return Tipo == 'N' ? "CDNOTA" : "CDDUPLICATADAFATURA"; }
const char* ColunaMarca(QChar Tipo) { return Tipo == 'N' ? "MONTA" : "ACAO"; }

// The row as stored now, NULLs included, read with a lock so nobody changes it until this unit ends.
std::optional<TEstadoBruto> LeEstadoBrutoComTrava(plat::Connection& c, const TItemRecebimento& i) {
  // Table and column names cannot be bound as parameters, so they are put into the text from the
  // three fixed-name functions above; the key is bound. The lock lasts until the transaction ends,
  // so this has to run inside the payment's unit.
  const QString sql = QStringLiteral(
                          "SELECT FALTA, PAGO, ULTPGTO, DTULTPGTO, DTULTPGTO1, JUROS, JUROSANT, DTCALCJUROS,"
                          " JUROSTOTALPAGO, %1 FROM %2 WHERE %3 = :C WITH LOCK")
                          .arg(ColunaMarca(i.Tipo), Tabela(i.Tipo), Chave(i.Tipo));
  const auto r = c.queryOne(sql.toStdString(), {{"C", i.Codigo}});
  if (!r) return std::nullopt;
  // The fields are filled by position. The SELECT's order must stay that of TEstadoBruto, or the
  // receipt line would keep, for instance, a date column's value in an interest column.
  TEstadoBruto b{(*r)[0], (*r)[1], (*r)[2], (*r)[3], (*r)[4], (*r)[5], (*r)[6], (*r)[7], (*r)[8], (*r)[9]};
  return b;
}

// The item is still as the form read it (FALTA and PAGO).
bool ComoLido(const TEstadoBruto& b, const TItemRecebimento& i) {
  // Only the balance and the paid mark are compared. Interest or a selection mark changed
  // elsewhere does not refuse the payment.
  return b.Falta.asDecimal() == i.Lido.Falta && b.Pago.asString() == i.Lido.Pago;
}

// Writes the working columns of a settled item (mark 'I' by customer, untouched by document).
void GravaItemLiquidado(plat::Connection& c, const TItemRecebimento& i, bool Marca) {
  // The WHERE has the key alone, because the callers have already locked the row and compared it
  // through TravaComoLido. Called without that step, this would overwrite another workstation's
  // payment.
  QString sql = QStringLiteral(
                    "UPDATE %1 SET FALTA = :FALTA, PAGO = :PAGO, ULTPGTO = :ULTPGTO, DTULTPGTO = :DT,"
                    " DTULTPGTO1 = :DT1, JUROS = :JUROS, JUROSANT = :JANT, DTCALCJUROS = :DTJ,"
                    " JUROSTOTALPAGO = :JTP%2 WHERE %3 = :C")
                    .arg(Tabela(i.Tipo), Marca ? QStringLiteral(", %1 = 'I'").arg(ColunaMarca(i.Tipo)) : QString(),
                         Chave(i.Tipo));
  c.execute(sql.toStdString(), {{"FALTA", i.E.Falta},
                                {"PAGO", Texto(i.E.Pago)},
                                {"ULTPGTO", i.E.UltPgto},
                                {"DT", Data(i.E.DtUltPgto)},
                                {"DT1", Data(i.E.DtUltPgto1)},
                                {"JUROS", i.E.Juros},
                                {"JANT", i.E.JurosAnt},
                                {"DTJ", Data(i.E.DtCalcJuros)},
                                {"JTP", i.E.JurosTotalPago},
                                {"C", i.Codigo}});
}

// An item the payment did not settle: only its listed interest and, when it was shown, the mark
// 'N'; its balance stays as stored (the interest taken in at the choice is not kept).
void GravaItemNaoLiquidado(plat::Connection& c, const TItemRecebimento& i) {
  // IS NOT DISTINCT FROM also matches NULL with NULL, which a plain equals sign would not. The
  // number of rows is not checked: if the item changed elsewhere, its new state is left alone and
  // the payment of the other items goes on.
  QString sql = QStringLiteral("UPDATE %1 SET JUROS = :JUROS%2 WHERE %3 = :C AND FALTA IS NOT DISTINCT FROM :FL"
                               " AND PAGO IS NOT DISTINCT FROM :PL")
                    .arg(Tabela(i.Tipo), i.Visivel ? QStringLiteral(", %1 = 'N'").arg(ColunaMarca(i.Tipo)) : QString(),
                         Chave(i.Tipo));
  // Nothing is written when the interest is the stored one and the mark is already "N" or the item
  // is hidden by the date filter. This keeps untouched rows out of the transaction.
  if (i.JurosListado == i.Lido.Juros && (!i.Visivel || i.Lido.Marca == "N")) return;  // nothing changes
  c.execute(sql.toStdString(), {{"JUROS", i.JurosListado},
                                {"C", i.Codigo},
                                {"FL", i.Lido.Falta},
                                {"PL", i.Lido.Pago.isEmpty() ? Value() : Value(i.Lido.Pago)}});
}

// The receipt line of a settled item with the item's state before the payment.
// VALOR = ULTPGTO - E, VALORREAL = ULTPGTO; Abatido: what the customer's balance and the bill lose.
Decimal InsereLinha(plat::Connection& c, int CdRec, const TItemRecebimento& i, const Decimal& extra,
                    const TEstadoBruto& Antes, const std::optional<Decimal>& AbatidoDado) {
  const int cd = int(c.execute("EXECUTE PROCEDURE INCREMENTA_ITENSRECEBIMENTO").outputs["CODIGO"].asInt());
  // With ULTPGTO 105.00 of which 5.00 is extra interest, VALOR is 100.00 and VALORREAL 105.00. The
  // extra part never belonged to the item's balance, so it must not lower the customer's or the
  // bill's.
  const Decimal valor = i.E.UltPgto - extra;
  // Payment by customer passes no amount, and the line's own VALOR is used. Payment by document
  // passes the whole money spread, which can differ from VALOR by the few cents its validation
  // allows.
  const Decimal Abatido = AbatidoDado.value_or(valor);
  c.execute(
      "INSERT INTO ITENSRECEBIMENTO (CDITEMRECEBIMENTO, CDRECEBIMENTO, CDNOTA, CDDUPLICATADAFATURA, VALOR, VALORREAL,"
      " FALTA, PAGO, ULTPGTO, DTULTPGTO, DTULTPGTO1, JUROS, JUROSANT, DTCALCJUROS, JUROSTOTALPAGO, MARCA, ABATIDO)"
      " VALUES (:CD, :REC, :NOTA, :DUPL, :VALOR, :REAL, :FALTA, :PAGO, :ULT, :DT, :DT1, :JUROS, :JANT, :DTJ, :JTP,"
      " :MARCA, :ABAT)",
      {{"CD", cd},
       {"REC", CdRec},
       {"NOTA", i.Tipo == 'N' ? Value(i.Codigo) : Value()},
       {"DUPL", i.Tipo == 'F' ? Value(i.Codigo) : Value()},
       {"VALOR", valor},
       {"REAL", i.E.UltPgto},
       {"FALTA", Antes.Falta},
       {"PAGO", Antes.Pago},
       {"ULT", Antes.UltPgto},
       {"DT", Antes.DtUltPgto},
       {"DT1", Antes.DtUltPgto1},
       {"JUROS", Antes.Juros},
       {"JANT", Antes.JurosAnt},
       {"DTJ", Antes.DtCalcJuros},
       {"JTP", Antes.JurosTotalPago},
       {"MARCA", Antes.Marca},
       {"ABAT", Abatido}});
  return Abatido;
}

void AtualizaFaltaFatura(plat::Connection& c, int CdFatura, const Decimal& Valor) {
  // A relative update, so that several duplicates of one bill paid in the same receipt each take
  // off their own part.
  c.execute("UPDATE FATURA SET FALTA = FALTA - :V WHERE CDFATURA = :F", {{"V", Valor}, {"F", CdFatura}});
}

// The header, the kinds and the cash-book credits of a new receipt.
int GravaCabecalhoEFormas(plat::Connection& c, const TPagamento& p) {
  // The receipt's key is drawn first because the cash, cheque, card and cash-book rows below all
  // refer to it. The function returns it for the item lines.
  const int cd = int(c.execute("EXECUTE PROCEDURE INCREMENTA_RECEBIMENTO").outputs["CODIGO"].asInt());
  const Decimal din = ValorDaForma(p, 'D');
  const Decimal car = ValorDaForma(p, 'C');
  Decimal chq = ValorDaForma(p, 'X');
  if (p.Formas.Cheque) {
    Decimal soma;
    for (const auto& ch : p.Cheques) soma += ch.Valor;
    // Cheques of 60.00 and 50.00 against a cheque amount of 100.00 store 110.00; when the typed
    // cheques add up to less, the amount stays 100.00.
    if (soma > chq) chq = soma;  // the cheques typed above the cheque amount raise it
  }
  // Read here because the payment later overwrites DTULTIMOMOV; the receipt keeps the date from
  // before it. Moving the customer's update ahead of this call would lose that date.
  const Value dtMov = c.scalar("SELECT DTULTIMOMOV FROM CLIENTE WHERE CDCLIENTE = :C", {{"C", p.CdCliente}});
  // A kind that was not used is stored as NULL, not zero. VALORSEMACERTO is the money before the
  // adjustment: 100.00 paid with a discount of 5.00 and extra interest of 2.00 gives 103.00, the
  // same sum ValorASpalhar works out.
  c.execute(
      "INSERT INTO RECEBIMENTO (CDRECEBIMENTO, CDCLIENTE, CDFORMAPAG, VALORTOTAL, DTPAGAMENTO, DATA, HORA, CDUSUARIO,"
      " PEDIDO, VALOREMDINHEIRO, VALOREMCHEQUE, VALOREMCARTAO, DESCONTO, JUROS, VALORSEMACERTO, DTULTIMOMOVCLIENTE)"
      " VALUES (:CD, :CLI, :FP, :VT, :DT, :DT, :HORA, :USU, 'N', :DIN, :CHQ, :CAR, :DESC, :JUROS, :VSA, :DTMOV)",
      {{"CD", cd},
       {"CLI", p.CdCliente},
       {"FP", p.CdFormaPag ? Value(p.CdFormaPag) : Value()},
       {"VT", p.P},
       {"DT", Data(p.Data)},
       {"HORA", p.Hora},
       {"USU", p.CdUsuario},
       {"DIN", p.Formas.Dinheiro ? Value(din) : Value()},
       {"CHQ", p.Formas.Cheque ? Value(chq) : Value()},
       {"CAR", p.Formas.Cartao ? Value(car) : Value()},
       {"DESC", p.DescontoAcerto},
       {"JUROS", p.JurosExtraAcerto + p.JurosAutomaticos},
       {"VSA", p.P + p.DescontoAcerto - p.JurosExtraAcerto},
       {"DTMOV", dtMov}});
  if (p.Formas.Dinheiro) {
    const int k = int(c.execute("EXECUTE PROCEDURE SP_GEN_DINHEIRO_ID").outputs["ID"].asInt());
    c.execute("INSERT INTO DINHEIRO (CDDINHEIRO, CDRECEBIMENTO, DATARECEBIMENTO, VALOR) VALUES (:K, :R, :D, :V)",
              {{"K", k}, {"R", cd}, {"D", Data(p.Data)}, {"V", din}});
  }
  if (p.Formas.Cheque) {
    // A new cheque starts with CDSITUACAO 1 and COMPENSADO "N". MotivoRecusaEstorno takes anything
    // else as a cheque that has moved on and refuses the reversal, so these starting values and
    // that test belong together.
    for (const auto& ch : p.Cheques) {
      const int k = int(c.execute("EXECUTE PROCEDURE SP_GEN_CHEQUE_ID").outputs["ID"].asInt());
      c.execute(
          "INSERT INTO CHEQUE (CDCHEQUE, CDRECEBIMENTO, CDCLIENTE, CDBANCO, AGENCIA, CONTA, NUMERO, EMITENTE,"
          " CPFCNPJEMITENTE, PORTADOR, CPFCNPJPORTADOR, VALOR, DATARECEBIMENTO, DATAVENCIMENTO, AVISTA, CDSITUACAO,"
          " OBSERVACAO, COMPENSADO) VALUES (:K, :R, :CLI, :B, :AG, :CT, :NUM, :EM, :CPFE, :PO, :CPFP, :V, :DR, :DV,"
          " :AV, 1, :OBS, 'N')",
          {{"K", k},
           {"R", cd},
           {"CLI", p.CdCliente},
           {"B", ch.CdBanco ? Value(ch.CdBanco) : Value()},
           {"AG", ch.Agencia},
           {"CT", ch.Conta},
           {"NUM", ch.Numero},
           {"EM", ch.Emitente},
           {"CPFE", ch.CpfCnpjEmitente},
           {"PO", ch.Portador},
           {"CPFP", ch.CpfCnpjPortador},
           {"V", ch.Valor},
           {"DR", Data(ch.DataRecebimento)},
           {"DV", Data(ch.DataVencimento)},
           {"AV", ch.AVista ? "S" : "N"},
           {"OBS", Texto(ch.Observacao)}});
    }
  }
  // The card row needs both the kind and its details; without CartaoDados the card amount stands
  // in the receipt's header only. Instalments are created for credit ("C"), not for debit.
  if (p.Formas.Cartao && p.CartaoDados) {
    const auto& k = *p.CartaoDados;
    const int cdPag = int(c.execute("EXECUTE PROCEDURE SP_GEN_PAGAMENTOSACARTAO_ID").outputs["ID"].asInt());
    const Decimal parcela = ValorParcelaCartao(car, k.NumParcelas);
    c.execute(
        "INSERT INTO PAGAMENTOSACARTAO (CDPAGAMENTOACARTAO, CDRECEBIMENTO, CDCLIENTE, VALORTOTAL, DATARECEBIMENTO,"
        " CREDITODEBITO, NUMPARCELAS, VALORPARCELA) VALUES (:K, :R, :CLI, :V, :D, :CD, :N, :VP)",
        {{"K", cdPag},
         {"R", cd},
         {"CLI", p.CdCliente},
         {"V", car},
         {"D", Data(p.Data)},
         {"CD", k.CreditoDebito},
         {"N", k.NumParcelas},
         {"VP", parcela}});
    // The instalments add up to the card amount: the last takes the cents the cut leaves.
    if (k.CreditoDebito == "C") GravaParcelasCartao(c, cdPag, car, k.NumParcelas, p.Data);
  }
  // CDRECEBIMENTO ties the credits to the receipt, and the reversal of a closed day finds them by
  // it and by type "C". Descriptions are cut to 50 characters, the length that reversal also
  // keeps.
  for (const auto& cr : p.Creditos) {
    c.execute(
        "INSERT INTO MOVIMENTO (CDMOVIMENTO, NUMCONTACRED, DTMOVIMENTO, DESCRICAO, VALOR, TIPO, CDRECEBIMENTO)"
        " VALUES (1, :CONTA, :D, :T, :V, 'C', :R)",
        {{"CONTA", cr.NumContaCred}, {"D", Data(p.Data)}, {"T", cr.Descricao.left(50)}, {"V", cr.Valor}, {"R", cd}});
  }
  return cd;
}

// The receipt's amounts on its day, which the unit holds as open since its first statement.
void AtualizaCaixa(plat::Connection& c, const QDate& Data, const Decimal& Recebido, const Decimal& Juros,
                   const Decimal& Desconto) {
  // COALESCE lets the first receipt of the day add to columns still NULL. The reversal calls this
  // with negative amounts to take a receipt out again.
  const auto r = c.execute(
      "UPDATE CAIXADIARIO SET RECEBIMENTO = COALESCE(RECEBIMENTO, 0) + :R, JUROS = COALESCE(JUROS, 0) + :J,"
      " DESCONTO = COALESCE(DESCONTO, 0) + :D WHERE DATA = :DATA AND LANCADO = 'N'",
      {{"R", Recebido}, {"J", Juros}, {"D", Desconto}, {"DATA", Data}});
  // No row changed means the day does not exist or is no longer open. The throw abandons the whole
  // unit, so no receipt stays stored without its amounts on the day.
  if (r.rowsAffected != 1) throw TCaixaFechado(Data, MensagemCaixaJaEncerrado(Data));
}

// Before an item is settled in the unit: locks it and checks it is as read; its stored values. A
// lock met on it reaches the payment's caller, which runs the unit again: only an item found
// changed (its open amount or its paid mark) refuses the payment.
TEstadoBruto TravaComoLido(plat::Connection& c, const TItemRecebimento& i) {
  const auto antes = LeEstadoBrutoComTrava(c, i);
  // A deleted item and a changed one are refused alike. The returned values are those from before
  // the settlement, so this must come ahead of GravaItemLiquidado.
  if (!antes || !ComoLido(*antes, i)) throw TItemAlterado();
  return *antes;
}

QString DescricaoPontosNota(const TItemRecebimento& n) {
  return QStringLiteral("QUITAÇÃO DE VENDA PEDIDO/OS Nº ") + (n.CdPedidoVenda ? QString::number(n.CdPedidoVenda) : QString()) +
         (n.CdOrdemServico ? n.NumeroOS : QString());
}

}  // namespace

// ---- Settings -----------------------------------------------------------------------------------

bool ConfigUsaLigado(plat::Connection& Conexao, const QString& NomeCampo) {
  const Value v = Conexao.scalar("SELECT FIRST 1 VER FROM CONFIGUSA WHERE NOMECAMPO = :N", {{"N", NomeCampo}});
  return v.asString() == "S";
}

TConfigRecebimento LeConfigRecebimento(plat::Connection& Conexao) {
  TConfigRecebimento c;
  // With no row in CONFIGURACAO the defaults of TConfigRecebimento stay. The three CONFIGUSA
  // switches are read one by one below, and UsaRelacionamento comes from a global and not from
  // this connection.
  if (const auto r = Conexao.queryOne(
          "SELECT FIRST 1 CALCULOJUROSAUTOMATICO, JUROSDUPLPEDIDO, IMPRESSORA_VENDARAPIDA FROM CONFIGURACAO")) {
    c.JurosAutomatico = (*r)[0].asString() == "S";
    c.TaxaJuros = (*r)[1].asDecimal();
    c.ImpressoraVendaRapida = (*r)[2].asString();
  }
  c.UsaSituacaoOS = ConfigUsaLigado(Conexao, "Usa_situacao_OS");
  c.UsaRecursoLancarCaixa = ConfigUsaLigado(Conexao, "Usa_recurso_lancar_caixa");
  c.PanelDuplicatas = ConfigUsaLigado(Conexao, "Recebimento_Panel_Duplicatas");
  c.UsaRelacionamento = UsaRelacionamentoCliente;
  return c;
}

// ---- Open items ---------------------------------------------------------------------------------

Decimal JurosAutomaticoItem(const TConfigRecebimento& Config, const TItemRecebimento& Item, const QDate& Hoje) {
  // Interest runs from the last date it was calculated, or from the due date when it never was.
  // Starting again from the due date after a part payment would charge days already covered.
  const QDate inicio = Item.E.DtCalcJuros.isValid() ? Item.E.DtCalcJuros : Item.DtVencimento;
  return CalculaJuros(Item.E.Falta, inicio, Hoje, Config.TaxaJuros).rounded(2, plat::Rounding::HalfAwayFromZero);
}

void AplicaJurosAutomaticos(TItens& Itens, const TConfigRecebimento& Config, const QDate& Hoje) {
  // When the setting is off, the interest stored with the item stays. When it is on, the new
  // figure also becomes JurosListado, so GravaItemNaoLiquidado stores it even for items the money
  // did not reach.
  if (!Config.JurosAutomatico) return;
  for (auto& i : Itens) {
    i.E.Juros = JurosAutomaticoItem(Config, i, Hoje);
    i.JurosListado = i.E.Juros;
  }
}

TItens NotasAbertasCliente(plat::Connection& Conexao, int CdCliente, const TConfigRecebimento& Config, const QDate& Hoje) {
  // PagaPorCliente spends the money in list order, so this ORDER BY decides which note is paid
  // first; the key at its end settles ties. NULL in PAGO counts as open, and notes already in a
  // bill are owed through their duplicates instead.
  return Lista(Conexao, true,
               "N.CDCLIENTE = :C AND (N.PAGO <> 'S' OR N.PAGO IS NULL) AND N.CDFATURA IS NULL"
               " ORDER BY N.DTNOTA, N.CDPEDIDOVENDA, N.CDORDEMSERVICO, N.CDNOTA",
               {{"C", CdCliente}}, Config, Hoje);
}

TItens DuplicatasAbertasCliente(plat::Connection& Conexao, int CdCliente, const TConfigRecebimento& Config,
                                const QDate& Hoje) {
  // The earliest due date comes first and is therefore paid first by PagaPorCliente.
  return Lista(Conexao, false,
               "F.CDCLIENTE = :C AND F.SAI = 'S' AND (D.PAGO = 'N' OR D.PAGO IS NULL)"
               " ORDER BY D.DTVENCIMENTO, D.NUMDUPLICATA, D.CDDUPLICATADAFATURA",
               {{"C", CdCliente}}, Config, Hoje);
}

// The searches by the beginning of a number are served by the indexes on those numbers (an integer
// one as text, the number joined to an empty text, the expression its index holds); the text is
// declared wider than the columns, so that a long one finds nothing rather than fails. The notes
// without a bill are most of the notes: the bill's index is kept out of the note search (its
// column plus zero), which would otherwise read every such note before the number's index.
TItens NotasPorNumero(plat::Connection& Conexao, const QString& Texto, const TConfigRecebimento& Config,
                      const QDate& Hoje) {
  return Lista(Conexao, true,
               "(N.PAGO <> 'S' OR N.PAGO IS NULL) AND N.CDFATURA + 0 IS NULL"
               " AND (N.CDPEDIDOVENDA || '' STARTING WITH CAST(:T AS VARCHAR(40))"
               " OR N.NUMEROOS STARTING WITH CAST(:T AS VARCHAR(40)))"
               " ORDER BY N.DTNOTA, N.CDPEDIDOVENDA, N.CDORDEMSERVICO, N.CDNOTA",
               {{"T", Texto}}, Config, Hoje);
}

TItens DuplicatasPorNumero(plat::Connection& Conexao, const QString& Texto, const TConfigRecebimento& Config,
                           const QDate& Hoje) {
  return Lista(Conexao, false,
               "F.SAI = 'S' AND (D.PAGO <> 'S' OR D.PAGO IS NULL) AND D.NUMDUPLICATA STARTING WITH CAST(:T AS VARCHAR(40))"
               " ORDER BY D.NUMDUPLICATA, D.DTVENCIMENTO, D.CDDUPLICATADAFATURA",
               {{"T", Texto}}, Config, Hoje);
}

std::optional<TItemRecebimento> LeItemQualquer(plat::Connection& Conexao, QChar Tipo, int Codigo) {
  const bool nota = Tipo == 'N';
  // Finds the item whether paid or open, and does not apply automatic interest as the lists do.
  // LeItem adds the test that turns a paid item into no result.
  const QString sql = SelecionaItens(nota, nota ? "N.CDNOTA = :K" : "D.CDDUPLICATADAFATURA = :K");
  const auto r = Conexao.queryOne(sql.toStdString(), {{"K", Codigo}});
  if (!r) return std::nullopt;
  return nota ? NotaDe(*r) : DuplicataDe(*r);
}

std::optional<TItemRecebimento> LeItem(plat::Connection& Conexao, QChar Tipo, int Codigo) {
  auto i = LeItemQualquer(Conexao, Tipo, Codigo);
  if (i && i->E.Pago == "S") return std::nullopt;
  return i;
}

namespace {
std::vector<TClienteBusca> BuscaClientes(plat::Connection& c, const char* Condicao, const QString& Texto) {
  std::vector<TClienteBusca> v;
  // Condicao is joined into the statement, so it must be fixed text such as the two callers pass.
  // What the user types goes through the :T parameter.
  const std::string sql = std::string("SELECT CDCLIENTE, NOME, CPF_CNPJ FROM CLIENTE WHERE ") + Condicao + " ORDER BY NOME";
  for (const auto& r : c.query(sql, {{"T", Texto}})) v.push_back({int(r[0].asInt()), r[1].asString(), r[2].asString()});
  return v;
}
}  // namespace

std::vector<TClienteBusca> BuscaClientesPorCodigo(plat::Connection& Conexao, const QString& Texto) {
  return BuscaClientes(Conexao, "CDCLIENTE || '' STARTING WITH CAST(:T AS VARCHAR(40))", Texto);
}

std::vector<TClienteBusca> BuscaClientesPorNome(plat::Connection& Conexao, const QString& Texto) {
  return BuscaClientes(Conexao, "NOME STARTING WITH :T OR NOMEFANTASIA STARTING WITH :T", Texto);
}

// ---- Preparing ----------------------------------------------------------------------------------

Decimal TomaJurosPorCliente(TItens& Notas, TItens& Duplicatas) {
  Decimal total;
  for (TItens* lista : {&Notas, &Duplicatas})
    for (auto& i : *lista) {
      // Hidden items are passed over even when marked, as in the totals and in the payment itself.
      if (!i.Visivel || !i.Marcado()) continue;
      // With a balance of 100.00 and interest of 3.00, Falta becomes 103.00, JurosAnt 3.00, and
      // 3.00 goes into the returned total. Call it once for a choice: a second call would add the
      // interest again. Lido.Falta stays at 100.00 for the later check.
      i.E.JurosAnt = i.E.Juros;
      total += i.E.Juros;
      i.E.Falta += i.E.Juros;
    }
  return total;
}

Decimal TomaJurosDocumento(TItemRecebimento& Item, const TItemRecebimento& Listado) {
  // The balance is worked out from Listado and not from Item, so with a separate listed copy the
  // call can be repeated without the interest piling up. A duplicate of 100.00 with interest of
  // 3.00, DespCartorio 10.00 and OutrasDespas 2.00 gives 115.00, but only the 3.00 is returned.
  Item.E.Falta = Listado.E.Falta + Listado.E.Juros;
  if (Item.Tipo == 'F') Item.E.Falta += Listado.DespCartorio + Listado.OutrasDespas;
  Item.E.Juros = Listado.E.Juros;
  Item.JurosListado = Listado.JurosListado;
  Item.E.JurosAnt = Item.E.Juros;
  return Item.E.Juros;
}

Decimal ValorASpalhar(const Decimal& P, const Decimal& DescontoAcerto, const Decimal& JurosExtraAcerto) {
  // A discount settles balance without money, and extra interest is money that settles no balance.
  // Paying 98.00 with a discount of 5.00 and extra interest of 3.00 spreads 100.00 over the items.
  return P + DescontoAcerto - JurosExtraAcerto;
}

// Rounds to cents with ties going to the even digit: 10.125 becomes 10.12 and 10.135 becomes
// 10.14. The settlement decisions compare both sides through it, so a fraction of a cent does not
// leave an item open.
Decimal Dois(const Decimal& x) { return x.rounded(2, plat::Rounding::HalfEven); }

// Changes Item.E and uses up R, but writes nothing to the database. The returned extra interest
// has to be passed on to InsereLinha, which takes it off ULTPGTO to get the line's VALOR.
Decimal LiquidaItem(TItemRecebimento& Item, Decimal& R, TLiquidacao Modo, const QDate& Data) {
  if (Modo == TLiquidacao::Nenhuma) return Decimal();
  // Read before any field of the item is rewritten. It goes on top of ULTPGTO below without using
  // up R, because ValorASpalhar has already taken it out of the money.
  const Decimal extra = Item.JurosExtra();
  if (Modo == TLiquidacao::Total) {
    Item.E.Pago = QStringLiteral("S");
    Item.E.UltPgto = Item.E.Falta + extra;
    Item.E.Falta = Decimal();
    // With a balance of 80.00, extra interest of 2.00 and R at 100.00, ULTPGTO is 82.00, the
    // balance 0 and R 20.00. A balance a fraction of a cent above R can leave R just below zero,
    // which the next choice treats as no money left.
    R -= Item.E.UltPgto - extra;
  } else {
    // With a balance of 80.00, extra interest of 2.00 and R at 50.00, the balance becomes 30.00,
    // ULTPGTO 52.00 and R 0. The balance must be lowered before R is cleared.
    Item.E.Falta = Item.E.Falta - R;
    Item.E.UltPgto = R + extra;
    R = Decimal();
    if (Item.E.Pago.isEmpty()) Item.E.Pago = QStringLiteral("N");
  }
  // The order matters from here on: the previous payment date moves to DtUltPgto1 before it is
  // replaced, and Juros is tested, copied and added to JurosTotalPago before it is cleared.
  // DtCalcJuros moves only when interest was taken, so otherwise its period keeps running.
  Item.E.DtUltPgto1 = Item.E.DtUltPgto;
  Item.E.DtUltPgto = Data;
  if (Item.E.Juros > Decimal()) Item.E.DtCalcJuros = Data;
  Item.E.JurosAnt = Item.E.Juros;
  Item.E.JurosTotalPago = Item.E.JurosTotalPago + Item.E.Juros;
  Item.E.Juros = Decimal();
  return extra;
}

TLiquidacao LiquidacaoPorCliente(const TItemRecebimento& Item, const Decimal& R) {
  // Full when the balance fits in the money at the cent; in part while the money is below it.
  if (R <= Decimal()) return TLiquidacao::Nenhuma;
  // A balance of 50.004 against 50.00 rounds to the same cents and is paid in full. Against 30.00
  // it is paid in part, and with no money left the item is not touched.
  if (Dois(Item.E.Falta) <= Dois(R)) return TLiquidacao::Total;
  if (R < Item.E.Falta) return TLiquidacao::Parcial;
  return TLiquidacao::Nenhuma;
}

QString ValidaValorPago(const Decimal& R, const TItens& Notas, const TItens& Duplicatas) {
  // An empty text means accepted. The sum uses the working balances, so interest has to be taken
  // in by TomaJurosPorCliente before this check. With 100.00 chosen, 100.05 still passes and
  // 100.06 is refused.
  if (R <= Decimal()) return QStringLiteral("O Valor do Pagamento Não pode ser R$ 0,00");
  Decimal soma;
  for (const TItens* lista : {&Notas, &Duplicatas})
    for (const auto& i : *lista)
      if (i.Visivel && i.Marcado()) soma += i.E.Falta;
  if (R - soma > Decimal::fromString("0.05"))
    return QStringLiteral("O Valor do Pagamento excede o valor das Notas e Duplicatas marcadas");
  return {};
}

QString ValidaValorPagoDocumento(const Decimal& R, const TItemRecebimento& Item) {
  if (R <= Decimal()) return QStringLiteral("O Valor do Pagamento Deve maior que R$ 0,00!");
  // The limits differ by type: a duplicate of 100.00 accepts up to 100.05, while a note of 100.00
  // refuses 100.01 because it is compared at the cent.
  if (Item.Tipo == 'F') {
    if (R - Item.E.Falta > Decimal::fromString("0.05"))
      return QStringLiteral("O Valor do Pagamento excedeu o valor da Fatura!");
  } else if (Dois(Item.E.Falta) < Dois(R)) {
    return QStringLiteral("O Valor do Pagamento deve ser menor ou igual ao valor da Nota!");
  }
  return {};
}

// ---- Kinds --------------------------------------------------------------------------------------

TFormasPagamento IdentificaFormasPagamento(plat::Connection& Conexao, const QString& DescricaoForma) {
  const Value tipo = Conexao.scalar("SELECT FIRST 1 TIPO FROM FORMAPAG WHERE DESCRICAO = :D", {{"D", DescricaoForma}});
  return IdentificaFormasPagamento(tipo.asString().trimmed());
}

QString TextoCreditoDinheiro(const QString& Documento) {
  return Documento.isEmpty() ? QStringLiteral("Recebimento a DINHEIRO") : QStringLiteral("Receb. DINHEIRO - ") + Documento;
}
QString TextoCreditoCheque(const QString& Documento) {
  return Documento.isEmpty() ? QStringLiteral("Recebimento a CHEQUE") : QStringLiteral("Receb. CHEQUE - ") + Documento;
}
QString TextoCreditoCartao(const QString& CreditoDebito, const QString& Documento) {
  const QString tipo = CreditoDebito == "C" ? QStringLiteral("CARTÃO DE CREDITO") : QStringLiteral("CARTÃO DE DEBITO");
  return Documento.isEmpty() ? QStringLiteral("Recebimento a ") + tipo : QStringLiteral("Receb. ") + tipo + " - " + Documento;
}
QString DocumentoDoItem(const TItemRecebimento& Item) {
  if (Item.Tipo == 'F') return QStringLiteral("DUPLIC. Nº ") + Item.NumDuplicata;
  if (Item.CdPedidoVenda) return QStringLiteral("PEDIDO Nº ") + QString::number(Item.CdPedidoVenda);
  return QStringLiteral("OS Nº ") + Item.NumeroOS;
}

bool SomaDasFormasConfere(const TFormasPagamento& Formas, const Decimal& P, const std::optional<Decimal>& Dinheiro,
                          const std::optional<Decimal>& Cheque, const std::optional<Decimal>& Cartao) {
  // With a single kind there is nothing to add up, since ValorDaForma then gives it the whole
  // payment. With more, a kind chosen but left blank counts as zero, so 60.00 in cash and a blank
  // cheque amount do not match 100.00.
  if (Formas.N < 2) return true;
  Decimal soma;
  if (Formas.Dinheiro) soma += Dinheiro.value_or(Decimal());
  if (Formas.Cheque) soma += Cheque.value_or(Decimal());
  if (Formas.Cartao) soma += Cartao.value_or(Decimal());
  return soma.toFixed(2) == P.toFixed(2);
}

// ---- Choosing items and adjusting ---------------------------------------------------------------

TTotaisEscolha TotaisEscolha(const TItens& Notas, const TItens& Duplicatas) {
  TTotaisEscolha t;
  for (const auto& n : Notas)
    if (n.Visivel && n.Marcado()) t.Notas += n.TotalEscolha();
  for (const auto& d : Duplicatas)
    if (d.Visivel && d.Marcado()) t.Duplicatas += d.TotalEscolha();
  return t;
}

void FiltraPorData(TItens& Notas, TItens& Duplicatas, const QDate& Inicio, const QDate& Fim) {
  // Both ends of the period are included; notes go by their own date and duplicates by the due
  // date. Only visibility changes: a hidden item keeps its mark, yet totals and payment treat it
  // as not chosen until it is shown again.
  for (auto& n : Notas) n.Visivel = n.DtNota >= Inicio && n.DtNota <= Fim;
  for (auto& d : Duplicatas) d.Visivel = d.DtVencimento >= Inicio && d.DtVencimento <= Fim;
}

void LimpaFiltroData(TItens& Notas, TItens& Duplicatas) {
  for (auto& n : Notas) n.Visivel = true;
  for (auto& d : Duplicatas) d.Visivel = true;
}

void MarcaTodos(TItens& Itens, bool Marca) {
  // Hidden items keep the mark they had, so clearing the filter can bring back earlier choices.
  for (auto& i : Itens)
    if (i.Visivel) i.E.Marca = Marca ? QStringLiteral("S") : QStringLiteral("N");
}

TCorVencimento CorVencimento(const QDate& Vencimento, const QDate& DataCaixa) {
  if (Vencimento < DataCaixa) return TCorVencimento::Vencido;
  if (Vencimento == DataCaixa) return TCorVencimento::NoDia;
  return TCorVencimento::AVencer;
}

TTotaisAcerto TotaisAcerto(const Decimal& Valor, const Decimal& Juros, const Decimal& JurosAutomaticos,
                           const Decimal& Desconto, const std::optional<Decimal>& ValorPagoDigitado) {
  TTotaisAcerto t;
  // Only the interest above or below the automatic part is added, so Valor is expected to hold the
  // automatic interest already. Valor 103.00 with interest 5.00, automatic 3.00 and discount 1.00
  // gives 104.00; a typed 110.00 leaves change of 6.00, and a typed 100.00 leaves none.
  t.TotalAPagar = Valor + (Juros - JurosAutomaticos) - Desconto;
  t.ValorPago = ValorPagoDigitado.value_or(t.TotalAPagar);
  const Decimal troco = t.ValorPago - t.TotalAPagar;
  t.Troco = troco > Decimal() ? troco : Decimal();
  return t;
}

Decimal DescontoPorPercentual(const Decimal& Valor, const Decimal& Porcentagem) {
  return ValorPercentual(Valor, Porcentagem).rounded(2, plat::Rounding::HalfAwayFromZero);
}

Decimal RecalculaJuros(const std::vector<TItemRecebimento*>& Itens, const Decimal& Taxa, const QDate& Hoje) {
  Decimal soma;
  for (TItemRecebimento* i : Itens) {
    const QDate inicio = i->E.DtCalcJuros.isValid() ? i->E.DtCalcJuros : i->DtVencimento;
    // The interest already taken into the balance is removed first, so that no interest is charged
    // on it: 103.00 with JurosAnt 3.00 is calculated on 100.00. Falta and JurosAnt stay as they
    // are; the caller's items get the new Juros.
    i->E.Juros = CalculaJuros(i->E.Falta - i->E.JurosAnt, inicio, Hoje, Taxa).rounded(2, plat::Rounding::HalfAwayFromZero);
    soma += i->E.Juros;
  }
  return soma;
}

Decimal SomaJuros(const std::vector<TItemRecebimento*>& Itens) {
  Decimal soma;
  for (const TItemRecebimento* i : Itens) soma += i->E.Juros;
  return soma;
}

// The pointers lead into Itens itself, so changes made through them reach the list. They hold only
// while the list is neither resized nor destroyed.
std::vector<TItemRecebimento*> ItensMarcados(TItens& Itens) {
  std::vector<TItemRecebimento*> v;
  for (auto& i : Itens)
    if (i.Visivel && i.Marcado()) v.push_back(&i);
  return v;
}

Decimal TLancamentoCheques::Total() const {
  Decimal soma;
  for (const auto& ch : Cheques) soma += ch.Valor;
  return soma;
}

Decimal ValorDaForma(const TPagamento& p, QChar Forma) {
  // With one kind the whole payment is its amount and the separate fields are ignored, so a screen
  // need not fill them. A kind not chosen, or another letter, gives zero.
  const bool uma = p.Formas.N == 1;
  if (Forma == 'D') return p.Formas.Dinheiro ? (uma ? p.P : p.Dinheiro) : Decimal();
  if (Forma == 'X') return p.Formas.Cheque ? (uma ? p.P : p.Cheque) : Decimal();
  if (Forma == 'C') return p.Formas.Cartao ? (uma ? p.P : p.Cartao) : Decimal();
  return Decimal();
}

std::optional<Decimal> RestoAposDinheiro(const TFormasPagamento& Formas, const Decimal& P, const Decimal& Dinheiro) {
  // The remainder belongs to one kind only when exactly two are in use: 100.00 with 30.00 in cash
  // leaves 70.00. The result is negative when the cash is above P.
  if (Formas.N != 2) return std::nullopt;
  return P - Dinheiro;
}

// ---- The payment --------------------------------------------------------------------------------

namespace {

// After a note settled in full: its service order paid, points tried.
bool DepoisDaNotaQuitada(plat::Connection& c, int CdRec, const TPagamento& p, const TItemRecebimento& n,
                         const TConfigRecebimento& Config) {
  // The service order is marked whether or not points are in use. The result tells only whether
  // points were given, and is false without any lookup when the feature is off.
  if (Config.UsaSituacaoOS && n.CdOrdemServico) QuitaSituacaoOS(c, n.CdOrdemServico, p.CdFunc);
  return Config.UsaRelacionamento && PontuaQuitacaoNota(c, CdRec, p.CdCliente, n);
}

}  // namespace

TResultadoPagamento PagaPorCliente(plat::Connection& Conexao, const TPagamento& Pagamento, const TItens& NotasIn,
                                   const TItens& DuplicatasIn, const TConfigRecebimento& Config) {
  // Another workstation's money unit met on the day, the customer or an item: the payment runs
  // again from the lists as read.
  TResultadoPagamento res = RepeteUnidadeDeCaixa(Conexao, [&] {
    // The copies and the inner result are made within the lambda because settling changes them. A
    // repeated run must not find balances already lowered or counts already raised by the run that
    // was rolled back.
    TItens notas = NotasIn, dupls = DuplicatasIn;
    TResultadoPagamento res;
    Decimal R = ValorASpalhar(Pagamento.P, Pagamento.DescontoAcerto, Pagamento.JurosExtraAcerto);
    plat::TransactionScope unidade(Conexao);
    // The day is held before anything is written. AtualizaCaixa at the end counts on it still
    // being open, and the reversal takes its locks in the same order, the day first and then the
    // receipt.
    TravaCaixaAberto(Conexao, Pagamento.Data, TMomentoCaixa::Recebimentos);
    res.CdRecebimento = GravaCabecalhoEFormas(Conexao, Pagamento);
    // Notes come before duplicates. With 150.00 to spread and notes of 100.00 and 80.00, the first
    // is paid in full, the second gets 50.00 and the duplicates get nothing.
    for (auto& n : notas) {
      if (!n.Visivel || !n.Marcado()) {
        // Items not chosen are written too, so the interest shown in the list and the cleared mark
        // are kept. GravaItemNaoLiquidado makes no statement when neither differs.
        GravaItemNaoLiquidado(Conexao, n);
        continue;
      }
      const TLiquidacao modo = LiquidacaoPorCliente(n, R);
      if (modo == TLiquidacao::Nenhuma) {
        GravaItemNaoLiquidado(Conexao, n);
        continue;
      }
      // Lock and compare first, then settle in memory, then write the item and its receipt line.
      // The stored values taken here would already be the new ones if this came after the write.
      const TEstadoBruto antes = TravaComoLido(Conexao, n);
      const Decimal extra = LiquidaItem(n, R, modo, Pagamento.Data);
      GravaItemLiquidado(Conexao, n, true);
      res.TotalNotas += InsereLinha(Conexao, res.CdRecebimento, n, extra, antes, std::nullopt);
      res.Liquidados.push_back(n);
      if (modo == TLiquidacao::Total) {
        ++res.NotasQuitadas;
        res.Pontuou = DepoisDaNotaQuitada(Conexao, res.CdRecebimento, Pagamento, n, Config);
      } else {
        res.NotaParcial = true;
      }
    }
    for (auto& d : dupls) {
      if (!d.Visivel || !d.Marcado() || R <= Decimal()) {
        GravaItemNaoLiquidado(Conexao, d);
        continue;
      }
      const TLiquidacao modo = LiquidacaoPorCliente(d, R);
      if (modo == TLiquidacao::Nenhuma) {
        GravaItemNaoLiquidado(Conexao, d);
        continue;
      }
      const TEstadoBruto antes = TravaComoLido(Conexao, d);
      const Decimal extra = LiquidaItem(d, R, modo, Pagamento.Data);
      GravaItemLiquidado(Conexao, d, true);
      const Decimal baixa = InsereLinha(Conexao, res.CdRecebimento, d, extra, antes, std::nullopt);
      res.TotalDuplicatas += baixa;
      // The bill loses the same amount the receipt line records as ABATIDO, without the extra
      // interest.
      AtualizaFaltaFatura(Conexao, d.CdFatura, baixa);
      res.Liquidados.push_back(d);
      if (modo == TLiquidacao::Total) {
        ++res.DuplicatasQuitadas;
      } else {
        res.DuplicataParcial = true;
      }
    }
    // Service orders and points of the duplicates settled in full, once their bills were lowered.
    for (const auto& d : res.Liquidados) {
      // Notes were dealt with in their own loop, and a duplicate paid in part does not have "S"
      // here. QuitaSituacaoOSFatura and PontuaQuitacaoDuplicata look at the whole bill, which is
      // why they wait until the loop above has written every duplicate.
      if (d.Tipo != 'F' || d.E.Pago != "S") continue;
      if (Config.UsaSituacaoOS) QuitaSituacaoOSFatura(Conexao, d.CdFatura, Pagamento.CdFunc);
      if (Config.UsaRelacionamento)
        res.Pontuou = PontuaQuitacaoDuplicata(Conexao, res.CdRecebimento, Pagamento.CdCliente, d);
    }
    // Notes lower VALORAFATURAR and duplicates lower VALORFATURADO, each by what its lines took
    // off. DTULTIMOMOV is replaced here, after the receipt's header has kept the former date.
    Conexao.execute(
        "UPDATE CLIENTE SET VALORAFATURAR = VALORAFATURAR - :N, VALORFATURADO = VALORFATURADO - :D,"
        " DTULTIMOMOV = :DATA WHERE CDCLIENTE = :C",
        {{"N", res.TotalNotas}, {"D", res.TotalDuplicatas}, {"DATA", Pagamento.Data}, {"C", Pagamento.CdCliente}});
    AtualizaCaixa(Conexao, Pagamento.Data, Pagamento.P, Pagamento.JurosExtraAcerto + Pagamento.JurosAutomaticos,
                  Pagamento.DescontoAcerto);
    // The customer's AVISO rows go only when some note balance was lowered; a payment that reached
    // duplicates alone leaves them.
    if (res.TotalNotas > Decimal())
      Conexao.execute("DELETE FROM AVISO WHERE CDCLIENTE = :C", {{"C", Pagamento.CdCliente}});
    unidade.commit();
    return res;
  });
  // Built after the unit has committed, so the text is made once however often the unit ran.
  res.Texto = TextoResultadoPorCliente(res, Pagamento.P);
  return res;
}

TResultadoPagamento PagaPorDocumento(plat::Connection& Conexao, const TPagamento& PagamentoIn,
                                     const TItemRecebimento& ItemIn, const TConfigRecebimento& Config) {
  // A copy is needed because the customer is replaced by the item's own; the receipt, its cheques
  // and its card row are all written with that customer.
  TPagamento Pagamento = PagamentoIn;
  Pagamento.CdCliente = ItemIn.CdCliente;  // the receipt is the chosen item's customer's
  bool total = false;
  // Another workstation's money unit met on the day, the customer or the item: the payment runs
  // again from the item as read.
  TResultadoPagamento res = RepeteUnidadeDeCaixa(Conexao, [&] {
    TItemRecebimento item = ItemIn;
    TResultadoPagamento res;
    Decimal R = ValorASpalhar(Pagamento.P, Pagamento.DescontoAcerto, Pagamento.JurosExtraAcerto);
    // LiquidaItem uses R up, so the starting amount is kept for the receipt line, the bill and the
    // customer's balance.
    const Decimal Rinicial = R;
    plat::TransactionScope unidade(Conexao);
    TravaCaixaAberto(Conexao, Pagamento.Data, TMomentoCaixa::Recebimentos);
    res.CdRecebimento = GravaCabecalhoEFormas(Conexao, Pagamento);
    // There is no third case here: whatever does not cover the balance is a part payment. The
    // money is therefore expected to be above zero, as ValidaValorPagoDocumento demands.
    const TLiquidacao modo = Dois(item.E.Falta) <= Dois(R) ? TLiquidacao::Total : TLiquidacao::Parcial;
    total = modo == TLiquidacao::Total;
    const TEstadoBruto antes = TravaComoLido(Conexao, item);
    const Decimal extra = LiquidaItem(item, R, modo, Pagamento.Data);
    GravaItemLiquidado(Conexao, item, false);
    // The whole amount spread is recorded as ABATIDO. A duplicate of 100.00 paid with 100.05 and
    // no extra interest has VALOR 100.00 and ABATIDO 100.05, and the bill and the customer below
    // lose the same 100.05.
    InsereLinha(Conexao, res.CdRecebimento, item, extra, antes, Rinicial);
    res.Liquidados.push_back(item);
    if (item.Tipo == 'N') {
      if (modo == TLiquidacao::Total) {
        res.NotasQuitadas = 1;
        res.Pontuou = DepoisDaNotaQuitada(Conexao, res.CdRecebimento, Pagamento, item, Config);
      } else {
        res.NotaParcial = true;
      }
      // The order takes over the payment form even when the note was paid only in part.
      if (item.CdOrdemServico)
        Conexao.execute("UPDATE ORDEMSERVICO SET CDFORMAPAGDITO = :F WHERE CDORDEMSERVICO = :O",
                        {{"F", Pagamento.CdFormaPag}, {"O", item.CdOrdemServico}});
      res.TotalNotas = Rinicial;
      Conexao.execute("UPDATE CLIENTE SET VALORAFATURAR = VALORAFATURAR - :R, DTULTIMOMOV = :DATA WHERE CDCLIENTE = :C",
                      {{"R", Rinicial}, {"DATA", Pagamento.Data}, {"C", item.CdCliente}});
      Conexao.execute("DELETE FROM AVISO WHERE CDCLIENTE = :C", {{"C", item.CdCliente}});
    } else {
      if (modo == TLiquidacao::Total) {
        res.DuplicatasQuitadas = 1;
        if (Config.UsaRelacionamento)
          res.Pontuou = PontuaQuitacaoDuplicata(Conexao, res.CdRecebimento, item.CdCliente, item);
      } else {
        res.DuplicataParcial = true;
      }
      // The bill is lowered before QuitaSituacaoOSFatura reads its balance. That function decides
      // by the bill and not by this duplicate, so it is called after a part payment as well.
      AtualizaFaltaFatura(Conexao, item.CdFatura, Rinicial);
      if (Config.UsaSituacaoOS) QuitaSituacaoOSFatura(Conexao, item.CdFatura, Pagamento.CdFunc);
      res.TotalDuplicatas = Rinicial;
      Conexao.execute("UPDATE CLIENTE SET VALORFATURADO = VALORFATURADO - :R, DTULTIMOMOV = :DATA WHERE CDCLIENTE = :C",
                      {{"R", Rinicial}, {"DATA", Pagamento.Data}, {"C", item.CdCliente}});
    }
    AtualizaCaixa(Conexao, Pagamento.Data, Pagamento.P, Pagamento.JurosExtraAcerto + Pagamento.JurosAutomaticos,
                  Pagamento.DescontoAcerto);
    unidade.commit();
    return res;
  });
  res.Texto = TextoResultadoPorDocumento(ItemIn.Tipo, total, Pagamento.P);
  return res;
}

// The part-payment lines can say "1" because a part payment uses up the remaining money: at most
// one item, a note or a duplicate, is left partly paid by a receipt.
QString TextoResultadoPorCliente(const TResultadoPagamento& Resultado, const Decimal& P) {
  QString t = QStringLiteral("           PAGAMENTO EFETUADO!           ") + "\r\r";
  t += QStringLiteral(" »»  ") + QString::number(Resultado.NotasQuitadas) + QStringLiteral(" Notas") + "\r";
  t += QStringLiteral(" »»  ") + QString::number(Resultado.DuplicatasQuitadas) + QStringLiteral(" Duplicata") + "\r";
  if (Resultado.DuplicataParcial) t += QStringLiteral(" »»  1 Parcela de Duplicata") + "\r";
  if (Resultado.NotaParcial) t += QStringLiteral(" »»  1 Parcela de Nota") + "\r";
  t += "\r";
  t += QStringLiteral("Total: R$ ") + QString::fromStdString(P.toBr(2));
  return t;
}

QString TextoResultadoPorDocumento(QChar Tipo, bool Total, const Decimal& P) {
  QString linha;
  if (Tipo == 'N')
    linha = Total ? QStringLiteral(" »»  1 Nota Paga") : QStringLiteral(" »»  1 Parcela da Nota Paga");
  else
    linha = Total ? QStringLiteral(" »»  1 Duplicata Paga") : QStringLiteral(" »»  1 Parcela da Duplicata Paga");
  return QStringLiteral("           PAGAMENTO EFETUADO!           ") + "\r\r" + linha + "\r\r" +
         QStringLiteral("Total: R$ ") + QString::fromStdString(P.toBr(2));
}

// ---- Service-order situation, points ------------------------------------------------------------

namespace {

void HistoricoSituacao(plat::Connection& c, int CdOS, const Value& Situacao, int CdFunc) {
  // The history row takes the clock's date and time, not the payment's date. An employee code of 0
  // is stored as NULL.
  const int id = int(c.execute("EXECUTE PROCEDURE INCREMENTA_HIST_SITUACAO_OS").outputs["ID"].asInt());
  c.execute(
      "INSERT INTO HISTORICO_SITUACAO_OS (CDHISTORICO_SITUACAO_OS, CDORDEMSERVICO, CDSITUACAOOS_PAGAMENTO, CDFUNC,"
      " DATA, HORA) VALUES (:ID, :OS, :S, :F, :D, :H)",
      {{"ID", id},
       {"OS", CdOS},
       {"S", Situacao},
       {"F", CdFunc ? Value(CdFunc) : Value()},
       {"D", plat::Clock::Date()},
       {"H", plat::Clock::Now().time().toString("hh:mm:ss")}});
}

std::vector<int> OrdensDaFatura(plat::Connection& c, int CdFatura) {
  // Notes without a service order are left out, so the callers can use each code directly.
  std::vector<int> v;
  for (const auto& r : c.query("SELECT CDORDEMSERVICO FROM NOTA WHERE CDFATURA = :F AND CDORDEMSERVICO IS NOT NULL"
                               " ORDER BY DTNOTA, CDNOTA",
                               {{"F", CdFatura}}))
    v.push_back(int(r[0].asInt()));
  return v;
}

}  // namespace

void QuitaSituacaoOS(plat::Connection& Conexao, int CdOrdemServico, int CdFunc) {
  // With no paid situation registered the order is only marked paid (its situation kept).
  const Value paga = Conexao.scalar("SELECT FIRST 1 CDSITUACAOOS FROM SITUACAOOS WHERE TIPO = 'F' ORDER BY CDSITUACAOOS");
  if (paga.isNull()) {
    Conexao.execute("UPDATE ORDEMSERVICO SET PAGO = 'S' WHERE CDORDEMSERVICO = :O", {{"O", CdOrdemServico}});
    return;
  }
  // The current situation is saved in CDSITUACAOOS_ANT as the paid one takes its place;
  // DesquitaSituacaoOS puts it back from there.
  Conexao.execute(
      "UPDATE ORDEMSERVICO SET PAGO = 'S', CDSITUACAOOS_ANT = CDSITUACAOOS_PAGAMENTO, CDSITUACAOOS_PAGAMENTO = :S"
      " WHERE CDORDEMSERVICO = :O",
      {{"S", paga}, {"O", CdOrdemServico}});
  HistoricoSituacao(Conexao, CdOrdemServico, paga, CdFunc);
}

void DesquitaSituacaoOS(plat::Connection& Conexao, int CdOrdemServico, int CdFunc) {
  Conexao.execute("UPDATE ORDEMSERVICO SET PAGO = 'N', CDSITUACAOOS_PAGAMENTO = CDSITUACAOOS_ANT WHERE CDORDEMSERVICO = :O",
                  {{"O", CdOrdemServico}});
  // Read back after the update so that the history records the situation the order actually
  // returned to.
  const Value sit =
      Conexao.scalar("SELECT CDSITUACAOOS_PAGAMENTO FROM ORDEMSERVICO WHERE CDORDEMSERVICO = :O", {{"O", CdOrdemServico}});
  HistoricoSituacao(Conexao, CdOrdemServico, sit, CdFunc);
}

void QuitaSituacaoOSFatura(plat::Connection& Conexao, int CdFatura, int CdFunc) {
  const Value falta = Conexao.scalar("SELECT FALTA FROM FATURA WHERE CDFATURA = :F", {{"F", CdFatura}});
  // The bill counts as settled with up to 0.10 still open, which absorbs the cents left by divided
  // payments: 0.10 passes and 0.11 does not. A missing bill or a NULL balance changes nothing.
  if (falta.isNull() || falta.asDecimal() > Decimal::fromString("0.10")) return;
  for (int os : OrdensDaFatura(Conexao, CdFatura)) QuitaSituacaoOS(Conexao, os, CdFunc);
}

void DesquitaSituacaoOSFatura(plat::Connection& Conexao, int CdFatura, int CdFunc) {
  // No balance is tested here, unlike on settling: the orders of the bill lose their paid mark
  // whichever of its duplicates is reversed.
  for (int os : OrdensDaFatura(Conexao, CdFatura)) DesquitaSituacaoOS(Conexao, os, CdFunc);
}

bool ClienteEmPromocao(plat::Connection& Conexao, int CdCliente, const QDate& Hoje) {
  const auto r = Conexao.queryOne("SELECT RELACIONAMENTOATIVO, RELACIONAMENTOVALIDADE FROM CLIENTE WHERE CDCLIENTE = :C",
                                  {{"C", CdCliente}});
  // The last day of validity still counts. A missing customer, a mark other than "S" or no
  // validity date means no promotion.
  if (!r || (*r)[0].asString() != "S") return false;
  const QDate validade = (*r)[1].asDate();
  return validade.isValid() && Hoje <= validade;
}

bool PontuaQuitacaoNota(plat::Connection& Conexao, int CdRecebimento, int CdCliente, const TItemRecebimento& Nota) {
  if (!ClienteEmPromocao(Conexao, CdCliente, plat::Clock::Date())) return false;
  // A note gives points once: if another receipt that paid it already has points, nothing more is
  // granted. The current receipt is left out of the search because its line for this note was
  // inserted before this call.
  const Value ja = Conexao.scalar(
      "SELECT COUNT(*) FROM PONTCLIENTE P WHERE P.CDPONTEVENTO = 4 AND EXISTS (SELECT 1 FROM ITENSRECEBIMENTO I"
      " WHERE I.CDRECEBIMENTO = P.CDLANCAMENTO AND I.CDNOTA = :N AND I.CDRECEBIMENTO <> :R)",
      {{"N", Nota.Codigo}, {"R", CdRecebimento}});
  if (ja.asInt() > 0) return false;
  return ConcedePontuacaoPorRegra(Conexao, EventoQuitacao, DescricaoPontosNota(Nota), CdRecebimento, CdCliente,
                                  TipoDocRecebimento);
}

bool PontuaQuitacaoDuplicata(plat::Connection& Conexao, int CdRecebimento, int CdCliente,
                             const TItemRecebimento& Duplicata) {
  if (!ClienteEmPromocao(Conexao, CdCliente, plat::Clock::Date())) return false;
  // The search covers the whole bill, not just this duplicate: points earned by another receipt on
  // any duplicate of the bill rule out new ones.
  const Value ja = Conexao.scalar(
      "SELECT COUNT(*) FROM PONTCLIENTE P WHERE P.CDPONTEVENTO = 4 AND EXISTS (SELECT 1 FROM ITENSRECEBIMENTO I"
      " JOIN DUPLICATADAFATURA D ON D.CDDUPLICATADAFATURA = I.CDDUPLICATADAFATURA"
      " WHERE I.CDRECEBIMENTO = P.CDLANCAMENTO AND D.CDFATURA = :F AND I.CDRECEBIMENTO <> :R)",
      {{"F", Duplicata.CdFatura}, {"R", CdRecebimento}});
  if (ja.asInt() > 0) return false;
  // Points wait for the bill's last open duplicate. The one just settled is left out by its key,
  // and the caller must have written the others paid in the same receipt.
  const Value abertas = Conexao.scalar(
      "SELECT COUNT(*) FROM DUPLICATADAFATURA WHERE CDFATURA = :F AND CDDUPLICATADAFATURA <> :D"
      " AND (PAGO = 'N' OR PAGO IS NULL)",
      {{"F", Duplicata.CdFatura}, {"D", Duplicata.Codigo}});
  if (abertas.asInt() > 0) return false;
  // The rule in force is read once; every note of the bill gets a points row of it.
  const QDate hoje = plat::Clock::Date();
  const auto regra = Conexao.queryOne(
      "SELECT FIRST 1 CDPONTFORMA, PONTUACAO, DIASUTILPONT FROM PONTFORMA WHERE CDPONTEVENTO = :E"
      " AND VALIDADE >= :D AND HABILITADO = 'S' ORDER BY CDPONTFORMA",
      {{"E", int(EventoQuitacao)}, {"D", hoje}});
  if (!regra) return false;
  const int forma = int((*regra)[0].asInt());
  const int pontuacao = int((*regra)[1].asInt());
  // The expiry counts calendar days from today: with DIASUTILPONT at 30, points given on 10 March
  // run to 9 April.
  const QDate vencimento = hoje.addDays((*regra)[2].asInt());
  for (const auto& n : Conexao.query("SELECT CDPEDIDOVENDA, CDORDEMSERVICO, NUMEROOS FROM NOTA WHERE CDFATURA = :F"
                                     " ORDER BY DTNOTA, CDNOTA",
                                     {{"F", Duplicata.CdFatura}})) {
    // The reference is the sales order's code, the service order's NUMEROOS or both joined;
    // NUMEROOS is used only when the note has a service order.
    const QString ref = (n[0].isNull() ? QString() : n[0].asString()) + (n[1].isNull() ? QString() : n[2].asString());
    InserePontuacao(Conexao, forma, EventoQuitacao,
                    QStringLiteral("QUITAÇÃO DE VENDA DUPLICATA Nº ") + Duplicata.NumDuplicata +
                        QStringLiteral(" REF. PEDIDO/OS Nº ") + ref,
                    CdRecebimento, pontuacao, vencimento, CdCliente, TipoDocRecebimento);
  }
  return true;
}

// ---- Reversal -----------------------------------------------------------------------------------

QString MotivoRecusaEstorno(plat::Connection& Conexao, int CdRecebimento, int CdUsuario, bool Master) {
  // The checks run from the receipt itself to what was built on it, and the first that fails gives
  // the reason; an empty text means the reversal may go on. Nothing is locked here, so
  // EstornaRecebimentoNaUnidade looks again for a receipt that has gone or was reversed meanwhile.
  // Master lifts only the same-user rule.
  const auto rec =
      Conexao.queryOne("SELECT CDUSUARIO FROM RECEBIMENTO WHERE CDRECEBIMENTO = :R", {{"R", CdRecebimento}});
  if (!rec) return QStringLiteral("Recebimento não encontrado! Ele pode ter sido estornado em outra estação.");
  if (!Master && (*rec)[0].asInt() != CdUsuario)
    return QStringLiteral("Impossivel Estornar Recebimento! Este Recebimento foi efetuado por outro usuário.");
  // A reversal posted on a later day, and the receipt it reversed, are not reversed again.
  if (const Value estornado = Conexao.scalar("SELECT CDRECEBIMENTOESTORNADO FROM RECEBIMENTO WHERE CDRECEBIMENTO = :R",
                                             {{"R", CdRecebimento}});
      !estornado.isNull())
    return QStringLiteral("Impossivel Estornar Recebimento! Este lançamento já é o estorno do recebimento Nº %1.")
        .arg(estornado.asInt());
  if (const auto estorno = Conexao.queryOne(
          "SELECT FIRST 1 CDRECEBIMENTO, DATA FROM RECEBIMENTO WHERE CDRECEBIMENTOESTORNADO = :R", {{"R", CdRecebimento}}))
    return QStringLiteral("Impossivel Estornar Recebimento! Este recebimento já foi estornado em %1 (lançamento Nº %2).")
        .arg((*estorno)[1].asDate().toString(QStringLiteral("dd/MM/yyyy")))
        .arg((*estorno)[0].asInt());
  // Receipts must be undone from the newest back, because a line restores the state before its own
  // payment. If receipt 7 took a note from 100.00 to 70.00 and receipt 8 to 50.00, undoing 7 first
  // would bring back 100.00 with 8 still standing. A later receipt already reversed does not
  // count.
  const auto posterior = Conexao.queryOne(
      "SELECT FIRST 1 I2.CDRECEBIMENTO FROM ITENSRECEBIMENTO I JOIN ITENSRECEBIMENTO I2"
      " ON (I2.CDNOTA = I.CDNOTA OR I2.CDDUPLICATADAFATURA = I.CDDUPLICATADAFATURA)"
      " WHERE I.CDRECEBIMENTO = :R AND I2.CDRECEBIMENTO > :R"
      " AND NOT EXISTS (SELECT 1 FROM RECEBIMENTO E WHERE E.CDRECEBIMENTOESTORNADO = I2.CDRECEBIMENTO)"
      " ORDER BY I2.CDRECEBIMENTO",
      {{"R", CdRecebimento}});
  if (posterior)
    return QStringLiteral("Impossivel Estornar Recebimento! O recebimento Nº %1, posterior a este, pagou um dos mesmos"
                          " itens. Estorne-o primeiro.")
        .arg((*posterior)[0].asInt());
  // Tests the starting values GravaCabecalhoEFormas gives a cheque. Once a cheque has been cleared
  // or moved, taking the receipt back would no longer match where the cheque is.
  const auto cheque = Conexao.queryOne(
      "SELECT FIRST 1 NUMERO FROM CHEQUE WHERE CDRECEBIMENTO = :R AND (COMPENSADO = 'S' OR CDSITUACAO <> 1)",
      {{"R", CdRecebimento}});
  if (cheque)
    return QStringLiteral("Impossivel Estornar Recebimento! O cheque Nº %1 deste recebimento já foi compensado ou"
                          " movimentado.")
        .arg((*cheque)[0].asString());
  return {};
}

QString PerguntaEstorno(plat::Connection& Conexao, int CdRecebimento) {
  const QString pergunta = QStringLiteral("Deseja Realmente Estornar este Pagamento?");
  const auto r = Conexao.queryOne(
      "SELECT R.DATA, C.LANCADO FROM RECEBIMENTO R LEFT JOIN CAIXADIARIO C ON C.DATA = R.DATA WHERE R.CDRECEBIMENTO = :R",
      {{"R", CdRecebimento}});
  // A receipt not found, a day without a CAIXADIARIO row and a day still open all get the plain
  // question. The extra warning uses the same closed-day rule as EstornaRecebimentoNaUnidade, so
  // the two must be changed together.
  if (!r || (*r)[1].isNull() || (*r)[1].asString().trimmed() == QLatin1String("N")) return pergunta;
  // With no open day the text leaves the date out; the reversal itself would then stop with
  // TCaixaFechado.
  const std::optional<QDate> hoje = CaixaAberto(Conexao);
  const QString formato = QStringLiteral("dd/MM/yyyy");
  return QStringLiteral("Este recebimento é do caixa do dia %1, já encerrado: esse caixa fica como foi encerrado e o "
                        "estorno entra no caixa aberto%2.\r\r")
             .arg((*r)[0].asDate().toString(formato),
                  hoje ? QStringLiteral(" do dia ") + hoje->toString(formato) : QString()) +
         pergunta;
}

namespace {

// The service-order situations of the receipt's items go back to before the payment.
void DesquitaSituacoesOS(plat::Connection& Conexao, int CdRecebimento, int CdFunc) {
  for (const auto& l : Conexao.query(
           "SELECT N.CDORDEMSERVICO, D.CDFATURA FROM ITENSRECEBIMENTO I LEFT JOIN NOTA N ON N.CDNOTA = I.CDNOTA"
           " LEFT JOIN DUPLICATADAFATURA D ON D.CDDUPLICATADAFATURA = I.CDDUPLICATADAFATURA"
           " WHERE I.CDRECEBIMENTO = :R ORDER BY I.CDITEMRECEBIMENTO",
           {{"R", CdRecebimento}})) {
    // A receipt line written by InsereLinha holds either a note or a duplicate, so one of the two
    // joins comes back NULL. A duplicate leads to the orders of its whole bill.
    if (!l[0].isNull()) DesquitaSituacaoOS(Conexao, int(l[0].asInt()), CdFunc);
    if (!l[1].isNull()) DesquitaSituacaoOSFatura(Conexao, int(l[1].asInt()), CdFunc);
  }
}

// The receipt of a closed day reversed on the open day Hoje: the closed day keeps every row it
// posted; a reversal receipt of today carries the receipt's amounts with the sign turned, with its
// cash, cheques and card payments as rows of minus their value and the cash-book credits as debits
// of today. The card instalments not yet posted go (the card payment is undone); the items come
// back open as the receipt's lines kept them.
void EstornaNoCaixaDeHoje(plat::Connection& c, int CdRecebimento, const QDate& Hoje, int CdUsuario) {
  const Value r = CdRecebimento;
  const Value novo = c.execute("EXECUTE PROCEDURE INCREMENTA_RECEBIMENTO").outputs["CODIGO"];
  c.execute("EXECUTE PROCEDURE DESFAZ_ITENS_RECEBIMENTO :PCDREC", {{"PCDREC", r}});
  // CDRECEBIMENTOESTORNADO links the new receipt to the one it undoes; the checks against
  // reversing twice look for that link. A receipt of 100.00 appears as -100.00, and an unused kind
  // stays NULL since the negative of NULL is NULL.
  c.execute(
      "INSERT INTO RECEBIMENTO (CDRECEBIMENTO, CDCLIENTE, CDFORMAPAG, VALORTOTAL, DTPAGAMENTO, DATA, HORA, CDUSUARIO,"
      " PEDIDO, VALOREMDINHEIRO, VALOREMCHEQUE, VALOREMCARTAO, VALOREMNOTA, DESCONTO, JUROS, VALORSEMACERTO,"
      " CDRECEBIMENTOESTORNADO) SELECT :N, CDCLIENTE, CDFORMAPAG, -VALORTOTAL, :D, :D, :H, :U, PEDIDO,"
      " -VALOREMDINHEIRO, -VALOREMCHEQUE, -VALOREMCARTAO, -VALOREMNOTA, -DESCONTO, -JUROS, -VALORSEMACERTO, :R"
      " FROM RECEBIMENTO WHERE CDRECEBIMENTO = :R",
      {{"N", novo}, {"D", Hoje}, {"H", plat::Clock::Time()}, {"U", CdUsuario > 0 ? Value(CdUsuario) : Value()}, {"R", r}});
  // The cash goes out as one row of the summed amount. With no cash rows, or a sum of zero,
  // nothing is written.
  const Value dinheiro = c.scalar("SELECT SUM(VALOR) FROM DINHEIRO WHERE CDRECEBIMENTO = :R", {{"R", r}});
  if (!dinheiro.isNull() && !dinheiro.asDecimal().isZero())
    c.execute("INSERT INTO DINHEIRO (CDDINHEIRO, CDRECEBIMENTO, DATARECEBIMENTO, VALOR) VALUES (:K, :N, :D, :V)",
              {{"K", c.execute("EXECUTE PROCEDURE SP_GEN_DINHEIRO_ID").outputs["ID"]},
               {"N", novo},
               {"D", Hoje},
               {"V", -dinheiro.asDecimal()}});
  const QString obs = QStringLiteral("ESTORNO DO RECEBIMENTO Nº %1").arg(CdRecebimento);
  // Cheques are copied one at a time because each copy needs a key of its own from the generator.
  // The copy keeps the bank details and the due date, while the amount is negative and the receipt
  // date is today's.
  for (const plat::Record& ch : c.query("SELECT CDCHEQUE FROM CHEQUE WHERE CDRECEBIMENTO = :R ORDER BY CDCHEQUE", {{"R", r}}))
    c.execute(
        "INSERT INTO CHEQUE (CDCHEQUE, CDRECEBIMENTO, CDCLIENTE, CDBANCO, AGENCIA, CONTA, NUMERO, EMITENTE,"
        " CPFCNPJEMITENTE, PORTADOR, CPFCNPJPORTADOR, VALOR, DATARECEBIMENTO, DATAVENCIMENTO, AVISTA, CDSITUACAO,"
        " OBSERVACAO, COMPENSADO) SELECT :K, :N, CDCLIENTE, CDBANCO, AGENCIA, CONTA, NUMERO, EMITENTE, CPFCNPJEMITENTE,"
        " PORTADOR, CPFCNPJPORTADOR, -VALOR, :D, DATAVENCIMENTO, AVISTA, CDSITUACAO, :O, COMPENSADO FROM CHEQUE"
        " WHERE CDCHEQUE = :C",
        {{"K", c.execute("EXECUTE PROCEDURE SP_GEN_CHEQUE_ID").outputs["ID"]},
         {"N", novo},
         {"D", Hoje},
         {"O", obs},
         {"C", ch[0]}});
  for (const plat::Record& k :
       c.query("SELECT CDPAGAMENTOACARTAO FROM PAGAMENTOSACARTAO WHERE CDRECEBIMENTO = :R ORDER BY CDPAGAMENTOACARTAO",
               {{"R", r}})) {
    // A NULL LANCADO counts as not posted and its instalment is deleted. Instalments already
    // posted stay, since their entries are in the cash book.
    c.execute("DELETE FROM PARCELASCARTAO WHERE CDPAGAMENTOACARTAO = :K AND COALESCE(LANCADO, 'N') <> 'S'", {{"K", k[0]}});
    c.execute(
        "INSERT INTO PAGAMENTOSACARTAO (CDPAGAMENTOACARTAO, CDRECEBIMENTO, CDCLIENTE, CDPEDIDOVENDA, CDORDEMSERVICO,"
        " VALORTOTAL, DATARECEBIMENTO, CREDITODEBITO, NUMPARCELAS, VALORPARCELA) SELECT :K, :N, CDCLIENTE,"
        " CDPEDIDOVENDA, CDORDEMSERVICO, -VALORTOTAL, :D, CREDITODEBITO, NUMPARCELAS, -VALORPARCELA"
        " FROM PAGAMENTOSACARTAO WHERE CDPAGAMENTOACARTAO = :C",
        {{"K", c.execute("EXECUTE PROCEDURE SP_GEN_PAGAMENTOSACARTAO_ID").outputs["ID"]},
         {"N", novo},
         {"D", Hoje},
         {"C", k[0]}});
  }
  // The amount stays positive here because type "D" already turns the credit round; a negative
  // debit would add the money again. The prefix takes 8 of the 50 characters, so the first 42 of
  // the old description remain.
  c.execute(
      "INSERT INTO MOVIMENTO (CDMOVIMENTO, NUMCONTACRED, DTMOVIMENTO, DESCRICAO, VALOR, TIPO, CDRECEBIMENTO)"
      " SELECT 1, NUMCONTACRED, :D, SUBSTRING(('ESTORNO ' || DESCRICAO) FROM 1 FOR 50), VALOR, 'D', :N FROM MOVIMENTO"
      " WHERE CDRECEBIMENTO = :R AND TIPO = 'C' ORDER BY CDMOVIMENTO",
      {{"D", Hoje}, {"N", novo}, {"R", r}});
}

int EstornaRecebimentoNaUnidade(plat::Connection& Conexao, int CdRecebimento, const TConfigRecebimento& Config,
                                int CdFunc, int CdUsuario) {
  plat::TransactionScope unidade(Conexao);
  // The money leaves the receipt's day while it is open, held as open first; a receipt of a day
  // already closed is reversed on the open day, which is held instead.
  const Value dia = Conexao.scalar("SELECT DATA FROM RECEBIMENTO WHERE CDRECEBIMENTO = :R", {{"R", CdRecebimento}});
  // No day found means the receipt has gone, most likely reversed elsewhere, and is reported as a
  // changed item.
  if (dia.isNull()) throw TItemAlterado();
  const Value estado = Conexao.scalar("SELECT LANCADO FROM CAIXADIARIO WHERE DATA = :D", {{"D", dia}});
  // A day with no CAIXADIARIO row is not taken as closed; it goes to TravaCaixaAberto as the
  // receipt's own day. From here on, caixa is the day whose amounts change, either that day or the
  // one now open.
  const bool diaFechado = !estado.isNull() && estado.asString().trimmed() != QLatin1String("N");
  QDate caixa = dia.asDate();
  if (diaFechado) {
    const std::optional<QDate> hoje = CaixaAberto(Conexao);
    if (!hoje) throw TCaixaFechado(QDate(), MensagemSemCaixa(TMomentoCaixa::EstornoRecebimento));
    caixa = *hoje;
  }
  TravaCaixaAberto(Conexao, caixa, TMomentoCaixa::EstornoRecebimento);
  // The receipt is locked after the day, and its amounts are read now because they are needed
  // after the procedure that undoes it has run.
  const auto rec = Conexao.queryOne(
      "SELECT DATA, VALORTOTAL, JUROS, DESCONTO FROM RECEBIMENTO WHERE CDRECEBIMENTO = :R WITH LOCK",
      {{"R", CdRecebimento}});
  if (!rec) throw TItemAlterado();
  // Reversed meanwhile on another workstation's open day.
  if (diaFechado && Conexao.queryOne("SELECT 1 FROM RECEBIMENTO WHERE CDRECEBIMENTOESTORNADO = :R", {{"R", CdRecebimento}}))
    throw TItemAlterado();
  // The orders are found through the receipt's lines, so this runs before either way of undoing
  // the receipt touches them.
  if (Config.UsaSituacaoOS) DesquitaSituacoesOS(Conexao, CdRecebimento, CdFunc);
  if (diaFechado)
    EstornaNoCaixaDeHoje(Conexao, CdRecebimento, caixa, CdUsuario);
  else
    Conexao.execute("EXECUTE PROCEDURE EXTORNA_RECEBIMENTO :PCDREC", {{"PCDREC", CdRecebimento}});
  const TRetiradaPontuacao pontos =
      RetiraPontuacao(Conexao, CdRecebimento, EventoQuitacao, EventoQuitacao, TipoDocRecebimento);
  // The three amounts come off the day held above. For a closed day that is today's, so the closed
  // day's figures stay as they were.
  AtualizaCaixa(Conexao, caixa, -(*rec)[1].asDecimal(), -(*rec)[2].asDecimal(), -(*rec)[3].asDecimal());
  unidade.commit();
  return pontos.Apagadas;
}

}  // namespace

int EstornaRecebimento(plat::Connection& Conexao, int CdRecebimento, const TConfigRecebimento& Config, int CdFunc,
                       int CdUsuario) {
  // A conflict with another workstation runs the whole unit again, including the choice between
  // the receipt's day and the open one, as the day may have been closed in between. The result is
  // the number of points rows removed.
  return RepeteUnidadeDeCaixa(
      Conexao, [&] { return EstornaRecebimentoNaUnidade(Conexao, CdRecebimento, Config, CdFunc, CdUsuario); });
}
