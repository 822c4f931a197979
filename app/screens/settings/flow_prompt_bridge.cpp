#include "screens/settings/flow_prompt_bridge.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <future>

#include "bridge/error_key.h"
#include "common/log.h"
#include "common/secure_memory.h"

namespace zw::settings {
namespace {

using Answer = std::promise<std::optional<std::string>>;

QCoro::Task<void> askOnGui(std::shared_ptr<SettingsPorts> ports, wallet::PasswordQuestion question,
                           std::shared_ptr<Answer> answer) {
  std::optional<std::string> typed;
  try {
    std::optional<QString> text = co_await ports->askPassword(question);
    if (text) {
      typed = text->toStdString();
      text->fill(QChar(u'0'));
    }
  } catch (...) {
    // A sheet that failed gave no password; the flow ends as if cancelled.
    logCaughtFailure(LogChannel::Main, "[Settings] the password sheet");
  }
  answer->set_value(std::move(typed));
}

}  // namespace

FlowPromptBridge::FlowPromptBridge(std::shared_ptr<SettingsPorts> ports, ProgressSink progress)
    : ports_(std::move(ports)), progress_(std::move(progress)) {}

void FlowPromptBridge::post(std::function<void()> job) {
  // The application object outlives every flow; a job it never runs (the
  // program ends first) is destroyed with the queued event.
  QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(job), Qt::QueuedConnection);
}

std::optional<std::string> FlowPromptBridge::askPassword(const wallet::PasswordQuestion& question) {
  auto answer = std::make_shared<Answer>();
  std::future<std::optional<std::string>> typed = answer->get_future();
  auto ports = ports_;
  // Only the job holds the promise: a job that never runs breaks it.
  post([ports, question, answer = std::move(answer)] { askOnGui(ports, question, answer); });
  try {
    return typed.get();
  } catch (const std::future_error&) {
    return std::nullopt;
  }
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
