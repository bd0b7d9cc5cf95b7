#pragma once
// The code-drawn DANFE printer: every page of the DANFE, of the event printout and of the
// number-voiding printout is drawn by the program on the layout layer (millimetres from the
// paper's corner), without a report-design file. Linked to the NF-e component it prints every note
// of the component's list in one run, every event of its event batch in one run, or its voiding
// record; to the preview, the printer or one PDF file.
#include <QImage>
#include <string>

#include "norvane/nfe_services/NfxNFeDANFEClass.h"
#include "platform/print/LayoutDocument.h"

namespace nfe {

class TNfxNFeDANFERaveCB : public TNfxNFeDANFEClass {
 public:
  // The typefaces of the pages (this printer's own choice, not a window-system font).
  enum TFont { ftTimes, ftCourier };

  TNfxNFeDANFERaveCB() = default;

  int TamanhoCampoCodigo = 0;   // item-code column width in millimetres; 0 keeps the page's own
  int TamanhoCampoVlUnit = 0;   // kept with the settings
  int TamanhoFonte_ANTT = 10;
  int TamanhoFonte_infComplementares = 6;
  TFont Fonte = ftTimes;
  int EspessuraBorda = 2;       // pen width of the lines, in device units (tenths of a millimetre)
  bool ExpandirDadosAdicionaisAuto = false;
  bool MostrarSetup = false;
  std::string TributosFonte;
  TdfePercentualTributos TributosPercentual = ptValorProdutos;
  std::string MarcaDaguaMSG;
  bool ImprimirDesconto = true;
  bool ImprimirTributosItem = false;

  // The DANFE of the given note (the component's note of the same infNFe.ID) or, when none is given
  // or none matches, of every note of the list; to the preview with MostrarPreview, else the printer.
  void Imprimir(const TNFe* NFe = nullptr) override;
  void ImprimirDANFE(const TNFe* NFe = nullptr) { Imprimir(NFe); }
  // The same job into the PDF file NomeArquivoPDF(NFe).
  void ImprimirPDF(const TNFe* NFe = nullptr) override;
  void ImprimirDANFEPDF(const TNFe* NFe = nullptr) { ImprimirPDF(NFe); }
  bool ImprimeTodasAsNotas() const override { return true; }

  // PathPDF, then the key of the given note (or of the list's first note) with its first "NFe"
  // taken out, then "-nfe.pdf".
  std::string NomeArquivoPDF(const TNFe* NFe = nullptr);
  // The pages of the job, drawn but not yet sent anywhere: portrait with TipoDANFE tiRetrato.
  plat::LayoutDocument GerarDocumento(const TNFe* NFe = nullptr);

  // The event printout of every event of the linked component's event batch (the argument is not
  // looked at): to the preview with MostrarPreview, else the printer. An event without organ code,
  // or of a type without code or description, raises EventoException and nothing is printed. An
  // empty batch, or no component, prints nothing.
  void ImprimirEvento(const TInfEventoCollectionItem* evento = nullptr) override;
  // The same job into the PDF file NomeArquivoEventoPDF().
  void ImprimirEventoPDF(const TInfEventoCollectionItem* evento = nullptr) override;
  // PathPDF, then the Id of the batch's first event with its first "ID" taken out, then
  // "-procEventoNFe.pdf".
  std::string NomeArquivoEventoPDF();
  // The pages of the event job: A4 (portrait only with tiRetrato) when the batch begins with a
  // correction letter, A5 landscape otherwise.
  plat::LayoutDocument GerarDocumentoEvento();

  // The printout of the linked component's voiding record (the argument is not looked at), as the
  // event printout; no component prints nothing.
  void ImprimirInutilizacao(const TinutNFe* inutilizacao = nullptr) override;
  void ImprimirInutilizacaoPDF(const TinutNFe* inutilizacao = nullptr) override;
  // PathPDF, then the record's ID with its first "ID" taken out, then "-procInutNFe.pdf".
  std::string NomeArquivoInutilizacaoPDF();
  // The page of the voiding job, on A4 (portrait only with tiRetrato).
  plat::LayoutDocument GerarDocumentoInutilizacao();

  // The logo: none when Logo is blank; an existing ".JPG" or ".BMP" file; otherwise the text itself
  // as the bytes of a JPEG image. Any other kind of file raises
  // "Logo não é uma imagem JPG ou BMP válida.".
  QImage CarregarLogo() const;

 private:
  int indiceDaNota(const TNFe* NFe);
  // PathPDF ending in a separator, then `id` less its first `prefixo` (any case), then `fim`.
  std::string nomeNaPastaPDF(const std::string& id, const QString& prefixo, const char* fim);
  // The pages to the preview (with its caption) when MostrarPreview, else to the printer.
  void enviar(const plat::LayoutDocument& doc, const QString& tituloDaVisualizacao);
  // The pages into the PDF file; a job without pages writes nothing.
  static void gravarPdf(const plat::LayoutDocument& doc, const std::string& arquivo);
};

}  // namespace nfe
