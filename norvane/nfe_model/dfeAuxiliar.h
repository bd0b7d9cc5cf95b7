#pragma once
// Text preparation for XML, digits, zero fill and hexadecimal; state codes and letters, the access
// key, taxpayer, municipality, country and registration checks, and the states' time zones.
// Texts are UTF-8; the character rules apply to characters. Positions are 1-based byte offsets in
// the text (0 = not found). No routine here touches files, settings or the database; checks answer
// false, 0 or the empty text instead of raising (the hexadecimal readers excepted).
#include <cstdint>
#include <string>
#include <string_view>

#include "norvane/nfe_model/DataHoraNFe.h"
#include "norvane/nfe_model/InscricaoEstadual.h"
#include "norvane/nfe_model/NfxUtil.h"

namespace nfe {

// ---- XML text ----------------------------------------------------------------------------------

// An element's content: accents removed and other non-printable characters blanked (RetirarAcentos),
// the five XML characters escaped, runs of blanks collapsed (RetirarEspacos), the ends trimmed.
std::string PrepararTextoXml(bool RetirarEspacos, std::string_view texto, bool RetirarAcentos);
// Undoes the five escapes and the hexadecimal character references ("&#x41;"), then trims. A
// reference that is not closed by ";" or holds no hexadecimal pairs is left as it stands.
std::string DecodificarXml(std::string_view texto);

// ---- digits and fill ---------------------------------------------------------------------------

std::string SomenteDigitos(std::string_view texto);
std::string FiltrarDigitos(std::string_view texto);
bool ApenasDigitos(std::string_view texto);  // the empty text gives true
bool CaractereDigito(char c);
// The integer in exactly `tamanho` digits: left zeros, or only its last digits when wider.
std::string InteiroComZeros(std::int64_t valor, int tamanho);
std::string Int64ParaTextoPreenchido(int tamanho, std::int64_t valor);
// The street number: trimmed, and "7" -> "007", "12" -> "012" when the flag is on.
std::string AjustarNumero(bool AjustarTagNro, std::string_view texto);

// ---- hexadecimal -------------------------------------------------------------------------------

// These two throw std::invalid_argument for a text that is not hexadecimal.
std::int64_t HexParaInteiro(std::string_view texto);
std::string HexParaCaracteres(std::string_view texto);
// Pairs of the trimmed text; a last single character is ignored, a bad pair gives a blank.
std::string HexParaTexto(std::string_view texto);

// ---- searching and replacing -------------------------------------------------------------------

// Position of the first occurrence of `procurado` at or after position `inicio`.
std::size_t PosicaoDesde(std::string_view procurado, std::string_view texto, std::size_t inicio = 1);
// True when `tag` begins with an item of a list written "|item|item|".
bool ContemNaLista(std::string_view tag, std::string_view lista);
// The text without any occurrence of `procurado` (case-sensitive).
std::string TrocarTudo(std::string_view procurado, std::string_view texto);
inline std::string CopiaTexto(std::string_view texto) { return std::string(texto); }

template <class T>
T EscolherValor(bool condicao, const T& seVerdadeiro, const T& seFalso) {
  return condicao ? seVerdadeiro : seFalso;
}

// ---- states ------------------------------------------------------------------------------------

// Letters of an IBGE state code ("DF" for 90 and 91); empty for a code CodigoUFValido refuses.
std::string SiglaDoCodigoUF(int codigo);
// Code of upper-case letters; 0 for "EX" and for letters SiglaUFValida refuses.
int CodigoDaSiglaUF(std::string_view sigla);
bool CodigoUFValido(int codigo);
bool SiglaUFValida(std::string_view sigla);

// ---- taxpayer numbers and the access key -------------------------------------------------------

bool CNPJValido(std::string_view cnpj);  // 14 digits
bool CPFValido(std::string_view cpf);    // 11 digits

// The key "NFe" + 43 digits + check digit. cNF 0 draws a random code, -1 derives it from the note
// number, -2 uses 0. The issuer's CNPJ fills 14 positions; a CPF takes them with three zeros on the
// left. False (and an empty key) when the key cannot be built.
bool GerarChaveAcesso(std::string& chave, int cUF, int cNF, std::string_view CNPJ, TDateTime dEmi,
                      int tpEmis, int nNF, int serie, int modelo);
// The transport document's key: "CTe", no emission-form digit, a 9-digit numeric code.
bool GerarChaveAcessoCTe(std::string& chave, int cUF, int cCT, std::string_view CNPJ, TDateTime dEmi,
                         int nCT, int serie, int modelo);
// Check digit of a text of exactly 43 digits (other characters are dropped first).
bool DigitoChaveAcesso(int& digito, std::string_view texto);
// 44 digits ("NFe" may precede them) with the right check digit, state, year and month, and an
// issuer that is a valid CNPJ or a valid CPF after three zeros.
bool ChaveAcessoValida(std::string_view chave);
bool AnoMesValido(std::string_view texto);
// The numeric code inside a key: 8 digits for layout 2.00 and above, 9 below.
int CodigoNumericoDaChave(std::string_view chave, double versao);
// The last character as a number (0 when it is not a digit).
int UltimoDigito(std::string_view texto);
// A reproducible 8-digit numeric code derived from a number.
int CodigoNumericoDerivado(std::int64_t numero);
// A numeric code for an access key from the system's cryptographic random source, uniform in
// 1 .. maximo (a clock-seeded generator would make the code guessable and could repeat it).
long long CodigoNumericoAleatorio(long long maximo);

// ---- other codes -------------------------------------------------------------------------------

bool CodigoMunicipioValido(int codigo);
bool CodigoPaisValido(int codigo);
bool ItemListaServicoValido(int item);  // 1.01 written as 101
bool ModeloNFReferenciadaValido(int modelo);
bool ISUFValida(std::string_view isuf);

// ---- time zones --------------------------------------------------------------------------------

// "-05:00", "-04:00", "-03:00", "-02:00" (daylight time) or empty for letters of no state.
std::string FusoHorarioDaUF(std::string_view uf, TDateTime dataHora);
// Daylight-saving time in a state that observed it. Brazil ended it with the period that closed
// on 2019-02-17: from that day on no state is in daylight time.
bool HorarioDeVerao(std::string_view uf, TDateTime dataHora);
TDateTime InicioHorarioVerao(int ano);
TDateTime FimHorarioVerao(int ano);
TDateTime TercaDeCarnaval(int ano);
TDateTime DomingoDePascoa(int ano);
TDateTime TerceiroDomingo(int ano, int mes);
// "2015-03-10T14:05:00" (no zone).
std::string DataHoraXml(TDateTime dataHora);

}  // namespace nfe
