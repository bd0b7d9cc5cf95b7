#include "platform/biometrics/FingerprintTemplate.h"

#include <QDataStream>
#include <QIODevice>
#include <algorithm>
#include <cmath>

namespace plat::bio {

namespace {

constexpr int kBloco = 4;
constexpr quint32 kAssinatura = 0x4E565431;  // "NVT1"
constexpr int kMaxMinucias = 48;
constexpr int kDeslocamentoMaximo = 3;  // coarse blocks (two fine blocks each) either way
constexpr double kLimiar = 0.7;

struct Lido {
  int colunas = 0, linhas = 0;
  std::vector<qint8> blocos;
  std::vector<QPoint> minucias;
};

bool Le(const QByteArray& t, Lido& l) {
  if (t.size() < 12 || t.size() > kTamanhoMaximoTemplate) return false;
  QDataStream in(t);
  quint32 assinatura = 0;
  quint16 c = 0, r = 0, m = 0;
  in >> assinatura >> c >> r;
  if (assinatura != kAssinatura || c == 0 || r == 0) return false;
  if (t.size() < 8 + int(c) * int(r) + 2) return false;
  l.colunas = c;
  l.linhas = r;
  l.blocos.resize(std::size_t(c) * r);
  for (qint8& b : l.blocos) in >> b;
  in >> m;
  for (int i = 0; i < m && !in.atEnd(); ++i) {
    quint16 x = 0, y = 0;
    in >> x >> y;
    l.minucias.emplace_back(x, y);
  }
  return in.status() == QDataStream::Ok;
}

}  // namespace

int ExtraiTemplateDeImagem(const FingerprintImage& Imagem, QByteArray& Template) {
  Template.clear();
  if (Imagem.pixels.isEmpty()) return -5;
  if (Imagem.width < 64 || Imagem.height < 64 || qint64(Imagem.width) * Imagem.height > kTamanhoMaximoImagem ||
      Imagem.pixels.size() < qint64(Imagem.width) * Imagem.height)
    return -109;
  if (Imagem.resolution < 250 || Imagem.resolution > 1200) return -110;
  const int colunas = Imagem.width / kBloco, linhas = Imagem.height / kBloco;
  if (8 + colunas * linhas + 2 + kMaxMinucias * 4 > kTamanhoMaximoTemplate) return -109;
  // Block brightness, then centred and scaled over the whole image.
  std::vector<double> medias(std::size_t(colunas) * linhas, 0.0);
  const auto* px = reinterpret_cast<const unsigned char*>(Imagem.pixels.constData());
  for (int by = 0; by < linhas; ++by)
    for (int bx = 0; bx < colunas; ++bx) {
      double soma = 0;
      for (int y = 0; y < kBloco; ++y)
        for (int x = 0; x < kBloco; ++x) soma += px[(by * kBloco + y) * Imagem.width + bx * kBloco + x];
      medias[std::size_t(by) * colunas + bx] = soma / (kBloco * kBloco);
    }
  double media = 0, desvio = 0;
  for (double v : medias) media += v;
  media /= double(medias.size());
  for (double v : medias) desvio += (v - media) * (v - media);
  desvio = std::sqrt(desvio / double(medias.size()));
  if (desvio < 1e-6) desvio = 1;
  QByteArray saida;
  QDataStream out(&saida, QIODevice::WriteOnly);
  out << kAssinatura << quint16(colunas) << quint16(linhas);
  std::vector<qint8> blocos(medias.size());
  for (std::size_t i = 0; i < medias.size(); ++i)
    blocos[i] = qint8(std::clamp(int(std::lround((medias[i] - media) / desvio * 40.0)), -127, 127));
  for (qint8 b : blocos) out << b;
  // The peaks of the pattern: blocks brighter than their eight neighbours.
  std::vector<QPoint> minucias;
  for (int by = 1; by + 1 < linhas && int(minucias.size()) < kMaxMinucias; ++by)
    for (int bx = 1; bx + 1 < colunas && int(minucias.size()) < kMaxMinucias; ++bx) {
      const qint8 v = blocos[std::size_t(by) * colunas + bx];
      bool pico = v > 40;
      for (int oy = -1; oy <= 1 && pico; ++oy)
        for (int ox = -1; ox <= 1 && pico; ++ox)
          if ((ox || oy) && blocos[std::size_t(by + oy) * colunas + bx + ox] >= v) pico = false;
      if (pico) minucias.emplace_back(bx * kBloco + kBloco / 2, by * kBloco + kBloco / 2);
    }
  out << quint16(minucias.size());
  for (const QPoint& p : minucias) out << quint16(p.x()) << quint16(p.y());
  Template = saida;
  return 0;
}

int ValidaTemplate(const QByteArray& Template) {
  Lido l;
  return Le(Template, l) ? 0 : -997;
}

namespace {

// The correlation of two block patterns with the second moved by (ox, oy) blocks; -1 when too
// little of them overlaps.
double Correlacao(const std::vector<double>& a, const std::vector<double>& b, int colunas, int linhas, int ox, int oy) {
  double sa = 0, sb = 0, saa = 0, sbb = 0, sab = 0;
  int n = 0;
  for (int y = std::max(0, -oy); y < linhas && y + oy < linhas; ++y)
    for (int x = std::max(0, -ox); x < colunas && x + ox < colunas; ++x) {
      const double va = a[std::size_t(y) * colunas + x];
      const double vb = b[std::size_t(y + oy) * colunas + x + ox];
      sa += va, sb += vb, saa += va * va, sbb += vb * vb, sab += va * vb;
      ++n;
    }
  if (n < colunas * linhas / 2) return -1;
  const double den = std::sqrt((saa - sa * sa / n) * (sbb - sb * sb / n));
  return den > 0 ? (sab - sa * sb / n) / den : -1;
}

// The pattern with its blocks merged two by two (the coarse pass of the comparison).
std::vector<double> Reduz(const Lido& l, int& colunas, int& linhas) {
  colunas = l.colunas / 2;
  linhas = l.linhas / 2;
  std::vector<double> r(std::size_t(colunas) * linhas, 0.0);
  for (int y = 0; y < linhas * 2; ++y)
    for (int x = 0; x < colunas * 2; ++x) r[std::size_t(y / 2) * colunas + x / 2] += l.blocos[std::size_t(y) * l.colunas + x];
  return r;
}

}  // namespace

int ComparaTemplates(const QByteArray& Capturado, const QByteArray& Guardado) {
  const double s = SemelhancaTemplates(Capturado, Guardado);
  if (s < -1.5) return -997;
  return s >= kLimiar ? kDigitalCorresponde : 0;
}

double SemelhancaTemplates(const QByteArray& Capturado, const QByteArray& Guardado) {
  Lido a, b;
  if (!Le(Capturado, a) || !Le(Guardado, b)) return -2;
  if (a.colunas != b.colunas || a.linhas != b.linhas) return -1;
  // Coarse: the best shift in whole coarse blocks; fine: around it, in fine blocks.
  int cc = 0, cl = 0;
  const std::vector<double> ra = Reduz(a, cc, cl), rb = Reduz(b, cc, cl);
  // The three best coarse shifts, each refined in fine blocks around it.
  struct Candidato {
    double c;
    int ox, oy;
  };
  std::vector<Candidato> candidatos;
  for (int oy = -kDeslocamentoMaximo; oy <= kDeslocamentoMaximo; ++oy)
    for (int ox = -kDeslocamentoMaximo; ox <= kDeslocamentoMaximo; ++ox)
      candidatos.push_back({Correlacao(ra, rb, cc, cl, ox, oy), ox, oy});
  std::partial_sort(candidatos.begin(), candidatos.begin() + 3, candidatos.end(),
                    [](const Candidato& x, const Candidato& y) { return x.c > y.c; });
  const std::vector<double> fa(a.blocos.begin(), a.blocos.end()), fb(b.blocos.begin(), b.blocos.end());
  double fino = -1;
  for (int i = 0; i < 3; ++i)
    for (int oy = 2 * candidatos[i].oy - 1; oy <= 2 * candidatos[i].oy + 1; ++oy)
      for (int ox = 2 * candidatos[i].ox - 1; ox <= 2 * candidatos[i].ox + 1; ++ox)
        fino = std::max(fino, Correlacao(fa, fb, a.colunas, a.linhas, ox, oy));
  return fino;
}

std::vector<QPoint> MinuciasDoTemplate(const QByteArray& Template) {
  Lido l;
  if (!Le(Template, l)) return {};
  return l.minucias;
}

}  // namespace plat::bio
