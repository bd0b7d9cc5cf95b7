// The group writers' rules: identification and parties, items and product groups, the taxes other
// than ICMS, totals, transport, billing, closing groups and the municipality names.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "norvane/nfe_model/TNFeW.h"
#include "norvane/nfe_model/dfeAuxiliar.h"
#include "norvane/nfe_model/tests/NotasDeExemplo.h"

using namespace nfe;
using nfe::exemplo::D;
namespace fs = std::filesystem;

namespace {

// Holds copies of the writer's XML, alerts and answer, so a test can look at them after the writer
// is gone. The searches are plain substring matches: a fragment that spans several tags also
// proves their order and that nothing stands between them.
struct Saida {
  std::string xml;
  std::vector<std::string> alertas;
  bool ok = false;  // what the writer answered
  bool tem(const std::string& trecho) const { return xml.find(trecho) != std::string::npos; }
  int conta(const std::string& trecho) const {
    int n = 0;
    // Opening tags are counted by their literal text, so "<dup>" does not count "</dup>". A tag
    // with attributes has to be given without the closing bracket, as in "<forDia ".
    for (std::size_t p = xml.find(trecho); p != std::string::npos; p = xml.find(trecho, p + 1)) ++n;
    return n;
  }
  // Part of a message is enough, such as "ID:C17/IE", which leaves the rest of the wording out of
  // the check.
  bool alertou(const std::string& trecho) const {
    for (const auto& a : alertas) {
      if (a.find(trecho) != std::string::npos) return true;
    }
    return false;
  }
  // The text of the first element `tag` with its tags.
  std::string elemento(const std::string& tag) const {
    // Matches a tag without attributes; an element written as <IPI/> or with an attribute gives an
    // empty string, the same as a missing one.
    const std::size_t p = xml.find("<" + tag + ">");
    if (p == std::string::npos) return "";
    const std::size_t q = xml.find("</" + tag + ">", p);
    // The 3 stands for the characters "</" and ">" of the closing tag: for "IPI", 3 + 3 covers the
    // six characters of "</IPI>".
    return xml.substr(p, q + tag.size() + 3 - p);
  }
};

// Options have to be set before MontarXml, so the callback runs between construction and writing.
// The note is not const because the writer changes it: Id, check digit and code stay in it, and a
// second call on the same note starts from that Id.
Saida Escrever(TNFe& nfe, const std::function<void(TNFeW&)>& opcoes = {}) {
  TNFeW w(nfe);
  if (opcoes) opcoes(w);
  const bool ok = w.MontarXml();
  return {w.Gerador.ArquivoFormatoXML, w.Gerador.ListaDeAlertas, ok};
}

// The caller owns the returned note; the tests put it in a unique_ptr at once.
TNFe* Nota55(double versao) {
  auto* n = new TNFe;
  exemplo::PreencherNFe55(*n, versao);
  return n;
}

// A pick-up place in São Paulo under the given CNPJ or CPF.
void PreencherRetirada(TNFe& n, const char* documento) {
  n.Retirada.CNPJCPF = documento;
  n.Retirada.xLgr = "Rua do Depósito";
  n.Retirada.nro = "12";
  n.Retirada.xBairro = "Brás";
  n.Retirada.cMun = 3550308;
  n.Retirada.xMun = "São Paulo";
  n.Retirada.UF = "SP";
}

// ---- identification and parties -----------------------------------------------------------------

TEST(Ide, DatasPorVersao) {
  std::unique_ptr<TNFe> a(Nota55(3.10));
  a->Ide.dSaiEnt = 0;
  Saida s = Escrever(*a);
  EXPECT_TRUE(s.tem("<dhEmi>2015-03-10T14:05:00-03:00</dhEmi><tpNF>"));
  EXPECT_FALSE(s.tem("dhSaiEnt"));

  std::unique_ptr<TNFe> b(Nota55(2.00));
  b->Ide.dSaiEnt = 0;
  s = Escrever(*b);
  EXPECT_TRUE(s.tem("<dEmi>2015-03-10</dEmi><tpNF>"));
  EXPECT_FALSE(s.tem("hSaiEnt"));
}

// Either the contingency date or the reason alone opens the pair. A missing reason is written as
// an empty tag with an alert, and under 2.00 the date has no offset.
TEST(Ide, ContingenciaPorVersao) {
  std::unique_ptr<TNFe> a(Nota55(2.00));
  a->Ide.dhCont = DataHora(2015, 3, 10, 13, 0, 0);
  Saida s = Escrever(*a);
  EXPECT_TRUE(s.tem("<verProc>Norvane 2026.12</verProc><dhCont>2015-03-10T13:00:00</dhCont><xJust/></ide>"));
  EXPECT_TRUE(s.alertou("ID:B29/xJust(Justificativa de entrada em contingencia) - Nenhum valor informado."));

  std::unique_ptr<TNFe> b(Nota55(3.10));
  b->Ide.xJust = "Falha de comunicação com a SEFAZ";
  s = Escrever(*b);
  // A reason without a date gives the zero date with the offset the state had then.
  EXPECT_TRUE(s.tem("<dhCont>1899-12-30T00:00:00-02:00</dhCont><xJust>Falha de comunicacao com a SEFAZ</xJust>"));
}

// The same references move with the layout: under 2.00 they follow cMunFG, under 3.10 they close
// the ide group after verProc. Two keys in one item share one <NFref>, and an eleven-digit
// document is written as CPF.
TEST(Ide, DocumentosReferenciadosELugarPorVersao) {
  for (double versao : {2.00, 3.10}) {
    std::unique_ptr<TNFe> n(Nota55(versao));
    TNFrefCollectionItem& r = n->Ide.NFref.Add();
    // The dots are there to show that the key is written with digits alone.
    r.refNFe = "3515.0340.7182.6300.0155.5500.1000.0001.2311.2345.6782";
    r.refCTe = "35150340718263000155570010000000011000000016";
    TNFrefCollectionItem& p = n->Ide.NFref.Add();
    p.RefNFP.cUF = 35;
    p.RefNFP.AAMM = "1502";
    p.RefNFP.CNPJCPF = "12345678909";
    p.RefNFP.IE = "ISENTO";
    p.RefNFP.modelo = "04";
    p.RefNFP.serie = 1;
    p.RefNFP.nNF = 55;
    Saida s = Escrever(*n);
    const std::string refs =
        "<NFref><refNFe>35150340718263000155550010000001231123456782</refNFe>"
        "<refCTe>35150340718263000155570010000000011000000016</refCTe></NFref>"
        "<NFref><refNFP><cUF>35</cUF><AAMM>1502</AAMM><CPF>12345678909</CPF><IE>ISENTO</IE><mod>04</mod>"
        "<serie>1</serie><nNF>55</nNF></refNFP></NFref>";
    if (versao < 3) {
      EXPECT_TRUE(s.tem("<cMunFG>3550308</cMunFG>" + refs + "<tpImp>")) << s.xml;
    } else {
      EXPECT_TRUE(s.tem("</verProc>" + refs + "</ide>")) << s.xml;
    }
    // The CT-e key does not pass its check, yet it is written; the alert is the sole sign of it.
    EXPECT_TRUE(s.alertou("ID:B20i/refCTe(Chave de acesso do CT-e referenciado) - Conteúdo inválido."));
    EXPECT_FALSE(s.alertou("B13"));
  }
}

TEST(Ide, MaisDe500Referencias) {
  std::unique_ptr<TNFe> n(Nota55(3.10));
  // One more than the limit of 500. Going over it raises an alert but cuts nothing, so 501 groups
  // are expected. The ECF number left unset is padded to 000 and "123" to 000123.
  for (int i = 0; i < 501; ++i) n->Ide.NFref.Add().RefECF.nCOO = "123";
  Saida s = Escrever(*n);
  EXPECT_EQ(s.conta("<NFref>"), 501);
  EXPECT_TRUE(s.tem("<refECF><mod/><nECF>000</nECF><nCOO>000123</nCOO></refECF>"));
  EXPECT_TRUE(s.alertou("ID:B12a/NFref(Quantidade de Documento Fiscal) - Número de ocorrências maior que o "
                        "máximo permitido - Máximo 500."));
}

// With a foreign identifier and country 639 the address is rewritten: municipality 9999999,
// EXTERIOR and EX replace the example's own values, and the country code is padded to 0639. The
// postal code stays, and no alert may come up.
TEST(Dest, EstrangeiroEm310) {
  std::unique_ptr<TNFe> n(Nota55(3.10));
  n->Dest.CNPJCPF = "";
  n->Dest.idEstrangeiro = "AR123456";
  n->Dest.EnderDest.cPais = 639;
  n->Dest.EnderDest.xPais = "ARGENTINA";
  n->Dest.IE = "";
  n->Dest.indIEDest = inNaoContribuinte;
  Saida s = Escrever(*n);
  EXPECT_TRUE(s.tem("<dest><idEstrangeiro>AR123456</idEstrangeiro><xNome>"));
  EXPECT_TRUE(s.tem("<cMun>9999999</cMun><xMun>EXTERIOR</xMun><UF>EX</UF><CEP>13025320</CEP><cPais>0639</cPais>"
                    "<xPais>ARGENTINA</xPais>"));
  EXPECT_TRUE(s.tem("<indIEDest>9</indIEDest><email>"));
  EXPECT_TRUE(s.alertas.empty()) << s.alertas[0];
}

// An empty registration is omitted under 3.00 but written as <IE/> under 2.00. Below 3.10 the
// indicator in the note itself is overwritten, so the caller sees the change after writing.
TEST(Dest, InscricaoPorVersaoEIndicador) {
  std::unique_ptr<TNFe> a(Nota55(3.00));
  a->Dest.IE = "";
  // Searching for "<IE" covers both a filled and an empty tag, and does not match <indIEDest>.
  EXPECT_FALSE(Escrever(*a).elemento("dest").find("<IE") != std::string::npos);
  EXPECT_EQ(a->Dest.indIEDest, inContribuinte);

  std::unique_ptr<TNFe> b(Nota55(2.00));
  b->Dest.IE = "";
  b->Dest.indIEDest = inNaoContribuinte;
  EXPECT_NE(Escrever(*b).elemento("dest").find("<IE/>"), std::string::npos);
  EXPECT_EQ(b->Dest.indIEDest, inContribuinte) << "below 3.10 the indicator is set to contributor";

  std::unique_ptr<TNFe> c(Nota55(3.10));
  // The example's registration is not cleared here: the exempt indicator by itself keeps the tag
  // out.
  c->Dest.indIEDest = inIsento;
  EXPECT_EQ(Escrever(*c).elemento("dest").find("<IE"), std::string::npos);
}

TEST(Emit, ValidacaoDaInscricaoEAutXML) {
  std::unique_ptr<TNFe> n(Nota55(3.10));
  // Fails the São Paulo check at the ninth digit: the weights 1, 3, 4, 5, 6, 7, 8 and 10 over
  // 11004249 sum to 164, 164 mod 11 is 10, and its last digit is 0, not 1.
  n->Emit.IE = "110042491114";
  // Eleven entries against a limit of ten: all are written and one alert names the limit.
  for (int i = 0; i < 11; ++i) n->autXML.Add().CNPJCPF = "12345678909";
  Saida s = Escrever(*n, [](TNFeW& w) { w.Opcoes.ValidarInscricoes = true; });
  EXPECT_TRUE(s.alertou("ID:C17/IE(Inscrição Estadual) - Conteúdo inválido."));
  EXPECT_EQ(s.conta("<autXML><CPF>12345678909</CPF></autXML>"), 11);
  EXPECT_TRUE(s.alertou("ID:G50/autXML() - Número de ocorrências maior que o máximo permitido - Máximo 10."));
}

// The punctuation of the CPF is stripped for both the key and the group. In the Id the document
// starts at 9: three letters, two state digits and four for year and month.
TEST(Emit, PessoaFisicaNaChaveENoGrupo) {
  std::unique_ptr<TNFe> n(Nota55(3.10));
  n->Emit.CNPJCPF = "529.982.247-25";
  const Saida s = Escrever(*n);
  EXPECT_TRUE(s.ok) << (s.alertas.empty() ? "" : s.alertas[0]);
  // The key holds the CPF after three zeros, and the program's own test accepts it.
  EXPECT_EQ(n->infNFe.ID.substr(9, 14), "00052998224725");
  EXPECT_TRUE(ChaveAcessoValida(n->infNFe.ID)) << n->infNFe.ID;
  EXPECT_TRUE(s.tem("<emit><CPF>52998224725</CPF>"));
  // Written again with that Id, the note keeps it.
  const std::string id = n->infNFe.ID;
  // Another code would give another key; the Id must stay because the valid one already in the
  // note wins over the fields.
  n->Ide.cNF = 1;
  TNFeW(*n).MontarXml();
  EXPECT_EQ(n->infNFe.ID, id);
}

// Whatever country the issuer's address holds, even 0, the output has country 1058, the CNPJ tag
// and the São Paulo municipality. The pick-up place follows the same rule, so its CNPJ and state
// must be kept as well.
TEST(Emit, DocumentoEMunicipioComoDoBrasilSejaQualForOPais) {
  for (int pais : {0, 1058, 2496, 9999}) {
    SCOPED_TRACE(pais);
    std::unique_ptr<TNFe> n(Nota55(3.10));
    n->Emit.EnderEmit.cPais = pais;
    PreencherRetirada(*n, "11222333000181");
    const Saida s = Escrever(*n);
    EXPECT_TRUE(s.ok) << (s.alertas.empty() ? "" : s.alertas[0]);
    EXPECT_TRUE(s.tem("<emit><CNPJ>40718263000155</CNPJ>"));
    EXPECT_TRUE(s.tem("<cMun>3550308</cMun><xMun>Sao Paulo</xMun><UF>SP</UF><CEP>01305000</CEP>"
                      "<cPais>1058</cPais>"));
    EXPECT_TRUE(s.tem("<retirada><CNPJ>11222333000181</CNPJ>"));
    EXPECT_TRUE(s.elemento("retirada").find("<UF>SP</UF>") != std::string::npos);
  }
}

// Each name is non-empty as given, but nothing of it is left once the text is prepared for the
// XML. The empty-value alert therefore has to look at the prepared text; a test of the raw name
// would let <xNome/> out with no alert.
TEST(Emit, NomeQueOPreparoEsvaziaEAlertado) {
  for (const char* nome : {"北京贸易有限公司", "\u00A0", "€"}) {
    SCOPED_TRACE(nome);
    std::unique_ptr<TNFe> n(Nota55(3.10));
    n->Emit.xNome = nome;
    const Saida s = Escrever(*n);
    EXPECT_FALSE(s.ok);
    EXPECT_TRUE(s.alertou("TAG:<emit> ID:C03/xNome(Razão Social ou Nome) - Nenhum valor informado."));
    EXPECT_TRUE(s.tem("</CNPJ><xNome/><xFant>"));
  }
}

TEST(Emit, InscricoesDeNoveDigitosDaBahiaEOnzeDoTocantins) {
  std::unique_ptr<TNFe> n(Nota55(3.10));
  // Just the state code of the identification changes, so the issuer's registration is checked by
  // Ide.cUF, while the recipient's follows the state of its address. Under São Paulo's rule a
  // nine-digit number would fail.
  n->Ide.cUF = 29;
  n->Emit.IE = "1000003-06";
  n->Dest.EnderDest.UF = "TO";
  n->Dest.IE = "29.01.022783-6";
  Saida s = Escrever(*n, [](TNFeW& w) { w.Opcoes.ValidarInscricoes = true; });
  EXPECT_TRUE(s.tem("<IE>100000306</IE>"));
  EXPECT_TRUE(s.tem("<IE>29010227836</IE>"));
  EXPECT_FALSE(s.alertou("ID:C17/IE"));
  EXPECT_FALSE(s.alertou("ID:E17/IE"));
  // For 1000003 the weights 8 to 2 give 8 + 6 = 14, so the last digit must be 6 and a 7 fails. The
  // Tocantins number below keeps a correct last digit, because the category is not part of that
  // sum: it fails on the category alone.
  n->Emit.IE = "100000307";
  n->Dest.IE = "29040227836";  // category 04 does not exist
  s = Escrever(*n, [](TNFeW& w) { w.Opcoes.ValidarInscricoes = true; });
  EXPECT_TRUE(s.alertou("ID:C17/IE(Inscrição Estadual) - Conteúdo inválido."));
  EXPECT_TRUE(s.alertou("ID:E17/IE(Inscrição Estadual) - Conteúdo inválido."));
}

// By default a short street number is padded to three digits, as the pick-up place's "12" becomes
// 012 in the test below; with the option off, 7 stays 7.
TEST(Emit, NumeroSemAjuste) {
  std::unique_ptr<TNFe> n(Nota55(3.10));
  EXPECT_TRUE(Escrever(*n, [](TNFeW& w) { w.Opcoes.AjustarTagNro = false; }).tem("<nro>7</nro>"));
}

// Pick-up comes right after the recipient and delivery after pick-up. "S/N" is not numeric and
// stays as it is, while "12" is padded. The unknown state XX raises an alert without stopping the
// group from being written.
TEST(Locais, RetiradaEEntrega) {
  std::unique_ptr<TNFe> n(Nota55(3.10));
  PreencherRetirada(*n, "40718263000155");
  n->Entrega.CNPJCPF = "11222333000181";
  n->Entrega.xLgr = "Rua B";
  n->Entrega.nro = "S/N";
  n->Entrega.xBairro = "Centro";
  n->Entrega.cMun = 3509502;
  n->Entrega.xMun = "Campinas";
  n->Entrega.UF = "XX";
  Saida s = Escrever(*n);
  EXPECT_TRUE(s.tem("</dest><retirada><CNPJ>40718263000155</CNPJ><xLgr>Rua do Deposito</xLgr><nro>012</nro>"
                    "<xBairro>Bras</xBairro><cMun>3550308</cMun><xMun>Sao Paulo</xMun><UF>SP</UF></retirada>"
                    "<entrega><CNPJ>11222333000181</CNPJ><xLgr>Rua B</xLgr><nro>S/N</nro>"));
  EXPECT_TRUE(s.alertou("ID:G09/UF(Sigla da UF) - Conteúdo inválido."));
}

// ---- items ---------------------------------------------------------------------------------------

TEST(Det, NumeroDoItemEAlertaDe990) {
  std::unique_ptr<TNFe> n(Nota55(3.10));
  // A number set by the caller is kept: the second item goes out as 3, not as its position.
  n->Det.Items(1).Prod.nItem = 3;
  EXPECT_TRUE(Escrever(*n).tem("<det nItem=\"3\"><prod><cProd>REF-350</cProd>"));
  while (n->Det.Count() < 991) n->Det.Add() = n->Det.Items(0);
  // The note now has 991 items, one over the limit. All are written, and the alert must come once
  // for the whole list and not once for each item.
  Saida s = Escrever(*n);
  EXPECT_EQ(s.conta("<det nItem="), 991);
  int alertas = 0;
  for (const auto& a : s.alertas) alertas += a.find("Máximo 990") != std::string::npos;
  EXPECT_EQ(alertas, 1);
  EXPECT_TRUE(s.alertou("ID:H02/nItem(Numero do item) - Número de ocorrências maior que o máximo permitido - "
                        "Máximo 990."));
}

// What makes a service item depends on the layout: under 3.10 a filled service list is enough,
// under 3.00 it is not, and under 2.00 the test sets cSitTrib. A service item has ISSQN in place
// of ICMS.
TEST(Det, ItemDeServico) {
  for (double versao : {3.00, 3.10}) {
    std::unique_ptr<TNFe> n(Nota55(versao));
    TISSQN& s = n->Det.Items(0).Imposto.ISSQN;
    s.cListServ = "14.01";
    s.cMunFG = 3550308;
    Saida out = Escrever(*n);
    const std::string imposto = out.elemento("imposto");
    // A bound between the two layouts tells them apart without comparing doubles for equality.
    if (versao > 3.05) {
      EXPECT_EQ(imposto.find("<ICMS>"), std::string::npos) << "a filled service list makes a service item";
      EXPECT_NE(imposto.find("<ISSQN>"), std::string::npos);
    } else {
      EXPECT_NE(imposto.find("<ICMS>"), std::string::npos) << "not under layout 3.00";
      EXPECT_EQ(imposto.find("<ISSQN>"), std::string::npos);
    }
  }
  std::unique_ptr<TNFe> n(Nota55(2.00));
  TDetCollectionItem& d = n->Det.Items(0);
  // An import CFOP and a taxed IPI code would bring in <II> and <IPI> on a goods item, so their
  // absence shows that the service rule wins over both.
  d.Prod.CFOP = "3102";
  d.Imposto.ISSQN.cSitTrib = ISSQNcSitTribNORMAL;
  d.Imposto.IPI.CST = ipi50;
  const std::string imposto = Escrever(*n).elemento("imposto");
  EXPECT_EQ(imposto.find("<ICMS>"), std::string::npos);
  EXPECT_EQ(imposto.find("<II>"), std::string::npos);
  EXPECT_EQ(imposto.find("<IPI>"), std::string::npos) << "no IPI for services before 3.00";
}

// The fuel group depends on cProdANP: state, quantity and CIDE value alone do not open it. Inside
// it, CIDE is written while vCIDE is above zero, with its unset amounts as 0.0000, and disappears
// once vCIDE is 0.
TEST(Prod, Combustivel) {
  std::unique_ptr<TNFe> n(Nota55(3.10));
  TComb& c = n->Det.Items(0).Prod.comb;
  c.UFcons = "SP";
  c.qTemp = D("100");
  c.CIDE.vCIDE = D("1");
  EXPECT_FALSE(Escrever(*n).tem("<comb>"));
  c.cProdANP = 320102001;
  Saida s = Escrever(*n);
  EXPECT_TRUE(s.tem("<indTot>1</indTot><comb><cProdANP>320102001</cProdANP><qTemp>100.0000</qTemp>"
                    "<UFCons>SP</UFCons><CIDE><qBCProd>0.0000</qBCProd><vAliqProd>0.0000</vAliqProd>"
                    "<vCIDE>1.00</vCIDE></CIDE></comb></prod>"));
  c.CIDE.vCIDE = D("0");
  c.UFcons = "";
  s = Escrever(*n);
  // The state of consumption is required within the group, so an empty one gives an empty tag and
  // an alert.
  EXPECT_TRUE(s.tem("<UFCons/></comb>"));
  EXPECT_TRUE(s.alertou("ID:L120/UFcons(Sigla da UF de consumo) - Conteúdo inválido."));
}

// All four product groups are filled in one item to pin their order: DI straight after indTot, the
// vehicle before the medicine, and the weapon last before </prod>.
TEST(Prod, VeiculoMedicamentoArmaEImportacao) {
  std::unique_ptr<TNFe> n(Nota55(3.10));
  TProd& p = n->Det.Items(0).Prod;
  p.veicProd.chassi = "9BWZZZ377VT004251";
  p.veicProd.tpComb = "16";
  p.veicProd.anoMod = 2015;
  TmedCollectionItem& m = p.med.Add();
  m.nLote = "L1";
  m.qLote = D("10");
  m.dFab = DataHora(2015, 1, 1);
  m.dVal = DataHora(2016, 1, 1);
  m.vPMC = D("9.9");
  TarmaCollectionItem& a = p.arma.Add();
  a.nSerie = "123";
  a.nCano = "456";
  a.descr = "Pistola";
  // The transport route, the intermediation type and the AFRMM value are not set, yet they are
  // written as 1, 1 and 0.00 under 3.10. The document number raises an alert and still goes out
  // unchanged.
  TDICollectionItem& di = p.DI.Add();
  di.nDi = "1234567890";
  di.dDi = DataHora(2015, 2, 1);
  di.xLocDesemb = "Santos";
  di.UFDesemb = "SP";
  di.dDesemb = DataHora(2015, 2, 2);
  di.cExportador = "EXP1";
  TAdiCollectionItem& ad = di.adi.Add();
  ad.nAdicao = 1;
  ad.nSeqAdi = 1;
  ad.cFabricante = "FAB";
  Saida s = Escrever(*n);
  EXPECT_TRUE(s.tem("<indTot>1</indTot><DI><nDI>1234567890</nDI><dDI>2015-02-01</dDI><xLocDesemb>Santos</xLocDesemb>"
                    "<UFDesemb>SP</UFDesemb><dDesemb>2015-02-02</dDesemb><tpViaTransp>1</tpViaTransp>"
                    "<vAFRMM>0.00</vAFRMM><tpIntermedio>1</tpIntermedio><cExportador>EXP1</cExportador>"
                    "<adi><nAdicao>1</nAdicao><nSeqAdic>1</nSeqAdic><cFabricante>FAB</cFabricante></adi></DI>"));
  EXPECT_TRUE(s.alertou("ID:I19/nDI(Numero do Documento de Importação DI/DSI/DA) - Conteúdo inválido."));
  EXPECT_TRUE(s.tem("<veicProd><tpOp>1</tpOp><chassi>9BWZZZ377VT004251</chassi><cCor/>"));
  EXPECT_TRUE(s.tem("<tpComb>16</tpComb><nMotor/><CMT/><dist/><anoMod>2015</anoMod><anoFab>0</anoFab>"));
  EXPECT_TRUE(s.tem("<med><nLote>L1</nLote><qLote>10.000</qLote><dFab>2015-01-01</dFab><dVal>2016-01-01</dVal>"
                    "<vPMC>9.90</vPMC></med><arma><tpArma>0</tpArma><nSerie>123</nSerie><nCano>456</nCano>"
                    "<descr>Pistola</descr></arma></prod>"));
}

// ---- taxes other than ICMS ------------------------------------------------------------------------

TEST(IPI, FormasEEnquadramento) {
  // With the framing code left alone, 999 is written and is also found in the note afterwards.
  std::unique_ptr<TNFe> n(Nota55(3.10));
  TIPI& ipi = n->Det.Items(0).Imposto.IPI;
  ipi.CST = ipi50;
  ipi.pIPI = D("10");
  ipi.vBC = D("100");
  ipi.vIPI = D("10");
  EXPECT_EQ(Escrever(*n).elemento("IPI"),
            "<IPI><cEnq>999</cEnq><IPITrib><CST>50</CST><vBC>100.00</vBC><pIPI>10.0000</pIPI><vIPI>10.00</vIPI>"
            "</IPITrib></IPI>");
  EXPECT_EQ(ipi.cEnq, "999");

  // Base and rate are still filled from above, so both ways of computing are now present. The
  // quantity form wins, vBC and pIPI are left out of the XML, and an alert reports the conflict.
  ipi.qUnid = D("3");
  ipi.vUnid = D("1.5");
  Saida s = Escrever(*n);
  EXPECT_EQ(s.elemento("IPI"),
            "<IPI><cEnq>999</cEnq><IPITrib><CST>50</CST><qUnid>3.0000</qUnid><vUnid>1.5000</vUnid>"
            "<vIPI>10.00</vIPI></IPITrib></IPI>");
  EXPECT_TRUE(s.alertou("ID:O07/IPITrib(IPI Tributável) - As TAG <vBC> e <pIPI> não podem ser informadas em "
                        "conjunto com as TAG <qUnid> e <vUnid>."));
}

// An IPI nobody touched writes nothing. Code 53 gives the IPINT group by default and nothing with
// the option off; an empty cEnq is replaced by 999, and clEnq goes before it.
TEST(IPI, NaoTributadoEIntocado) {
  std::unique_ptr<TNFe> n(Nota55(3.10));
  TIPI& ipi = n->Det.Items(0).Imposto.IPI;
  EXPECT_EQ(Escrever(*n).elemento("IPI"), "") << "untouched";
  ipi.CST = ipi53;
  EXPECT_EQ(Escrever(*n, [](TNFeW& w) { w.Opcoes.GerarTagIPIparaNaoTributado = false; }).elemento("IPI"), "");
  ipi.cEnq = "";
  ipi.clEnq = "ABC";
  EXPECT_EQ(Escrever(*n).elemento("IPI"),
            "<IPI><clEnq>ABC</clEnq><cEnq>999</cEnq><IPINT><CST>53</CST></IPINT></IPI>");
}

// Under model 65 a PIS with code 01 and no amounts is dropped, while item 1 keeps its group with
// code 07. Model 55 has no such rule: a freshly reset PIS is written in full with zeros.
TEST(PIS, Modelo65EZeros) {
  TNFe n;
  exemplo::PreencherNFe65(n, 3.10);
  TPIS& p = n.Det.Items(1).Imposto.PIS;
  p.CST = pis01;
  EXPECT_EQ(Escrever(n).conta("<PIS>"), 1) << "only item 1 (CST 07) has PIS";

  std::unique_ptr<TNFe> m(Nota55(3.10));
  m->Det.Items(0).Imposto.PIS = TPIS();
  EXPECT_EQ(Escrever(*m).elemento("PIS"),
            "<PIS><PISAliq><CST>01</CST><vBC>0.00</vBC><pPIS>0.0000</pPIS><vPIS>0.00</vPIS></PISAliq></PIS>");
}

TEST(PIS, OutrasOperacoesEQuantidade) {
  std::unique_ptr<TNFe> n(Nota55(2.00));
  TCOFINS& c = n->Det.Items(0).Imposto.COFINS;
  // The reset clears the example's own values, so the amounts that count are the ones set here.
  // Base and quantity are both given: the quantity form is written, vBC is dropped and an alert is
  // raised.
  c = TCOFINS();
  c.CST = cof99;
  c.vBC = D("10");
  c.qBCProd = D("2");
  c.vAliqProd = D("0.5");
  c.vCOFINS = D("1");
  Saida s = Escrever(*n);
  EXPECT_EQ(s.elemento("COFINS"),
            "<COFINS><COFINSOutr><CST>99</CST><qBCProd>2.0000</qBCProd><vAliqProd>0.5000</vAliqProd>"
            "<vCOFINS>1.00</vCOFINS></COFINSOutr></COFINS>");
  EXPECT_TRUE(s.alertou("ID:S05/COFINSOutr(Grupo PIS outras operações) - As TAG <vBC> e <pCOFINS>"));

  TPIS& p = n->Det.Items(0).Imposto.PIS;
  p = TPIS();
  // Code 03 has a group by quantity of its own, where the missing rate and value are written as
  // zeros.
  p.CST = pis03;
  p.qBCProd = D("2");
  EXPECT_EQ(Escrever(*n).elemento("PIS"),
            "<PIS><PISQtde><CST>03</CST><qBCProd>2.0000</qBCProd><vAliqProd>0.0000</vAliqProd><vPIS>0.00</vPIS>"
            "</PISQtde></PIS>");
}

// The value alone does not open the group. With both ways of computing filled, two PISST groups
// come out, each with the same vPIS, and an alert; IPI in the same situation writes just the
// quantity form.
TEST(PISST, DuasFormasOuNenhuma) {
  std::unique_ptr<TNFe> n(Nota55(3.10));
  TPISST& p = n->Det.Items(0).Imposto.PISST;
  p.vPIS = D("1");
  EXPECT_EQ(Escrever(*n).conta("<PISST>"), 0) << "only the value given";
  p.vBc = D("10");
  p.pPis = D("1");
  p.qBCProd = D("2");
  p.vAliqProd = D("0.5");
  Saida s = Escrever(*n);
  EXPECT_TRUE(s.tem("</PIS><PISST><vBC>10.00</vBC><pPIS>1.0000</pPIS><vPIS>1.00</vPIS></PISST>"
                    "<PISST><qBCProd>2.0000</qBCProd><vAliqProd>0.5000</vAliqProd><vPIS>1.00</vPIS></PISST>"
                    "<COFINS>"));
  EXPECT_TRUE(s.alertou("ID:R01/PISST(Grupo PIS outras operações) - As TAG <vBC> e <pPIS>"));
  TCOFINSST& c = n->Det.Items(0).Imposto.COFINSST;
  // One quantity is enough to open the group; the rate and the value follow as zeros.
  c.qBCProd = D("1");
  EXPECT_TRUE(Escrever(*n).tem("</COFINS><COFINSST><qBCProd>1.0000</qBCProd><vAliqProd>0.0000</vAliqProd>"
                               "<vCOFINS>0.00</vCOFINS></COFINSST></imposto>"));
}

TEST(II, ImportacaoPeloCFOP) {
  std::unique_ptr<TNFe> n(Nota55(3.10));
  // CFOP 3102, an entry from abroad, is enough to bring in the import tax group, with all four
  // amounts at zero, between ICMS and PIS.
  n->Det.Items(0).Prod.CFOP = "3102";
  EXPECT_TRUE(Escrever(*n).tem(
      "</ICMS><II><vBC>0.00</vBC><vDespAdu>0.00</vDespAdu><vII>0.00</vII><vIOF>0.00</vIOF></II><PIS>"));
}

// The notes differ in layout and in how the service code is written: "14.01" passes under 3.10 and
// "1401" under 2.00, while "1707" under 3.00 is written but raises an alert. cSitTrib goes out
// under 2.00 alone; 3.10 has indISS and indIncentivo in its place, and 3.00 has neither.
TEST(ISSQN, ListaDeServicosPorVersao) {
  auto nota = [](double versao, const char* lista) {
    auto* n = Nota55(versao);
    TISSQN& s = n->Det.Items(0).Imposto.ISSQN;
    s.cSitTrib = ISSQNcSitTribRETIDA;
    s.cListServ = lista;
    s.cMunFG = 9999999;
    s.vAliq = D("5");
    return std::unique_ptr<TNFe>(n);
  };
  auto validar = [](TNFeW& w) { w.Opcoes.ValidarListaServicos = true; };

  auto a = nota(3.10, "14.01");
  Saida s = Escrever(*a, validar);
  EXPECT_EQ(s.elemento("ISSQN"),
            "<ISSQN><vBC>0.00</vBC><vAliq>5.0000</vAliq><vISSQN>0.00</vISSQN><cMunFG>9999999</cMunFG>"
            "<cListServ>14.01</cListServ><indISS>1</indISS><indIncentivo>1</indIncentivo></ISSQN>");
  EXPECT_FALSE(s.alertou("U06"));
  EXPECT_FALSE(s.alertou("U05")) << "9999999 passes the municipality check";

  auto b = nota(2.00, "1401");
  s = Escrever(*b, validar);
  EXPECT_TRUE(s.tem("<cListServ>1401</cListServ><cSitTrib>R</cSitTrib></ISSQN>"));
  EXPECT_FALSE(s.alertou("U06"));

  auto c = nota(3.00, "1707");
  s = Escrever(*c, validar);
  EXPECT_TRUE(s.tem("<cListServ>1707</cListServ></ISSQN>"));
  EXPECT_TRUE(s.alertou("ID:U06/cListServ(Lista Prestação de Serviços) - Conteúdo inválido."));
}

// The returned-goods group stands outside <imposto>, as the last part of the item, and both
// figures get two decimals: 50 gives 50.00 and 1.5 gives 1.50.
TEST(ImpostoDevol, SoComPercentual) {
  std::unique_ptr<TNFe> n(Nota55(3.10));
  n->Det.Items(0).pDevol = D("50");
  n->Det.Items(0).vIPIDevol = D("1.5");
  EXPECT_TRUE(Escrever(*n).tem("</imposto><impostoDevol><pDevol>50.00</pDevol><IPI><vIPIDevol>1.50</vIPIDevol>"
                               "</IPI></impostoDevol></det>"));
}

// ---- totals, transport, billing and closing groups ---------------------------------------------------

TEST(Total, ServicosERetencoes) {
  std::unique_ptr<TNFe> n(Nota55(3.10));
  n->Total.ISSQNtot.vServ = D("10");
  n->Total.ISSQNtot.dCompet = DataHora(2015, 3, 1);
  n->Total.ISSQNtot.cRegTrib = RTISSMEI;
  n->Total.retTrib.vIRRF = D("1.5");
  EXPECT_TRUE(Escrever(*n).tem("</ICMSTot><ISSQNtot><vServ>10.00</vServ><dCompet>2015-03-01</dCompet>"
                               "<cRegTrib>5</cRegTrib></ISSQNtot><retTrib><vIRRF>1.50</vIRRF></retTrib></total>"));
}

TEST(Transp, TransportadoraReboquesERetencao) {
  std::unique_ptr<TNFe> n(Nota55(3.10));
  n->Transp.Transporta = TTransporta();
  n->Transp.Transporta.xNome = "Carreto do Zé";
  // Clearing the example's vehicle leaves nothing between the withheld transport tax and the first
  // trailer, which the fragment below relies on.
  n->Transp.veicTransp = TveicTransp();
  for (int i = 0; i < 6; ++i) {
    TreboqueCollectionItem& r = n->Transp.Reboque.Add();
    r.placa = "XYZ000" + std::to_string(i);
    r.UF = "PR";
  }
  n->Transp.retTransp.vServ = D("50");
  // The dot is stripped, so 5.353 is written as 5353. The amounts not set in this group are
  // written as 0.00.
  n->Transp.retTransp.CFOP = "5.353";
  n->Transp.retTransp.cMunFG = 4106902;
  Saida s = Escrever(*n);
  EXPECT_TRUE(s.tem("<transporta><xNome>Carreto do Ze</xNome></transporta><retTransp><vServ>50.00</vServ>"
                    "<vBCRet>0.00</vBCRet><pICMSRet>0.00</pICMSRet><vICMSRet>0.00</vICMSRet><CFOP>5353</CFOP>"
                    "<cMunFG>4106902</cMunFG></retTransp><reboque><placa>XYZ0000</placa><UF>PR</UF></reboque>"));
  // Six trailers against a limit of five: none is dropped, and the alert names the limit.
  EXPECT_EQ(s.conta("<reboque>"), 6);
  EXPECT_TRUE(s.alertou("ID:X22/reboque(Reboque) - Número de ocorrências maior que o máximo permitido - Máximo 5."));

  // The blanks around the word are trimmed before it is written.
  n->Transp.Transporta.IE = " ISENTO ";
  EXPECT_TRUE(Escrever(*n).tem("<transporta><xNome>Carreto do Ze</xNome><IE>ISENTO</IE></transporta>"));
}

TEST(Cobr, FaturaEDuplicatas) {
  std::unique_ptr<TNFe> n(Nota55(3.10));
  // Invoice and instalments are both emptied, so <cobr> must vanish. One instalment without a
  // value is enough to bring it back, with vDup as 0.00 and no invoice group.
  n->Cobr.Fat = TFat();
  n->Cobr.Dup.Clear();
  EXPECT_FALSE(Escrever(*n).tem("<cobr>"));
  TDupCollectionItem& d = n->Cobr.Dup.Add();
  d.nDup = "1";
  EXPECT_TRUE(Escrever(*n).tem("</transp><cobr><dup><nDup>1</nDup><vDup>0.00</vDup></dup></cobr>"));
  while (n->Cobr.Dup.Count() < 121) n->Cobr.Dup.Add().vDup = D("1");
  Saida s = Escrever(*n);
  // The loop counts the first instalment too, so the total is 121, one over the limit. They are
  // all written in spite of the alert.
  EXPECT_EQ(s.conta("<dup>"), 121);
  EXPECT_TRUE(s.alertou("ID:Y07/dup(Numero do item) - Número de ocorrências maior que o máximo permitido - Máximo 120."));
}

TEST(InfAdic, ObservacoesComAtributo) {
  std::unique_ptr<TNFe> n(Nota55(3.10));
  // The text has 21 characters; it goes over the maximum, which raises an alert, but it is written
  // uncut.
  n->InfAdic.obsCont.Items(0).xCampo = "Campo com 21 letras!!";
  TobsFiscoCollectionItem& f = n->InfAdic.obsFisco.Add();
  // As an attribute value the name needs its double quotes escaped along with the ampersand;
  // otherwise the attribute would end early. The outer blanks are trimmed.
  f.xCampo = "  Lei & \"decreto\" ";
  f.xTexto = "art. 1";
  n->InfAdic.procRef.Add().nProc = "P-1";
  Saida s = Escrever(*n);
  EXPECT_TRUE(s.tem("<obsCont xCampo=\"Campo com 21 letras!!\"><xTexto>Ana Souza</xTexto></obsCont>"
                    "<obsFisco xCampo=\"Lei &amp; &quot;decreto&quot;\"><xTexto>art. 1</xTexto></obsFisco>"
                    "<procRef><nProc>P-1</nProc><indProc>0</indProc></procRef></infAdic>"));
  EXPECT_TRUE(s.alertou("TAG:<infAdic> ID:ZO5/xCampo(Identificação do Campo) - Tamanho maior que o máximo permitido."));
}

// The layouts use different field pairs. Under 3.10 UFSaidaPais opens the group, the filled
// UFembarq is ignored and the missing place is written empty with an alert; under 2.00 UFembarq
// and xLocEmbarq are written.
TEST(Exporta, PorVersao) {
  std::unique_ptr<TNFe> n(Nota55(3.10));
  n->exporta.UFSaidaPais = "SP";
  n->exporta.UFembarq = "RJ";
  Saida s = Escrever(*n);
  EXPECT_TRUE(s.tem("</infAdic><exporta><UFSaidaPais>SP</UFSaidaPais><xLocExporta/></exporta></infNFe>"));
  EXPECT_TRUE(s.alertou("ID:ZA03/xLocExporta(Local onde ocorrerá o embarque dos produtos) - Nenhum valor informado."));
  std::unique_ptr<TNFe> m(Nota55(2.00));
  m->exporta.UFembarq = "RJ";
  m->exporta.xLocEmbarq = "Porto";
  EXPECT_TRUE(Escrever(*m).tem("<exporta><UFEmbarq>RJ</UFEmbarq><xLocEmbarq>Porto</xLocEmbarq></exporta>"));
}

TEST(CompraECana, Grupos) {
  std::unique_ptr<TNFe> n(Nota55(3.10));
  n->compra.xPed = "PC-9";
  n->cana.safra = "2014/2015";
  n->cana.ref = "03/2015";
  // One day over the limit of 31. The day goes into an attribute and the quantity gets ten
  // decimals; totals that were not set are still written as zeros.
  for (int i = 1; i <= 32; ++i) {
    TForDiaCollectionItem& d = n->cana.fordia.Add();
    d.dia = i;
    d.qtde = D("1.5");
  }
  n->cana.qTotMes = D("48");
  TDeducCollectionItem& d = n->cana.deduc.Add();
  d.xDed = "Taxa";
  d.vDed = D("2");
  Saida s = Escrever(*n);
  EXPECT_TRUE(s.tem("<compra><xPed>PC-9</xPed></compra><cana><safra>2014/2015</safra><ref>03/2015</ref>"
                    "<forDia dia=\"1\"><qtde>1.5000000000</qtde></forDia>"));
  EXPECT_TRUE(s.tem("</forDia><qTotMes>48.0000000000</qTotMes><qTotAnt>0.0000000000</qTotAnt>"
                    "<qTotGer>0.0000000000</qTotGer><deduc><xDed>Taxa</xDed><vDed>2.00</vDed></deduc>"
                    "<vFor>0.00</vFor><vTotDed>0.00</vTotDed><vLiqFor>0.00</vLiqFor></cana></infNFe>"));
  EXPECT_EQ(s.conta("<forDia "), 32);
  EXPECT_TRUE(s.alertou("ID:ZC04/forDia(Grupo de Fornecimento diário de cana) - Número de ocorrências maior que o "
                        "máximo permitido - Máximo 31."));
  n->cana.fordia.Clear();
  // Exactly 31 entries must pass without the alert, which fixes the limit as inclusive.
  for (int i = 1; i <= 31; ++i) n->cana.fordia.Add().qtde = D("1");
  EXPECT_FALSE(Escrever(*n).alertou("Máximo 31"));
}

// With the option on, names come from one file per state, named by its IBGE code, here 35 for SP.
// The sample has Windows line ends and extra blanks around the second name, and the lookup must
// return it without them.
TEST(Municipios, NomeDoArquivoDoEstado) {
  const fs::path dir = fs::temp_directory_path() / ("municipios_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  std::ofstream(dir / "MunIBGE-UF35.txt", std::ios::binary)
      << "3509502 CAMPINAS\r\n3550308   S\xC3\x83O PAULO  \r\n";
  std::unique_ptr<TNFe> n(Nota55(3.10));
  n->Dest.EnderDest.xMun = "Campinas (digitado)";
  n->Emit.EnderEmit.cMun = 3550001;
  n->Emit.EnderEmit.xMun = "Sem arquivo";
  // The direct lookups run inside the callback because they need a writer with the path already
  // set. A state without a file, or the foreign state EX, gives back the name passed in.
  Saida s = Escrever(*n, [&](TNFeW& w) {
    w.Opcoes.NormatizarMunicipios = true;
    w.Opcoes.PathArquivoMunicipios = dir.string() + "/";
    EXPECT_EQ(w.NomeDoMunicipio("x", "SP", 3550308), "SÃO PAULO");
    EXPECT_EQ(w.NomeDoMunicipio("x", "RJ", 3304557), "x") << "no file for the state";
    EXPECT_EQ(w.NomeDoMunicipio("x", "EX", 9999999), "x");
  });
  EXPECT_TRUE(s.tem("<xMun>CAMPINAS</xMun>"));
  // Code 3550001 is not in the file, so the typed name stays; the recipient's typed name is
  // replaced because its code is found.
  EXPECT_TRUE(s.tem("<cMun>3550001</cMun><xMun>Sem arquivo</xMun>"));
  fs::remove_all(dir);
}

}  // namespace
