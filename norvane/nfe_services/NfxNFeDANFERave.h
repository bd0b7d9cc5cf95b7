#pragma once
// The DANFE printer of the report project: the layout lives in a project file (normally
// "<program folder>/Report/NotaFiscalEletronica.rav"); the printer feeds it the note through the
// data module's connections, adjusts a few named components of the project to its settings before
// each run, and sends the pages to the preview, the printer or one PDF file per note.
#include <QDateTime>
#include <QString>

#include <memory>
#include <string>

#include "norvane/nfe_services/NfxNFeDANFEClass.h"
#include "norvane/nfe_services/NfxNFeDANFERaveDM.h"
#include "platform/print/LayoutDocument.h"

namespace nfe {

class TNfxNFeDANFERave : public TNfxNFeDANFEClass {
 public:
  TNfxNFeDANFERave();
  ~TNfxNFeDANFERave() override;

  // The project file, or the project itself as text when the name does not end in ".rav".
  std::string RavFile;
  TdmNfxNFeRave& dmDanfe() { return *dmDanfe_; }
  int EspessuraBorda = 1;             // line width of frames and lines, in points
  int TamanhoFonte_RazaoSocial = 12;  // emitter's name
  int TamanhoFonte_ANTT = 10;         // carrier's ANTT code
  std::string TributosFonte;          // source of the tax-approximation figure
  TdfePercentualTributos TributosPercentual = ptValorProdutos;
  std::string MarcaDaguaMSG;  // replaces the automatic watermark when not blank

  // The DANFE of the given note, or of every note of the linked component in one job; to the
  // preview with MostrarPreview, else the printer (Impressora, or the default one).
  void Imprimir(const TNFe* NFe = nullptr) override;
  void ImprimirDANFE(const TNFe* NFe = nullptr) { Imprimir(NFe); }
  // One PDF file per note: PathPDF + the key + "-nfe.pdf".
  void ImprimirPDF(const TNFe* NFe = nullptr) override;
  void ImprimirDANFEPDF(const TNFe* NFe = nullptr) { ImprimirPDF(NFe); }

  // The PDF file of a note: PathPDF + its infNFe Id without "NFe" + "-nfe.pdf".
  std::string NomeArquivoPDF(const TNFe& NFe);
  // The pages of the last job (also when the job could not be sent to its destination).
  const plat::LayoutDocument& Documento() const { return documento_; }

 protected:
  // Opens the project, adjusts it to the settings, runs the report "DANFE1" for the data module's
  // note, closes the project and clears ProtocoloNFe (also when something fails).
  void PreencherRelatorio();

 private:
  void ValidarProjeto();
  void AbrirProjeto();
  void AjustarComponentes();
  void AjustarMargens();
  void ExecutarRelatorio();
  void Entregar();
  // The report system's orientation by TipoDANFE (portrait, landscape, or left as it is).
  void DefinirOrientacao();
  void ConfigurarImpressao();
  void ConfigurarPDF();

  std::unique_ptr<TdmNfxNFeRave> dmDanfe_;
  // The project file as last read, with what identifies that reading (path, size, modification
  // time): every run adjusts a copy of it, so the file is read again only when it changed.
  plat::ReportProject lido_;
  QString arquivoLido_;
  qint64 tamanhoLido_ = -1;
  QDateTime modificadoLido_;
  plat::LayoutDocument documento_;
  bool emLote_ = false;  // pages of several notes gathered into one job
};

}  // namespace nfe
