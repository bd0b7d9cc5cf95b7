// The supplier quotation driven offscreen over a real database: the price with IPI, the exclusive
// choice, the lowest price, the column totals, the order of a column generated in one transaction
// with its link (and never twice, also from two workstations), the "APENAS COTADOS" filter, the
// deletion of the first row keeping the columns' suppliers, and the closing of a quotation.
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <gtest/gtest.h>

#include "norvane/purchasing/tests/CadastroDeCompras.h"

#include "norvane/core/U_RotinasCadastro.h"
#include "norvane/purchasing/UCotacaoprodutos.h"
#include "norvane/purchasing/UGeraPedidoCompra.h"
#include "platform/sys/Clock.h"
#include "platform/ui/DBLookupCombo.h"
#include "platform/ui/testing/ScriptedDialogs.h"

using plat::DialogKind;
using plat::DialogResult;
using plat::test::ScriptedDialogs;

namespace {

// Drives the quotation form and GeraPedidoDaCotacao against a database seeded afresh for the
// tests. Edits enter through the form's Tb_CotacaoProduto dataset or its supplier, terms and
// freight controls; the form's own methods then recalculate, total, save or generate. Results are
// read back from the dataset, from the labels and, by SQL, from the tables, so a value may be
// right on screen and still fail in the database. Dialogs must be scripted before the call that
// opens them, in the order they appear.
plat::Decimal D(const char* t) { return plat::Decimal::fromString(t); }

// The seeded rows 1, 2 and 3 have quantities 2, 1 and 4, and the expected totals are worked from
// these. Rows 1 and 3 share product 7, so helpers find a row by CDCOTACAOPRODUTO, not by product.
class CotacaoProdutos : public TTesteDeCompras<TFrmCotacaoProdutos> {
 protected:
  void SetUp() override {
    TTesteDeCompras::SetUp();
    db->execute("INSERT INTO FORNECEDOR (CDFORNECEDOR, NOME, FONE) VALUES (1, 'ACME PECAS', '4433221100')");
    db->execute("INSERT INTO FORNECEDOR (CDFORNECEDOR, NOME, FONE) VALUES (2, 'BETA AUTO', '4499998888')");
    db->execute("INSERT INTO PRODUTO (CDPRODUTO, DESCRICAO, NUMORIGINAL) VALUES (7, 'FILTRO', 'F-1')");
    db->execute("INSERT INTO COTACAO (CDCOTACAO, NOME, DT_INICIO, FINALIZADO) VALUES (1, 'COMPRAS', :D, 'N')",
                {{"D", plat::Clock::Date()}});
    // Product 7 is registered; 9000 is a code reserved for a product the register does not hold.
    linhaBanco(1, 7, "FILTRO", "2");
    linhaBanco(2, 9000, "PALHETA", "1");
    linhaBanco(3, 7, "FILTRO AR", "4");
  }
  // Writes straight to quotation 1 and leaves suppliers, prices and choices unset, so a test
  // starts with unpriced rows.
  void linhaBanco(int chave, int produto, const char* descricao, const char* quant) {
    db->execute(
        "INSERT INTO COTACAOPRODUTO (CDCOTACAOPRODUTO, CDCOTACAO, CDPRODUTO, DESCRICAO, NUMORIGINAL, QUANT) "
        "VALUES (:K, 1, :P, :D, 'X', :Q)",
        {{"K", chave}, {"P", produto}, {"D", descricao}, {"Q", D(quant)}});
  }
  // ASSERT_TRUE needs a void function and ends just this helper: the test body still runs on after
  // a failed opening.
  void abreCotacao() {
    abre();
    ASSERT_TRUE(f->AbreCotacao(1));
  }
  plat::Field& campo(const QString& c) { return f->Tb_CotacaoProduto.FieldByName(c); }
  // Supplier columns are numbered from 1 in field names (VAL1 to VAL6), while the form's control
  // arrays start at 0: column 3 is Lb_Total[2].
  plat::Field& campo(const char* c, int n) { return campo(QString::fromLatin1(c) + QString::number(n)); }
  void vaiPara(int chave) { ASSERT_TRUE(f->Tb_CotacaoProduto.Locate(QStringLiteral("CDCOTACAOPRODUTO"), chave)); }
  // The price of supplier column n on a row, confirmed.
  void preco(int chave, int n, const char* val, const char* ipi = nullptr) {
    vaiPara(chave);
    f->Tb_CotacaoProduto.Edit();
    campo("VAL", n).SetAsDecimal(D(val));
    // Without an ipi argument the field is left as it was, which lets a test see how an empty IPI
    // is treated.
    if (ipi) campo("IPI", n).SetAsDecimal(D(ipi));
    // Computes the final price while the cursor is still on the row, so a test can read VALORFINAL
    // at once.
    f->RecalculaPendente();
  }
  // Marks one column and clears none: undoing an earlier choice on the row is left to the form.
  void escolhe(int chave, int n) {
    vaiPara(chave);
    f->Tb_CotacaoProduto.Edit();
    campo("ESCOLHE", n).SetAsString(QStringLiteral("S"));
    f->Tb_CotacaoProduto.Post();
  }
  void fornecedor(int n, int cd) {
    f->Lkp_Fornecedor[std::size_t(n - 1)]->setKeyValue(cd);
    // The call takes just the column number, so the key must be set in the lookup first.
    f->GravaFornecedorColuna(n);
  }
};

TEST_F(CotacaoProdutos, ValorComIpiEEscolhaExclusiva) {
  abreCotacao();
  EXPECT_EQ(f->caption(), "Cotação de Produtos ");
  preco(1, 1, "10");
  EXPECT_EQ(campo("IPI", 1).AsDecimal(), D("0"));
  EXPECT_EQ(campo("VALORFINAL", 1).AsDecimal(), D("10.00"));
  // 10 plus 15% is 11.50; the first call, with no IPI given, had to store 0 and give 10.00.
  preco(1, 1, "10", "15");
  EXPECT_EQ(campo("VALORFINAL", 1).AsDecimal(), D("11.50"));
  escolhe(1, 2);
  escolhe(1, 4);
  // Comparing truth values accepts either an empty field or 'N' in the columns not chosen.
  for (int n = 1; n <= 6; ++n) EXPECT_EQ(campo("ESCOLHE", n).AsString() == QStringLiteral("S"), n == 4) << n;
  EXPECT_TRUE(f->GravaCotacao());
  EXPECT_EQ(db->scalar("SELECT VALORFINAL1 FROM COTACAOPRODUTO WHERE CDCOTACAOPRODUTO = 1").asDecimal(), D("11.50"));
}

// Sets the fields without RecalculaPendente, so leaving the row is what must trigger the
// calculation: 20 plus 5% is 21.00.
TEST_F(CotacaoProdutos, PrecoDigitadoECalculadoAoSairDaLinha) {
  abreCotacao();
  vaiPara(1);
  f->Tb_CotacaoProduto.Edit();
  campo("VAL", 2).SetAsDecimal(D("20"));
  campo("IPI", 2).SetAsDecimal(D("5"));
  vaiPara(2);  // the row is left: its price with IPI is computed there, not on the next row
  EXPECT_TRUE(campo("VALORFINAL", 2).IsNull());
  vaiPara(1);
  EXPECT_EQ(campo("VALORFINAL", 2).AsDecimal(), D("21.00"));
}

// Row 1 ties at 11.50 in columns 2 and 3, so column 2 wins. On row 2 the 0 in column 1 does not
// count as a price, so 9.00 in column 3 wins.
TEST_F(CotacaoProdutos, MenorPrecoEmpataNaMenorColunaESemPrecoMantemAEscolha) {
  abreCotacao();
  preco(1, 1, "12.00");
  preco(1, 2, "11.50");
  preco(1, 3, "11.50");
  preco(2, 1, "0");
  preco(2, 3, "9.00");
  escolhe(3, 5);  // no price at all: its choice stays
  ScriptedDialogs caixas;
  caixas.expect(DialogKind::Confirmation, DialogResult::Yes);
  f->DefinirMenorPrecoClick();
  vaiPara(1);
  EXPECT_EQ(campo("ESCOLHE", 2).AsString(), "S");
  EXPECT_EQ(campo("ESCOLHE", 3).AsString(), "N");
  vaiPara(2);
  EXPECT_EQ(campo("ESCOLHE", 3).AsString(), "S");
  vaiPara(3);
  EXPECT_EQ(campo("ESCOLHE", 5).AsString(), "S");
  EXPECT_EQ(f->Lb_QntItens[1]->text(), QStringLiteral("QNT ITENS: 1"));
  // Column 3 holds row 2 alone, 1 x 9.00. Had the tied row 1 gone there too, the total would be
  // 32,00.
  EXPECT_EQ(f->Lb_Total[2]->text(), QStringLiteral("TOTAL: 9,00"));
}

TEST_F(CotacaoProdutos, PedidoDaColunaComTotalLinhasELigacaoUmaVezSo) {
  abreCotacao();
  fornecedor(1, 1);
  EXPECT_EQ(f->Lb_Fone[0]->text(), QStringLiteral("4433221100"));
  f->Edit_Prazo[0]->setText(QStringLiteral("30 DIAS"));
  f->Edit_Frete[0]->setText(QStringLiteral("CIF POR CONTA DO FORNECEDOR ATE A LOJA"));
  f->GravaPrazoFrete();
  preco(1, 1, "11.50");  // 2 x 11.50
  preco(2, 1, "3.25");   // 1 x 3.25, a product the register does not hold
  escolhe(1, 1);
  escolhe(2, 1);
  f->TotalizaFornecedores();
  EXPECT_EQ(f->Lb_QntItens[0]->text(), QStringLiteral("QNT ITENS: 2"));
  // 23.00 + 3.25, shown with a decimal comma.
  EXPECT_EQ(f->Lb_Total[0]->text(), QStringLiteral("TOTAL: 26,25"));
  ScriptedDialogs caixas;
  // Yes generates the order; No declines to view the orders afterwards.
  caixas.expect(DialogKind::Confirmation, DialogResult::Yes).expect(DialogKind::Confirmation, DialogResult::No);
  f->GeraPedidoFornecedor(1);
  EXPECT_EQ(caixas.last().text, QStringLiteral("Pedido Gerado com Sucesso! Deseja visualizar os Pedidos?"));
  const auto p = db->queryOne("SELECT * FROM PEDIDOCOMPRA");
  ASSERT_TRUE(p);
  EXPECT_EQ((*p)["VALOR"].asDecimal(), D("26.25"));
  EXPECT_EQ((*p)["QUANTITENS"].asInt(), 2);
  EXPECT_EQ((*p)["CDFORNECEDOR"].asInt(), 1);
  EXPECT_EQ((*p)["CDCOTACAO"].asInt(), 1);
  EXPECT_EQ((*p)["EFETIVADO"].asString(), "N");
  // "PRAZO: " + terms + four blanks + "FRETE: " + freight, cut to 50.
  EXPECT_EQ((*p)["OBS"].asString(), QStringLiteral("PRAZO: 30 DIAS    FRETE: CIF POR CONTA DO FORNECED"));
  // The link sits in a field of the quotation numbered like the supplier column.
  EXPECT_EQ(db->scalar("SELECT CDPEDIDO1 FROM COTACAO WHERE CDCOTACAO = 1").asInt(), (*p)["CDPEDIDO"].asInt());
  EXPECT_EQ(conta("ITENSPEDIDOCOMPRA"), 2);
  EXPECT_EQ(db->scalar("SELECT VALORTOTAL FROM ITENSPEDIDOCOMPRA WHERE DESCRICAO = 'FILTRO'").asDecimal(), D("23.00"));
  EXPECT_EQ(db->scalar("SELECT CDPRODUTO FROM ITENSPEDIDOCOMPRA WHERE DESCRICAO = 'FILTRO'").asInt(), 7);
  // Code 9000 has no PRODUTO row, so the item keeps its description but a null product, unlike
  // product 7 above.
  EXPECT_TRUE(db->scalar("SELECT CDPRODUTO FROM ITENSPEDIDOCOMPRA WHERE DESCRICAO = 'PALHETA'").isNull());
  // A second generation offers the order there is and creates nothing.
  caixas.expect(DialogKind::Confirmation, DialogResult::No);
  f->GeraPedidoFornecedor(1);
  EXPECT_EQ(caixas.last().text, QStringLiteral("Já foi gerado pedido para este fornecedor! Deseja visualizar os Pedidos?"));
  EXPECT_EQ(conta("PEDIDOCOMPRA"), 1);
  // Without a supplier in the column.
  caixas.expectInformation();
  f->GeraPedidoFornecedor(2);
  EXPECT_EQ(caixas.last().text, QStringLiteral("Escolha o fornecedor primeiro"));
}

TEST_F(CotacaoProdutos, DuasEstacoesNaMesmaColunaGeramUmPedido) {
  // The column's supplier is kept on the quotation's first row, so one row is enough.
  db->execute("UPDATE COTACAOPRODUTO SET CDFORN1 = 1 WHERE CDCOTACAOPRODUTO = 1");
  // No WHERE clause: all three rows are chosen and priced, hence the three items expected.
  db->execute("UPDATE COTACAOPRODUTO SET ESCOLHE1 = 'S', VAL1 = 2, VALORFINAL1 = 2");
  plat::Connection outra = plat::Connection::attach(db.options());
  const TPedidoDaCotacao a = GeraPedidoDaCotacao(*db, 1, 1);
  // The calls run one after the other, not at once: the second connection must find the order the
  // first has already committed, and return its number.
  const TPedidoDaCotacao b = GeraPedidoDaCotacao(outra, 1, 1);
  EXPECT_EQ(a.Resultado, TPedidoDaCotacao::Gerado);
  EXPECT_EQ(a.QuantItens, 3);
  EXPECT_EQ(b.Resultado, TPedidoDaCotacao::JaGerado);
  EXPECT_EQ(b.CdPedido, a.CdPedido);
  EXPECT_EQ(conta("PEDIDOCOMPRA"), 1);
  EXPECT_EQ(conta("ITENSPEDIDOCOMPRA"), 3);
  EXPECT_EQ(GeraPedidoDaCotacao(*db, 1, 2).Resultado, TPedidoDaCotacao::SemFornecedor);
}

// Rows 1 and 3 are chosen but just row 1 has a price: 2 x 5 = 10,00. Unfiltered, the item count
// includes the unpriced row.
TEST_F(CotacaoProdutos, ApenasCotadosDeixaDeForaAsLinhasSemPreco) {
  abreCotacao();
  fornecedor(1, 2);
  preco(1, 1, "5");
  escolhe(1, 1);
  escolhe(3, 1);  // chosen, never priced
  f->TotalizaFornecedores();
  EXPECT_EQ(f->Lb_QntItens[0]->text(), QStringLiteral("QNT ITENS: 2"));
  f->Rb_ApenasCotados->setChecked(true);
  EXPECT_EQ(f->Tb_CotacaoProduto.RecordCount(), 1);
  // Checking the button must refresh the totals by itself, as TotalizaFornecedores is not called
  // again.
  EXPECT_EQ(f->Lb_QntItens[0]->text(), QStringLiteral("QNT ITENS: 1"));
  EXPECT_EQ(f->Lb_Total[0]->text(), QStringLiteral("TOTAL: 10,00"));
  ScriptedDialogs caixas;
  caixas.expect(DialogKind::Confirmation, DialogResult::Yes).expect(DialogKind::Confirmation, DialogResult::No);
  f->GeraPedidoFornecedor(1);
  // The order follows the filter: row 3 is still chosen but gets no item.
  EXPECT_EQ(conta("ITENSPEDIDOCOMPRA"), 1);
  EXPECT_EQ(db->scalar("SELECT VALOR FROM PEDIDOCOMPRA").asDecimal(), D("10.00"));
  // The supplier stays on the quotation's first row, also while the filter hides others.
  EXPECT_EQ(db->scalar("SELECT CDFORN1 FROM COTACAOPRODUTO WHERE CDCOTACAOPRODUTO = 1").asInt(), 2);
}

TEST_F(CotacaoProdutos, ApagarAPrimeiraLinhaLevaOsFornecedoresParaAProxima) {
  abreCotacao();
  // Suppliers alternate 2, 1, 2, 1, 2, 1, so a value moved to a neighbouring column would show.
  for (int n = 1; n <= 6; ++n) fornecedor(n, n % 2 + 1);
  f->Edit_Prazo[5]->setText(QStringLiteral("60 DIAS"));
  f->GravaPrazoFrete();
  ASSERT_TRUE(f->GravaCotacao());
  vaiPara(1);
  ScriptedDialogs caixas;
  caixas.expect(DialogKind::Warning, DialogResult::Yes);
  f->Apagar_este_ProdutoClick();
  EXPECT_EQ(conta("COTACAOPRODUTO"), 2);
  const auto r = db->queryOne("SELECT * FROM COTACAOPRODUTO WHERE CDCOTACAOPRODUTO = 2");
  ASSERT_TRUE(r);
  for (int n = 1; n <= 6; ++n) EXPECT_EQ((*r)["CDFORN" + std::to_string(n)].asInt(), n % 2 + 1) << n;
  EXPECT_EQ((*r)["PRAZO6"].asString(), "60 DIAS");
  // Shown again from the new first row.
  f->AbreCotacao(1);
  EXPECT_EQ(f->Lkp_Fornecedor[0]->keyValue().asInt(), 2);
  EXPECT_EQ(f->Edit_Prazo[5]->text(), QStringLiteral("60 DIAS"));
}

TEST_F(CotacaoProdutos, LinhaAlteradaEmOutraEstacaoAvisaELeDeNovo) {
  abreCotacao();
  // Changes the row behind the open form, whose copy still holds the old price; saving must then
  // meet a conflict.
  db->execute("UPDATE COTACAOPRODUTO SET VAL1 = 7, VALORFINAL1 = 7 WHERE CDCOTACAOPRODUTO = 1");
  preco(1, 1, "5");
  ScriptedDialogs caixas;
  caixas.expectWarning();
  EXPECT_FALSE(f->GravaCotacao());
  EXPECT_TRUE(caixas.last().text.startsWith(MensagemFalhaGravacao));
  vaiPara(1);
  // The typed 5 is dropped and the other station's 7 is shown, matching the database.
  EXPECT_EQ(campo("VAL", 1).AsDecimal(), D("7"));
  EXPECT_EQ(db->scalar("SELECT VAL1 FROM COTACAOPRODUTO WHERE CDCOTACAOPRODUTO = 1").asDecimal(), D("7"));
}

TEST_F(CotacaoProdutos, EncerrarEApagarACotacao) {
  abreCotacao();
  ScriptedDialogs caixas;
  caixas.expect(DialogKind::Confirmation, DialogResult::Yes);
  f->EncerrarClick();
  EXPECT_EQ(caixas.last().text, QStringLiteral("Deseja Encerrara esta Cotação??"));
  EXPECT_EQ(db->scalar("SELECT FINALIZADO FROM COTACAO").asString(), "S");
  caixas.expect(DialogKind::Warning, DialogResult::Yes);
  // A quotation already closed can still be deleted, and its product rows go with it.
  f->Apagar_esta_CotacaoClick();
  EXPECT_EQ(conta("COTACAO"), 0);
  EXPECT_EQ(conta("COTACAOPRODUTO"), 0);
}

}  // namespace
