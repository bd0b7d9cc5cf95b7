// The code-drawn DANFE in landscape, read back from real PDF files: the writer's golden notes with
// every block's text, "SÉRIE 1 - FOLHA k/N" and each item once over the pages of a long note, the
// access-key and contingency bar codes decoded from the page image, the cancelled mark, the stub
// band at either side with the content kept clear of it, the rotated section labels, and the
// section rules of the landscape page (the bill label, the empty volume row, the growth limit of
// the additional information, the lines an item counts when it must fit).
#include "norvane/nfe_services/NfxNFe.h"  // first: its event records use a name Qt takes as a keyword

#include <gtest/gtest.h>

#include <QImage>
#include <QRectF>
#include <QRegularExpression>
#include <filesystem>
#include <functional>
#include <memory>

#include "norvane/nfe_model/NfxDFeUtil.h"
#include "norvane/nfe_model/tests/NotasDeExemplo.h"
#include "norvane/nfe_services/NfxDANFeCBRave.h"
#include "norvane/nfe_services/NfxDANFeCBRaveComum.h"
#include "norvane/nfe_services/NfxNFeDANFERaveCB.h"
#include "norvane/nfe_services/NfxNFeUtil.h"
#include "support/PastasDeTeste.h"
#include "support/ImpressaoDeTeste.h"
#include "support/NotaDeTesteDANFE.h"
#include "support/PdfDeTeste.h"

using namespace nfe;
using namespace nfe::test;
namespace fs = std::filesystem;

namespace {

const std::string kChave = "35150340718263000155550010000001231123456782";
const QString kChaveImpressa = QStringLiteral("3515 0340 7182 6300 0155 5500 1000 0001 2311 2345 6782");
// The default margins on landscape A4: left, top, right and bottom limits in millimetres.
constexpr double kL = 6, kT = 8, kR = 291.9, kB = 202;

// A word of the PDF with its box in millimetres from the paper's top-left corner.
struct Palavra {
  int pagina;
  QString texto;
  QRectF caixa;
};

// The words of every page as pdftotext places them.
std::vector<Palavra> PalavrasDoPdf(const std::string& pdf) {
  const QString html = SaidaDe(QStringLiteral("pdftotext"), {"-bbox", QString::fromStdString(pdf), "-"});
  static const QRegularExpression palavra(QStringLiteral(
      "<page |<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\">([^<]*)</word>"));
  std::vector<Palavra> r;
  int pagina = 0;
  const double mm = 25.4 / 72;
  for (auto it = palavra.globalMatch(html); it.hasNext();) {
    const auto m = it.next();
    if (m.captured(0).startsWith(QLatin1String("<page"))) {
      ++pagina;
      continue;
    }
    QString t = m.captured(5);
    t.replace(QLatin1String("&amp;"), QLatin1String("&")).replace(QLatin1String("&lt;"), QLatin1String("<"))
        .replace(QLatin1String("&gt;"), QLatin1String(">")).replace(QLatin1String("&quot;"), QLatin1String("\""))
        .replace(QChar(0xFB01), QLatin1String("fi")).replace(QChar(0xFB02), QLatin1String("fl"));
    r.push_back({pagina, t,
                 QRectF(QPointF(m.captured(1).toDouble() * mm, m.captured(2).toDouble() * mm),
                        QPointF(m.captured(3).toDouble() * mm, m.captured(4).toDouble() * mm))});
  }
  return r;
}

const Palavra* Achar(const std::vector<Palavra>& palavras, const QString& texto, int pagina = 1) {
  for (const Palavra& p : palavras)
    if (p.pagina == pagina && p.texto == texto) return &p;
  return nullptr;
}

// A word of a section label: in the 6-wide column right of the stub's space (stub at the left).
const Palavra* Rotulo(const std::vector<Palavra>& palavras, const QString& texto) {
  for (const Palavra& p : palavras)
    if (p.pagina == 1 && p.texto == texto && p.caixa.left() >= kL + 22 - 0.3 && p.caixa.right() <= kL + 28 + 0.3) return &p;
  return nullptr;
}

int Contar(const std::vector<Palavra>& palavras, const QString& texto) {
  return int(std::count_if(palavras.begin(), palavras.end(), [&](const Palavra& p) { return p.texto == texto; }));
}

class DANFEPaisagem : public ImpressaoDeTeste<TNfxNFeDANFERaveCB> {
 protected:
  DANFEPaisagem() : ImpressaoDeTeste("danfe_paisagem") {}

  void SetUp() override {
    ImpressaoDeTeste::SetUp();
    danfe.TipoDANFE = tiPaisagem;
    danfe.Sistema = "Norvane";
  }

  // The example sale of model 55, authorised.
  TNFe& Nota() { return NotaAutorizada(*nfe, 123, kChave); }

  // DANFE_PASTA keeps a copy of each file, named after the test, to look at.
  std::string Pdf() {
    danfe.ImprimirPDF();
    const fs::path pdf = pasta / (kChave + "-nfe.pdf");
    if (const char* copia = getenv("DANFE_PASTA"))
      fs::copy_file(pdf, fs::path(copia) / (std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
                                            "-" + std::to_string(++copias) + ".pdf"),
                    fs::copy_options::overwrite_existing);
    return pdf.string();
  }

  // The first page of the PDF as an image of `dpi` dots per inch.
  QImage Imagem(const std::string& pdf, int dpi) { return ImagemDaPagina(pdf, pasta, "imagem", dpi); }

  int copias = 0;
};

TEST_F(DANFEPaisagem, TheGoldenNotesOfTheWriterPrintAsLandscapeDanfes) {
  struct Caso {
    const char* arquivo;
    TdfeTipoImpressao tipo;
    std::vector<const char*> esperados;
  };
  const std::vector<const char*> comuns = {
      "Bar e Lanches Campinas Ltda", "11.222.333/0001-81", "Avenida Norte-Sul 1500", "Campinas", "CAM-001",
      "Camiseta algodao M", "REF-350", "Refrigerante lata 350 ml", "Produto sujeito a substituicao tributaria", "99,80",
      "27,00", "126,80", "17,96", "Transportes Rapido Paulista Ltda", "000123-1", "63,40", "N.º 000.000.123",
      "SÉRIE 1 - FOLHA 1/1", "Venda de mercadoria", "Pedido 456 & entrega agendada para 12/03", "40.718.263/0001-55",
      "Desenvolvido por Norvane"};
  const std::vector<Caso> casos = {
      {"nfeproc55_v310.xml", tiPaisagem, {"135150000123456 10/03/2015 14:06:12", "PROTOCOLO DE AUTORIZAÇÃO DE USO"}},
      {"nfeproc55_v310.xml", tiSemGeracao, {"135150000123456 10/03/2015 14:06:12"}},
      {"nfe55_v310.xml", tiPaisagem, {"SEM VALIDADE FISCAL", "16:30:00"}},
      {"nfe55_v200.xml", tiSemGeracao, {"SEM VALIDADE FISCAL", "16:30:00"}},
  };
  for (const Caso& caso : casos) {
    SCOPED_TRACE(std::string(caso.arquivo) + (caso.tipo == tiPaisagem ? " tiPaisagem" : " tiSemGeracao"));
    nfe->NotasFiscais().Clear();
    nfe->NotasFiscais().CarregarArquivo(nfe::test::ArquivoDouradoDoModelo(caso.arquivo));
    ASSERT_EQ(1, nfe->NotasFiscais().Count());
    danfe.TipoDANFE = caso.tipo;
    const std::string pdf = Pdf();
    ASSERT_TRUE(fs::exists(pdf));
    const InfoDoPdf info = LerInfoDoPdf(pdf);
    ASSERT_EQ(1, info.paginas);
    EXPECT_TRUE(info.tamanhos.value(0).startsWith(QLatin1String("842 x 595 pts"))) << info.tamanhos.join(' ').toStdString();
    const QString t = TextoDoPdf(pdf);
    EXPECT_TRUE(t.contains(kChaveImpressa));
    // The emitter's name takes one or two lines of its block, by the width of the face.
    EXPECT_TRUE(t.contains(QStringLiteral("Norvane Comercio de Roupas e"))) << t.toStdString();
    auto esperados = comuns;
    esperados.insert(esperados.end(), caso.esperados.begin(), caso.esperados.end());
    for (const char* e : esperados) EXPECT_TRUE(t.contains(QString::fromUtf8(e))) << e;
  }
}

TEST_F(DANFEPaisagem, ALongNoteShowsSheetKOfNOnEveryPageAndEachItemOnce) {
  TNFe& n = Nota();
  for (int i = 3; i <= 130; ++i) {
    TDetCollectionItem& it =
        ItemSimples(n, "Produto de teste numero " + std::to_string(i) +
                    (i % 7 == 0 ? " com uma descricao longa que passa da largura da coluna da descricao do produto na pagina"
                                : ""));
    if (i % 9 == 0) it.infAdProd = "lote " + std::to_string(i) + ";validade " + std::to_string(i) + ";origem " + std::to_string(i);
  }
  const std::string pdf = Pdf();
  const int paginas = LerInfoDoPdf(pdf).paginas;
  ASSERT_GE(paginas, 3);
  const std::vector<Palavra> palavras = PalavrasDoPdf(pdf);
  for (int k = 1; k <= paginas; ++k) {
    const QString t = TextoDoPdf(pdf, k);
    EXPECT_TRUE(t.contains(QStringLiteral("SÉRIE 1 - FOLHA %1/%2").arg(k).arg(paginas))) << k;
    EXPECT_TRUE(t.contains(kChaveImpressa)) << k;
  }
  // Each item, with every line of its description and additional text, once and on one page.
  const QString todo = TextoDoPdf(pdf);
  for (int i = 3; i <= 130; ++i) {
    EXPECT_EQ(1, todo.count(QRegularExpression(QStringLiteral("\\bProduto de teste numero %1\\b").arg(i)))) << i;
    const Palavra* codigo = nullptr;
    for (const Palavra& p : palavras)
      if (p.texto == QStringLiteral("ITEM-%1").arg(i)) codigo = &p;
    ASSERT_NE(nullptr, codigo) << i;
    if (i % 9 == 0) {
      for (const QString& linha : {QStringLiteral("lote %1"), QStringLiteral("validade %1"), QStringLiteral("origem %1")}) {
        EXPECT_EQ(1, todo.count(QRegularExpression("\\b" + linha.arg(i) + "\\b"))) << i;
        EXPECT_TRUE(TextoDoPdf(pdf, codigo->pagina).contains(linha.arg(i))) << i;
      }
    }
  }
  // The wrapped ends of the long descriptions are printed too, none cut at a page's foot.
  EXPECT_EQ(130 / 7, Contar(palavras, QStringLiteral("pagina")));
  // The recipient and the totals belong to the first page only.
  EXPECT_EQ(1, Contar(palavras, QStringLiteral("DESTINATÁRIO")));
  EXPECT_EQ(1, Contar(palavras, QStringLiteral("CALCULO")));
}

TEST_F(DANFEPaisagem, TheAccessKeyBarCodeDecodesToTheKey) {
  Nota();
  const QStringList lidos = CodigosDaPagina(Pdf(), pasta);
  EXPECT_TRUE(lidos.contains(QString::fromStdString(kChave))) << lidos.join(' ').toStdString();
}

TEST_F(DANFEPaisagem, ASvcNoteShowsItsContingencyDataInLandscapeAndItsProtocolInPortrait) {
  TNFe& n = Nota();
  n.Ide.tpEmis = teSVCAN;
  const QString dados = QString::fromStdString(DFeUtil::SoAlgarismos(NotaUtil::DadosContingencia(n)));
  std::string pdf = Pdf();
  const QStringList lidos = CodigosDaPagina(pdf, pasta);
  EXPECT_TRUE(lidos.contains(QString::fromStdString(kChave))) << lidos.join(' ').toStdString();
  EXPECT_TRUE(lidos.contains(dados)) << dados.toStdString() << " / " << lidos.join(' ').toStdString();
  QString t = TextoDoPdf(pdf);
  EXPECT_TRUE(t.contains(QStringLiteral("DADOS DA NFE")));
  EXPECT_FALSE(t.contains(QStringLiteral("PROTOCOLO DE AUTORIZAÇÃO DE USO")));

  danfe.TipoDANFE = tiRetrato;
  pdf = Pdf();
  t = TextoDoPdf(pdf);
  EXPECT_FALSE(t.contains(QStringLiteral("DADOS DA NFE")));
  EXPECT_TRUE(t.contains(QStringLiteral("PROTOCOLO DE AUTORIZAÇÃO DE USO")));
  EXPECT_FALSE(CodigosDaPagina(pdf, pasta).contains(dados));
}

TEST_F(DANFEPaisagem, ACancelledNoteCarriesItsRedMark) {
  // Red on the page, along the mark's diagonal from the bottom-left of the content, only for the
  // cancelled note (the authorised one prints nothing in red).
  auto vermelhos = [&](const std::string& pdf) {
    const QImage img = Imagem(pdf, 50);
    const double px = 50 / 25.4;
    int r = 0;
    for (int y = int((kB - 60) * px); y < int(kB * px); ++y)
      for (int x = int((kL + 22) * px); x < int((kL + 22 + 100) * px); ++x) {
        const QColor c = img.pixelColor(x, y);
        if (c.red() > 180 && c.green() < 90 && c.blue() < 90) ++r;
      }
    return r;
  };
  Nota();
  EXPECT_EQ(0, vermelhos(Pdf()));
  nfe->NotasFiscais().Items(0).NFe().procNFe.cStat = 101;
  const std::string pdf = Pdf();
  EXPECT_GT(vermelhos(pdf), 50);
  EXPECT_TRUE(TextoDoPdf(pdf).contains(QStringLiteral("PROTOCOLO DE HOMOLOGAÇÃO DO CANCELAMENTO")));
  EXPECT_TRUE(danfe.GerarDocumento().pageTexts(0).contains(QStringLiteral("NFe Cancelada")));
}

TEST_F(DANFEPaisagem, TheStubBandStandsAtTheChosenSideAndTheContentKeepsClearOfIt) {
  struct Caso {
    int local;
    double banda;     // left edge of the band
    double conteudo;  // left edge and right limit of the content
    double direita;
  };
  for (const Caso& caso : {Caso{0, kL, kL + 22, kR}, Caso{1, kR - 16, kL, kR - 22}}) {
    SCOPED_TRACE(caso.local);
    nfe->NotasFiscais().Clear();
    Nota();
    danfe.LocalImpCanhoto = caso.local;
    const std::vector<Palavra> palavras = PalavrasDoPdf(Pdf());
    for (const char* texto : {"NOTA", "FISCAL", "Recebemos", "Recebedor", "Recebimento", "Série:"}) {
      const Palavra* p = Achar(palavras, QString::fromUtf8(texto));
      ASSERT_NE(nullptr, p) << texto;
      EXPECT_GE(p->caixa.left(), caso.banda - 0.5) << texto;
      EXPECT_LE(p->caixa.right(), caso.banda + 16.5) << texto;
    }
    // The receipt statement reads upwards from the foot of the band.
    const Palavra* recebemos = Achar(palavras, QStringLiteral("Recebemos"));
    EXPECT_GT(recebemos->caixa.height(), recebemos->caixa.width());
    EXPECT_NEAR(kB - 2, recebemos->caixa.bottom(), 1);
    // Nothing else in the band, its gap or past the content's limits.
    for (const Palavra& p : palavras) {
      const bool naBanda = p.caixa.left() >= caso.banda - 0.5 && p.caixa.right() <= caso.banda + 16.5;
      if (naBanda) continue;
      EXPECT_GE(p.caixa.left(), caso.conteudo - 0.3) << p.texto.toStdString();
      EXPECT_LE(p.caixa.right(), caso.direita + 0.3) << p.texto.toStdString();
    }
    // The right-aligned values and the footer end at the content's right limit.
    const Palavra* rodape = Achar(palavras, QStringLiteral("Norvane"));
    for (const Palavra& p : palavras)
      if (p.texto == QLatin1String("Norvane") && p.caixa.bottom() > rodape->caixa.bottom() && p.caixa.width() > p.caixa.height())
        rodape = &p;
    EXPECT_NEAR(caso.direita, rodape->caixa.right(), 0.5);
    const Palavra* data = Achar(palavras, QStringLiteral("DATA"));
    for (const Palavra& p : palavras)
      if (p.texto == QLatin1String("DATA") && p.caixa.bottom() > data->caixa.bottom()) data = &p;
    EXPECT_NEAR(caso.conteudo, data->caixa.left(), 0.5);
  }
}

TEST_F(DANFEPaisagem, SectionsAreTitledInRotatedLabelBoxesAtTheirLeft) {
  TNFe& n = Nota();
  n.Entrega.CNPJCPF = "12345678909";
  n.Entrega.xLgr = "Rua das Flores";
  n.Entrega.xMun = "Valinhos";
  n.Total.ISSQNtot.vServ = exemplo::D("50");
  const std::vector<Palavra> palavras = PalavrasDoPdf(Pdf());
  for (const char* texto : {"DESTINATÁRIO", "REMETENTE", "ENTRE", "GA", "FATURA", "DUPLICATAS", "CALCULO", "IMPOSTO",
                            "TRANSPORTADOR", "VOLUMES", "TRANSP.", "DADOS", "PRODUTOS", "SERVIÇOS", "ADICIONAIS", "CALC.",
                            "ISSQN"}) {
    const Palavra* p = Rotulo(palavras, QString::fromUtf8(texto));
    ASSERT_NE(nullptr, p) << texto;
    if (p->texto.size() > 2) {
      EXPECT_GT(p->caixa.height(), p->caixa.width()) << texto;
    }
  }
  EXPECT_EQ(nullptr, Rotulo(palavras, QStringLiteral("RETI")));
  // The recipient's label: its first line left of the second, both in the middle of the section.
  const Palavra* d = Rotulo(palavras, QStringLiteral("DESTINATÁRIO"));
  const Palavra* r = Rotulo(palavras, QStringLiteral("REMETENTE"));
  EXPECT_LT(d->caixa.center().x(), r->caixa.center().x());
  EXPECT_NEAR(d->caixa.center().y(), r->caixa.center().y(), 1.5);
}

TEST_F(DANFEPaisagem, TheBillSectionIsLabelledByItsHeight) {
  struct Caso {
    const char* nome;
    std::function<void(TNFe&)> preparar;
    std::vector<const char*> rotulos, semRotulos;  // words of the label column
    std::vector<const char*> textos, semTextos;    // texts of the page
  };
  const std::vector<Caso> casos = {
      {"fatura sem duplicatas", [](TNFe& n) { n.Cobr.Dup.Clear(); }, {"FATU", "RAS"}, {"FATURA", "DUPLICATAS", "FATURAS"},
       {"NÚMERO DA FATURA", "000123"}, {"000123-1", "VENCIMENTO"}},
      {"fatura e duplicatas", [](TNFe&) {}, {"FATURA", "DUPLICATAS"}, {"FATU", "RAS", "FATURAS"},
       {"NÚMERO DA FATURA", "000123-2", "VENCIMENTO"}, {}},
      {"à vista", [](TNFe& n) { n.Cobr = TCobr(); n.Ide.indPag = ipVista; }, {"FATU", "RAS"}, {"FATURA", "FATURAS"},
       {"PAGAMENTO À VISTA"}, {"NÚMERO DA FATURA"}},
      {"outras", [](TNFe& n) { n.Cobr = TCobr(); n.Ide.indPag = ipOutras; }, {}, {"FATU", "RAS", "FATURA", "FATURAS"}, {},
       {"PAGAMENTO", "NÚMERO DA FATURA"}},
  };
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.nome);
    nfe->NotasFiscais().Clear();
    caso.preparar(Nota());
    const std::string pdf = Pdf();
    const std::vector<Palavra> palavras = PalavrasDoPdf(pdf);
    for (const char* t : caso.rotulos) EXPECT_NE(nullptr, Rotulo(palavras, QString::fromUtf8(t))) << t;
    for (const char* t : caso.semRotulos) EXPECT_EQ(nullptr, Rotulo(palavras, QString::fromUtf8(t))) << t;
    const QString texto = TextoDoPdf(pdf);
    for (const char* t : caso.textos) EXPECT_TRUE(texto.contains(QString::fromUtf8(t))) << t;
    for (const char* t : caso.semTextos) EXPECT_FALSE(texto.contains(QString::fromUtf8(t))) << t;
  }
}

TEST_F(DANFEPaisagem, TheCarrierShowsOneVolumeRowPerVolumeAndAnEmptyOneWithout) {
  for (int volumes : {0, 1, 3}) {
    SCOPED_TRACE(volumes);
    nfe->NotasFiscais().Clear();
    TNFe& n = Nota();
    n.Transp.Vol.Clear();
    for (int i = 0; i < volumes; ++i) {
      auto& v = n.Transp.Vol.Add();
      v.qVol = 10 + i;
      v.esp = "CAIXA";
      v.pesoB = exemplo::D("1.5");
    }
    const std::vector<Palavra> palavras = PalavrasDoPdf(Pdf());
    EXPECT_EQ(std::max(1, volumes), Contar(palavras, QStringLiteral("QUANTIDADE")));
    EXPECT_EQ(std::max(1, volumes), Contar(palavras, QStringLiteral("BRUTO")));
    EXPECT_EQ(volumes, Contar(palavras, QStringLiteral("CAIXA")));
    EXPECT_EQ(volumes, Contar(palavras, QStringLiteral("1,500")));
  }
}

TEST_F(DANFEPaisagem, TheAdditionalInformationGrowsToFitButNeverPast78) {
  // The box's height: from the top of its caption to the footer's top.
  auto altura = [](const std::vector<Palavra>& palavras) {
    const Palavra* legenda = Achar(palavras, QStringLiteral("INFORMAÇÕES"));
    const Palavra* rodape = Achar(palavras, QStringLiteral("IMPRESSÃO:"));
    return rodape->caixa.top() - legenda->caixa.top();
  };
  struct Caso {
    int linhas;
    bool crescer;
    double minimo, maximo;
  };
  for (const Caso& caso : {Caso{3, true, 28, 30.5}, Caso{60, false, 28, 30.5}, Caso{60, true, 55, 78.5}}) {
    SCOPED_TRACE(std::to_string(caso.linhas) + (caso.crescer ? " crescendo" : ""));
    nfe->NotasFiscais().Clear();
    TNFe& n = Nota();
    std::string texto;
    for (int i = 1; i <= caso.linhas; ++i) texto += "Observacao numero " + std::to_string(i) + ";";
    n.InfAdic.infCpl = texto;
    danfe.ExpandirDadosAdicionaisAuto = caso.crescer;
    const std::string pdf = Pdf();
    const std::vector<Palavra> palavras = PalavrasDoPdf(pdf);
    const double h = altura(palavras);
    EXPECT_GE(h, caso.minimo);
    EXPECT_LE(h, caso.maximo);
    // What does not fit goes on to the next pages, each line once.
    const QString todo = TextoDoPdf(pdf);
    for (int i = 1; i <= caso.linhas; ++i)
      EXPECT_EQ(1, todo.count(QRegularExpression(QStringLiteral("\\bObservacao numero %1\\b").arg(i)))) << i;
  }
}

TEST_F(DANFEPaisagem, AnItemCountsItsExplicitLinesWhenItMustFit) {
  TNFe& n = Nota();
  TDANFeRave d(danfe, {&n}, QImage());
  struct Caso {
    const char* nome;
    std::function<void(TDetCollectionItem&)> preparar;
    bool detalhe;
    int linhas;
  };
  const std::vector<Caso> casos = {
      {"descrição simples", [](auto&) {}, true, 0},
      {"descrição longa", [](auto& it) { it.Prod.xProd = std::string(300, 'x'); }, true, 0},
      {"dois ';'", [](auto& it) { it.infAdProd = "a;b;c"; }, true, 3},
      {"sem ';'", [](auto& it) { it.infAdProd = "obs"; }, true, 1},
      {"em branco", [](auto& it) { it.infAdProd = "   "; }, true, 0},
      {"veículo", [](auto& it) { it.Prod.veicProd.chassi = "9BWZZZ377VT004251"; }, true, 6},
      {"veículo sem detalhe", [](auto& it) { it.Prod.veicProd.chassi = "9BWZZZ377VT004251"; }, false, 0},
      {"dois lotes", [](auto& it) { it.Prod.med.Add(); it.Prod.med.Add(); }, true, 2},
      {"veículo e observação", [](auto& it) { it.Prod.veicProd.chassi = "X"; it.infAdProd = "a;b"; }, true, 8},
  };
  for (const Caso& caso : casos) {
    TDetCollectionItem it;
    it.Prod.xProd = "Camiseta";
    caso.preparar(it);
    danfe.ImprimirDetalhamentoEspecifico = caso.detalhe;
    EXPECT_EQ(caso.linhas, LinhasContadasDoItem(d, it)) << caso.nome;
  }
}

TEST_F(DANFEPaisagem, ItemsWithManyLinesMoveWholeToTheNextPage) {
  // Vehicles, batches and multi-line remarks among plain items: whatever the page break, each item
  // keeps all its lines on the page of its code.
  TNFe& n = Nota();
  danfe.ImprimirDetalhamentoEspecifico = true;
  for (int i = 3; i <= 60; ++i) {
    TDetCollectionItem& it = ItemSimples(n, "Mercadoria " + std::to_string(i));
    if (i % 4 == 0) it.infAdProd = "obs " + std::to_string(i) + ";resto " + std::to_string(i);
    if (i % 5 == 0) {
      it.Prod.veicProd.chassi = "CHASSI" + std::to_string(i);
      it.Prod.veicProd.nMotor = "MOTOR" + std::to_string(i);
    }
    if (i % 6 == 0) {
      TmedCollectionItem& m = it.Prod.med.Add();
      m.nLote = "LT" + std::to_string(i);
      m.dFab = DataHora(2015, 1, 2);
      m.dVal = DataHora(2016, 1, 2);
    }
  }
  const std::string pdf = Pdf();
  ASSERT_GE(LerInfoDoPdf(pdf).paginas, 2);
  const std::vector<Palavra> palavras = PalavrasDoPdf(pdf);
  auto pagina = [&](const QString& t) {
    std::vector<int> r;
    for (const Palavra& p : palavras)
      if (p.texto == t) r.push_back(p.pagina);
    return r;
  };
  for (int i = 3; i <= 60; ++i) {
    const std::vector<int> codigo = pagina(QStringLiteral("ITEM-%1").arg(i));
    ASSERT_EQ(1u, codigo.size()) << i;
    std::vector<QString> linhas;
    if (i % 4 == 0) linhas.push_back(QStringLiteral("resto"));
    if (i % 5 == 0) linhas.push_back(QStringLiteral("MOTOR%1").arg(i));
    if (i % 6 == 0) linhas.push_back(QStringLiteral("LT%1").arg(i));
    for (const QString& l : linhas) {
      const std::vector<int> onde = l == QLatin1String("resto") ? std::vector<int>{} : pagina(l);
      if (l != QLatin1String("resto")) {
        ASSERT_EQ(1u, onde.size()) << l.toStdString();
        EXPECT_EQ(codigo.front(), onde.front()) << l.toStdString();
      } else {
        EXPECT_TRUE(TextoDoPdf(pdf, codigo.front()).contains(QStringLiteral("resto %1").arg(i))) << i;
      }
    }
  }
  // Medicine batches in landscape: no batch quantity.
  const QString todo = TextoDoPdf(pdf);
  EXPECT_TRUE(todo.contains(QStringLiteral("- LOTE: LT6")));
  EXPECT_FALSE(todo.contains(QStringLiteral("QTDADE")));
}

}  // namespace
