/*
 * Holds two constant tables of records, one per supported layout version, and turns the chosen one
 * into text. ObterLayoutTXT picks the table, TextoDoLayout joins its records in table order and
 * LinhaDoRegistro spells each of them out. LinhasDoLayoutTXT then cuts that text back into lines
 * and passes them through AdicionarLinhaLayout, which upper-cases them. Nothing is kept between
 * calls, so the result is built afresh each time. An unknown version takes the same path and ends
 * as an empty text or an empty list.
 */
#include "norvane/nfe_model/LayoutTXT.h"

#include <span>

#include "norvane/nfe_model/TGerador.h"

namespace nfe {

namespace {

// One record of the TXT form: the group id whose opening appends it, the record name and its
// fields separated by "|"; a field in square brackets is a fixed value, any other is a placeholder
// filled from the element of that name.
struct RegistroTXT {
  // Several rows may name the same group: C01 owns the records C, C02 and C02a. Such rows become
  // separate lines, in table order. The id goes between the angle brackets exactly as written
  // here, and must not be null because a std::string is built from it.
  const char* grupo;
  // May differ from the group id, as with group O07 and its records O07, O10 and O11, so neither
  // can be derived from the other. Blanks inside the name are kept, as in "NOTA FISCAL".
  const char* registro;
  // The order of the names is the order of the fields in the finished line. An empty string means
  // a record without fields; null is not allowed, since a string_view is made from it. A bar
  // separates fields and therefore can't be part of a name or of a fixed value.
  const char* campos;
};

// The placeholder mark after a field name: the character "\u00A8" of the texts.
constexpr std::string_view kMarcaCampo = "\xC2\xA8";

// Row order is output order, so a new record belongs beside the other rows of its group. The "A"
// record carries the version as the fixed value 2.00, whereas the 3.10 table fills it from the
// field versao. Names mix upper and lower case; that difference survives in ObterLayoutTXT but is
// gone in the list LinhasDoLayoutTXT returns.
constexpr RegistroTXT kLayout200[] = {
    {"B01", "NOTA FISCAL", "[1]"},
    {"B01", "A", "[2.00]|[^id^]"},
    {"B01", "B",
     "cUF|cNF|NatOp|indPag|mod|serie|nNF|dEmi|dSaiEnt|hSaiEnt|tpNF|cMunFG|TpImp|TpEmis|CDV|TpAmb|"
     "FinNFe|ProcEmi|VerProc|dhCont|xJust"},
    {"B12a", "B13", "refNFe"},
    {"B14", "B14", "cUF|AAMM|CNPJ|Mod|serie|nNF"},
    {"B20a", "B20a", "cUF|AAMM|IE|Mod|serie|nNF"},
    {"B20d", "B20d", "CNPJ"},
    {"B20e", "B20e", "CPF"},
    {"B20i", "B20i", "refCTe"},
    {"B20j", "B20j", "mod|nECF|nCOO"},
    {"C01", "C", "XNome|XFant|IE|IEST|IM|CNAE|CRT"},
    {"C01", "C02", "CNPJ"},
    {"C01", "C02a", "CPF"},
    {"C05", "C05", "XLgr|Nro|xCpl|xBairro|CMun|XMun|UF|CEP|CPais|XPais|Fone"},
    {"D01", "D", "CNPJ|XOrgao|Matr|XAgente|Fone|UF|NDAR|DEmi|VDAR|RepEmi|DPag"},
    {"E01", "E", "XNome|IE|ISUF|EMAIL"},
    {"E01", "E02", "CNPJ"},
    {"E01", "E03", "CPF"},
    {"E05", "E05", "XLgr|Nro|XCpl|XBairro|CMun|XMun|UF|CEP|CPais|XPais|Fone"},
    {"F01", "F", "XLgr|Nro|XCpl|XBairro|CMun|XMun|UF"},
    {"F01", "F02", "CNPJ"},
    {"F01", "F02a", "CPF"},
    {"G01", "G", "XLgr|Nro|XCpl|XBairro|CMun|XMun|UF"},
    {"G01", "G02", "CNPJ"},
    {"G01", "G02a", "CPF"},
    {"H01", "H", "NItem|InfAdProd"},
    {"I01", "I",
     "CProd|CEAN|XProd|NCM|EXTIPI|CFOP|UCom|QCom|VUnCom|VProd|CEANTrib|UTrib|QTrib|VUnTrib|VFrete|"
     "VSeg|VDesc|VOutro|indTot|xPed|nItemPed|nFCI"},
    {"I18", "I18", "NDI|DDI|XLocDesemb|UFDesemb|DDesemb|CExportador"},
    {"I25", "I25", "NAdicao|NSeqAdic|CFabricante|VDescDI"},
    {"J01", "J",
     "tpOp|chassi|cCor|xCor|pot|Cilin|pesoL|pesoB|NSerie|TpComb|NMotor|CMT|Dist|AnoMod|AnoFab|"
     "TpPint|TpVeic|EspVeic|VIN|CondVeic|CMod|cCorDENATRAN|lota|tpRest"},
    {"K01", "K", "NLote|QLote|DFab|DVal|VPMC"},
    {"L00", "L", "TpArma|NSerie|NCano|Descr"},
    {"L01", "L01", "CProdANP|CODIF|QTemp|UFCons"},
    {"L105", "L105", "QBCProd|VAliqProd|VCIDE"},
    {"L109", "L109", "VBCICMS|VICMS|VBCICMSST|VICMSST"},
    {"L114", "L114", "VBCICMSSTDest|VICMSSTDest"},
    {"L117", "L117", "VBCICMSSTCons|VICMSSTCons|UFCons"},
    {"M01", "M", "VTotTrib"},
    {"N01", "N", ""},
    {"N02", "N02", "Orig|CST|ModBC|VBC|PICMS|VICMS"},
    {"N03", "N03", "Orig|CST|ModBC|VBC|PICMS|VICMS|ModBCST|PMVAST|PRedBCST|VBCST|PICMSST|VICMSST"},
    {"N04", "N04", "Orig|CST|ModBC|PRedBC|VBC|PICMS|VICMS"},
    {"N05", "N05", "Orig|CST|ModBCST|PMVAST|PRedBCST|VBCST|PICMSST|VICMSST"},
    {"N06", "N06", "Orig|CST"},
    {"N07", "N07", "Orig|CST|ModBC|PRedBC|VBC|PICMS|VICMS"},
    {"N08", "N08", "Orig|CST|VBCSTRet|VICMSSTRet"},
    {"N09", "N09",
     "Orig|CST|ModBC|PRedBC|VBC|PICMS|VICMS|ModBCST|PMVAST|PRedBCST|VBCST|PICMSST|VICMSST"},
    {"N10", "N10",
     "Orig|CST|ModBC|PRedBC|VBC|PICMS|VICMS|ModBCST|PMVAST|PRedBCST|VBCST|PICMSST|VICMSST"},
    {"N10a", "N10a",
     "Orig|CST|ModBC|PRedBC|VBC|PICMS|VICMS|ModBCST|PMVAST|PRedBCST|VBCST|PICMSST|VICMSST|pBCOp|"
     "UFST"},
    {"N10b", "N10b", "Orig|CST|vBCSTRet|vICMSSTRet|vBCSTDest|vICMSSTDest"},
    {"N10c", "N10c", "Orig|CSOSN|pCredSN|vCredICMSSN"},
    {"N10d", "N10d", "Orig|CSOSN"},
    {"N10e", "N10e",
     "Orig|CSOSN|modBCST|pMVAST|pRedBCST|vBCST|pICMSST|vICMSST|pCredSN|vCredICMSSN"},
    {"N10f", "N10f", "Orig|CSOSN|modBCST|pMVAST|pRedBCST|vBCST|pICMSST|vICMSST"},
    {"N10g", "N10g", "Orig|CSOSN|modBCST|vBCSTRet|vICMSSTRet"},
    {"N10h", "N10h",
     "Orig|CSOSN|modBC|vBC|pRedBC|pICMS|vICMS|modBCST|pMVAST|pRedBCST|vBCST|pICMSST|vICMSST|"
     "pCredSN|vCredICMSSN"},
    {"O01", "O", "ClEnq|CNPJProd|CSelo|QSelo|CEnq"},
    {"O07", "O07", "CST|VIPI"},
    {"O07", "O10", "VBC|PIPI"},
    {"O07", "O11", "QUnid|VUnid"},
    {"O08", "O08", "CST"},
    {"P01", "P", "VBC|VDespAdu|VII|VIOF"},
    {"Q01", "Q", ""},
    {"Q02", "Q02", "CST|VBC|PPIS|VPIS"},
    {"Q03", "Q03", "CST|QBCProd|VAliqProd|VPIS"},
    {"Q04", "Q04", "CST"},
    {"Q05", "Q05", "CST|VPIS"},
    {"Q05", "Q07", "VBC|PPIS"},
    {"Q05", "Q10", "QBCProd|VAliqProd"},
    {"R01", "R", "VPIS"},
    {"R01", "R02", "VBC|PPIS"},
    {"R01", "R04", "QBCProd|VAliqProd"},
    {"S01", "S", ""},
    {"S02", "S02", "CST|VBC|PCOFINS|VCOFINS"},
    {"S03", "S03", "CST|QBCProd|VAliqProd|VCOFINS"},
    {"S04", "S04", "CST"},
    {"S05", "S05", "CST|VCOFINS"},
    {"S05", "S07", "VBC|PCOFINS"},
    {"S05", "S09", "QBCProd|VAliqProd"},
    {"T01", "T", "VCOFINS"},
    {"T01", "T02", "VBC|PCOFINS"},
    {"T01", "T04", "QBCProd|VAliqProd"},
    {"U01", "U", "VBC|VAliq|VISSQN|CMunFG|CListServ|CSitTrib"},
    {"W01", "W", ""},
    {"W02", "W02",
     "VBC|VICMS|VBCST|VST|VProd|VFrete|VSeg|VDesc|VII|VIPI|VPIS|VCOFINS|VOutro|VNF|VTotTrib"},
    {"W17", "W17", "VServ|VBC|VISS|VPIS|VCOFINS"},
    {"W23", "W23", "VRetPIS|VRetCOFINS|VRetCSLL|VBCIRRF|VIRRF|VBCRetPrev|VRetPrev"},
    {"X01", "X", "ModFrete"},
    {"X03", "X03", "XNome|IE|XEnder|UF|XMun"},
    {"X03", "X04", "CNPJ"},
    {"X03", "X05", "CPF"},
    {"X11", "X11", "VServ|VBCRet|PICMSRet|VICMSRet|CFOP|CMunFG"},
    {"X18", "X18", "Placa|UF|RNTC"},
    {"X22", "X22", "Placa|UF|RNTC"},
    {"X26", "X26", "QVol|Esp|Marca|NVol|PesoL|PesoB"},
    {"X33", "X33", "NLacre"},
    {"Y01", "Y", ""},
    {"Y02", "Y02", "NFat|VOrig|VDesc|VLiq"},
    {"Y07", "Y07", "NDup|DVenc|VDup"},
    {"Z01", "Z", "InfAdFisco|InfCpl"},
    {"Z04", "Z04", "XCampo|XTexto"},
    {"Z07", "Z07", "XCampo|XTexto"},
    {"Z10", "Z10", "NProc|IndProc"},
    {"ZA01", "ZA", "UFEmbarq|XLocEmbarq"},
    {"ZB01", "ZB", "XNEmp|XPed|XCont"},
};

// Rows can't be copied blindly from the 2.00 table, because even records with the same name may
// order their fields differently. N10 has VBC before PRedBC here and after it there, and X03 has
// XMun before UF here and after it there. Group ids differ too: the refNFe record hangs on BA here
// but on B12a in 2.00, and "NOTA FISCAL" hangs on B instead of B01.
constexpr RegistroTXT kLayout310[] = {
    {"B", "NOTA FISCAL", "[1]"},
    {"B01", "A", "versao|[^id^]"},
    {"B01", "B",
     "cUF|cNF|NatOp|indPag|mod|serie|nNF|dhEmi|dhSaiEnt|tpNF|idDest|cMunFG|tpImp|tpEmis|CDV|tpAmb|"
     "finNFe|indFinal|indPres|procEmi|verProc|dhCont|xJust"},
    {"BA", "BA02", "refNFe"},
    {"BA03", "BA03", "cUF|AAMM|CNPJ|Mod|serie|nNF"},
    {"BA10", "BA10", "cUF|AAMM|IE|Mod|serie|nNF|refCTe"},
    {"BA13", "BA13", "CNPJ"},
    {"BA14", "BA14", "CPF"},
    {"BA20", "BA20", "mod|nECF|nCOO"},
    {"C01", "C", "XNome|XFant|IE|IEST|IM|CNAE|CRT"},
    {"C01", "C02", "CNPJ"},
    {"C01", "C02a", "CPF"},
    {"C05", "C05", "XLgr|Nro|xCpl|xBairro|CMun|XMun|UF|CEP|CPais|XPais|Fone"},
    {"D01", "D", "CNPJ|XOrgao|Matr|XAgente|Fone|UF|NDAR|DEmi|VDAR|RepEmi|DPag"},
    {"E01", "E", "XNome|indIEDest|IE|ISUF|IM|EMAIL"},
    {"E01", "E02", "CNPJ"},
    {"E01", "E03", "CPF"},
    {"E01", "E03a", "idEstrangeiro"},
    {"E05", "E05", "XLgr|Nro|XCpl|XBairro|CMun|XMun|UF|CEP|CPais|XPais|Fone"},
    {"F01", "F", "XLgr|Nro|XCpl|XBairro|CMun|XMun|UF"},
    {"F01", "F02", "CNPJ"},
    {"F01", "F02a", "CPF"},
    {"G01", "G", "XLgr|Nro|XCpl|XBairro|CMun|XMun|UF"},
    {"G01", "G02", "CNPJ"},
    {"G01", "G02a", "CPF"},
    {"G01", "GA02", "CNPJ"},
    {"G01", "GA03", "CPF"},
    {"H01", "H", "NItem|InfAdProd"},
    {"I01", "I",
     "CProd|CEAN|XProd|NCM|EXTIPI|CFOP|UCom|QCom|VUnCom|VProd|CEANTrib|UTrib|QTrib|VUnTrib|VFrete|"
     "VSeg|VDesc|VOutro|indTot|xPed|nItemPed|nFCI"},
    {"I05A", "I05a", "NVE"},
    {"I18", "I18",
     "NDI|DDI|XLocDesemb|UFDesemb|DDesemb|tpViaTransp|vAFRMM|tpIntermedio|CNPJ|UFTerceiro|"
     "CExportador"},
    {"I25", "I25", "NAdicao|NSeqAdic|CFabricante|VDescDI|nDraw"},
    {"I50", "I50", "nDraw"},
    {"I52", "I52", "nRE|chNFe|qExport"},
    {"J01", "JA",
     "tpOp|chassi|cCor|xCor|pot|Cilin|pesoL|pesoB|NSerie|TpComb|NMotor|CMT|Dist|AnoMod|AnoFab|"
     "TpPint|TpVeic|EspVeic|VIN|CondVeic|CMod|cCorDENATRAN|lota|tpRest"},
    {"K01", "K", "NLote|QLote|DFab|DVal|VPMC"},
    {"L01", "L", "TpArma|NSerie|NCano|Descr"},
    {"LA", "LA", "CProdANP|PpMixGN|CODIF|QTemp|UFCons"},
    {"LA07", "LA07", "QBCProd|VAliqProd|VCIDE"},
    {"LB", "LB", "nRECOPI"},
    {"M01", "M", "VTotTrib"},
    {"N01", "N", ""},
    {"N02", "N02", "Orig|CST|ModBC|VBC|PICMS|VICMS"},
    {"N03", "N03", "Orig|CST|ModBC|VBC|PICMS|VICMS|ModBCST|PMVAST|PRedBCST|VBCST|PICMSST|VICMSST"},
    {"N04", "N04", "Orig|CST|ModBC|PRedBC|VBC|PICMS|VICMS|VICMSDeson|MotDesICMS"},
    {"N05", "N05", "Orig|CST|ModBCST|PMVAST|PRedBCST|VBCST|PICMSST|VICMSST|VICMSDeson|MotDesICMS"},
    {"N06", "N06", "Orig|CST|vICMSDeson|MotDesICMS"},
    {"N07", "N07", "Orig|CST|ModBC|PRedBC|VBC|PICMS|VICMSOp|PDif|VICMSDif|VICMS"},
    {"N08", "N08", "Orig|CST|VBCSTRet|VICMSSTRet"},
    {"N09", "N09",
     "Orig|CST|ModBC|PRedBC|VBC|PICMS|VICMS|ModBCST|PMVAST|PRedBCST|VBCST|PICMSST|VICMSST|"
     "VICMSDeson|MotDesICMS"},
    {"N10", "N10",
     "Orig|CST|ModBC|VBC|PRedBC|PICMS|VICMS|ModBCST|PMVAST|PRedBCST|VBCST|PICMSST|VICMSST|"
     "VICMSDeson|MotDesICMS"},
    {"N10a", "N10a",
     "Orig|CST|ModBC|VBC|PRedBC|PICMS|VICMS|ModBCST|PMVAST|PRedBCST|VBCST|PICMSST|VICMSST|pBCOp|"
     "UFST"},
    {"N10b", "N10b", "Orig|CST|vBCSTRet|vICMSSTRet|vBCSTDest|vICMSSTDest"},
    {"N10c", "N10c", "Orig|CSOSN|pCredSN|vCredICMSSN"},
    {"N10d", "N10d", "Orig|CSOSN"},
    {"N10e", "N10e",
     "Orig|CSOSN|modBCST|pMVAST|pRedBCST|vBCST|pICMSST|vICMSST|pCredSN|vCredICMSSN"},
    {"N10f", "N10f", "Orig|CSOSN|modBCST|pMVAST|pRedBCST|vBCST|pICMSST|vICMSST"},
    {"N10g", "N10g", "Orig|CSOSN|vBCSTRet|vICMSSTRet"},
    {"N10h", "N10h",
     "Orig|CSOSN|modBC|vBC|pRedBC|pICMS|vICMS|modBCST|pMVAST|pRedBCST|vBCST|pICMSST|vICMSST|"
     "pCredSN|vCredICMSSN"},
    {"O01", "O", "ClEnq|CNPJProd|CSelo|QSelo|CEnq"},
    {"O07", "O07", "CST|VIPI"},
    {"O07", "O10", "VBC|PIPI|VIPI"},
    {"O07", "O11", "QUnid|VUnid|VIPI"},
    {"O08", "O08", "CST"},
    {"P01", "P", "VBC|VDespAdu|VII|VIOF"},
    {"Q01", "Q", ""},
    {"Q02", "Q02", "CST|VBC|PPIS|VPIS"},
    {"Q03", "Q03", "CST|QBCProd|VAliqProd|VPIS"},
    {"Q04", "Q04", "CST"},
    {"Q05", "Q05", "CST|VPIS"},
    {"Q05", "Q07", "VBC|PPIS"},
    {"Q05", "Q10", "QBCProd|VAliqProd"},
    {"R01", "R", "VPIS"},
    {"R01", "R02", "VBC|PPIS"},
    {"R01", "R04", "QBCProd|VAliqProd"},
    {"S01", "S", ""},
    {"S02", "S02", "CST|VBC|PCOFINS|VCOFINS"},
    {"S03", "S03", "CST|QBCProd|VAliqProd|VCOFINS"},
    {"S04", "S04", "CST"},
    {"S05", "S05", "CST|VCOFINS"},
    {"S05", "S07", "VBC|PCOFINS"},
    {"S05", "S09", "QBCProd|VAliqProd"},
    {"T01", "T", "VCOFINS"},
    {"T01", "T02", "VBC|PCOFINS"},
    {"T01", "T04", "QBCProd|VAliqProd"},
    {"U01", "U",
     "VBC|VAliq|VISSQN|CMunFG|CListServ|VDeducao|VOutro|VDescIncond|VDescCond|VISSRet|IndISS|"
     "CServico|CMun|CPais|NProcesso|IndIncentivo"},
    {"UA", "UA", "ImpostoDevol|PDevol|IPI|VIPIDevol"},
    {"W01", "W", ""},
    {"W02", "W02",
     "VBC|VICMS|VICMSDeson|VBCST|VST|VProd|VFrete|VSeg|VDesc|VII|VIPI|VPIS|VCOFINS|VOutro|VNF|"
     "VTotTrib"},
    {"W17", "W17",
     "VServ|VBC|VISS|VPIS|VCOFINS|dCompet|vDeducao|vOutro|vDescIncond|vDescCond|vISSRet|cRegTrib"},
    {"W23", "W23", "VRetPIS|VRetCOFINS|VRetCSLL|VBCIRRF|VIRRF|VBCRetPrev|VRetPrev"},
    {"X01", "X", "ModFrete"},
    {"X03", "X03", "XNome|IE|XEnder|XMun|UF"},
    {"X03", "X04", "CNPJ"},
    {"X03", "X05", "CPF"},
    {"X11", "X11", "VServ|VBCRet|PICMSRet|VICMSRet|CFOP|CMunFG"},
    {"X18", "X18", "Placa|UF|RNTC"},
    {"X22", "X22", "Placa|UF|RNTC|Vagao|Balsa"},
    {"X26", "X26", "QVol|Esp|Marca|NVol|PesoL|PesoB"},
    {"X26", "X33", "NLacre"},
    {"Y01", "Y", ""},
    {"Y02", "Y02", "NFat|VOrig|VDesc|VLiq"},
    {"Y07", "Y07", "NDup|DVenc|VDup"},
    {"YA", "YA", "TPag|VPag|Card|CNPJ|TBand|CAut"},
    {"Z01", "Z", "InfAdFisco|InfCpl"},
    {"Z04", "Z04", "XCampo|XTexto"},
    {"Z07", "Z07", "XCampo|XTexto"},
    {"Z10", "Z10", "NProc|IndProc"},
    {"ZA", "ZA", "UFSaidaPais|XLocExporta|XLocDespacho"},
    {"ZB", "ZB", "XNEmp|XPed|XCont"},
    {"ZC", "ZB", "Safra|Ref|QTotMes|QTotAnt|QTotGer|VFor|VTotDed|VLiqFor"},
    {"ZC04", "ZC04", "Dia|Qtde"},
    {"ZC10", "ZC10", "XDed|VDed"},
};

// "<" + group id + ">", blanks up to the record name, the record name and one entry per field.
std::string LinhaDoRegistro(const RegistroTXT& r) {
  // The group part is padded to eight characters so that record names start in the same column:
  // "<B>" gets five blanks, "<B14>" three and "<B12a>" two. An id of seven or more characters
  // would fill or pass that width and leave no blank before the name.
  std::string linha = "<" + std::string(r.grupo) + ">";
  while (linha.size() < 8) linha += ' ';
  // From here the row {"B01", "A", "[2.00]|[^id^]"} grows from "<B01>   A" to "<B01>
  // A|2.00|^id^", while {"B20d", "B20d", "CNPJ"} ends as "<B20d>  B20d|CNPJ¨".
  linha += r.registro;
  const std::string_view campos = r.campos;
  std::size_t ini = 0;
  // With an empty field list the loop body doesn't run, so a record such as N01 ends right after
  // its name, without a bar.
  while (ini < campos.size()) {
    std::size_t fim = campos.find('|', ini);
    // The last field has no bar behind it and reaches to the end of the list. Setting fim to the
    // size also lets ini = fim + 1 pass the end and stop the loop.
    if (fim == std::string_view::npos) fim = campos.size();
    const std::string_view campo = campos.substr(ini, fim - ini);
    linha += '|';
    // The size test comes first because front() and back() must not be called on an empty view,
    // which two adjacent bars would produce. Brackets have to enclose the whole field to mark a
    // fixed value; they are dropped and no mark follows, which is how a reader of the line tells a
    // constant from a placeholder.
    if (campo.size() >= 2 && campo.front() == '[' && campo.back() == ']') {
      linha += campo.substr(1, campo.size() - 2);
    } else {
      // The mark directly follows the name, without a blank, and takes two bytes in UTF-8. Code
      // that measures or cuts these lines by bytes has to allow for that.
      linha += campo;
      linha += kMarcaCampo;
    }
    // Steps over the bar. A bar at the very end of the list would thus add no empty last field,
    // unlike an empty field in the middle, which gets its own bar and mark.
    ini = fim + 1;
  }
  return linha;
}

// Takes a span so that the two tables, which are arrays of different lengths, share one function;
// the length travels with the span and no end marker row is needed.
std::string TextoDoLayout(std::span<const RegistroTXT> registros) {
  std::string texto;
  for (const RegistroTXT& r : registros) {
    // The line break goes before each record but the first, so the text doesn't end with one. An
    // empty texto is a sound test for the first record, because each line holds at least its angle
    // brackets.
    if (!texto.empty()) texto += "\r\n";
    texto += LinhaDoRegistro(r);
  }
  return texto;
}

}  // namespace

// The version is compared character by character: "3.1", "3.10 " or "4.00" match neither table.
// Callers have to take an empty result as "version not supported", as no exception is thrown.
std::string ObterLayoutTXT(std::string_view versao) {
  if (versao == "2.00") return TextoDoLayout(kLayout200);
  if (versao == "3.10") return TextoDoLayout(kLayout310);
  return {};
}

// Adds to the end and leaves lines already in the list alone, so the caller decides the order and
// may add lines of its own after those of a table.
void AdicionarLinhaLayout(std::vector<std::string>& layout, std::string_view linha) {
  // Upper case applies to the whole line, fixed values and group ids included: group "B12a" is
  // found as "B12A" and the value "^id^" as "^ID^". Whoever searches the list must use upper-case
  // names.
  layout.push_back(MaiusculasAscii(linha));
}

// Goes through the finished text instead of the tables, so the list and ObterLayoutTXT can't drift
// apart. For an unknown version the text is empty, the loop never starts and the list comes back
// empty.
std::vector<std::string> LinhasDoLayoutTXT(std::string_view versao) {
  std::vector<std::string> layout;
  // Must stay alive through the loop, since linha is a view into its buffer. The list itself holds
  // strings of its own and doesn't depend on it after the return.
  const std::string texto = ObterLayoutTXT(versao);
  std::size_t ini = 0;
  while (ini < texto.size()) {
    std::size_t fim = texto.find('\n', ini);
    // The last record has no line break after it; without this step its end would be npos.
    if (fim == std::string::npos) fim = texto.size();
    std::string_view linha(texto.data() + ini, fim - ini);
    // Lines are cut at the line feed, so the carriage return of the CR LF pair is still attached
    // and would otherwise end up inside the last field.
    if (!linha.empty() && linha.back() == '\r') linha.remove_suffix(1);
    if (!linha.empty()) AdicionarLinhaLayout(layout, linha);
    ini = fim + 1;
  }
  return layout;
}

}  // namespace nfe
