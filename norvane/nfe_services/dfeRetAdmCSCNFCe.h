#pragma once
// The answer to the consumer-note security-code request (retAdmCscNFCe). The codes it returns are
// credentials: they live in memory only.
#include <string>

#include "norvane/nfe_model/TCollection.h"
#include "norvane/nfe_model/TLeitor.h"
#include "norvane/nfe_model/dfeConversao.h"
#include "norvane/nfe_services/Segredo.h"

namespace nfe {

class TRetdadosCscCollectionItem {
 public:
  int idCsc = 0;
  TSegredo codigoCsc;
};
using TRetdadosCscCollection = TCollection<TRetdadosCscCollectionItem>;

class TRetAdmCSCNFCe {
 public:
  TLeitor Leitor;
  std::string versao;
  TdfeTipoAmbiente tpAmb = taProducao;
  TdfeIndOperacao indOp = ioConsultaCSC;
  int cStat = 0;
  std::string xMotivo;
  TRetdadosCscCollection dadosCsc;  // at least one item after a successful read

  bool InterpretarXml();
};

}  // namespace nfe
