/*
 * Settles a note against a protocol received for it, in the note's model and in its file. The note
 * is found by key digits and the digest is compared; AplicarProtocolo itself does not compare it,
 * so DigestConfere or ConferirDigest has to come first. GravarNFeProc works from the received
 * protocol alone, while GuardarNaPastaNFe may read the status that AplicarProtocolo left in the
 * model and so belongs after it.
 */
#include "norvane/nfe_services/ProtocoloDaNota.h"

#include <filesystem>

#include "norvane/nfe_model/NfxUtil.h"
#include "norvane/nfe_model/TNFe.h"
#include "norvane/nfe_model/TProcNFe.h"
#include "norvane/nfe_model/dfeAuxiliar.h"
#include "norvane/nfe_services/ComponenteNFe.h"
#include "norvane/nfe_services/ENfxNFeException.h"
#include "norvane/nfe_services/NfxNFeConfiguracao.h"
#include "norvane/nfe_services/NfxNFeUtil.h"

namespace nfe {
namespace {

bool existe(const std::string& arquivo) {
  std::error_code ec;
  // The error_code overload makes an unreadable path count as absent instead of throwing; a folder
  // does not count either.
  return !arquivo.empty() && std::filesystem::is_regular_file(arquivo, ec);
}

}  // namespace

std::string ChaveDaNota(TNotaDoLote& nota) { return SomenteDigitos(nota.NFe().infNFe.ID); }

TNotaDoLote* NotaDaChave(TNotasDoLote& notas, const std::string& chave) {
  const std::string digitos = SomenteDigitos(chave);
  // Without this, a text with no digits would match the first note whose own Id has none.
  if (digitos.empty()) return nullptr;
  for (int i = 0; i < notas.Count(); ++i)
    if (ChaveDaNota(notas.Items(i)) == digitos) return &notas.Items(i);
  return nullptr;
}

bool StatusAutorizado(int c) { return c == 100 || c == 150; }
bool StatusDenegado(int c) { return c == 110 || c == 301 || c == 302; }
bool StatusDuplicidade(int c) { return c == 204 || c == 539; }

bool StatusQueDecide(int c) { return NotaUtil::StatusProcessado(c) || c == 101 || c == 151 || c == 155; }

std::string TextoDigestDivergente(TNotaDoLote& nota) {
  return "DigestValue do documento " + ChaveDaNota(nota) + " não confere.";
}

bool DigestConfere(const TConfiguracoes& configuracoes, TNotaDoLote& nota, const std::string& digVal) {
  // An answer that brings no digest passes. The comparison is of the exact text, so a difference
  // in spacing also counts as a mismatch.
  return !configuracoes.Geral().ValidarDigest || digVal.empty() || digVal == nota.NFe().signature.DigestValue;
}

void ConferirDigest(const TConfiguracoes& configuracoes, TNotaDoLote& nota, const std::string& digVal) {
  if (!DigestConfere(configuracoes, nota, digVal)) throw ENfxNFeException(TextoDigestDivergente(nota));
}

void MarcarDigestDivergente(TNotaDoLote& nota) {
  nota.Confirmada = false;
  nota.Pendente = true;
  nota.Mensagem = TextoDigestDivergente(nota);
}

void AplicarProtocolo(TNotaDoLote& nota, const TProtocoloRecebido& p) {
  TProcNFe& proc = nota.NFe().procNFe;
  nota.Pendente = false;
  nota.Mensagem = p.xMotivo;
  // A refusal never replaces the protocol of a note the authority has already processed (a note
  // sent again is refused as a duplicate, and it stays authorised).
  const bool decide = StatusQueDecide(p.cStat);
  // Example: the model holds status 100 with a number and 204 arrives. Mensagem already has the
  // new reason, Confirmada is worked out from the held 100 and stays true, and the stored protocol
  // is untouched.
  if (!decide && !proc.nProt.empty() && NotaUtil::StatusProcessado(proc.cStat)) {
    nota.Confirmada = StatusAutorizado(proc.cStat);
    return;
  }
  // A cancellation such as 101 gets here even over an authorised protocol: it replaces the fields
  // and Confirmada becomes false, since only 100 and 150 confirm.
  nota.Confirmada = StatusAutorizado(p.cStat);
  CopiarProtocolo(p, proc);
  // A refusal carries no protocol of the note, whatever number its answer holds: a printout or a
  // form that looks for a protocol would take the note as authorised.
  if (!decide) proc.nProt.clear();
}

std::string ArquivoDaNota(const TConfiguracoes& configuracoes, TNotaDoLote& nota) {
  if (existe(nota.NomeArquivo)) return nota.NomeArquivo;
  const std::string padrao = configuracoes.Geral().PathSalvar() + ChaveDaNota(nota) + "-nfe.xml";
  // The empty result is what makes GravarNFeProcNoArquivo answer false for a note without a file.
  return existe(padrao) ? padrao : std::string();
}

bool GravarNFeProc(const TConfiguracoes& configuracoes, TNotaDoLote& nota, const TProtocoloRecebido& p,
                   const std::string& versao) {
  return GravarNFeProcNoArquivo(configuracoes, ArquivoDaNota(configuracoes, nota), p, versao);
}

bool GravarNFeProcNoArquivo(const TConfiguracoes& configuracoes, const std::string& arquivo,
                            const TProtocoloRecebido& p, const std::string& versao) {
  if (!existe(arquivo) || p.nProt.empty() || !StatusQueDecide(p.cStat)) return false;
  TProcNFe proc;
  // The source path is also the one overwritten below, so saving waits until the whole XML is in
  // memory; a failed build leaves the signed file intact.
  proc.PathNFe = arquivo;
  CopiarProtocolo(p, proc);
  proc.Versao = versao;
  if (!proc.MontarXml() || proc.Gerador.ArquivoFormatoXML.empty()) return false;
  configuracoes.Geral().SalvarArquivo(arquivo, proc.Gerador.ArquivoFormatoXML);
  return true;
}

// Versao and PathNFe are not part of a received protocol and keep their values here. A field added
// to TProtocoloRecebido needs a line both here and in ProtocoloDe, or it is lost on one of the
// ways.
void CopiarProtocolo(const TProtocoloRecebido& p, TProcNFe& proc) {
  proc.tpAmb = p.tpAmb;
  proc.verAplic = p.verAplic;
  proc.chNFe = p.chNFe;
  proc.dhRecbto = p.dhRecbto;
  proc.nProt = p.nProt;
  proc.digVal = p.digVal;
  proc.cStat = p.cStat;
  proc.xMotivo = p.xMotivo;
}

TProtocoloRecebido ProtocoloDe(const TProcNFe& proc) {
  TProtocoloRecebido p;
  p.tpAmb = proc.tpAmb;
  p.verAplic = proc.verAplic;
  p.chNFe = proc.chNFe;
  p.dhRecbto = proc.dhRecbto;
  p.nProt = proc.nProt;
  p.digVal = proc.digVal;
  p.cStat = proc.cStat;
  p.xMotivo = proc.xMotivo;
  return p;
}

void GuardarNaPastaNFe(const TConfiguracoes& configuracoes, TNotaDoLote& nota) {
  const TArquivosConf& arquivos = configuracoes.Arquivos();
  if (!arquivos.Salvar) return;
  // The status comes from the model, so a note whose protocol has not been applied yet is judged
  // by whatever was there before.
  if (arquivos.SalvarApenasNFeProcessadas && !NotaUtil::StatusProcessado(nota.NFe().procNFe.cStat)) return;
  const TDateTime data = arquivos.EmissaoPathNFe ? nota.NFe().Ide.dEmi : 0;
  nota.GravarXml(arquivos.PastaNFe(data) + "/" + ChaveDaNota(nota) + "-nfe.xml");
}

}  // namespace nfe
