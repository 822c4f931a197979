#pragma once

#include <QString>
#include <QWidget>
#include <optional>

class QLabel;
class QPushButton;

namespace zw::web {

// Where a page would be on a desktop that opens pages in the system
// browser: the address on one line and a button that opens it there.
class ExternalLaunchPage : public QWidget {
  Q_OBJECT

 public:
  explicit ExternalLaunchPage(std::optional<QString> url, QWidget* parent = nullptr);

  QLabel* addressLabel() const { return address_; }
  QPushButton* launchButton() const { return launch_; }

  // Opens the address in the system browser; its answer is not used.
  void launch();

 protected:
  void changeEvent(QEvent* event) override;

 private:
  void applyColours();

  std::optional<QString> url_;
  QLabel* address_;
  QPushButton* launch_;
};

}  // namespace zw::web
