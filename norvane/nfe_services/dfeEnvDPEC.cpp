/*
 * Writes the contingency declaration in one pass: XML declaration, root, the issuer, one resNFe
 * per summary and, depending on Opcoes, a signature block. The issuer and summary documents are
 * normalised inside infDPEC itself, so the caller's object changes. The signature has its own
 * writer, whose finished text is copied into this one.
 */
#include "norvane/nfe_services/dfeEnvDPEC.h"

#include "norvane/nfe_model/dfeAuxiliar.h"
#include "norvane/nfe_services/dfeMensagem.h"

namespace nfe {

bool TEnvDPEC::MontarXml() {
  infDPEC.ideDec.CNPJ = SomenteDigitos(infDPEC.ideDec.CNPJ);
  infDPEC.ideDec.IE = SomenteDigitos(infDPEC.ideDec.IE);
  // Bound after the two assignments above, and through it the fields and their checks see the
  // digits-only values.
  const TideDec& ide = infDPEC.ideDec;

  Gerador.AbrirFecharGrupo("?xml version=\"1.0\" encoding=\"UTF-8\"?", "", false);
  Gerador.AbrirFecharGrupo(RaizDaMensagem("envDPEC", Versao, true));
  Gerador.AbrirFecharGrupo("infDPEC Id=\"DPEC" + SomenteDigitos(infDPEC.Id) + "\"");
  Gerador.AbrirFecharGrupo("ideDec");
  Gerador.EscreverCampo(tcInteiro, "AP06", "cUF", 2, 2, 1, ide.cUF, "Código do UF (Unidade da Federação)");
  if (!CodigoUFValido(ide.cUF))
    Gerador.AnotarAlerta("AP06", "cUF", "Código do UF (Unidade da Federação)", kAlertaConteudoInvalido);
  EscreverTpAmb(Gerador, "AP07", ide.tpAmb);
  Gerador.EscreverCampo(tcTexto, "AP08", "verProc", 1, 20, 1, ide.verProc, "Versão do Processo de emissão da NF-e");
  Gerador.EscreverCampo(tcTexto, "AP09", "CNPJ", 14, 14, 1, ide.CNPJ, "CNPJ(MF)");
  if (!CNPJValido(ide.CNPJ)) Gerador.AnotarAlerta("AP09", "CNPJ", "CNPJ(MF)", kAlertaConteudoInvalido);
  Gerador.EscreverCampo(tcTexto, "AP10", "IE", 2, 14, 1, ide.IE, "Inscrição Estadual");
  // The state registration is checked only on request and only when present, because the rule
  // applied depends on the state given by cUF.
  if (Opcoes.ValidarInscricao && !ide.IE.empty() && !InscricaoEstadualValida(ide.IE, SiglaDoCodigoUF(ide.cUF)))
    Gerador.AnotarAlerta("AP10", "IE", "Inscrição Estadual", kAlertaConteudoInvalido);
  Gerador.AbrirFecharGrupo("/ideDec");

  for (TresNFeCollectionItem& res : infDPEC.resNFe) {
    // The loop variable is a reference, so this changes the stored summary; the key below is
    // reduced only in the output.
    res.CNPJouCPF = SomenteDigitos(res.CNPJouCPF);
    Gerador.AbrirFecharGrupo("resNFe");
    Gerador.EscreverCampo(tcTexto, "AP12", "chNFe", 44, 44, 1, SomenteDigitos(res.chNFe), "Chave da NFe");
    Gerador.EscreverCNPJouCPF("AP13", "AP14", res.CNPJouCPF);
    Gerador.EscreverCampo(tcTexto, "AP15", "UF", 2, 2, 1, res.UF, "Sigla da UF");
    Gerador.EscreverCampo(tcDecimal2, "AP16", "vNF", 1, 15, 1, res.vNF, "Valor Total da NF-e");
    Gerador.EscreverCampo(tcDecimal2, "AP17", "vICMS", 1, 15, 1, res.vICMS, "Valor do ICMS");
    Gerador.EscreverCampo(tcDecimal2, "AP18", "vST", 1, 15, 1, res.vST, "Valor TOTAL Icms substituição Tributária");
    Gerador.AbrirFecharGrupo("/resNFe");
  }
  Gerador.AbrirFecharGrupo("/infDPEC");

  const bool d = !signature.DigestValue.empty(), s = !signature.SignatureValue.empty(),
             x = !signature.X509Certificate.empty();
  bool assinatura = false;
  switch (Opcoes.GerarTagAssinatura) {
    case taSempre: assinatura = true; break;
    case taNunca: assinatura = false; break;
    // The two conditional options are not opposites: with a digest and a signature value but no
    // certificate, both leave the block out.
    case taSomenteSeAssinada: assinatura = d && s && x; break;
    case taSomenteParaNaoAssinada: assinatura = !d && !s && !x; break;
  }
  if (assinatura) {
    signature.URI = SomenteDigitos(infDPEC.Id);
    signature.Gerador.Opcoes.IdentarXML = Gerador.Opcoes.IdentarXML;
    // The block must be built before its text is read on the next line. It goes after infDPEC is
    // closed, as its sibling inside envDPEC.
    signature.MontarXml();
    Gerador.AcrescentarTexto(signature.Gerador.ArquivoFormatoXML);
  }
  Gerador.AbrirFecharGrupo("/envDPEC");
  return SemAlertas(Gerador);
}

}  // namespace nfe
