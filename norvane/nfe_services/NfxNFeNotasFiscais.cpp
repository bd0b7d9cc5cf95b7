/*
 * Keeps the list of notes and takes them through loading, XML production, signing, schema
 * validation, saving, printing and mailing; a separate worker sends one e-mail on its own thread.
 * ProduzirXml is the centre: saving, mailing, signing and validating get their text through it,
 * and it writes the XML afresh from the note's fields unless UsarXmlAssinado has fixed a signed
 * text. For that reason AssinarTodas copies the signature back into the fields. Loading also
 * changes the shared configuration, setting the model and, when recognised, the layout version of
 * the note just read.
 */
#include "norvane/nfe_services/NfxNFeNotasFiscais.h"

#include <charconv>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "norvane/nfe_model/NfxUtil.h"
#include "norvane/nfe_model/TNFeR.h"
#include "norvane/nfe_model/TNFeW.h"
#include "norvane/nfe_model/TextoNFe.h"
#include "norvane/nfe_services/ENfxNFeException.h"
#include "norvane/nfe_services/NfxNFe.h"
#include "norvane/nfe_services/NfxNFeDANFEClass.h"
#include "norvane/nfe_services/NfxNFeUtil.h"
#include "norvane/nfe_services/ProtocoloDaNota.h"
#include "platform/sys/AtomicFile.h"

namespace nfe {
namespace fs = std::filesystem;

namespace {

constexpr const char* kSemDANFE = "Componente DANFE não associado.";

// The last 44 characters of the note's Id (its access key).
std::string ultimos44(const std::string& id) { return id.size() > 44 ? id.substr(id.size() - 44) : id; }

// from_chars ignores the locale, so "3.10" is read with a point on any machine. Text that is not a
// number gives 0.
double numeroDaVersao(const std::string& texto) {
  double v = 0;
  std::from_chars(texto.data(), texto.data() + texto.size(), v);
  return v;
}

bool pastaExiste(const fs::path& pasta) {
  std::error_code ec;
  return !pasta.empty() && fs::is_directory(pasta, ec);
}

std::string lerArquivo(const std::string& arquivo) {
  std::ifstream in(arquivo, std::ios::binary);
  if (!in) throw ENfxNFeException("Não foi possível ler o arquivo " + arquivo);
  std::ostringstream t;
  t << in.rdbuf();
  return t.str();
}

}  // namespace

// ---- one note ----------------------------------------------------------------------------------

NotaFiscal::NotaFiscal(TNotasFiscais& notas) : notas_(notas) {
  const TConfiguracoes& c = notas.Configuracoes();
  const TGeralConf& g = c.Geral();
  nfe_.Ide.modelo = g.ModeloDF() == moNFCe ? 65 : 55;
  // A configured version other than ve310 or ve300 starts the note as 2.00.
  nfe_.infNFe.Versao(g.VersaoDF == ve310 ? 3.10 : g.VersaoDF == ve300 ? 3.00 : 2.00);
  nfe_.Ide.tpNF = tnSaida;
  nfe_.Ide.indPag = ipVista;
  nfe_.Ide.verProc = "NfxNFe2";
  nfe_.Ide.tpAmb = c.WebServices().Ambiente();
  nfe_.Ide.tpEmis = g.FormaEmissao();
  if (const TNfxNFeDANFEClass* danfe = notas.NfxNFe().DANFE()) nfe_.Ide.tpImp = danfe->TipoDANFE;
  // The new document has both addresses in Brazil with no number; a consumer note keeps that
  // only for the emitter.
  if (nfe_.Ide.modelo == 65) {
    nfe_.Dest.EnderDest.xPais.clear();
    nfe_.Dest.EnderDest.cPais = 0;
    nfe_.Dest.EnderDest.nro.clear();
  }
}

// Produces the text without storing it; the caller chooses where the three outputs go. A fixed
// signed note returns its stored text with empty alerts and TXT, whatever GerarTXT says.
void NotaFiscal::ProduzirXml(bool GerarTXT, std::string& xml, std::string& alertas, std::string& txt) {
  const TGeralConf& g = notas_.Configuracoes().Geral();
  if (assinadoFixo_) {
    // The stored signed document, as it was signed.
    xml = XmlGerado;
    alertas.clear();
    txt.clear();
    return;
  }
  // The version is set again at each production from the configuration, so the one read from a
  // loaded file does not survive a change of settings.
  nfe_.infNFe.Versao(numeroDaVersao(VersaoDadosDoServico(g.ModeloDF(), g.VersaoDF, svRecepcao)));
  TNFeW escritor(nfe_);
  escritor.Opcoes.GerarTXTSimultaneamente = GerarTXT;
  escritor.Gerador.Opcoes.FormatoAlerta = g.FormatoAlerta();
  escritor.Gerador.Opcoes.RetirarAcentos = g.RetirarAcentos;
  escritor.MontarXml();
  xml = escritor.Gerador.ArquivoFormatoXML;
  alertas.clear();
  for (const std::string& a : escritor.Gerador.ListaDeAlertas) alertas += a + "\r\n";
  txt = GerarTXT ? escritor.Gerador.ArquivoFormatoTXT : std::string();
}

// Reads into a separate TNFe first, so a text that cannot be read leaves the note as it was. Once
// the text is fixed, later edits to the note's fields no longer reach the XML.
void NotaFiscal::UsarXmlAssinado(const std::string& xmlAssinado) {
  TNFe lido;
  TNFeR leitor(lido);
  leitor.Leitor.Arquivo = xmlAssinado;
  leitor.InterpretarXml();
  nfe_ = std::move(lido);
  std::string xml = xmlAssinado;
  SubstituirTodos(xml, "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\"?>", "");
  SubstituirTodos(xml, "<?xml version=\"1.0\"?>", "");
  XmlGerado = xml;
  Alertas.clear();
  assinadoFixo_ = true;
}

// The alerts of this production are dropped, and the note's Alertas keeps its earlier value.
std::string NotaFiscal::XmlAtual() {
  std::string xml, alertas, txt;
  ProduzirXml(false, xml, alertas, txt);
  return xml;
}

// A failure to produce the XML and a failed stream both come back as false; no standard exception
// from production gets out.
bool NotaFiscal::GravarEmFluxo(std::ostream& fluxo) {
  try {
    fluxo << XmlAtual();
    return static_cast<bool>(fluxo);
  } catch (const std::exception&) {
    return false;
  }
}

bool NotaFiscal::GravarXml(const std::string& arquivo, bool GerarTXT) {
  std::string xml, txt;
  ProduzirXml(GerarTXT, xml, Alertas, txt);
  std::string nome = arquivo;
  if (Aparar(nome).empty()) nome = notas_.Configuracoes().Geral().PathSalvar() + ultimos44(nfe_.infNFe.ID) + "-nfe.xml";
  // A bare file name has an empty parent path and is refused here too, so a given name must
  // include an existing folder.
  if (!pastaExiste(fs::path(nome).parent_path())) throw ENfxNFeException("Caminho Inválido: " + nome);
  // The signed note is the document the authority may authorise: it is replaced whole or not at all.
  plat::WriteFileAtomically(nome, xml);
  if (GerarTXT) plat::WriteFileAtomically(fs::path(nome).replace_extension(".txt").string(), txt);
  // Set only after the writes succeeded. AssinarTodas saves the signed text under this name as
  // well.
  NomeArquivo = nome;
  return true;
}

void NotaFiscal::Imprimir() {
  TNfxNFeDANFEClass* danfe = notas_.NfxNFe().DANFE();
  if (!danfe) throw ENfxNFeException(kSemDANFE);
  danfe->Imprimir(&nfe_);
}

void NotaFiscal::MandarEmail(const TEmailNFe& email) {
  // A copy, because the PDF is added to the attachments and the caller's object must not collect
  // them.
  TEmailNFe e = email;
  // The XML travels from memory: no file is written for it.
  const std::string xml = XmlAtual();
  if (e.EnviaPDF) {
    // Without a DANFE component the mail goes out with no PDF, whereas Imprimir raises an error in
    // that case.
    if (TNfxNFeDANFEClass* danfe = notas_.NfxNFe().DANFE()) {
      danfe->ImprimirPDF(&nfe_);
      // The attachment's path is put together here, not returned by ImprimirPDF, so the two must
      // agree on folder and file name.
      e.Anexos.push_back(danfe->PathPDF() + ChaveDaNota(*this) + "-nfe.pdf");
    }
  }
  notas_.NfxNFe().EnviarEmail(e, &xml, ultimos44(nfe_.infNFe.ID) + "-nfe.xml");
}

// ---- the list ----------------------------------------------------------------------------------

namespace {
// Runs in the constructor's initialiser list, so a list with an owner of the wrong type never
// comes into being.
TNfxNFe& componenteDoDono(TComponenteNFe& dono) {
  auto* c = dynamic_cast<TNfxNFe*>(&dono);
  if (!c) throw ENfxNFeException("AOwner deve ser do tipo TNfxNFe");
  return *c;
}
}  // namespace

TNotasFiscais::TNotasFiscais(TComponenteNFe& AOwner) : componente_(componenteDoDono(AOwner)) {}

TConfiguracoes& TNotasFiscais::Configuracoes() const { return componente_.Configuracoes(); }

NotaFiscal& TNotasFiscais::Add() {
  // Notes are held by pointer, so a reference returned here stays valid while the list grows and
  // ends when that note is deleted.
  notas_.push_back(std::make_unique<NotaFiscal>(*this));
  return *notas_.back();
}

NotaFiscal& TNotasFiscais::Items(int indice) {
  if (indice < 0 || indice >= Count()) throw std::out_of_range("Índice de nota fora da lista: " + std::to_string(indice));
  return *notas_[static_cast<std::size_t>(indice)];
}

void TNotasFiscais::Delete(int indice) {
  // Called for its range check alone: a bad index throws before erase could run on an invalid
  // position.
  Items(indice);
  notas_.erase(notas_.begin() + indice);
}

void TNotasFiscais::GerarTodas() {
  for (auto& n : notas_) {
    std::string txt;
    // The note's own XmlGerado and Alertas are the outputs. For a fixed signed note this leaves
    // the text as it is and empties the alerts.
    n->ProduzirXml(false, n->XmlGerado, n->Alertas, txt);
  }
}

// Stops at the first note that fails; the notes before it remain signed.
void TNotasFiscais::AssinarTodas() {
  const TGeralConf& g = Configuracoes().Geral();
  for (auto& p : notas_) {
    NotaFiscal& n = *p;
    if (n.XmlAssinadoFixo()) continue;  // signed already, and kept as signed
    std::string xml, txt;
    n.ProduzirXml(false, xml, n.Alertas, txt);

    std::string mensagem, assinado;
    try {
      // Loaded inside the try, so a certificate that cannot be opened is also reported with the
      // number of the note.
      const auto certificado = Configuracoes().Certificados().CarregarCertificado();
      if (!NotaUtil::AssinarXml(xml, *certificado, mensagem, assinado)) throw ENfxNFeException(mensagem);
    } catch (const std::exception& e) {
      throw ENfxNFeException("Falha ao assinar Nota Fiscal Eletrônica " + std::to_string(n.NFe().Ide.nNF) + e.what());
    }
    SubstituirTodos(assinado, "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\"?>", "");
    SubstituirTodos(assinado, "<?xml version=\"1.0\"?>", "");
    n.XmlGerado = assinado;

    // Later productions of the XML carry the signature.
    TSignature& s = n.NFe().signature;
    std::string uri = TrechoEntre(assinado, "Reference URI=\"", "\"");
    // Reduces the reference to the bare key: "#NFe" followed by 44 digits loses first "#", then
    // "NFe", and leaves the 44 digits.
    if (uri.rfind("#", 0) == 0) uri.erase(0, 1);
    if (MaiusculasAscii(uri.substr(0, 3)) == "NFE") uri.erase(0, 3);
    s.URI = uri;
    s.DigestValue = TrechoEntre(assinado, "<DigestValue>", "</DigestValue>");
    s.SignatureValue = TrechoEntre(assinado, "<SignatureValue>", "</SignatureValue>");
    s.X509Certificate = TrechoEntre(assinado, "<X509Certificate>", "</X509Certificate>");

    if (g.Salvar) g.SalvarArquivo(ChaveDaNota(n) + "-nfe.xml", assinado);
    if (!n.NomeArquivo.empty()) g.SalvarArquivo(n.NomeArquivo, assinado);
  }
}

namespace {

// Validates the NFe element of the text against the configured schema; a failure is stored in the
// note and raised.
void ValidarDocumento(NotaFiscal& n, const std::string& xml, const TGeralConf& g) {
  // Rebuilds the NFe element alone, so a declaration or a surrounding nfeProc with its protocol
  // does not reach the schema check.
  const std::string documento = "<NFe xmlns" + TrechoEntre(xml, "<NFe xmlns", "</NFe>") + "</NFe>";
  std::string erro;
  if (!NotaUtil::ValidarXml(documento, erro, g.VersaoDF, g.ModeloDF(), g.PathSchemas)) {
    const std::string inicio =
        "Falha na validação dos dados da nota " + std::to_string(n.NFe().Ide.nNF) + "\r\n" + n.Alertas;
    // FalhaValidacaoCompleta always keeps the schema's message; FalhaValidacao, which is also the
    // exception's text, has it only with ExibirErroSchema on.
    n.FalhaValidacaoCompleta = inicio + erro;
    n.FalhaValidacao = inicio + (g.ExibirErroSchema ? erro : std::string());
    throw ENfxNFeException(n.FalhaValidacao);
  }
}

}  // namespace

void TNotasFiscais::ValidarTodas() {
  const TGeralConf& g = Configuracoes().Geral();
  for (auto& p : notas_) {
    NotaFiscal& n = *p;
    // One unsigned note signs the whole list. With three unsigned notes the first turn signs all
    // three, and the next two turns find the signature in the XML produced from their fields.
    if (n.XmlAtual().find("<Signature") == std::string::npos) AssinarTodas();
    ValidarDocumento(n, n.XmlAtual(), g);
  }
}

// Finds schema errors before the certificate is used. The text checked is local: XmlGerado and the
// signature fields stay as they were, and only Alertas and the failure texts change.
void TNotasFiscais::ValidarAntesDeAssinar() {
  const TGeralConf& g = Configuracoes().Geral();
  for (auto& p : notas_) {
    NotaFiscal& n = *p;
    if (n.XmlAssinadoFixo()) continue;
    std::string xml, txt;
    n.ProduzirXml(false, xml, n.Alertas, txt);
    if (xml.find("<Signature") == std::string::npos) {
      const size_t fim = xml.rfind("</NFe>");
      if (fim == std::string::npos) throw ENfxNFeException("Documento da nota sem o elemento NFe.");
      // The signature block goes in just before the last "</NFe>", as the note's final child,
      // built from the first Id in the text.
      xml.insert(fim, NotaUtil::AssinaturaDeForma(TrechoEntre(xml, "Id=\"", "\"")));
    }
    ValidarDocumento(n, xml, g);
  }
}

// Any standard exception ends the run with false, and files written before it stay on disk. A file
// name given by the caller supplies only its folder, since the notes are named by their keys.
bool TNotasFiscais::GravarArquivos(const std::string& pastaOuArquivo, bool GerarTXT) {
  try {
    std::string pasta;
    if (Aparar(pastaOuArquivo).empty())
      pasta = Configuracoes().Geral().PathSalvar();
    else if (pastaExiste(pastaOuArquivo) || pastaOuArquivo.back() == '/')
      pasta = pastaOuArquivo;  // a folder named as such
    else
      pasta = fs::path(pastaOuArquivo).parent_path().string();  // a file name: its folder
    pasta = ComBarraFinal(pasta);
    for (auto& n : notas_) n->GravarXml(pasta + ChaveDaNota(*n) + "-nfe.xml", GerarTXT);
  } catch (const std::exception&) {
    return false;
  }
  return true;
}

bool TNotasFiscais::CarregarArquivo(const std::string& arquivo, bool GerarXml) {
  return carregar(lerArquivo(arquivo), arquivo, GerarXml);
}

bool TNotasFiscais::CarregarTexto(const std::string& texto, bool GerarXml) { return carregar(texto, {}, GerarXml); }

// Adds to the list without clearing it. Text with no "</NFe>" adds nothing and still returns true,
// so a caller that needs a note must check Count.
bool TNotasFiscais::carregar(const std::string& texto, const std::string& arquivo, bool GerarXml) {
  TGeralConf& g = Configuracoes().Geral();
  std::string resto = texto;
  while (resto.find("</NFe>") != std::string::npos) {
    // The next document is a processed note when one opens before the first note closes, else a
    // plain note: a processed note further on is never swallowed with the notes before it.
    const std::size_t fimNFe = resto.find("</NFe>");
    const std::size_t inicioProc = resto.find("<nfeProc");
    const std::size_t fimProc = resto.find("</nfeProc>");
    // 6 is the length of "</NFe>" and, below, 10 that of "</nfeProc>", so the cut falls right
    // after the closing tag.
    std::size_t fim = fimNFe + 6;
    if (inicioProc != std::string::npos && inicioProc < fimNFe && fimProc != std::string::npos)
      fim = fimProc + 10;
    const std::string documento = resto.substr(0, fim);
    // The trimmed view points into resto, so it is copied to a new string before resto is
    // replaced.
    resto = std::string(Aparar(std::string_view(resto).substr(fim)));

    NotaFiscal& n = Add();
    try {
      TNFeR leitor(n.NFe());
      leitor.Leitor.Arquivo = documento;
      leitor.InterpretarXml();
    } catch (...) {
      // Removes the half-read note; notes already read from the same text stay in the list.
      notas_.pop_back();
      throw;
    }
    // The configuration is shared by the list, so after a text with several notes the last one
    // read decides the model.
    g.SetModeloDF(n.NFe().Ide.modelo == 65 ? moNFCe : moNFe);
    std::string versao = n.NFe().infNFe.VersaoStr();  // versao="3.10"
    versao = TrechoEntre(versao, "\"", "\"");
    bool ok = false;
    const TdfeVersaoDF lida = CodigoParaVersaoDF(ok, versao);
    if (ok) g.VersaoDF = lida;
    n.XmlGerado = documento;
    // The whole input, while XmlGerado holds just this note's part of it; notes from one text
    // share the same XmlLido.
    n.XmlLido = texto;
    n.NomeArquivo = arquivo;
  }
  if (GerarXml) GerarTodas();
  return true;
}

void TNotasFiscais::ImprimirDANFE() {
  TNfxNFeDANFEClass* danfe = componente_.DANFE();
  if (!danfe) throw ENfxNFeException(kSemDANFE);
  // A null note means that no single note is chosen, unlike NotaFiscal::Imprimir, which passes its
  // own.
  danfe->Imprimir(nullptr);
}

// ---- the mail thread ---------------------------------------------------------------------------

std::shared_ptr<TSendMailThread> TSendMailThread::Criar() {
  // Start uses shared_from_this, which needs an object already owned by a shared_ptr; creating it
  // here ensures that.
  return std::shared_ptr<TSendMailThread>(new TSendMailThread());
}

void TSendMailThread::Start() {
  // The thread holds its own reference, so the object lives until Execute ends even if the caller
  // lets go of it. Being detached, the thread cannot be joined; AguardarTermino is the way to
  // wait.
  auto eu = shared_from_this();
  std::thread([eu] { eu->Execute(); }).detach();
}

bool TSendMailThread::AguardarTermino(unsigned ms) {
  std::unique_lock<std::mutex> trava(mutex_);
  // The condition is tested before sleeping, so a send that has already ended returns true at
  // once. False means the time ran out, and the send goes on.
  return fim_.wait_for(trava, std::chrono::milliseconds(ms), [this] { return terminado_.load(); });
}

void TSendMailThread::Execute() {
  TResultadoEmail r;
  try {
    std::vector<std::string> para{sTo};
    para.insert(para.end(), sCC.begin(), sCC.end());
    smtp.Enviar(sFrom, para, slmsg_Lines, "");
    r.Enviado = true;
  } catch (const std::exception& e) {
    r.Erro = e.what();
  } catch (...) {
    r.Erro = "Erro desconhecido no envio do e-mail";
  }
  // Reached after success and failure alike, so the password does not outlast the send.
  smtp.Senha.Limpar();
  // The outcome is reported before the thread counts as ended, so that a caller that waited
  // finds it reported.
  if (OnConcluido) {
    // An exception leaving the thread's function would end the program, and it would also skip
    // setting terminado_ below.
    try {
      OnConcluido(r);
    } catch (...) {
    }
  }
  {
    // The flag changes under the mutex, so a waiter cannot test it, find it false and then miss
    // the notification before it sleeps.
    std::lock_guard<std::mutex> trava(mutex_);
    resultado_ = r;
    terminado_ = true;
  }
  fim_.notify_all();
}

}  // namespace nfe
