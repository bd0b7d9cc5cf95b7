#pragma once
// What happens to a note of the component's list when a protocol for it arrives, whichever service
// brought it (the synchronous send, the batch result, the situation query): the digest check, the
// confirmed flag, the reason, the protocol fields of its model, the processed note (nfeProc) written
// over its file, and the copy in the notes folder.
#include <string>

#include "norvane/nfe_model/DataHoraNFe.h"
#include "norvane/nfe_model/dfeConversao.h"

namespace nfe {

class TConfiguracoes;
class TProcNFe;
class TNotaDoLote;
class TNotasDoLote;

struct TProtocoloRecebido {
  TdfeTipoAmbiente tpAmb = taProducao;
  std::string verAplic;
  std::string chNFe;
  TDateTime dhRecbto = 0;
  std::string nProt;
  std::string digVal;
  int cStat = 0;
  std::string xMotivo;
};

// The digits of the note's access key (its infNFe Id without "NFe").
std::string ChaveDaNota(TNotaDoLote& nota);
// The first note whose key digits equal the digits of `chave`; nullptr when none.
TNotaDoLote* NotaDaChave(TNotasDoLote& notas, const std::string& chave);

// True for an authorised note: 100 and 150.
bool StatusAutorizado(int cStat);
// True for a denied note: 110, 301, 302 (the number is used; the note may not circulate).
bool StatusDenegado(int cStat);
// True for the answers that a note with this key was already received: 204 and 539.
bool StatusDuplicidade(int cStat);

// True for the statuses that settle a note and carry its protocol: processed (authorised or
// denied) and the cancellations (101, 151, 155).
bool StatusQueDecide(int cStat);

// False when ValidarDigest is on and a digest of the protocol differs from the note's signature.
bool DigestConfere(const TConfiguracoes& configuracoes, TNotaDoLote& nota, const std::string& digVal);
// Raises ENfxNFeException "DigestValue do documento <key> não confere." when DigestConfere is false.
void ConferirDigest(const TConfiguracoes& configuracoes, TNotaDoLote& nota, const std::string& digVal);
// A protocol whose digest does not match is not the protocol of this signed note: the note takes
// nothing of it, stays pending (to be queried by its key) and its Mensagem says why.
void MarcarDigestDivergente(TNotaDoLote& nota);
// The note takes the protocol: Confirmada, Mensagem, its model's procNFe; it is no longer pending.
// A refusal does not replace the protocol of a note already processed, and never puts a protocol
// number on the note.
void AplicarProtocolo(TNotaDoLote& nota, const TProtocoloRecebido& protocolo);
// The file of the note's signed XML: its NomeArquivo, else the save folder + key + "-nfe.xml";
// empty when neither exists.
std::string ArquivoDaNota(const TConfiguracoes& configuracoes, TNotaDoLote& nota);
// Rewrites the note's file as nfeProc with this protocol (built from the protocol itself, not from
// a file of an earlier call). False, leaving the file as it was, when the note has no file, the
// protocol settles nothing (a refusal) or the processed note cannot be built.
bool GravarNFeProc(const TConfiguracoes& configuracoes, TNotaDoLote& nota, const TProtocoloRecebido& protocolo,
                   const std::string& versao);
// The same for a file given by its name (a note that is not in the list).
bool GravarNFeProcNoArquivo(const TConfiguracoes& configuracoes, const std::string& arquivo,
                            const TProtocoloRecebido& protocolo, const std::string& versao);
// The protocol fields of a processed note, both ways.
void CopiarProtocolo(const TProtocoloRecebido& protocolo, TProcNFe& proc);
TProtocoloRecebido ProtocoloDe(const TProcNFe& proc);
// With Arquivos.Salvar, the note is also written into its notes folder (only a processed one when
// SalvarApenasNFeProcessadas).
void GuardarNaPastaNFe(const TConfiguracoes& configuracoes, TNotaDoLote& nota);

}  // namespace nfe
