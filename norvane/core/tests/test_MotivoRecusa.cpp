// The warning of a refused save on the real product table: the true reason on the first line, in
// Portuguese and naming the field, the database's own text below it.
#include <gtest/gtest.h>

#include "norvane/core/U_MotivoRecusa.h"
#include "norvane/core/U_RotinasCadastro.h"
#include "platform/data/ClientDataSet.h"
#include "platform/db/DbError.h"
#include "platform/db/testing/TestDatabase.h"

namespace {

QString PrimeiraLinha(const QString& aviso) { return aviso.section(QChar(13), 0, 0); }
QString TextoDoBanco(const QString& aviso) { return aviso.section(QChar(13), 1); }

class MotivoRecusa : public ::testing::Test {
 protected:
  void SetUp() override {
    banco->execute("INSERT INTO PRODUTO (CDPRODUTO, DESCRICAO, PRECOVENDA, ESTOQUE) VALUES (900001, 'PARAFUSO', 2, 10)");
    produto.SetCommandText(
        QStringLiteral("SELECT CDPRODUTO, DESCRICAO, PRECOVENDA, ESTOQUE FROM PRODUTO WHERE CDPRODUTO = 900001"));
    produto.SetUpdateTable(QStringLiteral("PRODUTO"));
    produto.SetKeyFields(QStringLiteral("CDPRODUTO"));
    produto.Open();
    ASSERT_EQ(produto.RecordCount(), 1);
  }
  // The change made, its apply refused; the warning the user would read.
  QString Recusa(const char* campo, const plat::Value& valor) {
    produto.Edit();
    produto.FieldByName(QString::fromLatin1(campo)).SetValue(valor);
    produto.Post();
    const plat::ApplyResult r = produto.ApplyUpdates();
    EXPECT_FALSE(r.ok());
    const QString texto = TextoFalhaGravacao(r, {&produto});
    produto.CancelUpdates();
    return texto;
  }

  plat::test::TestDatabase banco;
  plat::ClientDataSet produto{&banco.connection(), QStringLiteral("Tb_Produto")};
};

TEST_F(MotivoRecusa, PrecoMaiorDoQueOCampoGuardaDizOCampoEOMaiorValor) {
  const QString aviso = Recusa("PRECOVENDA", plat::Value(plat::Decimal::fromString("99999999999.99")));
  EXPECT_EQ(PrimeiraLinha(aviso), MensagemFalhaGravacao + QStringLiteral(" O número do campo PRECOVENDA é maior do que "
                                                                        "o campo guarda: o maior valor é "
                                                                        "9.999.999,99999999."));
  // not the related-records sentence, and the engine's own words below
  EXPECT_EQ(aviso.indexOf(QStringLiteral("relacionamentos")), -1);
  EXPECT_NE(TextoDoBanco(aviso).indexOf(QStringLiteral("numeric"), 0, Qt::CaseInsensitive), -1)
      << aviso.toStdString();
  EXPECT_EQ(banco->scalar("SELECT PRECOVENDA FROM PRODUTO WHERE CDPRODUTO = 900001").asDecimal(),
            plat::Decimal::fromString("2"));
}

TEST_F(MotivoRecusa, EstoqueMaiorDoQueOCampoGuardaDizOCampo) {
  const QString aviso = Recusa("ESTOQUE", plat::Value(plat::Decimal::fromString("-99999999999.99")));
  EXPECT_TRUE(PrimeiraLinha(aviso).startsWith(MensagemFalhaGravacao + QStringLiteral(" O número do campo ESTOQUE ")))
      << aviso.toStdString();
  EXPECT_FALSE(TextoDoBanco(aviso).isEmpty());
}

TEST_F(MotivoRecusa, TextoMaisLongoDizOCampoEQuantoEleGuarda) {
  const QString aviso = Recusa("DESCRICAO", plat::Value(QString(51, QLatin1Char('X'))));
  EXPECT_EQ(PrimeiraLinha(aviso), MensagemFalhaGravacao + QStringLiteral(" O texto do campo DESCRICAO é mais longo do "
                                                                        "que o campo permite (50 caracteres)."));
  EXPECT_EQ(aviso.indexOf(QStringLiteral("relacionamentos")), -1);
  EXPECT_FALSE(TextoDoBanco(aviso).isEmpty());
  EXPECT_EQ(banco->scalar("SELECT DESCRICAO FROM PRODUTO WHERE CDPRODUTO = 900001").asString(),
            QStringLiteral("PARAFUSO"));
}

TEST_F(MotivoRecusa, LetraForaDoLatin1DizOCampo) {
  const QString aviso = Recusa("DESCRICAO", plat::Value(QStringLiteral("PARAFUSO \u20AC")));
  EXPECT_EQ(PrimeiraLinha(aviso),
            MensagemFalhaGravacao + QStringLiteral(" Um texto do campo DESCRICAO tem caractere que o Banco de Dados não "
                                                   "aceita (somente os caracteres do Latin-1)."));
  EXPECT_EQ(aviso.indexOf(QStringLiteral("relacionamentos")), -1);
}

// A typed code of no registered row: the code, its field and the table it is missing from, and
// what to do; the relationships sentence only for a row others still point at.
TEST_F(MotivoRecusa, CodigoQueNaoExisteDizOCodigoOCampoEOCadastro) {
  plat::ClientDataSet p{&banco.connection(), QStringLiteral("Tb_Produto")};
  p.SetCommandText(QStringLiteral("SELECT CDPRODUTO, DESCRICAO, CDFAMILIA FROM PRODUTO WHERE CDPRODUTO = 900001"));
  p.SetUpdateTable(QStringLiteral("PRODUTO"));
  p.SetKeyFields(QStringLiteral("CDPRODUTO"));
  p.Open();
  p.Edit();
  p.FieldByName(QStringLiteral("CDFAMILIA")).SetValue(plat::Value(777));
  p.Post();
  const plat::ApplyResult r = p.ApplyUpdates();
  ASSERT_FALSE(r.ok());
  const QString aviso = TextoFalhaGravacao(r, {&p});
  p.CancelUpdates();
  EXPECT_EQ(PrimeiraLinha(aviso), MensagemFalhaGravacao + QStringLiteral(" O código 777 do campo CDFAMILIA não existe no "
                                                                        "cadastro de FAMILIA. Confira o código digitado, "
                                                                        "ou cadastre-o, e grave de novo."));
  EXPECT_EQ(aviso.indexOf(QStringLiteral("relacionamentos")), -1);
  EXPECT_FALSE(TextoDoBanco(aviso).isEmpty());
  // A statement without the datasets: the reason without the field.
  try {
    banco->execute("UPDATE PRODUTO SET CDFAMILIA = 777 WHERE CDPRODUTO = 900001");
    FAIL() << "the database took a family that does not exist";
  } catch (const plat::DbError& e) {
    const QString t = PrimeiraLinha(TextoFalhaGravacao(e));
    EXPECT_TRUE(t.contains(QStringLiteral("não corresponde a nenhum registro cadastrado"))) << t.toStdString();
    EXPECT_FALSE(t.contains(QStringLiteral("relacionamentos")));
  }
  // A family still used by a product cannot go: that is the relationships sentence.
  banco->execute("INSERT INTO FAMILIA (CDFAMILIA, DESCRICAO) VALUES (5, 'FIXACAO')");
  banco->execute("UPDATE PRODUTO SET CDFAMILIA = 5 WHERE CDPRODUTO = 900001");
  try {
    banco->execute("DELETE FROM FAMILIA WHERE CDFAMILIA = 5");
    FAIL() << "the database deleted a family still in use";
  } catch (const plat::DbError& e) {
    EXPECT_TRUE(PrimeiraLinha(TextoFalhaGravacao(e)).contains(QStringLiteral("remova todos os relacionamentos")));
  }
}

// Without the datasets (an error thrown by a statement) the reason is still the true one.
TEST_F(MotivoRecusa, ErroDeUmComandoDizOMotivoSemOCampo) {
  try {
    banco->execute("UPDATE PRODUTO SET PRECOVENDA = 99999999999.99 WHERE CDPRODUTO = 900001");
    FAIL() << "the database took a price its column cannot hold";
  } catch (const plat::DbError& e) {
    const QString aviso = TextoFalhaGravacao(e);
    EXPECT_EQ(PrimeiraLinha(aviso), MensagemFalhaGravacao + QStringLiteral(" Um número é maior do que o campo guarda."));
    // the engine's lines, each on a line of its own
    EXPECT_EQ(TextoDoBanco(aviso), QString::fromUtf8(e.what()).trimmed().replace(QLatin1Char('\n'), QChar(13)));
    EXPECT_FALSE(aviso.contains(QLatin1Char('\n')));
  }
  const std::runtime_error outro("falha qualquer");
  EXPECT_EQ(TextoFalhaGravacao(outro), MensagemFalhaGravacao + QChar(13) + QStringLiteral("falha qualquer"));
}

}  // namespace
