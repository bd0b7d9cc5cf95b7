/*
 * Converts texts, numbers and dates between their XML and printed forms, and checks the numbers of
 * import and export documents. The mask methods share one pattern: reduce the input to its digits,
 * then cut pieces out with Trecho, which tolerates short input. The document checks also start
 * from the digits, then test length, year and check digit through AnoProximo and Modulo11. Results
 * depend on the arguments, except that the year checks read the clock and PastaDoPrograma reads
 * the environment and the process's own path.
 */
#include "norvane/nfe_model/NfxDFeUtil.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "norvane/nfe_model/TextoNFe.h"
#include "norvane/nfe_model/dfeAuxiliar.h"

namespace nfe {

namespace {

// Characters [inicio, inicio + n) (1-based) of a text; shorter or empty past its end.
std::string Trecho(std::string_view s, std::size_t inicio, std::size_t n) {
  // An inicio of 0 wraps round to the largest size_t and so gives an empty text as well. substr
  // shortens n by itself when fewer characters are left.
  if (inicio - 1 >= s.size()) return {};
  return std::string(s.substr(inicio - 1, n));
}

int Digito(char c) { return c - '0'; }

// The caller must pass digits and few of them: neither other characters nor overflow are checked.
// Callers here pass at most four. An empty text gives 0.
long long NumeroDe(std::string_view digitos) {
  long long v = 0;
  for (char c : digitos) v = v * 10 + Digito(c);
  return v;
}

// Whether a two-digit year lies within a year of the current one (read from the clock).
bool AnoProximo(std::string_view doisDigitos) {
  // With a current year of 2024, yy is 24 and the texts "23", "24" and "25" are accepted.
  const int yy = DecodificarDataHora(Agora()).ano % 100;
  const long long ano = NumeroDe(doisDigitos);
  return ano >= yy - 1 && ano <= yy + 1;
}

}  // namespace

// Expects raw text and must be applied once, because a second pass would escape the ampersands of
// the first. Listed accented letters lose their accent; a character without a case of its own goes
// through as it is.
std::string DFeUtil::TextoParaXml(std::string_view texto) {
  std::string r;
  char32_t anterior = 0;
  for (char32_t c : CaracteresDoTexto(texto)) {
    const char32_t este = c;
    switch (c) {
      case U' ':
        // Compares with the previous input character, so a run of blanks shrinks to one. Blanks at
        // either end are left to the trim on return.
        if (anterior != U' ') r += ' ';
        break;
      case U'"': r += "&quot;"; break;
      case U'&': r += "&amp;"; break;
      case U'\'': r += "&#39;"; break;
      case U'<': r += "&lt;"; break;
      case U'>': r += "&gt;"; break;
      case U'À': case U'Á': case U'Â': case U'Ã': r += 'A'; break;
      case U'Ç': r += 'C'; break;
      case U'É': case U'Ê': r += 'E'; break;
      case U'Í': r += 'I'; break;
      case U'Ó': case U'Ô': case U'Õ': r += 'O'; break;
      case U'Ú': case U'Û': case U'Ü': r += 'U'; break;
      case U'à': case U'á': case U'â': case U'ã': r += 'a'; break;
      case U'ç': r += 'c'; break;
      case U'é': case U'ê': r += 'e'; break;
      case U'í': r += 'i'; break;
      case U'ó': case U'ô': case U'õ': r += 'o'; break;
      case U'ú': case U'û': case U'ü': r += 'u'; break;
      default: AcrescentarCaractere(r, c);
    }
    anterior = este;
  }
  return std::string(Aparar(r));
}

std::string DFeUtil::SoAlgarismos(std::string_view texto) { return SomenteDigitos(texto); }

std::string DFeUtil::CompletarEsquerda(std::string_view texto, int tamanho, char caractere) {
  return CompletarTexto(texto, tamanho, caractere);
}

std::string DFeUtil::ZerosAEsquerda(std::string_view texto, int tamanho) { return PreencherComZeros(texto, tamanho); }

std::string DFeUtil::IntZerosAEsquerda(long long valor, int tamanho) {
  return CompletarTexto(std::to_string(valor), tamanho, '0');
}

std::size_t DFeUtil::PosicaoAPartirDe(std::string_view procurado, std::string_view texto, std::size_t inicio) {
  return PosicaoDesde(procurado, texto, inicio);
}

std::size_t DFeUtil::UltimaPosicao(std::string_view procurado, std::string_view texto) {
  // Positions are 1-based and 0 means not found: "a" in "banana" gives 6. An empty search text
  // needs this guard, as rfind would report a match at the end.
  if (procurado.empty()) return 0;
  const std::size_t p = texto.rfind(procurado);
  return p == std::string_view::npos ? 0 : p + 1;
}

plat::Decimal DFeUtil::TextoParaValor(std::string_view texto) {
  std::string t(Aparar(texto));
  // Turns every comma into a point but removes no grouping: "12,5" becomes "12.5", while
  // "1.234,50" reaches fromString as "1.234.50".
  for (char& c : t)
    if (c == ',') c = '.';
  // Throws the same type that TextoParaValorDef catches, so a blank text yields the default there.
  if (t.empty()) throw plat::DecimalError("'' não é um valor numérico válido");
  return plat::Decimal::fromString(t);
}

plat::Decimal DFeUtil::TextoParaValorDef(std::string_view texto, const plat::Decimal& padrao) {
  try {
    return TextoParaValor(texto);
  } catch (const plat::DecimalError&) {
    return padrao;
  }
}

// The mask uses a point for decimals and a comma for grouping, but the result has them the
// Brazilian way round: "#,##0.00" with 1234.5 gives "1.234,50". Text before the first and after
// the last placeholder is copied unchanged.
std::string DFeUtil::FormatarValor(std::string_view mascara, const plat::Decimal& valor) {
  // Only the first section of a "positive;negative;zero" pattern is used.
  const std::string_view padrao = mascara.substr(0, mascara.find(';'));
  const std::size_t primeiro = padrao.find_first_of("0#.,");
  // A mask without placeholders is pure text and is returned without the value.
  if (primeiro == std::string_view::npos) return std::string(padrao);
  const std::size_t ultimo = padrao.find_last_of("0#.,");
  const std::string_view antes = padrao.substr(0, primeiro);
  const std::string_view numero = padrao.substr(primeiro, ultimo - primeiro + 1);
  const std::string_view depois = padrao.substr(ultimo + 1);
  const std::size_t ponto = numero.find('.');
  const std::string_view inteira = numero.substr(0, ponto);
  const std::string_view decimal = ponto == std::string_view::npos ? std::string_view() : numero.substr(ponto + 1);
  int minimoDecimais = 0, maximoDecimais = 0, minimoInteiros = 0;
  for (char c : decimal) {
    if (c == '0') ++minimoDecimais, ++maximoDecimais;
    else if (c == '#') ++maximoDecimais;
  }
  for (char c : inteira)
    if (c == '0') ++minimoInteiros;
  const bool milhares = inteira.find(',') != std::string_view::npos;

  // Rounds to the most decimals the mask allows, before the split, so that a carry reaches the
  // integer part: 9.995 with two decimals becomes 10.00.
  const plat::Decimal arredondado = valor.rounded(maximoDecimais, plat::Rounding::HalfAwayFromZero);
  std::string fixo = arredondado.abs().toFixed(maximoDecimais);  // "1234.50"
  std::string parteInteira = fixo.substr(0, fixo.find('.'));
  // Without decimals fixo has no point, and npos + 1 would wrap to 0 and copy the integer part
  // into the decimals. The loop below then drops the trailing zeros that come from "#" places.
  std::string parteDecimal = maximoDecimais > 0 ? fixo.substr(fixo.find('.') + 1) : std::string();
  while (static_cast<int>(parteDecimal.size()) > minimoDecimais && parteDecimal.back() == '0') parteDecimal.pop_back();
  // A mask without a "0" before the point shows no leading zero: "#.00" with 0.5 gives ",50".
  if (parteInteira == "0" && minimoInteiros == 0) parteInteira.clear();
  while (static_cast<int>(parteInteira.size()) < minimoInteiros) parteInteira.insert(0, "0");
  // Works from right to left, so an inserted point doesn't shift the places still to come:
  // "1234567" becomes "1234.567", then "1.234.567". Zeros added as padding are grouped too.
  if (milhares)
    for (int i = static_cast<int>(parteInteira.size()) - 3; i > 0; i -= 3) parteInteira.insert(static_cast<std::size_t>(i), ".");
  std::string r = parteInteira;
  if (!parteDecimal.empty()) r += "," + parteDecimal;
  // The sign comes from the rounded value, so an amount that rounds to zero shows no minus. It
  // stands after the prefix of the mask, as in "R$ -5,00".
  if (arredondado.sign() < 0) r.insert(0, "-");
  return std::string(antes) + r + std::string(depois);
}

// The number of digits isn't checked: the separators appear even where digits run out ("12" gives
// "12../-"), and digits after the fourteenth are dropped.
std::string DFeUtil::MascaraCNPJ(std::string_view texto) {
  const std::string d = SomenteDigitos(texto);
  if (d.empty()) return {};
  return Trecho(d, 1, 2) + "." + Trecho(d, 3, 3) + "." + Trecho(d, 6, 3) + "/" + Trecho(d, 9, 4) + "-" + Trecho(d, 13, 2);
}

std::string DFeUtil::MascaraCPF(std::string_view texto) {
  const std::string d = SomenteDigitos(texto);
  if (d.empty()) return {};
  return Trecho(d, 1, 3) + "." + Trecho(d, 4, 3) + "." + Trecho(d, 7, 3) + "-" + Trecho(d, 10, 2);
}

std::string DFeUtil::MascaraCEP(std::string_view texto) {
  const std::string d = CompletarTexto(SomenteDigitos(texto).substr(0, 8), 8, '0');
  // No digits or all zeros count as no CEP; nine blanks keep the width of a filled one such as
  // "01001-000".
  if (d == "00000000") return std::string(9, ' ');
  return Trecho(d, 1, 5) + "-" + Trecho(d, 6, 3);
}

std::string DFeUtil::MascaraNumeroNota(std::string_view texto) {
  const std::string d = CompletarTexto(SomenteDigitos(texto).substr(0, 9), 9, '0');
  return Trecho(d, 1, 3) + "." + Trecho(d, 4, 3) + "." + Trecho(d, 7, 3);
}

std::string DFeUtil::MascaraTelefone(std::string_view texto) {
  std::string t = SomenteDigitos(texto);
  // Also protects the next step, where t.size() - 1 would wrap on an empty text. A number made of
  // zeros keeps a single one.
  if (t.empty()) return {};
  // Read as a number: leading zeros go.
  t.erase(0, std::min(t.find_first_not_of('0'), t.size() - 1));
  // Has to come before the split by length: "08001234567" has lost its zero and would otherwise be
  // read as area code 80. Here it becomes "0800-123-4567".
  if (t.rfind("800", 0) == 0) return "0" + Trecho(t, 1, 3) + "-" + Trecho(t, 4, 3) + "-" + Trecho(t, 7, 4);
  switch (t.size()) {
    case 8: return "(  )" + Trecho(t, 1, 4) + "-" + Trecho(t, 5, 4);
    case 9:
      if (t[0] == '9') return "(  )" + Trecho(t, 1, 5) + "-" + Trecho(t, 6, 4);
      return "(0" + Trecho(t, 1, 1) + ")" + Trecho(t, 2, 4) + "-" + Trecho(t, 6, 4);
    case 12: return "(" + Trecho(t, 1, 4) + ")" + Trecho(t, 5, 4) + "-" + Trecho(t, 9, 4);
    case 13: return "(" + Trecho(t, 1, 4) + ")" + Trecho(t, 5, 5) + "-" + Trecho(t, 10, 4);
    default: break;
  }
  // Padding to twelve lets the leading zeros tell the length. Ten digits start with "00" and give
  // "(11)3333-4444"; eleven start with a single zero and give "(11)93333-4444".
  t = CompletarTexto(t.substr(0, 12), 12, '0');
  if (t.rfind("00", 0) == 0) return "(" + Trecho(t, 3, 2) + ")" + Trecho(t, 5, 4) + "-" + Trecho(t, 9, 4);
  return "(" + Trecho(t, 2, 2) + ")" + Trecho(t, 4, 5) + "-" + Trecho(t, 9, 4);
}

std::string DFeUtil::DataParaXml(TDateTime data) {
  if (data == 0) return {};
  const TDataHoraPartes p = DecodificarDataHora(data);
  return InteiroComZeros(p.ano, 4) + "-" + InteiroComZeros(p.mes, 2) + "-" + InteiroComZeros(p.dia, 2);
}

std::string DFeUtil::DataXmlParaTexto(std::string_view texto) {
  const std::string_view t = Aparar(texto);
  const std::size_t a = t.find('-');
  const std::size_t b = a == std::string_view::npos ? a : t.find('-', a + 1);
  // Needs two hyphens. The third piece takes the whole rest, so a time after the day fails the
  // digit and length test below and gives an empty text.
  if (b == std::string_view::npos) return {};
  const std::string_view partes[3] = {t.substr(0, a), t.substr(a + 1, b - a - 1), t.substr(b + 1)};
  for (std::string_view p : partes)
    if (p.empty() || p.size() > 4 || !ApenasDigitos(p)) return {};
  TDateTime data = 0;
  if (!CodificarDataHora(static_cast<int>(NumeroDe(partes[0])), static_cast<int>(NumeroDe(partes[1])),
                         static_cast<int>(NumeroDe(partes[2])), 0, 0, 0, data) ||
      data == 0)
    return {};
  const TDataHoraPartes p = DecodificarDataHora(data);
  return InteiroComZeros(p.dia, 2) + "/" + InteiroComZeros(p.mes, 2) + "/" + InteiroComZeros(p.ano, 4);
}

bool DFeUtil::TextoEmBranco(std::string_view texto) { return Aparar(texto).empty(); }

std::string DFeUtil::MaiusculasComAcentos(std::string_view texto) {
  std::u32string c = CaracteresDoTexto(texto);
  for (char32_t& x : c) {
    // These can't use the shift by 32 below: ÿ is 255 and would land on 223, which is ß. The
    // ranges below likewise leave out 247, the division sign.
    if (x == U'ý' || x == U'ÿ' || x == U'Ý') x = U'Y';
    else if ((x >= 224 && x <= 229) || (x >= 231 && x <= 239) || (x >= 241 && x <= 246) || (x >= 249 && x <= 252)) x -= 32;
    else if (x >= U'a' && x <= U'z') x -= 32;
  }
  return TextoDosCaracteres(c);
}

std::string DFeUtil::PastaDoPrograma() {
  // A non-empty NORVANE_HOME wins over the folder of the executable; the current folder is the
  // last resort. The error_code overloads keep a failed lookup from throwing.
  if (const char* home = std::getenv("NORVANE_HOME"); home && *home) return ComBarraFinal(home);
  std::error_code erro;
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", erro);
  if (erro) return ComBarraFinal(std::filesystem::current_path(erro).string());
  return ComBarraFinal(exe.parent_path().string());
}

// Weights run from the last digit to the first and restart at 2 after pesoMaximo. "12345678" with
// weights 2 to 9 sums to 156; 156 mod 11 is 2, so the digit is 9.
std::string DFeUtil::Modulo11(std::string_view digitos, int pesoInicial, int pesoMaximo) {
  int soma = 0;
  int peso = pesoInicial;
  for (auto it = digitos.rbegin(); it != digitos.rend(); ++it) {
    // A character that isn't a digit adds nothing but still uses up its weight.
    soma += (CaractereDigito(*it) ? Digito(*it) : 0) * peso;
    peso = peso >= pesoMaximo ? 2 : peso + 1;
  }
  const int resto = soma % 11;
  // Remainders 0 and 1 would give 11 and 10, which don't fit one digit, so both become "0".
  return resto < 2 ? "0" : std::to_string(11 - resto);
}

bool DFeUtil::NumeroDIValido(std::string_view numero) {
  const std::string d = SomenteDigitos(numero);
  if (d.size() != 11 && d.size() != 12) return false;
  // The first digit must be 2 or 4, the next two are the year, and the last is the check digit
  // over all before it.
  if (d[0] != '2' && d[0] != '4') return false;
  if (!AnoProximo(std::string_view(d).substr(1, 2))) return false;
  return Modulo11(std::string_view(d).substr(0, d.size() - 1), 2, 9) == d.substr(d.size() - 1);
}

bool DFeUtil::NumeroREValido(std::string_view numero) {
  const std::string d = SomenteDigitos(numero);
  if (d.size() != 12 || !AnoProximo(std::string_view(d).substr(0, 2))) return false;
  // There is no check digit here; of the three final digits, "000" is the one value refused.
  const long long sequencia = NumeroDe(std::string_view(d).substr(9, 3));
  return sequencia >= 1 && sequencia <= 999;
}

bool DFeUtil::NumeroDrawbackValido(std::string_view numero) {
  std::string d = SomenteDigitos(numero);
  // The longer form has a four-digit year; dropping its first two digits, which aren't checked,
  // brings both forms to the same layout.
  if (d.size() == 11) d.erase(0, 2);
  if (d.size() != 9 || !AnoProximo(std::string_view(d).substr(0, 2))) return false;
  return Modulo11(std::string_view(d).substr(0, 8), 2, 9) == d.substr(8, 1);
}

bool DFeUtil::NumeroRECOPIValido(std::string_view numero) {
  const std::string d = SomenteDigitos(numero);
  if (d.size() != 20) return false;
  // The weights start at 1 and the maximum equals the length, so they never restart. The second
  // digit is computed over the first 19, the first check digit included.
  return Modulo11(std::string_view(d).substr(0, 18), 1, 18) == d.substr(18, 1) &&
         Modulo11(std::string_view(d).substr(0, 19), 1, 19) == d.substr(19, 1);
}

}  // namespace nfe
