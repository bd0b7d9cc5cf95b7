// The stock count window driven offscreen over a real database: a master user creates a count
// through the new-count dialog (and replaces the count of the same date), reviews it through the
// lists, corrects it, adds new products, disables and deletes; a user who is not master types the
// counts by original number (with the chooser when a number matches several lines) and meets the
// checks of the entry; the export is written and read back.
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProcess>
#include <QProgressBar>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include "InventarioDeTeste.h"
#include "norvane/core/UExportaExcel.h"
#include "norvane/core/U_FabricaFormularios.h"
#include "norvane/core/U_Globais.h"
#include "norvane/core/U_RotinasCadastro.h"
#include "norvane/core/tests/CadastroDeTeste.h"
#include "norvane/customers_products/UDataNovoInventario.h"
#include "norvane/customers_products/UImportarProduto.h"
#include "norvane/customers_products/UInventario.h"
#include "norvane/customers_products/U_Inventario.h"
#include "platform/data/DataSetError.h"
#include "platform/data/Field.h"
#include "platform/sys/Clock.h"
#include "platform/ui/DBDateEdit.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/testing/ModalScript.h"
#include "platform/ui/testing/ScriptedDialogs.h"

using plat::DialogKind;
using plat::DialogResult;
using plat::test::ModalScript;
using plat::test::ScriptedDialogs;

namespace {

struct InventarioJanela : TTesteDeCadastro<TFrmInventario> {
  void SetUp() override {
    plat::Clock::set(QDate(2026, 3, 20), QTime(9, 30));
    InsereInventarioDeTeste(*db);
    UsuarioMaster = QStringLiteral("S");
    CdUsuarioLogado = 2;
    IniciaPrincipal();
  }
  void TearDown() override {
    TTesteDeCadastro::TearDown();
    UsuarioMaster.clear();
    CdUsuarioLogado = 0;
    plat::Clock::reset();
  }
  // The new-count dialog answered with a date and a kind.
  static void NovoBalanco(ModalScript& modais, const QDate& data, const QString& tipo) {
    modais.then<TFrmDataNovoInventario>([data, tipo](TFrmDataNovoInventario* d) {
      EXPECT_EQ(d->caption(), "Balanço");
      d->Edit_Data->setDate(data);
      d->CB_Tipo->setCurrentText(tipo);
      d->Bt_OK->click();
    });
  }
  std::vector<int> Listados() {
    std::vector<int> v;
    plat::ClientDataSet& t = f->Tb_ItensInventario;
    for (t.First(); !t.Eof(); t.Next()) v.push_back(t.FieldByName("CDPRODUTO").AsInteger());
    return v;
  }
};

TEST_F(InventarioJanela, MasterCriaOBalancoESubstituiOdaMesmaData) {
  abre();
  EXPECT_EQ(f->caption(), "Balanço");
  EXPECT_TRUE(f->Pn_Master->isVisible());
  EXPECT_FALSE(f->Pn_Digitacao->isVisible());
  EXPECT_TRUE(f->Bt_GerarNovo->isVisible());
  EXPECT_EQ(f->CdInventarioAtual(), 0);
  {
    ModalScript modais;
    ScriptedDialogs caixas;
    // The dialog refuses an empty kind, then creates.
    modais.then<TFrmDataNovoInventario>([](TFrmDataNovoInventario* d) {
      d->Edit_Data->setDate(QDate(2026, 3, 20));
      d->Bt_OK->click();
      EXPECT_EQ(d->DataEscolhida, QDate());
      d->CB_Tipo->setCurrentText(TipoInventarioContagemFisica);
      d->Bt_OK->click();
    });
    caixas.expectInformation();
    f->GerarNovoClick();
    EXPECT_EQ(caixas.shown().at(0).text, "Preencha Todos os Campos  ->  [ DATA ]   [ TIPO ]  !");
  }
  EXPECT_EQ(db->scalar("SELECT DATANOVOINVENTARIO_TEMP FROM CONFIGURACAO").asDate(), QDate(2026, 3, 20));
  const int primeiro = f->CdInventarioAtual();
  ASSERT_NE(primeiro, 0);
  EXPECT_EQ(f->LKP_DATA->currentText(), "20/03/2026  Contagem Fisica");
  EXPECT_EQ(f->Tb_ItensInventario.RecordCount(), 7);
  EXPECT_EQ(f->TextoTotais(), "PRODUTOS = 7    TOTAL PREÇO DE CUSTO R$ = 324,00");
  EXPECT_TRUE(f->Bt_Deletar->isEnabled());
  EXPECT_FALSE(f->Pb_Progresso->isVisible());

  // The same date again: declined, nothing changes; confirmed, the count is replaced.
  const QString pergunta =
      QStringLiteral("Já existe um balanço para a data 20/03/2026.\rDeseja realmente excluí-lo e criar um novo balanço para a data?");
  {
    ModalScript modais;
    ScriptedDialogs caixas;
    NovoBalanco(modais, QDate(2026, 3, 20), TipoInventarioLivroFiscal);
    caixas.expect(DialogKind::Confirmation, DialogResult::No);
    f->GerarNovoClick();
    EXPECT_EQ(caixas.last().text, pergunta);
  }
  EXPECT_EQ(f->CdInventarioAtual(), primeiro);
  {
    ModalScript modais;
    ScriptedDialogs caixas;
    NovoBalanco(modais, QDate(2026, 3, 20), TipoInventarioLivroFiscal);
    caixas.expect(DialogKind::Confirmation, DialogResult::Yes);
    f->GerarNovoClick();
  }
  EXPECT_NE(f->CdInventarioAtual(), primeiro);
  EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM INVENTARIO").asInt(), 1);
  EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM ITENSINVENTARIO").asInt(), 7);
  EXPECT_EQ(f->LKP_DATA->count(), 1);

  // Deleting: declined, then confirmed; with no count left the error.
  {
    ScriptedDialogs caixas;
    caixas.expect(DialogKind::Confirmation, DialogResult::No).expect(DialogKind::Confirmation, DialogResult::Yes);
    f->DeletarClick();
    EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM INVENTARIO").asInt(), 1);
    f->DeletarClick();
    EXPECT_EQ(caixas.last().text, "Deseja realmente deletar este balanço?");
  }
  EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM ITENSINVENTARIO").asInt(), 0);
  EXPECT_EQ(f->CdInventarioAtual(), 0);
  EXPECT_EQ(f->LKP_DATA->currentIndex(), -1);
  {
    ScriptedDialogs caixas;
    caixas.expectError();
    f->DeletarClick();
    EXPECT_EQ(caixas.last().text, "O Banco de Dados está vazio!");
  }
}

TEST_F(InventarioJanela, OutroUsuarioDigitaAsContagens) {
  CriaInventario(*db, QDate(2026, 3, 20), TipoInventarioContagemFisica);
  UsuarioMaster = QStringLiteral("N");
  abre();
  EXPECT_FALSE(f->Pn_Master->isVisible());
  EXPECT_TRUE(f->Pn_Digitacao->isVisible());
  EXPECT_FALSE(f->Bt_GerarNovo->isVisible());
  EXPECT_NE(f->CdInventarioAtual(), 0);

  // The checks of "G&ravar", in order, each keeping the entry.
  {
    ScriptedDialogs caixas;
    caixas.expectWarning().expectWarning().expectWarning().expectWarning().expectWarning();
    f->GravarClick();
    EXPECT_EQ(caixas.last().text, "A quantidade deve ser preenchida!");
    f->Edit_Quantidade->setText("doze");
    f->GravarClick();
    EXPECT_EQ(caixas.last().text, "O Nº Original deve ser preenchido!");
    f->Edit_NumOriginal->setText("CF-10");
    f->GravarClick();
    EXPECT_EQ(caixas.last().text, "A descrição deve ser preenchida!");
    f->Edit_Descricao->setText("X");
    f->GravarClick();
    EXPECT_EQ(caixas.last().text, "A quantidade digitada não é um número.");
    f->Edit_Quantidade->setText("-2");
    f->GravarClick();
    EXPECT_EQ(caixas.last().text, "A quantidade contada não pode ser negativa.");
    EXPECT_EQ(f->Edit_Quantidade->text(), "-2");
  }
  EXPECT_TRUE(db->scalar("SELECT PRIMEIRACONTAGEM FROM ITENSINVENTARIO WHERE CDPRODUTO = 1").isNull());

  // One match: the product is taken with its texts, the focus goes to the location.
  f->Edit_NumOriginal->setText("CF-10");
  f->Edit_NumOriginal->setFocus();
  f->NumOriginalEnter();
  EXPECT_EQ(f->CdProdutoEscolhido, 1);
  EXPECT_EQ(f->Edit_Descricao->text(), "CHAVE DE FENDA");
  EXPECT_EQ(f->Edit_Localizacao->text(), "A1");
  f->Edit_Quantidade->setText("9,5");
  f->GravarClick();
  EXPECT_EQ(DecimalDe(*db, "SELECT PRIMEIRACONTAGEM FROM ITENSINVENTARIO WHERE CDPRODUTO = :K", 1),
            plat::Decimal::fromString("9.5"));
  EXPECT_EQ(f->Tb_Digitados.RecordCount(), 1);
  EXPECT_EQ(f->Edit_NumOriginal->text(), "");
  EXPECT_EQ(f->CdProdutoEscolhido, 0);

  // The second count of the same product: its row in the typed list gets it.
  f->Rb_Segunda->setChecked(true);
  EXPECT_EQ(f->Lb_TituloDigitados->text(), "2ª CONTAGEM");
  f->Edit_NumOriginal->setText("CF-10");
  f->NumOriginalEnter();
  f->Edit_Quantidade->setText("10");
  f->GravarClick();
  EXPECT_EQ(f->Tb_Digitados.RecordCount(), 1);
  EXPECT_EQ(f->Tb_Digitados.FieldByName("PRIMEIRACONTAGEM").AsString(), "9,5");
  EXPECT_EQ(f->Tb_Digitados.FieldByName("SEGUNDACONTAGEM").AsString(), "10");

  // Several lines match: the chooser, confirmed with an empty box, empties the panel.
  {
    ModalScript modais;
    modais.then<TFrmImportarProduto>([](TFrmImportarProduto* d) {
      EXPECT_EQ(d->caption(), "Escolha o Produto");
      EXPECT_EQ(d->Edit_NumOriginal->text(), "FO-3");
      EXPECT_EQ(d->Tb_Itens.RecordCount(), 2);
      d->Edit_NumOriginal->clear();
      d->Bt_OK->click();
    });
    f->Edit_NumOriginal->setText("FO-3");
    f->Edit_Descricao->setText("RESTO");
    f->NumOriginalEnter();
  }
  EXPECT_EQ(f->CdProdutoEscolhido, 0);
  EXPECT_EQ(f->Edit_NumOriginal->text(), "");
  EXPECT_EQ(f->Edit_Descricao->text(), "");
  // ... and confirmed on a line, takes it.
  {
    ModalScript modais;
    modais.then<TFrmImportarProduto>([](TFrmImportarProduto* d) {
      d->Tb_Itens.Last();
      d->Bt_OK->click();
    });
    f->Edit_NumOriginal->setText("FO-3");
    f->NumOriginalEnter();
  }
  EXPECT_EQ(f->CdProdutoEscolhido, 4);
  EXPECT_EQ(f->Edit_Descricao->text(), "FILTRO DE AR");

  // The average-stock mode stores only the average stock.
  f->EstoqueMedioClick();
  EXPECT_EQ(f->Bt_EstoqueMedio->text(), "&Lançar Estoque Disponível");
  EXPECT_FALSE(f->Edit_Quantidade->isVisible());
  EXPECT_TRUE(f->Edit_EstoqueMedio->isVisible());
  f->Edit_EstoqueMedio->setText("2");
  f->GravarClick();
  EXPECT_EQ(DecimalDe(*db, "SELECT ESTOQUEMEDIO FROM ITENSINVENTARIO WHERE CDPRODUTO = :K", 4), plat::Decimal(2));
  EXPECT_TRUE(db->scalar("SELECT PRIMEIRACONTAGEM FROM ITENSINVENTARIO WHERE CDPRODUTO = 4").isNull());
}

TEST_F(InventarioJanela, ListasCorrecaoProdutosNovosEDesabilitar) {
  const int inv = CriaInventario(*db, QDate(2026, 3, 20), TipoInventarioContagemFisica);
  GravaContagemInventario(*db, inv, 1, TContagemInventario::Primeira, plat::Decimal(10), "CF-10", "CHAVE DE FENDA", "A1");
  GravaContagemInventario(*db, inv, 2, TContagemInventario::Primeira, plat::Decimal(3), "AL-20", "ALICATE", "A2");
  abre();
  // At opening the lines not corrected, by code.
  EXPECT_EQ(Listados(), (std::vector<int>{1, 2, 3, 4, 5, 120, 121}));
  // "Listar Todos os Itens Contados e Ainda Não Corrigidos", from the menu.
  f->Menu_Listas->actions().at(1)->trigger();
  EXPECT_EQ(f->Lb_TituloLista->text(), "TODOS OS ITENS CONTADOS E AINDA NÃO CORRIGIDOS");
  EXPECT_EQ(Listados(), (std::vector<int>{2, 1}));  // by original number
  EXPECT_EQ(f->TextoTotais(), "PRODUTOS = 2");
  // The movement panel of a line whose count differs from the stock.
  f->Tb_ItensInventario.First();
  EXPECT_FALSE(f->Pn_Movimentacao->isHidden());
  EXPECT_EQ(f->Lb_EstoqueInicial->text(), "ESTOQUE INICIAL: 5");
  EXPECT_EQ(f->Lb_EstoqueFinal->text(), "ESTOQUE FINAL: 5");
  f->Tb_ItensInventario.Next();
  EXPECT_TRUE(f->Pn_Movimentacao->isHidden());

  // The right count typed into the grid is saved with its line at once.
  f->Tb_ItensInventario.First();
  f->Tb_ItensInventario.Edit();
  f->Tb_ItensInventario.FieldByName("CONTAGEMCERTA").SetAsString("3");
  f->Tb_ItensInventario.Post();
  EXPECT_EQ(DecimalDe(*db, "SELECT CONTAGEMCERTA FROM ITENSINVENTARIO WHERE CDPRODUTO = :K", 2), plat::Decimal(3));

  // The correction of the listed lines.
  {
    ScriptedDialogs caixas;
    caixas.expect(DialogKind::Confirmation, DialogResult::Yes).expectInformation();
    f->CorrigirClick();
    EXPECT_EQ(caixas.shown().at(0).text, "Deseja realmente corrigir os produtos contados?");
    EXPECT_EQ(caixas.last().text, "2 PRODUTOS CORRIGIDOS");
  }
  EXPECT_EQ(DecimalDe(*db, "SELECT ESTOQUEPREVISTO FROM PRODUTO WHERE CDPRODUTO = :K", 2), plat::Decimal(3));
  EXPECT_EQ(f->Tb_ItensInventario.RecordCount(), 0);
  f->Menu_Listas->actions().at(9)->trigger();
  EXPECT_EQ(f->Lb_TituloLista->text(), "ITENS CORRIGIDOS");
  EXPECT_EQ(Listados(), (std::vector<int>{2, 1}));

  // New products: the highest code is recorded first, then the new ones are offered.
  {
    ScriptedDialogs caixas;
    caixas.expectInformation();
    f->BuscarNovosClick();
    EXPECT_EQ(caixas.last().text, "Não existem produtos novos a serem adicionados ao inventário.");
  }
  EXPECT_EQ(db->scalar("SELECT MAIORCDPRODUTO FROM INVENTARIO").asInt(), 121);
  db->execute("INSERT INTO PRODUTO (CDPRODUTO, DESCRICAO, NUMORIGINAL, HABILITADO) VALUES (150, 'NOVO', 'NV-9', 'S')");
  {
    ScriptedDialogs caixas;
    caixas.expect(DialogKind::Confirmation, DialogResult::Yes);
    f->BuscarNovosClick();
    EXPECT_EQ(caixas.last().text, "Existem produtos novos a serem adicionados ao inventário.\r\rDeseja adicioná-los?");
  }
  EXPECT_EQ(db->scalar("SELECT MAIORCDPRODUTO FROM INVENTARIO").asInt(), 150);
  EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM ITENSINVENTARIO").asInt(), 8);

  // Disabling the listed products after two confirmations ("Listar Todos os Itens Não Contados
  // com Estoque > 0": products 4, 5, 120 and 121).
  f->Menu_Listas->actions().at(3)->trigger();
  EXPECT_EQ(Listados(), (std::vector<int>{120, 121, 4, 5}));
  {
    ScriptedDialogs caixas;
    caixas.expect(DialogKind::Confirmation, DialogResult::Yes).expect(DialogKind::Confirmation, DialogResult::No);
    f->DesabilitarClick();
    EXPECT_EQ(caixas.last().text, "Atenção!, Operação Ireversível, tem certeza que deseja desabilitar? ");
  }
  EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM PRODUTO WHERE HABILITADO = 'N'").asInt(), 1);
  {
    ScriptedDialogs caixas;
    caixas.expect(DialogKind::Confirmation, DialogResult::Yes).expect(DialogKind::Confirmation, DialogResult::Yes);
    f->DesabilitarClick();
  }
  EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM PRODUTO WHERE HABILITADO = 'N'").asInt(), 4);
  EXPECT_EQ(f->Tb_ItensInventario.RecordCount(), 0);
}

TEST_F(InventarioJanela, ExportacaoLidaDeVolta) {
  CriaInventario(*db, QDate(2026, 3, 20), TipoInventarioContagemFisica);
  abre();
  f->Menu_Listas->actions().at(8)->trigger();  // "Listar Tudo"
  EXPECT_EQ(f->TextoTotais(), "PRODUTOS = 7    TOTAL PREÇO DE CUSTO R$ = 324,00");
  f->MontaExportacao();
  EXPECT_EQ(f->TituloExportacao(), "INVENTÁRIO - 20/03/2026");
  EXPECT_EQ(f->Tb_Exportacao.FieldCount(), 10);
  EXPECT_EQ(f->Tb_Exportacao.RecordCount(), 7);
  QTemporaryDir pasta;
  const QString arquivo = pasta.filePath("inventario.xlsx");
  GravaPlanilhaTitulo(f->Tb_Exportacao, 10, f->TituloExportacao(), arquivo);
  const QString textos = TextosDaPlanilha(arquivo);
  for (const char* t : {"INVENTÁRIO - 20/03/2026", "CÓDIGO", "Nº ORIGINAL", "PRODUTO", "TOTAL", "CHAVE DE FENDA", "CO-121"})
    EXPECT_TRUE(textos.contains(QString::fromUtf8(t))) << t;
  // With no line listed: the information.
  f->Menu_Listas->actions().at(9)->trigger();
  ScriptedDialogs caixas;
  caixas.expectInformation();
  f->ExportarClick();
  EXPECT_EQ(caixas.last().text, "Não Existe Itens para Exportar!");
}

TEST_F(InventarioJanela, SintegraSemAJanelaDoSintegraNaoMarcaOBalanco) {
  // A program without the Sintegra window: its registration taken away for this test.
  const QString classe = QStringLiteral("TFrmSintegraCompleto");
  const TCriaFormulario criador = CriadorDoFormulario(classe);
  RemoveRegistroFormulario(classe);
  struct Devolve {
    QString c;
    TCriaFormulario f;
    ~Devolve() {
      if (f) RegistraFormulario(c, f);
    }
  } devolve{classe, criador};
  CriaInventario(*db, QDate(2026, 3, 20), TipoInventarioContagemFisica);
  abre();
  ScriptedDialogs caixas;
  caixas.expect(DialogKind::Confirmation, DialogResult::Yes).expectInformation();
  f->GerarSintegraClick();
  EXPECT_EQ(caixas.shown().at(0).text, "Deseja realmente gerar o Sintegra deste balanço?");
  EXPECT_EQ(caixas.last().text, TextoFormularioIndisponivel());
  EXPECT_EQ(SintegraInventarioAutomatico, 0);
  EXPECT_EQ(db->scalar("SELECT GEROUSINTEGRA FROM INVENTARIO").asString(), "N");
}

}  // namespace

namespace {

TEST_F(InventarioJanela, BalancoComSintegraGeradoNaoSeEditaNemApaga) {
  const int velho = CriaInventario(*db, QDate(2026, 2, 28), TipoInventarioContagemFisica);
  db->execute("UPDATE INVENTARIO SET GEROUSINTEGRA = 'S', DATAGEROUSINTEGRA = '2026-03-01' WHERE CDINVENTARIO = :I",
              {{"I", velho}});
  const int novo = CriaInventario(*db, QDate(2026, 3, 20), TipoInventarioContagemFisica);
  db->execute("UPDATE INVENTARIO SET GEROUSINTEGRA = 'S' WHERE CDINVENTARIO = :I", {{"I", novo}});
  const int aberto = CriaInventario(*db, QDate(2026, 1, 31), TipoInventarioContagemFisica);
  abre();
  // At opening the newest count whose Sintegra inventory was not generated.
  EXPECT_EQ(f->CdInventarioAtual(), aberto);
  EXPECT_TRUE(f->Bt_Deletar->isEnabled());
  EXPECT_TRUE(f->Grid_Itens->isEnabled());
  f->SelecionaInventario(velho);
  EXPECT_EQ(f->LKP_DATA->currentText(), "28/02/2026  Contagem Fisica");
  EXPECT_FALSE(f->Bt_Deletar->isEnabled());
  EXPECT_FALSE(f->Grid_Itens->isEnabled());
}

TEST_F(InventarioJanela, ContagemNegativaNaGradeDeixaALinhaComoEstava) {
  CriaInventario(*db, QDate(2026, 3, 20), TipoInventarioContagemFisica);
  abre();
  plat::ClientDataSet& t = f->Tb_ItensInventario;
  t.First();
  const int produto = t.FieldByName("CDPRODUTO").AsInteger();
  t.Edit();
  t.FieldByName("PRIMEIRACONTAGEM").SetAsString("-4");
  {
    ScriptedDialogs caixas;
    caixas.expectWarning();
    EXPECT_THROW(t.Post(), plat::Abort);
    EXPECT_EQ(caixas.last().text, "A quantidade contada não pode ser negativa.");
  }
  t.Cancel();
  EXPECT_TRUE(t.FieldByName("PRIMEIRACONTAGEM").IsNull());
  EXPECT_TRUE(db->scalar("SELECT PRIMEIRACONTAGEM FROM ITENSINVENTARIO WHERE CDPRODUTO = :P", {{"P", produto}}).isNull());
  // A count typed as text is no number for the line.
  t.Edit();
  EXPECT_ANY_THROW(t.FieldByName("PRIMEIRACONTAGEM").SetAsString("doze"));
  t.Cancel();
}

}  // namespace

namespace {

TEST_F(InventarioJanela, MenuDaGradeEPerguntaAoFechar) {
  CriaInventario(*db, QDate(2026, 3, 20), TipoInventarioContagemFisica);
  abre();
  // "Atribuir Estoque Disponivel a Contagem Certa" is offered to the master user, whatever his key.
  emit f->Menu_Grade->aboutToShow();
  EXPECT_TRUE(f->Ac_AtribuirDisponivel->isVisible());
  EXPECT_TRUE(f->Ac_ApagarItem->isEnabled());
  {
    ScriptedDialogs caixas;
    caixas.expectInformation();
    f->Ac_AtribuirDisponivel->trigger();
    EXPECT_EQ(caixas.last().text, "Parabens.Inventario Atualizados com Sucesso!");
  }
  EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM ITENSINVENTARIO WHERE CONTAGEMCERTA IS NOT DISTINCT FROM ESTOQUEPREVISTO")
                .asInt(),
            7);
  // Deleting one line, declined and then confirmed.
  {
    ScriptedDialogs caixas;
    caixas.expect(DialogKind::Confirmation, DialogResult::No).expect(DialogKind::Confirmation, DialogResult::Yes);
    f->ApagarItemClick();
    EXPECT_EQ(caixas.last().text, "Deseja realmente deletar este item?");
    f->ApagarItemClick();
  }
  EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM ITENSINVENTARIO").asInt(), 6);
  // Closing while a line is edited asks; No keeps the window and the edit.
  f->Tb_ItensInventario.Edit();
  f->Tb_ItensInventario.FieldByName("LOCALIZACAO").SetAsString("Z1");
  {
    ScriptedDialogs caixas;
    caixas.expect(DialogKind::Information, DialogResult::No);
    f->close();
    EXPECT_EQ(caixas.last().text,
              "Os dados estão sendo alterados no momento !\rDeseja realmente cancelar as alterações feitas ?");
  }
  ASSERT_TRUE(f);
  EXPECT_TRUE(EstaEditando(f->Tb_ItensInventario));
  {
    ScriptedDialogs caixas;
    caixas.expect(DialogKind::Information, DialogResult::Yes);
    f->close();
  }
  Libera();
  EXPECT_FALSE(f);
}

}  // namespace
