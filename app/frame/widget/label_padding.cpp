#include "frame/widget/label_padding.h"

#include <QLabel>

namespace zw::frame {

void padLabel(QLabel* label, QMargins padding) {
  // Padding counts as a frame, and a framed label would indent its text by
  // half an x on top of it.
  label->setIndent(0);
  label->setStyleSheet(label->styleSheet() + QStringLiteral("padding: %1px %2px %3px %4px;")
                                                 .arg(padding.top())
                                                 .arg(padding.right())
                                                 .arg(padding.bottom())
                                                 .arg(padding.left()));
}

}  // namespace zw::frame
