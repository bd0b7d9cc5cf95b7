/*
 * Writes the distribution request with exactly one of two query groups: consNSU for a single
 * document, or distNSU to continue from a known position.
 */
#include "norvane/nfe_services/dfeDistDFeInt.h"

#include <charconv>

#include "norvane/nfe_model/TextoNFe.h"
#include "norvane/nfe_model/dfeAuxiliar.h"
#include "norvane/nfe_services/dfeMensagem.h"

namespace nfe {
namespace {

// The NSU as an integer (0 when it is not a number), zero-padded to 15 digits.
std::string nsu15(const std::string& texto) {
  const std::string_view t = Aparar(texto);
  long long v = 0;
  const auto [p, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
  // from_chars stops at the first non-digit, so the pointer test is what rejects "12a"; "123"
  // becomes 000000000000123.
  if (ec != std::errc() || p != t.data() + t.size() || v < 0) v = 0;
  return InteiroComZeros(v, 15);
}

}  // namespace

bool TDistDFeInt::MontarXml() {
  Gerador.AbrirFecharGrupo(RaizDaMensagem("distDFeInt", Versao));
  EscreverTpAmb(Gerador, "A03", tpAmb);
  Gerador.EscreverCampo(tcInteiro, "A04", "cUFAutor", 2, 2, 1, cUFAutor, "***");
  Gerador.EscreverCNPJouCPF("A05", "A06", CNPJouCPF);
  // A filled NSU takes precedence and ultNSU is then ignored. With both empty, distNSU is sent
  // with fifteen zeros.
  if (!NSU.empty()) {
    Gerador.AbrirFecharGrupo("consNSU");
    Gerador.EscreverCampo(tcTexto, "A10", "NSU", 1, 15, 1, nsu15(NSU), "NSU específico");
    Gerador.AbrirFecharGrupo("/consNSU");
  } else {
    Gerador.AbrirFecharGrupo("distNSU");
    Gerador.EscreverCampo(tcTexto, "A08", "ultNSU", 1, 15, 1, nsu15(ultNSU), "Último NSU recebido pela Empresa");
    Gerador.AbrirFecharGrupo("/distNSU");
  }
  Gerador.AbrirFecharGrupo("/distDFeInt");
  return SemAlertas(Gerador);
}

}  // namespace nfe
