/*
 * Lays out the payables report as a printable document: Monta draws the bands from ready texts,
 * MontaDaLista fills it from a list on the screen, and ImprimeContasaPagar shows the result in a
 * preview. Rows are handled twice, read from the list under its own field names and then renamed
 * so that kColunas fits whichever list is printing.
 */
#include "norvane/purchasing/UImpContasaPagar.h"

#include "platform/data/ClientDataSet.h"
#include "platform/print/BandedReport.h"
#include "platform/print/LayoutCanvas.h"
#include "platform/sys/Clock.h"

namespace {

const plat::LayoutFont kTitulo{QStringLiteral("Arial"), 11, true};
const plat::LayoutFont kTexto{QStringLiteral("Arial"), 8};
const plat::LayoutFont kNegrito{QStringLiteral("Arial"), 8, true};

// The field names must match those of the rows given to Monta. The offsets lie within the 190 mm
// that A4 leaves after two side margins of 10, so the last one, 170, is 20 mm short of the edge.
const std::vector<TColunaImpressao> kColunas = {
    {0, "Nº  DOC", "NUMDOCUMENTO", false},   {20, "DESCRIÇÃO", "DESCRICAO", false},
    {72, "Nº PARC", "NUMPARCELA", false},    {86, "FORNECEDOR", "FORNECEDOR", false},
    {134, "DT PGTO", "DTPGTO", false},       {152, "DT VENC", "DTVENCIMENTO", false},
    {170, "VALOR", "VALOR", true}};

// An invalid date gives an empty text, so a missing period date prints its label with nothing
// after it.
QString Data(const QDate& d) { return d.toString(QStringLiteral("dd/MM/yyyy")); }

}  // namespace

plat::LayoutDocument TFrmImpContasaPagar::Monta(const TEmpresaImpressaoCompra& Empresa, const QDate& DataImpressao,
                                                const TDadosImpContasaPagar& Dados, const plat::TableRows& Linhas) {
  plat::BandedReport r(plat::PageSetup::a4().withMargins(10, 10, 10, 10));
  // The report gets a pointer, so Linhas must live until build() has run.
  r.setRows(&Linhas);
  r.pageHeader.heightMm = 8;
  r.pageHeader.draw = [Empresa](plat::LayoutCanvas& c, const plat::BandInfo& b) {
    c.text({0, 5}, Empresa.NomeFantasia, kTitulo);
    c.horizontalLine(0, b.widthMm, 7);
  };
  r.title.heightMm = 16;
  r.title.draw = [Dados, DataImpressao](plat::LayoutCanvas& c, const plat::BandInfo& b) {
    c.text({0, 6}, QStringLiteral("RELATÓRIO DE CONTAS A PAGAR"), kTitulo);
    c.text({b.widthMm, 6}, QStringLiteral("Data de Impressão ") + Data(DataImpressao), kTexto, plat::HAlign::Right);
    c.text({0, 12}, QStringLiteral("Data inicial: ") + Data(Dados.DataInicial), kTexto);
    c.text({50, 12}, QStringLiteral("Data final: ") + Data(Dados.DataFinal), kTexto);
  };
  r.columnHeader.heightMm = 6;
  r.columnHeader.draw = [](plat::LayoutCanvas& c, const plat::BandInfo& b) {
    DesenhaTitulosColunas(c, b, kColunas, kNegrito);
  };
  r.detail.heightMm = 5;
  r.detail.draw = [](plat::LayoutCanvas& c, const plat::BandInfo& b) { DesenhaColunasDaLinha(c, b, kColunas, kTexto); };
  r.summary.heightMm = 10;
  // The totals are printed as handed over in Dados; nothing here adds up the rows.
  r.summary.draw = [Dados](plat::LayoutCanvas& c, const plat::BandInfo& b) {
    c.horizontalLine(0, b.widthMm, 1);
    c.text({0, 6}, QStringLiteral("TOTAL VENCIDO ") + Dados.TotalVencido, kNegrito);
    c.text({60, 6}, QStringLiteral("TOTAL A VENCER ") + Dados.TotalAVencer, kNegrito);
    c.text({120, 6}, QStringLiteral("TOTAL QUITADO ") + Dados.TotalQuitado, kNegrito);
  };
  return r.build();
}

plat::LayoutDocument TFrmImpContasaPagar::MontaDaLista(plat::Connection& Conexao, plat::ClientDataSet& Lista,
                                                       const TDadosImpContasaPagar& Dados) {
  const plat::TableRows lidas =
      LinhasDaImpressao(Lista, {{QStringLiteral("NUMDOCUMENTO")}, {QStringLiteral("DESCRICAO")},
                                {QStringLiteral("NUMPARCELA")}, {Dados.CampoFornecedor}, {QStringLiteral("DTPGTO")},
                                {QStringLiteral("DTVENCIMENTO")}, {QStringLiteral("VALOR"), 2}});
  // The payee's column under one name, whichever field of the list holds it.
  plat::TableRows linhas({QStringLiteral("NUMDOCUMENTO"), QStringLiteral("DESCRICAO"), QStringLiteral("NUMPARCELA"),
                          QStringLiteral("FORNECEDOR"), QStringLiteral("DTPGTO"), QStringLiteral("DTVENCIMENTO"),
                          QStringLiteral("VALOR")});
  // Values are copied by position, so both column lists must keep the same order: the fourth
  // value, read from CampoFornecedor, lands under FORNECEDOR. A column added to one list needs the
  // same place in the other.
  for (int i = 0; i < lidas.rowCount(); ++i) {
    QVariantList v;
    for (const QString& f : lidas.fields()) v.push_back(lidas.value(i, f));
    linhas.addRow(v);
  }
  return Monta(EmpresaDaImpressao(Conexao), plat::Clock::Date(), Dados, linhas);
}

bool ImprimeContasaPagar(plat::Connection& Conexao, plat::ClientDataSet& Lista, const TDadosImpContasaPagar& Dados,
                         QWidget* Pai) {
  // Active is tested first, so a closed list is not asked whether it is empty.
  if (!Lista.Active() || Lista.IsEmpty()) return false;
  VisualizaImpressao(TFrmImpContasaPagar::MontaDaLista(Conexao, Lista, Dados), QStringLiteral("Relatório de Contas a Pagar"),
                     Pai);
  return true;
}
