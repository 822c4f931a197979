#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "common/json_reader.h"

namespace zw::data {

// True when a coin's contract text names a token contract. A coin record turns
// a missing contract into the text "null", so absent, empty and "null" all
// mean "no contract" (a network coin). Every reader of a contract asks here.
bool hasContract(const std::optional<std::string>& contract);
bool hasContract(std::string_view contract);

// One coin of the application service's coin list. Every member is text;
// "sorting" and "wallet_seq" included. Members may be reassigned after
// construction (the coin-list updater fills in the exchange-rate id).
struct CoinServiceInfo {
  std::optional<std::string> marketCapId = std::string();  // "marketcap"
  std::optional<std::string> appAosPackageUrl;
  std::optional<std::string> appAosStoreUrl;
  std::optional<std::string> appIosBundleUrl;
  std::optional<std::string> appIosStoreUrl;
  std::optional<std::string> bgwUrl;  // the coin's own gateway address, when not empty
  std::optional<std::string> caCode;
  std::optional<std::string> caName;
  std::optional<std::string> companyImg;
  std::optional<std::string> companyName;
  std::optional<std::string> contract = std::string("null");  // without "0x"
  std::optional<std::string> countryCode;
  std::optional<std::string> currency;
  std::optional<std::string> currencyId = std::string("null");
  std::optional<std::string> dappState;
  std::optional<std::string> dappSymbol;
  std::optional<std::string> dappType;
  std::optional<std::string> description;
  std::optional<std::string> detail;
  std::optional<std::string> endDt;
  std::optional<std::string> homepageUrl;
  std::optional<std::string> name;
  std::optional<std::string> registerDt;  // "registr_dt"
  std::optional<std::string> requestType;
  std::optional<std::string> shopUrl;
  std::optional<std::string> sorting;
  std::optional<std::string> subtitle;
  std::optional<std::string> symbolImg;
  std::optional<std::string> updateDt;
  std::optional<std::string> useType;
  std::optional<std::string> walletSeq;
  std::optional<std::string> whitePaperUrl;  // "whitepaperurl"
  std::optional<std::string> walletCode;     // "willat_code"

  // "contract" and "currencyId" take the text form of whatever they hold
  // ("null" when missing) and lose one leading lower-case "0x"; every other
  // key must be a string when present.
  static CoinServiceInfo fromJson(const Json& json);
  // All 33 keys in their fixed order, absent members as null.
  Json toJson() const;

  bool hasContract() const { return data::hasContract(contract); }

  bool operator==(const CoinServiceInfo&) const = default;
};

}  // namespace zw::data
