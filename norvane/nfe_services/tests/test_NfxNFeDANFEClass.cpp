// The base of the DANFE printers: the settings a new printer has, the decimal-place rules, the
// link with the NF-e component kept in both directions, the PDF folder and the refusals of the
// print operations a printer does not override.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>

#include "norvane/nfe_services/ENfxNFeException.h"
#include "norvane/nfe_services/NfxNFe.h"
#include "norvane/nfe_services/NfxNFeDANFEClass.h"
#include "support/CertificadosDeTeste.h"
#include "support/NfxNFeDeTeste.h"

using namespace nfe;
using namespace nfe::test;
namespace fs = std::filesystem;

namespace {

// A printer of the report-file kind: it prints and writes PDFs of notes, nothing else.
class SoDANFE : public TNfxNFeDANFEClass {
 public:
  void Imprimir(const TNFe*) override { ++impressoes; }
  void ImprimirPDF(const TNFe*) override { ++impressoes; }
  int impressoes = 0;
};

}  // namespace

TEST(DANFEClass, ANewPrinterHasTheSharedDefaults) {
  TNfxNFeDANFEClass d;
  EXPECT_EQ(nullptr, d.NfxNFe());
  EXPECT_EQ("", d.Logo);
  EXPECT_EQ("", d.Sistema);
  EXPECT_EQ("", d.Usuario);
  EXPECT_EQ("", d.PathPDF());
  EXPECT_EQ("", d.Impressora);
  EXPECT_TRUE(d.MostrarPreview);
  EXPECT_TRUE(d.MostrarStatus);
  EXPECT_EQ(tiSemGeracao, d.TipoDANFE);
  EXPECT_EQ(1, d.NumCopias);
  EXPECT_EQ("", d.Fax + d.Site + d.Email + d.ProtocoloNFe + d.ExibirResumoCanhoto_Texto);
  EXPECT_FALSE(d.ImprimirDescPorc);
  EXPECT_TRUE(d.ImprimirTotalLiquido);
  EXPECT_DOUBLE_EQ(0.8, d.MargemInferior);
  EXPECT_DOUBLE_EQ(0.8, d.MargemSuperior);
  EXPECT_DOUBLE_EQ(0.6, d.MargemEsquerda);
  EXPECT_DOUBLE_EQ(0.51, d.MargemDireita);
  EXPECT_EQ("CasasDecimais", d.CasasDecimais().Name());
  EXPECT_EQ(2, d.CasasDecimais().qCom());
  EXPECT_EQ(2, d.CasasDecimais().vUnCom());
  EXPECT_EQ("", d.CasasDecimais().Mask_qCom + d.CasasDecimais().Mask_vUnCom);
  EXPECT_FALSE(d.ExibirResumoCanhoto);
  EXPECT_FALSE(d.FormularioContinuo);
  EXPECT_FALSE(d.ExpandirLogoMarca);
  EXPECT_EQ(10, d.TamanhoFonte_DemaisCampos);
  EXPECT_EQ(0, d.ProdutosPorPagina);
  EXPECT_TRUE(d.ImprimirDetalhamentoEspecifico);
  EXPECT_FALSE(d.NFeCancelada);
  EXPECT_EQ(0, d.LocalImpCanhoto);
  EXPECT_TRUE(d.ImprimeItens);
  EXPECT_TRUE(d.vTroco.isZero());
  EXPECT_TRUE(d.ViaConsumidor);
  EXPECT_FALSE(d.ImprimeTodasAsNotas());
}

TEST(DANFEClass, DecimalPlacesOutsideTheirRangeStoreTwo) {
  struct Caso {
    int dado, qCom, vUnCom;
  };
  for (const Caso& c : {Caso{-1, 2, 2}, Caso{0, 0, 0}, Caso{4, 4, 4}, Caso{5, 2, 5}, Caso{10, 2, 10}, Caso{11, 2, 2}}) {
    TCasasDecimais casas;
    casas.SetqCom(c.dado);
    casas.SetvUnCom(c.dado);
    EXPECT_EQ(c.qCom, casas.qCom()) << c.dado;
    EXPECT_EQ(c.vUnCom, casas.vUnCom()) << c.dado;
  }
}

TEST(DANFEClass, EveryOperationAPrinterDoesNotOverrideIsRefusedWithItsShortName) {
  TNfxNFeDANFEClass base;
  SoDANFE so;
  const std::vector<std::pair<std::string, std::function<void(TNfxNFeDANFEClass&)>>> operacoes = {
      {"Imprimir", [](TNfxNFeDANFEClass& d) { d.Imprimir(); }},
      {"ImprimirResumido", [](TNfxNFeDANFEClass& d) { d.ImprimirResumido(); }},
      {"ImprimirPDF", [](TNfxNFeDANFEClass& d) { d.ImprimirPDF(); }},
      {"ImprimirDANFEResumidoPDF", [](TNfxNFeDANFEClass& d) { d.ImprimirDANFEResumidoPDF(); }},
      {"Imprimir", [](TNfxNFeDANFEClass& d) { d.ImprimirEvento(); }},
      {"ImprimirPDF", [](TNfxNFeDANFEClass& d) { d.ImprimirEventoPDF(); }},
      {"Imprimir", [](TNfxNFeDANFEClass& d) { d.ImprimirInutilizacao(); }},
      {"ImprimirPDF", [](TNfxNFeDANFEClass& d) { d.ImprimirInutilizacaoPDF(); }},
  };
  for (std::size_t i = 0; i < operacoes.size(); ++i) {
    EXPECT_EQ(operacoes[i].first, TextoDaFalha([&] { operacoes[i].second(base); })) << i;
    if (i == 0 || i == 2) {
      operacoes[i].second(so);
    } else {
      EXPECT_EQ(operacoes[i].first, TextoDaFalha([&] { operacoes[i].second(so); })) << i;
    }
  }
  EXPECT_EQ(2, so.impressoes);
}

TEST(DANFEClass, TheLinkIsKeptInBothDirectionsAndOnlyWithTheComponent) {
  TNfxNFe nfe;
  TNfxNFeDANFEClass a, b;
  a.SetNfxNFe(&nfe);
  EXPECT_EQ(&nfe, a.NfxNFe());
  EXPECT_EQ(&a, nfe.DANFE());
  a.SetNfxNFe(&nfe);  // the same component again
  EXPECT_EQ(&a, nfe.DANFE());

  // Printer B takes the component from printer A.
  b.SetNfxNFe(&nfe);
  EXPECT_EQ(&b, nfe.DANFE());
  EXPECT_EQ(&nfe, b.NfxNFe());
  EXPECT_EQ(nullptr, a.NfxNFe());

  // The component takes printer A back.
  nfe.SetDANFE(&a);
  EXPECT_EQ(&nfe, a.NfxNFe());
  EXPECT_EQ(nullptr, b.NfxNFe());

  // Another kind of component is refused and nothing changes.
  ComponenteQualquer outro;
  EXPECT_EQ("NfxDANFE.NFE deve ser do tipo TNfxNFe", TextoDaFalha([&] { a.SetNfxNFe(&outro); }));
  EXPECT_EQ(&nfe, a.NfxNFe());
  EXPECT_EQ(&a, nfe.DANFE());

  // Unlinking from either side unlinks both.
  a.SetNfxNFe(nullptr);
  EXPECT_EQ(nullptr, nfe.DANFE());
  nfe.SetDANFE(&b);
  nfe.SetDANFE(nullptr);
  EXPECT_EQ(nullptr, b.NfxNFe());
}

TEST(DANFEClass, EitherSideGoingAwayClearsTheLink) {
  TNfxNFe nfe;
  {
    TNfxNFeDANFEClass temporario;
    nfe.SetDANFE(&temporario);
  }
  EXPECT_EQ(nullptr, nfe.DANFE());

  TNfxNFeDANFEClass d;
  {
    auto curto = std::make_unique<TNfxNFe>();
    d.SetNfxNFe(curto.get());
  }
  EXPECT_EQ(nullptr, d.NfxNFe());
  // Another component going away leaves a printer linked elsewhere alone.
  d.SetNfxNFe(&nfe);
  { TNfxNFe outro; }
  EXPECT_EQ(&nfe, d.NfxNFe());
}

TEST(DANFEClass, ThePdfFolderComesFromTheSettingOrTheComponentsSaveFolderAndIsMade) {
  const std::string pasta = PastaTemporaria("danfe_pdf");
  TNfxNFeDANFEClass d;
  d.SetPathPDF("   ");
  EXPECT_EQ("", d.PathPDF());

  d.SetPathPDF("  " + pasta + "/pdf/mes  ");
  EXPECT_EQ(pasta + "/pdf/mes/", d.PathPDF());
  EXPECT_TRUE(fs::is_directory(pasta + "/pdf/mes"));

  TNfxNFe nfe;
  nfe.Configuracoes().Geral().SetPathSalvar(pasta + "/salvar");
  d.SetPathPDF("");
  d.SetNfxNFe(&nfe);
  EXPECT_EQ(pasta + "/salvar/", d.PathPDF());
  EXPECT_TRUE(fs::is_directory(pasta + "/salvar"));
  // The folder read from the component is kept by the printer.
  nfe.Configuracoes().Geral().SetPathSalvar(pasta + "/outra");
  EXPECT_EQ(pasta + "/salvar/", d.PathPDF());
  std::error_code ec;
  fs::remove_all(pasta, ec);
}
