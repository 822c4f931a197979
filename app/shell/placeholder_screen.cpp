#include "shell/placeholder_screen.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "defines/translations.h"
#include "widget/glyph.h"

namespace zw::shell {

// The route parameter is empty once moved, so the body reads route_ instead.
PlaceholderScreen::PlaceholderScreen(QString route, std::string screenKey, QStringList otherRoutes,
                                     QWidget* parent)
    : QWidget(parent), route_(std::move(route)) {
  setObjectName(QStringLiteral("placeholder") + route_);
  // A child widget paints no background by default, and whatever lies behind would show through.
  setAutoFillBackground(true);
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(32, 32, 32, 32);
  column->setSpacing(12);
  // Weighs against the stretch of 3 at the end to set the content a little above the middle: of
  // 500 spare pixels, 200 go above and 300 below.
  column->addStretch(2);

  icon_ = new QLabel(this);
  icon_->setAlignment(Qt::AlignCenter);
  column->addWidget(icon_);

  auto* title = new QLabel(frame::tr_(screenKey), this);
  title->setObjectName(QStringLiteral("placeholderTitle"));
  title->setTextFormat(Qt::PlainText);
  title->setAlignment(Qt::AlignCenter);
  title->setWordWrap(true);
  QFont big = title->font();
  big.setPixelSize(22);
  big.setWeight(QFont::Bold);
  title->setFont(big);
  column->addWidget(title);

  auto* message = new QLabel(
      frame::tr_("shell_placeholder_message", {{"screen", frame::tr_(screenKey)}}), this);
  message->setObjectName(QStringLiteral("placeholderMessage"));
  message->setTextFormat(Qt::PlainText);
  message->setAlignment(Qt::AlignCenter);
  message->setWordWrap(true);
  column->addWidget(message);

  auto* name = new QLabel(route_, this);
  name->setTextFormat(Qt::PlainText);
  name->setAlignment(Qt::AlignCenter);
  // A disabled label is drawn in the palette's muted text colour.
  name->setEnabled(false);
  column->addWidget(name);
  column->addSpacing(16);

  auto* others = new QLabel(frame::tr_("shell_placeholder_routes"), this);
  others->setTextFormat(Qt::PlainText);
  others->setAlignment(Qt::AlignCenter);
  column->addWidget(others);
  for (const QString& other : otherRoutes) {
    auto* go = new QPushButton(other, this);
    go->setFlat(true);
    go->setObjectName(QStringLiteral("goTo") + other);
    // The name is captured by value, because the loop's reference is gone by the time of a click.
    connect(go, &QPushButton::clicked, this, [this, other] {
      if (auto* navigator = frame::Navigator::of(this)) navigator->push(other);
    });
    column->addWidget(go, 0, Qt::AlignHCenter);
  }
  back_ = new QPushButton(frame::tr_("back"), this);
  back_->setObjectName(QStringLiteral("placeholderBack"));
  connect(back_, &QPushButton::clicked, this, [this] {
    if (auto* navigator = frame::Navigator::of(this)) navigator->pop();
  });
  column->addSpacing(8);
  column->addWidget(back_, 0, Qt::AlignHCenter);
  column->addStretch(3);
}

void PlaceholderScreen::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  auto* navigator = qobject_cast<frame::Navigator*>(parentWidget());
  // Hidden on the only route, where there is nothing to go back to, and also when the direct
  // parent is not a navigator; with two routes it shows.
  back_->setVisible(navigator && navigator->routeNames().size() > 1);
  paintIcon();
}

void PlaceholderScreen::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  // The pixmap holds the highlight colour it was drawn with, so a theme change needs a new one.
  if (event->type() == QEvent::PaletteChange) paintIcon();
}

void PlaceholderScreen::paintIcon() {
  icon_->setPixmap(frame::glyphPixmap(frame::Glyph::Wallet, 56,
                                      palette().color(QPalette::Highlight), devicePixelRatioF()));
}

frame::RouteBuilder placeholder(const QString& route, std::string screenKey,
                                QStringList otherRoutes) {
  // A screen offers no button to itself: for "/a" with the list "/a", "/b", only "/b" remains. The
  // list is this function's own copy, so the caller's stays whole.
  otherRoutes.removeAll(route);
  // Captures by value, as the builder may run long after this call; each run makes a new screen
  // without a parent, which its caller must take over.
  return [route, screenKey, otherRoutes]() -> QWidget* {
    return new PlaceholderScreen(route, screenKey, otherRoutes);
  };
}

}  // namespace zw::shell
