/*
 * Builds the script that gives a page its window.zorwallet object, with one function for each
 * handler name and a general callHandler. Calls made before the QWebChannel link is up wait in a
 * queue and go out in order once it is. Each call returns a promise that the wallet's error text,
 * or its absence, settles.
 */
#include "web/webview/page_bridge_script.h"

#include <QStringList>

#include "web/webview/zor_wallet_web_handler.h"

namespace zw::web {
namespace {

// A second run in the same page returns at once, as window.zorwallet is already there. Connecting
// is tried immediately and then every 25 ms, giving up at the 401st tick, after about 10 seconds.
constexpr auto kScript = R"js((function () {
  'use strict';
  if (window.zorwallet) return;
  var names = %NAMES%;
  var waiting = [];
  var bridge = null;
  var connecting = false;

  function send(call) {
    bridge.call(call.name, JSON.stringify(call.args), function (error) {
      if (error) call.reject(new Error(error)); else call.resolve();
    });
  }

  function callHandler(name) {
    var args = Array.prototype.slice.call(arguments, 1);
    return new Promise(function (resolve, reject) {
      var call = {name: String(name), args: args, resolve: resolve, reject: reject};
      if (bridge) send(call); else waiting.push(call);
    });
  }

  var api = {callHandler: callHandler};
  names.forEach(function (name) {
    api[name] = function () {
      return callHandler.apply(null, [name].concat(Array.prototype.slice.call(arguments)));
    };
  });
  Object.defineProperty(window, 'zorwallet',
                        {value: Object.freeze(api), writable: false, configurable: false});

  function connect() {
    if (connecting) return true;
    if (typeof QWebChannel === 'undefined' || typeof qt === 'undefined' ||
        !qt.webChannelTransport) {
      return false;
    }
    connecting = true;
    new QWebChannel(qt.webChannelTransport, function (channel) {
      bridge = channel.objects['%OBJECT%'];
      waiting.splice(0).forEach(send);
      window.dispatchEvent(new Event('zorwalletready'));
    });
    return true;
  }

  if (!connect()) {
    var tries = 0;
    var timer = setInterval(function () {
      if (connect() || ++tries > 400) clearInterval(timer);
    }, 25);
  }
})();
)js";

}  // namespace

QString pageBridgeScript() {
  QStringList names;
  // The names are put between single quotes without escaping, so a handler name must not hold a
  // quote or a backslash. Two names a and b end up in the script as ['a', 'b'].
  for (const char* name : ZorWalletWebViewHandler::kHandlerNames) {
    names << QStringLiteral("'%1'").arg(QString::fromLatin1(name));
  }
  QString script = QString::fromUtf8(kScript);
  script.replace(QStringLiteral("%NAMES%"), u'[' + names.join(u", ") + u']');
  script.replace(QStringLiteral("%OBJECT%"), QString::fromLatin1(kBridgeObjectName));
  return script;
}

}  // namespace zw::web
