// Bar code, digitable line, due-date factor and nosso-número digits of the supported banks.
#include <gtest/gtest.h>

#include "platform/boleto/BoletoError.h"
#include "platform/boleto/gbBancos.h"
#include "platform/boleto/gbCodigoBarras.h"
#include "platform/boleto/gbTitulo.h"

using gb::BoletoError;
using plat::Decimal;

namespace {

// The carteira is given as "9" and the account as five digits, so the expected codes also prove
// the zero padding: the free field is 1234, 09, 00000000098, 0012345 and a final 0.
gb::TgbTitulo titulo237(const QString& nossoNumero, const QDate& venc, const char* valor) {
  gb::TgbTitulo t;
  t.Cedente.ContaBancaria.Banco.setCodigo("237");
  t.Cedente.ContaBancaria.CodigoAgencia = "1234";
  t.Cedente.ContaBancaria.NumeroConta = "12345";
  t.Carteira = "9";
  t.NossoNumero = nossoNumero;
  t.DataVencimento = venc;
  t.ValorDocumento = Decimal::fromString(valor);
  return t;
}

// The bank is given as "1" and no branch or account is set. The free field needs neither: it is
// six zeros, the 17 digits of the nosso número and the carteira 17.
gb::TgbTitulo titulo001(const QString& nossoNumero, const QDate& venc, const char* valor) {
  gb::TgbTitulo t;
  t.Cedente.ContaBancaria.Banco.setCodigo("1");
  t.Carteira = "17";
  t.NossoNumero = nossoNumero;
  t.DataVencimento = venc;
  t.ValorDocumento = Decimal::fromString(valor);
  return t;
}

}  // namespace

// The factor is 1000 on 3 July 2000 and grows by one a day. It reaches 9999 on 21 February 2025
// and starts again at 1000 the next day, so 10 March 2025, 16 days later, gives 1016.
TEST(gbCodigoBarras, FatorVencimentoAndBackAroundTheRestart) {
  struct Caso {
    QDate dia;
    int fator;
  } casos[] = {
      {QDate(2000, 7, 3), 1000}, {QDate(2000, 7, 4), 1001}, {QDate(2025, 2, 21), 9999},
      {QDate(2025, 2, 22), 1000}, {QDate(2025, 3, 10), 1016}, {QDate(2049, 10, 13), 9999},
      {QDate(2049, 10, 14), 1000},
  };
  for (const Caso& c : casos) {
    EXPECT_EQ(gb::FatorVencimento(c.dia), c.fator) << c.dia.toString(Qt::ISODate).toStdString();
    // The reverse needs a reference date because a factor repeats after 9000 days. A reference 100
    // days earlier is far nearer to the right cycle than to its neighbours.
    EXPECT_EQ(gb::DataDoFator(c.fator, c.dia.addDays(-100)), c.dia) << c.dia.toString(Qt::ISODate).toStdString();
  }
  // The same factor before and after the restart: the cycle nearest the reference wins.
  EXPECT_EQ(gb::DataDoFator(1016, QDate(2000, 1, 1)), QDate(2000, 7, 19));
  // Factor 1016 is either 19 July 2000 or 10 March 2025; the second lies 99 days from this
  // reference.
  EXPECT_EQ(gb::DataDoFator(1016, QDate(2024, 12, 1)), QDate(2025, 3, 10));
  EXPECT_EQ(gb::DataDoFator(9999, QDate(2025, 3, 1)), QDate(2025, 2, 21));
  // The day before the first one of the cycle has no factor, and a factor below 1000 has no date.
  EXPECT_THROW(gb::FatorVencimento(QDate(2000, 7, 2)), BoletoError);
  EXPECT_THROW(gb::DataDoFator(999, QDate(2025, 1, 1)), BoletoError);
}

TEST(gbCodigoBarras, ModuloDigits) {
  // Weights 2 and 1 alternate from the right and a product above 9 has its digits added, as 7x2 =
  // 14 counts 5. The sum is 35, and 5 are missing to 40.
  EXPECT_EQ(gb::Modulo10("237912340"), 5);      // first field of a 237 line
  EXPECT_EQ(gb::Modulo10("001900000"), 9);
  EXPECT_EQ(gb::Modulo11Resto("237", 9), 9);     // bank 237, digit 2
  EXPECT_EQ(gb::Modulo11("001", 9), 9);          // bank 001, digit 9
  // 5x2 + 9x3 + 9x7 = 100, which leaves 1 by 11; this is the remainder that gives the letter P.
  EXPECT_EQ(gb::Modulo11Resto("0900000000095", 7), 1);
}

TEST(gbCodigoBarras, BarCodeAndLineBothWaysForBothBanks) {
  // In the last case the 43 digits without the general one, weighted 2 to 9 from the right, add up
  // to 578. That leaves 6 by 11, so the general digit is 11 - 6 = 5, the fifth digit of the code
  // and the lone digit of the line.
  struct Caso {
    gb::TgbTitulo titulo;
    const char* campoLivre;
    const char* codigo;
    const char* linha;
  } casos[] = {
      {titulo237("00000000098", QDate(2025, 3, 10), "150.75"), "1234090000000009800123450",
       "23791101600000150751234090000000009800123450",
       "23791.23405 90000.000001 98001.234503 1 10160000015075"},
      // general digit 11 - 0 = 11 and 11 - 1 = 10 both become 1
      {titulo237("00000000098", QDate(2025, 3, 10), "150.00"), "1234090000000009800123450",
       "23791101600000150001234090000000009800123450",
       "23791.23405 90000.000001 98001.234503 1 10160000015000"},
      {titulo237("00000000098", QDate(2025, 3, 10), "150.04"), "1234090000000009800123450",
       "23791101600000150041234090000000009800123450",
       "23791.23405 90000.000001 98001.234503 1 10160000015004"},
      {titulo001("12345670000000098", QDate(2026, 12, 31), "1234.56"), "0000001234567000000009817",
       "00195167700001234560000001234567000000009817",
       "00190.00009 01234.567004 00000.098178 5 16770000123456"},
  };
  for (const Caso& c : casos) {
    EXPECT_EQ(c.titulo.CampoLivre(), QString(c.campoLivre));
    EXPECT_EQ(c.titulo.CodigoBarras(), QString(c.codigo));
    EXPECT_EQ(c.titulo.LinhaDigitavel(), QString(c.linha));
    EXPECT_EQ(gb::CodigoBarrasDaLinha(c.linha), QString(c.codigo));
    // The bare 47 digits must give the same code as the text with dots and spaces.
    EXPECT_EQ(gb::CodigoBarrasDaLinha(gb::SoDigitos(c.linha)), QString(c.codigo));
  }
}

TEST(gbCodigoBarras, WrongDigitOfTheLineNamesItsField) {
  const QString linha = "23791.23405 90000.000001 98001.234503 1 10160000015075";
  struct Caso {
    // An index into the text with its dots and spaces. Index 50 falls in the value, which has no
    // digit of its own: the general digit covers it, so the error names campo 4.
    int posicao;  // a digit changed in the line text
    const char* campo;
  } casos[] = {{2, "campo 1"}, {14, "campo 2"}, {27, "campo 3"}, {38, "campo 4"}, {50, "campo 4"}};
  for (const Caso& c : casos) {
    QString errada = linha;
    // Adds one and wraps 9 to 0, so the character stays a digit and the check digit is what
    // refuses it, not the format.
    errada[c.posicao] = QChar('0' + (errada[c.posicao].digitValue() + 1) % 10);
    try {
      gb::CodigoBarrasDaLinha(errada);
      ADD_FAILURE() << "accepted " << errada.toStdString();
    } catch (const BoletoError& e) {
      EXPECT_TRUE(e.message().contains(c.campo)) << e.message().toStdString();
    }
  }
  EXPECT_THROW(gb::CodigoBarrasDaLinha("23791.23405"), BoletoError);
}

TEST(gbCodigoBarras, ValueAboveTheLimitIsRefused) {
  // The value takes ten digits in cents. This is the largest that fits; 100000000.00 would need
  // eleven.
  EXPECT_EQ(gb::ValorCodigoBarras(Decimal::fromString("99999999.99")), QString("9999999999"));
  EXPECT_EQ(gb::ValorCodigoBarras(Decimal::fromString("0.5")), QString("0000000050"));
  EXPECT_THROW(gb::ValorCodigoBarras(Decimal::fromString("100000000.00")), BoletoError);
  EXPECT_THROW(gb::ValorCodigoBarras(Decimal::fromString("-1")), BoletoError);
}

TEST(gbCodigoBarras, NossoNumeroDigitOfBank237) {
  struct Caso {
    const char* numero;
    const char* digito;
  } casos[] = {{"00000000095", "P"}, {"00000000105", "0"}, {"00000000098", "4"}, {"00000000100", "P"}};
  // Remainder 1 would give 11 - 1 = 10, printed as P, and remainder 0 gives 0. Number 105 shows
  // the latter: 5x2 + 1x4 + 9x7 = 77, a multiple of 11.
  for (const Caso& c : casos) {
    EXPECT_EQ(gb::DigitoNossoNumero237("09", c.numero), QString(c.digito)) << c.numero;
    // The title holds the carteira as "9", and must reach the same digit as "09" above.
    EXPECT_EQ(titulo237(c.numero, QDate(2025, 3, 10), "1").DigitoNossoNumero(), QString(c.digito));
  }
}

TEST(gbCodigoBarras, NossoNumeroOfTheWrongLengthAndUnknownBankRefused) {
  // Ten digits where bank 237 takes eleven; the next line has sixteen where bank 001 takes
  // seventeen.
  EXPECT_THROW(titulo237("0000000098", QDate(2025, 3, 10), "1").CodigoBarras(), BoletoError);
  EXPECT_THROW(titulo001("1234567000000009", QDate(2025, 3, 10), "1").DigitoNossoNumero(), BoletoError);
  gb::TgbTitulo t = titulo237("00000000098", QDate(2025, 3, 10), "1");
  t.Cedente.ContaBancaria.Banco.setCodigo("341");
  try {
    t.DigitoNossoNumero();
    ADD_FAILURE();
  } catch (const BoletoError& e) {
    EXPECT_EQ(e.message(), QString("Banco 341 não suportado"));
  }
  // A bank without a code reads as three zeros, and a short code is filled to three digits.
  gb::TgbBanco b;
  EXPECT_EQ(b.Codigo(), QString("000"));
  b.setCodigo("1");
  EXPECT_EQ(b.Codigo(), QString("001"));
}
