#pragma once

#include <qcoro/qcorotask.h>

#include <QString>
#include <QWidget>

namespace zw::web {

class ZorWalletWebViewHandler;

// Wraps the whole application and receives the deep links the frame
// delivers (frame::BackgroundSupport): each one runs through the dispatcher
// of a handler of its own; a dispatch that fails shows the error overlay.
// The pending link was taken from the store before it was handed over, so
// nothing is deleted here.
class SchemeHandleableWidget : public QWidget {
  Q_OBJECT

 public:
  explicit SchemeHandleableWidget(QWidget* child, QWidget* parent = nullptr);
  // Stops the delivery to this widget; links wait in the store.
  ~SchemeHandleableWidget() override;

  QWidget* child() const { return child_; }
  ZorWalletWebViewHandler& handler() const { return *handler_; }

  // Runs one delivered link through the dispatcher.
  QCoro::Task<void> receive(QString link);

 private:
  QWidget* child_;
  ZorWalletWebViewHandler* handler_;
};

}  // namespace zw::web
