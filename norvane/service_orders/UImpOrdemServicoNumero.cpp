/*
 * Prints a one-band ticket that identifies a service order. The constructor reads the order and
 * company data into public members; Imprime lays them out through Monta and hands the document to
 * EnviaLayoutOS, whose result it returns. The static Monta works from its two arguments alone, so
 * it needs no connection.
 */
#include "norvane/service_orders/UImpOrdemServicoNumero.h"

#include "norvane/sales/U_ImpressaoPedido.h"
#include "platform/print/BandedReport.h"
#include "platform/print/LayoutCanvas.h"

TFrmImpOrdemServicoNumero::TFrmImpOrdemServicoNumero(plat::Connection& Conexao, plat::ClientDataSet& Ordem,
                                                     plat::ClientDataSet& Produtos, plat::ClientDataSet& Servicos)
    : OS(LeOSImpressao(Conexao, Ordem, Produtos, Servicos)), Empresa(LeEmpresaOS(Conexao)) {}

bool TFrmImpOrdemServicoNumero::Imprime() const {
  return EnviaLayoutOS(Monta(), QStringLiteral("Impressão de Ordem de Serviço"));
}

plat::LayoutDocument TFrmImpOrdemServicoNumero::Monta(const TOSImpressao& OS, const TEmpresaOS& E) {
  plat::BandedReport r(PaginaLayoutOS());
  const double L = r.setup().contentMm().width();
  // The last row starts at 39 mm and is 5 mm high, so it ends at 44, inside the 48 mm band; check
  // this height before adding a row.
  r.pageHeader.heightMm = 48;
  r.pageHeader.draw = [&, L](plat::LayoutCanvas& c, const plat::BandInfo&) {
    const plat::LayoutFont f = FonteLayoutOS(10);
    CaixaDeTexto(c, 0, 0, L, 7, E.NomeFantasia, f.sized(12).withBold(), plat::HAlign::Center);
    RotuloValorOS(c, 2, 8, L - 4, 6, QStringLiteral("Nº OS:"), QString::number(OS.CdOrdemServico), 12);
    // A zero customer code drops the prefix: code 12 puts "12 - " before the name, code 0 prints
    // the name alone.
    RotuloValorOS(c, 2, 14, L - 4, 5, QStringLiteral("CLIENTE:"),
                  (OS.CdCliente ? QString::number(OS.CdCliente) + QStringLiteral(" - ") : QString()) + OS.NomeCliente,
                  10);
    RotuloValorOS(c, 2, 19, 60, 5, QStringLiteral("DATA:"), OS.Data.toString(QStringLiteral("dd/MM/yyyy")), 10);
    RotuloValorOS(c, 64, 19, 60, 5, QStringLiteral("HORA:"), OS.Hora.toString(QStringLiteral("hh:mm:ss")), 10);
    RotuloValorOS(c, 2, 24, L - 4, 5, QStringLiteral("MECÂNICO:"), OS.NomeMecanico, 10);
    RotuloValorOS(c, 2, 29, L - 4, 5, QStringLiteral("PLACA:"), OS.Placa, 10);
    RotuloValorOS(c, 2, 34, L - 4, 5, QStringLiteral("SERVIÇO:"), OS.ServicoAtual, 10);
    RotuloValorOS(c, 2, 39, L - 4, 5, QStringLiteral("OBS:"), OS.Observacao, 10);
  };
  plat::LayoutDocument doc = r.build();
  doc.setTitle(QStringLiteral("Impressão de Ordem de Serviço"));
  return doc;
}
