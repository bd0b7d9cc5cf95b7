#pragma once
// What the listing and report windows of customers, products and stock share: the printout of a
// list as columns over the rows of a dataset (company, title, subtitles, "Data", "Hora" and
// "Página" on every page, the column titles, one row per dataset row, a closing line), where the
// printouts go (the preview, the printer, or the destination the tests set), the company's name,
// and the copy of a list's rows into the in-memory dataset of an export.
#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

#include "platform/print/LayoutDocument.h"

class QBoxLayout;
class QLabel;
class QLineEdit;
class QWidget;

namespace plat {
class ClientDataSet;
class Connection;
}  // namespace plat

// Where the printouts go instead of the preview and the printer (tests); empty: those again.
using TDestinoImpressao = std::function<void(const QString& Caption, const plat::LayoutDocument& Documento, bool Direta)>;
void DefineDestinoImpressao(TDestinoImpressao Destino);
// Shows the document in the modal preview, or prints it on the default printer when Direta.
void MostraImpressao(const plat::LayoutDocument& Documento, const QString& Caption, bool Direta, QWidget* Pai = nullptr);

// The company's RAZAOSOCIAL (RazaoSocialEmpresa) is the report headers' routine of the cash reports.
#include "norvane/receivables/UImpAbreFechaCaixa.h"

// A column of a listing: title, width (mm), the dataset's field (empty: a blank ruled column) and
// whether it is aligned right (quantities and money).
struct TColunaListagem {
  QString Titulo;
  double Largura = 20;
  QString Campo;
  bool Direita = false;
};

struct TRelatorioListagem {
  QString Empresa;
  QString Titulo;
  QStringList Subtitulos;  // under the title, each on its line (an empty one keeps its line)
  std::vector<TColunaListagem> Colunas;
  bool Regrado = false;     // ruled rows and columns
  bool Paisagem = false;    // A4 landscape (portrait otherwise)
  double TamanhoFonte = 8;  // points, of the column titles and the rows
  QString Fechamento;       // a line after the last row (totals); empty: none
};

// The listing over the dataset's rows in their order and filter (the current row is kept). A
// field's value is printed as the field shows it (its display format).
plat::LayoutDocument MontaRelatorioListagem(const TRelatorioListagem& Relatorio, plat::ClientDataSet& Linhas);

// The "Filtro" of a product list: the product filter dialog; when it returns with OK its condition
// becomes the filter of the rows in memory (the list is not read again) and its readable text the
// panel's text, both kept by the caller (Filtro, Texto). Left without OK, the list, its filter and
// the panel stay as they were. True when a filter was set.
bool EscolheFiltroProduto(plat::Connection& Conexao, plat::ClientDataSet& Lista, QString& Filtro, QString& Texto,
                          QWidget* Painel);
// Puts the caller's product filter on the rows in memory (after a reload).
void AplicaFiltroProdutoNaLista(plat::ClientDataSet& Lista, const QString& Filtro);

// Fills Destino (in memory) with the fields Campos of every row of Origem in its order and filter:
// same types, display labels from Titulo (the field's name when it gives an empty text). Destino is
// left on its first row with no change pending; Origem keeps its current row.
void CopiaLinhasParaExportacao(plat::ClientDataSet& Origem, const QStringList& Campos, plat::ClientDataSet& Destino,
                               const std::function<QString(const QString& Campo)>& Titulo = {});

// A date typed in a masked edit ("dd/mm/yyyy"): empty when nothing was typed, null when no date.
bool DataVaziaNaEdicao(const QLineEdit* Edit);
QDate DataDaEdicao(const QLineEdit* Edit);
// The period of two masked edits: MensagemFaltando when either is empty, "Data inválida!" when one
// is no date, and a clear message when the start is after the end (warnings); false then.
bool LePeriodo(const QLineEdit* De, const QLineEdit* Ate, const QString& MensagemFaltando, QDate& Inicio, QDate& Fim);
// A total of a report screen: its caption and the label that shows it, added to the layout.
QLabel* NovoTotal(QBoxLayout* Layout, QWidget* Pai, const char* Rotulo, const char* Nome);
