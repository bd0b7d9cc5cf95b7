// The comparison list window on a database of its own: ticking some lines and then the rest
// (the invoice leaving the list), a declined conjugated product, the ticks kept after a failed
// apply, "No" dropping the ticks, the client grid, the correction dialog, the printout of the
// ticked invoices read back by pdftotext, the entry price settings, and the menu opening both.
#include <QApplication>
#include <QBrush>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QRadioButton>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include "CadastroDeCompras.h"
#include "norvane/core/UExportaExcel.h"
#include "norvane/core/U_FabricaFormularios.h"
#include "norvane/purchasing/UConfEstoqueEntrada.h"
#include "norvane/purchasing/UFrmListaComparativa.h"
#include "norvane/purchasing/UImpListaComparativa.h"
#include "norvane/purchasing/UListaComparativa.h"
#include "norvane/purchasing/UListaComprarativa_AlteraProd.h"
#include "platform/print/LayoutOutput.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/testing/ModalScript.h"

namespace {

using plat::Decimal;
using plat::DialogKind;
using plat::DialogResult;

// Amounts are written as text so that values such as 15.9 are compared as exact decimals, with no
// rounding from a double.
Decimal D(const char* t) { return Decimal::fromString(t); }

// Gives each test two invoices in the list: invoice 1 with products 1 and 3, invoice 2 with
// product 3 alone. Product 3 is on both so that tests can tell applying a line from applying a
// product.
class ListaComparativaJanela : public TTesteDeCompras<TFrmListaComparativa> {
 protected:
  void SetUp() override {
    // The base is set up first because the statements below need its database.
    TTesteDeCompras::SetUp();
    conectaPrincipal();
    // A shop that has set its margins and updates its prices from the entries.
    db->execute("UPDATE CONFIGURACAO SET NAO_ATUALIZA_PRECO_ENTPRODUTO = 'N'");
    db->execute("INSERT INTO FORNECEDOR (CDFORNECEDOR, NOME) VALUES (3, 'ACME PECAS')");
    db->execute("INSERT INTO CFOP (CDCFOP, CFOP, DESCRICAO) VALUES (1, '1102', 'COMPRA')");
    // Each product starts with stock 10 and sale price 12. The tests recognise an applied line by
    // stock 12 and a declined or skipped price by 12 left as it was.
    for (int p = 1; p <= 3; ++p)
      db->execute("INSERT INTO PRODUTO (CDPRODUTO, DESCRICAO, NUMORIGINAL, ESTOQUE, ESTOQUEPREVISTO, PRECOVENDA, "
                  "PRECOCUSTO) VALUES (:C, :D, :N, 10, 10, 12, 8)",
                  {{"C", p}, {"D", QStringLiteral("PRODUTO %1").arg(p)}, {"N", QStringLiteral("N-%1").arg(p)}});
    // Product 2 is tied to product 1, so applying product 1 raises a question about product 2.
    // Product 3 has no such tie and raises none.
    db->execute("INSERT INTO CONJUGADO (CDCONJUGADO, CDPRODUTO, CDPRODUTOCONJUGADO) VALUES (1, 2, 1)");
    nota(1, "2026-03-10");
    nota(2, "2026-03-11");
    linha(1, 10, 1);
    linha(1, 11, 3);
    linha(2, 20, 3);
  }
  // The number is the code times 100, so invoice 1 appears as 100 in the window title and in the
  // export.
  void nota(int cd, const char* data) {
    db->execute("INSERT INTO NOTACOMPRA (CDNOTACOMPRA, NUMNOTA, CDFORNECEDOR, CDCFOP, DTEMISSAO, CORRIGIDO) "
                "VALUES (:C, :N, 3, 1, :D, 'N')",
                {{"C", cd}, {"N", QStringLiteral("%1").arg(cd * 100)}, {"D", data}});
  }
  // Each line brings 2 units and proposes 15, while its own current price is 16 and the product's
  // is 12. The three values differ so that a check shows which one was used. LISTA_COMPARATIVA S
  // with CORRIGIDO N is what puts the line in the list.
  void linha(int nota, int cd, int produto) {
    db->execute("INSERT INTO ITENSNOTACOMPRA (CDITENSNOTACOMPRA, CDNOTACOMPRA, CDPRODUTO, NUMITEM, DESCRICAO, "
                "NUMORIGINAL, UNIDADE, QUANT, PRECOVENDA_NOVO, PRECOVENDA, PRECOCUSTO_MP, LISTA_COMPARATIVA, "
                "CORRIGIDO, DTENTRADA) VALUES (:C, :N, :P, 1, :D, :O, 'UN', 2, 15, 16, 9, 'S', 'N', '2026-03-10')",
                {{"C", cd},
                 {"N", nota},
                 {"P", produto},
                 {"D", QStringLiteral("PRODUTO %1").arg(produto)},
                 {"O", QStringLiteral("N-%1").arg(produto)}});
  }
  // Ticks the line of that product (and gives it a new price).
  void marca(int produto, const char* preco = nullptr) {
    // A failed ASSERT leaves just this helper, not the test that called it, but it still marks the
    // test as failed.
    ASSERT_TRUE(f->Tb_itens.Locate(QStringLiteral("CDPRODUTO"), produto));
    f->Tb_itens.Edit();
    // The tick is posted to the window's dataset. The stored line keeps N until the list is
    // applied, as the failure test checks.
    f->Tb_itens.FieldByName(QStringLiteral("CORRIGIDO")).SetAsString(QStringLiteral("S"));
    // Without a price the line keeps the proposed 15.
    if (preco) f->Tb_itens.FieldByName(QStringLiteral("PRECOVENDA_NOVO")).SetAsDecimal(D(preco));
    f->Tb_itens.Post();
  }
  // The column name is joined to the text because SQL takes parameters for values and not for
  // names. The code does go in as a parameter.
  Decimal produto(int cd, const char* coluna) {
    return db->scalar(std::string("SELECT ") + coluna + " FROM PRODUTO WHERE CDPRODUTO = :C", {{"C", cd}}).asDecimal();
  }
  // Shared by the check on the first question. The carriage return is part of the text the window
  // shows.
  static const char* confirmacao() {
    return "Os Produtos marcados como [Corrigido] serão tirados desta Lista Comparativa.\rContinuar?";
  }
};

TEST_F(ListaComparativaJanela, MarcaParteDepoisORestoEANotaSaiDaLista) {
  abre(true);
  EXPECT_EQ(f->Tb_NotasCompra.RecordCount(), 2);
  // The list opens on invoice 1, whose two lines are the ones shown.
  EXPECT_EQ(f->Tb_itens.RecordCount(), 2);
  EXPECT_EQ(f->Lb_Titulo->text(), QStringLiteral("» Nota Nº 100          Data: 10/03/2026          Fornecedor: ACME PECAS"));
  EXPECT_EQ(f->GradeCliente(), TFrmListaComparativa::TGradeCliente::Principal);
  EXPECT_EQ(f->Grid_Itens->columnFields().size(), 14);
  // A fixed-asset line is painted teal, a use-and-consumption one money green.
  db->execute("UPDATE ITENSNOTACOMPRA SET IMOBILIZADO = 'S', USOECONSUMO = 'S' WHERE CDITENSNOTACOMPRA = 10");
  db->execute("UPDATE ITENSNOTACOMPRA SET USOECONSUMO = 'S' WHERE CDITENSNOTACOMPRA = 11");
  // The flags were changed behind the window's back, so the lines are read again before looking at
  // the colours.
  f->AbreItens();
  // Reads the colour a row is painted with from its first cell, which the model gives as a brush.
  const auto fundo = [&](int linha) {
    return f->Grid_Itens->model()->index(linha, 0).data(Qt::BackgroundRole).value<QBrush>().color();
  };
  // The first line has both flags set and is still teal, so the fixed-asset mark takes precedence
  // over use and consumption.
  EXPECT_EQ(fundo(0), QColor(0, 128, 128));
  EXPECT_EQ(fundo(1), QColor(192, 220, 192));
  // Clears both flags and reloads, so that the rest of the test works on ordinary lines.
  db->execute("UPDATE ITENSNOTACOMPRA SET IMOBILIZADO = NULL, USOECONSUMO = NULL");
  f->AbreItens();

  marca(1, "15.9");
  EXPECT_TRUE(f->Alterado());
  // The first answer applies the ticked line and the second refuses to carry the new price to
  // product 2.
  semCaixas.expect(DialogKind::Confirmation, DialogResult::Yes).expect(DialogKind::Warning, DialogResult::No);
  f->BitBtn1Click();
  EXPECT_EQ(semCaixas.shown()[0].text, QString::fromUtf8(confirmacao()));
  EXPECT_TRUE(semCaixas.shown()[1].text.contains(QStringLiteral("P R O D U T O          ------>  PRODUTO 2")));
  // 10 in stock plus the 2 received.
  EXPECT_EQ(produto(1, "ESTOQUE"), D("12"));
  EXPECT_EQ(produto(1, "PRECOVENDA"), D("15.9"));
  EXPECT_EQ(produto(2, "PRECOVENDA"), D("12"));  // declined
  EXPECT_FALSE(f->Alterado());
  // The applied line leaves; the invoice stays with the rest.
  EXPECT_EQ(f->Tb_NotasCompra.RecordCount(), 2);
  // What remains of invoice 1 is its untouched line for product 3, so the invoice must not leave
  // the list yet.
  ASSERT_EQ(f->Tb_itens.RecordCount(), 1);
  EXPECT_EQ(f->Tb_itens.FieldByName(QStringLiteral("CDPRODUTO")).AsInteger(), 3);

  marca(3);
  // Ticking product 3 completes the invoice. There is no conjugated question this time, just the
  // notice that the invoice is leaving.
  semCaixas.expect(DialogKind::Confirmation, DialogResult::Yes).expectInformation();
  f->BitBtn1Click();
  EXPECT_EQ(semCaixas.last().text,
            QStringLiteral("Todos os Itens desta Nota foram corrigidos!\rA Nota será Retirada da Lista Comparativa."));
  // The invoice itself is marked when its last listed line is applied.
  EXPECT_EQ(db->scalar("SELECT CORRIGIDO FROM NOTACOMPRA WHERE CDNOTACOMPRA = 1").asString(), QStringLiteral("S"));
  EXPECT_EQ(f->Tb_NotasCompra.RecordCount(), 1);
  // Invoice 2 stays although its product is the one just applied: the list follows lines, not
  // products.
  EXPECT_EQ(f->Tb_NotasCompra.FieldByName(QStringLiteral("CDNOTACOMPRA")).AsInteger(), 2);
}

// An apply that fails and an apply that is declined leave the ticks differently: after the failure
// they remain for another try, after a No they are gone.
TEST_F(ListaComparativaJanela, FalhaMantemMarcasENaoDescartaAsMarcas) {
  abre();
  marca(3);
  // Product 3 is deleted meanwhile at another workstation: nothing is stored, the tick stays.
  db->execute("DELETE FROM PRODUTO WHERE CDPRODUTO = 3");
  semCaixas.expect(DialogKind::Confirmation, DialogResult::Yes).expectError();
  f->BitBtn1Click();
  EXPECT_TRUE(semCaixas.last().text.startsWith(QStringLiteral("Os produtos não foram atualizados; nada foi gravado.")));
  // The line is located again so that the check does not depend on where the click left the
  // cursor.
  ASSERT_TRUE(f->Tb_itens.Locate(QStringLiteral("CDPRODUTO"), 3));
  EXPECT_EQ(f->Tb_itens.FieldByName(QStringLiteral("CORRIGIDO")).AsString(), QStringLiteral("S"));
  // The window shows S and the table still N, which proves that the tick is pending and that
  // nothing was stored.
  EXPECT_EQ(db->scalar("SELECT CORRIGIDO FROM ITENSNOTACOMPRA WHERE CDITENSNOTACOMPRA = 11").asString(), QStringLiteral("N"));
  // Answering No drops the ticks.
  semCaixas.expect(DialogKind::Confirmation, DialogResult::No);
  f->BitBtn1Click();
  ASSERT_TRUE(f->Tb_itens.Locate(QStringLiteral("CDPRODUTO"), 3));
  EXPECT_EQ(f->Tb_itens.FieldByName(QStringLiteral("CORRIGIDO")).AsString(), QStringLiteral("N"));
  // With the ticks dropped there is nothing pending, so the window no longer counts as changed.
  EXPECT_FALSE(f->Alterado());
}

TEST_F(ListaComparativaJanela, GradeDoClienteEFecharComAlteracao) {
  liga("Lista_Comparativa_Grid_tolverina");
  liga("Lista_Comp_Escolhe_Atualiza_Prod");
  // The settings dataset was already loaded, so it is closed and opened again to take in the two
  // options just switched on. This comes before the list window opens, since that is when the grid
  // is checked.
  principal->tb_configusa.Close();
  principal->tb_configusa.Open();
  abre();
  EXPECT_EQ(f->GradeCliente(), TFrmListaComparativa::TGradeCliente::Tolverina);
  EXPECT_EQ(f->Grid_Itens->columnFields(),
            (QStringList{"NUMORIGINAL", "DESCRICAO", "GRUPO1", "LOCALIZACAO", "PRECOVENDA_ATUAL", "QUANT", "PRECOVENDA_NOVO",
                         "CORRIGIDO"}));
  // The second option is what makes the choice of leaving prices alone visible in the window.
  EXPECT_FALSE(f->cb_NaoAtualizaPrecos->isHidden());
  // Stock only, chosen in the window.
  f->cb_NaoAtualizaPrecos->setChecked(true);
  // A price of 30 is typed on purpose: the check below must find 12, which shows that the stock
  // moved and the price was ignored.
  marca(1, "30");
  semCaixas.expect(DialogKind::Confirmation, DialogResult::Yes);  // no conjugated question in stock-only mode
  f->BitBtn1Click();
  EXPECT_EQ(produto(1, "ESTOQUE"), D("12"));
  EXPECT_EQ(produto(1, "PRECOVENDA"), D("12"));
  // A changed window asks before closing: No keeps it.
  marca(3);
  // One close, two outcomes: No leaves the window open with its tick, Yes closes it without
  // applying product 3.
  semCaixas.expect(DialogKind::Warning, DialogResult::No);
  f->close();
  EXPECT_TRUE(f->isVisible());
  semCaixas.expect(DialogKind::Warning, DialogResult::Yes);
  f->close();
  Libera();
  // The pointer is null once the closed window has been destroyed, so closing does more than hide
  // it.
  EXPECT_FALSE(f);
}

TEST_F(ListaComparativaJanela, DialogoDeCorrecaoDoProduto) {
  abre();
  ASSERT_TRUE(f->Tb_itens.Locate(QStringLiteral("CDPRODUTO"), 1));
  // The steps are queued before the dialog is opened, because the click that opens it does not
  // return until the dialog is closed.
  plat::test::ModalScript modais;
  modais.then<TFrmListaComprarativa_AlteraProd>([&](TFrmListaComprarativa_AlteraProd* d) {
    EXPECT_EQ(d->edit_Produto->text(), QStringLiteral("PRODUTO 1"));
    EXPECT_EQ(d->edit_NumOriginal->text(), QStringLiteral("N-1"));
    // 15,00 is the price proposed on the line, not its current 16 nor the product's 12.
    EXPECT_EQ(d->edit_PrecoVenda->text(), QStringLiteral("15,00"));
    EXPECT_TRUE(d->edit_PrecoCusto->isReadOnly());
    d->edit_PrecoVenda->setText(QStringLiteral("0"));
    semCaixas.expectInformation();
    // SalvarClick answers whether the dialog may close. A zero price and a cancelled confirmation
    // both give false, and the dialog goes on with the same contents.
    EXPECT_FALSE(d->SalvarClick());
    EXPECT_EQ(semCaixas.last().text, QStringLiteral("Entre com preco de venda!"));
    d->edit_PrecoVenda->setText(QStringLiteral("19,90"));
    semCaixas.expect(DialogKind::Confirmation, DialogResult::Cancel);
    EXPECT_FALSE(d->SalvarClick());  // stays open
    semCaixas.expect(DialogKind::Confirmation, DialogResult::Yes);
    EXPECT_TRUE(d->SalvarClick());
  });
  f->Alterar_este_produtoClick();
  // The correction reaches the product at once, with no need to tick the line and apply the list.
  EXPECT_EQ(produto(1, "PRECOVENDA"), D("19.9"));
  EXPECT_EQ(db->scalar("SELECT LISTA_COMPARATIVA FROM PRODUTO WHERE CDPRODUTO = 1").asString(), QStringLiteral("N"));
  // The line in the grid follows, so applying it later would not bring back the earlier proposal
  // of 15.
  EXPECT_EQ(f->Tb_itens.FieldByName(QStringLiteral("PRECOVENDA_NOVO")).AsDecimal(), D("19.9"));
}

TEST_F(ListaComparativaJanela, ExportacaoDaNota) {
  abre();
  const QString arquivo = QString::fromStdString((db.folder() / "lista.xlsx").string());
  // The file goes into the test database's own folder. The title takes its date as an argument, so
  // the expected text does not depend on the day the test runs.
  GravaPlanilhaTitulo(f->Tb_itens, 14, TituloExportacaoListaComparativa(QDate(2026, 3, 12), QStringLiteral("100")), arquivo);
  QProcess unzip;
  // An xlsx file is a zip archive that can keep its cell texts in xl/sharedStrings.xml, and -p
  // writes that entry to the standard output.
  unzip.start(QStringLiteral("unzip"), {QStringLiteral("-p"), arquivo, QStringLiteral("xl/sharedStrings.xml")});
  unzip.waitForFinished(30000);
  const QString textos = QString::fromUtf8(unzip.readAllStandardOutput());
  // A title, column headings and a product are looked for as text. They pass through fromUtf8
  // because some have accents.
  for (const char* t : {"LISTA COMPARATIVA - 12/03/2026 Nota Nº 100", "Nº ORIGINAL", "PÇ VENDA PROP", "DIRETO", "PRODUTO 3"})
    EXPECT_TRUE(textos.contains(QString::fromUtf8(t))) << t;
  EXPECT_FALSE(textos.contains(QStringLiteral("CDITENSNOTACOMPRA")));  // the first 14 fields only
  // An invoice without listed lines has nothing to export.
  db->execute("UPDATE ITENSNOTACOMPRA SET LISTA_COMPARATIVA = 'N' WHERE CDNOTACOMPRA = 1");
  // The lines are read again so that the window knows the invoice has none left when the export is
  // asked for.
  f->AbreItens();
  semCaixas.expectInformation();
  f->ExportarClick();
  EXPECT_EQ(semCaixas.last().text, QStringLiteral("Não Existe Itens para Exportar!"));
}

// First the printout is built without the window, from a query over both invoices, then the
// window's own choice of lines is checked.
TEST_F(ListaComparativaJanela, ImpressaoDasNotasMarcadas) {
  db->execute("UPDATE EMPRESA SET NOMEFANTASIA = 'LOJA DO TESTE'");
  plat::ClientDataSet linhas(&db.connection());
  // The argument is the number of invoices, and the query has one numbered parameter for each.
  // Both are filled before it is opened.
  linhas.SetCommandText(ConsultaItensDasNotas(2));
  linhas.ParamByName(QStringLiteral("PCDNOTA1")) = 1;
  linhas.ParamByName(QStringLiteral("PCDNOTA2")) = 2;
  linhas.Open();
  ASSERT_EQ(linhas.RecordCount(), 3);
  const plat::TableRows rows = TFrmImpListaComparativa::Linhas(linhas);
  const QString pdf = QString::fromStdString((db.folder() / "lista.pdf").string());
  // Date and time are passed in, so the printed 12/03/2026 is known beforehand.
  plat::LayoutOutput::writePdf(
      TFrmImpListaComparativa::Monta(QStringLiteral("LOJA DO TESTE"), QDateTime(QDate(2026, 3, 12), QTime(9, 30)), rows), pdf);
  QProcess p;
  // The -layout option keeps the columns side by side as on the page, and the final dash sends the
  // text to the standard output.
  p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
  p.waitForFinished(60000);
  const QString texto = QString::fromUtf8(p.readAllStandardOutput());
  // The space between the two names depends on the page layout, so the pattern accepts any amount
  // of it.
  EXPECT_TRUE(texto.contains(QRegularExpression(QStringLiteral("NORVANE\\s+-\\s+LOJA DO TESTE")))) << texto.toStdString();
  EXPECT_TRUE(texto.contains(QStringLiteral("12/03/2026")));
  EXPECT_TRUE(texto.contains(QStringLiteral("LISTA COMPARATIVA DE PREÇOS")));
  for (const char* t : {"Nº ORIGINAL", "PREÇO ANT", "PREÇO PROP", "PÇ CUSTO REAL", "CORREÇÃO"})
    EXPECT_TRUE(texto.contains(QString::fromUtf8(t))) << t;
  // Product 3 is on both invoices and product 1 on the first alone, so the counts show that
  // neither invoice was left out or repeated.
  EXPECT_EQ(texto.count(QStringLiteral("PRODUTO 3")), 2);
  EXPECT_EQ(texto.count(QStringLiteral("PRODUTO 1")), 1);
  // The window prints the ticked invoices' lines, or the current invoice's when none is ticked.
  abre();
  // Nothing is ticked yet, so the two lines are those of the current invoice.
  EXPECT_EQ(f->LinhasMarcadasParaImpressao().rowCount(), 2);
  ASSERT_TRUE(f->Tb_NotasCompra.Locate(QStringLiteral("CDNOTACOMPRA"), 2));
  f->Tb_NotasCompra.Edit();
  f->Tb_NotasCompra.FieldByName(QStringLiteral("MONTA")).SetAsString(QStringLiteral("S"));
  f->Tb_NotasCompra.Post();
  // The cursor goes back to invoice 1 while the tick is on invoice 2. The single line found then
  // shows that ticks count and the current invoice does not.
  f->Tb_NotasCompra.First();
  const plat::TableRows marcadas = f->LinhasMarcadasParaImpressao();
  ASSERT_EQ(marcadas.rowCount(), 1);
  EXPECT_EQ(marcadas.value(0, QStringLiteral("DESCRICAO")).toString(), QStringLiteral("PRODUTO 3"));
  f->Tb_NotasCompra.Edit();
  f->Tb_NotasCompra.FieldByName(QStringLiteral("MONTA")).SetAsString(QStringLiteral("S"));
  f->Tb_NotasCompra.Post();
  // Both invoices are ticked now: 2 lines from the first and 1 from the second.
  EXPECT_EQ(f->LinhasMarcadasParaImpressao().rowCount(), 3);
  // With nothing to print the window refuses.
  f->Tb_NotasCompra.Edit();
  f->Tb_NotasCompra.FieldByName(QStringLiteral("MONTA")).SetAsString(QStringLiteral("N"));
  f->Tb_NotasCompra.Post();
  ASSERT_TRUE(f->Tb_NotasCompra.Locate(QStringLiteral("CDNOTACOMPRA"), 2));
  f->Tb_NotasCompra.Edit();
  f->Tb_NotasCompra.FieldByName(QStringLiteral("MONTA")).SetAsString(QStringLiteral("N"));
  f->Tb_NotasCompra.Post();
  // With no ticks left the window falls back to the current invoice, so the cursor must be on
  // invoice 1, whose lines are about to leave the list. On invoice 2 there would still be a line
  // to print.
  f->Tb_NotasCompra.First();
  // The window is not told to reload here, so its refusal has to come from reading the database
  // when printing.
  db->execute("UPDATE ITENSNOTACOMPRA SET LISTA_COMPARATIVA = 'N' WHERE CDNOTACOMPRA = 1");
  semCaixas.expectInformation();
  f->ImprimirMarcadosClick();
  EXPECT_EQ(semCaixas.last().text, QStringLiteral("Não existem dados para impressão !!!"));
}

TEST_F(ListaComparativaJanela, ConfiguracaoDeEstoqueEntrada) {
  db->execute("UPDATE CONFIGURACAO SET MONTANTE_OU_PCUSTO = 'P', MARGEM_LUCRO = 30, MARGEM_LUCROPMIN = 10");
  // The main window's settings are loaded again with the values just written, and the connection
  // is set while the dataset is closed. The dialog is then expected to show them.
  principal->Tb_Configuracao.Close();
  principal->Tb_Configuracao.SetConnection(&principal->DB_Norvane);
  principal->Tb_Configuracao.Open();
  plat::test::ModalScript modais;
  modais.then<TFrmConfEstoqueEntrada>([&](TFrmConfEstoqueEntrada* c) {
    EXPECT_TRUE(c->rb_PrecoCusto->isChecked());
    // The stored P selects the cost price option, and the group of the option not chosen is
    // disabled.
    EXPECT_TRUE(c->gb_PrecoCusto->isEnabled());
    EXPECT_FALSE(c->gb_Montante->isEnabled());
    EXPECT_EQ(c->edit_MargemLucro[2]->text(), QStringLiteral("30,00"));
    c->rb_Montante->setChecked(true);
    EXPECT_TRUE(c->gb_Montante->isEnabled());
    // The shared margins follow from one group to the others.
    c->edit_MargemLucro[0]->setText(QStringLiteral("35"));
    // The other box receives the text as typed, 35 and not 35,00, so the copying happens while the
    // user types.
    EXPECT_EQ(c->edit_MargemLucro[1]->text(), QStringLiteral("35"));
    c->edit_MargemImposto->clear();
    semCaixas.expectInformation();
    EXPECT_FALSE(c->SalvarClick());
    EXPECT_EQ(semCaixas.last().text, QStringLiteral("Preencha todos os campos [Aba Preço Venda]!"));
    // The second character is the letter O, so the text is not a number. The other margin is
    // filled as well, so the check for blanks passes and the refusal is about the number.
    c->edit_MargemImposto->setText(QStringLiteral("1O"));
    c->edit_MargemDespOperac->setText(QStringLiteral("5"));
    semCaixas.expectWarning();
    EXPECT_FALSE(c->SalvarClick());
    // The comma is the decimal separator on screen. The database must hold 10.5.
    c->edit_MargemImposto->setText(QStringLiteral("10,5"));
    c->cb_MargemIndividual->setChecked(true);
    c->rb_CodigoBarras->setChecked(true);
    EXPECT_TRUE(c->SalvarClick());
  });
  // The menu opens the dialog and returns after it closes, which is why its steps were queued
  // first and the table is read afterwards.
  principal->ExecutaMenu(QStringLiteral("Configuracao_Estoque"));
  const plat::Record r = *db->queryOne(
      "SELECT MONTANTE_OU_PCUSTO, MARGEM_LUCRO, MARGEM_IMPOSTO, MARGEM_DESPOPERAC, USA_MARGEM_LUCRO_INDIVID_PROD, "
      "TIPONUMORIGINAL FROM CONFIGURACAO");
  // The fields are read by position, in the order of the SELECT. Here the P stored at the start
  // has become M with the change of option.
  EXPECT_EQ(r[0].asString(), QStringLiteral("M"));
  // The 35 typed in the first group is what was stored, in place of the 30 set at the start.
  EXPECT_EQ(r[1].asDecimal(), D("35"));
  EXPECT_EQ(r[2].asDecimal(), D("10.5"));
  EXPECT_EQ(r[3].asDecimal(), D("5"));
  EXPECT_EQ(r[4].asString(), QStringLiteral("S"));
  EXPECT_EQ(r[5].asString(), QStringLiteral("CB"));
}

// Two menu items lead to the same window class, and both must show the two invoices of the
// fixture.
TEST_F(ListaComparativaJanela, MenuAbreAListaNasDuasEntradas) {
  for (const char* item : {"Movimentacao_Estoque_Lista_Comparativa", "Movimentacao_Lista_Comparativa_Correcao"}) {
    SCOPED_TRACE(item);
    principal->ExecutaMenu(QString::fromLatin1(item));
    QPointer<QWidget> w = Formulario(QStringLiteral("TFrmListaComparativa"));
    ASSERT_TRUE(w);
    EXPECT_EQ(qobject_cast<TFrmListaComparativa*>(w.data())->Tb_NotasCompra.RecordCount(), 2);
    w->close();
    // The window has to be gone before the next round, or the search by class name could find this
    // one and hide a menu item that opens nothing.
    Libera();
    EXPECT_FALSE(w);
  }
}

}  // namespace
