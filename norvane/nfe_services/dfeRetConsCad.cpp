/*
 * Turns a taxpayer register answer into typed fields. The version comes from the document, the
 * infCons group supplies the data of the query itself, and each infCad group becomes one item of
 * the list. Tax numbers pass through completar on the way, so both levels hold them at the same
 * width. A std::exception ends the read with false, and what was assigned before it stays.
 */
#include "norvane/nfe_services/dfeRetConsCad.h"

#include "norvane/nfe_model/NfxUtil.h"
#include "norvane/nfe_model/TextoNFe.h"
#include "norvane/nfe_model/dfeAuxiliar.h"
#include "norvane/nfe_services/dfeMensagem.h"

namespace nfe {
namespace {

// Trimmed and, when not empty, left-filled with zeros to the width.
std::string completar(const std::string& texto, std::size_t largura) {
  std::string t(Aparar(texto));
  // Text "123" with largura 5 becomes "00123". The size test also guards the unsigned subtraction,
  // which would wrap for a longer text; such a text is returned uncut.
  if (!t.empty() && t.size() < largura) t.insert(0, largura - t.size(), '0');
  return t;
}

}  // namespace

bool TRetConsCad::InterpretarXml() {
  try {
    // Read ahead of the infCons test, so it is assigned even when that group is missing and the
    // method returns false.
    versao = VersaoDoDocumento(Leitor);
    if (Leitor.RecortarGrupo(1, "infCons").empty()) return false;
    CNPJ = completar(LerTexto(Leitor, "CNPJ"), 14);
    CPF = completar(LerTexto(Leitor, "CPF"), 11);
    verAplic = LerTexto(Leitor, "verAplic");
    cStat = LerInteiro(Leitor, "cStat");
    xMotivo = LerTexto(Leitor, "xMotivo");
    UF = LerTexto(Leitor, "UF");
    IE = LerTexto(Leitor, "IE");
    dhCons = LerDataHora(Leitor, "dhCons");
    cUF = LerInteiro(Leitor, "cUF");
    const int antes = infCad.Count();
    for (int i = 1;; ++i) {
      if (Leitor.RecortarGrupo(2, "infCad", "", i).empty()) break;
      TInfCadCollectionItem& c = infCad.Add();
      c.CNPJ = completar(LerTexto(Leitor, "CNPJ"), 14);
      c.CPF = completar(LerTexto(Leitor, "CPF"), 11);
      c.IE = LerTexto(Leitor, "IE");
      c.UF = LerTexto(Leitor, "UF");
      c.cSit = LerInteiro(Leitor, "cSit");
      c.indCredNFe = LerInteiro(Leitor, "indCredNFe");
      c.indCredCTe = LerInteiro(Leitor, "indCredCTe");
      c.xNome = LerTexto(Leitor, "xNome");
      c.xFant = LerTexto(Leitor, "xFant");
      c.xRegApur = LerTexto(Leitor, "xRegApur");
      c.CNAE = LerInteiro(Leitor, "CNAE");
      c.dIniAtiv = LerData(Leitor, "dIniAtiv");
      c.dUltSit = LerData(Leitor, "dUltSit");
      c.dBaixa = LerData(Leitor, "dBaixa");
      c.IEUnica = LerTexto(Leitor, "IEUnica");
      c.IEAtual = LerTexto(Leitor, "IEAtual");
      c.xLgr = LerTexto(Leitor, "xLgr");
      c.nro = LerTexto(Leitor, "nro");
      c.xCpl = LerTexto(Leitor, "xCpl");
      c.xBairro = LerTexto(Leitor, "xBairro");
      c.cMun = LerInteiro(Leitor, "cMun");
      c.xMun = LerTexto(Leitor, "xMun");
      c.CEP = LerInteiro(Leitor, "CEP");
    }
    if (infCad.Count() == antes) infCad.Add();
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

}  // namespace nfe
