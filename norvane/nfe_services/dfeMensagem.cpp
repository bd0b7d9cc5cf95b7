/*
 * Holds the helpers shared by the request writers and answer readers. On the writing side it
 * builds the root tag text and the environment element; on the reading side it turns a TLeitor's
 * fields into typed values, with text passing through DesfazerReferencias. The readers work on the
 * reader's current group, which VersaoDoDocumento replaces.
 */
#include "norvane/nfe_services/dfeMensagem.h"

#include "norvane/nfe_model/TextoNFe.h"
#include "norvane/nfe_services/NfxNFeUtil.h"

namespace nfe {
namespace {

struct Referencia {
  std::string_view nome;
  std::string_view texto;
  bool xml;  // one of the XML references (undone only for an escaped document)
};

// Names are compared exactly, so "aacute" and "Aacute" are separate rows. "#39" is matched here
// before the numeric branch is tried.
constexpr Referencia kReferencias[] = {
    {"amp", "&", true},       {"lt", "<", true},        {"gt", ">", true},        {"quot", "\"", true},
    {"#39", "'", true},       {"apos", "'", true},      {"aacute", "á", false},   {"Aacute", "Á", false},
    {"acirc", "â", false},    {"Acirc", "Â", false},    {"atilde", "ã", false},   {"Atilde", "Ã", false},
    {"agrave", "à", false},   {"Agrave", "À", false},   {"eacute", "é", false},   {"Eacute", "É", false},
    {"ecirc", "ê", false},    {"Ecirc", "Ê", false},    {"iacute", "í", false},   {"Iacute", "Í", false},
    {"oacute", "ó", false},   {"Oacute", "Ó", false},   {"otilde", "õ", false},   {"Otilde", "Õ", false},
    {"ocirc", "ô", false},    {"Ocirc", "Ô", false},    {"uacute", "ú", false},   {"Uacute", "Ú", false},
    {"uuml", "ü", false},     {"Uuml", "Ü", false},     {"ccedil", "ç", false},   {"Ccedil", "Ç", false},
};

}  // namespace

// Replaced text goes straight to the result and is not scanned again, which is what keeps the
// decoding to a single level.
std::string DesfazerReferencias(std::string_view texto, bool referenciasXml) {
  std::string r;
  r.reserve(texto.size());
  std::size_t i = 0;
  while (i < texto.size()) {
    const char c = texto[i];
    if (c != '&') {
      r += c;
      ++i;
      continue;
    }
    const std::size_t fim = texto.find(';', i + 1);
    bool feito = false;
    // The limit allows names of up to 9 characters, enough for "atilde" or "#x10FFFF", and keeps a
    // lone '&' from pairing with a distant semicolon.
    if (fim != std::string_view::npos && fim - i <= 10) {
      const std::string_view nome = texto.substr(i + 1, fim - i - 1);
      for (const Referencia& ref : kReferencias) {
        if (ref.nome == nome && (referenciasXml || !ref.xml)) {
          r += ref.texto;
          feito = true;
          break;
        }
      }
      // Numeric references: "&#xE7;" is read as hexadecimal, 14 * 16 + 7 = 231, the letter ç. The
      // size test guarantees that nome[1] exists.
      if (!feito && referenciasXml && nome.size() > 1 && nome[0] == '#') {
        const bool hexa = nome[1] == 'x' || nome[1] == 'X';
        const std::string_view numero = nome.substr(hexa ? 2 : 1);
        char32_t valor = 0;
        bool ok = !numero.empty();
        for (char d : numero) {
          const int v = (d >= '0' && d <= '9')                ? d - '0'
                        : hexa && (d >= 'a' && d <= 'f')      ? d - 'a' + 10
                        : hexa && (d >= 'A' && d <= 'F')      ? d - 'A' + 10
                                                               : -1;
          // Testing valor before each multiplication keeps it far from overflowing 32 bits,
          // however many digits follow.
          if (v < 0 || valor > 0x10FFFF) {
            ok = false;
            break;
          }
          valor = valor * (hexa ? 16 : 10) + static_cast<char32_t>(v);
        }
        // Repeats the upper limit because the last digit is added after the loop's test; zero is
        // refused too.
        if (ok && valor > 0 && valor <= 0x10FFFF) {
          AcrescentarCaractere(r, valor);
          feito = true;
        }
      }
    }
    if (feito) {
      i = fim + 1;
    } else {
      // An '&' that starts no known reference is copied alone and scanning resumes right after it,
      // so "A & B &lt; C" still becomes "A & B < C".
      r += c;
      ++i;
    }
  }
  return r;
}


// The result has no angle brackets, as AbrirFecharGrupo expects. versao is inserted unescaped, so
// it must not contain quotes.
std::string RaizDaMensagem(std::string_view nome, std::string_view versao, bool versaoPrimeiro) {
  const std::string ns = "xmlns=\"" + std::string(NotaUtil::kNamespaceNFe) + "\"";
  const std::string v = "versao=\"" + std::string(versao) + "\"";
  return std::string(nome) + " " + (versaoPrimeiro ? v + " " + ns : ns + " " + v);
}

void EscreverTpAmb(TGerador& gerador, std::string_view id, TdfeTipoAmbiente tpAmb) {
  gerador.EscreverCampo(tcTexto, id, "tpAmb", 1, 1, 1, TipoAmbienteParaCodigo(tpAmb), "Identificação do Ambiente");
}

std::string LerTexto(const TLeitor& leitor, std::string_view tag) {
  // Trimming comes after decoding, so blanks that were written as references are trimmed as well.
  return std::string(Aparar(DesfazerReferencias(leitor.LerValor(tcEspecial, tag).Texto(), true)));
}

int LerInteiro(const TLeitor& leitor, std::string_view tag) {
  return static_cast<int>(leitor.LerValor(tcInteiro, tag).Inteiro());
}

double LerDataHora(const TLeitor& leitor, std::string_view tag) {
  return leitor.LerValor(tcDataHora, tag).DataHora();
}

double LerData(const TLeitor& leitor, std::string_view tag) { return leitor.LerValor(tcData, tag).DataHora(); }

plat::Decimal LerDecimal(const TLeitor& leitor, std::string_view tag) {
  return leitor.LerValor(tcDecimal2, tag).Decimal(2);
}

TdfeTipoAmbiente LerTpAmb(const TLeitor& leitor) {
  bool ok = false;
  // The ok flag is discarded: for a missing or unknown code the caller gets whatever
  // CodigoParaTipoAmbiente returns, with no sign of failure.
  return CodigoParaTipoAmbiente(ok, LerTexto(leitor, "tpAmb"));
}

std::string VersaoDoDocumento(TLeitor& leitor) {
  // This overwrites the current group with the whole text, so a caller that has already cut a
  // group must cut it again afterwards.
  leitor.Grupo = leitor.Arquivo;
  return leitor.LerAtributo("versao");
}

}  // namespace nfe
