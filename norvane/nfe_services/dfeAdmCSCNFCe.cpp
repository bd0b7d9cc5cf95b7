/*
 * Writes the admCscNFCe request into Gerador piece by piece, root first and closing tag last, so
 * the order of the calls is the order of the elements; the result is SemAlertas over that same
 * Gerador.
 */
#include "norvane/nfe_services/dfeAdmCSCNFCe.h"

#include "norvane/nfe_model/dfeAuxiliar.h"
#include "norvane/nfe_services/dfeMensagem.h"

namespace nfe {

bool TAdmCSCNFCe::MontarXml() {
  Gerador.AbrirFecharGrupo(RaizDaMensagem("admCscNFCe", Versao));
  EscreverTpAmb(Gerador, "AP03", tpAmb);
  Gerador.EscreverCampo(tcTexto, "AP04", "indOp", 1, 1, 1, IndOperacaoParaCodigo(indOp), "Indicador de Operação");
  Gerador.EscreverCampo(tcTexto, "AP05", "raizCNPJ", 8, 8, 1, raizCNPJ, "Raiz do CNPJ");
  if (indOp == ioRevogaCSC) {
    Gerador.AbrirFecharGrupo("dadosCsc");
    Gerador.EscreverCampo(tcTexto, "AP07", "idCsc", 6, 6, 1, InteiroComZeros(idCsc, 6), "Identificador do CSC");
    // The code leaves its TSegredo only here; from then on the text held by Gerador contains it.
    Gerador.EscreverCampo(tcTexto, "AP08", "codigoCsc", 16, 16, 1, codigoCsc.Usar(), "Código do CSC");
    Gerador.AbrirFecharGrupo("/dadosCsc");
  }
  Gerador.AbrirFecharGrupo("/admCscNFCe");
  return SemAlertas(Gerador);
}

}  // namespace nfe
