// The pricing engine of the sales order: the two line calculations, the general discount with its
// limit, its share on a line and the save's checks, as tables of cases over plain records.
#include <gtest/gtest.h>

#include "norvane/sales/UCalculoPedido.h"

using plat::Decimal;

namespace {

// Parsing from text keeps cases such as 10.50 against 10.51 exact to the cent.
Decimal D(const char* Texto) { return Decimal::fromString(Texto); }

// ---- Line calculation ----------------------------------------------------------------------------

struct CasoLinha {
  // Rows fill these fields with designated initializers, which C++ accepts only in declaration
  // order. Moving a field here breaks the rows that name it.
  const char* Nome;
  int Versao = 2;
  // Goes unchanged into TIPOS_DESCONTOS_PC_VL; the percentage case uses "VP" instead.
  const char* Modos = "VV";
  bool Master = false;
  bool RecalculoCompleto = false;
  bool Listando = false;
  // customer class rate (0 = no class)
  const char* TaxaCliente = "0";
  const char* PermiteDescontoCliente = "S";
  // product
  const char* PrecoMinimo = "0";
  bool MinimoAtivo = false;
  const char* Custo = "0";
  // line
  const char* Preco = "100";
  const char* Quantidade = "1";
  const char* Desconto = "0";
  bool Inalterada = false;  // the line was computed before, same product, same quantity
  // Compared with Quantidade. On a line computed before, a difference makes the engine apply the
  // client's rate again in place of the typed discount.
  const char* QuantidadeAnterior = "1";
  // "S" means a master has already accepted the line; for anyone else the line is then frozen.
  const char* Aceito = "";
  // expected
  const char* Aviso = "";
  // A null expectation means the value is not checked in that case. Aviso, EsperaFoco, EsperaApaga
  // and EsperaListada have real defaults instead and are compared in each case.
  const char* EsperaTotal = nullptr;
  const char* EsperaDesconto = nullptr;
  const char* EsperaDescontoUnit = nullptr;
  const char* EsperaValorCDesc = nullptr;
  const char* EsperaUnitarioCDesc = nullptr;
  const char* EsperaCusto = nullptr;
  const char* EsperaAceito = nullptr;
  TColunaFoco EsperaFoco = TColunaFoco::Nenhuma;
  bool EsperaApaga = false;
  // Stands for two flags of the state that must rise together, LinhaListada and
  // MostraListaDescontos.
  bool EsperaListada = false;
};

// GoogleTest finds this overload through the argument's namespace and prints the case name on a
// failure, not the raw bytes. It must stay in the namespace of the type.
void PrintTo(const CasoLinha& C, std::ostream* os) { *os << C.Nome; }

struct UCalculoPedidoLinha : ::testing::TestWithParam<CasoLinha> {};

// One case becomes five records and a state, goes through a single CalculaItem call, and is then
// read back from the result, the line and the state. The call changes the line and the state in
// place.
TEST_P(UCalculoPedidoLinha, CalculaALinha) {
  const CasoLinha& C = GetParam();
  TConfigPrecoPedido Config;
  Config.VERSAO_CALCULA_PRODUTO = QString::number(C.Versao);
  Config.PERMITE_DESCONTO_CLIENTE_CAD = QString::fromLatin1(C.PermiteDescontoCliente);
  TClienteDesconto Cliente;
  // A rate of 0 leaves the client record at its defaults, so the case has no discount class at all
  // rather than a class with a zero rate.
  if (D(C.TaxaCliente) != 0) {
    Cliente.ClienteAtual = 7;
    Cliente.DESCONTOHBL = "S";
    Cliente.CDDESCONTO = 2;
    Cliente.TXDESCONTO = D(C.TaxaCliente);
  }
  TProdutoPreco Produto;
  Produto.PRECOMINIMO = D(C.PrecoMinimo);
  // The floor binds only with the switch at "S"; a PRECOMINIMO alone has no effect.
  Produto.PRECOMINIMOHBL = C.MinimoAtivo ? "S" : "N";
  // The product side of the client discount stays on throughout, so a case turns that discount off
  // through the configuration alone.
  Produto.DESCONTOCLIENTEHBL = "S";
  Produto.PRECOCUSTO = D(C.Custo);
  TCabecalhoPedido Pedido;
  Pedido.TIPOS_DESCONTOS_PC_VL = QString::fromLatin1(C.Modos);

  TLinhaPedido Linha;
  Linha.CDITEMPEDIDOVENDA = 11;
  Linha.CDPRODUTO = 5;
  Linha.DESCRICAO = "PARAFUSO";
  Linha.VALORUNITARIO = D(C.Preco);
  Linha.QUANTIDADE = D(C.Quantidade);
  Linha.DESCONTO = D(C.Desconto);
  // The unit discount is kept to the cent. The guard matters for the case with quantity 0, which
  // would otherwise divide by zero before the engine is even called.
  if (D(C.Quantidade) > 0) Linha.DESCONTOUNIT = D(C.Desconto).divide(D(C.Quantidade), 2, plat::Rounding::HalfAwayFromZero);
  // A filled VALORCDESC is what makes the line one computed before. No case expects a net value of
  // 1, so a result such as 85 also proves that it was recalculated.
  if (C.Inalterada) Linha.VALORCDESC = D("1");
  Linha.ACEITODESCONTOMAIOR = QString::fromLatin1(C.Aceito);
  // Taken before the call, since CalculaItem overwrites the line and the frozen cases need the
  // original values.
  const TLinhaPedido Antes = Linha;

  TEstadoCalculoLinha Estado;
  Estado.Master = C.Master;
  Estado.RecalculoCompleto = C.RecalculoCompleto;
  Estado.Listando = C.Listando;
  // The previous product equals the line's own, so a changed quantity is the only difference a
  // case can bring in.
  Estado.ProdutoAnterior = 5;
  Estado.QuantidadeAnterior = D(C.QuantidadeAnterior);

  const TResultadoCalculoLinha R = CalculaItem(Linha, Produto, Cliente, Pedido, Config, Estado);
  EXPECT_EQ(R.Aviso, QString::fromUtf8(C.Aviso));
  EXPECT_EQ(R.Foco, C.EsperaFoco);
  EXPECT_EQ(R.ApagaLinha, C.EsperaApaga);
  EXPECT_EQ(Estado.LinhaListada, C.EsperaListada);
  EXPECT_EQ(Estado.MostraListaDescontos, C.EsperaListada);
  // The unit price is taken at four decimals before multiplying: 1.000049 becomes 1.0000, so 1000
  // units cost 1000 and not 1000.05.
  if (C.EsperaTotal) {
    EXPECT_EQ(Linha.VALORTOTAL, D(C.EsperaTotal));
  }
  // Beyond the floor the versions part. With a floor of 80 under 100, version 2 turns a discount
  // of 25 into 0; with a floor of 50 under 60, version 1 turns 30 into 10.
  if (C.EsperaDesconto) {
    EXPECT_EQ(Linha.DESCONTO, D(C.EsperaDesconto));
  }
  if (C.EsperaDescontoUnit) {
    EXPECT_EQ(Linha.DESCONTOUNIT, D(C.EsperaDescontoUnit));
  }
  // In the case of the client's rate, 10 % of 2 x 100 leaves 180. Where a typed discount is
  // refused, the net value goes back to the full price.
  if (C.EsperaValorCDesc) {
    EXPECT_EQ(Linha.VALORCDESC, D(C.EsperaValorCDesc));
  }
  if (C.EsperaUnitarioCDesc) {
    EXPECT_EQ(Linha.VALORUNITARIOCDESC, D(C.EsperaUnitarioCDesc));
  }
  // The cost covers the whole line and is rounded to the cent: 3 x 12.345 = 37.035, which gives
  // 37.04.
  if (C.EsperaCusto) {
    EXPECT_EQ(Linha.PRECOCUSTO, D(C.EsperaCusto));
  }
  // The pointer is tested, not the text, so an expected "" does check that the line carries no
  // acceptance mark.
  if (C.EsperaAceito) {
    EXPECT_EQ(Linha.ACEITODESCONTOMAIOR, QString::fromLatin1(C.EsperaAceito));
  }
  // The frozen case has a discount of 25 over a floor of 80, which a normal user would lose on any
  // other line. Here both the 25 and the initial net value of 1 must survive, so nothing was
  // recalculated.
  if (QByteArray(C.Aceito) == "S" && !C.Master) {
    // A frozen line is posted as it stands.
    EXPECT_TRUE(R.Posta);
    EXPECT_EQ(Linha.DESCONTO, Antes.DESCONTO);
    EXPECT_EQ(Linha.VALORCDESC, Antes.VALORCDESC);
  }
}

// Also used by the general discount and percentage cases further down, which share this wording.
const char* const AcimaPermitido = "Desconto acima do permitido!";
const char* const NaoAceita = "Este produto não aceita desconto!";

// The cases with a floor of 80 share one price of 100, so the limit lies at 20: 15 stays, 25 is
// refused, and a master may keep 25 but not 100. In the refused master case the line is still
// marked as accepted although the discount goes to 0. The full recomputation drops the notice but
// keeps the reset and the focus. A negative discount is only reported and stays at -1, unlike a
// zero quantity, which also moves the focus.
INSTANTIATE_TEST_SUITE_P(
    Casos, UCalculoPedidoLinha,
    ::testing::Values(
        CasoLinha{.Nome = "V2 taxa do cliente 10% em 2 x 100", .TaxaCliente = "10", .Quantidade = "2",
                  .EsperaTotal = "200", .EsperaDesconto = "20", .EsperaDescontoUnit = "10",
                  .EsperaValorCDesc = "180", .EsperaUnitarioCDesc = "90"},
        CasoLinha{.Nome = "V2 taxa do cliente sem a permissao da configuracao", .TaxaCliente = "10",
                  .PermiteDescontoCliente = "N", .Quantidade = "2", .EsperaDesconto = "0",
                  .EsperaValorCDesc = "200"},
        CasoLinha{.Nome = "V2 sem taxa nem minimo: desconto digitado nao aceito", .Desconto = "5",
                  .Inalterada = true, .Aviso = NaoAceita, .EsperaDesconto = "0", .EsperaDescontoUnit = "0",
                  .EsperaValorCDesc = "100", .EsperaFoco = TColunaFoco::DescontoUnitario},
        CasoLinha{.Nome = "V2 minimo 80: desconto 15 fica", .PrecoMinimo = "80", .MinimoAtivo = true,
                  .Desconto = "15", .Inalterada = true, .EsperaDesconto = "15", .EsperaValorCDesc = "85",
                  .EsperaAceito = ""},
        CasoLinha{.Nome = "V2 minimo 80: desconto 25 recusado", .PrecoMinimo = "80", .MinimoAtivo = true,
                  .Desconto = "25", .Inalterada = true, .Aviso = AcimaPermitido, .EsperaDesconto = "0",
                  .EsperaValorCDesc = "100", .EsperaAceito = "", .EsperaFoco = TColunaFoco::DescontoUnitario},
        CasoLinha{.Nome = "V2 minimo 80: master fica com 25 e a linha aceita", .Master = true, .PrecoMinimo = "80",
                  .MinimoAtivo = true, .Desconto = "25", .Inalterada = true, .EsperaDesconto = "25",
                  .EsperaValorCDesc = "75", .EsperaAceito = "S"},
        CasoLinha{.Nome = "V2 minimo 80: master com 100 acima do limite", .Master = true, .PrecoMinimo = "80",
                  .MinimoAtivo = true, .Desconto = "100", .Inalterada = true,
                  .Aviso = "Desconto acima do limite permitido!", .EsperaDesconto = "0",
                  .EsperaValorCDesc = "100", .EsperaAceito = "S"},
        CasoLinha{.Nome = "V2 minimo 80: recalculo completo nao avisa", .RecalculoCompleto = true,
                  .PrecoMinimo = "80", .MinimoAtivo = true, .Desconto = "25", .Inalterada = true,
                  .EsperaDesconto = "0", .EsperaFoco = TColunaFoco::DescontoUnitario},
        CasoLinha{.Nome = "V2 minimo 80: master listando guarda o piso", .Master = true, .Listando = true,
                  .PrecoMinimo = "80", .MinimoAtivo = true, .Desconto = "25", .Inalterada = true,
                  .EsperaDesconto = "25", .EsperaAceito = "S", .EsperaListada = true},
        CasoLinha{.Nome = "V2 linha aceita congelada para quem nao e master", .PrecoMinimo = "80",
                  .MinimoAtivo = true, .Desconto = "25", .Inalterada = true, .Aceito = "S"},
        CasoLinha{.Nome = "V2 linha inalterada guarda o desconto digitado", .TaxaCliente = "10", .Desconto = "5",
                  .Inalterada = true, .EsperaDesconto = "5", .EsperaValorCDesc = "95"},
        CasoLinha{.Nome = "V2 quantidade mudada reaplica o desconto do cliente", .TaxaCliente = "10",
                  .Quantidade = "2", .Desconto = "5", .Inalterada = true, .QuantidadeAnterior = "1",
                  .EsperaDesconto = "20", .EsperaValorCDesc = "180"},
        CasoLinha{.Nome = "V2 modo percentual", .Modos = "VP", .TaxaCliente = "10", .Preco = "50",
                  .Quantidade = "2", .EsperaTotal = "100", .EsperaDesconto = "10", .EsperaDescontoUnit = "5",
                  .EsperaValorCDesc = "90", .EsperaUnitarioCDesc = "45"},
        CasoLinha{.Nome = "V2 preco a quatro casas", .Preco = "1.000049", .Quantidade = "1000",
                  .EsperaTotal = "1000", .EsperaValorCDesc = "1000", .EsperaUnitarioCDesc = "1"},
        CasoLinha{.Nome = "V2 custo da linha", .Custo = "12.345", .Quantidade = "3", .EsperaCusto = "37.04"},
        CasoLinha{.Nome = "V2 preco zero apaga a linha", .Preco = "0",
                  .Aviso = "O preço do produto não pode ser menor ou igual a zero!", .EsperaApaga = true},
        CasoLinha{.Nome = "V2 quantidade zero volta a anterior", .Quantidade = "0", .QuantidadeAnterior = "3",
                  .Aviso = "A quantidade não pode ser menor ou igual a zero!", .EsperaFoco = TColunaFoco::Quantidade},
        CasoLinha{.Nome = "V2 desconto negativo", .Desconto = "-1", .Inalterada = true,
                  .Aviso = "O desconto não pode ser menor que zero!", .EsperaDesconto = "-1"},
        CasoLinha{.Nome = "V1 abaixo do minimo", .Versao = 1, .PrecoMinimo = "50", .MinimoAtivo = true,
                  .Preco = "60", .Desconto = "30", .Inalterada = true,
                  .Aviso = "Preço de venda do produto [PARAFUSO] abaixo do preço mínimo!", .EsperaDesconto = "10",
                  .EsperaDescontoUnit = "10", .EsperaValorCDesc = "50", .EsperaUnitarioCDesc = "50"},
        CasoLinha{.Nome = "V1 sem minimo nao aceita desconto", .Versao = 1, .Preco = "60", .Desconto = "5",
                  .Inalterada = true, .Aviso = NaoAceita, .EsperaDesconto = "0", .EsperaValorCDesc = "60"},
        CasoLinha{.Nome = "V1 quantidade mudada aplica a taxa do cliente", .Versao = 1, .TaxaCliente = "10",
                  .PermiteDescontoCliente = "N", .PrecoMinimo = "50", .MinimoAtivo = true, .Preco = "60",
                  .Quantidade = "2", .Inalterada = true, .QuantidadeAnterior = "1", .EsperaTotal = "120",
                  .EsperaDesconto = "12", .EsperaDescontoUnit = "6", .EsperaValorCDesc = "108",
                  .EsperaUnitarioCDesc = "54"},
        CasoLinha{.Nome = "V1 calcula o custo da linha", .Versao = 1, .Custo = "12.345", .Quantidade = "3",
                  .EsperaTotal = "300", .EsperaCusto = "37.04"},
        CasoLinha{.Nome = "V1 quantidade zero volta a anterior", .Versao = 1, .Quantidade = "0",
                  .QuantidadeAnterior = "2", .Aviso = "A quantidade não pode ser menor ou igual a zero!",
                  .EsperaFoco = TColunaFoco::Quantidade}),
    [](const ::testing::TestParamInfo<CasoLinha>& I) { return "caso" + std::to_string(I.index); });

// One state passes through three calls, so their order is part of the test: the mark starts
// raised, is cleared, is raised by a refusal and then survives a full recomputation.
TEST(UCalculoPedidoLinhaEstado, ClienteMudouEApagadoForaDoRecalculoEReerguidoPelaRecusa) {
  TConfigPrecoPedido Config;
  Config.VERSAO_CALCULA_PRODUTO = "2";
  TLinhaPedido Linha;
  Linha.CDPRODUTO = 5;
  Linha.VALORUNITARIO = D("100");
  Linha.QUANTIDADE = D("1");
  Linha.DESCONTO = D("0");
  // Product, quantity and a filled net value all match the state, so the line counts as unchanged
  // and the discount set later is treated as typed.
  Linha.VALORCDESC = D("100");
  TEstadoCalculoLinha Estado;
  Estado.ProdutoAnterior = 5;
  Estado.QuantidadeAnterior = D("1");
  Estado.ClienteMudou = true;
  CalculaItem(Linha, {}, {}, {}, Config, Estado);
  EXPECT_FALSE(Estado.ClienteMudou);
  // A refused discount raises the mark again, so the next calculation gives the default back.
  Linha.DESCONTO = D("3");
  // The empty product record has no floor and the empty client no class, so no discount is allowed
  // and 3 is refused.
  CalculaItem(Linha, {}, {}, {}, Config, Estado);
  EXPECT_TRUE(Estado.ClienteMudou);
  // The full recomputation leaves the mark alone.
  Estado.RecalculoCompleto = true;
  CalculaItem(Linha, {}, {}, {}, Config, Estado);
  EXPECT_TRUE(Estado.ClienteMudou);
}

// Without lines in the order both versions return early: nothing is posted and even the empty line
// here draws no notice.
TEST(UCalculoPedidoLinhaEstado, SemLinhasNadaECalculado) {
  TConfigPrecoPedido Config;
  TLinhaPedido Linha;
  TEstadoCalculoLinha Estado;
  Estado.OrdemTemLinhas = false;
  for (const char* Versao : {"1", "2"}) {
    Config.VERSAO_CALCULA_PRODUTO = Versao;
    const auto R = CalculaItem(Linha, {}, {}, {}, Config, Estado);
    EXPECT_FALSE(R.Posta);
    EXPECT_TRUE(R.Aviso.isEmpty());
  }
}

// ---- General discount ----------------------------------------------------------------------------

struct CasoDescontoGeral {
  const char* Nome;
  const char* Desconto;
  bool Master = false;
  bool Liberado = false;
  // Picks the base of the limit. "S" takes the whole order, 5 % of 200 + 0.50 = 10.50; "N" takes
  // only the lines without a minimum price, 5 % of 100 + 0.50 = 5.50.
  const char* TodosItens = "S";
  // Null leaves the order without a bound of its own, which is not the same as a bound of 0.
  const char* DescontoMaximo = nullptr;
  // The percentage behind the amount, when there is one. Above 100 it is refused for a master too,
  // even if the amount itself would pass.
  const char* Percentual = nullptr;
  bool ClienteComClasse = false;
  const char* Aviso = "";  // empty = accepted
};

void PrintTo(const CasoDescontoGeral& C, std::ostream* os) { *os << C.Nome; }

struct UCalculoPedidoDescontoGeral : ::testing::TestWithParam<CasoDescontoGeral> {};

// Subtotal 200 over two lines of 100, the second with a minimum price in force; limit 5 % without a
// discount class, 10 % with one, rounding allowance 0.50.
TEST_P(UCalculoPedidoDescontoGeral, ValidaODescontoGeral) {
  const CasoDescontoGeral& C = GetParam();
  TConfigPrecoPedido Config;
  Config.DESC_GERAL_PED_TODOS_ITENS = QString::fromLatin1(C.TodosItens);
  Config.LIMITE_PORCENT_DESC_CLI_NAO = 5;
  Config.LIMITE_PORCENT_DESC_CLI_CAD = 10;
  Config.VALOR_ACERTINHO_MENOS = D("0.50");
  TCabecalhoPedido Pedido;
  Pedido.VALORTOTAL = 200;
  Pedido.VALORTOTALPRODUTOS = 200;
  // Must agree with the item list below, where only the first line of 100 has no minimum price.
  Pedido.VALORTOTALPRODSEMPMIN = 100;
  if (C.DescontoMaximo) Pedido.DESCONTOMAXIMO = D(C.DescontoMaximo);
  TContextoDescontoGeral Contexto;
  Contexto.Master = C.Master;
  Contexto.LiberadoSuperSenha = C.Liberado;
  if (C.Percentual) Contexto.Percentual = D(C.Percentual);
  Contexto.Itens = {{D("100"), D("0")}, {D("100"), D("80")}};
  // The class rate of 3 is not the limit. Having an enabled class only selects the 10 % from the
  // configuration, so the bound becomes 20 + 0.50 = 20.50.
  if (C.ClienteComClasse) Contexto.Cliente = {.ClienteAtual = 3, .DESCONTOHBL = "S", .CDDESCONTO = 1, .TXDESCONTO = 3};

  // The third argument is the discount before the edit; here it is 0, so each amount in the table
  // counts as changed.
  const TSaidaDescontoGeral S = SaiDescontoGeral(Pedido, D(C.Desconto), Decimal(), Contexto, Config);
  const bool Recusa = QByteArray(C.Aviso).size() > 0;
  EXPECT_EQ(S.Validacao.Recusado, Recusa);
  EXPECT_EQ(S.Validacao.Aviso, QString::fromUtf8(C.Aviso));
  // A refusal doesn't cut the amount to the limit but clears it, and the net value returns to 200.
  const Decimal Fica = Recusa ? Decimal() : D(C.Desconto);
  EXPECT_EQ(Pedido.DESCONTO, Fica);
  EXPECT_EQ(Pedido.VALORCDESC, Decimal(200) - Fica);
  // Both totals are 200, so the lines bring no discount and the total discount equals the general
  // one.
  EXPECT_EQ(Pedido.DESCONTOTOTAL, Fica);
}

const char* const Maior = "O valor do desconto não pode ser maior ou igual ao valor total!";

// The rights differ in reach. The supersenha lifts the percentage limit but not the order's own
// maximum, a master passes both, and neither the total itself nor a percentage above 100 is open
// to a master.
INSTANTIATE_TEST_SUITE_P(
    Casos, UCalculoPedidoDescontoGeral,
    ::testing::Values(
        CasoDescontoGeral{.Nome = "10.50 no limite com o acertinho", .Desconto = "10.50"},
        CasoDescontoGeral{.Nome = "10.51 acima", .Desconto = "10.51", .Aviso = AcimaPermitido},
        CasoDescontoGeral{.Nome = "igual ao total", .Desconto = "200", .Aviso = Maior},
        CasoDescontoGeral{.Nome = "igual ao total para o master", .Desconto = "200", .Master = true, .Aviso = Maior},
        CasoDescontoGeral{.Nome = "master sem limite", .Desconto = "150", .Master = true},
        CasoDescontoGeral{.Nome = "supersenha sem limite", .Desconto = "150", .Liberado = true},
        CasoDescontoGeral{.Nome = "percentual acima de 100 mesmo para o master", .Desconto = "50", .Master = true,
                          .Percentual = "101", .Aviso = AcimaPermitido},
        CasoDescontoGeral{.Nome = "cliente com classe tem o outro limite", .Desconto = "20.50",
                          .ClienteComClasse = true},
        CasoDescontoGeral{.Nome = "cliente com classe acima", .Desconto = "20.51", .ClienteComClasse = true,
                          .Aviso = AcimaPermitido},
        CasoDescontoGeral{.Nome = "so itens sem minimo: 5.50", .Desconto = "5.50", .TodosItens = "N"},
        CasoDescontoGeral{.Nome = "so itens sem minimo: 5.51", .Desconto = "5.51", .TodosItens = "N",
                          .Aviso = AcimaPermitido},
        CasoDescontoGeral{.Nome = "desconto maximo do master: 30", .Desconto = "30", .DescontoMaximo = "30"},
        CasoDescontoGeral{.Nome = "desconto maximo do master: 31", .Desconto = "31", .DescontoMaximo = "30",
                          .Aviso = AcimaPermitido},
        CasoDescontoGeral{.Nome = "desconto maximo nao prende o master", .Desconto = "31", .Master = true,
                          .DescontoMaximo = "30"},
        CasoDescontoGeral{.Nome = "desconto maximo nem com a supersenha", .Desconto = "31", .Liberado = true,
                          .DescontoMaximo = "30", .Aviso = AcimaPermitido}),
    [](const ::testing::TestParamInfo<CasoDescontoGeral>& I) { return "caso" + std::to_string(I.index); });

// The call compares the new amount with the previous one: a different amount means the percentage
// shown no longer fits and must be zeroed.
TEST(UCalculoPedidoDescontoGeralSaida, ValorMudadoZeraOPercentualEVazioOuNegativoDaZero) {
  TConfigPrecoPedido Config;
  Config.DESC_GERAL_PED_TODOS_ITENS = "S";
  Config.LIMITE_PORCENT_DESC_CLI_NAO = 5;
  TCabecalhoPedido Pedido;
  Pedido.VALORTOTAL = 200;
  // 220 gross against 200 net means the lines already carry a discount of 20, which has to appear
  // in the total discount.
  Pedido.VALORTOTALPRODUTOS = 220;
  TContextoDescontoGeral Contexto;
  auto S = SaiDescontoGeral(Pedido, D("10"), D("10"), Contexto, Config);
  EXPECT_FALSE(S.ZeraPercentual);
  // 20 from the lines plus the general 10. The 10 is exactly 5 % of 200, so it passes without any
  // rounding allowance.
  EXPECT_EQ(Pedido.DESCONTOTOTAL, D("30"));
  S = SaiDescontoGeral(Pedido, D("8"), D("10"), Contexto, Config);
  EXPECT_TRUE(S.ZeraPercentual);
  // No input and a negative one end the same way, with a discount of 0 and the full net value, and
  // don't leave the earlier 8 in place.
  for (std::optional<Decimal> Digitado : {std::optional<Decimal>(), std::optional<Decimal>(D("-3"))}) {
    SaiDescontoGeral(Pedido, Digitado, D("8"), Contexto, Config);
    EXPECT_EQ(Pedido.DESCONTO, Decimal());
    EXPECT_EQ(Pedido.VALORCDESC, D("200"));
  }
}

struct CasoPercentual {
  const char* Nome;
  const char* Valor;
  bool Master = false;
  bool Liberado = false;
  const char* DescontoMaximo = nullptr;
  // Has no default, so each row must give it; the test parses it without a null check.
  const char* EsperaDesconto;
  bool Recusa = false;
};

void PrintTo(const CasoPercentual& C, std::ostream* os) { *os << C.Nome; }

struct UCalculoPedidoPercentual : ::testing::TestWithParam<CasoPercentual> {};

TEST_P(UCalculoPedidoPercentual, AplicaOPercentual) {
  const CasoPercentual& C = GetParam();
  TConfigPrecoPedido Config;
  Config.DESC_GERAL_PED_TODOS_ITENS = "S";
  Config.LIMITE_PORCENT_DESC_CLI_NAO = 5;
  TCabecalhoPedido Pedido;
  Pedido.VALORTOTAL = 200;
  Pedido.VALORTOTALPRODUTOS = 200;
  // An old discount of 7 is in place before the call, so an expected 0 proves that a refusal or a
  // zero percentage clears it.
  Pedido.DESCONTO = 7;
  if (C.DescontoMaximo) Pedido.DESCONTOMAXIMO = D(C.DescontoMaximo);
  TContextoDescontoGeral Contexto;
  Contexto.Master = C.Master;
  Contexto.LiberadoSuperSenha = C.Liberado;
  // The previous percentage is 1, a value no row uses, so each row counts as a change and is
  // really applied.
  const auto S = SaiPercentualDesconto(Pedido, D(C.Valor), D("1"), Contexto, Config);
  EXPECT_EQ(S.Recusado, C.Recusa);
  EXPECT_EQ(S.Aviso, C.Recusa ? QString::fromUtf8(AcimaPermitido) : QString());
  // The field falls back to zero after a refusal and also when the percentage entered is itself
  // zero or less.
  EXPECT_EQ(S.MostraZero, C.Recusa || D(C.Valor) <= 0);
  EXPECT_EQ(Pedido.DESCONTO, D(C.EsperaDesconto));
  EXPECT_EQ(Pedido.VALORCDESC, Decimal(200) - D(C.EsperaDesconto));
}

// The base is the order total of 200, so 5 % gives 10 and 3.333 % gives 6.666, rounded to 6.67. A
// maximum of 30 equals 15 % of 200, hence 15 passes and 15.5 doesn't. 100 % would reach the total
// and is refused for a master and with the supersenha alike, while 99.99 % still passes. The
// quote's rule differs, since there 100 % may pass with the grant.
INSTANTIATE_TEST_SUITE_P(
    Casos, UCalculoPedidoPercentual,
    ::testing::Values(
        CasoPercentual{.Nome = "5 no limite", .Valor = "5", .EsperaDesconto = "10"},
        CasoPercentual{.Nome = "6 acima", .Valor = "6", .EsperaDesconto = "0", .Recusa = true},
        CasoPercentual{.Nome = "6 com a supersenha", .Valor = "6", .Liberado = true, .EsperaDesconto = "12"},
        CasoPercentual{.Nome = "100 para o master", .Valor = "100", .Master = true, .EsperaDesconto = "0",
                       .Recusa = true},
        CasoPercentual{.Nome = "100 com a supersenha", .Valor = "100", .Liberado = true, .EsperaDesconto = "0",
                       .Recusa = true},
        CasoPercentual{.Nome = "99.99 para o master", .Valor = "99.99", .Master = true, .EsperaDesconto = "199.98"},
        CasoPercentual{.Nome = "ao centavo", .Valor = "3.333", .EsperaDesconto = "6.67"},
        CasoPercentual{.Nome = "desconto maximo 30 de 200: 15 %", .Valor = "15", .DescontoMaximo = "30",
                       .EsperaDesconto = "30"},
        CasoPercentual{.Nome = "desconto maximo 30 de 200: 15.5 %", .Valor = "15.5", .DescontoMaximo = "30",
                       .EsperaDesconto = "0", .Recusa = true},
        CasoPercentual{.Nome = "zero com texto", .Valor = "0", .EsperaDesconto = "0"}),
    [](const ::testing::TestParamInfo<CasoPercentual>& I) { return "caso" + std::to_string(I.index); });

// Without a percentage before or now nothing has changed, so a discount entered as an amount must
// survive. Only the net value is worked out again, 200 - 7 = 193.
TEST(UCalculoPedidoPercentualVazio, SemTextoNaoMexeNoDescontoSeNaoMudou) {
  TConfigPrecoPedido Config;
  TCabecalhoPedido Pedido;
  Pedido.VALORTOTAL = 200;
  Pedido.DESCONTO = 7;
  const auto S = SaiPercentualDesconto(Pedido, std::nullopt, std::nullopt, {}, Config);
  EXPECT_TRUE(S.MostraZero);
  EXPECT_EQ(Pedido.DESCONTO, Decimal(7));
  EXPECT_EQ(Pedido.VALORCDESC, Decimal(193));
}

TEST(UCalculoPedidoLimite, LimiteDoDescontoGeral) {
  TConfigPrecoPedido Config;
  Config.LIMITE_PORCENT_DESC_CLI_NAO = 5;
  Config.LIMITE_PORCENT_DESC_CLI_CAD = 10;
  TCabecalhoPedido Pedido;
  Pedido.VALORTOTAL = 200;
  TClienteDesconto SemClasse;
  TClienteDesconto ComClasse{.ClienteAtual = 3, .DESCONTOHBL = "S", .CDDESCONTO = 1, .TXDESCONTO = 3};
  // Has a class and a rate but the switch is off, so it gets the same 5 % as a client without a
  // class.
  TClienteDesconto ClasseSemHabilitar{.ClienteAtual = 3, .DESCONTOHBL = "N", .CDDESCONTO = 1, .TXDESCONTO = 3};
  EXPECT_EQ(LimiteDescontoGeral(Pedido, false, SemClasse, Config), Decimal(5));
  EXPECT_EQ(LimiteDescontoGeral(Pedido, false, ComClasse, Config), Decimal(10));
  EXPECT_EQ(LimiteDescontoGeral(Pedido, false, ClasseSemHabilitar, Config), Decimal(5));
  // The order's own maximum replaces the configured limit and is turned into a percentage, 30 /
  // 200 = 15 %. With the master flag it is ignored and the client's 5 % comes back.
  Pedido.DESCONTOMAXIMO = 30;
  EXPECT_EQ(LimiteDescontoGeral(Pedido, false, SemClasse, Config), Decimal(15));
  EXPECT_EQ(LimiteDescontoGeral(Pedido, true, SemClasse, Config), Decimal(5));
  // An order without value has a limit of 0 instead of a division by zero.
  Pedido.VALORTOTAL = 0;
  EXPECT_EQ(LimiteDescontoGeral(Pedido, false, SemClasse, Config), Decimal(0));
  // The maximum is an amount, so its percentage falls as the order grows: 30 / 300 = 10 %.
  Pedido.VALORTOTAL = 300;
  EXPECT_EQ(LimiteDescontoGeral(Pedido, false, SemClasse, Config), D("10"));

  EXPECT_EQ(DescontoGeralDosItens({}, 10), Decimal());
  // The line with a minimum of 20 is left out: 2.5 % of 33.33 + 10.01 = 43.34 is 1.0835. The
  // result isn't rounded here, so a caller that needs cents has to round it.
  EXPECT_EQ(DescontoGeralDosItens({{D("33.33"), 0}, {D("50"), D("20")}, {D("10.01"), 0}}, D("2.5")), D("1.0835"));
}

// The setting changes both the divisor and who takes part. Over all lines a line of 100 bears 10 x
// 100 / 300 = 3.33; over those without a minimum it bears 10 x 100 / 200 = 5, and a line with a
// minimum bears nothing.
TEST(UCalculoPedidoRateio, ParteDaLinhaNoDescontoGeral) {
  TConfigPrecoPedido Todos;
  Todos.DESC_GERAL_PED_TODOS_ITENS = "S";
  TConfigPrecoPedido SoSemMinimo;
  SoSemMinimo.DESC_GERAL_PED_TODOS_ITENS = "N";
  TCabecalhoPedido Pedido;
  Pedido.VALORTOTAL = 300;
  Pedido.VALORTOTALPRODSEMPMIN = 200;
  Pedido.DESCONTO = 10;
  EXPECT_EQ(RateioDescontoGeral(Pedido, 100, 0, Todos), D("3.33"));
  // Shares are rounded one by one; here 3.33 and 6.67 still add up to the full 10.
  EXPECT_EQ(RateioDescontoGeral(Pedido, 200, 0, Todos), D("6.67"));
  EXPECT_EQ(RateioDescontoGeral(Pedido, 100, 80, Todos), D("3.33"));
  EXPECT_EQ(RateioDescontoGeral(Pedido, 100, 0, SoSemMinimo), D("5"));
  EXPECT_EQ(RateioDescontoGeral(Pedido, 100, 80, SoSemMinimo), D("0"));
  // With no line outside a minimum price the divisor is 0, and the share must come out as 0 rather
  // than fail.
  Pedido.VALORTOTALPRODSEMPMIN = 0;
  EXPECT_EQ(RateioDescontoGeral(Pedido, 100, 0, SoSemMinimo), D("0"));
  Pedido.DESCONTO = 0;
  EXPECT_EQ(RateioDescontoGeral(Pedido, 100, 0, Todos), D("0"));
}

// A master user saves the order with a general discount of 30; a non-master user alters it.
TEST(UCalculoPedidoDescontoMaximo, MasterGravaENaoMasterAltera) {
  TConfigPrecoPedido Config;
  Config.DESC_GERAL_PED_TODOS_ITENS = "S";
  Config.LIMITE_PORCENT_DESC_CLI_NAO = 5;
  TCabecalhoPedido Pedido;
  Pedido.VALORTOTAL = 200;
  Pedido.VALORTOTALPRODUTOS = 200;
  TContextoDescontoGeral Master;
  Master.Master = true;
  // An assertion and not an expectation, because the rest of the test needs the 30 to be stored in
  // the order.
  ASSERT_FALSE(SaiDescontoGeral(Pedido, D("30"), 0, Master, Config).Validacao.Recusado);
  // The master's save keeps the discount as the order's bound.
  Pedido.DESCONTOMAXIMO = Pedido.DESCONTO;

  TContextoDescontoGeral Vendedor;
  // 30 is 15 % of the order, well over the seller's 5 %. It passes only because the master's
  // discount has become the order's maximum.
  EXPECT_FALSE(SaiDescontoGeral(Pedido, D("30"), D("30"), Vendedor, Config).Validacao.Recusado);
  EXPECT_EQ(SaiDescontoGeral(Pedido, D("31"), D("30"), Vendedor, Config).Validacao.Aviso,
            QString::fromUtf8(AcimaPermitido));
  // The refused 31 has just cleared the discount, so 30 is entered again to give the save checks
  // an order that still carries it.
  SaiDescontoGeral(Pedido, D("30"), D("0"), Vendedor, Config);

  // The total does not fall: the save goes on.
  EXPECT_TRUE(ConfereDescontoMaximo(Pedido, 200, false).Passa);
  // A line removed: the total fell below the one at the start of the alteration.
  Pedido.VALORTOTAL = 150;
  Pedido.VALORTOTALPRODUTOS = 150;
  // A refused check changes the order, so the master's call works on a copy and the seller's call
  // starts from the untouched record.
  TCabecalhoPedido ParaOMaster = Pedido;
  EXPECT_TRUE(ConfereDescontoMaximo(ParaOMaster, 200, true).Passa);
  const auto C = ConfereDescontoMaximo(Pedido, 200, false);
  EXPECT_FALSE(C.Passa);
  EXPECT_EQ(C.Aviso, "O valor total foi diminuído e o desconto máximo deve ser redigitado!");
  // The refusal removes the maximum along with the discount, since it was granted for the larger
  // total. The net value becomes the full 150, and a new discount has to be entered.
  EXPECT_FALSE(Pedido.DESCONTOMAXIMO.has_value());
  EXPECT_EQ(Pedido.DESCONTO, Decimal());
  EXPECT_EQ(Pedido.VALORCDESC, Decimal(150));
  EXPECT_EQ(Pedido.DESCONTOTOTAL, Decimal());
  // Without a bound any fall passes.
  EXPECT_TRUE(ConfereDescontoMaximo(Pedido, 200, false).Passa);
}

// The discount is split by what justified it: first the client's limit, then the rounding
// allowance, and the rest goes to the supersenha.
TEST(UCalculoPedidoDivisao, PartesDaSupersenhaEDoArredondamento) {
  TConfigPrecoPedido Config;
  Config.LIMITE_PORCENT_DESC_CLI_NAO = 5;
  Config.VALOR_ACERTINHO_MENOS = D("0.50");
  TCabecalhoPedido Pedido;
  Pedido.VALORTOTAL = 200;
  Pedido.DESCONTO = 25;
  // Only the first line counts for the limit; the second has a minimum price of 80.
  const std::vector<TItemDescontoGeral> Itens{{D("100"), 0}, {D("100"), D("80")}};
  const auto Div = DivideDescontoGeral(Pedido, false, {}, Itens, Config);
  // Allowed: 5 % of the line without a minimum price = 5.
  EXPECT_EQ(Div.DESCONTO_SUPERSENHA, D("19.50"));
  // The parts add up to the whole discount: 5 allowed + 0.50 rounding + 19.50 supersenha = 25.
  EXPECT_EQ(Div.DESCONTO_ARREDONDAMENTO, D("0.50"));
}

}  // namespace
