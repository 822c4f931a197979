#pragma once

#include <QAbstractButton>
#include <QWidget>

namespace zw::frame {

// The enabled button inside `within` that holds the keyboard's focus, or
// null.
QAbstractButton* focusedButtonIn(const QWidget* within);

// Enter in a sheet or pop-up, which are no QDialog, so their buttons take no
// Enter of their own: the enabled button inside `within` that holds the
// keyboard's focus is clicked, else the enabled, shown default button
// (QPushButton::setDefault). A focused "decline" must never press the
// default "sign". False when there is neither.
bool pressFocusedOrDefaultButton(const QWidget* within);

}  // namespace zw::frame
