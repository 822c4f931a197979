/*
 * Checks how a stored history row becomes what the list shows: its kind, failed mark, title and
 * time. The tests build a row with the fixture's helper and pass it to describe with a coin and
 * the user's own keystore, so sent or received follows from how the row's addresses compare with
 * that keystore. The language is set to English before each test; single tests switch the language
 * or the time zone for their own length.
 */
#include "home/history_row_model.h"

#include <gtest/gtest.h>

#include "frame/defines/translations.h"
#include "home_test_support.h"
#include "support/app_test_support.h"

namespace zw::home {
namespace {

using Kind = HistoryRowModel::Kind;
using testing::coinOf;
using testing::walletOf;

// A ZTK20 transfer of 1.5 to 0x0001000000000009ffff, as the chain client
// encodes it.
constexpr const char* kZtk20Transfer = "0xd71401d48a0001000000000009ffff8814d1120d7b160000";

class HistoryRowModelTest : public ::testing::Test {
 protected:
  void SetUp() override { testing::useEnglish(); }

  // The amount is 1.5 in each row, so the titles below show it unless a test changes it. Passing
  // nullopt leaves a field unset, which the cases try beside an empty string.
  static db::HistoryData row(const std::string& from, std::optional<std::string> recipient,
                             std::optional<std::string> data, int64_t status) {
    db::HistoryData history;
    history.txId = "0x1";
    history.address = from;
    history.recipient = std::move(recipient);
    history.data = std::move(data);
    history.status = status;
    history.amount = 1.5;
    history.body = "{}";
    return history;
  }

  // The tests hand describe own_ as the user's keystore; other_ only supplies addresses that must
  // not match it.
  const keystore::Keystore own_ = walletOf(1);
  const keystore::Keystore other_ = walletOf(2);
};

TEST_F(HistoryRowModelTest, ClassifiesEachChainsRows) {
  const auto zor = coinOf({{"currencyId", "000000000001"}, {"dapp_symbol", "ZOR"}});
  const auto token = coinOf({{"currencyId", "000000000101"},
                             {"dapp_symbol", "ZUSD"},
                             {"contract", "00000000000000000000000000000000000d3e10"}});
  const auto ether = coinOf({{"currencyId", "010000000002"}, {"dapp_symbol", "ETH"}});
  const auto bitcoin = coinOf({{"currencyId", "020000000003"}, {"dapp_symbol", "BTC"}});
  const auto other = coinOf({{"currencyId", "030000000001"}, {"dapp_symbol", "XYZ"}});
  // substr(2) drops the 0x in front of the id. One case below passes the full id as sender
  // instead, to show that both forms are taken as the user's own.
  const std::string ownZor = own_.getZorId().substr(2);
  const std::string otherZor = other_.getZorId().substr(2);
  // The explorer's checksummed form of our own Ethereum address.
  std::string ownEthMixed = own_.getEthereum();
  // Starts after the 0x and puts every second character in upper case; digits stay as they are.
  // The check below stops the test if no letter was hit, since the row would then no longer show
  // that case is ignored.
  for (size_t i = 2; i < ownEthMixed.size(); i += 2) ownEthMixed[i] = std::toupper(ownEthMixed[i]);
  ASSERT_NE(ownEthMixed, own_.getEthereum());

  struct Case {
    const char* name;
    data::CoinServiceInfo coin;
    db::HistoryData history;
    Kind kind;
    bool failed;
    const char* title;
  };
  // Status 0 marks ZOR transfers and calls as failed here, but not rewards, Ether, Bitcoin or the
  // other chain. A ZOR row counts as a call when it has no real recipient or when its data
  // decodes; data that does not decode leaves it a transfer. For a token neither decodable data
  // nor the rewards account changes the kind: the row is simply sent or received.
  const Case cases[] = {
      {"ZOR sent", zor, row(ownZor, otherZor, std::nullopt, 1), Kind::Sent, false, "1.5 ZOR sent"},
      {"ZOR sent, from with 0x", zor, row(own_.getZorId(), otherZor, "", 1), Kind::Sent, false,
       "1.5 ZOR sent"},
      {"ZOR sent, failed", zor, row(ownZor, otherZor, std::nullopt, 0), Kind::Sent, true,
       "1.5 ZOR sent"},
      {"ZOR call without recipient", zor, row(ownZor, "", std::nullopt, 1), Kind::ContractCall,
       false, "ZTK0 UNKNOWN"},
      {"ZOR call to null", zor, row(ownZor, "null", std::nullopt, 1), Kind::ContractCall, false,
       "ZTK0 UNKNOWN"},
      {"ZOR call, no recipient at all", zor, row(ownZor, std::nullopt, std::nullopt, 1),
       Kind::ContractCall, false, "ZTK0 UNKNOWN"},
      {"ZOR call decoded", zor, row(ownZor, "00000000000000000d3e", kZtk20Transfer, 1),
       Kind::ContractCall, false, "ZTK20 TRANSFER"},
      {"ZOR call decoded, failed", zor, row(ownZor, "00000000000000000d3e", kZtk20Transfer, 0),
       Kind::ContractCall, true, "ZTK20 TRANSFER"},
      {"ZOR payload that does not decode", zor, row(ownZor, otherZor, "0xc36301c0", 1), Kind::Sent,
       false, "1.5 ZOR sent"},
      {"ZOR rewards, any status", zor, row(HistoryRowModel::kRewardsAccount, ownZor, "", 0),
       Kind::Rewards, false, "1.5 ZOR reward"},
      {"ZOR received, failed", zor, row(otherZor, ownZor, std::nullopt, 0), Kind::Received, true,
       "1.5 ZOR received"},
      {"token from the rewards account", token,
       row(HistoryRowModel::kRewardsAccount, ownZor, std::nullopt, 1), Kind::Received, false,
       "1.5 ZUSD received"},
      {"token sent", token, row(ownZor, otherZor, kZtk20Transfer, 1), Kind::Sent, false,
       "1.5 ZUSD sent"},
      {"Ether sent, checksummed", ether, row(ownEthMixed, other_.getEthereum(), "", 0), Kind::Sent,
       false, "1.5 ETH sent"},
      {"Ether received", ether, row(other_.getEthereum(), own_.getEthereum(), "", 1),
       Kind::Received, false, "1.5 ETH received"},
      {"Bitcoin sent", bitcoin, row(own_.getBitcoin(true), "x", std::nullopt, 0), Kind::Sent, false,
       "1.5 BTC sent"},
      {"Bitcoin received", bitcoin, row(other_.getBitcoin(true), "x", std::nullopt, 1),
       Kind::Received, false, "1.5 BTC received"},
      {"another chain", other, row(ownZor, otherZor, std::nullopt, 0), Kind::Plain, false,
       "1.5 XYZ"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const HistoryRowModel model = HistoryRowModel::describe(own_, c.coin, c.history);
    EXPECT_EQ(model.kind, c.kind);
    EXPECT_EQ(model.failed, c.failed);
    EXPECT_EQ(model.title.toStdString(), c.title);
  }
}

TEST_F(HistoryRowModelTest, TitlesInKoreanKeepTheLocalesDigitsAndTheCallsName) {
  frame::Translations::initialize(apptest::sourceDir() / "resources/languages", "ko_KR");
  const auto zor = coinOf({{"currencyId", "000000000001"}, {"dapp_symbol", "ZOR"}});
  const std::string ownZor = own_.getZorId().substr(2);
  const std::string otherZor = other_.getZorId().substr(2);
  db::HistoryData large = row(ownZor, otherZor, std::nullopt, 1);
  // Large enough to need two group separators, with three decimals that must all stay in the
  // title.
  large.amount = 1234567.891;
  const std::pair<db::HistoryData, QString> cases[] = {
      {large, QStringLiteral("1,234,567.891 ZOR 보냄")},
      {row(otherZor, ownZor, std::nullopt, 1), QStringLiteral("1.5 ZOR 받음")},
      {row(HistoryRowModel::kRewardsAccount, ownZor, "", 1), QStringLiteral("1.5 ZOR 보상")},
      {row(ownZor, "00000000000000000d3e", kZtk20Transfer, 1), QStringLiteral("ZTK20 TRANSFER")},
      {row(ownZor, "", std::nullopt, 1), QStringLiteral("ZTK0 UNKNOWN")},
  };
  for (const auto& [history, title] : cases) {
    SCOPED_TRACE(title.toStdString());
    EXPECT_EQ(HistoryRowModel::describe(own_, zor, history).title, title);
  }
  // The chosen language outlives this test, so English is put back for tests that do not use this
  // fixture.
  testing::useEnglish();
}

TEST_F(HistoryRowModelTest, AZorvaneRowShowsItsUtcTimeInTheComputersZone) {
  // Has to be in place before describe formats a time, and stays so until the test ends.
  const apptest::ScopedTimeZone seoul("Asia/Seoul");
  db::HistoryData history = row("ab", "cd", std::nullopt, 1);
  // "2024-03-05T18:40:00" from the explorer, read as Seoul time.
  history.txDt = std::chrono::system_clock::time_point(std::chrono::seconds(1709631600));
  const auto zor = coinOf({{"currencyId", "000000000001"}, {"dapp_symbol", "ZOR"}});
  const auto ether = coinOf({{"currencyId", "010000000002"}, {"dapp_symbol", "ETH"}});
  // The stored instant is 09:40 UTC, which is 18:40 in Seoul. For a ZOR row the nine hours are
  // added once more, because the explorer's text was UTC but was read as local time: 18:40 UTC is
  // 03:40 of the next day in Seoul. The Ether row shows the stored instant as it is.
  EXPECT_EQ(HistoryRowModel::describe(own_, zor, history).time, "2024-03-06 03:40:00.000");
  EXPECT_EQ(HistoryRowModel::describe(own_, ether, history).time, "2024-03-05 18:40:00.000");
}

}  // namespace
}  // namespace zw::home
