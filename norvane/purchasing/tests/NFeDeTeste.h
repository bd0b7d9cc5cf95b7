/*
 * Turns a plain description of a supplier invoice into NF-e XML text and puts that text on disk
 * for an import to read. A test fills a TNotaXml and its items, TextoNFe joins them into one
 * string, and GravaNFe writes the string and returns its path. Values go in exactly as given:
 * nothing is calculated, cross-checked or escaped, so a test can make totals disagree with items,
 * and a name holding & must arrive already escaped.
 */
#pragma once
// Supplier NF-e files for the import tests: a note written element by element from the values
// given (authorised nfeProc or bare NFe, layout 2.00 with dEmi or 4.00 with dhEmi, items with
// their EAN, product code, quantities and taxes, totals as written, carrier name), saved in a
// test folder.
#include <QFile>
#include <QString>
#include <filesystem>
#include <string>
#include <vector>

// Fields without a default are still written, as empty elements, except pIPI, whose emptiness
// drops the whole IPI group.
struct TItemXml {
  std::string cProd, cEAN, xProd, CFOP = "5102", uCom = "UNID", qCom, vUnCom, CST = "00", pICMS = "0", pIPI;
};

struct TNotaXml {
  // Independent of the fields below although it repeats some of them: it embeds state 35, the
  // issuer's CNPJ, model 55 and number 4512, so a test that changes nNF alone keeps a key for
  // 4512.
  std::string chave = "35260311222333000181550010000045121000045120";
  std::string nNF = "4512";
  std::string versao = "4.00";
  std::string mod = "55";
  bool processada = true;  // nfeProc around the NFe
  std::string cUF = "35";
  std::string CNPJEmitente = "11222333000181";
  std::string CNPJDestinatario = "99888777000166";
  // vST starts empty, so its element is left out by default; emptying vIPI or vNF leaves those out
  // too, while the other totals are written even when empty.
  std::string vNF = "100.00", vBC = "0.00", vICMS = "0.00", vBCST = "0.00", vST, vFrete = "0.00", vDesc = "0.00",
              vOutro = "0.00", vIPI = "0.00";
  std::string transportadora;
  std::vector<TItemXml> itens;
};

inline std::string TextoNFe(const TNotaXml& n) {
  auto tag = [](const std::string& t, const std::string& v) { return "<" + t + ">" + v + "</" + t + ">"; };
  // Only the exact text "2.00" selects the date-only elements; any other version gets date, time
  // and offset.
  const bool v2 = n.versao == "2.00";
  std::string ide = tag("cUF", n.cUF) + tag("cNF", "00004512") + tag("natOp", "VENDA") + tag("mod", n.mod) +
                    tag("serie", "1") + tag("nNF", n.nNF);
  ide += v2 ? tag("dEmi", "2026-03-10") + tag("dSaiEnt", "2026-03-12")
            : tag("dhEmi", "2026-03-10T10:00:00-03:00") + tag("dhSaiEnt", "2026-03-12T08:30:00-03:00");
  ide += tag("tpNF", "1") + tag("cMunFG", "3550308") + tag("tpImp", "1") + tag("tpEmis", "1") + tag("cDV", "0") +
         tag("tpAmb", "1") + tag("finNFe", "1") + tag("procEmi", "0") + tag("verProc", "1.0");
  std::string corpo = tag("ide", ide) +
                      tag("emit", tag("CNPJ", n.CNPJEmitente) + tag("xNome", "ACME PECAS LTDA") + tag("IE", "123")) +
                      tag("dest", tag("CNPJ", n.CNPJDestinatario) + tag("xNome", "LOJA TESTE"));
  int i = 0;
  for (const TItemXml& it : n.itens) {
    ++i;
    std::string prod = tag("cProd", it.cProd) + tag("cEAN", it.cEAN) + tag("xProd", it.xProd) + tag("NCM", "73181500") +
                       tag("CFOP", it.CFOP) + tag("uCom", it.uCom) + tag("qCom", it.qCom) + tag("vUnCom", it.vUnCom) +
                       tag("vProd", "0.00") + tag("cEANTrib", it.cEAN) + tag("uTrib", it.uCom) + tag("qTrib", it.qCom) +
                       tag("vUnTrib", it.vUnCom) + tag("indTot", "1");
    // The CST also names the group, so "00" gives ICMS00, with the same children for every CST;
    // base and amount stay zero even when pICMS is not.
    std::string imposto = tag("ICMS", tag("ICMS" + it.CST, tag("orig", "0") + tag("CST", it.CST) + tag("modBC", "3") +
                                                               tag("vBC", "0.00") + tag("pICMS", it.pICMS) + tag("vICMS", "0.00")));
    // "0" still writes the group with a zero rate; only an empty text omits it.
    if (!it.pIPI.empty())
      imposto += tag("IPI", tag("cEnq", "999") + tag("IPITrib", tag("CST", "50") + tag("vBC", "0.00") + tag("pIPI", it.pIPI) +
                                                                    tag("vIPI", "0.00")));
    corpo += "<det nItem=\"" + std::to_string(i) + "\">" + tag("prod", prod) + tag("imposto", imposto) + "</det>";
  }
  std::string tot = tag("vBC", n.vBC) + tag("vICMS", n.vICMS) + tag("vBCST", n.vBCST);
  if (!n.vST.empty()) tot += tag("vST", n.vST);
  tot += tag("vProd", "0.00") + tag("vFrete", n.vFrete) + tag("vSeg", "0.00") + tag("vDesc", n.vDesc) + tag("vII", "0.00");
  if (!n.vIPI.empty()) tot += tag("vIPI", n.vIPI);
  tot += tag("vPIS", "0.00") + tag("vCOFINS", "0.00") + tag("vOutro", n.vOutro);
  if (!n.vNF.empty()) tot += tag("vNF", n.vNF);
  corpo += tag("total", tag("ICMSTot", tot));
  std::string transp = tag("modFrete", "0");
  if (!n.transportadora.empty()) transp += tag("transporta", tag("xNome", n.transportadora));
  corpo += tag("transp", transp);
  const std::string nfe = "<NFe xmlns=\"http://www.portalfiscal.inf.br/nfe\"><infNFe versao=\"" + n.versao + "\" Id=\"NFe" +
                          n.chave + "\">" + corpo + "</infNFe></NFe>";
  // Without the protocol the access key appears only in the Id attribute, after its "NFe" prefix.
  if (!n.processada) return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + nfe;
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><nfeProc versao=\"" + n.versao +
         "\" xmlns=\"http://www.portalfiscal.inf.br/nfe\">" + nfe + "<protNFe versao=\"" + n.versao + "\"><infProt>" +
         tag("tpAmb", "1") + tag("chNFe", n.chave) + tag("nProt", "135260000012345") + tag("cStat", "100") +
         "</infProt></protNFe></nfeProc>";
}

// The folder must already exist, and a file of the same name is replaced. The bytes are written
// unconverted, and the file closes on return, before the caller uses the path.
inline QString GravaNFe(const std::filesystem::path& Pasta, const char* Nome, const std::string& Texto) {
  const QString caminho = QString::fromStdString((Pasta / Nome).string());
  QFile f(caminho);
  f.open(QIODevice::WriteOnly);
  f.write(Texto.data(), qint64(Texto.size()));
  return caminho;
}
