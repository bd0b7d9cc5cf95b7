/*
 * Draws a title's boleto on one page, from top to bottom, with a running `y` that each row
 * advances by its own height. The bar code, the digitable line and the printed number are made
 * first, then the payer's stub, the cut line, the compensation slip and the bar code itself. The
 * small helpers draw a labelled box or a part's header at a given height and keep no state, so
 * moving a row means adjusting only the steps of `y`. The document and preview functions wrap the
 * same drawing routine, so preview and document show the same page.
 */
#include "platform/boleto/gbBoletoPagina.h"

#include "platform/boleto/gbBancos.h"
#include "platform/boleto/gbCodigoBarras.h"
#include "platform/boleto/gbTitulo.h"
#include "platform/print/LayoutCanvas.h"
#include "platform/print/LayoutOutput.h"

namespace gb {

namespace {

const plat::LayoutFont kRotulo{QStringLiteral("Arial"), 6};
const plat::LayoutFont kValor{QStringLiteral("Arial"), 9};
const plat::LayoutFont kLinha{QStringLiteral("Arial"), 12, true};
const plat::LayoutFont kBanco{QStringLiteral("Arial"), 14, true};

// Millimetres: the left and right edges of the form, the start of the right-hand column, and the
// height of a box.
constexpr double kEsq = 10, kDir = 200, kColDir = 150, kAlturaCampo = 8;

QString money(const plat::Decimal& v) { return QString::fromStdString(v.toBr(2)); }
// An invalid date leaves its box blank.
QString data(const QDate& d) { return d.isValid() ? d.toString("dd/MM/yyyy") : QString(); }

// One labelled box: the label small at its top, the value under it.
void campo(plat::LayoutCanvas& c, double x1, double x2, double y, const QString& rotulo, const QString& valor,
           plat::HAlign align = plat::HAlign::Left) {
  // The offsets 2.5 and 6.5 place label and value inside the box of height 8; a change of
  // kAlturaCampo has to keep room for both.
  c.rect(QRectF(x1, y, x2 - x1, kAlturaCampo), plat::LayoutPen::solid(0.2));
  c.text({x1 + 1, y + 2.5}, rotulo, kRotulo);
  if (align == plat::HAlign::Right)
    c.text({x2 - 1, y + 6.5}, valor, kValor, plat::HAlign::Right);
  else
    c.text({x1 + 1, y + 6.5}, valor, kValor);
}

// Gives for instance "1234-5 / 67890-1". The assignor's code goes before the account number and
// its digit before the account's digit, each falling back on its own; a missing digit is left out
// with its hyphen.
QString agenciaCodigo(const TgbTitulo& t) {
  const auto& c = t.Cedente.ContaBancaria;
  QString ag = c.CodigoAgencia + (c.DigitoAgencia.isEmpty() ? QString() : "-" + c.DigitoAgencia);
  QString cod = t.Cedente.CodigoCedente.isEmpty() ? c.NumeroConta : t.Cedente.CodigoCedente;
  const QString dig = t.Cedente.DigitoCodigoCedente.isEmpty() ? c.DigitoConta : t.Cedente.DigitoCodigoCedente;
  if (!dig.isEmpty()) cod += "-" + dig;
  return ag + " / " + cod;
}

// Header of a part: bank name, bank code with digit, and the line (or the part's name).
void cabecalho(plat::LayoutCanvas& c, double y, const TgbTitulo& t, const QString& direita) {
  // The header is 8 high, with rules at 55 and 76 fencing off the bank code; the text at the right
  // ends at the form's edge.
  c.text({kEsq, y + 6}, t.Cedente.ContaBancaria.Banco.Nome(), kValor.withBold());
  c.verticalLine(55, y, y + 8, plat::LayoutPen::solid(0.5));
  c.text({57, y + 6.5}, CodigoBancoComDigito(t.Cedente.ContaBancaria.Banco.Codigo()), kBanco);
  c.verticalLine(76, y, y + 8, plat::LayoutPen::solid(0.5));
  c.text({kDir, y + 6}, direita, kLinha, plat::HAlign::Right);
  c.horizontalLine(kEsq, kDir, y + 8, plat::LayoutPen::solid(0.5));
}

}  // namespace

QString CodigoBancoComDigito(const QString& codigoBanco) {
  // For 237 the sum is 7*2 + 3*3 + 2*4 = 31, rest 9, digit 2. Rests 1 and 0 come back as 10 and
  // 11, which do not fit one character and are printed as 0.
  const int dv = Modulo11(codigoBanco, 9);
  return codigoBanco + "-" + (dv >= 10 ? QStringLiteral("0") : QString::number(dv));
}

QString NossoNumeroImpresso(const TgbTitulo& t) {
  const QString banco = t.Cedente.ContaBancaria.Banco.Codigo();
  // The digit covers the number as zero-filled for the bank, so both come from the same routines:
  // wallet 19 and number 00000000002 print as "19/00000000002-8".
  const QString numero = NossoNumeroDoBanco(t) + "-" + DigitoNossoNumeroDoBanco(t);
  return banco == QLatin1String("237") ? CarteiraDoBanco(t) + "/" + numero : numero;
}

void DesenhaBoleto(plat::LayoutDocument& doc, const TgbTitulo& t) {
  // These three steps must stay ahead of newPage(): a title they refuse then leaves no empty page
  // in the document.
  const QString codigo = t.CodigoBarras();
  const QString linha = LinhaDigitavel(codigo);
  const QString nosso = NossoNumeroImpresso(t);
  plat::LayoutCanvas c = doc.newPage();

  // Payer's stub.
  double y = 10;
  // A step of 10 after a header leaves a gap of 2 below its closing rule. The stub runs from y =
  // 10 to the cut line at y = 60.
  cabecalho(c, y, t, QStringLiteral("Recibo do Pagador"));
  y += 10;
  campo(c, kEsq, kColDir, y, QStringLiteral("Beneficiário"), t.Cedente.Nome + "  " + t.Cedente.NumeroCPFCGC);
  campo(c, kColDir, kDir, y, QStringLiteral("Vencimento"), data(t.DataVencimento), plat::HAlign::Right);
  y += kAlturaCampo;
  campo(c, kEsq, 60, y, QStringLiteral("Agência / Código do Beneficiário"), agenciaCodigo(t));
  campo(c, 60, 105, y, QStringLiteral("Nº do Documento"), t.NumeroDocumento);
  campo(c, 105, kColDir, y, QStringLiteral("Nosso Número"), nosso);
  campo(c, kColDir, kDir, y, QStringLiteral("(=) Valor do Documento"), money(t.ValorDocumento), plat::HAlign::Right);
  y += kAlturaCampo;
  campo(c, kEsq, kDir, y, QStringLiteral("Pagador"), t.Sacado.Nome + "  " + t.Sacado.NumeroCPFCGC);
  y += kAlturaCampo + 4;
  c.text({kDir, y}, QStringLiteral("Autenticação Mecânica"), kRotulo, plat::HAlign::Right);
  y += 12;
  c.horizontalLine(kEsq, kDir, y, plat::LayoutPen::dotted(0.3));
  c.text({kDir, y - 1}, QStringLiteral("Corte na linha pontilhada"), kRotulo, plat::HAlign::Right);

  // Compensation slip.
  y += 6;
  // The slip starts at y = 66. Its header carries the digitable line where the stub has the part's
  // name.
  cabecalho(c, y, t, linha);
  y += 10;
  campo(c, kEsq, kColDir, y, QStringLiteral("Local de Pagamento"), t.LocalPagamento);
  campo(c, kColDir, kDir, y, QStringLiteral("Vencimento"), data(t.DataVencimento), plat::HAlign::Right);
  y += kAlturaCampo;
  campo(c, kEsq, kColDir, y, QStringLiteral("Beneficiário"), t.Cedente.Nome + "  " + t.Cedente.NumeroCPFCGC);
  campo(c, kColDir, kDir, y, QStringLiteral("Agência / Código do Beneficiário"), agenciaCodigo(t), plat::HAlign::Right);
  y += kAlturaCampo;
  // Indexed directly by the title's document kind, so the order must follow that enum, and a new
  // kind needs an entry here before it can be printed.
  static const char* especies[] = {"DM", "DS", "NP", "RC", "OU"};
  campo(c, kEsq, 40, y, QStringLiteral("Data do Documento"), data(t.DataDocumento));
  campo(c, 40, 75, y, QStringLiteral("Nº do Documento"), t.NumeroDocumento);
  campo(c, 75, 95, y, QStringLiteral("Espécie Doc."), QString::fromLatin1(especies[t.EspecieDocumento]));
  campo(c, 95, 110, y, QStringLiteral("Aceite"), t.AceiteDocumento == adSim ? "S" : "N");
  // The day of drawing, not a date of the title: the same title printed tomorrow shows tomorrow's
  // date.
  campo(c, 110, kColDir, y, QStringLiteral("Data do Processamento"), data(QDate::currentDate()));
  campo(c, kColDir, kDir, y, QStringLiteral("Nosso Número"), nosso, plat::HAlign::Right);
  y += kAlturaCampo;
  // The boxes given an empty QString() are part of the form and stay blank.
  campo(c, kEsq, 40, y, QStringLiteral("Uso do Banco"), QString());
  campo(c, 40, 60, y, QStringLiteral("Carteira"), t.Carteira);
  campo(c, 60, 80, y, QStringLiteral("Espécie"), QStringLiteral("R$"));
  campo(c, 80, 115, y, QStringLiteral("Quantidade"), QString());
  campo(c, 115, kColDir, y, QStringLiteral("Valor"), QString());
  campo(c, kColDir, kDir, y, QStringLiteral("(=) Valor do Documento"), money(t.ValorDocumento), plat::HAlign::Right);
  y += kAlturaCampo;
  // Instructions beside the deductions and additions.
  c.rect(QRectF(kEsq, y, kColDir - kEsq, 5 * kAlturaCampo), plat::LayoutPen::solid(0.2));
  c.text({kEsq + 1, y + 2.5}, QStringLiteral("Instruções (texto de responsabilidade do beneficiário)"), kRotulo);
  // A copy, so the lines generated below follow the title's own instructions without changing the
  // title.
  QStringList instrucoes = t.Instrucoes;
  // Interest and discount as the remittance sends them: the same cents, the same kind of discount.
  if (t.TemJuros())
    instrucoes << QStringLiteral("APÓS %1 COBRAR MORA DE R$ %2 AO DIA").arg(data(t.DataMoraJuros), money(t.ValorMoraJuros));
  if (t.TemDesconto())
    instrucoes << (t.DescontoPorDia ? QStringLiteral("ATÉ %1 CONCEDER DESCONTO DE R$ %2 POR DIA")
                                    : QStringLiteral("ATÉ %1 CONCEDER DESCONTO DE R$ %2"))
                      .arg(data(t.DataDesconto), money(t.ValorDesconto));
  // The date only switches the rebate on and is not printed; a zero amount gives no line.
  if (t.DataAbatimento.isValid() && t.ValorAbatimento.sign() > 0)
    instrucoes << QStringLiteral("ABATIMENTO DE R$ %1").arg(money(t.ValorAbatimento));
  // The days are held as text: toInt() gives 0 for an empty or non-numeric value, and the line is
  // then left out.
  if (t.DiasProtesto.toInt() > 0)
    instrucoes << QStringLiteral("PROTESTAR APÓS %1 DIAS DO VENCIMENTO").arg(t.DiasProtesto.toInt());
  // The width is that of the instruction box less 1 mm at each side, 138 mm.
  c.textLines({kEsq + 1, y + 4}, instrucoes, kValor.sized(8), kColDir - kEsq - 2);
  static const char* deducoes[] = {"(-) Desconto / Abatimento", "(-) Outras Deduções", "(+) Mora / Multa",
                                   "(+) Outros Acréscimos", "(=) Valor Cobrado"};
  // Five boxes of 8 add up to the height of the instruction box at their left, so adding one means
  // enlarging that rectangle and the step after it. The labels have accents and are read as UTF-8.
  for (int i = 0; i < 5; ++i) campo(c, kColDir, kDir, y + i * kAlturaCampo, QString::fromUtf8(deducoes[i]), QString());
  y += 5 * kAlturaCampo;
  c.rect(QRectF(kEsq, y, kDir - kEsq, 16), plat::LayoutPen::solid(0.2));
  c.text({kEsq + 1, y + 2.5}, QStringLiteral("Pagador"), kRotulo);
  const auto& e = t.Sacado.Endereco;
  // Three lines, 4 apart, fill the box of 16: name and document, street and district, postal code
  // with city and state. The hyphens appear only with a district or state to follow them.
  c.text({kEsq + 1, y + 6.5}, t.Sacado.Nome + "  " + t.Sacado.NumeroCPFCGC, kValor);
  c.text({kEsq + 1, y + 10.5}, e.Rua + (e.Bairro.isEmpty() ? QString() : " - " + e.Bairro), kValor);
  c.text({kEsq + 1, y + 14.5}, e.CEP + "  " + e.Cidade + (e.Estado.isEmpty() ? QString() : " - " + e.Estado), kValor);
  y += 18;
  c.text({kDir, y}, QStringLiteral("Autenticação Mecânica - Ficha de Compensação"), kRotulo, plat::HAlign::Right);
  y += 2;
  // Each digit takes two wide and three narrow elements, 2*3 + 3 = 9 modules. The 44 digits with
  // start and stop make 405 modules, about 103 mm at 0.254 mm, well inside the form's 190 mm.
  plat::BarcodeStyle estilo;
  estilo.align = plat::HAlign::Left;
  estilo.wideRatio = 3.0;
  estilo.moduleMm = 0.254;
  c.barcode({kEsq, y}, 13.0, plat::BarcodeType::Interleaved2of5, codigo, estilo);
}

plat::LayoutDocument DocumentoBoleto(const TgbTitulo& titulo) {
  plat::LayoutDocument doc(plat::PageSetup::a4());
  doc.setTitle(QStringLiteral("Boleto %1").arg(titulo.NumeroDocumento));
  // A refusal passes through as an exception, so no half-made document is returned.
  DesenhaBoleto(doc, titulo);
  return doc;
}

bool VisualizarBoleto(const TgbTitulo& titulo, QWidget* parent) {
  // The document is built before the preview opens; a title that is refused shows no window.
  const plat::LayoutDocument doc = DocumentoBoleto(titulo);
  return plat::LayoutOutput::previewPrinted(doc, parent, doc.title());
}

}  // namespace gb
