// The code-drawn DANFE in portrait: the PDF of an example note read back with the PDF tools (key,
// emitter, recipient, item lines, totals, protocol), the access-key bar code decoded from the page
// image, "k/N" on every page of a long note and of several notes in one file, the marks of
// homologation and cancelled notes, the file name, the logo rules.
#include "norvane/nfe_services/NfxNFe.h"  // first: its event records use a name Qt takes as a keyword

#include <gtest/gtest.h>

#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <QRegularExpression>
#include <QTimer>
#include <QWidget>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

#include "norvane/nfe_model/tests/NotasDeExemplo.h"
#include "norvane/nfe_services/NfxNFeDANFERaveCB.h"
#include "norvane/nfe_services/NfxNFeUtil.h"
#include "platform/print/PrintError.h"
#include "support/PastasDeTeste.h"
#include "support/ImpressaoDeTeste.h"
#include "support/NotaDeTesteDANFE.h"
#include "support/PdfDeTeste.h"

using namespace nfe;
using namespace nfe::test;
namespace fs = std::filesystem;

namespace {

// An access key is 44 digits laid end to end: state 35, year and month 1503, the emitter's CNPJ
// 40718263000155, model 55, series 001, number 000000123, emission form 1, code 12345678 and check
// digit 2. The tests rely on that number being 123, which the page shows as 000.000.123.
const std::string kChave = "35150340718263000155550010000001231123456782";

// Shared ground of the portrait tests. The base supplies the component `nfe`, the printer `danfe`
// and the output folder `pasta`; each test adds notes to `nfe` and then prints or lays out
// whatever the list holds.
class DANFERetrato : public ImpressaoDeTeste<TNfxNFeDANFERaveCB> {
 protected:
  DANFERetrato() : ImpressaoDeTeste("danfe") {}

  // The base prepares the printer first, so the portrait choice has to come after it.
  void SetUp() override {
    ImpressaoDeTeste::SetUp();
    danfe.TipoDANFE = tiRetrato;
  }

  // The example sale of model 55, authorised, number nNF.
  TNFe& Nota(int nNF = 123, const std::string& chave = kChave) { return NotaAutorizada(*nfe, nNF, chave); }

};

// Goes the whole way through the PDF file: print, find the file by its name, then extract its
// text. The other tests mostly look at the laid-out document in memory instead.
TEST_F(DANFERetrato, TheExampleNotePrintsEveryBlockIntoItsPdf) {
  Nota();
  danfe.Sistema = "Norvane";
  danfe.ImprimirPDF();
  const std::string pdf = (pasta / (kChave + "-nfe.pdf")).string();
  // Fatal on purpose: the page count and the text below can only be read from a file that exists.
  ASSERT_TRUE(fs::exists(pdf));
  EXPECT_EQ(1, LerInfoDoPdf(pdf).paginas);
  // DANFE_PASTA keeps a copy of the page to look at.
  if (const char* copia = getenv("DANFE_PASTA")) fs::copy_file(pdf, fs::path(copia) / "danfe.pdf", fs::copy_options::overwrite_existing);
  const QString t = TextoDoPdf(pdf);
  // The values come from the example note and agree with each other: the items 99,80 and 27,00 add
  // up to 126,80, the ICMS 17,96 is 18% of 99,80, and each of the two instalments is 63,40, half
  // of the total. Setting DANFE_TEXTO adds the whole extracted text to a failure message.
  for (const char* esperado :
       {"3515 0340 7182 6300 0155 5500 1000 0001 2311 2345 6782", "Norvane Comércio de Roupas e",
        "Rua Augusta 7, Loja 2", "Bar e Lanches Campinas Ltda", "11.222.333/0001-81", "CAM-001", "Camiseta algodão M",
        "REF-350", "Refrigerante lata 350 ml", "Produto sujeito à substituição tributária", "99,80", "27,00",
        "126,80", "17,96", "135150000123456 10/03/2015 14:06:12", "PROTOCOLO DE AUTORIZAÇÃO DE USO", "N.º 000.000.123",
        "SÉRIE 1-FOLHA 1/1", "Transportes Rápido Paulista Ltda", "000123-1", "63,40", "Vendedor: Ana Souza",
        "Pedido 456 & entrega agendada para 12/03", "DANFE", "Desenvolvido por Norvane", "Venda de mercadoria"})
    EXPECT_TRUE(t.contains(QString::fromUtf8(esperado))) << esperado << "\n" << (getenv("DANFE_TEXTO") ? t.toStdString() : "");
  // Both fragments are parts of real marks, "AMBIENTE DE HOMOLOGAÇÃO - SEM VALOR FISCAL" and "NFe
  // Cancelada", so an authorised production note must show neither.
  EXPECT_FALSE(t.contains(QStringLiteral("HOMOLOGAÇÃO - SEM VALOR")));
  EXPECT_FALSE(t.contains(QStringLiteral("Cancelada")));
}

TEST_F(DANFERetrato, PickUpAndDeliveryPlacesOnlyWhenTheyNameADocument) {
  // Only the delivery place gets a document. The pick-up place stays without one, so its block
  // must be missing at the end.
  TNFe& n = Nota();
  n.Entrega.CNPJCPF = "12345678909";
  n.Entrega.xLgr = "Rua das Flores";
  // The number "SN" is left out of the expected address line, which goes from the street straight
  // to the district.
  n.Entrega.nro = "SN";
  n.Entrega.xBairro = "Centro";
  n.Entrega.xMun = "Valinhos";
  n.Entrega.UF = "SP";
  // `pageTexts` gives the texts of the page as separate entries, and `contains` on the list wants
  // an entry equal to the whole string. "LOCAL DE ENTREGA" inside a longer text would not satisfy
  // it.
  const QStringList t = danfe.GerarDocumento().pageTexts(0);
  EXPECT_TRUE(t.contains(QStringLiteral("LOCAL DE ENTREGA")));
  EXPECT_TRUE(t.contains(QStringLiteral("123.456.789-09")));
  EXPECT_TRUE(t.contains(QStringLiteral("Rua das Flores - Centro - Valinhos - SP")));
  EXPECT_FALSE(t.contains(QStringLiteral("LOCAL DE RETIRADA")));
}

TEST_F(DANFERetrato, SpecificDetailOfVehiclesAndMedicinesFollowsTheDescription) {
  TNFe& n = Nota();
  // The vehicle goes on the first item and the medicine batch on the second, so both kinds of
  // detail are laid out on the same page.
  n.Det[0].Prod.veicProd.chassi = "9BWZZZ377VT004251";
  n.Det[0].Prod.veicProd.xCor = "PRATA";
  n.Det[0].Prod.veicProd.anoFab = 2014;
  n.Det[0].Prod.veicProd.anoMod = 2015;
  TmedCollectionItem& m = n.Det[1].Prod.med.Add();
  m.nLote = "L77";
  m.qLote = exemplo::D("3");
  m.dFab = DataHora(2015, 1, 2);
  m.dVal = DataHora(2016, 1, 2);
  const QStringList t = danfe.GerarDocumento().pageTexts(0);
  // Wrapped lines of the description column are printed without their leading blanks.
  EXPECT_TRUE(t.contains(QStringLiteral("CHASSI: 9BWZZZ377VT004251")));
  EXPECT_TRUE(t.contains(QStringLiteral("FAB./MOD.: 2014/2015")));
  // The column may break the batch detail anywhere between words. Joining the entries with a blank
  // puts the phrase together again before it is searched.
  const QString tudo = t.join(' ');
  EXPECT_TRUE(tudo.contains(QStringLiteral("-LOTE: L77 QTDADE: 3,00")));
  EXPECT_TRUE(tudo.contains(QStringLiteral("FABR.: 02/01/2015 VAL.: 02/01/2016")));
  // The switch is read when a document is generated, so the same note laid out again loses its
  // detail. The texts are joined here so that the word is missed nowhere, not even inside a longer
  // entry.
  danfe.ImprimirDetalhamentoEspecifico = false;
  EXPECT_FALSE(danfe.GerarDocumento().pageTexts(0).join('\n').contains(QStringLiteral("CHASSI")));
}

TEST_F(DANFERetrato, TheBarCodeOfThePageDecodesToTheAccessKey) {
  Nota();
  danfe.ImprimirPDF();
  const std::string pdf = (pasta / (kChave + "-nfe.pdf")).string();
  // The code is read from the printed page, which also proves that the bars are sharp and wide
  // enough to decode. The result is a list because a page can carry more than one code, as the
  // FS-DA page does.
  const QStringList lidos = CodigosDaPagina(pdf, pasta);
  EXPECT_TRUE(lidos.contains(QString::fromStdString(kChave))) << lidos.join(';').toStdString();
}

TEST_F(DANFERetrato, AnFsDaNotePrintsItsContingencyDataInsteadOfTheConsultation) {
  // A contingency note is printed before it has been authorised, so the protocol that the example
  // brings is emptied along with the change of emission form.
  TNFe& n = Nota();
  n.Ide.tpEmis = teFSDA;
  n.Ide.dhCont = DataHora(2015, 3, 10, 13, 0, 0);
  n.Ide.xJust = "Sem comunicacao com a SEFAZ";
  n.procNFe = TProcNFe();
  danfe.ImprimirPDF();
  const std::string pdf = (pasta / (kChave + "-nfe.pdf")).string();
  if (const char* copia = getenv("DANFE_PASTA")) fs::copy_file(pdf, fs::path(copia) / "fsda.pdf", fs::copy_options::overwrite_existing);
  // The expected digits come from the same helper functions of `NotaUtil`, so this test checks
  // that the page carries them in its text and its bar code, not how they are worked out.
  const std::string dados = NotaUtil::DadosContingencia(n);
  const QStringList textos = danfe.GerarDocumento().pageTexts(0);
  EXPECT_TRUE(textos.contains(QStringLiteral("DADOS DA NFE")));
  EXPECT_TRUE(textos.contains(QString::fromStdString(NotaUtil::FormatarDadosContingencia(dados))));
  EXPECT_FALSE(textos.join('\n').contains(QStringLiteral("Consulta de autenticidade")));
  // The contingency lines across the page and at the end of the additional information.
  EXPECT_TRUE(textos.contains(QStringLiteral("DANFE em Contingência - impresso em")));
  // The list matches whole entries, so this longer line and the shorter one before it are two
  // separate texts and neither can stand in for the other.
  EXPECT_TRUE(textos.contains(QStringLiteral("DANFE em Contingência - impresso em decorrência de problemas técnicos")));
  EXPECT_TRUE(textos.contains(QStringLiteral("DATA/HORA INÍCIO: 10/03/2015 13:00:00")));
  EXPECT_TRUE(textos.contains(QStringLiteral("MOTIVO CONTINGÊNCIA: Sem comunicacao com a SEFAZ")));
  // Both bar codes read back: the access key and the contingency data.
  const QStringList lidos = CodigosDaPagina(pdf, pasta);
  EXPECT_TRUE(lidos.contains(QString::fromStdString(kChave))) << lidos.join(';').toStdString();
  EXPECT_TRUE(lidos.contains(QString::fromStdString(dados))) << lidos.join(';').toStdString();
}

TEST_F(DANFERetrato, ALongNoteNumbersEachOfItsPagesOfTheTotal) {
  // The list is filled up to 120 items counting the two of the example, so the added ones are
  // numbered from 3.
  CompletarItens(Nota(), 120);
  danfe.ImprimirPDF();
  const std::string pdf = (pasta / (kChave + "-nfe.pdf")).string();
  const int paginas = LerInfoDoPdf(pdf).paginas;
  // With three pages or more there is a first, a middle and a last one, which may each be laid out
  // differently.
  ASSERT_GE(paginas, 3);
  for (int k = 1; k <= paginas; ++k) {
    const QString t = TextoDoPdf(pdf, k);
    EXPECT_TRUE(t.contains(QStringLiteral("SÉRIE 1-FOLHA %1/%2").arg(k).arg(paginas))) << k;
    // The first twelve digits of the key are enough to show that the heading with the key is
    // repeated on each page.
    EXPECT_TRUE(t.contains(QStringLiteral("3515 0340 7182"))) << k;
  }
  // Every item is printed once, and the first page alone carries the recipient.
  const QString todo = TextoDoPdf(pdf);
  // The word boundary after the number keeps item 12 from also counting items 120 and the like. A
  // count of exactly one catches both an item lost at a page break and one printed twice.
  for (int i = 3; i <= 120; ++i)
    EXPECT_EQ(1, todo.count(QRegularExpression(QStringLiteral("\\bProduto de teste numero %1\\b").arg(i)))) << i;
  EXPECT_EQ(1, todo.count(QStringLiteral("DESTINATÁRIO / REMETENTE")));
}

TEST_F(DANFERetrato, ItemsPerPageLimitsTheLinesOfEachPage) {
  CompletarItens(Nota(), 25);
  // 25 items at 10 a page give pages of 10, 10 and 5.
  danfe.ProdutosPorPagina = 10;
  const plat::LayoutDocument doc = danfe.GerarDocumento();
  ASSERT_EQ(3, doc.pageCount());
  for (int p = 0; p < 3; ++p) {
    int itens = 0;
    // Items are counted by their code: the added ones start with "ITEM-", and the two of the
    // example have codes of their own.
    for (const QString& t : doc.pageTexts(p))
      if (t.startsWith(QLatin1String("ITEM-")) || t == QLatin1String("CAM-001") || t == QLatin1String("REF-350")) ++itens;
    EXPECT_EQ(p < 2 ? 10 : 5, itens) << p;
    EXPECT_TRUE(doc.pageTexts(p).contains(QStringLiteral("SÉRIE 1-FOLHA %1/3").arg(p + 1)));
  }
}

TEST_F(DANFERetrato, SeveralNotesGoIntoOneFileNamedAfterTheFirst) {
  Nota(123);
  Nota(124, "35150340718263000155550010000001241123456786");
  // Two short notes come before a long one, so the numbering has to start again at each note
  // instead of running through the file.
  CompletarItens(Nota(125, "35150340718263000155550010000001251123456780"), 120);
  EXPECT_EQ((pasta / (kChave + "-nfe.pdf")).string(), danfe.NomeArquivoPDF());
  const plat::LayoutDocument doc = danfe.GerarDocumento();
  ASSERT_GE(doc.pageCount(), 5);
  EXPECT_TRUE(doc.pageTexts(0).contains(QStringLiteral("SÉRIE 1-FOLHA 1/1")));
  EXPECT_TRUE(doc.pageTexts(1).contains(QStringLiteral("SÉRIE 1-FOLHA 1/1")));
  // The first two notes take one page each and the rest belongs to the third. Its sheet k is at
  // index k + 1, since indexes start at 0: sheet 1 is at index 2.
  const int n = doc.pageCount() - 2;
  for (int k = 1; k <= n; ++k)
    EXPECT_TRUE(doc.pageTexts(k + 1).contains(QStringLiteral("SÉRIE 1-FOLHA %1/%2").arg(k).arg(n))) << k;
  // One note asked for: only that one, found by its key.
  TNFe outra;
  // This object holds nothing but the identifier, so the note can only be found by its key, and
  // the number 124 on the page must come from the note in the list.
  outra.infNFe.ID = "NFe35150340718263000155550010000001241123456786";
  const plat::LayoutDocument so = danfe.GerarDocumento(&outra);
  ASSERT_EQ(1, so.pageCount());
  EXPECT_TRUE(so.pageTexts(0).contains(QStringLiteral("N.º 000.000.124")));
  // A note that is not in the list prints them all.
  outra.infNFe.ID = "NFe00000000000000000000000000000000000000000000";
  EXPECT_EQ(doc.pageCount(), danfe.GerarDocumento(&outra).pageCount());
}

TEST_F(DANFERetrato, MarksOfHomologationCancelledAndUnauthorisedNotes) {
  // One situation: `preparar` changes the authorised note or the printer, `marca` is the text
  // across the page and `titulo` the heading above the protocol.
  struct Caso {
    const char* nome;
    std::function<void(TNFe&, TNfxNFeDANFERaveCB&)> preparar;
    const char* marca;
    const char* titulo;
  };
  // Mark and heading are decided apart. The homologation case also has status 101: it expects the
  // mark of the environment, while the heading still speaks of the cancellation. A rejected note
  // keeps the ordinary heading and shows its status and reason joined by a hyphen,
  // "204-Duplicidade de NF-e".
  const std::vector<Caso> casos = {
      {"homologação", [](TNFe& n, auto&) { n.Ide.tpAmb = taHomologacao; n.procNFe.cStat = 101; },
       "AMBIENTE DE HOMOLOGAÇÃO - SEM VALOR FISCAL", "PROTOCOLO DE HOMOLOGAÇÃO DO CANCELAMENTO"},
      {"cancelada", [](TNFe& n, auto&) { n.procNFe.cStat = 101; }, "NFe Cancelada",
       "PROTOCOLO DE HOMOLOGAÇÃO DO CANCELAMENTO"},
      {"cancelada pela impressora", [](TNFe&, TNfxNFeDANFERaveCB& d) { d.NFeCancelada = true; }, "NFe Cancelada",
       "PROTOCOLO DE HOMOLOGAÇÃO DO CANCELAMENTO"},
      {"denegada", [](TNFe& n, auto&) { n.procNFe.cStat = 110; }, "NFe Denegada", "PROTOCOLO DE DENEGAÇÃO"},
      {"sem protocolo", [](TNFe& n, auto&) { n.procNFe = TProcNFe(); },
       "NFe não autorizada pela SEFAZ(SEM VALIDADE FISCAL)", "N F E   A I N D A   N Ã O   F O I"},
      {"rejeitada", [](TNFe& n, auto&) { n.procNFe.cStat = 204; n.procNFe.xMotivo = "Duplicidade de NF-e"; },
       "204-Duplicidade de NF-e", "PROTOCOLO DE AUTORIZAÇÃO DE USO"},
  };
  for (const Caso& caso : casos) {
    // List and printer live through the whole loop. Without clearing, page 0 would still be the
    // note of the first case, and the cancelled flag set by one case would mark the later ones.
    nfe->NotasFiscais().Clear();
    danfe.NFeCancelada = false;
    TNFe& n = Nota();
    caso.preparar(n, danfe);
    const QStringList textos = danfe.GerarDocumento().pageTexts(0);
    EXPECT_TRUE(textos.contains(QString::fromUtf8(caso.marca))) << caso.nome;
    EXPECT_TRUE(textos.contains(QString::fromUtf8(caso.titulo))) << caso.nome;
  }
}

TEST_F(DANFERetrato, TheNoteOfTheWriterFilesIsTheOneTheComponentLoads) {
  // The golden nfeProc document of the writer read back through the component prints too.
  nfe->NotasFiscais().CarregarArquivo(
nfe::test::ArquivoDouradoDoModelo("nfeproc55_v310.xml"));
  // Fatal, because page 0 below is that of the loaded note. Its text has "algodao" without the
  // accent, unlike the example filled in memory.
  ASSERT_EQ(1, nfe->NotasFiscais().Count());
  const QStringList t = danfe.GerarDocumento().pageTexts(0);
  const QString tudo = t.join('\n');
  EXPECT_TRUE(tudo.contains(QStringLiteral("Bar e Lanches Campinas Ltda")));
  EXPECT_TRUE(tudo.contains(QStringLiteral("Camiseta algodao M")));
  EXPECT_TRUE(tudo.contains(QStringLiteral("135150000123456")));
}

TEST_F(DANFERetrato, LogoRulesAndTheAllNotesFlag) {
  EXPECT_TRUE(danfe.ImprimeTodasAsNotas());
  const fs::path png = pasta / "logo.png";
  // The same 10 by 10 picture is saved in each format, so only the format can explain a different
  // result.
  QImage img(10, 10, QImage::Format_RGB32);
  img.fill(Qt::blue);
  ASSERT_TRUE(img.save(QString::fromStdString(png.string()), "PNG"));
  danfe.Logo = png.string();
  // A valid PNG is still refused: the rule is about the format, not about whether the picture can
  // be read.
  EXPECT_EQ("Logo não é uma imagem JPG ou BMP válida.", TextoDaFalha([&] { danfe.CarregarLogo(); }));
  const fs::path bmp = pasta / "logo.bmp";
  ASSERT_TRUE(img.save(QString::fromStdString(bmp.string()), "BMP"));
  danfe.Logo = bmp.string();
  EXPECT_EQ(QSize(10, 10), danfe.CarregarLogo().size());
  QByteArray jpeg;
  {
    // The inner block ends the buffer before its bytes are copied into `Logo`. Here the property
    // holds the picture itself instead of a path, and both forms must give the same image.
    QBuffer b(&jpeg);
    b.open(QIODevice::WriteOnly);
    img.save(&b, "JPG");
  }
  danfe.Logo = jpeg.toStdString();
  EXPECT_EQ(QSize(10, 10), danfe.CarregarLogo().size());
  // Blanks count as no logo: the result is a null image and not an error.
  danfe.Logo = "  ";
  EXPECT_TRUE(danfe.CarregarLogo().isNull());
}

}  // namespace

namespace {

TEST_F(DANFERetrato, DirectPrintingAsksForThePrinterOnlyWithTheSetupAllowed) {
  Nota();
  danfe.MostrarPreview = false;
  // Without the setup the job goes straight to the printing system, which has no printer here.
  EXPECT_THROW(danfe.Imprimir(), plat::PrintError);
  // With it the printer is asked first; closing the question prints nothing.
  danfe.MostrarSetup = true;
  QString titulo;
  // `Imprimir` blocks while its modal window is open, so the closing has to be queued beforehand.
  // The timer fires once the window runs its event loop. If no window came up, `titulo` would stay
  // empty and the last check would fail.
  QTimer::singleShot(0, [&] {
    if (QWidget* w = QApplication::activeModalWidget()) {
      titulo = w->windowTitle();
      w->close();
    }
  });
  // The direct job above threw for lack of a printer, so the absence of an error here shows that
  // the closed window stopped the job before it got that far.
  EXPECT_NO_THROW(danfe.Imprimir());
  EXPECT_EQ(QStringLiteral("Configurações"), titulo);
}

}  // namespace
