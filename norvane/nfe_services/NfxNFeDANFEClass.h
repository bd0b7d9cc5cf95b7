#pragma once
// The base of every DANFE printer: the layout settings the printers share, the two-way link with
// the NF-e component, the PDF folder, and the eight print operations (DANFE, simplified DANFE,
// event and number voiding, each on paper or as PDF), each of which the base refuses with an
// ENfxNFeException. The report-file DANFE and the code-drawn DANFE derive from it and override
// the operations they support; the invoice forms place one beside the component and set these
// settings from the stored NF-e settings.
#include <string>

#include "norvane/nfe_model/dfeConversao.h"
#include "platform/data/Decimal.h"

namespace nfe {

class TComponenteNFe;
class TInfEventoCollectionItem;
class TNFe;
class TNfxNFe;
class TinutNFe;

// Decimal places of the item quantities and unit values printed on the DANFE.
class TCasasDecimais {
 public:
  std::string Name() const { return "CasasDecimais"; }

  int qCom() const { return qCom_; }
  // 0 to 4 are stored; anything else stores 2.
  void SetqCom(int valor) { qCom_ = (valor < 0 || valor > 4) ? 2 : valor; }
  int vUnCom() const { return vUnCom_; }
  // 0 to 10 are stored; anything else stores 2.
  void SetvUnCom(int valor) { vUnCom_ = (valor < 0 || valor > 10) ? 2 : valor; }
  // Display masks of quantities and unit values (empty: the printer builds one from the places).
  std::string Mask_qCom;
  std::string Mask_vUnCom;

 private:
  int qCom_ = 2;
  int vUnCom_ = 2;
};

class TNfxNFeDANFEClass {
 public:
  TNfxNFeDANFEClass() = default;
  // A printer that goes away leaves its component without a DANFE.
  virtual ~TNfxNFeDANFEClass();
  TNfxNFeDANFEClass(const TNfxNFeDANFEClass&) = delete;
  TNfxNFeDANFEClass& operator=(const TNfxNFeDANFEClass&) = delete;

  // The linked NF-e component, or none.
  TNfxNFe* NfxNFe() const { return nfxNFe_; }
  // Links the printer to a component and the component to the printer (none: unlinks both). The
  // same component again changes nothing; a component that is not a TNfxNFe raises
  // "NfxDANFE.NFE deve ser do tipo TNfxNFe" and changes nothing. The component left behind drops
  // this printer; the new component takes it as its DANFE, leaving the printer it had unlinked.
  void SetNfxNFe(TComponenteNFe* componente);

  std::string Logo;  // the logo's file name, or the image data itself
  std::string Sistema;
  std::string Usuario;

  // The PDF folder: the stored text or, when it is blank and a component is linked, the
  // component's save folder (which it then keeps); made with its parents when missing; trimmed
  // and ending in "/". Nothing stored and no component: empty, and no folder is made.
  std::string PathPDF();
  // Stores the text as given.
  void SetPathPDF(const std::string& pasta) { pathPDF_ = pasta; }

  std::string Impressora;  // the printer's name (empty: the default printer)
  bool MostrarPreview = true;
  bool MostrarStatus = true;
  TdfeTipoImpressao TipoDANFE = tiSemGeracao;
  int NumCopias = 1;
  std::string Fax;
  std::string Site;
  std::string Email;
  bool ImprimirDescPorc = false;
  bool ImprimirTotalLiquido = true;
  std::string ProtocoloNFe;  // printed as the note's protocol when not blank
  // Margins in centimetres.
  double MargemInferior = 0.8;
  double MargemSuperior = 0.8;
  double MargemEsquerda = 0.6;
  double MargemDireita = 0.51;
  TCasasDecimais& CasasDecimais() { return casasDecimais_; }
  const TCasasDecimais& CasasDecimais() const { return casasDecimais_; }
  bool ExibirResumoCanhoto = false;
  std::string ExibirResumoCanhoto_Texto;
  bool FormularioContinuo = false;
  bool ExpandirLogoMarca = false;
  int TamanhoFonte_DemaisCampos = 10;
  int ProdutosPorPagina = 0;  // 0: no limit
  bool ImprimirDetalhamentoEspecifico = true;
  bool NFeCancelada = false;
  int LocalImpCanhoto = 0;
  bool ImprimeItens = true;  // consumer note
  plat::Decimal vTroco;      // change printed on the consumer note
  bool ViaConsumidor = true;

  // The print operations. Without a note the DANFE operations print every note of the linked
  // component; the event operations print the component's event batch and the voiding operations
  // its voiding record, whatever their argument. The base refuses each with ENfxNFeException:
  // "Imprimir", "ImprimirResumido", "ImprimirPDF" or "ImprimirDANFEResumidoPDF".
  virtual void Imprimir(const TNFe* NFe = nullptr);
  virtual void ImprimirResumido(const TNFe* NFe = nullptr);
  virtual void ImprimirPDF(const TNFe* NFe = nullptr);
  virtual void ImprimirDANFEResumidoPDF(const TNFe* NFe = nullptr);
  virtual void ImprimirEvento(const TInfEventoCollectionItem* evento = nullptr);
  virtual void ImprimirEventoPDF(const TInfEventoCollectionItem* evento = nullptr);
  virtual void ImprimirInutilizacao(const TinutNFe* inutilizacao = nullptr);
  virtual void ImprimirInutilizacaoPDF(const TinutNFe* inutilizacao = nullptr);

  // True for a printer that prints every note of the component in one run, so that the batch
  // send prints once however many notes were authorised (the code-drawn DANFE).
  virtual bool ImprimeTodasAsNotas() const { return false; }

 private:
  friend class TNfxNFe;
  // The component is going away: the link is dropped without calling it back.
  void componenteRemovido() { nfxNFe_ = nullptr; }

  TNfxNFe* nfxNFe_ = nullptr;
  std::string pathPDF_;
  TCasasDecimais casasDecimais_;
};

}  // namespace nfe
