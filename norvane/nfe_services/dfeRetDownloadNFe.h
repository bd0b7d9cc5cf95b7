#pragma once
// The answer to a note download (retDownloadNFe): each note asked for, with its processed document
// decompressed when it came compressed.
#include <string>

#include "norvane/nfe_model/DataHoraNFe.h"
#include "norvane/nfe_model/TCollection.h"
#include "norvane/nfe_model/TLeitor.h"
#include "norvane/nfe_model/dfeConversao.h"

namespace nfe {

class TRetNFeCollectionItem {
 public:
  std::string chNFe;
  int cStat = 0;
  std::string xMotivo;
  std::string procNFe;
  std::string NFeZip;
  std::string protNFeZip;
};
using TRetNFeCollection = TCollection<TRetNFeCollectionItem>;

class TRetDownloadNFe {
 public:
  TLeitor Leitor;
  std::string XML;
  std::string versao;
  TdfeTipoAmbiente tpAmb = taProducao;
  std::string verAplic;
  int cStat = 0;
  std::string xMotivo;
  TDateTime dhResp = 0;
  TRetNFeCollection retNFe;

  // False for a missing root or any failure, decompression included.
  bool InterpretarXml();
};

}  // namespace nfe
