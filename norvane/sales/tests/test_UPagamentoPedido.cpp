// The payment rules of the sales order: kinds, terms, the spreading of what is left, the card and
// the checks before a save, as tables of cases over the payment record.
#include <gtest/gtest.h>

#include <map>

#include "norvane/sales/UPagamentoPedido.h"
#include "platform/data/ClientDataSet.h"
#include "platform/db/Connection.h"
#include "platform/db/testing/TestDatabase.h"

using plat::Decimal;

namespace {

Decimal D(const char* Texto) { return Decimal::fromString(Texto); }
// A null pointer stands for an amount that was never filled in, which the rules keep apart from a
// filled-in zero: Opt(nullptr) is empty, while Opt("0") holds 0.
std::optional<Decimal> Opt(const char* Texto) {
  return Texto ? std::optional<Decimal>(D(Texto)) : std::nullopt;
}

// The last kind follows the fixed order D, X, N, C and not the order of the letters. "NCD" ends in
// D but its last kind is C, and "XD" gives X. The spreading depends on this, since the last kind
// takes what the division leaves over.
TEST(UPagamentoPedidoFormas, IdentificaAsFormasEmQualquerOrdem) {
  const auto F = IdentificaFormasPagamento("NCD");
  EXPECT_TRUE(F.Dinheiro);
  EXPECT_FALSE(F.Cheque);
  EXPECT_TRUE(F.APrazo);
  EXPECT_TRUE(F.Cartao);
  EXPECT_EQ(F.N, 3);
  EXPECT_EQ(F.UltimaForma, QLatin1Char('C'));
  EXPECT_EQ(IdentificaFormasPagamento("XD").UltimaForma, QLatin1Char('X'));
  EXPECT_EQ(IdentificaFormasPagamento("D").UltimaForma, QLatin1Char('D'));
  const auto Vazia = IdentificaFormasPagamento("");
  EXPECT_EQ(Vazia.N, 0);
  EXPECT_TRUE(Vazia.UltimaForma.isNull());
}

// One row per form type. The four flags are filled by position, so their order here has to match
// the columns of the table below.
struct CasoPrazos {
  const char* Tipo;
  TListaPrazos Lista;
  bool Habilitada, Primeiro, Limpa, Foco;
};

// The cheque alone and the mixed forms open the filtered list and let the user choose. Cash alone
// or card alone closes the list and clears the term, and on account alone takes the first term of
// its own list with the choice disabled. Focus moves to the term just for "X".
TEST(UPagamentoPedidoPrazos, OsPrazosSeguemAsFormas) {
  const CasoPrazos Casos[] = {
      {"", TListaPrazos::AVista, false, true, false, false},
      {"D", TListaPrazos::Fechada, false, false, true, false},
      {"C", TListaPrazos::Fechada, false, false, true, false},
      {"N", TListaPrazos::AFaturar, false, true, false, false},
      {"X", TListaPrazos::Filtrada, true, true, false, true},
      {"DX", TListaPrazos::Filtrada, true, false, false, false},
      {"DNC", TListaPrazos::Filtrada, true, false, false, false},
  };
  // The type is streamed into each expectation because the rows share the same lines, and a
  // failure would otherwise not tell which row it came from.
  for (const CasoPrazos& C : Casos) {
    const TSelecaoPrazos S = SelecionaPrazos(IdentificaFormasPagamento(C.Tipo));
    EXPECT_EQ(S.Lista, C.Lista) << C.Tipo;
    EXPECT_EQ(S.EscolhaHabilitada, C.Habilitada) << C.Tipo;
    EXPECT_EQ(S.PrimeiroPrazo, C.Primeiro) << C.Tipo;
    EXPECT_EQ(S.LimpaPrazo, C.Limpa) << C.Tipo;
    EXPECT_EQ(S.FocoNoPrazo, C.Foco) << C.Tipo;
  }
  EXPECT_TRUE(SqlPrazos(TListaPrazos::Fechada).isEmpty());
  // The filtered list depends on an amount bound at run time, so its SQL has to keep this
  // parameter. The closed list has no SQL at all.
  EXPECT_TRUE(SqlPrazos(TListaPrazos::Filtrada).contains(":VALOR"));
}

// ---- Spreading -----------------------------------------------------------------------------------

struct Digitacao {
  // One amount typed by the user. The order in the vector matters, because each entry is spread
  // before the next one is typed.
  char Forma;
  const char* Valor;
};

struct CasoEspalha {
  const char* Nome;
  const char* Tipo;
  const char* Total;
  std::vector<Digitacao> Digitado;
  std::map<char, const char*> Espera;  // amounts after the typing; a kind left out stays empty
};

// GoogleTest finds this overload by argument-dependent lookup, so it has to stay in the namespace
// of the case type. Without it a failure would print the raw bytes of the struct.
void PrintTo(const CasoEspalha& C, std::ostream* os) { *os << C.Nome; }

struct UPagamentoPedidoEspalha : ::testing::TestWithParam<CasoEspalha> {};

// Typing in one kind divides what is left among the kinds after it and leaves the earlier ones
// alone. For "DNC" of 100, typing 40 in D gives N and C 30 each; typing 50 in N then keeps D at 40
// and gives C the remaining 10.
TEST_P(UPagamentoPedidoEspalha, DivideORestoEntreAsFormasSeguintes) {
  const CasoEspalha& C = GetParam();
  const TFormasPagamento Formas = IdentificaFormasPagamento(C.Tipo);
  TPagamentoPedido P;
  P.VALORCDESC = D(C.Total);
  // The amount is stored before the spreading runs, and the same record goes through all the
  // steps, so a later entry works on the amounts the earlier one spread.
  for (const Digitacao& Dg : C.Digitado) {
    P.Campo(QLatin1Char(Dg.Forma)) = D(Dg.Valor);
    EspalhaResto(P, Formas, QLatin1Char(Dg.Forma));
  }
  // This walks the kinds and not just the expected entries, so an amount written to a kind that
  // should have stayed empty also fails. Empty means no value; a zero there would not match.
  for (char F : OrdemDasFormas) {
    const auto It = C.Espera.find(F);
    EXPECT_EQ(P.Campo(QLatin1Char(F)), It == C.Espera.end() ? std::nullopt : Opt(It->second)) << F;
  }
  // What the spreading typed passes the save's check when every kind got an amount.
  if (int(C.Espera.size()) == Formas.N && Formas.N >= 2) {
    // A zero in one kind means that the others already cover the total, which the check refuses,
    // so just the cases with positive amounts go on to it.
    bool TodasComValor = true;
    for (const auto& [F, V] : C.Espera) TodasComValor = TodasComValor && D(V) > 0;
    if (TodasComValor) {
      // One instalment equal to the card amount satisfies the instalment comparison, so the result
      // depends on the amounts alone. In the "DXC" case this is 1 x 49.50 against 49.50.
      P.NUMPARCELAS = 1;
      P.VALORPARCELA = P.Valor(QLatin1Char('C'));
      EXPECT_TRUE(ValidaFormasPagamento(P, Formas, false, false, {}).Passa);
    }
  }
}

// The shares are rounded to the cent and the last kind takes the difference, so the sum stays
// exact. 100 over three kinds gives 33.33, 33.33 and 33.34; 99.99 over two is 49.995 each, so N
// gets 50 and C 49.99. Nothing is spread after a zero, after an amount that covers the total, or
// from the last kind. Tests are named by index because GoogleTest does not accept the spaces and
// punctuation of the descriptions, so a case inserted in the middle renumbers those after it.
INSTANTIATE_TEST_SUITE_P(
    Casos, UPagamentoPedidoEspalha,
    ::testing::Values(
        CasoEspalha{"DX 30 em dinheiro", "DX", "100", {{'D', "30"}}, {{'D', "30"}, {'X', "70"}}},
        CasoEspalha{"DNC 40 em dinheiro e depois 50 a prazo", "DNC", "100", {{'D', "40"}, {'N', "50"}},
                    {{'D', "40"}, {'N', "50"}, {'C', "10"}}},
        CasoEspalha{"DNC 40 em dinheiro", "DNC", "100", {{'D', "40"}}, {{'D', "40"}, {'N', "30"}, {'C', "30"}}},
        CasoEspalha{"DXC 1 em dinheiro: o ultimo leva o centavo", "DXC", "100", {{'D', "1"}},
                    {{'D', "1"}, {'X', "49.50"}, {'C', "49.50"}}},
        CasoEspalha{"DXNC 1 de 101: partes ao centavo e o resto no cartao", "DXNC", "101", {{'D', "1"}},
                    {{'D', "1"}, {'X', "33.33"}, {'N', "33.33"}, {'C', "33.34"}}},
        CasoEspalha{"XNC 0.01 de 100", "XNC", "100", {{'X', "0.01"}}, {{'X', "0.01"}, {'N', "50"}, {'C', "49.99"}}},
        CasoEspalha{"DXN cheque depois do dinheiro", "DXN", "100", {{'D', "20"}, {'X', "50"}},
                    {{'D', "20"}, {'X', "50"}, {'N', "30"}}},
        CasoEspalha{"DX dinheiro zero nao espalha", "DX", "100", {{'D', "0"}}, {{'D', "0"}}},
        CasoEspalha{"DX dinheiro cobrindo tudo nao espalha", "DX", "100", {{'D', "100"}}, {{'D', "100"}}},
        CasoEspalha{"DX cheque e a ultima forma", "DX", "100", {{'X', "30"}}, {{'X', "30"}}},
        CasoEspalha{"NC a prazo antes do cartao", "NC", "100", {{'N', "25"}}, {{'N', "25"}, {'C', "75"}}},
        CasoEspalha{"DC o cartao nao espalha", "DC", "100", {{'C', "30"}}, {{'C', "30"}}}),
    [](const ::testing::TestParamInfo<CasoEspalha>& I) { return "caso" + std::to_string(I.index); });

// ---- The save's check ----------------------------------------------------------------------------

struct CasoValida {
  // The cases use designated initializers, which must follow the order of declaration, so moving a
  // field here breaks the table.
  const char* Nome;
  const char* Tipo;
  // A null amount leaves the field of the record empty, while "0" stores a zero.
  const char* Dinheiro = nullptr;
  const char* Cheque = nullptr;
  const char* Nota = nullptr;
  const char* Cartao = nullptr;
  int Parcelas = 1;
  const char* ValorParcela = "0";
  const char* CreditoDebito = "C";
  // A refused discount fails the check without a message or a focus target of its own, so that
  // case expects an empty list and Nenhum.
  bool DescontoRecusado = false;
  std::vector<QString> Avisos = {};
  TFocoPagamento Foco = TFocoPagamento::Nenhum;
  // Refusal is the default, so a case that should pass has to say so.
  bool Passa = false;
};

void PrintTo(const CasoValida& C, std::ostream* os) { *os << C.Nome; }

struct UPagamentoPedidoValida : ::testing::TestWithParam<CasoValida> {};

TEST_P(UPagamentoPedidoValida, ConfereAsFormasDePagamento) {
  const CasoValida& C = GetParam();
  TPagamentoPedido P;
  // The amount to pay is 100 in every case, so the amounts in the table can be read as percentages
  // of it.
  P.VALORCDESC = 100;
  P.VALOREMDINHEIRO = Opt(C.Dinheiro);
  P.VALOREMCHEQUE = Opt(C.Cheque);
  P.VALOREMNOTA = Opt(C.Nota);
  P.VALOREMCARTAO = Opt(C.Cartao);
  P.NUMPARCELAS = C.Parcelas;
  P.VALORPARCELA = D(C.ValorParcela);
  P.CREDITODEBITO = C.CreditoDebito;
  const TConferencia R =
      ValidaFormasPagamento(P, IdentificaFormasPagamento(C.Tipo), false, C.DescontoRecusado, {});
  EXPECT_EQ(R.Passa, C.Passa);
  // The messages are compared as a whole list, so an extra one, a missing one or a changed order
  // fails the case. The copy into a vector is there to match the type of the table's field.
  EXPECT_EQ(std::vector<QString>(R.Avisos.begin(), R.Avisos.end()), C.Avisos);
  EXPECT_EQ(R.Foco, C.Foco);
}

const QString Menor = QString::fromUtf8(MsgPagamento::SomaMenor);
const QString Ultrapassa = QString::fromUtf8(MsgPagamento::Ultrapassa);
const QString Informados = QString::fromUtf8(MsgPagamento::ValoresInformados);
const QString Todas = QString::fromUtf8(MsgPagamento::TodasAsFormas);
const QString Parcelas = QString::fromUtf8(MsgPagamento::ParcelasDiferentes);
// Refusals about the amounts send the focus back to the payment form. Those about instalments go
// to a card field instead.
const auto Forma = TFocoPagamento::FormaPagamento;

// 50 + 40 falls short of 100 and 60 + 50 exceeds it. Coverage before the last kind is refused even
// when the sum is right: in "DXN" 50 + 50 reaches 100 at the cheque and leaves N with nothing.
// With 100 + 10 both messages come, early coverage first. 3 x 33.33 is 99.99 and passes against
// 100, while 3 x 30 is 90 and does not. The focus then goes to the count for credit, but to the
// card type for debit. Cash alone passes without any amount.
INSTANTIATE_TEST_SUITE_P(
    Casos, UPagamentoPedidoValida,
    ::testing::Values(
        CasoValida{.Nome = "DX 40 + 60", .Tipo = "DX", .Dinheiro = "40", .Cheque = "60", .Passa = true},
        CasoValida{.Nome = "DX dinheiro 100 e cheque 0", .Tipo = "DX", .Dinheiro = "100", .Cheque = "0",
                   .Avisos = {MsgPagamento::CoberturaAntecipada("Dinheiro")}, .Foco = Forma},
        CasoValida{.Nome = "DX 50 + 40", .Tipo = "DX", .Dinheiro = "50", .Cheque = "40", .Avisos = {Menor},
                   .Foco = Forma},
        CasoValida{.Nome = "DX 60 + 50", .Tipo = "DX", .Dinheiro = "60", .Cheque = "50", .Avisos = {Ultrapassa},
                   .Foco = Forma},
        CasoValida{.Nome = "DX nada informado", .Tipo = "DX", .Dinheiro = "0", .Cheque = "0", .Avisos = {Informados},
                   .Foco = Forma},
        CasoValida{.Nome = "DXN o cheque cobre antes do a prazo", .Tipo = "DXN", .Dinheiro = "50", .Cheque = "50",
                   .Nota = "0", .Avisos = {MsgPagamento::CoberturaAntecipada("Cheque")}, .Foco = Forma},
        CasoValida{.Nome = "DXN dinheiro e cheque excedem", .Tipo = "DXN", .Dinheiro = "100", .Cheque = "10",
                   .Nota = "0", .Avisos = {MsgPagamento::CoberturaAntecipada("Dinheiro + Cheque"), Ultrapassa},
                   .Foco = Forma},
        CasoValida{.Nome = "DC todo no cartao", .Tipo = "DC", .Dinheiro = "0", .Cartao = "100",
                   .ValorParcela = "100", .Avisos = {MsgPagamento::CoberturaAntecipada("Cartão")}, .Foco = Forma},
        CasoValida{.Nome = "DC debito de 50", .Tipo = "DC", .Dinheiro = "50", .Cartao = "50", .ValorParcela = "50",
                   .CreditoDebito = "D", .Passa = true},
        CasoValida{.Nome = "DXNC quatro formas", .Tipo = "DXNC", .Dinheiro = "10", .Cheque = "20", .Nota = "30",
                   .Cartao = "40", .Parcelas = 2, .ValorParcela = "20", .Passa = true},
        CasoValida{.Nome = "D dinheiro sozinho recebe o total", .Tipo = "D", .Passa = true},
        CasoValida{.Nome = "C credito 3 x 33.33", .Tipo = "C", .Parcelas = 3, .ValorParcela = "33.33",
                   .Passa = true},
        CasoValida{.Nome = "C credito 3 x 30", .Tipo = "C", .Parcelas = 3, .ValorParcela = "30",
                   .Avisos = {Parcelas}, .Foco = TFocoPagamento::NumeroParcelas},
        CasoValida{.Nome = "C debito com parcela errada vai ao tipo", .Tipo = "C", .Parcelas = 1,
                   .ValorParcela = "90", .CreditoDebito = "D", .Avisos = {Parcelas}, .Foco = TFocoPagamento::TipoCartao},
        CasoValida{.Nome = "desconto geral recusado", .Tipo = "D", .DescontoRecusado = true}),
    [](const ::testing::TestParamInfo<CasoValida>& I) { return "caso" + std::to_string(I.index); });

TEST(UPagamentoPedidoValidaTodas, UmaFormaSemValorComTotalCoberto) {
  // The four amounts reach the amount to pay only through a kind the form does not have: one kind of
  // the form carries an amount and none covers the whole alone.
  TPagamentoPedido P;
  P.VALORCDESC = 100;
  // 50 + 0 + 50 equals the 100 to pay, so neither the short nor the exceeded message applies, and
  // cash alone covers just half. That leaves the message asking for all the kinds.
  P.VALOREMDINHEIRO = D("50");
  P.VALOREMCHEQUE = D("0");
  P.VALOREMCARTAO = D("50");  // the card is not a kind of this form
  const TConferencia R = ValidaFormasPagamento(P, IdentificaFormasPagamento("DX"), false, false, {});
  EXPECT_FALSE(R.Passa);
  EXPECT_EQ(R.Avisos, QStringList{Todas});
}

// Count times value may differ from the card amount by up to 1, limit included. 101 and 99 against
// 1 x 100 pass, 101.01 and 98.99 do not.
TEST(UPagamentoPedidoCartao, ParcelasDentroDeUmParaMaisOuParaMenos) {
  const auto Formas = IdentificaFormasPagamento("DC");
  struct Caso {
    const char* Cartao;
    int Parcelas;
    const char* Valor;
    bool Passa;
  } Casos[] = {{"100", 3, "33.33", true}, {"100", 3, "30", false}, {"101", 1, "100", true}, {"99", 1, "100", true},
               {"101.01", 1, "100", false}, {"98.99", 1, "100", false}};
  for (const Caso& C : Casos) {
    TPagamentoPedido P;
    // The total is set away from the card amounts, so a comparison against the total instead of
    // the card amount would fail the rows expected to pass.
    P.VALORCDESC = 200;
    P.VALOREMCARTAO = D(C.Cartao);
    P.NUMPARCELAS = C.Parcelas;
    P.VALORPARCELA = D(C.Valor);
    P.CREDITODEBITO = "C";
    EXPECT_EQ(ConfereParcelasCartao(P, Formas, false).Passa, C.Passa) << C.Cartao << " " << C.Valor;
    // With the last argument true the comparison is skipped, even for the rows that fail above. A
    // form without a card passes in the same way.
    EXPECT_TRUE(ConfereParcelasCartao(P, Formas, true).Passa);
    EXPECT_TRUE(ConfereParcelasCartao(P, IdentificaFormasPagamento("DX"), false).Passa);
  }
}

// Debit forces the count to 1 and makes the instalment equal to the whole card amount; credit
// keeps the count and divides. The return value is false for debit and true for credit.
TEST(UPagamentoPedidoCartao, DebitoUmaParcelaDoValorECreditoDivide) {
  TPagamentoPedido P;
  P.VALORCDESC = 100;
  P.CREDITODEBITO = "D";
  P.NUMPARCELAS = 4;
  EXPECT_FALSE(AjustaTipoCartao(P, IdentificaFormasPagamento("C")));
  EXPECT_EQ(P.NUMPARCELAS, 1);
  // The card amount was empty. With the card as the only kind, it receives the amount to pay.
  EXPECT_EQ(P.VALOREMCARTAO, Decimal(100));
  EXPECT_EQ(P.VALORPARCELA, Decimal(100));

  TPagamentoPedido M;
  M.VALORCDESC = 100;
  // In a form of several kinds the card's own 50 is the base, and the 100 to pay must not replace
  // it.
  M.VALOREMCARTAO = 50;
  M.CREDITODEBITO = "D";
  AjustaTipoCartao(M, IdentificaFormasPagamento("DC"));
  EXPECT_EQ(M.VALOREMCARTAO, Decimal(50));
  EXPECT_EQ(M.VALORPARCELA, Decimal(50));

  M.CREDITODEBITO = "C";
  M.NUMPARCELAS = 3;
  EXPECT_TRUE(AjustaTipoCartao(M, IdentificaFormasPagamento("DC")));
  EXPECT_EQ(M.VALORPARCELA, D("16.66"));  // cut to the cent
  // A count of zero is raised to 1 before the division, so the instalment becomes the full 50.
  M.NUMPARCELAS = 0;
  AjustaTipoCartao(M, IdentificaFormasPagamento("DC"));
  EXPECT_EQ(M.NUMPARCELAS, 1);
  EXPECT_EQ(M.VALORPARCELA, Decimal(50));
  // A one-kind card form divides the amount to pay.
  M.NUMPARCELAS = 3;
  AjustaTipoCartao(M, IdentificaFormasPagamento("C"));
  EXPECT_EQ(M.VALORPARCELA, D("33.33"));
}

// An empty count means one instalment and gives no warning. "0" and "-2" both warn and end as 1,
// but differ in the value: zero leaves the previous one untouched, while the negative count has it
// computed again as 100.
TEST(UPagamentoPedidoCartao, NumeroDeParcelasDigitado) {
  const auto Formas = IdentificaFormasPagamento("C");
  struct Caso {
    const char* Texto;
    int Parcelas;
    const char* Valor;
    bool Aviso;
  } Casos[] = {{"", 1, "100", false}, {"4", 4, "25", false}, {"3", 3, "33.33", false},
               {"0", 1, "7", true}, {"-2", 1, "100", true}};
  for (const Caso& C : Casos) {
    TPagamentoPedido P;
    P.VALORCDESC = 100;
    // This starting value is none of the computed results, so finding 7 afterwards proves that the
    // instalment was not recalculated.
    P.VALORPARCELA = 7;
    const QString Aviso = SaiNumeroParcelas(P, Formas, C.Texto);
    EXPECT_EQ(P.NUMPARCELAS, C.Parcelas) << C.Texto;
    EXPECT_EQ(P.VALORPARCELA, D(C.Valor)) << C.Texto;
    EXPECT_EQ(Aviso, C.Aviso ? QString::fromUtf8(MsgPagamento::ParcelasZero) : QString()) << C.Texto;
  }
}

// A single kind receives the whole 100, replacing what was there. The exception is a cheque amount
// whose cheques are closed ("S") and add up to it: 120 stays although the order is 100. With "N",
// or with 80 in place of 120, the amount goes back to 100.
TEST(UPagamentoPedidoUnico, UmaFormaRecebeOTotalEChequesEncerradosFicam) {
  // Counts how often the rule asks for the sum of the cheques, which arrives as a callback.
  int Perguntas = 0;
  auto Soma120 = [&] {
    ++Perguntas;
    return Decimal(120);
  };
  struct Caso {
    const char* Tipo;
    const char* Cheque;
    const char* Encerrado;
    char Forma;
    const char* Espera;
  } Casos[] = {{"D", nullptr, "N", 'D', "100"}, {"N", nullptr, "N", 'N', "100"}, {"C", nullptr, "N", 'C', "100"},
               {"X", "120", "S", 'X', "120"}, {"X", "120", "N", 'X', "100"}, {"X", "80", "S", 'X', "100"}};
  for (const Caso& C : Casos) {
    TPagamentoPedido P;
    P.VALORCDESC = 100;
    P.VALOREMCHEQUE = Opt(C.Cheque);
    P.CHEQUESENCERRADO = C.Encerrado;
    EXPECT_TRUE(DistribuiPagamentoUnico(P, IdentificaFormasPagamento(C.Tipo), Soma120));
    EXPECT_EQ(P.Campo(QLatin1Char(C.Forma)), D(C.Espera)) << C.Tipo << " " << C.Encerrado;
  }
  // Of the six rows just the closed cheque of 120 needs the sum. An open cheque, or one of 80
  // against 100 to pay, is settled without asking.
  EXPECT_EQ(Perguntas, 1);
  TPagamentoPedido P;
  P.VALORCDESC = 100;
  // Two kinds are not a single payment: the call returns false and leaves the amounts empty for
  // the user to fill.
  EXPECT_FALSE(DistribuiPagamentoUnico(P, IdentificaFormasPagamento("DX"), Soma120));
  EXPECT_FALSE(P.VALOREMDINHEIRO.has_value());
}

TEST(UPagamentoPedidoPreenchido, PagamentoCompletoParaGravar) {
  TPagamentoPedido P;
  P.VALORCDESC = 100;
  const auto DX = IdentificaFormasPagamento("DX");
  EXPECT_FALSE(PagamentoPreenchido(P, DX, false, false));
  EXPECT_FALSE(PagamentoPreenchido(P, DX, true, false));
  // Zero counts as filled in here. Cash at 0 still fails because the cheque is empty, and a cheque
  // at 0 completes the form. Whether the amounts add up is left to ValidaFormasPagamento, which
  // refuses the same 0 and 0.
  P.VALOREMDINHEIRO = 0;
  EXPECT_FALSE(PagamentoPreenchido(P, DX, true, false));
  P.VALOREMCHEQUE = 0;
  EXPECT_TRUE(PagamentoPreenchido(P, DX, true, false));
  // One letter: the amount edit does not need text.
  EXPECT_TRUE(PagamentoPreenchido(TPagamentoPedido{}, IdentificaFormasPagamento("D"), true, false));
  const auto C = IdentificaFormasPagamento("C");
  TPagamentoPedido Cartao;
  EXPECT_FALSE(PagamentoPreenchido(Cartao, C, true, false));
  Cartao.NUMPARCELAS = 2;
  EXPECT_FALSE(PagamentoPreenchido(Cartao, C, true, false));
  // The last argument stands in for a missing instalment value: a count of 2 with no value is
  // refused without it and accepted with it.
  EXPECT_TRUE(PagamentoPreenchido(Cartao, C, true, true));
  Cartao.VALORPARCELA = 50;
  EXPECT_TRUE(PagamentoPreenchido(Cartao, C, true, false));
}

}  // namespace

// ---- Database ------------------------------------------------------------------------------------

struct UPagamentoPedidoBanco : ::testing::Test {
  plat::test::TestDatabase db;
  // GoogleTest builds the fixture again for each test, so this runs before every one of them.
  void SetUp() override {
    db->execute("INSERT INTO FORMAPAG (CDFORMAPAG, DESCRICAO, TIPO, NUMERO) VALUES (1, 'DINHEIRO', 'D', 1)");
    db->execute("INSERT INTO FORMAPAG (CDFORMAPAG, DESCRICAO, TIPO, NUMERO) VALUES (5, 'PEDIDO', 'DNC', 5)");
    // The doubled quotes are SQL escapes, so the stored name is CHEQUE '30'. It checks that a
    // lookup by name copes with quotes in the text.
    db->execute("INSERT INTO FORMAPAG (CDFORMAPAG, DESCRICAO, TIPO, NUMERO) VALUES (7, 'CHEQUE ''30''', 'X', 7)");
    db->execute("DELETE FROM PRAZOSPGTO");  // this fixture's own terms in place of the seeded ones
    // The values are code, description, minimum amount and number of instalments. The minimums of
    // 300 and 100 are what the filtered list is tested against.
    for (const char* Prazo : {"(1, 'A VISTA', 0, 1)", "(2, 'A FATURAR', 0, 1)", "(3, '30/60/90', 300, 3)",
                              "(4, '30/60', 100, 2)", "(5, '30', 0, 1)"})
      db->execute(std::string("INSERT INTO PRAZOSPGTO (CDPRAZO, DESCRICAO, VALORMIN, QUANTPARCELAS) VALUES ") + Prazo);
  }
};

// With the flag set, the chosen name is ignored and form 5 gives its type, so "DINHEIRO" yields
// "DNC" and not "D". An unknown name yields an empty type, not an error.
TEST_F(UPagamentoPedidoBanco, TipoDaFormaEscolhidaOuDaForma5) {
  EXPECT_EQ(TipoFormaPagamento(*db, false, "DINHEIRO"), "D");
  EXPECT_EQ(TipoFormaPagamento(*db, false, "CHEQUE '30'"), "X");
  EXPECT_EQ(TipoFormaPagamento(*db, true, "DINHEIRO"), "DNC");
  EXPECT_EQ(TipoFormaPagamento(*db, false, "NENHUMA"), "");
}

// A receipt without cheques sums to zero. With them, 70.10 + 49.90 gives exactly 120, and the
// cheque of receipt 41 stays out.
TEST_F(UPagamentoPedidoBanco, SomaDosChequesDoRecebimento) {
  EXPECT_EQ(SomaChequesRecebimento(*db, 40), Decimal());
  db->execute("INSERT INTO CHEQUE (CDCHEQUE, CDRECEBIMENTO, VALOR) VALUES (1, 40, 70.10)");
  db->execute("INSERT INTO CHEQUE (CDCHEQUE, CDRECEBIMENTO, VALOR) VALUES (2, 40, 49.90)");
  db->execute("INSERT INTO CHEQUE (CDCHEQUE, CDRECEBIMENTO, VALOR) VALUES (3, 41, 5)");
  EXPECT_EQ(SomaChequesRecebimento(*db, 40), Decimal(120));
}

TEST_F(UPagamentoPedidoBanco, ListasDePrazos) {
  plat::ClientDataSet Prazos(&db.connection());
  // It reads whatever list the shared dataset has open at the time of the call, starting from the
  // first row, so it can be used again after each AbrePrazos.
  auto Descricoes = [&] {
    QStringList L;
    for (Prazos.First(); !Prazos.Eof(); Prazos.Next()) L << Prazos.FieldByName("DESCRICAO").AsString();
    return L;
  };
  AbrePrazos(Prazos, TListaPrazos::AVista, 0);
  EXPECT_EQ(Descricoes(), QStringList{"A VISTA"});
  AbrePrazos(Prazos, TListaPrazos::AFaturar, 0);
  EXPECT_EQ(Descricoes(), QStringList{"A FATURAR"});
  // 150 reaches the minimums of 0 and 100 but not 300, so "30/60/90" is left out. "A FATURAR" is
  // missing although its minimum is 0, because this list excludes it.
  AbrePrazos(Prazos, TListaPrazos::Filtrada, 150);
  EXPECT_EQ(Descricoes(), (QStringList{"A VISTA", "30", "30/60"}));
  // The minimum is inclusive: exactly 300 brings in "30/60/90" as the fourth term.
  AbrePrazos(Prazos, TListaPrazos::Filtrada, 300);
  EXPECT_EQ(Descricoes().size(), 4);
  // The dataset is still open from the previous list, so this shows that the closed list really
  // closes it, whatever the amount.
  AbrePrazos(Prazos, TListaPrazos::Fechada, 300);
  EXPECT_FALSE(Prazos.Active());
}
