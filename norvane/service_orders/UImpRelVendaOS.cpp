#include "norvane/service_orders/UImpRelVendaOS.h"

#include <QLabel>

#include "norvane/service_orders/URelVendaOS.h"
#include "norvane/service_orders/U_ImpressaoListasOS.h"

TFrmImpRelVendaOS::TFrmImpRelVendaOS(TFrmRelVendaOS& Relatorio, QDateTime Impressao)
    : r_(Relatorio), impressao_(std::move(Impressao)) {}

plat::LayoutDocument TFrmImpRelVendaOS::QuickRep1() const {
  TListaImpressaOS l;
  l.Impressao = impressao_;
  l.Empresa = r_.NomeEmpresa();
  l.Titulo = QStringLiteral("RELATÓRIO DE OS EFEUTADAS");
  l.LinhasFaixa = r_.LinhasFaixa();
  l.Colunas = {{QStringLiteral("DATA"), 0},           {QStringLiteral("N. 0S"), 20, true},
               {QStringLiteral("CLIENTE"), 36},       {QStringLiteral("VALOR TOTAL"), 96, true},
               {QStringLiteral("VENDEDOR"), 124},     {QStringLiteral("FORMA PGTO"), 160}};
  plat::ClientDataSet& ds = r_.TB_OS;
  const plat::ClientDataSet::Bookmark atual = ds.GetBookmark();
  ds.DisableControls();
  for (ds.First(); !ds.Eof(); ds.Next()) {
    QStringList linha;
    for (const char* campo : {"DATA", "NUMOS", "CLIENTE", "VALORCDESC", "VENDEDOR", "DESCRICAO"})
      linha << TextoImpressoOS(ds, QString::fromLatin1(campo));
    l.Linhas.push_back(linha);
  }
  if (ds.BookmarkValid(atual)) ds.GotoBookmark(atual);
  ds.EnableControls();
  l.Totais = {{QStringLiteral("TOTAL GERAL"), r_.LB_TOTGERAL->text()}};
  return ImprimeListaOS(l);
}
