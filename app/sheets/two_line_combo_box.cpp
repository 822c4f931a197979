/*
 * Draws a combo box's options on two wrapped lines and keeps the opened list inside the box's
 * window. The delegate measures each row from the box's width in sizeHint and draws it in paint,
 * so the two must agree on fonts, wrap flags and padding. The box lets Qt open the list first and
 * then corrects its geometry.
 */
#include "sheets/two_line_combo_box.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QTextLayout>

namespace zw::sheets {
namespace {

constexpr int kPadding = 8;
constexpr int kLineGap = 2;

// Each option on two wrapped lines, as wide as the box.
class TwoLineItemDelegate : public QStyledItemDelegate {
 public:
  explicit TwoLineItemDelegate(QComboBox* box) : QStyledItemDelegate(box), box_(box) {}

  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override {
    QStyleOptionViewItem item = option;
    initStyleOption(&item, index);
    const QWidget* widget = option.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();
    // With the text emptied, the style draws the row's background and selection but no words,
    // which would otherwise show under the two lines drawn below.
    item.text.clear();
    style->drawControl(QStyle::CE_ItemViewItem, &item, painter, widget);
    const bool selected = option.state & QStyle::State_Selected;
    const QColor color = option.palette.color(selected ? QPalette::HighlightedText : QPalette::Text);
    const QRect area = option.rect.adjusted(kPadding, kPadding / 2, -kPadding, -kPadding / 2);
    painter->save();
    painter->setPen(color);
    QFont bold = option.font;
    bold.setBold(true);
    const int flags = Qt::AlignLeft | Qt::AlignTop | Qt::TextWrapAnywhere;
    const QString first = index.data(Qt::DisplayRole).toString();
    const QString second = index.data(TwoLineComboBox::kDetailRole).toString();
    painter->setFont(bold);
    // Measured while the bold font is set, as the first line may wrap and its real height decides
    // where the second starts.
    const QRect firstRect = painter->boundingRect(area, flags, first);
    painter->drawText(area, flags, first);
    painter->setFont(option.font);
    painter->drawText(area.adjusted(0, firstRect.height() + kLineGap, 0, 0), flags, second);
    painter->restore();
  }

  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    const int width = box_->width();
    // At least 1, so a box narrower than its padding still gives a usable width; a 200 wide box
    // leaves 184 for the text.
    const int textWidth = std::max(1, width - 2 * kPadding);
    QFont bold = option.font;
    bold.setBold(true);
    const int flags = Qt::AlignLeft | Qt::AlignTop | Qt::TextWrapAnywhere;
    const QRect bounds(0, 0, textWidth, 10000);
    const int first =
        QFontMetrics(bold).boundingRect(bounds, flags, index.data(Qt::DisplayRole).toString()).height();
    const int second = QFontMetrics(option.font)
                           .boundingRect(bounds, flags, index.data(TwoLineComboBox::kDetailRole).toString())
                           .height();
    return {width, first + kLineGap + second + kPadding};
  }

 private:
  QComboBox* box_;
};

}  // namespace

TwoLineComboBox::TwoLineComboBox(QWidget* parent) : QComboBox(parent) {
  setItemDelegate(new TwoLineItemDelegate(this));
  setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  setMinimumContentsLength(12);
}

void TwoLineComboBox::showPopup() {
  QComboBox::showPopup();
  QWidget* popup = view()->window();
  QWidget* top = window();
  // A list without a window of its own must not be placed, or the main window itself would be
  // resized.
  if (popup == top) return;
  // In global coordinates, like the geometry of the popup, a top-level window.
  const QRect bounds(top->mapToGlobal(QPoint(0, 0)), top->size());
  QRect placed = popup->geometry();
  // As wide as the box: long lines wrap instead of widening the list.
  placed.setWidth(std::min(width(), bounds.width()));
  placed.setHeight(std::min(placed.height(), bounds.height()));
  // The size is already limited, so moving one edge in cannot push the opposite one out. With
  // bounds from 100 to 499, a 200 wide list at 350 ends at 549 and moves to 300.
  if (placed.right() > bounds.right()) placed.moveRight(bounds.right());
  if (placed.left() < bounds.left()) placed.moveLeft(bounds.left());
  if (placed.bottom() > bounds.bottom()) placed.moveBottom(bounds.bottom());
  if (placed.top() < bounds.top()) placed.moveTop(bounds.top());
  if (placed != popup->geometry()) popup->setGeometry(placed);
}

}  // namespace zw::sheets
