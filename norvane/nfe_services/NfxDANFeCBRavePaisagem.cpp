/*
 * Draws a note's DANFE in landscape, page by page, from sections that take the y where they start
 * and mostly return the y where they end. On the first page DesenharPaisagem places the stub, then
 * the party, billing, tax and transport sections from the top down, then the footer, additional
 * information and ISSQN row from the bottom up; the items table gets the space left between. Later
 * pages carry on with the items and information lines still pending. The driver d holds the shared
 * state (page limits, cursor, data font size, next item), so the order of calls matters.
 */
#include "norvane/nfe_services/NfxDANFeCBRavePaisagem.h"

#include <algorithm>

#include "norvane/nfe_model/NfxDFeUtil.h"
#include "norvane/nfe_services/NfxDANFeCBRave.h"
#include "norvane/nfe_services/NfxDANFeCBRaveComum.h"
#include "platform/print/TextMetrics.h"

namespace nfe {

namespace {

// Width of the receipt-stub band and of the space it keeps (band, gap and dotted line).
constexpr double kCanhoto = 16;
// The 22 are the band's 16, 3 more to the dotted line and 3 from there to the content. With the
// stub at the left edge L, the line falls at L + 19 and the content starts at L + 22, so a change
// to kCanhoto or to the offset of 3 in Canhoto has to be carried over here.
constexpr double kEspacoDoCanhoto = 22;
// Width of the label box at the left of every section.
constexpr double kRotulo = 6;
// The least height of an items table: its two header lines and one item line.
constexpr double kAreaMinimaDeItens = 9;

// The label box of a section: from x - 6 to x between y1 and y2, its right border left to the
// section's own boxes, the title read upwards and centred on the box's height.
void DesenharRotuloPaisagem(TDANFeRave& d, double x, double y1, double y2, const QString& linha1,
                            const QString& linha2 = {}, unsigned omitir = 0) {
  // The mask names the borders to leave out. The right one is dropped in every case, and a caller
  // can add more: Local passes bTopo.
  d.DesenharCaixa(omitir | bDireita, {}, x - kRotulo, y1, kRotulo, y2 - y1, {});
  plat::LayoutCanvas c = d.Pagina();
  // A title longer than a short box goes down in size (not below 3 points) and is then cut.
  plat::LayoutFont f = d.Fonte(5, true);
  // 0.6 of the height stays free, so a section 5.7 high leaves 5.1 for the length of its title.
  const double altura = y2 - y1 - 0.6;
  // Both lines share f, so a long second line shrinks the first one as well and the two keep the
  // same size.
  for (const QString& l : {linha1, linha2})
    while (f.pointSize > 3 && plat::TextMetrics::widthMm(l, f) > altura) f.pointSize -= 0.25;
  // th is measured at the full 5 points and not at the reduced size, so titles stand at the same
  // distance from x in every section, whether or not f has shrunk.
  const double th = d.AlturaDoTexto(d.Fonte(5, true)), meio = (y1 + y2) / 2;
  auto titulo = [&](double xl, const QString& t) {
    c.rotatedText({xl, meio}, plat::TextMetrics::fit(t, f, altura), f, 90, plat::HAlign::Center);
  };
  if (linha2.isEmpty()) {
    titulo(x - th, linha1);
  } else {
    titulo(x - 2 * th, linha1);
    titulo(x - th, linha2);
  }
}

// The receipt stub as a band kCanhoto wide from T to B with its left edge at xs; the dotted line
// runs on the side of the page's content.
void Canhoto(TDANFeRave& d, double xs, bool aDireita) {
  const TNFe& n = d.Nota();
  const double T = d.T, B = d.B;
  // The lower boxes start at T + 34.92 and T + 156.92, 0.08 before the box above them ends, so
  // that the borders run together. A side left out here is drawn by the neighbouring box. The
  // strip at the right is divided at T + 157 into the signature box, 122 long, and the date box
  // below it.
  d.DesenharCaixa(0, {}, xs, T, kCanhoto, 35, {});
  d.DesenharCaixa(bTopo, {}, xs, T + 34.92, 8, B - (T + 34.92), {});
  d.DesenharCaixa(bTopo | bBaixo, {}, xs + 8, T + 35, 8, 122, {});
  d.DesenharCaixa(bEsquerda, {}, xs + 8, T + 156.92, 8, B - (T + 156.92), {});
  plat::LayoutCanvas c = d.Pagina();
  const double xp = aDireita ? xs - 3 : xs + kCanhoto + 3;
  c.verticalLine(xp, T, B, plat::LayoutPen::dotted(d.Caneta().widthMm, d.CorDaLinha));

  const plat::LayoutFont f8 = d.Fonte(8, true);
  const double lh = d.AlturaDaLinha(f8);
  double y = T;
  for (const QString& l : {QStringLiteral("NOTA"), QStringLiteral("FISCAL"), QStringLiteral("Nº")}) {
    y += lh;
    c.text({xs + 8, y}, l, f8, plat::HAlign::Center);
  }
  // The two baselines lie half a line height to either side of xs + 9.5. With lh = 3 the number
  // stands at xs + 8 and the series at xs + 11, both starting at T + 33 and running up inside the
  // 35 high box.
  const double xn = xs + 1.5 + (kCanhoto - lh) / 2;
  c.rotatedText({xn, T + 33}, d.NumeroTexto, f8, 90);
  c.rotatedText({xn + lh, T + 33}, "Série: " + d.SerieTexto, f8, 90);

  // The statement, read upwards from 2 above the bottom limit in the statement strip; split in two
  // when it is long or does not fit the strip's length.
  const plat::LayoutFont ft = d.FonteTitulo().withBold();
  // The usable length is the strip less 2 at the bottom and 1 at the top. With B - T = 200 it is
  // 200 - 2 - 34.92 - 1 = 162.08.
  const double th = d.AlturaDoTexto(ft), comprimento = B - 2 - (T + 34.92) - 1;
  const QString nome = "Recebemos de " + Q(n.Emit.xNome);
  const QString resto = QStringLiteral("os produtos / serviços constantes da Nota Fiscal indicada ao lado");
  QStringList linhas{nome + " " + resto};
  if (linhas.first().size() >= 123 || plat::TextMetrics::widthMm(linhas.first(), ft) > comprimento) linhas = {nome, resto};
  // The summary goes in as one more line, so linhas holds one to three lines. A configured text
  // replaces the one built from issue date, recipient and total.
  if (d.Impressora.ExibirResumoCanhoto)
    linhas << (d.Impressora.ExibirResumoCanhoto_Texto.empty()
                   ? "Emissão:" + Data(n.Ide.dEmi) + " Dest/Rem:" + Q(n.Dest.xNome) + " Total:" + Valor(n.Total.ICMSTot.vNF)
                   : Q(d.Impressora.ExibirResumoCanhoto_Texto));
  // One text height apart from Xs + text height + 0.5, moved left as far as needed for the last
  // line (the summary) to stay inside the 8-wide strip.
  const double descida = plat::TextMetrics::descentMm(ft);
  // With three lines, th = 2.5 and a descent of 0.6, the first term gives xs + 3 and the second xs
  // + 7.2 - 5 = xs + 2.2. The smaller wins, so the last baseline is at xs + 7.2 and its descenders
  // end at xs + 7.8, inside the strip.
  double x = std::min(xs + th + 0.5, xs + 8 - 0.2 - descida - (linhas.size() - 1) * th);
  for (const QString& l : linhas) {
    c.rotatedText({x, B - 2}, plat::TextMetrics::fit(l, ft, comprimento), ft, 90);
    x += th;
  }
  const plat::LayoutFont fr = d.FonteTitulo();
  const double xr = xs + 8 + d.AlturaDaLinha(fr);
  // Both captions start just above the lower end of their box and read upwards: the signature box
  // ends at T + 157, the date box at B.
  c.rotatedText({xr, T + 156}, QStringLiteral("Identificação e Assinatura do Recebedor"), fr, 90);
  c.rotatedText({xr, B - 2}, QStringLiteral("Data de Recebimento"), fr, 90);
}

// Supplies the word for the date and hour captions. Any tpNF other than tnSaida counts as Entrada.
QString EntradaOuSaida(const TNFe& n) { return n.Ide.tpNF == tnSaida ? QStringLiteral("Saida") : QStringLiteral("Entrada"); }

// Three rows of boxes between x and the right limit. A box after the first in its row starts at
// the CursorX left by the one before, so the calls must stay in order from left to right. The
// closing box of a row passes true as its last argument, and CursorY is read after it to start the
// next row.
double Destinatario(TDANFeRave& d, double x0, double y) {
  const TNFe& n = d.Nota();
  const TenderDest& e = n.Dest.EnderDest;
  const double x = x0 + kRotulo, topo = y;
  const unsigned meio = bTopo | bEsquerda;
  d.DesenharCaixa(bTopo, QStringLiteral("Nome / Razão Social"), x, y, 192, 6, Q(n.Dest.xNome));
  d.DesenharCaixa(meio, QStringLiteral("CNPJ / CPF"), d.CursorX, y, 41, 6, CnpjOuCpf(n.Dest.CNPJCPF), alCentro);
  d.DesenharCaixa(meio, QStringLiteral("Data de Emissão"), d.CursorX, y, 21, 6, Data(n.Ide.dEmi), alCentro, true, false, true);
  y = d.CursorY;
  d.DesenharCaixa(bTopo, QStringLiteral("Endereço"), x, y, 136, 6, Endereco(e.xLgr, e.nro, e.xCpl));
  d.DesenharCaixa(meio, QStringLiteral("Bairro"), d.CursorX, y, 56, 6, Q(e.xBairro));
  // A CEP of zero is treated as not given and leaves the box empty.
  d.DesenharCaixa(meio, QStringLiteral("CEP"), d.CursorX, y, 38, 6, e.CEP ? Cep(e.CEP) : QString(), alCentro);
  d.DesenharCaixa(meio, "Data de " + EntradaOuSaida(n), d.CursorX, y, 21, 6, Data(n.Ide.dSaiEnt), alCentro, true, false,
                  true);
  y = d.CursorY;
  d.DesenharCaixa(bTopo, QStringLiteral("Município"), x, y, 136, 6, Q(e.xMun));
  d.DesenharCaixa(meio, QStringLiteral("Fone / Fax"), d.CursorX, y, 43, 6, Q(DFeUtil::MascaraTelefone(e.fone)), alCentro);
  d.DesenharCaixa(meio, QStringLiteral("Estado"), d.CursorX, y, 13, 6, Q(e.UF), alCentro);
  d.DesenharCaixa(meio, QStringLiteral("Inscrição Estadual"), d.CursorX, y, 38, 6, Q(n.Dest.IE), alCentro);
  d.DesenharCaixa(meio, "Hora de " + EntradaOuSaida(n), d.CursorX, y, 21, 6, HoraDeSaidaEntrada(n), alCentro, true, false,
                  true);
  // The label comes after the rows because its height is not known before. The extra 0.08 counts
  // as part of this section: the label covers it and the next section starts below it.
  y = d.CursorY + 0.08;
  DesenharRotuloPaisagem(d, x, topo, y, QStringLiteral("DESTINATÁRIO /"), QStringLiteral("REMETENTE"));
  return y;
}

// Pick-up or delivery place, only when the group names a CNPJ or CPF.
double Local(TDANFeRave& d, double x0, double y, const QString& rotulo1, const QString& rotulo2, const TLocal& l) {
  // Handing y back unchanged lets the next section close up, so a missing place leaves no gap.
  if (EmBranco(l.CNPJCPF)) return y;
  const double x = x0 + kRotulo;
  d.DesenharCaixa(bTopo, QStringLiteral("CNPJ/CPF"), x, y, 50, 6.7, CnpjOuCpf(l.CNPJCPF), alCentro);
  d.DesenharCaixa(bTopo | bEsquerda, QStringLiteral("Endereço"), d.CursorX, y, 0, 6.7, EnderecoDoLocal(l), alEsquerda,
                  true, false, true);
  DesenharRotuloPaisagem(d, x, y, y + 6.7, rotulo1, rotulo2, bTopo);
  return y + 6.7;
}

// Draws one of three things: nothing when there is neither invoice nor duplicates and indPag is
// ipOutras, a single box with the payment terms for the other indPag values, or the invoice row
// and the duplicates grid, whichever of the two has data.
double Fatura(TDANFeRave& d, double x0, double y) {
  const TNFe& n = d.Nota();
  const double x = x0 + kRotulo, topo = y;
  const bool temFatura = !EmBranco(n.Cobr.Fat.nFat);
  const int duplicatas = n.Cobr.Dup.Count();
  if (!temFatura && duplicatas == 0) {
    if (n.Ide.indPag == ipOutras) return y;
    // The title is a non-breaking space: not an empty string, yet nothing visible is printed above
    // the payment terms.
    d.DesenharCaixa(bTopo, QStringLiteral("\u00a0"), x, y, 50, 5.7,
                    n.Ide.indPag == ipVista ? QStringLiteral("PAGAMENTO À VISTA") : QStringLiteral("PAGAMENTO A PRAZO"),
                    alEsquerda, true, false, true);
    DesenharRotuloPaisagem(d, x, y, y + 5.7, QStringLiteral("FATU"), QStringLiteral("RAS"));
    return y + 5.7;
  }
  if (temFatura) {
    const TFat& f = n.Cobr.Fat;
    d.DesenharCaixa(bTopo | bDireita, QStringLiteral("Número da Fatura"), x, y, 30, 5.7, Q(f.nFat));
    d.DesenharCaixa(bEsquerda | bDireita, QStringLiteral("Valor Original"), d.CursorX, y, 30, 5.7, Valor(f.vOrig));
    d.DesenharCaixa(bEsquerda | bDireita, QStringLiteral("Valor do Desconto"), d.CursorX, y, 30, 5.7, Valor(f.vDesc));
    d.DesenharCaixa(bEsquerda, QStringLiteral("Valor Líquido"), d.CursorX, y, 30, 5.7, Valor(f.vLiq), alEsquerda, true,
                    false, true);
    y += 5.7;
  }
  if (duplicatas > 0) {
    // Four duplicates a line, each group 63 wide: number, due date centred, value right-aligned.
    plat::LayoutCanvas c = d.Pagina();
    const plat::LayoutFont ft = d.FonteTitulo().withUnderline();
    const plat::LayoutFont fd = d.Fonte(d.Courier() ? 8 : 7);
    const double lh = d.AlturaDaLinha(fd);
    auto linha = [&](double yl, int g, const QString& numero, const QString& vencimento, const QString& valor,
                     const plat::LayoutFont& f) {
      // The number may take 24 from gx + 1, up to gx + 25, and the due date is centred at gx + 34.
      // The value ends 1 before the group's right side: at 43 + 19 = 62 in the 63 wide groups and
      // at 43 + 18 = 61 in the fourth, which is 62 wide.
      const double gx = x + 63 * g;
      c.text({gx + 1, yl}, plat::TextMetrics::fit(numero, f, 24), f);
      c.text({gx + 25 + 9, yl}, vencimento, f, plat::HAlign::Center);
      c.text({gx + 43 + (g == 3 ? 18 : 19), yl}, valor, f, plat::HAlign::Right);
    };
    double yl = y + d.AlturaDaLinha(ft);
    for (int g = 0; g < 4; ++g)
      linha(yl, g, QStringLiteral("NÚMERO"), QStringLiteral("VENCIMENTO"), QStringLiteral("VALOR"), ft);
    for (int i = 0; i < duplicatas; ++i) {
      // The step down comes before the first item of a line, so item 0 moves from the headings to
      // the first data line. Five duplicates give two lines, four give one.
      if (i % 4 == 0) yl += lh;
      const auto& dup = n.Cobr.Dup[i];
      linha(yl, i % 4, Q(dup.nDup), Data(dup.dVenc), Valor(dup.vDup), fd);
    }
    // The frames follow the text because their height depends on the last baseline: they end 1
    // below its descenders. The widths 63 + 63 + 63 + 62 make 251.
    const double alto = yl + plat::TextMetrics::descentMm(fd) + 1 - y;
    d.DesenharCaixa(bTopo, {}, x, y, 63, alto, {});
    d.DesenharCaixa(bTopo | bEsquerda, {}, x + 63, y, 63, alto, {});
    d.DesenharCaixa(bTopo | bEsquerda, {}, x + 126, y, 63, alto, {});
    d.DesenharCaixa(bTopo | bEsquerda, {}, x + 189, y, 62, alto, {}, alEsquerda, true, false, true);
    y += alto;
  }
  const double h = y - topo;
  // The title is chosen by the height it has to run along. An invoice row alone is 5.7 high and
  // takes the word split over two lines; from 9 up to 11 the whole word is used in one line, and
  // from 11 on the long title.
  if (h < 9)
    DesenharRotuloPaisagem(d, x, topo, y, QStringLiteral("FATU"), QStringLiteral("RAS"));
  else if (h >= 11)
    DesenharRotuloPaisagem(d, x, topo, y, QStringLiteral("FATURA /"), QStringLiteral("DUPLICATAS"));
  else
    DesenharRotuloPaisagem(d, x, topo, y, QStringLiteral("FATURAS"));
  return y;
}

double Impostos(TDANFeRave& d, double x0, double y) {
  const TICMSTot& t = d.Nota().Total.ICMSTot;
  const double x = x0 + kRotulo, topo = y;
  const bool aprox = !(t.vTotTrib == plat::Decimal());
  // The approximation box is paid for by the first four boxes, so that the row keeps its width: 4
  // x 50 + 51 = 251 without it, 4 x 39 + 44 + 51 = 251 with it.
  const double w = 50 - (aprox ? 11 : 0);
  const unsigned meio = bTopo | bEsquerda;
  // Narrowed by the tax-approximation box, a caption that no longer fits takes its short form.
  auto legenda = [&](const char* longa, const char* curta) {
    // This t is the caption and hides the totals of the same name outside the lambda. The test
    // measures the caption in capitals, against 48.5 in a 50 wide box and 37.5 in a 39 wide one.
    const QString t = QString::fromUtf8(longa);
    const QString maiusculas = Q(DFeUtil::MaiusculasComAcentos(t.toStdString()));
    return plat::TextMetrics::widthMm(maiusculas, d.FonteTitulo()) > w - 1.5 ? QString::fromUtf8(curta) : t;
  };
  d.DesenharCaixa(bTopo, legenda("Base de Cálculo do ICMS", "Base de Cálc. ICMS"), x, y, w, 5.7, Valor(t.vBC), alDireita);
  d.DesenharCaixa(meio, QStringLiteral("Valor do ICMS"), d.CursorX, y, w, 5.7, Valor(t.vICMS), alDireita);
  d.DesenharCaixa(meio, legenda("Base de Cálculo do ICMS Subst.", "Base Cálc. ICMS Subst."), d.CursorX, y, w, 5.7,
                  Valor(t.vBCST), alDireita);
  d.DesenharCaixa(meio, legenda("Valor do ICMS Substituição", "Valor ICMS Subst."), d.CursorX, y, w, 5.7, Valor(t.vST),
                  alDireita);
  if (aprox) d.DesenharCaixa(bEsquerda, TituloDaAproximacao(d), d.CursorX, y, 44, 5.7, ValorDaAproximacao(d), alDireita);
  d.DesenharCaixa(meio, QStringLiteral("Valor Total dos Produtos"), d.CursorX, y, 51, 5.7, Valor(t.vProd), alDireita, true,
                  false, true);
  y = d.CursorY;
  d.DesenharCaixa(bTopo, QStringLiteral("Valor do Frete"), x, y, 40, 5.7, Valor(t.vFrete), alDireita);
  d.DesenharCaixa(meio, QStringLiteral("Valor do Seguro"), d.CursorX, y, 40, 5.7, Valor(t.vSeg), alDireita);
  d.DesenharCaixa(meio, QStringLiteral("Desconto"), d.CursorX, y, 39, 5.7, Valor(t.vDesc), alDireita);
  d.DesenharCaixa(meio, QStringLiteral("Outras Despesas Acessórias"), d.CursorX, y, 40, 5.7, Valor(t.vOutro), alDireita);
  d.DesenharCaixa(meio, QStringLiteral("Valor do IPI"), d.CursorX, y, 41, 5.7, Valor(t.vIPI), alDireita);
  d.DesenharCaixa(meio, QStringLiteral("VALOR TOTAL DA NOTA FISCAL"), d.CursorX, y, 51, 5.7, Valor(t.vNF), alDireita, true,
                  false, true);
  y = d.CursorY + 0.08;
  DesenharRotuloPaisagem(d, x, topo, y, QStringLiteral("CALCULO"), QStringLiteral("IMPOSTO"));
  return y;
}

double Transportador(TDANFeRave& d, double x0, double y) {
  const TTransp& tr = d.Nota().Transp;
  const double x = x0 + kRotulo, topo = y, h = 6.2;
  const unsigned meio = bTopo | bEsquerda;
  const double dados = d.TamanhoDados;
  d.DesenharCaixa(bTopo, QStringLiteral("Nome / Razão Social"), x, y, 120, h, Q(tr.Transporta.xNome));
  d.DesenharCaixa(meio, QStringLiteral("Frete Por Conta"), d.CursorX, y, 29, h, TextoDoFrete(tr.modFrete), alCentro);
  // TamanhoDados belongs to the driver and applies to the boxes drawn after it is set. It is
  // changed for the ANTT code alone and put back straight after; otherwise the rest of the page
  // would keep that size.
  d.TamanhoDados = d.Impressora.TamanhoFonte_ANTT;
  d.DesenharCaixa(meio, QStringLiteral("Código ANTT"), d.CursorX, y, 23, h, Q(tr.veicTransp.RNTC), alCentro);
  d.TamanhoDados = dados;
  d.DesenharCaixa(meio, QStringLiteral("Placa do Veículo"), d.CursorX, y, 27, h, Q(tr.veicTransp.placa), alCentro);
  d.DesenharCaixa(meio, QStringLiteral("Estado"), d.CursorX, y, 14, h, Q(tr.veicTransp.UF), alCentro);
  d.DesenharCaixa(meio, QStringLiteral("CNPJ / CPF"), d.CursorX, y, 38, h, CnpjOuCpf(tr.Transporta.CNPJCPF), alCentro, true,
                  false, true);
  y = d.CursorY;
  d.DesenharCaixa(bTopo, QStringLiteral("Endereço"), x, y, 132, h, Q(tr.Transporta.xEnder));
  d.DesenharCaixa(meio, QStringLiteral("Município"), d.CursorX, y, 65, h, Q(tr.Transporta.xMun), alCentro);
  d.DesenharCaixa(meio, QStringLiteral("Estado"), d.CursorX, y, 14, h, Q(tr.Transporta.UF), alCentro);
  d.DesenharCaixa(meio, QStringLiteral("Inscrição Estadual"), d.CursorX, y, 40, h, Q(tr.Transporta.IE), alCentro, true,
                  false, true);
  y = d.CursorY;
  // With no volume the row is still drawn, its values empty.
  const TVolCollectionItem vazio;
  const int volumes = std::max(1, tr.Vol.Count());
  for (int i = 0; i < volumes; ++i) {
    // Tells a missing volume from one with zero amounts: the first leaves quantity and weights
    // blank, while a recorded quantity of zero prints as 0.
    const bool tem = i < tr.Vol.Count();
    const TVolCollectionItem& v = tem ? tr.Vol[i] : vazio;
    d.DesenharCaixa(bTopo, QStringLiteral("Quantidade"), x, y, 41, h, tem ? QString::number(v.qVol) : QString(), alDireita);
    d.DesenharCaixa(meio, QStringLiteral("Espécie"), d.CursorX, y, 43, h, Q(v.esp), alCentro);
    d.DesenharCaixa(meio, QStringLiteral("Marca"), d.CursorX, y, 44, h, Q(v.marca), alCentro);
    d.DesenharCaixa(meio, QStringLiteral("Numero"), d.CursorX, y, 41, h, Q(v.nVol), alCentro);
    d.DesenharCaixa(meio, QStringLiteral("Peso Bruto"), d.CursorX, y, 41, h, tem ? Valor(v.pesoB, "#,##0.000") : QString(),
                    alDireita);
    d.DesenharCaixa(meio, QStringLiteral("Peso Líquido"), d.CursorX, y, 41, h, tem ? Valor(v.pesoL, "#,##0.000") : QString(),
                    alDireita, true, false, true);
    y = d.CursorY;
  }
  y += 0.08;
  DesenharRotuloPaisagem(d, x, topo, y, QStringLiteral("TRANSPORTADOR"), QStringLiteral("VOLUMES TRANSP."));
  return y;
}

// The ISSQN row ending at yf (the section below closes it); returns its top.
double Issqn(TDANFeRave& d, double x0, double yf) {
  const TNFe& n = d.Nota();
  const auto& iss = n.Total.ISSQNtot;
  // Worked out upwards from the section below. With that section's top at 161 the row runs from
  // 154.3 to 161, and 154.3 becomes the lower limit of the items table.
  const double x = x0 + kRotulo, y = yf - 5.7 - 1, h = 6.7;
  // The bottom line is left out as well, because the top line of the additional information box
  // falls in the same place.
  const unsigned meio = bTopo | bBaixo | bEsquerda;
  d.DesenharCaixa(bTopo | bBaixo, QStringLiteral("Inscrição Municipal"), x, y, 62, h, Q(n.Emit.IM));
  d.DesenharCaixa(meio, QStringLiteral("Valor Total dos Serviços"), d.CursorX, y, 63, h, Valor(iss.vServ), alDireita);
  d.DesenharCaixa(meio, QStringLiteral("Base de Cálculo do ISSQN"), d.CursorX, y, 63, h, Valor(iss.vBC), alDireita);
  d.DesenharCaixa(meio, QStringLiteral("Valor do ISSQN"), d.CursorX, y, 63, h, Valor(iss.vISS), alDireita, true, false, true);
  DesenharRotuloPaisagem(d, x, y, yf, QStringLiteral("CALC."), QStringLiteral("ISSQN"));
  return y;
}

// The additional information of height h ending at yb; takes the lines that fit from `resto` and
// returns the section's top.
double DadosAdicionais(TDANFeRave& d, double x0, double h, double yb, bool primeira, QStringList& resto) {
  const double x = x0 + kRotulo, topo = yb - h;
  // The box reserved for the tax authority appears on the first page alone. Continuation pages
  // give the whole width to the information text.
  if (primeira) {
    d.DesenharCaixa(0, QStringLiteral("Informações Complementares"), x, topo, 176, h, {});
    d.DesenharCaixa(bEsquerda, QStringLiteral("Reservado ao Fisco"), d.CursorX, topo, 75, h, {}, alEsquerda, true, false, true);
  } else {
    d.DesenharCaixa(0, QStringLiteral("Informações Complementares"), x, topo, 0, h, {}, alEsquerda, true, false, true);
  }
  DesenharRotuloPaisagem(d, x, topo, yb, QStringLiteral("DADOS ADICIONAIS"));
  // What does not fit stays in resto, and that keeps the page loop going. The 14.5 is also passed
  // to AlturaDosDadosAdicionais in DesenharPaisagem; keep the two equal, so that the height is
  // reckoned for the text as it is drawn.
  TextoDosDadosAdicionais(d, x, topo, yb, h, 14.5, resto);
  return topo;
}

// The items table from y down to yi, from the next item not yet printed.
void Itens(TDANFeRave& d, const TTabelaDeItens& tabela, double y, double yi) {
  // The left edge comes from the first column of the prepared table, so tabela.x must not be
  // empty. The frame reaches to d.R, which has to be the content's limit and not the page's by
  // now.
  const double x = tabela.x.front();
  DesenharRotuloPaisagem(d, x, y, yi, QStringLiteral("DADOS DOS PRODUTOS / SERVIÇOS"));
  d.DesenharCaixa(bTopo, {}, x, y, d.R - x, yi - y, {});
  TabelaDeItens(d, tabela, y, yi);
}

}  // namespace

void DesenharPaisagem(TDANFeRave& d) {
  const TNFe& n = d.Nota();
  // The width passed is that of the information box on the first page, 176, less 3. If that box
  // changes in DadosAdicionais, this must change with it.
  QStringList adicionais = IniciarNota(d, 176 - 3);
  // The page's right limit; with the stub at the right the content ends 22 before it.
  const double limite = d.R;
  const bool aDireita = d.Impressora.LocalImpCanhoto != 0;
  const double x0 = aDireita ? d.L : d.L + kEspacoDoCanhoto;
  const double direita = aDireita ? limite - kEspacoDoCanhoto : limite;
  // The marks are placed 5 in from the left of the content and 5 above the bottom limit; the last
  // value is the content's width less 5 at either side.
  const TEstiloMarcas marcas{28, 33, {x0 + 5, d.B - 5}, {x0 + 5, d.B - 5}, 33, true, x0 + 5, direita - x0 - 10};
  const TLayoutCabecalho cabecalho{x0, 106, 41, QStringLiteral(" - FOLHA "), d.TamanhoDados, 0.39, true, true, 82,
                                   true};
  // Prepared once for the whole note, so the columns stay the same from page to page. They start
  // after the 6 wide label box.
  const TTabelaDeItens itens = PrepararTabelaDeItens(d, x0 + kRotulo, direita, TPaginaDANFE::Paisagem);
  bool primeira = true;
  // The first page is drawn even for a note without items. After that the loop needs progress from
  // its sections: the table has to move ProximoItem on and the information block has to take lines
  // out of adicionais.
  while (primeira || d.ProximoItem < n.Det.Count() || !adicionais.isEmpty()) {
    d.NovaPagina();
    // R is wide while the stub and the marks are drawn and is narrowed to the content's limit
    // before the header, as the sections from there on measure against it.
    d.R = limite;
    if (primeira) Canhoto(d, aDireita ? limite - kCanhoto : d.L, aDireita);
    MarcasDagua(d, marcas);
    d.R = direita;
    double y = Cabecalho(d, d.T, cabecalho);
    // From here the page is built from the bottom: the footer gives yb, and yi then moves up with
    // each section stacked on it.
    const double yb = Rodape(d, x0, d.B);
    double yi = yb;
    if (primeira) {
      y = Destinatario(d, x0, y);
      y = Local(d, x0, y, QStringLiteral("RETI"), QStringLiteral("RADA"), n.Retirada);
      y = Local(d, x0, y, QStringLiteral("ENTRE"), QStringLiteral("GA"), n.Entrega);
      y = Fatura(d, x0, y);
      y = Impostos(d, x0, y);
      y = Transportador(d, x0, y);
      double h = 29;
      // The height must be settled before the block is drawn, because the block hangs from its
      // bottom edge yb and a greater h moves its top up into the items area.
      if (d.Impressora.ExpandirDadosAdicionaisAuto) h = AlturaDosDadosAdicionais(d, h, 78, 14.5, int(adicionais.size()));
      yi = DadosAdicionais(d, x0, h, yb, true, adicionais);
      if (n.Total.ISSQNtot.vServ > plat::Decimal()) yi = Issqn(d, x0, yi);
    } else if (!adicionais.isEmpty()) {
      // While items are pending the block keeps its 29 and leaves the rest to the table. With none
      // left it takes the whole page below the header: with y = 50 and yb = 195 that is 145.
      yi = DadosAdicionais(d, x0, d.ProximoItem < n.Det.Count() ? 29 : yb - y, yb, false, adicionais);
    }
    // An area too short for the header and one item line leaves the items to the next page.
    if (d.ProximoItem < n.Det.Count() && yi - y >= kAreaMinimaDeItens) Itens(d, itens, y, yi);
    primeira = false;
  }
  // Gives the driver back its full right limit, which the loop leaves narrowed; a following note
  // would otherwise take the narrowed value as the page's limit.
  d.R = limite;
}

}  // namespace nfe
