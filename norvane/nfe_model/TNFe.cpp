/*
 * Holds the little logic the invoice model has: the version as an XML attribute, the fuel name for
 * printing and the address defaults of a new note.
 */
#include "norvane/nfe_model/TNFe.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>

namespace nfe {

std::string TInfNFe::VersaoStr() const {
  if (versao_ <= 0) return "versao=\"2.00\"";
  char texto[64];
  std::snprintf(texto, sizeof texto, "%.2f", versao_);  // "C" locale: "." as the decimal separator
  return std::string("versao=\"") + texto + "\"";
}

std::string TveicProd::CombDescricao() const {
  static constexpr std::array<const char*, 18> kCombustiveis{
      "01 - ALCOOL",
      "02 - GASOLINA",
      "03 - DIESEL",
      "04 - GASOGENIO",
      "05 - GAS METANO",
      "06 - ELETRICO/FONTE INTERNA",
      "07 - ELETRICO/FONTE EXTERNA",
      "08 - GASOL/GAS NATURAL COMBUSTIVEL",
      "09 - ALCOOL/GAS NATURAL COMBUSTIVEL",
      "10 - DIESEL/GAS NATURAL COMBUSTIVEL",
      "11 - VIDE/CAMPO/OBSERVACAO",
      "12 - ALCOOL/GAS NATURAL VEICULAR",
      "13 - GASOLINA/GAS NATURAL VEICULAR",
      "14 - DIESEL/GAS NATURAL VEICULAR",
      "15 - GAS NATURAL VEICULAR",
      "16 - ALCOOL/GASOLINA",
      "17 - GASOLINA/ALCOOL/GAS NATURAL",
      "18 - GASOLINA/ELETRICO"};
  int codigo = 0;
  const char* fim = tpComb.data() + tpComb.size();
  // Reads "07" and "7" alike as 7, which picks index 6. Leading spaces are not skipped, and the
  // check against fim refuses trailing characters, so "7 " comes back unchanged.
  const auto lido = std::from_chars(tpComb.data(), fim, codigo);
  if (lido.ec != std::errc() || lido.ptr != fim) codigo = 0;  // a text that is not a number counts as 0
  if (codigo >= 1 && codigo <= 18) return kCombustiveis[static_cast<std::size_t>(codigo - 1)];
  return tpComb;
}

TNFe::TNFe() {
  // The two addresses differ in type, so both are cast to their common base to share one list;
  // Retirada and Entrega get no such defaults.
  for (TEndereco* endereco : {static_cast<TEndereco*>(&Emit.EnderEmit), static_cast<TEndereco*>(&Dest.EnderDest)}) {
    endereco->xPais = "BRASIL";
    endereco->cPais = 1058;
    endereco->nro = "SEM NUMERO";
  }
}

}  // namespace nfe
