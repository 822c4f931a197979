/*
 * Tests the logic behind the send sheet without a window, a network or a password. controllerFor()
 * builds a SendController from two coin ids, a recipient and an amount, and the tests then read
 * its texts and states or feed it typed and scanned input. Scans that are refused report through
 * the Feedback singleton, which outlives a test, so the scan test clears it at the end.
 */
#include "screen/wallet/sheets/send_controller.h"

#include <gtest/gtest.h>

#include "screen/wallet/sheets/sheet_test_support.h"
#include "support/app_test_support.h"
#include "widget/feedback.h"

namespace zw::sheets {
namespace {

using testing::kHost;

// The send process is not run here: its sheets are never asked for.
class UnusedPorts : public SendSheetPorts {
 public:
  QCoro::Task<void> showSummary(SendSummary) override { co_return; }
  QCoro::Task<std::optional<std::string>> askPassword() override { co_return std::nullopt; }
};

// The constructor takes the network's coin first and the coin to send second, the reverse of this
// helper's parameters.
std::unique_ptr<SendController> controllerFor(const char* coinId, const char* networkId,
                                              std::string recipient = "", double value = 0.0) {
  return std::make_unique<SendController>(
      testing::coinOf({{"currencyId", networkId}}), testing::coinOf({{"currencyId", coinId}}),
      keystore::Keystore(), std::move(recipient), value, std::make_shared<UnusedPorts>());
}

// The last two cases sit just beyond the ninth digit: 1.0000000004 rounds down to a plain 1
// without trailing zeros, and 0.0000000015 rounds up to 0.000000002 and is not written with an
// exponent.
TEST(SendControllerTest, TheFirstAmountHasGroupingAndAtMostNineFractionDigits) {
  // Separators follow the language, so it is fixed before texts such as 1,234.5 are compared.
  testing::useEnglish();
  const std::pair<double, const char*> cases[] = {{0.0, "0"},
                                                  {1234.5, "1,234.5"},
                                                  {0.1, "0.1"},
                                                  {1.0000000004, "1"},
                                                  {0.0000000015, "0.000000002"}};
  for (const auto& [value, text] : cases) {
    EXPECT_EQ(SendController::initialAmountText(value), QString::fromLatin1(text)) << value;
  }
  // The value given to the constructor goes through the same formatting and becomes the field's
  // first text.
  EXPECT_EQ(controllerFor("000000000001", "000000000001", "", 2.5)->amountText(),
            QStringLiteral("2.5"));
}

TEST(SendControllerTest, OnlyTheNetworkCoinItselfIsANetworkCoin) {
  EXPECT_TRUE(controllerFor("000000000001", "000000000001")->isNetworkCoin());
  EXPECT_TRUE(controllerFor("010000000002", "010000000002")->isNetworkCoin());
  EXPECT_FALSE(controllerFor("000000000101", "000000000001")->isNetworkCoin());
  EXPECT_FALSE(controllerFor("010000000003", "010000000002")->isNetworkCoin());
  // Equal ids are not enough: a token given as its own network is still not a network coin.
  EXPECT_FALSE(controllerFor("000000000101", "000000000101")->isNetworkCoin());
}

TEST(SendControllerTest, SendingNeedsAFeeAndAValidRecipient) {
  auto send = controllerFor("000000000001", "000000000001", "0x0001000000000001a2b3");
  EXPECT_FALSE(send->checkSend()) << "no fee option yet";
  EXPECT_EQ(send->recipientState(), SendRules::Recipient::Valid);
  // The z in the last place is no hex digit, so more typing cannot repair it and the error shows.
  // The shorter 0x0001 further down may still grow into a valid address and stays without one.
  send->setRecipientText(QStringLiteral("0x0001000000000001a2bz"));
  EXPECT_EQ(send->recipientErrorKey(), QStringLiteral("wallet_send_recipient_address_error"));
  send->setRecipientText(QStringLiteral("0x0001"));
  EXPECT_TRUE(send->recipientErrorKey().isEmpty()) << "still typing";
}

TEST(SendControllerTest, AScanFillsFromAShareLinkOrAnAddressOfTheChain) {
  testing::useEnglish();
  const std::string t(40, 'b');
  {
    // The link's v is hexadecimal in the smallest unit: 1bc16d674ec80000 is 2000000000000000000,
    // or 2 with 18 decimals. Its t has no prefix, and the controller adds the 0x.
    auto ether = controllerFor("010000000002", "010000000002");
    ASSERT_TRUE(
        ether->applyScan(QStringLiteral("https://wallet.example/share?wid=010000000002&t=") +
                             QString::fromStdString(t) + QStringLiteral("&v=1bc16d674ec80000"),
                         QString::fromLatin1(kHost)));
    EXPECT_EQ(ether->recipientText(), QStringLiteral("0x") + QString::fromStdString(t));
    EXPECT_EQ(ether->amountText(), QStringLiteral("2"));
  }
  {
    // Starts with the amount 3, so that a scan which wrongly cleared or replaced it would show.
    auto ether = controllerFor("010000000002", "010000000002", "", 3);
    ASSERT_TRUE(ether->applyScan(QStringLiteral("ethereum:0x") + QString::fromStdString(t),
                                 QString::fromLatin1(kHost)));
    EXPECT_EQ(ether->recipientText(), QStringLiteral("0x") + QString::fromStdString(t));
    EXPECT_EQ(ether->amountText(), QStringLiteral("3")) << "a bare address leaves the amount";
    // 20 digits are too few for this chain, which takes 40, so the scan is refused with a message.
    EXPECT_FALSE(
        ether->applyScan(QStringLiteral("0x0001000000000001a2b3"), QString::fromLatin1(kHost)));
    EXPECT_EQ(frame::Feedback::instance().current()->text,
              QStringLiteral("This file cannot be used."));
  }
  {
    auto zor = controllerFor("000000000001", "000000000001");
    ASSERT_TRUE(zor->applyScan(QStringLiteral("0001000000000001a2b3"), QString::fromLatin1(kHost)));
    EXPECT_EQ(zor->recipientText(), QStringLiteral("0x0001000000000001a2b3"));
    // The refused link must also leave the recipient of the earlier scan in place.
    EXPECT_FALSE(zor->applyScan(QStringLiteral("https://wallet.example/share?t=01&v=1"),
                                QString::fromLatin1(kHost)))
        << "a link without wid fills nothing";
    EXPECT_EQ(zor->recipientText(), QStringLiteral("0x0001000000000001a2b3"));
  }
  frame::Feedback::instance().dismiss();
}

}  // namespace
}  // namespace zw::sheets
