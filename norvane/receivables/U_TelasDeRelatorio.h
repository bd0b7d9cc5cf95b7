#pragma once
// What the receivables, receipt and cash-book report windows share: the search read in one
// read-only snapshot (the list, its totals and its item lists agree while other workstations post
// receipts), sums over the rows the grid shows now, the quick search by the beginning of a column
// and the "   LOCALIZAR   »»" panel that opens and closes.
#include <QString>
#include <functional>

#include "platform/data/Decimal.h"

class QLabel;
class QWidget;

namespace plat {
class ClientDataSet;
class Connection;
}  // namespace plat

// Runs the reads of one search inside a read-only snapshot of the database.
void LeNoMesmoInstante(plat::Connection& Conexao, const std::function<void()>& Leitura);

// The sum of a field over the rows visible now (filter applied); 0 for a closed list.
plat::Decimal SomaVisivel(plat::ClientDataSet& Lista, const QString& Campo);

// Moves to the first visible row whose field, as text, begins with Texto (letter case ignored);
// false and no move when none does or the list is closed.
bool LocalizaPeloInicio(plat::ClientDataSet& Lista, const QString& Campo, const QString& Texto);

// The label "   LOCALIZAR   »»" opens the panel to Aberto pixels ("   LOCALIZAR   ««"); a second
// click closes it to Fechado.
void AlternaPainelLocalizar(QLabel* Rotulo, QWidget* Painel, int Fechado, int Aberto);
extern const QString LocalizarFechado;  // "   LOCALIZAR   »»"
extern const QString LocalizarAberto;   // "   LOCALIZAR   ««"
