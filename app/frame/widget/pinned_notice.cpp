#include "frame/widget/pinned_notice.h"

#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QTextDocumentFragment>
#include <QTextEdit>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "frame/defines/translations.h"
#include "frame/widget/text_drag_guard.h"

namespace zw::frame {
namespace {

constexpr int kMargin = 12;
constexpr int kMaxWidth = 480;
constexpr QChar kZeroWidthSpace(0x200B);

// A path or an address with a place to break after each of its
// separators: its lines end between its parts, where they ended wherever
// the width ran out once a part ran on past a digit (a file name split
// inside its extension, "…c713.pd" over "f").
QString breakableAtItsParts(const QString& detail) {
  QString out;
  out.reserve(detail.size() * 5 / 4);
  for (const QChar c : detail) {
    out += c;
    if (c == u'/' || c == u'\\' || c == u'_' || c == u'-' || c == u'.') out += kZeroWidthSpace;
  }
  return out;
}

// The detail as shown, whose copies carry the text as given: without the
// places to break, which would make a path nothing could open.
class DetailField : public QTextEdit {
 public:
  using QTextEdit::QTextEdit;

 protected:
  QMimeData* createMimeDataFromSelection() const override {
    auto* data = new QMimeData;
    data->setText(textCursor().selection().toPlainText().remove(kZeroWidthSpace));
    return data;
  }
};

}  // namespace

PinnedNotice& PinnedNotice::instance() {
  static PinnedNotice* notice = new PinnedNotice;
  return *notice;
}

int PinnedNotice::show(const QString& text, const QString& detail) {
  Message message;
  message.id = nextId_++;
  message.text = text;
  message.detail = detail;
  current_ = message;
  emit changed();
  return message.id;
}

void PinnedNotice::dismiss() {
  if (!current_) return;
  current_.reset();
  emit changed();
}

PinnedNoticeLayer::PinnedNoticeLayer(QWidget* parent) : QFrame(parent) {
  setObjectName(QStringLiteral("pinnedNotice"));
  setFocusPolicy(Qt::NoFocus);
  connect(&PinnedNotice::instance(), &PinnedNotice::changed, this, &PinnedNoticeLayer::follow);
  follow();
}

void PinnedNoticeLayer::build() {
  // Made with the first notice, not with the window: its text field is
  // among the costliest widgets to make, and most runs never pin a notice.
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(16, 14, 16, 12);
  column->setSpacing(8);
  text_ = new QLabel(this);
  text_->setObjectName(QStringLiteral("pinnedNoticeText"));
  text_->setTextFormat(Qt::PlainText);
  text_->setWordWrap(true);
  column->addWidget(text_);
  detail_ = new DetailField(this);
  detail_->setObjectName(QStringLiteral("pinnedNoticeDetail"));
  detail_->setReadOnly(true);
  detail_->setAcceptRichText(false);
  detail_->setFrameShape(QFrame::NoFrame);
  detail_->setLineWrapMode(QTextEdit::WidgetWidth);
  detail_->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  detail_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  detail_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  detail_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  detail_->setTabChangesFocus(true);
  detail_->document()->setDocumentMargin(0);
  detail_->viewport()->installEventFilter(this);
  guardTextDrag(detail_);
  column->addWidget(detail_);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  ok_ = new QPushButton(this);
  ok_->setObjectName(QStringLiteral("pinnedNoticeOk"));
  buttons->addWidget(ok_);
  column->addLayout(buttons);
  connect(ok_, &QPushButton::clicked, this, [] { PinnedNotice::instance().dismiss(); });
}

void PinnedNoticeLayer::placeIn(const QRect& area) {
  area_ = area;
  if (isHidden() || area.width() <= 2 * kMargin || area.height() <= 2 * kMargin) return;
  // The detail's resize, while the layout below runs, must not place the
  // card again from inside that layout pass: the pass would then go on
  // with the old size and squeeze the OK to nothing.
  const QScopedValueRollback<bool> placing(placing_, true);
  const int width = std::min(area.width() - 2 * kMargin, kMaxWidth);
  // The detail's height follows the width it wraps in.
  setGeometry(area.left() + (area.width() - width) / 2, area.top() + kMargin, width, 1);
  layout()->activate();
  fitDetail();
  setGeometry(x(), y(), width, std::min(heightForWidth(width), area.height() - 2 * kMargin));
  emit placed();
}

PinnedNoticeLayer* PinnedNoticeLayer::over(const QWidget* widget) {
  for (const QWidget* ancestor = widget ? widget->parentWidget() : nullptr; ancestor;
       ancestor = ancestor->parentWidget()) {
    if (auto* layer =
            ancestor->findChild<PinnedNoticeLayer*>(QString(), Qt::FindDirectChildrenOnly)) {
      return layer;
    }
  }
  return nullptr;
}

int PinnedNoticeLayer::reachInto(const QWidget* widget) const {
  if (isHidden() || !parentWidget()) return 0;
  return std::max(0, widget->mapFrom(parentWidget(), geometry().bottomLeft()).y() + 1);
}

void PinnedNoticeLayer::follow() {
  const auto& message = PinnedNotice::instance().current();
  if (!message) {
    const bool hadFocus = isAncestorOf(QApplication::focusWidget());
    hide();
    if (hadFocus) giveKeyboardBack();
    returnFocus_.clear();
    returnFocusName_.clear();
    returnFocusScopes_.clear();
    emit placed();
    return;
  }
  if (!text_) build();
  // Named when shown: the language may have changed since the last notice.
  ok_->setText(tr_("ok"));
  text_->setText(message->text);
  detail_->setPlainText(breakableAtItsParts(message->detail));
  detail_->setVisible(!message->detail.isEmpty());
  show();
  placeIn(area_);
  takeKeyboard();
}

void PinnedNoticeLayer::takeKeyboard() {
  if (isHidden() || !isEnabled() || !ok_) return;
  // The window's own record: the application has none while the window is
  // not the active one.
  QWidget* focused = window()->focusWidget();
  if (isAncestorOf(focused)) return;
  returnFocus_ = focused;
  returnFocusName_ = focused ? focused->objectName() : QString();
  returnFocusScopes_.clear();
  for (QWidget* scope = focused ? focused->parentWidget() : nullptr; scope;
       scope = scope->parentWidget()) {
    returnFocusScopes_.emplace_back(scope);
  }
  ok_->setFocus(Qt::OtherFocusReason);
}

void PinnedNoticeLayer::giveKeyboardBack() {
  const auto takes = [](const QWidget* w) { return w && w->isVisible() && w->isEnabled(); };
  QWidget* back = returnFocus_;
  if (!takes(back) && !returnFocusName_.isEmpty()) {
    const auto scope = std::find_if(returnFocusScopes_.begin(), returnFocusScopes_.end(),
                                    [](const QPointer<QWidget>& s) { return !s.isNull(); });
    back = nullptr;
    if (scope != returnFocusScopes_.end()) {
      const auto named = (*scope)->findChildren<QWidget*>(returnFocusName_);
      const auto found = std::find_if(named.begin(), named.end(), takes);
      if (found != named.end()) back = *found;
    }
  }
  if (takes(back)) {
    back->setFocus(Qt::OtherFocusReason);
  } else if (parentWidget()) {
    parentWidget()->setFocus(Qt::OtherFocusReason);
  }
}

bool PinnedNoticeLayer::focusNextPrevChild(bool next) {
  if (isHidden() || !ok_) return QFrame::focusNextPrevChild(next);
  // Its stops are the detail, while it shows, and the button.
  QWidget* now = QApplication::focusWidget();
  if (detail_->isHidden() || now == detail_) {
    ok_->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
  } else {
    detail_->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
  }
  return true;
}

void PinnedNoticeLayer::fitDetail() {
  if (detail_->isHidden()) return;
  detail_->document()->setTextWidth(detail_->viewport()->width());
  const int height = static_cast<int>(std::ceil(detail_->document()->size().height()));
  const QMargins frame = detail_->contentsMargins();
  detail_->setFixedHeight(height + frame.top() + frame.bottom());
}

bool PinnedNoticeLayer::eventFilter(QObject* watched, QEvent* event) {
  if (detail_ && !placing_ && watched == detail_->viewport() && event->type() == QEvent::Resize) {
    const int before = detail_->height();
    fitDetail();
    if (detail_->height() != before) placeIn(area_);
  }
  return QFrame::eventFilter(watched, event);
}

void PinnedNoticeLayer::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
      PinnedNotice::instance().dismiss();
      return;
    default:
      QFrame::keyPressEvent(event);
  }
}

PinnedNoticeClearance::PinnedNoticeClearance(QWidget* owner, std::function<void()> replace)
    : owner_(owner), replace_(std::move(replace)) {}

int PinnedNoticeClearance::top() {
  // Found at the first layout, when the owner has its place among the
  // routes; an owner made before it is parented finds nothing yet.
  if (!layer_) {
    layer_ = PinnedNoticeLayer::over(owner_);
    if (layer_) QObject::connect(layer_, &PinnedNoticeLayer::placed, owner_, replace_);
  }
  return layer_ ? std::min(layer_->reachInto(owner_), owner_->height() / 2) : 0;
}

}  // namespace zw::frame
