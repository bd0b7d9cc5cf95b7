/*
 * Builds a component ready for the tests: the constructor fills its configuration, points the
 * connection at the local server when one is given, and hooks the callbacks so that what the
 * component reports lands in vectors the tests read. Notes come from the example model, with
 * number and environment set afterwards. The recording printer keeps its calls in the same manner
 * and leaves a made-up PDF on disk.
 */
#include "NfxNFeDeTeste.h"

#include "CertificadosDeTeste.h"
#include "ScriptDeTeste.h"
#include "ServidorSefaz.h"
#include "norvane/nfe_model/tests/NotasDeExemplo.h"
#include "norvane/nfe_services/NfxNFeEnderecos.h"
#include "norvane/nfe_services/ProtocoloDaNota.h"

namespace nfe::test {

std::string TextoDaFalha(const std::function<void()>& chamada) {
  try {
    chamada();
  } catch (const std::exception& e) {
    return e.what();
  }
  return "(nenhuma exceção)";
}

std::string PastaSchemasDoComponente() { return PastaSchemasDoPrograma(); }

NfxNFeDeTeste::NfxNFeDeTeste(const std::string& pastaSalvar, const ServidorSefaz* servidor) : pasta(pastaSalvar) {
  TConfiguracoes& c = Configuracoes();
  c.Geral().SetPathSalvar(pasta);
  c.Geral().Salvar = true;
  c.Geral().VersaoDF = ve310;
  c.Geral().SetModeloDF(moNFe);
  c.Geral().PathSchemas = PastaSchemasDoComponente();
  c.WebServices().SetUF("SP");
  c.WebServices().SetAmbiente(taHomologacao);
  c.WebServices().Salvar = true;
  c.WebServices().AguardarConsultaRet = 500;
  c.WebServices().SetTentativas(2);
  c.Certificados().Repositorio = Certificados().pastaPfx;
  c.Certificados().SetSenha(Certificados().senha);
  c.Certificados().SetNumeroSerie(Certificados().empresa.serial);
  if (servidor) {
    NotaUtil::DefinirArquivoEnderecos(ArquivoEnderecosDoProjeto());
    Conexao.TempoLimite = 5000;
    Conexao.CertificadosAC = ServidorSefaz::ArquivoAC();
    Conexao.ConectarA = servidor->ConectarA();
  }
  // These callbacks capture this, so the object must stay at its address for as long as the
  // component may call them.
  OnGerarLog = [this](const std::string& t) { log.push_back(t); };
  OnStatusChange = [this] { estados.push_back(Status()); };
  // The wait is recorded and not slept, so waits asked for through this hook cost the tests no
  // time.
  Aguardar = [this](unsigned ms) { pausas.push_back(ms); };
}

NotaFiscal& NfxNFeDeTeste::AdicionarNota(int nNF) {
  NotaFiscal& n = NotasFiscais().Add();
  exemplo::PreencherNFe55(n.NFe(), 3.10);
  n.NFe().Ide.nNF = nNF;
  n.NFe().Ide.tpAmb = taHomologacao;
  return n;
}

namespace {
std::string numero(const TNFe* nfe) { return nfe ? std::to_string(nfe->Ide.nNF) : std::string("todas"); }
}  // namespace

void DANFEDeTeste::Imprimir(const TNFe* NFe) { chamadas.push_back("Imprimir:" + numero(NFe)); }

void DANFEDeTeste::ImprimirPDF(const TNFe* NFe) {
  chamadas.push_back("ImprimirPDF:" + numero(NFe));
  // Bytes a text channel would spoil: NULs, a bare LF, CR LF, a line holding a dot alone, high bytes.
  pdf = std::string("%PDF-1.4\n%\xE2\xE3\xCF\xD3\r\n.\r\n") + std::string(3, '\0') + "DANFE " + numero(NFe) +
        std::string(600, '\xA7') + "\n%%EOF\n";
  std::string chave = NFe ? NFe->infNFe.ID : std::string();
  // An ID of "NFe" plus the key loses its first three characters, so the file is the key plus
  // "-nfe.pdf"; a null note gives just "-nfe.pdf".
  if (chave.rfind("NFe", 0) == 0) chave.erase(0, 3);
  arquivoPdf = PathPDF() + chave + "-nfe.pdf";
  GravarTexto(arquivoPdf, pdf);
}

}  // namespace nfe::test
