#pragma once
// PDF files of the printouts: where the user saves one, and the check that the file can be written.
#include <QString>

class QWidget;

namespace plat {

// Asks where to save a PDF in Qt's own file dialog (in the program's language, object name
// "DialogoPdf"), starting in the documents folder with the suggested name; a name without ".pdf"
// gets it. Empty when the user gives up.
QString choosePdfPath(QWidget* parent, const QString& suggestedName);

// Throws PrintError when the file cannot be written (the PDF writer itself reports nothing).
void probePdfPath(const QString& path);

}  // namespace plat
