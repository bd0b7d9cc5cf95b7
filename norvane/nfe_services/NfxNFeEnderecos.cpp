/*
 * Builds the https address of a web service from two sources: the path comes from the constant
 * tables and the host from an ini file. CaminhoDoServico chooses the table by emission form, state
 * code, model and layout, and hands back the ini section that goes with it. EnderecoDoServico
 * passes that section to host and joins the two parts; a missing path and a missing host raise the
 * same exception. The ini file is cached across calls and reloaded when its path, time or size
 * changes.
 */
#include "norvane/nfe_services/NfxNFeEnderecos.h"

#include <filesystem>
#include <memory>
#include <span>

#include "norvane/nfe_model/NfxDFeUtil.h"
#include "norvane/nfe_services/ENfxNFeException.h"
#include "platform/sys/IniFile.h"

namespace nfe::NotaUtil {
namespace {

// One entry of a table: the service and its path in homologation and in production (nullptr: the
// same path in both). An empty path is an entry that offers nothing.
struct Entrada {
  TServicoNFe servico;
  const char* homologacao;
  const char* producao = nullptr;
};

using Tabela = std::span<const Entrada>;

// ---- contingency environments ------------------------------------------------------------------

constexpr Entrada kSCAN[] = {
    {svRecepcao, "/SCAN/NfeRecepcao2/NfeRecepcao2.asmx", "/NfeRecepcao2/NfeRecepcao2.asmx"},
    {svRetRecepcao, "/SCAN/NfeRetRecepcao2/NfeRetRecepcao2.asmx", "/NfeRetRecepcao2/NfeRetRecepcao2.asmx"},
    {svCancelamento, "/SCAN/NfeCancelamento2/NfeCancelamento2.asmx", "/NfeCancelamento2/NfeCancelamento2.asmx"},
    {svInutilizacao, "/SCAN/NfeInutilizacao2/NfeInutilizacao2.asmx", "/NfeInutilizacao2/NfeInutilizacao2.asmx"},
    {svConsulta, "/SCAN/NfeConsulta2/NfeConsulta2.asmx", "/NfeConsulta2/NfeConsulta2.asmx"},
    {svStatusServico, "/SCAN/NfeStatusServico2/NfeStatusServico2.asmx", "/NFeStatusServico2/NFeStatusServico2.asmx"},
    {svEvento, "/SCAN/RecepcaoEvento/RecepcaoEvento.asmx", "/RecepcaoEvento/RecepcaoEvento.asmx"},
    {svAutorizacao, "/SCAN/NfeAutorizacao/NfeAutorizacao.asmx", "/NfeAutorizacao/NfeAutorizacao.asmx"},
    {svRetAutorizacao, "/SCAN/NfeRetAutorizacao/NfeRetAutorizacao.asmx", "/NfeRetAutorizacao/NfeRetAutorizacao.asmx"},
};

// The empty svCancelamento entry is still found by procurar, so the section becomes SVC-AN while
// the path stays empty and EnderecoDoServico throws. Emission form 6 looks in no other table, so a
// service not listed here has no address either.
constexpr Entrada kSVCAN[] = {
    {svRecepcao, "/NfeRecepcao2/NfeRecepcao2.asmx"},
    {svRetRecepcao, "/NfeRetRecepcao2/NfeRetRecepcao2.asmx"},
    {svCancelamento, ""},
    {svInutilizacao, "/NfeInutilizacao2/NfeInutilizacao2.asmx"},
    {svConsulta, "/NfeConsulta2/NfeConsulta2.asmx"},
    {svStatusServico, "/NfeStatusServico2/NfeStatusServico2.asmx"},
    {svEvento, "/RecepcaoEvento/RecepcaoEvento.asmx"},
    {svAutorizacao, "/NfeAutorizacao/NfeAutorizacao.asmx"},
    {svRetAutorizacao, "/NfeRetAutorizacao/NfeRetAutorizacao.asmx"},
};

// This table is paired with the section SVRS, as are kA55 and kA65. A host changed in that section
// therefore affects both the contingency and the normal operation of the states served there.
constexpr Entrada kSVCRS[] = {
    {svRecepcao, "/ws/Nferecepcao/NFeRecepcao2.asmx"},
    {svRetRecepcao, "/ws/NfeRetRecepcao/NfeRetRecepcao2.asmx"},
    {svCancelamento, ""},
    {svInutilizacao, ""},
    {svConsulta, "/ws/NfeConsulta/NfeConsulta2.asmx"},
    {svStatusServico, "/ws/NfeStatusServico/NfeStatusServico2.asmx"},
    {svEvento, "/ws/recepcaoevento/recepcaoevento.asmx"},
    {svAutorizacao, "/ws/NfeAutorizacao/NFeAutorizacao.asmx"},
    {svRetAutorizacao, "/ws/NfeRetAutorizacao/NFeRetAutorizacao.asmx"},
};

// ---- national services (every state, normal operation) -----------------------------------------

constexpr Entrada kNacional[] = {
    {svEnvioDPEC, "/SCERecepcaoRFB/SCERecepcaoRFB.asmx"},
    {svConsultaDPEC, "/SCEConsultaRFB/SCEConsultaRFB.asmx"},
    {svEventoAN, "/RecepcaoEvento/RecepcaoEvento.asmx"},
    {svConsultaNFeDest, "/NFeConsultaDest/NFeConsultaDest.asmx"},
    {svDownloadNFe, "/NfeDownloadNF/NfeDownloadNF.asmx"},
    {svDistribuicaoDFe, "/NFeDistribuicaoDFe/NFeDistribuicaoDFe.asmx"},
};

// ---- the states' tables ------------------------------------------------------------------------

constexpr Entrada kA55[] = {
    {svRecepcao, "/ws/Nferecepcao/NFeRecepcao2.asmx"},
    {svRetRecepcao, "/ws/NfeRetRecepcao/NfeRetRecepcao2.asmx"},
    {svCancelamento, "/ws/NfeCancelamento/NfeCancelamento2.asmx"},
    {svInutilizacao, "/ws/nfeinutilizacao/nfeinutilizacao2.asmx"},
    {svConsulta, "/ws/NfeConsulta/NfeConsulta2.asmx"},
    {svStatusServico, "/ws/NfeStatusServico/NfeStatusServico2.asmx"},
    {svConsultaCadastro, "/projetonfehomolog/set_nfe/servicos/CadConsultaCadastroWS.asmx",
     "/ws/CadConsultaCadastro/CadConsultaCadastro2.asmx"},
    {svEvento, "/ws/recepcaoevento/recepcaoevento.asmx"},
    {svAutorizacao, "/ws/NfeAutorizacao/NFeAutorizacao.asmx"},
    {svRetAutorizacao, "/ws/NfeRetAutorizacao/NFeRetAutorizacao.asmx", "/ws/NfeRetAutorizacao/NfeRetAutorizacao.asmx"},
};

// svRecepcao and svAutorizacao share one path here, as do their two return services, so a consumer
// note reaches the authorization service under either kind. Cancellation and the register query
// are not listed and so have no path for this model.
constexpr Entrada kA65[] = {
    {svRecepcao, "/ws/NfeAutorizacao/NFeAutorizacao.asmx"},
    {svRetRecepcao, "/ws/NfeRetAutorizacao/NFeRetAutorizacao.asmx"},
    {svInutilizacao, "/ws/nfeinutilizacao/nfeinutilizacao2.asmx"},
    {svConsulta, "/ws/NfeConsulta/NfeConsulta2.asmx"},
    {svStatusServico, "/ws/NfeStatusServico/NfeStatusServico2.asmx"},
    {svEvento, "/ws/recepcaoevento/recepcaoevento.asmx"},
    {svAutorizacao, "/ws/NfeAutorizacao/NFeAutorizacao.asmx"},
    {svRetAutorizacao, "/ws/NfeRetAutorizacao/NFeRetAutorizacao.asmx"},
    {svAdministrarCSC, ""},
};

// The two environments spell several paths with different capitals, such as
// "/NfeConsulta2/NfeConsulta2.asmx" and "/nfeconsulta2/nfeconsulta2.asmx". Keep both spellings,
// since a server may tell them apart.
constexpr Entrada kB55[] = {
    {svRecepcao, "/NfeRecepcao2/NfeRecepcao2.asmx"},
    {svRetRecepcao, "/NfeRetRecepcao2/NfeRetRecepcao2.asmx", "/NFeRetRecepcao2/NFeRetRecepcao2.asmx"},
    {svCancelamento, "/NfeCancelamento2/NfeCancelamento2.asmx", "/NFeCancelamento2/NFeCancelamento2.asmx"},
    {svInutilizacao, "/NfeInutilizacao2/NfeInutilizacao2.asmx", "/NFeInutilizacao2/NFeInutilizacao2.asmx"},
    {svConsulta, "/NfeConsulta2/NfeConsulta2.asmx", "/nfeconsulta2/nfeconsulta2.asmx"},
    {svStatusServico, "/NfeStatusServico2/NfeStatusServico2.asmx", "/NFeStatusServico2/NFeStatusServico2.asmx"},
    {svEvento, "/RecepcaoEvento/RecepcaoEvento.asmx"},
    {svAutorizacao, "/NfeAutorizacao/NfeAutorizacao.asmx"},
    {svRetAutorizacao, "/NfeRetAutorizacao/NfeRetAutorizacao.asmx", "/NFeRetAutorizacao/NFeRetAutorizacao.asmx"},
};

// With the same path in both environments, what separates a test call from a real one is the host,
// which the ini file keeps under different keys for each environment.
constexpr Entrada kAM55[] = {
    {svRecepcao, "/services2/services/NfeRecepcao2"},
    {svRetRecepcao, "/services2/services/NfeRetRecepcao2"},
    {svCancelamento, "/services2/services/NfeCancelamento2"},
    {svInutilizacao, "/services2/services/NfeInutilizacao2"},
    {svConsulta, "/services2/services/NfeConsulta2"},
    {svStatusServico, "/services2/services/NfeStatusServico2"},
    {svConsultaCadastro, "/services2/services/cadconsultacadastro2"},
    {svEvento, "/services2/services/RecepcaoEvento"},
    {svAutorizacao, "/services2/services/NfeAutorizacao"},
    {svRetAutorizacao, "/services2/services/NfeRetAutorizacao"},
};

// Here the environment shows in the path: "nfce-services-nac" for homologation and "nfce-services"
// for production. The authorization kinds point to the NfeRecepcao2 and NfeRetRecepcao2 services,
// the reverse of kA65, where the reception kinds point to the authorization services.
constexpr Entrada kAM65[] = {
    {svRecepcao, "/nfce-services-nac/services/NfeRecepcao2", "/nfce-services/services/NfeRecepcao2"},
    {svRetRecepcao, "/nfce-services-nac/services/NfeRetRecepcao2", "/nfce-services/services/NfeRetRecepcao2"},
    {svInutilizacao, "/nfce-services-nac/services/NfeInutilizacao2", "/nfce-services/services/NfeInutilizacao2"},
    {svConsulta, "/nfce-services-nac/services/NfeConsulta2", "/nfce-services/services/NfeConsulta2"},
    {svStatusServico, "/nfce-services-nac/services/NfeStatusServico2", "/nfce-services/services/NfeStatusServico2"},
    {svEvento, "/nfce-services-nac/services/RecepcaoEvento", "/nfce-services/services/RecepcaoEvento"},
    {svAutorizacao, "/nfce-services-nac/services/NfeRecepcao2", "/nfce-services/services/NfeRecepcao2"},
    {svRetAutorizacao, "/nfce-services-nac/services/NfeRetRecepcao2", "/nfce-services/services/NfeRetRecepcao2"},
    {svAdministrarCSC, "/nfce-services/services/CscNFCe"},
};

// Chosen for model 55 under ve200. It has no authorization entries, so svAutorizacao yields an
// empty path in this layout and sending goes through svRecepcao.
constexpr Entrada kBA55v2[] = {
    {svRecepcao, "/webservices/nfenw/NfeRecepcao2.asmx"},
    {svRetRecepcao, "/webservices/nfenw/NfeRetRecepcao2.asmx"},
    {svCancelamento, "/webservices/nfenw/NfeCancelamento2.asmx"},
    {svInutilizacao, "/webservices/nfenw/NfeInutilizacao2.asmx"},
    {svConsulta, "/webservices/nfenw/NfeConsulta2.asmx"},
    {svStatusServico, "/webservices/nfenw/NfeStatusServico2.asmx"},
    {svConsultaCadastro, "/webservices/nfenw/CadConsultaCadastro2.asmx"},
    {svEvento, "/webservices/sre/RecepcaoEvento.asmx"},
};

// Chosen for model 55 under any layout other than ve200. Sending goes through svAutorizacao, and
// svRecepcao has no entry. The register query keeps the path it has in kBA55v2, so a change to it
// belongs in both tables.
constexpr Entrada kBA55v3[] = {
    {svInutilizacao, "/webservices/NfeInutilizacao/NfeInutilizacao.asmx"},
    {svConsulta, "/webservices/NfeConsulta/NfeConsulta.asmx"},
    {svStatusServico, "/webservices/NfeStatusServico/NfeStatusServico.asmx"},
    {svConsultaCadastro, "/webservices/nfenw/CadConsultaCadastro2.asmx"},
    {svEvento, "/webservices/sre/recepcaoevento.asmx"},
    {svAutorizacao, "/webservices/NfeAutorizacao/NfeAutorizacao.asmx"},
    {svRetAutorizacao, "/webservices/NfeRetAutorizacao/NfeRetAutorizacao.asmx"},
};

constexpr Entrada kCE55[] = {
    {svRecepcao, "/nfe2/services/NfeRecepcao2"},
    {svRetRecepcao, "/nfe2/services/NfeRetRecepcao2"},
    {svCancelamento, "/nfe2/services/NfeCancelamento2"},
    {svInutilizacao, "/nfe2/services/NfeInutilizacao2"},
    {svConsulta, "/nfe2/services/NfeConsulta2"},
    {svStatusServico, "/nfe2/services/NfeStatusServico2"},
    {svConsultaCadastro, "/nfe2/services/CadConsultaCadastro2"},
    {svEvento, "/nfe2/services/RecepcaoEvento"},
    {svAutorizacao, "/nfe2/services/NfeAutorizacao"},
    {svRetAutorizacao, "/nfe2/services/NfeRetAutorizacao"},
};

// The consumer-note part of the tables whose entries all stand empty.
constexpr Entrada kVazia65[] = {
    {svInutilizacao, ""}, {svConsulta, ""},       {svStatusServico, ""},  {svEvento, ""},
    {svAutorizacao, ""},  {svRetAutorizacao, ""}, {svAdministrarCSC, ""},
};

// The "?wsdl" ending is part of the stored path and goes unchanged to the end of the final
// address.
constexpr Entrada kGO55[] = {
    {svRecepcao, "/nfe/services/v2/NfeRecepcao2?wsdl"},
    {svRetRecepcao, "/nfe/services/v2/NfeRetRecepcao2?wsdl"},
    {svCancelamento, "/nfe/services/v2/NfeCancelamento2?wsdl"},
    {svInutilizacao, "/nfe/services/v2/NfeInutilizacao2?wsdl"},
    {svConsulta, "/nfe/services/v2/NfeConsulta2?wsdl"},
    {svStatusServico, "/nfe/services/v2/NfeStatusServico2?wsdl"},
    {svConsultaCadastro, "/nfe/services/v2/CadConsultaCadastro2?wsdl"},
    {svEvento, "/nfe/services/v2/RecepcaoEvento?wsdl"},
    {svAutorizacao, "/nfe/services/v2/NfeAutorizacao?wsdl"},
    {svRetAutorizacao, "/nfe/services/v2/NfeRetAutorizacao?wsdl"},
};

constexpr Entrada kMT55[] = {
    {svRecepcao, "/nfews/v2/services/NfeRecepcao2"},
    {svRetRecepcao, "/nfews/v2/services/NfeRetRecepcao2"},
    {svCancelamento, "/nfews/v2/services/NfeCancelamento2"},
    {svInutilizacao, "/nfews/v2/services/NfeInutilizacao2"},
    {svConsulta, "/nfews/v2/services/NfeConsulta2"},
    {svStatusServico, "/nfews/v2/services/NfeStatusServico2"},
    {svConsultaCadastro, "/nfews/v2/services/CadConsultaCadastro2"},
    {svEvento, "/nfews/v2/services/RecepcaoEvento"},
    {svAutorizacao, "/nfews/v2/services/NfeAutorizacao"},
    {svRetAutorizacao, "/nfews/v2/services/NfeRetAutorizacao"},
};

// As in kA65, the reception kinds lead to the authorization services, so both names of a kind must
// be edited together.
constexpr Entrada kMT65[] = {
    {svRecepcao, "/nfcews/services/NfeAutorizacao?wsdl"},
    {svRetRecepcao, "/nfcews/services/NfeRetAutorizacao?wsdl"},
    {svInutilizacao, "/nfcews/services/NfeInutilizacao2?wsdl"},
    {svConsulta, "/nfcews/services/NfeConsulta2?wsdl"},
    {svStatusServico, "/nfcews/services/NfeStatusServico2?wsdl"},
    {svEvento, "/nfcews/services/RecepcaoEvento?wsdl"},
    {svAutorizacao, "/nfcews/services/NfeAutorizacao?wsdl"},
    {svRetAutorizacao, "/nfcews/services/NfeRetAutorizacao?wsdl"},
    {svAdministrarCSC, ""},
};

// The environment is a folder of the path, so each entry needs both paths. An entry with the first
// one alone would send production calls to "/homologacao/...".
constexpr Entrada kMS55[] = {
    {svRecepcao, "/homologacao/services2/NfeRecepcao2", "/producao/services2/NfeRecepcao2"},
    {svRetRecepcao, "/homologacao/services2/NfeRetRecepcao2", "/producao/services2/NfeRetRecepcao2"},
    {svCancelamento, "/homologacao/services2/NfeCancelamento2", "/producao/services2/NfeCancelamento2"},
    {svInutilizacao, "/homologacao/services2/NfeInutilizacao2", "/producao/services2/NfeInutilizacao2"},
    {svConsulta, "/homologacao/services2/NfeConsulta2", "/producao/services2/NfeConsulta2"},
    {svStatusServico, "/homologacao/services2/NfeStatusServico2", "/producao/services2/NfeStatusServico2"},
    {svConsultaCadastro, "/homologacao/services2/CadConsultaCadastro2", "/producao/services2/CadConsultaCadastro2"},
    {svEvento, "/homologacao/services2/RecepcaoEvento", "/producao/services2/RecepcaoEvento"},
    {svAutorizacao, "/homologacao/services2/NfeAutorizacao", "/producao/services2/NfeAutorizacao"},
    {svRetAutorizacao, "/homologacao/services2/NfeRetAutorizacao", "/producao/services2/NfeRetAutorizacao"},
};

// The status service ends in NfeStatus2, unlike the NfeStatusServico2 of the neighbouring tables,
// so its path cannot be derived from the name of the kind.
constexpr Entrada kMG55[] = {
    {svRecepcao, "/nfe2/services/NfeRecepcao2"},
    {svRetRecepcao, "/nfe2/services/NfeRetRecepcao2"},
    {svCancelamento, "/nfe2/services/NfeCancelamento2"},
    {svInutilizacao, "/nfe2/services/NfeInutilizacao2"},
    {svConsulta, "/nfe2/services/NfeConsulta2"},
    {svStatusServico, "/nfe2/services/NfeStatus2"},
    {svConsultaCadastro, "/nfe2/services/cadconsultacadastro2"},
    {svEvento, "/nfe2/services/RecepcaoEvento"},
    {svAutorizacao, "/nfe2/services/NfeAutorizacao"},
    {svRetAutorizacao, "/nfe2/services/NfeRetAutorizacao"},
};

constexpr Entrada kPR55v2[] = {
    {svRecepcao, "/nfe/NFeRecepcao2"},
    {svRetRecepcao, "/nfe/NFeRetRecepcao2"},
    {svCancelamento, "/nfe/NFeCancelamento2"},
    {svInutilizacao, "/nfe/NFeInutilizacao2"},
    {svConsulta, "/nfe/NFeConsulta2"},
    {svStatusServico, "/nfe/NFeStatusServico2"},
    {svConsultaCadastro, "/nfe/CadConsultaCadastro2"},
    {svEvento, "/nfe-evento/NFeRecepcaoEvento"},
};

// The paths end in 3 where kPR55v2 has 2, but the register query stays at CadConsultaCadastro2 and
// the event service has no number. The events also move from "/nfe-evento/" to "/nfe/".
constexpr Entrada kPR55v3[] = {
    {svInutilizacao, "/nfe/NFeInutilizacao3"},
    {svConsulta, "/nfe/NFeConsulta3"},
    {svStatusServico, "/nfe/NFeStatusServico3"},
    {svConsultaCadastro, "/nfe/CadConsultaCadastro2"},
    {svEvento, "/nfe/NFeRecepcaoEvento"},
    {svAutorizacao, "/nfe/NFeAutorizacao3"},
    {svRetAutorizacao, "/nfe/NFeRetAutorizacao3"},
};

// Serves model 65 in every layout, since tabelaDoEstado tests the model before the layout for this
// state.
constexpr Entrada kPR65[] = {
    {svInutilizacao, "/nfce/NFeInutilizacao3"},
    {svConsulta, "/nfce/NFeConsulta3"},
    {svStatusServico, "/nfce/NFeStatusServico3"},
    {svEvento, "/nfce/NFeRecepcaoEvento"},
    {svAutorizacao, "/nfce/NFeAutorizacao3"},
    {svRetAutorizacao, "/nfce/NFeRetAutorizacao3"},
    {svAdministrarCSC, ""},
};

// The last three entries carry "?wsdl" and the others do not, so copy the whole path when changing
// an entry instead of following its neighbour.
constexpr Entrada kPE55[] = {
    {svRecepcao, "/nfe-service/services/NfeRecepcao2"},
    {svRetRecepcao, "/nfe-service/services/NfeRetRecepcao2"},
    {svCancelamento, "/nfe-service/services/NfeCancelamento2"},
    {svInutilizacao, "/nfe-service/services/NfeInutilizacao2"},
    {svConsulta, "/nfe-service/services/NfeConsulta2"},
    {svStatusServico, "/nfe-service/services/NfeStatusServico2"},
    {svConsultaCadastro, "/nfe-service/services/CadConsultaCadastro2"},
    {svEvento, "/nfe-service/services/RecepcaoEvento?wsdl"},
    {svAutorizacao, "/nfe-service/services/NfeAutorizacao?wsdl"},
    {svRetAutorizacao, "/nfe-service/services/NfeRetAutorizacao?wsdl"},
};

// svConsultaNFeDest and svDownloadNFe also stand in kNacional. CaminhoDoServico searches the
// state's table second, so for model 55 in state 43 these entries replace the national path and
// section.
constexpr Entrada kRS55[] = {
    {svRecepcao, "/ws/Nferecepcao/NFeRecepcao2.asmx"},
    {svRetRecepcao, "/ws/NfeRetRecepcao/NfeRetRecepcao2.asmx"},
    {svCancelamento, "/ws/NfeCancelamento/NfeCancelamento2.asmx"},
    {svInutilizacao, "/ws/nfeinutilizacao/nfeinutilizacao2.asmx"},
    {svConsulta, "/ws/NfeConsulta/NfeConsulta2.asmx"},
    {svStatusServico, "/ws/NfeStatusServico/NfeStatusServico2.asmx"},
    {svConsultaCadastro, "/ws/cadconsultacadastro/cadconsultacadastro2.asmx"},
    {svEvento, "/ws/recepcaoevento/recepcaoevento.asmx"},
    {svConsultaNFeDest, "/ws/nfeConsultaDest/nfeConsultaDest.asmx"},
    {svDownloadNFe, "/ws/nfeDownloadNF/nfeDownloadNF.asmx"},
    {svAutorizacao, "/ws/NfeAutorizacao/NFeAutorizacao.asmx"},
    {svRetAutorizacao, "/ws/NfeRetAutorizacao/NfeRetAutorizacao.asmx"},
};

// The paths equal those of kA65, but this table is paired with the section RS instead of SVRS. An
// edit to one table does not reach the other.
constexpr Entrada kRS65[] = {
    {svRecepcao, "/ws/NfeAutorizacao/NFeAutorizacao.asmx"},
    {svRetRecepcao, "/ws/NfeRetAutorizacao/NFeRetAutorizacao.asmx"},
    {svInutilizacao, "/ws/nfeinutilizacao/nfeinutilizacao2.asmx"},
    {svConsulta, "/ws/NfeConsulta/NfeConsulta2.asmx"},
    {svStatusServico, "/ws/NfeStatusServico/NfeStatusServico2.asmx"},
    {svEvento, "/ws/recepcaoevento/recepcaoevento.asmx"},
    {svAutorizacao, "/ws/NfeAutorizacao/NFeAutorizacao.asmx"},
    {svRetAutorizacao, "/ws/NfeRetAutorizacao/NFeRetAutorizacao.asmx"},
    {svAdministrarCSC, ""},
};

// Homologation and production differ mostly in capitals, as in "NfeRecepcao2.asmx" and
// "nferecepcao2.asmx". The event service has a single path for both.
constexpr Entrada kSP55v2[] = {
    {svRecepcao, "/nfeweb/services/NfeRecepcao2.asmx", "/nfeweb/services/nferecepcao2.asmx"},
    {svRetRecepcao, "/nfeweb/services/NfeRetRecepcao2.asmx", "/nfeweb/services/nferetrecepcao2.asmx"},
    {svCancelamento, "/nfeweb/services/NfeCancelamento2.asmx", "/nfeweb/services/nfecancelamento2.asmx"},
    {svInutilizacao, "/nfeweb/services/NfeInutilizacao2.asmx", "/nfeweb/services/nfeinutilizacao2.asmx"},
    {svConsulta, "/nfeweb/services/NfeConsulta2.asmx", "/nfeweb/services/nfeconsulta2.asmx"},
    {svStatusServico, "/nfeweb/services/NfeStatusServico2.asmx", "/nfeweb/services/nfestatusservico2.asmx"},
    {svConsultaCadastro, "/nfeWEB/services/cadconsultacadastro2.asmx", "/nfeweb/services/cadconsultacadastro2.asmx"},
    {svEvento, "/eventosWEB/services/RecepcaoEvento.asmx"},
};

constexpr Entrada kSP55v3[] = {
    {svInutilizacao, "/ws/nfeinutilizacao2.asmx"},
    {svConsulta, "/ws/nfeconsulta2.asmx"},
    {svStatusServico, "/ws/nfestatusservico2.asmx"},
    {svConsultaCadastro, "/ws/cadconsultacadastro2.asmx"},
    {svEvento, "/ws/recepcaoevento.asmx"},
    {svAutorizacao, "/ws/nfeautorizacao.asmx"},
    {svRetAutorizacao, "/ws/nferetautorizacao.asmx"},
};

// The paths repeat those of kSP55v3 without the register query, and they serve both layouts. A
// path changed in one table probably needs the same look in the other.
constexpr Entrada kSP65[] = {
    {svInutilizacao, "/ws/nfeinutilizacao2.asmx"},
    {svConsulta, "/ws/nfeconsulta2.asmx"},
    {svStatusServico, "/ws/nfestatusservico2.asmx"},
    {svEvento, "/ws/recepcaoevento.asmx"},
    {svAutorizacao, "/ws/nfeautorizacao.asmx"},
    {svRetAutorizacao, "/ws/nferetautorizacao.asmx"},
    {svAdministrarCSC, ""},
};

// CaminhoDoServico searches this table directly; tabelaDoEstado never returns it.
constexpr Entrada kES55Cadastro[] = {
    {svConsultaCadastro, "/ConsultaCadastroService/CadConsultaCadastro2.asmx"},
};

// The table of a state for a model and layout, with the section of its hosts.
struct TabelaDoEstado {
  Tabela tabela;
  // Stays empty together with an empty table when the state code is unknown.
  const char* autoridade = "";
};

// uf is the numeric IBGE code of the state. Code 29 with model 55 and ve200 gives kBA55v2 and the
// section BA, while the same code with moNFCe gives kA65 and SVRS. Layouts other than ve200 all
// take the v3 tables where a state has two.
TabelaDoEstado tabelaDoEstado(int uf, TdfeModeloDF modelo, TdfeVersaoDF versao) {
  const bool nfce = modelo == moNFCe;
  const bool layout2 = versao == ve200;
  // The shared answer for states without tables of their own; it is also the model 65 answer for
  // codes 15, 21, 22 and 29.
  const TabelaDoEstado a{nfce ? Tabela(kA65) : Tabela(kA55), "SVRS"};
  switch (uf) {
    case 11: case 12: case 14: case 16: case 17: case 24: case 25: case 27: case 28: case 33: case 42:
    case 53:
      return a;
    case 15: case 21: case 22:
      return nfce ? a : TabelaDoEstado{kB55, "SVAN"};
    case 29:
      return nfce ? a : TabelaDoEstado{layout2 ? Tabela(kBA55v2) : Tabela(kBA55v3), "BA"};
    case 32:
      return a;  // the register query of model 55 is handled by the caller
    case 13:
      return {nfce ? Tabela(kAM65) : Tabela(kAM55), "AM"};
    case 23:
      return {nfce ? Tabela(kVazia65) : Tabela(kCE55), "CE"};
    case 26:
      return {nfce ? Tabela(kVazia65) : Tabela(kPE55), "PE"};
    case 31:
      return {nfce ? Tabela(kVazia65) : Tabela(kMG55), "MG"};
    case 35:
      return {nfce ? Tabela(kSP65) : layout2 ? Tabela(kSP55v2) : Tabela(kSP55v3), "SP"};
    case 41:
      return {nfce ? Tabela(kPR65) : layout2 ? Tabela(kPR55v2) : Tabela(kPR55v3), "PR"};
    case 43:
      return {nfce ? Tabela(kRS65) : Tabela(kRS55), "RS"};
    case 50:
      return {nfce ? Tabela(kVazia65) : Tabela(kMS55), "MS"};
    case 51:
      return {nfce ? Tabela(kMT65) : Tabela(kMT55), "MT"};
    case 52:
      return {nfce ? Tabela(kVazia65) : Tabela(kGO55), "GO"};
    default:
      // An unknown code gives an empty table, in which procurar finds nothing. A national service
      // can still be resolved for such a code, because its table is searched separately.
      return {};
  }
}

// The entry of the kind in the table; the correction letter shares the event's entry.
const Entrada* procurar(Tabela tabela, TServicoNFe servico) {
  if (servico == svCartaCorrecao) servico = svEvento;
  for (const Entrada& e : tabela)
    if (e.servico == servico) return &e;
  // Null means the service is not listed, which differs from an entry with an empty path: null
  // leaves an earlier match in place, an empty path replaces it.
  return nullptr;
}

std::string caminho(const Entrada& e, bool producao) {
  // The test is on the pointer, not on the text. A null production path falls back to the
  // homologation one, whereas an empty string would be returned as it is and offer nothing in
  // production.
  return (producao && e.producao) ? e.producao : e.homologacao;
}

// ---- the hosts file ----------------------------------------------------------------------------

std::string& arquivoDefinido() {
  // A static inside the function exists from its first use, so the path can be set or read even
  // while other globals are still being initialized.
  static std::string caminho;
  return caminho;
}

// The hosts file, read again when its time of change or size differs from the last read.
const plat::IniFile& hosts() {
  struct Cache {
    std::string caminho;
    std::filesystem::file_time_type quando{};
    std::uintmax_t tamanho = 0;
    std::unique_ptr<plat::IniFile> ini;
  };
  static Cache cache;
  const std::string arquivo = ArquivoEnderecos();
  std::error_code ec;
  // The error_code overloads do not throw. For a missing file the time is the smallest file time
  // and the size is set to 0, so the comparison below stays equal from call to call until the file
  // appears.
  const auto quando = std::filesystem::last_write_time(arquivo, ec);
  const auto tamanho = ec ? 0 : std::filesystem::file_size(arquivo, ec);
  // The path is compared too, because DefinirArquivoEnderecos may have pointed to another file
  // since the last read. An edit that keeps both the time and the size goes unnoticed.
  if (!cache.ini || cache.caminho != arquivo || cache.quando != quando || cache.tamanho != tamanho) {
    // This destroys the previous object, so a reference returned earlier is valid only until a
    // call that reloads. Take the reference anew for each lookup, as host does.
    cache.ini = std::make_unique<plat::IniFile>(QString::fromStdString(arquivo));
    cache.caminho = arquivo;
    cache.quando = quando;
    cache.tamanho = tamanho;
  }
  return *cache.ini;
}

// Tries keys from the most specific to the most general and returns the first value that is not
// blank. For moNFCe, svAutorizacao, production and a layout other than ve200 the order is
// NFCe.Autorizacao.Producao, NFCe.Producao, Autorizacao.Producao, Layout3.Producao, Producao. One
// general key per environment is thus enough for a section whose services share a host.
std::string host(const std::string& autoridade, TServicoNFe servico, TdfeModeloDF modelo, TdfeVersaoDF versao,
                 bool producao) {
  const plat::IniFile& ini = hosts();
  const QString secao = QString::fromStdString(autoridade);
  const QString amb = producao ? QStringLiteral("Producao") : QStringLiteral("Homologacao");
  const QString nome = QString::fromStdString(NomeDoServico(servico == svCartaCorrecao ? svEvento : servico));
  QStringList chaves;
  // These keys go in first so that a consumer-note host wins over the general ones, which remain
  // as a fallback for model 65.
  if (modelo == moNFCe) chaves << "NFCe." + nome + "." + amb << "NFCe." + amb;
  chaves << nome + "." + amb << QString(versao == ve200 ? "Layout2." : "Layout3.") + amb << amb;
  for (const QString& chave : chaves) {
    const QString valor = ini.readString(secao, chave).trimmed();
    // A key present with a blank value counts as absent, and the search goes on to the next key.
    if (!valor.isEmpty()) return valor.toStdString();
  }
  return {};
}

}  // namespace

std::string ArquivoEnderecos() {
  if (!arquivoDefinido().empty()) return arquivoDefinido();
  // The file name is appended directly, so PastaDoPrograma has to end with a path separator.
  return DFeUtil::PastaDoPrograma() + "EnderecosNFe.ini";
}

// An empty path brings back the default file beside the program. The change takes effect at the
// next lookup, when hosts sees a different path.
void DefinirArquivoEnderecos(const std::string& caminho) { arquivoDefinido() = caminho; }

// The names are indexed by the enumerator's value, so their order must follow TServicoNFe, and a
// new kind needs its name at the same position. They also form part of the ini keys: renaming one
// makes host pass over the existing entries for it.
std::string NomeDoServico(TServicoNFe servico) {
  static constexpr const char* kNomes[] = {
      "Recepcao",      "RetRecepcao", "Cancelamento",    "Inutilizacao",  "Consulta",    "StatusServico",
      "ConsultaCadastro", "EnvioDPEC", "ConsultaDPEC",   "CartaCorrecao", "Evento",      "EventoAN",
      "ConsultaNFeDest", "DownloadNFe", "Autorizacao",   "RetAutorizacao", "AdministrarCSC",
      "DistribuicaoDFe"};
  const auto i = static_cast<std::size_t>(servico);
  // A negative value turns into a huge unsigned one in the cast above, so this single test covers
  // both ends of the range.
  return i < std::size(kNomes) ? kNomes[i] : "";
}

// Returns the path and sets autoridade to the section its host is under; both are empty when
// nothing matches. For uf 35, ambiente 1, model 55 and a layout other than ve200, svAutorizacao
// gives "/ws/nfeautorizacao.asmx" and SP under emission form 1. Under form 7 it gives
// "/ws/NfeAutorizacao/NFeAutorizacao.asmx" and SVRS.
std::string CaminhoDoServico(int uf, int ambiente, int formaEmissao, TServicoNFe servico, TdfeModeloDF modelo,
                             TdfeVersaoDF versao, std::string& autoridade) {
  autoridade.clear();
  // Only 1 means production; every other value is handled as homologation.
  const bool producao = ambiente == 1;
  std::string resultado;
  // Path and section are set together and only on a match, so a failed search keeps what an
  // earlier table supplied.
  auto tomar = [&](Tabela tabela, const char* secao) {
    if (const Entrada* e = procurar(tabela, servico)) {
      resultado = caminho(*e, producao);
      autoridade = secao;
      return true;
    }
    return false;
  };

  // Forms 3, 6 and 7 each use one contingency table, whatever the state, model or layout, and
  // return without looking at the national or state tables. The forms that break out go on to the
  // normal search.
  switch (formaEmissao) {
    case 3:
      tomar(kSCAN, "SCAN");
      return resultado;
    case 6:
      tomar(kSVCAN, "SVC-AN");
      return resultado;
    case 7:
      tomar(kSVCRS, "SVRS");
      return resultado;
    case 1: case 2: case 4: case 5: case 9:
      break;
    default:
      return {};
  }

  // The national table is searched first so that a state's own entry for the same service can
  // replace it further down.
  tomar(kNacional, "AN");
  // Without this branch the query would find the svConsultaCadastro entry of kA55, which state 32
  // otherwise uses, and go to SVRS.
  if (uf == 32 && modelo == moNFe && servico == svConsultaCadastro) {
    tomar(kES55Cadastro, "ES");
    return resultado;
  }
  const TabelaDoEstado estado = tabelaDoEstado(uf, modelo, versao);
  tomar(estado.tabela, estado.autoridade);
  return resultado;
}

std::string EnderecoDoServico(int uf, int ambiente, int formaEmissao, TServicoNFe servico, TdfeModeloDF modelo,
                              TdfeVersaoDF versao) {
  std::string autoridade;
  const std::string path = CaminhoDoServico(uf, ambiente, formaEmissao, servico, modelo, versao, autoridade);
  if (path.empty()) throw ENfxNFeException(kUrlNaoDisponivel);
  // autoridade was filled by the call to CaminhoDoServico, so the path has to be resolved before
  // the host.
  const std::string nomeHost = host(autoridade, servico, modelo, versao, ambiente == 1);
  if (nomeHost.empty()) throw ENfxNFeException(kUrlNaoDisponivel);
  // The table paths begin with a slash and the scheme is added here, so the ini file must hold the
  // bare host name, with no scheme and no slash at the end.
  return "https://" + nomeHost + path;
}

}  // namespace nfe::NotaUtil
