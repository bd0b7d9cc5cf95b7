// Customer returns on a database of their own: the value a returned line carries, the payment
// situation and the refusals of the picker, the voucher's page, and total and partial returns of
// cash, "NOTA DEVIDA" and "NOTA PAGA" orders through the menu, the return screen and its picker
// (stock, size/colour stock, history, order lines, returned quantities, the re-saved order's
// amounts and note, the cash day, the points), a failure in the re-save leaving everything as it
// was, and two workstations returning the last units of one line.
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "PedidoDeTeste.h"
#include "norvane/core/U_FabricaFormularios.h"
#include "norvane/core/U_Globais.h"
#include "norvane/receivables/U_CaixaDiario.h"
#include "norvane/receivables/U_FechamentoCaixa.h"
#include "norvane/sales/UDevolucao.h"
#include "norvane/sales/UEscolheItensDevolucao.h"
#include "norvane/sales/UImpCreditoDevolucao.h"
#include "norvane/sales/URelDevolucao.h"
#include "norvane/sales/U_Devolucao.h"
#include "platform/data/ClientDataSet.h"
#include "platform/db/Connection.h"
#include "platform/print/TextDocument.h"
#include "platform/ui/DBLookupCombo.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/testing/ModalScript.h"
#include "platform/ui/testing/ScriptedDialogs.h"

namespace {

using plat::Decimal;
Decimal Dec(const char* t) { return Decimal::fromString(t); }

struct TLinhaTeste {
  int Produto;
  const char* Quantidade;
  const char* Preco;
  int Grade = 0;
};

class UDevolucaoTeste : public teste_vendas::TesteDePedido {
 public:
  void SetUp() override {
    TesteDePedido::SetUp();
    CdPedidoDevolucao = 0;
    MotivoDevolucao.clear();
    UsaRelacionamentoCliente = false;
    Banco().execute("UPDATE CONFIGURACAO SET USABLOQ_SUPERSENHA = 'N', DESC_GERAL_PED_TODOS_ITENS = 'S'");
    InsereCliente(10, "MARIA DA SILVA");
    InsereProduto(1, "PARAFUSO", "10", "100");
    InsereProduto(2, "PORCA", "4", "50");
    InsereGrade(21, 2, "20");
  }
  void TearDown() override {
    if (auto* f = Formulario<TFrmDevolucao>(QStringLiteral("TFrmDevolucao"))) {
      f->Entrando = false;
      delete f;
    }
    UsaRelacionamentoCliente = false;
    TesteDePedido::TearDown();
  }

  // A closed order (forma 1 cash, 7 on account), its money rows as a closing leaves them: the cash
  // receipt, or the note with what is still open (Falta; empty: all of it).
  int PedidoFechado(int Forma, std::vector<TLinhaTeste> Linhas, const char* Desconto = "0",
                    const char* Falta = nullptr) {
    plat::Connection& c = Banco();
    const int n = int(c.execute("EXECUTE PROCEDURE INCREMENTA_PEDIDOVENDA").outputs["CODIGO"].asInt());
    const int rec = int(c.execute("EXECUTE PROCEDURE INCREMENTA_RECEBIMENTO").outputs["CODIGO"].asInt());
    Decimal total;
    for (auto& l : Linhas) total += (Dec(l.Quantidade) * Dec(l.Preco)).rounded(2, plat::Rounding::HalfAwayFromZero);
    const Decimal apagar = total - Dec(Desconto);
    const bool prazo = Forma == 7;
    c.execute(
        "INSERT INTO PEDIDOVENDA (CDPEDIDOVENDA, CDRECEBIMENTO, DATA, HORA, CDCLIENTE, NOMECLIENTE, CDFUNC, CDFORMAPAG, "
        "CDFORMAPAGDITO, EFETIVADO, QUANTIDADEITENS, VALORTOTALPRODUTOS, DESCONTOPRODUTOS, VALORTOTAL, DESCONTO, "
        "VALORCDESC, DESCONTOTOTAL, TIPOS_DESCONTOS_PC_VL, VALORTOTALPRODSEMPMIN, VALOREMDINHEIRO, VALOREMCHEQUE, "
        "VALOREMCARTAO, VALOREMNOTA, VALOREMTROCO, JAIMPRESSONOTA, JAIMPRESSONOTAGRANDE, VELHO) VALUES (:N, :R, "
        "'2026-12-14', '09:00', 10, 'MARIA DA SILVA', 1, :F, :F, 'S', :Q, :T, 0, :T, :D, :A, :D, 'VV', :T, :DI, 0, 0, "
        ":NO, 0, 'N', 'N', 'N')",
        {{"N", n}, {"R", rec}, {"F", Forma}, {"Q", int(Linhas.size())}, {"T", total}, {"D", Dec(Desconto)},
         {"A", apagar}, {"DI", prazo ? Decimal() : apagar}, {"NO", prazo ? apagar : Decimal()}});
    for (auto& l : Linhas) {
      const int item = int(c.execute("EXECUTE PROCEDURE INCREMENTA_ITENSPEDIDOVENDA").outputs["CODIGO"].asInt());
      const Decimal v = (Dec(l.Quantidade) * Dec(l.Preco)).rounded(2, plat::Rounding::HalfAwayFromZero);
      c.execute(
          "INSERT INTO ITENSPEDIDOVENDA (CDITEMPEDIDOVENDA, CDPEDIDOVENDA, CDPRODUTO, CDPRODUTOGRADE, DESCRICAO, "
          "NUMORIGINAL, QUANTIDADE, QUANTANTERIOR, DEVOLVIDOS, VALORUNITARIO, VALORTOTAL, DESCONTO, DESCONTOUNIT, "
          "VALORCDESC, VALORUNITARIOCDESC) SELECT :I, :N, CDPRODUTO, :G, DESCRICAO, NUMORIGINAL, :Q, :Q, 0, :P, :V, 0, 0, "
          ":V, :P FROM PRODUTO WHERE CDPRODUTO = :PR",
          {{"I", item}, {"N", n}, {"G", l.Grade > 0 ? plat::Value(l.Grade) : plat::Value()}, {"Q", Dec(l.Quantidade)},
           {"P", Dec(l.Preco)}, {"V", v}, {"PR", l.Produto}});
    }
    if (prazo) {
      const Decimal falta = Falta ? Dec(Falta) : apagar;
      c.execute(
          "INSERT INTO NOTA (CDNOTA, VALOR, FALTA, ULTPGTO, CDCLIENTE, DTNOTA, DTCAIXA, DTVENCIMENTO, PAGO, MONTA, "
          "PROD_OU_SERV, CDPEDIDOVENDA) VALUES (:C, :V, :F, 0, 10, '2026-12-14', "
          "'2026-12-14', '2027-01-13', 'N', 'N', 'P', :N)",
          {{"C", c.execute("EXECUTE PROCEDURE INCREMENTA_NOTA").outputs["CODIGO"]}, {"V", apagar}, {"F", falta}, {"N", n}});
      c.execute("UPDATE CLIENTE SET VALORAFATURAR = COALESCE(VALORAFATURAR, 0) + :F WHERE CDCLIENTE = 10", {{"F", falta}});
    } else {
      c.execute(
          "INSERT INTO RECEBIMENTO (CDRECEBIMENTO, CDCLIENTE, DATA, VALORTOTAL, CDFORMAPAG, PEDIDO, VALOREMDINHEIRO) "
          "VALUES (:R, 10, '2026-12-14', :A, 1, 'S', :A)",
          {{"R", rec}, {"A", apagar}});
      c.execute("INSERT INTO DINHEIRO (CDDINHEIRO, CDRECEBIMENTO, VALOR, DATARECEBIMENTO) VALUES "
                "(:C, :R, :A, '2026-12-14')",
                {{"C", c.execute("EXECUTE PROCEDURE SP_GEN_DINHEIRO_ID").outputs["ID"]}, {"R", rec}, {"A", apagar}});
    }
    return n;
  }

  TFrmDevolucao* AbreDevolucao(bool Parcial) {
    principal->ExecutaMenu(Parcial ? QStringLiteral("Devolucao_Parcial_de_Pedido") : QStringLiteral("Devolucao_Total_de_Pedido"));
    return Formulario<TFrmDevolucao>(QStringLiteral("TFrmDevolucao"));
  }

  // The picker shown by the pick button, driven by Driver.
  void Escolhe(TFrmDevolucao* f, std::function<void(TFrmEscolheItensDevolucao*)> Driver) {
    modais->then<TFrmEscolheItensDevolucao>(std::move(Driver));
    f->BT_INSERIRClick();
  }
  static void VaiAoPedido(TFrmEscolheItensDevolucao* p, int Pedido) {
    ASSERT_TRUE(p->Tb_PedidoVenda.Locate(QStringLiteral("CDPEDIDOVENDA"), {plat::Value(Pedido)}));
  }
  static void VaiALinha(TFrmEscolheItensDevolucao* p, int Produto) {
    ASSERT_TRUE(p->Tb_ItensPedidoVenda.Locate(QStringLiteral("CDPRODUTO"), {plat::Value(Produto)}));
  }
  // A partial return of one line of the order, for the reason "TROCA".
  void DevolveLinha(TFrmDevolucao* f, int Pedido, int Produto = 1) {
    dialogos->type(QStringLiteral("TROCA"));
    Escolhe(f, [&](TFrmEscolheItensDevolucao* p) {
      VaiAoPedido(p, Pedido);
      p->EscolhePedido();
      VaiALinha(p, Produto);
      p->EscolheItem();
    });
  }
  // A total return of the order, for the reason "TROCA".
  void DevolvePedido(TFrmDevolucao* f, int Pedido) {
    dialogos->type(QStringLiteral("TROCA"));
    Escolhe(f, [&](TFrmEscolheItensDevolucao* p) {
      VaiAoPedido(p, Pedido);
      p->EscolhePedido();
    });
  }
  // The cashier's yes to what the return gives back and where from.
  void Confirma() { dialogos->expect(plat::DialogKind::Confirmation, plat::DialogResult::Yes); }
  // F7 with the cashier's yes, then the success text.
  bool GravaConfirmada(TFrmDevolucao* f) {
    Confirma();
    dialogos->expectInformation();
    const bool ok = f->GravarClick();
    teste_vendas::Processa();
    return ok;
  }
  // The quantity typed on the current line of the return.
  static void Quantidade(TFrmDevolucao* f, const char* Q) {
    f->Tb_ItensDevolucao.Edit();
    f->Tb_ItensDevolucao.FieldByName(QStringLiteral("QUANTIDADE")).SetAsDecimal(Dec(Q));
    f->Tb_ItensDevolucao.Post();
  }

  Decimal Valor(const std::string& Sql, const plat::Params& P = {}) {
    const plat::Value v = Banco().scalar(Sql, P);
    return v.isNull() ? Decimal() : v.asDecimal();
  }
  // What a return may change, as one text (the database "exactly as before").
  QString Retrato(int Pedido) {
    QStringList t;
    for (const char* sql :
         {"SELECT LIST(CDPRODUTO || ':' || ESTOQUEPREVISTO || ':' || ESTMEDIO, ';') FROM PRODUTO",
          "SELECT LIST(CDGRADE || ':' || QUANTIDADE, ';') FROM PRODUTOGRADE",
          "SELECT LIST(CDITEMPEDIDOVENDA || ':' || QUANTIDADE || ':' || COALESCE(DEVOLVIDOS, 0), ';') FROM ITENSPEDIDOVENDA",
          "SELECT COUNT(*) FROM DEVOLUCAO", "SELECT COUNT(*) FROM ITENSDEVOLUCAO",
          "SELECT COUNT(*) FROM ITENSPEDIDODEVOLVIDO", "SELECT COUNT(*) FROM HISTORICOPRODUTO1",
          "SELECT COUNT(*) FROM HISTORICOPRODUTO2", "SELECT VALORDEVOLVIDO FROM CAIXADIARIO",
          "SELECT LIST(CDRECEBIMENTO || ':' || VALORTOTAL, ';') FROM RECEBIMENTO",
          "SELECT LIST(VALOR, ';') FROM DINHEIRO", "SELECT COUNT(*) FROM PONTCLIENTE",
          "SELECT LIST(VALOR || ':' || FALTA, ';') FROM NOTA"})
      t << Banco().scalar(sql).asString();
    t << Banco()
             .scalar("SELECT VALORCDESC || ':' || VALOREMDINHEIRO || ':' || VALOREMNOTA || ':' || COALESCE(DEVOLVIDO, '-') "
                     "FROM PEDIDOVENDA WHERE CDPEDIDOVENDA = :P",
                     {{"P", Pedido}})
             .asString();
    return t.join(QLatin1Char('|'));
  }
};

// ---- The value of a returned line ---------------------------------------------------------------

TEST(UDevolucaoRateio, ShareOfTheGeneralDiscountByTheSetting) {
  struct Caso {
    bool Todos;
    const char* SemMinimo;
    const char* Valor;
    const char* Quantidade;
    bool Minimo;
    const char* Unitario;
    const char* Devolvido;
  } casos[] = {
      {true, "100", "40", "2", false, "18", "36"},   // 40 x 10 / 100 = 4 off
      {true, "100", "40", "2", true, "18", "36"},    // the setting 'S' shares over every product
      {false, "50", "40", "2", true, "20", "40"},    // a product with its minimum price keeps its value
      {false, "50", "20", "1", false, "16", "16"},   // 20 x 10 / 50 = 4 off
      {false, "0", "20", "1", false, "20", "20"},    // nothing without a minimum: no share
  };
  for (const Caso& c : casos) {
    const TPedidoRateio p{Dec("10"), Dec("100"), Dec(c.SemMinimo)};
    const TLinhaRateio l{Dec(c.Valor), Dec(c.Quantidade), c.Minimo};
    const Decimal u = ValorUnitarioDevolvido(p, l, c.Todos);
    EXPECT_EQ(u, Dec(c.Unitario)) << c.Valor << " " << c.Todos;
    EXPECT_EQ(ValorDevolvido(l.QUANTIDADE, u), Dec(c.Devolvido));
  }
  // No general discount: the line's own value.
  EXPECT_EQ(ValorUnitarioDevolvido({Dec("0"), Dec("100"), Dec("100")}, {Dec("10"), Dec("3"), false}, true),
            Dec("3.33333333"));
}

// ---- Payment situation and refusals ---------------------------------------------------------------

TEST_F(UDevolucaoTeste, SituationOfEachKindOfOrderAndTheRefusalTexts) {
  const int vista = PedidoFechado(1, {{1, "1", "10"}});
  const int devida = PedidoFechado(7, {{1, "1", "10"}});
  const int paga = PedidoFechado(7, {{1, "1", "10"}}, "0", "0");
  const int parcial = PedidoFechado(7, {{1, "5", "10"}}, "0", "20");
  const int faturado = PedidoFechado(7, {{1, "1", "10"}});
  Banco().execute("UPDATE NOTA SET CDFATURA = 99 WHERE CDPEDIDOVENDA = :P", {{"P", faturado}});
  const int semNota = PedidoFechado(7, {{1, "1", "10"}});
  Banco().execute("DELETE FROM NOTA WHERE CDPEDIDOVENDA = :P", {{"P", semNota}});
  const std::pair<int, QString> esperados[] = {{vista, SituacaoAVista},       {devida, SituacaoNotaDevida},
                                               {paga, SituacaoNotaPaga},      {parcial, SituacaoNotaPgParcial},
                                               {faturado, SituacaoFaturado},  {semNota, SituacaoNotaDevida}};
  for (auto& [pedido, situacao] : esperados) EXPECT_EQ(SituacaoPagamentoPedido(Banco(), pedido).Situacao, situacao);
  EXPECT_TRUE(SituacaoPagamentoPedido(Banco(), vista).PagaCredito());
  EXPECT_TRUE(SituacaoPagamentoPedido(Banco(), paga).PagaCredito());
  EXPECT_FALSE(SituacaoPagamentoPedido(Banco(), devida).PagaCredito());

  const QStringList p = RecusasDevolucao(SituacaoPagamentoPedido(Banco(), parcial), false, false);
  ASSERT_EQ(p.size(), 1);
  EXPECT_EQ(p[0], QStringLiteral("Este Pedido Não Pode Ser Devolvido \r\rExiste Pagamento parcial de: R$ 30,00\r"
                                 "Efetue o Pagamento total do pedido para efetuar a devolução!"));
  const QStringList f = RecusasDevolucao(SituacaoPagamentoPedido(Banco(), faturado), true, true);
  ASSERT_EQ(f.size(), 3);
  EXPECT_EQ(f[0], QStringLiteral("Este Pedido Não Pode Ser Devolvido \r\rJá foi emitido Fatura deste pedido.\r\r"
                                 "Estorne a fatura antes de devolver o pedido!"));
  EXPECT_EQ(f[1], QStringLiteral("Este Pedido Não Pode Ser Devolvido \r\rJá foi emitido CUPOM FISCAL "));
  EXPECT_EQ(f[2], QStringLiteral("Este Pedido Não Pode Ser Devolvido \r\rJá foi emitido NOTA FISCAL "));
  EXPECT_TRUE(RecusasDevolucao(SituacaoPagamentoPedido(Banco(), vista), false, false).isEmpty());
}

// ---- The voucher ------------------------------------------------------------------------------------

TEST(UDevolucaoCredito, VoucherPageLines) {
  TCreditoDevolucao c;
  c.NumeroPedido = QStringLiteral("123");
  c.NomeCliente = QStringLiteral("JOSE ANTONIO DE OLIVEIRA SANTOS FERREIRA DA COSTA");
  c.Data = QStringLiteral("14/12/2026");
  c.Hora = QStringLiteral("09:05");
  c.Valor = Dec("1234.5");
  c.NomeFantasia = QStringLiteral("LOJA");
  c.TelefoneEmpresa = QStringLiteral("3333-4444");
  const plat::TextDocument d = MontaCreditoDevolucao(c);
  EXPECT_EQ(d.settings().lines, 33);
  EXPECT_EQ(d.settings().columns, 99);
  EXPECT_EQ(d.settings().previewCaption, QStringLiteral("IMPRESSÃO DE PEDIDOS - NORVANE"));
  EXPECT_TRUE(d.line(1, 1).contains(QStringLiteral("LOJA  -  3333-4444")));
  EXPECT_EQ(d.line(1, 2).trimmed(), QString(92, QLatin1Char('-')));
  EXPECT_TRUE(d.line(1, 3).startsWith(QStringLiteral("|")));
  EXPECT_TRUE(d.line(1, 3).contains(QStringLiteral(" DATA: 14/12/2026        HORA 09:05")));
  // The name is cut to 40 characters; no phone prints "FONE: " alone.
  EXPECT_TRUE(d.line(1, 5).contains(QStringLiteral("CLIENTE: JOSE ANTONIO DE OLIVEIRA SANTOS FERREIRAFONE:")));
  EXPECT_FALSE(d.line(1, 5).contains(QStringLiteral("DA COSTA")));
  EXPECT_TRUE(d.line(1, 5).endsWith(QStringLiteral("|")));
  EXPECT_TRUE(d.line(1, 7).contains(QStringLiteral("C R E D I T O")));
  EXPECT_TRUE(d.line(1, 7).contains(QStringLiteral("1.234,50")));
  EXPECT_TRUE(d.line(1, 9).contains(QStringLiteral("CREDITO REFERENTE A DEVOLUCAO DO PEDIDO Nº")));
  EXPECT_TRUE(d.line(1, 9).contains(QStringLiteral("123")));
  EXPECT_TRUE(d.line(1, 11).contains(QString(31, QLatin1Char('-'))));
  EXPECT_TRUE(d.line(1, 12).contains(QStringLiteral("RESPONSAVEL")));
  EXPECT_EQ(d.line(1, 14).trimmed(), QString(92, QLatin1Char('-')));
}

// ---- Menu and screen ------------------------------------------------------------------------------

TEST_F(UDevolucaoTeste, MenuOpensTheTotalAndThePartialReturn) {
  TFrmDevolucao* f = AbreDevolucao(false);
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->lb_tit->text(), QStringLiteral("DEVOLUÇÃO TOTAL DE PEDIDO"));
  EXPECT_EQ(f->BT_INSERIR->text(), QStringLiteral("Escolher Pedido"));
  EXPECT_TRUE(f->Entrando);
  EXPECT_GT(f->CdDevolucao, 0);
  EXPECT_EQ(f->EDIT_VENDEDOR->text(), QStringLiteral("VENDEDOR UM"));
  EXPECT_FALSE(f->Inserir->isEnabled());
  EXPECT_TRUE(f->Gravar->isEnabled());
  EXPECT_EQ(f->LB_TOTAL->text(), QStringLiteral("R$ 0,00"));
  f->CancelarClick();
  EXPECT_TRUE(f->Inserir->isEnabled());
  // The same instance takes the partial entry.
  TFrmDevolucao* g = AbreDevolucao(true);
  EXPECT_EQ(g, f);
  EXPECT_EQ(g->lb_tit->text(), QStringLiteral("DEVOLUÇÃO PARCIAL DE PEDIDO"));
  EXPECT_EQ(g->BT_INSERIR->text(), QStringLiteral("Escolher Itens de Pedido"));
  EXPECT_TRUE(g->Entrando);
}

TEST_F(UDevolucaoTeste, TotalReturnOfACashOrder) {
  UsaRelacionamentoCliente = true;
  const int n = PedidoFechado(1, {{1, "3", "10"}, {2, "2", "4", 21}});
  Banco().execute(
      "INSERT INTO PONTCLIENTE (CDPONTFORMA, CDPONTEVENTO, DESCRICAO, CDLANCAMENTO, PONTUACAO, FALTA, RECUPERADA, "
      "CDCLIENTE, TIPODOCUMENTO) VALUES (1, 6, 'VENDA', :N, 5, 5, 'N', 10, 'PEDIDO')",
      {{"N", n}});
  TFrmDevolucao* f = AbreDevolucao(false);
  ASSERT_NE(f, nullptr);
  dialogos->type(QStringLiteral("DEFEITO"));
  Escolhe(f, [&](TFrmEscolheItensDevolucao* p) {
    EXPECT_EQ(p->BT_DEVOLVER->text(), QStringLiteral("Devolver Pedido"));
    VaiAoPedido(p, n);
    p->EscolhePedido();
  });
  EXPECT_EQ(f->EDIT_CLIENTE->text(), QStringLiteral("MARIA DA SILVA"));
  EXPECT_EQ(f->Tb_ItensDevolucao.RecordCount(), 2);
  EXPECT_EQ(f->LB_TOTAL->text(), QStringLiteral("R$ 38,00"));
  EXPECT_FALSE(f->Grid_RelacaoProd->isEnabled());
  Confirma();
  dialogos->expectWarning();  // the points withdrawn
  dialogos->expectInformation();  // "Devolução realizada com sucesso!"
  ASSERT_TRUE(f->GravarClick());
  EXPECT_EQ(dialogos->last().text, QStringLiteral("Devolução realizada com sucesso!"));
  teste_vendas::Processa();
  // Stock, size/colour stock and the history rows of the return.
  EXPECT_EQ(Estoque(1), Dec("103"));
  EXPECT_EQ(Estoque(2), Dec("52"));
  EXPECT_EQ(Valor("SELECT QUANTIDADE FROM PRODUTOGRADE WHERE CDGRADE = 21"), Dec("22"));
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM HISTORICOPRODUTO1 WHERE TIPO = 'DEVOLUÇÃO' AND QUANTIDADEPREVISTO = 3"), 1);
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM HISTORICOPRODUTO2 WHERE TIPO = 'DEVOLUÇÃO'"), 1);
  // The order: every line gone, returned, its amounts 0, its receipt written again at 0.
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM ITENSPEDIDOVENDA WHERE CDPEDIDOVENDA = " + std::to_string(n)), 0);
  EXPECT_EQ(Banco().scalar("SELECT DEVOLVIDO FROM PEDIDOVENDA WHERE CDPEDIDOVENDA = :P", {{"P", n}}).asString(), "S");
  EXPECT_EQ(Valor("SELECT VALORCDESC FROM PEDIDOVENDA WHERE CDPEDIDOVENDA = :P", {{"P", n}}), Dec("0"));
  EXPECT_EQ(Valor("SELECT VALOREMDINHEIRO FROM PEDIDOVENDA WHERE CDPEDIDOVENDA = :P", {{"P", n}}), Dec("0"));
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM RECEBIMENTO"), 1);
  EXPECT_EQ(Valor("SELECT SUM(VALOR) FROM DINHEIRO"), Dec("0"));
  // The return and what came back of the order.
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM DEVOLUCAO WHERE TIPO = 'T' AND TIPOESTOQUE = 'D' AND VALORTOTAL = 38"), 1);
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM ITENSDEVOLUCAO WHERE MOTIVO = 'DEFEITO'"), 2);
  EXPECT_EQ(Conta("SELECT COUNT(DISTINCT CDITEMPEDIDODEVOLVIDO) FROM ITENSPEDIDODEVOLVIDO WHERE CDPEDIDOVENDA = " +
                  std::to_string(n)),
            2);
  EXPECT_EQ(Valor("SELECT SUM(VALORCDESC) FROM ITENSPEDIDODEVOLVIDO"), Dec("38"));
  EXPECT_EQ(Valor("SELECT VALORDEVOLVIDO FROM CAIXADIARIO WHERE LANCADO = 'N'"), Dec("38"));
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM PONTCLIENTE"), 0);
  // The voucher of the whole value, previewed.
  ASSERT_EQ(Textos.size(), 1u);
  EXPECT_EQ(Textos[0].Saida, TSaidaImpressao::Previa);
  EXPECT_TRUE(Textos[0].Documento.line(1, 7).contains(QStringLiteral("38,00")));
  EXPECT_TRUE(Textos[0].Documento.line(1, 9).contains(QString::number(n)));
  EXPECT_EQ(Formulario(QStringLiteral("TFrmDevolucao")), nullptr);
}

TEST_F(UDevolucaoTeste, PartialReturnOfAnOrderStillOwed) {
  const int n = PedidoFechado(7, {{1, "5", "10"}, {2, "2", "4"}});
  TFrmDevolucao* f = AbreDevolucao(true);
  ASSERT_NE(f, nullptr);
  dialogos->type(QStringLiteral("TROCA"));
  Escolhe(f, [&](TFrmEscolheItensDevolucao* p) {
    VaiAoPedido(p, n);
    p->EscolhePedido();
    EXPECT_EQ(p->PageControl1->activePage(), p->TabSheet_Itens);
    VaiALinha(p, 1);
    p->EscolheItem();
    EXPECT_EQ(p->Tb_ItensPedidoVenda.RecordCount(), 1);  // the line left the list
  });
  ASSERT_EQ(f->Tb_ItensDevolucao.RecordCount(), 1);
  // 2 of the 5 units.
  Quantidade(f, "2");
  EXPECT_TRUE(f->ValidaQuantidadeItem(true));
  EXPECT_EQ(f->LB_TOTAL->text(), QStringLiteral("R$ 20,00"));
  Confirma();
  dialogos->expectInformation();
  ASSERT_TRUE(f->GravarClick());
  teste_vendas::Processa();
  EXPECT_EQ(Estoque(1), Dec("102"));
  EXPECT_EQ(Valor("SELECT QUANTIDADE FROM ITENSPEDIDOVENDA WHERE CDPEDIDOVENDA = :P AND CDPRODUTO = 1", {{"P", n}}), Dec("3"));
  EXPECT_EQ(Valor("SELECT DEVOLVIDOS FROM ITENSPEDIDOVENDA WHERE CDPEDIDOVENDA = :P AND CDPRODUTO = 1", {{"P", n}}), Dec("2"));
  // 58 before, 38 now: the note and the customer's balance follow; no voucher.
  EXPECT_EQ(Valor("SELECT VALORTOTAL FROM PEDIDOVENDA WHERE CDPEDIDOVENDA = :P", {{"P", n}}), Dec("38"));
  EXPECT_EQ(Valor("SELECT VALOREMNOTA FROM PEDIDOVENDA WHERE CDPEDIDOVENDA = :P", {{"P", n}}), Dec("38"));
  EXPECT_EQ(Valor("SELECT VALOR FROM NOTA WHERE CDPEDIDOVENDA = :P", {{"P", n}}), Dec("38"));
  EXPECT_EQ(Valor("SELECT FALTA FROM NOTA WHERE CDPEDIDOVENDA = :P", {{"P", n}}), Dec("38"));
  EXPECT_EQ(Valor("SELECT VALORAFATURAR FROM CLIENTE WHERE CDCLIENTE = 10"), Dec("38"));
  EXPECT_TRUE(Banco().scalar("SELECT DEVOLVIDO FROM PEDIDOVENDA WHERE CDPEDIDOVENDA = :P", {{"P", n}}).isNull());
  EXPECT_EQ(Valor("SELECT VALORDEVOLVIDO FROM CAIXADIARIO WHERE LANCADO = 'N'"), Dec("20"));
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM DEVOLUCAO WHERE TIPO = 'P'"), 1);
  EXPECT_TRUE(Textos.empty());
}

// A sale of 10/12, a day already closed, returned in part on 14/12: the closed day's money stays as
// it was posted (and as its stored total says); the refund is a movement of today.
TEST_F(UDevolucaoTeste, ReturnOfASaleOfAClosedDayLeavesThatDayAsPosted) {
  const QDate fechado(2026, 12, 10), hoje(2026, 12, 14);
  Banco().execute("UPDATE CONFIGURACAO SET PRAZODEVOLUCAO = 30");
  Banco().execute("INSERT INTO CAIXADIARIO (DATA, LANCADO, VALOREMDINHEIRO, VALOREMNOTA, VENDADODIA) "
                  "VALUES ('2026-12-10', 'S', 50, 58, 108)");
  const int vista = PedidoFechado(1, {{1, "5", "10"}});
  const int prazo = PedidoFechado(7, {{1, "5", "10"}, {2, "2", "4"}});
  for (const char* sql : {"UPDATE PEDIDOVENDA SET DATA = :D", "UPDATE RECEBIMENTO SET DATA = :D",
                          "UPDATE DINHEIRO SET DATARECEBIMENTO = :D", "UPDATE NOTA SET DTCAIXA = :D, DTNOTA = :D"})
    Banco().execute(sql, {{"D", fechado}});
  for (int pedido : {vista, prazo}) {
    SCOPED_TRACE(pedido);
    TFrmDevolucao* f = AbreDevolucao(true);
    ASSERT_NE(f, nullptr);
    DevolveLinha(f, pedido);
    Quantidade(f, "2");
    EXPECT_TRUE(f->ValidaQuantidadeItem(true));
    Confirma();
    dialogos->expectInformation();
    ASSERT_TRUE(f->GravarClick());
    teste_vendas::Processa();
  }
  // The closed day: its cash row, receipt and note date untouched; recomputed it still gives what
  // it posted.
  EXPECT_EQ(Valor("SELECT SUM(VALOR) FROM DINHEIRO WHERE DATARECEBIMENTO = :D", {{"D", fechado}}), Dec("50"));
  EXPECT_EQ(Valor("SELECT VALORTOTAL FROM RECEBIMENTO"), Dec("50"));
  EXPECT_EQ(Banco().scalar("SELECT DATA FROM RECEBIMENTO").asDate(), fechado);
  const TTotaisCaixa antigo = CalculaTotaisCaixa(Banco(), fechado);
  EXPECT_EQ(antigo.VALOREMDINHEIRO, Dec("50"));
  EXPECT_EQ(antigo.VALOREMNOTA, Dec("58"));
  EXPECT_EQ(antigo.VENDADODIA, Dec("108"));
  EXPECT_EQ(Valor("SELECT VALOREMDINHEIRO FROM CAIXADIARIO WHERE DATA = :D", {{"D", fechado}}), Dec("50"));
  EXPECT_EQ(Banco().scalar("SELECT LANCADO FROM CAIXADIARIO WHERE DATA = :D", {{"D", fechado}}).asString(), "S");
  // The orders follow the goods and keep their day.
  EXPECT_EQ(Valor("SELECT VALORCDESC FROM PEDIDOVENDA WHERE CDPEDIDOVENDA = :P", {{"P", vista}}), Dec("30"));
  EXPECT_EQ(Valor("SELECT VALOREMDINHEIRO FROM PEDIDOVENDA WHERE CDPEDIDOVENDA = :P", {{"P", vista}}), Dec("30"));
  EXPECT_EQ(Valor("SELECT VALOREMNOTA FROM PEDIDOVENDA WHERE CDPEDIDOVENDA = :P", {{"P", prazo}}), Dec("38"));
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM PEDIDOVENDA WHERE DATA = '2026-12-10' AND QUANTIDADEITENS = 2 AND EFETIVADO = 'S'"),
            1);
  // Today: the 20,00 paid back in cash is today's movement and today's totals count it; the part on
  // account is owed no more, on the same note.
  EXPECT_EQ(Valor("SELECT SUM(VALOR) FROM DINHEIRO WHERE DATARECEBIMENTO = :D", {{"D", hoje}}), Dec("-20"));
  const TTotaisCaixa hojeTotais = CalculaTotaisCaixa(Banco(), hoje);
  EXPECT_EQ(hojeTotais.VALOREMDINHEIRO, Dec("-20"));
  EXPECT_EQ(hojeTotais.VENDADODIA, Dec("-40"));  // the returned sales belong to today
  EXPECT_EQ(hojeTotais.VALOREMNOTA, Dec("-20"));
  EXPECT_EQ(Valor("SELECT VALORDEVOLVIDO FROM CAIXADIARIO WHERE DATA = :D", {{"D", hoje}}), Dec("40"));
  EXPECT_EQ(Valor("SELECT VALOR FROM NOTA WHERE CDPEDIDOVENDA = :P", {{"P", prazo}}), Dec("38"));
  EXPECT_EQ(Valor("SELECT FALTA FROM NOTA WHERE CDPEDIDOVENDA = :P", {{"P", prazo}}), Dec("38"));
  EXPECT_EQ(Banco().scalar("SELECT DTCAIXA FROM NOTA WHERE CDPEDIDOVENDA = :P", {{"P", prazo}}).asDate(), fechado);
  EXPECT_EQ(Valor("SELECT VALORAFATURAR FROM CLIENTE WHERE CDCLIENTE = 10"), Dec("38"));
  // The cash sale's customer gets the voucher, as for any paid sale.
  EXPECT_EQ(Textos.size(), 1u);
}

// A sale of 5 x 10,00 paid 20,00 in cash and 30,00 on account, 2 units returned: the customer gets
// back the whole 20,00 of the goods. Off the note as far as it is still open, the rest in cash from
// today's open day; the cashier is shown the split before confirming. On the sale's own day the
// order's re-save posts it; on a later day the sale's closed day recomputes to what it closed with
// and today carries the return.
TEST_F(UDevolucaoTeste, ReturnOfAPaidNoteGivesAllTheMoneyBackOnItsOwnDayAndAfterTheDayClosed) {
  plat::Connection& c = Banco();
  const QDate hoje(2026, 12, 14);
  c.execute("UPDATE CONFIGURACAO SET PRAZODEVOLUCAO = 30");
  c.execute("INSERT INTO FORMAPAG (CDFORMAPAG, NUMERO, DESCRICAO, TIPO) VALUES (8, 8, 'DINHEIRO E PRAZO', 'DN')");
  struct Caso {
    const char* Nome;
    QDate Dia;
    bool NotaPaga;
    const char* DaNota;      // taken off the open note
    const char* EmDinheiro;  // handed back from today's cash
    const char* Falta;       // what the customer still owes on the note
  };
  const Caso casos[] = {
      {"nota paga, no dia da venda", hoje, true, "0", "20", "0"},
      {"nota devida, no dia da venda", hoje, false, "12", "8", "18"},
      {"nota paga, dia fechado", QDate(2026, 12, 10), true, "0", "20", "0"},
      {"nota devida, dia fechado", QDate(2026, 12, 11), false, "12", "8", "18"},
  };
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.Nome);
    // The sale as its day left it: the order's receipt with the cash, the note, and the note's own
    // receipt when it was paid.
    const int n = PedidoFechado(7, {{1, "5", "10"}});
    const plat::Value recPedido = c.scalar("SELECT CDRECEBIMENTO FROM PEDIDOVENDA WHERE CDPEDIDOVENDA = :P", {{"P", n}});
    c.execute("UPDATE PEDIDOVENDA SET CDFORMAPAG = 8, CDFORMAPAGDITO = 8, VALOREMDINHEIRO = 20, VALOREMNOTA = 30, "
              "DATA = :D WHERE CDPEDIDOVENDA = :P",
              {{"D", k.Dia}, {"P", n}});
    c.execute("UPDATE NOTA SET VALOR = 30, FALTA = :F, PAGO = :PG, DTCAIXA = :D, DTNOTA = :D WHERE CDPEDIDOVENDA = :P",
              {{"F", k.NotaPaga ? Dec("0") : Dec("30")}, {"PG", k.NotaPaga ? "S" : "N"}, {"D", k.Dia}, {"P", n}});
    c.execute("UPDATE CLIENTE SET VALORAFATURAR = :V WHERE CDCLIENTE = 10", {{"V", k.NotaPaga ? Dec("0") : Dec("30")}});
    c.execute("INSERT INTO RECEBIMENTO (CDRECEBIMENTO, CDCLIENTE, DATA, VALORTOTAL, CDFORMAPAG, PEDIDO, VALOREMDINHEIRO) "
              "VALUES (:R, 10, :D, 20, 8, 'S', 20)",
              {{"R", recPedido}, {"D", k.Dia}});
    c.execute("INSERT INTO DINHEIRO (CDDINHEIRO, CDRECEBIMENTO, VALOR, DATARECEBIMENTO) VALUES (:K, :R, 20, :D)",
              {{"K", c.execute("EXECUTE PROCEDURE SP_GEN_DINHEIRO_ID").outputs["ID"]}, {"R", recPedido}, {"D", k.Dia}});
    plat::Value recNota;
    if (k.NotaPaga) {
      recNota = c.execute("EXECUTE PROCEDURE INCREMENTA_RECEBIMENTO").outputs["CODIGO"];
      c.execute("INSERT INTO RECEBIMENTO (CDRECEBIMENTO, CDCLIENTE, DATA, VALORTOTAL, CDFORMAPAG, PEDIDO, VALOREMDINHEIRO) "
                "VALUES (:R, 10, :D, 30, 1, 'N', 30)",
                {{"R", recNota}, {"D", k.Dia}});
      c.execute("INSERT INTO ITENSRECEBIMENTO (CDITEMRECEBIMENTO, CDRECEBIMENTO, CDNOTA, VALOR) "
                "SELECT :R, :R, CDNOTA, 30 FROM NOTA WHERE CDPEDIDOVENDA = :P",
                {{"R", recNota}, {"P", n}});
      c.execute("INSERT INTO DINHEIRO (CDDINHEIRO, CDRECEBIMENTO, VALOR, DATARECEBIMENTO) VALUES (:K, :R, 30, :D)",
                {{"K", c.execute("EXECUTE PROCEDURE SP_GEN_DINHEIRO_ID").outputs["ID"]}, {"R", recNota}, {"D", k.Dia}});
    }
    const bool fechado = k.Dia != hoje;
    TTotaisCaixa doDia;
    if (fechado) {
      // The day closed with its figures as they stood.
      doDia = CalculaTotaisCaixa(c, k.Dia);
      c.execute("INSERT INTO CAIXADIARIO (DATA, LANCADO, VALOREMDINHEIRO, VALOREMNOTA, VENDADODIA) VALUES (:D, 'S', :DI, "
                ":NT, :VD)",
                {{"D", k.Dia}, {"DI", doDia.VALOREMDINHEIRO}, {"NT", doDia.VALOREMNOTA}, {"VD", doDia.VENDADODIA}});
      EXPECT_EQ(doDia.VALOREMNOTA, Dec("30"));
      EXPECT_EQ(doDia.VENDADODIA, Dec("50"));
    }
    const TTotaisCaixa antes = CalculaTotaisCaixa(c, hoje);
    const Decimal devolvidoAntes = Valor("SELECT VALORDEVOLVIDO FROM CAIXADIARIO WHERE DATA = :D", {{"D", hoje}});
    // Two of the five units, through the window.
    TFrmDevolucao* f = AbreDevolucao(true);
    ASSERT_NE(f, nullptr);
    DevolveLinha(f, n);
    Quantidade(f, "2");
    EXPECT_TRUE(f->ValidaQuantidadeItem(true));
    EXPECT_EQ(f->LB_TOTAL->text(), QStringLiteral("R$ 20,00"));
    ASSERT_TRUE(GravaConfirmada(f));
    // What the cashier was shown.
    const QString pergunta = dialogos->shown()[std::size_t(dialogos->count() - 2)].text;
    EXPECT_TRUE(pergunta.contains(QStringLiteral("Devolução do pedido Nº %1: R$ 20,00").arg(n))) << pergunta.toStdString();
    EXPECT_TRUE(pergunta.contains(QStringLiteral("em dinheiro, do caixa do dia 14/12/2026: R$ ") +
                                  QString::fromLatin1(k.EmDinheiro) + QStringLiteral(",00")))
        << pergunta.toStdString();
    EXPECT_EQ(pergunta.contains(QStringLiteral("Abatido da nota em aberto do cliente: R$ 12,00")), !k.NotaPaga)
        << pergunta.toStdString();
    // The note and the customer.
    EXPECT_EQ(Valor("SELECT VALOR FROM NOTA WHERE CDPEDIDOVENDA = :P", {{"P", n}}), Dec("18"));
    EXPECT_EQ(Valor("SELECT FALTA FROM NOTA WHERE CDPEDIDOVENDA = :P", {{"P", n}}), Dec(k.Falta));
    EXPECT_EQ(Valor("SELECT VALORAFATURAR FROM CLIENTE WHERE CDCLIENTE = 10"), Dec(k.Falta));
    // The money: handed back whole, on today's open day.
    const TTotaisCaixa depois = CalculaTotaisCaixa(c, hoje);
    EXPECT_EQ(antes.VALOREMDINHEIRO - depois.VALOREMDINHEIRO, Dec(k.EmDinheiro));
    EXPECT_EQ(Valor("SELECT VALORDEVOLVIDO FROM CAIXADIARIO WHERE DATA = :D", {{"D", hoje}}) - devolvidoAntes, Dec("20"));
    // All the sale's cash rows now hold what the customer paid less what he got back.
    const Decimal pago = k.NotaPaga ? Dec("50") : Dec("20");
    EXPECT_EQ(Valor("SELECT SUM(VALOR) FROM DINHEIRO WHERE CDRECEBIMENTO IN (:A, :B)", {{"A", recPedido}, {"B", recNota}}),
              pago - Dec(k.EmDinheiro));
    if (fechado) {
      // The closed day, recomputed, is what it closed with; today carries the return.
      const TTotaisCaixa dia = CalculaTotaisCaixa(c, k.Dia);
      EXPECT_EQ(dia.VALOREMDINHEIRO, doDia.VALOREMDINHEIRO);
      EXPECT_EQ(dia.VALOREMNOTA, Dec("30"));
      EXPECT_EQ(dia.VENDADODIA, Dec("50"));
      EXPECT_EQ(Valor("SELECT VALOREMNOTA FROM CAIXADIARIO WHERE DATA = :D", {{"D", k.Dia}}), Dec("30"));
      EXPECT_EQ(antes.VENDADODIA - depois.VENDADODIA, Dec("20"));
      EXPECT_EQ(antes.VALOREMNOTA - depois.VALOREMNOTA, Dec("12"));
      EXPECT_EQ(Banco().scalar("SELECT DATA FROM PEDIDOVENDA WHERE CDPEDIDOVENDA = :P", {{"P", n}}).asDate(), k.Dia);
    } else {
      EXPECT_EQ(Valor("SELECT VALOREMDINHEIRO FROM PEDIDOVENDA WHERE CDPEDIDOVENDA = :P", {{"P", n}}), Dec("12"));
    }
    EXPECT_EQ(Valor("SELECT VALORCDESC FROM PEDIDOVENDA WHERE CDPEDIDOVENDA = :P", {{"P", n}}), Dec("30"));
    // A paid note gives the voucher.
    EXPECT_EQ(Textos.size(), k.NotaPaga ? 1u : 0u);
    Textos.clear();
  }
}

// 3 x 33,33 with 10,00 off, paid 89,99 in cash: whether the lines come back one by one, all at
// once or unit by unit, the returns add up to 89,99, the last one taking what is left, and the
// order ends with nothing to pay and no cash.
TEST_F(UDevolucaoTeste, ReturnsOfADiscountedOrderNeverAddUpToMoreThanItsTotal) {
  for (int p : {3, 4, 5}) InsereProduto(p, "ARRUELA", "33.33", "100");
  struct Caso {
    const char* Nome;
    std::vector<TLinhaTeste> Linhas;
    std::vector<std::pair<int, const char*>> Devolucoes;  // product, quantity (0: the whole order at once)
    std::vector<const char*> Valores;                   // what each return shows and refunds
  };
  const Caso casos[] = {
      {"linha a linha", {{3, "1", "33.33"}, {4, "1", "33.33"}, {5, "1", "33.33"}}, {{3, "1"}, {4, "1"}, {5, "1"}},
       {"30,00", "30,00", "29,99"}},
      {"o pedido de uma vez", {{3, "1", "33.33"}, {4, "1", "33.33"}, {5, "1", "33.33"}}, {{0, nullptr}}, {"89,99"}},
      {"unidade a unidade", {{3, "3", "33.33"}}, {{3, "1"}, {3, "1"}, {3, "1"}}, {"30,00", "30,00", "29,99"}},
  };
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.Nome);
    const int n = PedidoFechado(1, k.Linhas, "10");
    EXPECT_EQ(Valor("SELECT VALORCDESC FROM PEDIDOVENDA WHERE CDPEDIDOVENDA = :P", {{"P", n}}), Dec("89.99"));
    const Decimal devolvidoAntes = Valor("SELECT VALORDEVOLVIDO FROM CAIXADIARIO WHERE LANCADO = 'N'");
    for (std::size_t i = 0; i < k.Devolucoes.size(); ++i) {
      const auto& [produto, quantidade] = k.Devolucoes[i];
      TFrmDevolucao* f = AbreDevolucao(produto != 0 ? true : false);
      ASSERT_NE(f, nullptr);
      if (produto == 0) {
        DevolvePedido(f, n);
      } else {
        DevolveLinha(f, n, produto);
        Quantidade(f, quantidade);
        EXPECT_TRUE(f->ValidaQuantidadeItem(true));
      }
      EXPECT_EQ(f->LB_TOTAL->text(), QStringLiteral("R$ ") + QString::fromLatin1(k.Valores[i])) << i;
      ASSERT_TRUE(GravaConfirmada(f));
    }
    EXPECT_EQ(Valor("SELECT SUM(VALORTOTAL) FROM DEVOLUCAO WHERE CDPEDIDOVENDA = :P", {{"P", n}}), Dec("89.99"));
    EXPECT_EQ(Valor("SELECT SUM(I.VALORCDESC) FROM ITENSDEVOLUCAO I JOIN DEVOLUCAO D ON D.CDDEVOLUCAO = I.CDDEVOLUCAO "
                    "WHERE D.CDPEDIDOVENDA = :P",
                    {{"P", n}}),
              Dec("89.99"));
    EXPECT_EQ(Valor("SELECT VALORDEVOLVIDO FROM CAIXADIARIO WHERE LANCADO = 'N'") - devolvidoAntes, Dec("89.99"));
    EXPECT_EQ(Valor("SELECT VALORCDESC FROM PEDIDOVENDA WHERE CDPEDIDOVENDA = :P", {{"P", n}}), Dec("0"));
    EXPECT_EQ(Valor("SELECT VALOREMDINHEIRO FROM PEDIDOVENDA WHERE CDPEDIDOVENDA = :P", {{"P", n}}), Dec("0"));
    EXPECT_EQ(Valor("SELECT SUM(D.VALOR) FROM DINHEIRO D JOIN PEDIDOVENDA P ON P.CDRECEBIMENTO = D.CDRECEBIMENTO "
                    "WHERE P.CDPEDIDOVENDA = :P",
                    {{"P", n}}),
              Dec("0"));
    EXPECT_EQ(Banco().scalar("SELECT DEVOLVIDO FROM PEDIDOVENDA WHERE CDPEDIDOVENDA = :P", {{"P", n}}).asString(), "S");
  }
}

TEST_F(UDevolucaoTeste, PaidNoteKeepsNothingOpenAndTheCustomerGetsTheVoucher) {
  const int n = PedidoFechado(7, {{1, "4", "10"}}, "0", "0");
  TFrmDevolucao* f = AbreDevolucao(true);
  DevolveLinha(f, n);
  Quantidade(f, "1.5");
  Confirma();
  dialogos->expectInformation();
  ASSERT_TRUE(f->GravarClick());
  EXPECT_EQ(Valor("SELECT VALOR FROM NOTA WHERE CDPEDIDOVENDA = :P", {{"P", n}}), Dec("25"));
  EXPECT_EQ(Valor("SELECT FALTA FROM NOTA WHERE CDPEDIDOVENDA = :P", {{"P", n}}), Dec("0"));
  EXPECT_EQ(Valor("SELECT VALORAFATURAR FROM CLIENTE WHERE CDCLIENTE = 10"), Dec("0"));
  EXPECT_EQ(Valor("SELECT QUANTIDADE FROM ITENSPEDIDOVENDA WHERE CDPEDIDOVENDA = :P", {{"P", n}}), Dec("2.5"));
  // Paid already: the 15,00 of the goods go back in cash from today's day.
  EXPECT_EQ(Valor("SELECT SUM(VALOR) FROM DINHEIRO"), Dec("-15"));
  ASSERT_EQ(Textos.size(), 1u);
  EXPECT_TRUE(Textos[0].Documento.line(1, 7).contains(QStringLiteral("15,00")));
}

TEST_F(UDevolucaoTeste, QuantityOfZeroOrAboveWhatIsLeftIsRefused) {
  const int n = PedidoFechado(1, {{1, "2.5", "10"}});
  TFrmDevolucao* f = AbreDevolucao(true);
  DevolveLinha(f, n);
  for (const char* q : {"0", "3"}) {
    Quantidade(f, q);
    dialogos->expectWarning();
    EXPECT_FALSE(f->ValidaQuantidadeItem(true));
    EXPECT_EQ(dialogos->last().text, QStringLiteral("A quantidade é inválida!"));
    EXPECT_EQ(f->Tb_ItensDevolucao.FieldByName(QStringLiteral("QUANTIDADE")).AsDecimal(), Dec("2.5"));
  }
  // Nothing was written by the refusals.
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM DEVOLUCAO"), 0);
}

TEST_F(UDevolucaoTeste, NoOpenCashDayWritesNothing) {
  const int n = PedidoFechado(1, {{1, "1", "10"}});
  TFrmDevolucao* f = AbreDevolucao(false);
  DevolvePedido(f, n);
  Banco().execute("UPDATE CAIXADIARIO SET LANCADO = 'S'");
  dialogos->expectWarning();
  EXPECT_FALSE(f->GravarClick());
  EXPECT_EQ(dialogos->last().text, MensagemSemCaixa(TMomentoCaixa::Devolucao));
  EXPECT_TRUE(dialogos->last().text.contains(QStringLiteral("A devolução não foi gravada")));
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM DEVOLUCAO"), 0);
  EXPECT_TRUE(f->Entrando);
}

TEST_F(UDevolucaoTeste, FailureInTheResaveLeavesTheDatabaseAsItWas) {
  const int n = PedidoFechado(1, {{1, "3", "10"}, {2, "2", "4", 21}});
  // The receipt written again by the re-save is refused.
  Banco().executeRaw(
      "CREATE EXCEPTION E_TESTE_RECEBIMENTO 'recebimento recusado'");
  Banco().executeRaw(
      "CREATE TRIGGER T_TESTE_RECEBIMENTO FOR RECEBIMENTO ACTIVE BEFORE INSERT AS BEGIN EXCEPTION E_TESTE_RECEBIMENTO; END");
  const QString antes = Retrato(n);
  TFrmDevolucao* f = AbreDevolucao(false);
  DevolvePedido(f, n);
  Confirma();
  dialogos->expectWarning();
  EXPECT_FALSE(f->GravarClick());
  EXPECT_EQ(dialogos->count(), 3);  // the reason, the confirmation, then the one warning
  EXPECT_NE(dialogos->last().text, QStringLiteral("Devolução realizada com sucesso!"));
  EXPECT_EQ(Retrato(n), antes);
  // The return stays on screen for a retry; once the receipt is accepted it goes through.
  EXPECT_TRUE(f->Entrando);
  EXPECT_EQ(f->Tb_ItensDevolucao.RecordCount(), 2);
  Banco().executeRaw("DROP TRIGGER T_TESTE_RECEBIMENTO");
  Confirma();
  dialogos->expectInformation();
  EXPECT_TRUE(f->GravarClick());
  EXPECT_EQ(Estoque(1), Dec("103"));
}

TEST_F(UDevolucaoTeste, TwoWorkstationsReturningTheLastUnitsOfOneLine) {
  const int n = PedidoFechado(1, {{1, "2", "10"}});
  TFrmDevolucao* f = AbreDevolucao(true);
  DevolveLinha(f, n);
  // The other workstation returns both units first, on its own attachment.
  {
    plat::Connection outra = plat::Connection::attach(banco->options());
    TDevolucao d;
    d.CdDevolucao = NovaChaveDevolucao(outra);
    d.CdCliente = 10;
    d.NomeCliente = QStringLiteral("MARIA DA SILVA");
    d.Data = QDate(2026, 12, 14);
    d.Hora = QTime(9, 10);
    d.CdFunc = 1;
    d.CdPedidoVenda = n;
    d.Tipo = QLatin1Char('P');
    TLinhaDevolucao l;
    l.CdItemDevolucao = NovaChaveItemDevolucao(outra);
    l.CdItemPedidoVenda = int(outra.scalar("SELECT CDITEMPEDIDOVENDA FROM ITENSPEDIDOVENDA WHERE CDPEDIDOVENDA = :P",
                                           {{"P", n}}).asInt());
    l.CdProduto = 1;
    l.Quantidade = l.QuantAnterior = Dec("2");
    l.ValorUnitCDesc = Dec("10");
    l.ValorCDesc = Dec("20");
    d.Linhas.push_back(l);
    dialogos->expectInformation();
    EXPECT_TRUE(GravaDevolucao(outra, d).Gravada);
  }
  Confirma();
  dialogos->expectWarning();
  EXPECT_FALSE(f->GravarClick());
  EXPECT_EQ(dialogos->last().text, QStringLiteral("A quantidade é inválida!"));
  EXPECT_EQ(f->Tb_ItensDevolucao.FieldByName(QStringLiteral("QUANTIDADE")).AsDecimal(), Dec("0"));
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM DEVOLUCAO"), 1);
  EXPECT_EQ(Estoque(1), Dec("102"));
  EXPECT_EQ(Valor("SELECT VALORDEVOLVIDO FROM CAIXADIARIO WHERE LANCADO = 'N'"), Dec("20"));
}

TEST_F(UDevolucaoTeste, PickerRefusesPartlyPaidOrdersAndACancelledReasonAddsNothing) {
  const int parcial = PedidoFechado(7, {{1, "5", "10"}}, "0", "20");
  const int vista = PedidoFechado(1, {{1, "1", "10"}});
  const int antigo = PedidoFechado(1, {{1, "1", "10"}});
  Banco().execute("UPDATE PEDIDOVENDA SET DATA = '2026-10-01' WHERE CDPEDIDOVENDA = :P", {{"P", antigo}});
  TFrmDevolucao* f = AbreDevolucao(false);
  Escolhe(f, [&](TFrmEscolheItensDevolucao* p) {
    // An order older than the return period is not listed.
    EXPECT_FALSE(p->Tb_PedidoVenda.Locate(QStringLiteral("CDPEDIDOVENDA"), {plat::Value(antigo)}));
    VaiAoPedido(p, parcial);
    dialogos->expectInformation();
    p->EscolhePedido();
    EXPECT_TRUE(dialogos->last().text.contains(QStringLiteral("Existe Pagamento parcial de: R$ 30,00")));
    // The reason box cancelled: nothing is added, the picker stays.
    VaiAoPedido(p, vista);
    dialogos->type(std::nullopt);
    p->EscolhePedido();
    EXPECT_TRUE(f->Tb_ItensDevolucao.IsEmpty());
    // A double click in "CLIENTE" opens the customer picker with the typed text.
    p->edit_BuscaCliente->setText(QStringLiteral("MARIA"));
    modais->then([](QWidget*) {});
    p->EscolheCliente();
    EXPECT_TRUE(modais->shown().contains(QStringLiteral("TFrmImportarCliente")));
    EXPECT_EQ(p->edit_BuscaCliente->text(), QStringLiteral("MARIA"));
    // The number search takes digits only.
    p->edit_numero->setText(QStringLiteral("12A"));
    p->BuscaNumero();
    EXPECT_GE(p->Tb_PedidoVenda.RecordCount(), 2);
    p->edit_numero->setText(QString::number(vista));
    p->BuscaNumero();
    EXPECT_EQ(p->Tb_PedidoVenda.RecordCount(), 1);
  });
  EXPECT_TRUE(f->Tb_ItensDevolucao.IsEmpty());
  EXPECT_EQ(CdPedidoDevolucao, 0);
}

TEST_F(UDevolucaoTeste, PickerSharesTheGeneralDiscountByTheSetting) {
  // A general discount of 10 on 100 (40 of product 1 in 2 units, 60 of product 2).
  Banco().execute("UPDATE PRODUTO SET PRECOMINIMOHBL = 'S', PRECOMINIMO = 15 WHERE CDPRODUTO = 1");
  for (const char* todos : {"S", "N"}) {
    const int n = PedidoFechado(1, {{1, "2", "20"}, {2, "15", "4"}}, "10");
    Banco().execute("UPDATE PEDIDOVENDA SET VALORTOTALPRODSEMPMIN = 60 WHERE CDPEDIDOVENDA = :P", {{"P", n}});
    Banco().execute("UPDATE CONFIGURACAO SET DESC_GERAL_PED_TODOS_ITENS = :T", {{"T", todos}});
    TFrmDevolucao* f = AbreDevolucao(false);
    DevolvePedido(f, n);
    plat::ClientDataSet& l = f->Tb_ItensDevolucao;
    ASSERT_TRUE(l.Locate(QStringLiteral("CDPRODUTO"), {plat::Value(1)}));
    // 'S': 40 x 10 / 100 = 4 off; 'N': a product with its minimum price keeps its value.
    EXPECT_EQ(l.FieldByName(QStringLiteral("VALORCDESC")).AsDecimal(), Dec(todos[0] == 'S' ? "36" : "40")) << todos;
    ASSERT_TRUE(l.Locate(QStringLiteral("CDPRODUTO"), {plat::Value(2)}));
    // 'S': 60 x 10 / 100 = 6 off; 'N': 60 x 10 / 60 = 10 off.
    EXPECT_EQ(l.FieldByName(QStringLiteral("VALORCDESC")).AsDecimal(), Dec(todos[0] == 'S' ? "54" : "50")) << todos;
    f->CancelarClick();
  }
}

// An order paid part in cash and part on account: the amounts follow the factor, the cents left to
// the last kind, and a total return leaves nothing to pay in either.
TEST_F(UDevolucaoTeste, CashAndOnAccountOrderReturnedInPartThenInFull) {
  Banco().execute("INSERT INTO FORMAPAG (CDFORMAPAG, NUMERO, DESCRICAO, TIPO) VALUES (8, 8, 'DINHEIRO E PRAZO', 'DN')");
  const int n = PedidoFechado(7, {{1, "3", "10"}});
  Banco().execute("UPDATE PEDIDOVENDA SET CDFORMAPAG = 8, CDFORMAPAGDITO = 8, VALOREMDINHEIRO = 20, VALOREMNOTA = 10 "
                  "WHERE CDPEDIDOVENDA = :P", {{"P", n}});
  Banco().execute("UPDATE NOTA SET VALOR = 10, FALTA = 10 WHERE CDPEDIDOVENDA = :P", {{"P", n}});
  Banco().execute("UPDATE CLIENTE SET VALORAFATURAR = 10 WHERE CDCLIENTE = 10");
  TFrmDevolucao* f = AbreDevolucao(true);
  DevolveLinha(f, n);
  Quantidade(f, "1");
  Confirma();
  dialogos->expectInformation();
  ASSERT_TRUE(f->GravarClick());
  teste_vendas::Processa();
  // 30 to 20: the factor 2/3 gives 13,33 and 6,67, which still add up to what is to pay.
  EXPECT_EQ(Valor("SELECT VALORCDESC FROM PEDIDOVENDA WHERE CDPEDIDOVENDA = :P", {{"P", n}}), Dec("20"));
  EXPECT_EQ(Valor("SELECT VALOREMDINHEIRO FROM PEDIDOVENDA WHERE CDPEDIDOVENDA = :P", {{"P", n}}), Dec("13.33"));
  EXPECT_EQ(Valor("SELECT VALOREMNOTA FROM PEDIDOVENDA WHERE CDPEDIDOVENDA = :P", {{"P", n}}), Dec("6.67"));
  EXPECT_EQ(Valor("SELECT FALTA FROM NOTA WHERE CDPEDIDOVENDA = :P", {{"P", n}}), Dec("6.67"));
  EXPECT_EQ(Valor("SELECT SUM(VALOR) FROM DINHEIRO"), Dec("13.33"));
  // The rest comes back.
  TFrmDevolucao* g = AbreDevolucao(false);
  DevolvePedido(g, n);
  Confirma();
  dialogos->expectInformation();
  ASSERT_TRUE(g->GravarClick());
  EXPECT_EQ(Banco().scalar("SELECT DEVOLVIDO FROM PEDIDOVENDA WHERE CDPEDIDOVENDA = :P", {{"P", n}}).asString(), "S");
  EXPECT_EQ(Valor("SELECT VALOREMDINHEIRO FROM PEDIDOVENDA WHERE CDPEDIDOVENDA = :P", {{"P", n}}), Dec("0"));
  EXPECT_EQ(Valor("SELECT VALOREMNOTA FROM PEDIDOVENDA WHERE CDPEDIDOVENDA = :P", {{"P", n}}), Dec("0"));
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM NOTA"), 0);
  EXPECT_EQ(Valor("SELECT VALORAFATURAR FROM CLIENTE WHERE CDCLIENTE = 10"), Dec("0"));
  EXPECT_EQ(Valor("SELECT VALORDEVOLVIDO FROM CAIXADIARIO WHERE LANCADO = 'N'"), Dec("30"));
  EXPECT_EQ(Estoque(1), Dec("103"));
}

TEST_F(UDevolucaoTeste, TotalReturnOfAnOrderStillOwedRemovesItsNote) {
  const int n = PedidoFechado(7, {{1, "2", "10"}, {2, "1", "4"}});
  TFrmDevolucao* f = AbreDevolucao(false);
  DevolvePedido(f, n);
  Confirma();
  dialogos->expectInformation();
  ASSERT_TRUE(f->GravarClick());
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM NOTA"), 0);
  EXPECT_EQ(Valor("SELECT VALORAFATURAR FROM CLIENTE WHERE CDCLIENTE = 10"), Dec("0"));
  EXPECT_EQ(Valor("SELECT VALOREMNOTA FROM PEDIDOVENDA WHERE CDPEDIDOVENDA = :P", {{"P", n}}), Dec("0"));
  EXPECT_EQ(Valor("SELECT VALORDEVOLVIDO FROM CAIXADIARIO WHERE LANCADO = 'N'"), Dec("24"));
  EXPECT_TRUE(Textos.empty());  // still owed: no voucher
}

// A paid note returned in full: the note goes with the order's lines, and the customer still gets
// the voucher of what he had paid (the situation is the one before the return).
TEST_F(UDevolucaoTeste, PaidNoteReturnedInFullStillGivesTheVoucher) {
  const int n = PedidoFechado(7, {{1, "2", "10"}}, "0", "0");
  TFrmDevolucao* f = AbreDevolucao(false);
  DevolvePedido(f, n);
  Confirma();
  dialogos->expectInformation();
  ASSERT_TRUE(f->GravarClick());
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM NOTA"), 0);
  EXPECT_EQ(Valor("SELECT VALORAFATURAR FROM CLIENTE WHERE CDCLIENTE = 10"), Dec("0"));
  ASSERT_EQ(Textos.size(), 1u);
  EXPECT_TRUE(Textos[0].Documento.line(1, 7).contains(QStringLiteral("20,00")));
}

// An order of the average stock gives its goods back to the average stock only.
TEST_F(UDevolucaoTeste, AverageStockOrderReturnsToTheAverageStock) {
  Banco().execute("UPDATE PRODUTO SET ESTMEDIO = 40 WHERE CDPRODUTO = 2");
  const int n = PedidoFechado(1, {{2, "3", "4", 21}});
  Banco().execute("UPDATE PEDIDOVENDA SET VELHO = 'O' WHERE CDPEDIDOVENDA = :P", {{"P", n}});
  TFrmDevolucao* f = AbreDevolucao(false);
  DevolvePedido(f, n);
  EXPECT_EQ(f->TipoEstoque, QLatin1Char('M'));
  Confirma();
  dialogos->expectInformation();
  ASSERT_TRUE(f->GravarClick());
  EXPECT_EQ(Estoque(2, "ESTMEDIO"), Dec("43"));
  EXPECT_EQ(Estoque(2), Dec("50"));
  EXPECT_EQ(Valor("SELECT QUANTIDADE FROM PRODUTOGRADE WHERE CDGRADE = 21"), Dec("20"));
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM DEVOLUCAO WHERE TIPOESTOQUE = 'M'"), 1);
}

// ---- Returns report ---------------------------------------------------------------------------

TEST_F(UDevolucaoTeste, ReturnsReportByPeriodCustomerAndOrder) {
  const int n = PedidoFechado(1, {{1, "3", "10"}});
  TFrmDevolucao* f = AbreDevolucao(false);
  DevolvePedido(f, n);
  Confirma();
  dialogos->expectInformation();
  ASSERT_TRUE(f->GravarClick());
  teste_vendas::Processa();
  principal->ExecutaMenu(QStringLiteral("Relatorio_de_Devolucao"));
  auto* r = Formulario<TFrmRelDevolucao>(QStringLiteral("TFrmRelDevolucao"));
  ASSERT_NE(r, nullptr);
  // The period ending on the day of the return lists it.
  r->edit_DataInicial->setText(QStringLiteral("01/12/2026"));
  r->edit_DataFinal->setText(QStringLiteral("14/12/2026"));
  r->bt_buscarClick();
  EXPECT_EQ(r->Tb_Devolucao.RecordCount(), 1);
  EXPECT_EQ(r->Tb_ItensDevolucao.RecordCount(), 1);
  EXPECT_EQ(r->Tb_ItensDevolucao.FieldByName(QStringLiteral("MOTIVO")).AsString(), QStringLiteral("TROCA"));
  EXPECT_EQ(r->pn_Total->text(), QStringLiteral("TOTAL DEVOLVIDO  R$ 30,00"));
  EXPECT_EQ(r->pn_Filtro->text(), QStringLiteral(" DATA INICIAL = 01/12/2026    DATA FINAL = 14/12/2026"));
  // Of one customer; another customer has none.
  r->lkp_Cliente->setKeyValue(plat::Value(10));
  r->bt_buscarClick();
  EXPECT_EQ(r->Tb_Devolucao.RecordCount(), 1);
  InsereCliente(11, "OUTRO");
  r->Q_Clientes.Close();
  r->Q_Clientes.Open();
  r->lkp_Cliente->setKeyValue(plat::Value(11));
  r->bt_buscarClick();
  EXPECT_EQ(r->Tb_Devolucao.RecordCount(), 0);
  EXPECT_EQ(r->pn_Total->text(), QStringLiteral("TOTAL DEVOLVIDO  R$ 0,00"));
  // The order number together with dates is refused; alone it finds the order's returns.
  r->edit_Pedido->setText(QString::number(n));
  dialogos->expectInformation();
  r->bt_buscarClick();
  EXPECT_EQ(dialogos->last().text, QStringLiteral("Digite a data [Inicial,Final]"));
  r->edit_DataInicial->clear();
  r->edit_DataFinal->clear();
  r->lkp_Cliente->setKeyValue(plat::Value());
  r->bt_buscarClick();
  EXPECT_EQ(r->Tb_Devolucao.RecordCount(), 1);
  r->edit_Pedido->setText(QStringLiteral("1A"));
  r->bt_buscarClick();
  EXPECT_EQ(r->Tb_Devolucao.RecordCount(), 0);
  r->close();
  teste_vendas::Processa();
}

}  // namespace
