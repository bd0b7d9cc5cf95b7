#include "norvane/nfe_services/NfxNFeUtil.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <map>
#include <mutex>

#include "norvane/nfe_model/NfxDFeUtil.h"
#include "norvane/nfe_model/TNFe.h"
#include "norvane/nfe_model/TextoNFe.h"
#include "norvane/nfe_model/dfeAuxiliar.h"
#include "norvane/nfe_services/AssinadorXml.h"
#include "norvane/nfe_services/CertificadoA1.h"
#include "norvane/nfe_services/ENfxNFeException.h"
#include "norvane/nfe_services/ValidadorSchema.h"

namespace nfe::NotaUtil {
namespace {

std::string trim(std::string_view t) { return std::string(Aparar(t)); }

// Characters `inicio` (from 1) to `inicio + n - 1` of a text, as far as it reaches.
std::string copia(std::string_view t, size_t inicio, size_t n) {
  if (inicio < 1 || inicio > t.size()) return {};
  return std::string(t.substr(inicio - 1, n));
}

// The digits of a text as `grupos` groups of four joined by single blanks.
std::string gruposDeQuatro(std::string_view texto, size_t grupos) {
  const std::string d = SomenteDigitos(texto);
  std::string r;
  for (size_t g = 0; g < grupos; ++g) {
    if (g > 0) r += ' ';
    r += copia(d, g * 4 + 1, 4);
  }
  return r;
}

// Where `trecho` first occurs in `texto` from `de` on (npos when it does not). A note's text is
// searched with the C library's search, which skips ahead by what it has seen instead of stopping
// at every '<' of the markup.
size_t procurar(std::string_view texto, std::string_view trecho, size_t de = 0) {
  if (de > texto.size()) return std::string_view::npos;
  const void* p = memmem(texto.data() + de, texto.size() - de, trecho.data(), trecho.size());
  return p != nullptr ? static_cast<size_t>(static_cast<const char*>(p) - texto.data()) : std::string_view::npos;
}

// The signed text on one line: no line breaks anywhere, no blanks from the signature value to the
// end of the Signature element, and one X509Certificate (the last one written) in KeyInfo. False
// when the text already was so (the signer's own output always is, but for a template written
// with blanks, a signer that wrote more certificates or a break in the signed text).
bool posProcessarAssinatura(std::string& texto) {
  bool mudou = false;
  // The breaks of the document were taken out before signing: one still here is a character of a
  // text (written as a reference in the document), part of what was signed. It goes back to a
  // reference, which reads as the same character, so the signature still holds.
  if (texto.find('\n') != std::string::npos || texto.find('\r') != std::string::npos) {
    std::string umaLinha;
    umaLinha.reserve(texto.size() + 64);
    for (const char c : texto) {
      if (c == '\n')
        umaLinha += "&#10;";
      else if (c == '\r')
        umaLinha += "&#13;";
      else
        umaLinha += c;
    }
    texto = std::move(umaLinha);
    mudou = true;
  }
  const size_t ini = procurar(texto, "<SignatureValue>");
  if (ini != std::string::npos) {
    size_t fim = procurar(texto, "</Signature>", ini);
    if (fim == std::string::npos) fim = texto.size();
    const auto comeco = texto.begin() + static_cast<std::ptrdiff_t>(ini);
    const auto final = texto.begin() + static_cast<std::ptrdiff_t>(fim);
    if (std::find(comeco, final, ' ') != final) {
      texto.erase(std::remove(comeco, final, ' '), final);
      mudou = true;
    }
  }
  const size_t primeiro = procurar(texto, "<X509Certificate>");
  const size_t ultimo = texto.rfind("<X509Certificate>");
  if (primeiro != std::string::npos && ultimo != primeiro) {
    texto.erase(primeiro, ultimo - primeiro);
    mudou = true;
  }
  return mudou;
}

// The schema file each kind of document was last validated against: a document of that kind is
// checked against it while it is signed, and the validation that follows takes that answer when
// it looks for the same schema, unchanged.
struct SchemasPorTipo {
  std::mutex trava;
  std::map<int, std::string> arquivos;
};

SchemasPorTipo& schemasPorTipo() {
  static SchemasPorTipo s;
  return s;
}

void lembrarSchema(int tipo, const std::string& arquivo) {
  SchemasPorTipo& s = schemasPorTipo();
  std::lock_guard<std::mutex> lock(s.trava);
  s.arquivos[tipo] = arquivo;
}

std::shared_ptr<_xmlSchema> schemaDoTipo(int tipo) {
  std::string arquivo;
  {
    SchemasPorTipo& s = schemasPorTipo();
    std::lock_guard<std::mutex> lock(s.trava);
    const auto it = s.arquivos.find(tipo);
    if (it == s.arquivos.end()) return nullptr;
    arquivo = it->second;
  }
  return SchemaJaCompilado(arquivo);
}

}  // namespace

std::string TemplateAssinatura(std::string_view uri) {
  std::string t;
  t.reserve(640 + uri.size());
  for (const std::string_view parte :
       {std::string_view("<Signature xmlns=\""), kNamespaceDSig,
        std::string_view("\"><SignedInfo><CanonicalizationMethod Algorithm=\""), kAlgoritmoC14N,
        std::string_view("\"/><SignatureMethod Algorithm=\""), kAlgoritmoRsaSha1,
        std::string_view("\"/><Reference URI=\"#"), uri, std::string_view("\"><Transforms><Transform Algorithm=\""),
        kAlgoritmoEnveloped, std::string_view("\"/><Transform Algorithm=\""), kAlgoritmoC14N,
        std::string_view("\"/></Transforms><DigestMethod Algorithm=\""), kAlgoritmoSha1,
        std::string_view("\"/><DigestValue></DigestValue></Reference></SignedInfo><SignatureValue></SignatureValue>"
                         "<KeyInfo></KeyInfo></Signature>")})
    t.append(parte);
  return t;
}

std::string AssinaturaDeForma(std::string_view uri) {
  std::string t = TemplateAssinatura(uri);
  auto preenche = [&t](const std::string& vazio, const std::string& cheio) {
    if (const size_t p = t.find(vazio); p != std::string::npos) t.replace(p, vazio.size(), cheio);
  };
  // A 20-byte digest, and base64 values standing for the signature and the certificate.
  preenche("<DigestValue></DigestValue>", "<DigestValue>AAAAAAAAAAAAAAAAAAAAAAAAAAA=</DigestValue>");
  preenche("<SignatureValue></SignatureValue>", "<SignatureValue>AAAA</SignatureValue>");
  preenche("<KeyInfo></KeyInfo>", "<KeyInfo><X509Data><X509Certificate>AAAA</X509Certificate></X509Data></KeyInfo>");
  return t;
}

int TipoDoDocumento(std::string_view documento) {
  if (procurar(documento, "<infNFe") != std::string_view::npos) return 1;
  if (procurar(documento, "<infCanc") != std::string_view::npos) return 2;
  if (procurar(documento, "<infInut") != std::string_view::npos) return 3;
  if (procurar(documento, "<infEvento") == std::string_view::npos) return 4;
  std::string evento;
  const size_t ini = procurar(documento, "<tpEvento>");
  if (ini != std::string_view::npos) {
    const size_t de = ini + std::string_view("<tpEvento>").size();
    const size_t fim = procurar(documento, "</tpEvento>", de);
    if (fim != std::string_view::npos) evento = trim(documento.substr(de, fim - de));
  }
  if (evento == "110111") return 6;
  if (evento == "210200") return 7;
  if (evento == "210210") return 8;
  if (evento == "210220") return 9;
  if (evento == "210240") return 10;
  if (evento == "110140") return 11;
  return 5;
}

std::string_view FechamentoDoDocumento(int tipo) {
  switch (tipo) {
    case 1: return "</NFe>";
    case 2: return "</cancNFe>";
    case 3: return "</inutNFe>";
    case 4: return "</envDPEC>";
    default: return "</evento>";
  }
}

std::string_view SchemaDoDocumento(int tipo) {
  switch (tipo) {
    case 1: return "nfe_v";
    case 2: return "cancNFe_v";
    case 3: return "inutNFe_v";
    case 4: return "envDPEC_v";
    case 6: return "envEventoCancNFe_v";
    case 7:
    case 8:
    case 9:
    case 10: return "envConfRecebto_v";
    case 11: return "envEPEC_v";
    default: return "envCCe_v";
  }
}

TServicoNFe ServicoDoSchema(int tipo) {
  switch (tipo) {
    case 1: return svRecepcao;
    case 2: return svCancelamento;
    case 3: return svInutilizacao;
    case 4: return svEnvioDPEC;
    case 5: return svCartaCorrecao;
    case 11: return svEventoAN;
    default: return svEvento;
  }
}

std::string ArquivoSchema(const std::string& pasta, int tipo, TdfeModeloDF modelo, TdfeVersaoDF versao) {
  return pasta + std::string(SchemaDoDocumento(tipo)) + VersaoDadosDoServico(modelo, versao, ServicoDoSchema(tipo)) +
         ".xsd";
}

bool AssinarXml(const std::string& documento, const TCertificadoA1& certificado, std::string& mensagem,
                std::string& assinado) {
  mensagem.clear();
  // Line breaks go before the digest is computed: removed afterwards they would change the
  // signed text. The copy has room for the template.
  std::string texto;
  texto.reserve(documento.size() + 1024);
  if (documento.find('\n') == std::string::npos && documento.find('\r') == std::string::npos) {
    texto.assign(documento);
  } else {
    texto.resize(documento.size());
    char* fim = texto.data();
    for (const char c : documento)
      if (c != '\n' && c != '\r') *fim++ = c;
    texto.resize(static_cast<size_t>(fim - texto.data()));
  }

  const int tipo = TipoDoDocumento(texto);
  if (procurar(texto, "<Signature") == std::string::npos) {
    const size_t id = texto.find("Id=", 5);
    if (id == std::string::npos) throw ENfxNFeException("Não encontrei inicio do URI: Id=");
    const size_t aspas1 = texto.find('"', id + 2);
    if (aspas1 == std::string::npos) throw ENfxNFeException("Não encontrei inicio do URI: aspas inicial");
    const size_t aspas2 = texto.find('"', aspas1 + 1);
    if (aspas2 == std::string::npos) throw ENfxNFeException("Não encontrei inicio do URI: aspas final");
    const std::string uri = texto.substr(aspas1 + 1, aspas2 - aspas1 - 1);

    const std::string_view fechamento = FechamentoDoDocumento(tipo);
    const size_t corte = procurar(texto, fechamento);
    if (corte == std::string::npos) throw ENfxNFeException("Não foi possível carregar o arquivo: " + texto);
    texto.insert(corte, TemplateAssinatura(uri));
  }

  std::string declaracao;
  if (texto.compare(0, 5, "<?xml") == 0)
    if (const size_t fim = texto.find("?>"); fim != std::string::npos) declaracao = texto.substr(0, fim + 2);

  std::shared_ptr<_xmlDoc> arvore;
  std::optional<VereditoDoSchema> veredito;
  std::string resultado =
      AssinarDocumentoComTemplate(texto, certificado, &arvore, schemaDoTipo(tipo), &veredito);
  // A text changed after serialising is no longer the tree's: it is parsed again when validated.
  if (posProcessarAssinatura(resultado)) arvore.reset();
  // The signer writes no declaration: the document's own goes in front.
  if (!declaracao.empty()) resultado.insert(0, declaracao);
  // The validation that usually follows takes the answer of the check made while signing, or
  // checks the signed tree, instead of parsing the text again.
  if (arvore) GuardarArvoreDoDocumento(resultado, std::move(arvore), std::move(veredito));
  assinado = std::move(resultado);
  return true;
}

bool ValidarXml(const std::string& documento, std::string& mensagem, TdfeVersaoDF versao, TdfeModeloDF modelo,
                const std::string& pastaSchemas) {
  mensagem.clear();
  const int tipo = TipoDoDocumento(documento);
  std::string pasta = pastaSchemas;
  if (!pasta.empty()) {
    if (pasta.back() != '/') pasta += '/';
  } else {
    pasta = PastaDoPrograma() + "Schemas/";
  }
  const std::string arquivo = ArquivoSchema(pasta, tipo, modelo, versao);
  lembrarSchema(tipo, arquivo);
  try {
    // The schema file is looked at once, by the validator; the folder only when the file is missing.
    return ValidarContraSchema(documento, arquivo, mensagem);
  } catch (const ENfxNFeException&) {
    std::error_code ec;
    if (!std::filesystem::is_directory(pasta, ec))
      throw ENfxNFeException("Diretório de Schemas não encontrado\r\n" + pasta);
    throw;
  }
}

std::string DadosContingencia(const TNFe& nfe) {
  const bool exterior = nfe.Dest.EnderDest.UF == SiglaUFExterior;
  std::string dados;
  if (exterior) {
    dados = "99";
  } else {
    const int cMun = nfe.Ide.tpNF == tnSaida ? nfe.Dest.EnderDest.cMun : nfe.Emit.EnderEmit.cMun;
    dados = copia(std::to_string(cMun), 1, 2);
  }
  switch (nfe.Ide.tpEmis) {
    case teContingencia: dados += '2'; break;
    case teFSDA: dados += '5'; break;
    case teSVCAN: dados += '6'; break;
    case teSVCRS: dados += '7'; break;
    default: dados += '0'; break;
  }
  // The document's digits: a CNPJ or CPF typed with its punctuation gives the same data.
  std::string documento = exterior ? std::string() : SomenteDigitos(nfe.Dest.CNPJCPF).substr(0, 14);
  if (documento.size() < 14) documento.insert(0, 14 - documento.size(), '0');
  dados += documento;
  std::string total = SomenteDigitos(nfe.Total.ICMSTot.vNF.toFixed(2));
  if (total.size() < 14) total.insert(0, 14 - total.size(), '0');
  dados += total;
  dados += nfe.Total.ICMSTot.vICMS != 0 ? '1' : '2';
  dados += nfe.Total.ICMSTot.vST != 0 ? '1' : '2';
  const int dia = DecodificarDataHora(nfe.Ide.dEmi).dia;
  dados += (dia < 10 ? "0" : "") + std::to_string(dia);
  int digito = 0;
  if (DigitoContingencia(dados, digito)) dados += static_cast<char>('0' + digito);
  return dados;
}

bool DigitoContingencia(std::string_view texto, int& digito) {
  // Weights 2 to 9 from the right end, 0 for a remainder of 0 or 1.
  const std::string digitos = SomenteDigitos(texto);
  if (digitos.size() != 35) return false;
  digito = std::stoi(DFeUtil::Modulo11(digitos));
  return true;
}

std::string FormatarChaveAcesso(std::string_view chave) { return gruposDeQuatro(chave, 11); }

std::string FormatarDadosContingencia(std::string_view dados) { return gruposDeQuatro(dados, 9); }

std::string FormatarCEP(std::string_view cep) {
  std::string d = SomenteDigitos(cep);
  if (d.size() < 8) d.insert(0, 8 - d.size(), '0');
  if (d.find_first_not_of('0') == std::string::npos) return std::string(9, ' ');
  return copia(d, 1, 5) + "-" + copia(d, 6, 3);
}

std::string FormatarNumeroDocumento(std::string_view numero) {
  std::string n = trim(numero).substr(0, 9);
  if (n.size() < 9) n.insert(0, 9 - n.size(), '0');
  return n.substr(0, 3) + "." + n.substr(3, 3) + "." + n.substr(6, 3);
}

std::string MascaraDecimais(int casas) {
  std::string r = "0";
  if (casas > 0) r += "." + std::string(static_cast<size_t>(casas), '0');
  return r;
}

std::string MaiusculasComAcentos(std::string_view texto) { return DFeUtil::MaiusculasComAcentos(texto); }

std::string PastaDoPrograma() { return DFeUtil::PastaDoPrograma(); }

std::string ModeloDaChave(std::string_view chave) {
  const std::string d = SomenteDigitos(chave);
  if (!ChaveAcessoValida("NFe" + d)) return {};
  return copia(d, 21, 2);
}

bool StatusProcessado(int status) {
  return status == 100 || status == 110 || status == 150 || status == 301 || status == 302;
}

}  // namespace nfe::NotaUtil
