/*
 * Prepares notes for printing: an example note turned into an authorised one, to which numbered
 * items can be added.
 */
#include "NotaDeTesteDANFE.h"

#include "NfxNFeDeTeste.h"
#include "norvane/nfe_model/tests/NotasDeExemplo.h"

namespace nfe::test {

TNFe& NotaAutorizada(NfxNFeDeTeste& nfe, int nNF, const std::string& chave) {
  TNFe& n = nfe.AdicionarNota(nNF).NFe();
  n.infNFe.ID = "NFe" + chave;
  // Replaces the homologation setting that AdicionarNota gave the note.
  n.Ide.tpAmb = taProducao;
  exemplo::PreencherProtocolo(n);
  return n;
}

TDetCollectionItem& ItemSimples(TNFe& n, const std::string& descricao) {
  TDetCollectionItem& it = n.Det.Add();
  // Counted after Add, so the new item is included: the first gets number 1 and code "ITEM-1".
  const int i = n.Det.Count();
  it.Prod.nItem = i;
  it.Prod.cProd = "ITEM-" + std::to_string(i);
  it.Prod.xProd = descricao;
  it.Prod.NCM = "61091000";
  it.Prod.CFOP = "5102";
  it.Prod.uCom = "UN";
  it.Prod.uTrib = "UN";
  it.Prod.qCom = exemplo::D("1");
  it.Prod.vUnCom = exemplo::D("10");
  it.Prod.vProd = exemplo::D("10.00");
  return it;
}

void CompletarItens(TNFe& n, int total) {
  while (n.Det.Count() < total) ItemSimples(n, "Produto de teste numero " + std::to_string(n.Det.Count() + 1));
}

}  // namespace nfe::test
