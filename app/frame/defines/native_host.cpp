#include "frame/defines/native_host.h"

#include <QThread>

#include "bridge/port.h"
#include "frame/defines/background_support.h"
#include "frame/defines/log_redaction.h"
#include "network/config/log_print.h"
#include "services/config_service.h"

namespace zw::frame {
namespace {

bridge::Port<NativeHost>& host() {
  static bridge::Port<NativeHost> port(
      []() -> std::shared_ptr<NativeHost> { return std::make_shared<DesktopNativeHost>(); });
  return port;
}

std::optional<QString> textOf(const QVariant& argument) {
  if (argument.typeId() == QMetaType::QString) return argument.toString();
  return std::nullopt;
}

}  // namespace

QCoro::Task<void> DesktopNativeHost::pendingDeliverScheme() { co_return; }

std::shared_ptr<NativeHost> nativeHost() { return host().get(); }

void setNativeHost(std::shared_ptr<NativeHost> fake) { host().set(std::move(fake)); }

QCoro::Task<std::optional<QVariant>> BackgroundChannel::handleCall(QString method,
                                                                   QVariant argument) {
  const QThread* thread = QThread::currentThread();
  config::logPrint("[background channel] thread : [" + thread->objectName().toStdString() + ":" +
                   std::to_string(reinterpret_cast<quintptr>(thread)) + "]");
  config::logPrint("Background Channel : [" + method.toStdString() + "] " +
                   redactForLog(argument.toString()).toStdString());
  const std::optional<QString> text = textOf(argument);
  if (method == u"initialize") {
    config::logPrint(method.toStdString() + " : " +
                     redactForLog(argument.toString()).toStdString());
    co_return QVariant(true);
  }
  if (method == u"pushToken") {
    if (text) co_await services::ConfigService::storePushToken(text->toStdString());
    co_return QVariant(true);
  }
  if (method == u"deliverScheme") {
    if (text) co_await BackgroundSupport::pendingScheme(*text);
    co_return QVariant(true);
  }
  co_return std::nullopt;
}

}  // namespace zw::frame
