#include "home/history_row_model.h"

#include <boost/multiprecision/cpp_int.hpp>
#include <memory>

#include "chain_client/utils/hex.h"
#include "chain_client/ztk/ztk_struct.h"
#include "common/log.h"
#include "frame/defines/date_time_text.h"
#include "frame/defines/decimal_pattern.h"
#include "frame/defines/translations.h"
#include "keystore/string_to_big_int.h"
#include "home/coin_text.h"

namespace zw::home {
namespace {

using Kind = HistoryRowModel::Kind;

bool sameAddress(const std::string& a, const std::string& b) {
  return QString::fromStdString(a).compare(QString::fromStdString(b), Qt::CaseInsensitive) == 0;
}

std::unique_ptr<chain::ZtkStruct> decodePayload(const std::optional<std::string>& data) {
  const std::string hex = keystore::safeHexStringRemoveHexHeading(data);
  if (hex.empty()) return nullptr;
  try {
    return chain::ZtkStruct::fromRawData(chain::hex::decode(hex));
  } catch (const std::exception& e) {
    logPrint(LogChannel::Web3Zor, std::string("ztk payload does not decode: ") + e.what());
    return nullptr;
  }
}

QString contractCallTitle(const chain::ZtkStruct* payload) {
  try {
    const chain::BigInt standard =
        payload ? keystore::StringToBigInt::toBigInt(payload->type()) : chain::BigInt(0);
    const std::string name = payload ? payload->method().name() : "";
    return QStringLiteral("ZTK") + QString::fromStdString(standard.str()) + QLatin1Char(' ') +
           QString::fromStdString(name.empty() ? "UNKNOWN" : name);
  } catch (const std::exception& e) {
    logPrint(LogChannel::Web3Zor, std::string("ztk title: ") + e.what());
    return QStringLiteral("unknown ZTK or not supported method");
  }
}

}  // namespace

HistoryRowModel HistoryRowModel::describe(const keystore::KeystoreAddresses& wallet,
                                          const data::CoinServiceInfo& coin,
                                          const db::HistoryData& history) {
  HistoryRowModel row;
  const std::string id = coin.currencyId.value_or("");
  const bool zorvane = id.starts_with("00");
  const bool ethereum = id.starts_with("01");
  const bool bitcoin = id.starts_with("02");

  std::string own;
  std::string from;
  if (zorvane || ethereum) {
    own =
        keystore::safeHexStringRemoveHexHeading(zorvane ? wallet.getZorId() : wallet.getEthereum());
    from = keystore::safeHexStringRemoveHexHeading(history.address);
  } else if (bitcoin) {
    own = wallet.getBitcoin(coin_text::isMainNet());
    from = history.address;
  }
  const bool mine = sameAddress(own, from);

  std::unique_ptr<chain::ZtkStruct> payload;
  if (zorvane && !coin.hasContract()) {
    if (mine) {
      payload = decodePayload(history.data);
      std::string recipient = keystore::safeHexStringRemoveHexHeading(history.recipient);
      if (const auto at = recipient.find("null"); at != std::string::npos) recipient.erase(at, 4);
      row.kind = recipient.empty() || payload ? Kind::ContractCall : Kind::Sent;
    } else if (from == kRewardsAccount) {
      row.kind = Kind::Rewards;
    } else {
      row.kind = Kind::Received;
    }
  } else if (zorvane || ethereum || bitcoin) {
    row.kind = mine ? Kind::Sent : Kind::Received;
  }
  row.failed = zorvane && row.kind != Kind::Rewards && history.status.value_or(0) != 1;

  const QString amount = frame::DecimalPattern::amount(history.amount.value_or(0)) +
                         QLatin1Char(' ') + QString::fromStdString(coin.dappSymbol.value_or(""));
  switch (row.kind) {
    case Kind::Sent:
      row.title = amount + QLatin1Char(' ') + frame::tr_("sent");
      break;
    case Kind::Received:
      row.title = amount + QLatin1Char(' ') + frame::tr_("received");
      break;
    case Kind::Rewards:
      row.title = amount + QLatin1Char(' ') + frame::tr_("rewards");
      break;
    case Kind::ContractCall:
      row.title = contractCallTitle(payload.get());
      break;
    case Kind::Plain:
      row.title = amount;
      break;
  }
  row.time = frame::DateTimeText::historyTime(id, history.txDt);
  return row;
}

}  // namespace zw::home
