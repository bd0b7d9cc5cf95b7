// The event and number-voiding printouts of the code-drawn printer, read back from their PDF files:
// the correction letter with its key, event, answer, emitter, recipient, conditions of use and
// correction text, and its key's bar code; the cancellation on A5 landscape with its
// justification; a batch of two events; a page without the note's parties; the homologation mark;
// the voiding range and its protocol's bar code; the file names; the refusals of the event model.
#include "norvane/nfe_services/NfxNFe.h"  // first: its event records use a name Qt takes as a keyword

#include <gtest/gtest.h>

#include <QImage>
#include <QRegularExpression>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

#include "norvane/nfe_services/NfxNFeDANFERaveCB.h"
#include "platform/print/LayoutOutput.h"
#include "support/ImpressaoDeTeste.h"
#include "support/NotaDeTesteDANFE.h"
#include "support/PdfDeTeste.h"

using namespace nfe;
using namespace nfe::test;
namespace fs = std::filesystem;

namespace {

// The 44 digits break down as 35 (state), 1503 (year and month), the emitter's CNPJ
// 40718263000155, 55 (model), 001 (series), 000000123 (number), 1, 12345678 and the check digit 2.
// The expected row 55 001 000000123 03/15 and the CNPJ set in Evento agree with these parts, so
// they have to change together.
const std::string kChave = "35150340718263000155550010000001231123456782";
// An event Id is "ID", the six digits of the event type, the key and a two-digit sequence: 2 + 6 +
// 44 + 2 = 54 characters. PdfDoEvento and PdfDoCancelamento cut off exactly two characters to get
// the file name.
const std::string kIdCCe = "ID110110" + kChave + "01";
const std::string kIdCancelamento = "ID110111" + kChave + "01";

// Blanks collapsed, so that texts laid out in columns can be looked for.
QString Simples(QString t) { return t.replace(QRegularExpression(QStringLiteral("[ \\t]+")), QStringLiteral(" ")); }

// Each text is found in the printout's text (EVENTO_TEXTO shows the whole text on failure).
void EsperarTextos(const QString& texto, std::initializer_list<const char*> esperados) {
  // EXPECT lets the loop go on after a miss, so one run names all the absent texts. An entry that
  // spans several boxes, such as "55 001 000000123 03/15", matches only when the caller has
  // collapsed the blanks first; the order of the entries is not checked.
  for (const char* esperado : esperados)
    EXPECT_TRUE(texto.contains(QString::fromUtf8(esperado)))
        << esperado << "\n" << (getenv("EVENTO_TEXTO") ? texto.toStdString() : "");
}

// The pixels of about the homologation mark's silver on the first page rendered at 50 dpi (the edges
// of black letters and lines give some too).
int PontosPrateados(const std::string& pdf, const fs::path& pasta) {
  const QImage img = ImagemDaPagina(pdf, pasta, "prata", 50);
  int n = 0;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x) {
      const QColor c = img.pixelColor(x, y);
      // A pixel counts when its three channels are equal and lie from 181 to 203. Smoothed edges
      // of black print can fall in that band too, so a count means something only against the
      // count of the same page without the mark.
      if (std::abs(c.red() - 192) < 12 && c.red() == c.green() && c.green() == c.blue()) ++n;
    }
  return n;
}

// The copies to look at (EVENTO_PASTA).
void GuardarCopia(const std::string& pdf, const char* nome) {
  // Without the variable nothing is copied. The copy overwrites because the names are fixed and a
  // second run would otherwise throw on the existing file.
  if (const char* copia = getenv("EVENTO_PASTA"))
    fs::copy_file(pdf, fs::path(copia) / nome, fs::copy_options::overwrite_existing);
}

// This overload is for tests that build the document in memory and leave no PDF in the test
// folder; it writes the file itself instead of copying one.
void GuardarCopia(const plat::LayoutDocument& doc, const char* nome) {
  if (const char* copia = getenv("EVENTO_PASTA"))
    plat::LayoutOutput::writePdf(doc, QString::fromStdString((fs::path(copia) / nome).string()));
}

// Tests fill the component's event batch or its voiding record through the helpers below, then
// either print to a PDF in the folder and read it back, or take the generated document and look at
// its texts directly. The helpers return references into the batch, so a test can alter an event
// after it is added and before it prints.
class EventoInutilizacaoRave : public ImpressaoDeTeste<TNfxNFeDANFERaveCB> {
 protected:
  EventoInutilizacaoRave() : ImpressaoDeTeste("evento") {}

  void SetUp() override {
    // The base set-up comes first, so that the settings below are laid over whatever it prepares.
    // Sistema and Usuario reach the footer, where the tests look for "Desenvolvido por Norvane"
    // and " - ANA".
    ImpressaoDeTeste::SetUp();
    danfe.TipoDANFE = tiRetrato;
    danfe.MostrarPreview = false;
    danfe.Sistema = "Norvane";
    danfe.Usuario = "ANA";
  }

  // The example sale of the shop, authorised, as the component holds it after loading it.
  TNFe& Nota() { return NotaAutorizada(*nfe, 123, kChave); }

  // An event of the shop on the example note, registered by the authority.
  TInfEventoCollectionItem& Evento(TdfeTpEvento tipo, const std::string& id) {
    // One item carries both the request (infEvento) and the authority's answer (retEvento), and
    // the printout draws on both. Their times differ by 32 seconds, 09:15:30 and 09:16:02, so a
    // test sees it if the event's time and the registration's time change places.
    TInfEventoCollectionItem& item = nfe->EventoNFe.evento.Add();
    TInfEvento& e = item.infEvento;
    e.Id = id;
    // Production is the starting point: no mark is expected on the page until a test switches the
    // event to homologation.
    e.tpAmb = taProducao;
    e.CNPJ = "40718263000155";
    e.chNFe = kChave;
    e.dhEvento = DataHora(2015, 3, 11, 9, 15, 30);
    e.tpEvento = tipo;
    e.nSeqEvento = 1;
    item.retEvento.cStat = 135;
    item.retEvento.xMotivo = "Evento registrado e vinculado a NF-e";
    item.retEvento.nProt = "135150000654321";
    item.retEvento.dhRegEvento = DataHora(2015, 3, 11, 9, 16, 2);
    return item;
  }

  TInfEventoCollectionItem& CartaDeCorrecao() {
    TInfEventoCollectionItem& item = Evento(teCCe, kIdCCe);
    // The conditions have to be set before printing, since the A4 test looks for their opening
    // words and for their separate lines.
    item.infEvento.detEvento.AtribuirCondUso("");
    // The semicolon stands for a line break: this one string prints as two lines, and the
    // semicolon itself does not appear at the end of the first.
    item.infEvento.detEvento.xCorrecao =
        "Endereco de entrega: Rua das Flores 10, Centro;Transportadora: Transportes Rapido Paulista Ltda";
    return item;
  }

  TInfEventoCollectionItem& Cancelamento() {
    TInfEventoCollectionItem& item = Evento(teCancelamento, kIdCancelamento);
    // This is the protocol of the note being cancelled. It differs from the event's own
    // registration protocol, 135150000654321, which Evento puts in the answer.
    item.infEvento.detEvento.nProt = "135150000123456";
    item.infEvento.detEvento.xJust = "Cancelamento por erro na digitacao do pedido";
    item.retEvento.xMotivo = "Evento registrado e vinculado a NF-e";
    return item;
  }

  // A voiding of the numbers 10 to 15 of series 1, answered by the authority.
  void Inutilizacao() {
    TinutNFe& inut = nfe->InutNFe;
    // After "ID" come 41 digits: state 35, year 15, CNPJ 40718263000155, model 55, series 001,
    // first number 000000010 and last number 000000015. PdfDaInutilizacao repeats them as a
    // literal, so a change here must be made there too.
    inut.ID = "ID35154071826300015555001000000010000000015";
    // The printed row is expected to follow this answer: mod 55, serie 1, nNFIni 10, nNFFin 15 and
    // ano 15 give "55 1 10 a 15 15".
    TRetInutNFe& r = inut.RetInutNFe;
    r.tpAmb = taProducao;
    r.cStat = 102;
    r.xMotivo = "Inutilizacao de numero homologado";
    r.xJust = "Numeracao pulada por falha no sistema de vendas";
    r.ano = 15;
    r.mod = 55;
    r.serie = 1;
    r.nNFIni = 10;
    r.nNFFin = 15;
    r.dhRecbto = DataHora(2015, 3, 12, 10, 20, 30);
    r.nProt = "135150000777888";
  }

  // The names follow the component's rule: the Id without its "ID", then a suffix for the kind of
  // document. A test that finds its PDF under this name has thereby checked the naming as well.
  std::string PdfDoEvento() const { return (pasta / (kIdCCe.substr(2) + "-procEventoNFe.pdf")).string(); }
  std::string PdfDoCancelamento() const { return (pasta / (kIdCancelamento.substr(2) + "-procEventoNFe.pdf")).string(); }
  std::string PdfDaInutilizacao() const {
    return (pasta / "35154071826300015555001000000010000000015-procInutNFe.pdf").string();
  }

};

TEST_F(EventoInutilizacaoRave, TheCorrectionLetterPrintsEverySectionOnA4) {
  // The note must be loaded for the emitter and recipient sections to appear; with the event alone
  // both are left out.
  Nota();
  CartaDeCorrecao();
  danfe.ImprimirEventoPDF();
  const std::string pdf = PdfDoEvento();
  ASSERT_TRUE(fs::exists(pdf));
  GuardarCopia(pdf, "evento.pdf");
  const InfoDoPdf info = LerInfoDoPdf(pdf);
  ASSERT_EQ(1, info.paginas);
  EXPECT_TRUE(info.tamanhos.value(0).contains(QLatin1String("(A4)"))) << info.tamanhos.join(';').toStdString();
  // The sizes give the width first. 595 points are the 210 mm side of A4, so a width of 595 means
  // the sheet stands upright.
  EXPECT_TRUE(info.tamanhos.value(0).startsWith(QLatin1String("595"))) << "portrait";
  const QString t = Simples(TextoDoPdf(pdf));
  EsperarTextos(t, {"CARTA DE CORREÇÃO ELETRÔNICA", "Não possui valor fiscal, simples representação do evento indicado abaixo.",
        "CONSULTE A AUTENTICIDADE NO SITE DA SEFAZ AUTORIZADORA.", "NOTA FISCAL ELETRÔNICA - NF-e", "MODELO", "SÉRIE",
        "NÚMERO", "MÊS/ANO DA EMISSÃO", "55 001 000000123 03/15", "CHAVE DE ACESSO",
        "3515 0340 7182 6300 0155 5500 1000 0001 2311 2345 6782", "ORGÃO", "AMBIENTE", "DATA E HORÁRIO DO EVENTO",
        "35 PRODUÇÃO 11/03/2015 09:15:30", "DESCRIÇÃO DO EVENTO", "SEQUÊNCIA DO EVENTO", "VERSÃO DO EVENTO",
        "110110 Carta de Correcao 1 1.00", "STATUS", "PROTOCOLO", "DATA E HORÁRIO DO REGISTRO",
        "135 - Evento registrado e vinculado a NF-e 135150000654321 11/03/2015 09:16:02", "EMITENTE",
        "NOME / RAZÃO SOCIAL", "Norvane Comércio de Roupas e Bebidas Ltda 40.718.263/0001-55", "ENDEREÇO", "BAIRRO",
        "CEP", "Rua Augusta Consolação 01305-000", "MUNICÍPIO", "FONE/FAX", "ESTADO", "INSCRIÇÃO ESTADUAL",
        "São Paulo (11)3333-4444 SP 110.042.490.114", "DESTINATÁRIO / REMETENTE",
        "Bar e Lanches Campinas Ltda 11.222.333/0001-81", "Avenida Norte-Sul Cambuí 13025-320",
        "Campinas (19)3232-1010 SP 244.147.573.110", "CONDIÇÕES DE USO", "CORREÇÃO",
        "DATA E HORA DA IMPRESSÃO: ", " - ANA", "Desenvolvido por Norvane"});
  EXPECT_FALSE(t.contains(QStringLiteral("JUSTIFICATIVA")));
  EXPECT_FALSE(t.contains(QStringLiteral("HOMOLOGAÇÃO")));
  // Line by line: the conditions break after "com:" and after every ";", the correction at its ";".
  const QStringList linhas = TextoDoPdf(pdf, 1, false).split('\n');
  // Returns the first line that starts with the given text, blanks trimmed, or an empty string.
  // That is why a size above zero below means the line was found at the start of a line and not in
  // the middle of one.
  auto linhaQueComeca = [&](const QString& inicio) {
    for (const QString& l : linhas)
      if (l.trimmed().startsWith(inicio)) return l.trimmed();
    return QString();
  };
  EXPECT_TRUE(linhaQueComeca(QStringLiteral("A Carta de Correcao e disciplinada")).size() > 0);
  EXPECT_TRUE(linhaQueComeca(QStringLiteral("I - as variaveis")).size() > 0);
  EXPECT_TRUE(linhaQueComeca(QStringLiteral("II - a correcao de dados cadastrais")).endsWith(QLatin1String("destinatario;")));
  EXPECT_TRUE(linhaQueComeca(QStringLiteral("III - a data de emissao ou de saida.")).size() > 0);
  // Comparing the whole line shows two things at once: the separator is gone and the next part has
  // not run on. The conditions of use differ here, for they keep their semicolons, as
  // "destinatario;" above shows.
  EXPECT_EQ(QStringLiteral("Endereco de entrega: Rua das Flores 10, Centro"), linhaQueComeca(QStringLiteral("Endereco de entrega")));
  EXPECT_EQ(QStringLiteral("Transportadora: Transportes Rapido Paulista Ltda"), linhaQueComeca(QStringLiteral("Transportadora:")));
  bool comAoFim = false;
  for (const QString& l : linhas) comAoFim = comAoFim || l.trimmed().endsWith(QLatin1String("relacionado com:"));
  EXPECT_TRUE(comAoFim);
}

TEST_F(EventoInutilizacaoRave, TheBarCodeOfTheCorrectionLetterDecodesToTheKey) {
  // No note is loaded, so the key in the bar code can come only from the event. The list is
  // searched for the exact 44 digits, which rules out a partial reading.
  CartaDeCorrecao();
  danfe.ImprimirEventoPDF();
  const QStringList lidos = CodigosDaPagina(PdfDoEvento(), pasta);
  EXPECT_TRUE(lidos.contains(QString::fromStdString(kChave))) << lidos.join(';').toStdString();
}

TEST_F(EventoInutilizacaoRave, TheConditionsOfUseKeepToEightLines) {
  TInfEventoCollectionItem& item = CartaDeCorrecao();
  QString longo;
  // Twelve conditions make twelve lines, four more than the frame takes. The equality below checks
  // both sides of the limit: number 8 must be on the page and number 9 must not.
  for (int i = 1; i <= 12; ++i) longo += QStringLiteral("condicao numero %1;").arg(i);
  item.infEvento.detEvento.xCondUso = longo.toStdString();
  const plat::LayoutDocument doc = danfe.GerarDocumentoEvento();
  ASSERT_EQ(1, doc.pageCount());
  const QStringList textos = doc.pageTexts(0);
  for (int i = 1; i <= 12; ++i)
    EXPECT_EQ(i <= 8, textos.contains(QStringLiteral("condicao numero %1;").arg(i))) << i;
}

TEST_F(EventoInutilizacaoRave, TheCancellationPrintsOnA5LandscapeWithItsJustification) {
  Nota();
  Cancelamento();
  danfe.ImprimirEventoPDF();
  const std::string pdf = PdfDoCancelamento();
  ASSERT_TRUE(fs::exists(pdf));
  GuardarCopia(pdf, "cancelamento.pdf");
  const InfoDoPdf info = LerInfoDoPdf(pdf);
  ASSERT_GE(info.paginas, 1);
  for (const QString& tamanho : info.tamanhos) {
    EXPECT_TRUE(tamanho.contains(QLatin1String("(A5)"))) << tamanho.toStdString();
    // 595 points are the long side of A5 (210 by 148 mm) and also the short side of A4. The width
    // alone would therefore not tell the two apart, hence the check of the paper's name as well.
    EXPECT_TRUE(tamanho.startsWith(QLatin1String("595"))) << "landscape: " << tamanho.toStdString();
  }
  const QString t = Simples(TextoDoPdf(pdf));
  EsperarTextos(t, {"CANCELAMENTO DE NF-e", "110111 Cancelamento 1 1.00", "JUSTIFICATIVA",
        "Cancelamento por erro na digitacao do pedido", "3515 0340 7182 6300 0155 5500 1000 0001 2311 2345 6782",
        "EMITENTE", "DESTINATÁRIO / REMETENTE", "Bar e Lanches Campinas Ltda"});
  EXPECT_FALSE(t.contains(QStringLiteral("CONDIÇÕES DE USO")));
  EXPECT_FALSE(t.contains(QStringLiteral("CORREÇÃO")));
  EXPECT_TRUE(CodigosDaPagina(pdf, pasta).contains(QString::fromStdString(kChave)));
}

TEST_F(EventoInutilizacaoRave, ABatchFollowsThePaperOfItsFirstEvent) {
  // The order of these two calls decides the paper. A cancellation alone prints on A5; here it
  // comes second and takes the A4 of the correction letter, with a page of its own.
  CartaDeCorrecao();
  Cancelamento();
  danfe.ImprimirEventoPDF();
  // Named after the first event of the batch.
  const std::string pdf = PdfDoEvento();
  ASSERT_TRUE(fs::exists(pdf));
  const InfoDoPdf info = LerInfoDoPdf(pdf);
  ASSERT_EQ(2, info.paginas);
  for (const QString& tamanho : info.tamanhos) EXPECT_TRUE(tamanho.contains(QLatin1String("(A4)"))) << tamanho.toStdString();
  EXPECT_TRUE(TextoDoPdf(pdf, 1).contains(QStringLiteral("CARTA DE CORREÇÃO ELETRÔNICA")));
  const QString segunda = TextoDoPdf(pdf, 2);
  EXPECT_TRUE(segunda.contains(QStringLiteral("CANCELAMENTO DE NF-e")));
  EXPECT_TRUE(segunda.contains(QStringLiteral("JUSTIFICATIVA")));
  EXPECT_FALSE(segunda.contains(QStringLiteral("CONDIÇÕES DE USO")));
}

TEST_F(EventoInutilizacaoRave, TheNotesPartiesPrintOnlyForTheirEvent) {
  struct Caso {
    const char* nome;
    bool comNota;
    const char* autor;
    std::string chave;
    bool emitente, destinatario;
  };
  // The two parties have separate conditions. The emitter prints when the event's author is the
  // note's emitter, compared without punctuation, as the second case shows; the recipient prints
  // when the event's key is the note's. So "outro autor" loses the emitter alone and "outra nota"
  // the recipient alone.
  const std::vector<Caso> casos = {
      {"sem nota", false, "40718263000155", kChave, false, false},
      {"nota do evento", true, "40.718.263/0001-55", kChave, true, true},
      {"outro autor", true, "11222333000181", kChave, false, true},
      {"outra nota", true, "40718263000155", "35150340718263000155550010000001241123456786", true, false},
  };
  for (const Caso& caso : casos) {
    // Both lists are emptied because the check reads page 0: an event left from the previous case
    // would come first and be tested again.
    nfe->NotasFiscais().Clear();
    nfe->EventoNFe.evento.Clear();
    if (caso.comNota) Nota();
    TInfEvento& e = Cancelamento().infEvento;
    e.CNPJ = caso.autor;
    e.chNFe = caso.chave;
    const QString t = danfe.GerarDocumentoEvento().pageTexts(0).join('\n');
    // The heading "DESTINATÁRIO / REMETENTE" does not contain "EMITENTE", so this search is not
    // misled when the recipient prints without the emitter.
    EXPECT_EQ(caso.emitente, t.contains(QStringLiteral("EMITENTE"))) << caso.nome;
    EXPECT_EQ(caso.destinatario, t.contains(QStringLiteral("DESTINATÁRIO / REMETENTE"))) << caso.nome;
    EXPECT_EQ(caso.destinatario, t.contains(QStringLiteral("Bar e Lanches Campinas Ltda"))) << caso.nome;
  }
}

TEST_F(EventoInutilizacaoRave, HomologationMarksTheEventsAndTheVoiding) {
  TInfEventoCollectionItem& carta = CartaDeCorrecao();
  Inutilizacao();
  // The same printouts in production first: the silver of the mark is what homologation adds.
  danfe.ImprimirEventoPDF();
  danfe.ImprimirInutilizacaoPDF();
  // The production pages must be counted before the second printing, which writes to the same two
  // file names and replaces them.
  const int pratasDaCarta = PontosPrateados(PdfDoEvento(), pasta);
  const int pratasDaInutilizacao = PontosPrateados(PdfDaInutilizacao(), pasta);
  carta.infEvento.tpAmb = taHomologacao;
  nfe->InutNFe.RetInutNFe.tpAmb = taHomologacao;
  danfe.ImprimirEventoPDF();
  danfe.ImprimirInutilizacaoPDF();
  GuardarCopia(PdfDoEvento(), "homologacao.pdf");
  GuardarCopia(PdfDaInutilizacao(), "inutilizacao_homologacao.pdf");
  EXPECT_GT(PontosPrateados(PdfDoEvento(), pasta), pratasDaCarta + 1000);
  EXPECT_GT(PontosPrateados(PdfDaInutilizacao(), pasta), pratasDaInutilizacao + 1000);
  // The environment box in the file; the diagonal mark, which the PDF tools do not read back as
  // text, on the drawn page.
  for (const std::string& pdf : {PdfDoEvento(), PdfDaInutilizacao()}) {
    const QString t = Simples(TextoDoPdf(pdf));
    EXPECT_TRUE(t.contains(QStringLiteral("HOMOLOGAÇÃO - SEM VALOR FISCAL"))) << pdf;
    EXPECT_FALSE(t.contains(QStringLiteral("PRODUÇÃO"))) << pdf;
  }
  // The page's texts are compared as whole items. The environment box holds just the second part
  // of this sentence and so cannot pass for the diagonal mark.
  const QString marca = QStringLiteral("AMBIENTE DE HOMOLOGAÇÃO - SEM VALOR FISCAL");
  EXPECT_TRUE(danfe.GerarDocumentoEvento().pageTexts(0).contains(marca));
  EXPECT_TRUE(danfe.GerarDocumentoInutilizacao().pageTexts(0).contains(marca));
  // A cancellation carries it too, and only in homologation.
  nfe->EventoNFe.evento.Clear();
  TInfEvento& cancelamento = Cancelamento().infEvento;
  EXPECT_FALSE(danfe.GerarDocumentoEvento().pageTexts(0).contains(marca));
  cancelamento.tpAmb = taHomologacao;
  EXPECT_TRUE(danfe.GerarDocumentoEvento().pageTexts(0).contains(marca));
}

TEST_F(EventoInutilizacaoRave, TheVoidingShowsItsRangeAndItsProtocolBarCode) {
  Inutilizacao();
  EXPECT_EQ(PdfDaInutilizacao(), danfe.NomeArquivoInutilizacaoPDF());
  danfe.ImprimirInutilizacaoPDF();
  const std::string pdf = PdfDaInutilizacao();
  ASSERT_TRUE(fs::exists(pdf));
  GuardarCopia(pdf, "inutilizacao.pdf");
  const InfoDoPdf info = LerInfoDoPdf(pdf);
  ASSERT_EQ(1, info.paginas);
  EXPECT_TRUE(info.tamanhos.value(0).contains(QLatin1String("(A4)")));
  const QString t = Simples(TextoDoPdf(pdf));
  EsperarTextos(t, {"INUTILIZAÇÃO DE NUMERAÇÃO DA NF-e", "Não possui valor fiscal, simples representação do fato indicado abaixo.",
        "CONSULTE A AUTENTICIDADE NO SITE DA SEFAZ AUTORIZADORA.", "NÚMERAÇÃO", "55 1 10 a 15 15", "AMBIENTE", "PRODUÇÃO",
        "102 - Inutilizacao de numero homologado 135150000777888 12/03/2015 10:20:30", "JUSTIFICATIVA",
        "Numeracao pulada por falha no sistema de vendas", "Desenvolvido por Norvane"});
  // The bar code of a voiding holds the protocol of the answer, not the digits of its ID.
  const QStringList lidos = CodigosDaPagina(pdf, pasta);
  EXPECT_TRUE(lidos.contains(QStringLiteral("135150000777888"))) << lidos.join(';').toStdString();
}

TEST_F(EventoInutilizacaoRave, FileNamesComeFromTheEventIdAndTheVoidingId) {
  // With no event in the batch the name is just the suffix, and asking for it raises nothing.
  EXPECT_EQ((pasta / "-procEventoNFe.pdf").string(), danfe.NomeArquivoEventoPDF());
  // The prefix is in lower case here and still has to come off the file name.
  Evento(teCCe, "id110110" + kChave + "01");
  CartaDeCorrecao();
  EXPECT_EQ((pasta / ("110110" + kChave + "01-procEventoNFe.pdf")).string(), danfe.NomeArquivoEventoPDF());
  nfe->InutNFe.ID = "ID35154071826300015555001000000010000000015";
  EXPECT_EQ(PdfDaInutilizacao(), danfe.NomeArquivoInutilizacaoPDF());
  // Nothing to print writes nothing.
  nfe->EventoNFe.evento.Clear();
  danfe.ImprimirEventoPDF();
  EXPECT_TRUE(fs::is_empty(pasta));
}

TEST_F(EventoInutilizacaoRave, RefusalsOfTheEventModelWriteNothing) {
  struct Caso {
    const char* nome;
    std::function<void(TInfEvento&)> preparar;
    const char* erro;
  };
  // The first case clears the key, from whose first two digits the authority is taken when none is
  // given. The second uses a type value that has no event code. An exception of another type would
  // escape the catch below and fail the test.
  const std::vector<Caso> casos = {
      {"sem órgão", [](TInfEvento& e) { e.chNFe.clear(); }, "Campo cOrgao não informado"},
      {"tipo sem código", [](TInfEvento& e) { e.tpEvento = static_cast<TdfeTpEvento>(99); },
       "Tipo do Evento não Implementado!"},
  };
  for (const Caso& caso : casos) {
    nfe->EventoNFe.evento.Clear();
    caso.preparar(CartaDeCorrecao().infEvento);
    try {
      danfe.ImprimirEventoPDF();
      ADD_FAILURE() << caso.nome << ": no exception";
    } catch (const EventoException& ex) {
      EXPECT_STREQ(caso.erro, ex.what()) << caso.nome;
    }
    // The refusal must come before the output file is created, so that not even an empty PDF stays
    // behind.
    EXPECT_TRUE(fs::is_empty(pasta)) << caso.nome;
  }
}

TEST_F(EventoInutilizacaoRave, TheCourierFacePrintsTheKeyUnbroken) {
  danfe.Fonte = TNfxNFeDANFERaveCB::ftCourier;
  CartaDeCorrecao();
  const QStringList t = danfe.GerarDocumentoEvento().pageTexts(0);
  // With the other face the key prints in groups of four, as the A4 test expects; here the 44
  // digits must be one text item without blanks.
  EXPECT_TRUE(t.contains(QString::fromStdString(kChave)));
}

TEST_F(EventoInutilizacaoRave, ALandscapeCorrectionLetterKeepsEveryLineAboveTheFooter) {
  // On A4 landscape the sections come closer together to stay on one page; a correction longer
  // than its frame goes on in a frame of the next page, and no line is lost.
  danfe.TipoDANFE = tiPaisagem;
  Nota();
  TInfEventoCollectionItem& item = CartaDeCorrecao();
  plat::LayoutDocument doc = danfe.GerarDocumentoEvento();
  GuardarCopia(doc, "paisagem.pdf");
  EXPECT_EQ(plat::Orientation::Landscape, doc.setup().orientation);
  EXPECT_EQ(plat::Paper::A4, doc.setup().paper);
  ASSERT_EQ(1, doc.pageCount());
  EsperarTextos(doc.pageTexts(0).join('\n'),
                {"DESTINATÁRIO / REMETENTE", "CONDIÇÕES DE USO", "CORREÇÃO", "Endereco de entrega: Rua das Flores 10, Centro",
                 "Transportadora: Transportes Rapido Paulista Ltda", "Desenvolvido por Norvane"});

  QString longa;
  for (int i = 1; i <= 30; ++i) longa += QStringLiteral("Item %1 corrigido;").arg(i);
  // The item is still the one in the batch, so changing it is enough; the document has to be
  // generated again to take up the longer text.
  item.infEvento.detEvento.xCorrecao = longa.toStdString();
  doc = danfe.GerarDocumentoEvento();
  GuardarCopia(doc, "paisagem_longa.pdf");
  ASSERT_EQ(2, doc.pageCount());
  QStringList todos;
  for (int p = 0; p < doc.pageCount(); ++p) {
    todos << doc.pageTexts(p);
    EXPECT_TRUE(doc.pageTexts(p).contains(QStringLiteral("Desenvolvido por Norvane"))) << p;
  }
  // A count of exactly one catches both a line lost at the page break and a line printed on both
  // pages. Whole items are compared, so "Item 1 corrigido" is not found in "Item 11 corrigido".
  for (int i = 1; i <= 30; ++i) EXPECT_EQ(1, todos.count(QStringLiteral("Item %1 corrigido").arg(i))) << i;
}

}  // namespace
