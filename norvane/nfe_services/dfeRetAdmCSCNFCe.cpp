/*
 * Fills the object from the security-code answer: the root's own fields first, then one item per
 * dadosCsc group until an index yields nothing.
 */
#include "norvane/nfe_services/dfeRetAdmCSCNFCe.h"

#include "norvane/nfe_services/dfeMensagem.h"

namespace nfe {

bool TRetAdmCSCNFCe::InterpretarXml() {
  try {
    if (Leitor.RecortarGrupo(1, "retAdmCscNFCe").empty()) return false;
    bool ok = false;
    versao = Leitor.LerAtributo("versao");
    tpAmb = LerTpAmb(Leitor);
    indOp = CodigoParaIndOperacao(ok, LerTexto(Leitor, "indOp"));
    cStat = LerInteiro(Leitor, "cStat");
    xMotivo = LerTexto(Leitor, "xMotivo");
    const int antes = dadosCsc.Count();
    for (int i = 1;; ++i) {
      if (Leitor.RecortarGrupo(2, "dadosCsc", "", i).empty()) break;
      TRetdadosCscCollectionItem& d = dadosCsc.Add();
      d.idCsc = LerInteiro(Leitor, "idCsc");
      d.codigoCsc.Definir(LerTexto(Leitor, "codigoCsc"));
    }
    // dadosCsc is not cleared on entry, so the count before the loop shows whether this read added
    // anything.
    if (dadosCsc.Count() == antes) dadosCsc.Add();
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

}  // namespace nfe
