#include "web/webview/alert_sheet.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "frame/defines/app_colors.h"
#include "frame/defines/translations.h"
#include "frame/widget/glyph.h"
#include "frame/widget/label_padding.h"
#include "frame/widget/selectable_text.h"

namespace zw::web {
namespace {

using frame::AppColors;

constexpr int kCornerRadius = 15;

}  // namespace

AlertSheet::AlertSheet(const AlertRequest& request, QWidget* parent) : QWidget(parent) {
  setMinimumWidth(320);
  setMaximumWidth(400);
  setFocusPolicy(Qt::StrongFocus);
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(16, 16, 16, 16);
  outer->setSpacing(0);

  auto* header = new QHBoxLayout;
  // The wallet's own glyphs in the look's text colour, as every other sheet
  // draws them: the platform's icons were a coloured bitmap from another
  // look.
  const QColor ink = palette().color(QPalette::WindowText);
  auto* icon = new QLabel(this);
  icon->setObjectName(QStringLiteral("alertIcon"));
  icon->setPixmap(frame::glyphPixmap(frame::Glyph::Info, 32, ink, devicePixelRatioF()));
  icon->setFixedSize(32, 32);
  header->addWidget(icon);
  title_ = new QLabel(this);
  title_->setTextFormat(Qt::PlainText);
  title_->setText(request.title);
  frame::padLabel(title_, QMargins(4, 0, 4, 0));
  QFont titleFont = title_->font();
  titleFont.setPixelSize(16);
  titleFont.setBold(true);
  title_->setFont(titleFont);
  header->addWidget(title_, 1);
  close_ = new QToolButton(this);
  close_->setFixedSize(32, 32);
  close_->setIconSize(QSize(24, 24));
  close_->setIcon(frame::glyphIcon(frame::Glyph::Close, ink));
  close_->setAutoRaise(true);
  close_->setAccessibleName(frame::tr_("close"));
  header->addWidget(close_);
  outer->addLayout(header);

  // Selectable, and broken inside a word wider than the sheet: a page's
  // message may hold a link or a code with no blank in it, which a label
  // left cut off at the sheet's edge.
  message_ = new frame::SelectableText(request.message, this);
  message_->setObjectName(QStringLiteral("alertMessage"));
  message_->setEvenLines(false);
  QFont messageFont = message_->font();
  messageFont.setPixelSize(14);
  message_->setFont(messageFont);
  // A long message scrolls: the sheet keeps its buttons in sight.
  message_->setMaxLines(11);
  auto* messageBox = new QVBoxLayout;
  messageBox->setContentsMargins(0, 0, 0, 0);
  messageBox->addWidget(message_);
  messageBox->addStretch(1);
  auto* messageArea = new QWidget(this);
  messageArea->setLayout(messageBox);
  messageArea->setMinimumHeight(120);
  outer->addSpacing(16);
  outer->addWidget(messageArea);
  outer->addSpacing(16);

  auto* buttons = new QHBoxLayout;
  buttons->setSpacing(8);
  // The look's own buttons, as in every other sheet: a grey one that turns
  // the page down with dark text, a filled one that goes ahead, each with
  // the keyboard's focus mark. White on the grey read as a disabled button.
  if (request.negativeLabel) {
    negative_ = new QPushButton(*request.negativeLabel, this);
    negative_->setProperty("negative", true);
    buttons->addWidget(negative_, 1);
    connect(negative_, &QPushButton::clicked, this, &AlertSheet::negativePressed);
  }
  positive_ = new QPushButton(request.positiveLabel, this);
  positive_->setDefault(true);
  buttons->addWidget(positive_, 1);
  outer->addLayout(buttons);

  connect(positive_, &QPushButton::clicked, this, &AlertSheet::positivePressed);
  connect(close_, &QToolButton::clicked, this, &AlertSheet::closePressed);
}

void AlertSheet::paintEvent(QPaintEvent*) {
  // A box with rounded top corners, white under the light theme.
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const QRectF box = rect();
  QPainterPath path;
  path.moveTo(box.bottomLeft());
  path.lineTo(box.left(), box.top() + kCornerRadius);
  path.quadTo(box.topLeft(), QPointF(box.left() + kCornerRadius, box.top()));
  path.lineTo(box.right() - kCornerRadius, box.top());
  path.quadTo(box.topRight(), QPointF(box.right(), box.top() + kCornerRadius));
  path.lineTo(box.bottomRight());
  path.closeSubpath();
  const QRgb fill = AppColors::switchThemeMode(*this, AppColors::whiteColor, AppColors::colorNero);
  painter.fillPath(path, QColor(fill));
}

}  // namespace zw::web
