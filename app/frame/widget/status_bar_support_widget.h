#pragma once

#include <QBrush>
#include <QWidget>
#include <optional>

namespace zw::frame {

// The frame a screen or a sheet puts its content in: an optional fixed
// width and height, an optional background, and, when asked, insets that
// keep the content clear of the system's intrusions (a desktop window has
// none, so the insets are zero there).
class StatusBarSupportWidget : public QWidget {
  Q_OBJECT

 public:
  struct Options {
    Options() = default;
    std::optional<int> width;
    std::optional<int> height;
    std::optional<QBrush> decoration;
    bool useSafeArea = false;
  };

  StatusBarSupportWidget(QWidget* child, Options options, QWidget* parent = nullptr);

  QWidget* child() const { return child_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QWidget* child_;
  Options options_;
};

}  // namespace zw::frame
