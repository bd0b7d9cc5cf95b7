#include "norvane/service_orders/UImpOrdemServico_PnAlternativo.h"

#include "norvane/sales/U_ImpressaoPedido.h"
#include "platform/print/BandedReport.h"
#include "platform/print/LayoutCanvas.h"

namespace {

using plat::HAlign;
using plat::LayoutCanvas;

const plat::LayoutPen kTraco = plat::LayoutPen::solid(0.2);

}  // namespace

// Members are initialised in the order the class declares them, so OS must stay declared before
// Slots, which is computed from it. Later changes to OS do not recompute Slots.
TFrmImpOrdemServico_PnAlternativo::TFrmImpOrdemServico_PnAlternativo(plat::Connection& Conexao,
                                                                     plat::ClientDataSet& Ordem,
                                                                     plat::ClientDataSet& Produtos,
                                                                     plat::ClientDataSet& Servicos)
    : OS(LeOSImpressao(Conexao, Ordem, Produtos, Servicos)), Empresa(LeEmpresaOS(Conexao)), Slots(SlotsPagamentoOS(OS)) {}

// CabecalhoImpressao is read at each call and not kept by the constructor, so a change to it
// between two calls shows in the next document.
plat::LayoutDocument TFrmImpOrdemServico_PnAlternativo::Monta() const {
  return Monta(OS, Empresa, CabecalhoImpressao, Slots);
}

bool TFrmImpOrdemServico_PnAlternativo::Imprime() const {
  return EnviaLayoutOS(Monta(), QStringLiteral("Impressão de Ordem de Serviço"));
}

void TFrmImpOrdemServico_PnAlternativo::CabecalhoPagina(LayoutCanvas& c, double L, const TOSImpressao& OS,
                                                        const TEmpresaOS& E, const TCabecalhoImpressao& Cab,
                                                        bool ComSaida) {
  const plat::LayoutFont f = FonteLayoutOS();
  if (!E.Foto.isNull()) c.image(QRectF(0, 0, 30, 18), E.Foto, plat::ImageFit::KeepAspect);
  CaixaDeTexto(c, 32, 0, L - 64, 7, E.NomeFantasia, f.sized(12).withBold(), HAlign::Center);
  CaixaDeTexto(c, 32, 7, L - 64, 5,
               E.Endereco + QStringLiteral(", ") + E.Numero + QStringLiteral(", ") + E.Cidade + QStringLiteral(" - ") + E.Uf,
               f, HAlign::Center);
  CaixaDeTexto(c, 32, 12, L - 64, 5, E.Telefone + QStringLiteral("  ") + E.Email, f, HAlign::Center);
  // The frame runs from 19 to 61 mm, one short of AlturaCabecalho (62), and the last row ends at
  // 60. A row added below means raising that constant, which the delivery receipt also builds on.
  c.rect(QRectF(0, 19, L, 42), kTraco);
  RotuloValorOS(c, 2, 20, 100, 5, QStringLiteral("Nº ORDEM DE SERVIÇO:"), QString::number(OS.CdOrdemServico), 9);
  c.variableText({L - 2, 24}, QStringLiteral("FOLHA: {page}"), f, HAlign::Right);
  // The customer number comes from the order but the name from the print header; a zero number
  // drops the "number - " prefix.
  RotuloValorOS(c, 2, 25, L - 4, 5, QStringLiteral("CLIENTE:"),
                (OS.CdCliente ? QString::number(OS.CdCliente) + QStringLiteral(" - ") : QString()) + Cab.NomeCliente);
  RotuloValorOS(c, 2, 30, 120, 5, QStringLiteral("END:"), Cab.Endereco);
  RotuloValorOS(c, 124, 30, L - 126, 5, QStringLiteral("BAIRRO:"), Cab.Bairro);
  RotuloValorOS(c, 2, 35, 80, 5, QStringLiteral("CIDADE:"), Cab.Cidade);
  RotuloValorOS(c, 84, 35, 20, 5, QStringLiteral("UF:"), Cab.Estado);
  RotuloValorOS(c, 106, 35, L - 108, 5, QStringLiteral("CPF/CNPJ:"), Cab.CpfCnpj);
  RotuloValorOS(c, 2, 40, 80, 5, QStringLiteral("I.E/RG:"), Cab.Ie);
  RotuloValorOS(c, 84, 40, L - 86, 5, QStringLiteral("FONE:"), Cab.Fone);
  RotuloValorOS(c, 2, 45, 50, 5, QStringLiteral("DATA:"), OS.Data.toString(QStringLiteral("dd/MM/yyyy")));
  RotuloValorOS(c, 54, 45, 40, 5, QStringLiteral("HORA:"), OS.Hora.toString(QStringLiteral("hh:mm:ss")));
  RotuloValorOS(c, 96, 45, L - 98, 5, QStringLiteral("VEND.:"), OS.NomeFunc);
  RotuloValorOS(c, 2, 50, 70, 5, QStringLiteral("DATA ENTRADA:"), Cab.DataEntrada);
  if (ComSaida) RotuloValorOS(c, 74, 50, 70, 5, QStringLiteral("DATA SAIDA:"), Cab.DataSaida);
  RotuloValorOS(c, 2, 55, 80, 5, QStringLiteral("APARELHO:"), Cab.Aparelho);
  RotuloValorOS(c, 84, 55, 70, 5, QStringLiteral("DEFEITO:"), Cab.Defeito);
  RotuloValorOS(c, 156, 55, L - 158, 5, QStringLiteral("TECNICO:"), OS.NomeMecanico);
}

plat::LayoutDocument TFrmImpOrdemServico_PnAlternativo::Monta(const TOSImpressao& OS, const TEmpresaOS& E,
                                                              const TCabecalhoImpressao& Cab,
                                                              const std::vector<TSlotPagamentoOS>& Slots) {
  plat::BandedReport r(PaginaLayoutOS());
  const auto linhas = LinhasLayoutOS(OS);
  const double L = r.setup().contentMm().width();
  const plat::LayoutFont f = FonteLayoutOS();
  // The six fixed columns take 16 + 28 + 4 × 26 = 148 mm and the description gets the rest, 42 mm
  // at L = 190. Offsets count from the right edge, so widening one column moves its own start and
  // the starts to its left.
  const std::vector<TColunaOS> produtos = {{0, L - 148, QStringLiteral("DESCRIÇÃO DE PRODUTO"), HAlign::Left},
                                           {L - 148, 16, QStringLiteral("QTDE"), HAlign::Center},
                                           {L - 132, 28, QStringLiteral("Nº ORIGINAL"), HAlign::Center},
                                           {L - 104, 26, QStringLiteral("VL UNIT."), HAlign::Right},
                                           {L - 78, 26, QStringLiteral("TOT BRUTO"), HAlign::Right},
                                           {L - 52, 26, QStringLiteral("DESCON."), HAlign::Right},
                                           {L - 26, 26, QStringLiteral("VAL TOTAL"), HAlign::Right}};
  const std::vector<TColunaOS> servicos = {{0, 16, QStringLiteral("QTDE"), HAlign::Center},
                                           {16, L - 16 - 112, QStringLiteral("DESCRIÇÃO DE SERVIÇOS"), HAlign::Left},
                                           {L - 112, 26, QStringLiteral("VL UNIT."), HAlign::Right},
                                           {L - 86, 26, QStringLiteral("VL TOTAL"), HAlign::Right},
                                           {L - 60, 60, QStringLiteral("MECÂNICOS"), HAlign::Left}};

  r.pageHeader.heightMm = AlturaCabecalho;
  // The draw functions capture arguments and locals by reference, so they must run inside this
  // call, during build().
  r.pageHeader.draw = [&, L](LayoutCanvas& c, const plat::BandInfo&) { CabecalhoPagina(c, L, OS, E, Cab, true); };
  plat::GroupBands grupo;
  // A change of K opens a new heading, so rows of one kind have to stand together or their heading
  // would repeat.
  grupo.field = QStringLiteral("K");
  // The caption takes 1 to 7 mm and the column titles 7 to 13, which fills this height.
  grupo.header.heightMm = 13;
  grupo.header.draw = [&, L](LayoutCanvas& c, const plat::BandInfo& b) {
    const bool p = b.value(QStringLiteral("K")).toString() == QLatin1String("P");
    CaixaDeTexto(c, 0, 1, L, 6, p ? QStringLiteral("PRODUTOS") : QStringLiteral("SERVIÇOS"), f.sized(10).withBold());
    TitulosTabelaOS(c.translated({0, 7}), p ? produtos : servicos, L, 6);
  };
  r.addGroup(std::move(grupo));
  r.detail.heightMm = 5;
  r.detail.draw = [&, L](LayoutCanvas& c, const plat::BandInfo& b) {
    const std::size_t i = std::size_t(b.value(QStringLiteral("I")).toInt());
    if (b.value(QStringLiteral("K")).toString() == QLatin1String("P")) {
      const TLinhaOS& x = OS.Produtos[i];
      LinhaTabelaOS(c, produtos,
                    {x.Descricao, x.Quantidade, x.NumOriginal, MoedaOS(x.ValorUnitario), MoedaOS(x.ValorTotal),
                     MoedaOS(x.Desconto), MoedaOS(x.ValorCDesc)},
                    L, 5);
    } else {
      const TLinhaOS& x = OS.Servicos[i];
      // Cells follow the column order of servicos. There is no discount column here; VL TOTAL
      // shows ValorCDesc, the same field that closes the product row.
      LinhaTabelaOS(c, servicos,
                    {x.Quantidade, x.Descricao, MoedaOS(x.ValorUnitario), MoedaOS(x.ValorCDesc), x.Mecanicos}, L, 5);
    }
  };
  r.summary.heightMm = 66;
  r.summary.draw = [&, L](LayoutCanvas& c, const plat::BandInfo&) {
    c.rect(QRectF(0, 2, L, 63), kTraco);
    // The right-hand part is 80 mm wide; TotaisLayoutOS starts 2 mm inside it and gets 76, which
    // leaves 2 mm on each side.
    const double d = L - 80;
    c.verticalLine(d, 2, 65, kTraco);
    TotaisLayoutOS(c, d + 2, 3, L - d - 4, OS, Slots, true);
    RotuloValorOS(c, 2, 3, d - 4, 5, QStringLiteral("CONDIÇÕES:"), OS.Prazo);
    RotuloValorOS(c, 2, 8, d - 4, 5, QStringLiteral("FORMA DE PAGAMENTO:"), OS.FormaPag);
    CaixaDeTexto(c, 2, 13, 30, 5, QStringLiteral("OBSERVAÇÕES:"), f.withBold());
    plat::TextOptions quebra;
    quebra.wrap = true;
    c.textBox(QRectF(2, 18, d - 4, 25), Cab.ObsImpressao, f, quebra);
    RotuloValorOS(c, 2, 48, d - 4, 5, QStringLiteral("AUTORIZADO POR:"), OS.AutorizadoPor);
    CaixaDeTexto(c, 2, 58, d - 4, 5, QStringLiteral("ASSINATURA: _____________________________________________"),
                 f.withBold());
  };
  // setRows takes a raw pointer, so linhas keeps ownership and has to outlive build().
  r.setRows(linhas.get());
  plat::LayoutDocument doc = r.build();
  doc.setTitle(QStringLiteral("Impressão de Ordem de Serviço"));
  return doc;
}
