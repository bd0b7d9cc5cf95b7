// The Sintegra invoice records and the file's writer: records 50 and 54 of fixture purchase and
// outgoing invoices read back field by field, the rounding of their amounts, the refused values,
// the record-60A situations, and the lines written to the file as 126 Latin-1 bytes and CR LF.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "norvane/core/U_Globais.h"
#include "norvane/invoicing/URegistrosNotasSintegra.h"
#include "norvane/invoicing/USintegraLayout.h"
#include "norvane/invoicing/UnitSintegra.h"

using plat::Decimal;

namespace {

// Amounts are built from text so that halfway cases such as 1.00005 are exact, which a binary
// floating-point literal could not promise.
Decimal D(const char* t) { return Decimal::fromString(t); }
QString B(int n) { return QString(n, u' '); }

TEST(UnitSintegraTexto, SoDigitosESituacoesDo60A) {
  EXPECT_EQ(SoDigitos("12.345.678/0001-90"), "12345678000190");
  EXPECT_EQ(SoDigitos("ISENTO"), "");
  // A situation is four characters wide, so F1 becomes F and three blanks. Codes such as 01T0700
  // keep their last four digits, except that 0500 becomes ISS; 01T2500 is not converted and comes
  // back unchanged.
  const std::pair<const char*, const char*> casos[] = {
      {"Can-T", "CANC"},    {"DT", "DESC"},       {"F1", "F   "},       {"I1", "I   "},      {"N1", "N   "},
      {"01T0700", "0700"}, {"01T1200", "1200"}, {"01T1700", "1700"}, {"01T0500", "ISS "}, {"01T2500", "01T2500"},
  };
  for (const auto& [de, para] : casos) EXPECT_EQ(ConverteSitTributaria(de), para) << de;
}

TEST(UnitSintegraValor, QuatroDecimaisMeioParaParDepoisCentavosMeioParaCima) {
  // Two roundings in sequence give results that a single one would not: 2.34495 goes to 2.3450 and
  // then to 2.35, while rounding straight to cents would give 2.34. A negative value that rounds
  // to zero loses its minus sign.
  const std::pair<const char*, const char*> casos[] = {
      {"17", "17.00"},         {"0.125", "0.13"},     {"2.34495", "2.35"},  // 2.3450 at four, then cents
      {"1.00005", "1.00"},     {"1.00015", "1.00"},   // 1.0000 and 1.0002 at four
      {"-0.004", "0.00"},      {"-12.5", "-12.50"},
  };
  for (const auto& [v, t] : casos) EXPECT_EQ(ValorRegistroSintegra(D(v)), t) << v;
  // With three decimals the first step is still at four: 2.50045 goes to the even 2.5004 and then
  // 2.500, while 2.50051 goes to 2.5005 and then up to 2.501.
  EXPECT_EQ(ValorRegistroSintegra(D("2.50045"), 3), "2.500");
  EXPECT_EQ(ValorRegistroSintegra(D("2.50051"), 3), "2.501");
}

// A purchase invoice whose two items are 600 and 400 of 1000, so amounts of the whole invoice
// split 60 % and 40 %. The items differ in rate, 17 and 0, which yields two groups. Other tests
// change single fields of this copy, and their expected numbers rest on these values.
NotaCompraSintegra NotaCompra() {
  NotaCompraSintegra n;
  n.NumNota = "1234";
  n.DtEntradaNota = QDate(2026, 11, 5);
  n.UF = "SP";
  n.CPF_CNPJ = "12.345.678/0001-90";
  n.IE_RG = "123.456.789";
  n.Serie = "1";
  n.CFOP = "1102";
  n.ValorFrete = D("50");
  n.FreteIncluso = true;
  n.OutrasDespesas = D("20");
  n.Desconto = D("100");
  n.ValorTotalProdutos = D("1000");
  n.ValorIPI = D("30");
  ItemNotaCompraSintegra a;
  a.ICMS = D("17");
  a.IPI = D("5");
  a.NumItem = 1;
  a.CdProduto = 77;
  a.Quant = D("2.5");
  a.ValorTotal = D("600");
  a.CFOP = "1102";
  a.STributaria = "000";
  // Copied from the first item, so quantity and CFOP stay equal and only the fields set below
  // differ.
  ItemNotaCompraSintegra b = a;
  b.ICMS = D("0");
  b.IPI = D("0");
  b.NumItem = 2;
  b.CdProduto = 78;
  b.ValorTotal = D("400");
  b.STributaria = "040";
  n.Itens = {a, b};
  return n;
}

TEST(UnitSintegraRegistro50, NotaDeCompraUmRegistroPorAliquota) {
  const QStringList linhas = Registros50NotaCompra(NotaCompra(), "99888777000166", "01");
  // The invoice comes to 1000 + 50 + 20 - 100 + 30 = 1000, and the groups take 400 and 600 of it.
  // "Other" at rate 0 is 400 + 20 + 8 - 40 = 388.
  ASSERT_EQ(linhas.size(), 2);
  // Rate 0 first: 40 % of the invoice, its value in "other" with freight, expenses and discount.
  EXPECT_EQ(linhas[0], QStringLiteral("50") + "12345678000190" + "123456789" + B(5) + "20261105" + "SP" + "01" +
                           "1  " + "001234" + "1102" + "T" + "0000000040000" + "0000000000000" + "0000000000000" +
                           "0000000000000" + "0000000038800" + "0000" + "N");
  // Rate 17: base 600 + 30 freight - 60 discount, ICMS 96,90, total with the IPI share.
  const QString& l = linhas[1];
  EXPECT_EQ(l.size(), TamanhoRegistroSintegra);
  EXPECT_EQ(CampoDaLinhaSintegra(l, "ValorTotal"), "0000000060000");
  EXPECT_EQ(CampoDaLinhaSintegra(l, "BaseICMS"), "0000000057000");
  EXPECT_EQ(CampoDaLinhaSintegra(l, "ValorICMS"), "0000000009690");
  // At rate 17 the expenses stay out of the base: 60 % of 20 is 12, reported here. Base 570, these
  // 12 and 18 of IPI make up the 600 of the total.
  EXPECT_EQ(CampoDaLinhaSintegra(l, "Outras"), "0000000001200");
  EXPECT_EQ(CampoDaLinhaSintegra(l, "Aliquota"), "1700");
}

TEST(UnitSintegraRegistro50, EmitenteProprioIEIsentoENumeroLongo) {
  NotaCompraSintegra n = NotaCompra();
  n.CFOPIsento = true;
  n.IE_RG = "ISENTO";  // no digits
  n.NumNota = "12345678";
  n.Itens.resize(1);
  // The product total has to follow the removal of the second item; otherwise the remaining 600
  // would count as 60 % of the invoice.
  n.ValorTotalProdutos = D("600");
  const QStringList linhas = Registros50NotaCompra(n, "12345678000190", "01");
  ASSERT_EQ(linhas.size(), 1);
  EXPECT_EQ(CampoDaLinhaSintegra(linhas[0], "Emitente"), "P");  // same CNPJ digits, other writing
  EXPECT_EQ(CampoDaLinhaSintegra(linhas[0], "IE"), "ISENTO" + B(8));
  EXPECT_EQ(CampoDaLinhaSintegra(linhas[0], "Numero"), "345678");
  // Exempt: value + freight + expenses - discount, no base.
  EXPECT_EQ(CampoDaLinhaSintegra(linhas[0], "Isenta"), "0000000057000");
  EXPECT_EQ(CampoDaLinhaSintegra(linhas[0], "BaseICMS"), "0000000000000");
  // A purchase invoice without items gives no record, whereas an outgoing one gives a zeroed
  // record.
  n.Itens.clear();
  EXPECT_TRUE(Registros50NotaCompra(n, "12345678000190", "01").isEmpty());
}

TEST(UnitSintegraRegistro50, ValorNegativoOuLargoDemaisRecusaOLinha) {
  NotaCompraSintegra n = NotaCompra();
  // The discount exceeds everything else, 1000 + 50 + 20 - 5000 + 30 = -3900, so the total of the
  // first group is already negative and is the field named.
  n.Desconto = D("5000");
  const QStringList negativo = Registros50NotaCompra(n, "", "01");
  ASSERT_FALSE(negativo.isEmpty());
  EXPECT_TRUE(negativo[0].startsWith("-Registro 50, campo ValorTotal")) << negativo[0].toStdString();
  // In cents this amount has 14 digits, one more than the field's 13.
  const QString largo = MontaRegistro50("1", "", "05/11/2026", "SP", "1", "1", "1", "5102", "P",
                                        "100000000000.00", "0.00", "0.00", "0.00", "0.00", "0.00", "N");
  EXPECT_TRUE(largo.startsWith("-Registro 50, campo ValorTotal")) << largo.toStdString();
  EXPECT_FALSE(GravaLinhaSintegra(largo));
}

// An outgoing invoice with goods of 600 and 400 and a service of 200. The header totals are
// already net of discount, 1000 - 100 = 900 and 200 - 10 = 190, while the items hold gross values.
// The empty IE is what leads to ISENTO in the records.
NotaSaidaSintegra NotaSaida() {
  NotaSaidaSintegra n;
  n.NumNota = "004512";
  n.DtEmissao = QDate(2026, 11, 20);
  n.UF = "MG";
  n.CNPJ = "11.222.333/0001-44";
  n.IE = "";
  n.Situacao = "N";
  n.CFOP = "5102";
  n.ValorFrete = D("60");
  n.Desconto = D("100");
  n.DescontoServ = D("10");
  n.ValorTotalProdutos = D("900");
  n.ValorTotalServicos = D("190");
  ItemNotaSaidaSintegra p1;
  p1.ICMS = D("18");
  p1.SitTributaria = "000";
  p1.NumItem = 1;
  p1.CdProduto = 10;
  p1.Quant = D("3");
  p1.ValorTotal = D("600");
  p1.ProdOuServ = "P";
  p1.CFOP = "5102";
  ItemNotaSaidaSintegra p2 = p1;
  p2.NumItem = 2;
  p2.CdProduto = 11;
  p2.ValorTotal = D("400");
  ItemNotaSaidaSintegra s = p1;
  s.ICMS = D("0");
  s.NumItem = 3;
  s.CdProduto = 5;
  s.Quant = D("1");
  s.ValorTotal = D("200");
  s.ProdOuServ = "S";
  s.CFOP = "5933";
  s.SitTributaria = "090";
  n.Itens = {p1, p2, s};
  return n;
}

TEST(UnitSintegraRegistro50, NotaDeSaidaAgrupadaPorAliquotaCFOPETipo) {
  const QStringList linhas = Registros50NotaSaida(NotaSaida(), "55", "1");
  ASSERT_EQ(linhas.size(), 2);
  const QString& servico = linhas[0];
  EXPECT_EQ(CampoDaLinhaSintegra(servico, "CFOP"), "5933");
  EXPECT_EQ(CampoDaLinhaSintegra(servico, "IE"), "ISENTO" + B(8));
  // The freight is carried by the product lines only, as the invoice and its NF-e carry it: the
  // service group holds 200 - 10 discount, the goods 1.000 + 60 freight - 100 discount.
  EXPECT_EQ(CampoDaLinhaSintegra(servico, "Outras"), "0000000019000");
  EXPECT_EQ(CampoDaLinhaSintegra(servico, "ValorTotal"), "0000000019000");
  // Both goods lines share rate, CFOP and type, so they merge: 1000 + 60 - 100 = 960, and 18 % of
  // that is 172.80.
  EXPECT_EQ(linhas[1], QStringLiteral("50") + "11222333000144" + "ISENTO" + B(8) + "20261120" + "MG" + "55" +
                           "1  " + "004512" + "5102" + "P" + "0000000096000" + "0000000096000" + "0000000017280" +
                           "0000000000000" + "0000000000000" + "1800" + "N");
}

TEST(UnitSintegraRegistro50, NotaDeSaidaSemItensDaUmRegistroZerado) {
  NotaSaidaSintegra n = NotaSaida();
  n.Itens.clear();
  n.Situacao = "S";
  const QStringList linhas = Registros50NotaSaida(n, "55", "1");
  ASSERT_EQ(linhas.size(), 1);
  // The first 56 positions identify the invoice. After them come five amounts of 13 digits, all
  // zero, then the rate and the situation S taken from the invoice. The CFOP also comes from the
  // invoice, there being no item to give one.
  EXPECT_EQ(linhas[0].mid(56), QString(65, u'0') + "0000" + "S");
  EXPECT_EQ(CampoDaLinhaSintegra(linhas[0], "CFOP"), "5102");
  EXPECT_TRUE(Registros54NotaSaida(n, "55", "1").isEmpty());
}

TEST(UnitSintegraRegistro54, ItensDaNotaDeCompra) {
  const QStringList linhas = Registros54NotaCompra(NotaCompra(), "01");
  ASSERT_EQ(linhas.size(), 2);
  // Quantity has three decimals, so 2.5 is written 2500. The discount field is 60 of discount less
  // 12 of expenses, 48, and the base is 600 + 30 - 48 = 582. IPI is 30, which is 5 % of the item's
  // 600 and not a 60 % share of the invoice's 30.
  EXPECT_EQ(linhas[0], QStringLiteral("54") + "12345678000190" + "01" + "1  " + "001234" + "1102" + "000" + "001" +
                           "00000000000077" + "00000002500" + "000000060000" + "000000004800" + "000000058200" +
                           "000000000000" + "000000003000" + "1700");
  // Rate 0: no base; the discount share less the expenses share.
  EXPECT_EQ(CampoDaLinhaSintegra(linhas[1], "BaseICMS"), "000000000000");
  EXPECT_EQ(CampoDaLinhaSintegra(linhas[1], "DescontoDespesa"), "000000003200");
  EXPECT_EQ(CampoDaLinhaSintegra(linhas[1], "CST"), "040");
}

TEST(UnitSintegraRegistro54, DespesaMaiorQueDescontoDaZeroEServicoLevaSeuCodigo) {
  NotaCompraSintegra c = NotaCompra();
  c.OutrasDespesas = D("300");
  // The first item's share of expenses is 180 against 60 of discount; the field stops at zero
  // instead of becoming -120.
  EXPECT_EQ(CampoDaLinhaSintegra(Registros54NotaCompra(c, "01")[0], "DescontoDespesa"), "000000000000");

  const QStringList linhas = Registros54NotaSaida(NotaSaida(), "55", "1");
  // Record 54 has one line per item in the order of the invoice, so the service is last here,
  // although its group comes first in record 50.
  ASSERT_EQ(linhas.size(), 3);
  // 600 of 1.000 goods before the discount: 60 of discount and 36 of the 60 of freight.
  EXPECT_EQ(CampoDaLinhaSintegra(linhas[0], "DescontoDespesa"), "000000006000");
  EXPECT_EQ(CampoDaLinhaSintegra(linhas[0], "BaseICMS"), "000000057600");
  EXPECT_EQ(CampoDaLinhaSintegra(linhas[2], "Codigo"), "00000000000005");
  EXPECT_EQ(CampoDaLinhaSintegra(linhas[2], "DescontoDespesa"), "000000001000");
  EXPECT_EQ(CampoDaLinhaSintegra(linhas[2], "Quantidade"), "00000001000");
}

// Points the global file name at a temporary directory and puts the old name back afterwards, so
// tests do not write to the configured file or affect each other. The new-file flag is global too
// and is cleared in TearDown.
class UnitSintegraArquivo : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    antigo = ArquivoSintegra;
    ArquivoSintegra = dir.filePath("Sintegra.txt");
  }
  void TearDown() override {
    ArquivoSintegra = antigo;
    NovoArquivoSintegra = false;
  }
  QByteArray Conteudo() {
    QFile f(ArquivoSintegra);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return f.readAll();
  }
  QTemporaryDir dir;
  QString antigo;
};

TEST_F(UnitSintegraArquivo, LinhasDe126BytesLatin1ComCRLFEArquivoNovoNoRegistro10) {
  // Ç is one byte in Latin-1, 0xC7, but two in UTF-8, so the size check below would expose a wrong
  // encoding.
  const QString l1 = QStringLiteral("10") + QString(124, u'Ç');
  const QString l2 = QStringLiteral("11") + QString(124, u'A');
  // With the flag set the writer starts the file over; with it cleared the next line is appended.
  NovoArquivoSintegra = true;
  ASSERT_TRUE(GravaLinhaSintegra(l1));
  NovoArquivoSintegra = false;
  ASSERT_TRUE(GravaLinhaSintegra(l2));
  QByteArray bytes = Conteudo();
  ASSERT_EQ(bytes.size(), 2 * 128);
  EXPECT_EQ(bytes.mid(126, 2), QByteArray("\r\n"));
  EXPECT_EQ(uchar(bytes[2]), 0xC7);
  // A refused record and a line of the wrong length both return false, and the size checked below
  // shows that neither left a byte in the file.
  EXPECT_FALSE(GravaLinhaSintegra("-Registro 75, campo Codigo: erro"));
  EXPECT_FALSE(GravaLinhaSintegra("11" + B(10)));
  EXPECT_EQ(Conteudo().size(), 2 * 128);
  // Setting the flag again discards the two earlier lines, leaving 126 bytes plus CR LF.
  NovoArquivoSintegra = true;
  ASSERT_TRUE(GravaLinhaSintegra(l1));
  EXPECT_EQ(Conteudo().size(), 128);
}

}  // namespace

TEST(UnitSintegraRegistro50, MercadoriaComICMSRetidoAntesNaoTemICMSProprio) {
  // The second product line is of goods whose ICMS was withheld earlier (CST 60), at the rate 18.
  NotaSaidaSintegra n = NotaSaida();
  // Only the situation changes; the item's rate stays 18, so it is the CST that must take the line
  // out of the rate-18 group.
  n.Itens[1].SitTributaria = "060";
  const NotaSaidaSintegra antes = NotaSaida();
  const QStringList linhas = Registros50NotaSaida(n, "55", "1");
  ASSERT_EQ(linhas.size(), 3);
  QString aliquota18, semICMS;
  for (const QString& l : linhas) {
    // The service record is skipped and the two goods records are told apart by rate. If both had
    // the same rate, one string would stay empty and the assertions below would stop the test.
    if (CampoDaLinhaSintegra(l, "CFOP") != "5102") continue;
    (CampoDaLinhaSintegra(l, "Aliquota") == "1800" ? aliquota18 : semICMS) = l;
  }
  ASSERT_FALSE(aliquota18.isEmpty());
  ASSERT_FALSE(semICMS.isEmpty());
  // The rate-18 record holds only the 600,00 line: 600 less its 60 of discount plus 36 of freight.
  EXPECT_EQ(CampoDaLinhaSintegra(aliquota18, "BaseICMS"), "0000000057600");
  // 18 % of 576 is 103.68.
  EXPECT_EQ(CampoDaLinhaSintegra(aliquota18, "ValorICMS"), "0000000010368");
  // The CST 60 line: no base, no ICMS, its value among the others.
  EXPECT_EQ(CampoDaLinhaSintegra(semICMS, "BaseICMS"), "0000000000000");
  EXPECT_EQ(CampoDaLinhaSintegra(semICMS, "ValorICMS"), "0000000000000");
  EXPECT_EQ(CampoDaLinhaSintegra(semICMS, "Aliquota"), "0000");
  EXPECT_NE(CampoDaLinhaSintegra(semICMS, "Outras"), "0000000000000");
  // Record 54 of that line carries no base either; the other line keeps its own.
  const QStringList itens = Registros54NotaSaida(n, "55", "1");
  EXPECT_EQ(CampoDaLinhaSintegra(itens[1], "BaseICMS"), "000000000000");
  EXPECT_EQ(CampoDaLinhaSintegra(itens[0], "BaseICMS"), CampoDaLinhaSintegra(Registros54NotaSaida(antes, "55", "1")[0], "BaseICMS"));
}
