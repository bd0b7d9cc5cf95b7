/*
 * Builds the component that the web service tests drive, together with its notes and the prepared
 * answers of the tax authority. The constructor points the settings at the test folder,
 * certificate and local server, and replaces logging, status and waiting with recorders.
 * AdicionarNota turns the handwritten note into a signed one with its own number and key, and
 * NotaDeTeste pairs that text with a model filled by hand to match it.
 */
#include "ComponenteDeTeste.h"

#include <filesystem>

#include "CertificadosDeTeste.h"
#include "DocumentosDeTeste.h"
#include "PastasDeTeste.h"
#include "ServidorSefaz.h"
#include "norvane/nfe_model/dfeAuxiliar.h"
#include "norvane/nfe_services/CertificadoA1.h"
#include "norvane/nfe_services/ENfxNFeException.h"
#include "norvane/nfe_services/NfxNFeEnderecos.h"
#include "norvane/nfe_services/NfxNFeUtil.h"

namespace nfe::test {
namespace fs = std::filesystem;

// The end marker is searched for only after the start marker. For "<a>7</a>" between "<a>" and
// "</a>", p is 0 and q is 4, so one character is taken from position 3: "7".
std::string Entre(const std::string& texto, const std::string& inicio, const std::string& fim) {
  const std::size_t p = texto.find(inicio);
  if (p == std::string::npos) return {};
  const std::size_t q = texto.find(fim, p + inicio.size());
  if (q == std::string::npos) return {};
  return texto.substr(p + inicio.size(), q - p - inicio.size());
}

// Drops the three characters in front of the digits; the NotaDeTeste constructor puts "NFe" back
// for the ID.
std::string ChaveDeTeste(int nNF) {
  std::string chave;
  GerarChaveAcesso(chave, 35, 12345678, "11222333000181", DataHora(2015, 3, 10), 1, nNF, 1, 55);
  return chave.substr(3);
}

// The pairs are applied in order, so a later one can also change text put in by an earlier one.
// The search resumes after the inserted text, which keeps a replacement containing its own marker
// from looping. A marker must not be empty, as it would match without end.
std::string Resposta(const std::string& arquivo, const std::vector<std::pair<std::string, std::string>>& trocas) {
  std::string texto = LerTexto(PastaDadosDeTeste() + "/sefaz/" + arquivo);
  if (texto.empty()) throw std::runtime_error("fixture vazia ou ausente: " + arquivo);
  for (const auto& [de, para] : trocas)
    for (std::size_t p = texto.find(de); p != std::string::npos; p = texto.find(de, p + para.size()))
      texto.replace(p, de.size(), para);
  return texto;
}

NotaDeTeste::NotaDeTeste(TConfiguracoes& configuracoes, std::string xmlAssinado, int nNF)
    : configuracoes_(configuracoes), xml_(std::move(xmlAssinado)) {
  nfe_.infNFe.ID = "NFe" + ChaveDeTeste(nNF);
  nfe_.infNFe.Versao(3.10);
  nfe_.Ide.nNF = nNF;
  nfe_.Ide.modelo = 55;
  nfe_.Ide.dEmi = DataHora(2015, 3, 10);
  nfe_.Emit.CNPJCPF = "11222333000181";
  nfe_.Emit.IE = "110042490114";
  nfe_.Dest.CNPJCPF = "11144477735";
  nfe_.Dest.EnderDest.UF = "MG";
  // Read from xml_ because the parameter xmlAssinado has already been moved from.
  nfe_.signature.DigestValue = Entre(xml_, "<DigestValue>", "</DigestValue>");
}

bool NotaDeTeste::GravarXml(const std::string& arquivo) {
  const std::string nome =
      arquivo.empty() ? configuracoes_.Geral().PathSalvar() + SomenteDigitos(nfe_.infNFe.ID) + "-nfe.xml" : arquivo;
  std::error_code ec;
  // Checked here because GravarTexto would create a missing folder instead of failing. A bare file
  // name is refused too, since its parent path is empty.
  if (!fs::is_directory(fs::path(nome).parent_path(), ec)) throw ENfxNFeException("Caminho Inválido: " + nome);
  GravarTexto(nome, xml_);
  NomeArquivo = nome;
  return true;
}

void NotasDeTeste::GerarTodas() {
  for (auto& n : notas_) n->XML = n->XmlAssinado();
}

// Stops at the first note that fails; files written before it stay on disk.
bool NotasDeTeste::GravarArquivos(const std::string& pasta) {
  try {
    for (auto& n : notas_) n->GravarXml(pasta.empty() ? std::string() : pasta + "/" + SomenteDigitos(n->NFe().infNFe.ID) + "-nfe.xml");
  } catch (const std::exception&) {
    return false;
  }
  return true;
}

// The reference stays valid while more notes are added, because the list holds pointers; Clear
// ends it.
NotaDeTeste& NotasDeTeste::Add(std::unique_ptr<NotaDeTeste> nota) {
  notas_.push_back(std::move(nota));
  return *notas_.back();
}

// The base class receives configuracoes before that member is constructed, so its constructor may
// bind the reference but not use the settings.
ComponenteDeTeste::ComponenteDeTeste(const std::string& pastaSalvar, const ServidorSefaz& servidor)
    : TComponenteNFe(configuracoes), pasta(pastaSalvar) {
  NotaUtil::DefinirArquivoEnderecos(ArquivoEnderecosDoProjeto());
  TGeralConf& g = configuracoes.Geral();
  g.SetPathSalvar(pasta);
  g.Salvar = true;
  g.VersaoDF = ve310;
  g.SetModeloDF(moNFe);
  g.PathSchemas = PastaSchemasDoPrograma();
  TWebServicesConf& ws = configuracoes.WebServices();
  ws.SetUF("SP");
  ws.SetAmbiente(taHomologacao);
  ws.Salvar = true;
  ws.AguardarConsultaRet = 500;
  ws.SetTentativas(2);
  ws.SetIntervaloTentativas(0);
  const CertificadosDeTeste& c = Certificados();
  configuracoes.Certificados().Repositorio = c.pastaPfx;
  configuracoes.Certificados().SetSenha(c.senha);
  configuracoes.Certificados().SetNumeroSerie(c.empresa.serial);
  Conexao.TempoLimite = 5000;
  Conexao.CertificadosAC = ServidorSefaz::ArquivoAC();
  Conexao.ConectarA = servidor.ConectarA();
  // The callbacks capture this, so the component must stay at the address where it was built.
  OnGerarLog = [this](const std::string& t) { log.push_back(t); };
  OnStatusChange = [this] { estados.push_back(Status()); };
  Aguardar = [this](unsigned ms) { pausas.push_back(ms); };
}

NotaDeTeste& ComponenteDeTeste::AdicionarNota(int nNF) {
  std::string xml = NotaSimples();
  const std::string chave = ChaveDeTeste(nNF);
  // The key and number are changed before signing, since the signature covers them. Searching
  // again from p ends because the new key holds another CNPJ than kChave and so cannot match it.
  for (std::size_t p = xml.find(kChave); p != std::string::npos; p = xml.find(kChave, p)) xml.replace(p, 44, chave);
  const std::string numero = "<nNF>123</nNF>";
  // The tag must match the one NotaSimples writes; if it were not found, replace would throw
  // std::out_of_range.
  xml.replace(xml.find(numero), numero.size(), "<nNF>" + std::to_string(nNF) + "</nNF>");
  std::string mensagem, assinado;
  NotaUtil::AssinarXml(xml, *configuracoes.Certificados().CarregarCertificado(), mensagem, assinado);
  return notas.Add(std::make_unique<NotaDeTeste>(configuracoes, assinado, nNF));
}

}  // namespace nfe::test
