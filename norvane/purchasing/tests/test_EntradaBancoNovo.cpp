// A goods receipt on a new shop's database: the base data gives the receipt its series, its CFOP
// and its lines' tax situations, so the first receipt starts without registering any of them.
#include <gtest/gtest.h>

#include "norvane/core/U_Globais.h"
#include "norvane/core/U_PastaPrograma.h"
#include "norvane/core/U_RotinasCadastro.h"
#include "norvane/purchasing/UEntProduto.h"
#include "norvane/purchasing/tests/CadastroDeCompras.h"
#include "platform/db/Schema.h"
#include "platform/ui/DBLookupCombo.h"

namespace {

class EntradaBancoNovo : public TTesteDeCompras<TFrmEntProduto> {
 protected:
  void SetUp() override {
    TTesteDeCompras::SetUp();
    ASSERT_FALSE(plat::applyBaseData(db.connection(), PastaDosScripts().toStdString()).empty());
    EntradaModoSintegra = 0;
  }
  plat::Value chave(const char* Sql) { return db->scalar(Sql); }
};

TEST_F(EntradaBancoNovo, SerieCfopESituacoesVemDosDadosIniciais) {
  abreRegistro();
  f->AdicionarClick();
  ASSERT_TRUE(EstaEditando(f->Tb_NotaCompra));
  for (const char* serie : {"1", "U"}) EXPECT_GE(f->Lkp_Serie->findText(QString::fromLatin1(serie)), 0) << serie;
  for (const char* cfop : {"1102", "2102", "1403", "5102"}) EXPECT_GE(f->Lkp_Cfop->findText(QString::fromLatin1(cfop)), 0) << cfop;
  for (const char* st : {"000", "060", "102"}) EXPECT_GE(f->Lkp_SitTribItem->findText(QString::fromLatin1(st)), 0) << st;
  escolhe(f->Lkp_Serie, QStringLiteral("1"));
  escolhe(f->Lkp_Cfop, QStringLiteral("1102"));
  EXPECT_EQ(f->Tb_NotaCompra.FieldByName(QStringLiteral("CDSERIE")).AsValue().asInt(),
            chave("SELECT CDSERIE FROM SERIE WHERE SERIE = '1'").asInt());
  EXPECT_EQ(f->Tb_NotaCompra.FieldByName(QStringLiteral("CDCFOP")).AsValue().asInt(),
            chave("SELECT CDCFOP FROM CFOP WHERE CFOP = '1102'").asInt());
  f->CancelarClick();
}

}  // namespace
