#pragma once

#include <QAbstractButton>
#include <QKeyEvent>
#include <QWidget>

namespace zw::frame {

// Return, or Enter on the keypad.
bool isEnterKey(const QKeyEvent* event);

// Whether `event` is a repeat of a key held down, marked as one or not (see
// the source). Unmarked repeats are told from the releases
// dropHeldEnterRepeats' filter has seen: none before its first call.
bool isKeyRepeat(const QKeyEvent* event);

// The enabled button inside `within` that holds the keyboard's focus, or
// null.
QAbstractButton* focusedButtonIn(const QWidget* within);

// Enter in a sheet or pop-up, which are no QDialog, so their buttons take no
// Enter of their own: the enabled button inside `within` that holds the
// keyboard's focus is clicked, else the enabled, shown default button
// (QPushButton::setDefault). A focused "decline" must never press the
// default "sign". False when there is neither.
bool pressFocusedOrDefaultButton(const QWidget* within);

// A held Enter acts once, wherever the keyboard is: from the first call on,
// the application drops every auto-repeat of Enter before it reaches a
// widget, unless that widget types new lines (an editable multi-line text).
// Otherwise the key still held after its first press opened a sheet goes on
// to press that sheet's buttons, and a confirmation that shows while it is
// held would be confirmed by it as soon as its guard ends. Only ever drops
// keys, so it cannot let one past a sheet's guard. GUI thread; the second
// call on does nothing.
void dropHeldEnterRepeats();

}  // namespace zw::frame
