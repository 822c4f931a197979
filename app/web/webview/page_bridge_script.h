#pragma once

#include <QString>

namespace zw::web {

// The name of the wallet's object in a page's web channel.
inline constexpr auto kBridgeObjectName = "zorwallet";

// The script every page's main frame gets when its document is created,
// after the channel library. It gives the page
//
//   window.zorwallet.callHandler(name, ...arguments)   and
//   window.zorwallet.<name>(...arguments)              for each of the handlers,
//
// each returning a promise that resolves once the wallet has taken the call
// and rejects with the wallet's reason when it has not. Calls made before
// the channel is up wait in order and go out once it is; the page then also
// gets the event "zorwalletready".
QString pageBridgeScript();

}  // namespace zw::web
