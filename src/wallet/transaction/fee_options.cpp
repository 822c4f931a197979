#include "wallet/transaction/fee_options.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <type_traits>

#include "common/json_reader.h"
#include "common/log.h"
#include "wallet/transaction/raw_transaction_util.h"
#include "wallet/transaction/value_converter.h"

namespace zw::wallet {
namespace {

// A value turned into text first and read back: numbers, numeric texts and
// nothing else count; anything else is 0.
template <class T>
T numberOf(const nlohmann::json& json, const char* key) {
  const auto found = json.find(key);
  if (found == json.end()) return T{};
  const std::string text = found->is_string() ? found->get<std::string>() : found->dump();
  T value{};
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return T{};
  if constexpr (std::is_floating_point_v<T>) {
    if (!std::isfinite(value)) return T{};
  }
  return value;
}

double ratio(const chain::BigInt& value, const chain::BigInt& divisor) {
  // Whole numbers divided as doubles, as a person would read them.
  return value.convert_to<double>() / divisor.convert_to<double>();
}

// The widest transfer a ZTK token can make: to the longest address, of the
// largest 256-bit number. Its gas is the most any transfer of the token costs.
chain::BigInt zorTokenGasLimit(const WalletContext& context,
                               const data::CoinServiceInfo& coin) {
  const std::string widest = "0x" + std::string(20, 'f');
  const chain::BigInt largest = (chain::BigInt(1) << 256) - 1;
  return RawTransactionUtil::calcZorGas(context, coin, widest, largest).gasLimit;
}

}  // namespace

std::optional<chain::BigInt> FeeEstimateInfo::gasPriceUnits() const {
  try {
    return ValueConverter::doubleToBigInt(feeValue);
  } catch (const AmountFormatError&) {
    return std::nullopt;
  }
}

std::optional<chain::BigInt> FeeEstimateInfo::feeUnits(const chain::BigInt& gasLimit) const {
  const std::optional<chain::BigInt> price = gasPriceUnits();
  if (!price) return std::nullopt;
  return gasLimit * *price;
}

nlohmann::ordered_json FeeEstimateInfo::toJson() const {
  return {{"fee_label", feeLabel},
          {"fee_unit_value", feeUnitValue},
          {"fee_value", feeValue},
          {"est_time", estTime}};
}

EthGasStation EthGasStation::fromJson(const nlohmann::json& json) {
  EthGasStation s;
  if (!json.is_object()) return s;
  s.fast = numberOf<double>(json, "fast");
  s.fastest = numberOf<double>(json, "fastest");
  s.safeLow = numberOf<double>(json, "safeLow");
  s.average = numberOf<double>(json, "average");
  s.blockTime = numberOf<double>(json, "block_time");
  s.blockNum = numberOf<int>(json, "blockNum");
  s.speed = numberOf<double>(json, "speed");
  s.safeLowWait = numberOf<double>(json, "safeLowWait");
  s.avgWait = numberOf<double>(json, "avgWait");
  s.fastWait = numberOf<double>(json, "fastWait");
  s.fastestWait = numberOf<double>(json, "fastestWait");
  return s;
}

nlohmann::ordered_json EthGasStation::toJson() const {
  return {{"fast", fast},         {"fastest", fastest},         {"safeLow", safeLow},
          {"average", average},   {"block_time", blockTime},    {"blockNum", blockNum},
          {"speed", speed},       {"safeLowWait", safeLowWait}, {"avgWait", avgWait},
          {"fastWait", fastWait}, {"fastestWait", fastestWait}};
}

FeeOptions feeOptionsOf(const EthGasStation& station) {
  FeeOptions fees;
  const auto add = [&fees](const char* label, double tenths, double waitMinutes) {
    const double gwei = tenths / 10;
    fees.options.emplace_back(label, gwei, gwei / 1e9, static_cast<int>(waitMinutes * 60));
  };
  add("wallet_send_fee_low", station.safeLow, station.safeLowWait);
  add("wallet_send_fee_normal", station.average, station.avgWait);
  add("wallet_send_fee_high", station.fast, station.fastWait);
  add("wallet_send_fee_highest", station.fastest, station.fastestWait);
  fees.selected = 1;
  return fees;
}

FeeEstimateInfo feeOptionOfGasPrice(const chain::BigInt& wei) {
  return FeeEstimateInfo("wallet_send_fee_normal", ratio(wei, chain::BigInt(1000000000)),
                         ratio(wei, chain::BigInt("1000000000000000000")), 300);
}

FeeOptions takeRecommendFee(const WalletContext& context, const data::CoinServiceInfo& coin,
                            const keystore::Keystore& keystore, const std::string& stationUrl,
                            const GasStationFetch& fetch) {
  FeeOptions fees;
  const std::string id = coin.currencyId.value_or("");
  if (id.starts_with("00")) {
    fees.gasLimit = id == RawTransactionUtil::kZorCoinId
                        ? chain::BigInt(RawTransactionUtil::kZorCoinGasLimit)
                        : zorTokenGasLimit(context, coin);
    fees.options.emplace_back("wallet_send_fee_normal", 100.0, 100 / 1e9, 2);
    fees.selected = 0;
  } else if (id.starts_with("01")) {
    const auto client = context.ethWeb3Service();
    if (id == RawTransactionUtil::kEtherCoinId) {
      fees.gasLimit = chain::BigInt(RawTransactionUtil::kEthCoinGasLimit);
    } else {
      // A transfer of nothing to the sender itself: the recipient is not
      // known yet.
      fees.gasLimit =
          RawTransactionUtil::calcEthGas(context, coin, keystore, keystore.getEthereum(), 0)
              .gasLimit;
    }
    std::optional<chain::HttpResponse> oracle;
    try {
      oracle = fetch(stationUrl);
    } catch (const std::exception&) {
      // No answer at all: the node's own price serves as for any other status.
      logCaughtFailure(LogChannel::Main, "[takeRecommendFee] ");
    }
    bool priced = false;
    if (oracle && oracle->status == 200) {
      nlohmann::json body(nlohmann::json::value_t::discarded);
      try {
        body = zw::json::parse(oracle->body);
      } catch (const nlohmann::json::parse_error&) {
        // Read as no answer, as before: the station's defaults.
      }
      const FeeOptions station = feeOptionsOf(EthGasStation::fromJson(body));
      // An answer that prices an option at nothing (a page, "{}", a zero)
      // would offer a fee of 0, signed and then refused by the chain: the
      // node's own price serves instead, as for any other failure.
      priced = std::all_of(station.options.begin(), station.options.end(),
                           [](const FeeEstimateInfo& option) {
                             const auto units = option.gasPriceUnits();
                             return units && *units > 0;
                           });
      if (priced) {
        fees.options = station.options;
        fees.selected = station.selected;
      } else {
        logPrint(LogChannel::Main, "[takeRecommendFee] the oracle priced an option at nothing.");
      }
    }
    if (!priced) {
      const auto price = client->eth().gasPrice();
      const std::optional<chain::BigInt> wei = price.tryQuantity();
      if (!wei) throw GasEstimateError("can not read the gas price.");
      // The same reason as for the oracle: a price of nothing would be signed
      // and then refused, or left unmined ahead of every later send.
      if (*wei <= 0) throw GasEstimateError("the node priced gas at nothing.");
      fees.options.push_back(feeOptionOfGasPrice(*wei));
      fees.selected = 0;
    }
  }
  logPrint(LogChannel::Main, "_feeEstimateInfoList : " + std::to_string(fees.options.size()));
  return fees;
}

}  // namespace zw::wallet
