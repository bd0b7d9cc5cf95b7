/*
 * Prints the purchase invoices that the receipt form is showing, with its period, filter and
 * total. Visualiza opens the preview of what MontaDaEntrada returns, which takes rows, dates,
 * filter caption and total from the form and hands them as texts to Monta. Monta touches neither
 * database nor form, so the layout depends on its arguments and the clock.
 */
#include "norvane/purchasing/UImpEntNota.h"

#include <QDateEdit>
#include <QLabel>

#include "norvane/core/UBuscaNaGrade.h"
#include "norvane/purchasing/UEntProduto.h"
#include "norvane/purchasing/U_ImpressaoCompras.h"
#include "platform/data/ClientDataSet.h"
#include "platform/db/Connection.h"
#include "platform/print/BandedReport.h"
#include "platform/print/LayoutCanvas.h"
#include "platform/sys/Clock.h"
#include "platform/ui/Panel.h"

namespace {

const plat::LayoutFont kTitulo{QStringLiteral("Arial"), 10, true};
const plat::LayoutFont kTexto{QStringLiteral("Arial"), 8};
const plat::LayoutFont kNegrito{QStringLiteral("Arial"), 8, true};

// Of the usable 190 mm, NOMEFORNECEDOR has the widest gap between offsets, 78 mm from 62 to 140.
// The fields are those that MontaDaEntrada reads, and a renamed one has to change in both places.
const std::vector<TColunaImpressao> kColunas = {{0, "DATA ENTRADA", "DTENTRADANOTA", false},
                                                {24, "DATA", "DTEMISSAO", false},
                                                {44, "Nº NOTA", "NUMNOTA", false},
                                                {62, "FORNECEDOR", "NOMEFORNECEDOR", false},
                                                {140, "VALOR", "VALORTOTALNOTA", true},
                                                {165, "CFOP", "CFOPNOTA", false}};

}  // namespace

plat::LayoutDocument TFrmImpEntNota::Monta(const QString& NomeFantasia, const QString& DataInicial,
                                           const QString& DataFinal, const QString& Filtro, const plat::TableRows& Linhas,
                                           const QString& Total) {
  plat::BandedReport r(plat::PageSetup::a4().withMargins(10, 10, 10, 10));
  r.setRows(&Linhas);
  // Taken once outside the drawing function, so the pages of one print carry the same time even if
  // the minute changes while they are built.
  const QString agora = plat::Clock::Now().toString(QStringLiteral("dd/MM/yyyy hh:mm"));
  r.pageHeader.heightMm = 26;
  r.pageHeader.draw = [NomeFantasia, DataInicial, DataFinal, Filtro, agora](plat::LayoutCanvas& c, const plat::BandInfo& b) {
    c.text({0, 4}, QStringLiteral("Norvane - ") + NomeFantasia, kNegrito);
    c.text({b.widthMm, 4}, agora, kTexto, plat::HAlign::Right);
    c.text({0, 11}, QStringLiteral("RELATÓRIO DE NOTAS FISCAIS DE COMPRA"), kTitulo);
    c.text({0, 17}, QStringLiteral("Datas:  ") + DataInicial + QStringLiteral("  a  ") + DataFinal, kTexto);
    c.text({80, 17}, QStringLiteral("Filtro:  ") + Filtro, kTexto);
    c.horizontalLine(0, b.widthMm, 22);
  };
  r.columnHeader.heightMm = 6;
  r.columnHeader.draw = [](plat::LayoutCanvas& c, const plat::BandInfo& b) { DesenhaTitulosColunas(c, b, kColunas, kNegrito); };
  r.detail.heightMm = 5;
  r.detail.draw = [](plat::LayoutCanvas& c, const plat::BandInfo& b) { DesenhaColunasDaLinha(c, b, kColunas, kTexto); };
  r.summary.heightMm = 10;
  r.summary.draw = [Total](plat::LayoutCanvas& c, const plat::BandInfo& b) {
    c.horizontalLine(0, b.widthMm, 1);
    c.text({100, 6}, QStringLiteral("TOTAL NOTAS: ") + Total, kNegrito);
  };
  return r.build();
}

plat::LayoutDocument TFrmImpEntNota::MontaDaEntrada(TFrmEntProduto& Entrada) {
  plat::Connection& conexao = *Entrada.Tb_NotaCompra.GetConnection();
  // With several companies on file the one with the lowest CDEMPRESA heads the report.
  const QString nome = conexao.scalar("SELECT FIRST 1 NOMEFANTASIA FROM EMPRESA ORDER BY CDEMPRESA").asString();
  const plat::TableRows linhas =
      LinhasDaImpressao(Entrada.Tb_NotaCompra, {{QStringLiteral("DTENTRADANOTA")},
                                                {QStringLiteral("DTEMISSAO")},
                                                {QStringLiteral("NUMNOTA")},
                                                {QStringLiteral("NOMEFORNECEDOR")},
                                                {QStringLiteral("VALORTOTALNOTA"), 2},
                                                {QStringLiteral("CFOPNOTA")}});
  // The caption is asked for just while the filter is on; otherwise Filtro: is followed by
  // nothing.
  const QString filtro = Entrada.Tb_NotaCompra.Filtered() ? LegendaDoPainel(Entrada.Painel_Dados) : QString();
  QString total = Entrada.Lb_Total->text();
  // The label's own prefix is cut off because Monta puts another one: TOTAL: 150,00 becomes 150,00
  // and prints as TOTAL NOTAS: 150,00. If the prefix of Lb_Total changes, this text must follow,
  // or both would be printed.
  total.remove(QStringLiteral("TOTAL: "));
  return Monta(nome, Entrada.Data_Inicial->date().toString(QStringLiteral("dd/MM/yyyy")),
               Entrada.Data_Final->date().toString(QStringLiteral("dd/MM/yyyy")), filtro, linhas, total);
}

// The form serves both as the source of the data and as the parent of the preview.
void TFrmImpEntNota::Visualiza(TFrmEntProduto& Entrada) {
  VisualizaImpressao(MontaDaEntrada(Entrada), QStringLiteral("Impressão"), &Entrada);
}
