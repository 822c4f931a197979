// Reply bodies from a node: any input either parses into a reply whose
// getters work, or fails with the typed JSON errors; a parsed record reply
// survives a round trip through its JSON form.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "chain_client/core/response/get_balance_response.h"
#include "chain_client/core/response/get_citizen_response.h"
#include "chain_client/core/response/get_contract_account_response.h"
#include "chain_client/core/response/get_contract_response.h"
#include "chain_client/core/response/get_deposit_response.h"
#include "chain_client/core/response/get_materials_response.h"
#include "chain_client/core/response/send_transaction_response.h"
#include "chain_client/eth/core/response/call_response.h"
#include "chain_client/eth/core/response/estimate_response.h"
#include "chain_client/utils/json_format_error.h"

namespace {

using namespace zw::chain;
using zw::JsonTypeError;

// Aborts instead of throwing, so a broken promise cannot be swallowed by the catch clauses in
// check.
void require(bool condition) {
  if (!condition) std::abort();
}

// Reads the body as one kind of reply and hands it to the caller's getters. These run inside the
// same try, so a getter may also end in one of the two typed JSON errors; an exception of another
// type leaves the target and ends the run.
template <typename Reply, typename Read>
void check(std::string_view body, Read read) {
  try {
    const Reply reply = Reply::fromJsonString(body);
    // A reply that parses without an error must carry a result. One with an error may lack it.
    require(reply.hasError() || reply.result().has_value());
    read(reply);
    (void)reply.toJson().dump();
  } catch (const JsonFormatError&) {
  } catch (const JsonTypeError&) {
  }
}

// Adds a round trip of the record to what check does. The two JSON forms are compared, not the
// records, so Record needs no equality operator.
template <typename Reply, typename Record, typename Get>
void checkRecord(std::string_view body, Get get) {
  check<Reply>(body, [&](const Reply& reply) {
    const Record record = get(reply);
    const auto json = record.toJson();
    // Goes through dumped text instead of passing the JSON value on, so what writing to text and
    // parsing do to the values is covered too.
    require(Record::fromJson(nlohmann::json::parse(json.dump())).toJson() == json);
  });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view body(reinterpret_cast<const char*>(data), size);
  // The two ways to read the balance must agree whenever tryQuantity gives a value. An error reply
  // must read as a balance of zero, not throw.
  check<GetBalanceResponse>(body, [](const auto& r) {
    const BigInt value = r.getBalance();
    if (r.tryQuantity()) require(*r.tryQuantity() == value);
    if (r.hasError()) require(value == 0);
  });
  // An error reply gives the bare prefix "0x" as its hash, not an empty string.
  check<SendTransactionResponse>(body, [](const auto& r) {
    if (r.hasError()) require(r.getTransactionHash() == "0x");
  });
  check<eth::CallResponse>(body, [](const auto& r) { (void)r.getData(); });
  check<eth::EstimateResponse>(body, [](const auto& r) { (void)r.getGas(); });
  // The nonce is read for its own sake, to see that the getter ends well, before the materials go
  // through the round trip.
  checkRecord<GetMaterialsResponse, Materials>(body, [](const auto& r) {
    (void)r.getMaterials().getNonce();
    return r.getMaterials();
  });
  checkRecord<GetDepositResponse, Deposit>(body, [](const auto& r) { return r.getDeposit(); });
  checkRecord<GetContractResponse, Contract>(body, [](const auto& r) { return r.getContract(); });
  checkRecord<GetContractAccountResponse, ContractAccount>(
      body, [](const auto& r) { return r.getContractAccount(); });
  // The result is checked before use because a reply that carries an error can reach this point
  // without one.
  check<GetCitizenResponse>(body, [](const auto& r) {
    if (r.result()) (void)r.result()->toJson();
  });
  return 0;
}
