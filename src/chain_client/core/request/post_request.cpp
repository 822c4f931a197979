#include "chain_client/core/request/post_request.h"

#include "chain_client/core/request/json_rpc.h"

namespace zw::chain {

std::string postJsonRpc(zw::LogChannel channel, const Uri& uri, std::string_view method,
                        const nlohmann::ordered_json& params,
                        const std::shared_ptr<HttpClient>& client) {
  const std::string body = jsonrpc(method, params).dump();
  HttpRequest request{
      "POST", uri.text(), {{"Content-Type", "application/json; charset=utf-8"}}, body};

  HttpResponse response;
  if (client) {
    response = client->send(request);
  } else {
    const auto oneOff = HttpClient::create();
    try {
      response = oneOff->send(request);
    } catch (...) {
      oneOff->close();
      throw;
    }
    oneOff->close();
  }

  const bool ok = response.status == 200;
  std::string line = "nodePath : " + uri.text() + ", rpcMethod: " + std::string(method) +
                     ", params : " + params.dump() + "\nrequestBody : " + body +
                     "\nresponse.statusCode : " + std::to_string(response.status) +
                     "\nresponseBody : " + (ok ? response.body : std::string("null"));
  zw::logPrint(channel, line);
  if (!ok) throw RpcStatusError(response.status);
  return std::move(response.body);
}

std::string postRequest(const Uri& uri, std::string_view method,
                        const nlohmann::ordered_json& params,
                        const std::shared_ptr<HttpClient>& client) {
  return postJsonRpc(zw::LogChannel::Web3Zor, uri, method, params, client);
}

}  // namespace zw::chain
