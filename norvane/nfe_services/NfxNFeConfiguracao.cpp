/*
 * Keeps the component's settings consistent and turns them into folders, files and a loaded
 * certificate. Setters that take an enum or a state store its numeric code beside it, so readers
 * never convert. The certificate is found by serial number on first need and then held, with its
 * expiry, subject and CNPJ cached until the serial changes. The folder builder draws on the other
 * parts through their common owner, so asking for a folder may load the certificate. SalvarArquivo
 * is the single place here that writes a file.
 */
#include "norvane/nfe_services/NfxNFeConfiguracao.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>

#include "norvane/nfe_model/NfxDFeUtil.h"
#include "norvane/nfe_model/TextoNFe.h"
#include "norvane/nfe_model/dfeAuxiliar.h"
#include "norvane/nfe_services/CertificadoA1.h"
#include "norvane/nfe_services/ENfxNFeException.h"
#include "norvane/nfe_services/RepositorioCertificados.h"
#include "platform/sys/AtomicFile.h"

namespace nfe {
namespace fs = std::filesystem;

namespace {

// An empty folder would become "/", the root, so the callers here replace a blank one first.
std::string comBarra(std::string pasta) {
  if (pasta.empty() || pasta.back() != '/') pasta += '/';
  return pasta;
}

// Appends a sub-folder, with a separator first when the path does not end in one.
void acrescentarPasta(std::string& caminho, std::string_view sub) {
  // Leaves no final separator; the next call adds it. "/a" with "NFe" gives "/a/NFe".
  if (caminho.empty() || caminho.back() != '/') caminho += '/';
  caminho += sub;
}

std::string doisDigitos(int n) { return (n < 10 ? "0" : "") + std::to_string(n); }

// The text as lines ending in CR LF (a final line break adds no empty line).
std::string comoLinhas(const std::string& texto) {
  std::string r;
  // Room for about one line break per 40 characters; a wrong guess costs only a reallocation.
  r.reserve(texto.size() + texto.size() / 40 + 2);
  std::string linha;
  bool aberta = false;
  for (size_t i = 0; i < texto.size(); ++i) {
    const char c = texto[i];
    if (c == '\r' || c == '\n') {
      // CR LF counts as one break, while a lone CR or a lone LF also ends a line.
      if (c == '\r' && i + 1 < texto.size() && texto[i + 1] == '\n') ++i;
      r += linha;
      r += "\r\n";
      linha.clear();
      aberta = false;
    } else {
      linha += c;
      aberta = true;
    }
  }
  // Closes a last line that had no break: "a\nb" becomes "a\r\nb\r\n", while "a\n" gives just
  // "a\r\n".
  if (aberta) {
    r += linha;
    r += "\r\n";
  }
  return r;
}

}  // namespace

// ---- TGeralConf --------------------------------------------------------------------------------

void TGeralConf::SetFormaEmissao(TdfeTipoEmissao v) {
  formaEmissao_ = v;
  formaEmissaoCodigo_ = std::stoi(TipoEmissaoParaCodigo(v));
}

void TGeralConf::SetModeloDF(TdfeModeloDF v) {
  // The key query and the number voiding also call this while building a request, so the model may
  // differ afterwards from the one the forms set; the folder names below follow it.
  modeloDF_ = v;
  modeloDFCodigo_ = std::stoi(ModeloDFParaCodigo(v));
}

std::string TGeralConf::PathSalvar() const {
  const std::string pasta(Aparar(pathSalvar_));
  return comBarra(pasta.empty() ? DFeUtil::PastaDoPrograma() : pasta);
}

std::string TGeralConf::FormatoAlerta() const {
  if (formatoAlerta_.empty()) return std::string(kFormatoAlertaPadrao);
  // A pattern without any placeholder would give the same text for every alert. "Erro" is
  // therefore read back as the default, "Erro %MSG%" as it stands.
  for (std::string_view marcador : {"%TAGNIVEL%", "%TAG%", "%ID%", "%MSG%", "%DESCRICAO%"})
    if (formatoAlerta_.find(marcador) != std::string::npos) return formatoAlerta_;
  return std::string(kFormatoAlertaPadrao);
}

bool TGeralConf::SalvarArquivo(const std::string& NomeArquivo, const std::string& Conteudo,
                               const std::string& Pasta) const {
  try {
    const fs::path nome(NomeArquivo);
    std::string pasta;
    std::string arquivo = NomeArquivo;
    // A folder inside the name wins over Pasta: "/x/y.xml" goes to "/x/" whatever Pasta says,
    // "y.xml" goes to Pasta.
    if (nome.has_parent_path()) {
      pasta = nome.parent_path().string();
      arquivo = nome.filename().string();
    } else {
      pasta = Pasta.empty() ? PathSalvar() : Pasta;
    }
    pasta = comBarra(pasta);
    std::string texto = Conteudo;
    SubstituirTodos(texto, "<-><->", "");
    fs::create_directories(pasta);
    // Written whole or not at all: the nfeProc saved over a signed note must never leave half of
    // either on the disk.
    plat::WriteFileAtomically(pasta + arquivo, comoLinhas(texto));
    return true;
  } catch (const std::exception& e) {
    // Folder, disk and path errors all leave as this one type, so false is never returned.
    throw ENfxNFeException(std::string("Erro ao salvar .") + e.what());
  }
}

// ---- TWebServicesConf --------------------------------------------------------------------------

void TWebServicesConf::SetUF(std::string_view v) {
  // Looked up before anything is stored, so a refused value leaves letters and code still matching
  // each other.
  const int codigo = CodigoDaSiglaUF(v);
  if (codigo == 0) throw ENfxNFeException("UF inválida");
  uf_ = v;
  ufCodigo_ = codigo;
}

void TWebServicesConf::SetAmbiente(TdfeTipoAmbiente v) {
  ambiente_ = v;
  ambienteCodigo_ = std::stoi(TipoAmbienteParaCodigo(v));
}

// ---- TCertificadosConf -------------------------------------------------------------------------

namespace {

std::string normalizarSerie(std::string_view v) {
  std::string r;
  // Inner spaces go too: "01 ab 3f" becomes "01AB3F".
  for (char c : v)
    if (c != ' ') r += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return std::string(Aparar(r));
}

}  // namespace

std::string TCertificadosConf::NumeroSerie() const { return normalizarSerie(numeroSerie_); }

void TCertificadosConf::SetNumeroSerie(std::string_view v) {
  const std::string novo = normalizarSerie(v);
  // Both sides are normalised, so the same serial typed with other spacing or case keeps the
  // loaded certificate.
  if (novo != NumeroSerie()) {
    // What was read from another certificate no longer applies.
    certificado_.reset();
    dataVenc_ = 0;
    subjectName_.clear();
    cnpj_.clear();
  }
  numeroSerie_ = novo;
}

std::string TCertificadosConf::PastaDoRepositorio() const {
  const std::string r(Aparar(Repositorio));
  // The default ends in "/"; a configured value is returned as typed, for it may name a file.
  return r.empty() ? DFeUtil::PastaDoPrograma() + "Certificados/" : r;
}

void TCertificadosConf::tomar(std::shared_ptr<const TCertificadoA1> c) {
  // The pointer must not be null: it is read on the next line.
  certificado_ = std::move(c);
  dataVenc_ = certificado_->DataVenc();
  subjectName_ = certificado_->SubjectName();
  // A certificate without the CNPJ leaves what was there.
  if (!certificado_->CNPJ().empty()) cnpj_ = certificado_->CNPJ();
}

std::shared_ptr<const TCertificadoA1> TCertificadosConf::CarregarCertificado() {
  const std::string serie = NumeroSerie();
  // While the held certificate matches, the store is not opened, so a changed PIN or Repositorio
  // has no effect until another serial is set.
  if (certificado_ && certificado_->NumeroSerie() == serie) return certificado_;
  if (serie.empty()) throw ENfxNFeException("Número de Série do Certificado Digital não especificado !");
  TRepositorioCertificados repositorio(PastaDoRepositorio(), senha_);
  auto achado = repositorio.PorNumeroSerie(serie);
  if (!achado) throw ENfxNFeException("Certificado Digital não encontrado!");
  tomar(std::move(achado));
  return certificado_;
}

TDateTime TCertificadosConf::DataVenc() {
  if (NumeroSerie().empty()) return 0;
  // 0 doubles as "not loaded yet", so a mere read may open the store and raise the errors of
  // CarregarCertificado.
  if (dataVenc_ == 0) CarregarCertificado();
  return dataVenc_;
}

std::string TCertificadosConf::SubjectName() {
  if (NumeroSerie().empty()) return {};
  if (subjectName_.empty()) CarregarCertificado();
  return subjectName_;
}

std::string TCertificadosConf::CNPJ() {
  if (NumeroSerie().empty()) return {};
  // For a certificate without a CNPJ this stays empty and each read asks again; the held
  // certificate answers without a new search.
  if (cnpj_.empty()) CarregarCertificado();
  return cnpj_;
}

std::string TCertificadosConf::EscolherCertificado() {
  if (!Escolha) return NumeroSerie();
  TRepositorioCertificados repositorio(PastaDoRepositorio(), senha_);
  const auto lista = repositorio.Certificados();
  const int escolhido = Escolha("Certificado(s) Digital(is) disponível(is)",
                                "Selecione o Certificado Digital para uso no aplicativo", lista);
  // -1, or an index outside the list, leaves the current certificate in place.
  if (escolhido >= 0 && static_cast<size_t>(escolhido) < lista.size()) {
    // The serial goes first: setting a new one clears the cached data, which would wipe what tomar
    // has just filled in.
    SetNumeroSerie(lista[static_cast<size_t>(escolhido)]->NumeroSerie());
    tomar(lista[static_cast<size_t>(escolhido)]);
  }
  return NumeroSerie();
}

// ---- TArquivosConf -----------------------------------------------------------------------------

std::string TArquivosConf::pasta(const std::string& base, TDateTime data, std::string_view literal,
                                 std::string_view tipoEvento) const {
  // Levels are added in a fixed order: base, CNPJ, model, month, literal, event type. With base
  // "/nfe", model, month and literal on, a note of March 2030 goes to "/nfe/NFe/203003/NFe";
  // without the month the path already ends in "NFe" and stays "/nfe/NFe".
  std::string caminho(Aparar(base));
  if (caminho.empty()) caminho = dono_.Geral().PathSalvar();
  // May load the certificate and raise its errors. With no serial set the CNPJ is empty and only
  // the separator is added.
  if (SepararPorCNPJ) acrescentarPasta(caminho, dono_.Certificados().CNPJ());
  if (SepararPorModelo) acrescentarPasta(caminho, dono_.Geral().ModeloDF() == moNFCe ? "NFCe" : "NFe");
  if (PastaMensal) {
    const TDataHoraPartes d = DecodificarDataHora(data == 0 ? Agora() : data);
    const std::string anoMes = std::to_string(d.ano) + doisDigitos(d.mes);
    // The year and month are searched for in the whole path, not just in its last folder.
    if (caminho.find(anoMes) == std::string::npos) acrescentarPasta(caminho, anoMes);
  }
  if (AdicionarLiteral) {
    // The size test comes first because the subtraction would wrap around on a path shorter than
    // the literal.
    const bool jaTermina = caminho.size() >= literal.size() &&
                           std::string_view(caminho).substr(caminho.size() - literal.size()) == literal;
    if (!jaTermina) acrescentarPasta(caminho, literal);
  }
  if (!tipoEvento.empty()) acrescentarPasta(caminho, tipoEvento);
  std::error_code ec;
  // A failure is not reported here; SalvarArquivo creates the folder again and raises if it still
  // cannot.
  fs::create_directories(caminho, ec);
  return caminho;
}

std::string TArquivosConf::PastaNFe(TDateTime Data) const { return pasta(PathNFe, Data, "NFe"); }
std::string TArquivosConf::PastaCancelamento() const { return pasta(PathCan, 0, "Can"); }
std::string TArquivosConf::PastaCCe() const { return pasta(PathCCe, 0, "CCe"); }
std::string TArquivosConf::PastaDPEC() const { return pasta(PathDPEC, 0, "DPEC"); }
std::string TArquivosConf::PastaInutilizacao() const { return pasta(PathInu, 0, "Inu"); }

std::string TArquivosConf::PastaEvento(TdfeTpEvento Tipo) const {
  std::string_view sub;
  switch (Tipo) {
    case teCCe: sub = "CCe"; break;
    case teCancelamento: sub = "Cancelamento"; break;
    case teManifDestConfirmacao: sub = "Confirmacao"; break;
    case teManifDestCiencia: sub = "Ciencia"; break;
    case teManifDestDesconhecimento: sub = "Desconhecimento"; break;
    case teManifDestOperNaoRealizada: sub = "NaoRealizada"; break;
    // Other event types get no sub-folder and stay directly in the event folder.
    default: break;
  }
  return pasta(PathEvento, 0, "Evento", sub);
}

// ---- TConfiguracoes ----------------------------------------------------------------------------

TConfiguracoes::TConfiguracoes()
    : geral_(std::make_unique<TGeralConf>(*this)),
      webServices_(std::make_unique<TWebServicesConf>(*this)),
      certificados_(std::make_unique<TCertificadosConf>(*this)),
      arquivos_(std::make_unique<TArquivosConf>(*this)) {}

TConfiguracoes::~TConfiguracoes() {
  // Releases the parts in the order they were made, the reverse of what the members would do by
  // themselves; a part's destructor must not reach a sibling already gone.
  geral_.reset();
  webServices_.reset();
  certificados_.reset();
  arquivos_.reset();
}

}  // namespace nfe
