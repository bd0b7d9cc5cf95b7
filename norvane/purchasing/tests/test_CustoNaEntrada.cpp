// The cost rules inside the goods-receipt window: "Calcular Custo Real" costs every complete line
// with the window's settings and the product's margins, the MVA warning comes once per missing
// rate in a run, and "Atualizar P. Custo" sets the products' fiscal cost.
#include <gtest/gtest.h>

#include "CadastroDeCompras.h"
#include "norvane/core/U_Globais.h"
#include "norvane/purchasing/UEntProduto.h"

namespace {

using plat::Decimal;

class CustoNaEntrada : public TTesteDeCompras<TFrmEntProduto> {
 protected:
  void SetUp() override {
    TTesteDeCompras::SetUp();
    conectaPrincipal();
    db->execute("UPDATE CONFIGURACAO SET MONTANTE_OU_PCUSTO = 'M', MARGEM_LUCRO = 30, MARGEM_LUCROPMIN = 20, "
                "MARGEM_IMPOSTO = 10, MARGEM_DESPOPERAC = 10, USA_TABELA_MVA_ENTRDA = 'S', MVAUNICO = 40, "
                "CRIPTOGRAFIA_PRECOCUSTO = 'ABCDEFGHIJ'");
    db->execute("INSERT INTO FORNECEDOR (CDFORNECEDOR, NOME, UF) VALUES (3, 'ACME PECAS', 'PR')");
    db->execute("INSERT INTO CFOP (CDCFOP, CFOP, DESCRICAO) VALUES (1, '1102', 'COMPRA')");
    db->execute("INSERT INTO SITTRIBUTARIA (CDSITTRIBUTARIA, STRIBUTARIA, DESCRICAO) VALUES (1, '000', 'TRIBUTADA')");
    for (int p = 1; p <= 2; ++p)
      db->execute("INSERT INTO PRODUTO (CDPRODUTO, DESCRICAO, NUMORIGINAL, ULTIMOCUSTO, ESTOQUE) VALUES (:C, :D, :N, 10, 5)",
                  {{"C", p}, {"D", QStringLiteral("PRODUTO %1").arg(p)}, {"N", QStringLiteral("N-%1").arg(p)}});
    db->execute("INSERT INTO NOTACOMPRA (CDNOTACOMPRA, NUMNOTA, CDFORNECEDOR, CDCFOP, UF, DTEMISSAO, DTENTRADANOTA, "
                "VALORTOTALNOTA, VALORTOTALPRODUTOS, DEBITOICMS, VALORFRETE, QUANTITENS, CORRIGIDO, AGRUPAR_PRODUTO) "
                "VALUES (1, '100', 3, 1, 'PR', CURRENT_DATE, CURRENT_DATE, 40, 40, 0, 0, 2, 'N', 'N')");
    for (int i = 1; i <= 2; ++i)
      db->execute("INSERT INTO ITENSNOTACOMPRA (CDITENSNOTACOMPRA, CDNOTACOMPRA, CDPRODUTO, NUMITEM, DESCRICAO, QUANT, "
                  "VALORUNITARIO, VALORTOTAL, ICMS, IPI, CDSITTRIBUTARIA, LISTA_COMPARATIVA, CORRIGIDO) "
                  "VALUES (:C, 1, :C, :C, :D, 2, 10, 20, 12, 0, 1, 'S', 'N')",
                  {{"C", i}, {"D", QStringLiteral("PRODUTO %1").arg(i)}});
  }
  Decimal custo(int linha) {
    EXPECT_TRUE(f->Tb_ItensNotaCompra.Locate(QStringLiteral("CDITENSNOTACOMPRA"), linha));
    return f->Tb_ItensNotaCompra.FieldByName(QStringLiteral("PCUSTO_REAL")).AsDecimal();
  }
};

TEST_F(CustoNaEntrada, CalcularCustoRealCustaAsLinhasEAvisaOMvaUmaVez) {
  abre(true);
  ASSERT_FALSE(f->Tb_NotaCompra.IsEmpty());
  f->AlterarClick();
  // No MVA for 12%: one warning for the two lines; the fixed 40% is used.
  semCaixas.expectWarning();
  f->TotalizarNotaClick();
  EXPECT_TRUE(semCaixas.last().text.startsWith(QStringLiteral("Não foi encontrado MVA para este ICMS 12%.")));
  // Debit 0: 10 less the ICMS credit of 1.20 = 8.80; sale 8.80 x 100 / 50.
  EXPECT_EQ(custo(1), Decimal::fromString("8.8"));
  EXPECT_EQ(custo(2), Decimal::fromString("8.8"));
  EXPECT_EQ(f->Tb_ItensNotaCompra.FieldByName(QStringLiteral("PRECOVENDA")).AsDecimal(), Decimal::fromString("17.6"));
  EXPECT_EQ(f->Tb_ItensNotaCompra.FieldByName(QStringLiteral("PRECOCUSTO_MP_CRIPT")).AsString(), QStringLiteral("H,HJ"));
  EXPECT_EQ(f->Tb_NotaCompra.FieldByName(QStringLiteral("MVA")).AsDecimal(), Decimal(40));
  // A new run warns again.
  semCaixas.expectWarning();
  f->TotalizarNotaClick();
  EXPECT_EQ(semCaixas.count(), 2);
  f->CancelarClick();
}

TEST_F(CustoNaEntrada, AtualizarPrecoDeCustoFiscal) {
  db->execute("UPDATE ITENSNOTACOMPRA SET PCUSTO_REAL = 13");
  EntradaModoSintegra = 1;
  abre(true);
  EntradaModoSintegra = 0;
  ASSERT_TRUE(f->ModoSintegra());
  semCaixas.expect(plat::DialogKind::Confirmation, plat::DialogResult::Yes);
  f->Bt_AtualizarPCustoFiscalClick();
  // 3 old units at 10 and 2 new ones at 13.
  EXPECT_EQ(db->scalar("SELECT PRECOCUSTOFISCAL FROM PRODUTO WHERE CDPRODUTO = 1").asDecimal(), Decimal::fromString("11.2"));
  EXPECT_EQ(db->scalar("SELECT PRECOCUSTOFISCAL FROM PRODUTO WHERE CDPRODUTO = 2").asDecimal(), Decimal::fromString("11.2"));
}

}  // namespace
