// The customer's record sheet rendered to PDF from a real database: the company's trade name, the
// title, the labelled values of the customer with the phone given and its notes, as pdftotext
// reads them.
#include <QProcess>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include "norvane/core/tests/ImpressaoQt.h"
#include "norvane/customers_products/UImpFichaCadCliente.h"
#include "platform/db/testing/TestDatabase.h"
#include "platform/print/LayoutOutput.h"

namespace {

// Turns a customer's sheet into a PDF in the test database's folder and gives back its text, so
// that the tests compare what a reader of the page would see. The layout comes from MontaFicha,
// which takes the connection, the customer code and the phone; the text is then searched for
// labels followed by their values. The pdftotext program must be installed, since without it the
// text is empty and the searches fail.
QString TextoDaFicha(const plat::test::TestDatabase& db, const plat::LayoutDocument& ficha) {
  const QString pdf = QString::fromStdString((db.folder() / "ficha_cliente.pdf").string());
  plat::LayoutOutput::writePdf(ficha, pdf);
  QProcess p;
  // The -layout option keeps a label and its value on the same text line, and the final dash sends
  // the text to standard output instead of a file.
  p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
  p.waitForFinished(60000);
  return QString::fromUtf8(p.readAllStandardOutput());
}

TEST(ImpFichaCadCliente, FichaEmPdfTemEmpresaTituloValoresRotuladosEObs) {
  plat::test::TestDatabase db;
  db->execute("UPDATE EMPRESA SET NOMEFANTASIA = 'LOJA DO TESTE'");
  db->execute(
      "INSERT INTO CLIENTE (CDCLIENTE, TIPO, NOME, CPF_CNPJ, IE, ENDERECO, BAIRRO, CIDADE, CEP, ESTADO, EMAIL, "
      "DTCADASTRO, OBS) VALUES (4, 'F', 'ANA SOUZA', '529.982.247-25', '12.345.678-9', 'RUA DAS FLORES', 'CENTRO', "
      "'MARINGA', '87010000', 'PR', 'ana@exemplo.com.br', '2026-03-04', 'PAGA SEMPRE EM DIA')");
  // The phone is an argument and the inserted customer has none, so the number on the sheet can
  // only come from here: 4433221100 is printed as (44)3322-1100.
  const plat::LayoutDocument ficha = TFrmImpFichaCadCliente::MontaFicha(*db, 4, QStringLiteral("4433221100"));
  ASSERT_EQ(ficha.pageCount(), 1);
  const QString texto = TextoDaFicha(db, ficha);
  EXPECT_TRUE(texto.contains(QStringLiteral("LOJA DO TESTE"))) << texto.toStdString();
  EXPECT_TRUE(texto.contains(QStringLiteral("Ficha do Cliente")));
  const struct {
    const char* rotulo;
    const char* valor;
  } linhas[] = {{"Nome:", "ANA SOUZA"},         {"CNPJ / CPF:", "529.982.247-25"},
                {"IE / RG:", "12.345.678-9"},   {"Endereço:", "RUA DAS FLORES"},
                {"Bairro:", "CENTRO"},          {"Cidade:", "MARINGA"},
                {"CEP:", "87010-000"},          {"UF:", "PR"},
                {"Fone:", "(44)3322-1100"},     {"Email:", "ana@exemplo.com.br"},
                {"Data Cadastro.:", "04/03/2026"}, {"Obs:", "PAGA SEMPRE EM DIA"}};
  for (const auto& l : linhas) {
    SCOPED_TRACE(l.rotulo);
    // Labels and values are escaped because they hold dots and parentheses, which would otherwise
    // act as pattern characters. The gap accepts any run of blanks, as its width depends on the
    // page layout.
    const QRegularExpression linha(QRegularExpression::escape(QString::fromUtf8(l.rotulo)) + QStringLiteral("\\s+") +
                                   QRegularExpression::escape(QString::fromUtf8(l.valor)));
    EXPECT_TRUE(texto.contains(linha)) << texto.toStdString();
  }
  // A customer without phone, notes or dates still gives its sheet; one that does not exist, none.
  db->execute("INSERT INTO CLIENTE (CDCLIENTE, NOME) VALUES (5, 'BIA')");
  const QString vazio = TextoDaFicha(db, TFrmImpFichaCadCliente::MontaFicha(*db, 5, QString()));
  EXPECT_TRUE(vazio.contains(QRegularExpression(QStringLiteral("Nome:\\s+BIA")))) << vazio.toStdString();
  // An unknown code gives a document with no pages rather than an exception.
  EXPECT_EQ(TFrmImpFichaCadCliente::MontaFicha(*db, 99, QString()).pageCount(), 0);
}

}  // namespace
