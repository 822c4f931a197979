#include "frame/widget/text_drag_guard.h"

#include <QAbstractScrollArea>
#include <QCursor>
#include <QGuiApplication>
#include <QMouseEvent>

namespace zw::frame {
namespace {

class TextDragGuard : public QObject {
 public:
  explicit TextDragGuard(QAbstractScrollArea* box) : QObject(box), box_(box) {
    box->installEventFilter(this);
    box->viewport()->installEventFilter(this);
  }

  bool eventFilter(QObject* watched, QEvent* event) override {
    switch (event->type()) {
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonDblClick:
        if (watched == box_->viewport() &&
            static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
          pressed_ = true;
        }
        break;
      case QEvent::MouseButtonRelease:
        if (watched == box_->viewport() &&
            !(static_cast<QMouseEvent*>(event)->buttons() & Qt::LeftButton)) {
          pressed_ = false;
        }
        break;
      case QEvent::Timer:
        // The auto-scroll timer is the box's own: its tick is where a
        // press still open would start the next drag.
        if (watched == box_ && pressed_ &&
            !(QGuiApplication::mouseButtons() & Qt::LeftButton)) {
          letGo();
        }
        break;
      default:
        break;
    }
    return false;
  }

 private:
  // A release of no button: the box stops scrolling and forgets the press,
  // as a left release would, without the click on the text a left release
  // is, which would move the caret and drop the selection just dragged.
  void letGo() {
    pressed_ = false;
    QWidget* viewport = box_->viewport();
    const QPoint global = QCursor::pos();
    QMouseEvent release(QEvent::MouseButtonRelease, viewport->mapFromGlobal(global), global,
                        Qt::NoButton, Qt::NoButton, QGuiApplication::keyboardModifiers());
    QCoreApplication::sendEvent(viewport, &release);
  }

  QAbstractScrollArea* box_;
  bool pressed_ = false;
};

}  // namespace

void guardTextDrag(QAbstractScrollArea* box) { new TextDragGuard(box); }

}  // namespace zw::frame
