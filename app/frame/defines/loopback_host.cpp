#include "frame/defines/loopback_host.h"

namespace zw::frame {

bool isLoopbackHost(const QString& host) {
  return host == QLatin1String("127.0.0.1") || host == QLatin1String("localhost") ||
         host == QLatin1String("::1") || host == QLatin1String("[::1]");
}

}  // namespace zw::frame
