#pragma once
// What the product labels share: the fields a label prints, the text labels' layouts on the text
// page, the bar-code kind of an original number, the label projects the dialogs carry, the data
// connections the projects read and where a run of labels goes.
//
// Text labels: a page of 66 lines by 85 columns; each size prints rows of labels from the first
// line of the page, the row counter of the page deciding the pitch to the next row and when a new
// page starts (EscreveEtiquetasTexto).
//
// Label projects: the label dialogs carry theirs (ProjetosEtiquetasCarregados, registered with
// the program's report source, so that a newer file of the report folder is offered), the barcode
// sheets of the picker are read from the report folder by name. A project reads the view "Produto"
// over a connection whose rows are the labels to draw, with the columns of ColunasEtiqueta; a run
// of a label project goes to SaidaEtiquetas (the preview, from which the user prints).
#include <QString>
#include <functional>
#include <vector>

#include "platform/data/Decimal.h"
#include "platform/print/ReportDataConnection.h"

class QBoxLayout;
class QPushButton;
class QWidget;

namespace plat {
class ClientDataSet;
class LayoutDocument;
class ReportProject;
class TextDocument;
}  // namespace plat

// The fields of a product's label (the current row of a product list).
struct TDadosEtiqueta {
  int CdProduto = 0;
  QString NumOriginal;
  QString Descricao;
  QString Marca;
  plat::Decimal PrecoVenda;
};
TDadosEtiqueta DadosEtiqueta(const plat::ClientDataSet& Produto);

// The code as a label prints it ("0000": 7 → "0007").
QString CodigoEtiqueta(int CdProduto);
// The sale price as a label prints it ("R$ ###,###,##0.00": "R$ 1.234,50").
QString PrecoEtiqueta(const plat::Decimal& Preco);
// The bar code of an original number: "EAN" for a valid EAN-13 (13 digits, check digit right),
// "128" for any other text Code 128 carries (printable ASCII), "" for none (empty, or letters
// outside ASCII).
QString TipoCodigoBarras(const QString& NumOriginal);
// How many runs of a label row of `PorLinha` labels print `Quantidade` labels (rounded up).
int CopiasDaLinha(int Quantidade, int PorLinha);

// ---- Text labels --------------------------------------------------------------------------------

enum class TTamanhoEtiquetaTexto { Pequena, Media, Grande };

// The page of the text labels: 66 lines by 85 columns, 6 lines per inch, through the printer's
// driver.
struct TLayoutEtiquetaTexto {
  int PorLinha;                       // labels of a row
  int LinhasPorPagina;                // rows of a page
  int PrimeiraLinha;                  // the line each page starts at
  std::vector<int> ColunasBase;       // base column of each label of a row
  std::vector<int> ContadoresMaiores; // row counters after which the pitch is the larger one
  int PassoMaior;
  int PassoMenor;
  bool Comprimida;                    // the compressed font of the text printer
};
const TLayoutEtiquetaTexto& LayoutEtiquetaTexto(TTamanhoEtiquetaTexto Tamanho);
// Writes `Quantidade` labels of the product on the document, from its current page on, by the
// size's layout; new pages as the row counter fills them.
void EscreveEtiquetasTexto(plat::TextDocument& Documento, TTamanhoEtiquetaTexto Tamanho, const TDadosEtiqueta& Dados,
                           int Quantidade);

// The "&Imprimir" / "&Sair" row at the foot of a label dialog, added to its layout `Raiz`.
void BotoesEtiqueta(QWidget* Dialogo, QBoxLayout* Raiz, QPushButton*& Imprimir, QPushButton*& Sair);

// ---- Label projects -----------------------------------------------------------------------------

// The columns of the view "Produto" of the label projects: CODIGO ("0000"), CDPRODUTO, NUMORIGINAL,
// DESCRICAO, MARCA, PRECOVENDA (number), PRECO ("R$ ..."), TIPOBARRA ("EAN", "128" or "").
std::vector<plat::ReportColumn> ColunasEtiqueta();
QVariantList LinhaEtiqueta(const TDadosEtiqueta& Dados);

// A label project carried by the program: its file name and its text.
struct TProjetoEtiqueta {
  QString Arquivo;    // "FrmDetalhesEtiqueta13.rav"
  QString Relatorio;  // "FrmDetalhesEtiqueta13"
  QString Texto;
};
// The label projects the label dialogs carry.
const std::vector<TProjetoEtiqueta>& ProjetosEtiquetasCarregados();
// Registers them with the program's report source (once).
void CarregaProjetosEtiquetas();

// Where a run of labels goes (the title names the job): by default the preview, from which the
// user prints; a test puts its own.
using TSaidaEtiquetas = std::function<void(const plat::LayoutDocument& Documento, const QString& Titulo)>;
void DefineSaidaEtiquetas(TSaidaEtiquetas Saida);  // an empty function restores the preview
void SaidaEtiquetas(const plat::LayoutDocument& Documento, const QString& Titulo);

// One print of labels (one job): loads the project `Arquivo` as the program's report source gives
// it (a carried copy, or the report folder's file; a newer file is asked about), hands over the
// parameters, gives the view "Produto" the rows `Linhas` (connection `Conexao`) and the view
// "Empresa" the company record (connection "RvDs_Empresa"), runs report `Relatorio` `Copias`
// times into one document and sends it to SaidaEtiquetas. A project missing or that does not run
// stops with the report layer's message in an error box; false then.
bool ImprimeEtiquetas(const QString& Arquivo, const QString& Relatorio, const QString& Conexao,
                      const std::vector<TDadosEtiqueta>& Linhas, int Copias,
                      const std::vector<std::pair<QString, QString>>& Parametros, const QString& Titulo);

// Runs report `Relatorio` of the loaded project `Copias` times into one document (one job) and
// sends it to SaidaEtiquetas. Throws PrintError as the report layer does.
void ImprimeCopiasDoRelatorio(plat::ReportProject& Projeto, const QString& Relatorio, int Copias, const QString& Titulo);
