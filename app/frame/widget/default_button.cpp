#include "frame/widget/default_button.h"

#include <QApplication>
#include <QPushButton>

namespace zw::frame {

QAbstractButton* focusedButtonIn(const QWidget* within) {
  auto* focused = qobject_cast<QAbstractButton*>(QApplication::focusWidget());
  return focused && within->isAncestorOf(focused) && focused->isEnabled() ? focused : nullptr;
}

bool pressFocusedOrDefaultButton(const QWidget* within) {
  if (QAbstractButton* focused = focusedButtonIn(within)) {
    focused->click();
    return true;
  }
  for (QPushButton* button : within->findChildren<QPushButton*>()) {
    if (button->isDefault() && button->isEnabled() && button->isVisibleTo(within)) {
      button->click();
      return true;
    }
  }
  return false;
}

}  // namespace zw::frame
