// The searched name and description columns compare without case and accents (the Brazilian
// collation): what that rule is, that the program's searches in memory fold the same way, and that
// nothing meant as an identity folds: the changed-row check of a dataset's apply and the look-ups
// of a text exactly as stored.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/data/ClientDataSet.h"
#include "platform/data/ResolverSql.h"
#include "platform/data/SearchFold.h"
#include "platform/db/Connection.h"
#include "platform/db/Schema.h"
#include "platform/db/testing/SequentialReads.h"
#include "platform/db/testing/TestDatabase.h"

namespace {

using plat::test::TestDatabase;

// Every column of the program's tables that the Brazilian collation compares.
std::vector<std::pair<QString, QString>> ColunasDeBusca(plat::Connection& c) {
  std::vector<std::pair<QString, QString>> out;
  for (const plat::Record& r : c.query(
           "SELECT TRIM(R.RDB$RELATION_NAME), TRIM(R.RDB$FIELD_NAME) FROM RDB$RELATION_FIELDS R "
           "JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = R.RDB$FIELD_SOURCE "
           "JOIN RDB$COLLATIONS K ON K.RDB$CHARACTER_SET_ID = F.RDB$CHARACTER_SET_ID "
           "AND K.RDB$COLLATION_ID = COALESCE(R.RDB$COLLATION_ID, F.RDB$COLLATION_ID, 0) "
           "WHERE K.RDB$COLLATION_NAME = 'PT_BR' AND R.RDB$RELATION_NAME NOT STARTING WITH 'RDB$' "
           "AND R.RDB$RELATION_NAME NOT STARTING WITH 'MON$' ORDER BY 1, 2"))
    out.emplace_back(r[0].asString(), r[1].asString());
  return out;
}

TEST(ColunasDeBusca, SaoOsNomesEDescricoesProcuradosEOsMunicipios) {
  TestDatabase db;
  const auto colunas = ColunasDeBusca(*db);
  const std::vector<std::pair<QString, QString>> esperadas = {
      {"CLIENTE", "APELIDO"},     {"CLIENTE", "NOME"},       {"CLIENTE", "NOMEFANTASIA"},
      {"FORNECEDOR", "NOME"},     {"FORNECEDOR", "RAZAOSOCIAL"}, {"FUNCIONARIO", "NOME"},
      {"MUNICIPIO", "NOMEMUNICIPIO"}, {"PRODUTO", "DESCRICAO"},  {"SERVICO", "DESCRICAO"},
      {"TRANSPORTADORA", "NOME"}};
  EXPECT_EQ(colunas, esperadas);
}

// The rule in memory is the database's, character by character, over every Latin-1 character.
TEST(ColunasDeBusca, ADobraEmMemoriaEAMesmaDoBanco) {
  TestDatabase db = TestDatabase::empty();
  db->executeRaw("CREATE TABLE LETRA (N INTEGER NOT NULL PRIMARY KEY, C VARCHAR(1) COLLATE PT_BR)");
  std::vector<QChar> letras;
  for (char16_t u = 0x20; u <= 0xFF; ++u) {
    if (u >= 0x7F && u < 0xA0) continue;  // control characters
    letras.push_back(QChar(u));
    db->execute("INSERT INTO LETRA (N, C) VALUES (:N, :C)", {{"N", int(u)}, {"C", QString(QChar(u))}});
  }
  std::set<std::pair<int, int>> iguaisNoBanco;
  for (const plat::Record& r : db->query("SELECT A.N, B.N FROM LETRA A JOIN LETRA B ON B.C = A.C"))
    iguaisNoBanco.emplace(int(r[0].asInt()), int(r[1].asInt()));
  for (QChar a : letras)
    for (QChar b : letras) {
      const bool banco = iguaisNoBanco.count({a.unicode(), b.unicode()}) > 0;
      EXPECT_EQ(plat::SameForSearch(QString(a), QString(b)), banco)
          << QString(a).toStdString() << " / " << QString(b).toStdString();
    }
}

// A correction of accents or letter case made by another workstation is a change: the
// workstation that read the old text and saves the same column again is refused, and the
// correction stays. Through every searched column, on two attachments.
TEST(ColunasDeBusca, CorrecaoDeAcentoOuMaiusculaDeOutraEstacaoNaoESobrescrita) {
  TestDatabase db;
  plat::Connection outra = plat::Connection::attach(db.options());
  const std::pair<const char*, const char*> correcoes[] = {{"JOSE SILVA", "JOSÉ SILVA"},
                                                           {"jose silva", "JOSE SILVA"}};
  int chave = 0;
  for (const auto& [tabela, coluna] : ColunasDeBusca(*db)) {
    const QString k = plat::PrimaryKeyColumns(*db, tabela).at(0);
    const std::string t = tabela.toStdString(), c = coluna.toStdString(), ks = k.toStdString();
    for (const auto& [lido, corrigido] : correcoes) {
      for (bool apaga : {false, true}) {
        SCOPED_TRACE(t + "." + c + " " + lido + (apaga ? " (apagando)" : " (alterando)"));
        ++chave;
        db->execute("INSERT INTO " + t + " (" + ks + ", " + c + ") VALUES (:K, :V)",
                    {{"K", chave}, {"V", QString::fromUtf8(lido)}});
        plat::ClientDataSet a(&*db);
        a.SetCommandText(QString::fromStdString("SELECT " + ks + ", " + c + " FROM " + t + " WHERE " + ks + " = :K"));
        a.ParamByName(QStringLiteral("K")) = chave;
        a.Open();
        outra.execute("UPDATE " + t + " SET " + c + " = :V WHERE " + ks + " = :K",
                      {{"V", QString::fromUtf8(corrigido)}, {"K", chave}});
        if (apaga) {
          a.Delete();
        } else {
          a.Edit();
          a.FieldByName(coluna).SetAsString(QStringLiteral("JOSE DA SILVA"));
          a.Post();
        }
        const auto leiturasAntes = plat::test::SequentialReads(*db, t);
        const plat::ApplyResult r = a.ApplyUpdates();
        EXPECT_FALSE(r);
        EXPECT_EQ(r.message, QString::fromUtf8("Registro não encontrado ou alterado por outro usuário"));
        // the row is found by its key's index, not by reading the table
        EXPECT_EQ(plat::test::SequentialReads(*db, t), leiturasAntes);
        EXPECT_EQ(outra.scalar("SELECT " + c + " FROM " + t + " WHERE " + ks + " = :K", {{"K", chave}}).asString(),
                  QString::fromUtf8(corrigido));
      }
    }
    // unchanged by anyone else, the same save goes through
    ++chave;
    db->execute("INSERT INTO " + t + " (" + ks + ", " + c + ") VALUES (:K, 'JOSÉ SILVA')", {{"K", chave}});
    plat::ClientDataSet a(&*db);
    a.SetCommandText(QString::fromStdString("SELECT " + ks + ", " + c + " FROM " + t + " WHERE " + ks + " = :K"));
    a.ParamByName(QStringLiteral("K")) = chave;
    a.Open();
    a.Edit();
    a.FieldByName(coluna).SetAsString(QStringLiteral("JOSE DA SILVA"));
    a.Post();
    EXPECT_TRUE(a.ApplyUpdates()) << t << "." << c;
    EXPECT_EQ(outra.scalar("SELECT " + c + " FROM " + t + " WHERE " + ks + " = :K", {{"K", chave}}).asString(),
              QStringLiteral("JOSE DA SILVA"));
  }
}

// A text looked up as the same value finds only that spelling, through the column's index; a
// search finds every spelling.
TEST(ColunasDeBusca, MesmoTextoSoAMesmaGrafiaEBuscaTodasAsGrafias) {
  TestDatabase db;
  const char* nomes[] = {"JOÃO DA SILVA", "JOAO DA SILVA", "joao da silva"};
  int k = 0;
  for (const char* n : nomes)
    db->execute("INSERT INTO CLIENTE (CDCLIENTE, NOME) VALUES (:K, :N)", {{"K", ++k}, {"N", QString::fromUtf8(n)}});
  const std::string exato = "SELECT CDCLIENTE FROM CLIENTE WHERE " + plat::SqlSameText("NOME", "N") + " ORDER BY 1";
  const auto antes = plat::test::SequentialReads(*db, "CLIENTE");
  for (int i = 0; i < 3; ++i) {
    const auto linhas = db->query(exato, {{"N", QString::fromUtf8(nomes[i])}});
    ASSERT_EQ(linhas.size(), 1u) << nomes[i];
    EXPECT_EQ(linhas[0][0].asInt(), i + 1);
  }
  EXPECT_TRUE(db->query(exato, {{"N", QStringLiteral("JOAO DA SILV")}}).empty());
  EXPECT_EQ(plat::test::SequentialReads(*db, "CLIENTE"), antes);
  EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM CLIENTE WHERE NOME STARTING WITH 'joao'").asInt(), 3);
}

// The municipalities of the base data are found without their accents and listed in the order a
// reader expects.
TEST(ColunasDeBusca, MunicipiosProcuradosSemAcentoEOrdenadosComAsLetras) {
  TestDatabase db;
  plat::applyBaseData(*db, NORVANE_SCHEMA_DIR);
  EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM MUNICIPIO WHERE NOMEMUNICIPIO = 'SAO PAULO' AND CODUF = '35'").asInt(), 1);
  EXPECT_GT(db->scalar("SELECT COUNT(*) FROM MUNICIPIO WHERE NOMEMUNICIPIO STARTING WITH 'sao jose'").asInt(), 5);
  // ÁGUAS ... among the A's, the Z's last
  const std::vector<plat::Record> lista = db->query("SELECT NOMEMUNICIPIO FROM MUNICIPIO ORDER BY NOMEMUNICIPIO");
  int aguas = -1, primeiroB = -1;
  for (int i = 0; i < int(lista.size()); ++i) {
    const QString n = lista[i][0].asString();
    if (aguas < 0 && n.startsWith(QString::fromUtf8("ÁGUAS"))) aguas = i;
    if (primeiroB < 0 && n.startsWith(QLatin1Char('B'))) primeiroB = i;
  }
  ASSERT_GE(aguas, 0);
  EXPECT_LT(aguas, primeiroB);
  EXPECT_TRUE(lista.back()[0].asString().startsWith(QLatin1Char('Z'))) << lista.back()[0].asString().toStdString();
  // and searched by the start of the name through its index
  const auto antes = plat::test::SequentialReads(*db, "MUNICIPIO");
  db->query("SELECT CDMUNIC FROM MUNICIPIO WHERE NOMEMUNICIPIO STARTING WITH 'sao pau'");
  EXPECT_EQ(plat::test::SequentialReads(*db, "MUNICIPIO"), antes);
}

}  // namespace
