/*
 * Builds the event batch: for each item it derives the Id, authority code and type code through
 * TInfEvento, then writes infEvento with a detEvento whose content depends on the type. Bad
 * content is recorded as an alert and writing goes on, whereas TInfEvento's methods raise an
 * exception, which leaves a partly written batch in Gerador. The Id is stored back in the item, so
 * it stays available after the XML is written.
 */
#include "norvane/nfe_services/dfeEnvEventoNFe.h"

#include "norvane/nfe_model/dfeAuxiliar.h"
#include "norvane/nfe_services/dfeMensagem.h"

namespace nfe {
namespace {

// Writes the EPEC part of detEvento, after descEvento. nfe55 tells whether the note is model 55;
// only then are the recipient's IE and vST written.
void escreverEPEC(TGerador& g, const TInfEvento& ev, bool nfe55) {
  const TDetEvento& d = ev.detEvento;
  g.EscreverCampo(tcInteiro, "P20", "cOrgaoAutor", 1, 2, 1, d.cOrgaoAutor);
  g.EscreverCampo(tcTexto, "P21", "tpAutor", 1, 1, 1, TipoAutorParaCodigo(d.tpAutor));
  g.EscreverCampo(tcTexto, "P22", "verAplic", 1, 20, 1, d.verAplic);
  // The offset comes from the event's receiving authority, not from cOrgaoAutor.
  g.EscreverCampo(tcTexto, "P23", "dhEmi", 1, 50, 1, DataHoraComFusoDoOrgao(d.dhEmi, ev.CodigoOrgao()));
  g.EscreverCampo(tcTexto, "P24", "tpNF", 1, 1, 1, TipoNFeParaCodigo(d.tpNF));
  g.EscreverCampo(tcTexto, "P25", "IE", 2, 14, 1, d.IE);
  g.AbrirFecharGrupo("dest");
  g.EscreverCampo(tcTexto, "P27", "UF", 2, 2, 1, d.dest.UF);
  // Either a foreign identifier or the state "EX" selects the foreign branch, so a CNPJouCPF
  // filled in as well is ignored.
  if (!d.dest.idEstrangeiro.empty() || d.dest.UF == "EX") {
    g.EscreverCampo(tcTexto, "P30", "idEstrangeiro", 5, 20, 1, d.dest.idEstrangeiro);
  } else {
    const std::string doc = SomenteDigitos(d.dest.CNPJouCPF);
    if (doc.size() == 14) {
      g.EscreverCampo(tcTexto, "P28", "CNPJ", 14, 14, 1, doc, "CNPJ(MF)");
      if (!CNPJValido(doc)) g.AnotarAlerta("P28", "CNPJ", "CNPJ(MF)", kAlertaConteudoInvalido);
    } else if (doc.size() == 11) {
      g.EscreverCampo(tcTexto, "P29", "CPF", 11, 11, 1, doc, "CPF");
      if (!CPFValido(doc)) g.AnotarAlerta("P29", "CPF", "CPF", kAlertaConteudoInvalido);
    }
  }
  if (!d.dest.IE.empty() && nfe55) g.EscreverCampo(tcTexto, "P31", "IE", 2, 14, 1, d.dest.IE);
  // The totals belong inside the dest group, so they must stay ahead of its closing tag.
  g.EscreverCampo(tcDecimal2, "P32", "vNF", 1, 15, 1, d.vNF, "Valor Total da NF-e");
  g.EscreverCampo(tcDecimal2, "P33", "vICMS", 1, 15, 1, d.vICMS, "Valor do ICMS");
  if (nfe55) g.EscreverCampo(tcDecimal2, "P34", "vST", 1, 15, 1, d.vST, "Valor TOTAL Icms substituição Tributária");
  g.AbrirFecharGrupo("/dest");
}

}  // namespace

bool TEventoNFe::MontarXml() {
  // Drops the text of an earlier call, which would otherwise stay in front of the new batch.
  Gerador.ArquivoFormatoXML.clear();
  Gerador.AbrirFecharGrupo(RaizDaMensagem("envEvento", Versao));
  Gerador.EscreverCampo(tcInteiro, "HP03", "idLote", 1, 15, 1, static_cast<long long>(idLote), "Numero do Lote");

  for (TInfEventoCollectionItem& item : evento) {
    TInfEvento& ev = item.infEvento;
    const std::string digitos = SomenteDigitos(ev.chNFe);
    // The access key holds the state (2 digits), year and month (4), CNPJ (14) and then the model,
    // so the model starts at index 20. A key too short to hold it is treated as model 55.
    const bool nfe55 = digitos.size() >= 22 ? digitos.substr(20, 2) == "55" : true;
    // This call and the next can raise, and they run before any of this event's tags are opened.
    const int orgao = ev.CodigoOrgao();
    const std::string codigo = ev.CodigoDoTipo();
    ev.Id = "ID" + codigo + digitos + InteiroComZeros(ev.nSeqEvento, 2);

    Gerador.AbrirFecharGrupo(RaizDaMensagem("evento", Versao));
    Gerador.AbrirFecharGrupo("infEvento Id=\"" + ev.Id + "\"");
    // A full Id has 2 letters, 6 type digits, 44 key digits and 2 sequence digits, 54 in all; a
    // key with 43 digits gives 53 and an alert.
    if (ev.Id.size() < 54) Gerador.AnotarAlerta("HP07", "ID", "", "ID de Evento inválido");
    Gerador.EscreverCampo(tcInteiro, "HP08", "cOrgao", 1, 2, 1, orgao);
    EscreverTpAmb(Gerador, "HP09", ev.tpAmb);
    const std::string autor = SomenteDigitos(ev.CNPJ);
    // The number of digits alone decides between the CNPJ and CPF elements.
    if (autor.size() == 14) {
      Gerador.EscreverCampo(tcTexto, "HP10", "CNPJ", 14, 14, 1, autor, "CNPJ(MF)");
      if (!CNPJValido(autor)) Gerador.AnotarAlerta("HP10", "CNPJ", "CNPJ(MF)", kAlertaConteudoInvalido);
    } else if (autor.size() == 11) {
      Gerador.EscreverCampo(tcTexto, "HP11", "CPF", 11, 11, 1, autor, "CPF");
      if (!CPFValido(autor)) Gerador.AnotarAlerta("HP11", "CPF", "CPF", kAlertaConteudoInvalido);
    }
    Gerador.EscreverCampo(tcTexto, "HP12", "chNFe", 44, 44, 1, ev.chNFe, "Chave da NFe");
    if (!ChaveAcessoValida("NFe" + digitos))
      Gerador.AnotarAlerta("HP12", "chNFe", "Chave da NFe", "Chave de NFe inválida");
    Gerador.EscreverCampo(tcTexto, "HP13", "dhEvento", 1, 50, 1, DataHoraComFusoDoOrgao(ev.dhEvento, orgao));
    Gerador.EscreverCampo(tcInteiro, "HP14", "tpEvento", 6, 6, 1, codigo);
    Gerador.EscreverCampo(tcInteiro, "HP15", "nSeqEvento", 1, 2, 1, ev.nSeqEvento);
    Gerador.EscreverCampo(tcTexto, "HP16", "verEvento", 1, 4, 1, ev.VersaoDoEvento());

    Gerador.AbrirFecharGrupo("detEvento versao=\"" + Versao + "\"");
    Gerador.EscreverCampo(tcTexto, "HP19", "descEvento", 5, 60, 1, ev.DescricaoDoTipo());
    switch (ev.tpEvento) {
      case teCCe:
        Gerador.EscreverCampo(tcTexto, "HP20", "xCorrecao", 15, 1000, 1, ev.detEvento.xCorrecao);
        Gerador.EscreverCampo(tcTexto, "HP20a", "xCondUso", 1, 5000, 1, ev.detEvento.xCondUso);
        break;
      case teCancelamento:
        Gerador.EscreverCampo(tcTexto, "HP20", "nProt", 15, 15, 1, ev.detEvento.nProt);
        Gerador.EscreverCampo(tcTexto, "HP21", "xJust", 15, 255, 1, ev.detEvento.xJust);
        break;
      case teManifDestOperNaoRealizada:
        Gerador.EscreverCampo(tcTexto, "HP21", "xJust", 15, 255, 1, ev.detEvento.xJust);
        break;
      case teEPECNFe:
        escreverEPEC(Gerador, ev, nfe55);
        break;
      // Types without a case, such as the recipient's confirmation or awareness, carry only
      // descEvento in their detail.
      default:
        break;
    }
    Gerador.AbrirFecharGrupo("/detEvento");
    Gerador.AbrirFecharGrupo("/infEvento");
    Gerador.AbrirFecharGrupo("/evento");
  }
  Gerador.AbrirFecharGrupo("/envEvento");
  return SemAlertas(Gerador);
}

}  // namespace nfe
