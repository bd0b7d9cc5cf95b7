/*
 * Draws one invoice as a paged document and shows it in a preview window. The constructor reads
 * the company's heading data, so building the report runs no query of its own. Relatorio turns
 * product and service lines into rows that carry a kind and an index, and gives the report
 * callbacks for page header, group title, line, group footer and summary, which draw from copies
 * of the invoice. Visualiza builds that document and passes it to a separate preview function,
 * which takes a finished document and knows nothing of invoices.
 */
#include "norvane/invoicing/UimpNotaFiscal_QReport.h"

#include <QPrintPreviewDialog>

#include "norvane/core/U_Biblioteca.h"
#include "platform/db/Connection.h"
#include "platform/print/BandedReport.h"
#include "platform/print/LayoutCanvas.h"
#include "platform/print/LayoutOutput.h"
#include "platform/ui/Modal.h"

namespace {

const plat::LayoutFont kTexto{QStringLiteral("Arial"), 8};
const plat::LayoutFont kNegrito{QStringLiteral("Arial"), 8, true};

QString Num(const plat::Decimal& V) { return FormataValor(V, 2).trimmed(); }

}  // namespace

TFrmimpNotaFiscal_QReport::TFrmimpNotaFiscal_QReport(const TNotaParaImpressao& Nota, plat::Connection& Conexao)
    : nota_(Nota) {
  // With no row the four texts stay as they were constructed and the report can still be built.
  // The indexes follow the order of the SELECT list, so change both together.
  if (const std::optional<plat::Record> e =
          Conexao.queryOne("SELECT NOMEFANTASIA, ENDERECO, TELEFONE, FAX FROM EMPRESA")) {
    nomeFantasia_ = (*e)[0].asString();
    endereco_ = (*e)[1].asString();
    telefone_ = (*e)[2].asString();
    fax_ = (*e)[3].asString();
  }
}

plat::LayoutDocument TFrmimpNotaFiscal_QReport::Relatorio() const {
  plat::BandedReport r(plat::PageSetup::a4().withMargins(10, 10, 10, 10));
  // Product lines first, then service lines, each kind under its own title.
  auto linhas = std::make_shared<plat::TableRows>(QStringList{QStringLiteral("TIPO"), QStringLiteral("I")});
  // The row holds only the kind and the position in its list; the detail band looks up the line
  // itself. Rows of one kind have to stay together, because TIPO is the field the report groups
  // by. An empty list adds no row.
  for (int i = 0; i < int(nota_.Produtos.size()); ++i) linhas->addRow({QStringLiteral("P"), i});
  for (int i = 0; i < int(nota_.Servicos.size()); ++i) linhas->addRow({QStringLiteral("S"), i});
  // This is a reference, but the callbacks that capture n by value each get a copy of the invoice,
  // so they do not depend on this object.
  const TNotaParaImpressao& n = nota_;
  const QString nome = nomeFantasia_, endereco = endereco_, fones = telefone_ + QStringLiteral(" / ") + fax_;
  r.pageHeader.heightMm = 52;
  r.pageHeader.draw = [n, nome, endereco, fones](plat::LayoutCanvas& c, const plat::BandInfo& b) {
    c.text({0, 5}, nome, kNegrito.sized(12));
    c.text({0, 10}, endereco, kTexto);
    c.text({0, 14}, fones, kTexto);
    c.text({b.widthMm, 5}, QStringLiteral("Nº ") + ZerosAEsquerda(7, n.Texto(QStringLiteral("NUMNOTA"))),
           kNegrito.sized(12), plat::HAlign::Right);
    // The page number differs from page to page, so it goes in as a placeholder and not as
    // finished text.
    c.variableText({b.widthMm, 10}, QStringLiteral("FOLHA: {page}"), kTexto, plat::HAlign::Right);
    c.text({b.widthMm, 14}, QStringLiteral("Saida/Entrada: ") + n.Texto(QStringLiteral("SAIDAENTRADA")), kTexto,
           plat::HAlign::Right);
    c.text({0, 20}, QStringLiteral("NATUREZA: ") + n.Texto(QStringLiteral("NATUREZA")), kTexto);
    c.text({70, 20}, QStringLiteral("CFOP: ") + n.CFOPCabecalho, kTexto);
    c.text({110, 20}, QStringLiteral("INSC. EST. SUBST. TRIB.: ") + n.Texto(QStringLiteral("IE_SUBTRIB")), kTexto);
    c.text({0, 25}, QStringLiteral("FATURA: ") + n.Texto(QStringLiteral("FATURA")), kTexto);
    c.text({0, 30}, QStringLiteral("NOME: ") + n.Texto(QStringLiteral("NOME")), kTexto);
    c.text({110, 30}, QStringLiteral("CNPJ: ") + n.Texto(QStringLiteral("CNPJ")), kTexto);
    c.text({0, 35}, QStringLiteral("ENDEREÇO: ") + n.Texto(QStringLiteral("ENDERECO")), kTexto);
    c.text({110, 35}, QStringLiteral("BAIRRO: ") + n.Texto(QStringLiteral("BAIRRO")), kTexto);
    c.text({0, 40}, QStringLiteral("MUNICÍPIO: ") + n.Texto(QStringLiteral("MUNICIPIO")), kTexto);
    c.text({70, 40}, QStringLiteral("UF: ") + n.Texto(QStringLiteral("UF")), kTexto);
    c.text({90, 40}, QStringLiteral("CEP: ") + n.Texto(QStringLiteral("CEP")), kTexto);
    c.text({130, 40}, QStringLiteral("FONE: ") + n.Texto(QStringLiteral("FONE")), kTexto);
    c.text({0, 45}, QStringLiteral("IE: ") + n.Texto(QStringLiteral("IE")), kTexto);
    c.text({50, 45},
           QStringLiteral("EMISSÃO: ") +
               n.Campos.value(QStringLiteral("DTEMISSAO")).asDate().toString(QStringLiteral("dd/MM/yyyy")),
           kTexto);
    c.text({100, 45},
           QStringLiteral("SAÍDA: ") +
               n.Campos.value(QStringLiteral("DTSAIDAENTRADA")).asDate().toString(QStringLiteral("dd/MM/yyyy")) +
               QLatin1Char(' ') + n.Campos.value(QStringLiteral("HSAIDA")).asDateTime().toString(QStringLiteral("hh:mm")),
           kTexto);
    // Closes the header below its last text row at 45 and within the height of 52, which has to
    // grow if rows are added.
    c.horizontalLine(0, b.widthMm, 49);
  };
  plat::GroupBands grupo;
  grupo.field = QStringLiteral("TIPO");
  grupo.header.heightMm = 10;
  grupo.header.draw = [](plat::LayoutCanvas& c, const plat::BandInfo& b) {
    // A kind other than P is treated as a service, here and in the footer and detail bands, so a
    // new kind would need its own branch in all three.
    const bool produtos = b.value(QStringLiteral("TIPO")).toString() == QLatin1String("P");
    c.text({0, 4}, produtos ? QStringLiteral("PRODUTOS") : QStringLiteral("SERVIÇOS"), kNegrito.sized(10));
    if (produtos) {
      c.text({0, 9}, QStringLiteral("QTDE"), kNegrito);
      c.text({18, 9}, QStringLiteral("CODIGO"), kNegrito);
      c.text({45, 9}, QStringLiteral("DESCRIÇÃO DE PRODUTO"), kNegrito);
      c.text({120, 9}, QStringLiteral("SIT.TRIB."), kNegrito);
      c.text({137, 9}, QStringLiteral("UN"), kNegrito);
      c.text({165, 9}, QStringLiteral("VL UNIT."), kNegrito, plat::HAlign::Right);
      c.text({b.widthMm, 9}, QStringLiteral("VAL TOTAL"), kNegrito, plat::HAlign::Right);
    } else {
      // Services print no code, tax situation or unit, so their description starts at 18, where
      // products have the code. These positions have to match those of the detail band.
      c.text({0, 9}, QStringLiteral("QTDE"), kNegrito);
      c.text({18, 9}, QStringLiteral("DESCRIÇÃO DE SERVIÇOS"), kNegrito);
      c.text({165, 9}, QStringLiteral("VL UNIT."), kNegrito, plat::HAlign::Right);
      c.text({b.widthMm, 9}, QStringLiteral("VL TOTAL"), kNegrito, plat::HAlign::Right);
    }
  };
  grupo.footer.heightMm = 6;
  grupo.footer.draw = [n](plat::LayoutCanvas& c, const plat::BandInfo& b) {
    const bool produtos = b.value(QStringLiteral("TIPO")).toString() == QLatin1String("P");
    // The discount is the invoice's own field for the kind, not a sum over the lines printed
    // above.
    c.text({b.widthMm, 4},
           produtos ? QStringLiteral("DESCONTOS PRODUTOS: ... ") + Num(n.Valor(QStringLiteral("DESCONTO")))
                    : QStringLiteral("DESCONTOS SERVIÇOS: ... ") + Num(n.Valor(QStringLiteral("DESCONTOSERV"))),
           kNegrito, plat::HAlign::Right);
  };
  r.addGroup(grupo);
  r.detail.heightMm = 4.5;
  r.detail.draw = [n](plat::LayoutCanvas& c, const plat::BandInfo& b) {
    const bool produto = b.value(QStringLiteral("TIPO")).toString() == QLatin1String("P");
    const int i = b.value(QStringLiteral("I")).toInt();
    // The index fits because the rows were made from the same invoice this copy was taken from.
    const TLinhaNotaImpressa& l = produto ? n.Produtos[std::size_t(i)] : n.Servicos[std::size_t(i)];
    c.text({0, 3.5}, FormataValor(l.Quant, 2).trimmed(), kTexto);
    if (produto) {
      c.text({18, 3.5}, l.Codigo, kTexto);
      c.text({45, 3.5}, l.Descricao, kTexto);
      c.text({120, 3.5}, l.Situacao, kTexto);
      c.text({137, 3.5}, l.Unidade, kTexto);
    } else {
      c.text({18, 3.5}, l.Descricao, kTexto);
    }
    c.text({165, 3.5}, Num(l.ValorUnit), kTexto, plat::HAlign::Right);
    c.text({b.widthMm, 3.5}, Num(l.ValorTotal), kTexto, plat::HAlign::Right);
  };
  // Passes a bare pointer: linhas keeps the rows alive until build() below has run, and must not
  // be released earlier.
  r.setRows(linhas.get());
  r.summary.heightMm = 62;
  r.summary.draw = [n](plat::LayoutCanvas& c, const plat::BandInfo& b) {
    c.horizontalLine(0, b.widthMm, 1);
    // Pairs of label and field name, printed two to a row. Their order counts: the bold style goes
    // to index 9, the invoice total.
    const std::pair<const char*, const char*> totais[] = {
        {"VALOR TOTAL PRODUTOS", "VALORTOTALPRODUTOS"}, {"BASE CÁLCULO ICMS", "BASECALCICMS"},
        {"VALOR ICMS", "VALORICMS"},                    {"BASE CÁLCULO ICMS SUBST.", "BASECALCICMSSUBST"},
        {"VALOR ICMS SUBST.", "VALORICMSSUBST"},        {"VALOR FRETE", "VALORFRETE"},
        {"VALOR SEGURO", "VALORSEGURO"},                {"OUTRAS DESPESAS", "OUTRASDESPESAS"},
        {"VALOR IPI", "VALORIPI"},                      {"VALOR TOTAL DA NOTA", "VALORTOTALNOTA"}};
    double y = 6;
    int k = 0;
    for (const auto& [rotulo, campo] : totais) {
      // Even k is the left column and odd k the right one at 95; y moves down after the right one.
      // For k = 3 that gives x = 95 and y = 10.5.
      const double x = (k % 2) * 95;
      c.text({x, y}, QString::fromUtf8(rotulo) + QStringLiteral(": ") + Num(n.Valor(QString::fromLatin1(campo))),
             k == 9 ? kNegrito : kTexto);
      if (k % 2) y += 4.5;
      ++k;
    }
    y += 2;
    c.text({0, y}, QStringLiteral("DADOS ADICIONAIS"), kNegrito);
    c.textLines({0, y + 1}, n.DadosAdicionais(), kTexto, b.widthMm);
    // The additional data get a fixed 14, however many lines they take, so the carrier block keeps
    // its place.
    y += 14;
    c.text({0, y}, QStringLiteral("TRANSPORTADOR: ") + n.Texto(QStringLiteral("NOMETRANSP")), kTexto);
    c.text({110, y}, QStringLiteral("FRETE POR CONTA: ") + n.Texto(QStringLiteral("FRETEPORCONTATRANSP")), kTexto);
    y += 4.5;
    // The state next to the plate and the one next to the carrier's town are separate fields,
    // UFTRANSP1 here and UFTRANSP2 below.
    c.text({0, y},
           QStringLiteral("PLACA: ") + n.Texto(QStringLiteral("PLACATRANSP")) + QStringLiteral("  UF: ") +
               n.Texto(QStringLiteral("UFTRANSP1")),
           kTexto);
    c.text({60, y}, QStringLiteral("CNPJ: ") + n.Texto(QStringLiteral("CNPJTRANSP")), kTexto);
    c.text({120, y}, QStringLiteral("IE: ") + n.Texto(QStringLiteral("IETRANSP")), kTexto);
    y += 4.5;
    c.text({0, y}, QStringLiteral("ENDEREÇO: ") + n.Texto(QStringLiteral("ENDERECOTRANSP")), kTexto);
    c.text({110, y},
           QStringLiteral("MUNICÍPIO: ") + n.Texto(QStringLiteral("MUNICIPIOTRANSP")) + QStringLiteral("  UF: ") +
               n.Texto(QStringLiteral("UFTRANSP2")),
           kTexto);
    y += 4.5;
    c.text({0, y},
           QStringLiteral("QUANTIDADE: ") + Num(n.Valor(QStringLiteral("QUANTTRANSP"))) + QStringLiteral("  ESPÉCIE: ") +
               n.Texto(QStringLiteral("ESPECIETRANSP")) + QStringLiteral("  MARCA: ") +
               n.Texto(QStringLiteral("MARCATRANSP")) + QStringLiteral("  NÚMERO: ") +
               n.Texto(QStringLiteral("NUMEROTRANSP")),
           kTexto);
    y += 4.5;
    c.text({0, y},
           QStringLiteral("PESO BRUTO: ") + Num(n.Valor(QStringLiteral("PESOBRUTOTRANSP"))) +
               QStringLiteral("  PESO LÍQUIDO: ") + Num(n.Valor(QStringLiteral("PESOLIQUIDOTRANSP"))),
           kTexto);
  };
  plat::LayoutDocument doc = r.build();
  return doc;
}

void VisualizaLayout(const plat::LayoutDocument& Documento, QWidget* Pai, const QString& Titulo) {
  QPrintPreviewDialog* previa = plat::LayoutOutput::createPreview(Documento, Pai, Titulo);
  // Adds the maximized flag to the state the dialog already has instead of replacing it.
  previa->setWindowState(previa->windowState() | Qt::WindowMaximized);
  plat::ShowModal(previa);
  // The dialog is owned here and goes as soon as the modal call has returned.
  delete previa;
}

void TFrmimpNotaFiscal_QReport::Visualiza(QWidget* Pai) const {
  // The document is a temporary that lives until VisualizaLayout returns, thus through the whole
  // modal display.
  VisualizaLayout(Relatorio(), Pai, QStringLiteral("Impressão de Nota Fiscal"));
}
