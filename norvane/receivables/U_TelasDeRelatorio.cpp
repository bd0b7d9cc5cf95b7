/*
 * Helpers shared by report windows: running reads inside one snapshot, summing and searching the
 * displayed rows of a list, and toggling the search panel. The list helpers walk display rows, so
 * they follow what the grid shows rather than what was fetched. The panel keeps no flag of its
 * own; its label text is its state.
 */
#include "norvane/receivables/U_TelasDeRelatorio.h"

#include <QLabel>
#include <QWidget>

#include "platform/data/ClientDataSet.h"
#include "platform/data/SearchFold.h"
#include "platform/db/Connection.h"
#include "platform/db/Transaction.h"

const QString LocalizarFechado = QStringLiteral("   LOCALIZAR   »»");
const QString LocalizarAberto = QStringLiteral("   LOCALIZAR   ««");

void LeNoMesmoInstante(plat::Connection& Conexao, const std::function<void()>& Leitura) {
  // A read called inside an open transaction joins it and sees that transaction's view; starting
  // and committing stay with whoever opened it.
  if (Conexao.inTransaction()) {
    Leitura();
    return;
  }
  plat::TransactionScope instante(Conexao, plat::Isolation::ReadOnlySnapshot);
  Leitura();
  instante.commit();
}

plat::Decimal SomaVisivel(plat::ClientDataSet& Lista, const QString& Campo) {
  plat::Decimal total;
  if (!Lista.Active()) return total;
  const int i = Lista.FieldByName(Campo).Index();
  for (int r = 0; r < Lista.DisplayRowCount(); ++r) total += Lista.DisplayValue(r, i).asDecimal();
  return total;
}

bool LocalizaPeloInicio(plat::ClientDataSet& Lista, const QString& Campo, const QString& Texto) {
  if (!Lista.Active()) return false;
  const int i = Lista.FieldByName(Campo).Index();
  for (int r = 0; r < Lista.DisplayRowCount(); ++r) {
    // The row being inserted is skipped, so the search cannot land on an unsaved record.
    if (Lista.IsInsertRow(r)) continue;
    if (plat::StartsWithForSearch(Lista.DisplayTextAt(r, i), Texto)) {
      Lista.GotoDisplayRow(r);
      return true;
    }
  }
  return false;
}

void AlternaPainelLocalizar(QLabel* Rotulo, QWidget* Painel, int Fechado, int Aberto) {
  // The label must hold exactly one of the two constants: any text other than LocalizarFechado
  // counts as open, and the click closes the panel.
  const bool abrir = Rotulo->text() == LocalizarFechado;
  Painel->setFixedHeight(abrir ? Aberto : Fechado);
  Rotulo->setText(abrir ? LocalizarAberto : LocalizarFechado);
}
