#pragma once
// The numeric entries of the staff windows take a typed '.' as the decimal separator: the point of
// the numeric keypad (or of the keyboard) arrives in the edit as a decimal comma.
class QWidget;

// From now on a '.' typed into the edit becomes ','.
void PontoViraVirgula(QWidget* Edit);
