/*
 * Supplies the error used for a reply with neither result nor error, and the JSON form that
 * GZorResponse::toJson embeds as text in its "error" member.
 */
#include "chain_client/core/response/json_rpc_error.h"

namespace zw::chain {

JsonRpcError JsonRpcError::emptyResult() {
  // -32700 is JSON-RPC's parse-error code.
  return JsonRpcError(-32700,
                      "Invalid JSON was received by the server.\n"
                      "An error occurred on the server while parsing the JSON text.\n"
                      "\"result\" is empty.");
}

nlohmann::ordered_json JsonRpcError::toJson() const {
  return {{"code", code_}, {"message", message_}};
}

}  // namespace zw::chain
