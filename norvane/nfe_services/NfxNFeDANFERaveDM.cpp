/*
 * Turns the current note into the rows that the report project prints, one connection for each
 * block of the DANFE. A connection pairs a column list, given in the module's constructor, with a
 * row function from this file; the two match by position alone, so a change to one needs the same
 * change in the other. Opening a connection calls its function, which asks the module for its note
 * and builds the rows afresh, and row() then reads that stored result. The module must therefore
 * have its note and settings before the connections are opened. Before printing, the module also
 * sets the paper and tells the project whether the note has service-tax figures.
 */
#include "norvane/nfe_services/NfxNFeDANFERaveDM.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include "norvane/nfe_model/NfxDFeUtil.h"
#include "norvane/nfe_services/NfxDANFeCBRaveComum.h"
#include "norvane/nfe_services/NfxNFeDANFEClass.h"
#include "norvane/nfe_services/NfxNFeUtil.h"
#include "platform/print/TextMetrics.h"

namespace nfe {

namespace {

using plat::ReportColumn;
using plat::ReportFieldType;
using Linhas = std::vector<QVariantList>;

ReportColumn Texto(const char* nome, int largura) { return {QString::fromLatin1(nome), ReportFieldType::Text, largura}; }
ReportColumn Memo(const char* nome, int largura) { return {QString::fromLatin1(nome), ReportFieldType::Memo, largura}; }
ReportColumn Numero(const char* nome, int largura = 0) {
  return {QString::fromLatin1(nome), ReportFieldType::Number, largura};
}
ReportColumn Inteiro(const char* nome) { return {QString::fromLatin1(nome), ReportFieldType::Integer, 0}; }

// The columns of the delivery and the pick-up place.
std::vector<ReportColumn> ColunasDoLocal() {
  // The order here is the order of the values in Local(), which fills both places.
  return {Texto("CNPJ", 18), Texto("XLgr", 60), Texto("Nro", 60), Texto("XCpl", 60),
          Texto("XBairro", 60), Texto("CMun", 7), Texto("XMun", 60), Texto("UF", 2)};
}

// Conversion to double comes last: sums and differences are worked out on Decimal first, so binary
// rounding does not enter them.
double N(const plat::Decimal& v) { return v.toDouble(); }
// Blank for a CEP of zeros (the code-drawn pages print the zeros).
QString CepDaConexao(int cep) { return Q(DFeUtil::MascaraCEP(std::to_string(cep))); }
QString Fone(const std::string& fone) { return Q(DFeUtil::MascaraTelefone(fone)); }

// The text split at ";" into trimmed lines.
QString LinhasDoTexto(const QString& texto) {
  // "A; B;;C" becomes four lines, the third one blank: empty pieces are kept.
  QStringList linhas = texto.split(QLatin1Char(';'));
  for (QString& l : linhas) l = l.trimmed();
  return linhas.join(QLatin1Char('\n'));
}

// A value as a percentage of a base, with two decimals ("24,66").
QString Percentual(const plat::Decimal& valor, const plat::Decimal& base) {
  // The multiplication comes before the division, so rounding happens once, on the final figure:
  // 10 over 40.55 is 1000 / 40.55, giving "24,66". The base must not be zero; the callers test for
  // that.
  return Valor((valor * 100).divide(base, 2, plat::Rounding::HalfAwayFromZero));
}

// Codes that are not listed count as having values, so a new code shows its figures unless it is
// added to the first line. DadosProdutos deals with cstVazio before it asks here.
bool ICMSComValores(TdfeCSTIcms cst) {
  switch (cst) {
    case cst30: case cst40: case cst41: case cst50: case cst60: case cstVazio: return false;
    default: return true;
  }
}

// For the other IPI codes DadosProdutos writes zero as both value and rate, whatever the note
// holds.
bool IPITributado(TdfeCstIpi cst) { return cst == ipi00 || cst == ipi49 || cst == ipi50 || cst == ipi99; }

// Contingency forms whose DANFE carries the contingency data instead of a protocol.
bool FormaFSouFSDA(TdfeTipoEmissao t) { return t == teContingencia || t == teFSDA; }

// Parametros uses this text twice, as the watermark and in place of a protocol number, so both
// read the same.
const QString kSemAutorizacao = QStringLiteral("NFe sem Autorização de Uso da SEFAZ");

}  // namespace

// ---- connection ------------------------------------------------------------------------------------

TNfxConexaoDANFE::TNfxConexaoDANFE(QString nome, std::vector<plat::ReportColumn> colunas, TLinhas linhas)
    : nome_(std::move(nome)), colunas_(std::move(colunas)), linhas_(std::move(linhas)) {}

// The rows are built again at each opening and replace the former ones, so they reflect the note
// and the settings of that moment. A later change to the note is not seen until the next opening.
int TNfxConexaoDANFE::open() {
  abertas_ = linhas_();
  return int(abertas_.size());
}

QVariantList TNfxConexaoDANFE::row(int linha) const {
  // A line outside the stored rows, or a read before the first opening, gives a row of invalid
  // variants with one entry per column, so access by column index stays in range.
  if (linha < 0 || linha >= int(abertas_.size())) return QVariantList(int(colunas_.size()));
  return abertas_[size_t(linha)];
}

// ---- shared texts ----------------------------------------------------------------------------------

namespace DANFERave {

// Upper-casing comes first, so the table needs capitals only. `de` and `para` must keep the same
// length, because a letter's position in one picks its replacement in the other.
QString MaiusculasSemAcentos(const QString& texto) {
  static const QString de = QStringLiteral("ÁÀÂÃÄÅÇÉÈÊËÍÌÎÏÑÓÒÔÕÖÚÙÛÜÝŸ");
  static const QString para = QStringLiteral("AAAAAACEEEEIIIINOOOOOUUUUYY");
  QString r;
  r.reserve(texto.size());
  for (QChar c : texto.toUpper()) {
    const int i = int(de.indexOf(c));
    if (i >= 0) c = para[i];
    // What is still outside ASCII after the table becomes a space, while ASCII punctuation other
    // than the apostrophe and the hyphen is dropped: "São João/d'Oeste" gives "SAO JOAOD'OESTE".
    if (c.unicode() > 127) {
      r += QLatin1Char(' ');
    } else if (c.isLetterOrNumber() || c == QLatin1Char(' ') || c == QLatin1Char('\'') || c == QLatin1Char('-')) {
      r += c;
    }
  }
  return r;
}

// Two places give "#,##0.00"; zero or a negative count gives "#0", with no decimal point.
QString MascaraDeCasas(int casas) {
  if (casas <= 0) return QStringLiteral("#0");
  return "#," + QString(casas, QLatin1Char('#')) + "0." + QString(casas, QLatin1Char('0'));
}

// Measures how many lines the text takes when wrapped, for the LinhasOBS column. The count holds
// for this font and width only: 452 pixels at 96 dpi are about 119.6 mm.
int LinhasDoMemo(const QString& texto) {
  if (texto.isEmpty()) return 0;
  plat::LayoutFont fonte;
  fonte.family = QStringLiteral("Times New Roman");
  fonte.pointSize = 6;  // 8 pixels on a 96-dpi screen
  const double largura = 452 * 25.4 / 96;
  int linhas = 0;
  for (const QString& paragrafo : texto.split(QLatin1Char('\n')))
    linhas += std::max<int>(1, int(plat::TextMetrics::wrap(paragrafo, fonte, largura).size()));
  return linhas;
}

// The bytes are passed on undecoded, and the file type is not checked here. Text that names no
// file, or a file that cannot be opened, is itself returned as the bytes.
QByteArray BytesDoLogo(const std::string& logo) {
  if (EmBranco(logo)) return {};
  const QFileInfo info(Q(logo));
  if (info.exists() && info.isFile()) {
    QFile f(info.filePath());
    if (f.open(QIODevice::ReadOnly)) return f.readAll();
  }
  return QByteArray::fromStdString(logo);
}

}  // namespace DANFERave

// ---- rows ------------------------------------------------------------------------------------------

namespace {

// Some codes are narrowed on the way: an emission form other than teNormal becomes "5", a layout
// other than tiRetrato "2", and a purpose that is neither normal nor complementary "3".
// Parametros, which must tell the contingency forms apart, therefore reads tpEmis from the note
// and not from this row.
Linhas Identificacao(const TNFe& n) {
  const TIde& i = n.Ide;
  const std::string chave = DFeUtil::SoAlgarismos(n.infNFe.ID);
  return {{Q(chave), Q(NotaUtil::FormatarChaveAcesso(chave)), QString::number(i.cUF), QString::number(i.cNF), Q(i.natOp),
           QString::number(int(i.indPag)), QString::number(i.modelo), QString::number(i.serie),
           Q(NotaUtil::FormatarNumeroDocumento(std::to_string(i.nNF))), Data(i.dEmi), Data(i.dSaiEnt),
           i.tpNF == tnEntrada ? QStringLiteral("0") : QStringLiteral("1"), QString::number(i.cMunFG),
           i.tpImp == tiRetrato ? QStringLiteral("1") : QStringLiteral("2"),
           i.tpEmis == teNormal ? QStringLiteral("1") : QStringLiteral("5"), QString::number(i.cDV),
           i.tpAmb == taHomologacao ? QStringLiteral("2") : QStringLiteral("1"),
           i.finNFe == fnNormal ? QStringLiteral("1") : i.finNFe == fnComplementar ? QStringLiteral("2") : QStringLiteral("3"),
           i.procEmi == peAplicativoContribuinte ? QStringLiteral("0") : QString(), Q(i.verProc), HoraDeSaidaEntrada(n)}};
}

// Of the names, the city alone goes through MaiusculasSemAcentos; the others keep their case and
// accents. The recipient, the carrier and the delivery and pick-up places treat the city the same
// way.
Linhas Emitente(const TNFe& n) {
  const TEmit& e = n.Emit;
  const TenderEmit& a = e.EnderEmit;
  return {{Q(DFeUtil::MascaraCNPJ(e.CNPJCPF)), Q(e.xNome), Q(e.xFant), Q(a.xLgr), Q(a.nro), Q(a.xCpl), Q(a.xBairro),
           QString::number(a.cMun), DANFERave::MaiusculasSemAcentos(Q(a.xMun)), Q(a.UF), CepDaConexao(a.CEP),
           QString::number(a.cPais), Q(a.xPais), Fone(a.fone), Q(e.IE), Q(e.IM), Q(e.IEST)}};
}

// The document number goes through CnpjOuCpf, since a recipient may be a company or a person; the
// emitter's row uses the CNPJ mask directly.
Linhas Destinatario(const TNFe& n) {
  const TDest& d = n.Dest;
  const TenderDest& a = d.EnderDest;
  return {{CnpjOuCpf(d.CNPJCPF), Q(d.xNome), Q(a.xLgr), Q(a.nro), Q(a.xCpl), Q(a.xBairro), QString::number(a.cMun),
           DANFERave::MaiusculasSemAcentos(Q(a.xMun)), Q(a.UF), CepDaConexao(a.CEP), QString::number(a.cPais), Q(a.xPais),
           Fone(a.fone), Q(d.IE)}};
}

// Gives one row per item of the note, so a note without items gives none. Printing options come
// from the linked printer, and the values keep the order of the 27 columns declared in the
// constructor.
Linhas DadosProdutos(const TdmNfxNFeRave& m, const TNFe& n) {
  const TNfxNFeDANFEClass& p = m.Impressora();
  const bool simples = n.Emit.CRT == crtSimplesNacional;
  Linhas linhas;
  for (int k = 0; k < n.Det.Count(); ++k) {
    const TDetCollectionItem& item = n.Det[k];
    const TProd& prod = item.Prod;
    const TICMS& icms = item.Imposto.ICMS;
    const TIPI& ipi = item.Imposto.IPI;

    // The details are strung together with ";" because LinhasDoTexto later breaks the text there.
    // Vehicle data on an item without infAdProd thus starts with a blank line.
    QString adicional = Q(item.infAdProd);
    if (p.ImprimirDetalhamentoEspecifico) {
      const TveicProd& v = prod.veicProd;
      if (!EmBranco(v.chassi))
        adicional += "; CHASSI: " + Q(v.chassi) + "; COMBUSTÍVEL: " + Q(v.CombDescricao()) + "; COR: " + Q(v.xCor) +
                     "; FAB./MOD.: " + QString::number(v.anoFab) + "/" + QString::number(v.anoMod) +
                     "; Nº DO MOTOR: " + Q(v.nMotor);
      // Within this loop `m` is the medicine's index and hides the module parameter of the same
      // name.
      for (int m = 0; m < prod.med.Count(); ++m) {
        const TmedCollectionItem& med = prod.med[m];
        adicional += ";-LOTE: " + Q(med.nLote) + "; QTDADE: " + Valor(med.qLote) + "; FABR.: " + Data(med.dFab) +
                     "; VAL.: " + Data(med.dVal) + ";" + (med.vPMC.sign() > 0 ? " PMC: " + Valor(med.vPMC) : QString());
      }
    }

    QString desconto = Valor(prod.vDesc);
    // The percentage is taken on quantity times unit price: 10.00 off 2 units at 50.00 prints
    // "10,00%". A zero gross amount prints a zero percentage instead of dividing by it. The column
    // is text because it may carry the "%" sign.
    const plat::Decimal bruto = prod.vUnCom * prod.qCom;
    if (p.ImprimirDescPorc && prod.vDesc.sign() > 0)
      desconto = (bruto.isZero() ? Valor(0) : Percentual(prod.vDesc, bruto)) + "%";

    // The emitter's tax regime is tested first: under crtSimplesNacional the code comes from CSOSN
    // and the amounts pass as they are, whatever CST says. Otherwise an empty CST prints as a
    // space with zeros, and a CST without values keeps its code while its amounts are forced to
    // zero.
    QVariant cst, vbc, picms, vicms;
    if (simples) {
      cst = Q(CSOSNIcmsParaCodigo(icms.CSOSN));
      vbc = N(icms.vBC);
      picms = N(icms.pICMS);
      vicms = N(icms.vICMS);
    } else if (icms.CST == cstVazio) {
      cst = QStringLiteral(" ");
      vbc = picms = vicms = 0.0;
    } else if (ICMSComValores(icms.CST)) {
      cst = Q(CSTIcmsParaCodigo(icms.CST));
      vbc = N(icms.vBC);
      picms = N(icms.pICMS);
      vicms = N(icms.vICMS);
    } else {
      cst = Q(CSTIcmsParaCodigo(icms.CST));
      vbc = picms = vicms = 0.0;
    }
    // The rate is shown only beside a positive tax value, so a taxed item whose vIPI is zero shows
    // a zero rate even if pIPI is filled.
    const bool tributado = IPITributado(ipi.CST);

    // The empty string holds the place of the "genero" column; without it the later values would
    // each move one column to the left.
    linhas.push_back({Q(prod.cProd), Q(prod.cEAN), LinhasDoTexto(Q(prod.xProd)), LinhasDoTexto(adicional), Q(prod.NCM),
                      Q(prod.EXTIPI), QString(), Q(prod.CFOP), Q(prod.uCom), N(prod.qCom), N(prod.vUnCom),
                      N(p.ImprimirTotalLiquido ? prod.vProd - prod.vDesc : prod.vProd), Q(prod.cEANTrib), Q(prod.uTrib),
                      N(prod.qTrib), N(prod.vUnTrib), N(prod.vFrete), N(prod.vSeg), desconto,
                      Q(OrigemMercadoriaParaCodigo(icms.orig)), cst, vbc, picms, vicms,
                      tributado ? N(ipi.vIPI) : 0.0, tributado && ipi.vIPI.sign() > 0 ? N(ipi.pIPI) : 0.0,
                      N(item.Imposto.vTotTrib)});
  }
  return linhas;
}

// The last value is the approximate tax as text. With a tax of 30, products of 120 and a discount
// of 20, ptValorProdutos divides by 100 and gives "30,00(30,00%)"; ptValorNF with a note total of
// 110 gives "30,00(27,27%)". A zero tax leaves the text empty, and a base that cannot be divided
// by leaves the amount without a percentage.
Linhas CalculoImposto(const TdmNfxNFeRave& m, const TNFe& n) {
  const TICMSTot& t = n.Total.ICMSTot;
  QString texto;
  if (!t.vTotTrib.isZero()) {
    texto = Valor(t.vTotTrib);
    const plat::Decimal base = t.vProd - t.vDesc;
    if (m.TributosPercentual == ptValorProdutos && t.vProd.sign() > 0 && !base.isZero())
      texto += "(" + Percentual(t.vTotTrib, base) + "%)";
    else if (m.TributosPercentual == ptValorNF && t.vNF.sign() > 0)
      texto += "(" + Percentual(t.vTotTrib, t.vNF) + "%)";
  }
  return {{N(t.vBC), N(t.vICMS), N(t.vBCST), N(t.vST), N(t.vProd), N(t.vFrete), N(t.vSeg), N(t.vDesc), N(t.vII),
           N(t.vIPI), N(t.vPIS), N(t.vCOFINS), N(t.vOutro), N(t.vNF), N(t.vTotTrib), texto}};
}

// There is a row even when the note names no carrier, so the freight text is still available to
// the report.
Linhas Transportador(const TNFe& n) {
  const TTransporta& t = n.Transp.Transporta;
  return {{TextoDoFrete(n.Transp.modFrete), CnpjOuCpf(t.CNPJCPF), Q(t.xNome), Q(t.IE),
           Q(t.xEnder), DANFERave::MaiusculasSemAcentos(Q(t.xMun)), Q(t.UF)}};
}

Linhas Veiculo(const TNFe& n) {
  const TveicTransp& v = n.Transp.veicTransp;
  return {{Q(v.placa), Q(v.UF), Q(v.RNTC)}};
}

// One row per volume entry, none when the list is empty. The quantity is cast to double because
// its column is declared as a number.
Linhas Volumes(const TNFe& n) {
  Linhas linhas;
  for (int k = 0; k < n.Transp.Vol.Count(); ++k) {
    const TVolCollectionItem& v = n.Transp.Vol[k];
    linhas.push_back({double(v.qVol), Q(v.esp), Q(v.marca), Q(v.nVol), N(v.pesoL), N(v.pesoB)});
  }
  return linhas;
}

Linhas Fatura(const TNFe& n) {
  const TFat& f = n.Cobr.Fat;
  const bool semFatura = EmBranco(f.nFat);
  const bool semDuplicatas = n.Cobr.Dup.Count() == 0;
  // With no invoice number, a row is given only if there are no instalments either and the payment
  // form is not ipOutras. Instalments without an invoice number thus give no row here and appear
  // through Duplicatas alone.
  if (semFatura && !(semDuplicatas && n.Ide.indPag != ipOutras)) return {};
  QString pagamento;
  // The payment text is for notes with neither invoice nor instalments. ipOutras has already
  // returned above, so what is not ipVista here is payment in instalments. With an invoice number
  // the text stays empty and the figures speak.
  if (semFatura && semDuplicatas)
    pagamento = n.Ide.indPag == ipVista ? QStringLiteral("PAGAMENTO À VISTA") : QStringLiteral("PAGAMENTO A PRAZO");
  return {{pagamento, Q(f.nFat), N(f.vOrig), N(f.vDesc), N(f.vLiq)}};
}

Linhas Duplicatas(const TNFe& n) {
  Linhas linhas;
  for (int k = 0; k < n.Cobr.Dup.Count(); ++k) {
    const TDupCollectionItem& d = n.Cobr.Dup[k];
    linhas.push_back({Q(d.nDup), Data(d.dVenc), N(d.vDup)});
  }
  return linhas;
}

// The row exists even when the three figures are zero; ValorWISSQN tests the same three to tell
// the project whether there is anything to show.
Linhas ISSQN(const TNFe& n) {
  const TISSQNtot& s = n.Total.ISSQNtot;
  return {{N(s.vServ), N(s.vBC), N(s.vISS)}};
}

// Builds one text in a fixed order: notes to the tax authority, notes of the taxpayer, contingency
// data. ";" separates the parts until the end, where each one becomes a line break, including
// those inside the note's own texts.
Linhas InformacoesAdicionais(const TNFe& n) {
  const TInfAdic& a = n.InfAdic;
  QString obs;
  for (int k = 0; k < a.obsFisco.Count(); ++k) obs += Q(a.obsFisco[k].xCampo) + ": " + Q(a.obsFisco[k].xTexto) + ";";
  obs += Q(a.infAdFisco);
  // The separator is added whenever something precedes it. A single entry "A: b" with an empty
  // infAdFisco makes "A: b;;", so a blank line parts the two groups.
  if (!obs.isEmpty()) obs += ";";
  for (int k = 0; k < a.obsCont.Count(); ++k) obs += Q(a.obsCont[k].xCampo) + ": " + Q(a.obsCont[k].xTexto) + ";";
  obs += Q(a.infCpl);
  const TdfeTipoEmissao forma = n.Ide.tpEmis;
  // Each form except teNormal gets the start time and the reason; the heading above them appears
  // just for the forms tested here. A missing time or reason prints as a space, so its label
  // remains.
  if (forma != teNormal) {
    obs += ";";
    if (forma == teDPEC)
      obs += QStringLiteral("DANFE IMPRESSO EM CONTINGÊNCIA - DPEC REGULARMENTE RECEBIDA PELA RECEITA FEDERAL DO BRASIL");
    else if (forma == teContingencia || forma == teSCAN || forma == teFSDA || forma == teSVCAN || forma == teSVCRS)
      obs += QStringLiteral("DANFE EM CONTINGÊNCIA, IMPRESSO EM DECORRÊNCIA DE PROBLEMAS TÉCNICOS");
    obs += ";DATA/HORA INÍCIO: " + (n.Ide.dhCont == 0 ? QStringLiteral(" ") : DataHoraTexto(n.Ide.dhCont)) +
           ";MOTIVO CONTINGÊNCIA: " + (EmBranco(n.Ide.xJust) ? QStringLiteral(" ") : Q(n.Ide.xJust));
  }
  obs.replace(QLatin1Char(';'), QLatin1Char('\n'));
  // The lines are counted after the replacement, because LinhasDoMemo splits at line breaks and
  // not at ";". The fiscal texts are already part of the first column, so the third stays empty.
  return {{obs, qlonglong(DANFERave::LinhasDoMemo(obs)), QString()}};
}

// A blank CNPJCPF is taken as "no separate place" and gives no row, even if the address is filled.
Linhas Local(const TLocal& l) {
  if (EmBranco(l.CNPJCPF)) return {};
  return {{CnpjOuCpf(l.CNPJCPF), Q(l.xLgr), Q(l.nro), Q(l.xCpl), Q(l.xBairro), QString::number(l.cMun),
           DANFERave::MaiusculasSemAcentos(Q(l.xMun)), Q(l.UF)}};
}

// Gathers what depends on the printer's settings as well as on the note: stub summary, watermark,
// logo, footer texts and the protocol field.
Linhas Parametros(const TdmNfxNFeRave& m, const TNFe& n) {
  const TNfxNFeDANFEClass& p = m.Impressora();
  const TProcNFe& proc = n.procNFe;
  const TdfeTipoEmissao forma = n.Ide.tpEmis;
  const bool semProtocolo = EmBranco(proc.nProt);
  // Either the printer's setting or the note's own status is enough to treat the note as
  // cancelled.
  const bool cancelada = p.NFeCancelada || proc.cStat == 101 || proc.cStat == 151;

  QString resumo;
  if (p.ExibirResumoCanhoto)
    resumo = EmBranco(p.ExibirResumoCanhoto_Texto)
                 ? "Emissão: " + Data(n.Ide.dEmi) + "  Dest/Reme: " + Q(n.Dest.xNome) + "  Valor Total: " +
                       Valor(n.Total.ICMSTot.vNF)
                 : Q(p.ExibirResumoCanhoto_Texto);

  // The first match wins, so the order is the rule: own message, test environment, the two
  // paper-form contingencies (no watermark), missing protocol, cancelled, denied. A cancelled note
  // without a protocol number in the note or in the settings is therefore marked as unauthorised,
  // not as cancelled.
  QString marca;
  if (!EmBranco(m.MarcaDaguaMSG))
    marca = Q(m.MarcaDaguaMSG);
  else if (n.Ide.tpAmb == taHomologacao)
    marca = QStringLiteral("NFe sem Valor Fiscal - HOMOLOGAÇÃO");
  else if (FormaFSouFSDA(forma))
    marca.clear();
  else if (EmBranco(p.ProtocoloNFe) && semProtocolo)
    marca = kSemAutorizacao;
  else if (cancelada)
    marca = QStringLiteral("NFe Cancelada");
  else if (proc.cStat == 110)
    marca = QStringLiteral("NFe com Uso Denegado");

  // This text is used only where nProt is known to be filled; otherwise the branches below choose
  // another one.
  const QString protocolo = Q(proc.nProt).trimmed() + " " + DataHoraTexto(proc.dhRecbto);
  // teDPEC also gets the contingency data, but only in its own column; the two paper forms show it
  // in the protocol field as well.
  const bool comDadosContingencia = !(forma == teNormal || forma == teSCAN || forma == teSVCAN || forma == teSVCRS);
  const std::string contingencia = comDadosContingencia ? NotaUtil::DadosContingencia(n) : std::string();
  QString descricao, valor;
  if (FormaFSouFSDA(forma)) {
    descricao = QStringLiteral("DADOS DA NF-E");
    valor = Q(NotaUtil::FormatarDadosContingencia(contingencia));
  } else if (forma == teDPEC) {
    // For teDPEC a protocol in the note comes first and ProtocoloNFe is the fallback. The general
    // case below does the reverse: there ProtocoloNFe replaces the note's protocol.
    if (!semProtocolo) {
      descricao = QStringLiteral("PROTOCOLO DE AUTORIZAÇÃO DE USO");
      valor = protocolo;
    } else {
      descricao = QStringLiteral("NÚMERO DE REGISTRO DPEC");
      valor = EmBranco(p.ProtocoloNFe) ? kSemAutorizacao : Q(p.ProtocoloNFe);
    }
  } else {
    // Cancelled is tested before denied, as in the watermark, so heading and watermark agree when
    // both apply.
    descricao = cancelada              ? QStringLiteral("PROTOCOLO DE HOMOLOGAÇÃO DO CANCELAMENTO")
                : proc.cStat == 110 ? QStringLiteral("PROTOCOLO DE DENEGAÇÃO DE USO")
                                       : QStringLiteral("PROTOCOLO DE AUTORIZAÇÃO DE USO");
    valor = !EmBranco(p.ProtocoloNFe) ? Q(p.ProtocoloNFe) : semProtocolo ? kSemAutorizacao : protocolo;
  }

  // User and fax carry their own " - ", so a blank setting leaves no stray separator on the page.
  // The logo is read again each time this connection is opened.
  return {{resumo, marca, DANFERave::BytesDoLogo(p.Logo),
           EmBranco(p.Sistema) ? QStringLiteral("Norvane - Automação Comercial") : Q(p.Sistema),
           EmBranco(p.Usuario) ? QString() : " - " + Q(p.Usuario), EmBranco(p.Fax) ? QString() : " - FAX " + Q(p.Fax),
           Q(p.Site), Q(p.Email), p.ImprimirDescPorc ? QStringLiteral("DESC %") : QStringLiteral("V.DESC."),
           QStringLiteral("CHAVE DE ACESSO"), comDadosContingencia ? Q(contingencia) : QString(), descricao, valor,
           qlonglong(p.ProdutosPorPagina)}};
}

// A connection's rows built from the module's note; none before the first note.
TNfxConexaoDANFE::TLinhas DaNota(const TdmNfxNFeRave* m, Linhas (*linhas)(const TNFe&)) {
  // The module is captured by pointer and asked for its note at each call, so changing the note
  // needs no new connections. The lambda is valid only while the module stays alive at the same
  // address.
  return [m, linhas] { return m->NFe() ? linhas(*m->NFe()) : Linhas(); };
}
// This overload is for the row functions that also read settings: DadosProdutos, CalculoImposto
// and Parametros.
TNfxConexaoDANFE::TLinhas DaNota(const TdmNfxNFeRave* m, Linhas (*linhas)(const TdmNfxNFeRave&, const TNFe&)) {
  return [m, linhas] { return m->NFe() ? linhas(*m, *m->NFe()) : Linhas(); };
}

}  // namespace

// ---- module ----------------------------------------------------------------------------------------

TdmNfxNFeRave::TdmNfxNFeRave(TNfxNFeDANFEClass& impressora)
    : CustomIdentificacaoCXN(QStringLiteral("CustomIdentificacaoCXN"),
                             {Texto("Id", 44), Texto("Chave", 60), Texto("CUF", 2), Texto("CNF", 9), Texto("NatOp", 60),
                              Texto("IndPag", 1), Texto("Mod_", 2), Texto("Serie", 3), Texto("NNF", 11),
                              Texto("DEmi", 10), Texto("DSaiEnt", 10), Texto("TpNF", 1), Texto("CMunFG", 7),
                              Texto("TpImp", 1), Texto("TpEmis", 1), Texto("CDV", 1), Texto("TpAmb", 1),
                              Texto("FinNFe", 1), Texto("ProcEmi", 1), Texto("VerProc", 20), Texto("HoraSaida", 10)},
                             DaNota(this, Identificacao)),
      CustomEmitenteCXN(QStringLiteral("CustomEmitenteCXN"),
                        {Texto("CNPJ", 18), Texto("XNome", 60), Texto("XFant", 60), Texto("XLgr", 60), Texto("Nro", 60),
                         Texto("XCpl", 60), Texto("XBairro", 60), Texto("CMun", 7), Texto("XMun", 60), Texto("UF", 2),
                         Texto("CEP", 9), Texto("CPais", 4), Texto("XPais", 60), Texto("Fone", 15), Texto("IE", 14),
                         Texto("IM", 15), Texto("IEST", 15)},
                        DaNota(this, Emitente)),
      CustomDestinatarioCXN(QStringLiteral("CustomDestinatarioCXN"),
                            {Texto("CNPJCPF", 18), Texto("XNome", 60), Texto("XLgr", 60), Texto("Nro", 60),
                             Texto("XCpl", 60), Texto("XBairro", 60), Texto("CMun", 7), Texto("XMun", 60),
                             Texto("UF", 2), Texto("CEP", 9), Texto("CPais", 4), Texto("XPais", 60), Texto("Fone", 15),
                             Texto("IE", 14)},
                            DaNota(this, Destinatario)),
      CustomDadosProdutosCXN(QStringLiteral("CustomDadosProdutosCXN"),
                             {Texto("CProd", 60), Texto("cEAN", 60), Memo("XProd", 120), Memo("infAdProd", 500),
                              Texto("NCM", 8), Texto("EXTIPI", 8), Texto("genero", 8), Texto("CFOP", 4),
                              Texto("UCom", 6), Numero("QCom"), Numero("VUnCom"), Numero("VProd"),
                              Texto("cEANTrib", 60), Texto("UTrib", 6), Numero("QTrib"), Numero("VUnTrib"),
                              Numero("vFrete"), Numero("vSeg"), Texto("vDesc", 16), Texto("ORIGEM", 1),
                              Texto("CST", 2), Numero("VBC"), Numero("PICMS"), Numero("VICMS"), Numero("VIPI"),
                              Numero("PIPI"), Numero("VTotTrib")},
                             DaNota(this, DadosProdutos)),
      CustomCalculoImpostoCXN(QStringLiteral("CustomCalculoImpostoCXN"),
                              {Numero("VBC", 15), Numero("VICMS", 15), Numero("VBCST", 15), Numero("VST", 15),
                               Numero("VProd", 15), Numero("VFrete", 15), Numero("VSeg", 15), Numero("VDesc", 15),
                               Numero("VII", 15), Numero("VIPI", 15), Numero("VPIS", 15), Numero("VCOFINS", 15),
                               Numero("VOutro", 15), Numero("VNF", 15), Numero("VTotTrib", 15),
                               Texto("VTotTribText", 100)},
                              DaNota(this, CalculoImposto)),
      CustomTransportadorCXN(QStringLiteral("CustomTransportadorCXN"),
                             {Texto("ModFrete", 14), Texto("CNPJCPF", 18), Texto("XNome", 60), Texto("IE", 14),
                              Texto("XEnder", 60), Texto("XMun", 60), Texto("UF", 2)},
                             DaNota(this, Transportador)),
      CustomVeiculoCXN(QStringLiteral("CustomVeiculoCXN"), {Texto("PLACA", 8), Texto("UF", 2), Texto("RNTC", 20)},
                       DaNota(this, Veiculo)),
      CustomVolumesCXN(QStringLiteral("CustomVolumesCXN"),
                       {Numero("QVol"), Texto("Esp", 60), Texto("Marca", 60), Texto("NVol", 60), Numero("PesoL"),
                        Numero("PesoB")},
                       DaNota(this, Volumes)),
      CustomFaturaCXN(QStringLiteral("CustomFaturaCXN"),
                      {Texto("Pagamento", 20), Texto("nFat", 60), Numero("vOrig"), Numero("vDesc"), Numero("vLiq")},
                      DaNota(this, Fatura)),
      CustomDuplicatasCXN(QStringLiteral("CustomDuplicatasCXN"), {Texto("NDup", 60), Texto("DVenc", 10), Numero("VDup")},
                          DaNota(this, Duplicatas)),
      CustomISSQNCXN(QStringLiteral("CustomISSQNCXN"), {Numero("vSERV"), Numero("vBC"), Numero("vISS")},
                     DaNota(this, ISSQN)),
      CustomInformacoesAdicionaisCXN(QStringLiteral("CustomInformacoesAdicionaisCXN"),
                                     {Memo("OBS", 6900), Inteiro("LinhasOBS"), Memo("OBSFisco", 6900)},
                                     DaNota(this, InformacoesAdicionais)),
      CustomLocalEntregaCXN(QStringLiteral("CustomLocalEntregaCXN"), ColunasDoLocal(),
                            DaNota(this, [](const TNFe& n) { return Local(n.Entrega); })),
      CustomLocalRetiradaCXN(QStringLiteral("CustomLocalRetiradaCXN"), ColunasDoLocal(),
                             DaNota(this, [](const TNFe& n) { return Local(n.Retirada); })),
      CustomParametrosCXN(QStringLiteral("CustomParametrosCXN"),
                          {Texto("ResumoCanhoto", 200), Texto("Mensagem0", 60), {QStringLiteral("Imagem"), ReportFieldType::Image, 0},
                           Texto("Sistema", 60), Texto("Usuario", 60), Texto("Fax", 60), Texto("Site", 60),
                           Texto("Email", 60), Texto("Desconto", 60), Texto("ChaveAcesso_Descricao", 90),
                           Texto("Contigencia_ID", 36), Texto("Contigencia_Descricao", 60),
                           Texto("Contigencia_Valor", 60), Inteiro("LinhasPorPagina")},
                          DaNota(this, Parametros)),
      impressora_(impressora) {}

// The pointers lead to members of the module and last only as long as it does. A connection added
// to the class must be added here too, or code that goes through this list will miss it.
std::vector<TNfxConexaoDANFE*> TdmNfxNFeRave::Conexoes() {
  return {&CustomIdentificacaoCXN, &CustomEmitenteCXN,       &CustomDestinatarioCXN,
          &CustomDadosProdutosCXN, &CustomCalculoImpostoCXN, &CustomTransportadorCXN,
          &CustomVeiculoCXN,       &CustomVolumesCXN,        &CustomFaturaCXN,
          &CustomDuplicatasCXN,    &CustomISSQNCXN,          &CustomInformacoesAdicionaisCXN,
          &CustomLocalEntregaCXN,  &CustomLocalRetiradaCXN,  &CustomParametrosCXN};
}

// One figure other than zero is enough for "S"; "N" also covers a module that has no note yet.
QString TdmNfxNFeRave::ValorWISSQN() const {
  if (!nfe_) return QStringLiteral("N");
  const TISSQNtot& s = nfe_->Total.ISSQNtot;
  return (s.vServ.isZero() && s.vBC.isZero() && s.vISS.isZero()) ? QStringLiteral("N") : QStringLiteral("S");
}

// The parameter is worked out from the current note at each call, so the note must be set first; a
// value left from an earlier note is overwritten.
void TdmNfxNFeRave::RvSystem1BeforePrint() {
  RvSystem1.Papel = QStringLiteral("A4");
  RvSystem1.CodigoPapel = 9;
  RvProject.setParameter(QStringLiteral("wISSQN"), ValorWISSQN());
}

}  // namespace nfe
