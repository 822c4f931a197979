#include "frame/widget/navigator.h"

#include <QApplication>
#include <QKeyEvent>
#include <QResizeEvent>
#include <algorithm>
#include <utility>

#include "common/log.h"
#include "frame/widget/default_button.h"
#include "frame/widget/feedback.h"
#include "frame/widget/pinned_notice.h"

namespace zw::frame {
namespace {

QPointer<Navigator> gAppNavigator;

// Whether Tab stops at `w` inside `root`, as Qt decides it for a window: a
// widget that hands its focus to a proxy is passed over (the proxy is a stop
// of its own).
bool takesTab(const QWidget* root, const QWidget* w) {
  return w != root && root->isAncestorOf(w) && (w->focusPolicy() & Qt::TabFocus) &&
         !w->focusProxy() && w->isEnabled() && w->isVisibleTo(root);
}

// The first widget inside `root` that takes focus by Tab, else `root` itself
// when it does.
QWidget* firstFocusable(QWidget* root) {
  for (QWidget* w = root->nextInFocusChain(); w && w != root; w = w->nextInFocusChain()) {
    if (takesTab(root, w)) return w;
  }
  return (root->focusPolicy() & Qt::TabFocus) ? root : nullptr;
}

// Whether the person's last press was a key rather than a button of the
// mouse (or a touch). Nothing pressed yet counts as the mouse: a window just
// opened has had no keys.
class LastPressWatch : public QObject {
 public:
  using QObject::QObject;
  bool wasKey() const { return wasKey_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    switch (event->type()) {
      case QEvent::KeyPress:
        wasKey_ = true;
        break;
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonDblClick:
      case QEvent::TouchBegin:
        wasKey_ = false;
        break;
      default:
        break;
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  bool wasKey_ = false;
};

LastPressWatch* lastPress() {
  static QPointer<LastPressWatch> watch;
  if (!watch && qApp) {
    watch = new LastPressWatch(qApp);
    qApp->installEventFilter(watch);
  }
  return watch;
}

bool typesText(const QWidget* w) { return w->testAttribute(Qt::WA_InputMethodEnabled); }

void moveFocusInto(QWidget* top, bool overlay) {
  if (!top || !top->isVisible()) return;
  // Where the keyboard was in it last, unless that has gone or been turned
  // off meanwhile.
  if (QWidget* focused = top->focusWidget();
      focused && top->isAncestorOf(focused) && focused->isVisible() && focused->isEnabled()) {
    focused->setFocus(Qt::OtherFocusReason);
    return;
  }
  QWidget* target = firstFocusable(top);
  // A page reached with the mouse keeps the keyboard itself, so no control
  // the person did not choose wears the focus mark (and takes an Enter);
  // Tab goes on to its first control. A field to type into takes it at once,
  // and a sheet keeps it inside, on its first stop.
  const LastPressWatch* watch = lastPress();
  if (target && !overlay && !typesText(target) && watch && !watch->wasKey()) target = nullptr;
  (target ? target : top)->setFocus(Qt::OtherFocusReason);
}

}  // namespace

Navigator::Navigator(RouteTable routes, QWidget* parent)
    : QWidget(parent), routes_(std::move(routes)) {
  setFocusPolicy(Qt::NoFocus);
  dropHeldEnterRepeats();
  lastPress();
  focusWatch_ = connect(qApp, &QApplication::focusChanged, this,
                        [this](QWidget*, QWidget* now) { keepFocusInTopOverlay(now); });
}

Navigator::~Navigator() {
  disconnect(focusWatch_);
  // Whoever waits on a route learns that it ended; widgets go with us.
  for (Entry& entry : stack_) entry.done->complete(std::nullopt);
}

Navigator* Navigator::of(const QWidget* widget) {
  for (const QWidget* w = widget; w; w = w->parentWidget()) {
    if (auto* navigator = qobject_cast<Navigator*>(const_cast<QWidget*>(w))) return navigator;
  }
  return appGlobalKey();
}

QWidget* Navigator::build(const QString& name) const {
  const auto it = routes_.find(name);
  if (it == routes_.end()) {
    throw UnknownRouteError("no route named " + name.toStdString());
  }
  return it->second();
}

QCoro::Task<RouteResult> Navigator::waitFor(std::shared_ptr<Completion<RouteResult>> done) {
  auto wait = done->wait();
  co_return co_await wait;
}

std::shared_ptr<Completion<RouteResult>> Navigator::add(QWidget* widget, const QString& name,
                                                        bool overlay) {
  logPrint(LogChannel::Main, "[Navigator] push : " + name.toStdString());
  widget->setParent(this);
  Entry entry;
  entry.name = name;
  entry.widget = widget;
  entry.overlay = overlay;
  entry.done = std::make_shared<Completion<RouteResult>>();
  if (QWidget* focused = QApplication::focusWidget(); focused && isAncestorOf(focused)) {
    entry.returnFocus = focused;
    entry.returnFocusName = focused->objectName();
  }
  stack_.push_back(entry);
  relayout();
  emit routeChanged(name);
  return entry.done;
}

QCoro::Task<RouteResult> Navigator::push(const QString& name) {
  return waitFor(add(build(name), name, false));
}

QCoro::Task<RouteResult> Navigator::pushPage(QWidget* page, const QString& name) {
  return waitFor(add(page, name, false));
}

QCoro::Task<RouteResult> Navigator::pushOverlay(QWidget* overlay, const QString& name) {
  return waitFor(add(overlay, name, true));
}

QCoro::Task<RouteResult> Navigator::replace(const QString& name, RouteResult result) {
  QWidget* widget = build(name);
  if (!stack_.empty()) end(stack_.size() - 1, std::move(result));
  return waitFor(add(widget, name, false));
}

void Navigator::end(size_t index, RouteResult result) {
  Entry entry = stack_[index];
  stack_.erase(stack_.begin() + static_cast<std::ptrdiff_t>(index));
  logPrint(LogChannel::Main, "[Navigator] end : " + entry.name.toStdString());
  if (index == stack_.size()) {
    returnFocus_ = entry.returnFocus;
    returnFocusName_ = entry.returnFocusName;
  }
  if (entry.widget) {
    // Hidden with the keyboard in it, Qt would hand the keyboard to the next
    // widget of the window's chain (the first field of the sheet beneath)
    // before relayout() gives it back where it was.
    if (QWidget* focused = QApplication::focusWidget();
        focused && entry.widget->isAncestorOf(focused))
      focused->clearFocus();
    entry.widget->hide();
    entry.widget->deleteLater();
  }
  entry.done->complete(std::move(result));
}

bool Navigator::pop(RouteResult result) {
  if (stack_.size() < 2) return false;
  end(stack_.size() - 1, std::move(result));
  relayout();
  emit routeChanged(currentName());
  return true;
}

bool Navigator::finish(const QWidget* inside, RouteResult result) {
  for (size_t i = stack_.size(); i-- > 0;) {
    QWidget* widget = stack_[i].widget;
    if (widget && (widget == inside || widget->isAncestorOf(inside))) {
      end(i, std::move(result));
      relayout();
      emit routeChanged(currentName());
      return true;
    }
  }
  return false;
}

void Navigator::popUntil(const QString& name) {
  popUntil([&name](const QString& route) { return route == name; });
}

void Navigator::popUntil(const std::function<bool(const QString& name)>& isTarget) {
  bool changed = false;
  while (stack_.size() > 1 && !isTarget(stack_.back().name)) {
    end(stack_.size() - 1, std::nullopt);
    changed = true;
  }
  if (!changed) return;
  relayout();
  emit routeChanged(currentName());
}

void Navigator::reset(const QString& name) {
  QWidget* widget = build(name);
  while (!stack_.empty()) end(stack_.size() - 1, std::nullopt);
  // The new root's result is never awaited: nothing can pop it.
  add(widget, name, false);
}

QStringList Navigator::routeNames() const {
  QStringList names;
  for (const Entry& entry : stack_) names << entry.name;
  return names;
}

QString Navigator::currentName() const { return stack_.empty() ? QString() : stack_.back().name; }

QWidget* Navigator::currentWidget() const {
  return stack_.empty() ? nullptr : stack_.back().widget.data();
}

QWidget* Navigator::currentPage() const {
  for (auto it = stack_.rbegin(); it != stack_.rend(); ++it) {
    if (!it->overlay) return it->widget;
  }
  return nullptr;
}

void Navigator::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  for (const Entry& entry : stack_) {
    if (entry.widget) entry.widget->setGeometry(rect());
  }
}

void Navigator::keyPressEvent(QKeyEvent* event) {
  // Reached only by what the focused widget and the screens around it left:
  // a button outside a dialog takes no Enter of its own unless it is made
  // the default. An overlay's keys pass here too (what its sheet did not
  // use): only a page on top answers, and not under a masked progress
  // overlay, which stands in front of every input (its layer, where there
  // is one, holds the keys back before they get here).
  QWidget* top = currentWidget();
  const bool veiled = Feedback::instance().isVeiled();
  if (isEnterKey(event) && !event->isAutoRepeat() && top && top == currentPage() && !veiled) {
    if (QAbstractButton* button = focusedButtonIn(top)) {
      button->click();
      return;
    }
  }
  QWidget::keyPressEvent(event);
}

QWidget* Navigator::topOverlay() const {
  return !stack_.empty() && stack_.back().overlay ? stack_.back().widget.data() : nullptr;
}

bool Navigator::focusNextPrevChild(bool next) {
  QWidget* overlay = topOverlay();
  if (!overlay || !overlay->isVisible() || !overlay->isEnabled()) {
    return QWidget::focusNextPrevChild(next);
  }
  // Qt would walk the whole window's chain, out of the overlay onto the page
  // beneath it. The same walk, keeping to the overlay's own stops, comes
  // round to its first one after its last.
  QWidget* from = window()->focusWidget();
  if (!from || !overlay->isAncestorOf(from)) from = overlay;
  QWidget* to = from;
  do {
    to = next ? to->nextInFocusChain() : to->previousInFocusChain();
  } while (to && to != from && !takesTab(overlay, to));
  const Qt::FocusReason reason = next ? Qt::TabFocusReason : Qt::BacktabFocusReason;
  if (to && takesTab(overlay, to)) {
    to->setFocus(reason);
  } else {
    // Nothing in it takes Tab (or its one stop was just hidden): the
    // overlay itself holds the keyboard.
    overlay->setFocus(reason);
  }
  return true;
}

void Navigator::keepFocusInTopOverlay(QWidget* now) {
  QWidget* overlay = topOverlay();
  if (!overlay || !now || !isAncestorOf(now) || overlay->isAncestorOf(now)) return;
  // The screen lock turns everything beneath it off and holds the keyboard
  // itself meanwhile.
  if (!overlay->isVisible() || !overlay->isEnabled()) return;
  moveFocusInto(overlay, true);
}

void Navigator::relayout() {
  // Everything from the topmost page up shows; the pages below it do not.
  size_t firstShown = 0;
  for (size_t i = stack_.size(); i-- > 0;) {
    if (!stack_[i].overlay) {
      firstShown = i;
      break;
    }
  }
  for (size_t i = 0; i < stack_.size(); ++i) {
    QWidget* widget = stack_[i].widget;
    if (!widget) continue;
    widget->setGeometry(rect());
    if (i >= firstShown) {
      widget->raise();
      widget->show();
    } else {
      widget->hide();
    }
  }
  if (stack_.empty()) return;
  QWidget* top = stack_.back().widget;
  QPointer<QWidget> back = std::exchange(returnFocus_, nullptr);
  const QString backName = std::exchange(returnFocusName_, QString());
  if (!back && top && !backName.isEmpty()) back = top->findChild<QWidget*>(backName);
  if (back && top && top->isAncestorOf(back) && back->isVisible() && back->isEnabled() &&
      (back->focusPolicy() & Qt::TabFocus)) {
    back->setFocus(Qt::OtherFocusReason);
  } else {
    moveFocusInto(top, stack_.back().overlay);
  }
  // A pinned card keeps the keyboard across route changes until it goes:
  // its Enter would otherwise act on the screen that came.
  if (PinnedNoticeLayer* card = PinnedNoticeLayer::over(this)) card->takeKeyboard();
}

Navigator* appGlobalKey() {
  logPrint(LogChannel::Main,
           "Global navigator state : " +
               (gAppNavigator
                    ? std::string("Navigator(") + gAppNavigator->currentName().toStdString() + ")"
                    : std::string("null")));
  return gAppNavigator.data();
}

void setAppGlobalKey(Navigator* navigator) { gAppNavigator = navigator; }

}  // namespace zw::frame
