/*
 * Prints a delivery receipt made of the shared order heading, a title line and a closing block.
 * The constructor reads the order and company data and takes title and message from the caller;
 * Monta adds the current print header, and Imprime sends the result to the preview. No rows are
 * given to the report, so the page header and the summary carry the whole content.
 */
#include "norvane/service_orders/UImpOrdemServico_ReciboEntrega.h"

#include "norvane/sales/U_ImpressaoPedido.h"
#include "norvane/service_orders/UImpOrdemServico_PnAlternativo.h"
#include "platform/print/BandedReport.h"
#include "platform/print/LayoutCanvas.h"

// In the initializers the name in parentheses is the parameter, which hides the member of the same
// name.
TFrmImpOrdemServico_ReciboEntrega::TFrmImpOrdemServico_ReciboEntrega(plat::Connection& Conexao,
                                                                     plat::ClientDataSet& Ordem,
                                                                     plat::ClientDataSet& Produtos,
                                                                     plat::ClientDataSet& Servicos,
                                                                     const QString& Titulo, const QString& Mensagem)
    : OS(LeOSImpressao(Conexao, Ordem, Produtos, Servicos)), Empresa(LeEmpresaOS(Conexao)), Titulo(Titulo),
      Mensagem(Mensagem) {}

plat::LayoutDocument TFrmImpOrdemServico_ReciboEntrega::Monta() const {
  return Monta(OS, Empresa, CabecalhoImpressao, Titulo, Mensagem);
}

bool TFrmImpOrdemServico_ReciboEntrega::Imprime() const {
  return EnviaLayoutOS(Monta(), QStringLiteral("Impressão de Ordem de Serviço"));
}

plat::LayoutDocument TFrmImpOrdemServico_ReciboEntrega::Monta(const TOSImpressao& OS, const TEmpresaOS& E,
                                                              const TCabecalhoImpressao& Cab, const QString& Titulo,
                                                              const QString& Mensagem) {
  plat::BandedReport r(PaginaLayoutOS());
  const double L = r.setup().contentMm().width();
  const plat::LayoutFont f = FonteLayoutOS();
  // Ten millimetres are added below the 62 mm shared heading for the title, which occupies 63 to
  // 71 of the resulting 72.
  r.pageHeader.heightMm = TFrmImpOrdemServico_PnAlternativo::AlturaCabecalho + 10;
  r.pageHeader.draw = [&, L](plat::LayoutCanvas& c, const plat::BandInfo&) {
    TFrmImpOrdemServico_PnAlternativo::CabecalhoPagina(c, L, OS, E, Cab, false);
    CaixaDeTexto(c, 0, TFrmImpOrdemServico_PnAlternativo::AlturaCabecalho + 1, L, 8, Titulo, f.sized(12).withBold(),
                 plat::HAlign::Center);
  };
  r.summary.heightMm = 70;
  r.summary.draw = [&, L](plat::LayoutCanvas& c, const plat::BandInfo&) {
    CaixaDeTexto(c, 2, 4, L - 4, 5, QStringLiteral("ASSINATURA: _____________________________________________"),
                 f.withBold());
    CaixaDeTexto(c, 2, 12, 30, 5, QStringLiteral("OBSERVAÇÕES:"), f.withBold());
    plat::TextOptions quebra;
    quebra.wrap = true;
    c.textBox(QRectF(2, 17, L - 4, 15), Cab.ObsImpressao, f, quebra);
    RotuloValorOS(c, 2, 33, L - 4, 5, QStringLiteral("AUTORIZADO POR:"), OS.AutorizadoPor);
    // The order's DataSaida is printed here as the expected delivery date; a null date leaves the
    // label alone.
    RotuloValorOS(c, 2, 38, L - 4, 5, QStringLiteral("PREVISÃO DE ENTREGA:"),
                  OS.DataSaida.toString(QStringLiteral("dd/MM/yyyy")));
    // The message box ends at 45 + 24 = 69 mm, inside the 70 mm band, so a taller box needs a
    // taller band.
    c.textBox(QRectF(2, 45, L - 4, 24), Mensagem, f, quebra);
  };
  plat::LayoutDocument doc = r.build();
  doc.setTitle(QStringLiteral("Impressão de Ordem de Serviço"));
  return doc;
}
