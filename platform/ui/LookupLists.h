#pragma once
// What the lookup combos (DBLookupCombo) do about their lists beyond showing them:
// - a list with no row says which register to fill and where it is on the menu: opening it (a
//   click, F4, Alt+Down, Space) shows that hint in an information box instead of an empty list, or,
//   where the window has a quick add for the register, offers it ("Deseja cadastrar agora?");
//   a required-field check adds the hint to its message;
// - the lists of a window are read again from the database when the window becomes active again
//   after another window of the program was, keeping what was typed in the window.
#include <QString>
#include <functional>

namespace plat {

class DBLookupCombo;
class DataSource;

void SetEmptyListHint(DBLookupCombo* combo, const QString& hint);
QString EmptyListHint(const DBLookupCombo* combo);
// The quick add of the register, run on Yes when the empty list is opened.
void SetEmptyListAction(DBLookupCombo* combo, std::function<void()> action);
// Whether the list offers no row (an empty first line does not count).
bool ListIsEmpty(const DBLookupCombo* combo);
// What opening the empty list does (the hint, or the quick add offered); false when the list is
// not empty or has neither, and the list may open.
bool AnnounceEmptyList(DBLookupCombo* combo);
// The rows offered by the combo (its list's data source).
DataSource* ListSource(const DBLookupCombo* combo);
// Reads the list's rows again (an open list holding no change of its own), keeping the value chosen.
void RereadList(DBLookupCombo* combo);

}  // namespace plat
