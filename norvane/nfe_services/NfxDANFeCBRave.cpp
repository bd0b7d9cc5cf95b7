// The component first: its event records have a member whose name Qt takes as a keyword.
#include "norvane/nfe_services/NfxNFe.h"
#include "norvane/nfe_services/NfxDANFeCBRave.h"

#include <algorithm>
#include <cmath>

#include <QDate>
#include <QtMath>
#include <QTime>

#include "norvane/nfe_model/NfxDFeUtil.h"
#include "norvane/nfe_services/NfxDANFeCBRavePaisagem.h"
#include "norvane/nfe_services/NfxDANFeCBRaveRetrato.h"
#include "norvane/nfe_services/NfxDANFeEventoRaveRetrato.h"
#include "norvane/nfe_services/NfxDANFeInutilRaveRetrato.h"
#include "platform/print/TextMetrics.h"

namespace nfe {

// Nearly all the text the pages print passes through here: the note's UTF-8 strings become
// QString, and trimming and blank tests are done on the result.
QString Q(const std::string& texto) { return QString::fromStdString(texto); }

QString Valor(const plat::Decimal& v, const char* mascara) { return Q(DFeUtil::FormatarValor(mascara, v)); }

QString Data(TDateTime d) {
  // A date of zero counts as not filled in and prints as an empty text, so an optional field of
  // the note stays blank.
  if (d == 0) return {};
  const TDataHoraPartes p = DecodificarDataHora(d);
  return QDate(p.ano, p.mes, p.dia).toString(QStringLiteral("dd/MM/yyyy"));
}

// Has no blank for zero, unlike Data, so the test is left to the callers: DataHoraTexto checks for
// zero first, and HoraDeSaidaEntrada asks for a fraction of a day above zero.
QString Hora(TDateTime d) {
  const TDataHoraPartes p = DecodificarDataHora(d);
  return QTime(p.hora, p.minuto, p.segundo).toString(QStringLiteral("HH:mm:ss"));
}

QString DataHoraTexto(TDateTime d) { return d == 0 ? QString() : Data(d) + " " + Hora(d); }

QString CnpjOuCpf(const std::string& doc) {
  const QString t = Q(doc).trimmed();
  if (t.isEmpty()) return {};
  // The length alone decides the mask, so the document is expected as bare digits: 11 of them take
  // the CPF mask, 14 the CNPJ mask.
  return t.size() < 12 ? Q(DFeUtil::MascaraCPF(doc)) : Q(DFeUtil::MascaraCNPJ(doc));
}

QString TextoDoStatus(int cStat, const std::string& xMotivo) {
  // Both parts must be missing for a blank; a status of zero that comes with a reason still
  // prints, as "0 - " and the reason.
  if (cStat == 0 && Q(xMotivo).trimmed().isEmpty()) return {};
  return QString::number(cStat) + " - " + Q(xMotivo);
}

QString TextoDoAmbiente(TdfeTipoAmbiente ambiente) {
  return ambiente == taHomologacao ? QStringLiteral("HOMOLOGAÇÃO - SEM VALOR FISCAL") : QStringLiteral("PRODUÇÃO");
}

// The document is created first because the limits below are measured on its paper. R and B are
// positions, not margins: on A4 portrait (210 x 297) a right margin of 0.51 cm gives R = 204.9,
// and a bottom margin of 0.8 cm gives B = 289.
TRelatorioRave::TRelatorioRave(TNfxNFeDANFERaveCB& impressora, QImage logo, plat::PageSetup pagina)
    : Impressora(impressora), Logo(std::move(logo)), doc_(pagina) {
  doc_.setTitle(QStringLiteral("DANFE"));
  CorDaLinha = impressora.FormularioContinuo ? QColor(Qt::white) : QColor(Qt::black);
  // Margins are kept in centimetres.
  L = impressora.MargemEsquerda * 10;
  T = impressora.MargemSuperior * 10;
  R = doc_.pageSizeMm().width() - impressora.MargemDireita * 10;
  B = doc_.pageSizeMm().height() - impressora.MargemInferior * 10;
  Face = impressora.Fonte == TNfxNFeDANFERaveCB::ftCourier ? QStringLiteral("Courier New")
                                                           : QStringLiteral("Times New Roman");
  TamanhoBase = Courier() ? 9 : 10;
  // This is working state, not a fixed setting: Cabecalho changes it while it draws the access
  // key, and IniciarNota sets it again for each note.
  TamanhoDados = impressora.TamanhoFonte_DemaisCampos;
}

// The paper and paisagem_ both come from TipoDANFE and must agree, or a layout would be drawn on
// paper of the other orientation. The notes are held as plain pointers, so they have to outlive
// the drawing.
TDANFeRave::TDANFeRave(TNfxNFeDANFERaveCB& impressora, std::vector<const TNFe*> notas, QImage logo)
    : TRelatorioRave(impressora, std::move(logo), PapelDaImpressora(impressora)),
      Notas(std::move(notas)),
      paisagem_(impressora.TipoDANFE != tiRetrato) {}

// The page total of a note is known only after its last page is drawn. The layouts therefore print
// a placeholder for "k/N", and the loop after each note gives the placeholders their values.
void TDANFeRave::Gerar() {
  for (NotaAtual = 0; NotaAtual < int(Notas.size()); ++NotaAtual) {
    PaginasDaNota = 0;
    if (paisagem_)
      DesenharPaisagem(*this);
    else
      DesenharRetrato(*this);
    const int n = PaginasDaNota;
    // PaginasDoTrabalho - n is the number of pages printed before this note. With 3 pages before
    // and 2 in this note the counter stands at 5, so PAGE000004 becomes "1/2" and PAGE000005
    // becomes "2/2".
    for (int k = n; k >= 1; --k)
      doc_.setVariable(QStringLiteral("PAGE%1").arg(PaginasDoTrabalho - n + k, 6, 10, QLatin1Char('0')),
                       QStringLiteral("%1/%2").arg(k).arg(n));
  }
}

// The layouts must open their pages here and not on the document itself, because the numbering in
// Gerar relies on both counters moving with each page. Pagina() picks the last page by index, so a
// layout asks for it again after this call.
void TDANFeRave::NovaPagina() {
  doc_.newPage();
  ++PaginasDaNota;
  ++PaginasDoTrabalho;
}

QString TDANFeRave::MarcadorDaPagina() const {
  // The name uses the job's page number in six digits, exactly as Gerar builds it without the
  // braces; a change to one needs the same change in the other. Call it after NovaPagina, when the
  // counter already stands on the current page.
  return QStringLiteral("{PAGE%1}").arg(PaginasDoTrabalho, 6, 10, QLatin1Char('0'));
}

plat::LayoutFont TRelatorioRave::Fonte(double pontos, bool negrito) const {
  plat::LayoutFont f;
  f.family = Face;
  f.pointSize = pontos;
  f.bold = negrito;
  return f;
}

plat::LayoutFont TRelatorioRave::FonteTitulo() const { return Fonte(6); }
// A configured size of zero or less falls back to 10 points.
plat::LayoutFont TRelatorioRave::FonteDados() const { return Fonte(TamanhoDados > 0 ? TamanhoDados : 10); }

plat::LayoutPen TRelatorioRave::Caneta() const { return plat::LayoutPen::solid(Impressora.EspessuraBorda * 0.1); }

double TRelatorioRave::AlturaDoTexto(const plat::LayoutFont& f) const { return plat::TextMetrics::heightMm(f); }
double TRelatorioRave::AlturaDaLinha(const plat::LayoutFont& f) const { return plat::TextMetrics::lineHeightMm(f); }

// Draws the sides not masked out by omitir, then the caption in capitals, then the value cut to
// the box. A value is printed only together with a caption; a box without one is a bare frame that
// the caller fills, as with bar codes and the title box.
void TRelatorioRave::DesenharCaixa(unsigned omitir, const QString& titulo, double x, double y, double w, double h,
                               const QString& valor, TAlinhamento alinhamento, bool proximaLinha, bool sombra,
                               bool preencher) {
  // With preencher the given width is ignored and the box runs to the right limit, which is why
  // Cabecalho can pass 0. It works only together with proximaLinha.
  if (proximaLinha && preencher) w = R - x;
  plat::LayoutCanvas c = Pagina();
  const plat::LayoutPen pen = Caneta();
  if (!(omitir & bTopo)) c.horizontalLine(x, x + w, y, pen);
  if (!(omitir & bBaixo)) c.horizontalLine(x, x + w, y + h, pen);
  if (!(omitir & bEsquerda)) c.verticalLine(x, y + 0.05, y + h - 0.05, pen);
  if (!(omitir & bDireita)) c.verticalLine(x + w, y + 0.05, y + h - 0.05, pen);
  if (!titulo.isEmpty()) {
    const plat::LayoutFont ft = FonteTitulo();
    const double lh = AlturaDaLinha(ft);
    c.text({x + 1, y + lh - 0.4}, Q(DFeUtil::MaiusculasComAcentos(titulo.toStdString())), ft);
    const plat::LayoutFont fd = FonteDados();
    // The value's baseline normally lies two caption lines down; in a low box or with a large font
    // it is raised so that the descent stays 0.1 above the lower border.
    const double base = std::min(y + 2 * lh + 0.4, y + h - plat::TextMetrics::descentMm(fd) - 0.1);
    // The shading has to be painted before the value, or it would cover the text.
    if (sombra) c.fillRect(QRectF(x + 1, y + lh, w - 2, h - lh), QColor(217, 217, 217));
    const QString t = plat::TextMetrics::fit(valor.trimmed(), fd, std::max(0.0, w - 2));
    if (!t.isEmpty()) {
      if (alinhamento == alDireita)
        c.text({x + w - 1, base}, t, fd, plat::HAlign::Right);
      else if (alinhamento == alCentro)
        c.text({x + w / 2, base}, t, fd, plat::HAlign::Center);
      else
        c.text({x + 1, base}, t, fd);
    }
  }
  // The cursor stops 0.08 before the edge, so that the next box overlaps this one and the two
  // borders fall together. A closing box of height 5.8 drawn at y = 28 leaves CursorY at 33.72.
  CursorX = x + w - 0.08;
  CursorY = proximaLinha ? y + h - 0.08 : y;
}

void TRelatorioRave::CodigoDeBarras(double xCentro, double y, const std::string& valor, double modulo) {
  const QString digitos = Q(DFeUtil::SoAlgarismos(valor));
  if (digitos.isEmpty()) return;
  plat::BarcodeStyle estilo;
  estilo.moduleMm = modulo;
  estilo.align = plat::HAlign::Center;
  const plat::BarcodeType tipo = digitos.size() % 2 == 0 ? plat::BarcodeType::Code128C : plat::BarcodeType::Code128;
  Pagina().barcode({xCentro, y}, 10, tipo, digitos, estilo);
}

// The first box starts at x and the others at CursorX, so no other box may be drawn in between.
// Only the last one is drawn with proximaLinha, which moves CursorY to the next row; an empty list
// returns CursorY as it was.
double TRelatorioRave::LinhaDeCaixas(double x, double y, const std::vector<TCaixa>& caixas, double altura) {
  for (std::size_t i = 0; i < caixas.size(); ++i) {
    const TCaixa& c = caixas[i];
    DesenharCaixa(0, c.titulo, i == 0 ? x : CursorX, y, c.largura, altura, c.valor, c.alinhamento,
                  i + 1 == caixas.size());
  }
  return CursorY;
}

double TRelatorioRave::LinhaComCodigoDeBarras(double y, const std::vector<TCaixa>& caixas, const std::string& codigo) {
  // Kept before the bar code box is drawn, because that box puts CursorY back to y. The box is
  // 11.6 high, which is two rows of the default 5.8.
  const double proxima = LinhaDeCaixas(10, y, caixas);
  const double x = CursorX;
  DesenharCaixa(0, {}, x, y, 80, 11.6, {});
  CodigoDeBarras(x + 41, y + 1, codigo);
  return proxima;
}

void TRelatorioRave::MarcaDeHomologacao(QPointF origem, double graus) {
  plat::LayoutFont f = Fonte(25, true);
  f.underline = true;
  f.color = QColor(192, 192, 192);
  const QString texto = QStringLiteral("AMBIENTE DE HOMOLOGAÇÃO - SEM VALOR FISCAL");
  // A face wider than the page allows is made smaller, so that the mark ends inside the margins.
  const double rad = qDegreesToRadians(graus);
  // The room along the slanted line is the smaller of two distances: to the right limit, divided
  // by the cosine, and up to the top margin, divided by the sine. At 45 degrees, with 100 mm free
  // to the right and 200 mm above, the text may be about 141 mm long.
  const double cabe = std::min((R - origem.x()) / std::cos(rad), (origem.y() - T) / std::sin(rad));
  const double largura = plat::TextMetrics::widthMm(texto, f);
  // The width of a text grows in proportion to its size, so one multiplication is enough and no
  // search is needed.
  if (largura > cabe) f.pointSize *= cabe / largura;
  Pagina().rotatedText(origem, texto, f, graus);
}

double TRelatorioRave::CaixaDeTitulo(const QString& titulo, const QString& frase) {
  DesenharCaixa(0, {}, 10, 10, 190, 18, {});
  plat::LayoutCanvas c = Pagina();
  const plat::LayoutFont ft = Fonte(12, true);
  const plat::LayoutFont ff = Fonte(10);
  const double l12 = AlturaDaLinha(ft), l10 = AlturaDaLinha(ff);
  // The three lines stand in the middle of the box.
  const double topo = 10 + (18 - l12 - 2 * l10) / 2;
  // Text is placed by its baseline, so the ascent of the first line is added to the top of the
  // block.
  double y = topo + plat::TextMetrics::ascentMm(ft);
  c.text({105, y}, titulo, ft, plat::HAlign::Center);
  y += l10;
  c.text({105, y}, frase, ff, plat::HAlign::Center);
  y += l10;
  c.text({105, y}, QStringLiteral("CONSULTE A AUTENTICIDADE NO SITE DA SEFAZ AUTORIZADORA."), ff, plat::HAlign::Center);
  return 28;
}

// The footer is one line in the caption font standing on B; its height and 1 mm of space are kept
// free.
double TRelatorioRave::LimiteDoConteudo() const { return B - AlturaDaLinha(FonteTitulo()) - 1; }

double TRelatorioRave::Secao(const QString& titulo, double y, double linhas) {
  const double base = y + linhas * AlturaDaLinha(FonteDados());
  Pagina().text({10, base}, titulo, Fonte(12, true));
  return base + 2;
}

QString TRelatorioRave::TextoDaImpressao() const {
  // The clock is read at each call, so pages of one job may show different seconds.
  QString t = "DATA E HORA DA IMPRESSÃO: " + DataHoraTexto(Agora());
  if (!Q(Impressora.Usuario).trimmed().isEmpty()) t += " - " + Q(Impressora.Usuario);
  return t;
}

QString TRelatorioRave::TextoDoSistema() const {
  return Q(Impressora.Sistema).trimmed().isEmpty() ? QString() : "Desenvolvido por " + Q(Impressora.Sistema);
}

void TRelatorioRave::RodapeDaImpressao() {
  plat::LayoutCanvas c = Pagina();
  const plat::LayoutFont f = FonteTitulo();
  // Raises the baseline by the descent, so that the letters end exactly on the bottom limit.
  const double y = B - plat::TextMetrics::descentMm(f);
  c.text({10, y}, TextoDaImpressao(), f);
  const QString sistema = TextoDoSistema();
  if (!sistema.isEmpty()) c.text({R - 5, y}, sistema, f, plat::HAlign::Right);
}

namespace {

TEventoNFe* LoteDeEventos(TNfxNFeDANFERaveCB& impressora) {
  // Points into the component, which keeps ownership; null when the printer has no component
  // attached.
  return impressora.NfxNFe() ? &impressora.NfxNFe()->EventoNFe : nullptr;
}

// Runs while the base class is being constructed, before any TEventoRave member is ready, so it
// works from the printer alone. Without a component or with an empty batch it falls back to the A4
// paper of the other jobs.
plat::PageSetup PapelDoEvento(TNfxNFeDANFERaveCB& impressora) {
  const TEventoNFe* lote = LoteDeEventos(impressora);
  if (lote && lote->evento.Count() > 0 && lote->evento[0].infEvento.tpEvento != teCCe) {
    plat::PageSetup a5;
    a5.paper = plat::Paper::A5;
    a5.orientation = plat::Orientation::Landscape;
    return a5;
  }
  return PapelDaImpressora(impressora);
}

}  // namespace

plat::PageSetup PapelDaImpressora(const TNfxNFeDANFEClass& impressora) {
  return plat::PageSetup::a4(impressora.TipoDANFE == tiRetrato ? plat::Orientation::Portrait
                                                               : plat::Orientation::Landscape);
}

TEventoRave::TEventoRave(TNfxNFeDANFERaveCB& impressora, QImage logo)
    : TRelatorioRave(impressora, std::move(logo), PapelDoEvento(impressora)) {}

int TEventoRave::QuantidadeDeEventos() const {
  const TEventoNFe* lote = LoteDeEventos(Impressora);
  // Zero without a component, so the loop in Gerar does not run and Evento() is not reached.
  return lote ? lote->evento.Count() : 0;
}

// Needs an attached component and an EventoAtual below QuantidadeDeEventos(); the loop in Gerar
// provides both.
const TInfEventoCollectionItem& TEventoRave::Evento() const { return LoteDeEventos(Impressora)->evento[EventoAtual]; }

const TNFe* TEventoRave::Nota() const {
  TNfxNFe* nfe = Impressora.NfxNFe();
  // The batch can be printed without any note loaded, so a caller has to be ready for null.
  if (!nfe || nfe->NotasFiscais().Count() == 0) return nullptr;
  return &nfe->NotasFiscais().Items(0).NFe();
}

void TEventoRave::Gerar() {
  // EventoAtual is the loop variable itself because the layout finds its event through Evento().
  // These pages carry no "k/N", so the document's newPage is called directly.
  for (EventoAtual = 0; EventoAtual < QuantidadeDeEventos(); ++EventoAtual) {
    doc_.newPage();
    DesenharEvento(*this);
  }
}

TInutilizacaoRave::TInutilizacaoRave(TNfxNFeDANFERaveCB& impressora, QImage logo)
    : TRelatorioRave(impressora, std::move(logo), PapelDaImpressora(impressora)) {}

// Expects an attached component; Gerar checks that before the layout asks for the record.
const TinutNFe& TInutilizacaoRave::Inutilizacao() const { return Impressora.NfxNFe()->InutNFe; }

void TInutilizacaoRave::Gerar() {
  // Without a component the document is left with no pages.
  if (!Impressora.NfxNFe()) return;
  doc_.newPage();
  DesenharInutilizacao(*this);
}

}  // namespace nfe
