#include "frame/widget/focus_in_view.h"

#include <QApplication>
#include <QFocusEvent>
#include <QPointer>
#include <QScrollArea>

namespace zw::frame {
namespace {

class FocusInView : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::FocusIn || !watched->isWidgetType()) return false;
    switch (static_cast<QFocusEvent*>(event)->reason()) {
      case Qt::TabFocusReason:
      case Qt::BacktabFocusReason:
      case Qt::ShortcutFocusReason:
      case Qt::OtherFocusReason:
        break;
      default:  // a click, a window or pop-up coming back
        return false;
    }
    bringIntoView(static_cast<QWidget*>(watched));
    return false;
  }
};

}  // namespace

void bringIntoView(QWidget* widget) {
  // Innermost first: each area then brings the inner one into its view.
  for (QWidget* up = widget->parentWidget(); up != nullptr; up = up->parentWidget()) {
    auto* area = qobject_cast<QScrollArea*>(up);
    if (area != nullptr && area->widget() != nullptr && area->widget()->isAncestorOf(widget)) {
      area->ensureWidgetVisible(widget);
    }
  }
}

void keepKeyboardFocusInView() {
  // A pointer, not a flag: a test program may build the application again.
  static QPointer<FocusInView> installed;
  if (qApp == nullptr || installed != nullptr) return;
  installed = new FocusInView(qApp);
  qApp->installEventFilter(installed);
}

}  // namespace zw::frame
