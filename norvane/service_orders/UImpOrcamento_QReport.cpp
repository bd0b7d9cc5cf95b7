#include "norvane/service_orders/UImpOrcamento_QReport.h"

#include "norvane/core/U_Globais.h"
#include "norvane/sales/U_ImpressaoPedido.h"
#include "platform/data/ClientDataSet.h"
#include "platform/print/BandedReport.h"
#include "platform/print/LayoutCanvas.h"

namespace {

using plat::HAlign;
using plat::LayoutCanvas;

const plat::LayoutPen kPontilhado = plat::LayoutPen::dotted(0.2);
const plat::LayoutFont kArial{QStringLiteral("Arial"), 9};

// The columns are placed from the right edge, so the description takes whatever width is left:
// with L at 200 mm it gets 50. Codigo changes only the heading here; the detail band picks the
// matching cell with the same flag, and the two must agree.
std::vector<TColunaOS> ColunasProdutos(double L, bool Codigo) {
  return {{0, L - 150, QStringLiteral("DESCRIÇÃO DE PRODUTO"), HAlign::Left},
          {L - 150, 14, QStringLiteral("QTDE"), HAlign::Center},
          {L - 136, 26, Codigo ? QStringLiteral("CODIGO") : QStringLiteral("Nº ORIGIN."), HAlign::Center},
          {L - 110, 22, QStringLiteral("VL UNIT."), HAlign::Right},
          {L - 88, 22, QStringLiteral("TOT BRUTO"), HAlign::Right},
          {L - 66, 22, QStringLiteral("DESCON."), HAlign::Right},
          {L - 44, 22, QStringLiteral("VAL TOTAL"), HAlign::Right}};
}

// The fixed columns take 14 mm on the left and 104 on the right. With L at 200 the description
// runs from 14 to 96, where the unit price starts, and the mechanics' column fills the last 60 mm.
std::vector<TColunaOS> ColunasServicos(double L) {
  return {{0, 14, QStringLiteral("QTDE"), HAlign::Center},
          {14, L - 14 - 104, QStringLiteral("DESCRIÇÃO DE SERVIÇOS"), HAlign::Left},
          {L - 104, 22, QStringLiteral("VL UNIT."), HAlign::Right},
          {L - 82, 22, QStringLiteral("VL TOTAL"), HAlign::Right},
          {L - 60, 60, QStringLiteral("MECÂNICOS"), HAlign::Left}};
}

QString Data(const QDate& d) { return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString(); }

}  // namespace

TFrmImpOrcamento_QReport::TFrmImpOrcamento_QReport(plat::Connection& Conexao, plat::ClientDataSet& O,
                                                   plat::ClientDataSet& Produtos, plat::ClientDataSet& Servicos)
    : Empresa(LeEmpresaOS(Conexao)), CodigoProduto(ClienteEspecifico == QLatin1String("QUELA_MOTI")) {
  // Fills the whole OS part, so the quote's own number has to be set after it.
  Orcamento.OS = LeOSImpressao(Conexao, O, Produtos, Servicos);
  // A quote is identified by CDORCAMENTO, which goes into the field the order layout uses for its
  // number.
  Orcamento.OS.CdOrdemServico = O.FieldByName(QStringLiteral("CDORCAMENTO")).AsInteger();
  Orcamento.ValorCDescProdutos = O.FieldByName(QStringLiteral("VALORCDESCPRODUTOS")).AsDecimal();
  Orcamento.ValorCDescServicos = O.FieldByName(QStringLiteral("VALORCDESCSERVICOS")).AsDecimal();
}

// The two variants differ only in the gap before the city: one blank with prices, two without.
QString EnderecoEmpresaOrcamento(const TEmpresaOS& E, bool ComPreco) {
  return E.Endereco + QStringLiteral(", ") + E.Numero + (ComPreco ? QStringLiteral(", ") : QStringLiteral(",  ")) + E.Cidade +
         QStringLiteral(" - ") + E.Uf;
}

plat::LayoutDocument TFrmImpOrcamento_QReport::Monta() const {
  return Monta(Orcamento, Empresa, CabecalhoImpressao, comPreco_, CodigoProduto);
}

bool TFrmImpOrcamento_QReport::Imprime() const { return EnviaLayoutOS(Monta(), QStringLiteral("Impressão de Orçamento")); }

// Works from its arguments alone, without a dataset or connection, so the same input can be laid
// out with or without prices.
plat::LayoutDocument TFrmImpOrcamento_QReport::Monta(const TOrcamentoOSImpressao& Orc, const TEmpresaOS& E,
                                                     const TCabecalhoImpressao& Cab, bool ComPreco, bool CodigoProduto) {
  const TOSImpressao& OS = Orc.OS;
  plat::BandedReport r(plat::PageSetup::letter().withMargins(10, 5, 8, 10));
  const auto linhas = LinhasLayoutOS(OS);
  const double L = r.setup().contentMm().width();
  const plat::LayoutFont f = FonteLayoutOS();
  const auto produtos = ColunasProdutos(L, CodigoProduto);
  const auto servicos = ColunasServicos(L);
  // Every amount of the rows and totals goes through here; an empty text keeps columns and
  // captions in place when prices are off.
  auto moeda = [ComPreco](const plat::Decimal& v) { return ComPreco ? MoedaOS(v) : QString(); };

  r.pageHeader.heightMm = 60;
  r.pageHeader.draw = [&, L](LayoutCanvas& c, const plat::BandInfo&) {
    CaixaDeTexto(c, 0, 0, L, 7, E.NomeFantasia, f.sized(12).withBold(), HAlign::Center);
    CaixaDeTexto(c, 0, 7, L, 5, EnderecoEmpresaOrcamento(E, ComPreco), f, HAlign::Center);
    CaixaDeTexto(c, 0, 12, L, 5, E.Telefone, f, HAlign::Center);
    CaixaDeTexto(c, 0, 16, L, 4, E.Email, f, HAlign::Center);
    c.variableText({L, 4}, QStringLiteral("FOLHA: {page}"), f, HAlign::Right);
    c.rect(QRectF(0, 20, L, 7), kPontilhado);
    CaixaDeTexto(c, 2, 20.5, 30, 6, QStringLiteral("Nº ORÇAMENTO:"), kArial.withBold());
    CaixaDeTexto(c, 32, 20.5, 24, 6, QString::number(OS.CdOrdemServico), kArial.sized(11).withBold());
    RotuloValorOS(c, 60, 20.5, 40, 6, QStringLiteral("DATA:"), Data(OS.Data));
    RotuloValorOS(c, 100, 20.5, 30, 6, QStringLiteral("HORA:"), OS.Hora.toString(QStringLiteral("hh:mm:ss")));
    RotuloValorOS(c, 130, 20.5, L - 132, 6, QStringLiteral("VEND.:"), OS.NomeFunc);
    c.rect(QRectF(0, 28, L, 31), kPontilhado);
    CaixaDeTexto(c, 2, 28.5, 18, 5, QStringLiteral("CLIENTE:"), kArial.withBold());
    // Code 0 means a customer known by name only, so the space stays blank instead of showing a 0.
    CaixaDeTexto(c, 20, 28.5, 16, 5, OS.CdCliente ? QString::number(OS.CdCliente) : QString(), kArial);
    CaixaDeTexto(c, 36, 28.5, L - 38, 5, Cab.NomeCliente, kArial.withBold());
    RotuloValorOS(c, 2, 33.5, 120, 5, QStringLiteral("END:"), Cab.Endereco);
    RotuloValorOS(c, 124, 33.5, L - 126, 5, QStringLiteral("BAIRRO:"), Cab.Bairro);
    RotuloValorOS(c, 2, 38.5, 60, 5, QStringLiteral("CPF/CNPJ:"), Cab.CpfCnpj);
    RotuloValorOS(c, 64, 38.5, 70, 5, QStringLiteral("CIDADE:"), Cab.Cidade);
    RotuloValorOS(c, 136, 38.5, 20, 5, QStringLiteral("UF:"), Cab.Estado);
    RotuloValorOS(c, 2, 43.5, 60, 5, QStringLiteral("I.E/RG:"), Cab.Ie);
    RotuloValorOS(c, 64, 43.5, L - 66, 5, QStringLiteral("FONE:"), Cab.Fone);
    c.horizontalLine(0, L, 48.5, plat::LayoutPen::solid(0.1));
    RotuloValorOS(c, 2, 49, 50, 5, QStringLiteral("FROTA:"), Cab.Frota);
    RotuloValorOS(c, 54, 49, 40, 5, QStringLiteral("PLACA:"), Cab.Placa);
    RotuloValorOS(c, 96, 49, L - 98, 5, QStringLiteral("MOTORISTA:"), Cab.Motorista);
    RotuloValorOS(c, 2, 54, 70, 5, QStringLiteral("DATA ENTRADA:"), Cab.DataEntrada);
    // A quote has no exit date: the caption alone.
    RotuloValorOS(c, 74, 54, 70, 5, QStringLiteral("DATA SAIDA:"), QString());
  };
  // The products title and headings, also without product rows.
  r.title.heightMm = 12;
  // The band is 12 mm high: 6 for the title and 6 for the column headings.
  r.title.draw = [&, L](LayoutCanvas& c, const plat::BandInfo&) {
    CaixaDeTexto(c, 0, 0, L, 6, QStringLiteral("PRODUTOS"), f.sized(10).withBold());
    TitulosTabelaOS(c.translated({0, 6}), produtos, L, 6);
  };
  // The services heading: before the first service row, or under the products when there is none.
  auto cabecalhoServicos = [&, L](LayoutCanvas& c, double Y) {
    // Takes 13 mm from Y: a gap of 1, a title of 6 and headings of 6. The group header's height
    // and topo in the summary both repeat that 13 and must change with it.
    CaixaDeTexto(c, 0, Y + 1, L, 6, QStringLiteral("SERVIÇOS"), f.sized(10).withBold());
    TitulosTabelaOS(c.translated({0, Y + 7}), servicos, L, 6);
  };
  plat::GroupBands grupo;
  grupo.field = QStringLiteral("K");
  // The product group gets height 0 because the title band has already drawn its heading; only the
  // service group opens with one.
  grupo.header.height = [](const plat::BandInfo& b) { return b.value(QStringLiteral("K")).toString() == QLatin1String("S") ? 13.0 : 0.0; };
  grupo.header.draw = [&](LayoutCanvas& c, const plat::BandInfo& b) {
    if (b.value(QStringLiteral("K")).toString() == QLatin1String("S")) cabecalhoServicos(c, 0);
  };
  r.addGroup(std::move(grupo));
  r.detail.heightMm = 5;
  r.detail.draw = [&, L](LayoutCanvas& c, const plat::BandInfo& b) {
    // The index counts within its own kind, so K must be checked before choosing between Produtos
    // and Servicos.
    const std::size_t i = std::size_t(b.value(QStringLiteral("I")).toInt());
    if (b.value(QStringLiteral("K")).toString() == QLatin1String("P")) {
      const TLinhaOS& x = OS.Produtos[i];
      LinhaTabelaOS(c, produtos,
                    {x.Descricao, x.Quantidade, CodigoProduto ? QString::number(x.CdProduto) : x.NumOriginal,
                     moeda(x.ValorUnitario), moeda(x.ValorTotal), moeda(x.Desconto), moeda(x.ValorCDesc)},
                    L, 5);
    } else {
      const TLinhaOS& x = OS.Servicos[i];
      // Here VL TOTAL is the net ValorCDesc, as the services table has no discount column. The
      // mechanics' cell is passed empty.
      LinhaTabelaOS(c, servicos, {x.Quantidade, x.Descricao, moeda(x.ValorUnitario), moeda(x.ValorCDesc), QString()}, L, 5);
    }
  };
  const bool semServicos = OS.Servicos.empty();
  // Without services no service group header appears, so the summary draws that heading itself and
  // moves its box down by the same 13 mm; its height grows from 58 to 71.
  const double topo = semServicos ? 13 : 0;
  r.summary.heightMm = 58 + topo;
  r.summary.draw = [&, L, topo, semServicos](LayoutCanvas& c, const plat::BandInfo&) {
    if (semServicos) cabecalhoServicos(c, 0);
    c.rect(QRectF(0, topo + 2, L, 55), plat::LayoutPen::solid(0.2));
    // The totals take the right 78 mm and the texts the rest: with L at 200 the dividing line
    // stands at 122.
    const double d = L - 78;  // the right part
    c.verticalLine(d, topo + 2, topo + 57, plat::LayoutPen::solid(0.2));
    RotuloValorOS(c, 2, topo + 3, d - 4, 5, QStringLiteral("CONDIÇÕES:"), OS.Prazo);
    RotuloValorOS(c, 2, topo + 8, d - 4, 5, QStringLiteral("FORMA DE PAGAMENTO:"), OS.FormaPag);
    RotuloValorOS(c, 2, topo + 13, d - 4, 5, QStringLiteral("AUTORIZADO POR:"), OS.AutorizadoPor);
    CaixaDeTexto(c, 2, topo + 18, 30, 5, QStringLiteral("OBSERVAÇÕES:"), f.withBold());
    plat::TextOptions quebra;
    quebra.wrap = true;
    // The notes wrap within 22 mm, ending at topo + 45, which keeps them above the signature line
    // at topo + 50.
    c.textBox(QRectF(2, topo + 23, d - 4, 22), OS.Observacao, f, quebra);
    CaixaDeTexto(c, 2, topo + 50, d - 4, 5, QStringLiteral("ASSINATURA: ") + QString(45, QLatin1Char('_')), f.withBold());
    std::vector<std::pair<QString, QString>> totais = {
        {QStringLiteral("TOTAL DAS PEÇAS    :"), moeda(Orc.ValorCDescProdutos)},
        {QStringLiteral("TOTAL MÃO DE OBRA  :"), moeda(Orc.ValorCDescServicos)},
        {QStringLiteral("SERVIÇO TERCEIROS:"), moeda(OS.ValorTerceiros)},
        {QStringLiteral("SUB-TOTAL:"), moeda(OS.ValorTotal)},
        {QStringLiteral("DESCONTOS:"), moeda(OS.Desconto)},
        {QStringLiteral("VALOR TOTAL:"), moeda(OS.ValorCDesc)}};
    // A seventh row, only with prices. Seven rows of 5 mm starting at topo + 3 end at topo + 38,
    // inside the box that reaches topo + 57.
    if (ComPreco) totais.emplace_back(QStringLiteral("FORMA PGTO:"), OS.FormaPag);
    // The captions take 55 percent of the width and the values the rest. With L at 200, largura is
    // 74, so the captions get 40.7 mm and the values 33.3.
    const double x = d + 2, largura = L - d - 4, rotulo = largura * 0.55;
    double y = topo + 3;
    for (const auto& [legenda, valor] : totais) {
      // Recognised by its caption, so a change to that text in the list above must be repeated
      // here or the final amount loses its bold type.
      const bool total = legenda == QLatin1String("VALOR TOTAL:");
      CaixaDeTexto(c, x, y, rotulo, 5, legenda, f.withBold(), HAlign::Right);
      CaixaDeTexto(c, x + rotulo, y, largura - rotulo, 5, valor, total ? f.withBold() : f, HAlign::Right);
      y += 5;
    }
  };
  // The report receives a plain pointer to the rows while linhas keeps owning them, so linhas must
  // live until build() is done.
  r.setRows(linhas.get());
  plat::LayoutDocument doc = r.build();
  doc.setTitle(QStringLiteral("Impressão de Orçamento"));
  return doc;
}
