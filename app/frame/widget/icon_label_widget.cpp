/*
 * Builds a tappable widget from an icon and a label, and the child widgets that draw the icon.
 * What shows follows from the stored options: rebuild() discards the old children and makes new
 * ones, asking the content object's makeWidget() for the picture. Files are read on the spot,
 * while a network image arrives later through a detached coroutine. Mouse and key input both end
 * in tap(), which passes the widget's value to the callback; selection changes only through
 * setGroupValue().
 */
#include "frame/widget/icon_label_widget.h"

#include <QBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QPointer>
#include <QSvgRenderer>

#include "frame/widget/detach.h"
#include "network/config/asset_bundle.h"
#include "frame/widget/image_cache.h"
#include "frame/widget/theme.h"

namespace zw::frame {
namespace {

QString assetPath(const QString& name) {
  return QString::fromStdString((config::assetRoot() / name.toStdString()).string());
}

// SourceIn keeps the image's alpha and replaces its colour, so transparent pixels stay transparent
// and a picture without transparency becomes a solid block. The conversion provides the alpha
// channel this needs. A null image comes back as it was.
QImage tinted(QImage image, const std::optional<QColor>& color) {
  if (!color || image.isNull()) return image;
  image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  QPainter p(&image);
  p.setCompositionMode(QPainter::CompositionMode_SourceIn);
  p.fillRect(image.rect(), *color);
  return image;
}

// Draws an image inside its box, scaled to fit (contain), centred.
class ImageBox : public QWidget {
 public:
  ImageBox(QSizeF size, QWidget* parent) : QWidget(parent) {
    setFixedSize(size.toSize());
    setAttribute(Qt::WA_TransparentForMouseEvents);
  }
  void setImage(QImage image) {
    image_ = std::move(image);
    update();
  }
  void setFill(QColor color) {
    fill_ = color;
    update();
  }
  const QImage& image() const { return image_; }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    if (fill_.isValid()) p.fillRect(rect(), fill_);
    if (image_.isNull()) return;
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    // A 200 × 100 image in a 24 × 24 box is fitted to 24 × 12 and drawn from (0, 6).
    const QSizeF fitted = QSizeF(image_.size()).scaled(size(), Qt::KeepAspectRatio);
    const QRectF target(QPointF((width() - fitted.width()) / 2, (height() - fitted.height()) / 2),
                        fitted);
    p.drawImage(target, image_);
  }

 private:
  QImage image_;
  QColor fill_;
};

// The parameters are taken by value because the coroutine outlives the call that starts it.
// rebuild() may delete the box while the load is suspended; the QPointer is then null and the
// image is dropped.
QCoro::Task<void> loadInto(QPointer<ImageBox> box, QUrl url, std::optional<QColor> color) {
  try {
    QImage image = co_await ImageCache::instance().load(url);
    if (box) box->setImage(tinted(std::move(image), color));
  } catch (const std::exception&) {
    // An icon that cannot be had leaves its box empty.
  }
}

}  // namespace

// The parent must not be null: it supplies the pixel ratio and the default colour. Both are fixed
// in the pixmap, so a later palette change shows only after the next rebuild.
QWidget* IconContent::makeWidget(QWidget* parent) const {
  auto* label = new QLabel(parent);
  label->setAttribute(Qt::WA_TransparentForMouseEvents);
  const int side = static_cast<int>(size().width());
  label->setFixedSize(size().toSize());
  label->setPixmap(glyphPixmap(icon_, side,
                               color_.value_or(parent->palette().color(QPalette::WindowText)),
                               parent->devicePixelRatioF()));
  return label;
}

QWidget* ImageContent::makeWidget(QWidget* parent) const {
  auto* box = new ImageBox(size(), parent);
  switch (type()) {
    case ImageContentType::ASSET_RASTER:
      box->setImage(tinted(QImage(assetPath(path_)), color_));
      break;
    case ImageContentType::LOCAL_RASTER:
      box->setImage(tinted(QImage(path_), color_));
      break;
    case ImageContentType::NETWORK_RASTER:
      frame::detach(loadInto(box, QUrl(path_), color_), "icon_label_widget: loadInto");
      break;
    case ImageContentType::ASSET_VECTOR: {
      QSvgRenderer svg(assetPath(path_));
      if (svg.isValid()) {
        const qreal ratio = parent->devicePixelRatioF();
        // Rendering at device resolution keeps the drawing sharp: a 48 × 24 drawing in a 24 × 24
        // box fits as 24 × 12, and at a pixel ratio of 2 is rendered into 48 × 24 pixels.
        const QSizeF fitted = QSizeF(svg.defaultSize()).scaled(size(), Qt::KeepAspectRatio);
        QImage image((fitted * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter p(&image);
        svg.render(&p);
        p.end();
        image.setDevicePixelRatio(ratio);
        box->setImage(tinted(std::move(image), color_));
      }
      break;
    }
    case ImageContentType::ICONS:
      box->setFill(color_.value_or(QColor(Qt::transparent)));
      break;
  }
  return box;
}

IconLabelWidget::IconLabelWidget(Options options, QWidget* parent)
    : QWidget(parent), options_(std::move(options)) {
  if (options_.width) setFixedWidth(*options_.width);
  if (options_.height) setFixedHeight(*options_.height);
  if (options_.onTap) {
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setProperty("inkWell", true);
    if (options_.splashColor) setProperty("inkColor", *options_.splashColor);
  }
  setAttribute(Qt::WA_Hover);
  rebuild();
}

// An absent group value means nothing is selected, even when this widget's own value is an invalid
// QVariant.
bool IconLabelWidget::isSelected() const {
  return options_.groupValue.has_value() && *options_.groupValue == options_.value;
}

void IconLabelWidget::setGroupValue(std::optional<QVariant> groupValue) {
  options_.groupValue = std::move(groupValue);
  rebuild();
}

// Pointers obtained from imageWidget() and labelWidget() dangle once this has run, so fetch them
// again after setGroupValue(). The old layout must go before the new one is made, because a widget
// accepts only one.
void IconLabelWidget::rebuild() {
  delete layout();
  delete image_;
  delete label_;
  const bool selected = isSelected();
  // A missing selected icon falls back to the normal one. A missing selected label style does not:
  // the label then keeps its default font and colour.
  const auto& content = selected && options_.selectedIcon ? options_.selectedIcon : options_.icon;
  // The empty widget keeps image_ non-null for the layout and for focusFrame().
  image_ = content ? content->makeWidget(this) : new QWidget(this);
  label_ = new QLabel(options_.label, this);
  label_->setTextFormat(Qt::PlainText);
  label_->setAttribute(Qt::WA_TransparentForMouseEvents);
  label_->setAlignment(Qt::AlignCenter);
  const auto& style = selected ? options_.selectedLabelStyle : options_.labelStyle;
  if (style) {
    QFont font = label_->font();
    font.setPixelSize(style->size);
    font.setWeight(static_cast<QFont::Weight>(style->weight));
    label_->setFont(font);
    QPalette palette = label_->palette();
    palette.setColor(QPalette::WindowText, QColor::fromRgba(style->color));
    label_->setPalette(palette);
  }
  auto* box = new QBoxLayout(
      options_.direction == Qt::Vertical ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight, this);
  box->setContentsMargins(options_.padding);
  box->setSpacing(0);
  box->addStretch();
  QWidget* first = options_.contentOrder == ContentOrder::ICON_FIRST ? image_ : label_;
  QWidget* second = first == image_ ? label_ : image_;
  box->addWidget(first, 0, Qt::AlignCenter);
  box->addSpacing(options_.spacing);
  box->addWidget(second, 0, Qt::AlignCenter);
  box->addStretch();
}

void IconLabelWidget::paintEvent(QPaintEvent*) {
  QPainter p(this);
  if (hasFocus() && options_.focusColor) p.fillRect(rect(), *options_.focusColor);
  if (hovered_ && options_.hoverColor) p.fillRect(rect(), *options_.hoverColor);
  if (hasFocus() && !options_.focusColor) {
    // Keys act on it: it shows that they would, in the look's focus colour.
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor::fromRgba(Theme::colorsAt(*this).focus), 2));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(focusFrame(), 4, 4);
  }
}

// Children covering (20, 30) with size 40 × 50 give a box at (8, 24) of 64 × 62, clipped to the
// widget. The last inset makes it (9, 25), 62 × 60, so the 2-wide pen, centred on the line, is not
// cut off at the widget's edge.
QRectF IconLabelWidget::focusFrame() const {
  // A tab stretched over its share of a rail (half the window's height with
  // two tabs) is marked around what it shows, not over its whole share.
  const QRect around =
      image_->geometry().united(label_->geometry()).adjusted(-12, -6, 12, 6).intersected(rect());
  return QRectF(around).adjusted(1, 1, -1, -1);
}

void IconLabelWidget::tap() {
  if (options_.onTap) options_.onTap(options_.value);
}

// A release outside the widget does not count, so dragging off before letting go cancels the tap.
void IconLabelWidget::mouseReleaseEvent(QMouseEvent* event) {
  if (options_.onTap && event->button() == Qt::LeftButton &&
      rect().contains(event->position().toPoint())) {
    tap();
    return;
  }
  QWidget::mouseReleaseEvent(event);
}

void IconLabelWidget::keyPressEvent(QKeyEvent* event) {
  if (options_.onTap && (event->key() == Qt::Key_Space || event->key() == Qt::Key_Return ||
                         event->key() == Qt::Key_Enter)) {
    tap();
    return;
  }
  QWidget::keyPressEvent(event);
}

void IconLabelWidget::enterEvent(QEnterEvent* event) {
  hovered_ = true;
  update();
  QWidget::enterEvent(event);
}

void IconLabelWidget::leaveEvent(QEvent* event) {
  hovered_ = false;
  update();
  QWidget::leaveEvent(event);
}

}  // namespace zw::frame
