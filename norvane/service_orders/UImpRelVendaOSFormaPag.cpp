#include "norvane/service_orders/UImpRelVendaOSFormaPag.h"

#include <QLabel>

#include "norvane/service_orders/URelVendaOS.h"
#include "norvane/service_orders/U_ImpressaoListasOS.h"

TFrmImpRelVendaOSFormaPag::TFrmImpRelVendaOSFormaPag(TFrmRelVendaOS& Relatorio, QDateTime Impressao)
    : r_(Relatorio), impressao_(std::move(Impressao)) {}

plat::LayoutDocument TFrmImpRelVendaOSFormaPag::QuickRep1() const {
  TListaImpressaOS l;
  l.Impressao = impressao_;
  l.Empresa = r_.NomeEmpresa();
  l.Titulo = QStringLiteral("RELATÓRIO DE OS EFETUADAS - POR FORMA DE PAGAMENTO");
  l.LinhasFaixa = r_.LinhasFaixa();
  l.Colunas = {{QStringLiteral("FORMA PAGAMENTO"), 0}, {QStringLiteral("VALOR TOTAL"), 90, true}, {QString(), 120}};
  plat::ClientDataSet& ds = r_.TB_CONSULTAVenFP;
  ds.DisableControls();
  for (ds.First(); !ds.Eof(); ds.Next())
    l.Linhas.push_back({TextoImpressoOS(ds, QStringLiteral("DESCRICAO")), TextoImpressoOS(ds, QStringLiteral("SUM"))});
  ds.First();
  ds.EnableControls();
  l.Totais = {{QStringLiteral("TOTAL GERAL"), r_.LB_TOTGERAL->text()}};
  return ImprimeListaOS(l);
}
