#pragma once
// Showing a form modally. Every modal form of the program (pickers, dialogs, a register opened to
// add one row) is shown through ShowModal, which returns the form's modal result. Tests install a
// handler that receives the form instead (shown, but with no event loop of its own): the handler
// drives it (sets its fields, presses its buttons) and the form is closed when the handler returns,
// so a test never blocks.
#include <functional>

class QWidget;

namespace plat {

// The modal results of the system's forms.
enum ModalResult { mrNone = 0, mrOk = 1, mrCancel = 2, mrAbort = 3, mrRetry = 4, mrIgnore = 5, mrYes = 6, mrNo = 7 };

// Shows the form modally and waits until it closes (or sets a modal result). The result is the
// form's modal result (a plat::Form) or the dialog's result (a QDialog). A form that frees itself on close may be gone when this returns.
// The form opens where PlaceOverMainWindow puts it, unless it placed itself.
int ShowModal(QWidget* form);

// Puts a top-level window in the middle of the main window (its parent's window; else the
// program's main window when it is shown; else the screen, as on the very first start, before the
// main window is), shrunk to the screen when it is larger and kept inside the screen.
void PlaceOverMainWindow(QWidget* window);

// The test hook: while set, ShowModal calls it with the shown form (its modal run begun, so a
// modal result closes it); when the handler returns, a form still open is closed, and ShowModal
// returns the modal result the form closed with (a QDialog's result for a dialog).
using ModalHandler = std::function<void(QWidget* form)>;
// Sets the handler (an empty one restores the real modal loop); returns the one it replaces.
ModalHandler SetModalHandler(ModalHandler handler);

}  // namespace plat
