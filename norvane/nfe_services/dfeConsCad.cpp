/*
 * Writes the ConsCad request into Gerador: the fixed service name and the state, then at most one
 * identifier, all inside infCons.
 */
#include "norvane/nfe_services/dfeConsCad.h"

#include "norvane/nfe_services/dfeMensagem.h"

namespace nfe {

bool TConsCad::MontarXml() {
  Gerador.AbrirFecharGrupo(RaizDaMensagem("ConsCad", Versao));
  Gerador.AbrirFecharGrupo("infCons");
  Gerador.EscreverCampo(tcTexto, "GP04", "xServ", 8, 8, 1, "CONS-CAD", "Descrição do serviço");
  Gerador.EscreverCampo(tcTexto, "GP05", "UF", 2, 2, 1, UF, "Sigla da UF");
  // A filled IE hides CNPJ and CPF; with all three empty, infCons closes after UF.
  if (!IE.empty()) {
    Gerador.EscreverCampo(tcTexto, "GP06", "IE", 2, 14, 1, IE, "Inscrição Estadual");
  } else if (!CNPJ.empty()) {
    Gerador.EscreverCNPJouCPF("GP07", "GP08", CNPJ);
  } else if (!CPF.empty()) {
    Gerador.EscreverCNPJouCPF("GP07", "GP08", CPF);
  }
  Gerador.AbrirFecharGrupo("/infCons");
  Gerador.AbrirFecharGrupo("/ConsCad");
  return SemAlertas(Gerador);
}

}  // namespace nfe
