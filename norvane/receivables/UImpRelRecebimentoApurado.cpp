/*
 * Lays out a report from totals that arrive already formatted as text: three origin blocks, each
 * with five kind lines and its own total, then the general total. Nothing is summed here, so the
 * caller must supply figures that agree with one another.
 */
#include "norvane/receivables/UImpRelRecebimentoApurado.h"

#include "norvane/receivables/U_ImpressaoFinanceiro.h"

plat::LayoutDocument TFrmImpRelRecebimentoApurado::Documento(const TTotaisApurados& t) {
  TFolhaRelatorio f(QStringLiteral("RELATÓRIO DE RECEBIMENTO APURADO DE PEDIDOS"));
  const plat::LayoutFont normal = TFolhaRelatorio::Fonte(9);
  const plat::LayoutFont negrito = TFolhaRelatorio::Fonte(9, true);
  f.Cabecalho = [&](TFolhaRelatorio& p) {
    p.Centro(QStringLiteral("NORVANE - ") + t.NomeFantasia, TFolhaRelatorio::Fonte(12, true), 7);
    p.DataTituloHora(QStringLiteral("RELATÓRIO DE RECEBIMENTO APURADO DE PEDIDOS "), t.Impressao);
    // The period searched (the label used to be printed empty).
    p.Linha({{{0, p.Largura()}, QStringLiteral("DATA: ") + t.Periodo}}, negrito, 6);
    p.Regua();
  };
  static const char* const grupos[] = {"REC. A VISTA", "REC. PEDIDOS", "REC. DUPLICATAS"};
  static const char* const totaisGrupo[] = {"TOTAL REC. A VISTA", "TOTAL REC. PEDIDOS", "TOTAL REC. DUPLICATA"};
  static const char* const tipos[] = {"DINHEIRO", "CHEQUE", "CARTÃO DEBITO", "CARTÃO CRÉDITO", "BANCO"};
  for (int g = 0; g < 3; ++g) {
    f.Linha({{{0, f.Largura()}, QString::fromUtf8(grupos[g])}}, TFolhaRelatorio::Fonte(10, true), 7);
    // Tipos is flat, five kinds per origin, so origin g owns slots g * 5 to g * 5 + 4: the cheques
    // of the duplicates (g = 2, k = 1) are slot 11. The caller has to fill the array in the order
    // of grupos and tipos.
    for (int k = 0; k < 5; ++k) f.Valor(QString::fromUtf8(tipos[k]), t.Tipos[g * 5 + k], normal);
    f.Valor(QString::fromUtf8(totaisGrupo[g]), t.Origens[g], negrito);
    f.Espaco(3);
  }
  f.Regua();
  f.Valor(QStringLiteral("TOTAL GERAL RECEBIDO"), t.Geral, TFolhaRelatorio::Fonte(10, true), {}, true);
  return std::move(f.Documento());
}
