/*
 * Registers a callback for delivered links on construction and clears it on destruction; in
 * between, each link runs through the handler's URL override as its own detached task, so one link
 * doesn't wait for another.
 */
#include "web/scheme/scheme_handleable_widget.h"

#include <QPointer>
#include <QVBoxLayout>

#include "frame/defines/background_support.h"
#include "frame/widget/detach.h"
#include "web/webview/web_ports.h"
#include "web/webview/zor_wallet_web_handler.h"

namespace zw::web {

SchemeHandleableWidget::SchemeHandleableWidget(QWidget* child, QWidget* parent)
    : QWidget(parent), child_(child), handler_(new ZorWalletWebViewHandler({}, nullptr, this)) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  // Adding the child to the layout reparents it, so this widget then deletes it; a null child
  // leaves the layout empty.
  if (child_) layout->addWidget(child_);
  // The callback can outlive the widget, because the destructor's unregistering is itself a
  // detached task; a late link is then dropped.
  QPointer<SchemeHandleableWidget> self(this);
  auto deliver = [self](const QString& link) {
    if (self) frame::detach(self->receive(link), "scheme_handleable_widget: receive");
  };
  frame::detach(frame::BackgroundSupport::instance().watchDeliverScheme(deliver),
                "scheme_handleable_widget: watchDeliverScheme");
}

SchemeHandleableWidget::~SchemeHandleableWidget() {
  // Unregistering (not only closing the watch) keeps a later switch-on from
  // taking links out of the store for a receiver that is gone.
  frame::detach(frame::BackgroundSupport::instance().watchDeliverScheme({}),
                "scheme_handleable_widget: watchDeliverScheme");
}

QCoro::Task<void> SchemeHandleableWidget::receive(QString link) {
  const auto& decider = handler_->platformWebViewHandler().urlOverride();
  if (!decider || !decider->run) co_return;
  // A copy, so the callable outlasts the handler's override while the dispatch is suspended.
  auto run = decider->run;
  try {
    co_await run(std::move(link));
  } catch (...) {
    showFailure(this, std::current_exception());
  }
}

}  // namespace zw::web
