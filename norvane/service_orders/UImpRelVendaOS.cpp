/*
 * Builds the printed list of service orders from the report window's TB_OS. The window's
 * PreencheImpressao fills the shared part of the list first, then the columns and lines are added
 * and ImprimeListaOS lays it out.
 */
#include "norvane/service_orders/UImpRelVendaOS.h"

#include "norvane/service_orders/URelVendaOS.h"
#include "norvane/service_orders/U_ImpressaoListasOS.h"

TFrmImpRelVendaOS::TFrmImpRelVendaOS(TFrmRelVendaOS& Relatorio, QDateTime Impressao)
    : r_(Relatorio), impressao_(std::move(Impressao)) {}

plat::LayoutDocument TFrmImpRelVendaOS::QuickRep1() const {
  TListaImpressaOS l;
  r_.PreencheImpressao(l, impressao_, QStringLiteral("RELATÓRIO DE OS EFEUTADAS"));
  l.Colunas = {{QStringLiteral("DATA"), 0},       {QStringLiteral("N. 0S"), 20, true},
               {QStringLiteral("CLIENTE"), 36},   {QStringLiteral("VALOR TOTAL"), 96, true},
               {QStringLiteral("VENDEDOR"), 124}, {QStringLiteral("FORMA PGTO"), 160}};
  // Six fields for the six columns, in the same order; a new column needs its field at the same
  // place.
  l.Linhas = LinhasImpressasOS(r_.TB_OS,
                               {QStringLiteral("DATA"), QStringLiteral("NUMOS"), QStringLiteral("CLIENTE"),
                                QStringLiteral("VALORCDESC"), QStringLiteral("VENDEDOR"), QStringLiteral("DESCRICAO")});
  return ImprimeListaOS(l);
}
