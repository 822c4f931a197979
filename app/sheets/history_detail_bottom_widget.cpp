/*
 * Draws the controller's rows as widgets and keeps them in step with its signals and with the
 * theme. rowsChanged leads to showRows(), which either updates long texts in place or falls back
 * to buildRows(); shown_ holds the copy of the rows that the next comparison is made against.
 * Theme changes go through changeEvent(), which queues one applyColors() and one buildRows() for
 * the event loop. The sheet never closes itself: buttons and keys only emit closed().
 */
#include "sheets/history_detail_bottom_widget.h"

#include <QAbstractButton>
#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QScrollBar>

#include "frame/defines/app_colors.h"
#include "frame/defines/translations.h"
#include "frame/widget/label_padding.h"
#include "frame/widget/theme.h"
#include "sheets/label_description_box.h"
#include "sheets/label_description_with_button_box.h"
#include "sheets/label_long_description_box.h"
#include "sheets/sheet_glyph.h"

namespace zw::sheets {
namespace {

using frame::AppColors;

constexpr int kCornerRadius = 15;
constexpr int kSpacing = 16;

// The look in effect around the sheet: its own palette carries the card's
// colours, so the look is read from its parent or the application.
const frame::ThemeColors& colorsOf(const QWidget& widget) {
  // applyColors() writes the card colour into the widget's palette, so asking the widget itself
  // would judge the look by the sheet's own output.
  const QWidget* around = widget.parentWidget();
  return around != nullptr ? frame::Theme::colorsAt(*around)
                           : frame::Theme::colors(AppColors::brightnessOf(QApplication::palette()));
}

// The row, then what in it takes Tab (a button, a text to select), as made.
std::vector<QWidget*> rowStops(DetailRowBox* row) {
  // The row comes first even if it takes no Tab itself. The policy is tested as a bit:
  // Qt::StrongFocus contains Qt::TabFocus and passes, Qt::ClickFocus does not.
  std::vector<QWidget*> stops = {row};
  for (QWidget* child : row->findChildren<QWidget*>()) {
    if (child->focusPolicy() & Qt::TabFocus) stops.push_back(child);
  }
  return stops;
}

QColor cardColor(const QWidget& widget) { return QColor::fromRgba(colorsOf(widget).card); }

QColor toneColor(const QWidget& widget, HistoryDetailRow::Tone tone) {
  const frame::ThemeColors& colors = colorsOf(widget);
  switch (tone) {
    case HistoryDetailRow::Tone::Body:
      return QColor::fromRgba(colors.text);
    case HistoryDetailRow::Tone::Warning:
      return QColor::fromRgba(colors.error);
    case HistoryDetailRow::Tone::Success:
      return QColor::fromRgba(colors.accentText);
    // The shade follows the lightness of the window colour, from 0 to 255: a white window (255)
    // gets the dark shade 600, a black one (0) the pale shade 50.
    case HistoryDetailRow::Tone::NativeSuccess:
      return QColor::fromRgba(QColor::fromRgba(colors.window).lightness() >= 128
                                  ? AppColors::themeColor().shade(600)
                                  : AppColors::themeColor().shade(50));
  }
  return {};
}

}  // namespace

// The order matters towards the end: buildRows() needs the layout, the close icon and the close
// button, as it chains the Tab order between them. The controller is started last, when the
// signals are connected and shown_ is filled, so that rows it reports while starting reach
// showRows(). The controller must not be null, since it is used at once.
HistoryDetailBottomWidget::HistoryDetailBottomWidget(HistoryDetailController* controller,
                                                     QWidget* parent)
    : QWidget(parent), controller_(controller) {
  // As a child, the controller is deleted with the sheet, so nobody else may delete it while the
  // sheet lives.
  controller_->setParent(this);
  setMinimumWidth(320);
  setMaximumWidth(400);
  // Holds the keyboard when clicked, for Esc and Enter, but is no Tab stop
  // of its own: it would show no mark.
  setFocusPolicy(Qt::ClickFocus);

  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(kSpacing, kSpacing, kSpacing, kSpacing);
  column->setSpacing(0);

  auto* header = new QHBoxLayout;
  header->setSpacing(0);
  icon_ = new QLabel(this);
  icon_->setFixedSize(32, 32);
  header->addWidget(icon_);
  title_ = new QLabel(frame::tr_("history_detail_title"), this);
  title_->setTextFormat(Qt::PlainText);
  frame::padLabel(title_, QMargins(4, 0, 4, 0));
  header->addWidget(title_, 1);
  closeIcon_ = new QToolButton(this);
  closeIcon_->setFixedSize(32, 32);
  closeIcon_->setIconSize(QSize(24, 24));
  closeIcon_->setAutoRaise(true);
  closeIcon_->setToolTip(frame::tr_("close"));
  header->addWidget(closeIcon_);
  column->addLayout(header);
  column->addSpacing(kSpacing);

  body_ = new QScrollArea(this);
  body_->setFrameShape(QFrame::NoFrame);
  body_->setWidgetResizable(true);
  body_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // Tab scrolls the row it reaches into sight; the list is no stop itself.
  body_->setFocusPolicy(Qt::NoFocus);
  rowsHost_ = new QWidget(body_);
  rowsLayout_ = new QVBoxLayout(rowsHost_);
  rowsLayout_->setContentsMargins(0, 0, 0, 0);
  rowsLayout_->setSpacing(0);
  body_->setWidget(rowsHost_);
  body_->viewport()->setAutoFillBackground(false);
  rowsHost_->setAutoFillBackground(false);
  column->addWidget(body_, 1);
  column->addSpacing(kSpacing);

  closeButton_ = new QPushButton(frame::tr_("close"), this);
  closeButton_->setFixedHeight(36);
  column->addWidget(closeButton_);

  connect(closeIcon_, &QToolButton::clicked, this, [this] { emit closed(std::nullopt); });
  connect(closeButton_, &QPushButton::clicked, this,
          [this] { emit closed(QString::fromLatin1(kOnClose)); });
  connect(controller_, &HistoryDetailController::rowsChanged, this,
          &HistoryDetailBottomWidget::showRows);
  connect(controller_, &HistoryDetailController::copiedToClipboard, this,
          [this] { emit toastRequested(frame::tr_("copied_to_clipboard")); });

  applyColors();
  buildRows();
  controller_->start();
}

void HistoryDetailBottomWidget::showRows() {
  const std::vector<HistoryDetailRow>& rows = controller_->rows();
  // The widgets can stay only if count, kind, action, tone and label all match, and for rows other
  // than long ones also value and data. What may differ is the rich text of a long row, for
  // example a decoded call that can be named once its token coin is known. The size check comes
  // first, which keeps shown_[i] within range.
  bool sameShape = rows.size() == shown_.size();
  for (size_t i = 0; sameShape && i < rows.size(); ++i) {
    sameShape = rows[i].kind == shown_[i].kind && rows[i].action == shown_[i].action &&
                rows[i].tone == shown_[i].tone && rows[i].label == shown_[i].label &&
                (rows[i].kind == HistoryDetailRow::Kind::LongDescription ||
                 (rows[i].value == shown_[i].value && rows[i].data == shown_[i].data));
  }
  if (!sameShape) {
    buildRows();
    return;
  }
  for (size_t i = 0; i < rows.size(); ++i) {
    // Unchanged texts are left alone, as setting them again could disturb a selection.
    if (rows[i].rich == shown_[i].rich) continue;
    if (auto* longRow = dynamic_cast<LabelLongDescriptionBox*>(rows_[i])) {
      longRow->setText(rows[i].rich);
    }
  }
  shown_ = rows;
}

// Replaces all row widgets with new ones for the controller's current rows and keeps the scroll
// position. The old widgets are deleted at once, not later, so this must not run while one of them
// is still handling an event.
void HistoryDetailBottomWidget::buildRows() {
  const int scrolled = body_->verticalScrollBar()->value();
  // Deleting a widget also removes its item from the layout. The loop over takeAt() then clears
  // what remains, such as the stretch, which would otherwise pile up with every rebuild.
  for (DetailRowBox* row : rows_) delete row;
  rows_.clear();
  while (QLayoutItem* item = rowsLayout_->takeAt(0)) delete item;

  const QColor labelColor = QColor::fromRgba(colorsOf(*this).secondaryText);
  const QColor bodyColor = toneColor(*this, HistoryDetailRow::Tone::Body);
  const std::vector<HistoryDetailRow>& rows = controller_->rows();
  for (size_t i = 0; i < rows.size(); ++i) {
    const HistoryDetailRow& row = rows[i];
    DetailRowBox* box = nullptr;
    RowText* value = nullptr;
    switch (row.kind) {
      case HistoryDetailRow::Kind::Description: {
        auto* plain = new LabelDescriptionBox(row.label, row.value, rowsHost_);
        value = plain->valueText();
        box = plain;
        break;
      }
      case HistoryDetailRow::Kind::DescriptionWithButton: {
        const SheetGlyph glyph =
            row.action == HistoryDetailRow::Action::Copy ? SheetGlyph::Copy : SheetGlyph::OpenInNew;
        // The callback keeps the position, not the row. That stays right because showRows()
        // rebuilds the widgets whenever the count, an action or a button row's data changes, so
        // the index keeps matching controller_->rows().
        const int index = static_cast<int>(i);
        auto* withButton = new LabelDescriptionWithButtonBox(
            row.label, row.value, sheetGlyph(glyph, bodyColor, 16), row.data,
            [this, index](const QString&) { controller_->activate(index, this); },
            rowsHost_);
        withButton->button()->setToolTip(row.action == HistoryDetailRow::Action::Copy
                                             ? frame::tr_("copy")
                                             : frame::tr_("open_in_explorer"));
        value = withButton->valueText();
        box = withButton;
        break;
      }
      // This kind leaves value null, so the tone is not applied to it below; its text gets the
      // body colour here.
      case HistoryDetailRow::Kind::LongDescription:
        box = new LabelLongDescriptionBox(row.label, row.rich, bodyColor, rowsHost_);
        break;
    }
    box->labelText()->setColor(labelColor);
    if (value != nullptr) {
      value->setColor(toneColor(*this, row.tone));
      value->setBold(row.tone != HistoryDetailRow::Tone::Body);
    }
    rowsLayout_->addWidget(box);
    rows_.push_back(box);
  }
  rowsLayout_->addStretch(1);
  // Made after "Close", the rows would come after it: Tab goes down them as
  // they read, each row before what it holds, then to "Close".
  QWidget* before = closeIcon_;
  for (DetailRowBox* row : rows_) {
    for (QWidget* stop : rowStops(row)) {
      QWidget::setTabOrder(before, stop);
      before = stop;
    }
  }
  // Without rows, this links the close icon straight to the close button.
  QWidget::setTabOrder(before, closeButton_);
  // showRows() compares against this copy, so it must be taken from the same rows the widgets were
  // built from.
  shown_ = rows;
  body_->verticalScrollBar()->setValue(scrolled);
}

// setPalette() sends a PaletteChange to this widget before it returns, which lands in
// changeEvent(). The flag marks such changes as the sheet's own; without it, recolouring would
// queue another recolouring and a rebuild of the rows.
void HistoryDetailBottomWidget::applyColors() {
  if (applyingColors_) return;
  applyingColors_ = true;
  QPalette pal = palette();
  pal.setColor(QPalette::Window, cardColor(*this));
  const QColor text = QColor::fromRgba(colorsOf(*this).text);
  pal.setColor(QPalette::WindowText, text);
  pal.setColor(QPalette::Text, text);
  pal.setColor(QPalette::Base, cardColor(*this));
  setPalette(pal);
  icon_->setPixmap(sheetGlyph(SheetGlyph::History, text, 32).pixmap(32, 32));
  closeIcon_->setIcon(sheetGlyph(SheetGlyph::Close, text, 24));
  closeIcon_->setStyleSheet(glyphButtonStyle(QColor::fromRgba(colorsOf(*this).focus)));
  QFont titleFont = title_->font();
  titleFont.setPixelSize(16);
  titleFont.setBold(true);
  title_->setFont(titleFont);
  applyingColors_ = false;
}

void HistoryDetailBottomWidget::fitBody() {
  // Half of the height the sheet can use: its window's, or its screen's.
  const QWidget* top = window();
  // A window 600 high gives a body of 300, and one 240 high gives 160, the lower limit. A sheet
  // that is its own window measures the screen, and with no screen the height stays 0, which also
  // gives 160. Only showEvent() calls this, so resizing the window while the sheet is open leaves
  // the body as it is.
  int height = 0;
  if (top != this) {
    height = top->height();
  } else if (const QScreen* s = screen()) {
    height = s->availableGeometry().height();
  }
  body_->setFixedHeight(std::max(160, height / 2));
}

// Only the top corners are round: each curve runs between points 15 pixels from the corner, with
// the corner itself as control point. The bottom edge stays square.
void HistoryDetailBottomWidget::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const QRectF r = rect();
  QPainterPath card;
  card.moveTo(r.bottomLeft());
  card.lineTo(r.left(), r.top() + kCornerRadius);
  card.quadTo(r.topLeft(), QPointF(r.left() + kCornerRadius, r.top()));
  card.lineTo(r.right() - kCornerRadius, r.top());
  card.quadTo(r.topRight(), QPointF(r.right(), r.top() + kCornerRadius));
  card.lineTo(r.bottomRight());
  card.closeSubpath();
  painter.fillPath(card, cardColor(*this));
}

void HistoryDetailBottomWidget::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    emit closed(std::nullopt);
    return;
  }
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    // A row's copy or explorer button takes Space only of its own: Enter
    // on it is meant for it, not for closing the sheet.
    if (auto* button = qobject_cast<QAbstractButton*>(focusWidget());
        button && isAncestorOf(button)) {
      // This also covers the sheet's own two buttons, so Enter on the close icon closes without a
      // result, just as a click does.
      button->click();
      return;
    }
    emit closed(QString::fromLatin1(kOnClose));
    return;
  }
  QWidget::keyPressEvent(event);
}

// The height is measured here rather than in the constructor, because the sheet may get its
// parent, and with it its window, only later.
void HistoryDetailBottomWidget::showEvent(QShowEvent* event) {
  fitBody();
  QWidget::showEvent(event);
}

void HistoryDetailBottomWidget::changeEvent(QEvent* event) {
  // ParentChange counts as a theme change because colorsOf() reads the look from the parent.
  const bool themeChanged = event->type() == QEvent::PaletteChange ||
                            event->type() == QEvent::ApplicationPaletteChange ||
                            event->type() == QEvent::ParentChange;
  if (themeChanged && !applyingColors_ && !recolorPending_) {
    // Later, from the event loop: a change of the application's palette or
    // style sheet reaches every widget from one list, and rebuilding the
    // rows now would delete widgets still on it.
    recolorPending_ = true;
    // recolorPending_ folds a burst of change events into one queued call. With the sheet as
    // context object, Qt drops the call if the sheet is destroyed first.
    QMetaObject::invokeMethod(
        this,
        [this] {
          // Cleared before the work starts, so that a later theme change can queue again; changes
          // made by applyColors() are held back by applyingColors_.
          recolorPending_ = false;
          applyColors();
          buildRows();
        },
        Qt::QueuedConnection);
  }
  QWidget::changeEvent(event);
}

}  // namespace zw::sheets
