// The service-order form offscreen on a real database: lines that move stock while they are
// typed, the save / close / delete each in one unit, a refused save that stores nothing and leaves
// the form in edit, the commission shares of a close, two workstations at once.
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

#include <atomic>
#include <chrono>
#include <deque>
#include <thread>

#include "ServicoDeTeste.h"
#include "norvane/core/U_FabricaFormularios.h"
#include "norvane/core/U_Globais.h"
#include "norvane/customers_products/U_ContratoEscolheProduto.h"
#include "norvane/sales/UImportarCliente.h"
#include "norvane/service_orders/UCalculoOS.h"
#include "norvane/service_orders/UEscolheServico.h"
#include "norvane/service_orders/UFuncionariosServico.h"
#include "norvane/service_orders/UGravacaoOS.h"
#include "norvane/service_orders/UImportarCPF_CNPJ.h"
#include "norvane/service_orders/UItensUtilizandoEstoqueMedio.h"
#include "norvane/service_orders/U_RotinasServico.h"
#include "norvane/service_orders/UOrdemServico.h"
#include "norvane/service_orders/UOrdemServico_DadosSeguradora.h"
#include "norvane/service_orders/U_ImpressaoOS.h"
#include "platform/ui/DBEdit.h"
#include <QComboBox>
#include "norvane/service_orders/UServicoNaoCadastrado.h"
#include "norvane/staff/UComissoes.h"
#include "platform/data/Decimal.h"
#include "platform/db/Transaction.h"
#include "platform/ui/Modal.h"
#include "platform/ui/DBLookupCombo.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/StatusBar.h"
#include "platform/ui/DataGrid.h"
#include <QKeyEvent>

using plat::Decimal;
using plat::DialogResult;

namespace {

Decimal Dec(const char* t) { return Decimal::fromString(t); }

class UOrdemServico : public TesteDeDocumentoOS {
 protected:
  void SetUp() override {
    TesteDeDocumentoOS::SetUp();
    Banco().execute("INSERT INTO CAIXADIARIO (DATA, LANCADO) VALUES ('2026-12-14', 'N')");
    Banco().execute("DELETE FROM FORMAPAG");
    const std::tuple<int, const char*, const char*> formas[] = {
        {1, "DINHEIRO", "D"}, {2, "A PRAZO", "N"}, {3, "CARTAO", "C"}, {4, "DINHEIRO E NOTA", "DN"}, {5, "NOTA E CARTAO", "NC"}};
    for (auto [cd, d, t] : formas)
      Banco().execute("INSERT INTO FORMAPAG (CDFORMAPAG, NUMERO, DESCRICAO, TIPO) VALUES (:C, :C, :D, :T)",
                      {{"C", cd}, {"D", d}, {"T", t}});
    Banco().execute("INSERT INTO FUNCAO (CDFUNCAO, FUNCAO, TIPO) VALUES (1, 'MECANICO', 'ME')");
    const std::tuple<int, const char*, const char*> funcs[] = {{1, "JOAO DA SILVA", "JOAO"}, {2, "PEDRO SOUZA", ""}, {3, "ANA LIMA", "ANINHA"}};
    for (auto [cd, n, a] : funcs)
      Banco().execute("INSERT INTO FUNCIONARIO (CDFUNC, CDFUNCAO, NOME, APELIDO) VALUES (:C, 1, :N, :A)",
                      {{"C", cd}, {"N", n}, {"A", a}});
    Banco().execute("INSERT INTO TIPO (CDTIPO, DESCRICAO, PORCENTAGEM, ATIVO) VALUES (1, 'MECANICA', 100, 'S')");
    Banco().execute("INSERT INTO SERVICO (CDSERVICO, CDTIPO, DESCRICAO, VALOR) VALUES (1, 1, 'TROCA DE OLEO', 100)");
    Produto(1, "FILTRO", "5");
    Produto(2, "VELA", "3");
    Banco().execute("INSERT INTO CLIENTE (CDCLIENTE, NOME, SITUACAO, LIMITECREDITO, DTULTIMOMOV, PRAZOPEDIDO) "
                    "VALUES (10, 'MARIA CLIENTE', 'ATIVO', 1000, '2026-12-01', 30)");
    Configura("SOLICITA_SENHA_VENDAS", "N");
    Configura("USABLOQ_SUPERSENHA", "N");
    Configura("DEIXAR_BAIXAR_ESTOQUE_NEGATIVO", "N");
  }
  void TearDown() override {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* f = qobject_cast<TFrmOrdemServico*>(w)) {
        f->Editando = false;
        delete f;
      }
    if (auto* f = Formulario<TFrmOrdemServico>(QStringLiteral("TFrmOrdemServico"))) {
      f->Editando = false;
      delete f;
    }
    TesteDeDocumentoOS::TearDown();
  }

  void Produto(int Cd, const char* Descricao, const char* Estoque) {
    Banco().execute("INSERT INTO PRODUTO (CDPRODUTO, DESCRICAO, NUMORIGINAL, PRECOVENDA, PRECOCUSTO, ESTOQUEPREVISTO, ESTMEDIO) "
                    "VALUES (:C, :D, :D, 10, 4, :E, 0)",
                    {{"C", Cd}, {"D", Descricao}, {"E", Dec(Estoque)}});
  }
  Decimal Estoque(int Cd) {
    return Banco().scalar("SELECT ESTOQUEPREVISTO FROM PRODUTO WHERE CDPRODUTO = :P", {{"P", Cd}}).asDecimal();
  }
  Decimal Soma(const std::string& Sql) { return Banco().scalar(Sql).asDecimal(); }

  // "Ordem de Serviço" from the menu: a new order in edit.
  TFrmOrdemServico* Abre() {
    PainelOSAberto = 0;
    principal->Ordem_de_ServicoClick();
    auto* f = Formulario<TFrmOrdemServico>(QStringLiteral("TFrmOrdemServico"));
    EXPECT_NE(f, nullptr);
    if (f) {
      EXPECT_TRUE(f->Editando);
    }
    return f;
  }
  void LinhaProduto(TFrmOrdemServico* f, int Cd, const char* Quantidade, bool Medio = false) {
    EscolhasProduto.push_back({Cd, "10", Medio});
    f->bt_InserirProdutoClick();
    f->DefineQuantidadeProduto(QString::fromLatin1(Quantidade));
  }
  void LinhaServico(TFrmOrdemServico* f, std::initializer_list<int> Mecanicos) {
    EscolhasServico.push_back(1);
    f->bt_InserirServicoClick();
    for (int m : Mecanicos) f->AdicionaMecanico(m);
  }
  void Saida(TFrmOrdemServico* f) { f->EDIT_DATASAIDA->setText(QStringLiteral("14/12/2026")); }
  void Encerra(TFrmOrdemServico* f) {
    dialogos->answer(DialogResult::Yes);
    f->bt_fecharOSClick();
  }
  void Forma(TFrmOrdemServico* f, int Cd) {
    f->Tb_PedidoVenda.Edit();
    f->Tb_PedidoVenda.FieldByName(QStringLiteral("CDFORMAPAG")).SetAsInteger(Cd);
    f->Tb_PedidoVenda.Post();
    f->LKP_FORMAPAGCloseUp();
  }
  void Cliente(TFrmOrdemServico* f) {
    f->EDIT_CLIENTE->setText(QStringLiteral("MARIA CLIENTE"));
    f->EDIT_CLIENTEExit();
  }
  int Numero(TFrmOrdemServico* f) { return f->Tb_PedidoVenda.FieldByName(QStringLiteral("CDORDEMSERVICO")).AsInteger(); }

};

}  // namespace

TEST_F(UOrdemServico, OrdemDigitadaEGravadaInteiraComEstoqueMovidoNaHora) {
  TFrmOrdemServico* f = Abre();
  ASSERT_NE(f, nullptr);
  LinhaProduto(f, 1, "3");
  // The stock moves while the line is typed.
  EXPECT_EQ(Estoque(1), Dec("2"));
  LinhaServico(f, {1, 2, 3});
  EXPECT_EQ(f->tb_ServicosPedidoVenda.FieldByName(QStringLiteral("MECANICOS")).AsString(),
            QStringLiteral("JOAO, PEDRO, ANINHA"));
  // Running totals: the nets of each kind.
  EXPECT_EQ(f->Tb_PedidoVenda.FieldByName(QStringLiteral("VALORTOTAL")).AsDecimal(), Dec("130"));
  EXPECT_EQ(f->Tb_PedidoVenda.FieldByName(QStringLiteral("VALORCDESCPRODUTOS")).AsDecimal(), Dec("30"));
  EXPECT_EQ(f->Tb_PedidoVenda.FieldByName(QStringLiteral("VALORCDESCSERVICOS")).AsDecimal(), Dec("100"));
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM ORDEMSERVICO"), 0);
  f->GravarClick();
  EXPECT_FALSE(f->Editando);
  const int os = Numero(f);
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM ORDEMSERVICO WHERE EFETIVADO = 'N'"), 1);
  EXPECT_EQ(Soma("SELECT VALORCDESC FROM ORDEMSERVICO"), Dec("130"));
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM ITENSORDEMSERVICO"), 2);
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM ITENSORDEMSERVICO WHERE CDPRODUTO = 1 AND QUANTANTERIOR = 3 AND "
                  "ORDEMNOCUPOM = '001' AND LUCRO = 18"),
            1);
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM FUNC_ITENSORDEMSERVICO"), 3);
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM RECEBIMENTO"), 0);
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM SERVICOSEFETUADOS"), 0);
  EXPECT_EQ(Estoque(1), Dec("2"));
  EXPECT_GT(os, 0);
  // Altered: 3 -> 2 gives one unit back at once; a second product line; cancel puts both back.
  f->AlterarClick();
  ASSERT_TRUE(f->Editando);
  f->Tb_ItensPedidoVenda.First();
  f->DefineQuantidadeProduto(QStringLiteral("2"));
  EXPECT_EQ(Estoque(1), Dec("3"));
  LinhaProduto(f, 2, "1");
  EXPECT_EQ(Estoque(2), Dec("2"));
  f->CancelarClick();
  EXPECT_FALSE(f->Editando);
  EXPECT_EQ(Estoque(1), Dec("2"));
  EXPECT_EQ(Estoque(2), Dec("3"));
  EXPECT_EQ(f->Tb_ItensPedidoVenda.RecordCount(), 1);
}

TEST_F(UOrdemServico, QuantidadeAcimaDoEstoqueCortadaEEsgotadoRemoveALinha) {
  TFrmOrdemServico* f = Abre();
  ASSERT_NE(f, nullptr);
  dialogos->expectWarning();
  LinhaProduto(f, 2, "5");
  EXPECT_EQ(dialogos->last().text,
            QStringLiteral("A quantidade desejada não está disponível!\r\rSerá inserido a quantidade máxima em estoque."));
  EXPECT_EQ(f->Tb_ItensPedidoVenda.FieldByName(QStringLiteral("QUANTIDADE")).AsDecimal(), Dec("3"));
  EXPECT_EQ(Estoque(2), Dec("0"));
  dialogos->expectWarning();
  EscolhasProduto.push_back({2, "10"});
  f->bt_InserirProduto->click();
  EXPECT_EQ(dialogos->last().text, QStringLiteral("O estoque deste produto está esgotado!"));
  EXPECT_EQ(f->Tb_ItensPedidoVenda.RecordCount(), 1);
  EXPECT_EQ(Estoque(2), Dec("0"));
  // A saved line of 3 changed to... deleted: the saved quantity comes back at the save, with its row.
  f->GravarClick();
  ASSERT_FALSE(f->Editando);
  f->AlterarClick();
  f->Tb_ItensPedidoVenda.First();
  f->ApagaItemProduto(false);
  EXPECT_EQ(Estoque(2), Dec("0"));
  ASSERT_EQ(f->ItensApagados().size(), 1u);
  f->GravarClick();
  EXPECT_FALSE(f->Editando);
  EXPECT_EQ(Estoque(2), Dec("3"));
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM ITENSORDEMSERVICO"), 0);
  EXPECT_TRUE(f->ItensApagados().empty());
}

// A database refusal in the middle of the close: nothing of it is stored, one warning, the form
// still in edit with every entry; once the cause is gone the same close stores it whole.
TEST_F(UOrdemServico, EncerramentoRecusadoNaoGravaNadaEFicaEmEdicao) {
  Banco().executeRaw("CREATE EXCEPTION E_TESTE_NOTA 'nota recusada pelo teste'");
  Banco().executeRaw("CREATE TRIGGER TESTE_NOTA_BI FOR NOTA ACTIVE BEFORE INSERT AS BEGIN EXCEPTION E_TESTE_NOTA; END");
  TFrmOrdemServico* f = Abre();
  ASSERT_NE(f, nullptr);
  f->EDIT_CLIENTE->setText(QStringLiteral("MARIA CLIENTE"));
  f->EDIT_CLIENTEExit();
  LinhaProduto(f, 1, "2");
  LinhaServico(f, {1});
  f->Tb_PedidoVenda.Edit();
  f->Tb_PedidoVenda.FieldByName(QStringLiteral("CDFORMAPAG")).SetAsInteger(2);
  f->Tb_PedidoVenda.Post();
  f->LKP_FORMAPAGCloseUp();
  Saida(f);
  dialogos->answer(DialogResult::Yes).expectWarning();
  f->bt_fecharOSClick();
  EXPECT_TRUE(dialogos->last().text.contains(QStringLiteral("nota recusada pelo teste")));
  EXPECT_TRUE(f->Editando);
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM ORDEMSERVICO"), 0);
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM ITENSORDEMSERVICO"), 0);
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM SERVICOSEFETUADOS"), 0);
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM COMISSAOSERVICOEFETUADO"), 0);
  EXPECT_EQ(Soma("SELECT VALORAFATURAR FROM CLIENTE WHERE CDCLIENTE = 10"), Dec("0"));
  EXPECT_EQ(f->Tb_PedidoVenda.FieldByName(QStringLiteral("EFETIVADO")).AsString(), QStringLiteral("N"));
  EXPECT_EQ(f->Tb_ItensPedidoVenda.FieldByName(QStringLiteral("QUANTANTERIOR")).AsDecimal(), Dec("0"));
  EXPECT_EQ(f->Tb_ItensPedidoVenda.RecordCount(), 1);
  EXPECT_EQ(Estoque(1), Dec("3"));
  Banco().executeRaw("DROP TRIGGER TESTE_NOTA_BI");
  Encerra(f);
  EXPECT_FALSE(f->Editando);
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM ORDEMSERVICO WHERE EFETIVADO = 'S'"), 1);
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM NOTA"), 2);
  EXPECT_EQ(Soma("SELECT SUM(VALOR) FROM NOTA"), Dec("120"));
  EXPECT_EQ(Soma("SELECT VALOR FROM NOTA WHERE PROD_OU_SERV = 'P'"), Dec("20"));
  EXPECT_EQ(Soma("SELECT VALORAFATURAR FROM CLIENTE WHERE CDCLIENTE = 10"), Dec("120"));
  // On account only: no receipt.
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM RECEBIMENTO"), 0);
}

// The close writes the receipt, its line and cash and the commission of the service, its shares
// to the cent; a re-close rewrites them once; a paid share refuses the next one; the delete takes
// everything back in one unit.
TEST_F(UOrdemServico, EncerraReencerraEDeletaEmUmaUnidadeCada) {
  TFrmOrdemServico* f = Abre();
  ASSERT_NE(f, nullptr);
  LinhaProduto(f, 1, "2");
  LinhaServico(f, {1, 2, 3});
  Saida(f);
  Encerra(f);
  ASSERT_FALSE(f->Editando);
  const int os = Numero(f);
  EXPECT_EQ(f->bt_fecharOS->text(), QStringLiteral("Ordem de Serviço &Encerrada"));
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM RECEBIMENTO"), 1);
  EXPECT_EQ(Soma("SELECT VALORTOTAL FROM RECEBIMENTO"), Dec("120"));
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM ITENSRECEBIMENTO WHERE CDORDEMSERVICO = " + std::to_string(os)), 1);
  EXPECT_EQ(Soma("SELECT VALOR FROM DINHEIRO"), Dec("120"));
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM SERVICOSEFETUADOS WHERE NUMORDEMSERVICO = " + std::to_string(os) +
                  " AND VALCOMISSAO = 100 AND DTSERVICO = '2026-12-14' AND CDITEMORDEMSERVICO IS NOT NULL"),
            1);
  // 100,00 among three mechanics: the last share takes the cent, the shares add up to the commission.
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM COMISSAOSERVICOEFETUADO WHERE VALOR = 33.33 AND PAGO = 'N'"), 2);
  EXPECT_EQ(Soma("SELECT SUM(VALOR) FROM COMISSAOSERVICOEFETUADO"), Dec("100"));
  // A delivery-manifest row with the same number is not the order's.
  Banco().execute("INSERT INTO SERVICOSEFETUADOS (CDSERVICOEFETUADO, NUMORDEMSERVICO, DESCRICAO) VALUES (900, :P, 'VENDA')",
                  {{"P", os}});
  // Re-close: one receipt line, one cash row, one base row with its shares.
  f->AlterarClick();
  ASSERT_TRUE(f->Editando);
  Encerra(f);
  ASSERT_FALSE(f->Editando);
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM ITENSRECEBIMENTO"), 1);
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM DINHEIRO"), 1);
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM SERVICOSEFETUADOS WHERE CDITEMORDEMSERVICO IS NOT NULL"), 1);
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM SERVICOSEFETUADOS WHERE CDSERVICOEFETUADO = 900"), 1);
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM COMISSAOSERVICOEFETUADO"), 3);
  // A paid share: the re-close is refused with nothing written.
  Banco().execute("UPDATE COMISSAOSERVICOEFETUADO SET PAGO = 'S' WHERE CDFUNC = 2");
  f->AlterarClick();
  dialogos->answer(DialogResult::Yes).expectWarning();
  f->bt_fecharOSClick();
  EXPECT_EQ(dialogos->last().text, QStringLiteral("Impossivel Alterar! Esta Comissão já foi paga a um funcionário !!!"));
  EXPECT_TRUE(f->Editando);
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM COMISSAOSERVICOEFETUADO"), 3);
  f->CancelarClick();
  // The delete is refused by the paid share, then goes whole once it is unpaid.
  dialogos->answer(DialogResult::Yes).expectWarning();
  f->DeletarClick();
  EXPECT_EQ(dialogos->last().text, QStringLiteral("Impossivel Apagar! Esta Comissão já foi paga a um funcionário !!!"));
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM ORDEMSERVICO"), 1);
  Banco().execute("UPDATE COMISSAOSERVICOEFETUADO SET PAGO = 'N'");
  dialogos->answer(DialogResult::Yes);
  f->DeletarClick();
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM ORDEMSERVICO"), 0);
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM ITENSORDEMSERVICO"), 0);
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM FUNC_ITENSORDEMSERVICO"), 0);
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM RECEBIMENTO"), 0);
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM ITENSRECEBIMENTO"), 0);
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM DINHEIRO"), 0);
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM COMISSAOSERVICOEFETUADO"), 0);
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM SERVICOSEFETUADOS"), 1);  // the manifest's
  EXPECT_EQ(Estoque(1), Dec("5"));
}

TEST_F(UOrdemServico, EncerrarSemDataDeSaidaNemItensPedeOsCampos) {
  TFrmOrdemServico* f = Abre();
  ASSERT_NE(f, nullptr);
  dialogos->expectWarning();
  f->bt_fecharOSClick();
  EXPECT_EQ(dialogos->last().text, QStringLiteral("Preencha os campos! (Itens do Pedido, Data de Saída)"));
  EXPECT_TRUE(f->Editando);
  // On account without a registered customer.
  LinhaServico(f, {});
  f->Tb_PedidoVenda.Edit();
  f->Tb_PedidoVenda.FieldByName(QStringLiteral("CDFORMAPAG")).SetAsInteger(2);
  f->Tb_PedidoVenda.Post();
  f->LKP_FORMAPAGCloseUp();
  dialogos->expectWarning();
  f->GravarClick();
  EXPECT_EQ(dialogos->last().text, QStringLiteral("Preencha os campos! (Cliente)"));
  EXPECT_TRUE(f->Editando);
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM ORDEMSERVICO"), 0);
}

// Two workstations, each with its order: distinct numbers, and closing both at once gives each
// service line a base row of its own.
TEST_F(UOrdemServico, DuasEstacoesGravandoAoMesmoTempoTemNumerosDistintos) {
  TFrmOrdemServico* a = Abre();
  ASSERT_NE(a, nullptr);
  plat::Connection outra = plat::Connection::attach(banco->options());
  auto* b = new TFrmOrdemServico(&outra);
  b->AdicionarClick();
  ASSERT_TRUE(b->Editando);
  EXPECT_NE(Numero(a), Numero(b));
  LinhaServico(a, {1});
  LinhaServico(b, {2});
  Saida(a);
  Saida(b);
  dialogos->answer(DialogResult::Yes).answer(DialogResult::Yes);
  a->bt_fecharOSClick();
  b->bt_fecharOSClick();
  EXPECT_FALSE(a->Editando);
  EXPECT_FALSE(b->Editando);
  EXPECT_EQ(Conta("SELECT COUNT(DISTINCT CDORDEMSERVICO) FROM ORDEMSERVICO WHERE EFETIVADO = 'S'"), 2);
  EXPECT_EQ(Conta("SELECT COUNT(DISTINCT CDSERVICOEFETUADO) FROM SERVICOSEFETUADOS"), 2);
  b->Editando = false;
  delete b;
}

// The save routine itself on a second workstation, while this one closes: the commission base
// keys clash once and the later unit runs again.
TEST_F(UOrdemServico, FechamentosSimultaneosRodamAUnidadeDeNovoNoChoqueDeChave) {
  TFrmOrdemServico* a = Abre();
  ASSERT_NE(a, nullptr);
  LinhaServico(a, {1});
  Saida(a);
  plat::Connection outra = plat::Connection::attach(banco->options());
  std::atomic<bool> inseriu{false};
  std::thread estacao([&] {
    plat::TransactionScope u(outra);
    TServicoEfetuado s;
    s.DESCRICAO = QStringLiteral("OUTRA ESTACAO");
    s.NUMORDEMSERVICO = 555;
    s.CDITEMORDEMSERVICO = 555;
    GravaServicosEfetuados(outra, s);
    inseriu = true;
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    u.commit();
  });
  while (!inseriu) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  Encerra(a);
  estacao.join();
  EXPECT_FALSE(a->Editando);
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM SERVICOSEFETUADOS"), 2);
  EXPECT_EQ(Conta("SELECT MAX(CDSERVICOEFETUADO) FROM SERVICOSEFETUADOS"), 2);
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM COMISSAOSERVICOEFETUADO"), 1);
}

// A card amount smaller than its instalments, 0,02 in 3: the close is refused before it is asked
// for, naming the rule and how many instalments fit, nothing stored, the order still in edit.
TEST_F(UOrdemServico, CartaoMenorQueAsParcelasERecusadoDizendoQuantasCabem) {
  TFrmOrdemServico* f = Abre();
  ASSERT_NE(f, nullptr);
  Cliente(f);
  LinhaProduto(f, 1, "1");
  Forma(f, 5);
  f->EDIT_NOTA->setText(QStringLiteral("9,98"));
  f->EDIT_NOTAExit();
  f->EDIT_PARCELAS->setText(QStringLiteral("3"));
  f->EDIT_PARCELASExit();
  EXPECT_EQ(f->Tb_PedidoVenda.FieldByName(QStringLiteral("VALOREMCARTAO")).AsDecimal(), Dec("0.02"));
  Saida(f);
  dialogos->expectWarning();
  f->bt_fecharOSClick();
  EXPECT_EQ(dialogos->count(), 1);
  EXPECT_EQ(dialogos->last().text, QStringLiteral("Cada parcela do cartão deve ser de no mínimo R$ 0,01: R$ 0,02 no "
                                                  "cartão cabe em no máximo 2 parcelas (foram informadas 3)."));
  EXPECT_TRUE(f->Editando);
  for (const char* vazia : {"PAGAMENTOSACARTAO", "PARCELASCARTAO", "RECEBIMENTO", "NOTA"})
    EXPECT_EQ(Conta(std::string("SELECT COUNT(*) FROM ") + vazia), 0) << vazia;
}

// A failure of any of the close's tables (receivable notes, card instalments, commission shares,
// loyalty points): the database as before, one warning, the window in edit; the close, run again
// once the cause is gone, stores it whole; a re-close leaves one receipt line and the points once.
TEST_F(UOrdemServico, FalhaEmCadaTabelaDoEncerramentoDeixaOBancoComoEstava) {
  UsaRelacionamentoCliente = UsaRelacionamentoClienteOS = true;
  Banco().execute("UPDATE CLIENTE SET RELACIONAMENTOATIVO = 'S', RELACIONAMENTOVALIDADE = '2027-12-31' WHERE CDCLIENTE = 10");
  Banco().execute("INSERT INTO PONTFORMA (CDPONTFORMA, CDPONTEVENTO, PONTUACAO, VALIDADE, DIASUTILPONT, HABILITADO, VALOR, "
                  "FORMAPAGAMENTO) VALUES (1, 6, 1, '2027-12-31', 30, 'S', 10, 'T')");
  // A rule with a value of 0 grants nothing.
  Banco().execute("INSERT INTO PONTFORMA (CDPONTFORMA, CDPONTEVENTO, PONTUACAO, VALIDADE, DIASUTILPONT, HABILITADO, VALOR, "
                  "FORMAPAGAMENTO) VALUES (2, 6, 5, '2027-12-31', 30, 'S', 0, 'N')");
  Banco().executeRaw("CREATE EXCEPTION E_TESTE_FALHA 'falha do teste'");
  TFrmOrdemServico* f = Abre();
  ASSERT_NE(f, nullptr);
  Cliente(f);
  LinhaProduto(f, 1, "1");
  LinhaServico(f, {1});
  Forma(f, 5);
  f->EDIT_NOTA->setText(QStringLiteral("50,00"));
  f->EDIT_NOTAExit();
  f->EDIT_PARCELAS->setText(QStringLiteral("3"));
  f->EDIT_PARCELASExit();
  EXPECT_EQ(f->Tb_PedidoVenda.FieldByName(QStringLiteral("VALOREMCARTAO")).AsDecimal(), Dec("60"));
  EXPECT_EQ(f->Tb_PagamentoCartao.FieldByName(QStringLiteral("VALORPARCELA")).AsDecimal(), Dec("20"));
  Saida(f);
  const char* tabelas[] = {"NOTA", "PARCELASCARTAO", "COMISSAOSERVICOEFETUADO", "PONTCLIENTE"};
  for (const char* t : tabelas) {
    Banco().executeRaw(std::string("CREATE TRIGGER TESTE_FALHA FOR ") + t +
                       " ACTIVE BEFORE INSERT AS BEGIN EXCEPTION E_TESTE_FALHA; END");
    dialogos->answer(DialogResult::Yes).expectWarning();
    f->bt_fecharOSClick();
    EXPECT_TRUE(dialogos->last().text.contains(QStringLiteral("falha do teste"))) << t;
    EXPECT_TRUE(f->Editando) << t;
    for (const char* vazia : {"ORDEMSERVICO", "ITENSORDEMSERVICO", "NOTA", "PAGAMENTOSACARTAO", "PARCELASCARTAO",
                              "SERVICOSEFETUADOS", "COMISSAOSERVICOEFETUADO", "PONTCLIENTE", "RECEBIMENTO"})
      EXPECT_EQ(Conta(std::string("SELECT COUNT(*) FROM ") + vazia), 0) << t << ": " << vazia;
    EXPECT_EQ(Soma("SELECT VALORAFATURAR FROM CLIENTE WHERE CDCLIENTE = 10"), Dec("0")) << t;
    EXPECT_EQ(f->Tb_PedidoVenda.FieldByName(QStringLiteral("EFETIVADO")).AsString(), QStringLiteral("N")) << t;
    EXPECT_EQ(f->Tb_PagamentoCartao.FieldByName(QStringLiteral("VALORPARCELA")).AsDecimal(), Dec("20")) << t;
    Banco().executeRaw("DROP TRIGGER TESTE_FALHA");
  }
  dialogos->answer(DialogResult::Yes).expectInformation();
  f->bt_fecharOSClick();
  EXPECT_EQ(dialogos->last().text, QStringLiteral("Pontuação gerada com sucesso!"));
  ASSERT_FALSE(f->Editando);
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM NOTA"), 2);
  EXPECT_EQ(Soma("SELECT SUM(VALOR) FROM NOTA"), Dec("50"));
  EXPECT_EQ(Soma("SELECT VALORAFATURAR FROM CLIENTE WHERE CDCLIENTE = 10"), Dec("50"));
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM PARCELASCARTAO WHERE VALOR = 20"), 3);
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM PARCELASCARTAO WHERE DTVENCIMENTO = '2027-03-14' AND PARCELANUM = 3"), 1);
  EXPECT_EQ(Soma("SELECT VALORTOTAL FROM RECEBIMENTO"), Dec("60"));
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM COMISSAOSERVICOEFETUADO WHERE VALOR = 100"), 1);
  EXPECT_EQ(Conta("SELECT PONTUACAO FROM PONTCLIENTE WHERE TIPODOCUMENTO = 'OS'"), 11);
  // Re-closed: the same rows once, the points not doubled.
  f->AlterarClick();
  ASSERT_TRUE(f->Editando);
  dialogos->answer(DialogResult::Yes).expectInformation();
  f->bt_fecharOSClick();
  ASSERT_FALSE(f->Editando);
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM PONTCLIENTE"), 1);
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM ITENSRECEBIMENTO"), 1);
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM PARCELASCARTAO"), 3);
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM NOTA"), 2);
  EXPECT_EQ(Soma("SELECT VALORAFATURAR FROM CLIENTE WHERE CDCLIENTE = 10"), Dec("50"));
  UsaRelacionamentoCliente = UsaRelacionamentoClienteOS = false;
}

TEST_F(UOrdemServico, LinhaDoEstoqueMedioGravaMasNaoEncerra) {
  Banco().execute("UPDATE PRODUTO SET ESTMEDIO = 4 WHERE CDPRODUTO = 1");
  TFrmOrdemServico* f = Abre();
  ASSERT_NE(f, nullptr);
  LinhaProduto(f, 1, "3", true);
  EXPECT_EQ(Banco().scalar("SELECT ESTMEDIO FROM PRODUTO WHERE CDPRODUTO = 1").asDecimal(), Dec("1"));
  EXPECT_EQ(Estoque(1), Dec("5"));
  Saida(f);
  dialogos->expectWarning();
  f->bt_fecharOSClick();
  EXPECT_EQ(dialogos->last().text, QStringLiteral("Existe(m) produto(s) abaixo do estoque médio!"));
  EXPECT_TRUE(f->Editando);
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM ORDEMSERVICO"), 0);
  f->GravarClick();
  EXPECT_FALSE(f->Editando);
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM ITENSORDEMSERVICO WHERE TIPOESTOQUE = 'M'"), 1);
}

// Two workstations altering one order: the second save meets the first one's change, says so,
// reads the order again and stores nothing of its own; saved again it goes through.
TEST_F(UOrdemServico, DuasEstacoesAlterandoAMesmaOrdem) {
  TFrmOrdemServico* a = Abre();
  ASSERT_NE(a, nullptr);
  LinhaServico(a, {});
  a->GravarClick();
  ASSERT_FALSE(a->Editando);
  plat::Connection outra = plat::Connection::attach(banco->options());
  auto* b = new TFrmOrdemServico(&outra);
  b->ModoAbertas();
  ASSERT_EQ(b->Tb_PedidoVenda.RecordCount(), 1);
  b->AlterarClick();
  a->AlterarClick();
  ASSERT_TRUE(a->Editando && b->Editando);
  b->EDIT_DESCONTO->setText(QStringLiteral("10,00"));
  b->EDIT_DESCONTOExit();
  b->GravarClick();
  ASSERT_FALSE(b->Editando);
  EXPECT_EQ(Soma("SELECT VALORCDESC FROM ORDEMSERVICO"), Dec("90"));
  a->EDIT_TERCEIROS->setText(QStringLiteral("5,00"));
  a->EDIT_TERCEIROSExit();
  dialogos->expectWarning();
  a->GravarClick();
  EXPECT_TRUE(dialogos->last().text.contains(QStringLiteral("alterado por outro usuário")));
  EXPECT_TRUE(a->Editando);
  EXPECT_EQ(Soma("SELECT VALORCDESC FROM ORDEMSERVICO"), Dec("90"));
  EXPECT_EQ(a->Tb_PedidoVenda.FieldByName(QStringLiteral("DESCONTO")).AsDecimal(), Dec("10"));
  b->Editando = false;
  delete b;
}

TEST_F(UOrdemServico, MenuAbreAsTresEntradasEAbertasIncluemAsDeOrcamento) {
  Banco().execute("INSERT INTO ORDEMSERVICO (CDORDEMSERVICO, EFETIVADO, DATA) VALUES (501, 'O', '2026-12-14')");
  Banco().execute("INSERT INTO ORDEMSERVICO (CDORDEMSERVICO, EFETIVADO, DATA) VALUES (502, 'S', '2026-12-10')");
  TFrmOrdemServico* f = Abre();
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->PageControl1->indexOf(f->TabSheet_OS), -1);
  f->CancelarClick();
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM ORDEMSERVICO"), 2);
  principal->Ordens_Servico_EncerradasClick();
  auto* d = Formulario<TFrmOrdemServico>(QStringLiteral("TFrmOrdemServico"));
  ASSERT_NE(d, f);
  EXPECT_EQ(d->lb_tit->text(), QStringLiteral("ORDENS DE SERVIÇO ENCERRADAS"));
  EXPECT_EQ(d->Cheques->text(), QStringLiteral("&Deletar"));
  EXPECT_EQ(d->Tb_PedidoVenda.RecordCount(), 1);
  principal->Cheques_da_Ordem_ServicoClick();
  auto* c = Formulario<TFrmOrdemServico>(QStringLiteral("TFrmOrdemServico"));
  EXPECT_EQ(c->lb_tit->text(), QStringLiteral("CHEQUES"));
  EXPECT_FALSE(c->Inserir->isEnabled());
  c->ModoAbertas();
  EXPECT_EQ(c->Tb_PedidoVenda.RecordCount(), 1);
  EXPECT_EQ(c->Tb_PedidoVenda.FieldByName(QStringLiteral("CDORDEMSERVICO")).AsInteger(), 501);
  for (auto* w : {f, d, c}) delete w;
}

TEST_F(UOrdemServico, PainelAbreAOrdemEncerradaSoComOSupervisor) {
  Banco().execute("INSERT INTO ORDEMSERVICO (CDORDEMSERVICO, EFETIVADO, DATA, CDRECEBIMENTO) VALUES (601, 'S', '2026-12-10', 601)");
  Configura("USABLOQ_SUPERSENHA", "S");
  PainelOSAberto = 601;
  principal->Ordem_de_ServicoClick();
  auto* f = Formulario<TFrmOrdemServico>(QStringLiteral("TFrmOrdemServico"));
  ASSERT_NE(f, nullptr);
  EXPECT_FALSE(f->Editando);  // the supervisor did not authorise
  delete f;
  Configura("USABLOQ_SUPERSENHA", "N");
  principal->Ordem_de_ServicoClick();
  f = Formulario<TFrmOrdemServico>(QStringLiteral("TFrmOrdemServico"));
  ASSERT_NE(f, nullptr);
  EXPECT_TRUE(f->Editando);
  EXPECT_TRUE(f->Reencerramento);
  PainelOSAberto = 0;
}

// A walk-in customer is stored by name alone; a registered one passes the checks (the low-limit
// warning with the balance); a suspended one refused by the supervisor is removed, nothing saved.
TEST_F(UOrdemServico, ClienteAvulsoECadastradoComAsChecagens) {
  Banco().execute("INSERT INTO NOTA (CDNOTA, CDCLIENTE, VALOR, FALTA, PAGO, DTNOTA) VALUES (1, 10, 960, 960, 'N', '2026-12-10')");
  TFrmOrdemServico* f = Abre();
  ASSERT_NE(f, nullptr);
  f->EDIT_CLIENTE->setText(QStringLiteral("JOSE AVULSO"));
  f->EDIT_CLIENTEExit();
  EXPECT_EQ(f->ClienteAtual, 0);
  LinhaServico(f, {});
  f->GravarClick();
  ASSERT_FALSE(f->Editando);
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM ORDEMSERVICO WHERE NOMECLIENTE = 'JOSE AVULSO' AND CDCLIENTE IS NULL"), 1);
  f->AlterarClick();
  ASSERT_TRUE(f->Editando);
  Dirige = [](QWidget* w) {
    if (auto* p = qobject_cast<TFrmImportarCliente*>(w)) p->OkClick();
  };
  f->EDIT_CLIENTE->setText(QStringLiteral("MARIA"));
  dialogos->expectWarning();
  f->EscolheCliente();
  EXPECT_EQ(dialogos->last().text, QStringLiteral("Limite de crédito muito baixo. Saldo: R$ 40,00"));
  EXPECT_EQ(f->ClienteAtual, 10);
  EXPECT_EQ(f->EDIT_CLIENTE->text(), QStringLiteral("MARIA CLIENTE"));
  // Suspended, the supervisor refuses: the customer goes, nothing reaches the database.
  Banco().execute("UPDATE CLIENTE SET SITUACAO = 'SUSPENSO' WHERE CDCLIENTE = 10");
  Configura("USABLOQ_SUPERSENHA", "S");
  f->SupervisorExigido = true;
  f->EDIT_CLIENTE->setText(QStringLiteral("MARIA"));
  f->EscolheCliente();
  EXPECT_EQ(f->ClienteAtual, 0);
  EXPECT_TRUE(f->EDIT_CLIENTE->text().isEmpty());
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM ORDEMSERVICO WHERE NOMECLIENTE = 'JOSE AVULSO' AND CDCLIENTE IS NULL"), 1);
  f->CancelarClick();
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM ORDEMSERVICO WHERE NOMECLIENTE = 'JOSE AVULSO'"), 1);
}

TEST_F(UOrdemServico, ChequesSaemQuandoAFormaPassaADinheiro) {
  Banco().execute("INSERT INTO FORMAPAG (CDFORMAPAG, NUMERO, DESCRICAO, TIPO) VALUES (6, 6, 'CHEQUE', 'X')");
  TFrmOrdemServico* f = Abre();
  ASSERT_NE(f, nullptr);
  LinhaServico(f, {});
  Forma(f, 6);
  f->GravarClick();
  ASSERT_FALSE(f->Editando);
  const int rec = f->Tb_PedidoVenda.FieldByName(QStringLiteral("CDRECEBIMENTO")).AsInteger();
  Banco().execute("INSERT INTO CHEQUE (CDCHEQUE, CDRECEBIMENTO, VALOR) VALUES (1, :R, 100)", {{"R", rec}});
  f->AlterarClick();
  Forma(f, 1);
  Saida(f);
  Encerra(f);
  ASSERT_FALSE(f->Editando);
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM CHEQUE"), 0);
  EXPECT_EQ(Soma("SELECT VALOR FROM DINHEIRO"), Dec("100"));
}

// A saved line of 4 raised to 6 and then deleted: 2 back at once, 4 back with its row at the save.
TEST_F(UOrdemServico, LinhaGravadaAumentadaEApagadaDevolveEmDuasVezes) {
  Banco().execute("UPDATE PRODUTO SET ESTOQUEPREVISTO = 10 WHERE CDPRODUTO = 1");
  TFrmOrdemServico* f = Abre();
  ASSERT_NE(f, nullptr);
  LinhaProduto(f, 1, "4");
  f->GravarClick();
  ASSERT_FALSE(f->Editando);
  EXPECT_EQ(Estoque(1), Dec("6"));
  f->AlterarClick();
  f->Tb_ItensPedidoVenda.First();
  f->DefineQuantidadeProduto(QStringLiteral("6"));
  EXPECT_EQ(Estoque(1), Dec("4"));
  f->ApagaItemProduto(false);
  EXPECT_EQ(Estoque(1), Dec("6"));
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM ITENSORDEMSERVICO"), 1);
  // The line's delete refused: its 4 units stay where they are and the list is kept for the retry.
  Banco().executeRaw("CREATE EXCEPTION E_TESTE_LINHA 'linha presa pelo teste'");
  Banco().executeRaw("CREATE TRIGGER TESTE_LINHA_BD FOR ITENSORDEMSERVICO ACTIVE BEFORE DELETE AS BEGIN EXCEPTION E_TESTE_LINHA; END");
  dialogos->expectWarning();
  f->GravarClick();
  EXPECT_TRUE(f->Editando);
  EXPECT_EQ(Estoque(1), Dec("6"));
  EXPECT_EQ(f->ItensApagados().size(), 1u);
  Banco().executeRaw("DROP TRIGGER TESTE_LINHA_BD");
  f->GravarClick();
  EXPECT_FALSE(f->Editando);
  EXPECT_EQ(Estoque(1), Dec("10"));
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM ITENSORDEMSERVICO"), 0);
}

// A saved line switched to another product, then to the average pool of a third: each switch gives
// the old product back; cancel leaves every product holding what the stored line holds.
TEST_F(UOrdemServico, TrocaDeProdutoEDeEstoqueECancelarRepoeTodos) {
  Produto(3, "CORREIA", "5");
  Banco().execute("UPDATE PRODUTO SET ESTMEDIO = 5 WHERE CDPRODUTO = 3");
  TFrmOrdemServico* f = Abre();
  ASSERT_NE(f, nullptr);
  LinhaProduto(f, 1, "2");
  f->GravarClick();
  ASSERT_FALSE(f->Editando);
  f->AlterarClick();
  f->Tb_ItensPedidoVenda.First();
  EscolhasProduto.push_back({2, "10", false});
  f->EscolheProdutoLinha();
  EXPECT_EQ(Estoque(1), Dec("5"));
  EXPECT_EQ(Estoque(2), Dec("1"));
  EscolhasProduto.push_back({3, "10", true});
  f->EscolheProdutoLinha();
  EXPECT_EQ(Estoque(2), Dec("3"));
  EXPECT_EQ(Banco().scalar("SELECT ESTMEDIO FROM PRODUTO WHERE CDPRODUTO = 3").asDecimal(), Dec("3"));
  f->CancelarClick();
  EXPECT_EQ(Estoque(1), Dec("3"));
  EXPECT_EQ(Estoque(2), Dec("3"));
  EXPECT_EQ(Estoque(3), Dec("5"));
  EXPECT_EQ(Banco().scalar("SELECT ESTMEDIO FROM PRODUTO WHERE CDPRODUTO = 3").asDecimal(), Dec("5"));
}

// A service that is not in the register, typed in its dialog, closed: service key 0 on the line and
// on its commission row.
TEST_F(UOrdemServico, ServicoNaoCadastradoGuardaChaveZero) {
  TFrmOrdemServico* f = Abre();
  ASSERT_NE(f, nullptr);
  Dirige = [f](QWidget* w) {
    auto* d = qobject_cast<TFrmServicoNaoCadastrado*>(w);
    if (!d) return;
    plat::ClientDataSet& l = f->tb_ServicosPedidoVenda;
    l.FieldByName(QStringLiteral("DESCRICAO")).SetAsString(QStringLiteral("SOLDA ESPECIAL"));
    l.FieldByName(QStringLiteral("CDTIPO")).SetAsInteger(1);
    l.FieldByName(QStringLiteral("VALORUNITARIO")).SetAsDecimal(Dec("40"));
    d->bt_OKClick();
  };
  f->bt_ServicoNaoCadClick();
  ASSERT_EQ(f->tb_ServicosPedidoVenda.RecordCount(), 1);
  f->AdicionaMecanico(1);
  Saida(f);
  Encerra(f);
  ASSERT_FALSE(f->Editando);
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM ITENSORDEMSERVICO WHERE CDSERVICO = 0 AND CADASTRADO = 'N' AND VALORCDESC = 40"), 1);
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM SERVICOSEFETUADOS WHERE CDSERVICO = 0 AND VALCOMISSAO = 40"), 1);
  EXPECT_EQ(Soma("SELECT VALOR FROM COMISSAOSERVICOEFETUADO"), Dec("40"));
}

// The cheques of a closed order from the list of cheques: the cheque dialog of the service order,
// working on this window.
TEST_F(UOrdemServico, ChequesDaListaAbremODialogoDaOrdem) {
  Banco().execute("INSERT INTO FORMAPAG (CDFORMAPAG, NUMERO, DESCRICAO, TIPO) VALUES (6, 6, 'CHEQUE', 'X')");
  Banco().execute("INSERT INTO ORDEMSERVICO (CDORDEMSERVICO, CDRECEBIMENTO, EFETIVADO, CDFORMAPAG, DATA) "
                  "VALUES (700, 700, 'S', 6, '2026-12-14')");
  Banco().execute("INSERT INTO CHEQUE (CDCHEQUE, CDRECEBIMENTO, VALOR) VALUES (1, 700, 50)");
  principal->Cheques_da_Ordem_ServicoClick();
  auto* f = Formulario<TFrmOrdemServico>(QStringLiteral("TFrmOrdemServico"));
  ASSERT_NE(f, nullptr);
  ASSERT_EQ(f->Tb_PedidoVenda.RecordCount(), 1);
  QString aberto;
  TFrmOrdemServico* alvo = nullptr;
  Dirige = [&](QWidget* w) {
    aberto = QString::fromLatin1(w->metaObject()->className());
    alvo = FrmOSAtual;
  };
  f->gridPedidoVendasDblClick();
  EXPECT_EQ(aberto, QStringLiteral("TFrmCadChequeOS"));
  EXPECT_EQ(alvo, f);
  EXPECT_EQ(f->Tb_Cheque.RecordCount(), 1);
  delete f;
  EXPECT_EQ(FrmOSAtual, nullptr);
}

TEST_F(UOrdemServico, BuscaPorNumeroNasEncerradas) {
  Banco().execute("INSERT INTO ORDEMSERVICO (CDORDEMSERVICO, EFETIVADO, DATA) VALUES (801, 'S', '2026-12-01')");
  Banco().execute("INSERT INTO ORDEMSERVICO (CDORDEMSERVICO, EFETIVADO, DATA) VALUES (802, 'N', '2026-12-14')");
  principal->Ordens_Servico_EncerradasClick();
  auto* f = Formulario<TFrmOrdemServico>(QStringLiteral("TFrmOrdemServico"));
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->Tb_PedidoVenda.RecordCount(), 0);  // closed before the last 7 days
  f->edit_numero->setText(QStringLiteral("801"));
  f->EDIT_NUMEROKeyPress();
  ASSERT_EQ(f->Tb_PedidoVenda.RecordCount(), 1);
  f->edit_numero->setText(QStringLiteral("802"));
  f->EDIT_NUMEROKeyPress();
  EXPECT_EQ(f->Tb_PedidoVenda.RecordCount(), 0);  // open: not in this list
  // An order altered from the list: going back to the list asks; No keeps the order in edit.
  f->edit_numero->setText(QStringLiteral("801"));
  f->EDIT_NUMEROKeyPress();
  f->gridPedidoVendasDblClick();
  f->AlterarClick();
  ASSERT_TRUE(f->Editando);
  dialogos->answer(DialogResult::No);
  EXPECT_FALSE(f->PageControl1->requestPage(f->PageControl1->indexOf(f->TabSheet_OS)));
  EXPECT_TRUE(f->Editando);
  dialogos->answer(DialogResult::Yes);
  EXPECT_TRUE(f->PageControl1->requestPage(f->PageControl1->indexOf(f->TabSheet_OS)));
  EXPECT_FALSE(f->Editando);
  f->edit_numero->setText(QStringLiteral("8A"));
  dialogos->expectWarning();
  f->EDIT_NUMEROKeyPress();
  EXPECT_EQ(dialogos->last().text, QStringLiteral("Deve ser digitado um número inteiro!"));
  delete f;
}

// ---- The plain rules ---------------------------------------------------------------------------

TEST(CalculoOS, DescontoGeralNoLimiteEPercentual) {
  TLimiteDesconto l;
  l.LIMITE_DESC_VALOR = Dec("5");
  l.LIMITE_DESC_PORCENT = Dec("10");
  EXPECT_TRUE(ValidaDescontoGeral(Dec("15"), Dec("100"), l).isEmpty());
  EXPECT_EQ(ValidaDescontoGeral(Dec("15.01"), Dec("100"), l), QStringLiteral("Desconto acima do permitido!"));
  l.Master = true;
  EXPECT_TRUE(ValidaDescontoGeral(Dec("15.01"), Dec("100"), l).isEmpty());
  EXPECT_EQ(ValidaDescontoGeral(Dec("100"), Dec("100"), l),
            QStringLiteral("O valor do desconto não pode ser maior ou igual ao valor total!"));
  EXPECT_EQ(ValidaDescontoGeral(Dec("-1"), Dec("100"), l), QStringLiteral("O valor do desconto não pode ser negativo!"));
  // No limit set: any discount below the total.
  EXPECT_TRUE(ValidaDescontoGeral(Dec("90"), Dec("100"), TLimiteDesconto{}).isEmpty());
  EXPECT_EQ(DescontoDoPercentual(Dec("99"), Dec("250")), Dec("247.50"));
}

TEST(CalculoOS, ParcelasDoCartaoEValoresDasFormas) {
  EXPECT_TRUE(ValidaParcelasCartao(Dec("66.66"), 3, Dec("200")));
  EXPECT_FALSE(ValidaParcelasCartao(Dec("66.67"), 3, Dec("200")));
  EXPECT_FALSE(ValidaParcelasCartao(Dec("66.00"), 3, Dec("200")));
  EXPECT_EQ(ConfereValoresPagamento(Dec("300"), Dec("100"), 0, 0, Dec("199.99")),
            QStringLiteral("O valor total das formas de pagamento é menor que o valor da ordem de serviço."));
  EXPECT_TRUE(ConfereValoresPagamento(Dec("300"), Dec("150"), 0, 0, Dec("200")).isEmpty());  // 50 change in cash
  EXPECT_EQ(ConfereValoresPagamento(Dec("300"), 0, 0, Dec("110"), Dec("200")),
            QStringLiteral("O valor total das formas de pagamento é maior que o valor da ordem de serviço."));
}

TEST(CalculoOS, NotasDeProdutosEServicosSomamOValorEmNota) {
  struct Caso {
    const char *V, *D, *VC, *VN, *T, *Gp, *Gs;
    bool P;
    const char *NotaP, *NotaS;
  } casos[] = {
      // Half in cash, half on account: products 60, services 40.
      {"100", "0", "100", "50", "0", "60", "40", false, "30", "20"},
      // A general discount of 10 all on the products note.
      {"100", "10", "90", "90", "0", "60", "40", true, "50", "40"},
      // Shares that do not divide: the services note takes the remainder.
      {"100", "0", "100", "33.33", "0", "33.33", "66.67", false, "11.11", "22.22"},
  };
  for (const Caso& c : casos) {
    TEntradaNotasOS e;
    e.VALORTOTAL = Dec(c.V);
    e.DESCONTO = Dec(c.D);
    e.VALORCDESC = Dec(c.VC);
    e.VALOREMNOTA = Dec(c.VN);
    e.VALORTERCEIROS = Dec(c.T);
    e.BrutoProdutos = Dec(c.Gp);
    e.BrutoServicos = Dec(c.Gs);
    e.TemProdutos = e.TemServicos = true;
    e.DescontoGeralNosProdutos = c.P;
    const TNotasOS n = CalculaNotasOS(e);
    EXPECT_EQ(n.Produtos.VALOR, Dec(c.NotaP)) << c.VN;
    EXPECT_EQ(n.Servicos.VALOR, Dec(c.NotaS)) << c.VN;
    EXPECT_EQ(n.Produtos.VALOR + n.Servicos.VALOR, Dec(c.VN));
  }
}

TEST(CalculoOS, LinhaDeProdutoComDescontoDaClasseEPrecoMinimo) {
  TProdutoPreco p;
  p.PRECOMINIMO = Dec("9");
  p.PRECOMINIMOHBL = QStringLiteral("S");
  p.DESCONTOCLIENTEHBL = QStringLiteral("S");
  TClienteDesconto c;
  c.ClienteAtual = 10;
  c.DESCONTOHBL = QStringLiteral("S");
  c.TXDESCONTO = Dec("5");
  TCalculoLinhaOS e;
  e.PermiteDescontoCliente = true;
  TLinhaProdutoOS l{QStringLiteral("FILTRO"), Dec("2"), Dec("10"), {}, {}, {}};
  EXPECT_TRUE(CalculaLinhaProduto(l, p, c, e).isEmpty());
  EXPECT_EQ(l.VALORTOTAL, Dec("20"));
  EXPECT_EQ(l.DESCONTO, Dec("1"));
  EXPECT_EQ(l.VALORCDESC, Dec("19"));
  // A class rate that takes the net price below the minimum: warned, no discount, the price kept.
  c.TXDESCONTO = Dec("20");
  l.DESCONTO = Decimal();
  EXPECT_EQ(CalculaLinhaProduto(l, p, c, e), QStringLiteral("Preço de venda do produto [FILTRO] abaixo do preço mínimo!"));
  EXPECT_EQ(l.VALORCDESC, Dec("20"));
  EXPECT_EQ(l.DESCONTO, Dec("0"));
  // In the price column a price below the minimum becomes the minimum.
  TLinhaProdutoOS baixo{QStringLiteral("FILTRO"), Dec("1"), Dec("8"), {}, {}, {}};
  e.ColunaPreco = true;
  c.TXDESCONTO = Decimal();
  CalculaLinhaProduto(baixo, p, c, e);
  EXPECT_EQ(baixo.VALORUNITARIO, Dec("9"));
  EXPECT_EQ(baixo.VALORCDESC, Dec("9"));
  // A master user on a product without a minimum price gives no line discount.
  p.PRECOMINIMOHBL = QStringLiteral("N");
  e.Master = true;
  TLinhaProdutoOS comDesconto{QStringLiteral("FILTRO"), Dec("1"), Dec("10"), {}, Dec("2"), {}};
  EXPECT_EQ(CalculaLinhaProduto(comDesconto, p, c, e), QStringLiteral("Este produto não aceita desconto!"));
  EXPECT_EQ(comDesconto.VALORCDESC, Dec("10"));
}

TEST(CalculoOS, MecanicosCabemEmCinquentaCaracteres) {
  const QString doze = QStringLiteral("MECANICO%1ABC");
  QStringList cinco;
  for (int i = 1; i <= 5; ++i) cinco << doze.arg(i);
  const QString t = TextoMecanicos(cinco);
  EXPECT_EQ(t.length(), 40);
  EXPECT_EQ(t, QStringLiteral("MECANICO1ABC, MECANICO2ABC, MECANICO3ABC"));
  EXPECT_EQ(NomeDoMecanico(QString(), QStringLiteral("PEDRO SOUZA")), QStringLiteral("PEDRO"));
  EXPECT_EQ(NomeDoMecanico(QStringLiteral("PEDRINHO"), QStringLiteral("PEDRO SOUZA")), QStringLiteral("PEDRINHO"));
}

// The mechanics dialog on the current service line: it offers only mechanics not yet on the line,
// adds and removes through the order's own rows, refuses removing from an empty line, and the
// order rebuilds the line's names when it closes.
TEST_F(UOrdemServico, FuncionariosDoServicoOferecemSoQuemNaoEstaNaLinha) {
  TFrmOrdemServico* f = Abre();
  ASSERT_NE(f, nullptr);
  LinhaServico(f, {});
  LinhaServico(f, {3});  // another line with ANINHA: she is still offered on the new one
  f->tb_ServicosPedidoVenda.First();
  auto oferecidos = [](TFrmFuncionariosServico* d) {
    QStringList l;
    for (int i = 0; i < d->EDIT_VENDEDOR->count(); ++i) l << d->EDIT_VENDEDOR->itemText(i);
    return l;
  };
  auto escolhe = [](TFrmFuncionariosServico* d, const QString& apelido) {
    const int i = d->EDIT_VENDEDOR->findText(apelido);
    ASSERT_GE(i, 0) << apelido.toStdString();
    d->EDIT_VENDEDOR->setCurrentIndex(i);
    emit d->EDIT_VENDEDOR->activated(i);
  };
  bool dirigido = false;
  Dirige = [&](QWidget* w) {
    auto* d = qobject_cast<TFrmFuncionariosServico*>(w);
    if (!d) return;
    dirigido = true;
    EXPECT_EQ(d->caption(), QStringLiteral("Funcionários do Serviço"));
    EXPECT_EQ(d->DescricaoServico->text(), QStringLiteral("TROCA DE OLEO"));
    EXPECT_EQ(FrmOSMecanicos, f);
    // Nothing on the line: removing is refused.
    dialogos->expectError();
    d->ApagarEsteFuncionarioClick();
    EXPECT_EQ(dialogos->last().text, QStringLiteral("Banco de dados vazio!"));
    EXPECT_EQ(oferecidos(d), (QStringList{QStringLiteral("ANINHA"), QStringLiteral("JOAO"), QString()}));
    // The list closed with nothing chosen adds nothing.
    d->EDIT_VENDEDOR->setCurrentIndex(-1);
    d->EDIT_VENDEDORCloseUp();
    EXPECT_EQ(f->tb_FuncionariosServico.RecordCount(), 0);
    escolhe(d, QStringLiteral("JOAO"));
    escolhe(d, QStringLiteral("ANINHA"));
    EXPECT_EQ(d->FiltroExclusao, QStringLiteral("(cdfunc <> 1 ) AND (cdfunc <> 3 )"));
    EXPECT_EQ(oferecidos(d), QStringList{QString()});
    EXPECT_EQ(f->tb_FuncionariosServico.RecordCount(), 2);
    EXPECT_EQ(f->tb_FuncionariosServico.FieldByName(QStringLiteral("apelidofunc")).AsString(), QStringLiteral("ANINHA"));
    // Removing the current one (ANINHA) offers her again; "No" keeps him.
    dialogos->answer(DialogResult::No);
    d->ApagarEsteFuncionarioClick();
    EXPECT_EQ(f->tb_FuncionariosServico.RecordCount(), 2);
    dialogos->answer(DialogResult::Yes);
    d->ApagarEsteFuncionarioClick();
    EXPECT_EQ(dialogos->last().text, QStringLiteral("Deseja apagar o funcionário selecionado?"));
    EXPECT_EQ(f->tb_FuncionariosServico.RecordCount(), 1);
    EXPECT_EQ(oferecidos(d), (QStringList{QStringLiteral("ANINHA"), QString()}));
    d->SairClick();
  };
  f->bt_Funcionarios->click();
  EXPECT_TRUE(dirigido);
  EXPECT_EQ(dialogos->pending(), 0);
  // The order keeps every line's mechanics and names this line's.
  EXPECT_EQ(f->tb_FuncionariosServico.RecordCount(), 2);
  EXPECT_EQ(f->tb_ServicosPedidoVenda.FieldByName(QStringLiteral("MECANICOS")).AsString(), QStringLiteral("JOAO"));
  Processa();
  EXPECT_EQ(FrmFuncionariosServico, nullptr);
  f->GravarClick();
  ASSERT_FALSE(f->Editando);
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM FUNC_ITENSORDEMSERVICO"), 2);
}


// The status bar lists only the keys valid now; Ctrl+Enter walks services, products, discount and
// names where it goes next; Esc in a grid steps one column left, then leaves the grid.
TEST_F(UOrdemServico, TeclasEDicasSeguemOEstadoEOFoco) {
  TFrmOrdemServico* f = Abre();
  ASSERT_NE(f, nullptr);
  auto dicas = [f] {
    QStringList l;
    for (int i = 0; i < f->StatusBar1->panelCount(); ++i) l << f->StatusBar1->panelText(i);
    return l;
  };
  f->EDIT_CLIENTE->setFocus();
  f->AtualizaEstado();
  EXPECT_EQ(dicas(), (QStringList{QStringLiteral("<F7> Gravar"), QStringLiteral("<F8> Cancelar"),
                                  QStringLiteral("<F9> Encerrar"), QStringLiteral("<F11> Serviço não Cad."),
                                  QStringLiteral("<Ctrl + Espaço> Cadastro de Cliente"),
                                  QStringLiteral("<Ctrl + Enter> Serviços")}));
  LinhaServico(f, {});
  LinhaProduto(f, 1, "1");
  f->AtualizaEstado();
  EXPECT_TRUE(dicas().contains(QStringLiteral("<Ctrl + Del> Apagar Item")));
  EXPECT_TRUE(dicas().contains(QStringLiteral("<Ctrl + Insert> Funcionários")));
  EXPECT_TRUE(Tecla(f, Qt::Key_Return, Qt::ControlModifier));
  EXPECT_EQ(f->focusWidget(), f->grid_RelacaoServ);
  EXPECT_EQ(dicas().last(), QStringLiteral("<Ctrl + Enter> Produtos"));
  Tecla(f, Qt::Key_Return, Qt::ControlModifier);
  EXPECT_EQ(f->focusWidget(), f->grid_RelacaoProd);
  EXPECT_EQ(dicas().last(), QStringLiteral("<Ctrl + Enter> Totais"));
  Tecla(f, Qt::Key_Return, Qt::ControlModifier);
  EXPECT_EQ(f->focusWidget(), f->EDIT_PORCENTAGEM);
  Tecla(f, Qt::Key_Return, Qt::ControlModifier);
  EXPECT_EQ(f->focusWidget(), f->grid_RelacaoServ);
  // Esc: one column left, at the first column the services grid gives way to the customer edit,
  // the products grid to the services grid.
  f->grid_RelacaoProd->setFocus();
  f->grid_RelacaoProd->setCurrentIndex(f->grid_RelacaoProd->model()->index(0, 2));
  EXPECT_TRUE(Tecla(f, Qt::Key_Escape));
  EXPECT_EQ(f->grid_RelacaoProd->currentIndex().column(), 1);
  Tecla(f, Qt::Key_Escape);
  Tecla(f, Qt::Key_Escape);
  EXPECT_EQ(f->focusWidget(), f->grid_RelacaoServ);
  f->grid_RelacaoServ->setCurrentIndex(f->grid_RelacaoServ->model()->index(0, 0));
  Tecla(f, Qt::Key_Escape);
  EXPECT_EQ(f->focusWidget(), f->EDIT_CLIENTE);
  // Browsing after the save: the browsing keys, printing for an order with lines.
  f->GravarClick();
  ASSERT_FALSE(f->Editando);
  EXPECT_EQ(dicas(), (QStringList{QStringLiteral("<F4> Inserir"), QStringLiteral("<F5> Alterar"),
                                  QStringLiteral("<F6> Deletar"), QStringLiteral("<F12> Imprimir")}));
}

// Ctrl+F10 lists the lines taken from the average stock; "Apagar este item" asks first and gives
// the line's stock back; the customer-changed mark goes with an accepted stock check.
TEST_F(UOrdemServico, EstoqueMedioNaListaEApagarEsteItemDoMenu) {
  Banco().execute("UPDATE PRODUTO SET ESTMEDIO = 4 WHERE CDPRODUTO = 2");
  TFrmOrdemServico* f = Abre();
  ASSERT_NE(f, nullptr);
  LinhaProduto(f, 1, "2");
  f->ClienteAlterado = true;
  LinhaProduto(f, 2, "1", true);
  EXPECT_FALSE(f->ClienteAlterado);
  QStringList listados;
  Dirige = [&](QWidget* w) {
    auto* d = qobject_cast<TFrmItensUtilizandoEstoqueMedio*>(w);
    if (!d) return;
    EXPECT_EQ(d->caption(), QStringLiteral("Itens Utilizando Estoque Médio na OS"));
    plat::ClientDataSet& t = d->Tb_ItensPedidoVenda;
    for (t.First(); !t.Eof(); t.Next())
      listados << t.FieldByName(QStringLiteral("NUMORIGINAL")).AsString() + QLatin1Char(' ') +
                      t.FieldByName(QStringLiteral("QUANTIDADE")).AsString();
    d->close();
  };
  f->grid_RelacaoProd->setFocus();
  EXPECT_TRUE(Tecla(f, Qt::Key_F10, Qt::ControlModifier));
  EXPECT_EQ(listados, QStringList{QStringLiteral("VELA 1")});
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM ITENSORDEMSERVICO"), 0);
  // The menu's delete on the first product line: "No" keeps it, "Yes" deletes it.
  f->Tb_ItensPedidoVenda.First();
  EXPECT_EQ(Estoque(1), Dec("3"));
  dialogos->answer(DialogResult::No);
  f->ApagarEsteItemClick();
  EXPECT_EQ(f->Tb_ItensPedidoVenda.RecordCount(), 2);
  dialogos->answer(DialogResult::Yes);
  EXPECT_TRUE(Tecla(f, Qt::Key_Delete, Qt::ControlModifier));
  EXPECT_EQ(dialogos->last().text, QStringLiteral("Deseja realmente deletar este produto?"));
  EXPECT_EQ(f->Tb_ItensPedidoVenda.RecordCount(), 1);
  EXPECT_EQ(Estoque(1), Dec("5"));
}

// "Cadastro de Cliente": the register narrowed to the chosen customer and altered, or a new one
// with the typed name; the history button waits for a registered customer. Closing the order
// brings the panel of open orders back when it was the opener.
TEST_F(UOrdemServico, CadastroDoClienteEPainelDeVolta) {
  TFrmOrdemServico* f = Abre();
  ASSERT_NE(f, nullptr);
  f->EDIT_CLIENTE->setText(QStringLiteral("JOSE NOVO"));
  f->EDIT_CLIENTEExit();
  EXPECT_FALSE(f->bt_HistoricoCliente->isEnabled());
  EXPECT_EQ(f->caption(), QStringLiteral("OS - JOSE NOVO"));
  f->bt_CadastrarClienteClick();
  QWidget* cad = Formulario(QStringLiteral("TFrmCadCliente"));
  ASSERT_NE(cad, nullptr);
  plat::ClientDataSet* c = DataSetPublicado(cad, QStringLiteral("Tb_Cliente"));
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->State(), plat::DataSetState::Insert);
  EXPECT_EQ(c->FieldByName(QStringLiteral("NOME")).AsString(), QStringLiteral("JOSE NOVO"));
  c->Cancel();
  ChamaMetodo(cad, "CancelarClick");
  Cliente(f);
  EXPECT_TRUE(f->bt_HistoricoCliente->isEnabled());
  f->EDIT_PLACA->setText(QStringLiteral("ABC1234"));
  EXPECT_EQ(f->caption(), QStringLiteral("OS - ABC1234 - MARIA CLIENTE"));
  f->bt_CadastrarClienteClick();
  ASSERT_EQ(Formulario(QStringLiteral("TFrmCadCliente")), cad);
  EXPECT_EQ(c->RecordCount(), 1);
  EXPECT_EQ(c->FieldByName(QStringLiteral("CDCLIENTE")).AsInteger(), 10);
  EXPECT_EQ(c->State(), plat::DataSetState::Edit);
  c->Cancel();
  ChamaMetodo(cad, "CancelarClick");
  delete cad;
  Processa();
  // The panel was the opener: it shows again when the order closes.
  f->CancelarClick();
  ASSERT_FALSE(f->Editando);
  PainelOSAtivo = true;
  f->close();
  Processa();
  EXPECT_NE(Formulario(QStringLiteral("TFrmPainelOS")), nullptr);
  if (QWidget* p = Formulario(QStringLiteral("TFrmPainelOS"))) p->close();
  Processa();
  PainelOSAtivo = false;
}

// The customer by CPF/CNPJ: the picker lists the customers whose document begins with the typed
// text; the chosen one fills the order; a suspended one is refused and cleared; the chosen
// document is shown at the end.
TEST_F(UOrdemServico, ClientePorCpfCnpjEscolhidoOuSuspensoRecusado) {
  Banco().execute("UPDATE CLIENTE SET CPF_CNPJ = '123.456.789-00' WHERE CDCLIENTE = 10");
  Banco().execute("INSERT INTO CLIENTE (CDCLIENTE, NOME, SITUACAO, CPF_CNPJ) VALUES (11, 'SUSPENSO DA SILVA', 'SUSPENSO', '999.111.222-33')");
  Banco().execute("INSERT INTO CLIENTE (CDCLIENTE, NOME, SITUACAO, CPF_CNPJ) VALUES (12, 'OUTRO', 'ATIVO', '123.999.000-11')");
  TFrmOrdemServico* f = Abre();
  ASSERT_NE(f, nullptr);
  QStringList listados;
  Dirige = [&](QWidget* w) {
    auto* d = qobject_cast<TFrmImportarCPF_CNPJ*>(w);
    if (!d) return;
    EXPECT_EQ(d->caption(), QStringLiteral("Escolha o Cliente"));
    listados.clear();
    plat::ClientDataSet& t = d->TB_CLIENTE;
    for (t.First(); !t.Eof(); t.Next()) listados << t.FieldByName(QStringLiteral("NOME")).AsString();
    t.First();
    d->GravarClick();
  };
  f->EDIT_CPF_CNPJ->setText(QStringLiteral("123."));
  dialogos->expectInformation();
  f->EscolheClientePorCPF();
  EXPECT_EQ(listados, (QStringList{QStringLiteral("MARIA CLIENTE"), QStringLiteral("OUTRO")}));
  EXPECT_EQ(f->ClienteAtual, 10);
  EXPECT_EQ(f->EDIT_CLIENTE->text(), QStringLiteral("MARIA CLIENTE"));
  EXPECT_EQ(f->Tb_PedidoVenda.FieldByName(QStringLiteral("CPF_CNPJ")).AsString(), QStringLiteral("123.456.789-00"));
  EXPECT_EQ(dialogos->last().text, QStringLiteral("123.456.789-00"));
  // A suspended customer.
  f->EDIT_CPF_CNPJ->setText(QStringLiteral("999"));
  dialogos->expectWarning().expectInformation();
  f->EscolheClientePorCPF();
  EXPECT_EQ(dialogos->shown().at(dialogos->count() - 2).text, QStringLiteral("Cliente suspenso! Procurar gerência."));
  EXPECT_EQ(f->ClienteAtual, 0);
  EXPECT_TRUE(f->EDIT_CLIENTE->text().isEmpty());
  EXPECT_TRUE(f->EDIT_CPF_CNPJ->text().isEmpty());
  EXPECT_TRUE(f->Tb_PedidoVenda.FieldByName(QStringLiteral("CDCLIENTE")).IsNull());
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM ORDEMSERVICO"), 0);
  EXPECT_EQ(dialogos->pending(), 0);
}

// The picker alone: Enter searches and moves to the list only when it found someone; a prefix
// that matches nobody gives no customer; the text never reaches the statement.
TEST_F(UOrdemServico, SeletorPorCpfCnpjPesquisaPeloPrefixo) {
  Banco().execute("UPDATE CLIENTE SET CPF_CNPJ = '123.456.789-00' WHERE CDCLIENTE = 10");
  const std::tuple<const char*, int, int> casos[] = {{"123", 1, 10}, {"5", 0, 0}, {"' OR 1=1 --", 0, 0}};
  for (auto [texto, linhas, escolhido] : casos) {
    auto* d = new TFrmImportarCPF_CNPJ(&Banco());
    d->show();
    EXPECT_EQ(CdClienteEscolhido, 0);
    d->EDIT_CLIENTE_IMPORTAR->setFocus();
    d->EDIT_CLIENTE_IMPORTAR->setText(QString::fromLatin1(texto));
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    EXPECT_TRUE(d->previewKey(&enter, d->EDIT_CLIENTE_IMPORTAR));
    EXPECT_EQ(d->TB_CLIENTE.RecordCount(), linhas) << texto;
    EXPECT_EQ(d->focusWidget() == d->Grid_RelacaoProd, linhas > 0) << texto;
    d->GravarClick();
    EXPECT_EQ(CdClienteEscolhido, escolhido) << texto;
    EXPECT_EQ(CpfCnpjClienteEscolhido, escolhido ? QStringLiteral("123.456.789-00") : QString()) << texto;
    Processa();
  }
}

// ---- Printing from the order window ------------------------------------------------------------------

namespace {

// Where the order window's printouts went: the layouts by caption, the text pages whole; each
// answers "printed" as told.
struct TImpressoesOS {
  std::vector<QString> Layouts;
  std::vector<QString> Textos;
  bool Imprime = true;
  TImpressoesOS() {
    DefineDestinoLayoutOS([this](const plat::LayoutDocument& d, const QString& Legenda) {
      QString texto;
      for (int p = 0; p < d.pageCount(); ++p)
        for (const auto& op : d.ops(p))
          if (const auto* t = std::get_if<plat::layout_op::Text>(&op)) texto += t->text + QLatin1Char('\n');
      Layouts.push_back(Legenda + QLatin1Char('\n') + texto);
      return Imprime;
    });
    DefineDestinoTextoOS([this](const plat::TextDocument& d, bool, const QString&) {
      Textos.push_back(d.plainText());
      return Imprime;
    });
  }
  ~TImpressoesOS() {
    DefineDestinoLayoutOS({});
    DefineDestinoTextoOS({});
  }
};

}  // namespace

TEST_F(UOrdemServico, ImpressaoMarcaJaImpressoSoQuandoImprimiu) {
  TImpressoesOS saida;
  TFrmOrdemServico* f = Abre();
  ASSERT_NE(f, nullptr);
  // An order without lines prints nothing.
  EXPECT_FALSE(f->ImprimeOS());
  EXPECT_TRUE(saida.Layouts.empty());
  Cliente(f);
  LinhaServico(f, {1});
  Forma(f, 1);
  f->GravarClick();
  ASSERT_FALSE(f->Editando);
  const int os = Numero(f);
  EXPECT_TRUE(f->ImprimirOS->isEnabled());
  auto jaImpresso = [&] {
    return Banco().scalar("SELECT JAIMPRESSO FROM ORDEMSERVICO WHERE CDORDEMSERVICO = :P", {{"P", os}}).asString();
  };
  const QString antes = jaImpresso();
  // The preview closed without printing: nothing changes.
  saida.Imprime = false;
  EXPECT_FALSE(f->ImprimeOS());
  ASSERT_EQ(saida.Layouts.size(), 1u);
  EXPECT_TRUE(saida.Layouts[0].startsWith(QStringLiteral("Impressão de Ordem de Serviço")));
  EXPECT_TRUE(saida.Layouts[0].contains(QStringLiteral("MARIA CLIENTE")));
  EXPECT_FALSE(saida.Layouts[0].contains(QStringLiteral("MECÂNICOS")));
  EXPECT_EQ(jaImpresso(), antes);
  EXPECT_NE(antes, QStringLiteral("S"));
  // Printed: marked and stored.
  saida.Imprime = true;
  f->ImprimirOSClick();
  EXPECT_EQ(jaImpresso(), QStringLiteral("S"));
  EXPECT_EQ(FrmOSChamador, f);
  // On the dot-matrix printer with the preview off by the switch.
  Configura("IMP_OS_MATRICIAL", "S");
  Chave("Visualiza_Impressao_Ordem_Servico", "N");
  Configura("CAMPOEXTRAOS1", "MOTORISTA");
  f->ImprimeOS();
  ASSERT_EQ(saida.Textos.size(), 1u);
  EXPECT_TRUE(saida.Textos[0].contains(QStringLiteral("CLIENTE: MARIA CLIENTE")));
  EXPECT_TRUE(saida.Textos[0].contains(QStringLiteral("MOTORISTA: ")));
  EXPECT_TRUE(saida.Textos[0].contains(QStringLiteral("TROCA DE OLEO")));
  // The mechanics' copy, on text and on the layout.
  f->ImprimirOrdemServicoMecanicosClick();
  ASSERT_EQ(saida.Textos.size(), 2u);
  EXPECT_TRUE(saida.Textos[1].contains(QStringLiteral(" MECANICO ")));
  EXPECT_TRUE(saida.Textos[1].contains(QStringLiteral("JOAO")));
  Configura("IMP_OS_MATRICIAL", "N");
  f->ImprimirOSMecanicos->trigger();
  ASSERT_EQ(saida.Layouts.size(), 3u);
  EXPECT_TRUE(saida.Layouts[2].contains(QStringLiteral("MECÂNICOS")));
  EXPECT_TRUE(saida.Layouts[2].contains(QStringLiteral("JOAO")));
  // With the general panel hidden, the alternative panel's layout.
  Banco().execute("DELETE FROM CONFIGUSA WHERE NOMECAMPO = 'Ordem_Servico_PnGeral'");
  Banco().execute("INSERT INTO CONFIGUSA (CDCONFIGUSA, NOMECAMPO, VER) VALUES (2, 'Ordem_Servico_PnGeral', 'N')");
  principal->tb_configusa.Close();
  principal->tb_configusa.Open();
  f->ImprimeOS();
  ASSERT_EQ(saida.Layouts.size(), 4u);
  EXPECT_TRUE(saida.Layouts[3].contains(QStringLiteral("APARELHO:")));
  EXPECT_TRUE(saida.Layouts[3].contains(QStringLiteral("TECNICO:")));
}

TEST_F(UOrdemServico, ReciboENumeroGravamAntesEEmRecusaNaoImprimem) {
  TImpressoesOS saida;
  Configura("RECIBOOSTITULO", "RECIBO DE ENTREGA");
  Configura("MENSG_RECBO_ENTRG_OS", "VOLTE SEMPRE");
  TFrmOrdemServico* f = Abre();
  ASSERT_NE(f, nullptr);
  LinhaServico(f, {});
  // On account without a registered customer: the save refuses, nothing is printed.
  Forma(f, 2);
  dialogos->expectWarning();
  f->Bt_ImpReciboEntregaClick();
  EXPECT_EQ(dialogos->last().text, QStringLiteral("Preencha os campos! (Cliente)"));
  EXPECT_TRUE(saida.Layouts.empty());
  dialogos->expectWarning();
  f->Bt_ImpNumOSClick();
  EXPECT_TRUE(saida.Layouts.empty());
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM ORDEMSERVICO"), 0);
  // Cash: saved, back in altering, then printed.
  Forma(f, 1);
  f->Bt_ImpReciboEntregaClick();
  EXPECT_TRUE(f->Editando);
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM ORDEMSERVICO"), 1);
  ASSERT_EQ(saida.Layouts.size(), 1u);
  EXPECT_TRUE(saida.Layouts[0].contains(QStringLiteral("RECIBO DE ENTREGA")));
  EXPECT_TRUE(saida.Layouts[0].contains(QStringLiteral("VOLTE SEMPRE")));
  f->Bt_ImpNumOSClick();
  ASSERT_EQ(saida.Layouts.size(), 2u);
  EXPECT_TRUE(saida.Layouts[1].contains(QStringLiteral("TROCA DE OLEO")));
  EXPECT_TRUE(saida.Layouts[1].contains(QStringLiteral("Nº OS:")));
}

TEST_F(UOrdemServico, DadosSeguradoraVaoComAProximaGravacao) {
  TImpressoesOS saida;
  TFrmOrdemServico* f = Abre();
  ASSERT_NE(f, nullptr);
  Cliente(f);
  LinhaServico(f, {});
  Forma(f, 1);
  f->GravarClick();
  f->AlterarClick();
  const int os = Numero(f);
  bool dirigido = false;
  Dirige = [&](QWidget* w) {
    auto* d = qobject_cast<TFrmOrdemServico_DadosSeguradora*>(w);
    if (!d) return;
    dirigido = true;
    EXPECT_EQ(d->caption(), QStringLiteral("OS - Dados Seguradora"));
    d->Edit_Segurado->setFocus();
    d->Edit_Segurado->setText(QStringLiteral("FULANO"));
    emit d->Edit_Segurado->textEdited(QStringLiteral("FULANO"));
    d->Edit_Segurado->clearFocus();
    // An empty driver takes the insured person's name when entered.
    d->Edit_CondutorEnter();
    EXPECT_EQ(d->Edit_Condutor->text(), QStringLiteral("FULANO"));
    d->Cb_Combustivel->setCurrentText(QStringLiteral("1/2"));
    d->Edit_HEntrada->setText(QStringLiteral("08:30"));
    emit d->Edit_HEntrada->textEdited(QStringLiteral("08:30"));
    d->Bt_ImprimirClick();
    d->Bt_OkClick();
  };
  f->Bt_DadosSegur->click();
  EXPECT_TRUE(dirigido);
  ASSERT_EQ(saida.Layouts.size(), 1u);
  EXPECT_TRUE(saida.Layouts[0].contains(QStringLiteral("FULANO")));
  // Not yet stored; stored by the save.
  EXPECT_TRUE(Banco().scalar("SELECT DSEG_CONDUTOR FROM ORDEMSERVICO WHERE CDORDEMSERVICO = :P", {{"P", os}}).isNull());
  f->GravarClick();
  EXPECT_EQ(Banco().scalar("SELECT DSEG_CONDUTOR FROM ORDEMSERVICO WHERE CDORDEMSERVICO = :P", {{"P", os}}).asString(),
            QStringLiteral("FULANO"));
  EXPECT_EQ(Banco().scalar("SELECT DSEG_COMBUSTIVEL FROM ORDEMSERVICO WHERE CDORDEMSERVICO = :P", {{"P", os}}).asString(),
            QStringLiteral("1/2"));
  EXPECT_EQ(Banco().scalar("SELECT DSEG_HENTRADA FROM ORDEMSERVICO WHERE CDORDEMSERVICO = :P", {{"P", os}}).asTime(),
            QTime(8, 30));
}
