/*
 * Draws a note's DANFE in portrait, page by page, with a horizontal title line above most
 * sections. DesenharRetrato lays the first page's sections from the top down, each returning the y
 * for the next, then stacks footer, additional information and ISSQN from the bottom up and fills
 * what lies between with items. Further pages are added while items or information lines remain.
 * The helpers share the driver's cursor, data font size and next item, so boxes have to be drawn
 * in reading order and a changed font size has to be restored.
 */
#include "norvane/nfe_services/NfxDANFeCBRaveRetrato.h"

#include "norvane/nfe_model/NfxDFeUtil.h"
#include "norvane/nfe_services/NfxDANFeCBRave.h"
#include "norvane/nfe_services/NfxDANFeCBRaveComum.h"

namespace nfe {

namespace {

void Canhoto(TDANFeRave& d, double y0) {
  const TNFe& n = d.Nota();
  const double L = d.L, R = d.R;
  // The stub is 18 high: a 35 wide box for the number at the right, the statement at the upper
  // left, and date and signature below it. The lower boxes start at y0 + 9.92, 0.08 inside the 10
  // high statement box, so that the borders run together.
  d.DesenharCaixa(0, {}, R - 35, y0, 35, 18, {});
  d.DesenharCaixa(bDireita, {}, L, y0, R - L - 35, 10, {});
  d.DesenharCaixa(bTopo, QStringLiteral("DATA DE RECEBIMENTO"), L, y0 + 9.92, 40, 8, {});
  // The width is what remains after the 40 of the date box and the 35 of the number box. With R -
  // L = 200 it is 125, from L + 39.92 to L + 164.92, where the number box begins at L + 165.
  d.DesenharCaixa(bTopo | bDireita, QStringLiteral("IDENTIFICAÇÃO E ASSINATURA DO RECEBEDOR"), L + 39.92, y0 + 9.92,
                  R - L - 75, 8, {});
  plat::LayoutCanvas c = d.Pagina();
  const bool courier = d.Courier();
  const plat::LayoutFont f = d.Fonte(courier ? 6.9 : 8, true);
  const double lh = d.AlturaDaLinha(f);
  const double xc = L + (R - L - 35) / 2;
  QStringList linhas;
  const QString texto = "Recebemos de " + Q(n.Emit.xNome) + " os produtos/serviços constantes da NFe indicada ao lado";
  // The statement is split by its number of characters, not by measured width, and the limit
  // depends on the font in use. A change to the font sizes above calls for new limits.
  if (texto.size() > (courier ? 108 : 100))
    linhas << "Recebemos de " + Q(n.Emit.xNome) << QStringLiteral("os produtos/serviços constantes da NFe indicada ao lado");
  else
    linhas << texto;
  // The summary follows as a further line, which makes three with a split statement. The
  // configured text, when there is one, takes the place of the built one.
  if (d.Impressora.ExibirResumoCanhoto)
    linhas << (d.Impressora.ExibirResumoCanhoto_Texto.empty()
                   ? "Emissão:" + Data(n.Ide.dEmi) + " Dest/Rem:" + Q(n.Dest.xNome) + " Total:" + Valor(n.Total.ICMSTot.vNF)
                   : Q(d.Impressora.ExibirResumoCanhoto_Texto));
  double y = y0 + d.AlturaDoTexto(f);
  for (const QString& l : linhas) {
    c.text({xc, y}, l, f, plat::HAlign::Center);
    y += lh;
  }
  const plat::LayoutFont fd = d.FonteDados().withBold();
  const double lhd = d.AlturaDaLinha(fd);
  // The three lines are centred on R - 17.5, the middle of the 35 wide box, with the first
  // baseline two line heights below its top.
  y = y0 + 2 * lhd;
  for (const QString& l : {QStringLiteral("NF-e"), "Nº: " + d.NumeroTexto, "SÉRIE: " + d.SerieTexto}) {
    c.text({R - 17.5, y}, l, fd, plat::HAlign::Center);
    y += lhd;
  }
  plat::LayoutPen pontilhada = plat::LayoutPen::dotted(d.Caneta().widthMm, d.CorDaLinha);
  c.horizontalLine(L, R, y0 + 18 + 3, pontilhada);
}

// Writes a section title and returns the y where the section's boxes start, 3.5 further down. The
// blocks stacked from the bottom use the same 3.5 directly, so the figure must change in all those
// places together.
double Titulo(TDANFeRave& d, double y, const QString& texto) {
  d.Pagina().text({d.L, y + 3}, texto, d.Fonte(7, true));
  return y + 3.5;
}

// Three rows of boxes under a title. A box after the first takes its x from CursorX, and the last
// one in a row passes true as its final argument before CursorY is read for the next row.
double Destinatario(TDANFeRave& d, double y) {
  const TNFe& n = d.Nota();
  const TenderDest& e = n.Dest.EnderDest;
  const QString es = n.Ide.tpNF == tnSaida ? QStringLiteral("Saida") : QStringLiteral("Entrada");
  y = Titulo(d, y, QStringLiteral("DESTINATÁRIO / REMETENTE"));
  d.DesenharCaixa(0, QStringLiteral("Nome / Razão Social"), d.L, y, 132, 5.7, Q(n.Dest.xNome));
  d.DesenharCaixa(bEsquerda, QStringLiteral("CNPJ / CPF"), d.CursorX, y, 41, 5.7, CnpjOuCpf(n.Dest.CNPJCPF), alCentro);
  d.DesenharCaixa(bEsquerda, QStringLiteral("Data de Emissão"), d.CursorX, y, 21, 5.7, Data(n.Ide.dEmi), alCentro, true,
                  false, true);
  y = d.CursorY;
  d.DesenharCaixa(bTopo, QStringLiteral("Endereço"), d.L, y, 93, 5.7, Endereco(e.xLgr, e.nro, e.xCpl));
  d.DesenharCaixa(bTopo | bEsquerda, QStringLiteral("Bairro"), d.CursorX, y, 50, 5.7, Q(e.xBairro));
  // A zero CEP is treated as not given and leaves the box empty.
  d.DesenharCaixa(bTopo | bEsquerda, QStringLiteral("CEP"), d.CursorX, y, 30, 5.7, e.CEP ? Cep(e.CEP) : QString(), alCentro);
  d.DesenharCaixa(bTopo | bEsquerda, "Data de " + es, d.CursorX, y, 21, 5.7, Data(n.Ide.dSaiEnt), alCentro, true, false,
                  true);
  y = d.CursorY;
  d.DesenharCaixa(bTopo, QStringLiteral("Município"), d.L, y, 85, 5.7, Q(e.xMun));
  d.DesenharCaixa(bTopo | bEsquerda, QStringLiteral("Fone / Fax"), d.CursorX, y, 40, 5.7,
                  Q(DFeUtil::MascaraTelefone(e.fone)), alCentro);
  d.DesenharCaixa(bTopo | bEsquerda, QStringLiteral("Estado"), d.CursorX, y, 10, 5.7, Q(e.UF), alCentro);
  d.DesenharCaixa(bTopo | bEsquerda, QStringLiteral("Inscrição Estadual"), d.CursorX, y, 38, 5.7, Q(n.Dest.IE), alCentro);
  d.DesenharCaixa(bTopo | bEsquerda, "Hora de " + es, d.CursorX, y, 21, 5.7, HoraDeSaidaEntrada(n), alCentro, true,
                  false, true);
  return d.CursorY + 0.08;
}

// Pick-up or delivery place, only when the group names a CNPJ or CPF.
double Local(TDANFeRave& d, double y, const QString& titulo, const TLocal& l) {
  // An unchanged y means that neither title nor space is used for a place that is not given.
  if (EmBranco(l.CNPJCPF)) return y;
  y = Titulo(d, y, titulo);
  const double dados = d.TamanhoDados;
  // With Courier the CNPJ or CPF is set at size 8 in its 34 wide box. The former size is put back
  // before the address is drawn, since TamanhoDados is shared by the whole page.
  if (d.Courier()) d.TamanhoDados = 8;
  d.DesenharCaixa(0, QStringLiteral("CNPJ/CPF"), d.L, y, 34, 5.7, CnpjOuCpf(l.CNPJCPF), alCentro);
  d.TamanhoDados = dados;
  d.DesenharCaixa(bEsquerda, QStringLiteral("Endereço"), d.CursorX, y, 0, 5.7,
                  EnderecoDoLocal(l), alEsquerda, true, false, true);
  return d.CursorY + 0.08;
}

// Without invoice or duplicates this comes down to one box with the payment terms, or to nothing
// for ipOutras. Otherwise the optional invoice row is followed by the grid, whose headings and
// frames are drawn even when there are no duplicates.
double Fatura(TDANFeRave& d, double y) {
  const TNFe& n = d.Nota();
  const bool temFatura = !EmBranco(n.Cobr.Fat.nFat);
  if (!temFatura && n.Cobr.Dup.Count() == 0) {
    if (n.Ide.indPag == ipOutras) return y;
    y = Titulo(d, y, QStringLiteral("FATURA/DUPLICATAS"));
    d.DesenharCaixa(0, QStringLiteral("\u00a0"), d.L, y, 35, 5.7,
                    n.Ide.indPag == ipVista ? QStringLiteral("PAGAMENTO À VISTA") : QStringLiteral("PAGAMENTO A PRAZO"),
                    alEsquerda, true, false, true);
    return y + 5.7 + 0.5;
  }
  // The height of the grid is reckoned from here, above the title, although its frames start below
  // the title and the invoice row.
  const double yTitulo = y;
  y = Titulo(d, y, QStringLiteral("FATURA/DUPLICATAS"));
  if (temFatura) {
    d.DesenharCaixa(bDireita, QStringLiteral("Número da Fatura"), d.L, y, 30, 5.7, Q(n.Cobr.Fat.nFat));
    d.DesenharCaixa(bEsquerda | bDireita, QStringLiteral("Valor Original"), d.CursorX, y, 30, 5.7, Valor(n.Cobr.Fat.vOrig));
    d.DesenharCaixa(bEsquerda | bDireita, QStringLiteral("Valor do Desconto"), d.CursorX, y, 30, 5.7, Valor(n.Cobr.Fat.vDesc));
    d.DesenharCaixa(bEsquerda, QStringLiteral("Valor Líquido"), d.CursorX, y, 30, 5.7, Valor(n.Cobr.Fat.vLiq), alEsquerda,
                    true, false, true);
    y += 5.7;
  }
  plat::LayoutCanvas c = d.Pagina();
  const plat::LayoutFont ft = d.FonteTitulo().withUnderline();
  const plat::LayoutFont fd = d.Fonte(d.Courier() ? 8 : 7);
  const double lh = d.AlturaDaLinha(fd);
  double yl = y + d.AlturaDaLinha(ft);
  for (int g = 0; g < 3; ++g) {
    const double x = d.L + 67 * g;
    c.text({x + 1, yl}, QStringLiteral("NÚMERO"), ft);
    c.text({x + 22 + 9.5, yl}, QStringLiteral("VENCIMENTO"), ft, plat::HAlign::Center);
    c.text({x + 62, yl}, QStringLiteral("VALOR"), ft, plat::HAlign::Right);
  }
  for (int i = 0; i < n.Cobr.Dup.Count(); ++i) {
    // Moves down before the first of every three duplicates, so item 0 leaves the heading line and
    // item 3 starts a second data line.
    if (i % 3 == 0) yl += lh;
    const double x = d.L + 67 * (i % 3);
    const auto& dup = n.Cobr.Dup[i];
    c.text({x + 1, yl}, Q(dup.nDup), fd);
    c.text({x + 22 + 9.5, yl}, Data(dup.dVenc), fd, plat::HAlign::Center);
    c.text({x + 62, yl}, Valor(dup.vDup), fd, plat::HAlign::Right);
  }
  // Since yTitulo lies 3.5 above the boxes, the frame ends 3.5 + 1 less one text height below the
  // last baseline. With a text height of 2.5 that is 2. The 5.7 is taken off because y has already
  // moved past the invoice row.
  const double alto = yl - yTitulo - d.AlturaDoTexto(fd) - (temFatura ? 5.7 : 0) + 1;
  d.DesenharCaixa(0, {}, d.L, y, 67, alto, {});
  d.DesenharCaixa(bEsquerda, {}, d.L + 67, y, 67, alto, {});
  d.DesenharCaixa(bEsquerda, {}, d.L + 134, y, d.R - d.L - 134, alto, {});
  return y + alto + 0.2;
}

double Impostos(TDANFeRave& d, double y) {
  const TNFe& n = d.Nota();
  const TICMSTot& t = n.Total.ICMSTot;
  const bool aprox = !(t.vTotTrib == plat::Decimal());
  // Four boxes give up 10 each to make room for the 40 wide approximation box: 4 x 38.5 = 154 and
  // 4 x 28.5 + 40 = 154. The products total thus starts at 154 in both cases, directly above the
  // note total, which follows 5 x 30.8 = 154.
  const double w = 38.5 - (aprox ? 10 : 0);
  y = Titulo(d, y, QStringLiteral("CÁLCULO DO IMPOSTO"));
  d.DesenharCaixa(0, QStringLiteral("Base de Cálc. ICMS"), d.L, y, w, 5.7, Valor(t.vBC), alDireita);
  d.DesenharCaixa(bEsquerda, QStringLiteral("Valor do ICMS"), d.CursorX, y, w, 5.7, Valor(t.vICMS), alDireita);
  d.DesenharCaixa(bEsquerda, QStringLiteral("Base Cálc. ICMS Subst."), d.CursorX, y, w, 5.7, Valor(t.vBCST), alDireita);
  d.DesenharCaixa(bEsquerda, QStringLiteral("Valor ICMS Subst."), d.CursorX, y, w, 5.7, Valor(t.vST), alDireita);
  if (aprox) d.DesenharCaixa(bEsquerda, TituloDaAproximacao(d), d.CursorX, y, 40, 5.7, ValorDaAproximacao(d), alDireita);
  d.DesenharCaixa(bEsquerda, QStringLiteral("Valor Total dos Produtos"), d.CursorX, y, 40, 5.7, Valor(t.vProd), alDireita,
                  true, false, true);
  y = d.CursorY;
  d.DesenharCaixa(bTopo, QStringLiteral("Valor do Frete"), d.L, y, 30.8, 5.7, Valor(t.vFrete), alDireita);
  d.DesenharCaixa(bTopo | bEsquerda, QStringLiteral("Valor do Seguro"), d.CursorX, y, 30.8, 5.7, Valor(t.vSeg), alDireita);
  d.DesenharCaixa(bTopo | bEsquerda, QStringLiteral("Desconto"), d.CursorX, y, 30.8, 5.7, Valor(t.vDesc), alDireita);
  d.DesenharCaixa(bTopo | bEsquerda, QStringLiteral("Outras Desp. Acessórias"), d.CursorX, y, 30.8, 5.7, Valor(t.vOutro),
                  alDireita);
  d.DesenharCaixa(bTopo | bEsquerda, QStringLiteral("Valor do IPI"), d.CursorX, y, 30.8, 5.7, Valor(t.vIPI), alDireita);
  d.DesenharCaixa(bTopo | bEsquerda, QStringLiteral("VALOR TOTAL DA NOTA FISCAL"), d.CursorX, y, 40, 5.7, Valor(t.vNF),
                  alDireita, true, false, true);
  return d.CursorY + 0.08;
}

double Transportador(TDANFeRave& d, double y) {
  const TTransp& tr = d.Nota().Transp;
  y = Titulo(d, y, QStringLiteral("TRANSPORTADOR / VOLUMES TRANSPORTADOS"));
  // The size is saved because two boxes of this row change it: the freight text is set at 8 and
  // the ANTT code at its configured size. It must be restored before the vehicle plate, or the
  // rest of the page would keep the ANTT size.
  const double dados = d.TamanhoDados;
  d.DesenharCaixa(0, QStringLiteral("Nome / Razão Social"), d.L, y, 90, 5.7, Q(tr.Transporta.xNome));
  d.TamanhoDados = 8;
  d.DesenharCaixa(bEsquerda, QStringLiteral("Frete Por Conta"), d.CursorX, y, 27, 5.7,
                  TextoDoFrete(tr.modFrete), alCentro);
  d.TamanhoDados = d.Impressora.TamanhoFonte_ANTT;
  d.DesenharCaixa(bEsquerda, QStringLiteral("Código ANTT"), d.CursorX, y, 19, 5.7, Q(tr.veicTransp.RNTC), alCentro);
  d.TamanhoDados = dados;
  d.DesenharCaixa(bEsquerda, QStringLiteral("Placa do Veículo"), d.CursorX, y, 22, 5.7, Q(tr.veicTransp.placa), alCentro);
  d.DesenharCaixa(bEsquerda, QStringLiteral("UF"), d.CursorX, y, 8, 5.7, Q(tr.veicTransp.UF), alCentro);
  d.DesenharCaixa(bEsquerda, QStringLiteral("CNPJ / CPF"), d.CursorX, y, 30, 5.7, CnpjOuCpf(tr.Transporta.CNPJCPF), alCentro,
                  true, false, true);
  y = d.CursorY;
  d.DesenharCaixa(bTopo, QStringLiteral("Endereço"), d.L, y, 90, 5.7, Q(tr.Transporta.xEnder));
  d.DesenharCaixa(bTopo | bEsquerda, QStringLiteral("Município"), d.CursorX, y, 68, 5.7, Q(tr.Transporta.xMun), alCentro);
  d.DesenharCaixa(bTopo | bEsquerda, QStringLiteral("UF"), d.CursorX, y, 8, 5.7, Q(tr.Transporta.UF), alCentro);
  d.DesenharCaixa(bTopo | bEsquerda, QStringLiteral("Inscrição Estadual"), d.CursorX, y, 30, 5.7, Q(tr.Transporta.IE),
                  alCentro, true, false, true);
  y = d.CursorY;
  // One row per volume; a note without volumes gets no row here, so the section ends after the
  // address.
  for (int i = 0; i < tr.Vol.Count(); ++i) {
    const auto& v = tr.Vol[i];
    d.DesenharCaixa(bTopo, QStringLiteral("Quantidade"), d.L, y, 20, 5.7, QString::number(v.qVol), alDireita);
    d.DesenharCaixa(bTopo | bEsquerda, QStringLiteral("Espécie"), d.CursorX, y, 34, 5.7, Q(v.esp), alCentro);
    d.DesenharCaixa(bTopo | bEsquerda, QStringLiteral("Marca"), d.CursorX, y, 50, 5.7, Q(v.marca), alCentro);
    d.DesenharCaixa(bTopo | bEsquerda, QStringLiteral("Numero"), d.CursorX, y, 30, 5.7, Q(v.nVol), alCentro);
    d.DesenharCaixa(bTopo | bEsquerda, QStringLiteral("Peso Bruto"), d.CursorX, y, 30, 5.7, Valor(v.pesoB, "#,##0.000"),
                    alDireita);
    d.DesenharCaixa(bTopo | bEsquerda, QStringLiteral("Peso Líquido"), d.CursorX, y, 30, 5.7, Valor(v.pesoL, "#,##0.000"),
                    alDireita, true, false, true);
    y = d.CursorY;
  }
  return y + 0.08;
}

// The additional information of height h ending at yb; takes the lines that fit from `resto`.
double BlocoDadosAdicionais(TDANFeRave& d, double h, double yb, bool primeira, QStringList& resto) {
  // The block takes h plus 4: 3.5 for the title and 0.5 left free below the box. With yb = 280 and
  // h = 32 the title starts at 244 and the box runs from 247.5 to 279.5.
  const double yh = yb - h - 4;
  Titulo(d, yh, QStringLiteral("DADOS ADICIONAIS"));
  // The first page shares the width with the box reserved for the tax authority. Later pages have
  // no such box and use the full width, though the lines in resto were prepared once, for the
  // first page.
  const double w = primeira ? 124 : d.R - d.L;
  d.DesenharCaixa(0, QStringLiteral("Informações Complementares"), d.L, yh + 3.5, w, h, {});
  if (primeira) d.DesenharCaixa(bEsquerda, QStringLiteral("Reservado ao Fisco"), d.CursorX, yh + 3.5, 70, h, {}, alEsquerda,
                                true, false, true);
  // Lines that do not fit remain in resto and bring about another page. The 16 has to match the
  // one given to AlturaDosDadosAdicionais in DesenharRetrato.
  TextoDosDadosAdicionais(d, d.L, yh + 3.5, yh + 3.5 + h, h, 16, resto);
  return yh;
}

// The items table from y down to yi, from the next item not yet printed.
void Itens(TDANFeRave& d, const TTabelaDeItens& tabela, double y, double yi) {
  // The title takes the first 3.5 of the area, so the frame and the rows have that much less than
  // yi - y.
  y = Titulo(d, y, QStringLiteral("DADOS DOS PRODUTOS / SERVIÇOS"));
  d.Pagina().rect(QRectF(d.L, y, d.R - d.L, yi - y), d.Caneta());
  TabelaDeItens(d, tabela, y, yi);
}

}  // namespace

// Expects the driver to have a current note and draws it from the first page to the last. The
// items table and the information lines are prepared before the loop and used up across the pages.
void DesenharRetrato(TDANFeRave& d) {
  const TNFe& n = d.Nota();
  // The width is the first page's information box, 124, less 3; it has to follow any change to
  // that box in BlocoDadosAdicionais.
  QStringList adicionais = IniciarNota(d, 124 - 3);
  const TTabelaDeItens itens = PrepararTabelaDeItens(d, d.L, d.R, TPaginaDANFE::Retrato);
  const TEstiloMarcas marcas{25, 45, {d.L + 5, d.B - 5}, {d.L + 80, d.B - 85}, 45, true, d.L + 5};
  const TLayoutCabecalho cabecalho{d.L, 85, d.Courier() ? 37.0 : 36.0, QStringLiteral("-FOLHA "),
                                   d.Courier() ? 6.3 : 8, 0.254, false, false, 75, true};
  bool primeira = true;
  // One page is drawn whatever the note contains. Further ones depend on ProximoItem moving on and
  // on adicionais getting shorter, so a section that makes no progress would keep the loop
  // running.
  while (primeira || d.ProximoItem < n.Det.Count() || !adicionais.isEmpty()) {
    d.NovaPagina();
    double y = d.T;
    if (d.Impressora.LocalImpCanhoto == 0) {
      if (primeira) Canhoto(d, y);
      // The 24 are the 18 of the stub and 6 of space. They are added on later pages too, where no
      // stub is drawn, so the header stands at the same height throughout.
      y += 24;
    }
    MarcasDagua(d, marcas);
    y = Cabecalho(d, y, cabecalho);
    double yi;
    if (primeira) {
      y = Destinatario(d, y);
      y = Local(d, y, QStringLiteral("LOCAL DE RETIRADA"), n.Retirada);
      y = Local(d, y, QStringLiteral("LOCAL DE ENTREGA"), n.Entrega);
      y = Fatura(d, y);
      y = Impostos(d, y);
      y = Transportador(d, y);
      double yb = d.B;
      // With the stub at the foot, the footer moves up to B - 24. This is done on the first page
      // alone; the others use the space down to B.
      if (d.Impressora.LocalImpCanhoto != 0) {
        Canhoto(d, d.B - 18);
        yb = d.B - 24;
      }
      yb = Rodape(d, d.L, yb);
      double h = 32;
      // The height is fixed before drawing because the block is placed from its bottom edge: a
      // greater h takes its space from the items table above.
      if (d.Impressora.ExpandirDadosAdicionaisAuto) h = AlturaDosDadosAdicionais(d, h, 110, 16, int(adicionais.size()));
      yi = BlocoDadosAdicionais(d, h, yb, true, adicionais);
      if (n.Total.ISSQNtot.vServ > plat::Decimal()) {
        // The ISSQN section needs 3.5 for the title, 5.7 for the row and 0.5 of space. With yi =
        // 244 it starts at 234.3 and its boxes run from 237.8 to 243.5. Its top then becomes the
        // lower limit of the items.
        const double yh = yi - 5.7 - 4;
        Titulo(d, yh, QStringLiteral("CÁLCULO DO ISSQN"));
        const auto& iss = n.Total.ISSQNtot;
        d.DesenharCaixa(0, QStringLiteral("Inscrição Municipal"), d.L, yh + 3.5, 50, 5.7, Q(n.Emit.IM));
        d.DesenharCaixa(bEsquerda, QStringLiteral("Valor Total dos Serviços"), d.CursorX, yh + 3.5, 48, 5.7, Valor(iss.vServ),
                        alDireita);
        d.DesenharCaixa(bEsquerda, QStringLiteral("Base de Cálculo do ISSQN"), d.CursorX, yh + 3.5, 48, 5.7, Valor(iss.vBC),
                        alDireita);
        d.DesenharCaixa(bEsquerda, QStringLiteral("Valor do ISSQN"), d.CursorX, yh + 3.5, 48, 5.7, Valor(iss.vISS),
                        alDireita, true, false, true);
        yi = yh;
      }
    } else {
      const double yb = Rodape(d, d.L, d.B);
      yi = yb;
      if (!adicionais.isEmpty()) {
        // With items pending the block stays at 32, even if the last of them ends on this page.
        // With none left it fills the page: y = 60 and yb = 280 give h = 212.5, a title at 63.5
        // and a box from 67 to 279.5.
        const double h = d.ProximoItem < n.Det.Count() ? 32 : yb - y - 4 - 3.5;
        yi = BlocoDadosAdicionais(d, h, yb, false, adicionais);
      }
    }
    // The table comes last because both of its limits depend on the other sections. It stops 0.5
    // above the section below, and items that do not fit wait for the next page.
    if (d.ProximoItem < n.Det.Count()) Itens(d, itens, y, yi - 0.5);
    primeira = false;
  }
}

}  // namespace nfe
