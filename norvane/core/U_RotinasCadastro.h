#pragma once
// The routines that every data form repeats: whether a dataset is being edited, the one save step
// (apply the cached changes, or throw them all away and warn), the first / prior / next / last
// buttons with their enabled states, and the colouring of a form from the current colour theme.
// They keep no state of their own.
#include <QString>
#include <QWidget>

namespace plat {
class ClientDataSet;
}

// The warning of a save that the database refused (two sentences joined by one carriage return).
extern const QString MensagemFalhaGravacao;

// True while the dataset is in edit or insert state; false in every other state (closed included).
bool EstaEditando(const plat::ClientDataSet& DataSet);
bool EstaEditando(const plat::ClientDataSet* DataSet);

// Applies the dataset's cached changes in one transaction (a row still being edited is posted
// first; with no change nothing is sent). When a change fails, every cached change is thrown away
// (the rows are back as last read or applied, in browse state) and the warning
// MensagemFalhaGravacao is shown with an OK button. Returns true when the apply succeeded (or there
// was nothing to apply), so that a caller saving a document over several tables can stop. An error
// that is not a row's (the connection lost) is not caught here.
bool GravaAlteracoes(plat::ClientDataSet& DataSet);

// The navigation buttons (any widgets; only their Enabled state is changed) after the action
// "Primeiro", "Anterior", "Proximo", "Ultimo" (moves) or "Scroll" (the cursor moved elsewhere),
// compared exactly. With one row or none nothing happens; another action text does nothing.
void NavegaRegistro(QWidget* BtPrimeiro, QWidget* BtAnterior, QWidget* BtProximo, QWidget* BtUltimo,
                    const QString& Acao, plat::ClientDataSet& DataSet);

// The colour theme row the forms are coloured from (one row of SKIN, kept open by the main window).
void DefineTemaAtual(plat::ClientDataSet* Tema);
plat::ClientDataSet* TemaAtual();

// Colours the form and what it owns from the current theme row: its background ESCURO; grids of
// the lists (plat::DBGrid) ESCURO titles with TITULOGRID text, CLARO cells with TEXTOGRID text,
// LINHA_ATIVA_GRID current row, LINHA_ALTERNADA_GRID alternate rows, clSkyBlue lines; plain grids
// (plat::StandardDBGrid) ESCURO titles, TITULOGRID background and title text, TEXTOGRID text;
// panels CLARO, flat; navigators MEDIO, their buttons' disabled captions black on white; tab
// controls bold, their tabs highlighted. Widgets of another form inside it are left to that form.
// Without a theme row nothing changes. A theme colour that is not a colour throws EConversaoCor.
void AplicaSkin(QWidget* Form);
