#pragma once
// The answer to the distribution of documents of interest (retDistDFeInt): each document comes
// compressed and is decoded into a summary, a full note or a full event.
#include <string>

#include "norvane/nfe_model/DataHoraNFe.h"
#include "norvane/nfe_model/TCollection.h"
#include "norvane/nfe_model/TLeitor.h"
#include "norvane/nfe_model/dfeConversao.h"
#include "norvane/nfe_services/dfeRetConsNFeDest.h"

namespace nfe {

class TresEvento {
 public:
  int cOrgao = 0;
  std::string CNPJouCPF;
  std::string chNFe;
  TDateTime dhEvento = 0;
  TdfeTpEvento tpEvento = teCCe;
  int nSeqEvento = 0;
  std::string xEvento;
  TDateTime dhRecbto = 0;
  std::string nProt;
};

class TDetEventoCTe {
 public:
  std::string chCTe;
  TModalTransporte modal = mtRodoviario;
  TDateTime dhEmi = 0;
  std::string nProt;
  TDateTime dhRecbto = 0;
};

class TDetEventoEmit {
 public:
  std::string CNPJ;
  std::string IE;
  std::string xNome;
};

class TprocEvento_DetEvento {
 public:
  std::string versao;
  std::string descEvento;
  std::string nProt;
  std::string xJust;
  TDetEventoCTe CTe;
  TDetEventoEmit emitente;  // the emit group; "emit" itself is a keyword macro of Qt
};

class TprocEvento_RetInfEvento {
 public:
  std::string Id;
  TdfeTipoAmbiente tpAmb = taProducao;
  std::string verAplic;
  int cOrgao = 0;
  int cStat = 0;
  std::string xMotivo;
  std::string chNFe;
  TdfeTpEvento tpEvento = teCCe;
  std::string xEvento;
  int nSeqEvento = 0;
  std::string CNPJDest;
  TDateTime dhRegEvento = 0;
  std::string nProt;
};

class TprocEvento {
 public:
  std::string Id;
  int cOrgao = 0;
  TdfeTipoAmbiente tpAmb = taProducao;
  std::string CNPJ;
  std::string chNFe;
  TDateTime dhEvento = 0;
  TdfeTpEvento tpEvento = teCCe;
  int nSeqEvento = 0;
  std::string verEvento;
  TprocEvento_DetEvento detEvento;
  TprocEvento_RetInfEvento retEvento;
};

class TdocZipCollectionItem {
 public:
  std::string NSU;
  TdfeTipoSchema schema = tsresNFe;
  std::string XML;  // the decoded document
  TresNFe resNFe;
  TresEvento resEvento;
  TprocEvento procEventoNFe;
  std::string XMLParte;  // the group that was read
};
using TdocZipCollection = TCollection<TdocZipCollectionItem>;

class TRetDistDFeInt {
 public:
  TLeitor Leitor;
  std::string XML;
  std::string versao;
  TdfeTipoAmbiente tpAmb = taProducao;
  std::string verAplic;
  int cStat = 0;
  std::string xMotivo;
  TDateTime dhResp = 0;
  std::string ultNSU;
  std::string maxNSU;
  TdocZipCollection docZip;

  // False for a missing root. A reading or decoding failure is raised as std::runtime_error with
  // the same message.
  bool InterpretarXml();
};

}  // namespace nfe
