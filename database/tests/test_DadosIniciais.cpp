// The base data a shop starts with: what a new database carries (the municipalities with their
// official codes, the tax registers a product needs, the CFOP table and the series, the chart of
// accounts and the payment forms pointing at it), what the schema tool adds to a database that
// already has rows of its own (its rows kept as they are, the missing ones added after its keys),
// and base rows that the shop changes or removes like any other.
#include <gtest/gtest.h>

#include <QStringList>

#include <string>
#include <vector>

#include "platform/db/Schema.h"
#include "platform/db/testing/TestDatabase.h"

namespace {

using plat::test::TestDatabase;

class DadosIniciais : public ::testing::Test {
 protected:
  // The template is the schema alone; the base data is laid as a new database gets it.
  std::vector<plat::SchemaScript> aplica() { return plat::applyBaseData(*db, NORVANE_SCHEMA_DIR); }
  long long conta(const std::string& sql, const plat::Params& p = {}) { return db->scalar(sql, p).asInt(); }
  QString texto(const std::string& sql, const plat::Params& p = {}) { return db->scalar(sql, p).asString().trimmed(); }
  // The key the register's key procedure hands out next.
  long long proximaChave(const std::string& procedimento) {
    return db->execute("EXECUTE PROCEDURE " + procedimento).outputs["CODIGO"].asInt();
  }
  TestDatabase db;
};

TEST_F(DadosIniciais, BancoNovoTemOsMunicipiosComSeusCodigos) {
  ASSERT_FALSE(aplica().empty());
  EXPECT_EQ(conta("SELECT COUNT(*) FROM MUNICIPIO"), 5570);
  EXPECT_EQ(conta("SELECT COUNT(DISTINCT CODMUNICIPIO) FROM MUNICIPIO"), 5570);
  EXPECT_EQ(conta("SELECT COUNT(*) FROM MUNICIPIO WHERE CHAR_LENGTH(TRIM(CODMUNICIPIO)) <> 7 "
                  "OR LEFT(CODMUNICIPIO, 2) <> CODUF OR NOMEUF IS NULL"),
            0);
  const struct {
    const char* codigo;
    const char* nome;
    const char* sigla;
    const char* estado;
  } conhecidos[] = {{"3550308", "SÃO PAULO", "SP", "SÃO PAULO"},
                    {"3304557", "RIO DE JANEIRO", "RJ", "RIO DE JANEIRO"},
                    {"5300108", "BRASÍLIA", "DF", "DISTRITO FEDERAL"},
                    {"3509502", "CAMPINAS", "SP", "SÃO PAULO"},
                    {"1100015", "ALTA FLORESTA D'OESTE", "RO", "RONDÔNIA"}};
  for (const auto& m : conhecidos) {
    SCOPED_TRACE(m.codigo);
    // as the company and customer lookups list them: joined with the state by CODUF
    auto r = db->queryOne(
        "SELECT M.NOMEMUNICIPIO, M.NOMEUF, E.SIGLA FROM MUNICIPIO M JOIN ESTADO E ON E.CODUF = M.CODUF "
        "WHERE M.CODMUNICIPIO = :C",
        {{"C", m.codigo}});
    ASSERT_TRUE(r);
    EXPECT_EQ((*r)["NOMEMUNICIPIO"].asString(), QString::fromUtf8(m.nome));
    EXPECT_EQ((*r)["SIGLA"].asString(), QString::fromUtf8(m.sigla));
    EXPECT_EQ((*r)["NOMEUF"].asString(), QString::fromUtf8(m.estado));
  }
  EXPECT_EQ(conta("SELECT COUNT(*) FROM MUNICIPIO WHERE CODUF = '53'"), 1);
  EXPECT_EQ(conta("SELECT MIN(CDMUNIC) FROM MUNICIPIO"), 1);
  EXPECT_EQ(conta("SELECT MAX(CDMUNIC) FROM MUNICIPIO"), 5570);
}

TEST_F(DadosIniciais, BancoNovoTemOsImpostosDeUmProduto) {
  aplica();
  // the situations: origin and CST, and the CSOSN of the Simples Nacional
  for (const char* c : {"000", "010", "020", "030", "040", "041", "050", "051", "060", "070", "090", "100", "260", "101",
                        "102", "103", "201", "202", "203", "300", "400", "500", "900"})
    EXPECT_EQ(conta("SELECT COUNT(*) FROM SITTRIBUTARIA WHERE STRIBUTARIA = :S AND DESCRICAO > ''", {{"S", c}}), 1) << c;
  // every situation says its goods' origin apart from its CST or CSOSN, and its name begins with
  // both codes: origin + CST for the normal regime, national goods for the CSOSN
  EXPECT_EQ(conta("SELECT COUNT(*) FROM SITTRIBUTARIA WHERE ORIGEM IS NULL"), 0);
  for (const plat::Record& r : db->query("SELECT STRIBUTARIA, ORIGEM, DESCRICAO FROM SITTRIBUTARIA")) {
    const QString codigo = r[0].asString().trimmed();
    const bool csosn = QStringList({"101", "102", "103", "201", "202", "203", "300", "400", "500", "900"}).contains(codigo);
    const QString origem = csosn ? QStringLiteral("0") : codigo.left(1);
    EXPECT_EQ(r[1].asString(), origem) << codigo.toStdString();
    const QString nome = QStringLiteral("ORIG ") + origem + (csosn ? QStringLiteral(" SN ") + codigo + u' '
                                                                   : QStringLiteral(" CST ") + codigo.mid(1) + u' ');
    EXPECT_TRUE(r[2].asString().startsWith(nome)) << r[2].asString().toStdString();
  }
  EXPECT_EQ(texto("SELECT DESCRICAO FROM SITTRIBUTARIA WHERE STRIBUTARIA = '101'"),
            QStringLiteral("ORIG 0 SN 101 COM CRÉDITO"));
  // the keys a new product of the compact variant takes: ICMS 6, IPI 1, situation 3
  EXPECT_EQ(texto("SELECT STRIBUTARIA FROM SITTRIBUTARIA WHERE CDSITTRIBUTARIA = 3"), "000");
  EXPECT_EQ(texto("SELECT PERCENTUAL || SUBSTITUIDO FROM ICMS WHERE CDICMS = 6"), "18.00T");
  EXPECT_EQ(conta("SELECT COUNT(*) FROM IPI WHERE CDIPI = 1 AND PERCENTUAL = 0"), 1);
  const struct {
    const char* percentual;
    const char* situacao;
  } icms[] = {{"7", "T"}, {"12", "T"}, {"17", "T"}, {"18", "T"}, {"4", "T"}, {"0", "I"}, {"0", "N"}, {"0", "F"}};
  for (const auto& i : icms)
    EXPECT_EQ(conta("SELECT COUNT(*) FROM ICMS WHERE PERCENTUAL = :P AND SUBSTITUIDO = :S AND DESCRICAO > ''",
                    {{"P", i.percentual}, {"S", i.situacao}}),
              1)
        << i.percentual << i.situacao;
}

TEST_F(DadosIniciais, BancoNovoTemOsCfopDoCatalogoEAsSeries) {
  aplica();
  EXPECT_EQ(conta("SELECT COUNT(*) FROM CFOP"), conta("SELECT COUNT(*) FROM IMPORTACFOP"));
  EXPECT_EQ(conta("SELECT COUNT(*) FROM CFOP"), 553);
  const struct {
    const char* cfop;
    const char* tipo;
  } casos[] = {{"1102", "E"}, {"2102", "E"}, {"5102", "S"}, {"6102", "S"}, {"5405", "S"},
               {"1202", "D"}, {"5202", "D"}, {"5922", "F"}, {"5929", "S"}, {"5933", "S"}};
  for (const auto& c : casos)
    EXPECT_EQ(texto("SELECT TIPO || ISENTO FROM CFOP WHERE CFOP = :C", {{"C", c.cfop}}), QString::fromLatin1(c.tipo) + "N")
        << c.cfop;
  EXPECT_EQ(texto("SELECT DESCRICAO FROM CFOP WHERE CFOP = '5102'"),
            texto("SELECT DESCRICAO FROM IMPORTACFOP WHERE CODIGO = 5102"));
  EXPECT_EQ(texto("SELECT LIST(SERIE, ',') FROM (SELECT SERIE FROM SERIE ORDER BY CDSERIE)"), "1,U");
  // a series or payment form the shop registers next takes the key after the base rows
  EXPECT_EQ(proximaChave("INCREMENTA_SERIE"), 3);
  EXPECT_EQ(proximaChave("INCREMENTA_FORMAPAG"), 9);
}

TEST_F(DadosIniciais, FormasDePagamentoComSeusNumerosEContas) {
  aplica();
  const struct {
    int codigo;
    const char* descricao;
    const char* tipo;  // "" for a bank-account form
    const char* conta;
    const char* troco;
  } formas[] = {{1, "DINHEIRO", "D", "CAIXA", "S"},
                {2, "A PRAZO", "N", "", "N"},
                {3, "CHEQUE", "X", "CAIXA", "N"},
                {4, "CARTÃO DE CRÉDITO", "C", "BANCO CONTA MOVIMENTO", "N"},
                {5, "DINHEIRO E CARTÃO", "DC", "BANCO CONTA MOVIMENTO", "N"},
                {6, "CARTÃO DE DÉBITO", "C", "BANCO CONTA MOVIMENTO", "N"},
                {7, "PIX", "", "BANCO CONTA MOVIMENTO", "N"},
                {8, "BOLETO BANCÁRIO", "", "BANCO CONTA MOVIMENTO", "N"}};
  EXPECT_EQ(conta("SELECT COUNT(*) FROM FORMAPAG"), 8);
  for (const auto& f : formas) {
    SCOPED_TRACE(f.codigo);
    auto r = db->queryOne(
        "SELECT F.DESCRICAO, F.TIPO, F.NUMERO, F.PERMITETROCO, C.NOME FROM FORMAPAG F "
        "LEFT JOIN CONTA C ON C.NUMCONTA = F.CDCONTA_LANCA WHERE F.CDFORMAPAG = :F",
        {{"F", f.codigo}});
    ASSERT_TRUE(r);
    EXPECT_EQ((*r)["DESCRICAO"].asString(), QString::fromUtf8(f.descricao));
    EXPECT_EQ((*r)["TIPO"].asString().trimmed(), QString::fromLatin1(f.tipo));
    EXPECT_EQ((*r)["NUMERO"].asInt(), f.codigo);
    EXPECT_EQ((*r)["PERMITETROCO"].asString(), QString::fromLatin1(f.troco));
    EXPECT_EQ((*r)["NOME"].asString(), QString::fromUtf8(f.conta));
  }
  // the bills' form; the one card form the cash-day closing posts card sales at sight from
  EXPECT_EQ(texto("SELECT FIRST 1 DESCRICAO FROM FORMAPAG WHERE EHBOLETO = 'S'"), QStringLiteral("BOLETO BANCÁRIO"));
  EXPECT_EQ(texto("SELECT FIRST 1 C.NOME FROM FORMAPAG F JOIN CONTA C ON C.NUMCONTA = F.CDCONTA_LANCA "
                  "WHERE F.TIPO = 'C' ORDER BY F.CDFORMAPAG"),
            "BANCO CONTA MOVIMENTO");
  // every fixed-account code the automatic postings look up is on one account
  for (const char* codigo : {"DI", "CH", "CT", "NT", "RE", "VD", "JU", "JD", "DE", "AP", "JP", "DC", "FP", "VA"})
    EXPECT_EQ(conta("SELECT COUNT(*) FROM CONTA WHERE TIPO = :T", {{"T", codigo}}), 1) << codigo;
  // the cash drawer and the bank show their balance, each with its credit account
  EXPECT_EQ(texto("SELECT LIST(C.NOME, ',') FROM CONTA C JOIN CONTA_CREDITO R ON R.NUMCONTACRED = C.NUMCONTA "
                  "WHERE C.MOSTRASALDO = 'S' AND R.ATIVO = 'S'"),
            "CAIXA,BANCO CONTA MOVIMENTO");
  EXPECT_EQ(texto("SELECT EMISSAOCHEQUE FROM CONTA WHERE NOME = 'BANCO CONTA MOVIMENTO'"), "S");
  // names in capitals, as every register stores them
  EXPECT_EQ(conta("SELECT COUNT(*) FROM CONTA WHERE NOME <> UPPER(NOME)"), 0);
  EXPECT_EQ(conta("SELECT COUNT(*) FROM FORMAPAG WHERE DESCRICAO <> UPPER(DESCRICAO)"), 0);
}

// A database from before the base data, with rows of the shop's own: the schema tool's upgrade adds
// what is missing after the shop's keys and leaves the shop's rows as they are.
TEST_F(DadosIniciais, AtualizacaoMantemAsLinhasDaLojaEAcrescentaAsQueFaltam) {
  const char* daLoja[] = {
      "INSERT INTO MUNICIPIO (CDMUNIC, NOMEMUNICIPIO, CODUF, NOMEUF) VALUES (1, 'Sao Paulo', '35', 'SP')",
      "INSERT INTO MUNICIPIO (CDMUNIC, NOMEMUNICIPIO, CODUF, CODMUNICIPIO) VALUES (4, 'CAMPINAS (SEDE)', '35', '3509502')",
      "INSERT INTO MUNICIPIO (CDMUNIC, NOMEMUNICIPIO, CODUF) VALUES (9, 'VILA DO CAMPO', '35')",
      "INSERT INTO SITTRIBUTARIA (CDSITTRIBUTARIA, STRIBUTARIA, DESCRICAO) VALUES (7, '000', 'NORMAL')",
      "INSERT INTO ICMS (CDICMS, DESCRICAO, PERCENTUAL, SUBSTITUIDO) VALUES (3, 'DEZOITO', 18, 'T')",
      "INSERT INTO IPI (CDIPI, DESCRICAO, PERCENTUAL) VALUES (2, 'SEM IPI', 0)",
      "INSERT INTO CFOP (CDCFOP, CFOP, DESCRICAO, TIPO, ISENTO) VALUES (2, '5.102', 'VENDA DA LOJA', 'S', 'S')",
      "INSERT INTO SERIE (CDSERIE, SERIE, DESCRICAO) VALUES (5, 'U', 'UNICA')",
      "INSERT INTO CONTA (NUMCONTA, NOME, TIPO) VALUES (3, 'GAVETA', 'DI')",
      "INSERT INTO CONTA (NUMCONTA, NOME) VALUES (5, 'Banco Conta Movimento')",
      "INSERT INTO FORMAPAG (CDFORMAPAG, DESCRICAO, TIPO, NUMERO) VALUES (1, 'ESPÉCIE', 'D', 1)",
      "INSERT INTO FORMAPAG (CDFORMAPAG, DESCRICAO, TIPO, NUMERO, CDCONTA_LANCA) VALUES (4, 'Cartão de Crédito', 'C', 2, 5)",
  };
  for (const char* sql : daLoja) db->execute(sql);

  EXPECT_EQ(aplica().size(), plat::listSchemaScripts(plat::baseDataFolder(NORVANE_SCHEMA_DIR)).size());

  // the shop's rows, as they were
  EXPECT_EQ(texto("SELECT NOMEMUNICIPIO FROM MUNICIPIO WHERE CDMUNIC = 1"), "Sao Paulo");
  EXPECT_EQ(texto("SELECT NOMEMUNICIPIO FROM MUNICIPIO WHERE CDMUNIC = 4"), "CAMPINAS (SEDE)");
  EXPECT_EQ(texto("SELECT NOMEMUNICIPIO FROM MUNICIPIO WHERE CDMUNIC = 9"), "VILA DO CAMPO");
  EXPECT_EQ(texto("SELECT DESCRICAO FROM SITTRIBUTARIA WHERE CDSITTRIBUTARIA = 7"), "NORMAL");
  EXPECT_EQ(texto("SELECT DESCRICAO FROM CFOP WHERE CDCFOP = 2"), "VENDA DA LOJA");
  EXPECT_EQ(texto("SELECT DESCRICAO FROM FORMAPAG WHERE CDFORMAPAG = 1"), QStringLiteral("ESPÉCIE"));
  EXPECT_EQ(texto("SELECT NUMERO FROM FORMAPAG WHERE CDFORMAPAG = 4"), "2");
  // a town, code or rate the shop has is not added a second time (a name also without its accents)
  EXPECT_EQ(conta("SELECT COUNT(*) FROM MUNICIPIO WHERE CODUF = '35' AND CODMUNICIPIO = '3550308'"), 0);
  EXPECT_EQ(conta("SELECT COUNT(*) FROM MUNICIPIO WHERE CODMUNICIPIO = '3509502'"), 1);
  EXPECT_EQ(conta("SELECT COUNT(*) FROM MUNICIPIO"), 5570 - 2 + 3);
  EXPECT_EQ(conta("SELECT COUNT(*) FROM SITTRIBUTARIA WHERE STRIBUTARIA = '000'"), 1);
  EXPECT_EQ(conta("SELECT COUNT(*) FROM ICMS WHERE PERCENTUAL = 18"), 1);
  EXPECT_EQ(conta("SELECT COUNT(*) FROM IPI WHERE PERCENTUAL = 0"), 1);
  EXPECT_EQ(conta("SELECT COUNT(*) FROM CFOP WHERE CFOP IN ('5102', '5.102')"), 1);
  EXPECT_EQ(conta("SELECT COUNT(*) FROM CFOP"), 553);
  EXPECT_EQ(conta("SELECT COUNT(*) FROM SERIE WHERE SERIE = 'U'"), 1);
  EXPECT_EQ(conta("SELECT COUNT(*) FROM CONTA WHERE TIPO = 'DI'"), 1);
  EXPECT_EQ(conta("SELECT COUNT(*) FROM CONTA WHERE UPPER(NOME) = 'BANCO CONTA MOVIMENTO'"), 1);
  EXPECT_EQ(conta("SELECT COUNT(*) FROM FORMAPAG WHERE TIPO = 'D'"), 1);
  EXPECT_EQ(conta("SELECT COUNT(*) FROM FORMAPAG WHERE DESCRICAO = 'CARTÃO DE CRÉDITO'"), 0);
  // what was missing comes after the shop's keys and points at the shop's accounts
  EXPECT_EQ(conta("SELECT MIN(CDMUNIC) FROM MUNICIPIO WHERE CDMUNIC > 9"), 10);
  EXPECT_EQ(conta("SELECT MAX(CDMUNIC) FROM MUNICIPIO"), 9 + 5570 - 2);
  EXPECT_GT(conta("SELECT CDSITTRIBUTARIA FROM SITTRIBUTARIA WHERE STRIBUTARIA = '060'"), 7);
  EXPECT_GT(conta("SELECT CDSERIE FROM SERIE WHERE SERIE = '1'"), 5);
  EXPECT_GT(conta("SELECT CDFORMAPAG FROM FORMAPAG WHERE DESCRICAO = 'A PRAZO'"), 4);
  EXPECT_EQ(conta("SELECT F.CDCONTA_LANCA FROM FORMAPAG F WHERE F.DESCRICAO = 'PIX'"), 5);
  EXPECT_EQ(conta("SELECT NUMERO FROM FORMAPAG WHERE DESCRICAO = 'A PRAZO'"), 3);
  // the shop's next keys pass the base rows
  EXPECT_GT(proximaChave("INCREMENTA_FORMAPAG"), conta("SELECT MAX(CDFORMAPAG) FROM FORMAPAG"));

  // once recorded, the base data is not laid again: rows the shop removed stay removed
  db->execute("DELETE FROM FORMAPAG WHERE DESCRICAO = 'PIX'");
  EXPECT_TRUE(aplica().empty());
  EXPECT_EQ(conta("SELECT COUNT(*) FROM FORMAPAG WHERE DESCRICAO = 'PIX'"), 0);
  // and laid again by hand (its record lost), it adds nothing twice
  const long long municipios = conta("SELECT COUNT(*) FROM MUNICIPIO");
  db->execute("DELETE FROM DADOS_INICIAIS");
  aplica();
  EXPECT_EQ(conta("SELECT COUNT(*) FROM MUNICIPIO"), municipios);
  EXPECT_EQ(conta("SELECT COUNT(*) FROM CFOP"), 553);
  EXPECT_EQ(conta("SELECT COUNT(*) FROM FORMAPAG WHERE DESCRICAO = 'A PRAZO'"), 1);
}

// A database the older base data laid: its situations had names without codes and the CSOSN rows
// no origin. The upgrade gives the rows it made their origin and the new names; the shop's own
// rows (and a base row the shop renamed) stay as they are.
TEST_F(DadosIniciais, AtualizacaoDaOrigemESeusNomesAsSituacoesQueElaFezNuncaAsDaLoja) {
  const char* antigas[] = {
      "INSERT INTO SITTRIBUTARIA (CDSITTRIBUTARIA, STRIBUTARIA, DESCRICAO) VALUES (1, '101', 'SN COM PERMISSÃO DE CRÉDITO')",
      "INSERT INTO SITTRIBUTARIA (CDSITTRIBUTARIA, STRIBUTARIA, DESCRICAO) VALUES (2, '100', 'IMPORTAÇÃO - TRIBUTADA')",
      "INSERT INTO SITTRIBUTARIA (CDSITTRIBUTARIA, STRIBUTARIA, DESCRICAO) VALUES (3, '900', 'SN OUTROS')",
      "INSERT INTO SITTRIBUTARIA (CDSITTRIBUTARIA, STRIBUTARIA, DESCRICAO) VALUES (4, '102', 'SIMPLES SEM CREDITO')",
      "INSERT INTO SITTRIBUTARIA (CDSITTRIBUTARIA, STRIBUTARIA, DESCRICAO) VALUES (5, '000', 'TRIBUTADA NA LOJA')",
  };
  for (const char* sql : antigas) db->execute(sql);
  aplica();
  auto linha = [&](int cd) {
    return texto("SELECT COALESCE(ORIGEM, '-') || '|' || DESCRICAO FROM SITTRIBUTARIA WHERE CDSITTRIBUTARIA = :C",
                 {{"C", cd}});
  };
  EXPECT_EQ(linha(1), QStringLiteral("0|ORIG 0 SN 101 COM CRÉDITO"));
  EXPECT_EQ(linha(2), QStringLiteral("1|ORIG 1 CST 00 TRIBUTADA"));
  EXPECT_EQ(linha(3), QStringLiteral("0|ORIG 0 SN 900 OUTROS"));
  EXPECT_EQ(linha(4), QStringLiteral("-|SIMPLES SEM CREDITO"));
  EXPECT_EQ(linha(5), QStringLiteral("-|TRIBUTADA NA LOJA"));
  // the codes it had are not added again
  EXPECT_EQ(conta("SELECT COUNT(*) FROM SITTRIBUTARIA WHERE STRIBUTARIA IN ('101', '100', '900', '102', '000')"), 5);
}

// Base rows are the shop's: changed and removed like its own, nothing else holding them.
TEST_F(DadosIniciais, LinhasIniciaisAlteradasERemovidasComoQualquerOutra) {
  aplica();
  const char* mudancas[] = {
      "UPDATE MUNICIPIO SET NOMEMUNICIPIO = 'SAMPA' WHERE CODMUNICIPIO = '3550308'",
      "DELETE FROM MUNICIPIO WHERE CODMUNICIPIO = '5300108'",
      "UPDATE ICMS SET PERCENTUAL = 19 WHERE CDICMS = 6",
      "DELETE FROM ICMS WHERE CDICMS = 8",
      "DELETE FROM IPI WHERE CDIPI = 4",
      "DELETE FROM SITTRIBUTARIA WHERE STRIBUTARIA = '900'",
      "DELETE FROM CFOP WHERE CFOP = '7949'",
      "DELETE FROM SERIE WHERE SERIE = 'U'",
      "DELETE FROM FORMAPAG WHERE CDFORMAPAG = 8",
      "UPDATE FORMAPAG SET DESCRICAO = 'CARTÃO' WHERE CDFORMAPAG = 4",
      "DELETE FROM CONTA WHERE NOME = 'DESPESAS GERAIS'",
  };
  for (const char* sql : mudancas) EXPECT_NO_THROW(db->execute(sql)) << sql;
  EXPECT_EQ(conta("SELECT COUNT(*) FROM MUNICIPIO"), 5569);
  EXPECT_EQ(texto("SELECT NOMEMUNICIPIO FROM MUNICIPIO WHERE CODMUNICIPIO = '3550308'"), "SAMPA");
}

}  // namespace
