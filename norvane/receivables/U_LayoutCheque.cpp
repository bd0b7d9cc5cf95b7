/*
 * Lays out one cheque for printing on a form: the amount, its words, the payee, the town and the
 * split date are placed as text boxes in a band that starts at the page's content corner. The
 * positions come from the caller in millimetres, so another form needs other TPosicoesCheque
 * values and no change here.
 */
#include "norvane/receivables/U_LayoutCheque.h"

#include "norvane/core/U_Biblioteca.h"
#include "platform/print/LayoutCanvas.h"
#include "platform/print/PageSetup.h"

namespace {

const QString Enchimento =
    QStringLiteral(" X-X-X-X-X-X-X-X-X-X-X-X-X-X-X-X-X-X-X-X-X-X-X-X-X-X-X-X-X-X-X-X-X-X-X-X-X-X-X-X");

plat::LayoutFont Arial(double Pontos) { return plat::LayoutFont{QStringLiteral("Arial"), Pontos}; }

}  // namespace

QString LinhaExtensoCheque(const plat::Decimal& Valor) {
  const QString palavras = ValorPorExtenso(Valor);
  // Words of 60 characters get 35 characters of filler, 97 in all with the two brackets.
  return QStringLiteral("(") + palavras + QStringLiteral(")") + Esquerda(Enchimento, 95 - int(palavras.size()));
}

TDataCheque SeparaDataCheque(const QDate& Data) {
  // An invalid date gives three empty texts, so the date places stay blank.
  if (!Data.isValid()) return {};
  return {QString::number(Data.day()), MesPorExtenso(Data), QString::number(Data.year())};
}

plat::LayoutDocument DocumentoCheque(const TPosicoesCheque& P, const TDadosImpressaoCheque& Dados, const QString& Titulo) {
  plat::LayoutDocument doc(plat::PageSetup::letter().withMargins(MargemCheque, MargemCheque, MargemCheque, MargemCheque));
  doc.setTitle(Titulo);
  const plat::LayoutCanvas pagina = doc.newPage();
  plat::LayoutCanvas banda = pagina.translated(doc.contentMm().topLeft());
  const TDataCheque data = SeparaDataCheque(Dados.DtEmissao);
  // A single line at its position; it may run to the band's right edge.
  auto texto = [&](QPointF em, const QString& t, double pontos, double largura = 0) {
    plat::TextOptions o;
    o.clip = false;
    // Without a fixed width the box reaches the band's right edge; with x at 150 it is 55.8 mm
    // wide.
    const double w = largura > 0 ? largura : LarguraBandaCheque - em.x();
    banda.textBox(QRectF(em.x(), em.y(), w, 6), t, Arial(pontos), o);
  };
  texto(P.Valor, QString::fromStdString(Dados.Valor.toBr(2)), 11);
  {
    plat::TextOptions o;
    o.wrap = true;
    o.clip = false;
    banda.textBox(QRectF(P.Extenso.x(), P.Extenso.y(), LarguraBandaCheque - P.Extenso.x(), 12), LinhaExtensoCheque(Dados.Valor),
                  Arial(9), o);
  }
  texto(P.Nominal, Dados.Nominal, 10);
  texto(P.Cidade, Dados.Cidade, 10, P.LarguraCidade);
  texto(P.Dia, data.Dia, 10);
  texto(P.Mes, data.Mes, 10);
  texto(P.Ano, data.Ano, 10);
  return doc;
}
