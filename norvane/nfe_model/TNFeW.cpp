// The frame of the NFe document: access key, Id, check digit and numeric code, the group order by
// layout version, the signature block and the nfeProc wrapper with the protocol.
#include "norvane/nfe_model/TNFeW.h"

#include <cstdint>
#include <stdexcept>

#include "norvane/nfe_model/LayoutTXT.h"
#include "norvane/nfe_model/TNFe.h"
#include "norvane/nfe_model/dfeAuxiliar.h"

namespace nfe {

namespace {

constexpr const char* kNamespaceNFe = "http://www.portalfiscal.inf.br/nfe";

void removerTodos(std::string& s, std::string_view parte) {
  std::size_t p;
  while ((p = s.find(parte)) != std::string::npos) s.erase(p, parte.size());
}

}  // namespace

TNFeW::TNFeW(TNFe& nfe) : NFe(nfe) {
  Gerador.TagsForaDoCaminho = "|?xml version|NFe xmlns|infNFe versao|obsCont|obsFisco|";
}

bool TNFeW::MontarXml() {
  // 1. Layout version.
  versao_ = NFe.infNFe.Versao();
  AliquotasComQuatroDecimais = versao_ >= 3.10 - 1e-9;
  {
    const std::string vs = NFe.infNFe.VersaoStr();  // versao="3.10"
    const std::size_t a = vs.find('"');
    const std::size_t b = a == std::string::npos ? a : vs.find('"', a + 1);
    VersaoLayout = b == std::string::npos ? "2.00" : vs.substr(a + 1, b - a - 1);
  }

  // 2. The access key. A code of 0 is drawn here, from a cryptographic source, so that the key
  // cannot be guessed from the time of issue.
  int cNF = NFe.Ide.cNF;
  if (cNF == 0) cNF = static_cast<int>(CodigoNumericoAleatorio(99'999'998));
  std::string chave;
  if (!GerarChaveAcesso(chave, NFe.Ide.cUF, cNF, NFe.Emit.CNPJCPF, NFe.Ide.dEmi,
                        std::stoi("0" + TipoEmissaoParaCodigo(NFe.Ide.tpEmis)), NFe.Ide.nNF,
                        NFe.Ide.serie, NFe.Ide.modelo)) {
    Gerador.AnotarAlerta("A01", "infNFe", "Chave da NFe", "Erro ao gerar a chave da NFe!");
    chave.clear();
  }

  // 3. The Id: a valid Id given by the caller is kept; anything else becomes the new key.
  std::string id(Aparar(NFe.infNFe.ID));
  if (id.empty()) id = chave;
  if (id.rfind("NFe", 0) != 0) id = "NFe" + id;
  if (ChaveAcessoValida(id)) {
    std::string digitos = MaiusculasAscii(id);
    removerTodos(digitos, "NFE");
    id = "NFe" + digitos;
  } else {
    id = chave;
  }
  NFe.infNFe.ID = id;

  // 4. Check digit and numeric code from the Id. Without an Id (the key could not be built) the
  // check digit is 0 and the code chosen for the key stays.
  if (!id.empty()) {
    NFe.Ide.cDV = UltimoDigito(id);
    NFe.Ide.cNF = CodigoNumericoDaChave(id, versao_);
  } else {
    NFe.Ide.cDV = 0;
    NFe.Ide.cNF = cNF;
  }

  // 5. TXT layout and clean texts.
  Gerador.LayoutArquivoTXT.clear();
  if (Opcoes.GerarTXTSimultaneamente) Gerador.LayoutArquivoTXT = LinhasDoLayoutTXT(VersaoLayout);
  Gerador.ArquivoFormatoXML.clear();
  Gerador.ArquivoFormatoTXT.clear();

  // 6. nfeProc, when the note carries its protocol.
  const bool comProtocolo = !NFe.procNFe.nProt.empty();
  if (comProtocolo) {
    Gerador.AbrirFecharGrupo("?xml version=\"1.0\" encoding=\"UTF-8\"?", "", false);
    Gerador.AbrirFecharGrupo(
        "nfeProc " + NFe.infNFe.VersaoStr() + " xmlns=\"" + kNamespaceNFe + "\"", "");
  }

  // 7. NFe and infNFe with the groups.
  Gerador.AbrirFecharGrupo(std::string("NFe xmlns=\"") + kNamespaceNFe + "\"", "");
  Gerador.AbrirFecharGrupo("infNFe " + NFe.infNFe.VersaoStr() + " Id=\"" + id + "\"", "A01");
  MontarGrupos();
  Gerador.AbrirFecharGrupo("/infNFe", "");

  // 8. Signature block.
  TSignature& s = NFe.signature;
  const bool assinada = !s.DigestValue.empty() && !s.SignatureValue.empty() &&
                        !s.X509Certificate.empty();
  const bool semAssinatura = s.DigestValue.empty() && s.SignatureValue.empty() &&
                             s.X509Certificate.empty();
  bool escreverAssinatura = false;
  switch (Opcoes.GerarTagAssinatura) {
    case taNunca: escreverAssinatura = false; break;
    case taSempre: escreverAssinatura = true; break;
    case taSomenteSeAssinada: escreverAssinatura = assinada; break;
    case taSomenteParaNaoAssinada: escreverAssinatura = semAssinatura; break;
  }
  if (escreverAssinatura) {
    s.URI = SomenteDigitos(id);
    s.Gerador.Opcoes.IdentarXML = Gerador.Opcoes.IdentarXML;
    s.MontarXml();
    Gerador.AcrescentarTexto(s.Gerador.ArquivoFormatoXML);
  }

  // 9.
  Gerador.AbrirFecharGrupo("/NFe", "");

  // 10. The protocol as ready text; its values are escaped as XML text so that a reason holding
  // "&" or "<" still gives a well-formed document.
  if (comProtocolo) {
    const TProcNFe& p = NFe.procNFe;
    std::string dh = DataHoraXml(p.dhRecbto);
    if (AliquotasComQuatroDecimais) dh += FusoHorarioDaUF(SiglaDoCodigoUF(NFe.Ide.cUF), p.dhRecbto);
    Gerador.AcrescentarTexto(
        "<protNFe " + NFe.infNFe.VersaoStr() + ">" + "<infProt>" + "<tpAmb>" +
        TipoAmbienteParaCodigo(p.tpAmb) + "</tpAmb>" + "<verAplic>" + EscaparTextoXml(p.verAplic) +
        "</verAplic>" + "<chNFe>" + EscaparTextoXml(p.chNFe) + "</chNFe>" + "<dhRecbto>" + dh +
        "</dhRecbto>" + "<nProt>" + EscaparTextoXml(p.nProt) + "</nProt>" + "<digVal>" +
        EscaparTextoXml(p.digVal) + "</digVal>" + "<cStat>" + std::to_string(p.cStat) +
        "</cStat>" + "<xMotivo>" + EscaparTextoXml(p.xMotivo) + "</xMotivo>" + "</infProt>" +
        "</protNFe>");
    Gerador.AbrirFecharGrupo("/nfeProc", "");
  }

  // 11.
  Gerador.ConcluirTXT(id);

  // 12.
  return Gerador.ListaDeAlertas.empty();
}

void TNFeW::MontarGrupos() {
  MontarIde();
  MontarEmit();
  MontarAvulsa();
  if (!Aparar(NFe.Dest.CNPJCPF).empty() || !Aparar(NFe.Dest.idEstrangeiro).empty() ||
      NFe.Dest.EnderDest.UF == "EX" || NFe.Ide.modelo != 65) {
    MontarDest();
  }
  MontarRetirada();
  MontarEntrega();
  MontarAutXML();
  MontarDet();
  MontarTotal();
  MontarTransp();
  MontarCobr();
  if (versao_ >= 3.00 - 1e-9 && NFe.Ide.modelo == 65) MontarPag();
  MontarInfAdic();
  MontarExporta();
  MontarCompra();
  MontarCana();
}

// ---- helpers shared by the group writers --------------------------------------------------------

std::string TNFeW::DataHoraComFuso(double dataHora) const {
  return DataHoraXml(dataHora) + FusoHorarioDaUF(SiglaDoCodigoUF(NFe.Ide.cUF), dataHora);
}

TTipoCampo TNFeW::TipoAliquota() const { return AliquotasComQuatroDecimais ? tcDecimal4 : tcDecimal2; }

int TNFeW::MaxAliquota() const { return AliquotasComQuatroDecimais ? 7 : 5; }

void TNFeW::AlertarMaximo(const char* id, const char* tag, const char* descricao, int maximo) {
  Gerador.AnotarAlerta(id, tag, descricao,
                       "Número de ocorrências maior que o máximo permitido - Máximo " +
                           std::to_string(maximo));
}

}  // namespace nfe
