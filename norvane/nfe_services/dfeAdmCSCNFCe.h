#pragma once
// The consumer-note security-code request (admCscNFCe): consult, ask for a new code or revoke one.
// The code itself is a credential: it lives in memory only.
#include <string>

#include "norvane/nfe_model/TGerador.h"
#include "norvane/nfe_model/dfeConversao.h"
#include "norvane/nfe_services/Segredo.h"

namespace nfe {

class TAdmCSCNFCe {
 public:
  TGerador Gerador;
  TdfeTipoAmbiente tpAmb = taProducao;
  TdfeIndOperacao indOp = ioConsultaCSC;
  std::string raizCNPJ;
  int idCsc = 0;
  TSegredo codigoCsc;
  std::string Versao;

  // The code group (dadosCsc) is written only for the revoke operation.
  bool MontarXml();
};

}  // namespace nfe
