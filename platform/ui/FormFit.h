#pragma once
// How a form fits the room it gets. A form's content (its layout and controls) is moved, once,
// into a scroll area that fills the form before the form first shows as a window or as a child
// window of the MDI area: a window smaller than what its controls need (a small screen, a window
// made smaller) shows scroll bars instead of squeezing them, the wheel scrolls it, and a control
// that takes the focus out of sight is scrolled into view. Windows are sized and placed inside the
// screen (or the MDI area). A form without a layout, or one that scrolls on its own (a panel of
// buttons with its own scroll bar, after SetScrollsContent(form, false)), is left as it is.
//
// The same place keeps the work every form does when it becomes active again after another
// window of the program was active (the data-aware controls read their lookup lists again then).
#include <QSize>

class QScrollArea;
class QWidget;

namespace plat {

class Form;

// Whether the form's content goes into a scroll area (on unless turned off in its constructor).
void SetScrollsContent(Form* form, bool on);
bool ScrollsContent(const Form* form);
// Moves the content into its scroll area now (nothing when done already or not wanted).
void WrapContent(Form* form);
// The scroll area around the content; null while the content is not in one.
QScrollArea* ContentScrollArea(const Form* form);
// The smallest size at which no control of the content is squeezed below its own smallest size.
QSize ContentMinimumSize(const Form* form);
// The size the form takes as a window in the room it has: the size it gave itself (or its natural
// size), never below the content's smallest size, never above the room (when valid).
QSize FittedSize(const Form* form, const QSize& room);

using ReactivationHook = void (*)(Form* form);
// Registered once, at start-up: runs when a form becomes active again after another form was.
void AddReactivationHook(ReactivationHook hook);

}  // namespace plat
