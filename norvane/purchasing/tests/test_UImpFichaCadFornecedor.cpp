// The supplier card rendered to PDF from a real database: the company's trade name, the title, the
// labelled values of the supplier and the empty remarks line, as pdftotext reads them.
#include <QProcess>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include "norvane/core/tests/ImpressaoQt.h"
#include "norvane/purchasing/UImpFichaCadFornecedor.h"
#include "platform/db/testing/TestDatabase.h"
#include "platform/print/LayoutOutput.h"

namespace {

// Runs pdftotext with -layout, which keeps a label and its value on one line, and "-" sends the
// text to standard output. If the tool cannot run, the result is empty and the text checks fail.
QString TextoDoPdf(const QString& Arquivo) {
  QProcess p;
  p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), Arquivo, QStringLiteral("-")});
  p.waitForFinished(60000);
  return QString::fromUtf8(p.readAllStandardOutput());
}

TEST(ImpFichaCadFornecedor, FichaEmPdfTemTituloValoresRotuladosEObs) {
  plat::test::TestDatabase db;
  db->execute("UPDATE EMPRESA SET NOMEFANTASIA = 'LOJA DO TESTE'");
  // Postcode and phone are stored as bare digits and the date in ISO form, while the CNPJ already
  // has its punctuation, so the card must format the first three and leave the last as it is. No
  // remarks are given.
  db->execute(
      "INSERT INTO FORNECEDOR (CDFORNECEDOR, TIPO, NOME, CPF_CNPJ, IE_RG, ENDERECO, BAIRRO, CIDADE, CEP, UF, FONE, "
      "EMAIL, DTCADASTRO) VALUES (3, 'J', 'ACME PECAS', '11.222.333/0001-81', '123.456.789.012', 'RUA DAS FLORES 10', "
      "'CENTRO', 'MARINGA', '87010000', 'PR', '4433221100', 'vendas@acme.com.br', '2026-02-03')");
  const plat::LayoutDocument ficha = TFrmImpFichaCadFornecedor::MontaFicha(*db, 3);
  // ASSERT stops here, since without exactly one page the text checks below would mean nothing.
  ASSERT_EQ(ficha.pageCount(), 1);
  const QString pdf = QString::fromStdString((db.folder() / "ficha.pdf").string());
  plat::LayoutOutput::writePdf(ficha, pdf);
  const QString texto = TextoDoPdf(pdf);
  EXPECT_TRUE(texto.contains(QStringLiteral("LOJA DO TESTE"))) << texto.toStdString();
  EXPECT_TRUE(texto.contains(QStringLiteral("Ficha de Fornecedor")));
  const struct {
    const char* rotulo;
    const char* valor;
  } linhas[] = {{"Nome:", "ACME PECAS"},           {"CNPJ / CPF:", "11.222.333/0001-81"},
                {"IE / RG:", "123.456.789.012"},   {"Endereço:", "RUA DAS FLORES 10"},
                {"Bairro:", "CENTRO"},             {"Cidade:", "MARINGA"},
                {"CEP:", "87010-000"},             {"UF:", "PR"},
                {"Fone:", "(44)3322-1100"},        {"Email:", "vendas@acme.com.br"},
                {"Data Cadastro.:", "03/02/2026"}};
  for (const auto& l : linhas) {
    SCOPED_TRACE(l.rotulo);
    // The values hold dots and parentheses, which a pattern would read as operators; escaped,
    // "(44)3322-1100" matches literally. The \s+ accepts whatever gap the layout leaves between
    // label and value.
    const QRegularExpression linha(QRegularExpression::escape(QString::fromUtf8(l.rotulo)) + QStringLiteral("\\s+") +
                                   QRegularExpression::escape(QString::fromUtf8(l.valor)));
    EXPECT_TRUE(texto.contains(linha)) << texto.toStdString();
  }
  // The label must be printed even though this supplier has no remarks.
  EXPECT_TRUE(texto.contains(QStringLiteral("Obs.:")));
  // A supplier that does not exist gives no page.
  EXPECT_EQ(TFrmImpFichaCadFornecedor::MontaFicha(*db, 99).pageCount(), 0);
}

}  // namespace
