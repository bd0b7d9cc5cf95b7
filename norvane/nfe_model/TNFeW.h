#pragma once
// The NF-e XML writer: turns one TNFe into the text of its NFe document (layouts 2.00, 3.00 and
// 3.10, models 55 and 65) with its access key and Id, the infNFe groups in layout order, the
// signature block when asked, and the nfeProc wrapper when the note carries its protocol. Data
// problems never stop the writing: each becomes one alert line of the element writer.
#include <string>

#include "norvane/nfe_model/TGerador.h"
#include "norvane/nfe_model/dfeConversao.h"

namespace nfe {

class TNFe;

namespace dfeNFeW {
// Options of the NF-e writer, with the values a new writer gets.
struct TGeradorOpcoes {
  bool AjustarTagNro = true;                // one- or two-digit address numbers padded to three
  bool GerarTagIPIparaNaoTributado = true;  // IPI group for non-taxed CSTs
  bool GerarTXTSimultaneamente = false;     // the TXT form beside the XML
  bool NormatizarMunicipios = false;        // municipality names taken from the municipality files
  TdfeTagAssinatura GerarTagAssinatura = taSomenteSeAssinada;
  std::string PathArquivoMunicipios;  // folder of the files, ending with its separator
  bool ValidarInscricoes = false;     // state registrations and SUFRAMA numbers checked
  bool ValidarListaServicos = false;  // the service-list item checked
};
}  // namespace dfeNFeW

class TNFeW {
 public:
  explicit TNFeW(TNFe& nfe);

  TGerador Gerador;
  TNFe& NFe;  // the document written; not owned
  dfeNFeW::TGeradorOpcoes Opcoes;

  // Writes the document into Gerador.ArquivoFormatoXML (and the TXT form when asked); true when
  // no alert was recorded. Stores back infNFe.ID, Ide.cNF, Ide.cDV and, below layout 3.10,
  // Dest.indIEDest.
  bool MontarXml();

  // Municipality of an address: abroad (country other than 1058) the code 9999999, the name
  // "EXTERIOR" and the UF "EX"; the name then normalised from the municipality files.
  void AjustarMunicipio(std::string& UF, std::string& xMun, int& cMun, int cPais) const;
  // The name of the municipality from the state's file when the option is on; otherwise, or when
  // the file or the code is missing, the given name.
  std::string NomeDoMunicipio(const std::string& xMun, const std::string& UF, int cMun) const;

 private:
  bool AliquotasComQuatroDecimais = false;
  std::string VersaoLayout = "2.00";
  double versao_ = 2.0;

  void MontarGrupos();

  // Identification and parties.
  void MontarIde();
  void MontarNFref();
  void MontarRefNFe(int i);
  void MontarRefNF(int i);
  void MontarRefNFP(int i);
  void MontarRefCTe(int i);
  void MontarRefECF(int i);
  void MontarEmit();
  void MontarEnderEmit();
  void MontarAvulsa();
  void MontarDest();
  std::string MontarEnderDest();
  void MontarRetirada();
  void MontarEntrega();
  void MontarAutXML();
  // The street part shared by the addresses (ids of xLgr, nro, xCpl, xBairro, cMun, xMun, UF);
  // cMunTestado is the code the municipality check looks at.
  template <class Endereco>
  void EscreverLogradouro(const char* const (&ids)[7], const Endereco& a, int minBairro, int cMun,
                          int cMunTestado, const std::string& xMun, const std::string& UF);

  // Items.
  void MontarDet();
  void MontarProd(int i);
  void MontarNVE(int i);
  void MontarDI(int i);
  void MontarAdi(int i, int j);
  void MontarDetExport(int i);
  void MontarVeicProd(int i);
  void MontarMed(int i);
  void MontarArma(int i);
  void MontarComb(int i);
  void MontarCIDE(int i);
  void MontarImposto(int i);

  // Taxes of an item.
  void MontarICMS(int i);
  void MontarIPI(int i);
  void MontarII(int i);
  void MontarPIS(int i);
  void MontarPISST(int i);
  void MontarCOFINS(int i);
  void MontarCOFINSST(int i);
  void MontarISSQN(int i);
  void MontarImpostoDevol(int i);

  // Totals, transport, billing, payment and closing groups.
  void MontarTotal();
  void MontarICMSTot();
  void MontarISSQNtot();
  void MontarRetTrib();
  void MontarTransp();
  void MontarTransporta();
  void MontarRetTransp();
  void MontarVeicTransp();
  void MontarReboque();
  void MontarVol();
  void MontarLacres(int i);
  void MontarCobr();
  void MontarFat();
  void MontarDup();
  void MontarPag();
  void MontarInfAdic();
  void MontarObsCont();
  void MontarObsFisco();
  void MontarProcRef();
  void MontarExporta();
  void MontarCompra();
  void MontarCana();
  void MontarForDia();
  void MontarDeduc();

  // Helpers shared by the group writers.
  std::string DataHoraComFuso(double dataHora) const;  // date-time text with the state's offset
  TTipoCampo TipoAliquota() const;                     // tcDecimal2, or tcDecimal4 from 3.10
  int MaxAliquota() const;                             // 5, or 7 from 3.10
  void AlertarMaximo(const char* id, const char* tag, const char* descricao, int maximo);
};

}  // namespace nfe
