/*
 * Prints the payroll list as a banded report with page header, title, column titles, one line per
 * employee and closing totals. Imprime loads the rows and stops with a message when there are
 * none, Visualiza stamps the current time and opens the preview, and Monta does the drawing.
 * Visualiza makes no check for an empty list itself. The totals are printed as received and not
 * recalculated from the rows.
 */
#include "norvane/staff/UImpFPG.h"

#include "norvane/core/U_Biblioteca.h"
#include "norvane/receivables/U_ImpressaoFinanceiro.h"
#include "platform/db/DbError.h"
#include "platform/print/BandedReport.h"
#include "platform/print/LayoutCanvas.h"
#include "platform/print/RowSource.h"
#include "platform/sys/Clock.h"
#include "platform/ui/Dialogs.h"

namespace {
const plat::LayoutFont kTexto{QStringLiteral("Arial"), 8};
const plat::LayoutFont kNegrito{QStringLiteral("Arial"), 8, true};

// X is the left edge of a text column but the right edge of a value column. "Dias" at 88 therefore
// ends there, and its digits grow left towards the function column that starts at 48.
struct TColuna {
  double X;
  const char* Titulo;
  bool Valor;
};
// Name, function, days and the six amounts (right-aligned, ending at X).
const TColuna kColunas[] = {{0, "Funcionario", false},   {48, "Funçao", false},     {88, "Dias", true},
                            {108, "Salário", true},       {126, "Sal Familia", true}, {144, "Comissão", true},
                            {162, "Total", true},         {180, "A Descontar", true}, {196, "A receber", true}};

// Draws one cell, with y measured inside the band; titles and rows share it so that they align
// alike.
void Escreve(plat::LayoutCanvas& c, const TColuna& col, double y, const QString& t, const plat::LayoutFont& f) {
  c.text({col.X, y}, t, f, col.Valor ? plat::HAlign::Right : plat::HAlign::Left);
}
}  // namespace

plat::LayoutDocument TFrmImpFPG::Monta(const std::vector<TLinhaFolha>& Linhas, const TTotaisImpressosFolha& Totais,
                                       const QDateTime& Agora) {
  plat::BandedReport r(plat::PageSetup::letter().withMargins(8, 10, 8, 10));
  r.pageHeader.heightMm = 10;
  r.pageHeader.draw = [Agora](plat::LayoutCanvas& c, const plat::BandInfo& b) {
    c.text({0, 5}, QStringLiteral("Data ") + Agora.date().toString(QStringLiteral("dd/MM/yyyy")), kTexto);
    c.text({b.widthMm / 2, 5}, QStringLiteral("NORVANE"), kNegrito.sized(10), plat::HAlign::Center);
    c.text({b.widthMm, 5}, QStringLiteral("Hora ") + Agora.time().toString(QStringLiteral("hh:mm:ss")), kTexto,
           plat::HAlign::Right);
    c.horizontalLine(0, b.widthMm, 7);
  };
  r.title.heightMm = 10;
  r.title.draw = [](plat::LayoutCanvas& c, const plat::BandInfo& b) {
    c.text({b.widthMm / 2, 7}, QStringLiteral("FOLHA DE PAGAMENTO FUNCIONARIOS"),
           plat::LayoutFont{QStringLiteral("Arial"), 12, true, true}, plat::HAlign::Center);
  };
  r.columnHeader.heightMm = 6;
  r.columnHeader.draw = [](plat::LayoutCanvas& c, const plat::BandInfo&) {
    for (const TColuna& col : kColunas) Escreve(c, col, 4, QString::fromUtf8(col.Titulo), kNegrito);
  };
  // The report rows carry just an index into Linhas, and the detail band looks the employee up by
  // it.
  auto* linhas = new plat::TableRows({QStringLiteral("I")});
  for (std::size_t i = 0; i < Linhas.size(); ++i) linhas->addRow({int(i)});
  r.setRows(linhas);
  r.detail.heightMm = 5;
  // Linhas is captured by reference, which works because build() draws the bands before Monta
  // returns.
  r.detail.draw = [&Linhas](plat::LayoutCanvas& c, const plat::BandInfo& b) {
    const TLinhaFolha& l = Linhas[std::size_t(b.value(QStringLiteral("I")).toInt())];
    // The order must match kColunas, since text i is drawn in column i. A new column needs an
    // entry in both arrays and a higher loop limit.
    const QString t[] = {Esquerda(l.Nome, 28),
                         Esquerda(l.Funcao, 22),
                         QString::fromStdString(l.DiasTrab.toString()),
                         Valor2(l.Valores.VSAL),
                         Valor2(l.Valores.VFAM),
                         Valor2(l.Valores.COMISSAO),
                         Valor2(l.Valores.TOTAL),
                         Valor2(l.Valores.ADESCONTAR),
                         Valor2(l.Valores.ARECEBER)};
    for (int i = 0; i < 9; ++i) Escreve(c, kColunas[i], 4, t[i], kTexto);
  };
  r.summary.heightMm = 22;
  r.summary.draw = [Totais](plat::LayoutCanvas& c, const plat::BandInfo& b) {
    c.horizontalLine(0, b.widthMm, 2);
    const std::pair<const char*, QString> totais[] = {
        {"TOTAL FOLHA", Totais.TotalFolha}, {"TOTAL DESCONTOS", Totais.TotalDescontos}, {"DIFERENÇA", Totais.Diferenca}};
    // The three totals land at 8, 14 and 20 mm, inside the 22 mm band. A fourth would fall at 26,
    // so the height must grow with it.
    double y = 8;
    for (const auto& [rotulo, valor] : totais) {
      c.text({110, y}, QString::fromUtf8(rotulo), kNegrito);
      c.text({b.widthMm, y}, valor, kNegrito, plat::HAlign::Right);
      y += 6;
    }
  };
  plat::LayoutDocument doc = r.build();
  // The rows are read during build(), so they can be freed only after it.
  delete linhas;
  return doc;
}

bool TFrmImpFPG::Imprime(plat::Connection& Conexao, const QDate& Folha, const TTotaisImpressosFolha& Totais,
                         QWidget* Pai) {
  std::vector<TLinhaFolha> linhas;
  try {
    linhas = LinhasFolha(Conexao, Folha);
  } catch (const plat::DbError&) {
    linhas.clear();
  }
  if (linhas.empty()) {
    plat::ShowInformation(QStringLiteral("Não é Possivel Imprimir !"));
    return false;
  }
  Visualiza(linhas, Totais, Pai);
  // True means the preview was opened, not that anything reached a printer.
  return true;
}

void TFrmImpFPG::Visualiza(const std::vector<TLinhaFolha>& Linhas, const TTotaisImpressosFolha& Totais, QWidget* Pai) {
  MostraRelatorioFinanceiro(QStringLiteral("TFrmImpFPG"), Monta(Linhas, Totais, plat::Clock::Now()), Pai);
}
