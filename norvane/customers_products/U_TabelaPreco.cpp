/*
 * Builds the SQL of two product lists, sums an open list into one totals line and derives sale
 * prices from cost and a markup percentage. The queries return text only; the dataset functions
 * then work on the PRECOCUSTO and PRECOVENDA columns of the list they are handed.
 * LePorcentagemLucro turns typed text into the Decimal form that AplicaPorcentagemLucro takes, and
 * that one asks PrecoVendaComLucro for each row's price.
 */
#include "norvane/customers_products/U_TabelaPreco.h"

#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/print/NumberMask.h"

using plat::Decimal;

// The stock filter tests ESTOQUEPREVISTO even when Agrupar shows ESTMEDIO, so the ESTOQUE shown
// need not be the value filtered on.
QString SqlManutencaoTabelaPreco(bool Agrupar, bool SomenteComEstoque) {
  return QStringLiteral(
             "SELECT P.CDPRODUTO, P.DESCRICAO, P.NUMORIGINAL, P.UNIDADE, P.%1 AS ESTOQUE, P.PRECOCUSTO, P.PRECOVENDA, "
             "P.CDAPLICACAO, P.CDFAMILIA, P.CDGRUPO1, P.CDGRUPO2, P.CDGRUPO3 FROM PRODUTO P WHERE P.HABILITADO = 'S'%2 "
             "ORDER BY P.DESCRICAO")
      .arg(Agrupar ? QStringLiteral("ESTMEDIO") : QStringLiteral("ESTOQUEPREVISTO"),
           SomenteComEstoque ? QStringLiteral(" AND P.ESTOQUEPREVISTO > 0") : QString());
}

QString SqlTabelaPreco() {
  return QStringLiteral(
      "SELECT P.CDPRODUTO, P.NUMORIGINAL, P.DESCRICAO, P.UNIDADE, P.ESTOQUEPREVISTO, P.PRECOVENDA, P.LOCALIZACAO, "
      "P.MARCA, P.CDAPLICACAO, P.CDFAMILIA, P.CDGRUPO1, P.CDGRUPO2, P.CDGRUPO3 FROM PRODUTO P "
      "WHERE P.HABILITADO = 'S' AND P.ESTOQUEPREVISTO > 0 ORDER BY P.NUMORIGINAL");
}

QString TextoTotaisTabelaPreco(plat::ClientDataSet& Lista) {
  Decimal custo, venda;
  int n = 0;
  // A closed list skips the loop and reports QNT = 0.
  if (Lista.Active()) {
    const auto marca = Lista.GetBookmark();
    Lista.DisableControls();
    for (Lista.First(); !Lista.Eof(); Lista.Next()) {
      ++n;
      custo += Lista.FieldByName(QStringLiteral("PRECOCUSTO")).AsDecimal();
      venda += Lista.FieldByName(QStringLiteral("PRECOVENDA")).AsDecimal();
    }
    // The loop ends past the last row, so the user's row is restored before the controls are
    // enabled again.
    if (Lista.BookmarkValid(marca)) Lista.GotoBookmark(marca);
    Lista.EnableControls();
  }
  const QString mascara = QStringLiteral("##,#0.00");
  return QStringLiteral("  QNT = ") + QString::number(n) + QStringLiteral("                   TOTAL PREÇO CUSTO   R$ ") +
         plat::formatMask(custo, mascara) + QStringLiteral("                          TOTAL PREÇO VENDA    R$ ") +
         plat::formatMask(venda, mascara);
}

std::optional<Decimal> LePorcentagemLucro(const QString& Texto) {
  QString t = Texto.trimmed();
  if (t.endsWith(QLatin1Char('%'))) t.chop(1);
  // Trimmed again because "35 %" leaves "35 " once the sign is cut.
  t = t.trimmed();
  if (t.isEmpty()) return std::nullopt;
  // A comma selects the Brazilian reading: "12,5" goes to parseBr, "12.5" to parse.
  return t.contains(QLatin1Char(',')) ? Decimal::parseBr(t.toStdString()) : Decimal::parse(t.toStdString());
}

Decimal PrecoVendaComLucro(const Decimal& Custo, const Decimal& Porcentagem) {
  // Multiplying first leaves the division as the only rounding step: cost 10 at 35 gives 10 × 135
  // = 1350, then 13.5.
  return (Custo * (Decimal(100) + Porcentagem)).divide(100, 8, plat::Rounding::HalfAwayFromZero);
}

void AplicaPorcentagemLucro(plat::ClientDataSet& Lista, const Decimal& Porcentagem) {
  Lista.DisableControls();
  for (Lista.First(); !Lista.Eof(); Lista.Next()) {
    const Decimal novo = PrecoVendaComLucro(Lista.FieldByName(QStringLiteral("PRECOCUSTO")).AsDecimal(), Porcentagem);
    // Rows already at the new price are not edited, so they gain no pending change. The IsNull
    // test still lets a null price be written when it compares equal to the new one.
    if (novo == Lista.FieldByName(QStringLiteral("PRECOVENDA")).AsDecimal() &&
        !Lista.FieldByName(QStringLiteral("PRECOVENDA")).IsNull())
      continue;
    Lista.Edit();
    Lista.FieldByName(QStringLiteral("PRECOVENDA")).SetAsDecimal(novo);
    Lista.Post();
  }
  Lista.EnableControls();
}
