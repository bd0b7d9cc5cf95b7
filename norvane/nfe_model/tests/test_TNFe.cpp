// The document model: defaults of a new note, the version texts, items created with their groups,
// collections and the fuel description.
#include <gtest/gtest.h>

#include "norvane/nfe_model/TNFe.h"

using namespace nfe;

TEST(TNFe, NovaNotaTemVersao200EEnderecosNoBrasil) {
  TNFe nfe;
  EXPECT_EQ(nfe.infNFe.Versao(), 2.0);
  EXPECT_EQ(nfe.infNFe.VersaoStr(), "versao=\"2.00\"");
  // The casts bring both addresses to their common base, so one loop can check them.
  for (const TEndereco* e : {static_cast<const TEndereco*>(&nfe.Emit.EnderEmit),
                             static_cast<const TEndereco*>(&nfe.Dest.EnderDest)}) {
    EXPECT_EQ(e->xPais, "BRASIL");
    EXPECT_EQ(e->cPais, 1058);
    EXPECT_EQ(e->nro, "SEM NUMERO");
  }
  EXPECT_EQ(nfe.Emit.CRT, crtRegimeNormal);
  EXPECT_EQ(nfe.Ide.tpAmb, taProducao);
  // A date of 0 stands for "not filled in", as it does in the reader and the writer.
  EXPECT_EQ(nfe.Ide.dEmi, 0);
  EXPECT_EQ(nfe.Det.Count(), 0);
  EXPECT_EQ(nfe.Ide.NFref.Count(), 0);
  EXPECT_EQ(nfe.pag.Count(), 0);
  EXPECT_TRUE(nfe.procNFe.nProt.empty());
  EXPECT_TRUE(nfe.signature.DigestValue.empty());
  // Unlike the two addresses above, the pickup place starts with no default text.
  EXPECT_EQ(nfe.Retirada.xLgr, "");
  EXPECT_EQ(CodigoMunicipioExterior, 9999999);
  EXPECT_STREQ(NomeMunicipioExterior, "EXTERIOR");
  EXPECT_STREQ(SiglaUFExterior, "EX");
}

TEST(TNFe, VersaoComDuasCasas) {
  TInfNFe inf;
  // The text always shows two decimals, so 3.1 and 3.10 are the same version. Zero and negative
  // numbers give 2.00, while 0.5 is positive and is kept.
  const std::pair<double, const char*> casos[] = {
      {3.1, "versao=\"3.10\""}, {3, "versao=\"3.00\""}, {3.10, "versao=\"3.10\""}, {2, "versao=\"2.00\""},
      {0, "versao=\"2.00\""}, {-1, "versao=\"2.00\""}, {0.5, "versao=\"0.50\""}};
  for (const auto& [versao, texto] : casos) {
    inf.Versao(versao);
    EXPECT_EQ(inf.VersaoStr(), texto) << versao;
  }
  // The value before this was 0.5, so reading 2.0 shows that a negative version falls back to the
  // default and does not keep the last one.
  inf.Versao(-1);
  EXPECT_EQ(inf.Versao(), 2.0);
  inf.Versao(3.1);
  EXPECT_EQ(inf.Versao(), 3.1);
}

TEST(TNFe, ItemNovoTemSeusGruposVazios) {
  TNFe nfe;
  TDetCollectionItem& det = nfe.Det.Add();
  EXPECT_EQ(nfe.Det.Count(), 1);
  // Add returns a reference to the stored item, not to a copy, so filling it in fills in the note.
  EXPECT_EQ(&nfe.Det.Items(0), &det);
  EXPECT_TRUE(det.Prod.cProd.empty());
  EXPECT_TRUE(det.Prod.qCom.isZero());
  EXPECT_TRUE(det.Prod.vUnCom.isZero());
  EXPECT_EQ(det.Prod.IndTot, itSomaTotalNFe);
  EXPECT_TRUE(det.Prod.veicProd.chassi.empty());
  EXPECT_EQ(det.Prod.comb.cProdANP, 0);
  EXPECT_EQ(det.Prod.DI.Count(), 0);
  EXPECT_EQ(det.Prod.med.Count(), 0);
  EXPECT_EQ(det.Prod.arma.Count(), 0);
  EXPECT_EQ(det.Prod.NVE.Count(), 0);
  EXPECT_EQ(det.Prod.detExport.Count(), 0);
  EXPECT_TRUE(det.Imposto.vTotTrib.isZero());
  // A CST that was never set reads as cst00 and cannot be told apart from one set to it. CSOSN has
  // a value of its own for "empty", and so has cSitTrib of the ISSQN.
  EXPECT_EQ(det.Imposto.ICMS.CST, cst00);
  EXPECT_EQ(det.Imposto.ICMS.CSOSN, csosnVazio);
  EXPECT_TRUE(det.Imposto.ICMS.vBC.isZero());
  EXPECT_EQ(det.Imposto.IPI.CST, ipi00);
  EXPECT_TRUE(det.Imposto.II.vII.isZero());
  EXPECT_EQ(det.Imposto.PIS.CST, pis01);
  EXPECT_TRUE(det.Imposto.PISST.vPIS.isZero());
  EXPECT_EQ(det.Imposto.COFINS.CST, cof01);
  EXPECT_TRUE(det.Imposto.COFINSST.vCOFINS.isZero());
  EXPECT_EQ(det.Imposto.ISSQN.cSitTrib, ISSQNcSitTribVazio);
  EXPECT_TRUE(det.Imposto.ISSQN.cListServ.empty());
}

TEST(TNFe, ValoresExatos) {
  TNFe nfe;
  TDetCollectionItem& det = nfe.Det.Add();
  det.Prod.qCom = plat::Decimal::fromString("12");
  det.Prod.vUnCom = plat::Decimal::fromString("9.67");
  // Decimal arithmetic gives exactly 12 × 9.67 = 116.04. A binary double cannot hold 9.67 exactly,
  // so the equality below would depend on rounding.
  det.Prod.vProd = det.Prod.qCom * det.Prod.vUnCom;
  EXPECT_EQ(det.Prod.vProd, plat::Decimal::fromString("116.04"));
  nfe.Total.ICMSTot.vNF += det.Prod.vProd;
  EXPECT_EQ(nfe.Total.ICMSTot.vNF.toFixed(2), "116.04");
}

TEST(TNFe, ColecoesCriamOsGruposDosItens) {
  TNFe nfe;
  TNFrefCollectionItem& ref = nfe.Ide.NFref.Add();
  ref.RefNF.nNF = 10;
  ref.RefECF.modelo = ECFModRef2D;
  // The kinds of reference sit side by side in one item, and filling some leaves the others at
  // their defaults.
  EXPECT_EQ(ref.RefNFP.nNF, 0);
  // The reference stays valid after the full expression because the note owns both the new item
  // and its DI.
  TDICollectionItem& di = nfe.Det.Add().Prod.DI.Add();
  di.adi.Add().nAdicao = 1;
  EXPECT_EQ(di.adi.Count(), 1);
  TVolCollectionItem& vol = nfe.Transp.Vol.Add();
  vol.Lacres.Add().nLacre = "L1";
  EXPECT_EQ(nfe.Transp.Vol.Items(0).Lacres.Items(0).nLacre, "L1");
  nfe.Cobr.Dup.Add().nDup = "001";
  nfe.Cobr.Dup.Add().nDup = "002";
  EXPECT_EQ(nfe.Cobr.Dup.Items(1).nDup, "002");
  int n = 0;
  for (const TDupCollectionItem& d : nfe.Cobr.Dup) n += d.nDup.empty() ? 0 : 1;
  EXPECT_EQ(n, 2);
  nfe.InfAdic.obsCont.Add().xCampo = "Pedido";
  EXPECT_EQ(nfe.InfAdic.obsCont.Items(0).xCampo, "Pedido");
  // An empty collection has no item 0. Items checks its index and throws, also for the index equal
  // to the count and for negative ones.
  EXPECT_THROW(nfe.InfAdic.obsFisco.Items(0), std::out_of_range);
  EXPECT_THROW(nfe.Cobr.Dup.Items(2), std::out_of_range);
  EXPECT_THROW(nfe.Cobr.Dup.Items(-1), std::out_of_range);
  nfe.Cobr.Dup.Clear();
  EXPECT_EQ(nfe.Cobr.Dup.Count(), 0);
}

TEST(TNFe, ReferenciaDeItemSobreviveAAcrescimos) {
  TNFe nfe;
  TDetCollectionItem& primeiro = nfe.Det.Add();
  primeiro.Prod.cProd = "A";
  // Enough additions to make a growing array move its contents. The address check below requires
  // that items stay where they were created, since callers hold on to the reference from Add.
  for (int i = 0; i < 100; ++i) nfe.Det.Add();
  EXPECT_EQ(primeiro.Prod.cProd, "A");
  EXPECT_EQ(&nfe.Det.Items(0), &primeiro);
  TNFe copia = nfe;  // a copy owns its own items
  // Changing the copy must leave the original's "A" alone, so the items are duplicated and not
  // shared.
  copia.Det.Items(0).Prod.cProd = "B";
  EXPECT_EQ(nfe.Det.Items(0).Prod.cProd, "A");
  // The first item plus the 100 added in the loop.
  EXPECT_EQ(copia.Det.Count(), 101);
}

TEST(TNFe, DescricaoDoCombustivel) {
  TveicProd v;
  // The code is read as a number, so "7" and "07" give the same text with two digits. A code
  // without a description, such as "19", "0", "ABC" or an empty one, comes back unchanged and does
  // not throw.
  const std::pair<const char*, const char*> casos[] = {
      {"1", "01 - ALCOOL"},
      {"7", "07 - ELETRICO/FONTE EXTERNA"},
      {"07", "07 - ELETRICO/FONTE EXTERNA"},
      {"16", "16 - ALCOOL/GASOLINA"},
      {"18", "18 - GASOLINA/ELETRICO"},
      {"19", "19"},
      {"ABC", "ABC"},
      {"0", "0"},
      {"", ""}};
  for (const auto& [tpComb, descricao] : casos) {
    v.tpComb = tpComb;
    EXPECT_EQ(v.CombDescricao(), descricao) << tpComb;
  }
}
