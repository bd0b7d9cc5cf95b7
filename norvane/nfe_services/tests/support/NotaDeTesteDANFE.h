#pragma once
// The notes the DANFE tests print: the example sale of the shop as the component holds it after
// its authorisation, and plain items to make a note as long as a test needs.
#include <string>

#include "norvane/nfe_model/TNFe.h"

namespace nfe::test {

class NfxNFeDeTeste;

// A note of model 55 added to the component's list, number nNF, key `chave`, in production and
// with the authorisation protocol.
TNFe& NotaAutorizada(NfxNFeDeTeste& nfe, int nNF, const std::string& chave);

// One unit at 10,00 with code "ITEM-" + its number in the note and the given description.
TDetCollectionItem& ItemSimples(TNFe& n, const std::string& descricao);

// Plain items described "Produto de teste numero " + their number until the note has `total` items.
void CompletarItens(TNFe& n, int total);

}  // namespace nfe::test
