#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "data/coin_service_info.h"
#include "database/personalize_db.h"
#include "database/services_db.h"
#include "sheets/history_detail_row.h"

// What a failed comparison prints of the sheets' texts.
inline void PrintTo(const QString& text, std::ostream* out) { *out << text.toStdString(); }

namespace zw::sheets {
inline void PrintTo(const RichSpan& span, std::ostream* out) {
  *out << '"' << span.text.toStdString() << "\" bold=" << span.style.bold
       << " underline=" << span.style.underline << " italic=" << span.style.italic
       << " color=" << span.style.color.toStdString();
}
}  // namespace zw::sheets

namespace zw::sheets::testing {

// The wallet web host the sheets' links are made on in these tests.
inline constexpr const char* kHost = "wallet.example";
inline constexpr const char* kZor = "000000000001";
// A ZTK20 token contract, and a transfer of 1.5 of it to 0x0001000000000009ffff.
inline constexpr const char* kContract = "0000000000000000c0de";
inline constexpr const char* kTransfer = "0xd71401d48a0001000000000009ffff8814d1120d7b160000";

// Shows the program's English texts; the sheets' tests compare what a
// person reads.
void useEnglish();

// The configuration's services database, with an empty coin list.
std::shared_ptr<db::ServicesDb> freshServicesDb();
// Stores a coin (JSON object of its members) in the coin list.
void storeCoin(db::ServicesDb& servicesDb, const nlohmann::ordered_json& members);

// A coin from a JSON object of its members ("currencyId", "dappSymbol", ...).
data::CoinServiceInfo coinOf(const nlohmann::ordered_json& members);
// A history row from {"txId", "status", "address", "recipient", "amount",
// "fee", "txDt" (Unix seconds), "data", "body"}; an object body is stored as
// its compact JSON text, a text body as it stands. Missing members stay empty.
db::HistoryData historyOf(const nlohmann::ordered_json& members);

// One row as the golden tables write it: "label = value", then " (warning)",
// " (success)" or " (native success)" for a coloured value and " [copy]",
// " [zor block]", ... for its button; a long row as {"label": [its lines in
// mark-up form]}.
nlohmann::ordered_json describe(const HistoryDetailRow& row);
nlohmann::ordered_json describe(const std::vector<HistoryDetailRow>& rows);

}  // namespace zw::sheets::testing
