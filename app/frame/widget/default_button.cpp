#include "frame/widget/default_button.h"

#include <QApplication>
#include <QPointer>
#include <QPushButton>

namespace zw::frame {
namespace {

// Where a held Enter still repeats: a field that types a new line with each.
bool typesNewLines(const QWidget* widget) {
  return widget->testAttribute(Qt::WA_InputMethodEnabled) &&
         (widget->inputMethodQuery(Qt::ImHints).toInt() & Qt::ImhMultiLine);
}

// The last key let go, and when: what tells an unmarked repeat.
struct Release {
  int key = 0;
  quint64 timestamp = 0;
};
Release gLastRelease;

class HeldEnterFilter : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    // Every event of the application passes here, those of objects being
    // destroyed among them: nothing of `watched` is asked before the event
    // is known to be a key's. The window passes the key on to its focused
    // widget: decided there.
    const QEvent::Type type = event->type();
    if ((type != QEvent::KeyPress && type != QEvent::KeyRelease) || !watched->isWidgetType()) {
      return false;
    }
    const auto* key = static_cast<const QKeyEvent*>(event);
    if (type == QEvent::KeyRelease) {
      gLastRelease = {key->key(), key->timestamp()};
      return false;
    }
    return isEnterKey(key) && isKeyRepeat(key) && !typesNewLines(static_cast<QWidget*>(watched));
  }
};

}  // namespace

bool isEnterKey(const QKeyEvent* event) {
  return event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
}

// A key held down repeats as a release and a press of one moment. The X11
// platform marks the pair as a repeat only when both are already queued when
// it reads the release, which they often are not; the rest arrive unmarked,
// so the moment tells them too. No hand lets go and presses again within the
// same millisecond.
bool isKeyRepeat(const QKeyEvent* event) {
  if (event->isAutoRepeat()) return true;
  return event->type() == QEvent::KeyPress && event->timestamp() != 0 &&
         event->key() == gLastRelease.key && event->timestamp() == gLastRelease.timestamp;
}

QAbstractButton* focusedButtonIn(const QWidget* within) {
  // The window's focused widget, which is where the window's keys go: the
  // application's is none while no window of it is active, as when a key
  // is sent to the window while another has the desktop's focus.
  auto* focused = qobject_cast<QAbstractButton*>(within->window()->focusWidget());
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

void dropHeldEnterRepeats() {
  static QPointer<HeldEnterFilter> filter;
  if (filter || !qApp) return;
  filter = new HeldEnterFilter(qApp);
  qApp->installEventFilter(filter);
}

}  // namespace zw::frame
