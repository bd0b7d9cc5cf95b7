#pragma once
// The note download request (downloadNFe): up to ten notes by their keys.
#include <string>

#include "norvane/nfe_model/TCollection.h"
#include "norvane/nfe_model/TGerador.h"
#include "norvane/nfe_model/dfeConversao.h"

namespace nfe {

class TChavesCollectionItem {
 public:
  std::string chNFe;
};
using TChavesCollection = TCollection<TChavesCollectionItem>;

class TDownloadNFe {
 public:
  TGerador Gerador;
  TdfeTipoAmbiente tpAmb = taProducao;
  std::string CNPJ;
  TChavesCollection chNFe;
  std::string Versao;

  // Every key is written; more than 10 or none adds an alert.
  bool MontarXml();
};

}  // namespace nfe
