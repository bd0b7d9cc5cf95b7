// The report-project DANFE: the shipped project printed as PDF for the writer's golden notes and
// the example notes, read back with the PDF tools (key, emitter, recipient, items, totals,
// protocol, "k/N" of every page, the key's bar code), the marks of cancelled and homologation notes,
// one file per note, the loading errors, and the adjustments the printer makes to the project.
#include "norvane/nfe_services/NfxNFe.h"  // first: its event records use a name Qt takes as a keyword

#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <algorithm>
#include <filesystem>
#include <initializer_list>
#include <memory>
#include <vector>

#include "norvane/nfe_model/tests/NotasDeExemplo.h"
#include "norvane/nfe_services/NfxNFeDANFERave.h"
#include "norvane/nfe_services/NfxNFeUtil.h"
#include "platform/print/PrintError.h"
#include "support/PastasDeTeste.h"
#include "support/AplicacaoDeTeste.h"
#include "support/NfxNFeDeTeste.h"
#include "support/NotaDeTesteDANFE.h"
#include "support/ImpressaoDeTeste.h"
#include "support/PdfDeTeste.h"

using namespace nfe;
using namespace nfe::test;
namespace fs = std::filesystem;

namespace {

const std::string kChave = "35150340718263000155550010000001231123456782";

std::string ProjetoDoPrograma() {
  return nfe::test::ProjetoDANFE();
}

std::string NotaDoEscritor(const char* arquivo) {
  return nfe::test::ArquivoDouradoDoModelo(arquivo);
}

// The writer's golden notes, and whether each carries its authorisation protocol.
struct NotaDoEscritorCaso {
  const char* arquivo;
  bool protocolo;
};
const NotaDoEscritorCaso kNotasDoEscritor[] = {{"nfe55_v310.xml", false}, {"nfe55_v200.xml", false}, {"nfeproc55_v310.xml", true}};

class DANFEProjeto : public ImpressaoDeTeste<TNfxNFeDANFERave> {
 protected:
  DANFEProjeto() : ImpressaoDeTeste("danfe_rav") {}

  void SetUp() override {
    ImpressaoDeTeste::SetUp();
    danfe.RavFile = ProjetoDoPrograma();
    danfe.Sistema = "Norvane";
  }

  // The example sale of model 55, authorised, number nNF.
  TNFe& Nota(int nNF = 123, const std::string& chave = kChave) { return NotaAutorizada(*nfe, nNF, chave); }

  std::string Pdf(const std::string& chave = kChave) const { return (pasta / (chave + "-nfe.pdf")).string(); }

  // A copy of the page for the eye: DANFE_PASTA=<folder> keeps the PDF and a 100-dpi picture.
  void Guardar(const std::string& pdf, const char* nome) const {
    const char* destino = getenv("DANFE_PASTA");
    if (!destino) return;
    const fs::path alvo = fs::path(destino) / nome;
    fs::copy_file(pdf, alvo.string() + ".pdf", fs::copy_options::overwrite_existing);
    SaidaDe(QStringLiteral("pdftoppm"), {"-r", "100", "-png", QString::fromStdString(pdf), QString::fromStdString(alvo.string())});
  }

  // Loads a golden note as the component's only note and writes its PDF; returns its key (the PDF
  // is Pdf(key)). The one with the protocol is kept for the eye under `nome`.
  std::string PdfDaNotaDoEscritor(const NotaDoEscritorCaso& c, const char* nome) {
    nfe->NotasFiscais().Clear();
    nfe->NotasFiscais().CarregarArquivo(NotaDoEscritor(c.arquivo));
    EXPECT_EQ(1, nfe->NotasFiscais().Count());
    const TNFe& n = nfe->NotasFiscais().Items(0).NFe();
    const std::string chave = QString::fromStdString(n.infNFe.ID).remove(QStringLiteral("NFe")).toStdString();
    danfe.ImprimirPDF();
    EXPECT_TRUE(fs::exists(Pdf(chave)));
    if (c.protocolo) Guardar(Pdf(chave), nome);
    return chave;
  }

  // What every golden note shows in the text `t` of its PDF (recipient, items, totals, emitter, key,
  // protocol, the key's bar code), and the texts of `outros`.
  void ConferirNotaDoEscritor(const std::string& chave, bool protocolo, const QString& t,
                              std::initializer_list<const char*> outros) {
    const TNFe& n = nfe->NotasFiscais().Items(0).NFe();
    std::vector<const char*> esperados = {"Bar e Lanches Campinas Ltda", "Camiseta algodao M", "Refrigerante lata 350 ml",
                                          "CAM-001", "REF-350", "99,80", "27,00", "126,80", "17,96", "Venda de mercadoria"};
    esperados.insert(esperados.end(), outros.begin(), outros.end());
    for (const char* esperado : esperados)
      EXPECT_TRUE(t.contains(QString::fromUtf8(esperado))) << esperado << "\n" << (getenv("DANFE_TEXTO") ? t.toStdString() : "");
    EXPECT_TRUE(t.contains(QString::fromStdString(n.Emit.xNome).left(20))) << n.Emit.xNome;
    EXPECT_TRUE(t.contains(QString::fromStdString(NotaUtil::FormatarChaveAcesso(chave))));
    if (protocolo) {
      EXPECT_TRUE(t.contains(QStringLiteral("135150000123456")));
      EXPECT_FALSE(t.contains(QStringLiteral("NFe sem Autorização de Uso da SEFAZ")));
    } else {
      EXPECT_TRUE(t.contains(QStringLiteral("NFe sem Autorização de Uso da SEFAZ")));
    }
    EXPECT_TRUE(CodigosDaPagina(Pdf(chave), pasta).contains(QString::fromStdString(chave)));
  }

  // A note of `itens` items (the example's two, then "Produto de teste numero 3"...) over three pages
  // or more: each page carries "FOLHA k/N", "Página k de N", the key and the items' block, and every
  // item is printed once. Returns N.
  int ConferirNotaLonga(const std::string& pdf, int itens) const {
    const int paginas = LerInfoDoPdf(pdf).paginas;
    EXPECT_GE(paginas, 3);
    for (int k = 1; k <= paginas; ++k) {
      const QString t = TextoDoPdf(pdf, k);
      EXPECT_TRUE(t.contains(QStringLiteral("FOLHA %1/%2").arg(k).arg(paginas))) << k;
      EXPECT_TRUE(t.contains(QStringLiteral("Página %1 de %2").arg(k).arg(paginas))) << k;
      EXPECT_TRUE(t.contains(QStringLiteral("3515 0340 7182 6300 0155"))) << k;
      EXPECT_TRUE(t.contains(QStringLiteral("DADOS DOS PRODUTOS"))) << k;
    }
    const QString todo = TextoDoPdf(pdf);
    for (int i = 3; i <= itens; ++i)
      EXPECT_EQ(1, todo.count(QRegularExpression(QStringLiteral("\\bProduto de teste numero %1\\b").arg(i)))) << i;
    return paginas;
  }

  // The red dots of the first page seen at 30 dpi (the mark of a cancelled note of production).
  int PontosVermelhos(const std::string& pdf) const {
    const QImage img = ImagemDaPagina(pdf, pasta, "marca", 30);
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
      for (int x = 0; x < img.width(); ++x) {
        const QColor c = img.pixelColor(x, y);
        if (c.red() > 180 && c.green() < 90 && c.blue() < 90) ++n;
      }
    return n;
  }
};

TEST_F(DANFEProjeto, TheExampleNotePrintsEveryBlockIntoItsPdf) {
  Nota();
  danfe.ImprimirPDF();
  ASSERT_TRUE(fs::exists(Pdf()));
  Guardar(Pdf(), "exemplo");
  EXPECT_EQ(1, LerInfoDoPdf(Pdf()).paginas);
  const QString t = TextoDoPdf(Pdf());
  for (const char* esperado :
       {"3515 0340 7182 6300 0155 5500 1000 0001 2311 2345 6782", "Norvane Comércio de Roupas", "Rua Augusta, 7 Loja 2",
        "SAO PAULO - SP", "40.718.263/0001-55", "110.042.490.114", "Bar e Lanches Campinas Ltda", "11.222.333/0001-81",
        "CAMPINAS", "13025-320", "CAM-001", "Camiseta algodão M", "REF-350", "Refrigerante lata 350 ml",
        "Produto sujeito à substituição tributária", "99,80", "27,00", "126,80", "17,96", "31,27(24,66%)",
        "135150000123456 10/03/2015 14:06:12", "PROTOCOLO DE AUTORIZAÇÃO DE USO", "Nº 000.000.123",
        "FOLHA 1/1", "Transportes Rápido Paulista Ltda", "0-EMITENTE", "000123-1", "000123-2", "10/04/2015", "63,40",
        "CAIXA", "FARDO", "13,250", "Vendedor: Ana Souza", "Pedido 456 & entrega agendada para 12/03", "DANFE",
        "Venda de mercadoria", "RECEBEMOS DE Norvane", "Norvane", "Página 1 de 1"})
    EXPECT_TRUE(t.contains(QString::fromUtf8(esperado))) << esperado << "\n" << (getenv("DANFE_TEXTO") ? t.toStdString() : "");
  for (const char* ausente : {"HOMOLOGAÇÃO", "Cancelada", "LOCAL DE ENTREGA", "CÁLCULO DO ISSQN", "PAGAMENTO À VISTA"})
    EXPECT_FALSE(t.contains(QString::fromUtf8(ausente))) << ausente;
  // ProtocoloNFe serves one run only.
  danfe.ProtocoloNFe = "PROT-DADO";
  danfe.ImprimirPDF();
  EXPECT_TRUE(TextoDoPdf(Pdf()).contains(QStringLiteral("PROT-DADO")));
  EXPECT_EQ("", danfe.ProtocoloNFe);
}

TEST_F(DANFEProjeto, TheWritersGoldenNotesPrintThroughTheComponent) {
  for (const NotaDoEscritorCaso& c : kNotasDoEscritor) {
    SCOPED_TRACE(c.arquivo);
    const std::string chave = PdfDaNotaDoEscritor(c, "golden_proc");
    ConferirNotaDoEscritor(chave, c.protocolo, TextoDoPdf(Pdf(chave)), {});
  }
}

TEST_F(DANFEProjeto, TheBarCodeOfThePageDecodesToTheAccessKey) {
  Nota();
  danfe.ImprimirPDF();
  const QStringList lidos = CodigosDaPagina(Pdf(), pasta);
  EXPECT_TRUE(lidos.contains(QString::fromStdString(kChave))) << lidos.join(' ').toStdString();
  // A normal emission carries no contingency bar code.
  EXPECT_EQ(1, lidos.size());
}

TEST_F(DANFEProjeto, ALongNoteNumbersEachOfItsPagesOfTheTotal) {
  CompletarItens(Nota(), 120);
  danfe.ImprimirPDF();
  Guardar(Pdf(), "longa");
  ConferirNotaLonga(Pdf(), 120);
  // The first page alone carries the recipient and the stub.
  const QString todo = TextoDoPdf(Pdf());
  EXPECT_EQ(1, todo.count(QStringLiteral("DESTINATÁRIO / REMETENTE")));
  EXPECT_EQ(1, todo.count(QStringLiteral("RECEBEMOS DE")));
  EXPECT_FALSE(TextoDoPdf(Pdf(), 2).contains(QStringLiteral("DADOS ADICIONAIS")));
}

TEST_F(DANFEProjeto, MarksOfCancelledAndHomologationNotes) {
  struct Caso {
    const char* nome;
    std::function<void(TNFe&, TNfxNFeDANFERave&)> preparar;
    const char* marca;
    const char* titulo;
  };
  const std::vector<Caso> casos = {
      {"cancelada", [](TNFe& n, auto&) { n.procNFe.cStat = 101; }, "NFe Cancelada",
       "PROTOCOLO DE HOMOLOGAÇÃO DO CANCELAMENTO"},
      {"cancelada pela impressora", [](TNFe&, TNfxNFeDANFERave& d) { d.NFeCancelada = true; }, "NFe Cancelada",
       "PROTOCOLO DE HOMOLOGAÇÃO DO CANCELAMENTO"},
      {"denegada", [](TNFe& n, auto&) { n.procNFe.cStat = 110; }, "NFe com Uso Denegado", "PROTOCOLO DE DENEGAÇÃO DE USO"},
      {"homologação", [](TNFe& n, auto&) { n.Ide.tpAmb = taHomologacao; n.procNFe.cStat = 101; },
       "NFe sem Valor Fiscal - HOMOLOGAÇÃO", "PROTOCOLO DE HOMOLOGAÇÃO DO CANCELAMENTO"},
      {"marca própria", [](TNFe&, TNfxNFeDANFERave& d) { d.MarcaDaguaMSG = "SEGUNDA VIA"; }, "SEGUNDA VIA",
       "PROTOCOLO DE AUTORIZAÇÃO DE USO"},
  };
  for (const Caso& caso : casos) {
    nfe->NotasFiscais().Clear();
    danfe.NFeCancelada = false;
    danfe.MarcaDaguaMSG.clear();
    TNFe& n = Nota();
    caso.preparar(n, danfe);
    danfe.ImprimirPDF();
    if (std::string(caso.nome) == "cancelada") Guardar(Pdf(), "cancelada");
    const QStringList textos = danfe.Documento().pageTexts(0);
    EXPECT_TRUE(textos.contains(QString::fromUtf8(caso.marca))) << caso.nome;
    EXPECT_TRUE(textos.contains(QString::fromUtf8(caso.titulo))) << caso.nome;
  }
  // On the paper the mark of a cancelled note of production is red; a homologation mark is grey.
  const auto vermelhos = [&] { return PontosVermelhos(Pdf()); };
  nfe->NotasFiscais().Clear();
  danfe.MarcaDaguaMSG.clear();
  TNFe& n = Nota();
  n.procNFe.cStat = 101;
  danfe.ImprimirPDF();
  EXPECT_GT(vermelhos(), 50);
  n.Ide.tpAmb = taHomologacao;
  n.procNFe.tpAmb = taHomologacao;
  danfe.ImprimirPDF();
  EXPECT_EQ(0, vermelhos());
}

TEST_F(DANFEProjeto, PdfOfTwoNotesWritesTwoFilesNamedByTheirKeys) {
  const std::string outra = "35150340718263000155550010000001241123456786";
  Nota(123);
  Nota(124, outra);
  danfe.ImprimirPDF();
  ASSERT_TRUE(fs::exists(Pdf()));
  ASSERT_TRUE(fs::exists(Pdf(outra)));
  EXPECT_TRUE(TextoDoPdf(Pdf()).contains(QStringLiteral("Nº 000.000.123")));
  EXPECT_TRUE(TextoDoPdf(Pdf(outra)).contains(QStringLiteral("Nº 000.000.124")));
  EXPECT_TRUE(TextoDoPdf(Pdf(outra)).contains(QStringLiteral("FOLHA 1/1")));
  // One note given: only its file.
  fs::remove(Pdf());
  fs::remove(Pdf(outra));
  danfe.ImprimirPDF(&nfe->NotasFiscais().Items(1).NFe());
  EXPECT_FALSE(fs::exists(Pdf()));
  EXPECT_TRUE(fs::exists(Pdf(outra)));
}

TEST_F(DANFEProjeto, PrintingAllNotesMakesOneJobWithEachNoteNumberedOnItsOwn) {
  Nota(123);
  CompletarItens(Nota(124, "35150340718263000155550010000001241123456786"), 90);
  danfe.MostrarPreview = false;
  danfe.Impressora = "impressora que nao existe";
  // No printer on the test machine: the job is built, then refused by the printing layer.
  EXPECT_THROW(danfe.Imprimir(), plat::PrintError);
  const plat::LayoutDocument& doc = danfe.Documento();
  ASSERT_GE(doc.pageCount(), 3);
  const int n = doc.pageCount() - 1;
  EXPECT_TRUE(doc.pageTexts(0).join('\n').contains(QStringLiteral("FOLHA 1/1")));
  for (int k = 1; k <= n; ++k)
    EXPECT_TRUE(doc.pageTexts(k).join('\n').contains(QStringLiteral("FOLHA %1/%2").arg(k).arg(n))) << k;
  EXPECT_TRUE(doc.pageTexts(1).contains(QStringLiteral("Nº 000.000.124")));
  EXPECT_EQ("", danfe.ProtocoloNFe);
}

TEST_F(DANFEProjeto, LoadingTheProject) {
  Nota();
  danfe.RavFile.clear();
  EXPECT_EQ(" Arquivo de Relatório nao informado.", TextoDaFalha([&] { danfe.ImprimirPDF(); }));
  EXPECT_EQ(" Arquivo de Relatório nao informado.", TextoDaFalha([&] { danfe.Imprimir(); }));
  danfe.RavFile = (pasta / "Falta.RAV").string();
  EXPECT_EQ("Arquivo " + danfe.RavFile + " Nao encontrado", TextoDaFalha([&] { danfe.ImprimirPDF(); }));
  EXPECT_FALSE(fs::exists(Pdf()));
  // Not ending in ".rav": the text is the project itself.
  QFile arquivo(QString::fromStdString(ProjetoDoPrograma()));
  ASSERT_TRUE(arquivo.open(QIODevice::ReadOnly));
  danfe.RavFile = QString::fromUtf8(arquivo.readAll()).toStdString();
  danfe.ImprimirPDF();
  EXPECT_TRUE(TextoDoPdf(Pdf()).contains(QStringLiteral("Bar e Lanches Campinas Ltda")));
  // A file whose name ends in ".Rav" in any case is read as a file.
  const fs::path copia = pasta / "Danfe.Rav";
  fs::copy_file(ProjetoDoPrograma(), copia);
  danfe.RavFile = copia.string();
  fs::remove(Pdf());
  danfe.ImprimirPDF();
  EXPECT_TRUE(fs::exists(Pdf()));
}

TEST_F(DANFEProjeto, EachRunAdjustsItsOwnCopyOfTheFileAndAChangedFileIsReadAgain) {
  TNFe& n = Nota();
  const fs::path copia = pasta / "Projeto.rav";
  fs::copy_file(ProjetoDoPrograma(), copia);
  danfe.RavFile = copia.string();
  auto textos = [&] {
    danfe.ImprimirPDF();
    std::vector<std::pair<QString, QPointF>> r;
    for (const plat::LayoutOp& op : danfe.Documento().ops(0))
      // The printing time and the page-count markers differ from run to run by themselves.
      if (const auto* t = std::get_if<plat::layout_op::Text>(&op);
          t && !t->text.contains('{') && !t->text.startsWith(QStringLiteral("DATA E HORA")))
        r.push_back({t->text, t->anchor});
    return r;
  };
  auto tem = [](const std::vector<std::pair<QString, QPointF>>& t, const QString& texto) {
    return std::any_of(t.begin(), t.end(), [&](const auto& p) { return p.first == texto; });
  };
  const auto normal = textos();
  EXPECT_FALSE(tem(normal, QStringLiteral("CSOSN")));
  // The adjustments of one note (a caption, a position moved) do not stay for the next one.
  n.Emit.CRT = crtSimplesNacional;
  EXPECT_TRUE(tem(textos(), QStringLiteral("CSOSN")));
  n.Emit.CRT = crtRegimeNormal;
  EXPECT_EQ(normal, textos());

  // A file changed on disk is read again.
  QFile f(QString::fromStdString(copia.string()));
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  QByteArray conteudo = f.readAll();
  f.close();
  conteudo.replace("text=\"DADOS ADICIONAIS\"", "text=\"DADOS ADICIONAIS DA NOTA\"");
  ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  f.write(conteudo);
  f.close();
  EXPECT_TRUE(tem(textos(), QStringLiteral("DADOS ADICIONAIS DA NOTA")));
  // A file gone is refused as before.
  fs::remove(copia);
  EXPECT_EQ("Arquivo " + danfe.RavFile + " Nao encontrado", TextoDaFalha([&] { danfe.ImprimirPDF(); }));
}

TEST_F(DANFEProjeto, ReportEngineErrorsReachTheCallerAndTheRunIsStillClosed) {
  Nota();
  danfe.RavFile = "<ReportProject><Report name=\"DANFE1\"><Page name=\"Page1\"><DataText name=\"X\" "
                  "text=\"{Falta.Campo}\"/></Page></Report></ReportProject>";
  danfe.ProtocoloNFe = "123";
  EXPECT_THROW(danfe.ImprimirPDF(), plat::PrintError);
  EXPECT_EQ("", danfe.ProtocoloNFe);
  EXPECT_FALSE(danfe.dmDanfe().RvProject.isOpen());
}

// ---- landscape ----------------------------------------------------------------------------------

// The same project in landscape: TipoDANFE tiPaisagem runs the landscape variant of "DANFE1" on A4
// lying down, with the stub at the side.
class DANFEProjetoPaisagem : public DANFEProjeto {
 protected:
  void SetUp() override {
    DANFEProjeto::SetUp();
    danfe.TipoDANFE = tiPaisagem;
  }
  static void EsperarPaisagem(const std::string& pdf) {
    const InfoDoPdf info = LerInfoDoPdf(pdf);
    ASSERT_GE(info.paginas, 1);
    for (const QString& tamanho : info.tamanhos) EXPECT_TRUE(tamanho.startsWith(QStringLiteral("842 x 595"))) << tamanho.toStdString();
  }
};

TEST_F(DANFEProjetoPaisagem, TheWritersGoldenNotesPrintOnALandscapePage) {
  for (const NotaDoEscritorCaso& c : kNotasDoEscritor) {
    SCOPED_TRACE(c.arquivo);
    const std::string chave = PdfDaNotaDoEscritor(c, "paisagem_golden_proc");
    EsperarPaisagem(Pdf(chave));
    EXPECT_EQ(1, LerInfoDoPdf(Pdf(chave)).paginas);
    ConferirNotaDoEscritor(chave, c.protocolo, TextoDoPdf(Pdf(chave)),
                           {"11.222.333/0001-81", "CAMPINAS", "FOLHA 1/1", "Transportes Rapido Paulista Ltda", "VALOR TOTAL DA NOTA",
                            "DADOS DOS PRODUTOS / SERVIÇOS", "Página 1 de 1",
                            c.protocolo ? "PROTOCOLO DE AUTORIZAÇÃO DE USO" : "NFe sem Autorização de Uso da SEFAZ"});
    // The stub and the labels of the blocks read upwards at the side.
    const QString corrido = TextoDoPdf(Pdf(chave), 0, false);
    for (const char* esperado : {"RECEBEMOS DE", "DATA DE RECEBIMENTO", "IDENTIFICAÇÃO E ASSINATURA DO RECEBEDOR", "DESTINATÁRIO /",
                                 "REMETENTE", "CÁLCULO DO", "TRANSPORTADOR", "DADOS ADICIONAIS"})
      EXPECT_TRUE(corrido.contains(QString::fromUtf8(esperado))) << esperado;
  }
}

TEST_F(DANFEProjetoPaisagem, TheKindOfDANFEChoosesTheVariantForPdfAndPrint) {
  struct Caso {
    TdfeTipoImpressao tipo;
    const char* tamanho;
  };
  // Kinds other than portrait and landscape keep the project's own: its first report, in portrait.
  for (const Caso& c : {Caso{tiPaisagem, "842 x 595"}, Caso{tiRetrato, "595 x 842"}, Caso{tiSimplificado, "595 x 842"}}) {
    SCOPED_TRACE(int(c.tipo));
    nfe->NotasFiscais().Clear();
    Nota();
    danfe.TipoDANFE = c.tipo;
    danfe.ImprimirPDF();
    const InfoDoPdf info = LerInfoDoPdf(Pdf());
    ASSERT_EQ(1, info.paginas);
    EXPECT_TRUE(info.tamanhos.value(0).startsWith(QString::fromLatin1(c.tamanho))) << info.tamanhos.value(0).toStdString();
    // The stub lies at the top in portrait and at the side in landscape.
    const bool paisagem = c.tipo == tiPaisagem;
    const plat::LayoutDocument& doc = danfe.Documento();
    EXPECT_NEAR(doc.pageSizeMm().width(), paisagem ? 297 : 210, 0.5);
    bool deLado = false;
    for (const plat::LayoutOp& op : doc.ops(0))
      if (const auto* t = std::get_if<plat::layout_op::Text>(&op); t && t->text.startsWith(QStringLiteral("RECEBEMOS DE")))
        deLado = t->angle == 90;
    EXPECT_EQ(paisagem, deLado);
  }
  // Printing builds the same landscape pages (no printer here: the job is refused after it is built).
  nfe->NotasFiscais().Clear();
  Nota();
  danfe.TipoDANFE = tiPaisagem;
  danfe.MostrarPreview = false;
  danfe.Impressora = "impressora que nao existe";
  EXPECT_THROW(danfe.Imprimir(), plat::PrintError);
  EXPECT_NEAR(danfe.Documento().pageSizeMm().width(), 297, 0.5);
  EXPECT_EQ(plat::Orientation::Landscape, danfe.dmDanfe().RvSystem1.Orientacao);
}

TEST_F(DANFEProjetoPaisagem, ALongNoteNumbersEachPageAndPrintsEachItemOnce) {
  CompletarItens(Nota(), 120);
  danfe.ImprimirPDF();
  Guardar(Pdf(), "paisagem_longa");
  EsperarPaisagem(Pdf());
  const int paginas = ConferirNotaLonga(Pdf(), 120);
  ASSERT_GE(paginas, 3);
  EXPECT_EQ(1, TextoDoPdf(Pdf()).count(QStringLiteral("Camiseta algodão M")));
  // The recipient, the totals and the stub on the first page only.
  const QString corrido = TextoDoPdf(Pdf(), 0, false);
  EXPECT_EQ(1, corrido.count(QStringLiteral("RECEBEMOS DE")));
  EXPECT_EQ(1, corrido.count(QStringLiteral("Bar e Lanches Campinas Ltda")));
  EXPECT_EQ(1, corrido.count(QStringLiteral("VALOR TOTAL DA NOTA")));
  EXPECT_FALSE(TextoDoPdf(Pdf(), 2, false).contains(QStringLiteral("DADOS ADICIONAIS")));
  EXPECT_TRUE(CodigosDaPagina(Pdf(), pasta, paginas).contains(QString::fromStdString(kChave)));
}

TEST_F(DANFEProjetoPaisagem, CancelledAndHomologationNotesCarryTheirMarks) {
  struct Caso {
    const char* nome;
    TdfeTipoAmbiente ambiente;
    const char* marca;
    bool vermelha;
  };
  for (const Caso& c : {Caso{"paisagem_cancelada", taProducao, "NFe Cancelada", true},
                        Caso{"paisagem_homologacao", taHomologacao, "NFe sem Valor Fiscal - HOMOLOGAÇÃO", false}}) {
    SCOPED_TRACE(c.nome);
    nfe->NotasFiscais().Clear();
    TNFe& n = Nota();
    n.procNFe.cStat = 101;
    n.Ide.tpAmb = c.ambiente;
    n.procNFe.tpAmb = c.ambiente;
    danfe.ImprimirPDF();
    Guardar(Pdf(), c.nome);
    EsperarPaisagem(Pdf());
    // The mark lies across the page: red on the paper for a cancelled note of production.
    EXPECT_TRUE(danfe.Documento().pageTexts(0).contains(QString::fromUtf8(c.marca)));
    if (c.vermelha) EXPECT_GT(PontosVermelhos(Pdf()), 50);
    else EXPECT_EQ(0, PontosVermelhos(Pdf()));
    const QString t = TextoDoPdf(Pdf());
    EXPECT_TRUE(t.contains(QStringLiteral("PROTOCOLO DE HOMOLOGAÇÃO DO CANCELAMENTO")));
    EXPECT_TRUE(t.contains(QStringLiteral("135150000123456")));
  }
}

TEST_F(DANFEProjetoPaisagem, TheAdjustmentsReachTheLandscapeVariant) {
  Nota();
  danfe.ExpandirLogoMarca = false;
  danfe.ImprimirTotalLiquido = true;
  danfe.TamanhoFonte_RazaoSocial = 9;
  danfe.ImprimirPDF();
  const plat::LayoutDocument& doc = danfe.Documento();
  bool liquido = false, nome = false, aprox = false;
  for (const plat::LayoutOp& op : doc.ops(0))
    if (const auto* t = std::get_if<plat::layout_op::Text>(&op)) {
      liquido = liquido || t->text == QStringLiteral("V.LÍQUIDO");
      nome = nome || (t->text.startsWith(QStringLiteral("Norvane Com")) && t->font.pointSize == 9);
      aprox = aprox || t->text == QStringLiteral("V.APROX.TRIBUTOS");
    }
  EXPECT_TRUE(liquido);
  EXPECT_TRUE(nome);
  EXPECT_TRUE(aprox);
  // The page's regions start on the top margin and the footer line sits on the bottom one.
  for (const plat::LayoutOp& op : doc.ops(0))
    if (const auto* t = std::get_if<plat::layout_op::Text>(&op); t && t->text.startsWith(QStringLiteral("DATA E HORA DA IMPRESSÃO"))) {
      EXPECT_LT(t->anchor.y(), 210 - 8);
      EXPECT_GT(t->anchor.y(), 210 - 12);
    }
}

// A small project with the named components the printer adjusts, to read back what it did.
const char* const kProjetoDeAjustes = R"(<ReportProject units="in">
  <DataView name="CustomDadosProdutosCX" connection="CustomDadosProdutosCXN">
    <Field name="CustomDadosProdutosCXQCom" column="QCom"/>
    <Field name="CustomDadosProdutosCXVUnCom" column="VUnCom"/>
  </DataView>
  <DataView name="CustomParametrosCX" connection="CustomParametrosCXN"/>
  <DataView name="CustomCalculoImpostoCX" connection="CustomCalculoImpostoCXN"/>
  <GlobalPage name="GlobalDANFE">
    <DataText name="DataText4" left="1" top="0.1" width="2" height="0.2" text="{CustomParametrosCX.Sistema}" size="12"/>
    <DataText name="DataText9" left="1" top="0.4" width="2" height="0.2" text="[{CustomDadosProdutosCX.QCom}]" size="8"/>
    <DataText name="DataText10" left="1" top="0.6" width="2" height="0.2" text="[{CustomDadosProdutosCX.VUnCom}]" size="8"/>
    <DataImage name="Bitmap1" left="0.1" top="0.3" width="1" height="1" field="CustomParametrosCX.Imagem"/>
    <BarCode name="BarCode_Contigencia" left="4" top="0.1" width="3" height="0.4" field="CustomParametrosCX.Contigencia_ID"/>
    <DataText name="DataText_DANFE1" left="4" top="0.6" width="3" height="0.2" text="consulta"/>
  </GlobalPage>
  <GlobalPage name="GlobalDestinatario">
    <DataText name="DataText8" left="1" top="1" width="3" height="0.3" field="CustomParametrosCX.Mensagem0" size="20"/>
  </GlobalPage>
  <GlobalPage name="GlobalCalculoImposto">
    <Text name="Text7" left="5" top="0" width="2.5" height="0.1" text="APROX"/>
    <DataText name="DataText7" left="5" top="0.1" width="2.5" height="0.15" field="CustomCalculoImpostoCX.VTotTribText"/>
    <Text name="Text10" left="1" top="0" width="1" height="0.1" text="ICMS"/>
    <DataText name="DataText8" left="1" top="0.1" width="1" height="0.15" field="CustomCalculoImpostoCX.VICMS"/>
    <DataText name="DataText14" left="0" top="0.1" width="1" height="0.15" field="CustomCalculoImpostoCX.VBC"/>
    <VLine name="VLine10" left="5" top="0" width="0" height="0.25"/>
    <VLine name="VLine6" left="7.5" top="0" width="0" height="0.25"/>
    <VLine name="VLine4" left="2" top="0" width="0" height="0.25"/>
  </GlobalPage>
  <GlobalPage name="GlobalDadosProdutos">
    <Text name="Text1" left="2" top="0.1" width="0.3" height="0.1" text="CST" size="6"/>
    <Text name="Text_vTotal" left="3" top="0.1" width="1.5" height="0.1" text="V.TOTAL"/>
  </GlobalPage>
  <Report name="DANFE1" paper="A4">
    <Page name="Page1">
      <DataText name="DataText1" left="0.2" top="11.2" width="3" height="0.12" text="rodape"/>
      <Region name="Region1" left="0.2" top="0.3" width="7.8" height="10">
        <Band name="Cabecalho" kind="header" height="1.5"><PageRef page="GlobalDANFE"/></Band>
        <Band name="Destino" kind="header" height="1.5"><PageRef page="GlobalDestinatario"/></Band>
        <Band name="Imposto" kind="header" height="0.5"><PageRef page="GlobalCalculoImposto"/></Band>
        <Band name="Titulos" kind="header" height="0.3"><PageRef page="GlobalDadosProdutos"/></Band>
      </Region>
    </Page>
  </Report>
</ReportProject>)";

// Runs the project of adjustments as PDF and reads back what lies on its page: a component the
// printer takes off the page (30 inches to the right) is drawn, but not on the paper.
class AjustesDoProjeto : public DANFEProjeto {
 protected:
  QStringList Textos() {
    danfe.RavFile = kProjetoDeAjustes;
    danfe.ImprimirPDF();
    QStringList textos;
    for (const plat::LayoutOp& op : danfe.Documento().ops(0))
      if (const auto* t = std::get_if<plat::layout_op::Text>(&op); t && t->anchor.x() < 210) textos << t->text;
    return textos;
  }
  int BarrasNaPagina() const {
    int n = 0;
    for (const plat::LayoutOp& op : danfe.Documento().ops(0))
      if (const auto* b = std::get_if<plat::layout_op::Shapes>(&op); b && b->path.boundingRect().left() < 210) ++n;
    return n;
  }
};

TEST_F(AjustesDoProjeto, DecimalMasksOfQuantityAndUnitValue) {
  Nota();
  danfe.CasasDecimais().SetqCom(3);
  danfe.CasasDecimais().SetvUnCom(0);
  QStringList t = Textos();
  EXPECT_TRUE(t.contains(QStringLiteral("[2,000]"))) << t.join('|').toStdString();
  EXPECT_TRUE(t.contains(QStringLiteral("[50]"))) << t.join('|').toStdString();
  danfe.CasasDecimais().Mask_qCom = "0.0";
  danfe.CasasDecimais().Mask_vUnCom = "#,##0.0000";
  t = Textos();
  EXPECT_TRUE(t.contains(QStringLiteral("[2,0]"))) << t.join('|').toStdString();
  EXPECT_TRUE(t.contains(QStringLiteral("[49,9000]"))) << t.join('|').toStdString();
}

TEST_F(AjustesDoProjeto, ContingencyFormsSwapTheConsultationTextForTheSecondBarCode) {
  TNFe& n = Nota();
  n.Dest.CNPJCPF = "11222333000181";
  EXPECT_TRUE(Textos().contains(QStringLiteral("consulta")));
  EXPECT_EQ(0, BarrasNaPagina());
  n.Ide.tpEmis = teFSDA;
  EXPECT_FALSE(Textos().contains(QStringLiteral("consulta")));
  EXPECT_EQ(1, BarrasNaPagina());
}

TEST_F(AjustesDoProjeto, SimplesNacionalAndNetTotalCaptions) {
  TNFe& n = Nota();
  danfe.ImprimirTotalLiquido = false;
  QStringList t = Textos();
  EXPECT_TRUE(t.contains(QStringLiteral("CST")));
  EXPECT_TRUE(t.contains(QStringLiteral("V.TOTAL")));
  n.Emit.CRT = crtSimplesNacional;
  danfe.ImprimirTotalLiquido = true;
  t = Textos();
  EXPECT_TRUE(t.contains(QStringLiteral("CSOSN")));
  EXPECT_TRUE(t.contains(QStringLiteral("V.LÍQUIDO")));
}

TEST_F(AjustesDoProjeto, TaxApproximationCaptionByItsTotal) {
  TNFe& n = Nota();
  danfe.TributosFonte = "IBPT";
  const auto xDoIcms = [&] {
    for (const plat::LayoutOp& op : danfe.Documento().ops(0))
      if (const auto* t = std::get_if<plat::layout_op::Text>(&op); t && t->text == QLatin1String("17,96")) return t->anchor.x();
    return -1.0;
  };
  QStringList t = Textos();
  EXPECT_TRUE(t.contains(QStringLiteral("V.APROX.TRIBUTOS (Fonte:IBPT)"))) << t.join('|').toStdString();
  const double antes = xDoIcms();
  EXPECT_TRUE(t.contains(QStringLiteral("31,27(24,66%)")));
  n.Total.ICMSTot.vTotTrib = plat::Decimal();
  t = Textos();
  // The empty column is taken off the page; its caption text is set all the same.
  EXPECT_FALSE(t.contains(QStringLiteral("V.Aprox.Tributos-Fonte:IBPT")));
  EXPECT_FALSE(t.contains(QStringLiteral("APROX")));
  EXPECT_TRUE(t.contains(QStringLiteral("17,96")));
  // The ICMS value moved right by half the column's width (1.25 of 2.5 inches).
  EXPECT_NEAR(25.4 * 1.25, xDoIcms() - antes, 0.1);
}

TEST_F(AjustesDoProjeto, ALogoIsDrawnOnlyWhenOneIsSet) {
  Nota();
  Textos();
  const auto imagens = [&] {
    int n = 0;
    for (const plat::LayoutOp& op : danfe.Documento().ops(0))
      if (std::holds_alternative<plat::layout_op::Image>(op)) ++n;
    return n;
  };
  EXPECT_EQ(0, imagens());
  QImage img(20, 20, QImage::Format_RGB32);
  img.fill(Qt::darkBlue);
  const fs::path png = pasta / "logo.png";
  ASSERT_TRUE(img.save(QString::fromStdString(png.string())));
  danfe.Logo = png.string();
  Textos();
  EXPECT_EQ(1, imagens());
}

}  // namespace
