// The product sub-record dialogs over the master's datasets, on a real database: pairs kept in both
// directions and removed from both at once, the grid rows against the available stock, the one
// "PREÇO NF" line, the empty similar number, and the grid picked by the picker.
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include "norvane/core/tests/CadastroDeTeste.h"

#include "CatalogoDeTeste.h"
#include "norvane/core/U_FabricaFormularios.h"
#include "norvane/core/U_Globais.h"
#include "norvane/core/U_RotinasCadastro.h"
#include "norvane/customers_products/UCadProduto.h"
#include "norvane/customers_products/UInsereConjugado.h"
#include "norvane/customers_products/UInsereGradeProduto.h"
#include "norvane/customers_products/UInserePrecosProduto.h"
#include "norvane/customers_products/UInsereSimilaridade.h"
#include "norvane/customers_products/U_ContratoEscolheProduto.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Modal.h"
#include "platform/ui/testing/ModalScript.h"
#include "platform/ui/testing/ScriptedDialogs.h"

using plat::Decimal;
using plat::DialogKind;
using plat::DialogResult;
using plat::test::ModalScript;
using plat::test::ScriptedDialogs;

namespace {

struct SubRegistros : TTesteDeCadastro<TFrmCadProduto> {
  void SetUp() override {
    InsereCatalogoDeTeste(db.connection());
    IniciaPrincipal();
    semCaixas = std::make_unique<ScriptedDialogs>();
    f = new TFrmCadProduto(&db.connection());
    DefineFormulario("TFrmCadProduto", f);
    f->EDIT_BUSCANome->setText("%");
    f->EDIT_BUSCANomeKeyPress();
    plat::Connection* c = &db.connection();
    RegistraFormulario("TFrmInsereGradeProduto", [c] { return new TFrmInsereGradeProduto(c); });
  }
  void TearDown() override {
    RegistraFormulario("TFrmInsereGradeProduto", [] { return new TFrmInsereGradeProduto(); });
    DefineFormulario("TFrmCadProduto", nullptr);
    if (f) {
      f->Tb_Produto.Cancel();
      f->Tb_Produto.CancelUpdates();
    }
    TTesteDeCadastro::TearDown();
    semCaixas.reset();
  }
  void altera(int Produto) {
    ASSERT_TRUE(f->Tb_Produto.Locate("CDPRODUTO", Produto));
    f->AlterarClick();
  }
  QStringList pares() {
    QStringList out;
    for (const auto& r : db->query("SELECT CDPRODUTO, CDPRODUTOCONJUGADO FROM CONJUGADO ORDER BY CDPRODUTO"))
      out << QStringLiteral("%1-%2").arg(r["CDPRODUTO"].asInt()).arg(r["CDPRODUTOCONJUGADO"].asInt());
    return out;
  }
  std::unique_ptr<ScriptedDialogs> semCaixas;
};

// Pairing 10 with 11 and saving 10 leaves (10, 11) and (11, 10); removing the pair in the dialog
// deletes both at once although the product is then not saved.
TEST_F(SubRegistros, ParesNosDoisSentidosERemocaoImediata) {
  altera(10);
  {
    ModalScript modais;
    modais.then<TFrmInsereConjugado>([](TFrmInsereConjugado* d) {
      EXPECT_EQ(d->caption(), "Cadastro  de  Pares dos Produtos");
      d->Lista.Append();
      d->Lista.FieldByName("CDPRODUTOCONJUGADO").SetAsInteger(11);
      d->Bt_cancelarClick();
    });
    f->Bt_ProdConjugadoClick();
  }
  f->GravarClick();
  ASSERT_FALSE(f->Editando());
  EXPECT_EQ(pares(), QStringList({"10-11", "11-10"}));

  altera(10);
  ASSERT_EQ(f->Tb_conjugado.RecordCount(), 1);
  {
    ModalScript modais;
    ScriptedDialogs caixas;
    caixas.expect(DialogKind::Warning, DialogResult::Yes);
    modais.then<TFrmInsereConjugado>([](TFrmInsereConjugado* d) {
      d->Bt_RemoverClick();
      d->Bt_cancelarClick();
    });
    f->Bt_ProdConjugadoClick();
    EXPECT_EQ(caixas.last().text,
              " Deseja Realmente Apagar este lançamento?\r Esta Ação Apagara tambem o conjugado deste Produto!");
  }
  EXPECT_TRUE(pares().isEmpty());
  f->CancelarClick();
  EXPECT_TRUE(pares().isEmpty());
}

// F4 or Space in the pairs dialog adds a pair whose partner is the product chosen in the picker
// (shown with its number and description); a picker left without a choice leaves no row; F6 removes.
TEST_F(SubRegistros, ParEscolhidoNoSeletorDeProdutos) {
  RegistraFormulario("TFrmEscolheProduto", [] { return new plat::Form; });
  altera(10);
  {
    ModalScript modais;
    modais
        .then<TFrmInsereConjugado>([](TFrmInsereConjugado* d) {
          EXPECT_EQ(d->GRID->toolTip(), "Pressione a Tecla Espaço Para Inserir Produto");
          PressionaTecla(d->GRID, Qt::Key_F4);
          ASSERT_EQ(d->Lista.FieldByName("CDPRODUTOCONJUGADO").AsInteger(), 11);
          PressionaTecla(d->GRID, Qt::Key_Space);  // the picker closed without a choice
          d->Bt_cancelarClick();
        })
        .then([](QWidget*) { CdProdutoEscolhido = 11; })
        .then([](QWidget*) {});
    f->Bt_ProdConjugadoClick();
    EXPECT_EQ(modais.pending(), 0);
  }
  ASSERT_EQ(f->Tb_conjugado.RecordCount(), 1);
  EXPECT_EQ(f->Tb_conjugado.FieldByName("descricao").AsString(), "CORREIA DENTADA");
  EXPECT_EQ(f->Tb_conjugado.FieldByName("noriginal").AsString(), "C-200");
  f->GravarClick();
  ASSERT_FALSE(f->Editando());
  EXPECT_EQ(pares(), QStringList({"10-11", "11-10"}));
  altera(10);
  {
    ModalScript modais;
    ScriptedDialogs caixas;
    caixas.expect(DialogKind::Warning, DialogResult::Yes);
    modais.then<TFrmInsereConjugado>([](TFrmInsereConjugado* d) {
      PressionaTecla(d->GRID, Qt::Key_F6);
      d->Bt_cancelarClick();
    });
    f->Bt_ProdConjugadoClick();
  }
  EXPECT_TRUE(pares().isEmpty());
  RemoveRegistroFormulario("TFrmEscolheProduto");
}

TEST_F(SubRegistros, ParComProdutoInexistenteSaiDaLista) {
  altera(10);
  ScriptedDialogs caixas;
  caixas.expectWarning();
  f->Tb_conjugado.Append();
  f->Tb_conjugado.FieldByName("CDPRODUTOCONJUGADO").SetAsInteger(999);
  f->Tb_conjugado.Post();
  EXPECT_EQ(caixas.last().text, "O codigo do produto conjugado não existe! ");
  EXPECT_EQ(f->Tb_conjugado.RecordCount(), 0);
}

TEST_F(SubRegistros, DialogoSemDescricaoNaoAbre) {
  f->AdicionarClick();
  ScriptedDialogs caixas;
  caixas.expectInformation();
  f->Bt_PrecoProdutoClick();  // no modal form comes
  EXPECT_EQ(caixas.last().text, "Digite o descriçãoe do produto antes de entrar com os preços do produto!");
}

TEST_F(SubRegistros, DoisPrecosNFMantemODialogoAberto) {
  altera(10);
  ModalScript modais;
  ScriptedDialogs caixas;
  caixas.expectInformation();
  modais.then<TFrmInserePrecosProduto>([](TFrmInserePrecosProduto* d) {
    for (const char* nome : {"VAREJO", "ATACADO"}) {
      d->Lista.Append();
      d->Lista.FieldByName("DESCRICAOP").SetAsString(nome);
      d->Lista.FieldByName("VALOR").SetAsDecimal(Decimal(5));
      d->Lista.FieldByName("PRECON").SetAsString("S");
      d->Lista.Post();
    }
    d->Bt_cancelarClick();
    EXPECT_TRUE(d->isVisible());  // stays open
    d->Lista.Edit();
    d->Lista.FieldByName("PRECON").SetAsString("N");
    d->Bt_cancelarClick();
  });
  f->Bt_PrecoProdutoClick();
  EXPECT_EQ(modais.pending(), 0);
  EXPECT_EQ(caixas.count(), 1);
  EXPECT_EQ(caixas.last().text, "Mais de Um Preço de \"NF\" esta sendo atribuido a esse produto!\rApenas um Preço pode ser "
                                "marcado como \"Preço NF\"");
  f->GravarClick();
  EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM PRECO_PRODUTO WHERE CDPRODUTO = 10 AND PRECON = 'S'").asInt(), 1);
}

TEST_F(SubRegistros, NumeroSimilarVazioSomeAoFechar) {
  altera(11);
  ModalScript modais;
  modais.then<TFrmInsereSimilaridade>([](TFrmInsereSimilaridade* d) {
    d->Lista.Append();
    d->Bt_cancelarClick();
  });
  f->Bt_InsereSimilaridadeClick();
  EXPECT_EQ(f->Tb_Similaridade.RecordCount(), 0);
}

// Enter in the grid of similar numbers and of price lines starts a new row only when the current
// one has its number or description; the focus stays in the grid.
TEST_F(SubRegistros, EnterNaGradeComecaOutraLinhaSoComALinhaPreenchida) {
  altera(11);
  {
    ModalScript modais;
    modais.then<TFrmInsereSimilaridade>([](TFrmInsereSimilaridade* d) {
      d->GRID->setFocus();
      d->Lista.Append();
      PressionaTecla(d->GRID, Qt::Key_Return);  // no number yet: nothing
      EXPECT_EQ(d->Lista.RecordCount(), 0);
      d->Lista.FieldByName("NUMORIGINAL").SetAsString("SIM-77");
      PressionaTecla(d->GRID, Qt::Key_Return);
      EXPECT_EQ(d->Lista.RecordCount(), 1);
      EXPECT_TRUE(EstaEditando(d->Lista));
      EXPECT_TRUE(d->Lista.FieldByName("NUMORIGINAL").AsString().isEmpty());
      EXPECT_EQ(d->focusWidget(), d->GRID);
      d->Bt_cancelarClick();
    });
    f->Bt_InsereSimilaridadeClick();
  }
  EXPECT_EQ(f->Tb_Similaridade.RecordCount(), 1);  // the empty row went on leaving
  {
    ModalScript modais;
    modais.then<TFrmInserePrecosProduto>([](TFrmInserePrecosProduto* d) {
      d->GRID->setFocus();
      d->Lista.Append();
      d->Lista.FieldByName("DESCRICAOP").SetAsString("ATACADO");
      d->Lista.FieldByName("VALOR").SetAsDecimal(Decimal(9));
      PressionaTecla(d->GRID, Qt::Key_Return);
      EXPECT_EQ(d->Lista.RecordCount(), 1);
      EXPECT_TRUE(EstaEditando(d->Lista));
      d->Lista.Cancel();
      d->Bt_cancelarClick();
    });
    f->Bt_PrecoProdutoClick();
  }
  f->GravarClick();
  ASSERT_FALSE(f->Editando());
  EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM SIMILARIDADE WHERE CDPRODUTO = 11 AND NUMORIGINAL = 'SIM-77'").asInt(), 1);
  EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM PRECO_PRODUTO WHERE CDPRODUTO = 11 AND DESCRICAOP = 'ATACADO'").asInt(), 1);
}

// Rows 2 + 3 on a product with 5 available: the dialog closes at once; with 6 the question comes,
// and Yes saves the product with its grid switched off.
TEST_F(SubRegistros, GradeContraOEstoqueDisponivel) {
  for (const int estoque : {5, 6}) {
    db->execute("UPDATE PRODUTO SET ESTOQUEPREVISTO = :E, HABILITAGRADE = 'S' WHERE CDPRODUTO = 10", {{"E", estoque}});
    db->execute("DELETE FROM PRODUTOGRADE WHERE CDPRODUTO = 10");
    db->execute("INSERT INTO PRODUTOGRADE (CDGRADE, CDPRODUTO, NUMORIGINAL, TIPO, QUANTIDADE) VALUES (20, 10, 'G-P', 'P', 2)");
    db->execute("INSERT INTO PRODUTOGRADE (CDGRADE, CDPRODUTO, NUMORIGINAL, TIPO, QUANTIDADE) VALUES (21, 10, 'G-M', 'M', 3)");
    f->EDIT_BUSCANomeKeyPress();
    altera(10);
    ModalScript modais;
    ScriptedDialogs caixas;
    if (estoque == 6) caixas.expect(DialogKind::Information, DialogResult::No).expect(DialogKind::Information, DialogResult::Yes);
    modais.then<TFrmInsereGradeProduto>([&](TFrmInsereGradeProduto* d) {
      EXPECT_EQ(d->Grade->RecordCount(), 2);
      d->Bt_cancelarClick();
      if (estoque == 6) {
        EXPECT_TRUE(d->isVisible());  // No: stays
        d->Bt_cancelarClick();
      }
    });
    f->Bt_GradeProdutoClick();
    EXPECT_EQ(modais.pending(), 0);
    if (estoque == 6) {
      EXPECT_EQ(caixas.last().text, "A Quantidade de itens na Grade deve ser igual ao Estoque do Produto!\r\rDeseja sair e "
                                    "desabilitar a Grade deste produto?");
    }
    f->GravarClick();
    ASSERT_FALSE(f->Editando());
    EXPECT_EQ(db->scalar("SELECT HABILITAGRADE FROM PRODUTO WHERE CDPRODUTO = 10").asString(), estoque == 5 ? "S" : "N");
  }
}

// A row typed into the grid of each dialog: the key typed on a cell opens its edit, the text goes
// in capitals; Enter in the similar numbers and price lines starts the next row, in the size/colour
// grid it closes the dialog (the rows adding up to the available stock).
void digitaNaGrade(QWidget* Grade, const char* Texto) {
  QTest::keyClick(Grade, Texto[0]);
  QTest::keyClicks(QApplication::focusWidget(), Texto + 1);
}
void ativaDialogo(QWidget* Dialogo, plat::DataGrid* Grade) {
  Dialogo->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(Dialogo));
  Grade->setFocus();
}

TEST_F(SubRegistros, LinhaDigitadaNaGradeDeCadaDialogo) {
  UsuarioMaster = QStringLiteral("N");
  db->execute("UPDATE PRODUTO SET ESTOQUEPREVISTO = 0, HABILITAGRADE = 'S' WHERE CDPRODUTO = 11");
  db->execute("DELETE FROM PRODUTOGRADE WHERE CDPRODUTO = 11");
  f->EDIT_BUSCANomeKeyPress();
  altera(11);
  {
    ModalScript modais;
    modais.then<TFrmInsereSimilaridade>([](TFrmInsereSimilaridade* d) {
      ativaDialogo(d, d->GRID);
      digitaNaGrade(d->GRID, "sim-88");  // an empty list: its first row starts
      ASSERT_TRUE(d->GRID->isEditingCell());
      EXPECT_EQ(d->Lista.FieldByName("NUMORIGINAL").AsString(), "SIM-88");
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
      EXPECT_FALSE(d->GRID->isEditingCell());
      EXPECT_EQ(d->Lista.RecordCount(), 1);
      EXPECT_TRUE(EstaEditando(d->Lista));  // the next row begun
      EXPECT_EQ(d->focusWidget(), d->GRID);
      d->Bt_cancelarClick();
    });
    f->Bt_InsereSimilaridadeClick();
    EXPECT_EQ(modais.pending(), 0);
  }
  {
    ModalScript modais;
    modais.then<TFrmInserePrecosProduto>([](TFrmInserePrecosProduto* d) {
      ativaDialogo(d, d->GRID);
      digitaNaGrade(d->GRID, "balcao");
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);  // on to the price
      EXPECT_EQ(d->GRID->currentIndex().column(), 1);
      digitaNaGrade(d->GRID, "12,50");
      EXPECT_EQ(d->Lista.FieldByName("DESCRICAOP").AsString(), "BALCAO");
      EXPECT_EQ(d->Lista.FieldByName("VALOR").AsDecimal(), Decimal::fromString("12.50"));
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
      EXPECT_EQ(d->Lista.RecordCount(), 1);
      EXPECT_EQ(d->GRID->currentIndex().column(), 0);
      // The invoice-price box takes no typing.
      d->GRID->setCurrentIndex(d->GRID->model()->index(d->Lista.DisplayCurrentRow(), 2));
      d->GRID->openCellEditor();
      EXPECT_FALSE(d->GRID->isEditingCell());
      d->Lista.Cancel();
      d->Bt_cancelarClick();
    });
    f->Bt_PrecoProdutoClick();
    EXPECT_EQ(modais.pending(), 0);
  }
  {
    ModalScript modais;
    modais.then<TFrmInsereGradeProduto>([](TFrmInsereGradeProduto* d) {
      ativaDialogo(d, d->GRID);
      digitaNaGrade(d->GRID, "g-88");
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
      digitaNaGrade(d->GRID, "verde");
      EXPECT_EQ(d->Grade->FieldByName("NUMORIGINAL").AsString(), "G-88");
      EXPECT_EQ(d->Grade->FieldByName("TIPO").AsString(), "VERDE");
      // The stock of a row is not typed by a user who is not a master.
      d->GRID->setCurrentIndex(d->GRID->model()->index(d->Grade->DisplayCurrentRow(), 2));
      d->GRID->openCellEditor();
      EXPECT_FALSE(d->GRID->isEditingCell());
      d->GRID->setCurrentIndex(d->GRID->model()->index(d->Grade->DisplayCurrentRow(), 1));
      digitaNaGrade(d->GRID, "v");
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);  // the rows add up: closes
    });
    f->Bt_GradeProdutoClick();
    EXPECT_EQ(modais.pending(), 0);
  }
  f->GravarClick();
  ASSERT_FALSE(f->Editando());
  EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM SIMILARIDADE WHERE CDPRODUTO = 11 AND NUMORIGINAL = 'SIM-88'").asInt(), 1);
  EXPECT_EQ(db->scalar("SELECT VALOR FROM PRECO_PRODUTO WHERE CDPRODUTO = 11 AND DESCRICAOP = 'BALCAO'").asDecimal(), Decimal::fromString("12.50"));
  EXPECT_EQ(db->scalar("SELECT TIPO FROM PRODUTOGRADE WHERE CDPRODUTO = 11 AND NUMORIGINAL = 'G-88'").asString(), "V");
}

TEST_F(SubRegistros, GradeEscolhidaPeloSeletor) {
  TFrmInsereGradeProduto* d = new TFrmInsereGradeProduto(&db.connection());
  EXPECT_EQ(CdGradeEscolhida, 0);
  d->CdProdutoGrade = 11;
  GradePelaVendaRapida = true;
  ModalScript modais;
  modais.then<TFrmInsereGradeProduto>([](TFrmInsereGradeProduto* g) {
    EXPECT_EQ(g->caption(), "Escolha de Produto");
    EXPECT_FALSE(g->Bt_Remover->isVisible());
    ASSERT_EQ(g->Grade->RecordCount(), 1);
    g->Bt_SalvarClick();
  });
  plat::ShowModal(d);
  EXPECT_EQ(CdGradeEscolhida, 1);
  EXPECT_EQ(GradeProdutoEscolhido, "AZUL");
  EXPECT_EQ(NumOriginalGradeEscolhida, "XG-77");
  EXPECT_FALSE(GradePelaVendaRapida);
}

}  // namespace
