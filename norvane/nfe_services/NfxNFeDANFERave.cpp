// The component first: its event records have a member whose name Qt takes as a keyword.
#include "norvane/nfe_services/NfxNFe.h"
#include "norvane/nfe_services/NfxNFeDANFERave.h"

#include <QFileInfo>
#include <QScopeGuard>
#include <exception>
#include <functional>
#include <initializer_list>
#include <optional>
#include <vector>

#include "norvane/nfe_model/DataHoraNFe.h"
#include "norvane/nfe_services/ENfxNFeException.h"
#include "norvane/nfe_services/NfxDANFeCBRaveComum.h"
#include "platform/print/LayoutOutput.h"
#include "platform/print/ReportProject.h"

namespace nfe {

namespace {

using plat::ReportComponent;

// A RavFile ending in ".rav" (in any case) names the project file; any other is the project's text.
bool ProjetoEmArquivo(const std::string& ravFile) { return Q(ravFile).endsWith(QLatin1String(".rav"), Qt::CaseInsensitive); }

// The paper's orientation by the DANFE's kind: portrait or landscape; any other kind leaves the
// project's own (its first report).
std::optional<plat::Orientation> OrientacaoDoDANFE(TdfeTipoImpressao tipo) {
  if (tipo == tiRetrato) return plat::Orientation::Portrait;
  if (tipo == tiPaisagem) return plat::Orientation::Landscape;
  return std::nullopt;
}

// Moving a component's left edge to 30 units puts it off the page.
void Ocultar(ReportComponent& c) { c.setLeft(30); }

// Numbers from `de` to `ate`, for the lists of numbered components.
std::vector<int> De(int de, int ate) {
  std::vector<int> r;
  // Both ends are included: De(1, 3) gives 1, 2, 3, and an end below the start gives an empty
  // list.
  for (int i = de; i <= ate; ++i) r.push_back(i);
  return r;
}
std::vector<int> Juntar(std::initializer_list<std::vector<int>> partes) {
  // The parts are joined in the order given and repeats are kept. Juntar({De(1, 7), De(9, 21)}) is
  // the way the adjustments below say "1 to 21 without 8".
  std::vector<int> r;
  for (const auto& p : partes) r.insert(r.end(), p.begin(), p.end());
  return r;
}

// The named components of a project's pages; a component the project lacks is skipped.
class Componentes {
 public:
  explicit Componentes(plat::ReportProject& p) : p_(p) {}
  ReportComponent* operator()(const char* pagina, const QString& nome) const {
    return p_.findComponent(QString::fromLatin1(pagina), nome);
  }
  void Com(const char* pagina, const QString& nome, const std::function<void(ReportComponent&)>& f) const {
    if (ReportComponent* c = (*this)(pagina, nome)) f(*c);
  }
  // Every component `prefixo` + number of the list.
  void Numerados(const char* pagina, const char* prefixo, const std::vector<int>& numeros,
                 const std::function<void(ReportComponent&)>& f) const {
    // The name is looked up whole: prefix "DataText" with number 9 asks the page for "DataText9".
    for (int n : numeros) Com(pagina, QString::fromLatin1(prefixo) + QString::number(n), f);
  }
  void Ocultos(const char* pagina, const char* prefixo, const std::vector<int>& numeros) const {
    Numerados(pagina, prefixo, numeros, Ocultar);
  }

 private:
  plat::ReportProject& p_;
};

}  // namespace

TNfxNFeDANFERave::TNfxNFeDANFERave() : dmDanfe_(std::make_unique<TdmNfxNFeRave>(*this)) {}

// Defined here, where TdmNfxNFeRave is a complete type, because the unique_ptr has to be able to
// delete it.
TNfxNFeDANFERave::~TNfxNFeDANFERave() = default;

std::string TNfxNFeDANFERave::NomeArquivoPDF(const TNFe& NFe) {
  // An ID of "NFe123" becomes "123-nfe.pdf" inside the PDF folder. Each "NFe" in the ID is
  // removed, not just a leading one, and notes with an empty ID all get the name "-nfe.pdf".
  QString id = Q(NFe.infNFe.ID);
  id.remove(QStringLiteral("NFe"), Qt::CaseInsensitive);
  return PathPDF() + id.toStdString() + "-nfe.pdf";  // PathPDF ends in "/" unless empty
}

// ---- the project ---------------------------------------------------------------------------------

void TNfxNFeDANFERave::ValidarProjeto() {
  // Both print operations call this before they touch the job settings, so a missing report
  // refuses the job with those settings as they were.
  if (RavFile.empty()) throw ENfxNFeException(" Arquivo de Relatório nao informado.");
  if (!ProjetoEmArquivo(RavFile)) return;
  if (!QFileInfo(Q(RavFile)).isFile()) throw ENfxNFeException("Arquivo " + RavFile + " Nao encontrado");
  dmDanfe_->RvProject.close();
}

void TNfxNFeDANFERave::AbrirProjeto() {
  // Runs once per note, after DefinirNFe, because the wISSQN value is asked of the data module
  // here. The orientation has to be set before AjustarMargens, which takes the page height from
  // the variant chosen.
  plat::ReportProject& projeto = dmDanfe_->RvProject;
  if (ProjetoEmArquivo(RavFile)) {
    // Each run changes the components of its project: it gets a copy of the file as read, and the
    // file is read again (and refused when it is gone) whenever it is not the one read last.
    const QFileInfo info(Q(RavFile));
    // Path, size and modification time together identify the file read last, so a .rav edited in
    // place is picked up by the next run without restarting the program.
    if (!lido_.isOpen() || !info.isFile() || info.absoluteFilePath() != arquivoLido_ || info.size() != tamanhoLido_ ||
        info.lastModified() != modificadoLido_) {
      lido_.close();
      lido_.loadFile(Q(RavFile));
      // Recorded only once loadFile has returned, so a load that throws is not remembered as the
      // file read last.
      arquivoLido_ = info.absoluteFilePath();
      tamanhoLido_ = info.size();
      modificadoLido_ = info.lastModified();
    }
    // The copy matters because some adjustments are relative. Moving a heading down by 0.02 on a
    // shared project would leave it 0.1 too low at the fifth note.
    projeto.loadCopyOf(lido_);
  } else
    projeto.loadText(Q(RavFile), QStringLiteral("DANFE"));
  for (TNfxConexaoDANFE* c : dmDanfe_->Conexoes()) projeto.setConnection(c);
  // The variant of the report (and of its global pages) that runs and that the adjustments reach.
  projeto.setOrientation(OrientacaoDoDANFE(TipoDANFE));
  // The note's service flag, for every run (the notes of a batch run have no OnBeforePrint).
  projeto.setParameter(QStringLiteral("wISSQN"), dmDanfe_->ValorWISSQN());
  // The footer's printing date and time.
  projeto.setParameter(QStringLiteral("DataHoraImpressao"), DataHoraTexto(Agora()));
}

void TNfxNFeDANFERave::PreencherRelatorio() {
  // Set up before the project is opened, so the project is closed and the protocol text cleared
  // even when opening fails. In a batch the clearing happens after the first note, so a text given
  // by the caller reaches that note only.
  const auto fim = qScopeGuard([this] {
    dmDanfe_->RvProject.close();
    ProtocoloNFe.clear();  // a protocol text given by a caller serves one run only
  });
  AbrirProjeto();
  // A failed adjustment does not stop the run: the note is laid out with the adjustments made so
  // far, and the error is raised afterwards. A single note has then already been delivered; in a
  // batch the error ends the loop before Entregar, so nothing comes out.
  std::exception_ptr erro;
  try {
    AjustarComponentes();
  } catch (...) {
    erro = std::current_exception();
  }
  dmDanfe_->TributosPercentual = TributosPercentual;
  dmDanfe_->MarcaDaguaMSG = MarcaDaguaMSG;
  ExecutarRelatorio();
  if (erro) std::rethrow_exception(erro);
}

void TNfxNFeDANFERave::ExecutarRelatorio() {
  TRvSystem& sistema = dmDanfe_->RvSystem1;
  // Empty during a batch, where Imprimir clears it; a single note and each PDF have it set.
  if (sistema.OnBeforePrint) sistema.OnBeforePrint();
  plat::ReportProject& projeto = dmDanfe_->RvProject;
  // The job's paper is that of the report variant that runs (A4 standing or lying down).
  if (documento_.pageCount() == 0) documento_ = plat::LayoutDocument(projeto.pageSetup(QStringLiteral("DANFE1")));
  // The pages are added to those already in documento_, which is how a batch gathers its notes
  // into one job. The paper is chosen only while the document is empty, so the first note decides
  // it.
  projeto.runInto(documento_, QStringLiteral("DANFE1"));
  // In a batch Imprimir delivers once, after the last note.
  if (!emLote_) Entregar();
}

void TNfxNFeDANFERave::Entregar() {
  const TRvSystem& sistema = dmDanfe_->RvSystem1;
  // A job without pages ends quietly: no file, no preview and nothing sent to the printer.
  if (documento_.pageCount() == 0) return;
  documento_.setTitle(sistema.TituloImpressora);
  switch (sistema.Destino) {
    case rdFile: plat::LayoutOutput::writePdf(documento_, sistema.ArquivoSaida); break;
    case rdPreview: plat::LayoutOutput::preview(documento_, nullptr, sistema.TituloPreview); break;
    case rdPrinter: {
      plat::LayoutPrintOptions opcoes;
      opcoes.printer = sistema.Impressora;
      // Copies apply to paper only; a PDF or a preview gets the pages once.
      opcoes.copies = sistema.Copias;
      plat::LayoutOutput::print(documento_, opcoes);
      break;
    }
  }
}

// ---- adjustments ---------------------------------------------------------------------------------

void TNfxNFeDANFERave::AjustarComponentes() {
  plat::ReportProject& projeto = dmDanfe_->RvProject;
  const Componentes c(projeto);
  const TNFe* nota = dmDanfe_->NFe();
  // Without a current note an empty one stands in, so the tests below see default values instead
  // of a null pointer.
  TNFe vazia;
  const TNFe& n = nota ? *nota : vazia;
  auto fonte = [](double pontos) { return [pontos](ReportComponent& x) { x.setFontHeight(pontos); }; };

  // Issuers under Simples Nacional classify items by CSOSN, so the column heading says so, in a
  // small font and slightly lower.
  if (n.Emit.CRT == crtSimplesNacional)
    c.Com("GlobalDadosProdutos", QStringLiteral("Text1"), [](ReportComponent& x) {
      x.setFontHeight(5);
      x.setTop(x.top() + 0.02);
      x.setText(QStringLiteral("CSOSN"));
    });
  // At 12 here, and at 8 in the next line, nothing is set and the design keeps its own font
  // height.
  if (TamanhoFonte_RazaoSocial != 12) c.Com("GlobalDANFE", QStringLiteral("DataText4"), fonte(TamanhoFonte_RazaoSocial));
  if (TamanhoFonte_ANTT != 8) c.Com("GlobalTransportador", QStringLiteral("DataText16"), fonte(TamanhoFonte_ANTT));

  // At 8 the whole block is passed over, and the design keeps its own sizes, the colour of
  // DataText8 and the tax column as drawn.
  if (TamanhoFonte_DemaisCampos != 8) {
    const auto f = fonte(TamanhoFonte_DemaisCampos);
    c.Numerados("GlobalDANFE", "DataText", {9, 10, 11, 12, 17}, f);
    c.Numerados("GlobalDestinatario", "DataText", Juntar({De(1, 7), De(9, 21)}), f);
    c.Numerados("GlobalFatura", "DataText", {1, 5, 7, 11}, f);
    c.Numerados("GlobalCalculoImposto", "DataText", Juntar({De(1, 6), {8, 9}, De(14, 16)}), f);
    c.Numerados("GlobalTransportador", "DataText", Juntar({De(1, 12), {14, 17}}), f);
    c.Numerados("GlobalCalculoISSQN", "DataText", {8, 14, 15, 16}, f);

    c.Com("GlobalDestinatario", QStringLiteral("DataText8"), [&n](ReportComponent& x) {
      // Only the part of the field name after the last dot is compared, so "Vista.Mensagem0"
      // matches. Red also needs protocol status 101 in the production environment; anything else
      // is light grey.
      const bool vermelha = x.dataField().section(QLatin1Char('.'), -1).compare(QLatin1String("Mensagem0"),
                                                                                 Qt::CaseInsensitive) == 0 &&
                            n.procNFe.cStat == 101 && n.procNFe.tpAmb == taProducao;
      x.setFontColor(vermelha ? QColor(Qt::red) : QColor(192, 192, 192));
    });

    // A note with an approximate tax total keeps the column and gets its heading, with the source
    // in brackets when there is one. A zero total takes the column out, as far as the two lines
    // that bound it are found.
    if (!n.Total.ICMSTot.vTotTrib.isZero()) {
      c.Com("GlobalCalculoImposto", QStringLiteral("Text7"), [this](ReportComponent& x) {
        x.setText(QStringLiteral("V.APROX.TRIBUTOS") +
                  (EmBranco(TributosFonte) ? QString() : " (Fonte:" + Q(TributosFonte) + ")"));
      });
    } else {
      c.Com("GlobalCalculoImposto", QStringLiteral("Text7"), [this](ReportComponent& x) {
        x.setText(QStringLiteral("V.Aprox.Tributos") + (EmBranco(TributosFonte) ? QString() : "-Fonte:" + Q(TributosFonte)));
      });
      const ReportComponent* l6 = c("GlobalCalculoImposto", QStringLiteral("VLine6"));
      const ReportComponent* l10 = c("GlobalCalculoImposto", QStringLiteral("VLine10"));
      // Without both lines the width of the column is unknown, so it stays in place under the
      // heading just set.
      if (l6 && l10) {
        // The empty column gives its room to its neighbours on the left.
        const double d = l6->left() - l10->left();
        // Take VLine10 at 4 and VLine6 at 5, so d is 1. This group moves right by 1, the next by
        // 0.5, and DataText8 and DataText14 grow by 0.5, which shares the freed room between two
        // columns. The distance must be read before VLine10 is hidden, since hiding changes its
        // left edge.
        for (const char* nome : {"Text17", "DataText15", "VLine7", "Text11", "DataText9", "VLine4"})
          c.Com("GlobalCalculoImposto", QString::fromLatin1(nome), [d](ReportComponent& x) { x.setLeft(x.left() + d); });
        for (const char* nome : {"Text10", "DataText8", "VLine3"})
          c.Com("GlobalCalculoImposto", QString::fromLatin1(nome), [d](ReportComponent& x) { x.setLeft(x.left() + d / 2); });
        for (const char* nome : {"DataText8", "DataText14"})
          c.Com("GlobalCalculoImposto", QString::fromLatin1(nome), [d](ReportComponent& x) { x.setWidth(x.width() + d / 2); });
        for (const char* nome : {"Text7", "DataText7", "VLine10"})
          c.Com("GlobalCalculoImposto", QString::fromLatin1(nome), Ocultar);
      }
    }
  }

  // The logo is enlarged and brought to the front, and the texts of the issuer's block are put off
  // the page to make room for it.
  if (ExpandirLogoMarca) {
    c.Com("GlobalDANFE", QStringLiteral("Bitmap1"), [](ReportComponent& x) {
      x.bringToFront();
      x.setTop(0.06);
      x.setWidth(3.19);
      x.setHeight(1.11);
    });
    c.Ocultos("GlobalDANFE", "DataText", {2, 4, 8, 15, 16, 18, 20});
    c.Ocultos("GlobalDANFE", "DataMemo", {1});
  }

  // Takes away the receipt stub and the frames, labels and logo of the DANFE block, leaving its
  // other data fields. Ocultar sets a fixed position, so hiding a component already hidden above
  // changes nothing.
  if (FormularioContinuo) {
    c.Ocultos("GlobalRecibo", "DataText", {1});
    c.Ocultos("GlobalRecibo", "Text", De(1, 3));
    c.Ocultos("GlobalRecibo", "Rectangle", {1});
    c.Ocultos("GlobalRecibo", "HLine", De(1, 2));
    c.Ocultos("GlobalRecibo", "VLine", De(1, 2));
    c.Ocultos("GlobalDANFE", "Rectangle", De(1, 7));
    c.Ocultos("GlobalDANFE", "Square", {1});
    c.Ocultos("GlobalDANFE", "Bitmap", {1});
    c.Ocultos("GlobalDANFE", "VLine", De(1, 4));
    c.Ocultos("GlobalDANFE", "Text", De(1, 13));
    c.Ocultos("GlobalDANFE", "DataMemo", {1});
    c.Ocultos("GlobalDANFE", "DataText", {2, 3, 4, 8, 10, 12, 14, 15, 16, 18, 20});
  }

  // The first group of emission forms keeps the contingency bar code and loses the two DANFE
  // texts; the second group does the reverse. A form in neither group keeps both.
  const TdfeTipoEmissao forma = n.Ide.tpEmis;
  if (forma == teContingencia || forma == teFSDA) {
    c.Com("GlobalDANFE", QStringLiteral("DataText_DANFE1"), Ocultar);
    c.Com("GlobalDANFE", QStringLiteral("DataText_DANFE2"), Ocultar);
  } else if (forma == teNormal || forma == teSCAN || forma == teDPEC || forma == teSVCAN || forma == teSVCRS) {
    c.Com("GlobalDANFE", QStringLiteral("BarCode_Contigencia"), Ocultar);
  }

  // A blank invoice number counts as no invoice: the captions and values go, even if amounts are
  // filled in.
  if (EmBranco(n.Cobr.Fat.nFat))
    for (const char* nome : {"Fatura_nFat", "Fatura_vOrig", "Fatura_vDesc", "Fatura_vLiq", "Fatura_nFat_C",
                             "Fatura_vOrig_C", "Fatura_vDesc_C", "Fatura_vLiq_C"})
      c.Com("GlobalFatura", QString::fromLatin1(nome), Ocultar);

  // Only the column heading is changed here, not the values under it.
  if (ImprimirTotalLiquido)
    c.Com("GlobalDadosProdutos", QStringLiteral("Text_vTotal"),
          [](ReportComponent& x) { x.setText(QStringLiteral("V.LÍQUIDO")); });

  if (plat::ReportDataView* visao = projeto.findDataView(QStringLiteral("CustomDadosProdutosCX"))) {
    const TCasasDecimais& casas = CasasDecimais();
    // A mask given by the user wins over the number of places. The parameter n is that number and
    // hides the note n of the enclosing method.
    const auto mascara = [](const std::string& propria, int n) {
      return EmBranco(propria) ? DANFERave::MascaraDeCasas(n) : Q(propria);
    };
    if (plat::ReportDataField* f = visao->field(QStringLiteral("CustomDadosProdutosCXQCom")))
      f->setDisplayFormat(mascara(casas.Mask_qCom, casas.qCom()));
    if (plat::ReportDataField* f = visao->field(QStringLiteral("CustomDadosProdutosCXVUnCom")))
      f->setDisplayFormat(mascara(casas.Mask_vUnCom, casas.vUnCom()));
  }

  // This also holds for an enlarged logo, because the enlargement changes its top and size but not
  // its left edge.
  if (EmBranco(Logo)) c.Com("GlobalDANFE", QStringLiteral("Bitmap1"), Ocultar);

  if (EspessuraBorda != 1) {
    const double largura = EspessuraBorda;
    const auto linha = [largura](ReportComponent& x) { x.setLineWidth(largura); };
    // The frames and lines of each page, by kind and number.
    const auto linhas = [&](const char* pagina, std::initializer_list<const char*> tipos, const std::vector<int>& numeros) {
      // Each kind is combined with each number, so three kinds with De(1, 2) look up six
      // components. The ranges may run past what a page contains, since names not found are
      // skipped.
      for (const char* tipo : tipos) c.Numerados(pagina, tipo, numeros, linha);
    };
    linhas("GlobalRecibo", {"Rectangle", "HLine", "VLine"}, De(1, 2));
    linhas("GlobalDANFE", {"Rectangle", "Square", "VLine"}, De(1, 7));
    linhas("GlobalDestinatario", {"Rectangle", "VLine"}, De(1, 15));
    linhas("GlobalFatura", {"Rectangle_Fatura", "Rectangle", "VLine"}, De(1, 2));
    linhas("GlobalCalculoImposto", {"Rectangle", "HLine", "VLine"}, De(1, 9));
    linhas("GlobalTransportador", {"Rectangle", "HLine", "VLine"}, Juntar({De(1, 8), De(14, 18)}));
    linhas("GlobalDadosProdutos", {"Rectangle", "HLine", "VLine"}, Juntar({De(1, 13), {29}}));
    linhas("GlobalCalculoISSQN", {"Rectangle", "HLine", "VLine"}, {3, 4, 6});
    linhas("GlobalDadosAdicionais", {"Rectangle", "HLine", "VLine"}, {4, 6});
    linhas("Page1", {"VLine", "HLine"}, De(1, 32));
    linhas("Page2", {"VLine", "HLine"}, De(1, 32));
  }

  AjustarMargens();
}

void TNfxNFeDANFERave::AjustarMargens() {
  plat::ReportProject& projeto = dmDanfe_->RvProject;
  const Componentes c(projeto);
  const double mm = projeto.mmPerUnit();
  // Margins are in centimetres and positions in project units, hence times 10 and divided by the
  // millimetres per unit. With 25.4 mm per unit, a margin of 0.8 is 8 / 25.4, about 0.31 units; an
  // upright A4 page is 297 / 25.4, about 11.69 units high, which puts the base near 11.38.
  const double topo = MargemSuperior * 10 / mm;
  const double altura = projeto.pageSetup(QStringLiteral("DANFE1")).sizeMm().height() / mm;
  const double base = altura - MargemInferior * 10 / mm;  // the lowest line the page may use

  // The footer line of the first page sits on the bottom margin; the first page's region ends above
  // it, the region of the continuation pages (which carry their footer inside) on the margin itself.
  double fimDaPagina1 = base;
  for (const char* nome : {"DataText1", "DataText2"})
    c.Com("Page1", QString::fromLatin1(nome), [&](ReportComponent& x) {
      x.setTop(base - x.height());
      // The taller of the two footer texts decides. With heights of 0.10 and 0.15 the region ends
      // 0.15 above the base; with neither text present it ends on the base itself.
      fimDaPagina1 = std::min(fimDaPagina1, x.top());
    });
  c.Com("Page1", QStringLiteral("Region1"), [&](ReportComponent& x) {
    x.setTop(topo);
    // The height is counted from the new top, so a larger top margin shortens the region instead
    // of pushing it into the footer.
    x.setHeight(fimDaPagina1 - topo);
  });
  c.Com("Page2", QStringLiteral("Region1"), [&](ReportComponent& x) {
    x.setTop(topo);
    x.setHeight(base - topo);
  });
}

// ---- jobs ----------------------------------------------------------------------------------------

void TNfxNFeDANFERave::ConfigurarImpressao() {
  // The same RvSystem1 serves paper and PDF jobs, so the destination, the renderer flag and the
  // output file that a PDF job left behind are set back here.
  TRvSystem& s = dmDanfe_->RvSystem1;
  s.SaidaNativa = true;
  dmDanfe_->RvRenderPDF1.Ativo = true;
  s.Destino = MostrarPreview ? rdPreview : rdPrinter;
  s.PermitirSetup = MostrarPreview;
  s.RenderizadorPDF = false;
  s.ArquivoSaida.clear();
  s.TituloPreview = QStringLiteral("Visualizar DANFE");
  s.TituloSetup = QStringLiteral("Configurações");
  s.TituloStatus = QStringLiteral("Status da Impressão");
  s.StatusArquivo = QStringLiteral("Gerando página %p");
  s.StatusImpressora = QStringLiteral("Imprimindo página %p");
  s.TituloImpressora = QStringLiteral("NFe - Impressão do DANFE");
  s.PaginasEmMemoria = true;
  s.MostrarStatus = MostrarStatus;
  s.ImprimirDoPreview = true;
  s.PreviewModal = true;
  s.PreviewMaximizado = true;
  s.ZoomPreview = 100;
  s.Copias = NumCopias;
  DefinirOrientacao();
  s.LinhasPorPolegada = 8;
  s.FatorUnidades = 25.4;
  s.Impressora = Q(Impressora).trimmed();
}

void TNfxNFeDANFERave::DefinirOrientacao() {
  // Any other kind leaves the orientation at the value it already had.
  if (const auto o = OrientacaoDoDANFE(TipoDANFE)) dmDanfe_->RvSystem1.Orientacao = *o;
}

void TNfxNFeDANFERave::ConfigurarPDF() {
  TRvSystem& s = dmDanfe_->RvSystem1;
  DefinirOrientacao();
  // The file name is not set here, because it differs from note to note; ImprimirPDF fills it in
  // before each run.
  s.Destino = rdFile;
  s.SaidaNativa = false;
  s.RenderizadorPDF = true;
  s.MostrarStatus = MostrarStatus;
  s.PermitirSetup = false;
  TRvRenderPDF& pdf = dmDanfe_->RvRenderPDF1;
  pdf.EmbutirFontes = false;
  pdf.QualidadeImagem = 90;
  pdf.ResolucaoMetafile = 300;
  pdf.UsarCompressao = false;
  pdf.Ativo = true;
}

void TNfxNFeDANFERave::Imprimir(const TNFe* NFe) {
  ValidarProjeto();
  ConfigurarImpressao();
  TRvSystem& s = dmDanfe_->RvSystem1;
  s.OnBeforePrint = [this] { dmDanfe_->RvSystem1BeforePrint(); };
  // Starts from an empty document, so pages left from an earlier job are not delivered again.
  documento_ = plat::LayoutDocument();
  if (NFe) {
    // The note must be set before the run, which reads it for the report parameters and the
    // adjustments.
    dmDanfe_->DefinirNFe(*NFe);
    PreencherRelatorio();
    return;
  }
  // Every note of the component in one job, each on pages of its own.
  s.OnBeforePrint = nullptr;
  s.OnPrint = [this] {
    // With no component no page is added, and Entregar then has nothing to deliver.
    if (!NfxNFe()) return;
    TNotasFiscais& notas = NfxNFe()->NotasFiscais();
    for (int i = 0; i < notas.Count(); ++i) {
      const TNFe& nota = notas.Items(i).NFe();
      dmDanfe_->DefinirNFe(nota);
      // Overwritten for each note, so the job finally carries the ID of the last one.
      dmDanfe_->RvSystem1.TituloImpressora = Q(nota.infNFe.ID);
      PreencherRelatorio();
    }
  };
  s.FatorUnidades = 1;
  // Runs on an exception too. If emLote_ stayed true, later single prints and PDFs would build
  // their pages and never deliver them.
  const auto restaurar = qScopeGuard([this] {
    emLote_ = false;
    dmDanfe_->RvSystem1.OnPrint = nullptr;
    dmDanfe_->RvSystem1.OnBeforePrint = [this] { dmDanfe_->RvSystem1BeforePrint(); };
  });
  emLote_ = true;
  s.OnPrint();
  emLote_ = false;
  // Reached only when each note has run without error.
  Entregar();
}

void TNfxNFeDANFERave::ImprimirPDF(const TNFe* NFe) {
  ValidarProjeto();
  ConfigurarPDF();
  TRvSystem& s = dmDanfe_->RvSystem1;
  s.OnBeforePrint = [this] { dmDanfe_->RvSystem1BeforePrint(); };
  // Switches the renderer off however the job ends.
  const auto desativar = qScopeGuard([this] { dmDanfe_->RvRenderPDF1.Ativo = false; });
  const auto gerar = [&](const TNFe& nota) {
    // Unlike the paper batch, each note gets a file of its own: PreencherRelatorio delivers at
    // once because emLote_ is false. The file name must therefore be set first, and the document
    // emptied so that it does not carry the pages of the note before.
    s.ArquivoSaida = Q(NomeArquivoPDF(nota));
    documento_ = plat::LayoutDocument();
    dmDanfe_->DefinirNFe(nota);
    PreencherRelatorio();
  };
  if (NFe) {
    gerar(*NFe);
  } else if (NfxNFe()) {
    TNotasFiscais& notas = NfxNFe()->NotasFiscais();
    // Files are written one by one, so an error at the third note leaves the first two on disk.
    for (int i = 0; i < notas.Count(); ++i) gerar(notas.Items(i).NFe());
  }
}

}  // namespace nfe
