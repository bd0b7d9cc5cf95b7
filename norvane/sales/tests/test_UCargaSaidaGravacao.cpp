// The outgoing load's routines on a database of their own: lines summed per order, the save and
// the delete with the on-load flags of the orders, the refusals of an empty save, the order check
// and the barcode entries typed with a quantity or read by a scanner.
#include <gtest/gtest.h>

#include "norvane/sales/UCargaSaidaGravacao.h"
#include "platform/db/testing/TestDatabase.h"

namespace {

using plat::Decimal;

class UCargaSaidaGravacaoTeste : public ::testing::Test {
 protected:
  plat::test::TestDatabase banco;
  plat::Connection& c = banco.connection();

  void SetUp() override {
    for (int p : {51, 52, 53})
      c.execute("INSERT INTO PEDIDOVENDA (CDPEDIDOVENDA, DATA, ESTA_EM_CARGA) VALUES (:P, CURRENT_DATE, 'N')", {{"P", p}});
  }
  TCargaSaida Carga(int Cd) { return {Cd, QDate::currentDate(), 1, 2, 77, QStringLiteral("fragil")}; }
  QString Flag(int Pedido) {
    return c.scalar("SELECT ESTA_EM_CARGA FROM PEDIDOVENDA WHERE CDPEDIDOVENDA = :P", {{"P", Pedido}}).asString();
  }
};

TEST_F(UCargaSaidaGravacaoTeste, MesmoProdutoSomaNoPedido) {
  std::vector<TItemCargaSaida> itens;
  LancaItemCarga(itens, 51, 10, Decimal(2));
  LancaItemCarga(itens, 51, 10, Decimal(3));
  LancaItemCarga(itens, 52, 10, Decimal(1));
  ASSERT_EQ(itens.size(), 2u);
  EXPECT_EQ(itens[0].Quant, Decimal(5));
  EXPECT_EQ(itens[1].CdPedidoVenda, 52);
}

TEST_F(UCargaSaidaGravacaoTeste, GravarEApagarAcertamAsMarcasDosPedidos) {
  const int cd = NovaCargaSaida(c);
  EXPECT_EQ(cd, 1);
  std::vector<TItemCargaSaida> itens;
  LancaItemCarga(itens, 51, 10, Decimal(2));
  LancaItemCarga(itens, 52, 11, Decimal(1));
  itens = GravaCargaSaida(c, Carga(cd), itens);
  EXPECT_EQ(Flag(51), QStringLiteral("S"));
  EXPECT_EQ(Flag(52), QStringLiteral("S"));
  EXPECT_EQ(c.scalar("SELECT OBS FROM CARGASAIDA WHERE CDCARGASAIDA = :P", {{"P", cd}}).asString(), QStringLiteral("FRAGIL"));

  // Another load carries part of order 52.
  const int outra = NovaCargaSaida(c);
  GravaCargaSaida(c, Carga(outra), {{0, 52, 12, Decimal(1)}});

  // Order 52 removed in the window: only the cache changes until the save.
  RemovePedidoCarga(itens, 52);
  EXPECT_EQ(Flag(52), QStringLiteral("S"));
  LancaItemCarga(itens, 53, 10, Decimal(4));
  GravaCargaSaida(c, Carga(cd), itens);
  EXPECT_EQ(c.scalar("SELECT COUNT(*) FROM ITENSCARGASAIDA WHERE CDCARGASAIDA = :P", {{"P", cd}}).asInt(), 2);
  EXPECT_EQ(Flag(52), QStringLiteral("S"));  // still on the other load
  EXPECT_EQ(Flag(53), QStringLiteral("S"));

  ApagaCargaSaida(c, outra);
  EXPECT_EQ(Flag(52), QStringLiteral("N"));
  ApagaCargaSaida(c, cd);
  EXPECT_EQ(Flag(51), QStringLiteral("N"));
  EXPECT_EQ(Flag(53), QStringLiteral("N"));
  EXPECT_EQ(c.scalar("SELECT COUNT(*) FROM ITENSCARGASAIDA").asInt(), 0);
}

TEST_F(UCargaSaidaGravacaoTeste, CancelarSemGravarDeixaAsMarcas) {
  const int cd = NovaCargaSaida(c);
  std::vector<TItemCargaSaida> itens = GravaCargaSaida(c, Carga(cd), {{0, 51, 10, Decimal(1)}});
  RemovePedidoCarga(itens, 51);  // then the window is cancelled: nothing saved
  EXPECT_EQ(Flag(51), QStringLiteral("S"));
  EXPECT_EQ(ItensDaCarga(c, cd).size(), 1u);
}

TEST_F(UCargaSaidaGravacaoTeste, RecusasDeGravar) {
  EXPECT_EQ(RecusaGravarCarga(0, 0), QStringLiteral("Não é permitido gravar saída sem item do pedido e pedido cadastrado!"));
  EXPECT_EQ(RecusaGravarCarga(1, 0), QStringLiteral("Não é permitido gravar saída sem Item do Pedido cadastrado!"));
  EXPECT_EQ(RecusaGravarCarga(0, 1), QStringLiteral("Não é permitido gravar saída sem pedido cadastrado!"));
  EXPECT_TRUE(RecusaGravarCarga(1, 1).isEmpty());
}

TEST_F(UCargaSaidaGravacaoTeste, PedidoDesconhecido) {
  EXPECT_TRUE(PedidoExiste(c, 51));
  EXPECT_FALSE(PedidoExiste(c, 999));
  EXPECT_EQ(MensagemPedidoNaoEncontrado, QStringLiteral("Pedido não encontrado!"));
}

TEST_F(UCargaSaidaGravacaoTeste, QuantidadeECodigo) {
  struct Caso {
    const char* texto;
    const char* quant;
    const char* codigo;
  };
  const Caso casos[] = {{"3*7891234", "3", "7891234"}, {"+2*7891234", "2", "7891234"}, {"*7891234", "1", "7891234"},
                        {"7891234", "1", "7891234"}, {"1,5*789", "1.5", "789"}};
  for (const Caso& k : casos) {
    const TLeituraCodigo l = SeparaQuantidadeCodigo(QString::fromUtf8(k.texto));
    EXPECT_EQ(l.Quantidade, Decimal::fromString(k.quant)) << k.texto;
    EXPECT_EQ(l.Codigo, QString::fromUtf8(k.codigo)) << k.texto;
  }
}

TEST_F(UCargaSaidaGravacaoTeste, LeituraDasLeitoras) {
  // Scanner 2 reads 8 digits, scanner 1 reads 13.
  EXPECT_EQ(LeituraLeitora(QStringLiteral("12345678"), 8, 13)->Codigo, QStringLiteral("12345678"));
  EXPECT_EQ(LeituraLeitora(QStringLiteral("7891234567890"), 8, 13)->Codigo, QStringLiteral("7891234567890"));
  const auto l = LeituraLeitora(QStringLiteral("3*7891234567890"), 8, 13);
  ASSERT_TRUE(l);
  EXPECT_EQ(l->Quantidade, Decimal(3));
  EXPECT_EQ(LeituraLeitora(QStringLiteral("+2*12345678"), 8, 13)->Quantidade, Decimal(2));
  EXPECT_FALSE(LeituraLeitora(QStringLiteral("1234567"), 8, 13));
  EXPECT_FALSE(LeituraLeitora(QStringLiteral("3*1234567"), 8, 13));
}

}  // namespace

namespace {

// The description typed in full names the product of exactly that description; another spelling
// of it (accents, case) is no product, and the window offers the list of those beginning so.
TEST_F(UCargaSaidaGravacaoTeste, ProdutoPelaDescricaoDeMesmaGrafia) {
  c.execute("INSERT INTO PRODUTO (CDPRODUTO, DESCRICAO, NUMORIGINAL) VALUES (7, 'PÃO DE FORMA', '111')");
  c.execute("INSERT INTO PRODUTO (CDPRODUTO, DESCRICAO, NUMORIGINAL) VALUES (8, 'PAO DE FORMA', '222')");
  const std::optional<TProdutoCarga> comAcento = ProdutoCargaPorDescricao(c, QStringLiteral("PÃO DE FORMA"));
  ASSERT_TRUE(comAcento);
  EXPECT_EQ(comAcento->CdProduto, 7);
  const std::optional<TProdutoCarga> semAcento = ProdutoCargaPorDescricao(c, QStringLiteral("PAO DE FORMA"));
  ASSERT_TRUE(semAcento);
  EXPECT_EQ(semAcento->CdProduto, 8);
  EXPECT_FALSE(ProdutoCargaPorDescricao(c, QStringLiteral("pao de forma")));
}

}  // namespace
