// The NF-e XML reader: write -> read -> write round trips against the writer's golden files and a
// note with every group, the fields known not to come back, the edge cases of the reading rules,
// and the malformed texts an outside file may bring (each refused with an exception that names
// what was wrong, or read leniently), with the inputs found by fuzzing kept as cases.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "norvane/nfe_model/TNFeR.h"
#include "norvane/nfe_model/TNFeW.h"
#include "norvane/nfe_model/dfeAuxiliar.h"
#include "norvane/nfe_model/tests/NotasDeExemplo.h"
#include "norvane/nfe_model/tests/PastaDosTestes.h"

using namespace nfe;
using nfe::exemplo::D;
namespace fs = std::filesystem;

namespace {

fs::path PastaTestes() { return teste::PastaDosTestes(); }

std::string Ler(const fs::path& p) { return teste::LerArquivo(p); }

std::string Golden(const char* nome) { return Ler(PastaTestes() / "golden" / nome); }

void Substituir(std::string& t, const std::string& de, const std::string& para) {
  SubstituirTodos(t, de, para);
}

// Reads a text into a new note.
void LerTexto(TNFe& nfe, const std::string& texto) {
  // The note need not be empty: fields already set stay unless the reading sets them, and lists
  // grow. The case table and LerDuasVezesDobraAsListas depend on that, so this helper must not
  // reset the note.
  TNFeR r(nfe);
  r.Leitor.Arquivo = texto;
  // ASSERT_TRUE needs a function returning void and leaves only this helper, so after a failure
  // here the calling test goes on with whatever the note holds. An exception from the reader is
  // not caught and fails the test as a whole.
  ASSERT_TRUE(r.InterpretarXml());
  EXPECT_EQ(r.Leitor.Arquivo, texto) << "the tag reader holds the whole text afterwards";
}

// The XML the writer makes of a note; the alerts are not looked at.
std::string Escrever(TNFe& nfe) {
  // The result has no line break at the end, unlike the golden files. The return value of
  // MontarXml is dropped, so a test that cares about it, like ReescreveOGoldenByteAByte, has to
  // call the writer itself.
  TNFeW w(nfe);
  w.MontarXml();
  return w.Gerador.ArquivoFormatoXML;
}

// The message of the exception reading the text raises; empty when it reads.
std::string Recusa(const std::string& texto) {
  // Only ELeitorException counts as a refusal. Any other exception passes through and fails the
  // test, which keeps a stray standard library error from being taken for a proper refusal.
  TNFe nfe;
  TNFeR r(nfe);
  r.Leitor.Arquivo = texto;
  try {
    r.InterpretarXml();
  } catch (const ELeitorException& e) {
    // A refusal must leave the reader holding the same whole text as a successful reading does;
    // LerTexto checks the other half of this rule.
    EXPECT_EQ(r.Leitor.Arquivo, texto);
    return e.what();
  }
  // An empty string stands for "it was read". A caller comparing with a non-empty message then
  // fails, so a text wrongly accepted cannot pass as refused.
  return {};
}

// A minimal note around the given infNFe content, in the layout version given.
std::string Nota(const std::string& conteudo, const std::string& versao = "3.10") {
  // The content goes in exactly as given, with no escaping and no balancing of tags, which lets
  // the cases below pass open tags, bad bytes or broken references. Callers escape by hand what
  // should be valid. The version matters because date and payment fields are read differently in
  // 2.00 and 3.10.
  return "<NFe xmlns=\"http://www.portalfiscal.inf.br/nfe\"><infNFe versao=\"" + versao +
         "\" Id=\"NFe35150340718263000155550010000001231123456782\">" + conteudo +
         "</infNFe></NFe>";
}

// ---- round trips -------------------------------------------------------------------------------

class IdaEVolta : public ::testing::TestWithParam<const char*> {};

TEST_P(IdaEVolta, ReescreveOGoldenByteAByte) {
  const std::string golden = Golden(GetParam());
  // Stops early on an empty golden file, so the failure points at the file and not at the reader.
  ASSERT_FALSE(golden.empty());
  TNFe nfe;
  LerTexto(nfe, golden);
  TNFeW w(nfe);
  // Unlike Escrever, this asks that the writer accept the note it gets back, besides producing the
  // same bytes.
  EXPECT_TRUE(w.MontarXml());
  // The notes list saves the document followed by CR LF.
  EXPECT_EQ(w.Gerador.ArquivoFormatoXML + "\r\n", golden);
}

// The parameterized tests are registered as Golden/IdaEVolta, so the plain TEST cases that use the
// name IdaEVolta form a suite of their own and do not clash with this fixture.
INSTANTIATE_TEST_SUITE_P(Golden, IdaEVolta,
                         ::testing::Values("nfe55_v200.xml", "nfe55_v310.xml", "nfe65_v200.xml",
                                           "nfe65_v310.xml", "nfeproc55_v310.xml"),
                         [](const auto& info) {
                           std::string n = info.param;
                           // GoogleTest accepts only letters, digits and underscores in a
                           // parameter name, so the extension is cut at the first dot:
                           // nfe55_v200.xml gives nfe55_v200.
                           return n.substr(0, n.find('.'));
                         });

TEST(IdaEVolta, NotaDoGoldenVoltaAoModelo) {
  TNFe nfe;
  LerTexto(nfe, Golden("nfeproc55_v310.xml"));
  // The byte comparison above cannot see a value stored in the wrong field if the writer takes it
  // from there again, so this test looks at the model itself. The key is held without the NFe
  // prefix that the Id attribute carries.
  EXPECT_EQ(nfe.infNFe.ID, "35150340718263000155550010000001231123456782");
  EXPECT_EQ(nfe.infNFe.VersaoStr(), "versao=\"3.10\"");
  EXPECT_EQ(nfe.Ide.modelo, 55);
  EXPECT_EQ(nfe.Ide.dEmi, DataHora(2015, 3, 10, 14, 5, 0));
  EXPECT_EQ(nfe.Ide.indPag, ipPrazo);
  EXPECT_EQ(nfe.Emit.CNPJCPF, "40718263000155");
  // Kept as text, so the zeros on the left survive; a numeric field would give 7.
  EXPECT_EQ(nfe.Emit.EnderEmit.nro, "007");
  EXPECT_EQ(nfe.Dest.EnderDest.CEP, 13025320);
  ASSERT_EQ(nfe.Det.Count(), 2);
  EXPECT_EQ(nfe.Det[0].Prod.CFOP, "5102");
  EXPECT_EQ(nfe.Det[0].Prod.vUnCom, D("49.9"));
  EXPECT_EQ(nfe.Det[0].Imposto.ICMS.CST, cst00);
  EXPECT_EQ(nfe.Det[0].Imposto.ICMS.pICMS, D("18"));
  EXPECT_EQ(nfe.Det[1].Imposto.ICMS.CST, cst60);
  EXPECT_EQ(nfe.Det[1].Imposto.ICMS.vICMSSTRet, D("3.6"));
  EXPECT_EQ(nfe.Det[1].Imposto.PIS.CST, pis04);
  EXPECT_EQ(nfe.Det[1].infAdProd, "Produto sujeito a substituicao tributaria");
  EXPECT_EQ(nfe.Transp.Vol.Count(), 2);
  EXPECT_EQ(nfe.Transp.Vol[0].Lacres.Count(), 2);
  EXPECT_EQ(nfe.Cobr.Dup[1].dVenc, DataHora(2015, 5, 10));
  // The model holds the plain character, not the escaped form used in the XML.
  EXPECT_EQ(nfe.InfAdic.infCpl, "Pedido 456 & entrega agendada para 12/03");
  EXPECT_EQ(nfe.InfAdic.obsCont[0].xCampo, "Vendedor");
  EXPECT_EQ(nfe.procNFe.nProt, "135150000123456");
  EXPECT_EQ(nfe.procNFe.dhRecbto, DataHora(2015, 3, 10, 14, 6, 12));
  EXPECT_EQ(nfe.procNFe.cStat, 100);
  EXPECT_EQ(nfe.procNFe.xMotivo, "Autorizado o uso da NF-e");
}

// A note that fills every group the writer knows, with values the writer keeps as they are.
void PreencherNotaCompleta(TNFe& n, double versao) {
  // The comparison at 3.10 is exact because the parameter comes from the same literal. Fields that
  // belong to one layout version are set only under this flag; a field set in the other version
  // might not be written, and the check on the text would then prove nothing about it.
  const bool v310 = versao >= 3.10;
  exemplo::PreencherNFe55(n, versao);
  n.Ide.dhCont = DataHora(2015, 3, 10, 13, 0, 0);
  n.Ide.xJust = "Falha de comunicacao com a SEFAZ";
  n.Ide.tpEmis = teContingencia;
  // Five references, one of each kind, with the other kinds left unset in each item. Their order
  // matters: the test looks for the rural producer's note at index 2 and the ECF coupon at index
  // 4.
  TNFrefCollectionItem& r1 = n.Ide.NFref.Add();
  r1.refNFe = "35150340718263000155550010000001201123456780";
  TNFrefCollectionItem& r2 = n.Ide.NFref.Add();
  r2.RefNF.cUF = 35;
  r2.RefNF.AAMM = "1502";
  r2.RefNF.CNPJ = "40718263000155";
  r2.RefNF.modelo = 1;
  r2.RefNF.serie = 2;
  r2.RefNF.nNF = 4567;
  TNFrefCollectionItem& r3 = n.Ide.NFref.Add();
  r3.RefNFP.cUF = 35;
  r3.RefNFP.AAMM = "1501";
  r3.RefNFP.CNPJCPF = "12345678909";
  r3.RefNFP.IE = "110042490114";
  r3.RefNFP.modelo = "04";
  r3.RefNFP.serie = 3;
  r3.RefNFP.nNF = 89;
  TNFrefCollectionItem& r4 = n.Ide.NFref.Add();
  r4.refCTe = "35150340718263000155570010000000011123456789";
  TNFrefCollectionItem& r5 = n.Ide.NFref.Add();
  r5.RefECF.modelo = ECFModRef2D;
  r5.RefECF.nECF = "123";
  r5.RefECF.nCOO = "456789";

  n.Emit.IEST = "1234567890";
  n.Emit.IM = "12345";
  n.Emit.CNAE = "4781400";
  n.Avulsa.CNPJ = "46377222000129";
  n.Avulsa.xOrgao = "Posto Fiscal";
  n.Avulsa.matr = "M-77";
  n.Avulsa.xAgente = "Carlos Agente";
  n.Avulsa.fone = "1140041234";
  n.Avulsa.UF = "SP";
  n.Avulsa.nDAR = "DAR-1";
  n.Avulsa.dEmi = DataHora(2015, 3, 9);
  n.Avulsa.vDAR = D("15.75");
  n.Avulsa.repEmi = "DRT-1";
  n.Avulsa.dPag = DataHora(2015, 3, 9);
  n.Dest.ISUF = "123456789";
  n.Dest.EnderDest.xCpl = "Sala 3";
  if (v310) n.Dest.IM = "998877";
  // Both addresses are filled through their common base. The casts give the two pointers one type,
  // without which the braced list of the range-for would not compile.
  for (TLocal* l : {static_cast<TLocal*>(&n.Retirada), static_cast<TLocal*>(&n.Entrega)}) {
    l->CNPJCPF = "11222333000181";
    l->xLgr = "Rua do Deposito";
    l->nro = "100";
    l->xCpl = "Galpao 2";
    l->xBairro = "Industrial";
    l->cMun = 3509502;
    l->xMun = "Campinas";
    l->UF = "SP";
  }
  // One field takes both kinds of document: 14 digits here and 11 in the next entry.
  n.autXML.Add().CNPJCPF = "99888777000100";
  n.autXML.Add().CNPJCPF = "12345678909";

  // Item 1: imported goods with every list of the product and the ICMS partition.
  TDetCollectionItem& a = n.Det[0];
  a.Prod.NVE.Add().NVE = "AA0001";
  a.Prod.NVE.Add().NVE = "BB0002";
  a.Prod.EXTIPI = "01";
  a.Prod.vFrete = D("1.5");
  a.Prod.vSeg = D("0.75");
  a.Prod.vDesc = D("2");
  a.Prod.vOutro = D("0.25");
  a.Prod.xPed = "PC-99";
  a.Prod.nItemPed = 3;
  a.Prod.nFCI = "B01F70AF-10BF-4B1F-848C-65FF57F616FE";
  a.Prod.nRECOPI = "20150310123456789012";
  // Two declarations with two additions each, the values changing with the index so that a swapped
  // or repeated entry shows. DI[1].adi[1] gets nSeqAdi 10 + 1 = 11, which the test checks after
  // the reading.
  for (int i = 0; i < 2; ++i) {
    TDICollectionItem& di = a.Prod.DI.Add();
    di.nDi = "150012345" + std::to_string(i);
    di.dDi = DataHora(2015, 2, 1 + i);
    di.xLocDesemb = "Porto de Santos";
    di.UFDesemb = "SP";
    di.dDesemb = DataHora(2015, 2, 5 + i);
    di.tpViaTransp = tvAerea;
    di.vAFRMM = D("12.34");
    di.tpIntermedio = tiContaOrdem;
    di.CNPJ = "46377222000129";
    di.UFTerceiro = "RJ";
    di.cExportador = "EXP-" + std::to_string(i);
    for (int j = 0; j < 2; ++j) {
      TAdiCollectionItem& ad = di.adi.Add();
      ad.nAdicao = j + 1;
      ad.nSeqAdi = 10 + j;
      ad.cFabricante = "FAB-" + std::to_string(j);
      ad.vDescDI = D("0.5");
      ad.nDraw = "20150000001";
    }
  }
  TdetExportCollectionItem& ex = a.Prod.detExport.Add();
  ex.nDraw = "20150000002";
  ex.nRE = "150000000001";
  ex.chNFe = "35150340718263000155550010000001201123456780";
  ex.qExport = D("2");
  for (int i = 0; i < 2; ++i) {
    TmedCollectionItem& m = a.Prod.med.Add();
    m.nLote = "L" + std::to_string(i);
    m.qLote = D("10.5");
    m.dFab = DataHora(2014, 1, 1 + i);
    m.dVal = DataHora(2016, 1, 1 + i);
    m.vPMC = D("19.9");
  }
  TarmaCollectionItem& arma = a.Prod.arma.Add();
  arma.tpArma = taUsoRestrito;
  arma.nSerie = "SER-1";
  arma.nCano = "CANO-1";
  arma.descr = "Descricao da arma";
  TICMS& i1 = a.Imposto.ICMS;
  i1.CST = cst10;
  i1.modBC = dbiValorOperacao;
  i1.pRedBC = D("10");
  i1.modBCST = dbisMargemValorAgregado;
  i1.pMVAST = D("40");
  i1.pRedBCST = D("5");
  i1.vBCST = D("130");
  i1.pICMSST = D("18");
  i1.vICMSST = D("5.44");
  // These two values turn the tax situation into the partition case: the CST is set as cst10 but
  // the note read back has cstPart10. The round trip still matches because both lead the writer to
  // the same XML.
  i1.pBCOp = D("50");
  i1.UFST = "RJ";
  a.Imposto.IPI.clEnq = "A1";
  a.Imposto.IPI.CNPJProd = "46377222000129";
  a.Imposto.IPI.cSelo = "SELO-1";
  a.Imposto.IPI.qSelo = 4;
  a.Imposto.IPI.cEnq = "123";
  a.Imposto.IPI.CST = ipi50;
  a.Imposto.IPI.vBC = D("99.8");
  a.Imposto.IPI.pIPI = D("5");
  a.Imposto.IPI.vIPI = D("4.99");
  a.Imposto.II.vBc = D("99.8");
  a.Imposto.II.vDespAdu = D("3");
  a.Imposto.II.vII = D("14.97");
  a.Imposto.II.vIOF = D("1");
  a.Imposto.PISST.vBc = D("99.8");
  a.Imposto.PISST.pPis = D("0.65");
  a.Imposto.PISST.vPIS = D("0.65");
  a.Imposto.COFINSST.vBC = D("99.8");
  a.Imposto.COFINSST.pCOFINS = D("3");
  a.Imposto.COFINSST.vCOFINS = D("2.99");
  // The returned IPI belongs to the item and not to Imposto, and has an IPI element of its own in
  // the XML, next to the taxed IPI filled above.
  a.pDevol = D("50");
  a.vIPIDevol = D("2.5");
  // The ampersand makes the item text go through escaping and back.
  a.infAdProd = "Importado & conferido";

  // Item 2: a vehicle with fuel data, ICMS of 41 with retained ST, IPI not taxed and the other
  // forms of PIS and COFINS.
  TDetCollectionItem& b = n.Det[1];
  TveicProd& v = b.Prod.veicProd;
  v.tpOP = toVendaDireta;
  v.chassi = "9BWZZZ377VT004251";
  v.cCor = "0001";
  v.xCor = "PRATA";
  v.pot = "0100";
  v.Cilin = "1600";
  v.pesoL = "1000";
  v.pesoB = "1200";
  v.nSerie = "SERIE";
  v.tpComb = "16";
  v.nMotor = "MOTOR123";
  v.CMT = "000001500";
  v.dist = "2500";
  v.anoMod = 2015;
  v.anoFab = 2014;
  v.tpPint = "M";
  v.tpVeic = 6;
  v.espVeic = 1;
  v.VIN = "R";
  v.condVeic = cvInacabado;
  v.cMod = "123456";
  v.cCorDENATRAN = "10";
  v.lota = 5;
  v.tpRest = 0;
  b.Prod.comb.cProdANP = 320102001;
  b.Prod.comb.CODIF = "CODIF-1";
  b.Prod.comb.qTemp = D("100.5");
  // Set only on comb, yet the test also expects SP in ICMSCons.UFcons of the note read.
  b.Prod.comb.UFcons = "SP";
  b.Prod.comb.CIDE.qBCProd = D("100");
  b.Prod.comb.CIDE.vAliqProd = D("0.05");
  b.Prod.comb.CIDE.vCIDE = D("5");
  TICMS& i2 = b.Imposto.ICMS;
  // Drops what the example note had put in this ICMS, so that only the values below count. The
  // reference stays good, since the assignment replaces the content and not the object. With
  // retained values above zero, CST 41 comes back as cstRep41.
  i2 = TICMS();
  i2.CST = cst41;
  i2.vBCSTRet = D("20");
  i2.vICMSSTRet = D("3.6");
  i2.vBCSTDest = D("21");
  i2.vICMSSTDest = D("3.78");
  b.Imposto.IPI.cEnq = "999";
  b.Imposto.IPI.CST = ipi52;
  b.Imposto.PIS.CST = pis99;
  // PIS and COFINS by quantity instead of by percentage: 6 units at 0.1 make 0.6, and 6 at 0.2
  // make 1.2.
  b.Imposto.PIS.qBCProd = D("6");
  b.Imposto.PIS.vAliqProd = D("0.1");
  b.Imposto.PIS.vPIS = D("0.6");
  b.Imposto.COFINS.CST = cof03;
  b.Imposto.COFINS.qBCProd = D("6");
  b.Imposto.COFINS.vAliqProd = D("0.2");
  b.Imposto.COFINS.vCOFINS = D("1.2");

  // Item 3: a service.
  TDetCollectionItem& c = n.Det.Add();
  // The item 2 reference is used here after n.Det.Add(), and again inside the lambda further down,
  // so this code relies on items staying in place when the list grows. The vehicle and fuel data
  // copied along are cleared just below, as this item is a service.
  c.Prod = b.Prod;
  // Must equal the position in the list. The reader numbers items by position, so any other number
  // would make the second writing differ from the first.
  c.Prod.nItem = 3;
  c.Prod.veicProd = TveicProd();
  c.Prod.comb = TComb();
  c.Prod.cProd = "SERV-1";
  c.Prod.xProd = "Instalacao";
  c.Prod.NCM = "00";
  c.Prod.CFOP = "5933";
  TISSQN& s = c.Imposto.ISSQN;
  s.vBC = D("50");
  s.vAliq = D("5");
  s.vISSQN = D("2.5");
  s.cMunFG = 3550308;
  if (v310) {
    // The service code has a dot in 3.10 and none in 2.00, where the branch below writes 1401.
    s.cListServ = "14.01";
    s.vDeducao = D("1");
    s.vOutro = D("0.5");
    s.vDescIncond = D("0.25");
    s.vDescCond = D("0.1");
    s.vISSRet = D("0.3");
    s.indISS = iiExportacao;
    s.cServico = "SRV-77";
    s.cMun = 3550308;
    s.cPais = 1058;
    s.nProcesso = "PROC-1";
    s.indIncentivo = iiNao;
  } else {
    s.cListServ = "1401";
    s.cSitTrib = ISSQNcSitTribNORMAL;
  }
  c.Imposto.IPI.cEnq = "999";
  c.Imposto.IPI.CST = ipi53;
  c.Imposto.PIS.CST = pis07;
  c.Imposto.COFINS.CST = cof07;

  // Items 4 to 7: the other ICMS situations with their own elements.
  const TDetCollectionItem base = n.Det[0];
  // Appends an item with the product of item 2 and the PIS and COFINS of item 1, and hands back
  // its ICMS for the caller to complete. Calls must come in the order of nItem, since it has to
  // match the position: three items exist already, so the first call passes 4. The shared ICMS
  // values agree with each other: 12% of 27 is 3.24.
  auto outro = [&](int nItem, TdfeCSTIcms cst) -> TICMS& {
    TDetCollectionItem& d = n.Det.Add();
    d.Prod = b.Prod;
    d.Prod.veicProd = TveicProd();
    d.Prod.comb = TComb();
    d.Prod.nItem = nItem;
    // Taken from base, a copy of item 1, and not from item 2, whose PIS and COFINS are by
    // quantity.
    d.Imposto.PIS = base.Imposto.PIS;
    d.Imposto.COFINS = base.Imposto.COFINS;
    d.Imposto.ICMS.CST = cst;
    d.Imposto.ICMS.orig = oeEstrangeiraAdquiridaBrasil;
    d.Imposto.ICMS.modBC = dbiPauta;
    d.Imposto.ICMS.vBC = D("27");
    d.Imposto.ICMS.pICMS = D("12");
    d.Imposto.ICMS.vICMS = D("3.24");
    return d.Imposto.ICMS;
  };
  TICMS& i20 = outro(4, cst20);
  i20.pRedBC = D("20");
  if (v310) {
    i20.vICMSDeson = D("1.1");
    i20.motDesICMS = mdiOutros;
  }
  TICMS& i51 = outro(5, cst51);
  i51.pRedBC = D("10");
  if (v310) {
    // The deferral splits the tax of the operation: 33.3333% of 3.24 is 1.08, leaving 2.16 due.
    // That replaces the 3.24 set by the lambda, which stays as it is in a 2.00 note.
    i51.vICMSOp = D("3.24");
    i51.pDif = D("33.3333");
    i51.vICMSDif = D("1.08");
    i51.vICMS = D("2.16");
  }
  TICMS& i70 = outro(6, cst70);
  i70.pRedBC = D("10");
  i70.modBCST = dbisPauta;
  i70.pMVAST = D("30");
  i70.pRedBCST = D("10");
  // The base is 27 plus the 30% margin, 35.1; 18% of it is 6.318, less the 3.24 of the own ICMS
  // gives 3.078, rounded to 3.08.
  i70.vBCST = D("35.1");
  i70.pICMSST = D("18");
  i70.vICMSST = D("3.08");
  TICMS& i90 = outro(7, cst90);
  i90.pRedBC = D("5");
  i90.modBCST = dbisListaPositiva;
  i90.vBCST = D("30");
  i90.pICMSST = D("18");
  i90.vICMSST = D("2.16");
  // As in item 1, the destination state makes this a partition, so CST 90 is read back as
  // cstPart90.
  i90.pBCOp = D("100");
  i90.UFST = "MG";

  n.Total.ISSQNtot.vServ = D("50");
  n.Total.ISSQNtot.vBC = D("50");
  n.Total.ISSQNtot.vISS = D("2.5");
  n.Total.ISSQNtot.vPIS = D("0.33");
  n.Total.ISSQNtot.vCOFINS = D("1.5");
  if (v310) {
    n.Total.ISSQNtot.dCompet = DataHora(2015, 3, 10);
    n.Total.ISSQNtot.vDeducao = D("1");
    n.Total.ISSQNtot.vOutro = D("0.5");
    n.Total.ISSQNtot.vDescIncond = D("0.25");
    n.Total.ISSQNtot.vDescCond = D("0.1");
    n.Total.ISSQNtot.vISSRet = D("0.3");
    n.Total.ISSQNtot.cRegTrib = RTISSMEEPP;
  }
  TretTrib& rt = n.Total.retTrib;
  rt.vRetPIS = D("1");
  rt.vRetCOFINS = D("2");
  rt.vRetCSLL = D("3");
  rt.vBCIRRF = D("4");
  rt.vIRRF = D("5");
  rt.vBCRetPrev = D("6");
  rt.vRetPrev = D("7");
  // Equals the exempted ICMS of item 4, which is set only in 3.10.
  n.Total.ICMSTot.vICMSDeson = v310 ? D("1.1") : D("0");
  n.Transp.retTransp.vServ = D("80");
  n.Transp.retTransp.vBCRet = D("80");
  n.Transp.retTransp.pICMSRet = D("12");
  n.Transp.retTransp.vICMSRet = D("9.6");
  n.Transp.retTransp.CFOP = "5353";
  n.Transp.retTransp.cMunFG = 3550308;
  n.Transp.veicTransp.RNTC = "RNTC-1";
  for (int i = 0; i < 2; ++i) {
    TreboqueCollectionItem& rb = n.Transp.Reboque.Add();
    rb.placa = "XYZ000" + std::to_string(i);
    rb.UF = "PR";
    rb.RNTC = "RNTC-R" + std::to_string(i);
  }
  n.Transp.vagao = "VAGAO-1";
  n.Transp.balsa = "BALSA-1";
  n.Cobr.Fat.vDesc = D("1");
  n.InfAdic.infAdFisco = "Informacao ao fisco";
  TobsContCollectionItem& oc = n.InfAdic.obsCont.Add();
  // This text becomes the value of an XML attribute, so the quotation marks have to be escaped
  // along with the ampersand or they would end the attribute early.
  oc.xCampo = "Pedido \"A\" & B";
  oc.xTexto = "Texto & mais";
  TobsFiscoCollectionItem& of = n.InfAdic.obsFisco.Add();
  of.xCampo = "Regime";
  of.xTexto = "Especial";
  TprocRefCollectionItem& pr = n.InfAdic.procRef.Add();
  pr.nProc = "PROC-2015-1";
  pr.indProc = ipJusticaEstadual;
  // The two versions name the export data differently, so each fills its own pair or trio of
  // fields.
  if (v310) {
    n.exporta.UFSaidaPais = "SP";
    n.exporta.xLocExporta = "Porto de Santos";
    n.exporta.xLocDespacho = "Recinto alfandegado";
  } else {
    n.exporta.UFembarq = "SP";
    n.exporta.xLocEmbarq = "Porto de Santos";
  }
  n.compra.xNEmp = "EMP-1";
  n.compra.xPed = "PED-1";
  n.compra.xCont = "CONT-1";
  n.cana.safra = "2014/2015";
  n.cana.ref = "03/2015";
  // Two days of 1500.25 add up to the 3000.5 of the month, and with the earlier 1000 to the 4000.5
  // overall. The test checks day 2 at index 1, so the order of the days has to survive.
  for (int d = 1; d <= 2; ++d) {
    TForDiaCollectionItem& f = n.cana.fordia.Add();
    f.dia = d;
    f.qtde = D("1500.25");
  }
  n.cana.qTotMes = D("3000.5");
  n.cana.qTotAnt = D("1000");
  n.cana.qTotGer = D("4000.5");
  TDeducCollectionItem& dd = n.cana.deduc.Add();
  dd.xDed = "Taxa";
  dd.vDed = D("10");
  n.cana.vFor = D("100");
  n.cana.vTotDed = D("10");
  n.cana.vLiqFor = D("90");
  n.signature.DigestValue = "ZGlnZXN0";
  n.signature.SignatureValue = "YXNzaW5hdHVyYQ==";
  n.signature.X509Certificate = "Y2VydGlmaWNhZG8=";
}

class NotaCompletaIdaEVolta : public ::testing::TestWithParam<double> {};

TEST_P(NotaCompletaIdaEVolta, TodosOsGruposVoltam) {
  // Write, read, write again and compare the two texts. This finds a value that the reader loses
  // or changes, but not one the first writing left out, which is why some values of the model are
  // checked as well.
  TNFe original;
  PreencherNotaCompleta(original, GetParam());
  const std::string xml = Escrever(original);
  // NORVANE_SEMENTES_FUZZ names a folder that receives the note as a seed of the reader's fuzzer.
  if (const char* sementes = std::getenv("NORVANE_SEMENTES_FUZZ")) {
    // Written in binary so that the seed has the very bytes of the XML on every platform. The
    // folder has to exist already, since ofstream creates the file but not its folder.
    std::ofstream(fs::path(sementes) /
                      (GetParam() >= 3.1 ? "nota_completa_v310.xml" : "nota_completa_v200.xml"),
                  std::ios::binary)
        << xml;
  }
  TNFe lida;
  LerTexto(lida, xml);
  EXPECT_EQ(Escrever(lida), xml);

  // A few values of the model, of groups the golden files do not have.
  ASSERT_EQ(lida.Det.Count(), 7);
  EXPECT_EQ(lida.Ide.NFref.Count(), 5);
  EXPECT_EQ(lida.Ide.NFref[2].RefNFP.IE, "110042490114");
  EXPECT_EQ(lida.Ide.NFref[4].RefECF.modelo, ECFModRef2D);
  EXPECT_EQ(lida.Det[0].Prod.DI[1].adi[1].nSeqAdi, 11);
  // Not the value the original has: the reader derives the partition from the destination state,
  // so comparing the models field by field would fail here although the texts are equal.
  EXPECT_EQ(lida.Det[0].Imposto.ICMS.CST, cstPart10);
  EXPECT_EQ(lida.Det[1].Imposto.ICMS.CST, cstRep41);
  EXPECT_EQ(lida.Det[1].Imposto.IPI.CST, ipi52);
  EXPECT_EQ(lida.Det[1].Prod.comb.ICMSCons.UFcons, "SP");
  EXPECT_EQ(lida.Det[6].Imposto.ICMS.CST, cstPart90);
  EXPECT_EQ(lida.InfAdic.obsCont[1].xCampo, "Pedido \"A\" & B");
  EXPECT_EQ(lida.cana.fordia[1].dia, 2);
  EXPECT_EQ(lida.signature.DigestValue, "ZGlnZXN0");
}

INSTANTIATE_TEST_SUITE_P(Versoes, NotaCompletaIdaEVolta, ::testing::Values(2.00, 3.10));

// Fields the reading does not bring back as they were written, each as the reading rules say.
TEST(IdaEVolta, CamposQueNaoVoltamComoForamEscritos) {
  TNFe original;
  exemplo::PreencherNFe55(original, 3.10);
  TComb& comb = original.Det[0].Prod.comb;
  comb.cProdANP = 320102001;
  comb.pMixGN = D("12.5");  // written as pMixGN, read from qMixGN
  comb.UFcons = "SP";
  original.Det[0].Prod.nItem = 5;  // items are numbered by their position
  original.Det[1].Prod.nItem = 7;
  original.Det[0].Prod.vUnCom = D("49.123456789");  // kept at four decimal places
  original.Ide.tpAmb = taHomologacao;               // the name written is the test text
  const std::string xml = Escrever(original);
  // Make sure these texts were written at all; otherwise the replacements at the end of the test
  // would find nothing and the expected text would hide it.
  ASSERT_NE(xml.find("<pMixGN>12.5000</pMixGN>"), std::string::npos);
  ASSERT_NE(xml.find("<vUnCom>49.1234567890</vUnCom>"), std::string::npos);
  ASSERT_NE(xml.find("<det nItem=\"5\">"), std::string::npos);

  TNFe lida;
  LerTexto(lida, xml);
  EXPECT_EQ(lida.Det[0].Prod.comb.pMixGN, D("0"));
  EXPECT_EQ(lida.Det[0].Prod.nItem, 1);
  EXPECT_EQ(lida.Det[1].Prod.nItem, 2);
  // The written 49.1234567890 is rounded at the fourth decimal place: the digits after 49.1234 are
  // 567890, so it goes up to 49.1235 and is written again as 49.1235000000.
  EXPECT_EQ(lida.Det[0].Prod.vUnCom, D("49.1235"));
  EXPECT_EQ(lida.Dest.xNome, "NF-E EMITIDA EM AMBIENTE DE HOMOLOGACAO - SEM VALOR FISCAL");
  EXPECT_EQ(lida.infNFe.ID, "35150340718263000155550010000001231123456782") << "without NFe";

  std::string esperado = xml;
  // The expected text is the first one with just the known differences applied. Anything else the
  // reading loses still fails. The fuel percentage disappears altogether because it was read as
  // zero. The recipient's test name needs no replacement, as it comes back the way it was written.
  Substituir(esperado, "<pMixGN>12.5000</pMixGN>", "");
  Substituir(esperado, "<vUnCom>49.1234567890</vUnCom>", "<vUnCom>49.1235000000</vUnCom>");
  Substituir(esperado, "<det nItem=\"5\">", "<det nItem=\"1\">");
  Substituir(esperado, "<det nItem=\"7\">", "<det nItem=\"2\">");
  EXPECT_EQ(Escrever(lida), esperado);
}

// ---- edge cases of the reading rules
// -------------------------------------------------------------

struct CasoDeLeitura {
  const char* nome;
  // A function and not a string, so that golden files are opened when the case runs and not while
  // the table is built at program start, where a failure would be hard to trace.
  std::function<std::string()> texto;
  std::function<void(TNFe&)> antes;  // the document as it comes in (empty when null)
  std::function<void(const TNFe&)> conferir;
};

// GoogleTest finds this by argument-dependent lookup and prints the name of the case; without it
// the failure would show the raw bytes of the struct.
void PrintTo(const CasoDeLeitura& c, std::ostream* os) { *os << c.nome; }

class CasosDeLeitura : public ::testing::TestWithParam<CasoDeLeitura> {};

TEST_P(CasosDeLeitura, LeComoAsRegrasDizem) {
  const CasoDeLeitura& c = GetParam();
  TNFe nfe;
  // Runs before the reading, so that a case can tell a field the reader left alone from one it
  // overwrote with the same default.
  if (c.antes) c.antes(nfe);
  LerTexto(nfe, c.texto());
  c.conferir(nfe);
}

const std::string kICMS10 =
    "<ICMS><ICMS10><orig>0</orig><CST>10</CST><modBC>3</modBC><vBC>100.00</vBC>"
    "<pICMS>18.00</pICMS><vICMS>18.00</vICMS><modBCST>4</modBCST><vBCST>140.00</vBCST>"
    "<pICMSST>18.00</pICMSST><vICMSST>7.20</vICMSST>%UFST%</ICMS10></ICMS>";

std::string Item(const std::string& nItem, const std::string& conteudo) {
  return "<det nItem=\"" + nItem + "\">" + conteudo + "</det>";
}

std::string ItemComImposto(const std::string& imposto) {
  return Item("1", "<prod><cProd>A</cProd></prod><imposto>" + imposto + "</imposto>") +
         "<total></total>";
}

std::string ComUFST(const std::string& ufst) {
  std::string icms = kICMS10;
  // Works on a copy, as the template is shared by several cases. An empty argument would simply
  // remove the marker.
  Substituir(icms, "%UFST%", ufst);
  return icms;
}

const CasoDeLeitura kCasosDeLeitura[] = {
    {"nfeProcComProtocolo", [] { return Golden("nfeproc55_v310.xml"); }, nullptr,
     [](const TNFe& n) {
       EXPECT_EQ(n.procNFe.cStat, 100);
       EXPECT_EQ(n.procNFe.tpAmb, taProducao);
       EXPECT_EQ(n.procNFe.chNFe, "35150340718263000155550010000001231123456782");
       EXPECT_EQ(n.procNFe.digVal, "vFL68WETQ+gSm7YDrU9ZTsXwoSI=");
     }},
    {"NFeSemProtocoloNaoMexeNoProcNFe", [] { return Golden("nfe55_v310.xml"); },
     [](TNFe& n) {
       // Odd values on purpose: they can only be there afterwards if a note without a protocol
       // leaves this group untouched.
       n.procNFe.cStat = 7;
       n.procNFe.nProt = "antes";
     },
     [](const TNFe& n) {
       EXPECT_EQ(n.procNFe.cStat, 7);
       EXPECT_EQ(n.procNFe.nProt, "antes");
     }},
    {"AtributosEntreApostrofos",
     [] {
       std::string t = Golden("nfe55_v310.xml");
       // Turns every quotation mark of the file into an apostrophe, the other delimiter XML
       // allows. The version text is still expected with quotation marks, since the model builds
       // it anew.
       Substituir(t, "\"", "'");
       return t;
     },
     nullptr,
     [](const TNFe& n) {
       EXPECT_EQ(n.infNFe.ID, "35150340718263000155550010000001231123456782");
       EXPECT_EQ(n.infNFe.VersaoStr(), "versao=\"3.10\"");
       ASSERT_EQ(n.Det.Count(), 2);
       EXPECT_EQ(n.Det[1].Prod.cProd, "REF-350");
       EXPECT_EQ(n.InfAdic.obsCont[0].xCampo, "Vendedor");
     }},
    {"Versao200LeDatasEHoraEIgnoraDhEmiEPag",
     [] {
       // The 3.10 elements carry other values than the 2.00 ones, so a mix-up shows: dhEmi says
       // 2016 and must not reach dEmi. idDest and pag are ignored too, leaving the default
       // destination and an empty list.
       return Nota(
           "<ide><dEmi>2015-03-10</dEmi><dhEmi>2016-01-01T10:00:00-03:00</dhEmi>"
           "<dSaiEnt>2015-03-11</dSaiEnt><hSaiEnt>16:30:05</hSaiEnt><idDest>2</idDest></ide>"
           "<pag><tPag>03</tPag><vPag>10.00</vPag></pag>",
           "2.00");
     },
     nullptr,
     [](const TNFe& n) {
       EXPECT_EQ(n.Ide.dEmi, DataHora(2015, 3, 10));
       EXPECT_EQ(n.Ide.dSaiEnt, DataHora(2015, 3, 11));
       // A time without a date is held on 1899-12-30, the day zero of this date type.
       EXPECT_EQ(n.Ide.hSaiEnt, DataHora(1899, 12, 30, 16, 30, 5));
       EXPECT_EQ(n.Ide.idDest, doInterna);
       EXPECT_EQ(n.pag.Count(), 0);
     }},
    {"Versao310LeDataHoraSemOFuso",
     [] {
       // The mirror of the previous case: here dEmi and hSaiEnt are the elements to ignore. The
       // offset is cut off and not applied, so 14:05:07-02:00 stays 14:05:07, and the Z form keeps
       // its hour as well.
       return Nota(
           "<ide><dhEmi>2015-03-10T14:05:07-02:00</dhEmi><dhSaiEnt>2015-03-10T16:30:00Z"
           "</dhSaiEnt><dEmi>2001-01-01</dEmi><hSaiEnt>10:00:00</hSaiEnt><idDest>2</idDest>"
           "<indFinal>1</indFinal><indPres>4</indPres><dhCont>2015-03-09T08:00:00-03:00</dhCont>"
           "</ide>");
     },
     nullptr,
     [](const TNFe& n) {
       EXPECT_EQ(n.Ide.dEmi, DataHora(2015, 3, 10, 14, 5, 7));
       EXPECT_EQ(n.Ide.dSaiEnt, DataHora(2015, 3, 10, 16, 30, 0));
       EXPECT_EQ(n.Ide.hSaiEnt, 0);
       EXPECT_EQ(n.Ide.idDest, doInterestadual);
       EXPECT_EQ(n.Ide.indFinal, cfConsumidorFinal);
       EXPECT_EQ(n.Ide.indPres, pcEntregaDomicilio);
       EXPECT_EQ(n.Ide.dhCont, DataHora(2015, 3, 9, 8, 0, 0));
     }},
    {"CNFAusenteVira-2", [] { return Nota("<ide><cUF>35</cUF></ide>"); }, nullptr,
     [](const TNFe& n) { EXPECT_EQ(n.Ide.cNF, -2); }},
    {"CNFZeroVira-2", [] { return Nota("<ide><cNF>00000000</cNF></ide>"); }, nullptr,
     [](const TNFe& n) { EXPECT_EQ(n.Ide.cNF, -2); }},
    {"EnderDestSemPaisVaiParaBrasil",
     [] {
       return Nota("<dest><CPF>12345678909</CPF><enderDest><xLgr>Rua</xLgr></enderDest></dest>");
     },
     [](TNFe& n) {
       n.Dest.EnderDest.cPais = 99;
       n.Dest.EnderDest.xPais = "OUTRO";
       n.Dest.EnderDest.nro = "SEM NUMERO";
     },
     [](const TNFe& n) {
       EXPECT_EQ(n.Dest.CNPJCPF, "12345678909");
       // The country is filled in even over the 99 and OUTRO set before, while the missing number
       // becomes empty. Once a group is present its old content does not survive; only the country
       // has a default of its own.
       EXPECT_EQ(n.Dest.EnderDest.cPais, 1058);
       EXPECT_EQ(n.Dest.EnderDest.xPais, "BRASIL");
       EXPECT_EQ(n.Dest.EnderDest.nro, "") << "a missing element leaves an empty value";
     }},
    {"GrupoAusenteNaoMexe", [] { return Nota("<ide><nNF>1</nNF></ide>"); },
     [](TNFe& n) {
       // Compare with the case before: a group missing from the text leaves the model as it was,
       // while an element missing inside a present group is emptied.
       n.Emit.xNome = "Antes";
       n.Transp.modFrete = mfSemFrete;
     },
     [](const TNFe& n) {
       EXPECT_EQ(n.Emit.xNome, "Antes");
       EXPECT_EQ(n.Transp.modFrete, mfSemFrete);
       EXPECT_EQ(n.Det.Count(), 0);
     }},
    {"ItensNumerados5e7ViramUmEDois",
     [] {
       return Nota(Item("5", "<prod><cProd>CINCO</cProd></prod><infAdProd>a</infAdProd>") + "\r\n" +
                   Item("7", "<prod><cProd>SETE</cProd></prod>") + "<total></total>");
     },
     nullptr,
     [](const TNFe& n) {
       ASSERT_EQ(n.Det.Count(), 2);
       EXPECT_EQ(n.Det[0].Prod.nItem, 1);
       EXPECT_EQ(n.Det[0].Prod.cProd, "CINCO");
       EXPECT_EQ(n.Det[0].infAdProd, "a");
       EXPECT_EQ(n.Det[1].Prod.nItem, 2);
       EXPECT_EQ(n.Det[1].Prod.cProd, "SETE");
       EXPECT_EQ(n.Det[1].infAdProd, "") << "each item from its own det text";
     }},
    {"QuebrasDeLinhaDosItensSaem",
     [] { return Nota(Item("1", "<prod>\r\n<xProd>Linha\r\num</xProd>\r\n</prod>") + "<total/>"); },
     nullptr, [](const TNFe& n) { EXPECT_EQ(n.Det[0].Prod.xProd, "Linhaum"); }},
    {"ICMS10ComUFSTEPartilha", [] { return Nota(ItemComImposto(ComUFST("<UFST>SP</UFST>"))); },
     nullptr,
     [](const TNFe& n) {
       // The element UFST decides, not the name of the group: this is an ICMS10 group and still
       // becomes the partition.
       EXPECT_EQ(n.Det[0].Imposto.ICMS.CST, cstPart10);
       EXPECT_EQ(n.Det[0].Imposto.ICMS.vICMSST, D("7.2"));
       EXPECT_EQ(n.Det[0].Imposto.ICMS.modBCST, dbisMargemValorAgregado);
     }},
    {"ICMS10SemUFSTComPBCOpFica10",
     [] { return Nota(ItemComImposto(ComUFST("<pBCOp>50.00</pBCOp>"))); }, nullptr,
     [](const TNFe& n) {
       // The operation percentage alone does not make a partition, though its value is still read.
       EXPECT_EQ(n.Det[0].Imposto.ICMS.CST, cst10);
       EXPECT_EQ(n.Det[0].Imposto.ICMS.pBCOp, D("50"));
     }},
    {"ICMS90ComUFSTEPartilha",
     [] {
       return Nota(ItemComImposto(
           "<ICMS><ICMSPart><orig>0</orig><CST>90</CST><UFST>MG</UFST></ICMSPart></ICMS>"));
     },
     nullptr, [](const TNFe& n) { EXPECT_EQ(n.Det[0].Imposto.ICMS.CST, cstPart90); }},
    {"ICMS41ComRetidoEST",
     [] {
       // One value above zero is enough: three are 0.00 and only the last is 1.00.
       return Nota(
           ItemComImposto("<ICMS><ICMSST><orig>0</orig><CST>41</CST><vBCSTRet>0.00</vBCSTRet>"
                          "<vICMSSTRet>0.00</vICMSSTRet><vBCSTDest>0.00</vBCSTDest>"
                          "<vICMSSTDest>1.00</vICMSSTDest></ICMSST></ICMS>"));
     },
     nullptr, [](const TNFe& n) { EXPECT_EQ(n.Det[0].Imposto.ICMS.CST, cstRep41); }},
    {"ICMS41SemValoresAcimaDeZeroFica41",
     [] {
       // A negative value does not count as being above zero, so CST 41 keeps its plain meaning.
       return Nota(ItemComImposto(
           "<ICMS><ICMS40><orig>0</orig><CST>41</CST><vBCSTRet>-5.00</vBCSTRet></ICMS40></ICMS>"));
     },
     nullptr, [](const TNFe& n) { EXPECT_EQ(n.Det[0].Imposto.ICMS.CST, cst41); }},
    {"SimplesNacional102SemCST",
     [] {
       return Nota(
           ItemComImposto("<ICMS><ICMSSN102><orig>0</orig><CSOSN>102</CSOSN></ICMSSN102></ICMS>"));
     },
     [](TNFe& n) { n.Det.Add(); },  // not empty: the item read is appended after it
     [](const TNFe& n) {
       ASSERT_EQ(n.Det.Count(), 2);
       // Index 1 is the item just read. With a CSOSN and no CST, the CST stays at the first value
       // of its type, so code that looks at a note of Simples Nacional must not rely on it.
       EXPECT_EQ(n.Det[1].Imposto.ICMS.CSOSN, csosn102);
       EXPECT_EQ(n.Det[1].Imposto.ICMS.CST, cst00);
     }},
    {"RegimeNormalSemCSOSN",
     [] {
       return Nota(ItemComImposto("<ICMS><ICMS00><orig>2</orig><CST>00</CST></ICMS00></ICMS>"));
     },
     nullptr,
     [](const TNFe& n) {
       EXPECT_EQ(n.Det[0].Imposto.ICMS.CSOSN, csosnVazio);
       EXPECT_EQ(n.Det[0].Imposto.ICMS.orig, oeEstrangeiraAdquiridaBrasil);
     }},
    {"IPISemGrupoInternoEmNotaDeEntrada",
     [] {
       return Nota("<ide><tpNF>0</tpNF></ide>" + ItemComImposto("<IPI><cEnq>999</cEnq></IPI>"));
     },
     nullptr, [](const TNFe& n) { EXPECT_EQ(n.Det[0].Imposto.IPI.CST, ipi53); }},
    {"IPISemGrupoInternoEmNotaDeSaida",
     [] {
       return Nota("<ide><tpNF>1</tpNF></ide>" + ItemComImposto("<IPI><cEnq>999</cEnq></IPI>"));
     },
     nullptr, [](const TNFe& n) { EXPECT_EQ(n.Det[0].Imposto.IPI.CST, ipi03); }},
    {"IPINTTrocaOCST",
     [] {
       // The CST inside the inner group takes the place of whatever was assumed from the kind of
       // operation.
       return Nota("<ide><tpNF>0</tpNF></ide>" +
                   ItemComImposto("<IPI><cEnq>999</cEnq><IPINT><CST>52</CST></IPINT></IPI>"));
     },
     nullptr, [](const TNFe& n) { EXPECT_EQ(n.Det[0].Imposto.IPI.CST, ipi52); }},
    {"SemIPINaoMexeNoCST", [] { return Nota("<ide><tpNF>0</tpNF></ide>" + ItemComImposto("")); },
     nullptr, [](const TNFe& n) { EXPECT_EQ(n.Det[0].Imposto.IPI.CST, ipi00); }},
    {"PISOutrComAliquotaEQuantidade",
     [] {
       // Carries both forms of the tax at once, and both are read as they stand; the reader does
       // not choose one. The total fits the sum: 1.65% of 10 is 0.165 and 2 times 0.5 is 1,
       // together 1.165, rounded to 1.17.
       return Nota(ItemComImposto(
           "<PIS><PISOutr><CST>99</CST><vBC>10.00</vBC><pPIS>1.6500</pPIS><qBCProd>2.0000"
           "</qBCProd><vAliqProd>0.5000</vAliqProd><vPIS>1.17</vPIS></PISOutr></PIS>"));
     },
     nullptr,
     [](const TNFe& n) {
       const TPIS& p = n.Det[0].Imposto.PIS;
       EXPECT_EQ(p.CST, pis99);
       EXPECT_EQ(p.vBC, D("10"));
       EXPECT_EQ(p.pPIS, D("1.65"));
       EXPECT_EQ(p.qBCProd, D("2"));
       EXPECT_EQ(p.vAliqProd, D("0.5"));
       EXPECT_EQ(p.vPIS, D("1.17"));
     }},
    {"ImpostoDevolTemSeuProprioIPI",
     [] {
       // Two IPI elements in one item. Each has to be looked for inside its own group, or the
       // returned value would be searched in the taxed IPI and lost.
       return Nota(Item("1",
                        "<imposto><IPI><cEnq>999</cEnq><IPITrib><CST>50</CST><vIPI>9.00</vIPI>"
                        "</IPITrib></IPI></imposto><impostoDevol><pDevol>40.00</pDevol><IPI>"
                        "<vIPIDevol>3.00</vIPIDevol></IPI></impostoDevol>") +
                   "<total/>");
     },
     nullptr,
     [](const TNFe& n) {
       EXPECT_EQ(n.Det[0].Imposto.IPI.vIPI, D("9"));
       EXPECT_EQ(n.Det[0].pDevol, D("40"));
       EXPECT_EQ(n.Det[0].vIPIDevol, D("3"));
     }},
    {"DupForaDoCobr",
     [] {
       // Instalments are collected from the whole text in the order they appear, whether or not
       // they stand inside cobr.
       return Nota(
           "<dup><nDup>1</nDup><dVenc>2015-04-10</dVenc><vDup>10.00</vDup></dup>"
           "<cobr><fat><nFat>F1</nFat></fat><dup><nDup>2</nDup></dup></cobr>");
     },
     nullptr,
     [](const TNFe& n) {
       ASSERT_EQ(n.Cobr.Dup.Count(), 2);
       EXPECT_EQ(n.Cobr.Dup[0].nDup, "1");
       EXPECT_EQ(n.Cobr.Dup[0].dVenc, DataHora(2015, 4, 10));
       EXPECT_EQ(n.Cobr.Dup[1].nDup, "2");
       EXPECT_EQ(n.Cobr.Fat.nFat, "F1");
     }},
    {"CombLeQMixGNEOUFDoConsumo",
     [] {
       // Both mixture elements are present with different values, to show that the model's pMixGN
       // takes the 7 of qMixGN. Likewise the first UFCons belongs to the fuel and the one inside
       // ICMSCons to that group.
       return Nota(Item("1",
                        "<prod><comb><cProdANP>320102001</cProdANP><pMixGN>5.0000</pMixGN>"
                        "<qMixGN>7.0000</qMixGN><UFCons>PR</UFCons><ICMSCons><vBCICMSSTCons>1.00"
                        "</vBCICMSSTCons><UFCons>SC</UFCons></ICMSCons></comb></prod>") +
                   "<total/>");
     },
     nullptr,
     [](const TNFe& n) {
       const TComb& c = n.Det[0].Prod.comb;
       EXPECT_EQ(c.pMixGN, D("7"));
       EXPECT_EQ(c.UFcons, "PR");
       EXPECT_EQ(c.ICMSCons.UFcons, "SC");
       EXPECT_EQ(c.ICMSCons.vBCICMSSTCons, D("1"));
     }},
    {"MaiorValorDoLeiaute",
     [] {
       // Thirteen digits before the decimal point is the most accepted, with either sign; the
       // refused cases further down use 10000000000000, the next whole number.
       return Nota(
           "<total><ICMSTot><vNF>9999999999999.99</vNF><vBC>-9999999999999.99</vBC>"
           "</ICMSTot></total>");
     },
     nullptr,
     [](const TNFe& n) {
       EXPECT_EQ(n.Total.ICMSTot.vNF, D("9999999999999.99"));
       EXPECT_EQ(n.Total.ICMSTot.vBC, D("-9999999999999.99"));
     }},
    {"DatasDoPrimeiroEDoUltimoAno",
     [] {
       return Nota(
           "<ide><cUF>35</cUF><dhEmi>0001-01-01T00:00:00</dhEmi><dhSaiEnt>"
           "9999-12-31T23:59:59</dhSaiEnt></ide>");
     },
     nullptr,
     [](const TNFe& n) {
       EXPECT_EQ(n.Ide.dEmi, DataHora(1, 1, 1));
       EXPECT_EQ(n.Ide.dSaiEnt, DataHora(9999, 12, 31, 23, 59, 59));
       // The writer takes a note that is not const, hence the copy. The text read had no offset,
       // so the -03:00 expected here is added by the writer.
       TNFe copia = n;
       EXPECT_NE(Escrever(copia).find("<dhEmi>0001-01-01T00:00:00-03:00</dhEmi>"),
                 std::string::npos);
     }},
    {"NumeroQueNaoENumeroDaZero",
     [] {
       // A decimal comma, an exponent and plain letters each give zero without an exception. This
       // leniency is about form only: a well-formed number that is too large is refused.
       return Nota(Item("1",
                        "<prod><vProd>12,50</vProd><qCom>1e3</qCom><vUnCom>abc</vUnCom>"
                        "<nItemPed>-7</nItemPed></prod>") +
                   "<total/>");
     },
     nullptr,
     [](const TNFe& n) {
       EXPECT_EQ(n.Det[0].Prod.vProd, D("0"));
       EXPECT_EQ(n.Det[0].Prod.qCom, D("0"));
       EXPECT_EQ(n.Det[0].Prod.vUnCom, D("0"));
       EXPECT_EQ(n.Det[0].Prod.nItemPed, 7) << "only the digits of an integer count";
     }},
    {"EscapesEReferencias",
     [] {
       return Nota(
           "<infAdic><infAdFisco>&#x26;#x41;&#x4</infAdFisco>"
           "<infCpl>a &amp;lt; b &#x41;&#xE1; &nbsp; &#xZZ;</infCpl>"
           "<obsCont xCampo=\"x &quot;y&quot;\"><xTexto>&lt;t&gt;</xTexto></obsCont></infAdic>");
     },
     nullptr,
     [](const TNFe& n) {
       EXPECT_EQ(n.InfAdic.infCpl, "a < b Aá &nbsp; &#xZZ;") << "no other entity is known";
       EXPECT_EQ(n.InfAdic.infAdFisco, "A&#x4") << "a reference may be made of another";
       EXPECT_EQ(n.InfAdic.obsCont[0].xCampo, "x \"y\"");
       EXPECT_EQ(n.InfAdic.obsCont[0].xTexto, "<t>");
     }},
    {"TextoForaDoItemComTagAbertaFicaDeFora",
     [] { return Nota("<ide><natOp>Venda</natOp><emit><xNome>Loja</xNome></emit>"); }, nullptr,
     [](const TNFe& n) {
       EXPECT_EQ(n.Ide.natOp, "");
       EXPECT_EQ(n.Emit.xNome, "Loja");
     }},
};

INSTANTIATE_TEST_SUITE_P(Regras, CasosDeLeitura, ::testing::ValuesIn(kCasosDeLeitura),
                         [](const auto& info) {
                           std::string n = info.param.nome;
                           // Case names may hold characters GoogleTest does not accept, so
                           // CNFZeroVira-2 becomes CNFZeroVira_2. Two names must not become equal
                           // this way, since parameter names have to be unique. The cast avoids
                           // undefined behaviour of isalnum for negative char values.
                           for (char& c : n)
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           return n;
                         });

TEST(TNFeR, LerDuasVezesDobraAsListas) {
  TNFe nfe;
  const std::string t = Golden("nfe55_v310.xml");
  LerTexto(nfe, t);
  LerTexto(nfe, t);
  // Two items and two instalments in the file, twice each: the reader appends and never clears, so
  // whoever reads into a used note has to empty its lists first.
  EXPECT_EQ(nfe.Det.Count(), 4);
  EXPECT_EQ(nfe.Cobr.Dup.Count(), 4);
}

// ---- malformed texts ---------------------------------------------------------------------------

struct CasoRecusado {
  const char* nome;
  std::function<std::string()> texto;
  const char* mensagem;  // the start of the exception's text
};

void PrintTo(const CasoRecusado& c, std::ostream* os) { *os << c.nome; }

class TextosRecusados : public ::testing::TestWithParam<CasoRecusado> {};

TEST_P(TextosRecusados, ExcecaoDizOQueEstaErrado) {
  const CasoRecusado& c = GetParam();
  const std::string texto = c.texto();
  const std::string msg = Recusa(texto);
  // Searching backwards from position 0 can only match at the start, so this tests for a prefix.
  // An accepted text gives an empty message, for which the result is npos and not 0.
  EXPECT_EQ(msg.rfind(c.mensagem, 0), 0u) << msg;
}

std::string Truncado(std::size_t fracao) {
  const std::string t = Golden("nfe55_v310.xml");
  // The share is in percent, and multiplying before dividing avoids rounding down to zero. The 60
  // used below has to fall within the second item, as the expected message quotes its opening tag;
  // a golden file of other proportions would need another figure.
  return t.substr(0, t.size() * fracao / 100);
}

// Messages stop before parts that vary, such as a byte position or a size. Each text aims at one
// rule and keeps the rest valid: the note declared as ISO-8859-1 holds plain ASCII, so only its
// declaration can cause the refusal. The UTF-16 text is built with an explicit length because it
// contains zero bytes, which would end a C string.
const CasoRecusado kRecusados[] = {
    {"TextoVazio", [] { return std::string(); }, "Não encontrei inicio do URI: Id="},
    {"SemId", [] { return std::string("<NFe><infNFe versao=\"3.10\"><ide/></infNFe></NFe>"); },
     "Não encontrei inicio do URI: Id="},
    {"IdNoInicioDoTexto", [] { return std::string("Id=\"NFe1\" versao=\"3.10\""); },
     "Não encontrei inicio do URI: Id="},
    {"IdSemAspas", [] { return std::string("<NFe><infNFe versao=3.10 Id=NFe1></infNFe></NFe>"); },
     "Não encontrei inicio do URI: aspas inicial"},
    {"IdSemAspaFinal", [] { return std::string("<NFe><infNFe versao=3.10 Id=\"NFe1"); },
     "Não encontrei inicio do URI: aspas final"},
    {"VersaoQueNaoENumero",
     [] {
       // Replaces only the attribute of infNFe, leaving a key in place, because a missing Id is
       // refused with another message.
       std::string t = Golden("nfe55_v310.xml");
       Substituir(t, "versao=\"3.10\"", "versao=\"3,1x\"");
       return t;
     },
     "Tag <infNFe> com versão do leiaute inválida: \"3,1x\""},
    {"SemVersao",
     [] {
       std::string t = Golden("nfe55_v310.xml");
       Substituir(t, "versao=\"3.10\" ", "");
       return t;
     },
     "Tag <infNFe> com versão do leiaute inválida: \"\""},
    {"DOCTYPEComEntidades",
     [] {
       // Entity b would grow into eight times the ten letters of a. The refusal must come from the
       // declaration itself, before any reference is looked at.
       return "<?xml version=\"1.0\"?><!DOCTYPE NFe [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b "
              "\"&a;&a;&a;&a;&a;&a;&a;&a;\">]>" +
              Nota("<ide><natOp>&b;</natOp></ide>");
     },
     "Documento XML com declaração <!DOCTYPE>"},
    {"DoctypeEmMinusculas", [] { return "<!doctype nfe>" + Nota(""); },
     "Documento XML com declaração <!DOCTYPE>"},
    {"DeclaradoEmLatin1",
     [] { return "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>" + Nota("<ide><natOp>Venda</natOp></ide>"); },
     "Documento XML na codificação \"ISO-8859-1\": uma NF-e é lida somente em UTF-8."},
    {"DeclaradoEntreApostrofosComBrancos",
     [] { return "<?xml version='1.0' encoding = 'windows-1252' ?>\r\n" + Nota(""); },
     "Documento XML na codificação \"windows-1252\": uma NF-e é lida somente em UTF-8."},
    {"DeclaradoNaSegundaDeclaracao",
     [] { return "<?xml version=\"1.0\"?><?xml\tversion=\"1.0\" encoding=\"UTF-16\"?>" + Nota(""); },
     "Documento XML na codificação \"UTF-16\""},
    {"BytesDeLatin1SemDeclaracao", [] { return Nota("<ide><natOp>Devolu\xE7\xE3o</natOp></ide>"); },
     "Documento XML com texto fora da codificação UTF-8 (byte "},
    {"SequenciaCortadaNoFim", [] { return Nota("") + "\xC3"; },
     "Documento XML com texto fora da codificação UTF-8 (byte "},
    {"FormaSobrelonga", [] { return Nota("<ide><natOp>a\xC0\xAF" "b</natOp></ide>"); },
     "Documento XML com texto fora da codificação UTF-8 (byte "},
    {"MetadeDeUmParSubstituto", [] { return Nota("<ide><natOp>\xED\xA0\x80</natOp></ide>"); },
     "Documento XML com texto fora da codificação UTF-8 (byte "},
    {"TextoEmUTF16", [] { return std::string("\xFF\xFE<\0?\0x\0m\0l\0", 12) + Nota(""); },
     "Documento XML com texto fora da codificação UTF-8 (byte 1)"},
    {"TextoEnorme",
     [] {
       // The filling alone reaches the limit, so the tags around it push the text over. The
       // message is compared only up to the size it reports.
       return Nota("<infAdic><infCpl>" + std::string(TNFeR::TamanhoMaximo, 'a') +
                   "</infCpl></infAdic>");
     },
     "Documento XML com "},
    {"TruncadoNoMeioDeUmItem", [] { return Truncado(60); },
     "Tag <det> sem a tag de fechamento </det>: <det nItem=\"2\">"},
    {"ItemDeixadoAberto",
     [] { return Nota("<det nItem=\"1\"><prod><cProd>A</cProd></prod><total/>"); },
     "Tag <det> sem a tag de fechamento </det>: <det nItem=\"1\">"},
    {"NumeroDeItemQueNaoEInteiro", [] { return Nota(Item("um", "") + "<total/>"); },
     "Tag <det> com número de item inválido: <det nItem=\"um\">"},
    {"NumeroDeItemSemAspas", [] { return Nota("<det nItem=1></det><total/>"); },
     "Tag <det> com número de item inválido: <det nItem=1>"},
    {"NumeroDeItemGrandeDemais", [] { return Nota(Item("99999999999", "") + "<total/>"); },
     "Tag <det> com número de item inválido"},
    {"DataQueNaoEData", [] { return Nota("<ide><dEmi>2015-13-45</dEmi></ide>", "2.00"); },
     "Tag <DEMI> com conteúdo inválido. 2015-13-45"},
    {"DataCurta", [] { return Nota("<ide><dEmi>2015-3-1</dEmi></ide>", "2.00"); },
     "Tag <DEMI> com conteúdo inválido. 2015-3-1"},
    {"DataHoraQueNaoEDataHora", [] { return Nota("<ide><dhEmi>ontem</dhEmi></ide>"); },
     "Tag <DHEMI> com conteúdo inválido. ontem"},
    {"HoraQueNaoEHora",
     [] { return Nota("<ide><dEmi>2015-03-10</dEmi><hSaiEnt>25:61:00</hSaiEnt></ide>", "2.00"); },
     "Tag <HSAIENT> com conteúdo inválido. 25:61:00"},
    {"DataDeVencimentoInvalida", [] { return Nota("<dup><dVenc>10/04/2015</dVenc></dup>"); },
     "Tag <DVENC> com conteúdo inválido. 10/04/2015"},
    {"InteiroMaiorQueOCampo", [] { return Nota("<ide><nNF>99999999999</nNF></ide>"); },
     "Tag <NNF> com conteúdo inválido. 99999999999"},
    {"InteiroComDigitosDemais", [] { return Nota("<ide><cUF>123456789012345678901</cUF></ide>"); },
     "Tag <CUF> com conteúdo inválido."},
    {"ValorMaiorQueQualquerCampo",
     [] { return Nota(Item("1", "<prod><vProd>10000000000000</vProd></prod>") + "<total/>"); },
     "Tag <VPROD> com conteúdo inválido. 10000000000000"},
    {"ValorNegativoMaiorQueQualquerCampo",
     [] { return Nota("<total><ICMSTot><vNF>-99999999999999999999.5</vNF></ICMSTot></total>"); },
     "Tag <VNF> com conteúdo inválido. -99999999999999999999.5"},
    {"TextoLongoCitadoSoNoComeco",
     [] { return Nota("<ide><dhEmi>" + std::string(100000, 'x') + "</dhEmi></ide>"); },
     "Tag <DHEMI> com conteúdo inválido. xxxxxxxxxx"},
    {"DiaDoFornecimentoInvalido",
     [] { return Nota("<cana><forDia dia=\"x\"><qtde>1</qtde></forDia></cana>"); },
     "Tag <forDia> com atributo dia inválido: \"x\"."},
    {"MunicipioDaRetencaoInvalido",
     [] { return Nota("<transp><retTransp><cMunFG>35503O8</cMunFG></retTransp></transp>"); },
     "Tag <CMUNFG> com conteúdo inválido. 35503O8"},
};

INSTANTIATE_TEST_SUITE_P(Malformados, TextosRecusados, ::testing::ValuesIn(kRecusados),
                         [](const auto& info) { return std::string(info.param.nome); });

TEST(TNFeR, CodificacaoUTF8DeclaradaOuNao) {
  // UTF-8 declared in any case, with or without the byte-order mark, or not declared at all.
  for (const std::string inicio : {"<?xml version=\"1.0\" encoding=\"UTF-8\"?>", "<?xml version='1.0' encoding='utf-8'?>",
                                   "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>",
                                   "<?xml version=\"1.0\"?>", ""}) {
    // Adds the prologue in use to a failure message, as the loop runs the same check for every one
    // of them.
    SCOPED_TRACE(inicio);
    TNFe nfe;
    LerTexto(nfe, inicio + Nota("<ide><natOp>Devolução à vista – 北京</natOp></ide>"));
    // Covers characters of two and three bytes, which must come through unchanged.
    EXPECT_EQ(nfe.Ide.natOp, "Devolução à vista – 北京");
  }
  // The refusal names the first byte that is not UTF-8.
  const std::string latin1 = Nota("<ide><natOp>Devolu\xE7\xE3o</natOp></ide>");
  // The position counts from 1 while find counts from 0, hence the + 1. The byte named is the
  // first of the pair: it could open a sequence of three bytes, but what follows it is no
  // continuation byte.
  EXPECT_EQ(Recusa(latin1), "Documento XML com texto fora da codificação UTF-8 (byte " +
                                std::to_string(latin1.find('\xE7') + 1) + "): uma NF-e é lida somente em UTF-8.");
}

TEST(TNFeR, TextoCitadoNaRecusaECurto) {
  const std::string msg = Recusa(
      Nota(Item("1", "<prod><vProd>" + std::string(100000, '9') + "</vProd></prod>") + "<total/>"));
  // Only 60 characters of the content are quoted, followed by three dots, so that an outside file
  // cannot fill a log or a screen through the message.
  EXPECT_EQ(msg, "Tag <VPROD> com conteúdo inválido. " + std::string(60, '9') + "...");
}

TEST(TNFeR, RecusaDoIdNaoMexeNoDocumento) {
  TNFe nfe;
  nfe.Emit.xNome = "Antes";
  TNFeR r(nfe);
  // The name would be read if the reader got that far; without an Id it must stop before touching
  // the note. This holds for the refusal of the Id, and the test says nothing of refusals that
  // come later in the reading.
  r.Leitor.Arquivo = "<NFe><infNFe versao=\"3.10\"><emit><xNome>Depois</xNome></emit></infNFe>";
  EXPECT_THROW(r.InterpretarXml(), ELeitorException);
  EXPECT_EQ(nfe.Emit.xNome, "Antes");
  EXPECT_EQ(nfe.infNFe.ID, "");
}

TEST(TNFeR, TruncadoDepoisDosItensLeOQueHa) {
  const std::string t = Golden("nfe55_v310.xml");
  // The opening tag has 5 characters, so the cut falls 7 characters into the first volume. Items
  // and totals come earlier in the text and are complete, so they are read, in contrast to a cut
  // inside an item, which is refused.
  const std::string truncado = t.substr(0, t.find("<vol>") + 12);
  TNFe nfe;
  LerTexto(nfe, truncado);
  EXPECT_EQ(nfe.Det.Count(), 2);
  EXPECT_EQ(nfe.Total.ICMSTot.vNF, D("126.8"));
  EXPECT_EQ(nfe.Transp.Vol.Count(), 0) << "a group left open is not read";
}

// Texts whose reading work would grow faster than their size if each element, group or
// reference were looked for from the start again: they read in about the time of their size.
TEST(TNFeR, TextosGrandesSemCustoQuadratico) {
  std::string refs;  // all different, so that none is undone together with another
  // The digits after 41 differ in each reference, starting at 0000. The pairs of digits are taken
  // as bytes, so the first reference gives A and two zero bytes, as the last check expects.
  for (int i = 0; i < 80000; ++i) refs += "&#x41" + InteiroComZeros(i, 4) + ";";
  std::string grupos;
  for (int i = 0; i < 40000; ++i) grupos += "<dup><nDup>1</nDup></dup>";
  std::string lacres;
  for (int i = 0; i < 40000; ++i) lacres += "<lacres><nLacre>1</nLacre></lacres>";
  const std::string texto = Nota("<infAdic><infCpl>" + refs + "</infCpl></infAdic>" + grupos +
                                 "<transp><vol>" + lacres + "</vol></transp>");
  // The text has about 3.3 million characters. It must stay under the limit, or the reader would
  // refuse it by size and the work would never be done. No time is measured here: a quadratic
  // reading shows as a test that runs far longer.
  ASSERT_LT(texto.size(), TNFeR::TamanhoMaximo);
  TNFe nfe;
  LerTexto(nfe, texto);
  EXPECT_EQ(nfe.Cobr.Dup.Count(), 40000);
  ASSERT_EQ(nfe.Transp.Vol.Count(), 1);
  EXPECT_EQ(nfe.Transp.Vol[0].Lacres.Count(), 40000);
  // The length is given because a plain literal would end at the first zero byte.
  EXPECT_EQ(nfe.InfAdic.infCpl.substr(0, 3), std::string("A\0\0", 3));
}

// Inputs the fuzzer found, kept once mended: each reads or is refused, and the note read can be
// written again.
TEST(TNFeR, EntradasDoFuzzer) {
  // A missing folder makes directory_iterator throw, which fails the test instead of passing with
  // nothing read.
  const fs::path pasta = PastaTestes() / "reader" / "fuzz";
  int lidas = 0;
  for (const auto& e : fs::directory_iterator(pasta)) {
    SCOPED_TRACE(e.path().filename().string());
    TNFe nfe;
    TNFeR r(nfe);
    r.Leitor.Arquivo = Ler(e.path());
    try {
      r.InterpretarXml();
    } catch (const ELeitorException&) {
      // Refused inputs count as well, since both outcomes are accepted. Any other exception is not
      // caught here and fails the test with the file name in the trace.
      ++lidas;
      continue;
    }
    // Only the absence of an exception or a crash matters; the text is dropped, because such notes
    // need not give back the input.
    Escrever(nfe);
    ++lidas;
  }
  // Guards against an empty folder, where the loop would check nothing and still pass.
  EXPECT_GT(lidas, 0);
}

}  // namespace
