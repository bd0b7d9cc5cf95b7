#include "norvane/nfe_services/NfxDANFeCBRave.h"

#include <QDate>
#include <QTime>

#include "norvane/nfe_model/NfxDFeUtil.h"
#include "norvane/nfe_services/NfxDANFeCBRaveRetrato.h"
#include "platform/print/TextMetrics.h"

namespace nfe {

QString Q(const std::string& texto) { return QString::fromStdString(texto); }

QString Valor(const plat::Decimal& v, const char* mascara) { return Q(DFeUtil::FormatarValor(mascara, v)); }

QString Data(TDateTime d) {
  if (d == 0) return {};
  const TDataHoraPartes p = DecodificarDataHora(d);
  return QDate(p.ano, p.mes, p.dia).toString(QStringLiteral("dd/MM/yyyy"));
}

QString Hora(TDateTime d) {
  const TDataHoraPartes p = DecodificarDataHora(d);
  return QTime(p.hora, p.minuto, p.segundo).toString(QStringLiteral("HH:mm:ss"));
}

QString DataHoraTexto(TDateTime d) { return d == 0 ? QString() : Data(d) + " " + Hora(d); }

QString CnpjOuCpf(const std::string& doc) {
  const QString t = Q(doc).trimmed();
  if (t.isEmpty()) return {};
  return t.size() < 12 ? Q(DFeUtil::MascaraCPF(doc)) : Q(DFeUtil::MascaraCNPJ(doc));
}

TDANFeRave::TDANFeRave(TNfxNFeDANFERaveCB& impressora, std::vector<const TNFe*> notas, QImage logo)
    : Impressora(impressora), Notas(std::move(notas)), Logo(std::move(logo)) {
  plat::PageSetup setup = plat::PageSetup::a4();
  doc_ = plat::LayoutDocument(setup);
  doc_.setTitle(QStringLiteral("DANFE"));
  CorDaLinha = impressora.FormularioContinuo ? QColor(Qt::white) : QColor(Qt::black);
  // Margins are kept in centimetres.
  L = impressora.MargemEsquerda * 10;
  T = impressora.MargemSuperior * 10;
  R = doc_.pageSizeMm().width() - impressora.MargemDireita * 10;
  B = doc_.pageSizeMm().height() - impressora.MargemInferior * 10;
  Face = impressora.Fonte == TNfxNFeDANFERaveCB::ftCourier ? QStringLiteral("Courier New")
                                                           : QStringLiteral("Times New Roman");
  TamanhoBase = Face.contains(QLatin1String("Courier")) ? 9 : 10;
  TamanhoDados = impressora.TamanhoFonte_DemaisCampos;
}

void TDANFeRave::Gerar() {
  for (NotaAtual = 0; NotaAtual < int(Notas.size()); ++NotaAtual) {
    PaginasDaNota = 0;
    DesenharRetrato(*this);
    const int n = PaginasDaNota;
    for (int k = n; k >= 1; --k)
      doc_.setVariable(QStringLiteral("PAGE%1").arg(PaginasDoTrabalho - n + k, 6, 10, QLatin1Char('0')),
                       QStringLiteral("%1/%2").arg(k).arg(n));
  }
}

void TDANFeRave::NovaPagina() {
  doc_.newPage();
  ++PaginasDaNota;
  ++PaginasDoTrabalho;
}

QString TDANFeRave::MarcadorDaPagina() const {
  return QStringLiteral("{PAGE%1}").arg(PaginasDoTrabalho, 6, 10, QLatin1Char('0'));
}

plat::LayoutFont TDANFeRave::Fonte(double pontos, bool negrito) const {
  plat::LayoutFont f;
  f.family = Face;
  f.pointSize = pontos;
  f.bold = negrito;
  return f;
}

plat::LayoutFont TDANFeRave::FonteTitulo() const { return Fonte(6); }
plat::LayoutFont TDANFeRave::FonteDados() const { return Fonte(TamanhoDados > 0 ? TamanhoDados : 10); }

plat::LayoutPen TDANFeRave::Caneta() const { return plat::LayoutPen::solid(Impressora.EspessuraBorda * 0.1); }

double TDANFeRave::AlturaDoTexto(const plat::LayoutFont& f) const { return plat::TextMetrics::heightMm(f); }
double TDANFeRave::AlturaDaLinha(const plat::LayoutFont& f) const { return plat::TextMetrics::lineHeightMm(f); }

void TDANFeRave::DesenharCaixa(unsigned omitir, const QString& titulo, double x, double y, double w, double h,
                               const QString& valor, TAlinhamento alinhamento, bool proximaLinha, bool sombra,
                               bool preencher) {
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
    const double base = std::min(y + 2 * lh + 0.4, y + h - plat::TextMetrics::descentMm(fd) - 0.1);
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
  CursorX = x + w - 0.08;
  CursorY = proximaLinha ? y + h - 0.08 : y;
}

void TDANFeRave::CodigoDeBarras(double xCentro, double y, const std::string& valor) {
  plat::BarcodeStyle estilo;
  estilo.moduleMm = 0.254;
  estilo.align = plat::HAlign::Center;
  Pagina().barcode({xCentro, y}, 10, plat::BarcodeType::Code128C, Q(DFeUtil::SoAlgarismos(valor)), estilo);
}

}  // namespace nfe
