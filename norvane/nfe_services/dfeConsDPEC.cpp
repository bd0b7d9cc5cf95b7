#include "norvane/nfe_services/dfeConsDPEC.h"

#include "norvane/nfe_model/TextoNFe.h"
#include "norvane/nfe_model/dfeAuxiliar.h"
#include "norvane/nfe_services/dfeMensagem.h"

namespace nfe {

// Builds the consDPEC query in Gerador, starting with the XML declaration, and returns SemAlertas
// over it.
bool TConsDPEC::MontarXml() {
  // The declaration has no closing tag, so no matching call follows at the end.
  Gerador.AbrirFecharGrupo("?xml version=\"1.0\" encoding=\"UTF-8\"?", "", false);
  Gerador.AbrirFecharGrupo(RaizDaMensagem("consDPEC", Versao, true));
  EscreverTpAmb(Gerador, "BP03", tpAmb);
  Gerador.EscreverCampo(tcTexto, "BP04", "verAplic", 1, 20, 1, verAplic, "Versão do aplicativo");
  // A text of blanks counts as not filled, but a filled one is written as it stands, untrimmed.
  // With neither filled, both elements are left out.
  const bool chave = !Aparar(chNFe).empty();
  const bool registro = !Aparar(nRegDPEC).empty();
  if (chave) Gerador.EscreverCampo(tcEspecial, "BP05", "chNFe", 44, 44, 1, chNFe, "Chave da NFe");
  if (registro)
    Gerador.EscreverCampo(tcEspecial, "BP06", "nRegDPEC", 15, 15, 1, nRegDPEC, "Número de registro do DPEC");
  if (chave && registro)
    Gerador.AnotarAlerta("BP05/BP06", "chNFe/nRegDPEC", "Chave da NFe/Número de registro do DPEC",
                         "Somente um campo deve ser preenchido");
  Gerador.AbrirFecharGrupo("/consDPEC");
  return SemAlertas(Gerador);
}

}  // namespace nfe
