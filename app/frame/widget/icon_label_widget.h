#pragma once

#include <QColor>
#include <QLabel>
#include <QMargins>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QVariant>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

#include "frame/defines/app_colors.h"
#include "frame/widget/glyph.h"

namespace zw::frame {

enum class ImageContentType { ASSET_RASTER, LOCAL_RASTER, NETWORK_RASTER, ASSET_VECTOR, ICONS };
enum class ContentOrder { ICON_FIRST, LABEL_FIRST };

// How an icon is drawn: a glyph (IconContent) or an image (ImageContent).
class IconImageContent {
 public:
  IconImageContent(ImageContentType type, QSizeF size) : type_(type), size_(size) {}
  virtual ~IconImageContent() = default;

  ImageContentType type() const { return type_; }
  QSizeF size() const { return size_; }
  // The widget that draws the content, `size` big.
  virtual QWidget* makeWidget(QWidget* parent) const = 0;

 private:
  ImageContentType type_;
  QSizeF size_;
};

// A glyph, `size` × `size`, in `color` (the text colour when absent).
class IconContent : public IconImageContent {
 public:
  IconContent(Glyph icon, std::optional<QColor> color, double size)
      : IconImageContent(ImageContentType::ICONS, QSizeF(size, size)), icon_(icon), color_(color) {}

  Glyph icon() const { return icon_; }
  const std::optional<QColor>& color() const { return color_; }
  QWidget* makeWidget(QWidget* parent) const override;

 private:
  Glyph icon_;
  std::optional<QColor> color_;
};

// An image: an asset ("resources/..."), a file, an address on the network
// (through ImageCache), or a vector asset, tinted with `color` when given.
// Of type ICONS it is a plain box of its colour.
class ImageContent : public IconImageContent {
 public:
  ImageContent(ImageContentType type, QString path, QSizeF size,
               std::optional<QColor> color = std::nullopt)
      : IconImageContent(type, size), path_(std::move(path)), color_(color) {}

  const QString& path() const { return path_; }
  const std::optional<QColor>& color() const { return color_; }
  QWidget* makeWidget(QWidget* parent) const override;

 private:
  QString path_;
  std::optional<QColor> color_;
};

// A small tappable icon with a label: the home screen's tabs, "edit",
// "copy" and the like. While its value is the group's selected value it
// shows its selected icon and label style. Tapped with the mouse, or with
// Space or Enter when it has the focus; focused, it shows a ring of the
// look's focus colour (or fills itself with `focusColor` when given).
class IconLabelWidget : public QWidget {
  Q_OBJECT

 public:
  struct Options {
    Options() = default;
    std::optional<int> width;
    std::optional<int> height;
    QMargins padding;
    ContentOrder contentOrder = ContentOrder::ICON_FIRST;
    std::optional<QColor> focusColor;
    std::optional<QColor> hoverColor;
    std::optional<QColor> splashColor;
    std::shared_ptr<const IconImageContent> icon;
    std::shared_ptr<const IconImageContent> selectedIcon;
    QVariant value;
    std::optional<QVariant> groupValue;
    QString label;
    std::optional<TextStyle> labelStyle;
    std::optional<TextStyle> selectedLabelStyle;
    Qt::Orientation direction = Qt::Vertical;
    int spacing = 0;
    std::function<void(const QVariant& value)> onTap;
  };

  explicit IconLabelWidget(Options options, QWidget* parent = nullptr);

  bool isSelected() const;
  // The parent marks another item of the group as selected.
  void setGroupValue(std::optional<QVariant> groupValue);
  const Options& options() const { return options_; }
  QLabel* labelWidget() const { return label_; }
  QWidget* imageWidget() const { return image_; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;

 private:
  void rebuild();
  void tap();
  QRectF focusFrame() const;

  Options options_;
  QWidget* image_ = nullptr;
  QLabel* label_ = nullptr;
  bool hovered_ = false;
};

}  // namespace zw::frame
