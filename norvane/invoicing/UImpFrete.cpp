/*
 * Turns the rows of a freight dataset into a landscape list that RelatorioListaSintegra lays out.
 * One column table drives the titles, widths, alignment and the field read for each cell, so
 * headings and row texts stay in the same order. The totals arrive already formatted and are only
 * placed under their columns.
 */
#include "norvane/invoicing/UImpFrete.h"

#include "norvane/invoicing/UImpListaSintegra.h"
#include "platform/data/ClientDataSet.h"

plat::LayoutDocument TFrmImpFrete::Relatorio(plat::ClientDataSet& Fretes) const {
  ListaSintegra l;
  l.Empresa = Empresa;
  l.Titulo = QStringLiteral("RELATÓRIO DE FRETES");
  l.Periodo = QR_TITULO;
  l.Impressao = Impressao;
  l.Paisagem = true;
  struct Coluna {
    const char* Titulo;
    const char* Campo;
    double Largura;
    bool Valor;
    bool Centro = false;
  };
  const Coluna colunas[] = {{"CNPJ", "CNPJ", 30, false},          {"IE", "IE", 24, false},
                            {"EMISSÃO", "DATAEMISSAO", 16, false}, {"UF", "UF", 7, false, true},
                            {"MD.", "MODELO", 7, false, true},           {"SÉRIE", "SERIE", 9, false, true},
                            {"Nº", "NUMERO", 12, false},           {"CFOP", "CFOP", 10, false},
                            {"VALOR NF", "VALORTOTALNF", 24, true}, {"B. C. ICMS", "BASECALCULOICMS", 24, true},
                            {"ICMS", "VALORICMS", 22, true},       {"ISENTO", "VALORISENTO", 24, true},
                            {"OUTROS", "VALOROUTROS", 24, true},   {"CIF/FOB", "CIFFOB", 14, false, true}};
  for (const Coluna& c : colunas) l.Colunas.push_back({QString::fromUtf8(c.Titulo), c.Largura, c.Valor, c.Centro});
  // Walking the rows moves the dataset's cursor, so the bookmark puts it back afterwards. An
  // inactive dataset gives headings and totals but no rows.
  if (Fretes.Active()) {
    const plat::ClientDataSet::Bookmark b = Fretes.GetBookmark();
    for (Fretes.First(); !Fretes.Eof(); Fretes.Next()) {
      QStringList linha;
      for (const Coluna& c : colunas) {
        const plat::Field& f = Fretes.FieldByName(QLatin1String(c.Campo));
        linha << (c.Valor ? QString::fromStdString(f.AsDecimal().toBr(2)) : f.AsString().trimmed());
      }
      l.Linhas.push_back(linha);
    }
    Fretes.GotoBookmark(b);
  }
  // The five sums under the five amount columns.
  for (int i = 0; i < 8; ++i) l.Totais << QString();
  // Eight empty entries cover CNPJ to CFOP, so the first sum lands in entry 8, VALOR NF.
  l.Totais << Totais;
  return RelatorioListaSintegra(l);
}
