#pragma once

namespace zw::frame {

// The desktop window as the start-up and the window-state operations see
// it. The shell's main window implements it; until one is registered there
// is no window to act on.
class WindowControl {
 public:
  virtual ~WindowControl() = default;
  virtual bool isAlwaysOnTop() const = 0;
  virtual void setAlwaysOnTop(bool onTop) = 0;
  virtual void setMinimumSize(int width, int height) = 0;
  // Shows the window once it is ready to be shown; does not wait for it.
  virtual void showWhenReady() = 0;
  virtual void focus() = 0;
};

}  // namespace zw::frame
