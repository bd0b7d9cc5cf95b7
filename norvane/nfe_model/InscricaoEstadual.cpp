#include "norvane/nfe_model/InscricaoEstadual.h"

#include <array>
#include <initializer_list>
#include <string>
#include <vector>

#include "norvane/nfe_model/TextoNFe.h"

namespace nfe {

namespace {

// How a check digit follows from the weighted sum S (modulus m, replacement e of a result of 11).
enum Formula {
  A,  // m - (S mod m); 10 -> 0, 11 -> e
  B,  // S mod m; 10 -> 0
  C,  // (10 x S) mod 11; 10 -> 0
  D,  // 11 - ((S + 4e + 5) mod 11); 10 -> 0, 11 -> e
  E   // products of 10 or more count minus 9; 10 - (S mod 10); 10 -> 0
};

struct Digito {
  int posicao = 0;           // 0: the rule has no such check digit
  std::vector<int> pesos;    // weights from position 1 onward (missing ones weigh 0)
  Formula formula = A;
  int modulo = 11;
  int e = 0;
};

// Digits of the (padded) IE that choose the rule: the `tamanho` digits from `posicao` on must be one
// of `valores` (each value between bars). BA's nine-digit form takes its modulus from the second
// digit; TO's eleven-digit form holds its taxpayer category in the third and fourth.
struct Condicao {
  int posicao = 0;  // 0: the rule has no such condition
  int tamanho = 0;
  std::string_view valores;
};

struct Regra {
  std::string_view uf;
  int digitos;
  Digito primeiro;
  Digito segundo;
  long long de = 0, ate = -1;  // AP only: the range of the IE's number the rule is chosen for
  Condicao condicao = {};
};

const std::vector<int> kPadrao{9, 8, 7, 6, 5, 4, 3, 2};

Digito Dv(int posicao, std::vector<int> pesos, Formula f = A, int modulo = 11, int e = 0) {
  return Digito{posicao, std::move(pesos), f, modulo, e};
}

const std::vector<Regra>& Regras() {
  static const std::vector<int> kAC12{4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2};
  static const std::vector<int> kAC13{5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2};
  static const std::vector<int> kSP9{1, 3, 4, 5, 6, 7, 8, 10};
  static const std::vector<Regra> regras{
      {"AC", 9, Dv(9, kPadrao), {}},
      {"AC", 13, Dv(12, kAC12), Dv(13, kAC13)},
      {"AL", 9, Dv(9, kPadrao, C), {}},
      {"AP", 9, Dv(9, kPadrao, D, 11, 0), {}, 0, 30170009},
      {"AP", 9, Dv(9, kPadrao, D, 11, 1), {}, 30170010, 30190229},
      {"AP", 9, Dv(9, kPadrao), {}, 30190230, 999999999999999999},
      {"AM", 9, Dv(9, kPadrao), {}},
      {"BA", 8, Dv(8, {7, 6, 5, 4, 3, 2}, A, 10), Dv(7, {8, 7, 6, 5, 4, 3, 0, 2}, A, 10)},
      {"BA", 8, Dv(8, {7, 6, 5, 4, 3, 2}, A, 11), Dv(7, {8, 7, 6, 5, 4, 3, 0, 2}, A, 11)},
      // Nine digits: the last one over positions 1-7, then the eighth over positions 1-7 and the
      // ninth; modulus 10 or 11 as the second digit says.
      {.uf = "BA",
       .digitos = 9,
       .primeiro = Dv(9, {8, 7, 6, 5, 4, 3, 2}, A, 10),
       .segundo = Dv(8, {9, 8, 7, 6, 5, 4, 3, 0, 2}, A, 10),
       .condicao = {2, 1, "|0|1|2|3|4|5|8|"}},
      {.uf = "BA",
       .digitos = 9,
       .primeiro = Dv(9, {8, 7, 6, 5, 4, 3, 2}, A, 11),
       .segundo = Dv(8, {9, 8, 7, 6, 5, 4, 3, 0, 2}, A, 11),
       .condicao = {2, 1, "|6|7|9|"}},
      {"CE", 9, Dv(9, kPadrao), {}},
      {"DF", 13, Dv(12, kAC12), Dv(13, kAC13)},
      {"ES", 9, Dv(9, kPadrao), {}},
      {"GO", 9, Dv(9, kPadrao, A, 11, 1), {}},
      {"GO", 9, Dv(9, kPadrao), {}},
      {"MA", 9, Dv(9, kPadrao), {}},
      {"MT", 11, Dv(11, {3, 2, 9, 8, 7, 6, 5, 4, 3, 2}), {}},
      {"MS", 9, Dv(9, kPadrao), {}},
      {"MG", 13, Dv(12, {1, 2, 1, 1, 2, 1, 2, 1, 2, 1, 2}, E), Dv(13, {3, 2, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2})},
      {"PA", 9, Dv(9, kPadrao), {}},
      {"PB", 9, Dv(9, kPadrao), {}},
      {"PR", 10, Dv(9, {3, 2, 7, 6, 5, 4, 3, 2}), Dv(10, {4, 3, 2, 7, 6, 5, 4, 3, 2})},
      {"PE", 14, Dv(14, {5, 4, 3, 2, 1, 9, 8, 7, 6, 5, 4, 3, 2}, A, 11, 1), {}},
      {"PI", 9, Dv(9, kPadrao), {}},
      {"RJ", 8, Dv(8, {2, 7, 6, 5, 4, 3, 2}), {}},
      {"RN", 9, Dv(9, kPadrao, C), {}},
      {"RS", 10, Dv(10, {2, 9, 8, 7, 6, 5, 4, 3, 2}), {}},
      {"RO", 9, Dv(9, {0, 0, 0, 6, 5, 4, 3, 2}, A, 11, 1), {}},
      {"RO", 14, Dv(14, {6, 5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2}, A, 11, 1), {}},
      {"RR", 9, Dv(9, {1, 2, 3, 4, 5, 6, 7, 8}, B, 9), {}},
      {"SC", 9, Dv(9, kPadrao), {}},
      {"SP", 12, Dv(9, kSP9, B), Dv(12, {3, 2, 10, 9, 8, 7, 6, 5, 4, 3, 2}, B)},
      {"SP", 12, Dv(9, kSP9, B), {}},
      {"SE", 9, Dv(9, kPadrao), {}},
      {"TO", 9, Dv(9, kPadrao), {}},
      // Eleven digits: the category (01, 02, 03 or 99) in positions 3-4 does not enter the sum.
      {.uf = "TO",
       .digitos = 11,
       .primeiro = Dv(11, {9, 8, 0, 0, 7, 6, 5, 4, 3, 2}),
       .segundo = {},
       .condicao = {3, 2, "|01|02|03|99|"}},
      {"PE", 9, Dv(8, {8, 7, 6, 5, 4, 3, 2}), Dv(9, kPadrao)},
      {"RN", 10, Dv(10, {10, 9, 8, 7, 6, 5, 4, 3, 2}, C), {}},
  };
  return regras;
}

int Calcular(const Digito& dv, const std::string& digitos) {
  int soma = 0;
  for (std::size_t i = 0; i < dv.pesos.size() && i < digitos.size(); ++i) {
    int produto = (digitos[i] - '0') * dv.pesos[i];
    if (dv.formula == E && produto >= 10) produto -= 9;
    soma += produto;
  }
  int d = 0;
  switch (dv.formula) {
    case A: d = dv.modulo - soma % dv.modulo; break;
    case B: d = soma % dv.modulo; break;
    case C: d = (10 * soma) % 11; break;
    case D: d = 11 - (soma + 4 * dv.e + 5) % 11; break;
    case E: d = 10 - soma % 10; break;
  }
  if (d == 10) return 0;
  if (d == 11 && (dv.formula == A || dv.formula == D)) return dv.e;
  return d;
}

bool Confere(const Digito& dv, const std::string& digitos) {
  return dv.posicao == 0 || Calcular(dv, digitos) == digitos[static_cast<std::size_t>(dv.posicao - 1)] - '0';
}

bool Atende(const Condicao& c, const std::string& digitos) {
  if (c.posicao == 0) return true;
  const std::string valor =
      "|" + digitos.substr(static_cast<std::size_t>(c.posicao - 1), static_cast<std::size_t>(c.tamanho)) + "|";
  return c.valores.find(valor) != std::string_view::npos;
}

// The number the digits form; a very long number counts as the largest.
long long NumeroDosDigitos(const std::string& digitos) {
  if (digitos.size() > 18) return 999999999999999999;
  long long v = 0;
  for (char c : digitos) v = v * 10 + (c - '0');
  return v;
}

}  // namespace

bool InscricaoEstadualValida(std::string_view IEIn, std::string_view uf) {
  const std::string IE(Aparar(MaiusculasAscii(IEIn)));
  if (IE == "ISENTO" || IE == "EM ANDAMENTO") return true;
  if (uf == "EX") return IE.empty() || IE == "00000000000000";
  if (IE.empty()) return false;

  std::string digitos;
  for (char32_t c : CaracteresDoTexto(PrimeirosCaracteres(IE, 30)))
    if (c >= U'0' && c <= U'9') digitos += static_cast<char>(c);
  const long long numero = NumeroDosDigitos(digitos);

  for (const Regra& regra : Regras()) {
    if (regra.uf != uf) continue;
    if (regra.ate >= regra.de && (numero < regra.de || numero > regra.ate)) continue;
    if (digitos.size() > static_cast<std::size_t>(regra.digitos)) continue;
    const std::string preenchido = std::string(static_cast<std::size_t>(regra.digitos) - digitos.size(), '0') + digitos;
    if (!Atende(regra.condicao, preenchido)) continue;
    if (Confere(regra.primeiro, preenchido) && Confere(regra.segundo, preenchido)) return true;
  }
  return false;
}

}  // namespace nfe
