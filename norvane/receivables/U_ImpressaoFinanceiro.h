#pragma once
// What the report layouts of the money windows share: the modal preview (or, in tests, whoever
// looks at the document instead), the amounts as "R$ " + "#,##0.00", and a sheet that lays out
// lines from the top of an A4 page down, starting a new page when one is full.
#include <QDateTime>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

#include "platform/data/Decimal.h"
#include "platform/print/LayoutCanvas.h"
#include "platform/print/LayoutDocument.h"

class QWidget;

// Shows a layout in the modal preview with the caption; a viewer defined for the program's tests
// receives it instead.
using TVisualizadorFinanceiro = std::function<void(const QString& Relatorio, const plat::LayoutDocument& Documento)>;
void DefineVisualizadorFinanceiro(TVisualizadorFinanceiro Visualizador);
void MostraRelatorioFinanceiro(const QString& Relatorio, const plat::LayoutDocument& Documento, QWidget* Pai = nullptr);
// Sends a layout straight to the default printer (the tests' viewer receives it instead).
void ImprimeRelatorioFinanceiro(const QString& Relatorio, const plat::LayoutDocument& Documento);

// "R$ " followed by the amount with thousands points and two decimals ("R$ 1.234,50").
QString Reais(const plat::Decimal& Valor);
// The amount alone, "##,#0.00" ("1.234,50").
QString Valor2(const plat::Decimal& Valor);

// A column of a table line: its left edge and width in millimetres, and how its text aligns.
struct TColunaFolha {
  double X;
  double Largura;
  plat::HAlign Alinha = plat::HAlign::Left;
};

// Lines laid out from the top of the page down; each line is drawn at the current height and
// moves it on. A line that does not fit starts a new page, headed by the page header again.
class TFolhaRelatorio {
 public:
  // On an A4 portrait page unless another paper is given (margins of 10 mm either way).
  explicit TFolhaRelatorio(const QString& Titulo, const plat::PageSetup& Pagina = plat::PageSetup::a4());
  plat::LayoutDocument& Documento() { return doc_; }
  double Largura() const { return largura_; }

  // What every page starts with (drawn on each new page).
  std::function<void(TFolhaRelatorio&)> Cabecalho;

  static plat::LayoutFont Fonte(double Pontos = 9, bool Negrito = false, bool Italico = false);
  // Texts at their columns on one line of the given height.
  void Linha(const std::vector<std::pair<TColunaFolha, QString>>& Textos, const plat::LayoutFont& Fonte,
             double Altura = 5);
  // One centred text.
  void Centro(const QString& Texto, const plat::LayoutFont& Fonte, double Altura = 6);
  // A label at the left and an amount ending at the right edge (optionally a mark in the margin).
  void Valor(const QString& Rotulo, const QString& Valor, const plat::LayoutFont& Fonte, const QString& Marca = {},
             bool Moldura = false);
  // A rule across the page.
  void Regua(double Espaco = 2);
  void Espaco(double Mm) { y_ += Mm; }
  // The "Data"/"Hora" line with the page title centred between them.
  void DataTituloHora(const QString& Titulo, const QDateTime& Momento);

 private:
  void Garante(double Altura);
  plat::LayoutDocument doc_;
  std::optional<plat::LayoutCanvas> canvas_;
  double y_ = 0;
  double largura_ = 0;
  double altura_ = 0;
  bool cabecalhoAtivo_ = false;
};
