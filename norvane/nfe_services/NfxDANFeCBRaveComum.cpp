/*
 * Draws the parts that the portrait and landscape DANFE pages have in common: header, items table,
 * additional data, footer and watermarks. IniciarNota comes first for each note: it resets the
 * item position, stores the key, number and series that Cabecalho prints, and returns the wrapped
 * additional text. PrepararTabelaDeItens works out the columns, and TabelaDeItens then fills one
 * page with them. The position in the items lives in TDANFeRave and the remaining text in the
 * caller's list, so each call continues where the previous page stopped.
 */
#include "norvane/nfe_services/NfxDANFeCBRaveComum.h"

#include <QRegularExpression>
#include <QtMath>
#include <algorithm>
#include <cmath>

#include "norvane/nfe_model/NfxDFeUtil.h"
#include "norvane/nfe_services/NfxNFeUtil.h"
#include "platform/print/TextMetrics.h"

namespace nfe {

namespace {

const QColor kPrata(192, 192, 192);

// The columns of the items table with the widths of the page, adjusted by the printer's settings
// (code width, discount and per-item tax columns shown or not).
std::vector<TColunaDeItens> ColunasDosItens(const TDANFeRave& d, TPaginaDANFE pagina) {
  const bool paisagem = pagina == TPaginaDANFE::Paisagem;
  const TNfxNFeDANFERaveCB& p = d.Impressora;
  const TNFe& n = d.Nota();
  const bool simples = n.Emit.CRT == crtSimplesNacional;
  QString cst1 = simples ? QStringLiteral("CSO") : QStringLiteral("CST"), cst2;
  // The second header line "SN" follows a different rule on each page: the landscape page shows it
  // only for crtSimplesNacional, the portrait page for every regime other than crtRegimeNormal.
  if (paisagem ? simples : n.Emit.CRT != crtRegimeNormal) cst2 = QStringLiteral("SN");
  // Widths in millimetres, in the same order as the column list below and as the values in
  // TabelaDeItens; the three must change together. They add up to 198 on the portrait page and 258
  // on the landscape page. A width of 0 hides a column, as with the two tax substitution columns
  // in portrait.
  static const double retrato[18] = {15, 50, 12, 7, 7, 6, 11, 12, 13, 10, 11, 12, 0, 0, 9, 9, 7, 7};
  static const double larga[18] = {15, 67, 13, 7, 7, 9, 15, 13, 13, 11, 11, 15, 15, 11, 11, 11, 7, 7};
  const double* w = paisagem ? larga : retrato;
  std::vector<TColunaDeItens> col = {
      {QStringLiteral("CÓDIGO"), {}, w[0], alCentro},
      {QStringLiteral("DESCRIÇÃO DO PRODUTO / SERVIÇO"), {}, w[1], alEsquerda},
      {QStringLiteral("NCM/SH"), {}, w[2], alCentro},
      {cst1, cst2, w[3], alCentro},
      {QStringLiteral("CFOP"), {}, w[4], alCentro},
      {QStringLiteral("UND"), {}, w[5], alCentro},
      {QStringLiteral("QUANT."), {}, w[6], alDireita},
      {QStringLiteral("VALOR"), QStringLiteral("UNITÁRIO"), w[7], alDireita},
      {QStringLiteral("VALOR"), p.ImprimirTotalLiquido ? QStringLiteral("LÍQUIDO") : QStringLiteral("TOTAL"), w[8],
       alDireita},
      {p.ImprimirDescPorc ? QStringLiteral("DESC. %") : QStringLiteral("VALOR"),
       p.ImprimirDescPorc ? QString() : QStringLiteral("DESC."), w[9], alDireita},
      {QStringLiteral("V.APROX"), QStringLiteral("TRIBUT."), w[10], alDireita},
      {QStringLiteral("B.CÁLC."), QStringLiteral("DO ICMS"), w[11], alDireita},
      {QStringLiteral("B.CÁLC.ICMS"), QStringLiteral("SUBST.TRIB."), w[12], alDireita},
      {QStringLiteral("VAL.ICMS"), QStringLiteral("SUBST.TRIB."), w[13], alDireita},
      {QStringLiteral("VALOR"), QStringLiteral("ICMS"), w[14], alDireita},
      {QStringLiteral("VALOR"), QStringLiteral("IPI"), w[15], alCentro},
      {QStringLiteral("ALÍQ."), QStringLiteral("ICMS"), w[16], alCentro},
      {QStringLiteral("ALÍQ."), QStringLiteral("IPI"), w[17], alDireita}};
  if (p.TamanhoCampoCodigo != 0) {
    // The description gives up what the code column gains, so the total stays the same: a code
    // width of 25 in place of 15 takes the portrait description from 50 to 40. The description
    // must be adjusted first, while the old code width is still there.
    col[1].largura -= p.TamanhoCampoCodigo - col[0].largura;
    col[0].largura = p.TamanhoCampoCodigo;
  }
  if (!p.ImprimirDesconto) {
    if (paisagem) {
      // Of the 11 mm set free in landscape, 2 go to the code and 8 to the description. The last 1
      // mm ends up in the final column, because PrepararTabelaDeItens fixes the table's right
      // edge.
      col[0].largura += 2;
      col[1].largura += 8;
    } else {
      col[1].largura += col[9].largura;
    }
    // The column stays in the list with width 0 so that the indexes of the others do not move; the
    // drawing code skips it.
    col[9].largura = 0;
  }
  if (!p.ImprimirTributosItem) { col[1].largura += col[10].largura; col[10].largura = 0; }
  return col;
}

// The discount column of an item: the percentage of the gross value (rounded to one decimal on the
// portrait page) or the amount.
QString DescontoDoItem(const TDANFeRave& d, const TDetCollectionItem& it, TPaginaDANFE pagina) {
  if (!d.Impressora.ImprimirDescPorc) return Valor(it.Prod.vDesc);
  // An item without discount returns here, before the division by its gross value, and prints
  // without a percent sign.
  if (!(it.Prod.vDesc > plat::Decimal())) return QStringLiteral("0,00");
  const double pc = it.Prod.vDesc.toDouble() / (it.Prod.qCom * it.Prod.vUnCom).toDouble() * 100;
  // A discount of 5 on 3 x 50 is 3.333...%: the portrait page rounds it to 3.3 first and prints
  // "3,30%", while the landscape page keeps ten decimals and leaves the rounding to the mask.
  const plat::Decimal v = pagina == TPaginaDANFE::Retrato
                              ? plat::Decimal::fromString(QString::number(pc, 'f', 1).toStdString())
                              : plat::Decimal::fromDouble(pc, 10, plat::Rounding::HalfAwayFromZero);
  return Valor(v) + "%";
}

// The headers of the item columns.
plat::LayoutFont FonteDoCabecalho(const TDANFeRave& d, TPaginaDANFE pagina) {
  return pagina == TPaginaDANFE::Paisagem ? d.Fonte(5) : d.FonteTitulo().withBold();
}

// The thin line between two item lines.
plat::LayoutPen LayoutPenFina(TDANFeRave& d) { return plat::LayoutPen::solid(d.Caneta().widthMm / 2, QColor(128, 128, 128)); }

// Lowers the size of `f` until every line fits in `largura` (never below 5 points).
void AjustarAoEspaco(plat::LayoutFont& f, const QStringList& linhas, double largura) {
  // The reduced size is carried over to the next line, so the lines share one size in the end, the
  // one that the most demanding of them needs.
  for (const QString& l : linhas)
    while (f.pointSize > 5 && plat::TextMetrics::widthMm(l, f) > largura) f.pointSize -= 0.25;
}

// The number passes through a text with four decimals to become a Decimal, since Valor does not
// take a double.
QString Percentual(double p) { return "(" + Valor(plat::Decimal::fromString(QString::number(p, 'f', 4).toStdString())) + "%)"; }

}  // namespace

bool EmBranco(const std::string& s) { return Q(s).trimmed().isEmpty(); }

QString Endereco(const std::string& xLgr, const std::string& nro, const std::string& xCpl) {
  QString t = Q(xLgr);
  // A house number given as "SN" is left out along with blank ones. "Rua A", "10" and "Sala 2"
  // give "Rua A 10, Sala 2"; with "SN" the result is "Rua A, Sala 2".
  if (!EmBranco(nro) && Q(nro).trimmed() != QLatin1String("SN")) t += " " + Q(nro);
  if (!EmBranco(xCpl)) t += ", " + Q(xCpl);
  return t;
}

QString Cep(int cep) {
  // Kept as an integer, the code has lost its leading zeros, so it is padded back to eight digits:
  // 1310100 prints as "01310-100".
  const QString d = QStringLiteral("%1").arg(cep, 8, 10, QLatin1Char('0'));
  return d.left(5) + "-" + d.mid(5);
}

QString EnderecoDoLocal(const TLocal& l) {
  return Endereco(l.xLgr, l.nro, l.xCpl) + " - " + Q(l.xBairro) + " - " + Q(l.xMun) + " - " + Q(l.UF);
}

QString TextoDoFrete(TdfeModalidadeFrete modFrete) {
  // Indexed by the position of the enumerator and not by the printed code: "9-SEM FRETE" stands at
  // index 3. The list needs one text for each enumerator, in the order of the enum.
  static const char* const fretes[] = {"0-EMITENTE", "1-DEST/REM", "2-TERCEIROS", "9-SEM FRETE"};
  return QString::fromUtf8(fretes[int(modFrete)]);
}

QString HoraDeSaidaEntrada(const TNFe& n) {
  // Layout versions below 3 keep the time in a field of its own; from 3 on it is part of the date
  // and time of departure.
  const TDateTime h = n.infNFe.Versao() < 3 ? n.Ide.hSaiEnt : n.Ide.dSaiEnt;
  // The whole part of a TDateTime is the day and the fraction the time, so 0.5 is noon. A fraction
  // of zero is read as no time given, which means that midnight prints blank as well.
  const double fracao = h - static_cast<long long>(h);
  return fracao > 0 ? Hora(h) : QString();
}

QString TituloDaAproximacao(const TDANFeRave& d) {
  QString titulo = QStringLiteral("V.Aprox.Tributos");
  if (!d.Impressora.TributosFonte.empty()) titulo += " (Fonte:" + Q(d.Impressora.TributosFonte) + ")";
  return titulo;
}

QString ValorDaAproximacao(const TDANFeRave& d) {
  const TICMSTot& t = d.Nota().Total.ICMSTot;
  QString valor = Valor(t.vTotTrib);
  // Multiplying by 100 is done in Decimal, before the change to double. With taxes of 30, products
  // of 220 and a discount of 20 the base is 200, and the text becomes "30,00(15,00%)". A product
  // total or note value of zero adds no percentage.
  const plat::Decimal cem = plat::Decimal::fromString("100");
  if (d.Impressora.TributosPercentual == ptValorProdutos && t.vProd > plat::Decimal())
    valor += Percentual((t.vTotTrib * cem).toDouble() / (t.vProd - t.vDesc).toDouble());
  else if (d.Impressora.TributosPercentual == ptValorNF && t.vNF > plat::Decimal())
    valor += Percentual((t.vTotTrib * cem).toDouble() / t.vNF.toDouble());
  return valor;
}

// Joins the tax authority's notes, the taxpayer's notes and the contingency block, in this order,
// with ";" as the line separator until the last step.
QString DadosAdicionais(const TNFe& n) {
  QString fisco;
  for (int i = 0; i < n.InfAdic.obsFisco.Count(); ++i)
    fisco += Q(n.InfAdic.obsFisco[i].xCampo) + ": " + Q(n.InfAdic.obsFisco[i].xTexto) + ";";
  QString texto = fisco.trimmed().isEmpty() ? Q(n.InfAdic.infAdFisco) : fisco + Q(n.InfAdic.infAdFisco);
  QString cont;
  for (int i = 0; i < n.InfAdic.obsCont.Count(); ++i)
    cont += Q(n.InfAdic.obsCont[i].xCampo) + ": " + Q(n.InfAdic.obsCont[i].xTexto) + ";";
  // The separator between the two groups is added only when the first one has text, so that the
  // box does not begin with an empty line.
  texto = texto.trimmed().isEmpty() ? cont + Q(n.InfAdic.infCpl) : texto + ";" + cont + Q(n.InfAdic.infCpl);
  if (n.Ide.tpEmis != teNormal) {
    QString frase;
    if (n.Ide.tpEmis == teDPEC)
      frase = QStringLiteral("DANFE impresso em contingência - DPEC regularmente recebida pela Receita Federal do Brasil");
    else if (n.Ide.tpEmis != teSVCSP && n.Ide.tpEmis != teOffLine)
      frase = QStringLiteral("DANFE em Contingência - impresso em decorrência de problemas técnicos");
    // The double ";;" leaves an empty line before the block. For teSVCSP and teOffLine the
    // sentence is empty, but the start time and the reason are still printed.
    texto += ";;" + frase + ";" + "DATA/HORA INÍCIO: " + (n.Ide.dhCont == 0 ? QStringLiteral(" ") : DataHoraTexto(n.Ide.dhCont)) +
             ";" + "MOTIVO CONTINGÊNCIA: " + (EmBranco(n.Ide.xJust) ? QStringLiteral(" ") : Q(n.Ide.xJust));
  }
  // This also breaks lines at each ";" that the note's own texts contain: "A;B" prints on two
  // lines.
  return texto.replace(';', '\n');
}

std::string Mascara(const std::string& mascara, int casas) {
  // A mask set by the user wins; the number of decimals counts only when there is none.
  return mascara.empty() ? NotaUtil::MascaraDecimais(casas) : mascara;
}

// Builds the description as lines separated by line feeds; TabelaDeItens splits it there and wraps
// each line to the column. Vehicle and medicine details depend on ImprimirDetalhamentoEspecifico,
// while the item's additional information is added in either case.
QString Descricao(const TDANFeRave& d, const TDetCollectionItem& item, TPaginaDANFE pagina) {
  QString t = Q(item.Prod.xProd).trimmed();
  if (d.Impressora.ImprimirDetalhamentoEspecifico) {
    const TveicProd& v = item.Prod.veicProd;
    if (!v.chassi.empty())
      t += "\n  CHASSI: " + Q(v.chassi) + "\n  COMBUSTÍVEL: " + Q(v.CombDescricao()) + "\n  COR: " + Q(v.xCor) +
           "\n  FAB./MOD.: " + QString::number(v.anoFab) + "/" + QString::number(v.anoMod) + "\n  Nº DO MOTOR: " +
           Q(v.nMotor);
    for (int i = 0; i < item.Prod.med.Count(); ++i) {
      const TmedCollectionItem& m = item.Prod.med[i];
      if (pagina == TPaginaDANFE::Retrato)
        t += " -LOTE: " + Q(m.nLote) + " QTDADE: " + Valor(m.qLote);
      else
        t += " - LOTE: " + Q(m.nLote);
      t += " FABR.: " + Data(m.dFab) + " VAL.: " + Data(m.dVal);
      if (m.vPMC > plat::Decimal()) t += " PMC: " + Valor(m.vPMC);
    }
  }
  if (!EmBranco(item.infAdProd)) t += "\n" + Q(item.infAdProd).replace(';', '\n');
  return t;
}

// A count made from the data and not from the wrapped text; TabelaDeItens uses it on the landscape
// page as the least space below an item's first line. A vehicle with two medicine records and the
// additional text "a;b" counts 6 + 2 + 2 = 10.
int LinhasContadasDoItem(const TDANFeRave& d, const TDetCollectionItem& item) {
  int linhas = 0;
  if (d.Impressora.ImprimirDetalhamentoEspecifico && !item.Prod.veicProd.chassi.empty()) linhas += 6;
  linhas += item.Prod.med.Count();
  if (!EmBranco(item.infAdProd)) linhas += 1 + int(std::count(item.infAdProd.begin(), item.infAdProd.end(), ';'));
  return linhas;
}

bool Cancelada(const TDANFeRave& d) {
  const int s = d.Nota().procNFe.cStat;
  // The printer's flag is enough by itself, so a note can be printed as cancelled although its own
  // protocol has neither status 101 nor 151.
  return d.Impressora.NFeCancelada || s == 101 || s == 151;
}

QString TextoDoProtocolo(const TDANFeRave& d) {
  const QString p = Q(d.Impressora.ProtocoloNFe).trimmed();
  // A protocol text set on the printer replaces the number and receipt date of the note.
  if (!p.isEmpty()) return p;
  const TProcNFe& proc = d.Nota().procNFe;
  // With neither number nor date the result is a single blank. Cabecalho looks for a digit in this
  // text to decide whether the note is authorised.
  return Q(proc.nProt).trimmed() + " " + DataHoraTexto(proc.dhRecbto);
}

// Has to run before the first page of each note, because the item position and the key, number and
// series texts would otherwise still belong to the previous one.
QStringList IniciarNota(TDANFeRave& d, double largura) {
  const TNFe& n = d.Nota();
  d.TamanhoDados = d.Impressora.TamanhoFonte_DemaisCampos;
  d.ProximoItem = 0;
  // The key is the last 44 characters of the ID, which drops the prefix in front of it.
  d.Chave = Q(n.infNFe.ID).right(44);
  d.NumeroTexto = Q(DFeUtil::MascaraNumeroNota(std::to_string(n.Ide.nNF)));
  d.SerieTexto = QString::number(n.Ide.serie);
  QStringList adicionais = DadosAdicionais(n).split('\n');
  // Splitting an empty text still gives one empty line; the empty list returned here tells the
  // caller that there is nothing to print.
  if (adicionais.size() == 1 && adicionais.first().trimmed().isEmpty()) return {};
  // Wrapped to the first page's box; later pages are wider, so the lines still fit.
  const plat::LayoutFont f = d.Fonte(d.Impressora.TamanhoFonte_infComplementares);
  QStringList linhas;
  // Empty lines bypass the wrapping and are kept as they are, so the spacing between paragraphs
  // does not depend on how wrap treats an empty text.
  for (const QString& l : adicionais) linhas << (l.isEmpty() ? QStringList{QString()} : plat::TextMetrics::wrap(l, f, largura));
  return linhas;
}

// Draws up to three independent marks: the situation of the note, the user's message and the
// contingency notice. A mark covers what was drawn before it, so the place of this call in the
// page order decides what lies on top.
void MarcasDagua(TDANFeRave& d, const TEstiloMarcas& estilo) {
  plat::LayoutCanvas c = d.Pagina();
  const TNFe& n = d.Nota();
  plat::LayoutFont f = d.Fonte(estilo.pontos, true);
  f.underline = true;
  auto diagonal = [&](QPointF p, const QString& t, QColor cor) {
    plat::LayoutFont g = f.withColor(cor);
    // What counts is the horizontal reach of the slanted text, its width times the cosine: 200 mm
    // at 45 degrees cover about 141 mm. The size goes down by half points, not below 10; an
    // alcance of 0 sets no limit.
    if (estilo.alcance > 0) {
      const double cosseno = std::cos(qDegreesToRadians(estilo.graus));
      while (g.pointSize > 10 && plat::TextMetrics::widthMm(t, g) * cosseno > estilo.alcance) g.pointSize -= 0.5;
    }
    c.rotatedText(p, t, g, estilo.graus);
  };
  // At most one situation is marked, and the order of the tests is the priority: a cancelled note
  // of the test environment shows the homologation text and not the cancellation.
  if (n.Ide.tpAmb == taHomologacao) {
    diagonal(estilo.aviso, QStringLiteral("AMBIENTE DE HOMOLOGAÇÃO - SEM VALOR FISCAL"), kPrata);
  } else if (Cancelada(d)) {
    diagonal(estilo.situacao, QStringLiteral("NFe Cancelada"), Qt::red);
  } else if (n.procNFe.cStat == 110) {
    diagonal(estilo.situacao, QStringLiteral("NFe Denegada"), Qt::red);
  } else if (n.procNFe.cStat != 100 && n.Ide.tpEmis != teContingencia && n.Ide.tpEmis != teFSDA &&
             Q(d.Impressora.ProtocoloNFe).trimmed().size() < 15) {
    // Reached when the status is not 100, the emission is neither teContingencia nor teFSDA, and
    // the printer's protocol text is shorter than 15 characters; a longer one is accepted as proof
    // of authorisation. A status above zero prints with its reason, otherwise the fixed sentence
    // is used.
    diagonal(estilo.aviso,
             n.procNFe.cStat > 0 ? QString::number(n.procNFe.cStat) + "-" + Q(n.procNFe.xMotivo)
                                 : QStringLiteral("NFe não autorizada pela SEFAZ(SEM VALIDADE FISCAL)"),
             Qt::red);
  }
  if (!d.Impressora.MarcaDaguaMSG.empty()) {
    const plat::LayoutFont g = d.Fonte(25, true).withUnderline().withColor(kPrata);
    // The centre lies 7.5 mm to the right of the middle between the margins: with L = 6 and R =
    // 204.9 it is at 112.95 and not at 105.45.
    const QPointF centro((d.L + 15 + d.R) / 2, d.Documento().pageSizeMm().height() / 2);
    if (estilo.grausMensagem == 0)
      c.text(centro, Q(d.Impressora.MarcaDaguaMSG), g, plat::HAlign::Center);
    else
      c.rotatedText(centro, Q(d.Impressora.MarcaDaguaMSG), g, estilo.grausMensagem, plat::HAlign::Center);
  }
  if (!estilo.contingencia) return;
  // Stays empty for the emission types not named below, and then no notice is drawn.
  QStringList linhas;
  const TdfeTipoEmissao tp = n.Ide.tpEmis;
  if (tp == teContingencia || tp == teSCAN || tp == teFSDA || tp == teSVCAN || tp == teSVCRS)
    linhas << QStringLiteral("DANFE em Contingência - impresso em") << QStringLiteral("decorrência de problemas técnicos");
  else if (tp == teDPEC)
    linhas << QStringLiteral("DANFE impresso em contingência - DPEC regularmente ")
           << QStringLiteral("recebida pela Receita Federal do Brasil");
  if (linhas.isEmpty()) return;
  const plat::LayoutFont g = d.Fonte(22, true).withColor(kPrata);
  const double rad = qDegreesToRadians(estilo.graus), lh = d.AlturaDaLinha(g);
  // Centred lines climb half their length to the right of their centre: the first line's centre is
  // raised by that much so that its lower end stays at 15 above the bottom limit.
  const double meio = plat::TextMetrics::widthMm(linhas.first(), g) / 2 * std::sin(rad);
  QPointF p((estilo.xContingencia + d.R) / 2, d.B - 15 - meio);
  for (const QString& l : linhas) {
    c.rotatedText(p, l, g, estilo.graus, plat::HAlign::Center);
    // Moves one line height at a right angle to the slanted text, to the right and down, since Y
    // grows downwards. At 0 degrees this is a plain step down.
    p += QPointF(std::sin(rad) * lh, std::cos(rad) * lh);
  }
}

// Draws a block 30 high with emitter, DANFE title and access key, followed by two rows of 5.7, and
// returns the Y below them, y + 41.4. It uses Chave, NumeroTexto and SerieTexto from IniciarNota,
// and the page marker, so the page must already be open.
double Cabecalho(TDANFeRave& d, double y, const TLayoutCabecalho& layout) {
  const TNFe& n = d.Nota();
  plat::LayoutCanvas c = d.Pagina();
  const double L = layout.x0, R = d.R, we = layout.larguraEmitente;
  const bool courier = d.Courier();
  // Emitter.
  d.DesenharCaixa(0, QStringLiteral("IDENTIFICAÇÃO DO EMITENTE"), L, y, we, 30, {});
  // An expanded logo takes the whole box and replaces name, address and contacts; without a logo
  // image the setting has no effect.
  if (d.Impressora.ExpandirLogoMarca && !d.Logo.isNull()) {
    c.image(QRectF(QPointF(L + 1, y + 3), QPointF(L + we - 1, y + 29)), d.Logo);
  } else {
    const plat::LayoutFont fn = d.Fonte(12, true);
    QStringList nome = plat::TextMetrics::wrap(Q(n.Emit.xNome), fn, we - 3);
    // A longer name is cut after its second line to leave room for the address.
    if (nome.size() > 2) nome = nome.mid(0, 2);
    double yy = y + 2 + d.AlturaDaLinha(fn);
    for (const QString& l : nome) {
      c.text({L + we / 2, yy}, l, fn, plat::HAlign::Center);
      yy += d.AlturaDaLinha(fn);
    }
    double xc = L + we / 2, largura = we - 3;
    // The loop left yy one line below the last name line; this takes it back to 2 mm under that
    // line's baseline, where the logo begins.
    yy += 2 - d.AlturaDaLinha(fn);
    if (!d.Logo.isNull()) {
      const double alto = nome.size() > 1 ? 15 : 20;
      c.image(QRectF(L + 1, yy, nome.size() > 1 ? 20 : 25, alto), d.Logo, plat::ImageFit::KeepAspect);
      // The text is centred in the space to the right of the logo. With a one-line name and a box
      // 80 wide, the centre lies at 26 + 54 / 2 = 53 from the left edge, and the lines may be 53
      // wide.
      xc = L + (nome.size() > 1 ? 21 : 26) + (we - (nome.size() > 1 ? 21 : 26)) / 2;
      largura = we - (nome.size() > 1 ? 22 : 27);
    }
    const TenderEmit& e = n.Emit.EnderEmit;
    const plat::LayoutFont fe = d.Fonte(8, true);
    QStringList linhas = plat::TextMetrics::wrap(Endereco(e.xLgr, e.nro, e.xCpl), fe, largura);
    linhas << Q(e.xBairro) + " - " + Cep(e.CEP) << Q(e.xMun) + " - " + Q(e.UF);
    QString fone = "FONE: " + Q(DFeUtil::MascaraTelefone(e.fone));
    if (!EmBranco(d.Impressora.Fax)) fone += " / FAX: " + Q(DFeUtil::MascaraTelefone(d.Impressora.Fax));
    linhas << fone;
    const QString site = Q(d.Impressora.Site), email = Q(d.Impressora.Email);
    // A two-line name leaves less height, so site and e-mail share one line; when only one of them
    // is filled in, joining them gives just that one.
    if (nome.size() > 1) {
      if (!site.isEmpty() && !email.isEmpty()) linhas << site + " - " + email;
      else if (!site.isEmpty() || !email.isEmpty()) linhas << site + email;
    } else {
      if (!site.isEmpty()) linhas << site;
      if (!email.isEmpty()) linhas << email;
    }
    yy += 1.5 + d.AlturaDaLinha(fe);
    for (const QString& l : linhas) {
      // Lines that would run across the lower border are dropped, and as the contacts come last
      // they are the first to go.
      if (yy > y + 29.5) break;
      c.text({xc, yy}, l, fe, plat::HAlign::Center);
      yy += d.AlturaDaLinha(fe);
    }
  }
  // DANFE block.
  const double xd = L + we, wd = layout.larguraDanfe, xm = xd + wd / 2;
  d.DesenharCaixa(bEsquerda, {}, xd, y, wd, 30, {});
  const plat::LayoutFont f12 = d.Fonte(12, true), f8 = d.Fonte(8);
  double yy = y + d.AlturaDaLinha(f12) - 0.4;
  c.text({xm, yy}, QStringLiteral("DANFE"), f12, plat::HAlign::Center);
  yy += d.AlturaDaLinha(f8);
  c.text({xm, yy}, QStringLiteral("Documento Auxiliar da"), f8, plat::HAlign::Center);
  yy += d.AlturaDaLinha(f8);
  c.text({xm, yy}, QStringLiteral("Nota Fiscal Eletrônica"), f8, plat::HAlign::Center);
  yy += d.AlturaDaLinha(f8) + 0.5;
  c.text({xd + 10, yy}, QStringLiteral("0 - ENTRADA"), f8, plat::HAlign::Center);
  yy += d.AlturaDaLinha(f8);
  c.text({xd + 10, yy}, QStringLiteral("1 - SAÍDA"), f8, plat::HAlign::Center);
  c.rect(QRectF(xd + 30, y + 14.5, 4, 4), d.Caneta());
  const plat::LayoutFont fb = d.Fonte(d.TamanhoBase, true);
  // The digit goes into the small square drawn above, beside the legend "0 - ENTRADA" and "1 -
  // SAÍDA".
  c.text({xd + 31, y + 17.8}, n.Ide.tpNF == tnSaida ? QStringLiteral("1") : QStringLiteral("0"), fb);
  yy = y + 20.4 + d.AlturaDaLinha(fb);
  // Both lines go up when a face with a taller line would put the second across the block's bottom.
  if (layout.folhaNoBloco)
    yy -= std::max(0.0, yy + d.AlturaDaLinha(fb) + plat::TextMetrics::descentMm(fb) - (y + 29.7));
  c.text({xm, yy}, "N.º " + d.NumeroTexto, fb, plat::HAlign::Center);
  // Measured with a two-digit page count.
  plat::LayoutFont ff = fb;
  if (layout.folhaNoBloco) AjustarAoEspaco(ff, {"SÉRIE " + d.SerieTexto + layout.serieFolha + "00/00"}, wd - 1);
  // Written as variable text because it holds the page placeholder, which TDANFeRave::Gerar fills
  // in when the pages of the note have been counted.
  c.variableText({xm, yy + d.AlturaDaLinha(fb)}, "SÉRIE " + d.SerieTexto + layout.serieFolha + d.MarcadorDaPagina(), ff,
                 plat::HAlign::Center);
  // Access key.
  const double xk = xd + wd, wk = R - xk;
  d.DesenharCaixa(bEsquerda, {}, xk, y, wk, 12.27, {});
  d.CodigoDeBarras(xk + wk / 2, y + 1, d.Chave.toStdString(), layout.moduloBarras);
  const double tamChave = d.TamanhoDados;
  // The key is never cut: where the face in use is wider than the one the layout was made for,
  // its size goes down until the eleven groups fit.
  const QString chave = Q(NotaUtil::FormatarChaveAcesso(d.Chave.toStdString()));
  // DesenharCaixa takes its font from TamanhoDados, so the size is changed for this one box and
  // put back afterwards; otherwise the boxes that follow would use it too. The loop compares with
  // wk - 2, the width at which DesenharCaixa would start cutting.
  d.TamanhoDados = layout.tamanhoChave;
  while (d.TamanhoDados > 5 && plat::TextMetrics::widthMm(chave, d.FonteDados()) > wk - 2) d.TamanhoDados -= 0.25;
  d.DesenharCaixa(bEsquerda | bTopo, QStringLiteral("CHAVE DE ACESSO"), xk, y + 12.27, wk, 5.7, chave, alCentro);
  d.TamanhoDados = tamChave;
  const double y3 = y + 12.27 + 5.7;
  d.DesenharCaixa(bEsquerda | bTopo, {}, xk, y3, wk, 12.27, {});
  const TdfeTipoEmissao tp = n.Ide.tpEmis;
  // For these emission types the header shows a second bar code and its digits in place of the
  // consultation text and the protocol. teSVCAN and teSVCRS belong to them only when the layout
  // asks for it.
  const bool fs = tp == teContingencia || tp == teFSDA || (layout.contingenciaSvc && (tp == teSVCAN || tp == teSVCRS));
  const QString protocolo = TextoDoProtocolo(d);
  if (fs) {
    d.CodigoDeBarras(xk + wk / 2, y3 + 1, NotaUtil::DadosContingencia(n), layout.moduloBarras);
  } else {
    // Any digit in the protocol text counts as authorised; a protocol without number and date is a
    // single blank and fails the test.
    const bool autorizada = protocolo.contains(QRegularExpression(QStringLiteral("[0-9]")));
    plat::LayoutFont fc = d.Fonte(layout.consultaEmDuasLinhas ? (courier ? 8 : 11) : (courier ? 8 : 9));
    QStringList linhas;
    if (layout.consultaEmDuasLinhas) {
      if (autorizada)
        linhas << QStringLiteral("Consulta de autenticidade no portal nacional da NF-e")
               << QStringLiteral("www.nfe.fazenda.gov.br/portal ou no site da Sefaz Autorizadora");
      else
        linhas << QStringLiteral("N F E   A I N D A   N Ã O   F O I   A U T O R I Z A D A")
               << QStringLiteral("P E L A   S E F A Z  (SEM VALIDADE FISCAL)");
    } else if (autorizada) {
      linhas << QStringLiteral("Consulta de autenticidade no portal nacional")
             << QStringLiteral("da NF-e www.nfe.fazenda.gov.br/portal ou") << QStringLiteral("no site da Sefaz Autorizadora");
    } else {
      linhas << QStringLiteral("N F E   A I N D A   N Ã O   F O I") << QStringLiteral("A U T O R I Z A D A   P E L A")
             << QStringLiteral(" S E F A Z  (SEM VALIDADE FISCAL)");
    }
    if (!autorizada) {
      fc.bold = true;
      fc.color = Qt::red;
    }
    // Must come before the first baseline is computed, because the three-line version derives it
    // from the height of the final font.
    AjustarAoEspaco(fc, linhas, wk - 2);
    double yl = layout.consultaEmDuasLinhas ? y3 + 5 : y3 + d.AlturaDoTexto(fc) + 0.5;
    for (const QString& l : linhas) {
      c.text({xk + wk / 2, yl}, l, fc, plat::HAlign::Center);
      yl += d.AlturaDaLinha(fc);
    }
  }
  // Protocol box and operation row.
  const double yp = y + 30;
  d.DesenharCaixa(bTopo, QStringLiteral("NATUREZA DA OPERAÇÃO"), L, yp, xk - L, 5.7, Q(n.Ide.natOp));
  if (fs) {
    d.DesenharCaixa(bTopo | bEsquerda, QStringLiteral("DADOS DA NFe"), xk, yp, wk, 5.7,
                    Q(NotaUtil::FormatarDadosContingencia(NotaUtil::DadosContingencia(n))), alCentro);
  } else if (tp != teSVCSP && tp != teOffLine) {
    // For teSVCSP and teOffLine this box is not drawn at all.
    QString titulo = QStringLiteral("PROTOCOLO DE AUTORIZAÇÃO DE USO");
    QString valor = protocolo;
    // Tested before the cancellation: a DPEC note that does not yet have status 100 shows the
    // printer's protocol as its registration number, whatever its other states.
    if (tp == teDPEC && n.procNFe.cStat != 100) {
      titulo = QStringLiteral("NÚMERO DE REGISTRO DPEC");
      valor = Q(d.Impressora.ProtocoloNFe);
    } else if (Cancelada(d)) {
      titulo = QStringLiteral("PROTOCOLO DE HOMOLOGAÇÃO DO CANCELAMENTO");
    } else if (n.procNFe.cStat == 110) {
      titulo = QStringLiteral("PROTOCOLO DE DENEGAÇÃO");
    }
    d.DesenharCaixa(bTopo | bEsquerda, titulo, xk, yp, wk, 5.7, valor, alCentro);
  }
  const double yr = yp + 5.7;
  d.DesenharCaixa(bTopo, QStringLiteral("INSCRIÇÃO ESTADUAL"), L, yr, 82, 5.7, Q(n.Emit.IE));
  // Starts where the previous box left the cursor: with L = 6 that is 6 + 82 - 0.08 = 87.92. The
  // boxes of this row must therefore be drawn from left to right.
  d.DesenharCaixa(bTopo | bEsquerda, QStringLiteral("INSCRIÇÃO ESTADUAL DO SUBST. TRIBUTÁRIO"), d.CursorX, yr,
                  layout.larguraIEST, 5.7, Q(n.Emit.IEST));
  // The width of 0 is replaced by the distance to R, so this box takes up whatever the layout's
  // larguraIEST leaves.
  d.DesenharCaixa(bTopo | bEsquerda, QStringLiteral("C.N.P.J."), d.CursorX, yr, 0, 5.7,
                  Q(DFeUtil::MascaraCNPJ(n.Emit.CNPJCPF)), alEsquerda, true, false, true);
  return yr + 5.7;
}

// Here yf is the bottom of the footer line, and the result is its top, so a caller can place the
// box above it without measuring the font again.
double Rodape(TDANFeRave& d, double x0, double yf) {
  plat::LayoutCanvas c = d.Pagina();
  const plat::LayoutFont f = d.FonteTitulo();
  const double y = yf - d.AlturaDoTexto(f), base = y + plat::TextMetrics::ascentMm(f);
  c.text({x0, base}, d.TextoDaImpressao(), f);
  const QString sistema = d.TextoDoSistema();
  if (!sistema.isEmpty()) c.text({d.R, base}, sistema, f, plat::HAlign::Right);
  return y;
}

// Prints as many lines as the box holds and removes them from resto; what stays in the list is
// left for a later page.
void TextoDosDadosAdicionais(TDANFeRave& d, double x, double topo, double yb, double h, double divisor,
                             QStringList& resto) {
  const plat::LayoutFont f = d.Fonte(d.Impressora.TamanhoFonte_infComplementares);
  const double lh = d.AlturaDaLinha(f);
  // Lies one text line above the first baseline, which is two caption lines and 0.5 below the top
  // of the box, clear of the caption.
  const double inicio = topo + 0.5 + 2 * d.AlturaDaLinha(d.FonteTitulo()) - lh;
  // One line is taken off for each `divisor` millimetres of height. With 30 mm free, lines of 3, h
  // = 32 and a divisor of 20 the result is 10 - 1 = 9. At least one line is always printed, so a
  // list that is not empty gets shorter with each call.
  int cabem = std::max(1, int((yb - inicio) / lh) - int(h / divisor));
  plat::LayoutCanvas c = d.Pagina();
  double y = inicio + lh;
  while (cabem-- > 0 && !resto.isEmpty()) {
    c.text({x + 1, y}, resto.takeFirst(), f);
    y += lh;
  }
}

// Raises the height of the box step by step until `linhas` lines fit, without passing `limite`; a
// height already above the limit comes back unchanged.
double AlturaDosDadosAdicionais(TDANFeRave& d, double h, double limite, double divisor, int linhas) {
  const plat::LayoutFont f = d.Fonte(d.Impressora.TamanhoFonte_infComplementares);
  const double lh = d.AlturaDaLinha(f);
  while (h <= limite) {
    const int cabem = int((h - 2 * lh) / lh) - int(h / divisor);
    if (cabem >= linhas || cabem <= 0) break;
    // Grows by the share that four more lines would need, cut to whole millimetres. With h = 30,
    // lines of 3 and a divisor of 20, 8 - 1 = 7 lines fit and the new height is int(30 * 11 / 7) =
    // 47, which holds 13 - 2 = 11.
    const double novo = int(h * (cabem + 4) / cabem);
    // A step beyond the limit is dropped and the last height kept, so the box may end up smaller
    // than the text; TextoDosDadosAdicionais leaves the surplus in its list.
    if (novo > limite) break;
    h = novo;
  }
  return h;
}

// Works out what does not change between the pages of a note: widths, column edges, cut headers
// and number masks. It reads the regime of the current note, so a table belongs to the note it was
// prepared for.
TTabelaDeItens PrepararTabelaDeItens(const TDANFeRave& d, double x0, double direita, TPaginaDANFE pagina) {
  const TNfxNFeDANFERaveCB& p = d.Impressora;
  TTabelaDeItens t{pagina, ColunasDosItens(d, pagina), {}, Mascara(p.CasasDecimais().Mask_qCom, p.CasasDecimais().qCom()),
                   Mascara(p.CasasDecimais().Mask_vUnCom, p.CasasDecimais().vUnCom())};
  std::vector<TColunaDeItens>& col = t.colunas;
  // The column widths are made for a right margin of 5.1 mm; the description takes the difference.
  // A margin of 1 cm makes it 4.9 mm narrower.
  if (p.MargemDireita * 10 != 5.1) col[1].largura -= p.MargemDireita * 10 - 5.1;
  t.x.resize(col.size() + 1);
  t.x[0] = x0;
  for (size_t i = 0; i < col.size(); ++i) t.x[i + 1] = t.x[i] + col[i].largura;
  // The last edge is set to the given limit and not summed up, so the final column absorbs any
  // difference and the table closes on the frame.
  t.x.back() = direita;
  const plat::LayoutFont fc = FonteDoCabecalho(d, pagina);
  for (size_t i = 0; i < col.size(); ++i) {
    if (col[i].largura <= 0) continue;
    const double w = t.x[i + 1] - t.x[i] - 1;
    // The headers are cut once here, so the pages can draw them without measuring them again.
    // Hidden columns are skipped above, as their width would be negative.
    col[i].linha1 = plat::TextMetrics::fit(col[i].linha1, fc, w);
    col[i].linha2 = plat::TextMetrics::fit(col[i].linha2, fc, w);
  }
  return t;
}

// Prints items from d.ProximoItem on between y and yi and leaves it at the first item that did not
// fit. Calling it again on a new page continues from there, until ProximoItem reaches the number
// of items.
void TabelaDeItens(TDANFeRave& d, const TTabelaDeItens& tabela, double y, double yi) {
  const TPaginaDANFE pagina = tabela.pagina;
  const bool paisagem = pagina == TPaginaDANFE::Paisagem;
  const TNFe& n = d.Nota();
  const TNfxNFeDANFERaveCB& p = d.Impressora;
  const bool simples = n.Emit.CRT == crtSimplesNacional;
  const std::vector<TColunaDeItens>& col = tabela.colunas;
  const std::vector<double>& x = tabela.x;
  const double x0 = x[0];

  plat::LayoutCanvas c = d.Pagina();
  // Starts at the second column, so the lines drawn here are inner ones; columns of width 0 get
  // none.
  for (size_t i = 1; i < col.size(); ++i)
    if (col[i].largura > 0) c.verticalLine(x[i], y, yi, d.Caneta());
  const plat::LayoutFont fc = FonteDoCabecalho(d, pagina), fv = d.FonteTitulo();
  // The landscape header uses a smaller font than the values and needs its own line height.
  const double lh = d.AlturaDaLinha(fv), lhc = paisagem ? d.AlturaDaLinha(fc) : lh;
  // A text already cut to its column.
  auto ajustadoNaColuna = [&](size_t i, double yy, const QString& v, const plat::LayoutFont& f, TAlinhamento a) {
    if (col[i].largura <= 0 || v.isEmpty()) return;
    const double w = x[i + 1] - x[i] - 1;
    if (a == alDireita) c.text({x[i] + 0.5 + w, yy}, v, f, plat::HAlign::Right);
    else if (a == alCentro) c.text({x[i] + 0.5 + w / 2, yy}, v, f, plat::HAlign::Center);
    else c.text({x[i] + 0.5, yy}, v, f);
  };
  auto textoNaColuna = [&](size_t i, double yy, const QString& t, const plat::LayoutFont& f, TAlinhamento a) {
    // Measuring is skipped for hidden columns, where the available width would be negative.
    if (col[i].largura <= 0 || t.isEmpty()) return;
    ajustadoNaColuna(i, yy, plat::TextMetrics::fit(t, f, x[i + 1] - x[i] - 1), f, a);
  };
  double yy = y + lhc;
  for (size_t i = 0; i < col.size(); ++i) {
    ajustadoNaColuna(i, yy, col[i].linha1, fc, alCentro);
    ajustadoNaColuna(i, yy + lhc, col[i].linha2, fc, alCentro);
  }
  double separador;
  if (paisagem) {
    // Header in a smaller size than the values: the line goes under the header's second line and
    // the first item line one value line below it.
    separador = yy + lhc + plat::TextMetrics::descentMm(fc) + 0.3;
    yy = separador + lh - 0.3;
  } else {
    yy += 2 * lhc;
    // Midway between the header's second line and the top of the first item line.
    separador = yy - (lhc + plat::TextMetrics::ascentMm(fv)) / 2;
  }
  c.horizontalLine(x0, d.R, separador, d.Caneta());
  // On the landscape page the last line's descent must stay inside the frame, which closes the
  // area right on the section below.
  const double fundo = paisagem ? yi - plat::TextMetrics::descentMm(fv) - 0.2 : yi;
  int naPagina = 0;
  while (d.ProximoItem < n.Det.Count()) {
    // A setting of zero puts no limit on the number of items, and then only the height ends the
    // page.
    if (p.ProdutosPorPagina > 0 && naPagina >= p.ProdutosPorPagina) break;
    const TDetCollectionItem& it = n.Det[d.ProximoItem];
    const QStringList desc = [&] {
      QStringList r;
      for (const QString& l : Descricao(d, it, pagina).split('\n')) r << plat::TextMetrics::wrap(l, fv, x[2] - x[1] - 1);
      return r;
    }();
    // When the taxable unit differs from the commercial one, the item gets one more line with the
    // taxable unit, quantity and unit value.
    const bool tributavel = it.Prod.uTrib != it.Prod.uCom;
    // Lines below the item's first line: those it prints and, on the landscape page, never fewer
    // than its counted lines.
    const double alto = (desc.size() + (tributavel ? 1 : 0)) * lh;
    // yy is the baseline of the item's first line, so the last one lies alto - lh below it: three
    // description lines plus the taxable line put it 3 lines down. The landscape page takes the
    // larger of this and the counted lines.
    const bool passa = paisagem
                           ? yy + std::max(alto - lh, LinhasContadasDoItem(d, it) * lh) > fundo
                           : yy + alto - lh > fundo;
    // An item taller than a whole page is printed cut rather than never.
    if (passa && naPagina > 0) break;
    // The test looks at the position within the note, so only the note's very first item has no
    // thin line above it.
    if (d.ProximoItem > 0) c.horizontalLine(x0, d.R, yy + 0.1 - lh + 0.3, LayoutPenFina(d));
    const auto& icms = it.Imposto.ICMS;
    // The origin digit comes directly before the tax code: origin 0 with CSOSN 102 prints as
    // "0102".
    const QString cst = Q(OrigemMercadoriaParaCodigo(icms.orig)) +
                        Q(simples ? CSOSNIcmsParaCodigo(icms.CSOSN) : CSTIcmsParaCodigo(icms.CST));
    // One value for each column, in the order of ColunasDosItens. The second is left empty because
    // the description takes several lines and is drawn separately below.
    const QString valores[] = {
        Q(it.Prod.cProd), {}, Q(it.Prod.NCM) + (EmBranco(it.Prod.EXTIPI) ? QString() : "/" + Q(it.Prod.EXTIPI)), cst,
        Q(it.Prod.CFOP), Q(it.Prod.uCom), Valor(it.Prod.qCom, tabela.mascaraQuantidade.c_str()),
        Valor(it.Prod.vUnCom, tabela.mascaraValor.c_str()),
        Valor(p.ImprimirTotalLiquido ? it.Prod.vProd - it.Prod.vDesc : it.Prod.vProd), DescontoDoItem(d, it, pagina),
        p.ImprimirTributosItem ? Valor(it.Imposto.vTotTrib) : QString(), Valor(icms.vBC), Valor(icms.vBCST),
        Valor(icms.vICMSST), Valor(icms.vICMS), Valor(it.Imposto.IPI.vIPI), Valor(icms.pICMS), Valor(it.Imposto.IPI.pIPI)};
    for (size_t i = 0; i < col.size(); ++i) textoNaColuna(i, yy, valores[i], fv, col[i].alinhamento);
    double yd = yy;
    for (const QString& l : desc) {
      // This is what cuts an item taller than the page: the remaining description lines are not
      // carried over.
      if (yd > yi - 0.5) break;
      c.text({x[1] + 0.5, yd}, l, fv);
      yd += lh;
    }
    if (tributavel) {
      // Columns 5, 6 and 7 are unit, quantity and unit value, so the taxable figures stand under
      // the commercial ones, one line below the end of the description.
      textoNaColuna(5, yd, Q(it.Prod.uTrib), fv, alCentro);
      textoNaColuna(6, yd, Valor(it.Prod.qTrib, "0.0000"), fv, alDireita);
      textoNaColuna(7, yd, Valor(it.Prod.vUnTrib, "0.0000"), fv, alDireita);
      yd += lh;
    }
    // yd is already the baseline of the next free line; 0.6 more separates the items and leaves
    // room for the thin line.
    yy = yd + 0.6;
    ++naPagina;
    ++d.ProximoItem;
  }
}

}  // namespace nfe
