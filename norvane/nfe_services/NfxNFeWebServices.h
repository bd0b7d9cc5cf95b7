#pragma once
// The holder of every web service of the NF-e component, one object per service for the life of
// the component, and the two sequences the component runs through it: the batch send with its
// result query, and the number voiding.
#include <string>

#include "norvane/nfe_services/NfxNFeConsultas.h"
#include "norvane/nfe_services/NfxNFeDPEC.h"
#include "norvane/nfe_services/NfxNFeEnvEvento.h"
#include "norvane/nfe_services/NfxNFeOutrosServicos.h"
#include "norvane/nfe_services/NfxNFeRecepcao.h"

namespace nfe {

class TWebServices {
 public:
  explicit TWebServices(TComponenteNFe& componente);
  TWebServices(const TWebServices&) = delete;
  TWebServices& operator=(const TWebServices&) = delete;

  TNFeStatusServico StatusServico;
  TNFeRecepcao Recepcao;
  TNFeRetRecepcao RetRecepcao;
  TNFeRecibo Recibo;
  TNFeConsulta Consulta;
  TNFeInutilizacao Inutilizacao;
  TNFeConsultaCadastro ConsultaCadastro;
  TNFeEnvDPEC EnvDPEC;
  TNFeConsultaDPEC ConsultaDPEC;
  TNFeEnvEvento EnvEvento;
  TNFeConsNFeDest ConsNFeDest;
  TNFeDownloadNFe DownloadNFe;
  TAdministrarCSCNFCe AdministrarCSCNFCe;
  TDistribuicaoDFe DistribuicaoDFe;
  TNFeEnvioWebService EnvioWebService;

  // Sends the component's notes as one batch and, unless synchronous, queries its result. True
  // when at least one note was authorised. A refusal raises ENfxNFeException with the reason. A
  // send or query whose outcome is unknown is followed by the situation query of every note by its
  // key, which takes the protocol of a note that was authorised; a note still unsettled stays
  // pending and the call raises ENfxNFeSemResposta. A note refused as a duplicate takes, through
  // the situation query, the protocol the authority already holds.
  bool Envia(const std::string& lote, bool sincrono);

  // Voids a range of numbers; raises on every failure (an invalid CNPJ, an empty or short
  // justification, any answer but 102).
  void InutilizarNumeracao(const std::string& CNPJ, const std::string& justificativa, int ano, int modelo, int serie,
                           int numeroInicial, int numeroFinal);

 private:
  TComponenteNFe& componente_;
  bool recuperarPorConsulta(const std::string& erro);
  void resolverDuplicidades();
  // Ends a send in which no note was authorised: ENfxNFeSemResposta with the unconfirmed notes
  // when a note is still pending (its outcome is unknown and it must be queried again),
  // ENfxNFeException with `texto` otherwise.
  [[noreturn]] void falharEnvio(TWebServicesBase& servico, const std::string& texto);
};

}  // namespace nfe
