// The boleto page as a PDF: its texts show the line, nosso número, value and due date, and the
// bar code drawn on the page reads back as the line's 44 digits. The preview tells whether the
// user printed.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "platform/boleto/gbBoletoPagina.h"
#include "platform/boleto/gbTitulo.h"
#include "platform/print/LayoutOutput.h"
#include "platform/print/tests/PdfProbe.h"

using plat::Decimal;

namespace {

// Builds one complete title for the given bank. The nosso número follows the bank's own length: 11
// digits for 237, and 17 for 001, where it begins with the seven digits 1234567.
gb::TgbTitulo titulo(const QString& banco) {
  gb::TgbTitulo t;
  t.Cedente.Nome = "Comércio Três Irmãos Ltda";
  t.Cedente.NumeroCPFCGC = "12.345.678/0001-95";
  t.Cedente.ContaBancaria.Banco.setCodigo(banco);
  t.Cedente.ContaBancaria.CodigoAgencia = "1234";
  t.Cedente.ContaBancaria.NumeroConta = "12345";
  t.Cedente.ContaBancaria.DigitoConta = "6";
  t.Carteira = banco == "237" ? "09" : "17";
  t.NossoNumero = banco == "237" ? "00000000098" : "12345670000000098";
  t.NumeroDocumento = "1001-1";
  t.ValorDocumento = Decimal::fromString("1234.56");
  t.DataVencimento = QDate(2027, 1, 10);
  t.DataDocumento = QDate(2026, 12, 17);
  t.LocalPagamento = "PAGÁVEL EM QUALQUER BANCO ATÉ O VENCIMENTO";
  t.Sacado.Nome = "José da Conceição";
  t.Sacado.NumeroCPFCGC = "123.456.789-09";
  return t;
}

}  // namespace

TEST(gbBoletoPagina, PdfShowsTheSlipAndItsBarCodeReadsBack) {
  QTemporaryDir dir;
  for (const char* banco : {"237", "001"}) {
    const gb::TgbTitulo t = titulo(banco);
    const QString pdf = dir.filePath(QString("boleto%1.pdf").arg(banco));
    plat::LayoutOutput::writePdf(gb::DocumentoBoleto(t), pdf);
    const QString texto = plat::test::pdfText(pdf);
    EXPECT_TRUE(texto.contains(t.LinhaDigitavel())) << banco;
    EXPECT_TRUE(texto.contains(gb::NossoNumeroImpresso(t))) << banco;
    EXPECT_TRUE(texto.contains("1.234,56"));
    EXPECT_TRUE(texto.contains("10/01/2027"));
    EXPECT_TRUE(texto.contains(gb::CodigoBancoComDigito(banco)));
    // The code is read from an image of the finished page, so the check covers the bars as drawn
    // and not just the number behind them. Interleaved 2 of 5 encodes digits in pairs, which the
    // even count of 44 fits.
    const QStringList lidos = plat::test::decodeBarcodes(plat::test::pdfPageToPng(pdf, 1, 300));
    EXPECT_TRUE(lidos.contains("I2/5:" + t.CodigoBarras())) << lidos.join(' ').toStdString();
  }
  // Digit 4 comes from 0900000000098 weighted 2 to 7 from the right: 8x2 + 9x3 + 9x7 = 106,
  // remainder 7 by 11, and 11 - 7 = 4.
  EXPECT_EQ(gb::NossoNumeroImpresso(titulo("237")), QString("09/00000000098-4"));
  EXPECT_EQ(gb::CodigoBancoComDigito("237"), QString("237-2"));
  EXPECT_EQ(gb::CodigoBancoComDigito("001"), QString("001-9"));
}

// The instructions say what the remittance sends: the daily discount "por dia", a fixed one without,
// no interest line for an amount that rounds to 0,00.
TEST(gbBoletoPagina, InstructionsSayTheDiscountAndInterestTheFileSends) {
  gb::TgbTitulo t = titulo("237");
  t.DataDesconto = QDate(2026, 12, 22);
  t.ValorDesconto = Decimal::fromString("0.20");
  t.DescontoPorDia = true;
  t.DataMoraJuros = QDate(2027, 1, 11);
  // Less than half a cent a day, so it rounds to 0,00 and the interest line must be missing
  // although the title carries a date and a value for it.
  t.ValorMoraJuros = Decimal::fromString("0.0049");
  // Reads the texts straight from the layout, with no PDF written.
  const auto texto = [](const gb::TgbTitulo& x) { return gb::DocumentoBoleto(x).pageTexts(0).join('\n'); };
  QString visto = texto(t);
  EXPECT_TRUE(visto.contains("ATÉ 22/12/2026 CONCEDER DESCONTO DE R$ 0,20 POR DIA")) << visto.toStdString();
  EXPECT_FALSE(visto.contains("COBRAR MORA"));
  t.DescontoPorDia = false;
  t.ValorDesconto = Decimal::fromString("6.00");
  t.ValorMoraJuros = Decimal::fromString("0.10");
  visto = texto(t);
  EXPECT_TRUE(visto.contains("ATÉ 22/12/2026 CONCEDER DESCONTO DE R$ 6,00")) << visto.toStdString();
  // The interest line is present in this second text but ends in AO DIA, so it cannot satisfy a
  // search for POR DIA.
  EXPECT_FALSE(visto.contains("POR DIA"));
  EXPECT_TRUE(visto.contains("APÓS 11/01/2027 COBRAR MORA DE R$ 0,10 AO DIA"));
}

TEST(gbBoletoPagina, PreviewReportsWhetherItWasPrinted) {
  // Both answers are tried, since the handler's result has to come back unchanged through
  // VisualizarBoleto.
  for (bool imprimiu : {true, false}) {
    QString visto;
    plat::LayoutOutput::setPrintedPreviewHandler([&](const plat::LayoutDocument& doc, const QString&) {
      visto = doc.pageTexts(0).join('\n');
      return imprimiu;
    });
    EXPECT_EQ(gb::VisualizarBoleto(titulo("237")), imprimiu);
    EXPECT_TRUE(visto.contains(titulo("237").LinhaDigitavel()));
  }
  // The handler captures locals of the loop by reference and is held by LayoutOutput, so it is
  // replaced before another test can call it.
  plat::LayoutOutput::setPrintedPreviewHandler({});
}
