#include "screens/settings/flow_prompt_bridge.h"

#include <QCoreApplication>
#include <QMetaObject>

#include "bridge/error_key.h"
#include "bridge/gui_call.h"
#include "common/log.h"
#include "common/secure_memory.h"

namespace zw::settings {
namespace {

// The typed text as the flow's bytes; every copy made here is wiped.
std::optional<std::string> takeTyped(std::optional<QString>& typed) {
  if (!typed) return std::nullopt;
  QByteArray utf8 = typed->toUtf8();
  std::string password(utf8.constData(), static_cast<std::size_t>(utf8.size()));
  secureWipe(utf8.data(), static_cast<std::size_t>(utf8.size()));
  typed->fill(QChar(u'0'));
  return password;
}

}  // namespace

FlowPromptBridge::FlowPromptBridge(AskPassword ask, ProgressSink progress)
    : ask_(std::move(ask)), progress_(std::move(progress)) {}

void FlowPromptBridge::post(std::function<void()> job) {
  // The application object outlives every flow; a job it never runs (the
  // program ends first) is destroyed with the queued event.
  QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(job), Qt::QueuedConnection);
}

std::optional<std::string> FlowPromptBridge::askPassword(const wallet::PasswordQuestion& question) {
  std::function<QCoro::Task<std::optional<QString>>()> ask = [ask = ask_, question] {
    return ask(question);
  };
  std::optional<QString> typed;
  try {
    typed = bridge::callOnGui<std::optional<QString>>(QCoreApplication::instance(), ask);
  } catch (...) {
    // A sheet that failed, or a window that went, gave no password.
    logCaughtFailure(LogChannel::Main, "[Settings] the password sheet");
    return std::nullopt;
  }
  return takeTyped(typed);
}

void FlowPromptBridge::show(wallet::FlowStep step) {
  auto sink = progress_;
  const QString key = QString::fromUtf8(bridge::stepKey(step));
  post([sink, key] { sink(key); });
}

void FlowPromptBridge::dismiss() {
  auto sink = progress_;
  post([sink] { sink(QString()); });
}

}  // namespace zw::settings
