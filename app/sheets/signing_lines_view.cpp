#include "sheets/signing_lines_view.h"

#include <QAbstractListModel>
#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QTextLayout>
#include <algorithm>
#include <cmath>

namespace zw::sheets {
namespace {

// As the sheet's own rows: captions take 80 parts of the width (unless the
// sheet gives their width), values the rest, with 8 pixels between the two
// and below each row.
constexpr int kSpacing = 8;
constexpr int kCaptionParts = 80;
constexpr int kAllParts = 400;
// Rows shown before the list scrolls, enough to read a few orders whole.
constexpr int kShownLines = 12;

constexpr int kCaptionRole = Qt::UserRole;

// Holds the lines itself: a child of the view, it outlives the view's own
// members, and whatever asks it as the view goes still finds them.
class LinesModel : public QAbstractListModel {
 public:
  LinesModel(std::vector<SigningLine> lines, QObject* parent)
      : QAbstractListModel(parent), lines_(std::move(lines)) {}

  const std::vector<SigningLine>& lines() const { return lines_; }

  int rowCount(const QModelIndex& parent) const override {
    return parent.isValid() ? 0 : int(lines_.size());
  }

  QVariant data(const QModelIndex& index, int role) const override {
    if (!index.isValid() || index.row() >= int(lines_.size())) return {};
    const SigningLine& line = lines_[size_t(index.row())];
    if (role == Qt::DisplayRole) return line.value;
    if (role == kCaptionRole) return line.caption;
    // A screen reader reads the row as it is seen, its caption first.
    if (role == Qt::AccessibleTextRole) return line.caption + QStringLiteral(": ") + line.value;
    return {};
  }

 private:
  std::vector<SigningLine> lines_;
};

// Wrapped as FittedTextEdit wraps: at blanks where there are some, anywhere
// in a run too long for a word (an address, an amount of eighty digits), and
// anywhere at all in a run long enough to make wrapping at blanks slow.
QTextOption wrapping(const QString& text) {
  constexpr qsizetype kLongestWord = 1000;
  qsizetype run = 0;
  for (const QChar c : text) {
    run = c.isSpace() ? 0 : run + 1;
    if (run > kLongestWord) break;
  }
  QTextOption option;
  option.setWrapMode(run > kLongestWord ? QTextOption::WrapAnywhere
                                        : QTextOption::WrapAtWordBoundaryOrAnywhere);
  return option;
}

// Lays `text` out `width` wide; its height, and its lines drawn at `at`
// when a painter is given.
int layOut(const QString& text, const QFont& font, int width, QPainter* painter = nullptr,
           QPointF at = {}) {
  QTextLayout layout(text, font);
  layout.setTextOption(wrapping(text));
  layout.beginLayout();
  qreal height = 0;
  const qreal leading = QFontMetricsF(font).leading();
  for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
    line.setLineWidth(std::max(1, width));
    if (height > 0) height += leading;
    line.setPosition(QPointF(0, height));
    height += line.height();
  }
  layout.endLayout();
  if (painter) layout.draw(painter, at);
  return int(std::ceil(height));
}

class LineDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;

  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    const int width = rowWidth(option);
    const auto [caption, value] = columns(width, option);
    const int height = std::max(layOut(index.data(kCaptionRole).toString(), option.font, caption),
                                layOut(index.data(Qt::DisplayRole).toString(), option.font, value));
    return {width, height + kSpacing};
  }

  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override {
    painter->save();
    const bool selected = option.state & QStyle::State_Selected;
    if (selected) painter->fillRect(option.rect, option.palette.brush(QPalette::Highlight));
    const auto [caption, value] = columns(option.rect.width(), option);
    const QPointF top = option.rect.topLeft();
    painter->setPen(
        option.palette.color(selected ? QPalette::HighlightedText : QPalette::WindowText));
    layOut(index.data(kCaptionRole).toString(), option.font, caption, painter, top);
    painter->setPen(option.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
    layOut(index.data(Qt::DisplayRole).toString(), option.font, value, painter,
           top + QPointF(caption + kSpacing, 0));
    painter->restore();
  }

 private:
  static int rowWidth(const QStyleOptionViewItem& option) {
    const auto* view = qobject_cast<const QAbstractItemView*>(option.widget);
    return view ? view->viewport()->width() : option.rect.width();
  }
  static std::pair<int, int> columns(int width, const QStyleOptionViewItem& option) {
    const int room = std::max(2, width - kSpacing);
    const auto* view = qobject_cast<const SigningLinesView*>(option.widget);
    const int caption = view && view->captionWidth() > 0 ? std::min(view->captionWidth(), room / 2)
                                                         : room * kCaptionParts / kAllParts;
    return {caption, room - caption};
  }
};

}  // namespace

SigningLinesView::SigningLinesView(std::vector<SigningLine> lines, QWidget* parent)
    : QListView(parent), model_(new LinesModel(std::move(lines), this)) {
  setModel(model_);
  setItemDelegate(new LineDelegate(this));
  setFrameShape(QFrame::NoFrame);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
  // A row's height depends on the width: laid out again when that changes.
  setResizeMode(QListView::Adjust);
  setSelectionMode(QAbstractItemView::ExtendedSelection);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  // A Tab stop too: every order can be read from the keyboard alone, the
  // arrows and Page keys scrolling through them. Enter is left to the sheet.
  setFocusPolicy(Qt::StrongFocus);
  // The sheet's own surface shows through, as under its other rows.
  viewport()->setAutoFillBackground(false);
  setStyleSheet(QStringLiteral("QListView { background: transparent; }"));
  QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  setSizePolicy(policy);
}

const std::vector<SigningLine>& SigningLinesView::lines() const {
  return static_cast<const LinesModel*>(model_)->lines();
}

void SigningLinesView::setCaptionWidth(int width) {
  if (width == captionWidth_) return;
  captionWidth_ = width;
  scheduleDelayedItemsLayout();
  viewport()->update();
}

QSize SigningLinesView::sizeHint() const {
  const int line = fontMetrics().lineSpacing() + kSpacing;
  return {QListView::sizeHint().width(), kShownLines * line + frameWidth() * 2};
}

void SigningLinesView::keyPressEvent(QKeyEvent* event) {
  if (event->matches(QKeySequence::Copy)) {
    QModelIndexList rows = selectionModel()->selectedRows();
    std::sort(rows.begin(), rows.end(),
              [](const QModelIndex& a, const QModelIndex& b) { return a.row() < b.row(); });
    QStringList values;
    for (const QModelIndex& row : rows) values << lines()[size_t(row.row())].value;
    if (!values.isEmpty()) QApplication::clipboard()->setText(values.join(QLatin1Char('\n')));
    event->accept();
    return;
  }
  QListView::keyPressEvent(event);
}

}  // namespace zw::sheets
