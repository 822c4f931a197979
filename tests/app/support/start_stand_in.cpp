/*
 * A plain page with one button per given route and a Back button, all acting on the navigator that
 * holds it. Clicks push or pop there, and each showing decides anew whether Back is visible.
 */
#include "support/start_stand_in.h"

#include <QLabel>
#include <QVBoxLayout>

#include "frame/widget/navigator.h"

namespace zw::apptest {

StartStandIn::StartStandIn(QStringList otherRoutes, QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("startStandIn"));
  setAutoFillBackground(true);
  auto* column = new QVBoxLayout(this);
  column->addStretch(1);
  auto* title = new QLabel(QStringLiteral("The splash screen's place"), this);
  title->setAlignment(Qt::AlignCenter);
  column->addWidget(title);
  for (const QString& other : otherRoutes) {
    auto* go = new QPushButton(other, this);
    go->setFlat(true);
    go->setObjectName(QStringLiteral("goTo") + other);
    // The navigator is looked up at the click, since the page can be built before it has a parent.
    connect(go, &QPushButton::clicked, this, [this, other] {
      if (auto* navigator = frame::Navigator::of(this)) navigator->push(other);
    });
    column->addWidget(go, 0, Qt::AlignHCenter);
  }
  back_ = new QPushButton(QStringLiteral("Back"), this);
  back_->setObjectName(QStringLiteral("standInBack"));
  connect(back_, &QPushButton::clicked, this, [this] {
    if (auto* navigator = frame::Navigator::of(this)) navigator->pop();
  });
  column->addWidget(back_, 0, Qt::AlignHCenter);
  column->addStretch(1);
}

void StartStandIn::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  auto* navigator = frame::Navigator::of(this);
  // With one route on the stack there is nothing to pop, so Back hides; with two it shows.
  back_->setVisible(navigator && navigator->routeNames().size() > 1);
}

}  // namespace zw::apptest
