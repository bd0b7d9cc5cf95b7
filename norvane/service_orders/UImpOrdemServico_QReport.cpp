#include "norvane/service_orders/UImpOrdemServico_QReport.h"

#include "norvane/core/U_Globais.h"
#include "norvane/sales/U_ImpressaoPedido.h"
#include "platform/print/BandedReport.h"
#include "platform/print/LayoutCanvas.h"

namespace {

using plat::HAlign;
using plat::LayoutCanvas;

const plat::LayoutPen kPontilhado = plat::LayoutPen::dotted(0.2);
const plat::LayoutFont kArial{QStringLiteral("Arial"), 9};

// Fixed columns take 26 + 14 mm on the left and 4 × 22 = 88 on the right; the description gets the
// rest, 70 mm at L = 198. The flag picks the first caption here, and the detail band must use the
// same flag for the cell below it.
std::vector<TColunaOS> ColunasProdutos(double L, bool Codigo) {
  return {{0, 26, Codigo ? QStringLiteral("CODIGO") : QStringLiteral("Nº ORIGINAL"), HAlign::Center},
          {26, 14, QStringLiteral("QTDE"), HAlign::Center},
          {40, L - 40 - 88, QStringLiteral("DESCRIÇÃO DE PRODUTO"), HAlign::Left},
          {L - 88, 22, QStringLiteral("VL UNIT."), HAlign::Right},
          {L - 66, 22, QStringLiteral("TOT BRUTO"), HAlign::Right},
          {L - 44, 22, QStringLiteral("DESCON."), HAlign::Right},
          {L - 22, 22, QStringLiteral("VAL TOTAL"), HAlign::Right}};
}

// The flag is passed on as the last field of the mechanics column. That column stays in the list
// even when the flag is false, so the cells of a row keep their positions and the other columns do
// not move.
std::vector<TColunaOS> ColunasServicos(double L, bool Mecanicos) {
  return {{0, 14, QStringLiteral("QTDE"), HAlign::Center},
          {14, L - 14 - 104, QStringLiteral("DESCRIÇÃO DE SERVIÇOS"), HAlign::Left},
          {L - 104, 60, QStringLiteral("MECÂNICOS"), HAlign::Left, Mecanicos},
          {L - 44, 22, QStringLiteral("VL UNIT."), HAlign::Right},
          {L - 22, 22, QStringLiteral("VL TOTAL"), HAlign::Right}};
}

}  // namespace

// Slots is computed from OS and relies on OS being declared before it in the class.
// ClienteEspecifico is compared once, here, so a later change to it does not reach this object.
TFrmImpOrdemServico_QReport::TFrmImpOrdemServico_QReport(plat::Connection& Conexao, plat::ClientDataSet& Ordem,
                                                         plat::ClientDataSet& Produtos, plat::ClientDataSet& Servicos)
    : OS(LeOSImpressao(Conexao, Ordem, Produtos, Servicos)),
      Empresa(LeEmpresaOS(Conexao)),
      Slots(SlotsPagamentoOS(OS)),
      CodigoProduto(ClienteEspecifico == QLatin1String("QUELA_MOTI")) {}

plat::LayoutDocument TFrmImpOrdemServico_QReport::Monta() const {
  return Monta(OS, Empresa, CabecalhoImpressao, Slots, Mecanicos, CodigoProduto);
}

bool TFrmImpOrdemServico_QReport::Imprime() const {
  return EnviaLayoutOS(Monta(), QStringLiteral("Impressão de Ordem de Serviço"));
}

plat::LayoutDocument TFrmImpOrdemServico_QReport::Monta(const TOSImpressao& OS, const TEmpresaOS& E,
                                                        const TCabecalhoImpressao& Cab,
                                                        const std::vector<TSlotPagamentoOS>& Slots, bool Mecanicos,
                                                        bool CodigoProduto) {
  plat::BandedReport r(plat::PageSetup::letter().withMargins(10, 5, 8, 10));
  const auto linhas = LinhasLayoutOS(OS);
  const double L = r.setup().contentMm().width();
  const plat::LayoutFont f = FonteLayoutOS();
  const auto produtos = ColunasProdutos(L, CodigoProduto);
  const auto servicos = ColunasServicos(L, Mecanicos);

  // The second box spans 27 to 59 mm and its last row ends at 58.5, so a new row needs a taller
  // box and band.
  r.pageHeader.heightMm = 60;
  r.pageHeader.draw = [&, L](LayoutCanvas& c, const plat::BandInfo&) {
    CaixaDeTexto(c, 0, 0, L, 7, E.NomeFantasia, f.sized(12).withBold(), HAlign::Center);
    CaixaDeTexto(c, 0, 7, L, 5,
                 E.Endereco + QStringLiteral(", ") + E.Numero + QStringLiteral(", ") + E.Cidade + QStringLiteral(" - ") + E.Uf,
                 f, HAlign::Center);
    CaixaDeTexto(c, 0, 12, L, 5, E.Telefone + QStringLiteral("/") + E.Email, f, HAlign::Center);
    c.variableText({L, 4}, QStringLiteral("FOLHA: {page}"), f, HAlign::Right);
    c.rect(QRectF(0, 18, L, 8), kPontilhado);
    CaixaDeTexto(c, 2, 19, 20, 6, QStringLiteral("Nº O.S:"), kArial.withBold());
    CaixaDeTexto(c, 22, 19, 30, 6, QString::number(OS.CdOrdemServico), kArial.sized(11).withBold());
    RotuloValorOS(c, 60, 19, 40, 6, QStringLiteral("DATA:"), OS.Data.toString(QStringLiteral("dd/MM/yyyy")));
    RotuloValorOS(c, 100, 19, 30, 6, QStringLiteral("HORA:"), OS.Hora.toString(QStringLiteral("hh:mm:ss")));
    RotuloValorOS(c, 130, 19, L - 132, 6, QStringLiteral("VEND.:"), OS.NomeFunc);
    c.rect(QRectF(0, 27, L, 32), kPontilhado);
    CaixaDeTexto(c, 2, 27.5, 18, 5, QStringLiteral("CLIENTE:"), kArial.withBold());
    CaixaDeTexto(c, 20, 27.5, 16, 5, OS.CdCliente ? QString::number(OS.CdCliente) : QString(), kArial);
    CaixaDeTexto(c, 36, 27.5, L - 38, 5, Cab.NomeCliente, kArial.withBold());
    RotuloValorOS(c, 2, 32.5, 120, 5, QStringLiteral("END:"), Cab.Endereco);
    RotuloValorOS(c, 124, 32.5, L - 126, 5, QStringLiteral("BAIRRO:"), Cab.Bairro);
    RotuloValorOS(c, 2, 37.5, 60, 5, QStringLiteral("CPF/CNPJ:"), Cab.CpfCnpj);
    RotuloValorOS(c, 64, 37.5, 70, 5, QStringLiteral("CIDADE:"), Cab.Cidade);
    RotuloValorOS(c, 136, 37.5, 20, 5, QStringLiteral("UF:"), Cab.Estado);
    RotuloValorOS(c, 2, 42.5, 60, 5, QStringLiteral("I.E/RG:"), Cab.Ie);
    RotuloValorOS(c, 64, 42.5, L - 66, 5, QStringLiteral("FONE:"), Cab.Fone);
    // The rule at 48 mm runs in the 1 mm gap between the row ending at 47.5 and the one starting
    // at 48.5.
    c.horizontalLine(0, L, 48, plat::LayoutPen::solid(0.1));
    CaixaDeTexto(c, 2, 48.5, 70, 5, Cab.Motorista, f);
    RotuloValorOS(c, 74, 48.5, 40, 5, QStringLiteral("PLACA:"), OS.Placa);
    CaixaDeTexto(c, 116, 48.5, L - 118, 5, Cab.Frota, f);
    // Both dates are formatted from the order itself, not from the print header; a null Qt date
    // gives an empty string and leaves just the label.
    RotuloValorOS(c, 2, 53.5, 70, 5, QStringLiteral("DATA ENTRADA:"), OS.DataEntrada.toString(QStringLiteral("dd/MM/yyyy")));
    RotuloValorOS(c, 74, 53.5, 70, 5, QStringLiteral("DATA SAIDA:"), OS.DataSaida.toString(QStringLiteral("dd/MM/yyyy")));
  };
  // The product titles, on the first page also without product rows.
  r.title.heightMm = 12;
  r.title.draw = [&, L](LayoutCanvas& c, const plat::BandInfo&) {
    CaixaDeTexto(c, 0, 0, L, 6, QStringLiteral("PRODUTOS"), f.sized(10).withBold());
    TitulosTabelaOS(c.translated({0, 6}), produtos, L, 6);
  };
  plat::GroupBands grupo;
  grupo.field = QStringLiteral("K");
  // Product rows get a header of zero height because the title band already carries their heading.
  // For services it is 13 mm: caption from 1 to 7, column titles from 7 to 13. Product rows have
  // to come first, or services would print directly under the product titles.
  grupo.header.height = [](const plat::BandInfo& b) { return b.value(QStringLiteral("K")).toString() == QLatin1String("S") ? 13.0 : 0.0; };
  grupo.header.draw = [&, L](LayoutCanvas& c, const plat::BandInfo& b) {
    // The drawing must skip the same rows that get zero height; without this return the service
    // titles would be drawn for products too, with no room kept for them.
    if (b.value(QStringLiteral("K")).toString() != QLatin1String("S")) return;
    CaixaDeTexto(c, 0, 1, L, 6, QStringLiteral("SERVIÇOS"), f.sized(10).withBold());
    TitulosTabelaOS(c.translated({0, 7}), servicos, L, 6);
  };
  r.addGroup(std::move(grupo));
  r.detail.heightMm = 5;
  r.detail.draw = [&, L](LayoutCanvas& c, const plat::BandInfo& b) {
    const std::size_t i = std::size_t(b.value(QStringLiteral("I")).toInt());
    if (b.value(QStringLiteral("K")).toString() == QLatin1String("P")) {
      const TLinhaOS& x = OS.Produtos[i];
      LinhaTabelaOS(c, produtos,
                    {CodigoProduto ? QString::number(x.CdProduto) : x.NumOriginal, x.Quantidade, x.Descricao,
                     MoedaOS(x.ValorUnitario), MoedaOS(x.ValorTotal), MoedaOS(x.Desconto), MoedaOS(x.ValorCDesc)},
                    L, 5);
    } else {
      const TLinhaOS& x = OS.Servicos[i];
      LinhaTabelaOS(c, servicos,
                    {x.Quantidade, x.Descricao, x.Mecanicos, MoedaOS(x.ValorUnitario), MoedaOS(x.ValorCDesc)}, L, 5);
    }
  };
  r.summary.heightMm = 58;
  r.summary.draw = [&, L](LayoutCanvas& c, const plat::BandInfo&) {
    c.rect(QRectF(0, 2, L, 55), plat::LayoutPen::solid(0.2));
    const double d = L - 78;  // the right part
    c.verticalLine(d, 2, 57, plat::LayoutPen::solid(0.2));
    RotuloValorOS(c, 2, 3, d - 4, 5, QStringLiteral("CONDIÇÕES:"), OS.Prazo);
    RotuloValorOS(c, 2, 8, d - 4, 5, QStringLiteral("FORMA DE PAGAMENTO:"), OS.FormaPag);
    RotuloValorOS(c, 2, 13, d - 4, 5, QStringLiteral("AUTORIZADO POR:"), OS.AutorizadoPor);
    CaixaDeTexto(c, 2, 18, 30, 5, QStringLiteral("OBSERVAÇÕES:"), f.withBold());
    plat::TextOptions quebra;
    quebra.wrap = true;
    // The remark comes from the order and wraps in a 22 mm box that ends at 45, above the
    // signature at 50.
    c.textBox(QRectF(2, 23, d - 4, 22), OS.Observacao, f, quebra);
    CaixaDeTexto(c, 2, 50, d - 4, 5, QStringLiteral("ASSINATURA: ") + QString(45, QLatin1Char('_')), f.withBold());
    // With d at L - 78, the totals start 2 mm right of the divider and get L - d - 4 = 74 mm.
    TotaisLayoutOS(c, d + 2, 3, L - d - 4, OS, Slots, false);
  };
  // The report receives a raw pointer to the rows, so linhas must live until build() has run.
  r.setRows(linhas.get());
  plat::LayoutDocument doc = r.build();
  doc.setTitle(QStringLiteral("Impressão de Ordem de Serviço"));
  return doc;
}
