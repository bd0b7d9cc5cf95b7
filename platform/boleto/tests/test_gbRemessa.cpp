// Remittance files of three titles for banks 237 (CNAB400) and 001 (CNAB240), read back at the
// positions of the layouts; interest and discount decided on the cents sent, a daily discount in
// its own code; refusals before anything is written (a CEP without its 8 digits among them).
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "platform/boleto/BoletoError.h"
#include "platform/boleto/gbCobranca.h"
#include "platform/boleto/gbCodigoBarras.h"
#include "platform/boleto/gbRegistro.h"

using gb::BoletoError;
using plat::Decimal;

namespace {

// A field of a record, 1-based as the layouts count.
QString at(const QByteArray& linha, int inicio, int tamanho) {
  // QByteArray counts from 0, hence the minus one. Positions and sizes are bytes, which match
  // characters because the file holds one byte for each.
  return QString::fromLatin1(linha.mid(inicio - 1, tamanho));
}

// Cuts a file into records and checks the shape on the way: CR LF after the last record too, and
// the exact size of each one. The empty piece that split leaves after the final line feed is
// skipped.
QList<QByteArray> linhas(const QByteArray& arquivo, int tamanho) {
  QList<QByteArray> out;
  EXPECT_TRUE(arquivo.endsWith("\r\n"));
  for (const QByteArray& l : arquivo.split('\n')) {
    if (l.isEmpty()) continue;
    // The split removes the line feed and leaves the carriage return, hence one byte more than the
    // record.
    EXPECT_EQ(l.size(), tamanho + 1);
    EXPECT_TRUE(l.endsWith('\r'));
    out << l.left(tamanho);
  }
  return out;
}

// What the three titles share: the payee, its account and the carteira. Names carry accents and
// the document its punctuation, so the tests see both taken out in the files.
gb::TgbTitulo base(const QString& banco) {
  gb::TgbTitulo t;
  t.Cedente.Nome = "Comércio Três Irmãos Ltda";
  t.Cedente.NumeroCPFCGC = "12.345.678/0001-95";
  t.Cedente.TipoInscricao = gb::tiPessoaJuridica;
  t.Cedente.ContaBancaria.Banco.setCodigo(banco);
  t.Cedente.ContaBancaria.CodigoAgencia = "1234";
  t.Cedente.ContaBancaria.DigitoAgencia = "5";
  t.Cedente.ContaBancaria.NumeroConta = "12345";
  t.Cedente.ContaBancaria.DigitoConta = "6";
  t.Cedente.CodigoCedente = "4567890";
  t.Cedente.NumeroConvenio = "1234567";
  t.Carteira = banco == "237" ? "9" : "17";
  t.DataDocumento = QDate(2026, 12, 17);
  t.Instrucoes = QStringList{"Não receber após 30 dias"};
  return t;
}

// What differs between the titles. The nosso número appears twice because the two banks take
// different lengths.
struct Entrada {
  const char* numero;
  const char* nosso237;
  const char* nosso001;
  const char* valor;
  QDate venc;
  const char* nome;
  gb::TgbTipoInscricao tipo;
  const char* doc;
};

// The rows cover different edges: number 100 has the check digit P, one payer is a company, one
// value is below 1,00, and the last document comes without punctuation.
const Entrada kEntradas[] = {
    {"1001-1", "00000000098", "12345670000000098", "150.75", QDate(2027, 1, 10), "José da Conceição", gb::tiPessoaFisica, "123.456.789-09"},
    {"1001-2", "00000000099", "12345670000000099", "1234.56", QDate(2027, 2, 10), "Padaria Pão Quente", gb::tiPessoaJuridica, "11.222.333/0001-81"},
    {"1002-1", "00000000100", "12345670000000100", "0.99", QDate(2027, 3, 10), "Maria Antônia", gb::tiPessoaFisica, "98765432100"},
};

// Builds the same three titles for either bank, with a fixed file number, date and time so that
// the header fields can be compared exactly.
gb::TgbCobranca cobranca(const QString& banco) {
  gb::TgbCobranca c;
  c.NumeroArquivo = 42;
  c.DataArquivo = QDateTime(QDate(2026, 12, 17), QTime(14, 5, 30));
  for (const Entrada& e : kEntradas) {
    gb::TgbTitulo t = base(banco);
    t.NumeroDocumento = t.SeuNumero = e.numero;
    t.NossoNumero = banco == "237" ? e.nosso237 : e.nosso001;
    t.ValorDocumento = Decimal::fromString(e.valor);
    t.DataVencimento = e.venc;
    t.DataMoraJuros = e.venc.addDays(1);
    // Not a whole number of cents: both layouts must send 12, the rounded value.
    t.ValorMoraJuros = Decimal::fromString("0.1234");
    t.Sacado.Nome = e.nome;
    t.Sacado.TipoInscricao = e.tipo;
    t.Sacado.NumeroCPFCGC = e.doc;
    t.Sacado.Endereco.Rua = "Rua das Acácias, 12";
    t.Sacado.Endereco.Bairro = "Centro";
    t.Sacado.Endereco.Cidade = "São Paulo";
    t.Sacado.Endereco.Estado = "SP";
    t.Sacado.Endereco.CEP = "01310-100";
    c.AdicionarTitulo(t);
  }
  return c;
}

}  // namespace

TEST(gbRemessa, Bank237ThreeTitlesInCnab400) {
  const gb::TgbCobranca c = cobranca("237");
  EXPECT_EQ(c.LayoutDoBanco(), gb::laCNAB400);
  const QList<QByteArray> l = linhas(c.ConteudoRemessa(), 400);
  // One header, three titles and one trailer.
  ASSERT_EQ(l.size(), 5);
  EXPECT_EQ(at(l[0], 1, 19), QString("01REMESSA01COBRANCA"));
  EXPECT_EQ(at(l[0], 27, 20), QString("00000000000004567890"));
  EXPECT_EQ(at(l[0], 47, 30), QString("COMERCIO TRES IRMAOS LTDA     "));
  EXPECT_EQ(at(l[0], 77, 18), QString("237BRADESCO       "));
  EXPECT_EQ(at(l[0], 95, 6), QString("171226"));
  EXPECT_EQ(at(l[0], 109, 9), QString("MX0000042"));
  // The check digits for 98, 99 and 100 under carteira 09. For 99 the weighted sum is 9x2 + 9x3 +
  // 9x7 = 108, remainder 9, digit 2; for 100 it is 67, remainder 1, letter P.
  const char* digitos[] = {"4", "2", "P"};
  // The document field has 14 digits, so an 11-digit CPF gets three zeros in front while a CNPJ
  // fills it.
  const char* docs[] = {"00012345678909", "11222333000181", "00098765432100"};
  for (int i = 0; i < 3; ++i) {
    const QByteArray& r = l[i + 1];
    const Entrada& e = kEntradas[i];
    EXPECT_EQ(at(r, 1, 1), QString("1"));
    // A zero, the carteira in three digits (009), the branch in five (01234) and the account in
    // seven (0012345), followed by the account's digit.
    EXPECT_EQ(at(r, 21, 17), QString("0009012340012345") + "6");
    EXPECT_EQ(at(r, 38, 25).trimmed(), QString(e.numero));
    EXPECT_EQ(at(r, 71, 11), QString(e.nosso237));
    EXPECT_EQ(at(r, 82, 1), QString(digitos[i]));
    EXPECT_EQ(at(r, 109, 2), QString("01"));
    EXPECT_EQ(at(r, 121, 6), e.venc.toString("ddMMyy"));
    // Money travels as cents without a separator, so 150.75 is read back as 15075.
    EXPECT_EQ(at(r, 127, 13).toLongLong(), Decimal::fromString(e.valor).unscaled(2, plat::Rounding::HalfAwayFromZero));
    EXPECT_EQ(at(r, 161, 13), QString("0000000000012"));
    EXPECT_EQ(at(r, 219, 2), QString(e.tipo == gb::tiPessoaFisica ? "01" : "02"));
    EXPECT_EQ(at(r, 221, 14), QString(docs[i]));
    EXPECT_EQ(at(r, 235, 40).trimmed(), gb::TextoRemessa(e.nome));
    EXPECT_EQ(at(r, 327, 8), QString("01310100"));
    // The header is record 1, so the first title is 000002 and the trailer 000005.
    EXPECT_EQ(at(r, 395, 6), QString::number(i + 2).rightJustified(6, '0'));
  }
  EXPECT_EQ(at(l[4], 1, 1), QString("9"));
  EXPECT_EQ(at(l[4], 2, 393).trimmed(), QString());
  EXPECT_EQ(at(l[4], 395, 6), QString("000005"));
}

TEST(gbRemessa, Bank001ThreeTitlesInCnab240) {
  const gb::TgbCobranca c = cobranca("001");
  EXPECT_EQ(c.LayoutDoBanco(), gb::laCNAB240);
  const QList<QByteArray> l = linhas(c.ConteudoRemessa(), 240);
  // Two file records, two lot records, and the P and Q segments of three titles: 2 + 2 + 6.
  ASSERT_EQ(l.size(), 10);
  EXPECT_EQ(at(l[0], 1, 8), QString("00100000"));
  EXPECT_EQ(at(l[0], 18, 15), QString("212345678000195"));
  // The convênio in nine digits, then 0014, the carteira 17, 000 and two blanks.
  EXPECT_EQ(at(l[0], 33, 20), QString("001234567001417000  "));
  // Branch 01234 with its digit 5, then the account in twelve digits with its digit 6.
  EXPECT_EQ(at(l[0], 53, 19), QString("0123450000000123456"));
  EXPECT_EQ(at(l[0], 143, 15), QString("117122026140530"));
  EXPECT_EQ(at(l[0], 158, 6), QString("000042"));
  EXPECT_EQ(at(l[1], 1, 17), QString("00100011R01  042 "));
  EXPECT_EQ(at(l[1], 184, 16), QString("0000004217122026"));
  plat::Decimal total;
  for (int i = 0; i < 3; ++i) {
    // Segments start after the two headers and alternate, so title i has its P at index 2 + 2i and
    // its Q right behind. Their sequence numbers count inside the lot from 1, which makes them 2i
    // + 1 and 2i + 2.
    const QByteArray& p = l[2 + 2 * i];
    const QByteArray& q = l[3 + 2 * i];
    const Entrada& e = kEntradas[i];
    EXPECT_EQ(at(p, 1, 8), QString("00100013"));
    EXPECT_EQ(at(p, 9, 6), QString::number(2 * i + 1).rightJustified(5, '0') + "P");
    EXPECT_EQ(at(p, 16, 2), QString("01"));
    EXPECT_EQ(at(p, 38, 20), QString(e.nosso001) + "   ");
    EXPECT_EQ(at(p, 63, 15).trimmed(), QString(e.numero));
    EXPECT_EQ(at(p, 78, 8), e.venc.toString("ddMMyyyy"));
    EXPECT_EQ(at(p, 86, 15).toLongLong(), Decimal::fromString(e.valor).unscaled(2, plat::Rounding::HalfAwayFromZero));
    EXPECT_EQ(at(p, 107, 3), QString("02N"));
    // Code 1 means that a daily interest follows, counted here from the day after the due date.
    EXPECT_EQ(at(p, 118, 9), "1" + e.venc.addDays(1).toString("ddMMyyyy"));
    EXPECT_EQ(at(p, 127, 15), QString("000000000000012"));
    EXPECT_EQ(at(p, 228, 2), QString("09"));
    EXPECT_EQ(at(q, 9, 6), QString::number(2 * i + 2).rightJustified(5, '0') + "Q");
    EXPECT_EQ(at(q, 18, 1), QString(e.tipo == gb::tiPessoaFisica ? "1" : "2"));
    // Compared as numbers, because the field has leading zeros that the digits of the document
    // lack.
    EXPECT_EQ(at(q, 19, 15).toLongLong(), gb::SoDigitos(e.doc).toLongLong());
    EXPECT_EQ(at(q, 34, 40).trimmed(), gb::TextoRemessa(e.nome));
    EXPECT_EQ(at(q, 129, 8), QString("01310100"));
    EXPECT_EQ(at(q, 137, 15).trimmed(), QString("SAO PAULO"));
    EXPECT_EQ(at(q, 152, 2), QString("SP"));
    total += Decimal::fromString(e.valor);
  }
  EXPECT_EQ(at(l[8], 1, 8), QString("00100015"));
  // The lot counts its own header and trailer along with the six segments, which makes 8; the file
  // trailer below counts one lot and 10 records.
  EXPECT_EQ(at(l[8], 18, 6), QString("000008"));
  EXPECT_EQ(at(l[8], 24, 6), QString("000003"));
  // 150.75 + 1234.56 + 0.99 = 1386.30, sent as 138630.
  EXPECT_EQ(at(l[8], 30, 17).toLongLong(), total.unscaled(2, plat::Rounding::HalfAwayFromZero));
  EXPECT_EQ(at(l[9], 1, 8), QString("00199999"));
  EXPECT_EQ(at(l[9], 18, 12), QString("000001000010"));
}

// Interest and discount as the bank receives them: a daily interest that rounds to 0,00 carries no
// code; a discount per day of early payment goes in the per-day code (240: 3) or field (400: 83),
// a fixed one in code 1 / the value up to the date; a discount of 0,00 goes as none.
TEST(gbRemessa, InterestAndDiscountDecidedOnTheCentsSent) {
  // Each case lists the input and the exact text of the fields in both layouts. 0.0049 and 0.005
  // sit on either side of half a cent: the first is sent as no interest, the second as one cent.
  struct Caso {
    const char* nome;
    const char* juros;
    const char* desconto;
    bool porDia;
    // CNAB240 segment P: interest code, its date and value; discount code, date and value.
    const char* cod240, *data240, *valor240, *desc240, *dataDesc240, *valorDesc240;
    // CNAB400: daily discount, discount date, discount value, interest per day.
    const char* dia400, *dataDesc400, *valorDesc400, *juros400;
  } casos[] = {
      {"juros de meio centavo", "0.0049", "0", false, "3", "00000000", "000000000000000", "0", "00000000",
       "000000000000000", "0000000000", "000000", "0000000000000", "0000000000000"},
      {"juros que arredonda a um centavo", "0.005", "0", false, "1", "11012027", "000000000000001", "0", "00000000",
       "000000000000000", "0000000000", "000000", "0000000000000", "0000000000001"},
      {"desconto diario", "0", "0.20", true, "3", "00000000", "000000000000000", "3", "22122026", "000000000000020",
       "0000000020", "221226", "0000000000000", "0000000000000"},
      {"desconto fixo", "0", "6.00", false, "3", "00000000", "000000000000000", "1", "22122026", "000000000000600",
       "0000000000", "221226", "0000000000600", "0000000000000"},
      {"desconto de zero centavo", "0", "0.004", true, "3", "00000000", "000000000000000", "0", "00000000",
       "000000000000000", "0000000000", "000000", "0000000000000", "0000000000000"},
  };
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.nome);
    for (const char* banco : {"001", "237"}) {
      gb::TgbCobranca c = cobranca(banco);
      // A copy, because LimparTitulos empties the list it comes from before the changed title is
      // added again.
      gb::TgbTitulo t = c.Titulos().front();
      t.DataVencimento = QDate(2027, 1, 10);
      t.DataMoraJuros = QDate(2027, 1, 11);
      t.ValorMoraJuros = Decimal::fromString(k.juros);
      t.DataDesconto = QDate(2026, 12, 22);
      t.ValorDesconto = Decimal::fromString(k.desconto);
      t.DescontoPorDia = k.porDia;
      c.LimparTitulos();
      c.AdicionarTitulo(t);
      if (QString(banco) == "001") {
        // Index 2 is the P segment, after the file and lot headers; in the 400 layout the title is
        // at index 1.
        const QByteArray p = linhas(c.ConteudoRemessa(), 240)[2];
        EXPECT_EQ(at(p, 118, 1), QString(k.cod240));
        EXPECT_EQ(at(p, 119, 8), QString(k.data240));
        EXPECT_EQ(at(p, 127, 15), QString(k.valor240));
        EXPECT_EQ(at(p, 142, 1), QString(k.desc240));
        EXPECT_EQ(at(p, 143, 8), QString(k.dataDesc240));
        EXPECT_EQ(at(p, 151, 15), QString(k.valorDesc240));
      } else {
        const QByteArray r = linhas(c.ConteudoRemessa(), 400)[1];
        // A daily discount fills this field and leaves the value at 180 in zeros, while a fixed
        // one does the opposite. The date at 174 is sent for both.
        EXPECT_EQ(at(r, 83, 10), QString(k.dia400));
        EXPECT_EQ(at(r, 174, 6), QString(k.dataDesc400));
        EXPECT_EQ(at(r, 180, 13), QString(k.valorDesc400));
        EXPECT_EQ(at(r, 161, 13), QString(k.juros400));
      }
    }
  }
}

// A CEP of fewer (or more) than 8 digits is refused naming the title and the payer, in both layouts;
// it is never padded into another CEP.
TEST(gbRemessa, CepWithoutItsEightDigitsIsRefusedNamingThePayer) {
  for (const char* banco : {"237", "001"}) {
    // Five digits, nine digits and none at all.
    for (const char* cep : {"01310", "013101000", ""}) {
      gb::TgbCobranca c = cobranca(banco);
      std::vector<gb::TgbTitulo> ts = c.Titulos();
      // The second title is spoiled, so the refusal has to name the right one and not simply the
      // first.
      ts[1].Sacado.Endereco.CEP = cep;
      c.LimparTitulos();
      for (auto& t : ts) c.AdicionarTitulo(t);
      try {
        c.ConteudoRemessa();
        ADD_FAILURE() << banco << " " << cep;
      } catch (const BoletoError& e) {
        EXPECT_TRUE(e.message().startsWith("Título 1001-2")) << e.message().toStdString();
        EXPECT_TRUE(e.message().contains("CEP do pagador Padaria Pão Quente")) << e.message().toStdString();
      }
    }
  }
}

TEST(gbRemessa, RefusalsLeaveNoFile) {
  QTemporaryDir dir;
  const QString nome = dir.filePath("CB171201.REM");
  struct Caso {
    const char* descricao;
    // Spoils a good collection in one way; the rest stays valid, so the refusal can come from that
    // alone.
    std::function<void(gb::TgbCobranca&)> estraga;
    const char* mensagem;
  } casos[] = {
      {"unsupported bank", [](gb::TgbCobranca& c) {
         gb::TgbTitulo t = c.Titulos().front();
         t.Cedente.ContaBancaria.Banco.setCodigo("341");
         c.LimparTitulos();
         c.AdicionarTitulo(t);
       }, "Banco 341 não suportado"},
      {"empty list", [](gb::TgbCobranca& c) { c.LimparTitulos(); }, "Nenhum título"},
      {"payer without document", [](gb::TgbCobranca& c) {
         std::vector<gb::TgbTitulo> ts = c.Titulos();
         ts[1].Sacado.NumeroCPFCGC.clear();
         c.LimparTitulos();
         for (auto& t : ts) c.AdicionarTitulo(t);
       }, "Título 1001-2"},
      {"payer without kind", [](gb::TgbCobranca& c) {
         std::vector<gb::TgbTitulo> ts = c.Titulos();
         // A payer that is neither a person nor a company has no code in the layouts.
         ts[2].Sacado.TipoInscricao = gb::tiOutro;
         c.LimparTitulos();
         for (auto& t : ts) c.AdicionarTitulo(t);
       }, "Título 1002-1"},
      {"short nosso numero", [](gb::TgbCobranca& c) {
         std::vector<gb::TgbTitulo> ts = c.Titulos();
         ts[0].NossoNumero = "98";
         c.LimparTitulos();
         for (auto& t : ts) c.AdicionarTitulo(t);
       }, "Título 1001-1"},
  };
  for (const char* banco : {"237", "001"}) {
    for (const Caso& k : casos) {
      gb::TgbCobranca c = cobranca(banco);
      c.NomeArquivo = nome;
      k.estraga(c);
      try {
        c.GerarRemessa();
        ADD_FAILURE() << k.descricao;
      } catch (const BoletoError& e) {
        EXPECT_TRUE(e.message().contains(QString::fromUtf8(k.mensagem))) << banco << " " << k.descricao << ": " << e.message().toStdString();
      }
      // The file name is shared by the cases and must still be free after each of them: the titles
      // are checked before the file is created.
      EXPECT_FALSE(QFile::exists(nome)) << k.descricao;
    }
  }
}

TEST(gbRemessa, WritesTheFileAndDescribesIt) {
  QTemporaryDir dir;
  gb::TgbCobranca c = cobranca("237");
  c.NomeArquivo = dir.filePath("CB171201.REM");
  c.GerarRemessa();
  QFile f(c.NomeArquivo);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  // The bytes on disk are those of ConteudoRemessa. Building them twice gives the same result
  // because the date and time of the file are set beforehand.
  EXPECT_EQ(f.readAll(), c.ConteudoRemessa());
  const QStringList d = c.Descricao();
  EXPECT_TRUE(d.join('\n').contains("CNAB400"));
  EXPECT_TRUE(d.join('\n').contains("00000000099"));
  // A folder that does not exist: the error names the file.
  c.NomeArquivo = dir.filePath("nao/existe/CB.REM");
  EXPECT_THROW(c.GerarRemessa(), BoletoError);
}

TEST(gbRemessa, RecordFieldsAreCheckedAgainstTheTable) {
  using gb::TipoCampo;
  // A number is filled with zeros on the left. A text goes to capitals without accents and is cut
  // at its width: "ACAO OK!" in five positions leaves "ACAO" and a blank.
  EXPECT_EQ(gb::MontaRegistro(8, {{1, 3, TipoCampo::Numerico, "7"}, {4, 5, TipoCampo::Alfa, "ação ok!"}}),
            QByteArray("007ACAO "));
  // Position 4 belongs to no field, and in the next line the fields end at 3 of 8. A table with a
  // hole is refused, so a wrong position cannot shift the rest of the record unseen.
  EXPECT_THROW(gb::MontaRegistro(8, {{1, 3, TipoCampo::Numerico, "7"}, {5, 4, TipoCampo::Alfa, ""}}), BoletoError);
  EXPECT_THROW(gb::MontaRegistro(8, {{1, 3, TipoCampo::Numerico, "7"}}), BoletoError);
  // A number too long for its field is refused and not cut as a text is, since dropping digits
  // would send another number.
  EXPECT_THROW(gb::MontaRegistro(4, {{1, 4, TipoCampo::Numerico, "12345"}}), BoletoError);
  EXPECT_THROW(gb::MontaRegistro(4, {{1, 4, TipoCampo::Numerico, "12a"}}), BoletoError);
}
