#pragma once

#include <QWidget>

namespace zw::frame {

// Clicks the enabled, shown default button inside `within`, as Enter does in
// a dialog: sheets and pop-ups are no QDialog, so their default buttons take
// no Enter of their own. False when there is none.
bool clickDefaultButton(const QWidget* within);

}  // namespace zw::frame
