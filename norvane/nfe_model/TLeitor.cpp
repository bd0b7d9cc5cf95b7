/*
 * Cuts groups out of XML text by plain substring search and turns single elements into typed
 * values. A caller loads a text into Arquivo, cuts a group with RecortarGrupo, and then reads from
 * Grupo with LerValor, LerCNPJouCPF or LerAtributo. A cut replaces Grupo, so the elements of an
 * outer group are read before an inner one is cut. An absent group or element yields an empty
 * text, or zero for the numeric and date kinds, while malformed dates and overlong integers throw
 * ELeitorException.
 */
#include "norvane/nfe_model/TLeitor.h"

#include <fstream>
#include <sstream>

#include "norvane/nfe_model/dfeAuxiliar.h"

namespace nfe {

namespace {

// Works on bytes; the cast keeps accented UTF-8 bytes, negative where char is signed, from
// counting as below a space.
std::string_view apararFim(std::string_view s) {
  while (!s.empty() && static_cast<unsigned char>(s.back()) <= ' ') s.remove_suffix(1);
  return s;
}

// The first of the end markers "</fim>" or "</fim:" in t from `desde`: its position and length.
bool acharFim(std::string_view t, std::string_view fim, std::size_t desde, std::size_t& pos,
              std::size_t& tam) {
  // The plain marker is searched through the whole rest before the colon form is tried, so it wins
  // even over an earlier colon form.
  const std::string a = "</" + std::string(fim) + ">";
  pos = t.find(a, desde);
  if (pos != std::string_view::npos) {
    tam = a.size();
    return true;
  }
  const std::string b = "</" + std::string(fim) + ":";
  pos = t.find(b, desde);
  if (pos != std::string_view::npos) {
    tam = b.size();
    return true;
  }
  return false;
}

[[noreturn]] void conteudoInvalido(std::string_view tag, std::string_view texto) {
  throw ELeitorException("Tag <" + std::string(tag) + "> com conteúdo inválido. " +
                         std::string(texto));
}

// The number formed by characters [ini, ini + n) of the text (1-based), which must all be digits.
int parte(std::string_view tag, std::string_view texto, std::size_t ini, std::size_t n) {
  // A text too short for the part throws before the loop indexes it; a longer one passes, so
  // whatever follows the parts read is ignored.
  if (ini == 0 || ini - 1 + n > texto.size()) conteudoInvalido(tag, texto);
  int v = 0;
  for (std::size_t i = ini - 1; i < ini - 1 + n; ++i) {
    const char c = texto[i];
    if (c < '0' || c > '9') conteudoInvalido(tag, texto);
    v = v * 10 + (c - '0');
  }
  return v;
}

double dataHora(std::string_view tag, std::string_view texto, int ano, int mes, int dia, int hora,
                int minuto, int segundo) {
  double r = 0;
  if (!CodificarDataHora(ano, mes, dia, hora, minuto, segundo, r)) conteudoInvalido(tag, texto);
  return r;
}

}  // namespace

bool TLeitor::CarregarArquivo(const std::string& caminho) {
  std::ifstream f(caminho, std::ios::binary);
  if (!f) throw std::runtime_error("Não foi possível abrir o arquivo " + caminho);
  std::ostringstream ss;
  ss << f.rdbuf();
  CarregarTexto(ss.str());
  return true;
}

// CR LF, a lone CR and a lone LF each end a line, and a final line end adds nothing: "a\nb\r\nc\r"
// becomes "a\r\nb\r\nc". Only Arquivo changes; Grupo and the levels keep their former cut.
void TLeitor::CarregarTexto(const std::string& bruto) {
  std::string texto;
  texto.reserve(bruto.size() + bruto.size() / 16);
  std::size_t i = 0;
  bool primeira = true;
  while (i < bruto.size()) {
    std::size_t j = i;
    while (j < bruto.size() && bruto[j] != '\r' && bruto[j] != '\n') ++j;
    if (!primeira) texto += "\r\n";
    texto.append(bruto, i, j - i);
    primeira = false;
    if (j < bruto.size() && bruto[j] == '\r' && j + 1 < bruto.size() && bruto[j + 1] == '\n') ++j;
    i = j + 1;
  }
  Arquivo = std::move(texto);
}

std::string TLeitor::RecortarGrupo(int nivel, std::string_view tag, std::string_view tagFim,
                                   int ocorrencia) {
  if (nivel < 1 || nivel > 9) throw std::out_of_range("Nível de grupo fora de 1 a 9");
  // Refreshed at each call, so a direct change to the public Arquivo is seen by the next cut at
  // level 1.
  niveis_[0] = Arquivo;
  const std::string fim(Aparar(tagFim).empty() ? tag : Aparar(tagFim));
  std::string_view texto = niveis_[static_cast<std::size_t>(nivel - 1)];
  Grupo.clear();

  std::size_t pos = 0;
  std::size_t tam = 0;
  // Passes one end marker per earlier occurrence, two for occurrence 3; running out of markers
  // empties the text and so the result.
  for (int i = 1; i < ocorrencia; ++i) {
    const std::string marca = "</" + fim + ">";
    const std::size_t p = texto.find(marca);
    if (p == std::string_view::npos) {
      texto = {};
      break;
    }
    texto.remove_prefix(p + marca.size());
  }
  // Ends the text at this occurrence's end marker, so that the start tag of a later group cannot
  // be taken for this one.
  if (acharFim(texto, fim, 0, pos, tam)) texto = texto.substr(0, pos + tam);

  // The character after the name is part of the search, which keeps "det" from matching
  // "detExport".
  std::size_t ini = texto.find("<" + std::string(tag) + ">");
  if (ini == std::string_view::npos) ini = texto.find("<" + std::string(tag) + " ");
  if (ini == std::string_view::npos) ini = texto.find("<" + std::string(tag) + ":");
  std::string resultado;
  if (ini != std::string_view::npos && acharFim(texto, fim, ini, pos, tam)) {
    resultado = std::string(apararFim(texto.substr(ini, pos + tam - ini)));
  }
  Grupo = resultado;
  // An empty result is stored too, so a cut one level deeper finds nothing instead of the former
  // group's content.
  niveis_[static_cast<std::size_t>(nivel)] = resultado;
  return resultado;
}

TValorCampo TLeitor::LerValor(TTipoCampo tipo, std::string_view tagIn,
                              std::string_view tagLimite) const {
  const std::string TAG = MaiusculasAscii(Aparar(tagIn));
  // Names are matched without regard to case in this copy, but the value is taken from Grupo by
  // the same offsets, so upper-casing must keep the length.
  const std::string grupo = MaiusculasAscii(Grupo);
  const std::string abre = "<" + TAG + ">";
  const std::size_t p = grupo.find(abre);
  std::size_t q = p;
  // A limit tag missing from the group sets no limit; one found before the element leaves the
  // value empty.
  if (!Aparar(tagLimite).empty()) {
    q = grupo.find("<" + MaiusculasAscii(Aparar(tagLimite)) + ">");
    if (q == std::string::npos) q = p;
  }
  std::string texto;
  if (p != std::string::npos && q >= p) {
    const std::size_t fecha = grupo.find("</" + TAG + ">");
    const std::size_t ini = p + abre.size();
    if (fecha != std::string::npos && fecha >= ini) {
      texto = std::string(Aparar(std::string_view(Grupo).substr(ini, fecha - ini)));
    }
  }

  switch (tipo) {
    case tcTexto:
      return TValorCampo(DecodificarXml(texto));
    case tcEspecial:
      return TValorCampo(texto);
    case tcInteiro: {
      long long v = 0;
      bool algum = false;
      for (char c : texto) {
        if (c >= '0' && c <= '9') {
          algum = true;
          // Signs and separators are skipped, so "12.345-6" reads as 123456. The bound lets 18
          // significant digits through and throws at the 19th, before v could overflow.
          if (v > 99999999999999999LL) conteudoInvalido(TAG, texto);
          v = v * 10 + (c - '0');
        }
      }
      return TValorCampo(algum ? v : 0LL);
    }
    case tcDecimal2:
    case tcDecimal3:
    case tcDecimal4:
    case tcDecimal6:
    case tcDecimal10: {
      // The point is the decimal separator of the document, whatever the machine's settings.
      auto d = plat::Decimal::parse(texto);
      // Text that does not parse gives a default Decimal, not an exception as with dates.
      return TValorCampo(d ? *d : plat::Decimal());
    }
    case tcData:
    case tcDataHora:
    case tcHora:
    case tcDataDigitos:
    case tcHoraDigitos:
    case tcDataBR: {
      if (texto.empty()) return TValorCampo(0.0);
      // Positions (1-based) of year, month, day, hours, minutes, seconds; 0 for a part the kind
      // does not carry (a time alone lies on 30/12/1899).
      struct Posicoes {
        std::size_t ano, mes, dia, hora, minuto, segundo;
      };
      // In "2014-05-06T10:20:30-03:00" the hour starts at 12 and the seconds at 18; the zone
      // offset is not read, and separators are not checked.
      const Posicoes p = tipo == tcData          ? Posicoes{1, 6, 9, 0, 0, 0}
                         : tipo == tcDataHora    ? Posicoes{1, 6, 9, 12, 15, 18}
                         : tipo == tcHora        ? Posicoes{0, 0, 0, 1, 4, 7}
                         : tipo == tcDataDigitos ? Posicoes{1, 5, 7, 0, 0, 0}
                         : tipo == tcHoraDigitos ? Posicoes{0, 0, 0, 1, 3, 5}
                                                 : Posicoes{7, 4, 1, 0, 0, 0};
      auto ler = [&](std::size_t pos, std::size_t n, int padrao) {
        return pos == 0 ? padrao : parte(TAG, texto, pos, n);
      };
      return TValorCampo(dataHora(TAG, texto, ler(p.ano, 4, 1899), ler(p.mes, 2, 12), ler(p.dia, 2, 30),
                                  ler(p.hora, 2, 0), ler(p.minuto, 2, 0), ler(p.segundo, 2, 0)));
    }
  }
  conteudoInvalido(TAG, texto);
}

std::string TLeitor::LerCNPJouCPF(std::string_view tagLimite) const {
  std::string r = LerValor(tcTexto, "CNPJ", tagLimite).Texto();
  // An absent CNPJ and an empty one both read as empty text, so either leads to the CPF.
  if (r.empty()) r = LerValor(tcTexto, "CPF", tagLimite).Texto();
  return r;
}

std::string TLeitor::LerAtributo(std::string_view atributo) const {
  const std::string_view attr = Aparar(atributo);
  if (attr.empty()) return {};
  // The first place where the name occurs as plain text counts, in the exact case given; the value
  // lies between the next two quotes.
  const std::size_t p = Grupo.find(attr);
  if (p == std::string::npos) return {};
  const std::string_view resto = Aparar(std::string_view(Grupo).substr(p + attr.size()));
  const char aspa = resto.find('"') != std::string_view::npos ? '"' : '\'';
  const std::size_t a1 = resto.find(aspa);
  if (a1 == std::string_view::npos) return {};
  const std::size_t a2 = resto.find(aspa, a1 + 1);
  if (a2 == std::string_view::npos) return {};
  return DecodificarXml(std::string(resto.substr(a1 + 1, a2 - a1 - 1)));
}

}  // namespace nfe
