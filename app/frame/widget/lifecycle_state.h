#pragma once

#include <QString>
#include <QWidget>
#include <optional>

#include "frame/widget/app_lifecycle.h"

namespace zw::frame {

// The base of the screens: logs its start and end, follows the application
// lifecycle while it lives, reloads the coin list when it starts (desktops)
// and whenever the application is resumed, takes down a progress overlay
// the screen left up when it goes, and says whether the screen lays itself
// out in its landscape form.
//
// A screen builds its widgets in its constructor. initState() runs from the
// event loop once construction is complete; a screen that overrides it (or
// onResume) calls the base version first.
class LifecycleState : public QWidget {
  Q_OBJECT

 public:
  explicit LifecycleState(QWidget* parent = nullptr);
  ~LifecycleState() override;

  // True when the window is at least applyingLandscapeWidth() wide and its
  // width / height ratio is at least 0.75. The first call, and each call that
  // sees the orientation change, refreshes the status-bar height.
  bool needLandscapeLayout();
  // The least width of the landscape layout: 480 unless a screen says
  // otherwise.
  virtual double applyingLandscapeWidth() const { return 480.0; }

  // The screen's type name as the logs show it ("WalletMain").
  QString typeName() const;
  bool isStarted() const { return started_; }

 protected:
  virtual void initState();
  virtual void onResume();
  virtual void didChangeAppLifecycleState(AppLifecycleState state);

 private:
  void reloadData();

  bool started_ = false;
  QString loggedName_;
  std::optional<Qt::ScreenOrientation> lastOrientation_;
};

}  // namespace zw::frame
