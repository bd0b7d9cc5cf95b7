#pragma once
// The search of every grid that lists the rows of a client dataset: the user clicks the title of a
// column whose title ends with "*" (or picks a column with Ctrl+B), types a value in the small
// value dialog, and the grid's dataset is filtered in memory to the matching rows, while a panel of
// the form shows the condition in readable words. Clicking the same title again (or "MOSTRAR
// TODOS") removes the search and restores the form's base filter. The rows are sorted by the
// clicked column.
//
// Each form keeps its own active search column (ColunaBuscaAtiva, empty at start) and hands it to
// these routines by reference; the register forms pass one empty text as the base filter and its
// readable text, the stock reports their product filter.
//
// Filter texts are those of the client dataset's filter language. A value typed by the user goes
// into them through the dataset layer's quoting routine (plat::QuotedFilterValue), so a quote in a
// name ("D'AVILA") searches for that name.
//
// For the product's original number (NUMORIGINAL) a search that finds nothing falls back to the
// part numbers of the products' size/colour grids and then to the similar-numbers picker.
#include <QString>
#include <functional>
#include <vector>

#include "platform/db/Column.h"

class QWidget;

namespace plat {
class ClientDataSet;
class DataGrid;
}  // namespace plat

// ---- Globals of the search (one set for the whole program) -------------------------------------

// The value dialog's result as it goes into the filter; empty when the dialog was left with Esc.
extern QString ValorBusca;
// The end of a date interval, quoted; empty otherwise.
extern QString ValorBusca2;
// The date search is an interval (the dialog's radio buttons).
extern bool BuscaIntervalo;
// Add the new condition to the filter in force instead of starting again from the base filter.
extern bool MantemFiltro;
// The line chosen in the column chooser; -1 for none.
extern int OpcaoConsultaEscolhida;
// The product picked in the similar-numbers picker; 0 when none.
extern int ProdutoSimilarEscolhido;
// The readable text of the product filter; a search that is cleared writes its base text here.
extern QString TextoFiltroProdutoEscolhido;

// ---- Messages ---------------------------------------------------------------------------------

extern const QString MensagemColunaNaoPesquisavel;  // "Não é possivel localizar por este dado!" ...
extern const QString MensagemDadoNaoEncontrado;     // "Dado Não Encontrado"
extern const QString MensagemColunaNaoOrdenavel;    // "Não é possível ordenar por esta Coluna!"

// ---- Filter texts (plain builders) --------------------------------------------------------------

// A condition and its readable form.
struct TFiltroBusca {
  QString Filtro;
  QString Texto;
};

// The column title without its "*" marks.
QString TituloSemMarca(const QString& Titulo);

// The condition of a search and its readable form, joined to the filter in force when that is not
// empty (filter " and " condition; readable " E " the text in force):
//   text field longer than one character: "( NOME like 'JOA%' )", readable "( NOME = JOA )";
//   an interval: "(( DATA >=  '01/02/2024' ) and ( DATA <=  '05/02/2024' )) ";
//   anything else an equality with two blanks after "=": "( CDGRUPO =  15 )".
// Valor is the value dialog's result: for a text the typed text ending in "%", which is quoted here;
// for the other kinds already in filter form (a number, a quoted date or letter).
TFiltroBusca MontaFiltroBusca(const QString& Campo, const QString& Titulo, bool CampoTexto,
                              const QString& Valor, const QString& Valor2, bool Intervalo,
                              const QString& FiltroAtual, const QString& TextoAtual);

// The key condition of a lookup search: "( CDBANCO = '1' ) OR ( CDBANCO = '4' )" between "( " and
// " )", one term per key found in the lookup rows; "( CDBANCO = 0 )" when none was found.
QString CondicaoChavesLookup(const QString& CamposChave, const std::vector<QString>& Chaves);

// The filter of the products found by their grid's part number: "( CDPRODUTO = '5' ) OR ...".
QString FiltroProdutosPorChave(const std::vector<QString>& Chaves);

// Whether a field type is searched with "like" (a text longer than one character).
bool BuscaPorTexto(plat::SqlType Tipo, int Tamanho);

// ---- The routines -------------------------------------------------------------------------------

// True when the grid's column of the field has a title that ends with "*"; otherwise the warning
// MensagemColunaNaoPesquisavel and false.
bool ColunaPesquisavel(const QString& Campo, plat::ClientDataSet& DataSet, plat::DataGrid* Grade);

// Sorts the rows in memory by the field(s), ascending. A calculated or lookup field is refused with
// the warning MensagemColunaNaoOrdenavel; a name the dataset does not have is ignored.
void OrdenaPorColuna(const QString& Campo, plat::ClientDataSet& DataSet);

// The title-click search of an ordinary column (see the top of this file). Painel is the panel or
// label whose caption shows the readable condition.
// Ordena, when given, puts the rows in the column's order instead of OrdenaPorColuna (a list read
// on demand asks the database for it: OrdenaPelaConsulta or the window's own).
void BuscaNaGrade(plat::ClientDataSet& DataSet, const QString& Campo, QString& ColunaBuscaAtiva,
                  QString& FiltroBase, QString& TextoBase, QWidget* Painel, plat::DataGrid* Grade,
                  const std::function<void(const QString&)>& Ordena = {});

// The list in the column's order asked of the database: its statement's ORDER BY becomes the
// column's position in the select list followed by the order it had, and the list is read again
// from its first row (an in-memory filter in force stays). A calculated or lookup field is refused
// with MensagemColunaNaoOrdenavel; a name the dataset does not have is ignored.
void OrdenaPelaConsulta(const QString& Campo, plat::ClientDataSet& DataSet);

// Builds and applies the filter of BuscaNaGrade, then the product fallbacks.
void AplicaFiltroBusca(plat::ClientDataSet& DataSet, const QString& Campo, const QString& Valor,
                       const QString& Valor2, const QString& FiltroAtual, const QString& TextoAtual,
                       QString& ColunaBuscaAtiva, QWidget* Painel, plat::DataGrid* Grade, bool Intervalo);

// What a lookup column shows: the field of the lookup dataset shown (CampoResultado), the key fields
// of the grid's dataset (CamposChave) and the key fields of the lookup dataset (CamposChaveLookup),
// as the lookup field was defined.
struct TCampoLookup {
  QString CampoResultado;
  QString CamposChave;
  QString CamposChaveLookup;
};

// The title-click search of a lookup column: the lookup rows are searched with "like" on the value
// shown, and the grid's rows filtered to their keys.
void BuscaNaGradeLookup(plat::ClientDataSet& DataSet, plat::ClientDataSet& DataSetLookup, const QString& Campo,
                        const TCampoLookup& Lookup, QString& ColunaBuscaAtiva, QString& FiltroBase,
                        QString& TextoBase, QWidget* Painel, plat::DataGrid* Grade);

// Builds and applies the filter of BuscaNaGradeLookup.
void AplicaFiltroBuscaLookup(plat::ClientDataSet& DataSet, plat::ClientDataSet& DataSetLookup,
                             const TCampoLookup& Lookup, const QString& Campo, const QString& Valor,
                             const QString& FiltroAtual, const QString& TextoAtual, QString& ColunaBuscaAtiva,
                             QWidget* Painel, plat::DataGrid* Grade);

// The Ctrl+B column chooser: "MOSTRAR TODOS", a separator, then the title of every column of the
// grid; the choice acts as a click on that column's title (the grid's title-click handler runs).
void EscolheColunaBusca(plat::DataGrid* Grade, QString& ColunaBuscaAtiva);

// The caption of the search panel (a plat::Panel or a QLabel).
QString LegendaDoPainel(const QWidget* Painel);
void DefineLegendaDoPainel(QWidget* Painel, const QString& Texto);
