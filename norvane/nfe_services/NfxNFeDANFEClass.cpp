/*
 * Keeps a DANFE printer and its NF-e component pointing at each other, works out the folder its
 * PDFs go to, and supplies the refusing base version of each print operation. The link is changed
 * from the printer's side in SetNfxNFe, which then tells both components; the PDF folder falls
 * back on the linked component's settings.
 */
#include "norvane/nfe_services/NfxNFeDANFEClass.h"

#include <filesystem>

#include "norvane/nfe_model/TextoNFe.h"
#include "norvane/nfe_services/ENfxNFeException.h"
#include "norvane/nfe_services/NfxNFe.h"

namespace nfe {

TNfxNFeDANFEClass::~TNfxNFeDANFEClass() {
  if (nfxNFe_) nfxNFe_->danfeRemovido(this);
}

void TNfxNFeDANFEClass::SetNfxNFe(TComponenteNFe* componente) {
  if (componente == nfxNFe_) return;
  TNfxNFe* novo = nullptr;
  if (componente) {
    novo = dynamic_cast<TNfxNFe*>(componente);
    if (!novo) throw ENfxNFeException("NfxDANFE.NFE deve ser do tipo TNfxNFe");
  }
  TNfxNFe* anterior = nfxNFe_;
  // The new link is stored before either component is called, so a call back into SetNfxNFe with
  // the same component returns at the first test instead of going round again.
  nfxNFe_ = novo;
  // A component that has meanwhile taken another printer keeps it.
  if (anterior && anterior->DANFE() == this) anterior->SetDANFE(nullptr);
  if (novo) novo->SetDANFE(this);
}

std::string TNfxNFeDANFEClass::PathPDF() {
  if (Aparar(pathPDF_).empty() && nfxNFe_) pathPDF_ = nfxNFe_->Configuracoes().Geral().PathSalvar();
  std::string pasta(Aparar(pathPDF_));
  if (pasta.empty()) return pasta;
  // With an error_code these calls do not throw: when the folder cannot be made, its path is
  // returned all the same.
  std::error_code ec;
  if (!std::filesystem::is_directory(pasta, ec)) std::filesystem::create_directories(pasta, ec);
  if (pasta.back() != '/') pasta += '/';
  return pasta;
}

void TNfxNFeDANFEClass::Imprimir(const TNFe*) { throw ENfxNFeException("Imprimir"); }
void TNfxNFeDANFEClass::ImprimirResumido(const TNFe*) { throw ENfxNFeException("ImprimirResumido"); }
void TNfxNFeDANFEClass::ImprimirPDF(const TNFe*) { throw ENfxNFeException("ImprimirPDF"); }
void TNfxNFeDANFEClass::ImprimirDANFEResumidoPDF(const TNFe*) { throw ENfxNFeException("ImprimirDANFEResumidoPDF"); }
void TNfxNFeDANFEClass::ImprimirEvento(const TInfEventoCollectionItem*) { throw ENfxNFeException("Imprimir"); }
void TNfxNFeDANFEClass::ImprimirEventoPDF(const TInfEventoCollectionItem*) { throw ENfxNFeException("ImprimirPDF"); }
void TNfxNFeDANFEClass::ImprimirInutilizacao(const TinutNFe*) { throw ENfxNFeException("Imprimir"); }
void TNfxNFeDANFEClass::ImprimirInutilizacaoPDF(const TinutNFe*) { throw ENfxNFeException("ImprimirPDF"); }

}  // namespace nfe
