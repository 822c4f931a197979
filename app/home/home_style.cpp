#include "home/home_style.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QToolButton>
#include <QUrl>
#include <algorithm>
#include <cmath>

#include "frame/defines/app_colors.h"
#include "frame/widget/detach.h"
#include "frame/widget/glyph.h"
#include "frame/widget/image_cache.h"
#include "frame/widget/navigator.h"
#include "frame/widget/theme.h"

namespace zw::home {
namespace {

// The largest a coin's icon is drawn: a selected card's, the empty home's.
constexpr int kLargestIconSide = 64;

QCoro::Task<void> loadIcon(QPointer<CoinIcon> icon, QString url, std::function<void(QImage)> done) {
  try {
    QImage image = co_await frame::ImageCache::instance().load(QUrl(url));
    if (icon) done(std::move(image));
  } catch (const std::exception&) {
    // The grey disc stays.
  }
}

// The home's one text style: a pixel size, bold or not.
template <typename Label>
Label* styled(Label* label, int pixelSize, bool bold) {
  QFont font = label->font();
  font.setPixelSize(pixelSize);
  font.setBold(bold);
  label->setFont(font);
  return label;
}

}  // namespace

QColor themeShade(const QWidget& widget, int light, int dark) {
  const auto& swatch = frame::AppColors::themeColorDark();
  return QColor::fromRgba(
      frame::AppColors::switchThemeMode(widget, swatch.shade(light), swatch.shade(dark)));
}

void paintFocusRing(QPainter& painter, const QWidget& widget, qreal radius) {
  if (!widget.hasFocus()) return;
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(QColor::fromRgba(frame::Theme::colorsAt(widget).focus), 2));
  painter.setBrush(Qt::NoBrush);
  painter.drawRoundedRect(QRectF(widget.rect()).adjusted(1, 1, -1, -1), radius, radius);
  painter.restore();
}

QLabel* plainLabel(const QString& text, int pixelSize, bool bold, QWidget* parent) {
  auto* label = new QLabel(parent);
  label->setTextFormat(Qt::PlainText);
  label->setText(text);
  return styled(label, pixelSize, bold);
}

frame::ElidedLabel* elidedLabel(const QString& text, int pixelSize, bool bold, QWidget* parent) {
  auto* label = styled(new frame::ElidedLabel(parent), pixelSize, bold);
  label->setFullText(text);
  return label;
}

PageHeader pageHeader(QWidget* page, int leftMargin) {
  auto* bar = new ThemedBox(200, 900, page);
  bar->setFixedHeight(64);
  auto* row = new QHBoxLayout(bar);
  row->setContentsMargins(leftMargin, 0, 8, 0);
  auto* back = new QToolButton(bar);
  back->setObjectName("backButton");
  back->setAutoRaise(true);
  back->setFixedSize(48, 48);
  back->setIconSize(QSize(24, 24));
  back->setIcon(
      frame::glyphIcon(frame::Glyph::ArrowBack, page->palette().color(QPalette::WindowText)));
  QObject::connect(back, &QToolButton::clicked, page, [page] {
    if (auto* navigator = frame::Navigator::of(page)) navigator->finish(page);
  });
  row->addWidget(back);
  return {bar, row};
}

ThemedBox::ThemedBox(int lightShade, int darkShade, QWidget* parent)
    : QWidget(parent), light_(lightShade), dark_(darkShade) {}

void ThemedBox::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), themeShade(*this, light_, dark_));
}

TapArea::TapArea(QWidget* parent) : QFrame(parent) {
  // A click gives it the keyboard, as a settings tile or a detail row takes
  // it: the keyboard goes on from where the person acted, and does not fall
  // to whatever comes next when the rows it stood in close.
  setFocusPolicy(Qt::StrongFocus);
  setProperty("inkWell", true);
  setCursor(Qt::PointingHandCursor);
}

void TapArea::mouseReleaseEvent(QMouseEvent* event) {
  if (tappable_ && event->button() == Qt::LeftButton &&
      rect().contains(event->position().toPoint())) {
    emit tapped();
    return;
  }
  QFrame::mouseReleaseEvent(event);
}

void TapArea::keyPressEvent(QKeyEvent* event) {
  if (tappable_ && (event->key() == Qt::Key_Space || event->key() == Qt::Key_Return ||
                    event->key() == Qt::Key_Enter)) {
    emit tapped();
    return;
  }
  QFrame::keyPressEvent(event);
}

void TapArea::setChosen(bool chosen) {
  if (chosen == chosen_) return;
  chosen_ = chosen;
  update();
}

void TapArea::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const QColor fill = themeShade(*this, 50, 800);
  const QColor border = themeShade(*this, 200, 600);
  painter.setPen(QPen(border, 1));
  painter.setBrush(fill);
  const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
  painter.drawRoundedRect(box, 5, 5);
  if (chosen_) {
    QColor tint = QColor::fromRgba(frame::Theme::colorsAt(*this).accentText);
    tint.setAlpha(51);
    painter.setPen(Qt::NoPen);
    painter.setBrush(tint);
    painter.drawRoundedRect(box, 5, 5);
  }
  // Over the border: a line of the light look's primary once marked the
  // focus, and vanished into the dark look's card.
  paintFocusRing(painter, *this, 5);
}

CoinIcon::CoinIcon(int side, QWidget* parent) : QWidget(parent) { setFixedSize(side, side); }

void CoinIcon::setCoin(const data::CoinServiceInfo& coin) {
  const QString symbol = QString::fromStdString(coin.dappSymbol.value_or(""));
  const QString letter = symbol.left(1).toUpper();
  const QString url = QString::fromStdString(coin.symbolImg.value_or(""));
  // A card handed another coin repaints even when both share an image
  // address (or have none): the letter alone may have changed.
  if (letter != letter_) {
    letter_ = letter;
    update();
  }
  if (url == url_) return;
  url_ = url;
  image_ = QImage();
  update();
  if (url.isEmpty() || !frame::ImageCache::isAllowed(QUrl(url))) return;
  QPointer<CoinIcon> self(this);
  auto done = [self, url](QImage image) {
    if (!self || self->url_ != url) return;
    // Kept at the size it is drawn, never at the picture's own (up to
    // 2048 x 2048, 16 MB, for a disc of 32 points, for every coin of the
    // editor's list).
    const int side = kLargestIconSide * std::max(1, int(std::ceil(self->devicePixelRatioF())));
    self->image_ = image.width() > side || image.height() > side
                       ? image.scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation)
                       : std::move(image);
    self->update();
  };
  frame::detach(loadIcon(self, url, std::move(done)), "home_style: loadIcon");
}

void CoinIcon::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  QPainterPath circle;
  circle.addEllipse(QRectF(rect()));
  painter.setClipPath(circle);
  if (!image_.isNull()) {
    painter.drawImage(rect(), image_);
    return;
  }
  painter.fillRect(rect(), QColor::fromRgba(frame::AppColors::colorBotticelli));
  painter.setPen(Qt::white);
  QFont font = painter.font();
  font.setPixelSize(std::max(10, height() / 2));
  font.setBold(true);
  painter.setFont(font);
  painter.drawText(rect(), Qt::AlignCenter, letter_);
}

}  // namespace zw::home
