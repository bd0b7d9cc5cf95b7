#pragma once
// The answer to a taxpayer register query (retConsCad) with one entry per registration found.
#include <string>

#include "norvane/nfe_model/DataHoraNFe.h"
#include "norvane/nfe_model/TCollection.h"
#include "norvane/nfe_model/TLeitor.h"

namespace nfe {

class TInfCadCollectionItem {
 public:
  std::string CNPJ;
  std::string CPF;
  std::string IE;
  std::string UF;
  int cSit = 0;
  int indCredNFe = 0;
  int indCredCTe = 0;
  std::string xNome;
  std::string xFant;
  std::string xRegApur;
  int CNAE = 0;
  TDateTime dIniAtiv = 0;
  TDateTime dUltSit = 0;
  TDateTime dBaixa = 0;
  std::string IEUnica;
  std::string IEAtual;
  std::string xLgr;
  std::string nro;
  std::string xCpl;
  std::string xBairro;
  int cMun = 0;
  std::string xMun;
  int CEP = 0;
};
using TInfCadCollection = TCollection<TInfCadCollectionItem>;

class TRetConsCad {
 public:
  TLeitor Leitor;
  std::string versao;
  std::string CNPJ;
  std::string CPF;
  std::string verAplic;
  int cStat = 0;
  std::string xMotivo;
  std::string UF;
  std::string IE;
  TDateTime dhCons = 0;
  int cUF = 0;
  TInfCadCollection infCad;  // at least one item after a successful read

  bool InterpretarXml();
};

}  // namespace nfe
