#pragma once

#include <QWidget>

#include "frame/widget/sheet_host.h"

namespace zw::apptest {

// Whether the sheet that holds `inside` takes clicks and keys yet: a sheet
// that confirms a send refuses them for a moment after it shows, as a person
// meets it. Tests wait for this before they click or type, as a person
// waits for the faded sheet to come up.
inline bool takesInput(const QWidget* inside) {
  for (const QWidget* w = inside; w; w = w->parentWidget()) {
    if (const auto* frame = qobject_cast<const frame::SheetFrame*>(w)) return !frame->isGuarded();
  }
  return inside != nullptr;
}

}  // namespace zw::apptest
