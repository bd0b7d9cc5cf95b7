#pragma once
// The number voiding request (inutNFe): a range of note numbers of a series that will never be
// used. The writer computes the identifier the signature refers to.
#include <string>

#include "norvane/nfe_model/TGerador.h"
#include "norvane/nfe_model/dfeConversao.h"
#include "norvane/nfe_services/dfeRetInutNFe.h"

namespace nfe {

class TinutNFe {
 public:
  TGerador Gerador;
  TRetInutNFe RetInutNFe;
  TdfeTipoAmbiente tpAmb = taProducao;
  int cUF = 0;
  int ano = 0;
  std::string CNPJ;
  int mod = 0;
  int serie = 0;
  int nNFIni = 0;
  int nNFFin = 0;
  std::string xJust;
  std::string ID;
  std::string Versao;

  // "ID" + cUF(2) + year(2) + CNPJ digits + model(2) + series(3) + first(9) + last(9).
  static std::string IdDaInutilizacao(int cUF, int ano, const std::string& CNPJ, int mod, int serie, int nNFIni,
                                      int nNFFin);
  // Computes ID and writes the request; true when no alert was recorded.
  bool MontarXml();
};

}  // namespace nfe
