/*
 * Reads a note situation answer, with its status deciding which parts are looked for. The header
 * is read first; cStat then opens the way to the protocol and the cancellation, while the events
 * are collected whatever the status. Each event is handed to a TRetEventoNFe, which parses it with
 * its own reader.
 */
#include "norvane/nfe_services/dfeRetConsSitNFe.h"

#include "norvane/nfe_services/dfeMensagem.h"

namespace nfe {

bool SituacaoComProtocolo(int c) {
  switch (c) {
    case 100: case 101: case 104: case 110: case 150: case 151: case 155: case 301: case 302:
      return true;
    default:
      return false;
  }
}

bool SituacaoCancelada(int c) { return c == 101 || c == 151 || c == 155; }

bool TRetConsSitNFe::InterpretarXml() {
  try {
    if (Leitor.RecortarGrupo(1, "retConsSitNFe").empty()) return false;
    versao = Leitor.LerAtributo("versao");
    tpAmb = LerTpAmb(Leitor);
    verAplic = LerTexto(Leitor, "verAplic");
    nRec = LerTexto(Leitor, "nRec");
    cStat = LerInteiro(Leitor, "cStat");
    xMotivo = LerTexto(Leitor, "xMotivo");
    cUF = LerInteiro(Leitor, "cUF");
    dhRecbto = LerDataHora(Leitor, "dhRecbto");
    chNFe = LerTexto(Leitor, "chNFe");

    // The two status tests overlap: 101 passes both, so protocol and cancellation are read, while
    // 110 passes only this one.
    if (SituacaoComProtocolo(cStat)) {
      // infProt is tried only when protNFe is absent; the short circuit leaves the reader on the
      // group that was found.
      if (!Leitor.RecortarGrupo(1, "protNFe").empty() || !Leitor.RecortarGrupo(1, "infProt").empty()) {
        protNFe.tpAmb = LerTpAmb(Leitor);
        protNFe.verAplic = LerTexto(Leitor, "verAplic");
        protNFe.chNFe = LerTexto(Leitor, "chNFe");
        protNFe.dhRecbto = LerDataHora(Leitor, "dhRecbto");
        protNFe.nProt = LerTexto(Leitor, "nProt");
        protNFe.digVal = LerTexto(Leitor, "digVal");
        protNFe.cStat = LerInteiro(Leitor, "cStat");
        protNFe.xMotivo = LerTexto(Leitor, "xMotivo");
      }
    }
    if (SituacaoCancelada(cStat) && !Leitor.RecortarGrupo(1, "infCanc").empty()) {
      retCancNFe.tpAmb = LerTpAmb(Leitor);
      retCancNFe.verAplic = LerTexto(Leitor, "verAplic");
      retCancNFe.cStat = LerInteiro(Leitor, "cStat");
      retCancNFe.xMotivo = LerTexto(Leitor, "xMotivo");
      retCancNFe.cUF = LerInteiro(Leitor, "cUF");
      retCancNFe.chNFe = LerTexto(Leitor, "chNFe");
      retCancNFe.dhRecbto = LerDataHora(Leitor, "dhRecbto");
      retCancNFe.nProt = LerTexto(Leitor, "nProt");
    }
    // Replaced by an empty list, so that reading again does not duplicate events.
    procEventoNFe = TRetEventoNFeCollection();
    for (int i = 1;; ++i) {
      const std::string grupo = Leitor.RecortarGrupo(1, "procEventoNFe", "", i);
      if (grupo.empty()) break;
      TRetEventoNFe& ev = procEventoNFe.Add().RetEventoNFe;
      ev.Leitor.Arquivo = grupo;
      ev.XML = grupo;
      // The result is not checked: an event that cannot be read stays in the list with its XML,
      // and the loop goes on to the next.
      ev.InterpretarXml();
    }
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

}  // namespace nfe
