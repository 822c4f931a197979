// The demo data of `make run` as the wallet reads it: the keystores open
// with the printed password, the updaters find balances and histories on
// every chain, and the documents of the settings are PDFs a viewer opens.
#include <gtest/gtest.h>
#include <httplib.h>

#include <map>
#include <optional>
#include <sstream>

#include "database/db_config.h"
#include "keystore/scrypt_kdf_params.h"
#include "network/config/service_documents.h"
#include "network/initialize/http.h"
#include "network/initialize/init_request.h"
#include "network/initialize/init_response.h"
#include "network/initialize/node_list.h"
#include "network/updater/data_refresh.h"
#include "network/updater/history_updater.h"
#include "support/services_fixture.h"
#include "testnet/contract_deployer.h"
#include "testnet/demo/demo_wallets.h"
#include "wallet/transaction/raw_transaction_util.h"
#include "wallet/transaction/value_converter.h"
#include "wallet/wallet_error.h"

namespace zw::testnet {
namespace {

// What a viewer reads first of a PDF: the header, then the trailer at its
// end, which names the cross-reference table, whose every entry in use must
// be the byte offset of its object ("<n> 0 obj"); and the page's content
// stream exactly as long as its /Length says.
::testing::AssertionResult isReadablePdf(const std::string& pdf) {
  if (pdf.rfind("%PDF-1.", 0) != 0) return ::testing::AssertionFailure() << "no PDF header";
  const size_t tail = pdf.rfind("startxref");
  if (tail == std::string::npos) return ::testing::AssertionFailure() << "no startxref";
  std::istringstream trailer(pdf.substr(tail + 9));
  size_t xrefAt = 0;
  std::string eof;
  if (!(trailer >> xrefAt >> eof) || eof != "%%EOF") {
    return ::testing::AssertionFailure() << "startxref is not followed by an offset and %%EOF";
  }
  if (pdf.compare(xrefAt, 4, "xref") != 0) {
    return ::testing::AssertionFailure() << "startxref " << xrefAt << " is not at the xref table";
  }
  std::istringstream table(pdf.substr(xrefAt + 4));
  size_t first = 0;
  size_t count = 0;
  if (!(table >> first >> count) || first != 0 || count < 2) {
    return ::testing::AssertionFailure() << "the xref table has no subsection from object 0";
  }
  table.get();  // the end of the subsection's line
  if (table.peek() == '\n') table.get();
  for (size_t number = 0; number < count; ++number) {
    // Each entry is 20 bytes: 10 digits, a space, 5 digits, a space, the
    // kind and a two-byte line end.
    std::string entry(20, '\0');
    if (!table.read(entry.data(), 20)) {
      return ::testing::AssertionFailure() << "the xref table ends at entry " << number;
    }
    const char kind = entry[17];
    if (number == 0) {
      if (kind != 'f') return ::testing::AssertionFailure() << "entry 0 is not the free head";
      continue;
    }
    if (kind != 'n') return ::testing::AssertionFailure() << "entry " << number << " is not in use";
    const size_t offset = std::stoul(entry.substr(0, 10));
    const std::string object = std::to_string(number) + " 0 obj";
    if (pdf.compare(offset, object.size(), object) != 0) {
      return ::testing::AssertionFailure()
             << "entry " << number << " points at \"" << pdf.substr(offset, 12) << "\"";
    }
  }
  std::string word;
  table >> word;
  if (word != "trailer") return ::testing::AssertionFailure() << "no trailer after the xref table";
  const std::string rest = pdf.substr(xrefAt);
  if (rest.find("/Size " + std::to_string(count)) == std::string::npos ||
      rest.find("/Root 1 0 R") == std::string::npos) {
    return ::testing::AssertionFailure() << "the trailer does not name the table's size and root";
  }
  const size_t length = pdf.find("/Length ");
  const size_t stream = pdf.find("stream\n");
  if (length == std::string::npos || stream == std::string::npos) {
    return ::testing::AssertionFailure() << "no content stream";
  }
  const size_t bytes = std::stoul(pdf.substr(length + 8));
  if (pdf.compare(stream + 7 + bytes, 10, "\nendstream") != 0) {
    return ::testing::AssertionFailure() << "the content stream is not " << bytes << " bytes long";
  }
  return ::testing::AssertionSuccess();
}

class DemoDataTest : public zw::testing::ServicesFixture {
 protected:
  void SetUp() override {
    keystore::ScryptKdfParams::setFreshCost({1024, 1, 1});
    LocalTestNetwork& local = local_.emplace(LocalTestNetwork::Options{});
    seeded_ = DemoData::seed(local);
    local.writeClientFiles(dir_ / "xdg/zorwallet");
    config::setConfigDir(dir_ / "xdg/zorwallet");
    db::setApplicationSupportDirectory(dir_ / "data");
    config::initConfig();
    net::initUserAgent({"zorwallet", "1.0.0", "1"});
    net::loadApiList();
  }
  void TearDown() override {
    ServicesFixture::TearDown();
    keystore::ScryptKdfParams::setFreshCost(keystore::ScryptKdfParams::kStandardCost);
  }
  std::optional<LocalTestNetwork> local_;
  DemoSeed seeded_;

  // What a refresh of the home screen does: balances, then histories.
  static void refresh() {
    auto context = std::make_shared<net::UpdaterContext>(net::UpdaterContext::fromConfiguration());
    auto coinLists = std::make_shared<net::CoinListUpdater>(context);
    auto balances = std::make_shared<net::BalanceUpdater>(context);
    net::DataRefresh(context, coinLists, balances).refreshData();
    net::HistoryUpdater(context).updateHistories(db::serviceDb()->allKeystoreList().get(),
                                                 db::serviceDb()->selectedCoinInfoList().get());
  }
  static double balanceOf(const DemoWallet& wallet, const std::string& currency) {
    for (const auto& row : db::personalizeDb()->allBalance().get()) {
      if (row.pubHash == wallet.pubHash && row.currencyId == currency) return row.balance.value_or(-1);
    }
    return -1;
  }
  static std::vector<db::HistoryData> historyOf(const DemoWallet& wallet,
                                                const std::string& currency) {
    return db::personalizeDb()->findHistories(wallet.pubHash, currency, 100).get();
  }

  // What the send sheet does once the person confirmed: the typed amount,
  // the gas calculation and the send with the password, on whichever node
  // the wallet picks.
  static std::string send(const DemoWallet& from, const std::string& currency,
                          const std::string& typed, const std::string& recipient) {
    const wallet::WalletContext context = wallet::WalletContext::fromConfiguration();
    const data::CoinServiceInfo coin = data::CoinServiceInfo::fromJson(
        zw::Json::parse(db::serviceDb()->findCoinInfo(currency).getSingle().body));
    const chain::BigInt amount = wallet::ValueConverter::decimalStringToBigInt(
        typed, wallet::RawTransactionUtil::amountDecimals(context, coin), "en_US");
    const wallet::CalcResult calc =
        wallet::RawTransactionUtil::calcZorGas(context, coin, recipient, amount);
    const keystore::Keystore keystore = DemoData::keystoreOf(from, DemoData::kPassword);
    return wallet::RawTransactionUtil::sendTransaction(
        context,
        wallet::SendRequest::fromCalculation(coin, calc, recipient,
                                             chain::BigInt("100000000000")),
        keystore, DemoData::kPassword);
  }
};

TEST_F(DemoDataTest, TheWalletsOpenWithThePasswordAndShowBalancesAndHistoriesOnEveryChain) {
  ASSERT_TRUE(DemoData::storeWallets(DemoData::kPassword, seeded_));
  EXPECT_FALSE(DemoData::storeWallets(DemoData::kPassword, seeded_)) << "a folder with keystores stays";
  const auto rows = db::serviceDb()->allKeystoreList().get();
  ASSERT_EQ(rows.size(), DemoData::wallets().size());
  for (size_t i = 0; i < rows.size(); ++i) {
    const DemoWallet& wallet = DemoData::wallets()[i];
    const auto keystore = keystore::Keystore::fromJson(nlohmann::ordered_json::parse(rows[i].body));
    EXPECT_EQ(keystore.pubHash, wallet.pubHash);
    EXPECT_EQ(keystore.getZorId(), wallet.zorAccount);
    chain::Bytes key = keystore.crypto.asyncRestoreKey(DemoData::kPassword).get();
    EXPECT_NO_THROW(keystore.checkPrivateKey(key));
    EXPECT_EQ(key, wallet.privateKey);
  }
  const auto coins = db::serviceDb()->selectedCoinInfoList().get();
  ASSERT_EQ(coins.size(), 5u) << "the demo coins are shown from the start";
  ASSERT_EQ(coins[4].currencyId, DemoData::kStableTokenCurrencyId);
  EXPECT_EQ(coins[4].contract, seeded_.stableTokenContract.substr(2));

  auto context = std::make_shared<net::UpdaterContext>(net::UpdaterContext::fromConfiguration());
  auto coinLists = std::make_shared<net::CoinListUpdater>(context);
  auto balances = std::make_shared<net::BalanceUpdater>(context);
  net::DataRefresh(context, coinLists, balances).refreshData();
  net::HistoryUpdater(context).updateHistories(rows, db::serviceDb()->selectedCoinInfoList().get());

  std::map<std::pair<std::string, std::string>, double> held;
  for (const auto& row : db::personalizeDb()->allBalance().get()) {
    held[{row.pubHash, row.currencyId}] = row.balance.value_or(-1);
  }
  for (size_t i = 0; i < DemoData::wallets().size(); ++i) {
    const DemoWallet& w = DemoData::wallets()[i];
    const double n = static_cast<double>(i + 1);
    const auto balanceOf = [&](const char* currency) {
      const auto it = held.find({w.pubHash, currency});
      return it == held.end() ? -1.0 : it->second;
    };
    EXPECT_DOUBLE_EQ(balanceOf("000000000001"), 1250.5 * n) << w.name;
    EXPECT_DOUBLE_EQ(balanceOf(DemoData::kTokenCurrencyId), 300 * n) << w.name;
    EXPECT_DOUBLE_EQ(balanceOf("010000000002"), 1.5 * n + 0.25) << w.name;
    EXPECT_DOUBLE_EQ(balanceOf("020000000003"), 0.0315 * n) << w.name;
    EXPECT_DOUBLE_EQ(balanceOf(DemoData::kStableTokenCurrencyId), 250 * n) << w.name;
    for (const auto& [currency, count] : std::vector<std::pair<std::string, size_t>>{
             {"000000000001", 2}, {DemoData::kTokenCurrencyId, 1}, {"010000000002", 1}}) {
      EXPECT_EQ(db::personalizeDb()->findHistories(w.pubHash, currency, 100).get().size(), count)
          << w.name << " " << currency;
    }
    // The Ether row is the funding ganache mined, not a made-up one.
    const auto ether = db::personalizeDb()->findHistories(w.pubHash, "010000000002", 1).get();
    ASSERT_EQ(ether.size(), 1u);
    const ContractDeployer node(local_->ganache()->url(), "");
    const nlohmann::json mined = node.call("eth_getTransactionByHash", {ether[0].txId});
    ASSERT_TRUE(mined.is_object()) << ether[0].txId;
    EXPECT_EQ(asciiLower(mined["to"].get<std::string>()), w.ethAddress);
    EXPECT_DOUBLE_EQ(ether[0].amount.value_or(0), 1.5 * n + 0.25);
  }
  EXPECT_FALSE(db::serviceDb()->allExchangeRatio().get().empty()) << "prices came too";
}

// `make run` keeps the wallet's folder but starts the test network afresh:
// a send of the earlier run is not on the new network, and its stored row
// went on showing beside a balance that never moved. The kept folder loses
// only its histories, and a refresh brings back exactly the network's
// rows; keystores and the address book stay.
TEST_F(DemoDataTest, AKeptFolderForgetsOnlyTheHistoriesOfTheEarlierNetwork) {
  ASSERT_TRUE(DemoData::storeWallets(DemoData::kPassword, seeded_));
  refresh();
  const DemoWallet& one = DemoData::wallets()[0];
  const std::string zor = "000000000001";
  std::vector<std::string> network;
  for (const auto& row : historyOf(one, zor)) network.push_back(row.txId);
  ASSERT_EQ(network.size(), 2u);
  const auto personal = db::personalizeDb();
  const std::string earlier = "0x" + std::string(64, 'e');
  personal->history().insertOrUpdate(db::HistoryData(
      one.pubHash, zor, earlier, 1, one.zorAccount, DemoData::wallets()[1].zorAccount, 0.1, 0.0049,
      db::fromUnixSeconds(std::chrono::duration_cast<std::chrono::seconds>(
                              std::chrono::system_clock::now().time_since_epoch())
                              .count()),
      std::nullopt, "{}"));
  const db::AddressBookData contact(zor, DemoData::wallets()[1].zorAccount, "Two", 1,
                                    db::fromUnixSeconds(1700000000), 1, "{}");
  personal->addressBook().insertOrUpdate(contact);

  EXPECT_FALSE(DemoData::storeWallets(DemoData::kPassword, seeded_));
  EXPECT_GE(DemoData::forgetEarlierHistories(), 3) << "the earlier row and the network's";
  refresh();
  std::vector<std::string> shown;
  for (const auto& row : historyOf(one, zor)) shown.push_back(row.txId);
  EXPECT_EQ(shown, network) << "the earlier run's send is gone, the network's rows are back";
  EXPECT_EQ(historyOf(one, DemoData::kTokenCurrencyId).size(), 1u);
  EXPECT_EQ(db::serviceDb()->allKeystoreList().get().size(), DemoData::wallets().size());
  const auto kept = personal->findAddress(zor, contact.recipient).getSingleOrNull();
  ASSERT_TRUE(kept.has_value());
  EXPECT_EQ(kept->name, "Two");
}

// A send between the demo wallets shows on the next refresh as on a chain:
// balances moved (the fee taken from the sender), a new history row on both
// sides, newest first; a send the balance cannot cover is refused and moves
// nothing.
TEST_F(DemoDataTest, ASendBetweenTheDemoWalletsShowsInBothAfterARefresh) {
  ASSERT_TRUE(DemoData::storeWallets(DemoData::kPassword, seeded_));
  ASSERT_EQ(net::updateNodeList().size(), 3u);
  refresh();
  const DemoWallet& one = DemoData::wallets()[0];
  const DemoWallet& two = DemoData::wallets()[1];
  const std::string zor = "000000000001";
  const std::string token = DemoData::kTokenCurrencyId;
  ASSERT_DOUBLE_EQ(balanceOf(one, zor), 1250.5);
  ASSERT_DOUBLE_EQ(balanceOf(two, token), 600);

  struct Step {
    const DemoWallet& from;
    const DemoWallet& to;
    std::string currency;
    const char* typed;
  };
  const Step steps[] = {{one, two, zor, "12.5"}, {two, one, token, "100"}};
  std::vector<std::string> hashes;
  for (const Step& step : steps) {
    SCOPED_TRACE(step.typed);
    hashes.push_back(send(step.from, step.currency, step.typed, step.to.zorAccount));
  }
  try {
    send(one, zor, "1250", two.zorAccount);
    ADD_FAILURE() << "a send beyond the balance was taken";
  } catch (const wallet::WalletError& error) {
    EXPECT_EQ(error.kind(), wallet::WalletError::Kind::TransactionRejected);
    EXPECT_NE(std::string(error.what()).find("insufficient funds"), std::string::npos)
        << error.what();
  }

  refresh();
  const double coinFee = 49000 * 100e9 / 1e18;
  EXPECT_NEAR(balanceOf(one, zor), 1250.5 - 12.5 - coinFee, 1e-9);
  // The token call's fee, whichever node took it, is the sender's too.
  double tokenFee = -1;
  for (int n = 1; n <= 3; ++n) {
    for (const auto& tx : local_->node(n).acceptedTransactions()) {
      if (tx.hash == hashes[1]) tokenFee = static_cast<double>(tx.fee()) / 1e18;
    }
  }
  ASSERT_GT(tokenFee, 0);
  EXPECT_NEAR(balanceOf(two, zor), 2501 + 12.5 - tokenFee, 1e-9);
  EXPECT_DOUBLE_EQ(balanceOf(one, token), 300 + 100);
  EXPECT_DOUBLE_EQ(balanceOf(two, token), 600 - 100);

  struct Seen {
    const DemoWallet& wallet;
    std::string currency;
    std::string hash;
    size_t rows;
  };
  const Seen seen[] = {{one, zor, hashes[0], 3},
                       {two, zor, hashes[0], 3},
                       {one, token, hashes[1], 2},
                       {two, token, hashes[1], 2}};
  for (const Seen& s : seen) {
    SCOPED_TRACE(s.wallet.name + " " + s.currency);
    const auto rows = historyOf(s.wallet, s.currency);
    ASSERT_EQ(rows.size(), s.rows);
    EXPECT_EQ(rows.front().txId, s.hash) << "the new one first";
    EXPECT_DOUBLE_EQ(rows.front().amount.value_or(0), s.currency == zor ? 12.5 : 100);
    EXPECT_EQ(rows.front().status, 1);
  }
  EXPECT_DOUBLE_EQ(historyOf(one, zor).front().fee.value_or(0), coinFee);
  EXPECT_DOUBLE_EQ(historyOf(two, token).front().fee.value_or(0), tokenFee);
}

// The documents the settings open, at the addresses the wallet asks for
// (the white paper of every language, the user guide), are one-page PDFs
// that say what they stand for.
TEST_F(DemoDataTest, TheSettingsDocumentsArePdfsAViewerCanOpen) {
  struct Document {
    std::string url;
    std::string says;
  };
  std::vector<Document> documents;
  for (const char* locale : {"ko_KR", "ja_JP", "zh_CN", "vi_VN", "en_US"}) {
    documents.push_back(
        {config::whitePaperUrl(locale),
         "Sample white paper \\(" + config::whitePaperDocumentName(locale) + "\\)"});
  }
  documents.push_back({config::userGuideUrl(), "Sample user guide"});
  const std::string origin = local_->network().origin();
  httplib::Client client(origin);
  // The address as the wallet sends it, percent signs and all.
  client.set_url_encode(false);
  for (const Document& document : documents) {
    SCOPED_TRACE(document.url);
    ASSERT_EQ(document.url.rfind(origin + "/", 0), 0u) << "not on the test network";
    const auto reply = client.Get(document.url.substr(origin.size()));
    ASSERT_TRUE(reply);
    ASSERT_EQ(reply->status, 200) << reply->body;
    EXPECT_EQ(reply->get_header_value("Content-Type"), "application/pdf");
    EXPECT_TRUE(isReadablePdf(reply->body));
    EXPECT_NE(reply->body.find(document.says), std::string::npos) << reply->body;
  }
}

// The notices of `make run` read in the person's language: the start-up
// request names the country, and a country without notices of its own gets
// the English ones.
TEST_F(DemoDataTest, TheNoticesComeInTheLanguageOfTheStartUpRequest) {
  struct Case {
    const char* locale;
    const char* firstTitle;
    const char* saysInItsText;
  };
  const Case cases[] = {
      {"ko_KR", "환영합니다", "로컬 테스트 네트워크"},
      {"en_US", "Welcome", "local test network"},
      {"de_DE", "Welcome", "local test network"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.locale);
    net::InitRequest::Installation installation = net::InitRequest::Installation::current();
    installation.formedLocaleName = c.locale;
    const net::InitRequest request(installation, "");
    const net::HttpResponse response = net::post(request.url(), request.toJson().dump());
    ASSERT_EQ(response.status, 200);
    const net::InitResponse reply = net::InitResponse::fromJson(zw::Json::parse(response.body));
    ASSERT_EQ(reply.popup().size(), 2u);
    EXPECT_EQ(reply.popup()[0].title().value_or(""), c.firstTitle);
    const std::string text = reply.popup()[0].contents().value_or("");
    EXPECT_NE(text.find(c.saysInItsText), std::string::npos) << text;
  }
}

}  // namespace
}  // namespace zw::testnet
