/*
 * Answers the host's calls by method name, passing tokens to ConfigService and links to
 * BackgroundSupport. Each call is logged first, with its argument redacted or reduced to a length,
 * and then handled by the first matching branch.
 */
#include "frame/defines/native_host.h"

#include <QThread>

#include "common/log.h"
#include "common/log_redaction.h"
#include "frame/defines/background_support.h"
#include "services/config_service.h"

namespace zw::frame {
namespace {

// Tests the stored type, not whether it converts: a number gives nothing, though QVariant could
// turn it into text.
std::optional<QString> textOf(const QVariant& argument) {
  if (argument.typeId() == QMetaType::QString) return argument.toString();
  return std::nullopt;
}

}  // namespace

// The co_return makes this a coroutine, which finishes without waiting.
QCoro::Task<void> DesktopNativeHost::pendingDeliverScheme() { co_return; }

// Both parameters are taken by value, so they stay alive in the coroutine across its waits.
QCoro::Task<std::optional<QVariant>> BackgroundChannel::handleCall(QString method,
                                                                   QVariant argument) {
  const QThread* thread = QThread::currentThread();
  logPrint(LogChannel::Main, "[background channel] thread : [" +
                                 thread->objectName().toStdString() + ":" +
                                 std::to_string(reinterpret_cast<quintptr>(thread)) + "]");
  // A push token is a bare secret no redaction can recognise: its length only.
  const std::string shown = method == u"pushToken"
                                ? "(" + std::to_string(argument.toString().size()) + " characters)"
                                : redactForLog(argument.toString().toStdString());
  logPrint(LogChannel::Main, "Background Channel : [" + method.toStdString() + "] " + shown);
  const std::optional<QString> text = textOf(argument);
  if (method == u"initialize") {
    logPrint(LogChannel::Main,
             method.toStdString() + " : " + redactForLog(argument.toString().toStdString()));
    co_return QVariant(true);
  }
  if (method == u"pushToken") {
    // The answer follows the store, so a failure there propagates instead of returning true.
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
