/*
 * Turns the JSON arguments of a page's bridge call into typed requests, and builds the scripts
 * that carry answers back to the page. The readers share a few small helpers that throw
 * BridgeArgumentError on a value of the wrong kind, so a handler that parses before acting has
 * done nothing yet when a call is turned down. No state is kept here, and the script functions
 * only return text that still has to be evaluated in the page.
 */
#include "web/webview/bridge_requests.h"

#include "frame/defines/translations.h"
#include "web/scheme/link_classifier.h"
#include "web/webview/platform_web_view_handler.h"

namespace zw::web {
namespace {

using nlohmann::json;

// The pointer aims into `arguments` and lives no longer than that list. An empty list gives a null
// pointer, whereas [null] gives a pointer to a JSON null, which the callers' kind checks then turn
// down.
const json* firstArgument(const json& arguments) {
  if (!arguments.is_array()) throw BridgeArgumentError("the arguments are not a list");
  return arguments.empty() ? nullptr : &arguments.front();
}

const json& objectArgument(const json& arguments) {
  const json* first = firstArgument(arguments);
  if (!first || !first->is_object())
    throw BridgeArgumentError("the first argument is not an object");
  return *first;
}

// A value of the object; null counts as absent.
const json* member(const json& object, const char* key) {
  const auto it = object.find(key);
  return it == object.end() || it->is_null() ? nullptr : &*it;
}

// {} and {"to": null} both give nullopt, {"to": ""} gives an empty text, and {"to": 5} throws.
std::optional<QString> optionalText(const json& object, const char* key) {
  const json* value = member(object, key);
  if (!value) return std::nullopt;
  if (!value->is_string()) throw BridgeArgumentError(std::string("\"") + key + "\" is not a text");
  return QString::fromStdString(value->get<std::string>());
}

// The long key's text, else the short key's.
std::optional<QString> eitherText(const json& object, const char* key, const char* shortKey) {
  // The short key is looked at only when the long one is absent or null, so an empty long text
  // still wins.
  auto value = optionalText(object, key);
  return value ? value : optionalText(object, shortKey);
}

}  // namespace

LoadUrlRequest LoadUrlRequest::fromArguments(const json& arguments) {
  const json& object = objectArgument(arguments);
  LoadUrlRequest request;
  const auto url = optionalText(object, "url");
  if (!url) throw BridgeArgumentError("\"url\" is missing");
  request.url = *url;
  if (const json* newWindow = member(object, "newWindow")) {
    // Nothing is converted: 1 or "true" throws instead of counting as true.
    if (!newWindow->is_boolean()) throw BridgeArgumentError("\"newWindow\" is not a truth value");
    request.newWindow = newWindow->get<bool>();
  }
  return request;
}

QString toastText(const json& arguments) {
  const json* first = firstArgument(arguments);
  if (!first || !first->is_string()) throw BridgeArgumentError("the first argument is not a text");
  return QString::fromStdString(first->get<std::string>());
}

// Only an empty list means "no status"; a first argument that is there but is not a text, null
// included, throws in toastText.
std::optional<QString> progressStatus(const json& arguments) {
  if (!firstArgument(arguments)) return std::nullopt;
  return toastText(arguments);
}

SendTransactionRequest SendTransactionRequest::fromArguments(const json& arguments) {
  const json& object = objectArgument(arguments);
  SendTransactionRequest request;
  const auto currencyId = optionalText(object, "currency_id");
  if (!currencyId) throw BridgeArgumentError("\"currency_id\" is missing");
  request.currencyId = *currencyId;
  request.to = optionalText(object, "to").value_or(QString());
  const QString value = optionalText(object, "value").value_or(QString());
  request.value = parseHexAmount(value);
  // Tells apart the two ways `value` can end up without an amount: an absent or empty text leaves
  // the flag false, a text that parseHexAmount could not read sets it.
  request.unreadableValue = !value.isEmpty() && !request.value;
  return request;
}

SelectKeystoreRequest SelectKeystoreRequest::fromArguments(const json& arguments) {
  return {optionalText(objectArgument(arguments), "callback_func_name")};
}

AlertRequest AlertRequest::fromArguments(const json& arguments) {
  const json& object = objectArgument(arguments);
  AlertRequest request;
  // Every value is read (and checked) before any default is taken.
  const auto title = optionalText(object, "title");
  const auto message = optionalText(object, "message");
  const auto positiveLabel = eitherText(object, "positiveButtonLabel", "pbl");
  request.positiveCallback = eitherText(object, "positiveCallbackFuncName", "pcf");
  request.negativeLabel = eitherText(object, "negativeButtonLabel", "nbl");
  request.negativeCallback = eitherText(object, "negativeCallbackFuncName", "ncf");
  request.title = title ? *title : frame::tr_("alert");
  request.message = message.value_or(QString());
  request.positiveLabel = positiveLabel ? *positiveLabel : frame::tr_("ok");
  return request;
}

nlohmann::ordered_json keystoreAnswer(const keystore::Keystore& keystore, bool mainNet) {
  // ordered_json keeps the order of insertion, where plain json would sort the keys, so the order
  // of these lines is the order the page sees.
  nlohmann::ordered_json answer;
  answer["pub_hash"] = keystore.pubHash;
  answer["name"] = keystore.name;
  answer["zor_id"] = keystore.getZorId();
  answer["address"] = keystore.getEthereum();
  answer["btc_address"] = keystore.getBitcoin(mainNet);
  return answer;
}

QString selectKeystoreReplyScript(const QString& functionName,
                                  const std::optional<keystore::Keystore>& chosen, bool mainNet) {
  // The outer parentheses belong to the raw string literal, the inner ones to the script.
  if (!chosen) return functionName + QStringLiteral(R"(("{}");)");
  // The indent of -1 keeps the answer on one line. The replace handler puts U+FFFD where a text is
  // not valid UTF-8; the default handler would throw and the page would get no reply.
  const std::string answer = keystoreAnswer(*chosen, mainNet)
                                 .dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  return functionName + QStringLiteral("(JSON.stringify(") + QString::fromStdString(answer) +
         QStringLiteral("));");
}

QString alertCallbackScript(const QString& functionName) {
  return functionName + QStringLiteral("();");
}

}  // namespace zw::web
