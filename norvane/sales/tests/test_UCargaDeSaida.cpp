// The outgoing loads window driven offscreen on a real database: the period search with both days
// included, the delete of a load setting its orders' flags, a load typed through the window (the
// order dialog refusing an empty, a repeated and an unknown number; lines by code summed per
// order, scanner readings with "quantity*" in front, a barcode typed by hand going through the
// product dialog), the flags after removing an order and cancelling or saving, the refusals of a
// load without orders or lines, and the menu item opening it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDateEdit>
#include <QLineEdit>
#include <QTableWidget>
#include <QPointer>
#include <QTest>
#include <deque>
#include <functional>

#include "norvane/core/U_FabricaFormularios.h"
#include "norvane/core/U_Principal.h"
#include "norvane/sales/UCargaDeSaida.h"
#include "norvane/sales/UCargaDeSaidaEscolhePedido.h"
#include "norvane/sales/UCargaDeSaidaImportarProduto.h"
#include "norvane/sales/UCargaSaidaGravacao.h"
#include "platform/ui/DBLookupCombo.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Modal.h"
#include "JanelaComPrincipal.h"
#include "platform/ui/testing/ScriptedDialogs.h"

namespace {

struct UCargaDeSaidaTeste : teste_entregas::JanelaComPrincipal {
  void Carga(int Cd, const QDate& Data, int Pedido) {
    GravaCargaSaida(db.connection(), {Cd, Data, 1, 1, Cd, QString()}, {{0, Pedido, 10, plat::Decimal(1)}});
  }
};

TEST_F(UCargaDeSaidaTeste, PeriodoComOsDoisDiasEApagar) {
  db->execute("INSERT INTO PEDIDOVENDA (CDPEDIDOVENDA, DATA) VALUES (51, CURRENT_DATE)");
  const QDate hoje = QDate::currentDate();
  Carga(1, hoje.addDays(-5), 51);
  Carga(2, hoje.addDays(-3), 51);
  Carga(3, hoje.addDays(-1), 51);
  TFrmCargaDeSaida f(&db.connection());
  EXPECT_EQ(f.Tb_CargaSaida.RecordCount(), 0);
  f.Edit_DataInicial->setDate(hoje.addDays(-5));
  f.Edit_DataFinal->setDate(hoje.addDays(-3));
  f.PesquisarClick();
  EXPECT_EQ(f.Tb_CargaSaida.RecordCount(), 2);
  f.Edit_DataFinal->setDate(hoje);
  f.PesquisarClick();
  for (int i = 0; i < 3; ++i) {
    f.Tb_CargaSaida.First();
    dialogos.expect(plat::DialogKind::Confirmation, plat::DialogResult::Yes);
    f.DeletarClick();
    EXPECT_EQ(db->scalar("SELECT ESTA_EM_CARGA FROM PEDIDOVENDA").asString(),
              i < 2 ? QStringLiteral("S") : QStringLiteral("N"));
  }
  EXPECT_EQ(f.Tb_CargaSaida.RecordCount(), 0);
}

// A load typed in the window, with the dialogs answered in turn by the test.
struct UCargaDeSaidaJanela : UCargaDeSaidaTeste {
  std::deque<std::function<void(QWidget*)>> modais;
  plat::ModalHandler anterior;
  void SetUp() override {
    UCargaDeSaidaTeste::SetUp();
    db->execute("UPDATE CONFIGURACAO SET N_DIGITOS_CODIGO_LEITORA = 13, N_DIGITOS_CODIGO_LEITORA2 = 8");
    for (int f : {1, 2}) db->execute("INSERT INTO FUNCIONARIO (CDFUNC, NOME) VALUES (:F, 'FUNC')", {{"F", f}});
    for (int p : {51, 52})
      db->execute("INSERT INTO PEDIDOVENDA (CDPEDIDOVENDA, DATA, NOMECLIENTE) VALUES (:P, CURRENT_DATE, 'MARIA')", {{"P", p}});
    db->execute("INSERT INTO PRODUTO (CDPRODUTO, DESCRICAO, NUMORIGINAL) VALUES (10, 'PARAFUSO', '7890000000010')");
    db->execute("INSERT INTO PRODUTO (CDPRODUTO, DESCRICAO, NUMORIGINAL) VALUES (11, 'PORCA', '7890000000011')");
    anterior = plat::SetModalHandler([this](QWidget* w) {
      ASSERT_FALSE(modais.empty()) << "unexpected dialog " << w->metaObject()->className();
      auto m = std::move(modais.front());
      modais.pop_front();
      m(w);
    });
  }
  void TearDown() override {
    plat::SetModalHandler(anterior);
    EXPECT_TRUE(modais.empty());
    UCargaDeSaidaTeste::TearDown();
  }
  // The order dialog answered with these numbers typed in turn (each refusal scripted before).
  void Pedido(std::vector<QString> Numeros) {
    modais.push_back([Numeros](QWidget* w) {
      auto* d = qobject_cast<TFrmEscolhePedidoCargaDeSaida*>(w);
      ASSERT_TRUE(d);
      for (const QString& n : Numeros) {
        d->EDIT_Pedido->setText(n);
        d->EDIT_PedidoEnter();
      }
      if (d->isVisible()) d->close();
    });
  }
  void DadosGerais(TFrmCargaDeSaida& f, const char* NumCarga) {
    f.Lkp_Responsavel->setKeyValue(plat::Value(1));
    f.Lkp_Conferente->setKeyValue(plat::Value(2));
    f.Edit_NumCarga->setText(QString::fromLatin1(NumCarga));
  }
  void Linha(TFrmCargaDeSaida& f, const char* Codigo, const char* Quant) {
    f.Edit_Codigo->setText(QString::fromLatin1(Codigo));
    f.Edit_CodigoEnter();
    f.EDIT_QUANTIDADE->setText(QString::fromLatin1(Quant));
    f.Bt_ItensDoPedido_LancarClick();
  }
  QString Flag(int Pedido) {
    return db->scalar("SELECT ESTA_EM_CARGA FROM PEDIDOVENDA WHERE CDPEDIDOVENDA = :P", {{"P", Pedido}}).asString();
  }
};

TEST_F(UCargaDeSaidaJanela, CargaDigitadaNaJanela) {
  TFrmCargaDeSaida f(&db.connection());
  f.show();
  QApplication::setActiveWindow(&f);
  f.AdicionarClick();
  ASSERT_TRUE(f.Editando());
  EXPECT_EQ(f.Carga().CdCargaSaida, 1);
  // The general data are required.
  dialogos.expect(plat::DialogKind::Information, plat::DialogResult::Ok);
  f.GravarDadosGeraisClick();
  EXPECT_EQ(dialogos.last().text, QStringLiteral("Campos Obrigatorios não preenchidos "));
  DadosGerais(f, "77");
  for (int i = 0; i < 2; ++i) dialogos.expect(plat::DialogKind::Warning, plat::DialogResult::Ok);
  Pedido({QString(), QStringLiteral("999"), QStringLiteral("51")});
  f.GravarDadosGeraisClick();
  EXPECT_EQ(dialogos.shown()[1].text, QStringLiteral("O Campo Nº PEDIDO deve conter algum valor!"));
  EXPECT_EQ(dialogos.last().text, MensagemPedidoNaoEncontrado);
  ASSERT_EQ(f.Pedidos(), std::vector<int>({51}));
  EXPECT_EQ(f.SecaoAberta(), 2);
  EXPECT_TRUE(f.EntradaAtiva());
  Linha(f, "10", "2");
  Linha(f, "10", "3");
  ASSERT_EQ(f.Itens().size(), 1u);
  EXPECT_EQ(f.Itens()[0].Quant, plat::Decimal(5));
  // A scanner reading of scanner 1's length with "3*" in front launches 3 at once; "+2*" adds 2.
  f.EDIT_NUMORIGINAL->setFocus();
  QTest::keyClicks(f.EDIT_NUMORIGINAL, QStringLiteral("3*7890000000011"));
  ASSERT_EQ(f.Itens().size(), 2u);
  EXPECT_EQ(f.Itens()[1].CdProduto, 11);
  EXPECT_EQ(f.Itens()[1].Quant, plat::Decimal(3));
  EXPECT_TRUE(f.EDIT_NUMORIGINAL->hasFocus());
  EXPECT_TRUE(f.EDIT_NUMORIGINAL->text().isEmpty());
  QTest::keyClicks(f.EDIT_NUMORIGINAL, QStringLiteral("+2*7890000000011"));
  EXPECT_EQ(f.Itens()[1].Quant, plat::Decimal(5));
  // A barcode typed by hand and confirmed goes through the product dialog, even for one product.
  modais.push_back([](QWidget* w) {
    auto* d = qobject_cast<TFrmSaidaCargaImportarProduto*>(w);
    ASSERT_TRUE(d);
    ASSERT_EQ(d->Lista().size(), 1u);
    d->OKClick();
  });
  f.Edit_Descricao->setFocus();  // typed by hand: no scanner reading
  f.EDIT_NUMORIGINAL->setText(QStringLiteral("7890000000010"));
  f.EDIT_NUMORIGINALEnter();
  EXPECT_EQ(f.Edit_Codigo->text(), QStringLiteral("10"));
  // Two more orders: the same product on another order is a line of its own; the same order twice
  // is refused.
  dialogos.expect(plat::DialogKind::Warning, plat::DialogResult::Ok);
  Pedido({QStringLiteral("51"), QStringLiteral("52")});
  f.NovoPedidoClick();
  EXPECT_EQ(dialogos.last().text, QStringLiteral("Este pedido já se econtra nesta saída!"));
  Linha(f, "10", "1");
  EXPECT_EQ(f.Itens().size(), 3u);
  f.GravarClick();
  EXPECT_FALSE(f.Editando());
  EXPECT_EQ(conta("SELECT COUNT(*) FROM CARGASAIDA WHERE NUM_CARGA = 77 AND CDRESPONSAVEL = 1 AND CDCONFERENTE = 2"), 1);
  EXPECT_EQ(conta("SELECT SUM(QUANT) FROM ITENSCARGASAIDA WHERE CDPEDIDOVENDA = 51"), 10);
  EXPECT_EQ(conta("SELECT COUNT(*) FROM ITENSCARGASAIDA WHERE CDPEDIDOVENDA = 52"), 1);
  EXPECT_EQ(Flag(51), QStringLiteral("S"));
  EXPECT_EQ(Flag(52), QStringLiteral("S"));
  EXPECT_EQ(f.Tb_CargaSaida.RecordCount(), 1);

  // Removing an order changes only the window: cancelled, the order stays on the load.
  f.AlterarClick();
  ASSERT_EQ(f.Pedidos().size(), 2u);
  f.Grid_Pedidos->setCurrentCell(0, 0);
  f.RemoverPedidoClick();
  EXPECT_EQ(f.Pedidos(), std::vector<int>({52}));
  f.CancelarClick();
  EXPECT_EQ(Flag(51), QStringLiteral("S"));
  EXPECT_EQ(f.Pedidos().size(), 2u);
  // Removed and saved, it leaves the load and its flag goes back.
  f.AlterarClick();
  f.Grid_Pedidos->setCurrentCell(0, 0);
  f.RemoverPedidoClick();
  f.GravarClick();
  EXPECT_EQ(Flag(51), QStringLiteral("N"));
  EXPECT_EQ(Flag(52), QStringLiteral("S"));
  EXPECT_EQ(conta("SELECT COUNT(*) FROM ITENSCARGASAIDA"), 1);
}

TEST_F(UCargaDeSaidaJanela, RecusasDaGravacao) {
  TFrmCargaDeSaida f(&db.connection());
  f.AdicionarClick();
  dialogos.expect(plat::DialogKind::Information, plat::DialogResult::Ok);
  f.GravarClick();
  EXPECT_EQ(dialogos.last().text, QStringLiteral("Não é permitido gravar saída sem item do pedido e pedido cadastrado!"));
  DadosGerais(f, "5");
  Pedido({QStringLiteral("52")});
  f.GravarDadosGeraisClick();
  dialogos.expect(plat::DialogKind::Information, plat::DialogResult::Ok);
  f.GravarClick();
  EXPECT_EQ(dialogos.last().text, QStringLiteral("Não é permitido gravar saída sem Item do Pedido cadastrado!"));
  EXPECT_TRUE(f.Editando());
  EXPECT_EQ(conta("SELECT COUNT(*) FROM CARGASAIDA"), 0);
  // The last line removed: the order may go too.
  Linha(f, "11", "1");
  dialogos.expect(plat::DialogKind::Confirmation, plat::DialogResult::Yes);
  f.RemoverItemClick();
  EXPECT_TRUE(f.Pedidos().empty());
  dialogos.expect(plat::DialogKind::Confirmation, plat::DialogResult::Yes);
  f.close();
  EXPECT_EQ(conta("SELECT COUNT(*) FROM CARGASAIDA"), 0);
}

// F4 starts a load; Esc in the code field drops the line being typed and asks for a new order, then
// whether to save; F8 cancels; F5 alters the load listed; F12 closes after the question.
TEST_F(UCargaDeSaidaJanela, Teclas) {
  Carga(1, QDate::currentDate(), 51);
  auto* f = new TFrmCargaDeSaida(&db.connection());
  QPointer<TFrmCargaDeSaida> vivo(f);
  f->show();
  QApplication::setActiveWindow(f);
  auto tecla = [&](Qt::Key k) {
    QWidget* alvo = QApplication::focusWidget() ? QApplication::focusWidget() : f;
    QTest::keyClick(alvo, k);
  };
  f->Grid_Carga->setFocus();
  tecla(Qt::Key_F4);
  ASSERT_TRUE(f->Editando());
  DadosGerais(*f, "9");
  Pedido({QStringLiteral("52")});
  f->GravarDadosGeraisClick();
  ASSERT_TRUE(f->EntradaAtiva());
  f->Edit_Codigo->setFocus();
  f->Edit_Codigo->setText(QStringLiteral("10"));
  dialogos.expect(plat::DialogKind::Confirmation, plat::DialogResult::No);
  dialogos.expect(plat::DialogKind::Confirmation, plat::DialogResult::No);
  tecla(Qt::Key_Escape);
  EXPECT_EQ(dialogos.shown()[0].text, QStringLiteral("Deseja Lançar Novo Pedido?"));
  EXPECT_EQ(dialogos.last().text, QStringLiteral("Deseja Gravar Carga?"));
  EXPECT_FALSE(f->EntradaAtiva());
  EXPECT_TRUE(f->Pedidos().empty());  // the order had no line
  EXPECT_TRUE(f->Editando());
  f->Grid_Pedidos->setFocus();
  tecla(Qt::Key_F8);
  EXPECT_FALSE(f->Editando());
  f->Grid_Carga->setFocus();
  tecla(Qt::Key_F5);
  ASSERT_TRUE(f->Editando());
  EXPECT_EQ(f->Pedidos(), std::vector<int>({51}));
  dialogos.expect(plat::DialogKind::Confirmation, plat::DialogResult::No);
  f->Grid_Pedidos->setFocus();
  tecla(Qt::Key_F12);
  EXPECT_TRUE(dialogos.last().text.contains(QStringLiteral("Deseja realmente CANCELAR AS ALTERAÇÕES feitas ?")));
  ASSERT_TRUE(vivo);
  EXPECT_TRUE(f->isVisible());
  dialogos.expect(plat::DialogKind::Confirmation, plat::DialogResult::Yes);
  tecla(Qt::Key_F12);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_FALSE(vivo);
  EXPECT_EQ(conta("SELECT COUNT(*) FROM ITENSCARGASAIDA"), 1);
}

// The product dialog: a product is taken by its barcode, so one without a barcode found by its code
// cannot be taken there; a product found by the start of its description is taken from the grid.
TEST_F(UCargaDeSaidaJanela, DialogoDeProduto) {
  db->execute("INSERT INTO PRODUTO (CDPRODUTO, DESCRICAO) VALUES (12, 'ARRUELA')");
  {
    TFrmSaidaCargaImportarProduto d(db.connection(), TCampoBuscaProduto::Codigo, QStringLiteral("12"), false);
    ASSERT_EQ(d.Lista().size(), 1u);
    EXPECT_TRUE(d.EDIT_NUMORIGINAL_IMPORTAR->isHidden());
    d.setDefaultCloseAction(plat::CloseAction::Hide);
    d.OKClick();
    EXPECT_EQ(d.Resultado, TFrmSaidaCargaImportarProduto::TResultado::Nenhum);
    EXPECT_EQ(CdProdutoCarga, 0);
  }
  TFrmSaidaCargaImportarProduto d(db.connection(), TCampoBuscaProduto::Descricao, QStringLiteral("PAR"), false);
  ASSERT_EQ(d.Lista().size(), 1u);
  d.setDefaultCloseAction(plat::CloseAction::Hide);
  d.Grid_RelacaoProdDblClick();
  ASSERT_EQ(d.Resultado, TFrmSaidaCargaImportarProduto::TResultado::Escolhido);
  EXPECT_EQ(d.Escolhido->CdProduto, 10);
  EXPECT_EQ(CdProdutoCarga, 10);
}

TEST_F(UCargaDeSaidaTeste, OMenuAbreASaidaDeCarga) { MenuAbre("Movimentacao_SaidaDeCarga", "TFrmCargaDeSaida"); }

}  // namespace
