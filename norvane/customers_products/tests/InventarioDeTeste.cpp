/*
 * Fills a test database with a small fixed catalogue, records sales and purchases against it, and
 * drives the dialogs and windows that work on it. The movement helpers take a product's code as
 * given, so the catalogue goes in first; they share one counter for their keys. The two dialog
 * helpers only queue a step on the ModalScript, which runs when the dialog opens, so they are
 * called before the action that opens it. Printouts and sheets are read back through the programs
 * pdftotext and unzip, which must be installed where the tests run.
 */
#include "InventarioDeTeste.h"

#include <QCoreApplication>
#include <QPointer>
#include <QProcess>
#include <QTemporaryDir>

#include <QComboBox>
#include <QPushButton>

#include <gtest/gtest.h>

#include <QTest>

#include "norvane/core/UDigitaBusca.h"
#include "norvane/core/U_FabricaFormularios.h"
#include "norvane/core/U_Principal.h"
#include "norvane/customers_products/UFiltroProduto.h"
#include "platform/db/Connection.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBLookupCombo.h"
#include "platform/ui/testing/ModalScript.h"
#include "platform/print/LayoutOutput.h"

// The statements run in the order of the list: groups, family and rates come before the products
// that name them. The products differ on purpose-relevant points: 1 alone has rates, and an
// initial stock (8) other than its forecast (10); 3 has zero stock and alone has a family; 5 has
// neither group nor initial stock. Group 2 holds products 3 and 4.
void InsereInventarioDeTeste(plat::Connection& c) {
  for (const char* sql :
       {"INSERT INTO GRUPON1 (CDGRUPO1, DESCRICAO) VALUES (1, 'FERRAMENTAS')",
        "INSERT INTO GRUPON1 (CDGRUPO1, DESCRICAO) VALUES (2, 'PEÇAS')",
        "INSERT INTO FAMILIA (CDFAMILIA, DESCRICAO) VALUES (4, 'FILTROS')",
        "INSERT INTO ICMS (CDICMS, DESCRICAO, PERCENTUAL, SUBSTITUIDO) VALUES (1, 'ICMS 18', 18, 'F')",
        "INSERT INTO IPI (CDIPI, DESCRICAO, PERCENTUAL) VALUES (1, 'IPI 5', 5)",
        "INSERT INTO PRODUTO (CDPRODUTO, DESCRICAO, NUMORIGINAL, UNIDADE, LOCALIZACAO, CDGRUPO1, CDFAMILIA, HABILITADO, "
        "ESTOQUEPREVISTO, ESTOQUE, ESTMEDIO, PRECOCUSTO, PRECOCUSTOFISCAL, PRECOVENDA, REDUCAO_BICMS, CDICMS, CDIPI, "
        "ESTOQUEINICIAL, DTESTOQUEINICIAL) VALUES (1, 'CHAVE DE FENDA', 'CF-10', 'UN', 'A1', 1, NULL, 'S', 10, 10, 2, 4.5, "
        "4.2, 9, 10, 1, 1, 8, '2026-03-01')",
        "INSERT INTO PRODUTO (CDPRODUTO, DESCRICAO, NUMORIGINAL, UNIDADE, LOCALIZACAO, CDGRUPO1, HABILITADO, "
        "ESTOQUEPREVISTO, ESTMEDIO, PRECOCUSTO, PRECOCUSTOFISCAL, PRECOVENDA, ESTOQUEINICIAL, DTESTOQUEINICIAL) "
        "VALUES (2, 'ALICATE', 'AL-20', 'UN', 'A2', 1, 'S', 5, 0, 12, 11, 20, 5, '2026-03-01')",
        "INSERT INTO PRODUTO (CDPRODUTO, DESCRICAO, NUMORIGINAL, UNIDADE, LOCALIZACAO, CDGRUPO1, CDFAMILIA, HABILITADO, "
        "ESTOQUEPREVISTO, ESTMEDIO, PRECOCUSTO, PRECOCUSTOFISCAL, PRECOVENDA, ESTOQUEINICIAL, DTESTOQUEINICIAL) "
        "VALUES (3, 'FILTRO DE OLEO', 'FO-30', 'PC', 'B1', 2, 4, 'S', 0, 0, 0, 0, 15, 0, '2026-03-01')",
        "INSERT INTO PRODUTO (CDPRODUTO, DESCRICAO, NUMORIGINAL, UNIDADE, LOCALIZACAO, CDGRUPO1, HABILITADO, "
        "ESTOQUEPREVISTO, ESTMEDIO, PRECOCUSTO, PRECOCUSTOFISCAL, PRECOVENDA, ESTOQUEINICIAL, DTESTOQUEINICIAL) "
        "VALUES (4, 'FILTRO DE AR', 'FO-31', 'PC', 'B2', 2, 'S', 7, 1, 8, 8, 14, 7, '2026-03-01')",
        "INSERT INTO PRODUTO (CDPRODUTO, DESCRICAO, NUMORIGINAL, UNIDADE, HABILITADO, ESTOQUEPREVISTO, PRECOCUSTO, "
        "PRECOVENDA) VALUES (5, 'MARTELO VELHO', 'MV-50', 'UN', 'N', 1, 3, 6)",
        "INSERT INTO PRODUTO (CDPRODUTO, DESCRICAO, NUMORIGINAL, UNIDADE, LOCALIZACAO, CDGRUPO1, HABILITADO, "
        "ESTOQUEPREVISTO, ESTMEDIO, PRECOCUSTO, PRECOCUSTOFISCAL, PRECOVENDA, ESTOQUEINICIAL, DTESTOQUEINICIAL) "
        "VALUES (120, 'CORREIA', 'CO-120', 'UN', 'C1', 1, 'S', 4, 0, 10, 10, 18, 4, '2026-03-01')",
        "INSERT INTO PRODUTO (CDPRODUTO, DESCRICAO, NUMORIGINAL, UNIDADE, LOCALIZACAO, CDGRUPO1, HABILITADO, "
        "ESTOQUEPREVISTO, ESTMEDIO, PRECOCUSTO, PRECOCUSTOFISCAL, PRECOVENDA, ESTOQUEINICIAL, DTESTOQUEINICIAL) "
        "VALUES (121, 'CORREIA DENTADA', 'CO-121', 'UN', 'C2', 1, 'S', 6, 0, 20, 19, 35, 6, '2026-03-01')"})
    c.execute(sql);
}

namespace {
// Last key handed out. It is raised before use, so the first movement gets 1001, and it is not
// reset between tests of one run: a test must not count on a particular key.
int proximo = 1000;
}

// Faturado goes to JAIMPRESSONOTA as 'S' or 'N' while JAIMPRESSONOTAGRANDE stays NULL. The helper
// itself does not change the stock columns of PRODUTO.
void VendeNoPedido(plat::Connection& c, int CdProduto, const plat::Decimal& Quantidade, const QDate& Data, bool Faturado) {
  const int pedido = ++proximo;
  c.execute("INSERT INTO PEDIDOVENDA (CDPEDIDOVENDA, DATA, JAIMPRESSONOTA, JAIMPRESSONOTAGRANDE) VALUES (:P, :D, :F, NULL)",
            {{"P", pedido}, {"D", Data}, {"F", Faturado ? "S" : "N"}});
  // The line can reuse the order's number as its own key because an order made here has exactly
  // one line.
  c.execute("INSERT INTO ITENSPEDIDOVENDA (CDITEMPEDIDOVENDA, CDPEDIDOVENDA, CDPRODUTO, QUANTIDADE) VALUES (:I, :P, :C, :Q)",
            {{"I", pedido}, {"P", pedido}, {"C", CdProduto}, {"Q", Quantidade}});
}

// The mirror of VendeNoPedido: here the mark goes to JAIMPRESSONOTAGRANDE and JAIMPRESSONOTA is
// NULL. Used together, the two helpers exercise both columns.
void VendeNaOrdem(plat::Connection& c, int CdProduto, const plat::Decimal& Quantidade, const QDate& Data, bool Faturado) {
  const int ordem = ++proximo;
  c.execute("INSERT INTO ORDEMSERVICO (CDORDEMSERVICO, DATA, JAIMPRESSONOTA, JAIMPRESSONOTAGRANDE) VALUES (:P, :D, NULL, :F)",
            {{"P", ordem}, {"D", Data}, {"F", Faturado ? "S" : "N"}});
  c.execute(
      "INSERT INTO ITENSORDEMSERVICO (CDITEMORDEMSERVICO, CDORDEMSERVICO, CDPRODUTO, QUANTIDADE) VALUES (:I, :P, :C, :Q)",
      {{"I", ordem}, {"P", ordem}, {"C", CdProduto}, {"Q", Quantidade}});
}

// A purchase has no invoiced mark; Entrada, the entry date, is the only date stored.
void CompraNaNota(plat::Connection& c, int CdProduto, const plat::Decimal& Quantidade, const QDate& Entrada) {
  const int nota = ++proximo;
  c.execute("INSERT INTO NOTACOMPRA (CDNOTACOMPRA, DTENTRADANOTA) VALUES (:P, :D)", {{"P", nota}, {"D", Entrada}});
  c.execute("INSERT INTO ITENSNOTACOMPRA (CDITENSNOTACOMPRA, CDNOTACOMPRA, CDPRODUTO, QUANT) VALUES (:I, :P, :C, :Q)",
            {{"I", nota}, {"P", nota}, {"C", CdProduto}, {"Q", Quantidade}});
}

// The statement must call its parameter :K, the name bound here.
plat::Decimal DecimalDe(plat::Connection& c, const char* Sql, int Chave) {
  return c.scalar(Sql, {{"K", Chave}}).asDecimal();
}

// The PDF lives in a temporary folder that is deleted when pasta goes out of scope, so pdftotext
// has to end before the return. The last argument "-" sends the text to standard output.
QString TextoDoPdf(const plat::LayoutDocument& Documento, int Pagina) {
  QTemporaryDir pasta;
  const QString pdf = pasta.filePath(QStringLiteral("impressao.pdf"));
  plat::LayoutOutput::writePdf(Documento, pdf);
  QStringList args = {QStringLiteral("-layout")};
  // The same number as first and last page limits the reading to it: 2 gives "-f 2 -l 2".
  if (Pagina > 0) args << "-f" << QString::number(Pagina) << "-l" << QString::number(Pagina);
  args << pdf << QStringLiteral("-");
  QProcess p;
  p.start(QStringLiteral("pdftotext"), args);
  p.waitForFinished(60000);
  return QString::fromUtf8(p.readAllStandardOutput());
}

// An .xlsx file is a zip archive, and -p writes the one member asked for to standard output. The
// result is the raw XML, so tags surround the texts and a "&" reads as "&amp;".
QString TextosDaPlanilha(const QString& Arquivo) {
  QProcess unzip;
  unzip.start(QStringLiteral("unzip"), {QStringLiteral("-p"), Arquivo, QStringLiteral("xl/sharedStrings.xml")});
  unzip.waitForFinished(30000);
  return QString::fromUtf8(unzip.readAllStandardOutput());
}

void DigitaBuscaNaGrade(plat::test::ModalScript& modais, const char* texto) {
  // The step keeps the pointer, not a copy of the text, so the text must live until the dialog
  // opens; a string literal does.
  modais.then<TFrmDigitaBusca>([texto](TFrmDigitaBusca* d) {
    QTest::keyClicks(d->Edit_string, texto);
    QTest::keyClick(d->Edit_string, Qt::Key_Return);
  });
}

void FiltraPorGrupo(plat::test::ModalScript& modais, const char* grupo) {
  modais.then<TFrmFiltro_produto>([grupo](TFrmFiltro_produto* d) {
    const int t = d->CB_CONSULTA->findText(QStringLiteral("GRUPO"));
    d->CB_CONSULTA->setCurrentIndex(t);
    // setCurrentIndex does not emit activated, which Qt sends only for a user's choice, so it is
    // emitted by hand. The field is chosen before the value list is searched.
    emit d->CB_CONSULTA->activated(t);
    const int i = d->LKP_DADO->findText(QString::fromUtf8(grupo));
    d->LKP_DADO->setCurrentIndex(i);
    emit d->LKP_DADO->activated(i);
    d->Bt_Montar->click();
    d->Bt_OK->click();
  });
}

// An ASSERT that fails here leaves only this function; the calling test goes on. The trace adds
// the menu item to each failure message.
void AbreEFechaPeloMenu(TFrmPrincipal& Principal, const char* Item, const char* Classe) {
  SCOPED_TRACE(Item);
  ASSERT_TRUE(FormularioDisponivel(QString::fromLatin1(Classe)));
  Principal.ExecutaMenu(QString::fromLatin1(Item));
  QPointer<QWidget> w = Formulario(QString::fromLatin1(Classe));
  ASSERT_TRUE(w);
  EXPECT_TRUE(w->isVisible());
  w->close();
  // Runs the pending deferred deletions now. Without it a window that deletes itself that way on
  // closing would still exist at the next check.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(w.isNull());
  EXPECT_EQ(Formulario(QString::fromLatin1(Classe)), nullptr);
}
