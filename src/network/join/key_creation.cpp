/*
 * Carries a new wallet from the entered name and password to a citizen the chain can report.
 * registrationRequest builds the request, registerCitizen posts it and returns a bare zorId, and
 * chainCitizenQuery turns that zorId into the query that pollCitizen repeats. registeredZorId
 * splits a zorId into the citizen id and account number the keystore type holds.
 */
#include "network/join/key_creation.h"

#include <charconv>

#include "common/hex_prefix.h"
#include "common/json_reader.h"
#include "common/log.h"
#include "keystore/password_rule.h"
#include "network/initialize/api_list.h"
#include "network/initialize/http.h"
#include "network/initialize/web3_provider.h"
#include "network/join/join_register_response.h"

namespace zw::net::key_creation {
namespace {

constexpr std::size_t kCitizenIdLength = 16;
constexpr int64_t kDefaultAccountNumber = 2;

}  // namespace

bool canCreate(std::u16string_view name, std::u16string_view password,
               std::u16string_view confirmation) {
  return !name.empty() && keystore::meetsPasswordRule(password) && confirmation == password;
}

std::optional<keystore::ZorId> registeredZorId(std::string_view zorId) {
  const std::string_view z = stripHexPrefix(zorId);
  if (z.size() < kCitizenIdLength) return std::nullopt;
  keystore::ZorId id;
  id.citizenId = std::string(z.substr(0, kCitizenIdLength));
  const std::string_view rest = z.substr(kCitizenIdLength);
  int64_t number = 0;
  const auto [end, ec] = std::from_chars(rest.data(), rest.data() + rest.size(), number, 16);
  // The rest must be used up to its last character: "1f" gives 31, while "1g" stops at the g and
  // "-1" parses as negative, so both fall back to 2.
  const bool whole =
      !rest.empty() && ec == std::errc() && end == rest.data() + rest.size() && number >= 0;
  id.accountNum = whole ? number : kDefaultAccountNumber;
  return id;
}

JoinRegisterRequest registrationRequest(const std::string& name, const std::string& pubHash,
                                             const std::string& country) {
  // pubHash has to come without "0x", or the prefix would be doubled.
  return JoinRegisterRequest(country, "0x" + pubHash, name,
                                  zorVaneApi().ca.registrationEmail);
}

std::optional<std::string> registerCitizen(const JoinRegisterRequest& request) {
  const HttpResponse reply = post(request.url(), request.toJson().dump());
  if (reply.status != 200) return std::nullopt;
  logPrint(LogChannel::Main, "joinRawResponse.body : " + reply.body);
  const auto response = JoinRegisterResponse::fromJson(json::parse<Json>(reply.body));
  if (!response.result() || !response.result()->zorId()) return std::nullopt;
  // Returned without the prefix because chainCitizenQuery puts its own in front.
  return std::string(stripHexPrefix(*response.result()->zorId()));
}

std::optional<chain::Citizen> pollCitizen(const CitizenQuery& query, const CitizenPoll& poll,
                                          const Sleep& sleep) {
  for (int tries = 1; tries <= poll.maxQueries; ++tries) {
    // The pause comes before the first query too: with the defaults, 11 tries of 500 ms ask for
    // 5.5 seconds of sleep in all before giving up.
    sleep(poll.interval);
    std::optional<chain::Citizen> citizen = query();
    logPrint(LogChannel::Main, "Waiting create citizen try count : " + std::to_string(tries));
    if (citizen) return citizen;
  }
  return std::nullopt;
}

CitizenQuery chainCitizenQuery(const std::string& zorId) {
  // The id is captured by value, so the query can outlive the zorId argument.
  return [id = "0x" + zorId]() -> std::optional<chain::Citizen> {
    try {
      const auto reply = Web3Provider::anyZorWeb3Service()->citizen().getCitizenByZorID(id);
      if (reply.hasError() || !reply.result()) return std::nullopt;
      return reply.result();
    } catch (const std::exception&) {
      logCaughtFailure(LogChannel::Main, "[KeyCreation] citizen query failed: ");
      return std::nullopt;
    }
  };
}

}  // namespace zw::net::key_creation
