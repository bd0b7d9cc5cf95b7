#pragma once
// One event on an authorised note (correction letter, cancellation, the recipient's
// manifestations, the prior-emission declaration EPEC, ...): its fields, its detail, and the rules
// that give its receiving authority, its type code, its version, description and title.
#include <stdexcept>
#include <string>

#include "norvane/nfe_model/DataHoraNFe.h"
#include "norvane/nfe_model/dfeConversao.h"
#include "platform/data/Decimal.h"

namespace nfe {

// Raised by the event objects for an event that cannot be written at all.
class EventoException : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The standard conditions of use of a correction letter.
extern const char* const kCondicaoDeUsoCCe;

class TDestinatario {
 public:
  std::string UF;
  std::string CNPJouCPF;
  std::string idEstrangeiro;
  std::string IE;
};

class TDetEvento {
 public:
  std::string descEvento;  // kept for callers and printouts; the writer writes the type's text
  std::string xCorrecao;
  std::string xCondUso;
  std::string nProt;
  std::string xJust;
  // The EPEC event.
  int cOrgaoAutor = 0;
  TTipoAutorEvento tpAutor = aeEmitente;
  std::string verAplic;
  TDateTime dhEmi = 0;
  TdfeTipoNFe tpNF = tnEntrada;
  std::string IE;
  TDestinatario dest;
  plat::Decimal vNF;
  plat::Decimal vICMS;
  plat::Decimal vST;

  // Stores the conditions of use; an empty text stores the standard text.
  void AtribuirCondUso(const std::string& texto);
};

class TInfEvento {
 public:
  std::string Id;
  TdfeTipoAmbiente tpAmb = taProducao;
  std::string CNPJ;  // author: CNPJ (14 digits) or CPF (11); punctuation ignored
  int cOrgao = 0;    // 0: taken from the key
  std::string chNFe;
  TDateTime dhEvento = 0;
  TdfeTpEvento tpEvento = teCCe;
  int nSeqEvento = 0;
  TDetEvento detEvento;

  // cOrgao, or the state code at the start of the key; raises "Campo cOrgao não informado".
  int CodigoOrgao() const;
  // The six-digit code of the type; raises "Tipo do Evento não Implementado!".
  std::string CodigoDoTipo() const;
  // Always "1.00".
  std::string VersaoDoEvento() const { return "1.00"; }
  // The descEvento text of the type; raises "Descrição do Evento não Implementado!".
  std::string DescricaoDoTipo() const;
  // The title printed on the event's printout; "Não Definido" outside the table.
  std::string TituloDoTipo() const;
};

// "2015-03-10T14:05:00-03:00": the moment with the offset of the state whose code is given.
std::string DataHoraComFusoDoOrgao(TDateTime dataHora, int codigoOrgao);

}  // namespace nfe
