#pragma once
// The routines that every data form repeats: whether a dataset is being edited, the one save step
// (apply the cached changes, or throw them all away and warn with the reason), the save of a
// document over several datasets in one transaction, the first / prior / next / last
// buttons with their enabled states, and the colouring of a form from the current colour theme.
// They keep no state of their own.
#include <QString>
#include <QWidget>

#include <functional>
#include <string>
#include <vector>

#include "platform/data/ClientDataSet.h"

namespace plat {
class Connection;
}

// The opening of the warning of a save that the database refused; the true reason follows it on
// the same line (TextoFalhaGravacao).
extern const QString MensagemFalhaGravacao;

// True while the dataset is in edit or insert state; false in every other state (closed included).
bool EstaEditando(const plat::ClientDataSet& DataSet);
bool EstaEditando(const plat::ClientDataSet* DataSet);

// Why the database refused a save, in the user's words: the row changed or removed by another
// user since it was read, a key or unique value that already exists, a row that others point at, a
// text longer than its field, a character outside Latin-1, a row locked by another workstation;
// otherwise the database's own message.
QString MotivoFalhaGravacao(const plat::ApplyResult& Resultado);

// After a refused save: every cached change of the datasets is thrown away (their rows are back
// as last read or applied, in browse state); when the refusal was a row changed or removed by
// another user, the dataset that refused (Recusou) is read again, so the user sees what the other
// workstation saved. Then the warning (TextoFalhaGravacao, read before the changes are thrown
// away): the reason on the first line, the database's own text below it, with an OK button.
void AvisaFalhaGravacao(const plat::ApplyResult& Resultado, const std::vector<plat::ClientDataSet*>& DataSets,
                        plat::ClientDataSet* Recusou);

// Applies the dataset's cached changes in one transaction (a row still being edited is posted
// first; with no change nothing is sent). When a change fails, AvisaFalhaGravacao. Returns true
// when the apply succeeded (or there was nothing to apply), so that a caller saving a document
// over several tables can stop. An error that is not a row's (the connection lost) is not caught
// here.
bool GravaAlteracoes(plat::ClientDataSet& DataSet);

// The outcome of a save over several datasets: ok, or the refusal and the dataset that gave it.
struct TResultadoGravacao {
  plat::ApplyResult Resultado;
  plat::ClientDataSet* Recusou = nullptr;
  bool ok() const { return Resultado.ok(); }
};

// A document kept in several datasets, saved whole or not at all: one transaction in which
// ChavesNovas runs first (it reads the keys of the new rows there and puts them in the rows, so
// two workstations saving at once never take the same key), then the datasets are applied in
// order. When a key or unique value that already exists refuses it and ChavesNovas is given (a
// workstation stored the same key between the reading and the insert), the transaction is run once
// more, ChavesNovas taking the next key; the user sees nothing of it. On a refusal nothing is
// stored and the cached changes are kept; nothing is shown.
TResultadoGravacao AplicaEmUmaTransacao(plat::Connection& Conexao, const std::vector<plat::ClientDataSet*>& DataSets,
                                        const std::function<void()>& ChavesNovas = {});
// The same, and on a refusal AvisaFalhaGravacao over all the datasets. True when stored.
bool GravaAlteracoes(plat::Connection& Conexao, const std::vector<plat::ClientDataSet*>& DataSets,
                     const std::function<void()>& ChavesNovas = {});
// A document's save that keeps what was typed: AplicaEmUmaTransacao with Antes run first inside
// the transaction; on a refusal (also one raised by Antes or the commit) nothing is stored, every
// dataset keeps its cached changes (the window stays in edit) and MensagemFalhaGravacao is shown
// once. True when everything was stored. Closed datasets are skipped.
bool GravaDataSetsEmUmaTransacao(plat::Connection& Conexao, const std::vector<plat::ClientDataSet*>& DataSets,
                                 const std::function<void(plat::Connection&)>& Antes = {});

// A fixed list for a lookup box (yes/no, person type, ...): an in-memory dataset of CODIGO and
// DESCRICAO with the items in order, no change pending, on the first row.
void PreencheListaFixa(plat::ClientDataSet& Lista, const std::vector<std::pair<QString, QString>>& Itens);

// The navigation buttons (any widgets; only their Enabled state is changed) after the action
// "Primeiro", "Anterior", "Proximo", "Ultimo" (moves) or "Scroll" (the cursor moved elsewhere),
// compared exactly. With one row or none nothing happens; another action text does nothing.
void NavegaRegistro(QWidget* BtPrimeiro, QWidget* BtAnterior, QWidget* BtProximo, QWidget* BtUltimo,
                    const QString& Acao, plat::ClientDataSet& DataSet);

// A modal list of the rows of Sql (its parameter NOME: the typed text + '%'; the first column the
// key) titled Titulo over Pai; a double click chooses a row. The key chosen, 0 when the list was
// closed without a choice.
int EscolheDaListaPorNome(QWidget* Pai, plat::Connection& Conexao, const QString& Titulo, const std::string& Sql,
                          const QString& Texto);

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

// Opens the customer history report on one customer (the report reads the customer from
// CdClienteEscolhido/NomeClienteEscolhido when it loads): an open report is brought forward and
// asked to read that customer (its slot RecarregaCliente), a new one is created behind the wait
// box; without the report the form factory's message is shown. The menu shows it maximised, the
// documents in its normal size.
void AbreHistoricoCliente(int CdCliente, const QString& NomeCliente, bool Maximizada = false);

// The jump of the reports into one closed sales order: behind the wait box, a new closed-orders
// window (the menu's "Pedidos Encerrados", with its salesman login where configured) gets the
// number in its "edit_numero", searches it (Edit_numeroKeyPress) and shows the order's items
// (gridPedidoVendasDblClick). A window that closes at once (the user may not sell) ends the jump.
void AbrePedidoEncerrado(int CdPedidoVenda);
// The same into one closed service order: the menu's "OS Encerradas" window, its number searched
// among the closed service orders (EDIT_NUMEROKeyPress) and the order shown.
void AbreOrdemServicoEncerrada(int CdOrdemServico);

// Whether a table exists in the database (use checks and reports over tables a database may
// not have yet).
bool TabelaExiste(plat::Connection& Conexao, const QString& Tabela);
