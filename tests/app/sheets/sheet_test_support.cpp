/*
 * Builds the data the sheet tests run on and renders what the sheets produce in a form that golden
 * tables can hold. Coins and history rows begin as JSON members; storeCoin passes its members
 * through coinOf before writing to a services database that freshServicesDb has emptied and
 * installed for the whole process. On the way back, describe turns detail rows into JSON text or
 * objects.
 */
#include "sheets/sheet_test_support.h"

#include <chrono>

#include "database/db_config.h"
#include "frame/defines/translations.h"
#include "support/app_test_support.h"

namespace zw::sheets::testing {

void useEnglish() {
  frame::Translations::initialize(apptest::sourceDir() / "resources/languages", "en_US");
}

std::shared_ptr<db::ServicesDb> freshServicesDb() {
  auto servicesDb = std::make_shared<db::ServicesDb>();
  // Emptied before it is installed, so code that asks for the service database finds only the
  // coins a test stores itself.
  servicesDb->coinInfo().deleteAll();
  db::setServiceDb(servicesDb);
  return servicesDb;
}

void storeCoin(db::ServicesDb& servicesDb, const nlohmann::ordered_json& members) {
  // The members must include "currencyId", which is dereferenced unchecked below; a missing
  // "dappSymbol" is stored as empty text.
  const data::CoinServiceInfo coin = coinOf(members);
  servicesDb.coinInfo().insertOrUpdate(db::CoinInfoData(*coin.currencyId,
                                                        coin.dappSymbol.value_or(""), "ZOR",
                                                        coin.contract, 10, coin.toJson().dump()));
}

data::CoinServiceInfo coinOf(const nlohmann::ordered_json& members) {
  return data::CoinServiceInfo::fromJson(members);
}

db::HistoryData historyOf(const nlohmann::ordered_json& m) {
  db::HistoryData row;
  row.pubHash = "00000000000000000000000000000000000000aa";
  row.txId = m.value("txId", "");
  // Members guarded by contains() leave the row's own default when absent, while a missing txId or
  // address becomes empty text and a missing txDt the Unix epoch.
  if (m.contains("status")) row.status = m["status"].get<int64_t>();
  row.address = m.value("address", "");
  if (m.contains("recipient")) row.recipient = m["recipient"].get<std::string>();
  if (m.contains("amount")) row.amount = m["amount"].get<double>();
  if (m.contains("fee")) row.fee = m["fee"].get<double>();
  row.txDt = db::DateTime(std::chrono::seconds(m.value("txDt", int64_t{0})));
  if (m.contains("data")) row.data = m["data"].get<std::string>();
  if (m.contains("body")) {
    row.body = m["body"].is_string() ? m["body"].get<std::string>() : m["body"].dump();
  }
  return row;
}

nlohmann::ordered_json describe(const HistoryDetailRow& row) {
  using Row = HistoryDetailRow;
  // A long row returns early, so its tone and button never appear in the result.
  if (row.kind == Row::Kind::LongDescription) {
    nlohmann::ordered_json lines = nlohmann::ordered_json::array();
    for (const QString& line : row.rich.toMarkup().split(QLatin1Char('\n'))) {
      lines.push_back(line.toStdString());
    }
    return {{row.label.toStdString(), lines}};
  }
  std::string text = row.label.toStdString() + " = " + row.value.toStdString();
  switch (row.tone) {
    case Row::Tone::Body:
      break;
    case Row::Tone::Warning:
      text += " (warning)";
      break;
    case Row::Tone::Success:
      text += " (success)";
      break;
    case Row::Tone::NativeSuccess:
      text += " (native success)";
      break;
  }
  if (row.kind == Row::Kind::DescriptionWithButton) {
    static const char* const kActions[] = {
        "none", "copy", "zor block", "zor transaction", "eth block", "eth transaction"};
    // The action's numeric value indexes kActions, so the names must keep the order of the enum,
    // counted from 0: value 2 gives " [zor block]".
    text += std::string(" [") + kActions[static_cast<int>(row.action)] + "]";
  }
  return text;
}

nlohmann::ordered_json describe(const std::vector<HistoryDetailRow>& rows) {
  nlohmann::ordered_json out = nlohmann::ordered_json::array();
  for (const auto& row : rows) out.push_back(describe(row));
  return out;
}

}  // namespace zw::sheets::testing
