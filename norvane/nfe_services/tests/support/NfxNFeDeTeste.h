#pragma once
// The NF-e component as the invoice forms use it, set up for the tests: its save folder, the test
// certificate, layout 3.10 in homologation, the schemas of the component tests, the local peer of
// the tax authority (when given), a recorded log, recorded status changes and recorded pauses; its
// notes filled from the example notes of the document model; and DANFE printers that record what
// they are asked to print.
#include <exception>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "norvane/nfe_services/NfxNFe.h"
#include "norvane/nfe_services/NfxNFeDANFEClass.h"

namespace nfe::test {

class ServidorSefaz;

class NfxNFeDeTeste : public TNfxNFe {
 public:
  explicit NfxNFeDeTeste(const std::string& pasta, const ServidorSefaz* servidor = nullptr);

  // A note of model 55 of the example shop, number nNF, filled from the model (not signed).
  NotaFiscal& AdicionarNota(int nNF);

  std::string pasta;
  std::vector<std::string> log;
  std::vector<int> estados;
  std::vector<unsigned> pausas;
};

// A component of the services that is not the NF-e component (what the component's list and its
// printers refuse as owner).
class ComponenteQualquer : public TComponenteNFe {
 public:
  ComponenteQualquer() : TComponenteNFe(configuracoes) {}
  TNotasDoLote& NotasFiscais() override { throw std::logic_error("sem notas"); }
  TConfiguracoes configuracoes;
};

// The text of the exception the call raises; "(nenhuma exceção)" when it raises nothing.
std::string TextoDaFalha(const std::function<void()>& chamada);

// The folder of the schemas the component tests validate against: the program folder's.
std::string PastaSchemasDoComponente();

// A printer that records each call; its PDF operation writes a small PDF-like file named as the
// DANFE's PDF is named (access key + "-nfe.pdf" in PathPDF).
class DANFEDeTeste : public TNfxNFeDANFEClass {
 public:
  explicit DANFEDeTeste(bool todasDeUmaVez = false) : todas_(todasDeUmaVez) {}
  void Imprimir(const TNFe* NFe) override;
  void ImprimirPDF(const TNFe* NFe) override;
  bool ImprimeTodasAsNotas() const override { return todas_; }

  // "Imprimir:<nNF>" or "Imprimir:todas", "ImprimirPDF:<nNF>".
  std::vector<std::string> chamadas;
  // The bytes written by the last PDF operation and the file.
  std::string pdf;
  std::string arquivoPdf;

 private:
  bool todas_;
};

}  // namespace nfe::test
