/*
 * Drives SendController without any widget: text goes in through setRecipientText, setAmountText
 * or applyScan, and the outcome is read from the messages, the recipient state and checkSend. The
 * first tests build a controller with controllerFor and never start it, so it has no fee; the
 * fixture further down sets up databases, awaits start() and can then run sendProcess. That
 * process reaches the person through SendSheetPorts, showSummary first and askPassword after a
 * confirmation. Language and frame::Feedback are shared by the whole process, so tests set and
 * clear them.
 */
#include "sheets/send_controller.h"

#include <gtest/gtest.h>

#include "database/db_config.h"
#include "frame/defines/translations.h"
#include "sheets/sheet_test_support.h"
#include "support/app_test_support.h"
#include "frame/widget/feedback.h"

namespace zw::sheets {
namespace {

using testing::kHost;

// The send process is not run here: its sheets are never asked for.
class UnusedPorts : public SendSheetPorts {
 public:
  // Both answers are refusals: a process that did run would get neither a confirmation nor a
  // password.
  QCoro::Task<bool> showSummary(SendSummary) override { co_return false; }
  QCoro::Task<std::optional<SecretBuffer>> askPassword() override { co_return std::nullopt; }
};

// Takes the coin's id before its network's, while the constructor takes the network first. A swap
// would go unnoticed wherever the two ids are equal.
std::unique_ptr<SendController> controllerFor(const char* coinId, const char* networkId,
                                              std::string recipient = "", double value = 0.0) {
  return std::make_unique<SendController>(
      testing::coinOf({{"currencyId", networkId}}), testing::coinOf({{"currencyId", coinId}}),
      keystore::Keystore(), std::move(recipient), SendController::initialAmountText(value),
      std::make_shared<UnusedPorts>());
}

TEST(SendControllerTest, TheFirstAmountHasGroupingAndAtMostNineFractionDigits) {
  testing::useEnglish();
  const std::pair<double, const char*> cases[] = {{0.0, "0"},
                                                  {1234.5, "1,234.5"},
                                                  {0.1, "0.1"},
                                                  {1.0000000004, "1"},
                                                  {0.0000000015, "0.000000002"}};
  for (const auto& [value, text] : cases) {
    EXPECT_EQ(SendController::initialAmountText(value), QString::fromLatin1(text)) << value;
  }
  EXPECT_EQ(controllerFor("000000000001", "000000000001", "", 2.5)->amountText(),
            QStringLiteral("2.5"));
}

TEST(SendControllerTest, OnlyTheNetworkCoinItselfIsANetworkCoin) {
  EXPECT_TRUE(controllerFor("000000000001", "000000000001")->isNetworkCoin());
  EXPECT_TRUE(controllerFor("010000000002", "010000000002")->isNetworkCoin());
  EXPECT_FALSE(controllerFor("000000000101", "000000000001")->isNetworkCoin());
  EXPECT_FALSE(controllerFor("010000000003", "010000000002")->isNetworkCoin());
  // Equal ids are not enough: 000000000101 given as its own network is still no network coin, so
  // the check cannot be a plain comparison of the two.
  EXPECT_FALSE(controllerFor("000000000101", "000000000101")->isNetworkCoin());
}

TEST(SendControllerTest, SendingNeedsAFeeAndAValidRecipient) {
  testing::useEnglish();
  auto send = controllerFor("000000000001", "000000000001", "0x0001000000000001a2b3");
  EXPECT_FALSE(send->checkSend()) << "no fee option yet";
  // The recipient is judged by itself: it is Valid, with no message, while checkSend is still
  // false.
  EXPECT_EQ(send->recipientState(), SendRules::Recipient::Valid);
  EXPECT_TRUE(send->recipientMessage().text.isEmpty());
  auto ether = controllerFor("010000000002", "010000000002");
  // hint tells unfinished from wrong. Empty text, a bare 0x and 4 of 20 digits can still become an
  // address by typing on; 21 digits, a stray z or the other chain's form cannot.
  const struct {
    SendController* send;
    const char* text;
    const char* message;
    bool hint;
  } cases[] = {
      {send.get(), "0x0001000000000001a2bz",
       "Not an address of this chain: an address is 0x and 20 hexadecimal digits (0–9, a–f), with "
       "nothing before, after or between them.",
       false},
      {send.get(), "0x0001", "Too short: 4 of the 20 hexadecimal digits of an address.", true},
      {send.get(), "0x0001000000000001a2b3a",
       "Too long: 21 hexadecimal digits, where an address of this chain has 20.", false},
      // Written as the other chain's address, said alike and as a fault both
      // ways, and no more than the text shows.
      {send.get(), "0x0368560b38e90b750ec4227afe9d4402cd2b143a",
       "This is written as an address of Ethereum: 0x and 40 hexadecimal digits. This coin is "
       "sent on the zorvane chain, where an address has 20, not on Ethereum.",
       false},
      {ether.get(), "0x0001000000000001a2b3",
       "This is written as an address of the zorvane chain: 0x and 20 hexadecimal digits. This "
       "coin is sent on Ethereum, where an address has 40, not on the zorvane chain.",
       false},
      {send.get(), "0x5aaeb6053F3E94C9b9A09f33669435E7Ef1BeAed",
       "Too long: 40 hexadecimal digits, where an address of this chain has 20.", false},
      {send.get(), "0x", "Enter the recipient's address: 0x and 20 hexadecimal digits.", true},
      {send.get(), "", "Enter the recipient's address: 0x and 20 hexadecimal digits.", true},
  };
  // Of the two 40-digit texts given to the zorvane coin, the lower-case one is named as
  // Ethereum's. The mixed-case one, whose capitals do not fit Ethereum's address checksum, is only
  // called too long.
  for (const auto& c : cases) {
    c.send->setRecipientText(QString::fromUtf8(c.text));
    EXPECT_EQ(c.send->recipientMessage().text, QString::fromUtf8(c.message)) << c.text;
    EXPECT_EQ(c.send->recipientMessage().hint, c.hint) << c.text;
  }
  // The field refused an edit: that is what it says, until the next edit,
  // even one that leaves the text it had (the same address pasted clean).
  send->setRecipientText(QStringLiteral("0x0001000000000001a2b3"));
  send->recipientRefused();
  EXPECT_EQ(send->recipientState(), SendRules::Recipient::Hidden);
  // A setter that returned early on unchanged text would leave the state at Hidden here.
  send->setRecipientText(QStringLiteral("0x0001000000000001a2b3"));
  EXPECT_EQ(send->recipientState(), SendRules::Recipient::Valid);
}

TEST(SendControllerTest, ACallersRecipientIsShownAsEnteredOrNotAtAll) {
  EXPECT_EQ(controllerFor("000000000001", "000000000001", "0001000000000001a2b3")->recipientText(),
            QStringLiteral("0x0001000000000001a2b3"));
  // Only the missing 0x is added; the seven digits stay seven.
  EXPECT_EQ(controllerFor("000000000001", "000000000001", "b0b0001")->recipientText(),
            QStringLiteral("0xb0b0001"))
      << "never padded into an address";
  auto hidden = controllerFor("000000000001", "000000000001", "0x0001\u202e000000000001a2b3");
  EXPECT_EQ(hidden->recipientText(), QString());
  EXPECT_EQ(hidden->recipientState(), SendRules::Recipient::Hidden);
}

TEST(SendControllerTest, AScanFillsFromAShareLinkOrAnAddressOfTheChain) {
  testing::useEnglish();
  const std::string t(40, 'b');
  {
    auto ether = controllerFor("010000000002", "010000000002");
    // v is the amount in base units, in hexadecimal without 0x: 1bc16d674ec80000 is 2 × 10^18,
    // which at 18 decimals is 2. t has no 0x either, and the field gets one.
    ASSERT_TRUE(
        ether->applyScan(QStringLiteral("https://wallet.example/share?wid=010000000002&t=") +
                             QString::fromStdString(t) + QStringLiteral("&v=1bc16d674ec80000"),
                         QString::fromLatin1(kHost)));
    EXPECT_EQ(ether->recipientText(), QStringLiteral("0x") + QString::fromStdString(t));
    EXPECT_EQ(ether->amountText(), QStringLiteral("2"));
  }
  {
    auto ether = controllerFor("010000000002", "010000000002", "", 3);
    ASSERT_TRUE(ether->applyScan(QStringLiteral("ethereum:0x") + QString::fromStdString(t),
                                 QString::fromLatin1(kHost)));
    EXPECT_EQ(ether->recipientText(), QStringLiteral("0x") + QString::fromStdString(t));
    EXPECT_EQ(ether->amountText(), QStringLiteral("3")) << "a bare address leaves the amount";
    // An address of the zorvane chain has 20 digits, not 40, so an Ethereum sheet refuses it and
    // the message goes to Feedback.
    EXPECT_FALSE(
        ether->applyScan(QStringLiteral("0x0001000000000001a2b3"), QString::fromLatin1(kHost)));
    EXPECT_EQ(frame::Feedback::instance().current()->text,
              QStringLiteral("This file cannot be used."));
    // Blanks and line breaks around a code are no part of it, as around a
    // pasted address.
    EXPECT_TRUE(ether->applyScan(
        QStringLiteral(" ethereum:0x") + QString::fromStdString(t) + QStringLiteral("\r\n"),
        QString::fromLatin1(kHost)));
    EXPECT_EQ(ether->recipientText(), QStringLiteral("0x") + QString::fromStdString(t));
  }
  {
    auto zor = controllerFor("000000000001", "000000000001");
    ASSERT_TRUE(zor->applyScan(QStringLiteral("0001000000000001a2b3"), QString::fromLatin1(kHost)));
    EXPECT_EQ(zor->recipientText(), QStringLiteral("0x0001000000000001a2b3"));
    EXPECT_FALSE(zor->applyScan(QStringLiteral("https://wallet.example/share?t=01&v=1"),
                                QString::fromLatin1(kHost)))
        << "a link without wid fills nothing";
    EXPECT_EQ(zor->recipientText(), QStringLiteral("0x0001000000000001a2b3"));
    // A link whose recipient is not exactly an address: never padded into one.
    EXPECT_FALSE(zor->applyScan(
        QStringLiteral("https://wallet.example/share?wid=000000000001&t=b0b0001&v=1"),
        QString::fromLatin1(kHost)));
    EXPECT_FALSE(zor->applyScan(QStringLiteral("0x0001000000000001a2b3 thanks"),
                                QString::fromLatin1(kHost)));
    EXPECT_FALSE(zor->applyScan(QStringLiteral("0x0001000000000001c4d5\nthanks"),
                                QString::fromLatin1(kHost)));
    // The refused scans have changed nothing. The last of them began with a whole, different
    // address, so a reader that took just the first line would be caught here.
    EXPECT_EQ(zor->recipientText(), QStringLiteral("0x0001000000000001a2b3"));
    // Blanks and line breaks around a code are no part of it, as around a
    // pasted address.
    EXPECT_TRUE(
        zor->applyScan(QStringLiteral("\t0x0001000000000001c4d5\r\n"), QString::fromLatin1(kHost)));
    EXPECT_EQ(zor->recipientText(), QStringLiteral("0x0001000000000001c4d5"));
  }
  {
    // A share link read as an opened one is: a field named twice, an amount
    // that is no number, or anything around the address fills nothing.
    for (const char* query : {"wid=000000000001&t=0001000000000001a2b3&t=0001000000000001c4d5&v=1",
                              "wid=000000000001&wid=010000000002&t=0001000000000001c4d5&v=1",
                              "wid=000000000001&t=0001000000000001c4d5&v=1&v=2",
                              "wid=000000000001&t=0001000000000001c4d5&v=0x10",
                              "wid=000000000001&t=0001000000000001c4d5%0A&v=1",
                              "wid=000000000001&t=0001000000000001c4d5+&v=1"}) {
      SCOPED_TRACE(query);
      // Every query expects the same words, so a message left from the one before would let this
      // one pass without showing any.
      frame::Feedback::instance().dismiss();
      auto zor = controllerFor("000000000001", "000000000001", "", 3);
      // Blanks are dropped around a whole code, not inside a link's fields: %0A decodes to a line
      // break after the address, and a plus sign is no hexadecimal digit however it is read.
      // v=0x10 fails for its prefix, as v is written without one.
      EXPECT_FALSE(zor->applyScan(
          QStringLiteral("https://wallet.example/share?") + QString::fromLatin1(query),
          QString::fromLatin1(kHost)));
      // A link fills both fields or neither: where just v is bad, taking t alone would pair the
      // new recipient with the old amount.
      EXPECT_EQ(zor->recipientText(), QString());
      EXPECT_EQ(zor->amountText(), QStringLiteral("3"));
      const auto& shown = frame::Feedback::instance().current();
      EXPECT_EQ(shown ? shown->text : QString(), QStringLiteral("This file cannot be used."));
    }
    // No amount in it leaves the one entered, as a bare address does.
    auto zor = controllerFor("000000000001", "000000000001", "", 3);
    ASSERT_TRUE(zor->applyScan(
        QStringLiteral("https://wallet.example/share?wid=000000000001&t=0001000000000001c4d5"),
        QString::fromLatin1(kHost)));
    EXPECT_EQ(zor->recipientText(), QStringLiteral("0x0001000000000001c4d5"));
    EXPECT_EQ(zor->amountText(), QStringLiteral("3"));
  }
  frame::Feedback::instance().dismiss();
}

TEST(SendControllerTest, AnAmountFromALinkIsShownWithEveryDigit) {
  testing::useEnglish();
  // This overload takes base units and the coin's decimals, with no double in between: 10^18 + 1
  // needs 60 bits, and a double holds 53.
  EXPECT_EQ(SendController::initialAmountText(chain::BigInt("1000000000000000001"), 18),
            QStringLiteral("1.000000000000000001"));
  EXPECT_EQ(SendController::initialAmountText(chain::BigInt("1234500000000000000000"), 18),
            QStringLiteral("1,234.5"));
  EXPECT_EQ(SendController::initialAmountText(chain::BigInt(0), 18), QStringLiteral("0"));
}

// What the send process asked the person, answered as the test says.
class ScriptedPorts : public SendSheetPorts {
 public:
  QCoro::Task<bool> showSummary(SendSummary summary) override {
    summaries.push_back(std::move(summary));
    co_return confirm;
  }
  // No password is ever given, so a confirmed send stops here, before signing; the count shows
  // whether it came this far.
  QCoro::Task<std::optional<SecretBuffer>> askPassword() override {
    ++passwordsAsked;
    co_return std::nullopt;
  }
  // False stands for a summary closed without confirming. It is read when the summary is shown, so
  // set it before sendProcess.
  bool confirm = false;
  std::vector<SendSummary> summaries;
  int passwordsAsked = 0;
};

// A ZOR send sheet on databases of its own, its keystore holding 10 ZOR.
// Nothing here reaches a node: a ZOR fee and a ZOR transfer's gas are fixed.
class SendControllerSendTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::useEnglish();
    testing::freshServicesDb();
    db::setMemoryDb(std::make_shared<db::MemoryDb>());
    auto personal = std::make_shared<db::PersonalizeDb>();
    // Cleared first, so that the 10 ZOR row is the only balance.
    personal->balance().deleteAll();
    personal->balance().insertOrUpdate(
        db::BalanceData("", testing::kZor, 10.0, 0.0, 0.0, 0.0, ""));
    db::setPersonalizeDb(personal);
    ports_ = std::make_shared<ScriptedPorts>();
    // Coin and network are both ZOR, so the amount and the fee come out of the same balance.
    send_ = std::make_unique<SendController>(
        testing::coinOf({{"currencyId", testing::kZor}, {"dappSymbol", "ZOR"}, {"dappType", "ZOR"}}),
        testing::coinOf({{"currencyId", testing::kZor}, {"dappSymbol", "ZOR"}, {"dappType", "ZOR"}}),
        keystore::Keystore(), "", SendController::initialAmountText(0.0), ports_);
    apptest::await(send_->start());
    // A fatal failure in SetUp keeps the test body from running, so no test goes on without a fee.
    ASSERT_TRUE(send_->selectedFee().has_value());
  }
  void TearDown() override { frame::Feedback::instance().dismiss(); }

  std::shared_ptr<ScriptedPorts> ports_;
  std::unique_ptr<SendController> send_;
};

TEST_F(SendControllerSendTest, TheAmountIsCheckedBeforeAnythingIsAsked) {
  // With a valid recipient and a fee chosen, the amount alone decides checkSend below.
  send_->setRecipientText(QStringLiteral("0x0001000000000001a2b3"));
  // The last rows sit on the limit: with a balance of 10 and a fee of 0.0049, 9.9951 comes to
  // exactly 10 and fits, while 9.9952 is 0.0001 too much.
  const struct {
    const char* amount;
    const char* message;  // empty: it can be sent
  } cases[] = {
      {"0", "The amount must be more than 0."},
      {"", "Enter the amount to send."},
      {"1.2.3", "An amount has at most one decimal point “.”."},
      {"12abc",
       "Only the digits 0–9, one decimal point “.” and “,” between groups of three digits, as in "
       "1,000.5, can be in an amount."},
      {"1 000",
       "Only the digits 0–9, one decimal point “.” and “,” between groups of three digits, as in "
       "1,000.5, can be in an amount."},
      {"+5",
       "Only the digits 0–9, one decimal point “.” and “,” between groups of three digits, as in "
       "1,000.5, can be in an amount."},
      {"１",  // a full-width digit
       "Only the digits 0–9, one decimal point “.” and “,” between groups of three digits, as in "
       "1,000.5, can be in an amount."},
      {"1,000.5", "The amount and the fee are more than the balance."},
      {"1,5",
       "“,” only separates groups of three digits, as in 1,000.5. Write decimals after “.”."},
      {"-5", "An amount cannot be negative."},
      {"1e3", "Write the amount in plain digits, without an exponent (1000, not 1e3)."},
      {"0x10", "Write the amount in decimal digits, not in hexadecimal."},
      {"0.0000000000000000001", "This coin can be sent with at most 18 decimal places."},
      {"10", "The amount and the fee are more than the balance."},
      {"9.9952", "The amount and the fee are more than the balance."},
      {"9.9951", ""},
      {"1", ""},
  };
  // The message shows which rule stopped the amount: 1,000.5 is read as a number and fails on the
  // balance, 1,5 on its grouping. Nineteen decimal places are refused, not rounded to 0.
  for (const auto& c : cases) {
    send_->setAmountText(QString::fromUtf8(c.amount));
    EXPECT_EQ(send_->amountMessage().text, QString::fromUtf8(c.message)) << c.amount;
    EXPECT_EQ(send_->checkSend(), *c.message == 0) << c.amount;
  }
  // A refused edit holds until the next one, even one that leaves the
  // amount it had.
  send_->amountRefused();
  // The last row left 1 in the field, which can be sent, so the refusal alone turns checkSend off.
  EXPECT_FALSE(send_->checkSend());
  send_->setAmountText(QStringLiteral("1"));
  EXPECT_EQ(send_->amountMessage().text, QString());
  EXPECT_TRUE(send_->checkSend());
  // What cannot be sent is never priced, summed up or asked about.
  send_->setAmountText(QStringLiteral("1.2.3"));
  // Called although checkSend is false: the process has to check for itself and not count on a
  // disabled button.
  apptest::await(send_->sendProcess());
  EXPECT_TRUE(ports_->summaries.empty());
  EXPECT_EQ(ports_->passwordsAsked, 0);
}

// Korean writes amounts as English does: "," between groups of three, "."
// before the decimals. The amounts read so, and each message names the
// separators in their places.
TEST_F(SendControllerSendTest, InKoreanAnAmountReadsAndIsExplainedWithTheLanguagesSeparators) {
  // The controller was built in English, so its messages must be looked up when asked for, not
  // kept from construction.
  frame::Translations::initialize(apptest::sourceDir() / "resources/languages", "ko_KR");
  send_->setRecipientText(QStringLiteral("0x0001000000000001a2b3"));
  const struct {
    const char* amount;
    const char* message;  // empty: it can be sent
  } cases[] = {
      {"1,5", "“,”는 1,000.5처럼 세 자리씩 나눌 때만 씁니다. 소수는 “.” 뒤에 쓰세요."},
      {"1.2.3", "수량에는 소수점 “.”이 하나만 들어갈 수 있습니다."},
      {"5 ZOR",
       "수량에는 숫자 0–9, 소수점 “.” 하나, 그리고 1,000.5처럼 세 자리씩 나누는 “,”만 쓸 "
       "수 있습니다."},
      {"1,000.5", "보낼 수량과 수수료의 합이 잔액보다 많습니다."},
      {"9.9951", ""},
      {".5", ""},
  };
  for (const auto& c : cases) {
    send_->setAmountText(QString::fromUtf8(c.amount));
    EXPECT_EQ(send_->amountMessage().text, QString::fromUtf8(c.message)) << c.amount;
    EXPECT_EQ(send_->checkSend(), *c.message == 0) << c.amount;
  }
  // The loop uses EXPECT, which does not return on failure, so this line is reached and later
  // tests do not run in Korean.
  testing::useEnglish();
}

TEST_F(SendControllerSendTest, TheSummaryShowsWhatIsSignedAndOnlyItsConfirmationGoesOn) {
  // Blanks a paste brought along are no part of the address.
  send_->setRecipientText(QStringLiteral(" 0x0001000000000001a2b3\n"));
  send_->setAmountText(QStringLiteral("1.5"));
  ASSERT_TRUE(send_->checkSend());
  apptest::await(send_->sendProcess());
  ASSERT_EQ(ports_->summaries.size(), 1u);
  const SendSummary& summary = ports_->summaries.front();
  EXPECT_EQ(summary.toAddress, QStringLiteral("0x0001000000000001a2b3"));
  EXPECT_EQ(summary.value, QStringLiteral("1.5"));
  EXPECT_EQ(summary.fee, QStringLiteral("0.0049"));
  // 1.5 + 0.0049, one figure because the fee is paid in the coin being sent.
  EXPECT_EQ(summary.total, QStringLiteral("1.5049"));
  EXPECT_EQ(ports_->passwordsAsked, 0) << "closing the summary signs nothing";
  // A cancelled process has to end its busy state and keep the inputs, or the second run below
  // could not start.
  EXPECT_FALSE(send_->isBusy());
  EXPECT_FALSE(send_->sentHash().has_value());
  EXPECT_TRUE(send_->checkSend()) << "the person may try again";

  ports_->confirm = true;
  // Cleared so that a message found after the run can only come from it.
  frame::Feedback::instance().dismiss();
  apptest::await(send_->sendProcess());
  EXPECT_EQ(ports_->passwordsAsked, 1);
  // Closing the password sheet leaves the send: nothing failed, nothing is said.
  EXPECT_FALSE(frame::Feedback::instance().current().has_value());
  EXPECT_FALSE(send_->isBusy());
  EXPECT_TRUE(send_->checkSend());
}

}  // namespace
}  // namespace zw::sheets
