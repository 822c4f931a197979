#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "chain_client/core/model/citizen.h"
#include "keystore/zor_id.h"
#include "network/join/join_register_request.h"

// The steps of making a new wallet that talk to servers: the citizen
// registration and the wait until the chain knows the citizen. Synchronous;
// they run on a worker.
namespace zw::net::key_creation {

// The name, the password and its confirmation allow a creation: a name, a
// password that meets the rule of keystore/password_rule.h, and the same
// password again.
bool canCreate(std::u16string_view name, std::u16string_view password,
               std::u16string_view confirmation);
inline constexpr const char* kNamePattern = ".{1,}";

// The citizen identity of a registered zorId Z ("0x" optional): the first 16
// characters are the citizen id, the rest the account number in
// hexadecimal, 2 when the rest is empty or not a hexadecimal number that
// fits. Nothing for a Z shorter than 16 characters.
std::optional<keystore::ZorId> registeredZorId(std::string_view zorId);

// The registration request for a new key: the wallet name, "0x" and the
// public-key hash, the formed locale name, and the contact address the
// server list configures.
JoinRegisterRequest registrationRequest(const std::string& name, const std::string& pubHash,
                                             const std::string& country);

// Posts the registration; the registered zorId without "0x" when the service
// answers 200 with a result holding one, nothing otherwise. No answer at all
// or a body that does not read is thrown.
std::optional<std::string> registerCitizen(const JoinRegisterRequest& request);

// How the wait for the chain goes: a pause before each query, and at most
// `maxQueries` queries.
struct CitizenPoll {
  CitizenPoll() = default;
  std::chrono::milliseconds interval{500};
  int maxQueries = 11;
};

// One citizen query: the chain's record, or nothing when the node has none
// (or the query failed; failures are logged and count as a try).
using CitizenQuery = std::function<std::optional<chain::Citizen>()>;
using Sleep = std::function<void(std::chrono::milliseconds)>;

// Asks until the chain knows the citizen or the queries are used up.
std::optional<chain::Citizen> pollCitizen(const CitizenQuery& query, const CitizenPoll& poll,
                                          const Sleep& sleep);

// The query of "0x" + zorId on a random node of the node list.
CitizenQuery chainCitizenQuery(const std::string& zorId);

}  // namespace zw::net::key_creation
