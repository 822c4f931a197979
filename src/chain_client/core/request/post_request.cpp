/*
 * Sends JSON-RPC calls over HTTP, either waiting for the reply or handing it to a completion. Both
 * forms build the body with jsonrpc, wrap it with rpcRequest and pass the response to replyBody,
 * which logs it and checks the status. A caller's client is left open for reuse, while one made
 * for a single call is closed here.
 */
#include "chain_client/core/request/post_request.h"

#include <optional>

#include "chain_client/core/request/json_rpc.h"

namespace zw::chain {
namespace {

// Whether a call hands the node a transaction: one that must not arrive twice.
bool broadcasts(std::string_view method) {
  // Only the ending counts, so the prefix does not matter: "eth_sendRawTransaction" matches,
  // "zor_call" does not.
  return method.ends_with("_sendRawTransaction") || method.ends_with("_sendTransaction");
}

HttpRequest rpcRequest(const Uri& uri, std::string_view method, std::string body) {
  HttpRequest request{
      "POST", uri.text(), {{"Content-Type", "application/json; charset=utf-8"}}, std::move(body)};
  // Tells the HTTP client which requests must not be sent a second time.
  request.atMostOnce = broadcasts(method);
  return request;
}

// Logs the exchange and gives the body of a 200 response; any other status
// is RpcStatusError.
std::string replyBody(zw::LogChannel channel, const Uri& uri, std::string_view method,
                      const nlohmann::ordered_json& params, const std::string& body,
                      HttpResponse& response) {
  const bool ok = response.status == 200;
  // The line is only built when someone reads it: a refresh sends hundreds.
  if (zw::isLogEnabled(channel)) {
    // Logged before the status check, so failed calls leave a line too; their body is shown as
    // "null". It must also come before the body is moved out below.
    zw::logPrint(channel, "nodePath : " + uri.text() + ", rpcMethod: " + std::string(method) +
                              ", params : " + params.dump() + "\nrequestBody : " + body +
                              "\nresponse.statusCode : " + std::to_string(response.status) +
                              "\nresponseBody : " + (ok ? response.body : std::string("null")));
  }
  if (!ok) throw RpcStatusError(response.status);
  return std::move(response.body);
}

}  // namespace

std::string postJsonRpc(zw::LogChannel channel, const Uri& uri, std::string_view method,
                        const nlohmann::ordered_json& params,
                        const std::shared_ptr<HttpClient>& client) {
  const std::string body = jsonrpc(method, params).dump();
  // Takes a copy of the body, because the log line in replyBody still needs it.
  const HttpRequest request = rpcRequest(uri, method, body);

  HttpResponse response;
  if (client) {
    response = client->send(request);
  } else {
    const auto oneOff = HttpClient::create();
    try {
      response = oneOff->send(request);
    } catch (...) {
      // Closes the client on the failure path as well, then passes the same exception on.
      oneOff->close();
      throw;
    }
    oneOff->close();
  }
  return replyBody(channel, uri, method, params, body, response);
}

void startJsonRpc(zw::LogChannel channel, const Uri& uri, std::string_view method,
                  const nlohmann::ordered_json& params, const std::shared_ptr<HttpClient>& client,
                  RpcBodyDone done) {
  std::string body = jsonrpc(method, params).dump();
  HttpRequest request = rpcRequest(uri, method, body);
  const std::shared_ptr<HttpClient> via = client ? client : HttpClient::create();
  // A client made for this call alone is closed once the call ends.
  const std::shared_ptr<HttpClient> oneOff = client ? nullptr : via;
  // The call outlives this function, so everything is captured by value; the method is copied into
  // a string because a string_view could dangle. Holding oneOff keeps a single-use client alive
  // until its call has ended.
  auto finish = [channel, uri, method = std::string(method), params, body = std::move(body),
                 oneOff, done = std::move(done)](HttpResponse response,
                                                 std::exception_ptr failure) mutable {
    if (oneOff) oneOff->close();
    std::string reply;
    if (!failure) {
      // A bad status must reach done as a failure, not escape on the client's thread.
      try {
        reply = replyBody(channel, uri, method, params, body, response);
      } catch (...) {
        failure = std::current_exception();
      }
    }
    // Moved on, not copied: the reader frees it (see HttpClient's complete).
    done(std::move(reply), std::move(failure));
  };
  via->start(std::move(request), std::move(finish));
}

void startJsonRpc(zw::LogChannel channel, const std::string& nodeUri, std::string_view method,
                  const nlohmann::ordered_json& params, const std::shared_ptr<HttpClient>& client,
                  RpcBodyDone done) {
  std::optional<Uri> uri;
  // The try covers the parsing alone, so nothing thrown by the start below is reported as a bad
  // URL.
  try {
    uri.emplace(Uri::parse(nodeUri));
  } catch (...) {
    done({}, std::current_exception());
    return;
  }
  startJsonRpc(channel, *uri, method, params, client, std::move(done));
}

std::string postRequest(const Uri& uri, std::string_view method,
                        const nlohmann::ordered_json& params,
                        const std::shared_ptr<HttpClient>& client) {
  return postJsonRpc(zw::LogChannel::Web3Zor, uri, method, params, client);
}

}  // namespace zw::chain
