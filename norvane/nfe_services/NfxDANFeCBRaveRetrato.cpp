#include "norvane/nfe_services/NfxDANFeCBRaveRetrato.h"

#include <QDateTime>
#include <QRegularExpression>

#include "norvane/nfe_model/NfxDFeUtil.h"
#include "norvane/nfe_services/NfxDANFeCBRave.h"
#include "norvane/nfe_services/NfxNFeUtil.h"
#include "platform/print/TextMetrics.h"

namespace nfe {

namespace {

struct Coluna {
  QString linha1, linha2;
  double largura;
  TAlinhamento alinhamento;
};

bool EmBranco(const std::string& s) { return Q(s).trimmed().isEmpty(); }

QString Endereco(const std::string& xLgr, const std::string& nro, const std::string& xCpl) {
  QString t = Q(xLgr);
  if (!EmBranco(nro) && Q(nro).trimmed() != QLatin1String("SN")) t += " " + Q(nro);
  if (!EmBranco(xCpl)) t += ", " + Q(xCpl);
  return t;
}

QString Cep(int cep) {
  const QString d = QStringLiteral("%1").arg(cep, 8, 10, QLatin1Char('0'));
  return d.left(5) + "-" + d.mid(5);
}

// The additional information of the note, one entry per line.
QString DadosAdicionais(const TNFe& n) {
  QString fisco;
  for (int i = 0; i < n.InfAdic.obsFisco.Count(); ++i)
    fisco += Q(n.InfAdic.obsFisco[i].xCampo) + ": " + Q(n.InfAdic.obsFisco[i].xTexto) + ";";
  QString texto = fisco.trimmed().isEmpty() ? Q(n.InfAdic.infAdFisco) : fisco + Q(n.InfAdic.infAdFisco);
  QString cont;
  for (int i = 0; i < n.InfAdic.obsCont.Count(); ++i)
    cont += Q(n.InfAdic.obsCont[i].xCampo) + ": " + Q(n.InfAdic.obsCont[i].xTexto) + ";";
  texto = texto.trimmed().isEmpty() ? cont + Q(n.InfAdic.infCpl) : texto + ";" + cont + Q(n.InfAdic.infCpl);
  if (n.Ide.tpEmis != teNormal) {
    QString frase;
    if (n.Ide.tpEmis == teDPEC)
      frase = QStringLiteral("DANFE impresso em contingência - DPEC regularmente recebida pela Receita Federal do Brasil");
    else if (n.Ide.tpEmis != teSVCSP && n.Ide.tpEmis != teOffLine)
      frase = QStringLiteral("DANFE em Contingência - impresso em decorrência de problemas técnicos");
    texto += ";;" + frase + ";" + "DATA/HORA INÍCIO: " + (n.Ide.dhCont == 0 ? QStringLiteral(" ") : DataHoraTexto(n.Ide.dhCont)) +
             ";" + "MOTIVO CONTINGÊNCIA: " + (EmBranco(n.Ide.xJust) ? QStringLiteral(" ") : Q(n.Ide.xJust));
  }
  return texto.replace(';', '\n');
}

QString Mascara(const std::string& mascara, int casas) {
  if (!mascara.empty()) return Q(mascara);
  return casas > 0 ? "0." + QString(casas, '0') : QStringLiteral("0");
}

QString Descricao(TDANFeRave& d, const TDetCollectionItem& item) {
  QString t = Q(item.Prod.xProd).trimmed();
  if (d.Impressora.ImprimirDetalhamentoEspecifico) {
    const TveicProd& v = item.Prod.veicProd;
    if (!v.chassi.empty())
      t += "\n  CHASSI: " + Q(v.chassi) + "\n  COMBUSTÍVEL: " + Q(v.CombDescricao()) + "\n  COR: " + Q(v.xCor) +
           "\n  FAB./MOD.: " + QString::number(v.anoFab) + "/" + QString::number(v.anoMod) + "\n  Nº DO MOTOR: " +
           Q(v.nMotor);
    for (int i = 0; i < item.Prod.med.Count(); ++i) {
      const TmedCollectionItem& m = item.Prod.med[i];
      t += " -LOTE: " + Q(m.nLote) + " QTDADE: " + Valor(m.qLote) + " FABR.: " + Data(m.dFab) + " VAL.: " + Data(m.dVal);
      if (m.vPMC > plat::Decimal()) t += " PMC: " + Valor(m.vPMC);
    }
  }
  if (!EmBranco(item.infAdProd)) t += "\n" + Q(item.infAdProd).replace(';', '\n');
  return t;
}

bool Cancelada(TDANFeRave& d) {
  const int s = d.Nota().procNFe.cStat;
  return d.Impressora.NFeCancelada || s == 101 || s == 151;
}

QString TextoDoProtocolo(TDANFeRave& d) {
  const QString p = Q(d.Impressora.ProtocoloNFe).trimmed();
  if (!p.isEmpty()) return p;
  const TProcNFe& proc = d.Nota().procNFe;
  return Q(proc.nProt).trimmed() + " " + DataHoraTexto(proc.dhRecbto);
}

void MarcasDagua(TDANFeRave& d) {
  plat::LayoutCanvas c = d.Pagina();
  const TNFe& n = d.Nota();
  plat::LayoutFont f = d.Fonte(25, true);
  f.underline = true;
  auto diagonal = [&](QPointF p, const QString& t, QColor cor) {
    plat::LayoutFont g = f;
    g.color = cor;
    c.rotatedText(p, t, g, 45);
  };
  if (n.Ide.tpAmb == taHomologacao) {
    diagonal({d.L + 5, d.B - 5}, QStringLiteral("AMBIENTE DE HOMOLOGAÇÃO - SEM VALOR FISCAL"), QColor(192, 192, 192));
  } else if (Cancelada(d)) {
    diagonal({d.L + 80, d.B - 85}, QStringLiteral("NFe Cancelada"), Qt::red);
  } else if (n.procNFe.cStat == 110) {
    diagonal({d.L + 80, d.B - 85}, QStringLiteral("NFe Denegada"), Qt::red);
  } else if (n.procNFe.cStat != 100 && n.Ide.tpEmis != teContingencia && n.Ide.tpEmis != teFSDA &&
             Q(d.Impressora.ProtocoloNFe).trimmed().size() < 15) {
    diagonal({d.L + 5, d.B - 5},
             n.procNFe.cStat > 0 ? QString::number(n.procNFe.cStat) + "-" + Q(n.procNFe.xMotivo)
                                 : QStringLiteral("NFe não autorizada pela SEFAZ(SEM VALIDADE FISCAL)"),
             Qt::red);
  }
  if (!d.Impressora.MarcaDaguaMSG.empty()) {
    plat::LayoutFont g = f;
    g.color = QColor(192, 192, 192);
    c.text({(d.L + 15 + d.R) / 2, d.Documento().pageSizeMm().height() / 2}, Q(d.Impressora.MarcaDaguaMSG), g,
           plat::HAlign::Center);
  }
}

void Canhoto(TDANFeRave& d, double y0) {
  const TNFe& n = d.Nota();
  const double L = d.L, R = d.R;
  d.DesenharCaixa(0, {}, R - 35, y0, 35, 18, {});
  d.DesenharCaixa(bDireita, {}, L, y0, R - L - 35, 10, {});
  d.DesenharCaixa(bTopo, QStringLiteral("DATA DE RECEBIMENTO"), L, y0 + 9.92, 40, 8, {});
  d.DesenharCaixa(bTopo | bDireita, QStringLiteral("IDENTIFICAÇÃO E ASSINATURA DO RECEBEDOR"), L + 39.92, y0 + 9.92,
                  R - L - 75, 8, {});
  plat::LayoutCanvas c = d.Pagina();
  const bool courier = d.Face.contains(QLatin1String("Courier"));
  const plat::LayoutFont f = d.Fonte(courier ? 6.9 : 8, true);
  const double lh = d.AlturaDaLinha(f);
  const double xc = L + (R - L - 35) / 2;
  QStringList linhas;
  const QString texto = "Recebemos de " + Q(n.Emit.xNome) + " os produtos/serviços constantes da NFe indicada ao lado";
  if (texto.size() > (courier ? 108 : 100))
    linhas << "Recebemos de " + Q(n.Emit.xNome) << QStringLiteral("os produtos/serviços constantes da NFe indicada ao lado");
  else
    linhas << texto;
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
  y = y0 + 2 * lhd;
  for (const QString& l : {QStringLiteral("NF-e"), "Nº: " + d.NumeroTexto, "SÉRIE: " + d.SerieTexto}) {
    c.text({R - 17.5, y}, l, fd, plat::HAlign::Center);
    y += lhd;
  }
  plat::LayoutPen pontilhada = plat::LayoutPen::dotted(d.Caneta().widthMm, d.CorDaLinha);
  c.horizontalLine(L, R, y0 + 18 + 3, pontilhada);
}

// Emitter, DANFE and key blocks, protocol, operation and registration rows; returns the Y below them.
double Cabecalho(TDANFeRave& d, double y) {
  const TNFe& n = d.Nota();
  plat::LayoutCanvas c = d.Pagina();
  const double L = d.L, R = d.R;
  const bool courier = d.Face.contains(QLatin1String("Courier"));
  // Emitter.
  d.DesenharCaixa(0, QStringLiteral("IDENTIFICAÇÃO DO EMITENTE"), L, y, 85, 30, {});
  if (d.Impressora.ExpandirLogoMarca && !d.Logo.isNull()) {
    c.image(QRectF(QPointF(L + 1, y + 3), QPointF(L + 84, y + 29)), d.Logo);
  } else {
    const plat::LayoutFont fn = d.Fonte(12, true);
    QStringList nome = plat::TextMetrics::wrap(Q(n.Emit.xNome), fn, 82);
    if (nome.size() > 2) nome = nome.mid(0, 2);
    double yy = y + 2 + d.AlturaDaLinha(fn);
    for (const QString& l : nome) {
      c.text({L + 42.5, yy}, l, fn, plat::HAlign::Center);
      yy += d.AlturaDaLinha(fn);
    }
    double xc = L + 42.5, largura = 82;
    yy += 2 - d.AlturaDaLinha(fn);
    if (!d.Logo.isNull()) {
      const double alto = nome.size() > 1 ? 15 : 20;
      c.image(QRectF(L + 1, yy, nome.size() > 1 ? 20 : 25, alto), d.Logo, plat::ImageFit::KeepAspect);
      xc = L + (nome.size() > 1 ? 21 : 26) + (85 - (nome.size() > 1 ? 21 : 26)) / 2;
      largura = 85 - (nome.size() > 1 ? 22 : 27);
    }
    const TenderEmit& e = n.Emit.EnderEmit;
    const plat::LayoutFont fe = d.Fonte(8, true);
    QStringList linhas = plat::TextMetrics::wrap(Endereco(e.xLgr, e.nro, e.xCpl), fe, largura);
    linhas << Q(e.xBairro) + " - " + Cep(e.CEP) << Q(e.xMun) + " - " + Q(e.UF);
    QString fone = "FONE: " + Q(DFeUtil::MascaraTelefone(e.fone));
    if (!EmBranco(d.Impressora.Fax)) fone += " / FAX: " + Q(DFeUtil::MascaraTelefone(d.Impressora.Fax));
    linhas << fone;
    const QString site = Q(d.Impressora.Site), email = Q(d.Impressora.Email);
    if (nome.size() > 1) {
      if (!site.isEmpty() && !email.isEmpty()) linhas << site + " - " + email;
      else if (!site.isEmpty() || !email.isEmpty()) linhas << site + email;
    } else {
      if (!site.isEmpty()) linhas << site;
      if (!email.isEmpty()) linhas << email;
    }
    yy += 1.5 + d.AlturaDaLinha(fe);
    for (const QString& l : linhas) {
      if (yy > y + 29.5) break;
      c.text({xc, yy}, l, fe, plat::HAlign::Center);
      yy += d.AlturaDaLinha(fe);
    }
  }
  // DANFE block.
  const double xd = L + 85, wd = courier ? 37 : 36, xm = xd + wd / 2;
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
  c.text({xd + 31, y + 17.8}, n.Ide.tpNF == tnSaida ? QStringLiteral("1") : QStringLiteral("0"), fb);
  yy = y + 20.4 + d.AlturaDaLinha(fb);
  c.text({xm, yy}, "N.º " + d.NumeroTexto, fb, plat::HAlign::Center);
  c.variableText({xm, yy + d.AlturaDaLinha(fb)}, "SÉRIE " + d.SerieTexto + "-FOLHA " + d.MarcadorDaPagina(), fb,
                 plat::HAlign::Center);
  // Access key.
  const double xk = xd + wd, wk = R - xk;
  d.DesenharCaixa(bEsquerda, {}, xk, y, wk, 12.27, {});
  d.CodigoDeBarras(xk + wk / 2, y + 1, d.Chave.toStdString());
  const double tamChave = d.TamanhoDados;
  // The key is never cut: where the face in use is wider than the one the layout was made for,
  // its size goes down until the eleven groups fit.
  const QString chave = Q(NotaUtil::FormatarChaveAcesso(d.Chave.toStdString()));
  d.TamanhoDados = courier ? 6.3 : 8;
  while (d.TamanhoDados > 5 && plat::TextMetrics::widthMm(chave, d.FonteDados()) > wk - 2) d.TamanhoDados -= 0.25;
  d.DesenharCaixa(bEsquerda | bTopo, QStringLiteral("CHAVE DE ACESSO"), xk, y + 12.27, wk, 5.7, chave, alCentro);
  d.TamanhoDados = tamChave;
  const double y3 = y + 12.27 + 5.7;
  d.DesenharCaixa(bEsquerda | bTopo, {}, xk, y3, wk, 12.27, {});
  const bool fs = n.Ide.tpEmis == teContingencia || n.Ide.tpEmis == teFSDA;
  const QString protocolo = TextoDoProtocolo(d);
  if (fs) {
    d.CodigoDeBarras(xk + wk / 2, y3 + 1, NotaUtil::DadosContingencia(n));
  } else {
    plat::LayoutFont fc = d.Fonte(courier ? 8 : 9);
    QStringList linhas;
    if (protocolo.contains(QRegularExpression(QStringLiteral("[0-9]")))) {
      linhas << QStringLiteral("Consulta de autenticidade no portal nacional")
             << QStringLiteral("da NF-e www.nfe.fazenda.gov.br/portal ou") << QStringLiteral("no site da Sefaz Autorizadora");
    } else {
      fc.bold = true;
      fc.color = Qt::red;
      linhas << QStringLiteral("N F E   A I N D A   N Ã O   F O I") << QStringLiteral("A U T O R I Z A D A   P E L A")
             << QStringLiteral(" S E F A Z  (SEM VALIDADE FISCAL)");
    }
    double yl = y3 + d.AlturaDoTexto(fc) + 0.5;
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
  } else if (n.Ide.tpEmis != teSVCSP && n.Ide.tpEmis != teOffLine) {
    QString titulo = QStringLiteral("PROTOCOLO DE AUTORIZAÇÃO DE USO");
    QString valor = protocolo;
    if (n.Ide.tpEmis == teDPEC && n.procNFe.cStat != 100) {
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
  d.DesenharCaixa(bTopo | bEsquerda, QStringLiteral("INSCRIÇÃO ESTADUAL DO SUBST. TRIBUTÁRIO"), d.CursorX, yr, 75, 5.7,
                  Q(n.Emit.IEST));
  d.DesenharCaixa(bTopo | bEsquerda, QStringLiteral("C.N.P.J."), d.CursorX, yr, 0, 5.7,
                  Q(DFeUtil::MascaraCNPJ(n.Emit.CNPJCPF)), alEsquerda, true, false, true);
  return yr + 5.7;
}

double Titulo(TDANFeRave& d, double y, const QString& texto) {
  d.Pagina().text({d.L, y + 3}, texto, d.Fonte(7, true));
  return y + 3.5;
}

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
  d.DesenharCaixa(bTopo | bEsquerda, QStringLiteral("CEP"), d.CursorX, y, 30, 5.7, e.CEP ? Cep(e.CEP) : QString(), alCentro);
  d.DesenharCaixa(bTopo | bEsquerda, "Data de " + es, d.CursorX, y, 21, 5.7, Data(n.Ide.dSaiEnt), alCentro, true, false,
                  true);
  y = d.CursorY;
  d.DesenharCaixa(bTopo, QStringLiteral("Município"), d.L, y, 85, 5.7, Q(e.xMun));
  d.DesenharCaixa(bTopo | bEsquerda, QStringLiteral("Fone / Fax"), d.CursorX, y, 40, 5.7,
                  Q(DFeUtil::MascaraTelefone(e.fone)), alCentro);
  d.DesenharCaixa(bTopo | bEsquerda, QStringLiteral("Estado"), d.CursorX, y, 10, 5.7, Q(e.UF), alCentro);
  d.DesenharCaixa(bTopo | bEsquerda, QStringLiteral("Inscrição Estadual"), d.CursorX, y, 38, 5.7, Q(n.Dest.IE), alCentro);
  const TDateTime h = n.infNFe.Versao() < 3 ? n.Ide.hSaiEnt : n.Ide.dSaiEnt;
  const double fracao = h - static_cast<long long>(h);
  d.DesenharCaixa(bTopo | bEsquerda, "Hora de " + es, d.CursorX, y, 21, 5.7, fracao > 0 ? Hora(h) : QString(), alCentro,
                  true, false, true);
  return d.CursorY + 0.08;
}

// Pick-up or delivery place, only when the group names a CNPJ or CPF.
double Local(TDANFeRave& d, double y, const QString& titulo, const TLocal& l) {
  if (EmBranco(l.CNPJCPF)) return y;
  y = Titulo(d, y, titulo);
  const double dados = d.TamanhoDados;
  if (d.Face.contains(QLatin1String("Courier"))) d.TamanhoDados = 8;
  d.DesenharCaixa(0, QStringLiteral("CNPJ/CPF"), d.L, y, 34, 5.7, CnpjOuCpf(l.CNPJCPF), alCentro);
  d.TamanhoDados = dados;
  d.DesenharCaixa(bEsquerda, QStringLiteral("Endereço"), d.CursorX, y, 0, 5.7,
                  Endereco(l.xLgr, l.nro, l.xCpl) + " - " + Q(l.xBairro) + " - " + Q(l.xMun) + " - " + Q(l.UF),
                  alEsquerda, true, false, true);
  return d.CursorY + 0.08;
}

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
  const plat::LayoutFont fd = d.Fonte(d.Face.contains(QLatin1String("Courier")) ? 8 : 7);
  const double lh = d.AlturaDaLinha(fd);
  double yl = y + d.AlturaDaLinha(ft);
  for (int g = 0; g < 3; ++g) {
    const double x = d.L + 67 * g;
    c.text({x + 1, yl}, QStringLiteral("NÚMERO"), ft);
    c.text({x + 22 + 9.5, yl}, QStringLiteral("VENCIMENTO"), ft, plat::HAlign::Center);
    c.text({x + 62, yl}, QStringLiteral("VALOR"), ft, plat::HAlign::Right);
  }
  for (int i = 0; i < n.Cobr.Dup.Count(); ++i) {
    if (i % 3 == 0) yl += lh;
    const double x = d.L + 67 * (i % 3);
    const auto& dup = n.Cobr.Dup[i];
    c.text({x + 1, yl}, Q(dup.nDup), fd);
    c.text({x + 22 + 9.5, yl}, Data(dup.dVenc), fd, plat::HAlign::Center);
    c.text({x + 62, yl}, Valor(dup.vDup), fd, plat::HAlign::Right);
  }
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
  const double w = 38.5 - (aprox ? 10 : 0);
  y = Titulo(d, y, QStringLiteral("CÁLCULO DO IMPOSTO"));
  d.DesenharCaixa(0, QStringLiteral("Base de Cálc. ICMS"), d.L, y, w, 5.7, Valor(t.vBC), alDireita);
  d.DesenharCaixa(bEsquerda, QStringLiteral("Valor do ICMS"), d.CursorX, y, w, 5.7, Valor(t.vICMS), alDireita);
  d.DesenharCaixa(bEsquerda, QStringLiteral("Base Cálc. ICMS Subst."), d.CursorX, y, w, 5.7, Valor(t.vBCST), alDireita);
  d.DesenharCaixa(bEsquerda, QStringLiteral("Valor ICMS Subst."), d.CursorX, y, w, 5.7, Valor(t.vST), alDireita);
  if (aprox) {
    QString titulo = QStringLiteral("V.Aprox.Tributos");
    if (!d.Impressora.TributosFonte.empty()) titulo += " (Fonte:" + Q(d.Impressora.TributosFonte) + ")";
    QString valor = Valor(t.vTotTrib);
    const plat::Decimal cem = plat::Decimal::fromString("100");
    if (d.Impressora.TributosPercentual == ptValorProdutos && t.vProd > plat::Decimal()) {
      const double p = (t.vTotTrib * cem).toDouble() / (t.vProd - t.vDesc).toDouble();
      valor += "(" + Valor(plat::Decimal::fromString(QString::number(p, 'f', 4).toStdString())) + "%)";
    } else if (d.Impressora.TributosPercentual == ptValorNF && t.vNF > plat::Decimal()) {
      const double p = (t.vTotTrib * cem).toDouble() / t.vNF.toDouble();
      valor += "(" + Valor(plat::Decimal::fromString(QString::number(p, 'f', 4).toStdString())) + "%)";
    }
    d.DesenharCaixa(bEsquerda, titulo, d.CursorX, y, 40, 5.7, valor, alDireita);
  }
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
  static const char* const fretes[] = {"0-EMITENTE", "1-DEST/REM", "2-TERCEIROS", "9-SEM FRETE"};
  y = Titulo(d, y, QStringLiteral("TRANSPORTADOR / VOLUMES TRANSPORTADOS"));
  const double dados = d.TamanhoDados;
  d.DesenharCaixa(0, QStringLiteral("Nome / Razão Social"), d.L, y, 90, 5.7, Q(tr.Transporta.xNome));
  d.TamanhoDados = 8;
  d.DesenharCaixa(bEsquerda, QStringLiteral("Frete Por Conta"), d.CursorX, y, 27, 5.7,
                  QString::fromUtf8(fretes[int(tr.modFrete)]), alCentro);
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

// The footer ending at yf; returns its top.
double Rodape(TDANFeRave& d, double yf) {
  plat::LayoutCanvas c = d.Pagina();
  const plat::LayoutFont f = d.FonteTitulo();
  const double y = yf - d.AlturaDoTexto(f);
  QString t = "DATA E HORA DA IMPRESSÃO: " + Data(Agora()) + " " + Hora(Agora());
  if (!EmBranco(d.Impressora.Usuario)) t += " - " + Q(d.Impressora.Usuario);
  c.text({d.L, y + plat::TextMetrics::ascentMm(f)}, t, f);
  if (!EmBranco(d.Impressora.Sistema))
    c.text({d.R, y + plat::TextMetrics::ascentMm(f)}, "Desenvolvido por " + Q(d.Impressora.Sistema), f, plat::HAlign::Right);
  return y;
}

// The additional information of height h ending at yb; takes the lines that fit from `resto`.
double BlocoDadosAdicionais(TDANFeRave& d, double h, double yb, bool primeira, QStringList& resto) {
  const double yh = yb - h - 4;
  Titulo(d, yh, QStringLiteral("DADOS ADICIONAIS"));
  const double w = primeira ? 124 : d.R - d.L;
  d.DesenharCaixa(0, QStringLiteral("Informações Complementares"), d.L, yh + 3.5, w, h, {});
  if (primeira) d.DesenharCaixa(bEsquerda, QStringLiteral("Reservado ao Fisco"), d.CursorX, yh + 3.5, 70, h, {}, alEsquerda,
                                true, false, true);
  const plat::LayoutFont f = d.Fonte(d.Impressora.TamanhoFonte_infComplementares);
  const double lh = d.AlturaDaLinha(f);
  const double inicio = yh + 4 + 2 * d.AlturaDaLinha(d.FonteTitulo()) - lh;
  int cabem = std::max(1, int((yh + 3.5 + h - inicio) / lh) - int(h / 16));
  plat::LayoutCanvas c = d.Pagina();
  double y = inicio + lh;
  while (cabem-- > 0 && !resto.isEmpty()) {
    c.text({d.L + 1, y}, resto.takeFirst(), f);
    y += lh;
  }
  return yh;
}

// The thin line between two item lines.
plat::LayoutPen LayoutPenFina(TDANFeRave& d) { return plat::LayoutPen::solid(d.Caneta().widthMm / 2, QColor(128, 128, 128)); }

// The item lines from y down to yi, from the next item not yet printed.
void Itens(TDANFeRave& d, double y, double yi) {
  const TNFe& n = d.Nota();
  const TNfxNFeDANFERaveCB& p = d.Impressora;
  const bool simples = n.Emit.CRT == crtSimplesNacional;
  std::vector<Coluna> col = {
      {QStringLiteral("CÓDIGO"), {}, 15, alCentro},
      {QStringLiteral("DESCRIÇÃO DO PRODUTO / SERVIÇO"), {}, 50, alEsquerda},
      {QStringLiteral("NCM/SH"), {}, 12, alCentro},
      {simples ? QStringLiteral("CSO") : QStringLiteral("CST"),
       n.Emit.CRT == crtRegimeNormal ? QString() : QStringLiteral("SN"), 7, alCentro},
      {QStringLiteral("CFOP"), {}, 7, alCentro},
      {QStringLiteral("UND"), {}, 6, alCentro},
      {QStringLiteral("QUANT."), {}, 11, alDireita},
      {QStringLiteral("VALOR"), QStringLiteral("UNITÁRIO"), 12, alDireita},
      {QStringLiteral("VALOR"), p.ImprimirTotalLiquido ? QStringLiteral("LÍQUIDO") : QStringLiteral("TOTAL"), 13, alDireita},
      {p.ImprimirDescPorc ? QStringLiteral("DESC. %") : QStringLiteral("VALOR"),
       p.ImprimirDescPorc ? QString() : QStringLiteral("DESC."), 10, alDireita},
      {QStringLiteral("V.APROX"), QStringLiteral("TRIBUT."), 11, alDireita},
      {QStringLiteral("B.CÁLC."), QStringLiteral("DO ICMS"), 12, alDireita},
      {QStringLiteral("B.CÁLC.ICMS"), QStringLiteral("SUBST.TRIB."), 0, alDireita},
      {QStringLiteral("VAL.ICMS"), QStringLiteral("SUBST.TRIB."), 0, alDireita},
      {QStringLiteral("VALOR"), QStringLiteral("ICMS"), 9, alDireita},
      {QStringLiteral("VALOR"), QStringLiteral("IPI"), 9, alCentro},
      {QStringLiteral("ALÍQ."), QStringLiteral("ICMS"), 7, alCentro},
      {QStringLiteral("ALÍQ."), QStringLiteral("IPI"), 7, alDireita}};
  if (p.TamanhoCampoCodigo != 0) {
    col[1].largura -= p.TamanhoCampoCodigo - col[0].largura;
    col[0].largura = p.TamanhoCampoCodigo;
  }
  if (!p.ImprimirDesconto) { col[1].largura += col[9].largura; col[9].largura = 0; }
  if (!p.ImprimirTributosItem) { col[1].largura += col[10].largura; col[10].largura = 0; }
  if (p.MargemDireita * 10 != 5.1) col[1].largura -= p.MargemDireita * 10 - 5.1;
  std::vector<double> x(col.size() + 1);
  x[0] = d.L;
  for (size_t i = 0; i < col.size(); ++i) x[i + 1] = x[i] + col[i].largura;
  x.back() = d.R;

  plat::LayoutCanvas c = d.Pagina();
  y = Titulo(d, y, QStringLiteral("DADOS DOS PRODUTOS / SERVIÇOS"));
  c.rect(QRectF(d.L, y, d.R - d.L, yi - y), d.Caneta());
  for (size_t i = 1; i < col.size(); ++i)
    if (col[i].largura > 0) c.verticalLine(x[i], y, yi, d.Caneta());
  const plat::LayoutFont fc = d.FonteTitulo().withBold(), fv = d.FonteTitulo();
  const double lh = d.AlturaDaLinha(fv);
  auto textoNaColuna = [&](size_t i, double yy, const QString& t, const plat::LayoutFont& f, TAlinhamento a) {
    if (col[i].largura <= 0 || t.isEmpty()) return;
    const double w = x[i + 1] - x[i] - 1;
    const QString v = plat::TextMetrics::fit(t, f, w);
    if (a == alDireita) c.text({x[i] + 0.5 + w, yy}, v, f, plat::HAlign::Right);
    else if (a == alCentro) c.text({x[i] + 0.5 + w / 2, yy}, v, f, plat::HAlign::Center);
    else c.text({x[i] + 0.5, yy}, v, f);
  };
  double yy = y + lh;
  for (size_t i = 0; i < col.size(); ++i) {
    textoNaColuna(i, yy, col[i].linha1, fc, alCentro);
    textoNaColuna(i, yy + lh, col[i].linha2, fc, alCentro);
  }
  yy += 2 * lh;
  c.horizontalLine(d.L, d.R, yy - lh / 1.2 + 0.5, d.Caneta());
  const QString mq = Mascara(p.CasasDecimais().Mask_qCom, p.CasasDecimais().qCom());
  const QString mv = Mascara(p.CasasDecimais().Mask_vUnCom, p.CasasDecimais().vUnCom());
  int naPagina = 0;
  const plat::Decimal zero;
  while (d.ProximoItem < n.Det.Count()) {
    if (p.ProdutosPorPagina > 0 && naPagina >= p.ProdutosPorPagina) break;
    const TDetCollectionItem& it = n.Det[d.ProximoItem];
    const QStringList desc = [&] {
      QStringList r;
      for (const QString& l : Descricao(d, it).split('\n')) r << plat::TextMetrics::wrap(l, fv, x[2] - x[1] - 1);
      return r;
    }();
    const bool tributavel = it.Prod.uTrib != it.Prod.uCom;
    const double alto = (desc.size() + (tributavel ? 1 : 0)) * lh;
    // An item taller than a whole page is printed cut rather than never.
    if (yy + alto - lh > yi && naPagina > 0) break;
    if (d.ProximoItem > 0) c.horizontalLine(d.L, d.R, yy + 0.1 - lh + 0.3, LayoutPenFina(d));
    const auto& icms = it.Imposto.ICMS;
    const QString cst = Q(OrigemMercadoriaParaCodigo(icms.orig)) +
                        Q(simples ? CSOSNIcmsParaCodigo(icms.CSOSN) : CSTIcmsParaCodigo(icms.CST));
    QString desconto;
    if (p.ImprimirDescPorc) {
      if (it.Prod.vDesc > zero) {
        const double pc = it.Prod.vDesc.toDouble() / (it.Prod.qCom * it.Prod.vUnCom).toDouble() * 100;
        desconto = Valor(plat::Decimal::fromString(QString::number(pc, 'f', 1).toStdString())) + "%";
      } else {
        desconto = QStringLiteral("0,00");
      }
    } else {
      desconto = Valor(it.Prod.vDesc);
    }
    const QString valores[] = {
        Q(it.Prod.cProd), {}, Q(it.Prod.NCM) + (EmBranco(it.Prod.EXTIPI) ? QString() : "/" + Q(it.Prod.EXTIPI)), cst,
        Q(it.Prod.CFOP), Q(it.Prod.uCom), Valor(it.Prod.qCom, mq.toLatin1().constData()),
        Valor(it.Prod.vUnCom, mv.toLatin1().constData()),
        Valor(p.ImprimirTotalLiquido ? it.Prod.vProd - it.Prod.vDesc : it.Prod.vProd), desconto,
        p.ImprimirTributosItem ? Valor(it.Imposto.vTotTrib) : QString(), Valor(icms.vBC), Valor(icms.vBCST),
        Valor(icms.vICMSST), Valor(icms.vICMS), Valor(it.Imposto.IPI.vIPI), Valor(icms.pICMS), Valor(it.Imposto.IPI.pIPI)};
    for (size_t i = 0; i < col.size(); ++i) textoNaColuna(i, yy, valores[i], fv, col[i].alinhamento);
    double yd = yy;
    for (const QString& l : desc) {
      if (yd > yi - 0.5) break;
      c.text({x[1] + 0.5, yd}, l, fv);
      yd += lh;
    }
    if (tributavel) {
      textoNaColuna(5, yd, Q(it.Prod.uTrib), fv, alCentro);
      textoNaColuna(6, yd, Valor(it.Prod.qTrib, "0.0000"), fv, alDireita);
      textoNaColuna(7, yd, Valor(it.Prod.vUnTrib, "0.0000"), fv, alDireita);
      yd += lh;
    }
    yy = yd + 0.6;
    ++naPagina;
    ++d.ProximoItem;
  }
}

}  // namespace

void DesenharRetrato(TDANFeRave& d) {
  const TNFe& n = d.Nota();
  d.TamanhoDados = d.Impressora.TamanhoFonte_DemaisCampos;
  d.ProximoItem = 0;
  d.Chave = Q(n.infNFe.ID).right(44);
  const QString numero = QStringLiteral("%1").arg(n.Ide.nNF, 9, 10, QLatin1Char('0'));
  d.NumeroTexto = numero.left(3) + "." + numero.mid(3, 3) + "." + numero.mid(6);
  d.SerieTexto = QString::number(n.Ide.serie);
  QStringList adicionais = DadosAdicionais(n).split('\n');
  if (adicionais.size() == 1 && adicionais.first().trimmed().isEmpty()) adicionais.clear();
  {
    // Wrapped to the first page's box; later pages are wider, so the lines still fit.
    const plat::LayoutFont f = d.Fonte(d.Impressora.TamanhoFonte_infComplementares);
    QStringList linhas;
    for (const QString& l : adicionais) linhas << (l.isEmpty() ? QStringList{QString()} : plat::TextMetrics::wrap(l, f, 124 - 3));
    adicionais = linhas;
  }
  bool primeira = true;
  while (primeira || d.ProximoItem < n.Det.Count() || !adicionais.isEmpty()) {
    d.NovaPagina();
    double y = d.T;
    if (d.Impressora.LocalImpCanhoto == 0) {
      if (primeira) Canhoto(d, y);
      y += 24;
    }
    MarcasDagua(d);
    y = Cabecalho(d, y);
    double yi;
    if (primeira) {
      y = Destinatario(d, y);
      y = Local(d, y, QStringLiteral("LOCAL DE RETIRADA"), n.Retirada);
      y = Local(d, y, QStringLiteral("LOCAL DE ENTREGA"), n.Entrega);
      y = Fatura(d, y);
      y = Impostos(d, y);
      y = Transportador(d, y);
      double yb = d.B;
      if (d.Impressora.LocalImpCanhoto != 0) {
        Canhoto(d, d.B - 18);
        yb = d.B - 24;
      }
      yb = Rodape(d, yb);
      double h = 32;
      if (d.Impressora.ExpandirDadosAdicionaisAuto) {
        const plat::LayoutFont f = d.Fonte(d.Impressora.TamanhoFonte_infComplementares);
        const double lh = d.AlturaDaLinha(f);
        while (h <= 110) {
          const int cabem = int((h - 2 * lh) / lh) - int(h / 16);
          if (cabem >= adicionais.size() || cabem <= 0) break;
          const double novo = int(h * (cabem + 4) / cabem);
          if (novo > 110) break;
          h = novo;
        }
      }
      yi = BlocoDadosAdicionais(d, h, yb, true, adicionais);
      if (n.Total.ISSQNtot.vServ > plat::Decimal()) {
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
      const double yb = Rodape(d, d.B);
      yi = yb;
      if (!adicionais.isEmpty()) {
        const double h = d.ProximoItem < n.Det.Count() ? 32 : yb - y - 4 - 3.5;
        yi = BlocoDadosAdicionais(d, h, yb, false, adicionais);
      }
    }
    if (d.ProximoItem < n.Det.Count()) Itens(d, y, yi - 0.5);
    primeira = false;
  }
}

}  // namespace nfe
