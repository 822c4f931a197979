#pragma once

#include <qcoro/qcorotask.h>

#include <QString>
#include <QVariant>
#include <memory>
#include <optional>
#include <string_view>

namespace zw::frame {

// The application tag the background entry sends to the native host.
inline constexpr std::string_view kAppTag = "zorwallet";

// Channel names the native host answers.
inline constexpr std::string_view kForegroundChannel =
    "com.brevik.universal_zor_wallet/foreground_channel";
inline constexpr std::string_view kBackgroundChannel =
    "com.brevik.universal_zor_wallet/background_channel";

// What the program asks of the native host. A desktop has no host process
// of its own, so its host answers every call at once.
class NativeHost {
 public:
  virtual ~NativeHost() = default;
  // "pendingDeliverScheme" on the foreground channel: asks the host to
  // deliver a link it holds (through the background channel). The answer
  // carries nothing.
  virtual QCoro::Task<void> pendingDeliverScheme() = 0;
};

// Linux, Windows, macOS: nothing is held, so every call completes at once.
class DesktopNativeHost final : public NativeHost {
 public:
  QCoro::Task<void> pendingDeliverScheme() override;
};

// Answers the calls a native host makes on the background channel. A text
// argument is a QString; anything else counts as none.
//   "initialize"    -> true
//   "pushToken"     -> stores the token (when one is given), true
//   "deliverScheme" -> stores the link as pending (when one is given), true
//   anything else   -> no value
class BackgroundChannel {
 public:
  static QCoro::Task<std::optional<QVariant>> handleCall(QString method, QVariant argument);
};

}  // namespace zw::frame
