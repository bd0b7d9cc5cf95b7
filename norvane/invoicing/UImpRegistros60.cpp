/*
 * Copies a dataset of register totals into a ListaSintegra, which RelatorioListaSintegra draws in
 * portrait. Titles, fields and totals are matched by position alone, so a column added to one must
 * go into the others at the same place.
 */
#include "norvane/invoicing/UImpRegistros60.h"

#include "norvane/invoicing/UImpListaSintegra.h"
#include "platform/data/ClientDataSet.h"

plat::LayoutDocument TFrmImpRegistros60::Relatorio(plat::ClientDataSet& Lista) const {
  ListaSintegra l;
  l.Empresa = Empresa;
  l.Titulo = QStringLiteral("RELATÓRIO DE REGISTROS 60");
  l.Periodo = QR_TITULO;
  l.Impressao = Impressao;
  const char* const titulos[] = {"DATA",      "VENDA BRUTA",  "GRANDE TOTAL", "CANCELAMENTOS", "DESCONTOS",
                                 "SUBST. TRIB.", "T07,00%", "T12,00%",      "T17,00%",       "ISS"};
  // 16 mm for the date and nine amounts of 19.3 mm make 189.7 mm, just inside the 190 mm between
  // the margins.
  for (int i = 0; i < 10; ++i) l.Colunas.push_back({QString::fromUtf8(titulos[i]), i == 0 ? 16.0 : 19.3, i > 0});
  const char* const campos[] = {"VENDABRUTA", "GRANDETOTAL", "CANCELAMENTOS", "DESCONTOS", "SUBST",
                                "T07",        "T12",         "T17",           "T05"};
  if (Lista.Active()) {
    const plat::ClientDataSet::Bookmark b = Lista.GetBookmark();
    for (Lista.First(); !Lista.Eof(); Lista.Next()) {
      QStringList linha{Lista.FieldByName(QStringLiteral("DATA")).AsDate().toString(QStringLiteral("dd/MM/yyyy"))};
      for (const char* c : campos)
        linha << QString::fromStdString(Lista.FieldByName(QLatin1String(c)).AsDecimal().toBr(2));
      l.Linhas.push_back(linha);
    }
    Lista.GotoBookmark(b);
  }
  // The sums line up under their columns; the grand total has none.
  l.Totais << QString();
  // Totais[0] goes under VENDA BRUTA and a blank then skips GRANDE TOTAL, so eight sums give ten
  // entries, one per column.
  for (int i = 0; i < Totais.size(); ++i) {
    l.Totais << Totais[i];
    if (i == 0) l.Totais << QString();
  }
  return RelatorioListaSintegra(l);
}
