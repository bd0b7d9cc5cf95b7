#pragma once
// The answer to the destined-notes query (retConsNFeDest): a summary per note, cancellation and
// correction letter issued to the taxpayer.
#include <string>

#include "norvane/nfe_model/DataHoraNFe.h"
#include "norvane/nfe_model/TCollection.h"
#include "norvane/nfe_model/TLeitor.h"
#include "norvane/nfe_model/dfeConversao.h"
#include "platform/data/Decimal.h"

namespace nfe {

// The summary of a note, as the destined-notes and the distribution answers give it.
class TresNFe {
 public:
  std::string NSU;
  std::string chNFe;
  std::string CNPJouCPF;
  std::string xNome;
  std::string IE;
  TDateTime dEmi = 0;
  TDateTime dhEmi = 0;
  TdfeTipoNFe tpNF = tnEntrada;
  plat::Decimal vNF;
  std::string digVal;
  TDateTime dhRecbto = 0;
  std::string nProt;
  TSituacaoNFeResumo cSitNFe = srAutorizada;
  TSituacaoManifestacao cSitConf = smSemManifestacao;
};

class TresCanc : public TresNFe {};

class TresCCe {
 public:
  std::string NSU;
  std::string chNFe;
  TDateTime dhEvento = 0;
  TdfeTpEvento tpEvento = teCCe;
  int nSeqEvento = 0;
  std::string descEvento;
  std::string xCorrecao;
  TdfeTipoNFe tpNF = tnEntrada;
  TDateTime dhRecbto = 0;
};

class TRetCollectionItem {
 public:
  TresNFe resNFe;
  TresCanc resCanc;
  TresCCe resCCe;
};
using TRetCollection = TCollection<TRetCollectionItem>;

class TRetConsNFeDest {
 public:
  TLeitor Leitor;
  std::string versao;
  TdfeTipoAmbiente tpAmb = taProducao;
  std::string verAplic;
  int cStat = 0;
  std::string xMotivo;
  TDateTime dhResp = 0;
  TdfeIndicadorContinuacao indCont = icNaoPossuiMaisDocumentos;
  std::string ultNSU;
  TRetCollection ret;  // at least one item after a successful read

  bool InterpretarXml();
};

}  // namespace nfe
