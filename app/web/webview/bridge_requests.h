#pragma once

#include <QString>
#include <nlohmann/json.hpp>
#include <optional>

#include "chain_client/utils/hex.h"
#include "keystore/keystore.h"

namespace zw::web {

// The page's calls as the handlers read them. A page passes a list of
// arguments and each handler reads at most the first: an object (a JSON
// object) or a text. An argument, or a value inside an object, of another
// kind throws BridgeArgumentError before anything happens.

// "loadUrl": {"url": text, "newWindow": truth value (absent: false)}.
struct LoadUrlRequest {
  QString url;
  bool newWindow = false;
  static LoadUrlRequest fromArguments(const nlohmann::json& arguments);
};

// "toast": a text.
QString toastText(const nlohmann::json& arguments);

// "showProgressIndicator": the first argument, a text, when there is one.
std::optional<QString> progressStatus(const nlohmann::json& arguments);

// "sendTransaction": {"currency_id", "to", "value"}; "currency_id" is
// required, an absent "to" is empty, "value" is base-16 digits. An absent or
// empty value names no amount; anything else that is not hexadecimal digits
// (a "0x" prefix, a sign, a fraction) is unreadable, never 0.
struct SendTransactionRequest {
  QString currencyId;
  QString to;
  std::optional<chain::BigInt> value;
  bool unreadableValue = false;
  static SendTransactionRequest fromArguments(const nlohmann::json& arguments);
};

// "selectKeystore": {"callback_func_name": the page's function, optional}.
struct SelectKeystoreRequest {
  std::optional<QString> callbackFunctionName;
  static SelectKeystoreRequest fromArguments(const nlohmann::json& arguments);
};

// "alert": each value from its long key, else its short one, else the default.
struct AlertRequest {
  QString title;                            // "title"; the translated "alert"
  QString message;                          // "message"; empty
  QString positiveLabel;                    // "positiveButtonLabel", "pbl"; the translated "ok"
  std::optional<QString> positiveCallback;  // "positiveCallbackFuncName", "pcf"
  std::optional<QString> negativeLabel;     // "negativeButtonLabel", "nbl"; no negative button
  std::optional<QString> negativeCallback;  // "negativeCallbackFuncName", "ncf"
  static AlertRequest fromArguments(const nlohmann::json& arguments);
};

// What "selectKeystore" tells the page about the chosen keystore, in this
// order: "pub_hash", "name", "zor_id", "address" (Ethereum), "btc_address"
// (of the main or the test network).
nlohmann::ordered_json keystoreAnswer(const keystore::Keystore& keystore, bool mainNet);

// The script that answers "selectKeystore": the page's function gets the
// chosen keystore's answer as JSON text, or the text "{}" when none was
// chosen:   fn(JSON.stringify({...}));   fn("{}");
QString selectKeystoreReplyScript(const QString& functionName,
                                  const std::optional<keystore::Keystore>& chosen, bool mainNet);

// The script of an alert button: the page's function, called with nothing.
QString alertCallbackScript(const QString& functionName);

}  // namespace zw::web
