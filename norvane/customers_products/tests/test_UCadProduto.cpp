// The product master driven offscreen over a real database, as a child window of the main window
// whose feature switches and settings are read from the same database: the list modes, the
// defaults of a new product, the margins and their roundings, the required items with the product
// enabled or disabled, who may type stock, the kit and its flag, the one-transaction save and
// delete, and the pairs written in both directions.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QPushButton>

#include <functional>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>
#include <gtest/gtest.h>

#include "norvane/core/tests/CadastroDeTeste.h"

#include "CatalogoDeTeste.h"
#include "norvane/core/UDigitaBusca.h"
#include "norvane/core/U_FabricaFormularios.h"
#include "norvane/core/U_Globais.h"
#include "norvane/core/U_PastaPrograma.h"
#include "norvane/core/U_RotinasCadastro.h"
#include "norvane/customers_products/UCadProduto.h"
#include "norvane/customers_products/UInsereGradeProduto.h"
#include "platform/db/DbError.h"
#include "platform/db/Schema.h"
#include "platform/ui/DBCheckBox.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBLookupCombo.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Modal.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/Panel.h"
#include "platform/ui/RequiredFields.h"
#include "platform/ui/testing/ModalScript.h"
#include "platform/ui/testing/ScriptedDialogs.h"
#include "platform/ui/LookupLists.h"

using plat::Decimal;
using plat::DialogKind;
using plat::DialogResult;
using plat::test::ModalScript;
using plat::test::ScriptedDialogs;

namespace {

struct CadProduto : TTesteDeCadastro<TFrmCadProduto> {
  void SetUp() override {
    InsereCatalogoDeTeste(db.connection());
    IniciaPrincipal();
    // the main window keeps the switches and the settings open on the same database
    for (plat::ClientDataSet* ds : {&principal->tb_configusa, &principal->Tb_Configuracao}) ds->SetConnection(&db.connection());
    Liga("Produto_Cad_vem_Todos");
    // the installation's switches that the tests below set themselves
    Liga("Produto_panel_impostos", "N");
    Liga("Escolhe_Produto_CODIGO_Primeiro", "N");
    // a box no test expects fails the test instead of waiting for a click
    semCaixas = std::make_unique<ScriptedDialogs>();
  }
  std::unique_ptr<ScriptedDialogs> semCaixas;
  void TearDown() override {
    if (f) {
      f->Tb_Produto.Cancel();
      f->Tb_Produto.CancelUpdates();
    }
    TTesteDeCadastro::TearDown();
    semCaixas.reset();
    UsuarioMaster.clear();
  }
  void Liga(const char* Switch, const char* Ver = "S") {
    db->execute("DELETE FROM CONFIGUSA WHERE NOMECAMPO = :N", {{"N", Switch}});
    db->execute("INSERT INTO CONFIGUSA (CDCONFIGUSA, NOMECAMPO, VER) VALUES (1, :N, :V)", {{"N", Switch}, {"V", Ver}});
  }
  void abre() {
    for (plat::ClientDataSet* ds : {&principal->tb_configusa, &principal->Tb_Configuracao}) {
      ds->Close();
      ds->Open();
    }
    TTesteDeCadastro::abre(true);
  }
  plat::Field& campo(const char* Nome) { return f->Tb_Produto.FieldByName(QString::fromLatin1(Nome)); }
  plat::Value coluna(int Produto, const char* Coluna) {
    return db->scalar(std::string("SELECT ") + Coluna + " FROM PRODUTO WHERE CDPRODUTO = :C", {{"C", Produto}});
  }
  int conta(const std::string& Sql) { return int(db->scalar(Sql).asInt()); }
  // Types into an edit as the user does: focus, everything selected, the text.
  void digitaEm(QLineEdit* Edit, const char* Texto) {
    Edit->setFocus();
    ASSERT_TRUE(Edit->hasFocus());
    Edit->selectAll();
    QTest::keyClicks(Edit, Texto);
  }
  void altera(int Produto) {
    ASSERT_TRUE(f->Tb_Produto.Locate("CDPRODUTO", Produto));
    f->AlterarClick();
  }
};

TEST_F(CadProduto, ListaVaziaAteUmaBuscaOuComTodosOsProdutos) {
  Liga("Produto_Cad_vem_Todos", "N");
  abre();
  EXPECT_EQ(f->caption(), "Manutenção do Cadastro de Produto");
  EXPECT_EQ(f->Tb_Produto.RecordCount(), 0);
  f->EDIT_BUSCANome->setText("FILTRO");
  f->EDIT_BUSCANomeKeyPress();
  EXPECT_EQ(f->Tb_Produto.RecordCount(), 2);
  f->Edit_BUsCANUM->setText("C-");
  f->Edit_BUsCANUMKeyPress();
  EXPECT_EQ(f->Tb_Produto.RecordCount(), 1);
  EXPECT_EQ(f->EDIT_BUSCANome->text(), "");
  delete f.data();

  // the first box by code
  Liga("Escolhe_Produto_CODIGO_Primeiro");
  abre();
  EXPECT_EQ(f->Lb_BuscaNum->text(), "CODIGO");
  f->Edit_BUsCANUM->setText("1");
  f->Edit_BUsCANUMKeyPress();
  EXPECT_EQ(f->Tb_Produto.RecordCount(), 5);  // 10 to 14
  f->Edit_BUsCANUM->setText("13");
  f->Edit_BUsCANUMKeyPress();
  EXPECT_EQ(f->Tb_Produto.RecordCount(), 1);
  delete f.data();

  Liga("Produto_Cad_vem_Todos", "S");
  abre();
  EXPECT_EQ(f->Tb_Produto.RecordCount(), 5);
}

TEST_F(CadProduto, NovoProdutoComecaComOsPadroesEOCodigoReservado) {
  Liga("Produto_label_obriga_num_original", "N");
  abre();
  tecla(Qt::Key_F4);
  ASSERT_TRUE(f->Editando());
  EXPECT_EQ(f->PageControl->activePage(), f->TabSheet_MANUTENCAO);
  EXPECT_EQ(f->CodigoEmEdicao, -1);
  const int codigo = campo("CDPRODUTO").AsInteger();
  EXPECT_EQ(codigo, 1);  // the first code of the procedure that no product has
  EXPECT_EQ(campo("PRECOMINIMO").AsDecimal(), Decimal::fromString("0.01"));
  for (const char* c : {"ESTOQUE", "ESTMEDIO", "ESTOQUEPREVISTO", "ESTMIN", "ESTIDEAL", "PRECOVENDA", "PRECOCUSTO",
                        "REDUCAO_BICMS"})
    EXPECT_EQ(campo(c).AsDecimal(), Decimal(0)) << c;
  EXPECT_EQ(campo("HABILITADO").AsString(), "S");
  EXPECT_EQ(campo("DESCONTOCLIENTEHBL").AsString(), "S");
  EXPECT_EQ(campo("PRECOMINIMOHBL").AsString(), "N");
  EXPECT_EQ(campo("DIRETO").AsString(), "N");
  EXPECT_EQ(campo("IMOBILIZADO").AsString(), "N");
  EXPECT_EQ(campo("NUMORIGINAL").AsString(), "1");
  EXPECT_TRUE(f->Panel_Estoque->isEnabled());
  // cancelled, the code is not given again
  tecla(Qt::Key_F8);
  EXPECT_FALSE(f->Editando());
  tecla(Qt::Key_F4);
  EXPECT_EQ(campo("CDPRODUTO").AsInteger(), 2);
  digitaEm(f->EDIT_DESCRICAO, "parafuso");
  tecla(Qt::Key_F7);
  EXPECT_FALSE(f->Editando());
  EXPECT_EQ(coluna(2, "DESCRICAO").asString(), "PARAFUSO");
  EXPECT_EQ(coluna(2, "PRECOMINIMO").asDecimal(), Decimal::fromString("0.01"));
  EXPECT_EQ(coluna(2, "CONTEMKIT").asString(), "N");
  EXPECT_FALSE(f->Panel_Estoque->isEnabled());
}

// Cost 10.005 typed with margins 30 and 10: the cost counts as 10.00 (half to even), so 13 and 11.
TEST_F(CadProduto, CustoDigitadoDaOsPrecosPelasMargens) {
  db->execute("UPDATE CONFIGURACAO SET USA_MARGEM_LUCRO_INDIVID_PROD = 'S'");
  db->execute("UPDATE PRODUTO SET MARGEM_LUCRO = 30, MARGEM_LUCROPMIN = 10 WHERE CDPRODUTO = 10");
  UsuarioMaster = QStringLiteral("S");
  abre();
  altera(10);
  digitaEm(f->EDIT_PRECOCUSTO, "10,005");
  EXPECT_EQ(campo("PRECOVENDA").AsDecimal(), Decimal(13));
  EXPECT_EQ(campo("PRECOMINIMO").AsDecimal(), Decimal(11));
  // a margin typed gives the price over the cost as rounded
  digitaEm(f->edit_Lucro, "50");
  EXPECT_EQ(campo("PRECOCUSTO").AsDecimal(), Decimal::fromString("10.005"));  // stored as typed
  EXPECT_EQ(campo("PRECOVENDA").AsDecimal(), Decimal(15));                     // 10.00 x 1.5
}

// The general margins of the Consulta tab with individual margins on: the count of products and the
// margins summed over it; "Totalizar" reads them again.
TEST_F(CadProduto, MargensGeraisDosProdutosCadastrados) {
  db->execute("UPDATE CONFIGURACAO SET USA_MARGEM_LUCRO_INDIVID_PROD = 'S'");
  db->execute("UPDATE PRODUTO SET MARGEM_LUCRO = 30, MARGEM_LUCROPMIN = 10 WHERE CDPRODUTO IN (10, 11)");
  abre();
  EXPECT_FALSE(f->GroupBox_Margem->isHidden());
  EXPECT_EQ(f->Lb_ProdutosCadastrados->text(), "PRODUTOS CADASTRADOS: 5");
  EXPECT_EQ(f->Lb_LucroGeral->text(), "% LUCRO GERAL: 12,00");  // 60 / 5
  EXPECT_EQ(f->Lb_LucroGeralPMin->text(), QString::fromUtf8("% LUCRO GERAL PÇ MIN.: 4,00"));
  db->execute("UPDATE PRODUTO SET MARGEM_LUCRO = 50 WHERE CDPRODUTO = 12");
  f->Bt_TotalizaMagemLucroClick();
  EXPECT_EQ(f->Lb_LucroGeral->text(), "% LUCRO GERAL: 22,00");
  delete f.data();
  db->execute("UPDATE CONFIGURACAO SET USA_MARGEM_LUCRO_INDIVID_PROD = 'N'");
  abre();
  EXPECT_TRUE(f->GroupBox_Margem->isHidden());
  EXPECT_TRUE(f->edit_Lucro->isHidden());
}

TEST_F(CadProduto, PrecoDigitadoDaAMargemQuandoHaCusto) {
  UsuarioMaster = QStringLiteral("S");
  db->execute("UPDATE PRODUTO SET PRECOCUSTO = 10, MARGEM_LUCRO = 7 WHERE CDPRODUTO = 10");
  db->execute("UPDATE PRODUTO SET PRECOCUSTO = 0, MARGEM_LUCRO = 7 WHERE CDPRODUTO = 11");
  abre();
  altera(10);
  digitaEm(f->EDIT_PRECOVENDA, "15");
  EXPECT_EQ(campo("MARGEM_LUCRO").AsDecimal(), Decimal(50));
  digitaEm(f->EDIT_PRECOMinimo, "12,5");
  EXPECT_EQ(campo("MARGEM_LUCROPMIN").AsDecimal(), Decimal(25));
  tecla(Qt::Key_F8);
  altera(11);
  digitaEm(f->EDIT_PRECOVENDA, "15");
  EXPECT_EQ(campo("MARGEM_LUCRO").AsDecimal(), Decimal(7));  // no cost: the margin stays
}

TEST_F(CadProduto, ItensObrigatoriosSoComOProdutoHabilitadoMasADescricaoSempre) {
  Liga("Produto_Obriga_NCM");
  abre();
  tecla(Qt::Key_F4);
  const int codigo = campo("CDPRODUTO").AsInteger();
  digitaEm(f->EDIT_DESCRICAO, "arruela");
  {
    ScriptedDialogs caixas;
    caixas.expectInformation();
    tecla(Qt::Key_F7);
    EXPECT_EQ(caixas.last().text, "Preencha os campos marcados com * ! (NCM)");
  }
  EXPECT_EQ(f->focusWidget(), f->EDIT_NCM);
  EXPECT_TRUE(f->Editando());
  EXPECT_TRUE(coluna(codigo, "CDPRODUTO").isNull());
  // disabled: the NCM is not asked, the description still is
  f->CB_HABILITADO->click();
  EXPECT_EQ(campo("HABILITADO").AsString(), "N");
  f->EDIT_DESCRICAO->setFocus();
  f->EDIT_DESCRICAO->selectAll();
  QTest::keyClick(f->EDIT_DESCRICAO, Qt::Key_Delete);
  {
    ScriptedDialogs caixas;
    caixas.expectInformation();
    tecla(Qt::Key_F7);
  }
  EXPECT_TRUE(f->Editando());
  digitaEm(f->EDIT_DESCRICAO, "arruela");
  tecla(Qt::Key_F7);
  EXPECT_FALSE(f->Editando());
  EXPECT_EQ(coluna(codigo, "HABILITADO").asString(), "N");
  EXPECT_TRUE(coluna(codigo, "NCM").isNull());
}

// The labels of the required items carry the "*" the refusal speaks of; the refusal names only the
// empty ones, says where the empty tax registers are, puts the focus on the first, and a register
// filled in another window reaches the open form's lists with what was typed kept.
TEST_F(CadProduto, ObrigatoriosMarcadosENomeadosComOsCadastrosVaziosIndicados) {
  auto rotulo = [](QWidget* Controle) {
    QLabel* l = plat::CaptionLabelOf(Controle);
    return l ? l->text() : QString();
  };
  Liga("Produto_panel_impostos");
  abre();
  for (QWidget* c : std::initializer_list<QWidget*>{f->EDIT_DESCRICAO, f->Lkp_ICMS, f->Lkp_ICMSFora, f->Lkp_IPI,
                                                    f->Lkp_SitTributaria})
    EXPECT_TRUE(rotulo(c).contains(">*</span>")) << rotulo(c).toStdString();
  for (QWidget* c : std::initializer_list<QWidget*>{f->EDIT_NCM, f->EDIT_UNIDADE, f->Lkp_Grupo})
    EXPECT_FALSE(rotulo(c).contains('*')) << rotulo(c).toStdString();
  tecla(Qt::Key_F4);
  digitaEm(f->EDIT_DESCRICAO, "arruela");
  {
    ScriptedDialogs caixas;
    caixas.expectInformation();
    tecla(Qt::Key_F7);
    EXPECT_EQ(caixas.last().text,
              "Preencha os campos marcados com * ! (ICMS, ICMS FORA, IPI, SIT. TRIBUTÁRIA)\n"
              "O cadastro de ICMS está vazio. Cadastre em Cadastros » Estoque » ICMS.\n"
              "O cadastro de IPI está vazio. Cadastre em Cadastros » Estoque » IPI.\n"
              "O cadastro de Situação Tributária está vazio. Cadastre em Cadastros » Estoque » Situação Tributária.");
  }
  EXPECT_EQ(f->focusWidget(), f->Lkp_ICMS);
  EXPECT_TRUE(f->Editando());
  // The empty list, opened, offers its quick add; No leaves it as it is.
  {
    ScriptedDialogs caixas;
    caixas.expect(DialogKind::Confirmation, DialogResult::No);
    QTest::mouseClick(f->Lkp_IPI, Qt::LeftButton);
    EXPECT_EQ(caixas.last().text,
              "O cadastro de IPI está vazio. Cadastre em Cadastros » Estoque » IPI.\nDeseja cadastrar agora?");
  }
  // The registers filled meanwhile (in other windows): the form, active again, lists them.
  db->execute("INSERT INTO ICMS (CDICMS, DESCRICAO, PERCENTUAL, SUBSTITUIDO) VALUES (1, 'ICMS 17', 17, 'T')");
  db->execute("INSERT INTO IPI (CDIPI, DESCRICAO, PERCENTUAL) VALUES (1, 'IPI 0', 0)");
  db->execute("INSERT INTO SITTRIBUTARIA (CDSITTRIBUTARIA, STRIBUTARIA, DESCRICAO) VALUES (1, '000', 'TRIBUTADA')");
  auto* outra = new plat::Form;
  outra->setDefaultCloseAction(plat::CloseAction::Free);
  QMdiSubWindow* moldura = outra->showInMdi(principal->AreaJanelas());
  principal->AreaJanelas()->setActiveSubWindow(moldura);
  principal->AreaJanelas()->setActiveSubWindow(f->mdiFrame());
  EXPECT_EQ(campo("DESCRICAO").AsString(), "ARRUELA");
  EXPECT_TRUE(f->Editando());
  for (plat::DBLookupCombo* l : {f->Lkp_ICMS, f->Lkp_ICMSFora, f->Lkp_IPI, f->Lkp_SitTributaria}) {
    ASSERT_FALSE(plat::ListIsEmpty(l)) << l->objectName().toStdString();
    l->setKeyValue(plat::Value(1));
    l->activated(l->currentIndex());
  }
  tecla(Qt::Key_F7);
  EXPECT_FALSE(f->Editando());
  moldura->close();
}

// On a new database the tax registers come filled: with the switches as shipped (taxes required)
// a product is saved with its taxes picked from the base rows, as the user picks them.
TEST_F(CadProduto, ProdutoGravadoNumBancoNovoComOsImpostosIniciais) {
  ASSERT_FALSE(plat::applyBaseData(db.connection(), PastaDosScripts().toStdString()).empty());
  Liga("Produto_panel_impostos");
  abre();
  tecla(Qt::Key_F4);
  const int codigo = campo("CDPRODUTO").AsInteger();
  digitaEm(f->EDIT_DESCRICAO, "pao de forma");
  const struct {
    plat::DBLookupCombo* lista;
    const char* texto;  // the row's text in the list
    const char* coluna;
    int chave;
  } escolhas[] = {{f->Lkp_ICMS, "TRIBUTADO 18%", "CDICMS", 6},
                  {f->Lkp_ICMSFora, "TRIBUTADO 12%", "CDICMSFORA", 5},
                  {f->Lkp_IPI, "IPI 0%", "CDIPI", 1},
                  {f->Lkp_SitTributaria, "ORIG 0 CST 00 TRIBUTADA (000)", "CDSITTRIBUTARIA", 3}};
  for (const auto& e : escolhas) {
    const int linha = e.lista->findText(QString::fromLatin1(e.texto));
    ASSERT_GE(linha, 0) << e.texto;
    e.lista->setCurrentIndex(linha);
    emit e.lista->activated(linha);
  }
  f->EDIT_DESCRICAO->setFocus();
  tecla(Qt::Key_F7);
  EXPECT_FALSE(f->Editando());
  EXPECT_EQ(coluna(codigo, "DESCRICAO").asString(), QStringLiteral("PAO DE FORMA"));
  for (const auto& e : escolhas) EXPECT_EQ(coluna(codigo, e.coluna).asInt(), e.chave) << e.coluna;
}

TEST_F(CadProduto, ReducaoNegativaRecusadaComImpostosObrigatorios) {
  db->execute("INSERT INTO ICMS (CDICMS, DESCRICAO, PERCENTUAL, SUBSTITUIDO) VALUES (1, 'ICMS 17', 17, 'T')");
  db->execute("INSERT INTO IPI (CDIPI, DESCRICAO, PERCENTUAL) VALUES (1, 'IPI 0', 0)");
  db->execute("INSERT INTO SITTRIBUTARIA (CDSITTRIBUTARIA, STRIBUTARIA, DESCRICAO) VALUES (1, '000', 'TRIBUTADA')");
  Liga("Produto_panel_impostos");
  abre();
  altera(10);
  for (const char* c : {"CDICMS", "CDICMSFORA", "CDIPI", "CDSITTRIBUTARIA"}) campo(c).SetAsInteger(1);
  const struct {
    const char* reducao;
    bool gravado;
  } casos[] = {{"-1", false}, {"0", true}};
  for (const auto& c : casos) {
    if (!f->Editando()) f->AlterarClick();
    campo("REDUCAO_BICMS").SetAsDecimal(Decimal::fromString(c.reducao));
    ScriptedDialogs caixas;
    if (!c.gravado) caixas.expectInformation();
    f->GravarClick();
    EXPECT_EQ(f->Editando(), !c.gravado) << c.reducao;
  }
  EXPECT_EQ(coluna(10, "CDSITTRIBUTARIA").asInt(), 1);
}

TEST_F(CadProduto, SoOUsuarioMasterDigitaOEstoqueESoComOSwitch) {
  const struct {
    const char* master;
    const char* mexe;
    bool digita;
  } casos[] = {{"N", "S", false}, {"S", "S", true}, {"S", "N", false}, {"N", "N", false}};
  for (const char* s : {"Produto_preco_venda_mexe", "Produto_preco_custo_mexe"}) Liga(s, "N");
  for (const auto& c : casos) {
    UsuarioMaster = QString::fromLatin1(c.master);
    Liga("Produto_Estoque_mexe", c.mexe);
    abre();
    EXPECT_EQ(!f->EDIT_ESTOQUEPREVISTO->isReadOnly(), c.digita) << c.master << c.mexe;
    EXPECT_EQ(!f->EDIT_ESTOQUE->isReadOnly(), c.digita) << c.master << c.mexe;
    // the prices: a master user always
    EXPECT_EQ(!f->EDIT_PRECOVENDA->isReadOnly(), UsuarioMaster == "S");
    EXPECT_EQ(!f->EDIT_PRECOCUSTO->isReadOnly(), UsuarioMaster == "S");
    delete f.data();
  }
}

// A stock typed by the master user is stored without the context another document left on the row:
// its history row has no kind. A stock moved elsewhere while the form was open is kept.
TEST_F(CadProduto, EstoqueDigitadoSemContextoEEstoqueMovidoForaNuncaReescrito) {
  UsuarioMaster = QStringLiteral("S");
  Liga("Produto_Estoque_mexe");
  db->execute("UPDATE PRODUTO SET ESTOQUEPREVISTO = 5, ESTOQUE = 5 WHERE CDPRODUTO IN (10, 11)");
  db->execute("DELETE FROM HISTORICOPRODUTO10");
  abre();
  db->execute("UPDATE PRODUTO SET TIPO_ULTIMA_MOVIMENTACAO = 'O', NUMDOCUMENTO = '77' WHERE CDPRODUTO = 10");
  altera(10);
  digitaEm(f->EDIT_ESTOQUEPREVISTO, "8");
  tecla(Qt::Key_F7);
  ASSERT_FALSE(f->Editando());
  EXPECT_EQ(coluna(10, "ESTOQUEPREVISTO").asDecimal(), Decimal(8));
  auto h = db->query("SELECT * FROM HISTORICOPRODUTO10 WHERE CDPRODUTO = 10");
  ASSERT_EQ(h.size(), 1u);
  EXPECT_TRUE(h[0]["TIPO"].isNull());
  EXPECT_TRUE(h[0]["NUMDOCUMENTO"].isNull());
  EXPECT_EQ(h[0]["QUANTIDADEPREVISTO"].asDecimal(), Decimal(3));

  altera(11);
  db->execute("UPDATE PRODUTO SET ESTOQUEPREVISTO = 2 WHERE CDPRODUTO = 11");  // a sale at another workstation
  digitaEm(f->EDIT_DESCRICAO, "correia nova");
  tecla(Qt::Key_F7);
  ASSERT_FALSE(f->Editando());
  EXPECT_EQ(coluna(11, "DESCRICAO").asString(), "CORREIA NOVA");
  EXPECT_EQ(coluna(11, "ESTOQUEPREVISTO").asDecimal(), Decimal(2));
}

TEST_F(CadProduto, KitSomaQuantidadesNaoAceitaKitNemOProprioEMarcaContemKit) {
  Liga("Produto_TabSheet_Conjuto");
  db->execute("UPDATE PRODUTO SET CONTEMKIT = 'S' WHERE CDPRODUTO = 14");
  abre();
  altera(10);
  ScriptedDialogs caixas;
  // the boxes emptied with "&Cancelar", the member chosen by its code box, which brings it into
  // the product box
  auto lanca = [&](int codigo, const char* quantidade) {
    f->BitBtn7Click();
    EXPECT_EQ(f->EDIT_QUANTIDADEKIT->text(), "0");
    f->Lkp_CodigoKit->setKeyValue(codigo);
    f->Lkp_CodigoKitCloseUp();
    f->EDIT_QUANTIDADEKIT->setText(quantidade);
    f->Bt_LancarKitClick();
  };
  lanca(12, "1,5");
  EXPECT_EQ(f->Lkp_ProdutoKit->keyValue(), plat::Value());  // both boxes emptied after a launch
  f->Lkp_ProdutoKit->setKeyValue(12);  // and by its product box, which brings the code box
  f->Lkp_ProdutoKitCloseUp();
  EXPECT_EQ(f->Lkp_CodigoKit->currentText(), "K-300");
  f->EDIT_QUANTIDADEKIT->setText("2,25");
  f->Bt_LancarKitClick();
  ASSERT_EQ(f->Tb_Kit.RecordCount(), 1);
  EXPECT_EQ(f->Tb_Kit.FieldByName("QUANTIDADE").AsDecimal(), Decimal::fromString("3.75"));
  caixas.expectInformation();
  lanca(10, "1");
  EXPECT_EQ(caixas.last().text, "O proprio produto não poder ser lançado como kit do mesmo!");
  caixas.expectInformation();
  lanca(14, "1");  // a kit is not offered as a member
  EXPECT_EQ(caixas.last().text, "Escolha o Produto e Digite a Quantidade Desejada!");
  caixas.expectInformation();
  lanca(13, "0");
  EXPECT_EQ(f->Tb_Kit.RecordCount(), 1);
  tecla(Qt::Key_F7);
  ASSERT_FALSE(f->Editando());
  EXPECT_EQ(coluna(10, "CONTEMKIT").asString(), "S");
  EXPECT_EQ(db->scalar("SELECT QUANTIDADE FROM PRODUTO_KIT WHERE CDPRODUTO = 10 AND CDKIT = 12").asDecimal(),
            Decimal::fromString("3.75"));
  // a kit now: no longer offered as a member of another product's kit
  altera(11);
  f->Lkp_CodigoKit->setKeyValue(10);
  EXPECT_TRUE(f->Lkp_CodigoKit->keyValue().isNull());
  tecla(Qt::Key_F8);
  // the last line removed: no longer a kit
  altera(10);
  caixas.expect(DialogKind::Confirmation, DialogResult::Yes);
  f->BitBtn1Click();
  tecla(Qt::Key_F7);
  EXPECT_EQ(coluna(10, "CONTEMKIT").asString(), "N");
  EXPECT_EQ(conta("SELECT COUNT(*) FROM PRODUTO_KIT"), 0);
}

TEST_F(CadProduto, FichaTecnicaSomaQuantidadesEEnterLancaALinhaDaFicha) {
  Liga("Produto_TabSheet_FichaTecnica");
  db->execute("INSERT INTO PRODUTOALMAX (CDPRODUTOALMAX, DESCRICAO, CODBARRAS, PRECOCUSTOREAL) VALUES (1, 'A', '789-A', 2)");
  abre();
  altera(13);
  f->Lkp_codigoFicha->setKeyValue(1);
  f->Lkp_codigoFichaCloseUp();
  EXPECT_EQ(f->Lkp_ProdutoFicha->currentText(), "A");
  f->EDIT_QUANTIDADEFICHA->setText("1,5");
  f->Bt_LancarClick();
  f->Lkp_ProdutoFicha->setKeyValue(1);
  f->Lkp_ProdutoFichaCloseUp();
  EXPECT_EQ(f->Lkp_codigoFicha->currentText(), "789-A");
  f->EDIT_QUANTIDADEFICHA->setText("1,5");
  f->EDIT_QUANTIDADEFICHA->setFocus();
  QTest::keyClick(f->EDIT_QUANTIDADEFICHA, Qt::Key_Return);  // a sheet line, not a kit line
  ASSERT_EQ(f->Tb_FichaTecnica.RecordCount(), 1);
  EXPECT_EQ(f->Tb_FichaTecnica.FieldByName("QUANT").AsDecimal(), Decimal(3));
  EXPECT_EQ(f->Tb_Kit.RecordCount(), 0);
  ScriptedDialogs caixas;
  caixas.expectInformation();
  f->Lkp_codigoFicha->setKeyValue(9);  // no such material
  f->Lkp_codigoFichaCloseUp();
  f->EDIT_QUANTIDADEFICHA->setText("1");
  f->Bt_LancarClick();
  EXPECT_EQ(caixas.last().text, "[Produto] ou [Quantidade] não escolhido!");
  tecla(Qt::Key_F7);
  ASSERT_FALSE(f->Editando());
  EXPECT_EQ(db->scalar("SELECT QUANT FROM FICHATECNICA WHERE CDPRODUTO = 13 AND CDPRODUTOAUX = 1").asDecimal(), Decimal(3));
  EXPECT_EQ(f->Lb_CustoFicha->text(), "R$ 6,00");
}

// Product 12 is a member of kit 10: its delete is refused and leaves it with its own price, kit and
// sheet lines; product 13 goes with all of them.
TEST_F(CadProduto, DeleteRecusadoNaoApagaNadaEAceitoApagaTudo) {
  db->execute("INSERT INTO PRODUTOALMAX (CDPRODUTOALMAX, DESCRICAO, PRECOCUSTOREAL) VALUES (1, 'CHAPA', 2)");
  for (int p : {12, 13}) {
    db->execute("INSERT INTO PRECO_PRODUTO (CDPRECOPRODUTO, CDPRODUTO, DESCRICAOP, VALOR) VALUES (:K, :P, 'ATACADO', 5)",
                {{"K", p}, {"P", p}});
    db->execute("INSERT INTO FICHATECNICA (CDPRODUTO, CDPRODUTOAUX, QUANT) VALUES (:P, 1, 2)", {{"P", p}});
    db->execute("INSERT INTO PRODUTO_KIT (CDPRODUTO, CDKIT, QUANTIDADE) VALUES (:P, 11, 1)", {{"P", p}});
  }
  db->execute("INSERT INTO PRODUTO_KIT (CDPRODUTO, CDKIT, QUANTIDADE) VALUES (10, 12, 1)");
  abre();
  ASSERT_TRUE(f->Tb_Produto.Locate("CDPRODUTO", 12));
  {
    ScriptedDialogs caixas;
    caixas.expect(DialogKind::Confirmation, DialogResult::Yes).expectWarning();
    tecla(Qt::Key_F6);
    EXPECT_TRUE(caixas.last().text.startsWith(MensagemFalhaGravacao)) << caixas.last().text.toStdString();
  }
  EXPECT_EQ(coluna(12, "DESCRICAO").asString(), "CHAVE DE RODA");
  for (const char* t : {"PRECO_PRODUTO", "FICHATECNICA"})
    EXPECT_EQ(conta(std::string("SELECT COUNT(*) FROM ") + t + " WHERE CDPRODUTO = 12"), 1) << t;
  EXPECT_EQ(conta("SELECT COUNT(*) FROM PRODUTO_KIT WHERE CDPRODUTO = 12"), 1);
  EXPECT_EQ(f->Tb_Produto.RecordCount(), 5);

  ASSERT_TRUE(f->Tb_Produto.Locate("CDPRODUTO", 13));
  {
    ScriptedDialogs caixas;
    caixas.expect(DialogKind::Confirmation, DialogResult::Yes);
    tecla(Qt::Key_F6);
  }
  EXPECT_TRUE(coluna(13, "CDPRODUTO").isNull());
  for (const char* t : {"PRECO_PRODUTO", "FICHATECNICA", "PRODUTO_KIT"})
    EXPECT_EQ(conta(std::string("SELECT COUNT(*) FROM ") + t + " WHERE CDPRODUTO = 13"), 0) << t;
  EXPECT_EQ(f->Tb_Produto.RecordCount(), 4);
}

// A product that a stored document or record names is refused by the database: the save's one
// warning, and the product with its price, kit and sheet lines all stay. A typed-in quick-sale line
// (code 0) and an invoice's service line (a service's code) name no product and keep nothing.
TEST_F(CadProduto, DeleteDeProdutoEmDocumentoRecusadoComTudoMantido) {
  db->execute("INSERT INTO PRODUTOALMAX (CDPRODUTOALMAX, DESCRICAO, PRECOCUSTOREAL) VALUES (1, 'CHAPA', 2)");
  db->execute("INSERT INTO PEDIDOVENDA (CDPEDIDOVENDA) VALUES (1)");
  db->execute("INSERT INTO NOTASAIDA (CDNOTASAIDA) VALUES (1)");
  db->execute("INSERT INTO ORDEMSERVICO (CDORDEMSERVICO) VALUES (1)");
  const struct {
    const char* caso;
    const char* linha;  // :P is the product's code
    bool recusa;
  } casos[] = {
      {"linha do pedido", "INSERT INTO ITENSPEDIDOVENDA (CDITEMPEDIDOVENDA, CDPEDIDOVENDA, CDPRODUTO) VALUES (1, 1, :P)", true},
      {"produto da nota",
       "INSERT INTO ITENSNOTASAIDA (CDITENSNOTASAIDA, CDNOTASAIDA, PROD_OU_SERV, CDPRODUTO) VALUES (1, 1, 'P', :P)", true},
      {"produto da ordem de servico",
       "INSERT INTO ITENSORDEMSERVICO (CDITEMORDEMSERVICO, CDORDEMSERVICO, CDPRODUTO) VALUES (1, 1, :P)", true},
      {"regra de pontos", "INSERT INTO PONTFORMA (CDPONTFORMA, CDPONTEVENTO, CDPRODUTO) VALUES (1, 1, :P)", true},
      {"servico da nota com o mesmo codigo",
       "INSERT INTO ITENSNOTASAIDA (CDITENSNOTASAIDA, CDNOTASAIDA, PROD_OU_SERV, CDPRODUTO) VALUES (1, 1, 'S', :P)", false},
  };
  abre();
  const int linhas = f->Tb_Produto.RecordCount();
  // the typed-in lines of a quick sale and the service lines of an order store no product
  db->execute("INSERT INTO ITENSPEDIDOVENDA (CDITEMPEDIDOVENDA, CDPEDIDOVENDA, CDPRODUTO, PRODUTONAOCAD) VALUES (9, 1, 0, 'S')");
  db->execute("INSERT INTO ITENSORDEMSERVICO (CDITEMORDEMSERVICO, CDORDEMSERVICO) VALUES (9, 1)");
  const int p = 13;
  db->execute("INSERT INTO PRECO_PRODUTO (CDPRECOPRODUTO, CDPRODUTO, DESCRICAOP, VALOR) VALUES (:P, :P, 'ATACADO', 5)",
              {{"P", p}});
  db->execute("INSERT INTO FICHATECNICA (CDPRODUTO, CDPRODUTOAUX, QUANT) VALUES (:P, 1, 2)", {{"P", p}});
  db->execute("INSERT INTO PRODUTO_KIT (CDPRODUTO, CDKIT, QUANTIDADE) VALUES (:P, 11, 1)", {{"P", p}});
  int apagados = 0;
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    ASSERT_EQ(apagados, 0) << "only the last case deletes the product";
    db->execute(c.linha, {{"P", p}});
    ASSERT_TRUE(f->Tb_Produto.Locate("CDPRODUTO", p));
    {
      ScriptedDialogs caixas;
      caixas.expect(DialogKind::Confirmation, DialogResult::Yes);
      if (c.recusa) caixas.expectWarning();
      tecla(Qt::Key_F6);
      if (c.recusa) EXPECT_TRUE(caixas.last().text.startsWith(MensagemFalhaGravacao)) << caixas.last().text.toStdString();
    }
    if (c.recusa) {
      // nor may its code change under the document
      EXPECT_THROW(db->execute("UPDATE PRODUTO SET CDPRODUTO = 99 WHERE CDPRODUTO = 13"), plat::DbError);
    }
    const int resta = c.recusa ? 1 : 0;
    EXPECT_EQ(conta("SELECT COUNT(*) FROM PRODUTO WHERE CDPRODUTO = " + std::to_string(p)), resta);
    for (const char* t : {"PRECO_PRODUTO", "FICHATECNICA", "PRODUTO_KIT"})
      EXPECT_EQ(conta(std::string("SELECT COUNT(*) FROM ") + t + " WHERE CDPRODUTO = " + std::to_string(p)), resta) << t;
    if (!c.recusa) ++apagados;
    EXPECT_EQ(f->Tb_Produto.RecordCount(), linhas - apagados);
    // the next case starts from no document line
    for (const char* t : {"DELETE FROM ITENSPEDIDOVENDA WHERE CDITEMPEDIDOVENDA = 1", "DELETE FROM ITENSNOTASAIDA",
                          "DELETE FROM ITENSORDEMSERVICO WHERE CDITEMORDEMSERVICO = 1", "DELETE FROM PONTFORMA"})
      db->execute(t);
  }
  // an update of a product on a document that keeps its code goes through
  db->execute("INSERT INTO ITENSPEDIDOVENDA (CDITEMPEDIDOVENDA, CDPEDIDOVENDA, CDPRODUTO) VALUES (1, 1, 12)");
  EXPECT_NO_THROW(db->execute("UPDATE PRODUTO SET PRECOCUSTO = 3 WHERE CDPRODUTO = 12"));
  EXPECT_EQ(coluna(12, "PRECOCUSTO").asDecimal(), Decimal::fromString("3"));
}

// The price lines (the fourth part of the save) refused by the database: the product, its grid row
// and its similar number are not stored either; the form stays in edit with all of it, and the
// corrected save stores everything.
TEST_F(CadProduto, GravacaoRecusadaNaQuartaParteNaoGuardaNadaEMantemAEdicao) {
  db->executeRaw("ALTER TABLE PRECO_PRODUTO ADD CONSTRAINT CK_PRECO_POSITIVO CHECK (VALOR >= 0)");
  abre();
  altera(10);
  digitaEm(f->EDIT_DESCRICAO, "filtro de ar");
  f->Tb_ProdutoGrade.Append();
  f->Tb_ProdutoGrade.FieldByName("TIPO").SetAsString("AZUL");
  f->Tb_ProdutoGrade.Post();
  f->Tb_Similaridade.Append();
  f->Tb_Similaridade.FieldByName("NUMORIGINAL").SetAsString("SIM-99");
  f->Tb_Similaridade.Post();
  f->Tb_PrecoProduto.Append();
  f->Tb_PrecoProduto.FieldByName("DESCRICAOP").SetAsString("ATACADO");
  f->Tb_PrecoProduto.FieldByName("VALOR").SetAsDecimal(Decimal(-1));
  f->Tb_PrecoProduto.Post();
  {
    ScriptedDialogs caixas;
    caixas.expectWarning();
    tecla(Qt::Key_F7);
    EXPECT_EQ(caixas.count(), 1);
    EXPECT_TRUE(caixas.last().text.startsWith(MensagemFalhaGravacao)) << caixas.last().text.toStdString();
  }
  EXPECT_TRUE(f->Editando());
  EXPECT_EQ(coluna(10, "DESCRICAO").asString(), "FILTRO DE OLEO");
  EXPECT_EQ(conta("SELECT COUNT(*) FROM PRODUTOGRADE WHERE CDPRODUTO = 10"), 0);
  EXPECT_EQ(conta("SELECT COUNT(*) FROM SIMILARIDADE WHERE NUMORIGINAL = 'SIM-99'"), 0);
  EXPECT_EQ(conta("SELECT COUNT(*) FROM PRECO_PRODUTO"), 0);
  EXPECT_EQ(campo("DESCRICAO").AsString(), "FILTRO DE AR");
  EXPECT_EQ(f->Tb_ProdutoGrade.RecordCount(), 1);
  EXPECT_EQ(f->Tb_Similaridade.RecordCount(), 3);
  ASSERT_EQ(f->Tb_PrecoProduto.RecordCount(), 1);

  f->Tb_PrecoProduto.Edit();
  f->Tb_PrecoProduto.FieldByName("VALOR").SetAsDecimal(Decimal(8));
  f->Tb_PrecoProduto.Post();
  tecla(Qt::Key_F7);
  EXPECT_FALSE(f->Editando());
  EXPECT_EQ(coluna(10, "DESCRICAO").asString(), "FILTRO DE AR");
  EXPECT_EQ(conta("SELECT COUNT(*) FROM PRODUTOGRADE WHERE CDPRODUTO = 10 AND TIPO = 'AZUL'"), 1);
  EXPECT_EQ(conta("SELECT COUNT(*) FROM SIMILARIDADE WHERE CDPRODUTO = 10 AND NUMORIGINAL = 'SIM-99'"), 1);
  EXPECT_EQ(conta("SELECT COUNT(*) FROM PRECO_PRODUTO WHERE CDPRODUTO = 10 AND VALOR = 8"), 1);
}

TEST_F(CadProduto, ParGravadoNosDoisSentidosESubstituidoACadaGravacao) {
  abre();
  altera(10);
  f->Tb_conjugado.Append();
  f->Tb_conjugado.FieldByName("CDPRODUTOCONJUGADO").SetAsInteger(11);
  f->Tb_conjugado.Post();
  tecla(Qt::Key_F7);
  ASSERT_FALSE(f->Editando());
  auto pares = [&] {
    QStringList out;
    for (const auto& r : db->query("SELECT CDPRODUTO, CDPRODUTOCONJUGADO FROM CONJUGADO ORDER BY CDPRODUTO"))
      out << QStringLiteral("%1-%2").arg(r["CDPRODUTO"].asInt()).arg(r["CDPRODUTOCONJUGADO"].asInt());
    return out;
  };
  EXPECT_EQ(pares(), QStringList({"10-11", "11-10"}));
  const std::int64_t chave = db->scalar("SELECT MAX(CDCONJUGADO) FROM CONJUGADO").asInt();
  altera(10);
  tecla(Qt::Key_F7);
  EXPECT_EQ(pares(), QStringList({"10-11", "11-10"}));
  EXPECT_GT(db->scalar("SELECT MIN(CDCONJUGADO) FROM CONJUGADO").asInt(), chave);
}

// Material A (2.00) x 3 on the sheet of product 13: R$ 6,00; kit 10 with 2 of product 13: R$ 12,00;
// with A x 3 on the sheet of 10 as well, each CMV label reads R$ 18,00.
TEST_F(CadProduto, CustosDaFichaEDoKit) {
  db->execute("INSERT INTO PRODUTOALMAX (CDPRODUTOALMAX, DESCRICAO, PRECOCUSTOREAL) VALUES (1, 'A', 2)");
  db->execute("INSERT INTO FICHATECNICA (CDPRODUTO, CDPRODUTOAUX, QUANT) VALUES (13, 1, 3)");
  db->execute("INSERT INTO FICHATECNICA (CDPRODUTO, CDPRODUTOAUX, QUANT) VALUES (10, 1, 3)");
  db->execute("INSERT INTO PRODUTO_KIT (CDPRODUTO, CDKIT, QUANTIDADE) VALUES (10, 13, 2)");
  abre();
  altera(13);
  tecla(Qt::Key_F7);
  EXPECT_EQ(f->Lb_CustoFicha->text(), "R$ 6,00");
  EXPECT_EQ(f->Lb_CustoTotalKit->text(), "R$ 0,00");
  altera(10);
  tecla(Qt::Key_F7);
  EXPECT_EQ(f->Lb_CustoFicha->text(), "R$ 6,00");
  EXPECT_EQ(f->Lb_CustoTotalKit->text(), "R$ 12,00");
  EXPECT_EQ(f->Lb_CustoTotalCMVKit->text(), "R$ 18,00");
  EXPECT_EQ(f->Lb_CustoTotalCMVFicha->text(), "R$ 18,00");
  delete f.data();
  // showing a tab shows its own costs, before any save
  Liga("Produto_TabSheet_Conjuto");
  Liga("Produto_TabSheet_FichaTecnica");
  abre();
  ASSERT_TRUE(f->Tb_Produto.Locate("CDPRODUTO", 10));
  f->PageControl_Dados->setCurrentWidget(f->TabSheet_Conjunto);
  EXPECT_EQ(f->Lb_CustoTotalKit->text(), "R$ 12,00");
  EXPECT_EQ(f->Lb_CustoTotalCMVKit->text(), "R$ 18,00");
  EXPECT_EQ(f->Lb_CustoFicha->text(), "");
  f->PageControl_Dados->setCurrentWidget(f->TabSheet_FichaTecnica);
  EXPECT_EQ(f->Lb_CustoFicha->text(), "R$ 6,00");
  EXPECT_EQ(f->Lb_CustoTotalCMVFicha->text(), "R$ 18,00");
  // the lines show their member and material
  EXPECT_EQ(f->Tb_Kit.FieldByName("nomeProduto").AsString(), "BOMBA D AGUA");
  EXPECT_EQ(f->Tb_FichaTecnica.FieldByName("nomeproduto").AsString(), "A");
}

// The fields of the page beyond the description reach their columns with the product's save.
TEST_F(CadProduto, CamposDoProdutoChegamAsSuasColunas) {
  db->execute("INSERT INTO CFOP (CDCFOP, CFOP, DESCRICAO) VALUES (1, '5.102', 'VENDA')");
  db->execute("INSERT INTO CFOP (CDCFOP, CFOP, DESCRICAO) VALUES (2, '6.102', 'VENDA FORA')");
  for (const char* s : {"Produto_groupbox_cfop_diferenciado", "Produto_Groupbox_Agrupamento", "Produto_panel_impostos"}) Liga(s);
  db->execute("INSERT INTO ICMS (CDICMS, DESCRICAO, PERCENTUAL, SUBSTITUIDO) VALUES (1, 'ICMS 17', 17, 'T')");
  db->execute("INSERT INTO IPI (CDIPI, DESCRICAO, PERCENTUAL) VALUES (1, 'IPI 0', 0)");
  db->execute("INSERT INTO SITTRIBUTARIA (CDSITTRIBUTARIA, STRIBUTARIA, DESCRICAO) VALUES (1, '000', 'TRIBUTADA')");
  abre();
  altera(12);
  for (const char* c : {"CDICMS", "CDICMSFORA", "CDIPI", "CDSITTRIBUTARIA"}) campo(c).SetAsInteger(1);
  const struct {
    QLineEdit* edit;
    const char* texto;
    const char* coluna;
    const char* gravado;
  } casos[] = {{f->EDIT_NUMREFERENCIA, "ref-1", "NUMREFERENCIA", "REF-1"},
               {f->EDIT_MARCA, "gedore", "MARCA", "GEDORE"},
               {f->EDIT_LOCALIZACAO, "a1-03", "LOCALIZACAO", "A1-03"},
               {f->EDIT_CODIGOBARRA, "7890000000017", "CODIGOBARRA", "7890000000017"},
               {f->EDIT_PESOBRUTO, "1,25", "PESOBRUTO", "1.25"},
               {f->EDIT_PESOLIQ, "1,1", "PESOLIQ", "1.1"},
               {f->EDIT_QUANTIDADEEMB, "12", "QUANTIDADEEMB", "12"},
               {f->EDIT_ALIQUOTAPIS, "1,65", "ALIQUOTAPIS", "1.65"},
               {f->EDIT_ALIQUOTACOFINS, "7,6", "ALIQUOTACOFINS", "7.6"}};
  for (const auto& c : casos) digitaEm(c.edit, c.texto);
  // the purchase grouping: its unit and quantity only while it is checked
  EXPECT_FALSE(f->EDIT_AGRUPAMENTOUNIDADE->isEnabled());
  f->cb_habilitaAgrupamento->click();
  ASSERT_TRUE(f->EDIT_AGRUPAMENTOUNIDADE->isEnabled());
  EXPECT_TRUE(f->EDIT_AGRUPAMENTOQUANTIDADE->isEnabled());
  digitaEm(f->EDIT_AGRUPAMENTOUNIDADE, "cx");
  digitaEm(f->EDIT_AGRUPAMENTOQUANTIDADE, "24");
  f->Lkp_CFOP->setCurrentText("5.102");
  f->Lkp_CFOP->activated(f->Lkp_CFOP->currentIndex());
  f->Lkp_CFOPFora->setCurrentText("6.102");
  f->Lkp_CFOPFora->activated(f->Lkp_CFOPFora->currentIndex());
  tecla(Qt::Key_F7);
  ASSERT_FALSE(f->Editando());
  for (const auto& c : casos) {
    const plat::Value v = coluna(12, c.coluna);
    if (v.kind() == plat::Value::Kind::Text)
      EXPECT_EQ(v.asString(), c.gravado) << c.coluna;
    else
      EXPECT_EQ(v.asDecimal(), Decimal::fromString(c.gravado)) << c.coluna;
  }
  EXPECT_EQ(coluna(12, "HABILITAAGRUPAMENTO").asString(), "S");
  EXPECT_EQ(coluna(12, "AGRUPAMENTOUNIDADE").asString(), "CX");
  EXPECT_EQ(coluna(12, "AGRUPAMENTOQUANTIDADE").asDecimal(), Decimal(24));
  EXPECT_EQ(coluna(12, "CDCFOP").asInt(), 1);
  EXPECT_EQ(coluna(12, "CDCFOPFORA").asInt(), 2);
  // unchecked again: greyed
  altera(12);
  EXPECT_TRUE(f->EDIT_AGRUPAMENTOUNIDADE->isEnabled());
  f->cb_habilitaAgrupamento->click();
  EXPECT_FALSE(f->EDIT_AGRUPAMENTOUNIDADE->isEnabled());
  EXPECT_EQ(campo("HABILITAAGRUPAMENTO").AsString(), "N");
}

// Every group, panel and button of the table of switches is shown exactly when its switch is 'S'.
TEST_F(CadProduto, CadaGrupoEBotaoAparecePeloSeuSwitch) {
  const std::vector<std::pair<const char*, std::function<QWidget*()>>> casos = {
      {"Produto_Groupbox_Estoque", [&] { return static_cast<QWidget*>(f->GroupBox_Estoque); }},
      {"Produto_Groupbox_Preco", [&] { return static_cast<QWidget*>(f->GroupBox_Preco); }},
      {"Produto_Groupbox_Configuracoes", [&] { return static_cast<QWidget*>(f->GroupBox_Configuracoes); }},
      {"Produto_Groupbox_Grade", [&] { return static_cast<QWidget*>(f->GroupBox_Grade); }},
      {"Produto_Groupbox_Agrupamento", [&] { return static_cast<QWidget*>(f->GroupBox_Agrupamento); }},
      {"Produto_Groupbox_Descontos", [&] { return static_cast<QWidget*>(f->GroupBox_Descontos); }},
      {"Produto_Botao_Tabela_Precos", [&] { return static_cast<QWidget*>(f->Bt_PrecoProduto); }},
      {"Produto_Botao_similaridade", [&] { return static_cast<QWidget*>(f->Bt_InsereSimilaridade); }},
      {"Produto_Botao_Conjugado", [&] { return static_cast<QWidget*>(f->Bt_ProdConjugado); }},
      {"Produto_GroupBox_Comissao_produto", [&] { return static_cast<QWidget*>(f->GroupBox_Comissao); }},
      {"Produto_Groupbox_Filtro", [&] { return static_cast<QWidget*>(f->GroupBox_Filtro); }},
      {"Produto_groupbox_cfop_diferenciado", [&] { return static_cast<QWidget*>(f->GroupBox_CfopDiferenciado); }},
      {"Produto_groupbox_cfop_diferenciado", [&] { return f->Pn_EspacoCfop; }},
      {"Produto_Grid_Estoque_Medio", [&] { return static_cast<QWidget*>(f->grid_medio); }},
  };
  for (const char* ver : {"S", "N"}) {
    for (const auto& c : casos) Liga(c.first, ver);
    abre();
    for (const auto& c : casos) EXPECT_EQ(!c.second()->isHidden(), *ver == 'S') << c.first << " " << ver;
    // the average-stock grid takes the normal grid's place
    EXPECT_EQ(f->Grid->isHidden(), *ver == 'S');
    delete f.data();
  }
}

// "Gerar" writes the EAN-13 of the product's code under the shop's prefix into the original number;
// without a prefix in the settings it says so and writes nothing.
TEST_F(CadProduto, GerarDaOCodigoDeBarrasComOPrefixoDaLoja) {
  abre();
  altera(12);
  {
    ScriptedDialogs caixas;
    caixas.expectInformation();
    f->LB_GeraCodBarrasClick();
    EXPECT_TRUE(caixas.last().text.contains("prefixo"));
  }
  EXPECT_EQ(campo("NUMORIGINAL").AsString(), "K-300");
  tecla(Qt::Key_F8);
  db->execute("UPDATE CONFIGURACAO SET PREFIXO_EAN13 = '7891234'");
  delete f.data();
  abre();
  f->LB_GeraCodBarrasClick();  // not editing: nothing
  EXPECT_EQ(campo("NUMORIGINAL").AsString(), "F-100");
  altera(12);
  f->LB_GeraCodBarras->linkActivated("#");
  EXPECT_EQ(campo("NUMORIGINAL").AsString(), "7891234000125");  // 789123400012 and its check digit 5
  tecla(Qt::Key_F7);
  EXPECT_EQ(coluna(12, "NUMORIGINAL").asString(), "7891234000125");
}

// "HABILITAR GRADE DO PRODUTO" clicked by the user opens the grid dialog at once and enables its
// button; unchecked, the button is disabled.
TEST_F(CadProduto, HabilitarGradeAbreODialogoDaGrade) {
  Liga("Produto_Groupbox_Grade");
  abre();
  plat::Connection* c = &db.connection();
  RegistraFormulario("TFrmInsereGradeProduto", [c] { return new TFrmInsereGradeProduto(c); });
  DefineFormulario("TFrmCadProduto", f);
  altera(10);
  EXPECT_FALSE(f->Bt_GradeProduto->isEnabled());
  int abertos = 0;
  {
    ModalScript modais;
    modais.then<TFrmInsereGradeProduto>([&](TFrmInsereGradeProduto* g) {
      ++abertos;
      EXPECT_EQ(g->ModoEdicaoGrade, 1);
      EXPECT_EQ(g->CdProdutoGrade, 10);
      g->close();
    });
    f->cb_habilitaGrade->click();
  }
  EXPECT_EQ(abertos, 1);
  EXPECT_TRUE(f->Bt_GradeProduto->isEnabled());
  EXPECT_EQ(campo("HABILITAGRADE").AsString(), "S");
  f->cb_habilitaGrade->click();
  EXPECT_FALSE(f->Bt_GradeProduto->isEnabled());
  DefineFormulario("TFrmCadProduto", nullptr);
  RegistraFormulario("TFrmInsereGradeProduto", [] { return new TFrmInsereGradeProduto(); });
}

// The Consulta filter: the kind, the caption and the register's list; the value chosen narrows the
// loaded list in memory and becomes the base of the grid search; "Todos" takes it all back.
TEST_F(CadProduto, FiltroDaConsultaPorGrupoFamiliaEAplicacao) {
  abre();
  const struct {
    void (TFrmCadProduto::*item)();
    const char* tipo;
    const char* titulo;
    int chave;
    const char* filtro;
    int produtos;
  } casos[] = {{&TFrmCadProduto::Grupo1Click, "G1", "FILTRO (GRUPO)", 1, "CDGRUPO1 = 1", 1},
               {&TFrmCadProduto::SubGrupo1Click, "G2", "FILTRO (SUBGRUPO)", 1, "CDGRUPO2 = 1", 2},
               {&TFrmCadProduto::Grupo2Click, "G3", "FILTRO (SUBGRUPO N2)", 1, "CDGRUPO3 = 1", 1},
               {&TFrmCadProduto::Famlia1Click, "FA", "FILTRO (FAMÍLIA)", 3, "CDFAMILIA = 3", 2},
               {&TFrmCadProduto::Aplicao1Click, "AP", "FILTRO (APLICAÇÃO)", 2, "CDAPLICACAO = 2", 2}};
  for (const auto& c : casos) {
    (f.data()->*c.item)();
    EXPECT_EQ(f->TipoFiltroProduto, c.tipo);
    EXPECT_EQ(f->GroupBox_Filtro->title(), QString::fromUtf8(c.titulo));
    ASSERT_TRUE(f->Lkp_FILTRO->isEnabled());
    f->Lkp_FILTRO->setKeyValue(c.chave);
    f->Lkp_FILTROCloseUp();
    EXPECT_EQ(f->FiltroProdutoAtual, c.filtro);
    EXPECT_EQ(f->Tb_Produto.RecordCount(), c.produtos) << c.filtro;
  }
  // the heading of the technical-sheet export names the filter in force and the listed products
  EXPECT_EQ(f->CabecalhoFichaTecnica(),
            QStringList({"----- Filtros -----", QString::fromUtf8("Filtro: FILTRO (APLICAÇÃO) = UNO"), "Quant. Trodutos: 2"}));
  f->odos1Click();
  EXPECT_EQ(f->TipoFiltroProduto, "TO");
  EXPECT_EQ(f->GroupBox_Filtro->title(), "FILTRO");
  EXPECT_FALSE(f->Lkp_FILTRO->isEnabled());
  EXPECT_TRUE(f->FiltroProdutoAtual.isEmpty());
  EXPECT_EQ(f->Tb_Produto.RecordCount(), 5);
  // the searches typed in the boxes head the export too
  f->EDIT_BUSCANome->setText("FILTRO");
  f->EDIT_BUSCANomeKeyPress();
  EXPECT_EQ(f->CabecalhoFichaTecnica(), QStringList({"----- Filtros -----", "Nome: FILTRO", "Quant. Trodutos: 2"}));
}

// A title click searches within the filter in force: group 2 holds 10, 11, 13 and 14, and of those
// only 10 and 14 are named "FILTRO ..."; the grid-search panel shows the condition.
TEST_F(CadProduto, BuscaPeloTituloDentroDoFiltroDaConsulta) {
  Liga("Produto_Grid_Estoque_Medio", "N");
  abre();
  f->Grupo1Click();
  f->Lkp_FILTRO->setKeyValue(2);
  f->Lkp_FILTROCloseUp();
  ASSERT_EQ(f->Tb_Produto.RecordCount(), 4);
  ModalScript modais;
  modais.then<TFrmDigitaBusca>([](TFrmDigitaBusca* d) {
    QTest::keyClicks(d->Edit_string, "FILTRO");
    QTest::keyClick(d->Edit_string, Qt::Key_Return);
  });
  f->Grid->titleClicked("DESCRICAO");
  EXPECT_EQ(f->Tb_Produto.RecordCount(), 2);
  EXPECT_FALSE(f->pn_filtro->text().isEmpty());
  EXPECT_EQ(f->ColunaBuscaAtiva, "DESCRICAO");
}

// The export item of the average-stock grid is there only under the technical-sheet switch, and an
// empty list has nothing to export.
TEST_F(CadProduto, ExportacaoDaFichaTecnicaSoComOSwitchEComProdutos) {
  Liga("Produto_Cad_vem_Todos", "N");
  Liga("Produto_TabSheet_FichaTecnica", "N");
  abre();
  EXPECT_FALSE(f->ExportarFichaTecnicaProdutos->isVisible());
  delete f.data();
  Liga("Produto_TabSheet_FichaTecnica");
  abre();
  EXPECT_TRUE(f->ExportarFichaTecnicaProdutos->isVisible());
  ScriptedDialogs caixas;
  caixas.expectInformation();
  f->ExportarFichaTecnicaProdutos->trigger();
  EXPECT_EQ(caixas.last().text, QString::fromUtf8("Não Existe Itens para Exportar!"));
}

// Leaving the code: another product's code is refused with that product's description and the
// focus comes back; the product's own code passes. Leaving the required original number: empty asks
// for it; another product's number asks whether to go on, and No cancels the edit.
TEST_F(CadProduto, CodigoEOriginalJaUsadosPorOutroProduto) {
  Liga("Produto_Habl_inserir_codigo");
  Liga("Produto_label_obriga_num_original");
  abre();
  altera(12);
  ASSERT_TRUE(f->Edit_CODIGO->isEnabled());
  digitaEm(f->Edit_CODIGO, "11");
  {
    ScriptedDialogs caixas;
    caixas.expectError();
    f->Edit_CODIGOExit();
    EXPECT_EQ(caixas.last().text, "Este Código já foi cadastrado para o produto: CORREIA DENTADA");
  }
  EXPECT_TRUE(f->Edit_CODIGO->hasFocus());
  digitaEm(f->Edit_CODIGO, "12");
  f->Edit_CODIGOExit();  // its own code: no box
  f->EDIT_NUMORIGINAL->setFocus();
  f->EDIT_NUMORIGINAL->selectAll();
  QTest::keyClick(f->EDIT_NUMORIGINAL, Qt::Key_Delete);
  {
    ScriptedDialogs caixas;
    caixas.expectInformation();
    f->EDIT_NUMORIGINALExit();
    EXPECT_EQ(caixas.last().text, "Digite o Número Original?");
  }
  EXPECT_TRUE(f->Editando());
  digitaEm(f->EDIT_NUMORIGINAL, "f-100");
  {
    ScriptedDialogs caixas;
    caixas.expect(DialogKind::Confirmation, DialogResult::Yes);
    f->EDIT_NUMORIGINALExit();
    EXPECT_EQ(caixas.last().text, "Número Original já existente no Produto : \r\rFILTRO DE OLEO\r\rDeseja Continuar o Cadastro? ");
  }
  EXPECT_TRUE(f->Editando());
  {
    ScriptedDialogs caixas;
    caixas.expect(DialogKind::Confirmation, DialogResult::No);
    f->EDIT_NUMORIGINALExit();
  }
  EXPECT_FALSE(f->Editando());
  EXPECT_EQ(coluna(12, "NUMORIGINAL").asString(), "K-300");
}

// Enter on the grid opens the current product in edit on its general page; Esc in the name box
// empties it and goes back to the first box.
TEST_F(CadProduto, EnterNaGradeEditaEEscNoNomeVoltaAPrimeiraBusca) {
  Liga("Produto_TabSheet_Conjuto");
  Liga("Produto_Grid_Estoque_Medio", "N");
  abre();
  f->PageControl_Dados->setCurrentWidget(f->TabSheet_Conjunto);
  ASSERT_TRUE(f->Tb_Produto.Locate("CDPRODUTO", 11));
  f->Grid->setFocus();
  ASSERT_TRUE(f->Grid->hasFocus());
  tecla(Qt::Key_Return);
  EXPECT_TRUE(f->Editando());
  EXPECT_EQ(f->CodigoEmEdicao, 11);
  EXPECT_EQ(f->PageControl->activePage(), f->TabSheet_MANUTENCAO);
  EXPECT_EQ(f->PageControl_Dados->currentWidget(), f->TabSheet_DadosGerais);
  tecla(Qt::Key_F8);
  f->PageControl->setActivePage(f->TabSheet_Consulta);
  f->EDIT_BUSCANome->setFocus();
  QTest::keyClicks(f->EDIT_BUSCANome, "COR");
  tecla(Qt::Key_Escape);
  EXPECT_TRUE(f->isVisible());
  EXPECT_EQ(f->EDIT_BUSCANome->text(), "");
  EXPECT_TRUE(f->Edit_BUsCANUM->hasFocus());
}

// A caller's editor of one product (the purchase order's way): the list narrowed to the product,
// AlterarClick on a form never shown, the change saved in the modal window.
TEST_F(CadProduto, EditorModalDeUmProdutoExistente) {
  abre();
  delete f.data();
  QPointer<TFrmCadProduto> modal = new TFrmCadProduto(&db.connection());
  modal->hide();
  modal->Tb_Produto.Close();
  modal->Tb_Produto.SetCommandText("SELECT * FROM PRODUTO WHERE CDPRODUTO = :PCDPRODUTO ");
  modal->Tb_Produto.ParamByName("PCDPRODUTO") = 13;
  modal->Tb_Produto.Open();
  modal->PageControl->setActivePage(modal->TabSheet_MANUTENCAO);
  modal->PageControl_Dados->setCurrentWidget(modal->TabSheet_DadosGerais);
  modal->AlterarClick();
  ASSERT_TRUE(modal->Editando());
  EXPECT_EQ(modal->CodigoEmEdicao, 13);
  ModalScript modais;
  modais.then<TFrmCadProduto>([](TFrmCadProduto* p) {
    p->Tb_Produto.FieldByName("MARCA").SetAsString("SKF");
    p->GravarClick();
    p->close();
  });
  plat::ShowModal(modal);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_FALSE(modal);
  EXPECT_EQ(coluna(13, "MARCA").asString(), "SKF");
}

// What purchasing and the picker rely on: created through the factory as a normal hidden window,
// AdicionarClick reserves a code without the window ever shown, the modal editor saves with F7 and
// frees itself on close, emptying its form variable.
TEST_F(CadProduto, EditorModalEscondidoDeOutroFormulario) {
  EXPECT_TRUE(FormularioDisponivel("TFrmCadProduto"));
  abre();  // the switches, read as the program reads them
  delete f.data();
  plat::Connection* c = &db.connection();
  RegistraFormulario("TFrmCadProduto", [c] { return new TFrmCadProduto(c); });
  QPointer<TFrmCadProduto> modal = qobject_cast<TFrmCadProduto*>(CriaFormulario("TFrmCadProduto"));
  ASSERT_TRUE(modal);
  modal->hide();
  ChamaMetodo(modal, "AdicionarClick");
  EXPECT_FALSE(modal->isMdiChild());
  EXPECT_TRUE(modal->Editando());
  const int codigo = modal->Tb_Produto.FieldByName("CDPRODUTO").AsInteger();
  EXPECT_EQ(db->scalar("SELECT GEN_ID(GEN_PRODUTO, 0) FROM RDB$DATABASE").asInt(), codigo);  // reserved already
  ModalScript modais;
  modais.then<TFrmCadProduto>([](TFrmCadProduto* p) {
    p->Tb_Produto.FieldByName("DESCRICAO").SetAsString("PORCA");
    p->GravarClick();
    p->close();
  });
  plat::ShowModal(modal);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_FALSE(modal);
  EXPECT_EQ(Formulario("TFrmCadProduto"), nullptr);
  EXPECT_EQ(coluna(codigo, "DESCRICAO").asString(), "PORCA");
  RegistraFormulario("TFrmCadProduto", [] { return new TFrmCadProduto(); });
}

// The stock fields say which stock the sales take: the available one ("ESTOQUE DISP"); the
// fiscal one and the average one are named as such, in the form and in the grids.
TEST_F(CadProduto, CamposDeEstoqueDizemQualEstoqueAsVendasBaixam) {
  abre();
  auto* aviso = f->findChild<QLabel*>(QStringLiteral("Lb_EstoqueVendas"));
  ASSERT_TRUE(aviso);
  EXPECT_TRUE(aviso->text().contains(QStringLiteral("As vendas baixam o ESTOQUE DISP")));
  EXPECT_TRUE(f->EDIT_ESTOQUEPREVISTO->toolTip().contains(QStringLiteral("vendas")));
  EXPECT_TRUE(f->EDIT_ESTOQUE->toolTip().contains(QStringLiteral("fiscal")));
  EXPECT_TRUE(f->EDIT_ESTMEDIO->toolTip().contains(QStringLiteral("médio")));
  EXPECT_EQ(f->Grid->columnTitle(QStringLiteral("ESTOQUEPREVISTO")), QStringLiteral(" EST DISP"));
  EXPECT_EQ(f->Grid->columnTitle(QStringLiteral("ESTOQUE")), QStringLiteral("EST. FISCAL"));
  EXPECT_EQ(f->grid_medio->columnTitle(QStringLiteral("ESTMEDIO")), QStringLiteral("EST. MÉDIO"));
  EXPECT_TRUE(f->grid_medio->columnTitle(QStringLiteral("ESTOQUE")).isEmpty());
}

}  // namespace
