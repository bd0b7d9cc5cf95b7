#pragma once
// What the fiscal registers and settings share: the refusal of a rate outside 0-100, and the save
// step of a register whose required fields are tested in order with the focus put on the first
// empty one.
#include <QString>
#include <initializer_list>
#include <utility>

namespace plat {
class ClientDataSet;
}
class QWidget;

// "A alíquota deve estar entre 0 e 100!"
extern const QString AvisoTaxaForaDoLimite;
// True when every named rate of the current row is empty or between 0 and 100; otherwise the
// warning is shown and the control of the first rate outside takes the focus.
bool TaxasValidas(const plat::ClientDataSet& DataSet, std::initializer_list<std::pair<const char*, QWidget*>> Taxas);
// True when every control holds something; otherwise the required-fields warning of the main
// window with this text, and the first empty control takes the focus.
bool ObrigatoriosPreenchidos(const QString& Texto, std::initializer_list<QWidget*> Controles);
