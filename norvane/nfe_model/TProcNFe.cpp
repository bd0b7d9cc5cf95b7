/*
 * Builds the nfeProc document by joining the text of a signed NFe with a protNFe protocol. The
 * access key is cut from the note first, because the search for the protocol in a batch answer
 * compares against it. The protocol then comes from one of three sources: the object's own fields,
 * a batch-result answer or a situation answer. Problems are recorded as alerts in Gerador instead
 * of being thrown, and that alert list decides both whether the text is written and what the
 * method returns.
 */
#include "norvane/nfe_model/TProcNFe.h"

#include <filesystem>

#include "norvane/nfe_model/TLeitor.h"
#include "norvane/nfe_model/dfeAuxiliar.h"

namespace nfe {

namespace {

// Default namespace put on the nfeProc root element.
constexpr const char* kNamespaceNFe = "http://www.portalfiscal.inf.br/nfe";


// The element rebuilt from its content in the text (an absent element gives an empty one).
std::string ElementoCompleto(std::string_view texto, const std::string& nome) {
  return "<" + nome + ">" + TrechoEntre(texto, "<" + nome + ">", "</" + nome + ">") + "</" + nome + ">";
}

// The error_code overload makes a path that cannot be examined count as absent instead of
// throwing, so the caller can record an alert. A directory also gives false.
bool existe(const std::string& caminho) {
  std::error_code ec;
  return !caminho.empty() && std::filesystem::is_regular_file(caminho, ec);
}

}  // namespace

bool TProcNFe::MontarXml() {
  // 1. The signed note.
  TLeitor nfe;
  // Text in memory wins over the path. When neither gives a note, the method goes on with an empty
  // text, so the missing key is reported as well.
  if (!XmlNFe.empty()) {
    nfe.CarregarTexto(XmlNFe);
  } else if (existe(PathNFe)) {
    nfe.CarregarArquivo(PathNFe);
  } else {
    Gerador.AnotarAlerta("XR04", "NFE", "NFE", "Arquivo não encontrado");
  }

  // 2. Its access key.
  chNFe = TrechoEntre(nfe.Arquivo, "Id=\"NFe", "\"");
  // The key has just been cut from the Id attribute, after its "NFe" prefix, and replaces whatever
  // chNFe held before the call.
  if (Aparar(chNFe).empty()) {
    Gerador.AnotarAlerta("XR01", "ID/NFE", "Numero da chave da NFe", "Nenhum valor informado");
  }

  // 3. The protocol.
  std::string protocolo;
  // Which paths are filled decides the source of the protocol. With both filled none of the
  // branches below runs, protocolo stays empty and step 5 records the alert.
  const bool comRecibo = !PathRetConsReciNFe.empty();
  const bool comSituacao = !PathRetConsSitNFe.empty();
  if (!comRecibo && !comSituacao) {
    if (chNFe.empty() && nProt.empty()) {
      Gerador.AnotarAlerta("XR06", "RECIBO/SITUAÇÃO", "RECIBO/SITUAÇÃO", "Arquivo não encontrado");
    } else {
      // 4. From the properties; the values are escaped as XML text.
      const std::string id = nProt.find("ID") != std::string::npos ? nProt : "ID" + nProt;
      std::string dh = DataHoraXml(dhRecbto);
      // From layout 3.10 on, the receipt time carries a zone offset, looked up with the first two
      // characters of verAplic as the state.
      if (Versao >= "3.10") dh += FusoHorarioDaUF(verAplic.substr(0, 2), dhRecbto);
      protocolo = "<protNFe versao=\"" + EscaparTextoXml(Versao) + "\">" + "<infProt Id=\"" +
                  EscaparTextoXml(id) + "\">" + "<tpAmb>" + TipoAmbienteParaCodigo(tpAmb) +
                  "</tpAmb>" + "<verAplic>" + EscaparTextoXml(verAplic) + "</verAplic>" +
                  "<chNFe>" + EscaparTextoXml(chNFe) + "</chNFe>" + "<dhRecbto>" + dh +
                  "</dhRecbto>" + "<nProt>" + EscaparTextoXml(nProt) + "</nProt>" + "<digVal>" +
                  EscaparTextoXml(digVal) + "</digVal>" + "<cStat>" + std::to_string(cStat) +
                  "</cStat>" + "<xMotivo>" + EscaparTextoXml(xMotivo) + "</xMotivo>" +
                  "</infProt>" + "</protNFe>";
    }
  } else if (comRecibo && !comSituacao) {
    if (!existe(PathRetConsReciNFe)) {
      Gerador.AnotarAlerta("XR06", "PROTOCOLO", "PROTOCOLO", "Arquivo não encontrado");
    } else {
      TLeitor leitor;
      leitor.CarregarArquivo(PathRetConsReciNFe);
      // Alerts of the protocols that are not this note's are dropped once its protocol is found;
      // what was recorded before the search stays.
      const std::size_t alertasAntes = Gerador.ListaDeAlertas.size();
      for (int i = 1;; ++i) {
        // A batch answer can hold the protocols of several notes, so the groups are cut one after
        // another, counting from 1, until an empty one marks the end.
        const std::string grupo = leitor.RecortarGrupo(1, "protNFe", "", i);
        if (grupo.empty()) break;
        if (leitor.LerValor(tcTexto, "chNFe").Texto() == chNFe) {
          nProt = leitor.LerValor(tcTexto, "nProt").Texto();
        }
        if (!Aparar(nProt).empty()) {
          protocolo = grupo;
          Gerador.ListaDeAlertas.resize(alertasAntes);
          break;
        }
        // Recorded for each group passed over. If no group matches, these alerts remain and keep
        // step 5 from writing.
        Gerador.AnotarAlerta("XR01", "PROTOCOLO/NFe", "Numero do protocolo", "Nenhum valor informado");
      }
    }
  } else if (comSituacao && !comRecibo) {
    if (!existe(PathRetConsSitNFe)) {
      Gerador.AnotarAlerta("XR06", "SITUAÇÃO", "SITUAÇÃO", "Arquivo não encontrado");
    } else {
      TLeitor leitor;
      leitor.CarregarArquivo(PathRetConsSitNFe);
      const std::string& resposta = leitor.Arquivo;
      const std::string situacao = TrechoEntre(resposta, "<cStat>", "</cStat>");
      std::string bloco;
      // For these three statuses the number and date come from the infCanc block; for the others
      // they come from infProt.
      if (situacao == "101" || situacao == "151" || situacao == "155") {
        bloco = TrechoEntre(resposta, "<infCanc", "</infCanc>");
      } else {
        bloco = TrechoEntre(resposta, "<infProt", "</infProt>");
      }
      nProt = TrechoEntre(bloco, "<nProt>", "</nProt>");
      // The values are copied without escaping because they are already XML text in the answer.
      // Date and number come from the chosen block, the other elements from the first match in the
      // whole answer.
      protocolo = "<protNFe versao=\"" + Versao + "\">" + "<infProt Id=\"ID" + nProt + "\">" +
                  ElementoCompleto(resposta, "tpAmb") + ElementoCompleto(resposta, "verAplic") +
                  ElementoCompleto(resposta, "chNFe") + ElementoCompleto(bloco, "dhRecbto") +
                  ElementoCompleto(bloco, "nProt") + ElementoCompleto(resposta, "digVal") +
                  ElementoCompleto(resposta, "cStat") + ElementoCompleto(resposta, "xMotivo") +
                  "</infProt>" + "</protNFe>";
    }
  }

  // 5. The processed note. A note without the number of its protocol is written as the answers
  // allow but is not reported as a processed note.
  const bool escrever = Gerador.ListaDeAlertas.empty();
  // escrever was fixed before this alert is added, so a note without a protocol number is still
  // written below although the method returns false.
  if (escrever && (protocolo.empty() || Aparar(nProt).empty())) {
    Gerador.AnotarAlerta("XR01", "PROTOCOLO/NFe", "Numero do protocolo", "Nenhum valor informado");
  }
  if (escrever) {
    Gerador.ArquivoFormatoXML.clear();
    Gerador.AbrirFecharGrupo("?xml version=\"1.0\" encoding=\"UTF-8\"?", "", false);
    Gerador.AbrirFecharGrupo("nfeProc versao=\"" + Versao + "\" xmlns=\"" + kNamespaceNFe + "\"",
                             "");
    // The signed note is carried over as a piece of text, not rebuilt element by element, since a
    // changed character inside the signed part would invalidate its signature. What stands before
    // "<NFe xmlns", such as an XML declaration, is left out.
    Gerador.AcrescentarTexto("<NFe xmlns" + TrechoEntre(nfe.Arquivo, "<NFe xmlns", "</NFe>") + "</NFe>");
    Gerador.AcrescentarTexto(protocolo);
    Gerador.AbrirFecharGrupo("/nfeProc", "");
  }

  // 6.
  return Gerador.ListaDeAlertas.empty();
}

}  // namespace nfe
