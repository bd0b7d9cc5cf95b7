#pragma once
// The keys a text box or a grid keeps for itself even where a menu command carries the same key:
// select all, copy, paste, cut, undo and redo, Home and End, and the arrows with Shift (Ctrl and
// Shift+Ctrl with them too). Inside such a control they do what they do in every Qt control; a
// menu command with one of them as its shortcut runs from anywhere else in the window (a button,
// a panel, the window itself), and its menu item keeps showing the key.
class QKeyEvent;
class QWidget;

namespace plat {

// Whether `control` (the control with the focus) is a text box or a grid that keeps the key.
bool KeepsEditingKey(const QWidget* control, const QKeyEvent* key);

}  // namespace plat
