/*
 * Reads and writes a coin record by walking one table that pairs each JSON key with a pointer to
 * the member it fills. Because both directions use that table, a key added there is read and
 * written alike, and its place sets the written order. Two keys accept a value of any JSON type
 * and are stored as text; the rest must hold text or be absent. The contract test lives here too,
 * since reading turns a missing contract into a word rather than an empty member.
 */
#include "data/coin_service_info.h"

#include <array>
#include <utility>

#include "common/hex_prefix.h"

namespace zw::data {
namespace {

using Member = std::optional<std::string> CoinServiceInfo::*;

// Key order is the written order of the record.
constexpr std::array<std::pair<const char*, Member>, 33> kFields{{
    {"marketcap", &CoinServiceInfo::marketCapId},
    {"app_aos_package_url", &CoinServiceInfo::appAosPackageUrl},
    {"app_aos_store_url", &CoinServiceInfo::appAosStoreUrl},
    {"app_ios_bundle_url", &CoinServiceInfo::appIosBundleUrl},
    {"app_ios_store_url", &CoinServiceInfo::appIosStoreUrl},
    {"bgw_url", &CoinServiceInfo::bgwUrl},
    {"ca_code", &CoinServiceInfo::caCode},
    {"ca_name", &CoinServiceInfo::caName},
    {"company_img", &CoinServiceInfo::companyImg},
    {"company_name", &CoinServiceInfo::companyName},
    {"contract", &CoinServiceInfo::contract},
    {"country_code", &CoinServiceInfo::countryCode},
    {"currency", &CoinServiceInfo::currency},
    {"currencyId", &CoinServiceInfo::currencyId},
    {"dapp_state", &CoinServiceInfo::dappState},
    {"dapp_symbol", &CoinServiceInfo::dappSymbol},
    {"dapp_type", &CoinServiceInfo::dappType},
    {"description", &CoinServiceInfo::description},
    {"detail", &CoinServiceInfo::detail},
    {"end_dt", &CoinServiceInfo::endDt},
    {"homepage_url", &CoinServiceInfo::homepageUrl},
    {"name", &CoinServiceInfo::name},
    {"registr_dt", &CoinServiceInfo::registerDt},
    {"request_type", &CoinServiceInfo::requestType},
    {"shop_url", &CoinServiceInfo::shopUrl},
    {"sorting", &CoinServiceInfo::sorting},
    {"subtitle", &CoinServiceInfo::subtitle},
    {"symbol_img", &CoinServiceInfo::symbolImg},
    {"update_dt", &CoinServiceInfo::updateDt},
    {"use_type", &CoinServiceInfo::useType},
    {"wallet_seq", &CoinServiceInfo::walletSeq},
    {"whitepaperurl", &CoinServiceInfo::whitePaperUrl},
    {"willat_code", &CoinServiceInfo::walletCode},
}};

// These two members always hold some text after fromJson, so has_value() alone can't tell that the
// key was missing.
bool isLooselyTyped(std::string_view key) { return key == "contract" || key == "currencyId"; }

}  // namespace

// The comparison is exact: "" and "null" give false, while "NULL" or " " would count as a
// contract.
bool hasContract(std::string_view contract) { return !contract.empty() && contract != "null"; }

// The explicit string_view picks the overload above; a plain std::string converts equally well to
// either parameter type, and the call would be ambiguous.
bool hasContract(const std::optional<std::string>& contract) {
  return contract.has_value() && hasContract(std::string_view(*contract));
}

CoinServiceInfo CoinServiceInfo::fromJson(const Json& json) {
  json::requireObject(json, "coin");
  CoinServiceInfo info;
  for (const auto& [key, member] : kFields) {
    if (isLooselyTyped(key)) {
      // The text form comes first and the prefix is cut from it: "0xab" is stored as "ab", the
      // number 12 as "12", and a missing key as "null".
      info.*member = std::string(stripHexPrefix(json::textFormAt(json, key)));
    } else if (auto text = json::readText(json, key)) {
      info.*member = std::move(text);
    } else if (member != &CoinServiceInfo::marketCapId) {
      // Skipped for marketCapId, which keeps the empty text it was constructed with, so a coin
      // without "marketcap" writes back "" where other absent members write null.
      info.*member = std::nullopt;
    }
  }
  return info;
}

Json CoinServiceInfo::toJson() const {
  Json out = Json::object();
  for (const auto& [key, member] : kFields) out[key] = json::orNull(this->*member);
  return out;
}

}  // namespace zw::data
