// The billing rules of the duplicates window: the counter's advance, the stored nosso número given
// back, the title filled from a wallet, an assignor account and a duplicate row, the counter taken
// by two connections on one wallet, the remittance number of bank 237 and the proposed file names.
#include <gtest/gtest.h>

#include <QSet>

#include "norvane/receivables/U_CobrancaBancaria.h"
#include "platform/db/Connection.h"
#include "platform/db/Transaction.h"
#include "platform/db/testing/TestDatabase.h"

using plat::Decimal;

namespace {

// Only the key, the counter and the discount days vary. The title test's expected values rest on
// the fixed ones: 3 percent interest a month, 5 protest days, 60 write-off days, a blank payment
// place, and 0 rebate days beside a 10 percent rebate.
void InsereCarteira(plat::Connection& c, int Cd, const char* Contador, int DiasDesconto = 5) {
  c.execute(
      "INSERT INTO CARTEIRADUPLICATA (CDCARTEIRA, NUMERO, DESCRICAO, NOSSONUMERO, NUMEROCONVENIO, PORCENTMORAJUROS,"
      " DIASPROTESTO, CODPROTESTO, INSTRUCOES, LOCALPAGAMENTO, DIASABATIMENTO, PORCETABATIMENTO, DIASDESCONTO,"
      " PORCENTDESCONTO, DIASBAIXA) VALUES (:C, 9, 'COBRANCA SIMPLES', :N, '', 3, 5, 1, 'NAO RECEBER APOS 30 DIAS', '',"
      " 0, 10, :DD, 6, 60)",
      {{"C", Cd}, {"N", Contador}, {"DD", DiasDesconto}});
}

// Reads the row afresh on each call, so it shows the counter as the last reservation left it. The
// result is dereferenced unchecked: the wallet must have been inserted first.
plat::Record Carteira(plat::Connection& c, int Cd) {
  return *c.queryOne("SELECT * FROM CARTEIRADUPLICATA WHERE CDCARTEIRA = :C", {{"C", Cd}});
}

}  // namespace

// Leading zeros survive the advance, and a counter with no room left grows, "999" to "1000". The
// twenty-digit case is beyond a signed 64-bit integer, so a rewrite through such a type would fail
// here.
TEST(CobrancaBancariaContador, AdvancesKeepingItsWidth) {
  const struct {
    const char* de;
    const char* para;
  } casos[] = {{"0000000098", "0000000099"}, {"0000000099", "0000000100"}, {"0000000009", "0000000010"},
               {"999", "1000"},               {"0", "1"},                   {"12345678901234567890", "12345678901234567891"}};
  for (const auto& c : casos) EXPECT_EQ(AvancaNossoNumero(c.de), QString(c.para)) << c.de;
  // Blank text, a letter or a sign must raise CobrancaError; none of them may be read as a number
  // and advanced.
  for (const char* ruim : {"", "  ", "12A", "-1"}) EXPECT_THROW(AvancaNossoNumero(ruim), CobrancaError) << ruim;
}

// The digit is the last character, a letter or a number: 12 characters come back as 11, and 18 as
// 17. The 11-character text and the empty one give no value at all, not a shortened string.
TEST(CobrancaBancariaContador, StoredNossoNumeroLosesItsDigit) {
  EXPECT_EQ(NossoNumeroSemDigito("00000000098P"), QString("00000000098"));
  EXPECT_EQ(NossoNumeroSemDigito("123456700000000985"), QString("12345670000000098"));
  EXPECT_FALSE(NossoNumeroSemDigito("0000000098P"));
  EXPECT_FALSE(NossoNumeroSemDigito(""));
}

TEST(CobrancaBancariaTitulo, FilledFromWalletAccountAndDuplicate) {
  plat::test::TestDatabase db;
  InsereCarteira(*db, 1, "00000000098");
  db->execute(
      "INSERT INTO CEDENTEDUPLICATA (CDCEDENTE, CODIGOCEDENTE, CODIGOBANCO, CODIGOAGENCIA, DIGITOAGENCIA, NUMCONTA,"
      " DIGITOCONTA, DESCRICAO, NOME, CPFCNPJ, TIPO, ESTADO, CEP) VALUES (1, '4567890', 237, 1234, 5, '12345', '6',"
      " 'BRADESCO', 'COMERCIO LTDA', '12.345.678/0001-95', 'J', 'SP', '01310-100')");
  const plat::Record ced = *db->queryOne("SELECT * FROM CEDENTEDUPLICATA WHERE CDCEDENTE = 1");
  // RDB$DATABASE is Firebird's one-row system table, so this builds a duplicate row without
  // filling customer tables. The aliases are the column names PreencheTitulo reads, and the CAST
  // keeps the amount an exact decimal.
  const plat::Record linha = *db->queryOne(
      "SELECT 'JOSE DA SILVA' AS NOME, 'F' AS TIPO, 'RUA A' AS ENDERECO, '12' AS ENDER_NUMERO, 'CENTRO' AS BAIRRO,"
      " 'SAO PAULO' AS CIDADE, 'SP' AS ESTADO, '01310100' AS CEP, '123.456.789-09' AS CPF_CNPJ, '1001-1' AS NUMDUPLICATA,"
      " CAST(100.00 AS NUMERIC(15,2)) AS VALOR, DATE '2027-01-10' AS DTVENCIMENTO FROM RDB$DATABASE");
  gb::TgbTitulo t;
  // Set before the fill, so that the check further down can tell a kept text from one never
  // written.
  t.LocalPagamento = "PAGÁVEL EM QUALQUER BANCO ATÉ O VENCIMENTO";
  // Both calls fill the same title, first the assignor's side, then the payer, dates and charges.
  // The date handed to the second is the document date from which discount and write-off are
  // counted.
  PreencheCedente(t, ced, Carteira(*db, 1));
  PreencheTitulo(t, linha, Carteira(*db, 1), "INSTRUCAO DA TELA", QDate(2026, 12, 17));
  EXPECT_EQ(t.Cedente.ContaBancaria.Banco.Codigo(), QString("237"));
  EXPECT_EQ(t.Cedente.ContaBancaria.CodigoAgencia, QString("1234"));
  EXPECT_EQ(t.Cedente.TipoInscricao, gb::tiPessoaJuridica);
  EXPECT_EQ(t.Cedente.Endereco.Estado, QString("SP"));
  EXPECT_EQ(t.Sacado.Endereco.Rua, QString("RUA A, 12"));
  EXPECT_EQ(t.Sacado.TipoInscricao, gb::tiPessoaFisica);
  // The document goes in as digits only; the row holds it with dots and dash.
  EXPECT_EQ(t.Sacado.NumeroCPFCGC, QString("12345678909"));
  EXPECT_EQ(t.SeuNumero, QString("1001-1"));
  // Interest starts the day after the due date, 10 January.
  EXPECT_EQ(t.DataMoraJuros, QDate(2027, 1, 11));
  EXPECT_EQ(t.DataDocumento, QDate(2026, 12, 17));
  EXPECT_EQ(t.ValorMoraJuros, Decimal::fromString("0.1"));    // 100 x 3% / 30
  EXPECT_FALSE(t.DataAbatimento.isValid());                   // no rebate days
  // Document date plus the wallet's 5 discount days: 17 December + 5.
  EXPECT_EQ(t.DataDesconto, QDate(2026, 12, 22));
  EXPECT_EQ(t.ValorDesconto, Decimal::fromString("0.2"));     // 100 x 6% / 30
  // Sixty days from the document date, 17 December. Counted from the due date it would be 11
  // March.
  EXPECT_EQ(t.DataBaixa, QDate(2027, 2, 15));
  // The wallet has an instruction of its own, but the text passed in from the screen is the only
  // one on the title.
  EXPECT_EQ(t.Instrucoes, QStringList{"INSTRUCAO DA TELA"});
  EXPECT_EQ(t.LocalPagamento, QString("PAGÁVEL EM QUALQUER BANCO ATÉ O VENCIMENTO"));  // empty wallet place keeps it
  EXPECT_EQ(t.Carteira, QString("9"));
  EXPECT_EQ(t.CodProtesto, QString("1"));
  EXPECT_EQ(t.DiasProtesto, QString("5"));
  // Four decimals of the daily interest: 123,45 x 3% / 30 = 0,12345.
  const plat::Record outra = *db->queryOne(
      "SELECT 'X' AS NOME, '' AS TIPO, '' AS ENDERECO, '' AS ENDER_NUMERO, '' AS BAIRRO, '' AS CIDADE, '' AS ESTADO,"
      " '' AS CEP, '11222333000181' AS CPF_CNPJ, '7' AS NUMDUPLICATA, CAST(123.45 AS NUMERIC(15,2)) AS VALOR,"
      " DATE '2027-01-10' AS DTVENCIMENTO FROM RDB$DATABASE");
  gb::TgbTitulo u;
  PreencheTitulo(u, outra, Carteira(*db, 1), "", QDate(2026, 12, 17));
  // 0.12345 lies exactly halfway and goes up. Rounding half to even would give 0.1234, so this
  // pins the rounding mode as well as the number of decimals.
  EXPECT_EQ(u.ValorMoraJuros, Decimal::fromString("0.1235"));
  // TIPO is empty in this row, yet the payer comes out as a company; its document has 14 digits.
  EXPECT_EQ(u.Sacado.TipoInscricao, gb::tiPessoaJuridica);
  EXPECT_EQ(u.Sacado.NumeroCPFCGC, QString("11222333000181"));
}

TEST(CobrancaBancariaContador, ThreeBoletosFromNinetyEight) {
  plat::test::TestDatabase db;
  InsereCarteira(*db, 1, "0000000098");
  QStringList tomados;
  // Each call returns the stored number and leaves the next one in the wallet. The first boleto
  // therefore gets 98 itself, and after three the wallet holds 101.
  for (int i = 0; i < 3; ++i) tomados << ReservaNossoNumero(*db, 1);
  EXPECT_EQ(tomados, (QStringList{"0000000098", "0000000099", "0000000100"}));
  EXPECT_EQ(Carteira(*db, 1)["NOSSONUMERO"].asString(), QString("0000000101"));
  // A wallet without a counter must refuse; starting from an assumed number could repeat one
  // already used.
  InsereCarteira(*db, 2, "");
  EXPECT_THROW(ReservaNossoNumero(*db, 2), CobrancaError);
}

TEST(CobrancaBancariaContador, TwoConnectionsOnOneWalletNeverShareANumber) {
  plat::test::TestDatabase db;
  InsereCarteira(*db, 1, "0000000001");
  plat::Connection outra = plat::Connection::attach(db.options());
  QSet<QString> vistos;
  for (int i = 0; i < 20; ++i) {
    // The connections take turns, the first inside a transaction of its own: each sees the other's
    // advance and no number is given twice.
    plat::TransactionScope escopo(*db);
    const QString a = ReservaNossoNumero(*db, 1);
    // The commit has to come before the other connection's turn. Until then the wallet row belongs
    // to this transaction, and the second reservation, on the same thread, would wait for or fail
    // on a lock that nobody could release.
    escopo.commit();
    const QString b = ReservaNossoNumero(outra, 1);
    EXPECT_FALSE(vistos.contains(a));
    vistos.insert(a);
    EXPECT_FALSE(vistos.contains(b));
    vistos.insert(b);
  }
  // Twenty rounds of two make 40 distinct numbers, 1 to 40, so the next one stored is 41: no gaps
  // either.
  EXPECT_EQ(vistos.size(), 40);
  EXPECT_EQ(Carteira(*db, 1)["NOSSONUMERO"].asString(), QString("0000000041"));
}

TEST(CobrancaBancariaRemessa, NumberOfBank237AndProposedNames) {
  plat::test::TestDatabase db;
  db->execute("UPDATE CONFIGURACAO SET NUMSEQARQREMESSA_BRADESCO = 7");
  // Same rule as the wallet counter: the stored value is returned and the following one saved, 7
  // then 8, leaving 9.
  EXPECT_EQ(PegaNumeroSeqArquivoRemessaBradesco(*db), 7);
  EXPECT_EQ(PegaNumeroSeqArquivoRemessaBradesco(*db), 8);
  EXPECT_EQ(db->scalar("SELECT NUMSEQARQREMESSA_BRADESCO FROM CONFIGURACAO").asInt(), 9);

  const QDate dia(2027, 3, 5);
  // The caller supplies the test for an existing file, so the naming is checked without touching a
  // disk.
  auto nenhum = [](const QString&) { return false; };
  // The name carries day, month and a two-digit sequence: 5 March gives 0503, then 01. Bank 237
  // puts the sequence before the extension, bank 1 uses it as the extension.
  EXPECT_EQ(NomeArquivoRemessa("/rem", 237, dia, nenhum), QString("/rem/CB050301.REM"));
  EXPECT_EQ(NomeArquivoRemessa("/rem", 1, dia, nenhum), QString("/rem/CBR0503.01"));
  // The first free sequence is taken for each bank's own pattern: one name used for 237 gives 02,
  // two used for bank 1 give 03.
  QSet<QString> existentes{"/rem/CB050301.REM", "/rem/CBR0503.01", "/rem/CBR0503.02"};
  auto existe = [&](const QString& n) { return existentes.contains(n); };
  EXPECT_EQ(NomeArquivoRemessa("/rem", 237, dia, existe), QString("/rem/CB050302.REM"));
  EXPECT_EQ(NomeArquivoRemessa("/rem", 1, dia, existe), QString("/rem/CBR0503.03"));
}
