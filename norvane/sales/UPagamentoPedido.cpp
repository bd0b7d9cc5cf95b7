// How a sales order is paid: see UPagamentoPedido.h.
#include "norvane/sales/UPagamentoPedido.h"

#include <utility>

#include "norvane/receivables/U_RotinasFinanceiras.h"
#include "platform/data/ClientDataSet.h"
#include "platform/db/Connection.h"

using plat::Decimal;
using plat::Rounding;

namespace {

// Amounts are compared at 2 decimal places: half away from zero, to the cent.
Decimal ACentavos(const Decimal& Valor) { return Valor.rounded(2, Rounding::HalfAwayFromZero); }

// What the card's instalments divide: the amount to pay for a one-kind form, else the card amount.
Decimal BaseDasParcelas(const TPagamentoPedido& Pagamento, const TFormasPagamento& Formas) {
  // With one kind the amount to pay is used because VALOREMCARTAO may still be empty until
  // DistribuiPagamentoUnico fills it. With several kinds an empty card amount counts as 0.
  return Formas.N == 1 ? Pagamento.VALORCDESC : Pagamento.VALOREMCARTAO.value_or(Decimal());
}

// An instalment value: cut to the cent, as the card payment row keeps it (no instalment takes up the
// remainder; the card check allows for it).
Decimal ValorDaParcela(const Decimal& Base, int Parcelas) {
  // 100,00 in 3 gives 33,33; three of them make 99,99, and the missing 0,01 is left to the
  // tolerance in ConfereParcelasCartao. Parcelas must not be 0, so both callers raise the count to
  // at least 1 first.
  return Base.divide(Parcelas, 2, Rounding::Truncate);
}

}  // namespace

// ---- Payment kinds -------------------------------------------------------------------------------

bool TFormasPagamento::Tem(QChar Forma) const {
  // Matches upper case letters only; IdentificaFormasPagamento does the upper-casing when it reads
  // TIPO, so a lower case letter passed here answers false.
  switch (Forma.unicode()) {
    case 'D': return Dinheiro;
    case 'X': return Cheque;
    case 'N': return APrazo;
    case 'C': return Cartao;
    default: return false;
  }
}

// Example: " ncd " gives Dinheiro, APrazo and Cartao on, N = 3 and UltimaForma 'C', since D, N, C
// is their place in OrdemDasFormas. An empty TIPO gives N = 0 and a null UltimaForma.
TFormasPagamento IdentificaFormasPagamento(const QString& Tipo) {
  TFormasPagamento F;
  const QString Letras = Tipo.trimmed();
  for (QChar Letra : Letras) {
    switch (Letra.toUpper().unicode()) {
      case 'D': F.Dinheiro = true; break;
      case 'X': F.Cheque = true; break;
      case 'N': F.APrazo = true; break;
      case 'C': F.Cartao = true; break;
      default: break;
    }
  }
  // The length of the trimmed text, not the number of flags set: a letter that is unknown or
  // repeated counts too.
  F.N = int(Letras.size());
  // Each kind found overwrites the one before, so the last match in the fixed order remains,
  // whatever the order of the letters in Tipo.
  for (char Forma : OrdemDasFormas)
    if (F.Tem(QLatin1Char(Forma))) F.UltimaForma = QLatin1Char(Forma);
  return F;
}

// An empty amount and a typed 0 both read as 0 here. Code that must tell them apart, such as
// PagamentoPreenchido, goes through Campo instead.
Decimal TPagamentoPedido::Valor(QChar Forma) const {
  switch (Forma.unicode()) {
    case 'D': return VALOREMDINHEIRO.value_or(Decimal());
    case 'X': return VALOREMCHEQUE.value_or(Decimal());
    case 'N': return VALOREMNOTA.value_or(Decimal());
    case 'C': return VALOREMCARTAO.value_or(Decimal());
    default: return Decimal();
  }
}

std::optional<Decimal>& TPagamentoPedido::Campo(QChar Forma) {
  // std::as_const picks the const overload; without it this method would call itself without end.
  // Casting the const away again is valid because this overload runs on a non-const object.
  return const_cast<std::optional<Decimal>&>(std::as_const(*this).Campo(Forma));
}

const std::optional<Decimal>& TPagamentoPedido::Campo(QChar Forma) const {
  switch (Forma.unicode()) {
    case 'D': return VALOREMDINHEIRO;
    case 'X': return VALOREMCHEQUE;
    case 'N': return VALOREMNOTA;
    // Any letter other than D, X and N lands on the card amount, whereas Valor gives 0 for an
    // unknown letter. Pass only letters taken from OrdemDasFormas, as the callers here do.
    default: return VALOREMCARTAO;
  }
}

// ---- Payment terms -------------------------------------------------------------------------------

TSelecaoPrazos SelecionaPrazos(const TFormasPagamento& Formas) {
  // Starts as Fechada with every flag off. A single letter that is none of the four kinds leaves
  // it that way, so the term is then not cleared either.
  TSelecaoPrazos S;
  if (Formas.N == 0) {
    S.Lista = TListaPrazos::AVista;
    S.PrimeiroPrazo = true;
  } else if (Formas.N == 1) {
    if (Formas.Dinheiro || Formas.Cartao) {
      S.Lista = TListaPrazos::Fechada;
      S.LimpaPrazo = true;
    } else if (Formas.APrazo) {
      S.Lista = TListaPrazos::AFaturar;
      S.PrimeiroPrazo = true;
    } else if (Formas.Cheque) {
      S.Lista = TListaPrazos::Filtrada;
      S.PrimeiroPrazo = true;
      S.EscolhaHabilitada = true;
      S.FocoNoPrazo = true;
    }
  } else {
    // Several kinds: the terms offered for the amount; the order keeps its term.
    S.Lista = TListaPrazos::Filtrada;
    S.EscolhaHabilitada = true;
  }
  return S;
}

QString SqlPrazos(TListaPrazos Lista) {
  switch (Lista) {
    case TListaPrazos::AVista: return QStringLiteral("SELECT * FROM PRAZOSPGTO WHERE DESCRICAO='A VISTA'");
    case TListaPrazos::AFaturar: return QStringLiteral("SELECT * FROM PRAZOSPGTO WHERE DESCRICAO='A FATURAR'");
    case TListaPrazos::Filtrada:
      // Offers the terms whose minimum amount is reached: for 150,00 a term with VALORMIN 100 is
      // listed and one with 200 is not. 'A FATURAR' is kept out because it has its own list, for
      // on account alone.
      return QStringLiteral(
          "SELECT * FROM PRAZOSPGTO WHERE VALORMIN <= :VALOR AND DESCRICAO<>'A FATURAR' ORDER BY QUANTPARCELAS, CDPRAZO");
    case TListaPrazos::Fechada: break;
  }
  return {};
}

void AbrePrazos(plat::ClientDataSet& Prazos, TListaPrazos Lista, const Decimal& ValorAPagar) {
  // Closed first, so that the command text and parameter are changed on a closed dataset and Open
  // runs the new query.
  Prazos.Close();
  if (Lista == TListaPrazos::Fechada) return;
  Prazos.SetCommandText(SqlPrazos(Lista));
  // The filtered query is the one that has a :VALOR parameter; the two fixed terms take none.
  if (Lista == TListaPrazos::Filtrada) Prazos.ParamByName("VALOR") = ValorAPagar;
  Prazos.Open();
}

// ---- Spreading what is left ----------------------------------------------------------------------

bool EspalhaResto(TPagamentoPedido& Pagamento, const TFormasPagamento& Formas, QChar Forma) {
  // Nothing can follow the card in the fixed order, nor the last kind that is on, so there is
  // nowhere to put a remainder.
  if (Forma == QLatin1Char('C') || !Formas.Tem(Forma) || Forma == Formas.UltimaForma) return false;
  if (Pagamento.Valor(Forma) <= 0) return false;
  // The amounts up to the one typed, and the kinds that are on after it.
  Decimal AteAqui;
  std::vector<QChar> Seguintes;
  bool Depois = false;
  for (char F : OrdemDasFormas) {
    const QChar Letra = QLatin1Char(F);
    if (Depois) {
      if (Formas.Tem(Letra)) Seguintes.push_back(Letra);
    } else {
      AteAqui += Pagamento.Valor(Letra);
      // Set after the addition above, so the typed amount itself is part of AteAqui and the kinds
      // collected start with the next letter.
      Depois = Letra == Forma;
    }
  }
  // When the amounts so far reach or pass the amount to pay, the later kinds keep what they hold;
  // an excess is left for ValidaFormasPagamento to report.
  if (Pagamento.VALORCDESC <= AteAqui || Seguintes.empty()) return false;
  const Decimal Resto = Pagamento.VALORCDESC - AteAqui;
  const int K = int(Seguintes.size());
  // Each share to the cent; the last kind takes what the others leave.
  const Decimal Parte = Resto.divide(K, 2, Rounding::HalfAwayFromZero);
  // Example: 100,00 to pay on "DXNC" with 50,00 typed in cash leaves 50,00 for K = 3. Cheque and
  // on account get 16,67 each and the card gets 50,00 - 33,34 = 16,66. Amounts already in the
  // later kinds are overwritten.
  for (int I = 0; I < K; ++I)
    Pagamento.Campo(Seguintes[std::size_t(I)]) = I + 1 < K ? Parte : Resto - Parte * (K - 1);
  return true;
}

// ---- Card --------------------------------------------------------------------------------------

bool AjustaTipoCartao(TPagamentoPedido& Pagamento, const TFormasPagamento& Formas) {
  if (Pagamento.CREDITODEBITO == QLatin1String("D")) {
    Pagamento.NUMPARCELAS = 1;
    // Must come before the instalment value, which is read from VALOREMCARTAO on the next line.
    if (Formas.N == 1) Pagamento.VALOREMCARTAO = Pagamento.VALORCDESC;
    Pagamento.VALORPARCELA = Pagamento.VALOREMCARTAO.value_or(Decimal());
    return false;
  }
  // Reached for any type other than "D", an empty one included. It also guards the division that
  // follows against an empty or zero count.
  if (!Pagamento.NUMPARCELAS || *Pagamento.NUMPARCELAS <= 0) Pagamento.NUMPARCELAS = 1;
  Pagamento.VALORPARCELA = ValorDaParcela(BaseDasParcelas(Pagamento, Formas), *Pagamento.NUMPARCELAS);
  return true;
}

QString SaiNumeroParcelas(TPagamentoPedido& Pagamento, const TFormasPagamento& Formas, const QString& Texto) {
  const QString T = Texto.trimmed();
  QString Aviso;
  // Leaving the edit blank is accepted as one instalment without a warning.
  if (T.isEmpty()) {
    Pagamento.NUMPARCELAS = 1;
  } else {
    bool Ok = false;
    const int N = T.toInt(&Ok);
    // Text that is not a whole number, or that does not fit an int, gets the same warning and
    // fallback as 0 or a negative number.
    if (!Ok || N <= 0) {
      Aviso = QString::fromUtf8(MsgPagamento::ParcelasZero);
      Pagamento.NUMPARCELAS = 1;
    } else {
      Pagamento.NUMPARCELAS = N;
    }
  }
  // After "0" the count has become 1 but the instalment value stays as it was; after "-2" the
  // count is also 1 and the value is recalculated.
  if (T != QLatin1String("0"))
    Pagamento.VALORPARCELA = ValorDaParcela(BaseDasParcelas(Pagamento, Formas), *Pagamento.NUMPARCELAS);
  return Aviso;
}

TConferencia ConfereParcelasCartao(const TPagamentoPedido& Pagamento, const TFormasPagamento& Formas,
                                   bool ModoAutomatico, bool VendaRapida) {
  TConferencia C;
  if (!Formas.Cartao || ModoAutomatico) return C;
  // Every instalment at least 0,01.
  if (const QString Recusa = RecusaParcelasCartao(BaseDasParcelas(Pagamento, Formas), Pagamento.NUMPARCELAS.value_or(1));
      !Recusa.isEmpty()) {
    C.Passa = false;
    C.Avisos << Recusa;
    C.Foco = Pagamento.CREDITODEBITO == QLatin1String("D") ? TFocoPagamento::TipoCartao : TFocoPagamento::NumeroParcelas;
    return C;
  }
  // An empty count makes the total 0 here, so the whole card amount becomes the difference,
  // although the check above treated it as 1.
  const Decimal Parcelas = Decimal(Pagamento.NUMPARCELAS.value_or(0)) * Pagamento.VALORPARCELA;
  const Decimal Diferenca = Pagamento.VALOREMCARTAO.value_or(Decimal()) - Parcelas;
  // 100,00 against 3 x 33,33 differs by 0,01 and passes in both modes. Against 3 x 33,50 it
  // differs by -0,50, which passes normally but not in the quick sale. Cutting to the cent loses
  // less than 0,01 per instalment, so up to 100 instalments stay within 1.
  if (VendaRapida ? Diferenca.sign() >= 0 && Diferenca <= 1 : Diferenca.abs() <= 1) return C;
  C.Passa = false;
  C.Avisos << QString::fromUtf8(MsgPagamento::ParcelasDiferentes);
  // The instalment count is editable for a credit card only.
  C.Foco = Pagamento.CREDITODEBITO == QLatin1String("D") ? TFocoPagamento::TipoCartao : TFocoPagamento::NumeroParcelas;
  return C;
}

// ---- One kind, filled, checked -------------------------------------------------------------------

bool DistribuiPagamentoUnico(TPagamentoPedido& Pagamento, const TFormasPagamento& Formas,
                             const std::function<Decimal()>& SomaCheques) {
  if (Formas.N != 1) return false;
  switch (Formas.UltimaForma.unicode()) {
    case 'D': Pagamento.VALOREMDINHEIRO = Pagamento.VALORCDESC; break;
    case 'C': Pagamento.VALOREMCARTAO = Pagamento.VALORCDESC; break;
    case 'N': Pagamento.VALOREMNOTA = Pagamento.VALORCDESC; break;
    // Example: 80,00 to pay with closed cheques of 100,00 takes the cheque sum from SomaCheques,
    // not 80,00. An empty SomaCheques must not be called, so it gives 0.
    case 'X':
      // Closed cheques above the amount to pay stay what they are: the change follows from them.
      if (Pagamento.VALOREMCHEQUE.value_or(Decimal()) <= Pagamento.VALORCDESC ||
          Pagamento.CHEQUESENCERRADO != QLatin1String("S"))
        Pagamento.VALOREMCHEQUE = Pagamento.VALORCDESC;
      else
        Pagamento.VALOREMCHEQUE = SomaCheques ? SomaCheques() : Decimal();
      break;
    default: break;
  }
  // Tells that the form has one letter, even if that letter is unknown and no amount was set.
  return true;
}

bool PagamentoPreenchido(const TPagamentoPedido& Pagamento, const TFormasPagamento& Formas, bool FormaEscolhida,
                         bool ModoAutomatico) {
  if (!FormaEscolhida) return false;
  // A blank amount of a one-kind form is not missing, because DistribuiPagamentoUnico fills it.
  // With several kinds a typed 0 counts as filled, since Campo tests presence and not value.
  if (Formas.N >= 2) {
    for (char F : OrdemDasFormas)
      if (Formas.Tem(QLatin1Char(F)) && !Pagamento.Campo(QLatin1Char(F))) return false;
  }
  if (Formas.Cartao) {
    // Must stay ahead of the test below, which dereferences NUMPARCELAS.
    if (!Pagamento.NUMPARCELAS) return false;
    // An instalment of 0 because the amount is too small for the instalments is not a missing
    // field: the card check says what is wrong.
    if (Pagamento.VALORPARCELA.isZero() && !ModoAutomatico &&
        RecusaParcelasCartao(BaseDasParcelas(Pagamento, Formas), *Pagamento.NUMPARCELAS).isEmpty())
      return false;
  }
  return true;
}

TConferencia ValidaFormasPagamento(TPagamentoPedido& Pagamento, const TFormasPagamento& Formas, bool ModoAutomatico,
                                   bool DescontoRecusado, const std::function<Decimal()>& SomaCheques,
                                   bool VendaRapida) {
  TConferencia C;
  // Writes into Pagamento, so the caller's record can change even when the check fails. It has to
  // run before the card check, which compares against VALOREMCARTAO.
  DistribuiPagamentoUnico(Pagamento, Formas, SomaCheques);
  const Decimal Total = Pagamento.VALORCDESC;
  // With fewer than two letters the payment is taken as equal to the total, so closed cheques
  // above the amount to pay are not refused as an excess.
  Decimal Pago = Total;
  int ComValor = 0;
  QStringList Antecipadas;
  if (Formas.N >= 2) {
    Pago = Decimal();
    for (char F : OrdemDasFormas) Pago += Pagamento.Valor(QLatin1Char(F));
    // The kinds that already cover the amount to pay while other kinds follow.
    Decimal Soma;
    for (char F : OrdemDasFormas) {
      const QChar Letra = QLatin1Char(F);
      if (!Formas.Tem(Letra) || Pagamento.Valor(Letra) <= 0) continue;
      Soma += Pagamento.Valor(Letra);
      ++ComValor;
      // On "DXC" with 100,00 to pay, cash 60,00 and cheque 40,00 reach the total with 2 of 3
      // kinds, so Cheque is listed. On "DX" the same amounts make 2 of 2 and nothing is listed.
      if (Soma >= Total && ComValor < Formas.N) Antecipadas << MsgPagamento::NomeDaForma(Letra);
    }
  }
  // Three conditions: the total is reached to the cent, at least two kinds have an amount when the
  // form has several, and no kind covers the total too early.
  const bool Aceito = ACentavos(Pago) >= ACentavos(Total) && (Formas.N < 2 || ComValor >= 2) && Antecipadas.isEmpty();
  if (!Aceito) {
    if (ACentavos(Pago) >= ACentavos(Total))
      C.Avisos << (Antecipadas.isEmpty() ? QString::fromUtf8(MsgPagamento::TodasAsFormas)
                                         : MsgPagamento::CoberturaAntecipada(Antecipadas.join(QStringLiteral(" + "))));
    else if (!Pago.isZero())
      C.Avisos << QString::fromUtf8(VendaRapida && Formas.N < 2 ? MsgPagamento::PagoMenor : MsgPagamento::SomaMenor);
    else
      C.Avisos << QString::fromUtf8(VendaRapida && Formas.N < 2 ? MsgPagamento::PagoInformado
                                                                : MsgPagamento::ValoresInformados);
    C.Passa = false;
    C.Foco = TFocoPagamento::FormaPagamento;
  }
  // Tested apart from Aceito, so two warnings can appear together: on "DX" with 100,00 to pay,
  // cash 100,00 and cheque 20,00 give both the early cover and the excess.
  if (ACentavos(Pago) > ACentavos(Total)) {
    C.Avisos << QString::fromUtf8(MsgPagamento::Ultrapassa);
    C.Passa = false;
    C.Foco = TFocoPagamento::FormaPagamento;
  }
  // Runs even when the amounts have failed, so the user gets all warnings at once. A card failure
  // comes last and takes over the focus.
  const TConferencia Cartao = ConfereParcelasCartao(Pagamento, Formas, ModoAutomatico, VendaRapida);
  if (!Cartao.Passa) {
    C.Avisos << Cartao.Avisos;
    C.Passa = false;
    C.Foco = Cartao.Foco;
  }
  // Blocks the save without adding a warning or moving the focus.
  if (DescontoRecusado) C.Passa = false;
  return C;
}

QString MsgPagamento::CoberturaAntecipada(const QString& Lista) {
  // Lista arrives as the names already joined, for example "Dinheiro + Cheque". The \r splits the
  // message into two lines.
  return QStringLiteral("Valor total excedido antes que todas as formas de pagamento sejam somadas!\rA soma de [ ") +
         Lista + QStringLiteral(" ] já excede o valor total! Reduza os valores.");
}

QString MsgPagamento::NomeDaForma(QChar Forma) {
  switch (Forma.unicode()) {
    case 'D': return QStringLiteral("Dinheiro");
    case 'X': return QStringLiteral("Cheque");
    case 'N': return QStringLiteral("A Prazo");
    case 'C': return QStringLiteral("Cartão");
    default: return {};
  }
}

// ---- Database ------------------------------------------------------------------------------------

QString TipoFormaPagamento(plat::Connection& Conexao, bool UsaFormaPagDito, const QString& DescricaoEscolhida) {
  // With UsaFormaPagDito the chosen description is ignored. Otherwise it is passed as a bound
  // parameter, so quotes in it cannot break the SQL.
  const plat::Value Tipo =
      UsaFormaPagDito ? Conexao.scalar("SELECT TIPO FROM FORMAPAG WHERE CDFORMAPAG = 5")
                      : Conexao.scalar("SELECT TIPO FROM FORMAPAG WHERE DESCRICAO = :PDESCRICAO",
                                       {{"PDESCRICAO", DescricaoEscolhida}});
  // An empty result, given to IdentificaFormasPagamento, means N = 0 and so the 'A VISTA' terms.
  return Tipo.asString().trimmed();
}

Decimal SomaChequesRecebimento(plat::Connection& Conexao, int CdRecebimento) {
  // SUM over no rows yields null in SQL, so the 0 for a receipt without cheques comes from the
  // conversion to Decimal.
  return Conexao
      .scalar("SELECT SUM(VALOR) AS SOMAVALOR FROM CHEQUE WHERE CDRECEBIMENTO = :PCDRECEBIMENTO",
              {{"PCDRECEBIMENTO", CdRecebimento}})
      .asDecimal();
}

namespace {
// A column the dataset lacks and a null value both come back empty, which the payment rules read
// as an amount not typed.
std::optional<Decimal> Opcional(const plat::ClientDataSet& ds, const char* nome) {
  const plat::Field* f = ds.FindField(QString::fromLatin1(nome));
  if (!f || f->IsNull()) return std::nullopt;
  return f->AsDecimal();
}
QString Texto(const plat::ClientDataSet& ds, const char* nome) {
  const plat::Field* f = ds.FindField(QString::fromLatin1(nome));
  return f ? f->AsString() : QString();
}
}  // namespace

TPagamentoPedido LePagamentoPedido(const plat::ClientDataSet& Pedido, const plat::ClientDataSet* Cartao) {
  TPagamentoPedido pg;
  // Without an order row the caller gets the default record: 0 to pay and all optional amounts
  // empty.
  if (!Pedido.Active() || Pedido.IsEmpty()) return pg;
  pg.VALORCDESC = Opcional(Pedido, "VALORCDESC").value_or(Decimal());
  pg.VALOREMDINHEIRO = Opcional(Pedido, "VALOREMDINHEIRO");
  pg.VALOREMCHEQUE = Opcional(Pedido, "VALOREMCHEQUE");
  pg.VALOREMNOTA = Opcional(Pedido, "VALOREMNOTA");
  pg.VALOREMCARTAO = Opcional(Pedido, "VALOREMCARTAO");
  pg.CHEQUESENCERRADO = Texto(Pedido, "CHEQUESENCERRADO");
  pg.EFETIVADO = Texto(Pedido, "EFETIVADO");
  // With no card row NUMPARCELAS stays empty, and PagamentoPreenchido then reports a form with
  // card as incomplete.
  if (Cartao && Cartao->Active() && !Cartao->IsEmpty()) {
    if (const plat::Field* parcelas = Cartao->FindField(QStringLiteral("NUMPARCELAS")); parcelas && !parcelas->IsNull())
      pg.NUMPARCELAS = int(parcelas->AsInteger());
    pg.VALORPARCELA = Opcional(*Cartao, "VALORPARCELA").value_or(Decimal());
    // Trimmed because the rules compare the type with exactly "D"; a padded value would be handled
    // as credit.
    pg.CREDITODEBITO = Texto(*Cartao, "CREDITODEBITO").trimmed();
  }
  return pg;
}

void AbreCartaoDoRecebimento(plat::ClientDataSet& k, const plat::ClientDataSet& Pedido) {
  // Closed first so that Open fetches the row for the new key. Pedido must have both CDRECEBIMENTO
  // and CDPEDIDOVENDA.
  k.Close();
  const plat::Value recebimento = Pedido.FieldByName(QStringLiteral("CDRECEBIMENTO")).AsValue();
  k.ParamByName(QStringLiteral("PCDRECEBIMENTO")) = recebimento;
  k.Open();
  // A row already there is kept untouched, with its own instalments and type.
  if (!k.IsEmpty()) return;
  k.Append();
  k.FieldByName(QStringLiteral("CDRECEBIMENTO")).SetValue(recebimento);
  k.FieldByName(QStringLiteral("CDPEDIDOVENDA")).SetValue(Pedido.FieldByName(QStringLiteral("CDPEDIDOVENDA")).AsValue());
  k.FieldByName(QStringLiteral("NUMPARCELAS")).SetAsInteger(1);
  k.FieldByName(QStringLiteral("CREDITODEBITO")).SetAsString(QStringLiteral("C"));
  k.Post();
}

void GravaPagamentoNoCartao(plat::ClientDataSet& k, const TPagamentoPedido& pg) {
  // Does nothing without a card row, so AbreCartaoDoRecebimento has to come first.
  if (!k.Active() || k.IsEmpty()) return;
  // A row already being edited or inserted is left in that state, and its pending changes are
  // posted together with these.
  if (k.State() == plat::DataSetState::Browse) k.Edit();
  // An empty count is written as null rather than 0, so LePagamentoPedido reads it back as empty.
  if (pg.NUMPARCELAS)
    k.FieldByName(QStringLiteral("NUMPARCELAS")).SetAsInteger(*pg.NUMPARCELAS);
  else
    k.FieldByName(QStringLiteral("NUMPARCELAS")).Clear();
  k.FieldByName(QStringLiteral("VALORPARCELA")).SetAsDecimal(pg.VALORPARCELA);
  // An empty type leaves the row's own in place, such as the 'C' a new row starts with.
  if (!pg.CREDITODEBITO.isEmpty()) k.FieldByName(QStringLiteral("CREDITODEBITO")).SetAsString(pg.CREDITODEBITO);
  k.Post();
}
