/*
 * Fills a TNFe that the caller owns with fixed values, so that a test can compare the written text
 * literally. The two note routines set what differs between the models and call shared helpers for
 * identification, issuer and items; the simples flag picks the tax codes of the items. Collections
 * grow with each call, so filling starts from an empty note. Totals, bills and payments are typed
 * in by hand and agree with the items, so a changed item needs them changed too. The protocol is a
 * separate step and its access key repeats the data of the model 55 note.
 */
#pragma once
// Complete example notes for the writer's golden files, the signing and the benchmark: a sale of
// a shop in the normal regime (model 55) and a consumer sale of a Simples Nacional shop (model 65),
// each with two items, transport, bill or payments and additional information.
#include "norvane/nfe_model/DataHoraNFe.h"
#include "norvane/nfe_model/TNFe.h"

namespace nfe::exemplo {

// Takes the number as text, so an amount such as 49.9 does not pass through a binary double, which
// cannot hold it exactly.
inline plat::Decimal D(const char* texto) { return plat::Decimal::fromString(texto); }

// Leaves out CRT, which the note routine sets after this call because it differs between the two
// notes. CNPJ, IE and telephone carry punctuation on purpose of the example data, while CEP is an
// integer and so loses its leading zero: 1305000 stands for 01305-000.
inline void PreencherEmitente(TNFe& n) {
  n.Emit.CNPJCPF = "40.718.263/0001-55";
  n.Emit.xNome = "Norvane Comércio de Roupas e Bebidas Ltda";
  n.Emit.xFant = "Loja Norvane";
  n.Emit.EnderEmit.xLgr = "Rua Augusta";
  n.Emit.EnderEmit.nro = "7";
  n.Emit.EnderEmit.xCpl = "Loja 2";
  n.Emit.EnderEmit.xBairro = "Consolação";
  n.Emit.EnderEmit.cMun = 3550308;
  n.Emit.EnderEmit.xMun = "São Paulo";
  n.Emit.EnderEmit.UF = "SP";
  n.Emit.EnderEmit.CEP = 1305000;
  n.Emit.EnderEmit.fone = "(11) 3333-4444";
  n.Emit.IE = "110.042.490.114";
}

// The state, month of issue, model, series, number, emission type and cNF set here all enter the
// access key, so changing one of them changes the key that the TXT test expects.
inline void PreencherIde(TNFe& n, double versao, int modelo) {
  n.infNFe.Versao(versao);
  n.Ide.cUF = 35;
  n.Ide.cNF = 12345678;
  n.Ide.modelo = modelo;
  n.Ide.serie = 1;
  n.Ide.nNF = 123;
  n.Ide.dEmi = DataHora(2015, 3, 10, 14, 5, 0);
  n.Ide.tpNF = tnSaida;
  n.Ide.cMunFG = 3550308;
  n.Ide.tpEmis = teNormal;
  n.Ide.finNFe = fnNormal;
  n.Ide.procEmi = peAplicativoContribuinte;
  n.Ide.verProc = "Norvane 2026.12";
}

// Item 1: clothing; item 2: a drink with ICMS retained by substitution before.
inline void PreencherItens(TNFe& n, bool simples) {
  // Item 1 is completed before the second Add, and the reference is not used afterwards, so the
  // code does not depend on whether Add moves existing items.
  TDetCollectionItem& a = n.Det.Add();
  a.Prod.nItem = 1;
  a.Prod.cProd = "CAM-001";
  a.Prod.cEAN = "7891234567895";
  a.Prod.xProd = "Camiseta algodão M";
  a.Prod.NCM = "61091000";
  a.Prod.CFOP = "5.102";
  a.Prod.uCom = "UN";
  a.Prod.qCom = D("2");
  a.Prod.vUnCom = D("49.9");
  a.Prod.vProd = D("99.80");
  a.Prod.cEANTrib = "7891234567895";
  a.Prod.uTrib = "UN";
  a.Prod.qTrib = D("2");
  a.Prod.vUnTrib = D("49.9");
  a.Prod.IndTot = itSomaTotalNFe;
  a.Imposto.vTotTrib = D("31.27");
  a.Imposto.ICMS.orig = oeNacional;
  // The regime decides which code field is filled: CSOSN without amounts for Simples Nacional, CST
  // with base, rate and value otherwise.
  if (simples) {
    a.Imposto.ICMS.CSOSN = csosn102;
    a.Imposto.PIS.CST = pis07;
    a.Imposto.COFINS.CST = cof07;
  } else {
    a.Imposto.ICMS.CST = cst00;
    a.Imposto.ICMS.modBC = dbiValorOperacao;
    a.Imposto.ICMS.vBC = D("99.80");
    a.Imposto.ICMS.pICMS = D("18");
    // 18% of 99.80 is 17.964, rounded to 17.96. The same base gives 1.6467, so 1.65, for PIS at
    // 1.65%, and 7.5848, so 7.58, for COFINS at 7.6%.
    a.Imposto.ICMS.vICMS = D("17.96");
    a.Imposto.PIS.CST = pis01;
    a.Imposto.PIS.vBC = D("99.80");
    a.Imposto.PIS.pPIS = D("1.65");
    a.Imposto.PIS.vPIS = D("1.65");
    a.Imposto.COFINS.CST = cof01;
    a.Imposto.COFINS.vBC = D("99.80");
    a.Imposto.COFINS.pCOFINS = D("7.6");
    a.Imposto.COFINS.vCOFINS = D("7.58");
  }

  TDetCollectionItem& b = n.Det.Add();
  b.Prod.nItem = 2;
  b.Prod.cProd = "REF-350";
  b.Prod.xProd = "Refrigerante lata 350 ml";
  b.Prod.NCM = "22021000";
  b.Prod.CFOP = "5405";
  b.Prod.uCom = "LT";
  b.Prod.qCom = D("6");
  b.Prod.vUnCom = D("4.5");
  // 6 x 4.50 = 27.00, which with the 99.80 of item 1 makes the 126.80 used in the totals of both
  // notes.
  b.Prod.vProd = D("27.00");
  b.Prod.uTrib = "LT";
  b.Prod.qTrib = D("6");
  b.Prod.vUnTrib = D("4.5");
  b.Prod.IndTot = itSomaTotalNFe;
  b.Imposto.ICMS.orig = oeNacional;
  if (simples) {
    b.Imposto.ICMS.CSOSN = csosn102;
    b.Imposto.PIS.CST = pis49;
    b.Imposto.COFINS.CST = cof49;
  } else {
    b.Imposto.ICMS.CST = cst60;
    // Only the retained amounts are given (18% of 20.00 is 3.60). This item has no vBC or vICMS of
    // its own, so the ICMS totals of the model 55 note come from item 1 alone.
    b.Imposto.ICMS.vBCSTRet = D("20.00");
    b.Imposto.ICMS.vICMSSTRet = D("3.60");
    b.Imposto.PIS.CST = pis04;
    b.Imposto.COFINS.CST = cof04;
  }
  b.infAdProd = "Produto sujeito à substituição tributária";
}

// Model 55: a sale to a company of another town, carried by a carrier, billed in two duplicates.
inline void PreencherNFe55(TNFe& n, double versao) {
  PreencherIde(n, versao, 55);
  n.Ide.natOp = "Venda de mercadoria";
  n.Ide.indPag = ipPrazo;
  n.Ide.dSaiEnt = DataHora(2015, 3, 10, 16, 30, 0);
  // The time of departure sits on day zero, 30/12/1899, so the value is only the fraction of the
  // day: 16:30 is 0.6875.
  n.Ide.hSaiEnt = DataHora(1899, 12, 30, 16, 30, 0);
  // Internal although the buyer is in another town: both municipality codes start with 35, the
  // same state.
  n.Ide.idDest = doInterna;
  n.Ide.tpImp = tiRetrato;
  n.Ide.tpAmb = taProducao;
  n.Ide.indFinal = cfNao;
  n.Ide.indPres = pcNao;
  PreencherEmitente(n);
  n.Emit.CRT = crtRegimeNormal;

  n.Dest.CNPJCPF = "11.222.333/0001-81";
  n.Dest.xNome = "Bar e Lanches Campinas Ltda";
  n.Dest.EnderDest.xLgr = "Avenida Norte-Sul";
  n.Dest.EnderDest.nro = "1500";
  n.Dest.EnderDest.xBairro = "Cambuí";
  n.Dest.EnderDest.cMun = 3509502;
  n.Dest.EnderDest.xMun = "Campinas";
  n.Dest.EnderDest.UF = "SP";
  n.Dest.EnderDest.CEP = 13025320;
  n.Dest.EnderDest.fone = "19 3232-1010";
  n.Dest.indIEDest = inContribuinte;
  n.Dest.IE = "244.147.573.110";
  n.Dest.Email = "compras@barcampinas.com.br";

  PreencherItens(n, false);

  // Nothing here sums the items. vProd is 99.80 + 27.00, while vBC, vICMS, vPIS and vCOFINS repeat
  // item 1, the only item with such amounts.
  TICMSTot& t = n.Total.ICMSTot;
  t.vBC = D("99.80");
  t.vICMS = D("17.96");
  t.vProd = D("126.80");
  t.vPIS = D("1.65");
  t.vCOFINS = D("7.58");
  t.vNF = D("126.80");
  t.vTotTrib = D("31.27");

  n.Transp.modFrete = mfContaEmitente;
  n.Transp.Transporta.CNPJCPF = "99888777000100";
  n.Transp.Transporta.xNome = "Transportes Rápido Paulista Ltda";
  n.Transp.Transporta.IE = "111.222.333.444";
  n.Transp.Transporta.xEnder = "Rodovia Anhanguera, km 20";
  n.Transp.Transporta.xMun = "São Paulo";
  n.Transp.Transporta.UF = "SP";
  n.Transp.veicTransp.placa = "ABC1234";
  n.Transp.veicTransp.UF = "SP";
  TVolCollectionItem& v1 = n.Transp.Vol.Add();
  v1.qVol = 2;
  v1.esp = "CAIXA";
  v1.marca = "NORVANE";
  v1.nVol = "1/2";
  v1.pesoL = D("12.5");
  v1.pesoB = D("13.25");
  v1.Lacres.Add().nLacre = "L0001";
  v1.Lacres.Add().nLacre = "L0002";
  // Brand, numbering and net weight stay unset, so that the TXT form shows empty fields between
  // the separators for this volume.
  TVolCollectionItem& v2 = n.Transp.Vol.Add();
  v2.qVol = 1;
  v2.esp = "FARDO";
  v2.pesoB = D("9");

  n.Cobr.Fat.nFat = "000123";
  n.Cobr.Fat.vOrig = D("126.80");
  n.Cobr.Fat.vLiq = D("126.80");
  // The two duplicates of 63.40 add up to the 126.80 of vLiq.
  TDupCollectionItem& d1 = n.Cobr.Dup.Add();
  d1.nDup = "000123-1";
  d1.dVenc = DataHora(2015, 4, 10);
  d1.vDup = D("63.40");
  TDupCollectionItem& d2 = n.Cobr.Dup.Add();
  d2.nDup = "000123-2";
  d2.dVenc = DataHora(2015, 5, 10);
  d2.vDup = D("63.40");

  // The ampersand makes the writer deal with a character that XML text cannot hold unescaped.
  n.InfAdic.infCpl = "Pedido 456 & entrega agendada para 12/03";
  TobsContCollectionItem& o = n.InfAdic.obsCont.Add();
  o.xCampo = "Vendedor";
  o.xTexto = "Ana Souza";
}

// Model 65: a consumer sale at the counter, paid in cash and by credit card.
inline void PreencherNFe65(TNFe& n, double versao) {
  PreencherIde(n, versao, 65);
  n.Ide.natOp = "Venda ao consumidor";
  n.Ide.indPag = ipVista;
  n.Ide.idDest = doInterna;
  n.Ide.tpImp = tiNFCe;
  n.Ide.tpAmb = taHomologacao;
  n.Ide.indFinal = cfConsumidorFinal;
  n.Ide.indPres = pcPresencial;
  PreencherEmitente(n);
  n.Emit.CRT = crtSimplesNacional;

  n.Dest.CNPJCPF = "123.456.789-09";
  n.Dest.xNome = "Maria da Silva";
  n.Dest.indIEDest = inNaoContribuinte;

  PreencherItens(n, true);

  // No ICMS, PIS or COFINS totals, because the items of the Simples Nacional note carry codes
  // without amounts.
  TICMSTot& t = n.Total.ICMSTot;
  t.vProd = D("126.80");
  t.vNF = D("126.80");
  t.vTotTrib = D("31.27");

  n.Transp.modFrete = mfSemFrete;

  // 50.00 in cash and 76.80 by card make the 126.80 of the note. The CNPJ, card brand and
  // authorisation code belong to the card payment only.
  TpagCollectionItem& p1 = n.pag.Add();
  p1.tPag = fpDinheiro;
  p1.vPag = D("50.00");
  TpagCollectionItem& p2 = n.pag.Add();
  p2.tPag = fpCartaoCredito;
  p2.vPag = D("76.80");
  p2.CNPJ = "01557663000174";
  p2.tBand = bcVisa;
  p2.cAut = "A1B2C3";

  n.InfAdic.infCpl = "Obrigado pela preferência!";
}

// The authorisation protocol of the model 55 note.
inline void PreencherProtocolo(TNFe& n) {
  n.procNFe.tpAmb = taProducao;
  n.procNFe.verAplic = "SP_NFE_PL_008i2";
  // The key splits into 35 (state), 1503 (year and month), the issuer's CNPJ, 55, series 001,
  // number 000000123, emission type 1, cNF 12345678 and check digit 2. It is a literal, so it must
  // follow changes to those fields by hand.
  n.procNFe.chNFe = "35150340718263000155550010000001231123456782";
  n.procNFe.dhRecbto = DataHora(2015, 3, 10, 14, 6, 12);
  n.procNFe.nProt = "135150000123456";
  n.procNFe.digVal = "vFL68WETQ+gSm7YDrU9ZTsXwoSI=";
  n.procNFe.cStat = 100;
  n.procNFe.xMotivo = "Autorizado o uso da NF-e";
}

}  // namespace nfe::exemplo
