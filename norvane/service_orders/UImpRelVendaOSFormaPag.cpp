/*
 * Builds the printed totals per form of payment, one line per row of the report window's
 * TB_CONSULTAVenFP. The window's PreencheImpressao fills the shared part of the list before the
 * columns and lines are added here.
 */
#include "norvane/service_orders/UImpRelVendaOSFormaPag.h"

#include "norvane/service_orders/URelVendaOS.h"
#include "norvane/service_orders/U_ImpressaoListasOS.h"

TFrmImpRelVendaOSFormaPag::TFrmImpRelVendaOSFormaPag(TFrmRelVendaOS& Relatorio, QDateTime Impressao)
    : r_(Relatorio), impressao_(std::move(Impressao)) {}

plat::LayoutDocument TFrmImpRelVendaOSFormaPag::QuickRep1() const {
  TListaImpressaOS l;
  r_.PreencheImpressao(l, impressao_, QStringLiteral("RELATÓRIO DE OS EFETUADAS - POR FORMA DE PAGAMENTO"));
  l.Colunas = {{QStringLiteral("FORMA PAGAMENTO"), 0}, {QStringLiteral("VALOR TOTAL"), 90, true}, {QString(), 120}};
  l.Linhas = LinhasImpressasOS(r_.TB_CONSULTAVenFP, {QStringLiteral("DESCRICAO"), QStringLiteral("SUM")});
  return ImprimeListaOS(l);
}
