#pragma once

#include <QPushButton>
#include <QString>
#include <QStringList>
#include <QWidget>

namespace zw::apptest {

// What a test's window shows on "/" in place of the splash screen, so that
// a test of another screen starts without the window moving on by itself:
// a button to each other route (objectName "goTo" + the route) and a way
// back while there is one.
class StartStandIn : public QWidget {
  Q_OBJECT

 public:
  explicit StartStandIn(QStringList otherRoutes, QWidget* parent = nullptr);
  QPushButton* backButton() const { return back_; }

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  QPushButton* back_;
};

}  // namespace zw::apptest
