#include "frame/widget/default_button.h"

#include <QPushButton>

namespace zw::frame {

bool clickDefaultButton(const QWidget* within) {
  for (QPushButton* button : within->findChildren<QPushButton*>()) {
    if (button->isDefault() && button->isEnabled() && button->isVisibleTo(within)) {
      button->click();
      return true;
    }
  }
  return false;
}

}  // namespace zw::frame
