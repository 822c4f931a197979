/*
 * Builds the widgets the join pages share, so that both keep the same sizes and fonts. The makers
 * parent each widget to the page they are given, and the caller places it in a layout;
 * addContent() then moves the finished content into a holder of limited width.
 */
#include "screens/join/join_style.h"

#include <QHBoxLayout>

#include "frame/defines/app_colors.h"
#include "frame/defines/translations.h"
#include "frame/widget/app_window.h"
#include "frame/widget/glyph.h"
#include "frame/widget/navigator.h"

namespace zw::screens::join_style {

using frame::AppColors;

// `close` must not be null: the button is written through it for the page to keep.
QWidget* header(QWidget* page, QToolButton** close) {
  auto* bar = new QWidget(page);
  bar->setFixedHeight(64);
  auto* row = new QHBoxLayout(bar);
  row->setContentsMargins(8, 0, 8, 0);
  auto* button = new QToolButton(bar);
  button->setObjectName(QStringLiteral("joinClose"));
  button->setIcon(
      frame::glyphIcon(frame::Glyph::Close, page->palette().color(QPalette::WindowText), 24));
  button->setIconSize(QSize(24, 24));
  button->setFixedSize(32, 32);
  button->setAutoRaise(true);
  button->setToolTip(frame::tr_("close"));
  // The navigator is looked up at the click, since pages call this from their constructors, before
  // a navigator need hold them. Without one the click does nothing.
  QObject::connect(button, &QToolButton::clicked, page, [page] {
    if (auto* navigator = frame::Navigator::of(page)) navigator->finish(page);
  });
  row->addWidget(button);
  row->addStretch(1);
  *close = button;
  return bar;
}

QLabel* title(const QString& text, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setStyleSheet(QStringLiteral("font-size: 22px; font-weight: 700;"));
  return label;
}

QLabel* body(const QString& text, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setWordWrap(true);
  // The look's secondary text colour (the style sheet's), which reads on
  // either background.
  label->setObjectName(QStringLiteral("secondaryText"));
  return label;
}

QLabel* stepBadge(const QString& number, QWidget* parent) {
  auto* badge = new QLabel(number, parent);
  badge->setFixedSize(24, 24);
  badge->setAlignment(Qt::AlignCenter);
  // A radius of 12, half the fixed side of 24, makes the square a circle.
  badge->setStyleSheet(
      QStringLiteral("background: %1; color: white; font-size: 16px; font-weight: 700; "
                     "border-radius: 12px;")
          .arg(QColor::fromRgba(AppColors::primaryColor).name()));
  return badge;
}

QPushButton* bottomButton(const QString& text, QWidget* parent) {
  auto* button = new QPushButton(text, parent);
  button->setFixedHeight(48);
  button->setDefault(true);
  // Colours, the disabled state and the focus ring are the look's.
  button->setStyleSheet(QStringLiteral("QPushButton { font-size: 14px; border-radius: 4px; }"));
  return button;
}

void addContent(QBoxLayout* column, QLayout* content) {
  auto* holder = new QWidget;
  holder->setMaximumWidth(frame::AppWindow::kPageMaxWidth);
  // Setting the layout also makes the widgets in it children of the holder, though they were
  // created on the page.
  holder->setLayout(content);
  auto* row = new QHBoxLayout;
  row->setContentsMargins(0, 0, 0, 0);
  // The holder takes the width up to its maximum and the spacer the rest: with a maximum of 600, a
  // row of 1000 leaves 400 empty at the right.
  row->addWidget(holder, 1);
  row->addStretch(0);
  column->addLayout(row, 1);
}

}  // namespace zw::screens::join_style
