#pragma once

#include <qcoro/qcorotask.h>

#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QWidget>

#include "frame/widget/lifecycle_state.h"
#include "screens/splash/splash_controller.h"

namespace zw::screens {

// The first route, "/": the logo, the state of the start-up and a spinner
// while SplashController runs its steps; then, decided on each layout pass,
// the notice pop-ups (once, unless hidden for today) and the launch into the
// wallet or the introduction. A failed step shows its translated error and a
// "try again" button.
class Splash : public frame::LifecycleState {
  Q_OBJECT
 public:
  // The wallet's logo at `size` pixels square, in the look of `context`
  // (light or dark); empty when its picture cannot be read.
  static QPixmap logo(const QWidget& context, int size);

  explicit Splash(QWidget* parent = nullptr);
  ~Splash() override;

  SplashController& controller() { return *controller_; }
  QLabel* statusLabel() const { return status_; }
  QLabel* errorLabel() const { return error_; }
  QPushButton* retryButton() const { return retry_; }
  bool popupShowing() const { return popupShowing_; }

 protected:
  void initState() override;
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  // A layout pass: refresh what shows, then decide.
  void rebuild();
  void decide();
  QCoro::Task<void> showPopups();
  QCoro::Task<void> launchWallet();
  void paintLogo();

  SplashController* controller_;
  QLabel* logo_;
  QLabel* status_;
  QWidget* spinner_;
  QLabel* error_;
  QPushButton* retry_;
  bool popupShowing_ = false;
  bool launching_ = false;
};

}  // namespace zw::screens
