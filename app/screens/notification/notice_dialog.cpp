#include "screens/notification/notice_dialog.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <algorithm>

#include "frame/widget/default_button.h"
#include "frame/widget/pinned_notice.h"

namespace zw::screens {

NoticeDialog::NoticeDialog(QWidget* content, int inset)
    : content_(content), inset_(inset), clearance_(this, [this] { place(); }) {
  setObjectName(QStringLiteral("noticeDialog"));
  setFocusPolicy(Qt::StrongFocus);
  content_->setParent(this);
}

QCoro::Task<frame::RouteResult> NoticeDialog::open(QWidget* content, int inset,
                                                   frame::Navigator* navigator) {
  if (!navigator) navigator = frame::appGlobalKey();
  auto* dialog = new NoticeDialog(content, inset);
  auto done = navigator->pushOverlay(dialog, QStringLiteral("dialog"));
  // The keyboard starts on the button Enter presses, so that its ring shows
  // what Enter does; held by the dialog itself, it marked nothing.
  QWidget* start = dialog;
  for (QPushButton* button : content->findChildren<QPushButton*>()) {
    if (button->isDefault() && button->isEnabled() && button->isVisibleTo(content)) {
      start = button;
      break;
    }
  }
  start->setFocus(Qt::OtherFocusReason);
  // A pinned card drawn over the notices (a new wallet's backup) keeps the
  // keyboard until it goes, then hands it to the notices: the Enter meant
  // for the card in sight closed the notices hidden beneath it.
  if (frame::PinnedNoticeLayer* card = frame::PinnedNoticeLayer::over(dialog)) {
    card->takeKeyboard();
  }
  return done;
}

bool NoticeDialog::close(const QWidget* inside) {
  for (const QWidget* widget = inside; widget; widget = widget->parentWidget()) {
    if (auto* dialog = qobject_cast<const NoticeDialog*>(widget)) {
      auto* navigator = frame::Navigator::of(dialog);
      return navigator && navigator->finish(dialog);
    }
  }
  return false;
}

void NoticeDialog::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), QColor(0, 0, 0, 138));
}

void NoticeDialog::resizeEvent(QResizeEvent*) { place(); }

void NoticeDialog::place() {
  QRect room = rect().adjusted(inset_, inset_, -inset_, -inset_);
  room.setTop(std::max(room.top(), clearance_.top() + inset_));
  QSize size = content_->sizeHint();
  if (content_->maximumWidth() < QWIDGETSIZE_MAX) size.setWidth(content_->maximumWidth());
  if (content_->maximumHeight() < QWIDGETSIZE_MAX) size.setHeight(content_->maximumHeight());
  size = size.boundedTo(room.size()).expandedTo(QSize(0, 0));
  content_->setGeometry(
      QRect(QPoint(0, 0), size).translated(room.center() - QRect(QPoint(0, 0), size).center()));
}

void NoticeDialog::mousePressEvent(QMouseEvent* event) {
  if (!content_->geometry().contains(event->position().toPoint())) close(this);
}

void NoticeDialog::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_Escape:
      close(this);
      return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      if (frame::pressFocusedOrDefaultButton(content_)) return;
      break;
    default:
      break;
  }
  QWidget::keyPressEvent(event);
}

}  // namespace zw::screens
