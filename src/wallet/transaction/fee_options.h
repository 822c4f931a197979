#pragma once

#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "chain_client/http/http_message.h"
#include "chain_client/utils/hex.h"
#include "data/coin_service_info.h"
#include "keystore/keystore.h"
#include "wallet/wallet_context.h"

namespace zw::wallet {

// One fee option of the send sheet: a gas price with its label and the time
// it is expected to take.
struct FeeEstimateInfo {
  FeeEstimateInfo(std::string feeLabel, double feeUnitValue, double feeValue, int estTime)
      : feeLabel(std::move(feeLabel)),
        feeUnitValue(feeUnitValue),
        feeValue(feeValue),
        estTime(estTime) {}

  // The translation key of the label ("wallet_send_fee_normal", ...).
  std::string feeLabel;
  // The gas price in the display unit: GHUG on the zorvane chain, gwei on
  // Ethereum.
  double feeUnitValue;
  // The gas price in whole coins per unit of gas.
  double feeValue;
  // Seconds.
  int estTime;

  // The gas price in units of 10^-18 of the network coin, read from the
  // shortest decimal text of `feeValue` (100 GHUG is exactly 10^11);
  // nothing for a price that is negative or no number.
  std::optional<chain::BigInt> gasPriceUnits() const;
  // What a transfer of `gasLimit` costs at this price, in the same units:
  // the one figure the fee list and the summary both show.
  std::optional<chain::BigInt> feeUnits(const chain::BigInt& gasLimit) const;

  // {"fee_label", "fee_unit_value", "fee_value", "est_time"}
  nlohmann::ordered_json toJson() const;
  bool operator==(const FeeEstimateInfo&) const = default;
};

// The reply of the Ethereum gas-price oracle: prices in tenths of a gwei,
// waits in minutes. A value that is missing or does not read as a number is 0.
struct EthGasStation {
  double fast = 0, fastest = 0, safeLow = 0, average = 0, blockTime = 0;
  int blockNum = 0;
  double speed = 0, safeLowWait = 0, avgWait = 0, fastWait = 0, fastestWait = 0;

  static EthGasStation fromJson(const nlohmann::json& json);
  nlohmann::ordered_json toJson() const;
};

// What the fee step found for a coin: the options in their order, the one
// preselected, and the gas limit of a transfer.
struct FeeOptions {
  std::vector<FeeEstimateInfo> options;
  std::optional<size_t> selected;
  std::optional<chain::BigInt> gasLimit;
};

// How the gas-price oracle is asked: a GET of the URL. No response at all
// is thrown; any status is a response.
using GasStationFetch = std::function<chain::HttpResponse(const std::string& url)>;

// The fee step of a send (synchronous: run it on a worker).
//   zorvane ("00"): 49,000 gas for ZOR, else the gas of the token's widest
//     TRANSFER (a token of another standard than ZTK20 and ZTK21 cannot be
//     sent: "not support operation."); one option, 100 GHUG, 2 s.
//   Ethereum ("01"): 29,000 gas for Ether, else the node's estimate of a
//     transfer of 0 to `keystore`'s own address; four options from the
//     oracle at `gasStationUrl` (asked through `fetch`), or, when the oracle
//     answers with another status than 200 or not at all, one from the
//     node's gas price (300 s).
//   Any other chain: no option.
// The gas comes from RawTransactionUtil's calcZorGas and calcEthGas, which
// also price the send itself. An ERC-20 estimate the node refuses is a
// GasEstimateError.
FeeOptions takeRecommendFee(const WalletContext& context, const data::CoinServiceInfo& coin,
                            const keystore::Keystore& keystore, const std::string& gasStationUrl,
                            const GasStationFetch& fetch);

// The options of an oracle reply, "normal" preselected.
FeeOptions feeOptionsOf(const EthGasStation& station);
// The one option of a node's gas price in wei.
FeeEstimateInfo feeOptionOfGasPrice(const chain::BigInt& wei);

}  // namespace zw::wallet
