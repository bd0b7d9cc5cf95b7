#pragma once
// The address of each NF-e web service: which authority answers a request of a given kind for a
// state, environment, emission form, document model and layout version, and at which path. The
// paths are fixed by the authorities' service lists and live here; the host names are
// configuration data in a file the shop can update ("EnderecosNFe.ini"), one section per
// authority.
//
// The hosts file: a section per authority ([AN] national services, [SCAN], [SVC-AN], [SVRS] the
// shared authority of Table A and of SVC-RS, [SVAN] the shared authority of Table B, and [AM],
// [BA], [CE], [ES], [GO], [MG], [MS], [MT], [PE], [PR], [RS], [SP]). A host is looked up with the
// most specific key first:
//   NFCe.<service>.<environment>   NFCe.<environment>      (consumer notes only)
//   <service>.<environment>        Layout2.<environment> or Layout3.<environment>
//   <environment>
// where <environment> is "Producao" or "Homologacao" and <service> the kind's name without "sv"
// ("ConsultaCadastro", "DistribuicaoDFe", ...).
#include <string>

#include "norvane/nfe_model/dfeConversao.h"

namespace nfe::NotaUtil {

// The error of an address that does not exist.
inline constexpr const char* kUrlNaoDisponivel = "URL não disponível para o estado solicitado.";

// The hosts file in use: the one given to DefinirArquivoEnderecos, else "EnderecosNFe.ini" in the
// program folder.
std::string ArquivoEnderecos();
// Uses another hosts file (empty: back to the program folder's). The file is read again whenever
// it changes on disk.
void DefinirArquivoEnderecos(const std::string& caminho);

// The path of the service (no host), or empty when the tables give none; `autoridade` receives the
// section of the hosts file that serves it.
std::string CaminhoDoServico(int ufCodigo, int ambienteCodigo, int formaEmissaoCodigo, TServicoNFe servico,
                             TdfeModeloDF modelo, TdfeVersaoDF versao, std::string& autoridade);

// "https://" + host + path of the service. Raises ENfxNFeException kUrlNaoDisponivel when the
// tables give no path or the hosts file names no host for it.
std::string EnderecoDoServico(int ufCodigo, int ambienteCodigo, int formaEmissaoCodigo, TServicoNFe servico,
                              TdfeModeloDF modelo, TdfeVersaoDF versao);

// The name of a service kind in the hosts file ("StatusServico" for svStatusServico).
std::string NomeDoServico(TServicoNFe servico);

}  // namespace nfe::NotaUtil
