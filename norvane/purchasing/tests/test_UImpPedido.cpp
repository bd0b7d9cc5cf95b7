// The purchase-order printouts rendered to PDF and read back with pdftotext: an order of 25 lines
// continues over pages with its summary after the last line, the pending lines under their title,
// and the price request of a purchase list with its name as title and the user as contact.
#include <QProcess>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include "norvane/purchasing/UImpGeraPedido.h"
#include "norvane/purchasing/UImpPedido.h"
#include "norvane/purchasing/UImpPedidoCompraPendencia.h"
#include "platform/db/testing/TestDatabase.h"
#include "platform/print/LayoutOutput.h"

namespace {

// Writes the document into the given folder and returns its text as pdftotext lays it out. The
// wait is limited to 60 seconds, and a failed run yields an empty string, which fails the caller's
// checks.
QString TextoDoPdf(const plat::LayoutDocument& Documento, const std::filesystem::path& Pasta, const char* Nome) {
  const QString pdf = QString::fromStdString((Pasta / Nome).string());
  plat::LayoutOutput::writePdf(Documento, pdf);
  QProcess p;
  p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
  p.waitForFinished(60000);
  return QString::fromUtf8(p.readAllStandardOutput());
}

// Builds N order lines as text that is already formatted, because the printouts take strings. The
// values in each row must follow the column order declared here. Numbers are padded to two digits,
// so "PRODUTO 01" can never be found inside "PRODUTO 10".
plat::TableRows Linhas(int N) {
  plat::TableRows linhas({QStringLiteral("CDPRODUTO"), QStringLiteral("NUMORIGINAL"), QStringLiteral("DESCRICAO"),
                          QStringLiteral("QUANT"), QStringLiteral("VALORUNITARIO"), QStringLiteral("IPI"),
                          QStringLiteral("VALORTOTAL")});
  for (int i = 1; i <= N; ++i)
    linhas.addRow({QString::number(100 + i), QStringLiteral("NO-%1").arg(i), QStringLiteral("PRODUTO %1").arg(i, 2, 10, QLatin1Char('0')),
                   QStringLiteral("1,00"), QStringLiteral("2,00"), QString(), QStringLiteral("2,00")});
  return linhas;
}

// Everything printed is built in memory; the database only lends its folder for the PDF.
TEST(ImpPedido, VinteECincoLinhasContinuamNasPaginasComOResumoNoFim) {
  plat::test::TestDatabase db;
  TEmpresaImpressaoCompra empresa;
  empresa.NomeFantasia = QStringLiteral("LOJA DO TESTE");
  empresa.Telefone = QStringLiteral("4433221100");
  // The total agrees with the lines: 25 lines at 2,00 make 50,00.
  TPedidoCompraImpressao pedido{QStringLiteral("12"), QStringLiteral("05/03/2026"), QStringLiteral("7"),
                          QStringLiteral("ACME PECAS"), QStringLiteral("50,00"), QStringLiteral("URGENTE")};
  const plat::TableRows linhas = Linhas(25);
  // Lines large enough to need more than one page.
  plat::LayoutDocument d = TFrmImpPedido::Monta(empresa, QStringLiteral("LOJA DO TESTE -  4433221100"), pedido, linhas, QString());
  const QString texto = TextoDoPdf(d, db.folder(), "pedido.pdf");
  EXPECT_TRUE(texto.contains(QStringLiteral("Solicitamos o forneceimnto do(s) seguinte(s) item(ns)"))) << texto.toStdString();
  // The text extraction may widen or narrow the run of blanks before the phone, so the pattern
  // accepts any gap.
  EXPECT_TRUE(texto.contains(QRegularExpression(QStringLiteral("LOJA DO TESTE -\\s+4433221100"))));
  EXPECT_TRUE(texto.contains(QStringLiteral("FORNECEDOR: ACME PECAS")));
  // Exactly one occurrence of each proves that a page change neither drops a line nor prints it
  // twice.
  for (int i = 1; i <= 25; ++i) EXPECT_EQ(texto.count(QStringLiteral("PRODUTO %1").arg(i, 2, 10, QLatin1Char('0'))), 1) << i;
  EXPECT_GT(texto.indexOf(QStringLiteral("VALOR NOTA: 50,00")), texto.indexOf(QStringLiteral("PRODUTO 25")));
  EXPECT_TRUE(texto.contains(QStringLiteral("VALOR FRETE:")));
  EXPECT_TRUE(texto.contains(QStringLiteral("Sistema Norvane ERP")));
  // More lines than a page holds: the order goes on over the next page.
  const plat::TableRows muitas = Linhas(60);
  // Sixty lines cannot fit on one page, so only the page count matters here and the heading is
  // left empty.
  EXPECT_GT(TFrmImpPedido::Monta(empresa, QString(), pedido, muitas, QString()).pageCount(), 1);
}

// Two shorter printouts share the company data: the order's pending lines, and the price request
// made from a purchase list. The order has no supplier code and no remarks, so both must be
// accepted empty.
TEST(ImpPedido, PendenciaEListaDeCompra) {
  plat::test::TestDatabase db;
  TEmpresaImpressaoCompra empresa;
  empresa.NomeFantasia = QStringLiteral("LOJA DO TESTE");
  empresa.Telefone = QStringLiteral("4433221100");
  TPedidoCompraImpressao pedido{QStringLiteral("12"), QStringLiteral("05/03/2026"), QString(), QStringLiteral("ACME PECAS"),
                          QStringLiteral("50,00"), QString()};
  const plat::TableRows linhas = Linhas(2);
  // The print date is passed in as the 6th while the order is dated the 5th, so the check below
  // cannot be satisfied by the wrong date.
  const QString pendencia =
      TextoDoPdf(TFrmImpPedidoCompraPendencia::Monta(empresa, QDate(2026, 3, 6), pedido, linhas), db.folder(), "p.pdf");
  EXPECT_TRUE(pendencia.contains(QStringLiteral("ITENS PENDENTES DO PEDIDO DE COMPRA"))) << pendencia.toStdString();
  EXPECT_TRUE(pendencia.contains(QStringLiteral("Data de Impressão 06/03/2026")));
  EXPECT_TRUE(pendencia.contains(QStringLiteral("PRODUTO 02")));

  // The price request has a column set of its own, without price or total, since those are what
  // the supplier is being asked for.
  plat::TableRows lista({QStringLiteral("DESCRICAO"), QStringLiteral("UNIDADE"), QStringLiteral("QUANT"), QStringLiteral("NUMORIGINAL")});
  lista.addRow({QStringLiteral("FILTRO DE OLEO"), QStringLiteral("UN"), QStringLiteral("10,00"), QStringLiteral("FO-10")});
  // The list's name becomes the title and the user's name is printed after CONTATO. A different
  // file name keeps both PDFs in the folder.
  const QString pedidoPrecos = TextoDoPdf(
      TFrmImpGeraPedido::Monta(empresa, QStringLiteral("COMPRAS DE MARCO"), QStringLiteral("MARIA"), QDate(2026, 3, 6), lista),
      db.folder(), "l.pdf");
  EXPECT_TRUE(pedidoPrecos.contains(QStringLiteral("COMPRAS DE MARCO"))) << pedidoPrecos.toStdString();
  EXPECT_TRUE(pedidoPrecos.contains(QStringLiteral("CONTATO MARIA")));
  EXPECT_TRUE(pedidoPrecos.contains(QStringLiteral("QTDE A PEDIR")));
  EXPECT_TRUE(pedidoPrecos.contains(QStringLiteral("FILTRO DE OLEO")));
}

}  // namespace
