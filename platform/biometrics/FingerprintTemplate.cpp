#include "platform/biometrics/FingerprintTemplate.h"

#include <QDataStream>
#include <QIODevice>
#include <algorithm>
#include <cmath>
#include <cstdint>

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

// The template's numbers are big-endian (as QDataStream writes them).
quint16 Le16(const unsigned char* p) { return quint16((p[0] << 8) | p[1]); }

bool Le(const QByteArray& t, Lido& l) {
  if (t.size() < 12 || t.size() > kTamanhoMaximoTemplate) return false;
  const auto* p = reinterpret_cast<const unsigned char*>(t.constData());
  const qsizetype tamanho = t.size();
  const quint32 assinatura = (quint32(Le16(p)) << 16) | Le16(p + 2);
  const quint16 c = Le16(p + 4), r = Le16(p + 6);
  if (assinatura != kAssinatura || c == 0 || r == 0) return false;
  if (tamanho < 8 + qsizetype(c) * r + 2) return false;
  l.colunas = c;
  l.linhas = r;
  const qsizetype blocos = qsizetype(c) * r;
  l.blocos.assign(reinterpret_cast<const qint8*>(p + 8), reinterpret_cast<const qint8*>(p + 8 + blocos));
  qsizetype pos = 8 + blocos;
  const quint16 m = Le16(p + pos);
  pos += 2;
  // Points announced but missing at the end are left out; a point cut in half spoils the template.
  for (int i = 0; i < m && pos < tamanho; ++i, pos += 4) {
    if (pos + 4 > tamanho) return false;
    l.minucias.emplace_back(Le16(p + pos), Le16(p + pos + 2));
  }
  return true;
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

// A block pattern with the running sums of its values and of their squares over every
// top-left rectangle, so that the sums over any overlap come in four look-ups.
struct Padrao {
  int colunas = 0, linhas = 0;
  std::vector<int> v;
  std::vector<std::int64_t> soma, quadrados;  // (linhas + 1) x (colunas + 1)

  Padrao(int c, int l, std::vector<int> valores) : colunas(c), linhas(l), v(std::move(valores)) {
    const std::size_t largura = std::size_t(colunas) + 1;
    soma.assign(largura * (std::size_t(linhas) + 1), 0);
    quadrados.assign(soma.size(), 0);
    for (int y = 0; y < linhas; ++y) {
      std::int64_t linha = 0, linha2 = 0;
      for (int x = 0; x < colunas; ++x) {
        const std::int64_t e = v[std::size_t(y) * colunas + x];
        linha += e, linha2 += e * e;
        soma[(y + 1) * largura + x + 1] = soma[y * largura + x + 1] + linha;
        quadrados[(y + 1) * largura + x + 1] = quadrados[y * largura + x + 1] + linha2;
      }
    }
  }
  // The sum over columns [x0, x1) of rows [y0, y1).
  static std::int64_t Regiao(const std::vector<std::int64_t>& t, std::size_t largura, int x0, int y0, int x1, int y1) {
    return t[y1 * largura + x1] - t[y0 * largura + x1] - t[y1 * largura + x0] + t[y0 * largura + x0];
  }
};

// The correlation of two block patterns with the second moved by (ox, oy) blocks; -1 when too
// little of them overlaps. The sums are of whole numbers and kept exact.
double Correlacao(const Padrao& a, const Padrao& b, int ox, int oy) {
  const int colunas = a.colunas, linhas = a.linhas;
  const int y0 = std::max(0, -oy), y1 = std::min(linhas, linhas - oy);
  const int x0 = std::max(0, -ox), x1 = std::min(colunas, colunas - ox);
  if (y1 <= y0 || x1 <= x0) return -1;
  const std::int64_t n = std::int64_t(y1 - y0) * (x1 - x0);
  if (n < colunas * linhas / 2) return -1;
  const std::size_t largura = std::size_t(colunas) + 1;
  const std::int64_t sa = Padrao::Regiao(a.soma, largura, x0, y0, x1, y1);
  const std::int64_t saa = Padrao::Regiao(a.quadrados, largura, x0, y0, x1, y1);
  const std::int64_t sb = Padrao::Regiao(b.soma, largura, x0 + ox, y0 + oy, x1 + ox, y1 + oy);
  const std::int64_t sbb = Padrao::Regiao(b.quadrados, largura, x0 + ox, y0 + oy, x1 + ox, y1 + oy);
  std::int64_t sab = 0;
  for (int y = y0; y < y1; ++y) {
    const int* la = a.v.data() + std::size_t(y) * colunas;
    const int* lb = b.v.data() + std::size_t(y + oy) * colunas + ox;
    int produto = 0;
    for (int x = x0; x < x1; ++x) produto += la[x] * lb[x];
    sab += produto;
  }
  const double dn = double(n);
  const double den = std::sqrt((double(saa) - double(sa) * double(sa) / dn) * (double(sbb) - double(sb) * double(sb) / dn));
  return den > 0 ? (double(sab) - double(sa) * double(sb) / dn) / den : -1;
}

// The pattern of the template's blocks.
Padrao Fino(const Lido& l) { return Padrao(l.colunas, l.linhas, std::vector<int>(l.blocos.begin(), l.blocos.end())); }

// The pattern with its blocks merged two by two (the coarse pass of the comparison).
Padrao Reduz(const Lido& l) {
  const int colunas = l.colunas / 2, linhas = l.linhas / 2;
  std::vector<int> r(std::size_t(colunas) * linhas, 0);
  for (int y = 0; y < linhas * 2; ++y)
    for (int x = 0; x < colunas * 2; ++x) r[std::size_t(y / 2) * colunas + x / 2] += l.blocos[std::size_t(y) * l.colunas + x];
  return Padrao(colunas, linhas, std::move(r));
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
  const Padrao ra = Reduz(a), rb = Reduz(b);
  // The three best coarse shifts, each refined in fine blocks around it.
  struct Candidato {
    double c;
    int ox, oy;
  };
  std::vector<Candidato> candidatos;
  for (int oy = -kDeslocamentoMaximo; oy <= kDeslocamentoMaximo; ++oy)
    for (int ox = -kDeslocamentoMaximo; ox <= kDeslocamentoMaximo; ++ox)
      candidatos.push_back({Correlacao(ra, rb, ox, oy), ox, oy});
  std::partial_sort(candidatos.begin(), candidatos.begin() + 3, candidatos.end(),
                    [](const Candidato& x, const Candidato& y) { return x.c > y.c; });
  const Padrao fa = Fino(a), fb = Fino(b);
  // Neighbouring candidates share fine shifts: each is measured once.
  std::vector<std::pair<int, int>> medidos;
  double fino = -1;
  for (int i = 0; i < 3; ++i)
    for (int oy = 2 * candidatos[i].oy - 1; oy <= 2 * candidatos[i].oy + 1; ++oy)
      for (int ox = 2 * candidatos[i].ox - 1; ox <= 2 * candidatos[i].ox + 1; ++ox) {
        if (std::find(medidos.begin(), medidos.end(), std::pair{ox, oy}) != medidos.end()) continue;
        medidos.emplace_back(ox, oy);
        fino = std::max(fino, Correlacao(fa, fb, ox, oy));
      }
  return fino;
}

std::vector<QPoint> MinuciasDoTemplate(const QByteArray& Template) {
  Lido l;
  if (!Le(Template, l)) return {};
  return l.minucias;
}

}  // namespace plat::bio
