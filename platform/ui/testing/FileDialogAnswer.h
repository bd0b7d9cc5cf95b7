#pragma once
// Qt's own file dialog answered from the keyboard: once the dialog of that object name is shown, the
// path is typed into its name box and Enter pressed, as the user does.
#include <QString>

namespace plat::test {

// Arms the answer for the next file dialog named `objectName` (the printouts' PDF dialog is
// "DialogoPdf"); call it before the action that opens the dialog.
void AnswerFileDialog(const QString& objectName, const QString& path);

}  // namespace plat::test
