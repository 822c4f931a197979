#pragma once

#include <QWidget>

#include "web/webview/bridge_requests.h"

class QLabel;
class QPushButton;
class QToolButton;

namespace zw::frame {
class SelectableText;
}

namespace zw::web {

// The sheet a page's "alert" opens: an icon, the title and a close control,
// the message (scrolling when long), and one or two buttons. Texts come from the page
// and are shown as plain text. The sheet only reports what was pressed; its
// opener runs the page's callback and closes it.
class AlertSheet : public QWidget {
  Q_OBJECT

 public:
  explicit AlertSheet(const AlertRequest& request, QWidget* parent = nullptr);

  QLabel* titleLabel() const { return title_; }
  frame::SelectableText* messageText() const { return message_; }
  QPushButton* positiveButton() const { return positive_; }
  // None when the request named no negative label.
  QPushButton* negativeButton() const { return negative_; }
  QToolButton* closeButton() const { return close_; }

 signals:
  void positivePressed();
  void negativePressed();
  void closePressed();

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QLabel* title_ = nullptr;
  frame::SelectableText* message_ = nullptr;
  QPushButton* positive_ = nullptr;
  QPushButton* negative_ = nullptr;
  QToolButton* close_ = nullptr;
};

}  // namespace zw::web
