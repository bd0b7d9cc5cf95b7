/*
 * Supplies the rules behind a fiscal document's fields: cleaning and decoding XML text, converting
 * digits and hexadecimal, looking up states, checking taxpayer and other codes, composing and
 * validating the access key, and finding a state's time zone. Most checks reduce a text to digits,
 * form a weighted sum and compare its remainder with the check digit. Key generation joins
 * fixed-width fields into 43 digits and then appends the digit computed from them, and validation
 * takes the same steps back. The functions keep no state between calls; invalid codes give false,
 * zero or an empty text, while the strict hexadecimal conversions and the random draw throw.
 */
#include "norvane/nfe_model/dfeAuxiliar.h"

#include <sys/random.h>

#include <array>
#include <cerrno>
#include <cstdint>
#include <stdexcept>

#include "norvane/nfe_model/TextoNFe.h"

namespace nfe {

namespace {

int ValorHex(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  // Not a hexadecimal character. Callers test for a negative value, as 0 is a valid digit.
  return -1;
}

// The character coded by one or two hexadecimal characters; -1 when they are not hexadecimal.
int ParHex(std::string_view par) {
  int v = 0;
  for (char c : par) {
    const int d = ValorHex(c);
    if (d < 0) return -1;
    v = v * 16 + d;
  }
  // An empty pair is an error too, otherwise it would pass as character 0.
  return par.empty() ? -1 : v;
}

// Meaningful only for '0' to '9', so the text has to be checked or filtered first.
int Digito(char c) { return c - '0'; }

// Digits [inicio, inicio + n) (1-based) of a text of digits as a number.
long long Numero(std::string_view digitos, std::size_t inicio, std::size_t n) {
  long long v = 0;
  // Stops at the end of the text, so a short text gives a number of fewer digits. Numero("35150",
  // 3, 2) reads the third and fourth digits and gives 15.
  for (std::size_t i = inicio - 1; i < inicio - 1 + n && i < digitos.size(); ++i) v = v * 10 + Digito(digitos[i]);
  return v;
}

// States in the order of the lookup lists, then the two national bodies.
struct UF {
  std::string_view sigla;
  int codigo;
};
// DF appears three times, with 53 first. Lookups by code scan the whole table and so accept 90 and
// 91; lookups by abbreviation stop after kEstados rows. A new row must respect that split.
constexpr std::array<UF, 29> kUFs{{{"AC", 12}, {"AL", 27}, {"AP", 16}, {"AM", 13}, {"BA", 29}, {"CE", 23},
                                  {"DF", 53}, {"ES", 32}, {"GO", 52}, {"MA", 21}, {"MT", 51}, {"MS", 50},
                                  {"MG", 31}, {"PA", 15}, {"PB", 25}, {"PR", 41}, {"PE", 26}, {"PI", 22},
                                  {"RJ", 33}, {"RN", 24}, {"RS", 43}, {"RO", 11}, {"RR", 14}, {"SC", 42},
                                  {"SP", 35}, {"SE", 28}, {"TO", 17}, {"DF", 90}, {"DF", 91}}};
constexpr std::size_t kEstados = 27;  // the rows before the national bodies

// One weight for each of the 43 digits, running 2 to 9 from the right and starting over.
constexpr std::string_view kPesosChave = "4329876543298765432987654329876543298765432";

// The numeric code of a key: drawn, derived from the number, zero, or the one given.
long long EscolherCodigoNumerico(int codigo, int numero, long long maximo) {
  // 0, -1 and -2 are requests, not codes. maximo bounds only the drawn code; a given one is
  // returned unchanged.
  if (codigo == 0) {
    return CodigoNumericoAleatorio(maximo);
  }
  if (codigo == -1) return CodigoNumericoDerivado(numero);
  if (codigo == -2) return 0;
  return codigo;
}

// The date fields of a key: year (last two digits of four) and month.
std::string AnoMesDaChave(TDateTime dEmi) {
  const TDataHoraPartes p = DecodificarDataHora(dEmi);
  // The four-digit year is cut to its last two: March 2015 gives "1503".
  return InteiroComZeros(p.ano, 4).substr(2, 2) + InteiroComZeros(p.mes, 2);
}

// The issuer's 14 positions of a key: a CNPJ as it is, a CPF (11 digits) with zeros on the left,
// as the tax authority composes and checks the key of a note issued by a person.
std::string CNPJDaChave(std::string_view CNPJ) {
  const std::string digitos = SomenteDigitos(CNPJ);
  if (digitos.size() == 11) return "000" + digitos;
  // The field must be exactly 14 wide or the later fields of the key would shift, so a shorter
  // number is filled with zeros on the right and a longer one is cut.
  return (digitos + "00000000000000").substr(0, 14);
}

// The issuer's 14 positions of a key: a valid CNPJ, or a valid CPF after three zeros.
bool EmitenteDaChaveValido(std::string_view digitos) {
  if (CNPJValido(digitos)) return true;
  // Three zeros plus the 11 digits of a CPF make the 14 positions, the form CNPJDaChave writes.
  return digitos.size() == 14 && digitos.substr(0, 3) == "000" && CPFValido(digitos.substr(3));
}

bool CompletarChave(std::string& chave, const std::string& prefixo, const std::string& digitos) {
  int dv = 0;
  // Fails when the fields do not hold exactly 43 digits. A minus sign left in a field by a
  // negative value is not counted as a digit and leads here; the key is then emptied so that no
  // partial one is used.
  if (!DigitoChaveAcesso(dv, digitos)) {
    chave.clear();
    return false;
  }
  chave = prefixo + digitos + std::to_string(dv);
  return true;
}

bool ObservaHorarioDeVerao(std::string_view uf) {
  // Only these states ever get the summer offset. A state missing here keeps its standard offset
  // all year, even if FusoHorarioDaUF lists it.
  for (std::string_view s : {"MT", "MS", "GO", "MG", "ES", "RJ", "SP", "PR", "SC", "RS", "DF"})
    if (uf == s) return true;
  return false;
}

}  // namespace

// ---- XML text ----------------------------------------------------------------------------------

std::string PrepararTextoXml(bool RetirarEspacos, std::string_view texto, bool RetirarAcentos) {
  std::string r;
  if (RetirarAcentos) {
    // The two strings are parallel: the character at a position in the first is replaced by the
    // one at the same position in the second. Both must grow together.
    static const std::u32string kComAcento = U"àâêôûãõáéíóúçüîäëïöèìòùÀÂÊÔÛÃÕÁÉÍÓÚÇÜÎÄËÏÖÈÌÒÙ";
    static const std::u32string kSemAcento = U"aaeouaoaeioucuiaeioeiouAAEOUAOAEIOUCUIAEIOEIOU";
    for (char32_t c : CaracteresDoTexto(texto)) {
      const std::size_t i = kComAcento.find(c);
      if (i != std::u32string::npos) c = kSemAcento[i];
      // Whatever is still outside printable ASCII after the replacement becomes a blank, line
      // breaks included, so each remaining character fits in one byte.
      if (c < 32 || c > 126) c = U' ';
      r += static_cast<char>(c);
    }
  } else {
    r = std::string(texto);
  }
  // Escaping follows the accent step, which works on single characters of the raw text.
  EscaparCaracteresXml(r);
  // One pass only halves a run of blanks: four become two, and a second pass makes them one. Hence
  // the repetition.
  if (RetirarEspacos)
    while (r.find("  ") != std::string::npos) SubstituirTodos(r, "  ", " ");
  return std::string(Aparar(r));
}

std::string DecodificarXml(std::string_view texto) {
  std::string r(texto);
  SubstituirTodos(r, "&amp;", "&");
  SubstituirTodos(r, "&lt;", "<");
  SubstituirTodos(r, "&gt;", ">");
  SubstituirTodos(r, "&quot;", "\"");
  SubstituirTodos(r, "&#39;", "'");
  // The hexadecimal references, read from left to right once. The characters of a reference are
  // read again before what follows them, so a reference that they complete with the text after
  // them is undone too; each one undone shortens the text, so the work stays in proportion to
  // the text's length. "&#x" not followed by hexadecimal digits and ";" stays as it stands.
  std::string entrada(r.rbegin(), r.rend());  // the text still to read, its next character last
  // With the input reversed, taking the next character and putting decoded ones back both happen
  // at the end of the string, without moving the rest.
  std::string saida;
  saida.reserve(r.size());
  while (!entrada.empty()) {
    const std::size_t n = entrada.size();
    if (n >= 3 && entrada[n - 1] == '&' && entrada[n - 2] == '#' && entrada[n - 3] == 'x') {
      // For "&#x41;" n is 6 and fim goes from 3 down to 1, where ";" stands. The digits are the n
      // - 3 - fim = 2 characters "41", decoded to "A".
      std::size_t fim = n - 3;  // the hexadecimal digits are entrada[fim - 1], entrada[fim - 2] ...
      while (fim > 0 && ValorHex(entrada[fim - 1]) >= 0) --fim;
      if (fim > 0 && entrada[fim - 1] == ';') {
        const auto primeiro = entrada.rbegin() + 3;
        const std::string digitos(primeiro, primeiro + static_cast<std::ptrdiff_t>(n - 3 - fim));
        const std::string caracteres = HexParaCaracteres(digitos);
        // Drops the whole reference with its ";". The decoded characters go back in reverse, so
        // that the first of them is read next.
        entrada.resize(fim - 1);
        entrada.append(caracteres.rbegin(), caracteres.rend());
        continue;
      }
      // Only these three characters are consumed; what follows is read as ordinary text and may
      // itself begin a reference.
      saida += "&#x";
      entrada.resize(n - 3);
      continue;
    }
    saida += entrada.back();
    entrada.pop_back();
  }
  r = std::move(saida);
  return std::string(Aparar(r));
}

// ---- digits and fill ---------------------------------------------------------------------------

bool CaractereDigito(char c) { return c >= '0' && c <= '9'; }

std::string SomenteDigitos(std::string_view texto) {
  std::string r;
  for (char c : texto)
    if (CaractereDigito(c)) r += c;
  return r;
}

std::string FiltrarDigitos(std::string_view texto) { return SomenteDigitos(texto); }

bool ApenasDigitos(std::string_view texto) {
  for (char c : texto)
    if (!CaractereDigito(c)) return false;
  // An empty text also gives true, so callers that need digits check the length as well.
  return true;
}

std::string InteiroComZeros(std::int64_t valor, int tamanho) {
  if (tamanho <= 0) return {};
  // Zeros are put in front and the last tamanho characters kept, so the width is exact: 7 in width
  // 3 gives "007", and 1234 loses its first digit and gives "234".
  const std::string s = std::string(static_cast<std::size_t>(tamanho), '0') + std::to_string(valor);
  return s.substr(s.size() - static_cast<std::size_t>(tamanho));
}

// The width comes first here, the reverse of InteiroComZeros.
std::string Int64ParaTextoPreenchido(int tamanho, std::int64_t valor) {
  return PreencherComZeros(std::to_string(valor), tamanho);
}

std::string AjustarNumero(bool AjustarTagNro, std::string_view texto) {
  const std::string_view t = Aparar(texto);
  // Only one or two digits are widened to three: "7" becomes "007" and "12" becomes "012". "123"
  // and "A1" are merely trimmed.
  if (AjustarTagNro && !t.empty() && t.size() <= 2 && ApenasDigitos(t))
    return std::string(3 - t.size(), '0') + std::string(t);
  return std::string(t);
}

// ---- hexadecimal -------------------------------------------------------------------------------

std::int64_t HexParaInteiro(std::string_view texto) {
  // Sixteen digits fill 64 bits; a longer text would overflow. Values from 8000000000000000 up
  // come out negative after the cast.
  if (texto.empty() || texto.size() > 16) throw std::invalid_argument("'" + std::string(texto) + "' não é um valor hexadecimal válido");
  std::uint64_t v = 0;
  for (char c : texto) {
    const int d = ValorHex(c);
    if (d < 0) throw std::invalid_argument("'" + std::string(texto) + "' não é um valor hexadecimal válido");
    v = v * 16 + static_cast<unsigned>(d);
  }
  return static_cast<std::int64_t>(v);
}

std::string HexParaCaracteres(std::string_view texto) {
  std::string r;
  // Two digits make one character, and an odd last digit stands alone: "414" gives "A" and then
  // character 4.
  for (std::size_t i = 0; i < texto.size(); i += 2) {
    const int c = ParHex(texto.substr(i, 2));
    if (c < 0) throw std::invalid_argument("'" + std::string(texto) + "' não é um valor hexadecimal válido");
    AcrescentarCaractere(r, static_cast<char32_t>(c));
  }
  return r;
}

std::string HexParaTexto(std::string_view texto) {
  const std::string_view t = Aparar(texto);
  std::string r;
  // The lenient counterpart of HexParaCaracteres: a pair that is not hexadecimal becomes a blank
  // and an odd last digit is dropped. "4G41" gives " A".
  for (std::size_t i = 0; i + 1 < t.size(); i += 2) {
    const int c = ParHex(t.substr(i, 2));
    AcrescentarCaractere(r, c < 0 ? U' ' : static_cast<char32_t>(c));
  }
  return r;
}

// ---- searching and replacing -------------------------------------------------------------------

std::size_t PosicaoDesde(std::string_view procurado, std::string_view texto, std::size_t inicio) {
  // Positions count from 1 so that 0 can mean not found. Looking for "a" in "banana" from position
  // 3 gives 4.
  if (inicio < 1) inicio = 1;
  if (inicio > texto.size() + 1) return 0;
  const std::size_t p = texto.find(procurado, inicio - 1);
  return p == std::string_view::npos ? 0 : p + 1;
}

bool ContemNaLista(std::string_view tag, std::string_view lista) {
  std::size_t p = 0;
  // Only items closed by a "|" count; the text after the last one is ignored.
  for (std::size_t q; (q = lista.find('|', p)) != std::string_view::npos; p = q + 1) {
    const std::string_view item = lista.substr(p, q - p);
    // An item matches as a prefix of the tag, so the item "Reference URI" covers a tag that goes
    // on with its attribute value. Empty items are skipped because they would match everything.
    if (!item.empty() && tag.substr(0, item.size()) == item) return true;
  }
  return false;
}

std::string TrocarTudo(std::string_view procurado, std::string_view texto) {
  std::string r(texto);
  SubstituirTodos(r, procurado, "");
  return r;
}

// ---- states ------------------------------------------------------------------------------------

bool CodigoUFValido(int codigo) {
  for (const UF& uf : kUFs)
    if (uf.codigo == codigo) return true;
  return false;
}

bool SiglaUFValida(std::string_view sigla) {
  // Accepted besides the states, although it has no row in the table; CodigoDaSiglaUF gives 0 for
  // it.
  if (sigla == "EX") return true;
  for (std::size_t i = 0; i < kEstados; ++i)
    if (kUFs[i].sigla == sigla) return true;
  return false;
}

std::string SiglaDoCodigoUF(int codigo) {
  // The national codes 90 and 91 give "DF", the same as 53.
  for (const UF& uf : kUFs)
    if (uf.codigo == codigo) return std::string(uf.sigla);
  return {};
}

int CodigoDaSiglaUF(std::string_view sigla) {
  // Stopping before the national rows makes "DF" give 53. The result 0 means unknown.
  for (std::size_t i = 0; i < kEstados; ++i)
    if (kUFs[i].sigla == sigla) return kUFs[i].codigo;
  return 0;
}

// ---- taxpayer numbers --------------------------------------------------------------------------

namespace {

// d = 11 - (S mod 11), 0 when above 9, over the digits with the given weights.
int DigitoModulo11(std::string_view digitos, std::initializer_list<int> pesos) {
  int soma = 0;
  std::size_t i = 0;
  // The text must have at least as many digits as there are weights; the callers check its length
  // first.
  for (int peso : pesos) soma += Digito(digitos[i++]) * peso;
  // d runs from 1 to 11, and 10 and 11 become 0. A sum with remainder 4 gives 7; remainders 0 and
  // 1 give 0.
  const int d = 11 - soma % 11;
  return d > 9 ? 0 : d;
}

}  // namespace

bool CNPJValido(std::string_view cnpj) {
  if (cnpj.size() != 14 || !ApenasDigitos(cnpj)) return false;
  const int d1 = DigitoModulo11(cnpj, {5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2});
  // The thirteenth weight falls on the first check digit as written. If that digit is wrong, the
  // comparison with d1 below still refuses the number.
  const int d2 = DigitoModulo11(cnpj, {6, 5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2});
  return Numero(cnpj, 13, 2) == d1 * 10 + d2;
}

bool CPFValido(std::string_view cpf) {
  if (cpf.size() != 11 || !ApenasDigitos(cpf)) return false;
  const int d1 = DigitoModulo11(cpf, {10, 9, 8, 7, 6, 5, 4, 3, 2});
  // The second sum weighs the first check digit by 2 and the nine digits by 11 down to 3.
  int soma = d1 * 2;
  for (int i = 0; i < 9; ++i) soma += Digito(cpf[static_cast<std::size_t>(i)]) * (11 - i);
  // Same rule as DigitoModulo11, written out because this sum uses the computed first digit and
  // not the one in the text.
  int d2 = 11 - soma % 11;
  if (d2 > 9) d2 = 0;
  return Numero(cpf, 10, 2) == d1 * 10 + d2;
}

// ---- the access key ----------------------------------------------------------------------------

bool GerarChaveAcesso(std::string& chave, int cUF, int cNF, std::string_view CNPJ, TDateTime dEmi,
                      int tpEmis, int nNF, int serie, int modelo) {
  // A drawn code lies between 1 and 99999998, which fits the eight positions it has in the key.
  const long long codigo = EscolherCodigoNumerico(cNF, nNF, 99999998);
  // The widths add up to the 43 digits the check digit needs: 2 + 4 + 14 + 2 + 3 + 9 + 1 + 8.
  // Order and widths are fixed, because the functions that read a key go by position.
  const std::string digitos = InteiroComZeros(cUF, 2) + AnoMesDaChave(dEmi) + CNPJDaChave(CNPJ) +
                              InteiroComZeros(modelo, 2) + InteiroComZeros(serie, 3) + InteiroComZeros(nNF, 9) +
                              InteiroComZeros(tpEmis, 1) + InteiroComZeros(codigo, 8);
  return CompletarChave(chave, "NFe", digitos);
}

bool GerarChaveAcessoCTe(std::string& chave, int cUF, int cCT, std::string_view CNPJ, TDateTime dEmi,
                         int nCT, int serie, int modelo) {
  const long long codigo = EscolherCodigoNumerico(cCT, nCT, 999999998);
  // There is no emission type here and the code has nine digits instead of eight, so the total is
  // again 43.
  const std::string digitos = InteiroComZeros(cUF, 2) + AnoMesDaChave(dEmi) + CNPJDaChave(CNPJ) +
                              InteiroComZeros(modelo, 2) + InteiroComZeros(serie, 3) + InteiroComZeros(nCT, 9) +
                              InteiroComZeros(codigo, 9);
  return CompletarChave(chave, "CTe", digitos);
}

bool DigitoChaveAcesso(int& digito, std::string_view texto) {
  const std::string d = SomenteDigitos(texto);
  // Punctuation and prefixes do not count, but exactly 43 digits must remain. On failure digito is
  // left untouched.
  if (d.size() != 43) return false;
  int soma = 0;
  for (std::size_t i = 0; i < 43; ++i) soma += Digito(d[i]) * Digito(kPesosChave[i]);
  const int resto = soma % 11;
  // Remainders 0 and 1 would give 11 and 10, which are not single digits, so both give 0. A
  // remainder of 3 gives 8.
  digito = resto < 2 ? 0 : 11 - resto;
  return true;
}

bool AnoMesValido(std::string_view texto) {
  if (texto.size() != 4 || !ApenasDigitos(texto)) return false;
  // The last two of the four digits are the month: "1512" is valid, "1513" is not.
  const long long mes = Numero(texto, 3, 2);
  return mes >= 1 && mes <= 12;
}

bool ChaveAcessoValida(std::string_view chave) {
  // Only digits are kept, so a key with its "NFe" prefix or with separators is accepted.
  const std::string d = SomenteDigitos(chave);
  if (d.size() != 44) return false;
  int dv = 0;
  // The check digit is tested first; the state, the year and month and the issuer follow, read
  // from the positions where GerarChaveAcesso puts them.
  if (!DigitoChaveAcesso(dv, std::string_view(d).substr(0, 43)) || dv != Digito(d[43])) return false;
  if (!CodigoUFValido(static_cast<int>(Numero(d, 1, 2)))) return false;
  if (!AnoMesValido(std::string_view(d).substr(2, 4))) return false;
  return EmitenteDaChaveValido(std::string_view(d).substr(6, 14));
}

int CodigoNumericoDaChave(std::string_view chave, double versao) {
  const std::string d = SomenteDigitos(chave);
  if (d.size() < 43) return 0;
  // From version 2.00 position 35 holds the emission type and the code takes the eight digits from
  // 36. Before that the code had nine digits, starting at 35. 43 digits suffice because the check
  // digit is not read.
  return versao >= 2.0 ? static_cast<int>(Numero(d, 36, 8)) : static_cast<int>(Numero(d, 35, 9));
}

int UltimoDigito(std::string_view texto) {
  // 0 stands both for a final "0" and for a text that does not end in a digit.
  if (texto.empty() || !CaractereDigito(texto.back())) return 0;
  return Digito(texto.back());
}

int CodigoNumericoDerivado(std::int64_t numero) {
  const std::string n = std::to_string(numero);
  std::string s;
  // Ten repetitions guarantee the nine characters the sums read, even for a one-digit number.
  for (int i = 0; i < 10; ++i) s += n;
  for (int vez = 0; vez < 9; ++vez) {
    int soma = 0;
    for (std::size_t i = 0; i < 9; ++i) soma += (CaractereDigito(s[i]) ? Digito(s[i]) : 0) * static_cast<int>(i + 2);
    // Each round puts its remainder, 0 to 10, in front, where the next round reads it. For number
    // 1 the first sum is 2 + 3 + ... + 10 = 54, remainder 10, so the text starts with "10"; the
    // second sum is 51, remainder 7, and it starts with "710". After nine rounds the first eight
    // digits are all computed ones.
    s = std::to_string(soma % 11) + s;
  }
  return static_cast<int>(Numero(s, 1, 8));
}

// ---- other codes -------------------------------------------------------------------------------

bool CodigoMunicipioValido(int codigo) {
  // Accepted ahead of the state and check-digit tests, which this number would not pass.
  if (codigo == 9999999) return true;
  const std::string s = std::to_string(codigo);
  // Municipalities created after the check-digit rule carry a digit that does not follow it.
  constexpr std::string_view kExcecoes = "|2201919|2202251|2201988|2611533|3117836|3152131|4305871|5203939|5203962|";
  // Once the first six digits belong to an exception, only the listed seventh digit is right; the
  // computed one is not tried.
  if (s.size() >= 6 && kExcecoes.find("|" + s.substr(0, 6)) != std::string_view::npos)
    return kExcecoes.find("|" + s + "|") != std::string_view::npos;
  // The length is tested first, so the reads of single digits below stay inside the text.
  if (s.size() != 7 || !CodigoUFValido(static_cast<int>(Numero(s, 1, 2))) || s.substr(2, 4) == "0000") return false;
  int soma = 0;
  for (std::size_t i = 0; i < 6; ++i) {
    const int produto = Digito(s[i]) * (i % 2 == 0 ? 1 : 2);
    // A two-digit product counts as the sum of its digits. For 3550308 the products 3, 10, 5, 0,
    // 3, 0 add 3 + 1 + 5 + 0 + 3 + 0 = 12, the remainder is 2 and the check digit is 10 - 2 = 8.
    soma += produto >= 10 ? produto / 10 + produto % 10 : produto;
  }
  const int resto = soma % 10;
  return Digito(s[6]) == (resto == 0 ? 0 : 10 - resto);
}

bool CodigoPaisValido(int codigo) {
  if (codigo < 0 || codigo > 9999) return false;
  // Listed codes pass without the check-digit test below. The array size has to be raised when a
  // code is added.
  static constexpr std::array<int, 240> kListados{
      132,  7560, 175,  230,  370,  400,  418,  434,  477,  531,  590,  639,  647,  655,  698,  728,  736,
      779,  809,  817,  833,  850,  876,  884,  2291, 906,  973,  981,  1015, 1058, 1082, 1112, 310,  1155,
      1198, 1279, 1457, 1414, 1490, 1511, 1546, 1376, 1538, 7889, 1589, 1600, 1635, 5118, 7412, 1651, 1694,
      1732, 1775, 8885, 1830, 1872, 1902, 1937, 1961, 1988, 1953, 1996, 2321, 7838, 2356, 2402, 6874, 2445,
      2399, 2437, 2470, 2461, 2453, 2496, 2518, 2534, 2550, 2593, 8702, 2674, 2712, 1619, 2755, 2810, 2852,
      2895, 2917, 2933, 2976, 3018, 3050, 3093, 3131, 3174, 1504, 3379, 3255, 3298, 3344, 3310, 3417, 3450,
      3514, 3557, 3573, 3611, 3654, 3727, 3697, 3751, 3794, 3832, 3867, 3913, 3999, 1508, 3964, 4030, 4111,
      4200, 4235, 4260, 4278, 4316, 4340, 4383, 4405, 4421, 4456, 4472, 4499, 4502, 4525, 4553, 4588, 4618,
      4642, 4677, 3595, 4723, 4740, 4766, 4774, 4855, 4880, 4936, 930,  4995, 4901, 5053, 4944, 4952, 4979,
      4985, 5010, 5070, 5088, 5177, 5215, 5258, 5282, 5312, 5355, 5380, 5428, 5487, 5568, 5665, 5738, 5754,
      5800, 5452, 5762, 5860, 5894, 5932, 5991, 6033, 6114, 6076, 6238, 6254, 6289, 6408, 6475, 6602, 6700,
      6750, 6769, 6858, 6781, 6777, 6904, 6912, 6971, 7102, 7153, 6955, 7005, 7056, 7285, 7358, 7370, 7315,
      7447, 7480, 7501, 7544, 7595, 7641, 7676, 7706, 7722, 7765, 7803, 7919, 7820, 7951, 8001, 8109, 8052,
      8150, 8206, 8230, 8249, 8273, 8281, 8311, 8338, 8451, 8478, 5517, 8486, 8508, 8583, 8630, 8664, 8737,
      8907, 6653};
  for (int c : kListados)
    if (c == codigo) return true;
  // Unlisted codes are tried by their check digit, on four digits with leading zeros. For 1007 the
  // sum is 1 * 4 = 4 and 11 - 4 = 7, which matches the last digit.
  const std::string s = InteiroComZeros(codigo, 4);
  const int soma = Digito(s[0]) * 4 + Digito(s[1]) * 3 + Digito(s[2]) * 2;
  const int resto = soma % 11;
  return Digito(s[3]) == (resto < 2 ? 0 : 11 - resto);
}

bool ItemListaServicoValido(int item) {
  struct Faixa {
    int de, ate;
  };
  static constexpr Faixa kFaixas[] = {
      {101, 108},   {201, 201},   {302, 305},   {401, 423},   {501, 509},   {601, 605},   {701, 713},
      {716, 722},   {801, 802},   {901, 903},   {1001, 1010}, {1101, 1104}, {1201, 1217}, {1302, 1305},
      {1401, 1413}, {1501, 1518}, {1601, 1601}, {1701, 1706}, {1708, 1724}, {1801, 1801}, {1901, 1901},
      {2001, 2003}, {2101, 2101}, {2201, 2201}, {2301, 2301}, {2401, 2401}, {2501, 2504}, {2601, 2601},
      {2701, 2701}, {2801, 2801}, {2901, 2901}, {3001, 3001}, {3101, 3101}, {3201, 3201}, {3301, 3301},
      {3401, 3401}, {3501, 3501}, {3601, 3601}, {3701, 3701}, {3801, 3801}, {3901, 3901}, {4001, 4001}};
  // Both ends of a range are included. Numbers in the gaps, such as 714, 715 and 1707, are
  // refused.
  for (const Faixa& f : kFaixas)
    if (item >= f.de && item <= f.ate) return true;
  return false;
}

bool ModeloNFReferenciadaValido(int modelo) { return modelo == 1; }

bool ISUFValida(std::string_view isuf) {
  // Also guarantees at least nine characters, so the indexing below stays inside the text.
  if (SomenteDigitos(isuf).size() < 9) return false;
  int soma = 0;
  for (std::size_t i = 0; i < 9; ++i) {
    if (!CaractereDigito(isuf[i])) return false;
    soma += Digito(isuf[i]) * static_cast<int>(9 - i);
  }
  int d = 11 - soma % 11;
  if (d > 9) d = 0;
  return Digito(isuf[8]) == d;
}

// ---- time zones --------------------------------------------------------------------------------

TDateTime DomingoDePascoa(int ano) {
  const int a = (19 * (ano % 19) + 24) % 30;
  const int b = (2 * (ano % 4) + 4 * (ano % 7) + 6 * a + 5) % 7;
  // a + b counts days from 22 March, so a sum above 9 falls in April. For 2018, a = 10 and b = 0,
  // which gives 1 April.
  return a + b > 9 ? DataHora(ano, 4, a + b - 9) : DataHora(ano, 3, a + b + 22);
}

// For 2018, 47 days before 1 April is 13 February.
TDateTime TercaDeCarnaval(int ano) { return DomingoDePascoa(ano) - 47; }

TDateTime TerceiroDomingo(int ano, int mes) {
  TDateTime d = DataHora(ano, mes, 1);
  while (DiaDaSemana(d) != 1) d += 1;
  // d is the first Sunday of the month; two weeks later is the third. February 2018 starts with
  // Sunday the 4th, so the result is the 18th.
  return d + 14;
}

TDateTime InicioHorarioVerao(int ano) { return TerceiroDomingo(ano, 10); }

TDateTime FimHorarioVerao(int ano) {
  const TDateTime fim = TerceiroDomingo(ano, 2);
  // The period is lengthened by a week when it would end on Carnival Sunday.
  return fim == TercaDeCarnaval(ano) - 2 ? fim + 7 : fim;
}

bool HorarioDeVerao(std::string_view uf, TDateTime dataHora) {
  if (!ObservaHorarioDeVerao(uf)) return false;
  // Daylight-saving time was abolished after the period that ended on 17/02/2019.
  if (dataHora >= DataHora(2019, 2, 17)) return false;
  const TDataHoraPartes p = DecodificarDataHora(dataHora);
  // A period runs from October to February of the next year, so dates from January to September
  // are tested against the one begun the year before: January 2016 uses October 2015 to February
  // 2016.
  const int anoInicio = p.mes <= 9 ? p.ano - 1 : p.ano;
  if (anoInicio < 1) return false;  // no period began before the first year of the calendar
  // Both limits are dates at midnight, so the last Sunday is already outside the period after
  // 00:00.
  return dataHora >= InicioHorarioVerao(anoInicio) && dataHora <= FimHorarioVerao(anoInicio + 1);
}

std::string FusoHorarioDaUF(std::string_view uf, TDateTime dataHora) {
  std::string_view estado = uf;
  // The national bodies and an empty state use the time of the capital.
  if (estado == "90" || estado == "91" || estado.empty()) estado = "DF";
  // MT and MS are the only ones of this group that observe summer time; the other three stay at
  // "-04:00" all year.
  for (std::string_view s : {"AM", "RR", "RO", "MT", "MS"})
    if (estado == s) return HorarioDeVerao(estado, dataHora) ? "-03:00" : "-04:00";
  // In January 2016 "SP" gives "-02:00", in July 2016 "-03:00", while "BA" gives "-03:00" in both.
  for (std::string_view s : {"AP", "PA", "MA", "PI", "TO", "GO", "CE", "RN", "PB", "PE", "AL", "SE", "BA", "MG",
                             "ES", "RJ", "SP", "PR", "SC", "RS", "DF"})
    if (estado == s) return HorarioDeVerao(estado, dataHora) ? "-02:00" : "-03:00";
  if (estado == "AC") return "-05:00";
  // An unknown state gives an empty text, so a caller that appends the offset adds nothing.
  return {};
}

std::string DataHoraXml(TDateTime dataHora) {
  const TDataHoraPartes p = DecodificarDataHora(dataHora);
  // Carries no zone offset; a layout that needs one appends the result of FusoHorarioDaUF.
  return InteiroComZeros(p.ano, 4) + "-" + InteiroComZeros(p.mes, 2) + "-" + InteiroComZeros(p.dia, 2) + "T" +
         InteiroComZeros(p.hora, 2) + ":" + InteiroComZeros(p.minuto, 2) + ":" + InteiroComZeros(p.segundo, 2);
}

long long CodigoNumericoAleatorio(long long maximo) {
  // Zero would make the remainder below a division by zero, and a negative value would turn into a
  // huge unsigned range.
  if (maximo < 1) throw std::invalid_argument("Faixa do código numérico inválida");
  const std::uint64_t faixa = static_cast<std::uint64_t>(maximo);
  // limite is a multiple of faixa, so every remainder is equally frequent below it. On a small
  // scale, with values up to 9 and a range of 3, the limit is 9 and the values 0 to 8 give each
  // remainder three times.
  const std::uint64_t limite = UINT64_MAX - (UINT64_MAX % faixa);  // rejection bound: no bias
  for (;;) {
    std::uint64_t r = 0;
    const ssize_t n = getrandom(&r, sizeof r, 0);
    if (n != static_cast<ssize_t>(sizeof r)) {
      // A signal interrupted the call before it delivered anything; asking again is enough. Other
      // failures end in the exception, so that no predictable code is returned.
      if (n < 0 && errno == EINTR) continue;
      throw std::runtime_error("Fonte de números aleatórios indisponível");
    }
    // The remainder lies between 0 and maximo - 1; adding 1 keeps 0 out of the result. A value at
    // or above the limit is drawn again.
    if (r < limite) return static_cast<long long>(r % faixa) + 1;
  }
}

}  // namespace nfe
