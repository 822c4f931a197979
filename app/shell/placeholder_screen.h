#pragma once

#include <QLabel>
#include <QPushButton>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <string>

#include "widget/navigator.h"

namespace zw::shell {

// What a route shows until its screen is built: which screen will stand
// there (translated), the other routes to go to, and a way back.
class PlaceholderScreen : public QWidget {
  Q_OBJECT

 public:
  PlaceholderScreen(QString route, std::string screenKey, QStringList otherRoutes,
                    QWidget* parent = nullptr);

  const QString& route() const { return route_; }

 protected:
  void showEvent(QShowEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  void paintIcon();

  QString route_;
  QLabel* icon_;
  QPushButton* back_;
};

// The builder of a placeholder for `route`; `screenKey` names the screen.
frame::RouteBuilder placeholder(const QString& route, std::string screenKey,
                                QStringList otherRoutes);

}  // namespace zw::shell
